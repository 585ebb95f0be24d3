/*
 * Draws a node tree in software into a buffer of premultiplied RGBA bytes. The buffer holds the
 * top row first while canvas y runs upwards, hence the index (_height - 1 - y) throughout.
 * drawNode walks the tree into a queue, sorts it by global z and hands the canvas to each
 * drawable. drawTexture and fillRect find their pixels with forEachCoveredPixel and write them
 * through plot or a direct copy. The current queue, clip and stencil are members, so code that
 * changes them saves the old value and puts it back.
 */
#include "render/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

#include "render/Texture2D.h"
#include "scene/ClippingNode.h"
#include "scene/Node.h"

namespace ek {

namespace {

// Colours are premultiplied, 0 to 1, with alpha at index 3. Channel 3 comes through here too, so
// for alpha the COLOR factors equal the ALPHA ones.
float factor(BlendFactor f, int channel, const float src[4], const float dst[4]) {
    switch (f) {
        case BlendFactor::ZERO:
            return 0.0f;
        case BlendFactor::ONE:
            return 1.0f;
        case BlendFactor::SRC_COLOR:
            return src[channel];
        case BlendFactor::ONE_MINUS_SRC_COLOR:
            return 1.0f - src[channel];
        case BlendFactor::SRC_ALPHA:
            return src[3];
        case BlendFactor::ONE_MINUS_SRC_ALPHA:
            return 1.0f - src[3];
        case BlendFactor::DST_COLOR:
            return dst[channel];
        case BlendFactor::ONE_MINUS_DST_COLOR:
            return 1.0f - dst[channel];
        case BlendFactor::DST_ALPHA:
            return dst[3];
        case BlendFactor::ONE_MINUS_DST_ALPHA:
            return 1.0f - dst[3];
    }
    return 0.0f;
}

// Clamped to [0, 1] (NaN to 0), rounded to the nearest byte; written without calls, as it runs for
// every channel of every blended pixel.
uint8_t toByte(float v) {
    // Written as !(v > 0) because comparisons with NaN are false; converting a NaN to an integer
    // would be undefined. Rounding example: 0.5 gives 127.5 + 0.5, so 128.
    v = !(v > 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace

// A negative size becomes an empty canvas. _pixels is sized from the two clamped members, so the
// class must declare them before it. The buffer starts fully transparent.
Canvas::Canvas(int width, int height)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _pixels(static_cast<std::size_t>(_width) * _height * 4, 0) {}

void Canvas::clear(const Color4B& c) {
    const float a = c.a / 255.0f;
    // The colour comes in straight and is stored premultiplied: (200, 100, 0, 128) becomes (100,
    // 50, 0, 128). The current clip plays no part here.
    const uint8_t px[4] = {toByte(c.r / 255.0f * a), toByte(c.g / 255.0f * a), toByte(c.b / 255.0f * a), c.a};
    for (std::size_t i = 0; i < _pixels.size(); i += 4) std::memcpy(&_pixels[i], px, 4);
}

Color4B Canvas::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    const uint8_t* p = &_pixels[(static_cast<std::size_t>(_height - 1 - y) * _width + x) * 4];
    // With alpha 0 there is no colour to recover, and the division below would be by zero.
    if (p[3] == 0) return Color4B(0, 0, 0, 0);
    auto straight = [&](uint8_t v) {
        // Undoes the premultiplication, within rounding: a stored 100 at alpha 128 reads back as
        // 199. Some factor pairs can leave a channel larger than its alpha, hence the cap. 255L
        // matches the long that lround returns, as std::min needs equal types.
        return static_cast<uint8_t>(std::min(255L, std::lround(v * 255.0 / p[3])));
    };
    return Color4B(straight(p[0]), straight(p[1]), straight(p[2]), p[3]);
}

std::vector<unsigned char> Canvas::toImageData() const {
    // Zero-filled, so pixels with alpha 0 need no write below and come out as transparent black.
    std::vector<unsigned char> out(_pixels.size());
    // Rows are stored top first already; only translucent pixels need dividing by alpha.
    for (std::size_t i = 0; i < _pixels.size(); i += 4) {
        const uint8_t a = _pixels[i + 3];
        if (a == 255) {
            std::memcpy(&out[i], &_pixels[i], 4);
        } else if (a != 0) {
            for (int c = 0; c < 3; ++c) {
                out[i + c] =
                    static_cast<unsigned char>(std::min(255L, std::lround(_pixels[i + c] * 255.0 / a)));
            }
            out[i + 3] = a;
        }
    }
    return out;
}

void Canvas::drawNode(Node* node) {
    drawNode(node, AffineTransform::IDENTITY);
}

void Canvas::drawNode(Node* node, const AffineTransform& parentToCanvas) {
    if (!node) return;
    // The tree is walked first, collecting what to draw with its transform and clip, then drawn by
    // global z (tree order within one global z). Stencils are drawn as they are met.
    std::vector<DrawItem> queue;
    // Queue items point at these masks. A deque keeps its elements in place on push_back, where a
    // vector could move them, and it lives until the drawing loop has ended.
    std::deque<std::vector<uint8_t>> masks;
    std::vector<DrawItem>* const savedQueue = _queue;
    std::deque<std::vector<uint8_t>>* const savedMasks = _masks;
    const std::vector<uint8_t>* const savedClip = _clip;
    _queue = &queue;
    _masks = &masks;
    // The walk starts under whatever clip is in force, so a nested call stays inside its caller's
    // clip.
    drawTree(node, parentToCanvas);
    // Put back before drawing begins, so a drawable that calls drawNode itself sorts and draws its
    // own queue and leaves this one untouched.
    _queue = savedQueue;
    _masks = savedMasks;
    std::stable_sort(queue.begin(), queue.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.globalZ < b.globalZ; });
    for (const DrawItem& item : queue) {
        // The walk has moved on from the clip that held at this node, so each item brings its own.
        _clip = item.clip;
        item.drawable->drawOnCanvas(*this, item.nodeToCanvas);
    }
    _clip = savedClip;
}

// Works only during a walk, while _masks is set. The returned pointer stays valid until the
// drawNode call that owns the deque returns.
const std::vector<uint8_t>* Canvas::keepMask(std::vector<uint8_t> mask) {
    _masks->push_back(std::move(mask));
    return &_masks->back();
}

void Canvas::drawTree(Node* node, const AffineTransform& parentToCanvas) {
    // Hides the whole subtree, as the children are not visited either.
    if (!node->isVisible()) return;
    const AffineTransform nodeToCanvas = parentToCanvas * node->getNodeToParentTransform();
    if (auto* clip = dynamic_cast<ClippingNode*>(node)) {
        drawClipping(clip, nodeToCanvas);
        // drawClipping walks the children itself; going on would draw them a second time,
        // unclipped.
        return;
    }
    const std::vector<uint8_t>* const savedClip = _clip;
    Rect box;
    if (auto* clipping = dynamic_cast<const CanvasClipping*>(node); clipping && clipping->clipsToBox(box)) {
        // Covers the node's own drawing and all its children, those behind it included, because it
        // is set before the first child is visited.
        _clip = keepMask(clipToBox(nodeToCanvas, box));
    }
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    // Relies on the children being sorted by local z, since it stops at the first one that is not
    // negative. With orders -2, -1, 0, 3 the first two go before the node and the last two after
    // it.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) drawTree(children[i], nodeToCanvas);
    if (auto* drawable = dynamic_cast<const CanvasDrawable*>(node)) {
        // A stencil must be complete before drawClipping reads it, so its shapes are drawn at once
        // and global z has no effect among them.
        if (_stencil) {
            drawable->drawOnCanvas(*this, nodeToCanvas);
        } else {
            _queue->push_back({node->getGlobalZOrder(), drawable, nodeToCanvas, _clip});
        }
    }
    for (; i < children.size(); ++i) drawTree(children[i], nodeToCanvas);
    // Siblings visited next must not inherit this node's box.
    _clip = savedClip;
}

// Gives one byte per pixel in buffer order. Pixels the current clip hides stay hidden, so nested
// boxes can only narrow the area. A box that covers no pixel leaves the mask all zero, which hides
// everything under it.
std::vector<uint8_t> Canvas::clipToBox(const AffineTransform& nodeToCanvas, const Rect& box) const {
    std::vector<uint8_t> mask(static_cast<std::size_t>(_width) * _height, 0);
    forEachCoveredPixel(nodeToCanvas, box, {}, [&](int x, int y, const Vec2&) {
        const std::size_t index = static_cast<std::size_t>(_height - 1 - y) * _width + x;
        mask[index] = !_clip || (*_clip)[index] ? 1 : 0;
    });
    return mask;
}

void Canvas::drawClipping(ClippingNode* clip, const AffineTransform& nodeToCanvas) {
    const std::size_t count = static_cast<std::size_t>(_width) * _height;
    // Without a stencil node this stays all zero: the children are then hidden, or shown in full
    // when the node is inverted.
    std::vector<uint8_t> stencil(count, 0);
    Node* stencilNode = clip->getStencil();
    if (stencilNode) {
        // Saved because a stencil may contain a clipping node of its own, which comes through here
        // again.
        std::vector<uint8_t>* const savedStencil = _stencil;
        const float savedThreshold = _stencilThreshold;
        _stencil = &stencil;
        _stencilThreshold = clip->getAlphaThreshold();
        // Uses the clipping node's transform as parent, so the stencil is placed in the same space
        // as the children.
        drawTree(stencilNode, nodeToCanvas);
        _stencil = savedStencil;
        _stencilThreshold = savedThreshold;
    }

    std::vector<uint8_t> mask(count, 0);
    const bool inverted = clip->isInverted();
    for (std::size_t i = 0; i < count; ++i) {
        const bool inOuter = !_clip || (*_clip)[i];
        // A pixel shows when it is stencilled, or not stencilled if inverted. The outer clip has
        // to be tested as well: plot leaves clipped pixels out of the stencil, and inversion alone
        // would turn them visible.
        mask[i] = inOuter && ((stencil[i] != 0) != inverted) ? 1 : 0;
    }
    const std::vector<uint8_t>* const savedClip = _clip;
    _clip = keepMask(std::move(mask));
    // The clipping node draws nothing itself, so children with negative and positive local z can
    // go in one pass.
    for (Node* child : clip->getChildren()) drawTree(child, nodeToCanvas);
    _clip = savedClip;
}

// Gives an inclusive pixel range that may be a little too wide; forEachCoveredPixel tests each
// centre exactly. False means there is nothing to draw.
bool Canvas::boundsOf(const AffineTransform& t, const Rect& quad, Span& out) const {
    const Rect box = t.applyToRect(quad);
    const float minX = box.getMinX(), maxX = box.getMaxX(), minY = box.getMinY(), maxY = box.getMaxY();
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY))
        return false;
    // Clamped both ways before the conversion, so far-away nodes never overflow an int.
    auto clampTo = [](float v, int hi) {
        // Keeps -1 and hi as values just off the canvas, so a box wholly outside gives an empty
        // range. At width 100, a box from 150 to 180 has minX 100 and maxX 99; one from -50 to -10
        // has minX 0 and maxX -1.
        return static_cast<int>(std::min(static_cast<float>(hi), std::max(-1.0f, v)));
    };
    out.minX = std::max(0, clampTo(std::floor(minX), _width));
    out.minY = std::max(0, clampTo(std::floor(minY), _height));
    out.maxX = std::min(_width - 1, clampTo(std::ceil(maxX), _width));
    out.maxY = std::min(_height - 1, clampTo(std::ceil(maxY), _height));
    return out.minX <= out.maxX && out.minY <= out.maxY;
}

