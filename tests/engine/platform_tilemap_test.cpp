/*
 * Builds small TMX maps as text, loads them through TMXTiledMap and checks layers, properties,
 * object groups, coordinates and refusals. The ids in kGids pass through csv, or through
 * littleEndian, optionally deflateBytes, and then base64; mapXml wraps the result in a whole map
 * that goes to createWithXML or, by way of writeFile, to create. Since kGids and kTileset are
 * shared, changing one id or property shifts the expectations of several tests. hasProperty is the
 * wall question asked both of the small map and of the project's own maps, where a flood fill
 * proves that the listed positions can be reached. The last group needs the Phase1 to Phase5 map
 * files to be findable by name.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "storage/FileUtils.h"
#include "tilemap/TMXTiledMap.h"

using namespace ek;

namespace {

class TileMapTest : public ektest::EngineTest {
protected:
    // The name is appended directly, so writableDir() has to end in a separator, and a subfolder
    // in the name has to exist already. The check is an EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    std::string writeFile(const std::string& name, const std::string& text) {
        const std::string path = writableDir() + name;
        EXPECT_TRUE(FileUtils::getInstance().writeStringToFile(text, path));
        return path;
    }
};

// A 4 x 3 map; row 0 is the top row as TMX stores it. The 2 at (3, 2) carries a horizontal flip.
const std::vector<uint32_t> kGids = {1, 1, 2, 1,  //
                                     1, 3, 1, 4,  //
                                     0, 1, 1, 2u | kTMXTileHorizontalFlag};

// Packs three bytes into 24 bits and cuts those into four 6-bit digits. Bytes missing at the end
// count as zero while packing, and their digits become '='. The single byte 77 gives n = 0x4D0000,
// digits 19 and 16, hence "TQ=="; the three bytes 1, 0, 0 give "AQAA" without padding.
std::string base64(const std::vector<unsigned char>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = static_cast<uint32_t>(bytes[i]) << 16 |
                           (i + 1 < bytes.size() ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0u) |
                           (i + 2 < bytes.size() ? static_cast<uint32_t>(bytes[i + 2]) : 0u);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

// Shifting instead of copying memory puts the low byte first on any host, as TMX binary layer data
// requires. The id 4 becomes 04 00 00 00, and the twelve ids of kGids become 48 bytes.
std::vector<unsigned char> littleEndian(const std::vector<uint32_t>& gids) {
    std::vector<unsigned char> bytes;
    for (uint32_t g : gids) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<unsigned char>(g >> shift));
    }
    return bytes;
}

// windowBits 15 writes a zlib stream, 31 a gzip one.
std::vector<unsigned char> deflateBytes(const std::vector<unsigned char>& raw, int windowBits) {
    // The zeroed stream matters: deflateInit2 reads the allocator fields, and null there selects
    // zlib's default allocator.
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound is asked after the init so that it knows the chosen settings. With that much
    // room a single deflate call with Z_FINISH can reach Z_STREAM_END, so no output loop is
    // needed.
    std::vector<unsigned char> out(deflateBound(&s, raw.size()) + 32);
    s.next_in = const_cast<Bytef*>(raw.data());
    s.avail_in = static_cast<uInt>(raw.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    // Drops the unused tail of the buffer; otherwise base64 would encode stray zero bytes after
    // the end of the stream.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Commas go only between ids, so a case can append ",1" to get exactly one id more.
std::string csv(const std::vector<uint32_t>& gids) {
    std::string out;
    for (std::size_t i = 0; i < gids.size(); ++i) out += std::to_string(gids[i]) + (i + 1 < gids.size() ? "," : "");
    return out;
}

// With firstgid 1, tile id n is gid n + 1: gid 2 has Wall "true", gid 3 has Wall "false" and three
// typed properties, gid 4 has only Floor, and gid 1 has no properties at all.
const char* kTileset = R"(<tileset firstgid="1" name="t" tilewidth="16" tileheight="8" tilecount="4">
  <image source="t.png" width="64" height="8"/>
  <tile id="1"><properties><property name="Wall" value="true"/></properties></tile>
  <tile id="2"><properties><property name="Wall" value="false"/><property name="Cost" type="int" value="7"/>
    <property name="Slow" type="bool" value="true"/><property name="Speed" type="float" value="0.5"/></properties></tile>
  <tile id="3"><properties><property name="Floor" value="carpet"/></properties></tile>
</tileset>)";

// The data text lands inside the Background layer, extra follows that layer, and tileset can be
// swapped for a reference to a file. The map element comes first and repeats the layer's width="4"
// height="3", so a search for that text finds the map's attributes; tests that edit the XML by
// search depend on this order and spelling.
std::string mapXml(const std::string& data, const std::string& extra = std::string(),
                   const std::string& tileset = kTileset) {
    return std::string(R"(<?xml version="1.0"?>
<map version="1.10" orientation="orthogonal" width="4" height="3" tilewidth="16" tileheight="8">
 <properties><property name="Area" type="int" value="3"/><property name="Title" value="ward"/></properties>
 )") + tileset + R"(
 <layer name="Background" width="4" height="3">)" +
           data + R"(</layer>
 )" + extra + "\n</map>\n";
}

// What a character asks of a tile (in-map, then a key among the tile's properties, any value).
bool hasProperty(const TMXTiledMap* map, const TMXLayer* layer, const std::string& name, const Vec2& tile) {
    const Size size = map->getMapSize();
    // Tiles run from 0 to size - 1, so (4, 0) on a map four tiles wide is already outside. Outside
    // counts as not having the property, which means callers that walk the grid must test the
    // bounds themselves.
    if (tile.x < 0 || tile.y < 0 || tile.x >= size.width || tile.y >= size.height) return false;
    const ValueMap properties = map->getPropertiesForGID(static_cast<int>(layer->getTileGIDAt(tile)));
    // Only the key is looked up. A tile with Wall "false" therefore blocks just like one with Wall
    // "true".
    return properties.count(name) != 0;
}

// Writes the same twelve ids in each supported form and expects identical layers. Some cases add
// line breaks, indentation or a trailing comma around the payload, which must not change the ids
// or their count.
TEST_F(TileMapTest, EveryLayerEncodingReadsTheSameIds) {
    const std::vector<unsigned char> raw = littleEndian(kGids);
    std::string xmlTiles = "<data>";
    for (uint32_t g : kGids) xmlTiles += "<tile gid=\"" + std::to_string(g) + "\"/>";
    xmlTiles += "</data>";
    const std::pair<const char*, std::string> cases[] = {
        {"csv", "<data encoding=\"csv\">\n" + csv(kGids) + "\n</data>"},
        {"csv, trailing comma and line breaks", "<data encoding=\"csv\">\n1,1,2,1,\n1,3,1,4,\n0,1,1," +
                                                    std::to_string(2u | kTMXTileHorizontalFlag) + ",\n</data>"},
        {"base64", "<data encoding=\"base64\">" + base64(raw) + "</data>"},
        {"base64 + zlib", "<data encoding=\"base64\" compression=\"zlib\">\n  " + base64(deflateBytes(raw, 15)) +
                              "\n</data>"},
        {"base64 + gzip", "<data encoding=\"base64\" compression=\"gzip\">" + base64(deflateBytes(raw, 31)) +
                              "</data>"},
        {"xml tiles", xmlTiles},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        TMXTiledMap* map = TMXTiledMap::createWithXML(mapXml(c.second), "");
        ASSERT_NE(map, nullptr);
        TMXLayer* layer = map->getLayer("Background");
        ASSERT_NE(layer, nullptr);
        // getTiles returns the stored ids with the flip flag still in them, whereas getTileGIDAt
        // removes it and reports it through the optional flags argument.
        EXPECT_EQ(layer->getTiles(), kGids);
        EXPECT_EQ(layer->getTileGIDAt(Vec2(2, 0)), 2u);
        // Ids are stored row by row, so column 3 of row 1 is index 1 * 4 + 3 = 7, which holds 4.
        EXPECT_EQ(layer->getTileGIDAt(Vec2(3, 1)), 4u);
        EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 2)), 0u);
        TMXTileFlags flags{};
        EXPECT_EQ(layer->getTileGIDAt(Vec2(3, 2), &flags), 2u);  // flip bit stripped
        EXPECT_EQ(flags, kTMXTileHorizontalFlag);
    }
}

// Sizes in pixels are tiles times tile size: 4 * 16 = 64 across and 3 * 8 = 24 up. An unknown
// layer name gives null and an unknown property a null Value, so callers can probe for either.
TEST_F(TileMapTest, SizesLayersAndCoordinates) {
    TMXTiledMap* map = TMXTiledMap::createWithXML(mapXml("<data encoding=\"csv\">" + csv(kGids) + "</data>"), "");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), Size(4, 3));
    EXPECT_EQ(map->getTileSize(), Size(16, 8));
    EXPECT_EQ(map->getContentSize(), Size(64, 24));
    EXPECT_EQ(map->getLayer("Walls"), nullptr);
    TMXLayer* layer = map->getLayer("Background");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), map);
    EXPECT_EQ(layer->getContentSize(), Size(64, 24));
    // Outside the layer: empty, never a crash.
    for (const Vec2& outside : {Vec2(-1, 0), Vec2(0, -1), Vec2(4, 0), Vec2(0, 3), Vec2(100, 100)}) {
        EXPECT_EQ(layer->getTileGIDAt(outside), 0u);
    }
    // Row 0 is the top: its bottom-left corner sits two tiles above the map's bottom.
    EXPECT_EQ(layer->getPositionAt(Vec2(1, 0)), Vec2(16, 16));
    // Rows count down from the top while positions count up from the bottom, so y is (3 - 1 - row)
    // * 8. Row 2 gives 0, and row 0 gives the 16 expected above.
    EXPECT_EQ(layer->getPositionAt(Vec2(3, 2)), Vec2(48, 0));
    EXPECT_EQ(map->getProperty("Area").asInt(), 3);
    EXPECT_EQ(map->getProperty("Title").asString(), "ward");
    EXPECT_TRUE(map->getProperty("Missing").isNull());
    ASSERT_EQ(map->getTilesets().size(), 1u);
    EXPECT_EQ(map->getTilesets()[0].imageSource, "t.png");
}

// Gives the property lookup by gid first, then asks hasProperty about single cells, including
// empty, flipped and outside ones.
TEST_F(TileMapTest, TilePropertiesAndTheWallKeyWhateverItsValue) {
    TMXTiledMap* map = TMXTiledMap::createWithXML(mapXml("<data encoding=\"csv\">" + csv(kGids) + "</data>"), "");
    ASSERT_NE(map, nullptr);
    const TMXLayer* layer = map->getLayer("Background");

    EXPECT_TRUE(map->getPropertiesForGID(1).empty());  // plain floor
    EXPECT_FALSE(map->hasPropertiesForGID(1));
    EXPECT_EQ(map->getPropertiesForGID(2).at("Wall").asString(), "true");
    const ValueMap counter = map->getPropertiesForGID(3);
    ASSERT_EQ(counter.count("Wall"), 1u);
    // A property without a type attribute stays a string, so "false" is text here and not a
    // boolean. Cost, Slow and Speed declare their types and come back as int, bool and float.
    EXPECT_EQ(counter.at("Wall").getType(), Value::Type::String);
    EXPECT_EQ(counter.at("Wall").asString(), "false");
    EXPECT_EQ(counter.at("Cost"), Value(7));
    EXPECT_EQ(counter.at("Slow"), Value(true));
    EXPECT_EQ(counter.at("Speed"), Value(0.5));
    // Flip bits in the gid are ignored by the lookup, so a flipped tile keeps the properties of
    // its plain form.
    EXPECT_EQ(map->getPropertiesForGID(static_cast<int>(3u | kTMXTileVerticalFlag)), counter);

    struct Case {
        Vec2 tile;
        bool wall;
        const char* why;
    };
    // The cells come from kGids: (1, 1) is index 5 with gid 3, (3, 1) is index 7 with gid 4, and
    // (3, 2) is index 11, the flipped 2.
    const Case cases[] = {
        {Vec2(0, 0), false, "floor, no properties"},
        {Vec2(2, 0), true, "Wall = true"},
        {Vec2(1, 1), true, "Wall = false still counts"},
        {Vec2(3, 1), false, "properties without Wall"},
        {Vec2(0, 2), false, "empty cell"},
        {Vec2(3, 2), true, "flipped wall"},
        {Vec2(4, 0), false, "outside the map"},
        {Vec2(0, -1), false, "outside the map"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hasProperty(map, layer, "Wall", c.tile), c.wall) << c.why;
    }
}

// Loads from disk, because the relative tileset source has to be resolved against the folder of
// the map file. It also covers properties on a layer, on an object group and on a single object.
TEST_F(TileMapTest, LayerPropertiesObjectGroupsAndExternalTilesets) {
    // The tileset element becomes the root of its own file, so the map can refer to it by source
    // and still get the same properties for the same gids.
    writeFile("ext.tsx", std::string("<?xml version=\"1.0\"?>\n") + kTileset);
    const std::string objects = R"(<objectgroup name="Spots"><properties><property name="kind" value="chairs"/></properties>
   <object id="1" name="door" type="exit" x="10" y="4" width="2" height="3">
     <properties><property name="open" type="bool" value="true"/></properties></object>
   <object id="2" name="chair" x="30.5" y="8"/></objectgroup>)";
    std::string xml = mapXml("<data encoding=\"csv\">" + csv(kGids) + "</data>", objects,
                             "<tileset firstgid=\"1\" source=\"ext.tsx\"/>");
    // Swaps the layer's opening tag for the same tag plus a properties element. The searched text
    // must match mapXml exactly: if find fails, replace throws out_of_range.
    xml.replace(xml.find("<layer name=\"Background\" width=\"4\" height=\"3\">"),
                std::string("<layer name=\"Background\" width=\"4\" height=\"3\">").size(),
                "<layer name=\"Background\" width=\"4\" height=\"3\"><properties><property name=\"z\" "
                "type=\"int\" value=\"2\"/></properties>");
    const std::string path = writeFile("ext.tmx", xml);

    TMXTiledMap* map = TMXTiledMap::create(path);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getPropertiesForGID(3).at("Wall").asString(), "false");
    EXPECT_EQ(map->getLayer("Background")->getProperty("z").asInt(), 2);
    TMXObjectGroup* group = map->getObjectGroup("Spots");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(map->getObjectGroup("Other"), nullptr);
    EXPECT_EQ(group->getProperty("kind").asString(), "chairs");
    ASSERT_EQ(group->getObjects().size(), 2u);
    // An object comes back as one flat ValueMap: its attributes, such as type and x, sit beside
    // its custom properties, such as open.
    const ValueMap door = group->getObject("door");
    EXPECT_EQ(door.at("type").asString(), "exit");
    EXPECT_FLOAT_EQ(door.at("x").asFloat(), 10.0f);
    EXPECT_FLOAT_EQ(door.at("height").asFloat(), 3.0f);
    EXPECT_TRUE(door.at("open").asBool());
    EXPECT_FLOAT_EQ(group->getObject("chair").at("x").asFloat(), 30.5f);
    // An unknown object name gives an empty map, so at() on the result would throw; look with
    // count or empty first.
    EXPECT_TRUE(group->getObject("nobody").empty());
}

// Each broken input must give null and also a log line that names its own reason, so a map refused
// for the wrong reason fails the test too.
TEST_F(TileMapTest, MissingOrMalformedMapsGiveNullAndALogLine) {
    EXPECT_EQ(TMXTiledMap::create("no/such/map.tmx"), nullptr);
    EXPECT_TRUE(logged("no/such/map.tmx"));

    const std::vector<unsigned char> raw = littleEndian(kGids);
    std::vector<unsigned char> tooLong = raw;
    // Four zero bytes are one more id, 13 for a layer of 12 cells.
    tooLong.insert(tooLong.end(), 4, 0);
    std::vector<unsigned char> corrupt = deflateBytes(raw, 15);
    // Two kinds of damage: flipped bits in the middle, and a cut through the four-byte checksum
    // that ends a zlib stream. Even if the changed byte still decodes, the stream cannot finish.
    corrupt[corrupt.size() / 2] ^= 0x5A;
    corrupt.resize(corrupt.size() - 3);
    const std::string good = "<data encoding=\"csv\">" + csv(kGids) + "</data>";
    std::string xmlTiles;
    for (uint32_t g : kGids) xmlTiles += "<tile gid=\"" + std::to_string(g) + "\"/>";
    struct Case {
        const char* why;
        std::string xml;
        const char* reason;  // a fragment of the log line
    };
    std::string isometric = mapXml(good);
    // These edits change the first match, which is in the map element, and the count passed is the
    // length of the text replaced: 10 for orthogonal, 14 for tilewidth="16". A new spelling in
    // mapXml needs new counts.
    isometric.replace(isometric.find("orthogonal"), 10, "isometric");
    std::string zeroTile = mapXml(good);
    zeroTile.replace(zeroTile.find("tilewidth=\"16\""), 14, "tilewidth=\"0\"");
    std::string infinite = mapXml(good);
    infinite.replace(infinite.find("<map "), 5, "<map infinite=\"1\" ");
    std::string huge = mapXml(good);
    // The product is 10,000,000,000 cells, more than 32 bits can hold, so a size check done in
    // 32-bit arithmetic could wrap. Only the map's own size changes; the layer still says 4 x 3.
    huge.replace(huge.find("width=\"4\" height=\"3\""), 20, "width=\"100000\" height=\"100000\"");
    // Rows hold either a whole document or just a data element, which the loop wraps. Most rows
    // break one thing only: the bad CSV rows still have twelve entries, so the count cannot be
    // what refuses them.
    const Case cases[] = {
        {"not XML", "this is not a map", "XML error"},
        {"no map element", "<?xml version=\"1.0\"?><tileset/>", "no <map>"},
        {"unclosed tags", mapXml(good).substr(0, 300), "XML error"},
        {"isometric", isometric, "orientation"},
        {"zero tile width", zeroTile, "tile size"},
        {"infinite", infinite, "infinite"},
        {"too large", huge, "too large"},
        {"too few CSV ids", "<data encoding=\"csv\">1,1,1</data>", "holds 3 ids"},
        {"too many CSV ids", "<data encoding=\"csv\">" + csv(kGids) + ",1</data>", "holds 13 ids"},
        {"too many XML tiles", "<data>" + xmlTiles + "<tile gid=\"1\"/></data>", "holds 13 ids"},
        {"too few XML tiles", "<data>" + xmlTiles.substr(0, xmlTiles.rfind("<tile")) + "</data>",
         "holds 11 ids"},
        {"too many base64 ids", "<data encoding=\"base64\">" + base64(tooLong) + "</data>", "holds 13 ids"},
        {"bad CSV value", "<data encoding=\"csv\">1,1,2,1,1,x,1,4,0,1,1,2</data>", "bad CSV"},
        {"negative CSV value", "<data encoding=\"csv\">1,1,2,1,1,-3,1,4,0,1,1,2</data>", "bad CSV"},
        {"bad base64", "<data encoding=\"base64\">AAAA*AAA</data>", "bad base64"},
        {"base64 not whole ids", "<data encoding=\"base64\">" + base64({1, 0, 0}) + "</data>", "whole number"},
        {"corrupt zlib", "<data encoding=\"base64\" compression=\"zlib\">" + base64(corrupt) + "</data>",
         "compressed"},
        {"zlib with more ids than cells",
         "<data encoding=\"base64\" compression=\"zlib\">" + base64(deflateBytes(tooLong, 15)) + "</data>",
         "compressed"},
        {"unknown compression", "<data encoding=\"base64\" compression=\"zstd\">" + base64(raw) + "</data>",
         "zstd"},
        {"unknown encoding", "<data encoding=\"hex\">00</data>", "encoding hex"},
        {"chunks", "<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"4\" height=\"3\">" + csv(kGids) +
                       "</chunk></data>",
         "chunked"},
        {"no data", "", "holds 0 ids"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Text with a map element or an XML declaration, and the one plain sentence, is used as it
        // stands; the rest goes through mapXml. A new row that is neither XML nor a layer fragment
        // would be wrapped unless it is added here.
        const std::string xml = c.xml.find("<map") != std::string::npos || c.xml.find("<?xml") == 0 ||
                                        c.xml == "this is not a map"
                                    ? c.xml
                                    : mapXml(c.xml);
        // Counting lines beforehand shows that this very case logged something, not an earlier
        // one. The ASSERT after it also keeps back() from being called on an empty log.
        const std::size_t before = logLines().size();
        EXPECT_EQ(TMXTiledMap::createWithXML(xml, ""), nullptr);
        ASSERT_GT(logLines().size(), before);
        // The reason is sought in the last line only, so the loader must not log anything after
        // it.
        EXPECT_NE(logLines().back().find(c.reason), std::string::npos) << logLines().back();
    }
    // A tileset file that is not there.
    EXPECT_EQ(TMXTiledMap::createWithXML(mapXml(good, "", "<tileset firstgid=\"1\" source=\"gone.tsx\"/>"), writableDir()),
              nullptr);
    // A tileset that cannot be read fails the whole map instead of loading it without tile
    // properties, and the log names the file.
    EXPECT_TRUE(logged("gone.tsx"));
}

// A tileset named by an absolute path, or by one climbing out of the map's folder, is not read.
TEST_F(TileMapTest, TilesetsOutsideTheSearchPathsAreRefused) {
    // The folder has to exist before writeFile puts a map in it.
    ASSERT_TRUE(FileUtils::getInstance().createDirectory(writableDir() + "maps"));
    // The tileset really exists one level above the map, so a null result comes from the refusal
    // and not from a missing file.
    writeFile("ext.tsx", std::string("<?xml version=\"1.0\"?>\n") + kTileset);
    const std::string data = "<data encoding=\"csv\">" + csv(kGids) + "</data>";
    const std::string absolute = writableDir() + "ext.tsx";
    for (const std::string& source : {absolute, std::string("../ext.tsx")}) {
        SCOPED_TRACE(source);
        const std::string path =
            writeFile("maps/m.tmx", mapXml(data, "", "<tileset firstgid=\"1\" source=\"" + source + "\"/>"));
        EXPECT_EQ(TMXTiledMap::create(path), nullptr);
        // The log quotes the source as the map wrote it, not a resolved path.
        EXPECT_TRUE(logged("refused \"" + source + "\""));
    }
    const std::string path =
        writeFile("maps/m.tmx", mapXml(data, "", "<tileset firstgid=\"1\" source=\"sub/../../ext.tsx\"/>"));
    EXPECT_EQ(TMXTiledMap::create(path), nullptr);
    // Beside the map it loads.
    writeFile("maps/ext.tsx", std::string("<?xml version=\"1.0\"?>\n") + kTileset);
    const std::string good =
        writeFile("maps/m.tmx", mapXml(data, "", "<tileset firstgid=\"1\" source=\"./ext.tsx\"/>"));
    TMXTiledMap* map = TMXTiledMap::create(good);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getPropertiesForGID(3).at("Wall").asString(), "false");
}

// The cell limit was per layer: 20 compressed layers of a small file took hundreds of MiB.
TEST_F(TileMapTest, TheCellLimitBoundsAllLayersTogether) {
    // One layer is 2048 * 1024 = 2,097,152 cells, 8 MiB of ids. Zeros deflate to a tiny fraction
    // of that, so the XML stays small while the decoded layers do not.
    const std::vector<unsigned char> zeros(std::size_t{2048} * 1024 * 4, 0);
    const std::string layer =
        R"(<layer name="L" width="2048" height="1024"><data encoding="base64" compression="zlib">)" +
        base64(deflateBytes(zeros, 15)) + "</data></layer>\n";
    auto map = [&](int layers) {
        std::string xml =
            R"(<map orientation="orthogonal" width="2048" height="1024" tilewidth="16" tileheight="16">)";
        for (int i = 0; i < layers; ++i) xml += layer;
        return xml + "</map>";
    };
    TMXTiledMap* two = TMXTiledMap::createWithXML(map(2), "");  // 4,194,304 cells in all
    ASSERT_NE(two, nullptr);
    // Both layers have the same name and are still kept as two.
    EXPECT_EQ(two->getLayers().size(), 2u);
    // Three layers make 6,291,456 cells. Each alone is as acceptable as before, so only a running
    // total can refuse the map.
    EXPECT_EQ(TMXTiledMap::createWithXML(map(3), ""), nullptr);
    EXPECT_TRUE(logged("too large"));
}

// Needs no engine, hence a plain TEST. The inputs cover no, one and two padding characters.
TEST(Base64Test, DecodesPaddingAndRejectsJunk) {
    std::vector<unsigned char> out;
    EXPECT_TRUE(decodeBase64("TWFu", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "Man");
    // Whitespace is skipped anywhere, even between a digit and its padding. As out still holds
    // "Man" from the call before, the result also shows that the decoder replaces old contents and
    // does not append.
    EXPECT_TRUE(decodeBase64(" TW\nE= ", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "Ma");
    EXPECT_TRUE(decodeBase64("TQ==", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "M");
    EXPECT_TRUE(decodeBase64("", out));
    EXPECT_TRUE(out.empty());
    // In order: a group left short, a digit after padding, one '=' too many, a character outside
    // the alphabet, and padding after a complete group.
    for (const char* bad : {"TWF", "TQ=A", "TQ===", "T$Fu", "TWFu="}) {
        EXPECT_FALSE(decodeBase64(bad, out)) << bad;
    }
}

// --- the project's own maps ---

// Destination points and start places of each area (positions in the map's space).
const std::vector<std::vector<Vec2>> kAreaPositions = {
    {{359, 422}, {297, 457}, {504, 422}, {445, 459}, {648, 422}, {600, 459}, {137, 265}, {137, 26},
     {504, 26},  {808, 136}, {896, 136}, {974, 136}, {904, 86},  {537, 266}, {472, 265}, {121, 422},
     {199, 422}, {408, 265}, {56, 422},  {615, 265}, {665, 311}, {841, 439}, {887, 439}, {1001, 439},
     {953, 439}, {840, 410}, {729, 426}, {1022, 246}, {760, 152}, {864, 120}, {151, 277}, {168, 24},
     {764, 56},  {744, 408}, {744, 376}, {840, 344}, {888, 344}, {745, 376}, {1010, 246}, {938, 426}},
    {{407, 534}, {967, 423}, {441, 295}, {519, 295}, {584, 296}, {616, 521}, {665, 503}, {760, 523},
     {696, 497}, {141, 295}, {551, 295}, {110, 116}, {234, 534}, {200, 485}, {137, 425}, {264, 423},
     {120, 118}, {328, 152}, {117, 441}, {199, 440}, {283, 439}, {585, 211}, {423, 104}, {584, 70},
     {855, 123}, {892, 165}, {967, 122}, {932, 164}, {248, 160}, {967, 85},  {141, 229}, {327, 116},
     {906, 86},  {824, 84},  {823, 486}, {825, 438}, {826, 391}, {827, 344}, {971, 423}, {405, 534}},
    {{1005, 360}, {568, 107}, {793, 87},  {890, 87},  {984, 87},  {1021, 356}, {90, 487},  {360, 487},
     {606, 487},  {77, 437},  {346, 438}, {603, 436}, {104, 294}, {72, 217},   {72, 86},   {264, 264},
     {393, 265},  {218, 119}, {418, 121}, {200, 19},  {283, 19},  {363, 19},   {424, 19},  {647, 265},
     {777, 418},  {777, 419}, {841, 419}, {841, 418}, {841, 417}, {953, 486},  {474, 21},  {537, 21},
     {824, 290},  {905, 290}, {967, 291}, {953, 404}, {569, 200}, {646, 200},  {696, 214}, {696, 166},
     {696, 118},  {568, 108}},
    {{745, 533}, {681, 152}, {664, 248}, {713, 248}, {761, 248}, {840, 248}, {1018, 326}, {42, 470},
     {198, 471}, {198, 421}, {40, 423},  {119, 372}, {118, 180}, {325, 73},  {253, 24},   {504, 71},
     {449, 24},  {360, 152}, {295, 152}, {392, 152}, {456, 152}, {422, 152}, {327, 152},  {264, 153},
     {400, 443}, {399, 442}, {513, 442}, {484, 442}, {697, 52},  {776, 53},  {839, 53},   {916, 53},
     {920, 73},  {927, 102}, {920, 106}, {793, 409}, {920, 426}, {598, 300}, {598, 360},  {598, 420},
     {598, 460}, {648, 300}, {648, 340}, {648, 380}, {648, 420}, {648, 460}, {677, 147}},
    {{407, 534}, {918, 310}, {505, 490}, {504, 570}, {505, 630}, {57, 488},  {85, 442},  {361, 518},
     {361, 488}, {183, 518}, {184, 475}, {614, 464}, {680, 464}, {777, 489}, {856, 489}, {938, 489},
     {426, 329}, {600, 328}, {312, 310}, {261, 311}, {712, 309}, {760, 310}, {72, 216},  {102, 217},
     {168, 216}, {137, 217}, {250, 120}, {276, 55},  {441, 90},  {393, 88},  {618, 86},  {667, 86},
     {776, 25},  {712, 22},  {384, 232}, {290, 232}, {653, 262}, {759, 262}, {1020, 470}, {58, 154},
     {120, 167}, {259, 120}, {313, 120}, {660, 262}, {951, 329}, {795, 391}, {794, 359}, {794, 327},
     {827, 344}, {967, 423}, {503, 632}},
};

// The tile under a position, truncating as the walkers do.
Vec2 tileUnder(const Vec2& p, const TMXTiledMap* map) {
    // Positions grow upwards and rows downwards, so y is measured from the map's top edge. On a 32
    // x 24 map of 32-pixel tiles, (359, 422) gives column 359 / 32 = 11 and row (768 - 422) / 32 =
    // 10. A y of 0 gives row 24, just outside.
    const Size tile = map->getTileSize();
    const float mapHeight = map->getMapSize().height * tile.height;
    return Vec2(static_cast<float>(static_cast<int>(p.x / tile.width)),
                static_cast<float>(static_cast<int>((mapHeight - p.y) / tile.height)));
}

TEST_F(TileMapTest, ProjectMapsPutEveryDestinationOnAReachableFloorTile) {
    for (int area = 1; area <= 5; ++area) {
        SCOPED_TRACE("Phase" + std::to_string(area));
        TMXTiledMap* map = TMXTiledMap::create("Phase" + std::to_string(area) + ".tmx");
        ASSERT_NE(map, nullptr);
        // The loops below use 32 and 24 as literals, so a map of another size needs them changed
        // as well.
        EXPECT_EQ(map->getMapSize(), Size(32, 24));
        EXPECT_EQ(map->getTileSize(), Size(32, 32));
        EXPECT_EQ(map->getContentSize(), Size(1024, 768));
        const TMXLayer* layer = map->getLayer("Background");
        ASSERT_NE(layer, nullptr);
        // Answers false for tiles outside the map, so it cannot stop the flood at the edge; the
        // bounds test in the loop does.
        auto wall = [&](const Vec2& t) { return hasProperty(map, layer, "Wall", t); };

        // The map has walls of both values, so the key-only rule matters here.
        std::set<std::string> wallValues;
        for (int row = 0; row < 24; ++row) {
            for (int column = 0; column < 32; ++column) {
                const ValueMap p = map->getPropertiesForGID(static_cast<int>(layer->getTileGIDAt(Vec2(column, row))));
                if (p.count("Wall")) wallValues.insert(p.at("Wall").asString());
            }
        }
        EXPECT_EQ(wallValues, (std::set<std::string>{"false", "true"}));

        // Flood the floor from the first destination; every other one must be reached.
        const std::vector<Vec2>& positions = kAreaPositions[static_cast<std::size_t>(area - 1)];
        const Vec2 start = tileUnder(positions.front(), map);
        // Holds tiles that are queued or already visited. The start goes in without a wall test;
        // the final loop makes up for that, since it checks the first position too.
        std::set<std::pair<int, int>> seen = {{static_cast<int>(start.x), static_cast<int>(start.y)}};
        std::deque<std::pair<int, int>> todo(seen.begin(), seen.end());
        while (!todo.empty()) {
            // Copies the pair, because pop_front destroys the element and a reference would
            // dangle.
            const auto [c, r] = todo.front();
            todo.pop_front();
            // Four neighbours and no diagonals, so two floor tiles that touch only at a corner do
            // not count as connected.
            const std::pair<int, int> next[] = {{c + 1, r}, {c, r + 1}, {c - 1, r}, {c, r - 1}};
            for (const auto& [nc, nr] : next) {
                if (nc < 0 || nr < 0 || nc >= 32 || nr >= 24 || seen.count({nc, nr})) continue;
                if (wall(Vec2(nc, nr))) continue;
                // Marked when queued, not when taken out, so no tile enters the queue twice and
                // the loop ends after at most 32 * 24 = 768 tiles.
                seen.insert({nc, nr});
                todo.push_back({nc, nr});
            }
        }
        for (const Vec2& p : positions) {
            const Vec2 t = tileUnder(p, map);
            // Tested apart from the wall check, which an outside tile would pass.
            EXPECT_TRUE(t.x >= 0 && t.y >= 0 && t.x < 32 && t.y < 24) << p.x << "," << p.y;
            EXPECT_FALSE(wall(t)) << p.x << "," << p.y << " is on a wall";
            EXPECT_TRUE(seen.count({static_cast<int>(t.x), static_cast<int>(t.y)})) << p.x << "," << p.y;
        }
    }
}

}  // namespace
