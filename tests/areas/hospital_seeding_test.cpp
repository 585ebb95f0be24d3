/*
 * Runs InitPhase1 and reads back what it left in the settings store. One call stands for a first
 * start and a second call for a later one, so the state between them lives only in the stored
 * keys. The starting gifts depend on the flag key InitPhase1, while the level targets are worked
 * out again at later starts. The expectations need a store without that flag when a test begins.
 */
#include <gtest/gtest.h>

#include "AreaTestFixture.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/hospital/Phase1Config.h"
#include "frontend/UnlockSettings.h"
#include "hud/Balances.h"
#include "storage/Settings.h"

namespace {

class HospitalSeedingTest : public ektest::AreaTest {
protected:
    ek::Settings& store() { return ek::Settings::getInstance(); }
};

TEST_F(HospitalSeedingTest, FirstStartWritesBalancesCountsAndFirstSessionTargets) {
    InitPhase1();
    EXPECT_TRUE(store().getBoolForKey("InitPhase1"));
    EXPECT_EQ(getTotalCoins(), 1000);
    EXPECT_EQ(getTotalDiamond(), 800);
    EXPECT_EQ(getTotalToys(), 100);
    EXPECT_EQ(Phase1Config::getCurrentLevel(), 1);
    EXPECT_TRUE(store().hasKey("Phase1_NoofHeart_Level_1"));
    // First-session targets are higher than later ones: level 8 goes from 323 to 238 and level 30
    // from 1248 to 884 once InitPhase1 runs again.
    EXPECT_EQ(Phase1Config::getTargetAtLevel(8), 323);
    EXPECT_EQ(Phase1Config::getTargetAtLevel(30), 1248);
}

TEST_F(HospitalSeedingTest, LaterStartsKeepTheSpentBalancesAndGiveNoSecondGift) {
    InitPhase1();
    // Spending first makes a second seeding visible: 1000 - 700 leaves 300 coins and 100 - 95
    // leaves 5 toys.
    addTotalCoins(-700);
    addTotalToys(-95);
    addPower(3, 1);

    InitPhase1();
    EXPECT_EQ(Phase1Config::getTargetAtLevel(8), 238);
    EXPECT_EQ(Phase1Config::getTargetAtLevel(30), 884);
    EXPECT_EQ(getTotalCoins(), 300);
    EXPECT_EQ(getTotalToys(), 5);
    EXPECT_EQ(getTotalDiamond(), 800);
    EXPECT_EQ(getNumberOfPowerAvailable(3, 1), 1);
    EXPECT_EQ(getNumberOfPowerAvailable(3, 0), 1);  // the gift is not given twice
}

TEST_F(HospitalSeedingTest, TargetsFollowTheStoredCountsAtEveryStart) {
    InitPhase1();
    store().setIntegerForKey("NumberOfCustomerInLevel_21", 10);
    InitPhase1();
    EXPECT_EQ(Phase1Config::getTargetAtLevel(21), 170);
}

TEST_F(HospitalSeedingTest, GameWideDefaultsOfEveryArea) {
    InitPhase1();
    // Each pair is a power and its unlock level, the same in all five areas.
    const int powerUnlocks[][2] = {{3, 5}, {4, 9}, {0, 13}, {2, 17}, {1, 20}};
    for (int area = 1; area <= 5; ++area) {
        for (int slot = 0; slot < 5; ++slot)
            EXPECT_EQ(isStockPanelLocked(area, slot), slot >= 2) << area << slot;
        for (const auto& p : powerUnlocks) EXPECT_EQ(getPowerUnlockLevel(p[0], area), p[1]) << area;
        EXPECT_EQ(getMainLevelLock(area), area != 1) << area;
        // The lock value alone could be a getter's default, so the key itself must exist, also for
        // the open area 1.
        EXPECT_TRUE(store().hasKey("setMainLevelLock_" + std::to_string(area)));
    }
    EXPECT_EQ(store().getIntegerForKey("Power_Phase_3_Type_3"), 5);
}

TEST_F(HospitalSeedingTest, WelcomePowerUpsGoToAreaZeroOnly) {
    InitPhase1();
    for (int power = 0; power < 5; ++power) {
        EXPECT_EQ(getNumberOfPowerAvailable(power, 0), 1) << power;
        for (int area = 1; area <= 5; ++area) EXPECT_EQ(getNumberOfPowerAvailable(power, area), 0);
    }
}

TEST_F(HospitalSeedingTest, FirstStartBlockRunsAgainUntilItsFlagIsSet) {
    // A first start cut off before its end: some keys written, the flag not.
    store().setIntegerForKey("TotalCoins", 1000);
    store().setIntegerForKey("NumberOfCustomerInLevel_1", 4);
    InitPhase1();
    EXPECT_EQ(Phase1Config::getUpgradeStatus(1), 1);
    // 1248 is the first-session target, which shows that the leftover keys did not make this count
    // as a later start.
    EXPECT_EQ(Phase1Config::getTargetAtLevel(30), 1248);
    EXPECT_TRUE(isStockPanelLocked(5, 4));
    EXPECT_TRUE(store().getBoolForKey("InitPhase1"));
}

}  // namespace
