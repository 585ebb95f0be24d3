// Idles and moods: the mood chosen from the heart bar and its crossings, the places without moods,
// the mothers' idle branches, the kids', workers' and doctor's idles, the gestures and typing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationTestKit.h"

namespace {

using animtest::AnimationTest;
using animtest::breathes;
using animtest::Frames;
using animtest::frames;
using animtest::kUntilStopped;
using animtest::operator+;
using animtest::shows;
using animtest::times;
using animtest::upTo;

// Goes to make() as its last argument, so the value must match the mother whose name stands in the
// expected frames.
enum Mother { kVevivo, kZazor, kDudodu };

// Fixture for idles and moods. A test builds a character with make(), sets its flags, place or
// heart bar, calls an idle or mood, then checks either the frame shown or the whole strip through
// expectPlays(). Where a strip depends on random draws, the test scripts them first.
class IdleMoodTest : public AnimationTest {
protected:
    // A pregnant Vevivo in the delivery ward, her heart bar at `heart`.
    Character* mother(int number = 3, bool pregnant = true, Mother who = kVevivo) {
        // The arguments are area, kind and role. A mother is kind 1, with role 5 in area 2 and
        // role 2 in the other areas.
        Character* c = make(number, 1, number == 2 ? 5 : 2, pregnant, who);
        return c;
    }
    // Writes the bar directly and starts no mood itself. A test must then call NormalAnimation(-1)
    // or let a frame pass.
    static void setHeart(Character* c, float percent) { c->bubble->mainProgress->setPercentage(percent); }
    // Fills the look number of this character into a frame name, so the expected name fits
    // whichever sitting look she was given. A name without %d can go through it too.
    std::string sit(const Character* c, const std::string& format) {
        return animtest::fillLook(format, c->sitLook);
    }
    // A stop condition that is never met, for strips that loop until something else stops them.
    static auto never() {
        return [] { return false; };
    }
};

TEST_F(IdleMoodTest, TheHeartBarPicksTheMood) {
    // The values sit on both sides of each limit, and a limit belongs to the lower mood: 81 is
    // happy and 80 plain, 41 plain and 40 sad, 21 sad and 20 angry.
    struct Case {
        float heart;
        const char* bed;  // happy 2, plain idle 1, sad 3, angry 4
    } cases[] = {{100, "Vevivo_Sleep_P_2.png"}, {81, "Vevivo_Sleep_P_2.png"}, {80, "Vevivo_Sleep_P_1.png"},
                 {41, "Vevivo_Sleep_P_1.png"},  {40, "Vevivo_Sleep_P_3.png"}, {21, "Vevivo_Sleep_P_3.png"},
                 {20, "Vevivo_Sleep_P_4.png"},  {0, "Vevivo_Sleep_P_4.png"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.heart);
        // A new mother for each value, so a bed frame left by the previous mood cannot pass the
        // check.
        Character* c = mother();
        setHeart(c, k.heart);
        c->NormalAnimation(-1);
        EXPECT_TRUE(shows(c->bed, k.bed));
    }
    // Fixed moods: 0 plain, 1 happy, 2 sad, 3 angry, whatever the bar says.
    const char* fixed[] = {"Vevivo_Sleep_P_1.png", "Vevivo_Sleep_P_2.png", "Vevivo_Sleep_P_3.png",
                           "Vevivo_Sleep_P_4.png"};
    for (int mood = 0; mood < 4; ++mood) {
        SCOPED_TRACE(mood);
        Character* c = mother();
        // 60 lies in the plain band, so moods 1 to 3 show that the argument overrides the bar.
        // Mood 0 gives the same bed frame either way.
        setHeart(c, 60);
        c->NormalAnimation(mood);
        EXPECT_TRUE(shows(c->bed, fixed[mood]));
    }
}

TEST_F(IdleMoodTest, EachCrossingOfTheBubbleSendsItsMoodOnce) {
    Character* c = mother();
    EXPECT_TRUE(shows(c->bed, "Vevivo_Sleep_P_2.png"));  // happy in the bubble's first frame
    // A null bed means that no new mood is due because the bar stayed within its band. The bar
    // falls from step to step: 80.5 already counts as plain and 40.5 as sad, just as 80 and 40 do
    // in the table of the first test.
    struct Step {
        float heart;
        const char* bed;
    } steps[] = {{80.5f, "Vevivo_Sleep_P_1.png"}, {60, nullptr},
                 {40.5f, "Vevivo_Sleep_P_3.png"}, {30, nullptr},
                 {15, "Vevivo_Sleep_P_4.png"},    {10, nullptr}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.heart);
        // Without the marker, a mood sent twice would look the same as one sent once. At 60 the
        // bed must still show the marker, since plain was already sent at 80.5.
        c->bed->setSpriteFrame("Vevivo_Sleep_N_1.png");  // a marker no mood shows
        setHeart(c, step.heart);
        // The bubble compares the bar with its bands during a frame, so the new value has no
        // effect until one has run.
        frame();
        EXPECT_TRUE(shows(c->bed, step.bed ? step.bed : "Vevivo_Sleep_N_1.png"));
    }
}

