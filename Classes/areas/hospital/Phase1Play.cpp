// Phase1's play loop: taps, the customer move queue, the worker's jobs, treatments and cash-out.
#include <initializer_list>

#include "actions/Actions.h"
#include "activities/BPCheckUp.h"
#include "activities/DiabetesCheckup.h"
#include "activities/HeartbeatCheckup.h"
#include "activities/PreganancyCheckUp.h"
#include "activities/Sonography.h"
#include "activities/StretchCreamPopup.h"
#include "areas/PlaySteps.h"
#include "areas/hospital/Phase1.h"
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

// Jobs, station points and needs share one set of numbers, so a job taken from the queue can be
// used directly as a point for the config, as an id for the panel and as a key for its tick.
constexpr int kCashCounterJob = 35;
constexpr int kWeightJob = 29;
// The one need treated without an item in the panel: workerArrived and StartTreatment both exempt
// it from the isMedicineExist test, and there is no tool sprite or worker job for it.
constexpr int kScanNeed = 22;

bool isMedicine(int need) {
    return need >= 31 && need <= 34;
}

// The blood-pressure machine's place on beds 1 to 3.
const ek::Vec2 kBpMachineAt[3] = {{97, 24}, {94, 21}, {94, 24}};

// The worker's side offsets by need, for treatment chairs 1 to 3 and beds 1 to 3 (points 1 to 6).
struct SideOffsets {
    int need;
    ek::Vec2 atPoint[6];
};
// A need without a row gets no offset. Rows 21 and 30 are filled only for the beds, rows 24, 27
// and 28 only for the chairs; need 21 at point 6, for example, gives (-30, 0).
const SideOffsets kSideOffsets[] = {
    {21, {{0, 0}, {0, 0}, {0, 0}, {35, 0}, {35, 0}, {-30, 0}}},
    {24, {{15, 15}, {15, 15}, {10, 15}, {0, 0}, {0, 0}, {0, 0}}},
    {27, {{15, 10}, {20, 10}, {10, 10}, {0, 0}, {0, 0}, {0, 0}}},
    {28, {{15, -30}, {20, -30}, {13, -30}, {0, 0}, {0, 0}, {0, 0}}},
    {30, {{0, 0}, {0, 0}, {0, 0}, {10, 0}, {15, 0}, {-10, 0}}},
};

ek::Vec2 sideOffset(int need, int point) {
    if (point < 1 || point > 6) return ek::Vec2(0, 0);
    for (const SideOffsets& row : kSideOffsets) {
        if (row.need == need) return row.atPoint[point - 1];
    }
    return ek::Vec2(0, 0);
}

// Also decides what can be treated: StartTreatment gives up on a need for which this returns null,
// so a new treatment needs a line here as well as a case in its switch.
const char* treatmentLogLine(int need) {
    switch (need) {
        case 21:
            return "BLOODPRESSURE";
        case 22:
            return "SONOGRAPHY";
        case 23:
            return "DIABETES";
        case 24:
            return "HEARTBEAT";
        case 25:
            return "STRETCHCREAM";
        case 26:
            return "PREGANANCY";
        case 27:
            return "INJECTION";
        case 28:
            return "THERMOMETER";
        case 30:
            return "SYRUP";
        default:
            return isMedicine(need) ? "MEDICINE" : nullptr;
    }
}

}  // namespace

// --- helpers ---

bool Phase1::isSelectable(const Character* customer) const {
    return frontNeed(customer) != 10;
}

// A customer waiting for a medicine is not sent anywhere by a second tap. She is served where she
// sits, through the worker job that tapStation queues for her waiting chair.
bool Phase1::takesSelection(const Character* customer) const {
    return !isMedicine(frontNeed(customer));
}

// Does nothing outside the tutorial, as does hintHide, so the play code calls both without
// checking first.
void Phase1::hintShow() {
    if (!tutorialActive) return;
    if (Phase1Hint* overlay = getHint()) overlay->showHint();
}

void Phase1::hintHide() {
    if (!tutorialActive) return;
    if (Phase1Hint* overlay = getHint()) overlay->hideHint();
}

// Null for ids that have no tool, such as the stations, 22 and 29; callers have to allow for that.
// The medicines 31 to 34 map to entries 0 to 3 of medicines.
ek::Sprite* Phase1::toolSprite(int id) const {
    switch (id) {
        case 21:
            return bpTool;
        case 23:
            return diabetesTool;
        case 24:
            return heartbeatTool;
        case 25:
            return creamTool;
        case 26:
            return pregnancyTool;
        case 27:
            return injectionTool;
        case 28:
            return thermometerTool;
        case 30:
            return syrupTool;
        default:
            return isMedicine(id) ? medicines[id - 31] : nullptr;
    }
}

