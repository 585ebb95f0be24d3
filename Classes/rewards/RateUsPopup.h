// RateUsPopup: the rating prompt.
//
// Minimal for now: an empty layer named "RateUsPopup" that records its ShowPopup. The rewards issue builds
// the prompt and its rating flow.
#pragma once

#include "scene/Layer.h"

class RateUsPopup : public ek::Layer {
public:
    static RateUsPopup* create();
    bool init() override;

    void ShowPopup() { shown = true; }
    bool isShown() const { return shown; }

private:
    bool shown = false;
};
