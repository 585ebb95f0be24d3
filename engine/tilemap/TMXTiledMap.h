// Tile maps: orthogonal TMX files read into a node with one child node per tile layer.
//
// Supported subset of the TMX XML format (anything else makes the load fail, with a log line):
// - <map orientation="orthogonal" width height tilewidth tileheight> with <properties>; maps made of
//   chunks ("infinite" maps) are refused;
// - <tileset firstgid ...> inline or through source="file.tsx" (beside the map file, then through the
//   search paths; see FileUtils::fullPathForReference for what is refused), with
//   <tile id="N"><properties>...</properties></tile>; the tileset picture is not loaded (nothing is
//   drawn headless), only its name is kept;
// - <layer name width height> whose <data> is CSV (encoding="csv"), base64 of little-endian 32-bit
//   ids (encoding="base64"), optionally compressed with zlib or gzip (compression="zlib" / "gzip"),
//   or plain <tile gid="..."/> elements; the data must hold exactly width x height ids;
// - <objectgroup name> with <object> elements (name, type, x, y, width, height and their properties).
// Property values become typed Values: type="int" an Integer, "float" a Double, "bool" a Bool, any
// other type (or none) a String, so "false" stays the string "false".
//
// Coordinates: tile coordinates count columns from the left and rows from the top, as TMX stores
// them; node positions have their origin at the map's bottom-left. The map's content size is map
// size x tile size, in design units (a tile unit is one design unit).
//
// Tile ids (gids) are global across tilesets; 0 is an empty cell. The three flip bits TMX keeps in
// the top of a gid are stripped by getTileGIDAt and reported through its optional out-parameter.
// create() returns null (and logs why) when the file is missing or malformed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "scene/Node.h"
#include "storage/Value.h"

namespace ek {

enum TMXTileFlags : uint32_t {
    kTMXTileHorizontalFlag = 0x80000000u,
    kTMXTileVerticalFlag = 0x40000000u,
    kTMXTileDiagonalFlag = 0x20000000u,
    kTMXFlipedAll = 0xE0000000u,
    kTMXFlippedMask = 0x1FFFFFFFu,
};

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 1;
    uint32_t tileCount = 0;  // 0 when the file does not say
    Size tileSize;
    std::string imageSource;  // as written in the file
};

// One tile layer of a map. Its content size is the map's; it holds the ids and draws nothing.
class TMXLayer : public Node {
public:
    static TMXLayer* create(const std::string& name, const Size& layerSize, const Size& tileSize,
                            std::vector<uint32_t> gids);

    const std::string& getLayerName() const { return _layerName; }
    const Size& getLayerSize() const { return _layerSize; }
    const Size& getMapTileSize() const { return _tileSize; }

    // The id at a tile coordinate (fractions are truncated), flip bits removed; 0 for an empty cell
    // or a coordinate outside the layer.
    uint32_t getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags = nullptr) const;
    // Bottom-left corner of a tile in the layer's space.
    Vec2 getPositionAt(const Vec2& tileCoordinate) const;
    // Row-major from the top-left, flip bits kept, as stored in the file.
    const std::vector<uint32_t>& getTiles() const { return _gids; }

    const ValueMap& getProperties() const { return _properties; }
    Value getProperty(const std::string& name) const;
    void setProperties(ValueMap properties) { _properties = std::move(properties); }

private:

    std::string _layerName;
    Size _layerSize;
    Size _tileSize;
    std::vector<uint32_t> _gids;
    ValueMap _properties;
};

// An object group: each object is a ValueMap with "name", "type", "x", "y", "width", "height" and its
// own properties. x and y are as TMX stores them (pixels from the map's top-left).
class TMXObjectGroup : public Ref {
public:
    TMXObjectGroup() = default;
    const std::string& getGroupName() const { return _groupName; }
    const ValueMap& getProperties() const { return _properties; }
    Value getProperty(const std::string& name) const;
    const ValueVector& getObjects() const { return _objects; }
    // The first object of that name; an empty map when there is none.
    ValueMap getObject(const std::string& name) const;

private:
    friend class TMXTiledMap;
    std::string _groupName;
    ValueMap _properties;
    ValueVector _objects;
};

class TMXTiledMap : public Node {
public:
    enum Orientation { ORIENTATION_ORTHO = 0 };

    // Through the file search paths.
    static TMXTiledMap* create(const std::string& tmxFile);
    // From text; external tilesets are looked up in `resourceDir` (may be empty).
    static TMXTiledMap* createWithXML(const std::string& xml, const std::string& resourceDir);

    const Size& getMapSize() const { return _mapSize; }    // in tiles
    const Size& getTileSize() const { return _tileSize; }  // in design units
    int getMapOrientation() const { return ORIENTATION_ORTHO; }

    // Null when the map has no layer of that name.
    TMXLayer* getLayer(const std::string& layerName) const;
    const std::vector<TMXLayer*>& getLayers() const { return _layers; }

    // The properties of a tile id (flip bits ignored); an empty map when the tile has none.
    ValueMap getPropertiesForGID(int gid) const;
    bool hasPropertiesForGID(int gid) const;

    const ValueMap& getProperties() const { return _properties; }
    Value getProperty(const std::string& name) const;

    TMXObjectGroup* getObjectGroup(const std::string& groupName) const;
    const std::vector<RefPtr<TMXObjectGroup>>& getObjectGroups() const { return _objectGroups; }

    const std::vector<TMXTilesetInfo>& getTilesets() const { return _tilesets; }

private:
    bool initWithXML(const std::string& xml, const std::string& resourceDir, const std::string& label);

    Size _mapSize;
    Size _tileSize;
    ValueMap _properties;
    std::vector<TMXTilesetInfo> _tilesets;
    std::map<uint32_t, ValueMap> _tileProperties;  // by global id
    std::vector<TMXLayer*> _layers;                // children, in file order
    std::vector<RefPtr<TMXObjectGroup>> _objectGroups;
};

// Decodes standard base64 (A-Z a-z 0-9 + /, '=' padding); whitespace is skipped. False on any other
// character or a bad length.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out);

}  // namespace ek
