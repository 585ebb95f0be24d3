/*
 * Checks Phase1Config both as a table node, with a character and a status for each point, and as
 * static functions over the settings store. Prices, texts and chair counts follow the upgrade
 * status stored last, so the order of calls within a test matters. The counting functions raise or
 * recompute a stored number and write a progress percentage from it. Several checks read the raw
 * keys, so a renamed key fails even where setter and getter still agree.
 */
#include <gtest/gtest.h>

#include "AreaTestFixture.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/hospital/Phase1Config.h"
#include "storage/Settings.h"

namespace {

using HospitalTableTest = ektest::AreaTest;

TEST_F(HospitalTableTest, FreshTableHoldsNobody) {
    Phase1Config* table = Phase1Config::create();
    scene()->addChild(table);
    for (int point = 0; point < 100; ++point) {
        EXPECT_EQ(table->getCharacter(point), nullptr);
        EXPECT_EQ(table->getStatus(point), 1);
    }
    // Null is a valid argument and leaves the point empty.
    table->setCharacter(7, nullptr, -1);
    EXPECT_EQ(table->getCharacter(7), nullptr);
}

class HospitalSettingsTest : public ektest::AreaTest {
protected:
    ek::Settings& store() { return ek::Settings::getInstance(); }
};

TEST_F(HospitalSettingsTest, UnlockingAnEarlierLevelMovesTheNewestLevelBack) {
    Phase1Config::setCurrentLevel(9);
    // The given level replaces the stored one even when it is lower: 9 becomes 5, not the higher
    // of the two.
    Phase1Config::UnlockSubLevelScreen(5);
    EXPECT_TRUE(store().getBoolForKey("Phase1_LevelLocked_5"));
    EXPECT_EQ(Phase1Config::getCurrentLevel(), 5);
}

TEST_F(HospitalSettingsTest, UpgradePriceAndTextsFollowTheStatus) {
    InitPhase1();
    // The price is that of the next step: 500 at status 0, 700 at status 1. At status 3 nothing is
    // left to buy, so the price is 0 and the text is empty.
    EXPECT_EQ(Phase1Config::getCoin(2), 500);
    Phase1Config::setUpgradeStatus(2, 1);
    EXPECT_EQ(Phase1Config::getCoin(2), 700);
    EXPECT_EQ(store().getIntegerForKey("Phase1_Type2"), 1);
    // The second argument has no influence on the text; the stored status alone picks it, so four
    // different values give one title.
    for (int ignored : {0, 1, 3, 42}) {
        EXPECT_EQ(Phase1Config::getUpgradeInfoTitle(9, ignored), "Unlock waiting chair");
    }
    Phase1Config::setUpgradeStatus(9, 3);
    EXPECT_EQ(Phase1Config::getCoin(9), 0);
    EXPECT_EQ(Phase1Config::getUpgradeInfo(9, 0), "");
}

TEST_F(HospitalSettingsTest, ProgressIsAnUnroundedUncappedFloat) {
    // One call is worth 2 percent, so 60 calls give 120 and show that the value does not stop at
    // 100.
    for (int i = 0; i < 60; ++i) Phase1Config::addAchivementDiabetes();
    EXPECT_FLOAT_EQ(Phase1Config::getAchivementProgress(6), 120.0f);
    EXPECT_EQ(store().getIntegerForKey("addAchivementDiabetes"), 60);

    Phase1Config::addAchivementProgress(4, 52.5f);
    Phase1Config::addAchivementProgress(4, 12.25f);  // replaces
    EXPECT_FLOAT_EQ(Phase1Config::getAchivementProgress(4), 12.25f);
    EXPECT_FLOAT_EQ(store().getFloatForKey("Phase1_AchivementProgress_4"), 12.25f);
}

TEST_F(HospitalSettingsTest, ServedCustomerCounterWritesItsThreeGoals) {
    // One counter feeds three goals of 50, 150 and 250 customers: 53 / 50 is 106 percent, 53 / 150
    // is 35.33 and 53 / 250 is 21.2.
    for (int i = 0; i < 53; ++i) Phase1Config::addAchivementServedCustomer();
    EXPECT_EQ(store().getIntegerForKey("addAchivementServedCustomer"), 53);
    EXPECT_FLOAT_EQ(Phase1Config::getAchivementProgress(3), 106.0f);
    EXPECT_FLOAT_EQ(Phase1Config::getAchivementProgress(17), 35.333332f);
    EXPECT_FLOAT_EQ(Phase1Config::getAchivementProgress(18), 21.2f);
}

TEST_F(HospitalSettingsTest, MedicineAlsoCountsTodaysDailyChallenge) {
    Phase1Config::addAchivementMedicine();
    Phase1Config::addAchivementMedicine();
    EXPECT_EQ(store().getIntegerForKey("Classic Challenge15"), 2);
}

TEST_F(HospitalSettingsTest, ChairAchievementsCountTheTreatmentChairs) {
    InitPhase1();                          // chair 1 bought, chairs 2 and 3 not
    Phase1Config::setUpgradeStatus(4, 3);  // a bed does not count
    Phase1Config::addAchivementUnlockAllChairs();
    EXPECT_EQ(store().getIntegerForKey("addAchivementUnlockAllChairs"), 1);
    EXPECT_FLOAT_EQ(Phase1Config::getAchivementProgress(14), 33.333332f);

    // Now all three chairs are bought but only type 2 stands at status 3, so unlocking reaches 100
    // percent and full upgrading one third. The unlock count is taken afresh from the statuses on
    // each call; adding one per call would have given 2 of 3.
    Phase1Config::setUpgradeStatus(2, 3);
    Phase1Config::setUpgradeStatus(3, 2);
    Phase1Config::addAchivementUnlockAllChairs();
    Phase1Config::addAchivementFullyUpgradeAllChairs();
    EXPECT_FLOAT_EQ(Phase1Config::getAchivementProgress(14), 100.0f);
    EXPECT_EQ(store().getIntegerForKey("addAchivementFullyUpgradeAllChairs"), 1);
    EXPECT_FLOAT_EQ(Phase1Config::getAchivementProgress(16), 33.333332f);
}

TEST_F(HospitalSettingsTest, MaintainToolWritesTheSpriteKeyWithoutALogLine) {
    Phase1Config::setUnlockLevel(28, 9);
    ek::Node* thermometer = ek::Node::create();
    // MaintainTool() compares the global CurrentLevel with the unlock level. At 8 the node is
    // hidden and no key is written; at 9, the unlock level itself, it is shown and the key is
    // stored.
    CurrentLevel = 8;
    Phase1Config::MaintainTool(28, thermometer);
    EXPECT_FALSE(thermometer->isVisible());
    EXPECT_FALSE(store().hasKey("Phase1_"));
    CurrentLevel = 9;
    Phase1Config::MaintainTool(28, thermometer);
    EXPECT_TRUE(thermometer->isVisible());
    EXPECT_TRUE(store().getBoolForKey("Phase1_"));  // the hospital's tools carry no name
    EXPECT_FALSE(logged("Unlocked Item::"));
}

}  // namespace
