// The hospital play scene: its build by upgrade status, the upgrade gate and opening show, the
// customer spawner and seating, the tutorial's start and its overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/hospital/Phase1.h"
#include "areas/hospital/Phase1Config.h"
#include "areas/hospital/Phase1Hint.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "frontend/LevelFinishPopup.h"
#include "hud/TopPanel.h"
#include "hud/UpgradePopup.h"
#include "scene/RenderTexture.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace {

// Shared set-up for the tests below. Each one puts upgrade statuses and settings in place, builds
// the scene, moves time on with advance or tick, and then reads the area's public state.
class HospitalSceneTest : public ektest::AreaTest {
protected:
    // InitPhase1 runs before the test body, so a status set by a test is written after it and is
    // what the build sees.
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase1();
    }

    // Opens area 1 at the given level. Tests that call it more than once overwrite their pointer
    // and look only at the newest area.
    Phase1* build(int level) { return openPlayScene<Phase1>(1, level); }

    // Level 1 played before: no tutorial.
    void tutorialSeen() { ek::Settings::getInstance().setBoolForKey("Phase1Config_HintShow_1", true); }

    // The list index plus one is the station type: {2, 0, 3} sets type 1 to 2, type 2 to 0 and
    // type 3 to 3. Types beyond the end of a shorter list keep the status they had.
    static void setStatuses(const std::vector<int>& statuses) {
        for (std::size_t i = 0; i < statuses.size(); ++i)
            Phase1Config::setUpgradeStatus(int(i) + 1, statuses[i]);
    }

    // Keeps the order of customersOnStage, so comparing the result with a list checks the order of
    // the customers as well as who is there.
    static std::vector<int> customerTags(const Phase1* area) {
        std::vector<int> tags;
        for (Character* customer : area->customersOnStage()) tags.push_back(customer->getTag());
        return tags;
    }
};

// --- the build ---

TEST_F(HospitalSceneTest, StationsShowTheirUpgradeStatus) {
    // Types 1-9: chair 1 at step 2, chair 2 not bought, chair 3 at step 3, bed 1 not bought, bed 2 at
    // step 1, bed 3 not bought, waiting chair 1 at step 1, 2 not bought, 3 at step 2.
    setStatuses({2, 0, 3, 0, 1, 0, 1, 0, 2});
    // The statuses must be set before this call, because the checks that follow read what the
    // build made of them.
    Phase1* area = build(2);
    // placeholder is null for the first clinic chair and the first waiting chair, which have no
    // symbol to show in their place.
    struct Row {
        ek::Node* station;
        ek::Node* placeholder;
        bool shown;
        const char* name;
    };
    // A station that is not bought is hidden but still carries its step 1 picture: type 2 at
    // status 0 is named ClinicChair_1_upgrade.png, while type 3 at status 3 is named
    // ClinicChair_3_upgrade.png.
    const Row rows[] = {
        {area->clinicChairs[0], nullptr, true, "ClinicChair_2_upgrade.png"},
        {area->clinicChairs[1], area->chairSymbols[1], false, "ClinicChair_1_upgrade.png"},
        {area->clinicChairs[2], area->chairSymbols[2], true, "ClinicChair_3_upgrade.png"},
        {area->bedGroups[0].bed, area->bedSymbols[0], false, "Phase1_Bed_1_upgrade.png"},
        {area->bedGroups[1].bed, area->bedSymbols[1], true, "Phase1_Bed_1_upgrade.png"},
        {area->bedGroups[2].bed, area->bedSymbols[2], false, "Phase1_Bed_1_upgrade.png"},
        {area->waitingChairs[0], nullptr, true, "Phase1_WaitingChair_Single_1_upgrade.png"},
        {area->waitingChairs[1], area->waitingChairSymbols[1], false,
         "Phase1_WaitingChair_Single_1_upgrade.png"},
        {area->waitingChairs[2], area->waitingChairSymbols[2], true,
         "Phase1_WaitingChair_Single_2_upgrade.png"},
    };
    // The rows stand in type order, so i + 1 in a failure message is the station type.
    for (std::size_t i = 0; i < 9; ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(row.station->isVisible(), row.shown) << "type " << i + 1;
        EXPECT_EQ(row.station->getName(), row.name) << "type " << i + 1;
        if (row.placeholder) {
            // Station and symbol are exact opposites: one of the two is visible, never both and
            // never neither.
            EXPECT_EQ(row.placeholder->isVisible(), !row.shown) << "type " << i + 1;
        }
    }
    EXPECT_EQ(area->chairSymbols[0], nullptr);
    EXPECT_EQ(area->waitingChairSymbols[0], nullptr);
    // A bed not bought hides its scanner and bottle stand; its curtain stays.
    EXPECT_FALSE(area->bedGroups[0].scanner->isVisible());
    EXPECT_FALSE(area->bedGroups[0].bottleStand->isVisible());
    EXPECT_TRUE(area->bedGroups[0].curtain->isVisible());
    EXPECT_TRUE(area->bedGroups[1].scanner->isVisible());
}