// Chairs and beds have their ticks in arrays, whereas the machine, the counter and the tools carry
// theirs as a tagged child. The result is null when the sprite or its tick is missing, and
// showJobTick then does nothing.
ek::Node* Phase1::jobTick(int job) const {
    if (job >= 1 && job <= 3) return chairTicks[job - 1];
    if (job >= 4 && job <= 6) return bedTicks[job - 4];
    if (job >= 7 && job <= 9) return waitingChairTicks[job - 7];
    if (job == kWeightJob) return weightMachine ? weightMachine->getChildByTag(kJobTickTag) : nullptr;
    if (job == kCashCounterJob)
        return cashCounterParts[1] ? cashCounterParts[1]->getChildByTag(kJobTickTag) : nullptr;
    ek::Sprite* tool = toolSprite(job);
    return tool ? tool->getChildByTag(kJobTickTag) : nullptr;
}

void Phase1::showJobTick(int job, bool visible) {
    if (ek::Node* tick = jobTick(job)) tick->setVisible(visible);
}

// Ends a visit that led to no treatment. The finished job must already be off the queue, because
// an empty queue is what makes the worker idle here; a job left at the front would be started
// again.
void Phase1::workerTail() {
    if (workerJobs.empty()) {
        if (worker) worker->PlayAnimation(10);
        if (topPanel) topPanel->PanelVibrateEffect(false);
        return;
    }
    DoctorActivity();
}

// Call this after DoneActivity, since it goes by what is left in needs: nothing left means she
// pays, otherwise the bubble for her next need appears.
void Phase1::nextNeedOrPay(Character* customer) {
    if (customer->needs.empty()) {
        payOnce(customer);
        return;
    }
    customer->ShowThinkingPopup({0, 0}, tutorialActive);
}

// A job tapped during a check-up's last step may treat her next need before that step ends, and
// both ends send her to pay: sent again on her way, she took the next cash place's number.
void Phase1::payOnce(Character* customer) {
    if (isPayingOrLeaving(customer)) return;
    customer->GoToCashCounter();
}

// --- taps ---

bool Phase1::onTouchesBegan(ek::Touch* touch, ek::Event* /*event*/) {
    // Set before any of the tap steps run, because they compare touchLocation with fixed limits in
    // this node's space, while isTapped is given the world position.
    touchLocation = convertToNodeSpace(touch->getLocation());
    ek::log("\n%1f*POSX,%1f*POSY", touchLocation.x, touchLocation.y);
    const ek::Vec2 world = touch->getLocation();
    selectCustomer();
    // The first step that takes the tap ends the chain. A selected customer comes before the tools
    // and the worker's stations, so a tap on a free chair that suits her moves her there instead
    // of queueing a job for the worker.
    if (sendSelectedCustomer(world)) return false;
    const ToolTap tool = tapTool(world);
    if (tool == ToolTap::kQueued) return false;
    // A tool tapped with a full panel goes on to the stations, past the counter.
    if (tool == ToolTap::kMissed && tapCashCounter(world)) return false;
    return !tapStation(world);
}

void Phase1::selectCustomer() {
    selectTappedCustomer();
    if (Character* selected = customerByTag(selectedCustomerTag)) setSelectedCustomer(selected);
}

// Sends the selected customer to the tapped place if it is free and of the kind her front need
// asks for. The need names the kind and the tap picks the place: with need 1, a tap on free chair
// 2 gives point 2. Returns false, with nothing changed, when she shows no glow or no place fits,
// and the tap then goes on to the tools.
bool Phase1::sendSelectedCustomer(ek::Vec2 world) {
    Character* selected = getSelectedCustomer();
    if (!selected || selected->getRole() != 2 || !config) return false;
    if (!shown(selected->frontSitGlow) && !shown(selected->bedGlow)) return false;
    const int need = frontNeed(selected);
    const float x = touchLocation.x;
    const float y = touchLocation.y;
    int point = 0;
    ek::Node* place = nullptr;
    if (!config->getCharacter(29) && isTapped(weightMachine, world, false) && need == 29) {
        point = 29;
        place = weightMachine;
    }
    // The !point condition stops the search at the first match, so the machine wins over the
    // chairs and the chairs over the beds. Chair taps must also lie above y 417, and for chair 3
    // left of x 698.
    for (int n = 1; n <= 3 && !point; ++n) {
        if (!config->getCharacter(n) && isTapped(clinicChairs[n - 1], world, false) && y > 417 &&
            (n != 3 || x < 698) && need >= 1 && need <= 3) {
            point = n;
            place = clinicChairs[n - 1];
        }
    }
    for (int n = 4; n <= 6 && !point; ++n) {
        if (!config->getCharacter(n) && isTapped(bedGroups[n - 4].bed, world, false) && need >= 4 &&
            need <= 6) {
            point = n;
            place = bedGroups[n - 4].bed;
        }
    }
    if (!point) return false;
    // Cleared so that selectCustomer does not pick her again by her tag on the next tap.
    selectedCustomerTag = -1;
    TapEffect(place);
    CharacterTapSFX();
    if (point == 29 || point == 1 || point == 4) hintHide();
    // The two queues are parallel and PatientActivity takes one entry from the front of each, so a
    // customer and her point must always be pushed together.
    moveQueueCustomers.push_back(selected);
    moveQueuePoints.push_back(point);
    PatientActivity();
    selected->DisabledGlow();
    selected->NormalAnimation(-1);
    setSelectedCustomer(nullptr);
    return true;
}

