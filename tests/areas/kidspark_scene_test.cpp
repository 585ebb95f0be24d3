// The kids park scene: its build (HUD, map, baby-sitter, stations by unlock level, greyed toys,
// signs, new badges), the timing of each station service, and a level past the tutorial played by
// touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/kidspark/Phase5.h"
#include "areas/kidspark/Phase5Config.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "frontend/LevelFinishPopup.h"
#include "hud/Balances.h"
#include "hud/TopPanel.h"
#include "hud/UpgradePopup.h"
#include "players/KidsParkPlayer.h"
#include "render/Texture2D.h"
#include "storage/Settings.h"

namespace {

class KidsParkSceneTest : public ektest::AreaPlayTest<ektest::KidsParkPlayer> {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase5();
        ek::Settings::getInstance().setBoolForKey("Phase5Config_HintShow_1", true);
    }

    Phase5* build(int level) {
        area = openPlayScene<Phase5>(5, level);
        return area;
    }

    // A level under way with an empty park: no spawner, the opening kid taken off, the baby-sitter
    // free at the cash counter.
    Phase5* emptyPark(int level) {
        build(level);
        if (UpgradePopup* shop = area->getUpgradePopup()) shop->HidePopup();
        advance(4.2f);
        area->unschedule("CustomerSpawner");
        for (Character* kid : area->customersOnStage()) {
            area->getStationTable()->setCharacter(kid->getDestination(), nullptr, -1);
            kid->removeFromParent();
        }
        holdAt(area, area->getWorker(), 1, 4);
        area->getWorker()->setDoctorOnWork(false);
        return area;
    }

    // A kid standing still on `point` with `needs`, her need on show.
    Character* place(int point, const std::vector<int>& needs) {
        struct Opener : Phase5 {
            static int PlayArea::*tag() { return &Opener::nextCustomerTag; }
        };
        Character* kid = Character::create();
        area->addChild(kid, 4, area->getNextCustomerTag());
        kid->CreateCharacter(area->tileMap, area->walkLayer, 7, 6, false);
        area->*Opener::tag() += 1;
        kid->setCharacterActivity(needs);
        holdAt(area, kid, point, 4);
        kid->ShowFrontCharacter({0, 0});
        kid->ShowThinkingPopup({0, 0}, true);
        return kid;
    }

    // Whether the sprite's picture comes from `file`.
    static bool shows(ek::Sprite* sprite, const std::string& file) {
        const ek::Texture2D* texture = sprite->getTexture();
        if (!texture) return false;
        const std::string& path = texture->getPath();
        return path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0;
    }

    static bool badgeShown(ek::Node* station) {
        ek::Node* badge = station->getChildByTag(55555);
        return badge && badge->isVisible();
    }
};

