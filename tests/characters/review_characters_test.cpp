// Review findings on the characters: each test pins one mended fault.
#include <gtest/gtest.h>

#include "CharacterTestKit.h"
#include "characters/Graph.h"
#include "characters/PathFinder.h"

namespace {

using chartest::CharacterTest;
using Node = Graph::Node;

class ReviewCharactersTest : public CharacterTest {
protected:
    Character* walkerOn(ek::TMXTiledMap* map) {
        chartest::TestArea* area = makeArea(1, map, nullptr);
        return area->addCharacter(ek::Vec2(16, 16), 3, 3, false, 77);
    }
};

TEST_F(ReviewCharactersTest, PoppingTheLastEntryForgetsItsNode) {
    Character* walker = walkerOn(chartest::mapFromRows(chartest::openFloor(4, 1)));
    PathFinder::PriorityQueue queue;
    queue.reset(walker->graph.get());
    queue.push(PathFinder::Entry{Node(2, 0), Graph::Connection::NONE, 0, 4});
    queue.pop();
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(queue.contains(Node(2, 0)));
    EXPECT_EQ(queue.indexOf(Node(2, 0)), -1);

    // Popped down from two entries, the last one goes the same way.
    queue.push(PathFinder::Entry{Node(1, 0), Graph::Connection::NONE, 0, 1});
    queue.push(PathFinder::Entry{Node(3, 0), Graph::Connection::NONE, 0, 2});
    queue.pop();
    EXPECT_TRUE(queue.contains(Node(3, 0)));
    EXPECT_FALSE(queue.contains(Node(1, 0)));
    queue.pop();
    EXPECT_FALSE(queue.contains(Node(3, 0)));
}

}  // namespace
