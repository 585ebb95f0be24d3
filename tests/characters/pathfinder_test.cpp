// The tile graph and the A* search: neighbours and walls, unreachable goals, the fixed choice among
// equally short paths, and the fast PathFinder against the plain reference on sampled pairs (every
// pair of the hospital's map in optimised builds).
#include "characters/PathFinder.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "CharacterTestKit.h"
#include "ReferencePathFinder.h"
#include "characters/Graph.h"

namespace {

using chartest::CharacterTest;
using Node = Graph::Node;
using Steps = std::vector<Graph::Connection>;

// Runs the product's search on small drawn maps and on the game's own maps, and holds its results
// against hand-written paths, a simple reference search and breadth-first distances. Each test
// gets its graph from a walker placed on the map, and a path arrives as a list of connections from
// start to goal. One finder serves all searches of a test, so state left over from an earlier
// search would show as a differing path. In the pair-by-pair tests, load() must come first, then
// distancesFrom() for a start, then compare() for each goal with those same distances.
std::string describe(const Steps& steps) {
    std::string text;
    for (const Graph::Connection& c : steps) {
        text += "(" + std::to_string(static_cast<int>(c.from.x)) + "," +
                std::to_string(static_cast<int>(c.from.y)) + ")>(" +
                std::to_string(static_cast<int>(c.to.x)) + "," + std::to_string(static_cast<int>(c.to.y)) +
                ") ";
    }
    return text;
}

// Compares in order and exactly, costs included, so two different paths of equal length do not
// pass. The sizes must be checked first, because the loop uses the length of `a` to index `b`.
bool sameSteps(const Steps& a, const Steps& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].from != b[i].from || a[i].to != b[i].to || a[i].cost != b[i].cost) return false;
    }
    return true;
}

class PathFinderTest : public CharacterTest {
protected:
    // A search that runs away fails its test at once; no search on these maps comes near this.
    PathFinderTest() { finder.setStepLimit(100000); }

    // A walker on a map of its own (no station table is needed to plan paths).
    Character* walkerOn(ek::TMXTiledMap* map) {
        chartest::TestArea* area = makeArea(1, map, nullptr);
        return area->addCharacter(ek::Vec2(16, 16), 3, 3, false, 77);
    }

    int product(Character* walker, Node start, Node goal, Steps& steps) {
        // Empties the list first, so after a failed search it holds nothing instead of the
        // previous path. The result is 0 for a path, -1 for none and RAN_AWAY when the step limit
        // stopped the search.
        steps.clear();
        return finder.find(*walker->graph, start, goal,
                           [&steps](const Graph::Connection& c) { steps.push_back(c); });
    }

    PathFinder finder;
};

TEST_F(PathFinderTest, StartEqualsGoalIsFoundWithoutSteps) {
    Character* walker = walkerOn(chartest::mapFromRows(chartest::openFloor(5, 4)));
    Steps steps;
    EXPECT_EQ(product(walker, Node(2, 1), Node(2, 1), steps), 0);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(reference::find(*walker->graph, Node(2, 1), Node(2, 1), steps), 0);
    EXPECT_TRUE(steps.empty());
}