// Type 4 is bed 1. Opening level 4 leaves its status at 0, while opening level 5 raises it to 1
// and shows the bed.
TEST_F(HospitalSceneTest, BedOneIsBoughtByLevelFive) {
    tutorialSeen();
    Phase1Config::setUpgradeStatus(4, 0);
    Phase1* area = build(4);
    EXPECT_EQ(Phase1Config::getUpgradeStatus(4), 0);
    EXPECT_FALSE(area->bedGroups[0].bed->isVisible());
    // Nothing between the two builds writes type 4, so the stored status is changed by opening
    // level 5 itself.
    area = build(5);
    EXPECT_EQ(Phase1Config::getUpgradeStatus(4), 1);
    EXPECT_TRUE(area->bedGroups[0].bed->isVisible());
    EXPECT_EQ(area->bedGroups[0].bed->getName(), "Phase1_Bed_1_upgrade.png");
}

TEST_F(HospitalSceneTest, BuildLaysOutHudMapWorkerAndTags) {
    Phase1* area = build(2);
    EXPECT_EQ(CurrentPhase, 1);
    EXPECT_FLOAT_EQ(area->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(area->getScaleY(), 1.0f);
    ASSERT_NE(area->getTopPanel(), nullptr);
    EXPECT_EQ(area->getTopPanel()->getLocalZOrder(), 50);
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    ASSERT_NE(area->tileMap, nullptr);
    EXPECT_EQ(area->tileMap->getLocalZOrder(), 100);
    EXPECT_NE(area->walkLayer, nullptr);
    ASSERT_NE(area->getWorker(), nullptr);
    EXPECT_EQ(area->getWorker()->getRole(), 3);
    EXPECT_EQ(area->getWorker()->getLocalZOrder(), 1);
    EXPECT_NE(area->getStationTable(), nullptr);
    // The counter already stands one past the first tag: the first customer to enter gets 1001,
    // and no child carries 1000.
    EXPECT_EQ(area->getFirstCustomerTag(), 1000);
    EXPECT_EQ(area->getNextCustomerTag(), 1001);
    EXPECT_EQ(area->getChildByTag(1000), nullptr);
    // The casts give the braced list one element type, without which the loop would not compile if
    // the tick types differ. One tick of each station kind is sampled.
    for (ek::Node* tick :
         {static_cast<ek::Node*>(area->chairTicks[0]), static_cast<ek::Node*>(area->bedTicks[2]),
          static_cast<ek::Node*>(area->waitingChairTicks[1])}) {
        EXPECT_EQ(tick->getTag(), 8989);
        EXPECT_FALSE(tick->isVisible());
    }
    ek::Node* badge = area->clinicChairs[0]->getChildByTag(55555);
    // A fatal check, because the next line goes through the pointer.
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
    // Bed 3 is the mirror image; its badge turns back.
    EXPECT_FLOAT_EQ(area->bedGroups[2].curtain->getScaleX(), -1.0f);
    EXPECT_FLOAT_EQ(area->bedGroups[2].bottleStand->getScaleX(), -1.0f);
    EXPECT_LT(area->bedGroups[2].bed->getChildByTag(55555)->getScaleX(), 0.0f);
    // No pause tap during the first 5 s.
    EXPECT_EQ(area->getTopPanel()->pauseButton->getOpacity(), 254);
    advance(5.1f);
    EXPECT_EQ(area->getTopPanel()->pauseButton->getOpacity(), 255);
    area = build(2);
    // The back key does nothing; it is off for the first second.
    EXPECT_FALSE(area->isKeyBackEnabled());
    advance(1.1f);
    EXPECT_TRUE(area->isKeyBackEnabled());
    // The current scene is kept for comparison; the tick after the key press gives a scene change
    // a frame in which to show.
    ek::Scene* before = scene();
    pressBack();
    tick();
    EXPECT_EQ(scene(), before);
    EXPECT_EQ(area->getParent(), before);
}

TEST_F(HospitalSceneTest, ToolsShowFromTheirUnlockLevelWithRaysOnTheFirstPlayOnly) {
    tutorialSeen();
    // The heartbeat tool (24) opens at level 3.
    Phase1* area = build(2);
    EXPECT_FALSE(area->heartbeatTool->isVisible());
    Phase1Config::setUpgradeStatus(1, 3);
    // With all nine types at 3 there is nothing left to buy, which is the case in which level 3
    // opens without showing the shop.
    for (int type = 1; type <= 9; ++type) Phase1Config::setUpgradeStatus(type, 3);
    area = build(3);
    EXPECT_TRUE(area->heartbeatTool->isVisible());
    ek::Node* rays = area->heartbeatTool->getChildByTag(123456);
    ASSERT_NE(rays, nullptr);
    EXPECT_TRUE(rays->isVisible());
    EXPECT_FLOAT_EQ(rays->getScaleX(), 0.5f);
    EXPECT_EQ(rays->getLocalZOrder(), -1);
    // No time passes between the two builds of level 3, so merely opening the level once uses up
    // its first play and the rays stay hidden.
    area = build(3);
    EXPECT_FALSE(area->heartbeatTool->getChildByTag(123456)->isVisible());
}

TEST_F(HospitalSceneTest, SceneWithoutItsPicturesAndMapStillBuildsAndStarts) {
    tutorialSeen();
    // The resource root now points at the writable folder and the search paths are emptied, so the
    // map is not found and tileMap stays null. The stations must still exist and the level must
    // still start.
    ek::FileUtils::getInstance().setDefaultResourceRootPath(writableDir());
    ek::FileUtils::getInstance().setSearchPaths({});
    Phase1* area = build(2);
    EXPECT_EQ(area->tileMap, nullptr);
    EXPECT_NE(area->clinicChairs[0], nullptr);
    advance(3.7f);
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    advance(6.5f);
    // Only a minimum is asked for: the statuses are not set here, and the number of bought waiting
    // chairs decides how many customers can come in.
    EXPECT_GE(area->getCustomersEntered(), 1);
}

// --- the upgrade gate and the opening show ---

TEST_F(HospitalSceneTest, LevelsOneAndTwoGoStraightToTheShow) {
    // Without this, level 1 would go into its tutorial, where the clock stays still after the
    // show.
    tutorialSeen();
    for (int level : {1, 2}) {
        Phase1* area = build(level);
        EXPECT_EQ(area->getUpgradePopup(), nullptr) << level;
        EXPECT_FALSE(area->isTouchEnabled()) << level;
        // The show lasts 3.6 s. The checks at 3.5 s and 3.7 s stand on either side of that moment,
        // when the clock and the taps are switched on together.
        advance(3.5f);
        EXPECT_FALSE(area->getTopPanel()->isClockRunning()) << level;
        advance(0.2f);
        EXPECT_TRUE(area->getTopPanel()->isClockRunning()) << level;
        EXPECT_TRUE(area->isTouchEnabled()) << level;
    }
}

TEST_F(HospitalSceneTest, FromLevelThreeTheShopOpensFirstAndItsCloseStartsTheShow) {
    tutorialSeen();
    Phase1* area = build(3);
    UpgradePopup* shop = area->getUpgradePopup();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 50);
    EXPECT_TRUE(shop->isShown());
    advance(2.1f);
    ASSERT_EQ(shop->getStations().size(), 9u);
    // The shop lists the stations in type order from index 0, so index 3 is type 4, bed 1.
    EXPECT_EQ(shop->getStations()[3], area->bedGroups[0].bed);
    // A station's tag is its type number: the third waiting chair is type 9.
    EXPECT_EQ(area->waitingChairs[2]->getTag(), 9);
    // By now 10.1 s have passed, far more than the 3.6 s show needs. The show therefore waits for
    // the shop to close and not for a length of time.
    advance(8.0f);
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    EXPECT_TRUE(area->customersOnStage().empty());

    tapNode(shop->playButton);
    // 0.5 s for the shop to close, then 3.5 s of the 3.6 s show, so the clock must still stand.
    advance(0.5f + 3.5f);
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    advance(0.2f);
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    // The first customer comes in with the start of the clock and not with the closing of the
    // shop.
    EXPECT_NE(area->getChildByTag(1001), nullptr);
}

