// Building blocks of the characters' frame animations: frame lookup by name, frame lists written
// as compact number lists, the random strips of the idles, and the breathing pulse.
//
// Frames come from the global frameCache (the engine's sprite-frame cache when start-up has not set
// it). A name the cache does not hold is skipped, as the engine's Animation skips a null frame: the
// animation plays the frames it has, and one with no frame at all takes no time. A still frame that
// is missing leaves the sprite's picture as it was.
#pragma once

#include <string>
#include <vector>

#include "actions/Actions.h"
#include "actions/Animate.h"
#include "render/Animation.h"
#include "render/SpriteFrame.h"
#include "scene/Sprite.h"

class Character;

namespace charframes {

using Names = std::vector<std::string>;

// The pose sprites an animation row names.
enum class Pose { Front, Side, Back, FrontSit, Bed, Extra };
ek::Sprite* poseOf(const Character& character, Pose pose);

ek::SpriteFrame* frameNamed(const std::string& name);
// Shows a still frame; a frame the cache lacks falls back to a file of that name, else nothing.
void setFrame(ek::Sprite* sprite, const std::string& name);

// Fills each "%d" of `format` in turn with the next of `numbers`; spare numbers are unused.
std::string fill(const std::string& format, const std::vector<int>& numbers);
// Frame numbers from a list: "1-5" counts up (or down, "5-1"), "7x3" repeats, items joined by ",".
std::vector<int> numbersOf(const std::string& list);
// One name per number of `list`: `format` filled with `lead` numbers, then the frame number.
Names framesOf(const std::string& format, const std::string& list, const std::vector<int>& lead = {});
Names repeated(const std::string& name, int times);
void append(Names& names, const Names& more);

// An animation of the names found in the cache, `delay` seconds per frame.
ek::Animation* animationOf(const Names& names, float delay);
// `animation` played `times` passes; null when the animation takes no time (no frame was found), so
// that a long repeat of nothing cannot spin.
ek::FiniteTimeAction* repeatOf(ek::Animation* animation, unsigned times);
// The animation looped until its sprite's actions stop; null as above.
ek::Action* foreverOf(ek::Animation* animation);
// Runs a sequence of the non-null steps; nothing when none is left.
void runSequence(ek::Node* node, const std::vector<ek::FiniteTimeAction*>& steps);

// Random strip bounds: base + (r mod range) frames.
struct StripBound {
    unsigned base;
    unsigned range;
};
constexpr StripBound kShortStrip{8, 8};
constexpr StripBound kLongStrip{20, 6};
constexpr StripBound kTailStrip{15, 6};
constexpr StripBound kServantSideStrip{20, 11};
constexpr StripBound kTeacherGesture{8, 3};

// Appends `unit` (one frame or a pair) while the count added so far is below a bound drawn afresh
// before every addition; after the unit of 0-based index i comes `extra` when i mod `every` is 0.
void appendStrip(Names& out, const Names& unit, StripBound bound, const std::string& extra = {},
                 int every = 0);

// The breathing pulse: forever, scale to (sx, 0.99) in 0.5 s and back to (sx, 1).
void breathe(ek::Sprite* sprite, float sx);
// +1 or -1 by the sign of the sprite's x scale.
float signOfScaleX(const ek::Sprite* sprite);

// "Vevivo", "Zazor" or "Dudodu" for kinds 1, 2 and 4; empty for any other kind.
std::string motherName(int kind);
bool isMother(int kind);

}  // namespace charframes
