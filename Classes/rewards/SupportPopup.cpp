/*
 * Creates an empty layer whose only set-up is the name it carries.
 */
#include "rewards/SupportPopup.h"

#include "scene/Create.h"

SupportPopup* SupportPopup::create() {
    return ek::createWithInit<SupportPopup>();
}

bool SupportPopup::init() {
    if (!ek::Layer::init()) return false;
    setName("SupportPopup");
    return true;
}
