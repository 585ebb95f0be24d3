// Phase3Hint: the delivery ward's tutorial overlay (level 1, first play). Its steps walk one mom and
// her newborn through the ward: waiting chair 8, the changing room (35, out at 41), bed 12, tools 30,
// 18 and 38, bath 19, nappy bed 23, baby bed 15 and the cash counter (1). When the last is hidden it
// ends the tutorial of its parent Phase3 (tutorialActive off, HintCompleted).
#pragma once

#include "areas/AreaHint.h"

class Phase3Hint : public TableHint {
public:
    Phase3Hint();
    static Phase3Hint* create();
};
