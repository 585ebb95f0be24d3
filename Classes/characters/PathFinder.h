// PathFinder: the A* search that plans every walk over a Graph.
//
// find(graph, start, goal, heuristic, onEdge) answers 0 and calls onEdge once per step, from the step
// leaving start to the step entering goal, or answers -1 and never calls onEdge when the goal cannot
// be reached (a wall, a tile off the map, a walled-in region). Start equal to goal answers 0 with no
// step. The four-argument form uses a ManhattanDistance to the goal.
//
// Which of several equally short paths comes out is fixed, and callers rely on it being the same on
// every run: the open list is a binary heap over a sequence ordered by priority only (cost so far
// plus heuristic). A push appends and rises while the parent's priority is strictly greater; a pop
// moves the hole down to the child of smaller priority (the first child on a tie), moves the last
// entry into the final hole and lets it rise. An expanded node's entry stays where it is and is
// dropped when it reaches the top. A node's entry on the open list is never improved; a closed
// node reached more cheaply is opened again. Neighbours come in the Graph's order.
//
// A finder keeps its state between searches: one record per map cell, made current by a search
// number instead of being cleared, and heap entries of a priority and a cell. Once grown, repeated
// searches allocate nothing. onEdge must not start another search on the same finder. Engine thread
// only.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "characters/Graph.h"

class PathFinder {
public:
    using Heuristic = std::function<int(const Graph::Node&)>;
    using OnEdge = std::function<void(const Graph::Connection&)>;

    // The open list under the rules above.
    class Heap {
    public:
        struct Entry {
            int priority;
            int cell;
        };
        void clear() { _entries.clear(); }
        bool empty() const { return _entries.empty(); }
        std::size_t size() const { return _entries.size(); }
        const Entry& top() const { return _entries.front(); }
        void push(const Entry& entry);
        void pop();

    private:
        void riseFrom(std::size_t index);

        std::vector<Entry> _entries;
    };

    // |goal.x - n.x| + |goal.y - n.y|, cut toward zero.
    class ManhattanDistance {
    public:
        explicit ManhattanDistance(const Graph::Node& goal) : _goal(goal) {}
        int operator()(const Graph::Node& n) const {
            return static_cast<int>(std::fabs(_goal.x - n.x) + std::fabs(_goal.y - n.y));
        }

    private:
        Graph::Node _goal;
    };

    int find(const Graph& graph, const Graph::Node& start, const Graph::Node& goal,
             const Heuristic& heuristic, const OnEdge& onEdge);
    int find(const Graph& graph, const Graph::Node& start, const Graph::Node& goal, const OnEdge& onEdge);

    // A bound for test harnesses: a search that expands more nodes than this stops and answers
    // RAN_AWAY without calling onEdge. Unbounded unless set.
    static constexpr int RAN_AWAY = -2;
    void setStepLimit(std::size_t limit) { _stepLimit = limit; }

private:
    enum State : uint32_t { UNSEEN = 0, OPEN = 1, CLOSED = 2 };
    // A cell's part in the current search; stale unless its stamp holds the current search number.
    struct Record {
        uint32_t stamp;  // search number * 4 + State
        int costSoFar;
        int priority;
        int parent;  // cell it was reached from
        int16_t x;
        int16_t y;
    };

    template <class H>
    int search(const Graph& graph, const Graph::Node& start, const Graph::Node& goal, const H& heuristic,
               const OnEdge& onEdge);
    void beginSearch(std::size_t cells);

    Heap _open;
    std::vector<Record> _records;  // one per map cell, then one for a start off the map
    uint32_t _search = 0;
    std::size_t _stepLimit = static_cast<std::size_t>(-1);
    std::vector<int> _steps;  // cells from the goal back to the one after start
};