TEST_F(PathFinderTest, UnreachableGoalsFailWithoutSteps) {
    Character* walker = walkerOn(chartest::mapFromRows({
        ".....#...",
        ".....#.#.",
        ".....#...",
        "..#..####",
    }));
    struct Case {
        const char* what;
        Node goal;
    } cases[] = {
        {"goal on a wall", Node(2, 3)},   {"walled-in tile", Node(7, 1)}, {"left of the map", Node(-1, 0)},
        {"right of the map", Node(9, 0)}, {"below the map", Node(0, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counts callbacks rather than collecting steps: a failed search must not hand out even
        // part of a path, since a caller may act on each step as it comes.
        int calls = 0;
        EXPECT_EQ(
            finder.find(*walker->graph, Node(0, 0), c.goal, [&calls](const Graph::Connection&) { ++calls; }),
            -1);
        EXPECT_EQ(calls, 0);
        Steps steps;
        EXPECT_EQ(reference::find(*walker->graph, Node(0, 0), c.goal, steps), -1);
    }
}

TEST_F(PathFinderTest, StartsOffTheMapOrBetweenTilesGoLikeTheReference) {
    Character* walker = walkerOn(chartest::mapFromRows({
        "....",
        ".#..",
        "....",
    }));
    struct Case {
        const char* what;
        Node start;
        Node goal;
        const char* steps;  // empty: no path
    } cases[] = {
        {"left of the map", Node(-1, 1), Node(0, 2), "(-1,1)>(0,1) (0,1)>(0,2) "},
        {"above the map", Node(2, -1), Node(3, 0), "(2,-1)>(2,0) (2,0)>(3,0) "},
        {"two tiles off", Node(-2, 1), Node(0, 1), ""},
        {"between tiles", Node(0.5f, 0), Node(1, 0), ""},
        {"on a wall", Node(1, 1), Node(1, 2), "(1,1)>(1,2) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Steps fast;
        Steps plain;
        // Only the tile being entered is tested, so a start on a wall or one tile off the map can
        // still step onto the floor. From (-2, 1) each neighbour is off the map too, so no path
        // begins. A start at x 0.5 finds no way to the whole tile at x 1.
        const int result = product(walker, c.start, c.goal, fast);
        EXPECT_EQ(result, reference::find(*walker->graph, c.start, c.goal, plain));
        EXPECT_EQ(result, c.steps[0] ? 0 : -1);
        // Each described step ends in a space, which is why the expected texts end in one.
        EXPECT_EQ(describe(fast), c.steps);
        EXPECT_TRUE(sameSteps(fast, plain));
    }
}

TEST_F(PathFinderTest, ASearchPastItsStepLimitStopsWithoutSteps) {
    Character* walker = walkerOn(chartest::mapFromRows(chartest::openFloor(9, 1)));
    // Replaces the fixture's 100000. The goal eight tiles along the corridor needs more than four
    // expansions, so the search gives up with RAN_AWAY, which is kept apart from -1 because a path
    // does exist.
    finder.setStepLimit(4);
    Steps steps;
    EXPECT_EQ(product(walker, Node(0, 0), Node(8, 0), steps), PathFinder::RAN_AWAY);
    EXPECT_TRUE(steps.empty());
    // The same finder must work normally again after a search that was cut short.
    EXPECT_EQ(product(walker, Node(0, 0), Node(3, 0), steps), 0);  // three expansions reach it
    EXPECT_EQ(steps.size(), 3u);
}

TEST_F(PathFinderTest, TiesGoRightBeforeDown) {
    Character* walker = walkerOn(chartest::mapFromRows(chartest::openFloor(3, 3)));
    Steps steps;
    // Going through (1,0) or (0,1) takes two steps either way. The choice is fixed, so a change in
    // neighbour order or in the heap's handling of ties can show up here as a different path.
    ASSERT_EQ(product(walker, Node(0, 0), Node(1, 1), steps), 0);
    EXPECT_EQ(describe(steps), "(0,0)>(1,0) (1,0)>(1,1) ");
}

TEST_F(PathFinderTest, OpenFloorPathsAreManhattanLongAndRepeat) {
    Character* walker = walkerOn(chartest::mapFromRows(chartest::openFloor(7, 5)));
    // Covers all 35 * 35 = 1225 pairs. With no walls the shortest way is the sum of the two axis
    // distances, so (1, 4) to (6, 0) takes 5 + 4 = 9 steps.
    for (int sy = 0; sy < 5; ++sy) {
        for (int sx = 0; sx < 7; ++sx) {
            for (int gy = 0; gy < 5; ++gy) {
                for (int gx = 0; gx < 7; ++gx) {
                    Steps first;
                    Steps again;
                    ASSERT_EQ(product(walker, Node(sx, sy), Node(gx, gy), first), 0);
                    // Repeats the search on the same finder, which must not carry anything over
                    // from the first run.
                    ASSERT_EQ(product(walker, Node(sx, sy), Node(gx, gy), again), 0);
                    EXPECT_EQ(first.size(), static_cast<std::size_t>(std::abs(gx - sx) + std::abs(gy - sy)));
                    EXPECT_TRUE(sameSteps(first, again));
                    // An empty path is right only when start and goal are the same tile. Stopping
                    // here otherwise also protects the calls to front() and back(), which are
                    // undefined on an empty vector.
                    ASSERT_FALSE(first.empty() && (sx != gx || sy != gy));
                    if (!first.empty()) {
                        EXPECT_EQ(first.front().from, Node(sx, sy));
                        EXPECT_EQ(first.back().to, Node(gx, gy));
                    }
                }
            }
        }
    }
}

TEST_F(PathFinderTest, WallsAreFoundByTheirKeyWhateverTheValue) {
    Character* walker = walkerOn(chartest::mapFromRows({
        ".f.",
        "e.c",
        ".#.",
    }));
    // What counts is that the "Wall" key is present, not what it says. Reading the value instead
    // would open this tile and the one with the empty value.
    EXPECT_TRUE(walker->isWallAtTileCoord(ek::Vec2(1, 0)));   // "false"
    EXPECT_TRUE(walker->isWallAtTileCoord(ek::Vec2(0, 1)));   // empty
    EXPECT_TRUE(walker->isWallAtTileCoord(ek::Vec2(1, 2)));   // "true"
    EXPECT_FALSE(walker->isWallAtTileCoord(ek::Vec2(2, 1)));  // properties without "Wall"
    EXPECT_FALSE(walker->isWallAtTileCoord(ek::Vec2(1, 1)));
    EXPECT_FALSE(walker->isWallAtTileCoord(ek::Vec2(5, 5)));  // off the map

    const std::vector<Graph::Connection> around = walker->graph->getConnections(Node(1, 1));
    // Three of the four neighbours of (1, 1) are walls by their key, which leaves the right-hand
    // tile with its keyless properties.
    ASSERT_EQ(around.size(), 1u);
    EXPECT_EQ(around[0].to, Node(2, 1));
    EXPECT_EQ(around[0].cost, 0.0f);
}

TEST_F(PathFinderTest, NeighboursComeRightDownLeftUp) {
    Character* walker = walkerOn(chartest::mapFromRows(chartest::openFloor(3, 3)));
    const std::vector<Graph::Connection> around = walker->graph->getConnections(Node(1, 1));
    ASSERT_EQ(around.size(), 4u);
    // The order is part of the contract, since it helps decide which of several equally short
    // paths is taken.
    EXPECT_EQ(around[0].to, Node(2, 1));
    EXPECT_EQ(around[1].to, Node(1, 2));
    EXPECT_EQ(around[2].to, Node(0, 1));
    EXPECT_EQ(around[3].to, Node(1, 0));
    // In the top left corner the left and upper neighbours lie off the map, so only right and down
    // remain.
    EXPECT_EQ(walker->graph->getConnections(Node(0, 0)).size(), 2u);
}

TEST_F(PathFinderTest, ManhattanDistanceIsWhole) {
    // The distance is |3 - 0| + |4 - 0| = 7, and below it is |5 - 2| + |1 - 3| = 5. It comes back
    // as a whole number although node coordinates are floats.
    EXPECT_EQ(PathFinder::ManhattanDistance(Node(0, 0))(Node(3, 4)), 7);
    EXPECT_EQ(PathFinder::ManhattanDistance(Node(5, 1))(Node(2, 3)), 5);
}

TEST(PathFinderHeap, PopsSmallestPriorityFirstTakingTheFirstChildOnTies) {
    PathFinder::Heap heap;
    reference::Heap plain;
    // The four entries of priority 3 are numbers 1, 2, 4 and 7, and they leave the heap as 4, 7,
    // 1, 2. Ties thus follow the heap's shape and not the order of pushing. A heap with another
    // tie rule would be just as correct at sorting but would lead the search along other paths.
    const int priorities[] = {5, 3, 3, 7, 3, 1, 5, 3};
    for (int i = 0; i < 8; ++i) {
        heap.push({priorities[i], i});
        plain.push({Node(i, 0), Graph::Connection::NONE, 0, priorities[i]});
    }
    std::vector<int> order;
    while (!heap.empty()) {
        // Both heaps carry the entry's number, one as its cell and the other as the node's x, so
        // equal priorities can still be told apart.
        ASSERT_EQ(heap.top().cell, static_cast<int>(plain.top().node.x));
        order.push_back(heap.top().cell);
        heap.pop();
        plain.pop();
    }
    EXPECT_EQ(order, (std::vector<int>{5, 4, 7, 1, 2, 0, 6, 3}));
}

TEST_F(PathFinderTest, FastNeighboursMatchTheTileTestsOnEveryAreaMap) {
    for (int areaNumber = 1; areaNumber <= 5; ++areaNumber) {
        SCOPED_TRACE("Phase" + std::to_string(areaNumber));
        ek::TMXTiledMap* map = ek::TMXTiledMap::create("Phase" + std::to_string(areaNumber) + ".tmx");
        ASSERT_NE(map, nullptr);
        Character* walker = walkerOn(map);
        const Graph& graph = *walker->graph;
        // Runs from -1 up to and including the height, and likewise for x, so the ring of tiles
        // just outside the map is checked as well as the map itself.
        for (int y = -1; y <= graph.getHeight(); ++y) {
            for (int x = -1; x <= graph.getWidth(); ++x) {
                const std::vector<Graph::Connection> slow = graph.getConnections(Node(x, y));
                // Four places are enough, one for each direction; the fast version writes into the
                // caller's array and returns how many it filled.
                Graph::Connection fast[4];
                const int count = graph.getConnections(Node(x, y), fast);
                // Stops on a differing count, because the loop below indexes both lists with it.
                ASSERT_EQ(static_cast<std::size_t>(count), slow.size()) << x << "," << y;
                for (int i = 0; i < count; ++i) {
                    EXPECT_EQ(fast[i].to, slow[static_cast<std::size_t>(i)].to);
                    EXPECT_EQ(fast[i].cost, slow[static_cast<std::size_t>(i)].cost);
                }
            }
        }
        walker->removeFromParent();
    }
}

// The fast finder against the reference, pair by pair: the same answer and the same path step for
// step, every tile that a breadth-first search reaches is reached, and each path is a connected walk.
// Both searches run under a step bound, so one that runs away fails at once instead of by time-out.
class PathIdentityTest : public PathFinderTest {
protected:
    // Must run before any other helper of this class, as they all rely on the sizes and lists it
    // fills. A failed assertion here ends only load(), not the test that called it.
    void load(ek::TMXTiledMap* map) {
        ASSERT_NE(map, nullptr);
        walker = walkerOn(map);
        const Graph& graph = *walker->graph;
        width = graph.getWidth();
        height = graph.getHeight();
        // The reference asks the tile tests; their answers are remembered per tile to keep this quick.
        neighbours.assign(static_cast<std::size_t>(width * height), {});
        walkable.clear();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                neighbours[static_cast<std::size_t>(y * width + x)] = graph.getConnections(Node(x, y));
                if (!walker->isWallAtTileCoord(ek::Vec2(x, y))) walkable.emplace_back(x, y);
            }
        }
    }

    // Shortest step counts from start to every tile, -1 where it cannot be reached.
    std::vector<int> distancesFrom(const Node& start) const {
        const reference::RememberedNeighbours remembered{&neighbours, width};
        // The -1 serves twice: as the mark of a tile not yet seen during the search, and as the
        // answer for one that cannot be reached.
        std::vector<int> distance(static_cast<std::size_t>(width * height), -1);
        std::deque<Node> frontier{start};
        distance[index(start)] = 0;
        while (!frontier.empty()) {
            // Copied and not bound by reference, because pop_front() destroys the element.
            const Node at = frontier.front();
            frontier.pop_front();
            for (const Graph::Connection& c : remembered(at)) {
                int& d = distance[index(c.to)];
                // A tile gets its distance when it is queued, so it enters the queue once. The
                // queue hands out tiles in order of distance, so the first way to reach a tile is
                // also a shortest one.
                if (d < 0) {
                    d = distance[index(at)] + 1;
                    frontier.push_back(c.to);
                }
            }
        }
        return distance;
    }

    // Needs `distance` to come from the same start. The assertions go from coarse to fine: runaway
    // first, then the result, then the steps, so a failure names the simplest thing that went
    // wrong.
    void compare(const Node& start, const Node& goal, const std::vector<int>& distance) {
        const reference::RememberedNeighbours remembered{&neighbours, width};
        // A closed tile may be opened again, but never more than a few times.
        const std::size_t limit = static_cast<std::size_t>(16 * width * height);
        finder.setStepLimit(limit);
        const int fastResult = product(walker, start, goal, fast);
        const int plainResult = reference::find(remembered, start, goal, plain, limit);
        const int shortest = distance[index(goal)];
        ASSERT_NE(fastResult, PathFinder::RAN_AWAY) << "the fast search ran away " << where(start, goal);
        ASSERT_NE(plainResult, reference::RUNAWAY) << "the reference ran away " << where(start, goal);
        ASSERT_EQ(fastResult, plainResult) << where(start, goal);
        // The breadth-first answer is a third opinion: it catches a mistake about reachability
        // that the fast search and the reference share.
        ASSERT_EQ(fastResult, shortest < 0 ? -1 : 0) << where(start, goal);
        ASSERT_TRUE(sameSteps(fast, plain))
            << where(start, goal) << ": " << describe(fast) << "vs " << describe(plain);
        // Open entries are never improved, so around walls a path may run a little longer than the
        // shortest; it is always a connected walk from start to goal.
        if (shortest >= 0) {
            ASSERT_GE(fast.size(), static_cast<std::size_t>(shortest));
            Node at = start;
            // Follows the path tile by tile: each step must begin where the last one ended and
            // move by exactly one tile along one axis. For an empty path the loop is skipped and
            // the final check demands that start equals goal.
            for (const Graph::Connection& c : fast) {
                ASSERT_EQ(c.from, at);
                ASSERT_EQ(std::abs(c.to.x - c.from.x) + std::abs(c.to.y - c.from.y), 1.0f);
                at = c.to;
            }
            ASSERT_EQ(at, goal);
        }
        // Reached only when all assertions above held, so the totals checked at the end of the
        // tests count pairs that matched, not pairs that were tried.
        ++compared;
    }

    // `starts` random starts, each with `goals` random goals, the same on every run.
    void compareSample(unsigned seed, int starts, int goals) {
        // The standard fixes this generator's output, and the plain remainder below keeps the
        // picks equal on each platform, which the library's distributions do not promise.
        // `walkable` must not be empty, as its size is the divisor. Start and goal may turn out to
        // be the same tile.
        std::mt19937 random(seed);
        const auto pick = [&] { return walkable[random() % walkable.size()]; };
        for (int s = 0; s < starts; ++s) {
            const Node start = pick();
            // Worked out once per start and shared by all its goals, so 120 starts with 25 goals
            // need 120 floods and not 3000.
            const std::vector<int> distance = distancesFrom(start);
            for (int g = 0; g < goals; ++g) {
                const Node goal = pick();
                compare(start, goal, distance);
                // An assertion that fails inside compare() returns only from compare(); without
                // this check the loops would go on and repeat the failure for many pairs.
                if (HasFatalFailure()) return;
            }
        }
    }

    // Expects whole coordinates on the map. With a width of 32, tile (5, 2) gives 2 * 32 + 5 = 69.
    // The sum is done in floats, which hold whole numbers of this size exactly.
    std::size_t index(const Node& n) const { return static_cast<std::size_t>(n.y * width + n.x); }
    static std::string where(const Node& start, const Node& goal) {
        return "from (" + std::to_string(static_cast<int>(start.x)) + "," +
               std::to_string(static_cast<int>(start.y)) + ") to (" +
               std::to_string(static_cast<int>(goal.x)) + "," + std::to_string(static_cast<int>(goal.y)) +
               ")";
    }

    Character* walker = nullptr;
    int width = 0;
    int height = 0;
    std::vector<std::vector<Graph::Connection>> neighbours;
    std::vector<Node> walkable;
    std::size_t compared = 0;
    Steps fast;
    Steps plain;
};

TEST_F(PathIdentityTest, AFixedSampleOfPairsOnTheHospitalMapMatchesTheReference) {
    load(ek::TMXTiledMap::create("Phase1.tmx"));
    // Guards against a map that loads but is nearly all wall, where a sample would match without
    // proving much.
    ASSERT_GT(walkable.size(), 500u);
    compareSample(1201u, 120, 25);
    // 120 starts * 25 goals; a lower count means the sample broke off early.
    EXPECT_EQ(compared, 3000u);
}

TEST_F(PathIdentityTest, AFixedSampleOfPairsOnARandomlyWalledMapMatchesTheReference) {
    // 32 x 24 tiles, about 30 percent walls: pockets that cannot be reached, and closed tiles that
    // a cheaper way opens again.
    std::mt19937 random(909u);
    std::vector<std::string> rows(24, std::string(32, '.'));
    for (std::string& row : rows) {
        for (char& tile : row) {
            // Remainders 0 to 29 out of 100 become walls. The tiles are drawn row by row from a
            // fixed seed, so changing the order of the loops would give a different map.
            if (random() % 100u < 30u) tile = '#';
        }
    }
    load(chartest::mapFromRows(rows));
    compareSample(4242u, 60, 25);
    EXPECT_EQ(compared, 1500u);
}

// Every pair of walkable tiles of the hospital's map, the starts split into bands of two rows that
// run side by side. Only optimised builds run it (seconds there, minutes unoptimised); the sample
// above stands for it in the others.
class EveryPairTest : public PathIdentityTest, public ::testing::WithParamInterface<int> {};

constexpr int kRowsPerBand = 2;

TEST_P(EveryPairTest, MatchesTheReferenceOnTheHospitalMap) {
    load(ek::TMXTiledMap::create("Phase1.tmx"));
    // With a row left over, the last band would not be full and the division in the instantiation
    // below would drop that row unnoticed.
    ASSERT_EQ(height % kRowsPerBand, 0);
    ASSERT_GT(walkable.size(), 500u);
    const int firstRow = GetParam() * kRowsPerBand;
    for (const Node& start : walkable) {
        // Band 3, for example, starts at row 6 and takes the walkable tiles of rows 6 and 7; each
        // start is thus handled by exactly one band.
        if (start.y < firstRow || start.y >= firstRow + kRowsPerBand) continue;
        const std::vector<int> distance = distancesFrom(start);
        for (const Node& goal : walkable) {
            compare(start, goal, distance);
            if (HasFatalFailure()) return;
        }
    }
    // Each band must hold at least one walkable start, so a band that tested nothing does not pass
    // silently.
    EXPECT_GT(compared, 0u);
}

// Without NDEBUG the suite below is not instantiated, and GoogleTest would report a parameterised
// test without instances as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryPairTest);
#ifdef NDEBUG
// Range leaves out its end, so 24 / 2 gives the bands 0 to 11. The 24 has to be written out and
// kept equal to the map's row count, because parameters are generated before any map is loaded.
INSTANTIATE_TEST_SUITE_P(WholeMap, EveryPairTest, ::testing::Range(0, 24 / kRowsPerBand),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Band 3 is named Rows6To7. GoogleTest wants these names unique and
                             // free of spaces and punctuation, and they make a single band easy to
                             // select by filter.
                             const int first = info.param * kRowsPerBand;
                             return "Rows" + std::to_string(first) + "To" +
                                    std::to_string(first + kRowsPerBand - 1);
                         });
#endif

}  // namespace
