// Depth order, bubble placement, speed particles and the heart bar in the per-frame update; the tap
// tests by area and need; glows; pose switches; and a character whose bubble could not be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationTestKit.h"
#include "characters/CharacterPopup.h"
#include "scene/ParticleSystem.h"

namespace {

using animtest::AnimationTest;
using animtest::shows;

// A marker depth. It is set before an update, and finding it again afterwards means the update
// chose no depth. The tables expect depths from -2 to 43, so it can't be mistaken for a real one.
constexpr int kUnchanged = 99;

// The helpers put a character directly into a state (walking, at rest, one pose visible, touched)
// without going through the game's own switches, so each test controls exactly what the tap and
// update code reads.
class PosesTest : public AnimationTest {
protected:
    // Walking takes both parts here: the stop flag cleared and a path that isn't empty. One
    // connection is enough, as the tests look at the state and not at the way she goes.
    static void walk(Character* c) {
        c->walkStopped = false;
        c->walkPath.assign(1, Graph::Connection(Graph::Node(0, 0), Graph::Node(1, 0), 1));
    }
    // Emptying the path is enough to bring her to rest; walkStopped stays as it was.
    static void stand(Character* c) { c->walkPath.clear(); }
    // Only `pose` shows; every other pose sprite is hidden.
    static void onlyShow(Character* c, ek::Sprite* pose) {
        // Some characters lack some of these sprites, hence the null check. Passing null as the
        // pose hides all that exist, which the bubble tests use.
        for (ek::Sprite* p : {c->front, c->side, c->back, c->frontSit, c->bed, c->extraPose}) {
            if (p) p->setVisible(p == pose);
        }
    }
    // A touch on the middle of a pose, in the character's own space; her bubble is not touched.
    static void touch(Character* c, ek::Sprite* pose) {
        // The box is measured in the parent's space, which is the space touchPoint uses, so its
        // middle needs no conversion.
        const ek::Rect box = pose->getBoundingBox();
        c->touchPoint = ek::Vec2(box.getMidX(), box.getMidY());
        // The bubble keeps a touch point of its own. It is moved far off so that a hit can only
        // come from the pose; the null check serves the test in which the bubble is gone.
        if (c->bubble) c->bubble->touchPoint = ek::Vec2(5000, 5000);
    }
};

// Each row gives an area, a place and the depth a walking character gets there. Many rows sit at
// the edge of a band, such as area 3 where y 488 gives 0 and 487 gives 6. The bands leave gaps,
// and fractions can fall into them: in area 2, y 264 gives 25 but 264.5 changes nothing. In area 4
// at x 600, depth drops by one for every 40 in y, from 13 at 307 down to 7 at 547.
TEST_F(PosesTest, WalkingDepthBands) {
    struct Case {
        int area;
        float x, y;
        int z;
    } cases[] = {
        // Area 1: the y band 234..253 wins before the x tests.
        {1, 730, 240, 15},
        {1, 730, 100, 30},
        {1, 730, 412, 1},
        {1, 730, 393, 2},
        {1, 730, 381, 3},
        {1, 730, 320, 12},
        {1, 730, 300, 15},
        {1, 730, 206, 16},
        {1, 730, 191, 17},
        {1, 730, 176, 18},
        {1, 730, 131, 21},
        {1, 730, 111, 22},
        {1, 721, 100, 25},
        {1, 400, 391, 1},
        {1, 200, 395, 1},
        {1, 200, 300, 15},
        {1, 200, 200, 24},
        {1, 500, 150, 25},
        {1, 500, 300, kUnchanged},
        {1, 713, 391, kUnchanged},
        // Area 2.
        {2, 500, 521, 1},
        {2, 500, 428, 5},
        {2, 200, 200, 32},
        {2, 800, 70, 40},
        {2, 580, 200, 37},
        {2, 800, 200, 36},
        {2, 900, 400, 6},
        {2, 400, 510, 12},
        {2, 400, 406, 12},
        {2, 300, 600, 6},
        {2, 500, 264, 25},
        {2, 500, 264.5f, kUnchanged},
        {2, 850, 560, 1},
        {2, 100, 450, 21},
        {2, 100, 400, 27},
        {2, 100, 300, kUnchanged},
        // Area 3, by y only.
        {3, 500, 488, 0},
        {3, 500, 487, 6},
        {3, 500, 454, 6},
        {3, 500, 354, 10},
        {3, 500, 353, kUnchanged},
        {3, 500, 345, kUnchanged},
        {3, 500, 340, kUnchanged},
        {3, 500, 337, 21},
        {3, 500, 300, 17},
        {3, 500, 86, 21},
        {3, 500, 85, 42},
        {3, 500, 10, 42},
        // Area 4.
        {4, 400, 428, 6},
        {4, 600, 290, 14},
        {4, 600, 307, 13},
        {4, 600, 347, 12},
        {4, 600, 387, 11},
        {4, 600, 427, 10},
        {4, 600, 467, 9},
        {4, 600, 507, 8},
        {4, 600, 547, 7},
        {4, 600, 590, kUnchanged},
        {4, 700, 530, -2},
        {4, 700, 490, -1},
        {4, 100, 400, 10},
        {4, 100, 200, 10},
        {4, 300, 300, 12},
        {4, 700, 150, 18},
        {4, 300, 100, 20},
        {4, 600, 250, 12},
        {4, 700, 100, 43},
        {4, 200, 300, kUnchanged},
    };
    Character* c = nullptr;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.area) + " (" + std::to_string(k.x) + ", " + std::to_string(k.y) + ")");
        // The rows are grouped by area, so a character is reused until CurrentPhase no longer
        // matches the row. Reuse is harmless because position, depth and path are set again for
        // each row.
        if (!c || CurrentPhase != k.area) c = make(k.area, 1, 2);
        c->setPosition(ek::Vec2(k.x, k.y));
        // The marker goes in before the update; otherwise a row that expects no change would see
        // the depth left by the row before.
        c->setLocalZOrder(kUnchanged);
        walk(c);
        c->update(0);
        EXPECT_EQ(c->getLocalZOrder(), k.z);
        // At rest she keeps it.
        stand(c);
        // Set again, since the walking update may have replaced it. Without this, a depth that was
        // merely kept from that update couldn't be told from one assigned at rest.
        c->setLocalZOrder(kUnchanged);
        c->update(0);
        EXPECT_EQ(c->getLocalZOrder(), kUnchanged);
    }
}

