// The daily bonus: the streak moved at build time, the boxes of the streak's block and which pay.
#include <gtest/gtest.h>

#include "KillPoints.h"
#include "RewardsTestKit.h"
#include "hud/Balances.h"
#include "hud/ScorePanel.h"
#include "rewards/DailyBonusPopup.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace ektest {
namespace {

class BonusTest : public RewardsTest {
protected:
    // A popup built on the 15th after a build on `lastDay` with the stored count `count`; the whole
    // date of that build is `lastDate` (yyyymmdd), or not stored when 0.
    DailyBonusPopup* build(int lastDay, int count, int lastDate = 0) {
        store().setIntegerForKey("DailyBonusDate", lastDay);
        store().setIntegerForKey("CurrentDayCount", count);
        if (lastDate) {
            store().setIntegerForKey("DailyBonusStreakDate", lastDate);
        } else {
            store().deleteValueForKey("DailyBonusStreakDate");
        }
        DailyBonusPopup* popup = DailyBonusPopup::create();
        host->addChild(popup, 100000);
        return popup;
    }
};

TEST_F(BonusTest, StreakTableGivesTheBlockTodaysBoxAndEachBoxsCoins) {
    struct Case {
        int streak;
        int todayBox;
        int firstDay;
        int todayCoins;
    };
    const Case cases[] = {{1, 0, 1, 10},   {2, 1, 1, 20},    {8, 7, 1, 80},    {9, 0, 9, 90},
                          {16, 7, 9, 160}, {17, 0, 17, 170}, {25, 0, 25, 250}, {31, 6, 25, 310}};
    for (const Case& c : cases) {
        DailyBonusPopup* popup = build(14, c.streak - 1);
        EXPECT_EQ(popup->streak, c.streak);
        EXPECT_EQ(popup->todayBox, c.todayBox) << c.streak;
        ASSERT_EQ(popup->dayLabels.size(), 8u);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(popup->dayLabels[i]->getString(), "Day " + std::to_string(c.firstDay + i)) << c.streak;
            EXPECT_EQ(popup->coinLabels[i]->getString(), std::to_string((c.firstDay + i) * 10)) << c.streak;
        }
        EXPECT_EQ(popup->coinLabels[c.todayBox]->getString(), std::to_string(c.todayCoins));
        EXPECT_EQ(store().getIntegerForKey("DailyBonusDate"), 15);
        popup->removeFromParent();
    }
}

TEST_F(BonusTest, OnlyTheDayAfterTheLastBuildContinuesTheStreak) {
    struct Case {
        int year, month, day;
        int lastDay;
        int streak;
    };
    const Case cases[] = {
        {2026, 3, 15, 14, 5},  // the next day
        {2026, 3, 15, 13, 1},  // a day left out
        {2026, 3, 15, 15, 1},  // a second build the same day
        {2026, 4, 1, 31, 1},   // a new month
    };
    for (const Case& c : cases) {
        clock.set(c.year, c.month, c.day);
        DailyBonusPopup* popup = build(c.lastDay, 4);
        EXPECT_EQ(store().getIntegerForKey("CurrentDayCount"), c.streak) << c.lastDay;
        EXPECT_EQ(store().getIntegerForKey("DailyBonusDate"), c.day);
        popup->removeFromParent();
    }
}

TEST_F(BonusTest, ADayNumberOneMoreInALaterMonthIsAGap) {
    struct Case {
        int month, day;  // 2026
        int lastDate;    // yyyymmdd of the last build; 0: a store from before the date was kept
        int streak;
    };
    const Case cases[] = {
        {7, 6, 20260705, 5},  // the next day
        {7, 6, 20260605, 1},  // a month and a day later
        {7, 6, 20250705, 1},  // a year and a day later
        {7, 6, 0, 5},         // no date kept: the day numbers decide
        {8, 1, 20260731, 1},  // a new month, as before
    };
    for (const Case& c : cases) {
        clock.set(2026, c.month, c.day);
        DailyBonusPopup* popup = build(c.lastDate ? c.lastDate % 100 : c.day - 1, 4, c.lastDate);
        EXPECT_EQ(store().getIntegerForKey("CurrentDayCount"), c.streak) << c.lastDate;
        EXPECT_EQ(store().getIntegerForKey("DailyBonusStreakDate"), 20260000 + c.month * 100 + c.day);
        popup->removeFromParent();
    }
}

