// The hospital's play loop: whole levels played with taps through the event dispatcher, from the
// opening show to the level-finish popup.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "activities/ActivityPopup.h"
#include "activities/HeartbeatCheckup.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/hospital/Phase1.h"
#include "areas/hospital/Phase1Config.h"
#include "areas/hospital/Phase1Hint.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "frontend/LevelFinishPopup.h"
#include "hud/Balances.h"
#include "hud/TopPanel.h"
#include "hud/UpgradePopup.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

class HospitalPlayTest : public ektest::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase1();
    }

    Phase1* build(int level) {
        CurrentPhase = 1;
        CurrentLevel = level;
        isIphone5 = true;
        I5_Width = 130;
        runScene(Phase1::createScene());
        tick();
        for (ek::Node* child : scene()->getChildren()) {
            if (auto* found = dynamic_cast<Phase1*>(child)) return found;
        }
        ADD_FAILURE() << "no Phase1 on the scene";
        return nullptr;
    }

    double now() const { return ek::Director::getInstance()->getTotalTime(); }

    // Ticks until the condition holds; false after `limit` seconds.
    bool runUntil(const std::function<bool()>& condition, float limit = 30.0f) {
        const double end = now() + limit;
        while (now() < end) {
            if (condition()) return true;
            tick();
        }
        return condition();
    }

    bool workerIdle() const {
        Character* worker = area->getWorker();
        return !worker->isWalking() && !worker->isDoctorOnWork() && area->workerJobs.empty();
    }

    // Seated (or standing) where she was sent, her bubble showing a need.
    static bool waiting(const Character* customer) {
        return customer->getRole() == 2 && !customer->isWalking() && customer->getActivity() != -1;
    }

    Character* customerAt(int point) const {
        for (Character* customer : area->customersOnStage()) {
            if (customer->getDestination() == point && customer->getRole() == 2) return customer;
        }
        return nullptr;
    }

    LevelFinishPopup* finishPopup() const {
        return dynamic_cast<LevelFinishPopup*>(area->getChildByTag(11111));
    }

    ActivityPopup* openPopup() const {
        for (ek::Node* child : area->getChildren()) {
            if (auto* popup = dynamic_cast<ActivityPopup*>(child)) return popup;
        }
        return nullptr;
    }

    // A tap in the area's own coordinates.
    void tapArea(ek::Vec2 point) { tapAt(area->convertToWorldSpace(point)); }
    // Treatment chair n (1 to 3) near its top: above y 481 and clear of the trolley's tools.
    void tapChair(int n) {
        const ek::Sprite* chair = area->clinicChairs[n - 1];
        tapArea(ek::Vec2(chair->getPositionX(), chair->getBoundingBox().getMaxY() - 13));
    }
    // A tool or medicine where no tool tested before it reaches.
    void tapTool(int need) {
        if (need == 32) {
            tapArea(ek::Vec2(940, 622));  // medicine 1's grown box ends at 907
            return;
        }
        tapArea(toolOf(need)->getPosition());
    }

    // The heartbeat check played: four taps down the chest.
    void playHeartbeat(HeartbeatCheckup* popup) {
        advance(0.5f);
        for (int i = 0; i < 4 && popup->getMarker()->getTag() < 4; ++i) {
            tapAt(popup->convertToWorldSpace(popup->getMarker()->getPosition()));
            advance(0.3f);
        }
        ++popupsPlayed;
    }

    // One move of a player who serves everyone: plays an open check-up, cashes out the queue, gives
    // the next item or sends the next customer to a free station. False when nothing was to be done.
    bool playOneMove() {
        if (ActivityPopup* popup = openPopup()) {
            if (auto* heartbeat = dynamic_cast<HeartbeatCheckup*>(popup)) {
                if (heartbeat->getMarker()->getTag() < 4) {
                    playHeartbeat(heartbeat);
                    return true;
                }
            }
            return false;
        }
        if (!workerIdle()) return false;
        TopPanel* hud = area->getTopPanel();
        for (Character* customer : area->customersOnStage()) {
            const int point = customer->getDestination();
            if (point >= 56 && point <= 65 && !customer->isWalking() && customer->getRole() == 2) {
                tapNode(area->cashCounterParts[0]);
                return true;
            }
        }
        for (int point = 1; point <= 3; ++point) {
            Character* customer = customerAt(point);
            if (!customer || !waiting(customer)) continue;
            const int need = customer->getActivity();
            if (!hud->isMedicineExist(need)) {
                tapTool(need);
                runUntil([this] { return workerIdle(); });
                runUntil([hud, need] { return hud->isMedicineExist(need); }, 2.0f);
            }
            tapChair(point);
            return true;
        }
        // The waiting customers in the order they came in.
        for (Character* customer : area->customersOnStage()) {
            const int point = customer->getDestination();
            if (point < 7 || point > 9 || !waiting(customer)) continue;
            const int need = customer->getActivity();
            if (need >= 31 && need <= 34) {
                if (!hud->isMedicineExist(need)) {
                    tapTool(need);
                    runUntil([this] { return workerIdle(); });
                    runUntil([hud, need] { return hud->isMedicineExist(need); }, 2.0f);
                }
                tapNode(area->waitingChairs[point - 7]);
                return true;
            }
            if (need == 1 && !area->getStationTable()->getCharacter(1)) {
                tapNode(customer->frontSit);
                tapChair(1);
                return true;
            }
        }
        return false;
    }

    ek::Sprite* toolOf(int need) const {
        switch (need) {
            case 24:
                return area->heartbeatTool;
            case 27:
                return area->injectionTool;
            case 28:
                return area->thermometerTool;
            default:
                return need >= 31 && need <= 34 ? area->medicines[need - 31] : nullptr;
        }
    }

    // Plays until the finish popup opens; false when it has not after `limit` seconds.
    bool playToTheEnd(float limit) {
        const double end = now() + limit;
        while (now() < end && !finishPopup()) {
            if (!playOneMove()) tick();
        }
        return finishPopup() != nullptr;
    }

    Phase1* area = nullptr;
    int popupsPlayed = 0;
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
    advance(2.5f);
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
}

}  // namespace
