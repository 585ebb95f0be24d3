// ExitPopup: the exit confirmation.
//
// Stand-in: a layer named "ExitPopup" that its host allocates, initialises and adds. The rewards issue
// builds it.
#pragma once

#include "scene/Layer.h"

class ExitPopup : public ek::Layer {
public:
    static ExitPopup* create();
    bool init() override;
    // Built hidden; shown by ShowPopup.
    void ShowPopup() { _shown = true; }
    bool isShown() const { return _shown; }

private:
    bool _shown = false;
};
