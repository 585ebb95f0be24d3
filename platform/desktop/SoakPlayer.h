// SoakPlayer: the soak's random player. It only chooses; the soak (Soak.h) carries the inputs out.
//
// Taps and drags are mostly aimed at what the screen offers (touchTargets: the visible, running
// sprites, buttons and nodes with a touch listener), anywhere on a shown target's own box (its middle
// three fifths each way; at its point when it has no box), the rest go to uniform points of the
// window. An
// aimed touch weighs each target by one over the number of targets of its group, so that a board of
// 81 cells does not drown the one back button beside it, counts a captioned one (a Next or OK
// button) three times, and favours the spots touched least so far
// (one over the square of one plus the number of earlier touches), so that the player moves on; but
// three aimed touches in ten (six after a captioned one) repeat the last one while it is still
// there, as a child presses a button again. Waits are mostly quick, some patient (a second or three), some long pauses.
// The other inputs are the back key, a spell in the background, the Java part's callbacks (a reward
// granted, an ad closed or failed, no internet), its answers switching (the network, a rewarded
// video, an interstitial or an app-open ad loaded) and, in a level, an activity popup the host opens
// (random play seldom gets a task done). Over an open activity popup the player drags its pieces. Every draw comes from the player's own generator, so a
// seed repeats the same play against the same game.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/Types.h"

namespace ek {
class Node;
}

namespace desktop {

// A point worth touching and the node holding it (its group).
struct SoakTarget {
    ek::Vec2 point;
    const void* group = nullptr;
    bool labelled = false;  // it shows a text of its own (a button with a caption)
    bool shown = true;      // a sprite or widget, not a bare node that only listens
    const void* node = nullptr;
    ek::Rect box = {};  // the node's box in the window
};

struct SoakInput {
    enum class Kind {
        Tap,          // at `from`
        Drag,         // from `from` to `to` over `seconds`
        Back,         // the back key
        Background,   // off the screen for `seconds`; with `on` the Java part pauses the view as well
        Java,         // the callback `callback`, no arguments
        Network,      // the Java part reports the network `on` or off
        VideoReady,   // a rewarded video is loaded (`on`) or not
        FullAdReady,  // an interstitial is loaded (`on`) or not
        AppOpenReady,  // an app-open ad is loaded (`on`) or not
        Activity       // the host opens one of the running area's activity popups (`pick` in [0, 1))
    };
    Kind kind = Kind::Tap;
    ek::Vec2 from;  // design points
    ek::Vec2 to;
    double seconds = 0.0;
    std::string callback;
    bool on = false;
    bool rub = false;   // Drag: after reaching `to` it rubs around it until its time is up
    bool follow = false;  // Drag: heads for wherever the activity's hint points once pressed
    double pick = 0.0;  // Activity: which of the area's activities
};

// What an open activity popup shows of its next step: where its hint (the pointing hand, a pulsing
// marker) points now, and the distinct spots it has pointed at since the popup opened, latest last.
struct ActivityCues {
    std::optional<ek::Vec2> hint;
    const void* hintNode = nullptr;  // the hint sprite, or the layer holding the hint's sprites
    std::vector<ek::Vec2> spots;
};

// "tap 512 384", "java getReward", "network off": for the soak's log.
std::string describe(const SoakInput& input);

class SoakPlayer {
public:
    explicit SoakPlayer(uint32_t seed) : _random(seed) {}

    // Virtual seconds until the next input: mostly quick taps, now and then a pause.
    double nextWait();
    // The next input. `targets` are design points worth touching (touchTargets); with none, every
    // touch goes to a uniform point of `window`.
    SoakInput next(const std::vector<SoakTarget>& targets, const ek::Size& window);
    // The same over an open activity popup. While its hint shows, mostly what it asks for: a tap on
    // the hint or the part nearest to it of a piece beside it, or a press there and a long drag that follows the hint to
    // where it points next (the piece's target) and rubs there. Otherwise taps (often the same piece
    // again) and slow drags from one of its pieces to another or to a spot the hint pointed at, half
    // of them rubbing there; no other kind of input. `popup` numbers the popups in the order they
    // opened: a new number is a new popup, its pieces not yet tried. (Not its address: a new popup
    // often takes a closed one's address, and whether it does depends on the allocator, so the same
    // seed would play differently on another build.)
    SoakInput nextInActivity(const std::vector<SoakTarget>& targets, const ek::Size& window,
                             const ActivityCues& cues = {}, uint64_t popup = 0);
    // Seconds until the next input over an activity popup: a patient child's.
    double nextWaitInActivity();
    // How the Java part answers a shown rewarded video: true for the reward, false for a failure.
    bool rewardGranted();
    // Seconds the Java part takes to answer an ad it was asked to show.
    double adAnswerDelay();

private:
    double unit();  // [0, 1)
    double uniform(double low, double high);
    std::size_t below(std::size_t bound);
    // An index drawn with the given weights.
    std::size_t weighted(const std::vector<double>& weights);
    ek::Vec2 anyPoint(const ek::Size& window);
    ek::Vec2 aimedPoint(const std::vector<SoakTarget>& targets, const ek::Size& window);

    // A spot of the window by its whole design point.
    static std::pair<int, int> spot(const ek::Vec2& p) {
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }

    std::mt19937 _random;
    std::map<std::pair<int, int>, int> _touched;  // aimed touches by spot
    std::optional<ek::Vec2> _lastAimed;  // the last aimed target's point
    ek::Vec2 _lastAt;                     // where on it the touch went
    // The pieces of the open activity popup touched so far: a child tries each once before again.
    uint64_t _activity = 0;
    std::map<std::pair<int, int>, int> _triedHere;
    bool _lastLabelled = false;
};

// The touchable nodes under `root`: the world position of the anchor point of every sprite, button
// or node with an enabled touch listener that is visible and not scaled to nothing (with all its
// ancestors), running and not
// paused, and lies inside `window` (and inside the frame of every scroll view holding it), with the
// node's parent as its group, marked labelled when one of its own children is a shown label. In tree
// order.
std::vector<SoakTarget> touchTargets(ek::Node* root, const ek::Size& window);


}  // namespace desktop
