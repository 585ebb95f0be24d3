/*
 * Builds the play house scene and runs its queue of kids and its teacher. Building places the
 * sprites in layers, records station ids beside them and lets Phase4Config set what is unlocked;
 * the symbols for missing furniture are then chosen from the resulting visibility. Later steps
 * create the config and teacher, dress the upgradable pieces and either start the view or open the
 * upgrade gate. Kids then enter through three waiting points, move up as the front one clears, and
 * report each arrival to one handler that passes control to the kid or teacher logic. The room
 * must be built before kids enter, because the entry delay runs on the background sprite.
 */
#include "areas/playhouse/Phase4.h"

#include <new>

#include "actions/Actions.h"
#include "areas/hospital/Phase1Config.h"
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
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

// The tick starts hidden. A tagged one can be found again through its parent by kJobTickTag; the
// sleeping bed ticks hang on the scene itself, so they stay untagged and are kept in an array
// instead.
ek::Sprite* addTick(ek::Node* parent, ek::Vec2 position, bool tagged) {
    ek::Sprite* tick = placeSprite(parent, "CommonDone.png", position, 6);
    if (tagged) tick->setTag(Phase4::kJobTickTag);
    tick->setVisible(false);
    return tick;
}

// A locked toy or food item stays on show, tinted.
void greyIfLocked(ek::Sprite* item, const ek::Color3B& tint) {
    // Hidden means locked at this point, so this must run after MaintainTool. Afterwards the item
    // is visible either way, and visibility no longer tells locked from unlocked.
    if (item->isVisible()) return;
    item->setVisible(true);
    item->setColor(tint);
}

// The order matches the pieces, looks and names arrays in InitUpgrade, which are read with the
// same index.
const int kUpgradeTypes[] = {22, 23, 31, 32};

}  // namespace

ek::Scene* Phase4::createScene() {
    return sceneWithHouseAds(Phase4::create());
}

Phase4* Phase4::create() {
    return ek::createWithInit<Phase4>();
}

bool Phase4::init() {
    if (!PlayArea::init()) return false;
    // The steps below depend on order: the room is drawn after the map and HUD are set up, and
    // finishBuild comes last, once the sprites exist.
    enterArea();

    loadTileMap();
    addHud(50);
    buildRoom();

    finishBuild();
    return true;
}

// Pairs the sprite with its id so that stationId can later turn a node back into a number. Several
// sprites may share an id, as the juice machine and the glasses do with 40.
ek::Sprite* Phase4::station(const char* file, ek::Vec2 position, int z, int id) {
    ek::Sprite* sprite = placeSprite(this, file, position, z);
    _stationIds.emplace_back(sprite, id);
    return sprite;
}

// A linear search by pointer; a node that was not made through station gives -1.
int Phase4::stationId(const ek::Node* node) const {
    for (const auto& entry : _stationIds) {
        if (entry.first == node) return entry.second;
    }
    return -1;
}

