/*
 * Supplies the delivery ward's fixed data: where each station point lies, and how play events and
 * upgrades turn into achievement progress. The spot table goes to the StationTable base when the
 * config is constructed. Achievement methods follow two paths. Event methods work through a
 * CounterRule, whose key names a running count, while the unlock and level methods keep no count
 * and work out a percentage afresh from upgrade statuses or the newest level. Achievement ids run
 * across both paths, so a new one must not reuse a number from either.
 */
#include "areas/delivery/Phase3Config.h"

namespace {

// Each row pairs a point id with its coordinates. Ids have gaps (1 is followed by 8, 41 by 52), so
// a row's index is not its id. Points 8 to 10, 12 to 17 and 19 to 24 carry the same numbers as the
// upgrade types of their stations, so renumbering one side breaks the match. The second holders
// repeat the coordinates of the five queue spots, but not at a constant id distance: 52 pairs with
// 57, while 53 pairs with 59 because 58 is skipped.
const StationSpot kDeliverySpots[] = {
    {0, {1005, 360}, false, {}},  // entrance
    {1, {568, 107}, false, {}},   // the doctor's place at the cash counter
    {8, {793, 87}, false, {}},    // waiting chairs 1 to 3
    {9, {890, 87}, false, {}},    {10, {984, 87}, false, {}},
    {11, {1021, 356}, false, {}},  // exit
    {12, {90, 487}, false, {}},    // mom beds 1 to 3
    {13, {360, 487}, false, {}},  {14, {606, 487}, false, {}},
    {15, {77, 437}, false, {}},  // baby beds 1 to 3
    {16, {346, 438}, false, {}},  {17, {603, 436}, false, {}},
    {18, {104, 294}, false, {}},                                // towel table
    {19, {72, 217}, false, {}},                                 // baths 1 and 2
    {20, {72, 86}, false, {}},    {21, {264, 264}, false, {}},  // weight machines 1 and 2
    {22, {393, 265}, false, {}},  {23, {218, 119}, false, {}},  // nappy beds 1 and 2
    {24, {418, 121}, false, {}},  {25, {200, 19}, false, {}},   // cash-counter tools 4, 2, 3, 1
    {26, {283, 19}, false, {}},   {27, {363, 19}, false, {}},
    {28, {424, 19}, false, {}},   {29, {647, 265}, false, {}},  // milk bottles
    {30, {777, 418}, false, {}},                                // cupboard items 3, 5, 1, 4, 2
    {31, {777, 419}, false, {}},  {32, {841, 419}, false, {}},
    {33, {841, 418}, false, {}},  {34, {841, 417}, false, {}},
    {35, {953, 486}, false, {}},                                // changing room, going in
    {36, {474, 21}, false, {}},                                 // medicine 1; medicines 2 and 3
    {37, {537, 21}, false, {}},   {38, {824, 290}, false, {}},  // food items 1 to 3
    {39, {905, 290}, false, {}},  {40, {967, 291}, false, {}},
    {41, {953, 404}, false, {}},  // changing room, coming out
    {52, {569, 200}, false, {}},  // cash queue
    {53, {646, 200}, false, {}},  {54, {696, 214}, false, {}},
    {55, {696, 166}, false, {}},  {56, {696, 118}, false, {}},
    {57, {569, 200}, false, {}},  // second holders of the five queue spots
    {59, {646, 200}, false, {}},  {60, {696, 214}, false, {}},
    {61, {696, 166}, false, {}},  {62, {696, 118}, false, {}},
};

// In each goal pair the first number is the achievement id and the second the count to reach, so
// {1, 20} is achievement 1 at 20 uses. {0, 0} fills the slots a rule does not need.
const CounterRule kPowerUsed20 = {"addAchivementPowerUsed", {{1, 20}, {0, 0}, {0, 0}}};
const CounterRule kPowerUsed50 = {"addAchivementPowerUsed", {{15, 50}, {0, 0}, {0, 0}}};
const CounterRule k3XActivity = {"addAchivement3XActivity", {{2, 150}, {0, 0}, {0, 0}}};
// The goals are not in ascending order: index 0 is 150 moms, index 1 is 50 and index 2 is 250.
// Methods below pick them by index, so reordering the pairs would report progress to the wrong
// achievement.
const CounterRule kServedCustomer = {"addAchivementServedCustomer", {{17, 150}, {3, 50}, {18, 250}}};
const CounterRule kServedMilk = {"addAchivementServedMilk100", {{7, 100}, {0, 0}, {0, 0}}};
const CounterRule kInjection = {"addAchivementInjection100", {{8, 100}, {0, 0}, {0, 0}}};
const CounterRule kBabyBath = {"addAchivementBabyBath50", {{9, 50}, {0, 0}, {0, 0}}};
const CounterRule k2XCombo = {"addAchivement2XCombo", {{10, 150}, {0, 0}, {0, 0}}};
const CounterRule kCashoutCombo = {"addAchivementCashoutCombo50", {{12, 50}, {0, 0}, {0, 0}}};

// These are upgrade types. The length of each list is passed by hand as a literal below, and
// serves as the goal too, so a longer list needs both numbers changed.
const int kWeightMachines[] = {21, 22};
const int kNappyBeds[] = {23, 24};
const int kBaths[] = {19, 20};
const int kMomBeds[] = {12, 13, 14};
const int kWaitingChairs[] = {8, 9, 10};

// Upgrade statuses: 1 and up bought, 3 the last step.
const int kBought = 1;
const int kFullyUpgraded = 3;

int newestLevelPercent(int goal) {
    return truncatedPercent(Phase3Config::getCurrentLevel(), goal);
}

}  // namespace

