#include "rewards/StorePopup.h"

#include "core/Globals.h"
#include "scene/Create.h"
#include "scene/Director.h"

StorePopup* StorePopup::create() {
    return ek::createWithInit<StorePopup>();
}

bool StorePopup::init() {
    if (!ek::Layer::init()) return false;
    setName("StorePopup");
    _touchListener = ek::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](ek::Touch*, ek::Event*) {
        if (!_shown) return false;
        HidePopup();
        return true;
    };
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _touchListener.get(), this);
    ShowPopup();
    return true;
}

void StorePopup::ShowPopup() {
    _shown = true;
    setVisible(true);
}

void StorePopup::HidePopup() {
    _shown = false;
    setVisible(false);
    isOpenStorePopup = true;
}
