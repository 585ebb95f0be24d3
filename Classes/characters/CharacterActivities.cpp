// Character: the timed work and activity animations (workers, patients, kids, the teacher) and the
// newborns' animations. Each operation looks its code up in a table of rows and plays the row.
#include "areas/AreaSettings.h"
#include "audio/AudioEngine.h"
#include "characters/Character.h"
#include "characters/CharacterFrames.h"
#include "core/Globals.h"
#include "platform/Seams.h"

using namespace charframes;

namespace {

// Largest 32-bit unsigned value, used as a pass count that no play reaches: at 0.5 s a pass it
// would take about 68 years. The worker and newborn operations hand it to repeatOf as an ordinary
// count, while PlayAnimationOfPatient tests for it and builds an endless loop instead.
constexpr unsigned kUntilStopped = 4294967295u;
// Size of the codes list in a row. The first mom-care patient row fills all eight places, so a
// ninth code there needs a larger value. Shorter lists are padded with zeros.
constexpr int kMaxCodes = 8;

// True if the code is in the list. Zero never matches, because the unused places of a list are
// zero; without that test, code 0 would hit the first row with fewer than eight codes.
template <std::size_t N>
bool holds(const int (&codes)[N], int code) {
    for (int c : codes) {
        if (c == code && c != 0) return true;
    }
    return false;
}

// Finds the row of `code` in a table of rows with a `codes` list.
template <class Row, std::size_t N>
const Row* rowOf(const Row (&rows)[N], int code) {
    // The first matching row wins, so a code repeated further down the same table would have no
    // effect. The returned pointer aims into the static table and stays valid for the whole run.
    for (const Row& row : rows) {
        if (holds(row.codes, code)) return &row;
    }
    return nullptr;
}

// --- the workers' activities ---

enum class Work { Plain, NoEndStep, BathPicture, SaladSound, FeedingTail };

// One activity of a worker: which pose plays which frames, how often, and what PlayAnimation
// answers as the time to wait. The wait is set separately from delay and repeats, so changing one
// of those does not change a fixed wait.
struct WorkRow {
    int codes[kMaxCodes];
    Pose pose;
    const char* format;
    // Frame numbers in play order: "1-5" is a range and "7x3" is frame 7 three times. "1-7,7x3" is
    // therefore ten frames, which at 0.1 s gives the 1.0 s wait of the doctor's code 27.
    const char* frames;
    float delay;
    // Number of passes over the frame list. The bath picture has 0 here because it returns before
    // an animation is built.
    unsigned repeats;
    float wait;          // seconds, unless lengthFactor is set
    float lengthFactor;  // the wait is one pass's length times this
    // Departures from the plain course of frames followed by the idle: NoEndStep leaves out the
    // return to idle, BathPicture sets a still picture, SaladSound plays a sound during the work,
    // and FeedingTail adds a second run of frames.
    Work work;
};

// clang-format off
// The doctor (every area but 2 and 5).
const WorkRow kDoctorRows[] = {
    {{1, 2, 3}, Pose::Side, "Doctor_Side_ChairCleaning_%d.png", "1-3", 0.1f, 3, 0.9f, 0, Work::Plain},
    {{4, 5, 6}, Pose::Back, "Doctor_Back_BedClening_%d.png", "1,2,1,2,1", 0.1f, 2, 1.0f, 0, Work::Plain},
    {{10}, Pose::Extra, "Doctor_Cross_Thinking_%d.png", "1-7", 0.1f, 2, 1.4f, 0, Work::Plain},
    {{21}, Pose::Side, "Doctor_Side_BP_%d.png", "1-5", 0.1f, kUntilStopped, 0.5f, 0, Work::NoEndStep},
    {{22}, Pose::Back, "Doctor_Back_Activity_%d.png", "1-5", 0.1f, kUntilStopped, 0.5f, 0, Work::Plain},
    {{23, 26}, Pose::Back, "Doctor_Back_Activity_%d.png", "1-5", 0.1f, 2, 1.0f, 0, Work::Plain},
    {{24}, Pose::Side, "Doctor_Side_Stethoscope_%d.png", "1-12", 0.1f, 1, 1.2f, 0, Work::Plain},
    {{25}, Pose::Back, "Doctor_Back_Activity_%d.png", "1-5", 0.1f, kUntilStopped, 0.5f, 0, Work::Plain},
    {{27}, Pose::Side, "Doctor_Side_Injection_%d.png", "1-7,7x3", 0.1f, 1, 1.0f, 0, Work::Plain},
    {{28}, Pose::Side, "Doctor_Side_Thermometer_%d.png", "1-5,5x2", 0.1f, 1, 0.7f, 0, Work::Plain},
    {{30}, Pose::Side, "Doctor_Side_Spoon_%d.png", "1-8", 0.1f, 1, 0.8f, 0, Work::Plain},
    {{31}, Pose::Side, "Doctor_Side_Medicine1_%d.png", "1-5", 0.1f, 1, 0.5f, 0, Work::Plain},
    {{32}, Pose::Side, "Doctor_Side_Medicine2_%d.png", "1-5", 0.1f, 1, 0.5f, 0, Work::Plain},
    {{33}, Pose::Side, "Doctor_Side_Medicine3_%d.png", "1-7", 0.1f, 1, 0.7f, 0, Work::Plain},
    {{34}, Pose::Side, "Doctor_Side_Medicine4_%d.png", "1-7", 0.1f, 1, 0.7f, 0, Work::Plain},
    {{51}, Pose::Extra, "Doctor_Cross_Writting_%d.png", "1-7", 0.1f, 1, 0.7f, 0, Work::Plain},
    {{99}, Pose::Back, "Doctor_Back_Activity_%d.png", "1-5", 0.1f, 1, 0.5f, 0, Work::Plain},
};

// The delivery ward's newborn care, in place of the doctor's rows of the same codes.
const WorkRow kDeliveryRows[] = {
    {{25, 28}, Pose::Side, "Doctor_Side_Powder_%d.png", "1,2", 0.1f, 10, 2.0f, 0, Work::Plain},
    {{29}, Pose::Side, "Doctor_Side_Feeding_%d.png", "1-5", 0.1f, 1, 1.5f, 0, Work::FeedingTail},
};

// The mom-care area: the servant, and a mother's bath picture.
const WorkRow kMomCareRows[] = {
    {{11, 12}, Pose::Front, "", "", 0.1f, 0, 0.0f, 0, Work::BathPicture},
    {{13, 21, 22, 99}, Pose::Back, "Back_Maingirl-Milk_Coffee_Egg_%d.png", "0,1", 0.1f, 4, 0, 4, Work::Plain},
    {{15}, Pose::Side, "Side_Maingirl-Cuter_%d.png", "0,1", 0.1f, 5, 1.0f, 0, Work::SaladSound},
    {{20}, Pose::Side, "Side_Maingirl-Chocolate_%d.png", "0,1", 0.1f, 2, 0.5f, 0, Work::Plain},
    {{40, 41, 42}, Pose::Side, "Side_Maingirl-Head_Pone_%d.png", "0-7", 0.1f, 1, 0.7f, 0, Work::Plain},
    {{50}, Pose::Front, "Servant_Front_Work_%d.png", "0-2", 0.1f, 4, 0.5f, 0, Work::Plain},
    {{54}, Pose::Back, "Servant_Back_Character_Cleaning%d.png", "0,1", 0.1f, 2, 0.5f, 0, Work::Plain},
};

// The kids park's toy rows.
const WorkRow kParkRows[] = {
    {{18}, Pose::Side, "Teacher_Side_Toy_8_%d.png", "1-5", 0.1f, 1, 0, 1, Work::Plain},
    {{20, 10019}, Pose::Side, "Teacher_Side_Toy_9_%d.png", "1-5", 0.1f, 1, 0, 1, Work::Plain},
    {{22, 10018}, Pose::Side, "Teacher_Side_Toy_10_%d.png", "1-5", 0.1f, 1, 0, 1, Work::Plain},
    {{23}, Pose::Side, "Teacher_Side_Toy_13_%d.png", "1-5", 0.1f, 1, 0, 1, Work::Plain},
    {{27}, Pose::Side, "Teacher_Side_Toy_19_%d.png", "1-5", 0.3f, 1, 0, 1, Work::Plain},
    {{28}, Pose::Side, "Teacher_Side_Toy_17_%d.png", "1-5", 0.1f, 1, 0, 1, Work::Plain},
    {{29}, Pose::Side, "Teacher_Side_Toy_15_%d.png", "1-5", 0.1f, 1, 0, 1, Work::Plain},
    {{30}, Pose::Side, "Teacher_Side_Toy_14_%d.png", "1-5", 0.1f, 1, 0, 1, Work::Plain},
    {{31}, Pose::Side, "Teacher_Side_Toy_16_%d.png", "1-5", 0.1f, 1, 0, 1, Work::Plain},
    {{32}, Pose::Side, "Teacher_Side_Toy_18_%d.png", "1-5", 0.1f, 1, 0, 1, Work::Plain},
};
// clang-format on

const WorkRow* workRowOf(int area, int code) {
    // The same code means different work in different areas, so the area is settled first. Areas 5
    // and 2 have no fallback: a code missing from their tables gives null, even if the doctor has
    // a row for it.
    if (area == 5) return rowOf(kParkRows, code);
    if (area == 2) return rowOf(kMomCareRows, code);
    // Area 3 tries its own rows first and falls back to the doctor's. Code 28 gives the powder
    // frames here and the thermometer in the doctor's other areas, while code 24 is the
    // stethoscope in both.
    if (area == 3) {
        if (const WorkRow* row = rowOf(kDeliveryRows, code)) return row;
    }
    return rowOf(kDoctorRows, code);
}

// A positive lengthFactor takes precedence over the fixed wait. Mom-care code 13 has two frames at
// 0.1 s, a pass of 0.2 s, and factor 4, so it answers 0.8 s. The animation must not be null when a
// factor is set.
float waitOf(const WorkRow& row, const ek::Animation* animation) {
    return row.lengthFactor > 0 ? animation->getDuration() * row.lengthFactor : row.wait;
}

// --- the patients ---

struct PatientRow {
    int codes[kMaxCodes];
    Pose pose;
    const char* plainFormat;     // after "<name>_"
    // Used only in the mom-care area, and there only when the patient is pregnant; the bed rows
    // leave it null and their lookup does not read it.
    const char* pregnantFormat;  // null: the same for both
    const char* frames;
    float delay;
    unsigned repeats;  // kUntilStopped: forever, without an end step
    float wait;
    // As in WorkRow, a positive value replaces the fixed wait with the pass length times this. It
    // need not equal repeats: the eating rows play 9 passes but answer the length of 7.
    float lengthFactor;
    // Shift added to the pose's current position for the length of the play and taken off again by
    // the end step. The music rows use (0, 15), or (5, 25) for a pregnant mother; the others use
    // zero.
    ek::Vec2 plainOffset;
    ek::Vec2 pregnantOffset;
    // Marks the patient as seated when the play starts. PlayAnimationOfPatient sets the flag and
    // does not clear it.
    bool seats;
};

// clang-format off
// The mom-care area: a mother's own frames; any other kind plays no frame.
const PatientRow kMomCarePatientRows[] = {
    {{15, 20, 22, 34, 35, 36, 47, 54}, Pose::Extra, "Side-Eat_N_%d.png", "Side-Eat_P_%d.png",
     "0,1,2x7,1,0", 0.15f, 9, 0, 7, {}, {}, false},
    {{21}, Pose::Extra, "Side_N_Drink_Apple_%d.png", "Side_P_Drink_Apple_%d.png",
     "0,1,2x7,1,0", 0.15f, 9, 0, 7, {}, {}, false},
    {{60}, Pose::Extra, "Side_N_Drink_Guava_%d.png", "Side_P_Drink_Guava_%d.png",
     "0,1,2x7,1,0", 0.15f, 9, 0, 7, {}, {}, false},
    {{61}, Pose::Extra, "Side_N_Drink_Banana_%d.png", "Side_P_Drink_Banana_%d.png",
     "0,1,2x7,1,0", 0.15f, 9, 0, 7, {}, {}, false},
    {{40, 41, 42}, Pose::FrontSit, "FrontSit_Music_3_N_%d.png", "FrontSit_Music_3_P_%d.png",
     "1x7,2,3x7", 0.1f, 4, 0, 4, {0, 15}, {5, 25}, false},
};

// Every other area, on the bed; the last row takes every other code.
const PatientRow kBedPatientRows[] = {
    {{34}, Pose::Bed, "Sit_Drink_P_%d.png", nullptr, "1,1,2,2", 0.2f, 2, 2.0f, 0, {}, {}, false},
    {{38}, Pose::Bed, "Sit_Orange_%d.png", nullptr, "1,2", 0.2f, 10, 4.0f, 0, {}, {}, true},
    {{39}, Pose::Bed, "Sit_Apple_P_%d.png", nullptr, "1,2", 0.2f, 10, 4.0f, 0, {}, {}, true},
    {{40}, Pose::Bed, "Sit_Sandwich_%d.png", nullptr, "1,2", 0.2f, 10, 4.0f, 0, {}, {}, true},
    {{42}, Pose::Bed, "Half_Sleep_P_%d.png", nullptr, "1x7,2,3x7", 0.1f, 3, 3.0f, 0, {}, {}, false},
};
const PatientRow kSittingUp =
    {{}, Pose::Bed, "Sit_N_%d.png", nullptr, "1x15,2", 0.2f, kUntilStopped, 2.0f, 0, {}, {}, false};
// clang-format on

// --- the kids ---

enum class KidLead { Look, Balloon, HorseLevel };
// What prepareKidPlay does besides playing the frames. Seat, SlideDown and Trampoline act at once,
// before the actions are built; Climb and Swing change the shape of the body; KeepRunning spares
// the actions already on the sprite.
enum class KidSetUp { None, Seat, SlideDown, Climb, KeepRunning, Trampoline, Swing };

// One animation of a kid, shared by PlayAnimationOfKids and PlayAnimationOfKids1. Repeats are not
// stored here, since the caller passes them in.
struct KidRow {
    int code;
    Pose pose;
    const char* format;
    // Which numbers go into the format before the frame number: the kid's look alone, or the look
    // followed by a balloon number or an upgrade level. Formats with one of these extra numbers
    // have three placeholders.
    KidLead lead;
    const char* frames;
    float delay;
    // Whether PlayAnimationOfKids waits for its pause argument before the frames.
    // PlayAnimationOfKids1 does not read it.
    bool pauses;
    KidSetUp setUp;
};

// clang-format off
const KidRow kKidRows[] = {
    {5000, Pose::Side, "Kids_Side_Ballon%d_%d_%d.png", KidLead::Balloon, "1,2", 0.1f, false, KidSetUp::None},
    {5001, Pose::Side, "Kids_Side_Craft_%d_%d.png", KidLead::Look, "1-7", 0.1f, true, KidSetUp::Seat},
    {5002, Pose::Side, "Kids_Side_Horse_%d_%d_%d.png", KidLead::HorseLevel, "1-4", 0.2f, false, KidSetUp::SlideDown},
    {5003, Pose::Side, "Kids_Side_HorseIdle_%d_%d_%d.png", KidLead::HorseLevel, "1,2", 0.3f, false, KidSetUp::None},
    {5004, Pose::Side, "Kids_Side_Idle_%d_%d.png", KidLead::Look, "1x10,2", 0.1f, true, KidSetUp::None},
    {5005, Pose::Side, "Kids_Side_Walk_%d_%d.png", KidLead::Look, "1-5", 0.1f, true, KidSetUp::None},
    {5006, Pose::Side, "Kids_Side_TabelIdle_%d_%d.png", KidLead::Look, "1x5,2", 0.1f, true, KidSetUp::None},
    {6666, Pose::Back, "Kids_Back_Candy_%d_%d.png", KidLead::Look, "1,2", 0.1f, true, KidSetUp::None},
    {6667, Pose::Back, "Kids_Back_Icecream_%d_%d.png", KidLead::Look, "1,2", 0.1f, false, KidSetUp::None},
    {6668, Pose::Back, "Kids_Back_Idle_%d.png", KidLead::Look, "1,1", 0.1f, true, KidSetUp::None},
    {6669, Pose::Back, "Kids_Back_Tracking_%d_%d.png", KidLead::Look, "1-5", 0.2f, true, KidSetUp::Climb},
    {6670, Pose::Back, "Kids_Back_Walk_%d_%d.png", KidLead::Look, "1-5", 0.1f, true, KidSetUp::None},
    {10000, Pose::FrontSit, "Kids_SittingFront_Ball_%d_1_%d.png", KidLead::Look, "1-5", 0.1f, true, KidSetUp::None},
    {10001, Pose::FrontSit, "Kids_SittingFront_Ball_%d_2_%d.png", KidLead::Look, "1-5", 0.1f, true, KidSetUp::None},
    {10002, Pose::FrontSit, "Kids_SittingFront_Block_%d_%d.png", KidLead::Look, "1-5", 0.1f, true, KidSetUp::None},
    {10003, Pose::FrontSit, "Kids_SittingFront_Cry_%d_%d.png", KidLead::Look, "1-3", 0.1f, true, KidSetUp::None},
    {10004, Pose::FrontSit, "Kids_SittingFront_JuiceDrink_%d_%d.png", KidLead::Look, "1-4", 0.1f, true, KidSetUp::None},
    {10005, Pose::FrontSit, "Kids_SittingFront_MilkDrink_%d_%d.png", KidLead::Look, "1-4", 0.1f, true, KidSetUp::None},
    {10006, Pose::FrontSit, "Kids_SittingFront_Drum_%d_%d.png", KidLead::Look, "1-3", 0.1f, true, KidSetUp::None},
    {10007, Pose::FrontSit, "Kids_SittingFront_CakeEat_%d_%d.png", KidLead::Look, "1-3", 0.1f, true, KidSetUp::None},
    {10008, Pose::FrontSit, "Kids_SittingFront_CoockieEat_%d_%d.png", KidLead::Look, "1-3", 0.1f, true, KidSetUp::None},
    {10009, Pose::FrontSit, "Kids_SittingFront_KiwiEat_%d_%d.png", KidLead::Look, "1-3", 0.1f, true, KidSetUp::None},
    {10010, Pose::FrontSit, "Kids_SittingFront_OrangeEat_%d_%d.png", KidLead::Look, "1-3", 0.1f, true, KidSetUp::None},
    {10011, Pose::FrontSit, "Kids_SittingFront_PizzaEat_%d_%d.png", KidLead::Look, "1-3", 0.1f, false, KidSetUp::None},
    {10012, Pose::FrontSit, "Kids_SittingFront_StrawberryEat_%d_%d.png", KidLead::Look, "1-3", 0.1f, true, KidSetUp::None},
    {10013, Pose::FrontSit, "Kids_SittingFront_HandToy_%d_%d.png", KidLead::Look, "1-3", 0.1f, true, KidSetUp::None},
    {10014, Pose::FrontSit, "Kids1_Boy_SittingFront_Idle_%d_%d.png", KidLead::Look, "1x10,2", 0.1f, true, KidSetUp::None},
    {10015, Pose::FrontSit, "Kids_SittingFront_Plane_%d_%d.png", KidLead::Look, "1-4", 0.1f, true, KidSetUp::None},
    {10016, Pose::FrontSit, "Kids_SittingFront_Pyramid_%d_%d.png", KidLead::Look, "1-3", 0.1f, true, KidSetUp::None},
    {10017, Pose::FrontSit, "Kids_SittingFront_Soil_%d_1_%d.png", KidLead::Look, "1,2", 0.1f, false, KidSetUp::KeepRunning},
    {10018, Pose::FrontSit, "Kids_SittingFront_Soil_%d_2_%d.png", KidLead::Look, "1,2", 0.3f, false, KidSetUp::None},
    {10019, Pose::FrontSit, "Kids_SittingFront_Soil_%d_3_%d.png", KidLead::Look, "1,2", 0.3f, false, KidSetUp::None},
    {10020, Pose::FrontSit, "Kids_SittingFront_Teddy_%d_%d.png", KidLead::Look, "1-3", 0.1f, false, KidSetUp::None},
    {10021, Pose::FrontSit, "Kids_SittingFront_Water_%d_%d.png", KidLead::Look, "1-3", 0.1f, true, KidSetUp::None},
    {100000, Pose::Front, "Kids_Front_BallTub_%d_%d.png", KidLead::Look, "1,2", 0.1f, true, KidSetUp::None},
    {100001, Pose::Front, "Kids_Front_BathIdle_%d_%d.png", KidLead::Look, "1,2,1,2,1,2,3", 0.2f, false, KidSetUp::None},
    {100002, Pose::Front, "Kids_Front_BathIdle_Spec_%d_%d.png", KidLead::Look, "1,2,1,2,1,2", 0.2f, false, KidSetUp::None},
    {100003, Pose::Front, "Kids_Front_BathIdle_Play_%d_%d.png", KidLead::Look, "1,2,1,2,1,2", 0.2f, false, KidSetUp::None},
    {100004, Pose::Front, "Kids_Front_BathIdle_PlaySpce_%d_%d.png", KidLead::Look, "1,2,1,2,1,2", 0.1f, false, KidSetUp::None},
    {100005, Pose::Front, "Kids_Front_Bath_Think_%d_%d.png", KidLead::Look, "1,2,1,2,1,2", 0.1f, false, KidSetUp::None},
    {100006, Pose::Front, "Kids_Front_BathTubBall_%d_%d.png", KidLead::Look, "1,2,1,2,1,2", 0.3f, false, KidSetUp::None},
    {100007, Pose::Front, "Kids_Front_Cry_%d_%d.png", KidLead::Look, "1,2,1,2,1,2", 0.1f, true, KidSetUp::None},
    {100008, Pose::Front, "Kids_Front_Happy_%d_%d.png", KidLead::Look, "1,2,1,2,1,2", 0.1f, true, KidSetUp::None},
    {100009, Pose::Front, "Kids_Front_Idle_%d_%d.png", KidLead::Look, "1,2,1,2,1,2,3", 0.1f, true, KidSetUp::None},
    {100010, Pose::Front, "Kids_Front_Jump_%d_%d.png", KidLead::Look, "1-4", 0.2f, false, KidSetUp::Trampoline},
    {100011, Pose::Front, "Kids_Front_Ring_%d_%d.png", KidLead::Look, "1-4", 0.2f, true, KidSetUp::None},
    {100012, Pose::Front, "Kids_Front_Skipping_%d_%d.png", KidLead::Look, "1-5", 0.1f, true, KidSetUp::None},
    {100013, Pose::Front, "Kids_Front_Sleep_%d_%d.png", KidLead::Look, "1x5,2", 0.1f, true, KidSetUp::None},
    {100014, Pose::Front, "Kids_Front_Think_%d_%d.png", KidLead::Look, "1,2,1", 0.1f, true, KidSetUp::None},
    {100015, Pose::Front, "Kids_Front_Walk_%d_%d.png", KidLead::Look, "1-5", 0.1f, true, KidSetUp::None},
    {100016, Pose::Front, "Kids_Front_Swing_%d_%d.png", KidLead::Look, "1", 0.1f, false, KidSetUp::None},
    {100017, Pose::Front, "Kids_Front_Swing_%d_%d.png", KidLead::Look, "1-5", 0.2f, false, KidSetUp::Swing},
};

// The rows PlayAnimationOfKids1 plays, and what it answers.
enum class KidTime { LengthTimesN, Zero, TwiceLength, TwiceLengthTimesN };
// Selects a code for PlayAnimationOfKids1 and says how its answer is worked out. Pose, frames and
// set-up still come from the kid's row with the same code.
struct TimedKidRow {
    int code;
    float delay;  // 0: the delay of the kid's row
    KidTime time;
};
// A code must be here and in kKidRows for PlayAnimationOfKids1 to play it; a code found only in
// kKidRows plays nothing there and answers 0.
const TimedKidRow kTimedKidRows[] = {
    {5000, 0.3f, KidTime::LengthTimesN},   {5002, 0, KidTime::LengthTimesN},
    {5003, 0, KidTime::LengthTimesN},      {5005, 0, KidTime::Zero},
    {6666, 0, KidTime::Zero},              {6667, 0, KidTime::Zero},
    {6669, 0, KidTime::TwiceLength},       {10017, 0.3f, KidTime::LengthTimesN},
    {10018, 0, KidTime::LengthTimesN},     {10019, 0, KidTime::LengthTimesN},
    {100001, 0, KidTime::LengthTimesN},    {100002, 0, KidTime::LengthTimesN},
    {100003, 0, KidTime::LengthTimesN},    {100004, 0, KidTime::LengthTimesN},
    {100005, 0, KidTime::Zero},            {100006, 0, KidTime::LengthTimesN},
    {100010, 0, KidTime::LengthTimesN},    {100011, 0, KidTime::LengthTimesN},
    {100012, 0, KidTime::LengthTimesN},    {100016, 0, KidTime::Zero},
    {100017, 0, KidTime::TwiceLengthTimesN},
};

// --- the teacher ---

struct TeacherRow {
    int codes[kMaxCodes];
    Pose pose;
    const char* format;
    const char* frames;
};
// The rows hold no delay or repeats, because PlayAnimationOfTeacher plays them once at 0.1 s a
// frame. Codes shared with the park's worker rows can show other pictures: 28 is Toy_16 here and
// Toy_17 there.
const TeacherRow kTeacherRows[] = {
    {{18}, Pose::Side, "Teacher_Side_Toy_8_%d.png", "1-5"},
    {{19}, Pose::Side, "Teacher_Side_Toy_11_%d.png", "1-5"},
    {{20, 48, 10018}, Pose::Side, "Teacher_Side_Toy_9_%d.png", "1-5"},
    {{21}, Pose::Side, "Teacher_Side_Toy_12_%d.png", "1-5"},
    {{22, 49, 10019}, Pose::Side, "Teacher_Side_Toy_10_%d.png", "1-5"},
    {{23}, Pose::Side, "Teacher_Side_Toy_13_%d.png", "1-5"},
    {{27, 28, 29, 31}, Pose::Side, "Teacher_Side_Toy_16_%d.png", "1-5"},
    {{30}, Pose::Side, "Teacher_Side_Toy_14_%d.png", "1-5"},
    {{32}, Pose::Side, "Teacher_Side_Toy_15_%d.png", "1-5"},
    {{99}, Pose::Back, "Teacher_Back_Activity_%d.png", "1-11"},
    {{151515}, Pose::Side, "Teacher_Side_ChairCleaning_%d.png", "1,2,1,2,1,2,1,2,1,2,1,2"},
    {{151516}, Pose::Side, "Teacher_Side_Food_1_%d.png", "1-6"},
    {{151517}, Pose::Side, "Teacher_Side_Food_2_%d.png", "1-6"},
    {{151518}, Pose::Side, "Teacher_Side_Food_3_%d.png", "1-6"},
    {{151519}, Pose::Side, "Teacher_Side_Food_4_%d.png", "1-6"},
    {{151520}, Pose::Side, "Teacher_Side_Food_5_%d.png", "1-6"},
    {{151521}, Pose::Side, "Teacher_Side_Food_6_%d.png", "1-6"},
    {{151522}, Pose::Side, "Teacher_Side_Food_7_%d.png", "1-6"},
    {{151523}, Pose::Side, "Teacher_Side_Food_8_%d.png", "1-6"},
    {{151526}, Pose::Side, "Teacher_Side_Toy_1_%d.png", "1-6"},
    {{151527}, Pose::Side, "Teacher_Side_Toy_2_%d.png", "1-6"},
    {{151528}, Pose::Side, "Teacher_Side_Toy_3_%d.png", "1-6"},
    {{151529}, Pose::Side, "Teacher_Side_Toy_4_%d.png", "1-6"},
    {{151530}, Pose::Side, "Teacher_Side_Toy_5_%d.png", "1-6"},
    {{151531}, Pose::Side, "Teacher_Side_Toy_6_%d.png", "1-6"},
    {{151532}, Pose::Side, "Teacher_Side_Toy_7_%d.png", "1-6"},
};

// --- the newborns ---

struct BabyRow {
    int type;
    // Up to four frame names in play order, with the baby's look filled in for %d. Reading stops
    // at the first null, so a shorter list must end with one.
    const char* frames[4];
    bool strips;       // frames 1 and 3 of the list are strips
    unsigned passes;   // 0: forever
    // Read by the end step, so it has no effect on rows whose passes are 0: they loop and have no
    // end step.
    bool backToIdle;   // after the passes, the blinking idle
};
const BabyRow kBabyRows[] = {
    {0, {"Baby_Normal_%d_1.png", "Baby_Normal_%d_3.png", "Baby_Normal_%d_2.png", "Baby_Normal_%d_3.png"}, true, 0, false},
    {1, {"Baby_Happy_%d_1.png", "Baby_Happy_%d_2.png", "Baby_Happy_%d_3.png", nullptr}, false, 5, true},
    {2, {"Baby_Cry_%d_1.png", "Baby_Cry_%d_2.png", "Baby_Cry_%d_3.png", nullptr}, false, kUntilStopped, true},
    {3, {"Baby_Thinking_%d_1.png", "Baby_Thinking_%d_2.png", "Baby_Thinking_%d_3.png", nullptr}, false, 5, true},
    {4, {"Baby_Towel_%d_1.png", "Baby_Towel_%d_3.png", "Baby_Towel_%d_2.png", "Baby_Towel_%d_3.png"}, true, 0, false},
    {27, {"Baby_Normal_Pacifire_%d_1.png", "Baby_Normal_Pacifire_%d_3.png", "Baby_Normal_Pacifire_%d_2.png",
          "Baby_Normal_Pacifire_%d_3.png"}, true, 0, false},
};
// clang-format on

// A newborn's strip: the frame once, then again while the count stays below 8 + (r mod 8), r drawn
// at every test.
void appendBabyStrip(Names& out, const std::string& frame) {
    // The strip is 8 to 15 copies long. Below 8 the test always passes; at 8 it stops only if r is
    // 0, at 9 if r is 0 or 1, and at 15 it must stop because the limit is at most 15. At 0.2 s a
    // frame that holds the picture for 1.6 to 3.0 s. Drawing r once before the loop would instead
    // make the eight lengths equally likely.
    unsigned count = 0;
    do {
        out.push_back(frame);
        ++count;
    } while (count < 8 + ek::Random::arc4random() % 8);
}

// Null for a code without a row; both kids' operations test for that before they touch a sprite.
const KidRow* kidRowOf(int code) {
    for (const KidRow& row : kKidRows) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

const TimedKidRow* timedKidRowOf(int code) {
    for (const TimedKidRow& row : kTimedKidRows) {
        if (row.code == code) return &row;
    }
    return nullptr;
}

// Makes the closing step that returns a character to an idle of the caller's choice. It holds the
// character weakly, so the step does nothing if the character is gone by the time the frames end.
ek::CallFunc* backToIdle(const ek::WeakPtr<Character>& self, void (Character::*idle)()) {
    return ek::CallFunc::create([self, idle] {
        if (Character* character = self.get()) (character->*idle)();
    });
}

}  // namespace

// --- the workers ---

float Character::PlayAnimation(int code) {
    // An unknown code answers 0 before anything is stopped, so the character's current animation
    // goes on.
    const WorkRow* row = workRowOf(CurrentPhase, code);
    if (!row) return 0.0f;
    ek::Sprite* sprite = poseOf(*this, row->pose);
    ek::WeakPtr<Character> self(this);

    // Handled before the frames are built, since this row's format and frame list are empty. The
    // customer's idle starts straight away rather than after a sequence, and the answer is the
    // row's wait of 0.
    if (row->work == Work::BathPicture) {
        if (front) {
            front->stopAllActions();
            // The picture's name contains the mother's name, so other kinds have their actions
            // stopped but keep their frame.
            if (isMother(kind)) setFrame(front, "Ph2_BathChar_" + motherName(kind) + ".png");
        }
        NormalAnimationOfCustomer();
        return row->wait;
    }

    // Built before the sprite is tested, because the wait may depend on the pass length and is
    // still answered when the pose is missing.
    ek::Animation* animation = animationOf(framesOf(row->format, row->frames), row->delay);
    const float wait = waitOf(*row, animation);
    if (!sprite) return wait;
    // Clears what an earlier activity left on this pose, so that old frames or an old return to
    // idle do not run into the new sequence.
    sprite->stopAllActions();

    std::vector<ek::FiniteTimeAction*> steps;
    steps.push_back(repeatOf(animation, row->repeats));
    if (row->work == Work::FeedingTail) {
        Names tail;
        // Five pairs of frames 4 and 5 make ten frames, played 5 times at 0.1 s: 5 s more after
        // the 0.5 s of the main frames. The row's fixed wait of 1.5 s is answered regardless of
        // this tail.
        for (int i = 0; i < 5; ++i) append(tail, {"Doctor_Side_Feeding_4.png", "Doctor_Side_Feeding_5.png"});
        steps.push_back(repeatOf(animationOf(tail, row->delay), 5));
    }
    // Zero means that no sound was started, and the end step then leaves the audio alone.
    unsigned sound = 0;
    if (row->work == Work::SaladSound)
        sound = ek::AudioEngine::getInstance()->playEffect("vegetable chop.mp3");
    // Without this step nothing returns the worker to idle, so the pose stays with the activity
    // until another call takes it over.
    if (row->work != Work::NoEndStep) {
        // Runs once the frames are finished. The sound id is copied into the step, and the sound
        // is stopped before the character is looked up, so that does not depend on the character
        // still existing.
        steps.push_back(ek::CallFunc::create([self, sound] {
            if (sound != 0) ek::AudioEngine::getInstance()->stopEffect(sound);
            if (Character* character = self.get()) character->NormalAnimation(-1);
        }));
    }
    runSequence(sprite, steps);
    // Answered at once while the sequence is still to play; the caller must do its own waiting.
    return wait;
}

// --- the patients ---

float Character::PlayAnimationOfPatient(int code) {
    const PatientRow* row = nullptr;
    Names frames;
    // The mom-care area ignores codes it does not know and answers 0, while the other areas always
    // find a row through the sitting-up fallback.
    if (CurrentPhase == 2) {
        row = rowOf(kMomCarePatientRows, code);
        if (!row) return 0.0f;
        // Only the mothers have these frames.
        if (isMother(kind)) {
            // The plain frames serve a pregnant mother too when the row has no format of its own
            // for her.
            const char* format = pregnant && row->pregnantFormat ? row->pregnantFormat : row->plainFormat;
            frames = framesOf(motherName(kind) + "_" + format, row->frames);
        }
    } else {
        row = rowOf(kBedPatientRows, code);
        if (!row) row = &kSittingUp;
        // Any kind other than 2 and 4 takes the last name, so a new kind with its own bed frames
        // needs a case here.
        const std::string name = kind == 2 ? "Zazor" : kind == 4 ? "Dudodu" : "Vevivo";
        frames = framesOf(name + "_" + row->plainFormat, row->frames);
    }
    // Set before the pose is looked up, so the patient counts as seated even when there is no
    // sprite to animate.
    if (row->seats) seated = true;
    ek::Animation* animation = animationOf(frames, row->delay);
    // For code 21, "0,1,2x7,1,0" is 11 frames; at 0.15 s a pass lasts 1.65 s, and factor 7 gives
    // 11.55 s. The 9 passes themselves take 14.85 s.
    const float wait = row->lengthFactor > 0 ? animation->getDuration() * row->lengthFactor : row->wait;

    ek::Sprite* sprite = poseOf(*this, row->pose);
    if (!sprite) return wait;
    sprite->stopAllActions();
    const ek::Vec2 offset = pregnant ? row->pregnantOffset : row->plainOffset;
    // The shift is relative to where the pose stands, so the end step has to subtract exactly the
    // same offset. It is copied into that step rather than worked out again, as the pregnant flag
    // might have changed by then.
    sprite->setPosition(sprite->getPosition() + offset);
    // An endless loop has no end at which a shift could be undone, so a row with kUntilStopped
    // must keep both offsets at zero, as the sitting-up row does.
    if (row->repeats == kUntilStopped) {
        if (ek::Action* loop = foreverOf(animation)) sprite->runAction(loop);
        return wait;
    }
    ek::WeakPtr<Character> self(this);
    // Pose and character are held by separate weak pointers and tested separately, so either may
    // be gone when the step runs.
    ek::WeakPtr<ek::Sprite> moved(sprite);
    // The pose is put back before the idle starts, so the idle finds it at its unshifted position.
    runSequence(sprite, {repeatOf(animation, row->repeats), ek::CallFunc::create([self, moved, offset] {
                             if (ek::Sprite* pose = moved.get())
                                 pose->setPosition(pose->getPosition() - offset);
                             if (Character* character = self.get()) character->NormalAnimationOfCustomer();
                         })});
    return wait;
}

// --- the kids ---

namespace {

// Result of prepareKidPlay, from which the callers build the sequence. A null sprite means that
// the kid lacks the pose and nothing was set up; an empty body means that the pass had no length;
// sound 0 means that there is nothing to stop.
struct KidPlay {
    ek::Sprite* sprite = nullptr;
    std::vector<ek::FiniteTimeAction*> body;
    float passLength = 0.0f;
    unsigned sound = 0;
};

// Builds what both kids' operations share: set-up steps, frames and the body of passes.
KidPlay prepareKidPlay(Character& kid, const KidRow& row, float delay, unsigned repeats) {
    KidPlay play;
    play.sprite = poseOf(kid, row.pose);
    if (!play.sprite) return play;
    // Code 10017 uses KeepRunning, so its frames are added beside whatever the sprite is already
    // doing.
    if (row.setUp != KidSetUp::KeepRunning) play.sprite->stopAllActions();
    switch (row.setUp) {
        case KidSetUp::Seat:
            kid.seated = true;
            break;
        case KidSetUp::SlideDown:
            play.sprite->setPositionY(play.sprite->getPositionY() - 20);
            break;
        case KidSetUp::Trampoline:
            // The sound starts now, not as a step of the sequence. The trampoline row does not
            // pause, so sound and jump begin together. The id goes to the callers, whose end step
            // stops it.
            play.sound = ek::AudioEngine::getInstance()->playEffect("trampoline jump.mp3");
            break;
        default:
            break;
    }
    // Drawn once, outside the frame loop, so one play keeps the same balloon from 1 to 3. Drawing
    // it for each frame could change the balloon in mid-play.
    const int balloon = row.lead == KidLead::Balloon ? static_cast<int>(ek::Random::arc4random() % 3) + 1 : 0;
    Names frames;
    for (int number : numbersOf(row.frames)) {
        // The order must follow the placeholders: look, then balloon or level, then frame. Look 2
        // with balloon 3 gives "Kids_Side_Ballon2_3_1.png" and "Kids_Side_Ballon2_3_2.png".
        std::vector<int> numbers{kid.kidLook};
        if (row.lead == KidLead::Balloon) numbers.push_back(balloon);
        if (row.lead == KidLead::HorseLevel)
            numbers.push_back(AreaSettings<5>::getUpgradeStatus(kid.destination));
        numbers.push_back(number);
        frames.push_back(fill(row.format, numbers));
    }
    ek::Animation* forward = animationOf(frames, delay);
    play.passLength = forward->getDuration();
    // No actions are built for a pass without length. The body stays empty, and the callers still
    // run their end step, so the kid gets back to idle.
    if (play.passLength <= 0) return play;
    const Names backward(frames.rbegin(), frames.rend());
    switch (row.setUp) {
        case KidSetUp::Climb:
            // One pass up by 70 and one back down by 70, so the sprite ends at its starting
            // height. The two moves must stay equal and opposite. Repeats are not used here, which
            // is why code 6669 is timed as TwiceLength: five frames at 0.2 s make 1 s each way, 2
            // s in all.
            play.body.push_back(ek::Spawn::create(ek::Animate::create(forward),
                                                  ek::MoveBy::create(play.passLength, ek::Vec2(0, 70))));
            play.body.push_back(ek::Spawn::create(ek::Animate::create(animationOf(backward, delay)),
                                                  ek::MoveBy::create(play.passLength, ek::Vec2(0, -70))));
            break;
        case KidSetUp::Swing:
            // Forward and backward together form one repeat, so a play lasts twice the pass length
            // times repeats. With 3 repeats of five frames at 0.2 s that is 6 s, as
            // TwiceLengthTimesN works out.
            play.body.push_back(
                ek::Repeat::create(ek::Sequence::create(ek::Animate::create(forward),
                                                        ek::Animate::create(animationOf(backward, delay))),
                                   repeats));
            break;
        default:
            play.body.push_back(repeatOf(forward, repeats));
            break;
    }
    return play;
}

}  // namespace

// Cleared before the lookup and set again by the end step. With an unknown code or a missing pose
// no end step is queued, and the flag stays false.
void Character::PlayAnimationOfKids(int code, int repeats, float pause) {
    animDone = false;
    const KidRow* row = kidRowOf(code);
    if (!row) return;
    // The count must not be negative: the cast would turn -1 into the largest unsigned value.
    KidPlay play = prepareKidPlay(*this, *row, row->delay, static_cast<unsigned>(repeats));
    if (!play.sprite) return;
    std::vector<ek::FiniteTimeAction*> steps;
    // Goes in front of the whole body, so it delays the first pass once and is not repeated
    // between passes. For rows that do not pause, the argument is ignored.
    if (row->pauses) steps.push_back(ek::DelayTime::create(pause));
    steps.insert(steps.end(), play.body.begin(), play.body.end());
    ek::WeakPtr<Character> self(this);
    const unsigned sound = play.sound;
    steps.push_back(ek::CallFunc::create([self, sound] {
        if (sound != 0) ek::AudioEngine::getInstance()->stopEffect(sound);
        Character* kid = self.get();
        if (!kid) return;
        // The flag is set before the idle starts, so code reached from the idle already sees this
        // play as finished.
        kid->animDone = true;
        kid->NormalAnimationOfCustomer();
    }));
    runSequence(play.sprite, steps);
}

float Character::PlayAnimationOfKids1(int code, int repeats) {
    // Unlike PlayAnimationOfKids, this operation takes no pause, leaves animDone alone and reports
    // its length through the return value.
    const TimedKidRow* timed = timedKidRowOf(code);
    const KidRow* row = timed ? kidRowOf(code) : nullptr;
    if (!row) return 0.0f;
    // The timed row's delay replaces the kid row's when it is above 0, and the pass length follows
    // it. Code 5000 plays two frames at 0.3 s instead of 0.1 s, so 5 repeats answer 2 x 0.3 x 5 =
    // 3 s.
    KidPlay play = prepareKidPlay(*this, *row, timed->delay > 0 ? timed->delay : row->delay,
                                  static_cast<unsigned>(repeats));
    // There is no early return for a missing pose: its pass length is 0, so each formula below
    // answers 0 as well.
    if (play.sprite) {
        std::vector<ek::FiniteTimeAction*> steps = play.body;
        ek::WeakPtr<Character> self(this);
        const unsigned sound = play.sound;
        steps.push_back(ek::CallFunc::create([self, sound] {
            if (sound != 0) ek::AudioEngine::getInstance()->stopEffect(sound);
            if (Character* kid = self.get()) kid->NormalAnimationOfCustomer();
        }));
        runSequence(play.sprite, steps);
    }
    const float n = static_cast<float>(repeats);
    switch (timed->time) {
        case KidTime::LengthTimesN:
            return play.passLength * n;
        case KidTime::TwiceLength:
            return play.passLength * 2;
        case KidTime::TwiceLengthTimesN:
            return play.passLength * 2 * n;
        // These rows do play; the caller is just given no time to wait. Code 5005 runs its walk
        // frames and answers 0.
        case KidTime::Zero:
            break;
    }
    return 0.0f;
}

// --- the teacher ---

void Character::PlayAnimationOfTeacher(int code) {
    // An unknown code or a missing pose leaves the teacher's current animation untouched.
    const TeacherRow* row = rowOf(kTeacherRows, code);
    if (!row) return;
    ek::Sprite* sprite = poseOf(*this, row->pose);
    if (!sprite) return;
    sprite->stopAllActions();
    // A single pass, then the idle. The operation answers no length, so a caller that waits must
    // know it: code 99 has 11 frames and takes 1.1 s.
    runSequence(sprite, {repeatOf(animationOf(framesOf(row->format, row->frames), 0.1f), 1),
                         backToIdle(ek::WeakPtr<Character>(this), &Character::NormalAnimationOfCustomer)});
}

// --- the newborns ---

void PlayAnimationOfBaby(ek::Sprite* baby, int type, int look) {
    if (!baby) return;
    // The stop comes before breathe, so that it cannot cut off anything breathe puts on the
    // sprite.
    baby->stopAllActions();
    breathe(baby, 1.0f);
    const BabyRow* row = nullptr;
    for (const BabyRow& candidate : kBabyRows) {
        if (candidate.type == type) row = &candidate;
    }
    // A type without a row still has its old actions stopped and breathe applied, but gets no new
    // frames.
    if (!row) return;
    Names frames;
    for (std::size_t i = 0; i < 4 && row->frames[i]; ++i) {
        const std::string frame = fill(row->frames[i], {look});
        // Index 0 and 2 are the held pictures, and the ones between them are shown for a single
        // frame. Type 0 thus makes 18 to 32 frames, or 3.6 to 6.4 s a pass.
        if (row->strips && i % 2 == 0) {
            appendBabyStrip(frames, frame);
        } else {
            frames.push_back(frame);
        }
    }
    ek::Animation* animation = animationOf(frames, 0.2f);
    // The strip lengths were drawn while the list was built, so the loop repeats the same rhythm
    // until this function is called again.
    if (row->passes == 0) {
        if (ek::Action* loop = foreverOf(animation)) baby->runAction(loop);
        return;
    }
    ek::WeakPtr<ek::Sprite> self(baby);
    // Types 1 and 3 play three frames at 0.2 s five times, 3 s, and then call this function again
    // with type 0 and the same look. Type 0 loops without an end step, so the calls do not go on.
    // The captured row points into the static table and outlives the step.
    runSequence(baby, {repeatOf(animation, row->passes), ek::CallFunc::create([self, look, row] {
                           if (!row->backToIdle) return;
                           if (ek::Sprite* sprite = self.get()) PlayAnimationOfBaby(sprite, 0, look);
                       })});
}
