#include "Screenshot.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/Ref.h"
#include "render/Canvas.h"
#include "render/Image.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "tilemap/TMXTiledMap.h"

namespace desktop {

namespace {

const ek::Color4B kWallColour(70, 80, 100, 220);
const ek::Color4B kWalkColour(170, 225, 170, 220);

// Draws a map's tile layers in its own place, wherever the node itself sits in the tree.
class WalkWays : public ek::Node, public ek::CanvasDrawable {
public:
    explicit WalkWays(ek::TMXTiledMap* map) : _map(map) {}

    void drawOnCanvas(ek::Canvas& canvas, const ek::AffineTransform& nodeToCanvas) const override {
        const ek::AffineTransform worldToCanvas = nodeToCanvas * getWorldToNodeTransform();
        for (ek::TMXLayer* layer : _map->getLayers()) {
            const ek::AffineTransform layerToCanvas = worldToCanvas * layer->getNodeToWorldTransform();
            const ek::Size cells = layer->getLayerSize();
            const ek::Size tile = layer->getMapTileSize();
            for (int row = 0; row < static_cast<int>(cells.height); ++row) {
                for (int column = 0; column < static_cast<int>(cells.width); ++column) {
                    const ek::Vec2 at(static_cast<float>(column), static_cast<float>(row));
                    const int gid = static_cast<int>(layer->getTileGIDAt(at));
                    if (gid == 0) continue;
                    const bool wall = _map->getPropertiesForGID(gid).count("Wall") != 0;
                    canvas.fillRect(layerToCanvas, ek::Rect(layer->getPositionAt(at), tile),
                                    wall ? kWallColour : kWalkColour, ek::BlendFunc::ALPHA_PREMULTIPLIED);
                }
            }
        }
    }

private:
    ek::TMXTiledMap* _map;
};

void findMaps(ek::Node* node, std::vector<ek::TMXTiledMap*>& maps) {
    if (!node->isVisible()) return;
    if (auto* map = dynamic_cast<ek::TMXTiledMap*>(node)) maps.push_back(map);
    for (ek::Node* child : node->getChildren()) findMaps(child, maps);
}

// The picture the walk ways go just above: the last drawn of the shown sprites beside the map that
// cover the whole map.
ek::Node* backgroundOf(ek::TMXTiledMap* map) {
    if (!map->getParent()) return map;
    std::vector<ek::Node*> siblings = map->getParent()->getChildren();
    std::stable_sort(siblings.begin(), siblings.end(), [](const ek::Node* a, const ek::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    const ek::Rect area = map->getBoundingBox();
    ek::Node* best = map;
    for (ek::Node* sibling : siblings) {
        if (!dynamic_cast<ek::Sprite*>(sibling) || !sibling->isVisible()) continue;
        const ek::Rect box = sibling->getBoundingBox();
        if (box.getMinX() <= area.getMinX() + 1.0f && box.getMinY() <= area.getMinY() + 1.0f &&
            box.getMaxX() >= area.getMaxX() - 1.0f && box.getMaxY() >= area.getMaxY() - 1.0f) {
            best = sibling;
        }
    }
    return best;
}

// Walk-way nodes put in the tree for one drawing, taken out again when it is done.
class WalkWaysInTree {
public:
    explicit WalkWaysInTree(ek::Scene* scene) {
        std::vector<ek::TMXTiledMap*> maps;
        findMaps(scene, maps);
        for (ek::TMXTiledMap* map : maps) {
            auto* ways = new WalkWays(map);
            ways->autorelease();
            // A child of z 0 is drawn right after the picture (areas give their pictures no children).
            backgroundOf(map)->addChild(ways, 0);
            _added.emplace_back(ways);
        }
    }
    ~WalkWaysInTree() {
        for (const ek::RefPtr<ek::Node>& ways : _added) ways->removeFromParent();
    }

private:
    std::vector<ek::RefPtr<ek::Node>> _added;
};

}  // namespace

bool takeScreenshot(const std::string& path, std::string& error, bool walkWays) {
    ek::Director* director = ek::Director::getInstance();
    ek::Scene* scene = director->getRunningScene();
    if (!scene) {
        error = "no running scene";
        return false;
    }
    const ek::Size size = director->getWinSize();
    const int width = static_cast<int>(size.width + 0.5f);
    const int height = static_cast<int>(size.height + 0.5f);
    ek::Canvas canvas(width, height);
    canvas.clear(ek::Color4B(0, 0, 0, 255));
    {
        std::unique_ptr<WalkWaysInTree> ways(walkWays ? new WalkWaysInTree(scene) : nullptr);
        canvas.drawNode(scene);
    }

    ek::RefPtr<ek::Image> image(ek::Image::create());
    const std::vector<unsigned char> pixels = canvas.toImageData();
    if (!image->initWithRawData(pixels.data(), width, height, false)) {
        error = "cannot make a picture of " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    const std::vector<unsigned char> png = image->encodePNG(false);
    // Written here rather than by Image::saveToFile, which puts a relative path in the writable folder.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (png.empty() || !file || std::fwrite(png.data(), 1, png.size(), file.get()) != png.size() ||
        std::fflush(file.get()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace desktop
