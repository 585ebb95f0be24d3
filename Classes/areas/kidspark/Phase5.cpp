/*
 * Builds the kids park and takes its customers from the entrance to a place. init() lays out the
 * sprites and files them by id in the toys, ticks and signs maps. spawnAttempt() creates a kid,
 * asks CheckEmptyPos() for a place and sends her walking; on arrival kidArrived() poses her there
 * and opens her bubble. update() keeps offering freed places to waiting kids through
 * getEmptyChair(). The table in config records who holds which place, so InitGraph() must run
 * before anyone can be placed. One number may serve as wish, place and tool at once.
 */
#include "areas/kidspark/Phase5.h"

#include <initializer_list>
#include <new>

#include "actions/Actions.h"
#include "areas/PlaySteps.h"
#include "areas/kidspark/Phase5Hint.h"
#include "areas/kidspark/Phase5Needs.h"
#include "base/Log.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/NodeBuilders.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "hud/NewUnlock.h"
#include "hud/TopPanel.h"
#include "hud/UpgradePopup.h"
#include "platform/Seams.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

using namespace play;

namespace {

// A hidden done tick centred on the sprite.
ek::Sprite* addTick(ek::Sprite* parent, int z) {
    // As a child of the sprite, the tick moves with it and cannot be seen while the sprite itself
    // is hidden.
    ek::Sprite* tick = placeSprite(parent, "CommonDone.png", centreOf(parent), z);
    tick->setVisible(false);
    return tick;
}

// Needs met by going to a spot, as opposed to being handed a toy. getEmptyChair() moves kids for
// these needs only: for a toy such as 18 CheckEmptyPos() would find "place 18" free and return it,
// and the kid would be sent there. A new station has to be listed here too, or kids queueing for
// it are not called up.
bool isPlaceNeed(int need) {
    return oneOf(need, {12, 14, 16, 24, 25, 26, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 44, 45, 46});
}

// The order must match the sprite list in InitUpgrade(), which pairs the two by index.
const int kUpgradeTypes[] = {38, 39, 24};

}  // namespace

ek::Scene* Phase5::createScene() {
    return sceneWithHouseAds(Phase5::create());
}

Phase5* Phase5::create() {
    return ek::createWithInit<Phase5>();
}

// The stations come before the signs, because buildSigns() reads whether the horses are visible,
// and before the greying loop, which walks the toys map that buildStations() fills.
bool Phase5::init() {
    if (!PlayArea::init()) return false;
    enterArea();
    addHud(100);
    buildStations();
    buildSigns();
    // Locked toys stand greyed; the touch handlers take a toy only while its red channel is full.
    for (auto& entry : toys) {
        // Visibility tells locked from unlocked only up to this point. Afterwards every toy is
        // visible and the colour alone tells them apart, so a later check for a locked toy has to
        // look at the colour.
        if (!entry.second->isVisible()) {
            entry.second->setVisible(true);
            entry.second->setColor(ek::Color3B(110, 110, 110));
        }
    }
    finishBuild();
    return true;
}

