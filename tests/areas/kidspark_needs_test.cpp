// The kids park need-list draw with scripted arc4random values. A coin is the lowest bit (1 odd); a
// case is the draw modulo 10 or 4; a pick of 1 to 3 is 1 + the draw mod 3 (3 gives 1, 4 gives 2, 5
// gives 3) and a pick of 1 to 2 is 1 + the draw mod 2.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "AreaTestFixture.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/kidspark/Phase5Config.h"
#include "areas/kidspark/Phase5Needs.h"

namespace {

using List = std::vector<int>;

const std::set<int> kAllSprites = {12, 14, 16, 18, 20, 23, 24, 27, 28, 30, 33, 35, 37, 38, 40, 46};

class KidsParkNeedsTest : public ektest::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase5();
        _shown = kAllSprites;
    }

    void hide(int id) { _shown.erase(id); }

    List draw(int level, std::vector<uint32_t> script) {
        CurrentLevel = level;
        scriptRandom(std::move(script));
        const std::set<int> shown = _shown;
        List list = Phase5Needs::draw([shown](int id) { return shown.count(id) != 0; }, false);
        EXPECT_EQ(unusedRandom(), 0u) << "scripted draws left over";
        return list;
    }

private:
    std::set<int> _shown;
};

TEST_F(KidsParkNeedsTest, TutorialKidHasTheFixedList) {
    CurrentLevel = 1;
    scriptRandom({});
    EXPECT_EQ(Phase5Needs::draw([](int) { return true; }, true), (List{14, 17, 37, 18, 40, 29}));
}

TEST_F(KidsParkNeedsTest, LevelOneCasesWithTheSeededUnlocks) {
    for (uint32_t pick : {3u, 4u, 5u}) EXPECT_EQ(draw(1, {0, pick}), (List{37, 18})) << pick;
    EXPECT_EQ(draw(1, {2}), (List{40, 29}));
    EXPECT_EQ(draw(1, {13}), (List{14, 17}));
    // Every other case is locked and falls back, without the jumping station.
    for (uint32_t n : {1u, 4u, 5u, 6u, 7u, 8u, 9u}) {
        EXPECT_EQ(draw(1, {n, 1}), (List{37, 18})) << n;
        EXPECT_EQ(draw(1, {n, 0}), (List{14, 17})) << n;
    }
}

TEST_F(KidsParkNeedsTest, LevelTwoSwingAndWaterTubToys) {
    EXPECT_EQ(draw(2, {6}), (List{24, 17}));
    Phase5Config::setUnlockLevel(27, 1);
    Phase5Config::setUnlockLevel(30, 1);
    EXPECT_EQ(draw(2, {10, 3}), (List{37, 18}));
    EXPECT_EQ(draw(2, {10, 4}), (List{37, 27}));
    EXPECT_EQ(draw(2, {10, 5}), (List{37, 30}));
    hide(30);
    EXPECT_EQ(draw(2, {10, 5}), (List{37, 18}));
    hide(18);
    EXPECT_EQ(draw(2, {10, 3}), (List{37}));  // the ball is the only toy for 1
}

TEST_F(KidsParkNeedsTest, SandPitOfTheFirstLevelsNeedsTheRake) {
    Phase5Config::setUnlockLevel(46, 1);
    EXPECT_EQ(draw(1, {8, 0}), (List{46}));      // rake locked until 12
    EXPECT_EQ(draw(1, {8, 1}), (List{46, 48}));  // no watering can yet: the rake job
    Phase5Config::setUnlockLevel(20, 1);
    Phase5Config::setUnlockLevel(23, 1);
    EXPECT_EQ(draw(1, {8, 0}), (List{46, 48}));
    EXPECT_EQ(draw(1, {8, 1}), (List{46, 23}));
}

TEST_F(KidsParkNeedsTest, LevelsThreeAndFourRows) {
    for (int level : {3, 4}) {
        EXPECT_EQ(draw(level, {0, 1, 3}), (List{37, 18, 24, 17})) << level;
        EXPECT_EQ(draw(level, {4, 0}), (List{24, 17})) << level;
        EXPECT_EQ(draw(level, {1, 1}), (List{37, 18, 40, 29})) << level;
        EXPECT_EQ(draw(level, {5, 0}), (List{14, 17, 40, 29})) << level;
        EXPECT_EQ(draw(level, {2}), (List{40, 29, 37, 18})) << level;
        EXPECT_EQ(draw(level, {3}), (List{37, 18, 14, 17})) << level;
    }
}

