/*
 * These tests cover the node tree: who owns a node, how children are ordered and found, how
 * transforms combine, and what entering, leaving and removal do. New nodes belong to the frame's
 * autorelease pool, and a parent adds a reference of its own, so a tick is what separates nodes
 * that were attached from those that were not. Tests that keep raw pointers depend on this, since
 * a node is only valid while the pool or a parent still holds it. The bounding box cases run from
 * a table through one parameterised test, with each expected rectangle given in the parent's
 * space.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "EngineFixture.h"
#include "base/Ref.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Node.h"

using namespace ek;

namespace {

class NodeTest : public ektest::EngineTest {};

Node* boxNode(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

}  // namespace

TEST_F(NodeTest, CreateIsAutoreleasedAndDrainedAtTheEndOfTheFrame) {
    WeakPtr<Node> loose = Node::create();
    WeakPtr<Node> kept = Node::create();
    scene()->addChild(kept.get());
    ASSERT_TRUE(loose);
    // One reference is the pool's and one the parent's; the tick drops the pool's, leaving 1.
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    tick();
    EXPECT_FALSE(loose);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    // The parent held the last reference, so the node is destroyed inside this call, without
    // waiting for a tick.
    kept->removeFromParent();
    EXPECT_FALSE(kept);
}

TEST_F(NodeTest, RefPtrKeepsAnObjectAliveAcrossFrames) {
    RefPtr<Node> held = Node::create();
    WeakPtr<Node> weak = held.get();
    tick();
    EXPECT_TRUE(weak);
    // The pool let go during the tick, so this handle is the sole owner and resetting it frees the
    // node at once.
    held.reset();
    EXPECT_FALSE(weak);
}

TEST_F(NodeTest, DefaultsAndExactReadBack) {
    Node* n = Node::create();
    EXPECT_EQ(n->getTag(), -1);
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_TRUE(n->isVisible());
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end. Checking all 256 values catches any rounding in how opacity is stored.
    for (int o = 0; o <= 255; ++o) {
        n->setOpacity(static_cast<uint8_t>(o));
        ASSERT_EQ(n->getOpacity(), o);
    }
    n->setColor(Color3B(1, 2, 3));
    EXPECT_EQ(n->getColor(), Color3B(1, 2, 3));
}

TEST_F(NodeTest, UserObjectIsRetainedUntilReplaced) {
    Node* n = Node::create();
    scene()->addChild(n);
    WeakPtr<Node> payload = Node::create();
    n->setUserObject(payload.get());
    // Drains the pool, so from here on only the node's own reference keeps the payload alive.
    tick();
    ASSERT_TRUE(payload);
    EXPECT_EQ(n->getUserObject(), payload.get());
    n->setUserObject(nullptr);
    EXPECT_FALSE(payload);
}

TEST_F(NodeTest, ChildrenKeepDrawOrderByZThenArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    parent->addChild(d, -1);
    // Sorted by z, giving d (-1), b (0), then a and c (both 1) in the order they were added.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{d, b, a, c}));
    // A change of z counts as a new arrival among equals.
    a->setLocalZOrder(0);
    a->setLocalZOrder(1);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{d, b, c, a}));
}

TEST_F(NodeTest, LookupsAreOnDirectChildrenOnly) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    // The third argument is a tag when it is a number and a name when it is a string.
    parent->addChild(child, 0, 5);
    child->addChild(grandchild, 0, "deep");
    EXPECT_EQ(parent->getChildByTag(5), child);
    EXPECT_EQ(parent->getChildByName("deep"), nullptr);
    EXPECT_EQ(child->getChildByName("deep"), grandchild);
    EXPECT_EQ(parent->getChildByTag(6), nullptr);
}

TEST_F(NodeTest, AddingANodeThatHasAParentIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    // The call has no effect: the child is not moved and keeps its first parent. Moving a node
    // takes a removal first.
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

// One row of the table: the settings applied to a 100 x 50 node at (200, 300), and the box they
// should give.
struct BoxCase {
    const char* name;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Rect expected;
};

// GoogleTest finds this by overload and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class BoundingBoxTest : public NodeTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoundingBoxTest, TransformedBoxInParentSpace) {
    const BoxCase& c = GetParam();
    Node* n = boxNode(100, 50);
    n->setPosition(200, 300);
    n->setAnchorPoint(c.anchor);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    // The anchor is the point that sits at the position. For "scaled", the size becomes 200 x 25,
    // and half of that is taken off (200, 300), giving the corner (100, 287.5). Mirrored boxes
    // still report a positive size: "mirrored x" spans 100 to 200.
    EXPECT_TRUE(n->getBoundingBox().equals(c.expected, 1e-3f))
        << c.name << ": " << n->getBoundingBox().origin.x << "," << n->getBoundingBox().origin.y << " "
        << n->getBoundingBox().size.width << "x" << n->getBoundingBox().size.height;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundingBoxTest,
    ::testing::Values(BoxCase{"plain", {0, 0}, 1, 1, 0, {200, 300, 100, 50}},
                      BoxCase{"centred", {0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
                      BoxCase{"scaled", {0.5f, 0.5f}, 2, 0.5f, 0, {100, 287.5f, 200, 25}},
                      BoxCase{"mirrored x", {0, 0}, -1, 1, 0, {100, 300, 100, 50}},
                      BoxCase{"mirrored centred", {0.5f, 0.5f}, -1, -1, 0, {150, 275, 100, 50}},
                      BoxCase{"rotated 90 about centre", {0.5f, 0.5f}, 1, 1, 90, {175, 250, 50, 100}},
                      // Clockwise: the box's right edge swings down below the anchor.
                      BoxCase{"rotated 90 about corner", {0, 0}, 1, 1, 90, {200, 200, 50, 100}}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in test names, so "mirrored x" becomes "mirrored_x".
        // The names must also stay distinct after this replacement.
        std::string s = info.param.name;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (char& ch : s) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return s;
    });

TEST_F(NodeTest, LayerPositionIsItsCornerAndScalesAboutItsCentre) {
    Layer* layer = Layer::create();
    layer->setContentSize(Size(200, 100));
    layer->setPosition(10, 20);
    EXPECT_TRUE(layer->getBoundingBox().equals(Rect(10, 20, 200, 100)));
    layer->setScale(0.5f);
    // The centre stays at (110, 70) while the size halves to 100 x 50, so the corner moves to (110
    // - 50, 70 - 25) = (60, 45).
    EXPECT_TRUE(layer->getBoundingBox().equals(Rect(60, 45, 100, 50)));
}

TEST_F(NodeTest, SpaceConversionsRoundTripThroughNestedTransforms) {
    Node* outer = boxNode(400, 400);
    outer->setPosition(100, 50);
    outer->setScale(2.0f);
    outer->setRotation(30);
    Node* inner = boxNode(10, 10);
    inner->setAnchorPoint(Vec2(0.5f, 0.5f));
    inner->setPosition(40, 60);
    // The mirroring, together with the parent's rotation and scale, makes a wrong order of
    // multiplication or inversion show up in the results.
    inner->setScale(-1.0f, 1.0f);
    outer->addChild(inner);
    scene()->addChild(outer);

    const Vec2 world = inner->convertToWorldSpace(Vec2(3, 4));
    EXPECT_TRUE(inner->convertToNodeSpace(world).equals(Vec2(3, 4), 1e-3f));
    // The anchor of a child sits at its position in the parent's space.
    EXPECT_TRUE(outer->convertToNodeSpace(inner->convertToWorldSpaceAR(Vec2::ZERO)).equals(Vec2(40, 60), 1e-3f));
    // The AR variants measure from the anchor, here the middle of the 10 x 10 box, rather than
    // from its corner.
    EXPECT_TRUE(inner->convertToNodeSpaceAR(inner->convertToWorldSpaceAR(Vec2(1, 2))).equals(Vec2(1, 2), 1e-3f));
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    EXPECT_FALSE(child->isRunning());
    scene()->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    Node* late = Node::create();
    child->addChild(late);
    EXPECT_TRUE(late->isRunning());
    // Skipping the clean-up still takes the whole subtree out of the running scene. No tick has
    // drained the pool yet, so it still holds these nodes and the raw pointers below remain valid.
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    EXPECT_FALSE(late->isRunning());
}

TEST_F(NodeTest, RemovingANodeFromItsOwnTimerIsSafe) {
    Node* n = Node::create();
    scene()->addChild(n);
    WeakPtr<Node> weak = n;
    int calls = 0;
    n->schedule(
        [n, &calls](float) {
            ++calls;
            // This must be the callback's last use of the node, since the scene may be its only
            // remaining owner. A timer that survived would fire about ten times in the second that
            // follows.
            n->removeFromParent();
        },
        0.1f, "remove");
    advance(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(weak);
}

TEST_F(NodeTest, RemoveAllChildrenCleansThemUp) {
    Node* parent = Node::create();
    scene()->addChild(parent);
    int fired = 0;
    for (int i = 0; i < 3; ++i) {
        Node* c = Node::create();
        parent->addChild(c);
        c->scheduleOnce([&fired](float) { ++fired; }, 0.5f, "once");
    }
    parent->removeAllChildren();
    // Runs past the 0.5 s at which the children's timers would have fired.
    advance(1.0f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}
