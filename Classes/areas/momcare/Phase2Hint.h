// Phase2Hint: the mom care tutorial overlay (level 1, first play). Its steps are waiting chair 1 (8),
// music chair 1 (30), the headphone stand (40, 41, 42) and the cash counter (1); when the last is
// hidden it ends the tutorial of its parent Phase2 (tutorial flag off, HintCompleted). After a tap let
// through the spot, the swallowing returns 0.03 s later and the spot re-arms 1.5 s after that. Each
// step shows 0.2 s after its showHint.
#pragma once

#include "areas/AreaHint.h"

class Phase2Hint : public TableHint {
public:
    Phase2Hint();
    static Phase2Hint* create();
    // The overlay alone in a scene, the house-ad layer 0.3 s later; nothing calls it.
    static ek::Scene* createScene();
};
