// The hospital's play loop: whole levels played with taps through the event dispatcher, from the
// opening show to the level-finish popup.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "activities/ActivityPopup.h"
#include "activities/BPCheckUp.h"
#include "activities/DiabetesCheckup.h"
#include "activities/HeartbeatCheckup.h"
#include "activities/PreganancyCheckUp.h"
#include "activities/Sonography.h"
#include "activities/StretchCreamPopup.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/hospital/Phase1.h"
#include "areas/hospital/Phase1Config.h"
#include "areas/hospital/Phase1Hint.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "frontend/LevelFinishPopup.h"
#include "frontend/PauseScreen.h"
#include "hud/Balances.h"
#include "hud/TopPanel.h"
#include "hud/Tunings.h"
#include "hud/UpgradePopup.h"
#include "players/HospitalPlayer.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

class HospitalPlayTest : public ektest::AreaPlayTest<ektest::HospitalPlayer> {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase1();
    }

    Phase1* build(int level) { return openPlayScene<Phase1>(1, level); }

    // A level under way without its spawner: the clock runs, the first customer is on her way.
    Phase1* startLevel(int level) {
        ek::Settings::getInstance().setBoolForKey("Phase1Config_HintShow_1", true);
        for (int type = 1; type <= 9; ++type) Phase1Config::setUpgradeStatus(type, 1);
        area = build(level);
        if (UpgradePopup* shop = area->getUpgradePopup()) shop->HidePopup();
        advance(4.2f);
        area->unschedule("CustomerSpawner");
        return area;
    }

    // A new customer put at `point` with `needs`, standing still.
    Character* place(int point, const std::vector<int>& needs) {
        area->CharacterEntry(0);
        tick();
        Character* customer = area->customersOnStage().back();
        hold(customer, point);
        customer->setCharacterActivity(needs);
        return customer;
    }

    void hold(Character* character, int point) { holdAt(area, character, point, 3); }

    void ready(int item) { readyInStock(area, item); }
};

// Level 1 on its first play: the tutorial's patient guided step by step, then the rest of the level.
TEST_F(HospitalPlayTest, LevelOneWithItsTutorialPlaysToTheFinishPopup) {
    const int coinsBefore = getTotalCoins();
    area = build(1);
    ASSERT_TRUE(
        runUntil([this] { return area->isTutorialActive() && !area->customersOnStage().empty(); }, 5));
    Character* patient = area->customersOnStage().front();
    Phase1Hint* hint = area->getHint();
    ASSERT_NE(hint, nullptr);
    // A step shown, its spot open to a tap again (1.5 s after the last tap let through).
    const auto step = [hint](const char* text) {
        return hint->isVisible() && hint->stepLabel->getString() == text && hint->tapArmed;
    };

    // 7: the patient on waiting chair 1.
    ASSERT_TRUE(runUntil([&] { return waiting(patient) && step("Tap on the patient."); }));
    tapNode(patient->frontSit);
    EXPECT_EQ(area->getSelectedCustomer(), patient);
    ASSERT_TRUE(step("Tap on the chair."));  // a selection re-arms the spot at once
    // 1: treatment chair 1 sends her there; seated, she shows the injection.
    tapChair(1);
    EXPECT_EQ(patient->getDestination(), 1);
    ASSERT_TRUE(runUntil([&] { return waiting(patient) && step("Go and take the right tool."); }));
    EXPECT_EQ(patient->getActivity(), 27);
    // 27: the worker fetches the injection; then chair 1 again and he gives it.
    tapTool(27);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{27}));
    ASSERT_TRUE(runUntil([&] { return step("Tap on the chair."); }));
    tapChair(1);
    // 31: medicine 1 fetched and given on the chair.
    ASSERT_TRUE(runUntil([&] { return step("Go and take the right tool."); }));
    EXPECT_EQ(patient->needs, (std::vector<int>{31}));
    tapTool(31);
    ASSERT_TRUE(runUntil([&] { return step("Tap on the chair."); }));
    tapChair(1);
    // 35: she waits in the cash queue; the tap on the counter ends the tutorial.
    ASSERT_TRUE(runUntil([&] { return step("Now cash out the patient at the cash counter."); }));
    EXPECT_EQ(patient->getDestination(), 56);
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    tapNode(area->cashCounterParts[0]);
    EXPECT_FALSE(area->isTutorialActive());
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    ASSERT_TRUE(runUntil([&] { return area->getTopPanel()->getTotalCustomerServed() == 1; }));

    // The other three customers, then the level's end.
    ASSERT_TRUE(playToTheEnd(400));
    LevelFinishPopup* popup = finishPopup();
    TopPanel* hud = area->getTopPanel();
    EXPECT_TRUE(popup->isShown());
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    EXPECT_EQ(hud->getTotalCustomerServed(), 4);
    EXPECT_EQ(area->getCustomersEntered(), 4);
    EXPECT_EQ(popup->getServed(), 4);
    EXPECT_EQ(popup->getPercentage(), static_cast<int>(hud->getPercentageOfTopPanel()));
    // The patient paid 11 (two needs and her tip), each of the others at least 6.
    EXPECT_GE(hud->levelCoinCount, 11 + 3 * 6);
    EXPECT_EQ(popup->getLevelCoins(), hud->levelCoinCount);
    EXPECT_EQ(getTotalCoins() - coinsBefore, hud->levelCoinCount);
    advance(5);
    EXPECT_EQ(getTotalCoins() - coinsBefore, hud->levelCoinCount);
}

// Level 3: the upgrade shop first, then customers whose lists hold the heartbeat check-up, played
// in its popup.
TEST_F(HospitalPlayTest, LevelThreeWithCheckUpPopupsPlaysToTheFinishPopup) {
    ek::Settings::getInstance().setBoolForKey("Phase1Config_HintShow_1", true);
    const int coinsBefore = getTotalCoins();
    area = build(3);
    UpgradePopup* shop = area->getUpgradePopup();
    ASSERT_NE(shop, nullptr);
    advance(6.5f);  // the tips card covers the shop on its first showing and is gone by 6.2 s
    tapNode(shop->playButton);
    ASSERT_TRUE(runUntil([this] { return area->getTopPanel()->isClockRunning(); }, 6));

    ASSERT_TRUE(playToTheEnd(600));
    LevelFinishPopup* popup = finishPopup();
    TopPanel* hud = area->getTopPanel();
    EXPECT_GE(popupsPlayed, 1);
    EXPECT_FALSE(area->isClosingTime());
    EXPECT_EQ(hud->getTotalCustomerServed(), 8);
    EXPECT_EQ(area->getCustomersEntered(), 8);
    EXPECT_EQ(popup->getServed(), 8);
    EXPECT_TRUE(popup->isShown());
    EXPECT_EQ(popup->getPercentage(), static_cast<int>(hud->getPercentageOfTopPanel()));
    // Three needs of 5 coins and a tip each at least.
    EXPECT_GE(hud->levelCoinCount, 8 * 11);
    EXPECT_EQ(popup->getLevelCoins(), hud->levelCoinCount);
    EXPECT_EQ(getTotalCoins() - coinsBefore, hud->levelCoinCount);
    advance(5);
    EXPECT_EQ(getTotalCoins() - coinsBefore, hud->levelCoinCount);
    // Stations stay clean here: the cleaning bubbles never came up.
    for (int i = 0; i < 3; ++i) {
        for (CleaningPopup* bubble : {area->chairCleaningBubbles[i], area->bedCleaningBubbles[i]}) {
            ASSERT_NE(bubble, nullptr);
            EXPECT_FLOAT_EQ(bubble->popupBack->getScale(), 0.0f);
        }
    }
    EXPECT_EQ(area->chairCleaningBubbles[0]->getParent(), area->clinicChairs[0]);
    EXPECT_EQ(area->chairCleaningBubbles[0]->getPosition(), ek::Vec2(93, 231));
    EXPECT_EQ(area->bedCleaningBubbles[0]->getParent(), area->bedGroups[0].dirt);
    EXPECT_EQ(area->bedCleaningBubbles[0]->getPosition(), ek::Vec2(53, 39));
}

