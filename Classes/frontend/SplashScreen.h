// SplashScreen: the first scene of every start.
//
// Minimal for now: the scene holds an empty splash layer (node name "SplashScreen") and asks for the
// house-ad layer 0.3 s after it is made. The front-end issue builds the asset-pack check, the sound
// switches, the ad wait, the launcher shortcuts and the way on to the story.
#pragma once

#include "scene/Layer.h"

class SplashScreen : public ek::Layer {
public:
    // A new scene holding the splash screen; null when it cannot be built.
    static ek::Scene* createScene();
    static SplashScreen* create();
    bool init() override;
};
