/*
 * Builds a bubble from two nested sprites and shows or hides it only by scaling the outer one, so
 * the icon inside follows along. init creates the sprites and both listeners and must have run
 * before ShowPopup or HidePopup, which use popupBack unchecked. Touches are stored in the bubble's
 * own space for others to read, and pausing wipes the stored point.
 */
#include "characters/CleaningPopup.h"

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "characters/Character.h"
#include "core/ScreenSetup.h"
#include "core/demoClass.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"
#include "scene/Director.h"

namespace {

// A missing picture gives an empty sprite instead of null, so init can place and animate it
// without a test.
ek::Sprite* pictureOrEmpty(const std::string& file) {
    ek::Sprite* sprite = ek::Sprite::create(file);
    return sprite ? sprite : ek::Sprite::create();
}

}  // namespace

CleaningPopup* CleaningPopup::create() {
    return ek::createWithInit<CleaningPopup>();
}

ek::Scene* CleaningPopup::createScene() {
    ek::Scene* scene = ek::Scene::create();
    if (!scene) return nullptr;
    if (CleaningPopup* popup = create()) scene->addChild(popup);
    // Scheduled on the scene itself, so the call does not depend on the bubble having been
    // created.
    scene->scheduleOnce([](float) { AddLocalAdsClass(nullptr); }, 0.3f, "AddLocalAds");
    return scene;
}

bool CleaningPopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();

    popupBack = pictureOrEmpty("Cleaning_ThinkingPopup.png");
    popupBack->setPosition(ek::Vec2(0, 0));
    addChild(popupBack);
    // Anchored near its lower left corner, the bubble grows out of that point instead of from its
    // middle.
    popupBack->setAnchorPoint(ek::Vec2(0.1f, 0.1f));
    popupBack->setScale(0);

    cleaningIcon = pictureOrEmpty("Cleaning_Thinking2.png");
    cleaningIcon->setPosition(ek::Vec2(42, 46));
    popupBack->addChild(cleaningIcon);
    // The icon hangs from its top edge, so the pulse stretches it downwards. One round takes 0.7
    // s.
    cleaningIcon->setAnchorPoint(ek::Vec2(0.5f, 1.0f));
    cleaningIcon->runAction(ek::RepeatForever::create(ek::Sequence::create(
        ek::EaseBounceOut::create(ek::ScaleTo::create(0.5f, 1.1f)), ek::ScaleTo::create(0.2f, 1.0f))));

    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    keyboardListener = addDelayedBackKey(this, &CleaningPopup::onKeyReleased, &CleaningPopup::EnabledKeyBack);
    touchListener = addTouchForwarding(this, &CleaningPopup::onTouchesBegan, &CleaningPopup::onTouchesMoved,
                                       &CleaningPopup::onTouchesEnded, false);
    dispatcher->setEnabled(true);
    return true;
}

void CleaningPopup::ShowPopup() {
    // Ends a shrink still under way, which would otherwise pull on the same scale. The icon's
    // pulse is an action of the icon and runs on.
    popupBack->stopAllActions();
    popupBack->runAction(ek::EaseBackOut::create(ek::ScaleTo::create(0.2f, 1.0f)));
}

void CleaningPopup::HidePopup() {
    popupBack->stopAllActions();
    popupBack->runAction(ek::EaseBackIn::create(ek::ScaleTo::create(0.2f, 0.0f)));
}

void CleaningPopup::EnableTouch() {
    if (touchListener) touchListener->setEnabled(true);
}

void CleaningPopup::DisableTouch() {
    if (touchListener) touchListener->setEnabled(false);
}

void CleaningPopup::EnabledKeyBack() {
    if (keyboardListener) keyboardListener->setEnabled(true);
}

void CleaningPopup::DisableKeyBack() {
    if (keyboardListener) keyboardListener->setEnabled(false);
}

void CleaningPopup::pause() {
    ek::Layer::pause();
    // Written after the base class has paused, so an old touch cannot be taken for a new one
    // later.
    touchPoint = ek::Vec2(kNoTouch, kNoTouch);
}

bool CleaningPopup::onTouchesBegan(ek::Touch* touch, ek::Event* /*event*/) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    return true;
}

void CleaningPopup::onTouchesMoved(ek::Touch* touch, ek::Event* /*event*/) {
    touchPoint = convertToNodeSpace(touch->getLocation());
    // The dragged node moves by the touch's step, not to its point, so it keeps its distance from
    // the finger.
    if (dragNode) dragNode->setPosition(dragNode->getPosition() + touch->getDelta());
}

void CleaningPopup::onTouchesEnded(ek::Touch* touch, ek::Event* /*event*/) {
    touchPoint = convertToNodeSpace(touch->getLocation());
}

void CleaningPopup::onKeyReleased(ek::EventKeyboard::KeyCode /*key*/, ek::Event* /*event*/) {}

void CleaningPopup::update(float /*dt*/) {}
