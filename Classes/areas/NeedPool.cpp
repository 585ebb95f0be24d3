#include "areas/NeedPool.h"

#include <utility>

#include "platform/Seams.h"

NeedShuffle::NeedShuffle() : _engine(ek::Random::deviceSeed()) {}

uint32_t NeedShuffle::below(uint32_t bound) {
    if (bound < 2) return 0;
    // Rejecting the last partial block of 2^32 keeps every value equally likely.
    const uint32_t rejectBelow = (0u - bound) % bound;
    for (;;) {
        const uint32_t draw = static_cast<uint32_t>(_engine());
        if (draw >= rejectBelow) return draw % bound;
    }
}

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
        const std::size_t j = random.below(static_cast<uint32_t>(size - i));
        std::swap(_ids[i], _ids[i + j]);
    }
}

bool NeedPool::appendEntry(std::size_t index, std::vector<int>& list) const {
    if (!has(index)) return false;
    list.push_back(_ids[index]);
    return true;
}
