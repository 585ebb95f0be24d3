/*
 * Holds the coordinates of the mom care stations and turns play events and saved state into
 * achievement progress. The constructor hands the spot table to StationTable. The event methods
 * pass a fixed rule to advanceCounter, while the state methods work from the newest level, from
 * unlock levels or from upgrade types and write a percent with addAchivementProgress. Where a
 * count is kept, it goes through storeCount first and the percent is taken from what that returns.
 */
#include "areas/momcare/Phase2Config.h"

#include "base/Log.h"

namespace {

// Same position as the row of point 1; change both together, or points missing from the table
// would lie somewhere other than the servant's desk.
const ek::Vec2 kCashCounter(967, 423);

// clang-format off
const StationSpot kMomCareSpots[] = {
    {0, {407, 534}, false, {}},  // entrance
    {1, {967, 423}, false, {}},  // cash counter, the servant's desk
    {8, {441, 295}, false, {}},  // waiting chairs 1 to 3
    {9, {519, 295}, false, {}},
    {10, {584, 296}, false, {}},
    {11, {616, 521}, true, {665, 503}},  // bath 1
    {12, {760, 523}, true, {696, 497}},  // bath 2
    {13, {141, 295}, false, {}},         // coffee
    {14, {551, 295}, false, {}},
    {15, {110, 116}, false, {}},         // chopping board
    {16, {234, 534}, false, {}},
    {17, {200, 485}, false, {}},
    {18, {137, 425}, false, {}},         // dining set 1, left and right chair
    {19, {264, 423}, false, {}},
    {20, {120, 118}, false, {}},         // kitchen: chocolate, egg, stove
    {21, {328, 152}, false, {}},         // milk
    {22, {120, 118}, false, {}},
    {23, {120, 118}, false, {}},
    {25, {117, 441}, false, {}},         // juice chairs
    {26, {199, 440}, false, {}},
    {27, {283, 439}, false, {}},
    {28, {585, 211}, true, {423, 104}},  // yoga mats; the servant stands at the yoga board
    {29, {584, 70}, true, {423, 104}},
    {30, {855, 123}, true, {892, 165}},  // music chairs
    {31, {967, 122}, true, {932, 164}},
    {32, {407, 534}, false, {}},         // exit
    {34, {120, 118}, false, {}},         // fruits
    {35, {328, 152}, false, {}},
    {36, {248, 160}, false, {}},
    {40, {967, 85}, false, {}},          // headphone stand
    {41, {967, 85}, false, {}},
    {42, {967, 85}, false, {}},
    {43, {137, 425}, false, {}},         // dining set 2, on dining set 1's spots
    {44, {264, 423}, false, {}},
    {47, {141, 229}, false, {}},         // sandwich
    {48, {141, 295}, false, {}},
    {51, {932, 164}, false, {}},
    {52, {892, 165}, false, {}},
    {53, {423, 104}, false, {}},
    {54, {327, 116}, false, {}},         // where the servant readies sandwich and coffee
    {55, {906, 86}, false, {}},          // shampoo
    {58, {423, 104}, false, {}},
    {59, {824, 84}, false, {}},          // bath flowers
    {60, {248, 160}, false, {}},         // juicers 1 and 2
    {61, {248, 160}, false, {}},
    {62, {823, 486}, false, {}},         // cash queue 1 to 4
    {63, {825, 438}, false, {}},
    {64, {826, 391}, false, {}},
    {65, {827, 344}, false, {}},
    {66, {823, 486}, false, {}},         // cash queue 5 to 8, on the spots of 1 to 4
    {67, {825, 438}, false, {}},
    {68, {826, 391}, false, {}},
    {69, {827, 344}, false, {}},
};
// clang-format on

const int kBath1 = 11;
const int kBath2 = 12;

// In each pair the first number is the progress value to write and the second the count it is
// measured against, so one counter can feed up to three achievements; {0, 0} fills the unused
// places.
const CounterRule kServedCustomer = {"addAchivementServedCustomer_Phase2", {{3, 50}, {19, 150}, {20, 250}}};
const CounterRule k3XActivity = {"addAchivement3XActivity_Phase2", {{2, 50}, {17, 150}, {0, 0}}};
const CounterRule k2XActivity = {"addAchivement2XActivity_Phase2", {{10, 50}, {18, 150}, {0, 0}}};
const CounterRule kJuice = {"addAchivementServe100XJuice_Phase2", {{7, 100}, {0, 0}, {0, 0}}};
const CounterRule kFruit = {"addAchivementServe100XFruit_Phase2", {{8, 100}, {0, 0}, {0, 0}}};
const CounterRule kBath = {"addAchivementServe50XBath_Phase2", {{9, 50}, {0, 0}, {0, 0}}};
const CounterRule kCashoutCombo = {"addAchivementCashoutCombo_Phase2", {{12, 50}, {0, 0}, {0, 0}}};
const CounterRule kPowerUsed = {"addAchivementPowerUsed_Phase2", {{1, 20}, {15, 50}, {0, 0}}};
// Writes progress 9, the bath row; nothing calls it.
const CounterRule kStorage = {"addAchivementUnlockAllStorage_Phase2", {{9, 50}, {0, 0}, {0, 0}}};

// The methods below pass the lengths of these id lists as plain numbers, so adding an id here also
// means raising the count in the matching call.
const int kJuicers[] = {60, 61};
const int kYogaMats[] = {28, 29};
const int kMusicChairs[] = {30, 31};
const int kWaitingChairs[] = {8, 9, 10};
// Type 19 has no status of its own (reads 0) and dining table 2 (43) is not counted.
const int kSeats[] = {8, 9, 10, 30, 31, 18, 19};

// Single precision, as the other percentages: n x 0.5 x 100.
int halfStepsPercent(int count) {
    // One of two gives 1 x 0.5 x 100 = 50 and two give 100, so this fits lists of two ids.
    return static_cast<int>(static_cast<float>(count) * 0.5f * 100.0f);
}

}  // namespace