// --- taps ---

TEST_F(HospitalPlayTest, ASelectedCustomerGoesToTheChairTappedAboveY417) {
    startLevel(2);
    Character* customer = area->customersOnStage().front();
    ASSERT_TRUE(runUntil([&] { return waiting(customer); }));
    customer->setCharacterActivity({1, 27});
    // The injection's tap box (grown by 50) covers chair 1 below y 497: out of the way.
    area->injectionTool->setVisible(false);
    tapNode(customer->frontSit);
    EXPECT_EQ(area->getSelectedCustomer(), customer);
    EXPECT_EQ(area->selectedCustomerTag, customer->getTag());
    EXPECT_TRUE(customer->frontSitGlow->isVisible());
    // Chair 1 spans y 413 to 573: at 415 it does not take her.
    tapArea(ek::Vec2(365, 415));
    EXPECT_EQ(customer->getDestination(), 7);
    tapArea(ek::Vec2(365, 430));
    EXPECT_EQ(customer->getDestination(), 1);
    EXPECT_TRUE(customer->isWalking());
    EXPECT_EQ(area->selectedCustomerTag, -1);
    EXPECT_EQ(area->getSelectedCustomer(), nullptr);
    EXPECT_TRUE(area->moveQueueCustomers.empty());
    EXPECT_TRUE(area->workerJobs.empty());
    ASSERT_TRUE(runUntil([&] { return waiting(customer); }));
    EXPECT_EQ(customer->needs, (std::vector<int>{27}));
}

TEST_F(HospitalPlayTest, ASelectedCustomerGoesOnlyToAFreeStationOfHerNeed) {
    struct Case {
        int need;
        int station;  // chairs 1 to 3, beds 4 to 6
        int destination;
    };
    const Case cases[] = {
        {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6},
        {2, 4, 7}, {5, 2, 7},  // a bed need does not take a chair, nor a chair need a bed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "need " << c.need << ", station " << c.station);
        startLevel(2);
        Character* customer = area->customersOnStage().front();
        ASSERT_TRUE(runUntil([&] { return waiting(customer); }));
        customer->setCharacterActivity({c.need, 27});
        area->injectionTool->setVisible(false);
        tapNode(customer->frontSit);
        ASSERT_EQ(area->getSelectedCustomer(), customer);
        if (c.station <= 3) {
            tapChair(c.station);
        } else {
            tapBed(c.station);
        }
        EXPECT_EQ(customer->getDestination(), c.destination);
    }
}

TEST_F(HospitalPlayTest, ChairThreeTakesACustomerOnlyLeftOfX698) {
    startLevel(2);
    Character* customer = area->customersOnStage().front();
    ASSERT_TRUE(runUntil([&] { return waiting(customer); }));
    customer->setCharacterActivity({1, 27});
    tapNode(customer->frontSit);
    tapArea(ek::Vec2(720, 500));  // chair 3 spans x 580 to 740
    EXPECT_EQ(customer->getDestination(), 7);
    EXPECT_TRUE(area->workerJobs.empty());  // nor is it a job for the worker
    tapArea(ek::Vec2(690, 500));
    EXPECT_EQ(customer->getDestination(), 3);
}

TEST_F(HospitalPlayTest, MedicineCustomerIsNotSelectedHerChairCallsTheWorker) {
    startLevel(2);
    Character* customer = area->customersOnStage().front();
    ASSERT_TRUE(runUntil([&] { return waiting(customer); }));
    customer->setCharacterActivity({31});
    tapNode(customer->frontSit);
    EXPECT_EQ(area->getSelectedCustomer(), nullptr);
    EXPECT_FALSE(customer->frontSitGlow->isVisible());
    EXPECT_EQ(area->workerJobs, (std::vector<int>{7}));
    EXPECT_TRUE(area->waitingChairTicks[0]->isVisible());
}

TEST_F(HospitalPlayTest, StationAndToolTapsQueueJobsInTapOrderWithoutRepeatingTheLast) {
    startLevel(2);
    area->getWorker()->setDoctorOnWork(true);  // busy: taps only add jobs
    area->injectionTool->setVisible(false);    // its tap box covers chair 1 below y 497
    tapArea(ek::Vec2(365, 470));               // chair 1 below y 481: no job
    EXPECT_TRUE(area->workerJobs.empty());
    area->injectionTool->setVisible(true);
    tapChair(1);
    tapChair(1);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{1}));
    EXPECT_TRUE(area->chairTicks[0]->isVisible());
    tapTool(27);
    tapChair(1);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{1, 27, 1}));
    EXPECT_TRUE(area->injectionTool->getChildByTag(8989)->isVisible());
    // The cash counter with the worker elsewhere: 35 once.
    tapNode(area->cashCounterParts[0]);
    tapNode(area->cashCounterParts[0]);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{1, 27, 1, 35}));
    EXPECT_TRUE(area->cashCounterParts[1]->getChildByTag(8989)->isVisible());
    EXPECT_TRUE(logged("TT - DoctorActivity BUSY"));
    // Free again, he walks to the first.
    area->getWorker()->setDoctorOnWork(false);
    area->DoctorActivity();
    EXPECT_TRUE(area->getWorker()->isWalking());
    EXPECT_EQ(area->getWorker()->getDestination(), 1);
    EXPECT_TRUE(logged("TT - DoctorActivity 1"));
}

