// The delivery ward's play loop: level 1 played with taps through the event dispatcher, from the
// opening show to the level-finish popup; the queues, the cash-out and the newborn stations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "activities/ActivityPopup.h"
#include "activities/BabyCleanup.h"
#include "areas/delivery/InitPhase3.h"
#include "areas/delivery/Phase3.h"
#include "areas/delivery/Phase3Config.h"
#include "areas/delivery/Phase3Hint.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "frontend/LevelFinishPopup.h"
#include "hud/TopPanel.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

class DeliveryPlayTest : public ektest::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase3();
        ek::Settings::getInstance().setBoolForKey("Phase3Config_HintShow_1", true);
    }

    Phase3* build(int level) {
        CurrentPhase = 3;
        CurrentLevel = level;
        isIphone5 = true;
        I5_Width = 130;
        runScene(Phase3::createScene());
        tick();
        for (ek::Node* child : scene()->getChildren()) {
            if (auto* found = dynamic_cast<Phase3*>(child)) return found;
        }
        ADD_FAILURE() << "no Phase3 on the scene";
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

    Character* doctor() const { return area->getWorker(); }

    bool doctorIdle() const {
        return !doctor()->isWalking() && !doctor()->isDoctorOnWork() && area->workerJobs.empty();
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

    void tapArea(ek::Vec2 point) { tapAt(area->convertToWorldSpace(point)); }
    // A station tapped near its top, where the coordinate conditions of the taps hold.
    void tapTop(const ek::Sprite* station, float below = 10) {
        tapArea(ek::Vec2(station->getPositionX(), station->getBoundingBox().getMaxY() - below));
    }

    static bool shown(const ek::Node* node) { return node && node->isVisible(); }

    // Her bubble fully out, showing a need.
    static bool asking(const Character* mom) {
        return !mom->isWalking() && mom->getActivity() != -1 && mom->bubble &&
               mom->bubble->getScaleX() == 1.0f;
    }

    void selectMom(Character* mom) {
        if (shown(mom->frontSit)) {
            tapNode(mom->frontSit);
        } else {
            tapNode(mom->front);
        }
    }

    ek::Sprite* itemOf(int need) const {
        switch (need) {
            case 18:
                return area->towel;
            case 30:
                return area->cupboardItems[2];
            case 38:
            case 39:
            case 40:
                return area->foodItems[need - 38];
            default:
                return nullptr;
        }
    }

    void fetch(int need) {
        TopPanel* hud = area->getTopPanel();
        if (hud->isMedicineExist(need)) return;
        tapNode(itemOf(need));
        runUntil([this, hud, need] { return doctorIdle() && hud->isMedicineExist(need); }, 10);
    }

    // One move of a player who serves every mom; false when nothing is to be done now.
    bool playOneMove() {
        if (openPopup() || !doctorIdle()) return false;
        for (Character* mom : area->customersOnStage()) {
            const int point = mom->getDestination();
            if (point >= 52 && point <= 62 && !mom->isWalking() && mom->getRole() == 2 &&
                mom->needs.size() == 1 && mom->needs.front() == 98) {
                tapArea(ek::Vec2(640, 150));
                return true;
            }
        }
        Character* dr = doctor();
        if (dr->carrying && dr->getMom()) {
            Character* m = dr->getMom();
            switch (m->getBabyActivity()) {
                case 19:
                    tapTop(area->baths[0].sprite, 20);
                    return true;
                case 23:
                    tapTop(area->nappyBeds[0].sprite, 10);
                    return true;
                case 15:
                    tapTop(area->babyBeds[m->getDestination() - 12].sprite, 5);
                    return true;
                case -1:
                    tapTop(area->momBeds[m->getDestination() - 12].sprite, 5);
                    return true;
                default:
                    return false;
            }
        }
        Phase3::Station& bath = area->baths[0];
        if (shown(bath.newborn) && bath.mother.get() && bath.mother.get()->getBabyActivity() == 23 &&
            !bath.bubble->isBusyCharacter()) {
            tapTop(bath.sprite, 20);
            return true;
        }
        Phase3::Station& nappy = area->nappyBeds[0];
        if (shown(nappy.newborn) && nappy.mother.get() && !nappy.bubble->isBusyCharacter()) {
            const int n = nappy.mother.get()->getBabyActivity();
            if (n == 18) fetch(18);
            if (n == 18 || n == 15) {
                tapTop(nappy.sprite, 10);
                return true;
            }
        }
        for (int i = 0; i < 3; ++i) {
            Phase3::Station& bed = area->babyBeds[i];
            Character* m = bed.mother.get();
            if (shown(bed.newborn) && m && m->getBabyActivity() == -1 && asking(m) &&
                m->getActivity() == 43 + m->babyTag) {
                tapTop(bed.sprite, 5);
                return true;
            }
        }
        for (Character* mom : area->customersOnStage()) {
            if (!asking(mom) || mom->getRole() != 2) continue;
            const int point = mom->getDestination();
            const int need = mom->getActivity();
            if (need == 35 && !area->getConfig()->getCharacter(35) && !area->getConfig()->getCharacter(41)) {
                selectMom(mom);
                tapNode(area->changingRoomDoors[0]);
                return true;
            }
            if (need == 12 && point == 41) {
                for (int b = 0; b < 3; ++b) {
                    if (!shown(area->momBeds[b].sprite) || area->getConfig()->getCharacter(12 + b)) continue;
                    selectMom(mom);
                    tapTop(area->momBeds[b].sprite, 5);
                    return true;
                }
            }
            if (point >= 12 && point <= 14) {
                if (need == 30 || (need >= 38 && need <= 40)) fetch(need);
                if (need == 30 || need == 42 || (need >= 38 && need <= 40)) {
                    tapTop(area->momBeds[point - 12].sprite, 5);
                    return true;
                }
            }
        }
        return false;
    }

    bool playToTheEnd(float limit) {
        const double end = now() + limit;
        while (now() < end && !finishPopup()) {
            playOneMove();
            tick();
            if (dynamic_cast<BabyCleanup*>(openPopup())) sawBath = true;
        }
        return finishPopup() != nullptr;
    }

    Phase3* area = nullptr;
    bool sawBath = false;
};

TEST_F(DeliveryPlayTest, LevelOnePlaysToTheFinishPopup) {
    const int customers = Phase3Config::getNumberOfCustomer(1);
    ASSERT_GT(customers, 0);
    area = build(1);
    ASSERT_TRUE(runUntil([this] { return !area->customersOnStage().empty(); }, 5));
    Character* first = area->customersOnStage().front();
    EXPECT_EQ(first->getTag(), 1001);
    EXPECT_EQ(first->needs, (std::vector<int>{35, 12, 30, 42, 38, 43 + first->babyTag}));
    EXPECT_EQ(first->babyActivities, (std::vector<int>{19, 23, 18, 15}));

    ASSERT_TRUE(playToTheEnd(600));
    LevelFinishPopup* popup = finishPopup();
    TopPanel* hud = area->getTopPanel();
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    EXPECT_EQ(area->getCustomersEntered(), customers);
    EXPECT_EQ(hud->getTotalCustomerServed(), customers);
    EXPECT_EQ(popup->getServed(), customers);
    // The first newborn went through the bath (and its popup, left to run out), the nappy bed and its
    // baby bed; the later ones of the level went home with their moms at once.
    EXPECT_TRUE(sawBath);
    EXPECT_EQ(area->deliveriesDone, customers);
    EXPECT_TRUE(area->getStationTable()->getCharacter(12) == nullptr);
    EXPECT_GT(hud->levelCoinCount, 0);
}

}  // namespace