// The row count is worked out from the array itself, so a station can be added to the table
// without touching this.
Phase2Config::Phase2Config()
    : StationTable<Character>(kMomCareSpots, sizeof(kMomCareSpots) / sizeof(kMomCareSpots[0]), kCashCounter) {
}

// Hides the static method of the base rather than overriding it: a call made through
// AreaSettings<2> reaches the base without the log line.
void Phase2Config::setTargetAtLevel(int level, int coins) {
    ek::log("%d=%d", level, coins);
    AreaSettings<2>::setTargetAtLevel(level, coins);
}

void Phase2Config::MaintainTool(int id, ek::Node* sprite) {
    // showByUnlockLevel stands first so that it runs for every id; the id test after it merely
    // decides whether a true result also rewrites the unlock level, which happens for 11 and 12
    // alone.
    if (showByUnlockLevel(id, sprite, true) && (id == kBath1 || id == kBath2)) setUnlockLevel(id, 1);
}

void Phase2Config::addAchivementServedCustomerPh2() {
    advanceCounter(kServedCustomer);
}
void Phase2Config::addAchivement3XActivityPh2() {
    advanceCounter(k3XActivity);
}
void Phase2Config::addAchivement2XActivityPh2() {
    advanceCounter(k2XActivity);
}
void Phase2Config::addAchivementServe100XJuicePh2() {
    advanceCounter(kJuice);
}
void Phase2Config::addAchivementServe100XFruitPh2() {
    advanceCounter(kFruit);
}
void Phase2Config::addAchivementServe50XBathPh2() {
    advanceCounter(kBath);
}
void Phase2Config::addAchivementCashoutComboPh2() {
    advanceCounter(kCashoutCombo);
}
void Phase2Config::addAchivementPowerUsedPh2() {
    advanceCounter(kPowerUsed);
}
void Phase2Config::addAchivementUnlockAllStoragePh2() {
    advanceCounter(kStorage);
}

void Phase2Config::addAchivementReachToLevelPh2() {
    // The same level is measured against three targets: level 5 gives 5/10 = 50, 5/25 = 20 and
    // 5/30 = 16, the last cut from 16.67.
    const int newest = getCurrentLevel();
    addAchivementProgress(21, truncatedPercent(newest, 10));
    addAchivementProgress(22, truncatedPercent(newest, 25));
    addAchivementProgress(23, truncatedPercent(newest, 30));
}

void Phase2Config::addAchivementWithoutLosingCustomerPh2() {
    addAchivementProgress(13, truncatedPercent(getCurrentLevel(), 15));
}

namespace {

int countUnlockedAt(const int* ids, int count, int newest) {
    int unlocked = 0;
    for (int i = 0; i < count; ++i) {
        // An id whose unlock level equals newest counts too. With newest 9, unlock levels 9 and 12
        // give 1.
        if (Phase2Config::getUnlockLevel(ids[i]) <= newest) ++unlocked;
    }
    return unlocked;
}

}  // namespace

void Phase2Config::addAchivementUnlockAllJuicerPh2() {
    // Works from unlock levels, so a juicer counts once its level is reached, upgraded or not.
    const int juicers =
        storeCount("addAchivementUnlockAllJuicer_Phase2", countUnlockedAt(kJuicers, 2, getCurrentLevel()));
    addAchivementProgress(4, halfStepsPercent(juicers));
}

void Phase2Config::addAchivementUnlockAllYogaMatPh2() {
    const int mats =
        storeCount("addAchivementUnlockAllYogaMat_Phase2", countUnlockedAt(kYogaMats, 2, getCurrentLevel()));
    addAchivementProgress(5, halfStepsPercent(mats));
}

void Phase2Config::addAchivementUnlockAllMusicalChairPh2() {
    // Counted by upgrade type instead of unlock level, so the newest level is not passed in here.
    const int chairs =
        storeCount("addAchivementUnlockAllMusicalChair_Phase2", countUpgradeTypes(kMusicChairs, 2, 1));
    addAchivementProgress(11, halfStepsPercent(chairs));
}

void Phase2Config::addAchivementUnlockAllWaitingChairPh2() {
    const int chairs =
        storeCount("addAchivementUnlockAllWaitingChair_Phase2", countUpgradeTypes(kWaitingChairs, 3, 1));
    // Thirds are cut, not rounded: one chair gives 33, two give 66 and three give 100.
    addAchivementProgress(14, truncatedPercent(chairs, 3));
}

void Phase2Config::addAchivementFullyUpgradeAllChairsPh2() {
    const int seats =
        storeCount("addAchivementFullyUpgradeAllChairs_Phase2", countUpgradeTypes(kSeats, 7, 3));
    addAchivementProgress(16, truncatedPercent(seats, 3));
}