TEST_F(KidsParkSceneTest, BuildLaysOutHudMapAndBabySitter) {
    Phase5* park = build(2);
    ASSERT_NE(park, nullptr);
    EXPECT_EQ(CurrentPhase, 5);
    EXPECT_FLOAT_EQ(park->getScaleX(), 0.8f);
    ASSERT_NE(park->getTopPanel(), nullptr);
    EXPECT_EQ(park->getTopPanel()->getLocalZOrder(), 100);
    EXPECT_FALSE(park->getTopPanel()->isClockRunning());
    ASSERT_NE(park->tileMap, nullptr);
    EXPECT_EQ(park->tileMap->getLocalZOrder(), 100);
    EXPECT_NE(park->walkLayer, nullptr);
    Character* sitter = park->getWorker();
    ASSERT_NE(sitter, nullptr);
    EXPECT_EQ(sitter->getRole(), 4);
    EXPECT_EQ(sitter->kind, 8);
    EXPECT_EQ(sitter->getPosition(), ek::Vec2(918, 310));
    EXPECT_EQ(park->getFirstCustomerTag(), 1000);
    EXPECT_EQ(park->getNextCustomerTag(), 1001);
    EXPECT_EQ(park->getUpgradePopup(), nullptr);  // no shop before level 3
    // Places and drawing order of the stations.
    const struct {
        const char* name;
        ek::Sprite* sprite;
        ek::Vec2 position;
        int z;
    } rows[] = {
        {"sky", park->sky, {512, 384}, -1},
        {"ground", park->ground, {512, 384}, 2},
        {"candy stall", park->candyStall, {213, 584}, 17},
        {"ice-cream stall", park->iceCreamStall, {364, 583}, 17},
        {"cupboard", park->cupboard, {643, 574}, 16},
        {"ball", park->toys.at(18), {620, 645}, 16},
        {"socks", park->toys.at(29), {663, 526}, 16},
        {"duck", park->toys.at(30), {435, 374}, 25},
        {"swing 1", park->swings[0], {781, 594}, 15},
        {"swing 3", park->swings[2], {928, 594}, 15},
        {"balloon machine", park->balloonMachine, {60, 520}, 19},
        {"climbing wall", park->climbingWall, {133, 315}, 32},
        {"carpet 2", park->carpets[1], {704, 303}, 27},
        {"cash machine", park->cashMachine, {839, 435}, 23},
        {"sand pit", park->sandPit, {531, 204}, 3},
        {"water tub", park->waterTub, {129, 50}, 37},
        {"horse 1", park->horses[0], {414, 66}, 44},
        {"horse 2", park->horses[1], {649, 66}, 44},
        {"tub rim", park->tubRim, {129, 50}, 37},
        {"jumping station", park->jumping, {905, 101}, 38},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.sprite, nullptr);
        EXPECT_EQ(row.sprite->getPosition(), row.position);
        EXPECT_EQ(row.sprite->getLocalZOrder(), row.z);
    }
    EXPECT_FLOAT_EQ(park->horses[1]->getScaleX(), -1.0f);
    // The activity signs stand at their stations' depth.
    const struct {
        int id;
        ek::Vec2 position;
        int z;
    } signs[] = {{16, {187, 546}, 17}, {14, {358, 554}, 17}, {24, {838, 569}, 15}, {35, {143, 292}, 32},
                 {33, {319, 311}, 27}, {34, {707, 330}, 27}, {46, {518, 220}, 3},  {37, {118, 72}, 37},
                 {40, {907, 109}, 38}, {38, {436, 65}, 44},  {39, {624, 65}, 44}};
    for (const auto& sign : signs) {
        SCOPED_TRACE(sign.id);
        ASSERT_NE(park->signs.at(sign.id), nullptr);
        EXPECT_EQ(park->signs.at(sign.id)->getPosition(), sign.position);
        EXPECT_EQ(park->signs.at(sign.id)->getLocalZOrder(), sign.z);
    }
    EXPECT_FALSE(park->isKeyBackEnabled());
    advance(1.1f);
    EXPECT_TRUE(park->isKeyBackEnabled());
}

TEST_F(KidsParkSceneTest, LevelOneShowsOnlyItsOpenStationsAndTheSignsOfTheOthers) {
    Phase5* park = build(1);
    const struct {
        const char* name;
        ek::Sprite* sprite;
        bool shown;
    } stations[] = {
        {"ice-cream stall", park->iceCreamStall, true},
        {"water tub", park->waterTub, true},
        {"jumping station", park->jumping, true},
        {"candy stall", park->candyStall, false},
        {"balloon machine", park->balloonMachine, false},
        {"swing 1", park->swings[0], false},
        {"climbing wall", park->climbingWall, false},
        {"carpet 1", park->carpets[0], false},
        {"carpet 2", park->carpets[1], false},
        {"sand pit", park->sandPit, false},
        {"horse 1", park->horses[0], false},
        {"horse 2 (not bought)", park->horses[1], false},
        {"swing 2 (swing not bought)", park->swings[1], false},
    };
    for (const auto& s : stations) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.sprite->isVisible(), s.shown);
    }
    // The sign of a station stands where the station is not open yet.
    const struct {
        int id;
        bool shown;
    } signs[] = {{14, false}, {37, false}, {40, false}, {16, true}, {24, true}, {35, true},
                 {33, true},  {34, true},  {46, true},  {38, true}, {39, true}};
    for (const auto& s : signs) {
        SCOPED_TRACE(s.id);
        ASSERT_NE(park->signs.at(s.id), nullptr);
        EXPECT_EQ(park->signs.at(s.id)->isVisible(), s.shown);
    }
    // From level 2 the swing stands and its sign has gone.
    park = build(2);
    EXPECT_TRUE(park->swings[0]->isVisible());
    EXPECT_FALSE(park->signs.at(24)->isVisible());
    EXPECT_TRUE(park->signs.at(16)->isVisible());
}

