// The mom care play loop: level 1 played with taps through the event dispatcher, the spawner, the
// servant's job queue, the cash-out and the level end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "areas/momcare/InitPhase2.h"
#include "areas/momcare/Phase2.h"
#include "areas/momcare/Phase2Config.h"
#include "areas/momcare/Phase2Hint.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "frontend/LevelFinishPopup.h"
#include "hud/Balances.h"
#include "hud/TopPanel.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

class MomCarePlayTest : public ektest::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase2();
    }

    Phase2* build(int level) {
        CurrentPhase = 2;
        CurrentLevel = level;
        isIphone5 = true;
        I5_Width = 130;
        runScene(Phase2::createScene());
        tick();
        for (ek::Node* child : scene()->getChildren()) {
            if (auto* found = dynamic_cast<Phase2*>(child)) return found;
        }
        ADD_FAILURE() << "no Phase2 on the scene";
        return nullptr;
    }

    double now() const { return ek::Director::getInstance()->getTotalTime(); }

    bool runUntil(const std::function<bool()>& condition, float limit = 30.0f) {
        const double end = now() + limit;
        while (now() < end) {
            if (condition()) return true;
            tick();
        }
        return condition();
    }

    bool servantIdle() const {
        Character* servant = area->getWorker();
        return !servant->isWalking() && !servant->isDoctorOnWork() && area->workerJobs.empty();
    }

    static bool waiting(const Character* mother) {
        return mother->getRole() == 5 && !mother->isWalking() && !mother->isDoctorOnWork() &&
               mother->getActivity() != -1;
    }

    Character* motherAt(int point) const {
        for (Character* mother : area->customersOnStage()) {
            if (mother->getDestination() == point) return mother;
        }
        return nullptr;
    }

    LevelFinishPopup* finishPopup() const {
        return dynamic_cast<LevelFinishPopup*>(area->getChildByTag(11111));
    }

    // One move of a player who serves everyone at music chair 1; false when nothing was to be done.
    bool playOneMove() {
        if (!servantIdle()) return false;
        TopPanel* hud = area->getTopPanel();
        for (Character* mother : area->customersOnStage()) {
            const int point = mother->getDestination();
            if (point >= 62 && point <= 69 && !mother->isWalking() && mother->getActivity() == 98) {
                tapNode(area->cashMachine);
                runUntil([this] { return servantIdle(); });
                return true;
            }
        }
        if (Character* seated = motherAt(30)) {
            if (!waiting(seated) || seated->getActivity() != 40) return false;
            if (!hud->isMedicineExist(40)) {
                tapNode(area->headphoneStand);
                runUntil([this] { return servantIdle(); });
            }
            tapNode(area->musicChairs[0]);
            return true;
        }
        for (Character* mother : area->customersOnStage()) {
            const int point = mother->getDestination();
            if (point < 8 || point > 10 || !waiting(mother)) continue;
            tapNode(mother->frontSit);
            tapNode(area->musicChairs[0]);
            return true;
        }
        return false;
    }

    bool playToTheEnd(float limit) {
        const double end = now() + limit;
        while (now() < end && !finishPopup()) {
            playOneMove();
            advance(0.25f);
        }
        return finishPopup() != nullptr;
    }

    // Play under way without the tutorial; the opening has run.
    Phase2* startLevel(int level) {
        ek::Settings::getInstance().setBoolForKey("Phase2Config_HintShow_1", true);
        area = build(level);
        advance(3.7f);
        return area;
    }

    void hold(Character* character, int point) {
        character->stopAllActions();
        character->walkPath.clear();
        character->walkStopped = true;
        CharacterStationTable* table = area->getStationTable();
        const bool servant = character->getRole() == 4;
        if (!servant) {
            table->setCharacter(character->getDestination(), nullptr, -1);
            table->setCharacter(point, character, character->getTag());
        }
        character->setDestination(point);
        character->setPosition(table->getDestinationPoints(point, servant));
    }

    Phase2* area = nullptr;
};

