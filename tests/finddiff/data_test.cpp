/*
 * Checks the game's stored progress, its hint refill timer and its level tables through plain
 * functions. Most state lives in the settings store under string keys, so the tests write a key
 * and call a function, or call a function and read the key back. The refill tests also set and
 * advance a controllable clock, where storing a start time must come after setting the clock. Mode
 * and spot count tests share the global selected mode, which has to be set before the calls that
 * depend on it.
 */
#include <vector>

#include "finddiff_fixture.h"
#include "storage/Settings.h"

using ektest::FindDiffTest;

namespace {
// The instance is fetched on each call and not kept, because one test destroys it and the next
// access must reach the reopened store.
ek::Settings& store() {
    return ek::Settings::getInstance();
}
}  // namespace

TEST_F(FindDiffTest, FirstRunSeedsTheDefaultsOnce) {
    GlobalConfigFD();
    EXPECT_TRUE(store().getBoolForKey("IsFindDiffFirstTime"));
    EXPECT_EQ(store().getIntegerForKey("UDGameCoin"), 1000);
    EXPECT_EQ(store().getIntegerForKey("UDGameHint"), 5);
    EXPECT_EQ(store().getIntegerForKey("ReachLevel_1"), 1);
    EXPECT_EQ(store().getIntegerForKey("IsLockChapter_1"), 0);
    EXPECT_TRUE(store().getBoolForKey("isChapterUnlockEffect"));
    EXPECT_EQ(store().getIntegerForKey("StarRewardCounter"), 1);

    // Coins and hints are changed to values that differ from the seeds, so a second seeding would
    // show as 1000 and 5.
    addHintFD(-5);
    store().setIntegerForKey("UDGameCoin", 20);
    GlobalConfigFD();
    EXPECT_EQ(getHintFD(), 0);
    EXPECT_EQ(getCoinFD(), 20);
}

TEST_F(FindDiffTest, SeedsSurviveAReopenOfTheStore) {
    GlobalConfigFD();
    // Destroying the instance makes the next access read the values back from storage, not from
    // memory.
    ek::Settings::destroyInstance();
    EXPECT_TRUE(store().getBoolForKey("IsFindDiffFirstTime"));
    EXPECT_EQ(store().getIntegerForKey("UDGameCoin"), 1000);
    EXPECT_EQ(store().getIntegerForKey("UDGameHint"), 5);
}

TEST_F(FindDiffTest, NegativeCoinsResetToZero) {
    store().setIntegerForKey("UDGameCoin", -20);
    EXPECT_EQ(getCoinFD(), 0);
    // Reading the coins also writes the correction back, so the negative value does not remain in
    // the store.
    EXPECT_EQ(store().getIntegerForKey("UDGameCoin"), 0);
    store().setIntegerForKey("UDGameCoin", 35);
    EXPECT_EQ(getCoinFD(), 35);
}

TEST_F(FindDiffTest, ReachedLevelOnlyRises) {
    setReachLevelFD(2, 9);
    setReachLevelFD(2, 5);
    EXPECT_EQ(getReachLevelFD(2), 9);
    setReachLevelFD(2, 9);
    EXPECT_EQ(getReachLevelFD(2), 9);
    setReachLevelFD(2, 10);
    EXPECT_EQ(getReachLevelFD(2), 10);
}

TEST_F(FindDiffTest, ChapterLocks) {
    // No lock is stored by this test before these reads: chapter 4 then counts as locked and
    // chapter 2 as open.
    EXPECT_TRUE(getChapterLockFD(4));
    EXPECT_FALSE(getChapterLockFD(2));
    // An open chapter stays open whatever is asked, and raises the unlock effect.
    setChapterLockFD(2, true);
    EXPECT_FALSE(getChapterLockFD(2));
    EXPECT_TRUE(store().getBoolForKey("isChapterUnlockEffect"));
    store().setIntegerForKey("IsLockChapter_3", 1);
    setChapterLockFD(3, false);
    EXPECT_FALSE(getChapterLockFD(3));
}