TEST_F(KidsParkSceneTest, LockedToysStandGreyTheBucketNeverShowsAndReplaysShowThePastPark) {
    Phase5* park = build(8);
    const ek::Color3B grey(110, 110, 110), white(255, 255, 255);
    // Open at 8: ball, socks, gloves. Locked: rock stack 17, rake 12, digger never, watering can 28,
    // swimming item 20, ring 24, duck 25, skipping rope 18.
    for (int id : {18, 29, 32}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(park->toys.at(id)->isVisible());
        EXPECT_EQ(park->toys.at(id)->getColor(), white);
    }
    for (int id : {19, 20, 22, 23, 27, 28, 30, 31}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(park->toys.at(id)->isVisible());
        EXPECT_EQ(park->toys.at(id)->getColor(), grey);
    }
    EXPECT_EQ(park->toys.at(21)->getPosition(), ek::Vec2(100000, 100000));
    EXPECT_FLOAT_EQ(park->toys.at(21)->getScale(), 0.0f);
    EXPECT_TRUE(park->climbingWall->isVisible());
    EXPECT_TRUE(park->balloonMachine->isVisible());
    EXPECT_FALSE(park->sandPit->isVisible());
    // Level 30: every toy open but the digger, which stays grey.
    park = build(30);
    EXPECT_EQ(park->toys.at(23)->getColor(), white);
    EXPECT_EQ(park->toys.at(28)->getColor(), white);
    EXPECT_EQ(park->toys.at(22)->getColor(), grey);
    EXPECT_TRUE(park->candyStall->isVisible());
    // Replaying level 4 after 30 was reached: no balloons, no climbing wall, the gloves grey.
    Phase5Config::setCurrentLevel(30);
    park = build(4);
    EXPECT_FALSE(park->balloonMachine->isVisible());
    EXPECT_FALSE(park->climbingWall->isVisible());
    EXPECT_EQ(park->toys.at(32)->getColor(), grey);
}

TEST_F(KidsParkSceneTest, NewBadgesShowOnTheFirstPlayOfTheirLevelOnly) {
    Phase5* park = build(5);
    EXPECT_TRUE(badgeShown(park->balloonMachine));
    EXPECT_TRUE(badgeShown(park->horses[0]));
    EXPECT_FALSE(badgeShown(park->climbingWall));  // opens at 8
    park = build(5);
    EXPECT_FALSE(badgeShown(park->balloonMachine));
    EXPECT_FALSE(badgeShown(park->horses[0]));
    // Level 8: the climbing wall's badge and the gloves' rays, gone 5 s after the opening.
    park = build(8);
    ASSERT_TRUE(badgeShown(park->climbingWall));
    ek::Node* rays = park->toys.at(32)->getChildByTag(123456);
    ASSERT_NE(rays, nullptr);
    EXPECT_TRUE(rays->isVisible());
    EXPECT_FALSE(park->toys.at(18)->getChildByTag(123456)->isVisible());
    park->getUpgradePopup()->HidePopup();
    advance(6.0f);
    EXPECT_FALSE(badgeShown(park->climbingWall));
    EXPECT_FALSE(rays->isVisible());
}

// Each service from the baby-sitter's arrival: when she is free for her next job, and when the
// kid's need is booked (the report, then 0.5 s to book it).
TEST_F(KidsParkSceneTest, EachStationServiceFreesTheBabySitterAndBooksTheNeedOnTime) {
    const struct {
        const char* name;
        int point;
        int need;
        bool toy;
        float sitterFree;
        float booked;
    } services[] = {
        // balloon: 8 frames of 0.1 s, 0.4 s, then the report 2.0 s later
        {"balloon", 12, 17, false, 1.2f, 3.7f},
        // carpet: free after 1.2 s, report 2.4 s after that
        {"carpet", 33, 28, true, 1.2f, 4.1f},
        // climbing wall: free after 1.0 s, report 2.0 s after that
        {"climbing wall", 35, 32, true, 1.0f, 3.5f},
        // water tub: free after 0.7 s, report 6.5 s after that
        {"water tub", 44, 30, true, 0.7f, 7.7f},
        // sand pit: she is not held (freed again after 0.7 s), the report 0.7 + 0.5 + 3.3 s on
        {"sand pit", 41, 20, true, 0.0f, 5.0f},
        // jumping: the report comes 1.0 + 0.2 + 4.0 s on
        {"jumping station", 40, 29, true, 0.0f, 5.7f},
    };
    for (const auto& s : services) {
        SCOPED_TRACE(s.name);
        emptyPark(30);
        Character* sitter = area->getWorker();
        Character* kid = place(s.point, {s.need, 14});
        if (s.toy) readyInStock(area, s.need);
        area->workerJobs = {s.point};
        holdAt(area, sitter, s.point, 4);
        area->CharacterReachedAtDesination(4, sitter, sitter);
        EXPECT_TRUE(area->workerJobs.empty());
        EXPECT_TRUE(kid->isDoctorOnWork());
        EXPECT_TRUE(area->getTopPanel()->isClockRunning());  // only ice cream and candy stop it
        if (s.toy) {
            EXPECT_FALSE(area->getTopPanel()->isMedicineExist(s.need));
        }
        if (s.sitterFree > 0) {
            EXPECT_TRUE(sitter->isDoctorOnWork());
            advance(s.sitterFree - 0.1f);
            EXPECT_TRUE(sitter->isDoctorOnWork());
            advance(0.2f);
        } else {
            advance(0.1f);
        }
        EXPECT_FALSE(sitter->isDoctorOnWork());
        advance(s.booked - s.sitterFree - 0.2f);
        EXPECT_EQ(kid->needs, (std::vector<int>{s.need, 14}));
        advance(0.2f);
        EXPECT_EQ(kid->needs, (std::vector<int>{14}));
        EXPECT_FALSE(kid->isDoctorOnWork());
    }
}

