/*
 * Implements the ready-made actions: containers that drive other actions, tweens that interpolate
 * a node property, and instant actions that act in one update. Each create returns an autoreleased
 * object, or null when set-up fails. Tweens read the node in startWithTarget and write to it in
 * update, so a start must come first. Containers are driven either by step, which passes time down
 * and hands on what is left over, or by update, which maps a progress value onto the children. A
 * child may run game code that stops or restarts its container, so containers change _run on start
 * and stop and abandon a loop once it differs.
 */
#include "actions/Actions.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "base/Log.h"
#include "scene/Node.h"

namespace ek {

namespace {

// Autoreleases a freshly made action, or deletes it when its set-up failed.
template <class T>
T* adopt(T* action, bool ok) {
    // The callers compute ok as "action && init...", so a failed allocation arrives here as null
    // with ok false and set-up is never called on it.
    if (action && ok) {
        action->autorelease();
        return action;
    }
    // Nobody else holds the object yet, so it is deleted directly instead of going through the
    // autorelease pool. Deleting null does nothing.
    delete action;
    return nullptr;
}

// Exact at t == 1, so "To" actions land on their value.
float lerp(float from, float to, float t) {
    // t is not clamped: a progress outside [0, 1] extrapolates past either end. The special case
    // is needed because from + (to - from) can miss to by a rounding error.
    return t == 1.0f ? to : from + (to - from) * t;
}

uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    const float v = lerp(static_cast<float>(from), static_cast<float>(to), t);
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

// Clones every action of a list; false when one cannot be cloned (or reversed).
template <class Make>
bool mapActions(const std::vector<RefPtr<FiniteTimeAction>>& from, std::vector<FiniteTimeAction*>& to,
                Make make) {
    // The output list holds plain pointers and owns nothing. The create functions here hand out
    // autoreleased objects, so copies made before a failure are left to the pool, and the caller
    // only has to return null.
    to.reserve(from.size());
    for (const RefPtr<FiniteTimeAction>& action : from) {
        FiniteTimeAction* made = make(action.get());
        if (!made) return false;
        to.push_back(made);
    }
    return true;
}

}  // namespace

// --- DelayTime ---

DelayTime* DelayTime::create(float duration) {
    auto* action = new (std::nothrow) DelayTime();
    return adopt(action, action && action->initWithDuration(duration));
}

DelayTime* DelayTime::clone() const {
    return create(_duration);
}
// A wait is the same in both directions, so the reverse is simply another copy.
DelayTime* DelayTime::reverse() const {
    return create(_duration);
}

// --- Sequence ---

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new (std::nothrow) Sequence();
    return adopt(action, action && action->initWithActions(actions));
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

// Builds the running end times that update uses to find the current child: durations 1, 0 and 3
// give _ends of 1, 1 and 4. An empty list or a null entry fails, so startWithTarget can rely on
// _actions[0]. A failure may leave the lists half filled, which is harmless only because create
// then deletes the object.
bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return false;
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        if (!action) return false;
        total += action->getDuration();
        _actions.emplace_back(action);
        _ends.push_back(total);
    }
    // The total is kept in double next to the float duration, so that at t = 1 the time in update
    // equals the last entry of _ends exactly and no child is missed through rounding.
    _total = total;
    return initWithDuration(static_cast<float>(total));
}

// Completion depends on the children having been used up, not on elapsed time, so a child that is
// not done yet keeps the sequence going.
bool Sequence::isDone() const {
    return _stepped && _current >= _actions.size();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_run;
    _current = 0;
    _childElapsed = 0.0;
    _currentFinished = false;
    // Set before the child starts, so that if its start stops this sequence, stop() also stops
    // that child.
    _childRunning = true;
    _actions[0]->startWithTarget(target);
}

// Ends the current child and starts the next, if there is one. Returns false when the run was
// stopped or restarted on the way, and the caller must then leave at once. It returns true after
// the last child too, with _current one past the end, which ends the loop in step.
bool Sequence::advanceChild(uint32_t run) {
    // Cleared before the call, so that a stop() of the sequence from inside the child's stop does
    // not stop the child a second time.
    _childRunning = false;
    _actions[_current]->stop();
    // After a restart _current belongs to the new run, and advancing it here would skip that run's
    // first child.
    if (_run != run) return false;
    ++_current;
    _childElapsed = 0.0;
    _currentFinished = false;
    if (_current < _actions.size()) {
        _childRunning = true;
        _actions[_current]->startWithTarget(_target);
    }
    return _run == run;
}

