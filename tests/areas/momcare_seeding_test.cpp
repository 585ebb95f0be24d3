/*
 * Runs InitPhase2 against the settings store and checks a complete first run, the moment the
 * InitPhase2 flag turns true, and a run broken off partway. The last two tests watch from inside
 * the run through the log sink, which receives target lines such as 8=110. The flag has to follow
 * the targets, or a broken run would pass for a finished one.
 */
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
    // Looked up on every call, since a reference kept across destroyInstance would dangle.
    ek::Settings& store() { return ek::Settings::getInstance(); }
};

void expectFullySeeded(ek::Settings& store) {
    EXPECT_TRUE(store.getBoolForKey("InitPhase2"));
    EXPECT_EQ(Phase2Config::getTargetAtLevel(1), 20);
    EXPECT_EQ(Phase2Config::getTargetAtLevel(16), 195);
    EXPECT_EQ(Phase2Config::getTargetAtLevel(30), 390);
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

TEST_F(MomCareSeedingTest, FlagIsNotSetWhileTheTargetsAreWritten) {
    std::vector<bool> flagAtTarget;
    const ek::LogSink previous = ek::setLogSink([&](const std::string&, const std::string& line) {
        if (line.find('=') != std::string::npos) flagAtTarget.push_back(store().getBoolForKey("InitPhase2"));
    });
    InitPhase2();
    ek::setLogSink(previous);
    // Without this count, an empty vector would let the loop below pass with nothing checked.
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
    // The throwing sink has to go before the second InitPhase2, which would otherwise stop at
    // 15=182 again.
    ek::setLogSink(previous);
    ek::Settings::destroyInstance();  // the next start opens the store again

    EXPECT_FALSE(store().getBoolForKey("InitPhase2"));
    // Level 16 was not reached, so it reads 0 here and 195 after the rerun.
    EXPECT_EQ(Phase2Config::getTargetAtLevel(16), 0);
    InitPhase2();
    expectFullySeeded(store());
}

}  // namespace
