// Every event counter of every play area: its settings key, read back by name, and the progress
// ids it rewrites, each with its own goal; no other progress value and no other counter moves.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "AreaTestFixture.h"
#include "areas/delivery/Phase3Config.h"
#include "areas/hospital/Phase1Config.h"
#include "areas/kidspark/Phase5Config.h"
#include "areas/momcare/Phase2Config.h"
#include "areas/playhouse/Phase4Config.h"
#include "storage/Settings.h"

namespace {

// One progress getter per area, reached as kProgress[area - 1], so the order must follow the area
// numbers. The getters take an achievement id, and the same id can stand for different goals in
// different areas.
float (*const kProgress[])(int) = {Phase1Config::getAchivementProgress, Phase2Config::getAchivementProgress,
                                   Phase3Config::getAchivementProgress, Phase4Config::getAchivementProgress,
                                   Phase5Config::getAchivementProgress};

// One achievement that a counter feeds. The percentage is 7 * 100 / goal: 35 for a goal of 20, 14
// for 50, 7 for 100. A goal of 150 gives 4.6666665 where fractions are kept and 4 where they are
// cut; 250 gives 2.8 or 2.
struct Goal {
    int id;
    float percent;  // after seven counts from zero
};

const struct {
    int area;
    void (*count)();
    // Not unique in the table. Areas 1 and 3 share several keys, such as "addAchivementPowerUsed",
    // and areas 3 and 4 share "addAchivementBabyBath50". In area 3 two functions raise the same
    // power counter, each rewriting its own achievement: id 1 with a goal of 20, id 15 with a goal
    // of 50.
    const char* key;
    // Rows with fewer than three goals are filled up with zeros. Id 0 lies outside the ids
    // compared below, so the filler entries match nothing.
    Goal goals[3];
} kCounters[] = {
    // The hospital stores the fractions unrounded.
    {1, Phase1Config::addAchivementPowerUsed, "addAchivementPowerUsed", {{1, 35}, {15, 14}}},
    {1, Phase1Config::addAchivement3XActivity, "addAchivement3XActivity", {{2, 4.6666665f}}},
    {1,
     Phase1Config::addAchivementServedCustomer,
     "addAchivementServedCustomer",
     {{3, 14}, {17, 4.6666665f}, {18, 2.8f}}},
    {1, Phase1Config::addAchivementPregnancy, "addAchivementPregnancy", {{4, 7}}},
    {1, Phase1Config::addAchivementBloodPressure, "addAchivementBloodPressure", {{5, 7}}},
    {1, Phase1Config::addAchivementDiabetes, "addAchivementDiabetes", {{6, 14}}},
    {1, Phase1Config::addAchivementSonography, "addAchivementSonography", {{7, 7}}},
    {1, Phase1Config::addAchivementStretchCream, "addAchivementStretchCream", {{8, 7}}},
    {1, Phase1Config::addAchivementTemprature, "addAchivementTemprature", {{9, 14}}},
    {1, Phase1Config::addAchivement2XCombo, "addAchivement2XCombo", {{10, 4.6666665f}}},
    {1, Phase1Config::addAchivementMedicine, "addAchivementMedicine", {{11, 14}}},
    {1, Phase1Config::addAchivementCashoutCombo, "addAchivementCashoutCombo", {{12, 14}}},
    // The other areas cut their percentages toward zero.
    {2,
     Phase2Config::addAchivementServedCustomerPh2,
     "addAchivementServedCustomer_Phase2",
     {{3, 14}, {19, 4}, {20, 2}}},
    {2, Phase2Config::addAchivement3XActivityPh2, "addAchivement3XActivity_Phase2", {{2, 14}, {17, 4}}},
    {2, Phase2Config::addAchivement2XActivityPh2, "addAchivement2XActivity_Phase2", {{10, 14}, {18, 4}}},
    {2, Phase2Config::addAchivementServe100XJuicePh2, "addAchivementServe100XJuice_Phase2", {{7, 7}}},
    {2, Phase2Config::addAchivementServe100XFruitPh2, "addAchivementServe100XFruit_Phase2", {{8, 7}}},
    {2, Phase2Config::addAchivementServe50XBathPh2, "addAchivementServe50XBath_Phase2", {{9, 14}}},
    {2, Phase2Config::addAchivementCashoutComboPh2, "addAchivementCashoutCombo_Phase2", {{12, 14}}},
    {2, Phase2Config::addAchivementPowerUsedPh2, "addAchivementPowerUsed_Phase2", {{1, 35}, {15, 14}}},
    {2, Phase2Config::addAchivementUnlockAllStoragePh2, "addAchivementUnlockAllStorage_Phase2", {{9, 14}}},
    {3, Phase3Config::addAchivementPowerUsed20Times, "addAchivementPowerUsed", {{1, 35}}},
    {3, Phase3Config::addAchivementPowerUsed50Times, "addAchivementPowerUsed", {{15, 14}}},
    {3, Phase3Config::addAchivement3XActivity150, "addAchivement3XActivity", {{2, 4}}},
    {3,
     Phase3Config::addAchivementServedCustomer50,
     "addAchivementServedCustomer",
     {{17, 4}, {3, 14}, {18, 2}}},
    {3, Phase3Config::addAchivementServedMilk100, "addAchivementServedMilk100", {{7, 7}}},
    {3, Phase3Config::addAchivementInjection100, "addAchivementInjection100", {{8, 7}}},
    {3, Phase3Config::addAchivementBabyBath50, "addAchivementBabyBath50", {{9, 14}}},
    {3, Phase3Config::addAchivement2XCombo, "addAchivement2XCombo", {{10, 4}}},
    {3, Phase3Config::addAchivementCashoutCombo50, "addAchivementCashoutCombo50", {{12, 14}}},
    {4, Phase4Config::addAchivementUsedPower, "addAchivementUsedPower4", {{1, 35}, {14, 14}}},
    {4, Phase4Config::addAchivement3XCombo, "addAchivement3XCombo4", {{2, 4}}},
    {4, Phase4Config::addAchivementServedBaby, "addAchivementServedBaby4", {{3, 14}, {16, 4}, {17, 2}}},
    {4, Phase4Config::addAchivementServed100Milk, "addAchivementServed100Milk", {{7, 7}}},
    {4, Phase4Config::addAchivementServed100Fruit, "addAchivementServed100Fruit", {{8, 7}}},
    {4, Phase4Config::addAchivementBabyBath50, "addAchivementBabyBath50", {{9, 14}}},
    {4, Phase4Config::addAchivement2XCombo, "addAchivement2XCombo4", {{10, 4}}},
    {4, Phase4Config::addAchivementFeed150, "addAchivementFeed150", {{11, 4}}},
    {4, Phase4Config::addAchivementCashOutCombo, "addAchivementCashOutCombo4", {{12, 14}}},
    {5, Phase5Config::addAchivement3XActivityPh5, "addAchivement3XActivity_Phase5", {{2, 14}, {17, 4}}},
    {5,
     Phase5Config::addAchivementServedKidsPh5,
     "addAchivementServedKids_Phase2",
     {{3, 14}, {19, 4}, {20, 2}}},
    {5, Phase5Config::addAchivementServe100XIceCreamPh5, "addAchivementServe100XIceCream_Phase5", {{7, 7}}},
    {5, Phase5Config::addAchivementServe100XCandyPh5, "addAchivementServe100XCandy_Phase5", {{8, 7}}},
    {5, Phase5Config::addAchivement2XActivityPh5, "addAchivement2XActivity_Phase5", {{10, 14}, {18, 4}}},
    {5, Phase5Config::addAchivementFeedKidPh5, "addAchivementFeedKid_Phase5", {{11, 7}}},
    {5, Phase5Config::addAchivementCashoutComboPh5, "addAchivementCashoutCombo_Phase5", {{12, 14}}},
};

using CounterTablesTest = ektest::AreaTest;

TEST_F(CounterTablesTest, EveryEventCounterOfEveryArea) {
    ek::Settings& store = ek::Settings::getInstance();
    std::map<std::string, int> counts;  // what every counter key should hold so far
    for (const auto& row : kCounters) {
        const std::string where = "area " + std::to_string(row.area) + " " + row.key;
        // Starts the counter from zero even when an earlier row used the same key, because the
        // expected percentages hold for exactly seven counts. The entry in counts is reset along
        // with it, or the shared key would be compared with a stale 7.
        store.setIntegerForKey(row.key, 0);
        counts[row.key] = 0;
        // Indexed by the achievement id itself, so slot 0 stays unused and ids 1 to 23 need 24
        // places. The values are taken after the reset and before the first count, which leaves
        // the seven calls as the only cause of a difference.
        float before[5][24];
        for (int area = 1; area <= 5; ++area) {
            for (int id = 1; id <= 23; ++id) before[area - 1][id] = kProgress[area - 1](id);
        }

        // Seven counts also bring out the rounding: against goals of 150 and 250 the result is not
        // whole, so cutting and keeping the fraction give different numbers. One call that added
        // more than 1 would show in the total.
        for (int i = 0; i < 7; ++i) row.count();
        counts[row.key] = 7;

        // Looks at all counters handled so far, not just this row's. A function that also raised
        // the key of an earlier row would push that one from 7 to a higher count.
        for (const auto& [name, count] : counts) {
            EXPECT_EQ(store.getIntegerForKey(name), count) << where << ": counter " << name;
        }
        for (int area = 1; area <= 5; ++area) {
            for (int id = 1; id <= 23; ++id) {
                // Unchanged is the default, and only the goals of this row in its own area replace
                // it. This matters for shared keys: counting in area 3 raises a counter that area
                // 1 uses too, yet the progress of area 1 must stay as it was.
                float expected = before[area - 1][id];
                if (area == row.area) {
                    for (const Goal& goal : row.goals) {
                        if (goal.id == id) expected = goal.percent;
                    }
                }
                // The tolerance absorbs float error in values such as 4.6666665, and is still far
                // too small to let 4 pass for 4.67.
                EXPECT_NEAR(kProgress[area - 1](id), expected, 1e-4)
                    << where << ": progress " << id << " of area " << area;
            }
        }
    }
}

// The newest-level achievements of every area, at a few newest levels.
TEST_F(CounterTablesTest, NewestLevelAchievementsOfEveryArea) {
    const struct {
        int area;
        void (*setNewestLevel)(int);
        // How many functions an area needs for its four achievements varies: the hospital covers
        // them with one, areas 2 and 5 with two, areas 3 and 4 with four. Unused places are null
        // and are skipped in the loop below.
        void (*count[4])();
    } areas[] = {
        {1, Phase1Config::setCurrentLevel, {Phase1Config::addAchivementComplete15Levels}},
        {2,
         Phase2Config::setCurrentLevel,
         {Phase2Config::addAchivementReachToLevelPh2, Phase2Config::addAchivementWithoutLosingCustomerPh2}},
        {3,
         Phase3Config::setCurrentLevel,
         {Phase3Config::addAchivementComplete15Levels, Phase3Config::addAchivementReachedLevel10,
          Phase3Config::addAchivementReachedLevel25, Phase3Config::addAchivementUnlockAllLevel}},
        {4,
         Phase4Config::setCurrentLevel,
         {Phase4Config::addAchivementReachedLevel15, Phase4Config::addAchivementReachedLevel10,
          Phase4Config::addAchivementReachedLevel25, Phase4Config::addAchivementReachedLevel30}},
        {5,
         Phase5Config::setCurrentLevel,
         {Phase5Config::addAchivementReachToLevelPh5, Phase5Config::addAchivementWithoutLosingKidsPh5}},
    };
    // Area, progress id, then its value at newest levels 1, 7, 12 and 30.
    const struct {
        // In each area the four rows stand for goals of 15, 10, 25 and 30 levels, in this order,
        // though the ids differ. Newest level 7 gives 46.67, 70, 28 and 23.33 in the hospital; the
        // other areas cut these to 46, 70, 28 and 23.
        int area, id;
        // There is no cap at 100: newest level 30 against a goal of 10 is stored as 300.
        float percent[4];
    } rows[] = {
        {1, 13, {6.6666665f, 46.666668f, 80, 200}},
        {1, 19, {10, 70, 120, 300}},
        {1, 20, {4, 28, 48, 120}},
        {1, 21, {3.3333335f, 23.333334f, 40, 100}},
        {2, 13, {6, 46, 80, 200}},
        {2, 21, {10, 70, 120, 300}},
        {2, 22, {4, 28, 48, 120}},
        {2, 23, {3, 23, 40, 100}},
        {3, 13, {6, 46, 80, 200}},
        {3, 19, {10, 70, 120, 300}},
        {3, 20, {4, 28, 48, 120}},
        {3, 21, {3, 23, 40, 100}},
        {4, 13, {6, 46, 80, 200}},
        {4, 18, {10, 70, 120, 300}},
        {4, 19, {4, 28, 48, 120}},
        {4, 20, {3, 23, 40, 100}},
        {5, 13, {6, 46, 80, 200}},
        {5, 21, {10, 70, 120, 300}},
        {5, 22, {4, 28, 48, 120}},
        {5, 23, {3, 23, 40, 100}},
    };
    // Level 1 gives the smallest steps, 7 falls between goals, 12 has passed the goal of 10 alone,
    // and 30 reaches or passes all four.
    const int newest[4] = {1, 7, 12, 30};
    for (int i = 0; i < 4; ++i) {
        for (const auto& area : areas) {
            // The level has to be set first, since the counting functions take no argument and
            // work from the stored newest level. They set the progress instead of adding to it:
            // after levels 1 and 7 the goal of 10 stands at 70, not 80.
            area.setNewestLevel(newest[i]);
            for (auto count : area.count) {
                if (count) count();
            }
        }
        // Compared once all five areas have counted, so an area that wrote over the progress of
        // another would be seen: id 13 at level 1 must still be 6.67 in the hospital although the
        // others store 6.
        for (const auto& r : rows) {
            EXPECT_NEAR(kProgress[r.area - 1](r.id), r.percent[i], 1e-4)
                << "area " << r.area << " progress " << r.id << " at newest level " << newest[i];
        }
    }
}

}  // namespace
