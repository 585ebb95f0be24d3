#include "hud/InsufficientCoinPopup.h"

#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"

InsufficientCoinPopup* InsufficientCoinPopup::create() {
    return ek::createWithInit<InsufficientCoinPopup>();
}

bool InsufficientCoinPopup::init() {
    if (!ek::Layer::init()) return false;
    _title = ek::Label::createWithSystemFont("", SystemFontName, 50.0f);
    if (_title) {
        _title->setPosition(512.0f, 400.0f);
        _title->setVisible(false);
        addChild(_title);
    }
    _touchListener = ek::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](ek::Touch*, ek::Event*) {
        if (_shown) HidePopup();
        return true;
    };
    _touchListener->setEnabled(false);
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _touchListener.get(), this);
    return true;
}

void InsufficientCoinPopup::ShowPopup() {
    _shown = true;
    isOpenStorePopup = false;
    if (_title) {
        _title->setString(balanceKind == 1 ? std::string("INSUFFICIENT DIAMONDS")
                                           : MultiLanguage("INSUFFICIENT COINS"));
        _title->setVisible(true);
    }
    _touchListener->setEnabled(true);
}

void InsufficientCoinPopup::HidePopup() {
    _shown = false;
    isOpenStorePopup = true;
    _touchListener->setEnabled(false);
    removeFromParent();
}

std::string InsufficientCoinPopup::getTitle() const {
    return _title ? _title->getString() : std::string();
}
