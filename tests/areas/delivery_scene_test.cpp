// The delivery ward scene: its build, the stations by upgrade status and the shop gate, the spawner
// and its timing, the level end, and the tutorial flag left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "areas/delivery/InitPhase3.h"
#include "areas/delivery/Phase3.h"
#include "areas/delivery/Phase3Config.h"
#include "characters/Character.h"
#include "core/Globals.h"
#include "frontend/LevelFinishPopup.h"
#include "hud/TopPanel.h"
#include "hud/UpgradePopup.h"
#include "storage/Settings.h"

namespace {

// The stored tables are seeded in SetUp, before a scene exists, because the ward reads upgrade
// statuses and customer counts from storage. Tests then overwrite single settings and build the
// scene, in that order. The exception is a purchase test, which changes a status after the build
// and calls the ward's update itself.
class DeliverySceneTest : public ektest::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase3();
    }

    Phase3* build(int level) { return openPlayScene<Phase3>(3, level); }

    // Writes the stored customer count of one level. It has to be called before build() for that
    // level: the power-up test reads the total, 1 + 3 = 4, from the top panel right after the
    // build.
    static void setCustomers(int level, int count) {
        ek::Settings::getInstance().setIntegerForKey(
            ("NumberOfCustomerInLevel_" + std::to_string(level)).c_str(), count);
    }

    // The points keep the order in which customersOnStage() returns the moms, so a comparison
    // checks the order as well as the places. The numbers are station types: 8, 9 and 10 are the
    // three waiting chairs.
    static std::vector<int> destinations(const Phase3* area) {
        std::vector<int> points;
        for (Character* mom : area->customersOnStage()) points.push_back(mom->getDestination());
        return points;
    }
};

TEST_F(DeliverySceneTest, BuildPlacesDoctorHudAndFirstTag) {
    Phase3* area = build(2);
    EXPECT_EQ(CurrentPhase, 3);
    EXPECT_FLOAT_EQ(area->getScaleX(), 0.8f);
    Character* doctor = area->getWorker();
    ASSERT_NE(doctor, nullptr);
    EXPECT_EQ(doctor->getTag(), 77777);
    EXPECT_EQ(doctor->getLocalZOrder(), 41);
    EXPECT_EQ(doctor->getRole(), 3);
    EXPECT_EQ(area->getChildByTag(77777), doctor);
    // The build hands out no tag, so the first mom to enter gets 1001 and the next ones count up
    // from there.
    EXPECT_EQ(area->getNextCustomerTag(), 1001);
    EXPECT_EQ(area->getTopPanel()->getLocalZOrder(), 100);
    EXPECT_TRUE(area->customersOnStage().empty());
    // The done ticks of the places start hidden, with their tag.
    ek::Node* tick = area->towel->getChildByTag(8989);
    ASSERT_NE(tick, nullptr);
    EXPECT_FALSE(tick->isVisible());
    EXPECT_FALSE(area->changingRoomTick->isVisible());
    EXPECT_EQ(area->changingRoomTick->getTag(), 8989);
    EXPECT_TRUE(area->towel->isVisible());
}