// Gives the current child all the time left, then passes on what it did not need. With children of
// 0.3 and 0.5 seconds and a dt of 0.4, the first finishes and the second receives about 0.1 in the
// same tick. An instant child uses no time, so the whole remainder moves on.
void Sequence::step(float dt) {
    _stepped = true;
    _elapsed += dt;
    const uint32_t run = _run;
    double remaining = dt;
    while (_current < _actions.size()) {
        FiniteTimeAction* child = _actions[_current].get();
        child->step(static_cast<float>(remaining));
        _childElapsed += remaining;
        // The run is compared first: if the child's step stopped or restarted the sequence, its
        // state no longer belongs to this loop.
        if (_run != run || !child->isDone()) return;
        // What the finished child did not use goes to the next one in this same tick.
        remaining = std::max(0.0, _childElapsed - child->getDuration());
        if (!advanceChild(run)) return;
    }
}

// Used when an outer action drives the sequence by progress. With children of 1 and 3 seconds and
// t = 0.5 the time is 2: the first child gets update(1) and is stopped, the second gets (2 - 1) /
// 3. Finished children are not reopened when t goes backwards.
void Sequence::update(float t) {
    if (_current >= _actions.size()) return;
    const uint32_t run = _run;
    const double time = static_cast<double>(t) * _total;
    // Finish every child the time has passed; the last child stays current.
    while (_current + 1 < _actions.size() && time >= _ends[_current]) {
        _actions[_current]->update(1.0f);
        if (_run != run || !advanceChild(run)) return;
    }
    FiniteTimeAction* child = _actions[_current].get();
    const double start = _current == 0 ? 0.0 : _ends[_current - 1];
    const double duration = child->getDuration();
    // A child without duration cannot be given a fraction, so it fires when its start is reached.
    // This serves above all an instant last child, which the loop above never finishes.
    // _currentFinished keeps later updates from firing it again.
    if (duration <= 0.0) {
        if (!_currentFinished && time >= start) {
            _currentFinished = true;
            child->update(1.0f);
        }
        return;
    }
    // Only the first child can see a value below 0 and only the last can see one above 1, so an
    // overshooting progress carries through at the two outer ends but not at the joins.
    double local = (time - start) / duration;
    if (_current > 0 && local < 0.0) local = 0.0;  // swung back: hold at this child's start
    if (t == 1.0f) local = 1.0;                    // no rounding at the end
    child->update(static_cast<float>(local));
}

// Only the current child needs stopping: earlier ones were stopped as they finished and later ones
// have not started. The new _run value tells a step or update still on the call stack to return.
void Sequence::stop() {
    ++_run;
    if (_childRunning) {
        _childRunning = false;
        _actions[_current]->stop();
    }
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    if (!mapActions(_actions, copies, [](FiniteTimeAction* a) { return a->clone(); })) return nullptr;
    return create(copies);
}

// Both each child and their order are reversed, so A, B becomes reversed B, reversed A. One child
// without a reverse makes the whole result null.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    if (!mapActions(_actions, reversed, [](FiniteTimeAction* a) { return a->reverse(); })) return nullptr;
    std::reverse(reversed.begin(), reversed.end());
    return create(reversed);
}

// --- Spawn ---

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new (std::nothrow) Spawn();
    return adopt(action, action && action->initWithActions(actions));
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

// The group lasts as long as its longest child: 1, 2 and 0.5 give 2. An empty list or a null entry
// is refused.
bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) return false;
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (!action) return false;
        longest = std::max(longest, action->getDuration());
        _actions.emplace_back(action);
    }
    // Nothing is running until the start, so a stop() before it finishes no child.
    _running.assign(_actions.size(), false);
    return initWithDuration(longest);
}

// The number of children still running decides, not the elapsed time.
bool Spawn::isDone() const {
    return _stepped && _runningCount == 0;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const uint32_t run = ++_run;
    // All children are marked as running before the first one starts, so the flags and the count
    // already agree if a child's start calls back into this group.
    _running.assign(_actions.size(), true);
    _runningCount = _actions.size();
    for (const RefPtr<FiniteTimeAction>& action : _actions) {
        action->startWithTarget(target);
        // If that start stopped or restarted the group, the remaining children must not be started
        // by this outdated call.
        if (_run != run) return;
    }
}

