// The hospital need-list draw. Draws are scripted arc4random values: a coin or a pick of n takes the
// value's lowest bit, or the value modulo n (& 3 for four).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "AreaTestFixture.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/hospital/Phase1Config.h"
#include "areas/hospital/Phase1Needs.h"

namespace {

using List = std::vector<int>;

// The ids that the draw may ask about: 4 is the bed, the others are tools and extras. The chair,
// id 1, is missing because it is given without being open, as the chair cases with small open sets
// show.
const std::set<int> kAll = {4, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34};

std::set<int> allBut(std::initializer_list<int> closed) {
    std::set<int> open = kAll;
    for (int id : closed) open.erase(id);
    return open;
}

// The script holds the raw random values in the order they are drawn. The expected list is
// compared in order too, with the chair or bed first if there is one.
struct DrawCase {
    const char* what;
    int level;
    bool pregnant;
    std::set<int> open;
    std::vector<uint32_t> script;
    List expected;
};

class HospitalNeedsTest : public ektest::AreaTest {
protected:
    List draw(const DrawCase& c) {
        scriptRandom(c.script);
        const std::set<int> open = c.open;
        List list = Phase1Needs::draw(c.level, c.pregnant, [open](int id) { return open.count(id) != 0; });
        // A script that is too long would hide a draw that no longer happens, so leftover values
        // count as a failure.
        EXPECT_EQ(unusedRandom(), 0u) << c.what << ": scripted draws left over";
        return list;
    }
};

TEST_F(HospitalNeedsTest, ScriptedDrawsByBandStationPregnancyAndOpenSet) {
    // In the first case 0 modulo 3 is not 1, so the customer waits, and 4 modulo 5 is pick 4,
    // which gives 31. In the bed case of level 5 the coin 0 means the bed, 3 picks tool 25 and 4
    // picks the extra 31. With the same coin at level 4 she gets a chair, even when pregnant.
    const DrawCase cases[] = {
        // Band A: a pick of 3, 1 seats her on a chair; others wait for one medicine (pick of 5).
        {"A waiting, pick 4", 1, false, {31}, {0, 4}, {31}},
        {"A waiting, 32 open", 2, false, {31, 32}, {2, 0}, {32}},
        {"A waiting, 33 closed", 2, false, {31, 32}, {0, 1}, {31}},
        {"A waiting, weight machine open", 2, false, {29, 31}, {0, 3}, {29}},
        {"A chair, closed tool", 1, false, {27, 31}, {1, 2}, {1, 27}},
        {"A chair pregnant, pick of 4", 2, true, {26, 27}, {1, 3}, {1, 26}},
        // Band B: a coin for the bed, then the tool, then one extra.
        {"B chair", 3, false, {24, 27, 31, 32}, {1, 1, 0}, {1, 24, 32}},
        {"B chair, bed coin but level 4", 4, true, kAll, {0, 1, 0}, {1, 24, 32}},
        {"B not pregnant stays off the bed to 10", 5, false, {4, 24, 29}, {0, 1, 3}, {1, 24, 29}},
        {"B bed pregnant, 3 gives 25, extra of 5", 5, true, {4, 25}, {0, 3, 4}, {4, 25, 31}},
        {"B bed closed tool gives 25", 7, true, {4, 34}, {0, 0, 2}, {4, 25, 34}},
        {"B bed 4 closed gives a chair", 5, true, allBut({4}), {0, 1, 0}, {1, 24, 32}},
        // Band C.
        {"C not pregnant at 10: chair", 10, false, kAll, {0, 0, 0, 1}, {1, 23, 32}},
        {"C chair pregnant, pick 4", 8, true, kAll, {1, 4, 2, 0}, {1, 27, 32}},
        {"C chair closed pick draws its coin, 1", 8, false, {27}, {1, 0, 1, 1}, {1, 27, 31}},
        {"C chair closed pick draws its coin, 0", 8, false, {27}, {1, 0, 1, 0}, {1, 27, 32}},
        {"C chair weight machine, no coin", 19, false, {24, 29}, {1, 1, 3}, {1, 24, 29}},
        {"C bed at 11", 11, false, {4, 22, 32}, {0, 1, 0, 1}, {4, 22, 32}},
        {"C bed 32 on a coin of 0", 11, false, {4, 22, 32}, {0, 1, 0, 0}, {4, 22, 31}},
        {"C bed weight machine on 0", 12, true, {4, 29, 30}, {0, 2, 3, 0}, {4, 30, 29}},
        {"C bed weight machine on 1", 12, true, {4, 29, 30}, {0, 2, 3, 1}, {4, 30, 31}},
        {"C bed closed pick, no coin", 12, false, {4, 21}, {0, 0, 1}, {4, 21, 31}},
        // Band D: two tools and two extras.
        {"D chair 23 then 24", 20, true, kAll, {1, 0, 1, 3}, {1, 23, 24, 31, 29}},
        {"D chair pick 4", 20, false, kAll, {1, 4, 0}, {1, 27, 26, 32, 31}},
        {"D chair closed first tool", 25, false, allBut({23}), {1, 0, 2}, {1, 27, 26, 34, 32}},
        {"D chair 26 then 24", 30, true, kAll, {1, 3, 0, 1}, {1, 26, 24, 33, 31}},
        {"D chair second on coin 1 closed", 20, false, allBut({27}), {1, 1, 1, 0}, {1, 24, 28, 32, 31}},
        {"D chair no second tool", 20, false, allBut({27, 33}), {1, 2, 0, 1}, {1, 28, 31, 32}},
        {"D pregnancy test without pregnancy", 20, false, kAll, {1, 3, 1, 2}, {1, 26, 27, 34, 32}},
        {"D bed 21 then 22, pick 4", 20, false, kAll, {0, 0, 4}, {4, 21, 22, 31, 32}},
        {"D bed 22 closed", 20, false, allBut({22}), {0, 1, 3}, {4, 25, 30, 31, 29}},
        {"D bed 30 then 25", 20, true, kAll, {0, 2, 2}, {4, 30, 25, 34, 32}},
    };
    // A failed case does not stop the loop, and its text in the message tells which one it was.
    for (const DrawCase& c : cases) EXPECT_EQ(draw(c), c.expected) << c.what;
}

// Every list a customer of the level can get, with its chance: each draw runs over 0..59, which every
// reduction (of 2, 3, 4 and 5) splits evenly.
class HospitalNeedDistributionTest : public ektest::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        // The unlock levels are read from the settings, so they are seeded before being copied
        // into the map.
        InitPhase1();
        for (int id : kAll) _unlock[id] = Phase1Config::getUnlockLevel(id);
    }

    // Counts per list over every sequence of draws, and the sequences' total weight.
    std::map<List, long> enumerate(int level, bool pregnant, long& total) {
        // The digits work like a counter in base 60, one digit for each random value drawn. A run
        // replays the known digits and adds a 0 whenever the draw asks for one more, so the number
        // of draws need not be known beforehand.
        std::vector<uint32_t> digits;
        std::size_t used = 0;
        ek::Random::setSource({[&] {
                                   if (used == digits.size()) digits.push_back(0);
                                   return digits[used++];
                               },
                               {},
                               {},
                               {}});
        const std::map<int, int> unlock = _unlock;
        // An item is open from its unlock level on, that level included. at() throws for an id
        // outside kAll, so an unexpected question from the draw does not pass as a closed item.
        const auto open = [&unlock, level](int id) { return level >= unlock.at(id); };
        std::map<List, long> counts;
        total = 0;
        // Sequences differ in length, so each is weighted by the share it stands for. The whole is
        // 60^5 = 777600000, and a sequence of two draws weighs 60^3 = 216000. With a sixth draw
        // the integer division would give 0 and the list would lose its weight, so five is the
        // limit.
        long weightOfOne = 1;
        for (int i = 0; i < 5; ++i) weightOfOne *= 60;  // room for five draws
        while (true) {
            used = 0;
            List list = Phase1Needs::draw(level, pregnant, open);
            // Keeps exactly the values this run has used; both the weight and the step to the next
            // sequence depend on that length.
            digits.resize(used);
            long weight = weightOfOne;
            for (std::size_t i = 0; i < used; ++i) weight /= 60;
            counts[list] += weight;
            total += weight;
            while (!digits.empty() && ++digits.back() == 60) digits.pop_back();
            // The step above raises the last digit, and a digit that reaches 60 is dropped so that
            // the one before it rises. After 59, 59 both are dropped, and an empty counter means
            // that every sequence has been run.
            if (digits.empty()) break;
        }
        return counts;
    }

    // count / total == numerator / denominator exactly.
    static void expectShare(const std::map<List, long>& counts, long total, const List& list, long numerator,
                            long denominator) {
        // A list that never came up counts as 0. Multiplying crosswise keeps the comparison in
        // whole numbers, where a division would round thirds and fifteenths.
        const auto found = counts.find(list);
        const long count = found == counts.end() ? 0 : found->second;
        EXPECT_EQ(count * denominator, total * numerator) << ::testing::PrintToString(list);
    }

