// SubLevelScreen: the level grid of the current area.
//
// Minimal for now: a layer named "SubLevelScreen". The front-end issue builds the grid.
#pragma once

#include "frontend/ScreenFrame.h"

class SubLevelScreen : public ScreenFrame {
public:
    // A new scene with the level grid of CurrentPhase; the house-ad layer joins it 0.3 s later.
    static ek::Scene* createScene();
    static SubLevelScreen* create();
    bool init() override;
};
