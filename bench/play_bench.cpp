// Frame cost of real play: each area's level 30 (every station bought) played by the scripted player of
// the area tests, taps through the event dispatcher, from the level shop to the finish popup and its
// first 6 s, with the HUD, the need bubbles, the activity popups and the coin particles running. Only the Director's
// frames are timed, not the player's own work between them; the iteration time is their sum.
// Counters: mean_us and worst_us (wall clock); worst_cpu_us (this thread's processor time, without
// the time the system gave to other processes); worst_warm_cpu_us (the same over the frames that
// loaded no new picture); slow_frames (over 1 ms) and over_250us; cpu_over_1ms (frames over 1 ms of
// processor time, which a loaded machine does not disturb); the level's customers, how many came in
// and how many were served, and whether the finish popup opened. Where the worst frames' time goes:
// worst_load_us and worst_flush_us (pictures read and decoded, settings written, in the worst
// frame), load_ms and flush_ms (the same summed over the frames over 0.25 ms), and on stderr the five
// worst frames by wall clock and the five by processor time, with their pictures (with
// PLAY_BENCH_PICTURES set, every picture read once the play scene is entered, as
// "picture AREA FRAME PATH MICROSECONDS").
// BM_PauseDeliveryLevel30 plays the delivery ward's level 30 with the pause popup open for 10 s after
// a minute of play: the pause lets the activities' pictures go and the resume reads them again in the
// background. Besides the frame counters: playing_mb and paused_mb, the texture cache's pixel bytes
// just before the pause and 1 s into it; back_ms, the wall-clock time from the resume tap until the
// background reads are all in the cache; and loads_after_resume, pictures read on the engine thread
// from the resume tap to the finish popup.
// For tools/make_play_pictures.py: PLAY_BENCH_SEED=N draws from a generator seeded with N instead of
// the sandbox's fixed one, and PLAY_BENCH_COLD=1 drops from the texture cache what the play scene
// read ahead as it was entered (playScenePictures), held or not, so every picture the play needs
// that nothing holds then is read, and listed, in the frame that first needs it.
// Where a worst frame's instructions go, whatever the machine's load: PLAY_BENCH_COLLECT=N,M,... has
// callgrind collect in those frames only (=all: in every Director frame), each named frame in a
// profile of its own (valgrind --tool=callgrind --collect-atstart=no); the
// frames are numbered as on stderr, and a run under valgrind ranks them by processor time, which
// there follows the instructions.
#include <benchmark/benchmark.h>
#include <time.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(what)
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "areas/AreaSettings.h"
#include "areas/PlayPictures.h"
#include "areas/delivery/Phase3.h"
#include "areas/hospital/Phase1.h"
#include "areas/kidspark/Phase5.h"
#include "areas/momcare/Phase2.h"
#include "areas/playhouse/Phase4.h"
#include "core/Globals.h"
#include "frontend/PauseScreen.h"
#include "hud/TopPanel.h"
#include "players/DeliveryPlayer.h"
#include "players/HospitalPlayer.h"
#include "players/KidsParkPlayer.h"
#include "players/LevelThirty.h"
#include "players/MomCarePlayer.h"
#include "players/PlayHousePlayer.h"
#include "platform/Seams.h"
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

constexpr int kLevel = ektest::kLevelThirty;
// Virtual seconds after which a level that has not finished counts as stuck.
constexpr float kLimit = 1500.0f;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The frames PLAY_BENCH_COLLECT names.
bool collectingAll() {
    static const char* const named = std::getenv("PLAY_BENCH_COLLECT");
    static const bool all = named && std::string(named) == "all";
    return all;
}

bool collectedFrame(long frame) {
    if (collectingAll()) return true;
    static const std::set<long> frames = [] {
        std::set<long> named;
        const char* list = std::getenv("PLAY_BENCH_COLLECT");
        while (list && *list) {
            char* end = nullptr;
            const long n = std::strtol(list, &end, 10);
            if (end == list) break;
            named.insert(n);
            list = *end ? end + 1 : end;
        }
        return named;
    }();
    return !frames.empty() && frames.count(frame) > 0;
}

// One slow frame and what it spent its time on.
struct SlowFrame {
    double wall = 0.0;
    double cpu = 0.0;
    double load = 0.0;   // reading and decoding pictures
    double flush = 0.0;  // writing settings
    long frame = 0;
    std::vector<std::string> pictures;
};

