// The mom care need-list draw with scripted arc4random values. A coin is the lowest bit (1 heads); a
// pick in a range of n takes the draw modulo n (values of 16 and up are never rejected).
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "AreaTestFixture.h"
#include "areas/momcare/InitPhase2.h"
#include "areas/momcare/Phase2Config.h"
#include "areas/momcare/Phase2Needs.h"

namespace {

using List = std::vector<int>;

class MomCareNeedsTest : public ektest::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase2();
        Phase2Needs::resetDrawCount();
    }
    void TearDown() override {
        Phase2Needs::resetDrawCount();
        AreaTest::TearDown();
    }

    // The scene shows exactly these sprites.
    void show(std::set<int> ids) { _shown = std::move(ids); }
    void showEverything() { show({11, 12, 18, 20, 22, 28, 29, 34, 35, 36, 55, 59, 60, 61}); }

    List draw(int level, std::vector<uint32_t> script, bool tutorial = false) {
        CurrentLevel = level;
        scriptRandom(std::move(script));
        const std::set<int> shown = _shown;
        List list = Phase2Needs::draw([shown](int id) { return shown.count(id) != 0; }, tutorial);
        EXPECT_EQ(unusedRandom(), 0u) << "scripted draws left over";
        return list;
    }

private:
    std::set<int> _shown;
};

TEST_F(MomCareNeedsTest, TutorialAlwaysWantsTheMusicChairAndCountsTheDraw) {
    showEverything();
    EXPECT_EQ(draw(1, {}, true), (List{30, 40}));
    EXPECT_EQ(Phase2Needs::drawCount(), 1);
}

TEST_F(MomCareNeedsTest, LevelOneOutsideTheTutorialIsTheMusicChair) {
    showEverything();  // the dining table unlocks at level 2
    EXPECT_EQ(draw(1, {}), (List{30, 40}));
}

TEST_F(MomCareNeedsTest, LevelTwoSeatsAtTheTableOnHeads) {
    showEverything();
    EXPECT_EQ(draw(2, {1, 1}), (List{18, 15}));
    EXPECT_EQ(draw(2, {1, 0}), (List{18, 21}));
    EXPECT_EQ(draw(2, {0}), (List{30, 40}));
    show({});
    EXPECT_EQ(draw(2, {}), (List{30, 40}));
}

TEST_F(MomCareNeedsTest, LevelsThreeToSixAlternateTheirTwoForms) {
    showEverything();
    // Picks of 3 to 5: 18 gives 3, 16 gives 4, 17 gives 5. Picks of 1 to 2: 16 gives 1, 17 gives 2.
    // k = 0, even: music first, then the table and a pick.
    EXPECT_EQ(draw(3, {17}), (List{30, 40, 18, 54}));  // 5: the combination
    // k = 1, odd: the table, salad or milk, then the pick.
    EXPECT_EQ(draw(3, {16, 16}), (List{18, 15, 54}));  // 4 at level 3: juicer not yet, so 54
    EXPECT_EQ(draw(5, {18}), (List{30, 40, 18, 20}));  // 3: chocolate, in service from 4
    EXPECT_EQ(draw(5, {17, 16}), (List{18, 21, 60}));  // 4: juicer 1 from level 5
    EXPECT_EQ(draw(3, {18}), (List{30, 40, 18, 54}));  // 3 at level 3: chocolate not yet
    EXPECT_EQ(Phase2Needs::drawCount(), 5);
}

