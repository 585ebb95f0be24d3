// World_LS: the entry scene of the word-puzzle game.
//
// STAND-IN until the word-puzzle issue lands the real screen: a scene holding an empty layer named
// "World_LS", with the house-ad layer 0.3 s later, so the mini-game picker can open it.
#pragma once

#include "scene/Layer.h"

class World_LS : public ek::Layer {
public:
    static ek::Scene* createScene();
    bool init() override;
};
