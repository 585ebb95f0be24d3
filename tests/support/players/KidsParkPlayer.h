// The kids park's scripted player: serves every kid by taps, fetching every toy a kid asks for, calling
// the baby-sitter to the stalls, switching the ice-cream machine on and cashing out the queue.
#pragma once

#include "activities/CandyMaking.h"
#include "activities/IcreamMaking.h"
#include "areas/kidspark/Phase5.h"
#include "hud/TopPanel.h"
#include "players/AreaPlayer.h"

namespace ektest {

class KidsParkPlayer : public AreaPlayer<Phase5> {
public:
    bool sitterIdle() const {
        Character* sitter = area->getWorker();
        return !sitter->isWalking() && !sitter->isDoctorOnWork() && area->workerJobs.empty();
    }

    static bool waiting(const Character* kid) {
        return kid->getRole() == 6 && !kid->isWalking() && !kid->isDoctorOnWork() && kid->getActivity() != -1;
    }

    void tapKid(Character* kid) { tapNode(kid->front->isVisible() ? kid->front : kid->side); }
    void tapToy(int id) { tapArea(area->toys.at(id)->getPosition()); }
    void tapCashCounter() { tapArea(ek::Vec2(960, 300)); }

    // The stick taken from its box and stirred in the bowl until the candy is done.
    void spinCandy(CandyMaking* candy) {
        advance(0.5f);
        ek::Sprite* stick = candy->getStick();
        const ek::Size size = stick->getContentSize();
        ektest::touchBegin(stick->convertToWorldSpace(ek::Vec2(size.width / 2, size.height / 2)));
        if (!candy->isDragging()) {
            ektest::touchEnd(stick->convertToWorldSpace(ek::Vec2(size.width / 2, size.height / 2)));
            return;
        }
        ek::Node* layer = stick->getParent();
        bool flip = false;
        const ek::Vec2 bowl = layer->convertToWorldSpace(ek::Vec2(600, 400));
        runUntil(
            [&] {
                ektest::touchMove(bowl + ek::Vec2(flip ? 1.0f : 0.0f, 0.0f));
                flip = !flip;
                return candy->getGrowthStep() >= 5 || !candy->isDragging();
            },
            15.0f);
        ektest::touchEnd(bowl);
    }

    // One move of a player who serves every kid. False when nothing was to be done.
    bool playOneMove() override {
        if (ActivityPopup* popup = openPopup()) {
            if (auto* iceCream = dynamic_cast<IcreamMaking*>(popup)) {
                if (!iceCream->isSwitchedOn()) {
                    advance(0.5f);
                    tapNode(iceCream->getSwitch());
                    return true;
                }
            }
            if (auto* candy = dynamic_cast<CandyMaking*>(popup)) {
                if (candy->getGrowthStep() < 5) {
                    spinCandy(candy);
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
                } else if (kid->getDestination() == 16) {
                    tapNode(area->candyStall);
                } else {
                    tapKid(kid);
                }
                return true;
            }
            if ((need >= 18 && need <= 23) || (need >= 27 && need <= 32) || need == 48) {
                if (!hud->isMedicineExist(need)) {
                    // A full panel: the first item is thrown away by a tap on its icon.
                    if (!hud->isExistInStockPanel()) tapNode(hud->slotIcons[0]);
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
};

}  // namespace ektest
