// PauseScreen: the popup over a paused level.
//
// Minimal for now: a layer that takes every touch while shown and, when the player resumes, calls
// TopPanel::ResumeGame on its parent HUD and removes itself. The full popup (its frame, buttons and
// leave flow) replaces this.
#pragma once

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

class PauseScreen : public ek::Layer {
public:
    static PauseScreen* create();
    bool init() override;

    void ShowPopup();
    // The player resumes: the HUD that holds the popup resumes the level, then the popup closes.
    void ResumePlay();
    bool isShown() const { return _shown; }

private:
    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    bool _shown = false;
};
