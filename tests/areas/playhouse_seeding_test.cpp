/*
 * Checks that InitPhase4 fills the settings store on a first run, and does so again when entries
 * exist but its own flag, stored under "InitPhase4", is missing.
 */
#include <gtest/gtest.h>

#include "AreaTestFixture.h"
#include "areas/playhouse/InitPhase4.h"
#include "areas/playhouse/Phase4Config.h"
#include "storage/Settings.h"

namespace {

class PlayHouseSeedingTest : public ektest::AreaTest {
protected:
    ek::Settings& store() { return ek::Settings::getInstance(); }
};

TEST_F(PlayHouseSeedingTest, FirstRunWritesTheTables) {
    InitPhase4();
    EXPECT_TRUE(store().getBoolForKey("InitPhase4"));
    EXPECT_EQ(Phase4Config::getCurrentLevel(), 1);
    EXPECT_TRUE(store().hasKey("Phase4_NoofHeart_Level_1"));
    EXPECT_EQ(store().getIntegerForKey("NumberOfCustomerInLevel_30"), 52);
    EXPECT_EQ(Phase4Config::getTargetAtLevel(1), 60);
    EXPECT_EQ(Phase4Config::getTargetAtLevel(30), 2340);
}

TEST_F(PlayHouseSeedingTest, RunCutOffBeforeTheFlagSeedsAgainInFull) {
    // Leaves a half-written store: two entries, no flag. The target for level 30 then proves the
    // seeding ran through to the end.
    store().setIntegerForKey("NumberOfCustomerInLevel_1", 4);
    Phase4Config::setCurrentLevel(1);
    InitPhase4();
    EXPECT_EQ(Phase4Config::getTargetAtLevel(30), 2340);
    EXPECT_EQ(Phase4Config::getCoin(23), 500);
    EXPECT_TRUE(store().getBoolForKey("InitPhase4"));
}

}  // namespace
