// MiniGameLS: the mini-game picker.
//
// Stand-in: only the scene factory the word puzzle leaves through; the picker itself replaces this.
#pragma once

#include "scene/Layer.h"

class MiniGameLS : public ek::Layer {
public:
    static ek::Scene* createScene();
    static MiniGameLS* create();
};
