/*
 * Builds a bare named layer that draws nothing and handles no input.
 */
#include "frontend/MSExitPopup.h"

#include "scene/Create.h"

MSExitPopup* MSExitPopup::create() {
    return ek::createWithInit<MSExitPopup>();
}

bool MSExitPopup::init() {
    if (!ek::Layer::init()) return false;
    setName("MSExitPopup");
    return true;
}
