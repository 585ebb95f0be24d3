#include "frontend/MainScreen.h"

#include "actions/Actions.h"
#include "core/NodeBuilders.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"
#include "storage/Settings.h"

ek::Scene* MainScreen::createScene() {
    ek::Scene* scene = ek::Scene::create();
    MainScreen* layer = MainScreen::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    scene->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f),
                                          ek::CallFunc::create([] { AddLocalAdsClass(nullptr); })));
    return scene;
}

MainScreen* MainScreen::create() {
    return ek::createWithInit<MainScreen>();
}

bool MainScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("MainScreen");
    ek::Settings& settings = ek::Settings::getInstance();
    settings.setBoolForKey("isGamePlayFirstTime", true);
    settings.flush();
    if (ek::Label* play = createLabelTTF(this, "Play", "", 60, ek::Vec2(300.0f, 80.0f),
                                         ek::Vec2(512.0f, 200.0f), ek::Color4B::WHITE, 0.0f)) {
        play->setName("PlayLabel");
    }
    return true;
}
