#include "rewards/ExitPopup.h"

#include "scene/Create.h"

ExitPopup* ExitPopup::create() {
    return ek::createWithInit<ExitPopup>();
}

bool ExitPopup::init() {
    if (!ek::Layer::init()) return false;
    setName("ExitPopup");
    return true;
}
