#include "rewards/SettingsPopup.h"

#include "scene/Create.h"

SettingsPopup* SettingsPopup::create() {
    return ek::createWithInit<SettingsPopup>();
}

bool SettingsPopup::init() {
    if (!ek::Layer::init()) return false;
    setName("SettingsPopup");
    return true;
}