// Unlike the areas in the table above, the park sets the depth at rest too: the first update runs
// without a path and still gives row 7. The second runs while walking and gives row 12.
TEST_F(PosesTest, InTheParkTheDepthIsTheTileRowAlways) {
    Character* kid = make(5, 7, 6);
    kid->setPosition(chartest::tileCentre(3, 7, 24));
    kid->update(0);
    EXPECT_EQ(kid->getLocalZOrder(), 7);
    walk(kid);
    kid->setPosition(chartest::tileCentre(3, 12, 24));
    kid->update(0);
    EXPECT_EQ(kid->getLocalZOrder(), 12);
}

// The bar is recomputed on each update, so it comes back on the first update at rest without any
// other call.
TEST_F(PosesTest, TheHeartBarHidesWhileACustomerWalks) {
    Character* c = make(1, 1, 2);
    walk(c);
    c->update(0);
    EXPECT_FALSE(c->bubble->mainProgressBack->isVisible());
    stand(c);
    c->update(0);
    EXPECT_TRUE(c->bubble->mainProgressBack->isVisible());
    // The delivery doctor's bubble has none to show.
    Character* doctor = make(3, 3, 3);
    // Hidden by hand first: an update at rest would turn a customer's bar back on, as just shown,
    // and must not do so for him.
    doctor->bubble->mainProgressBack->setVisible(false);
    doctor->update(0);
    EXPECT_FALSE(doctor->bubble->mainProgressBack->isVisible());
}

