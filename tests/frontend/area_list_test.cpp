// The area list and its area card: heart thresholds, locks that only open, the hint chain, the area
// tap, the back key and the early unlock bought at exactly the price or one diamond short.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FrontEndTestKit.h"
#include "KillPoints.h"
#include "areas/AreaSettings.h"
#include "core/AlertPopup.h"
#include "core/Globals.h"
#include "core/demoClass.h"
#include "jni/JavaBridge.h"
#include "core/SC9Sprite.h"
#include "frontend/LevelScreen.h"
#include "frontend/MSExitPopup.h"
#include "frontend/MainLevelPopup.h"
#include "frontend/SubLevelScreen.h"
#include "frontend/UnlockSettings.h"
#include "hud/Balances.h"
#include "hud/InsufficientCoinPopup.h"
#include "render/Texture2D.h"
#include "rewards/ExitPopup.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace {

using fetest::childrenOf;
using fetest::store;

// Both hint texts are compared in full, wording included. A card shows this one when the area
// before it is open and kHintPrevious when that area is itself locked.
const char* const kHint = "You must have to collect 45 hearts from the previous level to unlock this level";
const char* const kHintPrevious = "You must have to unlock previous level";

// The tests start from the first run's locks and reach cards and popups through the list's
// children. Helpers that return a pointer give null when the expected screen or card is not there
// exactly once, so callers can assert on it.
class AreaListTest : public fetest::FrontEndTest {
protected:
    // The base set-up runs first, because it prepares the bridge and the slot draws before the
    // lock records are written on top.
    void SetUp() override {
        FrontEndTest::SetUp();
        // The first run's locks, in the seeding's order.
        setMainLevelLock(2, true);
        setMainLevelLock(3, true);
        setMainLevelLock(4, true);
        setMainLevelLock(5, true);
        setMainLevelLock(1, false);
    }
    // `total` hearts, all in area 1 (three per level, the rest in the last level).
    static void giveHearts(int total) {
        // Fills area 1 from level 1 upwards. A total of 58 gives three hearts to levels 1 to 19
        // and the last one to level 20. The loop stops after level 30, so a total above 90 would
        // be cut to 90.
        for (int level = 1; level <= 30 && total > 0; ++level) {
            const int hearts = total < 3 ? total : 3;
            AreaSettings<1>::setNumberOfHeartAtLevel(level, hearts);
            total -= hearts;
        }
    }
    // Null stands for no list as well as for more than one, so the caller needs an assertion
    // before using the result where a failed build should end the test cleanly.
    LevelScreen* open() {
        runScene(LevelScreen::createScene());
        auto found = childrenOf<LevelScreen>(scene());
        return found.size() == 1 ? found[0] : nullptr;
    }
    static bool locked(int area) { return getMainLevelLock(area); }
    // The list reopens at LevelScreenPos: set it first to bring a far card into view.
    MainLevelPopup* openCard(LevelScreen* list, int area) {
        // Areas count from 1 and the list's getters from 0, so area 2's button has index 1. The
        // tap needs the button in view, which is why tests of far areas set the scroll position
        // before they open the list.
        tapNode(list->getUnlockButton(area - 1));
        // The card is looked for as a child of the list. A tap that opened two cards would give
        // null here, just like a tap that opened none.
        auto cards = childrenOf<MainLevelPopup>(list);
        return cards.size() == 1 ? cards[0] : nullptr;
    }
    // With `diamonds` in the balance: the area list, area 2's card, its unlock button tapped.
    MainLevelPopup* tapUnlockOfAreaTwo(int diamonds) {
        // The balance is written before the list and the card are built, so the whole purchase
        // runs against the same amount.
        store().setIntegerForKey("TotalDiamond", diamonds);
        LevelScreen* list = open();
        advance(0.1f);
        MainLevelPopup* card = openCard(list, 2);
        if (!card) return nullptr;
        // One frame passes between the card's opening and the tap, so the button is hit in the
        // scaled body the player would see and not in the state before the first frame.
        tick();
        tapNode(card->getUnlockButton());
        return card;
    }
};

