// Scale9Sprite: a sprite that stretches to any size by nine slices.
//
// The picture is cut by four insets (left, right, top, bottom, in picture units): the corners keep
// their size, the edges stretch along one side and the centre along both. The drawn size is the
// preferred size, which is the node's content size (so bounding boxes and tap tests use it); the
// picture's own size stays available as getOriginalSize(). Until a preferred size is set, the
// content size follows the picture.
//
// Cap insets: a rectangle (x = left inset, y = top inset, size = the centre) in picture units, origin
// at the top left. The zero rectangle means "a third of the picture on each side". Setting one inset
// keeps the other three. A new picture (setSpriteFrame, setTexture, ...) resets the insets to a
// third and keeps a preferred size that was set. When the corners are larger than the preferred
// size they shrink in proportion. With scale-9 off the whole picture is stretched.
//
// Every factory returns null and logs, as Sprite does, when the file or frame is missing; create()
// is an empty scale-nine sprite (no picture, size 0 x 0).
#pragma once

#include <string>

#include "base/Types.h"
#include "scene/Sprite.h"

namespace ek {

class Scale9Sprite : public Sprite {
public:
    Scale9Sprite();
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false) override;

    // --- size ---
    void setPreferredSize(const Size& size);
    Size getPreferredSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;
    const Size& getOriginalSize() const { return _originalSize; }

    // --- insets ---
    void setCapInsets(const Rect& capInsets);
    Rect getCapInsets() const;
    void setInsetLeft(float inset);
    void setInsetRight(float inset);
    void setInsetTop(float inset);
    void setInsetBottom(float inset);
    float getInsetLeft() const { return _left; }
    float getInsetRight() const { return _right; }
    float getInsetTop() const { return _top; }
    float getInsetBottom() const { return _bottom; }

    void setScale9Enabled(bool enabled) { _scale9Enabled = enabled; }
    bool isScale9Enabled() const { return _scale9Enabled; }

    // --- picture changes keep the preferred size ---
    void setTexture(const std::string& filename) override;
    void setTexture(Texture2D* texture) override;
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) override;
    void setSpriteFrame(SpriteFrame* frame) override;
    using Sprite::setSpriteFrame;
    using Sprite::setTextureRect;

    void drawOnCanvas(Canvas& canvas, const AffineTransform& nodeToCanvas) const override;

private:
    // After the picture changed: original size, default insets, frame and preferred size.
    void pictureChanged(const Size& previousSize);
    void clampInsets();

    Size _originalSize;
    float _left = 0.0f;
    float _right = 0.0f;
    float _top = 0.0f;
    float _bottom = 0.0f;
    bool _scale9Enabled = true;
    bool _preferredSizeSet = false;
    bool _settingPicture = false;  // content-size changes made by Sprite while a picture is set
};

}  // namespace ek