// A child taps a tool where she sees it: at its centre. The tools' tap boxes are grown and overlap,
// so the first in the test order must not take a tap on the next one's centre.
TEST_F(HospitalPlayTest, EachToolTappedAtItsCentreQueuesItsOwnJob) {
    struct Row {
        const char* tool;
        ek::Sprite* Phase1::*member;
        int job;
    };
    const Row rows[] = {
        {"thermometer", &Phase1::thermometerTool, 28}, {"heartbeat", &Phase1::heartbeatTool, 24},
        {"stretch cream", &Phase1::creamTool, 25},     {"blood pressure", &Phase1::bpTool, 21},
        {"diabetes", &Phase1::diabetesTool, 23},       {"pregnancy", &Phase1::pregnancyTool, 26},
        {"syrup", &Phase1::syrupTool, 30},             {"injection", &Phase1::injectionTool, 27},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tool);
        startLevel(30);
        area->getWorker()->setDoctorOnWork(true);  // busy: the tap only queues the job
        ek::Sprite* tool = area->*row.member;
        ASSERT_TRUE(tool->isVisible());
        tapNode(tool);
        EXPECT_EQ(area->workerJobs, (std::vector<int>{row.job}));
    }
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("medicine " + std::to_string(n));
        startLevel(30);
        area->getWorker()->setDoctorOnWork(true);
        ASSERT_TRUE(area->medicines[n - 1]->isVisible());
        tapNode(area->medicines[n - 1]);
        EXPECT_EQ(area->workerJobs, (std::vector<int>{30 + n}));
    }
}

TEST_F(HospitalPlayTest, AToolTappedWithAFullPanelShakesTheHudAndQueuesNothing) {
    startLevel(2);
    TopPanel* hud = area->getTopPanel();
    while (hud->isExistInStockPanel()) ASSERT_GE(hud->addItemInStock(31), 0);
    tapTool(27);
    EXPECT_TRUE(area->workerJobs.empty());
    EXPECT_FALSE(area->injectionTool->getChildByTag(8989)->isVisible());
    EXPECT_TRUE(ek::Settings::getInstance().getBoolForKey("IsStorageHint"));  // the shake's hint
}

// --- the worker's jobs ---

TEST_F(HospitalPlayTest, AFetchedToolIsReadyHalfASecondAfterTheWorkerArrives) {
    startLevel(2);
    Character* worker = area->getWorker();
    tapTool(27);
    ASSERT_TRUE(runUntil([&] { return area->workerJobs.empty(); }));
    const double arrived = now();
    EXPECT_EQ(worker->getDestination(), 27);
    EXPECT_FALSE(area->injectionTool->getChildByTag(8989)->isVisible());
    EXPECT_TRUE(worker->isDoctorOnWork());
    EXPECT_FALSE(area->getTopPanel()->isMedicineExist(27));
    ASSERT_TRUE(runUntil([&] { return area->getTopPanel()->isMedicineExist(27); }, 2));
    EXPECT_NEAR(now() - arrived, 0.5, 0.05);
    ASSERT_TRUE(runUntil([&] { return !worker->isDoctorOnWork(); }, 5));
}

TEST_F(HospitalPlayTest, WorkerArrivalCarriesOutTheFrontJob) {
    startLevel(20);
    Character* worker = area->getWorker();
    struct Case {
        const char* what;
        int job;
        int customerPoint;  // 0: nobody there
        std::vector<int> needs;
        int readyItem;  // 0: nothing in the panel
        bool busy;      // the worker at work right after the arrival
        std::vector<int> needsLeft;
    };
    const Case cases[] = {
        {"chair, item ready", 1, 1, {27, 31}, 27, true, {31}},
        {"chair, item not ready", 1, 1, {27, 31}, 0, false, {27, 31}},
        {"chair, nobody", 2, 0, {}, 0, false, {}},
        {"bed, sonography needs no item", 4, 4, {22}, 0, true, {22}},
        {"bed, item not ready", 5, 5, {30}, 0, false, {30}},
        {"waiting chair, medicine ready", 7, 7, {32}, 32, true, {}},
        {"waiting chair, medicine not ready", 8, 8, {33}, 0, false, {33}},
        {"weight machine, nobody", 29, 0, {}, 0, false, {}},
        {"fetch", 25, 0, {}, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Character* customer : area->customersOnStage()) {
            area->getStationTable()->setCharacter(customer->getDestination(), nullptr, -1);
            customer->removeFromParent();
        }
        TopPanel* hud = area->getTopPanel();
        for (int slot = 0; slot < hud->slotCount; ++slot) {
            hud->slotIcons[slot]->setVisible(false);
            hud->slotIcons[slot]->setOpacity(0);
            hud->slotItems[slot] = -1;
        }
        Character* customer = c.customerPoint ? place(c.customerPoint, c.needs) : nullptr;
        if (c.readyItem) ready(c.readyItem);
        if (c.job == 25) {  // tapped: waiting in the panel
            const int slot = hud->addItemInStock(25);
            hud->slotIcons[slot]->setVisible(true);
            hud->slotIcons[slot]->setOpacity(150);
        }
        worker->stopAllActions();
        worker->setDoctorOnWork(false);
        hold(worker, c.customerPoint ? c.customerPoint : c.job);
        area->workerJobs = {c.job};
        area->CharacterReachedAtDesination(3, worker, worker);
        EXPECT_TRUE(area->workerJobs.empty());
        EXPECT_EQ(worker->isDoctorOnWork(), c.busy);
        if (customer) {
            EXPECT_EQ(customer->needs, c.needsLeft);
        }
        if (c.job == 25) {
            advance(0.6f);
            EXPECT_TRUE(hud->isMedicineExist(25));
        }
        advance(6);  // whatever started runs out; no popup stays open for the next row
        for (ek::Node* child : area->getChildren()) {
            if (dynamic_cast<ActivityPopup*>(child)) child->removeFromParent();
        }
        worker->setDoctorOnWork(false);
    }
}

TEST_F(HospitalPlayTest, AMedicineGivenOnAWaitingChairSendsHerToPayAfterTheWorkersAnimation) {
    startLevel(2);
    Character* customer = place(7, {31});
    ready(31);
    tapNode(area->waitingChairs[0]);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{7}));
    ASSERT_TRUE(runUntil([&] { return area->workerJobs.empty(); }));
    EXPECT_TRUE(customer->needs.empty());
    EXPECT_EQ(customer->getTotalCoins(), 5);
    EXPECT_FALSE(area->getTopPanel()->isMedicineExist(31));
    EXPECT_EQ(customer->getDestination(), 7);
    ASSERT_TRUE(runUntil([&] { return customer->getDestination() >= 56; }, 5));
    EXPECT_EQ(customer->getDestination(), 56);
    EXPECT_FALSE(area->getWorker()->isDoctorOnWork());
}

TEST_F(HospitalPlayTest, AtAWaitingChairWithoutHerMedicineTheWorkerCrossesHisArmsAndThePanelShakes) {
    startLevel(2);
    ASSERT_FALSE(ek::Settings::getInstance().getBoolForKey("IsStorageHint"));
    Character* customer = place(7, {31});
    Character* worker = area->getWorker();
    tapNode(area->waitingChairs[0]);
    ASSERT_EQ(area->workerJobs, (std::vector<int>{7}));
    ASSERT_TRUE(runUntil([&] { return area->workerJobs.empty(); }));
    ASSERT_NE(worker->extraPose, nullptr);
    EXPECT_TRUE(worker->extraPose->isVisible());
    EXPECT_FALSE(worker->extraPose->isFlippedX());
    EXPECT_EQ(worker->extraPose->getPosition(), ek::Vec2(-30, -15));
    EXPECT_TRUE(ek::Settings::getInstance().getBoolForKey("IsStorageHint"));  // the panel's hint
    EXPECT_EQ(customer->needs, (std::vector<int>{31}));
    EXPECT_FALSE(worker->isDoctorOnWork());
}

