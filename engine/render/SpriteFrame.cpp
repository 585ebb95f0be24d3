/*
 * Builds sprite frames, each a texture with a rectangle, offset and original size, and keeps a
 * shared cache of them by name. Adding a sheet resolves the plist to a full path, skips it if that
 * path is in _loadedFiles, and otherwise hands it to addFrames, which finds a texture and turns
 * the entries into frames. _frames maps names to frames, while _loadedFiles lists the names that
 * each sheet added. Removing a frame by name also forgets the sheets that list it, since a sheet
 * still marked as loaded would not be read again.
 */
#include "render/SpriteFrame.h"

#include <cstdlib>
#include <new>

#include "base/Log.h"
#include "storage/FileUtils.h"

namespace ek {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    return create(filename, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* frame = new (std::nothrow) SpriteFrame();
    if (frame && frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        frame->autorelease();
        return frame;
    }
    // A frame that failed to initialise was not autoreleased, so it is deleted here; deleting null
    // does nothing.
    delete frame;
    return nullptr;
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    if (!texture) return false;
    _texture = texture;
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

// The copy uses the same texture. A frame without one gives null, because initWithTexture refuses
// it.
SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(_texture.get(), _rect, _rotated, _offset, _originalSize);
}

// --- cache ---

namespace {

SpriteFrameCache* s_frameCache = nullptr;

// The numbers of "{{x,y},{w,h}}", "{x,y}" and the like, in order.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        // A character that may start a number is tried with strtof; a lone sign or dot leaves end
        // at p and is stepped over. "{{2,3},{40,50}}" gives 2, 3, 40, 50.
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            const float v = std::strtof(p, &end);
            if (end != p) {
                out.push_back(v);
                p = end;
                continue;
            }
        }
        ++p;
    }
    return out;
}

bool readRect(const Value& v, Rect& out) {
    const std::vector<float> n = numbersIn(v.asString());
    if (n.size() < 4) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

// Leaves a and b as they were when fewer than two numbers are found; addFrames relies on this for
// its defaults.
bool readPair(const Value& v, float& a, float& b) {
    const std::vector<float> n = numbersIn(v.asString());
    if (n.size() < 2) return false;
    a = n[0];
    b = n[1];
    return true;
}

// key wins when the map has both. The reference points into map, or to a shared default Value when
// neither key is there, so it must not outlive map.
const Value& either(const ValueMap& map, const char* key, const char* otherKey) {
    auto it = map.find(key);
    if (it != map.end()) return it->second;
    it = map.find(otherKey);
    static const Value none;
    return it != map.end() ? it->second : none;
}

// Keeps the trailing slash, so a name can be appended directly: "ui/a.plist" gives "ui/", and a
// path with no slash gives an empty string.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_frameCache) s_frameCache = new SpriteFrameCache();
    return s_frameCache;
}

void SpriteFrameCache::destroyInstance() {
    delete s_frameCache;
    s_frameCache = nullptr;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    addSpriteFramesWithFile(plist, std::string());
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(plist);
    if (path.empty()) {
        log("SpriteFrameCache: no file \"%s\"", plist.c_str());
        return;
    }
    // The full path is the key, so two spellings that resolve to one path count as the same sheet.
    if (_loadedFiles.count(path)) return;
    addFrames(path, path, nullptr, textureFile);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(plist);
    if (path.empty()) {
        log("SpriteFrameCache: no file \"%s\"", plist.c_str());
        return;
    }
    if (_loadedFiles.count(path)) return;
    if (!texture) {
        log("SpriteFrameCache: no texture for \"%s\"", plist.c_str());
        return;
    }
    addFrames(path, path, texture, std::string());
}