// Expects a premultiplied colour and a position on the canvas, which it does not check; the ranges
// from boundsOf ensure it for the callers here.
void Canvas::plot(int x, int y, const float src[4], const BlendFunc& blend) {
    const std::size_t index = static_cast<std::size_t>(_height - 1 - y) * _width + x;
    if (_clip && !(*_clip)[index]) return;
    // While a stencil is being made the pixels stay untouched. Marks are set and not cleared, so
    // overlapping shapes add up. The alpha test is strict: at threshold 0 a fully transparent
    // pixel does not count.
    if (_stencil) {
        // A threshold of 1 turns the alpha test off: whatever the shape covers counts.
        if (_stencilThreshold >= 1.0f || src[3] > _stencilThreshold) (*_stencil)[index] = 1;
        return;
    }
    uint8_t* p = &_pixels[index * 4];
    // A copy, because the loops overwrite p channel by channel while the factors still need the
    // old destination values.
    const float dst[4] = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    if (blend.src == BlendFactor::ONE && blend.dst == BlendFactor::ONE_MINUS_SRC_ALPHA) {
        // Source over, the common case, without the factor lookups (the same arithmetic).
        const float keep = 1.0f - src[3];
        // Half-transparent white (0.5 in all four channels) over opaque black gives 0.5 + 0 * 0.5,
        // stored as 128, and alpha 0.5 + 1 * 0.5, stored as 255.
        for (int c = 0; c < 4; ++c) p[c] = toByte(src[c] + dst[c] * keep);
        return;
    }
    for (int c = 0; c < 4; ++c) {
        p[c] = toByte(src[c] * factor(blend.src, c, src, dst) + dst[c] * factor(blend.dst, c, src, dst));
    }
}

