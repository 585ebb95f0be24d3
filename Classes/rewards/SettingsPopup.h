// SettingsPopup: the settings popup of the level grid.
//
// Minimal for now: an empty layer named "SettingsPopup" that records its ShowPopup. The rewards issue builds
// the switches.
#pragma once

#include "scene/Layer.h"

class SettingsPopup : public ek::Layer {
public:
    static SettingsPopup* create();
    bool init() override;

    void ShowPopup() { shown = true; }
    bool isShown() const { return shown; }

private:
    bool shown = false;
};
