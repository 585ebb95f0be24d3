/*
 * Turns TMX text into a node tree: one child layer per tile layer, plus object groups, tileset
 * records and properties held by the map. create() and createWithXML() differ only in where the
 * text and the tileset directory come from; both end in initWithXML(), which checks the map's
 * header and then walks its elements in document order. Layer data passes through readLayerData()
 * into a flat list of ids, which TMXLayer keeps with the flip bits still in place. Tile properties
 * are keyed by global id without flip bits, so lookups mask the id first. After loading, the
 * remaining methods only read.
 */
#include "tilemap/TMXTiledMap.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "base/Log.h"
#include "scene/Create.h"
#include "storage/FileUtils.h"

namespace ek {
namespace {

// Larger maps are refused rather than allocated: no play area needs more than a few thousand cells.
// The bound is on the cells of all layers together, so many layers cannot add up to gigabytes.
constexpr long kMaxCells = 1L << 22;

// Accepts decimal digits with blanks around them, as in a CSV field that starts with a line break.
// The value is written only on success, so a caller's initial 0 survives a failure.
bool parseUnsigned(const char* text, uint32_t& out) {
    while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n') ++text;
    // strtoull would accept a sign and wrap "-1" round to a huge number, so the first character
    // has to be a digit.
    if (*text < '0' || *text > '9') return false;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    // strtoull returns its largest value on overflow, so this also catches numbers too long for 64
    // bits. 4294967295 passes and 4294967296 fails.
    if (v > 0xFFFFFFFFull) return false;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    if (*end != '\0') return false;
    out = static_cast<uint32_t>(v);
    return true;
}

// Converts by the declared type. Text that is not a number gives 0 for "int" and "float" instead
// of failing the load, and a bool is true only for "true" or "1". The body is used only when the
// value attribute is absent, so value="" remains an empty string.
Value propertyValue(const pugi::xml_node& property) {
    const std::string type = property.attribute("type").as_string();
    // Multi-line string properties keep their text in the element body.
    std::string text = property.attribute("value") ? property.attribute("value").as_string()
                                                   : property.text().as_string();
    if (type == "int") return Value(std::atoi(text.c_str()));
    if (type == "float") return Value(std::atof(text.c_str()));
    if (type == "bool") return Value(text == "true" || text == "1");
    return Value(std::move(text));
}

// An owner without a properties element gives an empty map, because pugixml's null nodes have no
// children to loop over. Unnamed properties are skipped, and of two with the same name the later
// one wins.
ValueMap readProperties(const pugi::xml_node& owner) {
    ValueMap properties;
    for (pugi::xml_node p : owner.child("properties").children("property")) {
        const char* name = p.attribute("name").as_string();
        if (*name) properties[name] = propertyValue(p);
    }
    return properties;
}

// Keeps the final slash so that a file name can follow directly: "maps/a.tmx" gives "maps/". A
// path without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Inflates zlib or gzip data into exactly `expected` bytes; anything longer or shorter fails, so a
// damaged or hostile stream cannot make us allocate more than the layer needs.
bool inflateExactly(const std::vector<unsigned char>& in, std::size_t expected,
                    std::vector<unsigned char>& out) {
    // The spare byte exposes overlong streams. With 16 bytes expected the buffer has 17: a 17-byte
    // result ends normally but fails the count, and a longer one fills the buffer without reaching
    // Z_STREAM_END.
    out.assign(expected + 1, 0);
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;  // +32: zlib or gzip header
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // All input and output space is supplied at once, so a single call must finish the stream. Any
    // result but Z_STREAM_END means the data is cut short, damaged or too long.
    const int rc = inflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (rc != Z_STREAM_END || produced != expected) return false;
    out.resize(expected);
    return true;
}

// Fills gids in row order from tile elements, CSV or base64, and sets error whenever it returns
// false. After a failure gids may hold part of the layer, so the caller must not use it. A layer
// with no data element takes the first branch, yields no ids and fails the final count.
bool readLayerData(const pugi::xml_node& data, std::size_t cells, std::vector<uint32_t>& gids,
                   std::string& error) {
    const std::string encoding = data.attribute("encoding").as_string();
    const std::string compression = data.attribute("compression").as_string();
    gids.clear();
    if (data.child("chunk")) {
        error = "chunked (infinite) layers are not supported";
        return false;
    }
    if (encoding.empty()) {
        for (pugi::xml_node tile : data.children("tile")) {
            // A tile element without a gid attribute counts as an empty cell and still takes its
            // place in the row.
            uint32_t gid = 0;
            if (tile.attribute("gid") && !parseUnsigned(tile.attribute("gid").as_string(), gid)) {
                error = "bad tile gid";
                return false;
            }
            gids.push_back(gid);
            // One id too many is enough to fail the count check at the end, so the rest of an
            // overlong list is not read. The error message then reports cells + 1, not the full
            // number.
            if (gids.size() > cells) break;
        }
    } else if (encoding == "csv") {
        if (!compression.empty()) {
            error = "compressed CSV data";
            return false;
        }
        const std::string text = data.text().as_string();
        std::size_t start = 0;
        // For "1,2," the fields start at 0, 2 and 4. The last one is blank and reaches the end of
        // the text, so it is skipped, and start becomes 5, which ends the loop.
        while (start <= text.size()) {
            std::size_t comma = text.find(',', start);
            if (comma == std::string::npos) comma = text.size();
            const std::string field = text.substr(start, comma - start);
            const bool blank = field.find_first_not_of(" \t\r\n") == std::string::npos;
            // A trailing comma leaves one empty field at the end; any other empty field is an error.
            if (!(blank && comma == text.size())) {
                uint32_t gid = 0;
                if (!parseUnsigned(field.c_str(), gid)) {
                    error = "bad CSV value";
                    return false;
                }
                gids.push_back(gid);
                if (gids.size() > cells) break;
            }
            start = comma + 1;
        }
    } else if (encoding == "base64") {
        std::vector<unsigned char> bytes;
        if (!decodeBase64(data.text().as_string(), bytes)) {
            error = "bad base64 data";
            return false;
        }
        if (compression == "zlib" || compression == "gzip") {
            std::vector<unsigned char> raw;
            // Each id takes four bytes, so a 10 x 10 layer must inflate to exactly 400.
            if (!inflateExactly(bytes, cells * 4, raw)) {
                error = "bad compressed data";
                return false;
            }
            bytes.swap(raw);
        } else if (!compression.empty()) {
            error = "unsupported compression " + compression;
            return false;
        }
        // Inflated data has already been held to cells * 4 bytes, so this matters for uncompressed
        // data, where the loop below would otherwise drop the odd bytes at the end.
        if (bytes.size() % 4 != 0) {
            error = "base64 data is not a whole number of ids";
            return false;
        }
        gids.reserve(bytes.size() / 4);
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
            // Building the id byte by byte gives the same result on any host byte order. The casts
            // come before the shifts because a byte of 0x80 or more shifted by 24 would overflow a
            // signed int. Bytes 01 00 00 80 give 0x80000001: tile 1 with the horizontal flip bit.
            gids.push_back(static_cast<uint32_t>(bytes[i]) | static_cast<uint32_t>(bytes[i + 1]) << 8 |
                           static_cast<uint32_t>(bytes[i + 2]) << 16 |
                           static_cast<uint32_t>(bytes[i + 3]) << 24);
        }
    } else {
        error = "unsupported encoding " + encoding;
        return false;
    }
    // All encodings meet here. TMXLayer indexes its ids from the layer size, so the count has to
    // match exactly.
    if (gids.size() != cells) {
        error = formatString("layer holds %zu ids, expected %zu", gids.size(), cells);
        return false;
    }
    return true;
}

}  // namespace

