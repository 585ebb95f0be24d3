// LevelScreen: the area list.
//
// STAND-IN until the area-list issue lands the real screen: a scene holding an empty layer named
// "LevelScreen", with the house-ad layer 0.3 s later. Setting it up marks the area list as the
// screen the mini-game picker returns to.
#pragma once

#include "scene/Layer.h"

class LevelScreen : public ek::Layer {
public:
    static ek::Scene* createScene();
    static LevelScreen* create();
    bool init() override;
};