TEST_F(HospitalSceneTest, EveryStationFullyUpgradedSkipsTheShop) {
    tutorialSeen();
    for (int type = 1; type <= 9; ++type) Phase1Config::setUpgradeStatus(type, 3);
    Phase1* area = build(3);
    // The popup is made even when there is nothing to buy, but it is not shown. It removes itself
    // within 0.55 s, and the show follows as it does after a normal close.
    EXPECT_FALSE(area->getUpgradePopup()->isShown());
    advance(0.55f);
    EXPECT_EQ(area->getUpgradePopup(), nullptr);  // gone from the scene
    advance(3.6f);
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
}

TEST_F(HospitalSceneTest, ShowHidesRaysAndBadgesAfterFiveSeconds) {
    tutorialSeen();
    for (int type = 1; type <= 9; ++type) Phase1Config::setUpgradeStatus(type, 2);
    // Type 5 is bed 2, left unbought so that the call below has something to unlock. The other
    // types at step 2 leave upgrades to buy.
    Phase1Config::setUpgradeStatus(5, 0);
    Phase1* area = build(3);
    // Called directly in place of a purchase. It shows the bed and its scanner, hides the symbol
    // and lights the badge on the scene as it stands, with no new build.
    area->ShowAccesoriesAfterUnlock(5);
    EXPECT_TRUE(area->bedGroups[1].bed->isVisible());
    EXPECT_TRUE(area->bedGroups[1].scanner->isVisible());
    EXPECT_FALSE(area->bedSymbols[1]->isVisible());
    ek::Node* badge = area->bedGroups[1].bed->getChildByTag(55555);
    EXPECT_TRUE(badge->isVisible());
    ek::Node* rays = area->heartbeatTool->getChildByTag(123456);
    EXPECT_TRUE(rays->isVisible());
    area->getUpgradePopup()->HidePopup();
    // The 5 s count from the close of the shop, which takes 0.5 s: at 5.4 s badge and rays are
    // still there, at 5.6 s both are gone.
    advance(0.5f + 4.9f);
    EXPECT_TRUE(badge->isVisible());
    advance(0.2f);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_FALSE(rays->isVisible());
}

TEST_F(HospitalSceneTest, SignComesDownFlipsAndLeaves) {
    tutorialSeen();
    Phase1* area = build(2);
    ek::Sprite* board = area->getTopPanel()->openCloseBoard;
    // At 1.55 s the sign is down, at y 777. By 3.65 s it has turned and gone back up to y 918,
    // about when the clock starts.
    advance(1.55f);
    EXPECT_NEAR(board->getPositionX(), 512.0f, 0.01f);
    EXPECT_NEAR(board->getPositionY(), 777.0f, 0.01f);
    advance(1.6f + 0.5f);
    EXPECT_NEAR(board->getPositionY(), 768.0f + 150.0f, 0.01f);
}

