// The play house's scripted player: serves every kid by taps at carpet 1 and sleeping bed 1, fetching
// the toys and the food, and cashing out the queue.
#pragma once

#include "areas/playhouse/Phase4.h"
#include "areas/playhouse/Phase4Config.h"
#include "hud/TopPanel.h"
#include "players/AreaPlayer.h"

namespace ektest {

class PlayHousePlayer : public AreaPlayer<Phase4> {
public:
    bool teacherIdle() const {
        Character* teacher = area->getWorker();
        return !teacher->isWalking() && !teacher->isDoctorOnWork() && area->workerJobs.empty();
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
    bool playOneMove() override {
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

    // A move, then a frame, until the finish popup opens.
    bool playToTheEnd(float limit) override {
        const double end = now() + limit;
        while (now() < end && !finishPopup()) {
            playOneMove();
            tick();
        }
        return finishPopup() != nullptr;
    }
};

}  // namespace ektest
