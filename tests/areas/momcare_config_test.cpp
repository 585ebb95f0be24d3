/*
 * Checks the static settings helpers of Phase2Config and the point table it also is as a node.
 * Values set through a helper are read back by raw key, so key names and stored types are held to
 * along with the getters. The achievement tests call a counter's method and compare the percentage
 * worked out from it, which is cut to a whole number and can pass 100. Tests that rest on unlock
 * levels or on the newest level call InitPhase2 first, and MaintainTool also depends on the global
 * CurrentLevel, set before the call.
 */
#include <gtest/gtest.h>

#include "AreaTestFixture.h"
#include "areas/momcare/InitPhase2.h"
#include "areas/momcare/Phase2Config.h"
#include "storage/Settings.h"

namespace {

using MomCareTableTest = ektest::AreaTest;

TEST_F(MomCareTableTest, FreshTableHoldsNobody) {
    Phase2Config* table = Phase2Config::create();
    scene()->addChild(table);
    // A point that nobody has been put on answers null, so callers can ask about a point without
    // booking it first.
    for (int point = 0; point < 100; ++point) EXPECT_EQ(table->getCharacter(point), nullptr);
}

class MomCareSettingsTest : public ektest::AreaTest {
protected:
    ek::Settings& store() { return ek::Settings::getInstance(); }
};

TEST_F(MomCareSettingsTest, KeysOfTheArea) {
    Phase2Config::setTargetAtLevel(8, 110);
    EXPECT_EQ(store().getIntegerForKey("Phase2_TargetCoins_8"), 110);
    EXPECT_TRUE(logged("8=110"));
    Phase2Config::addAchivementProgress(3, 52);
    EXPECT_EQ(store().getIntegerForKey("Phase2_AchivementProgress_3"), 52);
    // Progress is stored as an integer but handed out as a float.
    EXPECT_FLOAT_EQ(Phase2Config::getAchivementProgress(3), 52.0f);
    Phase2Config::setUpgradeStatus(30, 2);
    EXPECT_EQ(store().getIntegerForKey("Phase2_Type30"), 2);
}

TEST_F(MomCareSettingsTest, ReachedBathStaysAvailableOnEarlierLevels) {
    InitPhase2();
    ek::Node* bath = ek::Node::create();
    CurrentLevel = 3;
    Phase2Config::MaintainTool(11, bath);
    EXPECT_FALSE(bath->isVisible());
    EXPECT_EQ(Phase2Config::getUnlockLevel(11), 7);

    CurrentLevel = 7;
    Phase2Config::MaintainTool(11, bath);
    EXPECT_TRUE(bath->isVisible());
    EXPECT_TRUE(logged("Unlocked Item:: 11"));
    // Reaching level 7 rewrites the stored unlock level from 7 to 1. That is what keeps the bath
    // visible when level 3 is played again below.
    EXPECT_EQ(Phase2Config::getUnlockLevel(11), 1);

    CurrentLevel = 3;
    Phase2Config::MaintainTool(11, bath);
    EXPECT_TRUE(bath->isVisible());

    // Other items keep their unlock level.
    ek::Node* juicer = ek::Node::create();
    CurrentLevel = 12;
    Phase2Config::MaintainTool(61, juicer);
    EXPECT_EQ(Phase2Config::getUnlockLevel(61), 12);
}

TEST_F(MomCareSettingsTest, ServedCustomerProgress) {
    Phase2Config::addAchivementServedCustomerPh2();
    EXPECT_FLOAT_EQ(Phase2Config::getAchivementProgress(3), 2.0f);
    // One customer is 2 percent of a goal of 50, but under 1 percent of the goals of 150 and 250,
    // so both are cut to 0.
    EXPECT_FLOAT_EQ(Phase2Config::getAchivementProgress(19), 0.0f);
    EXPECT_FLOAT_EQ(Phase2Config::getAchivementProgress(20), 0.0f);
    // Counts from 1 because one customer is already booked, which brings the total to 150.
    for (int i = 1; i < 150; ++i) Phase2Config::addAchivementServedCustomerPh2();
    EXPECT_EQ(store().getIntegerForKey("addAchivementServedCustomer_Phase2"), 150);
    EXPECT_FLOAT_EQ(Phase2Config::getAchivementProgress(3), 300.0f);
    EXPECT_FLOAT_EQ(Phase2Config::getAchivementProgress(19), 100.0f);
    EXPECT_FLOAT_EQ(Phase2Config::getAchivementProgress(20), 60.0f);
    // Its own key: the hospital's shared counter is not touched.
    EXPECT_EQ(store().getIntegerForKey("addAchivementServedCustomer"), 0);
}

TEST_F(MomCareSettingsTest, PercentagesAreCutInSinglePrecision) {
    for (int i = 0; i < 53; ++i) Phase2Config::addAchivementServe100XJuicePh2();
    EXPECT_EQ(store().getIntegerForKey("addAchivementServe100XJuice_Phase2"), 53);
    // 53 of 100 is a little under 0.53 in single precision; times 100 and cut, it gives 52.
    EXPECT_FLOAT_EQ(Phase2Config::getAchivementProgress(7), 52.0f);
    for (int i = 0; i < 21; ++i) Phase2Config::addAchivementPowerUsedPh2();
    EXPECT_EQ(store().getIntegerForKey("addAchivementPowerUsed_Phase2"), 21);
    // 21 of 20 falls just short of 105 and is cut to 104, while 21 of 50 rounds to exactly 42.
    EXPECT_FLOAT_EQ(Phase2Config::getAchivementProgress(1), 104.0f);
    EXPECT_FLOAT_EQ(Phase2Config::getAchivementProgress(15), 42.0f);
}

TEST_F(MomCareSettingsTest, LevelGridStateCounters) {
    InitPhase2();
    Phase2Config::UnlockSubLevelScreen(12);
    Phase2Config::addAchivementReachToLevelPh2();
    Phase2Config::addAchivementWithoutLosingCustomerPh2();
    Phase2Config::addAchivementUnlockAllJuicerPh2();
    Phase2Config::addAchivementUnlockAllYogaMatPh2();
    Phase2Config::addAchivementUnlockAllMusicalChairPh2();
    Phase2Config::addAchivementUnlockAllWaitingChairPh2();
    Phase2Config::addAchivementFullyUpgradeAllChairsPh2();

    const struct {
        int id;
        float percent;
    } rows[] = {{21, 120}, {22, 48}, {23, 40}, {13, 80}, {4, 100}, {5, 50}, {11, 50}, {14, 66}, {16, 0}};
    // Level 12 against goals of 10, 25 and 30 gives the 120, 48 and 40 of ids 21 to 23; two thirds
    // are cut to 66.
    for (const auto& r : rows) EXPECT_FLOAT_EQ(Phase2Config::getAchivementProgress(r.id), r.percent) << r.id;
    EXPECT_EQ(store().getIntegerForKey("addAchivementUnlockAllJuicer_Phase2"), 2);
    EXPECT_EQ(store().getIntegerForKey("addAchivementUnlockAllYogaMat_Phase2"), 1);
    EXPECT_EQ(store().getIntegerForKey("addAchivementUnlockAllMusicalChair_Phase2"), 1);
    EXPECT_EQ(store().getIntegerForKey("addAchivementUnlockAllWaitingChair_Phase2"), 2);
}

TEST_F(MomCareSettingsTest, StateCountersFollowTheNewestLevelDownToo) {
    InitPhase2();
    Phase2Config::setCurrentLevel(1);
    Phase2Config::addAchivementUnlockAllJuicerPh2();
    Phase2Config::addAchivementUnlockAllYogaMatPh2();
    // The counters take what is open at the newest level, not the number of calls, so a call at
    // level 1 leaves them at 0.
    EXPECT_FLOAT_EQ(Phase2Config::getAchivementProgress(4), 0.0f);
    EXPECT_FLOAT_EQ(Phase2Config::getAchivementProgress(5), 0.0f);
}

TEST_F(MomCareSettingsTest, FullyUpgradedSeatsCountSixTypesOverThree) {
    InitPhase2();
    // Seven types reach status 3 but six are counted; over a goal of 3 that is 200 percent.
    for (int type : {8, 9, 10, 30, 31, 18, 43}) Phase2Config::setUpgradeStatus(type, 3);
    Phase2Config::addAchivementFullyUpgradeAllChairsPh2();
    EXPECT_EQ(store().getIntegerForKey("addAchivementFullyUpgradeAllChairs_Phase2"), 6);
    EXPECT_FLOAT_EQ(Phase2Config::getAchivementProgress(16), 200.0f);
}

}  // namespace
