#include "rewards/Setting.h"

#include "scene/Create.h"

Setting* Setting::create() {
    return ek::createWithInit<Setting>();
}

bool Setting::init() {
    if (!ek::Layer::init()) return false;
    setName("Setting");
    return true;
}
