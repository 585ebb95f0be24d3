#include "core/NeedShuffle.h"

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
