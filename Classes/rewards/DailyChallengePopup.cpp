#include "rewards/DailyChallengePopup.h"

#include "scene/Create.h"

DailyChallengePopup* DailyChallengePopup::create() {
    return ek::createWithInit<DailyChallengePopup>();
}

bool DailyChallengePopup::init() {
    if (!ek::Layer::init()) return false;
    setName("DailyChallengePopup");
    return true;
}
