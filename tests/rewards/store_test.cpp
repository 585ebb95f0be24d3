// The store: tabs, the free items' video payments in poll order and their shared five-minute
// cool-down against the fixture's clock.
#include <gtest/gtest.h>

#include "Kept.h"
#include "KillPoints.h"
#include "RewardsTestKit.h"
#include "hud/Balances.h"
#include "hud/Refills.h"
#include "rewards/StorePopup.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace ektest {
namespace {

class StoreTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        store().setBoolForKey("TimeOver_Coin", true);
    }
    StorePopup* build() {
        StorePopup* popup = StorePopup::create();
        host->addChild(popup, 10000, 2373);
        return popup;
    }
    // A payment's own writes, as the poll makes them.
    void paidNow() {
        setSystemTime("Coin");
        store().setBoolForKey("TimeOver_Coin", false);
    }
    static std::string clockText(StorePopup* popup, int tab) {
        ek::Node* clock = popup->freeItem(tab)->getChildByTag(5555);
        if (!clock || clock->getChildren().empty()) return "";
        auto* label = dynamic_cast<ek::Label*>(clock->getChildren().front());
        return label ? label->getString() : "";
    }
    static void tapFree(StorePopup* popup, int tab) {
        ek::ui::Button* item = popup->freeItem(tab);
        if (tab == 100) popup->CoinButtonPressed(item, ek::ui::Widget::TouchEventType::ENDED);
        if (tab == 1100) popup->DiamondButtonPressed(item, ek::ui::Widget::TouchEventType::ENDED);
        if (tab == 2100) popup->ToysButtonPressed(item, ek::ui::Widget::TouchEventType::ENDED);
    }
    // Time passing as on a device: frames and the wall clock together, second by second (the clock
    // steps half way through each second, so each tick reads its own second).
    void live(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            advance(0.5f);
            clock.advance(1);
            advance(0.5f);
        }
    }
    static constexpr int kTabs[3] = {100, 1100, 2100};
};

TEST_F(StoreTest, TenSecondsAfterAPaymentTheClocksShow0450AndTheItemsFree291SecondsLater) {
    paidNow();
    clock.advance(10);
    StorePopup* popup = build();
    for (int tab : kTabs) {
        EXPECT_EQ(clockText(popup, tab), "04:50") << tab;
        EXPECT_FALSE(popup->freeItem(tab)->isEnabled()) << tab;
    }
    live(1);
    EXPECT_EQ(clockText(popup, 2100), "04:50");
    live(289);
    EXPECT_EQ(clockText(popup, 100), "00:01");
    EXPECT_FALSE(popup->freeItem(1100)->isEnabled());
    live(1);  // 291 s: the tick showing 00:00
    for (int tab : kTabs) {
        EXPECT_TRUE(popup->freeItem(tab)->isEnabled()) << tab;
        EXPECT_EQ(popup->freeItem(tab)->getChildByTag(5555), nullptr) << tab;
    }
}

TEST_F(StoreTest, AStoreKeptOpenInTheBackgroundCountsTheTimeAway) {
    paidNow();
    clock.advance(10);
    StorePopup* popup = build();
    live(50);
    EXPECT_EQ(clockText(popup, 100), "04:01");
    // 100 s in the background: the wall clock runs on, no frame is played.
    clock.advance(100);
    live(1);
    for (int tab : kTabs) EXPECT_EQ(clockText(popup, tab), "02:20") << tab;
    live(139);
    EXPECT_EQ(clockText(popup, 1100), "00:01");
    EXPECT_FALSE(popup->freeItem(100)->isEnabled());
    live(1);  // 291 s after it was built, as if never away
    for (int tab : kTabs) EXPECT_TRUE(popup->freeItem(tab)->isEnabled()) << tab;

    // Away past the end of the wait: the first tick back frees the items.
    paidNow();
    StorePopup* next = build();
    live(5);
    clock.advance(600);
    live(1);
    for (int tab : kTabs) EXPECT_TRUE(next->freeItem(tab)->isEnabled()) << tab;
}

