/*
 * Runs outside bytes through one reader per entry, handing them over as memory, a string, a
 * scratch file, a setting or a web answer, and then draws, steps or looks up what came out. An
 * entry that needs the engine opens with a Frame, which makes the single Scratch folder on first
 * use and empties the autorelease pool on the way out. Inputs follow one another in one process
 * and share the engine's singletons, the settings and the game's globals, so several entries clear
 * or restore these, or one input's result would depend on the input before it. entries() ties the
 * functions to the names that entryNamed() looks up.
 */
#include "FuzzEntries.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Script.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/JsonText.h"
#include "core/MultiLanguage.h"
#include "minigames/wordpuzzle/WordPuzzleData.h"
#include "minigames/wordpuzzle/WorldDictionaryClass.h"
#include "network/HttpClient.h"
#include "promotion/LocalAds.h"
#include "promotion/PromotionData.h"
#include "promotion/moreApp.h"
#include "rapidjson/stringbuffer.h"
#include "rapidjson/writer.h"
#include "render/Canvas.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"
#include "tilemap/TMXTiledMap.h"

namespace fuzz {
namespace {

// Saved as ext.tsx, which tileLayer's map includes with firstgid 1. Tile id 1 here is therefore
// gid 2, so a cell holding 2 leads useMap to a tile that has a property.
const char* kTileset = R"(<?xml version="1.0"?>
<tileset name="ext" tilewidth="16" tileheight="16" tilecount="4">
 <image source="tiny.png" width="8" height="8"/>
 <tile id="1"><properties><property name="Wall" value="true"/></properties></tile>
</tileset>
)";

// Two regions in opposite quarters of the 8 by 8 picture. A skeleton input can name "glass" or
// "body" and find a real region behind it.
const char* kAtlas =
    "tiny.png\nsize: 8, 8\nglass\n  xy: 0, 0\n  size: 4, 4\nbody\n  xy: 4, 4\n  size: 4, 4\n";

// The scratch resource folder, made on first use and removed at exit.
class Scratch {
public:
    // A function-local static: built by the first caller and destroyed at normal exit, so one
    // folder serves all inputs of the process.
    static Scratch& get() {
        static Scratch scratch;
        return scratch;
    }
    // Ends in a slash, so callers append a bare file name.
    const std::string& dir() const { return _dir; }
    // A plain write: the store's atomic one syncs to disk, far too slow for a fuzzer.
    void write(const std::string& name, const uint8_t* data, std::size_t size) const {
        // Truncation matters because entries reuse the same file names: a short input must not
        // keep the tail of a longer one before it.
        std::ofstream out(_dir + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::shared_ptr<ek::Atlas>& atlas() const { return _atlas; }

private:
    // The steps build on each other: the folder comes first, then the paths that point into it,
    // then the picture, then the atlas that names the picture, and last the running scene.
    Scratch() {
        // Makes the store's own statics before this one, so that they outlive its destructor.
        ek::Settings::destroyInstance();
        // An empty TMPDIR counts as unset; otherwise the folder would be made directly under the
        // root.
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ek-fuzz-XXXXXX";
        // mkdtemp replaces the six X characters in place, which is why the pattern is a writable
        // string and holds the real name afterwards.
        if (!mkdtemp(pattern.data())) std::abort();
        _dir = pattern + "/";
        ek::setLogSink([](const std::string&, const std::string&) {});
        // Whatever address an input names, a request goes to a closed port here and fails at once.
        for (const char* name : {"NO_PROXY", "no_proxy"}) unsetenv(name);
        // The exemption lists are removed first, since a host listed there would bypass the proxy.
        // The final 1 overwrites any proxy the environment already had.
        for (const char* name : {"http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"})
            setenv(name, "http://127.0.0.1:9", 1);
        ek::FileUtils& files = ek::FileUtils::getInstance();
        files.setDefaultResourceRootPath(_dir);
        files.setWritablePath(_dir + "writable/");
        // write() opens a stream, which does not create folders, so soundLengths needs this one to
        // exist beforehand.
        files.createDirectory(_dir + "sounds");
        // Four bytes for each of 64 pixels, 256 in all. The third byte is the pixel's index, so no
        // two pixels are equal: the first pixel of the second row is 200, 100, 8, 255.
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 8 * 8; ++i)
            pixels.insert(pixels.end(), {200, 100, static_cast<unsigned char>(i), 255});
        ek::Image* image = ek::Image::create();
        image->initWithRawData(pixels.data(), 8, 8);
        image->saveToFile(_dir + "tiny.png");
        files.writeStringToFile(kTileset, _dir + "ext.tsx");
        // Comes after tiny.png is saved, because the atlas text names that picture in this folder.
        _atlas = ek::Atlas::createFromText(kAtlas, _dir);
        ek::Director::getInstance()->replaceScene(ek::Scene::create());
        // One step of zero length lets the director take up the new scene without time passing, so
        // that runningScene() has a scene to give to the entries.
        ek::Director::getInstance()->mainLoop(0.0f);
        ek::AutoreleasePool::getInstance().clear();
    }
    // The writable path lies inside the folder, so the singletons that may use it go before the
    // folder does.
    ~Scratch() {
        ek::HttpClient::destroyInstance();
        ek::Director::destroyInstance();
        ek::Settings::destroyInstance();
        std::error_code ignored;
        // The overload with an error code reports failure without throwing; an exception leaving a
        // destructor would end the process.
        std::filesystem::remove_all(_dir, ignored);
    }
    std::string _dir;
    std::shared_ptr<ek::Atlas> _atlas;
};

// The length is passed explicitly, so zero bytes inside the input are kept and do not end the
// string.
std::string text(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Objects made while an entry runs are autoreleased; they go when it ends.
struct Frame {
    // Declare a Frame before an entry's other locals. Destructors run in reverse order, so the
    // pool is emptied last, and raw pointers from create() stay usable until then, on early
    // returns too.
    Frame() { Scratch::get(); }
    ~Frame() { ek::AutoreleasePool::getInstance().clear(); }
};

// Accepts null, which is what a rejected document gives, so callers pass the result of
// createWithXML straight in.
void useMap(ek::TMXTiledMap* map) {
    if (!map) return;
    const ek::Size size = map->getMapSize();
    for (ek::TMXLayer* layer : map->getLayers()) {
        // Starts one cell before the map and steps by an eighth of its size, but by at least 1. A
        // height of 4 gives -1 to 4, past both edges; a height of 64 gives -1, 7, 15 and so on to
        // 63. However large a map claims to be, an axis costs at most ten samples.
        for (float y = -1.0f; y <= size.height; y += std::max(1.0f, size.height / 8.0f)) {
            for (float x = -1.0f; x <= size.width; x += std::max(1.0f, size.width / 8.0f)) {
                ek::TMXTileFlags flags;
                const uint32_t gid = layer->getTileGIDAt(ek::Vec2(x, y), &flags);
                // The gid goes on unfiltered, so the lookup also meets whatever value the layer
                // gives for cells outside the map and gids that no tileset covers.
                map->getPropertiesForGID(static_cast<int>(gid));
                layer->getPositionAt(ek::Vec2(x, y));
            }
        }
    }
    for (const auto& group : map->getObjectGroups()) {
        for (const ek::Value& object : group->getObjects()) object.asValueMap();
    }
}

ek::Scene* runningScene() {
    return ek::Director::getInstance()->getRunningScene();
}

// Time passes in steps of dt, so a large dt makes timers jump: frames(2, 181.0f) advances 362
// seconds in two steps.
void frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) ek::Director::getInstance()->mainLoop(dt);
}

// Every "image" member, at any depth, made empty (such a link is never requested); a text that does
// not read is left as it is, since nothing of it is then requested either.
std::string withoutIconLinks(const std::string& body) {
    rapidjson::Document doc;
    if (!readJsonText(body, doc, kJsonNoSizeLimit, "fuzz").ok()) return body;
    // An explicit stack replaces recursion, so deep nesting in an input cannot exhaust the call
    // stack in this walk. The stored pointers stay valid because no element is added or removed
    // while it runs.
    std::vector<rapidjson::Value*> open{&doc};
    while (!open.empty()) {
        rapidjson::Value* value = open.back();
        open.pop_back();
        if (value->IsArray()) {
            for (rapidjson::Value& element : value->GetArray()) open.push_back(&element);
        } else if (value->IsObject()) {
            for (auto& member : value->GetObject()) {
                // Blanks the member whatever type its value has, and does not descend into it. The
                // literal is stored by reference, so no allocator is needed.
                if (member.name == "image") member.value.SetString("");
                else open.push_back(&member.value);
            }
        }
    }
    // The text is written anew from the document, so its spacing and escapes may differ from the
    // input's.
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    doc.Accept(writer);
    return std::string(out.GetString(), out.GetSize());
}

// Draws the node as it arrives, then at quarter size in the middle of the 24 by 24 canvas. The
// node keeps that scale and position, so a second draw() of the same node starts from them.
void draw(ek::Node* node) {
    ek::Canvas canvas(24, 24);
    canvas.drawNode(node);
    node->setScale(0.25f);
    node->setPosition(12, 12);
    canvas.drawNode(node);
}

}  // namespace