void Phase4::buildRoom() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    background = placeSprite(this, "P4_Bg_1.png", ek::Vec2(win.width / 2, win.height / 2), 0);
    placeSprite(this, "P4_Bg_2.png", {-72, 68}, 0);
    placeSprite(this, "P4_Bg_3.png", {623, 618}, -5);
    placeSprite(this, "P4_DoorMate.png", {623, 512}, 0);
    placeSprite(this, "P4_Stair_1.png", {118, 318}, 0);
    placeSprite(this, "P4_Stair_2.png", {362, 375}, 0);
    placeSprite(this, "P4_Stair_3.png", {626, 444}, 0);
    placeSprite(this, "P4_Table.png", {277, 544}, 0);
    placeSprite(this, "P4_Ceiling.png", {393, 673}, 0);

    const ek::Vec2 bedAt[2] = {{417, 426}, {516, 426}};
    const ek::Vec2 bedTickAt[2] = {{412, 482}, {508, 482}};
    for (int i = 0; i < 2; ++i) {
        // Bed 0 has id 31 and bed 1 has id 32, the same numbers that UpgradeAccesories and the
        // upgrade table use.
        sleepingBeds[i] = station("P4_Baby_Julo_1.png", bedAt[i], 5, 31 + i);
        sleepingBeds[i]->setAnchorPoint({0.5f, 0.1f});
        Phase4Config::MaintainTool(31 + i, sleepingBeds[i]);
        addNewBadge(sleepingBeds[i], {54, 189}, 1);
        sleepingBedTicks[i] = addTick(this, bedTickAt[i], false);
    }
    sleepingBedSymbol = placeSprite(this, "P4_BabyJulo_Symbol.png", {495, 491}, 5);

    // The table answers to id 53 but its visibility follows need 16, as do its top and the three
    // items. Both ids are seeded to level 4; giving them different levels would separate the
    // table's look from its own id.
    craftTable = station("P4_CraftTabel.png", {116, 452}, 0, 53);
    Phase4Config::MaintainTool(16, craftTable);
    craftTableSymbol = placeSprite(this, "P4_Tabel_Symbol.png", {114, 454}, 0);
    Phase4Config::MaintainTool(16, placeSprite(this, "P4_CraftTabelTop.png", {116, 452}, 7));
    const char* craftItems[3] = {"P4_CraftTabel_Item_1.png", "P4_CraftTabel_Item_2.png",
                                 "P4_CraftTabel_Item_3.png"};
    const ek::Vec2 craftItemAt[3] = {{137, 519}, {120, 457}, {96, 522}};
    for (int i = 0; i < 3; ++i)
        Phase4Config::MaintainTool(16, placeSprite(this, craftItems[i], craftItemAt[i], 7));
    placeSprite(this, "P4_Fan.png", {279, 459}, 10);

    // The ids run against the index: bathroom 0 is 42, open from level 1, and bathroom 1 is 41,
    // open from level 13.
    bathrooms[0] = station("P4_BathRoom_Bg_1.png", {887, 498}, 0, 42);
    bathrooms[1] = station("P4_BathRoom_Bg_2.png", {761, 498}, 0, 41);
    bathroomDoors[0] = placeSprite(this, "P4_BathRoom_Door_1_1.png", {884, 469}, 7);
    bathroomDoors[1] = placeSprite(this, "P4_BathRoom_Door_1_2.png", {757, 469}, 7);
    for (int i = 0; i < 2; ++i) {
        addTick(bathroomDoors[i], {65, 108}, false);
        doorClocks[i] = placeSprite(bathroomDoors[i], "P4_Clock_1.png", {62, 208}, 7);
        doorClocks[i]->setVisible(false);
        ek::Sprite* hand = ek::Sprite::create("P4_Clock_2.png");
        // A missing image is replaced by an empty sprite so that the timer still has one to wrap.
        // The timer itself may still be null, so code using doorClockHands has to check.
        if (!hand) hand = ek::Sprite::create();
        doorClockHands[i] = ek::ProgressTimer::create(hand);
        if (doorClockHands[i]) {
            doorClockHands[i]->setType(ek::ProgressTimer::Type::RADIAL);
            doorClockHands[i]->setPercentage(100.0f);
            doorClockHands[i]->setPosition(centreOf(doorClocks[i]));
            doorClocks[i]->addChild(doorClockHands[i], 0);
        }
    }

    placeSprite(this, "P4_ToyTabel.png", {340, 250}, 15);
    const ek::Vec2 toyAt[7] = {{362, 252}, {280, 253}, {387, 318}, {451, 327},
                               {435, 247}, {326, 320}, {258, 326}};
    // File numbers start at 1 while the array starts at 0: toy 1 has id 24 and sits in toys[0],
    // toy 7 has id 30 and sits in toys[6].
    for (int i = 1; i <= 7; ++i) {
        ek::Sprite* toy =
            station(ek::formatString("P4_ToyTabel_Item_%d.png", i).c_str(), {3400, 190}, 15, 23 + i);
        Phase4Config::MaintainTool(23 + i, toy);
        greyIfLocked(toy, ek::Color3B::GRAY);
        addTick(toy, centreOf(toy), true);
        addStationRays(toy, 23 + i, &Phase4Config::MaintainRays);
        toys[i - 1] = toy;
    }
    for (int i = 0; i < 7; ++i) toys[i]->setPosition(toyAt[i]);

    placeSprite(this, "P4_CashCounter_1.png", {686, 186}, 15);
    cashCounter = station("P4_CashCounter_2.png", {621, 270}, 15, 1);
    addTick(cashCounter, {33, 26}, true);

    // The trampoline is two sprites, so that balloons can be layered between the back at 35 and
    // the front at 40. Their station ids differ, 20 and 21, but both halves follow the unlock
    // state of need 20.
    trampolineBack = station("P4_Trempolin_1.png", {107, 134}, 35, 20);
    Phase4Config::MaintainTool(20, trampolineBack);
    trampoline = station("P4_Trempolin_2.png", {107, 134}, 40, 21);
    Phase4Config::MaintainTool(20, trampoline);
    addNewBadge(trampoline, {104, 210}, 1, &Phase4Config::MaintainRays, 20);
    addTick(trampoline, {109, 67}, true);
    trampolineSymbol = placeSprite(this, "P4_Trempolin_Symbol.png", {106, 71}, 0);
    buildBalloons();

    const ek::Vec2 carpetAt[2] = {{324, 65}, {516, 65}};
    const ek::Vec2 symbolAt[2] = {{304, 75}, {516, 75}};
    for (int i = 0; i < 2; ++i) {
        carpets[i] = station("P4_Carpet_1.png", carpetAt[i], 1, 22 + i);
        Phase4Config::MaintainTool(22 + i, carpets[i]);
        addNewBadge(carpets[i], centreOf(carpets[0]) + ek::Vec2(0, 130), 1);
        addTick(carpets[i], {147, 38}, true);
        carpetSymbols[i] = placeSprite(this, "P4_Carpet_Symbol.png", symbolAt[i], 0);
    }

    placeSprite(this, "P4_FoodTabel.png", {874, 157}, 35);
    placeSprite(this, "P4_FoodTabel2.png", {874, 157}, 45);
    placeSprite(this, "P4_TableTop.png", {945, 323}, 45);
    struct Food {
        const char* file;
        ek::Vec2 at;
        int z;
        int id;
        bool rays;
    };
    const Food foods[9] = {
        {"P4_JuiceMachine.png", {912, 266}, 36, 40, false}, {"P4_Glass_Bunch.png", {974, 250}, 36, 40, true},
        {"P4_Stroeberry.png", {987, 193}, 45, 39, true},    {"P4_Orange.png", {988, 131}, 45, 38, true},
        {"P4_Kiwi.png", {988, 72}, 45, 37, true},           {"P4_Food_3.png", {909, 66}, 45, 36, true},
        {"P4_Milk.png", {844, 74}, 45, 35, true},           {"P4_Food_2.png", {783, 73}, 45, 34, true},
        {"P4_Food_1.png", {681, 61}, 45, 33, true}};
    for (int i = 0; i < 9; ++i) {
        foodItems[i] = station(foods[i].file, foods[i].at, foods[i].z, foods[i].id);
        Phase4Config::MaintainTool(foods[i].id, foodItems[i]);
        if (foods[i].rays) addStationRays(foodItems[i], foods[i].id, &Phase4Config::MaintainRays);
    }
    // Ticks are added to locked food as well, since a greyed item stays on show and keeps its
    // station entry.
    for (ek::Sprite* item : foodItems) {
        greyIfLocked(item, ek::Color3B(110, 110, 110));
        addTick(item, centreOf(item), true);
    }

    // Each symbol marks the place of a piece that is not there yet, so it is the inverse of that
    // piece's visibility and must be set after MaintainTool. The bed symbol follows the second bed
    // only; the first has none.
    sleepingBedSymbol->setVisible(!sleepingBeds[1]->isVisible());
    craftTableSymbol->setVisible(!craftTable->isVisible());
    trampolineSymbol->setVisible(!trampoline->isVisible());
    for (int i = 0; i < 2; ++i) carpetSymbols[i]->setVisible(!carpets[i]->isVisible());
}

