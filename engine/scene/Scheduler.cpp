/*
 * Runs per-frame and timed callbacks for targets known only by address. The ordered containers own
 * the entries and are what update() walks, while _targets links the live ones by target for lookup
 * and pausing. Removal unlinks an entry at once but only marks it; compact() frees it later, so a
 * callback can remove itself while running. beginTick() must precede update() in each tick, since
 * an entry runs only when its addedAtTick is below the counter. Only the function queue is locked,
 * so the other state belongs to the engine thread.
 */
#include "scene/Scheduler.h"

#include <algorithm>

namespace ek {

namespace {

// Outside a tick, removed entries are swept once there are at least this many and they outnumber
// the live ones, so repeated set-up and tear-down between ticks stays linear.
constexpr std::size_t kSweepAtLeast = 64;

}  // namespace

// Sees live timers only, so a key whose timer was removed can be scheduled afresh within the same
// tick.
Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return nullptr;
    for (Timer* timer = it->second.timers; timer; timer = timer->nextOfTarget) {
        if (timer->key == key) return timer;
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    return const_cast<Scheduler*>(this)->findTimer(key, target);
}

// Unlinks the timer from its target's list but leaves it in _timers. dropIfEmpty comes last
// because it may destroy the entry.
void Scheduler::markRemoved(Timer* timer) {
    timer->removed = true;
    --_liveCount;
    ++_removedCount;
    TargetEntry* entry = timer->entry;
    if (timer->prevOfTarget) {
        timer->prevOfTarget->nextOfTarget = timer->nextOfTarget;
    } else {
        entry->timers = timer->nextOfTarget;
    }
    if (timer->nextOfTarget) timer->nextOfTarget->prevOfTarget = timer->prevOfTarget;
    timer->entry = nullptr;
    dropIfEmpty(timer->target, *entry);
}

// A paused entry is kept even when empty, as the pause state is stored nowhere else.
void Scheduler::dropIfEmpty(const void* target, const TargetEntry& entry) {
    if (!entry.timers && !entry.update && !entry.paused) _targets.erase(target);
}

void Scheduler::noteRemoved() {
    // A sweep now would shift elements under the index loops of update(), or re-enter a running
    // sweep.
    if (_inUpdate || _compacting) return;
    if (_removedCount >= kSweepAtLeast && _removedCount > _liveCount) compact();
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback) return;
    // For a known key the new callback, repeat, delay and paused arguments are all ignored.
    if (Timer* existing = findTimer(key, target)) {
        existing->interval = std::max(0.0f, interval);
        return;
    }
    TargetEntry& entry = _targets[target];
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->addedAtTick = _tick;
    timer->entry = &entry;
    timer->nextOfTarget = entry.timers;
    if (entry.timers) entry.timers->prevOfTarget = timer.get();
    entry.timers = timer.get();
    _timers.push_back(std::move(timer));
    ++_liveCount;
    // Pauses the whole target, its other timers and update included. Passing false does not resume
    // a paused one.
    if (paused) entry.paused = true;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* timer = findTimer(key, target)) {
        markRemoved(timer);
        noteRemoved();
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end() || !it->second.timers) return;
    // Detaches the list as a whole; the next pointers stay intact, so the walk can go on while
    // marking.
    for (Timer* timer = it->second.timers; timer; timer = timer->nextOfTarget) {
        timer->removed = true;
        timer->entry = nullptr;
        --_liveCount;
        ++_removedCount;
    }
    it->second.timers = nullptr;
    dropIfEmpty(target, it->second);
    noteRemoved();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
    TargetEntry& entry = _targets[target];
    // The existing callback and priority stay; changing them takes an unscheduleUpdate first.
    if (entry.update) return;  // one update per target
    auto update = std::make_unique<Update>();
    update->target = target;
    update->callback = std::move(callback);
    update->addedAtTick = _tick;
    update->entry = &entry;
    entry.update = update.get();
    _updates[priority].push_back(std::move(update));
    ++_liveCount;
    if (paused) entry.paused = true;
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end() || !it->second.update) return;
    it->second.update->removed = true;
    it->second.update->entry = nullptr;
    it->second.update = nullptr;
    --_liveCount;
    ++_removedCount;
    dropIfEmpty(target, it->second);
    noteRemoved();
}

// The erase comes last because both calls find their entries through _targets. It also discards
// the pause state, so a new object at the same address does not start paused.
void Scheduler::removeTarget(const void* target) {
    unscheduleAllForTarget(target);
    unscheduleUpdate(target);
    _targets.erase(target);
}

// Creates the entry if needed, so a target can be paused before anything is scheduled for it.
void Scheduler::pauseTarget(const void* target) {
    _targets[target].paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    it->second.paused = false;
    dropIfEmpty(target, it->second);
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second.paused;
}