// Collects six bits per symbol and emits a byte whenever eight are available. "TWE=" carries 19,
// 22 and 4, which give the bytes 0x4D and 0x61 and leave two bits that are dropped. On failure out
// may hold the bytes decoded so far.
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t buffer = 0;
    int bits = 0;
    int symbols = 0;
    int padding = 0;
    for (const char ch : text) {
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') continue;
        int v;
        if (ch >= 'A' && ch <= 'Z') {
            v = ch - 'A';
        } else if (ch >= 'a' && ch <= 'z') {
            v = ch - 'a' + 26;
        } else if (ch >= '0' && ch <= '9') {
            v = ch - '0' + 52;
        } else if (ch == '+') {
            v = 62;
        } else if (ch == '/') {
            v = 63;
        } else if (ch == '=') {
            ++padding;
            ++symbols;
            continue;
        } else {
            return false;
        }
        // Another '=' never gets this far, so "==" at the end is accepted, while a data symbol
        // after any '=' fails.
        if (padding > 0) return false;  // data after padding
        ++symbols;
        // Used bits are not cleared. They move up and fall off the top of the unsigned buffer,
        // while the mask below picks out the current byte; at most 12 bits are pending at a time.
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    // Padding counts as symbols, so the total must be a multiple of four and "TWE" without its '='
    // fails. Empty text passes and gives no bytes.
    if (padding > 2 || symbols % 4 != 0) return false;
    return true;
}

