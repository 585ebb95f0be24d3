#include "areas/hospital/InitPhase1.h"

#include "areas/hospital/Phase1Config.h"
#include "frontend/UnlockSettings.h"
#include "hud/Balances.h"
#include "storage/Settings.h"

namespace {

const int kAreas = 5;
const int kStockSlots = 5;
const int kLockedFromSlot = 2;
// Nobody reads area 0's counts: the welcome gift of one power-up of each kind has no effect.
const int kGiftArea = 0;

// Coin target per customer by level band.
struct TargetBand {
    int lastLevel;
    int firstSession;
    int laterSessions;
};

const TargetBand kTargetBands[] = {{2, 6, 6}, {7, 12, 12}, {20, 19, 14}, {30, 24, 17}};

int targetFactor(int level, bool firstSession) {
    for (const TargetBand& band : kTargetBands) {
        if (level <= band.lastLevel) return firstSession ? band.firstSession : band.laterSessions;
    }
    return firstSession ? kTargetBands[3].firstSession : kTargetBands[3].laterSessions;
}

void writeTargets(bool firstSession) {
    for (int level = 1; level <= Phase1Config::kLevels; ++level) {
        Phase1Config::setTargetAtLevel(
            level, Phase1Config::getNumberOfCustomer(level) * targetFactor(level, firstSession));
    }
}

// Power id and the newest level from which it can be chosen, the same in every area.
const int kPowerUnlocks[][2] = {{3, 5}, {4, 9}, {0, 13}, {2, 17}, {1, 20}};

// clang-format off
const int kUnlockLevels[][2] = {
    {1, 1},   {2, 10},  {3, 17},  {4, 5},   {5, 12},  {6, 17},  {7, 1},   {8, 8},
    {9, 11},  {21, 19}, {22, 23}, {23, 27}, {24, 3},  {25, 5},  {26, 14}, {27, 1},
    {28, 9},  {29, 7},  {30, 11}, {31, 1},  {32, 2},  {33, 10}, {34, 12},
};
// clang-format on

const int kFirstNeed = 21;
const int kLastNeed = 34;
const int kCoinsPerNeed = 5;

// Upgrade types 1-9: starting status and the prices of the steps from status 0, 1 and 2.
struct UpgradeSeed {
    int type;
    int status;
    int prices[3];
};

// clang-format off
const UpgradeSeed kUpgrades[] = {
    {1, 1, {0, 700, 900}},      {2, 0, {500, 700, 900}},    {3, 0, {500, 700, 900}},
    {4, 0, {1000, 2000, 3000}}, {5, 0, {1000, 2000, 3000}}, {6, 0, {1000, 2000, 3000}},
    {7, 1, {0, 800, 1500}},     {8, 1, {0, 800, 1500}},     {9, 0, {300, 800, 1500}},
};
// clang-format on

struct UpgradeText {
    const char* info;
    const char* title;
};

// By station kind (chairs, beds, waiting chairs) and the status the step starts from.
// clang-format off
const UpgradeText kUpgradeTexts[3][3] = {
    {{"Get it unlocked to handle the patients easily", "Unlock chair"},
     {"Increase the patience of the patient & Upgrade the bed design", "Upgrade chair"},
     {"Get more coins on serving & Upgrade the chair design", "Upgrade chair"}},
    {{"Get it unlocked to handle the patients easily", "Unlock bed"},
     {"Increase the patience of the patient & Upgrade the bed design", "Upgrade bed"},
     {"Get more coins on serving & Upgrade the bed design", "Upgrade bed"}},
    {{"Get it unlocked to handle the patients easily", "Unlock waiting chair"},
     {"Increase the patience of the patient & Upgrade the chair design", "Upgrade waiting chair"},
     {"Increase the patience of the patient & Upgrade the chair design", "Upgrade waiting chair"}},
};
// clang-format on

void seedFirstStart() {
    for (const auto& power : kPowerUnlocks) addPower(power[0], kGiftArea);
    for (int area = 1; area <= kAreas; ++area) {
        for (const auto& power : kPowerUnlocks) PowerUnLockAt(power[0], true, power[1], area);
    }
    for (int area = 2; area <= kAreas; ++area) setMainLevelLock(area, true);
    setMainLevelLock(1, false);

    Phase1Config::setCurrentLevel(1);
    Phase1Config::setNumberOfHeartAtLevel(1, 0);

    ek::Settings& store = ek::Settings::getInstance();
    store.setIntegerForKey("TotalToys", 100);
    store.setIntegerForKey("TotalDiamond", 800);
    store.setIntegerForKey("TotalCoins", 1000);
    store.flush();

    for (const auto& unlock : kUnlockLevels) Phase1Config::setUnlockLevel(unlock[0], unlock[1]);
    for (int need = kFirstNeed; need <= kLastNeed; ++need)
        Phase1Config::setActivityCoins(need, kCoinsPerNeed);
    seedCustomersPerLevel();

    writeTargets(true);

    for (int area = 1; area <= kAreas; ++area) {
        for (int slot = 0; slot < kStockSlots; ++slot) setStockPanel(area, slot, slot >= kLockedFromSlot);
    }

    for (const UpgradeSeed& upgrade : kUpgrades) Phase1Config::setUpgradeStatus(upgrade.type, upgrade.status);
    for (const UpgradeSeed& upgrade : kUpgrades) {
        for (int status = 0; status < 3; ++status)
            Phase1Config::setCoin(upgrade.type, status, upgrade.prices[status]);
    }
    for (const UpgradeSeed& upgrade : kUpgrades) {
        const UpgradeText* texts = kUpgradeTexts[(upgrade.type - 1) / 3];
        for (int status = 0; status < 3; ++status) {
            Phase1Config::setUpgradeInfo(upgrade.type, status, texts[status].info, texts[status].title);
        }
    }
}

}  // namespace

void InitPhase1() {
    writeTargets(false);

    ek::Settings& store = ek::Settings::getInstance();
    if (store.getBoolForKey("InitPhase1")) return;
    // The seeding and its guard in one transaction: a kill leaves none of it, and it runs again.
    const ek::Settings::FlushGroup seeding(store);

    seedFirstStart();
    store.setBoolForKey("InitPhase1", true);
}
