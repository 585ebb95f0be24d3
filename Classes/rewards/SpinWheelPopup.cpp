#include "rewards/SpinWheelPopup.h"

#include "scene/Create.h"

SpinWheelPopup* SpinWheelPopup::create() {
    return ek::createWithInit<SpinWheelPopup>();
}

bool SpinWheelPopup::init() {
    if (!ek::Layer::init()) return false;
    setName("SpinWheelPopup");
    return true;
}
