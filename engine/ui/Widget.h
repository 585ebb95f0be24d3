// Widget: the base of the touchable UI nodes (buttons, layouts, scroll views).
//
// A widget with touch enabled owns a one-by-one touch listener registered with its scene-graph
// priority (see events/EventDispatcher.h for who is asked first); it swallows the touches it claims
// unless setSwallowTouches(false). A touch is claimed when it begins inside the widget's box
// (0, 0, width, height in its own space, so scale, rotation and mirroring of the widget and its
// ancestors count) and inside every clipping layout above it (a scroll view's visible box), while
// the widget is enabled, visible, not under a disabled widget and not under an invisible node.
//
// Touch events, to the callback of addTouchEventListener with the widget as sender:
//   BEGAN when the touch is claimed; MOVED for every move; then ENDED when the touch ends inside
//   the box, followed by the click callback; else CANCELED (ended outside, cancelled by the system,
//   taken over by a scroll view above that started to drag, or the widget was disabled or hidden
//   meanwhile). Callbacks may remove the widget: it is kept alive until the callback returns.
// The widget is highlighted (pressed look) while the touch is inside its box.
//
// Touches are also reported to the nearest widget above (interceptTouchEvent), so a scroll view can
// drag its content from a touch that began on one of its buttons (setPropagateTouchEvents(false)
// stops that). The action tag is a free int for the owner (a list index); it has nothing to do with
// the tags of running actions.
#pragma once

#include <functional>

#include "base/Ref.h"
#include "base/Types.h"
#include "scene/Node.h"

namespace ek {

class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace ui {

// Where a widget's picture comes from: a file (LOCAL) or a frame of the sprite-frame cache (PLIST).
enum class TextureResType { LOCAL, PLIST };

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    Widget();
    ~Widget() override;
    static Widget* create();

    // Enabling also sets the bright look (setBright(enabled)).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Normal look when bright, disabled look otherwise; touches are governed by setEnabled only.
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    void addTouchEventListener(ccWidgetTouchCallback callback) { _touchCallback = std::move(callback); }
    void addClickEventListener(ccWidgetClickCallback callback) { _clickCallback = std::move(callback); }

    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }

    // A world point inside the widget's box.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // The world point lies inside every clipping layout above this widget.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // Enabled, visible, under no disabled widget and no invisible node.
    bool canTakeTouches() const;

    // The nearest ancestor that is a widget, or null.
    Widget* getWidgetParent() const;
    // A touch of a descendant, reported upwards; the base passes it on to its own widget parent.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    // Called by a container that takes the current touch over: it ends as CANCELED.
    void cancelTouchForParent();

    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // The listener's handlers.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;
    // True for layouts that clip their children (their box limits where children take touches).
    virtual bool isClippingForTouches() const { return false; }

protected:
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    void registerTouchListener();

private:
    void propagate(TouchEventType event, Touch* touch);
    void fire(TouchEventType event);
    void refreshLook();

    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _touchTaken = false;  // the current touch went to a container
    int _actionTag = 0;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    RefPtr<EventListenerTouchOneByOne> _listener;
    ccWidgetTouchCallback _touchCallback;
    ccWidgetClickCallback _clickCallback;
};

}  // namespace ui
}  // namespace ek
