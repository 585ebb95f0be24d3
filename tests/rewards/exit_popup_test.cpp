// The exit confirmation: the power hand-back on Yes, its locks, the way back to the level grid, and
// the app form the home screen and the area list toggle with the back key.

#include "SettingsTestKit.h"
#include "WindowCover.h"
#include "frontend/LoadingScreen.h"
#include "frontend/PauseScreen.h"
#include "frontend/SubLevelScreen.h"
#include "rewards/ExitPopup.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace settest {
namespace {

// Drives the exit confirmation with taps and clock steps, then checks the store, the global
// PowerUp and the running scene. The fixture's openIn adds a popup to a parent, shows it and
// normally waits out the entry, because the buttons ignore taps before that. Most timed checks
// come in pairs, one just before and one just after the expected change. Power counts live under
// one key per area and power, so a test sets CurrentPhase to the area whose counts it reads.
int powerCount(int area, int power) {
    return store().getIntegerForKey("Phase_" + std::to_string(area) + "_Power_" + std::to_string(power));
}
void setPowerCount(int area, int power, int count) {
    store().setIntegerForKey("Phase_" + std::to_string(area) + "_Power_" + std::to_string(power), count);
}

class ExitPopupTest : public SettingsTest {
protected:
    // With wait false the popup comes back while its entry still runs; the default 1.1 s lies past
    // the point where taps start to count.
    ExitPopup* openIn(ek::Node* owner, bool wait = true) {
        ExitPopup* popup = ExitPopup::create();
        if (!popup) return nullptr;
        owner->addChild(popup, 10001);
        popup->ShowPopup();
        if (wait) advance(1.1f);
        return popup;
    }
    // Looks at direct children only; dynamic_cast gives null for the other types, which then add
    // 0.
    static int overlays(ek::Node* popup) {
        int count = 0;
        for (ek::Node* child : popup->getChildren()) count += dynamic_cast<LoadingScreen*>(child) ? 1 : 0;
        return count;
    }
    // The null check matters: once the app form has ended the app, there is no running scene to
    // search.
    static bool gridIsRunning() {
        ek::Scene* running = ek::Director::getInstance()->getRunningScene();
        return running && running->getChildByName("SubLevelScreen") != nullptr;
    }
};

TEST_F(ExitPopupTest, YesHandsBackOnlyTheUnusedHudPower) {
    struct Case {
        int chosen;
        int power1After;
        int power2After;
    };
    // Area 3 starts with 2 and 5. Choosing power 1 raises its count to 3; choosing power 2 or none
    // (-1) leaves both counts alone, yet PowerUp ends at -1 in each case.
    for (const Case& c : {Case{1, 3, 5}, Case{2, 2, 5}, Case{-1, 2, 5}}) {
        SCOPED_TRACE(c.chosen);
        CurrentPhase = 3;
        PowerUp = c.chosen;
        setPowerCount(3, 1, 2);
        setPowerCount(3, 2, 5);
        ExitPopup* popup = openIn(host);
        tapNode(popup->yesButton);
        EXPECT_EQ(PowerUp, -1);
        EXPECT_EQ(powerCount(3, 1), c.power1After);
        EXPECT_EQ(powerCount(3, 2), c.power2After);
        // The credit belongs to the area in CurrentPhase, so area 1 must stay untouched.
        EXPECT_EQ(powerCount(1, 1), 0);
        popup->removeFromParent();
    }
}

TEST_F(ExitPopupTest, TapsDuringTheEntryDoNothing) {
    PowerUp = 1;
    ExitPopup* popup = openIn(host, false);
    // At 0.9 s the tap is ignored; 0.2 s later, at 1.1 s, the same button works.
    advance(0.9f);
    tapNode(popup->yesButton);
    EXPECT_EQ(PowerUp, 1);
    advance(0.2f);
    tapNode(popup->yesButton);
    EXPECT_EQ(PowerUp, -1);
}

TEST_F(ExitPopupTest, SeveralYesTapsLeaveTheLevelOnce) {
    CurrentPhase = 2;
    PowerUp = 1;
    ExitPopup* popup = openIn(host);
    tapNode(popup->yesButton);
    // The first tap cleared PowerUp, so it is set again to expose a second hand-back: the count
    // would then read 2 instead of 1.
    PowerUp = 1;
    advance(0.3f);
    tapNode(popup->yesButton);
    advance(0.3f);
    EXPECT_EQ(overlays(popup), 1);
    tapNode(popup->yesButton);
    EXPECT_EQ(powerCount(2, 1), 1);
    EXPECT_EQ(overlays(popup), 1);
    // Together with the two earlier steps this is 3.5 s after the first tap. The grid takes over
    // between there and 3.8 s.
    advance(2.9f);
    EXPECT_FALSE(gridIsRunning());
    advance(0.3f);
    EXPECT_TRUE(gridIsRunning());
}

TEST_F(ExitPopupTest, InsideThePausePopupTheOverlayCoversTheWholeScreen) {
    PauseScreen* pause = PauseScreen::create();
    scene()->addChild(pause);
    ExitPopup* popup = openIn(pause);
    tapNode(popup->yesButton);
    advance(0.6f);
    LoadingScreen* overlay = nullptr;
    for (ek::Node* child : popup->getChildren()) {
        if (auto* found = dynamic_cast<LoadingScreen*>(child)) overlay = found;
    }
    ASSERT_NE(overlay, nullptr);
    // The pause popup stands 220 to the right and is scaled by 0.95: the overlay's own window space
    // still lands on the window, corner to corner.
    ektest::expectCoversTheWindow(overlay);
    EXPECT_EQ(overlay->getGlobalZOrder(), 100.0f);
    EXPECT_EQ(overlay->getLocalZOrder(), 1000);
}

TEST_F(ExitPopupTest, ContinueSlidesAwayAndTheNextOpeningEntersAgain) {
    ExitPopup* popup = openIn(host);
    const float height = ek::Director::getInstance()->getWinSize().height;
    EXPECT_EQ(popup->panel->getPosition(), ek::Vec2(0, 0));
    EXPECT_TRUE(popup->getTouchListener()->isSwallowTouches());
    tapNode(popup->continueButton);
    advance(0.8f);
    // The closed panel rests exactly one window height up. The popup stays under its parent but
    // stops swallowing touches, so it can be shown again without being rebuilt.
    EXPECT_EQ(popup->panel->getPosition(), ek::Vec2(0, height));
    EXPECT_FALSE(popup->getTouchListener()->isSwallowTouches());
    EXPECT_EQ(popup->getParent(), host);

    popup->ShowPopup();
    // The panel has not moved at 0.45 s and has arrived by 0.75 s, so the reopening starts with a
    // delay.
    advance(0.45f);
    EXPECT_EQ(popup->panel->getPosition(), ek::Vec2(0, height));
    advance(0.3f);
    EXPECT_EQ(popup->panel->getPosition(), ek::Vec2(0, 0));
}

TEST_F(ExitPopupTest, InLevelFormWarnsAboutTheLevelsCoins) {
    ExitPopup* popup = openIn(host);
    EXPECT_EQ(popup->title->getString(), "EXIT THE GAME");
    EXPECT_EQ(popup->message->getString(),
              "You will lose the coins you earned in this level!\nAre you sure?");
    EXPECT_FALSE(popup->leavesApp());
}

TEST_F(ExitPopupTest, BackKeyAddsTheAppFormAndRemovesWhatHoldsTheTag) {
    // The call returns true when it adds the popup and also when it removes it, so the result does
    // not tell which one happened.
    ASSERT_TRUE(ExitPopup::ToggleOnBackKey(host));
    auto* popup = dynamic_cast<ExitPopup*>(host->getChildByTag(2020));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 1000);
    EXPECT_TRUE(popup->leavesApp());
    EXPECT_TRUE(popup->isShown());
    EXPECT_EQ(popup->message->getString().find("coins you earned in this level"), std::string::npos);
    advance(1.1f);

