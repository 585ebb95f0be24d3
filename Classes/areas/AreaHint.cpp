/*
 * Builds the tutorial overlay and moves it from step to step. showHint leads to showNextStep,
 * which takes the next number from the queue, asks findStep for its spot and places spotStencil;
 * the ring, the cutout and the bubble are placed from that stencil. onTouchBegan opens the gate
 * for a tap on the spot, and closeSpotAfterPass schedules its closing. The queue must be filled
 * before hideHint is called, since hiding with an empty queue ends the tutorial, and a step shows
 * only while the overlay is hidden.
 */
#include "areas/AreaHint.h"

#include <algorithm>

#include "actions/Actions.h"
#include "areas/PlayArea.h"
#include "base/Log.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/ScreenSetup.h"
#include "core/demoClass.h"
#include "scene/Director.h"

namespace {

// A picture that fails to load becomes an empty sprite, so the calls made on it in init do not
// meet a null pointer.
ek::Sprite* spriteOrEmpty(const char* file) {
    ek::Sprite* sprite = ek::Sprite::create(file);
    return sprite ? sprite : ek::Sprite::create();
}

}  // namespace

bool AreaHint::init() {
    if (!ek::Layer::init()) return false;
    tapArmed = true;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();

    const ek::Size win = ek::Director::getInstance()->getWinSize();
    const ek::Vec2 centre(win.width / 2, win.height / 2);

    clipper = ek::ClippingNode::create();
    // Inverted, the clipper draws the dark cover everywhere except where the cutout is.
    clipper->setInverted(true);
    clipper->setAlphaThreshold(0.2f);
    addChild(clipper, 0);
    darkCover = spriteOrEmpty("Complete_PopupBg2.png");
    darkCover->setPosition(centre);
    clipper->addChild(darkCover);

    spotStencil = spriteOrEmpty("Hint_CircleForClipping.png");
    // Parked far off the screen, the spot can be neither seen nor tapped until a step places it.
    spotStencil->setPosition(kParkedAt, kParkedAt);
    spotStencil->setOpacity(0);
    addChild(spotStencil, -1);
    spotCutout = spriteOrEmpty("Hint_CircleForClipping.png");
    clipper->setStencil(spotCutout);

    spotRing = spriteOrEmpty("Hint_CircleBoundary.png");
    spotRing->setPosition(centre);
    addChild(spotRing, 10);

    bubble = spriteOrEmpty("HitPopup.png");
    bubble->setPosition(centre);
    bubble->setAnchorPoint(ek::Vec2(0.0f, 0.5f));
    addChild(bubble, 10);
    stepLabel =
        CreateLabel(bubble, "", "Arial Rounded MT Bold.ttf", 30, ek::Vec2(239, 62),
                    ek::Size(bubble->getContentSize().width - 20, 0), ek::Color4B(255, 255, 255, 255), 0, -1,
                    ek::TextHAlignment::CENTER, ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);

    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    keyListener = addDelayedBackKey(this, nullptr, &AreaHint::EnabledKeyBack);

    touchListener = ek::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](ek::Touch* touch, ek::Event* event) {
        return onTouchBegan(touch, event);
    };
    touchListener->onTouchMoved = [this](ek::Touch* touch, ek::Event* event) { onTouchMoved(touch, event); };
    touchListener->onTouchEnded = [this](ek::Touch* touch, ek::Event* event) { onTouchEnded(touch, event); };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    dispatcher->setEnabled(true);
    scheduleUpdate();
    followSpot();
    // followSpot has just sent the ring to the parked stencil; this puts it back in the centre
    // until the next update.
    spotRing->setPosition(centre);
    return true;
}

void AreaHint::update(float /*dt*/) {
    followSpot();
}

// Copies place, scale and rotation but not opacity, so the cutout stays opaque while the stencil
// is invisible.
void AreaHint::followSpot() {
    for (ek::Node* follower : {static_cast<ek::Node*>(spotRing), static_cast<ek::Node*>(spotCutout)}) {
        follower->setPosition(spotStencil->getPosition());
        follower->setScale(spotStencil->getScaleX(), spotStencil->getScaleY());
        follower->setRotation(spotStencil->getRotation());
    }
}

void AreaHint::setActivityList(const std::vector<int>& steps) {
    activityList.assign(steps.begin(), steps.end());
}

void AreaHint::showHint() {
    const float delay = timings().stepDelay;
    if (delay <= 0.0f) {
        showNextStep();
        return;
    }
    if (activityList.empty()) return;
    // showNextStep repeats its checks after the wait. If two calls overlap, the first shows a step
    // and the second finds the overlay visible and uses up none.
    runAction(
        ek::Sequence::create(ek::DelayTime::create(delay), ek::CallFunc::create([this] { showNextStep(); })));
}

