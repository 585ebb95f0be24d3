#include "frontend/SplashScreen.h"

#include "actions/Actions.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"

namespace {
constexpr float kHouseAdsDelay = 0.3f;
}

ek::Scene* SplashScreen::createScene() {
    ek::Scene* scene = ek::Scene::create();
    SplashScreen* layer = SplashScreen::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    scene->runAction(ek::Sequence::create(ek::DelayTime::create(kHouseAdsDelay),
                                          ek::CallFunc::create([] { AddLocalAdsClass(nullptr); })));
    return scene;
}

SplashScreen* SplashScreen::create() {
    return ek::createWithInit<SplashScreen>();
}

bool SplashScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("SplashScreen");
    return true;
}
