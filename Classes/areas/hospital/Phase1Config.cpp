/*
 * Holds the hospital's station table and turns play events into achievement progress and
 * daily-challenge tests. An event method hands its rule to advanceHospitalCounter, which raises
 * one stored counter and writes a percentage for each goal that hangs on it. Level and chair
 * achievements have no such counter and are worked out afresh from the current level or the
 * upgrade statuses. The daily-challenge tests at the end only read: counts stored under today's
 * day of the month, or levels and hearts of the area in CurrentPhase.
 */
#include "areas/hospital/Phase1Config.h"

#include "base/Log.h"
#include "core/Globals.h"
#include "platform/Seams.h"
#include "rewards/DailyChallenge.h"
#include "storage/Settings.h"

namespace {

// clang-format off
const StationSpot kHospitalSpots[] = {
    {1, {359, 422}, true, {297, 457}},  // treatment chair 1
    {2, {504, 422}, true, {445, 459}},  // treatment chair 2
    {3, {648, 422}, true, {600, 459}},  // treatment chair 3
    {4, {137, 265}, false, {}},         // bed 1
    {5, {137, 26}, false, {}},          // bed 2
    {6, {504, 26}, false, {}},          // bed 3
    {7, {808, 136}, false, {}},         // waiting chair 1
    {8, {896, 136}, false, {}},         // waiting chair 2
    {9, {974, 136}, false, {}},         // waiting chair 3
    {11, {904, 86}, false, {}},
    {21, {537, 266}, false, {}},        // blood-pressure tool
    {23, {472, 265}, false, {}},        // diabetes test
    {24, {121, 422}, false, {}},        // heartbeat tool
    {25, {199, 422}, false, {}},        // stretch cream
    {26, {472, 265}, false, {}},        // pregnancy test, on the diabetes test's spot
    {27, {408, 265}, false, {}},        // injection
    {28, {56, 422}, false, {}},         // thermometer
    {29, {615, 265}, true, {665, 311}},  // weight machine
    {30, {408, 265}, false, {}},        // syrup, on the injection's spot
    {31, {841, 439}, false, {}},        // medicines 1 to 4
    {32, {887, 439}, false, {}},
    {33, {1001, 439}, false, {}},
    {34, {953, 439}, false, {}},
    {35, {840, 410}, false, {}},        // cash counter
    {36, {729, 426}, false, {}},
    {38, {1022, 246}, false, {}},       // exit
    {44, {760, 152}, false, {}},
    {45, {864, 120}, false, {}},
    {46, {974, 136}, false, {}},
    {47, {151, 277}, false, {}},
    {48, {168, 24}, false, {}},
    {49, {504, 26}, false, {}},
    {50, {764, 56}, false, {}},         // standing place when no waiting chair is free
    {56, {744, 408}, false, {}},        // cash queue 1 to 5
    {57, {744, 376}, false, {}},
    {58, {840, 344}, false, {}},
    {59, {888, 344}, false, {}},
    {60, {745, 376}, false, {}},
    {61, {744, 408}, false, {}},        // cash queue 6 to 10, on the spots of 1 to 5
    {62, {744, 376}, false, {}},
    {63, {840, 344}, false, {}},
    {64, {888, 344}, false, {}},
    {65, {745, 376}, false, {}},
};
// clang-format on

const CounterRule kPowerUsed = {"addAchivementPowerUsed", {{1, 20}, {15, 50}, {0, 0}}};
const CounterRule k3XActivity = {"addAchivement3XActivity", {{2, 150}, {0, 0}, {0, 0}}};
// Each pair is an achievement id and the count it needs, and one counter may feed up to three.
// After 25 customers goal 3 stands at 25 of 50, goal 17 at 25 of 150 and goal 18 at 25 of 250. An
// id of 0 marks an unused slot; this rule has none, and its loop ends with the array.
const CounterRule kServedCustomer = {"addAchivementServedCustomer", {{3, 50}, {17, 150}, {18, 250}}};
const CounterRule kPregnancy = {"addAchivementPregnancy", {{4, 100}, {0, 0}, {0, 0}}};
const CounterRule kBloodPressure = {"addAchivementBloodPressure", {{5, 100}, {0, 0}, {0, 0}}};
const CounterRule kDiabetes = {"addAchivementDiabetes", {{6, 50}, {0, 0}, {0, 0}}};
const CounterRule kSonography = {"addAchivementSonography", {{7, 100}, {0, 0}, {0, 0}}};
const CounterRule kStretchCream = {"addAchivementStretchCream", {{8, 100}, {0, 0}, {0, 0}}};
// The text is the key the count is stored under, so its spelling must stay as it is; a corrected
// one would start again from nothing.
const CounterRule kTemprature = {"addAchivementTemprature", {{9, 50}, {0, 0}, {0, 0}}};
const CounterRule k2XCombo = {"addAchivement2XCombo", {{10, 150}, {0, 0}, {0, 0}}};
const CounterRule kMedicine = {"addAchivementMedicine", {{11, 50}, {0, 0}, {0, 0}}};
const CounterRule kCashoutCombo = {"addAchivementCashoutCombo", {{12, 50}, {0, 0}, {0, 0}}};

// Kept apart from the counter rules because there are four goals and they measure the level
// reached, not a number of events.
const ProgressGoal kLevelGoals[] = {{13, 15}, {19, 10}, {20, 25}, {21, 30}};

// Upgrade types of the three treatment chairs. The length is passed on as kChairTypes, so the two
// have to agree.
const int kChairs[] = {1, 2, 3};

}  // namespace

