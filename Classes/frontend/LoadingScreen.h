// LoadingScreen: the loading overlay the mini games leave through.
//
// STAND-IN until the front-end issue lands the real overlay: a layer named "LoadingScreen" that
// swallows every touch while it is on screen; no background, bars or label. It never changes the
// scene: the caller adds it and replaces the scene after its own delay.
#pragma once

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

class LoadingScreen : public ek::Layer {
public:
    static LoadingScreen* create();
    bool init() override;
    // Fits an overlay added under a layer laid out in the mini games' 1136 x 640 space.
    void AdjustPos();

private:
    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
};