void SpriteFrameCache::addFrames(const std::string& plistKey, const std::string& plistPath, Texture2D* texture,
                                 const std::string& textureFile) {
    const ValueMap dict = FileUtils::getInstance().getValueMapFromFile(plistPath);
    auto framesIt = dict.find("frames");
    if (framesIt == dict.end() || framesIt->second.getType() != Value::Type::Map) {
        log("SpriteFrameCache: \"%s\" has no frames", plistPath.c_str());
        return;
    }

    if (!texture) {
        FileUtils& files = FileUtils::getInstance();
        std::string name;    // as named, for the log
        std::string chosen;  // what is loaded
        if (!textureFile.empty()) {
            // Named by the caller: beside the plist first, then as given.
            name = textureFile;
            const std::string beside = folderOf(plistPath) + name;
            // For "ui/a.plist" and "b.png", "ui/b.png" is taken if it exists, else "b.png"; an
            // absolute name skips the first try.
            chosen = !files.isAbsolutePath(name) && files.isFileExist(beside) ? beside : name;
        } else {
            auto meta = dict.find("metadata");
            if (meta != dict.end()) name = meta->second["textureFileName"].asString();
            if (!name.empty()) {
                // Named by the sheet itself: kept inside the search paths.
                chosen = files.fullPathForReference(name, folderOf(plistPath));
            } else {
                name = plistPath;
                const std::size_t dot = name.rfind('.');
                // The dot must come after at least one character of the file name. "ui/a.plist"
                // has its dot at 4, past 3, and becomes "ui/a.png"; "ui/.plist" has it at 3 and
                // keeps its whole name before ".png" is added. With no slash, npos + 1 wraps to 0.
                if (dot != std::string::npos && dot > name.rfind('/') + 1) name.erase(dot);
                chosen = name += ".png";
            }
        }
        texture = chosen.empty() ? nullptr : TextureCache::getInstance()->addImage(chosen);
        if (!texture) {
            log("SpriteFrameCache: no texture \"%s\" for \"%s\"", name.c_str(), plistPath.c_str());
            return;
        }
    }

    // The entry is made only once there is a texture, so a sheet that failed above can be tried
    // again.
    std::vector<std::string>& added = _loadedFiles[plistKey];
    for (const auto& [name, value] : framesIt->second.asValueMap()) {
        const ValueMap& f = value.asValueMap();
        Rect rect;
        if (!readRect(either(f, "frame", "textureRect"), rect)) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\" has no rectangle", name.c_str(), plistPath.c_str());
            continue;
        }
        // A name already in the cache keeps its frame and is not listed under this sheet, so
        // removing this sheet later does not take that frame away.
        if (_frames.count(name)) continue;
        const bool rotated = either(f, "rotated", "textureRotated").asBool();
        Vec2 offset;
        readPair(either(f, "offset", "spriteOffset"), offset.x, offset.y);
        Size source = rect.size;
        readPair(either(f, "sourceSize", "spriteSourceSize"), source.width, source.height);
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, source);
        if (!frame) continue;
        _frames[name] = frame;
        added.push_back(name);
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    const std::string path = FileUtils::getInstance().fullPathForFilename(plist);
    // The name as given is tried when no file is found, so a full path still matches its sheet
    // after the file has gone.
    return _loadedFiles.count(path.empty() ? plist : path) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    _frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    if (_frames.erase(name)) forgetFilesWithFrame(name);
}

// A sheet that lost a frame may be added again to get it back.
void SpriteFrameCache::forgetFilesWithFrame(const std::string& name) {
    // Adding a forgotten sheet again skips the names still in _frames and fills in just the
    // missing ones.
    for (auto it = _loadedFiles.begin(); it != _loadedFiles.end();) {
        bool has = false;
        for (const std::string& n : it->second) has = has || n == name;
        it = has ? _loadedFiles.erase(it) : std::next(it);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(plist);
    auto it = _loadedFiles.find(path.empty() ? plist : path);
    if (it == _loadedFiles.end()) return;
    for (const std::string& name : it->second) _frames.erase(name);
    _loadedFiles.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    // Both go together: a sheet left in _loadedFiles could not be added again.
    _frames.clear();
    _loadedFiles.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of 1 is taken to be the cache's own reference, so nothing else holds the frame.
        if (it->second->getReferenceCount() == 1) {
            // Copied first because erase destroys the key. forgetFilesWithFrame changes only
            // _loadedFiles, so the iterator into _frames stays valid.
            const std::string name = it->first;
            it = _frames.erase(it);
            forgetFilesWithFrame(name);
        } else {
            ++it;
        }
    }
}

}  // namespace ek