// --- customers ---

TEST_F(HospitalSceneTest, SpawnerLetsOneInAtTheStartThenEveryThreeSecondsFromTheSixth) {
    tutorialSeen();
    // Types 7 to 9 are the waiting chairs. All three are bought here, otherwise the second
    // customer would have no place and would not be let in.
    setStatuses({1, 0, 0, 0, 0, 0, 1, 1, 1});
    Phase1* area = build(2);
    advance(3.7f);  // the level starts at 3.6 s
    EXPECT_EQ(area->getCustomersEntered(), 1);
    // The second entry is due 6 s after the start, at 9.6 s. The checks at 9.5 s and 9.9 s enclose
    // it, and the third follows at 12.6 s.
    advance(5.8f);
    EXPECT_EQ(area->getCustomersEntered(), 1);
    advance(0.4f);
    EXPECT_EQ(area->getCustomersEntered(), 2);
    advance(3.0f);
    EXPECT_EQ(area->getCustomersEntered(), 3);
    EXPECT_EQ(customerTags(area), (std::vector<int>{1001, 1002, 1003}));
    Character* first = area->customersOnStage().front();
    EXPECT_EQ(first->getRole(), 2);
    EXPECT_EQ(first->getDestination(), 7);
    // The chairs fill in the order 7, 8, 9.
    EXPECT_EQ(area->customersOnStage()[1]->getDestination(), 8);
    EXPECT_EQ(area->customersOnStage()[2]->getDestination(), 9);
    // All three taken: the next attempt lets nobody in.
    advance(3.0f);
    EXPECT_EQ(area->getCustomersEntered(), 3);
}

TEST_F(HospitalSceneTest, WaitingChairsNotBoughtLetOneCustomerWaitAtATime) {
    tutorialSeen();
    setStatuses({1, 0, 0, 0, 0, 0, 1, 0, 0});
    Phase1* area = build(2);
    advance(3.7f);
    EXPECT_EQ(area->getCustomersEntered(), 1);
    // CharacterEntry asks for a customer at once, without waiting for the spawner. Both calls are
    // turned away because the only bought waiting chair, 7, is held by customer 1001.
    area->CharacterEntry(0);
    area->CharacterEntry(0);
    tick();
    EXPECT_EQ(area->getCustomersEntered(), 1);
    EXPECT_EQ(customerTags(area), (std::vector<int>{1001}));
}

TEST_F(HospitalSceneTest, NoCustomerAfterClosingOrOnceTheLevelIsFull) {
    tutorialSeen();
    setStatuses({1, 0, 0, 0, 0, 0, 1, 1, 1});
    // Closing time.
    Phase1* area = build(2);
    area->setClosingFlag();
    area->CharacterEntry(0);
    tick();
    EXPECT_EQ(area->getCustomersEntered(), 0);
    // As many served as the level has (6 at level 2).
    area = build(2);
    // Raises the served count to the level's six with nobody ever on stage, so the refusal below
    // comes from that count alone.
    for (int i = 0; i < 6; ++i) area->getTopPanel()->CustomerServerd();
    area->CharacterEntry(0);
    tick();
    EXPECT_EQ(area->getCustomersEntered(), 0);
    // As many let in as the level has: 4 at level 1; power 3 adds three.
    for (int power : {-1, 3}) {
        PowerUp = power;
        area = build(1);
        const int expected = power == 3 ? 7 : 4;
        // Ten tries are more than either limit of 4 or 7, so the limit stops the entries and not
        // the end of the loop.
        for (int i = 0; i < 10; ++i) {
            for (Character* customer : area->customersOnStage()) {
                // Null with tag -1 marks a place as free. Without this the waiting chairs would
                // fill up and turn customers away before the level's limit is reached.
                area->getStationTable()->setCharacter(customer->getDestination(), nullptr, -1);
            }
            area->CharacterEntry(0);
            tick();
        }
        EXPECT_EQ(area->getCustomersEntered(), expected) << "power " << power;
    }
}

