// The hospital's scripted player: serves every patient by taps, from the treatment chairs to the cash
// counter, and plays every check-up to success.
#pragma once

#include <algorithm>
#include <vector>

#include "activities/BPCheckUp.h"
#include "activities/DiabetesCheckup.h"
#include "activities/HeartbeatCheckup.h"
#include "activities/PreganancyCheckUp.h"
#include "activities/Sonography.h"
#include "activities/StretchCreamPopup.h"
#include "areas/hospital/Phase1.h"
#include "characters/CharacterPopup.h"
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
    // A bed n (4 to 6) at its centre.
    void tapBed(int n) { tapNode(area->bedGroups[n - 4].bed); }
    // A tool or medicine at its centre, where a child taps it (the tap takes the nearest of the tools
    // whose grown boxes hold it).
    void tapTool(int need) {
        if (const ek::Sprite* tool = toolOf(need)) tapAt(area->convertToWorldSpace(tool->getPosition()));
    }

    static bool shownOnScreen(const ek::Node* node) {
        for (const ek::Node* n = node; n; n = n->getParent()) {
            if (!n->isVisible()) return false;
        }
        return true;
    }
    // A tap on `node` where no other customer's bubble or picture lies over it (a child taps the part
    // of the machine she can see); at its centre when it is covered all over.
    void tapClearOfOthers(const ek::Node* node, const Character* self) {
        const auto covered = [this, self](ek::Vec2 p) {
            for (Character* other : area->customersOnStage()) {
                if (other == self) continue;
                const ek::Node* parts[] = {other->bubble ? other->bubble->popupBack : nullptr,
                                           other->frontSit, other->bed};
                for (const ek::Node* part : parts) {
                    if (part && shownOnScreen(part) && worldBox(part).containsPoint(p)) return true;
                }
            }
            return false;
        };
        const ek::Rect box = worldBox(node);
        const ek::Vec2 centre(box.getMidX(), box.getMidY());
        if (!covered(centre)) return tapAt(centre);
        for (float y = box.getMinY() + 4; y < box.getMaxY(); y += 4) {
            for (float x = box.getMinX() + 4; x < box.getMaxX(); x += 4) {
                if (!covered(ek::Vec2(x, y))) return tapAt(ek::Vec2(x, y));
            }
        }
        tapAt(centre);
    }

    // The item fetched unless it is in the stock panel; false when it is none the worker fetches.
    bool fetch(int need) {
        TopPanel* hud = area->getTopPanel();
        if (hud->isMedicineExist(need)) return true;
        if (!toolOf(need)) return false;
        // A full panel: the first item is thrown away by a tap on its icon.
        if (!hud->isExistInStockPanel()) tapNode(hud->slotIcons[0]);
        tapTool(need);
        runUntil([this] { return workerIdle(); });
        runUntil([hud, need] { return hud->isMedicineExist(need); }, 2.0f);
        return true;
    }
    // A free treatment chair (1 to 3) or bed (4 to 6) that has been bought, or 0.
    int freeStation(int first) const {
        for (int n = first; n < first + 3; ++n) {
            const ek::Sprite* station = n <= 3 ? area->clinicChairs[n - 1] : area->bedGroups[n - 4].bed;
            if (station->isVisible() && !area->getStationTable()->getCharacter(n)) return n;
        }
        return 0;
    }

    // The heartbeat check played: four taps down the chest.
    void playHeartbeat(HeartbeatCheckup* popup) {
        advance(0.5f);
        for (int i = 0; i < 4 && openPopup() == popup && popup->getMarker()->getTag() < 4; ++i) {
            tapAt(popup->convertToWorldSpace(popup->getMarker()->getPosition()));
            advance(0.3f);
        }
        ++popupsPlayed;
    }

    // The other check-ups played to success with the touches they ask for (points of the popup).
    void playCheckUp(ActivityPopup* popup) {
        const auto at = [popup](float x, float y) { return popup->convertToWorldSpace(ek::Vec2(x, y)); };
        const auto inputOn = [] { return ek::Director::getInstance()->getEventDispatcher()->isEnabled(); };
        // The popup may close while time passes (it times out): it is looked for again after every
        // wait, never used once gone.
        const auto stillOpen = [this, popup] { return openPopup() == popup; };
        advance(0.5f);
        if (!stillOpen()) return;
        if (dynamic_cast<BPCheckUp*>(popup)) {
            // Pumps 0.7 s apart; from the sixth, one reaching the drawn pressure ends the check.
            for (int pump = 0; pump < 12 && inputOn() && stillOpen(); ++pump) {
                tapAt(at(345, 318));
                advance(0.7f);
            }
        } else if (dynamic_cast<DiabetesCheckup*>(popup)) {
            // The meter dragged onto the finger.
            touchBegin(at(483, 369));
            touchMove(at(420, 440));
            touchMove(at(394, 471));
            touchEnd(at(394, 471));
        } else if (dynamic_cast<PreganancyCheckUp*>(popup)) {
            // The dropper squeezed, then the device's screen once the drop has fallen.
            tapAt(at(490, 525));
            runUntil(inputOn, 3.0f);
            advance(0.3f);
            if (stillOpen()) tapAt(at(581, 318));
        } else if (dynamic_cast<Sonography*>(popup)) {
            // The probe held and passed over the belly until the picture is complete.
            touchBegin(at(632, 317));
            for (int i = 0; i < 100 && inputOn() && stillOpen(); ++i)
                touchMove(i % 2 ? at(450, 350) : at(451, 351));
            touchEnd(stillOpen() ? at(450, 350) : ek::Vec2(0, 0));
        } else if (auto* cream = dynamic_cast<StretchCreamPopup*>(popup)) {
            // The cream rubbed where its blob lies until it has spread.
            const ek::Sprite* blob = cream->getCreamBlob();
            const ek::Vec2 on = blob->getParent()->convertToWorldSpace(blob->getPosition());
            const ek::Vec2 beside = on + ek::Vec2(1, 1);
            touchBegin(on);
            for (int i = 0; i < 170 && inputOn() && stillOpen(); ++i) touchMove(i % 2 ? on : beside);
            touchEnd(on);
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
            // Played again on the next move while it still takes input (it may not have yet).
            if (ek::Director::getInstance()->getEventDispatcher()->isEnabled()) {
                playCheckUp(popup);
                return true;
            }
            return false;
        }
        if (!workerIdle()) return false;
        for (Character* customer : area->customersOnStage()) {
            const int point = customer->getDestination();
            if (point >= 56 && point <= 65 && !customer->isWalking() && customer->getRole() == 2) {
                tapNode(area->cashCounterParts[0]);
                return true;
            }
        }
        // The seated customers, the least patient first.
        std::vector<int> seats{1, 2, 3, 4, 5, 6};
        std::stable_sort(seats.begin(), seats.end(), [this](int a, int b) {
            const Character* ca = customerAt(a);
            const Character* cb = customerAt(b);
            const float pa = ca ? ca->getHeartPercentage() : 101.0f;
            const float pb = cb ? cb->getHeartPercentage() : 101.0f;
            return pa < pb;
        });
        for (int point : seats) {
            Character* customer = customerAt(point);
            if (!customer || !waiting(customer)) continue;
            const int need = customer->getActivity();
            if (need == 29) {
                if (area->getStationTable()->getCharacter(29)) continue;
                // Her own picture where no neighbour's lies over it: the tap takes the first customer
                // whose picture holds it, and a neighbour's would leave her never sent.
                tapClearOfOthers(point <= 3 ? customer->frontSit : customer->bed, customer);
                tapClearOfOthers(area->weightMachine, customer);
                return true;
            }
            // The scan (22) needs no item.
            if (need != 22 && !fetch(need)) continue;
            if (point <= 3) {
                tapChair(point);
            } else {
                tapBed(point);
            }
            return true;
        }
        // The waiting customers in the order they came in.
        for (Character* customer : area->customersOnStage()) {
            const int point = customer->getDestination();
            if (point < 7 || point > 9 || !waiting(customer)) continue;
            const int need = customer->getActivity();
            if (need >= 31 && need <= 34) {
                fetch(need);
                tapNode(area->waitingChairs[point - 7]);
                return true;
            }
            if (need == 1 || need == 4) {
                const int station = freeStation(need);
                if (!station) continue;
                tapNode(customer->frontSit);
                if (station <= 3) {
                    tapChair(station);
                } else {
                    tapBed(station);
                }
                return true;
            }
        }
        return false;
    }

    ek::Sprite* toolOf(int need) const {
        switch (need) {
            case 21:
                return area->bpTool;
            case 23:
                return area->diabetesTool;
            case 24:
                return area->heartbeatTool;
            case 25:
                return area->creamTool;
            case 26:
                return area->pregnancyTool;
            case 27:
                return area->injectionTool;
            case 28:
                return area->thermometerTool;
            case 30:
                return area->syrupTool;
            default:
                return need >= 31 && need <= 34 ? area->medicines[need - 31] : nullptr;
        }
    }

    int popupsPlayed = 0;
};

}  // namespace ektest
