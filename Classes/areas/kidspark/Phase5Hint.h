// Phase5Hint: the kids park's tutorial overlay (level 1, first play). Its steps are the ice-cream
// stall (14), the ball (18), the kid at the first tub place (44), the socks (29), the kid at the
// jumping station (40) and the cash counter (1); when the last is hidden it ends the tutorial of its
// parent Phase5 (tutorialActive off, then HintCompleted).
#pragma once

#include "areas/AreaHint.h"

class Phase5Hint : public TableHint {
public:
    Phase5Hint();
    static Phase5Hint* create();
};
