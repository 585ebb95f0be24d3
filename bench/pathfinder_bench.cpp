// Cost of planning walks: the game's PathFinder against the plain reference search (fresh lists,
// linear scans, each tile's neighbours from a table made once), one query per iteration over a fixed
// spread of pairs, on the hospital's map and on a generated 120 x 90 map with 30 percent walls.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <random>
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

// A map of `width` x `height` tiles, a wall on each tile with the given chance, the same on every run.
std::string generatedMap(int width, int height, int wallPercent) {
    std::mt19937 random(20261227u);
    std::string csv;
    for (int i = 0; i < width * height; ++i) {
        csv += static_cast<int>(random() % 100u) < wallPercent ? "2" : "1";
        if (i + 1 < width * height) csv += (i + 1) % width == 0 ? ",\n" : ",";
    }
    const std::string size =
        "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
    return "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" " + size +
           " tilewidth=\"32\" tileheight=\"32\">\n"
           " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"2\">\n"
           "  <tile id=\"1\"><properties><property name=\"Wall\" value=\"true\"/></properties></tile>\n"
           " </tileset>\n <layer name=\"Background\" " +
           size + ">\n  <data encoding=\"csv\">\n" + csv + "\n  </data>\n </layer>\n</map>\n";
}

// A walker standing on a map, with its walkable tiles, every tile's neighbours for the reference and
// a fixed spread of pairs; torn down with the engine.
class Walker {
public:
    // An empty xml loads the hospital's map. Pairs lie at most `reach` tiles apart each way.
    Walker(const std::string& xml, int reach) {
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

        ek::TMXTiledMap* map =
            xml.empty() ? ek::TMXTiledMap::create("Phase1.tmx") : ek::TMXTiledMap::createWithXML(xml, "");
        walker = Character::create();
        if (!map || !walker) return;
        scene->addChild(map);
        scene->addChild(walker);
        walker->CreateCharacter(map, map->getLayer("Background"), 3, 3, false);
        const Graph& graph = *walker->graph;
        width = graph.getWidth();
        neighbours.resize(static_cast<std::size_t>(width * graph.getHeight()));
        for (int y = 0; y < graph.getHeight(); ++y) {
            for (int x = 0; x < width; ++x) {
                neighbours[static_cast<std::size_t>(y * width + x)] = graph.getConnections(Node(x, y));
                if (!walker->isWallAtTileCoord(ek::Vec2(x, y))) walkable.emplace_back(x, y);
            }
        }
        // Every 37th pair of walkable tiles within reach: a spread over the whole map.
        const std::size_t count = walkable.size();
        for (std::size_t i = 0; i < count * count; i += 37) {
            const Node& start = walkable[i / count];
            const Node& goal = walkable[i % count];
            if (std::abs(start.x - goal.x) <= reach && std::abs(start.y - goal.y) <= reach) {
                pairs.push_back({start, goal});
            }
        }
    }
    ~Walker() {
        ek::Director::destroyInstance();
        ek::SpriteFrameCache::destroyInstance();
        ek::TextureCache::destroyInstance();
        ek::AutoreleasePool::getInstance().clear();
        ek::Settings::destroyInstance();
        ek::FileUtils::destroyInstance();
        std::error_code ignored;
        if (!_dir.empty()) std::filesystem::remove_all(_dir, ignored);
    }
    bool ok() const { return walker && walker->graph && !pairs.empty(); }
    reference::RememberedNeighbours remembered() const { return {&neighbours, width}; }

    struct Pair {
        Node start;
        Node goal;
    };
    Character* walker = nullptr;
    int width = 0;
    std::vector<std::vector<Graph::Connection>> neighbours;
    std::vector<Node> walkable;
    std::vector<Pair> pairs;

private:
    std::string _dir;
};

constexpr int kWholeMap = 1000;
// Walks on the big map stay within a room's size, as the game's walks do.
constexpr int kRoomReach = 12;

void runProduct(benchmark::State& state, const Walker& map) {
    if (!map.ok()) return state.SkipWithError("no map");
    PathFinder finder;
    std::size_t steps = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const Walker::Pair& pair = map.pairs[next];
        next = next + 1 == map.pairs.size() ? 0 : next + 1;
        finder.find(*map.walker->graph, pair.start, pair.goal,
                    [&steps](const Graph::Connection&) { ++steps; });
    }
    benchmark::DoNotOptimize(steps);
    state.counters["pairs"] = static_cast<double>(map.pairs.size());
}

void runReference(benchmark::State& state, const Walker& map) {
    if (!map.ok()) return state.SkipWithError("no map");
    const reference::RememberedNeighbours remembered = map.remembered();
    std::vector<Graph::Connection> path;
    std::size_t next = 0;
    for (auto _ : state) {
        const Walker::Pair& pair = map.pairs[next];
        next = next + 1 == map.pairs.size() ? 0 : next + 1;
        reference::find(remembered, pair.start, pair.goal, path);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["pairs"] = static_cast<double>(map.pairs.size());
}

void BM_PathFinderHospital(benchmark::State& state) {
    runProduct(state, Walker("", kWholeMap));
}
BENCHMARK(BM_PathFinderHospital);

void BM_ReferenceHospital(benchmark::State& state) {
    runReference(state, Walker("", kWholeMap));
}
BENCHMARK(BM_ReferenceHospital);

void BM_PathFinderGenerated(benchmark::State& state) {
    runProduct(state, Walker(generatedMap(120, 90, 30), kRoomReach));
}
BENCHMARK(BM_PathFinderGenerated);

void BM_ReferenceGenerated(benchmark::State& state) {
    runReference(state, Walker(generatedMap(120, 90, 30), kRoomReach));
}
BENCHMARK(BM_ReferenceGenerated);

// From the customers' door on the right to the far corner of the beds on the left.
const Node kDoor(31, 16);
const Node kFarBed(1, 23);

// What a walk start costs the character: the search plus the steps queued on its walk path.
void BM_CharacterFindPath(benchmark::State& state) {
    Walker hospital("", kWholeMap);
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