// Flag and count change before stop() is called, so a re-entrant stop of the group skips this
// child and the count drops once for it. The index must refer to a running child.
void Spawn::finishChild(std::size_t index) {
    _running[index] = false;
    --_runningCount;
    _actions[index]->stop();
}

// Every running child receives the full dt, since they share the same time span. Finished ones are
// skipped, so each is stopped at its own end and not at the end of the group.
void Spawn::step(float dt) {
    _stepped = true;
    _elapsed += dt;
    const uint32_t run = _run;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (!_running[i]) continue;
        FiniteTimeAction* child = _actions[i].get();
        child->step(dt);
        if (_run != run) return;
        if (child->isDone()) {
            finishChild(i);
            if (_run != run) return;
        }
    }
}

// Turns the group's progress into time and then into each child's own progress. With children of 1
// and 4 seconds and t = 0.5 the time is 2: the first gets update(1) and is finished, the second
// gets 2 / 4. A child without duration finishes on the first update, whatever t is, which also
// avoids a division by 0.
void Spawn::update(float t) {
    const uint32_t run = _run;
    const double time = static_cast<double>(t) * _duration;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (!_running[i]) continue;
        FiniteTimeAction* child = _actions[i].get();
        const float duration = child->getDuration();
        // Shorter children end at their own time; the longest follows the progress as it is.
        if (duration <= 0.0f || (duration < _duration && time >= duration)) {
            child->update(1.0f);
            if (_run != run) return;
            finishChild(i);
        } else {
            child->update(static_cast<float>(time / duration));
        }
        if (_run != run) return;
    }
}

// _run changes before any child is stopped, so that loops further up the call stack end when
// control returns to them.
void Spawn::stop() {
    ++_run;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_running[i]) finishChild(i);
    }
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    if (!mapActions(_actions, copies, [](FiniteTimeAction* a) { return a->clone(); })) return nullptr;
    return create(copies);
}

// The children all begin together, so each is reversed but their order stays. A shorter child
// therefore still runs at the beginning of the reversed group, not at its end.
Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    if (!mapActions(_actions, reversed, [](FiniteTimeAction* a) { return a->reverse(); })) return nullptr;
    return create(reversed);
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new (std::nothrow) Repeat();
    return adopt(repeat, repeat && repeat->initWithAction(action, times));
}

// The product is formed in double and narrowed once. A count of 0 is accepted and gives a duration
// of 0.
bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    _inner = action;
    _times = times;
    return initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

bool Repeat::isDone() const {
    return _stepped && _passes >= _times;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_run;
    _passes = 0;
    _innerElapsed = 0.0;
    _innerRunning = false;
    // With no passes the inner action is never started, and isDone turns true on the first step.
    if (_times == 0) return;
    _innerRunning = true;
    _inner->startWithTarget(target);
}

// Stops the inner action and starts it again while passes remain. As in Sequence, false means that
// the run has changed and the caller must return without touching the counters.
bool Repeat::endPass(uint32_t run) {
    _innerRunning = false;
    _inner->stop();
    if (_run != run) return false;
    ++_passes;
    _innerElapsed = 0.0;
    if (_passes < _times) {
        _innerRunning = true;
        _inner->startWithTarget(_target);
    }
    return _run == run;
}

// One tick can span several passes: with an inner duration of 0.5, three passes and a dt of 1.2,
// two passes finish and the third receives about 0.2. An inner action without duration uses up no
// time, so all its passes run within one tick, bounded by _times.
void Repeat::step(float dt) {
    _stepped = true;
    _elapsed += dt;
    const uint32_t run = _run;
    double remaining = dt;
    while (_passes < _times) {
        _inner->step(static_cast<float>(remaining));
        _innerElapsed += remaining;
        if (_run != run || !_inner->isDone()) return;
        remaining = std::max(0.0, _innerElapsed - _inner->getDuration());
        if (!endPass(run)) return;
    }
}

