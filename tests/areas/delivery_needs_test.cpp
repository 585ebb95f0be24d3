// The need pools and the delivery ward's two need lists per mom. Shuffles are seeded from the
// fixture's device seed; the assertions hold for every shuffle order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "AreaTestFixture.h"
#include "areas/NeedPool.h"
#include "areas/delivery/InitPhase3.h"
#include "areas/delivery/Phase3Config.h"
#include "areas/delivery/Phase3Needs.h"

namespace {

using List = std::vector<int>;

int countIn(const std::vector<int>& ids, int id) {
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}

// --- NeedPool ---

int unlockedFromFive(int id) {
    return id >= 5 ? 5 : 1;
}

// Each call appends the open ids in array order and removes no duplicates. Level 4 adds 1 and 2,
// level 5 adds all four behind them, and level 0 leaves the six entries alone.
TEST(NeedPoolTest, GrowsByTheUnlockedIdsOfEveryCall) {
    NeedPool pool;
    const int ids[] = {1, 5, 2, 6};
    pool.appendUnlocked(ids, 4, 4, &unlockedFromFive);
    EXPECT_EQ(pool.ids(), (List{1, 2}));
    pool.appendUnlocked(ids, 4, 5, &unlockedFromFive);
    EXPECT_EQ(pool.ids(), (List{1, 2, 1, 5, 2, 6}));
    pool.appendUnlocked(ids, 4, 0, &unlockedFromFive);
    EXPECT_EQ(pool.size(), 6u);
}

// An index past the end gives -1 from at() and false from appendEntry, which then leaves the
// caller's list as it was.
TEST(NeedPoolTest, EntriesPastTheEndAreNeverRead) {
    NeedPool pool;
    List list = {7};
    EXPECT_FALSE(pool.appendEntry(0, list));
    EXPECT_EQ(pool.at(0), -1);
    const int ids[] = {3};
    pool.appendUnlocked(ids, 1, 1, &unlockedFromFive);
    EXPECT_TRUE(pool.appendEntry(0, list));
    EXPECT_FALSE(pool.appendEntry(1, list));
    EXPECT_EQ(list, (List{7, 3}));
}

TEST(NeedPoolTest, ShuffleKeepsTheEntriesAndRepeatsForASeed) {
    const int ids[] = {10, 11, 12, 13, 14, 15, 16, 17};
    NeedPool first;
    NeedPool second;
    first.appendUnlocked(ids, 8, 30, &unlockedFromFive);
    second.appendUnlocked(ids, 8, 30, &unlockedFromFive);
    // Two generators with one seed must give the same order, which makes a failing run repeatable.
    NeedShuffle a(77);
    NeedShuffle b(77);
    first.shuffle(a);
    second.shuffle(b);
    EXPECT_EQ(first.ids(), second.ids());
    List sorted = first.ids();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (List{10, 11, 12, 13, 14, 15, 16, 17}));

    NeedPool single;
    // The count of 1 takes only the first id; a pool this small must come through the shuffle
    // unchanged.
    single.appendUnlocked(ids, 1, 30, &unlockedFromFive);
    single.shuffle(a);
    EXPECT_EQ(single.ids(), (List{10}));
}

TEST(NeedPoolTest, EveryOrderOfThreeIsEquallyLikely) {
    std::map<List, int> seen;
    // One generator serves all rounds. Seeding a new one inside the loop would repeat a single
    // order 6000 times.
    NeedShuffle random(2024);
    const int ids[] = {1, 2, 3};
    for (int i = 0; i < 6000; ++i) {
        NeedPool pool;
        pool.appendUnlocked(ids, 3, 30, &unlockedFromFive);
        pool.shuffle(random);
        ++seen[pool.ids()];
    }
    ASSERT_EQ(seen.size(), 6u);  // the identity included
    for (const auto& order : seen) {
        // Six orders over 6000 rounds make about 1000 each; the limits leave 200 either way.
        EXPECT_GT(order.second, 800);
        EXPECT_LT(order.second, 1200);
    }
}

