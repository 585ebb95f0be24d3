// The hospital's scripted player: serves every patient by taps, from the treatment chairs to the cash
// counter, and plays the heartbeat check-up.
#pragma once

#include "activities/HeartbeatCheckup.h"
#include "areas/hospital/Phase1.h"
#include "hud/TopPanel.h"
#include "players/AreaPlayer.h"

namespace ektest {

class HospitalPlayer : public AreaPlayer<Phase1> {
public:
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
    bool playOneMove() override {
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

    int popupsPlayed = 0;
};

}  // namespace ektest