// Sprites that share an id are maintained as one station: the candy stall and its standing spot
// both go in as 16, and the balloon machine, its balloons and the balloon box all as 12.
void Phase5::buildStations() {
    const ek::Vec2 centre(512, 384);
    sky = placeSprite(this, "Phase5_BgSky.png", centre, -1);
    ground = placeSprite(this, "Phase5_Bg.png", centre, 2);
    ek::Sprite* tree = placeSprite(this, "Phase5_BgTree.png", {-132, 575}, 0);
    tree->setAnchorPoint({0, 0.2f});
    ek::Sprite* mirrored = placeSprite(this, "Phase5_BgTree.png", {-132, 567}, 0);
    mirrored->setAnchorPoint({0, 0.2f});
    mirrored->setScaleX(-1.0f);
    loadTileMap();

    // Id 0 keeps a sprite away from MaintainTool(). That suits plain furniture, and also the
    // second horse and swings 2 and 3, whose visibility InitUpgrade() sets from the stored upgrade
    // status.
    const auto station = [this](const char* file, ek::Vec2 at, int z, int id) {
        ek::Sprite* sprite = placeSprite(this, file, at, z);
        if (id > 0) Phase5Config::MaintainTool(id, sprite);
        return sprite;
    };
    // Every badge goes to the opening show's list (a purchase shows it); one without a ray id has no
    // level that shows it.
    const auto badge = [this](ek::Sprite* sprite, ek::Vec2 at, int rayId) {
        addNewBadge(sprite, at, 15, rayId > 0 ? &Phase5Config::MaintainRays : nullptr, rayId);
    };
    // Enters a toy under one id in two maps: ticks, read by tickOf(), and toys, read by isShown()
    // and by the greying loop in init(). A toy placed with station() alone would miss both.
    const auto toy = [this, &station](const char* file, ek::Vec2 at, int z, int id, bool rays, int tickZ) {
        ek::Sprite* sprite = station(file, at, z, id);
        if (rays) addStationRays(sprite, id, &Phase5Config::MaintainRays);
        ticks[id] = addTick(sprite, tickZ);
        toys[id] = sprite;
        return sprite;
    };

    candyStall = station("Phase5_Candy.png", {213, 584}, 17, 16);
    badge(candyStall, {83, 163}, 16);
    ticks[16] = addTick(candyStall, 17);
    station("Phase5_StandingStand_Front.png", {185, 474}, 17, 16);
    iceCreamStall = station("Phase5_IceCream.png", {364, 583}, 17, 14);
    badge(iceCreamStall, {83, 163}, 14);
    ticks[14] = addTick(iceCreamStall, 17);
    station("Phase5_StandingStand_Front.png", {357, 474}, 17, 14);

    cupboard = station("Phase5_CupBoard.png", {643, 574}, 16, 0);
    toy("Phase5_CB_Ball.png", {620, 645}, 16, 18, true, 16);
    toy("Phase5_CB_RockAStack.png", {666, 650}, 16, 19, true, 16);
    toy("Phase5_CB_Rake.png", {614, 586}, 16, 20, true, 16);
    // Id 48 has no sprite of its own here. It borrows the rake's tick, so tickOf(48) and
    // tickOf(20) give the same sprite.
    ticks[48] = ticks[20];
    ek::Sprite* bucket = toy("Phase5_CB_Bucket.png", {669, 584}, 16, 21, true, 16);
    // Kept out of sight by position and scale, because hiding it would not last: the greying loop
    // in init() makes every hidden toy visible and would put a grey bucket back in the cupboard.
    bucket->setPosition(100000, 100000);
    bucket->setScale(0.0f);
    toy("Phase5_CB_Digger.png", {617, 527}, 16, 22, false, 16);
    toy("Phase5_CB_WateringCan.png", {672, 589}, 16, 23, true, 16);

    swingShadow = station("Phase5_SwingStandShadow_3.png", {836, 557}, 5, 24);
    swings[0] = station("Phase5_Swing.png", {781, 594}, 15, 24);
    badge(swings[0], {28, 135}, 24);
    ticks[24] = addTick(swings[0], 15);
    swings[1] = station("Phase5_Swing.png", {853, 594}, 15, 0);
    badge(swings[1], {28, 135}, 0);
    ticks[25] = addTick(swings[1], 15);
    swings[2] = station("Phase5_Swing.png", {928, 594}, 15, 0);
    badge(swings[2], {28, 135}, 0);
    ticks[26] = addTick(swings[2], 15);
    swingStand = station("Phase5_SwingStand_3.png", {836, 557}, 15, 24);

    balloonMachine = station("Phase5_BalloonMachine.png", {60, 520}, 19, 12);
    badge(balloonMachine, {56, 196}, 12);
    ticks[12] = addTick(balloonMachine, 15);
    station("Phase5_BalloonPink.png", {60, 520}, 19, 12);
    for (const char* file : {"Phase5_BalloonRed.png", "Phase5_BalloonYellow.png", "Phase5_BalloonBlue.png",
                             "Phase5_BalloonGreen.png"}) {
        // All five balloons lie on the same spot; with these four at opacity 0, the pink one is
        // the one left to be seen.
        station(file, {60, 520}, 19, 12)->setOpacity(0);
    }
    balloonAnimation = station("Phase_5_BalloonAnim_1.png", {49, 542}, 19, 12);
    station("Phase5_StandingStand_Side.png", {98, 441}, 19, 12);

    climbingWall = station("Phase5_Climbing.png", {133, 315}, 32, 35);
    badge(climbingWall, {121, 182}, 35);
    ticks[35] = addTick(climbingWall, 32);
    // Two kids can climb the one wall, so it carries a tick for each of the places 35 and 36, both
    // at its centre.
    ticks[36] = addTick(climbingWall, 32);
    station("Phase5_StandingStand_Front.png", {66, 199}, 32, 35);
    station("Phase5_StandingStand_Front.png", {166, 199}, 32, 36);

    carpets[0] = station("Phase5_Carpet.png", {315, 303}, 27, 33);
    badge(carpets[0], {60, 152}, 33);
    ticks[33] = addTick(carpets[0], 27);
    carpets[1] = station("Phase5_Carpet.png", {704, 303}, 27, 34);
    badge(carpets[1], {60, 152}, 34);
    ticks[34] = addTick(carpets[1], 27);

    centreTable = station("Phase5_CenterTable.png", {514, 388}, 25, 0);
    toy("Phase5_CT_Swimming.png", {446, 439}, 25, 27, true, 25);
    toy("Phase5_CT_Socks.png", {663, 526}, 16, 29, true, 25);
    toy("Phase5_CT_Ring.png", {570, 427}, 25, 28, true, 25);
    toy("Phase5_CT_Duck.png", {435, 374}, 25, 30, true, 25);
    toy("Phase5_CT_Gloves.png", {620, 521}, 16, 32, true, 25);
    toy("Phase5_CT_JumpingWire.png", {579, 365}, 25, 31, true, 25);

    cashTable = station("Phase5_CashCounterTable.png", {936, 336}, 23, 0);
    cashTree = station("Phase5_CashCounterTree.png", {936, 336}, 30, 0);
    cashMachine = station("Phase5_CashCounterMachine.png", {839, 435}, 23, 0);
    ticks[kCashCounterJob] = addTick(cashMachine, 0);
    balloonBox = station("Phase5_CashCounterBalloonBox.png", {940, 437}, 23, 12);
    // Both moved off the stage and hidden, so bringing the box in takes a new position as well as
    // setVisible(true).
    balloonBox->setPosition(100000, 100000);
    balloonBox->setVisible(false);

    sandPit = station("Phase5_SandPlay.png", {531, 204}, 3, 46);
    badge(sandPit, {134, 222}, 46);
    sandBuckets[0] = station("Phase2_Thinking_Bucket.png", {483, 170}, 30, 46);
    sandBuckets[1] = station("Phase2_Thinking_Bucket.png", {606, 176}, 30, 46);
    // Opacity is separate from visibility: the buckets stay unseen even while the sand pit's
    // sprites are switched visible, until something raises their opacity.
    for (ek::Sprite* sandBucket : sandBuckets) sandBucket->setOpacity(0);
    sandSeats[0] = station("Phase5_SittingStand.png", {468, 206}, 3, 46);
    // The ticks belong to the seats 41 and 42. The wish for the sand pit is 46, which
    // CheckEmptyPos() turns into one of these two.
    ticks[41] = addTick(sandSeats[0], 0);
    station("Phase5_StandingStand_Front.png", {368, 222}, 3, 46);
    sandSeats[1] = station("Phase5_SittingStand.png", {588, 213}, 3, 46);
    ticks[42] = addTick(sandSeats[1], 0);
    station("Phase5_StandingStand_Front.png", {669, 260}, 3, 46);

    waterTub = station("Phase5_WaterTub.png", {129, 50}, 37, 37);
    badge(waterTub, {132, 299}, 37);
    // As at the sand pit, the wish is 37 but the kids stand at 44 and 45, so the ticks hang on the
    // two standing spots and not on the tub.
    ticks[44] = addTick(station("Phase5_StandingStand_Front.png", {55, 144}, 36, 37), 0);
    ticks[45] = addTick(station("Phase5_StandingStand_Front.png", {263, 113}, 36, 37), 0);
    tubWater = station("Phase5_WaterTubWater.png", {129, 50}, 37, 37);
    tubRim = station("Phase5_WaterTubUp.png", {129, 50}, 37, 37);
    // The ducks are children of the rim, so these positions count from the rim's corner and not
    // from the stage's.
    tubDucks[0] = placeSprite(tubRim, "Phase5_WaterTubDuck.png", {74, 90}, -1);
    tubDucks[1] = placeSprite(tubRim, "Phase5_WaterTubDuck.png", {181, 90}, -1);
    for (ek::Sprite* duck : tubDucks) duck->setVisible(false);

    horses[0] = station("Phase5_Horse_1.png", {414, 66}, 44, 38);
    badge(horses[0], {127, 167}, 38);
    ticks[38] = addTick(horses[0], 0);
    horses[1] = station("Phase5_Horse_1.png", {649, 66}, 44, 0);
    horses[1]->setScaleX(-1.0f);
    badge(horses[1], {127, 167}, 0);
    ticks[39] = addTick(horses[1], 0);

    jumpingBack = station("Phase5_JumpingBack.png", {905, 101}, 38, 40);
    jumping = station("Phase5_Jumping.png", {905, 101}, 38, 40);
    ticks[40] = addTick(jumping, 0);
    jumpingParts[0] = station("Phase5_JumpingPart1.png", {905, 101}, 38, 40);
    jumpingParts[1] = station("Phase5_JumpingPart1.png", {905, 101}, 38, 40);
    jumpingParts[1]->setScaleX(-1.0f);
    badge(jumpingParts[1], {122, 233}, 40);
    station("Phase5_StandingStand_Front.png", {776, 18}, 38, 40);
}

