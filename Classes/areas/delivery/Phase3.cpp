/*
 * Builds the delivery ward's scene and runs its upgrades and customer entry on top of PlayArea.
 * init lays out the pictures in a fixed order, and buildStations fills the station arrays that the
 * later methods index by upgrade type. InitGraph creates the station table and the doctor.
 * InitUpgrade dresses the stations from the saved statuses, then either starts play or opens the
 * upgrade gate. During a level, CharacterEntry schedules spawnAttempt, which asks the station
 * table whether there is room and sends one mother in.
 */
#include "areas/delivery/Phase3.h"

#include <new>

#include "actions/Actions.h"
#include "base/Log.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "core/NodeBuilders.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "hud/NewUnlock.h"
#include "hud/TopPanel.h"
#include "platform/Seams.h"
#include "promotion/LocalAds.h"
#include "render/SpriteFrame.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

// A position far outside the screen, for sprites that must exist so that the arrays indexed by
// station have no gaps, but that have no place in view when the scene is built.
const ek::Vec2 kParked(100000, 100000);

// A tick on a station's sprite can be found again by its tag. The ticks added straight to the
// scene all share that tag, so a lookup there would give just one of them; that is why they are
// kept in changingRoomTick and momBedTicks.
ek::Sprite* addDoneTick(ek::Node* parent, ek::Vec2 position, int z) {
    ek::Sprite* tick = placeSprite(parent, "CommonDone.png", position, z);
    tick->setTag(Phase3::kDoneTickTag);
    tick->setVisible(false);
    return tick;
}

ek::Sprite* hiddenAt(ek::Node* parent, const char* file, ek::Vec2 position, int z) {
    ek::Sprite* sprite = placeSprite(parent, file, position, z);
    sprite->setVisible(false);
    return sprite;
}

// Two textures in turn, 0.2 s each, for good.
void animateMonitor(ek::Sprite* monitor) {
    // The callbacks can hold the sprite by plain pointer because the sequence runs on that same
    // sprite and stops with it.
    monitor->runAction(ek::RepeatForever::create(ek::Sequence::create(
        ek::DelayTime::create(0.2f),
        ek::CallFunc::create([monitor] { monitor->setTexture("P3_XRayMachine_2.png"); }),
        ek::DelayTime::create(0.2f),
        ek::CallFunc::create([monitor] { monitor->setTexture("P3_XRayMachine_1.png"); }))));
}

// Searches by type because the baby also has its glow as a child. Gives null when addNewborn could
// not create the bubble, so a station's bubble may be null and has to be tested before use.
CharacterPopup* bubbleOf(ek::Node* newborn) {
    for (ek::Node* child : newborn->getChildren()) {
        if (auto* bubble = dynamic_cast<CharacterPopup*>(child)) return bubble;
    }
    return nullptr;
}

// A run of consecutive upgrade types that share their art. Both patterns take the status as their
// number: type 13 falls in the run of 3 from 12, so at status 2 its look is P3_Mamma_Bed_T_2.png.
struct UpgradeLook {
    int firstType;
    int count;
    const char* look;
    const char* name;
};
// The runs must cover the same types as stationOf. InitUpgrade uses the results of both without a
// null test, so a new type has to be added in both places.
const UpgradeLook kLooks[] = {
    {8, 3, "P3_WaitingChair_%d.png", "P3_WaitingChair_%d_upgrade.png"},
    {12, 3, "P3_Mamma_Bed_T_%d.png", "P3_Mamma_Bed_T_%d_upgrade.png"},
    {15, 3, "P3_BabyBed_%d.png", "P3_BabyBed_%d_upgrade.png"},
    {19, 2, "P3_BabyBath_%d.png", "P3_BabyBath_%d_upgrade.png"},
    {21, 2, "P3_WeightMachine_%d.png", "P3_WeightMachine_%d_upgrade.png"},
    {23, 2, "P3_BathBed_%d.png", "P3_BathBed_%d_upgrade.png"},
};

const UpgradeLook* lookOf(int type) {
    for (const UpgradeLook& look : kLooks) {
        if (type >= look.firstType && type < look.firstType + look.count) return &look;
    }
    return nullptr;
}

}  // namespace

ek::Scene* Phase3::createScene() {
    return sceneWithHouseAds(Phase3::create());
}

Phase3* Phase3::create() {
    return ek::createWithInit<Phase3>();
}