// Calls the threshold rule directly, without building a list, and reads the result back from the
// stored locks.
TEST_F(AreaListTest, EachThresholdOpensItsAreaAtTheEdgeAndNotBelow) {
    struct Case {
        int total;
        int openUpTo;  // the last open area
    };
    // Each threshold (60, 120, 180 and 220) is tried one below, exactly on and one above. With 59
    // hearts area 2 stays locked, with 60 it opens, and 61 must give the same result as 60.
    const Case cases[] = {{0, 1},   {59, 1},  {60, 2},  {61, 2},  {119, 2}, {120, 3}, {121, 3},
                          {179, 3}, {180, 4}, {181, 4}, {219, 4}, {220, 5}, {221, 5}};
    for (const Case& c : cases) {
        // The totals rise from case to case and hearts never lock an area again. Without this
        // reset, 61 would find area 2 already open from the case of 60 and prove nothing by
        // itself.
        for (int area = 2; area <= 5; ++area) setMainLevelLock(area, true);
        LevelScreen::unlockByHearts(c.total);
        // Area 1 is checked too. The smallest openUpTo is 1, so it has to be open at every total,
        // including 0.
        for (int area = 1; area <= 5; ++area)
            EXPECT_EQ(locked(area), area > c.openUpTo) << c.total << " area " << area;
    }
}

TEST_F(AreaListTest, TheListAddsUpTheHeartsOfAllAreasWhenBuilt) {
    // 58 hearts in area 1 and 2 in area 4 make exactly 60, the threshold of area 2. Leaving out
    // either area would give less than 60 and keep area 2 locked.
    giveHearts(58);
    // Area 4 is still locked at this point, so the sum must also take in the hearts recorded for
    // areas that are not open.
    AreaSettings<4>::setNumberOfHeartAtLevel(7, 2);
    LevelScreen* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getTotalLabel()->getString(), "60");
    EXPECT_FALSE(locked(2));
    EXPECT_TRUE(locked(3));
    // Getter index 1 is area 2: the button has to be usable in the same build that opened the
    // lock, with no second visit to the list.
    EXPECT_TRUE(list->getAreaButton(1)->isEnabled());
}

TEST_F(AreaListTest, AnAreaOpenedEarlyStaysOpenWhateverTheHearts) {
    // Area 3 is opened while area 2 stays locked and no hearts exist, a state that hearts alone
    // cannot produce. Both the direct call and the build of the list must leave it as it is.
    setMainLevelLock(3, false);
    LevelScreen::unlockByHearts(0);
    LevelScreen* list = open();
    EXPECT_FALSE(locked(3));
    EXPECT_TRUE(list->getAreaButton(2)->isEnabled());
    // An open area's lock plate is moved far off the screen. The tests use this position as the
    // sign that a plate or an unlock button is out of use.
    EXPECT_EQ(list->getLockPlate(2)->getPosition(), ek::Vec2(100000, 100000));
}

TEST_F(AreaListTest, OnTheFirstRunOnlyTheHospitalIsOpen) {
    LevelScreen* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->getAreaButton(0)->isEnabled());
    EXPECT_TRUE(list->getHeartPlate(0)->isVisible());
    EXPECT_EQ(list->getUnlockButton(0)->getPosition(), ek::Vec2(100000, 100000));
    // Both tables begin with area 2, hence the index i - 1 below: card 1 must show 60 hearts and a
    // price of 120, card 4 must show 220 and 250.
    const char* thresholds[] = {"60", "120", "180", "220"};
    const char* prices[] = {"120", "150", "200", "250"};
    for (int i = 1; i < 5; ++i) {
        EXPECT_FALSE(list->getAreaButton(i)->isEnabled()) << i;
        EXPECT_FALSE(list->getHeartPlate(i)->isVisible()) << i;
        EXPECT_NE(list->getLockPlate(i)->getPosition(), ek::Vec2(100000, 100000)) << i;
        // The label is found by its text among the plate's children, so its place in the child
        // order may change. The flag collects with |= so that later children do not erase a match.
        bool thresholdShown = false;
        for (ek::Node* child : list->getLockPlate(i)->getChildren()) {
            auto* label = dynamic_cast<ek::Label*>(child);
            thresholdShown |= label && label->getString() == thresholds[i - 1];
        }
        EXPECT_TRUE(thresholdShown) << i;
        // The price is searched for in the same way, but on the unlock button, since it belongs to
        // the purchase and not to the heart threshold.
        bool priceShown = false;
        for (ek::Node* child : list->getUnlockButton(i)->getChildren()) {
            auto* label = dynamic_cast<ek::Label*>(child);
            priceShown |= label && label->getString() == prices[i - 1];
        }
        EXPECT_TRUE(priceShown) << i;
    }
    EXPECT_EQ(WhichLevelScreen, 1);
    EXPECT_EQ(CurrentLevel, 0);
}