// A kill while the popup is built leaves the streak and its date both moved or both as they were:
// a raised count with the old date would break the streak the next day.
TEST_F(BonusTest, TheStreakAndItsDateReachTheFileInOneFlush) {
    struct Case {
        int lastDay;
        int count;
        int streak;
    };
    for (const Case& c : {Case{14, 4, 5}, Case{12, 4, 1}}) {
        SCOPED_TRACE(c.lastDay);
        store().setIntegerForKey("DailyBonusDate", c.lastDay);
        store().setIntegerForKey("CurrentDayCount", c.count);
        const KillPoints kills({"CurrentDayCount", "DailyBonusDate"});
        DailyBonusPopup* popup = DailyBonusPopup::create();
        host->addChild(popup, 100000);
        ASSERT_EQ(store().getIntegerForKey("CurrentDayCount"), c.streak);
        EXPECT_EQ(kills.count([&](const KillPoints::State& s) {
            return (s.at("CurrentDayCount") == std::to_string(c.streak)) != (s.at("DailyBonusDate") == "15");
        }),
                  0);
        popup->removeFromParent();
    }
}

TEST_F(BonusTest, StreakThirtyOneBoxSixPays310OnceAndTheNextBoxNothing) {
    DailyBonusPopup* popup = build(14, 30);
    ek::WeakPtr<DailyBonusPopup> alive(popup);
    advance(3.2f);  // shown, boxes popped in
    tapNode(popup->boxes[7]);
    advance(0.1f);
    EXPECT_EQ(getTotalCoins(), 0);
    tapNode(popup->boxes[6]);
    tapNode(popup->boxes[5]);  // touches are off after the first payment
    EXPECT_EQ(getTotalCoins(), 310);
    advance(1.55f);
    EXPECT_EQ(alive.get(), nullptr);
}

TEST_F(BonusTest, AnEarlierBoxPaysItsOwnCoinsAndCloseNothing) {
    DailyBonusPopup* popup = build(14, 5);  // streak 6, today's box 5
    advance(3.2f);
    tapNode(popup->boxes[3]);
    EXPECT_EQ(getTotalCoins(), 40);

    DailyBonusPopup* second = build(14, 5);
    ek::WeakPtr<DailyBonusPopup> alive(second);
    advance(3.2f);
    tapNode(second->closeButton);
    advance(0.8f);
    EXPECT_EQ(alive.get(), nullptr);
    EXPECT_EQ(getTotalCoins(), 40);
    EXPECT_TRUE(isOpenStorePopup);
}

TEST_F(BonusTest, ThePaidCoinsShowOnTheBonusesOwnStripAboveTheBoard) {
    store().setIntegerForKey("TotalCoins", 500);
    DailyBonusPopup* popup = build(14, 1);  // streak 2, box 1 pays 20
    ScorePanel* strip = nullptr;
    for (ek::Node* child : popup->getChildren()) {
        if (auto* panel = dynamic_cast<ScorePanel*>(child)) strip = panel;
    }
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getLocalZOrder(), 100);
    EXPECT_GT(strip->getLocalZOrder(), popup->content->getLocalZOrder());
    advance(3.2f);
    tapNode(popup->boxes[1]);
    tick();
    EXPECT_EQ(strip->coinLabel->getString(), "520");
}

TEST_F(BonusTest, TheBoxesStandInTwoRowsOfFour) {
    DailyBonusPopup* popup = build(14, 1);
    ASSERT_EQ(popup->boxes.size(), 8u);
    const ek::Vec2 at[8] = {{220, 475}, {405, 475}, {590, 475}, {775, 475},
                            {220, 240}, {405, 240}, {590, 240}, {775, 240}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(popup->boxes[i]->getPosition(), at[i]) << "box " << i;
}

}  // namespace
}  // namespace ektest
