// Character: breathing, idles, moods and gestures, and the walk cycles.
#include "characters/Character.h"
#include "characters/CharacterFrames.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "platform/Seams.h"

using namespace charframes;

namespace {

// The idle moves the eye overlay here in its gown branches, which takes it out of view without
// touching its visibility.
const ek::Vec2 kOutOfSight(100000, 100000);
constexpr float kIdleDelay = 0.2f;
constexpr float kDoctorIdleDelay = 0.15f;
// The largest 32-bit count, for steps that must be finite actions because a sequence cannot hold
// an endless one. A strip of 1.8 seconds repeated this often would last over two centuries, so in
// practice it ends when the sprite's actions are stopped.
constexpr unsigned kUntilStopped = 4294967295u;

// A mother's own name parts of her idle (after "<name>_"); index by motherIndex().
struct MotherIdleNames {
    // The strings in this struct are joined to the mother's name and an underscore, so they must
    // not carry the name themselves.
    const char* back;             // branches B and E
    const char* pregnantSideSit;  // B
    const char* plainSideSit;     // E
    const char* standingSide[2];  // B
    bool hasEyes;                 // the eye overlay's frames are hers
    bool sideInDeliveryGown;      // A: her side view loops too
};

// clang-format off
const MotherIdleNames kMotherIdle[] = {
    {"Back_Walk_1.png", "Side-Idle_P_0.png", "Sitting_Side_Idle_0.png",
     {"Side_StandN_P_1.png", "Side_StandN_P_2.png"}, true, true},
    {"Back_Normal.png", "Sitting_Side_Idle_Idle_P_0.png", "Sitting_Side_Idle_Idle_N_0.png",
     {"Side_StandN_P_1.png", "Side_StandN_P_2.png"}, false, false},
    {"Back_Walk_1.png", "Side-Idle_P_0.png", "Sitting_Side_Idle_Idle_0.png",
     {"Side_Stand_P_1.png", "Side_Stand_P_2.png"}, true, true},
};
// clang-format on

int motherIndex(int kind) {
    return kind == 1 ? 0 : kind == 2 ? 1 : 2;
}

// The places where a mood does not show (cash queues; in area 3 also the beds).
struct MoodlessPoints {
    int area;
    int points[7];
    // Rows shorter than seven points are padded with zeros. The count keeps the search out of that
    // padding, where a destination of 0 would otherwise match.
    int count;
};
const MoodlessPoints kMoodlessPoints[] = {
    {1, {56, 57, 58, 59}, 4}, {2, {62, 63, 64, 65}, 4}, {3, {12, 13, 14, 52, 53, 54, 55}, 7},
    {4, {2, 3, 4, 5}, 4},     {5, {60, 61, 62, 63}, 4},
};

// A point counts only within its own area: destination 13 hides the mood in area 3 but not in area
// 2. An area without a row hides nothing.
bool moodIsHidden(int area, int destination) {
    for (const MoodlessPoints& row : kMoodlessPoints) {
        if (row.area != area) continue;
        for (int i = 0; i < row.count; ++i) {
            if (row.points[i] == destination) return true;
        }
    }
    return false;
}

// Loops `frames` forever on the sprite at the idle pace.
void loopFrames(ek::Sprite* sprite, const Names& frames, float delay = kIdleDelay) {
    if (!sprite) return;
    if (ek::Action* loop = foreverOf(animationOf(frames, delay))) sprite->runAction(loop);
}

// A short strip of `first`, closed by `second` (none when empty), looped forever.
void loopShortStrip(ek::Sprite* sprite, const Names& first, const std::string& second = {}) {
    Names frames;
    appendStrip(frames, first, kShortStrip);
    if (!second.empty()) frames.push_back(second);
    loopFrames(sprite, frames);
}

// Who types at the cash desk, and with which frames.
struct TypingRow {
    int kind;
    int role;
    int area;  // 0: any area
    const char* frames[3];
};
// TypingAnimation plays the first row that fits kind, role and area, so a general row placed above
// a narrower one for the same kind and role would hide it.
const TypingRow kTypingRows[] = {
    {6, 4, 0, {"Servant_Side_Typing_1.png", "Servant_Side_Typing_2.png", "Servant_Side_Typing_1.png"}},
    {3, 3, 0, {"Doctor_Side_Typing_1.png", "Doctor_Side_Typing_2.png", "Doctor_Side_Typing_1.png"}},
    {8, 4, 5, {"Teacher_side_Type_1.png", "Teacher_side_Type_2.png", "Teacher_side_Type_1.png"}},
};

// Walk cycles: a frame-name format, its frame numbers and the time per frame.
struct Cycle {
    // One %d takes the frame number alone; with two, the look comes first and the frame number
    // second.
    const char* format;
    // A list in the syntax of numbersOf: "1-8" gives eight frames, which at 0.1 seconds each make
    // a cycle of 0.8 seconds.
    const char* frames;
    float delay;
};
struct WalkCycles {
    Cycle front;
    Cycle side;
    Cycle back;
};

// The mothers' cases, in the order they are chosen.
enum MotherWalk { kDelivery, kPregnantSad, kPregnant, kWithBaby, kPlainSad, kPlain, kMotherWalks };

// Name endings after "<name>_" and frame ranges, per mother: Vevivo, then Zazor and Dudodu.
// clang-format off
const WalkCycles kVevivoWalks[kMotherWalks] = {
    {{"Front_Walk_Del_P_%d.png", "1-8", 0.1f}, {"Side_Walk_Del_P_%d.png", "1-4", 0.1f}, {"Back_Del_Walk_%d.png", "1-7", 0.1f}},
    {{"Front_SadWalk_P_%d.png", "1-7", 0.1f}, {"Side_Walk_P_%d.png", "1-4", 0.1f}, {"Back_Walk_%d.png", "1-7", 0.1f}},
    {{"Front_Walk_P_%d.png", "1-7", 0.1f}, {"Side_Walk_P_%d.png", "1-4", 0.1f}, {"Back_Walk_%d.png", "1-7", 0.1f}},
    {{"Front_WalkBaby_N_%d_%d.png", "1-6", 0.1f}, {"Side_WalkBaby_N_%d_%d.png", "1-6", 0.1f}, {"Back_Walk_WB_%d.png", "1-8", 0.1f}},
    {{"Front_SadWalk_N_%d.png", "1-7", 0.1f}, {"Side_Walk_N_%d.png", "1-4", 0.1f}, {"Back_Walk_%d.png", "1-7", 0.1f}},
    {{"Front_Walk_N_%d.png", "1-7", 0.1f}, {"Side_Walk_N_%d.png", "1-4", 0.1f}, {"Back_Walk_%d.png", "1-7", 0.1f}},
};
// Rows must follow the order of MotherWalk, which is used as the index. In the with-baby row the
// front and side names take babyTag and then the frame, so tag 2 and frame 3 give
// "Front_WalkBaby_N_2_3.png" after the mother's name, while the back view takes the frame alone.
const WalkCycles kOtherMotherWalks[kMotherWalks] = {
    {{"Front_Walk_Del_P_%d.png", "1-8", 0.1f}, {"Side_Walk_Del_P_%d.png", "1-8", 0.1f}, {"Back_Del_Walk_%d.png", "1-8", 0.1f}},
    {{"Front_SadWalk_P_%d.png", "1-8", 0.1f}, {"Side_Walk_P_%d.png", "1-8", 0.1f}, {"Back_Walk_%d.png", "1-8", 0.1f}},
    {{"Front_Walk_P_%d.png", "1-8", 0.1f}, {"Side_Walk_P_%d.png", "1-8", 0.1f}, {"Back_Walk_%d.png", "1-8", 0.1f}},
    {{"Front_WalkBaby_N_%d_%d.png", "1-6", 0.1f}, {"Side_WalkBaby_N_%d_%d.png", "1-6", 0.1f}, {"Back_Walk_WB_%d.png", "1-8", 0.1f}},
    {{"Front_SadWalk_N_%d.png", "1-8", 0.1f}, {"Side_Walk_N_%d.png", "1-8", 0.1f}, {"Back_Walk_%d.png", "1-8", 0.1f}},
    {{"Front_Walk_N_%d.png", "1-8", 0.1f}, {"Side_Walk_N_%d.png", "1-8", 0.1f}, {"Back_Walk_%d.png", "1-8", 0.1f}},
};

// The other kinds; a format with two %d takes the look (babyTag, kidLook) first.
const WalkCycles kDoctorWalk = {
    {"Doctor_Front_Walk_%d.png", "1-8", 0.1f}, {"Doctor_Side_Walk_%d.png", "1-7", 0.15f}, {"Doctor_Back_Walk_%d.png", "1-8", 0.1f}};
// Front and side depend on the baby's look; the back format has a single %d, so runCycle leaves
// the look out there.
const WalkCycles kDoctorCarryingWalk = {
    {"Doctor_FrontWithBaby_Walk%d_%d.png", "1-8", 0.1f}, {"Doctor_Side_WithBaby_Walk_%d_%d.png", "1-7", 0.15f},
    {"Doctor_BackWithBaby_Walk_%d.png", "1-8", 0.1f}};
const WalkCycles kServantWalk = {
    {"Servant_Front_Walk_%d.png", "0-7", 0.07f}, {"Servant_Side_Walk_%d.png", "0-12", 0.07f}, {"Servant_Back_Walk_%d.png", "0-6", 0.1f}};
const WalkCycles kKidWalk = {
    {"Kids_Front_Walk_%d_%d.png", "1-5", 0.07f}, {"Kids_Side_Walk_%d_%d.png", "1-5", 0.1f}, {"Kids_Back_Walk_%d_%d.png", "1-5", 0.07f}};
const WalkCycles kTeacherWalk = {
    {"Teacher_Front_Walk_%d.png", "1-8", 0.07f}, {"Teacher_Side_Walk_%d.png", "1-8", 0.07f}, {"Teacher_Back_Walk_%d.png", "1-8", 0.1f}};
// clang-format on

int lookCount(const char* format) {
    int count = 0;
    for (const char* p = format; p[0] && p[1]; ++p) {
        if (p[0] == '%' && p[1] == 'd') ++count;
    }
    return count;
}

void runCycle(ek::Sprite* sprite, const Cycle& cycle, const std::string& prefix, int look) {
    if (!sprite) return;
    const std::string format = prefix + cycle.format;
    // The look is passed on only when there is a place for it. Given to a format with one %d, it
    // would take the frame number's place: look 2 with "Back_Walk_WB_%d.png" would yield frame 2
    // eight times.
    const std::vector<int> lead = lookCount(cycle.format) > 1 ? std::vector<int>{look} : std::vector<int>{};
    loopFrames(sprite, framesOf(format, cycle.frames, lead), cycle.delay);
}

// The sitting idle of a mother on frontSit.
Names sittingStrip(const Character& mother) {
    const std::string name = motherName(mother.kind) + "_";
    const char* tag = mother.pregnant ? "P" : "N";
    auto frame = [&](int n) {
        return name + fill("FrontSit_P_%d_", {mother.sitLook}) + tag + "_" + std::to_string(n) + ".png";
    };
    Names frames;
    // Frame 3 is slipped in after the first unit and again after every eighth one beyond it, so
    // after units 1, 9, 17 and so on, as far as the strip reaches.
    appendStrip(frames, {frame(1)}, kShortStrip, frame(3), 8);
    append(frames, {frame(2), frame(1), frame(2), frame(3), frame(1), frame(2), frame(1)});
    appendStrip(frames, {frame(1)}, kTailStrip, frame(3), 7);
    return frames;
}

}  // namespace