Phase3::~Phase3() {
    // A tutorial left half way must not keep the other areas' bubbles without their placeholder.
    isHintDisplay = false;
}

bool Phase3::init() {
    if (!PlayArea::init()) return false;
    // Loaded ahead of buildStations, because addNewborn takes its pictures from the frame cache by
    // name.
    ek::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("BabySpriteSheet.plist");
    enterArea();

    loadTileMap();
    // Holds a reference of the scene's own to the map, which spawnAttempt hands to each new
    // customer.
    if (tileMap) _tileMapRef = ek::RefPtr<ek::TMXTiledMap>(tileMap);

    // The room (z -3) and its doors (z -1) lie behind the background (z 0), so they show only
    // where that picture is transparent. A node at z -2 would stand inside the room, behind the
    // doors.
    changingRoom = placeSprite(this, "P3_ChangingRoom_Bg.png", {951, 527}, -3);
    changingRoomDoors[0] = placeSprite(this, "P3_ChangingRoom_Door_1.png", {1016, 571}, -1);
    // Each door is anchored at its outer edge, this one at its right and the other at its left, so
    // scaling X towards 0 folds them away from the middle.
    changingRoomDoors[0]->setAnchorPoint(ek::Vec2(1, 0.5f));
    changingRoomDoors[1] = placeSprite(this, "P3_ChangingRoom_Door_2.png", {905, 571}, -1);
    changingRoomDoors[1]->setAnchorPoint(ek::Vec2(0, 0.5f));
    changingRoomTick = addDoneTick(this, {960, 561}, 10);
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    background = placeSprite(this, "P3_Bg.png", ek::Vec2(win.width / 2, win.height / 2), 0);

    addHud(100);

    buildStations();

    finishBuild();
    return true;
}

void Phase3::dressTool(ek::Sprite* tool, int need) {
    Phase3Config::MaintainTool(need, tool);
}

// Adds a hidden baby to a station. The glow and the bubble are children of the baby, so they move,
// turn and hide with it. The first position is in the station's coordinates, bubbleAt in the
// baby's.
ek::Sprite* Phase3::addNewborn(ek::Node* station, ek::Vec2 position, ek::Vec2 bubbleAt) {
    ek::Sprite* baby = ek::Sprite::createWithSpriteFrameName("Baby_Normal_1_1.png");
    // A missing frame gives an empty sprite instead of null, so the code below and the station
    // arrays can count on a newborn.
    if (!baby) baby = ek::Sprite::create();
    baby->setPosition(position);
    baby->setVisible(false);
    // The remainder is 0 to 5, so the tag is 1 to 6 (a draw of 10 gives 4 + 1 = 5). It is passed
    // to PlayAnimationOfBaby and does not identify the baby, as several babies may share a number.
    baby->setTag(int(ek::Random::arc4random() % 6) + 1);
    station->addChild(baby, 10);
    PlayAnimationOfBaby(baby, 0, baby->getTag());
    ek::Sprite* glow = ek::Sprite::createWithSpriteFrameName("BabyGlow.png");
    if (!glow) glow = ek::Sprite::create();
    glow->setPosition(centreOf(baby));
    glow->setVisible(false);
    // The negative z puts the glow behind the baby's own picture.
    baby->addChild(glow, -1, kGlowTag);
    if (CharacterPopup* bubble = CharacterPopup::create()) {
        bubble->setPosition(bubbleAt);
        baby->addChild(bubble, 5);
        bubble->HideMainProgress();
    }
    return baby;
}

