// Every outcome of each area's need-list draw over fixed seeds. One row a level band of an area, with
// every station of the area bought and its seeded unlock levels: the lists drawn over 100 seeds of the
// random sources (20 customers a seed, a fresh level's pools a seed) are exactly the lists the area's
// rules allow there, each seen at least once and nothing else ever.
//
// The hospital, mom care and kids park lists come from their play scenes, which answer what is shown;
// the delivery and play-house lists from the per-level need pools the scene keeps. Play-house pool-B
// entries (food, drinks and toys) stand as kB in a list: the ids seen there are checked on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "areas/delivery/Phase3Needs.h"
#include "areas/hospital/Phase1.h"
#include "areas/kidspark/Phase5.h"
#include "areas/momcare/Phase2.h"
#include "areas/momcare/Phase2Needs.h"
#include "areas/playhouse/Phase4Needs.h"
#include "characters/Character.h"
#include "core/Globals.h"
#include "platform/Seams.h"
#include "players/LevelThirty.h"

namespace {

using List = std::vector<int>;
using Lists = std::set<List>;

constexpr uint32_t kSeeds = 100;
constexpr int kCustomersPerSeed = 20;
constexpr int kB = -1;  // a play-house pool-B entry

// Every list made of one choice of each part, in order.
Lists join(std::initializer_list<std::vector<List>> parts) {
    Lists lists = {{}};
    for (const std::vector<List>& part : parts) {
        Lists longer;
        for (const List& head : lists) {
            for (const List& tail : part) {
                List list = head;
                list.insert(list.end(), tail.begin(), tail.end());
                longer.insert(list);
            }
        }
        lists = longer;
    }
    return lists;
}

Lists both(const Lists& a, const Lists& b) {
    Lists all = a;
    all.insert(b.begin(), b.end());
    return all;
}

// One id of each.
std::vector<List> oneOf(std::initializer_list<int> ids) {
    std::vector<List> lists;
    for (int id : ids) lists.push_back({id});
    return lists;
}

// arc4random, the random device and the engine's uniform picks all from one generator of the seed.
void seedRandom(uint32_t seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    ek::Random::setSource({[engine] { return static_cast<uint32_t>((*engine)()); },
                           [engine] { return static_cast<uint32_t>((*engine)()); },
                           {},
                           {}});
}

enum class Variant { None, NotPregnant, Pregnant };

struct Row {
    const char* area;
    int level;
    Variant variant;
    Lists lists;
    std::set<int> poolB;  // play house: the food, drink and toy ids its lists may hold
};

std::string nameOf(const Row& row) {
    std::string name = std::string(row.area) + " level " + std::to_string(row.level);
    if (row.variant == Variant::Pregnant) name += ", pregnant";
    if (row.variant == Variant::NotPregnant) name += ", not pregnant";
    return name;
}

class NeedDrawOutcomesTest : public ektest::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        Phase2Needs::resetDrawCount();
    }
    void TearDown() override {
        Phase2Needs::resetDrawCount();
        AreaTest::TearDown();
    }

    // Every list the row's area draws at its level over the seeds.
    std::vector<List> drawOver(const Row& row) {
        const std::string area = row.area;
        if (area == "hospital") return hospital(row.level, row.variant == Variant::Pregnant);
        if (area == "mom care") return fromScene<Phase2>(2, row.level);
        if (area == "delivery mom") return delivery(row.level, false);
        if (area == "delivery newborn") return delivery(row.level, true);
        if (area == "play house") return playHouse(row.level);
        if (area == "kids park") return fromScene<Phase5>(5, row.level);
        ADD_FAILURE() << "no draw for " << area;
        return {};
    }

    // Play-house lists with their pool-B entries as kB, and the ids those entries held.
    static List maskPoolB(const List& list, std::set<int>* seen) {
        List masked;
        for (int id : list) {
            const bool poolB = (id >= 33 && id <= 40) || (id >= 24 && id <= 30);
            if (poolB && seen) seen->insert(id);
            masked.push_back(poolB ? kB : id);
        }
        return masked;
    }

    static bool repeatsAPoolBId(const List& list) {
        std::set<int> ids;
        const List masked = maskPoolB(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (masked[i] == kB && !ids.insert(list[i]).second) return true;
        }
        return false;
    }

    // The first kid of each play-house level, kept for the check that its pool-B entries differ.
    std::vector<List> firstKids;

