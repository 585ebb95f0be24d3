#include "characters/Graph.h"

#include "base/Types.h"
#include "characters/Character.h"

const Graph::Node Graph::Node::INVALID(-1.0f, -1.0f);
const Graph::Connection Graph::Connection::NONE(Graph::Node::INVALID, Graph::Node::INVALID, 0.0f);

namespace {

const int kStepX[4] = {1, 0, -1, 0};
const int kStepY[4] = {0, 1, 0, -1};
const float kDogCost = 99.0f;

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
        if (!_character->isValidTileCoord(tile) || _character->isWallAtTileCoord(tile)) continue;
        const float cost = _character->isDogAtTilecoord(tile) ? kDogCost : 0.0f;
        connections.emplace_back(n, Node(tile.x, tile.y), cost);
    }
    return connections;
}

int Graph::getConnections(const Node& n, Connection out[4]) const {
    ensureGrid();
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        const Node to(n.x + kStepX[k], n.y + kStepY[k]);
        const int slot = slotOf(to);
        if (slot < 0 || !_walkable[slot]) continue;
        out[count++] = Connection(n, to, _dog[slot] ? kDogCost : 0.0f);
    }
    return count;
}

void Graph::readGrid() const {
    _gridRead = true;
    _width = 0;
    _height = 0;
    if (!_character || !_character->tileMap) return;
    const ek::Size size = _character->tileMap->getMapSize();
    _width = static_cast<int>(size.width);
    _height = static_cast<int>(size.height);
    _walkable.assign(static_cast<std::size_t>(_width) * _height, 0);
    _dog.assign(_walkable.size(), 0);
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            const ek::Vec2 tile(static_cast<float>(x), static_cast<float>(y));
            const std::size_t slot = static_cast<std::size_t>(y) * _width + x;
            _walkable[slot] = _character->isValidTileCoord(tile) && !_character->isWallAtTileCoord(tile);
            _dog[slot] = _character->isDogAtTilecoord(tile);
        }
    }
}
