// Clocks, saved time stamps and the daily plan of the return notifications.
#include "core/Timers.h"

#include <string>
#include <vector>

#include "GameFixture.h"
#include "jni/JavaBridge.h"
#include "storage/Settings.h"

namespace ektest {
namespace {

constexpr const char* kActivity = "org/stagekit/cpp/AppActivity";

class TimersTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fixed date keeps the expected numbers stable. The 15 is the day of the month that a
        // daily plan stores.
        clock.set(2026, 3, 15);
        // Drops the calls made during the base set-up, so the tests see just their own.
        ek::JavaBridge::clearCalls();
    }
    static ek::Settings& store() { return ek::Settings::getInstance(); }

    // Delays of the reminders scheduled since the last clear, in call order.
    static std::vector<int> scheduled() {
        std::vector<int> delays;
        for (const ek::JavaCall& call : ek::JavaBridge::callsTo(kActivity, "SetNotificationDetails")) {
            // Title and text are checked for every reminder along the way. These have to be EXPECT
            // checks, because ASSERT returns without a value and can't be used in a function that
            // returns one.
            EXPECT_EQ(call.args.at(0), ek::JavaArg("Time to Play!"));
            EXPECT_EQ(call.args.at(1), ek::JavaArg("A new adventure is waiting just for you!"));
            delays.push_back(call.args.at(2).asInt());
        }
        return delays;
    }
    static std::vector<int> cancelled() {
        std::vector<int> ids;
        for (const ek::JavaCall& call : ek::JavaBridge::callsTo(kActivity, "CancelNotification")) {
            ids.push_back(call.args.at(0).asInt());
        }
        return ids;
    }
    // A plan made on an earlier day, with the first start `elapsed` seconds ago.
    void plannedBefore(int dayCount, int elapsed) {
        // The stored day 14 differs from the clock's 15, so the next call sees a new day. The
        // counter is raised by one in that call, so the day under test is dayCount + 1.
        store().setIntegerForKey("UserDayCounter", dayCount);
        store().setIntegerForKey("ResetDailyChallenge", 14);
        store().setBoolForKey("IsNotificationSet", true);
        store().setIntegerForKey("SaveTimerSavedTimeStamp62", static_cast<int>(clock.now) - elapsed);
    }
};

TEST_F(TimersTest, FirstDaySchedulesFourRemindersAndCountsTheDay) {
    CreateNewDailyChallange();
    // In days, these are 2, 4, 8 and 1, in the order in which they are scheduled. The list
    // compares order as well, so the one-day reminder has to stay last.
    EXPECT_EQ(scheduled(), (std::vector<int>{172800, 345600, 691200, 86400}));
    EXPECT_TRUE(cancelled().empty());
    EXPECT_EQ(store().getIntegerForKey("UserDayCounter"), 1);
    EXPECT_EQ(store().getIntegerForKey("ResetDailyChallenge"), 15);
    EXPECT_TRUE(store().getBoolForKey("IsNotificationSet"));
    EXPECT_EQ(store().getIntegerForKey("NotificationCounter"), 0);
}

TEST_F(TimersTest, ASecondCallOnTheSameDayChangesNothing) {
    CreateNewDailyChallange();
    ek::JavaBridge::clearCalls();
    CreateNewDailyChallange();
    EXPECT_TRUE(scheduled().empty());
    EXPECT_TRUE(cancelled().empty());
    EXPECT_EQ(store().getIntegerForKey("UserDayCounter"), 1);
    // The same day of the next month counts as the same day.
    clock.set(2026, 4, 15);
    CreateNewDailyChallange();
    EXPECT_TRUE(scheduled().empty());
}

TEST_F(TimersTest, ReminderDelayFollowsTheDayCount) {
    struct Case {
        int dayCount;  // after the call
        int delay;     // -1: none
    };
    // In days: day 0 gives 1, days 2 and 3 give 2, day 4 gives 7, day 5 gives 14, day 6 gives 32,
    // day 7 gives 30, and from day 8 on it stays at 15. Negative counts schedule nothing but are
    // still stored.
    const Case cases[] = {{0, 86400},   {2, 172800},  {3, 172800},  {4, 604800},   {5, 1209600}, {6, 2764800},
                          {7, 2592000}, {8, 1296000}, {9, 1296000}, {40, 1296000}, {-1, -1},     {-7, -1}};
    for (const Case& c : cases) {
        // Starts one lower because the call adds the day first and then picks the delay. With 10
        // seconds elapsed, none of the cancelling windows applies.
        plannedBefore(c.dayCount - 1, 10);
        ek::JavaBridge::clearCalls();
        CreateNewDailyChallange();
        const std::vector<int> delays = scheduled();
        if (c.delay < 0) {
            EXPECT_TRUE(delays.empty()) << "day " << c.dayCount;
        } else {
            EXPECT_EQ(delays, std::vector<int>{c.delay}) << "day " << c.dayCount;
        }
        EXPECT_EQ(store().getIntegerForKey("UserDayCounter"), c.dayCount);
    }
}

