/*
 * Checks two kinds of timed wait against a clock that the tests set by hand: the toy refill, one
 * toy per 180 s up to 50, and the named waits of 300 s. A test typically writes a stamp into the
 * settings store, moves the clock, asks for the time, and then looks at the answer and at what the
 * store holds. The order matters, because a stamp is taken from the moment the clock shows. The
 * toy refill changes the balance, the day's Saga points and its own stamp; a named wait only sets
 * a flag.
 */
#include "hud/Refills.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "../areas/AreaTestFixture.h"
#include "hud/Balances.h"
#include "storage/Settings.h"

namespace {

class RefillsTest : public ektest::AreaTest {
protected:
    ek::Settings& store() { return ek::Settings::getInstance(); }

    // Writes a stamp's five fields from a moment (the fixture's local time is UTC).
    void writeStamp(const std::string& prefix, const std::string& suffix, std::time_t moment) {
        std::tm t{};
        gmtime_r(&moment, &t);
        // tm_mon counts from 0, so March is stored as 2. The year is not among these five fields.
        store().setIntegerForKey(prefix + "SavedMonth" + suffix, t.tm_mon);
        store().setIntegerForKey(prefix + "SavedMonthOfTheDay" + suffix, t.tm_mday);
        store().setIntegerForKey(prefix + "SavedHour" + suffix, t.tm_hour);
        store().setIntegerForKey(prefix + "SavedMin" + suffix, t.tm_min);
        store().setIntegerForKey(prefix + "SavedSec" + suffix, t.tm_sec);
    }
    // The toy stamp as the game writes it, with its year, or as a store from before the year kept it.
    void stampToys(std::time_t moment, bool withYear = true) {
        writeStamp("ShopGlobalTimer", "1", moment);
        std::tm t{};
        gmtime_r(&moment, &t);
        if (withYear) {
            // tm_year counts from 1900, while the store keeps the full year.
            store().setIntegerForKey("ShopGlobalTimerSavedYear1", t.tm_year + 1900);
        } else {
            // An earlier stamp may have left its year behind, so it has to be deleted for the
            // stamp to count as yearless.
            store().deleteValueForKey("ShopGlobalTimerSavedYear1");
        }
    }

    // The toy stamp as seconds of the current year's calendar, for comparing with now.
    bool toyStampIsNow() {
        // Compares the five fields down to the second and leaves the year out. Tests that care
        // about the year read its key themselves.
        std::tm t{};
        gmtime_r(&clock.now, &t);
        return store().getIntegerForKey("ShopGlobalTimerSavedMonth1") == t.tm_mon &&
               store().getIntegerForKey("ShopGlobalTimerSavedMonthOfTheDay1") == t.tm_mday &&
               store().getIntegerForKey("ShopGlobalTimerSavedHour1") == t.tm_hour &&
               store().getIntegerForKey("ShopGlobalTimerSavedMin1") == t.tm_min &&
               store().getIntegerForKey("ShopGlobalTimerSavedSec1") == t.tm_sec;
    }

