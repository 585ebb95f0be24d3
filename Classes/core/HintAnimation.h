// HintAnimation: the older hint layer, with one hand, one round marker, one arrow and a tap hand.
//
// No screen creates it; MasterHintAnimation is the overlay the screens use. Its sprites start
// transparent and parked off-screen (the arrow at (10000, 10000), the others at (1000000, 1000000));
// each Show operation replaces what the sprite it drives was doing, each Hide stops and parks.
// Engine-thread only.
#pragma once

#include "base/Types.h"
#include "scene/Layer.h"

namespace ek {
class Scene;
class Sprite;
}  // namespace ek

class HintAnimation : public ek::Layer {
public:
    static HintAnimation* create();
    // A scene holding one layer; the house ads join 0.3 s later.
    static ek::Scene* scene();
    bool init() override;

    // The offset of a swing direction (0 to 7); other directions give none.
    static ek::Vec2 directionOffset(int direction);

    // Turns the arrow and, after `delay`, swings it between `position` and the direction's offset.
    void ShowArrowHint(ek::Vec2 position, float rotation, float delay, int direction);
    void HideArrowHint();
    void OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeats, int duration);
    void TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeats, int duration);
    void ShowTapHintHand(ek::Vec2 position, float rotation, float delay);
    void ShowTapHintArrow(ek::Vec2 position, float rotation, float delay);
    void HideHint();
    void BlinkHint(ek::Vec2 position, int count);
    void BlinkHint(ek::Vec2 position, float delay, int count);
    void RoundHint(ek::Vec2 position, float delay);
    void RoundHint_small(ek::Vec2 position, float delay);
    void HideRoundHint();
    // A node pulsing between 1.0 and 1.1, and back to rest.
    void setScalingEffect(ek::Node* node);
    void StopScalingEffect(ek::Node* node);

    ek::Sprite* getHand() const { return _hand; }
    ek::Sprite* getMarker() const { return _marker; }
    ek::Sprite* getArrow() const { return _arrow; }
    ek::Sprite* getTapHand() const { return _tapHand; }
    void setHandRotation(int rotation) { _rotation = rotation; }

private:
    void roundHint(ek::Vec2 position, float delay, float first, float afterDelay, float low);

    ek::Sprite* _hand = nullptr;  // children of the layer
    ek::Sprite* _marker = nullptr;
    ek::Sprite* _tapHand = nullptr;
    ek::Sprite* _arrow = nullptr;
    int _rotation = 0;
};