// The row count is derived from the array's size, so added spots are included without further
// edits.
Phase3Config::Phase3Config()
    : StationTable<Character>(kDeliverySpots, sizeof(kDeliverySpots) / sizeof(kDeliverySpots[0]),
                              ek::Vec2(0, 0)) {}

void Phase3Config::addAchivementPowerUsed20Times() {
    advanceCounter(kPowerUsed20);
}
void Phase3Config::addAchivementPowerUsed50Times() {
    advanceCounter(kPowerUsed50);
}
void Phase3Config::addAchivement3XActivity150() {
    advanceCounter(k3XActivity);
}
// Raises the shared count, so it has to run before the 150 and 250 variants for them to take in
// the current mom.
void Phase3Config::addAchivementServedCustomer50() {
    advanceCounter(kServedCustomer);
}
void Phase3Config::addAchivementServedCustomer150() {
    // The HUD calls all three for one mom: only the first raises the count, so a mom counts once.
    progressFromCounter(kServedCustomer.key, kServedCustomer.goals[0]);
}
void Phase3Config::addAchivementServedCustomer250() {
    progressFromCounter(kServedCustomer.key, kServedCustomer.goals[2]);
}
void Phase3Config::addAchivementServedMilk100() {
    advanceCounter(kServedMilk);
}
void Phase3Config::addAchivementInjection100() {
    advanceCounter(kInjection);
}
void Phase3Config::addAchivementBabyBath50() {
    advanceCounter(kBabyBath);
}
void Phase3Config::addAchivement2XCombo() {
    advanceCounter(k2XCombo);
}
void Phase3Config::addAchivementCashoutCombo50() {
    advanceCounter(kCashoutCombo);
}

void Phase3Config::addAchivementUnlockAllWeightMachine() {
    addAchivementProgress(4, truncatedPercent(countUpgradeTypes(kWeightMachines, 2, kBought), 2));
}
void Phase3Config::addAchivementUnlockAllNappiBed() {
    addAchivementProgress(5, truncatedPercent(countUpgradeTypes(kNappyBeds, 2, kBought), 2));
}
void Phase3Config::addAchivementUnlockAllBath() {
    addAchivementProgress(6, truncatedPercent(countUpgradeTypes(kBaths, 2, kBought), 2));
}
void Phase3Config::addAchivementUnlockAllMummaBed() {
    addAchivementProgress(11, truncatedPercent(countUpgradeTypes(kMomBeds, 3, kBought), 3));
}
void Phase3Config::addAchivementUnlockAllWaitingChairs() {
    addAchivementProgress(14, truncatedPercent(countUpgradeTypes(kWaitingChairs, 3, kBought), 3));
}
// Uses the same chairs as achievement 14 with a higher bar. Chairs at statuses 3, 2 and 1 count as
// three of three there, but only one of three here.
void Phase3Config::addAchivementFullyUpgradeAllChairs() {
    addAchivementProgress(16, truncatedPercent(countUpgradeTypes(kWaitingChairs, 3, kFullyUpgraded), 3));
}

// Progress follows the newest level's number, not a tally of finished plays, so replaying an old
// level adds nothing.
void Phase3Config::addAchivementComplete15Levels() {
    addAchivementProgress(13, newestLevelPercent(15));
}
void Phase3Config::addAchivementReachedLevel10() {
    addAchivementProgress(19, newestLevelPercent(10));
}
void Phase3Config::addAchivementReachedLevel25() {
    addAchivementProgress(20, newestLevelPercent(25));
}
void Phase3Config::addAchivementUnlockAllLevel() {
    addAchivementProgress(21, newestLevelPercent(30));
}
