/*
 * Runs time-based and instant actions on nodes. The manager keeps one entry per target node,
 * holding its list of actions and a paused flag, and each update steps the actions that were
 * already there when the tick began. An interval turns elapsed time into a progress value from 0
 * to 1 for update(), while an instant action passes 1 at its first step. Removal during a tick
 * just empties a slot; the compaction at the end of the update drops empty slots and releases
 * nodes left without actions.
 */
#include "actions/Action.h"

#include <algorithm>
#include <iterator>

#include "base/Log.h"
#include "scene/Node.h"
#include "scene/Scheduler.h"

namespace ek {

// --- Action ---

Action* Action::clone() const {
    log("Action: clone is not supported by this action");
    return nullptr;
}

Action* Action::reverse() const {
    log("Action: reverse is not supported by this action");
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() { _target = nullptr; }

// The qualified call goes straight to the base version, which logs and returns null, so the
// downcast never sees a real object. Callers must expect null.
FiniteTimeAction* FiniteTimeAction::clone() const { return static_cast<FiniteTimeAction*>(Action::clone()); }
FiniteTimeAction* FiniteTimeAction::reverse() const {
    return static_cast<FiniteTimeAction*>(Action::reverse());
}

// --- ActionInterval ---

bool ActionInterval::initWithDuration(float duration) {
    setDuration(duration);
    _elapsed = 0.0;
    _stepped = false;
    return true;
}

// Requiring a step first lets a zero-duration action deliver its final update(1) before it counts
// as done.
bool ActionInterval::isDone() const { return _stepped && _elapsed + Scheduler::TIME_EPSILON >= _duration; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0.0;
    _stepped = false;
}

void ActionInterval::step(float dt) {
    _stepped = true;
    _elapsed += dt;
    // Progress stays exactly 1 for a zero duration or once the end is reached, so a late frame
    // cannot overshoot. With a duration of 1 and steps of 0.25, update() gets 0.25, 0.5, 0.75,
    // then 1.
    float t = 1.0f;
    if (_duration > 0.0f && _elapsed + Scheduler::TIME_EPSILON < _duration) {
        t = std::max(0.0f, static_cast<float>(_elapsed / _duration));
    }
    update(t);
}

ActionInterval* ActionInterval::clone() const { return static_cast<ActionInterval*>(Action::clone()); }
ActionInterval* ActionInterval::reverse() const { return static_cast<ActionInterval*>(Action::reverse()); }

// --- ActionInstant ---

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float /*dt*/) {
    _done = true;
    update(1.0f);
}

ActionInstant* ActionInstant::clone() const { return static_cast<ActionInstant*>(Action::clone()); }
ActionInstant* ActionInstant::reverse() const { return static_cast<ActionInstant*>(Action::reverse()); }

// --- ActionManager ---

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : const_cast<Entry*>(&it->second);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        entry = &_byTarget[target];
        entry->target = target;
        // The paused argument counts just for a new entry; a target that already has one keeps its
        // current state.
        entry->paused = paused;
        // One reference per entry, not per action, keeps the node alive until compact() drops the
        // entry.
        target->retain();
        _entries.push_back(entry);
    }
    action->retain();
    // Marks the action as added in the current tick, so an update already running skips it: added
    // during tick 5, it is first stepped in tick 6.
    action->_addedAtTick = _tick;
    _targetOf[action] = target;
    action->_started = true;
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

// Empties the slot instead of erasing it, so index loops further up the call stack keep their
// place.
void ActionManager::removeAt(Entry& entry, std::size_t index) {
    Action* action = entry.actions[index];
    if (!action) return;
    entry.actions[index] = nullptr;
    // The same action may sit in another slot of this entry, so its address lookup goes only with
    // the last one.
    if (std::find(entry.actions.begin(), entry.actions.end(), action) == entry.actions.end()) {
        auto at = _targetOf.find(action);
        if (at != _targetOf.end() && at->second == entry.target) _targetOf.erase(at);
    }
    _dirty = true;
    if (action->_started) {
        // Cleared before stop(), so an action held in several slots is stopped once, and not again
        // if stop() leads back here.
        action->_started = false;
        action->stop();
    }
    // Comes last because it may destroy the action.
    action->release();
}

void ActionManager::removeAction(Action* action) {
    // Looked up by address only: the action may be long gone.
    auto at = _targetOf.find(action);
    if (at == _targetOf.end()) return;
    Entry* entry = find(at->second);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] == action) {
            removeAt(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // The size is read again on each pass, so actions that a stop() adds to this target are
    // removed too.
    for (std::size_t i = 0; i < entry->actions.size(); ++i) removeAt(*entry, i);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            removeAt(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) removeAt(*entry, i);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return nullptr;
    for (Action* action : entry->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a != nullptr; }));
}

// Returns a snapshot without empty slots; the pointers are not retained for the caller.
std::vector<Action*> ActionManager::getRunningActionsInTarget(const Node* target) const {
    std::vector<Action*> running;
    if (Entry* entry = find(target)) {
        std::copy_if(entry->actions.begin(), entry->actions.end(), std::back_inserter(running),
                     [](Action* a) { return a != nullptr; });
    }
    return running;
}

void ActionManager::pauseTarget(Node* target) {
    // Without an entry nothing is remembered, and a later addAction() goes by its own paused
    // argument.
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

void ActionManager::removeAllActions() {
    for (std::size_t e = 0; e < _entries.size(); ++e) {
        Entry* entry = _entries[e];
        for (std::size_t i = 0; i < entry->actions.size(); ++i) removeAt(*entry, i);
    }
    compact();
}

void ActionManager::update(float dt) {
    ++_tick;
    const uint64_t tick = _tick;
    // Index loops: an action's step may run or stop actions on any node, itself included.
    for (std::size_t e = 0; e < _entries.size(); ++e) {
        Entry* entry = _entries[e];
        if (entry->paused) continue;
        for (std::size_t i = 0; i < entry->actions.size(); ++i) {
            Action* action = entry->actions[i];
            if (!action || action->_addedAtTick >= tick) continue;
            // Holds the action through its step, which may remove it and drop the manager's
            // reference before isDone() is asked.
            action->retain();
            action->step(dt);
            // The step may have removed it (stopAllActions) or paused the target.
            if (entry->actions[i] == action && action->isDone()) removeAt(*entry, i);
            action->release();
            // A step that pauses its own target also holds back the actions after it in this tick.
            if (entry->paused) break;
        }
    }
    compact();
}

void ActionManager::compact() {
    if (!_dirty) return;
    // Reset before any release, so removals made by the callbacks below mark the lists for another
    // pass.
    _dirty = false;
    std::vector<Entry*> emptied;
    for (Entry* entry : _entries) {
        auto& actions = entry->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty()) emptied.push_back(entry);
    }
    if (emptied.empty()) return;
    // The list holds pointers into the map, so they must go before the map entries they point to
    // are erased.
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                  [](Entry* entry) { return entry->actions.empty(); }),
                   _entries.end());
    for (Entry* entry : emptied) {
        Node* target = entry->target;
        _byTarget.erase(target);
        // Releasing may destroy the node, whose clean-up can call back into the manager.
        target->release();
    }
}

}  // namespace ek
