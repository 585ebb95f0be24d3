/*
 * Checks the level clock, the customers' patience, the green-bar factor, the delays and the
 * walking speeds against tables of expected values. The functions under test take area and level
 * from the globals CurrentPhase and CurrentLevel, so each case calls playing first and the getters
 * after it. Small band helpers turn a level into a column of the expected table, and the area
 * gives the row. The walking speeds are checked against PowerUp instead.
 */
#include "hud/Tunings.h"

#include <gtest/gtest.h>

#include "../areas/AreaTestFixture.h"

namespace {

using TuningsTest = ektest::AreaTest;

void playing(int area, int level) {
    CurrentPhase = area;
    CurrentLevel = level;
}

// The level clocks of the levels' own customer counts, as minutes:seconds.
TEST_F(TuningsTest, LevelClockOfEveryAreaAtTheBandEdges) {
    // clang-format off
    const struct {
        // A row reads as area, level, customers and the expected time: {1, 2, 6, 1, 50} is area 1,
        // level 2, six customers, 1:50. More customers do not always mean more time, as the level
        // changes the formula too: in area 1, level 20 has 12:59 and level 21 has 10:59.
        int area, level, customers, minutes, seconds;
    } rows[] = {
        {1, 1, 4, 1, 0},   {1, 2, 6, 1, 50},  {1, 3, 8, 4, 59},   {1, 8, 17, 6, 59},
        {1, 20, 34, 12, 59}, {1, 21, 36, 10, 59}, {1, 30, 52, 15, 59},
        {2, 1, 4, 1, 33},  {2, 2, 6, 2, 59},  {2, 3, 8, 4, 59},   {2, 8, 17, 9, 59},
        {2, 20, 34, 18, 59}, {2, 21, 36, 23, 59}, {2, 30, 52, 33, 59},
        {3, 1, 4, 4, 33},  {3, 2, 6, 5, 59},  {3, 3, 8, 7, 59},   {3, 8, 17, 10, 59},
        {3, 20, 34, 18, 59}, {3, 21, 36, 17, 59}, {3, 30, 52, 23, 59},
        {4, 1, 4, 2, 59},  {4, 2, 6, 3, 59},  {4, 3, 8, 5, 59},   {4, 8, 17, 13, 59},
        {4, 20, 34, 27, 59}, {4, 21, 36, 32, 59}, {4, 30, 52, 46, 59},
        {5, 1, 4, 1, 0},   {5, 2, 6, 1, 50},  {5, 3, 8, 4, 59},   {5, 8, 17, 5, 59},
        {5, 20, 34, 12, 59}, {5, 21, 36, 10, 59}, {5, 30, 52, 15, 59},
    };
    // clang-format on
    for (const auto& r : rows) {
        playing(r.area, r.level);
        EXPECT_EQ(getMinutes(r.customers), r.minutes) << "area " << r.area << " level " << r.level;
        EXPECT_EQ(getSecond(r.customers), r.seconds) << "area " << r.area << " level " << r.level;
    }
}

TEST_F(TuningsTest, MoreCustomerPowerLengthensTheClock) {
    playing(1, 1);
    // Against the 1:00 for four customers in the table, three more raise the seconds to 59 while
    // the minutes stay at 1.
    EXPECT_EQ(getMinutes(7), 1);
    EXPECT_EQ(getSecond(7), 59);
}

TEST_F(TuningsTest, AreaThreeMinutesUseIntegerDivisionsAndSecondsRealOnes) {
    playing(3, 3);
    EXPECT_EQ(getMinutes(8), 7);  // (8 div 2) x 1.1 = 4.4, + 3
    EXPECT_EQ(getMinutes(9), 7);  // 9 div 2 is still 4
    EXPECT_EQ(getSecond(9), 59);
    playing(3, 8);
    // Minutes are cut down to a whole number, so a product just under 7 would lose a full minute
    // and give 9.
    EXPECT_EQ(getMinutes(15), 10);  // 5 x 1.4 is 7 in single precision too
}

TEST_F(TuningsTest, SecondsNeverGoNegativeForSmallCounts) {
    for (int area = 1; area <= 5; ++area) {
        for (int level : {1, 2, 3, 8, 21}) {
            playing(area, level);
            for (int n = 0; n <= 60; ++n) {
                EXPECT_GE(getSecond(n), 0) << area << " " << level << " " << n;
                EXPECT_LE(getSecond(n), 59) << area << " " << level << " " << n;
            }
        }
    }
    playing(1, 1);
    EXPECT_EQ(getMinutes(3), 0);
    EXPECT_EQ(getSecond(3), 0);  // x = 0.75 would give -25
    EXPECT_EQ(getSecond(0), 0);
}

// The patience bands: levels 1-2, 3-7, 8-13, 14-19, 20 and 21-30.
int patienceBand(int level) {
    // The limits are tested from low to high, so each return also means that the level lies above
    // the previous limit.
    if (level <= 2) return 0;
    if (level <= 7) return 1;
    if (level <= 13) return 2;
    if (level <= 19) return 3;
    if (level == 20) return 4;
    return 5;
}

// The green-bar bands: levels 1-2, 3-7, 8-19 and 20-30.
int greenBand(int level) {
    // Level 20 already belongs to the top band here, while patience gives it a band of its own.
    if (level <= 2) return 0;
    if (level <= 7) return 1;
    if (level <= 19) return 2;
    return 3;
}

TEST_F(TuningsTest, PatienceOfEveryAreaAndLevel) {
    const float seconds[5][6] = {
        {30, 45, 55, 50, 50, 60}, {40, 60, 70, 70, 80, 80}, {80, 90, 90, 90, 90, 90},
        {30, 50, 60, 60, 70, 70}, {30, 40, 50, 50, 60, 60},
    };
    for (int area = 1; area <= 5; ++area) {
        for (int level = 1; level <= 30; ++level) {
            playing(area, level);
            // The argument 999 shows that the result hangs on area and level alone. Area 2 at
            // level 14 is band 3, so seconds[1][3] gives 70.
            EXPECT_FLOAT_EQ(getPassionsOfCustomer(999), seconds[area - 1][patienceBand(level)])
                << "area " << area << " level " << level;
        }
    }
}

TEST_F(TuningsTest, GreenBarFactorOfEveryAreaAndLevel) {
    // Factors need not rise with the level: area 4 falls from 0.25 at level 7 to 0.2 at level 8.
    const float factors[5][4] = {
        {0.1f, 0.15f, 0.2f, 0.3f},  {0.1f, 0.3f, 0.35f, 0.4f}, {0.1f, 0.2f, 0.25f, 0.3f},
        {0.2f, 0.25f, 0.2f, 0.35f}, {0.1f, 0.15f, 0.2f, 0.3f},
    };
    for (int area = 1; area <= 5; ++area) {
        for (int level = 1; level <= 30; ++level) {
            playing(area, level);
            EXPECT_FLOAT_EQ(getGreenProgressPassionsOfCusomer(999), factors[area - 1][greenBand(level)])
                << "area " << area << " level " << level;
        }
    }
}

TEST_F(TuningsTest, DelayAndWalkingSpeeds) {
    const float delays[] = {3, 5, 3, 3, 3};
    for (int area = 1; area <= 5; ++area) {
        for (int level = 1; level <= 30; ++level) {
            playing(area, level);
            EXPECT_FLOAT_EQ(getDelayBetweenCustomer(999), delays[area - 1])
                << "area " << area << " level " << level;
        }
    }
    for (int power : {-1, 1, 2, 3, 4}) {
        PowerUp = power;
        EXPECT_FLOAT_EQ(getWalkingSpeedDoctor(1), 0.015f) << power;
        EXPECT_FLOAT_EQ(getWalkingSpeedCustomer(1), 0.02f);
    }
    // PowerUp 0 is the special case: it cuts the doctor's value to a third and leaves the
    // customers' unchanged.
    PowerUp = 0;
    EXPECT_FLOAT_EQ(getWalkingSpeedDoctor(1), 0.005f);
    EXPECT_FLOAT_EQ(getWalkingSpeedCustomer(1), 0.02f);
}

TEST_F(TuningsTest, OutOfRangeAreaAndLevelFallBackToTheNearestRow) {
    playing(0, 0);
    EXPECT_FLOAT_EQ(getPassionsOfCustomer(0), 30.0f);
    EXPECT_EQ(getMinutes(4), 1);
    // Area 9 is read as area 5 and level 45 as the top band, hence 60; area 4 would give 70.
    playing(9, 45);
    EXPECT_FLOAT_EQ(getPassionsOfCustomer(0), 60.0f);
    EXPECT_FLOAT_EQ(getDelayBetweenCustomer(0), 3.0f);
}

}  // namespace
