// The workers' timed animations: every row of each area's table, with the wait the area is told,
// the bath picture, the salad sound, and the codes without a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationTestKit.h"
#include "audio/AudioEngine.h"

namespace {

using animtest::AnimationTest;
using animtest::Frames;
using animtest::frames;
using animtest::kUntilStopped;
using animtest::times;
using animtest::upTo;
using animtest::operator+;
using Pose = ek::Sprite* Character::*;

// The two numbers go to make after the area, kind first and then role. They are separate because
// they can differ: the servant is kind 6 but role 4, and he shares that role with the teacher, who
// is kind 8.
struct Worker {
    int kind;
    int role;
};
const Worker kDoctor{3, 3};
const Worker kServant{6, 4};
const Worker kTeacher{8, 4};

// One row of the tables: area, who and code go in, and the other fields are what must come out.
// The wait has its own field because it is not always the playing time. Two frames of 0.1 s played
// twice take 0.4 s for the servant's code 20, yet the area is told 0.5 s.
struct WorkCase {
    int area;
    Worker who;
    int code;
    // A pointer to a member rather than to a sprite, because the table is built before any worker
    // exists. The loop binds it to the worker it has just made.
    Pose pose;
    Frames frames;
    float delay;
    // kUntilStopped marks a row that repeats without end. For such a row the wait is that of one
    // pass: code 21 answers 0.5 s for five frames of 0.1 s.
    unsigned loops;
    float wait;
};

const Frames kActivity = frames("Doctor_Back_Activity_%d.png", upTo(1, 5));
const Frames kMilk = frames("Back_Maingirl-Milk_Coffee_Egg_%d.png", {0, 1});
// Only the toy number is put into the name here. The %d stays for frames to fill in, so toy(8)
// asks for "Teacher_Side_Toy_8_%d.png" with the numbers from upTo(1, 5).
Frames toy(int number) {
    return frames("Teacher_Side_Toy_" + std::to_string(number) + "_%d.png", upTo(1, 5));
}
// The opening frames run once, then pictures 4 and 5 alternate. The 25 rounds add 50 frames, which
// is 5 s at 0.1 s each, while the row's wait is only 1.5 s. The area is therefore answered long
// before the animation has run out.
Frames feeding() {
    Frames tail;
    for (int i = 0; i < 25; ++i)
        tail = tail + Frames{"Doctor_Side_Feeding_4.png", "Doctor_Side_Feeding_5.png"};
    return frames("Doctor_Side_Feeding_%d.png", upTo(1, 5)) + tail;
}

class WorkAnimationTest : public AnimationTest {};

// The area is part of the key, not only the code. Code 25 gives the doctor his back view without
// end in areas 1 and 4, but ten passes of the powder on his side view in area 3. A row moved to
// another area must be checked there again.
TEST_F(WorkAnimationTest, EveryRowPlaysItsFramesAndAnswersItsWait) {
    // Code 99 is an ordinary row here and no sign of a fallback for unknown codes: the doctor has
    // it in area 1, where codes 29 and 50 do nothing, and the park has no such row.
    const WorkCase cases[] = {
        // The doctor, play area 1 (and every area but 2 and 5).
        {1, kDoctor, 1, &Character::side, frames("Doctor_Side_ChairCleaning_%d.png", upTo(1, 3)), 0.1f, 3,
         0.9f},
        {1, kDoctor, 3, &Character::side, frames("Doctor_Side_ChairCleaning_%d.png", upTo(1, 3)), 0.1f, 3,
         0.9f},
        {1, kDoctor, 4, &Character::back, frames("Doctor_Back_BedClening_%d.png", {1, 2, 1, 2, 1}), 0.1f, 2,
         1.0f},
        {1, kDoctor, 6, &Character::back, frames("Doctor_Back_BedClening_%d.png", {1, 2, 1, 2, 1}), 0.1f, 2,
         1.0f},
        {1, kDoctor, 10, &Character::extraPose, frames("Doctor_Cross_Thinking_%d.png", upTo(1, 7)), 0.1f, 2,
         1.4f},
        {1, kDoctor, 21, &Character::side, frames("Doctor_Side_BP_%d.png", upTo(1, 5)), 0.1f, kUntilStopped,
         0.5f},
        {1, kDoctor, 22, &Character::back, kActivity, 0.1f, kUntilStopped, 0.5f},
        {1, kDoctor, 23, &Character::back, kActivity, 0.1f, 2, 1.0f},
        {1, kDoctor, 26, &Character::back, kActivity, 0.1f, 2, 1.0f},
        {1, kDoctor, 24, &Character::side, frames("Doctor_Side_Stethoscope_%d.png", upTo(1, 12)), 0.1f, 1,
         1.2f},
        {1, kDoctor, 25, &Character::back, kActivity, 0.1f, kUntilStopped, 0.5f},
        {1, kDoctor, 27, &Character::side,
         frames("Doctor_Side_Injection_%d.png", upTo(1, 7)) + times("Doctor_Side_Injection_7.png", 3), 0.1f,
         1, 1.0f},
        {1, kDoctor, 28, &Character::side,
         frames("Doctor_Side_Thermometer_%d.png", upTo(1, 5)) + times("Doctor_Side_Thermometer_5.png", 2),
         0.1f, 1, 0.7f},
        {1, kDoctor, 30, &Character::side, frames("Doctor_Side_Spoon_%d.png", upTo(1, 8)), 0.1f, 1, 0.8f},
        {1, kDoctor, 31, &Character::side, frames("Doctor_Side_Medicine1_%d.png", upTo(1, 5)), 0.1f, 1, 0.5f},
        {1, kDoctor, 32, &Character::side, frames("Doctor_Side_Medicine2_%d.png", upTo(1, 5)), 0.1f, 1, 0.5f},
        {1, kDoctor, 33, &Character::side, frames("Doctor_Side_Medicine3_%d.png", upTo(1, 7)), 0.1f, 1, 0.7f},
        {1, kDoctor, 34, &Character::side, frames("Doctor_Side_Medicine4_%d.png", upTo(1, 7)), 0.1f, 1, 0.7f},
        {1, kDoctor, 51, &Character::extraPose, frames("Doctor_Cross_Writting_%d.png", upTo(1, 7)), 0.1f, 1,
         0.7f},
        {1, kDoctor, 99, &Character::back, kActivity, 0.1f, 1, 0.5f},
        {4, kDoctor, 25, &Character::back, kActivity, 0.1f, kUntilStopped, 0.5f},
        {4, kDoctor, 28, &Character::side,
         frames("Doctor_Side_Thermometer_%d.png", upTo(1, 5)) + times("Doctor_Side_Thermometer_5.png", 2),
         0.1f, 1, 0.7f},
        // The delivery ward's own rows, and the doctor's rows it shares.
        {3, kDoctor, 25, &Character::side, frames("Doctor_Side_Powder_%d.png", {1, 2}), 0.1f, 10, 2.0f},
        {3, kDoctor, 28, &Character::side, frames("Doctor_Side_Powder_%d.png", {1, 2}), 0.1f, 10, 2.0f},
        {3, kDoctor, 29, &Character::side, feeding(), 0.1f, 1, 1.5f},
        {3, kDoctor, 10, &Character::extraPose, frames("Doctor_Cross_Thinking_%d.png", upTo(1, 7)), 0.1f, 2,
         1.4f},
        {3, kDoctor, 30, &Character::side, frames("Doctor_Side_Spoon_%d.png", upTo(1, 8)), 0.1f, 1, 0.8f},
        {3, kDoctor, 99, &Character::back, kActivity, 0.1f, 1, 0.5f},
        // The servant, play area 2.
        {2, kServant, 13, &Character::back, kMilk, 0.1f, 4, 0.8f},
        {2, kServant, 21, &Character::back, kMilk, 0.1f, 4, 0.8f},
        {2, kServant, 22, &Character::back, kMilk, 0.1f, 4, 0.8f},
        {2, kServant, 99, &Character::back, kMilk, 0.1f, 4, 0.8f},
        {2, kServant, 15, &Character::side, frames("Side_Maingirl-Cuter_%d.png", {0, 1}), 0.1f, 5, 1.0f},
        {2, kServant, 20, &Character::side, frames("Side_Maingirl-Chocolate_%d.png", {0, 1}), 0.1f, 2, 0.5f},
        {2, kServant, 40, &Character::side, frames("Side_Maingirl-Head_Pone_%d.png", upTo(0, 7)), 0.1f, 1,
         0.7f},
        {2, kServant, 42, &Character::side, frames("Side_Maingirl-Head_Pone_%d.png", upTo(0, 7)), 0.1f, 1,
         0.7f},
        {2, kServant, 50, &Character::front, frames("Servant_Front_Work_%d.png", upTo(0, 2)), 0.1f, 4, 0.5f},
        {2, kServant, 54, &Character::back, frames("Servant_Back_Character_Cleaning%d.png", {0, 1}), 0.1f, 2,
         0.5f},
        // The park's toy rows.
        {5, kTeacher, 18, &Character::side, toy(8), 0.1f, 1, 0.5f},
        {5, kTeacher, 20, &Character::side, toy(9), 0.1f, 1, 0.5f},
        {5, kTeacher, 10019, &Character::side, toy(9), 0.1f, 1, 0.5f},
        {5, kTeacher, 22, &Character::side, toy(10), 0.1f, 1, 0.5f},
        {5, kTeacher, 10018, &Character::side, toy(10), 0.1f, 1, 0.5f},
        {5, kTeacher, 23, &Character::side, toy(13), 0.1f, 1, 0.5f},
        {5, kTeacher, 27, &Character::side, toy(19), 0.3f, 1, 1.5f},
        {5, kTeacher, 28, &Character::side, toy(17), 0.1f, 1, 0.5f},
        {5, kTeacher, 29, &Character::side, toy(15), 0.1f, 1, 0.5f},
        {5, kTeacher, 30, &Character::side, toy(14), 0.1f, 1, 0.5f},
        {5, kTeacher, 31, &Character::side, toy(16), 0.1f, 1, 0.5f},
        {5, kTeacher, 32, &Character::side, toy(18), 0.1f, 1, 0.5f},
    };
    for (const WorkCase& k : cases) {
        // Every row fails on the same few lines below, so the trace is what tells which area and
        // code went wrong.
        SCOPED_TRACE("area " + std::to_string(k.area) + ", code " + std::to_string(k.code));
        // A worker is made for each row, because several rows run until stopped. With one shared
        // worker, code 21 would still be running on the side view while the next rows are checked.
        Character* worker = make(k.area, k.who.kind, k.who.role);
        ASSERT_NE(worker, nullptr);
        // The call has to come before expectPlays, which looks at what it started on the view. The
        // float comparison allows for rounding in waits worked out from 0.1f.
        EXPECT_FLOAT_EQ(worker->PlayAnimation(k.code), k.wait);
        expectPlays(worker->*k.pose, k.frames, k.delay, k.loops);
    }
}

// The codes are picked close to real rows: 29 has a row in area 3 but not in area 1, 13 belongs to
// the servant in area 2 and not to the doctor in area 4, and the park knows 10019 but not 19.
TEST_F(WorkAnimationTest, ACodeWithoutARowInTheAreaDoesNothingAndAnswersZero) {
    struct Case {
        int area;
        Worker who;
        int code;
    } cases[] = {{1, kDoctor, 29},  {1, kDoctor, 50}, {4, kDoctor, 13},  {2, kServant, 10},
                 {2, kServant, 29}, {2, kServant, 1}, {5, kTeacher, 99}, {5, kTeacher, 19}};
    for (const Case& k : cases) {
        SCOPED_TRACE("area " + std::to_string(k.area) + ", code " + std::to_string(k.code));
        Character* worker = make(k.area, k.who.kind, k.who.role);
        ek::Sprite* poses[] = {worker->front, worker->side, worker->back, worker->extraPose};
        // The counts are taken before the call because a new worker's views may already be running
        // something. The rule is that nothing changes, not that nothing runs. A view that is null
        // counts as zero both times.
        std::vector<std::size_t> running;
        for (ek::Sprite* pose : poses) running.push_back(pose ? pose->getNumberOfRunningActions() : 0);
        // Compared exactly, unlike the waits of real rows, since zero is a plain answer here and
        // not a computed time.
        EXPECT_EQ(worker->PlayAnimation(k.code), 0.0f);
        for (std::size_t i = 0; i < running.size(); ++i) {
            EXPECT_EQ(poses[i] ? poses[i]->getNumberOfRunningActions() : 0, running[i]) << "pose " << i;
        }
    }
}

TEST_F(WorkAnimationTest, ABathingMotherShowsHerBathPictureAndIdlesAtOnce) {
    struct Case {
        int mother;
        const char* picture;
    } cases[] = {
        {0, "Ph2_BathChar_Vevivo.png"}, {1, "Ph2_BathChar_Zazor.png"}, {2, "Ph2_BathChar_Dudodu.png"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.picture);
        Character* mother = make(2, 1, 5, false, k.mother);
        // This has to be set before the call, because the idle starts inside PlayAnimation and
        // depends on where she is.
        mother->setDestination(11);  // at the bath her idle only breathes
        EXPECT_EQ(mother->PlayAnimation(11), 0.0f);
        // The textures are compared by pointer. This works because a second sprite made from the
        // same file shares the texture already loaded.
        EXPECT_EQ(mother->front->getTexture(), ek::Sprite::create(k.picture)->getTexture());
        // Her idle has started: she breathes and keeps the picture.
        advanceTo(now + 0.3);
        EXPECT_TRUE(animtest::breathes(mother->side));
        EXPECT_EQ(mother->front->getTexture(), ek::Sprite::create(k.picture)->getTexture());
    }
    // The servant has no bath picture: his front view keeps its frame.
    Character* servant = make(2, 6, 4);
    // Kept before the call, so that the check holds whichever frame the servant happens to stand
    // in.
    ek::SpriteFrame* before = servant->front->getSpriteFrame();
    EXPECT_EQ(servant->PlayAnimation(12), 0.0f);
    EXPECT_EQ(servant->front->getSpriteFrame(), before);
}

TEST_F(WorkAnimationTest, TheSaladSoundStopsWhenTheCuttingEnds) {
    Character* servant = make(2, 6, 4);
    ek::AudioEngine* audio = ek::AudioEngine::getInstance();
    // Cleared after the servant is made and before he cuts, so that the single recorded call can
    // only come from PlayAnimation.
    audio->clearCalls();
    servant->PlayAnimation(15);
    // An assertion that ends the test, since the lines below read the first element and the list
    // could be empty.
    ASSERT_EQ(audio->getCalls().size(), 1u);
    EXPECT_EQ(audio->getCalls()[0].name, "playEffect");
    EXPECT_EQ(audio->getCalls()[0].file, "vegetable chop.mp3");
    const unsigned id = audio->getCalls()[0].id;
    advanceTo(now + 0.95);  // five passes of two 0.1 s frames
    EXPECT_TRUE(audio->isEffectActive(id));
    // The cutting lasts 5 x 2 x 0.1 = 1.0 s. The checks at 0.95 s and 1.05 s lie on either side of
    // that end, so a sound that stops early fails as well as one that goes on.
    advanceTo(now + 0.1);
    EXPECT_FALSE(audio->isEffectActive(id));
}

// Code 21 repeats until stopped, so the 0.5 s it answers does not end it. After 2 s, four times
// that wait, the action still runs, and it takes another pose to end it.
TEST_F(WorkAnimationTest, ALongRowEndsWhenTheAreaShowsAnotherPose) {
    Character* doctor = make(1, 3, 3);
    doctor->PlayAnimation(21);
    advanceTo(now + 2.0);
    EXPECT_EQ(doctor->side->getNumberOfRunningActions(), 1u);
    doctor->ShowSideCharacter(ek::Vec2(0, 0));  // stops the side view's actions and breathes
    advanceTo(now + 0.3);
    EXPECT_TRUE(animtest::breathes(doctor->side));
    // Picture 1 is left out of the list, so the side view may rest on it. Any of the others would
    // mean that the row is still playing.
    EXPECT_FALSE(animtest::showsOneOf(doctor->side, frames("Doctor_Side_BP_%d.png", {2, 3, 4, 5})));
}

}  // namespace