// --- TMXLayer ---

TMXLayer* TMXLayer::create(const std::string& name, const Size& layerSize, const Size& tileSize,
                           std::vector<uint32_t> gids) {
    const auto cells = static_cast<std::size_t>(layerSize.width) * static_cast<std::size_t>(layerSize.height);
    // Guarantees one id per cell, which getTileGIDAt() relies on when it indexes without a further
    // check.
    if (gids.size() != cells) return nullptr;
    return createWithSetUp<TMXLayer>([&](TMXLayer* layer) {
        layer->_layerName = name;
        layer->_layerSize = layerSize;
        layer->_tileSize = tileSize;
        // Moved through the captured reference, so the layer takes over the buffer without copying
        // the ids.
        layer->_gids = std::move(gids);
        layer->setName(name);
        layer->setContentSize(Size(layerSize.width * tileSize.width, layerSize.height * tileSize.height));
        return true;
    });
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags) const {
    // Cleared first, so a coordinate outside the layer reports no flips instead of leaving the
    // caller's old value.
    if (flags) *flags = static_cast<TMXTileFlags>(0);
    const float x = tileCoordinate.x;
    const float y = tileCoordinate.y;
    // Tested as floats before the casts, because converting a negative or huge float to an
    // unsigned integer is undefined. The negated form also rejects NaN, and -0.5 counts as
    // outside, not as column 0.
    if (!(x >= 0.0f && y >= 0.0f && x < _layerSize.width && y < _layerSize.height)) return 0;
    // Rows run from the top. In a layer 10 wide, (3.7, 2) gives 2 * 10 + 3 = 23.
    const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(_layerSize.width) +
                              static_cast<std::size_t>(x);
    const uint32_t raw = _gids[index];
    // A stored 0x80000005 reports the horizontal flag here and returns tile 5 below.
    if (flags) *flags = static_cast<TMXTileFlags>(raw & kTMXFlipedAll);
    return raw & kTMXFlippedMask;
}

// Rows count downwards but node y grows upwards, so the row is flipped. With 10 rows of 32 units,
// row 0 lies at y = 288 and row 9 at y = 0. There is no range check: a coordinate outside the
// layer gives a position outside it.
Vec2 TMXLayer::getPositionAt(const Vec2& tileCoordinate) const {
    const float column = static_cast<float>(static_cast<int>(tileCoordinate.x));
    const float row = static_cast<float>(static_cast<int>(tileCoordinate.y));
    return Vec2(column * _tileSize.width, (_layerSize.height - row - 1.0f) * _tileSize.height);
}

// An unknown name gives a default-constructed Value, so a missing property needs no separate error
// path.
Value TMXLayer::getProperty(const std::string& name) const {
    const auto it = _properties.find(name);
    return it == _properties.end() ? Value() : it->second;
}

// --- TMXObjectGroup ---

Value TMXObjectGroup::getProperty(const std::string& name) const {
    const auto it = _properties.find(name);
    return it == _properties.end() ? Value() : it->second;
}

// Searches in file order and returns a copy, so changing the result does not alter the group.
// initWithXML() stores a "name" for each object, an empty one when the file gives none.
ValueMap TMXObjectGroup::getObject(const std::string& name) const {
    for (const Value& object : _objects) {
        if (object["name"].asString() == name) return object.asValueMap();
    }
    return {};
}

// --- TMXTiledMap ---

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(tmxFile);
    if (fullPath.empty()) {
        logError("TMXTiledMap: no map file %s", tmxFile.c_str());
        return nullptr;
    }
    // An empty file and an unreadable one look the same here, and both end in the log line below.
    const std::string xml = files.getStringFromFile(fullPath);
    if (xml.empty()) {
        logError("TMXTiledMap: cannot read %s", fullPath.c_str());
        return nullptr;
    }
    // The directory comes from the resolved path, so external tilesets are looked up beside the
    // file actually found, while log lines use the name the caller passed.
    return createWithSetUp<TMXTiledMap>(
        [&](TMXTiledMap* map) { return map->initWithXML(xml, directoryOf(fullPath), tmxFile); });
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& xml, const std::string& resourceDir) {
    std::string dir = resourceDir;
    // Gives the directory the same form as directoryOf() returns. An empty one stays empty, since
    // a lone slash would mean the file system root.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return createWithSetUp<TMXTiledMap>(
        [&](TMXTiledMap* map) { return map->initWithXML(xml, dir, "(xml)"); });
}

