/*
 * Turns decoded pictures into textures and shares each one by the full path of its file. A request
 * goes from name to remembered full path, then to the cached entry, then to a texture something
 * else still holds, and only then to a decode. Background reads enter the same map when the engine
 * thread collects finished ones from a single worker thread, which also frees large dropped pixel
 * buffers. Release passes treat a reference count of 1 as held by the cache alone, and a sweep
 * counter tells how recently an entry was asked for.
 */
#include "render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <mutex>
#include <new>
#include <thread>

#include "base/Log.h"
#include "render/Image.h"
#include "storage/FileUtils.h"

namespace ek {

// Copies the image's pixels, so the image stays usable afterwards. On failure the half-built
// texture is deleted directly, as it has not been handed to autorelease yet; deleting null is
// harmless.
Texture2D* Texture2D::createWithImage(Image* image) {
    auto* texture = new (std::nothrow) Texture2D();
    if (texture && texture->initWithImage(image)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

Texture2D* Texture2D::createWithData(const unsigned char* rgba, int width, int height, bool hasAlpha) {
    auto* texture = new (std::nothrow) Texture2D();
    if (texture && texture->initWithData(rgba, width, height, hasAlpha)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

Texture2D* Texture2D::createFromImagePixels(Image& image) {
    if (image.isEmpty()) return nullptr;
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) return nullptr;
    // Size and alpha are read before takePixels, because the image is left empty once its buffer
    // has been taken.
    texture->_width = image.getWidth();
    texture->_height = image.getHeight();
    texture->_hasAlpha = image.hasAlpha();
    texture->_pixels = image.takePixels();
    texture->autorelease();
    return texture;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->isEmpty()) return false;
    return initWithData(image->getData(), image->getWidth(), image->getHeight(), image->hasAlpha());
}

// The caller must supply width * height * 4 readable bytes, so a 2 x 3 picture needs 24. Bad input
// returns false before any field is changed.
bool Texture2D::initWithData(const unsigned char* rgba, int width, int height, bool hasAlpha) {
    if (!rgba || width <= 0 || height <= 0) return false;
    _width = width;
    _height = height;
    _hasAlpha = hasAlpha;
    // Widening to size_t first keeps the product out of int range trouble: 30000 x 20000 x 4 is
    // 2,400,000,000, more than a 32-bit int holds.
    _pixels.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    return true;
}

// The size has to match because _width and _height are not touched here and getPixel bounds its
// index by them. The source must not point into this texture's own buffer, as vector::assign does
// not allow that.
bool Texture2D::updateWithData(const unsigned char* rgba, int width, int height) {
    if (!rgba || width != _width || height != _height) return false;
    _pixels.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    return true;
}

// --- preloaded pictures ---

PictureSet* PictureSet::create() {
    auto* set = new (std::nothrow) PictureSet();
    if (set) set->autorelease();
    return set;
}

void PictureSet::add(Texture2D* texture) {
    if (!texture) return;
    // Compares pointers, so a texture added twice is held once and size() counts distinct
    // textures. The search is linear in the size of the set.
    for (const auto& held : _textures) {
        if (held.get() == texture) return;
    }
    _textures.emplace_back(texture);
}

// --- the cache's thread: preloadInBackground's reads and the release of pixels ---

// Read work is tagged with the batch it was given in: cancel() starts a new batch, so a picture of an
// old one that was being decoded meanwhile is dropped when it is done. Pixels handed to dispose() are
// freed here: giving a level's 20 MB of pictures back to the system takes milliseconds.
class TextureCache::Reader {
public:
    struct Read {
        std::string path;
        std::unique_ptr<Image> image;  // null when the file could not be read or decoded
    };

    Reader() : _thread([this] { run(); }) {}
    // The flag is set under the mutex so that the thread cannot miss it between testing its
    // condition and going to sleep. A decode in progress is finished before join returns; paths
    // still waiting are abandoned.
    ~Reader() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        _thread.join();
    }

    void add(std::vector<std::string> paths) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            for (std::string& path : paths) _waiting.push_back(std::move(path));
        }
        _wake.notify_one();
    }
    // A file decoded on the engine thread meanwhile; true when it was still waiting.
    bool drop(const std::string& path) {
        std::lock_guard<std::mutex> lock(_mutex);
        // Removes every copy of the path, wherever it is in the queue. A file already being
        // decoded has left the queue, so the result is false and its read still arrives later
        // through take().
        const auto kept = std::remove(_waiting.begin(), _waiting.end(), path);
        const bool waiting = kept != _waiting.end();
        _waiting.erase(kept, _waiting.end());
        return waiting;
    }
    void dispose(std::vector<unsigned char>&& pixels) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _garbage.push_back(std::move(pixels));
        }
        _wake.notify_one();
    }
    // Leaves _garbage alone, since released pixels must be freed whatever happens to the reads.
    // Raising _batch covers the one read that is in neither list because it is being decoded now.
    void cancel() {
        std::lock_guard<std::mutex> lock(_mutex);
        _waiting.clear();
        _done.clear();
        _anyDone = false;
        ++_batch;
    }
    std::vector<Read> take() {
        std::vector<Read> done;
        // Checked without the lock so that a frame with nothing finished never waits for the
        // mutex. A result that is just being published is picked up by the next call.
        if (!_anyDone.load(std::memory_order_acquire)) return done;
        std::lock_guard<std::mutex> lock(_mutex);
        done.swap(_done);
        _anyDone = false;
        return done;
    }
    void waitUntilIdle() {
        std::unique_lock<std::mutex> lock(_mutex);
        // Empty queues are not enough: the item being worked on has already been taken out of
        // them, and only _busy shows it.
        _idle.wait(lock, [this] { return _waiting.empty() && _garbage.empty() && !_busy; });
    }