// With area 3 open and area 2 locked the two texts alternate. Area 2 follows the open area 1, area
// 3 follows the locked area 2, area 4 follows the open area 3, and area 5 follows the locked area
// 4.
TEST_F(AreaListTest, EachHintLooksOnlyAtTheCardBeforeIt) {
    setMainLevelLock(3, false);  // area 2 still locked
    LevelScreen* list = open();
    EXPECT_EQ(list->getHintLabel(1)->getString(), kHint);
    EXPECT_EQ(list->getHintLabel(2)->getString(), kHintPrevious);
    EXPECT_EQ(list->getHintLabel(3)->getString(), kHint);
    EXPECT_EQ(list->getHintLabel(4)->getString(), kHintPrevious);
}

// The tap sets CurrentPhase and disables the scroll list at once, while the change of scene waits.
// Looking 0.9 s and 1.1 s after the tap brackets the delay of one second.
TEST_F(AreaListTest, AnOpenAreaTapOpensItsGridOneSecondLaterAndKeepsTheScroll) {
    setMainLevelLock(2, false);
    LevelScreen* list = open();
    advance(0.1f);
    tapNode(list->getAreaButton(1));
    EXPECT_EQ(CurrentPhase, 2);
    // With scrolling off, the list cannot be moved during the second before the grid replaces it.
    EXPECT_FALSE(list->getScrollList()->isEnabled());
    advance(0.9f);
    EXPECT_TRUE(childrenOf<SubLevelScreen>(scene()).empty());
    advance(0.2f);
    EXPECT_EQ(childrenOf<SubLevelScreen>(scene()).size(), 1u);
}

// Two taps that must have no effect: a full tap on the locked area 3, and the mere start of a
// touch on the open area 1.
TEST_F(AreaListTest, ALockedAreaTakesNoTapAndOnlyTouchEndActs) {
    LevelScreen* list = open();
    advance(0.1f);
    tapNode(list->getAreaButton(2));
    list->LevelButtonPressed(list->getAreaButton(0), ek::ui::Widget::TouchEventType::BEGAN);
    // The wait is longer than the one second an accepted tap needs to open the grid, so a wrongly
    // accepted one would show up in the checks that follow.
    advance(1.5f);
    EXPECT_TRUE(childrenOf<SubLevelScreen>(scene()).empty());
    EXPECT_EQ(CurrentPhase, 1);
}

TEST_F(AreaListTest, TheBackKeyAddsTheExitConfirmationAndRemovesIt) {
    LevelScreen* list = open();
    pressBack();
    EXPECT_EQ(list->getChildByTag(2020), nullptr);  // the first second
    // The same key press that was ignored above is accepted once the screen has been up for a
    // second. Tests that need the key therefore advance this far first.
    advance(1.0f);
    pressBack();
    auto* exit = dynamic_cast<ExitPopup*>(list->getChildByTag(2020));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->getLocalZOrder(), 1000);
    EXPECT_TRUE(exit->isShown());
    pressBack();
    // The removal is looked for one frame after the key press, both by tag and by type, so a
    // confirmation left behind under another tag would also be noticed.
    tick();
    EXPECT_EQ(list->getChildByTag(2020), nullptr);
    EXPECT_TRUE(childrenOf<ExitPopup>(list).empty());

    // While this flag is set the key must not add a confirmation, even though the list is well
    // past its first second.
    isNewFlowKeybackStop = true;
    pressBack();
    EXPECT_EQ(list->getChildByTag(2020), nullptr);
}

