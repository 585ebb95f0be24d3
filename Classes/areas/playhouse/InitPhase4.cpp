/*
 * Fills the play house's persistent settings from constant tables on the first run. The function
 * passes the tables to Phase4Config's setters inside one flush group and leaves at once when its
 * flag is already stored. Rows are keyed by the same ids the scene gives its stations, so an id
 * changed here must change there too.
 */
#include "areas/playhouse/InitPhase4.h"

#include <iterator>

#include "areas/playhouse/Phase4Config.h"
#include "storage/Settings.h"

namespace {

// Need id and the first level at which it comes up; 53 is the craft table's tap id.
const int kUnlockLevels[][2] = {
    {22, 1},  {24, 1},  {31, 1},  {37, 1},  {40, 1},  {42, 1},  {16, 4},  {53, 4},  {33, 6},
    {36, 7},  {25, 8},  {38, 9},  {26, 11}, {32, 12}, {41, 13}, {35, 14}, {27, 15}, {20, 16},
    {23, 17}, {28, 18}, {12, 20}, {29, 21}, {34, 23}, {30, 24}, {39, 26},
};

// Holds the ids of the unlock table except 53, which gets an unlock level but no coins here.
const int kPaidNeeds[] = {12, 16, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30,
                          31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};
const int kCoinsPerNeed = 10;

const CoinTargetBand kTargets[] = {{2, 15.0f}, {7, 22.0f}, {20, 35.0f}, {30, 45.0f}};

const char* const kUnlockInfo = "Get it unlocked for the ease of baby care";

const UpgradeStepText kCarpetTexts[3] = {
    {"Unlock carpet", kUnlockInfo},
    {"Upgrade carpet", "Get the better design of the carpet"},
    {"Upgrade carpet", "Get more coins on serving & Upgrade the carpet design"},
};
const UpgradeStepText kSleepingBedTexts[3] = {
    {"Unlock sleeping bed", kUnlockInfo},
    {"Upgrade sleeping bed", "Get the better design of the sleeping bed"},
    {"Upgrade sleeping bed", "Get more coins on serving & Upgrade the sleeping bed design"},
};

// Each row gives an id, a starting status, three step prices and the step texts. Types 22 and 31
// start at status 1, which the scene shows from the first visit; 23 and 32 start at 0 and stay
// hidden until bought.
const StationUpgrade kUpgrades[] = {
    {22, 1, {0, 700, 900}, kCarpetTexts},
    {23, 0, {500, 700, 900}, kCarpetTexts},
    {31, 1, {1000, 2000, 3000}, kSleepingBedTexts},
    {32, 0, {1000, 2000, 3000}, kSleepingBedTexts},
};

}  // namespace

void InitPhase4() {
    ek::Settings& store = ek::Settings::getInstance();
    if (store.getBoolForKey("InitPhase4")) return;
    // The seeding and its guard in one transaction: a kill leaves none of it, and it runs again.
    const ek::Settings::FlushGroup seeding(store);

    Phase4Config::setCurrentLevel(1);
    Phase4Config::setNumberOfHeartAtLevel(1, 0);
    for (const auto& unlock : kUnlockLevels) Phase4Config::setUnlockLevel(unlock[0], unlock[1]);
    for (int need : kPaidNeeds) Phase4Config::setActivityCoins(need, kCoinsPerNeed);
    seedCustomersPerLevel();
    Phase4Config::seedTargets(kTargets, static_cast<int>(std::size(kTargets)));
    Phase4Config::seedUpgrades(kUpgrades, static_cast<int>(std::size(kUpgrades)));

    store.setBoolForKey("InitPhase4", true);
}
