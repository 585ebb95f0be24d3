/*
 * Keeps a play area's numbers, flags and texts in the shared settings store, under keys put
 * together from the area number and an id at each call. Seeding fills the store first; the getters
 * read it back, and so do the rules built on them, such as showing a station by its unlock level
 * or turning an event count into percentages. At the end the accessors of the five areas are
 * gathered into tables of function pointers, for callers that know their area only as a number.
 */
#include "areas/AreaSettings.h"

#include <limits>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Log.h"
#include "core/Globals.h"
#include "scene/Node.h"
#include "storage/NumberText.h"
#include "storage/Settings.h"

namespace {

// Indexed by level - 1: level 1 has 4 customers, level 12 has 24 and level 30 has 52.
const int kCustomersPerLevel[30] = {4,  6,  8,  10, 12, 14, 15, 17, 19, 21, 22, 24, 25, 26, 28,
                                    30, 31, 32, 33, 34, 36, 38, 40, 42, 44, 45, 46, 47, 49, 52};

// The PowerUp value that brings extra customers. The 3 added in getNumberOfCustomer is a separate
// number that is merely equal to it.
const int kMoreCustomerPower = 3;

ek::Settings& store() {
    return ek::Settings::getInstance();
}

// Built once for the seeded levels: each play area reads its level's count at every frame.
const std::string& customersKey(int level) {
    static const std::vector<std::string> seeded = [] {
        std::vector<std::string> keys;
        for (int n = 1; n <= 30; ++n) keys.push_back(ek::formatString("%s%d", "NumberOfCustomerInLevel_", n));
        return keys;
    }();
    if (level >= 1 && level <= 30) return seeded[static_cast<std::size_t>(level - 1)];
    // A reference is returned, so the text needs storage that outlives the call. The next call for
    // a level outside 1 to 30 on the same thread overwrites it: copy the key if it must be kept.
    thread_local std::string other;
    other = ek::formatString("%s%d", "NumberOfCustomerInLevel_", level);
    return other;
}

int readInt(const std::string& key) {
    return store().getIntegerForKey(key);
}

// Flushes for a single key, so code that writes many keys in a row goes to the store directly and
// flushes once, as seedCustomersPerLevel does.
void writeInt(const std::string& key, int value) {
    store().setIntegerForKey(key, value);
    store().flush();
}

void writeBool(const std::string& key, bool value) {
    store().setBoolForKey(key, value);
    store().flush();
}

}  // namespace

// Reads the table, not the store, so the answer is the same before seeding and takes no notice of
// PowerUp. Levels outside 1 to 30 give 0.
int seededCustomersOfLevel(int level) {
    return (level >= 1 && level <= 30) ? kCustomersPerLevel[level - 1] : 0;
}

void seedCustomersPerLevel() {
    for (int level = 1; level <= 30; ++level)
        store().setIntegerForKey(customersKey(level), kCustomersPerLevel[level - 1]);
    store().flush();
}

