#include "rewards/DailyBonusPopup.h"

#include "scene/Create.h"

DailyBonusPopup* DailyBonusPopup::create() {
    return ek::createWithInit<DailyBonusPopup>();
}

bool DailyBonusPopup::init() {
    if (!ek::Layer::init()) return false;
    setName("DailyBonusPopup");
    return true;
}
