// The need lists of play-house kids, drawn when each kid spawns.
//
// The play scene keeps one Phase4Needs for the level. Every draw grows its three pools (NeedPool) by
// the ids unlocked at CurrentLevel (Phase4Config::getUnlockLevel) and shuffles them, A, B, C:
//
//   A: 16, 20, 22, 31       the main activity (craft table, trampoline, carpet, sleeping bed)
//   B: 33 to 40, 24 to 30   food, drinks and toys served on a carpet
//   C: 41, or 42 while 41 is locked   toilet or bath
//
// The list is the front of A followed by what goes with it at the level band (up to 2, 3 to 7, 8 to
// 19, from 20): a nap (31), a carpet seat (22), the first one to four entries of B, the front of C.
// Entries are read, not taken out, so from the second kid of a level B entries may repeat.
//
// A pool too short for its picks gives what it holds: missing B or C entries are left out, and with
// pool A empty (no main activity unlocked) the list is empty, which the scene treats as no kid.
#pragma once

#include <vector>

#include "areas/NeedPool.h"

class Phase4Needs {
public:
    // The next kid's list; while `tutorial` is set: 22, 24, 37, 40.
    std::vector<int> getRandomActivity(bool tutorial);

    const NeedPool& poolA() const { return _poolA; }
    const NeedPool& poolB() const { return _poolB; }
    const NeedPool& poolC() const { return _poolC; }

private:
    NeedPool _poolA;
    NeedPool _poolB;
    NeedPool _poolC;
};
