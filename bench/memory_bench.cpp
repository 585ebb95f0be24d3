// What holds the memory of the first screens: the game launched on a fresh store and left to run
// from the splash screen on (no taps) for a virtual minute. Printed on stderr for every scene shown:
// the pixel bytes of the texture cache and of every picture read from a file that is still alive
// (cached or held by nodes), and the process's resident size. Counters: the largest of each, and
// the process's peak resident size (VmHWM, for the whole process: run this benchmark alone).
#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>

#include "base/Log.h"
#include "core/AppConfig.h"
#include "app/GameApplication.h"
#include "core/Globals.h"
#include "network/HttpClient.h"
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace {

// A /proc/self/status figure in megabytes ("VmRSS", "VmHWM").
double statusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') {
            return std::strtod(line.c_str() + n + 1, nullptr) / 1024.0;
        }
    }
    return 0.0;
}

std::string className(const ek::Node* node) {
    if (!node) return "none";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(*node).name();
}

// The top layer of a scene names it (scenes are plain Scene objects holding the screen's layer).
std::string sceneName(ek::Scene* scene) {
    if (!scene) return "none";
    const auto& children = scene->getChildren();
    return children.empty() ? className(scene) : className(children.front());
}

void BM_FirstScreensMemory(benchmark::State& state) {
    double maxCache = 0.0;
    double maxLive = 0.0;
    double maxRss = 0.0;
    for (auto _ : state) {
        char pattern[] = "/tmp/ek-memory-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) {
            state.SkipWithError("no temporary folder");
            return;
        }
        const std::string dir = std::string(made) + "/";
        ek::setLogSink([](const std::string&, const std::string&) {});
        ek::FileUtils::destroyInstance();
        ek::FileUtils::getInstance().setDefaultResourceRootPath(GAME_RESOURCES_DIR);
        ek::FileUtils::getInstance().setWritablePath(dir);
        ek::Settings::destroyInstance();
        ek::Director::destroyInstance();
        appconfig::setPromotionHost("http://127.0.0.1:9");
        resetGlobals();
        {
            GameApplication app;
            app.initGLContextAttrs();
            app.applicationDidFinishLaunching();
            std::string shown;
            for (int frame = 0; frame < 60 * 60; ++frame) {
                ek::Director::getInstance()->mainLoop(1.0f / 60.0f);
                ek::TextureCache* cache = ek::TextureCache::getInstance();
                const double cacheMb = static_cast<double>(cache->getTextureBytes()) / (1024.0 * 1024.0);
                const double liveMb = static_cast<double>(cache->getLiveFileTextureBytes()) / (1024.0 * 1024.0);
                const double rss = statusMegabytes("VmRSS");
                maxCache = std::max(maxCache, cacheMb);
                maxLive = std::max(maxLive, liveMb);
                maxRss = std::max(maxRss, rss);
                const std::string name = sceneName(ek::Director::getInstance()->getRunningScene());
                if (name != shown || frame % 600 == 599) {
                    std::fprintf(stderr, "%6.1f s %-24s cache %6.1f MB (%3zu pictures), live pictures %6.1f MB, resident %6.1f MB\n",
                                 frame / 60.0, name.c_str(), cacheMb, cache->getTextureCount(), liveMb, rss);
                    shown = name;
                }
            }
        }
        ek::HttpClient::destroyInstance();
        appconfig::setPromotionHost(appconfig::PromotionHost);
        resetGlobals();
        ek::Director::destroyInstance();
        ek::TextureCache::destroyInstance();
        ek::Settings::destroyInstance();
        ek::FileUtils::destroyInstance();
        ek::setLogSink({});
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    state.counters["cache_mb"] = maxCache;
    state.counters["live_pictures_mb"] = maxLive;
    state.counters["rss_mb"] = maxRss;
    state.counters["peak_rss_mb"] = statusMegabytes("VmHWM");
}
BENCHMARK(BM_FirstScreensMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
