// ScorePanel: the balance strip (coins, diamonds, toys) over the front-end screens.
//
// Minimal for now: an empty layer that remembers whether its toys counter was hidden and how long
// its touch was switched off. The HUD issue builds the counters and their store links.
#pragma once

#include "scene/Layer.h"

class ScorePanel : public ek::Layer {
public:
    static ScorePanel* create();
    bool init() override;

    void HideToyPanel() { toyPanelHidden = true; }
    // The counters ignore touches for `seconds`.
    void TouchMethod(float seconds) { touchOffFor = seconds; }

    bool isToyPanelHidden() const { return toyPanelHidden; }
    float getTouchOffTime() const { return touchOffFor; }

private:
    bool toyPanelHidden = false;
    float touchOffFor = 0.0f;
};
