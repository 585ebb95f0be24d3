/*
 * Draws the running scene into a canvas in memory and writes it as a PNG. On request, coloured
 * cells for the tile maps are first hung into the scene as extra nodes, so that they are drawn in
 * the right order between background and figures, and are taken out again before the pixels are
 * read. The pixels are then encoded in memory, and the file is written from those bytes.
 */
#include "Screenshot.h"

#include <algorithm>
#include <cstdio>
#include <csetjmp>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <png.h>

#include "base/Ref.h"
#include "render/Canvas.h"
#include "render/Image.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "tilemap/TMXTiledMap.h"

namespace desktop {

namespace {

// Not fully opaque, so the background still shows faintly through the cells.
const ek::Color4B kWallColour(70, 80, 100, 220);
const ek::Color4B kWalkColour(170, 225, 170, 220);

// The shot's PNG bytes: a palette picture when it has at most 256 colours (the flat placeholders
// nearly always do; the committed references stay small), else RGB; best compression either way.
// Empty on failure.
std::vector<unsigned char> encodeShot(const std::vector<unsigned char>& rgba, int width, int height) {
    // Maps each colour to its place in the palette, in order of first appearance.
    std::unordered_map<uint32_t, int> index;
    std::vector<png_color> palette;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    // Stops once a 257th colour turns up, as the picture is then RGB and the palette is no longer
    // needed.
    for (std::size_t i = 0; i < count && palette.size() <= 256; ++i) {
        const unsigned char* p = rgba.data() + i * 4;
        // Red, green and blue packed into one number: (1, 2, 3) gives 0x010203. Alpha is left out,
        // here and in the file.
        const uint32_t key = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        if (index.emplace(key, static_cast<int>(palette.size())).second) palette.push_back({p[0], p[1], p[2]});
    }
    const bool paletted = palette.size() <= 256;

    std::vector<unsigned char> bytes;
    // Wide enough for RGB; a palette row uses just the first third.
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, which then returns empty. The vectors
    // are made above it, so that return still destroys them; an object with a destructor made
    // further down would be skipped by the jump.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp writer, png_bytep data, png_size_t length) {
            auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(writer));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 paletted ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (paletted) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = rgba.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = src + x * 4;
            if (paletted) {
                // The first pass saw every pixel of a paletted picture, so this lookup finds its
                // colour and adds none.
                row[x] = static_cast<unsigned char>(index[(uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]]);
            } else {
                row[x * 3] = p[0];
                row[x * 3 + 1] = p[1];
                row[x * 3 + 2] = p[2];
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// Draws a map's tile layers in its own place, wherever the node itself sits in the tree.
class WalkWays : public ek::Node, public ek::CanvasDrawable {
public:
    // The map is not owned and has to outlive the node, which lasts for one drawing.
    explicit WalkWays(ek::TMXTiledMap* map) : _map(map) {}

    void drawOnCanvas(ek::Canvas& canvas, const ek::AffineTransform& nodeToCanvas) const override {
        // Undoes the node's own placement: a point goes from the layer to the world, and from
        // there through this node to the canvas.
        const ek::AffineTransform worldToCanvas = nodeToCanvas * getWorldToNodeTransform();
        for (ek::TMXLayer* layer : _map->getLayers()) {
            const ek::AffineTransform layerToCanvas = worldToCanvas * layer->getNodeToWorldTransform();
            const ek::Size cells = layer->getLayerSize();
            const ek::Size tile = layer->getMapTileSize();
            for (int row = 0; row < static_cast<int>(cells.height); ++row) {
                for (int column = 0; column < static_cast<int>(cells.width); ++column) {
                    const ek::Vec2 at(static_cast<float>(column), static_cast<float>(row));
                    const int gid = static_cast<int>(layer->getTileGIDAt(at));
                    // Gid 0 marks an empty cell, which stays unpainted.
                    if (gid == 0) continue;
                    // Having the property is what counts; its value is not read.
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

// A hidden node ends the search for its whole subtree, since nothing below it is drawn either.
void findMaps(ek::Node* node, std::vector<ek::TMXTiledMap*>& maps) {
    if (!node->isVisible()) return;
    if (auto* map = dynamic_cast<ek::TMXTiledMap*>(node)) maps.push_back(map);
    for (ek::Node* child : node->getChildren()) findMaps(child, maps);
}

// The picture the walk ways go just above: the last drawn of the shown sprites beside the map that
// cover the whole map.
ek::Node* backgroundOf(ek::TMXTiledMap* map) {
    if (!map->getParent()) return map;
    // A copy, so that sorting leaves the parent's own list alone. The sort is stable because
    // children of equal z keep their order in the list.
    std::vector<ek::Node*> siblings = map->getParent()->getChildren();
    std::stable_sort(siblings.begin(), siblings.end(), [](const ek::Node* a, const ek::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    // Both boxes are in the parent's space, so they can be compared directly.
    const ek::Rect area = map->getBoundingBox();
    // Without a covering sprite the cells hang under the map itself.
    ek::Node* best = map;
    for (ek::Node* sibling : siblings) {
        if (!dynamic_cast<ek::Sprite*>(sibling) || !sibling->isVisible()) continue;
        const ek::Rect box = sibling->getBoundingBox();
        // One unit of slack on each side: for a map from 0 to 1024, a sprite from 0.5 to 1023.5
        // still covers it.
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
        // Collected in full before any node is added, so the tree does not change while it is
        // walked.
        std::vector<ek::TMXTiledMap*> maps;
        findMaps(scene, maps);
        for (ek::TMXTiledMap* map : maps) {
            auto* ways = new WalkWays(map);
            ways->autorelease();
            // A child of z 0 is drawn right after the picture (areas give their pictures no children).
            backgroundOf(map)->addChild(ways, 0);
            // This reference keeps the node alive until the destructor has removed it, whatever
            // its parent does meanwhile.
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
    // Rounds to the nearest pixel: 1023.6 becomes 1024.
    const int width = static_cast<int>(size.width + 0.5f);
    const int height = static_cast<int>(size.height + 0.5f);
    ek::Canvas canvas(width, height);
    canvas.clear(ek::Color4B(0, 0, 0, 255));
    {
        // The block ends right after the drawing, which takes the added nodes out before any of
        // the returns below.
        std::unique_ptr<WalkWaysInTree> ways(walkWays ? new WalkWaysInTree(scene) : nullptr);
        canvas.drawNode(scene);
    }

    const std::vector<unsigned char> pixels = canvas.toImageData();
    // encodeShot() reads four bytes for each pixel without checking, so a shorter buffer has to be
    // stopped here.
    if (pixels.size() != static_cast<std::size_t>(width) * height * 4) {
        error = "cannot make a picture of " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    const std::vector<unsigned char> png = encodeShot(pixels, width, height);
    // Written here rather than by Image::saveToFile, which puts a relative path in the writable folder.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    // The flush brings out errors, such as a full disk, that fwrite can leave in the buffer; the
    // result of the later fclose is not looked at.
    if (png.empty() || !file || std::fwrite(png.data(), 1, png.size(), file.get()) != png.size() ||
        std::fflush(file.get()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace desktop
