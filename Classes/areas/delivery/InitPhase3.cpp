/*
 * Writes the delivery ward's starting data into the settings through Phase3Config. The tables at
 * the top hold the data, and seedFirstStart and InitPhase3 only decide when it is stored. The coin
 * targets are written on each run, ahead of the guard, while the rest is written once, behind it.
 * On the first start the targets are therefore written twice, and the second write, with the first
 * session's factors, is the one that stays.
 */
#include "areas/delivery/InitPhase3.h"

#include <iterator>

#include "areas/delivery/Phase3Config.h"
#include "storage/Settings.h"

namespace {

// Each pair is the last level of a band and the coins asked per customer. Level 5 lies past 2 and
// within 7, so with 4 customers its target is 4 x 18 = 72, or 4 x 21 = 84 in the first session.
const CoinTargetBand kTargets[] = {{2, 13.0f}, {7, 18.0f}, {20, 24.0f}, {30, 29.0f}};
const CoinTargetBand kFirstSessionTargets[] = {{2, 20.0f}, {7, 21.0f}, {20, 28.0f}, {30, 33.0f}};

// Need id and the first level at which it comes up; ids not listed read 0, open from level 1.
const int kUnlockLevels[][2] = {
    {8, 1},   {12, 1},  {15, 1},  {18, 1},  {19, 1},  {23, 1},  {30, 1},  {38, 1},  {36, 2},  {34, 3},
    {26, 5},  {39, 6},  {32, 7},  {9, 8},   {21, 9},  {13, 10}, {16, 10}, {43, 11}, {40, 12}, {25, 13},
    {29, 14}, {27, 16}, {14, 17}, {17, 17}, {20, 18}, {24, 19}, {28, 21}, {37, 23}, {10, 24}, {22, 26},
};

const int kPaidNeeds[] = {18, 19, 20, 21, 22, 25, 26, 27, 28, 29, 30, 31, 32, 34, 36, 37, 43};
const int kCoinsPerNeed = 10;

const char* const kUnlockInfo = "Get it unlocked for the ease of the treatment";

// Texts in step order, the unlock and then two upgrades, matching the three prices of a kUpgrades
// row: type 9 asks 300 to unlock, then 800 and 1500.
const UpgradeStepText kWaitingChairTexts[3] = {
    {"Unlock waiting chair", kUnlockInfo},
    {"Upgrade waiting chair", "Increase the patience of the patient & Upgrade the waiting chair design"},
    {"Upgrade waiting chair", "Increase the patience of the patient & Upgrade the waiting chair design"},
};
const UpgradeStepText kMomBedTexts[3] = {
    {"Unlock bed", kUnlockInfo},
    {"Upgrade bed", "Increase the patience of the patient & Upgrade the bed design"},
    {"Upgrade bed", "Get more coins on serving & Upgrade the bed design"},
};
const UpgradeStepText kBathTexts[3] = {
    {"Unlock baby bath", kUnlockInfo},
    {"Upgrade baby bath", "Get the better design of the washing area"},
    {"Upgrade baby bath", "Get more coins on serving & Upgrade the washing area design"},
};
const UpgradeStepText kWeightMachineTexts[3] = {
    {"Unlock weight machine", kUnlockInfo},
    {"Upgrade weight machine", "Get the better design of the weight machine"},
    {"Upgrade weight machine", "Get more coins on serving & Upgrade the weight machine design"},
};
const UpgradeStepText kNappyBedTexts[3] = {
    {"Unlock nappy bed", kUnlockInfo},
    {"Upgrade nappy bed", "Get the better design of the nappy bed"},
    {"Upgrade nappy bed", "Get more coins on serving & Upgrade the nappy bed design"},
};

// The baby beds 15 to 17 follow the mom beds and are never offered, so they get no texts.
const StationUpgrade kUpgrades[] = {
    {8, 1, {0, 800, 1500}, kWaitingChairTexts},
    {9, 0, {300, 800, 1500}, kWaitingChairTexts},
    {10, 0, {300, 800, 1500}, kWaitingChairTexts},
    {12, 1, {0, 2000, 3000}, kMomBedTexts},
    {13, 1, {0, 2000, 3000}, kMomBedTexts},
    {14, 0, {1000, 2000, 3000}, kMomBedTexts},
    {15, 1, {0, 800, 1500}, nullptr},
    {16, 1, {0, 800, 1500}, nullptr},
    {17, 0, {300, 800, 1500}, nullptr},
    {19, 1, {0, 800, 1500}, kBathTexts},
    {20, 0, {300, 800, 1500}, kBathTexts},
    {21, 0, {300, 800, 1500}, kWeightMachineTexts},
    {22, 0, {300, 800, 1500}, kWeightMachineTexts},
    {23, 1, {0, 800, 1500}, kNappyBedTexts},
    {24, 0, {300, 800, 1500}, kNappyBedTexts},
};

void seedFirstStart() {
    Phase3Config::setCurrentLevel(1);
    Phase3Config::setNumberOfHeartAtLevel(1, 0);
    for (const auto& unlock : kUnlockLevels) Phase3Config::setUnlockLevel(unlock[0], unlock[1]);
    for (int need : kPaidNeeds) Phase3Config::setActivityCoins(need, kCoinsPerNeed);
    // Has to run before seedTargets, which works the targets out from the customers per level.
    seedCustomersPerLevel();
    Phase3Config::seedTargets(kFirstSessionTargets, static_cast<int>(std::size(kFirstSessionTargets)));
    Phase3Config::seedUpgrades(kUpgrades, static_cast<int>(std::size(kUpgrades)));
}

}  // namespace

void InitPhase3() {
    // Stands before the guard so that the second start replaces the first session's higher targets
    // with the regular ones.
    Phase3Config::seedTargets(kTargets, static_cast<int>(std::size(kTargets)));

    ek::Settings& store = ek::Settings::getInstance();
    if (store.getBoolForKey("InitPhase33")) return;
    // The seeding and its guard in one transaction: a kill leaves none of it, and it runs again.
    const ek::Settings::FlushGroup seeding(store);

    seedFirstStart();
    store.setBoolForKey("InitPhase33", true);
}
