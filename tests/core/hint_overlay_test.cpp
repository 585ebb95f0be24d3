// The tutorial hint overlays: parked sprites, the hand's drag, tap and path hints, markers, arrows,
// the touch it remembers and what hiding stops.
#include <vector>

#include "GameFixture.h"
#include "actions/Actions.h"
#include "core/HintAnimation.h"
#include "core/MasterHintAnimation.h"
#include "events/EventDispatcher.h"
#include "scene/Sprite.h"

namespace ektest {
namespace {

// Drives the tutorial hints through game time and checks where their sprites stand, how large they
// are and which actions still run. A hint call places a sprite or schedules its placing, advance()
// moves the clock, and each sample time is the sum of the delays, pulses and moves before it.
// Sprites not in use are parked far outside the screen, at this point for MasterHintAnimation and
// at other points for HintAnimation, which the second fixture covers. Hiding a hint must both park
// its sprites and stop their actions, so the tests check the two separately.
const ek::Vec2 kParked(100000, 100000);

// The overlay hangs under a layer of its own instead of straight in the scene, because some tests
// shift that parent or check that hiding stops the parent's actions too.
class HintOverlayTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        screen = ek::Layer::create();
        scene()->addChild(screen);
        hints = MasterHintAnimation::create();
        ASSERT_NE(hints, nullptr);
        screen->addChild(hints, 4);
    }
    ek::Sprite* hand() const { return hints->getHand(); }
    // The tolerance of 0.5 is for positions sampled close to the end of a timed move, where an
    // exact match would depend on the frame times.
    static bool near(const ek::Vec2& a, const ek::Vec2& b) { return a.equals(b, 0.5f); }

    ek::Layer* screen = nullptr;
    MasterHintAnimation* hints = nullptr;
};

TEST_F(HintOverlayTest, EverySpriteStartsParkedWithMarkersPulsingAndArrowsBobbing) {
    EXPECT_EQ(hand()->getPosition(), kParked);
    EXPECT_EQ(hand()->getAnchorPoint(), ek::Vec2(0.3f, 0.9f));
    EXPECT_FLOAT_EQ(hand()->getGlobalZOrder(), 5.0f);
    EXPECT_EQ(hand()->getLocalZOrder(), 99);
    for (int i = 0; i < MasterHintAnimation::kMarkers; ++i) {
        EXPECT_EQ(hints->getRoundMarker(i)->getPosition(), kParked) << i;
        EXPECT_EQ(hints->getArrow(i)->getPosition(), kParked) << i;
        EXPECT_EQ(hints->getRoundMarker(i)->getLocalZOrder(), 99);
    }
    // Valid indexes run from 0 to 19; one past the end gives null, so callers have to check the
    // result.
    EXPECT_EQ(hints->getRoundMarker(20), nullptr);
    // A full pulse takes 0.5 s: the scale is 0.7 at 0.3 s and 1.0 again at 0.5 s.
    advance(0.3f);
    EXPECT_NEAR(hints->getRoundMarker(19)->getScaleX(), 0.7f, 1e-3f);
    advance(0.2f);
    EXPECT_NEAR(hints->getRoundMarker(19)->getScaleX(), 1.0f, 1e-3f);
    EXPECT_NEAR(hints->getArrow(7)->getPositionY(), 100020.0f, 1e-2f);  // up 20 in the first half second
    advance(0.5f);                                                      // and back in the second
    EXPECT_NEAR(hints->getArrow(7)->getPositionY(), 100000.0f, 1e-2f);
    advance(0.25f);
    EXPECT_GT(hints->getArrow(7)->getPositionY(), 100001.0f);
}

