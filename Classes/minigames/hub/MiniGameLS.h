// MiniGameLS: the mini-game picker.
//
// Minimal for now: an empty layer named "MiniGameLS". The mini-game issue builds the picker and its games.
#pragma once

#include "scene/Layer.h"

class MiniGameLS : public ek::Layer {
public:
    // A new scene holding the layer; the house-ad layer joins it 0.3 s later. Null when it cannot be
    // built.
    static ek::Scene* createScene();
    static MiniGameLS* create();
    bool init() override;
};