// Z rises from the beds at the back (0) to the waiting table in front (60), and sprites of equal z
// draw in the order they are added. Moving a block or changing the order within one can therefore
// put a picture behind its neighbour. Positions of things added to a station's sprite are in that
// sprite's coordinates.
void Phase3::buildStations() {
    const ek::Vec2 monitorAt[3] = {{97, 680}, {351, 680}, {584, 680}};
    for (int i = 0; i < 3; ++i) {
        xrayMonitors[i] = placeSprite(this, "P3_XRayMachine_1.png", monitorAt[i], 0);
        animateMonitor(xrayMonitors[i]);
    }

    const ek::Vec2 standAt[3] = {{28, 586}, {291, 584}, {549, 584}};
    const ek::Vec2 bedAt[3] = {{107, 565}, {362, 565}, {625, 565}};
    // The first bed is open from the first start, so it never needs its empty-place picture in
    // view; the sprite is parked to keep the array complete. The baby beds, chairs and baths do
    // the same.
    const ek::Vec2 emptyBedAt[3] = {kParked, {391, 505}, {646, 505}};
    const ek::Vec2 lampAt[3] = {{118, 715}, {369, 715}, {606, 715}};
    const ek::Vec2 bedTickAt[3] = {{127, 578}, {388, 578}, {641, 578}};
    for (int i = 0; i < 3; ++i) {
        dripStands[i] = placeSprite(this, "HangerBottle.png", standAt[i], 0);
        momBeds[i].sprite = placeSprite(this, "P3_Mamma_Bed_T_1.png", bedAt[i], 0);
        addNewBadge(momBeds[i].sprite, {154, 194}, 1);
        momBeds[i].empty = hiddenAt(this, "P3_Bed.png", emptyBedAt[i], 0);
        bedDirt[i] =
            placeSprite(momBeds[i].sprite, "P3_Mamma_Bed_Dirt_1.png", centreOf(momBeds[i].sprite), 0);
        // The dirt is visible but fully transparent, so it is opacity, not setVisible, that makes
        // it appear.
        bedDirt[i]->setOpacity(0);
        if (CleaningPopup* bubble = CleaningPopup::create()) {
            bubble->setPosition(centreOf(momBeds[i].sprite));
            momBeds[i].sprite->addChild(bubble, 0);
            bedCleaningBubbles[i] = bubble;
        }
        bedLamps[i] = placeSprite(this, "P3_BedLightOff.png", lampAt[i], 0);
        momBedTicks[i] = addDoneTick(this, bedTickAt[i], 10);
    }

    wardCurtains[0] = placeSprite(this, "P3_Curtain.png", {239, 596}, 0);
    wardCurtains[0]->setFlippedX(true);
    wardCurtains[1] = placeSprite(this, "P3_Curtain.png", {489, 596}, 0);

    for (int i = 0; i < 3; ++i) {
        bedSideTables[i] = placeSprite(this, "P3_ToolTabel_2.png", kParked, 0);
        // Both parked and hidden, so showing a tray takes a new position as well as setVisible.
        foodTrays[i] = hiddenAt(this, "P3_ToolTabel_1.png", kParked, 5);
        ek::Sprite* food = placeSprite(foodTrays[i], "P3_FoodItem_1.png", {48, 159}, 5);
        food->setScale(0.45f);
    }

    const ek::Vec2 babyBedAt[3] = {{57, 475}, {315, 475}, {576, 475}};
    const ek::Vec2 emptyBabyBedAt[3] = {kParked, {305, 441}, {560, 441}};
    const ek::Vec2 numberAt[3] = {{124, 446}, {389, 446}, {643, 446}};
    for (int i = 0; i < 3; ++i) {
        babyBeds[i].sprite = placeSprite(this, "P3_BabyBed_1.png", babyBedAt[i], 10);
        addNewBadge(babyBeds[i].sprite, {46, 228}, 1);
        babyBeds[i].empty = hiddenAt(this, "P3_BabyBed.png", emptyBabyBedAt[i], 10);
        placeSprite(this, ek::formatString("BedNumber_%d.png", i + 1), numberAt[i], 0);
        babyBeds[i].newborn = addNewborn(babyBeds[i].sprite, {40, 143}, {22, 65});
        babyBeds[i].bubble = bubbleOf(babyBeds[i].newborn);
        addDoneTick(babyBeds[i].sprite, {49, 129}, 100);
    }

    cupboards[0] = placeSprite(this, "P3_Cupboard_1.png", {816, 602}, 0);
    cupboards[1] = placeSprite(this, "P3_Cupboard_2.png", {815, 448}, 0);
    const ek::Vec2 itemAt[5] = {{857, 679}, {818, 514}, {782, 672}, {853, 600}, {782, 602}};
    const int itemTool[5] = {32, 34, 30, 43, 43};
    // The last two items are dressed for one need but get rays for another: item 3 is dressed for
    // 43 and its rays follow 33. The two lists cannot be merged.
    const int itemRay[5] = {32, 34, 30, 33, 31};
    for (int i = 0; i < 5; ++i) {
        cupboardItems[i] = placeSprite(this, ek::formatString("P3_CupboardItem_%d.png", i + 1), itemAt[i], 0);
        addDoneTick(cupboardItems[i], centreOf(cupboardItems[i]), 100);
    }
    for (int i = 0; i < 5; ++i) dressTool(cupboardItems[i], itemTool[i]);
    for (int i = 0; i < 5; ++i) addStationRays(cupboardItems[i], itemRay[i], &Phase3Config::MaintainRays);

    const ek::Vec2 curtainAt[3] = {{196, 540}, {458, 540}, {704, 540}};
    for (int i = 0; i < 3; ++i) {
        bedCurtains[i] = placeSprite(this, "P3_BedCurtain.png", curtainAt[i], 3);
        // Anchored at the right edge and scaled to zero width, the curtain starts folded to
        // nothing; raising its X scale draws it out to the left.
        bedCurtains[i]->setAnchorPoint(ek::Vec2(1, 0.5f));
        bedCurtains[i]->setScaleX(0);
    }

    towelTable = placeSprite(this, "P3_TowelTabel.png", {45, 318}, 15);
    towel = placeSprite(this, "P3_Towel.png", {39, 345}, 15);
    addStationRays(towel, 18, &Phase3Config::MaintainRays);
    addDoneTick(towel, centreOf(towel), 100);

    const ek::Vec2 machineAt[2] = {{375, 316}, {253, 316}};
    const ek::Vec2 emptyMachineAt[2] = {{390, 311}, {274, 311}};
    for (int i = 0; i < 2; ++i) {
        weightMachines[i].sprite = placeSprite(this, "P3_WeightMachine_1.png", machineAt[i], 15);
        addNewBadge(weightMachines[i].sprite, {132, 200}, 15);
        weightMachines[i].empty = hiddenAt(this, "P3_WeightMachine.png", emptyMachineAt[i], 15);
        ek::Sprite* baby = addNewborn(weightMachines[i].sprite, {132, 110}, {26, 63});
        baby->setRotation(-90);
        // The baby lies turned by -90 and its bubble turns with it, so the bubble is turned back
        // by 90 to stay upright.
        if (CharacterPopup* bubble = bubbleOf(baby)) bubble->RotatePopup(90);
        weightMachines[i].newborn = baby;
        weightMachines[i].bubble = bubbleOf(baby);
        addDoneTick(weightMachines[i].sprite, {110, 98}, 100);
    }

    const ek::Vec2 bottleAt[4] = {{635, 298}, {671, 349}, {614, 365}, {616, 327}};
    for (int i = 0; i < 4; ++i) {
        milkBottles[i] = placeSprite(this, ek::formatString("P3_Coffee_%d.png", i + 1), bottleAt[i], 15);
    }
    // The four bottles are dressed as one tool, need 29, so a single tick on the second one serves
    // them all.
    addDoneTick(milkBottles[1], {23, 32}, 100);
    for (ek::Sprite* bottle : milkBottles) dressTool(bottle, 29);

    foodTable = placeSprite(this, "P3_FoodTabel.png", {927, 240}, 25);
    benchBack = placeSprite(this, "P3_Waiting_ChairBack.png", {885, 216}, 25);
    const ek::Vec2 foodAt[3] = {{849, 322}, {920, 332}, {990, 325}};
    for (int i = 0; i < 3; ++i) {
        foodItems[i] = placeSprite(this, ek::formatString("P3_FoodItem_%d.png", i + 1), foodAt[i], 25);
        addDoneTick(foodItems[i], centreOf(foodItems[i]), 100);
    }
    // Food item i belongs to need 38 + i, giving 38, 39 and 40.
    for (int i = 0; i < 3; ++i) dressTool(foodItems[i], 38 + i);
    for (int i = 0; i < 3; ++i) addStationRays(foodItems[i], 38 + i, &Phase3Config::MaintainRays);

    const ek::Vec2 chairAt[3] = {{784, 117}, {876, 117}, {969, 117}};
    const ek::Vec2 emptyChairAt[3] = {kParked, {886, 118}, {970, 118}};
    for (int i = 0; i < 3; ++i) {
        waitingChairs[i].sprite = placeSprite(this, "P3_WaitingChair_1.png", chairAt[i], 25);
        waitingChairs[i].empty = hiddenAt(this, "P3_WaitingChair.png", emptyChairAt[i], 25);
    }
    waitingTable = placeSprite(this, "P3_Waiting_Tabel.png", {878, 52}, 60);

    const ek::Vec2 nappyAt[2] = {{291, 148}, {358, 148}};
    const ek::Vec2 nappyBadgeAt[2] = {{66, 226}, {108, 226}};
    const ek::Vec2 emptyNappyAt[2] = {{8805, 216}, {395, 158}};
    const ek::Vec2 nappyBabyAt[2] = {{65, 142}, {107, 142}};
    const ek::Vec2 nappyTickAt[2] = {{60, 136}, {106, 136}};
    for (int i = 0; i < 2; ++i) {
        nappyBeds[i].sprite = placeSprite(this, "P3_BathBed_1.png", nappyAt[i], 30);
        // The second bed is the same picture mirrored, which is why its badge, baby and tick sit
        // at other x positions (108 instead of 66 for the badge).
        if (i == 1) nappyBeds[i].sprite->setFlippedX(true);
        addNewBadge(nappyBeds[i].sprite, nappyBadgeAt[i], 15);
        nappyBeds[i].empty = hiddenAt(this, "P3_NappiBed.png", emptyNappyAt[i], 30);
        nappyBeds[i].newborn = addNewborn(nappyBeds[i].sprite, nappyBabyAt[i], {26, 63});
        nappyBeds[i].bubble = bubbleOf(nappyBeds[i].newborn);
        addDoneTick(nappyBeds[i].sprite, nappyTickAt[i], 100);
    }
    nappyStand = placeSprite(this, "P3_BathBed_Stand.png", {314, 150}, 30);

    const ek::Vec2 bathAt[2] = {{103, 186}, {103, 48}};
    const ek::Vec2 emptyBathAt[2] = {kParked, {85, 76}};
    for (int i = 0; i < 2; ++i) {
        baths[i].sprite = placeSprite(this, "P3_BabyBath_1.png", bathAt[i], 20);
        addNewBadge(baths[i].sprite, {96, 233}, 25);
        baths[i].empty = hiddenAt(this, "P3_BathTub.png", emptyBathAt[i], 20);
        baths[i].newborn = addNewborn(baths[i].sprite, {93, 150}, {20, 63});
        baths[i].bubble = bubbleOf(baths[i].newborn);
        placeSprite(baths[i].sprite, "P3_BabyBath_Water_1.png", centreOf(baths[i].sprite), 20);
        addDoneTick(baths[i].sprite, {83, 126}, 100);
    }
    // Raises the lower bath from 20 to 22, so that a node at z 21 is drawn in front of the upper
    // bath and behind this one.
    baths[1].sprite->setLocalZOrder(22);

    cashDesk = placeSprite(this, "P3_CashCounter_1.png", {438, 120}, 30);
    cashCounter = placeSprite(this, "P3_CashCounter_4.png", {640, 188}, 30);
    addDoneTick(cashCounter, {23, 62}, 100);
    // The fronts share z 43 with the tools and medicines. Those are added later and so are drawn
    // on top; keep the fronts first.
    counterFronts[0] = placeSprite(this, "P3_CashCounter_3.png", {438, 31}, 43);
    counterFronts[1] = placeSprite(this, "P3_CashCounter_2.png", {378, 31}, 43);
    const ek::Vec2 toolAt[4] = {{427, 52}, {275, 41}, {363, 41}, {197, 50}};
    const int toolNeed[4] = {28, 26, 27, 25};
    for (int i = 0; i < 4; ++i) {
        cashTools[i] =
            placeSprite(this, ek::formatString("P3_CashCounter_Tool_%d.png", i + 1), toolAt[i], 43);
        addDoneTick(cashTools[i], centreOf(cashTools[i]), 100);
    }
    const ek::Vec2 medicineAt[3] = {{484, 51}, {534, 52}, {564, 36}};
    const int medicineNeed[3] = {36, 37, 37};
    for (int i = 0; i < 3; ++i) {
        medicines[i] = placeSprite(this, ek::formatString("P3_Medicine_%d.png", i + 1), medicineAt[i], 43);
        // The second and third medicines both stand for need 37, so the second one's tick serves
        // the pair.
        if (i < 2) addDoneTick(medicines[i], centreOf(medicines[i]), 100);
    }
    for (int i = 0; i < 4; ++i) dressTool(cashTools[i], toolNeed[i]);
    for (int i = 0; i < 3; ++i) dressTool(medicines[i], medicineNeed[i]);
    for (int i = 2; i >= 0; --i) addStationRays(medicines[i], medicineNeed[i], &Phase3Config::MaintainRays);
    for (int i = 3; i >= 0; --i) addStationRays(cashTools[i], toolNeed[i], &Phase3Config::MaintainRays);
}

