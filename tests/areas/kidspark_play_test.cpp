// The kids park's play loop: level 1 played with taps through the event dispatcher, from the opening
// show through the tutorial to the level-finish popup; then the place finder, the baby-sitter's job
// queue, the station services, the reports and the cash-out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "activities/ActivityPopup.h"
#include "activities/CandyMaking.h"
#include "activities/IcreamMaking.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/kidspark/Phase5.h"
#include "areas/kidspark/Phase5Config.h"
#include "areas/kidspark/Phase5Hint.h"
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

class KidsParkPlayTest : public ektest::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase5();
    }

    Phase5* build(int level) {
        CurrentPhase = 5;
        CurrentLevel = level;
        isIphone5 = true;
        I5_Width = 130;
        runScene(Phase5::createScene());
        tick();
        for (ek::Node* child : scene()->getChildren()) {
            if (auto* found = dynamic_cast<Phase5*>(child)) return found;
        }
        ADD_FAILURE() << "no Phase5 on the scene";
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

    bool sitterIdle() const {
        Character* sitter = area->getWorker();
        return !sitter->isWalking() && !sitter->isDoctorOnWork() && area->workerJobs.empty();
    }

    static bool waiting(const Character* kid) {
        return kid->getRole() == 6 && !kid->isWalking() && !kid->isDoctorOnWork() && kid->getActivity() != -1;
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

    void tapKid(Character* kid) { tapNode(kid->front->isVisible() ? kid->front : kid->side); }
    void tapArea(ek::Vec2 point) { tapAt(area->convertToWorldSpace(point)); }
    void tapToy(int id) { tapArea(area->toys.at(id)->getPosition()); }
    void tapCashCounter() { tapArea(ek::Vec2(960, 300)); }

    // One move of a player who serves every kid. False when nothing was to be done.
    bool playOneMove() {
        if (ActivityPopup* popup = openPopup()) {
            if (auto* iceCream = dynamic_cast<IcreamMaking*>(popup)) {
                if (!iceCream->isSwitchedOn()) {
                    advance(0.5f);
                    tapNode(iceCream->getSwitch());
                    return true;
                }
            }
            return false;
        }
        if (!sitterIdle()) return false;
        TopPanel* hud = area->getTopPanel();
        for (Character* kid : area->customersOnStage()) {
            const int point = kid->getDestination();
            if (point >= 60 && point <= 67 && !kid->isWalking() && kid->getRole() == 6 &&
                kid->getActivity() == 98) {
                tapCashCounter();
                runUntil([this] { return sitterIdle(); });
                return true;
            }
        }
        for (Character* kid : area->customersOnStage()) {
            if (!waiting(kid)) continue;
            const int need = kid->getActivity();
            if (need == 17) {
                // At a stall she stands with her back to the player: the stall calls the baby-sitter.
                if (kid->getDestination() == 14) {
                    tapNode(area->iceCreamStall);
                } else {
                    tapKid(kid);
                }
                return true;
            }
            if (need == 18 || need == 29 || need == 27 || need == 30 || need == 23 || need == 48) {
                if (!hud->isMedicineExist(need)) {
                    tapToy(need == 48 ? 20 : need);
                    runUntil([this] { return sitterIdle(); });
                    runUntil([hud, need] { return hud->isMedicineExist(need); }, 2.0f);
                }
                tapKid(kid);
                return true;
            }
        }
        return false;
    }

    bool playToTheEnd(float limit) {
        const double end = now() + limit;
        while (now() < end && !finishPopup()) {
            if (!playOneMove()) tick();
        }
        return finishPopup() != nullptr;
    }

    // A level under way without its spawner.
    Phase5* startLevel(int level) {
        ek::Settings::getInstance().setBoolForKey("Phase5Config_HintShow_1", true);
        area = build(level);
        if (UpgradePopup* shop = area->getUpgradePopup()) shop->HidePopup();
        advance(4.2f);
        area->unschedule("CustomerSpawner");
        return area;
    }

    // A kid standing still on `point` with `needs`.
    Character* place(int point, const std::vector<int>& needs) {
        Character* kid = Character::create();
        area->addChild(kid, 4, area->getNextCustomerTag());
        kid->CreateCharacter(area->tileMap, area->walkLayer, 7, 6, false);
        bumpTag();
        kid->setCharacterActivity(needs);
        hold(kid, point);
        return kid;
    }

    void bumpTag() {
        // The next kid's tag moves on as the spawner's does.
        struct Opener : Phase5 {
            static void bump(Phase5* scene) { static_cast<Opener*>(scene)->nextCustomerTag += 1; }
        };
        Opener::bump(area);
    }

    void hold(Character* character, int point) {
        character->stopAllActions();
        character->walkPath.clear();
        character->walkStopped = true;
        auto* table = area->getStationTable();
        if (character->getRole() != 4) {
            table->setCharacter(character->getDestination(), nullptr, -1);
            table->setCharacter(point, character, character->getTag());
        }
        character->setDestination(point);
        character->setPosition(table->getDestinationPoints(point, character->getRole() == 4));
    }

    void ready(int item) {
        TopPanel* hud = area->getTopPanel();
        const int slot = hud->addItemInStock(item);
        ASSERT_GE(slot, 0);
        hud->slotIcons[slot]->setVisible(true);
        hud->slotIcons[slot]->setOpacity(255);
    }

    Phase5* area = nullptr;
};

TEST_F(KidsParkPlayTest, LevelOneWithItsTutorialPlaysToTheFinishPopup) {
    const int coinsBefore = getTotalCoins();
    area = build(1);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(
        runUntil([this] { return area->isTutorialActive() && !area->customersOnStage().empty(); }, 6));
    Character* kid = area->customersOnStage().front();
    EXPECT_EQ(kid->needs, (std::vector<int>{14, 17, 37, 18, 40, 29}));
    Phase5Hint* hint = area->getHint();
    ASSERT_NE(hint, nullptr);
    const auto step = [hint](const char* text) {
        return hint->isVisible() && hint->stepLabel->getString() == text && hint->tapArmed;
    };

    // 14: she stands at the ice-cream stall asking for the baby-sitter.
    ASSERT_TRUE(runUntil([&] { return step("Tap on the icecream shop."); }));
    EXPECT_EQ(kid->getDestination(), 14);
    EXPECT_EQ(kid->getActivity(), 17);
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    tapNode(area->iceCreamStall);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{14}));
    ASSERT_TRUE(runUntil([&] { return dynamic_cast<IcreamMaking*>(openPopup()) != nullptr; }));
    auto* iceCream = dynamic_cast<IcreamMaking*>(openPopup());
    advance(0.5f);
    tapNode(iceCream->getSwitch());
    // 18: at the first tub place she wants the ball.
    ASSERT_TRUE(runUntil([&] { return step("Take the ball."); }));
    EXPECT_EQ(kid->getDestination(), 44);
    EXPECT_EQ(kid->getActivity(), 18);
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    tapToy(18);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{18}));
    // 44: the ball fetched, a tap on her brings it.
    ASSERT_TRUE(runUntil([&] { return step("Tap On The character."); }));
    EXPECT_TRUE(area->getTopPanel()->isMedicineExist(18));
    tapKid(kid);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{44}));
    // 29: the jumping station, the socks.
    ASSERT_TRUE(runUntil([&] { return step("Tap on the socks."); }));
    EXPECT_EQ(kid->getDestination(), 40);
    EXPECT_EQ(kid->getActivity(), 29);
    tapToy(29);
    ASSERT_TRUE(runUntil([&] { return step("Tap On The character."); }));
    tapKid(kid);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{40}));
    // 1: she waits at the head of the cash queue; the counter ends the tutorial.
    ASSERT_TRUE(runUntil([&] { return step("Now cash out the kid at the cash counter."); }));
    EXPECT_EQ(kid->getDestination(), 60);
    EXPECT_EQ(kid->getActivity(), 98);
    tapCashCounter();
    EXPECT_FALSE(area->isTutorialActive());
    EXPECT_EQ(area->getHint(), nullptr);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{1}));
    ASSERT_TRUE(runUntil([&] { return area->getTopPanel()->getTotalCustomerServed() == 1; }));

    ASSERT_TRUE(playToTheEnd(400));
    LevelFinishPopup* popup = finishPopup();
    TopPanel* hud = area->getTopPanel();
    EXPECT_TRUE(popup->isShown());
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    EXPECT_EQ(hud->getTotalCustomerServed(), 4);
    EXPECT_EQ(area->getCustomersEntered(), 4);
    EXPECT_EQ(popup->getServed(), 4);
    EXPECT_EQ(popup->getPercentage(), static_cast<int>(hud->getPercentageOfTopPanel()));
    // The tutorial kid booked 5 coins for each of her four place and toy needs, plus her tip.
    EXPECT_GE(hud->levelCoinCount, 21 + 3 * 6);
    EXPECT_EQ(getTotalCoins() - coinsBefore, hud->levelCoinCount);
}

}  // namespace
