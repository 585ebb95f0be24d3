/*
 * Checks the popup shown before a level, from drawing the powers for its three slots to the scene
 * it finally opens. A typical test seeds the store and the globals, opens the popup with an area
 * and a level, taps a node, moves the clock on and reads the popup's fields and the stored counts.
 * Seeding comes before opening, because the popup fills its figures, slots and panels as it opens.
 * Tests that open several popups in a loop first take the old grid or scene away, so that the next
 * pass doesn't meet the last one's nodes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FrontEndTestKit.h"
#include "KillPoints.h"
#include "areas/PlayScenes.h"
#include "areas/delivery/Phase3.h"
#include "areas/hospital/Phase1.h"
#include "areas/kidspark/Phase5.h"
#include "areas/momcare/Phase2.h"
#include "areas/playhouse/Phase4.h"
#include "events/Touch.h"
#include "frontend/LVL_StoryScreen.h"
#include "frontend/LoadingScreen.h"
#include "hud/InsufficientCoinPopup.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace {

using fetest::childrenOf;
using fetest::store;

// A draw that answers the scripted values in turn (then 0).
SlotPick scripted(std::vector<uint32_t> answers) {
    // The position sits behind a shared pointer because the lambda's call operator is const and
    // copies of the draw must go on from the same place in the script.
    auto next = std::make_shared<std::size_t>(0);
    return [answers, next](uint32_t bound) {
        const uint32_t value = *next < answers.size() ? answers[*next] : 0;
        ++*next;
        // The bound is exclusive, so a scripted value equal to it fails the test. This catches a
        // script that no longer fits the number of powers being shuffled.
        EXPECT_LT(value, bound);
        return value;
    };
}

// Adds nothing to the kit's fixture; the name just groups the popup's tests.
class LevelStartPopupTest : public fetest::FrontEndTest {};

// A tap at the centre of the node, handed straight to the screen's handler.
void tapThroughHandler(ScreenFrame* frame, ek::Node* node) {
    // The touch made with new belongs to this helper, which releases it after the handler returns.
    ek::Touch* touch = new ek::Touch();
    const ek::Rect box = node->getBoundingBox();
    // The bounding box is in the parent's coordinates, so the parent does the conversion to world
    // space. The node must therefore have a parent.
    touch->setTouchInfo(0, node->getParent()->convertToWorldSpace(ek::Vec2(box.getMidX(), box.getMidY())));
    // Calling the handler directly goes round the event dispatcher, so neither a disabled
    // dispatcher nor a popup lying on top can swallow the tap. Tests use this to check the
    // screen's own guards.
    frame->onTouchesBegan(touch, nullptr);
    touch->release();
}

// One row of the slot table: the newest level reached, the answers fed to the shuffle and the
// power numbers expected in slot order.
struct SlotCase {
    const char* name;
    int newestLevel;
    std::vector<uint32_t> draws;
    std::vector<int> expected;
};

// A draw is an offset from the current position, not an index into the whole list. With 3,4 and a
// draw of 1, position 0 swaps with position 1 and gives 4,3; a draw of 0 leaves the order as it
// is. A single power needs no draw.
TEST_F(LevelStartPopupTest, SlotsHoldTheUnlockedPowersByTheNewestLevel) {
    seedPowerUnlocks();
    const std::vector<SlotCase> cases = {
        {"newest 4: none", 4, {}, {}},
        {"newest 8: More Customer", 8, {}, {3}},
        {"newest 9: More Customer, Serve Directly", 9, {0}, {3, 4}},
        {"newest 12, the draw swaps the two", 12, {1}, {4, 3}},
        // 3,4,2,1,0 forward Fisher-Yates with j = 4, 3, 2, 1: 0,3,4,2,1.
        {"newest 20, every draw the last", 20, {4, 3, 2, 1}, {0, 3, 4, 2, 1}},
        // j = 1, 0, 2, 0: 4,3,0,1,2.
        {"newest 20, mixed draws", 20, {1, 0, 2, 0}, {4, 3, 0, 1, 2}},
        {"newest 13: four unlocked", 13, {0, 0, 0}, {3, 4, 0}},
    };
    // powersForSlots takes no area, so the global has to name the same area that setNewestLevel
    // writes for.
    CurrentPhase = 2;
    for (const SlotCase& c : cases) {
        setNewestLevel(2, c.newestLevel);
        EXPECT_EQ(powersForSlots(scripted(c.draws)), c.expected) << c.name;
    }
}

// Level 1 is used so that progress can't explain the result. The list holds five powers although
// the popup has three slots, so it isn't cut to the number of slots.
TEST_F(LevelStartPopupTest, AnAreaWithoutUnlockLevelsShowsEveryPower) {
    CurrentPhase = 4;
    setNewestLevel(4, 1);
    EXPECT_EQ(powersForSlots(scripted({})).size(), 5u);
}

TEST_F(LevelStartPopupTest, TheBoardAndTheThreeFiguresSitWhereTheyAreDrawn) {
    LevelStartPopup* popup = openPopup(1, 2);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->board->getPosition(), ek::Vec2(435.0f, 384.0f));
    EXPECT_FLOAT_EQ(popup->board->getScale(), 0.94f);
    // Customers, coins and timer, each placed on its own panel.
    const float xFromLeft[3] = {-1.0f, 86.0f, 91.0f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(popup->values[i], nullptr);
        const ek::Size panel = popup->values[i]->getParent()->getContentSize();
        // The customers figure is measured from the panel's right edge and the other two from the
        // left, which is why the first entry of the array is never read.
        const float x = i == 0 ? panel.width - 65.0f : xFromLeft[i];
        EXPECT_EQ(popup->values[i]->getPosition(), ek::Vec2(x, panel.height / 2.0f));
    }
}

TEST_F(LevelStartPopupTest, EachPowersBadgeSitsAtItsOwnPlaceInWhicheverSlot) {
    // Indexed by power number, not by slot: power 4 belongs at (77, 63) wherever the shuffle puts
    // it.
    const ek::Vec2 badgeAt[5] = {{54.0f, 68.0f}, {93.0f, 58.0f}, {101.0f, 63.0f}, {85.0f, 68.0f}, {77.0f, 63.0f}};
    // Area 4 has no unlock levels: all five powers are drawn for the three slots.
    const std::vector<std::vector<uint32_t>> draws = {{}, {4, 3, 2, 1}, {3, 0, 0, 0}};
    // Collects the powers met, to prove that the three scripts together cover the whole table.
    // From the order 3,4,2,1,0 they put 3,4,2, then 0,3,4, then 1,4,2 into the slots.
    std::set<int> seen;
    for (const auto& draw : draws) {
        // The draw has to be set before the popup opens, since the slots are filled while it
        // opens.
        setSlotPick(scripted(draw));
        LevelStartPopup* popup = openPopup(4, 1);
        ASSERT_NE(popup, nullptr);
        for (int slot = 0; slot < 3; ++slot) {
            const int power = popup->unlockedPowers[static_cast<std::size_t>(slot)];
            EXPECT_EQ(popup->badges[slot]->getPosition(), badgeAt[power]) << "power " << power;
            seen.insert(power);
        }
        grid->removeFromParent();
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(LevelStartPopupTest, SlotPanelsFollowTheCounts) {
    seedPowerUnlocks();
    setNewestLevel(1, 9);
    setPowerCount(1, 3, 0);
    setPowerCount(1, 4, 3);
    LevelStartPopup* popup = openPopup(1, 2);
    ASSERT_NE(popup, nullptr);
    // The checks below address slots by index, so the test stops here if the order differs.
    ASSERT_EQ(popup->unlockedPowers, (std::vector<int>{3, 4}));
    // More Customer without a count in slot 0: the video offer.
    EXPECT_TRUE(popup->pricePanels[0]->isVisible());
    // The hidden diamond tells the video offer apart from a price in diamonds, as both use the
    // same panel.
    EXPECT_FALSE(popup->diamondIcons[0]->isVisible());
    EXPECT_FALSE(popup->usePanels[0]->isVisible());
    // Serve Directly with 3: "Use" and its count on the badge.
    EXPECT_TRUE(popup->usePanels[1]->isVisible());
    EXPECT_EQ(popup->badgeLabels[1]->getString(), "3");
    EXPECT_EQ(popup->badges[1]->getPosition(), ek::Vec2(77.0f, 63.0f));
    EXPECT_EQ(popup->slots[1]->getPosition(), ek::Vec2(444.0f, 230.0f));
    // The empty slot keeps the lock, no panel, badge parked.
    EXPECT_FALSE(popup->pricePanels[2]->isVisible());
    EXPECT_FALSE(popup->usePanels[2]->isVisible());
    // Nodes not in use are moved far outside the view rather than removed, so the badge pointer
    // stays valid for an empty slot.
    EXPECT_EQ(popup->badges[2]->getPosition(), ek::Vec2(100000.0f, 100000.0f));
}

TEST_F(LevelStartPopupTest, FiguresAndTextsOfTheLevel) {
    // The customer count is stored by level alone, while the coin target's key also carries the
    // area.
    store().setIntegerForKey("NumberOfCustomerInLevel_2", 6);
    store().setIntegerForKey("Phase4_TargetCoins_2", 120);
    LevelStartPopup* popup = openPopup(4, 2);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->customers, 6);
    EXPECT_EQ(popup->coinsTarget, 120);
    EXPECT_EQ(popup->values[0]->getString(), "6");
    EXPECT_EQ(popup->values[1]->getString(), "120");
    EXPECT_EQ(popup->captions[0]->getString(), "Kids");
    EXPECT_EQ(popup->title->getString(), "Level 2");
}

// Area 7 lies beyond the five areas and nothing is seeded for it, so the figures must come from
// the popup's own defaults.
TEST_F(LevelStartPopupTest, OutsideTheAreasTheDefaultFiguresShow) {
    LevelStartPopup* popup = openPopup(7, 3);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->values[0]->getString(), "5");
    EXPECT_EQ(popup->values[1]->getString(), "15");
    EXPECT_EQ(popup->values[2]->getString(), "03:00");
}

TEST_F(LevelStartPopupTest, TheEntryRunsOnceAndTapsWaitForIt) {
    store().setIntegerForKey("TotalToys", 50);
    // The last argument is false so that the entry is still running when the first tap comes; the
    // test moves the clock itself.
    LevelStartPopup* popup = openPopup(1, 2, false);
    ASSERT_NE(popup, nullptr);
    popup->ShowPopup();  // a second opener changes nothing
    advance(1.2f);
    EXPECT_EQ(soundsPlayed("flag popup in.mp3"), 1);
    tapNode(popup->playButton);
    EXPECT_EQ(toys(), 50);
    // An accepted tap on the play button lowers its opacity from 255 to 254, so 255 proves that
    // the tap at 1.2 s was ignored. At 3 s the same tap gets through.
    EXPECT_EQ(popup->playButton->getOpacity(), 255);
    advance(1.8f);
    tapNode(popup->playButton);
    EXPECT_EQ(popup->playButton->getOpacity(), 254);
}

// Toys held before the tap, whether the level starts, and toys left once the fee has been dealt
// with.
struct FeeCase {
    int toys;
    bool starts;
    int toysAfter;
};

// The amount needed and the amount taken differ: 9 toys are refused and stay 9, 10 become 5 and 11
// become 6.
TEST_F(LevelStartPopupTest, TheFeeNeedsTenToysAndTakesFive) {
    for (const FeeCase& c : {FeeCase{9, false, 9}, FeeCase{10, true, 5}, FeeCase{11, true, 6}}) {
        SCOPED_TRACE(c.toys);
        store().setIntegerForKey("TotalToys", c.toys);
        // The flag is global and a pass that starts a level leaves it true, so it is cleared to
        // make the check below speak for this pass alone.
        isPlayarea = false;
        LevelStartPopup* popup = openPopup(1, 2);
        ASSERT_NE(popup, nullptr);
        tapNode(popup->playButton);
        // Tag 2373 marks the shortage popup. A tap leads either to it or to the loading overlay,
        // not to both.
        EXPECT_EQ(popup->getChildByTag(2373) != nullptr, !c.starts);
        EXPECT_EQ(childrenOf<LoadingScreen>(popup).size(), c.starts ? 1u : 0u);
        EXPECT_EQ(isPlayarea, c.starts);
        advance(0.45f);
        EXPECT_EQ(toys(), c.toys);  // nothing is taken before 0.6 s
        // The two steps add up to 1.15 s, well past the moment at which the fee is taken.
        advance(0.7f);
        EXPECT_EQ(toys(), c.toysAfter);
        grid->removeFromParent();
        // The dispatcher is switched on again because the next pass taps through it and would
        // otherwise go unheard if this start had left it off.
        ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);
    }
}

TEST_F(LevelStartPopupTest, TheToyShortagePopupOpensOnce) {
    store().setIntegerForKey("TotalToys", 9);
    store().setIntegerForKey("TotalCoins", 1000);
    LevelStartPopup* popup = openPopup(1, 2);
    ASSERT_NE(popup, nullptr);
    // The shortage popup takes taps on the screen; the handler itself sees the second one here.
    tapThroughHandler(popup, popup->playButton);
    tapThroughHandler(popup, popup->playButton);
    int shortagePopups = 0;
    // The comparison adds 1 for each child with the tag, so a second shortage popup would show up
    // as 2.
    for (ek::Node* child : popup->getChildren()) shortagePopups += child->getTag() == 2373;
    EXPECT_EQ(shortagePopups, 1);
    auto* shortage = dynamic_cast<InsufficientCoinPopup*>(popup->getChildByTag(2373));
    ASSERT_NE(shortage, nullptr);
    // The toy form with 1,000 coins held: the player is short of toys.
    EXPECT_EQ(shortage->balanceKind, 2);
    EXPECT_EQ(shortage->getTitle(), "INSUFFICIENT TOYS");
    EXPECT_EQ(toys(), 9);
    EXPECT_EQ(popup->playButton->getOpacity(), 255);
}

// The tap on slot 0 takes one of the two stored uses straight away, so 2 becomes 1, and it greys
// all three slots and hides their panels.
TEST_F(LevelStartPopupTest, OnePowerPerPopupAndItsCountIsTakenAtOnce) {
    seedPowerUnlocks();
    setNewestLevel(1, 9);
    setPowerCount(1, 3, 2);
    setPowerCount(1, 4, 3);
    LevelStartPopup* popup = openPopup(1, 2);
    ASSERT_NE(popup, nullptr);
    tapNode(popup->slots[0]);
    EXPECT_EQ(PowerUp, 3);
    EXPECT_EQ(powerCount(1, 3), 1);
    EXPECT_EQ(popup->badgeLabels[0]->getString(), "1");
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(popup->slots[slot]->getColor(), ek::Color3B(100, 100, 100)) << slot;
        EXPECT_FALSE(popup->usePanels[slot]->isVisible()) << slot;
        EXPECT_FALSE(popup->pricePanels[slot]->isVisible()) << slot;
    }
    advance(0.5f);
    // Slot 1 still has three uses and slot 0 one, so an empty count can't be what stops these
    // taps. The choice already made has to block both the other power and a second helping of the
    // same one.
    tapThroughHandler(popup, popup->slots[1]);
    tapThroughHandler(popup, popup->slots[0]);
    EXPECT_EQ(PowerUp, 3);
    EXPECT_EQ(powerCount(1, 3), 1);
    EXPECT_EQ(powerCount(1, 4), 3);
    // Closing keeps the count taken.
    tapNode(popup->closeButton);
    advance(1.2f);
    // Closing removes the popup from the grid by the end of its exit, and the use taken earlier is
    // not given back.
    EXPECT_TRUE(grid->getChildren().empty());
    EXPECT_EQ(powerCount(1, 3), 1);
}

TEST_F(LevelStartPopupTest, APowerBuyTakesFourDiamondsOrTellsOfTheShortage) {
    seedPowerUnlocks();
    setNewestLevel(1, 9);
    setPowerCount(1, 3, 1);
    setPowerCount(1, 4, 0);
    // One diamond less than the price of four, so the first tap must leave the balance untouched.
    store().setIntegerForKey("TotalDiamond", 3);
    LevelStartPopup* popup = openPopup(1, 2);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->pricePanels[1]->isVisible());
    tapThroughHandler(popup, popup->slots[1]);
    auto shortages = childrenOf<InsufficientCoinPopup>(popup);
    ASSERT_EQ(shortages.size(), 1u);
    EXPECT_EQ(shortages[0]->balanceKind, 1);
    EXPECT_EQ(shortages[0]->getTitle(), "INSUFFICIENT DIAMONDS");
    EXPECT_EQ(store().getIntegerForKey("TotalDiamond"), 3);
    shortages[0]->HidePopup();

    // Exactly the price, the smallest balance that still buys; it leaves 0.
    store().setIntegerForKey("TotalDiamond", 4);
    advance(0.5f);
    {
        // The diamonds and the power reach the file together: a kill leaves both or neither.
        const ektest::KillPoints kills({"TotalDiamond", "Phase_1_Power_4"});
        tapThroughHandler(popup, popup->slots[1]);
        EXPECT_EQ(kills.count([](const ektest::KillPoints::State& s) {
            // True for a half-finished state. Diamonds 4 with power 0 gives false and false,
            // diamonds 0 with power 1 gives true and true, and neither counts; diamonds 0 with
            // power 0 does.
            return (s.at("TotalDiamond") == "0") != (s.at("Phase_1_Power_4") == "1");
        }),
                  0);
    }
    EXPECT_EQ(store().getIntegerForKey("TotalDiamond"), 0);
    EXPECT_EQ(powerCount(1, 4), 1);
    EXPECT_TRUE(popup->usePanels[1]->isVisible());
    EXPECT_FALSE(popup->pricePanels[1]->isVisible());
    EXPECT_EQ(popup->badgeLabels[1]->getString(), "1");
    // Buying adds to the stock but doesn't choose the power, which takes a further tap.
    EXPECT_EQ(PowerUp, -1);
}

// Grants count only after this popup has asked for them. Both flags are set before it opens, then
// both videos are requested, and two seconds later nothing may have been won. Flags set after the
// requests do pay.
TEST_F(LevelStartPopupTest, AStaleVideoGrantWinsNothing) {
    seedPowerUnlocks();
    setNewestLevel(1, 5);
    setPowerCount(1, 3, 0);
    store().setBoolForKey("WatchToPlay", true);
    store().setBoolForKey("PowerUp11", true);
    // Without toys the fee could not be met, so a start here can come from the video alone.
    store().setIntegerForKey("TotalToys", 0);
    LevelStartPopup* popup = openPopup(1, 4);
    ASSERT_NE(popup, nullptr);

    tapNode(popup->watchButton);
    tapThroughHandler(popup, popup->slots[0]);
    advance(2.0f);
    EXPECT_FALSE(popup->isLevelStarting());
    EXPECT_TRUE(childrenOf<LoadingScreen>(popup).empty());
    EXPECT_EQ(powerCount(1, 3), 0);

    // The reward callback of these requests. The flag is cleared with the power it pays: a kill
    // leaves both or neither.
    store().setBoolForKey("PowerUp11", true);
    {
        const ektest::KillPoints kills({"PowerUp11", "Phase_1_Power_3"});
        advance(0.2f);
        EXPECT_EQ(kills.count([](const ektest::KillPoints::State& s) {
            // Counts a state in which just one of the two changes is stored: the flag cleared
            // without the power, or the power added while the flag is still set.
            return (s.at("PowerUp11") == "false") != (s.at("Phase_1_Power_3") == "1");
        }),
                  0);
    }
    EXPECT_EQ(powerCount(1, 3), 1);
    EXPECT_TRUE(popup->usePanels[0]->isVisible());
    store().setBoolForKey("WatchToPlay", true);
    advance(0.1f);
    EXPECT_TRUE(popup->isLevelStarting());
    EXPECT_EQ(childrenOf<LoadingScreen>(popup).size(), 1u);
    // The grant is used up by the start, so it can't start another level later, and the toy
    // balance stays at 0.
    EXPECT_FALSE(store().getBoolForKey("WatchToPlay"));
    EXPECT_EQ(toys(), 0);
}

// The odd levels lead to the story screen and the even ones straight to the loading overlay; 29
// and 30 show that the rule still holds further on.
TEST_F(LevelStartPopupTest, OddLevelsShowTheStoryEvenLevelsTheOverlay) {
    for (int level : {1, 2, 3, 4, 29, 30}) {
        SCOPED_TRACE(level);
        // Filled up again for each level so that fees from earlier passes can't turn a start into
        // a shortage.
        store().setIntegerForKey("TotalToys", 20);
        LevelStartPopup* popup = openPopup(1, level);
        ASSERT_NE(popup, nullptr);
        tapNode(popup->playButton);
        const bool odd = level % 2 == 1;
        EXPECT_EQ(childrenOf<LVL_StoryScreen>(popup).size(), odd ? 1u : 0u);
        EXPECT_EQ(childrenOf<LoadingScreen>(popup).size(), odd ? 0u : 1u);
        grid->removeFromParent();
        ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);
    }
}

// Level 6 is even, so no story comes in between and the overlay's timing can be checked: the scene
// hasn't changed 2.9 s after the tap and has by 3.1 s.
TEST_F(LevelStartPopupTest, TheAreasPlaySceneReplacesTheGrid) {
    for (int area = 1; area <= 5; ++area) {
        SCOPED_TRACE(area);
        // The previous pass ended in a play scene, so a new empty one is put in its place before
        // the next popup opens.
        runScene(ek::Scene::create());
        store().setIntegerForKey("TotalToys", 20);
        LevelStartPopup* popup = openPopup(area, 6);
        ASSERT_NE(popup, nullptr);
        tapNode(popup->playButton);
        advance(2.9f);
        EXPECT_TRUE(childrenOf<Phase1>(scene()).empty());
        advance(0.2f);
        EXPECT_EQ(CurrentPhase, area);
        EXPECT_EQ(CurrentLevel, 6);
        EXPECT_TRUE(ek::Director::getInstance()->getEventDispatcher()->isEnabled());
        const std::size_t opened[5] = {childrenOf<Phase1>(scene()).size(), childrenOf<Phase2>(scene()).size(),
                                       childrenOf<Phase3>(scene()).size(), childrenOf<Phase4>(scene()).size(),
                                       childrenOf<Phase5>(scene()).size()};
        // Exactly one of the five play scenes may be open, and it must be the one with the area's
        // number.
        for (int k = 1; k <= 5; ++k) EXPECT_EQ(opened[k - 1], k == area ? 1u : 0u) << "Phase" << k;
    }
}

TEST_F(LevelStartPopupTest, NavigateOutsideTheAreasStaysPut) {
    LevelStartPopup* popup = openPopup(1, 2);
    ASSERT_NE(popup, nullptr);
    ek::Scene* before = scene();
    // The area is changed after the popup has opened, because Navigate goes by the global at the
    // time of the call. The values 6 and 0 lie on either side of the areas 1 to 5.
    CurrentPhase = 6;
    popup->Navigate();
    advance(0.1f);
    EXPECT_EQ(scene(), before);
    EXPECT_EQ(createPlayScene(0), nullptr);
}

// With the newest level at 1 the slots are still locked, so a tap on one explains when its power
// comes instead of using it. The same label and bubble serve panels and slots, and the bubble
// moves to the node that was tapped.
TEST_F(LevelStartPopupTest, HintsExplainPanelsAndLockedSlots) {
    seedPowerUnlocks();
    setNewestLevel(3, 1);
    LevelStartPopup* popup = openPopup(3, 2);
    ASSERT_NE(popup, nullptr);
    tapNode(popup->infoPanels[0]);
    EXPECT_EQ(popup->hintLabel->getString(), "Number of patients to be served");
    EXPECT_EQ(popup->hintBubble->getPosition(), popup->infoPanels[0]->getPosition());
    advance(0.5f);
    tapThroughHandler(popup, popup->slots[2]);
    EXPECT_EQ(popup->hintLabel->getString(), "'Extra Tips' Power Up Will Be Unlocked At Level 17.");
    EXPECT_EQ(popup->hintBubble->getPosition(), popup->slots[2]->getPosition());
    advance(4.0f);
    // A vertical scale of 0 means the bubble has folded away by itself after the four seconds.
    EXPECT_EQ(popup->hintBubble->getScaleY(), 0.0f);
}

}  // namespace
