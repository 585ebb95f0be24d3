// What a customer pays at the cash counter, area by area: the coins booked on her by her needs (mom
// care: five a mother whatever she booked), cut when her patience is nearly gone, and her tip. One
// row a patience of the heart bar, one column an area; every payment is a real cash-out of a
// customer waiting in the area's cash queue with the worker at the counter.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "EmptyLevelFixture.h"
#include "characters/CharacterPopup.h"
#include "hud/TopPanel.h"
#include "platform/Seams.h"
#include "storage/Settings.h"

namespace {

constexpr int kBooked = 15;  // coins her needs booked on her
constexpr int kTip = 1;      // every customer's tip below level 8

struct Area {
    const char* name;
    int number;
    int cashPlace;  // the first place of the cash queue
    int counter;    // where the worker cashes out
    int workerRole;
};

// arc4random from a generator of the seed.
void seedRandom(uint32_t seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    ek::Random::setSource({[engine] { return static_cast<uint32_t>((*engine)()); }, {}, {}, {}});
}

const Area kAreas[] = {
    {"hospital", 1, 56, 35, 3}, {"mom care", 2, 62, 1, 4},  {"delivery", 3, 52, 1, 3},
    {"play house", 4, 2, 1, 7}, {"kids park", 5, 60, 1, 4},
};

class PayTableTest : public ektest::EmptyLevelTest {
protected:
    // `pay(cashOut)` at `level` of area `a`; cashOut(booked coins, patience) cashes out one customer
    // and gives the coins the level's coin count gained.
    template <class Pay>
    void inArea(const Area& a, int level, Pay pay) {
        seedArea(a.number);
        if (customersPerLevel)
            ek::Settings::getInstance().setIntegerForKey(
                ek::formatString("NumberOfCustomerInLevel_%d", level), customersPerLevel);
        inEmptyLevel(a.number, level, [&](auto* area) {
            pay([&](int booked, float patience) { return cashOut(area, a, booked, patience); });
        });
    }

    // Customers the levels let in, when not 0 (in place of the seeded counts).
    int customersPerLevel = 0;

private:
    // One customer in the cash queue with `booked` coins and her heart bar at `patience`, cashed out
    // by the worker at the counter.
    template <class Scene>
    int cashOut(Scene* area, const Area& a, int booked, float patience) {
        Character* customer = letOneIn(area);
        if (!customer) return -1;
        holdAt(area, customer, a.cashPlace, a.workerRole);
        customer->setCharacterActivity({98});
        customer->ShowThinkingPopup({0, 0}, true);
        customer->totalCoins = booked;
        customer->bubble->progressEnabled = false;
        customer->bubble->PauseProgress();
        customer->bubble->mainProgress->setPercentage(patience);
        holdAt(area, area->getWorker(), a.counter, a.workerRole);

        const int before = area->getTopPanel()->levelCoinCount;
        area->CoinCollect();
        advance(3.0f);
        clearStage(area);
        return area->getTopPanel()->levelCoinCount - before;
    }
};

TEST_F(PayTableTest, EveryAreaPaysItsBookedCoinsCutByPatienceAndTheTip) {
    struct Row {
        float patience;
        int paid[5];  // hospital, mom care, delivery, play house, kids park; before the tip
    };
    // Below 15 the hospital and the play house take the larger half; below 25 the delivery ward
    // three quarters, rounded up; mom care and the kids park never cut.
    const Row rows[] = {
        {100, {15, 5, 15, 15, 15}}, {25, {15, 5, 15, 15, 15}}, {24, {15, 5, 12, 15, 15}},
        {15, {15, 5, 12, 15, 15}},  {14, {8, 5, 12, 8, 15}},   {0, {8, 5, 12, 8, 15}},
    };
    for (const Row& row : rows) {
        for (int i = 0; i < 5; ++i) {
            const Area& a = kAreas[i];
            SCOPED_TRACE(std::string(a.name) + " at patience " + std::to_string(int(row.patience)));
            inArea(a, 2,
                   [&](auto cashOut) { EXPECT_EQ(cashOut(kBooked, row.patience), row.paid[i] + kTip); });
        }
    }
}

// Every tip the draw can give over 12 seeds, in every area: 1 or 2 from level 8, 1 to 3 from level
// 20, twice that with the power "Extra Tips" (power 2). A mother pays her five coins besides.
TEST_F(PayTableTest, EveryAreasTipsTakeEachValueOfTheirLevelBand) {
    struct Band {
        int level;
        int power;
        std::set<int> tips;
    };
    const Band bands[] = {{5, -1, {1}}, {12, -1, {1, 2}}, {25, -1, {1, 2, 3}}, {25, 2, {2, 4, 6}}};
    customersPerLevel = 50;
    for (const Area& a : kAreas) {
        for (const Band& band : bands) {
            SCOPED_TRACE(std::string(a.name) + " at level " + std::to_string(band.level) + ", power " +
                         std::to_string(band.power));
            std::set<int> tips;
            inArea(a, band.level, [&](auto cashOut) {
                PowerUp = band.power;
                for (uint32_t seed = 1; seed <= 12; ++seed) {
                    seedRandom(seed);
                    tips.insert(cashOut(0, 50) - (a.number == 2 ? 5 : 0));
                }
                PowerUp = -1;
            });
            EXPECT_EQ(tips, band.tips);
        }
    }
}

}  // namespace