// --- breathing and idles ---

void Character::CharacterBrething() {
    // The bed pose is stopped but does not breathe here; the mothers' idle starts its breathing
    // along with the bed frames.
    if (bed) bed->stopAllActions();
    if (front) {
        front->stopAllActions();
        breathe(front, 1.0f);
    }
    if (side) {
        side->stopAllActions();
        // The side view may be mirrored by a negative x scale. Breathing scales both axes, so it
        // has to aim at the current sign, or the figure would turn round within half a second. The
        // same holds for extraPose.
        breathe(side, signOfScaleX(side));
    }
    if (back) {
        back->stopAllActions();
        breathe(back, 1.0f);
    }
    // For role 6 the sitting pose keeps whatever it is playing, so code that needs it cleared must
    // stop it itself.
    if (frontSit && role != 6) {
        frontSit->stopAllActions();
        breathe(frontSit, 1.0f);
    }
    if (extraPose) {
        extraPose->stopAllActions();
        breathe(extraPose, signOfScaleX(extraPose));
    }
}

// Chooses the idle by kind. Doctor, servant, teacher and kid are finished inside the switch,
// unknown kinds return untouched, and the three mothers break out to the shared part below, where
// their state selects the frames.
void Character::NormalAnimationOfCustomer() {
    switch (kind) {
        case 1:
        case 2:
        case 4:
            break;
        case 3: {
            if (!extraPose) return;
            // Ten open frames, one "EB" frame and one more open frame make 12 frames, or 1.8
            // seconds at the doctor's pace.
            Names rest = repeated("Doctor_Side_Character_Idle.png", 10);
            rest.push_back("Doctor_Side_Character_IdleEB.png");
            rest.push_back("Doctor_Side_Character_Idle.png");
            Names gesture;
            // Each round draws one of three gestures with equal chance: ten frames of crossed
            // poses or nine frames of either happy strip.
            switch (ek::Random::arc4random() % 3) {
                case 0:
                    for (int i = 0; i < 5; ++i)
                        append(gesture, {"Doctor_Cross_Pose_1.png", "Doctor_Cross_Pose_2.png"});
                    break;
                case 1:
                    gesture = framesOf("DoctorSide_FullHappy_%d.png", "1-9");
                    break;
                default:
                    gesture = framesOf("DoctorSide_Happy_%d.png", "1-9");
                    break;
            }
            // The callback runs later, from the sprite's action, so it holds the character weakly.
            // If the character is gone by then, get() gives null and the chain ends.
            ek::WeakPtr<Character> self(this);
            // The gesture plays three times and the rest twice, then the method calls itself for a
            // new draw. With a nine-frame gesture a round lasts 4.05 + 3.6 = 7.65 seconds.
            runSequence(extraPose,
                        {repeatOf(animationOf(gesture, kDoctorIdleDelay), 3),
                         repeatOf(animationOf(rest, kDoctorIdleDelay), 2), ek::CallFunc::create([self] {
                             if (Character* character = self.get()) character->NormalAnimationOfCustomer();
                         })});
            return;
        }
        case 6: {
            // Must come first: it stops the previous loops and the running gesture on extraPose,
            // which CrossServantAnimation then starts afresh.
            CharacterBrething();
            static const char* const variants[][2] = {
                {"Servant_Front_Character_FullHappy0.png", "Servant_Front_Character_FullHappy1.png"},
                {"Servant_Front_Character_Happy0.png", "Servant_Front_Character_Happy1.png"},
                {"Servant_Front_Character_Think0.png", "Servant_Front_Character_Think1.png"},
                {"Servant_Front_Character_Idle0.png", ""},
            };
            // The divisor has to equal the number of rows above; a larger one would read past the
            // table.
            const auto& variant = variants[ek::Random::arc4random() % 4];
            loopShortStrip(front, {variant[0]}, variant[1]);
            Names sideFrames;
            appendStrip(sideFrames, {"Servant_Side_Idle_1.png"}, kServantSideStrip);
            sideFrames.push_back("Servant_Side_Idle_0.png");
            loopFrames(side, sideFrames);
            setFrame(back, "Servant_Back_Walk_1.png");
            CrossServantAnimation();
            return;
        }
        case 8: {
            CharacterBrething();
            static const char* const variants[][2] = {
                {"Teacher_Front_Idle_1.png", "Teacher_Front_Idle_2.png"},
                {"Teacher_Front_N_1_1.png", "Teacher_Front_N_1_2.png"},
                {"Teacher_Front_N_2_1.png", "Teacher_Front_N_2_2.png"},
            };
            const auto& variant = variants[ek::Random::arc4random() % 3];
            loopShortStrip(front, {variant[0]}, variant[1]);
            loopShortStrip(side, {"Teacher_Side_Idle_1.png"}, "Teacher_Side_Idle_2.png");
            setFrame(back, "Teacher_Back_Normal.png");
            CrossTeacherAnimation();
            return;
        }
        case 7: {
            // At these points in area 5 a kid only breathes, and its poses keep the frames they
            // already show.
            static const int parkRides[] = {24, 25, 26, 38, 39};
            bool riding = false;
            for (int point : parkRides) riding = riding || destination == point;
            if (CurrentPhase == 5 && riding) {
                CharacterBrething();
                return;
            }
            // Leaves before anything is stopped, so in area 4 an animation still in progress is
            // not cut short by a request for the idle.
            if (CurrentPhase == 4 && !animDone) return;
            // CharacterBrething passes over frontSit for role 6, so it is stopped here for every
            // kid that gets this far. Without this, a kid of that role would have the new sitting
            // loop stacked on the old one.
            if (frontSit) frontSit->stopAllActions();
            CharacterBrething();
            // A loop of a single frame simply holds that picture.
            loopFrames(back, {fill("Kids_Back_Idle_%d.png", {kidLook})});
            loopShortStrip(
                front,
                {fill("Kids_Front_Idle_%d_1.png", {kidLook}), fill("Kids_Front_Idle_%d_2.png", {kidLook})},
                fill("Kids_Front_Idle_%d_3.png", {kidLook}));
            // Only the side view depends on being seated. Both formats take kidLook and then the
            // frame, so look 2 standing gives "Kids_Side_Idle_2_1.png" and its partner ending in
            // 2.
            const char* sideFormat = seated ? "Kids_Side_TabelIdle_%d_%d.png" : "Kids_Side_Idle_%d_%d.png";
            loopShortStrip(side, {fill(sideFormat, {kidLook, 1})}, fill(sideFormat, {kidLook, 2}));
            const std::string sitting = fill("Kids1_Boy_SittingFront_Idle_%d_1.png", {kidLook});
            // Unit and closing frame are the same, so the kid sits still apart from the breathing.
            loopShortStrip(frontSit, {sitting}, sitting);
            return;
        }
        default:
            return;
    }

    // The mothers.
    if (CurrentPhase == 2 && (destination == 11 || destination == 12)) {
        CharacterBrething();
        return;
    }
    CharacterBrething();
    const std::string name = motherName(kind) + "_";
    const MotherIdleNames& own = kMotherIdle[motherIndex(kind)];
    auto named = [&name](const std::string& part) { return name + part; };
    // Starts frames and breathing together, because CharacterBrething has left the bed pose
    // without either. A null bed is skipped.
    auto loopBed = [this](const Names& frames) {
        if (!bed) return;
        bed->stopAllActions();
        loopFrames(bed, frames);
        breathe(bed, 1.0f);
    };
    // Appends to the list it is given, so calls can be chained into one longer loop.
    auto longStrip = [&named](Names& out, const char* first, const char* second) {
        appendStrip(out, {named(first)}, kLongStrip);
        out.push_back(named(second));
    };

    // The order of the tests gives each state its meaning. The delivery gown case comes first, so
    // the next branch is a pregnant mother without a gown; carrying is tested before the plain
    // gown, so a gowned mother with a baby shows the baby frames.
    if (pregnant && gowned) {
        if (eyes) eyes->setPosition(kOutOfSight);
        Names bedFrames;
        if (seated) {
            longStrip(bedFrames, "Sit_P_1.png", "Sit_P_2.png");
        } else {
            longStrip(bedFrames, "Half_Sleep_P_1.png", "Half_Sleep_P_2.png");
        }
        loopBed(bedFrames);
        loopShortStrip(front, {named("Front_Stand_P_1.png")}, named("Front_Stand_P_2.png"));
        // Where this flag is false the side view gets no new frames and keeps its last one, with
        // the breathing on top.
        if (own.sideInDeliveryGown)
            loopShortStrip(side, {named("Side_StandN_P_1.png")}, named("Side_StandN_P_2.png"));
    } else if (pregnant) {
        setFrame(front, named("Front_Walk_P_1.png"));
        setFrame(back, named(own.back));
        setFrame(bed, named("Sleep_P_1.png"));
        // Frames for the eye overlay are asked for only where the mother's row says that she has
        // them.
        if (own.hasEyes) setFrame(eyes, named("Other_EB.png"));
        setFrame(extraPose, named(own.pregnantSideSit));
        setFrame(side, named(own.standingSide[0]));
        loopShortStrip(side, {named(own.standingSide[0])}, named(own.standingSide[1]));
        loopFrames(frontSit, sittingStrip(*this));
    } else if (carrying) {
        hideGlows();
        loopShortStrip(side, {named(fill("Side_IdleBaby_N_%d_1.png", {babyTag}))},
                       named(fill("Side_IdleBaby_N_%d_2.png", {babyTag})));
        loopShortStrip(front, {named(fill("Front_WB_N_%d_1.png", {babyTag}))},
                       named(fill("Front_WB_N_%d_2.png", {babyTag})));
        // Two frames at the idle pace, so the bed pose changes every 0.2 seconds while she holds
        // the baby.
        loopBed(
            {named(fill("SitWithBaby_%d_1.png", {babyTag})), named(fill("SitWithBaby_%d_2.png", {babyTag}))});
    } else if (gowned) {
        if (eyes) eyes->setPosition(kOutOfSight);
        Names bedFrames;
        if (seated) {
            longStrip(bedFrames, "Sit_N_1.png", "Sit_N_2.png");
        } else {
            // The two calls build one loop: a run of frame 1, then frame 3, a run of frame 2, then
            // frame 3 again. Each run has its own random length.
            longStrip(bedFrames, "HalfSleep_N_1.png", "HalfSleep_N_3.png");
            longStrip(bedFrames, "HalfSleep_N_2.png", "HalfSleep_N_3.png");
        }
        loopBed(bedFrames);
        loopShortStrip(front, {named("Front_Stand_P_1.png")}, named("Front_Stand_P_2.png"));
    } else {
        setFrame(front, named("Front_Walk_N_1.png"));
        setFrame(back, named(own.back));
        loopShortStrip(side, {named("Side_Stand_N_1.png")}, named("Side_Stand_N_2.png"));
        setFrame(extraPose, named(own.plainSideSit));
        setFrame(bed, named("Sleep_N_1.png"));
        if (own.hasEyes) setFrame(eyes, named("Other_EB.png"));
        // The strip reads the pregnancy itself, so the same call serves this branch with the N
        // frames and the pregnant one with the P frames.
        loopFrames(frontSit, sittingStrip(*this));
    }
}

