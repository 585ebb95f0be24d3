// Phase3's play loop: taps, the two queues, the doctor's arrivals and treatments, the newborn
// stations, the activity reports and the cash-out.
//
// Moms are never kept as raw pointers by a timed step: the steps hold checked handles and do nothing
// once she has gone (a power, a cash-out or the exit removed her first).
#include <initializer_list>

#include "actions/Actions.h"
#include "activities/BabyCleanup.h"
#include "activities/BloodBottle.h"
#include "activities/DiaperChange.h"
#include "activities/Injection.h"
#include "areas/PlaySteps.h"
#include "areas/delivery/Phase3.h"
#include "base/Log.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Effects.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "hud/TopPanel.h"
#include "scene/Director.h"

using namespace play;

namespace {

// Animation id of the doctor working with his back turned. PlayAnimation returns the length in
// seconds, and most work stages wait that long before they let him go.
constexpr int kWorkBack = 99;

using MomHandle = ek::WeakPtr<Character>;

// Turns a mom-bed point into an index from 0 to 2 for the per-bed arrays. Whatever is not 13 or 14
// gives 0, so 12 and also a point that is no bed at all select the first bed; the result can index
// a three-element array without a range check.
int bedIndexOf(int point) {
    return point == 13 ? 1 : point == 14 ? 2 : 0;
}

// Pose offsets of the doctor during a treatment, indexed by bedIndexOf, so the order must stay
// that of points 12, 13, 14.
const ek::Vec2 kBedOffset[3] = {{27, 20}, {14, 20}, {20, 20}};

ek::Vec2 afterTreatmentPlace(int index) {
    return index == 0 ? ek::Vec2(-30, 0) : ek::Vec2(-30, 4);
}

// Accepts a null doctor or one without an extra pose, which lets timed steps call it without
// testing first.
void placeExtraPose(Character* doctor, ek::Vec2 position) {
    if (doctor && doctor->extraPose) doctor->extraPose->setPosition(position);
}

// The tick is a child found by its tag. A null place or a place without such a child is passed
// over, so doctorArrived may hand in whatever itemSprite returns, null included.
void showTick(ek::Node* place, bool visible) {
    if (!place) return;
    if (ek::Node* tick = place->getChildByTag(Phase3::kDoneTickTag)) tick->setVisible(visible);
}

void showGlow(ek::Node* newborn, bool visible) {
    if (!newborn) return;
    if (ek::Node* glow = newborn->getChildByTag(Phase3::kGlowTag)) glow->setVisible(visible);
}

}  // namespace

// Decides whether a mom may be picked by a tap. One whose activity is still kThinking has no need
// to act on yet, and one whose bed node is shown is already lying down. The pointer is read
// untested, so it must not be null.
bool Phase3::isSelectable(const Character* mom) const {
    return mom->getActivity() != CharacterPopup::kThinking && !shown(mom->bed);
}

// Looks the mom up by tag in pacifierMoms, which visitNappyBed fills when it serves need 27.
// Weight machine and baby bed use the answer to choose the newborn's animation 27 over their usual
// one. A null mom gives false.
bool Phase3::hasPacifier(const Character* mom) const {
    for (int tag : pacifierMoms) {
        if (mom && tag == mom->getTag()) return true;
    }
    return false;
}

// The first bath counts as soon as no newborn is shown in it; the second must also have its own
// sprite shown. With a newborn in the first bath and the second bath's sprite hidden the answer is
// false, and visitMomBed then holds a delivery back.
bool Phase3::isBathFree() const {
    return !shown(baths[0].newborn) || (!shown(baths[1].newborn) && shown(baths[1].sprite));
}

// Reads the need that is current now, so DoneBabyActivity has to come before this call; otherwise
// the bubble would show the need just served.
void Phase3::showNextBabyNeed(Station& station, Character* mom, bool show) {
    if (!station.bubble || !mom) return;
    station.bubble->setCustomerActivity(mom->getBabyActivity(), -1);
    if (show) station.bubble->ShowPopup(true);
}

// Gives null once the tutorial is over, and also when there is no overlay. Code that needs the
// overlay asks here and tests the result, so ordinary play runs through the same paths with the
// hint steps dropping out.
Phase3Hint* Phase3::activeHint() const {
    return tutorialActive ? getHint() : nullptr;
}

void Phase3::hintShow() {
    if (Phase3Hint* overlay = activeHint()) overlay->showHint();
}

void Phase3::hintHide() {
    if (Phase3Hint* overlay = activeHint()) overlay->hideHint();
}

// --- taps ---

bool Phase3::onTouchesBegan(ek::Touch* touch, ek::Event* /*event*/) {
    // Two coordinate spaces are used from here on: touchLocation is in the area's own space and
    // feeds the x and y limits and the cash rectangle, while the untransformed location goes to
    // isTapped.
    touchLocation = convertToNodeSpace(touch->getLocation());
    const ek::Vec2 world = touch->getLocation();

    // Selection is settled before places are tested, because tapPlaces reads the mom back through
    // getSelectedCustomer to decide between sending her and sending the doctor.
    selectTappedCustomer();
    Character* selected = selectedCustomerTag == -1 ? nullptr : customerByTag(selectedCustomerTag);
    setSelectedCustomer(selected);
    if (selected && selected->getActivity() == 35 && config) {
        const bool doorHit =
            isTapped(changingRoomDoors[0], world, false) || isTapped(changingRoomDoors[1], world, false);
        // A mom goes in at 35 and comes out at 41, so both points must be unoccupied before the
        // next one may enter. If one is taken, the branch below shows NoSpace on her and drops the
        // selection.
        if (doorHit && !config->getCharacter(35) && !config->getCharacter(41)) {
            selectedCustomerTag = -1;
            // The doors move by relative steps. Door 1 goes -50 here, +50 when she is inside, -50
            // when she has changed and +50 when she stands at 41, which adds up to 0; door 0
            // mirrors it. A step added or left out would shift the doors for good.
            changingRoomDoors[1]->runAction(ek::MoveBy::create(1.0f, ek::Vec2(-50, 0)));
            changingRoomDoors[0]->runAction(ek::MoveBy::create(1.0f, ek::Vec2(50, 0)));
            playSFX("door slide open close.mp3");
            selected->HideThinkingPopup();
            // Point and mom go into two parallel lists that PatientActivity reads and erases
            // together, so they must be pushed as a pair.
            moveQueuePoints.push_back(35);
            moveQueueMoms.push_back(MomHandle(selected));
            PatientActivity();
            TapSound();
            hintHide();
            return false;
        }
        if (doorHit) {
            selected->NoSpace();
            selected->DisabledGlow();
            setSelectedCustomer(nullptr);
            return true;
        }
    }
    tapPlaces(world);
    return false;
}

