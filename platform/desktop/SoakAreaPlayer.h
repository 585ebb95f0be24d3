// SoakAreaPlayer: the area's own scripted player (players/) playing a level inside the soak, clumsy
// (stray taps between its right moves, from its own seed), so that a soak finishes levels. The soak
// owns the clock: every frame the player lets pass runs the soak's frame (the watch, the coverage),
// never the Director alone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class PlayArea;

namespace desktop {

class SoakAreaPlayer {
public:
    virtual ~SoakAreaPlayer() = default;
    // One right move and the stray inputs after it; false when nothing was to be done.
    virtual bool playMove() = 0;
    virtual const PlayArea* playArea() const = 0;
    virtual int strayInputs() const = 0;
};

// The player of `area`'s own kind, clumsy with `seed`, one stray input after `rightPerStray` right
// moves on average; `frame` runs one frame of 1/60 s. Null for an area without a player.
std::unique_ptr<SoakAreaPlayer> makeSoakAreaPlayer(PlayArea* area, uint32_t seed, unsigned rightPerStray,
                                                   std::function<void()> frame);

}  // namespace desktop
