/*
 * Checks the delivery area's table of who holds which destination point, and the progress it keeps
 * in the settings store. The table tests put a plain node in at a point and read it back by the
 * same number. The settings tests write through static Phase3Config calls, then read either the
 * raw key or a percentage by achievement id. The hospital and play-house configs write to the same
 * store, so some counters run across areas. A percentage can lag its counter until the area's own
 * add call runs again.
 */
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

// The two rows pair up by index, 52 with 57, then 53 with 59 up to 56 with 62; 58 is not part of
// the second row. Each pair has one position but two separate occupant entries.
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
    // Nothing tells the table that she left, so getCharacter has to notice by itself that the node
    // is gone.
    mom->removeFromParent();
    EXPECT_EQ(table->getCharacter(13), nullptr);

    table->setCharacter(100, who, 1003);
    // An unknown point stores nothing: the 7 written here is dropped, and the status still reads
    // back as 1.
    table->setStatus(-5, 7, 7);
    EXPECT_EQ(table->getCharacter(100), nullptr);
    EXPECT_EQ(table->getStatus(-5), 1);
    EXPECT_TRUE(logged("no destination point 100"));
}

class DeliverySettingsTest : public ektest::AreaTest {
protected:
    ek::Settings& store() { return ek::Settings::getInstance(); }
    // The cast cuts the fraction, so a stored 20.4 compares as 20.
    int progress(int id) { return static_cast<int>(Phase3Config::getAchivementProgress(id)); }
};

// The key texts are the save format, odd spelling included; a changed letter would lose saved
// values. Opening level 6 sets its LevelLocked key to true and also makes it the current level.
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

TEST_F(DeliverySettingsTest, AchievementCounterAtTheIntMaximumStaysThere) {
    // This is the largest 32-bit int, and one more would overflow, so the counter has to stop
    // here.
    store().setIntegerForKey("addAchivementServedCustomer", 2147483647);
    Phase3Config::addAchivementServedCustomer50();
    EXPECT_EQ(store().getIntegerForKey("addAchivementServedCustomer"), 2147483647);
}

// Only the 50 form raises the counter, otherwise 51 rounds would give 153. The goals are 50, 150
// and 250: 51 of 150 is 34 percent.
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
    // Only the 250 goal is refreshed here, to 42 of 250. Id 3 keeps 82, from 41 of 50, although
    // the counter now stands at 42.
    Phase3Config::addAchivementServedCustomer250();
    EXPECT_EQ(store().getIntegerForKey("addAchivementServedCustomer"), 42);
    EXPECT_EQ(progress(18), 16);  // 16.8 cut
    EXPECT_EQ(progress(3), 82);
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
    // Two of three beds give 66.67, cut to 66; one of two baths and one of two nappy beds give 50,
    // no weight machine 0, and one of three chairs 33.
    EXPECT_EQ(progress(11), 66);
    EXPECT_EQ(progress(6), 50);
    EXPECT_EQ(progress(5), 50);
    EXPECT_EQ(progress(4), 0);
    EXPECT_EQ(progress(14), 33);

    // Status 1 and status 2 both count as bought, so the two machines make 100.
    Phase3Config::setUpgradeStatus(21, 2);
    Phase3Config::setUpgradeStatus(22, 1);
    Phase3Config::addAchivementUnlockAllWeightMachine();
    EXPECT_EQ(progress(4), 100);
}

// Chairs 8 and 10 stand at step 3 and chair 9 at step 2, so two of three count: 66.
TEST_F(DeliverySettingsTest, FullyUpgradedChairsNeedTheLastStep) {
    Phase3Config::setUpgradeStatus(8, 3);
    Phase3Config::setUpgradeStatus(9, 2);
    Phase3Config::setUpgradeStatus(10, 3);
    Phase3Config::setUpgradeStatus(12, 3);  // a bed does not count
    Phase3Config::addAchivementFullyUpgradeAllChairs();
    EXPECT_EQ(progress(16), 66);
    EXPECT_FALSE(store().hasKey("addAchivementFullyUpgradeAllChairs"));
}

TEST_F(DeliverySettingsTest, MaintainToolLogsAndShowsFromTheUnlockLevel) {
    InitPhase3();
    ek::Node* tool = ek::Node::create();
    // MaintainTool compares the global CurrentLevel with the stored unlock level, so both must be
    // set before the call. The unlock level itself already counts as unlocked.
    CurrentLevel = 10;
    Phase3Config::MaintainTool(43, tool);  // the injection unlocks at 11
    EXPECT_FALSE(tool->isVisible());
    EXPECT_FALSE(logged("Unlocked Item:: 43"));
    CurrentLevel = 11;
    Phase3Config::MaintainTool(43, tool);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(logged("Unlocked Item:: 43"));
    EXPECT_TRUE(store().getBoolForKey("Phase3_"));
}

}  // namespace