// Tests places in a fixed order and stops at the first hit: baby beds, mom beds, baths, weight
// machines, cash counter, nappy beds, then the items. The x and y limits beside isTapped narrow a
// sprite's tappable part; a tap outside them goes on to the later candidates. Returns true when a
// tap was used.
bool Phase3::tapPlaces(ek::Vec2 world) {
    const float x = touchLocation.x;
    const float y = touchLocation.y;
    const auto job = [this](int point) {
        workerJobs.push_back(point);
        DoctorActivity();
    };
    // Sends the selected mom to a point. Her pointer is read before the selection is cleared, and
    // without a selected mom this does nothing but clear it. PatientActivity is called straight
    // away, so the pair just pushed is normally the one it takes off.
    const auto send = [this](int point) {
        Character* mom = getSelectedCustomer();
        selectedCustomerTag = -1;
        if (mom) {
            mom->HideThinkingPopup();
            moveQueuePoints.push_back(point);
            moveQueueMoms.push_back(MomHandle(mom));
            PatientActivity();
        }
        setSelectedCustomer(nullptr);
    };

    const float babyBedMaxX[3] = {64, 335, 600};
    for (int i = 0; i < 3; ++i) {
        Station& bed = babyBeds[i];
        // The sprite must be hit and the tap must lie above y 443 and left of this bed's limit. A
        // tap at x 300 can match the second or third bed but not the first, whose limit is 64.
        if (!isTapped(bed.sprite, world, false) || !(y > 443 && x < babyBedMaxX[i])) continue;
        if (!shown(bed.newborn)) TapEffect(bed.sprite);
        showTick(bed.sprite, true);
        showGlow(bed.newborn, true);
        job(15 + i);
        if (i == 0) hintHide();
        CharacterTapSFX();
        return true;
    }

    for (int i = 0; i < 3; ++i) {
        Station& bed = momBeds[i];
        const int point = 12 + i;
        if (!isTapped(bed.sprite, world, false)) continue;
        if (i == 1 && !(y > 537 && x > 338)) continue;
        if (i == 2 && !(y > 537 && x > 597)) continue;
        Character* mom = getSelectedCustomer();
        const bool free = config && !config->getCharacter(point);
        // Four things must hold before she is sent: a mom is selected, her need is 12, the bed has
        // no occupant, and its dirt has faded to opacity 0. If one fails, the tap becomes a job
        // for the doctor instead. On a dirty bed 13, for example, he gets job 13 and comes to
        // clean, while this branch leaves her selection alone.
        if (mom && mom->getActivity() == 12 && free && bedDirt[i]->getOpacity() == 0) {
            send(point);
            TapEffect(bed.sprite);
            CharacterTapSFX();
            if (i == 0) hintHide();
            return true;
        }
        momBedTicks[i]->setVisible(true);
        if (i == 0) hintHide();
        if (free) TapEffect(bed.sprite);
        job(point);
        CharacterTapSFX();
        return true;
    }

    for (int i = 0; i < 2; ++i) {
        Station& bath = baths[i];
        const int point = 19 + i;
        if (!isTapped(bath.sprite, world, false) || !(x < 150)) continue;
        if (i == 0 && !(y > 162)) continue;
        // The doctor is already on his way here with a newborn, so a second job for the same bath
        // is not queued.
        if (doctor && doctor->getDestination() == point && doctor->carrying) continue;
        showGlow(bath.newborn, true);
        if (i == 0) hintHide();
        showTick(bath.sprite, true);
        job(point);
        if (!shown(bath.newborn)) TapEffect(bath.sprite);
        CharacterTapSFX();
        return true;
    }

    // Machine 1 at (375, 316) answers point 22, machine 2 at (253, 316) point 21.
    for (int i = 0; i < 2; ++i) {
        Station& machine = weightMachines[i];
        if (!isTapped(machine.sprite, world, false)) continue;
        // The numbering is crossed: index 0 answers point 22 and index 1 answers 21.
        // visitWeightMachine undoes the crossing with the reverse choice, so the two must be
        // changed together.
        workerJobs.push_back(i == 0 ? 22 : 21);
        showGlow(machine.newborn, true);
        showTick(machine.sprite, true);
        DoctorActivity();
        if (!shown(machine.newborn)) TapEffect(machine.sprite);
        CharacterTapSFX();
        return true;
    }

    // The counter is hit by a fixed rectangle in area space, x from 606 to 674 and y from 53 to
    // 233, not by its sprite.
    if (ek::Rect(606, 53, 68, 180).containsPoint(touchLocation)) {
        TapEffect(cashCounter);
        showTick(cashCounter, true);
        job(1);
        CashCounterCollectTapSFX();
        hintHide();
        return true;
    }

    for (int i = 0; i < 2; ++i) {
        Station& bed = nappyBeds[i];
        const int point = 23 + i;
        if (!isTapped(bed.sprite, world, false) || !(y > 130)) continue;
        // The first nappy bed takes taps left of x 330 and above y 130; the second has the y limit
        // alone.
        if (i == 0 && !(x < 330)) continue;
        showGlow(bed.newborn, true);
        workerJobs.push_back(point);
        if (i == 0) hintHide();
        showTick(bed.sprite, true);
        DoctorActivity();
        if (config && !config->getCharacter(point)) TapEffect(bed.sprite);
        CharacterTapSFX();
        return true;
    }
    return tapItem(world);
}

// Gathers the tappable items in a list and handles the first one hit. Each entry tells apart the
// sprite that is tapped, the one that carries the tick, the one that flies to the panel, and the
// need id, which doubles as the doctor's job.
bool Phase3::tapItem(ek::Vec2 world) {
    struct Item {
        ek::Sprite* hit;
        ek::Sprite* tick;
        ek::Sprite* flyer;
        int need;
        bool bounce;
    };
    std::vector<Item> items;
    // Tapping is possible on the towel table in its upper part alone: at y 299 or lower the entry
    // is not even added, and the tap can reach an item tested later.
    if (touchLocation.y > 299) items.push_back({towelTable, towel, towel, 18, true});
    for (ek::Sprite* bottle : milkBottles)
        items.push_back({bottle, milkBottles[1], milkBottles[2], 29, true});
    // The order pairs ids with cashTools by index, 28 with the first and 25 with the last.
    // itemSprite holds the same pairing for these, the medicines, the cupboard and the food; if
    // one side changes alone, the tick of the wrong item is cleared on arrival.
    const int toolNeed[4] = {28, 26, 27, 25};
    for (int i = 0; i < 4; ++i)
        items.push_back({cashTools[i], cashTools[i], cashTools[i], toolNeed[i], false});
    items.push_back({medicines[0], medicines[0], medicines[0], 36, false});
    items.push_back({medicines[1], medicines[1], medicines[1], 37, false});
    const int itemNeed[5] = {32, 34, 30, 33, 31};
    for (int i = 0; i < 5; ++i) {
        items.push_back({cupboardItems[i], cupboardItems[i], cupboardItems[i], itemNeed[i], true});
    }
    for (int i = 0; i < 3; ++i) items.push_back({foodItems[i], foodItems[i], foodItems[i], 38 + i, true});

    for (const Item& item : items) {
        if (!isTapped(item.hit, world, false)) continue;
        if (!topPanel) return false;
        // When the panel refuses, it shakes and nothing is queued, so the doctor does not walk for
        // an item that could not be stored.
        if (!topPanel->isExistInStockPanel()) {
            topPanel->PanelVibrateEffect(true);
            return false;
        }
        showTick(item.tick, true);
        workerJobs.push_back(item.need);
        DoctorActivity();
        // An item passes through three steps: it enters the panel here at the tap, doctorArrived
        // unlocks it when the doctor reaches it, and RemoveMedicine takes it out when a treatment
        // or newborn station uses it.
        topPanel->addMedicineToPanel(item.flyer, item.need);
        if (item.bounce) TapEffect(item.flyer);
        hintHide();
        return true;
    }
    return false;
}

// --- the queues ---

void Phase3::PatientActivity() {
    // Takes one pair off the queue per call. The pair is erased before the mom is tested, so an
    // entry whose mom has gone, or whose point lies outside 8 to 35, is used up without a walk and
    // cannot block those behind it.
    if (moveQueuePoints.empty() || moveQueueMoms.empty()) return;
    const int point = moveQueuePoints.front();
    Character* mom = moveQueueMoms.front().get();
    moveQueuePoints.erase(moveQueuePoints.begin());
    moveQueueMoms.erase(moveQueueMoms.begin());
    if (mom && point >= 8 && point <= 35) mom->moveTowardUsingConfig(point, mom, false);
}

void Phase3::DoctorActivity() {
    dispatchWorker("DOCTOR");
}

// Starts the walk for one job and returns whether the doctor was sent. Job numbers are station
// points and item ids in one numbering, so 13 is a bed and 29 the milk. His bubble is hidden for
// the walk and comes back in doctorArrived.
bool Phase3::startWorkerJob(int job) {
    if (!doctor) return false;
    if (doctor->bubble) doctor->bubble->setVisible(false);
    doctor->ResetPosition();
    // Job 11 falls inside the range 8 to 22 but is turned down further below, and 23 and 24 are
    // missing here because the branch after this handles them. The changing-room points 35 and 41
    // are for moms and are refused.
    const bool walks = job == 1 || (job >= 8 && job <= 22) || (job >= 25 && job <= 34) ||
                       (job >= 36 && job <= 40) || (job >= 52 && job <= 56);
    if (job == 23 || job == 24) {
        Station& bed = nappyBeds[job - 23];
        const bool bedReady = job == 23 ? shown(bed.sprite) : shown(bed.newborn);
        Character* mom = bed.mother.get();
        // With the towel in the panel, free hands and a newborn waiting for need 18, he walks to a
        // spot of its own beside the nappy bed instead of the table's point. The job number stays
        // the same, so the arrival still ends in visitNappyBed, which puts him back on the table's
        // point later if no job is waiting.
        if (bedReady && !doctor->carrying && topPanel && topPanel->isMedicineExist(18) && mom &&
            mom->getBabyActivity() == 18) {
            doctor->moveToward(job == 23 ? ek::Vec2(263, 93) : ek::Vec2(379, 93), job, doctor);
        } else {
            doctor->moveTowardUsingConfig(job, doctor, false);
        }
        return true;
    }
    if (!walks || job == 11) return false;
    doctor->moveTowardUsingConfig(job, doctor, false);
    return true;
}

// --- arrivals ---

