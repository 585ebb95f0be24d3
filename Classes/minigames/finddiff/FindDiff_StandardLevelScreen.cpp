#include "minigames/finddiff/FindDiff_StandardLevelScreen.h"

#include "actions/Actions.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"

ek::Scene* FindDiff_StandardLevelScreen::createScene() {
    ek::Scene* scene = ek::Scene::create();
    if (!scene) return nullptr;
    if (auto* layer = ek::createWithInit<FindDiff_StandardLevelScreen>()) scene->addChild(layer);
    scene->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f),
                                          ek::CallFunc::create([] { AddLocalAdsClass(nullptr); })));
    return scene;
}

bool FindDiff_StandardLevelScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("FindDiff_StandardLevelScreen");
    return true;
}