// A sign marks the spot of a station that is not there yet. Every sign is created, shown or not,
// because InitUpgrade() and UpgradeAccesories() later look up 24, 38 and 39 in the map and use the
// result without a null check.
void Phase5::buildSigns() {
    const struct {
        int id;
        const char* file;
        ek::Vec2 at;
        int z;
    } rows[] = {
        {16, "Phase5_Symbol_Candy.png", {187, 546}, 17},
        {14, "Phase5_Symbol_IceCream.png", {358, 554}, 17},
        {24, "Phase5_Symbol_Swing.png", {838, 569}, 15},
        {35, "Phase5_Symbol_Climb.png", {143, 292}, 32},
        {33, "Phase5_Symbol_Skipping.png", {319, 311}, 27},
        {34, "Phase5_Symbol_Skipping.png", {707, 330}, 27},
        {46, "Phase5_Symbol_SandPlay.png", {518, 220}, 3},
        {37, "Phase5_Symbol_WaterTub.png", {118, 72}, 37},
        {40, "Phase5_Symbol_Jumping.png", {907, 109}, 38},
    };
    for (const auto& row : rows) {
        ek::Sprite* sign = placeSprite(this, row.file, row.at, row.z);
        // The level that unlocks a station already hides its sign: with 46 seeded at level 12, the
        // sand pit's sign shows on level 11 and is gone on level 12.
        sign->setVisible(CurrentLevel < Phase5Config::getUnlockLevel(row.id));
        signs[row.id] = sign;
    }
    ek::Sprite* horseSign1 = placeSprite(this, "Phase5_Symbol_Horse.png", {436, 65}, 44);
    // A first answer only: InitUpgrade() shows this sign again if the stored status of horse 1 is
    // below 1.
    horseSign1->setVisible(!horses[0]->isVisible() && CurrentLevel < Phase5Config::getUnlockLevel(38));
    signs[38] = horseSign1;
    ek::Sprite* horseSign2 = placeSprite(this, "Phase5_Symbol_Horse.png", {624, 65}, 44);
    // The level plays no part for the second horse. InitUpgrade() corrects both the horse and this
    // sign from the stored status.
    horseSign2->setVisible(!horses[1]->isVisible());
    signs[39] = horseSign2;
}

