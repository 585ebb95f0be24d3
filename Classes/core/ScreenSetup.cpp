/*
 * Builds scenes that bring in house ads after a delay, stretches a node over the window, and
 * registers a key listener that ignores keys. Both scene builders share one helper, and their flag
 * decides whether the ad hook receives the new scene or null. The delay runs as an action of the
 * new scene, so the ads arrive through that scene's own action sequence.
 */
#include "core/ScreenSetup.h"

#include "actions/Actions.h"
#include "core/ScreenHooks.h"
#include "scene/Layer.h"

namespace {

ek::Scene* sceneWithAdsDelay(ek::Node* layer, bool adsIntoScene) {
    ek::Scene* scene = ek::Scene::create();
    if (!scene) return nullptr;
    if (layer) scene->addChild(layer);
    // The cast gives both branches of the conditional one pointer type.
    ek::FiniteTimeAction* addAds = adsIntoScene ? static_cast<ek::FiniteTimeAction*>(ek::CallFuncN::create(
                                                      [](ek::Node* s) { addHouseAds(s); }))
                                                : ek::CallFunc::create([] { addHouseAds(nullptr); });
    scene->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f), addAds));
    return scene;
}

}  // namespace

void fitToWindow(ek::Node* node) {
    ek::Node* parent = node ? node->getParent() : nullptr;
    if (!parent) return;
    const ek::Size window = ek::Director::getInstance()->getWinSize();
    const ek::Vec2 low = parent->convertToNodeSpace(ek::Vec2(0, 0));
    const ek::Vec2 high = parent->convertToNodeSpace(ek::Vec2(window.width, window.height));
    if (window.width <= 0 || window.height <= 0 || low.x == high.x || low.y == high.y) return;
    // For an 800x600 window and a parent at half scale with its origin at (100, 50), low is (-200,
    // -100) and high is (1400, 1100), so the scale is 2 on both axes.
    node->setScale((high.x - low.x) / window.width, (high.y - low.y) / window.height);
    // Whatever the node's anchor rules, a shift by the error puts its origin on the window's corner.
    const ek::Vec2 origin = parent->convertToNodeSpace(node->convertToWorldSpace(ek::Vec2(0, 0)));
    node->setPosition(node->getPosition() + (low - origin));
}

ek::Scene* sceneWithHouseAds(ek::Node* layer) {
    return sceneWithAdsDelay(layer, false);
}

ek::Scene* sceneWithOwnHouseAds(ek::Node* layer) {
    return sceneWithAdsDelay(layer, true);
}

ek::RefPtr<ek::EventListenerKeyboard> addIgnoredKeys(ek::Node* owner, bool enabled) {
    ek::RefPtr<ek::EventListenerKeyboard> listener = ek::EventListenerKeyboard::create();
    listener->onKeyReleased = [](ek::EventKeyboard::KeyCode, ek::Event*) {};
    listener->setEnabled(enabled);
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(),
                                                                                              owner);
    return listener;
}