TEST_F(DeliverySceneTest, StationsTakeTheirBoughtLooksAndEmptySpots) {
    // Seeded: waiting chair 1, mom beds 1 and 2, baby beds 1 and 2, bath 1 and nappy bed 1 bought.
    Phase3Config::setUpgradeStatus(9, 2);
    // Status 0 takes away places that the seeding had given, which lets one build show bought,
    // upgraded and locked stations side by side.
    Phase3Config::setUpgradeStatus(13, 0);
    Phase3Config::setUpgradeStatus(16, 0);
    Phase3Config::setUpgradeStatus(12, 3);
    Phase3* area = build(1);
    struct Row {
        int type;
        ek::Sprite* station;
        ek::Sprite* empty;
        bool shown;
        const char* name;
    };
    // The number in a picture name follows the status: type 12 at status 3 shows picture 3. A
    // locked station is hidden but still carries picture 1, as type 13 does at status 0. Its empty
    // spot is visible exactly when the station is not.
    const Row rows[] = {
        {8, area->waitingChairs[0].sprite, nullptr, true, "P3_WaitingChair_1_upgrade.png"},
        {9, area->waitingChairs[1].sprite, area->waitingChairs[1].empty, true,
         "P3_WaitingChair_2_upgrade.png"},
        {10, area->waitingChairs[2].sprite, area->waitingChairs[2].empty, false,
         "P3_WaitingChair_1_upgrade.png"},
        {12, area->momBeds[0].sprite, area->momBeds[0].empty, true, "P3_Mamma_Bed_T_3_upgrade.png"},
        {13, area->momBeds[1].sprite, area->momBeds[1].empty, false, "P3_Mamma_Bed_T_1_upgrade.png"},
        {14, area->momBeds[2].sprite, area->momBeds[2].empty, false, "P3_Mamma_Bed_T_1_upgrade.png"},
        {16, area->babyBeds[1].sprite, area->babyBeds[1].empty, false, "P3_BabyBed_1_upgrade.png"},
        {19, area->baths[0].sprite, area->baths[0].empty, true, "P3_BabyBath_1_upgrade.png"},
        {20, area->baths[1].sprite, area->baths[1].empty, false, "P3_BabyBath_1_upgrade.png"},
        {21, area->weightMachines[0].sprite, area->weightMachines[0].empty, false,
         "P3_WeightMachine_1_upgrade.png"},
        {22, area->weightMachines[1].sprite, area->weightMachines[1].empty, false,
         "P3_WeightMachine_1_upgrade.png"},
        {23, area->nappyBeds[0].sprite, area->nappyBeds[0].empty, true, "P3_BathBed_1_upgrade.png"},
        {24, area->nappyBeds[1].sprite, area->nappyBeds[1].empty, false, "P3_BathBed_1_upgrade.png"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.station->isVisible(), row.shown) << "type " << row.type;
        EXPECT_EQ(row.station->getName(), row.name) << "type " << row.type;
        if (row.empty && row.type != 8) {
            EXPECT_EQ(row.empty->isVisible(), !row.shown) << "type " << row.type;
        }
    }
    // Chair 1 has no empty spot of its own in use.
    EXPECT_FALSE(area->waitingChairs[0].empty->isVisible());
    // Mom beds 2 and 3 not bought: their monitors stand still, monitor 1 runs.
    EXPECT_GT(area->xrayMonitors[0]->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(area->xrayMonitors[1]->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(area->xrayMonitors[2]->getNumberOfRunningActions(), 0u);
    // At level 1 the build opens no shop; level 3 is the first level tested that does.
    EXPECT_EQ(area->getUpgradePopup(), nullptr);
}

TEST_F(DeliverySceneTest, TheCupboardHoldsItsFiveItemsInPlaceAndNothingElse) {
    Phase3* area = build(30);
    const ek::Vec2 at[5] = {{857, 679}, {818, 514}, {782, 672}, {853, 600}, {782, 602}};
    for (int i = 0; i < 5; ++i) {
        // The trace counts from 1, so a failure message carries the same number as the picture
        // file of the item.
        SCOPED_TRACE(i + 1);
        ek::Sprite* item = area->cupboardItems[i];
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getParent(), area);
        EXPECT_EQ(item->getPosition(), at[i]);
        const std::string file = "P3_CupboardItem_" + std::to_string(i + 1) + ".png";
        // A second sprite made from the same file serves as the yardstick. Comparing what
        // getTexture() returns works only while sprites from one file share their texture, and a
        // wrong picture on the item then fails the check.
        ek::Sprite* reference = ek::Sprite::create(file);
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(item->getTexture(), reference->getTexture());
    }
    // Every sprite the ward puts on itself shows a picture.
    for (ek::Node* child : area->getChildren()) {
        // The ward also has children that are not sprites, such as its panels; the cast gives null
        // for those and they are skipped.
        if (auto* sprite = dynamic_cast<ek::Sprite*>(child)) {
            EXPECT_NE(sprite->getTexture(), nullptr) << "at " << sprite->getPositionX() << ", " << sprite->getPositionY();
        }
    }
}

TEST_F(DeliverySceneTest, WeightMachineOneIsFreeFromLevelNine) {
    ek::Settings::getInstance().setBoolForKey("Phase3Config_HintShow_1", true);
    Phase3* area = build(8);
    EXPECT_EQ(Phase3Config::getUpgradeStatus(21), 0);
    EXPECT_FALSE(area->weightMachines[0].sprite->isVisible());
    // Both builds use the same store. Status 21 is still 0 after level 8 and becomes 1 through the
    // level 9 build itself, so the free machine is written to storage and not merely drawn. The
    // new scene replaces the old one, hence the new pointer.
    area = build(9);
    EXPECT_EQ(Phase3Config::getUpgradeStatus(21), 1);
    EXPECT_TRUE(area->weightMachines[0].sprite->isVisible());
    EXPECT_FALSE(area->weightMachines[0].empty->isVisible());
    EXPECT_EQ(area->weightMachines[0].sprite->getName(), "P3_WeightMachine_1_upgrade.png");
    // Machine 2 (type 22) stays locked.
    EXPECT_FALSE(area->weightMachines[1].sprite->isVisible());
}

TEST_F(DeliverySceneTest, ShopOpensFromLevelThreeAndClosesAtOnceWhenAllIsBought) {
    Phase3* area = build(3);
    ASSERT_NE(area->getUpgradePopup(), nullptr);
    EXPECT_EQ(area->getUpgradePopup()->getLocalZOrder(), 100);
    // Types 16 and 17 belong to baby beds and are left out of the list. A baby bed follows its mom
    // bed: buying type 14 copies its status to 17.
    for (int type : {8, 9, 10, 12, 13, 14, 19, 20, 21, 22, 23, 24}) Phase3Config::setUpgradeStatus(type, 3);
    setCustomers(4, 5);
    area = build(4);
    // Closed at once: the level starts 0.5 s later with the opening show (3.6 s).
    advance(0.5f + 3.7f);
    EXPECT_EQ(area->getUpgradePopup(), nullptr);
    EXPECT_EQ(area->getCustomersEntered(), 1);
}

TEST_F(DeliverySceneTest, BuyingMomBedThreeShowsItsBabyBedAndCopiesTheStatus) {
    Phase3* area = build(2);
    // The test does the first half of a purchase by hand, storing the status and showing the bed.
    // UpgradeAccesories() is then left to show the badge with tag 55555, remove both empty spots,
    // show the baby bed and copy the status.
    Phase3Config::setUpgradeStatus(14, 1);
    area->momBeds[2].sprite->setVisible(true);
    area->UpgradeAccesories(14);
    EXPECT_TRUE(area->momBeds[2].sprite->getChildByTag(55555)->isVisible());
    EXPECT_FALSE(area->momBeds[2].empty->isVisible());
    EXPECT_FALSE(area->babyBeds[2].empty->isVisible());
    EXPECT_TRUE(area->babyBeds[2].sprite->isVisible());
    EXPECT_EQ(Phase3Config::getUpgradeStatus(17), 1);
    // A chair has no badge; its empty spot goes.
    area->UpgradeAccesories(10);
    EXPECT_FALSE(area->waitingChairs[2].empty->isVisible());
}

// --- the spawner ---

TEST_F(DeliverySceneTest, MomsComeAtZeroSixAndNineSecondsWhileFewerThanThreePlacesAreHeld) {
    // Chair 1 is seeded, so with these two every one of the three moms has a chair to go to.
    Phase3Config::setUpgradeStatus(9, 1);
    Phase3Config::setUpgradeStatus(10, 1);
    // Eight moms are more than the test lets in, so the count of the level is never what stops the
    // spawner.
    setCustomers(2, 8);
    Phase3* area = build(2);
    advance(3.7f);  // the opening show takes 3.6 s
    EXPECT_EQ(area->getCustomersEntered(), 1);
    // Counted from the first entry at 3.6 s, this reaches 5.9 s, just short of the second mom. The
    // next step reaches 6.3 s and lets her in, and 3 s more reach 9.3 s, past the third.
    advance(5.8f);
    EXPECT_EQ(area->getCustomersEntered(), 1);
    advance(0.4f);
    EXPECT_EQ(area->getCustomersEntered(), 2);
    advance(3.0f);
    EXPECT_EQ(area->getCustomersEntered(), 3);
    EXPECT_EQ(destinations(area), (std::vector<int>{8, 9, 10}));
    std::vector<int> tags;
    for (Character* mom : area->customersOnStage()) tags.push_back(mom->getTag());
    EXPECT_EQ(tags, (std::vector<int>{1001, 1002, 1003}));
    Character* first = area->customersOnStage().front();
    EXPECT_EQ(first->getRole(), 2);
    EXPECT_TRUE(first->isCharacterPregnant());
    // Three of the six places held: nobody more.
    advance(3.0f);
    EXPECT_EQ(area->getCustomersEntered(), 3);
}

TEST_F(DeliverySceneTest, ChairTwoNotBoughtSendsTheNextMomToChairThree) {
    Phase3Config::setUpgradeStatus(10, 1);
    setCustomers(2, 8);
    Phase3* area = build(2);
    advance(3.7f);
    // A delay of 0 still needs a frame, so tick() follows before the result is read. The clock
    // stands 0.1 s after the first entry, long before the timed attempt at 6 s, so the second mom
    // can only come from this call.
    area->CharacterEntry(0);
    tick();
    EXPECT_EQ(destinations(area), (std::vector<int>{8, 10}));
    // Every bought chair held: the attempt lets nobody in.
    area->CharacterEntry(0);
    tick();
    // Six moms are still due, but chairs 1 and 3 are taken and chair 2 is not bought, so the count
    // stays at 2.
    EXPECT_EQ(area->getCustomersEntered(), 2);
}

TEST_F(DeliverySceneTest, ExitAddsAnAttemptTwoSecondsLater) {
    Phase3Config::setUpgradeStatus(9, 1);
    setCustomers(2, 8);
    Phase3* area = build(2);
    advance(3.7f);
    EXPECT_EQ(area->getCustomersEntered(), 1);
    // The argument is a delay in seconds: nobody new after 1.9 s, one more after 2.1 s. That is
    // still well before the regular attempt at 6 s, which therefore cannot be the cause.
    area->CharacterEntry(2.0f);
    advance(1.9f);
    EXPECT_EQ(area->getCustomersEntered(), 1);
    advance(0.2f);
    EXPECT_EQ(area->getCustomersEntered(), 2);
}

TEST_F(DeliverySceneTest, PowerThreeNeedsThreeMoreMoms) {
    setCustomers(2, 1);
    PowerUp = 3;
    Phase3* area = build(2);
    EXPECT_EQ(area->getTopPanel()->totalCustomers, 4);
    // PowerUp is a global that outlives the scene, so it goes back to -1, its start value.
    PowerUp = -1;
}

// --- the level end ---

TEST_F(DeliverySceneTest, LevelWithoutCustomersEndsOnItsFirstFrameOnce) {
    setCustomers(2, 0);
    Phase3* area = build(2);
    tick();
    auto* popup = dynamic_cast<LevelFinishPopup*>(area->getChildByTag(11111));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    tick();
    // getChildByTag() returns one node and would hide a second popup, so the children are counted.
    // The second tick() gives the level a chance to end twice.
    int popups = 0;
    for (ek::Node* child : area->getChildren()) popups += child->getTag() == 11111 ? 1 : 0;
    EXPECT_EQ(popups, 1);
}

TEST_F(DeliverySceneTest, ClosingWithMomsOnStageWaitsForTheLastToLeave) {
    setCustomers(2, 5);
    Phase3* area = build(2);
    advance(3.7f);
    // The check stops the test if the stage is empty, because front() on an empty list is
    // undefined.
    ASSERT_EQ(area->customersOnStage().size(), 1u);
    // With the flag set and one mom left, a frame must not bring the popup. Taking her off the
    // stage stands for her leaving, and the next frame ends the level although only one of five
    // moms came.
    area->setClosingFlag();
    tick();
    EXPECT_EQ(area->getChildByTag(11111), nullptr);
    area->customersOnStage().front()->removeFromParent();
    tick();
    EXPECT_NE(area->getChildByTag(11111), nullptr);
}

TEST_F(DeliverySceneTest, TutorialFlagIsClearedWhenTheSceneGoes) {
    build(2);
    // Set after the build, so that a false value at the end comes from the scene being replaced
    // and not from its start.
    isHintDisplay = true;
    runScene(ek::Scene::create());
    tick();
    EXPECT_FALSE(isHintDisplay);
}

}  // namespace
