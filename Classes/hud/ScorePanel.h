// ScorePanel: the balance strip with the coin, diamond and toy counters.
//
// Stand-in: a layer named "ScorePanel" that its host allocates, initialises and adds. The HUD issue
// builds the counters.
#pragma once

#include "scene/Layer.h"

class ScorePanel : public ek::Layer {
public:
    static ScorePanel* create();
    bool init() override;
    void HideToyPanel() {}
    void TouchMethod(float) {}
};