TEST(NeedPoolTest, APoolOfTwoComesOutInEitherOrderAsOften) {
    std::map<List, int> seen;
    NeedShuffle random(2024);
    const int ids[] = {1, 2};
    for (int i = 0; i < 2000; ++i) {
        NeedPool pool;
        pool.appendUnlocked(ids, 2, 30, &unlockedFromFive);
        pool.shuffle(random);
        ++seen[pool.ids()];
    }
    // A shuffle that always moves every entry would only ever give 2, 1, so the unchanged order
    // has to turn up as well.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_GT(seen[(List{2, 1})], 850);
    EXPECT_GT(seen[(List{1, 2})], 850);
}

// The bound itself is excluded: below(7) gives 0 to 6, and 500 draws reach all seven. A bound of 0
// gives 0, so an empty range needs no special case.
TEST(NeedPoolTest, PicksStayBelowTheirBound) {
    NeedShuffle random(5);
    EXPECT_EQ(random.below(0), 0u);
    EXPECT_EQ(random.below(1), 0u);
    std::set<uint32_t> values;
    for (int i = 0; i < 500; ++i) {
        const uint32_t value = random.below(7);
        EXPECT_LT(value, 7u);
        values.insert(value);
    }
    EXPECT_EQ(values.size(), 7u);
}

// --- Delivery lists ---

class DeliveryNeedsTest : public ektest::AreaTest {
protected:
    // The needs member is constructed before SetUp runs, so unlock levels have to be looked up
    // when a list is built, not when the object is made.
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase3();
    }
    Phase3Needs needs;
};

TEST_F(DeliveryNeedsTest, TutorialListsAreFixedAndLeaveThePools) {
    CurrentLevel = 1;
    // The first argument is the baby tag, and the last need is 43 plus that tag: 46 for tag 3.
    EXPECT_EQ(needs.getRandomActivity(3, true), (List{35, 12, 30, 42, 38, 46}));
    EXPECT_EQ(needs.getRandomActivityOfBaby(true), (List{19, 23, 18, 15}));
    EXPECT_TRUE(needs.poolA().empty());
    EXPECT_TRUE(needs.poolB().empty());
    EXPECT_TRUE(needs.poolC().empty());
    EXPECT_TRUE(needs.poolD().empty());
}

// At level 1 each mom pool has a single open id, 30 and 38, so the shuffle has nothing to change.
// The second mom adds another 30 to pool A.
TEST_F(DeliveryNeedsTest, LevelOneOutsideTheTutorialGivesTheSameList) {
    CurrentLevel = 1;
    EXPECT_EQ(needs.getRandomActivity(4, false), (List{35, 12, 30, 42, 38, 47}));
    EXPECT_EQ(needs.poolA().ids(), (List{30}));
    EXPECT_EQ(needs.poolB().ids(), (List{38}));
    EXPECT_EQ(needs.getRandomActivity(1, false), (List{35, 12, 30, 42, 38, 44}));
    EXPECT_EQ(needs.poolA().ids(), (List{30, 30}));
}

TEST_F(DeliveryNeedsTest, MomListsKeepTheirFrameAndPickUnlockedIds) {
    const std::set<int> poolA = {32, 43, 36, 34, 30};
    const std::set<int> poolB = {38, 39, 40, 34, 36};
    for (int level = 1; level <= 30; ++level) {
        CurrentLevel = level;
        // A new object for each level, so that no entry gathered at an earlier level can be
        // picked.
        Phase3Needs fresh;
        for (int mom = 1; mom <= 12; ++mom) {
            // Twelve moms go through the tags 1 to 6 twice.
            const int tag = 1 + mom % 6;
            const List list = fresh.getRandomActivity(tag, false);
            // The size has to be asserted first, since the lines below index up to 5. Slots 2 and
            // 4 are the picks from pools A and B; the others are fixed.
            ASSERT_EQ(list.size(), 6u) << level;
            EXPECT_EQ(list[0], 35);
            EXPECT_EQ(list[1], 12);
            EXPECT_EQ(list[3], 42);
            EXPECT_EQ(list[5], 43 + tag);
            EXPECT_TRUE(poolA.count(list[2])) << level;
            EXPECT_TRUE(poolB.count(list[4])) << level;
            EXPECT_LE(Phase3Config::getUnlockLevel(list[2]), level);
            EXPECT_LE(Phase3Config::getUnlockLevel(list[4]), level);
        }
    }
}

