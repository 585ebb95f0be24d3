// The play-house play loop: the teacher's job queue, the kids' activities, the cash-out and a whole
// level played with taps through the event dispatcher, from the opening show to the finish popup.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "activities/ActivityPopup.h"
#include "activities/CraftMaking.h"
#include "activities/Paintaing.h"
#include "areas/playhouse/InitPhase4.h"
#include "areas/playhouse/Phase4.h"
#include "areas/playhouse/Phase4Config.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "frontend/LevelFinishPopup.h"
#include "hud/Balances.h"
#include "hud/TopPanel.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

class PlayHousePlayTest : public ektest::AreaTest {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase4();
        ek::Settings::getInstance().setBoolForKey("Phase4Config_HintShow_1", true);
    }

    Phase4* build(int level) {
        CurrentPhase = 4;
        CurrentLevel = level;
        isIphone5 = true;
        I5_Width = 130;
        runScene(Phase4::createScene());
        tick();
        for (ek::Node* child : scene()->getChildren()) {
            if (auto* found = dynamic_cast<Phase4*>(child)) return found;
        }
        ADD_FAILURE() << "no Phase4 on the scene";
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

    bool teacherIdle() const {
        Character* teacher = area->getWorker();
        return !teacher->isWalking() && !teacher->isDoctorOnWork() && area->workerJobs.empty();
    }

    LevelFinishPopup* finishPopup() const {
        return dynamic_cast<LevelFinishPopup*>(area->getChildByTag(11111));
    }

    ek::Sprite* itemOf(int need) const {
        if (need >= 24 && need <= 30) return area->toys[need - 24];
        if (need == 40) return area->foodItems[1];
        if (need >= 33 && need <= 39) return area->foodItems[2 + 39 - need];
        return nullptr;
    }

    // Carpet 1 clear of the kid seated on it.
    void tapCarpetOne() {
        const ek::Sprite* carpet = area->carpets[0];
        tapAt(area->convertToWorldSpace(
            ek::Vec2(carpet->getBoundingBox().getMinX() + 8, carpet->getPositionY())));
    }

    // One move of a player who serves everyone; false when nothing was to be done.
    bool playOneMove() {
        if (!teacherIdle()) return false;
        TopPanel* hud = area->getTopPanel();
        Phase4Config* table = area->getConfig();
        for (int place : {2, 3, 4, 5, 6, 54, 55}) {
            Character* kid = table->getCharacter(place);
            if (kid && !kid->isWalking() && kid->getActivity() == 98) {
                tapNode(area->cashCounter);
                return true;
            }
        }
        if (Character* seated = table->getCharacter(22)) {
            const int need = seated->getActivity();
            if (!seated->isWalking() && !seated->isDoctorOnWork() && itemOf(need)) {
                if (!hud->isMedicineExist(need)) {
                    tapNode(itemOf(need));
                    runUntil([this] { return teacherIdle(); });
                    runUntil([hud, need] { return hud->isMedicineExist(need); }, 2.0f);
                }
                tapCarpetOne();
                return true;
            }
        }
        Character* front = table->getCharacter(43);
        if (front && !front->isWalking() && front->getDestination() == 43) {
            const int need = front->getActivity();
            if (need == 22 && !table->getCharacter(22)) {
                tapNode(front->front);
                tapCarpetOne();
                return true;
            }
            if (need == 31 && !table->getCharacter(31)) {
                tapNode(front->front);
                tapNode(area->sleepingBeds[0]);
                return true;
            }
        }
        return false;
    }

    bool playToTheEnd(float limit) {
        const double end = now() + limit;
        while (now() < end && !finishPopup()) {
            playOneMove();
            tick();
            if (std::getenv("P4TRACE") && int(now() * 60) % 60 == 0) {
                std::string line = std::to_string(now());
                for (Character* kid : area->customersOnStage())
                    line += " [" + std::to_string(kid->getTag()) + "@" +
                            std::to_string(kid->getDestination()) + " n" +
                            std::to_string(kid->getActivity()) + (kid->isWalking() ? " w" : "") +
                            (kid->isDoctorOnWork() ? " b" : "") + "]";
                std::fprintf(stderr, "%s jobs%zu\n", line.c_str(), area->workerJobs.size());
            }
        }
        return finishPopup() != nullptr;
    }

    // A level under way without its spawner.
    Phase4* startLevel(int level) {
        area = build(level);
        advance(4.2f);
        area->unschedule("CustomerSpawner");
        return area;
    }

    // A new kid put at `point` with `needs`, standing still.
    Character* place(int point, const std::vector<int>& needs) {
        area->CharacterEntry(0);
        tick();
        Character* kid = area->customersOnStage().back();
        hold(kid, point);
        kid->setCharacterActivity(needs);
        return kid;
    }

    void hold(Character* character, int point) {
        character->stopAllActions();
        character->walkPath.clear();
        character->walkStopped = true;
        auto* table = area->getStationTable();
        if (character->getRole() != 7) {
            table->setCharacter(character->getDestination(), nullptr, -1);
            table->setCharacter(point, character, character->getTag());
        }
        character->setDestination(point);
        character->setPosition(table->getDestinationPoints(point, character->getRole() == 7));
    }

    void ready(int item) {
        TopPanel* hud = area->getTopPanel();
        const int slot = hud->addItemInStock(item);
        ASSERT_GE(slot, 0);
        hud->slotIcons[slot]->setVisible(true);
        hud->slotIcons[slot]->setOpacity(255);
    }

    static int counter(const char* key) { return ek::Settings::getInstance().getIntegerForKey(key); }

    Phase4* area = nullptr;
};

TEST_F(PlayHousePlayTest, LevelOnePlaysToTheFinishPopup) {
    const int coinsBefore = getTotalCoins();
    area = build(1);
    const bool ended = playToTheEnd(400);
    for (Character* kid : area->customersOnStage())
        ADD_FAILURE() << "kid " << kid->getTag() << " at " << kid->getDestination() << " need "
                      << kid->getActivity() << " walking " << kid->isWalking() << " busy "
                      << kid->isDoctorOnWork();
    ASSERT_TRUE(ended) << "entered " << area->getCustomersEntered() << " jobs " << area->workerJobs.size();
    LevelFinishPopup* popup = finishPopup();
    TopPanel* hud = area->getTopPanel();
    EXPECT_TRUE(popup->isShown());
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    EXPECT_EQ(area->getCustomersEntered(), 4);
    EXPECT_EQ(hud->getTotalCustomerServed(), 4);
    EXPECT_EQ(popup->getServed(), 4);
    EXPECT_EQ(popup->getPercentage(), static_cast<int>(hud->getPercentageOfTopPanel()));
    EXPECT_GE(hud->levelCoinCount, 4 * 10);
    EXPECT_EQ(getTotalCoins() - coinsBefore, hud->levelCoinCount);
}

}  // namespace