TEST_F(MomCareNeedsTest, EachLevelBandStartsAndEndsWhereItShould) {
    showEverything();
    // First draw of the run (k = 0, even) at each side of the band edges 2|3, 6|7 and 19|20.
    const struct {
        int level;
        std::vector<uint32_t> script;
        List list;
    } rows[] = {
        {1, {}, {30, 40}},
        {2, {1, 1}, {18, 15}},
        {3, {17}, {30, 40, 18, 54}},
        {5, {18}, {30, 40, 18, 20}},
        {6, {16}, {30, 40, 18, 60}},
        {7, {1, 5, 0, 1, 1}, {18, 20, 30, 40, 11, 55}},  // yoga not before 8: the bath
        {8, {1, 5, 0, 1}, {18, 20, 30, 40, 28, 57}},
        {19, {1, 5, 0, 0, 1}, {18, 22, 30, 40, 11, 55}},
        {20, {1, 1, 0, 0}, {18, 34, 28, 57}},
        {30, {1, 1, 4, 0}, {18, 22, 28, 57, 11, 59}},
    };
    for (const auto& r : rows) {
        Phase2Needs::resetDrawCount();
        EXPECT_EQ(draw(r.level, r.script), r.list) << "level " << r.level;
    }
}

TEST_F(MomCareNeedsTest, HiddenTableAtLevelFourOnAnOddDrawFallsBackToMusic) {
    show({});
    EXPECT_EQ(draw(4, {16}), (List{30, 40, 18, 54}));  // even draws do not test the table
    EXPECT_EQ(draw(4, {}), (List{30, 40}));            // odd: empty, no yoga or bath yet
}

TEST_F(MomCareNeedsTest, MiddleLevelsChooseFoodByTheTwoFormulas) {
    showEverything();
    // Heads; table; d; tails gives (d mod 6) + 5 = 10: the egg from level 19; then music; tails: bath with
    // a heads coin and shampoo.
    EXPECT_EQ(draw(19, {1, 5, 0, 0, 1}), (List{18, 22, 30, 40, 11, 55}));
    EXPECT_EQ(draw(18, {1, 5, 0, 0, 1}), (List{18, 20, 30, 40, 11, 55}));  // no egg yet: chocolate
    // Heads gives (a value mod 5) + 1 = 4: juicer 1; then heads with yoga: mat and servant.
    EXPECT_EQ(draw(10, {1, 999, 1, 3, 1}), (List{18, 60, 30, 40, 28, 57}));
    // Tails with yoga mat 2 hidden takes the same branch; choice 6 is fruit 34 from level 9.
    show({11, 18, 28, 55});
    EXPECT_EQ(draw(9, {0, 1, 0, 0, 1}), (List{18, 20, 30, 40, 11, 55}));  // fruit not shown: chocolate
}