template <class Fn>
void Canvas::forEachCoveredPixel(const AffineTransform& nodeToCanvas, const Rect& quad, const LocalMask& mask,
                                 Fn&& fn) const {
    // Callers divide by the quad's size inside fn, so empty quads must stop here.
    if (quad.size.width <= 0 || quad.size.height <= 0) return;
    const float det = nodeToCanvas.a * nodeToCanvas.d - nodeToCanvas.b * nodeToCanvas.c;
    // A node scaled to zero along one axis covers no area, and its transform has no inverse.
    if (det == 0.0f) return;
    Span span;
    if (!boundsOf(nodeToCanvas, quad, span)) return;
    // Works backwards, from each pixel centre to a point in the node. Each pixel is visited at
    // most once and enlarging leaves no gaps, which mapping texels forwards would not ensure.
    const AffineTransform t = nodeToCanvas.inverse();
    const float minX = quad.getMinX(), maxX = quad.getMaxX(), minY = quad.getMinY(), maxY = quad.getMaxY();
    const bool masked = static_cast<bool>(mask);
    // The transform is applied by hand (as AffineTransform::apply does): this loop runs for every
    // pixel a shape covers, and debug builds call every small function.
    for (int y = span.minY; y <= span.maxY; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int x = span.minX; x <= span.maxX; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const Vec2 local(t.a * px + t.c * py + t.tx, t.b * px + t.d * py + t.ty);
            // The lower edges are inside and the upper ones outside, so two quads that share an
            // edge do not both draw a centre lying on it. An unscaled quad from 0 to 10 covers
            // centres 0.5 to 9.5, pixels 0 to 9.
            if (local.x < minX || local.x >= maxX || local.y < minY || local.y >= maxY) continue;
            if (masked && !mask(local)) continue;
            fn(x, y, local);
        }
    }
}