private:
    std::map<int, int> _unlock;
};

TEST_F(HospitalNeedDistributionTest, LevelOneIsTwoThirdsMedicineOneAndAThirdChairAndInjection) {
    long total = 0;
    for (bool pregnant : {false, true}) {
        const auto counts = enumerate(1, pregnant, total);
        // The number of lists is checked as well as their shares, so an unexpected list fails by
        // itself. The chair comes from one value in three, 20 of the 60, whether she is pregnant
        // or not.
        EXPECT_EQ(counts.size(), 2u);
        expectShare(counts, total, {31}, 2, 3);
        expectShare(counts, total, {1, 27}, 1, 3);
    }
}

TEST_F(HospitalNeedDistributionTest, LevelTwoAddsMedicineTwo) {
    long total = 0;
    const auto counts = enumerate(2, false, total);
    EXPECT_EQ(counts.size(), 3u);
    // Two thirds of the customers wait, and one medicine pick in five gives 32: 2/3 * 1/5 = 2/15.
    // The other four picks give 31, which makes 8/15. The chair keeps its third.
    expectShare(counts, total, {31}, 8, 15);
    expectShare(counts, total, {32}, 2, 15);
    expectShare(counts, total, {1, 27}, 1, 3);
}

TEST_F(HospitalNeedDistributionTest, LevelThreeNotPregnantHasFourLists) {
    long total = 0;
    const auto counts = enumerate(3, false, total);
    EXPECT_EQ(counts.size(), 4u);
    // The shares are products of two independent picks: tool 27 has 2/3 and tool 24 has 1/3, extra
    // 31 has 3/4 and extra 32 has 1/4. So 27 with 31 gives 2/3 * 3/4 = 1/2. There is no bed list,
    // because at this level the bed is not given.
    expectShare(counts, total, {1, 27, 31}, 1, 2);
    expectShare(counts, total, {1, 24, 31}, 1, 4);
    expectShare(counts, total, {1, 27, 32}, 1, 6);
    expectShare(counts, total, {1, 24, 32}, 1, 12);
}

}  // namespace
