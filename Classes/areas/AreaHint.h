// AreaHint: the tutorial overlay that a play area lays over its scene on the first play of its first
// level. It darkens the screen except for a round spot on the next thing to tap, with a speech bubble
// beside the spot, and lets a tap inside the spot through to the scene below.
//
// A step is the number of the thing to tap next (a destination point or a need id of the area); the
// area's own overlay class gives each step's spot (centre and scale) and text, and is told when the
// last step has been hidden (tutorialEnded, after which the overlay removes itself). An area's overlay
// is a TableHint (below): its steps and timings are one table in its own file.
//
// The gate: the overlay claims every touch. A touch whose 2 x 2 box at the touch point meets the spot
// (a circle of spotRadius() x the stencil's horizontal scale around the stencil) while tapArmed is set
// stops the swallowing for that very touch, so the scene's listener below hears it too; tapArmed is
// cleared, and both come back by the timings of the overlay's area (timings(), stated in each area's
// overlay file): the
// swallowing after swallowAgain seconds (an action on the overlay), tapArmed after rearm seconds (an
// action on darkCover). Any other touch goes nowhere. Showing a step sets tapArmed at once (and
// drops the pending re-arm), so the rearm wait only holds a second tap inside one step; the play
// loop also writes tapArmed when a tap selects a customer. showHint shows its step stepDelay
// seconds later (at once for 0).
//
// The overlay's build switches the event dispatcher on, so its steps take taps whatever switched it off.
//
// spotStencil (opacity 0) is the spot's shape and place. The clipper cuts with spotCutout, an opaque
// copy that follows it: this renderer counts a stencil's opacity in its alpha test, so a stencil at
// opacity 0 would cut no hole at all.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "scene/ClippingNode.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

class AreaHint : public ek::Layer {
public:
    struct Step {
        int step;
        ek::Vec2 centre;
        float scaleX;
        float scaleY;
        const char* text;
        float rotation = 0.0f;  // degrees, of the spot and its ring
    };
    // Seconds: from showHint to its step; from a tap let through to the swallowing and to tapArmed.
    struct Timings {
        float stepDelay;
        float swallowAgain;
        float rearm;
    };

    static constexpr float kParkedAt = 100000.0f;
    // Tag of the re-arm action on darkCover.
    static constexpr int kRearmAction = 0x5e7;
    static constexpr float kBubbleSideX = 512.0f;

    bool init() override;
    // spotRing follows the stencil.
    void update(float dt) override;

    void setActivityList(const std::vector<int>& steps);
    // Shows the next step, its area's stepDelay seconds later; nothing when none is left or the
    // overlay is already visible (then).
    void showHint();
    // Hides the overlay; when no step is left the tutorial ends.
    void hideHint();
    // Puts the step last shown up again at once, for a tap the scene could not take yet.
    void showStepAgain();

    void EnableTouch();
    void DisableTouch();
    void EnabledKeyBack();
    void DisableKeyBack();

    virtual bool onTouchBegan(ek::Touch* touch, ek::Event* event);
    virtual void onTouchMoved(ek::Touch* touch, ek::Event* event);
    virtual void onTouchEnded(ek::Touch* touch, ek::Event* event);

    // Whether a point in the overlay's space lies on the spot.
    bool isOnSpot(ek::Vec2 point) const;
    bool isSwallowing() const { return touchListener && touchListener->isSwallowTouches(); }
    std::size_t stepsLeft() const { return activityList.size(); }

    ek::RefPtr<ek::EventListenerKeyboard> keyListener;
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::Vec2 touchLocation;
    ek::Sprite* darkCover = nullptr;
    ek::Sprite* spotRing = nullptr;
    ek::Sprite* spotStencil = nullptr;
    ek::Sprite* spotCutout = nullptr;
    ek::ClippingNode* clipper = nullptr;
    std::deque<int> activityList;
    ek::Label* stepLabel = nullptr;
    ek::Sprite* bubble = nullptr;
    bool tapArmed = true;

protected:
    // The step's spot and text; null for a number the area has no spot for.
    virtual const Step* findStep(int step) const = 0;
    // The last step has been hidden; the overlay removes itself right after.
    virtual void tutorialEnded() = 0;
    // The timings of the area whose tutorial this overlay shows.
    virtual const Timings& timings() const = 0;
    // The spot's radius at stencil scale 1.
    virtual float spotRadius() const { return 108.0f; }

private:
    // A tap has just passed the spot (swallowing off, tapArmed false): schedules their return.
    void closeSpotAfterPass();
    void showNextStep();
    void placeBubble();
    int _shownStep = -1;
    // Ring and cutout take the stencil's place and scales.
    void followSpot();
};

// The overlay of a play area, read from the area's table: the step of a number is the table's row of
// that number, the timings are the table's, and once the last step is hidden the tutorial of the
// PlayArea it lies on ends (its tutorial flag off, then HintCompleted).
class TableHint : public AreaHint {
protected:
    template <std::size_t N>
    TableHint(const Step (&steps)[N], const Timings& timings)
        : _steps(steps), _stepCount(N), _timings(timings) {}

    const Step* findStep(int step) const override;
    void tutorialEnded() override;
    const Timings& timings() const override { return _timings; }

private:
    const Step* _steps;
    std::size_t _stepCount;
    const Timings& _timings;
};
