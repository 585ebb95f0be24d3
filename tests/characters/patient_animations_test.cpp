// The patients' animations: every row of both tables with the wait the area is told, the music
// pose's shift and its way back, `seated`, and the codes without a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationTestKit.h"

namespace {

using animtest::AnimationTest;
using animtest::Frames;
using animtest::frames;
using animtest::kUntilStopped;
using animtest::operator+;
using animtest::times;
using Pose = ek::Sprite* Character::*;

// The values go to make as its last argument and are printed as plain numbers in the trace, so
// "mother 1" in a failure means kZazor.
enum Mother { kVevivo, kZazor, kDudodu };

// Eleven frames, with picture 2 held for seven of them. At the table's 0.15 s a frame one pass
// lasts 11 * 0.15 = 1.65 s. The format carries the mother's name and the N or P part, so only the
// picture number is filled in here.
Frames eating(const std::string& format) {
    return frames(format, {0, 1, 2, 2, 2, 2, 2, 2, 2, 1, 0});
}
Frames music(const std::string& format) {
    return frames(format, {1, 1, 1, 1, 1, 1, 1, 2, 3, 3, 3, 3, 3, 3, 3});
}

// One row: who is made, the code she is given, and what must follow. The pose is a pointer to
// member because the character doesn't exist yet when the table is built; it is resolved later
// with c->*k.pose. The wait is written out by hand, since it doesn't always equal frames * delay *
// loops.
struct PatientCase {
    int area;
    Mother mother;
    bool pregnant;
    int code;
    Pose pose;
    Frames frames;
    float delay;
    unsigned loops;
    float wait;
    bool seats;
};

class PatientAnimationTest : public AnimationTest {
protected:
    // The third argument of make depends on the area: 5 in area 2 and 2 in the others. Rows for
    // areas 1 and 3 therefore share one kind of character.
    Character* mother(int number, Mother who, bool pregnant) {
        return make(number, 1, number == 2 ? 5 : 2, pregnant, who);
    }
};

// The same code can mean different things by area: 40 plays the music pose in area 2 but the
// sandwich in bed in areas 1 and 3, so each row names its area.
TEST_F(PatientAnimationTest, EveryRowPlaysItsFramesAndAnswersItsWait) {
    // The wait may be shorter than the animation. Eating loops 9 times but answers 11.55 s, which
    // is 7 passes of 1.65 s; the half sleep loops 3 times 1.5 s but answers 3.0 s, two passes.
    // Music matches exactly: 4 * 1.5 = 6.0 s. An animation that runs until stopped still answers a
    // finite 2.0 s.
    const PatientCase cases[] = {
        {2, kVevivo, false, 15, &Character::extraPose, eating("Vevivo_Side-Eat_N_%d.png"), 0.15f, 9, 11.55f,
         false},
        {2, kZazor, true, 20, &Character::extraPose, eating("Zazor_Side-Eat_P_%d.png"), 0.15f, 9, 11.55f,
         false},
        {2, kDudodu, false, 22, &Character::extraPose, eating("Dudodu_Side-Eat_N_%d.png"), 0.15f, 9, 11.55f,
         false},
        {2, kVevivo, true, 34, &Character::extraPose, eating("Vevivo_Side-Eat_P_%d.png"), 0.15f, 9, 11.55f,
         false},
        {2, kZazor, false, 47, &Character::extraPose, eating("Zazor_Side-Eat_N_%d.png"), 0.15f, 9, 11.55f,
         false},
        {2, kDudodu, true, 54, &Character::extraPose, eating("Dudodu_Side-Eat_P_%d.png"), 0.15f, 9, 11.55f,
         false},
        {2, kVevivo, true, 21, &Character::extraPose, eating("Vevivo_Side_P_Drink_Apple_%d.png"), 0.15f, 9,
         11.55f, false},
        {2, kZazor, false, 60, &Character::extraPose, eating("Zazor_Side_N_Drink_Guava_%d.png"), 0.15f, 9,
         11.55f, false},
        {2, kDudodu, true, 61, &Character::extraPose, eating("Dudodu_Side_P_Drink_Banana_%d.png"), 0.15f, 9,
         11.55f, false},
        {2, kVevivo, false, 40, &Character::frontSit, music("Vevivo_FrontSit_Music_3_N_%d.png"), 0.1f, 4,
         6.0f, false},
        {2, kDudodu, true, 42, &Character::frontSit, music("Dudodu_FrontSit_Music_3_P_%d.png"), 0.1f, 4, 6.0f,
         false},
        // Every other area: in bed.
        {3, kVevivo, true, 34, &Character::bed, frames("Vevivo_Sit_Drink_P_%d.png", {1, 1, 2, 2}), 0.2f, 2,
         2.0f, false},
        {3, kZazor, true, 38, &Character::bed, frames("Zazor_Sit_Orange_%d.png", {1, 2}), 0.2f, 10, 4.0f,
         true},
        {3, kDudodu, false, 39, &Character::bed, frames("Dudodu_Sit_Apple_P_%d.png", {1, 2}), 0.2f, 10, 4.0f,
         true},
        {3, kVevivo, false, 40, &Character::bed, frames("Vevivo_Sit_Sandwich_%d.png", {1, 2}), 0.2f, 10, 4.0f,
         true},
        {3, kZazor, true, 42, &Character::bed,
         times("Zazor_Half_Sleep_P_1.png", 7) + Frames{"Zazor_Half_Sleep_P_2.png"} +
             times("Zazor_Half_Sleep_P_3.png", 7),
         0.1f, 3, 3.0f, false},
        {3, kVevivo, true, 13, &Character::bed,
         times("Vevivo_Sit_N_1.png", 15) + Frames{"Vevivo_Sit_N_2.png"}, 0.2f, kUntilStopped, 2.0f, false},
        {3, kDudodu, false, 59, &Character::bed,
         times("Dudodu_Sit_N_1.png", 15) + Frames{"Dudodu_Sit_N_2.png"}, 0.2f, kUntilStopped, 2.0f, false},
        {1, kZazor, true, 40, &Character::bed, frames("Zazor_Sit_Sandwich_%d.png", {1, 2}), 0.2f, 10, 4.0f,
         true},
    };
    for (const PatientCase& k : cases) {
        SCOPED_TRACE("area " + std::to_string(k.area) + ", code " + std::to_string(k.code) + ", mother " +
                     std::to_string(k.mother));
        Character* c = mother(k.area, k.mother, k.pregnant);
        // A fatal check, because the next lines dereference the pointer.
        ASSERT_NE(c, nullptr);
        // The call under test happens inside this check; the two checks after it read the state it
        // leaves behind, so it has to come first.
        EXPECT_FLOAT_EQ(c->PlayAnimationOfPatient(k.code), k.wait);
        EXPECT_EQ(c->seated, k.seats);
        expectPlays(c->*k.pose, k.frames, k.delay, k.loops);
    }
}

TEST_F(PatientAnimationTest, TheMusicPoseShiftsByItsOffsetAndBackAtTheEnd) {
    struct Case {
        bool pregnant;
        ek::Vec2 offset;
    } cases[] = {{false, ek::Vec2(0, 15)}, {true, ek::Vec2(5, 25)}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pregnant);
        Character* c = mother(2, kZazor, k.pregnant);
        // The start is away from the origin, so a pose put back at (0, 0) instead of at its former
        // place would fail. With the offset (5, 25) the shifted place is (15, 35).
        c->frontSit->setPosition(ek::Vec2(10, 10));
        c->PlayAnimationOfPatient(41);
        EXPECT_EQ(c->frontSit->getPosition(), ek::Vec2(10, 10) + k.offset);
        advanceTo(now + 5.9);  // four passes of 1.5 s
        EXPECT_EQ(c->frontSit->getPosition(), ek::Vec2(10, 10) + k.offset);
        // Together with the 5.9 s before it this makes 6.1 s, just past the 6.0 s end of the last
        // pass.
        advanceTo(now + 0.2);
        EXPECT_EQ(c->frontSit->getPosition(), ek::Vec2(10, 10));
    }
}

TEST_F(PatientAnimationTest, InTheMomCareAreaACodeWithoutARowDoesNothing) {
    // 13, 59 and 38 do have rows in area 3, so they show that area 2 doesn't fall back to the bed
    // table; 99 appears in neither table here.
    for (int code : {13, 59, 38, 99}) {
        SCOPED_TRACE(code);
        Character* c = mother(2, kVevivo, true);
        // The count is taken before the call and compared afterwards, so actions that a new
        // character already runs don't matter; only a change in their number does.
        const std::size_t running = c->extraPose->getNumberOfRunningActions() +
                                    c->frontSit->getNumberOfRunningActions() +
                                    c->bed->getNumberOfRunningActions();
        EXPECT_EQ(c->PlayAnimationOfPatient(code), 0.0f);
        EXPECT_EQ(c->extraPose->getNumberOfRunningActions() + c->frontSit->getNumberOfRunningActions() +
                      c->bed->getNumberOfRunningActions(),
                  running);
        EXPECT_FALSE(c->seated);
    }
}

}  // namespace
