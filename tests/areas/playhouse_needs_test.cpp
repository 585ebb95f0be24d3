// The play-house need lists. Shuffles are seeded from the fixture's device seed; the assertions hold
// for every shuffle order. A main activity is forced by locking the other three.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "AreaTestFixture.h"
#include "areas/playhouse/InitPhase4.h"
#include "areas/playhouse/Phase4Config.h"
#include "areas/playhouse/Phase4Needs.h"

namespace {

using List = std::vector<int>;

// Above the highest level drawn here, 30, so an activity given this level stays out of the draw.
const int kLocked = 99;
const int kMainActivities[] = {16, 20, 22, 31};
const std::set<int> kPoolB = {33, 34, 35, 36, 37, 38, 39, 40, 24, 25, 26, 27, 28, 29, 30};

// InitPhase4 runs before each test because the tests overwrite unlock levels. The shared needs
// object keeps its pools from one draw to the next, so a test that wants a first kid's list builds
// its own Phase4Needs.
class PlayHouseNeedsTest : public ektest::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase4();
    }
    // Only the choice of the first entry is forced. The locked activities can still follow it:
    // with 16 forced at level 8 the list is 16, 31, 22 and an item, though 31 and 22 are locked.
    void forceMain(int main) {
        for (int id : kMainActivities) Phase4Config::setUnlockLevel(id, id == main ? 1 : kLocked);
    }
    // The level is read from the global CurrentLevel, so it has to be set before the call; false
    // asks for an ordinary kid, not the tutorial's.
    List draw(int level) {
        CurrentLevel = level;
        return needs.getRandomActivity(false);
    }
    Phase4Needs needs;
};

TEST_F(PlayHouseNeedsTest, TutorialKidIsFixedAndThePoolsStayEmpty) {
    CurrentLevel = 1;
    EXPECT_EQ(needs.getRandomActivity(true), (List{22, 24, 37, 40}));
    EXPECT_TRUE(needs.poolA().empty());
    EXPECT_TRUE(needs.poolB().empty());
    EXPECT_TRUE(needs.poolC().empty());
}

TEST_F(PlayHouseNeedsTest, ReplayOfLevelOneIsTheBedOrTheCarpetWithOneItem) {
    std::set<int> mains;
    for (int kid = 0; kid < 60; ++kid) {
        const List list = draw(1);
        mains.insert(list[0]);
        if (list[0] == 31) {
            EXPECT_EQ(list, (List{31}));
        } else {
            ASSERT_EQ(list.size(), 2u);
            EXPECT_EQ(list[0], 22);
            EXPECT_TRUE((std::set<int>{37, 40, 24}).count(list[1])) << list[1];
        }
    }
    EXPECT_EQ(mains, (std::set<int>{22, 31}));
    // Each kid's draw adds the open ids again and takes none out. Over 60 kids, two main
    // activities make 120, three items make 180 and the single 42 makes 60.
    EXPECT_EQ(needs.poolA().size(), 120u);
    EXPECT_EQ(needs.poolB().size(), 180u);
    EXPECT_EQ(needs.poolC().ids(), List(60, 42));
}

TEST_F(PlayHouseNeedsTest, ListFramesByLevelBandAndMainActivity) {
    // Negative markers cannot clash with an activity id.
    const int B = -1;  // an entry of pool B
    const int C = -2;  // the front of pool C
    const struct {
        int level;
        int main;
        List frame;
    } rows[] = {
        {1, 16, {16}},
        {2, 20, {20}},
        {1, 22, {22, B}},
        {2, 31, {31}},
        {3, 16, {16, 31}},
        {7, 20, {20, 31}},
        {5, 22, {22, B, B}},
        {3, 31, {31, C}},
        {8, 16, {16, 31, 22, B}},
        {19, 20, {20, 31, 22, B}},
        {10, 22, {22, B, B, B}},
        {12, 31, {31, 22, B, C}},
        {20, 16, {16, 31, 22, B, B}},
        {30, 20, {20, 31, 22, B, B}},
        {25, 22, {22, B, B, B, B}},
        {13, 31, {31, 22, B, C}},
        {20, 31, {31, 22, B, B, C}},
    };
    // The forced activity opens at level 1, so a row may use it earlier than the game does, such
    // as 20 at level 2. A new Phase4Needs for each row keeps a single copy of each item in pool B;
    // with copies left from an earlier row the check for distinct items could fail.
    for (const auto& r : rows) {
        forceMain(r.main);
        Phase4Needs firstKid;
        CurrentLevel = r.level;
        const List list = firstKid.getRandomActivity(false);
        ASSERT_EQ(list.size(), r.frame.size()) << r.level << " " << r.main;
        std::set<int> items;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (r.frame[i] == B) {
                EXPECT_TRUE(kPoolB.count(list[i])) << r.level << " " << r.main << " " << list[i];
                EXPECT_LE(Phase4Config::getUnlockLevel(list[i]), r.level) << list[i];
                items.insert(list[i]);
            } else if (r.frame[i] == C) {
                // The front of pool C changes at level 13: the row for level 12 ends in 42, the
                // one for level 13 in 41.
                EXPECT_EQ(list[i], r.level >= 13 ? 41 : 42) << r.level;
            } else {
                EXPECT_EQ(list[i], r.frame[i]) << r.level << " " << r.main << " at " << i;
            }
        }
        // The first kid of a level reads each item once.
        EXPECT_EQ(items.size(), static_cast<std::size_t>(std::count(r.frame.begin(), r.frame.end(), B)));
    }
}

