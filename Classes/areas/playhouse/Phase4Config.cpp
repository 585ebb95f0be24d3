#include "areas/playhouse/Phase4Config.h"

#include "core/ScreenSetup.h"

namespace {

const ek::Vec2 kCraftTeacher(119, 372);

const StationSpot kPlayHouseSpots[] = {
    {0, {745, 533}, false, {}},  // entrance
    {1, {681, 152}, false, {}},  // the teacher's place at the cash counter
    {2, {664, 248}, false, {}},  // cash queue 1 to 5; 5 and 6 share a spot
    {3, {713, 248}, false, {}},
    {4, {761, 248}, false, {}},
    {5, {840, 248}, false, {}},
    {6, {840, 248}, false, {}},
    {7, {1018, 326}, false, {}},           // exit
    {12, {42, 470}, true, kCraftTeacher},  // craft-table seats 1 to 4
    {13, {198, 471}, true, kCraftTeacher},
    {14, {198, 421}, true, kCraftTeacher},
    {15, {40, 423}, true, kCraftTeacher},
    {16, {42, 470}, true, kCraftTeacher},  // the same seats under their second ids
    {17, {198, 471}, true, kCraftTeacher},
    {18, {198, 421}, true, kCraftTeacher},
    {19, {40, 423}, true, kCraftTeacher},
    {20, {118, 180}, false, {}},  // trampoline, two places on one spot
    {21, {118, 180}, false, {}},
    {22, {325, 73}, true, {253, 24}},  // carpets 1 and 2
    {23, {504, 71}, true, {449, 24}},
    {24, {360, 152}, false, {}},  // toys 1 to 7 of the toy table
    {25, {295, 152}, false, {}},
    {26, {392, 152}, false, {}},
    {27, {456, 152}, false, {}},
    {28, {422, 152}, false, {}},
    {29, {327, 152}, false, {}},
    {30, {264, 153}, false, {}},
    {31, {400, 443}, true, {399, 442}},  // sleeping beds 1 and 2
    {32, {513, 442}, true, {484, 442}},
    {33, {697, 52}, false, {}},  // food 1, food 2, milk, food 3
    {34, {776, 53}, false, {}},
    {35, {839, 53}, false, {}},
    {36, {916, 53}, false, {}},
    {37, {920, 73}, false, {}},   // kiwi
    {38, {927, 102}, false, {}},  // orange and strawberry
    {39, {927, 102}, false, {}},
    {40, {920, 106}, false, {}},  // juice machine
    {41, {793, 409}, false, {}},  // toilet
    {42, {920, 426}, false, {}},  // bathroom
    {43, {598, 300}, false, {}},  // waiting points, front to back
    {44, {598, 360}, false, {}},
    {45, {598, 420}, false, {}},
    {46, {598, 420}, false, {}},  // further waiting spots of the first column
    {47, {598, 460}, false, {}},
    {48, {648, 300}, false, {}},  // second column of waiting spots
    {49, {648, 340}, false, {}},
    {50, {648, 380}, false, {}},
    {51, {648, 420}, false, {}},
    {52, {648, 460}, false, {}},
    {54, {761, 248}, false, {}},  // cash queue 6 and 7, on the spots of 4 and 3
    {55, {713, 248}, false, {}},
};

const CounterRule kUsedPower = {"addAchivementUsedPower4", {{1, 20}, {14, 50}, {0, 0}}};
const CounterRule k3XCombo = {"addAchivement3XCombo4", {{2, 150}, {0, 0}, {0, 0}}};
const CounterRule kServedBaby = {"addAchivementServedBaby4", {{3, 50}, {16, 150}, {17, 250}}};
const CounterRule kMilk = {"addAchivementServed100Milk", {{7, 100}, {0, 0}, {0, 0}}};
const CounterRule kFruit = {"addAchivementServed100Fruit", {{8, 100}, {0, 0}, {0, 0}}};
const CounterRule kBabyBath = {"addAchivementBabyBath50", {{9, 50}, {0, 0}, {0, 0}}};
const CounterRule k2XCombo = {"addAchivement2XCombo4", {{10, 150}, {0, 0}, {0, 0}}};
const CounterRule kFeed = {"addAchivementFeed150", {{11, 150}, {0, 0}, {0, 0}}};
const CounterRule kCashOutCombo = {"addAchivementCashOutCombo4", {{12, 50}, {0, 0}, {0, 0}}};

const int kSleepingBeds[] = {31, 32};
const int kCarpets[] = {22, 23};
const int kToys[] = {24, 25, 26, 27, 28, 29, 30};
const int kToyCount = 7;

// Upgrade statuses: 1 and up bought, 3 the last step.
const int kBought = 1;
const int kFullyUpgraded = 3;

int newestLevelPercent(int goal) {
    return truncatedPercent(Phase4Config::getCurrentLevel(), goal);
}

}  // namespace

Phase4Config::Phase4Config()
    : StationTable<Character>(kPlayHouseSpots, sizeof(kPlayHouseSpots) / sizeof(kPlayHouseSpots[0]),
                              ek::Vec2(0, 0)) {}

void Phase4Config::addAchivementUsedPower() {
    advanceCounter(kUsedPower);
}
void Phase4Config::addAchivement3XCombo() {
    advanceCounter(k3XCombo);
}
void Phase4Config::addAchivementServedBaby() {
    advanceCounter(kServedBaby);
}
void Phase4Config::addAchivementServed100Milk() {
    advanceCounter(kMilk);
}
void Phase4Config::addAchivementServed100Fruit() {
    advanceCounter(kFruit);
}
void Phase4Config::addAchivementBabyBath50() {
    advanceCounter(kBabyBath);
}
void Phase4Config::addAchivement2XCombo() {
    advanceCounter(k2XCombo);
}
void Phase4Config::addAchivementFeed150() {
    advanceCounter(kFeed);
}
void Phase4Config::addAchivementCashOutCombo() {
    advanceCounter(kCashOutCombo);
}

void Phase4Config::addAchivementUnLockSleepingBed() {
    addAchivementProgress(4, truncatedPercent(countUpgradeTypes(kSleepingBeds, 2, kBought), 2));
}
void Phase4Config::addAchivementUnLockAllToys() {
    addAchivementProgress(
        5, truncatedPercent(countIdsUnlockedBy(kToys, kToyCount, getCurrentLevel()), kToyCount));
}
void Phase4Config::addAchivementUnLockAllCarpet() {
    addAchivementProgress(6, truncatedPercent(countUpgradeTypes(kCarpets, 2, kBought), 2));
}
void Phase4Config::addAchivementFullyUpgradeAllCarpet() {
    // Carpets at their last step: counting bought ones would only repeat entry 6, the unlock.
    addAchivementProgress(15, truncatedPercent(countUpgradeTypes(kCarpets, 2, kFullyUpgraded), 2));
}

void Phase4Config::addAchivementReachedLevel10() {
    addAchivementProgress(18, newestLevelPercent(10));
}
void Phase4Config::addAchivementReachedLevel15() {
    addAchivementProgress(13, newestLevelPercent(15));
}
void Phase4Config::addAchivementReachedLevel25() {
    addAchivementProgress(19, newestLevelPercent(25));
}
void Phase4Config::addAchivementReachedLevel30() {
    addAchivementProgress(20, newestLevelPercent(30));
}

ek::Scene* Phase4Config::createScene() {
    return sceneWithHouseAds(Phase4Config::create());
}
