// Sprite: a node that shows a rectangle of a texture.
//
// Made from a picture file (through TextureCache, so through FileUtils' search paths), a file and
// a rectangle, a frame of the SpriteFrameCache, a SpriteFrame or a texture and rectangle. Every
// factory returns null (and logs a line) when the file or frame is missing; callers decide the
// fallback. create() with no arguments is an empty sprite: no texture, size 0 x 0.
//
// Measure: the content size is the frame's original (untrimmed) size, or the rectangle's size for a
// texture rectangle; the anchor is the centre (0.5, 0.5). Flipping mirrors the picture inside the
// same box and does not change the bounding box; a negative scale mirrors the box itself about
// the anchor.
//
// The sprite retains its texture (and frame), so clearing the texture or frame caches leaves it
// valid. Colour and opacity come from Node; the blend function (default ALPHA_PREMULTIPLIED) is
// used by the rasteriser (render/Canvas.h).
#pragma once

#include <string>

#include "base/Types.h"
#include "render/BlendFunc.h"
#include "render/Canvas.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Node.h"

namespace ek {

class Sprite : public Node, public CanvasDrawable {
public:
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    ~Sprite() override;

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // --- picture ---
    // The whole picture of a file; a missing file logs and leaves the sprite unchanged.
    virtual void setTexture(const std::string& filename);
    // Keeps the current texture rectangle; with an empty sprite (no rectangle yet) takes the whole
    // texture. Null clears the texture (nothing is drawn).
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture.get(); }
    // Shows `rect` of the current texture; content size becomes the rect's size (or untrimmedSize).
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // Where the trimmed rectangle sits inside the content box (bottom-left corner, node space).
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    // Null is ignored. The texture, rectangle, rotation, offset and content size all come from it.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // A missing name logs and leaves the sprite unchanged.
    virtual void setSpriteFrame(const std::string& name);
    // The frame shown: the one last set, or a new autoreleased frame describing the current
    // texture rectangle; null for an empty sprite.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    // --- look ---
    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void drawOnCanvas(Canvas& canvas, const AffineTransform& nodeToCanvas) const override;

protected:
    void setFrameGeometry(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    RefPtr<Texture2D> _texture;
    mutable RefPtr<SpriteFrame> _spriteFrame;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffset;  // the frame's offset (centre of the trimmed rect from the box's centre)
    Vec2 _offsetPosition;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc;  // source over
};

}  // namespace ek