void Phase4::buildBalloons() {
    // 61 spots in the trampoline pit, row by row; the last nine balloons stay parked off screen.
    std::vector<ek::Vec2> spots = {{34, 73}, {49, 62}, {70, 56}, {91, 54}, {109, 51}};
    // Even rows start at x 34 and hold nine spots, odd rows start at 43 and hold eight. After the
    // five hand-placed spots, rows 0 to 5 add 51 and row 6 adds the last four, its height of 178
    // cut to 161.
    for (int row = 0; spots.size() < 60; ++row) {
        const float y = 70.0f + 18.0f * float(row);
        for (float x = 34.0f + 9.0f * float(row & 1); x <= 180.0f && spots.size() < 60; x += 18.0f)
            spots.emplace_back(x, y > 161.0f ? 161.0f : y);
    }
    spots.emplace_back(169, 89);
    for (int i = 0; i < 70; ++i) {
        const std::string file =
            ek::formatString("P4_Trempolin_Ballon_%d.png", int(ek::Random::arc4random() % 5 + 1));
        ek::Sprite* balloon =
            placeSprite(this, file.c_str(), {100000, 100000}, 35 + int(ek::Random::arc4random() & 3));
        balloon->setVisible(trampoline->isVisible());
        balloons.push_back(balloon);
    }
    // There must be at least as many balloons as spots, here 70 against 61, or this would index
    // past the end.
    for (std::size_t i = 0; i < spots.size(); ++i) balloons[i]->setPosition(spots[i]);
    for (ek::Sprite* balloon : balloons) {
        // The random layers run from 35 to 38, so 39 puts the lower rows in front of the other
        // balloons yet still behind the trampoline's front at 40.
        if (balloon->getPosition().y < 128) balloon->setLocalZOrder(39);
    }
}