// Popups the bridge lays over the whole scene: the back key adds no "EXIT THE GAME" under them (none
// stands alone once they are gone), and it still removes a confirmation already up.
TEST_F(AreaListTest, TheBackKeyAddsNoConfirmationUnderAPopupOfTheRunningScene) {
    const char* const activity = "org/stagekit/cpp/AppActivity";
    // Each entry pairs a label for failure messages with the action that puts its popup on the
    // scene. The actions set the stored flags and bridge answers they need themselves.
    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"offline alert",
         [&] {
             ek::JavaBridge::setBooleanAnswer(activity, "isInternetConnected", false);
             demoClass::showVideoAd("OneMoreSpin", "");
         }},
        {"ad is loading",
         [&] {
             ek::JavaBridge::setBooleanAnswer(activity, "isInternetConnected", true);
             // The bridge reports a connection but no loaded video, which leads showVideoAd to its
             // waiting popup instead of the offline alert of the case above.
             store().setIntegerForKey("isRVideoLoaded", 0);
             demoClass::showVideoAd("OneMoreSpin", "");
         }},
        {"app-open overlay",
         [&] {
             ek::JavaBridge::setBooleanAnswer(activity, "isInternetConnected", true);
             // The overlay is opened through the same call the game uses, so its display flags,
             // its loaded state and the connection are all set before that call.
             for (const char* key : {"IsOpenAdNeedToDisplay", "isAppOpenAdDisplay", "isAppOpenFromConfig"})
                 store().setBoolForKey(key, true);
             store().setIntegerForKey("IsAppOpenLoaded", 1);
             demoClass::showAppOpenAds(false);
         }},
        {"a later popup", [&] { scene()->addChild(ek::Layer::create(), 1000); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScreen* list = open();
        advance(1.0f);
        // The popups have different types, so the new one is found by comparing the scene's
        // children before and after. The children are copied, because the scene's own list changes
        // when the popup is added.
        const std::vector<ek::Node*> before(scene()->getChildren().begin(), scene()->getChildren().end());
        c.open();
        ek::Node* popup = nullptr;
        for (ek::Node* child : scene()->getChildren()) {
            if (std::find(before.begin(), before.end(), child) == before.end()) popup = child;
        }
        ASSERT_NE(popup, nullptr);
        pressBack();
        EXPECT_EQ(list->getChildByTag(2020), nullptr);
        // Gone again (Ok tapped, or the wait over): nothing was left waiting underneath.
        if (auto* alert = dynamic_cast<AlertPopup*>(popup)) {
            // The alert is closed the way a player does it, with a pause before the tap and
            // another after it. Nothing with its tag may remain, or it would still cover the list
            // in the second half of this case.
            advance(0.5f);
            tapNode(alert->getOkButton());
            advance(1.0f);
            EXPECT_EQ(scene()->getChildByTag(6565), nullptr);
        } else {
            // The other popups are taken off directly, so the case does not depend on how long
            // each of them would stay.
            popup->removeFromParent();
        }
        EXPECT_TRUE(childrenOf<ExitPopup>(list).empty());

        // With nothing over the list the key adds the confirmation; a popup coming over it then
        // leaves the key its removal.
        pressBack();
        // This also shows that the key works again once the popup is gone. The assertion guards
        // the removal check below, which would pass without meaning if no confirmation had been
        // added.
        ASSERT_NE(list->getChildByTag(2020), nullptr);
        scene()->addChild(ek::Layer::create(), 1000);
        pressBack();
        tick();
        EXPECT_EQ(list->getChildByTag(2020), nullptr);
    }
}

// The expected layout is in the panel's own units. The question sits at x 300, the middle of the
// 600 wide panel, and the buttons at 150 and 450 lie equally far from it, 185 units below the
// question.
TEST_F(AreaListTest, TheLeaveConfirmationsPanelHoldsItsQuestionAboveItsTwoButtons) {
    LevelScreen* list = open();
    advance(1.0f);
    tapNode(list->getHomeButton());
    advance(0.5f);
    auto leaves = childrenOf<MSExitPopup>(list);
    ASSERT_EQ(leaves.size(), 1u);
    const MSExitPopup* leave = leaves[0];
    EXPECT_EQ(leave->panel->getContentSize(), ek::Size(600.0f, 450.0f));
    EXPECT_EQ(leave->message->getPosition(), ek::Vec2(300.0f, 250.0f));
    EXPECT_EQ(leave->yesButton->getPosition(), ek::Vec2(150.0f, 65.0f));
    EXPECT_EQ(leave->noButton->getPosition(), ek::Vec2(450.0f, 65.0f));
}

