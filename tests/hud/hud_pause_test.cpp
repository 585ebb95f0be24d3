// The HUD's taps, the pause walk over its area, the power button and the wrong-drop feedback.
#include <gtest/gtest.h>

#include "HudTestKit.h"
#include "events/EventDispatcher.h"
#include "frontend/PauseScreen.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

using hudtest::HudTest;

class PauseTest : public HudTest {
protected:
    // A node that counts the touches its own listener hears.
    struct Listening {
        ek::Node* node = nullptr;
        // The count is shared between this struct and the listener's lambda, so it stays valid in
        // whichever of the two lives longer.
        std::shared_ptr<int> heard = std::make_shared<int>(0);
    };
    // Adds a bare node under the parent with a touch listener of its own. Pausing that node is
    // what should silence the listener, so the count tells whether a pause walk got as far as this
    // parent.
    Listening listenOn(ek::Node* parent) {
        Listening l;
        l.node = ek::Node::create();
        parent->addChild(l.node);
        auto* listener = ek::EventListenerTouchOneByOne::create();
        auto heard = l.heard;
        listener->onTouchBegan = [heard](ek::Touch*, ek::Event*) {
            ++*heard;
            // Returning false leaves the touch unclaimed, so one tap can be heard by several of
            // these listeners.
            return false;
        };
        ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  l.node);
        return l;
    }
    // Finds the popup among the HUD's direct children, whether shown or hidden, and returns null
    // when there is none. Ask isShown to learn whether it is open.
    PauseScreen* pauseScreen() const {
        for (ek::Node* child : hud->getChildren()) {
            if (auto* pause = dynamic_cast<PauseScreen*>(child)) return pause;
        }
        return nullptr;
    }
};

TEST_F(PauseTest, ThePauseWalkReachesTheAreasListenersAndResumeBringsThemBack) {
    build(3, 4);
    Character* first = area->addCustomer();
    Character* second = area->addCustomer();
    Character* worker = area->addWorker();
    Listening onFirst = listenOn(first);
    Listening onSecond = listenOn(second);
    Listening onWorker = listenOn(worker);
    Listening inHud = listenOn(hud->clockPanel);
    // This listener hangs on the scene, outside the HUD and its area. It must hear the tap during
    // the pause, which proves that the tap was really sent and that the zeros of the others come
    // from the pause.
    Listening outside = listenOn(scene());
    tick();

    hud->PauseGame();
    EXPECT_TRUE(hud->isPaused());
    EXPECT_FALSE(hud->isClockRunning());
    EXPECT_EQ(area->pauseProgressCalls, 1);
    // The listeners don't look at the position, so one tap at one point serves them all.
    tapAt(ek::Vec2(500, 400));
    EXPECT_EQ(*onFirst.heard, 0);
    EXPECT_EQ(*onSecond.heard, 0);
    EXPECT_EQ(*onWorker.heard, 0);
    EXPECT_EQ(*inHud.heard, 0);
    EXPECT_EQ(*outside.heard, 1);
    EXPECT_TRUE(onFirst.node->isPaused());

    hud->ResumeGame();
    EXPECT_EQ(area->resumeProgressCalls, 1);
    EXPECT_TRUE(hud->isClockRunning());
    tapAt(ek::Vec2(500, 400));
    // The count is 1 and not 2: the tap made during the pause is lost, not delivered late.
    EXPECT_EQ(*onFirst.heard, 1);
    EXPECT_EQ(*onSecond.heard, 1);
    EXPECT_EQ(*onWorker.heard, 1);
    EXPECT_EQ(*inHud.heard, 1);
}

TEST_F(PauseTest, ThePausedLevelStandsStill) {
    build(1, 1);
    hud->setTotalCustomer(4);
    hud->ResumeTimer();
    // The coins are added just before the pause, so their steps are still pending. None may be
    // booked during the 3 s pause, and all ten must follow after the resume.
    hud->addCoins(10);
    hud->PauseGame();
    advance(3.0f);
    EXPECT_EQ(clock(), "1:00");
    EXPECT_EQ(hud->levelCoinCount, 0);
    hud->ResumeGame();
    advance(1.0f);
    EXPECT_EQ(clock(), "0:59");
    EXPECT_EQ(hud->levelCoinCount, 10);
}

// Resume puts back what the pause found instead of starting everything. A node that was already
// paused stays paused, and a clock that was already halted stays halted.
TEST_F(PauseTest, ResumeRestoresTheStateFromBeforeThePause) {
    build(1, 3);
    ek::Node* heldByArea = ek::Node::create();
    area->addChild(heldByArea);
    heldByArea->pause();  // paused by the area for its own reasons
    hud->PauseTimer();    // the level-start show: the clock is not running yet

    hud->PauseGame();
    hud->ResumeGame();
    EXPECT_FALSE(hud->isClockRunning());
    EXPECT_TRUE(heldByArea->isPaused());
    EXPECT_FALSE(hud->isPaused());
    advance(2.0f);
    EXPECT_EQ(clock(), "3:59");

    // The counterpart: with the clock running beforehand, the same two calls leave it running.
    hud->ResumeTimer();  // play starts
    hud->PauseGame();
    hud->ResumeGame();
    EXPECT_TRUE(hud->isClockRunning());
}

