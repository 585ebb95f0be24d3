// The need lists of the delivery ward: each mom's own list and her newborn's, drawn when she spawns.
//
// The play scene keeps one Phase3Needs for the level and asks it for both lists of every new mom, the
// mom's first. Each list has a fixed frame and random picks from need pools (NeedPool) that grow by
// the ids unlocked at CurrentLevel (Phase3Config::getUnlockLevel) on every draw:
//
//   mom:     35, 12, a pick of pool A (32, 43, 36, 34, 30), 42, a pick of pool B (38, 39, 40, 34, 36),
//            43 + her baby tag
//   newborn: 19, 23, 18, the care picks of pool C (26, 25, 27, 28) and pool D (21, 37) by level, 15
//
// Newborn picks by level: none up to level 2; the front of C on levels 3 to 7; from level 8 the first
// two entries of C once it holds two, followed on levels 8 to 19 by the front of D on an odd
// ek::Random::arc4random draw (made only when C holds two), from level 20 always.
//
// A pick from a pool that holds no entry is left out, so a mom with no unlocked treatment or food
// simply skips that need. The tutorial lists are fixed and leave the pools alone.
#pragma once

#include <vector>

#include "areas/NeedPool.h"

class Phase3Needs {
public:
    // The mom's list; while `tutorial` is set: 35, 12, 30, 42, 38, 43 + baby tag.
    std::vector<int> getRandomActivity(int babyTag, bool tutorial);
    // The newborn's list; while `tutorial` is set: 19, 23, 18, 15.
    std::vector<int> getRandomActivityOfBaby(bool tutorial);

    const NeedPool& poolA() const { return _poolA; }
    const NeedPool& poolB() const { return _poolB; }
    const NeedPool& poolC() const { return _poolC; }
    const NeedPool& poolD() const { return _poolD; }

private:
    NeedPool _poolA;
    NeedPool _poolB;
    NeedPool _poolC;
    NeedPool _poolD;
};
