#include "rewards/SupportBTN.h"

#include "scene/Create.h"

SupportBTN* SupportBTN::create() {
    return ek::createWithInit<SupportBTN>();
}

bool SupportBTN::init() {
    if (!ek::Layer::init()) return false;
    setName("SupportBTN");
    return true;
}
