#include "scene/Scheduler.h"

#include <algorithm>

namespace ek {

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) {
    for (auto& timer : _timers) {
        if (!timer->removed && timer->target == target && timer->key == key) return timer.get();
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    return const_cast<Scheduler*>(this)->findTimer(key, target);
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
    _timers.push_back(std::move(timer));
    if (paused) pauseTarget(target);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* timer = findTimer(key, target)) {
        timer->removed = true;
        _dirty = true;
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& timer : _timers) {
        if (timer->target == target && !timer->removed) {
            timer->removed = true;
            _dirty = true;
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
    for (auto& update : _updates) {
        if (!update->removed && update->target == target) return;  // one update per target
    }
    auto update = std::make_unique<Update>();
    update->target = target;
    update->callback = std::move(callback);
    update->priority = priority;
    update->order = ++_updateOrder;
    update->addedAtTick = _tick;
    auto at = std::upper_bound(_updates.begin(), _updates.end(), update, [](const auto& a, const auto& b) {
        return a->priority < b->priority;
    });
    _updates.insert(at, std::move(update));
    if (paused) pauseTarget(target);
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& update : _updates) {
        if (update->target == target && !update->removed) {
            update->removed = true;
            _dirty = true;
        }
    }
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
    // Index loops: callbacks may add entries (they wait for the next tick) or remove them (marked).
    for (std::size_t i = 0; i < _updates.size(); ++i) {
        Update* update = _updates[i].get();
        if (update->removed || update->addedAtTick >= tick || isTargetPaused(update->target)) continue;
        update->callback(dt);
        // An update of a lower priority scheduled meanwhile went in before this one.
        while (_updates[i].get() != update) ++i;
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
        if (last) {
            timer->removed = true;
            _dirty = true;
        }
        // The callback may unschedule this very timer; the object lives until compaction.
        timer->callback(elapsed);
    }
    compact();
}

void Scheduler::compact() {
    if (!_dirty) return;
    _dirty = false;
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const auto& t) { return t->removed; }),
                  _timers.end());
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const auto& u) { return u->removed; }),
                   _updates.end());
}

void Scheduler::unscheduleAll() {
    // Callbacks may own objects whose destructors unschedule: move them out first.
    std::vector<std::unique_ptr<Timer>> timers;
    std::vector<std::unique_ptr<Update>> updates;
    timers.swap(_timers);
    updates.swap(_updates);
    _pausedTargets.clear();
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.clear();
}

}  // namespace ek
