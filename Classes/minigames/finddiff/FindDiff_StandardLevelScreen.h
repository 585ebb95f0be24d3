// FindDiff_StandardLevelScreen: the entry scene of the find-the-difference game.
//
// STAND-IN until the find-the-difference issue lands the real screen: a scene holding an empty layer named
// "FindDiff_StandardLevelScreen", with the house-ad layer 0.3 s later, so the mini-game picker can open it.
#pragma once

#include "scene/Layer.h"

class FindDiff_StandardLevelScreen : public ek::Layer {
public:
    static ek::Scene* createScene();
    bool init() override;
};