void Phase3::CharacterReachedAtDesination(int /*role*/, Character* /*arrived*/, Character* forWhom) {
    // The arrival is judged by forWhom and its own role, not by the first two arguments. Role 3 is
    // handled as the doctor; roles 2 and 5 are seated as customers; another role has no effect.
    if (!forWhom) return;
    const int role = forWhom->getRole();
    if (role == 3) {
        doctorArrived();
        return;
    }
    if (role == 2 || role == 5) seatCustomer(forWhom);
}

// Puts a mom who has arrived into the pose, position and drawing order of her destination, then
// opens her bubble where she has a need to show. Destinations missing from the switch change
// nothing.
void Phase3::seatCustomer(Character* mom) {
    const int kind = mom->kind;
    // Lays her in a mom bed. Her progress is paused here and resumed in visitMomBed when the
    // newborn comes back. Kind 1 has its own offset, kinds 2 and 4 share the other; a different
    // kind gets no sleeping pose. Need 12 is finished before the bubble opens, so it comes up for
    // the need after it.
    const auto lie = [this, mom, kind](int bed, ek::Vec2 kindOne, ek::Vec2 others, ek::Vec2 position,
                                       ek::Vec2 bubbleAt) {
        if (mom->bubble) mom->bubble->PauseProgress();
        if (kind == 1) {
            mom->ShowSleepingCharacter(kindOne, false);
        } else if (kind == 2 || kind == 4) {
            mom->ShowSleepingCharacter(others, false);
        }
        mom->NormalAnimationOfCustomer();
        mom->setPosition(position);
        mom->setLocalZOrder(momBeds[bed].sprite->getLocalZOrder());
        mom->DoneActivity(12);
        mom->ShowThinkingPopup(bubbleAt, tutorialActive);
    };
    switch (mom->getDestination()) {
        case 8:
            // The three chairs stand 96 apart at x 792, 888 and 984 with the same y; what differs
            // otherwise is the pose and bubble offset of each chair.
            mom->ShowSittingCharacter({-8, -10});
            mom->setPosition(792, 72);
            mom->ShowThinkingPopup({-8, 10}, tutorialActive);
            hintShow();
            break;
        case 9:
            mom->ShowSittingCharacter({-15, -1});
            mom->setPosition(888, 72);
            mom->ShowThinkingPopup({-15, 10}, tutorialActive);
            break;
        case 10:
            mom->ShowSittingCharacter({-20, -8});
            mom->setPosition(984, 72);
            mom->ShowThinkingPopup({-20, 10}, tutorialActive);
            break;
        case 12:
            lie(0, {-29, 87}, {-5, 84}, {104, 488}, {80, -20});
            hintShow();
            break;
        case 13:
            lie(1, {-45, 87}, {-22, 84}, {376, 488}, {60, -20});
            break;
        case 14:
            lie(2, {-28, 87}, {-7, 85}, {616, 488}, {80, -20});
            break;
        case 35: {
            // A z order of -2 draws her behind her siblings with a higher one while the doors
            // close over her.
            mom->setLocalZOrder(-2);
            changingRoomDoors[1]->runAction(ek::MoveBy::create(0.3f, ek::Vec2(50, 0)));
            changingRoomDoors[0]->runAction(ek::MoveBy::create(0.3f, ek::Vec2(-50, 0)));
            playSFX("door slide open close.mp3");
            MomHandle handle(mom);
            // She changes for 1.0 s, then the doors open, and 0.3 s later she walks to 41, so she
            // leaves 1.3 s after arriving. The sequence runs on her own node, and both steps still
            // test the handle.
            mom->runAction(ek::Sequence::create(
                ek::DelayTime::create(1.0f), ek::CallFunc::create([this, handle] {
                    Character* her = handle.get();
                    if (!her) return;
                    her->DoneActivity(35);
                    her->gowned = true;
                    her->ShowFrontCharacter({0, 0});
                    her->NormalAnimationOfCustomer();
                    changingRoomDoors[1]->runAction(ek::MoveBy::create(0.3f, ek::Vec2(-50, 0)));
                    changingRoomDoors[0]->runAction(ek::MoveBy::create(0.3f, ek::Vec2(50, 0)));
                }),
                ek::DelayTime::create(0.3f), ek::CallFunc::create([handle] {
                    if (Character* her = handle.get()) her->moveTowardUsingConfig(41, her, false);
                })));
            break;
        }
        case 41:
            changingRoomDoors[1]->runAction(ek::MoveBy::create(0.3f, ek::Vec2(50, 0)));
            changingRoomDoors[0]->runAction(ek::MoveBy::create(0.3f, ek::Vec2(-50, 0)));
            playSFX("door slide open close.mp3");
            mom->ShowFrontCharacter({0, 0});
            mom->NormalAnimationOfCustomer();
            mom->ShowThinkingPopup({-10, 20}, tutorialActive);
            hintShow();
            break;
        case 52:
        case 53:
            hintShow();
            break;
        case 54:
            // Places 54, 55 and 56 get z orders 32, 34 and 36, so a mom farther back in this
            // numbering is drawn over the one before. At 52 and 53 she keeps the order she has.
            mom->setLocalZOrder(32);
            hintShow();
            break;
        case 55:
            mom->setLocalZOrder(34);
            hintShow();
            break;
        case 56:
            mom->setLocalZOrder(36);
            hintShow();
            break;
        default:
            break;
    }
}

// Called at the end of a visit so that jobs queued meanwhile go on without another tap. With an
// empty queue it does nothing, so calling it after DoctorActivity is allowed.
void Phase3::nextJobCheck() {
    if (!workerJobs.empty()) DoctorActivity();
}

// Common end of a work stage. The work flag is cleared before DoctorActivity, so the next job is
// asked for when he no longer counts as busy.
void Phase3::releaseDoctor() {
    if (!doctor) return;
    doctor->setDoctorOnWork(false);
    doctor->ShowCrossCharacter({0, 0}, false);
    DoctorActivity();
    hintShow();
}

// Finds the sprite that carries the tick of a need, the reverse of the tables in tapItem. For milk
// this is the second bottle, whichever bottle was tapped. Unknown ids give null.
ek::Sprite* Phase3::itemSprite(int need) const {
    switch (need) {
        case 18:
            return towel;
        case 29:
            return milkBottles[1];
        case 28:
            return cashTools[0];
        case 26:
            return cashTools[1];
        case 27:
            return cashTools[2];
        case 25:
            return cashTools[3];
        case 36:
            return medicines[0];
        case 37:
            return medicines[1];
        case 32:
            return cupboardItems[0];
        case 34:
            return cupboardItems[1];
        case 30:
            return cupboardItems[2];
        case 33:
            return cupboardItems[3];
        case 31:
            return cupboardItems[4];
        case 38:
        case 39:
        case 40:
            return foodItems[need - 38];
        default:
            return nullptr;
    }
}

// Runs what the doctor does on reaching his destination. The job just done is taken off first,
// because the branches ask for the next one and would otherwise meet the finished job again at the
// front.
void Phase3::doctorArrived() {
    noteWorkerArrival();
    Character* dr = doctor;
    if (!dr) return;
    if (dr->bubble) dr->bubble->setVisible(true);
    removeFrontJob();
    ek::log("DOCTOR");
    const int point = dr->getDestination();
    const auto workStage = [this, dr](bool busyFirst) {
        if (busyFirst) dr->setDoctorOnWork(true);
        const float length = dr->PlayAnimation(kWorkBack);
        after(dr, length, [this] { releaseDoctor(); });
    };
    if (point == 1) {
        // CoinCollect tests again that he stands at point 1, and that holds here because this
        // branch was chosen by the same destination.
        dr->setLocalZOrder(cashCounter->getLocalZOrder());
        showTick(cashCounter, false);
        CoinCollect();
        hintShow();
        nextJobCheck();
    } else if (oneOf(point, {25, 26, 27, 28, 36, 37, 38, 39, 40})) {
        // Quick pickups: the item is unlocked and he is free for the next job at once, with no
        // work flag or waiting time, unlike items 29 to 34 below.
        showTick(itemSprite(point), false);
        if (topPanel) topPanel->unLockItem(point);
        hintShow();
        nextJobCheck();
    } else if (point == 29) {
        showTick(milkBottles[1], false);
        if (topPanel) topPanel->unLockItem(29);
        dr->setLocalZOrder(milkBottles[0]->getLocalZOrder());
        dr->ShowBackCharacter({0, 0});
        workStage(true);
    } else if (point == 30) {
        showTick(itemSprite(point), false);
        if (topPanel) topPanel->unLockItem(point);
        dr->setLocalZOrder(1);
        dr->ShowBackCharacter({0, 0});
        dr->setDoctorOnWork(true);
        // Need 30 is the tutorial's treatment. Its next hint is armed and shown when the work
        // begins, so the end of this stage leaves out the hintShow that releaseDoctor would make.
        if (Phase3Hint* overlay = activeHint()) {
            overlay->tapArmed = true;
            overlay->showHint();
        }
        const float length = dr->PlayAnimation(kWorkBack);
        after(dr, length, [this, dr] {
            dr->setDoctorOnWork(false);
            dr->ShowCrossCharacter({0, 0}, false);
            DoctorActivity();
        });
    } else if (point >= 31 && point <= 34) {
        showTick(itemSprite(point), false);
        if (topPanel) topPanel->unLockItem(point);
        dr->setLocalZOrder(1);
        dr->ShowBackCharacter({0, 0});
        workStage(true);
    } else if (point == 18) {
        showTick(towel, false);
        if (topPanel) topPanel->unLockItem(18);
        dr->setDoctorOnWork(true);
        dr->ShowCrossCharacter({0, 0}, false);
        // The towel has no work animation to take a length from, so a fixed 0.3 s stands for it,
        // with the doctor marked busy meanwhile.
        after(dr, 0.3f, [this, dr] {
            dr->setDoctorOnWork(false);
            dr->ShowCrossCharacter({20, 0}, false);
            DoctorActivity();
            hintShow();
        });
    } else if (point >= 12 && point <= 14) {
        visitMomBed(point);
    } else if (point == 21 || point == 22) {
        visitWeightMachine(point);
    } else if (point == 19 || point == 20) {
        visitBath(point);
    } else if (point == 23 || point == 24) {
        visitNappyBed(point);
    } else if (point >= 15 && point <= 17) {
        visitBabyBed(point);
    } else {
        nextJobCheck();
    }
}

