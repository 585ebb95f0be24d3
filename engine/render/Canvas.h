// Canvas: the software rasteriser behind RenderTexture (pixel-exact hit tests, screen captures).
//
// A canvas is a width x height grid of RGBA8 pixels. Its space is pixels with the origin at the
// bottom left and y up, like the design space; pixel (x, y) covers [x, x+1) x [y, y+1) and is drawn
// when its centre falls inside a drawn shape. Colours are kept premultiplied inside and read back
// straight (getPixel, toImageData).
//
// drawNode(node) draws a node and its visible descendants in draw order (children of negative local
// z before their parent, the others after), the node placed by its own transform as if its parent's
// origin were the canvas's bottom left (or through parentToCanvas). Global z applies as the touch
// order takes it: each node's own global z (children do not inherit it), nodes of a higher global z
// drawn after every node of a lower one, tree order within one global z. Nodes
// draw through the CanvasDrawable interface (Sprite and Scale9Sprite, ProgressTimer, LayerColor,
// Label, ParticleSystem, RenderTexture and any node that implements it; each header says how it
// draws); other nodes draw nothing of their own, but their children are drawn. ClippingNode is honoured:
// its content is drawn only where its stencil passes (see ClippingNode.h); a node that implements
// CanvasClipping (a clipping ui::Layout) and clips draws itself and its descendants only inside its
// box. Nested clips intersect.
//
// Sampling is nearest-neighbour. A sprite's colour is texel * displayed colour / 255 and its alpha
// texel alpha * displayed opacity / 255; the result is blended by the node's blend function
// (BlendFunc.h).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "base/Types.h"
#include "render/BlendFunc.h"

namespace ek {

class Canvas;
class ClippingNode;
class Node;
class Texture2D;

// Implemented by nodes that have content of their own to draw.
class CanvasDrawable {
public:
    virtual ~CanvasDrawable() = default;
    // Draws the node's own content (not its children); nodeToCanvas maps node space to canvas pixels.
    virtual void drawOnCanvas(Canvas& canvas, const AffineTransform& nodeToCanvas) const = 0;
};

// Implemented by nodes that may clip what they contain to a box.
class CanvasClipping {
public:
    virtual ~CanvasClipping() = default;
    // True (with the box in node space) when the node and its descendants draw only inside the box.
    virtual bool clipsToBox(Rect& box) const = 0;
};

class Canvas {
public:
    // Tests a point in node space; shapes are drawn only where it holds.
    using LocalMask = std::function<bool(const Vec2& local)>;

    Canvas(int width, int height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

    // Fills every pixel (straight colour).
    void clear(const Color4B& colour);
    // Straight colour of pixel (x, y), y from the bottom; transparent black outside.
    Color4B getPixel(int x, int y) const;
    // Straight RGBA8 of every pixel, rows from the top (the layout of Image and Texture2D).
    std::vector<unsigned char> toImageData() const;

    void drawNode(Node* node);
    void drawNode(Node* node, const AffineTransform& parentToCanvas);

    // --- primitives for CanvasDrawable nodes ---
    // Draws the texture's texRect (texture pixels, origin top left; a rotated rect as SpriteFrame.h
    // describes) stretched over `quad` (node space). tint: colour multiplier and, in `a`, opacity.
    void drawTexture(const AffineTransform& nodeToCanvas, const Rect& quad, const Texture2D* texture,
                     const Rect& texRect, bool rotated, bool flipX, bool flipY, const Color4B& tint,
                     const BlendFunc& blend, const LocalMask& mask = {});
    // Fills `quad` (node space) with a straight colour.
    void fillRect(const AffineTransform& nodeToCanvas, const Rect& quad, const Color4B& colour,
                  const BlendFunc& blend, const LocalMask& mask = {});

private:
    struct Span {
        int minX, minY, maxX, maxY;  // inclusive pixel bounds, clipped to the canvas
    };
    // One node's own drawing, deferred until the tree is walked.
    struct DrawItem {
        float globalZ;
        const CanvasDrawable* drawable;
        AffineTransform nodeToCanvas;
        const std::vector<uint8_t>* clip;
    };
    // Walks the tree: queues drawables, draws stencils at once.
    void drawTree(Node* node, const AffineTransform& parentToCanvas);
    // Keeps a clip mask alive until the queue is drawn.
    const std::vector<uint8_t>* keepMask(std::vector<uint8_t> mask);
    void drawClipping(ClippingNode* clip, const AffineTransform& nodeToCanvas);
    // The current clip narrowed to the pixels `box` (node space) covers.
    std::vector<uint8_t> clipToBox(const AffineTransform& nodeToCanvas, const Rect& box) const;
    bool boundsOf(const AffineTransform& t, const Rect& quad, Span& out) const;
    // Calls fn(x, y, local) for every pixel whose centre falls inside quad (node space) and passes mask.
    template <class Fn>
    void forEachCoveredPixel(const AffineTransform& nodeToCanvas, const Rect& quad, const LocalMask& mask,
                             Fn&& fn) const;
    // Writes one premultiplied source pixel through the blend function, the clip and stencil modes.
    void plot(int x, int y, const float src[4], const BlendFunc& blend);

    int _width;
    int _height;
    std::vector<uint8_t> _pixels;  // premultiplied RGBA, rows from the top

    // Clip: when set, colour writes happen only where it is non-zero.
    const std::vector<uint8_t>* _clip = nullptr;
    // Stencil recording: when set, drawing marks this buffer instead of the pixels.
    std::vector<uint8_t>* _stencil = nullptr;
    float _stencilThreshold = 1.0f;
    // While drawNode walks a tree: what to draw, and the clip masks it refers to.
    std::vector<DrawItem>* _queue = nullptr;
    std::deque<std::vector<uint8_t>>* _masks = nullptr;
};

}  // namespace ek
