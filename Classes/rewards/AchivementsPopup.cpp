#include "rewards/AchivementsPopup.h"

#include "scene/Create.h"

AchivementsPopup* AchivementsPopup::create() {
    return ek::createWithInit<AchivementsPopup>();
}

bool AchivementsPopup::init() {
    return ek::Layer::init();
}
