// Time and randomness seams.
//
// The product reads the real wall clock, local time and random sources through these functions; a
// test installs its own sources (a fixed clock, a seeded generator) so every run repeats. Game timing
// never uses the wall clock: it advances only with Director::mainLoop. These are for calendar logic
// (day markers, refill stamps) and random picks.
//
// Thread-safe: sources are swapped under a lock and may be read from any thread.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace ek {

struct TimeSource {
    std::function<std::time_t()> now;         // seconds since the epoch
    std::function<std::tm(std::time_t)> local;  // broken-down local time
};

struct RandomSource {
    std::function<uint32_t()> next32;   // arc4random-style uniform 32-bit draws
    std::function<uint32_t()> deviceSeed;  // what a random device would give
    std::function<int()> crand;          // rand(): 0..RAND_MAX
    std::function<void(unsigned)> csrand;  // srand(seed)
};

namespace Time {
std::time_t now();
std::tm localTime();  // local time of now()
// Installs a source; an empty member keeps the real one. Returns the previous source.
TimeSource setSource(TimeSource source);
void resetToSystem();
}  // namespace Time

namespace Random {
uint32_t arc4random();
// Uniform in [0, upperBound) without modulo bias; 0 when upperBound is 0.
uint32_t arc4randomUniform(uint32_t upperBound);
uint32_t deviceSeed();
int rand();
void srand(unsigned seed);
RandomSource setSource(RandomSource source);
void resetToSystem();
}  // namespace Random

}  // namespace ek
