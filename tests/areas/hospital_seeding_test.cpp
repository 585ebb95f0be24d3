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

// Level, customers, target until the second start, target from the second start.
const int kLevels[30][4] = {
    {1, 4, 24, 24},      {2, 6, 36, 36},      {3, 8, 96, 96},      {4, 10, 120, 120},   {5, 12, 144, 144},
    {6, 14, 168, 168},   {7, 15, 180, 180},   {8, 17, 323, 238},   {9, 19, 361, 266},   {10, 21, 399, 294},
    {11, 22, 418, 308},  {12, 24, 456, 336},  {13, 25, 475, 350},  {14, 26, 494, 364},  {15, 28, 532, 392},
    {16, 30, 570, 420},  {17, 31, 589, 434},  {18, 32, 608, 448},  {19, 33, 627, 462},  {20, 34, 646, 476},
    {21, 36, 864, 612},  {22, 38, 912, 646},  {23, 40, 960, 680},  {24, 42, 1008, 714}, {25, 44, 1056, 748},
    {26, 45, 1080, 765}, {27, 46, 1104, 782}, {28, 47, 1128, 799}, {29, 49, 1176, 833}, {30, 52, 1248, 884},
};

TEST_F(HospitalSeedingTest, FirstStartWritesBalancesCountsAndFirstSessionTargets) {
    InitPhase1();
    EXPECT_TRUE(store().getBoolForKey("InitPhase1"));
    EXPECT_EQ(getTotalCoins(), 1000);
    EXPECT_EQ(getTotalDiamond(), 800);
    EXPECT_EQ(getTotalToys(), 100);
    EXPECT_EQ(Phase1Config::getCurrentLevel(), 1);
    EXPECT_TRUE(store().hasKey("Phase1_NoofHeart_Level_1"));
    for (const auto& row : kLevels) {
        EXPECT_EQ(store().getIntegerForKey("NumberOfCustomerInLevel_" + std::to_string(row[0])), row[1]);
        EXPECT_EQ(Phase1Config::getTargetAtLevel(row[0]), row[2]) << "level " << row[0];
    }
}

TEST_F(HospitalSeedingTest, LaterStartsRewriteOnlyTheTargets) {
    InitPhase1();
    addTotalCoins(-700);
    addTotalToys(-95);
    Phase1Config::setUpgradeStatus(2, 3);
    Phase1Config::UnlockSubLevelScreen(12);
    addPower(3, 1);

    InitPhase1();
    for (const auto& row : kLevels)
        EXPECT_EQ(Phase1Config::getTargetAtLevel(row[0]), row[3]) << "level " << row[0];
    EXPECT_EQ(getTotalCoins(), 300);
    EXPECT_EQ(getTotalToys(), 5);
    EXPECT_EQ(Phase1Config::getUpgradeStatus(2), 3);
    EXPECT_EQ(Phase1Config::getCurrentLevel(), 12);
    EXPECT_EQ(getNumberOfPowerAvailable(3, 1), 1);
    EXPECT_EQ(getNumberOfPowerAvailable(3, 0), 1);  // the gift is not given twice

    InitPhase1();
    EXPECT_EQ(Phase1Config::getTargetAtLevel(8), 238);
}

TEST_F(HospitalSeedingTest, TargetsFollowTheStoredCountsAtEveryStart) {
    InitPhase1();
    store().setIntegerForKey("NumberOfCustomerInLevel_21", 10);
    InitPhase1();
    EXPECT_EQ(Phase1Config::getTargetAtLevel(21), 170);
}

