// The delivery ward's scripted player: serves every mom by taps, from the changing room and the beds
// to the cash counter, fetching each treatment's item (the injection from its two cupboard items),
// and takes each newborn through the bath, the nappy bed with its care items, the weight machine and
// its baby bed back to its mom. The newborn's bath and the blood drip are played; the other activity
// popups are left to run out, which reports like a success.
#pragma once

#include <vector>

#include "activities/BabyCleanup.h"
#include "activities/BloodBottle.h"
#include "areas/delivery/Phase3.h"
#include "areas/delivery/Phase3Config.h"
#include "characters/CharacterPopup.h"
#include "hud/TopPanel.h"
#include "players/AreaPlayer.h"

namespace ektest {

class DeliveryPlayer : public AreaPlayer<Phase3> {
public:
    Character* doctor() const { return area->getWorker(); }

    bool doctorIdle() const {
        return !doctor()->isWalking() && !doctor()->isDoctorOnWork() && area->workerJobs.empty();
    }

    // A station tapped near its top, where the coordinate conditions of the taps hold.
    void tapTop(const ek::Sprite* station, float below = 10) {
        tapArea(ek::Vec2(station->getPositionX(), station->getBoundingBox().getMaxY() - below));
    }

    // A node's box in the ward's own coordinates (the scene is drawn narrowed).
    ek::Rect boxInArea(const ek::Node* node) const {
        const ek::Rect r = node->getBoundingBox();
        const ek::Node* parent = node->getParent();
        const ek::Vec2 lo =
            area->convertToNodeSpace(parent->convertToWorldSpace(ek::Vec2(r.getMinX(), r.getMinY())));
        const ek::Vec2 hi =
            area->convertToNodeSpace(parent->convertToWorldSpace(ek::Vec2(r.getMaxX(), r.getMaxY())));
        return ek::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }

    // The ward's station places in the order its tap handler tries them, each with its coordinate
    // condition: where a tap lands on the first that takes it.
    struct Place {
        int point;
        const ek::Node* node;  // null for the cash counter's fixed rectangle
        bool (*holds)(float x, float y);
    };
    std::vector<Place> places() const {
        return {
            {15, area->babyBeds[0].sprite, [](float x, float y) { return y > 443 && x < 64; }},
            {16, area->babyBeds[1].sprite, [](float x, float y) { return y > 443 && x < 335; }},
            {17, area->babyBeds[2].sprite, [](float x, float y) { return y > 443 && x < 600; }},
            {12, area->momBeds[0].sprite, [](float, float) { return true; }},
            {13, area->momBeds[1].sprite, [](float x, float y) { return y > 537 && x > 338; }},
            {14, area->momBeds[2].sprite, [](float x, float y) { return y > 537 && x > 597; }},
            {19, area->baths[0].sprite, [](float x, float y) { return x < 150 && y > 162; }},
            {20, area->baths[1].sprite, [](float x, float) { return x < 150; }},
            {22, area->weightMachines[0].sprite, [](float, float) { return true; }},
            {21, area->weightMachines[1].sprite, [](float, float) { return true; }},
            {1, nullptr, [](float x, float y) { return x >= 606 && x <= 674 && y >= 53 && y <= 233; }},
            {23, area->nappyBeds[0].sprite, [](float x, float y) { return y > 130 && x < 330; }},
            {24, area->nappyBeds[1].sprite, [](float, float y) { return y > 130; }},
        };
    }

    // A point over a mom the next tap would select (her pose or her shown bubble), other than `except`.
    bool overAMom(ek::Vec2 p, const Character* except) const {
        for (Character* mom : area->customersOnStage()) {
            if (mom == except || mom->isWalking() || shown(mom->bed)) continue;
            for (const ek::Node* pose :
                 {static_cast<const ek::Node*>(mom->front), static_cast<const ek::Node*>(mom->frontSit)}) {
                if (shown(pose) && boxInArea(pose).containsPoint(p)) return true;
            }
            if (mom->bubble && mom->bubble->popupBack && mom->bubble->popupBack->getScaleX() > 0 &&
                boxInArea(mom->bubble->popupBack).containsPoint(p)) {
                return true;
            }
        }
        return false;
    }

