// The achievements list opened in play: HUD pause button, the pause popup's option button, the settings
// popup's achievements button, then the list's close button, all by touches.
#include <gtest/gtest.h>

#include "AreaTestFixture.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/hospital/Phase1.h"
#include "areas/hospital/Phase1Config.h"
#include "core/Globals.h"
#include "frontend/PauseScreen.h"
#include "frontend/SubLevelScreen.h"
#include "hud/TopPanel.h"
#include "hud/UpgradePopup.h"
#include "render/Texture2D.h"
#include "rewards/AchivementsPopup.h"
#include "rewards/SettingsPopup.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

template <class T>
T* childOf(ek::Node* parent) {
    for (ek::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

// The node's box in window points lies on the window.
bool onWindow(const ek::Node* node) {
    const ek::Size size = node->getContentSize();
    const ek::Vec2 low = node->convertToWorldSpace(ek::Vec2(0, 0));
    const ek::Vec2 high = node->convertToWorldSpace(ek::Vec2(size.width, size.height));
    const ek::Size window = ek::Director::getInstance()->getWinSize();
    return high.x > 0 && high.y > 0 && low.x < window.width && low.y < window.height;
}

class PauseAchievementsTest : public ektest::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase1();
        AchivementsPopupObj = AchivementsPopup::create();
        ASSERT_NE(AchivementsPopupObj, nullptr);
        AchivementsPopupObj->retain();
    }

    // The grid takes the list over when it is built; the level's scene then replaces the grid.
    Phase1* playFromTheGrid(bool paidWithToys) {
        CurrentPhase = 1;
        ek::Director* director = ek::Director::getInstance();
        director->replaceScene(SubLevelScreen::createScene());
        advance(0.1f);
        EXPECT_NE(dynamic_cast<SubLevelScreen*>(AchivementsPopupObj->getParent()), nullptr);
        // The play button sets it; the free-video start leaves the grid's false.
        isPlayarea = paidWithToys;
        ek::Settings::getInstance().setBoolForKey("Phase1Config_HintShow_1", true);
        for (int type = 1; type <= 9; ++type) Phase1Config::setUpgradeStatus(type, 1);
        Phase1* area = openPlayScene<Phase1>(1, 3);
        if (!area) return nullptr;
        if (UpgradePopup* shop = area->getUpgradePopup()) shop->HidePopup();
        advance(5.5f);  // the pause button answers 5 s after the build
        return area;
    }
};

TEST_F(PauseAchievementsTest, TheListShowsOverThePausedSettingsAndClosesBackToThem) {
    for (bool paidWithToys : {true, false}) {
        SCOPED_TRACE(paidWithToys ? "begun with toys" : "begun through the video");
        Phase1* area = playFromTheGrid(paidWithToys);
        ASSERT_NE(area, nullptr);
        TopPanel* hud = area->getTopPanel();
        tapNode(hud->pauseButton);
        advance(2.0f);
        PauseScreen* pause = childOf<PauseScreen>(hud);
        ASSERT_NE(pause, nullptr);
        tapNode(pause->getOptionButton());
        SettingsPopup* settings = childOf<SettingsPopup>(pause);
        ASSERT_NE(settings, nullptr);
        advance(1.1f);

        AchivementsPopup* list = AchivementsPopupObj;
        tapNode(settings->achievementsButton);
        advance(0.6f);
        EXPECT_TRUE(list->isShown());
        EXPECT_TRUE(list->isRunning());
        EXPECT_EQ(list->getParent(), settings);
        EXPECT_EQ(list->getLocalZOrder(), 100000);
        EXPECT_EQ(list->panel->getPosition(), ek::Vec2(80, 0));
        EXPECT_TRUE(onWindow(list->board));
        EXPECT_NE(list->board->getTexture(), nullptr) << "the board shows its picture";
        EXPECT_TRUE(onWindow(list->closeButton));
        // Its rows are the hospital's; a tap on the settings below reaches only the list.
        EXPECT_EQ(list->rows.size(), 21u);
        tapNode(settings->closeButton);
        EXPECT_EQ(settings->getParent(), pause);
        EXPECT_FALSE(isOpenStorePopup);

        tapNode(list->closeButton);
        EXPECT_FALSE(list->isShown());
        advance(0.1f);
        EXPECT_EQ(list->panel->getPositionY(), -ek::Director::getInstance()->getWinSize().height);
        advance(1.0f);
        EXPECT_EQ(list->board->getTexture(), nullptr) << "hidden, it lets its picture go";
        ek::WeakPtr<SettingsPopup> open(settings);
        tapNode(settings->closeButton);
        advance(0.6f);
        EXPECT_EQ(open.get(), nullptr);
        tapNode(pause->getResumeButton());
        advance(0.6f);
        EXPECT_FALSE(pause->isShown());
    }
}

}  // namespace
