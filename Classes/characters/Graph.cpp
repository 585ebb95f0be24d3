/*
 * Answers which neighbouring tiles can be entered from a node, in two forms that give the same
 * steps in the same order. The vector form asks the character's tile tests on each call. The array
 * form reads flags from a grid that readGrid fills on first use and that stays as read until init
 * clears _gridRead.
 */
#include "characters/Graph.h"

#include "base/Types.h"
#include "characters/Character.h"

const Graph::Node Graph::Node::INVALID(-1.0f, -1.0f);
const Graph::Connection Graph::Connection::NONE(Graph::Node::INVALID, Graph::Node::INVALID, 0.0f);

namespace {

// Read in pairs by index: k = 1 gives (0, 1), the tile below. PathFinder::search holds the same
// order in its own tables, and the order settles ties between equal paths, so change both
// together.
const int kStepX[4] = {1, 0, -1, 0};
const int kStepY[4] = {0, 1, 0, -1};

}  // namespace

std::shared_ptr<Graph> Graph::createWithScene(Character* character) {
    auto graph = std::make_shared<Graph>();
    graph->init(character);
    return graph;
}

bool Graph::init(Character* character) {
    _character = character;
    _gridRead = false;
    return true;
}

std::vector<Graph::Connection> Graph::getConnections(const Node& n) const {
    std::vector<Connection> connections;
    if (!_character) return connections;
    for (int k = 0; k < 4; ++k) {
        const ek::Vec2 tile(n.x + kStepX[k], n.y + kStepY[k]);
        // The map test comes first, so the wall test is only asked about tiles on the map.
        if (!_character->isValidTileCoord(tile) || _character->isWallAtTileCoord(tile)) continue;
        const float cost = stepCost(_character->isDogAtTilecoord(tile) ? DOG : 0);
        connections.emplace_back(n, Node(tile.x, tile.y), cost);
    }
    return connections;
}

int Graph::getConnections(const Node& n, Connection out[4]) const {
    ensureGrid();
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        const Node to(n.x + kStepX[k], n.y + kStepY[k]);
        const int cell = cellOf(to);
        if (cell < 0 || !(_cells[static_cast<std::size_t>(cell)] & WALKABLE)) continue;
        out[count++] = Connection(n, to, stepCost(_cells[static_cast<std::size_t>(cell)]));
    }
    return count;
}

void Graph::readGrid() const {
    // Set even without a character or map: the grid is then 2 x 2 border cells, and a map that
    // arrives later is read only after another init.
    _gridRead = true;
    _width = 0;
    _height = 0;
    if (_character && _character->tileMap) {
        const ek::Size size = _character->tileMap->getMapSize();
        _width = static_cast<int>(size.width);
        _height = static_cast<int>(size.height);
    }
    const int stride = _width + 2;
    // Zero means not walkable, which makes the border act as wall. A 3 x 2 map has stride 5 and 5
    // x 4 = 20 cells; tile (2, 1) lands at 2 * 5 + 2 + 1 = 13.
    _cells.assign(static_cast<std::size_t>(stride) * (_height + 2), 0);
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const ek::Vec2 tile(static_cast<float>(x), static_cast<float>(y));
            uint8_t cell = 0;
            if (_character->isValidTileCoord(tile) && !_character->isWallAtTileCoord(tile)) cell |= WALKABLE;
            if (_character->isDogAtTilecoord(tile)) cell |= DOG;
            _cells[static_cast<std::size_t>(y + 1) * stride + x + 1] = cell;
        }
    }
}
