// The launch routine: on a fresh store (first start: every area seeds its tables) and on a second
// start the same day (only the keys written at every start), in the same process or after a restart.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/GameApplication.h"
#include "base/Log.h"
#include "core/AppConfig.h"
#include "core/Globals.h"
#include "network/HttpClient.h"
#include "scene/Director.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace {

// A writable folder of its own and a quiet log; everything is torn down with it.
class LaunchSandbox {
public:
    LaunchSandbox() {
        char pattern[] = "/tmp/ek-startup-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        _dir = made ? std::string(made) + "/" : std::string();
        ek::setLogSink([](const std::string&, const std::string&) {});
        ek::FileUtils::destroyInstance();
        ek::FileUtils::getInstance().setDefaultResourceRootPath(GAME_RESOURCES_DIR);
        ek::FileUtils::getInstance().setWritablePath(_dir);
        ek::Settings::destroyInstance();
        ek::Director::destroyInstance();
        resetGlobals();
        // The launch asks for the promotion list: a local port that refuses, not the network.
        appconfig::setPromotionHost("http://127.0.0.1:9");
    }
    ~LaunchSandbox() {
        ek::HttpClient::destroyInstance();
        appconfig::setPromotionHost(appconfig::PromotionHost);
        resetGlobals();
        ek::Director::destroyInstance();
        ek::Settings::destroyInstance();
        ek::FileUtils::destroyInstance();
        ek::setLogSink({});
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }
    bool ok() const { return !_dir.empty(); }

    // One launch as a freshly loaded library makes it.
    static void launch() {
        resetGlobals();
        GameApplication app;
        app.initGLContextAttrs();
        benchmark::DoNotOptimize(app.applicationDidFinishLaunching());
        ek::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }

private:
    std::string _dir;
};

void BM_LaunchOnAFreshStore(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            LaunchSandbox sandbox;
            if (!sandbox.ok()) {
                state.SkipWithError("no temporary folder");
                return;
            }
            state.ResumeTiming();
            LaunchSandbox::launch();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchOnAFreshStore)->Unit(benchmark::kMillisecond);

void BM_LaunchASecondTime(benchmark::State& state) {
    LaunchSandbox sandbox;
    if (!sandbox.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    LaunchSandbox::launch();
    for (auto _ : state) LaunchSandbox::launch();
}
BENCHMARK(BM_LaunchASecondTime)->Unit(benchmark::kMillisecond);

// A later start as a new process makes it: the store opened again from its files and the engine
// made anew (its pictures decoded again), as BM_LaunchOnAFreshStore has them too.
void BM_LaunchAfterARestart(benchmark::State& state) {
    LaunchSandbox sandbox;
    if (!sandbox.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    LaunchSandbox::launch();
    for (auto _ : state) {
        state.PauseTiming();
        ek::HttpClient::destroyInstance();
        ek::Director::destroyInstance();
        ek::Settings::destroyInstance();
        state.ResumeTiming();
        LaunchSandbox::launch();
    }
}
BENCHMARK(BM_LaunchAfterARestart)->Unit(benchmark::kMillisecond);

}  // namespace
