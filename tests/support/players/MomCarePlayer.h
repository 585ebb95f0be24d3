// Mom care's scripted player: serves every mother at music chair 1 by taps, fetching the headphones
// and cashing out the queue.
#pragma once

#include "areas/momcare/Phase2.h"
#include "hud/TopPanel.h"
#include "players/AreaPlayer.h"

namespace ektest {

class MomCarePlayer : public AreaPlayer<Phase2> {
public:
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

    // One move of a player who serves everyone at music chair 1; false when nothing was to be done.
    bool playOneMove() override {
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

    // A move every quarter of a second until the finish popup opens.
    bool playToTheEnd(float limit) override {
        const double end = now() + limit;
        while (now() < end && !finishPopup()) {
            playOneMove();
            advance(0.25f);
        }
        return finishPopup() != nullptr;
    }
};

}  // namespace ektest
