// A level's end in every area: the hearts its coins lit, whether it passed, the next level it opened,
// the coins that reached the balance and the diamond the finish popup booked. One row a share of the level's
// target, one column an area; each level ends as play ends it, by closing time with nobody left on stage.
#include <gtest/gtest.h>

#include <string>

#include "EmptyLevelFixture.h"
#include "frontend/LevelFinishPopup.h"
#include "hud/TopPanel.h"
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

class LevelFinishTableTest : public ektest::EmptyLevelTest {
protected:
    static ek::Settings& store() { return ek::Settings::getInstance(); }
    static int read(const std::string& key) { return store().getIntegerForKey(key.c_str()); }

    // Level 4 of area `number`, newest level `newest`, ended by closing time with `coins` earned.
    Result finish(int number, int newest, int coins) {
        seedArea(number);
        store().setIntegerForKey(ek::formatString("Phase%d_CurrentLevel", number).c_str(), newest);
        store().setIntegerForKey(ek::formatString("Phase%d_TargetCoins_%d", number, kLevel).c_str(), kTarget);
        store().setIntegerForKey(ek::formatString("Phase%d_NoofHeart_Level_%d", number, kLevel).c_str(), 0);
        Result result{};
        inEmptyLevel(number, kLevel, [&](PlayArea* area) {
            const int coinsBefore = read("TotalCoins");
            const int diamondsBefore = read("TotalDiamond");
            area->getTopPanel()->addCoins(coins);
            advance(2.0f);  // the coin steps and the bar
            area->setClosingFlag();
            if (!runUntil([&] { return area->getChildByTag(11111) != nullptr; }, 1)) {
                ADD_FAILURE() << "no finish popup";
                return;
            }
            auto* popup = dynamic_cast<LevelFinishPopup*>(area->getChildByTag(11111));
            advance(4.5f);  // coins at 2 s or 3 s, the diamond at 4 s
            result.hearts = read(ek::formatString("Phase%d_NoofHeart_Level_%d", number, kLevel));
            result.passed = popup && popup->isPassed();
            result.newest = read(ek::formatString("Phase%d_CurrentLevel", number));
            result.coins = read("TotalCoins") - coinsBefore;
            result.diamonds = read("TotalDiamond") - diamondsBefore;
        });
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