// The tap needs an opacity of exactly 255. At 254, which looks the same to the eye, it opens no
// popup and leaves the clock running.
TEST_F(PauseTest, ThePauseTapAnswersOnlyAtFullOpacity) {
    build(1, 1);
    hud->pauseButton->setOpacity(254);  // the first 5 s of a level
    tick();
    tapNode(hud->pauseButton);
    EXPECT_EQ(pauseScreen(), nullptr);
    EXPECT_TRUE(hud->isClockRunning());

    hud->pauseButton->setOpacity(255);
    tapNode(hud->pauseButton);
    PauseScreen* pause = pauseScreen();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getLocalZOrder(), 10000);
    EXPECT_TRUE(pause->isShown());
    EXPECT_FALSE(hud->isClockRunning());
    EXPECT_EQ(played("common pick.mp3"), 1);

    // The popup takes the taps; the HUD's own buttons rest.
    tapNode(hud->pauseButton);
    // The count is still 1, so the second tap on the same spot did not get through to the pause
    // button.
    EXPECT_EQ(played("common pick.mp3"), 1);

    pause->ResumePlay();
    advance(0.1f);
    // The closed popup stays a hidden child of the HUD.
    EXPECT_FALSE(pause->isShown());
    EXPECT_TRUE(hud->isClockRunning());
    EXPECT_FALSE(hud->isPaused());
}

TEST_F(PauseTest, ThePowerButtonServesEveryoneOnce) {
    build(1, 1);
    EXPECT_EQ(hud->powerButton, nullptr);

    build(2, 8, 1);
    ASSERT_NE(hud->powerButton, nullptr);
    EXPECT_EQ(hud->powerButton->getPosition(), ek::Vec2(1100, 656));
    tick();
    tapNode(hud->powerButton);
    EXPECT_EQ(area->directCalls, 1);
    EXPECT_EQ(PowerUp, -1);
    advance(0.6f);
    EXPECT_FALSE(hud->powerButton->isVisible());
    // A hidden button takes no tap, so the area's call count stays at 1.
    tapNode(hud->powerButton);
    EXPECT_EQ(area->directCalls, 1);
}

// The item was never readied with unLockItem, and the tap discards it all the same. The slot goes
// back to -1 and its icon is hidden.
TEST_F(PauseTest, ATapOnAShownIconDiscardsItsItem) {
    build(1, 1);
    hud->addItemInStock(21);
    tick();
    tapNode(hud->slotIcons[0]);
    EXPECT_EQ(hud->slotItems[0], -1);
    EXPECT_FALSE(hud->slotIcons[0]->isVisible());
    EXPECT_EQ(played("delete tool.mp3"), 1);
}

TEST_F(PauseTest, UnderServeDirectlyAnIconTapDiscardsThoughItsBoxIsHidden) {
    build(1, 1, 4);
    // A null station is enough here, because serve-directly mode records the item without flying
    // it from anywhere.
    hud->addMedicineToPanel(nullptr, 21);
    ASSERT_EQ(hud->slotItems[0], 21);
    tick();
    tapNode(hud->slotIcons[0]);
    EXPECT_EQ(hud->slotItems[0], -1);
}

TEST_F(PauseTest, WrongDropShowsTheHintOnceThenOnlyShakes) {
    build(1, 1);
    hud->PanelVibrateEffect(true);
    ASSERT_NE(hud->storageHint, nullptr);
    // The pointer is read again after 4.75 s, so the hint has to shrink to scale 0 and stay alive.
    // Removing it at the end would leave this test with a dangling pointer.
    ek::Sprite* hint = hud->storageHint;
    EXPECT_TRUE(ek::Settings::getInstance().getBoolForKey("IsStorageHint"));
    EXPECT_EQ(hint->getPosition(), ek::Vec2(990, 306));
    EXPECT_EQ(played("wrong put.mp3"), 1);
    advance(0.05f);
    // At 0.05 s the HUD is off its place in mid-shake. By 4.75 s it must be back at exactly 0, or
    // repeated shakes would move the panel for good.
    EXPECT_GT(hud->getPositionX(), 0.0f);
    advance(0.2f);
    EXPECT_FLOAT_EQ(hint->getScale(), 1.0f);
    advance(4.5f);
    EXPECT_FLOAT_EQ(hint->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(hud->getPositionX(), 0.0f);

    // A new level: the hint was shown once for good.
    build(1, 2);
    hud->PanelVibrateEffect(false);
    EXPECT_EQ(hud->storageHint, nullptr);
    // The count runs on across builds: one play from the first level and one from this.
    EXPECT_EQ(played("wrong put.mp3"), 2);
}

// In serve-directly mode the argument decides. With true the label pulses, with no sound and no
// hint; with false the usual wrong-drop feedback runs, hint included.
TEST_F(PauseTest, ServeDirectlyToolTapPulsesTheLabelOnly) {
    build(1, 1, 4);
    hud->PanelVibrateEffect(true);
    EXPECT_EQ(played("wrong put.mp3"), 0);
    EXPECT_EQ(hud->storageHint, nullptr);
    EXPECT_GT(hud->noToolLabel->getNumberOfRunningActions(), 0u);

    hud->PanelVibrateEffect(false);
    EXPECT_EQ(played("wrong put.mp3"), 1);
    EXPECT_NE(hud->storageHint, nullptr);
}

TEST_F(PauseTest, BackKeyListenerSwitchesOnASecondAfterTheBuild) {
    build(1, 1);
    EXPECT_FALSE(hud->keyListener->isEnabled());
    // The listener is off right after the build and is checked again at 1.1 s, just past the
    // one-second delay.
    advance(1.1f);
    EXPECT_TRUE(hud->keyListener->isEnabled());
    pressBack();
}

}  // namespace