TEST_F(PlayHouseNeedsTest, MainActivitiesComeWithTheirUnlockLevels) {
    const struct {
        int level;
        std::set<int> mains;
    } rows[] = {{3, {22, 31}}, {4, {16, 22, 31}}, {15, {16, 22, 31}}, {16, {16, 20, 22, 31}}};
    // The levels sit on both sides of a change: 16 joins at level 4 and 20 at level 16. Eighty
    // kids give each open activity ample chances to come first.
    for (const auto& r : rows) {
        Phase4Needs level;
        CurrentLevel = r.level;
        std::set<int> seen;
        for (int kid = 0; kid < 80; ++kid) seen.insert(level.getRandomActivity(false)[0]);
        EXPECT_EQ(seen, r.mains) << r.level;
    }
}

TEST_F(PlayHouseNeedsTest, ListLengthsByLevel) {
    for (int level = 1; level <= 30; ++level) {
        Phase4Needs scene;
        for (int kid = 0; kid < 20; ++kid) {
            CurrentLevel = level;
            const std::size_t size = scene.getRandomActivity(false).size();
            // Up to level 7 the length depends on the main activity, as in the frames above: at
            // level 5 a carpet kid has 22 and two items, the others two entries. From level 8 it
            // depends on the level alone.
            if (level <= 2) {
                EXPECT_TRUE(size == 1 || size == 2) << level;
            } else if (level <= 7) {
                EXPECT_TRUE(size == 2 || size == 3) << level;
            } else if (level <= 19) {
                EXPECT_EQ(size, 4u) << level;
            } else {
                EXPECT_EQ(size, 5u) << level;
            }
        }
    }
}

// From the second kid on, pool B holds several copies of each item, so one list can name an item
// twice. The loop stops at the first repeat.
TEST_F(PlayHouseNeedsTest, LaterKidsOfALevelMayRepeatAnItem) {
    forceMain(22);
    bool repeated = false;
    for (int kid = 0; kid < 200 && !repeated; ++kid) {
        const List list = draw(10);
        ASSERT_EQ(list.size(), 4u);
        repeated = list[1] == list[2] || list[1] == list[3] || list[2] == list[3];
    }
    EXPECT_TRUE(repeated);
}

TEST_F(PlayHouseNeedsTest, ShortPoolsGiveWhatTheyHold) {
    // Only two items at level 25: the carpet kid gets those two.
    for (int id : kPoolB) Phase4Config::setUnlockLevel(id, id == 37 || id == 40 ? 1 : kLocked);
    // Level 25 asks for four items after the carpet, but the list stops at the two there are,
    // without repeating one or padding.
    forceMain(22);
    List list = draw(25);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], 22);
    EXPECT_EQ((std::set<int>{list[1], list[2]}), (std::set<int>{37, 40}));

    // No toilet and no bath: the nap kid's list ends early.
    Phase4Needs noBath;
    Phase4Config::setUnlockLevel(41, kLocked);
    Phase4Config::setUnlockLevel(42, kLocked);
    forceMain(31);
    // Set by hand because draw() would use the fixture's object, whose pools were already filled
    // by the draw above.
    CurrentLevel = 3;
    EXPECT_EQ(noBath.getRandomActivity(false), (List{31}));
    EXPECT_TRUE(noBath.poolC().empty());
}

// Pool B is filled even when no main activity can be chosen, yet none of its items reach the list.
// A caller that reads the first entry has to allow for an empty list.
TEST_F(PlayHouseNeedsTest, NoMainActivityUnlockedGivesAnEmptyList) {
    for (int id : kMainActivities) Phase4Config::setUnlockLevel(id, kLocked);
    EXPECT_TRUE(draw(12).empty());
    EXPECT_TRUE(needs.poolA().empty());
    EXPECT_FALSE(needs.poolB().empty());
}

}  // namespace