TEST_F(PosesTest, TheSpeedParticlesShowWhileTheDoctorWalks) {
    // PowerUp is shared state outside the character, so it is set to a known value before the
    // doctor is made and updated.
    PowerUp = 0;
    Character* doctor = make(1, 3, 3);
    ASSERT_NE(doctor->speedEffect, nullptr);
    doctor->update(0);
    EXPECT_FALSE(doctor->speedEffect->isVisible());
    walk(doctor);
    doctor->update(0);
    EXPECT_TRUE(doctor->speedEffect->isVisible());
    Character* servant = make(2, 6, 4);
    // The effect is checked first because the lines below dereference it. The servant is at rest
    // here, the state in which the doctor's particles are hidden.
    ASSERT_NE(servant->speedEffect, nullptr);
    servant->update(0);
    EXPECT_TRUE(servant->speedEffect->isVisible());  // never hidden
}

// For each character at rest, the update picks the bubble's place from the visible pose, and for
// some also from the mirror, the height on screen or the destination. Each step below changes one
// of these and updates again, since the bubble moves only in update.
TEST_F(PosesTest, BubblePlacementAtRest) {
    // The delivery doctor, by his visible pose.
    Character* doctor = make(3, 3, 3);
    onlyShow(doctor, doctor->extraPose);
    // The mirrored pose moves the bubble by 5 in x: 51 when the scale is -1, 56 when it is 1.
    doctor->extraPose->setScaleX(-1);
    doctor->update(0);
    EXPECT_EQ(doctor->bubble->getPosition(), ek::Vec2(51, 138));
    doctor->extraPose->setScaleX(1);
    doctor->update(0);
    EXPECT_EQ(doctor->bubble->getPosition(), ek::Vec2(56, 138));
    onlyShow(doctor, doctor->front);
    doctor->update(0);
    EXPECT_EQ(doctor->bubble->getPosition(), ek::Vec2(10, 151));
    // With the same front view, this height moves the bubble from (10, 151) to (55, 123). The
    // doctor stays at it for the side view check that follows.
    doctor->setPositionY(466);
    doctor->update(0);
    EXPECT_EQ(doctor->bubble->getPosition(), ek::Vec2(55, 123));
    onlyShow(doctor, doctor->side);
    doctor->update(0);
    EXPECT_EQ(doctor->bubble->getPosition(), ek::Vec2(51, 145));

    // A play-house kid.
    Character* kid = make(4, 7, 6);
    onlyShow(kid, kid->front);
    // The bubble follows the front view's own offset: (3, 4) plus (0, 77) gives (3, 81).
    kid->front->setPosition(ek::Vec2(3, 4));
    kid->update(0);
    EXPECT_EQ(kid->bubble->getPosition(), ek::Vec2(3, 81));
    onlyShow(kid, kid->frontSit);
    // While sitting, the destination decides the place: 22 and 23 give bubbles on different sides,
    // x -3 and x 10.
    kid->setDestination(22);
    kid->update(0);
    EXPECT_EQ(kid->bubble->getPosition(), ek::Vec2(-3, 52));
    kid->setDestination(23);
    kid->update(0);
    EXPECT_EQ(kid->bubble->getPosition(), ek::Vec2(10, 51));

    // A park kid, over its front view's place.
    struct Case {
        // The destination and the visible pose together choose the height, and above is what gets
        // added to the front view's position. For point 24 that is (5, 6) + (0, 100) = (5, 106).
        int point;
        ek::Sprite* Character::*pose;
        ek::Vec2 above;
    } cases[] = {{0, &Character::front, {0, 77}},  {24, &Character::front, {0, 100}},
                 {25, &Character::side, {0, 77}},  {38, &Character::side, {0, 50}},
                 {39, &Character::front, {0, 77}}, {26, &Character::back, {0, 100}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.point);
        kid = make(5, 7, 6);
        onlyShow(kid, kid->*k.pose);
        // The front view is moved even in rows where the side or back view shows, because the
        // bubble is measured from the front view whichever pose is visible.
        kid->front->setPosition(ek::Vec2(5, 6));
        kid->setDestination(k.point);
        kid->update(0);
        EXPECT_EQ(kid->bubble->getPosition(), ek::Vec2(5, 6) + k.above);
    }
}

// Names the visible pose in the table; the test turns it into the character's sprite. Nothing
// becomes null, so all poses are hidden.
enum class Shown { Sit, Bed, Front, Side, Extra, Nothing };

