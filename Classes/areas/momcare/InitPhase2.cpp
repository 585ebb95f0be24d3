#include "areas/momcare/InitPhase2.h"

#include "areas/momcare/Phase2Config.h"
#include "storage/Settings.h"

namespace {

// clang-format off
const int kUnlockLevels[][2] = {
    {8, 1},   {21, 2},  {15, 2},  {18, 2},  {19, 2},  {30, 1},  {40, 1},  {47, 3},  {13, 3},
    {20, 4},  {60, 5},  {11, 7},  {55, 7},  {28, 8},  {34, 9},  {9, 10},  {61, 12}, {31, 14},
    {36, 15}, {10, 16}, {35, 18}, {22, 19}, {12, 22}, {29, 24}, {59, 25},
};
// clang-format on

const int kPaidNeeds[] = {21, 15, 40, 47, 13, 20, 55, 34, 36, 35, 22, 59};
const int kCoinsPerNeed = 5;

// Coin target per customer by level band, in single precision and cut toward zero.
float targetFactor(int level) {
    if (level <= 2) return 5.0f;
    if (level <= 7) return 6.0f;
    if (level <= 20) return 6.5f;
    return 7.5f;
}

// Upgradable stations in seeding order: starting status, the prices of the steps from status 0, 1
// and 2, and the kind whose texts they share (waiting chairs, dining tables, yoga mats, music chairs).
struct UpgradeSeed {
    int type;
    int status;
    int prices[3];
    int kind;
};

// clang-format off
const UpgradeSeed kUpgrades[] = {
    {8, 1, {0, 800, 1500}, 0},      {9, 1, {0, 800, 1500}, 0},    {10, 0, {300, 800, 1500}, 0},
    {18, 1, {0, 2000, 3000}, 1},    {43, 0, {1000, 2000, 3000}, 1},
    {28, 0, {800, 800, 1500}, 2},   {29, 0, {300, 800, 1500}, 2},
    {30, 1, {800, 800, 1500}, 3},   {31, 0, {300, 800, 1500}, 3},
};
// clang-format on
const int kKinds = 4;

struct UpgradeText {
    const char* info;
    const char* title;
};

// clang-format off
const UpgradeText kTexts[4][3] = {
    {{"Get It unlocked to handle the pragnant women easily", "Unlock waiting chair"},
     {"Increase the patience of the patient & Upgrade the chair design", "Upgrade waiting chair"},
     {"Get more coins on serving & Upgrade the chair design", "Upgrade waiting chair"}},
    {{"Get It unlocked to handle the pragnant women easily", "Unlock dinning table"},
     {"Increase the patience of the patient & Upgrade the table & chair design", "Upgrade dinning table"},
     {"Get more coins on serving & Upgrade the table & chair design", "Upgrade dinning table"}},
    {{"Get It unlocked to handle the pragnant women easily", "Unlock yoga mat"},
     {"Get the better design of the Yoga Mat", "Upgrade yoga mat"},
     {"Get more coins on serving & Upgrade the Yoga Mat design", "Upgrade yoga mat"}},
    {{"Get It unlocked to handle the pragnant women easily", "Unlock music chair"},
     {"Get the better design of the music chair", "Upgrade music chair"},
     {"Get more coins on serving & Upgrade the music chair design", "Upgrade music chair"}},
};
// clang-format on

}  // namespace

void InitPhase2() {
    ek::Settings& store = ek::Settings::getInstance();
    if (store.getBoolForKey("InitPhase2")) return;
    // The seeding and its guard in one transaction: a kill leaves none of it, and it runs again.
    const ek::Settings::FlushGroup seeding(store);

    Phase2Config::setCurrentLevel(1);
    Phase2Config::setNumberOfHeartAtLevel(1, 0);
    for (const auto& unlock : kUnlockLevels) Phase2Config::setUnlockLevel(unlock[0], unlock[1]);
    for (int need : kPaidNeeds) Phase2Config::setActivityCoins(need, kCoinsPerNeed);
    seedCustomersPerLevel();

    for (int level = 1; level <= Phase2Config::kLevels; ++level) {
        const float target =
            static_cast<float>(Phase2Config::getNumberOfCustomer(level)) * targetFactor(level);
        Phase2Config::setTargetAtLevel(level, static_cast<int>(target));
    }

    for (const UpgradeSeed& upgrade : kUpgrades) Phase2Config::setUpgradeStatus(upgrade.type, upgrade.status);
    // Prices, then texts, kind by kind and within a kind status by status.
    for (int kind = 0; kind < kKinds; ++kind) {
        for (int status = 0; status < 3; ++status) {
            for (const UpgradeSeed& upgrade : kUpgrades) {
                if (upgrade.kind == kind) Phase2Config::setCoin(upgrade.type, status, upgrade.prices[status]);
            }
        }
    }
    for (int kind = 0; kind < kKinds; ++kind) {
        for (int status = 0; status < 3; ++status) {
            for (const UpgradeSeed& upgrade : kUpgrades) {
                if (upgrade.kind != kind) continue;
                Phase2Config::setUpgradeInfo(upgrade.type, status, kTexts[kind][status].info,
                                             kTexts[kind][status].title);
            }
        }
    }

    store.setBoolForKey("InitPhase2", true);
}