TEST_F(HospitalSceneTest, ArrivalSeatsHerByHerPlace) {
    tutorialSeen();
    Phase1* area = build(2);
    area->CharacterEntry(0);
    tick();
    Character* customer = area->customersOnStage().at(0);
    customer->walkStopped = true;
    struct Row {
        int point;
        std::vector<int> needs;
        std::vector<int> left;
        int z;
    };
    // Points 7, 8 and 50 are places to wait and leave the needs as they are. At the other points
    // the first need is dropped on arrival, so {1, 27, 31} becomes {27, 31} and {29} becomes
    // empty. The z order changes to 0 at points 1 and 3 and to 6 at 29; elsewhere it stays 20.
    const Row rows[] = {
        {7, {31}, {31}, 20},
        {8, {1, 27}, {1, 27}, 20},
        {1, {1, 27, 31}, {27, 31}, 0},
        {3, {1, 24, 32}, {24, 32}, 0},
        {5, {4, 25, 31}, {25, 31}, 20},
        {6, {4, 21, 31}, {21, 31}, 20},
        {29, {29}, {}, 6},
        {50, {31}, {31}, 20},
    };
    // Needs, destination and z are set again for each row because the arrival changes them;
    // otherwise the 0 from point 1 would carry over to point 5.
    for (const Row& row : rows) {
        customer->setCharacterActivity(row.needs);
        customer->setDestination(row.point);
        customer->setLocalZOrder(20);
        area->CharacterReachedAtDesination(2, customer, customer);
        EXPECT_EQ(customer->needs, row.left) << "point " << row.point;
        EXPECT_EQ(customer->getLocalZOrder(), row.z) << "point " << row.point;
    }
    // At the weight machine the worker is called and her bubble hidden.
    EXPECT_EQ(area->workerJobs, (std::vector<int>{29}));
    ASSERT_NE(customer->bubble, nullptr);
    EXPECT_FALSE(customer->bubble->isVisible());
    // Other roles and a missing customer change nothing.
    customer->setCharacterActivity({1, 27});
    customer->setDestination(1);
    // The first argument is the role, and only 2 counts as a customer here. Her destination is
    // point 1, where a valid arrival would have removed the leading 1, so an unchanged list shows
    // that neither call took effect.
    area->CharacterReachedAtDesination(0, customer, customer);
    area->CharacterReachedAtDesination(2, customer, nullptr);
    EXPECT_EQ(customer->needs, (std::vector<int>{1, 27}));
}

TEST_F(HospitalSceneTest, RefillMovesTheStandingCustomerToAFreeChairWithoutCountingHerAgain) {
    tutorialSeen();
    setStatuses({1, 0, 0, 0, 0, 0, 1, 1, 1});
    Phase1* area = build(2);
    area->CharacterEntry(0);
    tick();
    Character* standing = area->customersOnStage().at(0);
    standing->walkStopped = true;
    // Frees the chair she was given on entry; the next line puts her at the standing place, 50, as
    // if no chair had been free.
    area->getStationTable()->setCharacter(7, nullptr, -1);
    standing->setDestination(50);
    const int entered = area->getCustomersEntered();
    area->WaitingChairEmpty();
    // The refill looks for a free chair from 9 downwards, the reverse of the order 7, 8, 9 in
    // which the spawner fills them.
    EXPECT_EQ(standing->getDestination(), 9);
    EXPECT_EQ(area->getCustomersEntered(), entered);

    // With 9 taken she goes to 8, with 8 and 9 taken to 7; with all taken she stays.
    area->CharacterEntry(0);
    tick();
    Character* other = area->customersOnStage().at(1);
    struct Case {
        std::vector<int> taken;
        int expected;
    };
    const Case cases[] = {{{9}, 8}, {{8, 9}, 7}, {{7, 8, 9}, 50}};
    for (const Case& c : cases) {
        // Every case starts with all three chairs free, since the refill before it may have booked
        // one for the standing customer.
        for (int point : {7, 8, 9}) area->getStationTable()->setCharacter(point, nullptr, -1);
        standing->walkStopped = true;
        standing->setDestination(50);
        for (int point : c.taken) area->getStationTable()->setCharacter(point, other, other->getTag());
        area->WaitingChairEmpty();
        EXPECT_EQ(standing->getDestination(), c.expected);
    }
}

TEST_F(HospitalSceneTest, SpawnedCustomerTakesTheNextTagAndWalksToChairSeven) {
    tutorialSeen();
    Phase1* area = build(2);
    area->CharacterEntry(0);
    tick();
    Character* customer = area->customersOnStage().at(0);
    EXPECT_EQ(customer->getTag(), 1001);
    EXPECT_EQ(area->getNextCustomerTag(), 1002);
    EXPECT_EQ(customer->getLocalZOrder(), 10);
    EXPECT_EQ(customer->getRole(), 2);
    EXPECT_EQ(customer->getDestination(), 7);
    // The chair is booked when she sets out, not when she sits down, so nobody else is sent to it
    // while she is still walking.
    EXPECT_EQ(area->getStationTable()->getCharacter(7), customer);
    EXPECT_TRUE(customer->isWalking());
    // Her needs are one of the three lists of level 2. Which one is not fixed, so each of them is
    // accepted.
    const std::vector<std::vector<int>> levelTwoLists = {{31}, {32}, {1, 27}};
    EXPECT_NE(std::find(levelTwoLists.begin(), levelTwoLists.end(), customer->needs), levelTwoLists.end());
}

// --- the level end ---

TEST_F(HospitalSceneTest, LevelEndsAtClosingOnceTheStageIsEmptyWithTheTruncatedPercent) {
    tutorialSeen();
    Phase1* area = build(2);
    area->getTopPanel()->addCoins(23);  // 23 of 36 coins: 63.9 percent
    // One second is still inside the 3.6 s show, so no customer has come in and the stage is empty
    // when closing is set.
    advance(1.0f);
    area->setClosingFlag();
    tick();
    // The cast gives null both when the child is missing and when it is of another type, so the
    // next check covers both.
    auto* popup = dynamic_cast<LevelFinishPopup*>(area->getChildByTag(11111));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    // The fraction is cut off and not rounded; rounding 63.9 would give 64.
    EXPECT_EQ(popup->getPercentage(), 63);
    EXPECT_TRUE(popup->isShown());
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
}

