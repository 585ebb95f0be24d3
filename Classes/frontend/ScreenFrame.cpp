/*
 * Gives front-end screens their shared input handling and a way to pause or resume the nodes
 * around them. A screen builds its content and then calls finishFrame, which creates the listeners
 * that the enable and disable methods act on. Touch handlers record the latest point in the
 * layer's own space, and hit tests start from it. A separate function decides whether a
 * full-screen ad is shown.
 */
#include "frontend/ScreenFrame.h"

#include "audio/AudioEngine.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {
const char* const kEnableTouchKey = "EnableTouch";
}  // namespace

void ScreenFrame::finishFrame(const FrameOptions& options) {
    if (options.backKey) {
        keyListener =
            addDelayedBackKey(this, &ScreenFrame::onKeyReleased, &ScreenFrame::EnabledKeyBack, kBackKeyDelay);
    }
    touchListener = addTouchForwarding(this, &ScreenFrame::onTouchesBegan, &ScreenFrame::onTouchesMoved,
                                       &ScreenFrame::onTouchesEnded, options.swallowTouches);
    // The dispatcher is shared by the whole app, so had it been left disabled, the new screen
    // would get no input.
    ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);

    if (options.perFrameUpdate) scheduleUpdate();
}

void ScreenFrame::EnableTouch() {
    if (touchListener) touchListener->setEnabled(true);
}

void ScreenFrame::DisableTouch() {
    if (touchListener) touchListener->setEnabled(false);
}

void ScreenFrame::TouchMethod(float seconds) {
    DisableTouch();
    // Restarts a countdown already running: TouchMethod(2) called again after 1 s gives touch back
    // at 3 s, not 2 s.
    unschedule(kEnableTouchKey);
    scheduleOnce([this](float) { EnableTouch(); }, seconds, kEnableTouchKey);
}

void ScreenFrame::EnabledKeyBack() {
    if (keyListener) keyListener->setEnabled(true);
}

void ScreenFrame::DisableKeyBack() {
    if (keyListener) keyListener->setEnabled(false);
}

void ScreenFrame::Start_Vocal() {
    playSFX("");
}

void ScreenFrame::Tap_Sound() {
    playSFX("Other button.mp3");
}

void ScreenFrame::PauseMethod() {
    PauseAllActivity();
    if (ek::Node* parent = getParent()) parent->pause();
    // Has to follow the pausing, which can reach this layer too as a child of the parent; the
    // popup must keep running.
    resume();
    ek::AudioEngine::getInstance()->pauseAllEffects();
}

void ScreenFrame::ResumeMethod() {
    ek::Node* parent = getParent();
    if (!parent) return;
    // Without a grandparent both calls work on the parent.
    pauseRecursive(parent->getParent() ? parent->getParent() : parent, false, false);
    pauseRecursive(parent, false, false);
}

void ScreenFrame::PauseAllActivity() {
    ek::Node* parent = getParent();
    if (!parent) return;
    if (ek::Node* grandparent = parent->getParent()) pauseRecursive(grandparent, true, false);
    pauseRecursive(parent, true, false);
}

void ScreenFrame::ResumeAllActivity() {
    ResumeMethod();
}

// Goes one level deep, and a child without children of its own is left as it was.
void ScreenFrame::ResumeActivity(ek::Node* node) {
    if (!node) return;
    node->resume();
    for (ek::Node* child : node->getChildren()) {
        if (child->getChildrenCount() > 0) child->resume();
    }
}

void ScreenFrame::onKeyReleased(ek::EventKeyboard::KeyCode, ek::Event*) {}

bool ScreenFrame::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    return true;
}

void ScreenFrame::onTouchesMoved(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
}

void ScreenFrame::onTouchesEnded(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
}

// A null touch keeps the previous point.
ek::Vec2 ScreenFrame::storeTouch(ek::Touch* touch) {
    if (touch) touchPoint = convertTouchToNodeSpace(touch);
    return touchPoint;
}

// Checks only the button's own visible flag, not those of its ancestors.
bool ScreenFrame::hitsButton(ek::Node* button) const {
    if (!button || !button->isVisible() || !button->getParent()) return false;
    const ek::Vec2 world = convertToWorldSpace(touchPoint);
    return button->getBoundingBox().containsPoint(button->getParent()->convertToNodeSpace(world));
}

// The first call that passes both conditions only records itself; the next such call shows the ad.
// Calls stopped by the conditions do not use up that free pass.
void LevelInterstitialGate(ek::Node* caller) {
    ek::Settings& store = ek::Settings::getInstance();
    if (!store.getBoolForKey("isLevelThumbAdShow") || store.getBoolForKey("WatchAdDone")) return;
    if (store.getBoolForKey("showadonlevelfirsttime")) {
        demoClass::ShowFullScreenAd(caller, "");
    } else {
        store.setBoolForKey("showadonlevelfirsttime", true);
        store.flush();
    }
}