private:
    // A full path, read directly: FileUtils is engine-thread only.
    static std::unique_ptr<Image> decode(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        auto image = std::make_unique<Image>();
        if (bytes.empty() || !image->initWithImageData(bytes.data(), bytes.size())) return nullptr;
        return image;
    }

    void run() {
        std::unique_lock<std::mutex> lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stop || !_waiting.empty() || !_garbage.empty(); });
            if (_stop) return;
            // Garbage goes before reads, so memory is given back before the next decode asks for
            // more.
            if (!_garbage.empty()) {
                std::vector<std::vector<unsigned char>> garbage;
                garbage.swap(_garbage);
                _busy = true;
                // The buffers were swapped into a local list so they can be freed with the mutex
                // released; the engine thread can go on queueing meanwhile.
                lock.unlock();
                garbage.clear();
                lock.lock();
                _busy = false;
                if (_waiting.empty() && _garbage.empty()) _idle.notify_all();
                continue;
            }
            Read read{std::move(_waiting.front()), nullptr};
            _waiting.pop_front();
            // Remembered before unlocking, because cancel() may run during the decode. If the
            // batch went from 3 to 4 meanwhile, the result is discarded instead of reaching _done.
            const std::uint64_t batch = _batch;
            _busy = true;
            lock.unlock();
            read.image = decode(read.path);
            lock.lock();
            _busy = false;
            if (batch == _batch) {
                // A failed read is queued too, with a null image, so that takeInReads can log it
                // on the engine thread.
                _done.push_back(std::move(read));
                _anyDone = true;
            }
            if (_waiting.empty() && _garbage.empty()) _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::string> _waiting;
    std::vector<Read> _done;
    std::vector<std::vector<unsigned char>> _garbage;
    std::atomic<bool> _anyDone{false};
    std::uint64_t _batch = 0;
    bool _busy = false;
    bool _stop = false;
    std::thread _thread;  // last: starts once the rest is set up
};

// --- cache ---

