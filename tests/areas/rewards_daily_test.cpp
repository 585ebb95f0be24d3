// The day-by-day counters of the daily challenges. The fixture's clock reads local time as UTC.
#include <gtest/gtest.h>

#include <ctime>

#include "AreaTestFixture.h"
#include "core/Globals.h"
#include "platform/Seams.h"
#include "rewards/DailyChallenge.h"
#include "storage/Settings.h"

namespace {

// Sets the fixture's clock and the global CurrentPhase, calls the counter functions, and reads the
// results back from the settings store. Each count sits under a key ending in the day of the
// month, and the treatment key adds the area number after it. The tests cover the first count,
// sharing between areas, the upper limit, midnight, a repeated day number and reopening the store.
class DailyCountersTest : public ektest::AreaTest {
protected:
    // Fetched anew at each call, because a kept reference would dangle once a test destroys the
    // instance.
    ek::Settings& store() { return ek::Settings::getInstance(); }
    // Today's draw done, as start-up leaves it; the counters then start no new day.
    void drawnToday() {
        const std::tm now = ek::Time::localTime();
        // Packs the date as year, month, day: tm_year 126, tm_mon 4 and tm_mday 9 give 20260509.
        const int date = (now.tm_year + 1900) * 10000 + (now.tm_mon + 1) * 100 + now.tm_mday;
        store().setIntegerForKey("ChangeDailyChallengeDate", date);
        store().setIntegerForKey("CurrentDayDate", date);
    }
};

TEST_F(DailyCountersTest, FirstCallOfADayStoresOne) {
    clock.set(2026, 5, 12);
    CurrentPhase = 3;
    DailyservedPatient();
    Daily50Medicine();
    DailySagaChallenge();
    // Day 12 and area 3 joined without a separator.
    EXPECT_EQ(store().getIntegerForKey("Treatment Challenge123"), 1);
    EXPECT_EQ(store().getIntegerForKey("Classic Challenge12"), 1);
    EXPECT_EQ(store().getIntegerForKey("Saga Challenge12"), 1);
}

TEST_F(DailyCountersTest, TreatmentIsPerAreaAndTheOthersAreShared) {
    clock.set(2026, 5, 7);
    CurrentPhase = 1;
    DailyservedPatient();
    Daily50Medicine();
    DailySagaChallenge();
    CurrentPhase = 5;
    DailyservedPatient();
    DailyservedPatient();
    Daily50Medicine();
    DailySagaChallenge();
    EXPECT_EQ(store().getIntegerForKey("Treatment Challenge71"), 1);
    EXPECT_EQ(store().getIntegerForKey("Treatment Challenge75"), 2);
    // One call from area 1 and one from area 5 add up under the same key.
    EXPECT_EQ(store().getIntegerForKey("Classic Challenge7"), 2);
    EXPECT_EQ(store().getIntegerForKey("Saga Challenge7"), 2);
}

TEST_F(DailyCountersTest, ACountAtTheIntMaximumStaysThere) {
    clock.set(2026, 5, 9);
    // Comes before the counts are preset, so that no new day begins on the first call and clears
    // them.
    drawnToday();
    CurrentPhase = 2;
    const char* const keys[] = {"Treatment Challenge92", "Classic Challenge9", "Saga Challenge9"};
    for (const char* key : keys) store().setIntegerForKey(key, 2147483647);
    DailyservedPatient();
    Daily50Medicine();
    DailySagaChallenge();
    // A step larger than one must stop at the maximum too.
    addSagaChallengePoints(40);
    for (const char* key : keys) EXPECT_EQ(store().getIntegerForKey(key), 2147483647) << key;
}

TEST_F(DailyCountersTest, TheDayIsReadAtEveryCall) {
    clock.set(2026, 5, 20, 23, 59, 59);
    Daily50Medicine();
    // Moves from 23:59:59 on the 20th to 00:00:01 on the 21st, so the two calls land under
    // different keys.
    clock.advance(2);
    Daily50Medicine();
    EXPECT_EQ(store().getIntegerForKey("Classic Challenge20"), 1);
    EXPECT_EQ(store().getIntegerForKey("Classic Challenge21"), 1);
}

// The same day number a month later is a new day, also for a count made before anything else ran.
TEST_F(DailyCountersTest, SameDayOfALaterMonthStartsAgain) {
    clock.set(2026, 4, 5);
    CurrentPhase = 4;
    for (int i = 0; i < 37; ++i) {
        Daily50Medicine();
        DailySagaChallenge();
        DailyservedPatient();
    }
    EXPECT_EQ(store().getIntegerForKey("Classic Challenge5"), 37);
    clock.set(2026, 5, 5, 0, 0, 1);
    Daily50Medicine();
    DailySagaChallenge();
    DailyservedPatient();
    // Both months use this same key, so 1 instead of 38 shows that the old 37 were dropped.
    EXPECT_EQ(store().getIntegerForKey("Classic Challenge5"), 1);
    EXPECT_EQ(store().getIntegerForKey("Saga Challenge5"), 1);
    EXPECT_EQ(store().getIntegerForKey("Treatment Challenge54"), 1);
}

TEST_F(DailyCountersTest, CountsAreDurable) {
    clock.set(2026, 5, 9);
    CurrentPhase = 2;
    DailyservedPatient();
    addSagaChallengePoints(4);
    addSagaChallengePoints(0);
    // Zero and negative amounts change nothing: the total read below is 4, where plain adding
    // would give 1.
    addSagaChallengePoints(-3);
    ek::Settings::destroyInstance();  // reopened from disk
    EXPECT_EQ(store().getIntegerForKey("Treatment Challenge92"), 1);
    EXPECT_EQ(store().getIntegerForKey("Saga Challenge9"), 4);
}

}  // namespace