// The whole part of t * _times is the number of passes to finish and the rest is the progress of
// the current one. With 4 passes and t = 0.6 the product is 2.4: two passes end and the third gets
// about 0.4. At t = 1 the last pass gets exactly 1.
void Repeat::update(float t) {
    if (_passes >= _times) return;
    const uint32_t run = _run;
    const double passes = static_cast<double>(t) * _times;
    // Finish every pass the progress has passed; the last pass stays current.
    while (_passes + 1 < _times && passes >= static_cast<double>(_passes) + 1.0) {
        _inner->update(1.0f);
        if (_run != run || !endPass(run)) return;
    }
    double local = passes - _passes;
    // A progress that swings back into an earlier pass holds the current one at its start. In the
    // first pass a negative value goes through.
    if (_passes > 0 && local < 0.0) local = 0.0;
    _inner->update(static_cast<float>(local));
}

void Repeat::stop() {
    ++_run;
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* inner = _inner->clone();
    return inner ? create(inner, _times) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* inner = _inner->reverse();
    return inner ? create(inner, _times) : nullptr;
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    auto* repeat = new (std::nothrow) RepeatForever();
    return adopt(repeat, repeat && repeat->initWithAction(action));
}

bool RepeatForever::initWithAction(FiniteTimeAction* action) {
    if (!action) return false;
    _inner = action;
    // The duration of 0 does not measure the run: step times each pass by the inner action's own
    // duration.
    return initWithDuration(0.0f);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_run;
    _innerElapsed = 0.0;
    _innerRunning = true;
    _inner->startWithTarget(target);
}

// Carries the time left over from one pass into the next. With an inner duration of 0.3 and a dt
// of 1.0, three passes finish and a fourth receives about 0.1, so the rhythm does not drift with
// the frame rate.
void RepeatForever::step(float dt) {
    _stepped = true;
    _elapsed += dt;
    const uint32_t run = _run;
    double remaining = dt;
    for (;;) {
        _inner->step(static_cast<float>(remaining));
        _innerElapsed += remaining;
        if (_run != run || !_inner->isDone()) return;
        // Worked out before the stop and restart, because _innerElapsed is reset for the new pass.
        const double leftover = std::max(0.0, _innerElapsed - _inner->getDuration());
        _innerRunning = false;
        _inner->stop();
        if (_run != run) return;
        _innerElapsed = 0.0;
        _innerRunning = true;
        _inner->startWithTarget(_target);
        // A pass that takes no time would loop for ever within one tick: the next waits a tick.
        if (_run != run || leftover >= remaining) return;
        remaining = leftover;
    }
}

void RepeatForever::stop() {
    ++_run;
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

RepeatForever* RepeatForever::clone() const {
    FiniteTimeAction* inner = _inner->clone();
    return inner ? create(inner) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* inner = _inner->reverse();
    return inner ? create(inner) : nullptr;
}

// --- MoveBy, MoveTo ---

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new (std::nothrow) MoveBy();
    return adopt(action, action && action->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    _delta = delta;
    return ActionInterval::initWithDuration(duration);
}

// _origin stays at the starting point, _start follows outside movement, and _previous is the
// position this action last set.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _origin = _start = _previous = target->getPosition();
}

// With a start of 0, a delta of 10 and t = 0.5 the node is put at 5. If another move then shifts
// it to 8, the next update adds 3 to _start, and the action ends at 13. Two moves on one node thus
// add up.
void MoveBy::update(float t) {
    if (!_target) return;
    // Whatever moved the node since our last update (another move) is kept.
    _start += _target->getPosition() - _previous;
    // An action with a fixed end uses that value itself at t = 1, plus any outside shift, instead
    // of start plus delta, which could miss it by rounding.
    const Vec2 position = (_hasEnd && t == 1.0f) ? _end + (_start - _origin) : _start + offsetAt(t);
    _target->setPosition(position);
    // Must match what getPosition returns later: any difference is taken for outside movement at
    // the next update.
    _previous = position;
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}
MoveBy* MoveBy::reverse() const {
    return create(_duration, -_delta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new (std::nothrow) MoveTo();
    if (action) {
        action->_hasEnd = true;
        action->_end = position;
    }
    // The real delta depends on where the node stands, so a zero vector is passed here and
    // startWithTarget replaces it.
    return adopt(action, action && action->initWithDuration(duration, Vec2()));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Comes after the base call, which sets _origin. It is worked out on every start, so a
    // repeated action sets out from the node's current position.
    _delta = _end - _origin;
}

MoveTo* MoveTo::clone() const {
    return create(_duration, _end);
}
// The starting point is unknown until the action runs, so there is nothing to go back to. Naming
// Action::reverse skips the inherited MoveBy version, and the cast only adapts the type of its
// null result.
MoveTo* MoveTo::reverse() const {
    return static_cast<MoveTo*>(Action::reverse());
}

// --- JumpBy, JumpTo ---

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new (std::nothrow) JumpBy();
    return adopt(action, action && action->initWithDuration(duration, delta, height, jumps));
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    // Zero jumps are allowed: the arc term is then 0 and the path is a straight line.
    if (jumps < 0) return false;
    _height = height;
    _jumps = jumps;
    return MoveBy::initWithDuration(duration, delta);
}

