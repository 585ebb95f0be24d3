/*
 * Checks a scroll view through the position of its inner container, the larger node that holds the
 * children and moves behind the view. Each test starts with a fresh view of 200 x 100 over an
 * inner container 1000 high, and moves it by jumps, timed scrolls or simulated touches. Timed
 * scrolls progress only as the tests advance the clock. A button placed at the top of the list
 * records its touch events, which shows how the view and its children share a touch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "render/Image.h"
#include "scene/Label.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

using namespace ek;
using ui::Button;
using ui::ScrollView;
using ui::Widget;

namespace {

class ScrollViewTest : public ektest::EngineTest {
protected:
    // The base set-up comes first because the scene is needed here. The view covers x 100 to 300
    // and y 100 to 200 on screen, and touches in the tests are chosen against that box. The inner
    // container is 900 higher than the view, which is the vertical scroll range.
    void SetUp() override {
        EngineTest::SetUp();
        view = ScrollView::create();
        view->setContentSize(Size(200, 100));
        view->setPosition(100, 100);
        view->setInnerContainerSize(Size(200, 1000));
        scene()->addChild(view);
    }

    // The value is 0 when the list shows its bottom and -900 when it shows its top, so scrolling
    // down the list raises it.
    float innerY() const { return view->getInnerContainerPosition().y; }
    float innerX() const { return view->getInnerContainerPosition().x; }

    // A 100 x 50 button at (100, 950) in the inner container: at the top of the list, on screen
    // centred on (200, 150) while the list shows its top.
    Button* addButton() {
        std::vector<unsigned char> pixels(100 * 50 * 4, 255);
        RefPtr<Image> image = Image::create();
        image->initWithRawData(pixels.data(), 100, 50);
        image->saveToFile(writableDir() + "row.png");
        Button* b = Button::create(writableDir() + "row.png");
        b->setPosition(100, 950);
        view->addChild(b);
        b->addTouchEventListener([this](Ref*, Widget::TouchEventType t) {
            // The names are indexed by the event's numeric value, so their order has to match the
            // enumeration.
            static const char* names[] = {"began", "moved", "ended", "canceled"};
            events.push_back(names[static_cast<int>(t)]);
        });
        return b;
    }

    void drag(const Vec2& from, const Vec2& to, int steps = 4) {
        touchBegin(from);
        // Moves are evenly spaced and the last one lands on the end point. The step size matters:
        // 60 units in 4 steps give 15 each, which passes the 10-unit threshold on the first move.
        for (int i = 1; i <= steps; ++i) touchMove(from + (to - from) * (static_cast<float>(i) / steps));
        touchEnd(to);
    }

    // The scene holds the view after set-up; this pointer alone does not keep it alive.
    ScrollView* view = nullptr;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(ScrollViewTest, InnerContainerStartsAtTheTopAndIsNeverSmallerThanTheView) {
    EXPECT_TRUE(view->getInnerContainerPosition().equals(Vec2(0, -900)));
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0.0f);
    view->setInnerContainerSize(Size(50, 40));
    // Each side is raised to the view's own, so 50 x 40 becomes 200 x 100 and nothing is left to
    // scroll.
    EXPECT_TRUE(view->getInnerContainerSize().equals(Size(200, 100)));
    EXPECT_TRUE(view->getInnerContainerPosition().equals(Vec2(0, 0)));

    // A new view size keeps a larger inner container and aligns the tops again.
    view->setInnerContainerSize(Size(600, 1000));
    // Leaving the top first makes the last check meaningful: the position must be recomputed as
    // 400 - 1000 = -600, not carried over.
    view->jumpToBottom();
    view->setContentSize(Size(300, 400));
    EXPECT_TRUE(view->getInnerContainerSize().equals(Size(600, 1000)));
    EXPECT_TRUE(view->getInnerContainerPosition().equals(Vec2(0, -600)));
}

TEST_F(ScrollViewTest, JumpsToPercentagesWithinBounds) {
    view->setInnerContainerSize(Size(1000, 1000));  // 800 to scroll across, 900 down
    struct Case {
        float horizontal, vertical;
        Vec2 position;
    } cases[] = {
        {0, 0, Vec2(0, -900)},      {100, 100, Vec2(-800, 0)},    {50, 50, Vec2(-400, -450)},
        {25, 75, Vec2(-200, -225)}, {-20, 140, Vec2(0, 0)},       {130, -5, Vec2(-800, -900)},
    };
    // Horizontal percentages count from the left and vertical ones from the top: 25 and 75 give
    // -800 * 0.25 = -200 and -900 * (1 - 0.75) = -225. Values outside 0 to 100 are clamped, so -20
    // and 140 act as 0 and 100.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << "%, " << c.vertical << "%");
        view->jumpToPercentBothDirection(Vec2(c.horizontal, c.vertical));
        EXPECT_TRUE(view->getInnerContainerPosition().equals(c.position, 1e-3f));
        // Moving x back to the left edge keeps the single-axis jump from passing on the position
        // left by the combined one.
        view->jumpToPercentHorizontal(0);
        view->jumpToPercentHorizontal(c.horizontal);
        view->jumpToPercentVertical(c.vertical);
        EXPECT_TRUE(view->getInnerContainerPosition().equals(c.position, 1e-3f));
    }
    view->jumpToBottom();
    EXPECT_FLOAT_EQ(innerY(), 0.0f);
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 100.0f);
    view->jumpToTop();
    EXPECT_FLOAT_EQ(innerY(), -900.0f);
    view->jumpToRight();
    EXPECT_FLOAT_EQ(innerX(), -800.0f);
    EXPECT_FLOAT_EQ(view->getScrolledPercentHorizontal(), 100.0f);
    view->jumpToLeft();
    EXPECT_FLOAT_EQ(innerX(), 0.0f);
}

TEST_F(ScrollViewTest, ScrollsMoveOverTimeOnTheFrameClock) {
    view->scrollToPercentVertical(100, 1.0f, false);
    EXPECT_FLOAT_EQ(innerY(), -900.0f);  // first step on the next tick
    EXPECT_TRUE(view->isAutoScrolling());
    advance(0.5f);
    EXPECT_NEAR(innerY(), -450.0f, 0.5f);
    EXPECT_NEAR(view->getScrolledPercentVertical(), 50.0f, 0.1f);
    advance(0.5f);
    EXPECT_FLOAT_EQ(innerY(), 0.0f);
    EXPECT_FALSE(view->isAutoScrolling());
    // Time goes on after the end to show that a finished scroll adds no further movement.
    advance(0.5f);
    EXPECT_FLOAT_EQ(innerY(), 0.0f);
}

TEST_F(ScrollViewTest, AttenuatedScrollsSlowDownTowardsTheEnd) {
    view->scrollToBottom(1.0f, true);
    advance(0.5f);
    // Halfway in time, 96.875 percent of the way from -900.
    EXPECT_NEAR(innerY(), -28.125f, 0.5f);
    advance(0.5f);
    EXPECT_FLOAT_EQ(innerY(), 0.0f);

    // With the inner container as high as the view, just the 800 across is left. 32.5 percent of
    // it is 260.
    view->setInnerContainerSize(Size(1000, 100));
    view->scrollToRight(0.5f, true);
    advance(0.5f);
    EXPECT_FLOAT_EQ(innerX(), -800.0f);
    view->scrollToPercentHorizontal(32.5f, 0.5f, true);
    advance(0.5f);
    EXPECT_FLOAT_EQ(innerX(), -260.0f);
}

TEST_F(ScrollViewTest, ZeroTimeJumpsAndAJumpStopsARunningScroll) {
    view->scrollToPercentVertical(50, 0.0f, true);
    EXPECT_FLOAT_EQ(innerY(), -450.0f);
    EXPECT_FALSE(view->isAutoScrolling());

    view->scrollToTop(1.0f, false);
    advance(0.25f);
    // If the scroll to the top were still running, the next second would carry the list back to
    // -900.
    view->jumpToPercentVertical(100);
    advance(1.0f);
    EXPECT_FLOAT_EQ(innerY(), 0.0f);
    EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(ScrollViewTest, ScrollsWaitWhileTheViewIsNotRunning) {
    // Removing the view from its parent drops the scene's hold on it, so this reference keeps it
    // alive until it is added again.
    RefPtr<ScrollView> held = view;
    view->removeFromParent();
    view->scrollToBottom(1.0f, false);
    advance(2.0f);
    // Two seconds pass without a step, and the scroll then takes its full second once the view is
    // back in the scene.
    EXPECT_FLOAT_EQ(innerY(), -900.0f);
    scene()->addChild(view);
    advance(1.0f);
    EXPECT_FLOAT_EQ(innerY(), 0.0f);
}

TEST_F(ScrollViewTest, APositionIsSetExactlyAndRead) {
    view->setInnerContainerPosition(Vec2(0, -321.5f));
    EXPECT_TRUE(view->getInnerContainerPosition().equals(Vec2(0, -321.5f)));
    view->setInnerContainerPosition(Vec2(40, 10));  // out of bounds: kept as given
    EXPECT_TRUE(view->getInnerContainerPosition().equals(Vec2(40, 10)));
    // Unlike setting a position, a jump brings both axes into bounds: x returns from 40 to 0
    // although just the vertical percentage is given.
    view->jumpToPercentVertical(0);
    EXPECT_TRUE(view->getInnerContainerPosition().equals(Vec2(0, -900)));
}

TEST_F(ScrollViewTest, ChildrenLiveInTheInnerContainer) {
    Label* label = Label::createWithSystemFont("No words found", "Arial", 40);
    view->addChild(label, 3, 77);
    EXPECT_EQ(label->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildByTag(77), label);
    // The count covers the inner container's children, not the container itself, which also
    // survives the removal of all children below.
    EXPECT_EQ(view->getChildrenCount(), 1u);
    // The child moves with the inner container.
    const Vec2 before = label->convertToWorldSpace(Vec2::ZERO);
    view->jumpToBottom();
    EXPECT_TRUE((label->convertToWorldSpace(Vec2::ZERO) - before).equals(Vec2(0, 900)));
    view->removeChild(label);
    EXPECT_EQ(view->getChildrenCount(), 0u);
    view->addChild(Node::create());
    view->removeAllChildren();
    EXPECT_EQ(view->getChildrenCount(), 0u);
    EXPECT_NE(view->getInnerContainer(), nullptr);
}

TEST_F(ScrollViewTest, DraggingMovesTheContentWithinBounds) {
    // Finger up by 60: the list follows (it first waits for 10 units, then catches up).
    drag(Vec2(200, 120), Vec2(200, 180));
    EXPECT_FLOAT_EQ(innerY(), -840.0f);
    // Down past the top end: without bounce it stops there.
    drag(Vec2(200, 190), Vec2(200, 110));
    // The drag of 80 down from -840 would end at -920, so the limit at -900 cuts it short.
    EXPECT_FLOAT_EQ(innerY(), -900.0f);
    // A small wobble does not scroll.
    drag(Vec2(200, 150), Vec2(200, 158));
    // The whole drag is 8 units, below the 10 needed to start scrolling.
    EXPECT_FLOAT_EQ(innerY(), -900.0f);
    // Sideways does nothing in a vertical list.
    drag(Vec2(120, 150), Vec2(280, 150));
    EXPECT_FLOAT_EQ(innerX(), 0.0f);
}

TEST_F(ScrollViewTest, WithBounceTheContentOvershootsAndSpringsBack) {
    view->setBounceEnabled(true);
    touchBegin(Vec2(200, 110));
    touchMove(Vec2(200, 130));  // past the threshold, still in bounds: follows fully
    EXPECT_FLOAT_EQ(innerY(), -880.0f);
    touchMove(Vec2(200, 110));  // back to the top end
    EXPECT_FLOAT_EQ(innerY(), -900.0f);
    touchMove(Vec2(200, 90));   // past it: half speed
    // The finger is 20 past the end and the content moves 10. On release a timed scroll brings it
    // back, so the position is correct only after the bounce time has passed.
    EXPECT_FLOAT_EQ(innerY(), -910.0f);
    touchEnd(Vec2(200, 90));
    EXPECT_TRUE(view->isAutoScrolling());
    advance(ScrollView::BOUNCE_BACK_TIME);
    EXPECT_FLOAT_EQ(innerY(), -900.0f);
}

TEST_F(ScrollViewTest, DraggingFollowsTheViewsOwnScale) {
    view->setScaleY(0.5f);  // 60 screen units are 120 in the view
    // The finger moves 30 on screen, which is 30 / 0.5 = 60 in the view. Both points lie within
    // the halved view, y 100 to 150.
    drag(Vec2(200, 110), Vec2(200, 140));
    EXPECT_FLOAT_EQ(innerY(), -840.0f);
}

TEST_F(ScrollViewTest, AButtonInTheListTakesTapsButADragCancelsIt) {
    addButton();
    tapAt(Vec2(200, 150));
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));

    events.clear();
    // Taps and drags start inside the button, which covers y 125 to 175 on screen. It gets the
    // touch first in either case, and loses it once the view begins to scroll.
    touchBegin(Vec2(200, 150));
    touchMove(Vec2(200, 155));  // under the threshold: still a tap
    touchEnd(Vec2(200, 155));
    EXPECT_EQ(events.back(), "ended");

    events.clear();
    drag(Vec2(200, 130), Vec2(200, 190));
    EXPECT_EQ(events.front(), "began");
    EXPECT_EQ(events.back(), "canceled");
    EXPECT_FLOAT_EQ(innerY(), -840.0f);
}

TEST_F(ScrollViewTest, AButtonScrolledOutOfTheViewTakesNoTaps) {
    Button* b = addButton();
    view->jumpToPercentVertical(10);  // the button moves up by 90: centred on (200, 240), above the view
    // The button itself still accepts the point, so it is the view, whose top edge is at 200, that
    // keeps the tap from it.
    EXPECT_TRUE(b->hitTest(Vec2(200, 240)));
    tapAt(Vec2(200, 240));
    EXPECT_TRUE(events.empty());
    view->jumpToTop();
    tapAt(Vec2(200, 150));
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ScrollViewTest, TouchOffStopsDraggingButNotTheButtonsAndDisablingStopsBoth) {
    addButton();
    view->setTouchEnabled(false);
    drag(Vec2(200, 130), Vec2(200, 190));
    EXPECT_FLOAT_EQ(innerY(), -900.0f);
    // The drag above also reached the button, so its events are dropped before the tap is checked.
    events.clear();
    tapAt(Vec2(200, 150));
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));

    events.clear();
    view->setTouchEnabled(true);
    view->setEnabled(false);
    tapAt(Vec2(200, 150));
    // This drag starts at y 110, below the button, and so tests the view's own dragging.
    drag(Vec2(200, 110), Vec2(200, 190));
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(innerY(), -900.0f);
}

TEST_F(ScrollViewTest, HorizontalListsDragSideways) {
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    view->setInnerContainerSize(Size(1000, 100));
    // The finger also rises by 20, but y has no range here and stays 0.
    drag(Vec2(280, 150), Vec2(180, 170));
    EXPECT_FLOAT_EQ(innerX(), -100.0f);
    EXPECT_FLOAT_EQ(innerY(), 0.0f);
    view->setDirection(ScrollView::Direction::NONE);
    drag(Vec2(280, 150), Vec2(120, 150));
    EXPECT_FLOAT_EQ(innerX(), -100.0f);
}
