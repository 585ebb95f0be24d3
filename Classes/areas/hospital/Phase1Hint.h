// Phase1Hint: the hospital's tutorial overlay (level 1, first play). Its steps are waiting chair 1
// (7), treatment chair 1 (1), the injection (27), medicine 1 (31) and the cash counter (35); when the
// last is hidden it ends the tutorial of its parent Phase1 (tutorialActive off, HintCompleted).
#pragma once

#include "areas/AreaHint.h"

class Phase1Hint : public TableHint {
public:
    Phase1Hint();
    static Phase1Hint* create();
};