    void setToys(int toys) { store().setIntegerForKey("TotalToys", toys); }
    // The key ends in the day of the month that the clock shows now, so moving the clock to
    // another day also moves this to another counter.
    int sagaPoints() {
        std::tm t{};
        gmtime_r(&clock.now, &t);
        return store().getIntegerForKey("Saga Challenge" + std::to_string(t.tm_mday));
    }
};

TEST_F(RefillsTest, CatchUpRefillByStampAge) {
    // The answer is the age itself while it is under one period, as with 179, and 180 once the
    // stamp has been renewed. Points count whole periods without the cap: 3600 s from 48 toys give
    // 20 points but only 2 toys. For 1200 s, 6.67 periods become 6 and the rest is lost with the
    // new stamp.
    const struct {
        int toys;
        int age;
        int toysAfter;
        int points;
        float answer;
        bool restamped;
    } cases[] = {
        {49, 400, 50, 2, 180, true},    // two periods, capped
        {10, 179, 10, 0, 179, false},   // one second short
        {10, 180, 11, 1, 180, true},    // exactly one period
        {30, 1200, 36, 6, 180, true},   // 20 minutes away: the partial period is dropped
        {48, 3600, 50, 20, 180, true},  // an hour: capped at 50
        {0, 0, 0, 0, 0, false},         // stamped this second
    };
    for (const auto& c : cases) {
        clock.set(2026, 3, 15, 10, 0, 0);
        setToys(c.toys);
        // The points add up within a day, so they are cleared to let each row start from 0.
        store().deleteValueForKey("Saga Challenge15");
        stampToys(clock.now - c.age);
        EXPECT_FLOAT_EQ(InitToysUsingTime(), c.answer) << c.age;
        EXPECT_EQ(getTotalToys(), c.toysAfter) << c.age;
        EXPECT_EQ(sagaPoints(), c.points) << c.age;
        // At age 0 the stamp equals now without having been renewed, so that row expects a match
        // too.
        EXPECT_EQ(toyStampIsNow(), c.restamped || c.age == 0) << c.age;
    }
    // The first row's 400 s divided by 180, before the fraction is dropped.
    EXPECT_TRUE(logged("total=2.222222"));
}

// At 50 or more toys the old stamp brings no points and is not renewed, although 100000 s would be
// 555 periods. A balance above the cap, such as 200, is not cut down to 50.
TEST_F(RefillsTest, FullBalanceAnswersZeroAndTouchesNothing) {
    for (int toys : {50, 51, 200}) {
        setToys(toys);
        stampToys(clock.now - 100000);
        EXPECT_FLOAT_EQ(InitToysUsingTime(), 0.0f);
        EXPECT_EQ(getTotalToys(), toys);
        EXPECT_FALSE(toyStampIsNow());
        EXPECT_EQ(sagaPoints(), 0);
    }
}

TEST_F(RefillsTest, StampNeverWrittenCountsFromTheLastDayOfDecember) {
    setToys(10);
    // The missing fields read as 0, and day 0 of month 0 is the last day of the year before. The
    // 6429600 s since then make 35720 periods, all of them counted as points although the toys
    // stop at 50.
    EXPECT_FLOAT_EQ(InitToysUsingTime(), 180.0f);
    EXPECT_EQ(getTotalToys(), 50);
    EXPECT_TRUE(toyStampIsNow());
    // 2025-12-31 00:00 to 2026-03-15 10:00 is 74 days and 10 hours.
    EXPECT_EQ(sagaPoints(), 35720);
}

TEST_F(RefillsTest, DecemberStampReadInJanuaryCountsAcrossNewYear) {
    clock.set(2025, 12, 31, 23, 55, 0);
    const std::time_t stamped = clock.now;
    clock.set(2026, 1, 1, 0, 10, 0);
    setToys(10);
    // The stamp carries the year 2025, so its age is the true 900 s. Placed in 2026 it would lie
    // almost a year ahead.
    stampToys(stamped);
    EXPECT_FLOAT_EQ(InitToysUsingTime(), 180.0f);
    EXPECT_EQ(getTotalToys(), 15);  // 15 minutes: five toys
    EXPECT_EQ(sagaPoints(), 5);
    EXPECT_TRUE(toyStampIsNow());
}

TEST_F(RefillsTest, DecemberStampWithAPartialPeriodLeft) {
    clock.set(2025, 12, 31, 23, 59, 0);
    const std::time_t stamped = clock.now;
    clock.set(2026, 1, 1, 0, 0, 30);
    setToys(10);
    stampToys(stamped);
    // 90 s is half a period: no toy yet, and the stamp is kept so that these seconds count towards
    // the next one.
    EXPECT_FLOAT_EQ(InitToysUsingTime(), 90.0f);
    EXPECT_EQ(getTotalToys(), 10);
    EXPECT_FALSE(toyStampIsNow());
}

TEST_F(RefillsTest, AClockSetBackCreditsNothingAndRestartsTheStamp) {
    // Later in the same month than now: not a year ago, the clock went back.
    setToys(10);
    // Ten minutes ahead of now makes the age negative. Nothing is credited and nothing is taken
    // away; the stamp is renewed, so a full period starts from here.
    stampToys(clock.now + 600);
    EXPECT_FLOAT_EQ(InitToysUsingTime(), 180.0f);
    EXPECT_EQ(getTotalToys(), 10);
    EXPECT_EQ(sagaPoints(), 0);
    EXPECT_TRUE(toyStampIsNow());
}

TEST_F(RefillsTest, AClockSetBackByMonthsCreditsNothing) {
    // Stamps that lie months after now: only December read in January counts as last year's.
    const struct {
        int stampMonth;  // 1 to 12
        int nowMonth;
    } cases[] = {{2, 1}, {11, 1}, {12, 11}, {5, 3}, {12, 2}};
    for (const auto& c : cases) {
        clock.set(2026, c.stampMonth, 10, 12, 0, 0);
        const std::time_t stamped = clock.now;
        clock.set(2026, c.nowMonth, 10, 12, 0, 0);
        setToys(10);
        store().deleteValueForKey("Saga Challenge10");
        stampToys(stamped);
        EXPECT_FLOAT_EQ(InitToysUsingTime(), 180.0f) << c.stampMonth << " read in " << c.nowMonth;
        EXPECT_EQ(getTotalToys(), 10) << c.stampMonth << " read in " << c.nowMonth;
        EXPECT_EQ(sagaPoints(), 0) << c.stampMonth << " read in " << c.nowMonth;
        EXPECT_TRUE(toyStampIsNow());
    }
}

TEST_F(RefillsTest, TheToyStampKeepsItsYearBesideTheOldFields) {
    clock.set(2027, 1, 20, 8, 30, 5);
    setToys(50);
    stampToyRefill();
    // The year is stored in full, beside a month that counts from 0, so January 2027 is kept as
    // 2027 and 0.
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedYear1"), 2027);
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedMonth1"), 0);  // months still count from 0
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedMonthOfTheDay1"), 20);
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedHour1"), 8);
    // A named wait has no year, and that is why it reads a December stamp differently from the toy
    // stamp.
    setSystemTime("Coin");
    EXPECT_FALSE(store().hasKey("CoinTimerSavedYear")) << "the named waits keep their five keys";
}

TEST_F(RefillsTest, AStampFromALaterYearCreditsNothingAfterTheClockWentBack) {
    // Stamped in January 2027; the clock set back to September 2026 read it as eight months old.
    const struct {
        int stampYear, stampMonth, nowYear, nowMonth;
        int toysAfter;
    } cases[] = {
        {2027, 1, 2026, 9, 10},   // a later year: nothing
        {2026, 12, 2026, 11, 10},  // later the same year: nothing
        {2025, 12, 2026, 1, 50},  // a real December stamp read in January: a month of toys
        {2024, 6, 2026, 6, 50},   // two years old: capped
    };
    for (const auto& c : cases) {
        clock.set(c.stampYear, c.stampMonth, 10, 12, 0, 0);
        setToys(50);
        // The stamp comes from stampToyRefill itself, so writing and reading are checked together,
        // year included.
        stampToyRefill();
        clock.set(c.nowYear, c.nowMonth, 10, 12, 0, 0);
        setToys(10);
        store().deleteValueForKey("Saga Challenge10");
        SCOPED_TRACE(std::to_string(c.stampYear) + "-" + std::to_string(c.stampMonth));
        EXPECT_FLOAT_EQ(InitToysUsingTime(), 180.0f);
        EXPECT_EQ(getTotalToys(), c.toysAfter);
        // Points must appear exactly in the rows that gained toys. A stamp from the future gives
        // neither.
        EXPECT_EQ(sagaPoints() > 0, c.toysAfter > 10);
        EXPECT_TRUE(toyStampIsNow());
        // The renewed stamp must carry the year of now. If the old one stayed, the next read would
        // be off by that many years.
        EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedYear1"), c.nowYear);
    }
    // An hour back within the year, the stamp written with its year: nothing, and a new period.
    clock.set(2026, 9, 10, 12, 0, 0);
    stampToyRefill();
    // 3600 s before the stamp, in the same year, month and day, so only the hour tells that the
    // clock went back.
    clock.set(2026, 9, 10, 11, 0, 0);
    setToys(10);
    EXPECT_FLOAT_EQ(InitToysUsingTime(), 180.0f);
    EXPECT_EQ(getTotalToys(), 10);
}

TEST_F(RefillsTest, AStoreWithoutTheYearReadsTheStampAsThisYear) {
    clock.set(2026, 3, 15, 10, 0, 0);
    setToys(10);
    // Without a year the stamp is taken as this year's: 400 s give two toys, just as they do with
    // a year.
    stampToys(clock.now - 400, false);
    EXPECT_FLOAT_EQ(InitToysUsingTime(), 180.0f);
    EXPECT_EQ(getTotalToys(), 12);
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedYear1"), 2026) << "the new stamp keeps its year";

    // Yearless, a December stamp read in January is last year's; a later month this year credits nothing.
    const struct {
        int stampYear, stampMonth, stampDay, stampHour, stampMinute;
        int nowMonth, nowHour, nowMinute;  // 2026, the 1st
        int toysAfter;
    } cases[] = {{2025, 12, 31, 23, 55, 1, 0, 10, 15}, {2026, 4, 1, 0, 0, 2, 0, 0, 10}};
    for (const auto& c : cases) {
        clock.set(c.stampYear, c.stampMonth, c.stampDay, c.stampHour, c.stampMinute, 0);
        const std::time_t stamped = clock.now;
        clock.set(2026, c.nowMonth, 1, c.nowHour, c.nowMinute, 0);
        setToys(10);
        stampToys(stamped, false);
        InitToysUsingTime();
        EXPECT_EQ(getTotalToys(), c.toysAfter) << c.stampMonth;
    }
}

TEST_F(RefillsTest, StampsAcrossMonthEndsAndLeapDays) {
    // One hour is 20 periods, so 10 toys become 30, well below the cap of 50. If February 2026
    // were taken to have 29 days, the second row would be 25 hours old and end at 50, so a wrong
    // month length shows up.
    const struct {
        int stampMonth, stampDay, stampHour, nowMonth, nowDay, nowHour;
        int year;
        int toysAfter;
    } cases[] = {
        {1, 31, 23, 2, 1, 0, 2026, 30},  // 1 h across a month end: 20 toys from 10
        {2, 28, 23, 3, 1, 0, 2026, 30},
        {2, 28, 23, 2, 29, 0, 2028, 30},  // leap year
    };
    for (const auto& c : cases) {
        clock.set(c.year, c.stampMonth, c.stampDay, c.stampHour, 0, 0);
        const std::time_t stamped = clock.now;
        clock.set(c.year, c.nowMonth, c.nowDay, c.nowHour, 0, 0);
        setToys(10);
        stampToys(stamped);
        InitToysUsingTime();
        EXPECT_EQ(getTotalToys(), c.toysAfter) << c.stampMonth << "/" << c.stampDay;
    }
}

TEST_F(RefillsTest, NamedWaitCountsDownFiveMinutes) {
    setSystemTime("Coin");
    const std::time_t start = clock.now;
    // Here the answer is the time left, not the age as with toys: 299 s after the start it is 1.
    // At exactly 300 s it is 0 with the flag set, and later it is 300 again, so the number alone
    // can't tell a finished wait from a fresh one.
    const struct {
        int after;
        float left;
        bool over;
    } cases[] = {{0, 300, false}, {1, 299, false},  {299, 1, false},
                 {300, 0, true},  {400, 300, true}, {100000, 300, true}};
    for (const auto& c : cases) {
        clock.now = start + c.after;
        EXPECT_FLOAT_EQ(getSystemTime("Coin"), c.left) << c.after;
        EXPECT_EQ(store().getBoolForKey("TimeOver_Coin"), c.over) << c.after;
    }
    // The last read was more than 27 hours after the start, yet the stamp still shows 10 o'clock
    // on the 15th. Reading a wait does not restart it.
    EXPECT_EQ(store().getIntegerForKey("CoinTimerSavedMonth"), 2);
    EXPECT_EQ(store().getIntegerForKey("CoinTimerSavedMonthOfTheDay"), 15);
    EXPECT_EQ(store().getIntegerForKey("CoinTimerSavedHour"), 10);
}

// setSystemTime writes the stamp and leaves the flag, so right after a restart the flag can still
// be true from the wait before, with the full 300 s left.
TEST_F(RefillsTest, RestartingAWaitLeavesItsOverFlagAlone) {
    store().setBoolForKey("TimeOver_Coin", true);
    setSystemTime("Coin");
    EXPECT_TRUE(store().getBoolForKey("TimeOver_Coin"));
    EXPECT_FLOAT_EQ(getSystemTime("Coin"), 300.0f);
}

TEST_F(RefillsTest, NamedWaitsAreSeparateByName) {
    setSystemTime("Coin");
    clock.advance(200);
    setSystemTime("Diamond");
    clock.advance(150);
    // Coin is 350 s old and over, so it answers 300. Diamond is 150 s old, with 150 s left and its
    // flag unset.
    EXPECT_FLOAT_EQ(getSystemTime("Coin"), 300.0f);
    EXPECT_FLOAT_EQ(getSystemTime("Diamond"), 150.0f);
    EXPECT_TRUE(store().getBoolForKey("TimeOver_Coin"));
    EXPECT_FALSE(store().getBoolForKey("TimeOver_Diamond"));
}

TEST_F(RefillsTest, NamedWaitStampedAfterNowAnswersMoreThanItsLength) {
    // A clock set back a minute: the stamp lies 60 s ahead.
    setSystemTime("Coin");
    clock.advance(-60);
    // 300 less an age of -60 makes 360. Unlike the toy refill, a named wait does not start again
    // when its stamp lies ahead.
    EXPECT_FLOAT_EQ(getSystemTime("Coin"), 360.0f);
    EXPECT_FALSE(store().getBoolForKey("TimeOver_Coin"));

    // Stamped 2025-12-31 23:58, read 2026-01-01 00:01: rebuilt as 2026-12-31 23:58, 365 days less
    // three minutes ahead.
    clock.set(2025, 12, 31, 23, 58, 0);
    setSystemTime("Coin");
    clock.set(2026, 1, 1, 0, 1, 0);
    // 365 days less 3 minutes are 31535820 s, and the wait's 300 s come on top. The sum is even
    // and below 2^25, so a float holds it exactly.
    EXPECT_FLOAT_EQ(getSystemTime("Coin"), 31536120.0f);
    EXPECT_FALSE(store().getBoolForKey("TimeOver_Coin"));
}

TEST_F(RefillsTest, NamedWaitNeverStartedIsLongOver) {
    // With no stamp in the store the wait counts as finished long ago: the flag is set and the
    // answer is 300, as for any wait past its end.
    EXPECT_FLOAT_EQ(getSystemTime("Toys"), 300.0f);
    EXPECT_TRUE(store().getBoolForKey("TimeOver_Toys"));
}

TEST_F(RefillsTest, FirstLaunchStampWritesItsOwnFiveKeys) {
    clock.set(2026, 7, 4, 13, 45, 12);
    setTime();
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedMonth"), 6);
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedMonthOfTheDay"), 4);
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedHour"), 13);
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedMin"), 45);
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedSec"), 12);
    // These keys lack the 1 that ends the toy stamp's keys, so setTime leaves the toy stamp
    // unwritten.
    EXPECT_FALSE(store().hasKey("ShopGlobalTimerSavedMonth1"));
}

}  // namespace