// One tap on the middle of the visible pose. The name appears in the trace when a row fails.
struct TapCase {
    const char* name;
    int area;
    Shown shown;
    std::vector<int> needs;
    int point;
    ek::Sprite* Character::*glow;  // shown before the tap, or null
    bool expected;
};

// The tap lands on the pose in every row but the last, so a false there comes from the rules and
// not from a miss. In area 1 a sitting mother with need 21 is refused at point 0 but accepted at
// point 8. A visible glow makes sitting and lying poses refuse the tap, while in area 3 the front
// view with its glow accepts need 21, which it refuses without the glow.
TEST_F(PosesTest, TapTestsByAreaAndNeed) {
    const TapCase cases[] = {
        {"1 sit weight", 1, Shown::Sit, {29}, 0, nullptr, true},
        {"1 sit medicine", 1, Shown::Sit, {33}, 0, nullptr, true},
        {"1 sit other need", 1, Shown::Sit, {21}, 0, nullptr, false},
        {"1 sit waiting chair", 1, Shown::Sit, {21}, 8, nullptr, true},
        {"1 sit selected", 1, Shown::Sit, {29}, 8, &Character::frontSitGlow, false},
        {"1 bed medicine", 1, Shown::Bed, {31}, 0, nullptr, true},
        {"1 bed other need", 1, Shown::Bed, {24}, 0, nullptr, false},
        {"1 bed selected", 1, Shown::Bed, {31}, 0, &Character::bedGlow, false},
        {"1 front", 1, Shown::Front, {21}, 0, nullptr, false},
        {"3 sit", 3, Shown::Sit, {21}, 0, nullptr, true},
        {"3 sit selected", 3, Shown::Sit, {21}, 0, &Character::frontSitGlow, false},
        {"3 bed", 3, Shown::Bed, {31}, 0, nullptr, false},
        {"3 front bed need", 3, Shown::Front, {13}, 0, nullptr, true},
        {"3 front other need", 3, Shown::Front, {21}, 0, nullptr, false},
        {"3 front selected", 3, Shown::Front, {21}, 0, &Character::frontGlow, true},
        {"2 extra yoga", 2, Shown::Extra, {28}, 0, nullptr, true},
        {"2 extra music chair", 2, Shown::Extra, {31}, 0, nullptr, true},
        {"2 extra other need", 2, Shown::Extra, {13}, 0, nullptr, false},
        {"2 sit dining", 2, Shown::Sit, {18}, 0, nullptr, true},
        {"2 sit 43", 2, Shown::Sit, {43}, 0, nullptr, true},
        {"2 sit other need", 2, Shown::Sit, {13}, 0, nullptr, false},
        {"2 sit selected", 2, Shown::Sit, {18}, 0, &Character::frontSitGlow, false},
        {"2 bed bath", 2, Shown::Bed, {11}, 0, nullptr, true},
        {"2 bed dining", 2, Shown::Bed, {18}, 0, nullptr, false},
        {"2 front", 2, Shown::Front, {11}, 0, nullptr, false},
        {"1 nothing hit", 1, Shown::Nothing, {29}, 7, nullptr, false},
    };
    for (const TapCase& k : cases) {
        SCOPED_TRACE(k.name);
        // In area 2 the third argument is 5, elsewhere 2, as for the patients' animations. A new
        // character for each row keeps glows and needs from leaking into the next.
        Character* c = make(k.area, 1, k.area == 2 ? 5 : 2, true);
        ek::Sprite* pose = k.shown == Shown::Sit     ? c->frontSit
                           : k.shown == Shown::Bed   ? c->bed
                           : k.shown == Shown::Front ? c->front
                           : k.shown == Shown::Side  ? c->side
                           : k.shown == Shown::Extra ? c->extraPose
                                                     : nullptr;
        onlyShow(c, pose);
        if (pose) {
            touch(c, pose);
        } else {
            // Without a pose there is no box to aim at, so both touch points are moved away by
            // hand. Need 29 would be accepted on a sitting pose, so the refusal comes from the
            // miss.
            c->touchPoint = ek::Vec2(5000, 5000);
            c->bubble->touchPoint = ek::Vec2(5000, 5000);
        }
        c->needs = k.needs;
        c->setDestination(k.point);
        // The glow is switched on after onlyShow, which handles pose sprites only and would leave
        // the glow as it was.
        if (k.glow) (c->*k.glow)->setVisible(true);
        EXPECT_EQ(c->isTappedCharacter(), k.expected);
    }
}