TEST_F(KidsParkSceneTest, TubAndSandPitShowTheToyInTheirPlace) {
    emptyPark(30);
    Character* sitter = area->getWorker();
    // A duck at the first tub place, a rock stack at the second.
    place(44, {30, 14});
    place(45, {19, 14});
    readyInStock(area, 30);
    readyInStock(area, 19);
    area->workerJobs = {44, 45};
    holdAt(area, sitter, 44, 4);
    area->CharacterReachedAtDesination(4, sitter, sitter);
    EXPECT_TRUE(area->tubDucks[0]->isVisible());
    EXPECT_TRUE(shows(area->tubDucks[0], "Phase5_CT_Duck.png"));
    EXPECT_FALSE(area->tubDucks[1]->isVisible());
    advance(0.8f);
    holdAt(area, sitter, 45, 4);
    area->CharacterReachedAtDesination(4, sitter, sitter);
    EXPECT_TRUE(area->tubDucks[1]->isVisible());
    EXPECT_TRUE(shows(area->tubDucks[1], "Phase5_CB_RockAStack.png"));
    // Each duck goes at its own report: 7.2 s after its service started.
    advance(6.5f);
    EXPECT_FALSE(area->tubDucks[0]->isVisible());
    EXPECT_TRUE(area->tubDucks[1]->isVisible());
    advance(0.8f);
    EXPECT_FALSE(area->tubDucks[1]->isVisible());

    // A rake at the second sand place: the second bucket, soil from 0.6 s until the report at 4.5 s.
    emptyPark(30);
    sitter = area->getWorker();
    place(42, {20, 14});
    readyInStock(area, 20);
    area->workerJobs = {42};
    holdAt(area, sitter, 42, 4);
    area->CharacterReachedAtDesination(4, sitter, sitter);
    EXPECT_EQ(area->sandBuckets[1]->getOpacity(), 255);
    EXPECT_EQ(area->sandBuckets[0]->getOpacity(), 0);
    advance(0.5f);
    EXPECT_TRUE(shows(area->sandBuckets[1], "Phase2_Thinking_Bucket.png"));
    advance(0.2f);
    EXPECT_TRUE(shows(area->sandBuckets[1], "Phase2_Thinking_BucketSoil.png"));
    advance(3.7f);
    EXPECT_EQ(area->sandBuckets[1]->getOpacity(), 255);
    advance(0.2f);
    EXPECT_EQ(area->sandBuckets[1]->getOpacity(), 0);
    EXPECT_TRUE(shows(area->sandBuckets[1], "Phase2_Thinking_Bucket.png"));
}

TEST_F(KidsParkSceneTest, CandyOpensItsPopupAfter0_3SecondsAndStopsTheClock) {
    emptyPark(30);
    Character* sitter = area->getWorker();
    place(16, {17});
    area->workerJobs = {16};
    holdAt(area, sitter, 16, 4);
    area->CharacterReachedAtDesination(4, sitter, sitter);
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    EXPECT_TRUE(sitter->isDoctorOnWork());
    advance(0.2f);
    EXPECT_EQ(openPopup(), nullptr);
    advance(0.2f);
    ASSERT_NE(openPopup(), nullptr);
    EXPECT_EQ(openPopup()->getLocalZOrder(), 10000);
}

TEST_F(KidsParkSceneTest, ACashOutWithNobodyQueuedFreesTheBabySitterAtOnce) {
    emptyPark(3);
    Character* sitter = area->getWorker();
    area->CoinCollect();
    tick();
    EXPECT_FALSE(sitter->isDoctorOnWork());
    EXPECT_EQ(area->getTopPanel()->getTotalCustomerServed(), 0);
}

