/*
 * Checks how the play house's stored state turns into what the game reads back: free points,
 * achievement percentages and a tool's visibility. The carpet, bed and toy tests write upgrade or
 * unlock state first, then call the matching addAchivement method, and only then read the
 * percentage. The tests set up the state they depend on, so no order between them is needed.
 */
#include <gtest/gtest.h>

#include "AreaTestFixture.h"
#include "areas/playhouse/InitPhase4.h"
#include "areas/playhouse/Phase4Config.h"
#include "scene/Node.h"
#include "storage/Settings.h"

namespace {

using PlayHouseTableTest = ektest::AreaTest;

TEST_F(PlayHouseTableTest, FreshTableHasEveryPointFree) {
    Phase4Config* table = Phase4Config::create();
    scene()->addChild(table);
    for (int point = 0; point < 100; ++point) {
        EXPECT_EQ(table->getCharacter(point), nullptr) << point;
        EXPECT_EQ(table->getStatus(point), 1) << point;
    }
}

class PlayHouseSettingsTest : public ektest::AreaTest {
protected:
    ek::Settings& store() { return ek::Settings::getInstance(); }
    // The cast drops the fraction, so expected values are rounded down.
    int progress(int id) { return static_cast<int>(Phase4Config::getAchivementProgress(id)); }
};

// Progress is not capped at 100: 51 kids give 102, which fits a target of 50. The 34 and 20 fit
// targets of 150 and 250 (20.4 cut to 20).
TEST_F(PlayHouseSettingsTest, ServedKidCountsOncePerCall) {
    for (int kid = 0; kid < 51; ++kid) Phase4Config::addAchivementServedBaby();
    EXPECT_EQ(store().getIntegerForKey("addAchivementServedBaby4"), 51);
    EXPECT_EQ(progress(3), 102);
    EXPECT_EQ(progress(16), 34);
    EXPECT_EQ(progress(17), 20);
}

TEST_F(PlayHouseSettingsTest, CarpetsAndBedsCountBoughtAndFullyUpgradedApart) {
    const struct {
        int carpet1, carpet2;
        int unlocked, fullyUpgraded;
    } rows[] = {
        {0, 0, 0, 0}, {1, 0, 50, 0}, {1, 1, 100, 0}, {3, 1, 100, 50}, {2, 2, 100, 0}, {3, 3, 100, 100},
    };
    // A carpet adds 50 once its status is 1, and 50 to the other achievement only at status 3.
    // Going from 3,1 to 2,2 drops that one from 50 to 0, so it is worked out afresh and not added
    // up.
    for (const auto& r : rows) {
        Phase4Config::setUpgradeStatus(22, r.carpet1);
        Phase4Config::setUpgradeStatus(23, r.carpet2);
        Phase4Config::addAchivementUnLockAllCarpet();
        Phase4Config::addAchivementFullyUpgradeAllCarpet();
        EXPECT_EQ(progress(6), r.unlocked) << r.carpet1 << "," << r.carpet2;
        EXPECT_EQ(progress(15), r.fullyUpgraded) << r.carpet1 << "," << r.carpet2;
    }
    Phase4Config::setUpgradeStatus(31, 1);
    Phase4Config::addAchivementUnLockSleepingBed();
    EXPECT_EQ(progress(4), 50);
}

TEST_F(PlayHouseSettingsTest, ToysCountThoseUnlockedAtTheNewestLevel) {
    InitPhase4();  // toys 24 to 30 unlock at 1, 8, 11, 15, 18, 21, 24
    // Seven toys: at level 17 those from 1, 8, 11 and 15 are open, 4 of 7, so 57.
    const int expected[][2] = {{1, 14}, {8, 28}, {17, 57}, {24, 100}, {30, 100}};
    for (const auto& e : expected) {
        Phase4Config::setCurrentLevel(e[0]);
        Phase4Config::addAchivementUnLockAllToys();
        EXPECT_EQ(progress(5), e[1]) << e[0];
    }
    for (int toy = 24; toy <= 30; ++toy) Phase4Config::setUnlockLevel(toy, 1);
    Phase4Config::setCurrentLevel(1);
    Phase4Config::addAchivementUnLockAllToys();
    EXPECT_EQ(progress(5), 100);
}

TEST_F(PlayHouseSettingsTest, MaintainToolShowsFromTheUnlockLevel) {
    InitPhase4();
    ek::Node* tool = ek::Node::create();
    CurrentLevel = 13;
    Phase4Config::MaintainTool(35, tool);  // milk from 14
    EXPECT_FALSE(tool->isVisible());
    EXPECT_FALSE(logged("Unlocked Item:: 35"));
    CurrentLevel = 14;
    Phase4Config::MaintainTool(35, tool);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_TRUE(logged("Unlocked Item:: 35"));
    EXPECT_TRUE(store().getBoolForKey("Phase4_"));
}

}  // namespace