TEST_F(HospitalSceneTest, LevelDoesNotEndWhileACustomerIsOnStage) {
    tutorialSeen();
    Phase1* area = build(2);
    area->CharacterEntry(0);
    tick();
    area->setClosingFlag();
    // On an empty stage the popup is there after a single tick, so half a second is ample time for
    // it to appear wrongly.
    advance(0.5f);
    EXPECT_EQ(area->getChildByTag(11111), nullptr);
}

// --- the tutorial ---

TEST_F(HospitalSceneTest, TutorialRunsOnTheFirstPlayOfLevelOneOnly) {
    struct Case {
        const char* what;
        int level;
        int newest;
        bool seen;
        bool tutorial;
    };
    // The tutorial needs all three conditions at once: level 1 is played, level 1 is also the
    // newest level, and the seen flag is not set. Each later row breaks at least one of them.
    const Case cases[] = {
        {"first play of level 1", 1, 1, false, true},
        {"level 1 after level 2 was unlocked", 1, 2, false, false},
        {"level 1 seen before", 1, 1, true, false},
        {"level 2", 2, 2, false, false},
    };
    for (const Case& c : cases) {
        // The flag is written for each case because a started tutorial sets it, and the first case
        // would otherwise spoil those after it.
        ek::Settings::getInstance().setBoolForKey("Phase1Config_HintShow_1", c.seen);
        Phase1Config::setCurrentLevel(c.newest);
        Phase1* area = build(c.level);
        advance(3.7f);
        EXPECT_EQ(area->isTutorialActive(), c.tutorial) << c.what;
        EXPECT_EQ(area->getHint() != nullptr, c.tutorial) << c.what;
        EXPECT_EQ(area->getTopPanel()->isClockRunning(), !c.tutorial) << c.what;
        if (c.tutorial) {
            // The flag is stored when the tutorial starts, not when it is finished, so leaving
            // halfway still uses it up.
            EXPECT_TRUE(ek::Settings::getInstance().getBoolForKey("Phase1Config_HintShow_1")) << c.what;
            EXPECT_EQ(area->getHint()->getLocalZOrder(), 1000000);
            // The overlay exists but stays hidden, and taps stay off, until the patient is seated.
            EXPECT_FALSE(area->getHint()->isVisible());
            EXPECT_FALSE(area->isTouchEnabled());
            Character* patient = area->customersOnStage().at(0);
            EXPECT_EQ(patient->needs, (std::vector<int>{1, 27, 31}));
            EXPECT_EQ(patient->getDestination(), 7);
            ASSERT_NE(patient->bubble, nullptr);
            EXPECT_FALSE(patient->bubble->progressEnabled);
            // No spawner: she stays the only one.
            advance(9.0f);
            // 12.7 s have passed; in a normal level the spawner would have let in a second
            // customer at 9.6 s.
            EXPECT_EQ(area->getCustomersEntered(), 1) << c.what;
        }
    }
}

TEST_F(HospitalSceneTest, TutorialPatientSeatedOnChairSevenShowsTheFirstStepAndSwitchesTapsOn) {
    Phase1* area = build(1);
    advance(3.7f);
    Character* patient = area->customersOnStage().at(0);
    patient->walkStopped = true;
    patient->setDestination(7);
    // The arrival is reported by hand instead of waiting for her to walk to the chair.
    area->CharacterReachedAtDesination(2, patient, patient);
    Phase1Hint* hint = area->getHint();
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->spotStencil->getPosition(), ek::Vec2(817, 221));
    EXPECT_FLOAT_EQ(hint->spotStencil->getScaleX(), 0.49f);
    EXPECT_FLOAT_EQ(hint->spotStencil->getScaleY(), 0.97f);
    EXPECT_EQ(hint->stepLabel->getString(), "Tap on the patient.");
    // The step on show is no longer counted: six more follow it.
    EXPECT_EQ(hint->stepsLeft(), 6u);
    EXPECT_TRUE(area->isTouchEnabled());
    // A second show while visible changes nothing.
    hint->showHint();
    EXPECT_EQ(hint->stepsLeft(), 6u);
}

// An area whose overlay cannot be made, used to reach the path that starts the level without a
// tutorial.
class NoHintPhase1 : public Phase1 {
public:
    static NoHintPhase1* create() {
        // Needs its own create, as the inherited one would not build this class. A failed init
        // deletes the layer and gives null; otherwise the layer is autoreleased, so the caller
        // must add it to a parent to keep it. init runs after construction, so the makeHint
        // override is already in force.
        auto* layer = new (std::nothrow) NoHintPhase1();
        if (layer && layer->init()) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }

protected:
    Phase1Hint* makeHint() override { return nullptr; }
};

TEST_F(HospitalSceneTest, TutorialOverlayThatCannotBeMadeFallsBackToTheNormalStart) {
    // This area does not come from build, so the globals for area and level are set by hand before
    // create.
    CurrentPhase = 1;
    CurrentLevel = 1;
    isIphone5 = true;
    NoHintPhase1* area = NoHintPhase1::create();
    ASSERT_NE(area, nullptr);
    scene()->addChild(area);
    advance(3.7f);
    EXPECT_FALSE(area->isTutorialActive());
    EXPECT_EQ(area->getHint(), nullptr);
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    EXPECT_TRUE(area->isTouchEnabled());
    EXPECT_EQ(area->getCustomersEntered(), 1);
    advance(6.0f);
    EXPECT_GE(area->getCustomersEntered(), 2);
    // The start was still spent: the tutorial is not offered again.
    EXPECT_TRUE(ek::Settings::getInstance().getBoolForKey("Phase1Config_HintShow_1"));
}

