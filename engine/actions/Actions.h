// Concrete actions: timed (interval) and one-step (instant) changes of a node, and the containers
// that chain them.
//
// Every action is made by a static create(...) that returns an autoreleased object, or null on bad
// input (a null or empty inner action list, a negative jump count). Run it with node->runAction(a) or
// put it into a container. The timing model of Action.h holds for all of them: start at runAction,
// first step on the next tick, done on the tick where the elapsed time reaches the duration.
//
// Containers (Sequence, Spawn, Repeat, RepeatForever) are driven in one of two ways:
//  - Stepped (run on a node, or inside another stepped container): the children get step(dt) with
//    real time. A Sequence starts its first child when it starts and each next child when the one
//    before it ends, in the same tick, handing over the time left in that tick; so
//    Sequence(DelayTime(1), CallFunc, DelayTime(1)) calls on the tick that reaches exactly 1 s, and
//    several children can end in one tick. Each child, instant ones included, runs exactly once per
//    pass. Repeat restarts its inner action (startWithTarget) for each pass and runs exactly `times`
//    passes; passes of a zero-duration inner take no time, so Repeat(CallFunc, 3) calls three times
//    in one tick. RepeatForever never ends and runs at most one zero-time pass per tick. Spawn steps
//    all children with the same dt and ends with the longest.
//  - Eased (inside an ease, which hands them an eased progress through update(t)): the progress is
//    turned into a time and the children are brought to it. Children passed are finished (update(1),
//    then stop) and never re-entered, so an ease that swings back holds at the start of the current
//    child; progress below 0 or above 1 (back, elastic) reaches the first or last child unchanged.
//    RepeatForever does nothing when eased (an ease refuses it as its inner action).
// Stop: stopping a container stops the child it is running (every running child of a Spawn), so
// stopAllActions reaches every started action. A callback inside a container may stop it, run new
// actions or remove its node (RemoveSelf does): the container then stops stepping at once.
//
// Values: the "By" moves (MoveBy, JumpBy, BezierBy) and their "To" forms add up, so two moves running
// at once on one node both apply. The "To" forms, and the scale, rotate, fade, tint and progress
// actions, end exactly on their target value (unless another move shifted the node meanwhile).
// RotateTo turns the short way, at most 180 degrees; its end angle equals the target modulo 360.
// FadeTo rounds to the nearest opacity and clamps to 0..255.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "actions/Action.h"
#include "base/Ref.h"
#include "base/Types.h"

namespace ek {

// --- containers ---

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

protected:
    DelayTime() = default;
};

class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest*... rest) {
        return create(std::initializer_list<FiniteTimeAction*>{first, rest...});
    }

    std::size_t getActionCount() const { return _actions.size(); }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;
    Sequence* clone() const override;
    // The children reversed, in reverse order; null when one of them cannot be reversed.
    Sequence* reverse() const override;

protected:
    Sequence() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    // Stops the current child and starts the next one; false when this sequence was stopped meanwhile.
    bool advanceChild(uint32_t run);

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<double> _ends;  // end time of each child from the start of the sequence
    double _total = 0.0;
    std::size_t _current = 0;
    double _childElapsed = 0.0;
    bool _childRunning = false;
    bool _currentFinished = false;  // eased: a zero-duration last child has run
    uint32_t _run = 0;              // changes at every start and stop, so a step sees it was stopped
};

class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest*... rest) {
        return create(std::initializer_list<FiniteTimeAction*>{first, rest...});
    }

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

protected:
    Spawn() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    void finishChild(std::size_t index);

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<bool> _running;
    std::size_t _runningCount = 0;
    uint32_t _run = 0;
};

class Repeat : public ActionInterval {
public:
    // times may be anything up to 4294967295; 0 runs nothing and ends on the first step.
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    unsigned getTimes() const { return _times; }
    // Passes finished so far.
    unsigned getPassesDone() const { return _passes; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

protected:
    Repeat() = default;
    bool initWithAction(FiniteTimeAction* action, unsigned times);
    // Ends the current pass and starts the next if any; false when this action was stopped meanwhile.
    bool endPass(uint32_t run);

    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 0;
    unsigned _passes = 0;
    double _innerElapsed = 0.0;
    bool _innerRunning = false;
    uint32_t _run = 0;
};

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(FiniteTimeAction* action);

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float /*t*/) override {}
    void stop() override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

