// PixelCollision: hit tests that a bounding box cannot answer, read back from the software raster.
//
// The point test draws one sprite (with its children) into a small off-screen render texture and
// reads the pixel under the point: a hit is a pixel with non-zero alpha. The point is in world
// coordinates, as touches are; the sprite is drawn through its parents' full transform (a popup
// scaled 0.8 horizontally included), shifted so the point falls on the texture's centre, so points
// near or past the window's edges read as well and only the few pixels around the point are drawn. With the
// scale-down flag the sprite counts at 0.8 of its vertical scale; its scale and position are the same
// afterwards.
//
// The sprite test draws two sprites additively, into a texture the size of the window, over the
// overlap of their world boxes (at most the window's size of it) and is true
// when a pixel there has red, blue and an alpha above 50: a red-marked sprite over a blue-marked
// one. Boxes that only touch do not overlap. Each sprite keeps its blend function.
//
// One instance per process (getInstance); each texture is made once, on first use, and reused. Engine-thread
// only; each test draws synchronously within the call.
#pragma once

#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "render/Canvas.h"
#include "scene/Layer.h"
#include "scene/Node.h"

namespace ek {
class RenderTexture;
class Scene;
class Sprite;
}  // namespace ek

class PixelCollision {
public:
    // Reads the pixels under its read rectangle from the target it is drawn into, in drawing
    // order: drawn after a sprite, it sees that sprite. Pixels outside the target read as zero.
    class PixelReaderNode : public ek::Node, public ek::CanvasDrawable {
    public:
        static PixelReaderNode* create(const ek::Vec2& readPoint);
        using ek::Node::init;
        bool init(const ek::Vec2& readPoint);

        void setReadPoint(const ek::Vec2& point) { _readPoint = point; }
        const ek::Vec2& getReadPoint() const { return _readPoint; }
        // A larger size (by area) grows the buffer; a smaller one keeps it.
        void setReadSize(const ek::Size& size);
        const ek::Size& getReadSize() const { return _readSize; }
        // Straight RGBA, rows from the bottom, read width x read height.
        const std::vector<unsigned char>& getBuffer() const { return _buffer; }
        void clearBuffer();

        void drawOnCanvas(ek::Canvas& canvas, const ek::AffineTransform& nodeToCanvas) const override;

    private:
        ek::Vec2 _readPoint;
        ek::Size _readSize{1.0f, 1.0f};
        mutable std::vector<unsigned char> _buffer = std::vector<unsigned char>(4, 0);
    };

    static PixelCollision* getInstance();
    static void destroyInstance();

    // `point` in world coordinates.
    bool collidesWithPoint(ek::Sprite* sprite, const ek::Vec2& point, bool scaleDown = false);
    // The flag changes nothing.
    bool collidesWithSprite(ek::Sprite* a, ek::Sprite* b, bool pixelPerfect);
    bool collidesWithSprite(ek::Sprite* a, ek::Sprite* b) { return collidesWithSprite(a, b, false); }
    // The overlap of two rectangles (width or height 0 when they do not overlap).
    static ek::Rect getIntersection(const ek::Rect& r1, const ek::Rect& r2);
    // The sprite's box in world coordinates.
    static ek::Rect worldBox(const ek::Sprite* sprite);

private:
    PixelCollision();
    ~PixelCollision();
    // Draws the sprite additively through its world transform shifted by `shift`; returns the blend
    // function it had, for resetSprite.
    ek::BlendFunc renderSprite(ek::Sprite* sprite, const ek::Vec2& shift);
    void resetSprite(ek::Sprite* sprite, const ek::BlendFunc& blend);

    static PixelCollision* s_instance;
    ek::RenderTexture* target();
    ek::RenderTexture* pointTarget();

    ek::RefPtr<ek::RenderTexture> _target;       // the window's size
    ek::RefPtr<ek::RenderTexture> _pointTarget;  // the few pixels around a point
    ek::RefPtr<PixelReaderNode> _reader;
};

// A layer for trying particle effects; no screen opens it.
class ParticleSetup : public ek::Layer {
public:
    static ParticleSetup* create();
    static ek::Scene* scene();
    bool init() override;
    // Keeps the flag and the position and bursts once after `delay` seconds.
    void ResetParticle(bool big, ek::Vec2 position, float delay);
    void ResetTimer(float dt);

private:
    bool _big = false;
    ek::Vec2 _position;
};
