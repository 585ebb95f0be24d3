// What a kill can leave of some keys while an action runs: the state before the action and the
// state right after each flush that made writes durable (the store's flush hook). A kill between two
// flushes leaves exactly one of these, so a purchase is whole when no state holds its payment
// without what it pays for. The states are read from the store, which right after a flush holds
// nothing but what the file holds.
#pragma once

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

}  // namespace ektest
