#include <gtest/gtest.h>

#include <string>

#include "AreaTestFixture.h"
#include "areas/playhouse/InitPhase4.h"
#include "areas/playhouse/Phase4Config.h"
#include "storage/Settings.h"

namespace {

class PlayHouseSeedingTest : public ektest::AreaTest {
protected:
    ek::Settings& store() { return ek::Settings::getInstance(); }
};

const int kTargets[30] = {60,   90,   176,  220,  264,  308,  330,  595,  665,  735,
                          770,  840,  875,  910,  980,  1050, 1085, 1120, 1155, 1190,
                          1620, 1710, 1800, 1890, 1980, 2025, 2070, 2115, 2205, 2340};

TEST_F(PlayHouseSeedingTest, FirstRunWritesTheTables) {
    InitPhase4();
    EXPECT_TRUE(store().getBoolForKey("InitPhase4"));
    EXPECT_EQ(Phase4Config::getCurrentLevel(), 1);
    EXPECT_TRUE(store().hasKey("Phase4_NoofHeart_Level_1"));
    EXPECT_EQ(store().getIntegerForKey("NumberOfCustomerInLevel_30"), 52);
    for (int level = 1; level <= 30; ++level) {
        EXPECT_EQ(Phase4Config::getTargetAtLevel(level), kTargets[level - 1]) << "level " << level;
    }
}

TEST_F(PlayHouseSeedingTest, LaterRunsWriteNothing) {
    InitPhase4();
    Phase4Config::setTargetAtLevel(1, 7);
    Phase4Config::setUpgradeStatus(23, 2);
    Phase4Config::setUnlockLevel(23, 1);
    Phase4Config::UnlockSubLevelScreen(4);
    store().setIntegerForKey("NumberOfCustomerInLevel_1", 9);
    InitPhase4();
    EXPECT_EQ(Phase4Config::getTargetAtLevel(1), 7);
    EXPECT_EQ(Phase4Config::getUpgradeStatus(23), 2);
    EXPECT_EQ(Phase4Config::getUnlockLevel(23), 1);
    EXPECT_EQ(Phase4Config::getCurrentLevel(), 4);
    EXPECT_EQ(store().getIntegerForKey("NumberOfCustomerInLevel_1"), 9);
}

TEST_F(PlayHouseSeedingTest, RunCutOffBeforeTheFlagSeedsAgainInFull) {
    store().setIntegerForKey("NumberOfCustomerInLevel_1", 4);
    Phase4Config::setCurrentLevel(1);
    InitPhase4();
    EXPECT_EQ(Phase4Config::getTargetAtLevel(30), 2340);
    EXPECT_EQ(Phase4Config::getCoin(23), 500);
    EXPECT_TRUE(store().getBoolForKey("InitPhase4"));
}

TEST_F(PlayHouseSeedingTest, UnlockLevelsAndActivityCoins) {
    InitPhase4();
    const int unlocks[][2] = {
        {22, 1},  {24, 1},  {31, 1},  {37, 1},  {40, 1},  {42, 1},  {16, 4},  {53, 4},  {33, 6},  {36, 7},
        {25, 8},  {38, 9},  {26, 11}, {32, 12}, {41, 13}, {35, 14}, {27, 15}, {20, 16}, {23, 17}, {28, 18},
        {12, 20}, {29, 21}, {34, 23}, {30, 24}, {39, 26}, {13, 0},  {21, 0},  {43, 0},
    };
    for (const auto& u : unlocks) EXPECT_EQ(Phase4Config::getUnlockLevel(u[0]), u[1]) << u[0];
    for (int need = 12; need <= 42; ++need) {
        const bool paid = need == 12 || need == 16 || need == 20 || need >= 22;
        EXPECT_EQ(Phase4Config::getActivityCoins(need), paid ? 10 : 0) << need;
    }
    EXPECT_EQ(Phase4Config::getActivityCoins(53), 0);
}

TEST_F(PlayHouseSeedingTest, CarpetsAndSleepingBeds) {
    InitPhase4();
    const struct {
        int type, status, prices[3];
        const char* kind;
    } rows[] = {
        {22, 1, {0, 700, 900}, "carpet"},
        {23, 0, {500, 700, 900}, "carpet"},
        {31, 1, {1000, 2000, 3000}, "sleeping bed"},
        {32, 0, {1000, 2000, 3000}, "sleeping bed"},
    };
    for (const auto& r : rows) {
        const std::string type = "Phase4_Type" + std::to_string(r.type);
        const std::string kind = r.kind;
        EXPECT_EQ(Phase4Config::getUpgradeStatus(r.type), r.status) << type;
        for (int status = 0; status < 3; ++status) {
            const std::string step = type + "_Status" + std::to_string(status);
            EXPECT_EQ(store().getIntegerForKey(step + "_Coin"), r.prices[status]) << step;
        }
        EXPECT_FALSE(store().hasKey(type + "_Status3_Coin"));
        EXPECT_EQ(store().getStringForKey(type + "_Status0_UpgradeTitle"), "Unlock " + kind);
        EXPECT_EQ(store().getStringForKey(type + "_Status0_UpgradeInfo"),
                  "Get it unlocked for the ease of baby care");
        EXPECT_EQ(store().getStringForKey(type + "_Status1_UpgradeTitle"), "Upgrade " + kind);
        EXPECT_EQ(store().getStringForKey(type + "_Status1_UpgradeInfo"),
                  "Get the better design of the " + kind);
        EXPECT_EQ(store().getStringForKey(type + "_Status2_UpgradeInfo"),
                  "Get more coins on serving & Upgrade the " + kind + " design");
    }
    EXPECT_EQ(Phase4Config::getCoin(23), 500);
    EXPECT_EQ(Phase4Config::getCoin(32), 1000);
    EXPECT_EQ(Phase4Config::getCoin(22), 700);
    EXPECT_EQ(Phase4Config::getUpgradeInfoTitle(31, 0), "Upgrade sleeping bed");
}

}  // namespace
