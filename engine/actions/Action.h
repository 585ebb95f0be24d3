// The action system: timed changes of a node, run by the ActionManager once per frame tick.
//
// Timing model. node->runAction(a) calls a->startWithTarget(node) at once; the first step(dt) comes
// on the next tick, with that tick's dt. An interval action accumulates elapsed time and calls
// update(t) with t = elapsed / duration clamped to [0, 1]; on the tick where elapsed reaches the
// duration (within Scheduler::TIME_EPSILON) it calls update(1) and is done. A duration of 0 (and a
// negative duration, which counts as 0) ends on its first step with update(1). When an action is done
// the manager calls stop() and releases it; stopAction/stopAllActions also call stop() on every
// started action they remove, so an action can undo what it began (a looping sound).
//
// Game code subclasses ActionInterval (or ActionInstant) and overrides startWithTarget, update and
// stop. clone() and reverse() are optional: the base versions log that they are not supported and
// return null.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace ek {

class Node;

class Action : public Ref {
public:
    static const int INVALID_TAG = -1;

    virtual Action* clone() const;
    virtual Action* reverse() const;
    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is removed; clears the target.
    virtual void stop();
    virtual void step(float /*dt*/) {}
    // Progress t in [0, 1].
    virtual void update(float /*t*/) {}

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;

private:
    friend class ActionManager;
    uint64_t _addedAtTick = 0;
    bool _started = false;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    // Negative durations count as 0.
    void setDuration(float duration) { _duration = duration > 0.0f ? duration : 0.0f; }
    FiniteTimeAction* clone() const override;
    FiniteTimeAction* reverse() const override;

protected:
    float _duration = 0.0f;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    double getElapsed() const { return _elapsed; }
    ActionInterval* clone() const override;
    ActionInterval* reverse() const override;

protected:
    double _elapsed = 0.0;
    bool _stepped = false;
};

// Duration 0: update(1) on the first step, then done.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override;
    ActionInstant* reverse() const override;

protected:
    bool _done = false;
};

// Runs every node's actions; owned by the Director. Retains each target while it has actions.
class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // The target's running actions in the order they were added (the host's soak inspects them).
    std::vector<Action*> getRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void removeAllActions();
    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<Action*> actions;  // retained; null once removed, compacted after the tick
        bool paused = false;
    };
    Entry* find(const Node* target) const;
    void removeAt(Entry& entry, std::size_t index);
    void compact();

    std::vector<Entry*> _entries;
    std::unordered_map<const Node*, Entry> _byTarget;    // node-based: entries stay put
    std::unordered_map<const Action*, Node*> _targetOf;  // where each running action is
    uint64_t _tick = 0;
    bool _dirty = false;
};

}  // namespace ek
