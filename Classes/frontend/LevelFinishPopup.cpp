#include "frontend/LevelFinishPopup.h"

#include <algorithm>

#include "areas/PlayArea.h"
#include "core/Globals.h"
#include "hud/TopPanel.h"
#include "scene/Create.h"
#include "scene/Director.h"

LevelFinishPopup* LevelFinishPopup::create() {
    return ek::createWithInit<LevelFinishPopup>();
}

bool LevelFinishPopup::init() {
    if (!ek::Layer::init()) return false;
    _level = CurrentLevel;
    _touchListener = ek::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](ek::Touch*, ek::Event*) { return _shown; };
    _touchListener->setEnabled(false);
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _touchListener.get(), this);
    return true;
}

void LevelFinishPopup::ShowPopup(int percent) {
    _percentage = std::clamp(percent, 0, 100);
    if (auto* area = dynamic_cast<PlayArea*>(getParent())) {
        if (TopPanel* hud = area->getTopPanel()) {
            _levelCoins = hud->levelCoinCount;
            _served = hud->getTotalCustomerServed();
        }
    }
    _shown = true;
    _touchListener->setEnabled(true);
}
