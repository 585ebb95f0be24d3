#include "characters/PathFinder.h"

#include <cmath>
#include <cstdlib>

#include "base/Log.h"

void PathFinder::PriorityQueue::reset(const Graph* graph) {
    _graph = graph;
    _entries.clear();
    const int slots = graph ? graph->getWidth() * graph->getHeight() : 0;
    _indexOfSlot.assign(static_cast<std::size_t>(slots), -1);
}

void PathFinder::PriorityQueue::place(std::size_t index, const Entry& entry) {
    _entries[index] = entry;
    const int slot = _graph ? _graph->slotOf(entry.node) : -1;
    if (slot >= 0) _indexOfSlot[static_cast<std::size_t>(slot)] = static_cast<int>(index);
}

void PathFinder::PriorityQueue::riseFrom(std::size_t index) {
    const Entry entry = _entries[index];
    while (index > 0) {
        const std::size_t parent = (index - 1) / 2;
        if (!(_entries[parent].priority > entry.priority)) break;
        place(index, _entries[parent]);
        index = parent;
    }
    place(index, entry);
}

void PathFinder::PriorityQueue::push(const Entry& entry) {
    _entries.push_back(entry);
    riseFrom(_entries.size() - 1);
}

void PathFinder::PriorityQueue::pop() {
    if (_entries.empty()) return;
    const int topSlot = _graph ? _graph->slotOf(_entries.front().node) : -1;
    if (topSlot >= 0) _indexOfSlot[static_cast<std::size_t>(topSlot)] = -1;

    const std::size_t last = _entries.size() - 1;
    if (last == 0) {
        // The top is the last entry: nothing moves in, and its node must stay forgotten.
        _entries.pop_back();
        return;
    }
    const Entry moved = _entries[last];
    // The hole walks down over the entries before the last one, which then fills it.
    std::size_t hole = 0;
    std::size_t child = 1;
    while (child < last) {
        if (child + 1 < last && _entries[child + 1].priority < _entries[child].priority) ++child;
        place(hole, _entries[child]);
        hole = child;
        child = 2 * hole + 1;
    }
    _entries[hole] = moved;
    riseFrom(hole);
    _entries.pop_back();
}

int PathFinder::PriorityQueue::indexOf(const Graph::Node& n) const {
    const int slot = _graph ? _graph->slotOf(n) : -1;
    if (slot >= 0) return _indexOfSlot[static_cast<std::size_t>(slot)];
    // Off the map (only a start tile can be): scan, as few entries ever lie there.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].node == n) return static_cast<int>(i);
    }
    return -1;
}

void PathFinder::PriorityQueue::remove(const Graph::Node& n) {
    const int index = indexOf(n);
    if (index < 0) {
        ek::logError("Assert failed: PathFinder::PriorityQueue::remove of a node not queued (%g, %g)", n.x,
                     n.y);
        return;
    }
    const int slot = _graph ? _graph->slotOf(n) : -1;
    if (slot >= 0) _indexOfSlot[static_cast<std::size_t>(slot)] = -1;
    _entries[static_cast<std::size_t>(index)].node = Graph::Node::INVALID;
}

int PathFinder::ManhattanDistance::operator()(const Graph::Node& n) const {
    return static_cast<int>(std::fabs(_goal.x - n.x) + std::fabs(_goal.y - n.y));
}

int PathFinder::find(const Graph& graph, const Graph::Node& start, const Graph::Node& goal,
                     const OnEdge& onEdge) {
    return search(graph, start, goal, ManhattanDistance(goal), onEdge);
}

int PathFinder::find(const Graph& graph, const Graph::Node& start, const Graph::Node& goal,
                     const Heuristic& heuristic, const OnEdge& onEdge) {
    return search(graph, start, goal, heuristic, onEdge);
}

template <class H>
int PathFinder::search(const Graph& graph, const Graph::Node& start, const Graph::Node& goal,
                       const H& heuristic, const OnEdge& onEdge) {
    _open.reset(&graph);
    _closed.reset(&graph);
    _open.push(Entry{start, Graph::Connection::NONE, 0, heuristic(start)});

    bool found = false;
    Entry current;
    while (!_open.empty()) {
        while (!_open.empty() && _open.top().node == Graph::Node::INVALID) _open.pop();
        if (_open.empty()) break;
        current = _open.top();
        if (current.node == goal) {
            found = true;
            break;
        }

        Graph::Connection connections[4];
        const int count = graph.getConnections(current.node, connections);
        for (int i = 0; i < count; ++i) {
            const Graph::Connection& c = connections[i];
            const float dx = c.to.x - c.from.x;
            const float dy = c.to.y - c.from.y;
            const float newCost =
                c.cost + std::sqrt(dx * dx + dy * dy) + static_cast<float>(current.costSoFar);
            int h = 0;
            const int closedIndex = _closed.indexOf(c.to);
            if (closedIndex >= 0) {
                const Entry& seen = _closed.at(closedIndex);
                if (newCost >= static_cast<float>(seen.costSoFar)) continue;
                h = seen.priority - seen.costSoFar;
                _closed.remove(c.to);
                if (_open.contains(c.to)) continue;
            } else {
                // A node on the open list is never improved, however much cheaper this way is.
                if (_open.contains(c.to)) continue;
                h = heuristic(c.to);
            }
            _open.push(
                Entry{c.to, c, static_cast<int>(newCost), static_cast<int>(newCost + static_cast<float>(h))});
        }
        _open.remove(current.node);
        _closed.push(current);
    }
    if (!found) return -1;

    _steps.clear();
    const std::size_t maxSteps = _closed.size() + 1;
    Entry at = current;
    while (at.node != start && _steps.size() < maxSteps) {
        _steps.push_back(at.connection);
        const int index = _closed.indexOf(at.connection.from);
        if (index < 0) break;  // every step's origin was expanded, so this cannot happen
        at = _closed.at(index);
    }
    for (auto step = _steps.rbegin(); step != _steps.rend(); ++step) onEdge(*step);
    return 0;
}