Phase1::ToolTap Phase1::tapTool(ek::Vec2 world) {
    static const int kOrder[] = {28, 24, 25, 21, 23, 26, 30, 27, 31, 32, 33, 34};
    // Of the tools whose box takes the tap, the one whose centre is nearest (the first in the order
    // on a tie): the grown boxes overlap, and the first hit would take a tap on the next one's centre.
    int id = 0;
    float nearest = 0.0f;
    for (int candidate : kOrder) {
        ek::Sprite* tool = toolSprite(candidate);
        if (!isTapped(tool, world, candidate != 21)) continue;
        const ek::Rect box = tool->getBoundingBox();
        // The bounding box is in the parent's space, so its centre is converted through the parent
        // before it is measured against the world position of the tap.
        const ek::Vec2 centre = tool->getParent()->convertToWorldSpace(ek::Vec2(box.getMidX(), box.getMidY()));
        const float distance = centre.distance(world);
        if (id == 0 || distance < nearest) {
            id = candidate;
            nearest = distance;
        }
    }
    if (id != 0) {
        ek::Sprite* tool = toolSprite(id);
        // With no room in the panel the other tools still show the tap effect; 28 shows it only
        // once room has been found.
        if (id != 28) TapEffect(tool);
        // Room is checked before anything is queued, because each tool job needs its own panel
        // entry. A missing panel counts as no room, which is why topPanel can be used unchecked
        // further down.
        if (!topPanel || !topPanel->isExistInStockPanel()) {
            if (topPanel) topPanel->PanelVibrateEffect(true);
            return ToolTap::kNoRoom;
        }
        if (id == 28) TapEffect(tool);
        showJobTick(id, true);
        hintHide();
        // The job and its panel entry are added before DoctorActivity, as the worker's arrival
        // looks for both: it reads the job from the front of the queue and unlocks the entry with
        // the same id.
        workerJobs.push_back(id);
        topPanel->addMedicineToPanel(tool, id);
        DoctorActivity();
        return ToolTap::kQueued;
    }
    return ToolTap::kMissed;
}

bool Phase1::tapCashCounter(ek::Vec2 world) {
    if (touchLocation.x <= 750 || !isTapped(cashCounterParts[0], world, false)) return false;
    // The worker is already at the counter or on his way, so no second job is queued. CoinCollect
    // cashes out at once if he is standing there and does nothing while he walks, in which case
    // his arrival does it.
    if (worker && worker->getDestination() == kCashCounterJob) {
        showJobTick(kCashCounterJob, true);
        hintHide();
        TapEffect(cashCounterParts[1]);
        TapEffect(cashCounterParts[2]);
        CoinCollect();
        CashCounterCollectTapSFX();
        return true;
    }
    // The counter is already the last job, so the tap is swallowed without queueing it twice.
    if (isLastJob(kCashCounterJob)) return true;
    hintHide();
    showJobTick(kCashCounterJob, true);
    TapEffect(cashCounterParts[1]);
    TapEffect(cashCounterParts[2]);
    CashCounterCollectTapSFX();
    workerJobs.push_back(kCashCounterJob);
    DoctorActivity();
    return true;
}