void Canvas::drawTexture(const AffineTransform& nodeToCanvas, const Rect& quad, const Texture2D* texture,
                         const Rect& texRect, bool rotated, bool flipX, bool flipY, const Color4B& tint,
                         const BlendFunc& blend, const LocalMask& mask) {
    if (!texture) return;
    // Texel range of the rectangle as stored (a rotated rectangle lies on its side). Clipped in float
    // to one texel around the texture before any conversion to int: a frame's rectangle comes from a
    // file and may be anything. Texels outside the texture read transparent, so the clip shows nothing.
    const float storedW = rotated ? texRect.size.height : texRect.size.width;
    const float storedH = rotated ? texRect.size.width : texRect.size.height;
    const float wide = static_cast<float>(texture->getPixelsWide());
    const float high = static_cast<float>(texture->getPixelsHigh());
    // NaN fails the first comparison and becomes -1, so the cast gets a value it can represent.
    auto texelX = [wide](float v) { return static_cast<int>(v > -1.0f ? (v < wide ? v : wide) : -1.0f); };
    auto texelY = [high](float v) { return static_cast<int>(v > -1.0f ? (v < high ? v : high) : -1.0f); };
    const int firstX = texelX(std::floor(texRect.origin.x));
    const int firstY = texelY(std::floor(texRect.origin.y));
    // The last texel is inclusive: origin 4 and width 8 give 4 to 11. The max keeps at least one
    // texel in the range when the width is zero or negative.
    const int lastX = std::max(firstX, texelX(std::ceil(texRect.origin.x + storedW) - 1.0f));
    const int lastY = std::max(firstY, texelY(std::ceil(texRect.origin.y + storedH) - 1.0f));
    const float tintR = tint.r / 255.0f, tintG = tint.g / 255.0f, tintB = tint.b / 255.0f,
                opacity = tint.a / 255.0f;

    const float quadMinX = quad.getMinX(), quadMaxY = quad.getMaxY();
    const unsigned char* texels = texture->getData();
    const int texW = texture->getPixelsWide(), texH = texture->getPixelsHigh();
    // Source over without a stencil: an opaque untinted texel is copied, a transparent one skipped
    // (both what the blend gives).
    const bool sourceOver = blend == BlendFunc::ALPHA_PREMULTIPLIED && !_stencil;
    const bool untinted = tint == Color4B(255, 255, 255, 255);
    forEachCoveredPixel(nodeToCanvas, quad, mask, [&](int x, int y, const Vec2& local) {
        float u = (local.x - quadMinX) / quad.size.width;   // 0 at the left
        // Measured down from the top edge, since texture rows run downwards and local y upwards.
        float v = (quadMaxY - local.y) / quad.size.height;  // 0 at the top
        if (flipX) u = 1.0f - u;
        if (flipY) v = 1.0f - v;
        const float px = u * texRect.size.width;
        const float py = v * texRect.size.height;
        // Stored turned 90 degrees clockwise: the picture's top row is the stored right column.
        float tx = rotated ? texRect.origin.x + texRect.size.height - py : texRect.origin.x + px;
        float ty = rotated ? texRect.origin.y + px : texRect.origin.y + py;
        // texelX(floor(t)) without the call: a cast truncates, which is the floor from 0 up.
        int ix = tx >= 0.0f ? (tx < wide ? static_cast<int>(tx) : static_cast<int>(wide)) : -1;
        int iy = ty >= 0.0f ? (ty < high ? static_cast<int>(ty) : static_cast<int>(high)) : -1;
        // Keeps sampling inside the frame's own texels. A flip or rotation can land exactly one
        // past the end, and in a shared texture that texel may belong to a neighbouring picture.
        ix = ix < firstX ? firstX : (ix > lastX ? lastX : ix);
        iy = iy < firstY ? firstY : (iy > lastY ? lastY : iy);
        if (ix < 0 || iy < 0 || ix >= texW || iy >= texH) {
            if (sourceOver) return;  // transparent outside the texture
            const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            // Other blends can change the target even for a transparent source: DISABLE, for one,
            // writes zeros.
            plot(x, y, none, blend);
            return;
        }
        const unsigned char* texel = texels + (static_cast<std::size_t>(iy) * texW + ix) * 4;
        const std::size_t index = static_cast<std::size_t>(_height - 1 - y) * _width + x;
        // The clip is tested here because the copy below does not go through plot.
        if (sourceOver && (texel[3] == 0 || (_clip && !(*_clip)[index]))) return;
        if (sourceOver && untinted && texel[3] == 255) {
            // Texels hold straight colour, but at alpha 255 straight and premultiplied bytes are
            // equal, so they can be copied as they are.
            std::memcpy(&_pixels[index * 4], texel, 4);
            return;
        }
        // The tint's alpha fades the texel, and the colour is then premultiplied by the combined
        // alpha. An opaque white texel with tint alpha 128 gives about 0.502 in all four channels.
        const float a = texel[3] / 255.0f * opacity;
        const float src[4] = {texel[0] / 255.0f * tintR * a, texel[1] / 255.0f * tintG * a,
                              texel[2] / 255.0f * tintB * a, a};
        plot(x, y, src, blend);
    });
}

