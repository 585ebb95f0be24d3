#include "frontend/SubLevelScreen.h"

#include "core/Globals.h"
#include "frontend/ScreenFrame.h"
#include "scene/Create.h"

ek::Scene* SubLevelScreen::createScene() {
    ek::Scene* scene = ek::Scene::create();
    SubLevelScreen* layer = SubLevelScreen::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    scene->runAction(ek::Sequence::create(ek::DelayTime::create(ScreenFrame::kHouseAdsDelay),
                                          ek::CallFunc::create([] { AddLocalAdsClass(nullptr); })));
    return scene;
}

SubLevelScreen* SubLevelScreen::create() {
    return ek::createWithInit<SubLevelScreen>();
}

bool SubLevelScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("SubLevelScreen");
    _area = CurrentPhase;
    return true;
}