// Works through the cases in order and stops at the first that fits: her bubble still opening, a
// dirty bed, an empty bed, a treatment that can start, the newborn's return. If none fits, he
// stands beside the bed and goes on to his next job.
void Phase3::visitMomBed(int point) {
    Character* dr = doctor;
    const int b = point - 12;
    Character* mom = config ? config->getCharacter(point) : nullptr;
    momBedTicks[b]->setVisible(false);
    // Her bubble not fully out: nothing here. The next job is still asked for, else the queue would
    // wait for a tap, and the tutorial's step comes back, else the tutorial would wait for ever.
    if (mom && mom->bubble && mom->bubble->popupBack && mom->bubble->popupBack->getScaleY() < 1.0f) {
        if (Phase3Hint* overlay = activeHint()) overlay->showStepAgain();
        nextJobCheck();
        return;
    }
    dr->setLocalZOrder(momBeds[b].sprite->getLocalZOrder() + 1);
    // Cleaning starts at full opacity 255 alone. During the 1 s fade the value lies between 255
    // and 0, so a second visit does not start it again, and a tap cannot yet send a mom, since
    // tapPlaces waits for exactly 0.
    if (bedDirt[b]->getOpacity() == 255) {
        dr->ShowBackCharacter({0, 0});
        bedDirt[b]->runAction(ek::FadeOut::create(1.0f));
        if (bedCleaningBubbles[b]) bedCleaningBubbles[b]->HidePopup();
        dr->setDoctorOnWork(true);
        const float length = dr->PlayAnimation(kWorkBack);
        after(dr, length, [this] { releaseDoctor(); });
        nextJobCheck();
        return;
    }
    if (!mom) {
        dr->ShowCrossCharacter({0, 0}, false);
        ShowDoctorAfterCompleted(b);
        DoctorActivity();
        nextJobCheck();
        return;
    }
    const int f = mom->getActivity();
    const int homecoming = 43 + mom->babyTag;
    // Need 42, the delivery, takes no item. Another need must have its item in the panel, and the
    // newborn's return, 45 for a baby tag of 2, is kept out because the branch below handles it.
    const bool ready = f == 42 || (topPanel && topPanel->isMedicineExist(f) && f != homecoming);
    if (ready && !dr->carrying) {
        // A newborn goes from the delivery to a bath, so without a free one the delivery is not
        // begun. She keeps her need, and the doctor goes on with other jobs.
        if (f == 42 && !isBathFree()) {
            dr->ShowCrossCharacter({0, 0}, false);
            ShowDoctorAfterCompleted(b);
            nextJobCheck();
            return;
        }
        bedLamps[b]->setTexture("P3_BedLight.png");
        StartTreatment(mom);
        mom->HideThinkingPopup();
        nextJobCheck();
        return;
    }
    Character* carried = dr->getMom();
    // The newborn is handed over if he carries the one of this very mom, her current need is its
    // return, her bubble is fully open and the newborn has no need left. Were the mom not
    // compared, a newborn could end up at the wrong bed.
    if (dr->carrying && carried == mom && f == homecoming && mom->bubble && mom->bubble->popupBack &&
        mom->bubble->popupBack->getScaleX() == 1.0f && mom->getBabyActivity() == -1) {
        mom->bubble->ResumeProgress();
        mom->HideThinkingPopup();
        mom->DoneActivity(f);
        dr->carrying = false;
        dr->NormalAnimation(-1);
        dr->ShowCrossCharacter({40, 0}, false);
        dr->HideThinkingPopup();
        mom->pregnant = false;
        mom->carrying = true;
        mom->NormalAnimationOfCustomer();
        ShowDoctorAfterCompleted(b);
        MomHandle handle(mom);
        // She stays 5 s with her newborn before she goes to pay. The handle covers the case that
        // she is removed in that time.
        after(dr, 5.0f, [handle] {
            if (Character* her = handle.get()) her->GoToCashCounter();
        });
        nextJobCheck();
        return;
    }
    dr->ShowCrossCharacter({0, 0}, false);
    ShowDoctorAfterCompleted(b);
    DoctorActivity();
    nextJobCheck();
}

// --- the doctor's treatments ---

void Phase3::ShowDoctorAfterCompleted(int bedIndex) {
    if (bedIndex < 0 || bedIndex > 2) return;
    placeExtraPose(doctor, afterTreatmentPlace(bedIndex));
}