// Until this has run, config is null and spawnAttempt and RefreshWaiting do nothing. If the
// teacher cannot be made, config stays in use and the arrival handler skips worker arrivals.
void Phase4::InitGraph() {
    config = Phase4Config::create();
    adoptStationTable(config);
    teacher = addWorker({677, 147}, 41, 8, 7);
    if (!teacher) {
        ek::logError("Phase4: the teacher could not be made");
        return;
    }
    nextCustomerTag += 1;
    teacher->ShowCrossCharacter({0, 0}, true);
}

// Status picks the picture: a carpet at status 2 gets P4_Carpet_2.png and the name
// P4_Carpet_2_upgrade.png. At status 0 the piece is hidden but still named after look 1, the first
// one that can be bought.
void Phase4::InitUpgrade() {
    ek::Sprite* pieces[4] = {carpets[0], carpets[1], sleepingBeds[0], sleepingBeds[1]};
    const char* looks[4] = {"P4_Carpet_%d.png", "P4_Carpet_%d.png", "P4_Baby_Julo_%d.png",
                            "P4_Baby_Julo_%d.png"};
    const char* names[4] = {"P4_Carpet_%d_upgrade.png", "P4_Carpet_%d_upgrade.png",
                            "P4_Baby_Julo_%d_upgrade.png", "P4_Baby_Julo_%d_upgrade.png"};
    for (int i = 0; i < 4; ++i) {
        const int status = Phase4Config::getUpgradeStatus(kUpgradeTypes[i]);
        if (status >= 1) {
            pieces[i]->setTexture(ek::formatString(looks[i], status));
            pieces[i]->setName(ek::formatString(names[i], status));
        } else {
            pieces[i]->setVisible(false);
            pieces[i]->setName(ek::formatString(names[i], 1));
        }
    }
    // Levels 1 and 2 go straight to the view; from level 3 on the upgrade gate is opened instead.
    if (CurrentLevel <= 2) {
        StartView();
        return;
    }
    const std::vector<ek::Sprite*> stations(std::begin(pieces), std::end(pieces));
    const std::vector<int> types(std::begin(kUpgradeTypes), std::end(kUpgradeTypes));
    openUpgradeGate(50, stations, types, 2.0f);
}

// Reveals the badge on the piece and removes the symbol that marked its empty place. Type 31 has
// no symbol, so that pointer stays null, and an unknown type returns before piece is used.
void Phase4::UpgradeAccesories(int upgradeType) {
    ek::Sprite* piece = nullptr;
    ek::Sprite* symbol = nullptr;
    switch (upgradeType) {
        case 22:
        case 23:
            piece = carpets[upgradeType - 22];
            symbol = carpetSymbols[upgradeType - 22];
            break;
        case 31:
            piece = sleepingBeds[0];
            break;
        case 32:
            piece = sleepingBeds[1];
            symbol = sleepingBedSymbol;
            break;
        default:
            return;
    }
    if (ek::Node* badge = badgeOf(piece)) badge->setVisible(true);
    if (symbol) symbol->setVisible(false);
}

