/*
 * Scrolls by moving one inner container, with nearly all the arithmetic done on its bottom-left
 * corner, the origin. Percentages become origins through originForPercent, and jumps, timed
 * scrolls and drags then write them through setInnerOrigin. Touches arrive by two routes, the
 * view's own listener and interceptTouchEvent for widgets inside it, and both end in pressed,
 * moved and released. A timed scroll lives in the _auto fields and is advanced by update, which is
 * scheduled while the scroll runs.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "events/Touch.h"
#include "scene/Create.h"

namespace ek {
namespace ui {
namespace {

// Slack for summed frame times: a total that rounding leaves just short of the duration still ends
// the scroll on that tick.
constexpr double kEndEpsilon = 1e-5;

float clampPercent(float percent) { return std::min(100.0f, std::max(0.0f, percent)); }

}  // namespace

ScrollView::ScrollView() = default;

ScrollView* ScrollView::create() { return createWithInit<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _inner = Layout::create();
    if (!_inner) return false;
    // The qualified call puts the container in the view itself; this class's own addChild would
    // forward to _inner and add the container to itself.
    Node::addChild(_inner.get(), 1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

// --- geometry ---

const Size& ScrollView::getInnerContainerSize() const { return _inner->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return _inner->getPosition(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) { _inner->setPosition(position); }

// Undoes the anchor, so the bounds hold even if a caller gives the inner container another anchor.
// With anchor (0.5, 0.5), size 200 x 300 and position (100, 50), the origin is (0, -100).
Vec2 ScrollView::innerOrigin() const {
    const Size& size = _inner->getContentSize();
    const Vec2& anchor = _inner->getAnchorPoint();
    const Vec2& pos = _inner->getPosition();
    return Vec2(pos.x - anchor.x * size.width, pos.y - anchor.y * size.height);
}

void ScrollView::setInnerOrigin(const Vec2& origin) {
    const Size& size = _inner->getContentSize();
    const Vec2& anchor = _inner->getAnchorPoint();
    _inner->setPosition(Vec2(origin.x + anchor.x * size.width, origin.y + anchor.y * size.height));
}

// The lowest origin allowed on each axis; the highest is 0. A view 100 high over an inner
// container 300 high gives -200. The cap at 0 means an axis with nothing to scroll has the single
// position 0.
Vec2 ScrollView::minOrigin() const {
    const Size& view = getContentSize();
    const Size& inner = _inner->getContentSize();
    return Vec2(std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height));
}

Vec2 ScrollView::clampOrigin(const Vec2& origin) const {
    const Vec2 low = minOrigin();
    return Vec2(std::min(0.0f, std::max(low.x, origin.x)), std::min(0.0f, std::max(low.y, origin.y)));
}

// Vertical percent runs against the y axis: with a lowest y of -200, 0 percent gives -200 (top),
// 25 gives -150 and 100 gives 0 (bottom). Horizontal needs no reversal.
Vec2 ScrollView::originForPercent(float horizontal, float vertical) const {
    const Vec2 low = minOrigin();
    return Vec2(low.x * clampPercent(horizontal) / 100.0f, low.y * (1.0f - clampPercent(vertical) / 100.0f));
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // A size set before init has made the inner container is applied to the view alone.
    if (!_inner) return;
    const Size& inner = _inner->getContentSize();
    // The inner container grows with the view but is not shrunk here; setInnerContainerSize can
    // make it smaller, down to the view's size.
    _inner->setContentSize(Size(std::max(inner.width, size.width), std::max(inner.height, size.height)));
    setInnerOrigin(Vec2(0.0f, size.height - _inner->getContentSize().height));
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    _inner->setContentSize(Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    setInnerOrigin(Vec2(0.0f, view.height - _inner->getContentSize().height));
}

float ScrollView::getScrolledPercentVertical() const {
    const float low = minOrigin().y;
    // Nothing to scroll on this axis; returning here also avoids dividing by zero below.
    if (low >= 0.0f) return 0.0f;
    // The inverse of originForPercent: y = -150 with a lowest y of -200 gives (1 - 0.75) * 100 =
    // 25. Content pulled past a bound reads as 0 or 100.
    return clampPercent((1.0f - innerOrigin().y / low) * 100.0f);
}

float ScrollView::getScrolledPercentHorizontal() const {
    const float low = minOrigin().x;
    if (low >= 0.0f) return 0.0f;
    return clampPercent(innerOrigin().x / low * 100.0f);
}

// --- jumps and scrolls ---

void ScrollView::jumpToOrigin(const Vec2& origin) {
    stopAutoScroll();
    setInnerOrigin(clampOrigin(origin));
}

void ScrollView::jumpToPercentVertical(float percent) {
    // The current x is kept and the 0 passed for horizontal is unused. jumpToOrigin still clamps
    // both axes, so an x that was out of bounds is brought back too.
    jumpToOrigin(Vec2(innerOrigin().x, originForPercent(0.0f, percent).y));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    jumpToOrigin(Vec2(originForPercent(percent, 0.0f).x, innerOrigin().y));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    jumpToOrigin(originForPercent(percent.x, percent.y));
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    startAutoScroll(Vec2(innerOrigin().x, originForPercent(0.0f, percent).y), time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    startAutoScroll(Vec2(originForPercent(percent, 0.0f).x, innerOrigin().y), time, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated) {
    startAutoScroll(originForPercent(percent.x, percent.y), time, attenuated);
}

void ScrollView::startAutoScroll(const Vec2& targetOrigin, float time, bool attenuated) {
    if (time <= 0.0f) {
        jumpToOrigin(targetOrigin);
        return;
    }
    // Starting from the current position lets a new scroll replace a running one without a jump in
    // the content.
    _autoStart = innerOrigin();
    // Clamped once, at the start; update does not look at the bounds again if sizes change during
    // the scroll.
    _autoTarget = clampOrigin(targetOrigin);
    _autoTime = time;
    _autoElapsed = 0.0f;
    _autoAttenuated = attenuated;
    _autoScrolling = true;
    scheduleUpdate();
}

void ScrollView::stopAutoScroll() {
    if (!_autoScrolling) return;
    _autoScrolling = false;
    unscheduleUpdate();
}

void ScrollView::update(float dt) {
    if (!_autoScrolling) {
        unscheduleUpdate();
        return;
    }
    _autoElapsed += dt;
    if (_autoElapsed + kEndEpsilon >= _autoTime) {
        // Lands on the exact target instead of an interpolated value, so rounding and a long last
        // frame cannot miss or overshoot it.
        setInnerOrigin(_autoTarget);
        stopAutoScroll();
        return;
    }
    float t = _autoElapsed / _autoTime;
    // The same curve as 1 - (1 - t)^5: half the time covers about 97 percent of the way (1 -
    // 0.03125).
    if (_autoAttenuated) t = 1.0f + std::pow(t - 1.0f, 5.0f);
    setInnerOrigin(_autoStart + (_autoTarget - _autoStart) * t);
}

void ScrollView::cleanup() {
    // Stopped first so that the running flag is cleared as well, and isAutoScrolling does not stay
    // true after a clean-up.
    stopAutoScroll();
    Layout::cleanup();
}

// --- children go to the inner container ---

void ScrollView::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }

void ScrollView::addChild(Node* child, int localZOrder) { _inner->addChild(child, localZOrder); }

void ScrollView::addChild(Node* child, int localZOrder, int tag) { _inner->addChild(child, localZOrder, tag); }

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _inner->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Content is removed from the inner container. Anything else goes to the base, which is how
    // the inner container, a direct child of the view, is handled.
    if (child && child->getParent() == _inner.get()) {
        _inner->removeChild(child, cleanup);
    } else {
        Node::removeChild(child, cleanup);
    }
}

// Empties the inner container but leaves it in place, so the view can be filled again.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _inner->removeAllChildrenWithCleanup(cleanup); }

Node* ScrollView::getChildByTag(int tag) const { return _inner->getChildByTag(tag); }

Node* ScrollView::getChildByName(const std::string& name) const { return _inner->getChildByName(name); }

const std::vector<Node*>& ScrollView::getChildren() const { return _inner->getChildren(); }

// --- touches ---

void ScrollView::pressed(Touch* touch) {
    stopAutoScroll();
    // The latest press becomes the followed touch; moves and releases of an earlier finger then
    // fail the id check.
    _dragTouchId = touch->getID();
    _dragging = false;
    _pressPoint = convertToNodeSpace(touch->getLocation());
    _lastDragPoint = _pressPoint;
}

void ScrollView::moved(Touch* touch, Widget* child) {
    if (touch->getID() != _dragTouchId || _direction == Direction::NONE) return;
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    const bool horizontal = _direction == Direction::HORIZONTAL || _direction == Direction::BOTH;
    const bool vertical = _direction == Direction::VERTICAL || _direction == Direction::BOTH;
    if (!_dragging) {
        const Vec2 away = point - _pressPoint;
        // Movement across the scroll direction does not count: in a vertical view a sideways swipe
        // of 50 units starts no drag and leaves a button's touch alone.
        const Vec2 along(horizontal ? away.x : 0.0f, vertical ? away.y : 0.0f);
        // _lastDragPoint is not advanced here, so the first handled move includes the distance
        // spent on the threshold: a finger going from 50 to 58 and then to 62 moves the content by
        // 12.
        if (along.length() <= DRAG_THRESHOLD) return;
        _dragging = true;
    }
    if (child) child->cancelTouchForParent();
    // Measured from the last point handled, so a move reported twice (by a child and by the view's
    // own listener) moves the content once.
    Vec2 delta = point - _lastDragPoint;
    _lastDragPoint = point;
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    const Vec2 origin = innerOrigin();
    if (!_bounce) {
        setInnerOrigin(clampOrigin(origin + delta));
        return;
    }
    // Past a bound the content follows the finger at half speed: move in "finger space", where
    // every unit beyond a bound counts twice, and map back.
    const Vec2 low = minOrigin();
    auto follow = [](float at, float by, float lo) {
        // Example at the upper bound: content at 10 is finger position 20; a move of 6 gives 26,
        // which maps back to 13. Crossing from -4 by 10 gives 6 and then 3, so the part inside the
        // bounds keeps full speed.
        float finger = at < lo ? lo + (at - lo) * 2.0f : (at > 0.0f ? at * 2.0f : at);
        finger += by;
        return finger < lo ? lo + (finger - lo) * 0.5f : (finger > 0.0f ? finger * 0.5f : finger);
    };
    setInnerOrigin(Vec2(follow(origin.x, delta.x, low.x), follow(origin.y, delta.y, low.y)));
}

void ScrollView::released(Touch* touch) {
    if (touch->getID() != _dragTouchId) return;
    _dragTouchId = -1;
    _dragging = false;
    const Vec2 origin = innerOrigin();
    const Vec2 inside = clampOrigin(origin);
    // Tested without regard to a drag, so a plain tap also brings back content that was placed out
    // of bounds or whose spring-back the press had stopped.
    if (!inside.equals(origin)) startAutoScroll(inside, BOUNCE_BACK_TIME, true);
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // A view that does not drag hands the report to the next widget above, so an outer scroll view
    // can drag instead. Otherwise the report stops at this view.
    if (!isTouchEnabled() || !canTakeTouches()) {
        Layout::interceptTouchEvent(event, sender, touch);
        return;
    }
    switch (event) {
        case TouchEventType::BEGAN: pressed(touch); break;
        case TouchEventType::MOVED: moved(touch, sender); break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED: released(touch); break;
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // The base decides whether the touch is claimed; a refused touch must not stop a running
    // scroll or replace the followed touch.
    if (!Layout::onTouchBegan(touch, event)) return false;
    pressed(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    // Null because the touch is the view's own and there is no inner widget to cancel.
    moved(touch, nullptr);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    released(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    released(touch);
}

}  // namespace ui
}  // namespace ek