// Carries out her current need at the bed she lies in, which is read from her destination. Needs
// 30, 32, 43 and 42 end through the area's DoneActivity; 34, 36 and the food ids finish the need
// on the mom directly and handle the follow-up in their own timed step.
void Phase3::StartTreatment(Character* mom) {
    Character* dr = doctor;
    if (!mom || !dr) return;
    const int bed = mom->getDestination();
    const int index = bedIndexOf(bed);
    const ek::Vec2 offset = kBedOffset[index];
    const int need = mom->getActivity();
    MomHandle handle(mom);
    const auto useItem = [this](int item) {
        if (topPanel) topPanel->RemoveMedicine(item, ek::Vec2(0, 0));
    };
    switch (need) {
        case 30: {
            mom->HideThinkingPopup();
            dr->setDoctorOnWork(true);
            useItem(30);
            // In the tutorial's first bed, touches are off for the whole treatment and 1.5 s
            // beyond it. The timer that turns them on again runs on the area, not on the mom, so
            // it does not depend on her staying.
            const bool guided = bed == 12 && tutorialActive;
            if (guided) DisableTouch();
            dr->ShowBackCharacter(offset);
            const float length = dr->PlayAnimation(kWorkBack);
            after(mom, length, [this, handle, dr, guided] {
                if (guided) {
                    DisableTouch();
                    after(this, 1.5f, [this] { EnableTouch(); });
                }
                DoneActivity(handle.get());
                dr->ShowCrossCharacter({0, 0}, false);
                placeExtraPose(dr, {-30, 0});
            });
            break;
        }
        case 32:
        case 43: {
            mom->HideThinkingPopup();
            // The overlay stops taking touches while the popup is open. DoneActivity enables it
            // again, so a popup that ends must come back through the reports or the tutorial stays
            // without touch.
            if (Phase3Hint* overlay = activeHint()) overlay->DisableTouch();
            dr->setDoctorOnWork(true);
            useItem(need);
            if (need == 32) {
                dr->ShowCrossCharacter(offset, false);
                if (bed == 14) placeExtraPose(dr, {-30, 4});
            } else {
                dr->ShowBackCharacter(bed == 14 ? ek::Vec2(0, 0) : offset);
            }
            // The returned length is not used: the popup decides when this treatment ends, not the
            // animation.
            dr->PlayAnimation(kWorkBack);
            ActivityPopup* popup = nullptr;
            if (need == 32) {
                popup = BloodBottle::create();
            } else {
                popup = Injection::create();
            }
            if (!popup) {
                // Without its popup the treatment is reported done at once.
                ek::logError("StartTreatment: the popup of need %d could not be made", need);
                DoneActivity(mom);
                break;
            }
            addChild(popup, kActivityPopupZ);
            popup->setCharacter(mom);
            break;
        }
        case 34: {
            mom->HideThinkingPopup();
            dr->setDoctorOnWork(true);
            useItem(34);
            // The need is finished at the start, while her bubble and the doctor's release follow
            // after 1.6 s. By then the bubble can open for the need that comes next.
            mom->DoneActivity(34);
            dr->ShowBackCharacter({0, 0});
            dr->PlayAnimation(kWorkBack);
            after(dr, 1.6f, [this, handle, dr, offset] {
                dr->setDoctorOnWork(false);
                DoctorActivity();
                if (Character* her = handle.get()) her->ShowThinkingPopup({0, 0}, tutorialActive);
                dr->ShowCrossCharacter(offset, true);
                hintShow();
            });
            mom->PlayAnimationOfPatient(34);
            dr->ShowBackCharacter(offset);
            break;
        }
        case 36: {
            mom->HideThinkingPopup();
            useItem(36);
            mom->DoneActivity(36);
            dr->ShowBackCharacter({0, 0});
            const float length = dr->PlayAnimation(kWorkBack);
            after(mom, length, [this, handle, dr, index, bed] {
                Character* her = handle.get();
                dr->ShowCrossCharacter({17, 20}, true);
                if (!her) return;
                // With needs left she stays in bed and her bubble opens. Otherwise the newborn in
                // the baby bed of the same index is hidden, she is shown carrying it, and she
                // leaves to pay; hiding it keeps the newborn from appearing twice.
                if (her->getActivity() != -1 || !her->needs.empty()) {
                    her->ShowThinkingPopup({0, 0}, tutorialActive);
                    placeExtraPose(dr, bed == 12 ? ek::Vec2(-30, 0) : ek::Vec2(-30, 4));
                    hintShow();
                    return;
                }
                babyBeds[index].newborn->setVisible(false);
                her->carrying = true;
                her->GoToCashCounter();
                DoctorActivity();
            });
            break;
        }
        case 38:
        case 39:
        case 40: {
            if (mom->bed) mom->bed->setPositionX(mom->bed->getPositionX() + 40);
            useItem(need);
            ek::Sprite* tray = foodTrays[index];
            // The food picture is the tray's first child. A tray without children, or whose first
            // child is no sprite, gives null, and the eating sequence below is then not started.
            ek::Sprite* food =
                tray->getChildren().empty() ? nullptr : dynamic_cast<ek::Sprite*>(tray->getChildren()[0]);
            dr->setLocalZOrder(tray->getLocalZOrder());
            dr->ShowSideCharacter({0, 0});
            tray->setVisible(true);
            bedSideTables[index]->setVisible(false);
            mom->HideThinkingPopup();
            mom->DoneActivity(need);
            dr->ShowBackCharacter({0, 20});
            mom->NormalAnimationOfCustomer();
            if (!food) break;
            food->setVisible(true);
            // Need 38 gives picture 1 and need 40 picture 3.
            food->setTexture(ek::formatString("P3_FoodItem_%d.png", need - 37));
            const ek::Vec2 place = bed == 12 ? ek::Vec2(-30, 0) : ek::Vec2(-30, 4);
            // The food shows for 0.2 s, then she eats for 4.0 s, so tray and bedside table change
            // back 4.2 s after serving. If that was her last need she leaves 2.0 s later, at 6.2
            // s.
            food->runAction(
                ek::Sequence::create(ek::DelayTime::create(0.2f), ek::Hide::create(),
                                     ek::CallFunc::create([handle, dr, need, place] {
                                         if (Character* her = handle.get()) her->PlayAnimationOfPatient(need);
                                         placeExtraPose(dr, place);
                                     }),
                                     ek::DelayTime::create(4.0f),
                                     ek::CallFunc::create([this, handle, dr, tray, food, index, place] {
                                         tray->setVisible(false);
                                         food->setVisible(false);
                                         bedSideTables[index]->setVisible(true);
                                         dr->ShowCrossCharacter({70, 20}, false);
                                         placeExtraPose(dr, place);
                                         hintShow();
                                         Character* her = handle.get();
                                         if (her && !her->needs.empty()) {
                                             her->ShowThinkingPopup({70, 0}, tutorialActive);
                                         } else if (her) {
                                             her->NormalAnimation(-1);
                                             if (her->bed)
                                                 her->bed->setPositionX(her->bed->getPositionX() - 40);
                                             after(dr, 2.0f, [this, handle, index] {
                                                 Character* mother = handle.get();
                                                 if (!mother) return;
                                                 mother->carrying = true;
                                                 babyBeds[index].newborn->setVisible(false);
                                                 mother->GoToCashCounter();
                                             });
                                         }
                                         DoctorActivity();
                                     })));
            break;
        }
        case 42: {
            if (shown(baths[0].newborn) && shown(baths[1].newborn)) break;
            mom->HideThinkingPopup();
            dr->setDoctorOnWork(true);
            ek::Sprite* curtain = bedCurtains[index];
            // Horizontal scale 1 draws the curtain closed and 0 opens it. If the labour animation
            // takes 3 s, the curtain starts to open at 4 s, and the delivery is reported at 5 s,
            // when it is fully open. DoneActivity then decides where the newborn goes.
            curtain->runAction(ek::ScaleTo::create(1.0f, 1.0f, 1.0f));
            playSFX("green curtain close.mp3");
            dr->ShowBackCharacter(offset);
            if (bed == 12) dr->PlayAnimation(kWorkBack);
            const float labour = mom->PlayAnimationOfPatient(42);
            mom->runAction(ek::Sequence::create(ek::DelayTime::create(1.0f), ek::DelayTime::create(labour),
                                                ek::CallFunc::create([handle, curtain] {
                                                    if (Character* her = handle.get())
                                                        her->NormalAnimation(-1);
                                                    playSFX("green curtain open.mp3");
                                                    curtain->runAction(ek::ScaleTo::create(1.0f, 0.0f, 1.0f));
                                                }),
                                                ek::DelayTime::create(1.0f),
                                                ek::CallFunc::create([this, handle, dr, bed] {
                                                    dr->setDoctorOnWork(false);
                                                    DoneActivity(handle.get());
                                                    DoctorActivity();
                                                    if (bed != 13) hintShow();
                                                })));
            break;
        }
        default:
            break;
    }
}

// --- the activity reports ---

void Phase3::onActivityDone(const ek::WeakPtr<Character>& customer) {
    DoneActivity(customer.get());
}

// A value of -1 means a treatment of the mom herself; another value is the station point where her
// newborn was tended, such as 19 for the first bath.
void Phase3::onActivityDone(const ek::WeakPtr<Character>& customer, int value) {
    if (value == -1) {
        DoneActivity(customer.get());
        return;
    }
    DoneActivityWithPopup(value, customer.get());
}

// Ends the mom's current need after a treatment. The doctor is freed first and a next job is asked
// for even if she is gone, so a mom removed during the treatment does not leave him marked busy.
void Phase3::DoneActivity(Character* mom) {
    Character* dr = doctor;
    if (dr) dr->setDoctorOnWork(false);
    if (!mom || !dr) {
        DoctorActivity();
        return;
    }
    // Without a need left the result is -1. The overlay still gets its touches back before the
    // early return.
    const int need = frontNeed(mom);
    if (need != -1) mom->DoneActivity(need);
    if (Phase3Hint* overlay = activeHint()) {
        overlay->EnableTouch();
        overlay->showHint();
    }
    if (need == -1) return;
    if (need != 42) {
        dr->ShowCrossCharacter({0, 0}, false);
        // The bed is worked out now, because the doctor's destination may be another one when the
        // 1 s step runs and places his pose.
        const int index = bedIndexOf(dr->getDestination());
        MomHandle handle(mom);
        after(mom, 1.0f, [this, handle, dr, index] {
            if (Character* her = handle.get()) her->ShowThinkingPopup({0, 0}, tutorialActive);
            DoctorActivity();
            placeExtraPose(dr, afterTreatmentPlace(index));
        });
        return;
    }
    // Ward care is given when the count stands at a multiple of 5, so at 0, 5 and 10 but not at 1
    // to 4, and in the tutorial at each delivery, provided a bath is free. Other moms go straight
    // to the cash counter with their newborn.
    const bool toCare = (deliveriesDone % 5 == 0 || tutorialActive) && isBathFree();
    if (!toCare) {
        dr->ShowCrossCharacter({0, 0}, false);
        placeExtraPose(dr, mom->getDestination() == 12 ? ek::Vec2(-30, 0) : ek::Vec2(-30, 4));
        mom->pregnant = false;
        mom->carrying = true;
        // The needs after the delivery, such as the food and the newborn's return, are dropped
        // because she leaves the bed now.
        mom->needs.clear();
        mom->GoToCashCounter();
    } else {
        mom->pregnant = false;
        dr->ShowFrontCharacter({0, 0});
        dr->carrying = true;
        // Ties the carried newborn to its mom. Bath, machine and beds find out through getMom
        // whose newborn he brings.
        dr->setMom(mom);
        dr->NormalAnimation(-1);
        mom->NormalAnimationOfCustomer();
        DoctorActivity();
        dr->ShowThinkingPopupDoctor(19, {0, 0});
        if (dr->bubble) dr->bubble->setVisible(true);
    }
    // Both routes count, with or without care; otherwise the multiple of 5 above would be met
    // again and again.
    deliveriesDone += 1;
}