// Adds one parabola per jump to a straight line. 4 * frac * (1 - frac) is 0 at both ends of a jump
// and 1 in the middle: with height 100, 2 jumps and t = 0.25, frac is 0.5 and the arc adds the
// full 100. At t = 1 frac is 0, so the path ends on _delta.
Vec2 JumpBy::offsetAt(float t) const {
    const float frac = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    const float y = _height * 4.0f * frac * (1.0f - frac) + _delta.y * t;
    return Vec2(_delta.x * t, y);
}

JumpBy* JumpBy::clone() const {
    return create(_duration, _delta, _height, _jumps);
}
JumpBy* JumpBy::reverse() const {
    return create(_duration, -_delta, _height, _jumps);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new (std::nothrow) JumpTo();
    if (action) {
        action->_hasEnd = true;
        action->_end = position;
    }
    return adopt(action, action && action->initWithDuration(duration, Vec2(), height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    _delta = _end - _origin;
}

// Copies the absolute end, because _delta is specific to the node and the start it was worked out
// for.
JumpTo* JumpTo::clone() const {
    return create(_duration, _end, _height, _jumps);
}
JumpTo* JumpTo::reverse() const {
    return static_cast<JumpTo*>(Action::reverse());
}

// --- BezierBy, BezierTo ---

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new (std::nothrow) BezierBy();
    return adopt(action, action && action->initWithDuration(duration, config));
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    _config = config;
    return MoveBy::initWithDuration(duration, config.endPosition);
}

// A cubic Bezier curve relative to the start. The start point is the zero vector, so its weight u
// * u * u is left out. At t = 0.5 the weights are 0.375, 0.375 and 0.125; at t = 1 only the end
// point remains.
Vec2 BezierBy::offsetAt(float t) const {
    const float u = 1.0f - t;
    const float b1 = 3.0f * t * u * u;
    const float b2 = 3.0f * t * t * u;
    const float b3 = t * t * t;
    return _config.controlPoint_1 * b1 + _config.controlPoint_2 * b2 + _config.endPosition * b3;
}

BezierBy* BezierBy::clone() const {
    return create(_duration, _config);
}

BezierBy* BezierBy::reverse() const {
    // The same curve walked backwards, seen from its end.
    BezierConfig back;
    // The control points swap roles and are measured from the old end. Controls (0, 10) and (10,
    // 10) with end (10, 0) become (0, 10) and (-10, 10) with end (-10, 0).
    back.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    back.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    back.endPosition = -_config.endPosition;
    return create(_duration, back);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new (std::nothrow) BezierTo();
    if (action) {
        action->_absolute = config;
        action->_hasEnd = true;
        action->_end = config.endPosition;
    }
    return adopt(action, action && action->initWithDuration(duration, config));
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Converts from _absolute, not from _config, which is overwritten here: subtracting from it in
    // place would shift the curve again on each restart.
    _config.controlPoint_1 = _absolute.controlPoint_1 - _origin;
    _config.controlPoint_2 = _absolute.controlPoint_2 - _origin;
    _config.endPosition = _absolute.endPosition - _origin;
    _delta = _config.endPosition;
}

BezierTo* BezierTo::clone() const {
    return create(_duration, _absolute);
}
BezierTo* BezierTo::reverse() const {
    return static_cast<BezierTo*>(Action::reverse());
}

// --- ScaleTo, ScaleBy ---

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new (std::nothrow) ScaleTo();
    return adopt(action, action && action->initWithDuration(duration, scaleX, scaleY));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    _endX = scaleX;
    _endY = scaleY;
    return ActionInterval::initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (_target) _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
}

