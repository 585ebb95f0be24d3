// MSExitPopup: the leave confirmation of the area list and the level grid.
//
// Stand-in: an empty layer named "MSExitPopup" that its host allocates, initialises and adds. The
// leave confirmation replaces it.
#pragma once

#include "scene/Layer.h"

class MSExitPopup : public ek::Layer {
public:
    static MSExitPopup* create();
    bool init() override;
};
