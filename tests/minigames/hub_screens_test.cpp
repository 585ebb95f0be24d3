// The mini-game picker, the dots-and-boxes choice screen and its result screen: opening and busy
// times, which scene each tap leads to, and the ways back.
#include "MiniGameTestKit.h"
#include "core/MSSprite.h"
#include "frontend/LevelScreen.h"
#include "frontend/LoadingScreen.h"
#include "frontend/SubLevelScreen.h"
#include "minigames/dotsboxes/CTD_ChoosePlayerType.h"
#include "minigames/dotsboxes/CTD_LevelComplete.h"
#include "minigames/dotsboxes/CTD_One_Player.h"
#include "minigames/dotsboxes/CTD_Two_Player.h"
#include "minigames/finddiff/FindDiff_StandardLevelScreen.h"
#include "minigames/hub/MiniGameLS.h"
#include "minigames/wordpuzzle/World_LS.h"
#include "render/Texture2D.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace ektest {
namespace {

// Fixture for the picker tests. Each test opens the picker through build, which decides fresh
// opening or return, then finds buttons by game id with thumb and moves the clock itself, so every
// wait is spelled out in the test.
class MiniGamePickerTest : public MiniGameTest {
protected:
    MiniGameLS* build(bool reentered) {
        // Must be set before the scene is created: the opening behaves differently by this flag
        // and leaves it false, so each build has to set it again.
        IsMiniGameSelectionOpen = reentered;
        open(MiniGameLS::createScene());
        return screen<MiniGameLS>();
    }
    ek::ui::Button* thumb(MiniGameLS* picker, int id) const {
        // The thumbnails are children of the scroll view's inner container, not of the strip
        // itself. The tag holds the game id, so the lookup doesn't depend on the order in the
        // strip; an id with no thumbnail gives nullptr.
        for (ek::Node* child : picker->getStrip()->getInnerContainer()->getChildren()) {
            if (child->getTag() == id) return dynamic_cast<ek::ui::Button*>(child);
        }
        return nullptr;
    }
};

TEST_F(MiniGamePickerTest, FourThumbnailsInTheStripInTheirOrderWithTheirPictures) {
    MiniGameLS* picker = build(false);
    // Game ids from left to right, 284 apart: id 3 is centred at x = 192, id 0 at 476, id 2 at 760
    // and id 12 at 1044.
    const int order[] = {3, 0, 2, 12};
    for (int k = 0; k < 4; ++k) {
        ek::ui::Button* button = thumb(picker, order[k]);
        ASSERT_NE(button, nullptr) << order[k];
        EXPECT_EQ(button->getPosition(), ek::Vec2(192 + 284.0f * k, 185)) << order[k];
        EXPECT_EQ(button->getLocalZOrder(), 185) << order[k];
    }
    struct Case {
        int id;
        const char* picture;
    };
    // Ids 5 and 40 have no thumbnail in the strip; they check that an id without a picture of its
    // own falls back to the same one as id 2.
    const Case cases[] = {{0, "MG_LS_ConnectTheDot.png"}, {2, "MG_LS_Sudoku.png"},
                          {3, "MG_LS_WorldPuzzle.png"},   {12, "MG_LS_FindTheDifference.png"},
                          {5, "MG_LS_Sudoku.png"},        {40, "MG_LS_Sudoku.png"}};
    for (const Case& c : cases) EXPECT_EQ(MiniGameLS::GetMiniGameIconIMG(c.id), c.picture) << c.id;
    EXPECT_NEAR(picker->getStrip()->getInnerContainerSize().width, 1232.76f, 0.01f);
}

TEST_F(MiniGamePickerTest, AFreshOpeningPopsInForAThirdOfASecondAReturnWaitsHalfASecond) {
    struct Case {
        bool reentered;
        float busy;
    };
    // The early tap comes 0.1 s before the busy time ends, at 0.2 s for a fresh opening and 0.4 s
    // for a return. The next one comes 0.6 s later, at 0.8 s and 1.0 s, when taps count.
    for (const Case c : {Case{false, 0.3f}, Case{true, 0.5f}}) {
        MiniGameLS* picker = build(c.reentered);
        EXPECT_FALSE(IsMiniGameSelectionOpen);
        // A fresh opening starts the popup at scale 0 and grows it; a return shows it at full size
        // at once.
        EXPECT_FLOAT_EQ(picker->getPopupLayer()->getScaleX(), c.reentered ? 1.0f : 0.0f);
        advance(c.busy - 0.1f);
        tapOn(thumb(picker, 2));
        // Longer than the 0.35 s in which an accepted tap changes the scene, so finding the same
        // picker afterwards proves that the early tap started nothing.
        advance(0.5f);
        EXPECT_EQ(screen<MiniGameLS>(), picker) << c.reentered;  // the early tap was ignored
        advance(0.1f);
        tapOn(thumb(picker, 2));
        EXPECT_TRUE(isLevelStartTimeSet);
        advance(0.35f);
        EXPECT_NE(screen<Sudoku>(), nullptr) << c.reentered;
        // Leaving for a game raises the flag again, so the next picker opens as a return.
        EXPECT_TRUE(IsMiniGameSelectionOpen);
    }
}

TEST_F(MiniGamePickerTest, EachThumbnailOpensItsGameAndASecondTapIsIgnored) {
    MiniGameLS* picker = build(false);
    advance(0.35f);
    tapOn(thumb(picker, 12));
    advance(0.1f);
    // This tap falls between the first tap and its scene change. The clock then reaches 0.35 s
    // after the first tap, and the game on screen must still be that of id 12.
    tapOn(thumb(picker, 0));
    advance(0.25f);
    EXPECT_NE(screen<FindDiff_StandardLevelScreen>(), nullptr);

    const std::pair<int, const char*> games[] = {{0, "dots"}, {3, "words"}};
    for (auto [id, name] : games) {
        picker = build(true);
        // Just past the 0.5 s hold of a return; the 0.35 s used after a fresh opening would be too
        // short here.
        advance(0.55f);
        tapOn(thumb(picker, id));
        advance(0.35f);
        const bool opened =
            id == 0 ? screen<CTD_ChoosePlayerType>() != nullptr : screen<World_LS>() != nullptr;
        EXPECT_TRUE(opened) << name;
    }
}

TEST_F(MiniGamePickerTest, TheBackButtonReturnsToTheScreenThePickerCameFrom) {
    for (int from : {1, 2}) {
        // Set before the picker is built; it selects where the back button leads, 1 for
        // LevelScreen and 2 for SubLevelScreen.
        WhichLevelScreen = from;
        MiniGameLS* picker = build(false);
        advance(0.35f);
        // Two back presses a second apart leave the picker on screen; the way out starts with the
        // tap on its own button.
        pressBack();
        advance(1.0f);
        pressBack();
        EXPECT_EQ(screen<MiniGameLS>(), picker);
        tapOn(picker->getBackButton());
        EXPECT_NE(picker->getChildByName("LoadingScreen"), nullptr);
        // The loading screen covers the picker for a little over 3 s: at 3.0 s the picker is still
        // the running screen, at 3.1 s it has been replaced.
        advance(3.0f);
        EXPECT_EQ(screen<MiniGameLS>(), picker);
        advance(0.1f);
        if (from == 1) {
            EXPECT_NE(screen<LevelScreen>(), nullptr);
        } else {
            EXPECT_NE(screen<SubLevelScreen>(), nullptr);
        }
    }
}

class ChoosePlayerTypeTest : public MiniGameTest {
protected:
    CTD_ChoosePlayerType* build() {
        // A leftover result from an earlier game, so that finding 0 after the opening shows that
        // the screen resets it.
        winner = 2;
        open(CTD_ChoosePlayerType::createScene());
        return screen<CTD_ChoosePlayerType>();
    }
};

TEST_F(ChoosePlayerTypeTest, EachOptionOpensItsGameOnceAndRestartsThePlayClock) {
    struct Case {
        bool single;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        CTD_ChoosePlayerType* choice = build();
        EXPECT_EQ(winner, 0);
        ek::Label* mine = c.single ? choice->singleLabel() : choice->multiLabel();
        ek::Label* other = c.single ? choice->multiLabel() : choice->singleLabel();
        advance(0.9f);
        tapOn(mine);  // the first second takes no taps
        EXPECT_EQ(choice->mode(), 0);
        advance(0.15f);
        tapOn(mine);
        // Cleared after the accepted tap, so the true value found 0.45 s later must have been set
        // after that tap.
        isLevelStartTimeSet = false;
        tapOn(other);  // ignored: the first choice wins
        EXPECT_EQ(choice->mode(), c.single ? 1 : 2);
        advance(0.45f);
        EXPECT_TRUE(isLevelStartTimeSet);
        if (c.single) {
            EXPECT_NE(screen<CTD_One_Player>(), nullptr);
        } else {
            EXPECT_NE(screen<CTD_Two_Player>(), nullptr);
        }
    }
}

TEST_F(ChoosePlayerTypeTest, TheBackgroundDimmerAndPanelAreCentredAt568By320) {
    CTD_ChoosePlayerType* choice = build();
    ASSERT_NE(choice, nullptr);
    int centred = 0;
    for (ek::Node* child : choice->getChildren()) {
        auto* sprite = dynamic_cast<ek::Sprite*>(child);
        // Sprites without a texture are passed over before the path is read through the texture
        // pointer.
        if (!sprite || !sprite->getTexture()) continue;
        const std::string& path = sprite->getTexture()->getPath();
        for (const char* file : {"CTD_Choose_player_Ipad.png", "Sc9_Complete_PopupBg.png", "CTD_Pause_pop_up.png"}) {
            if (path.find(file) == std::string::npos) continue;
            EXPECT_EQ(sprite->getPosition(), ek::Vec2(568.0f, 320.0f)) << file;
            ++centred;
        }
    }
    // Without this count the test would pass with a picture absent, as the position check runs
    // just for those found.
    EXPECT_EQ(centred, 3);
}

TEST_F(ChoosePlayerTypeTest, TheBackButtonLeavesForThePickerAndTheTablesAreLogged) {
    CTD_ChoosePlayerType* choice = build();
    EXPECT_TRUE(logged(" 1 - -1"));  // horizontal edge 1: box 1, no second box
    // Box 1 has horizontal edges 1 and 5, box 5 has 5 and 9, so edge 5 is the one they share.
    EXPECT_TRUE(logged(" 1 -  5"));  // horizontal edge 5: boxes 1 and 5
    advance(1.05f);
    tapOn(choice->backButton());
    advance(0.45f);
    EXPECT_EQ(ek::Settings::getInstance().getStringForKey("IntertialPlacement"), "CTD_PlayerType");
    EXPECT_NE(choice->getChildByName("LoadingScreen"), nullptr);
    advance(3.05f);
    EXPECT_NE(screen<MiniGameLS>(), nullptr);
}

class DotsBoxesResultTest : public MiniGameTest {
protected:
    CTD_LevelComplete* build(int check, int code) {
        // Both globals are set before the scene is created. The check value is the mode that
        // replay returns to, 1 for one player and 2 for two.
        Player_Check = check;
        winner = code;
        open(CTD_LevelComplete::createScene());
        return screen<CTD_LevelComplete>();
    }
};

TEST_F(DotsBoxesResultTest, ReplayKeepsTheModeAndMenuGoesToTheChoice) {
    struct Case {
        int check;
        bool replay;
    };
    for (const Case c : {Case{1, true}, Case{2, true}, Case{1, false}}) {
        CTD_LevelComplete* result = build(c.check, 1);
        EXPECT_EQ(result->titleLabel()->getString(), "LEVEL COMPLETED");
        advance(0.9f);
        tapOn(c.replay ? result->replayButton() : result->menuButton());  // the first second: nothing
        EXPECT_EQ(result->getChildByName("LoadingScreen"), nullptr);
        advance(0.15f);
        tapOn(c.replay ? result->replayButton() : result->menuButton());
        // The other button is tapped, so a second tap that counted would show up as the wrong
        // destination at the end.
        tapOn(c.replay ? result->menuButton() : result->replayButton());  // a second tap: nothing
        advance(0.45f);
        EXPECT_NE(result->getChildByName("LoadingScreen"), nullptr);
        // With the 0.45 s before it, the new scene is checked 3.5 s after the accepted tap: first
        // a short wait, then the loading screen.
        advance(3.05f);
        if (!c.replay) {
            EXPECT_NE(screen<CTD_ChoosePlayerType>(), nullptr);
        } else if (c.check == 1) {
            EXPECT_NE(screen<CTD_One_Player>(), nullptr);
        } else {
            EXPECT_NE(screen<CTD_Two_Player>(), nullptr);
        }
    }
}

}  // namespace
}  // namespace ektest
