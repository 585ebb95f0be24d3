// LoadingScreen: the loading overlay the mini games leave through.
//
// Stand-in: a layer that swallows every touch and can be fitted into a mini-game layer; the front
// end's overlay (background, progress bars, label) replaces this.
#pragma once

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

class LoadingScreen : public ek::Layer {
public:
    static LoadingScreen* create();
    bool init() override;
    // setObjectPos(parent, this) for an overlay added to a layer fitted with ScalePosExactFit.
    void AdjustPos();

private:
    ek::RefPtr<ek::EventListenerTouchOneByOne> _listener;
};
