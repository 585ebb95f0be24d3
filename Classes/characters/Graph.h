// Graph: the four-neighbour tile graph a Character walks on.
//
// Nodes are tile coordinates (x = column from the left, y = row from the top, whole numbers held as
// floats); a connection is one step to a neighbouring tile. Neighbours are offered in the fixed order
// (x + 1, y), (x, y + 1), (x - 1, y), (x, y - 1); a neighbour counts when it lies on the map and its
// tile is no wall (Character::isWallAtTileCoord: the tile's properties hold "Wall", whatever the
// value). The step cost is 99 onto a tile Character::isDogAtTilecoord marks, else 0 (always 0 today).
// No diagonal steps.
//
// A graph is made by its character (createWithScene) and kept in the character's shared pointer; it
// only points back at that character, so it must not outlive it. The tile map's tiles never change
// while a level runs, so the walkable grid is read from the map once, on the first search, and
// reused; getConnections(n) asks the character's tile tests each time and answers the same.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Character;

class Graph {
public:
    struct Node {
        float x = -1.0f;
        float y = -1.0f;

        Node() = default;
        Node(float px, float py) : x(px), y(py) {}
        bool operator==(const Node& o) const { return x == o.x && y == o.y; }
        bool operator!=(const Node& o) const { return !(*this == o); }

        static const Node INVALID;  // (-1, -1)
    };

    struct Connection {
        Node from;
        Node to;
        float cost = 0.0f;

        Connection() = default;
        Connection(const Node& f, const Node& t, float c) : from(f), to(t), cost(c) {}

        static const Connection NONE;  // from and to INVALID, cost 0
    };

    static std::shared_ptr<Graph> createWithScene(Character* character);
    bool init(Character* character);

    Character* getCharacter() const { return _character; }

    // The enterable neighbours of n, in the order above, through the character's tile tests.
    std::vector<Connection> getConnections(const Node& n) const;
    // The same into `out` (room for four) without allocating; answers how many were written.
    int getConnections(const Node& n, Connection out[4]) const;

    // Map size in tiles (0 without a map).
    int getWidth() const {
        ensureGrid();
        return _width;
    }
    int getHeight() const {
        ensureGrid();
        return _height;
    }

    // The tiles as flags, row by row, with a border of walls one tile wide around the map: the four
    // neighbours of a tile on the map are at cell +1, +stride, -1 and -stride, all inside.
    static constexpr uint8_t WALKABLE = 1;  // on the map and not a wall
    static constexpr uint8_t DOG = 2;       // isDogAtTilecoord
    const uint8_t* getCells() const {
        ensureGrid();
        return _cells.data();
    }
    int getCellCount() const {
        ensureGrid();
        return static_cast<int>(_cells.size());
    }
    int getStride() const {
        ensureGrid();
        return _width + 2;
    }
    // The cell of a tile on the map, -1 for a node off the map or between tiles.
    int cellOf(const Node& n) const {
        ensureGrid();
        if (!(n.x >= 0 && n.y >= 0 && n.x < _width && n.y < _height)) return -1;
        const int x = static_cast<int>(n.x);
        const int y = static_cast<int>(n.y);
        if (static_cast<float>(x) != n.x || static_cast<float>(y) != n.y) return -1;
        return (y + 1) * (_width + 2) + x + 1;
    }
    // The step cost onto a cell.
    static float stepCost(uint8_t cell) { return (cell & DOG) ? 99.0f : 0.0f; }

private:
    void ensureGrid() const {
        if (!_gridRead) readGrid();
    }
    void readGrid() const;

    Character* _character = nullptr;
    mutable bool _gridRead = false;
    mutable int _width = 0;
    mutable int _height = 0;
    mutable std::vector<uint8_t> _cells;
};
