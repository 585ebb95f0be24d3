// NeedShuffle: the game's random engine for shuffles and picks.
//
// A 32-bit Mersenne Twister seeded once from ek::Random::deviceSeed (or a given seed). Picks are
// unbiased and do not use the standard library's distributions, whose output differs between
// libraries, so a seed gives the same draws with every compiler.
#pragma once

#include <cstdint>
#include <random>

class NeedShuffle {
public:
    NeedShuffle();
    explicit NeedShuffle(uint32_t seed) : _engine(seed) {}

    // Uniform in [0, bound); 0 when bound is 0 or 1.
    uint32_t below(uint32_t bound);

private:
    std::mt19937 _engine;
};
