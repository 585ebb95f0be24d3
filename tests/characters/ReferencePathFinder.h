// The A* search written the plain way, as the yardstick for PathFinder: both lists are heaps over a
// vector with every lookup a scan in storage order, a fresh pair of lists per search, and neighbours
// from a callback (by default the graph's own tile tests). PathFinder must give exactly its paths.
// Shared by the characters' tests and the path-finder benchmark.
#pragma once

#include <cmath>
#include <vector>

#include "characters/Graph.h"

namespace reference {

struct Entry {
    Graph::Node node;
    Graph::Connection connection;
    int costSoFar = 0;
    int priority = 0;
};

class Heap {
public:
    bool empty() const { return entries.empty(); }
    const Entry& top() const { return entries.front(); }

    void push(const Entry& entry) {
        entries.push_back(entry);
        rise(entries.size() - 1);
    }

    void pop() {
        const std::size_t last = entries.size() - 1;
        const Entry moved = entries[last];
        std::size_t hole = 0;
        std::size_t child = 1;
        while (child < last) {
            if (child + 1 < last && entries[child + 1].priority < entries[child].priority) ++child;
            entries[hole] = entries[child];
            hole = child;
            child = 2 * hole + 1;
        }
        entries[hole] = moved;
        rise(hole);
        entries.pop_back();
    }

    // The first entry holding n in storage order, or null.
    const Entry* find(const Graph::Node& n) const {
        const std::size_t count = entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries[i].node.x == n.x && entries[i].node.y == n.y) return &entries[i];
        }
        return nullptr;
    }

    void remove(const Graph::Node& n) {
        const std::size_t count = entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries[i].node.x == n.x && entries[i].node.y == n.y) {
                entries[i].node = Graph::Node::INVALID;
                return;
            }
        }
    }

    std::vector<Entry> entries;

private:
    void rise(std::size_t index) {
        const Entry entry = entries[index];
        while (index > 0) {
            const std::size_t parent = (index - 1) / 2;
            if (!(entries[parent].priority > entry.priority)) break;
            entries[index] = entries[parent];
            index = parent;
        }
        entries[index] = entry;
    }
};

inline int manhattan(const Graph::Node& goal, const Graph::Node& n) {
    return static_cast<int>(std::fabs(goal.x - n.x) + std::fabs(goal.y - n.y));
}

constexpr int RUNAWAY = -2;

// 0 and the steps from start to goal, or -1 and no step. `neighbours(node)` gives a node's
// connections in the graph's order. A search that expands more than `stepLimit` nodes, or walks
// back more steps than that, stops with RUNAWAY.
template <class Neighbours>
int find(const Neighbours& neighbours, const Graph::Node& start, const Graph::Node& goal,
         std::vector<Graph::Connection>& path, std::size_t stepLimit = static_cast<std::size_t>(-1)) {
    path.clear();
    std::size_t steps = 0;
    Heap open;
    Heap closed;
    open.push({start, Graph::Connection::NONE, 0, manhattan(goal, start)});
    const Entry* goalEntry = nullptr;
    while (!open.empty()) {
        while (!open.empty() && open.top().node == Graph::Node::INVALID) open.pop();
        if (open.empty()) return -1;
        if (++steps > stepLimit) return RUNAWAY;
        const Entry current = open.top();
        if (current.node == goal) {
            goalEntry = &open.top();
            break;
        }
        const auto& around = neighbours(current.node);
        for (const Graph::Connection& c : around) {
            const float dx = c.to.x - c.from.x;
            const float dy = c.to.y - c.from.y;
            const float newCost =
                c.cost + std::sqrt(dx * dx + dy * dy) + static_cast<float>(current.costSoFar);
            int h = 0;
            if (const Entry* seen = closed.find(c.to)) {
                if (newCost >= static_cast<float>(seen->costSoFar)) continue;
                h = seen->priority - seen->costSoFar;
                closed.remove(c.to);
            } else if (const Entry* queued = open.find(c.to)) {
                if (newCost >= static_cast<float>(queued->costSoFar)) continue;
                h = queued->priority - queued->costSoFar;
            } else {
                h = manhattan(goal, c.to);
            }
            if (open.find(c.to)) continue;
            open.push(
                {c.to, c, static_cast<int>(newCost), static_cast<int>(newCost + static_cast<float>(h))});
        }
        open.remove(current.node);
        closed.push(current);
        if (open.empty()) return -1;
    }
    if (!goalEntry) return -1;

    Entry at = *goalEntry;
    steps = 0;
    while (at.node != start) {
        if (++steps > stepLimit) return RUNAWAY;
        path.insert(path.begin(), at.connection);
        const Entry* previous = closed.find(at.connection.from);
        if (!previous) break;
        at = *previous;
    }
    return 0;
}

inline int find(const Graph& graph, const Graph::Node& start, const Graph::Node& goal,
                std::vector<Graph::Connection>& path) {
    return find([&graph](const Graph::Node& n) { return graph.getConnections(n); }, start, goal, path);
}

// The same over a table of every tile's connections, row by row (a map `width` tiles wide).
struct RememberedNeighbours {
    const std::vector<std::vector<Graph::Connection>>* table;
    int width;
    const std::vector<Graph::Connection>& operator()(const Graph::Node& n) const {
        return (*table)[static_cast<std::size_t>(static_cast<int>(n.y) * width + static_cast<int>(n.x))];
    }
};

}  // namespace reference
