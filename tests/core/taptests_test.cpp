// Tap tests, the subtree pause that spares the house ads, z-order spreading and the touch lock.
#include "core/TapTests.h"

#include <ostream>

#include "actions/Actions.h"
#include "app_fixture.h"
#include "scene/Sprite.h"

namespace ektest {
namespace {

// The layer is moved by 100 in both directions, so layer points and world points never coincide. A
// function that mixes up the two spaces fails here instead of passing by luck.
class TapTestsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        layer = ek::Layer::create();
        layer->setPosition(100, 100);
        scene()->addChild(layer);
        box = ek::Node::create();
        box->setContentSize(ek::Size(100, 60));
        box->setAnchorPoint(ek::Vec2(0.5f, 0.5f));
        box->setPosition(200, 150);  // box spans x 150..250, y 120..180 in the layer
        layer->addChild(box);
    }
    // A layer point as a world point.
    static ek::Vec2 world(float x, float y) { return ek::Vec2(x + 100, y + 100); }
    // Both nodes are kept alive by the scene they hang in. The pointers own nothing.
    ek::Layer* layer = nullptr;
    ek::Node* box = nullptr;
};

// The point is given in the layer's space, and the test turns it into a world point. The name
// becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct TapCase {
    const char* name;
    float x, y;
    bool grow;
    bool hit;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as TapCase. Without it, failures would print the raw bytes of the struct.
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class TapMarginTest : public TapTestsTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapMarginTest, HitBoxGrowsBy50OnEverySideOnRequest) {
    const TapCase& c = GetParam();
    EXPECT_EQ(isTapped(box, world(c.x, c.y), c.grow), c.hit);
}