TEST_F(PosesTest, KidsTapTests) {
    // The play house: the front view always, the sitting pose unless selected, the craft table's side
    // view while the bubble stands open.
    Character* kid = make(4, 7, 6);
    onlyShow(kid, kid->front);
    touch(kid, kid->front);
    EXPECT_TRUE(kid->isTappedCharacter());
    onlyShow(kid, kid->frontSit);
    touch(kid, kid->frontSit);
    EXPECT_TRUE(kid->isTappedCharacter());
    // The touch stays on the sitting pose, so the glow alone turns the answer from true to false.
    kid->frontSitGlow->setVisible(true);
    EXPECT_FALSE(kid->isTappedCharacter());
    onlyShow(kid, kid->side);
    touch(kid, kid->side);
    // For the side view two conditions must hold at once: destination 12 and an open bubble. The
    // steps below break one at a time.
    kid->setDestination(12);
    // The scale of popupBack tells whether the bubble is open: 1 is open, 0 is closed.
    kid->bubble->popupBack->setScale(1);
    EXPECT_TRUE(kid->isTappedCharacter());
    kid->bubble->popupBack->setScale(0);
    EXPECT_FALSE(kid->isTappedCharacter());
    // Opened again so that the next refusal can only come from the destination, 16 instead of 12.
    kid->bubble->popupBack->setScale(1);
    kid->setDestination(16);
    EXPECT_FALSE(kid->isTappedCharacter());

    // The park: the front view, else a visible side view.
    kid = make(5, 7, 6);
    onlyShow(kid, kid->side);
    touch(kid, kid->side);
    EXPECT_TRUE(kid->isTappedCharacter());
    onlyShow(kid, kid->front);
    touch(kid, kid->front);
    EXPECT_TRUE(kid->isTappedCharacter());
    // Walking refuses a tap that would otherwise hit, as the same touch was accepted just before.
    walk(kid);
    EXPECT_FALSE(kid->isTappedCharacter());
    // Back at rest first, so that the queued picture is the only reason left for the next refusal.
    stand(kid);
    kid->bubble->pictureQueue.assign(1, 10);  // thinking
    EXPECT_FALSE(kid->isTappedCharacter());
    // The queue is emptied before the miss is tested; otherwise the refusal would prove nothing
    // about the touch points.
    kid->bubble->pictureQueue.clear();
    kid->touchPoint = ek::Vec2(5000, 5000);
    kid->bubble->touchPoint = ek::Vec2(5000, 5000);
    EXPECT_FALSE(kid->isTappedCharacter());
}

TEST_F(PosesTest, TheBubbleOwnTap) {
    Character* c = make(1, 1, 2);
    // With all poses hidden and her own touch point far away, only the bubble can take the tap.
    onlyShow(c, nullptr);
    c->touchPoint = ek::Vec2(5000, 5000);
    c->bubble->popupBack->setScale(1);
    // The box is read after the scale is set, because a scaled sprite's bounding box changes with
    // it; measured at scale 0 it would have no size.
    const ek::Rect box = c->bubble->popupBack->getBoundingBox();
    c->bubble->touchPoint = ek::Vec2(box.getMidX(), box.getMidY());
    EXPECT_TRUE(c->isTappedCharacter());
    // A running action on popupBack makes the bubble refuse the tap although its scale is still 1
    // and the touch still lands. The delay changes nothing visible, so the action itself is what
    // counts.
    c->bubble->popupBack->runAction(ek::DelayTime::create(1));
    EXPECT_FALSE(c->isTappedCharacter());
}

