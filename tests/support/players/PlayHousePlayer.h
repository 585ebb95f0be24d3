// The play house's scripted player: sends each kid to the station her bubble shows, fetches the items
// the seated kids want, plays the craft and painting popups through, and cashes out the queue.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "activities/CraftMaking.h"
#include "activities/Paintaing.h"
#include "areas/playhouse/Phase4.h"
#include "areas/playhouse/Phase4Config.h"
#include "hud/TopPanel.h"
#include "players/AreaPlayer.h"

namespace ektest {

class PlayHousePlayer : public AreaPlayer<Phase4> {
public:
    ek::Sprite* itemOf(int need) const {
        if (need >= 24 && need <= 30) return area->toys[need - 24];
        if (need == 40) return area->foodItems[1];
        if (need >= 33 && need <= 39) return area->foodItems[2 + 39 - need];
        return nullptr;
    }

    // Carpet n (1 or 2) clear of the kids on it and, for carpet 2, of carpet 1, which the tap test
    // tries first.
    void tapCarpet(int n) {
        const ek::Sprite* carpet = area->carpets[n - 1];
        const ek::Vec2 edge = area->convertToWorldSpace(
            ek::Vec2(carpet->getBoundingBox().getMinX() + 8, carpet->getPositionY()));
        const ek::Rect box = worldBox(carpet);
        const auto clear = [&](ek::Vec2 p) {
            return box.containsPoint(p) && (n == 1 || !worldBox(area->carpets[0]).containsPoint(p)) &&
                   !overAKid(p, nullptr);
        };
        if (clear(edge)) return tapAt(edge);
        for (float y = box.getMinY() + 4; y < box.getMaxY(); y += 6) {
            for (float x = box.getMinX() + 4; x < box.getMaxX(); x += 6) {
                if (clear(ek::Vec2(x, y))) return tapAt(ek::Vec2(x, y));
            }
        }
        tapAt(edge);
    }
    void tapCarpetOne() { tapCarpet(1); }


    // A world point over a kid other than `except` that a tap could pick (her poses or her bubble).
    bool overAKid(ek::Vec2 p, const Character* except) const {
        for (Character* kid : area->customersOnStage()) {
            if (kid == except || kid->isWalking()) continue;
            for (const ek::Node* pose :
                 {static_cast<const ek::Node*>(kid->front), static_cast<const ek::Node*>(kid->side),
                  static_cast<const ek::Node*>(kid->frontSit), static_cast<const ek::Node*>(kid->bed)}) {
                if (shown(pose) && worldBox(pose).containsPoint(p)) return true;
            }
            if (kid->bubble && kid->bubble->popupBack && kid->bubble->popupBack->getScaleX() > 0 &&
                worldBox(kid->bubble->popupBack).containsPoint(p)) {
                return true;
            }
        }
        return false;
    }

    // A tap on the node at its centre or, when a kid other than `except` lies there, at the first
    // spot of its box clear of the kids; false when there is none.
    bool tapClear(const ek::Node* node, const Character* except) {
        const ek::Rect box = worldBox(node);
        const ek::Vec2 centre(box.getMidX(), box.getMidY());
        if (!overAKid(centre, except)) {
            tapAt(centre);
            return true;
        }
        for (float y = box.getMaxY() - 4; y > box.getMinY(); y -= 6) {
            for (float x = box.getMinX() + 4; x < box.getMaxX(); x += 6) {
                if (overAKid(ek::Vec2(x, y), except)) continue;
                tapAt(ek::Vec2(x, y));
                return true;
            }
        }
        return false;
    }

    // A world point over a station other than the one the kid stands at: a tap there that does not
    // pick her would act on the kid picked before.
    bool overAStation(ek::Vec2 p, const Character* kid) const {
        std::vector<const ek::Sprite*> stations = {area->cashCounter, area->trampolineBack, area->craftTable};
        for (const ek::Sprite* sprite : area->carpets) stations.push_back(sprite);
        for (const ek::Sprite* sprite : area->sleepingBeds) stations.push_back(sprite);
        for (const ek::Sprite* sprite : area->bathrooms) stations.push_back(sprite);
        for (const ek::Sprite* sprite : area->toys) stations.push_back(sprite);
        for (const ek::Sprite* sprite : area->foodItems) stations.push_back(sprite);
        const int at = kid->getDestination();
        for (const ek::Sprite* station : stations) {
            if (!shown(station) || !worldBox(station).containsPoint(p)) continue;
            if ((station == area->carpets[0] && at == 22) || (station == area->carpets[1] && at == 23) ||
                (station == area->sleepingBeds[0] && at == 31) ||
                (station == area->sleepingBeds[1] && at == 32) ||
                (station == area->craftTable && at >= 12 && at <= 19) ||
                (station == area->trampolineBack && (at == 20 || at == 21)))
                continue;
            return true;
        }
        return false;
    }

