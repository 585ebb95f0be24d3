/*
 * Draws a sprite's picture through a mask that lets a percentage of it show, as a bar or as a
 * sweep. The setters clamp their input, so the geometry can count on fractions in 0..1 and a
 * percentage in 0..100. Drawing takes the texture, flips and blend function from the sprite, but
 * size, transform, colour and opacity from the timer. It then hands the canvas a test, built on
 * getBarRect or insideSweep, that decides point by point.
 */
#include "scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "scene/Create.h"
#include "scene/Sprite.h"

namespace ek {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// The argument order matters for NaN: max(0, NaN) yields its first argument, so NaN becomes 0.
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

}  // namespace

ProgressTimer::ProgressTimer() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createWithSetUp<ProgressTimer>([&](ProgressTimer* p) { return p->initWithSprite(sprite); });
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    if (!sprite) {
        log("ProgressTimer: no sprite");
        return false;
    }
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    _sprite = sprite;
    // The size is copied at this moment; if the sprite's size changes later, setSprite has to be
    // called again for the timer to match.
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { _midpoint = Vec2(clamp01(midpoint.x), clamp01(midpoint.y)); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { _barChangeRate = Vec2(clamp01(rate.x), clamp01(rate.y)); }

void ProgressTimer::setPercentage(float percentage) {
    _percentage = std::min(100.0f, std::max(0.0f, percentage));
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    // drawOnCanvas tints with the timer's own displayed colour, so this only keeps the sprite in
    // step.
    if (_sprite) _sprite->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (_sprite) _sprite->setOpacity(opacity);
}

Rect ProgressTimer::getBarRect() const {
    const float alpha = _percentage / 100.0f;
    float lo[2], hi[2];
    const float mid[2] = {_midpoint.x, _midpoint.y};
    const float rate[2] = {_barChangeRate.x, _barChangeRate.y};
    for (int axis = 0; axis < 2; ++axis) {
        // Half the shown fraction. With midpoint x 0, rate 1 and 25 percent it is 0.125, so the
        // span -0.125..0.125 is pushed to 0..0.25, or 50 units of a 200 wide sprite. The span is
        // never longer than 1, so pushing one end in does not drive the other out.
        const float half = ((1.0f - rate[axis]) + alpha * rate[axis]) * 0.5f;
        lo[axis] = mid[axis] - half;
        hi[axis] = mid[axis] + half;
        // Pushed back inside the sprite, so a midpoint at an end grows from that end.
        if (lo[axis] < 0.0f) {
            hi[axis] -= lo[axis];
            lo[axis] = 0.0f;
        }
        if (hi[axis] > 1.0f) {
            lo[axis] -= hi[axis] - 1.0f;
            hi[axis] = 1.0f;
        }
    }
    const Size& size = getContentSize();
    return Rect(lo[0] * size.width, lo[1] * size.height, (hi[0] - lo[0]) * size.width,
                (hi[1] - lo[1]) * size.height);
}

bool ProgressTimer::insideSweep(const Vec2& local) const {
    // Needed because an angle just left of straight up can round to a full turn, which the strict
    // comparison below would leave out.
    if (_percentage >= 100.0f) return true;
    const Size& size = getContentSize();
    const Vec2 d = local - Vec2(_midpoint.x * size.width, _midpoint.y * size.height);
    // Clockwise from straight up.
    float angle = std::atan2(d.x, d.y);
    // With x passed first, atan2 is 0 straight up and grows to the right. The left half comes out
    // negative: (-1, 0) gives -pi/2, moved to 3/2 pi, so it shows once the percentage is above 75.
    if (angle < 0.0f) angle += kTwoPi;
    // Straight up stays 0 when reversed; mirrored, it would become a full turn and show last
    // instead of first.
    if (_reverse && angle > 0.0f) angle = kTwoPi - angle;
    return angle < _percentage / 100.0f * kTwoPi;
}

void ProgressTimer::drawOnCanvas(Canvas& canvas, const AffineTransform& nodeToCanvas) const {
    if (!_sprite || _percentage <= 0.0f) return;
    Texture2D* texture = _sprite->getTexture();
    const Rect& texRect = _sprite->getTextureRect();
    if (!texture || texRect.size.width <= 0 || texRect.size.height <= 0) return;
    const Size& box = getContentSize();
    const Vec2& offset = _sprite->getOffsetPosition();
    Rect quad(offset, texRect.size);
    // A picture smaller than its box must change sides when flipped: box 100, offset 10 and width
    // 60 put it at 100 - 10 - 60 = 30.
    if (_sprite->isFlippedX()) quad.origin.x = box.width - offset.x - texRect.size.width;
    if (_sprite->isFlippedY()) quad.origin.y = box.height - offset.y - texRect.size.height;
    Canvas::LocalMask mask;
    if (_type == Type::BAR) {
        const Rect bar = getBarRect();
        mask = [bar](const Vec2& p) {
            // The upper edges are excluded, so a bar of zero width or height shows nothing.
            return p.x >= bar.getMinX() && p.x < bar.getMaxX() && p.y >= bar.getMinY() && p.y < bar.getMaxY();
        };
    } else {
        mask = [this](const Vec2& p) { return insideSweep(p); };
    }
    canvas.drawTexture(nodeToCanvas, quad, texture, texRect, _sprite->isTextureRectRotated(), _sprite->isFlippedX(),
                       _sprite->isFlippedY(), Color4B(getDisplayedColor(), getDisplayedOpacity()),
                       _sprite->getBlendFunc(), mask);
}

}  // namespace ek