// Repeats itself on extraPose through the callback at its end, with a new gesture and new random
// lengths each round. It stops nothing, so a caller from outside that chain must clear extraPose
// first, as the servant's idle does through CharacterBrething.
void Character::CrossServantAnimation() {
    if (!extraPose) return;
    Names rest = repeated("Servant_Side_Character_IdleDiary0.png", 15);
    rest.push_back("Servant_Side_Character_IdleDiary1.png");
    Names gesture;
    // The lowest random bit acts as a coin toss between a run of the resting frame and a run of
    // the two "Hi" frames.
    if (ek::Random::arc4random() & 1u) {
        appendStrip(gesture, {"Servant_Side_Character_IdleDiary0.png"}, kShortStrip);
    } else {
        appendStrip(gesture, {"Servant_Side_Character_Hi0.png", "Servant_Side_Character_Hi1.png"},
                    kShortStrip);
    }
    ek::WeakPtr<Character> self(this);
    // The rest has 16 frames, 3.2 seconds, and plays twice, so the gesture begins 6.4 seconds into
    // each round.
    runSequence(extraPose, {repeatOf(animationOf(rest, kIdleDelay), 2),
                            repeatOf(animationOf(gesture, kIdleDelay), 1), ek::CallFunc::create([self] {
                                if (Character* character = self.get()) character->CrossServantAnimation();
                            })});
}