TEST_F(PosesTest, ATapOnAStationFarAboveHerMissesHerBubble) {
    // The delivery ward's changing room lies (166, 402) from a mom on waiting chair 8, and her open
    // bubble stands at (10, 136) on her: the tap that sends her there must not pick her again.
    Character* mom = make(3, 1, 2);
    onlyShow(mom, nullptr);
    mom->touchPoint = ek::Vec2(5000, 5000);
    // The bubble must be open here; a closed one would miss the tap for the wrong reason.
    mom->bubble->popupBack->setScale(1);
    // The touch is given relative to the bubble, so the bubble's place is subtracted from the
    // station's: (156, 266).
    mom->bubble->touchPoint = ek::Vec2(166 - 10, 402 - 136);
    EXPECT_FALSE(mom->isTappedCharacter());
    // Her bubble itself still takes the tap: just above her head.
    mom->bubble->touchPoint = ek::Vec2(0, 100);
    EXPECT_TRUE(mom->isTappedCharacter());
}

// The doctor has his own tap test, which accepts the front, side and back views but not the extra
// pose, and refuses while he walks.
TEST_F(PosesTest, TheDoctorAndTheSideViewTaps) {
    Character* doctor = make(1, 3, 3);
    for (ek::Sprite* Character::*pose : {&Character::front, &Character::side, &Character::back}) {
        onlyShow(doctor, doctor->*pose);
        touch(doctor, doctor->*pose);
        EXPECT_TRUE(doctor->isTappedDoctorCharacter());
    }
    onlyShow(doctor, doctor->extraPose);
    touch(doctor, doctor->extraPose);
    EXPECT_FALSE(doctor->isTappedDoctorCharacter());
    onlyShow(doctor, doctor->side);
    touch(doctor, doctor->side);
    // The side view is shown and touched, so both refusals below come from walking. Once he
    // stands, the same touch is accepted.
    walk(doctor);
    EXPECT_FALSE(doctor->isTappedDoctorCharacter());
    EXPECT_FALSE(doctor->isTappedFrontCharacter());
    stand(doctor);
    EXPECT_TRUE(doctor->isTappedFrontCharacter());

    Character* mother = make(1, 1, 2);
    // The touch is on the middle of her visible front view, so the refusal comes from who she is:
    // the doctor's tap test doesn't answer for a customer.
    onlyShow(mother, mother->front);
    touch(mother, mother->front);
    EXPECT_FALSE(mother->isTappedDoctorCharacter());
}

// EnabledGlow must light the glow that belongs to the visible pose and no other, and DisabledGlow
// must clear all four, whichever was lit.
TEST_F(PosesTest, GlowsFollowTheVisiblePose) {
    struct Case {
        const char* name;
        ek::Sprite* Character::*pose;
        ek::Sprite* Character::*glow;
    } cases[] = {{"sitting", &Character::frontSit, &Character::frontSitGlow},
                 {"lying", &Character::bed, &Character::bedGlow},
                 {"front", &Character::front, &Character::frontGlow},
                 {"side sitting", &Character::extraPose, &Character::extraPoseGlow}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Character* c = make(3, 1, 2, true);
        onlyShow(c, c->*k.pose);
        // The extra pose's flip is set to a known value before the glow is enabled, so that the
        // glow's own flip can be compared with it further down.
        c->extraPose->setFlippedX(false);
        c->EnabledGlow();
        for (ek::Sprite* glow : {c->frontSitGlow, c->bedGlow, c->frontGlow, c->extraPoseGlow}) {
            // Compares each glow with the expected one, so a second glow lit by mistake fails as
            // well as a missing one.
            EXPECT_EQ(glow->isVisible(), glow == c->*k.glow);
        }
        if (k.glow == &Character::extraPoseGlow) {
            EXPECT_FALSE(c->extraPoseGlow->isFlippedX());
        }
        c->DisabledGlow();
        for (ek::Sprite* glow : {c->frontSitGlow, c->bedGlow, c->frontGlow, c->extraPoseGlow}) {
            EXPECT_FALSE(glow->isVisible());
        }
    }
    // A kid at the craft table: the table glow. Walking: none.
    Character* kid = make(4, 7, 6);
    onlyShow(kid, kid->side);
    kid->EnabledGlow();
    EXPECT_TRUE(kid->tableGlow->isVisible());
    // The table glow is cleared before she walks; otherwise the last check could see the glow left
    // from the first call.
    kid->DisabledGlow();
    walk(kid);
    kid->EnabledGlow();
    EXPECT_FALSE(kid->tableGlow->isVisible());
}