TEST_F(HospitalSceneTest, LastStepHiddenEndsTheTutorialAndStartsTheLevel) {
    Phase1* area = build(1);
    advance(3.7f);
    Phase1Hint* hint = area->getHint();
    // One step replaces the whole list, so a single show and hide run the tutorial to its end.
    hint->setActivityList({35});
    hint->showHint();
    hint->hideHint();
    EXPECT_FALSE(area->isTutorialActive());
    EXPECT_EQ(area->getHint(), nullptr);
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    tick();
    // The tutorial patient is the first customer; the second is the one let in at the normal start
    // of the level.
    EXPECT_EQ(area->getCustomersEntered(), 2);
}

TEST_F(HospitalSceneTest, TheOverlayShowsItsStepAtOnceAndShutsItsSpotAsTimed) {
    tutorialSeen();
    Phase1* area = build(2);
    advance(3.7f);
    area->EnableTouch();
    Phase1Hint* hint = Phase1Hint::create();
    area->addChild(hint, 1000000);
    hint->setActivityList({7, 35});
    // With steps still in the list a hide only puts the overlay out of sight. A hide with no step
    // left ends the tutorial.
    hint->hideHint();
    // Swallowing again 0.1 s after a tap let through, the spot re-armed 1.5 s after it.
    checkHintTimings(hint, ek::Vec2(817, 221), area->touchLocation, 0.0f, 0.1f, 1.5f);
}

// The tutorial's tap gate, on the real scene: the scene's own listener below the overlay records
// where it was touched.
TEST_F(HospitalSceneTest, TapInsideTheSpotPassesThroughOnceUntilReArmed) {
    Phase1* area = build(1);
    advance(3.7f);
    area->EnableTouch();
    Phase1Hint* hint = area->getHint();
    hint->setActivityList({27});
    hint->showHint();
    // A full stock panel: the tap on the injection reaches the scene but queues nothing.
    for (int i = 0; i < 5 && area->getTopPanel()->isExistInStockPanel(); ++i)
        area->getTopPanel()->addItemInStock(28);
    // Taps are given in world coordinates, while the spot lies in the overlay's own space under a
    // scene scaled to 0.8 across. The scene turns the touch back, so 393, 335 is what it records.
    const ek::Vec2 spot = hint->convertToWorldSpace(ek::Vec2(393, 335));
    const ek::Vec2 outside = hint->convertToWorldSpace(ek::Vec2(600, 600));

    // A value no tap here can leave behind: if it is still there afterwards, the overlay swallowed
    // the touch.
    area->touchLocation = ek::Vec2(-1, -1);
    tapAt(outside);
    EXPECT_EQ(area->touchLocation, ek::Vec2(-1, -1));

    tapAt(spot);
    EXPECT_EQ(area->touchLocation, ek::Vec2(393, 335));
    EXPECT_FALSE(hint->tapArmed);
    area->touchLocation = ek::Vec2(-1, -1);
    // 0.2 s is past the 0.1 s after which the overlay swallows again, but short of the 1.5 s after
    // which the spot is armed.
    advance(0.2f);
    tapAt(spot);
    EXPECT_EQ(area->touchLocation, ek::Vec2(-1, -1));  // swallowed before the re-arm
    advance(1.4f);
    EXPECT_TRUE(hint->tapArmed);
    tapAt(spot);
    EXPECT_EQ(area->touchLocation, ek::Vec2(393, 335));

    // A tap that selected a customer re-arms at once.
    area->touchLocation = ek::Vec2(-1, -1);
    advance(0.2f);
    // Set by hand in place of selecting a customer. Without it this tap, 0.2 s after the last one,
    // would be swallowed like the one above.
    hint->tapArmed = true;
    tapAt(spot);
    EXPECT_EQ(area->touchLocation, ek::Vec2(393, 335));
}

// A bare overlay with test steps, for the spot and bubble geometry.
class TestHint : public AreaHint {
public:
    static TestHint* create() { return ek::createWithInit<TestHint>(); }
    int ended = 0;

protected:
    // Returns a pointer into a static table, which stays valid after the call, and null for a step
    // number not in it.
    const Step* findStep(int step) const override {
        static const Step steps[] = {
            {1, {817, 221}, 0.49f, 0.97f, "right"},
            {2, {393, 335}, 0.29f, 0.5f, "left"},
            {3, {512, 300}, 1.0f, 1.0f, "middle"},
        };
        for (const Step& s : steps) {
            if (s.step == step) return &s;
        }
        return nullptr;
    }
    void tutorialEnded() override { ++ended; }
    const Timings& timings() const override {
        static const Timings kHospital = {0.0f, 0.1f, 1.5f};
        return kHospital;
    }
};