void tileMap(const uint8_t* data, std::size_t size) {
    Frame frame;
    useMap(ek::TMXTiledMap::createWithXML(text(data, size), Scratch::get().dir()));
}

void tileLayer(const uint8_t* data, std::size_t size) {
    // Three header bytes choose the kind, the width and the height. An input of exactly three
    // bytes is still run, with an empty layer body.
    if (size < 3) return;
    Frame frame;
    // The order matters, because the test below treats indexes 1 to 3 as binary. The last kind has
    // no encoding attribute at all.
    static const char* const kinds[] = {"encoding=\"csv\"", "encoding=\"base64\"",
                                        "encoding=\"base64\" compression=\"zlib\"",
                                        "encoding=\"base64\" compression=\"gzip\"", ""};
    const char* kind = kinds[data[0] % 5];
    // Maps a byte to 1 to 64 and never to 0: 63 gives 64, and 64 gives 1 again. The size is
    // independent of the body, so the number of cells in the data often disagrees with it.
    const int width = 1 + data[1] % 64;
    const int height = 1 + data[2] % 64;
    std::string body = text(data + 3, size - 3);
    // Binary kinds take the bytes themselves, base64-encoded as a map file holds them.
    if (data[0] % 5 == 1 || data[0] % 5 == 2 || data[0] % 5 == 3) {
        static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string encoded;
        // Packs three bytes into 24 bits and writes them as four 6-bit characters. A lone byte of
        // 1 gives n = 65536, so the characters are A (0) and Q (16), followed by two padding
        // signs: "AQ==".
        for (std::size_t i = 0; i < body.size(); i += 3) {
            uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(body[i])) << 16;
            if (i + 1 < body.size()) n |= static_cast<uint32_t>(static_cast<unsigned char>(body[i + 1])) << 8;
            if (i + 2 < body.size()) n |= static_cast<unsigned char>(body[i + 2]);
            encoded += alphabet[(n >> 18) & 63];
            encoded += alphabet[(n >> 12) & 63];
            encoded += i + 1 < body.size() ? alphabet[(n >> 6) & 63] : '=';
            encoded += i + 2 < body.size() ? alphabet[n & 63] : '=';
        }
        body = encoded;
    }
    // The body goes in without XML escaping. For the csv and plain kinds a "<" in the input
    // therefore becomes markup and tests the XML reader as well as the layer reader.
    const std::string xml =
        "<map orientation=\"orthogonal\" width=\"" + std::to_string(width) + "\" height=\"" +
        std::to_string(height) +
        "\" tilewidth=\"16\" tileheight=\"16\"><tileset firstgid=\"1\" source=\"ext.tsx\"/>"
        "<layer name=\"L\"><data " +
        kind + ">" + body + "</data></layer></map>";
    useMap(ek::TMXTiledMap::createWithXML(xml, Scratch::get().dir()));
}