namespace {

class DeliveryTutorialTest : public DeliveryPlayTest {
protected:
    void SetUp() override {
        DeliveryPlayTest::SetUp();
        ek::Settings::getInstance().setBoolForKey("Phase3Config_HintShow_1", false);
    }

    // Waits for the step's spot, then taps `node` (which must lie in the spot to get through).
    bool stepOn(const char* text, const ek::Node* node, float limit = 40) {
        Phase3Hint* hint = area->getHint();
        if (!runUntil(
                [&] { return hint->isVisible() && hint->tapArmed && hint->stepLabel->getString() == text; },
                limit)) {
            return false;
        }
        tapNode(node);
        return true;
    }
};

TEST_F(DeliveryTutorialTest, FirstPlayOfLevelOneGuidesOneMomThroughTheWard) {
    area = build(1);
    ASSERT_TRUE(runUntil([this] { return area->isTutorialActive(); }, 5));
    EXPECT_TRUE(ek::Settings::getInstance().getBoolForKey("Phase3Config_HintShow_1"));
    EXPECT_TRUE(isHintDisplay);
    Phase3Hint* hint = area->getHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getLocalZOrder(), 1000000);
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    ASSERT_TRUE(runUntil([this] { return !area->customersOnStage().empty(); }, 1));
    Character* mom = area->customersOnStage().front();
    EXPECT_EQ(mom->needs, (std::vector<int>{35, 12, 30, 42, 38, 43 + mom->babyTag}));
    EXPECT_FALSE(mom->bubble->progressEnabled);

