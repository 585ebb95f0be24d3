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

    // Carpet n (1 or 2) clear of the kid seated on it.
    void tapCarpet(int n) {
        const ek::Sprite* carpet = area->carpets[n - 1];
        tapAt(area->convertToWorldSpace(
            ek::Vec2(carpet->getBoundingBox().getMinX() + 8, carpet->getPositionY())));
    }
    void tapCarpetOne() { tapCarpet(1); }

    // Where the front kid of the queue goes for her need, tapped after her; false when it is taken.
    bool sendFront(Character* kid, int need) {
        Phase4Config* table = area->getConfig();
        const auto free = [table](int point) { return !table->getCharacter(point); };
        ek::Sprite* station = nullptr;
        if ((need == 22 || need == 23) && free(need)) {
            tapNode(kid->front);
            tapCarpet(need - 21);
            return true;
        }
        if ((need == 31 || need == 32) && free(need)) station = area->sleepingBeds[need - 31];
        if ((need == 41 || need == 42) && free(need)) station = area->bathrooms[42 - need];
        if ((need == 20 || need == 21) && (free(20) || free(21))) station = area->trampolineBack;
        if (need == 12 || need == 16 || need == 53) {
            for (int seat : {12, 13, 14, 15}) {
                if (free(seat) && free(seat + 4)) station = area->craftTable;
            }
        }
        if (!station || !station->isVisible()) return false;
        tapNode(kid->front);
        tapNode(station);
        return true;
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
        for (int carpet = 1; carpet <= 2; ++carpet) {
            Character* seated = table->getCharacter(21 + carpet);
            if (!seated) continue;
            const int need = seated->getActivity();
            if (!seated->isWalking() && !seated->isDoctorOnWork() && itemOf(need)) {
                if (!hud->isMedicineExist(need)) {
                    // A full panel: the first item is thrown away by a tap on its icon.
                    if (!hud->isExistInStockPanel()) tapNode(hud->slotIcons[0]);
                    tapNode(itemOf(need));
                    runUntil([this] { return teacherIdle(); });
                    runUntil([hud, need] { return hud->isMedicineExist(need); }, 2.0f);
                }
                tapCarpet(carpet);
                return true;
            }
        }
        Character* front = table->getCharacter(43);
        if (front && !front->isWalking() && front->getDestination() == 43) {
            return sendFront(front, front->getActivity());
        }
        return false;
    }
};

}  // namespace ektest
