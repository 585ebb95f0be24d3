/*
 * Tests the layer that pans and zooms a picture by touch. SetUp gives it a 640 x 425 area with
 * scale limits of 1 and 1.5, and the tests then set scales and positions directly or send finger
 * events with an id per finger. The position range depends on the scale: at scale 1 it is a single
 * point, and it widens as the layer grows. The layer's list of held touches decides between a pan
 * with one finger and a pinch with two, so several tests also check its length.
 */
#include "finddiff_fixture.h"
#include "minigames/finddiff/FindDiff_PanZoomLayer.h"
#include "scene/Director.h"
#include "scene/GLView.h"

namespace {

class PanZoomTest : public ektest::FindDiffTest {
protected:
    // Multiple touch has to be on for the pinch tests, which hold two fingers at once. The bounds
    // are centred on the layer's origin, so the (0, 0) asked for at the end comes out as (320,
    // 212.5), the only position allowed at scale 1.
    void SetUp() override {
        FindDiffTest::SetUp();
        ek::Director::getInstance()->getOpenGLView()->setMultipleTouchEnabled(true);
        layer = FindDiff_PanZoomLayer::create();
        layer->setContentSize(ek::Size(640, 425));
        layer->SetMaxScale(1.5f);
        layer->SetMinScale(1.0f);
        layer->SetPanBoundsRect(ek::Rect(-320, -212.5f, 640, 425));
        layer->setPosition(ek::Vec2(0, 0));
        scene()->addChild(layer);
    }
    FindDiff_PanZoomLayer* layer = nullptr;
};

TEST_F(PanZoomTest, PositionsAndScalesAreClamped) {
    EXPECT_EQ(layer->getPosition(), ek::Vec2(320, 212.5f));
    struct Case {
        float scale;
        ek::Vec2 asked;
        ek::Vec2 expected;
    };
    // x stays in [640 - 320 s, 320 s], y in [425 - 212.5 s, 212.5 s].
    const Case cases[] = {
        {1.0f, {900, -400}, {320, 212.5f}},   {1.5f, {0, 0}, {160, 106.25f}},
        {1.5f, {1000, 1000}, {480, 318.75f}}, {1.5f, {400, 250}, {400, 250}},
        {1.2f, {100, 400}, {256, 255}},       {3.0f, {1000, -1000}, {480, 106.25f}},
        {0.5f, {0, 0}, {320, 212.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale);
        // Scale before position, because the allowed range follows from the scale. At 1.2 x runs
        // from 256 to 384 and y from 170 to 255, so (100, 400) becomes (256, 255). A scale of 3 is
        // first cut to 1.5.
        layer->setScale(c.scale);
        layer->setPosition(c.asked);
        EXPECT_FLOAT_EQ(layer->getPosition().x, c.expected.x);
        EXPECT_FLOAT_EQ(layer->getPosition().y, c.expected.y);
    }
    layer->setScale(3.0f);
    EXPECT_FLOAT_EQ(layer->getScale(), 1.5f);
    layer->setScale(0.2f);
    EXPECT_FLOAT_EQ(layer->getScale(), 1.0f);
}

TEST_F(PanZoomTest, OneFingerPansOnlyWhenZoomed) {
    touchBegin({400, 300});
    touchMove({350, 280});
    touchEnd({350, 280});
    EXPECT_EQ(layer->getPosition(), ek::Vec2(320, 212.5f));

    // At 1.2 there is room of 64 in x and 42.5 in y on either side of (320, 212.5), so the move by
    // (-20, -10) goes through unclamped.
    layer->setScale(1.2f);
    const ek::Vec2 before = layer->getPosition();
    touchBegin({400, 300});
    touchMove({380, 290});
    touchEnd({380, 290});
    EXPECT_FLOAT_EQ(layer->getPosition().x, before.x - 20);
    EXPECT_FLOAT_EQ(layer->getPosition().y, before.y - 10);
    EXPECT_EQ(layer->touchCount(), 0u);
}

// The scale follows the ratio of the finger distances, 120 / 100 = 1.2, and is then held within
// the limits. The distances 300 and 1 go far past either end.
TEST_F(PanZoomTest, PinchZoomsWithinTheLimits) {
    touchBegin({300, 300}, 0);
    touchBegin({400, 300}, 1);
    touchMove({420, 300}, 1);  // 100 -> 120
    EXPECT_FLOAT_EQ(layer->getScale(), 1.2f);
    touchMove({600, 300}, 1);  // far past 1.5
    EXPECT_FLOAT_EQ(layer->getScale(), 1.5f);
    touchMove({301, 300}, 1);  // far below 1
    EXPECT_FLOAT_EQ(layer->getScale(), 1.0f);
    touchEnd({301, 300}, 1);
    touchEnd({300, 300}, 0);
    EXPECT_EQ(layer->touchCount(), 0u);
}

// With the fingers on one point the old distance is 0 and there is no ratio to zoom by, so the
// first move leaves the scale alone. The next is measured from the move before it: 80 / 40 doubles
// the scale, which is cut to 1.5.
TEST_F(PanZoomTest, TwoFingersOnOnePointDoNotZoom) {
    touchBegin({300, 300}, 0);
    touchBegin({300, 300}, 1);
    touchMove({340, 300}, 1);
    EXPECT_FLOAT_EQ(layer->getScale(), 1.0f);
    touchMove({380, 300}, 1);  // 40 -> 80: an ordinary pinch step
    EXPECT_FLOAT_EQ(layer->getScale(), 1.5f);
}

TEST_F(PanZoomTest, ACancelledTouchLeavesTheList) {
    layer->setScale(1.2f);
    touchBegin({400, 300}, 0);
    // The same finger going down again cancels the stale touch.
    touchBegin({400, 300}, 0);
    EXPECT_EQ(layer->touchCount(), 1u);
    const ek::Vec2 before = layer->getPosition();
    // Were the stale touch still listed, this move would count as one of two fingers and be taken
    // for a pinch. As the only touch it pans by -10 and leaves the scale unchanged.
    touchMove({390, 300}, 0);
    EXPECT_FLOAT_EQ(layer->getScale(), 1.2f);
    EXPECT_FLOAT_EQ(layer->getPosition().x, before.x - 10);
    touchEnd({390, 300}, 0);
    EXPECT_EQ(layer->touchCount(), 0u);
}

TEST_F(PanZoomTest, AHeldLayerIgnoresTouches) {
    layer->Holding();
    // Zoomed in so that there is room to pan; at scale 1 the position could not change even if the
    // layer took the touch.
    layer->setScale(1.2f);
    const ek::Vec2 before = layer->getPosition();
    touchBegin({400, 300});
    EXPECT_EQ(layer->touchCount(), 0u);
    touchMove({300, 200});
    touchEnd({300, 200});
    EXPECT_EQ(layer->getPosition(), before);
}

// The finger is still down when the layer goes, so the removal has to deal with a held touch. The
// layer is not read afterwards, since the scene may have held its last reference.
TEST_F(PanZoomTest, LeavingTheSceneReleasesTouches) {
    touchBegin({400, 300}, 0);
    EXPECT_EQ(layer->touchCount(), 1u);
    layer->removeFromParentAndCleanup(true);
}

}  // namespace
