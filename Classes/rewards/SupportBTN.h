// SupportBTN: the support side panel.
//
// Stand-in: a layer named "SupportBTN" that its host allocates, initialises and adds. The rewards issue
// builds it.
#pragma once

#include "scene/Layer.h"

class SupportBTN : public ek::Layer {
public:
    static SupportBTN* create();
    bool init() override;
    // Lays the panel out for the home screen.
    void SetMainScreenBTN_POSI() {}
};
