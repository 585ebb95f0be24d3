/*
 * Draws a texture rectangle as up to nine stretched pieces and keeps the insets and chosen size
 * valid while the picture changes. The picture setters share one path: remember the content size,
 * run the Sprite version with _settingPicture raised, then let pictureChanged take the new
 * original size, reset the insets and put a chosen size back. The flag is how setContentSize tells
 * a size set by a caller from one set by Sprite. Insets are measured against _originalSize, so a
 * picture must be in place before custom insets are applied.
 */
#include "scene/Scale9Sprite.h"

#include <algorithm>

#include "base/Log.h"
#include "render/Canvas.h"
#include "scene/Create.h"

namespace ek {

Scale9Sprite::Scale9Sprite() = default;

Scale9Sprite* Scale9Sprite::create() { return createWithInit<Scale9Sprite>(); }

// init() has to come first: it zeroes the original size and insets that loading the file fills in.
Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return createWithSetUp<Scale9Sprite>([&](Scale9Sprite* s) { return s->init() && s->initWithFile(file); });
}

// A rect without a positive width and height selects the whole file. The insets go in after
// loading, because loading resets them to thirds and clamping needs the picture's size.
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return createWithSetUp<Scale9Sprite>([&](Scale9Sprite* s) {
        if (!s->init()) return false;
        const bool loaded = rect.size.width > 0 && rect.size.height > 0 ? s->initWithFile(file, rect)
                                                                        : s->initWithFile(file);
        if (loaded) s->setCapInsets(capInsets);
        return loaded;
    });
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return create(file, Rect::ZERO, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return createWithSetUp<Scale9Sprite>([&](Scale9Sprite* s) {
        if (!s->init() || !s->initWithSpriteFrame(frame)) return false;
        s->setCapInsets(capInsets);
        return true;
    });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSetUp<Scale9Sprite>([&](Scale9Sprite* s) {
        if (!s->init() || !s->initWithSpriteFrameName(name)) return false;
        s->setCapInsets(capInsets);
        return true;
    });
}

// Returns to the state without a picture or a chosen size, so the content size follows the next
// picture again.
bool Scale9Sprite::init() {
    _settingPicture = true;
    const bool ok = Sprite::init();
    _settingPicture = false;
    _preferredSizeSet = false;
    _originalSize = Size::ZERO;
    _left = _right = _top = _bottom = 0.0f;
    return ok;
}

// The old content size is read before Sprite can overwrite it. On failure the insets and original
// size are left alone.
bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    const Size previous = getContentSize();
    _settingPicture = true;
    const bool ok = Sprite::initWithTexture(texture, rect, rotated);
    _settingPicture = false;
    if (ok) pictureChanged(previous);
    return ok;
}

void Scale9Sprite::setTexture(const std::string& filename) {
    const Size previous = getContentSize();
    const Texture2D* before = getTexture();
    const Rect beforeRect = _rect;
    _settingPicture = true;
    Sprite::setTexture(filename);
    // Setting the same picture again keeps custom insets if nothing differs. The size is compared
    // too: if Sprite resized the node for an unchanged texture and rectangle, a preferred size
    // still has to be restored.
    _settingPicture = false;
    // A missing file leaves everything as it was.
    const bool changed = getTexture() != before || !_rect.equals(beforeRect) || !getContentSize().equals(previous);
    if (changed) pictureChanged(previous);
}

void Scale9Sprite::setTexture(Texture2D* texture) {
    const Size previous = getContentSize();
    _settingPicture = true;
    Sprite::setTexture(texture);
    _settingPicture = false;
    pictureChanged(previous);
}

void Scale9Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    const Size previous = getContentSize();
    _settingPicture = true;
    Sprite::setTextureRect(rect, rotated, untrimmedSize);
    _settingPicture = false;
    pictureChanged(previous);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    const Size previous = getContentSize();
    _settingPicture = true;
    Sprite::setSpriteFrame(frame);
    _settingPicture = false;
    pictureChanged(previous);
}

// Expects the content size to be the one Sprite just set, so it is copied before the preferred
// size returns. For a 90 x 30 picture on a node preferred at 200 x 50, the original size becomes
// 90 x 30, the insets 30 and 10, and the content size goes back to 200 x 50.
void Scale9Sprite::pictureChanged(const Size& previousSize) {
    if (_texture) _originalSize = getContentSize();
    setCapInsets(Rect::ZERO);
    // A sprite made from a texture describes its frame by its content size, which here is the
    // preferred size: keep a frame of the picture's own size instead.
    if (!_spriteFrame && _texture) {
        _spriteFrame = SpriteFrame::createWithTexture(_texture.get(), _rect, _rectRotated, _unflippedOffset,
                                                      _originalSize);
    }
    if (_preferredSizeSet) Node::setContentSize(previousSize);
}