TEST_F(HospitalPlayTest, AJobWhoseWalkIsRefusedIsDroppedAndTheNextOneRuns) {
    startLevel(2);
    ek::TMXLayer* layer = area->walkLayer;
    ASSERT_NE(layer, nullptr);
    Character* worker = area->getWorker();
    // A wall tile of the map put under the injection's place.
    uint32_t wall = 0;
    const ek::Size size = area->tileMap->getMapSize();
    for (int x = 0; x < size.width && !wall; ++x) {
        for (int y = 0; y < size.height && !wall; ++y) {
            if (worker->isWallAtTileCoord(ek::Vec2(x, y))) wall = layer->getTileGIDAt(ek::Vec2(x, y));
        }
    }
    ASSERT_NE(wall, 0u);
    const ek::Vec2 target =
        worker->tileCoordForPosition(area->getStationTable()->getDestinationPoints(27, true));
    // The worker walks a copy of the layer with a wall there.
    std::vector<uint32_t> tiles = layer->getTiles();
    tiles[static_cast<std::size_t>(target.y * layer->getLayerSize().width + target.x)] = wall;
    worker->tileLayer =
        ek::TMXLayer::create("Background", layer->getLayerSize(), layer->getMapTileSize(), tiles);
    ASSERT_TRUE(worker->isWallAtTileCoord(target));

    area->getWorker()->setDoctorOnWork(true);
    tapTool(27);
    tapChair(1);
    area->getWorker()->setDoctorOnWork(false);
    area->DoctorActivity();
    EXPECT_TRUE(logged("TT - DoctorActivity: job 27 dropped"));
    EXPECT_FALSE(area->injectionTool->getChildByTag(8989)->isVisible());
    EXPECT_EQ(area->workerJobs, (std::vector<int>{1}));
    EXPECT_TRUE(worker->isWalking());
    EXPECT_EQ(worker->getDestination(), 1);
}

// --- treatments ---

template <class Popup>
bool is(const ActivityPopup* popup) {
    return dynamic_cast<const Popup*>(popup) != nullptr;
}

TEST_F(HospitalPlayTest, EachNeedStopsTheClockAndIsBookedWhenItsRowSays) {
    enum Booked { kAtStart, kAtReport, kAfterReport };
    struct Row {
        int need;
        int point;
        bool clockStopsAtStart;
        bool (*popup)(const ActivityPopup*);  // null: an animation only
        bool clockStopsAtOpen;
        Booked booked;
        const char* logLine;
    };
    const Row rows[] = {
        {21, 4, true, is<BPCheckUp>, true, kAfterReport, "BLOODPRESSURE"},
        {22, 5, false, is<Sonography>, true, kAfterReport, "SONOGRAPHY"},
        {23, 1, false, is<DiabetesCheckup>, true, kAtReport, "DIABETES"},
        {24, 2, false, is<HeartbeatCheckup>, false, kAfterReport, "HEARTBEAT"},
        {25, 6, true, is<StretchCreamPopup>, true, kAtReport, "STRETCHCREAM"},
        {26, 3, false, is<PreganancyCheckUp>, true, kAtReport, "PREGANANCY"},
        {27, 1, false, nullptr, false, kAtStart, "INJECTION"},
        {28, 2, false, nullptr, false, kAtStart, "THERMOMETER"},
        {30, 4, false, nullptr, false, kAtStart, "SYRUP"},
        {33, 3, false, nullptr, false, kAtStart, "MEDICINE"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.need);
        startLevel(20);
        TopPanel* hud = area->getTopPanel();
        Character* worker = area->getWorker();
        Character* customer = place(row.point, {row.need, 31});
        hold(worker, row.point);
        if (row.need != 22) ready(row.need);
        ASSERT_TRUE(hud->isClockRunning());

        area->StartTreatment(customer);
        EXPECT_TRUE(logged(row.logLine));
        EXPECT_TRUE(worker->isDoctorOnWork());
        EXPECT_EQ(hud->isClockRunning(), !row.clockStopsAtStart);
        EXPECT_EQ(customer->needs.front() != row.need, row.booked == kAtStart);
        if (row.need != 22) {
            EXPECT_FALSE(hud->isMedicineExist(row.need));  // the item is used
        }
        if (!row.popup) {
            ASSERT_TRUE(runUntil([&] { return !worker->isDoctorOnWork(); }, 5));
            EXPECT_TRUE(hud->isClockRunning());
            EXPECT_EQ(customer->needs, (std::vector<int>{31}));
            EXPECT_EQ(customer->getTotalCoins(), 5);
            continue;
        }
        ASSERT_TRUE(runUntil([&] { return openPopup() != nullptr; }, 6));
        ActivityPopup* popup = openPopup();
        EXPECT_TRUE(row.popup(popup));
        EXPECT_EQ(popup->getLocalZOrder(), 10000);
        EXPECT_EQ(popup->getTag(), -1);  // no tag
        EXPECT_EQ(hud->isClockRunning(), !row.clockStopsAtOpen);
        EXPECT_EQ(customer->needs.front(), row.need);
        EXPECT_TRUE(worker->isDoctorOnWork());

        // The report, as the popup makes it before it leaves.
        area->onActivityDone(ek::WeakPtr<Character>(customer));
        popup->removeFromParent();
        EXPECT_TRUE(hud->isClockRunning());
        EXPECT_EQ(customer->needs.front() != row.need, row.booked == kAtReport);
        ASSERT_TRUE(runUntil([&] { return !worker->isDoctorOnWork(); }, 5));
        EXPECT_EQ(customer->needs, (std::vector<int>{31}));
        EXPECT_EQ(customer->getTotalCoins(), 5);
    }
}

