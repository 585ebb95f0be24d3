// MainScreen: the home screen.
//
// Minimal for now: a layer named "MainScreen" that marks the first start as over
// ("isGamePlayFirstTime" = true) and shows its "Play" caption (node name "PlayLabel") through the
// label builder, so it is drawn in the language chosen when the screen is built. The front-end
// issue builds the screen.
#pragma once

#include "scene/Layer.h"

class MainScreen : public ek::Layer {
public:
    // A new scene holding a freshly built home screen; the house-ad layer joins it 0.3 s later.
    static ek::Scene* createScene();
    static MainScreen* create();
    bool init() override;
};