    // A tap that the handler gives to the place of `point` and to no mom but `selected` (their
    // bubbles are wide); false when no such spot is free now.
    bool tapPoint(int point, const Character* selected = nullptr) {
        const std::vector<Place> all = places();
        const auto inside = [this](const Place& place, ek::Vec2 p) {
            if (place.node && (!shown(place.node) || !boxInArea(place.node).containsPoint(p))) return false;
            return place.holds(p.x, p.y);
        };
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].point != point) continue;
            const ek::Rect box = all[i].node ? boxInArea(all[i].node) : ek::Rect(606, 53, 68, 180);
            for (float y = box.getMaxY() - 4; y > box.getMinY(); y -= 6) {
                for (float x = box.getMinX() + 4; x < box.getMaxX(); x += 6) {
                    const ek::Vec2 p(x, y);
                    if (!inside(all[i], p) || overAMom(p, selected)) continue;
                    bool earlier = false;
                    for (std::size_t j = 0; j < i && !earlier; ++j) earlier = inside(all[j], p);
                    if (earlier) continue;
                    tapArea(p);
                    return true;
                }
            }
        }
        return false;
    }

    // Her bubble fully out, showing a need.
    static bool asking(const Character* mom) {
        return !mom->isWalking() && mom->getActivity() != -1 && mom->bubble && mom->bubble->popupBack &&
               mom->bubble->popupBack->getScaleY() >= 1.0f;
    }

    // A newborn station's bubble fully out with a need behind no thinking dots.
    static bool stationAsking(const Phase3::Station& station) {
        return station.bubble && !station.bubble->isBusyCharacter() && station.bubble->popupBack &&
               station.bubble->popupBack->getScaleX() == 1.0f;
    }

    static bool freeFor(const Phase3::Station& station) {
        return shown(station.sprite) && !shown(station.newborn);
    }

    // Her pose tapped, low down first, where no other mom's bubble lies over it; true when she is
    // the selected mom then.
    bool selectMom(Character* mom) {
        const ek::Sprite* pose = shown(mom->frontSit) ? mom->frontSit : mom->front;
        const ek::Rect box = pose->getBoundingBox();
        for (float y : {box.getMinY() + 10, box.getMidY(), box.getMaxY() - 10}) {
            tapAt(pose->getParent()->convertToWorldSpace(ek::Vec2(box.getMidX(), y)));
            if (area->selectedCustomerTag == mom->getTag()) return true;
        }
        return false;
    }

    ek::Sprite* itemOf(int need) const {
        switch (need) {
            case 18:
                return area->towel;
            case 28:
                return area->cashTools[0];
            case 26:
                return area->cashTools[1];
            case 27:
                return area->cashTools[2];
            case 25:
                return area->cashTools[3];
            case 36:
                return area->medicines[0];
            case 37:
                return area->medicines[1];
            case 32:
                return area->cupboardItems[0];
            case 34:
                return area->cupboardItems[1];
            case 30:
                return area->cupboardItems[2];
            case 33:
                return area->cupboardItems[3];
            case 31:
                return area->cupboardItems[4];
            case 38:
            case 39:
            case 40:
                return area->foodItems[need - 38];
            default:
                return nullptr;
        }
    }

    // The item of `need` ready in the stock panel; the injection is mixed from cupboard items 4 and 5.
    void fetch(int need) {
        TopPanel* hud = area->getTopPanel();
        if (hud->isMedicineExist(need)) return;
        if (need == 43) {
            for (int part : {33, 31}) {
                if (!hud->isMedicineExist(part)) fetch(part);
            }
            runUntil([hud] { return hud->isMedicineExist(43); }, 2);
            return;
        }
        if (!itemOf(need)) return;
        // A full panel: an item nobody waits for is thrown away by a tap on its icon (not the lowest,
        // which may be the injection's part just fetched).
        if (!hud->isExistInStockPanel()) {
            std::size_t slot = 0;
            for (std::size_t i = hud->slotItems.size(); i-- > 0;) {
                if (hud->slotItems[i] >= 0 && !wanted(hud->slotItems[i])) slot = i;
            }
            tapNode(hud->slotIcons[slot]);
        }
        tapNode(itemOf(need));
        runUntil([this, hud, need] { return doctorIdle() && hud->isMedicineExist(need); }, 10);
    }

    // An item a mom or her newborn on stage asks for now (the injection's two parts for its need).
    bool wanted(int item) const {
        for (Character* mom : area->customersOnStage()) {
            const int need = mom->getActivity();
            if (need == item || mom->getBabyActivity() == item) return true;
            if (need == 43 && (item == 33 || item == 31)) return true;
        }
        return false;
    }

    // The moms' own walks, which do not need the doctor: into the changing room and onto a bed.
    bool seatMoms() {
        Phase3Config* table = area->getConfig();
        for (Character* mom : area->customersOnStage()) {
            if (!asking(mom) || mom->getRole() != 2) continue;
            const int need = mom->getActivity();
            const int point = mom->getDestination();
            if (need == 35 && !table->getCharacter(35) && !table->getCharacter(41)) {
                if (!selectMom(mom)) continue;
                tapNode(area->changingRoomDoors[0]);
                return true;
            }
            if (need == 12 && point == 41) {
                for (int b = 0; b < 3; ++b) {
                    if (!shown(area->momBeds[b].sprite) || table->getCharacter(12 + b) ||
                        area->bedDirt[b]->getOpacity() != 0) {
                        continue;
                    }
                    if (!selectMom(mom)) break;
                    if (!tapPoint(12 + b, mom)) break;
                    return true;
                }
            }
        }
        return false;
    }

    // The doctor takes the newborn it carries where its next need is served.
    bool carryNewborn() {
        Character* m = doctor()->getMom();
        if (!m) return false;
        const int n = m->getBabyActivity();
        const auto first = [this](auto& stations, int firstPoint) {
            for (std::size_t i = 0; i < stations.size(); ++i) {
                if (freeFor(stations[i])) {
                    return tapPoint(firstPoint + static_cast<int>(i));
                }
            }
            return false;
        };
        switch (n) {
            case 19:
                return first(area->baths, 19);
            case 23:
            case 24:
                return first(area->nappyBeds, 23);
            case 21:
            case 22:
                // Machine 2 serves point 21.
                if (freeFor(area->weightMachines[1])) {
                    return tapPoint(21);
                }
                if (freeFor(area->weightMachines[0])) {
                    return tapPoint(22);
                }
                return false;
            case 15:
                return tapPoint(15 + m->getDestination() - 12);
            case -1:
                if (!asking(m) || m->getActivity() != 43 + m->babyTag) return false;
                return tapPoint(m->getDestination());
            default:
                return false;
        }
    }

    // A newborn lying at a station, served or lifted for its next need.
    bool serveNewborns() {
        const auto anyFree = [](const auto& stations) {
            for (const Phase3::Station& s : stations) {
                if (freeFor(s)) return true;
            }
            return false;
        };
        for (int i = 0; i < 2; ++i) {
            Phase3::Station& machine = area->weightMachines[i];
            Character* m = machine.mother.get();
            if (shown(machine.newborn) && m && stationAsking(machine)) {
                return tapPoint(i == 1 ? 21 : 22);
            }
        }
        for (int i = 0; i < 2; ++i) {
            Phase3::Station& bath = area->baths[i];
            Character* m = bath.mother.get();
            if (shown(bath.newborn) && m && (m->getBabyActivity() == 23 || m->getBabyActivity() == 24) &&
                !bath.bubble->isBusyCharacter() && anyFree(area->nappyBeds)) {
                return tapPoint(19 + i);
            }
        }
        for (int i = 0; i < 2; ++i) {
            Phase3::Station& nappy = area->nappyBeds[i];
            Character* m = nappy.mother.get();
            if (!shown(nappy.newborn) || !m || !stationAsking(nappy)) continue;
            const int n = m->getBabyActivity();
            if (n == 21 && !anyFree(area->weightMachines)) continue;
            if (n == 18 || n == 25 || n == 26 || n == 27 || n == 28 || n == 37) fetch(n);
            if (n == 18 || n == 25 || n == 26 || n == 27 || n == 28 || n == 37 || n == 21 || n == 15) {
                return tapPoint(23 + i);
            }
        }
        for (int i = 0; i < 3; ++i) {
            Phase3::Station& bed = area->babyBeds[i];
            Character* m = bed.mother.get();
            if (shown(bed.newborn) && m && m->getBabyActivity() == -1 && asking(m) &&
                m->getActivity() == 43 + m->babyTag) {
                return tapPoint(15 + i);
            }
        }
        return false;
    }

    // A mom on her bed treated for her front need, or a dirty free bed cleaned.
    bool treatMoms() {
        Phase3Config* table = area->getConfig();
        for (Character* mom : area->customersOnStage()) {
            if (!asking(mom) || mom->getRole() != 2) continue;
            const int point = mom->getDestination();
            if (point < 12 || point > 14 || table->getCharacter(point) != mom) continue;
            const int need = mom->getActivity();
            if (need == 42) {
                if (!bathFree()) continue;
                return tapPoint(point);
            }
            if (need == 30 || need == 32 || need == 34 || need == 36 || need == 43 ||
                (need >= 38 && need <= 40)) {
                fetch(need);
                return tapPoint(point);
            }
        }
        for (int b = 0; b < 3; ++b) {
            if (shown(area->momBeds[b].sprite) && !table->getCharacter(12 + b) &&
                area->bedDirt[b]->getOpacity() == 255) {
                return tapPoint(12 + b);
            }
        }
        return false;
    }

    bool bathFree() const {
        return !shown(area->baths[0].newborn) ||
               (!shown(area->baths[1].newborn) && shown(area->baths[1].sprite));
    }

    // The newborn scrubbed clean: the resting hand taken and rubbed over the dirt until it is gone.
    void scrub(BabyCleanup* bath) {
        const auto at = [bath](float x, float y) { return bath->convertToWorldSpace(ek::Vec2(x, y)); };
        touchBegin(at(267, 88));
        for (int i = 0; i < 200 && bath->isTouchEnabled(); ++i) touchMove(at(i % 2 ? 590 : 591, 300));
        touchEnd(at(590, 300));
    }

    // One move of a player who serves every mom; false when nothing is to be done now.
    bool playOneMove() override {
        if (ActivityPopup* popup = openPopup()) {
            auto* bath = dynamic_cast<BabyCleanup*>(popup);
            if (bath && bath->isTouchEnabled() && !bath->isHandHeld() &&
                bath->getScrubbingHand()->getPosition() == ek::Vec2(267, 88)) {
                scrub(bath);
                return true;
            }
            auto* drip = dynamic_cast<BloodBottle*>(popup);
            if (drip && drip->getWheel()->getOpacity() == 255) {
                tapNode(drip->getWheel());
                return true;
            }
            return false;
        }
        // The paying moms first: their bubbles lie over the beds and the changing room.
        if (doctorIdle()) {
            for (Character* mom : area->customersOnStage()) {
                const int point = mom->getDestination();
                if (point >= 52 && point <= 62 && !mom->isWalking() && mom->getRole() == 2 &&
                    mom->needs.size() == 1 && mom->needs.front() == 98) {
                    if (tapPoint(1)) return true;
                }
            }
        }
        if (seatMoms()) return true;
        if (!doctorIdle()) return false;
        if (doctor()->carrying) return carryNewborn();
        return serveNewborns() || treatMoms();
    }

    bool playToTheEnd(float limit) override {
        const double end = now() + limit;
        while (now() < end && !finishPopup()) {
            playMove();
            for (int frame = 0; frame < 6; ++frame) {
                tick();
                if (dynamic_cast<BabyCleanup*>(openPopup())) sawBath = true;
            }
        }
        return finishPopup() != nullptr;
    }

    bool sawBath = false;
};

}  // namespace ektest