    // 8: the mom on waiting chair 1, then 35: the changing room.
    ASSERT_TRUE(runUntil([&] {
        return hint->isVisible() && hint->tapArmed && hint->stepLabel->getString() == "Tap on the chair";
    }));
    EXPECT_EQ(hint->spotStencil->getPosition(), ek::Vec2(796, 169));
    tapAt(hint->convertToWorldSpace(ek::Vec2(796, 169)));
    EXPECT_EQ(area->getSelectedCustomer(), mom);
    ASSERT_TRUE(runUntil([&] {
        return hint->isVisible() && hint->tapArmed &&
               hint->stepLabel->getString() == "Take her to the changing room";
    }));
    tapAt(hint->convertToWorldSpace(ek::Vec2(962, 571)));
    EXPECT_EQ(mom->getDestination(), 35);
    // 41: out of the changing room; she is picked where she stands and sent to bed 12.
    ASSERT_TRUE(runUntil([&] {
        return hint->isVisible() && hint->tapArmed && hint->stepLabel->getString() == " Tap on the patient";
    }));
    EXPECT_EQ(mom->getDestination(), 41);
    EXPECT_TRUE(mom->gowned);
    tapAt(hint->convertToWorldSpace(ek::Vec2(961, 493)));
    EXPECT_EQ(area->getSelectedCustomer(), mom);
    ASSERT_TRUE(runUntil([&] {
        return hint->isVisible() && hint->tapArmed && hint->stepLabel->getString() == "Tap on the bed.";
    }));
    tapAt(hint->convertToWorldSpace(ek::Vec2(157, 572)));
    EXPECT_EQ(mom->getDestination(), 12);
    // 30: the tool.
    ASSERT_TRUE(runUntil([&] {
        return hint->isVisible() && hint->tapArmed &&
               hint->stepLabel->getString() == "Go and take the right tool";
    }));
    tapAt(hint->convertToWorldSpace(ek::Vec2(783, 667)));
    EXPECT_EQ(area->workerJobs, (std::vector<int>{30}));
    // A tap outside the spot is swallowed.
    ASSERT_TRUE(runUntil([&] { return hint->isVisible() && hint->tapArmed; }));
    const std::size_t jobs = area->workerJobs.size();
    tapAt(hint->convertToWorldSpace(ek::Vec2(640, 150)));
    EXPECT_EQ(area->workerJobs.size(), jobs);
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
}

TEST_F(DeliveryTutorialTest, LeftHalfWayItIsNotShownAgainAndTheFlagIsCleared) {
    area = build(1);
    ASSERT_TRUE(runUntil([this] { return area->isTutorialActive(); }, 5));
    runScene(ek::Scene::create());
    tick();
    EXPECT_FALSE(isHintDisplay);
    area = build(1);
    advance(3.7f);
    EXPECT_FALSE(area->isTutorialActive());
    EXPECT_EQ(area->getHint(), nullptr);
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
}

}  // namespace