void AreaHint::showNextStep() {
    if (activityList.empty() || isVisible()) return;
    setVisible(true);
    const int step = activityList.front();
    // The number leaves the queue when its step is shown, so the queue holds only the steps after
    // the one on screen.
    activityList.pop_front();
    _shownStep = step;
    ek::log("ACTIVITY ::%d", step);
    touchListener->setSwallowTouches(true);
    // A step often shows before the guard of the last step's tap runs out: its own tap passes, and
    // the guard keeps only a second tap inside one step out.
    darkCover->stopActionByTag(kRearmAction);
    tapArmed = true;

    spotStencil->setRotation(0.0f);
    const Step* spot = findStep(step);
    if (!spot) {
        ek::logError("showHint: no spot for step %d", step);
        return;
    }
    spotStencil->setPosition(spot->centre);
    spotStencil->setScale(spot->scaleX, spot->scaleY);
    spotStencil->setRotation(spot->rotation);
    stepLabel->setString(MultiLanguage(spot->text));
    // Done here as well as in update, so the ring and the hole are in place without waiting for
    // the next update.
    followSpot();
    placeBubble();
}

void AreaHint::showStepAgain() {
    // The visibility test has to precede the push: showNextStep would return early on a visible
    // overlay and leave the number queued for a second showing.
    if (_shownStep < 0 || isVisible()) return;
    activityList.push_front(_shownStep);
    showNextStep();
}

// The bubble goes on the side with more room. With the stencil at x 600 its right edge touches the
// spot's left edge; at x 512 or less its left edge touches the spot's right edge.
void AreaHint::placeBubble() {
    const ek::Rect box = spotStencil->getBoundingBox();
    const float middle = box.origin.y + box.size.height / 2;
    if (spotStencil->getPositionX() > kBubbleSideX) {
        bubble->setAnchorPoint(ek::Vec2(1.0f, 0.5f));
        bubble->setPosition(box.origin.x, middle);
    } else {
        bubble->setAnchorPoint(ek::Vec2(0.0f, 0.5f));
        bubble->setPosition(box.origin.x + box.size.width, middle);
    }
}

void AreaHint::hideHint() {
    spotStencil->setPosition(kParkedAt, kParkedAt);
    followSpot();
    setVisible(false);
    // With steps 3 and 7 queued, hiding 3 leaves 7 waiting and stops here; hiding 7 finds the
    // queue empty and ends the tutorial.
    if (!activityList.empty()) return;
    // Held until the end of the call: ending the tutorial removes the overlay from its parent.
    ek::RefPtr<AreaHint> self(this);
    tutorialEnded();
    removeFromParent();
}

void AreaHint::EnableTouch() {
    touchListener->setEnabled(true);
}

void AreaHint::DisableTouch() {
    touchListener->setEnabled(false);
}

void AreaHint::EnabledKeyBack() {
    keyListener->setEnabled(true);
}

void AreaHint::DisableKeyBack() {
    keyListener->setEnabled(false);
}

// Measures from the circle's centre to the nearest point of the touch box. With radius 108 at
// scale 1.5 the limit is 162: for a centre at (300, 400), a touch at (460, 400) is 160 away and
// hits, while one at (463, 400) is 163 away and misses. The vertical scale plays no part.
bool AreaHint::isOnSpot(ek::Vec2 point) const {
    const ek::Vec2 centre = spotStencil->getPosition();
    const float radius = spotRadius() * spotStencil->getScaleX();
    const float nearestX = std::clamp(centre.x, point.x, point.x + 2.0f);
    const float nearestY = std::clamp(centre.y, point.y, point.y + 2.0f);
    const float dx = centre.x - nearestX;
    const float dy = centre.y - nearestY;
    return dx * dx + dy * dy <= radius * radius;
}

bool AreaHint::onTouchBegan(ek::Touch* touch, ek::Event* /*event*/) {
    touchLocation = convertToNodeSpace(touch->getLocation());
    if (isOnSpot(touchLocation) && tapArmed) {
        touchListener->setSwallowTouches(false);
        tapArmed = false;
        closeSpotAfterPass();
    }
    // The touch is claimed either way; the swallow flag alone decides whether listeners below hear
    // it.
    return true;
}

void AreaHint::closeSpotAfterPass() {
    const Timings& t = timings();
    ek::Action* rearm = ek::Sequence::create(ek::DelayTime::create(t.rearm),
                                             ek::CallFunc::create([this] { tapArmed = true; }));
    // The tag lets showNextStep cancel this action alone, so an old wait cannot arm the tap in the
    // middle of a later step.
    rearm->setTag(kRearmAction);
    darkCover->runAction(rearm);
    runAction(ek::Sequence::create(ek::DelayTime::create(t.swallowAgain),
                                   ek::CallFunc::create([this] { touchListener->setSwallowTouches(true); })));
}

void AreaHint::onTouchMoved(ek::Touch* touch, ek::Event* /*event*/) {
    touchLocation = convertToNodeSpace(touch->getLocation());
}

void AreaHint::onTouchEnded(ek::Touch* touch, ek::Event* /*event*/) {
    touchLocation = convertToNodeSpace(touch->getLocation());
}

// Returns a pointer into the area's own table, which must outlive the overlay. If two rows share a
// number, the first wins.
const AreaHint::Step* TableHint::findStep(int step) const {
    for (std::size_t i = 0; i < _stepCount; ++i) {
        if (_steps[i].step == step) return &_steps[i];
    }
    return nullptr;
}

void TableHint::tutorialEnded() {
    // Needs the parent, so it must run before the overlay is removed. Under a parent that is not a
    // PlayArea, or with none, nothing happens. The flag is cleared first, so HintCompleted already
    // runs with the tutorial off.
    if (auto* area = dynamic_cast<PlayArea*>(getParent())) {
        area->setTutorialActive(false);
        area->HintCompleted();
    }
}
