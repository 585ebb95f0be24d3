#include "frontend/LevelScreen.h"

#include "core/Globals.h"
#include "scene/Create.h"

ek::Scene* LevelScreen::createScene() {
    return createFrontEndScene<LevelScreen>();
}

LevelScreen* LevelScreen::create() {
    return ek::createWithInit<LevelScreen>();
}

bool LevelScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("LevelScreen");
    WhichLevelScreen = 1;
    isOpenStorePopup = true;
    finishFrame({/*backKey=*/true, /*swallowTouches=*/false, /*perFrameUpdate=*/false});
    return true;
}