// Queues a worker visit to the tapped chair, bed or waiting chair. A station that is already the
// last job is passed over, so tapping it again does not queue it twice in a row. Returns whether a
// station took the tap.
bool Phase1::tapStation(ek::Vec2 world) {
    const float x = touchLocation.x;
    const float y = touchLocation.y;
    for (int n = 1; n <= 3; ++n) {
        if (isLastJob(n)) continue;
        // The lower limit for chairs is 481 here against 417 in sendSelectedCustomer, so a tap at
        // y 450 can send a customer to a chair but not the worker.
        if (!isTapped(clinicChairs[n - 1], world, false) || y <= 481 || (n == 3 && x >= 698)) continue;
        if (!config || !config->getCharacter(n)) TapEffect(clinicChairs[n - 1]);
        showJobTick(n, true);
        if (n == 1) hintHide();
        CharacterTapSFX();
        workerJobs.push_back(n);
        DoctorActivity();
        return true;
    }
    for (int n = 4; n <= 6; ++n) {
        if (isLastJob(n)) continue;
        ek::Sprite* bed = bedGroups[n - 4].bed;
        if (!isTapped(bed, world, false)) continue;
        if (n == 4) hintHide();
        showJobTick(n, true);
        if (!config || !config->getCharacter(n)) TapEffect(bed);
        CharacterTapSFX();
        workerJobs.push_back(n);
        DoctorActivity();
        return true;
    }
    for (int n = 7; n <= 9; ++n) {
        if (isLastJob(n)) continue;
        if (!isTapped(waitingChairs[n - 7], world, false)) continue;
        Character* sitting = config ? config->getCharacter(n) : nullptr;
        // The worker visits a waiting chair only for a medicine, the one kind of need served
        // there. Any other tap on the chair is still taken, with no job queued.
        if (sitting && isMedicine(frontNeed(sitting))) {
            if (n == 7) hintHide();
            showJobTick(n, true);
            CharacterTapSFX();
            TapEffect(waitingChairs[n - 7]);
            workerJobs.push_back(n);
            DoctorActivity();
        }
        return true;
    }
    return false;
}

// --- the customer dispatch ---

void Phase1::PatientActivity() {
    if (moveQueueCustomers.empty() || moveQueuePoints.empty()) return;
    Character* customer = moveQueueCustomers.front();
    const int point = moveQueuePoints.front();
    moveQueueCustomers.erase(moveQueueCustomers.begin());
    moveQueuePoints.erase(moveQueuePoints.begin());
    if (customer && ((point >= 1 && point <= 6) || point == 29)) {
        customer->HideThinkingPopup();
        customer->moveTowardUsingConfig(point, customer, false);
    }
    // Checked after the move has been started, and skipped only while all three waiting chairs are
    // taken.
    if (!config || !(config->getCharacter(7) && config->getCharacter(8) && config->getCharacter(9))) {
        WaitingChairEmpty();
    }
}

// --- the worker dispatch ---

void Phase1::DoctorActivity() {
    dispatchWorker("TT - DoctorActivity");
}

// Starts the walk for a job and tells whether there was one to start. It is false without a worker
// and for numbers he has no walk for, such as 22. The job itself stays in the queue until
// workerArrived removes it.
bool Phase1::startWorkerJob(int job) {
    if (!worker) return false;
    if (job >= 1 && job <= 3) {
        Character* sitting = config ? config->getCharacter(job) : nullptr;
        // These are the chair needs that StartTreatment plays with the worker's back shown; for
        // them he walks to the point from getDestinationPoints. For the side-view needs 24, 27 and
        // 28, or an empty chair, he takes the usual way through the config.
        if (sitting && oneOf(frontNeed(sitting), {23, 26, 31, 32, 33, 34})) {
            worker->moveToward(config->getDestinationPoints(job, false), job, sitting);
        } else {
            worker->moveTowardUsingConfig(job, worker, false);
        }
        return true;
    }
    if ((job >= 4 && job <= 9) || job == 21 || (job >= 23 && job <= kCashCounterJob)) {
        worker->moveTowardUsingConfig(job, worker, false);
        return true;
    }
    return false;
}

void Phase1::onJobDropped(int job) {
    showJobTick(job, false);
}

