// SubLevelScreen: the level grid of the current area (CurrentPhase).
//
// Minimal for now: an empty layer named "SubLevelScreen" that remembers the area it was built for.
// The level-grid issue builds the grid behind the same createScene().
#pragma once

#include "scene/Layer.h"

class SubLevelScreen : public ek::Layer {
public:
    // A new scene holding the layer; the house-ad layer joins it 0.3 s later. Null when it cannot be
    // built.
    static ek::Scene* createScene();
    static SubLevelScreen* create();
    bool init() override;

    int getArea() const { return _area; }

private:
    int _area = 0;
};
