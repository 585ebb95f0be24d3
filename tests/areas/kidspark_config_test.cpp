/*
 * Checks the unlock rays and the achievement counters of Phase5Config through the settings store.
 * The counter tests set a status or level, call the matching add method, then compare the stored
 * count with the percentage derived from it. Apart from served kids, these methods store the
 * present state and do not add to the old count, so repeated calls are harmless. Tests that depend
 * on unlock levels call InitPhase5 first.
 */
#include <gtest/gtest.h>

#include "AreaTestFixture.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/kidspark/Phase5Config.h"
#include "scene/Node.h"
#include "storage/Settings.h"

namespace {

class KidsParkSettingsTest : public ektest::AreaTest {
protected:
    ek::Settings& store() { return ek::Settings::getInstance(); }
    // The cast drops the fraction, so 2 of 12 (16.67) compares as 16.
    int progress(int id) { return static_cast<int>(Phase5Config::getAchivementProgress(id)); }
};

TEST_F(KidsParkSettingsTest, ToolRaysTurnButStationBadgesStand) {
    InitPhase5();
    const struct {
        int id;
        int level;
        bool turns;
    } rows[] = {{32, 8, true},   {35, 8, false},  {20, 12, true},
                {46, 12, false}, {39, 15, false}, {26, 21, false}};
    for (const auto& r : rows) {
        CurrentLevel = r.level;
        ek::Node* rays = ek::Node::create();
        Phase5Config::MaintainRays(r.id, rays);
        EXPECT_TRUE(rays->isVisible()) << r.id;
        EXPECT_EQ(rays->getNumberOfRunningActions() != 0, r.turns) << r.id;
        // Same id and level as before, so only what the first call remembered can hide the rays.
        Phase5Config::MaintainRays(r.id, rays);  // the replay of the level
        EXPECT_FALSE(rays->isVisible()) << r.id;
    }
    // Rays belong to the exact unlock level: id 36 was never shown before, yet one level late it
    // stays hidden.
    CurrentLevel = 9;
    ek::Node* late = ek::Node::create();
    Phase5Config::MaintainRays(36, late);  // unlocked at 8
    EXPECT_FALSE(late->isVisible());
}

TEST_F(KidsParkSettingsTest, ServedKidsCountUnderTheirOwnKey) {
    for (int kid = 0; kid < 51; ++kid) Phase5Config::addAchivementServedKidsPh5();
    EXPECT_EQ(store().getIntegerForKey("addAchivementServedKids_Phase2"), 51);
    EXPECT_FALSE(store().hasKey("addAchivementServedCustomer_Phase2"));
    // Progress is not capped at 100: 51 kids against a goal of 50 give 102, and against 150 they
    // give 34.
    EXPECT_EQ(progress(3), 102);
    EXPECT_EQ(progress(19), 34);
    EXPECT_EQ(progress(20), 20);
}

TEST_F(KidsParkSettingsTest, HorseCountersByStatus) {
    // A status of 1 or more counts as unlocked and 3 as fully upgraded, each horse being worth 50.
    // For statuses 2 and 1 that gives 100 unlocked and 0 fully upgraded.
    const struct {
        int horse1, horse2;
        int unlocked, fullyUpgraded;
    } rows[] = {{1, 0, 50, 0}, {3, 0, 50, 50}, {2, 1, 100, 0}, {3, 3, 100, 100}};
    for (const auto& r : rows) {
        Phase5Config::setUpgradeStatus(38, r.horse1);
        Phase5Config::setUpgradeStatus(39, r.horse2);
        Phase5Config::addAchivementUnlockAllHorsePh5();
        Phase5Config::addAchivementFullyUpgradeAllHorsePh5();
        EXPECT_EQ(progress(4), r.unlocked) << r.horse1 << "," << r.horse2;
        EXPECT_EQ(progress(16), r.fullyUpgraded) << r.horse1 << "," << r.horse2;
    }
    // The four rows unlock 1, 1, 2 and 2 horses; a running sum would end at 6, but the key holds
    // the last count, 2.
    EXPECT_EQ(store().getIntegerForKey("addAchivementUnlockAllHorse_Phase5"), 2);
    // The key says Chairs, but the horse method writes it; renaming it would lose stored progress.
    EXPECT_EQ(store().getIntegerForKey("addAchivementFullyUpgradeAllChairs_Phase5"), 2);
}

TEST_F(KidsParkSettingsTest, SwingReachesOneHundredAtItsLastStep) {
    // Three upgrade steps make 100, so status 2 gives 66.67, cut to 66.
    const int percent[] = {0, 33, 66, 100};
    for (int status = 0; status <= 3; ++status) {
        Phase5Config::setUpgradeStatus(24, status);
        Phase5Config::addAchivementFullyUpgradeAllSwingPh5();
        EXPECT_EQ(progress(14), percent[status]) << status;
        EXPECT_EQ(store().getIntegerForKey("addAchivementFullyUpgradeAllSwing_Phase5"), status);
    }
}

TEST_F(KidsParkSettingsTest, ToolsClimbAndWaterTubFollowTheNewestLevel) {
    InitPhase5();
    // The tool percentages are out of 12, including the two that never unlock, so 10 of 12 stops
    // at 83.
    const struct {
        int level;
        int tools, toolsPercent;
        int climb;
    } rows[] = {
        {1, 2, 16, 0},  // ball and socks
        {8, 3, 25, 100},
        {30, 10, 83, 100},  // the bucket and the digger never unlock
    };
    for (const auto& r : rows) {
        Phase5Config::setCurrentLevel(r.level);
        Phase5Config::addAchivementUnlockAllToysPh5();
        Phase5Config::addAchivementUnlockClimbPh5();
        Phase5Config::addAchivementUnlockWaterTubPh5();
        EXPECT_EQ(store().getIntegerForKey("addAchivementUnlockAllToys_Phase5"), r.tools) << r.level;
        EXPECT_EQ(progress(5), r.toolsPercent) << r.level;
        EXPECT_EQ(progress(6), r.climb) << r.level;
        EXPECT_EQ(progress(9), 100) << r.level;
    }
    // Climb is unlocked in two of the three rows and still stores 1.
    EXPECT_EQ(store().getIntegerForKey("addAchivementUnlockClimb_Phase5"), 1);
    EXPECT_EQ(store().getIntegerForKey("addAchivementUnlockWaterTub_Phase5"), 1);
}

}  // namespace
