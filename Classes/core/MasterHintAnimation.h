// MasterHintAnimation: the transparent layer a screen puts over itself to show the player what to do:
// a pointing hand that drags from one point to another, and a pulsing round marker.
//
// This is the part the activity popups use: the drag hand and the first round marker. Every sprite
// starts parked at (100000, 100000), far off-screen; a Show operation replaces the running animation
// of the sprite it drives, HideHint stops them all and parks them. The hand's moves last 0.005 s per
// unit of distance; its pulse is a scale to 1.1 in 0.2 s and back in 0.1 s. The layer registers no
// touch listener, so every touch reaches the layers below it. Missing pictures give empty sprites.
// Engine-thread only.
#pragma once

#include "base/Types.h"
#include "scene/Layer.h"

namespace ek {
class Sprite;
}  // namespace ek

class MasterHintAnimation : public ek::Layer {
public:
    static MasterHintAnimation* create();
    bool init() override;

    // A drag from `from` to `to` after `delay`, repeated until hidden.
    void ShowHandHint(float delay, ek::Vec2 from, ek::Vec2 to);
    // Marker 0 moves to the position after the delay and pulses until hidden.
    void ShowRoundHint(ek::Vec2 position, float delay);
    void HideHint();

    ek::Sprite* getHand() const { return _hand; }
    ek::Sprite* getRoundMarker(int index) const { return index == 0 ? _marker : nullptr; }

private:
    ek::Sprite* _hand = nullptr;  // children of the layer, alive as long as it is
    ek::Sprite* _marker = nullptr;
};