    // The kid picked by a tap on her visible pose or, failing that, her bubble: first where no other
    // kid lies over her (the bubble of the kid at the front of the queue may cover a kid on sleeping
    // bed 2) and no other station lies under her; true when she is the selected kid then.
    bool pickKid(Character* kid) {
        if (area->selectedCustomerTag == kid->getTag()) return true;
        std::vector<const ek::Node*> parts;
        for (const ek::Sprite* pose : {kid->front, kid->side, kid->frontSit, kid->bed}) {
            if (shown(pose)) parts.push_back(pose);
        }
        if (kid->bubble && kid->bubble->popupBack && kid->bubble->popupBack->getScaleX() == 1.0f &&
            kid->bubble->popupBack->getNumberOfRunningActions() == 0)
            parts.push_back(kid->bubble->popupBack);
        std::vector<std::pair<int, ek::Vec2>> spots;
        for (const ek::Node* part : parts) {
            const ek::Rect box = worldBox(part);
            for (float fy : {0.5f, 0.25f, 0.75f}) {
                for (float fx : {0.5f, 0.3f, 0.7f}) {
                    const ek::Vec2 p(box.getMinX() + fx * box.size.width,
                                     box.getMinY() + fy * box.size.height);
                    spots.emplace_back((overAKid(p, kid) ? 2 : 0) + (overAStation(p, kid) ? 1 : 0), p);
                }
            }
        }
        std::stable_sort(spots.begin(), spots.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < spots.size() && i < 4; ++i) {
            tapAt(spots[i].second);
            if (area->selectedCustomerTag == kid->getTag()) return true;
        }
        return false;
    }

    // The station a kid's need sends her to, when it is free; null otherwise.
    ek::Sprite* stationFor(int need) const {
        Phase4Config* table = area->getConfig();
        const auto free = [table](int point) { return !table->getCharacter(point); };
        ek::Sprite* station = nullptr;
        // Either carpet takes a carpet need and either sleeping bed a nap.
        if (need == 22 || need == 23) {
            for (int carpet : {23, 22}) {
                if (free(carpet)) station = area->carpets[carpet - 22];
            }
        }
        if (need == 31 || need == 32) {
            for (int bed : {32, 31}) {
                if (free(bed) && shown(area->sleepingBeds[bed - 31])) station = area->sleepingBeds[bed - 31];
            }
        }
        if ((need == 41 || need == 42) && free(need)) station = area->bathrooms[42 - need];
        if ((need == 20 || need == 21) && (free(20) || free(21))) station = area->trampolineBack;
        if (need == 12 || need == 16 || need == 53) {
            for (int seat : {12, 13, 14, 15}) {
                if (free(seat) && free(seat + 4)) station = area->craftTable;
            }
        }
        return station && station->isVisible() ? station : nullptr;
    }

    // The kid sent to the station of her need, picked first; false when it is taken.
    bool sendKid(Character* kid, int need) {
        ek::Sprite* station = stationFor(need);
        if (!station) return false;
        if (!pickKid(kid)) return false;
        if (station == area->carpets[0] || station == area->carpets[1]) {
            tapCarpet(station == area->carpets[0] ? 1 : 2);
            return true;
        }
        return tapClear(station, kid);
    }

    // Every sleeping bed is taken and some kid's bubble asks for one.
    bool bedWanted() const {
        for (int bed : {31, 32}) {
            if (!area->getConfig()->getCharacter(bed) && shown(area->sleepingBeds[bed - 31])) return false;
        }
        for (Character* kid : area->customersOnStage()) {
            const int need = kid->getActivity();
            if ((need == 31 || need == 32) && !kid->isWalking()) return true;
        }
        return false;
    }

    // Kids standing still with their bubble out and a station need, at the waiting point or at the
    // station where their last activity ended, first come first served. A kid is not sent to the
    // craft table or the trampoline, after which she wants a bed, while another already waits for one.
    bool sendKids() {
        for (Character* kid : area->customersOnStage()) {
            const int point = kid->getDestination();
            if (kid->isWalking() || kid->isDoctorOnWork() || point == 44 || point == 45 || point == 46)
                continue;
            if (!kid->bubble || kid->bubble->isBusyCharacter() || kid->bubble->popupBack->getScaleX() != 1.0f)
                continue;
            const int need = kid->getActivity();
            if (need == -1 || need == 98 || itemOf(need)) continue;
            if ((need == 16 || need == 20) && bedWanted()) continue;
            if (sendKid(kid, need)) return true;
        }
        return false;
    }