// Expects a fresh map, because it appends to its lists without clearing them. Returning false can
// leave some layers and tilesets already added, so the map must then be dropped.
bool TMXTiledMap::initWithXML(const std::string& xml, const std::string& resourceDir,
                              const std::string& label) {
    auto fail = [&](const std::string& why) {
        logError("TMXTiledMap: %s: %s", label.c_str(), why.c_str());
        return false;
    };
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) return fail(std::string("XML error: ") + parsed.description());
    const pugi::xml_node map = doc.child("map");
    if (!map) return fail("no <map> element");

    const std::string orientation = map.attribute("orientation").as_string("orthogonal");
    if (orientation != "orthogonal") return fail("unsupported orientation " + orientation);
    if (map.attribute("infinite").as_int(0) != 0) return fail("infinite maps are not supported");
    // A missing or unreadable size becomes 0 and is refused by the check below.
    const int width = map.attribute("width").as_int(0);
    const int height = map.attribute("height").as_int(0);
    const int tileWidth = map.attribute("tilewidth").as_int(0);
    const int tileHeight = map.attribute("tileheight").as_int(0);
    if (width <= 0 || height <= 0 || tileWidth <= 0 || tileHeight <= 0) return fail("bad map or tile size");
    // Comes before any layer is decoded. The limit is 4194304 cells, so a 2048 x 2048 map just
    // fits.
    if (static_cast<long>(width) * height > kMaxCells) return fail("map too large");
    _mapSize = Size(static_cast<float>(width), static_cast<float>(height));
    _tileSize = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    _properties = readProperties(map);
    setContentSize(Size(_mapSize.width * _tileSize.width, _mapSize.height * _tileSize.height));

    int layerZ = 0;
    long cellsRead = 0;
    // Elements of other kinds are passed over without stopping the load.
    for (pugi::xml_node element : map.children()) {
        const std::string kind = element.name();
        if (kind == "tileset") {
            TMXTilesetInfo info;
            uint32_t firstGid = 0;
            // A missing firstgid counts as 1. Zero is refused because it marks an empty cell, and
            // values above the mask because they would run into the flip bits.
            if (!parseUnsigned(element.attribute("firstgid").as_string("1"), firstGid) || firstGid == 0 ||
                firstGid > kTMXFlippedMask) {
                return fail("bad tileset firstgid");
            }
            info.firstGid = firstGid;
            pugi::xml_document external;
            // This is only a handle into a document, so external is declared outside the branch
            // below and stays alive while the handle is read. The first id always comes from the
            // map's own element, even for an external tileset.
            pugi::xml_node tileset = element;
            if (element.attribute("source")) {
                const std::string source = element.attribute("source").as_string();
                FileUtils& files = FileUtils::getInstance();
                const std::string path = files.fullPathForReference(source, resourceDir);
                // An unresolved path, an unreadable file and an empty one all give empty text and
                // share one failure.
                const std::string tsx = path.empty() ? std::string() : files.getStringFromFile(path);
                if (tsx.empty() || !external.load_buffer(tsx.data(), tsx.size())) {
                    return fail("cannot read tileset " + source);
                }
                tileset = external.child("tileset");
                if (!tileset) return fail("no <tileset> in " + source);
            }
            info.name = tileset.attribute("name").as_string();
            info.tileCount = tileset.attribute("tilecount").as_uint(0);
            info.tileSize = Size(tileset.attribute("tilewidth").as_float(_tileSize.width),
                                 tileset.attribute("tileheight").as_float(_tileSize.height));
            info.imageSource = tileset.child("image").attribute("source").as_string();
            for (pugi::xml_node tile : tileset.children("tile")) {
                uint32_t id = 0;
                // Comparing against the mask minus firstGid avoids a sum that could wrap. With
                // firstGid 101, local id 4 is stored under 105. A tile without an id fails in
                // parseUnsigned().
                if (!parseUnsigned(tile.attribute("id").as_string(), id) || id > kTMXFlippedMask - firstGid) {
                    return fail("bad tile id in tileset " + info.name);
                }
                ValueMap properties = readProperties(tile);
                // Tiles without properties get no entry, so hasPropertiesForGID() can test for the
                // key alone.
                if (!properties.empty()) _tileProperties[firstGid + id] = std::move(properties);
            }
            _tilesets.push_back(info);
        } else if (kind == "layer") {
            const std::string name = element.attribute("name").as_string();
            const int layerWidth = element.attribute("width").as_int(width);
            const int layerHeight = element.attribute("height").as_int(height);
            // The cell count and the new layer's size are both taken from the map, so a layer of
            // another size could not be indexed correctly. Missing dimensions default to the
            // map's.
            if (layerWidth != width || layerHeight != height) return fail("layer " + name + " is not map-sized");
            // Counted before decoding, so a layer over the limit is refused before its ids are
            // allocated. One 2048 x 2048 layer uses up the whole allowance and a second one fails.
            cellsRead += static_cast<long>(width) * height;
            if (cellsRead > kMaxCells) {
                return fail(formatString("map too large: its layers hold more than %ld cells", kMaxCells));
            }
            std::vector<uint32_t> gids;
            std::string error;
            if (!readLayerData(element.child("data"), static_cast<std::size_t>(width) * height, gids, error)) {
                return fail("layer " + name + ": " + error);
            }
            TMXLayer* layer = TMXLayer::create(name, _mapSize, _tileSize, std::move(gids));
            if (!layer) return fail("layer " + name + " could not be made");
            layer->setProperties(readProperties(element));
            layer->setVisible(element.attribute("visible").as_int(1) != 0);
            // Layers get z orders 0, 1, 2 and so on in file order. The _layers list holds plain
            // pointers, so a layer must remain a child of the map for as long as it is listed.
            addChild(layer, layerZ++);
            _layers.push_back(layer);
        } else if (kind == "objectgroup") {
            RefPtr<TMXObjectGroup> group(new TMXObjectGroup());
            group->release();  // the RefPtr holds the only reference
            group->_groupName = element.attribute("name").as_string();
            group->_properties = readProperties(element);
            for (pugi::xml_node object : element.children("object")) {
                // Custom properties go in first, so the fields set below replace any custom
                // property that shares their name, such as "x" or "type".
                ValueMap entry = readProperties(object);
                entry["name"] = Value(object.attribute("name").as_string());
                entry["type"] = Value(object.attribute("type").as_string());
                entry["x"] = Value(object.attribute("x").as_double(0.0));
                entry["y"] = Value(object.attribute("y").as_double(0.0));
                entry["width"] = Value(object.attribute("width").as_double(0.0));
                entry["height"] = Value(object.attribute("height").as_double(0.0));
                group->_objects.emplace_back(std::move(entry));
            }
            _objectGroups.push_back(group);
        }
    }
    return true;
}