// Works as CrossServantAnimation does, but the gesture comes first and the pause after it. The
// pace belongs to the gesture, and extraPose must likewise be clear when a chain is started from
// outside.
void Character::CrossTeacherAnimation() {
    if (!extraPose) return;
    struct Gesture {
        const char* first;
        const char* second;  // empty: the first frame alone, with no closing frame
        float delay;
    };
    static const Gesture gestures[] = {
        {"Teacher_cross_Full_Happy_1.png", "Teacher_cross_Full_Happy_2.png", 0.3f},
        {"Teacher_cross_Happy_1.png", "Teacher_cross_Happy_2.png", 0.2f},
        {"Teacher_cross_Idle_1.png", "", 0.2f},
        {"Teacher_cross_Normal_P1_1.png", "Teacher_cross_Normal_P1_2.png", 0.2f},
        {"Teacher_cross_Thinking_1.png", "Teacher_cross_Thinking_2.png", 0.2f},
    };
    const Gesture& chosen = gestures[ek::Random::arc4random() % 5];
    Names gesture;
    if (chosen.second[0]) {
        appendStrip(gesture, {chosen.first, chosen.second}, kTeacherGesture);
        // Two-frame gestures end on the idle frame, which leads into the pause that follows.
        gesture.push_back("Teacher_cross_Idle_1.png");
    } else {
        appendStrip(gesture, {chosen.first}, kTeacherGesture);
    }
    ek::WeakPtr<Character> self(this);
    runSequence(extraPose, {repeatOf(animationOf(gesture, chosen.delay), 1),
                            repeatOf(animationOf({"Teacher_cross_Idle_1.png"}, kIdleDelay), 15),
                            ek::CallFunc::create([self] {
                                if (Character* character = self.get()) character->CrossTeacherAnimation();
                            })});
}