TEST_F(HintOverlayTest, DragHintPlacesWaitsPulsesMovesAndRests) {
    const ek::Vec2 from(100, 100), to(300, 100);  // 200 units: a 1 s move
    // A round is the 0.5 s delay, a 0.3 s pulse, the 1 s move, two more pulses and a rest. The
    // move therefore runs from 0.8 to 1.8 and is half-way, at x = 200, at 1.3.
    hints->ShowHandHint(0.5f, from, to);
    advance(0.25f);
    EXPECT_FALSE(hand()->isVisible());
    EXPECT_EQ(hand()->getPosition(), from);
    advance(0.3f);  // 0.55
    EXPECT_TRUE(hand()->isVisible());
    // The pulse grows by 0.1 in 0.2 s, so 0.05 s into it the scale is 1 + 0.1 * 0.05 / 0.2 =
    // 1.025.
    EXPECT_NEAR(hand()->getScaleX(), 1.0f + 0.1f * 0.05f / 0.2f, 1e-2f);
    advance(0.75f);  // 1.3: half-way
    EXPECT_NEAR(hand()->getPositionX(), 200.0f, 2.0f);
    advance(0.7f);  // 2.0: pulsing at the end
    EXPECT_TRUE(near(hand()->getPosition(), to));
    EXPECT_TRUE(hand()->isVisible());
    advance(0.5f);  // 2.5: hidden for the rest
    EXPECT_FALSE(hand()->isVisible());
    advance(0.25f);  // 2.75: the next round has begun
    // The delay belongs to every round, so the hand is already back at the start while still
    // hidden and its jump back is not seen.
    EXPECT_EQ(hand()->getPosition(), from);
    EXPECT_FALSE(hand()->isVisible());
}

TEST_F(HintOverlayTest, ADragToTheSamePlaceIsOnlyPulsesAndAPause) {
    hints->ShowHandHint(0.0f, ek::Vec2(50, 60), ek::Vec2(50, 60));
    // With no distance the move takes no time. The first pulse ends at 0.3 and the other two at
    // 0.9, so 0.85 falls in the last pulse and 1.05 in the rest.
    advance(0.85f);  // 1 pulse, no move, 2 pulses under way
    EXPECT_TRUE(hand()->isVisible());
    advance(0.2f);  // 1.05: resting
    EXPECT_FALSE(hand()->isVisible());
    advance(0.3f);  // 1.35: shown again
    EXPECT_TRUE(hand()->isVisible());
    EXPECT_EQ(hand()->getPosition(), ek::Vec2(50, 60));
}

TEST_F(HintOverlayTest, TwoWayAndTapHints) {
    hints->ShowTwoWaysHandHint(0.0f, ek::Vec2(0, 0), ek::Vec2(0, 100));  // 0.5 s each way
    advance(0.8f);                                                       // pulse 0.3, move 0.5
    EXPECT_TRUE(near(hand()->getPosition(), ek::Vec2(0, 100)));
    advance(0.8f);  // pulse, back
    EXPECT_TRUE(near(hand()->getPosition(), ek::Vec2(0, 0)));

    // This starts while the two-way hint is still running. The hand has to disappear at once and
    // stay hidden for the 0.2 s delay.
    hints->ShowHandTappedHint(0.2f, ek::Vec2(40, 40));
    EXPECT_FALSE(hand()->isVisible());
    advance(0.3f);
    EXPECT_TRUE(hand()->isVisible());
    EXPECT_EQ(hand()->getPosition(), ek::Vec2(40, 40));
    // One action means the tap hint replaced the two-way hint; if both ran, they would pull the
    // hand to different places.
    EXPECT_EQ(hand()->getNumberOfRunningActions(), 1u);
}

TEST_F(HintOverlayTest, PathHintTracesThePointsAndStartsOver) {
    // Moves of 100 and 200 units: 0.5 s from 0.2, then 1 s from 0.7.
    hints->ShowHandHint(std::vector<ek::Vec2>{{0, 0}, {100, 0}, {100, 200}});
    EXPECT_TRUE(hand()->isVisible());
    EXPECT_EQ(hand()->getPosition(), ek::Vec2(0, 0));
    // 0.45 is 0.25 s into the first 0.5 s move, so x is 50. 1.2 is 0.5 s into the second move,
    // which lasts 1 s, so y is 100.
    advance(0.45f);
    EXPECT_NEAR(hand()->getPositionX(), 50.0f, 2.0f);
    advance(0.75f);  // 1.2
    EXPECT_NEAR(hand()->getPositionY(), 100.0f, 2.0f);
    EXPECT_NEAR(hand()->getPositionX(), 100.0f, 1e-3f);
    advance(0.55f);  // 1.75: the path ended at 1.7 and began again at the first point
    EXPECT_EQ(hand()->getPosition(), ek::Vec2(0, 0));
    advance(0.45f);  // 2.2: the 0.2 s wait, then 0.3 s of the first move
    EXPECT_NEAR(hand()->getPositionX(), 60.0f, 2.0f);
}

