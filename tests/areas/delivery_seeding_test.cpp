#include <gtest/gtest.h>

#include <string>

#include "AreaTestFixture.h"
#include "areas/delivery/InitPhase3.h"
#include "areas/delivery/Phase3Config.h"
#include "storage/Settings.h"

namespace {

class DeliverySeedingTest : public ektest::AreaTest {
protected:
    ek::Settings& store() { return ek::Settings::getInstance(); }
};

// Level, customers, target after the first start, target from the second start on.
const int kLevels[30][4] = {
    {1, 4, 80, 52},       {2, 6, 120, 78},      {3, 8, 168, 144},     {4, 10, 210, 180},
    {5, 12, 252, 216},    {6, 14, 294, 252},    {7, 15, 315, 270},    {8, 17, 476, 408},
    {9, 19, 532, 456},    {10, 21, 588, 504},   {11, 22, 616, 528},   {12, 24, 672, 576},
    {13, 25, 700, 600},   {14, 26, 728, 624},   {15, 28, 784, 672},   {16, 30, 840, 720},
    {17, 31, 868, 744},   {18, 32, 896, 768},   {19, 33, 924, 792},   {20, 34, 952, 816},
    {21, 36, 1188, 1044}, {22, 38, 1254, 1102}, {23, 40, 1320, 1160}, {24, 42, 1386, 1218},
    {25, 44, 1452, 1276}, {26, 45, 1485, 1305}, {27, 46, 1518, 1334}, {28, 47, 1551, 1363},
    {29, 49, 1617, 1421}, {30, 52, 1716, 1508},
};

TEST_F(DeliverySeedingTest, FirstStartWritesTheTablesWithFirstSessionTargets) {
    InitPhase3();
    EXPECT_TRUE(store().getBoolForKey("InitPhase33"));
    EXPECT_FALSE(store().hasKey("InitPhase3"));
    EXPECT_EQ(Phase3Config::getCurrentLevel(), 1);
    EXPECT_TRUE(store().hasKey("Phase3_NoofHeart_Level_1"));
    EXPECT_EQ(Phase3Config::getNumberOfHeartAtLevel(1), 0);
    for (const auto& row : kLevels) {
        EXPECT_EQ(store().getIntegerForKey("NumberOfCustomerInLevel_" + std::to_string(row[0])), row[1]);
        EXPECT_EQ(Phase3Config::getTargetAtLevel(row[0]), row[2]) << "level " << row[0];
    }
}

TEST_F(DeliverySeedingTest, LaterStartsRewriteOnlyTheTargets) {
    InitPhase3();
    Phase3Config::setUpgradeStatus(14, 2);
    Phase3Config::UnlockSubLevelScreen(9);
    Phase3Config::setNumberOfHeartAtLevel(3, 2);
    Phase3Config::setUnlockLevel(43, 2);
    Phase3Config::setTargetAtLevel(5, 1);

    InitPhase3();
    for (const auto& row : kLevels) {
        EXPECT_EQ(Phase3Config::getTargetAtLevel(row[0]), row[3]) << "level " << row[0];
    }
    EXPECT_EQ(Phase3Config::getUpgradeStatus(14), 2);
    EXPECT_EQ(Phase3Config::getCurrentLevel(), 9);
    EXPECT_EQ(Phase3Config::getNumberOfHeartAtLevel(3), 2);
    EXPECT_EQ(Phase3Config::getUnlockLevel(43), 2);

    InitPhase3();
    EXPECT_EQ(Phase3Config::getTargetAtLevel(1), 52);
    EXPECT_EQ(Phase3Config::getTargetAtLevel(30), 1508);
}

TEST_F(DeliverySeedingTest, EveryStartTargetsFollowTheStoredCounts) {
    InitPhase3();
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

TEST_F(DeliverySeedingTest, UnlockLevelsAndActivityCoins) {
    InitPhase3();
    const int unlocks[][2] = {
        {8, 1},   {12, 1},  {15, 1},  {18, 1},  {19, 1},  {23, 1},  {30, 1},  {38, 1},  {36, 2},
        {34, 3},  {26, 5},  {39, 6},  {32, 7},  {9, 8},   {21, 9},  {13, 10}, {16, 10}, {43, 11},
        {40, 12}, {25, 13}, {29, 14}, {27, 16}, {14, 17}, {17, 17}, {20, 18}, {24, 19}, {28, 21},
        {37, 23}, {10, 24}, {22, 26}, {31, 0},  {35, 0},  {42, 0},  {11, 0},
    };
    for (const auto& u : unlocks) EXPECT_EQ(Phase3Config::getUnlockLevel(u[0]), u[1]) << u[0];
    for (int need : {18, 19, 20, 21, 22, 25, 26, 27, 28, 29, 30, 31, 32, 34, 36, 37, 43}) {
        EXPECT_EQ(Phase3Config::getActivityCoins(need), 10) << need;
    }
    for (int need : {12, 15, 23, 33, 35, 38, 39, 40, 42, 44}) {
        EXPECT_EQ(Phase3Config::getActivityCoins(need), 0) << need;
    }
}

TEST_F(DeliverySeedingTest, UpgradeStatusesAndPrices) {
    InitPhase3();
    const struct {
        int type, status, prices[3];
    } rows[] = {
        {8, 1, {0, 800, 1500}},    {9, 0, {300, 800, 1500}},  {10, 0, {300, 800, 1500}},
        {12, 1, {0, 2000, 3000}},  {13, 1, {0, 2000, 3000}},  {14, 0, {1000, 2000, 3000}},
        {15, 1, {0, 800, 1500}},   {16, 1, {0, 800, 1500}},   {17, 0, {300, 800, 1500}},
        {19, 1, {0, 800, 1500}},   {20, 0, {300, 800, 1500}}, {21, 0, {300, 800, 1500}},
        {22, 0, {300, 800, 1500}}, {23, 1, {0, 800, 1500}},   {24, 0, {300, 800, 1500}},
    };
    for (const auto& r : rows) {
        const std::string type = "Phase3_Type" + std::to_string(r.type);
        EXPECT_EQ(Phase3Config::getUpgradeStatus(r.type), r.status) << type;
        for (int status = 0; status < 3; ++status) {
            EXPECT_EQ(store().getIntegerForKey(type + "_Status" + std::to_string(status) + "_Coin"),
                      r.prices[status])
                << type << " " << status;
        }
        EXPECT_FALSE(store().hasKey(type + "_Status3_Coin")) << type;
    }
    for (int type : {11, 18, 25}) {
        EXPECT_EQ(Phase3Config::getUpgradeStatus(type), 0) << type;
        EXPECT_EQ(Phase3Config::getCoin(type), 0) << type;
    }
    EXPECT_EQ(Phase3Config::getCoin(14), 1000);
    EXPECT_EQ(Phase3Config::getCoin(12), 2000);
    Phase3Config::setUpgradeStatus(12, 3);
    EXPECT_EQ(Phase3Config::getCoin(12), 0);
    EXPECT_EQ(Phase3Config::getUpgradeInfoTitle(12, 0), "");
}

TEST_F(DeliverySeedingTest, UpgradeTextsByStationKind) {
    InitPhase3();
    const struct {
        int type, status;
        const char* title;
        const char* info;
    } rows[] = {
        {8, 0, "Unlock waiting chair", "Get it unlocked for the ease of the treatment"},
        {10, 2, "Upgrade waiting chair",
         "Increase the patience of the patient & Upgrade the waiting chair design"},
        {13, 0, "Unlock bed", "Get it unlocked for the ease of the treatment"},
        {14, 1, "Upgrade bed", "Increase the patience of the patient & Upgrade the bed design"},
        {12, 2, "Upgrade bed", "Get more coins on serving & Upgrade the bed design"},
        {20, 0, "Unlock baby bath", "Get it unlocked for the ease of the treatment"},
        {19, 1, "Upgrade baby bath", "Get the better design of the washing area"},
        {20, 2, "Upgrade baby bath", "Get more coins on serving & Upgrade the washing area design"},
        {21, 1, "Upgrade weight machine", "Get the better design of the weight machine"},
        {22, 2, "Upgrade weight machine", "Get more coins on serving & Upgrade the weight machine design"},
        {24, 0, "Unlock nappy bed", "Get it unlocked for the ease of the treatment"},
        {23, 1, "Upgrade nappy bed", "Get the better design of the nappy bed"},
    };
    for (const auto& r : rows) {
        const std::string key = "Phase3_Type" + std::to_string(r.type) + "_Status" + std::to_string(r.status);
        EXPECT_EQ(store().getStringForKey(key + "_UpgradeTitle"), r.title) << key;
        EXPECT_EQ(store().getStringForKey(key + "_UpgradeInfo"), r.info) << key;
    }
    for (int type : {15, 16, 17}) {
        EXPECT_FALSE(store().hasKey("Phase3_Type" + std::to_string(type) + "_Status0_UpgradeTitle")) << type;
    }
    EXPECT_EQ(Phase3Config::getUpgradeInfoTitle(9, 7), "Unlock waiting chair");
    EXPECT_EQ(Phase3Config::getUpgradeInfo(19, 0), "Get the better design of the washing area");
}

}  // namespace
