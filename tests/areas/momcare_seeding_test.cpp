#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "AreaTestFixture.h"
#include "areas/momcare/InitPhase2.h"
#include "areas/momcare/Phase2Config.h"
#include "base/Log.h"
#include "storage/Settings.h"

namespace {

class MomCareSeedingTest : public ektest::AreaTest {
protected:
    ek::Settings& store() { return ek::Settings::getInstance(); }
};

const int kTargets[30] = {20,  30,  48,  60,  72,  84,  90,  110, 123, 136, 143, 156, 162, 169, 182,
                          195, 201, 208, 214, 221, 270, 285, 300, 315, 330, 337, 345, 352, 367, 390};

void expectFullySeeded(ek::Settings& store) {
    EXPECT_TRUE(store.getBoolForKey("InitPhase2"));
    for (int level = 1; level <= 30; ++level) {
        EXPECT_EQ(Phase2Config::getTargetAtLevel(level), kTargets[level - 1]) << "level " << level;
    }
    EXPECT_EQ(Phase2Config::getCoin(31), 300);
    EXPECT_EQ(store.getStringForKey("Phase2_Type31_Status2_UpgradeTitle"), "Upgrade music chair");
}

TEST_F(MomCareSeedingTest, FirstRunWritesTheTables) {
    InitPhase2();
    expectFullySeeded(store());
    EXPECT_EQ(Phase2Config::getCurrentLevel(), 1);
    EXPECT_TRUE(store().hasKey("Phase2_NoofHeart_Level_1"));
    EXPECT_EQ(store().getIntegerForKey("NumberOfCustomerInLevel_17"), 31);
    EXPECT_TRUE(logged("8=110"));
    EXPECT_TRUE(logged("29=367"));
}

TEST_F(MomCareSeedingTest, UnlockLevelsAndCoins) {
    InitPhase2();
    const int unlocks[][2] = {{8, 1},   {21, 2},  {15, 2},  {18, 2},  {19, 2},  {30, 1},  {40, 1},
                              {47, 3},  {13, 3},  {20, 4},  {60, 5},  {11, 7},  {55, 7},  {28, 8},
                              {34, 9},  {9, 10},  {61, 12}, {31, 14}, {36, 15}, {10, 16}, {35, 18},
                              {22, 19}, {12, 22}, {29, 24}, {59, 25}, {14, 0},  {43, 0},  {57, 0}};
    for (const auto& u : unlocks) EXPECT_EQ(Phase2Config::getUnlockLevel(u[0]), u[1]) << u[0];
    for (int need : {21, 15, 40, 47, 13, 20, 55, 34, 36, 35, 22, 59}) {
        EXPECT_EQ(Phase2Config::getActivityCoins(need), 5) << need;
    }
    for (int need : {18, 28, 30, 60, 11, 54, 57}) EXPECT_EQ(Phase2Config::getActivityCoins(need), 0) << need;
}

TEST_F(MomCareSeedingTest, UpgradeStatusesPricesAndTexts) {
    InitPhase2();
    const struct {
        int type, status, prices[3];
        const char* title0;
    } rows[] = {
        {8, 1, {0, 800, 1500}, "Unlock waiting chair"},      {9, 1, {0, 800, 1500}, "Unlock waiting chair"},
        {10, 0, {300, 800, 1500}, "Unlock waiting chair"},   {18, 1, {0, 2000, 3000}, "Unlock dinning table"},
        {43, 0, {1000, 2000, 3000}, "Unlock dinning table"}, {28, 0, {800, 800, 1500}, "Unlock yoga mat"},
        {29, 0, {300, 800, 1500}, "Unlock yoga mat"},        {30, 1, {800, 800, 1500}, "Unlock music chair"},
        {31, 0, {300, 800, 1500}, "Unlock music chair"},
    };
    for (const auto& r : rows) {
        const std::string type = std::to_string(r.type);
        EXPECT_EQ(Phase2Config::getUpgradeStatus(r.type), r.status) << type;
        for (int status = 0; status < 3; ++status) {
            EXPECT_EQ(
                store().getIntegerForKey("Phase2_Type" + type + "_Status" + std::to_string(status) + "_Coin"),
                r.prices[status])
                << type << " " << status;
        }
        EXPECT_EQ(store().getStringForKey("Phase2_Type" + type + "_Status0_UpgradeTitle"), r.title0) << type;
        EXPECT_EQ(store().getStringForKey("Phase2_Type" + type + "_Status0_UpgradeInfo"),
                  "Get It unlocked to handle the pragnant women easily");
    }
    EXPECT_EQ(Phase2Config::getCoin(10), 300);
    EXPECT_EQ(Phase2Config::getCoin(18), 2000);
    EXPECT_EQ(store().getStringForKey("Phase2_Type43_Status1_UpgradeInfo"),
              "Increase the patience of the patient & Upgrade the table & chair design");
    EXPECT_EQ(store().getStringForKey("Phase2_Type29_Status1_UpgradeInfo"),
              "Get the better design of the Yoga Mat");
    EXPECT_EQ(store().getStringForKey("Phase2_Type9_Status2_UpgradeInfo"),
              "Get more coins on serving & Upgrade the chair design");
    Phase2Config::setUpgradeStatus(30, 3);
    EXPECT_EQ(Phase2Config::getCoin(30), 0);
}

TEST_F(MomCareSeedingTest, LaterRunsChangeNothing) {
    InitPhase2();
    Phase2Config::setCurrentLevel(12);
    Phase2Config::setTargetAtLevel(3, 1);
    Phase2Config::setUpgradeStatus(10, 2);
    InitPhase2();
    EXPECT_EQ(Phase2Config::getCurrentLevel(), 12);
    EXPECT_EQ(Phase2Config::getTargetAtLevel(3), 1);
    EXPECT_EQ(Phase2Config::getUpgradeStatus(10), 2);
}

TEST_F(MomCareSeedingTest, FlagIsNotSetWhileTheTargetsAreWritten) {
    std::vector<bool> flagAtTarget;
    const ek::LogSink previous = ek::setLogSink([&](const std::string&, const std::string& line) {
        if (line.find('=') != std::string::npos) flagAtTarget.push_back(store().getBoolForKey("InitPhase2"));
    });
    InitPhase2();
    ek::setLogSink(previous);
    ASSERT_EQ(flagAtTarget.size(), 30u);
    for (bool flag : flagAtTarget) EXPECT_FALSE(flag);
    EXPECT_TRUE(store().getBoolForKey("InitPhase2"));
}

TEST_F(MomCareSeedingTest, RunCutOffHalfwayIsCompletedByTheNextStart) {
    // The process dies while the targets are written: here the log sink stops the run after level 15.
    const ek::LogSink previous = ek::setLogSink([](const std::string&, const std::string& line) {
        if (line == "15=182") throw std::runtime_error("killed");
    });
    EXPECT_THROW(InitPhase2(), std::runtime_error);
    ek::setLogSink(previous);
    ek::Settings::destroyInstance();  // the next start opens the store again

    EXPECT_FALSE(store().getBoolForKey("InitPhase2"));
    EXPECT_EQ(Phase2Config::getTargetAtLevel(16), 0);
    InitPhase2();
    expectFullySeeded(store());
}

}  // namespace