namespace {
// Null until the first getInstance(). The static per-frame and release functions test it directly
// so that they do not create a cache.
TextureCache* s_textureCache = nullptr;

std::size_t pixelBytes(const Texture2D& texture) {
    return static_cast<std::size_t>(texture.getPixelsWide()) * static_cast<std::size_t>(texture.getPixelsHigh()) * 4;
}
}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!s_textureCache) {
#ifdef __GLIBC__
        // Pixel buffers are large and come and go with scenes. glibc raises its threshold for mapping
        // a block of its own each time such a block is freed, after which freed pictures stay in the
        // heap as holes the process keeps; a fixed threshold gives each one back when it is freed.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
        s_textureCache = new TextureCache();
    }
    return s_textureCache;
}

TextureCache::TextureCache() = default;
// Defined here because unique_ptr needs the complete Reader type to delete it. _reader is the last
// member declared and so the first destroyed: its thread is joined before the maps go.
TextureCache::~TextureCache() = default;

void TextureCache::destroyInstance() {
    delete s_textureCache;
    s_textureCache = nullptr;
}

std::string TextureCache::keyFor(const std::string& path) const {
    return FileUtils::getInstance().fullPathForFilename(path);
}

// The reference returned points into _resolved and holds until a later call sees a new generation
// and clears the map. Callers finish with one key before resolving the next name.
const std::string& TextureCache::resolve(const std::string& path) {
    static const std::string none;
    const std::uint64_t generation = FileUtils::getInstance().getFilesGeneration();
    if (generation != _resolvedGeneration) {
        _resolved.clear();
        _resolvedGeneration = generation;
    }
    const auto found = _resolved.find(path);
    if (found != _resolved.end()) return found->second;
    std::string full = keyFor(path);
    // Only names that resolve are remembered: a file that appears later is then still found.
    if (full.empty()) return none;
    return _resolved.emplace(path, std::move(full)).first->second;
}

TextureCache::Entry& TextureCache::put(const std::string& key, Texture2D* texture, bool asked) {
    Entry& entry = _textures[key];
    entry.texture = texture;
    entry.askedInSweep = asked ? _sweeps : kNeverAsked;
    return entry;
}

// Finds textures that were dropped from _textures but live on in a sprite or set. An entry whose
// texture has died gives null, and the caller then reads the file.
Texture2D* TextureCache::takeBackHeld(const std::string& key, bool asked) {
    const auto alive = _files.find(key);
    if (alive == _files.end()) return nullptr;
    Texture2D* held = alive->second.get();
    if (held) put(key, held, asked);
    return held;
}

Texture2D* TextureCache::load(const std::string& key, bool asked) {
    if (Texture2D* held = takeBackHeld(key, asked)) return held;
    // Takes the path off the reader's queue so it is not decoded twice. If it was queued, the
    // entry below keeps the read-ahead mark it would have got from the reader.
    const bool wasWaiting = _reader && _reader->drop(key);
    const auto start = std::chrono::steady_clock::now();
    Image image;
    if (!image.initWithImageFile(key)) return nullptr;
    Texture2D* texture = Texture2D::createFromImagePixels(image);
    if (!texture) return nullptr;
    texture->setPath(key);
    put(key, texture, asked).readAhead = wasWaiting;
    // Dead weak entries are purged only when they may outnumber the live ones: with 10 cached
    // textures, once _files holds more than 84. This spares a full walk on each load.
    if (_files.size() > 2 * _textures.size() + 64) forgetDeadFiles();
    _files[key] = WeakPtr<Texture2D>(texture);
    // Reached only after a real decode; cached textures and those taken back are not reported.
    if (_observer) _observer(key, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::string& key = resolve(path);
    if (key.empty()) {
        log("TextureCache: no file \"%s\"", path.c_str());
        return nullptr;
    }
    auto found = _textures.find(key);
    if (found != _textures.end()) {
        // Renews the mark on every hit, which is what keeps a picture that is swapped in and out
        // from being swept.
        found->second.askedInSweep = _sweeps;
        return found->second.texture.get();
    }
    return load(key);
}

// The key is used as given, without resolving. No path is set and _files is not updated, so once
// dropped from the cache this texture cannot be taken back by key.
Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) return nullptr;
    auto found = _textures.find(key);
    if (found != _textures.end()) return found->second.texture.get();
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture) return nullptr;
    put(key, texture, true);
    return texture;
}

