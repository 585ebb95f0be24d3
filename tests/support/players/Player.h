// A scripted player: its taps go through the event dispatcher as a person's do, and every frame it
// lets pass while it waits is one tick of the Director, which a benchmark can time by overriding tick.
#pragma once

#include <functional>

#include "base/Types.h"

namespace ek {
class Node;
}

namespace ektest {

class Player {
public:
    virtual ~Player() = default;

    // One frame of the Director.
    virtual void tick(float dt = 1.0f / 60.0f);
    // Frames of 1/60 s until `seconds` have passed (rounded to whole frames).
    void advance(float seconds);
    // Ticks until the condition holds; false after `limit` seconds.
    bool runUntil(const std::function<bool()>& condition, float limit = 30.0f);
    double now() const;

    // Every tap of the player goes through tapAt, so that a player can note its own taps.
    virtual void tapAt(const ek::Vec2& designPoint);
    // A tap at the centre of the node's box; nothing for a null node.
    void tapNode(const ek::Node* node);
};

}  // namespace ektest
