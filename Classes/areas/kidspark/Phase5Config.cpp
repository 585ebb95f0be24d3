/*
 * Holds the fixed positions of the park and turns counts, upgrade statuses and the newest level
 * into achievement progress. The positions go to the base table once, in the constructor; the
 * other methods are static and need no instance from the caller. Event methods hand a constant
 * rule to advanceCounter, so each call counts one more event. State methods work their figure out
 * afresh from the settings, so a repeated call gives the same result while the settings stay the
 * same.
 */
#include "areas/kidspark/Phase5Config.h"

#include <algorithm>
#include <iterator>

#include "base/Log.h"
#include "core/ScreenSetup.h"
#include "storage/Settings.h"

namespace {

const ek::Vec2 kNoPlace(967, 423);

// Each row is a point, its position, a flag and a second position that is filled in just where the
// flag is true. The stalls' second positions repeat points 11, 13 and 15: row 14 has (361, 518),
// which is also point 13. If a stall moves, both rows must change together. Points 64 to 67
// likewise repeat 60 to 63 in the same order.
const StationSpot kParkSpots[] = {
    {0, {407, 534}, false, {}},
    {1, {918, 310}, false, {}},  // cash counter: the baby-sitter's start and cash-out place
    {8, {505, 490}, false, {}},  // waiting places, head of the queue first
    {9, {504, 570}, false, {}},
    {10, {505, 630}, false, {}},
    {11, {57, 488}, false, {}},
    {12, {85, 442}, true, {57, 488}},  // balloon stall
    {13, {361, 518}, false, {}},
    {14, {361, 488}, true, {361, 518}},  // ice-cream stall
    {15, {183, 518}, false, {}},
    {16, {184, 475}, true, {183, 518}},  // candy stall
    {18, {614, 464}, false, {}},         // tool pick-up, left: ball, digger, gloves, rake
    {22, {614, 464}, false, {}},
    {32, {614, 464}, false, {}},
    {48, {614, 464}, false, {}},
    {19, {680, 464}, false, {}},  // tool pick-up, right: rock stack, bucket, watering can, socks
    {21, {680, 464}, false, {}},
    {23, {680, 464}, false, {}},
    {29, {680, 464}, false, {}},
    {24, {777, 489}, false, {}},  // swings 1 to 3
    {25, {856, 489}, false, {}},
    {26, {938, 489}, false, {}},
    {27, {426, 329}, false, {}},  // centre table: swimming item and duck, ring and skipping rope
    {30, {426, 329}, false, {}},
    {28, {600, 328}, false, {}},
    {31, {600, 328}, false, {}},
    {33, {312, 310}, true, {261, 311}},  // carpets 1 and 2
    {34, {712, 309}, true, {760, 310}},
    {35, {72, 216}, true, {102, 217}},  // climbing wall, two places
    {36, {168, 216}, true, {137, 217}},
    {37, {250, 120}, true, {276, 55}},  // water tub, the baby-sitter's side
    {38, {441, 90}, true, {393, 88}},   // horses 1 and 2
    {39, {618, 86}, true, {667, 86}},
    {40, {776, 25}, true, {712, 22}},    // jumping station
    {41, {384, 232}, true, {290, 232}},  // sand pit, two places
    {42, {653, 262}, true, {759, 262}},
    {43, {1020, 470}, false, {}},       // exit
    {44, {58, 154}, true, {120, 167}},  // water tub, two places
    {45, {259, 120}, true, {313, 120}},
    {46, {660, 262}, false, {}},  // sand pit need id
    {47, {951, 329}, false, {}},  // the baby-sitter's pick-up spot beside the cash counter
    {60, {795, 391}, false, {}},  // cash queue: eight numbers on four spots
    {61, {794, 359}, false, {}},
    {62, {794, 327}, false, {}},
    {63, {827, 344}, false, {}},
    {64, {795, 391}, false, {}},
    {65, {794, 359}, false, {}},
    {66, {794, 327}, false, {}},
    {67, {827, 344}, false, {}},
};

// Stations whose new badge stands still; every other id's rays turn.
const int kStandingBadges[] = {12, 14, 16, 24, 25, 26, 33, 34, 35, 36, 37, 38, 39, 40, 46};

// Each rule is a storage key followed by three pairs of progress id and count; {0, 0} fills a pair
// that is not used. One counter can feed several ids, as served kids do with 3, 19 and 20. The
// keys name stored values, so a changed spelling would no longer find the old count.
const CounterRule k3XActivity = {"addAchivement3XActivity_Phase5", {{2, 50}, {17, 150}, {0, 0}}};
const CounterRule kServedKids = {"addAchivementServedKids_Phase2", {{3, 50}, {19, 150}, {20, 250}}};
const CounterRule kIceCream = {"addAchivementServe100XIceCream_Phase5", {{7, 100}, {0, 0}, {0, 0}}};
const CounterRule kCandy = {"addAchivementServe100XCandy_Phase5", {{8, 100}, {0, 0}, {0, 0}}};
const CounterRule k2XActivity = {"addAchivement2XActivity_Phase5", {{10, 50}, {18, 150}, {0, 0}}};
const CounterRule kFeedKid = {"addAchivementFeedKid_Phase5", {{11, 100}, {0, 0}, {0, 0}}};
const CounterRule kCashoutCombo = {"addAchivementCashoutCombo_Phase5", {{12, 50}, {0, 0}, {0, 0}}};

// The horse counters below pass the length 2 and divide by 2 as literals, so another horse here
// means changing those calls too.
const int kHorses[] = {38, 39};
const int kTools[] = {18, 19, 20, 21, 22, 23, 27, 28, 29, 30, 31, 32};
const int kClimbingWall = 35;
const int kWaterTub = 37;
const int kWaterTubPlace = 44;
const int kSwing = 24;

// Upgrade statuses: 1 and up bought, 3 the last step.
const int kBought = 1;
const int kFullyUpgraded = 3;

// Taken from the array, so the toy percentage keeps its right divisor when a tool is added or
// removed.
const int kToolCount = static_cast<int>(std::size(kTools));

}  // namespace

