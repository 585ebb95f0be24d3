// PathFinder: the A* search that plans every walk over a Graph.
//
// find(graph, start, goal, heuristic, onEdge) answers 0 and calls onEdge once per step, from the step
// leaving start to the step entering goal, or answers -1 and never calls onEdge when the goal cannot
// be reached (a wall, a tile off the map, a walled-in region). Start equal to goal answers 0 with no
// step. The four-argument form uses a ManhattanDistance to the goal.
//
// Which of several equally short paths comes out is fixed, and callers rely on it being the same on
// every run: both lists (open and closed) are binary heaps over a sequence ordered by priority only
// (cost so far plus heuristic). A push appends and rises while the parent's priority is strictly
// greater; a pop moves the hole down to the child of smaller priority (the first child on a tie),
// moves the last entry into the final hole and lets it rise. Removing an entry marks its node
// INVALID in place; invalid entries are dropped when they reach the top. A node's entry on the open
// list is never improved. Neighbours come in the Graph's order.
//
// A finder keeps its lists between searches so that repeated searches allocate nothing once the
// lists have grown; lookups go through per-tile index maps instead of scanning. onEdge must not start
// another search on the same finder. Engine thread only.
#pragma once

#include <functional>
#include <vector>

#include "characters/Graph.h"

class PathFinder {
public:
    using Heuristic = std::function<int(const Graph::Node&)>;
    using OnEdge = std::function<void(const Graph::Connection&)>;

    struct Entry {
        Graph::Node node;
        Graph::Connection connection;  // how the node was reached; NONE for the start
        int costSoFar = 0;
        int priority = 0;
    };

    class PriorityQueue {
    public:
        // Empties the queue and sizes its index map for the graph's tiles.
        void reset(const Graph* graph);
        bool empty() const { return _entries.empty(); }
        std::size_t size() const { return _entries.size(); }
        const Entry& top() const { return _entries.front(); }
        const Entry& at(int index) const { return _entries[static_cast<std::size_t>(index)]; }
        void push(const Entry& entry);
        void pop();
        // Storage index of the entry holding n, or -1.
        int indexOf(const Graph::Node& n) const;
        bool contains(const Graph::Node& n) const { return indexOf(n) >= 0; }
        // Marks n's entry removed (its node becomes INVALID). A node that is not queued is a
        // programming error: it logs an assertion line and changes nothing.
        void remove(const Graph::Node& n);

    private:
        void place(std::size_t index, const Entry& entry);
        void riseFrom(std::size_t index);

        const Graph* _graph = nullptr;
        std::vector<Entry> _entries;
        std::vector<int> _indexOfSlot;  // per tile slot: storage index of its live entry, or -1
    };

    // |goal.x - n.x| + |goal.y - n.y|, cut toward zero.
    class ManhattanDistance {
    public:
        explicit ManhattanDistance(const Graph::Node& goal) : _goal(goal) {}
        int operator()(const Graph::Node& n) const;

    private:
        Graph::Node _goal;
    };

    int find(const Graph& graph, const Graph::Node& start, const Graph::Node& goal,
             const Heuristic& heuristic, const OnEdge& onEdge);
    int find(const Graph& graph, const Graph::Node& start, const Graph::Node& goal, const OnEdge& onEdge);

private:
    template <class H>
    int search(const Graph& graph, const Graph::Node& start, const Graph::Node& goal, const H& heuristic,
               const OnEdge& onEdge);

    PriorityQueue _open;
    PriorityQueue _closed;
    std::vector<Graph::Connection> _steps;  // goal back to start
};