// --- moods and gestures ---

void Character::HappyAnimation() {
    // Where the mood is hidden or the kind is not a mother, the method returns before stopping
    // anything, so the current animation goes on. The kind must be checked before motherIndex is
    // used, as that would give other kinds the last row.
    if (moodIsHidden(CurrentPhase, destination) || !isMother(kind)) return;
    // Also stops the bed's idle loop, which would otherwise overwrite the still frame set below.
    CharacterBrething();
    const std::string name = motherName(kind) + "_";
    const bool eyesOwn = kMotherIdle[motherIndex(kind)].hasEyes;
    // True except for a pregnant mother in a gown, whose bed pose and eyes keep their pictures.
    if (!pregnant || !gowned) {
        setFrame(bed, name + (pregnant ? "Sleep_P_2.png" : "Sleep_N_2.png"));
        if (eyesOwn) setFrame(eyes, name + "Happy_EB.png");
    }
    const char* tag = pregnant ? "P" : "N";
    auto frame = [&](int n) {
        return name + fill("FrontSit_Pose_%d_Happy_", {sitLook}) + tag + "_" + std::to_string(n) + ".png";
    };
    Names frames;
    appendStrip(frames, {frame(1)}, kTailStrip, frame(3), 6);
    // For a pregnant mother the second half of the loop changes to frame 2; otherwise it continues
    // with frame 1, at a newly drawn length.
    appendStrip(frames, {frame(pregnant ? 2 : 1)}, kTailStrip, frame(3), 6);
    loopFrames(frontSit, frames);
}

