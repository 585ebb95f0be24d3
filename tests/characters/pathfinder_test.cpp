// The tile graph and the A* search: neighbours and walls, unreachable goals, the fixed choice among
// equally short paths, and the fast PathFinder against the plain reference on a whole area map.
#include "characters/PathFinder.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "CharacterTestKit.h"
#include "ReferencePathFinder.h"
#include "characters/Graph.h"

namespace {

using chartest::CharacterTest;
using Node = Graph::Node;
using Steps = std::vector<Graph::Connection>;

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

bool sameSteps(const Steps& a, const Steps& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].from != b[i].from || a[i].to != b[i].to || a[i].cost != b[i].cost) return false;
    }
    return true;
}

class PathFinderTest : public CharacterTest {
protected:
    // A walker on a map of its own (no station table is needed to plan paths).
    Character* walkerOn(ek::TMXTiledMap* map) {
        chartest::TestArea* area = makeArea(1, map, nullptr);
        return area->addCharacter(ek::Vec2(16, 16), 3, 3, false, 77);
    }

    int product(Character* walker, Node start, Node goal, Steps& steps) {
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
        const int result = product(walker, c.start, c.goal, fast);
        EXPECT_EQ(result, reference::find(*walker->graph, c.start, c.goal, plain));
        EXPECT_EQ(result, c.steps[0] ? 0 : -1);
        EXPECT_EQ(describe(fast), c.steps);
        EXPECT_TRUE(sameSteps(fast, plain));
    }
}

TEST_F(PathFinderTest, TiesGoRightBeforeDown) {
    Character* walker = walkerOn(chartest::mapFromRows(chartest::openFloor(3, 3)));
    Steps steps;
    ASSERT_EQ(product(walker, Node(0, 0), Node(1, 1), steps), 0);
    EXPECT_EQ(describe(steps), "(0,0)>(1,0) (1,0)>(1,1) ");
}

