// GreatJob: the ad break after a mini-game level.
//
// Minimal for now: an empty layer. The interstitial request knows it by its class name ("GreatJob")
// and shows the loading overlay for 2 s before the ad. The house-ads issue builds the screen.
#pragma once

#include "scene/Layer.h"

class GreatJob : public ek::Layer {
public:
    static GreatJob* create();
};
