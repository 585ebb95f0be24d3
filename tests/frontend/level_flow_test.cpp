/*
 * Plays one hospital level through the real screens: the grid, its start popup, the area, the
 * finish popup and the grid again. Control moves by taps and by advancing time, so a wait must
 * outlast the delay or transition before the next lookup. Pointers from onScene belong to the
 * running scene and are fetched again after a scene change.
 */
#include <gtest/gtest.h>

#include "FrontEndTestKit.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/hospital/Phase1.h"
#include "areas/hospital/Phase1Config.h"
#include "frontend/LevelFinishPopup.h"
#include "frontend/LevelStartPopup.h"
#include "frontend/SubLevelScreen.h"
#include "hud/TopPanel.h"
#include "scene/Sprite.h"

namespace {

using fetest::childrenOf;
using fetest::store;

class LevelFlowTest : public fetest::FrontEndTest {
protected:
    template <class T>
    T* onScene() const {
        std::vector<T*> found = childrenOf<T>(scene());
        return found.empty() ? nullptr : found.front();
    }
};

// A hospital level from the grid to its result and back: the next level is open and its hearts
// play in on the grid.
TEST_F(LevelFlowTest, HospitalLevelRunsFromTheGridThroughPlayAndBackToTheGrid) {
    InitPhase1();
    store().setBoolForKey("Phase1Config_HintShow_1", true);
    store().setIntegerForKey("TotalToys", 50);
    CurrentPhase = 1;
    CurrentLevel = 0;
    setNewestLevel(1, 2);

    runScene(SubLevelScreen::createScene());
    advance(2.3f);
    SubLevelScreen* grid = onScene<SubLevelScreen>();
    ASSERT_NE(grid, nullptr);
    // Buttons count from 0 and levels from 1, so index 1 is level 2, the newest open one.
    tapNode(grid->levelButtons[1]);
    advance(0.6f);
    LevelStartPopup* start = grid->levelStartPopup;
    ASSERT_NE(start, nullptr);
    advance(3.0f);
    tapNode(start->playButton);
    advance(3.2f);

    Phase1* area = onScene<Phase1>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(CurrentLevel, 2);
    area->getTopPanel()->addCoins(30);
    advance(1.0f);
    area->setClosingFlag();
    tick();
    auto* finish = dynamic_cast<LevelFinishPopup*>(area->getChildByTag(11111));
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->isPassed());
    EXPECT_EQ(Phase1Config::getCurrentLevel(), 3);

    advance(3.0f);
    tapNode(finish->nextButton);
    advance(3.7f);
    // The first grid's scene has been replaced, so its pointer is of no use here. Finishing level
    // 2 moved the newest level to 3, whose number is at index 2.
    grid = onScene<SubLevelScreen>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->newestLevel, 3);
    EXPECT_EQ(grid->heartEffectLevel, 2);
    EXPECT_FLOAT_EQ(grid->numberPictures[2]->getScale(), 1.0f);
}

}  // namespace