// What the frames of one level cost.
struct FrameCosts {
    double total = 0.0;  // wall-clock seconds of all frames
    double worst = 0.0;
    // Processor time of this thread: the worst frame without the time the system gave to others, and
    // the worst of the frames that loaded no new picture.
    double worstCpu = 0.0;
    double worstWarmCpu = 0.0;
    long frames = 0;
    long slowFrames = 0;     // over a millisecond
    long quarterFrames = 0;  // over 0.25 ms
    double slowLoad = 0.0;   // summed over the frames over 0.25 ms
    double slowFlush = 0.0;
    long cpuSlowFrames = 0;  // over a millisecond of processor time
    std::vector<SlowFrame> worstFrames;     // the five worst, worst first
    std::vector<SlowFrame> worstCpuFrames;  // the same by processor time

    void add(double wall, double cpu, bool loadedPictures, SlowFrame&& detail) {
        total += wall;
        worst = std::max(worst, wall);
        worstCpu = std::max(worstCpu, cpu);
        if (!loadedPictures) worstWarmCpu = std::max(worstWarmCpu, cpu);
        if (wall > 1e-3) ++slowFrames;
        if (wall > 250e-6) {
            ++quarterFrames;
            slowLoad += detail.load;
            slowFlush += detail.flush;
        }
        if (cpu > 1e-3) ++cpuSlowFrames;
        detail.wall = wall;
        detail.cpu = cpu;
        detail.frame = frames;
        ++frames;
        keep(std::move(detail));
    }

    void keep(SlowFrame&& detail) {
        keepWorst(worstCpuFrames, detail, &SlowFrame::cpu);
        keepWorst(worstFrames, detail, &SlowFrame::wall);
    }

    static void keepWorst(std::vector<SlowFrame>& worst, const SlowFrame& detail, double SlowFrame::*by) {
        if (worst.size() == 5 && worst.back().*by >= detail.*by) return;
        auto at = std::find_if(worst.begin(), worst.end(), [&](const SlowFrame& f) { return f.*by < detail.*by; });
        worst.insert(at, detail);
        if (worst.size() > 5) worst.pop_back();
    }
};

// The area's player with every Director frame it lets pass timed.
template <class AreaPlayer>
class TimedPlayer : public AreaPlayer {
public:
    explicit TimedPlayer(const char* name) {
        const bool listAll = std::getenv("PLAY_BENCH_PICTURES") != nullptr;
        ek::TextureCache::getInstance()->setLoadObserver([this, listAll, name](const std::string& path, double seconds) {
            if (listAll && listing)
                std::fprintf(stderr, "picture %s %ld %s %.0f\n", name, costs.frames, path.c_str(), seconds * 1e6);
            _frame.load += seconds;
            ++picturesRead;
            const std::size_t slash = path.find_last_of('/');
            _frame.pictures.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
        });
    }
    ~TimedPlayer() { ek::TextureCache::getInstance()->setLoadObserver(nullptr); }

    void tick(float dt) override {
        ek::TextureCache* textures = ek::TextureCache::getInstance();
        const std::size_t pictures = textures->getTextureCount();
        const double flushed = ek::Settings::getInstance().getFlushSeconds();
        _frame = SlowFrame();
        const bool collect = collectedFrame(costs.frames);
        if (collect) CALLGRIND_TOGGLE_COLLECT;
        const double cpuStart = threadSeconds();
        const auto start = std::chrono::steady_clock::now();
        ek::Director::getInstance()->mainLoop(dt);
        const auto end = std::chrono::steady_clock::now();
        if (collect) CALLGRIND_TOGGLE_COLLECT;
        const double cpu = threadSeconds() - cpuStart;
        if (collect && !collectingAll()) CALLGRIND_DUMP_STATS_AT(("frame " + std::to_string(costs.frames)).c_str());
        _frame.flush = ek::Settings::getInstance().getFlushSeconds() - flushed;
        const bool loaded = textures->getTextureCount() != pictures || !_frame.pictures.empty();
        costs.add(std::chrono::duration<double>(end - start).count(), cpu, loaded, std::move(_frame));
    }

    FrameCosts costs;
    long picturesRead = 0;
    bool listing = false;  // once the play scene is entered

private:
    SlowFrame _frame;
};

void printWorstFrames(const char* area, const char* by, const std::vector<SlowFrame>& frames) {
    for (const SlowFrame& f : frames) {
        std::string names;
        for (std::size_t i = 0; i < f.pictures.size() && i < 4; ++i) names += (i ? ", " : "") + f.pictures[i];
        if (f.pictures.size() > 4) names += ", ... (" + std::to_string(f.pictures.size()) + ")";
        std::fprintf(stderr, "%s frame %ld (%s): %.0f us, cpu %.0f us, pictures %.0f us, settings %.0f us, other %.0f us%s%s\n",
                     area, f.frame, by, f.wall * 1e6, f.cpu * 1e6, f.load * 1e6, f.flush * 1e6,
                     (f.wall - f.load - f.flush) * 1e6, names.empty() ? "" : ": ", names.c_str());
    }
}