void sheetPlist(const uint8_t* data, std::size_t size) {
    Frame frame;
    Scratch::get().write("sheet.plist", data, size);
    const std::string path = Scratch::get().dir() + "sheet.plist";
    ek::SpriteFrameCache* cache = ek::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(path);
    // The cache is asked for frames by name, so the same file is read a second time here just to
    // learn the names.
    const ek::ValueMap sheet = ek::FileUtils::getInstance().getValueMapFromFile(path);
    const auto frames = sheet.find("frames");
    if (frames != sheet.end()) {
        for (const auto& entry : frames->second.asValueMap()) {
            // A name in the plist need not have become a frame, so entries the cache does not know
            // are passed over.
            if (ek::SpriteFrame* f = cache->getSpriteFrameByName(entry.first)) {
                ek::Sprite* sprite = ek::Sprite::createWithSpriteFrame(f);
                if (!sprite) continue;
                draw(sprite);
                sprite->setFlippedX(true);
                draw(sprite);
            }
        }
    }
    // Frames and textures are cached by name. Left in place, they could answer for the next
    // input's sheet, which uses the same file name.
    ek::SpriteFrameCache::destroyInstance();
    ek::TextureCache::getInstance()->removeAllTextures();
}

void particlePlist(const uint8_t* data, std::size_t size) {
    Frame frame;
    const ek::ValueMap dictionary = ek::FileUtils::getInstance().getValueMapFromData(text(data, size));
    ek::ParticleSystemQuad* system = ek::ParticleSystemQuad::create();
    if (!system || !system->initWithDictionary(dictionary)) return;
    // Thirty steps make half a second of ordinary running, so particles can exist before the stall
    // below.
    for (int i = 0; i < 30; ++i) system->update(1.0f / 60.0f);
    system->update(1e6f);  // a long stall
    system->update(1.0f / 60.0f);
    // The step after the reset checks that a system which has been through the stall can start
    // again.
    system->resetSystem();
    system->update(1.0f / 60.0f);
}