TEST_F(AreaListTest, TheBackKeyDoesNothingUnderTheLeaveConfirmationOrTheAreaCard) {
    LevelScreen* list = open();
    advance(1.0f);
    tapNode(list->getHomeButton());
    advance(0.5f);
    auto leaves = childrenOf<MSExitPopup>(list);
    ASSERT_EQ(leaves.size(), 1u);
    pressBack();
    EXPECT_TRUE(childrenOf<ExitPopup>(list).empty());
    // Closing with No must bring the list back without a confirmation that the earlier key press
    // could have left waiting.
    tapNode(leaves[0]->noButton);
    advance(1.0f);
    ASSERT_TRUE(childrenOf<MSExitPopup>(list).empty());
    EXPECT_TRUE(childrenOf<ExitPopup>(list).empty());  // no "EXIT THE GAME" after No

    // A second list is built with the scroll position that brings area 2's card into view, so its
    // unlock button can be tapped.
    LevelScreenPos = ek::Vec2(-400.0f, 0.0f);
    list = open();
    advance(1.0f);
    MainLevelPopup* card = openCard(list, 2);
    ASSERT_NE(card, nullptr);
    pressBack();
    EXPECT_TRUE(childrenOf<ExitPopup>(list).empty());
    card->HidePopup();
    advance(1.0f);
    ASSERT_TRUE(childrenOf<MainLevelPopup>(list).empty());
    // With the card gone the key must act again. This shows that the block lasts no longer than
    // the card itself.
    pressBack();
    EXPECT_EQ(childrenOf<ExitPopup>(list).size(), 1u);
}

TEST_F(AreaListTest, TheCardSellsAtExactlyThePriceAndOpensTheArea) {
    // 250 is exactly area 5's price, so a comparison that asked for more than the price would
    // refuse the sale.
    store().setIntegerForKey("TotalDiamond", 250);
    LevelScreenPos = ek::Vec2(-1900.0f, 0.0f);
    LevelScreen* list = open();
    EXPECT_EQ(list->getScrollList()->getInnerContainerPosition(), ek::Vec2(-1900.0f, 0.0f));
    advance(0.1f);
    MainLevelPopup* card = openCard(list, 5);
    ASSERT_NE(card, nullptr);
    // Opening the card of area 5 leaves CurrentPhase at 4, the number of the area before it.
    EXPECT_EQ(CurrentPhase, 4);
    EXPECT_EQ(card->getLocalZOrder(), 1001);
    EXPECT_EQ(card->getTag(), 999);
    EXPECT_EQ(card->getHeartCountLabel()->getString(), "220");
    EXPECT_NE(card->getDescriptionLabel()->getString().find("Get 200 Hearts To Unlock."), std::string::npos);
    tick();
    EXPECT_FLOAT_EQ(card->getBody()->getScale(), 0.925f);

    {
        // The diamonds and the unlock reach the file together: a kill leaves both or neither.
        const ektest::KillPoints kills({"TotalDiamond", "setMainLevelLock_5"});
        tapNode(card->getUnlockButton());
        // Counts the states in which just one of the two changes is present. The balance being 0
        // and the lock being false must agree at each point, so the two tests are compared with !=
        // and the count has to be 0.
        EXPECT_EQ(kills.count([](const ektest::KillPoints::State& s) {
            return (s.at("TotalDiamond") == "0") != (s.at("setMainLevelLock_5") == "false");
        }),
                  0);
    }
    EXPECT_EQ(getTotalDiamond(), 0);
    EXPECT_FALSE(locked(5));
    EXPECT_TRUE(list->getAreaButton(4)->isEnabled());
    // The card is still on screen at this point, so the button can be hit again. The tap must
    // neither charge again nor disturb the closing already under way.
    tapNode(card->getUnlockButton());  // a second tap does nothing
    EXPECT_EQ(getTotalDiamond(), 0);
    // The card is still there after 1.45 s and gone 0.1 s later, which brackets its stay after the
    // purchase.
    advance(1.45f);
    EXPECT_EQ(childrenOf<MainLevelPopup>(list).size(), 1u);
    advance(0.1f);
    EXPECT_TRUE(childrenOf<MainLevelPopup>(list).empty());
    EXPECT_FALSE(locked(5));
}

