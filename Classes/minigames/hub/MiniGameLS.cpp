#include "minigames/hub/MiniGameLS.h"

#include "actions/Actions.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"

ek::Scene* MiniGameLS::createScene() {
    ek::Scene* scene = ek::Scene::create();
    MiniGameLS* layer = MiniGameLS::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    scene->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f),
                                          ek::CallFunc::create([] { AddLocalAdsClass(nullptr); })));
    return scene;
}

MiniGameLS* MiniGameLS::create() {
    return ek::createWithInit<MiniGameLS>();
}

bool MiniGameLS::init() {
    if (!ek::Layer::init()) return false;
    setName("MiniGameLS");
    return true;
}
