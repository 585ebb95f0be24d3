#include "minigames/wordpuzzle/World_LS.h"

#include "actions/Actions.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"

ek::Scene* World_LS::createScene() {
    ek::Scene* scene = ek::Scene::create();
    if (!scene) return nullptr;
    if (auto* layer = ek::createWithInit<World_LS>()) scene->addChild(layer);
    scene->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f),
                                          ek::CallFunc::create([] { AddLocalAdsClass(nullptr); })));
    return scene;
}

bool World_LS::init() {
    if (!ek::Layer::init()) return false;
    setName("World_LS");
    return true;
}