void Scheduler::runOnEngineThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.push_back(std::move(fn));
}

void Scheduler::runQueuedFunctions() {
    // Stored before the functions run, so isEngineThread() is already true inside them.
    _engineThread.store(std::this_thread::get_id());
    std::vector<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // The functions run without the lock, so they may queue more without deadlock; those wait
        // for the next call.
        queued.swap(_queue);
    }
    for (auto& fn : queued) {
        if (fn) fn();
    }
}

void Scheduler::update(float dt) {
    // A callback that schedules during tick 5 stamps the entry with 5, so it is skipped now and
    // runs in tick 6.
    const uint64_t tick = _tick;
    _inUpdate = true;
    // Index loops: callbacks may add entries (they wait for the next tick) or remove them (marked).
    // A bucket of a new priority may appear meanwhile; map insertion keeps this walk valid.
    for (auto& bucket : _updates) {
        std::vector<std::unique_ptr<Update>>& updates = bucket.second;
        for (std::size_t i = 0; i < updates.size(); ++i) {
            Update* update = updates[i].get();
            // The removed test must come first: a removed entry may have a null or outdated entry
            // pointer.
            if (update->removed || update->addedAtTick >= tick || update->entry->paused) continue;
            update->callback(dt);
        }
    }
    for (std::size_t i = 0; i < _timers.size(); ++i) {
        Timer* timer = _timers[i].get();
        if (timer->removed || timer->addedAtTick >= tick || timer->entry->paused) continue;
        timer->elapsed += dt;
        // The delay replaces the interval for the first call only: delay 2 and interval 0.5 fire
        // after 2 s, then every 0.5 s.
        const double threshold = (timer->fired == 0 && timer->delay > 0.0) ? timer->delay : timer->interval;
        if (timer->elapsed + TIME_EPSILON < threshold) continue;
        const float elapsed = static_cast<float>(timer->elapsed);
        // The excess is not carried over: with interval 0.1, a tick of 0.35 fires once, passes
        // 0.35 and starts again from zero.
        timer->elapsed = 0.0;
        ++timer->fired;
        // With repeat 2, fired reaches 3 on the third call, and 3 > 2 makes it the last.
        const bool last = timer->repeat != REPEAT_FOREVER && timer->fired > timer->repeat;
        // Removed before the call, so the callback can schedule the same key again and get a new
        // timer.
        if (last) markRemoved(timer);
        // The callback may unschedule this very timer; the object lives until compaction.
        timer->callback(elapsed);
    }
    _inUpdate = false;
    if (_removedCount > 0) compact();
}

void Scheduler::compact() {
    if (_compacting) return;
    _compacting = true;
    // Removed entries are moved out before they die: their callbacks may own objects whose
    // destructors schedule or unschedule.
    std::vector<std::unique_ptr<Timer>> deadTimers;
    std::vector<std::unique_ptr<Update>> deadUpdates;
    // Closes the gaps by moving kept entries forward, which preserves the order in which they were
    // scheduled.
    auto sweep = [](auto& entries, auto& dead) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i]->removed) {
                dead.push_back(std::move(entries[i]));
            } else {
                if (kept != i) entries[kept] = std::move(entries[i]);
                ++kept;
            }
        }
        entries.resize(kept);
    };
    sweep(_timers, deadTimers);
    for (auto it = _updates.begin(); it != _updates.end();) {
        sweep(it->second, deadUpdates);
        it = it->second.empty() ? _updates.erase(it) : std::next(it);
    }
    // Reset before the dead entries are destroyed, so removals made by their destructors are
    // counted for a later sweep.
    _removedCount = 0;
    deadTimers.clear();
    deadUpdates.clear();
    _compacting = false;
}

void Scheduler::unscheduleAll() {
    if (_inUpdate) {
        // A callback of this tick: mark everything; the sweep after the tick frees it.
        for (auto& timer : _timers) timer->removed = true;
        for (auto& bucket : _updates) {
            for (auto& update : bucket.second) update->removed = true;
        }
        // The live entries now count as removed, which makes the end of update() call compact().
        _removedCount += _liveCount;
        _liveCount = 0;
        _targets.clear();
        std::lock_guard<std::mutex> lock(_queueMutex);
        _queue.clear();
        return;
    }
    // Callbacks may own objects whose destructors unschedule: move them out first.
    std::vector<std::unique_ptr<Timer>> timers;
    std::map<int, std::vector<std::unique_ptr<Update>>> updates;
    timers.swap(_timers);
    updates.swap(_updates);
    _targets.clear();
    _liveCount = 0;
    _removedCount = 0;
    // Declared last, so the lock is released before the swapped-out entries are destroyed and
    // their destructors can queue functions.
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.clear();
}

}  // namespace ek