TEST_F(DeliveryNeedsTest, PoolsGrowByEveryUnlockedIdPerMom) {
    CurrentLevel = 11;  // A: 43, 36, 34, 30 and 32; B: 38, 39, 34, 36 (40 from 12)
    for (int mom = 0; mom < 4; ++mom) needs.getRandomActivity(2, false);
    // Five open ids times four moms make 20 in pool A, four times four make 16 in pool B.
    EXPECT_EQ(needs.poolA().size(), 20u);
    EXPECT_EQ(needs.poolB().size(), 16u);
    for (int id : {32, 43, 36, 34, 30}) EXPECT_EQ(countIn(needs.poolA().ids(), id), 4) << id;
    EXPECT_EQ(countIn(needs.poolB().ids(), 40), 0);
    EXPECT_TRUE(needs.poolC().empty());  // the newborn's pools grow only with newborn lists
}

// Ids 34 and 36 belong to both pools, and the picks are not compared with each other, so one mom
// can get the same need in slots 2 and 4.
TEST_F(DeliveryNeedsTest, OneIdCanComeFromBothMomPools) {
    CurrentLevel = 30;
    bool twice = false;
    for (int mom = 0; mom < 300 && !twice; ++mom) {
        const List list = needs.getRandomActivity(1, false);
        twice = list[2] == list[4];
    }
    EXPECT_TRUE(twice);
}

TEST_F(DeliveryNeedsTest, MomWithoutUnlockedTreatmentOrFoodSkipsThosePicks) {
    for (int id : {32, 43, 36, 34, 30}) Phase3Config::setUnlockLevel(id, 99);
    CurrentLevel = 5;
    // With pool A empty its slot is left out, not filled with -1: the list shrinks to five and 42
    // moves up to index 2.
    EXPECT_EQ(needs.getRandomActivity(2, false), (List{35, 12, 42, 38, 45}));
    EXPECT_TRUE(needs.poolA().empty());
    // Pools keep what they got: the next level's scene starts with empty ones.
    for (int id : {38, 39, 40}) Phase3Config::setUnlockLevel(id, 99);
    Phase3Needs nextLevel;
    EXPECT_EQ(nextLevel.getRandomActivity(2, false), (List{35, 12, 42, 45}));
    // The older object still offers 38 although it is locked by now, because its pool kept the
    // entry from the call above.
    EXPECT_EQ(needs.getRandomActivity(2, false), (List{35, 12, 42, 38, 45}));
}

// Pool C stays empty and 21 stays out of pool D through level 4, so the newborn gets the four
// fixed needs only.
TEST_F(DeliveryNeedsTest, NewbornListsOfTheFirstLevelsAreTheFrame) {
    for (int level : {1, 2, 3, 4}) {
        CurrentLevel = level;
        scriptRandom({});
        for (int baby = 0; baby < 3; ++baby) {
            EXPECT_EQ(needs.getRandomActivityOfBaby(false), (List{19, 23, 18, 15})) << level;
        }
    }
    EXPECT_TRUE(needs.poolC().empty());
    EXPECT_EQ(countIn(needs.poolD().ids(), 21), 0);
}

TEST_F(DeliveryNeedsTest, LevelsFiveToSevenAddTheDiaperChange) {
    scriptRandom({});
    for (int level : {5, 6, 7}) {
        CurrentLevel = level;
        Phase3Needs fresh;
        for (int baby = 0; baby < 3; ++baby) {
            // One care entry is taken however many the pool holds: the third newborn finds three
            // 26s and still gets one.
            EXPECT_EQ(fresh.getRandomActivityOfBaby(false), (List{19, 23, 18, 26, 15})) << level;
        }
        EXPECT_EQ(fresh.poolC().ids(), (List{26, 26, 26}));
    }
}

// The first newborn finds one entry in pool C, too few for the care part. From the second on, two
// entries go in and a draw decides on the extra: 3 is odd and adds 21, 8 is even and does not.
TEST_F(DeliveryNeedsTest, MiddleLevelsNeedTwoCareEntriesAndACoinForTheExtra) {
    CurrentLevel = 10;  // C: 26 only; D: 21 only
    scriptRandom({});
    EXPECT_EQ(needs.getRandomActivityOfBaby(false), (List{19, 23, 18, 15}));  // no draw made
    scriptRandom({3});
    EXPECT_EQ(needs.getRandomActivityOfBaby(false), (List{19, 23, 18, 26, 26, 21, 15}));
    scriptRandom({8});
    EXPECT_EQ(needs.getRandomActivityOfBaby(false), (List{19, 23, 18, 26, 26, 15}));
    EXPECT_EQ(unusedRandom(), 0u);
    EXPECT_EQ(needs.poolC().size(), 3u);
    EXPECT_EQ(needs.poolD().size(), 3u);
}