// The row count is taken from the array itself, so a new station needs only a new row in the
// table.
Phase1Config::Phase1Config()
    : StationTable<Character>(kHospitalSpots, sizeof(kHospitalSpots) / sizeof(kHospitalSpots[0]),
                              ek::Vec2(0, 0)) {}

void Phase1Config::MaintainTool(int id, ek::Node* sprite) {
    showByUnlockLevel(id, sprite, false);
}

float Phase1Config::getAchivementProgress(int id) {
    return ek::Settings::getInstance().getFloatForKey(ek::formatString("Phase1_AchivementProgress_%d", id));
}

// Replaces the stored percentage and does not add to it, so callers pass the full progress so far.
// The flush writes it out at once. Id 14, for example, is kept under Phase1_AchivementProgress_14.
void Phase1Config::addAchivementProgress(int id, float percent) {
    ek::Settings& store = ek::Settings::getInstance();
    store.setFloatForKey(ek::formatString("Phase1_AchivementProgress_%d", id), percent);
    store.flush();
}

// The counter goes up once per event, however many goals hang on it. Used slots must come first in
// a rule, because the loop stops at the first id of 0.
void Phase1Config::advanceHospitalCounter(const CounterRule& rule) {
    const int count = raiseCounter(rule.key);
    for (const ProgressGoal& goal : rule.goals) {
        if (goal.id == 0) break;
        addAchivementProgress(goal.id, exactPercent(count, goal.goal));
    }
}

void Phase1Config::addAchivementPowerUsed() {
    advanceHospitalCounter(kPowerUsed);
}
void Phase1Config::addAchivement3XActivity() {
    advanceHospitalCounter(k3XActivity);
}
void Phase1Config::addAchivementServedCustomer() {
    advanceHospitalCounter(kServedCustomer);
}
void Phase1Config::addAchivementPregnancy() {
    advanceHospitalCounter(kPregnancy);
}
void Phase1Config::addAchivementBloodPressure() {
    advanceHospitalCounter(kBloodPressure);
}
void Phase1Config::addAchivementDiabetes() {
    advanceHospitalCounter(kDiabetes);
}
void Phase1Config::addAchivementSonography() {
    advanceHospitalCounter(kSonography);
}
void Phase1Config::addAchivementStretchCream() {
    advanceHospitalCounter(kStretchCream);
}
void Phase1Config::addAchivementTemprature() {
    advanceHospitalCounter(kTemprature);
}
void Phase1Config::addAchivement2XCombo() {
    advanceHospitalCounter(k2XCombo);
}

