// Cost of planning walks on the hospital's map: the game's PathFinder (kept lists, index maps, a
// walkable grid read once) against the plain reference search (fresh lists, linear scans, the tile
// tests asked at every step), on one long walk across the map and on a fixed spread of pairs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../tests/characters/ReferencePathFinder.h"
#include "characters/Character.h"
#include "characters/PathFinder.h"
#include "core/Globals.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"
#include "tilemap/TMXTiledMap.h"

namespace {

using Node = Graph::Node;

// A doctor standing on the hospital's map, with its walkable tiles; torn down with the engine.
class HospitalWalker {
public:
    HospitalWalker() {
        char pattern[] = "/tmp/ek-pathfinder-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        _dir = made ? std::string(made) + "/" : std::string();
        ek::FileUtils::getInstance().setDefaultResourceRootPath(GAME_RESOURCES_DIR);
        ek::FileUtils::getInstance().setWritablePath(_dir);
        ek::Settings::destroyInstance();
        resetGlobals();
        ek::Director::destroyInstance();
        ek::Director* director = ek::Director::getInstance();
        ek::Scene* scene = ek::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(1.0f / 60.0f);

        ek::TMXTiledMap* map = ek::TMXTiledMap::create("Phase1.tmx");
        walker = Character::create();
        if (!map || !walker) return;
        scene->addChild(map);
        scene->addChild(walker);
        walker->CreateCharacter(map, map->getLayer("Background"), 3, 3, false);
        const Graph& graph = *walker->graph;
        for (int y = 0; y < graph.getHeight(); ++y) {
            for (int x = 0; x < graph.getWidth(); ++x) {
                if (!walker->isWallAtTileCoord(ek::Vec2(x, y))) walkable.emplace_back(x, y);
            }
        }
        // Every 37th pair of walkable tiles: a spread over the whole map, the same on every run.
        for (std::size_t i = 0; i < walkable.size() * walkable.size(); i += 37) {
            pairs.push_back({walkable[i / walkable.size()], walkable[i % walkable.size()]});
        }
    }
    ~HospitalWalker() {
        ek::Director::destroyInstance();
        ek::SpriteFrameCache::destroyInstance();
        ek::TextureCache::destroyInstance();
        ek::AutoreleasePool::getInstance().clear();
        ek::Settings::destroyInstance();
        ek::FileUtils::destroyInstance();
        std::error_code ignored;
        if (!_dir.empty()) std::filesystem::remove_all(_dir, ignored);
    }
    bool ok() const { return walker && walker->graph && !walkable.empty(); }

    struct Pair {
        Node start;
        Node goal;
    };
    Character* walker = nullptr;
    std::vector<Node> walkable;
    std::vector<Pair> pairs;

private:
    std::string _dir;
};

// From the customers' door on the right to the far corner of the beds on the left.
const Node kDoor(31, 16);
const Node kFarBed(1, 23);

void BM_PathFinderLongWalk(benchmark::State& state) {
    HospitalWalker hospital;
    if (!hospital.ok()) return state.SkipWithError("no hospital map");
    PathFinder finder;
    std::size_t steps = 0;
    for (auto _ : state) {
        steps = 0;
        finder.find(*hospital.walker->graph, kDoor, kFarBed, [&steps](const Graph::Connection&) { ++steps; });
        benchmark::DoNotOptimize(steps);
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_PathFinderLongWalk);

void BM_ReferenceLongWalk(benchmark::State& state) {
    HospitalWalker hospital;
    if (!hospital.ok()) return state.SkipWithError("no hospital map");
    std::vector<Graph::Connection> path;
    for (auto _ : state) {
        reference::find(*hospital.walker->graph, kDoor, kFarBed, path);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["steps"] = static_cast<double>(path.size());
}
BENCHMARK(BM_ReferenceLongWalk);

void BM_PathFinderHospitalPairs(benchmark::State& state) {
    HospitalWalker hospital;
    if (!hospital.ok()) return state.SkipWithError("no hospital map");
    PathFinder finder;
    std::size_t steps = 0;
    for (auto _ : state) {
        for (const HospitalWalker::Pair& pair : hospital.pairs) {
            finder.find(*hospital.walker->graph, pair.start, pair.goal,
                        [&steps](const Graph::Connection&) { ++steps; });
        }
    }
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * hospital.pairs.size()));
}
BENCHMARK(BM_PathFinderHospitalPairs)->Unit(benchmark::kMillisecond);

void BM_ReferenceHospitalPairs(benchmark::State& state) {
    HospitalWalker hospital;
    if (!hospital.ok()) return state.SkipWithError("no hospital map");
    std::vector<Graph::Connection> path;
    for (auto _ : state) {
        for (const HospitalWalker::Pair& pair : hospital.pairs) {
            reference::find(*hospital.walker->graph, pair.start, pair.goal, path);
            benchmark::DoNotOptimize(path.data());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * hospital.pairs.size()));
}
BENCHMARK(BM_ReferenceHospitalPairs)->Unit(benchmark::kMillisecond);

// What a walk start costs the character: the search plus the steps queued on its walk path.
void BM_CharacterFindPath(benchmark::State& state) {
    HospitalWalker hospital;
    if (!hospital.ok()) return state.SkipWithError("no hospital map");
    Character* walker = hospital.walker;
    for (auto _ : state) {
        walker->walkPath.clear();
        walker->findPath(ek::Vec2(kDoor.x, kDoor.y), ek::Vec2(kFarBed.x, kFarBed.y),
                         [walker](const Graph::Connection& step) { walker->walkPath.push_back(step); });
        benchmark::DoNotOptimize(walker->walkPath.size());
    }
}
BENCHMARK(BM_CharacterFindPath);

}  // namespace
