// FindDiff_PanZoomLayer: the window layer that carries one copy of a level picture. One finger pans
// it once it is zoomed past 1.05, two fingers pinch-zoom it about the point between them; every
// position is clamped to the pan bounds and every scale to [minimum, maximum], so the content keeps
// covering its window. A held layer ignores touches and moves only through its setters.
//
// Touches are tracked in a list while down; an ended or cancelled touch leaves it (a cancelled one
// left behind would turn every later drag into a pinch). A pinch step whose previous finger distance
// is zero is skipped. Engine-thread only.
#pragma once

#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

class FindDiff_PanZoomLayer : public ek::LayerColor {
public:
    static FindDiff_PanZoomLayer* create();
    bool init() override;

    // Stores the bounds and sets the minimum scale to 1.0; the zero rectangle means no bounds.
    void SetPanBoundsRect(const ek::Rect& bounds);
    void SetMaxScale(float scale) { maxScale = scale; }
    void SetMinScale(float scale) { minScale = scale; }
    void Holding() { holding = true; }

    using ek::LayerColor::setScale;
    void setScale(float scale) override;
    void setPosition(const ek::Vec2& position) override;
    using ek::LayerColor::setPosition;

    void onEnter() override;
    void onExit() override;

    size_t touchCount() const { return touches.size(); }

private:
    void onTouchesBegan(const std::vector<ek::Touch*>& list);
    void onTouchesMoved(const std::vector<ek::Touch*>& list);
    void onTouchesEnded(const std::vector<ek::Touch*>& list);
    void releaseTouches();

    std::vector<ek::Touch*> touches;  // retained while listed
    ek::RefPtr<ek::EventListenerTouchAllAtOnce> listener;
    ek::Rect panBounds;
    float maxScale = 1.5f;
    float minScale = 1.0f;
    bool holding = false;
};