void Character::SadAnimation() {
    if (moodIsHidden(CurrentPhase, destination) || !isMother(kind)) return;
    CharacterBrething();
    const std::string name = motherName(kind) + "_";
    if (!pregnant || !gowned) {
        setFrame(bed, name + (pregnant ? "Sleep_P_3.png" : "Sleep_N_3.png"));
        if (kMotherIdle[motherIndex(kind)].hasEyes) setFrame(eyes, name + "Other_EB.png");
    }
    const std::string format = name + (pregnant ? "FrontSit_Sad_P_%d_%d.png" : "FrontSit_Sad_N_%d_%d.png");
    if (!frontSit) return;
    // "1x8,2" is eight times frame 1 and once frame 2, nine frames or 1.8 seconds a pass, with
    // sitLook as the first number in each name.
    runSequence(frontSit,
                {repeatOf(animationOf(framesOf(format, "1x8,2", {sitLook}), kIdleDelay), kUntilStopped)});
}

void Character::AngryAnimation() {
    if (moodIsHidden(CurrentPhase, destination) || !isMother(kind)) return;
    CharacterBrething();
    const std::string name = motherName(kind) + "_";
    // Narrower than in the happy and sad moods: here any gown, pregnant or not, leaves the bed
    // frame alone.
    if (!gowned && bed) setFrame(bed, name + (pregnant ? "Sleep_P_4.png" : "Sleep_N_4.png"));
    if (!frontSit) return;
    // This ends the breathing that CharacterBrething has just started on the sitting pose, and
    // clears it for role 6 as well, which that method passes over.
    frontSit->stopAllActions();
    const std::string format =
        name + (pregnant ? "FrontSit_Pose_%d_Angry_P_%d.png" : "FrontSit_Pose_%d_Angry_N_%d.png");
    // Both lists give 17 frames, 3.4 seconds a pass. The second goes from frame 1 straight to
    // frame 3 and holds it once more, in place of frame 2.
    const char* numbers = (pregnant || kind == 4) ? "1x8,2,3x8" : "1x8,3x9";
    ek::WeakPtr<Character> self(this);
    runSequence(frontSit,
                {repeatOf(animationOf(framesOf(format, numbers, {sitLook}), kIdleDelay), kUntilStopped),
                 ek::CallFunc::create([self] {
                     if (Character* character = self.get()) character->NormalAnimation(-1);
                 })});
}