TEST_F(IdleMoodTest, NoMoodShowsAtTheCashQueueOrInTheDeliveryBeds) {
    // A point number has a meaning only together with its area: 56 shows moods in area 3, while
    // the next test lists it as moodless in area 1.
    struct Case {
        int area;
        int point;
        bool shows;
    } cases[] = {{1, 57, false}, {1, 59, false}, {2, 62, false}, {2, 65, false}, {3, 13, false},
                 {3, 54, false}, {1, 7, true},   {2, 12, true},  {3, 56, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.area) + "/" + std::to_string(k.point));
        Character* c = mother(k.area);
        c->setDestination(k.point);
        for (void (Character::*mood)() :
             {&Character::HappyAnimation, &Character::SadAnimation, &Character::AngryAnimation}) {
            c->bed->setSpriteFrame("Vevivo_Sleep_N_1.png");
            // Clears the strip left by the idle or by the previous mood, so that any action found
            // afterwards was started by this mood.
            c->frontSit->stopAllActions();
            (c->*mood)();
            // Bed and sitting pose must agree: either both take the mood or both stay as they
            // were.
            EXPECT_EQ(!shows(c->bed, "Vevivo_Sleep_N_1.png"), k.shows);
            EXPECT_EQ(c->frontSit->getNumberOfRunningActions() > 0, k.shows);
        }
    }
}

TEST_F(IdleMoodTest, EveryMoodlessPointOfEveryArea) {
    const std::vector<std::pair<int, std::vector<int>>> moodless = {{1, {56, 57, 58, 59}},
                                                                    {2, {62, 63, 64, 65}},
                                                                    {3, {12, 13, 14, 52, 53, 54, 55}},
                                                                    {4, {2, 3, 4, 5}},
                                                                    {5, {60, 61, 62, 63}}};
    // Each area's next point past its list shows the mood again.
    const int beyond[] = {60, 66, 56, 6, 64};
    // For each area, the listed points must stay still and the first point after them must react,
    // which pins the upper end of the range.
    for (std::size_t a = 0; a < moodless.size(); ++a) {
        const int area = moodless[a].first;
        std::vector<std::pair<int, bool>> cases;
        for (int point : moodless[a].second) cases.push_back({point, false});
        cases.push_back({beyond[a], true});
        // Area 3 has two ranges, 12 to 14 and 52 to 55. The table of next points covers the end of
        // the second, so 15 is added for the end of the first.
        if (area == 3) cases.push_back({15, true});
        for (const auto& [point, shows] : cases) {
            SCOPED_TRACE(std::to_string(area) + "/" + std::to_string(point));
            Character* c = mother(area);
            c->setDestination(point);
            c->frontSit->stopAllActions();
            // One mood is enough here, since the test before this one runs all three through the
            // same kind of check.
            c->SadAnimation();
            EXPECT_EQ(c->frontSit->getNumberOfRunningActions() > 0, shows);
        }
    }
}

