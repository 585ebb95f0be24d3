#include "areas/kidspark/InitPhase5.h"

#include <iterator>

#include "areas/kidspark/Phase5Config.h"
#include "storage/Settings.h"

namespace {

// Above every level: the bucket and the digger never come up.
const int kNever = 12000;

// Id and the first level at which it is available, in the order they are written.
const int kUnlockLevels[][2] = {
    {14, 1},      {24, 2},  {38, 5},  {12, 5},  {20, 12}, {35, 8},  {32, 8},  {25, 10}, {22, kNever},
    {21, kNever}, {46, 12}, {29, 1},  {40, 1},  {39, 15}, {18, 1},  {37, 1},  {19, 17}, {31, 18},
    {33, 18},     {36, 8},  {27, 20}, {26, 21}, {28, 24}, {34, 24}, {30, 25}, {16, 27}, {23, 28},
};

const int kPaidIds[] = {18, 14, 24, 38, 12, 20, 35, 32, 25, 22, 46, 29, 40, 39,
                        37, 19, 31, 33, 36, 27, 26, 21, 28, 34, 30, 16, 23};
const int kCoinsPerNeed = 5;

const CoinTargetBand kTargets[] = {{7, 6.0f}, {30, 6.5f}};

const char* const kUnlockInfo = "Get it unlocked to handle the kids easily";

const UpgradeStepText kHorseTexts[3] = {
    {"Unlock horse", kUnlockInfo},
    {"Upgrade horse ride", "Get the better design of the Horse Ride"},
    {"Upgrade horse ride", "Get more coins on serving & Upgrade the Horse Ride design"},
};
const UpgradeStepText kSwingTexts[3] = {
    {"Unlock swing", kUnlockInfo},
    {"Upgrade swing", "Get the better design of the swing"},
    {"Upgrade swing", "Get more coins on serving & Upgrade the swing design"},
};

const StationUpgrade kUpgrades[] = {
    {38, 1, {500, 700, 900}, kHorseTexts},
    {39, 0, {500, 700, 900}, kHorseTexts},
    {24, 0, {500, 700, 900}, kSwingTexts},
};

}  // namespace

void InitPhase5() {
    ek::Settings& store = ek::Settings::getInstance();
    if (store.getBoolForKey("InitPhase5")) return;
    // The seeding and its guard in one transaction: a kill leaves none of it, and it runs again.
    const ek::Settings::FlushGroup seeding(store);

    Phase5Config::setCurrentLevel(1);
    Phase5Config::setNumberOfHeartAtLevel(1, 0);
    for (const auto& unlock : kUnlockLevels) Phase5Config::setUnlockLevel(unlock[0], unlock[1]);
    for (int id : kPaidIds) Phase5Config::setActivityCoins(id, kCoinsPerNeed);
    seedCustomersPerLevel();
    // From the shared counts as the other areas read them (with the power bonus; none is active at
    // start-up).
    Phase5Config::seedTargets(kTargets, static_cast<int>(std::size(kTargets)));
    Phase5Config::seedUpgrades(kUpgrades, static_cast<int>(std::size(kUpgrades)));

    store.setBoolForKey("InitPhase5", true);
}