TEST_F(TimersTest, AReturnInTheDayBeforeAFirstDayReminderCancelsIt) {
    struct Case {
        int elapsed;
        int id;
    };
    // Reminders 1, 2 and 3 are due after 2, 4 and 8 days, and each is cancelled in the day before
    // it is due. Both ends are excluded: 86400 and 172800 give 0, while 86401 and 172799 give 1.
    // Outside the windows the id is the stored counter, which is 0 here.
    const Case cases[] = {{86400, 0},  {86401, 1},  {172799, 1}, {172800, 0}, {259200, 0},
                          {259201, 2}, {302400, 2}, {345599, 2}, {345600, 0}, {604800, 0},
                          {604801, 3}, {691199, 3}, {691200, 0}, {5, 0}};
    for (const Case& c : cases) {
        plannedBefore(4, c.elapsed);
        ek::JavaBridge::clearCalls();
        CreateNewDailyChallange();
        // Exactly one cancellation is expected in each case, even outside the windows.
        EXPECT_EQ(cancelled(), std::vector<int>{c.id}) << "elapsed " << c.elapsed;
    }
}

TEST_F(TimersTest, ReturningThreeAndAHalfDaysLaterOnTheThirdDay) {
    // 302400 seconds are 3.5 days, between day 3 and day 4, so reminder 2 is cancelled. The
    // counter then goes from 2 to 3, which gives a delay of two days.
    plannedBefore(2, 302400);
    CreateNewDailyChallange();
    EXPECT_EQ(cancelled(), std::vector<int>{2});
    EXPECT_EQ(scheduled(), std::vector<int>{172800});
    EXPECT_EQ(store().getIntegerForKey("UserDayCounter"), 3);
}

TEST_F(TimersTest, OutsideTheWindowsTheStoredCounterIsCancelled) {
    plannedBefore(4, 10);
    // A value other than 0 shows that the id is really read from the store.
    store().setIntegerForKey("NotificationCounter", 9);
    CreateNewDailyChallange();
    EXPECT_EQ(cancelled(), std::vector<int>{9});
}

TEST_F(TimersTest, SwitchedOffRemindersScheduleNothingButTheDayIsCounted) {
    store().setBoolForKey("NotificationRemove", true);
    CreateNewDailyChallange();
    EXPECT_TRUE(scheduled().empty());
    EXPECT_EQ(store().getIntegerForKey("UserDayCounter"), 1);
    EXPECT_EQ(store().getIntegerForKey("ResetDailyChallenge"), 15);
}

TEST_F(TimersTest, SavedStampsCountSecondsAndNeverGoNegative) {
    EXPECT_FALSE(getTimerStatus(5));
    // Reading a slot without a stamp returns 0 and also saves the current time in it. The read is
    // what starts the clock, so 90 seconds later the same call gives 90.
    EXPECT_EQ(getSavedTimeCommon(5), 0.0);
    EXPECT_EQ(store().getIntegerForKey("SaveTimerSavedTimeStamp5"), static_cast<int>(clock.now));
    clock.advance(90);
    EXPECT_EQ(getSavedTimeCommon(5), 90.0);

    SaveTimeCommon(62);
    EXPECT_EQ(store().getIntegerForKey("SaveTimerSavedTimeStamp62"), static_cast<int>(clock.now));
    EXPECT_TRUE(store().getBoolForKey("isTimerShow_62"));
    EXPECT_TRUE(getTimerStatus(62));
    // The difference would be -30 here, and it is cut off at 0.
    clock.advance(-30);  // the clock set back
    EXPECT_EQ(getSavedTimeCommon(62), 0.0);

    setTimerStatus(62, false);
    // Slot 62 keeps its status even when it is switched off, while slot 7 below takes the new
    // value.
    EXPECT_TRUE(getTimerStatus(62));
    setTimerStatus(7, false);
    EXPECT_FALSE(store().getBoolForKey("isTimerShow_7"));
}

TEST_F(TimersTest, PlayClocksMeasureFromTheirStart) {
    // Never started: measured from 1970.
    EXPECT_DOUBLE_EQ(getGamePlaytime(), static_cast<double>(clock.now));
    setGamePlayStarTime();
    clock.advance(180);
    EXPECT_DOUBLE_EQ(getGamePlaytime(), 180.0);

    EXPECT_FALSE(isLevelPlayStartTimeSet());
    setLevelPlayStartTime();
    EXPECT_TRUE(isLevelPlayStartTimeSet());
    // Starting a level sets both variables to the same time.
    EXPECT_EQ(GreateJobTime, LevelPlayStartTime);
    clock.advance(25);
    EXPECT_DOUBLE_EQ(getLevelPlaytime(), 25.0);
    // The game clock runs on from its own start, 180 + 25 = 205, so starting a level does not
    // reset it.
    EXPECT_DOUBLE_EQ(getGamePlaytime(), 205.0);
}

}  // namespace
}  // namespace ektest