// Tries the key as written first, which finds textures made from memory, then as a file name. A
// lookup here does not count as asking, so it does not protect the picture from the sweep.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = _textures.find(key);
    if (found == _textures.end()) {
        const std::string full = keyFor(key);
        if (!full.empty()) found = _textures.find(full);
    }
    return found == _textures.end() ? nullptr : found->second.texture.get();
}

const std::string& TextureCache::resolveAhead(const std::string& name) {
    const std::string& key = resolve(name);
    if (key.empty()) log("TextureCache: no file \"%s\"", name.c_str());
    return key;
}

void TextureCache::preload(const std::vector<std::string>& names, PictureSet* into) {
    for (const std::string& name : names) {
        const std::string& key = resolveAhead(name);
        if (key.empty()) continue;
        const auto found = _textures.find(key);
        // Loaded as not asked for, so that only the read-ahead mark protects it from the sweep. A
        // picture cached earlier gets the same mark below.
        Texture2D* texture = found != _textures.end() ? found->second.texture.get() : load(key, false);
        if (!texture) continue;
        _textures[key].readAhead = true;
        if (into) into->add(texture);
    }
}

void TextureCache::preloadInBackground(const std::vector<std::string>& names) {
    std::vector<std::string> toRead;
    for (const std::string& name : names) {
        const std::string& key = resolveAhead(name);
        if (key.empty()) continue;
        const auto found = _textures.find(key);
        if (found != _textures.end() || takeBackHeld(key, false)) {
            _textures[key].readAhead = true;
        } else {
            // Paths already queued or being decoded are not filtered out; takeInReads keeps the
            // first texture and drops the repeat.
            toRead.push_back(key);
        }
    }
    if (toRead.empty()) return;
    if (!_reader) _reader = std::make_unique<Reader>();
    _reader->add(std::move(toRead));
}

void TextureCache::takeInReads() {
    if (!_reader) return;
    for (Reader::Read& read : _reader->take()) {
        // Asked for and decoded on this thread meanwhile, or read by two batches: that texture stays.
        const auto cached = _textures.find(read.path);
        if (cached != _textures.end() || takeBackHeld(read.path, false)) {
            _textures[read.path].readAhead = true;
            continue;
        }
        // Moves the decoded buffer into the texture, so the engine thread does not copy a large
        // picture in the middle of a frame.
        Texture2D* texture = read.image ? Texture2D::createFromImagePixels(*read.image) : nullptr;
        if (!texture) {
            log("TextureCache: cannot read \"%s\" ahead", read.path.c_str());
            continue;
        }
        texture->setPath(read.path);
        put(read.path, texture, false).readAhead = true;
        if (_files.size() > 2 * _textures.size() + 64) forgetDeadFiles();
        _files[read.path] = WeakPtr<Texture2D>(texture);
    }
}

void TextureCache::takeBackgroundReads() {
    if (s_textureCache) s_textureCache->takeInReads();
}

void TextureCache::finishBackgroundReads() {
    if (!_reader) return;
    // Also waits for queued pixel buffers to be freed, not just for the reads.
    _reader->waitUntilIdle();
    takeInReads();
}

TextureCache::Textures::iterator TextureCache::dropUnheld(Textures::iterator it) {
    Texture2D* texture = it->second.texture.get();
    // A 128 x 128 picture has 65,536 bytes and goes to the reader; 127 x 128 has 65,024 and is
    // freed in place by the erase. Emptying the texture is only allowed because callers checked
    // that nobody else holds it.
    if (texture->_pixels.size() >= kFreedAside) {
        if (!_reader) _reader = std::make_unique<Reader>();
        _reader->dispose(std::move(texture->_pixels));
    }
    return _textures.erase(it);
}

