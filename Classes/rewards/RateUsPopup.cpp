#include "rewards/RateUsPopup.h"

#include "scene/Create.h"

RateUsPopup* RateUsPopup::create() {
    return ek::createWithInit<RateUsPopup>();
}

bool RateUsPopup::init() {
    if (!ek::Layer::init()) return false;
    setName("RateUsPopup");
    return true;
}
