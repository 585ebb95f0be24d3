// Scheduler: per-frame updates, keyed timers and the engine-thread queue.
//
// One frame tick (Director::mainLoop) runs, in this order:
//   1. functions queued from other threads with runOnEngineThread, in the order they were queued;
//   2. the running actions (ActionManager::update);
//   3. per-frame updates, by priority (lower first), then in the order they were scheduled;
//   4. timers, in the order they were scheduled.
// Work added during a tick (an action run, a timer or update scheduled) first runs on the next tick.
// A paused target's actions, updates and timers are skipped and keep their progress.
// Everything looked up by target (its timers by key, its update, pausing, removal) is indexed by
// target, so a target's calls cost the same however many targets there are.
//
// Timers: schedule(cb, target, interval, repeat, delay, key). The first call comes once `delay` has
// passed (when delay is 0, once `interval` has passed; interval 0 means every tick), then every
// `interval`. Each call receives the time elapsed since the previous call (or since scheduling). The
// timer fires `repeat + 1` times, or forever with REPEAT_FOREVER. Scheduling a key that is already
// scheduled for the target keeps its timer (elapsed time and count) and only takes the new interval.
// A timer fires at most once per tick; it fires on the tick where its elapsed time reaches the
// threshold (within TIME_EPSILON, so 60 ticks of 1/60 s reach one second).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ek {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max();
    static constexpr double TIME_EPSILON = 1e-5;

    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, const void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update: callback(dt) every tick.
    void scheduleUpdate(Callback callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    // Everything of a target, its pause state included (a dying object).
    void removeTarget(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Thread-safe: runs fn on the engine thread at the start of the next tick.
    void runOnEngineThread(std::function<void()> fn);
    // True on the thread that runs the ticks (the last one to run the queued functions); false on
    // every thread before the first tick. Lets code called from any thread act at once when it may.
    bool isEngineThread() const { return _engineThread.load() == std::this_thread::get_id(); }

    // One tick of updates and timers (the Director runs actions between the queue and these).
    // beginTick() opens the tick before its actions run, so what they schedule waits for the next.
    void runQueuedFunctions();
    void beginTick() { ++_tick; }
    void update(float dt);

    // Drops every timer, update and queued function (tests, shutdown).
    void unscheduleAll();

private:
    struct TargetEntry;
    struct Timer {
        const void* target;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        unsigned repeat;
        unsigned fired = 0;
        double elapsed = 0.0;
        uint64_t addedAtTick;
        bool removed = false;
        TargetEntry* entry = nullptr;  // while not removed
        Timer* prevOfTarget = nullptr;
        Timer* nextOfTarget = nullptr;
    };
    struct Update {
        const void* target;
        Callback callback;
        uint64_t addedAtTick;
        bool removed = false;
        TargetEntry* entry = nullptr;  // while not removed
    };
    // What one target has: its live timers (a list in no particular order), its update and its
    // pause state. Dropped once it holds none of them.
    struct TargetEntry {
        Timer* timers = nullptr;
        Update* update = nullptr;
        bool paused = false;
    };
    Timer* findTimer(const std::string& key, const void* target);
    const Timer* findTimer(const std::string& key, const void* target) const;
    void markRemoved(Timer* timer);
    void dropIfEmpty(const void* target, const TargetEntry& entry);
    void noteRemoved();
    void compact();

    // Stable storage: callbacks may schedule or unschedule while they run. Removed entries are only
    // marked, and swept once the tick is over (or sooner outside a tick, once they outnumber the rest).
    std::vector<std::unique_ptr<Timer>> _timers;                   // in the order scheduled
    std::map<int, std::vector<std::unique_ptr<Update>>> _updates;  // by priority, then as scheduled
    std::unordered_map<const void*, TargetEntry> _targets;         // node-based: entries stay put
    std::size_t _liveCount = 0;
    std::size_t _removedCount = 0;
    uint64_t _tick = 0;
    bool _inUpdate = false;
    bool _compacting = false;
    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue;
    std::atomic<std::thread::id> _engineThread{};
};

}  // namespace ek
