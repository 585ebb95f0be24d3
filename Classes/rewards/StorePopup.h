// StorePopup: the store, with a coin, a diamond and a toy tab.
//
// Minimal for now: a layer that records the tab it was asked for and, while shown, takes every touch;
// any tap closes it. Closing only hides it (the host keeps it and shows it again later) and sets
// isOpenStorePopup again: the popups that send the player here leave that flag cleared while the
// store shows, so the balance strips cannot open a second store over it. The rewards issue builds
// the full store behind the same interface.
#pragma once

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

class StorePopup : public ek::Layer {
public:
    enum Tab { kNoTab = -1, kCoinTab = 0, kDiamondTab = 1, kToyTab = 2 };

    static StorePopup* create();
    bool init() override;

    void ShowPopup();
    void HidePopup();
    void OpenCoinStore() { _tab = kCoinTab; }
    void OpenDiamondStore() { _tab = kDiamondTab; }
    void OpenToyStore() { _tab = kToyTab; }

    Tab getTab() const { return _tab; }
    bool isShown() const { return _shown; }

private:
    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    Tab _tab = kNoTab;
    bool _shown = false;
};
