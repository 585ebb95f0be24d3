// Need pools: the shuffled lists of need ids that the delivery and play-house need lists draw from.
//
// A play scene keeps its pools for one level. Every draw appends once more each id of a pool's fixed
// list that is unlocked at the level being played (CurrentLevel at or above the id's unlock level), so
// pools only grow: after k draws a pool holds k copies of every id that was unlocked each time. The
// draw then shuffles the whole pool and reads entries from its front; reading never takes them out.
//
// Shuffles are the forward Fisher-Yates method driven by a 32-bit Mersenne Twister that each draw
// seeds once from ek::Random::deviceSeed (NeedShuffle). Picks are unbiased and do not depend on the
// standard library's distributions, so a seed gives the same order on every platform.
//
// A pool never reads past its end: `appendEntry` adds nothing when the pool is too short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/NeedShuffle.h"

class NeedPool {
public:
    // The unlock level of a need id in the area the pool belongs to.
    using UnlockLevelOf = int (*)(int id);

    // Appends each of the ids whose unlock level is at most `level`, in the given order.
    void appendUnlocked(const int* ids, std::size_t count, int level, UnlockLevelOf unlockLevel);
    // A pool of fewer than two entries stays as it is.
    void shuffle(NeedShuffle& random);

    std::size_t size() const { return _ids.size(); }
    bool empty() const { return _ids.empty(); }
    bool has(std::size_t index) const { return index < _ids.size(); }
    // The entry at `index`, -1 past the end.
    int at(std::size_t index) const { return has(index) ? _ids[index] : -1; }
    // Appends the entry at `index` to `list` when the pool holds it; answers whether it did.
    bool appendEntry(std::size_t index, std::vector<int>& list) const;

    const std::vector<int>& ids() const { return _ids; }

private:
    std::vector<int> _ids;
};
