// Every look a customer of each area can come in with, over fixed seeds: the mother (and her baby tag
// and sitting look) or the kid look, and the pregnant flag, as the area's own spawner makes them. One
// row an area; each look the rules allow is seen at least once, and nothing else ever.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include "AreaTestFixture.h"
#include "areas/delivery/InitPhase3.h"
#include "areas/delivery/Phase3.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/hospital/Phase1.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/kidspark/Phase5.h"
#include "areas/momcare/InitPhase2.h"
#include "areas/momcare/Phase2.h"
#include "areas/playhouse/InitPhase4.h"
#include "areas/playhouse/Phase4.h"
#include "characters/Character.h"
#include "core/Globals.h"
#include "hud/UpgradePopup.h"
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

class CustomerLookDrawsTest : public ektest::AreaTest {
protected:
    Seen spawnIn(int number) {
        switch (number) {
            case 1:
                InitPhase1();
                return spawn(start<Phase1>(1));
            case 2:
                InitPhase2();
                return spawn(start<Phase2>(2));
            case 3:
                InitPhase3();
                return spawn(start<Phase3>(3));
            case 4:
                InitPhase4();
                return spawn(start<Phase4>(4));
            case 5:
                InitPhase5();
                return spawn(start<Phase5>(5));
            default:
                return {};
        }
    }

private:
    template <class Scene>
    Scene* start(int number) {
        ek::Settings::getInstance().setBoolForKey(
            ek::formatString("Phase%dConfig_HintShow_1", number).c_str(), true);
        ek::Settings::getInstance().setIntegerForKey(
            ek::formatString("NumberOfCustomerInLevel_%d", kLevel).c_str(), int(kSeeds) + 10);
        Scene* area = openPlayScene<Scene>(number, kLevel);
        if (!area) return nullptr;
        if (UpgradePopup* shop = area->getUpgradePopup()) shop->HidePopup();
        advance(4.2f);
        area->unschedule("CustomerSpawner");
        clearStage(area);
        return area;
    }

    static void clearStage(PlayArea* area) {
        for (Character* customer : area->customersOnStage()) {
            area->getStationTable()->setCharacter(customer->getDestination(), nullptr, -1);
            customer->removeFromParent();
        }
    }

    // One customer a seed, let in by the area's spawn step.
    Seen spawn(PlayArea* area) {
        Seen seen;
        if (!area) return seen;
        for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
            auto engine = std::make_shared<std::mt19937>(seed);
            ek::Random::setSource({[engine] { return static_cast<uint32_t>((*engine)()); },
                                   [engine] { return static_cast<uint32_t>((*engine)()); },
                                   {},
                                   {}});
            area->CharacterEntry(0);
            if (!runUntil([&] { return !area->customersOnStage().empty(); }, 1)) {
                ADD_FAILURE() << "no customer came in at seed " << seed;
                break;
            }
            const Character* customer = area->customersOnStage().back();
            const bool kid = customer->kind == 7;
            seen.looks.insert({customer->kind, kid ? customer->kidLook : customer->babyTag});
            if (!kid) seen.sittingLooks.insert(customer->sitLook);
            seen.pregnant.insert(customer->isCharacterPregnant());
            clearStage(area);
        }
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
