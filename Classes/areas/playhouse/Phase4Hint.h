// Phase4Hint: the play house's tutorial overlay (level 1, first play). Its steps are the kid at
// waiting point 43, carpet 1 (22), toy 1 (24), the kiwi (37), the juice machine (40) and the cash
// counter (1); when the last is hidden it ends the tutorial of its parent Phase4 (tutorialActive
// off, HintCompleted).
#pragma once

#include "areas/AreaHint.h"

class Phase4Hint : public TableHint {
public:
    Phase4Hint();
    static Phase4Hint* create();
};