// config is null until this has run; the methods that place customers test for that and do nothing
// before it.
void Phase5::InitGraph() {
    config = Phase5Config::create();
    adoptStationTable(config);
    worker = addWorker({918, 310}, 21, 8, 4);
    // Each kid who enters takes the next number, so the first is 1001 and no two kids counted from
    // here share a tag.
    nextCustomerTag = 1001;
    if (worker) worker->ShowCrossCharacter({0, 0}, false);
}

// Brings horses and swings in line with the stored statuses, then starts the level. It needs the
// sprites and signs of init(), and has the last word on the second horse and on swings 2 and 3,
// which were built without a tool id.
void Phase5::InitUpgrade() {
    for (int i = 0; i < 2; ++i) {
        const int status = Phase5Config::getUpgradeStatus(38 + i);
        if (status < 1) {
            signs[38 + i]->setVisible(true);
            horses[i]->setVisible(false);
            horses[i]->setName("Phase5_Horse_1_upgrade.png");
        } else {
            if (i == 1) signs[39]->setVisible(false);
            horses[i]->setTexture(ek::formatString("Phase5_Horse_%d.png", status));
            // Status 2 gives the texture Phase5_Horse_2.png and the name
            // Phase5_Horse_2_upgrade.png, so each status that can be stored needs a horse picture
            // with its number.
            horses[i]->setName(ek::formatString("Phase5_Horse_%d_upgrade.png", status));
        }
    }
    // Horse 2 has no unlock level: bought, it stands on every level.
    if (Phase5Config::getUpgradeStatus(39) >= 1) horses[1]->setVisible(true);
    const int swingStatus = Phase5Config::getUpgradeStatus(24);
    if (swingStatus >= 1) {
        swings[0]->setVisible(true);
        swingStand->setVisible(true);
        swingShadow->setVisible(true);
    }
    // Swings 2 and 3 stand from status 1 on (the kids' seating takes swing k + 1 from status k on).
    swings[1]->setVisible(swingStatus >= 1);
    swings[2]->setVisible(swingStatus >= 1);
    swings[0]->setName("Phase5_Swing_upgrade.png");

    // Levels 1 and 2 start straight away; from level 3 on the upgrade gate is opened instead. Just
    // one of the two paths is taken.
    if (CurrentLevel <= 2) {
        StartView();
        return;
    }
    const std::vector<ek::Sprite*> items = {horses[0], horses[1], swings[0]};
    // Parallel to items: horses[0] goes with 38, horses[1] with 39 and swings[0] with 24.
    const std::vector<int> types(std::begin(kUpgradeTypes), std::end(kUpgradeTypes));
    openUpgradeGate(100, items, types, 1.0f);
}