TEST_F(MomCarePlayTest, SpawnsComeAtOnceThenTenSecondsLaterThenEveryFive) {
    startLevel(1);
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    tick();
    EXPECT_EQ(area->getCustomersEntered(), 1);
    EXPECT_EQ(area->customersOnStage().front()->getTag(), 1001);
    advance(9.6f);
    EXPECT_EQ(area->getCustomersEntered(), 1);
    advance(0.6f);
    EXPECT_EQ(area->getCustomersEntered(), 2);
    // Waiting chair 3 is not bought: with chairs 1 and 2 taken nobody else comes in.
    ASSERT_TRUE(runUntil([this] {
        return area->getStationTable()->getCharacter(8) && area->getStationTable()->getCharacter(9);
    }));
    advance(11.0f);
    EXPECT_EQ(area->getCustomersEntered(), 2);
}

TEST_F(MomCarePlayTest, TheCashQueuePaysEveryHalfSecondFiveCoinsEachThenTheServantTurns) {
    Phase2Config::setUpgradeStatus(10, 1);
    startLevel(1);
    area->unschedule("CustomerSpawner");
    advance(0.5f);
    std::vector<Character*> mothers = area->customersOnStage();
    ASSERT_EQ(mothers.size(), 1u);
    for (int i = 0; i < 2; ++i) {
        area->CharacterEntry(0);
        tick();
    }
    mothers = area->customersOnStage();
    ASSERT_EQ(mothers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        hold(mothers[i], 62 + i);
        mothers[i]->setCharacterActivity({98});
    }
    hold(area->getWorker(), 1);
    TopPanel* hud = area->getTopPanel();
    const int coinsBefore = hud->levelCoinCount;
    area->CoinCollect();
    tick();
    EXPECT_EQ(hud->getTotalCustomerServed(), 1);
    advance(0.45f);
    EXPECT_EQ(hud->getTotalCustomerServed(), 1);
    advance(0.1f);
    EXPECT_EQ(hud->getTotalCustomerServed(), 2);
    advance(0.5f);
    EXPECT_EQ(hud->getTotalCustomerServed(), 3);
    advance(1.0f);
    EXPECT_GE(hud->levelCoinCount - coinsBefore, 15);
    EXPECT_FALSE(area->getWorker()->isDoctorOnWork());
}

TEST_F(MomCarePlayTest, AYogaReportWithoutItsMotherStillStartsTheClock) {
    startLevel(1);
    TopPanel* hud = area->getTopPanel();
    hud->PauseTimer();
    area->onActivityDone(ek::WeakPtr<Character>(), 57);
    EXPECT_TRUE(hud->isClockRunning());
}

TEST_F(MomCarePlayTest, TheLevelEndsOnceAllHaveComeInAndTheStageIsEmpty) {
    startLevel(1);
    area->unschedule("CustomerSpawner");
    tick();
    ASSERT_EQ(area->customersOnStage().size(), 1u);
    area->setClosingFlag();
    advance(0.5f);
    EXPECT_EQ(area->getChildByTag(11111), nullptr);
    area->customersOnStage().front()->removeFromParent();
    tick();
    tick();
    ASSERT_NE(finishPopup(), nullptr);
    EXPECT_EQ(finishPopup()->getLocalZOrder(), 10000);
}