    // The painting: a tap on a part not painted yet, the topmost under the finger filling.
    bool paint(Paintaing* painting) {
        if (painting->getPaintedCount() >= painting->getRequiredCount()) return false;
        for (int i = 0; i < painting->getPartCount(); ++i) {
            if (painting->isPainted(i)) continue;
            const int before = painting->getPaintedCount();
            tapNode(painting->getPart(i));
            if (painting->getPaintedCount() > before) return true;
        }
        return false;
    }

    // The craft: the first piece come to rest in the tray dragged onto its outline.
    bool craft(CraftMaking* craft) {
        if (!craft->isTouchEnabled()) return false;
        for (int i = 0; i < craft->getPieceCount(); ++i) {
            ek::Sprite* piece = craft->getTrayPiece(i);
            if (!piece->isVisible() || piece->getScale() != 1.0f || piece->getNumberOfRunningActions() != 0)
                continue;
            const ek::Vec2 from = piece->getParent()->convertToWorldSpace(piece->getPosition());
            const ek::Sprite* stroke = craft->getStroke(i);
            const ek::Vec2 to = stroke->getParent()->convertToWorldSpace(stroke->getPosition());
            touchBegin(from);
            touchMove(to);
            touchEnd(to);
            return true;
        }
        return false;
    }

    // One move of a player who serves everyone: the popup open, else a kid sent on, else a carpet
    // kid's item or serve, else the cash-out; false when nothing was to be done.
    bool playOneMove() override {
        if (ActivityPopup* popup = openPopup()) {
            if (auto* painting = dynamic_cast<Paintaing*>(popup)) return paint(painting);
            if (auto* crafting = dynamic_cast<CraftMaking*>(popup)) return craft(crafting);
            return false;
        }
        return sendKids() || serveCarpets() || cashOut();
    }

    // A job's tick on a station: the teacher has it in her queue.
    static bool ticked(const ek::Node* station) {
        const ek::Node* tick = station ? station->getChildByTag(Phase4::kJobTickTag) : nullptr;
        return tick && tick->isVisible();
    }

    // The cash counter tapped while a kid waits to pay and the teacher has no cash-out queued.
    bool cashOut() {
        if (ticked(area->cashCounter)) return false;
        for (int place : {2, 3, 4, 5, 6, 54, 55}) {
            Character* kid = area->getConfig()->getCharacter(place);
            if (kid && !kid->isWalking() && kid->getActivity() == 98) {
                tapNode(area->cashCounter);
                return true;
            }
        }
        return false;
    }

    // The kids seated on the carpets whose bubble shows an item, the more impatient first: her item
    // fetched, and once it is ready in the stock panel, the teacher sent to her carpet.
    bool serveCarpets() {
        TopPanel* hud = area->getTopPanel();
        std::vector<std::pair<int, Character*>> waiting;
        for (int carpet = 1; carpet <= 2; ++carpet) {
            Character* seated = area->getConfig()->getCharacter(21 + carpet);
            if (seated && !seated->isWalking() && !seated->isDoctorOnWork() && itemOf(seated->getActivity()))
                waiting.emplace_back(carpet, seated);
        }
        if (waiting.size() == 2 &&
            waiting[1].second->getHeartPercentage() < waiting[0].second->getHeartPercentage()) {
            std::swap(waiting[0], waiting[1]);
        }
        const auto wanted = [&waiting](int item) {
            for (const auto& entry : waiting) {
                if (entry.second->getActivity() == item) return true;
            }
            return false;
        };
        const auto inStock = [hud](int item) {
            for (int held : hud->slotItems) {
                if (held == item) return true;
            }
            return false;
        };
        for (const auto& entry : waiting) {
            const int need = entry.second->getActivity();
            ek::Sprite* carpet = area->carpets[entry.first - 1];
            if (hud->isMedicineExist(need)) {
                if (ticked(carpet)) continue;
                // A kid picked for a carpet would take the carpet tap for herself (there is no
                // room): the seated kid is picked instead, so that the tap calls the teacher.
                Character* picked = area->getSelectedCustomer();
                if (picked && (picked->getActivity() == 22 || picked->getActivity() == 23))
                    pickKid(entry.second);
                tapCarpet(entry.first);
                return true;
            }
            if (inStock(need) || ticked(itemOf(need))) continue;
            if (!hud->isExistInStockPanel()) {
                // A full panel: an item no seated kid wants is thrown away by a tap on its icon.
                for (std::size_t slot = 0; slot < hud->slotItems.size(); ++slot) {
                    if (!wanted(hud->slotItems[slot])) {
                        tapNode(hud->slotIcons[slot]);
                        break;
                    }
                }
            }
            tapNode(itemOf(need));
            return true;
        }
        return false;
    }
};

}  // namespace ektest
