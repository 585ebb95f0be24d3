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
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "render/Canvas.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "storage/FileUtils.h"
#include "tilemap/TMXTiledMap.h"

namespace fuzz {
namespace {

const char* kTileset = R"(<?xml version="1.0"?>
<tileset name="ext" tilewidth="16" tileheight="16" tilecount="4">
 <image source="tiny.png" width="8" height="8"/>
 <tile id="1"><properties><property name="Wall" value="true"/></properties></tile>
</tileset>
)";

const char* kAtlas =
    "tiny.png\nsize: 8, 8\nglass\n  xy: 0, 0\n  size: 4, 4\nbody\n  xy: 4, 4\n  size: 4, 4\n";

// The scratch resource folder, made on first use and removed at exit.
class Scratch {
public:
    static Scratch& get() {
        static Scratch scratch;
        return scratch;
    }
    const std::string& dir() const { return _dir; }
    // A plain write: the store's atomic one syncs to disk, far too slow for a fuzzer.
    void write(const std::string& name, const uint8_t* data, std::size_t size) const {
        std::ofstream out(_dir + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::shared_ptr<ek::Atlas>& atlas() const { return _atlas; }

private:
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ek-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        _dir = pattern + "/";
        ek::setLogSink([](const std::string&, const std::string&) {});
        ek::FileUtils& files = ek::FileUtils::getInstance();
        files.setDefaultResourceRootPath(_dir);
        files.setWritablePath(_dir + "writable/");
        files.createDirectory(_dir + "sounds");
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 8 * 8; ++i)
            pixels.insert(pixels.end(), {200, 100, static_cast<unsigned char>(i), 255});
        ek::Image* image = ek::Image::create();
        image->initWithRawData(pixels.data(), 8, 8);
        image->saveToFile(_dir + "tiny.png");
        files.writeStringToFile(kTileset, _dir + "ext.tsx");
        _atlas = ek::Atlas::createFromText(kAtlas, _dir);
        ek::AutoreleasePool::getInstance().clear();
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }
    std::string _dir;
    std::shared_ptr<ek::Atlas> _atlas;
};

std::string text(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Objects made while an entry runs are autoreleased; they go when it ends.
struct Frame {
    Frame() { Scratch::get(); }
    ~Frame() { ek::AutoreleasePool::getInstance().clear(); }
};

void useMap(ek::TMXTiledMap* map) {
    if (!map) return;
    const ek::Size size = map->getMapSize();
    for (ek::TMXLayer* layer : map->getLayers()) {
        for (float y = -1.0f; y <= size.height; y += std::max(1.0f, size.height / 8.0f)) {
            for (float x = -1.0f; x <= size.width; x += std::max(1.0f, size.width / 8.0f)) {
                ek::TMXTileFlags flags;
                const uint32_t gid = layer->getTileGIDAt(ek::Vec2(x, y), &flags);
                map->getPropertiesForGID(static_cast<int>(gid));
                layer->getPositionAt(ek::Vec2(x, y));
            }
        }
    }
    for (const auto& group : map->getObjectGroups()) {
        for (const ek::Value& object : group->getObjects()) object.asValueMap();
    }
}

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
    if (size < 3) return;
    Frame frame;
    static const char* const kinds[] = {"encoding=\"csv\"", "encoding=\"base64\"",
                                        "encoding=\"base64\" compression=\"zlib\"",
                                        "encoding=\"base64\" compression=\"gzip\"", ""};
    const char* kind = kinds[data[0] % 5];
    const int width = 1 + data[1] % 64;
    const int height = 1 + data[2] % 64;
    std::string body = text(data + 3, size - 3);
    // Binary kinds take the bytes themselves, base64-encoded as a map file holds them.
    if (data[0] % 5 == 1 || data[0] % 5 == 2 || data[0] % 5 == 3) {
        static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string encoded;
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
    const ek::ValueMap sheet = ek::FileUtils::getInstance().getValueMapFromFile(path);
    const auto frames = sheet.find("frames");
    if (frames != sheet.end()) {
        for (const auto& entry : frames->second.asValueMap()) {
            if (ek::SpriteFrame* f = cache->getSpriteFrameByName(entry.first)) {
                ek::Sprite* sprite = ek::Sprite::createWithSpriteFrame(f);
                if (!sprite) continue;
                draw(sprite);
                sprite->setFlippedX(true);
                draw(sprite);
            }
        }
    }
    ek::SpriteFrameCache::destroyInstance();
    ek::TextureCache::getInstance()->removeAllTextures();
}

void particlePlist(const uint8_t* data, std::size_t size) {
    Frame frame;
    const ek::ValueMap dictionary = ek::FileUtils::getInstance().getValueMapFromData(text(data, size));
    ek::ParticleSystemQuad* system = ek::ParticleSystemQuad::create();
    if (!system || !system->initWithDictionary(dictionary)) return;
    for (int i = 0; i < 30; ++i) system->update(1.0f / 60.0f);
    system->update(1e6f);  // a long stall
    system->update(1.0f / 60.0f);
    system->resetSystem();
    system->update(1.0f / 60.0f);
}

void translationPlist(const uint8_t* data, std::size_t size) {
    Frame frame;
    Scratch::get().write("translations.plist", data, size);
    loadTranslationTable(Scratch::get().dir() + "translations.plist");
    if (!towerPositions) return;
    const int saved = LanguageID;
    for (LanguageID = -1; LanguageID < 4; ++LanguageID) {
        for (const auto& entry : *towerPositions) MultiLanguage(entry.first);
        MultiLanguage("");
    }
    LanguageID = saved;
}

void png(const uint8_t* data, std::size_t size) {
    Frame frame;
    ek::Image* image = ek::Image::create();
    if (!image->initWithImageData(data, size)) return;
    image->getPixel(0, 0);
    image->getPixel(image->getWidth() - 1, image->getHeight() - 1);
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
    for (const ek::SkeletonClip& clip : skeleton->getAnimations()) {
        node->setAnimation(0, clip.getName(), true);
        for (int i = 0; i < 10; ++i) node->update(0.1f);
        node->update(1e6f);
    }
    for (const auto& skin : skeleton->getSkins()) node->setSkin(skin.first);
    node->updateWorldTransform();
    node->clearTracks();
}

void atlas(const uint8_t* data, std::size_t size) {
    Frame frame;
    std::shared_ptr<ek::Atlas> a = ek::Atlas::createFromText(text(data, size), Scratch::get().dir());
    if (!a) return;
    for (const ek::AtlasRegion& region : a->getRegions()) a->findRegion(region.name);
}

void soundLengths(const uint8_t* data, std::size_t size) {
    Frame frame;
    Scratch::get().write("sounds/lengths.csv", data, size);
    ek::AudioEngine::destroyInstance();
    ek::AudioEngine::getSoundFileLength("Tap.mp3");
    ek::AudioEngine::getSoundFileLength("sounds/Tap.mp3");
    ek::AudioEngine::destroyInstance();
}

void hostScript(const uint8_t* data, std::size_t size) {
    const desktop::Script script = desktop::parseScript(text(data, size));
    for (const desktop::ScriptEvent& event : script.events) desktop::describe(event);
    desktop::ScriptPlayer player(script.events);
    player.due(script.endTime());
}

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