// A medicine counts twice, for the daily challenge and for the achievement.
void Phase1Config::addAchivementMedicine() {
    Daily50Medicine();
    advanceHospitalCounter(kMedicine);
}

void Phase1Config::addAchivementCashoutCombo() {
    advanceHospitalCounter(kCashoutCombo);
}

// Serves all four level goals, not just the one of 15 levels. At level 5 they stand at 5 of 15, 5
// of 10, 5 of 25 and 5 of 30.
void Phase1Config::addAchivementComplete15Levels() {
    const int newest = getCurrentLevel();
    for (const ProgressGoal& goal : kLevelGoals)
        addAchivementProgress(goal.id, exactPercent(newest, goal.goal));
}

// The number of chairs is counted again from their upgrade statuses and stored, not raised by one,
// so calling this twice does not count a chair twice. The last argument is the status asked for: 1
// for a bought chair here, 3 for a full one below.
void Phase1Config::addAchivementUnlockAllChairs() {
    const int bought = storeCount("addAchivementUnlockAllChairs", countUpgradeTypes(kChairs, kChairTypes, 1));
    addAchivementProgress(14, exactPercent(bought, kChairTypes));
}

void Phase1Config::addAchivementFullyUpgradeAllChairs() {
    const int full =
        storeCount("addAchivementFullyUpgradeAllChairs", countUpgradeTypes(kChairs, kChairTypes, 3));
    addAchivementProgress(16, exactPercent(full, kChairTypes));
}

namespace {

// The day of the month goes into the key, so on the 17th the saga count is read from "Saga
// Challenge17".
int todaysCount(const char* format) {
    return ek::Settings::getInstance().getIntegerForKey(
        ek::formatString(format, ek::Time::localTime().tm_mday));
}

// Hearts of levels 1 to `lastLevel` in the current area; -1 outside areas 1 to 5.
int heartsUpTo(int lastLevel) {
    const AreaLevelData* area = areaLevelData(CurrentPhase);
    // The -1 lies below every limit the callers compare with, so outside the five areas their
    // challenges stay locked.
    if (!area) return -1;
    int hearts = 0;
    for (int level = 1; level <= lastLevel; ++level) hearts += area->getNumberOfHeartAtLevel(level);
    return hearts;
}

}  // namespace

bool Phase1Config::isClassicDailyChallengeUnlocked() {
    // The limit itself is not enough: 50 is still locked, 51 unlocks. The other tests here compare
    // in the same way.
    return todaysCount("Classic Challenge%d") > 50;
}

bool Phase1Config::isTreatmentDailyChallengeUnlocked() {
    // Day and area follow each other without a separator: on the 12th in area 3 the key ends in
    // 123. Each area thus has its own count for the day.
    const std::string key =
        ek::formatString("Treatment Challenge%d%d", ek::Time::localTime().tm_mday, CurrentPhase);
    return ek::Settings::getInstance().getIntegerForKey(key) > 30;
}

bool Phase1Config::isCompletionDailyChallengeUnlocked() {
    const AreaLevelData* area = areaLevelData(CurrentPhase);
    // True from level 6 on, and false when CurrentPhase names no area.
    return area && area->getCurrentLevel() > 5;
}

bool Phase1Config::isChronicleDailyChallengeUnlocked() {
    // Takes 13 hearts or more over levels 1 to 5 together; how they are spread over the levels
    // does not matter.
    return heartsUpTo(5) > 12;
}

bool Phase1Config::isSagaDailyChallengeUnlocked() {
    return todaysCount("Saga Challenge%d") > 200;
}

bool Phase1Config::isStarDailyChallengeUnlocked() {
    // The same sum over ten levels, reached from 26 hearts on.
    return heartsUpTo(10) > 25;
}