TEST_F(FindDiffTest, HintRefillAgainstTheClock) {
    clock.set(2026, 3, 15, 10, 0, 0);
    // Nothing stored: the start lies in the previous year, so a hint comes at once.
    EXPECT_EQ(getHintTime(), 300);
    EXPECT_EQ(getHintFD(), 1);
    // Months are stored from 0, so March is 2, while days of the month are stored from 1.
    EXPECT_EQ(store().getIntegerForKey("Hint_TimerSavedMonth"), 2);
    EXPECT_EQ(store().getIntegerForKey("Hint_TimerSavedMonthOfTheDay"), 15);
    EXPECT_EQ(store().getIntegerForKey("Hint_TimerSavedHour"), 10);

    clock.advance(120);
    EXPECT_EQ(getHintTime(), 180);
    // Progress is the percentage of the 300 seconds still left: 180 / 300 gives 60.
    EXPECT_EQ(getHintProgress(), 60);
    clock.advance(180);  // exactly 300 s
    // The period ends after more than 300 seconds. At exactly 300 nothing is left but no hint is
    // granted; one second later the hint comes and a new period starts.
    EXPECT_EQ(getHintTime(), 0);
    EXPECT_EQ(getHintProgress(), 0);
    EXPECT_EQ(getHintFD(), 1);
    clock.advance(1);
    EXPECT_EQ(getHintTime(), 300);
    EXPECT_EQ(getHintFD(), 2);
    // Long over: still one hint per call, and the period restarts now.
    clock.advance(3600);
    EXPECT_EQ(getHintTime(), 300);
    EXPECT_EQ(getHintFD(), 3);
    // A second call at the same moment grants nothing, as the first one moved the start to now.
    // The hour away would have held 12 periods, yet it gave one hint.
    EXPECT_EQ(getHintTime(), 300);
    EXPECT_EQ(getHintFD(), 3);
}

TEST_F(FindDiffTest, HintRefillWithTheClockSetBack) {
    clock.set(2026, 3, 15, 10, 0, 0);
    SetHintTime();
    clock.set(2026, 3, 15, 9, 0, 0);
    // The start lies an hour ahead of now, which gives a full period and no hint instead of a
    // longer wait.
    EXPECT_EQ(getHintTime(), 300);
    EXPECT_EQ(getHintFD(), 0);
    // This is 301 seconds after the first start and over an hour after the set-back time, so the
    // period is over counted from either.
    clock.set(2026, 3, 15, 10, 5, 1);
    EXPECT_EQ(getHintTime(), 300);
    EXPECT_EQ(getHintFD(), 1);
}

// Over New Year a December start must still end its period on time, and a start lying ahead of now
// (the clock set back by months, or across a year) must neither grant a hint nor stall the refill.
TEST_F(FindDiffTest, HintRefillOverNewYearAndAClockSetBackByMonths) {
    struct Case {
        int startYear, startMonth, startDay, startHour, startMinute;
        int nowYear, nowMonth, nowDay, nowHour, nowMinute;
        int hintsAtNow;  // granted by the first call
        const char* what;
    };
    const Case cases[] = {
        {2026, 12, 31, 23, 58, 2027, 1, 1, 0, 1, 0, "December start read in January, 3 min in"},
        {2026, 12, 31, 23, 50, 2027, 1, 1, 0, 1, 1, "December start read in January, period over"},
        {2026, 9, 20, 12, 0, 2026, 3, 15, 10, 0, 0, "clock set back by six months"},
        {2026, 12, 10, 8, 0, 2027, 2, 1, 8, 0, 1, "December start read in February, long over"},
        {2027, 1, 10, 8, 0, 2026, 9, 15, 10, 0, 0, "clock set back across a year"},
        {2024, 6, 1, 8, 0, 2026, 6, 1, 8, 0, 1, "two years old"},
    };
    // Hints are reset for each case, so the expected numbers are absolute. The start is stored by
    // setting the clock to it and calling the function, then the clock moves to the moment of
    // reading.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().setIntegerForKey("UDGameHint", 0);
        clock.set(c.startYear, c.startMonth, c.startDay, c.startHour, c.startMinute, 0);
        SetHintTime();
        clock.set(c.nowYear, c.nowMonth, c.nowDay, c.nowHour, c.nowMinute, 0);
        const int left = getHintTime();
        EXPECT_EQ(getHintFD(), c.hintsAtNow);
        // This picks out the first row, the one case still inside its period: 3 minutes have gone,
        // leaving 120. In the others the period begins again at the reading, either after a grant
        // or because the start lay ahead.
        if (c.hintsAtNow == 0 && c.startMonth == 12 && c.nowMonth == 1) {
            EXPECT_EQ(left, 300 - 3 * 60);
        } else {
            EXPECT_EQ(left, 300);
        }
        // Whatever the start, a hint follows at most 300 s later.
        clock.advance(301);
        // Since a start lying ahead was replaced by the time of reading, 301 seconds are enough in
        // each case. The first row is then 481 seconds from its start.
        EXPECT_EQ(getHintTime(), 300);
        EXPECT_EQ(getHintFD(), c.hintsAtNow + 1);
    }
}