// Every row of the food choice of levels 7 to 19, with what replaces a food not in service. Choices
// 1 to 5 come from heads (a value mod 5, plus 1), 5 to 10 from tails ((d mod 6) + 5).
TEST_F(MomCareNeedsTest, EveryFoodChoiceOfTheMiddleLevels) {
    struct Case {
        int choice;
        int atNineteen;  // everything in service
        int atTwelve;    // no fruit 35 or 36, no egg yet
        int tableOnly;   // level 19, only the dining table shown
    };
    const Case cases[] = {
        {1, 15, 15, 15}, {2, 21, 21, 21}, {3, 20, 20, 54}, {4, 60, 60, 54}, {5, 54, 54, 54},
        {6, 34, 34, 20}, {7, 35, 20, 20}, {8, 36, 20, 20}, {9, 20, 20, 20}, {10, 22, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // Heads for the table's branch, d, the coin that picks the formula and, for heads, the value.
        const std::vector<uint32_t> food = c.choice <= 5
                                               ? std::vector<uint32_t>{1, 0, 1, uint32_t(c.choice - 1)}
                                               : std::vector<uint32_t>{1, uint32_t(c.choice - 5), 0};
        std::vector<uint32_t> script = food;
        script.insert(script.end(), {0, 1});  // no yoga; the bath on heads, with shampoo
        showEverything();
        EXPECT_EQ(draw(19, script), (List{18, c.atNineteen, 30, 40, 11, 55}));
        EXPECT_EQ(draw(12, script), (List{18, c.atTwelve, 30, 40, 11, 55}));
        show({18});
        script = food;
        script.push_back(0);  // no yoga, and no bath to flip a coin for
        EXPECT_EQ(draw(19, script), (List{18, c.tableOnly, 30, 40}));
    }
}

TEST_F(MomCareNeedsTest, MiddleLevelsWithYogaMatTwoShownOnTails) {
    showEverything();
    EXPECT_EQ(draw(19, {0, 0}), (List{30, 40, 28, 57}));  // bath tails, flowers not until 25
    EXPECT_EQ(draw(19, {0, 1}), (List{30, 40, 28, 57, 11, 55}));
}

TEST_F(MomCareNeedsTest, BathPairNeedsTheBathAndOneOfItsTools) {
    show({11, 18, 59});  // shampoo hidden
    EXPECT_EQ(draw(25, {0}), (List{30, 40, 11, 59}));
    show({12, 55});  // bath 2 alone makes the bath available
    EXPECT_EQ(draw(25, {0}), (List{30, 40, 11, 55}));
    show({18, 55, 59});  // no bath shown
    EXPECT_EQ(draw(25, {0}), (List{30, 40}));
}

TEST_F(MomCareNeedsTest, LateLevelsLongestListHasSevenIds) {
    showEverything();
    EXPECT_EQ(draw(25, {1, 20, 2, 1}), (List{18, 54, 36, 28, 57, 11, 55}));
    EXPECT_EQ(draw(30, {1, 1, 4, 0}), (List{18, 22, 28, 57, 11, 59}));
    EXPECT_EQ(draw(20, {1, 1, 0, 0}), (List{18, 34, 28, 57}));  // flowers not until 25
    show({11, 18, 28, 55});
    EXPECT_EQ(draw(20, {1, 1, 0, 0}), (List{18, 20, 28, 57}));  // fruit 34 hidden: chocolate
}

TEST_F(MomCareNeedsTest, LateLevelsTailsTakeTheBathWithoutACoin) {
    showEverything();
    EXPECT_EQ(draw(26, {0}), (List{30, 40, 28, 57, 11, 55}));
    show({11, 59});
    EXPECT_EQ(draw(26, {0}), (List{30, 40, 11, 59}));
}

TEST_F(MomCareNeedsTest, EmptyListFallsBackToYogaThenBathThenMusic) {
    show({28});
    EXPECT_EQ(draw(20, {1}), (List{28, 57}));  // heads without the table: yoga only
    show({});
    EXPECT_EQ(draw(20, {1}), (List{30, 40}));  // nothing at all: music

    // Levels 3 to 6 with the table hidden leave odd draws empty.
    Phase2Config::setUnlockLevel(28, 3);
    Phase2Config::setUnlockLevel(29, 3);
    Phase2Needs::resetDrawCount();
    show({28});
    draw(4, {16});                           // k = 0
    EXPECT_EQ(draw(4, {}), (List{28, 57}));  // mat 1 in service: no coin needed
    show({29});
    draw(4, {16});                            // k = 2
    EXPECT_EQ(draw(4, {1}), (List{28, 57}));  // mat 2 on heads
    draw(4, {16});                            // k = 4
    EXPECT_EQ(draw(4, {0}), (List{30, 40}));  // tails, and no bath before level 7

    // The bath comes next when yoga is out.
    Phase2Config::setUnlockLevel(11, 3);
    Phase2Config::setUnlockLevel(55, 3);
    show({11, 55});
    draw(4, {16});                            // k = 6
    EXPECT_EQ(draw(4, {1}), (List{11, 55}));  // with its coin
}

TEST_F(MomCareNeedsTest, ListsStayBetweenTwoAndSevenIds) {
    showEverything();
    Phase2Needs::resetDrawCount();
    for (int level = 1; level <= 30; ++level) {
        CurrentLevel = level;
        for (int i = 0; i < 200; ++i) {
            const List list = Phase2Needs::draw([](int) { return true; }, false);
            EXPECT_GE(list.size(), 2u) << level;
            EXPECT_LE(list.size(), 7u) << level;
        }
    }
}

}  // namespace