// Drops the pictures the play scene read ahead as it was entered that nothing else holds yet, as if it
// had read none.
void forgetReadAhead(int area) {
    ek::TextureCache* textures = ek::TextureCache::getInstance();
    for (const std::string& name : playScenePictures(area)) {
        // Held ones too: out of the cache they are no longer read ahead, and the sweep lets them go
        // once their holders do, as it would without the list.
        if (ek::Texture2D* texture = textures->getTextureForKey(name)) textures->removeTexture(texture);
    }
}

// The sandbox's draws, or those of PLAY_BENCH_SEED when it is set.
void seedDraws() {
    const char* seed = std::getenv("PLAY_BENCH_SEED");
    if (!seed) return;
    const auto value = static_cast<unsigned>(std::strtoul(seed, nullptr, 10));
    auto engine = std::make_shared<std::mt19937>(value);
    auto crandEngine = std::make_shared<std::mt19937>(value + 1u);
    ek::Random::setSource({[engine] { return static_cast<uint32_t>((*engine)()); },
                           [engine] { return static_cast<uint32_t>((*engine)()); },
                           [crandEngine] { return static_cast<int>((*crandEngine)() % 2147483648u); },
                           [crandEngine](unsigned reseed) { crandEngine->seed(reseed); }});
}

template <class AreaPlayer, class Area>
void playLevelThirty(benchmark::State& state, const char* name, int number) {
    const bool cold = std::getenv("PLAY_BENCH_COLD") != nullptr;
    FrameCosts all;
    int customers = 0;
    int entered = 0;
    int served = 0;
    bool finished = true;
    for (auto _ : state) {
        ektest::EngineSandbox sandbox;
        if (!sandbox.open([](const std::string&, const std::string&) {})) {
            state.SkipWithError("no temporary folder");
            return;
        }
        seedDraws();
        resetGlobals();
        ektest::seedLevelThirty(number);
        TimedPlayer<AreaPlayer> player(name);
        player.area = ektest::openPlayScene<Area>(number, kLevel);
        if (!player.area) {
            state.SkipWithError("no play scene");
            return;
        }
        if (cold) forgetReadAhead(number);
        player.listing = true;
        player.closeUpgradePopup();
        const bool played = player.playToTheEnd(kLimit);
        if (played) player.advance(6.0f);  // the finish popup's bar, hearts, coins and diamond
        finished = played && finished;
        customers = AreaSettings<1>::getNumberOfCustomer(kLevel);
        entered = player.area->getCustomersEntered();
        served = player.area->getTopPanel()->getTotalCustomerServed();
        resetGlobals();
        sandbox.close();

        const FrameCosts& costs = player.costs;
        state.SetIterationTime(costs.total);
        all.total += costs.total;
        all.worst = std::max(all.worst, costs.worst);
        all.worstCpu = std::max(all.worstCpu, costs.worstCpu);
        all.worstWarmCpu = std::max(all.worstWarmCpu, costs.worstWarmCpu);
        all.frames += costs.frames;
        all.slowFrames += costs.slowFrames;
        all.cpuSlowFrames += costs.cpuSlowFrames;
        all.quarterFrames += costs.quarterFrames;
        all.slowLoad += costs.slowLoad;
        all.slowFlush += costs.slowFlush;
        for (const SlowFrame& f : costs.worstFrames) FrameCosts::keepWorst(all.worstFrames, f, &SlowFrame::wall);
        for (const SlowFrame& f : costs.worstCpuFrames) FrameCosts::keepWorst(all.worstCpuFrames, f, &SlowFrame::cpu);
    }
    printWorstFrames(name, "worst", all.worstFrames);
    printWorstFrames(name, "worst cpu", all.worstCpuFrames);
    const double runs = static_cast<double>(state.iterations());
    state.counters["mean_us"] = all.frames > 0 ? all.total / static_cast<double>(all.frames) * 1e6 : 0.0;
    state.counters["worst_us"] = all.worst * 1e6;
    state.counters["worst_cpu_us"] = all.worstCpu * 1e6;
    state.counters["worst_warm_cpu_us"] = all.worstWarmCpu * 1e6;
    state.counters["slow_frames"] = static_cast<double>(all.slowFrames) / runs;
    state.counters["cpu_over_1ms"] = static_cast<double>(all.cpuSlowFrames) / runs;
    state.counters["over_250us"] = static_cast<double>(all.quarterFrames) / runs;
    state.counters["load_ms"] = all.slowLoad / runs * 1e3;
    state.counters["flush_ms"] = all.slowFlush / runs * 1e3;
    const SlowFrame* worstFrame = all.worstFrames.empty() ? nullptr : &all.worstFrames.front();
    state.counters["worst_load_us"] = worstFrame ? worstFrame->load * 1e6 : 0.0;
    state.counters["worst_flush_us"] = worstFrame ? worstFrame->flush * 1e6 : 0.0;
    state.counters["frames"] = static_cast<double>(all.frames) / runs;
    state.counters["level_customers"] = customers;
    state.counters["customers"] = entered;
    state.counters["served"] = served;
    state.counters["finished"] = finished ? 1 : 0;
}