TEST_F(IdleMoodTest, TheDeliveryGownKeepsAPregnantMothersBedFrame) {
    // While gowned, a pregnant Dudodu keeps her bed frame in all three moods. Without the
    // pregnancy, happy and sad change it, and angry still leaves it alone.
    struct Case {
        bool pregnant;
        void (Character::*mood)();
        const char* bed;  // null: kept
    } cases[] = {{true, &Character::HappyAnimation, nullptr},
                 {true, &Character::SadAnimation, nullptr},
                 {true, &Character::AngryAnimation, nullptr},
                 {false, &Character::HappyAnimation, "Dudodu_Sleep_N_2.png"},
                 {false, &Character::SadAnimation, "Dudodu_Sleep_N_3.png"},
                 {false, &Character::AngryAnimation, nullptr}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pregnant);
        Character* c = mother(3, k.pregnant, kDudodu);
        c->gowned = true;
        c->bed->setSpriteFrame("Dudodu_Sit_N_1.png");
        // A second marker, for the eyes. In the happy mood they must change together with the bed
        // frame or not at all.
        c->eyes->setSpriteFrame("Dudodu_Other_EB.png");
        (c->*k.mood)();
        EXPECT_TRUE(shows(c->bed, k.bed ? k.bed : "Dudodu_Sit_N_1.png"));
        if (k.mood == &Character::HappyAnimation) {
            EXPECT_TRUE(shows(c->eyes, k.bed ? "Dudodu_Happy_EB.png" : "Dudodu_Other_EB.png"));
        }
    }
}

TEST_F(IdleMoodTest, ASelectedMotherKeepsWhatSheShows) {
    Character* c = mother();
    c->ShowSittingCharacter(ek::Vec2(0, 0));
    // The glow marks her as selected, and it goes on before the marker and the action count are
    // taken, so whatever it starts is already counted.
    c->EnabledGlow();
    c->bed->setSpriteFrame("Vevivo_Sleep_N_1.png");
    const std::size_t running = c->frontSit->getNumberOfRunningActions();
    // At 10 the bar would call for the angry bed frame, so the marker survives only if the
    // selection blocks the mood.
    setHeart(c, 10);
    c->NormalAnimation(-1);
    EXPECT_TRUE(shows(c->bed, "Vevivo_Sleep_N_1.png"));
    EXPECT_EQ(c->frontSit->getNumberOfRunningActions(), running);
}