TEST_F(HospitalSeedingTest, UpgradeStatusesPricesAndTexts) {
    InitPhase1();
    const struct {
        int type, status, price0, price1, price2;
        const char* title0;
    } rows[] = {
        {1, 1, 0, 700, 900, "Unlock chair"},
        {2, 0, 500, 700, 900, "Unlock chair"},
        {3, 0, 500, 700, 900, "Unlock chair"},
        {4, 0, 1000, 2000, 3000, "Unlock bed"},
        {5, 0, 1000, 2000, 3000, "Unlock bed"},
        {6, 0, 1000, 2000, 3000, "Unlock bed"},
        {7, 1, 0, 800, 1500, "Unlock waiting chair"},
        {8, 1, 0, 800, 1500, "Unlock waiting chair"},
        {9, 0, 300, 800, 1500, "Unlock waiting chair"},
    };
    for (const auto& r : rows) {
        const std::string type = std::to_string(r.type);
        EXPECT_EQ(Phase1Config::getUpgradeStatus(r.type), r.status) << type;
        EXPECT_EQ(store().getIntegerForKey("Phase1_Type" + type + "_Status0_Coin"), r.price0) << type;
        EXPECT_EQ(store().getIntegerForKey("Phase1_Type" + type + "_Status1_Coin"), r.price1) << type;
        EXPECT_EQ(store().getIntegerForKey("Phase1_Type" + type + "_Status2_Coin"), r.price2) << type;
        EXPECT_FALSE(store().hasKey("Phase1_Type" + type + "_Status3_Coin")) << type;
        EXPECT_EQ(store().getStringForKey("Phase1_Type" + type + "_Status0_UpgradeTitle"), r.title0) << type;
        EXPECT_EQ(store().getStringForKey("Phase1_Type" + type + "_Status0_UpgradeInfo"),
                  "Get it unlocked to handle the patients easily");
    }
    EXPECT_EQ(Phase1Config::getCoin(9), 300);
    EXPECT_EQ(store().getStringForKey("Phase1_Type2_Status1_UpgradeInfo"),
              "Increase the patience of the patient & Upgrade the bed design");
    EXPECT_EQ(store().getStringForKey("Phase1_Type5_Status2_UpgradeTitle"), "Upgrade bed");
    EXPECT_EQ(store().getStringForKey("Phase1_Type8_Status2_UpgradeInfo"),
              "Increase the patience of the patient & Upgrade the chair design");
    EXPECT_EQ(store().getStringForKey("Phase1_Type3_Status2_UpgradeInfo"),
              "Get more coins on serving & Upgrade the chair design");
}

TEST_F(HospitalSeedingTest, UnlockLevelsAndActivityCoins) {
    InitPhase1();
    const int unlocks[][2] = {{1, 1},  {2, 10},  {3, 17},  {4, 5},   {5, 12}, {6, 17},  {7, 1},   {8, 8},
                              {9, 11}, {21, 19}, {22, 23}, {23, 27}, {24, 3}, {25, 5},  {26, 14}, {27, 1},
                              {28, 9}, {29, 7},  {30, 11}, {31, 1},  {32, 2}, {33, 10}, {34, 12}};
    for (const auto& u : unlocks) EXPECT_EQ(Phase1Config::getUnlockLevel(u[0]), u[1]) << u[0];
    for (int need = 21; need <= 34; ++need) EXPECT_EQ(Phase1Config::getActivityCoins(need), 5) << need;
    EXPECT_EQ(Phase1Config::getActivityCoins(20), 0);
    EXPECT_EQ(Phase1Config::getActivityCoins(35), 0);
}

TEST_F(HospitalSeedingTest, GameWideDefaultsOfEveryArea) {
    InitPhase1();
    const int powerUnlocks[][2] = {{3, 5}, {4, 9}, {0, 13}, {2, 17}, {1, 20}};
    for (int area = 1; area <= 5; ++area) {
        for (int slot = 0; slot < 5; ++slot)
            EXPECT_EQ(isStockPanelLocked(area, slot), slot >= 2) << area << slot;
        for (const auto& p : powerUnlocks) EXPECT_EQ(getPowerUnlockLevel(p[0], area), p[1]) << area;
        EXPECT_EQ(getMainLevelLock(area), area != 1) << area;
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
    EXPECT_EQ(Phase1Config::getTargetAtLevel(30), 1248);
    EXPECT_TRUE(isStockPanelLocked(5, 4));
    EXPECT_TRUE(store().getBoolForKey("InitPhase1"));
}

}  // namespace
