// MasterHintAnimation: the transparent layer a screen puts over itself to show the player what to do:
// a pointing hand that drags, taps or follows a path, pulsing round markers and bobbing arrows.
//
// Every sprite starts parked at (100000, 100000), far off-screen, and parking means moving it back
// there. From the start each of the 20 round markers pulses and each of the 20 arrows bobs, parked or
// not; a Show operation replaces the running animation of the sprite it drives, a Hide operation
// stops and parks. The hand's moves last 0.005 s per unit of distance; its pulse is a scale to 1.1
// in 0.2 s and back in 0.1 s. HideHint and HideHandHint also stop the actions of the layer's parent
// (the screen restarts its own sequences afterwards).
//
// The layer listens to every touch without swallowing it and remembers where the last one began,
// so isHintTapped answers for a touch anywhere on the screen. Missing pictures give empty sprites.
// Engine-thread only.
#pragma once

#include <vector>

#include "base/Types.h"
#include "scene/Layer.h"

namespace ek {
class Event;
class Scene;
class Sprite;
class Touch;
}  // namespace ek

class MasterHintAnimation : public ek::Layer {
public:
    static constexpr int kMarkers = 20;

    static MasterHintAnimation* create();
    // A scene holding one layer; the house ads join 0.3 s later.
    static ek::Scene* createScene();
    ~MasterHintAnimation() override;
    bool init() override;
    virtual bool onTouchesBegan(ek::Touch* touch, ek::Event* event);

    // The last touch began inside round marker `index` (0 to 19).
    bool isHintTapped(int index) const;

    // A drag from `from` to `to`, forever.
    void ShowHandHint(float delay, ek::Vec2 from, ek::Vec2 to);
    // There and back, forever.
    void ShowTwoWaysHandHint(float delay, ek::Vec2 from, ek::Vec2 to);
    void ShowHandTappedHint(float delay, ek::Vec2 position);
    // Along the points, then again from the first, forever; fewer than two points only show the hand.
    void ShowHandHint(const std::vector<ek::Vec2>& points);
    void ShowRoundHint(ek::Vec2 position, float delay);
    // Marker i at point i, at most 20.
    void ShowRoundHint(const std::vector<ek::Vec2>& points, float delay);
    void ShowSmallRoundHint(ek::Vec2 position, float delay);
    void ShowArrowHint(ek::Vec2 position, float delay);
    void ShowArrowHint(const std::vector<ek::Vec2>& points, float delay);

    void HideHandHint();
    void HideHint();
    void HideRoundHint();
    void HideArrowHint();

    ek::Sprite* getHand() const { return _hand; }
    ek::Sprite* getRoundMarker(int index) const;
    ek::Sprite* getArrow(int index) const;
    const ek::Vec2& getLastTouch() const { return _lastTouch; }

private:
    void stopHand();
    void startPulse(ek::Sprite* marker);
    void startSmallPulse(ek::Sprite* marker);
    void startBob(ek::Sprite* arrow);
    void placeMarker(ek::Sprite* marker, ek::Vec2 position, float delay, bool small);
    void placeArrow(ek::Sprite* arrow, ek::Vec2 position, float delay);
    void parkMarkers();
    void parkArrows();

    ek::Sprite* _hand = nullptr;  // children of the layer, alive as long as it is
    ek::Sprite* _markers[kMarkers] = {};
    ek::Sprite* _arrows[kMarkers] = {};
    ek::Vec2 _lastTouch;
};
