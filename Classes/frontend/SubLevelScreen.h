// SubLevelScreen: the level grid of one play area.
//
// Stand-in: an empty layer named "SubLevelScreen", so the area list has a screen to open. The level
// grid replaces it.
#pragma once

#include "scene/Layer.h"

class SubLevelScreen : public ek::Layer {
public:
    // A new scene holding the layer; the house-ad layer joins it 0.3 s later. Null when it cannot be
    // built.
    static ek::Scene* createScene();
    static SubLevelScreen* create();
    bool init() override;
};