TEST_F(HintOverlayTest, PathHintsWithFewPoints) {
    // An empty path has no first point to place the hand at, so it stays parked.
    hints->ShowHandHint(std::vector<ek::Vec2>{});
    EXPECT_EQ(hand()->getPosition(), kParked);
    // A single point places the hand but leaves no stretch to move along, so no action may be
    // started.
    hints->ShowHandHint(std::vector<ek::Vec2>{{30, 40}});
    EXPECT_EQ(hand()->getPosition(), ek::Vec2(30, 40));
    EXPECT_EQ(hand()->getNumberOfRunningActions(), 0u);
}

TEST_F(HintOverlayTest, MarkersAndArrowsArePlacedAfterTheirDelay) {
    hints->ShowRoundHint(ek::Vec2(200, 300), 0.5f);
    // The marker is placed by the delayed action, not by the call: at 0.4 it is still parked, at
    // 0.6 it is in place.
    advance(0.4f);
    EXPECT_EQ(hints->getRoundMarker(0)->getPosition(), kParked);
    advance(0.2f);
    EXPECT_EQ(hints->getRoundMarker(0)->getPosition(), ek::Vec2(200, 300));
    advance(0.3f);
    EXPECT_LT(hints->getRoundMarker(0)->getScaleX(), 0.9f);  // pulsing

    // The small hint takes over marker 0 from the round hint above. The bound of 0.35 tells the
    // two apart, since the large pulse goes down only to about 0.7.
    hints->ShowSmallRoundHint(ek::Vec2(10, 20), 0.0f);
    advance(0.15f);
    EXPECT_LT(hints->getRoundMarker(0)->getScaleX(), 0.35f);

    hints->ShowArrowHint(std::vector<ek::Vec2>{{50, 50}, {60, 60}}, 0.2f);
    // Points go to arrows by index, so the second point belongs to arrow 1. Placed at 0.2, it
    // reaches the top of its 20 unit bob at 0.7 and is back at 1.2; each sample comes 0.05 s
    // later, which the tolerance of 1 covers.
    advance(0.25f);
    EXPECT_NEAR(hints->getArrow(1)->getPositionY(), 60.0f, 1.0f);
    advance(0.5f);  // bobbing up around its place
    EXPECT_NEAR(hints->getArrow(1)->getPositionY(), 80.0f, 1.0f);
    advance(0.5f);
    EXPECT_NEAR(hints->getArrow(0)->getPositionY(), 50.0f, 1.0f);
    // Only x is compared, because the bobbing keeps changing y even for a parked arrow.
    EXPECT_EQ(hints->getArrow(2)->getPositionX(), kParked.x);  // still parked, bobbing there
}

TEST_F(HintOverlayTest, TheSmallMarkerPulsesBetweenAFifthAndThreeTenths) {
    hints->ShowSmallRoundHint(ek::Vec2(10, 20), 0.0f);
    ek::Sprite* marker = hints->getRoundMarker(0);
    const float peaks[] = {0.2f, 0.3f, 0.2f, 0.3f};
    advance(0.02f);
    for (float peak : peaks) {
        // Shrinking takes 0.1 s and growing 0.2 s. After the first 0.02 s the samples fall at
        // 0.12, 0.32, 0.42 and 0.62, each 0.02 s past a turning point, and the tolerance of 0.03
        // allows for that.
        advance(peak == 0.2f ? 0.1f : 0.2f);
        EXPECT_NEAR(marker->getScaleX(), peak, 0.03f);
    }
}

TEST_F(HintOverlayTest, HidingRoundHintsParksEveryMarkerAndStopsThePulse) {
    hints->ShowRoundHint(std::vector<ek::Vec2>{{1, 1}, {2, 2}, {3, 3}}, 0.0f);
    // Even with a delay of zero the markers are checked only after a frame, since the placing is
    // done by an action.
    tick();
    EXPECT_EQ(hints->getRoundMarker(2)->getPosition(), ek::Vec2(3, 3));
    hints->HideRoundHint();
    for (int i = 0; i < MasterHintAnimation::kMarkers; ++i) {
        EXPECT_EQ(hints->getRoundMarker(i)->getPosition(), kParked) << i;
        EXPECT_EQ(hints->getRoundMarker(i)->getNumberOfRunningActions(), 0u) << i;
    }
    // The arrow keeps its single bobbing action: hiding the round hints must not touch the other
    // sprites.
    EXPECT_EQ(hints->getArrow(0)->getNumberOfRunningActions(), 1u);
}

