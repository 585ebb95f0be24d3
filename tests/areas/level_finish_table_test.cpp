// A level's end in every area: the hearts its coins lit, whether it passed, the next level it opened,
// the coins that reached the balance and the diamond the finish popup booked. One row a share of the level's
// target, one column an area; each level ends as play ends it, by closing time with nobody left on stage.
#include <gtest/gtest.h>

#include <string>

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
#include "frontend/LevelFinishPopup.h"
#include "hud/TopPanel.h"
#include "hud/UpgradePopup.h"
#include "storage/Settings.h"

namespace {

constexpr int kLevel = 4;
constexpr int kTarget = 100;

struct Result {
    int hearts;
    bool passed;
    int newest;    // the area's newest level afterwards
    int coins;     // reaching the balance over the level and its end: once, by the HUD's coin steps
    int diamonds;  // booked by the popup
};

class LevelFinishTableTest : public ektest::AreaTest {
protected:
    static ek::Settings& store() { return ek::Settings::getInstance(); }
    static int read(const std::string& key) { return store().getIntegerForKey(key.c_str()); }

    // Level 4 of area `number`, newest level `newest`, ended with `coins` earned.
    Result finish(int number, int newest, int coins) {
        switch (number) {
            case 1:
                InitPhase1();
                break;
            case 2:
                InitPhase2();
                break;
            case 3:
                InitPhase3();
                break;
            case 4:
                InitPhase4();
                break;
            case 5:
                InitPhase5();
                break;
            default:
                break;
        }
        store().setBoolForKey(ek::formatString("Phase%dConfig_HintShow_1", number).c_str(), true);
        store().setIntegerForKey(ek::formatString("Phase%d_CurrentLevel", number).c_str(), newest);
        store().setIntegerForKey(ek::formatString("Phase%d_TargetCoins_%d", number, kLevel).c_str(), kTarget);
        store().setIntegerForKey(ek::formatString("Phase%d_NoofHeart_Level_%d", number, kLevel).c_str(), 0);
        switch (number) {
            case 1:
                return play(openPlayScene<Phase1>(1, kLevel), number, coins);
            case 2:
                return play(openPlayScene<Phase2>(2, kLevel), number, coins);
            case 3:
                return play(openPlayScene<Phase3>(3, kLevel), number, coins);
            case 4:
                return play(openPlayScene<Phase4>(4, kLevel), number, coins);
            case 5:
                return play(openPlayScene<Phase5>(5, kLevel), number, coins);
            default:
                return {};
        }
    }

private:
    Result play(PlayArea* area, int number, int coins) {
        if (!area) return {};
        if (UpgradePopup* shop = area->getUpgradePopup()) shop->HidePopup();
        advance(4.2f);
        area->unschedule("CustomerSpawner");
        for (Character* customer : area->customersOnStage()) {
            area->getStationTable()->setCharacter(customer->getDestination(), nullptr, -1);
            customer->removeFromParent();
        }
        const int coinsBefore = read("TotalCoins");
        const int diamondsBefore = read("TotalDiamond");
        area->getTopPanel()->addCoins(coins);
        advance(2.0f);  // the coin steps and the bar
        area->setClosingFlag();
        if (!runUntil([&] { return area->getChildByTag(11111) != nullptr; }, 1)) {
            ADD_FAILURE() << "no finish popup";
            return {};
        }
        auto* popup = dynamic_cast<LevelFinishPopup*>(area->getChildByTag(11111));
        advance(4.5f);  // coins at 2 s or 3 s, the diamond at 4 s
        Result result;
        result.hearts = read(ek::formatString("Phase%d_NoofHeart_Level_%d", number, kLevel));
        result.passed = popup && popup->isPassed();
        result.newest = read(ek::formatString("Phase%d_CurrentLevel", number));
        result.coins = read("TotalCoins") - coinsBefore;
        result.diamonds = read("TotalDiamond") - diamondsBefore;
        return result;
    }
};

TEST_F(LevelFinishTableTest, EveryAreaLightsItsHeartsPassesAndPaysByTheShareOfItsTarget) {
    const struct {
        int coins;  // of a target of 100
        int newest;
        Result result;
    } rows[] = {
        {49, 4, {0, false, 4, 49, 0}},  {50, 4, {1, false, 4, 50, 0}}, {51, 4, {1, true, 5, 51, 1}},
        {64, 4, {1, true, 5, 64, 1}},   {65, 4, {2, true, 5, 65, 1}},  {90, 4, {3, true, 5, 90, 1}},
        {100, 4, {3, true, 5, 100, 1}}, {80, 9, {2, true, 9, 80, 1}},
    };
    for (int number = 1; number <= 5; ++number) {
        for (const auto& row : rows) {
            SCOPED_TRACE("area " + std::to_string(number) + ", " + std::to_string(row.coins) +
                         " coins, newest level " + std::to_string(row.newest));
            const Result got = finish(number, row.newest, row.coins);
            EXPECT_EQ(got.hearts, row.result.hearts);
            EXPECT_EQ(got.passed, row.result.passed);
            EXPECT_EQ(got.newest, row.result.newest);
            EXPECT_EQ(got.coins, row.result.coins);
            EXPECT_EQ(got.diamonds, row.result.diamonds);
        }
    }
}

}  // namespace