// Creates the station table that spawnAttempt asks for occupants and positions; while config is
// null, spawnAttempt lets nobody in.
void Phase3::InitGraph() {
    config = Phase3Config::create();
    adoptStationTable(config);
    doctor = addWorker({568, 108}, 41, 3, 3, kDoctorTag);
    nextCustomerTag += 1;
    if (doctor) doctor->ShowCrossCharacter(ek::Vec2(0, 0), true);
}

// --- upgrades ---

Phase3::Station* Phase3::stationOf(int type) {
    // A type's offset from the first of its run is the array index: 13 gives momBeds[1]. Types in
    // the gaps, such as 11 and 18, give null.
    if (type >= 8 && type <= 10) return &waitingChairs[type - 8];
    if (type >= 12 && type <= 14) return &momBeds[type - 12];
    if (type >= 15 && type <= 17) return &babyBeds[type - 15];
    if (type >= 19 && type <= 20) return &baths[type - 19];
    if (type >= 21 && type <= 22) return &weightMachines[type - 21];
    if (type >= 23 && type <= 24) return &nappyBeds[type - 23];
    return nullptr;
}

// The types offered for sale. The baby beds 15 to 17 are left out because UpgradeAccesories
// changes them together with the mom beds.
std::vector<int> Phase3::upgradeTypes() {
    return {8, 9, 10, 12, 13, 14, 19, 20, 21, 22, 23, 24};
}

