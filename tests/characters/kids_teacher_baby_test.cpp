// The kids' animations (both operations, every row, the set-up steps and the returned play time),
// the teacher's serving animations and the newborns' animations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationTestKit.h"
#include "areas/AreaSettings.h"
#include "audio/AudioEngine.h"

namespace {

using animtest::AnimationTest;
using animtest::fillLook;
using animtest::Frames;
using animtest::frames;
using animtest::kUntilStopped;
using animtest::operator+;
using animtest::times;
using animtest::upTo;
using Pose = ek::Sprite* Character::*;

// Each pose is a pointer to a sprite member of Character, so a table can name a view before any
// character exists. A test reads the sprite with c->*row.pose once the character is made.
const Pose kSide = &Character::side;
const Pose kBack = &Character::back;
const Pose kSit = &Character::frontSit;
const Pose kFront = &Character::front;

// One row ties a code to the view, the pictures and the timing expected for it. The repeat count
// is not part of the row, as the test asks for three passes of each.
struct KidRow {
    int code;
    Pose pose;
    const char* format;  // look first, then the frame
    // Frame numbers of one pass, in the order shown. A number that repeats holds its picture for
    // one more delay. In row 6668 the look takes the only placeholder, so {1, 1} means the same
    // picture twice.
    std::vector<int> numbers;
    float delay;
    // Tells whether the wait passed to the call delays the first frame. Where it is false, the
    // strip is expected to start at once even though the test passes 0.4 s.
    bool pauses;
};

const std::vector<int> k12{1, 2};
const std::vector<int> k1to3 = upTo(1, 3);
const std::vector<int> k1to4 = upTo(1, 4);
const std::vector<int> k1to5 = upTo(1, 5);
// The three rounds over two pictures belong to a single pass. With three passes asked for, such a
// row shows 3 x 6 = 18 frames.
const std::vector<int> kTwice3{1, 2, 1, 2, 1, 2};
// Ten copies of picture 1, then one of picture 2. At 0.1 s a frame the first is held for 1.0 s and
// the second for 0.1 s.
const std::vector<int> kBlink{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};

// The plain rows of the kids' table (the balloon, the horses, the climb, the swing and 10017, which
// plays beside the sitting idle, have tests of their own).
const KidRow kKidRows[] = {
    {5001, kSide, "Kids_Side_Craft_%d_%d.png", upTo(1, 7), 0.1f, true},
    {5004, kSide, "Kids_Side_Idle_%d_%d.png", kBlink, 0.1f, true},
    {5005, kSide, "Kids_Side_Walk_%d_%d.png", k1to5, 0.1f, true},
    {5006, kSide, "Kids_Side_TabelIdle_%d_%d.png", {1, 1, 1, 1, 1, 2}, 0.1f, true},
    {6666, kBack, "Kids_Back_Candy_%d_%d.png", k12, 0.1f, true},
    {6667, kBack, "Kids_Back_Icecream_%d_%d.png", k12, 0.1f, false},
    {6668, kBack, "Kids_Back_Idle_%d.png", {1, 1}, 0.1f, true},
    {6670, kBack, "Kids_Back_Walk_%d_%d.png", k1to5, 0.1f, true},
    {10000, kSit, "Kids_SittingFront_Ball_%d_1_%d.png", k1to5, 0.1f, true},
    {10001, kSit, "Kids_SittingFront_Ball_%d_2_%d.png", k1to5, 0.1f, true},
    {10002, kSit, "Kids_SittingFront_Block_%d_%d.png", k1to5, 0.1f, true},
    {10003, kSit, "Kids_SittingFront_Cry_%d_%d.png", k1to3, 0.1f, true},
    {10004, kSit, "Kids_SittingFront_JuiceDrink_%d_%d.png", k1to4, 0.1f, true},
    {10005, kSit, "Kids_SittingFront_MilkDrink_%d_%d.png", k1to4, 0.1f, true},
    {10006, kSit, "Kids_SittingFront_Drum_%d_%d.png", k1to3, 0.1f, true},
    {10007, kSit, "Kids_SittingFront_CakeEat_%d_%d.png", k1to3, 0.1f, true},
    {10008, kSit, "Kids_SittingFront_CoockieEat_%d_%d.png", k1to3, 0.1f, true},
    {10009, kSit, "Kids_SittingFront_KiwiEat_%d_%d.png", k1to3, 0.1f, true},
    {10010, kSit, "Kids_SittingFront_OrangeEat_%d_%d.png", k1to3, 0.1f, true},
    {10011, kSit, "Kids_SittingFront_PizzaEat_%d_%d.png", k1to3, 0.1f, false},
    {10012, kSit, "Kids_SittingFront_StrawberryEat_%d_%d.png", k1to3, 0.1f, true},
    {10013, kSit, "Kids_SittingFront_HandToy_%d_%d.png", k1to3, 0.1f, true},
    {10014, kSit, "Kids1_Boy_SittingFront_Idle_%d_%d.png", kBlink, 0.1f, true},
    {10015, kSit, "Kids_SittingFront_Plane_%d_%d.png", k1to4, 0.1f, true},
    {10016, kSit, "Kids_SittingFront_Pyramid_%d_%d.png", k1to3, 0.1f, true},
    {10018, kSit, "Kids_SittingFront_Soil_%d_2_%d.png", k12, 0.3f, false},
    {10019, kSit, "Kids_SittingFront_Soil_%d_3_%d.png", k12, 0.3f, false},
    {10020, kSit, "Kids_SittingFront_Teddy_%d_%d.png", k1to3, 0.1f, false},
    {10021, kSit, "Kids_SittingFront_Water_%d_%d.png", k1to3, 0.1f, true},
    {100000, kFront, "Kids_Front_BallTub_%d_%d.png", k12, 0.1f, true},
    {100001, kFront, "Kids_Front_BathIdle_%d_%d.png", {1, 2, 1, 2, 1, 2, 3}, 0.2f, false},
    {100002, kFront, "Kids_Front_BathIdle_Spec_%d_%d.png", kTwice3, 0.2f, false},
    {100003, kFront, "Kids_Front_BathIdle_Play_%d_%d.png", kTwice3, 0.2f, false},
    {100004, kFront, "Kids_Front_BathIdle_PlaySpce_%d_%d.png", kTwice3, 0.1f, false},
    {100005, kFront, "Kids_Front_Bath_Think_%d_%d.png", kTwice3, 0.1f, false},
    {100006, kFront, "Kids_Front_BathTubBall_%d_%d.png", kTwice3, 0.3f, false},
    {100007, kFront, "Kids_Front_Cry_%d_%d.png", kTwice3, 0.1f, true},
    {100008, kFront, "Kids_Front_Happy_%d_%d.png", kTwice3, 0.1f, true},
    {100009, kFront, "Kids_Front_Idle_%d_%d.png", {1, 2, 1, 2, 1, 2, 3}, 0.1f, true},
    {100010, kFront, "Kids_Front_Jump_%d_%d.png", k1to4, 0.2f, false},
    {100011, kFront, "Kids_Front_Ring_%d_%d.png", k1to4, 0.2f, true},
    {100012, kFront, "Kids_Front_Skipping_%d_%d.png", k1to5, 0.1f, true},
    {100013, kFront, "Kids_Front_Sleep_%d_%d.png", {1, 1, 1, 1, 1, 2}, 0.1f, true},
    {100014, kFront, "Kids_Front_Think_%d_%d.png", {1, 2, 1}, 0.1f, true},
    {100015, kFront, "Kids_Front_Walk_%d_%d.png", k1to5, 0.1f, true},
    {100016, kFront, "Kids_Front_Swing_%d_%d.png", {1}, 0.1f, false},
};

class KidsAnimationTest : public AnimationTest {
protected:
    // Makes a kid for the area given by the number, 4 or 5 in these tests. 7 and 6 are the kind
    // and role that model_test.cpp uses for its kid as well.
    Character* kid(int number) { return make(number, 7, 6); }
};

// Each row gets a kid of its own, so no strip, flag or wait from the code before can carry over
// into the next.
TEST_F(KidsAnimationTest, EveryRowPlaysAfterItsPauseAndEndsInTheIdle) {
    for (const KidRow& row : kKidRows) {
        SCOPED_TRACE(row.code);
        Character* c = kid(4);
        // The expected names are built from this kid's own look, because the look moves on with
        // each character made and differs from row to row.
        const Frames expected = frames(fillLook(row.format, c->kidLook), row.numbers);
        c->PlayAnimationOfKids(row.code, 3, 0.4f);
        // A kid starts with the flag true, as the timed operation's test shows. It has to fall
        // here, or the check for the end of the strip would pass on the old value.
        EXPECT_FALSE(c->animDone);
        expectPlays(c->*row.pose, expected, row.delay, 3, row.pauses ? 0.4 : 0.0,
                    [c] { return c->animDone; });
    }
}

// These codes do more than play a fixed strip: they set a flag, draw a variant, move the sprite,
// read a station's level or leave running actions in place. A new kid for each group keeps their
// effects apart.
TEST_F(KidsAnimationTest, SetUpSteps) {
    // 5001 seats the kid at the craft table.
    Character* c = kid(4);
    c->PlayAnimationOfKids(5001, 1, 0);
    // This step belongs to PlayAnimationOfKids alone. The timed operation given the same code
    // leaves seated false, which a later test checks.
    EXPECT_TRUE(c->seated);

    // 5000: the balloon variant is drawn once per call, 1 to 3.
    c = kid(5);
    // Scripted after the kid is made, since setting up a character can use up draws of its own.
    // The variant then lands in the expected name as "_2_".
    scriptRandom({4});  // 4 mod 3 + 1 = 2
    c->PlayAnimationOfKids(5000, 2, 0.5f);
    const std::string balloon = "Kids_Side_Ballon" + std::to_string(c->kidLook) + "_2_%d.png";
    // The call asked for a wait of 0.5 s, but the pause expected here is 0: the balloon starts at
    // once.
    expectPlays(c->side, frames(balloon, k12), 0.1f, 2, 0, [c] { return c->animDone; });

    // 5002 and 5003: the horse's level of the point she sits on; 5002 slides her 20 down first.
    c = kid(5);
    // The destination has to be set before the call, because it selects the point whose level goes
    // into the picture name. Point 38 at level 3 gives Kids_Side_Horse_<look>_3_<frame>.
    c->setDestination(38);
    AreaSettings<5>::setUpgradeStatus(38, 3);
    c->side->setPosition(ek::Vec2(4, 50));
    c->PlayAnimationOfKids(5002, 2, 0);
    EXPECT_EQ(c->side->getPosition(), ek::Vec2(4, 30));
    const std::string horse = "Kids_Side_Horse_" + std::to_string(c->kidLook) + "_3_%d.png";
    expectPlays(c->side, frames(horse, k1to4), 0.2f, 2, 0, [c] { return c->animDone; });
    // A count one below kUntilStopped is expected to run on without end, too. The end condition
    // below is therefore a constant false: there is no end state to describe.
    c->PlayAnimationOfKids(5003, kUntilStopped - 1, 0);
    const std::string standing = "Kids_Side_HorseIdle_" + std::to_string(c->kidLook) + "_3_%d.png";
    expectPlays(c->side, frames(standing, k12), 0.3f, kUntilStopped, 0, [] { return false; });

    // 10017 plays beside what already runs on the sitting pose.
    c = kid(4);
    c->PlayAnimationOfKids(10021, -1, 0);
    // Counted after 10021 has been started with -1 repeats, so the number already includes that
    // strip. 10017 must raise it by exactly one; replacing the strip would leave it unchanged.
    const std::size_t running = c->frontSit->getNumberOfRunningActions();
    c->PlayAnimationOfKids(10017, 2, 0);
    EXPECT_EQ(c->frontSit->getNumberOfRunningActions(), running + 1);
    c = kid(5);
    // The answer is passes x frames x delay: 3 x 2 x 0.3 = 1.8 s.
    EXPECT_NEAR(c->PlayAnimationOfKids1(10017, 3), 1.8f, 1e-4);  // 0.3 s a frame here
}

TEST_F(KidsAnimationTest, AClimbIsOneWayUpAndBackWhateverTheRepeats) {
    Character* c = kid(5);
    // Starting from height 0 lets the checks below read the climb directly as the sprite's Y
    // value.
    c->back->setPosition(ek::Vec2(0, 0));
    c->PlayAnimationOfKids(6669, 10, 0.5f);
    const std::string format = fillLook("Kids_Back_Tracking_%d_%d.png", c->kidLook);
    // Skips the 0.5 s wait and the upward half, five frames of 0.2 s, which makes 1.0 s. The kid
    // must then be at the top, 70 above the start.
    advanceTo(now + 0.5 + 1.0);
    EXPECT_NEAR(c->back->getPositionY(), 70, 0.5);
    // What is left to see is the way down, with the pictures in reverse order. One pass is
    // expected although the call asked for 10, and the flag rises as soon as the kid is back at
    // the bottom.
    expectPlays(c->back, frames(format, {5, 4, 3, 2, 1}), 0.2f, 1, 0, [c] { return c->animDone; });
    EXPECT_NEAR(c->back->getPositionY(), 0, 0.5);
}

// Unlike the climb, the swing obeys the repeat count. A pass is ten frames of 0.2 s, so three
// passes take 6 s. Picture 5 is held twice at the turn, and picture 1 twice where one pass meets
// the next.
TEST_F(KidsAnimationTest, ASwingPassIsForwardAndBack) {
    Character* c = kid(5);
    c->PlayAnimationOfKids(100017, 3, 0);
    const std::string format = fillLook("Kids_Front_Swing_%d_%d.png", c->kidLook);
    expectPlays(c->front, frames(format, {1, 2, 3, 4, 5, 5, 4, 3, 2, 1}), 0.2f, 3, 0,
                [c] { return c->animDone; });
}

TEST_F(KidsAnimationTest, TheTrampolineSoundStartsAtTheCallAndStopsAtTheEnd) {
    Character* c = kid(4);
    ek::AudioEngine* audio = ek::AudioEngine::getInstance();
    // Emptying the log first makes entry 0 the sound of this call and lets the size check prove
    // that exactly one sound was started.
    audio->clearCalls();
    c->PlayAnimationOfKids(100010, 2, 0);
    ASSERT_EQ(audio->getCalls().size(), 1u);
    EXPECT_EQ(audio->getCalls()[0].file, "trampoline jump.mp3");
    // The id names this one playback, so the later checks cannot be satisfied by another sound
    // with the same file.
    const unsigned id = audio->getCalls()[0].id;
    // The strip ends at 2 x 4 x 0.2 = 1.6 s. The checks at 1.5 s and 1.7 s lie on either side of
    // that moment.
    advanceTo(now + 1.5);  // two passes of four 0.2 s frames
    EXPECT_TRUE(audio->isEffectActive(id));
    advanceTo(now + 0.2);
    EXPECT_FALSE(audio->isEffectActive(id));

    // Ended early by another code on the front view, the sound plays on.
    audio->clearCalls();
    c->PlayAnimationOfKids(100010, 2, 0);
    const unsigned second = audio->getCalls()[0].id;
    // 100009 plays on the front view too and takes the place of the jump, so the jump never
    // reaches the end at which its sound is stopped.
    c->PlayAnimationOfKids(100009, 1, 0);
    // 2.0 s is well past the 1.6 s of a full jump. A sound still active here shows that the stop
    // hangs on the end of the strip and not on a timer of its own.
    advanceTo(now + 2.0);
    EXPECT_TRUE(audio->isEffectActive(second));
}

TEST_F(KidsAnimationTest, ACodeWithoutARowOnlyClearsTheDoneFlag) {
    Character* c = kid(4);
    // Actions are counted for each view before the call and compared view by view afterwards. A
    // strip started, stopped or moved to another view would show up as a changed number.
    ek::Sprite* poses[] = {c->front, c->side, c->back, c->frontSit};
    std::vector<std::size_t> running;
    for (ek::Sprite* pose : poses) running.push_back(pose->getNumberOfRunningActions());
    c->PlayAnimationOfKids(4999, 3, 0);
    EXPECT_FALSE(c->animDone);
    for (std::size_t i = 0; i < running.size(); ++i)
        EXPECT_EQ(poses[i]->getNumberOfRunningActions(), running[i]);
    // In the play house the idle now stays off.
    c->NormalAnimationOfCustomer();
    // animDone is still false from the call above, and while it is, the idle is expected to add
    // nothing to any view.
    for (std::size_t i = 0; i < running.size(); ++i)
        EXPECT_EQ(poses[i]->getNumberOfRunningActions(), running[i]);
}

// PlayAnimationOfKids1: code, repeats -> frames, time per frame, passes, returned play time.
struct TimedKidCase {
    int code;
    int repeats;
    Pose pose;
    const char* format;
    std::vector<int> numbers;
    float delay;
    // The passes expected, which need not equal the repeats asked for. Code 6669 is called with 7
    // and plays once, and -1 turns into kUntilStopped.
    unsigned loops;
    // Where a time is answered it is repeats x frames x delay: 5002 gives 10 x 4 x 0.2 = 8.0. The
    // repeats go in with their sign, so 5003 with -1 gives -0.6. The climb counts its single pass,
    // 10 x 0.2 = 2.0. Several rows, such as 5005, play their strip and still answer 0.
    float returned;
};

TEST_F(KidsAnimationTest, TheTimedOperationPlaysItsRowsAndAnswersThePlayTime) {
    const TimedKidCase cases[] = {
        {5000, 3, kSide, "Kids_Side_Ballon%d_1_%d.png", k12, 0.3f, 3, 1.8f},
        {5002, 10, kSide, "Kids_Side_Horse_%d_2_%d.png", k1to4, 0.2f, 10, 8.0f},
        {5003, -1, kSide, "Kids_Side_HorseIdle_%d_2_%d.png", k12, 0.3f, kUntilStopped, -0.6f},
        {5005, 3, kSide, "Kids_Side_Walk_%d_%d.png", k1to5, 0.1f, 3, 0.0f},
        {6666, 3, kBack, "Kids_Back_Candy_%d_%d.png", k12, 0.1f, 3, 0.0f},
        {6667, 1, kBack, "Kids_Back_Icecream_%d_%d.png", k12, 0.1f, 1, 0.0f},
        {6669, 7, kBack, "Kids_Back_Tracking_%d_%d.png", {1, 2, 3, 4, 5, 5, 4, 3, 2, 1}, 0.2f, 1, 2.0f},
        {10018, 3, kSit, "Kids_SittingFront_Soil_%d_2_%d.png", k12, 0.3f, 3, 1.8f},
        {10019, 3, kSit, "Kids_SittingFront_Soil_%d_3_%d.png", k12, 0.3f, 3, 1.8f},
        {100001, 3, kFront, "Kids_Front_BathIdle_%d_%d.png", {1, 2, 1, 2, 1, 2, 3}, 0.2f, 3, 4.2f},
        {100002, 3, kFront, "Kids_Front_BathIdle_Spec_%d_%d.png", kTwice3, 0.2f, 3, 3.6f},
        {100003, 3, kFront, "Kids_Front_BathIdle_Play_%d_%d.png", kTwice3, 0.2f, 3, 3.6f},
        {100004, 3, kFront, "Kids_Front_BathIdle_PlaySpce_%d_%d.png", kTwice3, 0.1f, 3, 1.8f},
        {100005, 3, kFront, "Kids_Front_Bath_Think_%d_%d.png", kTwice3, 0.1f, 3, 0.0f},
        {100006, 3, kFront, "Kids_Front_BathTubBall_%d_%d.png", kTwice3, 0.3f, 3, 5.4f},
        {100010, 3, kFront, "Kids_Front_Jump_%d_%d.png", k1to4, 0.2f, 3, 2.4f},
        {100011, 3, kFront, "Kids_Front_Ring_%d_%d.png", k1to4, 0.2f, 3, 2.4f},
        {100012, 3, kFront, "Kids_Front_Skipping_%d_%d.png", k1to5, 0.1f, 3, 1.5f},
        {100016, 3, kFront, "Kids_Front_Swing_%d_%d.png", {1}, 0.1f, 3, 0.0f},
        {100017, 3, kFront, "Kids_Front_Swing_%d_%d.png", {1, 2, 3, 4, 5, 5, 4, 3, 2, 1}, 0.2f, 3, 6.0f},
    };
    for (const TimedKidCase& k : cases) {
        SCOPED_TRACE(k.code);
        Character* c = kid(5);
        // The horse's pictures carry the level of the kid's destination, so both must be in place
        // before the call. Level 2 at point 39 matches the "_2_" in the two formats.
        if (k.code == 5002 || k.code == 5003) {  // on a horse of level 2
            c->setDestination(39);
            AreaSettings<5>::setUpgradeStatus(39, 2);
        }
        scriptRandom({3});  // balloon 3 mod 3 + 1 = 1
        const Frames expected = frames(fillLook(k.format, c->kidLook), k.numbers);
        // The call answers at once, before any frame has run. The small tolerance absorbs float
        // rounding in the product.
        EXPECT_NEAR(c->PlayAnimationOfKids1(k.code, k.repeats), k.returned, 1e-4);
        EXPECT_TRUE(c->animDone);  // never touched
        expectPlays(c->*k.pose, expected, k.delay, k.loops);
        // Looked at again after the strip, since the flag neither falls nor rises in this
        // operation. A caller learns the end from the returned time instead.
        EXPECT_TRUE(c->animDone);
    }
}

// The first four codes have rows in kKidRows and play through PlayAnimationOfKids, yet the timed
// operation ignores them. 4999 is unknown to both.
TEST_F(KidsAnimationTest, TheTimedOperationPlaysNothingForOtherCodes) {
    for (int code : {5001, 5004, 10014, 100009, 4999}) {
        SCOPED_TRACE(code);
        Character* c = kid(5);
        // One sum over the four views is enough here, because the call is expected to start
        // nothing anywhere.
        const std::size_t running =
            c->side->getNumberOfRunningActions() + c->front->getNumberOfRunningActions() +
            c->back->getNumberOfRunningActions() + c->frontSit->getNumberOfRunningActions();
        EXPECT_EQ(c->PlayAnimationOfKids1(code, 3), 0.0f);
        EXPECT_EQ(c->side->getNumberOfRunningActions() + c->front->getNumberOfRunningActions() +
                      c->back->getNumberOfRunningActions() + c->frontSit->getNumberOfRunningActions(),
                  running);
        EXPECT_FALSE(c->seated);
    }
}

// --- the teacher ---

struct TeacherCase {
    int code;
    Pose pose;
    // Complete picture names, ready for comparison. Unlike the kids' strips they hold no look, so
    // they can be built before the teacher exists.
    Frames frames;
};

// Toys 1 to 7 have six frames and toys 8 to 16 have five, which is why the last frame is passed
// in.
Frames teacherToy(int toy, int last) {
    return frames("Teacher_Side_Toy_" + std::to_string(toy) + "_%d.png", upTo(1, last));
}
// The food strips are all six frames long, so the number of the food is enough to build one.
Frames food(int number) {
    return frames("Teacher_Side_Food_" + std::to_string(number) + "_%d.png", upTo(1, 6));
}

class TeacherAnimationTest : public AnimationTest {};

TEST_F(TeacherAnimationTest, EveryCodePlaysOnceAndEndsInTheIdle) {
    Frames cleaning;
    // The two pictures alternate six times inside one pass, 12 frames or 1.2 s. This lets the
    // cleaning share the single-pass check with the other codes.
    for (int i = 0; i < 6; ++i)
        cleaning = cleaning + Frames{"Teacher_Side_ChairCleaning_1.png", "Teacher_Side_ChairCleaning_2.png"};
    // Different codes may share a strip: 20, 48 and 10018 all show toy 9. In the high range the
    // picture number follows from the code: 151516 to 151523 are foods 1 to 8 (code - 151515), and
    // 151526 to 151532 are toys 1 to 7 (code - 151525). 99 is the one row on the back view.
    const TeacherCase cases[] = {
        {18, kSide, teacherToy(8, 5)},
        {19, kSide, teacherToy(11, 5)},
        {20, kSide, teacherToy(9, 5)},
        {48, kSide, teacherToy(9, 5)},
        {10018, kSide, teacherToy(9, 5)},
        {21, kSide, teacherToy(12, 5)},
        {22, kSide, teacherToy(10, 5)},
        {49, kSide, teacherToy(10, 5)},
        {10019, kSide, teacherToy(10, 5)},
        {23, kSide, teacherToy(13, 5)},
        {27, kSide, teacherToy(16, 5)},
        {28, kSide, teacherToy(16, 5)},
        {29, kSide, teacherToy(16, 5)},
        {31, kSide, teacherToy(16, 5)},
        {30, kSide, teacherToy(14, 5)},
        {32, kSide, teacherToy(15, 5)},
        {99, kBack, frames("Teacher_Back_Activity_%d.png", upTo(1, 11))},
        {151515, kSide, cleaning},
        {151516, kSide, food(1)},
        {151517, kSide, food(2)},
        {151518, kSide, food(3)},
        {151519, kSide, food(4)},
        {151520, kSide, food(5)},
        {151521, kSide, food(6)},
        {151522, kSide, food(7)},
        {151523, kSide, food(8)},
        {151526, kSide, teacherToy(1, 6)},
        {151527, kSide, teacherToy(2, 6)},
        {151528, kSide, teacherToy(3, 6)},
        {151529, kSide, teacherToy(4, 6)},
        {151530, kSide, teacherToy(5, 6)},
        {151531, kSide, teacherToy(6, 6)},
        {151532, kSide, teacherToy(7, 6)},
    };
    for (const TeacherCase& k : cases) {
        SCOPED_TRACE(k.code);
        Character* teacher = make(4, 8, 7);
        teacher->PlayAnimationOfTeacher(k.code);
        expectPlays(teacher->*k.pose, k.frames, 0.1f, 1);
    }
}

TEST_F(TeacherAnimationTest, ACodeWithoutARowLeavesEverythingAlone) {
    // Each value lies just past a block of known codes: 24 after 23, 100 after 99, 151524 after
    // the last food and 151533 after the last toy.
    for (int code : {24, 100, 151524, 151533}) {
        SCOPED_TRACE(code);
        Character* teacher = make(5, 8, 4);
        // extraPose is looked at in place of frontSit, which the pose table in model_test.cpp
        // marks as absent for kind 8.
        ek::Sprite* poses[] = {teacher->front, teacher->side, teacher->back, teacher->extraPose};
        std::vector<std::size_t> running;
        for (ek::Sprite* pose : poses) running.push_back(pose->getNumberOfRunningActions());
        teacher->PlayAnimationOfTeacher(code);
        for (std::size_t i = 0; i < running.size(); ++i)
            EXPECT_EQ(poses[i]->getNumberOfRunningActions(), running[i]);
    }
}

TEST_F(TeacherAnimationTest, BackWorkLeavesTheSideViewRunningAndANewCodeReplacesTheOld) {
    Character* teacher = make(4, 8, 7);
    teacher->PlayAnimationOfTeacher(18);
    teacher->PlayAnimationOfTeacher(99);
    // 99 works on the back view and stops nothing on the side view, so the strip begun by 18 must
    // still be the one action there.
    EXPECT_EQ(teacher->side->getNumberOfRunningActions(), 1u);  // the toy, not its breathing
    teacher->PlayAnimationOfTeacher(151526);                    // replaces the toy at once
    // The new toy has to show its first picture from this moment on. Were it queued behind toy 8,
    // the first frames would not match.
    expectPlays(teacher->side, teacherToy(1, 6), 0.1f, 1);
}

// --- the newborns ---

class BabyAnimationTest : public AnimationTest {
protected:
    ek::Sprite* newborn() {
        // The sheet has to be loaded first, since the sprite is made from a frame name that is
        // looked up in the cache. The baby starts with look 1, while the tests ask for other
        // looks, so their pictures can come from the animation alone.
        ek::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("BabySpriteSheet.plist");
        ek::Sprite* baby = ek::Sprite::createWithSpriteFrameName("Baby_Normal_1_1.png");
        scene()->addChild(baby);
        return baby;
    }
};

TEST_F(BabyAnimationTest, TypesPlayTheirFramesAndTheShortOnesReturnToTheIdle) {
    struct Case {
        int type;
        const char* format;
        // Five passes of three 0.2 s frames take 3 s, after which the idle takes over. Crying has
        // no end of its own.
        unsigned loops;
    } cases[] = {{1, "Baby_Happy_4_%d.png", 5},
                 {3, "Baby_Thinking_4_%d.png", 5},
                 {2, "Baby_Cry_4_%d.png", kUntilStopped}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        ek::Sprite* baby = newborn();
        PlayAnimationOfBaby(baby, k.type, 4);
        // A baby is a bare sprite without an animDone flag. The return to the idle is therefore
        // recognised by the picture, which must be one of the normal set for the same look.
        expectPlays(baby, frames(k.format, {1, 2, 3}), 0.2f, k.loops, 0, [baby] {
            return animtest::showsOneOf(
                baby, {"Baby_Normal_4_1.png", "Baby_Normal_4_2.png", "Baby_Normal_4_3.png"});
        });
    }
}

TEST_F(BabyAnimationTest, IdleStripsHoldEightToFifteenCopies) {
    struct Case {
        int type;
        const char* name;
    } cases[] = {
        {0, "Baby_Normal_2_%d.png"}, {4, "Baby_Towel_2_%d.png"}, {27, "Baby_Normal_Pacifire_2_%d.png"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        ek::Sprite* baby = newborn();
        // The first strip draws 7 at every test (bound 15), the second 0 (bound 8).
        std::vector<uint32_t> draws(15, 7);
        // One draw is used for each copy, so the script holds 15 + 8 = 23 values.
        draws.insert(draws.end(), 8, 0);
        scriptRandom(draws);
        PlayAnimationOfBaby(baby, k.type, 2);
        // The strip is built during the call, so all draws must be gone as soon as it returns. A
        // leftover would mean fewer copies than planned.
        EXPECT_EQ(unusedRandom(), 0u);
        const Frames f = frames(k.name, {1, 2, 3});
        // One pass is 15 + 1 + 8 + 1 = 25 frames, or 5 s. Picture 3 closes both runs of copies.
        expectPlays(baby, times(f[0], 15) + Frames{f[2]} + times(f[1], 8) + Frames{f[2]}, 0.2f, kUntilStopped,
                    0, [] { return false; });
    }
}

TEST_F(BabyAnimationTest, ATypeWithoutARowOnlyBreathesOnItsPicture) {
    ek::Sprite* baby = newborn();
    // A happy strip with look 3 runs first, so the baby shows a picture other than the one it was
    // made with. After 0.5 s the third frame is up, which lasts from 0.4 to 0.6 s.
    PlayAnimationOfBaby(baby, 1, 3);
    advanceTo(now + 0.5);
    ek::SpriteFrame* shown = baby->getSpriteFrame();
    PlayAnimationOfBaby(baby, 18, 3);
    advanceTo(now + 2.25);
    // Had the happy strip gone on, the picture would have changed about eleven times in 2.25 s.
    // The same frame shows that type 18 stopped it and chose no picture of its own.
    EXPECT_EQ(baby->getSpriteFrame(), shown);
    EXPECT_TRUE(animtest::breathes(baby));
    // The single action left is the breathing, so the old strip has been removed and not merely
    // covered.
    EXPECT_EQ(baby->getNumberOfRunningActions(), 1u);
}

}  // namespace
