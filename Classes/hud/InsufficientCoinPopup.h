// InsufficientCoinPopup: tells the player that a purchase needs more than the balance holds.
//
// Minimal for now: a layer that, once shown, takes every touch, shows its title in the chosen form
// and closes on any tap. The full popup (board, store button and the way to the store) replaces it.
// balanceKind 0 is the coin form (the default after create), 1 the diamond form; set it before
// ShowPopup.
#pragma once

#include <string>

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

namespace ek {
class Label;
}

class InsufficientCoinPopup : public ek::Layer {
public:
    static InsufficientCoinPopup* create();
    bool init() override;

    void ShowPopup();
    void HidePopup();

    // The title of the form being shown.
    std::string getTitle() const;
    bool isShown() const { return _shown; }

    int balanceKind = 0;

private:
    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    ek::Label* _title = nullptr;
    bool _shown = false;
};
