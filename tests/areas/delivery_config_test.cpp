#include <gtest/gtest.h>

#include "AreaTestFixture.h"
#include "areas/delivery/InitPhase3.h"
#include "areas/delivery/Phase3Config.h"
#include "areas/hospital/Phase1Config.h"
#include "areas/playhouse/Phase4Config.h"
#include "scene/Node.h"
#include "storage/Settings.h"

namespace {

// The table records and hands back occupants without ever using them, so any node can stand in.
Character* standIn(ek::Node* node) {
    return reinterpret_cast<Character*>(node);
}

using DeliveryTableTest = ektest::AreaTest;

TEST_F(DeliveryTableTest, PositionsOfThePointsAndNoWorkerSpots) {
    Phase3Config* table = Phase3Config::create();
    ASSERT_NE(table, nullptr);
    const struct {
        int point;
        float x, y;
    } rows[] = {
        {0, 1005, 360},
        {1, 568, 107},
        {8, 793, 87},
        {10, 984, 87},
        {11, 1021, 356},
        {12, 90, 487},
        {14, 606, 487},
        {17, 603, 436},
        {18, 104, 294},
        {20, 72, 86},
        {22, 393, 265},
        {24, 418, 121},
        {25, 200, 19},
        {28, 424, 19},
        {29, 647, 265},
        {31, 777, 419},
        {34, 841, 417},
        {35, 953, 486},
        {37, 537, 21},
        {40, 967, 291},
        {41, 953, 404},
        {52, 569, 200},
        {56, 696, 118},
        {62, 696, 118},
        // No place: (0, 0), also outside the table.
        {2, 0, 0},
        {7, 0, 0},
        {42, 0, 0},
        {51, 0, 0},
        {58, 0, 0},
        {63, 0, 0},
        {99, 0, 0},
        {100, 0, 0},
        {-1, 0, 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(table->getDestinationPoints(r.point, false), ek::Vec2(r.x, r.y)) << r.point;
        EXPECT_EQ(table->getDestinationPoints(r.point, true), ek::Vec2(r.x, r.y)) << r.point;
    }
}

TEST_F(DeliveryTableTest, SecondQueueHoldersShareTheSpotsButNotTheOccupancy) {
    Phase3Config* table = Phase3Config::create();
    scene()->addChild(table);
    const int first[] = {52, 53, 54, 55, 56};
    const int second[] = {57, 59, 60, 61, 62};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table->getDestinationPoints(second[i], false),
                  table->getDestinationPoints(first[i], false));
    }
    ek::Node* mom = ek::Node::create();
    scene()->addChild(mom, 1, 1001);
    table->setCharacter(52, standIn(mom), 1001);
    EXPECT_NE(table->getCharacter(52), nullptr);
    EXPECT_EQ(table->getCharacter(57), nullptr);
}

TEST_F(DeliveryTableTest, RemovedMomFreesHerBedAndBadPointsChangeNothing) {
    Phase3Config* table = Phase3Config::create();
    scene()->addChild(table);
    ek::Node* mom = ek::Node::create();
    scene()->addChild(mom, 1, 1003);
    Character* who = standIn(mom);
    table->setCharacter(13, who, 1003);
    table->setStatus(13, 1, -1);
    EXPECT_EQ(table->getCharacter(13), who);
    mom->removeFromParent();
    EXPECT_EQ(table->getCharacter(13), nullptr);

    table->setCharacter(100, who, 1003);
    table->setStatus(-5, 7, 7);
    EXPECT_EQ(table->getCharacter(100), nullptr);
    EXPECT_EQ(table->getStatus(-5), 1);
    EXPECT_TRUE(logged("no destination point 100"));
}

class DeliverySettingsTest : public ektest::AreaTest {
protected:
    ek::Settings& store() { return ek::Settings::getInstance(); }
    int progress(int id) { return static_cast<int>(Phase3Config::getAchivementProgress(id)); }
};