// Checks which flags win when several are set. A pregnant mother without a gown gets the plain
// pregnant idle even while carrying. For one who is not pregnant, carrying outranks the gown: with
// gown, baby and seat all set, the baby frames show and the eyes stay in place.
TEST_F(IdleMoodTest, TheMothersIdleBranch) {
    struct Case {
        const char* name;
        bool pregnant, gowned, carrying, seated;
        const char* front;  // %d: the baby tag
        const char* bed;
        bool eyesAway;
    } cases[] = {
        {"A", true, true, false, false, "Vevivo_Front_Stand_P_1.png", "Vevivo_Half_Sleep_P_1.png", true},
        {"A seated", true, true, false, true, "Vevivo_Front_Stand_P_1.png", "Vevivo_Sit_P_1.png", true},
        {"B", true, false, true, false, "Vevivo_Front_Walk_P_1.png", "Vevivo_Sleep_P_1.png", false},
        {"C", false, false, true, false, "Vevivo_Front_WB_N_%d_1.png", "Vevivo_SitWithBaby_%d_1.png", false},
        {"D", false, true, false, false, "Vevivo_Front_Stand_P_1.png", "Vevivo_HalfSleep_N_1.png", true},
        {"D seated", false, true, false, true, "Vevivo_Front_Stand_P_1.png", "Vevivo_Sit_N_1.png", true},
        {"D before C", false, true, true, true, "Vevivo_Front_WB_N_%d_1.png", "Vevivo_SitWithBaby_%d_1.png",
         false},
        {"E", false, false, false, false, "Vevivo_Front_Walk_N_1.png", "Vevivo_Sleep_N_1.png", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Character* c = mother(3, k.pregnant);
        c->gowned = k.gowned;
        c->carrying = k.carrying;
        c->seated = k.seated;
        // Read before the idle runs, because some branches move the eyes to (100000, 100000), far
        // out of view, and the others must leave them here.
        const ek::Vec2 eyes = c->eyes->getPosition();
        c->NormalAnimationOfCustomer();
        // The strips put up their first frame when the actions run, so one frame has to pass
        // before the sprites are read.
        frame();
        EXPECT_TRUE(shows(c->front, animtest::fillLook(k.front, c->babyTag)));
        EXPECT_TRUE(shows(c->bed, animtest::fillLook(k.bed, c->babyTag)));
        EXPECT_EQ(c->eyes->getPosition(), k.eyesAway ? ek::Vec2(100000, 100000) : eyes);
    }
}

TEST_F(IdleMoodTest, TheSittingIdleStripOfAMother) {
    Character* c = mother(1, false);
    const std::string f1 = sit(c, "Vevivo_FrontSit_P_%d_N_1.png");
    const std::string f2 = sit(c, "Vevivo_FrontSit_P_%d_N_2.png");
    const std::string f3 = sit(c, "Vevivo_FrontSit_P_%d_N_3.png");
    // Draws: the side strip first (8 frames: nine draws), then the sitting strip's short strip of 8
    // and its tail strip of 15 (sixteen draws).
    scriptRandom(std::vector<uint32_t>(9 + 9 + 16, 0));
    c->NormalAnimationOfCustomer();
    // The draws are used in order, so a strip that took one more or one fewer would shift every
    // later choice. Zero left over shows that no fewer than the 34 scripted draws were taken.
    EXPECT_EQ(unusedRandom(), 0u);
    // With zeros drawn, the short strip gets its f3 after the first f1 and nowhere else, which
    // makes 9 frames. Seven fixed frames follow.
    Frames strip{f1, f3};
    for (int i = 1; i < 8; ++i) strip.push_back(f1);
    strip = strip + Frames{f2, f1, f2, f3, f1, f2, f1};
    for (int i = 0; i < 15; ++i) {
        strip.push_back(f1);
        // In the tail, f3 follows the copies at i = 0, 7 and 14, so 15 copies become 18 frames.
        // The whole strip is 9 + 7 + 18 = 34 frames, or 6.8 s at 0.2 s each.
        if (i % 7 == 0) strip.push_back(f3);
    }
    expectPlays(c->frontSit, strip, 0.2f, kUntilStopped, 0, never());
}

TEST_F(IdleMoodTest, PlacesAndFlagsThatShortenTheIdle) {
    // A mother in the mom-care bath only breathes; the same point elsewhere gets the full idle.
    Character* c = mother(2);
    c->setDestination(11);
    // The full idle would replace this frame with Vevivo_Sleep_P_1.png, as the area 1 half below
    // shows, so its survival proves that the bed was left alone.
    c->bed->setSpriteFrame("Vevivo_Sleep_P_4.png");
    c->NormalAnimationOfCustomer();
    // Breathing shows as a change over time, so a quarter of a second has to pass before
    // breathes() can see it.
    advanceTo(now + 0.25);
    EXPECT_TRUE(shows(c->bed, "Vevivo_Sleep_P_4.png"));
    EXPECT_TRUE(breathes(c->front));
    c = mother(1);
    c->setDestination(11);
    c->bed->setSpriteFrame("Vevivo_Sleep_P_4.png");
    c->NormalAnimationOfCustomer();
    EXPECT_TRUE(shows(c->bed, "Vevivo_Sleep_P_1.png"));

    // A play-house kid whose animation still runs keeps it.
    Character* kid = make(4, 7, 6);
    kid->PlayAnimationOfKids(100008, -1, 0);
    // Action counts are taken pose by pose after the play animation has started. The loop after
    // the idle call walks the poses in the same order, so running[i] belongs to the same sprite.
    std::vector<std::size_t> running;
    for (ek::Sprite* pose : {kid->front, kid->side, kid->back, kid->frontSit})
        running.push_back(pose->getNumberOfRunningActions());
    kid->NormalAnimationOfCustomer();
    std::size_t i = 0;
    for (ek::Sprite* pose : {kid->front, kid->side, kid->back, kid->frontSit})
        EXPECT_EQ(pose->getNumberOfRunningActions(), running[i++]);

    // A park kid on a swing or a horse only breathes.
    for (int point : {24, 26, 38, 39}) {
        SCOPED_TRACE(point);
        kid = make(5, 7, 6);
        kid->setDestination(point);
        kid->front->setSpriteFrame("Kids_Front_Happy_1_1.png");
        kid->NormalAnimationOfCustomer();
        advanceTo(now + 0.25);
        EXPECT_TRUE(shows(kid->front, "Kids_Front_Happy_1_1.png"));
        EXPECT_TRUE(breathes(kid->front));
    }
}

TEST_F(IdleMoodTest, AMirroredSideViewBreathesMirrored) {
    Character* c = mother(1);
    // The side view is mirrored by a negative x scale. Breathing works on the same sprite and must
    // keep the sign, or the character would turn round while idle.
    c->side->setScaleX(-1);
    c->CharacterBrething();
    advanceTo(now + 0.25);
    EXPECT_EQ(c->side->getScaleX(), -1.0f);
    EXPECT_TRUE(breathes(c->side));
    // The front view was not mirrored and must not pick up the sign from the side view.
    EXPECT_EQ(c->front->getScaleX(), 1.0f);
}

TEST_F(IdleMoodTest, TheDoctorsIdleAlternatesAGestureAndARestWithoutBreathing) {
    Character* doctor = make(1, 3, 3);
    // Stops whatever make() started, so that the last check, no actions on the front pose, speaks
    // for the doctor's idle alone.
    for (ek::Sprite* pose : {doctor->front, doctor->side, doctor->back, doctor->extraPose})
        pose->stopAllActions();
    scriptRandom({1});  // the full-happy gesture
    doctor->NormalAnimationOfCustomer();
    // Nine frames at 0.15 s, played three times, take 4.05 s. The rest frame then shows on the
    // same sprite, and that is the stop condition given here.
    expectPlays(doctor->extraPose, frames("DoctorSide_FullHappy_%d.png", upTo(1, 9)), 0.15f, 3, 0,
                [doctor] { return shows(doctor->extraPose, "Doctor_Side_Character_Idle.png"); });
    EXPECT_FALSE(breathes(doctor->front));
    EXPECT_EQ(doctor->front->getNumberOfRunningActions(), 0u);
}

TEST_F(IdleMoodTest, TheWorkersFrontIdleVariant) {
    Character* servant = make(2, 6, 4);
    // The first draw picks the variant and the nine zeros build its strip: eight copies of the
    // first frame, then one of the second. A pass is 9 frames, or 1.8 s.
    scriptRandom({2, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // think, a strip of 8
    servant->NormalAnimationOfCustomer();
    expectPlays(servant->front,
                times("Servant_Front_Character_Think0.png", 8) + Frames{"Servant_Front_Character_Think1.png"},
                0.2f, kUntilStopped, 0, never());
    Character* teacher = make(4, 8, 7);
    // The same layout of draws for a teacher, with 1 as the variant. It leads to the N_1 frames,
    // held in the same rhythm of eight and one.
    scriptRandom({1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    teacher->NormalAnimationOfCustomer();
    expectPlays(teacher->front, times("Teacher_Front_N_1_1.png", 8) + Frames{"Teacher_Front_N_1_2.png"}, 0.2f,
                kUntilStopped, 0, never());
}

// Gestures and moods on the sitting pose: operation, mother, pregnant -> frames, time, passes.
struct GestureCase {
    const char* name;
    void (Character::*operation)();
    Mother mother;
    bool pregnant;
    // Runs are joined in order. {"..._1.png", 8} and {"..._2.png", 1} give nine frames, the first
    // picture held for 1.6 s and the second for 0.2 s.
    std::vector<std::pair<const char*, int>> runs;  // frame format (%d: sitting look), copies
    // Number of passes, or kUntilStopped for a strip that repeats without end. In the table the
    // no-no gesture is the one with a fixed count.
    unsigned loops;
};

TEST_F(IdleMoodTest, GesturesPlayTheirFrames) {
    // The mothers differ in more than their names. When angry and not pregnant, Vevivo and Zazor
    // go from frame 1 straight to nine copies of frame 3, while Dudodu passes through frame 2
    // first; each strip has 17 frames. Zazor's raised hand repeats 1, 2, 1 three times and ends on
    // frame 3, ten frames in all.
    const GestureCase cases[] = {
        {"sad P",
         &Character::SadAnimation,
         kVevivo,
         true,
         {{"Vevivo_FrontSit_Sad_P_%d_1.png", 8}, {"Vevivo_FrontSit_Sad_P_%d_2.png", 1}},
         kUntilStopped},
        {"sad N",
         &Character::SadAnimation,
         kZazor,
         false,
         {{"Zazor_FrontSit_Sad_N_%d_1.png", 8}, {"Zazor_FrontSit_Sad_N_%d_2.png", 1}},
         kUntilStopped},
        {"angry P",
         &Character::AngryAnimation,
         kZazor,
         true,
         {{"Zazor_FrontSit_Pose_%d_Angry_P_1.png", 8},
          {"Zazor_FrontSit_Pose_%d_Angry_P_2.png", 1},
          {"Zazor_FrontSit_Pose_%d_Angry_P_3.png", 8}},
         kUntilStopped},
        {"angry N Vevivo",
         &Character::AngryAnimation,
         kVevivo,
         false,
         {{"Vevivo_FrontSit_Pose_%d_Angry_N_1.png", 8}, {"Vevivo_FrontSit_Pose_%d_Angry_N_3.png", 9}},
         kUntilStopped},
        {"angry N Zazor",
         &Character::AngryAnimation,
         kZazor,
         false,
         {{"Zazor_FrontSit_Pose_%d_Angry_N_1.png", 8}, {"Zazor_FrontSit_Pose_%d_Angry_N_3.png", 9}},
         kUntilStopped},
        {"angry N Dudodu",
         &Character::AngryAnimation,
         kDudodu,
         false,
         {{"Dudodu_FrontSit_Pose_%d_Angry_N_1.png", 8},
          {"Dudodu_FrontSit_Pose_%d_Angry_N_2.png", 1},
          {"Dudodu_FrontSit_Pose_%d_Angry_N_3.png", 8}},
         kUntilStopped},
        {"no-no P",
         &Character::NoNoAnimation,
         kDudodu,
         true,
         {{"Dudodu_FrontSit_NoNo_P_1.png", 1},
          {"Dudodu_FrontSit_NoNo_P_2.png", 1},
          {"Dudodu_FrontSit_NoNo_P_1.png", 1}},
         3},
        {"no-no N",
         &Character::NoNoAnimation,
         kVevivo,
         false,
         {{"Vevivo_FrontSit_NoNo_N_1.png", 1},
          {"Vevivo_FrontSit_NoNo_N_2.png", 1},
          {"Vevivo_FrontSit_NoNo_N_1.png", 1}},
         3},
        {"hand up Vevivo",
         &Character::HandUp,
         kVevivo,
         true,
         {{"Vevivo_FrontSit_HandUp_P_1.png", 1},
          {"Vevivo_FrontSit_HandUp_P_2.png", 1},
          {"Vevivo_FrontSit_HandUp_P_1.png", 1}},
         kUntilStopped},
        {"hand up Zazor",
         &Character::HandUp,
         kZazor,
         false,
         {{"Zazor_FrontSit_HandUp_N_1.png", 1},
          {"Zazor_FrontSit_HandUp_N_2.png", 1},
          {"Zazor_FrontSit_HandUp_N_1.png", 1},
          {"Zazor_FrontSit_HandUp_N_1.png", 1},
          {"Zazor_FrontSit_HandUp_N_2.png", 1},
          {"Zazor_FrontSit_HandUp_N_1.png", 1},
          {"Zazor_FrontSit_HandUp_N_1.png", 1},
          {"Zazor_FrontSit_HandUp_N_2.png", 1},
          {"Zazor_FrontSit_HandUp_N_1.png", 1},
          {"Zazor_FrontSit_HandUp_N_3.png", 1}},
         kUntilStopped},
        {"magazine P",
         &Character::ReadMagazine,
         kDudodu,
         true,
         {{"Dudodu_FrontSit_ReadMagazine_P_1.png", 15}, {"Dudodu_FrontSit_ReadMagazine_P_2.png", 15}},
         kUntilStopped},
        {"magazine N",
         &Character::ReadMagazine,
         kZazor,
         false,
         {{"Zazor_FrontSit_ReadMagazine_N_1.png", 1},
          {"Zazor_FrontSit_ReadMagazine_N_2.png", 1},
          {"Zazor_FrontSit_ReadMagazine_N_1.png", 1}},
         kUntilStopped},
    };
    for (const GestureCase& k : cases) {
        SCOPED_TRACE(k.name);
        Character* c = mother(1, k.pregnant, k.mother);
        Frames expected;
        // The names can be filled in only once the mother exists, since they depend on her sitting
        // look.
        for (const auto& run : k.runs) expected = expected + times(sit(c, run.first), run.second);
        (c->*k.operation)();
        // A looping strip needs a stop condition, and never() keeps it from being met. A counted
        // one ends by itself: three passes of three frames at 0.2 s take 1.8 s.
        if (k.loops == kUntilStopped) {
            expectPlays(c->frontSit, expected, 0.2f, kUntilStopped, 0, never());
        } else {
            expectPlays(c->frontSit, expected, 0.2f, k.loops);
        }
    }
}

TEST_F(IdleMoodTest, MusicIsForPregnantMothersOnly) {
    Character* c = mother(1, true, kZazor);
    // Removes the idle strip, so the sitting pose plays nothing but the music.
    c->frontSit->stopAllActions();
    scriptRandom(std::vector<uint32_t>(9, 0));  // eight pairs
    c->ListenMusic();
    const std::string p1 = sit(c, "Zazor_FrontSit_Music_%d_P_1.png");
    const std::string p2 = sit(c, "Zazor_FrontSit_Music_%d_P_2.png");
    // With zeros drawn, the third picture follows the first pair alone, and seven plain pairs come
    // after it: 2 + 1 + 14 = 17 frames. Its name carries N although this mother is pregnant.
    Frames expected{p1, p2, sit(c, "Zazor_FrontSit_Music_%d_N_3.png")};
    for (int i = 1; i < 8; ++i) expected = expected + Frames{p1, p2};
    expectPlays(c->frontSit, expected, 0.2f, kUntilStopped, 0, never());

    c = mother(1, false);
    // Needed for the zero below: her idle strip would otherwise still be running and be counted.
    c->frontSit->stopAllActions();
    c->ListenMusic();
    EXPECT_EQ(c->frontSit->getNumberOfRunningActions(), 0u);
}

TEST_F(IdleMoodTest, WhoTypesAtTheCashDesk) {
    // Kind alone does not decide. The two rows of kind 8 differ in area and role: area 5 with role
    // 4 types, area 4 with role 7 does not.
    struct Case {
        int area;
        int kind;
        int role;
        const char* format;  // null: no typing
    } cases[] = {{2, 6, 4, "Servant_Side_Typing_%d.png"},
                 {1, 3, 3, "Doctor_Side_Typing_%d.png"},
                 {5, 8, 4, "Teacher_side_Type_%d.png"},
                 {4, 8, 7, nullptr},
                 {1, 1, 2, nullptr}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.area);
        Character* c = make(k.area, k.kind, k.role);
        // The side pose may already be running its idle, so a character who does not type is
        // checked for an unchanged count, not for zero.
        const std::size_t running = c->side->getNumberOfRunningActions();
        c->TypingAnimation();
        if (!k.format) {
            EXPECT_EQ(c->side->getNumberOfRunningActions(), running);
            continue;
        }
        // Frames 1, 2, 1 at 0.1 s, played twice, make a burst of 0.6 s.
        expectPlays(c->side, frames(k.format, {1, 2, 1}), 0.1f, 2);
    }
}

}  // namespace
