#include "core/ScreenSetup.h"

#include "actions/Actions.h"
#include "promotion/LocalAds.h"
#include "scene/Layer.h"

namespace {

ek::Scene* sceneWithAdsDelay(ek::Node* layer, bool adsIntoScene) {
    ek::Scene* scene = ek::Scene::create();
    if (!scene) return nullptr;
    if (layer) scene->addChild(layer);
    ek::FiniteTimeAction* addAds = adsIntoScene ? static_cast<ek::FiniteTimeAction*>(ek::CallFuncN::create(
                                                      [](ek::Node* s) { AddLocalAdsClass(s); }))
                                                : ek::CallFunc::create([] { AddLocalAdsClass(nullptr); });
    scene->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f), addAds));
    return scene;
}

}  // namespace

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
