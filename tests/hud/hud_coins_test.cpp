// The HUD's level coins: the coin bar, the coin steps that book them, and the hearts.
#include <gtest/gtest.h>

#include "HudTestKit.h"
#include "storage/Settings.h"

namespace {

using hudtest::HudTest;

class CoinsTest : public HudTest {
protected:
    // The key names the area first and the level second. The tests here store the target before
    // they call build.
    void setTarget(int areaNumber, int level, int coins) {
        ek::Settings::getInstance().setIntegerForKey(
            ek::formatString("Phase%d_TargetCoins_%d", areaNumber, level), coins);
    }
    int storedHearts(int areaNumber, int level) {
        return ek::Settings::getInstance().getIntegerForKey(
            ek::formatString("Phase%d_NoofHeart_Level_%d", areaNumber, level));
    }
    // A heart counts as lit at exactly 100, so a timer that is still filling is left out.
    int litHearts() const {
        int lit = 0;
        for (ek::ProgressTimer* heart : hud->heartFill) lit += heart->getPercentage() == 100.0f ? 1 : 0;
        return lit;
    }
};

// The step is coins * 100 / target: 1 coin of 3 gives 33.333332 and 5 of 12 give 41.666668. A
// different area in each row also checks that the target comes from that area's own key.
TEST_F(CoinsTest, StepIsCoinsTimes100OverTheTargetInSinglePrecision) {
    const struct {
        int area;
        int target;
        int coins;
        float step;
    } rows[] = {{1, 200, 50, 25.0f},
                {2, 3, 1, 33.333332f},
                {3, 40, 7, 17.5f},
                {4, 80, 20, 25.0f},
                {5, 12, 5, 41.666668f}};
    for (const auto& row : rows) {
        setTarget(row.area, 6, row.target);
        build(row.area, 6);
        hud->addCoins(row.coins);
        // The progress is exact straight after addCoins, before a frame has run. The bar gets
        // there later, so it is read after 0.6 s.
        EXPECT_FLOAT_EQ(hud->coinProgress, row.step) << "area " << row.area;
        advance(0.6f);
        EXPECT_FLOAT_EQ(hud->getPercentageOfTopPanel(), row.step) << "area " << row.area;
    }
}

TEST_F(CoinsTest, BarStopsAt100WhileTheProgressGoesOn) {
    setTarget(1, 2, 100);
    build(1, 2);
    // 80 and then 70 coins against a target of 100 add up to 150. The bar is capped at 100, while
    // coinProgress keeps the uncapped sum.
    hud->addCoins(80);
    hud->addCoins(70);
    EXPECT_FLOAT_EQ(hud->coinProgress, 150.0f);
    advance(0.6f);
    EXPECT_FLOAT_EQ(hud->getPercentageOfTopPanel(), 100.0f);
    EXPECT_FLOAT_EQ(hud->coinProgress, 150.0f);
}

TEST_F(CoinsTest, EachCoinIsBookedOnceByItsStep) {
    setTarget(1, 1, 100);
    build(1, 1);
    // An opening balance of 1000 keeps the total apart from the level's own count, so a mix-up of
    // the two would show.
    addTotalCoins(1000);
    hud->addCoins(5);
    hud->addCoins(5);  // side by side with the first call's steps
    tick();
    // One frame books one coin for each of the two calls: 2 in the level and 1002 in total. If the
    // calls queued up, this would be 1.
    EXPECT_EQ(hud->levelCoinCount, 2);
    EXPECT_EQ(getTotalCoins(), 1002);
    advance(0.2f);
    EXPECT_EQ(hud->levelCoinCount, 10);
    EXPECT_EQ(hud->levelCoinLabel->getString(), "10");
    EXPECT_EQ(getTotalCoins(), 1010);
    // A further second must book nothing more, which shows that the steps end after ten coins.
    advance(1.0f);
    EXPECT_EQ(getTotalCoins(), 1010);
    // The sound belongs to the call and not to the coin: two calls, ten coins, two plays.
    EXPECT_EQ(played("star collect.mp3"), 2);
}

TEST_F(CoinsTest, ZeroTargetStillBooksTheCoinsAndSkipsTheBar) {
    // A target of 0 can't be divided by. The coins are still booked, but the progress and the bar
    // stay at 0.
    setTarget(4, 3, 0);
    build(4, 3);
    hud->addCoins(10);
    hud->addCoins(4);
    advance(0.6f);
    EXPECT_EQ(hud->levelCoinCount, 14);
    EXPECT_EQ(getTotalCoins(), 14);
    EXPECT_FLOAT_EQ(hud->coinProgress, 0.0f);
    EXPECT_FLOAT_EQ(hud->getPercentageOfTopPanel(), 0.0f);
    int lines = 0;
    for (const std::string& line : logLines())
        lines += line.find("no coin target") != std::string::npos ? 1 : 0;
    // Two addCoins calls leave a single log line about the absent target.
    EXPECT_EQ(lines, 1);
}

TEST_F(CoinsTest, NoCoinsDoNothing) {
    setTarget(1, 1, 100);
    build(1, 1);
    hud->addCoins(0);
    advance(0.6f);
    EXPECT_EQ(hud->levelCoinCount, 0);
    EXPECT_EQ(getTotalCoins(), 0);
    EXPECT_FLOAT_EQ(hud->coinProgress, 0.0f);
    EXPECT_EQ(played("star collect.mp3"), 0);
}

TEST_F(CoinsTest, AreaCreditGoesToTheHud) {
    setTarget(2, 1, 50);
    build(2, 1);
    // The credit enters through the area and must arrive in the HUD: 3 coins of 50 are 6 percent.
    area->addLevelCoins(3);
    advance(0.6f);
    EXPECT_EQ(hud->levelCoinCount, 3);
    EXPECT_FLOAT_EQ(hud->coinProgress, 6.0f);
}

// The thresholds are inclusive, as the pairs 49.9/50, 64.9/65 and 89.9/90 show. One HUD serves all
// rows, so the percentages have to rise and a row adds at most one heart to those already lit.
TEST_F(CoinsTest, HeartsLightAt50And65And90) {
    build(3, 4);
    const struct {
        float percent;
        int lit;
    } rows[] = {{49.9f, 0}, {50.0f, 1}, {64.9f, 1}, {65.0f, 2}, {89.9f, 2}, {90.0f, 3}};
    for (const auto& row : rows) {
        // Setting the bar directly leaves out addCoins, so this test needs no coin target.
        hud->progressBar->setPercentage(row.percent);
        advance(0.1f);
        EXPECT_EQ(litHearts(), row.lit) << row.percent;
        EXPECT_EQ(storedHearts(3, 4), row.lit) << row.percent;
    }
}

// At 95 percent the bar is past all three thresholds at once, yet a frame lights, stores and
// sounds just one heart. The fourth tick finds nothing left to light and stays silent.
TEST_F(CoinsTest, ABarFarAheadLightsOneHeartAFrame) {
    build(1, 5);
    tick();
    hud->progressBar->setPercentage(95);
    for (int frame = 1; frame <= 3; ++frame) {
        tick();
        EXPECT_EQ(litHearts(), frame);
        EXPECT_EQ(storedHearts(1, 5), frame);
        EXPECT_EQ(played("progress bar HeartFill.mp3"), frame);
    }
    tick();
    EXPECT_EQ(played("progress bar HeartFill.mp3"), 3);
}

TEST_F(CoinsTest, StoredHeartsOnlyRise) {
    for (int areaNumber = 1; areaNumber <= 5; ++areaNumber) {
        ek::Settings::getInstance().setIntegerForKey(
            ek::formatString("Phase%d_NoofHeart_Level_%d", areaNumber, 7), 3);
        build(areaNumber, 7);
        // 60 percent lights one heart in this run, fewer than the 3 stored from a better one. The
        // lit hearts show the current run, while the stored number keeps its maximum.
        hud->progressBar->setPercentage(60);
        advance(0.1f);
        EXPECT_EQ(litHearts(), 1);
        EXPECT_EQ(storedHearts(areaNumber, 7), 3) << "area " << areaNumber;
    }
}

TEST_F(CoinsTest, ExactlyHalfTheTargetLightsTheFirstHeart) {
    setTarget(5, 9, 100);
    build(5, 9);
    // 50 coins of 100 give exactly 50 percent, so the inclusive threshold is checked through real
    // coin steps and not by setting the bar.
    hud->addCoins(50);
    advance(0.6f);
    EXPECT_EQ(litHearts(), 1);
    EXPECT_EQ(storedHearts(5, 9), 1);
}

}  // namespace