// A new kid has her tag before she walks in: the place she takes is booked under it, so once she
// is gone the place reads free again.
TEST_F(KidsParkSceneTest, ANewKidIsTaggedBeforeHerWalkBooksHerPlace) {
    emptyPark(30);
    const int tag = area->getNextCustomerTag();
    area->CharacterEntry(0);
    tick();
    ASSERT_EQ(area->customersOnStage().size(), 1u);
    Character* kid = area->customersOnStage().back();
    EXPECT_EQ(kid->getTag(), tag);
    const int point = kid->getDestination();
    ASSERT_EQ(area->getStationTable()->getCharacter(point), kid);
    kid->removeFromParent();
    EXPECT_EQ(area->getStationTable()->getCharacter(point), nullptr);
}

TEST_F(KidsParkSceneTest, NoMoreThanFourKidsAreInTheParkAtOnce) {
    emptyPark(30);
    for (int point : {40, 44, 45, 14}) place(point, {17});
    const int entered = area->getCustomersEntered();
    area->CharacterEntry(0);
    tick();
    EXPECT_EQ(area->customersOnStage().size(), 4u);
    EXPECT_EQ(area->getCustomersEntered(), entered);
    Character* gone = area->kidAt(40);
    area->getStationTable()->setCharacter(40, nullptr, -1);
    gone->removeFromParent();
    area->CharacterEntry(0);
    tick();
    EXPECT_EQ(area->customersOnStage().size(), 4u);
    EXPECT_EQ(area->getCustomersEntered(), entered + 1);
}

// The balloon stall played by taps: the kid at the stall, a tap on the machine calls the baby-sitter,
// who hands the balloon over and is free 1.2 s after her arrival.
TEST_F(KidsParkSceneTest, ATapOnTheBalloonMachineCallsTheBabySitterToTheKidThere) {
    emptyPark(30);
    Character* kid = place(12, {17, 14});
    advance(0.5f);
    tapNode(area->balloonMachine);
    ASSERT_EQ(area->workerJobs, (std::vector<int>{12}));
    Character* sitter = area->getWorker();
    ASSERT_TRUE(runUntil([&] { return area->workerJobs.empty(); }, 15));
    EXPECT_TRUE(kid->isDoctorOnWork());
    EXPECT_TRUE(runUntil([&] { return !sitter->isDoctorOnWork(); }, 1.3f));
    EXPECT_TRUE(runUntil([&] { return kid->needs == std::vector<int>{14}; }, 2.6f));
}

TEST_F(KidsParkSceneTest, LevelTwoPlayedByTouchesServesEveryKidToTheFinishPopup) {
    const int coinsBefore = getTotalCoins();
    build(2);
    EXPECT_FALSE(area->isTutorialActive());
    const bool ended = playToTheEnd(400);
    for (Character* kid : area->customersOnStage())
        ADD_FAILURE() << "kid " << kid->getTag() << " at " << kid->getDestination() << " need "
                      << kid->getActivity() << " walking " << kid->isWalking() << " busy "
                      << kid->isDoctorOnWork();
    ASSERT_TRUE(ended);
    TopPanel* hud = area->getTopPanel();
    EXPECT_EQ(area->getCustomersEntered(), 6);
    EXPECT_EQ(hud->getTotalCustomerServed(), 6);
    EXPECT_FALSE(hud->isClockRunning());
    EXPECT_GE(hud->levelCoinCount, 36);  // every need pays 5; the target of level 2 is 36
    EXPECT_TRUE(finishPopup()->isShown());
    EXPECT_EQ(finishPopup()->getServed(), 6);
    EXPECT_EQ(getTotalCoins() - coinsBefore, hud->levelCoinCount);
}

// "More Customer" brings three kids more; the finish popup's row counts them as the HUD does.
TEST_F(KidsParkSceneTest, AfterMoreCustomerTheFinishPopupCountsTheKidsTheLevelHad) {
    PowerUp = 3;
    build(2);
    ASSERT_TRUE(playToTheEnd(600));
    TopPanel* hud = area->getTopPanel();
    EXPECT_EQ(area->getCustomersEntered(), 9);
    EXPECT_EQ(hud->getTotalCustomerServed(), 9);
    EXPECT_EQ(hud->servedLabel->getString(), "9/9");
    advance(6.0f);  // the row has counted up
    EXPECT_EQ(finishPopup()->customersRow->getString(), "9/9");
    EXPECT_EQ(PowerUp, -1);
}

}  // namespace