// Ends a newborn's need at the station the popup was opened for. The point picks the branch, so it
// has to be the one given to setDestinationPoint.
void Phase3::DoneActivityWithPopup(int point, Character* mom) {
    if (!mom) {
        DoctorActivity();
        return;
    }
    if (Phase3Hint* overlay = activeHint()) {
        overlay->EnableTouch();
        overlay->showHint();
    }
    if (point == 19 || point == 20) {
        Station& bath = baths[point - 19];
        // This ends need 19, so her newborn's list moves on to 23. visitBath waits for exactly
        // that before it lets the doctor lift the newborn out.
        if (Character* kept = doctor ? doctor->getMom() : nullptr) kept->DoneBabyActivity();
        if (bath.bubble) {
            bath.bubble->setCustomerActivity(50, -1);
            bath.bubble->ShowPopup(true);
        }
        DoctorActivity();
    } else if (point == 23 || point == 24) {
        // Starts at the reported bed and stops at the first one that still has a mom and a newborn
        // lying in it. A report for 23 can therefore pass on to 24, while one for 24 looks at that
        // bed alone.
        for (int i = point - 23; i < 2; ++i) {
            Station& bed = nappyBeds[i];
            Character* her = bed.mother.get();
            // A bed keeps its mom after her newborn is lifted off: only a newborn lying there is served.
            if (!her || !shown(bed.newborn)) continue;
            her->DoneBabyActivity();
            showNextBabyNeed(bed, her, true);
            break;
        }
        DoctorActivity();
    } else if (point >= 15 && point <= 17) {
        Station& bed = babyBeds[point - 15];
        if (!bed.mother.get()) return;
        mom->DoneBabyActivity();
        if (bed.bubble) bed.bubble->setCustomerActivity(mom->getBabyActivity(), -1);
        // What comes next is chosen in a fixed order: the newborn's next need, then the mom's own,
        // and with neither left she goes to pay.
        if (mom->getBabyActivity() != -1) {
            if (bed.bubble) bed.bubble->ShowPopup(true);
        } else if (!mom->needs.empty()) {
            mom->ShowThinkingPopup({0, 0}, tutorialActive);
        } else {
            mom->GoToCashCounter();
        }
        DoctorActivity();
    }
}

// --- the newborn stations ---

void Phase3::visitWeightMachine(int point) {
    Character* dr = doctor;
    // Machine 2 (at (253, 316)) serves point 21, machine 1 point 22.
    Station& machine = weightMachines[point == 21 ? 1 : 0];
    dr->setLocalZOrder(machine.sprite->getLocalZOrder());
    showTick(machine.sprite, false);
    showGlow(machine.newborn, false);
    Character* m = dr->getMom();
    const int n = m ? m->getBabyActivity() : -1;
    // Putting down needs a carried newborn whose need is 21 or 22 and an empty machine. Either
    // machine takes either id.
    if (dr->carrying && m && (n == 21 || n == 22) && !shown(machine.newborn)) {
        playSFX("weight machine beep.mp3");
        dr->ShowBackCharacter({0, 0});
        dr->HideThinkingPopup();
        machine.newborn->setVisible(true);
        machine.mother = MomHandle(m);
        dr->carrying = false;
        dr->NormalAnimation(-1);
        // The weighing counts as done at once, and the bubble with the next need follows after 2
        // s. The pickup below has to wait for that, since it tests the bubble's busy state.
        m->DoneBabyActivity();
        PlayAnimationOfBaby(machine.newborn, hasPacifier(m) ? 27 : 18, m->babyTag);
        MomHandle handle(m);
        // A pointer to the station is enough for the delayed step, as it is an element of the
        // area's own array; the mom can go away and so needs a handle.
        Station* station = &machine;
        after(dr, 2.0f, [this, handle, station, dr, point] {
            if (Character* her = handle.get()) showNextBabyNeed(*station, her, true);
            if (point == 21) {
                dr->ShowCrossCharacter({-50, 0}, true);
            } else {
                dr->ShowCrossCharacter({50, 0}, false);
            }
            DoctorActivity();
            hintShow();
        });
        nextJobCheck();
        return;
    }
    // The mom weighed here is read back from the machine, not from the doctor's last newborn.
    Character* weighed = machine.mother.get();
    if (!dr->carrying && shown(machine.newborn) && machine.bubble && !machine.bubble->isBusyCharacter() &&
        weighed) {
        dr->ShowFrontCharacter({-10, -20});
        machine.newborn->setVisible(false);
        // Makes her the doctor's current mom again, as he may have handled another newborn while
        // this one was on the machine.
        dr->setMom(weighed);
        machine.bubble->HidePopup();
        dr->carrying = true;
        dr->NormalAnimation(-1);
        dr->ShowThinkingPopupDoctor(weighed->getBabyActivity(), {0, 30});
        DoctorActivity();
        hintShow();
        nextJobCheck();
        return;
    }
    dr->ShowCrossCharacter({0, 0}, false);
    nextJobCheck();
}

// A visit either puts a carried newborn into an empty bath and opens the washing popup, or lifts a
// washed one out. If neither fits, he goes on to the next job.
void Phase3::visitBath(int point) {
    Character* dr = doctor;
    Station& bath = baths[point - 19];
    showTick(bath.sprite, false);
    showGlow(bath.newborn, false);
    Character* m = bath.mother.get();
    Character* carried = dr->getMom();
    if (dr->carrying && carried && carried->getBabyActivity() == 19 && !shown(bath.newborn)) {
        dr->HideThinkingPopup();
        dr->carrying = false;
        dr->NormalAnimation(-1);
        PlayAnimationOfBaby(bath.newborn, 1, carried->babyTag);
        bath.newborn->setVisible(true);
        bath.mother = MomHandle(carried);
        if (BabyCleanup* popup = BabyCleanup::create()) {
            addChild(popup, 100000);
            popup->setCharacter(carried);
            // The popup's report carries this point back, which leads DoneActivityWithPopup to the
            // right bath.
            popup->setDestinationPoint(point);
        } else {
            ek::logError("Phase3: the bath popup could not be made; the bath is reported done");
            DoneActivityWithPopup(point, carried);
        }
        DoctorActivity();
        if (Phase3Hint* overlay = activeHint()) {
            overlay->hideHint();
            overlay->DisableTouch();
        }
        nextJobCheck();
        return;
    }
    const int n = m ? m->getBabyActivity() : -1;
    // The bath keeps naming its mom after her newborn is lifted out.
    if (!dr->carrying && m && shown(bath.newborn) && (n == 23 || n == 24) && bath.bubble &&
        !bath.bubble->isBusyCharacter()) {
        // The newborn leaves the bath if a nappy bed is both shown and empty. Otherwise it stays
        // in the water, and the doctor keeps his hands free instead of carrying a newborn with
        // nowhere to go.
        const bool nappyFree = (shown(nappyBeds[0].sprite) && !shown(nappyBeds[0].newborn)) ||
                               (shown(nappyBeds[1].sprite) && !shown(nappyBeds[1].newborn));
        if (nappyFree) {
            dr->HideThinkingPopup();
            bath.bubble->HidePopup();
            bath.newborn->setVisible(false);
            dr->carrying = true;
            dr->NormalAnimation(-1);
            dr->ShowThinkingPopupDoctor(n, {0, 50});
            dr->setMom(m);
            hintShow();
            DoctorActivity();
        }
    }
    nextJobCheck();
}

// Shared by the nappy beds and the baby beds. The point tells them apart in the report: 23 or 24
// ends at a nappy bed, 15 to 17 at a baby bed.
void Phase3::openNappyPopup(int point, Character* mom) {
    if (DiaperChange* popup = DiaperChange::create()) {
        addChild(popup, 1000);
        popup->setCharacter(mom);
        popup->setDestinationPoint(point);
        if (Phase3Hint* overlay = activeHint()) overlay->DisableTouch();
    } else {
        ek::logError("Phase3: the nappy popup could not be made; the change is reported done");
        DoneActivityWithPopup(point, mom);
    }
}

