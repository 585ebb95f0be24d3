/*
 * Drives the level grid and its side panel on a controlled clock and a key-value store, checking
 * what is drawn, what is stored and when popups or new scenes appear. Tests first put the saved
 * state and globals in place, because the grid reads them while it is being built, and then call
 * enter; a later change to that state is seen by entering again. Delays are pinned from both
 * sides, with one check shortly before the moment and one shortly after it. The panel tests reuse
 * the same fixture and add today's challenge draw.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BalloonFlight.h"
#include "FrontEndTestKit.h"
#include "KillPoints.h"
#include "core/Globals.h"
#include "core/SC9Sprite.h"
#include "events/Touch.h"
#include "frontend/ButtonPanel.h"
#include "frontend/LanguageSelection.h"
#include "frontend/LevelScreen.h"
#include "frontend/LevelStartPopup.h"
#include "frontend/LoadingScreen.h"
#include "frontend/MSExitPopup.h"
#include "frontend/MainScreen.h"
#include "frontend/SubLevelScreen.h"
#include "hud/ScorePanel.h"
#include "minigames/hub/MiniGameLS.h"
#include "platform/Seams.h"
#include "promotion/UnlockLevelPopup.h"
#include "promotion/VideoBallon.h"
#include "render/Texture2D.h"
#include "rewards/AchivementsPopup.h"
#include "rewards/DailyChallengePopup.h"
#include "rewards/RateUsPopup.h"
#include "rewards/SettingsPopup.h"
#include "rewards/SpinWheelPopup.h"
#include "rewards/StorePopup.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "ui/Button.h"

namespace {

using fetest::childrenOf;
using fetest::store;

class LevelGridTest : public fetest::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The common start: area 1, no level played last, levels 1 to 4 open and 5 onwards locked.
        // Tests that need another state overwrite these before they call enter.
        CurrentPhase = 1;
        CurrentLevel = 0;
        setNewestLevel(1, 4);
    }

    // The grid as the running scene, its input on (2.2 s after entry) unless told otherwise.
    SubLevelScreen* enter(bool waitForInput = true) {
        // Each call builds a new grid, so pointers taken from an earlier one must not be used
        // afterwards. The member is cleared first so that a scene without a grid gives null
        // instead of the previous screen.
        runScene(SubLevelScreen::createScene());
        screen = nullptr;
        for (ek::Node* child : scene()->getChildren()) {
            if (auto* grid = dynamic_cast<SubLevelScreen*>(child)) screen = grid;
        }
        if (waitForInput) advance(2.3f);
        return screen;
    }
    // The level in the key counts from 1: setHearts(1, 3, 2) stores 2 under
    // "Phase1_NoofHeart_Level_3". It has to run before enter, since the grid takes the hearts from
    // the store.
    static void setHearts(int area, int level, int hearts) {
        store().setIntegerForKey("Phase" + std::to_string(area) + "_NoofHeart_Level_" + std::to_string(level),
                                 hearts);
    }
    // Stores the level at which an item opens: setUnlockAt(1, 27, 3) writes 3 under
    // "Phase1_UnlockAt_Tool_27".
    static void setUnlockAt(int area, int id, int level) {
        store().setIntegerForKey("Phase" + std::to_string(area) + "_UnlockAt_Tool_" + std::to_string(id),
                                 level);
    }

    SubLevelScreen* screen = nullptr;
};

// --- the heart marker ---

TEST_F(LevelGridTest, HeartMarkerIsReadOnceAndPlaysInOnlyThatLevelsHearts) {
    store().setIntegerForKey("LevelFinish_HeartEffect", 3);
    setHearts(1, 2, 3);
    setHearts(1, 3, 2);
    enter(false);
    EXPECT_EQ(screen->heartEffectLevel, 3);
    // Building the grid is enough to use up the marker; no time has to pass. The stored -1 means
    // no level is waiting to play its hearts.
    EXPECT_EQ(store().getIntegerForKey("LevelFinish_HeartEffect"), -1);
    // Level 2 shows its hearts at once; level 3 plays its two in from 2 s.
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(screen->hearts[k][1]->getScale(), 1.0f);
    // The first index is the heart and the second the level less one, so [k][2] is level 3. All
    // three start at scale 0, even the two that were earned.
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(screen->hearts[k][2]->getScale(), 0.0f);
    advance(1.9f);
    EXPECT_FLOAT_EQ(screen->hearts[0][2]->getScale(), 0.0f);
    advance(1.0f);
    EXPECT_FLOAT_EQ(screen->hearts[0][2]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(screen->hearts[1][2]->getScale(), 1.0f);
    // Level 3 was stored with two hearts, so the third stays hidden after the animation has run.
    EXPECT_FLOAT_EQ(screen->hearts[2][2]->getScale(), 0.0f);

    // The second grid finds -1 in the store, so level 3 is treated like the others and its two
    // hearts stand at full size from the start.
    enter(false);
    EXPECT_EQ(screen->heartEffectLevel, -1);
    for (int k = 0; k < 2; ++k) EXPECT_FLOAT_EQ(screen->hearts[k][2]->getScale(), 1.0f);
}

TEST_F(LevelGridTest, MarkerNamingNoLevelIsStillCleared) {
    // 45 lies beyond the 30 levels, so no button can play the effect. The marker must be cleared
    // all the same, or it would be read again at each entry.
    store().setIntegerForKey("LevelFinish_HeartEffect", 45);
    enter(false);
    EXPECT_EQ(store().getIntegerForKey("LevelFinish_HeartEffect"), -1);
}

// --- buttons and pages ---

TEST_F(LevelGridTest, ButtonsSitTenToAPageAndOpenBelowTheNewestLevel) {
    setNewestLevel(1, 12);
    enter();
    ASSERT_EQ(screen->levelButtons.size(), 30u);
    // Pages lie 1154 apart: index 10 starts the second page at 182 + 1154 = 1336, and index 29
    // ends the third at 842 + 2 * 1154 = 3150. Indices 4 and 5 check the step from the end of the
    // upper row to the start of the lower one.
    const std::vector<std::pair<int, ek::Vec2>> places = {{0, {182.0f, 445.0f}},   {4, {842.0f, 445.0f}},
                                                          {5, {182.0f, 220.0f}},   {9, {842.0f, 220.0f}},
                                                          {10, {1336.0f, 445.0f}}, {29, {3150.0f, 220.0f}}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.first);
        EXPECT_EQ(screen->levelButtons[place.first]->getPosition(), place.second);
    }
    // With 12 as the newest level, index 11 is the last open button and index 12, level 13, the
    // first locked one. A locked button hides its number and the backing of its hearts by scaling
    // them to 0.
    EXPECT_FLOAT_EQ(screen->numberPictures[11]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(screen->numberPictures[12]->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(screen->heartBacks[12]->getScale(), 0.0f);
}

// Counted on the screen, not in the button list: a thirty-first button would sit on a seventh page.
TEST_F(LevelGridTest, TheGridDrawsThirtyLevelButtonsAndNoMore) {
    // The two ends of the range, nearly all locked and all open, so the count can't depend on how
    // a button is drawn. Buttons are recognised by their texture path, as the container may hold
    // other sprites too.
    for (int newest : {1, 30}) {
        SCOPED_TRACE(newest);
        setNewestLevel(1, newest);
        enter();
        int drawn = 0;
        for (ek::Node* child : screen->levelContainer->getChildren()) {
            auto* sprite = dynamic_cast<ek::Sprite*>(child);
            if (sprite && sprite->getTexture() &&
                sprite->getTexture()->getPath().find("SubLevelThumb") != std::string::npos)
                ++drawn;
        }
        EXPECT_EQ(drawn, 30);
    }
}

TEST_F(LevelGridTest, NewestLevelAboveThirtyOpensEveryButtonAndHighlightsLevelThirty) {
    // A finished area can store 31, one more than there are buttons. The grid limits it to 30, so
    // the highlight lands on index 29 and no lookup runs past the lists.
    setNewestLevel(1, 31);
    enter();
    EXPECT_EQ(screen->newestLevel, 30);
    EXPECT_EQ(screen->ray->getPosition(), screen->levelButtons[29]->getPosition());
    for (ek::Sprite* number : screen->numberPictures) EXPECT_FLOAT_EQ(number->getScale(), 1.0f);
}

TEST_F(LevelGridTest, ArrowsPageOneAtATimeAndReactOnlyAtFullOpacity) {
    enter();
    EXPECT_EQ(screen->pageIndex, 0);
    // A dimmed arrow has opacity 150 on entry but 100 after paging, so the test for a usable arrow
    // is full opacity, 255, and not one particular dim value.
    EXPECT_EQ(screen->previousArrow->getOpacity(), 150);
    EXPECT_EQ(screen->nextArrow->getOpacity(), 255);

    tapNode(screen->previousArrow);  // dimmed
    EXPECT_EQ(screen->pageIndex, 0);

    tapNode(screen->nextArrow);
    EXPECT_EQ(screen->pageIndex, 1);
    EXPECT_EQ(screen->previousArrow->getOpacity(), 255);
    EXPECT_EQ(screen->nextArrow->getOpacity(), 255);
    // The page index changes at the tap while the container needs time to slide. A second tap
    // during the slide must be ignored, otherwise the index would reach 2 with the grid still on
    // its way to page 1.
    tapNode(screen->nextArrow);  // the grid still moves
    EXPECT_EQ(screen->pageIndex, 1);
    advance(0.6f);
    // The container moves left by one page width, so page 1 sits at -1154.
    EXPECT_EQ(screen->levelContainer->getPosition(), ek::Vec2(-1154.0f, 0.0f));

    tapNode(screen->nextArrow);
    advance(0.6f);
    EXPECT_EQ(screen->pageIndex, 2);
    EXPECT_EQ(screen->nextArrow->getOpacity(), 100);
    // On the last page the arrow is dimmed, so this tap must leave the index at 2.
    tapNode(screen->nextArrow);
    advance(0.6f);
    EXPECT_EQ(screen->pageIndex, 2);

    tapNode(screen->previousArrow);
    advance(0.6f);
    EXPECT_EQ(screen->nextArrow->getOpacity(), 255);
    tapNode(screen->previousArrow);
    advance(0.6f);
    EXPECT_EQ(screen->pageIndex, 0);
    EXPECT_EQ(screen->previousArrow->getOpacity(), 100);
    EXPECT_EQ(screen->levelContainer->getPosition(), ek::Vec2(0.0f, 0.0f));
}

TEST_F(LevelGridTest, EntryShowsThePageOfTheLastLevel) {
    struct Case {
        int level;
        int page;
        int previous;
        int next;
    };
    // The page is (level - 1) / 10 in whole numbers: 10 gives 0, 11 and 20 give 1, 21 gives 2.
    // Level 0, nothing played yet, also shows the first page. The cases sit on both sides of each
    // page border.
    for (const Case& c : {Case{0, 0, 150, 255}, Case{10, 0, 150, 255}, Case{11, 1, 255, 255},
                          Case{20, 1, 255, 255}, Case{21, 2, 255, 150}, Case{30, 2, 255, 150}}) {
        SCOPED_TRACE(c.level);
        CurrentLevel = c.level;
        enter();
        EXPECT_EQ(screen->pageIndex, c.page);
        EXPECT_EQ(screen->previousArrow->getOpacity(), c.previous);
        EXPECT_EQ(screen->nextArrow->getOpacity(), c.next);
        EXPECT_EQ(screen->levelContainer->getPosition(),
                  ek::Vec2(-1154.0f * static_cast<float>(c.page), 0.0f));
    }
}

TEST_F(LevelGridTest, OpenLevelTapOpensItsStartPopupHalfASecondLaterAndLockedOnesAreNotClaimed) {
    enter(false);
    tapNode(screen->levelButtons[0]);  // within the first 2.2 s
    advance(1.0f);
    EXPECT_EQ(screen->levelStartPopup, nullptr);
    advance(1.5f);

    // Level 5 is locked: the touch is not claimed and nothing happens.
    ek::Touch* touch = new ek::Touch();
    // The button's position is relative to the container, which moves with the page, so it is
    // converted to world space for the touch. The handler is called directly because its return
    // value, whether the touch was claimed, is what is being tested. The touch was made with new
    // and is released here.
    touch->setTouchInfo(0,
                        screen->levelContainer->convertToWorldSpace(screen->levelButtons[4]->getPosition()));
    EXPECT_FALSE(screen->onTouchesBegan(touch, nullptr));
    touch->release();
    advance(1.0f);
    EXPECT_EQ(screen->levelStartPopup, nullptr);
    EXPECT_EQ(CurrentLevel, 0);

    tapNode(screen->levelButtons[3]);
    // The level is chosen at the tap itself, while the popup follows between 0.4 and 0.6 s later.
    // Code running in that gap already sees the new CurrentLevel.
    EXPECT_EQ(CurrentLevel, 4);
    advance(0.4f);
    EXPECT_EQ(screen->levelStartPopup, nullptr);
    advance(0.2f);
    ASSERT_NE(screen->levelStartPopup, nullptr);
    EXPECT_EQ(screen->levelStartPopup->getLocalZOrder(), 100);
    EXPECT_EQ(screen->levelStartPopup->getParent(), screen);
}

// --- unlock pictures ---

struct AreaItems {
    int area;
    std::vector<std::pair<int, std::string>> rows;
};

TEST_F(LevelGridTest, EachAreasItemTableGivesItsPictureAtTheItemsUnlockLevel) {
    const std::vector<AreaItems> tables = {
        {1,
         {{27, "Popup_Trolley_Item_5.png"},
          {31, "Popup_Medicine_1.png"},
          {32, "Popup_Medicine_2.png"},
          {24, "Popup_Trolley_Item_8.png"},
          {25, "Popup_Trolley_Item_9.png"},
          {29, "Popup_Phase1WeightMachine_1.png"},
          {28, "Popup_Trolley_Item_7.png"},
          {30, "Popup_Trolley_Item_3.png"},
          {33, "Popup_Medicine_3.png"},
          {34, "Popup_Medicine_4.png"},
          {26, "Popup_Trolley_Item_4.png"},
          {21, "Popup_Trolley_Item_1.png"},
          {22, "Popup_Sonography.png"},
          {23, "Popup_Trolley_Item_2.png"}}},
        {2,
         {{34, "Phase2_Thinking_2.png"},
          {35, "Phase2_Thinking_5.png"},
          {36, "Phase2_Thinking_6.png"},
          {11, "Phase2_Thinking_Bath.png"},
          {20, "Phase2_Thinking_Choco.png"},
          {13, "Phase2_Thinking_Coffee.png"},
          {22, "Phase2_Thinking_Egg.png"},
          {59, "Phase2_Thinking_Flower.png"},
          {60, "Phase2_Thinking_JuiceMachine_1.png"},
          {61, "Phase2_Thinking_JuiceMachine_2.png"},
          {21, "Phase2_Thinking_Milk.png"},
          {30, "Phase2_Thinking_MusicChair_1.png"},
          {15, "Phase2_Thinking_Salad.png"},
          {47, "Phase2_Thinking_Sandwich.png"},
          {55, "Phase2_Thinking_shampoo.png"},
          {28, "Phase2_Thinking_YogaMate.png"},
          {18, "Phase2_Thinking_Dinning_2.png"}}},
        {3,
         {{30, "Popup_P3_CupboardItem_3.png"},
          {18, "Popup_P3_Towel.png"},
          {31, "Popup_P3_Medicine_1.png"},
          {34, "Popup_P3_CupboardItem_2.png"},
          {26, "Popup_P3_CashCounter_Tool_2.png"},
          {39, "Popup_P3_FoodItem_2.png"},
          {32, "Popup_P3_CupboardItem_1.png"},
          {43, "Popup_P3_CupboardItem_45.png"},
          {40, "Popup_P3_FoodItem_3.png"},
          {25, "Popup_P3_CashCounter_Tool_4.png"},
          {29, "Popup_P3_Coffee_3.png"},
          {27, "Popup_P3_CashCounter_Tool_3.png"},
          {28, "Popup_P3_CashCounter_Tool_1.png"},
          {37, "Popup_P3_Medicine_2.png"}}},
        {4, {{31, "P4_Popup_2.png"},  {42, "P4_Popup_24.png"}, {40, "P4_Popup_9.png"},
             {24, "P4_Popup_22.png"}, {22, "P4_Popup_25.png"}, {16, "P4_Popup_26.png"},
             {33, "P4_Popup_13.png"}, {36, "P4_Popup_7.png"},  {25, "P4_Popup_21.png"},
             {38, "P4_Popup_12.png"}, {26, "P4_Popup_20.png"}, {32, "P4_Popup_2.png"},
             {41, "P4_Popup_23.png"}, {35, "P4_Popup_11.png"}, {27, "P4_Popup_16.png"},
             {20, "P4_Popup_1.png"},  {23, "P4_Popup_6.png"},  {28, "P4_Popup_19.png"},
             {12, "dsdas.png"},       {29, "P4_Popup_18.png"}, {34, "P4_Popup_5.png"},
             {30, "P4_Popup_17.png"}, {39, "P4_Popup_15.png"}, {37, "P4_Popup_10.png"}}},
        {5, {{18, "Phase2_Thinking_Ball.png"},        {12, "Phase2_Thinking_Balloon.png"},
             {21, "Phase2_Thinking_BucketSoil.png"},  {16, "Phase2_Thinking_Candy.png"},
             {33, "Phase2_Thinking_Carpet.png"},      {35, "Phase2_Thinking_Climb.png"},
             {22, "Phase2_Thinking_Digger.png"},      {30, "Phase2_Thinking_Duck.png"},
             {32, "Phase2_Thinking_Gloves.png"},      {38, "Phase2_Thinking_Horse_1.png"},
             {14, "Phase2_Thinking_IceCream.png"},    {40, "Phase2_Thinking_Jumping.png"},
             {31, "Phase2_Thinking_JumpingWire.png"}, {20, "Phase2_Thinking_Rake.png"},
             {28, "Phase2_Thinking_Ring.png"},        {19, "Phase2_Thinking_RockAtack.png"},
             {46, "Phase2_Thinking_SandPlay.png"},    {23, "Phase2_Thinking_ShowerCane.png"},
             {29, "Phase2_Thinking_Socks.png"},       {24, "Phase2_Thinking_Swing_1.png"},
             {25, "Phase2_Thinking_Swing_2.png"},     {26, "Phase2_Thinking_Swing_3.png"},
             {37, "Phase2_Thinking_WaterTub.png"}}},
    };
    for (const AreaItems& table : tables) {
        SCOPED_TRACE(table.area);
        CurrentPhase = table.area;
        setNewestLevel(table.area, 1);
        for (std::size_t j = 0; j < table.rows.size(); ++j)
            setUnlockAt(table.area, table.rows[j].first, static_cast<int>(j) + 2);
        enter(false);
        // Equal sizes make sure the grid lists no item beyond those expected here; the loop below
        // would not notice an extra one.
        ASSERT_EQ(screen->itemIds.size(), table.rows.size());
        for (std::size_t j = 0; j < table.rows.size(); ++j) {
            EXPECT_EQ(screen->GetIconName(static_cast<int>(j) + 2), table.rows[j].second) << j;
            // Every level but 1 is locked: its button shows the picture, except the one the app has
            // no file for.
            EXPECT_EQ(screen->itemPictures[j + 1]->isVisible(), table.rows[j].second != "dsdas.png")
                << table.rows[j].second;
        }
        // The first level after the last row unlocks nothing, so the name is empty: for area 1
        // that is level 16.
        EXPECT_EQ(screen->GetIconName(static_cast<int>(table.rows.size()) + 2), "");
    }
}

TEST_F(LevelGridTest, ItemsUnlockingAtTheSameLevelGiveTheFirstListedPicture) {
    // Item 31 is stored before item 27, yet 27 wins at level 6, because the search follows the
    // item table and not the order of storing. Level 7 lies between two used levels and must give
    // nothing.
    setUnlockAt(1, 31, 6);
    setUnlockAt(1, 27, 6);
    setUnlockAt(1, 32, 8);
    enter(false);
    EXPECT_EQ(screen->GetIconName(6), "Popup_Trolley_Item_5.png");
    EXPECT_EQ(screen->GetIconName(7), "");
    // Unset ids read 0, which no level matches.
    EXPECT_EQ(screen->GetIconName(0), "Popup_Trolley_Item_8.png");
}

TEST_F(LevelGridTest, LockedButtonsShowTheirUnlockPictureDarkened) {
    setUnlockAt(1, 27, 3);  // "Popup_Trolley_Item_5.png", an app picture
    setUnlockAt(1, 31, 6);
    setNewestLevel(1, 4);
    enter(false);
    EXPECT_FALSE(screen->itemPictures[2]->isVisible());  // level 3 is open
    // Lowering the newest level to 2 locks level 3, and the grid is built again to show it. The
    // same item that was hidden on an open button now appears on index 2.
    setNewestLevel(1, 2);
    enter(false);
    ek::Sprite* item = screen->itemPictures[2];
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->getOpacity(), 150);
    EXPECT_EQ(item->getPosition(), ek::Vec2(screen->levelButtons[2]->getContentSize().width / 2.0f, 44.0f));
    EXPECT_FALSE(screen->itemPictures[0]->isVisible());
}

// --- entry gates ---

TEST_F(LevelGridTest, LuckyWheelOpensOnceADayOnItsLevels) {
    struct Case {
        int level;
        bool opens;
    };
    // The six levels that bring the wheel, then three that don't: 0 for no level played, 6 right
    // beside a wheel level and 31 past the end.
    for (const Case& c : {Case{5, true}, Case{12, true}, Case{16, true}, Case{22, true}, Case{25, true},
                          Case{30, true}, Case{0, false}, Case{6, false}, Case{31, false}}) {
        SCOPED_TRACE(c.level);
        CurrentLevel = c.level;
        enter(false);
        EXPECT_EQ(childrenOf<SpinWheelPopup>(screen).size(), c.opens ? 1u : 0u);
        // 15 March 2026: day 15, year 126 from 1900.
        EXPECT_EQ(store().getBoolForKey("SpinOpen15_126_" + std::to_string(c.level) + "_1"), c.opens);
        enter(false);
        EXPECT_TRUE(childrenOf<SpinWheelPopup>(screen).empty());
    }
}

TEST_F(LevelGridTest, AfterAReplayTheStartPopupOpensAtOnceAndTheWheelWaits) {
    // Level 5 would bring the wheel, so its absence here is due to the replay. The day's flag must
    // stay unset, or the player would lose that wheel without having seen it. The replay flag is
    // cleared on entry so that it acts once.
    CurrentLevel = 5;
    isReplayTapped = true;
    enter(false);
    ASSERT_NE(screen->levelStartPopup, nullptr);
    EXPECT_TRUE(childrenOf<SpinWheelPopup>(screen).empty());
    EXPECT_FALSE(isReplayTapped);
    EXPECT_FALSE(store().getBoolForKey("SpinOpen15_126_5_1"));
}

TEST_F(LevelGridTest, RatingPromptOpensOnceForEachNinthNewestLevelAcrossAreas) {
    setNewestLevel(1, 9);
    enter(false);
    auto* prompt = dynamic_cast<RateUsPopup*>(screen->getChildByTag(555));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), 100000);
    // The key holds the level but no area. That is why reaching level 9 in area 2 below brings no
    // second prompt.
    EXPECT_EQ(store().getIntegerForKey("Level9"), 1);
    enter(false);
    EXPECT_EQ(screen->getChildByTag(555), nullptr);

    CurrentPhase = 2;
    setNewestLevel(2, 9);
    enter(false);
    EXPECT_EQ(screen->getChildByTag(555), nullptr);
    // 10 is not a multiple of nine, so it brings no prompt although nothing has been stored for
    // it.
    setNewestLevel(2, 10);
    enter(false);
    EXPECT_EQ(screen->getChildByTag(555), nullptr);
}

TEST_F(LevelGridTest, UnplayedPowerOneIsGivenBackOnce) {
    // A chosen power that was not used goes back to the stock on entry: 2 becomes 3. Setting
    // PowerUp to -1 in the same step is what keeps the second entry from adding another.
    PowerUp = 1;
    setPowerCount(1, 1, 2);
    enter(false);
    EXPECT_EQ(powerCount(1, 1), 3);
    EXPECT_EQ(PowerUp, -1);
    enter(false);
    EXPECT_EQ(powerCount(1, 1), 3);
}

TEST_F(LevelGridTest, MiniGameButtonLeavesForThePickerAfterTheOverlay) {
    enter();
    tapNode(screen->miniGameButton);
    advance(0.4f);
    // The overlay is up 0.4 s after the tap, but the scene changes between 3.3 and 3.5 s. Until
    // then the grid is still the running scene.
    EXPECT_EQ(childrenOf<LoadingScreen>(screen).size(), 1u);
    advance(2.9f);
    EXPECT_TRUE(childrenOf<MiniGameLS>(scene()).empty());
    advance(0.2f);
    EXPECT_EQ(childrenOf<MiniGameLS>(scene()).size(), 1u);
}

// --- side panel ---

class ButtonPanelTest : public LevelGridTest {
protected:
    // Today's kinds, drawn already (the grid draws again only at a new date).
    static void today(int k0, int k1, int k2) {
        const std::tm now = ek::Time::localTime();
        // Packs the date into one number, 15 March 2026 becoming 20260315; tm_year counts from
        // 1900 and tm_mon from 0. Both date keys must match the clock, or the grid would replace
        // the three kinds with a new draw. The clock therefore has to be set before this is
        // called.
        const int date = (now.tm_year + 1900) * 10000 + (now.tm_mon + 1) * 100 + now.tm_mday;
        store().setIntegerForKey("ChangeDailyChallengeDate", date);
        store().setIntegerForKey("CurrentDayDate", date);
        store().setIntegerForKey("DailyChallenge0", k0);
        store().setIntegerForKey("DailyChallenge1", k1);
        store().setIntegerForKey("DailyChallenge2", k2);
    }
};

TEST_F(ButtonPanelTest, BadgeShowsWhileOneOfTodaysChallengesCanBeClaimedInThisArea) {
    // Completion: the area's newest level above 5.
    today(2, 0, 1);
    // Kind 2 can be claimed at newest level 6, the lowest value that counts, and is the one that
    // lights the badge.
    setNewestLevel(1, 6);
    enter(false);
    ASSERT_NE(screen->buttonPanel, nullptr);
    EXPECT_EQ(screen->buttonPanel->getName(), "ButtonPanel");
    EXPECT_EQ(screen->buttonPanel->dailyButton->getChildren().front(), screen->buttonPanel->attentionBadge);
    EXPECT_TRUE(screen->buttonPanel->attentionBadge->isVisible());

    // The claim is stored per area and kind, here area 1 and kind 2. The badge goes out in area 1,
    // but the same challenge is still open in area 2.
    store().setBoolForKey("IsDailyChallengeDone_1_2", true);
    enter(false);
    EXPECT_FALSE(screen->buttonPanel->attentionBadge->isVisible());

    CurrentPhase = 2;
    setNewestLevel(2, 6);
    enter(false);
    EXPECT_TRUE(screen->buttonPanel->attentionBadge->isVisible());

    // 5 is not above 5, so the challenge is not complete and there is nothing to claim.
    setNewestLevel(2, 5);
    enter(false);
    EXPECT_FALSE(screen->buttonPanel->attentionBadge->isVisible());
}

// Everything claimed on 14 March; the grid is next built on the 15th without a restart.
TEST_F(ButtonPanelTest, AGridBuiltOnANewDateShowsTodaysChallengesUnclaimed) {
    clock.set(2026, 3, 14, 23, 0, 0);
    today(0, 1, 4);
    // All six kinds are marked as claimed, so whichever three the new draw picks, a flag that was
    // not reset would show up as "Claimed".
    for (int kind = 0; kind < 6; ++kind)
        store().setBoolForKey("IsDailyChallengeDone_1_" + std::to_string(kind), true);
    store().setIntegerForKey("Treatment Challenge151", 30);  // left from 15 February
    // Five minutes past midnight: the stored dates now lie a day back, which is what makes the
    // grid draw again as it is built.
    clock.set(2026, 3, 15, 0, 5, 0);
    enter();
    EXPECT_EQ(store().getIntegerForKey("ChangeDailyChallengeDate"), 20260315);
    tapNode(screen->buttonPanel->labelBox);
    advance(0.4f);
    auto* daily = dynamic_cast<DailyChallengePopup*>(screen->getChildByTag(100000));
    ASSERT_NE(daily, nullptr);
    advance(1.5f);
    for (int k = 0; k < 3; ++k) {
        const int kind = store().getIntegerForKey("DailyChallenge" + std::to_string(k));
        SCOPED_TRACE(kind);
        EXPECT_NE(daily->cards[kind].rewardLabel->getString(), "Claimed");
        // The draw decides which kinds appear, so this check runs when kind 1 is among them. The
        // progress key names the day but not the month, so without a reset the old 30 would count
        // today and show a full challenge.
        if (kind == 1) {
            EXPECT_EQ(daily->cards[kind].progressLabel->getString(), "0/30");
        }
    }
}

// The prize is stored at the spin's tap; the grid's strip counts it as it flies in, 6 s later.
TEST_F(LevelGridTest, TheWheelsPrizeShowsOnTheGridsStripWhenTheSpinEnds) {
    store().setIntegerForKey("TotalCoins", 1000);
    store().setIntegerForKey("TotalDiamond", 40);
    CurrentLevel = 5;
    enter();
    ASSERT_NE(screen->scorePanel, nullptr);
    const auto wheels = childrenOf<SpinWheelPopup>(screen);
    ASSERT_EQ(wheels.size(), 1u);
    SpinWheelPopup* wheel = wheels.front();
    advance(1.0f);
    // One spin: the draw that sets its length, the counter it pays into, and the label's text
    // before and after the prize arrives.
    struct Spin {
        uint32_t r2;
        const char* key;
        const ek::Label* label;
        const char* before;
        const char* after;
    };
    // From rest 2 steps (250 coins); then 2 + 1 steps (10 diamonds).
    for (const Spin& spin : {Spin{2, "TotalCoins", screen->scorePanel->coinLabel, "1000", "1250"},
                             Spin{1, "TotalDiamond", screen->scorePanel->diamondLabel, "40", "50"}}) {
        SCOPED_TRACE(spin.key);
        // Values are taken from the back: the first draw gives 0 and the next gives r2, which then
        // repeats because the last entry is never removed. The list is shared so that copies of
        // the source function use up the same sequence.
        auto draws = std::make_shared<std::vector<uint32_t>>(std::vector<uint32_t>{spin.r2, 0});
        ek::Random::setSource({[draws] {
                                   const uint32_t value = draws->back();
                                   if (draws->size() > 1) draws->pop_back();
                                   return value;
                               },
                               [] { return 1u; }, [] { return 1; }, [](unsigned) {}});
        tapNode(wheel->spinLabel);
        // The store has the full amount at the tap, so leaving during the spin loses nothing. The
        // label follows between 5.9 and 6.1 s later, and the check after that makes sure the prize
        // is not counted twice.
        EXPECT_EQ(store().getStringForKey(spin.key), spin.after);
        advance(5.9f);
        EXPECT_EQ(spin.label->getString(), spin.before);
        advance(0.2f);
        EXPECT_EQ(spin.label->getString(), spin.after);
        advance(0.5f);
        EXPECT_EQ(spin.label->getString(), spin.after);
        // The flag is set by hand before the button is tapped, so the loop can go on to the second
        // spin with the same wheel. That spin starts where the first one stopped.
        store().setBoolForKey("OneMoreSpin", true);
        tapNode(wheel->moreSpinButton);
        advance(0.1f);
        // The loop walks a copy of the child list, since removing a child changes the scene's own
        // list during the walk.
        for (ek::Node* child : std::vector<ek::Node*>(scene()->getChildren())) {
            if (child != screen) child->removeFromParent();  // the bridge's offline alert
        }
    }
}

// The balloon's reward is booked at the video's grant; the grid's strip, frozen under the claim
// popup, still shows it only once the popup has closed. Killed before the claim, the reward stays.
TEST_F(LevelGridTest, TheBalloonsRewardIsKeptFromTheGrantAndTheStripShowsItAfterTheClaim) {
    ektest::letTheBalloonFlyForCoins();
    store().setIntegerForKey("TotalCoins", 1000);
    store().setIntegerForKey("TotalDiamond", 40);
    enter();
    ASSERT_NE(screen->scorePanel, nullptr);
    const auto balloons = childrenOf<VideoBallon>(screen);
    ASSERT_EQ(balloons.size(), 1u);
    VideoBallon* balloon = balloons.front();
    advance(10.0f);  // half way across
    ASSERT_TRUE(balloon->balloon->isVisible());
    tapNode(balloon->balloon);
    advance(2.6f);  // the video's cover
    ASSERT_EQ(store().getStringForKey("TempItem"), "NEWWatchAd1");
    // TempItem names the flag the balloon is waiting for, and setting that flag plays the part of
    // a completed video. One tick later the 100 coins are stored, the flag is cleared and the
    // popup is up, so a single payment can't be granted twice.
    store().setBoolForKey("NEWWatchAd1", true);  // the video paid
    tick();
    ASSERT_EQ(childrenOf<UnlockLevelPopup>(balloon).size(), 1u);
    EXPECT_EQ(store().getIntegerForKey("TotalCoins"), 1100);
    EXPECT_FALSE(store().getBoolForKey("NEWWatchAd1"));

    // The coins were stored before the popup opened, so a run that ends while it waits keeps 1100.
    // The cleared flag means the next start has no grant left to repeat.
    ASSERT_TRUE(ektest::runKilled([&] { advance(2.0f); }, 0));  // the popup waits for its tap
    EXPECT_EQ(store().getIntegerForKey("TotalCoins"), 1100);
    EXPECT_FALSE(store().getBoolForKey("NEWWatchAd1"));

    advance(1.0f);
    // The store already holds 1100 while the strip still shows 1000; the two agree again after the
    // claim.
    EXPECT_EQ(screen->scorePanel->coinLabel->getString(), "1000");
    tapAt({512, 384});
    advance(0.45f);
    EXPECT_EQ(screen->scorePanel->coinLabel->getString(), "1000");  // the icons still flying
    advance(0.1f);
    EXPECT_TRUE(childrenOf<UnlockLevelPopup>(balloon).empty());
    // The popup is gone 0.55 s after the tap, and the strip needs one more tick to take up the
    // stored total.
    tick();
    EXPECT_EQ(screen->scorePanel->coinLabel->getString(), "1100");
    EXPECT_EQ(screen->scorePanel->diamondLabel->getString(), "40");
    EXPECT_EQ(store().getIntegerForKey("TotalCoins"), 1100);
}

TEST_F(ButtonPanelTest, TwoQuickLanguageTapsOpenOneList) {
    enter();
    tapNode(screen->buttonPanel->languageButton);
    advance(0.1f);
    // This tap comes before the list has appeared, so the list can't be there to cover the button.
    // The first tap alone must block the second.
    tapNode(screen->buttonPanel->languageButton);
    advance(0.5f);
    EXPECT_EQ(childrenOf<LanguageSelection>(screen).size(), 1u);
    EXPECT_EQ(childrenOf<LanguageSelection>(screen).front()->getTag(), 1001);
}

TEST_F(ButtonPanelTest, AfterTheLanguageListClosesUnchangedTheCoinCounterOpensTheStore) {
    store().setBoolForKey("isGamePlayFirstTime", true);
    enter();
    tapNode(screen->buttonPanel->languageButton);
    advance(0.4f);
    ASSERT_EQ(childrenOf<LanguageSelection>(screen).size(), 1u);
    LanguageSelection* list = childrenOf<LanguageSelection>(screen).front();
    // While the list is up the strip under it opens nothing.
    EXPECT_FALSE(isOpenStorePopup);
    advance(1.0f);
    tapNode(list->getDoneButton());  // the language as it was
    advance(1.5f);
    ASSERT_TRUE(childrenOf<LanguageSelection>(screen).empty());
    EXPECT_EQ(LanguageID, 0);
    // Closing the list has to give the strip its store access back, even when the language did not
    // change and no new scene is built. A working coin counter shows that it did.
    tapNode(screen->scorePanel->coinCounter);
    advance(1.0f);
    ASSERT_NE(screen->scorePanel->getStorePopup(), nullptr);
    EXPECT_TRUE(screen->scorePanel->getStorePopup()->isShown());
}

TEST_F(ButtonPanelTest, DailyChallengesOpenFromTheButtonOrItsLabelAndSettingsOnlyOnce) {
    enter();
    tapNode(screen->buttonPanel->labelBox);
    EXPECT_FALSE(isOpenStorePopup);
    advance(0.4f);
    auto* daily = dynamic_cast<DailyChallengePopup*>(screen->getChildByTag(100000));
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->getLocalZOrder(), 10000);
    EXPECT_TRUE(daily->isShown());
    // The popup needs time to leave before the panel is tapped again, hence the wait of 1.5 s.
    daily->HidePopup();
    advance(1.5f);

    tapNode(screen->buttonPanel->settingsButton);
    tapNode(screen->buttonPanel->settingsButton);  // the panel takes no touch for 0.3 s
    advance(0.4f);
    advance(0.5f);
    // The third tap comes after the panel's pause has ended, with the settings already open. It
    // must not add a second popup.
    tapNode(screen->buttonPanel->settingsButton);
    advance(0.4f);
    EXPECT_EQ(childrenOf<SettingsPopup>(screen).size(), 1u);
    EXPECT_EQ(childrenOf<SettingsPopup>(screen).front()->getTag(), 1003);
}

TEST_F(ButtonPanelTest, AchievementsShowTheOneSharedLayer) {
    AchivementsPopupObj = AchivementsPopup::create();
    // The layer is held in a global and outlives any one grid. create returns an autoreleased
    // object, so the extra retain keeps it alive while it moves from one parent to the next.
    AchivementsPopupObj->retain();
    enter();
    EXPECT_EQ(screen->getChildByTag(999), AchivementsPopupObj);
    tapNode(screen->buttonPanel->achievementsButton);
    EXPECT_TRUE(AchivementsPopupObj->isShown());
    EXPECT_EQ(childrenOf<AchivementsPopup>(screen).size(), 1u);
    // The next grid takes the layer over.
    enter(false);
    // A node can have one parent at a time, so the new grid must take the layer away from the old
    // one before adding it.
    EXPECT_EQ(AchivementsPopupObj->getParent(), screen);
}

TEST_F(ButtonPanelTest, BackAsksToLeaveAndYesReachesTheAreaList) {
    enter();
    tapNode(screen->buttonPanel->backButton);
    advance(0.2f);
    EXPECT_TRUE(childrenOf<MSExitPopup>(screen).empty());
    advance(0.2f);
    ASSERT_EQ(childrenOf<MSExitPopup>(screen).size(), 1u);
    MSExitPopup* popup = childrenOf<MSExitPopup>(screen).front();
    EXPECT_EQ(popup->getLocalZOrder(), 1000);
    // The flag is up while the confirmation shows and must be down again once the area list has
    // taken over.
    EXPECT_TRUE(isNativeNotHideOnPopup);

    tapNode(popup->yesButton);
    advance(3.4f);
    EXPECT_TRUE(childrenOf<LevelScreen>(scene()).empty());
    advance(0.1f);
    EXPECT_EQ(childrenOf<LevelScreen>(scene()).size(), 1u);
    EXPECT_FALSE(isNativeNotHideOnPopup);
}

TEST_F(ButtonPanelTest, NoClosesTheConfirmationAndTheGridGoesOn) {
    enter();
    tapNode(screen->buttonPanel->backButton);
    advance(0.4f);
    MSExitPopup* popup = childrenOf<MSExitPopup>(screen).front();
    tapNode(popup->noButton);
    // The second tap lands while the popup is already closing and must not disturb it: the popup
    // is still there at 0.3 s and gone at 0.5 s.
    tapNode(popup->noButton);
    advance(0.3f);
    EXPECT_EQ(childrenOf<MSExitPopup>(screen).size(), 1u);
    advance(0.2f);
    EXPECT_TRUE(childrenOf<MSExitPopup>(screen).empty());
    EXPECT_EQ(childrenOf<SubLevelScreen>(scene()).front(), screen);
    // Paging works again, so closing the popup has returned the input to the same grid.
    tapNode(screen->nextArrow);
    EXPECT_EQ(screen->pageIndex, 1);
}

TEST_F(LevelGridTest, LeaveConfirmationOnTheAreaListLeadsHome) {
    runScene(LevelScreen::createScene());
    LevelScreen* list = childrenOf<LevelScreen>(scene()).front();
    MSExitPopup* popup = MSExitPopup::create();
    // The popup is added to the area list by hand and answers a tap at once. Where yes leads
    // depends on the screen it sits on: from the grid to the area list, from the area list to the
    // main screen, with the same delay of about 3.5 s.
    list->addChild(popup, 10001);
    tapNode(popup->yesButton);
    advance(3.4f);
    EXPECT_TRUE(childrenOf<MainScreen>(scene()).empty());
    advance(0.1f);
    EXPECT_EQ(childrenOf<MainScreen>(scene()).size(), 1u);
}

}  // namespace