TEST_F(DeliverySettingsTest, KeysCarryTheAreaNumber) {
    Phase3Config::setTargetAtLevel(4, 99);
    Phase3Config::setActivityCoins(43, 10);
    Phase3Config::setUnlockLevel(43, 11);
    Phase3Config::UnlockSubLevelScreen(6);
    EXPECT_EQ(store().getIntegerForKey("Phase3_TargetCoins_4"), 99);
    EXPECT_EQ(store().getIntegerForKey("Phase3_Acitivity_43"), 10);
    EXPECT_EQ(store().getIntegerForKey("Phase3_UnlockAt_Tool_43"), 11);
    EXPECT_TRUE(store().getBoolForKey("Phase3_LevelLocked_6"));
    EXPECT_EQ(store().getIntegerForKey("Phase3_CurrentLevel"), 6);
}

TEST_F(DeliverySettingsTest, MoreCustomerPowerAddsThree) {
    InitPhase3();
    PowerUp = 3;
    EXPECT_EQ(Phase3Config::getNumberOfCustomer(7), 18);
    PowerUp = 4;
    EXPECT_EQ(Phase3Config::getNumberOfCustomer(7), 15);
}

TEST_F(DeliverySettingsTest, AchievementCounterAtTheIntMaximumStaysThere) {
    store().setIntegerForKey("addAchivementServedCustomer", 2147483647);
    Phase3Config::addAchivementServedCustomer50();
    EXPECT_EQ(store().getIntegerForKey("addAchivementServedCustomer"), 2147483647);
}

TEST_F(DeliverySettingsTest, ServedMomCountsOnceWhenTheHudCallsAllThree) {
    for (int mom = 0; mom < 51; ++mom) {
        Phase3Config::addAchivementServedCustomer50();
        Phase3Config::addAchivementServedCustomer150();
        Phase3Config::addAchivementServedCustomer250();
    }
    EXPECT_EQ(store().getIntegerForKey("addAchivementServedCustomer"), 51);
    EXPECT_EQ(progress(3), 102);  // 51 / 50, uncapped
    EXPECT_EQ(progress(17), 34);
    EXPECT_EQ(progress(18), 20);  // 20.4 cut
}

TEST_F(DeliverySettingsTest, ServedCountIsSharedWithTheHospital) {
    for (int i = 0; i < 40; ++i) Phase1Config::addAchivementServedCustomer();
    Phase3Config::addAchivementServedCustomer50();
    EXPECT_EQ(store().getIntegerForKey("addAchivementServedCustomer"), 41);
    EXPECT_EQ(progress(3), 82);
    EXPECT_EQ(progress(17), 27);
    // The 150 and 250 forms only reread the shared count.
    Phase1Config::addAchivementServedCustomer();
    Phase3Config::addAchivementServedCustomer250();
    EXPECT_EQ(store().getIntegerForKey("addAchivementServedCustomer"), 42);
    EXPECT_EQ(progress(18), 16);  // 16.8 cut
    EXPECT_EQ(progress(3), 82);
}

TEST_F(DeliverySettingsTest, EventCountersKeysAndProgressIds) {
    const struct {
        void (*count)();
        const char* key;
        int id;
        int afterThree;
    } rows[] = {
        {Phase3Config::addAchivementPowerUsed20Times, "addAchivementPowerUsed", 1, 15},
        {Phase3Config::addAchivementPowerUsed50Times, "addAchivementPowerUsed", 15, 12},  // the key now 6
        {Phase3Config::addAchivement3XActivity150, "addAchivement3XActivity", 2, 2},
        {Phase3Config::addAchivementServedMilk100, "addAchivementServedMilk100", 7, 3},
        {Phase3Config::addAchivementInjection100, "addAchivementInjection100", 8, 3},
        {Phase3Config::addAchivementBabyBath50, "addAchivementBabyBath50", 9, 6},
        {Phase3Config::addAchivement2XCombo, "addAchivement2XCombo", 10, 2},
        {Phase3Config::addAchivementCashoutCombo50, "addAchivementCashoutCombo50", 12, 6},
    };
    for (const auto& r : rows) {
        for (int i = 0; i < 3; ++i) r.count();
        EXPECT_EQ(progress(r.id), r.afterThree) << r.key;
    }
    EXPECT_EQ(store().getIntegerForKey("addAchivementPowerUsed"), 6);
    EXPECT_EQ(store().getIntegerForKey("addAchivementServedMilk100"), 3);
    EXPECT_EQ(store().getIntegerForKey("addAchivementServedCustomer"), 0);
    EXPECT_FALSE(store().hasKey("Phase3_AchivementProgress_3"));
}