    ASSERT_TRUE(ExitPopup::ToggleOnBackKey(host));
    EXPECT_EQ(host->getChildByTag(2020), nullptr);
    EXPECT_EQ(host->getChildrenCount(), 0u);

    // A plain layer under tag 2020 is removed just like the popup: the toggle goes by the tag, not
    // by the type.
    ek::Layer* other = ek::Layer::create();
    host->addChild(other, 1000, 2020);
    ExitPopup::ToggleOnBackKey(host);
    EXPECT_EQ(host->getChildByTag(2020), nullptr);
}

TEST_F(ExitPopupTest, AppFormYesEndsTheApp) {
    PowerUp = 1;
    ExitPopup::ToggleOnBackKey(host);
    auto* popup = dynamic_cast<ExitPopup*>(host->getChildByTag(2020));
    advance(1.1f);
    tapNode(popup->yesButton);
    advance(0.4f);
    // The scene is still there 0.4 s after Yes. By 0.6 s the director has none left, so the scene
    // was not merely replaced by the grid.
    EXPECT_NE(ek::Director::getInstance()->getRunningScene(), nullptr);
    advance(0.2f);
    EXPECT_EQ(ek::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(ek::Director::getInstance()->getSceneCount(), 0u);
    EXPECT_FALSE(gridIsRunning());
}

}  // namespace
}  // namespace settest
