// WalkGlide: the motion of one walk over the tile map, one leg a tile at a fixed time per leg.
//
// A chain of MoveTo actions started one by another loses the rest of every tick (each new action
// waits for the next tick), so no leg could take less than a frame. The glide instead carries what
// is left of a tick after a leg into the next leg, within the same tick: a walk of n legs takes n x
// the leg time whatever the frame length, several legs a tick when a leg is shorter than a tick.
//
// Use: create it with the callback asked for the next leg, give it its first leg with setLeg and
// run it on the walker. Like every action its first step comes on the tick after runAction. When a
// leg that is not marked last ends, onLegEnd runs at once; it continues the walk by calling setLeg
// on the same glide (the leg starts where the walker stands, with the tick's rest), or leaves it and
// the glide is done. A leg marked last ends the glide without asking. Stopping the walker's actions
// stops the glide like any other action; isRunningOn tells whether it still moves a given node.
#pragma once

#include <functional>

#include "actions/Action.h"
#include "base/Types.h"

class WalkGlide : public ek::Action {
public:
    using LegEnd = std::function<void()>;

    static WalkGlide* create(LegEnd onLegEnd);

    // The next leg: from the walker's position now to `to` in `duration` seconds.
    void setLeg(ek::Vec2 from, ek::Vec2 to, float duration, bool last);
    bool isRunningOn(const ek::Node* node) const { return !_done && _target == node; }

    bool isDone() const override { return _done; }
    void step(float dt) override;
    void stop() override;

private:
    explicit WalkGlide(LegEnd onLegEnd) : _onLegEnd(std::move(onLegEnd)) {}

    LegEnd _onLegEnd;
    ek::Vec2 _from;
    ek::Vec2 _to;
    double _duration = 0.0;
    double _elapsed = 0.0;  // into the current leg
    bool _last = false;
    bool _legSet = false;
    bool _done = false;
};