void TextureCache::releaseReadAhead() {
    if (_reader) _reader->cancel();
    for (auto it = _textures.begin(); it != _textures.end();) {
        const Entry& entry = it->second;
        // A picture asked for at sweep count 5 is kept while the count is 5 or 6 and may go at 7.
        // kNeverAsked is tested first because adding 1 wraps it to 0, which would pass as recent
        // while _sweeps is still 0.
        const bool askedLately = entry.askedInSweep != kNeverAsked && entry.askedInSweep + 1 >= _sweeps;
        const bool unheld = entry.readAhead && entry.texture->getReferenceCount() == 1 && !askedLately;
        it = unheld ? dropUnheld(it) : std::next(it);
    }
    forgetDeadFiles();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end();) {
        // Walks the whole map because one texture can be stored under several keys. The pointer is
        // only compared, so it does not matter if an erase frees the texture.
        it = it->second.texture.get() == texture ? _textures.erase(it) : std::next(it);
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (_textures.erase(key) == 0) {
        const std::string full = keyFor(key);
        if (!full.empty()) _textures.erase(full);
    }
}

// _files is kept, so pictures still held elsewhere can be taken back without a decode.
void TextureCache::removeAllTextures() { _textures.clear(); }

// Unlike the scene and sweep releases, this also drops textures made from memory, and it ignores
// both the read-ahead and the asked marks.
void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        it = it->second.texture->getReferenceCount() == 1 ? dropUnheld(it) : std::next(it);
    }
    forgetDeadFiles();
}

void TextureCache::releaseUnheld(bool keepRecent) {
    if (!keepRecent && _reader) _reader->cancel();
    bool released = false;
    for (auto it = _textures.begin(); it != _textures.end();) {
        const Entry& entry = it->second;
        const bool recent = entry.readAhead || entry.askedInSweep == _sweeps;
        // An empty path marks a texture made from memory, which could not be read again from a
        // file, so it is passed over.
        const bool unheld = entry.texture->getReferenceCount() == 1 && !entry.texture->getPath().empty() &&
                            !(keepRecent && recent);
        released = released || unheld;
        it = unheld ? dropUnheld(it) : std::next(it);
    }
    if (released) forgetDeadFiles();
}

void TextureCache::releasePicturesNoSceneHolds() {
    TextureCache* cache = s_textureCache;
    if (!cache) return;
    cache->releaseUnheld(false);
#ifdef __GLIBC__
    // The old scene's nodes are gone as well: hand the heap's free pages back to the system.
    malloc_trim(0);
#endif
}

void TextureCache::sweepPicturesLetGo() {
    TextureCache* cache = s_textureCache;
    if (!cache) return;
    cache->releaseUnheld(true);
    // Raised after the release, so a picture asked for at count 5 survives the sweep run at 5 and
    // can go in the one run at 6: it lasts between one and two intervals.
    ++cache->_sweeps;
}

// Has to run after the entries are erased, since a weak pointer only tests false once its texture
// is gone.
void TextureCache::forgetDeadFiles() {
    for (auto it = _files.begin(); it != _files.end();) {
        it = it->second ? std::next(it) : _files.erase(it);
    }
}

std::size_t TextureCache::getTextureBytes() const {
    std::size_t bytes = 0;
    for (const auto& entry : _textures) bytes += pixelBytes(*entry.second.texture);
    return bytes;
}

// Walks _files rather than _textures, so it includes pictures the cache has dropped but a sprite
// or set still holds, and leaves out those made from memory.
std::size_t TextureCache::getLiveFileTextureBytes() const {
    std::size_t bytes = 0;
    for (const auto& entry : _files) {
        if (const Texture2D* texture = entry.second.get()) bytes += pixelBytes(*texture);
    }
    return bytes;
}

}  // namespace ek
