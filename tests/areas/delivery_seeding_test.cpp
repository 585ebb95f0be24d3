/*
 * Checks what InitPhase3() leaves in the settings store on a first start, a repeated start and a
 * start that was cut off. A test prepares the store, runs InitPhase3() and reads back through
 * Phase3Config or the raw keys. The flag InitPhase33 marks a finished first seeding, while targets
 * are also worked out from the stored customer counts on later starts.
 */
#include <gtest/gtest.h>

#include "AreaTestFixture.h"
#include "areas/delivery/InitPhase3.h"
#include "areas/delivery/Phase3Config.h"
#include "storage/Settings.h"

namespace {

class DeliverySeedingTest : public ektest::AreaTest {
protected:
    ek::Settings& store() { return ek::Settings::getInstance(); }
};

TEST_F(DeliverySeedingTest, FirstStartWritesTheTablesWithFirstSessionTargets) {
    InitPhase3();
    EXPECT_TRUE(store().getBoolForKey("InitPhase33"));
    EXPECT_FALSE(store().hasKey("InitPhase3"));
    EXPECT_EQ(Phase3Config::getCurrentLevel(), 1);
    // A stored 0 and a missing key could read the same, so the key is checked as well as the
    // value.
    EXPECT_TRUE(store().hasKey("Phase3_NoofHeart_Level_1"));
    EXPECT_EQ(Phase3Config::getNumberOfHeartAtLevel(1), 0);
    EXPECT_EQ(Phase3Config::getTargetAtLevel(1), 80);
    EXPECT_EQ(Phase3Config::getTargetAtLevel(30), 1716);
}

TEST_F(DeliverySeedingTest, EveryStartTargetsFollowTheStoredCounts) {
    InitPhase3();
    // The count is changed only after the first run, which would otherwise seed over it.
    store().setIntegerForKey("NumberOfCustomerInLevel_21", 10);
    InitPhase3();
    EXPECT_EQ(Phase3Config::getTargetAtLevel(21), 290);
}

TEST_F(DeliverySeedingTest, StartCutOffBeforeTheFlagSeedsAgainInFull) {
    // What an interrupted first start leaves: the every-start targets, some tables, no flag.
    store().setIntegerForKey("NumberOfCustomerInLevel_1", 4);
    Phase3Config::setTargetAtLevel(1, 52);
    Phase3Config::setUpgradeStatus(8, 1);
    InitPhase3();
    EXPECT_TRUE(store().getBoolForKey("InitPhase33"));
    EXPECT_EQ(Phase3Config::getTargetAtLevel(1), 80);
    EXPECT_EQ(Phase3Config::getTargetAtLevel(30), 1716);
    EXPECT_EQ(store().getStringForKey("Phase3_Type24_Status2_UpgradeTitle"), "Upgrade nappy bed");
}

}  // namespace