TEST_F(FindDiffTest, HintStartKeepsItsYearAndAStoreWithoutItReadsThisYear) {
    clock.set(2027, 1, 10, 8, 0, 0);
    SetHintTime();
    EXPECT_EQ(store().getIntegerForKey("Hint_TimerSavedYear"), 2027);
    EXPECT_EQ(store().getIntegerForKey("Hint_TimerSavedMonth"), 0);

    // A store from before the year was kept: the start is placed in this year, a December one read
    // in January in the last.
    store().deleteValueForKey("Hint_TimerSavedYear");
    clock.set(2027, 1, 10, 8, 2, 0);
    // Two minutes after the start, with the missing year taken as 2027, 300 - 120 = 180 are left.
    EXPECT_EQ(getHintTime(), 180);
    store().setIntegerForKey("Hint_TimerSavedMonth", 11);
    store().setIntegerForKey("Hint_TimerSavedMonthOfTheDay", 31);
    store().setIntegerForKey("Hint_TimerSavedHour", 23);
    store().setIntegerForKey("Hint_TimerSavedMin", 58);
    store().deleteValueForKey("Hint_TimerSavedYear");
    clock.set(2027, 1, 1, 0, 1, 0);
    // 31 December 23:58 is taken as 2026, three minutes ago, so 120 are left. Placed in 2027 it
    // would lie ahead of now and give 300.
    EXPECT_EQ(getHintTime(), 120);
    EXPECT_EQ(getHintFD(), 0);
}

TEST_F(FindDiffTest, StarRewardSecondsAddUp) {
    addStarRewardSecond(100);
    addStarRewardSecond(100);
    // The second call adds to the stored value and does not replace it.
    EXPECT_EQ(store().getIntegerForKey("StarRewardSecond"), 200);
}

TEST_F(FindDiffTest, LevelNumbers) {
    // Levels are numbered through in chapters of 25: (3 - 1) * 25 + 13 = 63.
    EXPECT_EQ(getLevelNumber(3, 13), 63);
    EXPECT_EQ(getLevelNumber(1, 1), 1);
    EXPECT_EQ(getLevelNumber(2, 3), 28);
}

