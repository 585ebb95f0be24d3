// The word puzzle's level select and level-complete screen: open levels, scroll target, tap locks,
// the way into a level and back out, the completion applied once and the two buttons.
#include <gtest/gtest.h>

#include "WordPuzzleFixture.h"
#include "minigames/hub/MiniGameLS.h"
#include "minigames/wordpuzzle/WorldLevelComplete.h"
#include "minigames/wordpuzzle/World_LS.h"
#include "scene/Label.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace {

// Runs the word puzzle's select and completion screens inside a scene and drives them by taps and
// virtual time. Each test seeds the store, and where needed the level globals or level files,
// before a screen is built, because building reads them. The helpers then return the screen's own
// layer so its buttons, labels and stars can be checked directly. Progress passes between screens
// through WorldWhichLevel and the stored MG_WordPuzzleCurrentLevel, the count of completed levels.
class WordScreensTest : public wptest::WordPuzzleTest {
protected:
    // Looks only at the scene's direct children and returns the first of type T, or null, so it
    // also tells which screen is showing.
    template <class T>
    T* top() const {
        for (ek::Node* child : scene()->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    World_LS* openSelect() {
        runScene(World_LS::createScene());
        return top<World_LS>();
    }
    // The level is set before the scene is created because building the screen already applies the
    // completion: after openComplete(7), WorldWhichLevel is 8.
    WorldLevelComplete* openComplete(int level) {
        WorldWhichLevel = level;
        runScene(WorldLevelComplete::createScene());
        return top<WorldLevelComplete>();
    }
    // A button's position is relative to its parent, so the parent converts it to world space for
    // the tap.
    void tapButton(ek::Node* button) {
        tapAt(button->getParent()->convertToWorldSpace(button->getPosition()));
    }
};

TEST_F(WordScreensTest, FreshInstallOpensLevelOneOnly) {
    World_LS* ls = openSelect();
    // An assert, since the lines below index up to button 999.
    ASSERT_EQ(ls->levelButtons.size(), 1000u);
    // Five buttons a row, 166 apart, rows 162 apart: button 6 is row 1, column 1, so x = 95 + 166
    // = 261 and y = 32313 - 162 = 32151.
    EXPECT_EQ(ls->levelButtons[0]->getPosition(), ek::Vec2(95, 32313));
    EXPECT_EQ(ls->levelButtons[4]->getPosition(), ek::Vec2(759, 32313));
    EXPECT_EQ(ls->levelButtons[6]->getPosition(), ek::Vec2(261, 32151));
    EXPECT_EQ(ls->levelButtons[999]->getTag(), 999);
    EXPECT_TRUE(ls->levelButtons[0]->isTouchEnabled());
    EXPECT_TRUE(ls->levelLabels[0]->isVisible());
    EXPECT_EQ(ls->levelLabels[0]->getString(), "1");
    EXPECT_FALSE(ls->levelButtons[1]->isTouchEnabled());
    EXPECT_FALSE(ls->levelLabels[1]->isVisible());
    EXPECT_EQ(WorldWhichLevel, 1);
    // Button 1 at y 32313: b = 100 - 99.73, below 1 after * 0.85: the top.
    EXPECT_FLOAT_EQ(ls->scrollTarget(false), 0.05f);
    EXPECT_FLOAT_EQ(ls->scrollTarget(true), 0.0f);
}

TEST_F(WordScreensTest, TenCompletedOpensElevenAndScrollsToItsRow) {
    store().setIntegerForKey("MG_WordPuzzleCurrentLevel", 10);
    World_LS* ls = openSelect();
    // Ten completed levels open buttons 0 to 10: the ten done and level 11, the next to play.
    for (int i = 0; i <= 10; ++i) EXPECT_TRUE(ls->levelButtons[i]->isTouchEnabled()) << i;
    EXPECT_FALSE(ls->levelButtons[11]->isTouchEnabled());
    // Button 10 (level 11) on row 2 at y 31989: a = 98.73, b = 1.27 * 0.85.
    EXPECT_NEAR(ls->scrollTarget(false), (100.0f - 31989.0f * 100.0f / 32400.0f) * 0.85f, 1e-3);
    store().setIntegerForKey("MG_WordPuzzleCurrentLevel", 999);
    World_LS* last = openSelect();
    // The row formula alone would give about 84.8 here, so the last row has its own target.
    EXPECT_FLOAT_EQ(last->scrollTarget(false), 99.99f);  // button 999 at y 75: the bottom
}

TEST_F(WordScreensTest, LevelTapPushesThePlayAreaAndTheListRefreshesOnReturn) {
    useFiles(R"({"LEVEL_1": {"SPELL": ["TEN", "NET"], "WORDS": "TENO"}})");
    World_LS* ls = openSelect();
    // Holds the select scene so that the pointer comparisons and ls stay valid while the play area
    // is on top.
    ek::RefPtr<ek::Scene> selectScene(scene());
    advance(1.1f);
    tapButton(ls->levelButtons[0]);
    tapButton(ls->levelButtons[0]);  // within 1.3 s: nothing more
    advance(0.35f);
    tick();
    EXPECT_NE(scene(), selectScene.get());
    EXPECT_EQ(WorldWhichLevel, 1);
    EXPECT_NE(top<WordPlayArea>(), nullptr);
    // The level is completed elsewhere; back on the list, level 2 opens without a rebuild.
    store().setIntegerForKey("MG_WordPuzzleCurrentLevel", 1);
    ek::Director::getInstance()->popScene();
    advance(0.2f);
    EXPECT_EQ(scene(), selectScene.get());
    // The same layer is read as before the push, so this shows a refresh of the existing buttons.
    EXPECT_TRUE(ls->levelButtons[1]->isTouchEnabled());
    EXPECT_TRUE(ls->levelLabels[1]->isVisible());
    EXPECT_TRUE(store().getBoolForKey("IsLocalAdsCreated"));
}

TEST_F(WordScreensTest, BackLeavesForThePickerAndLocksEverything) {
    World_LS* ls = openSelect();
    advance(1.1f);
    tapButton(ls->backButton);
    advance(0.35f);
    EXPECT_TRUE(IsRedirectToLevelScreen);
    EXPECT_EQ(store().getStringForKey("IntertialPlacement"), "Word_LSBack");
    tapButton(ls->levelButtons[0]);  // locked for 10 s
    // With the 0.35 s before, this is 3.45 s after the back tap, well inside the 10 s lock.
    advance(3.1f);
    tick();
    EXPECT_NE(top<MiniGameLS>(), nullptr);
}

TEST_F(WordScreensTest, CompletionAppliedOnceWhenBuilt) {
    WorldLevelComplete* done = openComplete(7);
    EXPECT_EQ(done->levelLabel->getString(), "Level 7");
    EXPECT_EQ(WorldWhichLevel, 8);
    EXPECT_EQ(store().getIntegerForKey("MG_WordPuzzleCurrentLevel"), 7);
    EXPECT_TRUE(store().getBoolForKey("isLevelUnlock8"));
    for (MSSprite* star : done->stars) EXPECT_FALSE(star->isVisible());
    advance(0.55f);
    EXPECT_TRUE(done->stars[0]->isVisible());
    EXPECT_FALSE(done->stars[1]->isVisible());
    // Taps in the first second do nothing.
    tapButton(done->nextButton);
    // Longer than the 3.1 s in which an accepted Next tap brings up the play area, so the same
    // screen still on top means the tap was ignored.
    advance(4.0f);
    EXPECT_EQ(top<WorldLevelComplete>(), done);
    EXPECT_TRUE(done->stars[2]->isVisible());
    // Applying the completion twice would take level 8 as finished too and unlock 9.
    EXPECT_FALSE(store().getBoolForKey("isLevelUnlock9"));
}

TEST_F(WordScreensTest, NextPlaysTheNextLevel) {
    // Only level 8 is supplied: Next must use the number already moved on from 7.
    useFiles(R"({"LEVEL_8": {"SPELL": ["TEN", "NET"], "WORDS": "TENO"}})");
    WorldLevelComplete* done = openComplete(7);
    advance(1.1f);
    tapButton(done->nextButton);
    advance(3.1f);
    tick();
    WordPlayArea* next = top<WordPlayArea>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->level.letters, "TENO");
}

TEST_F(WordScreensTest, NextAfterTheLastLevelStartsOver) {
    // Nonzero values in both the store and the globals, so the zeros expected below can only come
    // from a reset.
    store().setIntegerForKey("currentSelectedSubLavel", 9);
    store().setIntegerForKey("currentSelectedWhichView", 9);
    WorldSubLevel = 9;
    WorldWhichView = 9;
    WorldLevelComplete* done = openComplete(1000);
    advance(1.1f);
    tapButton(done->nextButton);
    EXPECT_EQ(WorldWhichLevel, 1);
    EXPECT_EQ(WorldWhichView, 0);
    EXPECT_EQ(WorldSubLevel, 0);
    EXPECT_EQ(store().getIntegerForKey("currentSelectedSubLavel"), 0);
    EXPECT_EQ(store().getIntegerForKey("currentSelectedWhichView"), 0);
}

}  // namespace
