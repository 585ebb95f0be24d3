// VideoBallon: the rewarded balloon that floats over the front-end screens.
//
// Minimal for now: an empty layer named "VideoBallon". The house-ads issue builds the balloon and its
// reward popup.
#pragma once

#include "scene/Layer.h"

class VideoBallon : public ek::Layer {
public:
    static VideoBallon* create();
    bool init() override;
};