// 43 is the front waiting point, 1 is the cash counter's id, and 22, 24, 37 and 40 are needs
// seeded to open at level 1. Moving their unlock levels would affect this list.
PlayArea::TutorialPlan Phase4::tutorialPlan() const {
    return TutorialPlan{{43, 22, 24, 22, 37, 22, 40, 22, 1}};
}

Phase4Hint* Phase4::makeHint() {
    return Phase4Hint::create();
}

void Phase4::startLevel() {
    PlayArea::startLevel();
    schedule([this](float) { checkPopup(); }, 15.0f, "checkPopup");
}

// The queue moves up at once and the newcomer is tried only after the delay, so a point freed by
// the move can be taken. One call brings in at most one kid.
void Phase4::CharacterEntry(float delay) {
    RefreshWaiting();
    background->runAction(
        ek::Sequence::create(ek::DelayTime::create(delay), ek::CallFunc::create([this] { spawnAttempt(); })));
}

void Phase4::spawnAttempt() {
    if (!config) return;
    int point = 0;
    // Takes the free point nearest the front: with 43 and 44 held, the kid is sent to 45. With all
    // three held, point stays 0 and nothing is spawned.
    for (int candidate : {43, 44, 45}) {
        if (!config->getCharacter(candidate)) {
            point = candidate;
            break;
        }
    }
    if (point == 0) return;
    if (closingFlag) return;
    // Counts kids who have entered, not those present, so a level's quota is not refilled when
    // somebody leaves.
    if (customersEntered >= Phase4Config::getNumberOfCustomer(CurrentLevel)) return;

    Character* kid = Character::create();
    if (!kid) return;
    addChild(kid, -1, nextCustomerTag);
    nextCustomerTag += 1;
    kid->setPosition(config->getDestinationPoints(0, false));
    kid->CreateCharacter(tileMap, walkLayer, 7, 6, false);
    kid->NormalAnimationOfCustomer();
    kid->setCharacterActivity(needs.getRandomActivity(tutorialActive));
    // No need could be given, so the kid, already a child of the scene, is taken out again.
    // Neither a waiting point nor the customer count has been touched yet; only the tag is used
    // up.
    if (kid->getActivity() == -1) {
        kid->removeFromParent();
        return;
    }
    kid->moveTowardUsingConfig(point, kid, false);
    customersEntered += 1;
    if (tutorialActive && kid->bubble) kid->bubble->progressEnabled = false;
}

// Moves the queue forward only when 43 is free. If 43 and 44 are both empty, the kid on 45 goes to
// 44 first and needs a later call to reach 43.
void Phase4::RefreshWaiting() {
    if (!config || config->getCharacter(43)) return;
    if (Character* kid = config->getCharacter(44)) kid->moveTowardUsingConfig(43, kid, true);
    // A kid still walking to 44 does not move up yet and keeps 44: the kid on 45 waits for her
    // arrival, else both would stand on 44 with only one recorded there and the other never called.
    if (config->getCharacter(44)) return;
    if (Character* kid = config->getCharacter(45)) kid->moveTowardUsingConfig(44, kid, true);
}

// The role of forWhom decides the branch, 6 for a kid and 7 for the teacher; the first two
// arguments are not used.
void Phase4::CharacterReachedAtDesination(int /*role*/, Character* /*arrived*/, Character* forWhom) {
    if (!forWhom) return;
    if (forWhom->getRole() == 6) {
        forWhom->animDone = true;
        forWhom->NormalAnimation(-1);
        KidsAction(forWhom);
    } else if (forWhom->getRole() == 7 && teacher) {
        noteWorkerArrival();
        // Puts the teacher exactly on the destination point before the next action starts from
        // there.
        if (config) teacher->setPosition(config->getDestinationPoints(teacher->getDestination(), true));
        // The front job is dropped before ServantAction, so that call sees the queue without it.
        // The check covers an arrival with no job queued.
        if (!workerJobs.empty()) removeFrontJob();
        ServantAction(teacher);
    }
}
