// Mom care's scripted player: serves every mother by taps, the one nearest to leaving first: sends
// her on to a free station, fetches her item, cashes out the queue; plays the yoga sessions.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <map>
#include <vector>

#include "activities/Yoga.h"
#include "areas/momcare/Phase2.h"
#include "hud/TopPanel.h"
#include "players/AreaPlayer.h"

namespace ektest {

class MomCarePlayer : public AreaPlayer<Phase2> {
public:
    // A point of the cash counter clear of its machine, inside the tutorial's spot on it.
    void tapCashCounter() { tapArea(ek::Vec2(990, 470)); }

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

    // The station of a point: dining seats 18 and 19, baths 11 and 12, yoga mats 28 and 29, music
    // chairs 30 and 31; null for any other.
    ek::Sprite* stationOf(int point) const {
        switch (point) {
            case 11:
            case 12:
                return area->baths[point - 11];
            case 18:
            case 19:
                return area->diningChairs[point - 18];
            case 28:
            case 29:
                return area->yogaMats[point - 28];
            case 30:
            case 31:
                return area->musicChairs[point - 30];
            default:
                return nullptr;
        }
    }

    // What the servant fetches for a need; null for a need served without an item.
    ek::Sprite* itemOf(int need) const {
        switch (need) {
            case 15:
                return area->choppingBoard;
            case 20:
                return area->cookingItem;
            case 21:
                return area->cupboardItem21;
            case 22:
                return area->cupboardItem22;
            case 34:
            case 35:
            case 36:
                return area->fruits[need - 34];
            case 40:
                return area->headphoneStand;
            case 54:
                return area->coffeeCup;
            case 55:
                return area->bathTool55;
            case 59:
                return area->bathTool59;
            case 60:
            case 61:
                return area->juicers[need - 60];
            default:
                return nullptr;
        }
    }

    // A free station for a waiting mother's need (a station point), or 0.
    int freeStationFor(int need) const {
        const int first = need == 11 || need == 12   ? 11
                          : need == 18 || need == 19 ? 18
                          : need == 28 || need == 29 ? 28
                          : need == 30 || need == 31 ? 30
                                                     : 0;
        for (int point = first; first && point <= first + 1; ++point) {
            const ek::Sprite* station = stationOf(point);
            const bool usable =
                station->isVisible() && (point < 28 || point > 29 || station->getOpacity() == 255);
            if (usable && !area->getStationTable()->getCharacter(point)) return point;
        }
        return 0;
    }


    // A world point over a mother's shown pose, `except` left out.
    bool overAMother(ek::Vec2 p, const Character* except = nullptr) const {
        for (Character* mother : area->customersOnStage()) {
            if (mother == except) continue;
            for (const ek::Node* pose :
                 {mother->extraPose, mother->frontSit, mother->bed, mother->front, mother->side}) {
                if (shown(pose) && worldBox(pose).containsPoint(p)) return true;
            }
        }
        return false;
    }

    // A spot of the box clear of the mothers but `except`, its centre first; false when there is none.
    bool clearSpot(const ek::Rect& box, const Character* except, ek::Vec2& spot) const {
        spot = ek::Vec2(box.getMidX(), box.getMidY());
        if (!overAMother(spot, except)) return true;
        for (float y = box.getMaxY() - 4; y > box.getMinY(); y -= 6) {
            for (float x = box.getMinX() + 4; x < box.getMaxX(); x += 6) {
                spot = ek::Vec2(x, y);
                if (!overAMother(spot, except)) return true;
            }
        }
        return false;
    }

    // A tap on the station of `point` where no mother covers it, else where only the one sitting or
    // lying there does (a mother on a yoga mat covers it). False, and no tap, when another mother
    // lies over it all: a tap there would select her, so she is seen to first.
    bool tapStation(int point) {
        const ek::Rect box = worldBox(stationOf(point));
        ek::Vec2 spot;
        if (!clearSpot(box, nullptr, spot) && !clearSpot(box, motherAt(point), spot)) return false;
        tapAt(spot);
        return true;
    }

