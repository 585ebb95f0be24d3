// VideoBallon: the reward balloon a host screen carries.
//
// STAND-IN until the house-ads issue lands the real balloon: an empty layer named "VideoBallon".
// Hosts allocate it, run init and add it; nothing else.
#pragma once

#include "scene/Layer.h"

class VideoBallon : public ek::Layer {
public:
    bool init() override;
};
