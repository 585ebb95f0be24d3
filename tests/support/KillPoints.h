// What a kill can leave of some keys while an action runs: the state before the action and the
// state right after each flush that made writes durable (the store's flush hook). A kill between two
// flushes leaves exactly one of these, so a purchase is whole when no state holds its payment
// without what it pays for. The states are read from the store, which right after a flush holds
// nothing but what the file holds.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "storage/Settings.h"

namespace ektest {

class KillPoints {
public:
    // Key -> value text ("" for a key not stored).
    using State = std::map<std::string, std::string>;

    // Everything written before is flushed first, so the first state is what is on disk.
    explicit KillPoints(std::vector<std::string> keys) : _keys(std::move(keys)) {
        ek::Settings& store = ek::Settings::getInstance();
        store.flush();
        _states.push_back(read());
        store.setFlushHook([this] { _states.push_back(read()); });
    }
    ~KillPoints() { ek::Settings::getInstance().setFlushHook(nullptr); }
    KillPoints(const KillPoints&) = delete;
    KillPoints& operator=(const KillPoints&) = delete;

    const std::vector<State>& states() const { return _states; }
    // Durable flushes since the start.
    int flushes() const { return static_cast<int>(_states.size()) - 1; }
    // The states that `bad` holds for, e.g. paid and not bought.
    template <class Predicate>
    int count(Predicate bad) const {
        int n = 0;
        for (const State& state : _states) n += bad(state) ? 1 : 0;
        return n;
    }

private:
    State read() const {
        ek::Settings& store = ek::Settings::getInstance();
        State state;
        for (const std::string& key : _keys) state[key] = store.hasKey(key) ? store.getStringForKey(key) : "";
        return state;
    }

    std::vector<std::string> _keys;
    std::vector<State> _states;
};

// Runs `act` in a child process on the store's files and kills it at its `flushes`-th durable flush,
// or at the end of `act` when `flushes` is 0. True when the kill ended it; false when `act` ended
// first (the child then exits by itself) or the child was lost.
inline bool runKilled(const std::function<void()>& act, int flushes) {
    if (!ek::Settings::getInstance().flush()) {
        ADD_FAILURE() << "the state before the action could not be stored";
        return false;
    }
    ek::Settings::destroyInstance();  // the child opens its own: no store thread is forked
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return false;
    }
    if (child == 0) {
        int seen = 0;
        ek::Settings::getInstance().setFlushHook([&seen, flushes] {
            if (++seen == flushes) raise(SIGKILL);
        });
        act();
        if (flushes == 0) raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "the child was lost";
        return false;
    }
    if (WIFSIGNALED(status)) return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return false;
}

// The same with real kills: each run `reset` stores the state before the action, a child runs `act`
// killed at its first, second, ... durable flush, and `check` reads the store the kill left; the runs
// end with the first child that finishes `act` unkilled. Returns the kills.
inline int killAtEachFlush(const std::function<void()>& reset, const std::function<void()>& act,
                           const std::function<void()>& check) {
    for (int flushes = 1; flushes < 100; ++flushes) {
        reset();
        if (!runKilled(act, flushes)) return flushes - 1;
        SCOPED_TRACE(testing::Message() << "killed at flush " << flushes);
        check();
    }
    ADD_FAILURE() << "the action never ended";
    return 99;
}

}  // namespace ektest