Phase5Config::Phase5Config() : StationTable<Character>(kParkSpots, std::size(kParkSpots), kNoPlace) {}

void Phase5Config::MaintainRays(int id, ek::Node* rays) {
    const bool standing =
        std::find(std::begin(kStandingBadges), std::end(kStandingBadges), id) != std::end(kStandingBadges);
    // The last argument is the opposite of the search result: id 24 is in the list and gives
    // false, while tool 18 is not and gives true.
    showRaysOnce(id, rays, !standing);
}

void Phase5Config::addAchivement3XActivityPh5() {
    advanceCounter(k3XActivity);
}
void Phase5Config::addAchivementServedKidsPh5() {
    advanceCounter(kServedKids);
}
void Phase5Config::addAchivementServe100XIceCreamPh5() {
    advanceCounter(kIceCream);
}
void Phase5Config::addAchivementServe100XCandyPh5() {
    advanceCounter(kCandy);
}
void Phase5Config::addAchivement2XActivityPh5() {
    advanceCounter(k2XActivity);
}
void Phase5Config::addAchivementFeedKidPh5() {
    advanceCounter(kFeedKid);
}
void Phase5Config::addAchivementCashoutComboPh5() {
    advanceCounter(kCashoutCombo);
}

void Phase5Config::addAchivementUnlockAllHorsePh5() {
    // The percent is taken from what storeCount returns. With one horse bought and the other not,
    // a count of 1 out of 2 gives 50.
    const int horses =
        storeCount("addAchivementUnlockAllHorse_Phase5", countUpgradeTypes(kHorses, 2, kBought));
    addAchivementProgress(4, truncatedPercent(horses, 2));
}

void Phase5Config::addAchivementUnlockAllToysPh5() {
    // Toys count by unlock level, not by purchase: 7 of the 12 unlocked gives 58, cut from 58.33.
    const int tools = storeCount("addAchivementUnlockAllToys_Phase5",
                                 countIdsUnlockedBy(kTools, kToolCount, getCurrentLevel()));
    addAchivementProgress(5, truncatedPercent(tools, kToolCount));
}

void Phase5Config::addAchivementUnlockClimbPh5() {
    // A yes-or-no achievement: the count is 0 or 1 out of 1, so progress is either 0 or 100.
    const int open = getCurrentLevel() >= getUnlockLevel(kClimbingWall) ? 1 : 0;
    addAchivementProgress(6, truncatedPercent(storeCount("addAchivementUnlockClimb_Phase5", open), 1));
}

void Phase5Config::addAchivementUnlockWaterTubPh5() {
    const int newest = getCurrentLevel();
    // Either id is enough, so the lower of the two unlock levels decides.
    const int open =
        (newest >= getUnlockLevel(kWaterTub) || newest >= getUnlockLevel(kWaterTubPlace)) ? 1 : 0;
    addAchivementProgress(9, truncatedPercent(storeCount("addAchivementUnlockWaterTub_Phase5", open), 1));
}

void Phase5Config::addAchivementWithoutLosingKidsPh5() {
    // Works from the newest level alone and stores no count: level 5 of 15 gives 33.
    addAchivementProgress(13, truncatedPercent(getCurrentLevel(), 15));
}

void Phase5Config::addAchivementFullyUpgradeAllSwingPh5() {
    // The clamp keeps the stored count within 0 to 3, so the percent cannot leave 0 to 100. Status
    // 2 gives 66.
    const int steps = std::min(std::max(getUpgradeStatus(kSwing), 0), kFullyUpgraded);
    addAchivementProgress(14,
                          truncatedPercent(storeCount("addAchivementFullyUpgradeAllSwing_Phase5", steps), 3));
}

void Phase5Config::addAchivementFullyUpgradeAllHorsePh5() {
    // Only the last upgrade step counts here; a horse that is bought but not fully upgraded adds
    // nothing.
    const int horses = storeCount("addAchivementFullyUpgradeAllChairs_Phase5",
                                  countUpgradeTypes(kHorses, 2, kFullyUpgraded));
    addAchivementProgress(16, truncatedPercent(horses, 2));
}

void Phase5Config::addAchivementReachToLevelPh5() {
    // One level feeds three goals: level 5 gives 50, 20 and 16, the last cut from 16.67.
    const int newest = getCurrentLevel();
    addAchivementProgress(21, truncatedPercent(newest, 10));
    addAchivementProgress(22, truncatedPercent(newest, 25));
    addAchivementProgress(23, truncatedPercent(newest, 30));
}

ek::Scene* Phase5Config::createScene() {
    return sceneWithHouseAds(Phase5Config::create());
}
