// Setting: the settings popup of the home screen.
//
// Stand-in: a layer named "Setting" that its host allocates, initialises and adds. The rewards issue
// builds it.
#pragma once

#include "scene/Layer.h"

class Setting : public ek::Layer {
public:
    static Setting* create();
    bool init() override;
};
