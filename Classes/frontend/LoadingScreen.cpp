#include "frontend/LoadingScreen.h"

#include "core/MiniGameKit.h"
#include "scene/Create.h"
#include "scene/Director.h"

LoadingScreen* LoadingScreen::create() {
    return ek::createWithInit<LoadingScreen>();
}

bool LoadingScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("LoadingScreen");
    _touchListener = ek::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [](ek::Touch*, ek::Event*) { return true; };
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _touchListener.get(), this);
    return true;
}

void LoadingScreen::AdjustPos() {
    setObjectPos(getParent(), this);
}
