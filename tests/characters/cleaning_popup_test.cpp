// The cleaning bubble: its set-up, the pop in and out, the late back key and the touch record.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "actions/Actions.h"
#include "characters/CleaningPopup.h"
#include "jni/JavaBridge.h"
#include "scene/Layer.h"

namespace {

// Fixture for the popup tests. They read the popup's members directly and move time by hand with
// advance(), so timed changes are checked just before, at or just after their moment.
class CleaningPopupTest : public ektest::GameTest {
protected:
    // Puts the popup at (300, 200), away from the origin, so the touch test can tell local points
    // from scene points.
    CleaningPopup* bubble() {
        CleaningPopup* popup = CleaningPopup::create();
        popup->setPosition(ek::Vec2(300, 200));
        scene()->addChild(popup);
        return popup;
    }
};

TEST_F(CleaningPopupTest, StartsHiddenWithItsIconPulsing) {
    CleaningPopup* popup = bubble();
    ASSERT_NE(popup->popupBack, nullptr);
    EXPECT_EQ(popup->popupBack->getScale(), 0.0f);
    EXPECT_EQ(popup->popupBack->getAnchorPoint(), ek::Vec2(0.1f, 0.1f));
    EXPECT_EQ(popup->popupBack->getPosition(), ek::Vec2(0, 0));
    // Compares with the texture of a second sprite made from the same file, so the check relies on
    // both sprites sharing one texture.
    EXPECT_EQ(popup->popupBack->getTexture(), ek::Sprite::create("Cleaning_ThinkingPopup.png")->getTexture());
    ASSERT_EQ(popup->cleaningIcon->getParent(), popup->popupBack);
    EXPECT_EQ(popup->cleaningIcon->getPosition(), ek::Vec2(42, 46));
    EXPECT_EQ(popup->cleaningIcon->getAnchorPoint(), ek::Vec2(0.5f, 1.0f));
    EXPECT_EQ(popup->cleaningIcon->getTexture(), ek::Sprite::create("Cleaning_Thinking2.png")->getTexture());
    // The samples fall at 0.5, 0.7 and 1.2 s. They fit a cycle of 0.7 s: up to 1.1 in 0.5 s, back
    // to 1.0 in 0.2 s, then up again.
    advance(0.5f);
    EXPECT_NEAR(popup->cleaningIcon->getScale(), 1.1f, 1e-3);
    advance(0.2f);
    EXPECT_NEAR(popup->cleaningIcon->getScale(), 1.0f, 1e-3);
    advance(0.5f);
    EXPECT_NEAR(popup->cleaningIcon->getScale(), 1.1f, 1e-3);  // again and again, while hidden too
}

TEST_F(CleaningPopupTest, SetUpTellsTheAppTheHomeScreenIsNotShowing) {
    // The count must start from zero, because the single call expected below has to come from the
    // set-up alone.
    ek::JavaBridge::reset();
    bubble();
    EXPECT_EQ(ek::JavaBridge::callCount("org/stagekit/cpp/AppActivity", "mainScreenFalse"), 1u);
    EXPECT_EQ(ek::JavaBridge::callCount("org/stagekit/cpp/AppActivity", "mainScreenTrue"), 0u);
}

TEST_F(CleaningPopupTest, ShowAndHideTakeAFifthOfASecondAndRepeat) {
    CleaningPopup* popup = bubble();
    popup->HidePopup();  // already hidden: a shrink from 0 to 0
    EXPECT_EQ(popup->popupBack->getNumberOfRunningActions(), 1u);
    advance(0.1f);
    EXPECT_EQ(popup->popupBack->getScale(), 0.0f);
    advance(0.1f);
    EXPECT_EQ(popup->popupBack->getNumberOfRunningActions(), 0u);
    for (int round = 0; round < 2; ++round) {
        popup->ShowPopup();
        advance(0.2f);
        EXPECT_FLOAT_EQ(popup->popupBack->getScale(), 1.0f);
        EXPECT_EQ(popup->popupBack->getNumberOfRunningActions(), 0u);
        popup->HidePopup();
        advance(0.2f);
        EXPECT_FLOAT_EQ(popup->popupBack->getScale(), 0.0f);
    }
    // A show stops a hide half way.
    popup->ShowPopup();
    advance(0.1f);
    popup->HidePopup();
    // No time passes between hide and show, so the hide is still pending from about half scale. If
    // it kept running, both would drive the scale over the same 0.2 s.
    popup->ShowPopup();
    advance(0.2f);
    EXPECT_FLOAT_EQ(popup->popupBack->getScale(), 1.0f);
}

TEST_F(CleaningPopupTest, TheBackKeyListenerComesOnAfterASecond) {
    CleaningPopup* popup = bubble();
    EXPECT_FALSE(popup->keyboardListener->isEnabled());
    pressBack();  // nothing to do, nothing breaks
    // The checks at 0.9 s and 1.1 s bracket the one-second delay without depending on the exact
    // frame that ends it.
    advance(0.9f);
    EXPECT_FALSE(popup->keyboardListener->isEnabled());
    advance(0.2f);
    EXPECT_TRUE(popup->keyboardListener->isEnabled());
    pressBack();
    popup->DisableKeyBack();
    EXPECT_FALSE(popup->keyboardListener->isEnabled());
    popup->EnabledKeyBack();
    EXPECT_TRUE(popup->keyboardListener->isEnabled());
}

TEST_F(CleaningPopupTest, TouchesAreRecordedInItsSpaceAndCanDragANode) {
    CleaningPopup* popup = bubble();
    ek::Node* dragged = ek::Node::create();
    scene()->addChild(dragged);
    dragged->setPosition(ek::Vec2(10, 10));
    popup->dragNode = dragged;
    touchBegin(ek::Vec2(320, 230));
    EXPECT_EQ(popup->touchPoint, ek::Vec2(20, 30));
    touchMove(ek::Vec2(330, 235));
    EXPECT_EQ(popup->touchPoint, ek::Vec2(30, 35));
    // The node moves by the finger's step, not to the finger: (10, 10) plus (10, 5) gives (20,
    // 15).
    EXPECT_EQ(dragged->getPosition(), ek::Vec2(20, 15));
    touchEnd(ek::Vec2(330, 235));
    popup->DisableTouch();
    touchBegin(ek::Vec2(400, 400));
    // With touch off the record keeps its last value. A recorded touch would have given (100,
    // 200).
    EXPECT_EQ(popup->touchPoint, ek::Vec2(30, 35));
    touchEnd(ek::Vec2(400, 400));
    popup->EnableTouch();
    tapAt(ek::Vec2(301, 202));
    EXPECT_EQ(popup->touchPoint, ek::Vec2(1, 2));
}

TEST_F(CleaningPopupTest, ItsSceneHoldsABubble) {
    ek::Scene* holder = CleaningPopup::createScene();
    ASSERT_NE(holder, nullptr);
    bool found = false;
    // Looks through the children by type, so the scene may hold other nodes and their order does
    // not matter.
    for (ek::Node* child : holder->getChildren())
        found = found || dynamic_cast<CleaningPopup*>(child) != nullptr;
    EXPECT_TRUE(found);
}

}  // namespace
