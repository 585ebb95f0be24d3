/*
 * A nine-slice sprite that looks for its picture first under the given name and then in the
 * writable folder. Both create(file) and setTexture resolve names through findFile, and a missing
 * picture is logged instead of being fatal.
 */
#include "core/SC9Sprite.h"

#include "base/Log.h"
#include "scene/Create.h"
#include "storage/FileUtils.h"

namespace {

bool fileExists(const std::string& path) {
    return ek::FileUtils::getInstance().isFileExist(path);
}

// The file as named, else the one in the writable folder; empty when neither exists.
std::string findFile(const std::string& file) {
    if (file.empty()) return std::string();
    if (fileExists(file)) return file;
    const std::string delivered = ek::FileUtils::getInstance().getWritablePath() + file;
    return fileExists(delivered) ? delivered : std::string();
}

}  // namespace

SC9Sprite* SC9Sprite::create(const std::string& file) {
    SC9Sprite* sprite =
        ek::createWithSetUp<SC9Sprite>([&](SC9Sprite* s) { return s->init() && s->initWithFile(file); });
    if (sprite) return sprite;
    ek::log("Missing Image: %s", file.c_str());
    // An empty sprite replaces the failed one, so callers can still place and size the result.
    return create();
}

SC9Sprite* SC9Sprite::create() {
    return ek::createWithInit<SC9Sprite>();
}

bool SC9Sprite::initWithFile(const std::string& file) {
    const std::string path = findFile(file);
    if (path.empty()) return false;
    return ek::Scale9Sprite::initWithFile(path);
}

void SC9Sprite::setTexture(const std::string& file) {
    const std::string path = findFile(file);
    if (path.empty()) {
        ek::log("Missing Sprite : %s", file.c_str());
        return;
    }
    // A temporary sprite loads the picture and only its frame is taken over. If loading failed,
    // create gives an empty sprite without a texture, and the current picture stays.
    SC9Sprite* picture = create(path);
    if (picture->getTexture()) setSpriteFrame(picture->getSpriteFrame());
}

void SC9Sprite::setScale9PrefSize(const ek::Size& size, float top, float right, float bottom, float left) {
    setPreferredSize(size);
    // A zero or negative inset means "leave as it is", so passing 0 does not clear an inset set
    // earlier.
    if (top > 0.0f) setInsetTop(top);
    if (right > 0.0f) setInsetRight(right);
    if (bottom > 0.0f) setInsetBottom(bottom);
    if (left > 0.0f) setInsetLeft(left);
}
