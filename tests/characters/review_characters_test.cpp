// Review findings on the characters: each test pins one mended fault.
#include <gtest/gtest.h>

#include "characters/PathFinder.h"

namespace {

TEST(ReviewPathFinderHeap, PoppingTheLastEntryForgetsItsNode) {
    PathFinder::Heap heap;
    heap.push({4, 2});
    heap.pop();
    EXPECT_TRUE(heap.empty());

    // Popped down from two entries, the last one goes the same way.
    heap.push({1, 1});
    heap.push({2, 3});
    heap.pop();
    ASSERT_EQ(heap.size(), 1u);
    EXPECT_EQ(heap.top().cell, 3);
    heap.pop();
    EXPECT_TRUE(heap.empty());
    heap.pop();  // popping an empty heap changes nothing
    EXPECT_TRUE(heap.empty());
}

}  // namespace