TEST_F(PathFinderTest, OpenFloorPathsAreManhattanLongAndRepeat) {
    Character* walker = walkerOn(chartest::mapFromRows(chartest::openFloor(7, 5)));
    for (int sy = 0; sy < 5; ++sy) {
        for (int sx = 0; sx < 7; ++sx) {
            for (int gy = 0; gy < 5; ++gy) {
                for (int gx = 0; gx < 7; ++gx) {
                    Steps first;
                    Steps again;
                    ASSERT_EQ(product(walker, Node(sx, sy), Node(gx, gy), first), 0);
                    ASSERT_EQ(product(walker, Node(sx, sy), Node(gx, gy), again), 0);
                    EXPECT_EQ(first.size(), static_cast<std::size_t>(std::abs(gx - sx) + std::abs(gy - sy)));
                    EXPECT_TRUE(sameSteps(first, again));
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
    EXPECT_TRUE(walker->isWallAtTileCoord(ek::Vec2(1, 0)));   // "false"
    EXPECT_TRUE(walker->isWallAtTileCoord(ek::Vec2(0, 1)));   // empty
    EXPECT_TRUE(walker->isWallAtTileCoord(ek::Vec2(1, 2)));   // "true"
    EXPECT_FALSE(walker->isWallAtTileCoord(ek::Vec2(2, 1)));  // properties without "Wall"
    EXPECT_FALSE(walker->isWallAtTileCoord(ek::Vec2(1, 1)));
    EXPECT_FALSE(walker->isWallAtTileCoord(ek::Vec2(5, 5)));  // off the map

    const std::vector<Graph::Connection> around = walker->graph->getConnections(Node(1, 1));
    ASSERT_EQ(around.size(), 1u);
    EXPECT_EQ(around[0].to, Node(2, 1));
    EXPECT_EQ(around[0].cost, 0.0f);
}

TEST_F(PathFinderTest, NeighboursComeRightDownLeftUp) {
    Character* walker = walkerOn(chartest::mapFromRows(chartest::openFloor(3, 3)));
    const std::vector<Graph::Connection> around = walker->graph->getConnections(Node(1, 1));
    ASSERT_EQ(around.size(), 4u);
    EXPECT_EQ(around[0].to, Node(2, 1));
    EXPECT_EQ(around[1].to, Node(1, 2));
    EXPECT_EQ(around[2].to, Node(0, 1));
    EXPECT_EQ(around[3].to, Node(1, 0));
    EXPECT_EQ(walker->graph->getConnections(Node(0, 0)).size(), 2u);
}

TEST_F(PathFinderTest, ManhattanDistanceIsWhole) {
    EXPECT_EQ(PathFinder::ManhattanDistance(Node(0, 0))(Node(3, 4)), 7);
    EXPECT_EQ(PathFinder::ManhattanDistance(Node(5, 1))(Node(2, 3)), 5);
}

TEST(PathFinderHeap, PopsSmallestPriorityFirstTakingTheFirstChildOnTies) {
    PathFinder::Heap heap;
    reference::Heap plain;
    const int priorities[] = {5, 3, 3, 7, 3, 1, 5, 3};
    for (int i = 0; i < 8; ++i) {
        heap.push({priorities[i], i});
        plain.push({Node(i, 0), Graph::Connection::NONE, 0, priorities[i]});
    }
    std::vector<int> order;
    while (!heap.empty()) {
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
        for (int y = -1; y <= graph.getHeight(); ++y) {
            for (int x = -1; x <= graph.getWidth(); ++x) {
                const std::vector<Graph::Connection> slow = graph.getConnections(Node(x, y));
                Graph::Connection fast[4];
                const int count = graph.getConnections(Node(x, y), fast);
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

// Every pair of walkable tiles of the hospital's map: the fast finder gives the reference's path,
// step for step, and reaches every tile that a breadth-first search reaches. The starts are split
// into bands of rows so that the bands run side by side.
class EveryPairTest : public PathFinderTest, public ::testing::WithParamInterface<int> {};

constexpr int kRowsPerBand = 2;

TEST_P(EveryPairTest, MatchesTheReferenceOnTheHospitalMap) {
    ek::TMXTiledMap* map = ek::TMXTiledMap::create("Phase1.tmx");
    ASSERT_NE(map, nullptr);
    Character* walker = walkerOn(map);
    const Graph& graph = *walker->graph;
    const int width = graph.getWidth();
    const int height = graph.getHeight();
    ASSERT_EQ(height % kRowsPerBand, 0);

    // The reference asks the tile tests; their answers are remembered per tile to keep this quick.
    std::vector<std::vector<Graph::Connection>> neighbours(static_cast<std::size_t>(width * height));
    std::vector<Node> walkable;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            neighbours[static_cast<std::size_t>(y * width + x)] = graph.getConnections(Node(x, y));
            if (!walker->isWallAtTileCoord(ek::Vec2(x, y))) walkable.emplace_back(x, y);
        }
    }
    const reference::RememberedNeighbours remembered{&neighbours, width};
    ASSERT_GT(walkable.size(), 500u);

    const int firstRow = GetParam() * kRowsPerBand;
    std::size_t compared = 0;
    Steps fast;
    Steps plain;
    for (const Node& start : walkable) {
        if (start.y < firstRow || start.y >= firstRow + kRowsPerBand) continue;
        // Shortest step counts from this start.
        std::vector<int> distance(static_cast<std::size_t>(width * height), -1);
        std::deque<Node> frontier{start};
        distance[static_cast<std::size_t>(start.y * width + start.x)] = 0;
        while (!frontier.empty()) {
            const Node at = frontier.front();
            frontier.pop_front();
            for (const Graph::Connection& c : remembered(at)) {
                int& d = distance[static_cast<std::size_t>(c.to.y * width + c.to.x)];
                if (d < 0) {
                    d = distance[static_cast<std::size_t>(at.y * width + at.x)] + 1;
                    frontier.push_back(c.to);
                }
            }
        }
        for (const Node& goal : walkable) {
            const int fastResult = product(walker, start, goal, fast);
            const int plainResult = reference::find(remembered, start, goal, plain);
            const int shortest = distance[static_cast<std::size_t>(goal.y * width + goal.x)];
            ASSERT_EQ(fastResult, plainResult);
            ASSERT_EQ(fastResult, shortest < 0 ? -1 : 0);
            ASSERT_TRUE(sameSteps(fast, plain))
                << "from (" << start.x << "," << start.y << ") to (" << goal.x << "," << goal.y
                << "): " << describe(fast) << "vs " << describe(plain);
            // Open entries are never improved, so around walls a path may run a little longer than
            // the shortest; it is always a connected walk from start to goal.
            if (shortest >= 0) {
                ASSERT_GE(fast.size(), static_cast<std::size_t>(shortest));
                Node at = start;
                for (const Graph::Connection& c : fast) {
                    ASSERT_EQ(c.from, at);
                    ASSERT_EQ(std::abs(c.to.x - c.from.x) + std::abs(c.to.y - c.from.y), 1.0f);
                    at = c.to;
                }
                ASSERT_EQ(at, goal);
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 0u);
}

INSTANTIATE_TEST_SUITE_P(StartRows, EveryPairTest, ::testing::Range(0, 24 / kRowsPerBand));

}  // namespace