// Shows the result of an upgrade on the stage. The new status must already be stored when this is
// called, since the swing to show is worked out from it: with 0 still stored after a first
// purchase, no swing would appear. Types other than 38, 39 and 24 are ignored.
void Phase5::UpgradeAccesories(int upgradeType) {
    const auto showBadge = [](ek::Node* sprite) {
        if (ek::Node* newBadge = badgeOf(sprite)) newBadge->setVisible(true);
    };
    if (upgradeType == 38 || upgradeType == 39) {
        showBadge(horses[upgradeType - 38]);
        signs[upgradeType]->setVisible(false);
        return;
    }
    if (upgradeType != 24) return;
    signs[24]->setVisible(false);
    swingStand->setVisible(true);
    swingShadow->setVisible(true);
    // Status 1, 2 or 3 shows swing 1, 2 or 3 with its badge.
    const int status = Phase5Config::getUpgradeStatus(24);
    // The range check guards the array: status 1 gives swings[0] and status 3 gives swings[2],
    // while 0 or 4 would index outside it.
    if (status >= 1 && status <= 3) {
        showBadge(swings[status - 1]);
        swings[status - 1]->setVisible(true);
    }
}

// These are the numbers used for places and toys here, so the water tub appears as its first
// standing spot, 44, and not as the wish 37.
PlayArea::TutorialPlan Phase5::tutorialPlan() const {
    return TutorialPlan{{14, 18, 44, 29, 40, 1}};
}

Phase5Hint* Phase5::makeHint() {
    return Phase5Hint::create();
}

// Offers free places anew at every frame, so a kid in the queue needs no event to be called up
// when a place is released.
void Phase5::update(float dt) {
    getEmptyChair();
    // A rider who left unserved must not leave her horse see-through.
    for (int i = 0; i < 2; ++i) {
        // kidArrived() makes the horse see-through when a rider mounts and gives it a five-second
        // delay action. All three tests are needed: without the last one the empty horse would
        // reappear under a rider who stays longer than those five seconds.
        if (horses[i]->getOpacity() < 255 && horses[i]->getNumberOfRunningActions() == 0 && !kidAt(38 + i)) {
            horses[i]->setOpacity(255);
        }
    }
    PlayArea::update(dt);
}

// Makes one attempt after the delay. The wait runs as an action on the ground sprite, so stopping
// that sprite's actions also cancels the entry.
void Phase5::CharacterEntry(float delay) {
    ground->runAction(
        ek::Sequence::create(ek::DelayTime::create(delay), ek::CallFunc::create([this] { spawnAttempt(); })));
}

// Tells whether the station behind a wish is on the stage. Paired stations answer through their
// first member, so 38 stands for the horses and 24 for the swings; the second members, such as 39
// or 25, have no case and give false.
bool Phase5::isShown(int id) const {
    ek::Sprite* sprite = nullptr;
    switch (id) {
        case 37:
            sprite = waterTub;
            break;
        case 33:
            sprite = carpets[0];
            break;
        case 40:
            sprite = jumping;
            break;
        case 14:
            sprite = iceCreamStall;
            break;
        case 16:
            sprite = candyStall;
            break;
        case 38:
            sprite = horses[0];
            break;
        case 24:
            sprite = swings[0];
            break;
        case 12:
            sprite = balloonMachine;
            break;
        case 46:
            sprite = sandPit;
            break;
        case 35:
            sprite = climbingWall;
            break;
        // Any other id is looked up among the toys, and an unknown one leaves sprite null, which
        // counts as not shown. Greyed toys are visible after init(), so they count as shown.
        default: {
            auto found = toys.find(id);
            if (found != toys.end()) sprite = found->second;
        }
    }
    return sprite && sprite->isVisible();
}