// Each switch shows one pose at the given place and hides others, but which ones it hides depends
// on the character. The steps share characters and build on the state left by the step before, so
// their order matters.
TEST_F(PosesTest, PoseSwitches) {
    Character* c = make(1, 1, 2, true);
    c->ShowSittingCharacter(ek::Vec2(4, 5));
    EXPECT_TRUE(c->frontSit->isVisible());
    EXPECT_EQ(c->frontSit->getPosition(), ek::Vec2(4, 5));
    for (ek::Sprite* hidden : {c->back, c->front, c->side}) EXPECT_FALSE(hidden->isVisible());

    c->ShowSleepingCharacter(ek::Vec2(1, 2), true);
    EXPECT_TRUE(c->bed->isVisible());
    EXPECT_EQ(c->bed->getPosition(), ek::Vec2(1, 2));
    EXPECT_EQ(c->frontSit->getPosition(), ek::Vec2(0, 0));  // every pose back at its place first
    for (ek::Sprite* hidden : {c->frontSit, c->back, c->front, c->side}) EXPECT_FALSE(hidden->isVisible());
    // The call before passed true and this one passes false, yet the scale is still -1: false
    // doesn't undo the mirror.
    c->ShowSleepingCharacter(ek::Vec2(1, 2), false);
    EXPECT_EQ(c->bed->getScaleX(), -1.0f);  // stays mirrored

    c->ShowBackCharacter(ek::Vec2(0, 3));
    EXPECT_TRUE(c->back->isVisible());
    for (ek::Sprite* hidden : {c->extraPose, c->frontSit, c->front, c->side, c->bed})
        EXPECT_FALSE(hidden->isVisible());

    // The teacher has no sitting pose: her front view stays as it was.
    Character* teacher = make(4, 8, 7);
    // Made visible by hand so that the check can tell whether the back switch touched it. For the
    // mother above, the same switch hides the front view.
    teacher->front->setVisible(true);
    teacher->ShowBackCharacter(ek::Vec2(0, 0));
    EXPECT_TRUE(teacher->front->isVisible());
    EXPECT_TRUE(teacher->back->isVisible());

    // A worker's side view keeps its mirror and breathes.
    Character* doctor = make(1, 3, 3);
    // The mirror is set before the switch because breathing animates the scale; an animation that
    // worked with positive values would turn him round.
    doctor->side->setScaleX(-1);
    doctor->ShowSideCharacter(ek::Vec2(7, 0));
    EXPECT_EQ(doctor->side->getPosition(), ek::Vec2(7, 0));
    for (ek::Sprite* hidden : {doctor->extraPose, doctor->frontSit, doctor->front, doctor->back})
        EXPECT_FALSE(hidden->isVisible());
    // A quarter of a second lets the breathing run before the mirror is read again, since a lost
    // mirror might show only once the action has started.
    advanceTo(now + 0.25);
    EXPECT_EQ(doctor->side->getScaleX(), -1.0f);
    EXPECT_TRUE(animtest::breathes(doctor->side));

    // The second argument mirrors the pose with the flip flag, not with a negative scale as the
    // sleeping pose does.
    doctor->ShowCrossCharacter(ek::Vec2(3, 4), true);
    EXPECT_TRUE(doctor->extraPose->isVisible());
    EXPECT_TRUE(doctor->extraPose->isFlippedX());
    EXPECT_EQ(doctor->extraPose->getPosition(), ek::Vec2(3, 4));
    for (ek::Sprite* hidden : {doctor->side, doctor->frontSit, doctor->front, doctor->back})
        EXPECT_FALSE(hidden->isVisible());

    doctor->ShowFrontCharacter(ek::Vec2(0, 9));
    EXPECT_TRUE(doctor->front->isVisible());
    EXPECT_EQ(doctor->front->getPosition(), ek::Vec2(0, 9));
    for (ek::Sprite* hidden : {doctor->side, doctor->frontSit, doctor->extraPose, doctor->back})
        EXPECT_FALSE(hidden->isVisible());

    // The delivery doctor carrying a newborn shows his front view for a cross pose.
    Character* carrier = make(3, 3, 3);
    // Set before the switch, which reads it to choose between the front view and the extra pose.
    carrier->carrying = true;
    carrier->ShowCrossCharacter(ek::Vec2(0, 0), false);
    EXPECT_TRUE(carrier->front->isVisible());
    EXPECT_FALSE(carrier->extraPose->isVisible());

    // Customers: in area 1 the front switch keeps her pose; in area 3 it shows the front view and
    // leaves the side-sitting pose alone.
    Character* patient = make(1, 1, 2);
    patient->ShowSittingCharacter(ek::Vec2(0, 0));
    // The sitting pose was shown just before and stays, so in area 1 this call leaves her sitting.
    // The same two calls on the area 3 mother below end with the front view.
    patient->ShowFrontCharacter(ek::Vec2(0, 0));
    EXPECT_TRUE(patient->frontSit->isVisible());
    EXPECT_FALSE(patient->front->isVisible());
    Character* mother = make(3, 1, 2);
    // Shown before both switches, so the check at the end covers the sitting switch as well as the
    // front one.
    mother->extraPose->setVisible(true);
    mother->ShowSittingCharacter(ek::Vec2(0, 0));
    mother->ShowFrontCharacter(ek::Vec2(2, 2));
    EXPECT_TRUE(mother->front->isVisible());
    EXPECT_EQ(mother->front->getPosition(), ek::Vec2(2, 2));
    EXPECT_FALSE(mother->frontSit->isVisible());
    EXPECT_TRUE(mother->extraPose->isVisible());
    // Her cross switch shows no extra pose: she is no worker.
    mother->extraPose->setVisible(false);
    // Her front view was visible and is hidden by this call, so the switch does act on her even
    // though it shows no extra pose.
    mother->ShowCrossCharacter(ek::Vec2(0, 0), false);
    EXPECT_FALSE(mother->extraPose->isVisible());
    EXPECT_FALSE(mother->front->isVisible());
}

