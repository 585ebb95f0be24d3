// Texture2D and TextureCache: decoded pictures shared by sprites.
//
// A Texture2D holds a picture's RGBA8 pixels (straight alpha, rows from the top) and its size; one
// pixel is one design unit (the content scale factor is 1). Sprites and frames retain the texture
// they show, so dropping textures from the cache never invalidates a sprite: the pixels live until
// the last holder lets go.
//
// TextureCache is a process-wide singleton keyed by the full path of each file. addImage(name)
// resolves the name through FileUtils' search paths, decodes the PNG once and hands back the cached
// texture afterwards; a missing or undecodable file gives null and a log line. The resolved path of
// a name is remembered, so a cached picture is found without touching the disk; the memory is
// forgotten whenever FileUtils' files generation changes (a search path or the resource root
// changes, FileUtils writes, renames or removes a file, or a caller reports files copied in by
// other means, such as an asset pack). A picture dropped from the cache that something still holds
// (a sprite, a PictureSet) is taken back by the next addImage of its file instead of being decoded
// a second time. removeUnusedTextures drops the textures nobody else retains. destroyInstance
// empties the cache (tests).
//
// Release rule: a picture read from a file that nothing but the cache holds (no sprite, frame or
// PictureSet) is dropped
//   - by the Director's sweep every 600 ticks (sweepPicturesLetGo), when it was not read ahead and
//     nobody asked the cache for it since the sweep before: a closed popup's pictures go 10 to 20 s
//     after it, while a picture a sprite swaps in and out (an animation by setTexture) stays;
//   - when a scene is built (Scene::init) and when the Director replaces the running scene (once the
//     old scene is cleaned up and let go): releasePicturesNoSceneHolds, read ahead or not. Building a
//     scene means leaving the running one, so its pictures read ahead go before the new scene
//     decodes its own, and two screens' pictures are not held at once.
// Pictures a scene will show later (a popup, a bubble) are decoded ahead with preload(): into a
// PictureSet the scene keeps, they stay as long as the set does; without a set, until the cache's
// purges, releaseReadAhead or the next scene. preloadInBackground reads ahead off the engine thread:
// one reader thread decodes the files in the order given and the Director's frames take each one in
// as it is ready, while an addImage of a picture not taken in yet decodes it at once as always. So
// what is drawn never depends on when a picture arrives. The release rule and releaseReadAhead also
// drop the background reads not taken in yet. Textures made from memory (addImage(image, key)) are
// only dropped by the explicit calls. The pixels of a large picture the rule or a purge drops are
// freed on the reader thread: handing megabytes back to the system would stall the frame.

// Memory figures (getTextureBytes) and a load observer (setLoadObserver: each file read and decoded
// on the engine thread, with the seconds it took, measured by the wall clock) are for benchmarks and
// tools; nothing the game draws depends on them. Apart from preloadInBackground's reader, the cache
// is engine-thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace ek {

class Image;

class Texture2D : public Ref {
public:
    // What a render target asks for; pixels are held as RGBA8 either way.
    enum class PixelFormat { DEFAULT, RGBA8888, RGB888 };

    // Autoreleased; null for an empty image.
    static Texture2D* createWithImage(Image* image);
    static Texture2D* createWithData(const unsigned char* rgba, int width, int height, bool hasAlpha = true);
    // Takes the image's pixels over (the image is left empty): no second copy of a large picture.
    static Texture2D* createFromImagePixels(Image& image);

    bool initWithImage(Image* image);
    bool initWithData(const unsigned char* rgba, int width, int height, bool hasAlpha = true);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    Size getContentSizeInPixels() const { return getContentSize(); }
    bool hasAlpha() const { return _hasAlpha; }
    bool hasPremultipliedAlpha() const { return false; }
    const unsigned char* getData() const { return _pixels.data(); }
    // (x, y) from the top-left corner; transparent black outside.
    Color4B getPixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
        const unsigned char* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    }
    // Replaces the pixels with a picture of the same size (render targets); false on a size mismatch.
    bool updateWithData(const unsigned char* rgba, int width, int height);

    // The file it was read from ("" when made from memory).
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

    // Sampling filters are accepted for compatibility; the rasteriser always samples the nearest texel.
    void setAntiAliasTexParameters() {}
    void setAliasTexParameters() {}

protected:
    Texture2D() = default;

private:
    friend class TextureCache;  // frees a released picture's pixels off the engine thread
    int _width = 0;
    int _height = 0;
    bool _hasAlpha = true;
    std::vector<unsigned char> _pixels;
    std::string _path;
};