// A short gesture on the sitting pose: three frames played three times take 1.8 seconds, after
// which NormalAnimation is called. The other poses are not touched, and unlike the moods it does
// not depend on the destination.
void Character::NoNoAnimation() {
    if (!isMother(kind) || !frontSit) return;
    frontSit->stopAllActions();
    const std::string format =
        motherName(kind) + (pregnant ? "_FrontSit_NoNo_P_%d.png" : "_FrontSit_NoNo_N_%d.png");
    ek::WeakPtr<Character> self(this);
    runSequence(frontSit, {repeatOf(animationOf(framesOf(format, "1,2,1"), kIdleDelay), 3),
                           ek::CallFunc::create([self] {
                               if (Character* character = self.get()) character->NormalAnimation(-1);
                           })});
}

void Character::HandUp() {
    if (!isMother(kind) || !frontSit) return;
    frontSit->stopAllActions();
    // The stop above removed the breathing too, so it is started again to run beside the raised
    // hand.
    breathe(frontSit, 1.0f);
    const std::string format =
        motherName(kind) + (pregnant ? "_FrontSit_HandUp_P_%d.png" : "_FrontSit_HandUp_N_%d.png");
    // Kind 1 repeats a three-frame wave of 0.6 seconds; the others use ten frames, three waves and
    // then frame 3, which take 2 seconds.
    const char* numbers = kind == 1 ? "1,2,1" : "1,2,1,1,2,1,1,2,1,3";
    runSequence(frontSit, {repeatOf(animationOf(framesOf(format, numbers), kIdleDelay), kUntilStopped)});
}