// Carries out the front job once the worker stands at its station. Each branch removes that job
// before it starts a treatment, a wait or the next dispatch, since a job left in front would be
// taken again. Branches that play an animation mark him as on work and go on to DoctorActivity
// only when it ends.
void Phase1::workerArrived() {
    noteWorkerArrival();
    if (workerJobs.empty() || !worker) return;
    const int job = workerJobs.front();
    // Only points 1 to 9 are looked up here; the weight machine's branch finds its own customer.
    // It stays null for an empty place, and the branches below pass it to frontNeed before testing
    // it, so frontNeed must accept null.
    Character* occupant = config && job >= 1 && job <= 9 ? config->getCharacter(job) : nullptr;

    if (job >= 1 && job <= 3) {
        showJobTick(job, false);
        removeFrontJob();
        if (worker->front) worker->front->setScaleX(1);
        worker->ShowSideCharacter({0, 0});
        // The worker treats her only if the tool for her front need is already in the panel.
        // Otherwise the visit ends with no treatment, and she keeps her need.
        if (occupant && topPanel && topPanel->isMedicineExist(frontNeed(occupant))) {
            StartTreatment(occupant);
            return;
        }
        worker->ShowCrossCharacter({-30, -10}, false);
        workerTail();
        return;
    }
    if (job >= 4 && job <= 6) {
        showJobTick(job, false);
        removeFrontJob();
        const int need = frontNeed(occupant);
        // Need 22 passes without a panel item, because the bed itself is all the worker has to
        // visit for it.
        if (occupant && ((topPanel && topPanel->isMedicineExist(need)) || need == kScanNeed)) {
            StartTreatment(occupant);
            return;
        }
        worker->ShowCrossCharacter({0, 0}, job != 6);
        workerTail();
        return;
    }
    if (job >= 7 && job <= 9) {
        showJobTick(job, false);
        removeFrontJob();
        const int need = frontNeed(occupant);
        if (!occupant || !topPanel || !topPanel->isMedicineExist(need)) {
            if (workerJobs.empty()) {
                worker->ShowCrossCharacter({-30, -15}, false);
                worker->PlayAnimation(10);
                if (topPanel) topPanel->PanelVibrateEffect(false);
            } else {
                worker->setDoctorOnWork(false);
            }
            DoctorActivity();
            return;
        }
        worker->ShowBackCharacter({0, 0});
        // The bubble and the panel have different parents, so the bubble's position goes through
        // world space to reach the panel's. Without a bubble, (0, 0) is passed.
        if (occupant->bubble) {
            const ek::Vec2 target =
                topPanel->convertToNodeSpace(occupant->bubble->convertToWorldSpace({0, 0}));
            topPanel->RemoveMedicine(need, target);
        } else {
            topPanel->RemoveMedicine(need, {0, 0});
        }
        occupant->HideThinkingPopup();
        worker->setDoctorOnWork(true);
        occupant->DoneActivity(need);
        const float wait = worker->PlayAnimation(99);
        // Looks the customer up again by her chair instead of keeping the pointer, because the
        // chair may be empty by the time the animation ends. The worker is freed and dispatched
        // either way.
        after(worker, wait, [this, job] {
            if (Character* sitting = config ? config->getCharacter(job) : nullptr) {
                if (sitting->needs.empty()) {
                    sitting->GoToCashCounter();
                } else {
                    sitting->ShowThinkingPopup({0, 0}, tutorialActive);
                    hintShow();
                }
            }
            if (workerJobs.empty()) worker->ShowCrossCharacter({-30, -15}, false);
            worker->setDoctorOnWork(false);
            DoctorActivity();
        });
        return;
    }
    // Picking up a tool. Its entry has been in the panel since the tap, and unLockItem is called
    // only now that the worker has reached it. 29 is left out of the range because it is a station
    // with its own branch.
    if (job == 21 || (job >= 23 && job <= 28) || (job >= 30 && job <= 34)) {
        showJobTick(job, false);
        if (topPanel) topPanel->unLockItem(job);
        removeFrontJob();
        worker->ShowBackCharacter({0, 0});
        worker->setDoctorOnWork(true);
        const float wait = worker->PlayAnimation(99);
        after(worker, wait, [this, job] {
            worker->setDoctorOnWork(false);
            if (oneOf(job, {24, 25, 28})) {
                worker->ShowCrossCharacter({0, 0}, false);
            } else if (isMedicine(job)) {
                worker->ShowCrossCharacter({0, 0}, true);
            } else {
                worker->ShowFrontCharacter({0, 0});
            }
            DoctorActivity();
            hintShow();
        });
        return;
    }
    if (job == kWeightJob) {
        Character* weighed = config ? config->getCharacter(kWeightJob) : nullptr;
        // Nobody is on the machine, so the job is dropped and the worker goes on to the next one.
        if (!weighed) {
            removeFrontJob();
            DoctorActivity();
            return;
        }
        showJobTick(kWeightJob, false);
        CharacterWriteNotesSFX();
        worker->ShowCrossCharacter({0, 0}, true);
        removeFrontJob();
        worker->setDoctorOnWork(true);
        const float wait = worker->PlayAnimation(51);
        after(worker, wait, [this] {
            Character* standing = config ? config->getCharacter(kWeightJob) : nullptr;
            if (standing && standing->bubble) standing->bubble->setVisible(true);
            worker->setDoctorOnWork(false);
            DoctorActivity();
            // The next timer is attached to her, so it can only be set if she is still there. The
            // worker has been freed by then in either case.
            if (!standing) return;
            after(standing, 0.2f, [this] {
                // Looked up once more after the 0.2 s. She goes to pay without a look at her
                // remaining needs, which works because 29 is the last entry of every list that
                // Phase1Needs draws.
                if (Character* onMachine = config ? config->getCharacter(kWeightJob) : nullptr) {
                    onMachine->ResetPosition();
                    onMachine->GoToCashCounter();
                }
                hintShow();
            });
        });
        return;
    }
    // DoctorActivity is not called here; the next job is started from onCashOutEnded, once the
    // cash-out is over.
    if (job == kCashCounterJob) {
        showJobTick(kCashCounterJob, false);
        removeFrontJob();
        worker->ShowCrossCharacter({0, 0}, true);
        CoinCollect();
    }
}