// Serves the current need of the newborn at this bed. He puts down with need 23, lifts off with 21
// or 15, and serves items for the others, each with empty hands. A missing item shakes the panel
// and leaves the need as it is, so he can come back with it.
void Phase3::visitNappyBed(int point) {
    Character* dr = doctor;
    const int i = point - 23;
    Station& bed = nappyBeds[i];
    showTick(bed.sprite, false);
    showGlow(bed.newborn, false);
    // The bed takes over the carried newborn's mom before she is read, so the lines below work on
    // her and not on the mom who used the bed before.
    if (dr->carrying && !shown(bed.newborn) && dr->getMom()) bed.mother = MomHandle(dr->getMom());
    dr->setLocalZOrder(bed.sprite->getLocalZOrder());
    Character* m = bed.mother.get();
    // The bed keeps naming its mom after her newborn is lifted off: an empty bed serves nobody.
    if (!m || (!dr->carrying && !shown(bed.newborn))) {
        nextJobCheck();
        return;
    }
    const int n = m->getBabyActivity();
    const bool ready = topPanel && topPanel->isMedicineExist(n);
    const bool notBusy = bed.bubble && !bed.bubble->isBusyCharacter();
    const auto use = [this](int item) {
        if (topPanel) topPanel->RemoveMedicine(item, ek::Vec2(0, 0));
    };
    const auto vibrate = [this] {
        if (topPanel) topPanel->PanelVibrateEffect(false);
    };
    MomHandle handle(m);
    Station* station = &bed;
    // An item served on the bed: its need done, the next one shown when the stage ends.
    // `side` null: the doctor keeps the pose he has.
    const auto serve = [this, dr, m, station, &bed, &use](int item, const ek::Vec2* side, float length,
                                                          bool busy) {
        use(item);
        bed.bubble->HidePopup();
        m->DoneBabyActivity();
        if (side) dr->ShowSideCharacter(*side);
        if (busy) dr->setDoctorOnWork(true);
        // The next need is written to the hidden bubble now and shown when the stage is over.
        // DoneBabyActivity has to run first, or the old need would come up again.
        bed.bubble->setCustomerActivity(m->getBabyActivity(), -1);
        // The delayed step copies the station pointer and the flag. It must not use the outer
        // references, because this method has returned when it runs.
        after(bed.bubble, length, [this, dr, station, busy] {
            station->bubble->ShowPopup(true);
            dr->ShowCrossCharacter({0, 0}, false);
            if (busy) dr->setDoctorOnWork(false);
            DoctorActivity();
            hintShow();
        });
    };

    if (dr->carrying && n == 23 && !shown(bed.newborn)) {
        dr->HideThinkingPopup();
        bed.mother = MomHandle(dr->getMom());
        bed.newborn->setVisible(true);
        PlayAnimationOfBaby(bed.newborn, 0, m->babyTag);
        dr->carrying = false;
        dr->NormalAnimation(-1);
        dr->ShowCrossCharacter({0, 0}, false);
        hintShow();
        m->DoneBabyActivity();
        showNextBabyNeed(bed, m, true);
        DoctorActivity();
    } else if (!dr->carrying && n == 21 && notBusy) {
        // A newborn is lifted for weighing if at least one machine shows no newborn; otherwise it
        // stays on the bed and its bubble stays open.
        if (!shown(weightMachines[0].newborn) || !shown(weightMachines[1].newborn)) {
            dr->ShowSideCharacter({0, 0});
            dr->setMom(m);
            bed.newborn->setVisible(false);
            bed.bubble->HidePopup();
            dr->carrying = true;
            dr->NormalAnimation(-1);
            dr->ShowThinkingPopupDoctor(21, {0, 0});
            DoctorActivity();
            hintShow();
        }
    } else if (!dr->carrying && n == 18 && notBusy) {
        if (ready) {
            dr->setDoctorOnWork(true);
            bed.bubble->HidePopup();
            // Only the bath that still shows this mom's newborn gives it up.
            Station& bath = baths[i];
            if (bath.mother.get() == m) bath.newborn->setVisible(false);
            dr->NormalAnimation(-1);
            dr->ShowBackCharacter({0, 0});
            m->DoneBabyActivity();
            use(18);
            PlayAnimationOfBaby(bed.newborn, 4, m->babyTag);
            const float length = dr->PlayAnimation(kWorkBack);
            after(dr, length, [this, dr, handle, station, point] {
                dr->ShowCrossCharacter({0, 0}, false);
                dr->setDoctorOnWork(false);
                DoctorActivity();
                if (Character* her = handle.get()) showNextBabyNeed(*station, her, true);
                dr->ShowCrossCharacter({0, 0}, true);
                hintShow();
                // startWorkerJob may have sent him to the towel spot beside the bed. With no job
                // waiting he is set back on the table's point; with one waiting he is already
                // leaving and is not moved.
                if (workerJobs.empty() && config) dr->setPosition(config->getDestinationPoints(point, false));
            });
        } else {
            vibrate();
        }
    } else if (!dr->carrying && n == 26) {
        if (ready && notBusy) {
            dr->ShowCrossCharacter({0, 0}, false);
            // The item leaves the panel before the popup opens. Need 26 itself stays current until
            // the report ends it.
            use(26);
            bed.bubble->HidePopup();
            openNappyPopup(point, m);
        } else {
            vibrate();
        }
    } else if (!dr->carrying && n == 37) {
        if (ready && notBusy) {
            dr->setLocalZOrder(bed.sprite->getLocalZOrder() + 1);
            const ek::Vec2 side = i == 0 ? ek::Vec2(11, -30) : ek::Vec2(-1, -32);
            // Animation 30 is played for need 37, so the stage lasts as long as that one. The
            // doctor is not marked busy here, unlike with need 28 below.
            serve(37, &side, dr->PlayAnimation(30), false);
        } else {
            vibrate();
        }
    } else if (!dr->carrying && n == 25) {
        if (ready && notBusy) {
            const ek::Vec2 side = i == 0 ? ek::Vec2(5, 22) : ek::Vec2(5, 18);
            serve(25, &side, dr->PlayAnimation(25), false);
        } else {
            vibrate();
        }
    } else if (!dr->carrying && n == 27) {
        if (ready && notBusy) {
            // Her tag is remembered so that the machine and the baby bed later show this newborn
            // with animation 27.
            pacifierMoms.push_back(m->getTag());
            PlayAnimationOfBaby(bed.newborn, 27, m->babyTag);
            serve(27, nullptr, 0.2f, false);
        } else {
            vibrate();
        }
    } else if (!dr->carrying && n == 15 && notBusy) {
        dr->ShowSideCharacter({0, 0});
        dr->carrying = true;
        dr->setMom(m);
        dr->NormalAnimation(-1);
        bed.newborn->setVisible(false);
        bed.bubble->HidePopup();
        dr->ShowThinkingPopupDoctor(15, {-20, 50});
        DoctorActivity();
        hintShow();
    } else if (!dr->carrying && n == 28) {
        if (ready && notBusy) {
            const ek::Vec2 side = i == 0 ? ek::Vec2(5, 22) : ek::Vec2(5, 18);
            serve(28, &side, dr->PlayAnimation(28), true);
        } else {
            vibrate();
        }
    }
    nextJobCheck();
}

