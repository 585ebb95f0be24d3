/*
 * A sprite that finds its picture by name and remembers its resting scale apart from the scale it
 * has during an animation. Names are looked up first among the cached sprite frames, then as
 * files, then in the writable folder. The create functions give each sprite an id and an entry in
 * the global SpriteUniqueDetail; the scale setters update that entry while no action runs, the
 * getOrgScale methods read it, and the destructor removes it. A second map records which sprite
 * owns each id.
 */
#include "core/MSSprite.h"

#include <new>
#include <unordered_map>

#include "base/Log.h"
#include "core/Globals.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Create.h"
#include "storage/FileUtils.h"

namespace {

ek::SpriteFrameCache* frames() {
    // The live cache instance, so the global never points at a cache that has been replaced.
    cache = ek::SpriteFrameCache::getInstance();
    return cache;
}

bool fileExists(const std::string& path) {
    return ek::FileUtils::getInstance().isFileExist(path);
}

// Which sprite registered each id of SpriteUniqueDetail.
std::unordered_map<int, const MSSprite*>& owners() {
    static std::unordered_map<int, const MSSprite*> map;
    return map;
}

std::string inWritableFolder(const std::string& name) {
    return ek::FileUtils::getInstance().getWritablePath() + name;
}

}  // namespace

MSSprite* MSSprite::create(const std::string& name) {
    frames();
    if (auto* sprite = ek::createWithSetUp<MSSprite>([&](MSSprite* s) { return s->initWithFile(name); })) {
        sprite->registerScale();
        return sprite;
    }
    ek::log("Missing Sprite : %s", name.c_str());
    // A missing picture gives a sprite without one, not null, so callers can still place and scale
    // it.
    return create();
}

MSSprite* MSSprite::create() {
    auto* sprite = ek::createWithInit<MSSprite>();
    if (sprite) sprite->registerScale();
    return sprite;
}

void MSSprite::registerScale() {
    UniqueID = ++SpriteUniqueID;
    // Inner key 0 holds the resting scale as an x and y pair, and it is the key that rememberScale
    // and the getOrgScale methods look up.
    SpriteUniqueDetail[UniqueID][0] = {1.0f, 1.0f};
    _registeredID = UniqueID;
    owners()[UniqueID] = this;
}

// Without this every sprite ever made stayed in the registry (116 MB after 20,000 word levels).
MSSprite::~MSSprite() {
    if (_registeredID == 0) return;
    auto owner = owners().find(_registeredID);
    // Ids start again after a globals reset: an entry that another sprite now owns stays.
    if (owner == owners().end() || owner->second != this) return;
    owners().erase(owner);
    SpriteUniqueDetail.erase(_registeredID);
}

bool MSSprite::initWithFile(const std::string& name) {
    if (name.empty()) return false;
    // A cached frame wins over a file of the same name.
    if (ek::SpriteFrame* frame = frames()->getSpriteFrameByName(name)) return initWithSpriteFrame(frame);
    const std::string path = fileExists(name) ? name : inWritableFolder(name);
    if (!fileExists(path)) return false;
    ek::Texture2D* texture = ek::TextureCache::getInstance()->addImage(path);
    if (!texture) return false;
    // The rectangle covers the whole texture, since a single file is not an atlas.
    return initWithTexture(texture, ek::Rect(ek::Vec2::ZERO, texture->getContentSize()));
}

void MSSprite::setTexture(const std::string& name) {
    if (ek::SpriteFrame* frame = frames()->getSpriteFrameByName(name)) {
        setSpriteFrame(frame);
        return;
    }
    std::string path = name;
    if (!fileExists(path)) {
        ek::log("Missing Sprite setTexture: %s", name.c_str());
        path = inWritableFolder(name);
        // With no file in either place the sprite keeps the picture it had.
        if (!fileExists(path)) return;
    }
    // A temporary sprite does the loading, and its frame is then taken over. If loading fails,
    // create returns a sprite without a texture, and the check below leaves the current picture
    // alone.
    MSSprite* picture = create(path);
    if (picture->getTexture()) setSpriteFrame(picture->getSpriteFrame());
}

void MSSprite::setTPTexture(const std::string& name) {
    if (frames()->getSpriteFrameByName(name)) {
        setSpriteFrame(name);
        return;
    }
    if (!fileExists(name)) ek::log("Missing Sprite setTexture: %s", name.c_str());
    // Looks for the frame again, then falls back to files and the writable folder.
    setTexture(name);
}

void MSSprite::rememberScale(float scaleX, float scaleY, bool x, bool y) {
    // A scale set while actions run counts as part of an animation and leaves the resting scale
    // alone. After setScale(0.5) at rest and setScale(0.6) during an action, LastScaleX is 0.6 but
    // getOrgScaleX() still returns 0.5.
    if (getNumberOfRunningActions() == 0) {
        auto entry = SpriteUniqueDetail.find(UniqueID);
        if (entry != SpriteUniqueDetail.end()) {
            auto rest = entry->second.find(0);
            if (rest != entry->second.end()) {
                if (x) rest->second.first = scaleX;
                if (y) rest->second.second = scaleY;
            }
        }
    }
    if (x) LastScaleX = scaleX;
    if (y) LastScaleY = scaleY;
}

// Each setter applies the scale through the plain sprite's two-value setter, so one call updates
// the registry once.
void MSSprite::setScale(float scale) {
    rememberScale(scale, scale, true, true);
    ek::Sprite::setScale(scale, scale);
}

void MSSprite::setScale(float scaleX, float scaleY) {
    rememberScale(scaleX, scaleY, true, true);
    ek::Sprite::setScale(scaleX, scaleY);
}

void MSSprite::setScaleX(float scaleX) {
    // The 0.0 is a placeholder: the false flag for y keeps it from being stored.
    rememberScale(scaleX, 0.0f, true, false);
    ek::Sprite::setScale(scaleX, getScaleY());
}

void MSSprite::setScaleY(float scaleY) {
    rememberScale(0.0f, scaleY, false, true);
    ek::Sprite::setScale(getScaleX(), scaleY);
}

float MSSprite::getOrgScaleX() const {
    // find is used because operator[] would create an entry for an unknown id. When the entry is
    // gone, the last scale set stands in for the resting one.
    auto entry = SpriteUniqueDetail.find(UniqueID);
    if (entry != SpriteUniqueDetail.end()) {
        auto rest = entry->second.find(0);
        if (rest != entry->second.end()) return rest->second.first;
    }
    return LastScaleX;
}

float MSSprite::getOrgScaleY() const {
    auto entry = SpriteUniqueDetail.find(UniqueID);
    if (entry != SpriteUniqueDetail.end()) {
        auto rest = entry->second.find(0);
        if (rest != entry->second.end()) return rest->second.second;
    }
    return LastScaleY;
}
