// ScrollView: a clipping box that shows a part of a larger inner container and lets the player drag
// it.
//
// Geometry. The view's content size is the visible box; children added to the view go into its inner
// container (a Layout whose anchor is (0, 0)), which is never smaller than the view. The inner
// container's position is its bottom-left corner in the view's space; it is within bounds while
// its left edge lies in [view width - inner width, 0] and its bottom edge in
// [view height - inner height, 0]. Setting the view's size or the inner size puts the inner
// container at the top-left end (left edges and top edges aligned). setInnerContainerPosition
// places it exactly as given, out of bounds included; jumps and scrolls always end within bounds.
//
// Percentages run from 0 to 100 and are clamped. Vertical: 0 is the top (inner top on the view's
// top), 100 the bottom. Horizontal: 0 is the left end, 100 the right end. jumpTo... moves at once;
// scrollTo...(percent, time, attenuated) moves there over `time` seconds of the frame clock, one
// step per frame update starting with the next tick, linearly or, when attenuated, slowing down
// towards the end (1 - (1 - t)^5); a time of 0 or less jumps. A new scroll, a jump or a touch on the
// view stops a running scroll.
//
// Dragging. With touch enabled the view drags its inner container along its direction (NONE,
// VERTICAL, HORIZONTAL or BOTH) by the finger's movement in the view's own space, once the finger has
// moved more than DRAG_THRESHOLD units from where it went down. A drag that starts on a widget inside
// the view (a button) takes the touch over: that widget's touch ends as CANCELED. Without bounce the
// container stops at its bounds; with bounce it follows the finger past them at half speed and
// springs back within bounds in BOUNCE_BACK_TIME seconds (attenuated) when the finger lifts. With
// touch off the view does not drag, but the widgets inside it still take their taps; a disabled view
// does neither. The scroll-bar switch and the bar's offset from its corner are kept for callers;
// nothing is drawn.
#pragma once

#include <string>
#include <vector>

#include "ui/Layout.h"

namespace ek {
namespace ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    static constexpr float DRAG_THRESHOLD = 10.0f;
    static constexpr float BOUNCE_BACK_TIME = 0.3f;

    ScrollView();
    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

    Layout* getInnerContainer() const { return _inner.get(); }
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void setBounceEnabled(bool enabled) { _bounce = enabled; }
    bool isBounceEnabled() const { return _bounce; }
    void setScrollBarEnabled(bool enabled) { _scrollBar = enabled; }
    bool isScrollBarEnabled() const { return _scrollBar; }
    void setScrollBarPositionFromCorner(const Vec2& offset) { _scrollBarCorner = offset; }
    const Vec2& getScrollBarPositionFromCorner() const { return _scrollBarCorner; }

    void jumpToTop() { jumpToPercentVertical(0.0f); }
    void jumpToBottom() { jumpToPercentVertical(100.0f); }
    void jumpToLeft() { jumpToPercentHorizontal(0.0f); }
    void jumpToRight() { jumpToPercentHorizontal(100.0f); }
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // x: horizontal percent, y: vertical percent.
    void jumpToPercentBothDirection(const Vec2& percent);

    void scrollToTop(float time, bool attenuated) { scrollToPercentVertical(0.0f, time, attenuated); }
    void scrollToBottom(float time, bool attenuated) { scrollToPercentVertical(100.0f, time, attenuated); }
    void scrollToLeft(float time, bool attenuated) { scrollToPercentHorizontal(0.0f, time, attenuated); }
    void scrollToRight(float time, bool attenuated) { scrollToPercentHorizontal(100.0f, time, attenuated); }
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);
    bool isAutoScrolling() const { return _autoScrolling; }
    void stopAutoScroll();

    // Where the inner container stands, as the percentages above (0 when there is nothing to scroll).
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    // Children live in the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T getChildByTag(int tag) const { return dynamic_cast<T>(getChildByTag(tag)); }
    template <class T>
    T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return getChildren().size(); }

    void setContentSize(const Size& size) override;
    void update(float dt) override;
    void cleanup() override;

    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    // The inner container's bottom-left corner in the view's space (its anchor accounted for).
    Vec2 innerOrigin() const;
    void setInnerOrigin(const Vec2& origin);
    Vec2 minOrigin() const;
    Vec2 clampOrigin(const Vec2& origin) const;
    Vec2 originForPercent(float horizontal, float vertical) const;
    void startAutoScroll(const Vec2& targetOrigin, float time, bool attenuated);
    void jumpToOrigin(const Vec2& origin);

    void pressed(Touch* touch);
    void moved(Touch* touch, Widget* child);
    void released(Touch* touch);

    RefPtr<Layout> _inner;
    Direction _direction = Direction::VERTICAL;
    bool _bounce = false;
    bool _scrollBar = true;
    Vec2 _scrollBarCorner;

    bool _autoScrolling = false;
    Vec2 _autoStart;
    Vec2 _autoTarget;
    float _autoTime = 0.0f;
    float _autoElapsed = 0.0f;
    bool _autoAttenuated = false;

    int _dragTouchId = -1;        // the touch being followed, from press to release
    bool _dragging = false;
    Vec2 _pressPoint;             // in the view's space
    Vec2 _lastDragPoint;          // in the view's space
};

}  // namespace ui
}  // namespace ek