// Which kid is asking makes no difference: the draw depends on what is shown and on whether the
// tutorial runs.
std::vector<int> Phase5::getRandomActivity(Character* /*kid*/) {
    return Phase5Needs::draw([this](int id) { return isShown(id); }, tutorialActive);
}

// Brings in at most one kid. Nothing is counted until a place is found, so a failed attempt uses
// up neither a customer of the level nor a tag, and a later call can try again.
void Phase5::spawnAttempt() {
    if (closingFlag || !config) return;
    const int levelKids = Phase5Config::getNumberOfCustomer(CurrentLevel);
    if (topPanel && topPanel->getTotalCustomerServed() > levelKids) return;
    // Counts kids who have entered, including those who already left, whereas the next check
    // limits how many are present: with three on stage a fourth may enter, with four nobody may.
    if (customersEntered >= levelKids) return;
    if (customersOnStage().size() >= 4) return;
    Character* kid = Character::create();
    if (!kid) return;
    addChild(kid, 4);
    kid->setPosition(503, 632);
    kid->CreateCharacter(tileMap, walkLayer, 7, 6, (ek::Random::arc4random() & 1) != 0);
    // Has to come before CheckEmptyPos(), which reads the first need and returns -1 for a kid
    // without any.
    kid->setCharacterActivity(getRandomActivity(kid));
    kid->HideThinkingPopup();
    const int point = CheckEmptyPos(kid);
    // Her own place and both waiting places are taken. She was added to the stage above, so she
    // has to be taken off it again.
    if (point == -1) {
        kid->removeFromParent();
        return;
    }
    customersEntered += 1;
    // Tagged before the walk: the walk books her place under her tag (and logs it); untagged it
    // would book -1, a tag other children share, and a stale entry would outlive her.
    kid->setTag(nextCustomerTag);
    nextCustomerTag += 1;
    kid->moveTowardUsingConfig(point, kid, false);
    if (tutorialActive && kid->bubble) kid->bubble->progressEnabled = false;
}

// Place 8 is the head of the queue and is filled before 9. Place 10 is not given out here, so with
// 8 and 9 taken the answer is -1. config must not be null; CheckEmptyPos() has checked it.
int Phase5::ChekEmptyWaiting(Character* /*kid*/) const {
    if (!config->getCharacter(8)) return 8;
    if (!config->getCharacter(9)) return 9;
    return -1;
}

// Finds a place for the kid's first need: the place itself, else another of the same kind, else a
// waiting place, else -1. It books nothing, so the caller must send her off before asking for the
// next kid, or both get the same answer.
int Phase5::CheckEmptyPos(Character* kid) const {
    if (!config || !kid || kid->needs.empty()) return -1;
    const int need = kid->needs.front();
    const auto free = [this](int point) { return config->getCharacter(point) == nullptr; };
    // Single places such as 14 or 40 are settled here. The six exceptions go on to their group: 37
    // and 46 stand for pairs of spots with other numbers, and for the horses and carpets the
    // second one must be on the stage before it is offered.
    if (free(need) && !oneOf(need, {33, 34, 37, 38, 39, 46})) return need;
    if (oneOf(need, {24, 25, 26})) {
        const int swing = Phase5Config::getUpgradeStatus(24);
        if (free(24)) return 24;
        // The third swing asks for one status more than the second: at status 1 a kid who finds 24
        // taken can get 25, but 26 is offered from status 2 on.
        if (free(25) && swings[1]->isVisible() && swing >= 1) return 25;
        if (free(26) && swings[2]->isVisible() && swing >= 2) return 26;
    } else if (need == 35 || need == 36) {
        if (free(35)) return 35;
        if (free(36)) return 36;
    } else if (oneOf(need, {37, 44, 45})) {
        // Wish 37 with 44 taken and 45 free gives 45; with both taken she falls through to the
        // queue, 8 before 9.
        if (free(44)) return 44;
        if (free(45)) return 45;
    } else if (oneOf(need, {41, 42, 46})) {
        if (free(41)) return 41;
        if (free(42)) return 42;
    } else if (need == 38 || need == 39) {
        if (free(38)) return 38;
        if (free(39) && horses[1]->isVisible() && Phase5Config::getUpgradeStatus(39) >= 1) return 39;
    } else if (need == 33 || need == 34) {
        if (free(33)) return 33;
        if (free(34) && carpets[1]->isVisible()) return 34;
    }
    return ChekEmptyWaiting(kid);
}

