/*
 * Fills a pool with the ids unlocked at a level, reorders it in place and copies entries out by
 * index.
 */
#include "areas/NeedPool.h"

#include <utility>

void NeedPool::appendUnlocked(const int* ids, std::size_t count, int level, UnlockLevelOf unlockLevel) {
    if (!ids || !unlockLevel) return;
    for (std::size_t i = 0; i < count; ++i) {
        if (level >= unlockLevel(ids[i])) _ids.push_back(ids[i]);
    }
}

void NeedPool::shuffle(NeedShuffle& random) {
    const std::size_t size = _ids.size();
    if (size < 2) return;
    for (std::size_t i = 0; i + 1 < size; ++i) {
        // The entry may stay where it is: with 5 entries and i at 3, j is 0 or 1.
        const std::size_t j = random.below(static_cast<uint32_t>(size - i));
        std::swap(_ids[i], _ids[i + j]);
    }
}

bool NeedPool::appendEntry(std::size_t index, std::vector<int>& list) const {
    if (!has(index)) return false;
    list.push_back(_ids[index]);
    return true;
}