// 5 of 8 is 0.625, then 62.5, then 62. Nothing caps the result at 100: 75 of 50 gives 150. The
// range checks stand before the cast because casting a float outside the int range is undefined.
int truncatedPercent(int count, int goal) {
    const float percent = exactPercent(count, goal);
    // A saturated counter over a small goal gives a percentage past the int range.
    if (percent >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (percent <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(percent);
}

// A zero goal answers 0 in place of the infinity or NaN of the division; a NaN would slip through
// both range checks of truncatedPercent and reach its cast.
float exactPercent(int count, int goal) {
    if (goal == 0) return 0.0f;
    const float fraction = static_cast<float>(count) / static_cast<float>(goal);
    return fraction * 100.0f;
}

// Reads the stored count, so seedCustomersPerLevel has to run first. As seeded, level 5 gives 12,
// or 15 with the power-up.
template <int Area>
int AreaSettings<Area>::getNumberOfCustomer(int level) {
    const int customers = readInt(customersKey(level));
    return PowerUp == kMoreCustomerPower ? customers + 3 : customers;
}

template <int Area>
int AreaSettings<Area>::getTargetAtLevel(int level) {
    return readInt(ek::formatString("Phase%d_TargetCoins_%d", Area, level));
}

template <int Area>
void AreaSettings<Area>::setTargetAtLevel(int level, int coins) {
    writeInt(ek::formatString("Phase%d_TargetCoins_%d", Area, level), coins);
}

template <int Area>
int AreaSettings<Area>::getNumberOfHeartAtLevel(int level) {
    return readInt(ek::formatString("Phase%d_NoofHeart_Level_%d", Area, level));
}

template <int Area>
void AreaSettings<Area>::setNumberOfHeartAtLevel(int level, int hearts) {
    writeInt(ek::formatString("Phase%d_NoofHeart_Level_%d", Area, level), hearts);
}

template <int Area>
int AreaSettings<Area>::getTotalHeart() {
    int total = 0;
    for (int level = 1; level <= kLevels; ++level) total += getNumberOfHeartAtLevel(level);
    return total;
}

template <int Area>
int AreaSettings<Area>::getCurrentLevel() {
    return readInt(ek::formatString("Phase%d_CurrentLevel", Area));
}

template <int Area>
void AreaSettings<Area>::setCurrentLevel(int level) {
    writeInt(ek::formatString("Phase%d_CurrentLevel", Area), level);
}

// The level is stored as the newest one without a comparison against the old value, so it is up to
// the caller to pass the newest.
template <int Area>
void AreaSettings<Area>::UnlockSubLevelScreen(int level) {
    writeBool(ek::formatString("Phase%d_LevelLocked_%d", Area, level), true);
    setCurrentLevel(level);
}

template <int Area>
bool AreaSettings<Area>::isUnlockSubLevelScreen(int level) {
    return store().getBoolForKey(ek::formatString("Phase%d_LevelLocked_%d", Area, level));
}

// The spelling inside the key is part of the saved data: getter and setter must agree on it, and a
// changed spelling would leave the saved coins behind.
template <int Area>
int AreaSettings<Area>::getActivityCoins(int needId) {
    return readInt(ek::formatString("Phase%d_Acitivity_%d", Area, needId));
}

template <int Area>
void AreaSettings<Area>::setActivityCoins(int needId, int coins) {
    writeInt(ek::formatString("Phase%d_Acitivity_%d", Area, needId), coins);
}

template <int Area>
int AreaSettings<Area>::getUnlockLevel(int id) {
    return readInt(ek::formatString("Phase%d_UnlockAt_Tool_%d", Area, id));
}

template <int Area>
void AreaSettings<Area>::setUnlockLevel(int id, int level) {
    writeInt(ek::formatString("Phase%d_UnlockAt_Tool_%d", Area, id), level);
}

// The node's name is part of the key, so nodes of the same name in one area share a mark, and
// renaming a node starts a new one.
template <int Area>
void AreaSettings<Area>::ToolUnlocked(const ek::Node* sprite) {
    if (!sprite) return;
    writeBool(ek::formatString("Phase%d_%s", Area, sprite->getName().c_str()), true);
}

template <int Area>
bool AreaSettings<Area>::isToolUnlocked(const ek::Node* sprite) {
    if (!sprite) return false;
    return store().getBoolForKey(ek::formatString("Phase%d_%s", Area, sprite->getName().c_str()));
}

template <int Area>
void AreaSettings<Area>::MaintainTool(int id, ek::Node* sprite) {
    showByUnlockLevel(id, sprite, true);
}

template <int Area>
void AreaSettings<Area>::MaintainRays(int id, ek::Node* rays) {
    showRaysOnce(id, rays, true);
}

template <int Area>
int AreaSettings<Area>::getUpgradeStatus(int type) {
    return readInt(ek::formatString("Phase%d_Type%d", Area, type));
}

template <int Area>
void AreaSettings<Area>::setUpgradeStatus(int type, int status) {
    writeInt(ek::formatString("Phase%d_Type%d", Area, type), status);
}

// The current status is looked up first and becomes part of the key: type 4 of area 2 at status 1
// reads "Phase2_Type4_Status1_Coin". Raising the status therefore moves this answer on to the next
// price with no other write.
template <int Area>
int AreaSettings<Area>::getCoin(int type) {
    return readInt(ek::formatString("Phase%d_Type%d_Status%d_Coin", Area, type, getUpgradeStatus(type)));
}

template <int Area>
void AreaSettings<Area>::setCoin(int type, int status, int price) {
    writeInt(ek::formatString("Phase%d_Type%d_Status%d_Coin", Area, type, status), price);
}

template <int Area>
std::string AreaSettings<Area>::getUpgradeInfo(int type, int /*ignored*/) {
    return store().getStringForKey(
        ek::formatString("Phase%d_Type%d_Status%d_UpgradeInfo", Area, type, getUpgradeStatus(type)));
}

template <int Area>
std::string AreaSettings<Area>::getUpgradeInfoTitle(int type, int /*ignored*/) {
    return store().getStringForKey(
        ek::formatString("Phase%d_Type%d_Status%d_UpgradeTitle", Area, type, getUpgradeStatus(type)));
}

// The parameters run description then title, the reverse of the fields in UpgradeStepText; both
// are texts, so a swapped call would still compile.
template <int Area>
void AreaSettings<Area>::setUpgradeInfo(int type, int status, const std::string& info,
                                        const std::string& title) {
    store().setStringForKey(ek::formatString("Phase%d_Type%d_Status%d_UpgradeInfo", Area, type, status),
                            info);
    store().setStringForKey(ek::formatString("Phase%d_Type%d_Status%d_UpgradeTitle", Area, type, status),
                            title);
    store().flush();
}

template <int Area>
float AreaSettings<Area>::getAchivementProgress(int id) {
    return static_cast<float>(readInt(ek::formatString("Phase%d_AchivementProgress_%d", Area, id)));
}

template <int Area>
void AreaSettings<Area>::addAchivementProgress(int id, int percent) {
    writeInt(ek::formatString("Phase%d_AchivementProgress_%d", Area, id), percent);
}

// Compares with CurrentLevel, the level being played, not with getCurrentLevel, the newest one
// stored. An id without a stored unlock level reads 0 and so counts as unlocked from level 0 on.
// The answer is worked out even when the sprite is null.
template <int Area>
bool AreaSettings<Area>::showByUnlockLevel(int id, ek::Node* sprite, bool logUnlock) {
    const bool unlocked = CurrentLevel >= getUnlockLevel(id);
    if (unlocked) {
        if (logUnlock) ek::log("Unlocked Item:: %d", id);
        ToolUnlocked(sprite);
    }
    if (sprite) sprite->setVisible(unlocked);
    return unlocked;
}

// With an unlock level of 5 the rays show on the first call at level 5, and are hidden at levels 4
// and 6 and on later calls at 5. Null rays return before the mark is written, so they do not use
// up the one showing.
template <int Area>
void AreaSettings<Area>::showRaysOnce(int id, ek::Node* rays, bool turn) {
    if (!rays) return;
    const std::string shownKey = ek::formatString("Phase%dRays_%d", Area, id);
    if (CurrentLevel != getUnlockLevel(id) || store().getBoolForKey(shownKey)) {
        rays->setVisible(false);
        return;
    }
    writeBool(shownKey, true);
    rays->setVisible(true);
    if (turn) rays->runAction(ek::RepeatForever::create(ek::RotateBy::create(1.0f, 360.0f)));
}

// addClamped stands in for a plain + 1, which would be undefined at the largest int.
template <int Area>
int AreaSettings<Area>::raiseCounter(const char* key) {
    writeInt(key, ek::numtext::addClamped(readInt(key), 1));
    return readInt(key);
}

// The count is raised once and shared by the goals: a count of 5 writes 62 for a goal of 8 and 25
// for a goal of 20. Static methods are not overridden, so this calls the addAchivementProgress of
// this class even when a derived class hides it with its own form.
template <int Area>
void AreaSettings<Area>::advanceCounter(const CounterRule& rule) {
    const int count = raiseCounter(rule.key);
    for (const ProgressGoal& goal : rule.goals) {
        if (goal.id == 0) break;
        addAchivementProgress(goal.id, truncatedPercent(count, goal.goal));
    }
}

template <int Area>
int AreaSettings<Area>::storeCount(const char* key, int count) {
    writeInt(key, count);
    return readInt(key);
}

template <int Area>
int AreaSettings<Area>::countUpgradeTypes(const int* types, int count, int atLeast) {
    int matching = 0;
    for (int i = 0; i < count; ++i) {
        if (getUpgradeStatus(types[i]) >= atLeast) ++matching;
    }
    return matching;
}

// The customer counts must be in the store first. With bands {10, 5.0} and {20, 7.5}, level 12
// passes over the first band and stores 24 x 7.5 = 180, while level 25 matches neither and stores
// 44 x 7.5 = 330.
template <int Area>
void AreaSettings<Area>::seedTargets(const CoinTargetBand* bands, int count) {
    if (!bands || count <= 0) return;
    for (int level = 1; level <= kLevels; ++level) {
        float factor = bands[count - 1].coinsPerCustomer;
        for (int i = 0; i < count; ++i) {
            // The first match wins, which is why the bands must be in ascending order: a high band
            // put first would take the levels of the lower ones.
            if (level <= bands[i].lastLevel) {
                factor = bands[i].coinsPerCustomer;
                break;
            }
        }
        setTargetAtLevel(level, static_cast<int>(static_cast<float>(getNumberOfCustomer(level)) * factor));
    }
}

// Status 3 gets no price or text here, so getCoin reads 0 there unless setCoin was called for it.
template <int Area>
void AreaSettings<Area>::seedUpgrades(const StationUpgrade* upgrades, int count) {
    for (int i = 0; i < count; ++i) setUpgradeStatus(upgrades[i].type, upgrades[i].status);
    for (int status = 0; status < 3; ++status) {
        for (int i = 0; i < count; ++i) setCoin(upgrades[i].type, status, upgrades[i].prices[status]);
    }
    for (int status = 0; status < 3; ++status) {
        for (int i = 0; i < count; ++i) {
            const UpgradeStepText* texts = upgrades[i].texts;
            if (texts) setUpgradeInfo(upgrades[i].type, status, texts[status].info, texts[status].title);
        }
    }
}

template <int Area>
void AreaSettings<Area>::progressFromCounter(const char* key, const ProgressGoal& goal) {
    addAchivementProgress(goal.id, truncatedPercent(readInt(key), goal.goal));
}

template <int Area>
int AreaSettings<Area>::countIdsUnlockedBy(const int* ids, int count, int level) {
    int unlocked = 0;
    for (int i = 0; i < count; ++i) {
        if (getUnlockLevel(ids[i]) <= level) ++unlocked;
    }
    return unlocked;
}

// The method bodies are compiled here and not in the header, so other files link against these
// five instances. A further area would need a line here, an extern line in the header and an entry
// in both tables below.
template class AreaSettings<1>;
template class AreaSettings<2>;
template class AreaSettings<3>;
template class AreaSettings<4>;
template class AreaSettings<5>;

namespace {

// The fields are filled by position. Several accessors share the form int(int), so two of them in
// the wrong order would compile and answer wrong values: keep this list in step with
// AreaLevelData.
template <int Area>
constexpr AreaLevelData levelDataOf() {
    return {AreaSettings<Area>::getTargetAtLevel,        AreaSettings<Area>::getNumberOfHeartAtLevel,
            AreaSettings<Area>::setNumberOfHeartAtLevel, AreaSettings<Area>::getCurrentLevel,
            AreaSettings<Area>::getTotalHeart,           AreaSettings<Area>::getUnlockLevel,
            AreaSettings<Area>::UnlockSubLevelScreen,    AreaSettings<Area>::getNumberOfCustomer};
}

const AreaLevelData kLevelData[] = {levelDataOf<1>(), levelDataOf<2>(), levelDataOf<3>(), levelDataOf<4>(),
                                    levelDataOf<5>()};

}  // namespace

// The entry lives as long as the program, so a caller may keep the pointer and must not delete it.
const AreaLevelData* areaLevelData(int area) {
    return area >= 1 && area <= 5 ? &kLevelData[area - 1] : nullptr;
}

namespace {

// Position matters here too: the two setters share one signature, the two text getters another,
// and getUpgradeStatus and getCoin a third.
template <int Area>
constexpr AreaUpgradeData upgradeDataOf() {
    return {AreaSettings<Area>::getUpgradeStatus,
            AreaSettings<Area>::setUpgradeStatus,
            AreaSettings<Area>::getCoin,
            AreaSettings<Area>::getUpgradeInfo,
            AreaSettings<Area>::getUpgradeInfoTitle,
            AreaSettings<Area>::setUnlockLevel};
}

const AreaUpgradeData kUpgradeData[] = {upgradeDataOf<1>(), upgradeDataOf<2>(), upgradeDataOf<3>(),
                                        upgradeDataOf<4>(), upgradeDataOf<5>()};

}  // namespace

const AreaUpgradeData* areaUpgradeData(int area) {
    return area >= 1 && area <= 5 ? &kUpgradeData[area - 1] : nullptr;
}
