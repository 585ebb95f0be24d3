// LevelFinishPopup: the result layer a play area lays over its scene when a level ends.
//
// Minimal for now: it records the level, the coin-bar percentage it was opened with and what the
// HUD of its parent area reports (the level's coins and the customers served), and takes every touch
// while shown. The full popup (its rows, hearts, rewards and buttons) replaces this.
#pragma once

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

class LevelFinishPopup : public ek::Layer {
public:
    static LevelFinishPopup* create();
    bool init() override;

    // The percent of the level's coin target reached, 0 to 100.
    void ShowPopup(int percent);

    bool isShown() const { return _shown; }
    int getLevel() const { return _level; }
    int getPercentage() const { return _percentage; }
    int getLevelCoins() const { return _levelCoins; }
    int getServed() const { return _served; }

private:
    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    bool _shown = false;
    int _level = 0;
    int _percentage = 100;
    int _levelCoins = 0;
    int _served = 0;
};
