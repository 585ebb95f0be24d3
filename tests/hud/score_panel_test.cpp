/*
 * Runs the score strip in a scene under a settable wall clock and reads back its labels, its timer
 * and the stored balances. A test writes the balance and, where it matters, the last refill stamp,
 * then builds the strip, then moves time on or taps. That order counts: toys owed for past time
 * are already credited when build returns. Two clocks are in play: advance runs the frames and the
 * countdown, while clock.set moves the wall time from which new stamps are written.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "core/Globals.h"
#include "frontend/LevelFinishPopup.h"
#include "hud/ScorePanel.h"
#include "rewards/StorePopup.h"
#include "scene/Label.h"
#include "storage/Settings.h"

namespace {

ek::Settings& store() {
    return ek::Settings::getInstance();
}

class ScorePanelTest : public ektest::GameTest {
protected:
    // The refill stamp at the given local time of the fixture's day (2026-03-15).
    static void stampAt(int hour, int minute, int second) {
        // Months count from zero here, so 2 is March. The stamp has to be stored before build,
        // which works out the elapsed time from it.
        store().setIntegerForKey("ShopGlobalTimerSavedMonth1", 2);
        store().setIntegerForKey("ShopGlobalTimerSavedMonthOfTheDay1", 15);
        store().setIntegerForKey("ShopGlobalTimerSavedHour1", hour);
        store().setIntegerForKey("ShopGlobalTimerSavedMin1", minute);
        store().setIntegerForKey("ShopGlobalTimerSavedSec1", second);
    }
    static int toys() { return store().getIntegerForKey("TotalToys"); }

    ScorePanel* build(ek::Node* host = nullptr) {
        ScorePanel* strip = ScorePanel::create();
        if (!strip) return nullptr;
        (host ? host : static_cast<ek::Node*>(scene()))->addChild(strip, 5);
        return strip;
    }
};

TEST_F(ScorePanelTest, TheCountdownRunsOutAndGrantsTheFiftiethToy) {
    clock.set(2026, 3, 15, 10, 0, 0);
    stampAt(9, 59, 0);
    store().setIntegerForKey("TotalToys", 49);
    ScorePanel* strip = build();
    ASSERT_NE(strip, nullptr);
    // The stamp is 60 s old and a period lasts 180 s, so 120 s are left.
    EXPECT_EQ(strip->toyTimerLabel->getString(), "02:00");
    EXPECT_TRUE(strip->toyTimer->isVisible());
    advance(119.0f);
    EXPECT_EQ(strip->toyTimerLabel->getString(), "00:01");
    EXPECT_EQ(toys(), 49);
    // The wall clock has moved on meanwhile; the new stamp is taken from it.
    clock.set(2026, 3, 15, 10, 2, 0);
    advance(1.0f);
    EXPECT_EQ(toys(), 50);
    EXPECT_FALSE(strip->toyTimer->isVisible());
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedMin1"), 2);
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedHour1"), 10);
    EXPECT_EQ(store().getIntegerForKey("Saga Challenge15"), 1);
    // update copies the stored balance into the label; a step of zero does so without moving time
    // on.
    strip->update(0.0f);
    EXPECT_EQ(strip->toyLabel->getString(), "50");

    // At 50 the next run-out gives nothing and the timer stays hidden.
    advance(180.0f);
    EXPECT_EQ(toys(), 50);
    EXPECT_FALSE(strip->toyTimer->isVisible());
    EXPECT_EQ(store().getIntegerForKey("Saga Challenge15"), 1);
}

TEST_F(ScorePanelTest, AnOldStampCreditsTheWholePeriodsAndTheCountdownStartsAtThree) {
    clock.set(2026, 3, 15, 10, 0, 0);
    stampAt(9, 43, 20);  // 1000 s ago: five whole periods
    store().setIntegerForKey("TotalToys", 10);
    ScorePanel* strip = build();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(toys(), 15);
    // The 100 s beyond the five periods (1000 - 5 x 180) are not carried over: the countdown shows
    // 03:00, not 01:20.
    EXPECT_EQ(strip->toyTimerLabel->getString(), "03:00");
    advance(1.0f);
    EXPECT_EQ(strip->toyTimerLabel->getString(), "02:59");
}

TEST_F(ScorePanelTest, FiftyToysOrMoreStampAtOnceAndHideTheTimer) {
    clock.set(2026, 3, 15, 11, 22, 33);
    store().setIntegerForKey("TotalToys", 50);
    ScorePanel* strip = build();
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->toyTimer->isVisible());
    // The test stores no stamp itself, so these must be the clock's 11:22:33, written during
    // build.
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedHour1"), 11);
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedMin1"), 22);
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedSec1"), 33);
    EXPECT_EQ(toys(), 50);
}

TEST_F(ScorePanelTest, CountersFollowTheBalancesEveryFrame) {
    store().setIntegerForKey("TotalToys", 60);
    ScorePanel* strip = build();
    ASSERT_NE(strip, nullptr);
    store().setIntegerForKey("TotalCoins", 1234);
    store().setIntegerForKey("TotalDiamond", 56);
    tick();
    EXPECT_EQ(strip->coinLabel->getString(), "1234");
    EXPECT_EQ(strip->diamondLabel->getString(), "56");
    EXPECT_EQ(strip->toyLabel->getString(), "60");
}

TEST_F(ScorePanelTest, ThePlusButtonsOpenTheStoreOnTheirTabOnlyWhileAllowed) {
    store().setIntegerForKey("TotalToys", 60);
    ScorePanel* strip = build();
    ASSERT_NE(strip, nullptr);
    advance(2.1f);  // the strip takes taps 2 s after its build

    isOpenStorePopup = false;
    tapNode(strip->coinPlus);
    // With the flag down the tap must not even create the store, so the getter still gives null.
    EXPECT_EQ(strip->getStorePopup(), nullptr);

    isOpenStorePopup = true;
    tapNode(strip->diamondPlus);
    StorePopup* shop = strip->getStorePopup();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getParent(), strip);
    EXPECT_EQ(shop->getLocalZOrder(), -1);
    // Tabs are told apart by number: 100 for coins, 1100 for diamonds and 2100 for toys.
    EXPECT_EQ(shop->getTab(), 1100);
    EXPECT_TRUE(shop->isShown());
    shop->HidePopup();

    tapNode(strip->toyCounter);
    EXPECT_EQ(strip->getStorePopup(), shop);  // made once, kept
    EXPECT_EQ(shop->getTab(), 2100);
    shop->HidePopup();

    strip->HideToyPanel();
    // With its panel hidden the toy button no longer opens anything. The coin tap that follows
    // still works, so it is the hidden panel and not the flag that stopped this one.
    tapNode(strip->toyPlus);
    EXPECT_FALSE(shop->isShown());
    tapNode(strip->coinCounter);
    EXPECT_EQ(shop->getTab(), 100);
}

TEST_F(ScorePanelTest, InTheLevelFinishPopupTheStoreOpensAtThreeHundred) {
    store().setIntegerForKey("TotalToys", 60);
    LevelFinishPopup* finish = LevelFinishPopup::create();
    scene()->addChild(finish);
    ScorePanel* strip = build(finish);
    ASSERT_NE(strip, nullptr);
    advance(2.1f);
    tapNode(strip->coinPlus);
    ASSERT_NE(strip->getStorePopup(), nullptr);
    // The strip sits in the finish popup here instead of directly in the scene, and the store is
    // placed to suit that parent.
    EXPECT_EQ(strip->getStorePopup()->getPositionX(), 300.0f);
}

}  // namespace