TEST_F(HospitalPlayTest, SideTreatmentsStandTheWorkerBesideHerStationAndPlaceTheBpMachine) {
    struct Row {
        int need;
        int point;  // chairs 1 to 3, beds 4 to 6
        ek::Vec2 side;
        ek::Vec2 machine;  // need 21 only
    };
    const Row rows[] = {
        {21, 4, {35, 0}, {97, 24}},  {21, 5, {35, 0}, {94, 21}},  {21, 6, {-30, 0}, {94, 24}},
        {24, 1, {15, 15}, {}},       {24, 2, {15, 15}, {}},       {24, 3, {10, 15}, {}},
        {27, 1, {15, 10}, {}},       {27, 2, {20, 10}, {}},       {27, 3, {10, 10}, {}},
        {28, 1, {15, -30}, {}},      {28, 2, {20, -30}, {}},      {28, 3, {13, -30}, {}},
        {30, 4, {10, 0}, {}},        {30, 5, {15, 0}, {}},        {30, 6, {-10, 0}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "need " << row.need << " at " << row.point);
        startLevel(20);
        Character* worker = area->getWorker();
        Character* customer = place(row.point, {row.need, 31});
        hold(worker, row.point);
        ready(row.need);
        area->StartTreatment(customer);
        ASSERT_NE(worker->side, nullptr);
        EXPECT_TRUE(worker->side->isVisible());
        EXPECT_EQ(worker->side->getPosition(), row.side);
        if (row.need == 21) {
            ASSERT_NE(customer->bpMachine, nullptr);
            EXPECT_TRUE(customer->bpMachine->isVisible());
            EXPECT_EQ(customer->bpMachine->getPosition(), row.machine);
        }
    }
}

TEST_F(HospitalPlayTest, ASyrupAsHerLastNeedSendsHerToPayOnceTheAnimationHasRun) {
    startLevel(20);
    Character* worker = area->getWorker();
    Character* customer = place(4, {30});
    hold(worker, 4);
    ready(30);
    area->StartTreatment(customer);
    EXPECT_TRUE(customer->needs.empty());
    EXPECT_EQ(customer->getDestination(), 4);
    ASSERT_TRUE(runUntil([&] { return !worker->isDoctorOnWork(); }, 5));
    EXPECT_GE(customer->getDestination(), 56);
    EXPECT_LE(customer->getDestination(), 65);
}

TEST_F(HospitalPlayTest, NoTreatmentWithoutTheItemOrApartFromTheWorker) {
    startLevel(20);
    Character* worker = area->getWorker();
    Character* customer = place(1, {27, 31});
    hold(worker, 1);
    area->StartTreatment(customer);  // nothing in the panel
    EXPECT_FALSE(worker->isDoctorOnWork());
    EXPECT_EQ(customer->needs.front(), 27);
    ready(27);
    hold(worker, 2);
    area->StartTreatment(customer);  // he stands at another chair
    EXPECT_FALSE(worker->isDoctorOnWork());
    EXPECT_EQ(customer->needs.front(), 27);
    hold(worker, 1);
    area->StartTreatment(customer);
    EXPECT_TRUE(worker->isDoctorOnWork());
}

// --- cash-out and level end ---

TEST_F(HospitalPlayTest, TheCashQueuePaysOneCustomerEvery0_7SecondsWithCombosAtTwoAndFour) {
    struct Case {
        int queued;
        int cashoutCombos;
        int threeX;
    };
    const Case cases[] = {{1, 0, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queued);
        startLevel(20);
        Character* worker = area->getWorker();
        for (Character* first : area->customersOnStage()) hold(first, 60);
        std::vector<Character*> queue = area->customersOnStage();
        while (static_cast<int>(queue.size()) < c.queued) queue.push_back(place(56 + int(queue.size()), {}));
        hold(worker, 35);
        const int combos = counter("addAchivementCashoutCombo");
        const int threeX = counter("addAchivement3XActivity");
        TopPanel* hud = area->getTopPanel();

        area->CoinCollect();
        const double start = now();
        EXPECT_EQ(counter("addAchivementCashoutCombo") - combos, c.cashoutCombos);
        EXPECT_EQ(counter("addAchivement3XActivity") - threeX, c.threeX);
        EXPECT_FALSE(area->isTouchEnabled());
        EXPECT_TRUE(worker->isDoctorOnWork());
        for (int k = 1; k <= c.queued; ++k) {
            ASSERT_TRUE(runUntil([&] { return hud->getTotalCustomerServed() == k; }, 2));
            EXPECT_NEAR(now() - start, 0.7 * (k - 1), 0.02) << "payment " << k;
        }
        ASSERT_TRUE(runUntil([&] { return area->isTouchEnabled(); }, 2));
        EXPECT_NEAR(now() - start, 0.7 * c.queued, 0.02);
        EXPECT_FALSE(worker->isDoctorOnWork());
        // Each pays once: a second cash-out while they leave pays nobody again.
        area->CoinCollect();
        advance(3);
        EXPECT_EQ(hud->getTotalCustomerServed(), c.queued);
    }
}

// As she pays, the customer goes back to her idle (the other areas leave the payer's pose alone).
TEST_F(HospitalPlayTest, ThePayingCustomerGoesBackToHerIdle) {
    startLevel(2);
    Character* customer = area->customersOnStage().front();
    hold(customer, 56);
    customer->needs = {98};
    hold(area->getWorker(), 35);
    advance(1.0f);
    stopPoses(customer);
    area->CoinCollect();
    advance(0.1f);
    EXPECT_GT(poseActions(customer), 0);
}

// As she pays, the worker stands at the till in his side view, where he stands, and types.
TEST_F(HospitalPlayTest, AsShePaysTheWorkerTypesAtTheTillInHisSideView) {
    startLevel(2);
    Character* customer = area->customersOnStage().front();
    hold(customer, 56);
    customer->needs = {98};
    Character* worker = area->getWorker();
    advance(1.0f);
    const ek::Vec2 rest = sideAtRest(worker);
    worker->ShowCrossCharacter({0, 0}, true);
    tapNode(area->cashCounterParts[0]);
    ASSERT_TRUE(runUntil([&] { return showsFrame(worker->side, "Doctor_Side_Typing_2.png"); }, 10));
    EXPECT_TRUE(area->hasPaid(customer));
    EXPECT_TRUE(worker->side->isVisible());
    EXPECT_EQ(worker->side->getPosition(), rest);
}

