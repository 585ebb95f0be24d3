/*
 * Builds a sprite's picture state and hands it to the canvas. Each factory runs one init method on
 * a new sprite and gives null when that fails. Except when a texture is swapped or cleared with
 * its rectangle kept, picture changes go through setFrameGeometry, which works out where the
 * rectangle sits in the content box; drawOnCanvas later reads the result. The texture is what gets
 * drawn, while the sprite frame only describes it, so a change that does not come from a frame has
 * to drop the old one.
 */
#include "scene/Sprite.h"

#include <new>

#include "base/Log.h"

namespace ek {

namespace {
// A failed set-up deletes the sprite, and delete also accepts the null of a failed allocation. On
// success the sprite goes to autorelease, so the caller must not delete it.
template <class SetUp>
Sprite* makeSprite(SetUp&& setUp) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite && setUp(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}
}  // namespace

Sprite* Sprite::create() {
    return makeSprite([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite::Sprite() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Sprite::~Sprite() = default;

bool Sprite::init() {
    _texture.reset();
    _spriteFrame.reset();
    // With no texture and a zero rectangle, a later setTexture(texture) finds no picture to keep
    // and takes the whole texture. Flips and blend function are left alone.
    setFrameGeometry(Rect::ZERO, false, Vec2::ZERO, Size::ZERO);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = filename.empty() ? nullptr : TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = filename.empty() ? nullptr : TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    _texture = texture;
    _spriteFrame.reset();
    // Passing the rectangle's own size as the original size means nothing counts as trimmed, so
    // the offset position comes out as (0, 0).
    setFrameGeometry(rect, rotated, Vec2::ZERO, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // setSpriteFrame accepts a frame without a texture; here that is a failure, so the factories
    // give null for it.
    if (!frame || !frame->getTexture()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no frame \"%s\"", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

// Turns the centre-to-centre offset into a bottom-left corner. For an original size of 100 x 80, a
// rectangle of 60 x 40 and an offset of (5, -10), the corner is (20 + 5, 20 - 10) = (25, 10).
// Width and height are not swapped for a rotated rectangle.
void Sprite::setFrameGeometry(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize) {
    _rect = rect;
    _rectRotated = rotated;
    _unflippedOffset = offset;
    _offsetPosition = Vec2((originalSize.width - rect.size.width) * 0.5f + offset.x,
                           (originalSize.height - rect.size.height) * 0.5f + offset.y);
    setContentSize(originalSize);
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = filename.empty() ? nullptr : TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Sprite: cannot set picture \"%s\"", filename.c_str());
        return;
    }
    _texture = texture;
    _spriteFrame.reset();
    setFrameGeometry(Rect(Vec2::ZERO, texture->getContentSize()), false, Vec2::ZERO, texture->getContentSize());
}

void Sprite::setTexture(Texture2D* texture) {
    // Must be read before the texture is replaced. After a null texture the old rectangle is still
    // stored but no longer counts, so the next texture is shown whole.
    const bool hadPicture = _texture && (_rect.size.width > 0 || _rect.size.height > 0);
    _texture = texture;
    _spriteFrame.reset();
    if (texture && !hadPicture) {
        setFrameGeometry(Rect(Vec2::ZERO, texture->getContentSize()), false, Vec2::ZERO, texture->getContentSize());
    }
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _spriteFrame.reset();
    setFrameGeometry(rect, rotated, Vec2::ZERO, untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    RefPtr<SpriteFrame> keep(frame);  // the frame may be the one we hold
    _texture = frame->getTexture();
    setFrameGeometry(frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize());
    _spriteFrame = frame;
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no frame \"%s\"", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // Built on first request and then held, so repeated calls return the same frame until the
    // picture changes. It takes the unflipped offset because a frame measures from centre to
    // centre, not from the corner.
    if (!_spriteFrame && _texture) {
        _spriteFrame = SpriteFrame::createWithTexture(_texture.get(), _rect, _rectRotated, _unflippedOffset,
                                                      _contentSize);
    }
    return _spriteFrame.get();
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares values, so a different frame object with the same texture, rectangle and rotation
    // also matches. Offset and original size are not compared.
    return frame && frame->getTexture() == _texture.get() && frame->getRect().equals(_rect) &&
           frame->isRotated() == _rectRotated;
}

void Sprite::drawOnCanvas(Canvas& canvas, const AffineTransform& nodeToCanvas) const {
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return;
    // Flipping mirrors the whole content box, so a trimmed rectangle moves to the mirrored place.
    Rect quad(_offsetPosition, _rect.size);
    // With a content width of 100, an offset of 25 and a rectangle 60 wide, the gap on the right
    // is 100 - 25 - 60 = 15, which becomes the new left edge.
    if (_flippedX) quad.origin.x = _contentSize.width - _offsetPosition.x - _rect.size.width;
    if (_flippedY) quad.origin.y = _contentSize.height - _offsetPosition.y - _rect.size.height;
    canvas.drawTexture(nodeToCanvas, quad, _texture.get(), _rect, _rectRotated, _flippedX, _flippedY,
                       Color4B(getDisplayedColor(), getDisplayedOpacity()), _blendFunc);
}

}  // namespace ek