// Runs at every frame: one pass over the children (a lookup per tag given so far walked them once a
// tag, and took a third of a late frame).
void Phase5::getEmptyChair() {
    if (!config) return;
    for (Character* kid : customersOnStage()) {
        // Role 6 is the role of the kids; one who is being attended to is left where she is.
        if (kid->isDoctorOnWork() || kid->getRole() != 6) continue;
        if (!isPlaceNeed(kid->getActivity())) continue;
        const int point = CheckEmptyPos(kid);
        // A waiting place is no gain for a kid who is already here. This also keeps a kid at a
        // single place still: at 14 with need 14 she holds the place herself, so it is not free
        // and the search ends in the queue.
        if (point == -1 || point == 8 || point == 9) continue;
        const int held = kid->getDestination();
        const int pairs[][2] = {{33, 34}, {35, 36}, {38, 39}, {41, 42}, {44, 45}};
        bool stays = false;
        for (const auto& pair : pairs) {
            // A kid seated at 38 blocks 38 herself, so the search offers her 39 if that horse is
            // free. Without this check she would be sent from one half of the pair to the other
            // and back.
            if ((point == pair[0] && held == pair[1]) || (point == pair[1] && held == pair[0])) stays = true;
        }
        // A walking kid is left to her walk and placed once she stands: hiding her bubble mid-walk
        // stopped her patience bar.
        if (stays || kid->isWalking()) continue;
        kid->HideThinkingPopup();
        kid->moveTowardUsingConfig(point, kid, false);
    }
}

// Closes gaps in the queue. With 8 empty and kids standing at 9 and 10, the one at 9 goes to 8 and
// the one at 10 goes to 9; with 8 and 9 both taken there is nothing to do.
void Phase5::ManageWaitingChair(int /*unused*/) {
    if (!config) return;
    Character* head = config->getCharacter(8);
    Character* second = config->getCharacter(9);
    if (head && second) return;
    // Still on her way to 9, she is moved up by the next call (one walk at a time, as in the place finder).
    if (!head && second && !second->isWalking()) second->moveTowardUsingConfig(8, second, false);
    if (Character* third = config->getCharacter(10)) third->moveTowardUsingConfig(9, third, false);
}

// The table entry alone is not enough: the kid must also still have this place as her destination.
// An entry that outlasted a move therefore gives null, as does a null config.
Character* Phase5::kidAt(int point) const {
    Character* kid = config ? config->getCharacter(point) : nullptr;
    return kid && kid->getRole() == 6 && kid->getDestination() == point ? kid : nullptr;
}

// Returns null for a point without a tick, so callers have to check the result.
ek::Sprite* Phase5::tickOf(int point) const {
    auto found = ticks.find(point);
    return found == ticks.end() ? nullptr : found->second;
}

// The role that decides is read from forWhom; the other two arguments are not used. Roles other
// than 6 and 4 are ignored.
void Phase5::CharacterReachedAtDesination(int /*role*/, Character* /*arrived*/, Character* forWhom) {
    if (!forWhom) return;
    if (forWhom->getRole() == 6) {
        kidArrived(forWhom);
    } else if (forWhom->getRole() == 4) {
        sitterArrived();
    }
}

