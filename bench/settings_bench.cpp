// Cost of the game's habit of flushing the settings store after every write.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace {

// A fresh writable folder for the store; removed with the store at the end.
class TempStore {
public:
    TempStore() {
        char pattern[] = "/tmp/ek-settings-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        _dir = made ? std::string(made) + "/" : std::string();
        ek::Settings::destroyInstance();
        ek::FileUtils::getInstance().setWritablePath(_dir);
    }
    ~TempStore() {
        ek::Settings::destroyInstance();
        ek::FileUtils::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }
    bool ok() const { return !_dir.empty(); }

private:
    std::string _dir;
};

void BM_SetIntegerThenFlush(benchmark::State& state) {
    TempStore temp;
    if (!temp.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ek::Settings& settings = ek::Settings::getInstance();
    int value = 0;
    for (auto _ : state) {
        settings.setIntegerForKey("GameCoin", ++value);
        if (!settings.flush()) {
            state.SkipWithError("flush failed");
            break;
        }
    }
}
BENCHMARK(BM_SetIntegerThenFlush);

// First start: a few thousand distinct keys, each written and flushed on its own, into a new store.
void BM_FirstStartWriteFlushPairs(benchmark::State& state) {
    const int pairs = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int i = 0; i < pairs; ++i) keys.push_back("Phase" + std::to_string(i % 5 + 1) + "_Key" + std::to_string(i));
    for (auto _ : state) {
        state.PauseTiming();
        {
            TempStore temp;
            if (!temp.ok()) {
                state.SkipWithError("no temporary folder");
                return;
            }
            ek::Settings& settings = ek::Settings::getInstance();
            state.ResumeTiming();
            for (int i = 0; i < pairs; ++i) {
                settings.setIntegerForKey(keys[static_cast<std::size_t>(i)], i);
                if (!settings.flush()) {
                    state.SkipWithError("flush failed");
                    break;
                }
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * pairs);
}
BENCHMARK(BM_FirstStartWriteFlushPairs)->Arg(3000)->Unit(benchmark::kMillisecond);

// The same inside one flush group, as the seedings run: the flushes wait for the group's end.
void BM_FirstStartWriteFlushPairsInOneGroup(benchmark::State& state) {
    const int pairs = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int i = 0; i < pairs; ++i)
        keys.push_back("Phase" + std::to_string(i % 5 + 1) + "_Key" + std::to_string(i));
    for (auto _ : state) {
        state.PauseTiming();
        {
            TempStore temp;
            if (!temp.ok()) {
                state.SkipWithError("no temporary folder");
                return;
            }
            ek::Settings& settings = ek::Settings::getInstance();
            state.ResumeTiming();
            settings.beginFlushGroup();
            for (int i = 0; i < pairs; ++i) {
                settings.setIntegerForKey(keys[static_cast<std::size_t>(i)], i);
                settings.flush();
            }
            if (!settings.endFlushGroup()) state.SkipWithError("flush failed");
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * pairs);
}
BENCHMARK(BM_FirstStartWriteFlushPairsInOneGroup)->Arg(1100)->Arg(3000)->Unit(benchmark::kMillisecond);

// A write and its flush as play makes them, timed one by one on the calling (engine) thread, in a store
// that holds a played game's keys: enough writes for the journal to be copied into the database file
// several times. Counters: mean_us, worst_us, and the writes over 1 ms and over 0.25 ms.
void BM_PlayWriteOnEngineThread(benchmark::State& state) {
    const int writes = static_cast<int>(state.range(0));
    const char* const keys[] = {"GameCoin", "Phase1_CustomerServed", "Phase1_LevelCoins", "TotalPlayTime",
                                "Phase2_Star_30", "DailyRewardDay"};
    double total = 0.0;
    double worst = 0.0;
    long over1ms = 0;
    long overQuarter = 0;
    long timed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            TempStore temp;
            if (!temp.ok()) {
                state.SkipWithError("no temporary folder");
                return;
            }
            ek::Settings& settings = ek::Settings::getInstance();
            {
                ek::Settings::FlushGroup group(settings);
                for (int i = 0; i < 3000; ++i)
                    settings.setIntegerForKey("Phase" + std::to_string(i % 5 + 1) + "_Key" + std::to_string(i), i);
            }
            // In the database before the timed writes, as a played game's keys are.
            if (!settings.waitUntilStored()) {
                state.SkipWithError("the database cannot be written");
                return;
            }
            state.ResumeTiming();
            for (int i = 0; i < writes; ++i) {
                const auto start = std::chrono::steady_clock::now();
                settings.setIntegerForKey(keys[i % 6], i);
                const bool ok = settings.flush();
                const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (!ok) {
                    state.SkipWithError("flush failed");
                    return;
                }
                total += took;
                worst = std::max(worst, took);
                if (took > 1e-3) ++over1ms;
                if (took > 250e-6) ++overQuarter;
                ++timed;
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["mean_us"] = timed > 0 ? total / static_cast<double>(timed) * 1e6 : 0.0;
    state.counters["worst_us"] = worst * 1e6;
    state.counters["over_1ms"] = static_cast<double>(over1ms) / runs;
    state.counters["over_250us"] = static_cast<double>(overQuarter) / runs;
}
BENCHMARK(BM_PlayWriteOnEngineThread)->Arg(20000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
