#include "frontend/StoryScreen.h"

#include "actions/Actions.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"

ek::Scene* StoryScreen::createScene() {
    ek::Scene* scene = ek::Scene::create();
    StoryScreen* layer = StoryScreen::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    scene->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f),
                                          ek::CallFunc::create([] { AddLocalAdsClass(nullptr); })));
    return scene;
}

StoryScreen* StoryScreen::create() {
    return ek::createWithInit<StoryScreen>();
}

bool StoryScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("StoryScreen");
    return true;
}
