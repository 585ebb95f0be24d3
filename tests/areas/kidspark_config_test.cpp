#include <gtest/gtest.h>

#include "AreaTestFixture.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/kidspark/Phase5Config.h"
#include "scene/Node.h"
#include "storage/Settings.h"

namespace {

using KidsParkTableTest = ektest::AreaTest;

TEST_F(KidsParkTableTest, PositionsOfThePointsWithBabySitterSpots) {
    Phase5Config* table = Phase5Config::create();
    ASSERT_NE(table, nullptr);
    const ektest::SpotRow rows[] = {
        {0, 407, 534, 407, 534},  {1, 918, 310, 918, 310},    {8, 505, 490, 505, 490},
        {10, 505, 630, 505, 630}, {11, 57, 488, 57, 488},     {12, 85, 442, 57, 488},
        {14, 361, 488, 361, 518}, {16, 184, 475, 183, 518},   {18, 614, 464, 614, 464},
        {48, 614, 464, 614, 464}, {21, 680, 464, 680, 464},   {29, 680, 464, 680, 464},
        {26, 938, 489, 938, 489}, {30, 426, 329, 426, 329},   {31, 600, 328, 600, 328},
        {33, 312, 310, 261, 311}, {34, 712, 309, 760, 310},   {36, 168, 216, 137, 217},
        {37, 250, 120, 276, 55},  {39, 618, 86, 667, 86},     {40, 776, 25, 712, 22},
        {42, 653, 262, 759, 262}, {43, 1020, 470, 1020, 470}, {44, 58, 154, 120, 167},
        {45, 259, 120, 313, 120}, {46, 660, 262, 660, 262},   {47, 951, 329, 951, 329},
        {60, 795, 391, 795, 391}, {64, 795, 391, 795, 391},   {63, 827, 344, 827, 344},
        {67, 827, 344, 827, 344},
    };
    ektest::expectSpots(table, rows);
    ektest::expectFallbackSpots(table, {2, 7, 17, 20, 49, 55, 59, 68, 99, 100, -1}, ek::Vec2(967, 423));
}

class KidsParkSettingsTest : public ektest::AreaTest {
protected:
    ek::Settings& store() { return ek::Settings::getInstance(); }
    int progress(int id) { return static_cast<int>(Phase5Config::getAchivementProgress(id)); }
};

TEST_F(KidsParkSettingsTest, MoreCustomerPowerAddsNoKids) {
    store().setIntegerForKey("NumberOfCustomerInLevel_4", 10);
    for (int power : {-1, 3, 4}) {
        PowerUp = power;
        EXPECT_EQ(Phase5Config::getNumberOfCustomer(4), 10) << power;
    }
    EXPECT_EQ(Phase5Config::getNumberOfCustomer(31), 0);
}

TEST_F(KidsParkSettingsTest, ToolRaysTurnButStationBadgesStand) {
    InitPhase5();
    const struct {
        int id;
        int level;
        bool turns;
    } rows[] = {{32, 8, true},   {35, 8, false},  {20, 12, true},
                {46, 12, false}, {39, 15, false}, {26, 21, false}};
    for (const auto& r : rows) {
        CurrentLevel = r.level;
        ek::Node* rays = ek::Node::create();
        Phase5Config::MaintainRays(r.id, rays);
        EXPECT_TRUE(rays->isVisible()) << r.id;
        EXPECT_EQ(rays->getNumberOfRunningActions() != 0, r.turns) << r.id;
        Phase5Config::MaintainRays(r.id, rays);  // the replay of the level
        EXPECT_FALSE(rays->isVisible()) << r.id;
    }
    CurrentLevel = 9;
    ek::Node* late = ek::Node::create();
    Phase5Config::MaintainRays(36, late);  // unlocked at 8
    EXPECT_FALSE(late->isVisible());
}

TEST_F(KidsParkSettingsTest, EventCountersKeysAndProgressIds) {
    const struct {
        void (*count)();
        const char* key;
        int id;
        int afterThree;
        int secondId;
        int secondAfterThree;
    } rows[] = {
        {Phase5Config::addAchivement3XActivityPh5, "addAchivement3XActivity_Phase5", 2, 6, 17, 2},
        {Phase5Config::addAchivementServe100XIceCreamPh5, "addAchivementServe100XIceCream_Phase5", 7, 3, 0,
         0},
        {Phase5Config::addAchivementServe100XCandyPh5, "addAchivementServe100XCandy_Phase5", 8, 3, 0, 0},
        {Phase5Config::addAchivement2XActivityPh5, "addAchivement2XActivity_Phase5", 10, 6, 18, 2},
        {Phase5Config::addAchivementFeedKidPh5, "addAchivementFeedKid_Phase5", 11, 3, 0, 0},
        {Phase5Config::addAchivementCashoutComboPh5, "addAchivementCashoutCombo_Phase5", 12, 6, 0, 0},
    };
    for (const auto& r : rows) {
        for (int i = 0; i < 3; ++i) r.count();
        EXPECT_EQ(store().getIntegerForKey(r.key), 3) << r.key;
        EXPECT_EQ(progress(r.id), r.afterThree) << r.key;
        if (r.secondId) {
            EXPECT_EQ(progress(r.secondId), r.secondAfterThree) << r.key;
        }
    }
    EXPECT_EQ(progress(1), 0);
    EXPECT_EQ(progress(15), 0);
}

TEST_F(KidsParkSettingsTest, ServedKidsCountUnderTheirOwnKey) {
    for (int kid = 0; kid < 51; ++kid) Phase5Config::addAchivementServedKidsPh5();
    EXPECT_EQ(store().getIntegerForKey("addAchivementServedKids_Phase2"), 51);
    EXPECT_FALSE(store().hasKey("addAchivementServedCustomer_Phase2"));
    EXPECT_EQ(progress(3), 102);
    EXPECT_EQ(progress(19), 34);
    EXPECT_EQ(progress(20), 20);
}

TEST_F(KidsParkSettingsTest, HorseCountersByStatus) {
    const struct {
        int horse1, horse2;
        int unlocked, fullyUpgraded;
    } rows[] = {{1, 0, 50, 0}, {3, 0, 50, 50}, {2, 1, 100, 0}, {3, 3, 100, 100}};
    for (const auto& r : rows) {
        Phase5Config::setUpgradeStatus(38, r.horse1);
        Phase5Config::setUpgradeStatus(39, r.horse2);
        Phase5Config::addAchivementUnlockAllHorsePh5();
        Phase5Config::addAchivementFullyUpgradeAllHorsePh5();
        EXPECT_EQ(progress(4), r.unlocked) << r.horse1 << "," << r.horse2;
        EXPECT_EQ(progress(16), r.fullyUpgraded) << r.horse1 << "," << r.horse2;
    }
    EXPECT_EQ(store().getIntegerForKey("addAchivementUnlockAllHorse_Phase5"), 2);
    EXPECT_EQ(store().getIntegerForKey("addAchivementFullyUpgradeAllChairs_Phase5"), 2);
}

TEST_F(KidsParkSettingsTest, SwingReachesOneHundredAtItsLastStep) {
    const int percent[] = {0, 33, 66, 100};
    for (int status = 0; status <= 3; ++status) {
        Phase5Config::setUpgradeStatus(24, status);
        Phase5Config::addAchivementFullyUpgradeAllSwingPh5();
        EXPECT_EQ(progress(14), percent[status]) << status;
        EXPECT_EQ(store().getIntegerForKey("addAchivementFullyUpgradeAllSwing_Phase5"), status);
    }
}

TEST_F(KidsParkSettingsTest, ToolsClimbAndWaterTubFollowTheNewestLevel) {
    InitPhase5();
    const struct {
        int level;
        int tools, toolsPercent;
        int climb;
    } rows[] = {
        {1, 2, 16, 0},  // ball and socks
        {8, 3, 25, 100},
        {30, 10, 83, 100},  // the bucket and the digger never unlock
    };
    for (const auto& r : rows) {
        Phase5Config::setCurrentLevel(r.level);
        Phase5Config::addAchivementUnlockAllToysPh5();
        Phase5Config::addAchivementUnlockClimbPh5();
        Phase5Config::addAchivementUnlockWaterTubPh5();
        EXPECT_EQ(store().getIntegerForKey("addAchivementUnlockAllToys_Phase5"), r.tools) << r.level;
        EXPECT_EQ(progress(5), r.toolsPercent) << r.level;
        EXPECT_EQ(progress(6), r.climb) << r.level;
        EXPECT_EQ(progress(9), 100) << r.level;
    }
    EXPECT_EQ(store().getIntegerForKey("addAchivementUnlockClimb_Phase5"), 1);
    EXPECT_EQ(store().getIntegerForKey("addAchivementUnlockWaterTub_Phase5"), 1);
}

TEST_F(KidsParkSettingsTest, LevelAchievementsAtTheLastLevel) {
    Phase5Config::setCurrentLevel(30);
    Phase5Config::addAchivementReachToLevelPh5();
    Phase5Config::addAchivementWithoutLosingKidsPh5();
    EXPECT_EQ(progress(21), 300);
    EXPECT_EQ(progress(22), 120);
    EXPECT_EQ(progress(23), 100);
    EXPECT_EQ(progress(13), 200);
}

}  // namespace