TEST_F(DeliverySettingsTest, BathCounterIsSharedWithThePlayHouse) {
    Phase4Config::addAchivementBabyBath50();
    Phase3Config::addAchivementBabyBath50();
    EXPECT_EQ(store().getIntegerForKey("addAchivementBabyBath50"), 2);
    EXPECT_EQ(progress(9), 4);
    EXPECT_FLOAT_EQ(Phase4Config::getAchivementProgress(9), 2.0f);
}

TEST_F(DeliverySettingsTest, StationAchievementsCountBoughtTypesCutTowardZero) {
    InitPhase3();  // bought: waiting chair 8, mom beds 12 and 13, bath 19, nappy bed 23
    Phase3Config::addAchivementUnlockAllMummaBed();
    Phase3Config::addAchivementUnlockAllBath();
    Phase3Config::addAchivementUnlockAllNappiBed();
    Phase3Config::addAchivementUnlockAllWeightMachine();
    Phase3Config::addAchivementUnlockAllWaitingChairs();
    EXPECT_EQ(progress(11), 66);
    EXPECT_EQ(progress(6), 50);
    EXPECT_EQ(progress(5), 50);
    EXPECT_EQ(progress(4), 0);
    EXPECT_EQ(progress(14), 33);

    Phase3Config::setUpgradeStatus(21, 2);
    Phase3Config::setUpgradeStatus(22, 1);
    Phase3Config::addAchivementUnlockAllWeightMachine();
    EXPECT_EQ(progress(4), 100);
}

TEST_F(DeliverySettingsTest, FullyUpgradedChairsNeedTheLastStep) {
    Phase3Config::setUpgradeStatus(8, 3);
    Phase3Config::setUpgradeStatus(9, 2);
    Phase3Config::setUpgradeStatus(10, 3);
    Phase3Config::setUpgradeStatus(12, 3);  // a bed does not count
    Phase3Config::addAchivementFullyUpgradeAllChairs();
    EXPECT_EQ(progress(16), 66);
    EXPECT_FALSE(store().hasKey("addAchivementFullyUpgradeAllChairs"));
}

TEST_F(DeliverySettingsTest, LevelAchievementsFollowTheNewestLevel) {
    Phase3Config::setCurrentLevel(17);
    Phase3Config::addAchivementComplete15Levels();
    Phase3Config::addAchivementReachedLevel10();
    Phase3Config::addAchivementReachedLevel25();
    Phase3Config::addAchivementUnlockAllLevel();
    EXPECT_EQ(progress(13), 113);
    EXPECT_EQ(progress(19), 170);
    EXPECT_EQ(progress(20), 68);
    EXPECT_EQ(progress(21), 56);
}

TEST_F(DeliverySettingsTest, MaintainToolLogsAndRaysShowOnceOnTheUnlockLevel) {
    InitPhase3();
    ek::Node* tool = ek::Node::create();
    ek::Node* rays = ek::Node::create();
    CurrentLevel = 10;
    Phase3Config::MaintainTool(43, tool);  // the injection unlocks at 11
    Phase3Config::MaintainRays(43, rays);
    EXPECT_FALSE(tool->isVisible());
    EXPECT_FALSE(rays->isVisible());
    CurrentLevel = 11;
    Phase3Config::MaintainTool(43, tool);
    Phase3Config::MaintainRays(43, rays);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(rays->isVisible());
    EXPECT_TRUE(logged("Unlocked Item:: 43"));
    EXPECT_TRUE(store().getBoolForKey("Phase3_"));
    EXPECT_TRUE(store().getBoolForKey("Phase3Rays_43"));
    Phase3Config::MaintainRays(43, rays);
    EXPECT_FALSE(rays->isVisible());
}

}  // namespace