TEST_F(HintOverlayTest, HideHintStopsEverythingAndTheScreensOwnSequences) {
    // Both delays are far longer than the 0.5 s that pass before hiding, so a count of zero
    // afterwards can only mean that HideHint stopped them, on the parent as well as on the
    // overlay.
    screen->runAction(ek::DelayTime::create(5.0f));
    hints->runAction(ek::DelayTime::create(5.0f));
    hints->ShowHandHint(0.0f, ek::Vec2(0, 0), ek::Vec2(10, 0));
    hints->ShowArrowHint(ek::Vec2(5, 5), 0.0f);
    advance(0.5f);
    hints->HideHint();
    EXPECT_EQ(screen->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hints->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(hand()->isVisible());
    EXPECT_EQ(hand()->getPosition(), kParked);
    // Marker 4 was never given a place, so this also covers idle markers. The 0.4 s that follow
    // are not a whole 0.5 s pulse, so a pulse still running would show another scale.
    const float scale = hints->getRoundMarker(4)->getScaleX();
    advance(0.4f);
    EXPECT_FLOAT_EQ(hints->getRoundMarker(4)->getScaleX(), scale);  // no pulse until shown again
    EXPECT_EQ(hints->getArrow(0)->getPosition(), kParked);
    EXPECT_EQ(hints->getArrow(0)->getNumberOfRunningActions(), 0u);

    hints->ShowHandHint(0.0f, ek::Vec2(0, 0), ek::Vec2(10, 0));
    hints->HideArrowHint();
    hints->HideHandHint();
    EXPECT_EQ(hand()->getNumberOfRunningActions(), 0u);
}

TEST_F(HintOverlayTest, ATapAnywhereIsRememberedWithoutBeingSwallowed) {
    screen->setPosition(100, 0);  // the overlay's space is shifted by its screen
    int heardBelow = 0;
    ek::Node* below = ek::Node::create();
    // This node has order 1, below the overlay's 4, and its listener counts the touches that the
    // overlay lets through.
    screen->addChild(below, 1);
    ek::EventListenerTouchOneByOne* listener = ek::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&heardBelow](ek::Touch*, ek::Event*) {
        ++heardBelow;
        return true;
    };
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                              below);

    hints->ShowRoundHint(ek::Vec2(200, 300), 0.0f);
    tick();
    // The pulse is stopped and the scale put back so that the marker has its full 80 x 80 size. At
    // 0.7 it would reach only 28 to each side of its centre, and a touch 30 to the right would
    // miss it.
    hints->getRoundMarker(0)->stopAllActions();
    hints->getRoundMarker(0)->setScale(1.0f);
    touchBegin(ek::Vec2(330, 320));  // (230, 320) in the overlay: inside the 80 x 80 marker
    touchEnd(ek::Vec2(330, 320));
    EXPECT_EQ(hints->getLastTouch(), ek::Vec2(230, 320));
    EXPECT_TRUE(hints->isHintTapped(0));
    EXPECT_FALSE(hints->isHintTapped(1));
    // An index beyond the last marker answers false, just like a marker that is parked.
    EXPECT_FALSE(hints->isHintTapped(25));
    EXPECT_EQ(heardBelow, 1);
    // Only the latest touch is remembered, so a tap elsewhere makes marker 0 count as not tapped.
    tapAt(ek::Vec2(700, 700));
    EXPECT_FALSE(hints->isHintTapped(0));
}

TEST_F(HintOverlayTest, ItsSceneHoldsOneOverlay) {
    ek::Scene* own = MasterHintAnimation::createScene();
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<MasterHintAnimation*>(own->getChildren()[0]), nullptr);
}

}  // namespace
}  // namespace ektest

namespace ektest {
namespace {

// Covers HintAnimation, which sits directly in the scene. Its hand and marker start at 1000000 and
// its arrow at 10000, so the parked positions differ from those of the other overlay.
class OldHintLayerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        hints = HintAnimation::create();
        ASSERT_NE(hints, nullptr);
        scene()->addChild(hints);
    }
    HintAnimation* hints = nullptr;
};

TEST_F(OldHintLayerTest, SpritesStartTransparentAndParked) {
    EXPECT_EQ(hints->getHand()->getPosition(), ek::Vec2(1000000, 1000000));
    EXPECT_EQ(hints->getHand()->getOpacity(), 0);
    EXPECT_EQ(hints->getMarker()->getOpacity(), 0);
    EXPECT_EQ(hints->getArrow()->getPosition(), ek::Vec2(10000, 10000));
    EXPECT_EQ(hints->getArrow()->getLocalZOrder(), 20);
    EXPECT_EQ(hints->getTapHand()->getAnchorPoint(), ek::Vec2(0, 1));
    EXPECT_FALSE(hints->getTapHand()->isVisible());
    ASSERT_NE(HintAnimation::scene(), nullptr);
}