void Character::ReadMagazine() {
    if (!isMother(kind)) return;
    CharacterBrething();
    if (!frontSit) return;
    const std::string name = motherName(kind) + "_";
    // While pregnant, each of the two frames is held for 3 seconds, 6 seconds a pass; otherwise
    // the short list changes every 0.2 seconds.
    const Names frames = pregnant ? framesOf(name + "FrontSit_ReadMagazine_P_%d.png", "1x15,2x15")
                                  : framesOf(name + "FrontSit_ReadMagazine_N_%d.png", "1,2,1");
    ek::WeakPtr<Character> self(this);
    runSequence(frontSit,
                {repeatOf(animationOf(frames, kIdleDelay), kUntilStopped), ek::CallFunc::create([self] {
                     if (Character* character = self.get()) character->NormalAnimation(-1);
                 })});
}

void Character::ListenMusic() {
    if (!isMother(kind) || !pregnant) return;
    const std::string name = motherName(kind) + "_";
    Names frames;
    // The unit is a pair of frames, and the third picture follows the first pair and then every
    // eighth pair after it.
    appendStrip(frames,
                {name + fill("FrontSit_Music_%d_P_1.png", {sitLook}),
                 name + fill("FrontSit_Music_%d_P_2.png", {sitLook})},
                kShortStrip, name + fill("FrontSit_Music_%d_N_3.png", {sitLook}), 8);
    loopFrames(frontSit, frames);
}

void Character::TypingAnimation() {
    for (const TypingRow& row : kTypingRows) {
        // All three conditions must hold, with area 0 standing for any area. When no row fits, the
        // loop runs out and nothing changes.
        if (row.kind != kind || row.role != role || (row.area != 0 && row.area != CurrentPhase)) continue;
        if (!side) return;
        side->stopAllActions();
        ek::WeakPtr<Character> self(this);
        // Three frames at 0.1 seconds, played twice, take 0.6 seconds; then NormalAnimation takes
        // over. The stop before it also ended the side view's breathing.
        runSequence(side, {repeatOf(animationOf({row.frames[0], row.frames[1], row.frames[2]}, 0.1f), 2),
                           ek::CallFunc::create([self] {
                               if (Character* character = self.get()) character->NormalAnimation(-1);
                           })});
        return;
    }
}

// --- walking ---

void Character::WalkingAnimation() {
    const WalkCycles* cycles = nullptr;
    std::string prefix;
    int look = 0;
    switch (kind) {
        case 1:
        case 2:
        case 4: {
            const WalkCycles* table = kind == 1 ? kVevivoWalks : kOtherMotherWalks;
            prefix = motherName(kind) + "_";
            // The heart bar is read once, as the walk starts.
            const bool sad = getHeartPercentage() <= 40;
            // Same precedence as in the idle: gown with pregnancy, pregnancy, baby, then plain.
            // The heart value plays no part in the delivery and with-baby walks.
            if (pregnant && gowned) {
                cycles = &table[kDelivery];
            } else if (pregnant) {
                cycles = &table[sad ? kPregnantSad : kPregnant];
            } else if (carrying) {
                cycles = &table[kWithBaby];
                look = babyTag;
                hideGlows();
            } else {
                cycles = &table[sad ? kPlainSad : kPlain];
            }
            break;
        }
        case 3:
            cycles = carrying ? &kDoctorCarryingWalk : &kDoctorWalk;
            // Set in both cases; runCycle ignores it for the formats without a baby, which have
            // one %d.
            look = babyTag;
            break;
        case 6:
            cycles = &kServantWalk;
            break;
        case 7:
            cycles = &kKidWalk;
            look = kidLook;
            break;
        case 8:
            cycles = &kTeacherWalk;
            break;
        default:
            // An unknown kind leaves before the stops below, so its current actions go on.
            return;
    }
    // Idle loops and breathing have to go first, or the old loop and the walk would both set the
    // sprite's frame.
    if (front) front->stopAllActions();
    if (side) side->stopAllActions();
    if (back) back->stopAllActions();
    runCycle(front, cycles->front, prefix, look);
    runCycle(side, cycles->side, prefix, look);
    runCycle(back, cycles->back, prefix, look);
}