TEST_F(StoreTest, AStoreBuiltAfterTheWaitFindsItOverAndStoresIt) {
    paidNow();
    clock.advance(300);
    StorePopup* popup = build();
    EXPECT_TRUE(store().getBoolForKey("TimeOver_Coin"));
    for (int tab : kTabs) {
        EXPECT_TRUE(popup->freeItem(tab)->isEnabled());
        EXPECT_EQ(popup->freeItem(tab)->getChildByTag(5555), nullptr);
    }
}

TEST_F(StoreTest, APaymentInDecemberReadInJanuaryFreesTheItemsAndRestartsTheWait) {
    clock.set(2026, 12, 31, 23, 58, 0);
    paidNow();
    clock.set(2027, 1, 1, 0, 1, 0);
    StorePopup* popup = build();
    for (int tab : kTabs) EXPECT_TRUE(popup->freeItem(tab)->isEnabled());
    EXPECT_EQ(store().getIntegerForKey("CoinTimerSavedMonth"), 0);
    EXPECT_EQ(store().getIntegerForKey("CoinTimerSavedMonthOfTheDay"), 1);
    EXPECT_FALSE(store().getBoolForKey("TimeOver_Coin"));

    clock.advance(60);
    StorePopup* next = build();
    EXPECT_FALSE(next->freeItem(100)->isEnabled());
    EXPECT_EQ(clockText(next, 100), "04:00");
}

TEST_F(StoreTest, ThePollPaysTheFirstFlagInOrderOncePerTap) {
    StorePopup* popup = build();
    store().setBoolForKey("ToyBestValue", true);
    store().setBoolForKey("CoinBestValue", true);
    tapFree(popup, 1100);
    EXPECT_EQ(store().getStringForKey("TempItem"), "");  // offline: no video asked for
    tick();
    EXPECT_EQ(getTotalCoins(), 300);
    EXPECT_EQ(getTotalToys(), 0);
    EXPECT_FALSE(store().getBoolForKey("CoinBestValue"));
    EXPECT_FALSE(store().getBoolForKey("TimeOver_Coin"));
    // The store on screen stays available after a payment.
    EXPECT_TRUE(popup->freeItem(100)->isEnabled());
    advance(0.5f);
    EXPECT_EQ(getTotalToys(), 0);  // the poll stopped with the payment

    tapFree(popup, 2100);
    tick();
    EXPECT_EQ(getTotalToys(), 10);
    EXPECT_EQ(store().getIntegerForKey("Saga Challenge15"), 10);  // one saga point per toy
    EXPECT_FALSE(store().getBoolForKey("ToyBestValue"));

    store().setBoolForKey("DiamondBestValue", true);
    tapFree(popup, 100);
    tick();
    EXPECT_EQ(getTotalDiamond(), 5);
    EXPECT_EQ(getTotalCoins(), 300);
}

