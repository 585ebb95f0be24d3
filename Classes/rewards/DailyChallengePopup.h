// DailyChallengePopup: the three daily challenges and their claims.
//
// Minimal for now: an empty layer named "DailyChallengePopup" that records its ShowPopup. The rewards issue
// builds the popup and its claims.
#pragma once

#include "scene/Layer.h"

class DailyChallengePopup : public ek::Layer {
public:
    static DailyChallengePopup* create();
    bool init() override;

    void ShowPopup() { shown = true; }
    bool isShown() const { return shown; }

private:
    bool shown = false;
};
