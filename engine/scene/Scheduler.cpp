#include "scene/Scheduler.h"

#include <algorithm>

namespace ek {

namespace {

// Outside a tick, removed entries are swept once there are at least this many and they outnumber
// the live ones, so repeated set-up and tear-down between ticks stays linear.
constexpr std::size_t kSweepAtLeast = 64;

}  // namespace

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return nullptr;
    for (Timer* timer : it->second.timers) {
        if (timer->key == key) return timer;
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    return const_cast<Scheduler*>(this)->findTimer(key, target);
}

void Scheduler::markRemoved(Timer* timer) {
    timer->removed = true;
    --_liveCount;
    ++_removedCount;
    auto it = _targets.find(timer->target);
    if (it == _targets.end()) return;
    std::vector<Timer*>& timers = it->second.timers;
    auto at = std::find(timers.begin(), timers.end(), timer);
    if (at == timers.end()) return;
    *at = timers.back();
    timers.pop_back();
    dropEmptyEntry(timer->target);
}

void Scheduler::dropEmptyEntry(const void* target) {
    auto it = _targets.find(target);
    if (it != _targets.end() && it->second.timers.empty() && !it->second.update) _targets.erase(it);
}

void Scheduler::noteRemoved() {
    if (_inUpdate || _compacting) return;
    if (_removedCount >= kSweepAtLeast && _removedCount > _liveCount) compact();
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback) return;
    if (Timer* existing = findTimer(key, target)) {
        existing->interval = std::max(0.0f, interval);
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->addedAtTick = _tick;
    _targets[target].timers.push_back(timer.get());
    _timers.push_back(std::move(timer));
    ++_liveCount;
    if (paused) pauseTarget(target);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* timer = findTimer(key, target)) {
        markRemoved(timer);
        noteRemoved();
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end() || it->second.timers.empty()) return;
    for (Timer* timer : it->second.timers) timer->removed = true;
    _liveCount -= it->second.timers.size();
    _removedCount += it->second.timers.size();
    it->second.timers.clear();
    dropEmptyEntry(target);
    noteRemoved();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
    TargetEntry& entry = _targets[target];
    if (entry.update) return;  // one update per target
    auto update = std::make_unique<Update>();
    update->target = target;
    update->callback = std::move(callback);
    update->addedAtTick = _tick;
    entry.update = update.get();
    _updates[priority].push_back(std::move(update));
    ++_liveCount;
    if (paused) pauseTarget(target);
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end() || !it->second.update) return;
    it->second.update->removed = true;
    it->second.update = nullptr;
    --_liveCount;
    ++_removedCount;
    dropEmptyEntry(target);
    noteRemoved();
}

void Scheduler::removeTarget(const void* target) {
    unscheduleAllForTarget(target);
    unscheduleUpdate(target);
    _pausedTargets.erase(target);
}

void Scheduler::pauseTarget(const void* target) { _pausedTargets[target] = 1; }
void Scheduler::resumeTarget(const void* target) { _pausedTargets.erase(target); }

bool Scheduler::isTargetPaused(const void* target) const { return _pausedTargets.count(target) != 0; }

void Scheduler::runOnEngineThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.push_back(std::move(fn));
}

void Scheduler::runQueuedFunctions() {
    _engineThread.store(std::this_thread::get_id());
    std::vector<std::function<void()>> queued;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        queued.swap(_queue);
    }
    for (auto& fn : queued) {
        if (fn) fn();
    }
}

void Scheduler::update(float dt) {
    const uint64_t tick = _tick;
    _inUpdate = true;
    // Index loops: callbacks may add entries (they wait for the next tick) or remove them (marked).
    // A bucket of a new priority may appear meanwhile; map insertion keeps this walk valid.
    for (auto& bucket : _updates) {
        std::vector<std::unique_ptr<Update>>& updates = bucket.second;
        for (std::size_t i = 0; i < updates.size(); ++i) {
            Update* update = updates[i].get();
            if (update->removed || update->addedAtTick >= tick || isTargetPaused(update->target)) continue;
            update->callback(dt);
        }
    }
    for (std::size_t i = 0; i < _timers.size(); ++i) {
        Timer* timer = _timers[i].get();
        if (timer->removed || timer->addedAtTick >= tick || isTargetPaused(timer->target)) continue;
        timer->elapsed += dt;
        const double threshold = (timer->fired == 0 && timer->delay > 0.0) ? timer->delay : timer->interval;
        if (timer->elapsed + TIME_EPSILON < threshold) continue;
        const float elapsed = static_cast<float>(timer->elapsed);
        timer->elapsed = 0.0;
        ++timer->fired;
        const bool last = timer->repeat != REPEAT_FOREVER && timer->fired > timer->repeat;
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
    auto sweep = [](auto& entries, auto& dead) {
        std::size_t kept = 0;
        for (auto& entry : entries) {
            if (entry->removed) {
                dead.push_back(std::move(entry));
            } else {
                entries[kept++] = std::move(entry);
            }
        }
        entries.resize(kept);
    };
    sweep(_timers, deadTimers);
    for (auto it = _updates.begin(); it != _updates.end();) {
        sweep(it->second, deadUpdates);
        it = it->second.empty() ? _updates.erase(it) : std::next(it);
    }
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
        _removedCount += _liveCount;
        _liveCount = 0;
        _targets.clear();
        _pausedTargets.clear();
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
    _pausedTargets.clear();
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.clear();
}

}  // namespace ek
