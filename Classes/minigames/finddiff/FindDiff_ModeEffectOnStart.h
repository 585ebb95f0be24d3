// FindDiff_ModeEffectOnStart: the banner that opens a level whose mode is not Normal. A mode picture
// slides along a filling bar under a blinking line of text; the banner swallows every touch while it
// is up, and 2.5 s after it was built it starts the level (its parent play area's StartView) and
// removes itself. Engine-thread only.
#pragma once

#include <string>

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

class FindDiff_ModeEffectOnStart : public ek::Layer {
public:
    static FindDiff_ModeEffectOnStart* create();
    bool init() override;

    struct ModeLook {
        const char* text;
        const char* prefix;
        ek::Color3B colour;
        bool exits;
        ek::Vec2 exitTo;
    };
    // The current SelectedLevelMode's row; an unknown mode takes the Time row.
    static ModeLook lookOf(int mode);

private:
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::RefPtr<ek::EventListenerKeyboard> keyListener;
};