std::vector<ek::Sprite*> Phase3::upgradeStations() const {
    std::vector<ek::Sprite*> stations;
    // Walks upgradeTypes in order, so sprite i belongs to type i; the gate receives both lists and
    // needs them parallel. The const_cast is there because stationOf is not const; the station is
    // only read.
    for (int type : upgradeTypes()) stations.push_back(const_cast<Phase3*>(this)->stationOf(type)->sprite);
    return stations;
}

// Dresses each station from its saved status. At 1 or more it shows the look of that status and
// hides the empty place; at 0 it does the reverse. The sprite's name carries the file name of its
// upgrade picture, with 1 standing in for status 0.
void Phase3::InitUpgrade() {
    for (int type : {8, 9, 10, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24}) {
        Station* station = stationOf(type);
        const UpgradeLook* look = lookOf(type);
        int status = Phase3Config::getUpgradeStatus(type);
        // From level 9, the level at which InitPhase3 opens need 21, the first weight machine is
        // given without a purchase. The status is saved and also set locally, so the block below
        // already shows the machine.
        if (status < 1 && type == 21 && CurrentLevel >= 9) {
            Phase3Config::setUpgradeStatus(21, 1);
            status = 1;
        }
        if (status >= 1) {
            station->sprite->setVisible(true);
            station->sprite->setTexture(ek::formatString(look->look, status));
            station->sprite->setName(ek::formatString(look->name, status));
            station->empty->setVisible(false);
            // The mom beds come before types 15 to 17 in the loop, so the baby bed's own status,
            // read later, has the last word on this picture.
            if (type >= 12 && type <= 14) stationOf(type + 3)->empty->setVisible(false);
        } else {
            station->sprite->setVisible(false);
            if (type != 8) station->empty->setVisible(true);
            station->sprite->setName(ek::formatString(look->name, 1));
        }
    }

    // The monitors of the beds not bought stand still.
    for (int i = 1; i < 3; ++i) {
        // Reads the empty-place pictures set by the loop above, so it has to follow it. Bed 0 is
        // skipped because it is open from the first start.
        if (momBeds[i].empty->isVisible()) xrayMonitors[i]->stopAllActions();
    }

    // Levels 1 and 2 go straight into play; the return keeps the upgrade gate from opening as
    // well.
    if (CurrentLevel < 3) {
        StartView();
        return;
    }
    const std::vector<ek::Sprite*> stations = upgradeStations();
    const std::vector<int> types = upgradeTypes();
    openUpgradeGate(100, stations, types, 2.0f);
}

