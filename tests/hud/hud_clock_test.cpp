// The HUD's level clock, its close, and the served count.
#include <gtest/gtest.h>

#include "HudTestKit.h"
#include "storage/Settings.h"

namespace {

using hudtest::HudTest;
using ClockTest = HudTest;

int storedInt(const std::string& key) {
    return ek::Settings::getInstance().getIntegerForKey(key);
}

TEST_F(ClockTest, BuildsTicking3_59AndTheAreaStopsIt) {
    build(1, 1);
    // The clock runs as soon as the HUD is built, without a call to ResumeTimer.
    EXPECT_EQ(clock(), "3:59");
    advance(1.0f);
    EXPECT_EQ(clock(), "3:58");
    hud->PauseTimer();
    advance(3.0f);
    EXPECT_EQ(clock(), "3:58");
    EXPECT_FALSE(hud->isClockRunning());
}

TEST_F(ClockTest, MinuteRollsOverAndTheCloseComesOneTickAfterZero) {
    build(1, 1);
    // The fields are set directly, and ResumeTimer then starts a full second, so the next tick
    // comes exactly with the 1 s advance.
    hud->minutesLeft = 1;
    hud->secondsLeft = 0;
    hud->ResumeTimer();
    advance(1.0f);
    EXPECT_EQ(clock(), "0:59");

    hud->minutesLeft = 0;
    hud->secondsLeft = 1;
    hud->ResumeTimer();
    advance(1.0f);
    EXPECT_EQ(clock(), "0:00");
    // Reaching 0:00 does not close the area yet; the following tick does, which gives the last
    // second its full length.
    EXPECT_FALSE(area->isClosingTime());
    EXPECT_EQ(hud->openCloseLabel->getString(), "Open");

    advance(1.0f);
    EXPECT_EQ(clock(), "0:00");
    EXPECT_TRUE(area->isClosingTime());
    EXPECT_FALSE(hud->isClockRunning());
    EXPECT_EQ(hud->openCloseLabel->getString(), "Close");

    // The close show: down to y 777 (686 + 0.7 x 130), then back above the screen.
    advance(1.6f);
    EXPECT_FLOAT_EQ(hud->openCloseBoard->getPositionY(), 777.0f);
    EXPECT_EQ(played("view start open.mp3"), 1);
    advance(3.0f);
    EXPECT_FLOAT_EQ(hud->openCloseBoard->getPositionY(), 768.0f + 150.0f);
    EXPECT_FLOAT_EQ(hud->openCloseBoard->getScaleX(), 1.0f);

    // Closed for the rest of the level.
    hud->ResumeTimer();
    // Once closed, ResumeTimer must neither restart the clock nor play the close sound again.
    advance(2.0f);
    EXPECT_FALSE(hud->isClockRunning());
    EXPECT_EQ(played("view start open.mp3"), 1);
}

TEST_F(ClockTest, ResumeOnARunningClockRestartsTheSecondWithoutADoubleTick) {
    build(1, 1);
    hud->minutesLeft = 2;
    hud->secondsLeft = 0;
    hud->ResumeTimer();
    // Two resumes must leave one ticking schedule: 2:00 less 3 s is 1:57, while two schedules
    // would show 1:54.
    hud->ResumeTimer();
    advance(3.0f);
    EXPECT_EQ(clock(), "1:57");

    // Half a second run, then a restart: that half second is lost.
    advance(0.5f);
    // Without this restart the tick would come after the next half second; now it takes a full
    // second from here.
    hud->ResumeTimer();
    advance(0.5f);
    EXPECT_EQ(clock(), "1:57");
    advance(0.5f);
    EXPECT_EQ(clock(), "1:56");
}

TEST_F(ClockTest, CallingOrderOfALevel) {
    build(1, 1);
    hud->setTotalCustomer(4);  // area 1, level 1: 1:00
    // Setting the customer count changes the time but leaves the clock running, so it has to be
    // paused or the 5 s show would use up play time.
    hud->PauseTimer();
    EXPECT_EQ(clock(), "1:00");
    advance(5.0f);  // the level-start show
    EXPECT_EQ(clock(), "1:00");
    hud->ResumeTimer();  // play starts
    advance(2.0f);
    EXPECT_EQ(clock(), "0:58");
    hud->PauseTimer();  // an activity popup
    advance(20.0f);
    EXPECT_EQ(clock(), "0:58");
    hud->ResumeTimer();
    advance(1.0f);
    // Paused time costs nothing: of the 28 s since the first pause, 2 + 1 were played, so 1:00
    // becomes 0:57.
    EXPECT_EQ(clock(), "0:57");
    hud->PauseTimer();  // the level ends
    advance(2.0f);
    EXPECT_EQ(clock(), "0:57");
}

TEST_F(ClockTest, AResumeAtZeroClosesOnceWhenTheClosingTickWasMissed) {
    build(1, 1);
    hud->minutesLeft = 0;
    hud->secondsLeft = 1;
    hud->ResumeTimer();
    advance(1.0f);
    EXPECT_EQ(clock(), "0:00");
    // The pause falls between the tick to 0:00 and the closing tick, so the closing tick does not
    // come and the area stays open.
    hud->PauseTimer();  // a popup opens over the last second
    advance(5.0f);
    EXPECT_FALSE(area->isClosingTime());

    // The resume has to do the close itself, at once; the checks below run before time moves on.
    hud->ResumeTimer();  // the popup closes
    EXPECT_TRUE(area->isClosingTime());
    EXPECT_EQ(hud->openCloseLabel->getString(), "Close");
    EXPECT_FALSE(hud->isClockRunning());
    advance(4.0f);
    EXPECT_EQ(played("view start open.mp3"), 1);

    // Later popups do not replay the close.
    hud->PauseTimer();
    hud->ResumeTimer();
    // No action on the board means that the show was not started a second time, even silently.
    EXPECT_EQ(hud->openCloseBoard->getNumberOfRunningActions(), 0u);
    advance(4.0f);
    EXPECT_EQ(played("view start open.mp3"), 1);
}

TEST_F(ClockTest, LevelClockOfEveryAreaFromItsCustomerCount) {
    const int levels[] = {1, 2, 3, 8, 20, 21, 30};
    const int customers[] = {4, 6, 8, 17, 34, 36, 52};
    // Rows are areas 1 to 5, columns follow levels and customers by index: area 2 at level 3 with
    // 8 customers starts at 4:59.
    const char* const clocks[5][7] = {
        {"1:00", "1:50", "4:59", "6:59", "12:59", "10:59", "15:59"},
        {"1:33", "2:59", "4:59", "9:59", "18:59", "23:59", "33:59"},
        {"4:33", "5:59", "7:59", "10:59", "18:59", "17:59", "23:59"},
        {"2:59", "3:59", "5:59", "13:59", "27:59", "32:59", "46:59"},
        {"1:00", "1:50", "4:59", "5:59", "12:59", "10:59", "15:59"},
    };
    for (int a = 0; a < 5; ++a) {
        for (int i = 0; i < 7; ++i) {
            // Building again removes the previous area, so each pair starts with a new HUD and a
            // served count of 0.
            build(a + 1, levels[i]);
            hud->setTotalCustomer(customers[i]);
            EXPECT_EQ(clock(), clocks[a][i]) << "area " << a + 1 << " level " << levels[i];
            EXPECT_EQ(hud->servedLabel->getString(), "0/" + std::to_string(customers[i]));
        }
    }
    // "More Customer" adds three: area 1, level 1 with 7 customers.
    build(1, 1);
    // The level alone does not decide the time: area 1, level 1 has 1:00 with 4 customers and 1:59
    // with 7.
    hud->setTotalCustomer(7);
    EXPECT_EQ(clock(), "1:59");
}

TEST_F(ClockTest, SetTotalCustomerNeitherStartsNorStopsTheClock) {
    build(2, 5);
    hud->PauseTimer();
    hud->setTotalCustomer(10);
    // Both states are tried, paused and running, because either one could hide an unwanted start
    // or stop.
    EXPECT_FALSE(hud->isClockRunning());
    hud->ResumeTimer();
    hud->setTotalCustomer(12);
    EXPECT_TRUE(hud->isClockRunning());
}

TEST_F(ClockTest, ServedCountReadsServedSlashTotal) {
    build(1, 4);
    hud->setTotalCustomer(12);
    for (int i = 0; i < 3; ++i) hud->CustomerServerd();
    EXPECT_EQ(hud->servedLabel->getString(), "3/12");
    EXPECT_EQ(hud->getTotalCustomerServed(), 3);
    // The label's tag carries the served count as a number, beside the text.
    EXPECT_EQ(hud->servedLabel->getTag(), 3);
}

TEST_F(ClockTest, EachServedCustomerCountsOnceInItsArea) {
    const struct {
        // The counter's key differs by area, except that areas 1 and 3 share one.
        int area;
        const char* counter;
        // Null for area 1, whose progress is read as a float after the loop.
        const char* progress50;  // the 50-customer progress value after three customers: 6 percent
    } rows[] = {
        {1, "addAchivementServedCustomer", nullptr},
        {2, "addAchivementServedCustomer_Phase2", "Phase2_AchivementProgress_3"},
        {3, "addAchivementServedCustomer", "Phase3_AchivementProgress_3"},
        {4, "addAchivementServedBaby4", "Phase4_AchivementProgress_3"},
        {5, "addAchivementServedKids_Phase2", "Phase5_AchivementProgress_3"},
    };
    for (const auto& row : rows) {
        // Areas 1 and 3 use the same counter, so it starts from zero for each row; otherwise area
        // 3 would find 3 + 3 = 6.
        ek::Settings::getInstance().setIntegerForKey(row.counter, 0);
        build(row.area, 1);
        for (int i = 0; i < 3; ++i) hud->CustomerServerd();
        EXPECT_EQ(storedInt(row.counter), 3) << "area " << row.area;
        if (row.progress50) {
            EXPECT_EQ(storedInt(row.progress50), 6) << "area " << row.area;
        }
    }
    // 3 of 50 is 6 percent here too, but this key is read with the float getter, unlike those of
    // the other areas.
    EXPECT_FLOAT_EQ(ek::Settings::getInstance().getFloatForKey("Phase1_AchivementProgress_3"), 6.0f);
    // Area 3's 150 and 250 goals from the same count: 3 of 150 is 2, 3 of 250 is 1 (cut toward zero).
    EXPECT_EQ(storedInt("Phase3_AchivementProgress_17"), 2);
    EXPECT_EQ(storedInt("Phase3_AchivementProgress_18"), 1);
}

}  // namespace