private:
    template <class Area>
    std::vector<List> fromScene(int number, int level) {
        ektest::seedLevelThirty(number);
        Area* scene = openPlayScene<Area>(number, level);
        std::vector<List> drawn;
        if (!scene) return drawn;
        for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
            seedRandom(seed);
            for (int i = 0; i < kCustomersPerSeed; ++i) drawn.push_back(scene->getRandomActivity(nullptr));
        }
        return drawn;
    }

    std::vector<List> hospital(int level, bool pregnant) {
        ektest::seedLevelThirty(1);
        Phase1* scene = openPlayScene<Phase1>(1, level);
        std::vector<List> drawn;
        if (!scene) return drawn;
        Character* customer = Character::create();
        scene->addChild(customer);
        customer->pregnant = pregnant;
        for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
            seedRandom(seed);
            for (int i = 0; i < kCustomersPerSeed; ++i) drawn.push_back(scene->getRandomActivity(customer));
        }
        customer->removeFromParent();
        return drawn;
    }

    // A fresh level's pools a seed, as the scene keeps them: `draw(needs, i)` gives customer i's list.
    template <class Needs, class Draw>
    std::vector<List> overFreshPools(int number, int level, Draw draw) {
        ektest::seedLevelThirty(number);
        CurrentPhase = number;
        CurrentLevel = level;
        std::vector<List> drawn;
        for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
            seedRandom(seed);
            Needs needs;
            for (int i = 0; i < kCustomersPerSeed; ++i) drawn.push_back(draw(needs, i));
        }
        return drawn;
    }

    // Moms get the baby tags 1 to 6 in turn; both lists are drawn for each.
    std::vector<List> delivery(int level, bool newborn) {
        return overFreshPools<Phase3Needs>(3, level, [newborn](Phase3Needs& needs, int i) {
            const List mom = needs.getRandomActivity(i % 6 + 1, false);
            const List baby = needs.getRandomActivityOfBaby(false);
            return newborn ? baby : mom;
        });
    }

    std::vector<List> playHouse(int level) {
        return overFreshPools<Phase4Needs>(4, level, [this](Phase4Needs& needs, int i) {
            const List list = needs.getRandomActivity(false);
            if (i == 0) firstKids.push_back(list);
            return list;
        });
    }
};

Lists hospitalRows(int level, bool pregnant) {
    switch (level) {
        case 2:  // a chair customer gets the injection, the only tool open; the others one medicine
            return {{1, 27}, {32}, {31}};
        case 6: {
            const Lists chair = join({{{1}}, oneOf({27, 24}), oneOf({32, 31})});
            return pregnant ? both(chair, join({{{4, 25}}, oneOf({32, 31})})) : chair;
        }
        case 15: {
            const std::vector<List> extras = oneOf({31, 32, 33, 34, 29});
            const Lists bed = join({{{4}}, oneOf({25, 30}), extras});
            const std::vector<List> tools = pregnant ? oneOf({27, 24, 28, 26}) : oneOf({27, 24, 28});
            return both(join({{{1}}, tools, extras}), bed);
        }
        case 30: {
            std::vector<List> tools = {{23, 24}, {23, 27}, {24, 27}, {24, 28},
                                       {28, 24}, {28, 27}, {26, 27}, {26, 24}};
            if (!pregnant) tools.push_back({27, 26});
            const std::vector<List> chairExtras = {{32, 31}, {33, 31}, {34, 32}, {31, 29}};
            std::vector<List> bedExtras = chairExtras;
            bedExtras.push_back({31, 32});
            return both(join({{{1}}, tools, chairExtras}),
                        join({{{4}}, {{21, 22}, {22, 25}, {30, 25}, {25, 30}}, bedExtras}));
        }
        default:
            return {};
    }
}

