// Every look a customer of each area can come in with, over fixed seeds: the mother (and her baby tag
// and sitting look) or the kid look, and the pregnant flag, as the area's own spawner makes them. One
// row an area; each look the rules allow is seen at least once, and nothing else ever.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "EmptyLevelFixture.h"
#include "platform/Seams.h"
#include "storage/Settings.h"

namespace {

constexpr int kLevel = 2;
constexpr uint32_t kSeeds = 40;

// kind, then the baby tag of a mother or the look of a kid
using Look = std::pair<int, int>;

struct Seen {
    std::set<Look> looks;
    std::set<int> sittingLooks;  // mothers only
    std::set<bool> pregnant;
};

class CustomerLookDrawsTest : public ektest::EmptyLevelTest {
protected:
    // One customer a seed, let in by the spawn step of area `number` at level 2.
    Seen spawnIn(int number) {
        seedArea(number);
        ek::Settings::getInstance().setIntegerForKey(ek::formatString("NumberOfCustomerInLevel_%d", kLevel),
                                                     int(kSeeds) + 10);
        Seen seen;
        inEmptyLevel(number, kLevel, [&](PlayArea* area) {
            for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
                auto engine = std::make_shared<std::mt19937>(seed);
                ek::Random::setSource({[engine] { return static_cast<uint32_t>((*engine)()); },
                                       [engine] { return static_cast<uint32_t>((*engine)()); },
                                       {},
                                       {}});
                const Character* customer = letOneIn(area);
                if (!customer) break;
                const bool kid = customer->kind == 7;
                seen.looks.insert({customer->kind, kid ? customer->kidLook : customer->babyTag});
                if (!kid) seen.sittingLooks.insert(customer->sitLook);
                seen.pregnant.insert(customer->isCharacterPregnant());
                clearStage(area);
            }
        });
        return seen;
    }
};

TEST_F(CustomerLookDrawsTest, EveryAreasCustomersComeInEveryLookTheirAreaAllows) {
    // Vevivo (1) has the newborns 1 and 4, Zazor (2) 2 and 5, Dudodu (4) 3 and 6; kids (7) the
    // looks 1 to 6. Delivery moms are always pregnant, play-house kids never.
    const std::set<Look> mothers = {{1, 1}, {1, 4}, {2, 2}, {2, 5}, {4, 3}, {4, 6}};
    const std::set<Look> kids = {{7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}};
    const struct {
        const char* area;
        int number;
        std::set<Look> looks;
        std::set<int> sittingLooks;
        std::set<bool> pregnant;
    } rows[] = {
        {"hospital", 1, mothers, {1, 2, 3}, {false, true}},
        {"mom care", 2, mothers, {1, 2, 3}, {false, true}},
        {"delivery", 3, mothers, {1, 2, 3}, {true}},
        {"play house", 4, kids, {}, {false}},
        {"kids park", 5, kids, {}, {false, true}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.area);
        const Seen seen = spawnIn(row.number);
        EXPECT_EQ(seen.looks, row.looks);
        EXPECT_EQ(seen.sittingLooks, row.sittingLooks);
        EXPECT_EQ(seen.pregnant, row.pregnant);
    }
}

}  // namespace