ScaleTo* ScaleTo::clone() const {
    return create(_duration, _endX, _endY);
}
ScaleTo* ScaleTo::reverse() const {
    return static_cast<ScaleTo*>(Action::reverse());
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new (std::nothrow) ScaleBy();
    if (action) {
        action->_byX = scaleX;
        action->_byY = scaleY;
    }
    // These end values only fill the fields until the start, where the factors are applied to the
    // node's scale.
    return adopt(action, action && action->initWithDuration(duration, scaleX, scaleY));
}

// The factors multiply the scale found at each start: a scale of 2 with a factor of 1.5 ends at 3,
// and repeating a factor of 2 three times takes a scale of 1 to 8.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    _endX = _startX * _byX;
    _endY = _startY * _byY;
}

ScaleBy* ScaleBy::clone() const {
    return create(_duration, _byX, _byY);
}

// The reverse divides by each factor, so a factor of 0 on either axis leaves no way back and gives
// null.
ScaleBy* ScaleBy::reverse() const {
    if (_byX == 0.0f || _byY == 0.0f) {
        log("ScaleBy: a scale by 0 cannot be reversed");
        return nullptr;
    }
    return create(_duration, 1.0f / _byX, 1.0f / _byY);
}

// --- RotateTo, RotateBy ---

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new (std::nothrow) RotateTo();
    if (action) action->_to = degrees;
    return adopt(action, action && action->initWithDuration(duration));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    // Takes the shorter way round. fmod yields a value between -360 and 360, so one correction is
    // enough. From 350 to 10 the difference is -340, which becomes 20, and the node ends at 370
    // and not at 10. A difference of exactly 180 keeps its sign.
    float diff = std::fmod(_to - _start, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    _end = _start + diff;
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(lerp(_start, _end, t));
}

RotateTo* RotateTo::clone() const {
    return create(_duration, _to);
}
RotateTo* RotateTo::reverse() const {
    return static_cast<RotateTo*>(Action::reverse());
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new (std::nothrow) RotateBy();
    if (action) action->_by = degrees;
    return adopt(action, action && action->initWithDuration(duration));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

// The angle is not reduced to one turn, so 720 makes two full rotations.
void RotateBy::update(float t) {
    if (_target) _target->setRotation(lerp(_start, _start + _by, t));
}

RotateBy* RotateBy::clone() const {
    return create(_duration, _by);
}
RotateBy* RotateBy::reverse() const {
    return create(_duration, -_by);
}

// --- FadeTo, FadeIn, FadeOut ---

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new (std::nothrow) FadeTo();
    return adopt(action, action && action->initWithDuration(duration, opacity));
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    _to = opacity;
    return ActionInterval::initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) _target->setOpacity(lerpByte(_from, _to, t));
}

FadeTo* FadeTo::clone() const {
    return create(_duration, _to);
}
FadeTo* FadeTo::reverse() const {
    return static_cast<FadeTo*>(Action::reverse());
}

// Fades from whatever opacity the node has at the start, not from 0, because only the target value
// is fixed. A node that is already opaque shows no change.
FadeIn* FadeIn::create(float duration) {
    auto* action = new (std::nothrow) FadeIn();
    return adopt(action, action && action->initWithDuration(duration, 255));
}

FadeIn* FadeIn::clone() const {
    return create(_duration);
}
// Returns the common base type, because the opposite of this action is a sibling class.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new (std::nothrow) FadeOut();
    return adopt(action, action && action->initWithDuration(duration, 0));
}

FadeOut* FadeOut::clone() const {
    return create(_duration);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

// --- TintTo ---

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new (std::nothrow) TintTo();
    if (action) action->_to = color;
    return adopt(action, action && action->initWithDuration(duration));
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

// Each channel is interpolated, rounded and clamped on its own.
void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(
        Color3B(lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t), lerpByte(_from.b, _to.b, t)));
}

TintTo* TintTo::clone() const {
    return create(_duration, _to);
}
TintTo* TintTo::reverse() const {
    return static_cast<TintTo*>(Action::reverse());
}