// Poses the kid for the place she has reached. At a play place, getting there meets her first
// need, so that need is reported done and the bubble is opened; at the waiting places 8 to 10 the
// bubble opens but nothing is done.
void Phase5::kidArrived(Character* kid) {
    kid->DisabledGlow();
    kid->NormalAnimation(-1);
    const bool immediate = tutorialActive;
    // A kid may get here with no needs left, and front() on an empty list is undefined, hence the
    // test.
    const auto doneFront = [kid] {
        if (!kid->needs.empty()) kid->DoneActivity(kid->needs.front());
    };
    // The second argument says whether arriving here moves the tutorial hint on; it is false at
    // 45, 39, 25 and 26.
    const auto step = [this, kid](ek::Vec2 offset, bool tutorialStep) {
        kid->ShowThinkingPopup(offset, tutorialActive);
        if (tutorialStep) hintShow();
    };
    const int point = kid->getDestination();
    switch (point) {
        case 60:
            hintShow();
            break;
        case 8:
        case 9:
        case 10:
            kid->ShowThinkingPopup({0, 0}, immediate);
            break;
        case 14:
        case 16:
            kid->ShowBackCharacter({-3, -8});
            doneFront();
            step({0, 0}, true);
            break;
        case 35:
        case 36:
            kid->ShowFrontCharacter({-3, -8});
            doneFront();
            step({0, 0}, true);
            break;
        case 33:
        case 34:
        case 44:
        case 40:
            kid->ShowFrontCharacter({0, 0});
            doneFront();
            step({0, 0}, true);
            break;
        case 45:
            kid->ShowFrontCharacter({0, 0});
            doneFront();
            step({0, 0}, false);
            break;
        case 41:
            kid->ShowFrontCharacter({-15, 0});
            doneFront();
            step({0, 0}, true);
            break;
        case 42:
            kid->ShowFrontCharacter({25, 0});
            doneFront();
            step({0, 0}, true);
            break;
        case 38:
        case 39: {
            ek::Sprite* horse = horses[point - 38];
            // A running action on the horse means busy. The kid then tries again every half second
            // by re-entering this method, which comes back here until the horse is idle.
            if (horse->getNumberOfRunningActions() > 0) {
                // The horse is still busy: she shows what she wants and mounts once it is free.
                kid->ShowThinkingPopup({0, 0}, immediate);
                if (kid->bubble) kid->bubble->ResumeProgress();
                // Half a second later she may be gone or have been sent elsewhere, so the callback
                // holds her weakly and checks place, walk and role again before mounting.
                ek::WeakPtr<Character> whom(kid);
                kid->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                                    ek::CallFunc::create([this, whom, point] {
                                                        Character* rider = whom.get();
                                                        if (!rider || rider->getDestination() != point ||
                                                            rider->isWalking() || rider->getRole() != 6)
                                                            return;
                                                        rider->HideThinkingPopup();
                                                        kidArrived(rider);
                                                    })));
                break;
            }
            if (point == 38) ek::log("Horse11111");
            kid->PlayAnimationOfKids1(5003, -1);
            kid->ShowSideCharacter(point == 38 ? ek::Vec2(-63, -71) : ek::Vec2(72, -71));
            doneFront();
            step({0, 0}, point == 38);
            // The standing horse disappears while the kid is shown riding; update() brings it back
            // once she has left.
            horse->setOpacity(0);
            // This delay changes nothing on screen. It keeps the count of running actions above
            // zero for five seconds, which is the busy mark read above and in update().
            horse->runAction(ek::DelayTime::create(5.0f));
            break;
        }
        case 12:
            doneFront();
            kid->ShowSideCharacter({30, 0});
            step({20, 0}, true);
            break;
        case 24:
        case 25:
        case 26: {
            // One offset for each swing, indexed from 24, so a kid at 25 gets {-1, 7}.
            const ek::Vec2 offsets[3] = {{6, 9}, {-1, 7}, {-6, 7}};
            kid->ShowFrontCharacter(offsets[point - 24]);
            kid->PlayAnimationOfKids1(100016, -1);
            doneFront();
            step({0, 0}, point == 24);
            break;
        }
        default:
            break;
    }
    // An arrival can change who holds what, so free places are offered again at once and not only
    // at the next frame.
    getEmptyChair();
}

void Phase5::HideCharacterRightSign(Character* kid) {
    if (kid && kid->bubble) kid->bubble->HideRightSign();
}

// Does nothing outside the tutorial or without an overlay, so kidArrived() can call it at any
// arrival.
void Phase5::hintShow() {
    if (Phase5Hint* overlay = tutorialActive ? getHint() : nullptr) overlay->showHint();
}

void Phase5::hintHide() {
    if (Phase5Hint* overlay = tutorialActive ? getHint() : nullptr) overlay->hideHint();
}

// The right sign is taken down before the base class serves her, while her bubble can still be
// reached through the kid.
void Phase5::serveAtOnce(Character* kid) {
    HideCharacterRightSign(kid);
    PlayArea::serveAtOnce(kid);
}

// The kid must not be null here: her tag is read for the log before the base class gets her.
void Phase5::sendToCashCounter(Character* kid) {
    ek::log("iiiiii=%d", kid->getTag());
    PlayArea::sendToCashCounter(kid);
}