// Names need not be unique; the first match in file order is returned.
TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    for (TMXLayer* layer : _layers) {
        if (layer->getLayerName() == layerName) return layer;
    }
    return nullptr;
}

// Ids taken straight from getTiles() work too. One with the horizontal flag arrives as a negative
// int, and the cast back to unsigned restores its bits before the mask removes the flags:
// 0x80000005 looks up tile 5.
ValueMap TMXTiledMap::getPropertiesForGID(int gid) const {
    const auto it = _tileProperties.find(static_cast<uint32_t>(gid) & kTMXFlippedMask);
    return it == _tileProperties.end() ? ValueMap() : it->second;
}

// Answers without copying the property map, unlike getPropertiesForGID().
bool TMXTiledMap::hasPropertiesForGID(int gid) const {
    return _tileProperties.count(static_cast<uint32_t>(gid) & kTMXFlippedMask) != 0;
}

Value TMXTiledMap::getProperty(const std::string& name) const {
    const auto it = _properties.find(name);
    return it == _properties.end() ? Value() : it->second;
}

// The map keeps its reference to the group, so a caller that needs it beyond the map's life must
// hold its own.
TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& groupName) const {
    for (const RefPtr<TMXObjectGroup>& group : _objectGroups) {
        if (group->getGroupName() == groupName) return group.get();
    }
    return nullptr;
}

}  // namespace ek
