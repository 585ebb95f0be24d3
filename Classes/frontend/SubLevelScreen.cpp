#include "frontend/SubLevelScreen.h"

#include "frontend/ScreenFrame.h"
#include "scene/Create.h"

ek::Scene* SubLevelScreen::createScene() {
    return createFrontEndScene<SubLevelScreen>();
}

SubLevelScreen* SubLevelScreen::create() {
    return ek::createWithInit<SubLevelScreen>();
}

bool SubLevelScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("SubLevelScreen");
    return true;
}