void translationPlist(const uint8_t* data, std::size_t size) {
    Frame frame;
    Scratch::get().write("translations.plist", data, size);
    loadTranslationTable(Scratch::get().dir() + "translations.plist");
    if (!towerPositions) return;
    const int saved = LanguageID;
    // The global itself is the loop counter, so the code called in the body runs with -1, 0, 1, 2
    // and 3 in turn. It must be saved before the loop and put back after it.
    for (LanguageID = -1; LanguageID < 4; ++LanguageID) {
        for (const auto& entry : *towerPositions) {
            // As the screens show it: a label of a fixed box, wrapped and drawn.
            ek::Label* label = ek::Label::createWithTTF(MultiLanguage(entry.first), "missing.ttf", 20,
                                                        ek::Size(120, 40), ek::TextHAlignment::CENTER);
            if (label) draw(label);
        }
        MultiLanguage("");
    }
    LanguageID = saved;
}

void png(const uint8_t* data, std::size_t size) {
    Frame frame;
    ek::Image* image = ek::Image::create();
    if (!image->initWithImageData(data, size)) return;
    image->getPixel(0, 0);
    // Together with the read at 0, 0 this touches both ends of the pixel data, so a buffer too
    // short for the stated width and height shows up.
    image->getPixel(image->getWidth() - 1, image->getHeight() - 1);
    // The limit is 16384 bytes: 64 by 64 pixels of four bytes pass, 65 by 64 do not. Larger
    // pictures are decoded and sampled but not drawn, which keeps an input quick.
    if (image->getDataLen() <= 64 * 64 * 4) {
        ek::Texture2D* texture = ek::Texture2D::createWithImage(image);
        if (texture) draw(ek::Sprite::createWithTexture(texture));
    }
}

