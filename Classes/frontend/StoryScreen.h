// StoryScreen: the intro story pages shown after the first start's age selection.
//
// Minimal for now: an empty layer named "StoryScreen". The front-end issue builds the pages and the way on to
// the home screen.
#pragma once

#include "scene/Layer.h"

class StoryScreen : public ek::Layer {
public:
    // A new scene holding the layer; the house-ad layer joins it 0.3 s later. Null when it cannot be
    // built.
    static ek::Scene* createScene();
    static StoryScreen* create();
    bool init() override;
};