// The purchase starts the flight, so the moments below count from the return of
// tapUnlockOfAreaTwo. 500 diamonds cover the price of 120 with plenty left.
TEST_F(AreaListTest, TheTenPaidDiamondsShowATenthOfASecondApartAndLeaveAfterTheirFlight) {
    MainLevelPopup* card = tapUnlockOfAreaTwo(500);
    ASSERT_NE(card, nullptr);
    // The flying diamonds are told from the card's other sprites by their picture's path. With
    // hiddenOnly set, the count covers those that wait for their turn and are not yet visible.
    auto diamonds = [card](bool hiddenOnly) {
        int n = 0;
        for (ek::Node* child : card->getChildren()) {
            auto* sprite = dynamic_cast<ek::Sprite*>(child);
            if (sprite && sprite->getTexture() &&
                sprite->getTexture()->getPath().find("SpinWheelDiamond") != std::string::npos)
                n += !hiddenOnly || !sprite->isVisible() ? 1 : 0;
        }
        return n;
    };
    // Diamond j shows at 0.1 j s and is gone 0.2 s later.
    struct Moment {
        float at;
        int present;
        int hidden;
    };
    // At 0.45 s diamonds 0 to 4 have been shown and 0 to 2 are already gone, so 7 are present and
    // 5 of them hidden. At 0.95 s only 8 and 9 remain, both visible. The last one leaves at 1.1 s.
    const Moment moments[] = {{0.05f, 10, 9}, {0.45f, 7, 5}, {0.95f, 2, 0}, {1.15f, 0, 0}};
    float now = 0.0f;
    for (const Moment& m : moments) {
        // The table holds times from the start while advance takes a step, so the time already
        // passed is subtracted: from 0.05 to 0.45 the step is 0.4 s.
        advance(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_EQ(diamonds(false), m.present);
        EXPECT_EQ(diamonds(true), m.hidden);
    }
}

// Area 2 costs 120, so 119 is the largest balance that must be refused. Neither the balance nor
// the lock may change.
TEST_F(AreaListTest, OneDiamondShortOpensTheDiamondFormAndTheButtonStaysTappable) {
    MainLevelPopup* card = tapUnlockOfAreaTwo(119);
    ASSERT_NE(card, nullptr);
    auto* shortPopup = dynamic_cast<InsufficientCoinPopup*>(card->getChildByTag(999));
    ASSERT_NE(shortPopup, nullptr);
    EXPECT_EQ(shortPopup->balanceKind, 1);
    EXPECT_EQ(shortPopup->getTitle(), "INSUFFICIENT DIAMONDS");
    EXPECT_EQ(getTotalDiamond(), 119);
    EXPECT_TRUE(locked(2));
    // The refused tap must not mark the button as used, or the purchase after topping up could not
    // go through.
    EXPECT_EQ(card->getUnlockButton()->getTag(), -1);

    // The form is taken away first so that it does not cover the button. One more diamond makes
    // exactly 120, and the next tap spends all of it.
    card->removeChild(shortPopup, true);
    addTotalDiamond(1);
    tapNode(card->getUnlockButton());
    EXPECT_EQ(getTotalDiamond(), 0);
    EXPECT_FALSE(locked(2));
}

TEST_F(AreaListTest, CardTapsLandOnTheButtonsAsDrawnInTheScaledBody) {
    LevelScreenPos = ek::Vec2(-900.0f, 0.0f);
    LevelScreen* list = open();
    advance(0.1f);
    MainLevelPopup* card = openCard(list, 3);
    ASSERT_NE(card, nullptr);
    tick();
    ek::Sprite* close = card->getCloseButton();
    // The close button's box in unscaled card units lies about 35 units off the drawn button.
    const ek::Vec2 unscaled = card->convertToWorldSpace(close->getPosition() + ek::Vec2(60.0f, 30.0f));
    const ek::Rect drawn = close->getBoundingBox();
    // Makes sure the chosen point really lies outside the drawn button. If the layout changed and
    // it fell inside, the tap below would no longer tell the two hit tests apart.
    ASSERT_FALSE(drawn.containsPoint(card->getBody()->convertToNodeSpace(unscaled)));
    tapAt(unscaled);
    tick();
    // An accepted tap gives the close button tag 10, so any other tag shows that this one was not
    // taken.
    EXPECT_NE(close->getTag(), 10);
    EXPECT_EQ(childrenOf<MainLevelPopup>(list).size(), 1u);

    tapNode(close);
    EXPECT_EQ(close->getTag(), 10);
    advance(0.6f);
    EXPECT_TRUE(childrenOf<MainLevelPopup>(list).empty());
    // Closing the card is not a purchase, so the area must still be locked.
    EXPECT_TRUE(locked(3));
}

}  // namespace