// Level 1 on its first play: the tutorial's mother guided step by step, then the rest of the level.
TEST_F(MomCarePlayTest, LevelOneWithItsTutorialPlaysToTheFinishPopup) {
    const int coinsBefore = getTotalCoins();
    area = build(1);
    ASSERT_TRUE(
        runUntil([this] { return area->isTutorialActive() && !area->customersOnStage().empty(); }, 5));
    Character* mother = area->customersOnStage().front();
    EXPECT_EQ(mother->getTag(), 1001);
    EXPECT_EQ(mother->needs, (std::vector<int>{30, 40}));
    Phase2Hint* hint = area->getHint();
    ASSERT_NE(hint, nullptr);
    const auto step = [hint](const char* text) {
        return hint->isVisible() && hint->stepLabel->getString() == text && hint->tapArmed;
    };

    // 8: the mother on waiting chair 1.
    ASSERT_TRUE(runUntil([&] { return waiting(mother) && step("Tap on the chair"); }));
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    tapNode(mother->frontSit);
    EXPECT_EQ(area->getSelectedCustomer(), mother);
    // 30: music chair 1 sends her there.
    ASSERT_TRUE(runUntil([&] { return step("Tap on the musical chair"); }, 1));
    tapNode(area->musicChairs[0]);
    EXPECT_EQ(mother->getDestination(), 30);
    // 40: seated, she wants headphones; the servant fetches them.
    ASSERT_TRUE(runUntil([&] { return waiting(mother) && step("Go and take the right tool"); }));
    EXPECT_EQ(mother->needs, (std::vector<int>{40}));
    tapNode(area->headphoneStand);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{40}));
    // 30 again: the servant serves them on the chair; she goes on to pay.
    ASSERT_TRUE(runUntil([&] { return step("Tap on the musical chair"); }));
    tapNode(area->musicChairs[0]);
    ASSERT_TRUE(runUntil([&] { return step("Now cash out the patient at the cash counter"); }));
    EXPECT_GE(mother->getDestination(), 62);
    EXPECT_LE(mother->getDestination(), 69);
    // The served treatment did not start the clock: it stands still until the last step.
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    tapNode(area->cashMachine);
    EXPECT_FALSE(area->isTutorialActive());
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    ASSERT_TRUE(runUntil([&] { return area->getTopPanel()->getTotalCustomerServed() == 1; }));

    const bool ended = playToTheEnd(200);
    ASSERT_TRUE(ended);
    LevelFinishPopup* popup = finishPopup();
    TopPanel* hud = area->getTopPanel();
    const int levelCustomers = Phase2Config::getNumberOfCustomer(1);
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    EXPECT_EQ(hud->getTotalCustomerServed(), levelCustomers);
    EXPECT_EQ(area->getCustomersEntered(), levelCustomers);
    EXPECT_EQ(popup->getPercentage(), static_cast<int>(hud->getPercentageOfTopPanel()));
    // Five coins for each paying mother, whatever her needs, and her tips.
    EXPECT_GE(hud->levelCoinCount, 5 * levelCustomers);
    EXPECT_EQ(getTotalCoins() - coinsBefore, hud->levelCoinCount);
}

}  // namespace

namespace {

TEST_F(MomCarePlayTest, JobTapsQueueInOrderWithTheRepeatGuardAndTheirRightSigns) {
    startLevel(1);
    area->unschedule("CustomerSpawner");
    tick();
    ASSERT_EQ(area->rightSignOf(30)->isVisible(), false);
    tapNode(area->musicChairs[0]);
    tapNode(area->musicChairs[0]);
    tapNode(area->headphoneStand);
    tapNode(area->headphoneStand);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{30, 40, 40}));
    EXPECT_TRUE(area->rightSignOf(30)->isVisible());
    EXPECT_TRUE(area->rightSignOf(40)->isVisible());
    EXPECT_TRUE(area->getWorker()->isWalking());
    // Nobody sits on music chair 1: the job ends in the servant's gesture and the next ones run.
    ASSERT_TRUE(runUntil([this] { return servantIdle(); }));
    EXPECT_FALSE(area->rightSignOf(30)->isVisible());
    EXPECT_FALSE(area->rightSignOf(40)->isVisible());
    EXPECT_TRUE(area->getTopPanel()->isMedicineExist(40));
}

TEST_F(MomCarePlayTest, AnItemTapWithAFullPanelQueuesNothing) {
    startLevel(1);
    area->unschedule("CustomerSpawner");
    TopPanel* hud = area->getTopPanel();
    while (hud->isExistInStockPanel()) ASSERT_GE(hud->addItemInStock(40), 0);
    tapNode(area->headphoneStand);
    EXPECT_TRUE(area->workerJobs.empty());
    EXPECT_FALSE(area->rightSignOf(40)->isVisible());
}

}  // namespace