void Scale9Sprite::setContentSize(const Size& size) {
    // Once set, the flag survives picture changes; only init() clears it.
    if (!_settingPicture) _preferredSizeSet = true;
    Node::setContentSize(size);
}

void Scale9Sprite::setPreferredSize(const Size& size) { setContentSize(size); }

// Turns the centre rectangle into four margins. For a 100 x 60 picture, (20, 10, 50, 30) gives
// left 20, top 10, right 100 - 20 - 50 = 30 and bottom 60 - 10 - 30 = 20.
void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    const float w = _originalSize.width;
    const float h = _originalSize.height;
    if (capInsets.equals(Rect::ZERO)) {
        _left = _right = w / 3.0f;
        _top = _bottom = h / 3.0f;
        return;
    }
    _left = capInsets.origin.x;
    _top = capInsets.origin.y;
    _right = w - capInsets.origin.x - capInsets.size.width;
    _bottom = h - capInsets.origin.y - capInsets.size.height;
    clampInsets();
}

// Gives the resolved centre, so after the zero rectangle a 90 x 30 picture reports (30, 10, 30,
// 10).
Rect Scale9Sprite::getCapInsets() const {
    return Rect(_left, _top, _originalSize.width - _left - _right, _originalSize.height - _top - _bottom);
}

// Keeps each inset at zero or more and each opposite pair within the picture. Left and top are
// settled first and the other side gets what remains: at width 100, left 70 and right 50 become 70
// and 30.
void Scale9Sprite::clampInsets() {
    _left = std::min(std::max(_left, 0.0f), _originalSize.width);
    _right = std::min(std::max(_right, 0.0f), _originalSize.width - _left);
    _top = std::min(std::max(_top, 0.0f), _originalSize.height);
    _bottom = std::min(std::max(_bottom, 0.0f), _originalSize.height - _top);
}

void Scale9Sprite::setInsetLeft(float inset) {
    _left = inset;
    clampInsets();
}

void Scale9Sprite::setInsetRight(float inset) {
    _right = inset;
    clampInsets();
}

void Scale9Sprite::setInsetTop(float inset) {
    _top = inset;
    clampInsets();
}

void Scale9Sprite::setInsetBottom(float inset) {
    _bottom = inset;
    clampInsets();
}

void Scale9Sprite::drawOnCanvas(Canvas& canvas, const AffineTransform& nodeToCanvas) const {
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return;
    const Size& box = getContentSize();
    const Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    // Mirroring flips the whole box, slices and all.
    AffineTransform toCanvas = nodeToCanvas;
    // Maps x to width - x in node space before the node's own transform: in a box 200 wide, 30
    // lands on 170.
    if (_flippedX) toCanvas = toCanvas * AffineTransform{-1, 0, 0, 1, box.width, 0};
    if (_flippedY) toCanvas = toCanvas * AffineTransform{1, 0, 0, -1, 0, box.height};

    // Trimmed or rotated frames are stretched whole: their slices do not map onto one texture rect.
    const bool sliceable = _scale9Enabled && !_rectRotated && _rect.size.equals(_originalSize);
    if (!sliceable) {
        canvas.drawTexture(toCanvas, Rect(Vec2::ZERO, box), _texture.get(), _rect, _rectRotated, false, false, tint,
                           _blendFunc);
        return;
    }
    const float w = _originalSize.width, h = _originalSize.height;
    float left = _left, right = _right, top = _top, bottom = _bottom;
    // Insets of 30 and 30 in a box 40 wide are scaled by 40 / 60 to 20 each, leaving no centre
    // column. The test for a positive sum prevents a division by zero.
    if (left + right > box.width && left + right > 0) {
        const float k = box.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > box.height && top + bottom > 0) {
        const float k = box.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    // Source columns and rows in texture pixels (rows from the top); destination in node space (y up).
    const float srcX[4] = {0, _left, w - _right, w};
    // The source cuts use the unscaled insets, so corners that shrink still show their whole
    // picture.
    const float srcY[4] = {0, _top, h - _bottom, h};
    const float dstX[4] = {0, left, box.width - right, box.width};
    // Runs downwards to match the source rows: with height 100, top 10 and bottom 20 it is 100,
    // 90, 20, 0, and row 0 covers 90 to 100. Hence the lower edge of a row is dstY[row + 1].
    const float dstY[4] = {box.height, box.height - top, bottom, 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect src(_rect.origin.x + srcX[col], _rect.origin.y + srcY[row], srcX[col + 1] - srcX[col],
                           srcY[row + 1] - srcY[row]);
            const Rect dst(dstX[col], dstY[row + 1], dstX[col + 1] - dstX[col], dstY[row] - dstY[row + 1]);
            // A zero inset or a used-up centre leaves an empty column or row. With all insets zero
            // only the centre piece is drawn.
            if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 || dst.size.height <= 0) continue;
            canvas.drawTexture(toCanvas, dst, _texture.get(), src, false, false, false, tint, _blendFunc);
        }
    }
}

}  // namespace ek