void BM_PauseDeliveryLevel30(benchmark::State& state) {
    constexpr double kMb = 1024.0 * 1024.0;
    double playingMb = 0.0;
    double pausedMb = 0.0;
    double backMs = 0.0;
    long loadsAfterResume = 0;
    FrameCosts costs;
    bool finished = false;
    for (auto _ : state) {
        ektest::EngineSandbox sandbox;
        if (!sandbox.open([](const std::string&, const std::string&) {})) {
            state.SkipWithError("no temporary folder");
            return;
        }
        resetGlobals();
        ektest::seedLevelThirty(3);
        TimedPlayer<ektest::DeliveryPlayer> player("Delivery");
        player.area = ektest::openPlayScene<Phase3>(3, kLevel);
        if (!player.area) {
            state.SkipWithError("no play scene");
            return;
        }
        ek::TextureCache* textures = ek::TextureCache::getInstance();
        player.closeUpgradePopup();
        player.playToTheEnd(60.0f);
        for (int move = 0; move < 600 && player.openPopup(); ++move) {  // an activity finished first
            player.playOneMove();
            player.advance(0.1f);
        }
        TopPanel* hud = player.area->getTopPanel();
        playingMb = static_cast<double>(textures->getTextureBytes()) / kMb;
        player.tapNode(hud->pauseButton);
        PauseScreen* pause = nullptr;
        for (ek::Node* child : hud->getChildren()) {
            if (auto* found = dynamic_cast<PauseScreen*>(child)) pause = found;
        }
        if (!pause) {
            state.SkipWithError("the pause popup did not open");
            return;
        }
        player.advance(1.0f);
        pausedMb = static_cast<double>(textures->getTextureBytes()) / kMb;
        player.advance(9.0f);
        const long readBefore = player.picturesRead;
        const auto resumed = std::chrono::steady_clock::now();
        player.tapNode(pause->getResumeButton());
        player.advance(0.1f);
        textures->finishBackgroundReads();
        backMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - resumed).count();
        finished = player.playToTheEnd(kLimit);
        loadsAfterResume = player.picturesRead - readBefore;
        resetGlobals();
        sandbox.close();
        costs = player.costs;
        state.SetIterationTime(costs.total);
    }
    printWorstFrames("Delivery with a pause", "worst", costs.worstFrames);
    state.counters["mean_us"] = costs.frames > 0 ? costs.total / static_cast<double>(costs.frames) * 1e6 : 0.0;
    state.counters["worst_us"] = costs.worst * 1e6;
    state.counters["worst_cpu_us"] = costs.worstCpu * 1e6;
    state.counters["slow_frames"] = static_cast<double>(costs.slowFrames);
    state.counters["playing_mb"] = playingMb;
    state.counters["paused_mb"] = pausedMb;
    state.counters["back_ms"] = backMs;
    state.counters["loads_after_resume"] = static_cast<double>(loadsAfterResume);
    state.counters["finished"] = finished ? 1 : 0;
}
BENCHMARK(BM_PauseDeliveryLevel30)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlayHospitalLevel30(benchmark::State& state) {
    playLevelThirty<ektest::HospitalPlayer, Phase1>(state, "Hospital", 1);
}
void BM_PlayMomCareLevel30(benchmark::State& state) {
    playLevelThirty<ektest::MomCarePlayer, Phase2>(state, "MomCare", 2);
}
void BM_PlayDeliveryLevel30(benchmark::State& state) {
    playLevelThirty<ektest::DeliveryPlayer, Phase3>(state, "Delivery", 3);
}
void BM_PlayPlayHouseLevel30(benchmark::State& state) {
    playLevelThirty<ektest::PlayHousePlayer, Phase4>(state, "PlayHouse", 4);
}
void BM_PlayKidsParkLevel30(benchmark::State& state) {
    playLevelThirty<ektest::KidsParkPlayer, Phase5>(state, "KidsPark", 5);
}
BENCHMARK(BM_PlayHospitalLevel30)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayMomCareLevel30)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayDeliveryLevel30)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayPlayHouseLevel30)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayKidsParkLevel30)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
