// LoadingScreen: the loading overlay shown while a scene change is on its way.
//
// Minimal for now: a layer named "LoadingScreen" whose touch listener swallows every touch. It never
// changes the scene itself: whoever adds it replaces the scene when its own wait ends. The front-end
// issue builds the background, the progress bar and the "Loading..." label.
#pragma once

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

class LoadingScreen : public ek::Layer {
public:
    static LoadingScreen* create();
    bool init() override;

private:
    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
};