TEST_F(HospitalPlayTest, NearlyOutOfPatienceShePaysHalfHerCoinsRoundedUp) {
    struct Case {
        int coins;
        float percent;
        int paid;
    };
    const Case cases[] = {{15, 14, 8}, {15, 15, 15}, {5, 3, 3}, {10, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(PlayArea::payableCoins(c.coins, c.percent), c.paid);
        startLevel(2);  // a target of 36 coins
        Character* customer = area->customersOnStage().front();
        hold(customer, 56);
        customer->needs = {98};
        customer->totalCoins = c.coins;
        customer->bubble->progressEnabled = false;
        customer->bubble->PauseProgress();
        customer->bubble->mainProgress->setPercentage(c.percent);
        hold(area->getWorker(), 35);
        TopPanel* hud = area->getTopPanel();
        const float before = hud->coinProgress;
        area->CoinCollect();
        advance(0.25f);
        EXPECT_FLOAT_EQ(hud->coinProgress, before);
        advance(0.1f);  // her coins at 0.3 s; her tip comes after its own flight
        EXPECT_NEAR(hud->coinProgress - before, c.paid * 100.0f / 36.0f, 0.01f);
    }
}

// Level 20, paused through the HUD's pause button in the middle of a customer's green phase and
// resumed from the pause popup: her patience goes on where it stood, the green bar first.
TEST_F(HospitalPlayTest, APauseInTheGreenPhaseCostsNoPatience) {
    startLevel(20);
    advance(1.0f);  // the pause button answers 5 s after the build
    Character* customer = place(7, {24});
    customer->ShowThinkingPopup(ek::Vec2(0, 0), true);
    CharacterPopup* bubble = customer->bubble;
    const float pace = getGreenProgressPassionsOfCusomer(20);  // seconds per percent
    advance(1.0f + 40.0f * pace);
    const float green = bubble->popupProgress->getPercentage();
    ASSERT_NEAR(green, 60.0f, 1.0f);
    TopPanel* hud = area->getTopPanel();
    ASSERT_EQ(hud->pauseButton->getOpacity(), 255);
    tapNode(hud->pauseButton);
    advance(2.0f);
    PauseScreen* pause = nullptr;
    for (ek::Node* child : hud->getChildren()) {
        if (!pause) pause = dynamic_cast<PauseScreen*>(child);
    }
    ASSERT_NE(pause, nullptr);
    advance(5.0f);
    EXPECT_NEAR(bubble->popupProgress->getPercentage(), green, 0.5f);
    tapNode(pause->getResumeButton());
    ASSERT_TRUE(runUntil([&] { return bubble->popupProgress->getNumberOfRunningActions() > 0; }, 2.0f));
    const float resumedAt = bubble->popupProgress->getPercentage();
    EXPECT_NEAR(resumedAt, green, 0.5f);
    // The heart bar waits while the green time left runs out, then drains with its hearts.
    advance(resumedAt * pace - 0.5f);
    EXPECT_GT(bubble->popupProgress->getPercentage(), 0.0f);
    EXPECT_FLOAT_EQ(bubble->getPercentage(), 100.0f);
    advance(2.0f);
    EXPECT_FLOAT_EQ(bubble->popupProgress->getPercentage(), 0.0f);
    EXPECT_LT(bubble->getPercentage(), 100.0f);
    EXPECT_NE(bubble->mainProgressBack->getChildByTag(555), nullptr);
}

TEST_F(HospitalPlayTest, PowerOneServesEveryoneAndOneWhoWasWalkingPaysOnArrival) {
    startLevel(2);
    Character* walking = area->customersOnStage().front();
    hold(walking, 7);
    walking->setCharacterActivity({1, 27});
    Character* seated = place(8, {31});

    area->DirectCustomerToCashCounter();
    EXPECT_TRUE(walking->needs.empty());
    EXPECT_TRUE(seated->needs.empty());
    EXPECT_EQ(walking->getTotalCoins(), 5);
    EXPECT_EQ(seated->getTotalCoins(), 5);
    // A walk under way when the power's call to the cash queue comes (walks here take under 1 s).
    advance(0.9f);
    walking->moveTowardUsingConfig(1, walking, false);
    advance(0.15f);
    ASSERT_TRUE(walking->isWalking());
    EXPECT_EQ(walking->getDestination(), 1);  // the call passed her by
    EXPECT_EQ(seated->getDestination(), 56);

    // Arrived at the chair with nothing left to do, she goes to pay after all.
    ASSERT_TRUE(runUntil([&] { return walking->getDestination() != 1; }, 10));
    EXPECT_EQ(walking->getDestination(), 57);
    // In the cash queue an empty list is what it should be: she waits there to pay.
    ASSERT_TRUE(runUntil([&] { return !walking->isWalking(); }, 10));
    advance(2);
    EXPECT_EQ(walking->getDestination(), 57);
    EXPECT_EQ(walking->getRole(), 2);
    EXPECT_EQ(walking->needs, (std::vector<int>{98}));
}

TEST_F(HospitalPlayTest, PowerOneTappedWhileAPaidCustomerLeavesLetsHerGo) {
    PowerUp = 1;
    startLevel(2);
    Character* paying = area->customersOnStage().front();
    hold(paying, 56);
    paying->setCharacterActivity({});
    hold(area->getWorker(), 35);
    expectPowerOneLetsAPaidCustomerGo(area);
}

TEST_F(HospitalPlayTest, TheLevelIsOverOnceAllHaveComeInAndTheStageIsEmpty) {
    startLevel(2);
    ASSERT_EQ(area->getCustomersEntered(), 1);
    Character* customer = area->customersOnStage().front();
    EXPECT_FALSE(area->isLevelOver(1));  // she is still on stage
    customer->removeFromParent();
    EXPECT_TRUE(area->isLevelOver(1));
    EXPECT_FALSE(area->isLevelOver(2));  // one more to come
    area->setClosingFlag();
    EXPECT_TRUE(area->isLevelOver(2));
}

TEST_F(HospitalPlayTest, ALevelWhereEveryoneLeavesUnservedStillEnds) {
    ek::Settings::getInstance().setBoolForKey("Phase1Config_HintShow_1", true);
    area = build(1);
    ASSERT_TRUE(runUntil([this] { return finishPopup() != nullptr; }, 900));
    EXPECT_EQ(area->getTopPanel()->getTotalCustomerServed(), 0);
    EXPECT_EQ(area->getCustomersEntered(), 4);
    EXPECT_EQ(finishPopup()->getPercentage(), 0);
    EXPECT_TRUE(area->customersOnStage().empty());
}

// --- faults ---

TEST_F(HospitalPlayTest, AReportWithoutItsCustomerFreesTheWorkerAndRestartsTheClock) {
    startLevel(20);
    Character* worker = area->getWorker();
    Character* customer = place(1, {23, 31});
    hold(worker, 1);
    ready(23);
    area->StartTreatment(customer);
    ASSERT_TRUE(runUntil([&] { return openPopup() != nullptr; }, 6));
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    area->workerJobs = {28};  // a job waiting for him
    area->onActivityDone(ek::WeakPtr<Character>());
    openPopup()->removeFromParent();
    EXPECT_FALSE(worker->isDoctorOnWork());
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    EXPECT_TRUE(area->isTouchEnabled());
    EXPECT_TRUE(worker->isWalking());
    EXPECT_EQ(worker->getDestination(), 28);
}

// Power 1 tapped while the doctor starts a check-up: her need is done, so no popup opens; the report
// comes as the popup would have, and the doctor is free for the cash-out with the clock running.
TEST_F(HospitalPlayTest, PowerOneInACheckUpsStartWindowOpensNoPopupAndReportsAtOnce) {
    for (int need : {21, 22, 23, 24, 25, 26}) {
        SCOPED_TRACE(need);
        PowerUp = 1;
        startLevel(20);
        TopPanel* hud = area->getTopPanel();
        ASSERT_NE(hud->powerButton, nullptr);
        Character* worker = area->getWorker();
        for (Character* first : area->customersOnStage()) hold(first, 60);
        Character* customer = place(2, {need, 31});
        hold(worker, 2);
        if (need != 22) ready(need);
        area->StartTreatment(customer);
        ASSERT_TRUE(worker->isDoctorOnWork());
        tapNode(hud->powerButton);
        EXPECT_FALSE(heldWithin([&] { return openPopup() != nullptr; }, 3.0f));
        EXPECT_FALSE(worker->isDoctorOnWork());
        EXPECT_TRUE(hud->isClockRunning());
        EXPECT_TRUE(area->isTouchEnabled());
        // Both wait in the cash queue, each in one place; the counter's tap cashes them out.
        ASSERT_TRUE(runUntil([&] { return !customer->isWalking() && customer->getDestination() >= 56; }, 5));
        tapNode(area->cashCounterParts[0]);
        EXPECT_TRUE(runUntil([&] { return area->customersOnStage().empty(); }, 15));
        EXPECT_EQ(hud->getTotalCustomerServed(), 2);
    }
}

class NoPopupPhase1 : public Phase1 {
public:
    static NoPopupPhase1* create() {
        auto* layer = new (std::nothrow) NoPopupPhase1();
        if (layer && layer->init()) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }

protected:
    ActivityPopup* makeActivityPopup(int) override { return nullptr; }
};

TEST_F(HospitalPlayTest, ACheckUpWhosePopupCannotBeMadeReportsAtOnce) {
    ek::Settings::getInstance().setBoolForKey("Phase1Config_HintShow_1", true);
    CurrentPhase = 1;
    CurrentLevel = 2;
    isIphone5 = true;
    NoPopupPhase1* scenePart = NoPopupPhase1::create();
    ASSERT_NE(scenePart, nullptr);
    scene()->addChild(scenePart);
    area = scenePart;
    advance(4.2f);
    area->unschedule("CustomerSpawner");
    Character* worker = area->getWorker();
    Character* customer = place(1, {24, 31});
    hold(worker, 1);
    ready(24);
    area->StartTreatment(customer);
    ASSERT_TRUE(runUntil([&] { return logged("the popup of need 24 could not be made"); }, 6));
    EXPECT_EQ(openPopup(), nullptr);
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    // As after any heartbeat report: the need is booked after the writing animation.
    ASSERT_TRUE(runUntil([&] { return !worker->isDoctorOnWork(); }, 5));
    EXPECT_EQ(customer->needs, (std::vector<int>{31}));
}

// From a check-up's report to her need being booked the worker is still with her (the writing
// animation after blood pressure and heartbeat). Quick taps on her and on her station in that gap
// open no second check-up and book nothing twice: she pays 5 coins a need once and leaves. With
// her next item ready the station's tap gives it to her once the check-up is booked.
TEST_F(HospitalPlayTest, TapsRightAfterACheckUpReportOpenNoSecondCheckUpAndSendHerToPayOnce) {
    const struct {
        int need;
        int point;
        int next;  // 0: none
    } rows[] = {{21, 4, 0}, {22, 5, 0},  {23, 1, 0},  {24, 2, 0},  {25, 6, 0},
                {26, 3, 0}, {24, 2, 27}, {24, 2, 28}, {21, 4, 31}, {25, 6, 30}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.need << " then " << row.next);
        startLevel(20);
        for (Character* other : area->customersOnStage()) {
            area->getStationTable()->setCharacter(other->getDestination(), nullptr, -1);
            other->removeFromParent();
        }
        TopPanel* hud = area->getTopPanel();
        Character* worker = area->getWorker();
        Character* customer =
            place(row.point, row.next ? std::vector<int>{row.need, row.next} : std::vector<int>{row.need});
        hold(worker, row.point);
        if (row.need != 22) ready(row.need);
        if (row.next) ready(row.next);
        const auto tapStation = [&] {
            if (row.point <= 3) {
                tapChair(row.point);
            } else {
                tapBed(row.point);
            }
        };
        // Near the top of her picture, clear of the tools' grown boxes.
        const auto tapHer = [&] {
            const ek::Rect box = worldBox(row.point <= 3 ? customer->frontSit : customer->bed);
            tapAt(ek::Vec2(box.getMidX(), box.getMaxY() - 8));
        };
        tapStation();
        ASSERT_TRUE(runUntil([&] { return openPopup() != nullptr; }, 6));
        // Left to time out: its report is the one a success makes.
        ASSERT_TRUE(runUntil([&] { return openPopup() == nullptr; }, 21));
        tapHer();
        tapStation();
        tapHer();
        if (row.need == 21 || row.need == 24) {
            EXPECT_EQ(area->workerJobs, (std::vector<int>{row.point}));
        }
        int popups = 0;
        ActivityPopup* seen = nullptr;
        ASSERT_TRUE(runUntil(
            [&] {
                if (openPopup() && openPopup() != seen) ++popups;
                seen = openPopup();
                return !customer->isWalking() && customer->getDestination() >= 56 &&
                       !worker->isDoctorOnWork();
            },
            15));
        EXPECT_EQ(popups, 0);
        EXPECT_EQ(customer->getTotalCoins(), row.next ? 10 : 5);
        // One place of the cash queue, the first, held by her alone.
        EXPECT_EQ(customer->getDestination(), 56);
        EXPECT_EQ(area->getStationTable()->getCharacter(56), customer);
        EXPECT_EQ(area->getStationTable()->getCharacter(57), nullptr);
        tapNode(area->cashCounterParts[0]);
        ASSERT_TRUE(runUntil([&] { return customer->getRole() == 0; }, 10));
        EXPECT_TRUE(runUntil([&] { return area->customersOnStage().empty(); }, 15));
        EXPECT_EQ(hud->getTotalCustomerServed(), 1);
        EXPECT_EQ(openPopup(), nullptr);
        for (int place = 56; place <= 65; ++place)
            EXPECT_EQ(area->getStationTable()->getCharacter(place), nullptr);
    }
}