void skeletonJson(const uint8_t* data, std::size_t size) {
    Frame frame;
    std::shared_ptr<ek::SkeletonData> skeleton =
        ek::SkeletonData::createFromJson(text(data, size), Scratch::get().atlas());
    if (!skeleton) return;
    ek::SkeletonAnimation* node = ek::SkeletonAnimation::createWithData(skeleton);
    if (!node) return;
    // Each clip loops on track 0 for one second in ten steps, then takes one huge step that
    // carries it far past its end.
    for (const ek::SkeletonClip& clip : skeleton->getAnimations()) {
        node->setAnimation(0, clip.getName(), true);
        for (int i = 0; i < 10; ++i) node->update(0.1f);
        node->update(1e6f);
    }
    // Skins are switched after the clips have run, so the transforms below are worked out with the
    // last skin and the last clip's pose.
    for (const auto& skin : skeleton->getSkins()) node->setSkin(skin.first);
    node->updateWorldTransform();
    node->clearTracks();
}

void atlas(const uint8_t* data, std::size_t size) {
    Frame frame;
    std::shared_ptr<ek::Atlas> a = ek::Atlas::createFromText(text(data, size), Scratch::get().dir());
    if (!a) return;
    // Looks each region up by its own name. With duplicate names the lookup still runs once per
    // region.
    for (const ek::AtlasRegion& region : a->getRegions()) a->findRegion(region.name);
}

void soundLengths(const uint8_t* data, std::size_t size) {
    Frame frame;
    Scratch::get().write("sounds/lengths.csv", data, size);
    // Destroying the engine first makes the lookups start from a new one that has this input's
    // file to read; the second call leaves nothing of it for the next input.
    ek::AudioEngine::destroyInstance();
    ek::AudioEngine::getSoundFileLength("Tap.mp3");
    ek::AudioEngine::getSoundFileLength("sounds/Tap.mp3");
    ek::AudioEngine::destroyInstance();
}

void hostScript(const uint8_t* data, std::size_t size) {
    // Uses neither the scratch folder nor engine objects, so there is no Frame here.
    const desktop::Script script = desktop::parseScript(text(data, size));
    for (const desktop::ScriptEvent& event : script.events) desktop::describe(event);
    desktop::ScriptPlayer player(script.events);
    // Asking at the end time takes the player through the whole script in one call.
    player.due(script.endTime());
}

void promotionText(const uint8_t* data, std::size_t size) {
    Frame frame;
    ek::Settings& settings = ek::Settings::getInstance();
    ek::Settings::FlushGroup group(settings);
    const std::string body = withoutIconLinks(text(data, size));
    // The first pass supplies the text through the global, the second through the stored setting.
    // The reset at the top keeps the first pass's global from hiding the setting in the second.
    for (int source = 0; source < 2; ++source) {
        resetGlobals();
        if (source == 0) {
            MoreAppJsonContent = body;
        } else {
            settings.setStringForKey("MoreAppJsonContent", body);
        }
        setupMoreAppsMap();
        setupMoreAppsMap();  // a second house-ad layer: a rebuild or nothing
        ek::Scene* scene = runningScene();
        AddLocalAdsClass(scene);
        frames(3);
        frames(2, 181.0f);  // the rotation moves on
        if (moreApp* screen = moreApp::create()) {
            scene->addChild(screen);
            frames(3);
            frames(1, 2.5f);  // the rows' scrolls run
        }
        // The scene is shared by later passes and inputs, so the ad layer and the screen must be
        // taken off it here.
        scene->removeAllChildren();
        // Without this the stored text would outlive the entry, and the next input's first pass
        // would start with it present.
        settings.deleteValueForKey("MoreAppJsonContent");
    }
    resetGlobals();
}