// --- ProgressFromTo, ProgressTo ---

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new (std::nothrow) ProgressFromTo();
    if (action) {
        action->_from = fromPercentage;
        action->_to = toPercentage;
    }
    return adopt(action, action && action->initWithDuration(duration));
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The cast gives null for a node that is not a ProgressTarget. The action then still takes its
    // time but changes nothing.
    _progress = dynamic_cast<ProgressTarget*>(target);
}

void ProgressFromTo::update(float t) {
    // _target is tested as well because stop() clears it while _progress keeps its old value.
    if (_target && _progress) _progress->setPercentage(lerp(_from, _to, t));
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(_duration, _from, _to);
}
ProgressFromTo* ProgressFromTo::reverse() const {
    return create(_duration, _to, _from);
}

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* action = new (std::nothrow) ProgressTo();
    if (action) action->_to = percentage;
    return adopt(action, action && action->initWithDuration(duration));
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // Replaces the starting value on every start, so the action continues from the percentage
    // shown at that moment.
    if (_progress) _from = _progress->getPercentage();
}

ProgressTo* ProgressTo::clone() const {
    return create(_duration, _to);
}
ProgressTo* ProgressTo::reverse() const {
    return static_cast<ProgressTo*>(Action::reverse());
}

// --- CallFunc, CallFuncN ---

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new (std::nothrow) CallFunc();
    if (action) action->_function = std::move(function);
    // An empty function fails the set-up, so create returns null and update can call _function
    // without a test.
    return adopt(action, action && action->_function);
}

void CallFunc::update(float /*t*/) {
    // The call may stop this action or remove its node; stay alive until it returns.
    RefPtr<CallFunc> self(this);
    _function();
}

CallFunc* CallFunc::clone() const {
    return create(_function);
}
CallFunc* CallFunc::reverse() const {
    return create(_function);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new (std::nothrow) CallFuncN();
    if (action) action->_function = std::move(function);
    return adopt(action, action && action->_function);
}

// The node is held in a local reference because the function may end this action, which clears
// _target, or release the node's last other owner.
void CallFuncN::update(float /*t*/) {
    if (!_target) return;
    RefPtr<CallFuncN> self(this);
    RefPtr<Node> target(_target);
    _function(target.get());
}

CallFuncN* CallFuncN::clone() const {
    return create(_function);
}
CallFuncN* CallFuncN::reverse() const {
    return create(_function);
}

// --- Place, Show, Hide, ToggleVisibility, RemoveSelf ---

Place* Place::create(const Vec2& position) {
    auto* action = new (std::nothrow) Place();
    if (action) action->_position = position;
    return adopt(action, action != nullptr);
}

void Place::update(float /*t*/) {
    if (_target) _target->setPosition(_position);
}

Place* Place::clone() const {
    return create(_position);
}

Show* Show::create() {
    auto* action = new (std::nothrow) Show();
    return adopt(action, action != nullptr);
}

void Show::update(float /*t*/) {
    if (_target) _target->setVisible(true);
}

Show* Show::clone() const {
    return create();
}
// Sets the opposite state and does not restore the visibility the node had before.
ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    auto* action = new (std::nothrow) Hide();
    return adopt(action, action != nullptr);
}

void Hide::update(float /*t*/) {
    if (_target) _target->setVisible(false);
}

Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
    auto* action = new (std::nothrow) ToggleVisibility();
    return adopt(action, action != nullptr);
}

void ToggleVisibility::update(float /*t*/) {
    if (_target) _target->setVisible(!_target->isVisible());
}

ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
// Toggling twice restores the first state, so the action is its own reverse.
ToggleVisibility* ToggleVisibility::reverse() const {
    return create();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new (std::nothrow) RemoveSelf();
    if (action) action->_cleanup = cleanup;
    return adopt(action, action != nullptr);
}

void RemoveSelf::update(float /*t*/) {
    if (!_target) return;
    // Clean-up stops this action (and its sequence) while it runs: keep both alive until done.
    RefPtr<RemoveSelf> self(this);
    RefPtr<Node> target(_target);
    // Uses the local reference, since clean-up may already have cleared _target. An enclosing
    // sequence that is stopped by this call sees its _run changed and starts no further child.
    target->removeFromParentAndCleanup(_cleanup);
}

RemoveSelf* RemoveSelf::clone() const {
    return create(_cleanup);
}

}  // namespace ek