// While the worker readies a check-up her bubble is hidden (shrunk to nothing at its place): a tap
// right there, clear of her picture, does not pick her.
TEST_F(HospitalPlayTest, ATapOnAHiddenBubblesPlaceDoesNotSelectItsPatient) {
    startLevel(20);
    Character* worker = area->getWorker();
    Character* customer = place(6, {6, 25, 31});
    area->CharacterReachedAtDesination(2, customer, customer);
    ASSERT_TRUE(runUntil([&] { return waiting(customer) && customer->getActivity() == 25; }, 5));
    hold(worker, 6);
    ready(25);
    tapBed(6);
    ASSERT_TRUE(worker->isDoctorOnWork());
    ASSERT_EQ(openPopup(), nullptr);  // the popup opens after his animation
    CharacterPopup* bubble = customer->bubble;
    ASSERT_FLOAT_EQ(bubble->popupBack->getScale(), 0.0f);
    const ek::Vec2 place = bubble->convertToWorldSpace(bubble->popupBack->getPosition());
    ASSERT_FALSE(worldBox(customer->bed).containsPoint(place));
    tapAt(place);
    EXPECT_EQ(area->getSelectedCustomer(), nullptr);
    EXPECT_FALSE(customer->bedGlow->isVisible());
}

// Jobs tapped while the worker walks or works are kept, not refused nor dropped: once free he
// fetches the thermometer and then takes it to the patient on chair 2, in tap order.
TEST_F(HospitalPlayTest, JobsTappedWhileTheWorkerWalksOrWorksRunInTapOrderOnceHeIsFree) {
    for (bool walking : {true, false}) {
        SCOPED_TRACE(walking ? "while he walks" : "while he gives an injection");
        startLevel(20);
        for (Character* other : area->customersOnStage()) {
            area->getStationTable()->setCharacter(other->getDestination(), nullptr, -1);
            other->removeFromParent();
        }
        Character* worker = area->getWorker();
        Character* first = place(1, {27});
        Character* second = place(2, {28});
        first->ShowSittingCharacter({-5, 39});
        second->ShowSittingCharacter({5, 39});
        TopPanel* hud = area->getTopPanel();
        if (walking) {
            hold(worker, 35);
            tapChair(1);  // nothing ready for her: a walk and a shrug
            ASSERT_TRUE(worker->isWalking());
        } else {
            hold(worker, 1);
            ready(27);
            tapChair(1);
            ASSERT_TRUE(worker->isDoctorOnWork());
        }
        tapTool(28);
        tapChair(2);
        EXPECT_EQ(area->workerJobs.size(), walking ? 3u : 2u);
        ASSERT_TRUE(runUntil([&] { return second->getTotalCoins() == 5; }, 30));
        EXPECT_FALSE(hud->isMedicineExist(28));  // fetched, then used on her
        EXPECT_TRUE(runUntil([&] { return workerIdle(); }, 10));
        EXPECT_EQ(first->getTotalCoins(), walking ? 0 : 5);
    }
}