// A kill at any moment of a payment leaves the video's flag set and nothing paid, or the flag
// cleared with the amount, the cool-down and (toys) the saga points all stored: never a video
// watched for nothing.
TEST_F(StoreTest, APaymentAndTheFlagAndCoolDownItClearsReachTheFileInOneFlush) {
    struct Case {
        int tab;
        const char* flag;
        const char* balance;
        const char* paid;
    };
    const Case cases[] = {{100, "CoinBestValue", "TotalCoins", "300"},
                          {1100, "DiamondBestValue", "TotalDiamond", "5"},
                          {2100, "ToyBestValue", "TotalToys", "10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        store().setBoolForKey("TimeOver_Coin", true);
        store().setBoolForKey(c.flag, true);
        StorePopup* popup = build();
        tapFree(popup, c.tab);
        const KillPoints kills({c.flag, c.balance, "TimeOver_Coin", "CoinTimerSavedSec", "Saga Challenge15"});
        tick();
        ASSERT_EQ(store().getStringForKey(c.balance), c.paid);
        const bool toys = c.tab == 2100;
        EXPECT_EQ(kills.count([&](const KillPoints::State& s) {
            const bool cleared = s.at(c.flag) == "false";
            return (s.at(c.balance) == c.paid) != cleared || (s.at("TimeOver_Coin") == "false") != cleared ||
                   (toys && (s.at("Saga Challenge15") == "10") != cleared);
        }),
                  0);
        EXPECT_EQ(kills.flushes(), 1);
        popup->removeFromParent();
    }
}

// The same with real kills, for the toys (the payment with the most writes).
TEST_F(StoreTest, AToyPaymentKilledAtAnyOfItsFlushesIsWholeOrAbsentAfterTheRestart) {
    StorePopup* popup = build();
    tapFree(popup, 2100);
    int torn = 0;
    const int kills = killAtEachFlush(
        [] {
            store().setBoolForKey("TimeOver_Coin", true);
            store().setBoolForKey("ToyBestValue", true);
            store().setIntegerForKey("TotalToys", 0);
            store().setIntegerForKey("Saga Challenge15", 0);
        },
        [&] { tick(); },
        [&] {
            const bool cleared = !store().getBoolForKey("ToyBestValue");
            torn += getTotalToys() == 10 && store().getIntegerForKey("Saga Challenge15") == 10 &&
                            !store().getBoolForKey("TimeOver_Coin")
                        ? !cleared
                        : cleared;
        });
    EXPECT_GT(kills, 0);
    EXPECT_EQ(torn, 0) << "of " << kills << " kills";
}

TEST_F(StoreTest, TabsSwitchOnlyFromAWhiteButtonAndCloseWaitsForTheOpening) {
    ektest::Kept<StorePopup> popup = build();
    popup->ShowPopup();
    popup->OpenDiamondStore();
    EXPECT_FALSE(isOpenStorePopup);
    EXPECT_EQ(popup->title->getString(), "Diamonds Shop");
    EXPECT_EQ(popup->highlight->getPosition(), popup->tabs[1].button->getPosition());
    tapNode(popup->closeButton);  // still opening
    advance(0.6f);
    EXPECT_FLOAT_EQ(popup->panel->getScale(), 0.9f);
    advance(1.5f);
    EXPECT_EQ(popup->tabs[2].list->getPosition(), ek::Vec2(100000, 100000));
    tapNode(popup->tabs[1].button);  // the open tab
    EXPECT_EQ(popup->title->getString(), "Diamonds Shop");
    tapNode(popup->tabs[0].button);
    EXPECT_EQ(popup->title->getString(), "Coins Shop");
    EXPECT_EQ(popup->tabs[0].list->getPosition(), ek::Vec2(61, 47));
    advance(2.1f);
    tapNode(popup->closeButton);
    EXPECT_TRUE(isOpenStorePopup);
    advance(1.1f);
    EXPECT_FLOAT_EQ(popup->panel->getScale(), 0.0f);
    EXPECT_FALSE(popup->getTouchListener()->isEnabled());
    EXPECT_EQ(popup->getParent(), host);
}

// Closed and opened again within the second in which the closing lets taps through: the reopened
// store must still take its taps (the closing's late switch-off used to leave it without any).
TEST_F(StoreTest, AStoreReopenedRightAfterClosingStillCloses) {
    StorePopup* popup = build();
    popup->ShowPopup();
    popup->OpenCoinStore();
    advance(2.5f);
    tapNode(popup->closeButton);
    ASSERT_TRUE(isOpenStorePopup);
    advance(0.6f);
    popup->ShowPopup();
    popup->OpenToyStore();
    advance(2.5f);
    EXPECT_TRUE(popup->getTouchListener()->isEnabled());
    tapNode(popup->tabs[0].button);
    EXPECT_EQ(popup->title->getString(), "Coins Shop");
    tapNode(popup->closeButton);
    EXPECT_TRUE(isOpenStorePopup);
    advance(1.1f);
    EXPECT_FLOAT_EQ(popup->panel->getScale(), 0.0f);
}

TEST_F(StoreTest, TheOpenTabDoesNotOpenAgain) {
    StorePopup* popup = build();
    popup->ShowPopup();
    popup->OpenDiamondStore();
    advance(3.5f);
    ASSERT_EQ(popup->tabs[1].list->getNumberOfRunningActions(), 0u);
    tapNode(popup->tabs[1].button);
    EXPECT_EQ(popup->tabs[1].list->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(popup->tabs[1].button->getNumberOfRunningActions(), 0u);
    // Another tab opens with its jump in place.
    tapNode(popup->tabs[0].button);
    EXPECT_EQ(popup->title->getString(), "Coins Shop");
    EXPECT_GT(popup->tabs[0].list->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace ektest
