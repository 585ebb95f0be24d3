// SettingsPopup: the tabbed settings popup.
//
// Stand-in: a layer named "SettingsPopup" that its host allocates, initialises and adds. The rewards issue
// builds it.
#pragma once

#include "scene/Layer.h"

class SettingsPopup : public ek::Layer {
public:
    static SettingsPopup* create();
    bool init() override;
    void ShowPopup() { _shown = true; }
    bool isShown() const { return _shown; }

private:
    bool _shown = false;
};
