/*
 * Turns the touch listener's calls into highlight changes, reports to the widgets above and user
 * callbacks. Moves and endings are reported upwards before the highlight or outcome is settled, so
 * a container that takes the touch over during the report affects that same event. The takeover is
 * remembered in _touchTaken, which onTouchBegan clears. The look is derived in one place,
 * refreshLook, from the bright and highlighted flags.
 */
#include "ui/Widget.h"

#include "events/EventDispatcher.h"
#include "events/Touch.h"
#include "scene/Create.h"
#include "scene/Director.h"

namespace ek {
namespace ui {

Widget::Widget() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Widget::~Widget() = default;

Widget* Widget::create() {
    return createWithInit<Widget>();
}

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    _bright = bright;
    refreshLook();
}

void Widget::setHighlighted(bool highlighted) {
    // Moves call this repeatedly; without the check each one would run the look hook again and
    // could restart a subclass's press effect.
    if (highlighted == _highlighted) return;
    _highlighted = highlighted;
    refreshLook();
}

void Widget::refreshLook() {
    // The disabled look wins over the highlight, but the highlight flag is kept, so a widget made
    // bright again during a press shows the pressed look.
    if (!_bright) {
        onPressStateChangedToDisabled();
    } else if (_highlighted) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

void Widget::setTouchEnabled(bool enabled) {
    _touchEnabled = enabled;
    if (enabled) {
        registerTouchListener();
    } else if (_listener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(_listener.get());
        // Dropped so that enabling touch again builds a new listener.
        _listener.reset();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_listener) _listener->setSwallowTouches(swallow);
}

void Widget::registerTouchListener() {
    // A clean-up (removeFromParent) drops the node's listeners; a fresh one is made on re-entry.
    if (_listener && _listener->isRegistered()) return;
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(_swallowTouches);
    // The handlers are virtual, so a subclass such as ScrollView receives these calls in its own
    // overrides.
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    _listener = listener;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void Widget::onEnter() {
    Node::onEnter();
    if (_touchEnabled) registerTouchListener();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Size& size = getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return false;
    // A widget scaled to nothing covers no point (the inverse of its transform does not exist).
    const AffineTransform toWorld = getNodeToWorldTransform();
    // The determinant is 0 when either axis is scaled to 0. A mirrored widget has a negative one
    // and passes.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.0f) return false;
    return Rect(Vec2::ZERO, size).containsPoint(convertToNodeSpace(worldPoint));
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        const auto* w = dynamic_cast<const Widget*>(p);
        // The walk goes on past the first clipping widget: with nested scroll views the point must
        // lie in each visible box.
        if (w && w->isClippingForTouches() && !w->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::canTakeTouches() const {
    if (!_enabled || !isVisible()) return false;
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) return false;
        const auto* w = dynamic_cast<const Widget*>(p);
        // Plain nodes between widgets can block touches by being invisible; the enabled state
        // exists on widgets alone.
        if (w && !w->isEnabled()) return false;
    }
    return true;
}

Widget* Widget::getWidgetParent() const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p)) return w;
    }
    return nullptr;
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // The sender stays the widget that was touched, however many levels the report climbs, so the
    // container taking over knows which one to cancel.
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::cancelTouchForParent() {
    // The highlight goes at once, but the CANCELED callback waits until the touch ends; until then
    // the widget still fires MOVED.
    _touchTaken = true;
    setHighlighted(false);
}

void Widget::propagate(TouchEventType event, Touch* touch) {
    // The switch covers touches that began on this widget. Reports from its descendants pass
    // through interceptTouchEvent and do not consult it.
    if (!_propagateTouchEvents) return;
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, this, touch);
}

void Widget::fire(TouchEventType event) {
    // A copy: the callback may replace itself while it runs.
    const ccWidgetTouchCallback callback = _touchCallback;
    if (callback) callback(this, event);
}

bool Widget::onTouchBegan(Touch* touch, Event* /*event*/) {
    _touchTaken = false;
    if (!_touchEnabled || !canTakeTouches()) return false;
    const Vec2 location = touch->getLocation();
    if (!hitTest(location) || !isClippingParentContainsPoint(location)) return false;
    RefPtr<Widget> alive(this);
    _touchBeganPosition = location;
    setHighlighted(true);
    // The container hears of the press before the user callback runs, so a scroll view has stopped
    // and noted the press point by then.
    propagate(TouchEventType::BEGAN, touch);
    fire(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*event*/) {
    RefPtr<Widget> alive(this);
    const Vec2 location = touch->getLocation();
    _touchMovePosition = location;
    // Must come before the highlight is worked out: a scroll view may call cancelTouchForParent in
    // here, and the line below would otherwise light the widget up again.
    propagate(TouchEventType::MOVED, touch);
    setHighlighted(!_touchTaken && canTakeTouches() && hitTest(location) &&
                   isClippingParentContainsPoint(location));
    fire(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event* /*event*/) {
    RefPtr<Widget> alive(this);
    const Vec2 location = touch->getLocation();
    _touchEndPosition = location;
    propagate(TouchEventType::ENDED, touch);
    // Settled before the callbacks run, so what they do to the widget's position or state cannot
    // change the outcome of this touch.
    const bool inside =
        !_touchTaken && canTakeTouches() && hitTest(location) && isClippingParentContainsPoint(location);
    setHighlighted(false);
    if (!inside) {
        fire(TouchEventType::CANCELED);
        return;
    }
    fire(TouchEventType::ENDED);
    // Read after the ENDED callback, so a click listener set or cleared there takes effect for
    // this very tap; the copy lets the click callback replace itself.
    const ccWidgetClickCallback click = _clickCallback;
    if (click) click(this);
}

void Widget::onTouchCancelled(Touch* touch, Event* /*event*/) {
    RefPtr<Widget> alive(this);
    _touchEndPosition = touch->getLocation();
    propagate(TouchEventType::CANCELED, touch);
    setHighlighted(false);
    // A cancelled touch needs no box test and runs no click callback, wherever the finger was.
    fire(TouchEventType::CANCELED);
}

}  // namespace ui
}  // namespace ek
