#include "frontend/SplashScreen.h"

#include "frontend/ScreenFrame.h"
#include "scene/Create.h"

ek::Scene* SplashScreen::createScene() {
    return createFrontEndScene<SplashScreen>();
}

SplashScreen* SplashScreen::create() {
    return ek::createWithInit<SplashScreen>();
}

bool SplashScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("SplashScreen");
    return true;
}