// The odd draw would grant the extra, but pool D is empty, so none is added. The draw is used up
// all the same, which keeps later draws in step.
TEST_F(DeliveryNeedsTest, MiddleLevelExtraNeedsAFilledPoolD) {
    Phase3Config::setUnlockLevel(21, 99);
    CurrentLevel = 12;
    scriptRandom({1});
    needs.getRandomActivityOfBaby(false);  // one 26: no draw
    EXPECT_EQ(needs.getRandomActivityOfBaby(false), (List{19, 23, 18, 26, 26, 15}));
    EXPECT_EQ(unusedRandom(), 0u);
}

TEST_F(DeliveryNeedsTest, NewbornBandsStartAndEndWhereTheyShould) {
    // Pool C holds only 26 and pool D only 21, unlocked from level 1: the second newborn of a level
    // shows the band's form (the first one's pool C holds a single entry).
    Phase3Config::setUnlockLevel(26, 1);
    Phase3Config::setUnlockLevel(21, 1);
    // With the other ids shut, the shuffles cannot change the outcome, and each list can be
    // compared exactly.
    for (int id : {25, 27, 28, 37}) Phase3Config::setUnlockLevel(id, 99);
    // The rows sit on the edges: level 2 has no care entry even with 26 open, 3 to 7 have one, 8
    // to 19 have two and a draw for the extra, and from 20 the extra comes without a draw.
    const struct {
        int level;
        std::vector<uint32_t> script;  // the draws of both newborns
        List second;
    } rows[] = {
        {2, {}, {19, 23, 18, 15}},
        {3, {}, {19, 23, 18, 26, 15}},
        {7, {}, {19, 23, 18, 26, 15}},
        {8, {1}, {19, 23, 18, 26, 26, 21, 15}},
        {8, {2}, {19, 23, 18, 26, 26, 15}},
        {19, {2}, {19, 23, 18, 26, 26, 15}},
        {20, {}, {19, 23, 18, 26, 26, 21, 15}},
    };
    for (const auto& r : rows) {
        CurrentLevel = r.level;
        Phase3Needs scene;
        scriptRandom(r.script);
        // This list is dropped; the call is there to put the first entries into the pools.
        scene.getRandomActivityOfBaby(false);
        EXPECT_EQ(scene.getRandomActivityOfBaby(false), r.second) << "level " << r.level;
        EXPECT_EQ(unusedRandom(), 0u) << "level " << r.level;
    }
}

// Three care ids are open at this level, so the first newborn already finds enough for two picks,
// and six newborns leave 18 entries. The two picks may be equal once the pool holds repeats.
TEST_F(DeliveryNeedsTest, FromLevelTwentyEveryNewbornGetsTwoCareEntriesAndTheWeightMachine) {
    const std::set<int> care = {26, 25, 27};
    CurrentLevel = 20;
    scriptRandom({});
    for (int baby = 0; baby < 6; ++baby) {
        const List list = needs.getRandomActivityOfBaby(false);
        ASSERT_EQ(list.size(), 7u);
        EXPECT_EQ((List{list[0], list[1], list[2]}), (List{19, 23, 18}));
        EXPECT_TRUE(care.count(list[3]));
        EXPECT_TRUE(care.count(list[4]));
        EXPECT_EQ(list[5], 21);
        EXPECT_EQ(list[6], 15);
    }
    EXPECT_EQ(needs.poolC().size(), 18u);
}

TEST_F(DeliveryNeedsTest, LateNewbornsMayGetTheSecondMedicine) {
    CurrentLevel = 25;  // D: 21 and 37
    std::set<int> extras;
    // Index 5 is the extra's place, behind three fixed needs and two care entries; it exists for
    // every newborn from level 20 on.
    for (int baby = 0; baby < 50; ++baby) extras.insert(needs.getRandomActivityOfBaby(false)[5]);
    EXPECT_EQ(extras, (std::set<int>{21, 37}));
}

}  // namespace
