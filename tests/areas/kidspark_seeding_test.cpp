/*
 * Checks that InitPhase5 writes its level, customer, target and upgrade values into the settings
 * store and sets a flag of the same name once it is through. One test calls it directly; the other
 * leaves a half-finished run behind and expects the next call to complete it. Values are read back
 * through Phase5Config or by raw key, so the key names are held to as well.
 */
#include <gtest/gtest.h>

#include "AreaTestFixture.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/kidspark/Phase5Config.h"
#include "storage/Settings.h"

namespace {

class KidsParkSeedingTest : public ektest::AreaTest {
protected:
    ek::Settings& store() { return ek::Settings::getInstance(); }
};

// Pairs of item id and unlock level: {12, 5} opens item 12 at level 5.
const int kUnlockLevels[][2] = {
    {12, 5},  {14, 1},  {16, 27}, {18, 1},  {19, 17}, {20, 12}, {21, 12000}, {22, 12000}, {23, 28},
    {24, 2},  {25, 10}, {26, 21}, {27, 20}, {28, 24}, {29, 1},  {30, 25},    {31, 18},    {32, 8},
    {33, 18}, {34, 24}, {35, 8},  {36, 8},  {37, 1},  {38, 5},  {39, 15},    {40, 1},     {46, 12},
};

TEST_F(KidsParkSeedingTest, FirstRunWritesTheTables) {
    InitPhase5();
    EXPECT_TRUE(store().getBoolForKey("InitPhase5"));
    EXPECT_EQ(Phase5Config::getCurrentLevel(), 1);
    EXPECT_TRUE(store().hasKey("Phase5_NoofHeart_Level_1"));
    EXPECT_EQ(store().getIntegerForKey("NumberOfCustomerInLevel_9"), 19);
    EXPECT_EQ(Phase5Config::getTargetAtLevel(9), 123);
    EXPECT_EQ(Phase5Config::getTargetAtLevel(30), 338);
}

TEST_F(KidsParkSeedingTest, RunCutOffBeforeTheTargetsSeedsAgainInFull) {
    // A first run stopped right after the customers: the flag must not be set yet, or the targets
    // and upgrades would stay missing for good.
    Phase5Config::setCurrentLevel(1);
    for (const auto& u : kUnlockLevels) Phase5Config::setUnlockLevel(u[0], u[1]);
    seedCustomersPerLevel();
    EXPECT_FALSE(store().getBoolForKey("InitPhase5"));

    InitPhase5();
    // Targets and upgrades were not written by the partial run, so these values show that the
    // second call went through to the end.
    EXPECT_EQ(Phase5Config::getTargetAtLevel(13), 162);
    EXPECT_EQ(Phase5Config::getTargetAtLevel(30), 338);
    EXPECT_EQ(Phase5Config::getUpgradeStatus(38), 1);
    EXPECT_EQ(store().getStringForKey("Phase5_Type24_Status2_UpgradeTitle"), "Upgrade swing");
    EXPECT_TRUE(store().getBoolForKey("InitPhase5"));
}

}  // namespace