// Updates the scene after a purchase. The new status must already be saved, because it is read
// back here to choose the bed pictures. Types 12, 19 and 23 are the first of their kind and open
// from the start, so they have no empty place to hide. Type 21 starts unbought and is treated like
// the second stations.
void Phase3::UpgradeAccesories(int type) {
    const int status = Phase3Config::getUpgradeStatus(type);
    const auto showBadge = [](Station* station) {
        if (ek::Node* badge = badgeOf(station->sprite)) badge->setVisible(true);
    };
    if (type == 9 || type == 10) {
        stationOf(type)->empty->setVisible(false);
    } else if (type >= 12 && type <= 14) {
        Station* bed = stationOf(type);
        Station* babyBed = stationOf(type + 3);
        showBadge(bed);
        if (type != 12) {
            bed->empty->setVisible(false);
            babyBed->empty->setVisible(false);
            bed->sprite->setVisible(true);
            babyBed->sprite->setVisible(true);
        }
        bed->sprite->setTexture(ek::formatString("P3_Mamma_Bed_T_%d.png", status));
        babyBed->sprite->setTexture(ek::formatString("P3_BabyBed_%d.png", status));
        // Copies the mom bed's status to its baby bed, three types further on: bed 13 at status 2
        // saves 2 for type 16. Without this the next InitUpgrade would dress the baby bed in its
        // old look.
        Phase3Config::setUpgradeStatus(type + 3, status);
    } else if (type == 19 || type == 23) {
        showBadge(stationOf(type));
    } else if (type == 20 || type == 21 || type == 22 || type == 24) {
        showBadge(stationOf(type));
        stationOf(type)->empty->setVisible(false);
    }
}

