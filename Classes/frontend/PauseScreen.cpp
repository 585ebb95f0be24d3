#include "frontend/PauseScreen.h"

#include "hud/TopPanel.h"
#include "scene/Create.h"
#include "scene/Director.h"

PauseScreen* PauseScreen::create() {
    return ek::createWithInit<PauseScreen>();
}

bool PauseScreen::init() {
    if (!ek::Layer::init()) return false;
    _touchListener = ek::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](ek::Touch*, ek::Event*) { return _shown; };
    _touchListener->setEnabled(false);
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _touchListener.get(), this);
    return true;
}

void PauseScreen::ShowPopup() {
    _shown = true;
    _touchListener->setEnabled(true);
}

void PauseScreen::ResumePlay() {
    _shown = false;
    _touchListener->setEnabled(false);
    if (auto* hud = dynamic_cast<TopPanel*>(getParent())) hud->ResumeGame();
    removeFromParent();
}