void Canvas::fillRect(const AffineTransform& nodeToCanvas, const Rect& quad, const Color4B& colour,
                      const BlendFunc& blend, const LocalMask& mask) {
    const float a = colour.a / 255.0f;
    // Premultiplied once for the whole shape: (255, 0, 0, 128) becomes about (0.502, 0, 0, 0.502).
    const float src[4] = {colour.r / 255.0f * a, colour.g / 255.0f * a, colour.b / 255.0f * a, a};
    if (colour.a == 255 && blend == BlendFunc::ALPHA_PREMULTIPLIED && !_stencil) {
        // Opaque source over: the colour replaces what is there.
        const uint8_t bytes[4] = {colour.r, colour.g, colour.b, 255};
        forEachCoveredPixel(nodeToCanvas, quad, mask, [&](int x, int y, const Vec2&) {
            const std::size_t index = static_cast<std::size_t>(_height - 1 - y) * _width + x;
            // This path skips plot, so it has to test the clip itself.
            if (!_clip || (*_clip)[index]) std::memcpy(&_pixels[index * 4], bytes, 4);
        });
        return;
    }
    // Translucent colours, other blends and stencils take this path, where plot applies the clip
    // and the alpha threshold.
    forEachCoveredPixel(nodeToCanvas, quad, mask, [&](int x, int y, const Vec2&) { plot(x, y, src, blend); });
}

}  // namespace ek