// --- the level loop ---

PlayArea::TutorialPlan Phase3::tutorialPlan() const {
    return TutorialPlan{{8, 35, 41, 12, 30, 12, 12, 19, 19, 23, 18, 23, 23, 15, 38, 12, 15, 12, 1}};
}

// Raises a flag that outlives this scene; startLevel, HintCompleted and the destructor lower it
// again.
void Phase3::onTutorialOpening() {
    isHintDisplay = true;
}

Phase3Hint* Phase3::makeHint() {
    return Phase3Hint::create();
}

void Phase3::startLevel() {
    PlayArea::startLevel();
    isHintDisplay = false;
}

void Phase3::HintCompleted() {
    PlayArea::HintCompleted();
    isHintDisplay = false;
}

void Phase3::CharacterEntry(float delay) {
    // Runs on the background, so a pending entry is dropped with the scene. It makes one attempt
    // and does not repeat itself; a further customer needs another call.
    background->runAction(
        ek::Sequence::create(ek::DelayTime::create(delay), ek::CallFunc::create([this] { spawnAttempt(); })));
}

void Phase3::spawnAttempt() {
    if (!config) return;
    int held = 0;
    // Counts the mothers on chairs and beds together. One on chair 8 and two in beds 12 and 13
    // make 3, and nobody else enters until a place is freed.
    for (int point : {8, 9, 10, 12, 13, 14}) {
        if (config->getCharacter(point)) ++held;
    }
    if (held > 2) return;
    if (closingFlag) return;
    if (customersEntered >= Phase3Config::getNumberOfCustomer(CurrentLevel)) return;
    // 0 means that no chair is free, in which case no customer is created. Point 0 itself is where
    // a newcomer is placed.
    const int point = freeWaitingPlace(8, waitingChairs[1].sprite, waitingChairs[2].sprite);
    Character* mom = point ? addNewcomer(config->getDestinationPoints(0, false)) : nullptr;
    if (!mom) return;
    mom->CreateCharacter(tileMap, walkLayer, 1, 2, true);
    mom->setCharacterActivity(needs.getRandomActivity(mom->babyTag, tutorialActive));
    mom->setBabyActivity(needs.getRandomActivityOfBaby(tutorialActive));
    // If either draw gives -1, she is taken out before being counted, so the attempt does not use
    // up one of the level's customers.
    if (mom->getActivity() == -1 || mom->getBabyActivity() == -1) {
        mom->removeFromParent();
        return;
    }
    customersEntered += 1;
    mom->moveTowardUsingConfig(point, mom, false);
    // During the tutorial the bubble of the mother sent to the first chair is switched off and
    // paused, so its progress does not run while the player follows the steps.
    if (point == 8 && tutorialActive && mom->bubble) {
        mom->bubble->progressEnabled = false;
        mom->bubble->PauseProgress();
    }
}
