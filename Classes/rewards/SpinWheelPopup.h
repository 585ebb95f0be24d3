// SpinWheelPopup: the lucky wheel popup.
//
// Minimal for now: an empty layer named "SpinWheelPopup" that records its ShowPopup. The rewards issue builds
// the wheel and its prizes.
#pragma once

#include "scene/Layer.h"

class SpinWheelPopup : public ek::Layer {
public:
    static SpinWheelPopup* create();
    bool init() override;

    void ShowPopup() { shown = true; }
    bool isShown() const { return shown; }

private:
    bool shown = false;
};
