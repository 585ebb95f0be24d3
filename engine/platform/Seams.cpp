/*
 * Sends clock and random reads through replaceable sets of functions, which start out as the
 * system's own. One mutex guards both sets and stays held while a source function runs. An
 * installed function must therefore not call back into Time or Random: the mutex is not recursive
 * and the thread would block on itself.
 */
#include "platform/Seams.h"

#include <cstdlib>
#include <mutex>
#include <random>

namespace ek {
namespace {

std::mutex& seamMutex() {
    static std::mutex m;
    return m;
}

TimeSource systemTime() {
    return {[] { return std::time(nullptr); },
            [](std::time_t t) {
                // localtime_r fills this local value, not the static buffer that localtime shares
                // between threads.
                std::tm out{};
                localtime_r(&t, &out);
                return out;
            }};
}

RandomSource systemRandom() {
    return {[] {
                // The engine is seeded once, on the first draw. Being static, it outlives a
                // swapped source, so resetToSystem() continues its sequence and does not reseed.
                static std::random_device device;
                static std::mt19937 engine(device());
                return static_cast<uint32_t>(engine());
            },
            [] {
                std::random_device device;
                return static_cast<uint32_t>(device());
            },
            [] { return std::rand(); }, [](unsigned seed) { std::srand(seed); }};
}

TimeSource& timeSource() {
    static TimeSource s = systemTime();
    return s;
}

RandomSource& randomSource() {
    static RandomSource s = systemRandom();
    return s;
}

template <class F>
void keepIfEmpty(F& slot, F& replacement) {
    // An empty replacement leaves the slot as it is, which means the function installed at that
    // moment, whether a test's or the system's.
    if (replacement) slot = std::move(replacement);
}

}  // namespace

namespace Time {

std::time_t now() {
    std::lock_guard<std::mutex> lock(seamMutex());
    return timeSource().now();
}

std::tm localTime() {
    std::lock_guard<std::mutex> lock(seamMutex());
    // Asks the source directly, since Time::now() would lock the same mutex again.
    return timeSource().local(timeSource().now());
}

TimeSource setSource(TimeSource source) {
    std::lock_guard<std::mutex> lock(seamMutex());
    // Copied before the slots change, so handing it back to setSource undoes this call.
    TimeSource previous = timeSource();
    keepIfEmpty(timeSource().now, source.now);
    keepIfEmpty(timeSource().local, source.local);
    return previous;
}

void resetToSystem() {
    std::lock_guard<std::mutex> lock(seamMutex());
    timeSource() = systemTime();
}

}  // namespace Time

namespace Random {

uint32_t arc4random() {
    std::lock_guard<std::mutex> lock(seamMutex());
    return randomSource().next32();
}

uint32_t arc4randomUniform(uint32_t upperBound) {
    if (upperBound < 2) return 0;
    // Unsigned wraparound gives 2^32 - upperBound, which has the same remainder as 2^32. For 10
    // that is 4294967286 % 10 = 6: draws 0 to 5 are rejected and the 4294967290 left split evenly
    // over ten results.
    const uint32_t floor = (0u - upperBound) % upperBound;  // 2^32 mod upperBound
    for (;;) {
        // arc4random() locks for each draw, so the mutex is free between retries. An installed
        // next32 must sooner or later reach floor, or the loop does not end.
        const uint32_t r = arc4random();
        if (r >= floor) return r % upperBound;
    }
}

uint32_t deviceSeed() {
    std::lock_guard<std::mutex> lock(seamMutex());
    return randomSource().deviceSeed();
}

int rand() {
    std::lock_guard<std::mutex> lock(seamMutex());
    return randomSource().crand();
}

void srand(unsigned seed) {
    std::lock_guard<std::mutex> lock(seamMutex());
    randomSource().csrand(seed);
}

RandomSource setSource(RandomSource source) {
    std::lock_guard<std::mutex> lock(seamMutex());
    RandomSource previous = randomSource();
    keepIfEmpty(randomSource().next32, source.next32);
    keepIfEmpty(randomSource().deviceSeed, source.deviceSeed);
    keepIfEmpty(randomSource().crand, source.crand);
    keepIfEmpty(randomSource().csrand, source.csrand);
    return previous;
}

void resetToSystem() {
    std::lock_guard<std::mutex> lock(seamMutex());
    randomSource() = systemRandom();
}

}  // namespace Random

}  // namespace ek
