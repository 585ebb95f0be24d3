#include "frontend/SubLevelScreen.h"

#include "actions/Actions.h"
#include "core/Globals.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"

ek::Scene* SubLevelScreen::createScene() {
    ek::Scene* scene = ek::Scene::create();
    if (!scene) return nullptr;
    if (SubLevelScreen* layer = SubLevelScreen::create()) scene->addChild(layer);
    scene->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f),
                                          ek::CallFunc::create([] { AddLocalAdsClass(nullptr); })));
    return scene;
}

SubLevelScreen* SubLevelScreen::create() {
    return ek::createWithInit<SubLevelScreen>();
}

bool SubLevelScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("SubLevelScreen");
    WhichLevelScreen = 2;
    return true;
}