// A bubble that could not be made: every reader takes it for a full bubble, never busy or tapped.
TEST_F(PosesTest, ACharacterWithoutABubbleReadsAsContent) {
    Character* c = make(1, 1, 2, true);
    // The bubble is taken out of the tree while the pointer still names it, and only then is the
    // pointer cleared.
    c->bubble->removeFromParent();
    c->bubble = nullptr;
    // Updates at rest and walking place the bubble and set the heart bar in other tests; here both
    // must run through without one.
    c->update(0);
    walk(c);
    c->update(0);
    stand(c);
    c->NormalAnimation(-1);
    EXPECT_TRUE(shows(c->bed, "Vevivo_Sleep_P_2.png"));  // happy
    c->WalkingAnimation();
    // The walking picture is read after a frame has run, not straight after the call.
    frame();
    EXPECT_TRUE(shows(c->front, "Vevivo_Front_Walk_P_1.png"));  // not the sad walk
    onlyShow(c, c->front);
    touch(c, c->front);
    EXPECT_FALSE(c->isTappedCharacter());
    // Point 8 lets a sitting mother in area 1 take the tap whatever her need, so this acceptance
    // depends on neither the needs nor the bubble.
    c->setDestination(8);
    onlyShow(c, c->frontSit);
    touch(c, c->frontSit);
    EXPECT_TRUE(c->isTappedCharacter());

    Character* kid = make(4, 7, 6);
    kid->bubble->removeFromParent();
    kid->bubble = nullptr;
    onlyShow(kid, kid->side);
    touch(kid, kid->side);
    // At point 12 the side view takes a tap only while the bubble is open, so a missing bubble
    // counts as closed here.
    kid->setDestination(12);
    EXPECT_FALSE(kid->isTappedCharacter());  // nothing open to tap
    onlyShow(kid, kid->front);
    touch(kid, kid->front);
    EXPECT_TRUE(kid->isTappedCharacter());
    // The play-house kid's update places the bubble by a different rule from the mother's, so it
    // gets its own run without one.
    kid->update(0);
}

}  // namespace