// The edges belong to the box. Plain, it starts at x 150, so 150 hits and 149 misses. Grown by 50,
// it starts at x 100, so 110 hits and 90 misses, and its upper edge moves from y 180 to 230, which
// still hits.
INSTANTIATE_TEST_SUITE_P(Margins, TapMarginTest,
                         ::testing::Values(TapCase{"Inside", 200, 150, false, true},
                                           TapCase{"OnTheEdge", 150, 120, false, true},
                                           TapCase{"JustOutside", 149, 150, false, false},
                                           TapCase{"FortyOutsideGrown", 110, 150, true, true},
                                           TapCase{"SixtyOutsideGrown", 90, 150, true, false},
                                           TapCase{"FiftyAboveGrown", 200, 230, true, true},
                                           TapCase{"FortyOutsidePlain", 110, 150, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TapTestsTest, HiddenOrNullNodesAreNotTappedButTheReferenceFormIgnoresVisibility) {
    EXPECT_FALSE(isTapped(nullptr, world(200, 150), false));
    box->setVisible(false);
    EXPECT_FALSE(isTapped(box, world(200, 150), false));
    // The reference form takes the point in the reference node's space.
    EXPECT_TRUE(isTapped(layer, box, ek::Vec2(200, 150), false));
    // The point lies 10 beyond the right edge at 250 and still misses with the flag set, so the
    // flag does not widen the box here by 50 as it does in the world form.
    EXPECT_FALSE(isTapped(layer, box, ek::Vec2(260, 150), true));
    EXPECT_FALSE(isTapped(nullptr, box, ek::Vec2(200, 150), false));
    EXPECT_FALSE(isTapped(layer, nullptr, ek::Vec2(200, 150), false));
}

// The distance is measured to the nearest point of the box. At the corner (250, 180), the point
// (256, 188) is 6 and 8 away, exactly 10 in all. For (258, 188) it is 8 and 8, about 11.3, so the
// circle misses although each axis alone is within 10.
TEST_F(TapTestsTest, ToleranceCircleTouchesTheBoxWithinItsRadius) {
    EXPECT_TRUE(isTappedWithRectIncrease(layer, box, ek::Vec2(260, 150), 10));  // 10 right of the edge
    EXPECT_FALSE(isTappedWithRectIncrease(layer, box, ek::Vec2(261, 150), 10));
    EXPECT_TRUE(isTappedWithRectIncrease(layer, box, ek::Vec2(256, 188), 10));  // corner, 6-8-10
    EXPECT_FALSE(isTappedWithRectIncrease(layer, box, ek::Vec2(258, 188), 10));
    EXPECT_FALSE(isTappedWithRectIncrease(layer, nullptr, ek::Vec2(200, 150), 10));
}

TEST_F(TapTestsTest, ObjectIntersectUsesTheUnscaledBoxOutsideItsParent) {
    box->setScale(2.0f);
    // In its own parent's space the scaled bounding box counts (x 100..300).
    EXPECT_TRUE(isObjectIntersect(ek::Vec2(290, 150), box, layer));
    // Seen from the scene, the box is centred on its world position with its unscaled size.
    EXPECT_TRUE(isObjectIntersect(ek::Vec2(340, 250), box, scene()));
    // The box has its centre at world (300, 250) and its plain width of 100 covers x 250 to 350,
    // so 390 misses. With the doubled width it would reach 400 and hit, so this line is what
    // proves that the scale is ignored.
    EXPECT_FALSE(isObjectIntersect(ek::Vec2(390, 250), box, scene()));
    EXPECT_FALSE(isObjectIntersect(ek::Vec2(300, 250), nullptr, scene()));
}

// Adds a layer named "LocalAds" beside the tested layer, each with a child below it. The name is
// what the pause functions go by, so it must match theirs exactly. The child under it has no name
// and shows what happens to the rest of that subtree.
class PauseTest : public TapTestsTest {
protected:
    void SetUp() override {
        TapTestsTest::SetUp();
        ads = ek::Layer::create();
        ads->setName("LocalAds");
        adsChild = ek::Node::create();
        ads->addChild(adsChild);
        scene()->addChild(ads);
        child = ek::Node::create();
        box->addChild(child);
    }
    ek::Layer* ads = nullptr;
    ek::Node* adsChild = nullptr;
    ek::Node* child = nullptr;
};

TEST_F(PauseTest, SkippingLeavesTheHouseAdsRunningWithTheirSubtree) {
    // The second argument pauses or resumes, and the third decides whether the walk leaves out the
    // ad layer together with everything below it.
    pauseRecursive(scene(), true, true);
    EXPECT_TRUE(scene()->isPaused());
    EXPECT_TRUE(layer->isPaused());
    EXPECT_TRUE(box->isPaused());
    EXPECT_TRUE(child->isPaused());
    EXPECT_FALSE(ads->isPaused());
    EXPECT_FALSE(adsChild->isPaused());

    pauseRecursive(scene(), false, true);
    EXPECT_FALSE(child->isPaused());
    EXPECT_FALSE(scene()->isPaused());
}

TEST_F(PauseTest, WithoutSkippingTheHouseAdLayerIsResumedByNameButItsChildrenStayPaused) {
    // The walk does enter the ad layer here, so its child is paused like any other node. Just the
    // named layer itself ends up running.
    pauseRecursive(scene(), true, false);
    EXPECT_FALSE(ads->isPaused());
    EXPECT_TRUE(adsChild->isPaused());
    EXPECT_TRUE(child->isPaused());
}

TEST_F(PauseTest, PausingASubtreeStopsItsActionsAndResumingLetsThemGoOn) {
    child->runAction(ek::MoveBy::create(1.0f, ek::Vec2(60, 0)));
    adsChild->runAction(ek::MoveBy::create(1.0f, ek::Vec2(60, 0)));
    // The walk starts at the layer, and the ads hang beside it under the scene, so they are not
    // reached at all.
    pauseRecursive(layer, true, true);
    advance(0.5f);
    EXPECT_FLOAT_EQ(child->getPositionX(), 0.0f);
    EXPECT_NEAR(adsChild->getPositionX(), 30.0f, 0.01f);  // outside the paused subtree
    pauseRecursive(layer, false, true);
    advance(1.0f);
    // The half second spent paused does not count towards the action. One full second after
    // resuming it has covered the whole 60.
    EXPECT_FLOAT_EQ(child->getPositionX(), 60.0f);
}

TEST_F(TapTestsTest, ZOrdersSpreadToEveryDescendant) {
    ek::Node* a = ek::Node::create();
    ek::Node* b = ek::Node::create();
    ek::Node* grandchild = ek::Node::create();
    // The starting orders differ from each other and from the values spread later, so equal
    // results can't be there from the start.
    box->addChild(a, 3);
    box->addChild(b, -2);
    a->addChild(grandchild, 8);
    box->setGlobalZOrder(1000.0f);
    applyGlobalZOrderToChildren(box);
    for (ek::Node* n : {a, b, grandchild}) EXPECT_FLOAT_EQ(n->getGlobalZOrder(), 1000.0f);

    box->setLocalZOrder(6);
    applyLocalZOrderToChildren(box);
    for (ek::Node* n : {a, b, grandchild}) EXPECT_EQ(n->getLocalZOrder(), 6);
    // Changing the order must neither drop nor duplicate children.
    EXPECT_EQ(box->getChildrenCount(), 2u);
    // A null node has to be accepted without effect.
    applyGlobalZOrderToChildren(nullptr);
}

TEST_F(TapTestsTest, LocalZSpreadVisitsEveryChildOnceAlthoughSettingZReordersThem) {
    // Each set re-sorts the children; a walk by index over the live list would skip some.
    std::vector<ek::Node*> children;
    // The orders are unsorted and lie on both sides of 4, so setting one child to 4 can move it
    // past its siblings in the middle of the walk.
    for (int z : {9, 1, 5, -3, 7}) {
        ek::Node* n = ek::Node::create();
        ek::Node* inner = ek::Node::create();
        n->addChild(inner, z);
        box->addChild(n, z);
        // The inner nodes are collected because they are one level deeper: if the walk skipped a
        // child, its inner node would keep its old order.
        children.push_back(inner);
    }
    box->setLocalZOrder(4);
    applyLocalZOrderToChildren(box);
    for (ek::Node* n : box->getChildren()) EXPECT_EQ(n->getLocalZOrder(), 4);
    for (ek::Node* n : children) EXPECT_EQ(n->getLocalZOrder(), 4);
}

TEST_F(TapTestsTest, TouchLockHoldsForItsSecondsThenFrees) {
    ek::Sprite* sprite = ek::Sprite::create("CMN_AdIconPanel.png");
    ASSERT_NE(sprite, nullptr);
    layer->addChild(sprite);
    // The first call takes the lock and marks the sprite with tag 2016. The lock overwrites the
    // tag, so a sprite that needs a tag of its own can't keep it here.
    EXPECT_TRUE(spriteTouchOFF(sprite, 1));
    EXPECT_EQ(sprite->getTag(), 2016);
    advance(0.5f);
    // A refused call does not extend the lock: it still ends one second after the first call, at
    // 0.5 + 0.5.
    EXPECT_FALSE(spriteTouchOFF(sprite, 1));
    advance(0.5f);
    EXPECT_EQ(sprite->getTag(), -1);
    EXPECT_TRUE(spriteTouchOFF(sprite, 1));
    EXPECT_FALSE(spriteTouchOFF(nullptr, 1));
}

}  // namespace
}  // namespace ektest