protected:
    RepeatForever() = default;
    bool initWithAction(FiniteTimeAction* action);

    RefPtr<FiniteTimeAction> _inner;
    double _innerElapsed = 0.0;
    bool _innerRunning = false;
    uint32_t _run = 0;
};

// --- moves ---

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    MoveBy() = default;
    bool initWithDuration(float duration, const Vec2& delta);
    // Position at progress t before the drift from other moves is added.
    virtual Vec2 offsetAt(float t) const { return _delta * t; }

    Vec2 _delta;
    Vec2 _start;     // start plus what other moves added meanwhile
    Vec2 _previous;  // position this action set last
    Vec2 _origin;    // position at start
    bool _hasEnd = false;
    Vec2 _end;  // the "To" forms land here exactly
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override;  // not supported: null

protected:
    MoveTo() = default;
};

class JumpBy : public MoveBy {
public:
    // jumps >= 0; height may be negative (a dip).
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    JumpBy() = default;
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);
    Vec2 offsetAt(float t) const override;

    float _height = 0.0f;
    int _jumps = 0;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    JumpTo* reverse() const override;  // not supported: null

protected:
    JumpTo() = default;
};

struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// A cubic curve from the start through the two control points to the end; BezierBy's points are
// relative to the start, BezierTo's absolute.
class BezierBy : public MoveBy {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    BezierBy* reverse() const override;

protected:
    BezierBy() = default;
    bool initWithDuration(float duration, const BezierConfig& config);
    Vec2 offsetAt(float t) const override;

    BezierConfig _config;  // relative to the start while running
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    BezierTo* clone() const override;
    BezierTo* reverse() const override;  // not supported: null

protected:
    BezierTo() = default;

    BezierConfig _absolute;
};

// --- scale, rotation, opacity, colour ---

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;  // not supported: null

protected:
    ScaleTo() = default;
    bool initWithDuration(float duration, float scaleX, float scaleY);

    float _endX = 1.0f, _endY = 1.0f;
    float _startX = 1.0f, _startY = 1.0f;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    // Null when a factor is 0.
    ScaleBy* reverse() const override;

protected:
    ScaleBy() = default;

    float _byX = 1.0f, _byY = 1.0f;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    RotateTo* reverse() const override;  // not supported: null

protected:
    RotateTo() = default;

    float _to = 0.0f;
    float _start = 0.0f;
    float _end = 0.0f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    RotateBy() = default;

    float _by = 0.0f;
    float _start = 0.0f;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    FadeTo* reverse() const override;  // not supported: null

protected:
    FadeTo() = default;
    bool initWithDuration(float duration, uint8_t opacity);

    uint8_t _to = 255;
    uint8_t _from = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;  // a FadeOut

protected:
    FadeIn() = default;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;  // a FadeIn

protected:
    FadeOut() = default;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    TintTo* reverse() const override;  // not supported: null

protected:
    TintTo() = default;

    Color3B _to;
    Color3B _from;
};

// --- progress ---

// What a progress bar node implements so that ProgressTo/ProgressFromTo can drive it. Percentages
// run from 0 to 100. On any other target those actions do nothing.
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;

protected:
    ProgressFromTo() = default;

    float _from = 0.0f;
    float _to = 100.0f;
    ProgressTarget* _progress = nullptr;  // the target as a progress bar, or null
};

// From the bar's percentage at start.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float percentage);
    void startWithTarget(Node* target) override;
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override;  // not supported: null

protected:
    ProgressTo() = default;
};

// --- instant actions (each runs on its step) ---

class CallFunc : public ActionInstant {
public:
    // Null when the function is empty.
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;  // the same call

protected:
    CallFunc() = default;

    std::function<void()> _function;
};

// The same with the target node as argument.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    void update(float t) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

protected:
    CallFuncN() = default;

    std::function<void(Node*)> _function;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;
    Place* clone() const override;

protected:
    Place() = default;

    Vec2 _position;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;  // a Hide

protected:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // a Show

protected:
    Hide() = default;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;

protected:
    ToggleVisibility() = default;
};

// Removes the target from its parent (with clean-up by default, which stops its actions: the rest of
// a sequence after it does not run).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override;

protected:
    RemoveSelf() = default;

    bool _cleanup = true;
};

}  // namespace ek