TEST_F(KidsParkNeedsTest, LaterRowsAddStepsFromLevelsSevenAndTwenty) {
    // Row 10 at 20: tub on an odd coin, carpet (ring not before 24), jumping, horse.
    EXPECT_EQ(draw(20, {0, 1, 4, 0}), (List{37, 27, 33, 31, 40, 29, 38, 17}));
    EXPECT_EQ(draw(20, {0, 1, 5, 0}), (List{37, 18, 33, 31, 40, 29, 38, 17}));  // no duck before 25
    EXPECT_EQ(draw(24, {0, 0, 0}), (List{33, 28, 40, 29, 38, 17}));
    // Row 11 at 18: carpet, climbing, sand pit; the balloon from 20.
    EXPECT_EQ(draw(18, {1, 0, 0}), (List{33, 31, 35, 32, 46, 48}));
    EXPECT_EQ(draw(28, {1, 1, 1}), (List{33, 31, 35, 32, 46, 23, 12, 17}));
    // Row 12: from 20 the candy stall, or the ice-cream stall before it opens at 27.
    EXPECT_EQ(draw(20, {2, 0}), (List{40, 29, 46, 48, 24, 17, 14, 17}));
    EXPECT_EQ(draw(27, {2, 1}), (List{40, 29, 46, 48, 24, 17, 16, 17}));
    // Row 13 at 7: horse, the ice-cream stall for the climbing wall (from 8), swing.
    EXPECT_EQ(draw(7, {3}), (List{38, 17, 14, 17, 24, 17}));
    EXPECT_EQ(draw(8, {3}), (List{38, 17, 35, 32, 24, 17}));
}

TEST_F(KidsParkNeedsTest, EachLevelBandStartsAndEndsWhereItShould) {
    // The edges 2|3 (one group, or a row), 6|7 (a row's third step) and 19|20 (its fourth step).
    const struct {
        int level;
        std::vector<uint32_t> script;
        List list;
    } rows[] = {
        {2, {1, 1}, {37, 18}},          // carpet locked: the fallback, without the jumping station
        {3, {1, 1}, {37, 18, 40, 29}},  // row 11 all locked: the fallback and the jumping station
        {6, {3}, {38, 17, 14, 17}},     // row 13 without its swing
        {7, {3}, {38, 17, 14, 17, 24, 17}},
        {19, {3}, {38, 17, 35, 32, 24, 17}},  // row 13 without its balloon
        {20, {3}, {38, 17, 35, 32, 24, 17, 12, 17}},
    };
    for (const auto& r : rows) EXPECT_EQ(draw(r.level, r.script), r.list) << "level " << r.level;

    // The sand pit asks for the rake only from level 3 on without testing it.
    Phase5Config::setUnlockLevel(46, 1);
    EXPECT_EQ(draw(2, {8, 0}), (List{46}));
    EXPECT_EQ(draw(3, {2, 0}), (List{40, 29, 46, 48}));  // row 12
}

TEST_F(KidsParkNeedsTest, HiddenStationsAreNotAvailable) {
    hide(38);  // horse 1 not bought
    EXPECT_EQ(draw(20, {3}), (List{37, 18, 35, 32, 24, 17, 12, 17}));
    hide(40);
    hide(46);
    EXPECT_EQ(draw(10, {2}), (List{37, 18, 24, 17}));
    hide(33);
    EXPECT_EQ(draw(20, {0, 0}), (List{24, 17}));
}

TEST_F(KidsParkNeedsTest, EveryNeedFollowsItsStation) {
    // What may come right after each id; a station may also end the list or be followed by a station.
    const std::map<int, std::set<int>> follows = {
        {17, {12, 14, 16, 24, 38}},
        {18, {37}},
        {27, {37}},
        {30, {37}},
        {28, {33}},
        {31, {33}},
        {29, {40}},
        {32, {35}},
        {23, {46}},
        {48, {46}},
    };
    const std::set<int> stations = {12, 14, 16, 24, 33, 35, 37, 38, 40, 46};
    for (int level = 1; level <= 30; ++level) {
        CurrentLevel = level;
        for (int kid = 0; kid < 60; ++kid) {
            const List list = Phase5Needs::draw([](int) { return true; }, false);
            ASSERT_FALSE(list.empty());
            EXPECT_TRUE(stations.count(list.front())) << level;
            if (level <= 2) {
                EXPECT_LE(list.size(), 2u) << level;
            }
            for (std::size_t i = 1; i < list.size(); ++i) {
                const auto rule = follows.find(list[i]);
                if (rule == follows.end()) {
                    EXPECT_TRUE(stations.count(list[i])) << list[i];
                } else {
                    EXPECT_TRUE(rule->second.count(list[i - 1])) << list[i - 1] << " then " << list[i];
                }
            }
        }
    }
}

}  // namespace
