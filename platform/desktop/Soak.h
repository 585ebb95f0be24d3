// Soak: the host's random play (desktop_host --soak SECONDS --seed N).
//
// Launches the app as the host does and lets SoakPlayer play it for the given virtual seconds, frames
// of 1/60 s run as fast as they go. Its aimed touches go to the topmost open popup when there is one,
// and to the spot of a tutorial step while one is shown. The Java part is played too: a shown
// rewarded video is answered, a little later, with the reward or a failure, a shown interstitial
// with its closing; half the spells in the background are the Java part pausing the app (it marks
// the pause in the store and pauses the view, and resumes the view before the foreground).
//
// When the game leaves the app (the director has ended) the settings store is flushed, its rows
// are read from the file, the engine is torn down and the store reopened: every row must read back
// as it was (a loss is a finding). Then a fresh application run starts on the same data folder,
// from the home screen. The same check ends the soak.
//
// The first run starts from the seed's prepared start (SoakStart.h). Over an open activity popup the
// player drags its pieces (SoakPlayer::nextInActivity); in a level the host now and then opens one
// of the area's activity popups itself (Activities.h), as random play seldom gets a task done.
//
// Each frame SoakWatch looks at the running game. Only the host's own lines ("soak: ...") and each
// distinct error line once are printed; the last log lines are kept and printed with a finding,
// with the seed, the virtual time, the screen and the node tree, and the soak stops there. A soak
// without finding ends with its coverage: "soak: screens reached: ..." (each screen's entries and
// time, the levels started and finished per area, the activity popups opened and finished by
// class, the mini games, the popups opened by class) and one "soak: reached: ..." line for each area
// with a level started and one with a level finished, each activity opened and each finished, mini
// game and first-run list shown (tools/soak_coverage.txt lists what CI's seeds together must reach).
//
// In a start that asks for it (SoakStart.h) every level on stage is played by the area's own player
// (SoakAreaPlayer.h), clumsy, while no tutorial and no popup but an activity's is up; the random
// player takes over at the finish popup. The frames the area player lets pass inside a move are the
// soak's own (the watch looks at each), so a finding inside a move is told at once; the soak stops
// once the move has ended.
#pragma once

#include <cstdint>
#include <functional>

namespace ek {
class Node;
}

namespace desktop {

struct SoakOptions {
    double seconds = 0.0;  // virtual seconds of play
    uint32_t seed = 0;
};

// 0 after a soak without finding, 1 after a finding or when the app does not launch. `printTree`
// prints the node tree below a node.
int runSoak(const SoakOptions& options, const std::function<void(ek::Node*)>& printTree);

}  // namespace desktop