TEST_F(FindDiffTest, PerLevelModesCountsAndNames) {
    const int modes[25] = {5000, 5000, 5000, 5000, 5000, 5006, 5002, 5000, 5003, 5006, 5000, 5005, 5001,
                           5003, 5006, 5007, 5006, 5005, 5003, 5007, 5005, 5001, 5006, 5005, 5007};
    const int counts[25] = {6, 6, 6, 6, 6, 6, 6, 6, 5, 6, 7, 7, 7, 7, 7, 8, 7, 7, 7, 8, 7, 7, 7, 7, 8};
    for (int chapter = 1; chapter <= 3; ++chapter) {
        for (int level = 1; level <= 25; ++level) {
            SCOPED_TRACE(testing::Message() << "chapter " << chapter << " level " << level);
            EXPECT_EQ(getModeInLevel(30000, chapter, level), modes[level - 1]);
            // The spot count depends on this global as well as on the level: level 9 gives 5 under
            // mode 5003 but 6 under 5000, as checked below. It must match the level before the
            // count is asked for.
            SelectedLevelMode = modes[level - 1];
            // The very first level is an exception, with 5 spots where level 1 of the other
            // chapters has 6.
            const int expected = chapter == 1 && level == 1 ? 5 : counts[level - 1];
            EXPECT_EQ(getNumberOfSpotFindInLevel(chapter, level), expected);
        }
    }
    SelectedLevelMode = 5001;
    // Level 0, or a first argument of 1 in place of 30000, returns the selected mode. Level 3
    // shows this clearly, as its table mode is 5000 and not 5001.
    EXPECT_EQ(getModeInLevel(30000, 1, 0), 5001);
    EXPECT_EQ(getModeInLevel(1, 1, 3), 5001);
    SelectedLevelMode = 5000;
    EXPECT_EQ(getNumberOfSpotFindInLevel(1, 9), 6);
    EXPECT_EQ(getNumberOfSpotFindInLevel(1, 10), 7);

    const char* names[7][2] = {{"1", "Normal Level"},    {"13", "Time Level"}, {"7", "Bonus Level"},
                               {"9", "Robo Level"},      {"12", "Gray Level"}, {"6", "Flipped Level"},
                               {"16", "Difficult Level"}};
    for (const auto& row : names) EXPECT_EQ(getModeNameForLevelScreen(std::stoi(row[0])), row[1]);
}

TEST_F(FindDiffTest, SpotTableShape) {
    const int chapter1[25] = {15, 13, 13, 13, 14, 13, 14, 14, 14, 14, 13, 13, 13,
                              12, 13, 14, 12, 14, 13, 12, 14, 13, 12, 13, 11};
    const int chapter2[25] = {14, 13, 11, 14, 13, 12, 12, 13, 13, 14, 14, 12, 14,
                              11, 10, 11, 11, 11, 14, 12, 12, 12, 13, 12, 12};
    int total = 0;
    for (int level = 1; level <= 25; ++level) {
        // Both arrays start at 0 while levels start at 1. The level is printed on failure because
        // several levels share the same size.
        EXPECT_EQ(getPositionForLevel(1, level).size(), static_cast<size_t>(chapter1[level - 1])) << level;
        EXPECT_EQ(getPositionForLevel(2, level).size(), static_cast<size_t>(chapter2[level - 1])) << level;
        EXPECT_EQ(getPositionForLevel(3, level).size(), 14u) << level;
        for (int chapter = 1; chapter <= 3; ++chapter)
            total += static_cast<int>(getPositionForLevel(chapter, level).size());
    }
    // The sum ties the three chapters together: 329 + 310 + 14 * 25 = 989.
    EXPECT_EQ(total, 989);
    // A chapter or level past the end of the table gives an empty list, so callers can test for
    // that.
    EXPECT_TRUE(getPositionForLevel(4, 1).empty());
    EXPECT_TRUE(getPositionForLevel(1, 26).empty());

    const std::vector<ek::Vec2> first = {{485, 85},  {563, 158}, {457, 167}, {90, 134},  {347, 77},
                                         {326, 183}, {184, 61},  {468, 30},  {426, 117}, {120, 29},
                                         {386, 247}, {331, 18},  {631, 340}, {117, 406}, {344, 385}};
    const std::vector<ek::Vec2> fifteen = {{30, 315}, {151, 353}, {31, 159},  {135, 237}, {34, 34},
                                           {332, 43}, {382, 136}, {508, 174}, {474, 16},  {218, 282}};
    // Vectors compare element by element, so the order of the spots is checked along with their
    // coordinates.
    EXPECT_EQ(getPositionForLevel(1, 1), first);
    EXPECT_EQ(getPositionForLevel(2, 15), fifteen);
    EXPECT_EQ(getPositionForLevel(3, 19), getPositionForLevel(2, 19));
    // The size check above has already required 14 entries for this level, so the loop does run;
    // its spots are all at the origin.
    for (const ek::Vec2& p : getPositionForLevel(3, 25)) EXPECT_EQ(p, ek::Vec2(0, 0));
}
