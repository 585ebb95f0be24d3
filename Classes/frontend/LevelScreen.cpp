#include "frontend/LevelScreen.h"

#include "actions/Actions.h"
#include "core/Globals.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"

ek::Scene* LevelScreen::createScene() {
    ek::Scene* scene = ek::Scene::create();
    if (!scene) return nullptr;
    if (LevelScreen* layer = LevelScreen::create()) scene->addChild(layer);
    scene->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f),
                                          ek::CallFunc::create([] { AddLocalAdsClass(nullptr); })));
    return scene;
}

LevelScreen* LevelScreen::create() {
    return ek::createWithInit<LevelScreen>();
}

bool LevelScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("LevelScreen");
    WhichLevelScreen = 1;
    return true;
}