    // A tap on the mother's shown picture.
    void tapMother(const Character* mother) {
        for (const ek::Node* picture :
             {mother->extraPose, mother->frontSit, mother->bed, mother->front, mother->side}) {
            if (picture && picture->isVisible()) return tapNode(picture);
        }
    }

    // The yoga session played: poses 1 to 4 tapped in turn.
    void playYoga(Yoga* yoga) {
        advance(0.5f);
        for (int i = 1; i < Yoga::kButtons; ++i) {
            if (!openPopup()) return;
            if (yoga->getPoseButton(i)->getOpacity() == 255) tapNode(yoga->getPoseButton(i));
            advance(0.3f);
        }
        runUntil([this] { return !openPopup(); }, 5.0f);
    }

    // The mothers waiting at those points, the one with the emptiest heart bar first (as a child
    // sees who is about to leave).
    std::vector<Character*> waitingAt(std::initializer_list<int> points) const {
        std::vector<Character*> found;
        for (int point : points) {
            Character* mother = motherAt(point);
            if (mother && waiting(mother)) found.push_back(mother);
        }
        std::stable_sort(found.begin(), found.end(), [](const Character* a, const Character* b) {
            return a->getHeartPercentage() < b->getHeartPercentage();
        });
        return found;
    }

    // One move of a player who serves everyone: cashes out the queue, brings a seated mother her item,
    // or sends the next waiting mother to a free station. Jobs are queued while the servant is busy
    // with others (up to three waiting), each mother's at most once in a few seconds unless he is
    // idle. False when nothing was to be done.
    bool playOneMove() override {
        if (auto* yoga = dynamic_cast<Yoga*>(openPopup())) {
            playYoga(yoga);
            return true;
        }
        if (!servantIdle() && area->workerJobs.size() >= 3) return false;
        TopPanel* hud = area->getTopPanel();
        for (Character* mother : area->customersOnStage()) {
            const int point = mother->getDestination();
            if (point >= 62 && point <= 69 && !mother->isWalking() && mother->getActivity() == 98 &&
                due(kCashKey)) {
                tapCashCounter();
                noteJob(kCashKey);
                return true;
            }
        }
        for (Character* seated : waitingAt({30, 31, 18, 19, 11, 12, 28, 29})) {
            const int point = seated->getDestination();
            const int need = seated->getActivity();
            if (stationOf(need)) {
                // On to another station: her own walk, no job.
                const int next = freeStationFor(need);
                if (!next) continue;
                tapMother(seated);
                if (tapStation(next)) return true;
                continue;
            }
            if (!due(seated->getTag())) continue;
            if (ek::Sprite* item = itemOf(need)) {
                if (!hud->isMedicineExist(need)) {
                    // A full panel: the first item is thrown away by a tap on its icon.
                    if (!hud->isExistInStockPanel()) tapNode(hud->slotIcons[0]);
                    tapNode(item);
                }
            }
            // Queued behind the fetch: the servant brings it once it is ready.
            if (tapStation(point)) {
                noteJob(seated->getTag());
                return true;
            }
        }
        for (Character* mother : waitingAt({8, 9, 10})) {
            const int station = freeStationFor(mother->getActivity());
            if (!station) continue;
            tapMother(mother);
            if (tapStation(station)) return true;
        }
        return false;
    }

    static constexpr int kCashKey = -1;
    static constexpr double kJobPatience = 8.0;

    // A mother's job (or the cash-out) may be asked for again: the servant is idle, or it was not
    // asked for in the last few seconds.
    bool due(int key) const {
        if (servantIdle()) return true;
        const auto found = _jobAskedAt.find(key);
        return found == _jobAskedAt.end() || now() - found->second > kJobPatience;
    }
    void noteJob(int key) { _jobAskedAt[key] = now(); }

    std::map<int, double> _jobAskedAt;  // by mother tag, kCashKey for the cash-out

    // A move every quarter of a second until the finish popup opens.
    bool playToTheEnd(float limit) override {
        const double end = now() + limit;
        while (now() < end && !finishPopup()) {
            playMove();
            advance(0.25f);
        }
        return finishPopup() != nullptr;
    }
};

}  // namespace ektest
