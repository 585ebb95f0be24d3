// SubLevelScreen: the level grid of CurrentPhase.
//
// STAND-IN until the level-grid issue lands the real screen: a scene holding an empty layer named
// "SubLevelScreen", with the house-ad layer 0.3 s later. Setting it up marks the level grid as the
// screen the mini-game picker returns to.
#pragma once

#include "scene/Layer.h"

class SubLevelScreen : public ek::Layer {
public:
    static ek::Scene* createScene();
    static SubLevelScreen* create();
    bool init() override;
};