TEST_F(OldHintLayerTest, ArrowSwingsTowardsItsDirection) {
    const std::pair<int, ek::Vec2> offsets[] = {
        {0, {0, -15}}, {1, {0, 15}},   {2, {15, 0}},   {3, {-15, 0}}, {4, {-15, -15}},
        {5, {15, 15}}, {6, {15, -15}}, {7, {-15, 15}}, {8, {0, 0}},   {-1, {0, 0}}};
    // Directions 0 to 3 swing along one axis and 4 to 7 along both. Any other number, such as 8 or
    // -1, gives no offset.
    for (const auto& [direction, offset] : offsets) {
        EXPECT_EQ(HintAnimation::directionOffset(direction), offset) << direction;
    }
    // The angle only turns the picture; the swing comes from direction 5, which is (15, 15). After
    // the 0.2 s delay the arrow takes 0.5 s to reach (115, 115) and 0.5 s to return.
    hints->ShowArrowHint(ek::Vec2(100, 100), 45.0f, 0.2f, 5);
    EXPECT_FLOAT_EQ(hints->getArrow()->getRotation(), 45.0f);
    advance(0.2f);
    EXPECT_TRUE(hints->getArrow()->getPosition().equals(ek::Vec2(100, 100), 1.0f));
    advance(0.5f);
    EXPECT_TRUE(hints->getArrow()->getPosition().equals(ek::Vec2(115, 115), 1.0f));
    advance(0.5f);
    EXPECT_TRUE(hints->getArrow()->getPosition().equals(ek::Vec2(100, 100), 1.0f));
    hints->HideArrowHint();
    EXPECT_EQ(hints->getArrow()->getPosition(), ek::Vec2(10000, 10000));
    EXPECT_EQ(hints->getArrow()->getNumberOfRunningActions(), 0u);
}

TEST_F(OldHintLayerTest, OneWayHintRepeatsThenParks) {
    hints->setHandRotation(30);
    // The hand runs 50 to the right of the given points, from x = 50 to 150. At 1.1 s, after a 0.2
    // s fade, 0.9 of the 1 s move is done: 50 + 90 = 140.
    hints->OneWayHintAnimation(0.0f, 0, 0, 100, 0, 2, 1);
    EXPECT_FLOAT_EQ(hints->getHand()->getRotation(), 30.0f);
    EXPECT_EQ(hints->getHand()->getPosition(), ek::Vec2(50, 0));
    advance(1.1f);  // faded in, then most of the one second's move
    EXPECT_TRUE(hints->getHand()->getPosition().equals(ek::Vec2(140, 0), 1.0f));
    // The fade happens once and each round takes 1.2 s, so the hint ends at 0.2 + 2 * 1.2 = 2.6.
    // The hand is then parked at 10000, not at the 1000000 where it started.
    advance(1.6f);  // 2.7: two rounds of a move and a 0.2 s pause are over
    EXPECT_EQ(hints->getHand()->getPosition(), ek::Vec2(10000, 10000));
}

TEST_F(OldHintLayerTest, RoundHintPulsesUntilHidden) {
    hints->RoundHint(ek::Vec2(60, 70), 0.1f);
    EXPECT_EQ(hints->getMarker()->getLocalZOrder(), 100000);
    // The position is set by the call itself, without waiting for the 0.1 s delay.
    EXPECT_EQ(hints->getMarker()->getPosition(), ek::Vec2(60, 70));
    advance(0.15f);
    EXPECT_EQ(hints->getMarker()->getOpacity(), 255);
    EXPECT_NEAR(hints->getMarker()->getScaleX(), 0.8f, 0.05f);
    advance(0.5f);
    EXPECT_NEAR(hints->getMarker()->getScaleX(), 0.3f, 0.05f);
    hints->HideHint();
    EXPECT_EQ(hints->getMarker()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(hints->getMarker()->getPosition(), ek::Vec2(1000000, 1000000));

    ek::Node* node = ek::Node::create();
    scene()->addChild(node);
    // The scale of 3 shows that the effect sets the node to 1 before it starts and again when it
    // stops. A node with another rest scale does not get it back.
    node->setScale(3.0f);
    hints->setScalingEffect(node);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    advance(0.3f);
    EXPECT_NEAR(node->getScaleX(), 1.1f, 1e-3f);
    hints->StopScalingEffect(node);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace ektest