Lists deliveryMoms(std::initializer_list<int> poolA, std::initializer_list<int> poolB) {
    return join({{{35, 12}}, oneOf(poolA), {{42}}, oneOf(poolB), oneOf({44, 45, 46, 47, 48, 49})});
}

// The newborn's two care entries from pool C, then one of pool D's when `extras` is not empty.
Lists newbornsWithCare(std::initializer_list<int> poolC, std::vector<List> extras) {
    return join({{{19, 23, 18}}, oneOf(poolC), oneOf(poolC), extras, {{15}}});
}

std::vector<Row> rows() {
    const std::set<int> earlyToys = {37, 40, 24};
    const std::set<int> allPoolB = {33, 34, 35, 36, 37, 38, 39, 40, 24, 25, 26, 27, 28, 29, 30};
    std::vector<Row> table = {
        {"mom care", 1, Variant::None, {{30, 40}}, {}},
        {"mom care", 2, Variant::None, {{18, 15}, {18, 21}, {30, 40}}, {}},
        {"mom care",
         4,
         Variant::None,
         {{30, 40, 18, 20}, {30, 40, 18, 54}, {18, 15, 20}, {18, 15, 54}, {18, 21, 20}, {18, 21, 54}},
         {}},
        // Yoga mat 2 bought shows before its unlock level, so a tails also gives its own form.
        {"mom care",
         12,
         Variant::None,
         both(join({{{18}}, oneOf({15, 21, 20, 60, 54, 34}), {{30, 40}}, {{}, {28, 57}, {11, 55}}}),
              {{30, 40, 28, 57}, {30, 40, 28, 57, 11, 55}}),
         {}},
        {"mom care",
         25,
         Variant::None,
         both(join({{{18}}, {{}, {54}}, oneOf({34, 35, 36, 20, 22}), {{28, 57}}, {{11, 55}, {11, 59}}}),
              {{30, 40, 28, 57, 11, 55}}),
         {}},

        {"delivery mom", 1, Variant::None, deliveryMoms({30}, {38}), {}},
        {"delivery mom", 5, Variant::None, deliveryMoms({30, 36, 34}, {38, 34, 36}), {}},
        {"delivery mom", 10, Variant::None, deliveryMoms({30, 36, 34, 32}, {38, 39, 34, 36}), {}},
        {"delivery mom", 25, Variant::None, deliveryMoms({32, 43, 36, 34, 30}, {38, 39, 40, 34, 36}), {}},
        {"delivery newborn", 1, Variant::None, {{19, 23, 18, 15}}, {}},
        {"delivery newborn", 5, Variant::None, {{19, 23, 18, 26, 15}}, {}},
        // One id in pool C: the level's first newborn gets none, the later ones it twice.
        {"delivery newborn",
         10,
         Variant::None,
         {{19, 23, 18, 15}, {19, 23, 18, 26, 26, 15}, {19, 23, 18, 26, 26, 21, 15}},
         {}},
        {"delivery newborn", 15, Variant::None, newbornsWithCare({26, 25}, {{}, {21}}), {}},
        {"delivery newborn", 25, Variant::None, newbornsWithCare({26, 25, 27, 28}, {{21}, {37}}), {}},

        {"play house", 1, Variant::None, {{31}, {22, kB}}, earlyToys},
        {"play house", 5, Variant::None, {{16, 31}, {22, kB, kB}, {31, 42}}, earlyToys},
        {"play house",
         10,
         Variant::None,
         {{16, 31, 22, kB}, {22, kB, kB, kB}, {31, 22, kB, 42}},
         {24, 37, 40, 33, 36, 25, 38}},
        {"play house",
         14,
         Variant::None,
         {{16, 31, 22, kB}, {22, kB, kB, kB}, {31, 22, kB, 41}},
         {24, 37, 40, 33, 36, 25, 38, 26, 35}},
        {"play house",
         26,
         Variant::None,
         {{16, 31, 22, kB, kB}, {20, 31, 22, kB, kB}, {22, kB, kB, kB, kB}, {31, 22, kB, kB, 41}},
         allPoolB},

        {"play house",
         17,
         Variant::None,
         {{16, 31, 22, kB}, {20, 31, 22, kB}, {22, kB, kB, kB}, {31, 22, kB, 41}},
         {24, 37, 40, 33, 36, 25, 38, 26, 35, 27}},
        {"kids park", 1, Variant::None, {{37, 18}, {40, 29}, {14, 17}}, {}},
        {"kids park", 2, Variant::None, {{37, 18}, {40, 29}, {14, 17}, {24, 17}}, {}},
        {"kids park",
         5,
         Variant::None,
         {{37, 18, 24, 17}, {24, 17}, {37, 18, 40, 29}, {14, 17, 40, 29}, {40, 29, 37, 18}, {38, 17, 14, 17}},
         {}},
        {"kids park",
         12,
         Variant::None,
         {{37, 18, 24, 17, 40, 29},
          {24, 17, 40, 29},
          {35, 32, 46, 48},
          {40, 29, 46, 48, 24, 17},
          {38, 17, 35, 32, 24, 17}},
         {}},
        {"kids park",
         28,
         Variant::None,
         both(both(join({{{}, {37, 18}, {37, 27}, {37, 30}}, {{33, 31}, {33, 28}}, {{40, 29, 38, 17}}}),
                   join({{{33, 31}, {33, 28}}, {{35, 32}}, {{46, 48}, {46, 23}}, {{12, 17}}})),
              both(join({{{40, 29}}, {{46, 48}, {46, 23}}, {{24, 17, 16, 17}}}),
                   {{38, 17, 35, 32, 24, 17, 12, 17}})),
         {}},
    };
    for (int level : {2, 6, 15, 30}) {
        for (bool pregnant : {false, true}) {
            table.push_back({"hospital",
                             level,
                             pregnant ? Variant::Pregnant : Variant::NotPregnant,
                             hospitalRows(level, pregnant),
                             {}});
        }
    }
    return table;
}

