// The delivery ward's scripted player: serves every mom by taps, from the changing room and the beds
// to the cash counter, and takes each newborn through the bath, the nappy bed and its baby bed.
#pragma once

#include "activities/BabyCleanup.h"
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

    static bool shown(const ek::Node* node) { return node && node->isVisible(); }

    // Her bubble fully out, showing a need.
    static bool asking(const Character* mom) {
        return !mom->isWalking() && mom->getActivity() != -1 && mom->bubble &&
               mom->bubble->getScaleX() == 1.0f;
    }

    void selectMom(Character* mom) {
        if (shown(mom->frontSit)) {
            tapNode(mom->frontSit);
        } else {
            tapNode(mom->front);
        }
    }

    ek::Sprite* itemOf(int need) const {
        switch (need) {
            case 18:
                return area->towel;
            case 30:
                return area->cupboardItems[2];
            case 38:
            case 39:
            case 40:
                return area->foodItems[need - 38];
            default:
                return nullptr;
        }
    }

    void fetch(int need) {
        TopPanel* hud = area->getTopPanel();
        if (hud->isMedicineExist(need)) return;
        tapNode(itemOf(need));
        runUntil([this, hud, need] { return doctorIdle() && hud->isMedicineExist(need); }, 10);
    }

    // One move of a player who serves every mom; false when nothing is to be done now.
    bool playOneMove() override {
        if (openPopup() || !doctorIdle()) return false;
        for (Character* mom : area->customersOnStage()) {
            const int point = mom->getDestination();
            if (point >= 52 && point <= 62 && !mom->isWalking() && mom->getRole() == 2 &&
                mom->needs.size() == 1 && mom->needs.front() == 98) {
                tapArea(ek::Vec2(640, 150));
                return true;
            }
        }
        Character* dr = doctor();
        if (dr->carrying && dr->getMom()) {
            Character* m = dr->getMom();
            switch (m->getBabyActivity()) {
                case 19:
                    tapTop(area->baths[0].sprite, 20);
                    return true;
                case 23:
                    tapTop(area->nappyBeds[0].sprite, 10);
                    return true;
                case 15:
                    tapTop(area->babyBeds[m->getDestination() - 12].sprite, 5);
                    return true;
                case -1:
                    tapTop(area->momBeds[m->getDestination() - 12].sprite, 5);
                    return true;
                default:
                    return false;
            }
        }
        Phase3::Station& bath = area->baths[0];
        if (shown(bath.newborn) && bath.mother.get() && bath.mother.get()->getBabyActivity() == 23 &&
            !bath.bubble->isBusyCharacter()) {
            tapTop(bath.sprite, 20);
            return true;
        }
        Phase3::Station& nappy = area->nappyBeds[0];
        if (shown(nappy.newborn) && nappy.mother.get() && !nappy.bubble->isBusyCharacter()) {
            const int n = nappy.mother.get()->getBabyActivity();
            if (n == 18) fetch(18);
            if (n == 18 || n == 15) {
                tapTop(nappy.sprite, 10);
                return true;
            }
        }
        for (int i = 0; i < 3; ++i) {
            Phase3::Station& bed = area->babyBeds[i];
            Character* m = bed.mother.get();
            if (shown(bed.newborn) && m && m->getBabyActivity() == -1 && asking(m) &&
                m->getActivity() == 43 + m->babyTag) {
                tapTop(bed.sprite, 5);
                return true;
            }
        }
        for (Character* mom : area->customersOnStage()) {
            if (!asking(mom) || mom->getRole() != 2) continue;
            const int point = mom->getDestination();
            const int need = mom->getActivity();
            if (need == 35 && !area->getConfig()->getCharacter(35) && !area->getConfig()->getCharacter(41)) {
                selectMom(mom);
                tapNode(area->changingRoomDoors[0]);
                return true;
            }
            if (need == 12 && point == 41) {
                for (int b = 0; b < 3; ++b) {
                    if (!shown(area->momBeds[b].sprite) || area->getConfig()->getCharacter(12 + b)) continue;
                    selectMom(mom);
                    tapTop(area->momBeds[b].sprite, 5);
                    return true;
                }
            }
            if (point >= 12 && point <= 14) {
                if (need == 30 || (need >= 38 && need <= 40)) fetch(need);
                if (need == 30 || need == 42 || (need >= 38 && need <= 40)) {
                    tapTop(area->momBeds[point - 12].sprite, 5);
                    return true;
                }
            }
        }
        return false;
    }

    bool playToTheEnd(float limit) override {
        const double end = now() + limit;
        while (now() < end && !finishPopup()) {
            playOneMove();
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
