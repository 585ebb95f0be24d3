#include <gtest/gtest.h>

#include <string>

#include "AreaTestFixture.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/kidspark/Phase5Config.h"
#include "storage/Settings.h"

namespace {

class KidsParkSeedingTest : public ektest::AreaTest {
protected:
    ek::Settings& store() { return ek::Settings::getInstance(); }
};

const int kTargets[30] = {24,  36,  48,  60,  72,  84,  90,  110, 123, 136, 143, 156, 162, 169, 182,
                          195, 201, 208, 214, 221, 234, 247, 260, 273, 286, 292, 299, 305, 318, 338};

const int kUnlockLevels[][2] = {
    {12, 5},  {14, 1},  {16, 27}, {18, 1},  {19, 17}, {20, 12}, {21, 12000}, {22, 12000}, {23, 28},
    {24, 2},  {25, 10}, {26, 21}, {27, 20}, {28, 24}, {29, 1},  {30, 25},    {31, 18},    {32, 8},
    {33, 18}, {34, 24}, {35, 8},  {36, 8},  {37, 1},  {38, 5},  {39, 15},    {40, 1},     {46, 12},
};

TEST_F(KidsParkSeedingTest, FirstRunWritesTheTables) {
    InitPhase5();
    EXPECT_TRUE(store().getBoolForKey("InitPhase5"));
    EXPECT_EQ(Phase5Config::getCurrentLevel(), 1);
    EXPECT_TRUE(store().hasKey("Phase5_NoofHeart_Level_1"));
    EXPECT_EQ(store().getIntegerForKey("NumberOfCustomerInLevel_9"), 19);
    for (int level = 1; level <= 30; ++level) {
        EXPECT_EQ(Phase5Config::getTargetAtLevel(level), kTargets[level - 1]) << "level " << level;
    }
}

TEST_F(KidsParkSeedingTest, UnlockLevelsAndCoinsOfTheSameIds) {
    InitPhase5();
    for (const auto& u : kUnlockLevels) {
        EXPECT_EQ(Phase5Config::getUnlockLevel(u[0]), u[1]) << u[0];
        EXPECT_EQ(Phase5Config::getActivityCoins(u[0]), 5) << u[0];
    }
    for (int id : {17, 44, 45, 47, 48, 49}) {
        EXPECT_EQ(Phase5Config::getUnlockLevel(id), 0) << id;
        EXPECT_EQ(Phase5Config::getActivityCoins(id), 0) << id;
    }
}

TEST_F(KidsParkSeedingTest, HorsesAndSwing) {
    InitPhase5();
    const struct {
        int type, status;
        const char* unlockTitle;
        const char* upgradeTitle;
        const char* design;
    } rows[] = {
        {38, 1, "Unlock horse", "Upgrade horse ride", "Horse Ride"},
        {39, 0, "Unlock horse", "Upgrade horse ride", "Horse Ride"},
        {24, 0, "Unlock swing", "Upgrade swing", "swing"},
    };
    for (const auto& r : rows) {
        const std::string type = "Phase5_Type" + std::to_string(r.type);
        const std::string design = r.design;
        EXPECT_EQ(Phase5Config::getUpgradeStatus(r.type), r.status) << type;
        EXPECT_EQ(store().getIntegerForKey(type + "_Status0_Coin"), 500) << type;
        EXPECT_EQ(store().getIntegerForKey(type + "_Status1_Coin"), 700) << type;
        EXPECT_EQ(store().getIntegerForKey(type + "_Status2_Coin"), 900) << type;
        EXPECT_FALSE(store().hasKey(type + "_Status3_Coin"));
        EXPECT_EQ(store().getStringForKey(type + "_Status0_UpgradeTitle"), r.unlockTitle);
        EXPECT_EQ(store().getStringForKey(type + "_Status0_UpgradeInfo"),
                  "Get it unlocked to handle the kids easily");
        EXPECT_EQ(store().getStringForKey(type + "_Status1_UpgradeTitle"), r.upgradeTitle);
        EXPECT_EQ(store().getStringForKey(type + "_Status2_UpgradeTitle"), r.upgradeTitle);
        EXPECT_EQ(store().getStringForKey(type + "_Status1_UpgradeInfo"),
                  "Get the better design of the " + design);
        EXPECT_EQ(store().getStringForKey(type + "_Status2_UpgradeInfo"),
                  "Get more coins on serving & Upgrade the " + design + " design");
    }
    EXPECT_EQ(Phase5Config::getCoin(38), 700);
    EXPECT_EQ(Phase5Config::getCoin(39), 500);
    EXPECT_EQ(Phase5Config::getCoin(24), 500);
    Phase5Config::setUpgradeStatus(24, 3);
    EXPECT_EQ(Phase5Config::getCoin(24), 0);
    EXPECT_EQ(Phase5Config::getUpgradeInfo(24, 0), "");
}

TEST_F(KidsParkSeedingTest, LaterLaunchesLeaveEveryKeyAlone) {
    InitPhase5();
    Phase5Config::setUpgradeStatus(39, 2);
    Phase5Config::setTargetAtLevel(9, 1);
    Phase5Config::setUnlockLevel(16, 3);
    Phase5Config::UnlockSubLevelScreen(6);
    InitPhase5();
    EXPECT_EQ(Phase5Config::getUpgradeStatus(39), 2);
    EXPECT_EQ(Phase5Config::getTargetAtLevel(9), 1);
    EXPECT_EQ(Phase5Config::getUnlockLevel(16), 3);
    EXPECT_EQ(Phase5Config::getCurrentLevel(), 6);
}

TEST_F(KidsParkSeedingTest, RunCutOffBeforeTheTargetsSeedsAgainInFull) {
    // A first run stopped right after the customers: the flag must not be set yet, or the targets
    // and upgrades would stay missing for good.
    Phase5Config::setCurrentLevel(1);
    for (const auto& u : kUnlockLevels) Phase5Config::setUnlockLevel(u[0], u[1]);
    seedCustomersPerLevel();
    EXPECT_FALSE(store().getBoolForKey("InitPhase5"));

    InitPhase5();
    EXPECT_EQ(Phase5Config::getTargetAtLevel(13), 162);
    EXPECT_EQ(Phase5Config::getTargetAtLevel(30), 338);
    EXPECT_EQ(Phase5Config::getUpgradeStatus(38), 1);
    EXPECT_EQ(store().getStringForKey("Phase5_Type24_Status2_UpgradeTitle"), "Upgrade swing");
    EXPECT_TRUE(store().getBoolForKey("InitPhase5"));
}

}  // namespace