TEST_F(HospitalSceneTest, SpotIsACircleOf108TimesTheStencilsWidthScaleMetByATwoByTwoBox) {
    TestHint* hint = TestHint::create();
    scene()->addChild(hint);
    hint->setActivityList({1});
    hint->hideHint();
    hint->showHint();
    // A touch is a box of 2 by 2 with its lower left corner on the touch point. At 54 to the left
    // its right edge is 52 from the centre and inside 52.92; at 55.5 it is 53.5 away and outside.
    const float r = 108 * 0.49f;  // 52.92
    EXPECT_TRUE(hint->isOnSpot({817 + 52.0f, 221}));
    EXPECT_FALSE(hint->isOnSpot({817 + 54.0f, 221}));
    // The box reaches 2 to the right of and above the touch.
    EXPECT_TRUE(hint->isOnSpot({817 - 54.0f, 221}));
    EXPECT_FALSE(hint->isOnSpot({817 - 55.5f, 221}));
    // The box starts 1.5 below the circle but reaches up 2, so it overlaps by 0.5. Half a unit
    // above the circle it extends away from it and misses.
    EXPECT_TRUE(hint->isOnSpot({817, 221 - r - 1.5f}));
    EXPECT_FALSE(hint->isOnSpot({817, 221 + r + 0.5f}));
    // The vertical scale does not widen it.
    EXPECT_FALSE(hint->isOnSpot({817, 221 + 100.0f}));
}

TEST_F(HospitalSceneTest, HoleAndRingFollowTheSpotAndParkWithIt) {
    TestHint* hint = TestHint::create();
    scene()->addChild(hint);
    hint->setActivityList({2, 1});
    hint->hideHint();
    ek::Node* cutout = hint->clipper->getStencil();
    ASSERT_NE(cutout, nullptr);
    // Inverted, the clipper draws its content everywhere except where the stencil is, which leaves
    // the hole in the dark cover.
    EXPECT_TRUE(hint->clipper->isInverted());
    EXPECT_FLOAT_EQ(hint->clipper->getAlphaThreshold(), 0.2f);
    // The cutout must be opaque to pass the alpha threshold of 0.2 and cut the hole. The spot
    // stencil is a separate node, fully transparent, that gives place and size.
    EXPECT_EQ(cutout->getOpacity(), 255);
    EXPECT_EQ(hint->spotStencil->getOpacity(), 0);
    // While no step is shown the cutout is parked far outside the screen, so no hole is left
    // behind.
    EXPECT_EQ(cutout->getPosition(), ek::Vec2(100000, 100000));
    hint->showHint();
    for (ek::Node* follower : {cutout, static_cast<ek::Node*>(hint->spotRing)}) {
        EXPECT_EQ(follower->getPosition(), ek::Vec2(393, 335));
        EXPECT_FLOAT_EQ(follower->getScaleX(), 0.29f);
        EXPECT_FLOAT_EQ(follower->getScaleY(), 0.5f);
    }
    // Drawn, the cover is dark around the spot and open inside it.
    ek::RenderTexture* target = ek::RenderTexture::create(1024, 768);
    ASSERT_NE(target, nullptr);
    // The texture is cleared to full transparency, so alpha read back later can come only from the
    // cover.
    target->beginWithClear(0, 0, 0, 0);
    target->drawNode(hint->clipper);
    target->end();
    EXPECT_EQ(target->readPixel(393, 335).a, 0);
    EXPECT_GT(target->readPixel(600, 600).a, 0);

    hint->hideHint();
    EXPECT_EQ(cutout->getPosition(), ek::Vec2(100000, 100000));
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(HospitalSceneTest, BubbleStandsLeftOfSpotsRightOf512AndRightOfTheOthers) {
    TestHint* hint = TestHint::create();
    scene()->addChild(hint);
    hint->setActivityList({1, 2, 3});
    hint->hideHint();
    struct Case {
        float anchorX;
        bool atLeftEdge;
    };
    // Step 1 at x 817 has its bubble end at the spot's left edge, and step 2 at 393 has it begin
    // at the right edge. Step 3 lies exactly on 512 and counts as not right of it.
    const Case cases[] = {{1.0f, true}, {0.0f, false}, {0.0f, false}};
    for (const Case& c : cases) {
        hint->showHint();
        const ek::Rect box = hint->spotStencil->getBoundingBox();
        EXPECT_FLOAT_EQ(hint->bubble->getAnchorPoint().x, c.anchorX);
        EXPECT_FLOAT_EQ(hint->bubble->getAnchorPoint().y, 0.5f);
        EXPECT_FLOAT_EQ(hint->bubble->getPositionX(),
                        c.atLeftEdge ? box.origin.x : box.origin.x + box.size.width);
        EXPECT_FLOAT_EQ(hint->bubble->getPositionY(), box.origin.y + box.size.height / 2);
        hint->hideHint();
    }
    // The end is reported once, at the hide after the last step and not at the earlier ones; the
    // overlay has then also left its parent.
    EXPECT_EQ(hint->ended, 1);
    EXPECT_EQ(hint->getParent(), nullptr);
}

TEST_F(HospitalSceneTest, EmptyStepListShowsNothingAndEndsAtTheFirstHide) {
    TestHint* hint = TestHint::create();
    scene()->addChild(hint);
    // Hidden directly, because hideHint on an empty list would already count as the end.
    hint->setVisible(false);
    hint->showHint();
    EXPECT_FALSE(hint->isVisible());
    hint->hideHint();
    EXPECT_EQ(hint->ended, 1);
}

}  // namespace
