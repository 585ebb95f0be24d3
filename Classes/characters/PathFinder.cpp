#include "characters/PathFinder.h"

#include <cmath>

void PathFinder::Heap::riseFrom(std::size_t index) {
    const Entry entry = _entries[index];
    while (index > 0) {
        const std::size_t parent = (index - 1) / 2;
        if (!(_entries[parent].priority > entry.priority)) break;
        _entries[index] = _entries[parent];
        index = parent;
    }
    _entries[index] = entry;
}

void PathFinder::Heap::push(const Entry& entry) {
    _entries.push_back(entry);
    riseFrom(_entries.size() - 1);
}

void PathFinder::Heap::pop() {
    if (_entries.empty()) return;
    const std::size_t last = _entries.size() - 1;
    if (last == 0) {
        _entries.pop_back();
        return;
    }
    const Entry moved = _entries[last];
    // The hole walks down over the entries before the last one, which then fills it.
    std::size_t hole = 0;
    std::size_t child = 1;
    while (child < last) {
        if (child + 1 < last && _entries[child + 1].priority < _entries[child].priority) ++child;
        _entries[hole] = _entries[child];
        hole = child;
        child = 2 * hole + 1;
    }
    _entries[hole] = moved;
    riseFrom(hole);
    _entries.pop_back();
}

int PathFinder::find(const Graph& graph, const Graph::Node& start, const Graph::Node& goal,
                     const OnEdge& onEdge) {
    return search(graph, start, goal, ManhattanDistance(goal), onEdge);
}

int PathFinder::find(const Graph& graph, const Graph::Node& start, const Graph::Node& goal,
                     const Heuristic& heuristic, const OnEdge& onEdge) {
    return search(graph, start, goal, heuristic, onEdge);
}

void PathFinder::beginSearch(std::size_t cells) {
    if (_records.size() < cells) _records.resize(cells, Record{0, 0, 0, -1, 0, 0});
    // Stamps hold the search number in their upper 30 bits; before it wraps, forget every stamp.
    if (++_search >= (1u << 30)) {
        for (Record& record : _records) record.stamp = 0;
        _search = 1;
    }
    _open.clear();
}

template <class H>
int PathFinder::search(const Graph& graph, const Graph::Node& start, const Graph::Node& goal,
                       const H& heuristic, const OnEdge& onEdge) {
    // The unused-entry marker as a start is dropped before it is looked at.
    if (start == Graph::Node::INVALID) return -1;

    const uint8_t* cells = graph.getCells();
    const int stride = graph.getStride();
    const int offMap = graph.getCellCount();  // the record of a start off the map
    beginSearch(static_cast<std::size_t>(offMap) + 1);
    const uint32_t open = _search * 4 + OPEN;
    const uint32_t closed = _search * 4 + CLOSED;
    Record* records = _records.data();

    const int startCell = graph.cellOf(start) >= 0 ? graph.cellOf(start) : offMap;
    const int goalCell = goal == start ? startCell : graph.cellOf(goal);
    Record& first = records[startCell];
    first = Record{open, 0, heuristic(start), -1, 0, 0};
    if (startCell != offMap) {
        first.x = static_cast<int16_t>(start.x);
        first.y = static_cast<int16_t>(start.y);
    }
    _open.push({first.priority, startCell});

    // Neighbours in the Graph's order: right, down, left, up.
    const int offsets[4] = {1, stride, -1, -stride};
    const int stepX[4] = {1, 0, -1, 0};
    const int stepY[4] = {0, 1, 0, -1};
    std::size_t expanded = 0;
    for (;;) {
        // Entries of expanded nodes are dropped as they reach the top. A node opened again has a
        // lower priority than its older entries, so the priority tells the live entry apart.
        while (!_open.empty()) {
            const Heap::Entry& top = _open.top();
            const Record& record = records[top.cell];
            if (record.stamp == open && record.priority == top.priority) break;
            _open.pop();
        }
        if (_open.empty()) return -1;
        const int current = _open.top().cell;
        if (current == goalCell) break;

        Record& at = records[current];
        auto reach = [&](int cell, float stepCost, int x, int y) {
            const int newCost = static_cast<int>(stepCost) + 1 + at.costSoFar;
            Record& next = records[cell];
            int h;
            if (next.stamp == closed) {
                if (newCost >= next.costSoFar) return;
                h = next.priority - next.costSoFar;
            } else if (next.stamp == open) {
                return;  // never improved, however much cheaper this way is
            } else {
                h = heuristic(Graph::Node(static_cast<float>(x), static_cast<float>(y)));
                next.x = static_cast<int16_t>(x);
                next.y = static_cast<int16_t>(y);
            }
            next.stamp = open;
            next.costSoFar = newCost;
            next.priority = static_cast<int>(static_cast<float>(newCost) + static_cast<float>(h));
            next.parent = current;
            _open.push({next.priority, cell});
        };
        if (current != offMap) {
            for (int k = 0; k < 4; ++k) {
                const int cell = current + offsets[k];
                const uint8_t flags = cells[cell];
                if (flags & Graph::WALKABLE)
                    reach(cell, Graph::stepCost(flags), at.x + stepX[k], at.y + stepY[k]);
            }
        } else {
            Graph::Connection around[4];
            const int count = graph.getConnections(start, around);
            for (int k = 0; k < count; ++k) {
                reach(graph.cellOf(around[k].to), around[k].cost, static_cast<int>(around[k].to.x),
                      static_cast<int>(around[k].to.y));
            }
        }
        at.stamp = closed;
        if (++expanded > _stepLimit) return RAN_AWAY;
    }

    // Back from the goal over the closed records; a step whose origin was opened again since (its
    // record no longer closed) ends the walk there, and no walk is longer than the expansions.
    auto nodeOf = [&](int cell) {
        return cell == offMap ? start : Graph::Node(records[cell].x, records[cell].y);
    };
    _steps.clear();
    int cell = goalCell;
    while (cell != startCell && _steps.size() < expanded + 1) {
        _steps.push_back(cell);
        cell = records[cell].parent;
        if (records[cell].stamp != closed) break;
    }
    for (auto step = _steps.rbegin(); step != _steps.rend(); ++step) {
        const int to = *step;
        onEdge(Graph::Connection(nodeOf(records[to].parent), nodeOf(to), Graph::stepCost(cells[to])));
    }
    return 0;
}
