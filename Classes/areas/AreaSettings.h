// The persistent settings of one play area, shared by the five areas' config classes.
//
// AreaSettings<N> is the static side of PhaseNConfig: thin accessors over the settings store for the
// area's newest level, level unlocks, hearts, coin targets, unlock levels of stations and items, coins
// per need, upgrade statuses with their prices and texts, the one-time tool and ray marks and the
// achievement progress values. Every key carries the area number N ("Phase<N>_TargetCoins_<level>",
// "Phase<N>_Type<type>"...), except the customers per level, one key per level shared by all areas.
// A key never written reads 0, false or the empty text; every setter flushes. Two seeding helpers write
// an area's coin targets and upgrade tables from its data.
//
// An area's config class derives from AreaSettings<N> and hides the few accessors whose form differs
// in that area (a log line, a float progress value, an extra rule), building them from the protected
// helpers below. The achievement counters are per area and live in the config classes.
#pragma once

#include <string>

namespace ek {
class Node;
}

// Customers of a level, the same for every area; each area's seeding writes this table.
int seededCustomersOfLevel(int level);
// Writes the table above to "NumberOfCustomerInLevel_<level>" for levels 1 to 30 and flushes.
void seedCustomersPerLevel();

// A progress id of the achievements popup and the count at which it reads 100 percent.
struct ProgressGoal {
    int id;
    int goal;
};

// An event counter: its int key and up to three progress values written from it (id 0 ends the list).
struct CounterRule {
    const char* key;
    ProgressGoal goals[3];
};

// Coins per customer up to a level; an area's seeding lists its bands in ascending order.
struct CoinTargetBand {
    int lastLevel;
    float coinsPerCustomer;
};

// Title and description of one upgrade step.
struct UpgradeStepText {
    const char* title;
    const char* info;
};

// An upgradable station as the first run seeds it: its starting status, the prices of the steps from
// status 0, 1 and 2, and the texts of those three steps (null when the station gets none).
struct StationUpgrade {
    int type;
    int status;
    int prices[3];
    const UpgradeStepText* texts;
};

// count / goal x 100 in single precision (the division first), cut toward zero: 53 of 100 is 52.
int truncatedPercent(int count, int goal);
// The same product, not cut: the hospital keeps its progress as a float.
float exactPercent(int count, int goal);

template <int Area>
class AreaSettings {
public:
    static const int kArea = Area;
    static const int kLevels = 30;

    // The level's customers, plus 3 while PowerUp is 3 ("More Customer").
    static int getNumberOfCustomer(int level);

    static int getTargetAtLevel(int level);
    static void setTargetAtLevel(int level, int coins);
    static int getNumberOfHeartAtLevel(int level);
    static void setNumberOfHeartAtLevel(int level, int hearts);
    // Hearts of levels 1 to 30.
    static int getTotalHeart();

    // The newest unlocked level.
    static int getCurrentLevel();
    static void setCurrentLevel(int level);
    // Marks the level unlocked ("LevelLocked" true means unlocked) and makes it the newest level.
    static void UnlockSubLevelScreen(int level);
    static bool isUnlockSubLevelScreen(int level);

    static int getActivityCoins(int needId);
    static void setActivityCoins(int needId, int coins);
    static int getUnlockLevel(int id);
    static void setUnlockLevel(int id, int level);

    // "Phase<N>_<sprite name>": written when a tool shows unlocked; nothing in play reads it.
    static void ToolUnlocked(const ek::Node* sprite);
    static bool isToolUnlocked(const ek::Node* sprite);
    // Shows the sprite exactly from the id's unlock level on; marks it unlocked there (with the log
    // line "Unlocked Item:: <id>").
    static void MaintainTool(int id, ek::Node* sprite);
    // Shows the rays behind a new item on the first play of its unlock level only, turning once a
    // second; hides them everywhere else.
    static void MaintainRays(int id, ek::Node* rays);

    // Upgrade status of an upgrade type: 0 not bought, 1 bought, 2 and 3 upgraded.
    static int getUpgradeStatus(int type);
    static void setUpgradeStatus(int type, int status);
    // Price of the next step (the step from the current status).
    static int getCoin(int type);
    static void setCoin(int type, int status, int price);
    // Description and title of the next step; the second argument plays no part.
    static std::string getUpgradeInfo(int type, int ignored);
    static std::string getUpgradeInfoTitle(int type, int ignored);
    static void setUpgradeInfo(int type, int status, const std::string& info, const std::string& title);

    // Achievement progress in percent, stored as an int and answered as a float; "add" replaces.
    static float getAchivementProgress(int id);
    static void addAchivementProgress(int id, int percent);

    // Targets of levels 1 to 30: getNumberOfCustomer(level) x the factor of the level's band, in single
    // precision, cut toward zero. Levels past the last band take its factor.
    static void seedTargets(const CoinTargetBand* bands, int count);
    // The statuses, then the prices and then the texts of statuses 0 to 2, status by status.
    static void seedUpgrades(const StationUpgrade* upgrades, int count);

protected:
    // Shows or hides by unlock level; answers whether the id is unlocked at CurrentLevel.
    static bool showByUnlockLevel(int id, ek::Node* sprite, bool logUnlock);
    static void showRaysOnce(int id, ek::Node* rays, bool turn);
    // Raises an int counter by one, flushes, and answers the stored count.
    static int raiseCounter(const char* key);
    // raiseCounter, then each goal's truncatedPercent through addAchivementProgress.
    static void advanceCounter(const CounterRule& rule);
    // One goal's truncatedPercent of the stored count, without raising it.
    static void progressFromCounter(const char* key, const ProgressGoal& goal);
    // Stores a computed count under `key` and answers it as read back.
    static int storeCount(const char* key, int count);
    // How many of the upgrade types have a status above 0 (`atLeast` 1) or at 3 (`atLeast` 3).
    static int countUpgradeTypes(const int* types, int count, int atLeast);
    // How many of the ids unlock at or before `level`.
    static int countIdsUnlockedBy(const int* ids, int count, int level);
};

// The level data of the area a number names, for code that picks its area at run time (the HUD by
// CurrentPhase): the AreaSettings<N> accessors of one area.
struct AreaLevelData {
    int (*getTargetAtLevel)(int level);
    int (*getNumberOfHeartAtLevel)(int level);
    void (*setNumberOfHeartAtLevel)(int level, int hearts);
    int (*getCurrentLevel)();
    int (*getTotalHeart)();
    int (*getUnlockLevel)(int id);
    void (*UnlockSubLevelScreen)(int level);
    // The level's customers, with the "More Customer" extra while PowerUp is 3.
    int (*getNumberOfCustomer)(int level);
};
// Areas 1 to 5; null for any other number.
const AreaLevelData* areaLevelData(int area);

// The upgrade accessors of the area a number names (the upgrade popup by CurrentPhase).
struct AreaUpgradeData {
    int (*getUpgradeStatus)(int type);
    void (*setUpgradeStatus)(int type, int status);
    int (*getCoin)(int type);
    std::string (*getUpgradeInfo)(int type, int ignored);
    std::string (*getUpgradeInfoTitle)(int type, int ignored);
    void (*setUnlockLevel)(int id, int level);
};
// Areas 1 to 5; null for any other number.
const AreaUpgradeData* areaUpgradeData(int area);

extern template class AreaSettings<1>;
extern template class AreaSettings<2>;
extern template class AreaSettings<3>;
extern template class AreaSettings<4>;
extern template class AreaSettings<5>;