// --- treatments ---

void Phase1::StartTreatment(Character* customer) {
    if (!customer || !worker || !topPanel) {
        DoctorActivity();
        return;
    }
    const int need = frontNeed(customer);
    if (need != kScanNeed && !topPanel->isMedicineExist(need)) {
        DoctorActivity();
        return;
    }
    // Both must be standing at the same point. The position is used below for the side offset and
    // the machine's place, which would be wrong for someone still on the way.
    if (worker->isWalking() || customer->isWalking() ||
        worker->getDestination() != customer->getDestination()) {
        DoctorActivity();
        return;
    }
    // Returns without DoctorActivity because the work in progress makes that call itself when it
    // ends.
    if (worker->isDoctorOnWork()) return;
    const char* line = treatmentLogLine(need);
    if (!line) return;
    ek::log("%s", line);

    const int point = worker->getDestination();
    const auto useItem = [this, customer, need] {
        if (need == kScanNeed || !customer->bubble) {
            topPanel->RemoveMedicine(need, {0, 0});
            return;
        }
        topPanel->RemoveMedicine(need,
                                 topPanel->convertToNodeSpace(customer->bubble->convertToWorldSpace({0, 0})));
    };
    const auto backInPlace = [this] {
        worker->ShowBackCharacter(worker->back ? worker->back->getPosition() : ek::Vec2(0, 0));
    };
    const auto side = [this, need, point] { worker->ShowSideCharacter(sideOffset(need, point)); };
    // The popup and medicine timers may outlive her, so they hold her weakly and test for null
    // before use.
    ek::WeakPtr<Character> whom(customer);
    const auto thenPopup = [this, whom, need](float wait) {
        after(worker, wait, [this, whom, need] {
            Character* c = whom.get();
            if (c && frontNeed(c) == need) {
                openActivityPopup(c, need);
                return;
            }
            // Gone, or power 1 served her during the animation: no check-up to play, the report at once.
            popupNeed = need;
            // With popupNeed set to a need she no longer has, DoneTreatment takes its branch for a
            // customer who has gone: it frees the worker, resumes the clock and starts his next
            // job.
            DoneTreatment(c);
        });
    };
    // Injection and thermometer: the worker's animation, then his next job and her next need.
    const auto endOfAnimation = [this, whom, need](float wait) {
        after(worker, wait, [this, whom, need] {
            worker->setDoctorOnWork(false);
            if (need == 27) hintShow();
            worker->ShowFrontCharacter({0, 0});
            DoctorActivity();
            hintShow();
            if (Character* c = whom.get()) nextNeedOrPay(c);
        });
    };

    // For 21 to 26 DoneActivity waits until DoneTreatment, since thenPopup opens the check-up only
    // while the need is still in front. For the rest it is called at once, so her list is up to
    // date when the animation ends.
    switch (need) {
        case 21:
            worker->setDoctorOnWork(true);
            if (ek::Sprite* machine = customer->bpMachine) {
                machine->setVisible(true);
                // Bed points 4 to 6 map to entries 0 to 2, so at point 4 the machine sits at (97,
                // 24). DoneTreatment hides it again.
                if (point >= 4 && point <= 6) machine->setPosition(kBpMachineAt[point - 4]);
            }
            side();
            useItem();
            customer->HideThinkingPopup();
            topPanel->PauseTimer();
            thenPopup(worker->PlayAnimation(21));
            break;
        case 22:
        case 23:
        case 26:
            worker->setDoctorOnWork(true);
            backInPlace();
            useItem();
            customer->HideThinkingPopup();
            thenPopup(worker->PlayAnimation(need));
            break;
        case 24:
            worker->setDoctorOnWork(true);
            side();
            useItem();
            customer->HideThinkingPopup();
            thenPopup(worker->PlayAnimation(24));
            break;
        case 25:
            worker->setDoctorOnWork(true);
            backInPlace();
            useItem();
            customer->HideThinkingPopup();
            topPanel->PauseTimer();
            thenPopup(worker->PlayAnimation(25));
            break;
        case 27:
            side();
            worker->setDoctorOnWork(true);
            useItem();
            customer->HideThinkingPopup();
            customer->DoneActivity(27);
            endOfAnimation(worker->PlayAnimation(27));
            break;
        case 28:
            side();
            useItem();
            customer->HideThinkingPopup();
            customer->DoneActivity(28);
            worker->setDoctorOnWork(true);
            endOfAnimation(worker->PlayAnimation(28));
            break;
        case 30: {
            worker->setDoctorOnWork(true);
            side();
            customer->HideThinkingPopup();
            customer->DoneActivity(30);
            useItem();
            const float wait = worker->PlayAnimation(30);
            // Read after DoneActivity(30), so an empty list means the syrup was her last need and
            // she pays when the animation ends. Otherwise her next bubble appears at once, while
            // the worker is still busy.
            if (customer->needs.empty()) {
                after(customer, wait, [this, customer] {
                    worker->setDoctorOnWork(false);
                    DoctorActivity();
                    payOnce(customer);
                });
            } else {
                customer->ShowThinkingPopup({0, 0}, tutorialActive);
                after(customer, wait, [this] {
                    worker->setDoctorOnWork(false);
                    DoctorActivity();
                    hintShow();
                });
            }
            break;
        }
        default: {  // the medicines 31 to 34
            worker->ShowBackCharacter({0, 0});
            useItem();
            customer->HideThinkingPopup();
            worker->setDoctorOnWork(true);
            customer->DoneActivity(need);
            const float wait = worker->PlayAnimation(99);
            after(worker, wait, [this, whom] {
                worker->setDoctorOnWork(false);
                if (Character* c = whom.get()) {
                    // Her next need or payment is settled before the worker is sent on. The hint
                    // returns only if she still has a need.
                    nextNeedOrPay(c);
                    if (!c->needs.empty()) hintShow();
                }
                if (workerJobs.empty()) worker->ShowCrossCharacter({-30, -15}, false);
                DoctorActivity();
            });
            break;
        }
    }
}

