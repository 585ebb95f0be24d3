// DailyBonusPopup: the daily bonus popup of the home screen.
//
// Stand-in: a layer named "DailyBonusPopup" that its host allocates, initialises and adds. The rewards issue
// builds it.
#pragma once

#include "scene/Layer.h"

class DailyBonusPopup : public ek::Layer {
public:
    static DailyBonusPopup* create();
    bool init() override;
};