// Once an item is taken from its shelf the worker turns as the item says: facing front, or arms
// crossed, mirrored for the medicines.
TEST_F(HospitalPlayTest, TheWorkersPoseAfterTakingAnItemFollowsTheItem) {
    enum Pose { kFront, kCrossed, kCrossedMirrored };
    const struct {
        int item;
        Pose pose;
    } rows[] = {
        {21, kFront},   {26, kFront},   {27, kFront},           {30, kFront},          {24, kCrossed},
        {25, kCrossed}, {28, kCrossed}, {31, kCrossedMirrored}, {34, kCrossedMirrored}};  // the diabetes test
                                                                                          // (23) is on the
                                                                                          // trolley from
                                                                                          // level 27
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        startLevel(20);
        Character* worker = area->getWorker();
        hold(worker, row.item);
        tapTool(row.item);
        ASSERT_TRUE(worker->isDoctorOnWork());
        ASSERT_TRUE(runUntil([&] { return !worker->isDoctorOnWork(); }, 5));
        EXPECT_EQ(worker->front->isVisible(), row.pose == kFront);
        EXPECT_EQ(worker->extraPose->isVisible(), row.pose != kFront);
        if (row.pose != kFront) {
            EXPECT_EQ(worker->extraPose->isFlippedX(), row.pose == kCrossedMirrored);
        }
    }
}

// After the blood-pressure and heartbeat reports the worker writes his notes (0.7 s) before her need
// is booked; the weight is written down the same 0.7 s before she goes to pay.
TEST_F(HospitalPlayTest, TheNotesAfterABloodPressureOrHeartbeatCheckTakeSevenTenthsOfASecond) {
    for (int need : {21, 24}) {
        SCOPED_TRACE(need);
        startLevel(20);
        Character* worker = area->getWorker();
        const int point = need == 21 ? 4 : 1;
        Character* customer = place(point, {need, 31});
        hold(worker, point);
        ready(need);
        area->StartTreatment(customer);
        ASSERT_TRUE(runUntil([&] { return openPopup() != nullptr; }, 6));
        area->onActivityDone(ek::WeakPtr<Character>(customer));
        openPopup()->removeFromParent();
        advance(0.65f);
        EXPECT_EQ(customer->needs.front(), need);
        EXPECT_TRUE(worker->isDoctorOnWork());
        advance(0.1f);
        EXPECT_EQ(customer->needs, (std::vector<int>{31}));
        EXPECT_FALSE(worker->isDoctorOnWork());
    }
    startLevel(20);
    Character* worker = area->getWorker();
    Character* customer = place(29, {29});
    hold(worker, 29);
    area->CharacterReachedAtDesination(2, customer, customer);  // on the machine: job 29
    ASSERT_TRUE(worker->isDoctorOnWork());
    advance(0.65f);
    EXPECT_TRUE(worker->isDoctorOnWork());
    advance(0.1f);
    EXPECT_FALSE(worker->isDoctorOnWork());
    EXPECT_FALSE(customer->isWalking());
    advance(0.2f);
    EXPECT_TRUE(customer->isWalking());
    EXPECT_GE(customer->getDestination(), 56);
}

// The tools take taps up to 50 beyond their pictures, but for the blood-pressure machine, which takes
// them on its picture only. Each tested alone on the trolley (the others hidden), beside its picture.
TEST_F(HospitalPlayTest, EveryToolButTheBloodPressureMachineTakesTapsBesideIt) {
    const int ids[] = {21, 23, 24, 25, 26, 27, 28, 30, 31, 32, 33, 34};
    for (int id : ids) {
        SCOPED_TRACE(id);
        startLevel(30);  // an empty stock panel
        for (Character* other : area->customersOnStage()) {
            area->getStationTable()->setCharacter(other->getDestination(), nullptr, -1);
            other->removeFromParent();
        }
        area->getWorker()->setDoctorOnWork(true);  // busy: a tap only queues its job
        std::vector<const ek::Node*> stations{area->weightMachine, area->cashCounterParts[0]};
        for (int i = 0; i < 3; ++i) {
            stations.push_back(area->clinicChairs[i]);
            stations.push_back(area->bedGroups[i].bed);
            stations.push_back(area->waitingChairs[i]);
        }
        for (int other : ids) toolOf(other)->setVisible(other == id);
        const ek::Rect box = toolOf(id)->getBoundingBox();
        // 20 beyond one of its sides, off every station.
        bool tapped = false;
        for (const ek::Vec2 p :
             {ek::Vec2(box.getMidX(), box.getMaxY() + 20), ek::Vec2(box.getMidX(), box.getMinY() - 20),
              ek::Vec2(box.getMinX() - 20, box.getMidY()), ek::Vec2(box.getMaxX() + 20, box.getMidY())}) {
            bool clear = true;
            for (const ek::Node* station : stations) {
                if (station && station->isVisible() && station->getBoundingBox().containsPoint(p))
                    clear = false;
            }
            if (!clear) continue;
            area->workerJobs.clear();
            tapArea(p);
            tapped = true;
            break;
        }
        ASSERT_TRUE(tapped);
        EXPECT_EQ(area->workerJobs, id == 21 ? std::vector<int>{} : std::vector<int>{id});
    }
}

}  // namespace