// Null for a need that has no check-up. openActivityPopup treats this and a popup that could not
// be created in the same way.
ActivityPopup* Phase1::makeActivityPopup(int need) {
    switch (need) {
        case 21:
            return BPCheckUp::create();
        case 22:
            return Sonography::create();
        case 23:
            return DiabetesCheckup::create();
        case 24:
            return HeartbeatCheckup::create();
        case 25:
            return StretchCreamPopup::create();
        case 26:
            return PreganancyCheckUp::create();
        default:
            return nullptr;
    }
}

void Phase1::openActivityPopup(Character* customer, int need) {
    // The overlay stops taking touches while the check-up is open; DoneTreatment gives them back.
    if (Phase1Hint* overlay = tutorialActive ? getHint() : nullptr) overlay->DisableTouch();
    // Only these three stop the clock here. Needs 21 and 25 stopped it before their animation, and
    // 24 leaves it running.
    if (topPanel && oneOf(need, {22, 23, 26})) topPanel->PauseTimer();
    // Remembered so that DoneTreatment can tell whether the report still matches her front need.
    // It is set before the popup is made because the failure path below reports at once.
    popupNeed = need;
    ActivityPopup* popup = makeActivityPopup(need);
    if (!popup) {
        // No popup, no report would ever come: report at once so the worker and clock go on.
        ek::logError("StartTreatment: the popup of need %d could not be made", need);
        DoneTreatment(customer);
        return;
    }
    addChild(popup, kActivityPopupZ);
    popup->setCharacter(customer);
    PopupActivityOpenSFX();
    EnableTouch();
}

void Phase1::onActivityDone(const ek::WeakPtr<Character>& customer) {
    DoneTreatment(customer.get());
}