void definitionsAnswer(const uint8_t* data, std::size_t size) {
    Frame frame;
    ek::Settings& settings = ek::Settings::getInstance();
    ek::Settings::FlushGroup group(settings);
    // A cached word makes no request; the answer then replaces what it showed.
    settings.setStringForKey("dist_cat", "kept");
    ek::Scene* scene = runningScene();
    WorldDictionaryClass* popup = WorldDictionaryClass::create();
    if (!popup) return;
    scene->addChild(popup);
    popup->setWords({"cat"});
    ek::HttpResponse response;
    response.setSucceed(true);
    response.setTag("cat");
    response.setResponseData(std::vector<char>(data, data + size));
    // The handler is called directly, with no client and a response on the stack. The tag matches
    // the word on show, so the bytes are taken as the answer for "cat".
    popup->onHttpRequestCompleted(nullptr, &response);
    frames(2);
    popup->removeFromParent();
    // Shown again from what was kept.
    if (WorldDictionaryClass* again = WorldDictionaryClass::create()) {
        scene->addChild(again);
        // The bytes may have left nothing stored for the word, and an uncached word would send a
        // request, so the words are set only while a value is kept.
        if (!settings.getStringForKey("dist_cat").empty()) again->setWords({"cat"});
        frames(2);
        again->removeFromParent();
    }
    settings.deleteValueForKey("dist_cat");
}

void displayTables(const uint8_t* data, std::size_t size) {
    Frame frame;
    ek::Settings& settings = ek::Settings::getInstance();
    ek::Settings::FlushGroup group(settings);
    const std::string table = text(data, size);
    // The parsed sequence and both read markers are cleared first, so that the readers take up
    // this input and not the state an earlier one left.
    ViewSequence.clear();
    resetDisplaySequenceRead();
    IsLevelVideoJsonParsed = false;
    settings.setStringForKey("levelvideodisplay", table);
    // Both readers get the same text, so each also meets input that is well formed for the other.
    settings.setStringForKey("leveldisplaysequece", table);
    setUpLevelVideoDisplayFromJson();
    setUpLevelDisplaySequenceFromJson();
    // Runs from below zero to 25 and feeds one lookup's result into the other, so indexes outside
    // a short or empty table are tried too.
    for (int i = -1; i <= 25; ++i) GetViewAtSeq(GetViewNum(i));
    // Clears the per-level settings for levels 1 to 50, so that marks from one table do not carry
    // over to the next input.
    for (int level = 1; level <= 50; ++level) settings.deleteValueForKey("IsVideoForLevel" + std::to_string(level));
    settings.deleteValueForKey("levelvideodisplay");
    settings.deleteValueForKey("leveldisplaysequece");
    ViewSequence.clear();
    resetDisplaySequenceRead();
}

void wordFiles(const uint8_t* data, std::size_t size) {
    if (size < 1) return;
    Frame frame;
    const std::string file = text(data + 1, size - 1);
    // The level number is 1 to 8: a byte of 7 gives 8, and a byte of 8 gives 1. The same text is
    // later read as a bonus word list.
    const WordLevel level = readWordLevel(file, 1 + data[0] % 8);
    std::size_t letters = level.letters.size();
    // Adding up the lengths makes use of every word that was read; the total itself has no
    // meaning.
    for (const std::string& word : level.words) letters += word.size();
    for (const std::string& word : readBonusWords(file)) letters += word.size();
    (void)letters;
}

// Built on the first call, so it does not depend on the order in which statics of different files
// are set up. A new entry needs a row here before a harness can find it by name.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> all = {
        {"tile_map", tileMap},
        {"tile_layer", tileLayer},
        {"sheet_plist", sheetPlist},
        {"particle_plist", particlePlist},
        {"translation_plist", translationPlist},
        {"png", png},
        {"skeleton_json", skeletonJson},
        {"atlas", atlas},
        {"sound_lengths", soundLengths},
        {"host_script", hostScript},
        {"promotion_text", promotionText},
        {"definitions_answer", definitionsAnswer},
        {"display_tables", displayTables},
        {"word_files", wordFiles},
    };
    return all;
}

EntryFunction entryNamed(const std::string& name) {
    for (const Entry& entry : entries()) {
        if (name == entry.name) return entry.run;
    }
    return nullptr;
}

}  // namespace fuzz
