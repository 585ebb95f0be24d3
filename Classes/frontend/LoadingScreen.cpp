#include "frontend/LoadingScreen.h"

#include "core/MiniGameKit.h"
#include "scene/Create.h"
#include "scene/Director.h"

LoadingScreen* LoadingScreen::create() {
    return ek::createWithInit<LoadingScreen>();
}

bool LoadingScreen::init() {
    if (!ek::Layer::init()) return false;
    _listener = ek::EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [](ek::Touch*, ek::Event*) { return true; };
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener.get(),
                                                                                              this);
    return true;
}

void LoadingScreen::AdjustPos() {
    if (getParent()) setObjectPos(getParent(), this);
}