TEST_F(NeedDrawOutcomesTest, EveryAreaAtEveryLevelBandDrawsExactlyTheListsItsRulesAllow) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(nameOf(row));
        firstKids.clear();
        const bool playHouse = std::string(row.area) == "play house";
        std::set<int> poolBSeen;
        Lists seen;
        bool repeatSeen = false;
        for (const List& list : drawOver(row)) {
            seen.insert(playHouse ? maskPoolB(list, &poolBSeen) : list);
            if (playHouse) repeatSeen = repeatSeen || repeatsAPoolBId(list);
        }
        for (const List& list : row.lists)
            EXPECT_TRUE(seen.count(list)) << "never drawn: " << ::testing::PrintToString(list);
        for (const List& list : seen)
            EXPECT_TRUE(row.lists.count(list)) << "not allowed: " << ::testing::PrintToString(list);
        if (!playHouse) continue;
        EXPECT_EQ(poolBSeen, row.poolB);
        // Later kids read pools that hold every id several times: two entries may be one id.
        bool twoPicks = false;
        for (const List& list : row.lists)
            twoPicks = twoPicks || std::count(list.begin(), list.end(), kB) >= 2;
        EXPECT_EQ(repeatSeen, twoPicks);
        // The first kid of a level reads its pool-B entries from one copy of each id: all different.
        for (const List& list : firstKids)
            EXPECT_FALSE(repeatsAPoolBId(list)) << ::testing::PrintToString(list);
    }
}

}  // namespace