// With a newborn in his arms he puts it into its mom's baby bed. With empty hands he either lifts
// one that is ready to go back to her or serves its current need with an item.
void Phase3::visitBabyBed(int point) {
    Character* dr = doctor;
    if (dr->carrying) {
        Character* m = dr->getMom();
        if (!m) {
            nextJobCheck();
            return;
        }
        // The right bed follows from where the mom lies: a mom at 13 gives index 1, so her newborn
        // is accepted at point 16 and not at 15 or 17.
        const int k = bedIndexOf(m->getDestination());
        Station& bed = babyBeds[k];
        showTick(bed.sprite, false);
        showGlow(bed.newborn, false);
        if (m->getBabyActivity() != 15) {
            dr->ShowCrossCharacter({0, 0}, true);
            DoctorActivity();
            return;
        }
        // Another mom's bed, or her own still taken: the jobs queued behind this visit still run.
        if (point != 15 + k || shown(bed.newborn)) {
            nextJobCheck();
            return;
        }
        dr->carrying = false;
        dr->NormalAnimation(-1);
        m->DoneBabyActivity();
        dr->HideThinkingPopup();
        dr->ShowCrossCharacter({0, 0}, true);
        bed.newborn->setVisible(true);
        bed.mother = MomHandle(m);
        PlayAnimationOfBaby(bed.newborn, hasPacifier(m) ? 27 : 4, m->babyTag);
        // No need is left for the newborn, so the mom's own bubble opens. A later visit here can
        // then pick the newborn up for its return.
        if (m->getBabyActivity() == -1) {
            m->ShowThinkingPopup({0, 0}, tutorialActive);
            hintShow();
            nextJobCheck();
            return;
        }
        showNextBabyNeed(bed, m, true);
        DoctorActivity();
        hintShow();
        nextJobCheck();
        return;
    }

    const int t = point - 15;
    Station& bed = babyBeds[t];
    showTick(bed.sprite, false);
    showGlow(bed.newborn, false);
    // Neither a stale mom of the bed nor the doctor's last one is served at an empty bed.
    if (!shown(bed.newborn)) {
        nextJobCheck();
        return;
    }
    Character* m = bed.mother.get();
    // If the bed has lost its mom while a newborn still lies there, the doctor's last mom is taken
    // and stored as the bed's.
    if (!m && dr->getMom()) {
        m = dr->getMom();
        bed.mother = MomHandle(m);
    }
    if (!m) {
        nextJobCheck();
        return;
    }
    // The newborn is ready to go back: the mom waits for exactly its return, 45 for a baby tag of
    // 2, and it needs nothing more. His bubble then shows her bed's point, and visitMomBed
    // completes the return there.
    if (m->getActivity() == 43 + m->babyTag && shown(bed.newborn) && m->getBabyActivity() == -1) {
        dr->carrying = true;
        dr->NormalAnimation(-1);
        dr->ShowFrontCharacter({0, 0});
        bed.newborn->setVisible(false);
        dr->setMom(m);
        dr->ShowThinkingPopupDoctor(m->getDestination(), {0, 0});
        hintShow();
        nextJobCheck();
        return;
    }
    const int n = m->getBabyActivity();
    const bool ready = topPanel && topPanel->isMedicineExist(n);
    const bool notBusy = bed.bubble && !bed.bubble->isBusyCharacter();
    MomHandle handle(m);
    Station* station = &bed;
    // After the newborn's last need: her own next need, or off to pay.
    const auto afterBaby = [this](Station* st, const MomHandle& who) {
        Character* her = who.get();
        if (!her) return;
        if (her->getBabyActivity() != -1) {
            if (st->bubble) st->bubble->ShowPopup(true);
        } else if (!her->needs.empty()) {
            her->ShowThinkingPopup({0, 0}, tutorialActive);
        } else {
            her->GoToCashCounter();
        }
    };
    if (n == 29) {
        if (ready) {
            // Feeding ends need 29 at the start and keeps him marked busy for the length of
            // animation 29. The bubble gets the next need when the stage ends, just before
            // afterBaby shows it.
            dr->ShowSideCharacter({33, 18});
            m->DoneBabyActivity();
            if (bed.bubble) bed.bubble->HidePopup();
            if (topPanel) topPanel->RemoveMedicine(29, ek::Vec2(0, 0));
            dr->setDoctorOnWork(true);
            const float length = dr->PlayAnimation(29);
            after(dr, length, [this, dr, handle, station, afterBaby] {
                dr->ResetPosition();
                dr->setDoctorOnWork(false);
                dr->NormalAnimation(-1);
                DoctorActivity();
                dr->ShowCrossCharacter({0, 0}, true);
                hintShow();
                if (Character* her = handle.get()) {
                    if (her->getBabyActivity() != -1 && station->bubble) {
                        station->bubble->setCustomerActivity(her->getBabyActivity(), -1);
                    }
                }
                afterBaby(station, handle);
            });
        } else {
            if (topPanel) topPanel->PanelVibrateEffect(false);
            dr->PlayAnimation(10);
        }
    } else if (n == 26) {
        if (ready && notBusy) {
            hintShow();
            if (topPanel) topPanel->RemoveMedicine(26, ek::Vec2(0, 0));
            bed.bubble->HidePopup();
            // Passing the baby bed's point makes the report choose the branch for 15 to 17, which
            // can also send the mom on to pay.
            openNappyPopup(point, m);
        } else if (topPanel) {
            topPanel->PanelVibrateEffect(false);
        }
    } else if (n == 25) {
        if (ready && notBusy) {
            if (topPanel) topPanel->RemoveMedicine(25, ek::Vec2(0, 0));
            dr->setLocalZOrder(bed.newborn->getLocalZOrder());
            bed.bubble->HidePopup();
            m->DoneBabyActivity();
            dr->ShowSideCharacter(t == 0 ? ek::Vec2(5, 18) : ek::Vec2(5, 22));
            bed.bubble->setCustomerActivity(m->getBabyActivity(), -1);
            const float length = dr->PlayAnimation(25);
            after(bed.bubble, length, [this, dr, handle, station, afterBaby] {
                afterBaby(station, handle);
                dr->ShowCrossCharacter({0, 0}, false);
                DoctorActivity();
                hintShow();
            });
            if (m->getBabyActivity() != -1) showNextBabyNeed(bed, m, true);
        } else if (topPanel) {
            topPanel->PanelVibrateEffect(false);
        }
    }
    nextJobCheck();
}

// --- the cash-out ---

void Phase3::CoinCollect() {
    // Cashing out needs the doctor to stand at point 1; a call while he is elsewhere or still
    // walking does nothing.
    if (!doctor || doctor->getDestination() != 1 || doctor->isWalking()) return;
    runCashOut();
}

// Counted by the moms paid, not by those queued: one still walking to her place is not paid.
void Phase3::onCashOutPaid(int paid) {
    float d = 0.0f;
    // Added step by step on purpose: the limits below are compared with the single-precision sum,
    // and a product could round differently.
    for (int i = 0; i < paid; ++i) d += kCashOutStep;
    // Compared in single precision: two moms make 1.4f and three 2.1f exactly.
    if (d >= 2.1f) Phase3Config::addAchivementCashoutCombo50();
    // Tested apart from the limit above, so three moms raise both counters, two raise this one,
    // and a single mom raises neither.
    if (d >= 1.4f) Phase3Config::addAchivement2XCombo();
}

// The jobs that were queued while moms were paying are taken up again here.
void Phase3::onCashOutEnded() {
    if (doctor) doctor->ShowCrossCharacter({0, 0}, true);
    DoctorActivity();
}

void Phase3::onCustomerPaying(Character* customer) {
    if (doctor) {
        doctor->ShowBackCharacter({0, 0});
        doctor->PlayAnimation(kWorkBack);
    }
    ek::log("TotalCoins :: %d", customer->getTotalCoins());
}

int Phase3::coinsDue(const Character* customer) const {
    const int coins = customer->getTotalCoins();
    // Below 25 percent of hearts a quarter is taken off, with the quarter cut down to whole coins:
    // 50 coins pay 50 - 12 = 38, and 3 coins still pay 3. At exactly 25 the full sum is due.
    return customer->getHeartPercentage() < 25.0f ? coins - coins / 4 : coins;
}

// Empties the newborn stations when moms are served in one go. The loops are separate because the
// arrays differ in length. The stations keep naming their moms, which is why the visits test for a
// shown newborn before they serve.
void Phase3::onServingAllAtOnce() {
    for (std::array<Station, 3>* group : {&babyBeds}) {
        for (Station& station : *group) {
            station.newborn->setVisible(false);
            if (station.bubble) station.bubble->HidePopup();
        }
    }
    for (std::array<Station, 2>* group : {&baths, &nappyBeds, &weightMachines}) {
        for (Station& station : *group) {
            station.newborn->setVisible(false);
            if (station.bubble) station.bubble->HidePopup();
        }
    }
}

// Relies on DoneActivity taking the front need off the list; a need that it left in place would
// keep this loop from ending.
void Phase3::serveAtOnce(Character* mom) {
    while (!mom->needs.empty()) mom->DoneActivity(mom->needs.front());
}

void Phase3::sendToCashCounter(Character* mom) {
    // She leaves carrying her newborn, so the doctor must not go on holding one. His hands are
    // emptied whichever mom's newborn it was.
    if (doctor && doctor->carrying) {
        doctor->carrying = false;
        doctor->NormalAnimation(-1);
    }
    mom->pregnant = false;
    mom->gowned = false;
    mom->carrying = true;
    mom->HideThinkingPopup();
    mom->NormalAnimation(-1);
    // The base class sends her off last, after her flags, bubble and animation have been brought
    // to the state in which she walks to the counter.
    PlayArea::sendToCashCounter(mom);
}
