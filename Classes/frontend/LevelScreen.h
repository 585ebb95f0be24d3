// LevelScreen: the area list.
//
// Minimal for now: a layer named "LevelScreen" in a scene of its own. The area-list issue builds the
// area cards, their heart unlocks and the way on to the level grid.
#pragma once

#include "frontend/ScreenFrame.h"

class LevelScreen : public ScreenFrame {
public:
    // A new scene holding the screen; the house-ad layer joins it 0.3 s later.
    static ek::Scene* createScene();
    static LevelScreen* create();
    bool init() override;
};
