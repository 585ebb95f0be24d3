// ProgressTimer: shows a part of a sprite as a bar or a clock sweep, by percentage.
//
// The timer holds its sprite (retained, not a child) and measures as the sprite: its content size is
// the sprite's, its anchor the centre. The percentage is clamped to 0..100; ProgressTo and
// ProgressFromTo (actions/Actions.h) drive it through the ProgressTarget interface, so
// getPercentage() reads the value an action has reached in the current frame.
//
// BAR: the shown part is a rectangle of the sprite. Along each axis the change rate (0 or 1, and
// anything between) says how much the percentage shrinks that side: the shown fraction is
// (1 - rate) + rate x percent / 100, centred on the midpoint and pushed back inside the sprite where
// it would stick out. So midpoint (0, 0) with rate (1, 0) grows from the left end, midpoint (0.5, 0)
// with rate (0, 1) from the bottom, midpoint (0.5, 1) with rate (0, 1) from the top.
// RADIAL: a sweep around the midpoint, starting straight up and turning clockwise (counter-clockwise
// when reversed); percent 100 shows the whole sprite.
// The type defaults to RADIAL, the midpoint to (0.5, 0.5), the change rate to (1, 1).
#pragma once

#include "actions/Actions.h"
#include "base/Types.h"
#include "render/Canvas.h"
#include "scene/Node.h"

namespace ek {

class Sprite;

class ProgressTimer : public Node, public ProgressTarget, public CanvasDrawable {
public:
    enum class Type { RADIAL, BAR };

    ProgressTimer();
    // Null (and a log line) for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }

    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    bool isReverseDirection() const { return _reverse; }

    void setPercentage(float percentage) override;
    float getPercentage() const override { return _percentage; }

    // BAR: the shown rectangle in the timer's own space (the whole box at 100 percent).
    Rect getBarRect() const;

    // Colour and opacity reach the sprite too.
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

    void drawOnCanvas(Canvas& canvas, const AffineTransform& nodeToCanvas) const override;

private:
    bool insideSweep(const Vec2& local) const;

    RefPtr<Sprite> _sprite;
    Type _type = Type::RADIAL;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.0f, 1.0f};
    bool _reverse = false;
    float _percentage = 0.0f;
};

}  // namespace ek
