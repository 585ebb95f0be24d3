// SupportPopup: the community invitation popup.
//
// Stand-in: a layer named "SupportPopup" that its host allocates, initialises and adds. The rewards issue
// builds it.
#pragma once

#include "scene/Layer.h"

class SupportPopup : public ek::Layer {
public:
    static SupportPopup* create();
    bool init() override;
};