// Takes the report of a finished check-up, gives back touch and the clock, and then ends the
// treatment. Some needs end at once; 21 and 24 first play animation 51. It also accepts null, for
// a customer who has gone.
void Phase1::DoneTreatment(Character* customer) {
    // Done before any branch, so that events are delivered again however the report ends.
    ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);
    // Power 1 may have served her while the popup opened: a report for a need she no longer holds
    // ends as one for a customer who has gone, else the worker stays busy for good.
    if (customer && frontNeed(customer) != popupNeed) customer = nullptr;
    if (!customer) {
        // She has gone: the worker would stay busy and the clock stopped for good.
        if (worker) worker->setDoctorOnWork(false);
        if (topPanel) topPanel->ResumeTimer();
        EnableTouch();
        if (Phase1Hint* overlay = tutorialActive ? getHint() : nullptr) overlay->EnableTouch();
        DoctorActivity();
        return;
    }
    if (topPanel) topPanel->ResumeTimer();
    const int need = frontNeed(customer);
    // In the tutorial, touch stays off for 2.5 s after this check-up, so the player cannot tap
    // ahead while the worker finishes.
    if (need == 24 && tutorialActive) {
        DisableTouch();
        scheduleOnce([this](float) { EnableTouch(); }, 2.5f, "EnableTouchAfterReport");
    } else {
        EnableTouch();
    }
    if (!worker) return;
    // True at beds 1 and 2 only; bed 3 and the chairs use the unflipped pose, matching the job !=
    // 6 test in workerArrived.
    const bool flipped = worker->getDestination() == 4 || worker->getDestination() == 5;
    ek::WeakPtr<Character> whom(customer);
    const auto tutorialCalls = [this] {
        if (Phase1Hint* overlay = tutorialActive ? getHint() : nullptr) {
            overlay->showHint();
            overlay->EnableTouch();
        }
    };
    // The end: her need done, the worker free, his next job, her next need or off to pay.
    const auto end = [this, whom, need, tutorialCalls](const std::function<void()>& afterFree) {
        Character* c = whom.get();
        if (!c) {
            worker->setDoctorOnWork(false);
            DoctorActivity();
            return;
        }
        // The order matters: nextNeedOrPay reads the list that DoneActivity has just shortened,
        // the worker is free before he is dispatched, and afterFree sets his pose before
        // DoctorActivity can start his next walk.
        c->DoneActivity(need);
        worker->setDoctorOnWork(false);
        if (afterFree) afterFree();
        DoctorActivity();
        nextNeedOrPay(c);
        tutorialCalls();
    };

    switch (need) {
        case 21:
            if (customer->bpMachine) customer->bpMachine->setVisible(false);
            worker->NormalAnimation(-1);
            worker->ShowCrossCharacter({0, 0}, flipped);
            after(customer, worker->PlayAnimation(51), [end] { end(nullptr); });
            break;
        case 22:
            worker->NormalAnimation(-1);
            // Goes through a timer even with no wait, unlike 23, 25 and 26, which end inside this
            // call.
            after(customer, 0.0f, [this, end, flipped] {
                end([this, flipped] { worker->ShowCrossCharacter({0, 0}, flipped); });
            });
            break;
        case 23:
        case 26:
            worker->NormalAnimation(-1);
            end([this] { worker->ShowCrossCharacter({0, 0}, false); });
            break;
        case 24:
            worker->NormalAnimation(-1);
            worker->ShowCrossCharacter({0, 0}, flipped);
            after(customer, worker->PlayAnimation(51), [end] { end(nullptr); });
            break;
        case 25:
            worker->NormalAnimation(-1);
            end([this, flipped] { worker->ShowCrossCharacter({0, 0}, flipped); });
            break;
        case 27:
        case 28:
        case 30:
        case 31:
        case 32:
        case 33:
        case 34:
            tutorialCalls();
            StartTreatment(customer);
            break;
        case -1:
            customer->GoToCashCounter();
            break;
        default:
            break;
    }
}

// --- cash-out ---

void Phase1::CoinCollect() {
    if (!worker || worker->getDestination() != kCashCounterJob || worker->isWalking()) return;
    runCashOut();
}

// The limits add up: 4 queued customers count for both achievements, 2 or 3 for the combo alone,
// and 1 for neither.
void Phase1::onCashOutCounted(int queued) {
    if (queued >= 2) Phase1Config::addAchivementCashoutCombo();
    if (queued >= 4) Phase1Config::addAchivement3XActivity();
}

// Takes up the queue where the cash counter branch of workerArrived left it.
void Phase1::onCashOutEnded() {
    DoctorActivity();
    if (worker) worker->ShowCrossCharacter({0, 0}, true);
}

void Phase1::onCustomerPaying(Character* /*customer*/) {
    showWorkerTyping({0, 0});
}

// One still walking goes on to where she was headed; her arrival there, with nothing left to do,
// sends her to pay (a walker would only be given a queue place she never takes).
void Phase1::sendToCashCounter(Character* customer) {
    if (!customer->isWalking()) PlayArea::sendToCashCounter(customer);
}