// Pictures kept decoded for a scene that will show them later; see TextureCache::preload.
class PictureSet : public Ref {
public:
    static PictureSet* create();  // autoreleased
    void add(Texture2D* texture);
    std::size_t size() const { return _textures.size(); }
    void clear() { _textures.clear(); }

private:
    PictureSet() = default;
    std::vector<RefPtr<Texture2D>> _textures;
};

class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The texture of a PNG file; null (and a log line) when it is missing or cannot be decoded.
    Texture2D* addImage(const std::string& path);
    // Caches a texture made from an image under a key; returns the cached one when the key exists.
    Texture2D* addImage(Image* image, const std::string& key);
    // Null when not cached (never loads).
    Texture2D* getTextureForKey(const std::string& key) const;
    // Decodes the named pictures now (those not cached yet) and adds them to `into` (may be null),
    // which keeps them through the cache's purges until it is let go. The cache keeps them as read
    // ahead either way (see the release rule). Missing names are logged and skipped.
    void preload(const std::vector<std::string>& names, PictureSet* into);
    // preload(names, nullptr) with the decoding on the reader thread (see above). Names are resolved
    // now: missing ones are logged and skipped.
    void preloadInBackground(const std::vector<std::string>& names);
    // Drops the pictures read ahead that only the cache holds and nobody asked for since the sweep
    // before last (a picture a sprite swaps in and out stays), and the background reads not taken in.
    void releaseReadAhead();
    // The Director, each frame: takes the reader's finished pictures into the cache.
    static void takeBackgroundReads();
    // Waits until the reader has decoded all it was given, then takes it in (tests and tools).
    void finishBackgroundReads();

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Drops every texture that only the cache retains.
    void removeUnusedTextures();
    // The scene-change release (see above): drops the pictures read from files that only the cache
    // retains. Called by the Director and Scene::init; does nothing before the cache exists.
    static void releasePicturesNoSceneHolds();
    // The sweep (see above): drops the pictures read from files that only the cache retains, were not
    // read ahead and were not asked for since the last sweep. Called by the Director every
    // kSweepTicks ticks; does nothing before the cache exists.
    static constexpr unsigned kSweepTicks = 600;
    static void sweepPicturesLetGo();
    std::size_t getTextureCount() const { return _textures.size(); }
    // Pixel bytes of the cached textures, and of every texture still alive that was read from a
    // file (cached or held elsewhere).
    std::size_t getTextureBytes() const;
    std::size_t getLiveFileTextureBytes() const;

    using LoadObserver = std::function<void(const std::string& fullPath, double seconds)>;
    void setLoadObserver(LoadObserver observer) { _observer = std::move(observer); }

    ~TextureCache();

private:
    class Reader;
    TextureCache();
    std::string keyFor(const std::string& path) const;
    // The full path of a name, through the remembered ones; "" when no such file.
    const std::string& resolve(const std::string& path);
    // asked: by addImage (see the sweep); reading ahead does not count.
    Texture2D* load(const std::string& key, bool asked = true);
    // resolve, with a log line for a missing name.
    const std::string& resolveAhead(const std::string& name);
    void forgetDeadFiles();
    // keepRecent: the sweep, which keeps what was read ahead or asked for since the last sweep.
    void releaseUnheld(bool keepRecent);

    struct Entry {
        RefPtr<Texture2D> texture;
        bool readAhead = false;
        std::uint64_t askedInSweep = 0;  // the value of _sweeps when last asked for, or kNeverAsked
    };
    static constexpr std::uint64_t kNeverAsked = ~std::uint64_t{0};
    Entry& put(const std::string& key, Texture2D* texture, bool asked);
    // The texture of a file that something still holds, put back into the cache; null when none.
    Texture2D* takeBackHeld(const std::string& key, bool asked);
    void takeInReads();

    using Textures = std::map<std::string, Entry>;
    // Erases an entry whose texture only the cache holds; large pixels are freed on the cache's thread.
    static constexpr std::size_t kFreedAside = 64 * 1024;
    Textures::iterator dropUnheld(Textures::iterator it);

    Textures _textures;
    std::uint64_t _sweeps = 0;
    // Every texture read from a file and still alive, cached or not, by full path.
    std::unordered_map<std::string, WeakPtr<Texture2D>> _files;
    std::unordered_map<std::string, std::string> _resolved;
    std::uint64_t _resolvedGeneration = 0;
    LoadObserver _observer;
    std::unique_ptr<Reader> _reader;  // started by the first background read or release
};

}  // namespace ek
