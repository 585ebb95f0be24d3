// The play-house play loop: taps, the kids' activities, the teacher's jobs and the cash-out.
#include <cmath>

#include "actions/Actions.h"
#include "activities/CraftMaking.h"
#include "activities/Paintaing.h"
#include "areas/PlaySteps.h"
#include "areas/playhouse/Phase4.h"
#include "base/Log.h"
#include "characters/Character.h"
#include "characters/CharacterAreaRules.h"
#include "characters/CharacterPopup.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "hud/TopPanel.h"
#include "platform/Seams.h"

using namespace play;

namespace {

// One item the teacher can serve on a carpet: the animations both play and the seconds the kid
// stays busy with it (kidTime) before her next need is looked at.
struct Serve {
    int need;
    int teacherAnimation;
    int kidAnimation;
    int repeats;
    float kidTime;
};

const Serve kServes[] = {
    {24, 151526, 10013, 30, 9.6f}, {25, 151527, 10006, 30, 9.6f}, {26, 151528, 10000, 20, 10.6f},
    {27, 151529, 10020, 20, 6.6f}, {28, 151530, 10015, 20, 8.6f}, {29, 151531, 10002, 20, 10.6f},
    {30, 151532, 10016, 20, 6.6f}, {33, 151516, 10011, 10, 4.2f}, {34, 151517, 10007, 10, 4.2f},
    {35, 151521, 10005, 10, 4.6f}, {36, 151518, 10008, 10, 3.6f}, {37, 151520, 10009, 10, 3.6f},
    {38, 151522, 10010, 10, 3.6f}, {39, 151523, 10012, 10, 3.6f}, {40, 151519, 10004, 10, 4.6f},
};

// Null for a need that is not served on a carpet, such as 31 or 41.
const Serve* serveOf(int need) {
    for (const Serve& serve : kServes) {
        if (serve.need == need) return &serve;
    }
    return nullptr;
}

// One serving can raise two counters: 35 counts as milk and as a feed, 37 as a feed and as fruit.
// Toys (24 to 30) raise none.
void countServed(int need) {
    if (need == 35) Phase4Config::addAchivementServed100Milk();
    if (need >= 33 && need <= 40) Phase4Config::addAchivementFeed150();
    if (need >= 37 && need <= 39) Phase4Config::addAchivementServed100Fruit();
}

// Reads the red channel alone. tapStations ignores food and toys whose red is below 255, so
// tinting a sprite also switches its taps off.
bool untinted(const ek::Sprite* sprite) {
    return sprite->getColor().r == 255;
}

// Swings -5, +10 and -5 degrees, which ends at the starting angle, so repeats do not drift. One
// swing lasts 2 s and three make 6 s.
ek::ActionInterval* rock() {
    return ek::Repeat::create(
        ek::Sequence::create(ek::RotateBy::create(0.5f, -5.0f), ek::RotateBy::create(1.0f, 10.0f),
                             ek::RotateBy::create(0.5f, -5.0f)),
        3);
}

}  // namespace

// --- taps ---

bool Phase4::onTouchesBegan(ek::Touch* touch, ek::Event* /*event*/) {
    touchLocation = convertToNodeSpace(touch->getLocation());
    const ek::Vec2 world = convertToWorldSpace(touchLocation);
    // Kids are tested before stations, so a tap that picks a kid already counts for the station
    // test of the same touch.
    pickKid();
    setSelectedCustomer(customerByTag(selectedCustomerTag));
    tapStations(world);
    return true;
}

void Phase4::armedHintStep() {
    armTutorialStep(true);
}

// Does nothing once the tutorial is over or its overlay is gone, so callers need no check of their
// own.
void Phase4::hintStep() {
    if (Phase4Hint* overlay = tutorialActive ? getHint() : nullptr) overlay->showHint();
}

void Phase4::ShowHint(int /*step*/) {
    hintStep();
}

// Kept as the tutorial's own rule: the flag alone decides, with the overlay also asked to exist.
void Phase4::hintHide() {
    if (Phase4Hint* overlay = tutorialActive ? getHint() : nullptr) overlay->hideHint();
}

// The kid at the head of the waiting line (43) is tested first and wins over any other kid under
// the same tap. Otherwise the first tapped kid who is standing, not busy, not paying (98) and not
// waiting further back (44 to 46) is selected.
void Phase4::pickKid() {
    if (!config) return;
    Character* front = config->getCharacter(43);
    if (front && front->isTappedCharacter()) {
        for (Character* kid : customersOnStage()) {
            kid->DisabledGlow();
            kid->NormalAnimation(-1);
        }
        selectedCustomerTag = front->getTag();
        CharacterTapSFX();
        front->EnabledGlow();
        setSelectedCustomer(front);
        armedHintStep();
        return;
    }
    for (Character* kid : customersOnStage()) {
        const int point = kid->getDestination();
        if (!kid->isTappedCharacter() || kid->isWalking() || kid->getRole() != 6 ||
            kid->getActivity() == 98 || point == 44 || point == 45 || point == 46 || kid->isDoctorOnWork())
            continue;
        // A tag of -1 means nobody was selected. Tapping the selected kid again skips the reset,
        // so her glow and pose are not dropped just before being set again.
        if (selectedCustomerTag != kid->getTag() && selectedCustomerTag != -1) {
            if (Character* previous = customerByTag(selectedCustomerTag)) {
                previous->DisabledGlow();
                previous->NormalAnimation(-1);
            }
        }
        selectedCustomerTag = kid->getTag();
        CharacterTapSFX();
        kid->EnabledGlow();
        setSelectedCustomer(kid);
        if (point == 12 || point == 31) armedHintStep();
        return;
    }
}

// Queues a teacher job to fetch one item and puts the item on the top panel. If the panel cannot
// take it, the tap ends before the hint is hidden or a job is queued, so the tutorial step stays
// as it was.
void Phase4::fetchJob(ek::Sprite* item, int id, bool juiceMachine) {
    TapEffect(item);
    if (!topPanel || !topPanel->isExistInStockPanel()) {
        if (topPanel) topPanel->PanelVibrateEffect(!juiceMachine);
        return;
    }
    hintHide();
    // The juice machine's tick hangs on the glasses (entry 1), not on the machine. itemSprite(40)
    // returns the same sprite, which is how ServantAction finds the tick to hide it.
    ek::Sprite* ticked = juiceMachine ? foodItems[1] : item;
    const bool lateTick = id == 25;
    if (!lateTick) {
        if (ek::Node* tick = ticked->getChildByTag(kJobTickTag)) tick->setVisible(true);
    }
    workerJobs.push_back(id);
    // Ids 39 and 40 go onto the panel before the dispatch, the others after it. When the teacher
    // arrives, ServantAction calls unLockItem with the same id, so a queued fetch needs its panel
    // entry.
    if (id == 40 || id == 39) {
        topPanel->addMedicineToPanel(item, id);
        ServantActivity();
    } else {
        ServantActivity();
        topPanel->addMedicineToPanel(item, id);
    }
    if (lateTick) {
        if (ek::Node* tick = ticked->getChildByTag(kJobTickTag)) tick->setVisible(true);
    }
}

// The two vectors run in parallel and KidsActivity takes the front of both, so they must be pushed
// to together.
void Phase4::sendKid(Character* kid, int point) {
    moveQueueCustomers.push_back(kid);
    moveQueuePoints.push_back(point);
    KidsActivity();
}

// The first station hit takes the tap, so the order of the blocks decides between overlapping
// sprites. Food, counter and toys queue teacher jobs whoever is selected; trampoline, beds,
// bathrooms and craft table move the selected kid; a carpet can do either. False means that no
// station was hit.
bool Phase4::tapStations(ek::Vec2 world) {
    for (int i = 0; i < 9; ++i) {
        if (isTapped(foodItems[i], world, false) && untinted(foodItems[i])) {
            // Index 0 of foodItems is the juice machine, which fetchJob treats differently.
            fetchJob(foodItems[i], stationId(foodItems[i]), i == 0);
            return true;
        }
    }
    if (isTapped(cashCounter, world, false)) {
        CashCounterCollectTapSFX();
        TapEffect(cashCounter);
        if (ek::Node* tick = cashCounter->getChildByTag(kJobTickTag)) tick->setVisible(true);
        hintHide();
        workerJobs.push_back(1);
        ServantActivity();
        return true;
    }
    for (ek::Sprite* toy : toys) {
        if (isTapped(toy, world, false) && untinted(toy)) {
            fetchJob(toy, stationId(toy), false);
            return true;
        }
    }
    Character* selected = getSelectedCustomer();
    const int need = selected ? selected->getActivity() : -1;
    for (int i = 0; i < 2; ++i) {
        if (!isTapped(carpets[i], world, false)) continue;
        // The point follows the carpet tapped, not the need: a kid asking for 22 who is sent to
        // the second carpet goes to 23.
        const int point = 22 + i;
        Character* seated = config ? config->getCharacter(point) : nullptr;
        if (!seated) TapEffect(carpets[i]);
        hintHide();
        // A selected kid who wants a carpet takes precedence over a serving job. If the carpet is
        // occupied she is refused with NoSpace and no job is queued.
        if (selected && (need == 22 || need == 23)) {
            if (i == 0) CharacterTapSFX();
            if (seated) {
                selected->NoSpace();
            } else {
                sendKid(selected, point);
            }
            if (i == 1) CharacterTapSFX();
            return true;
        }
        if (i == 0 && seated) {
            // These needs are met at other stations and have no row in kServes, so the teacher
            // could serve nothing here. The tap selects the seated kid instead of queueing a job.
            const int seatedNeed = seated->getActivity();
            if (seatedNeed == 42 || seatedNeed == 41 || seatedNeed == 31 || seatedNeed == 53) {
                setSelectedCustomer(seated);
                hintStep();
                return true;
            }
        }
        if (ek::Node* tick = carpets[i]->getChildByTag(kJobTickTag)) tick->setVisible(true);
        // The job is queued without checking for a kid or a matching item; serveCarpet decides
        // that when the teacher gets there, since both may change on the way.
        workerJobs.push_back(point);
        ServantActivity();
        CharacterTapSFX();
        return true;
    }
    if (isTapped(trampolineBack, world, false)) {
        hintHide();
        if (!selected || (need != 20 && need != 21)) return true;
        // One free place is enough. 20 is passed whichever it is, and KidsActivity picks 20 or 21.
        if (!config->getCharacter(20) || !config->getCharacter(21)) {
            sendKid(selected, 20);
            TapEffect(trampolineBack);
            TapEffect(trampoline);
            CharacterTapSFX();
        } else {
            selected->NoSpace();
        }
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        if (!isTapped(sleepingBeds[i], world, false)) continue;
        const int point = 31 + i;
        if (i == 0 && !config->getCharacter(point)) TapEffect(sleepingBeds[i]);
        hintHide();
        // Either bed suits either need, so a kid asking for 31 may be sent to 32.
        if (!selected || (need != 31 && need != 32)) return true;
        if (config->getCharacter(point)) {
            selected->NoSpace();
        } else {
            if (i == 1) TapEffect(sleepingBeds[i]);
            sendKid(selected, point);
        }
        CharacterTapSFX();
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        if (!isTapped(bathrooms[i], world, false)) continue;
        // Index 0 is point 42 and index 1 is point 41. Unlike beds and carpets, the need has to
        // match the point exactly.
        const int point = 42 - i;
        hintHide();
        if (!selected || need != point) return true;
        if (config->getCharacter(point)) {
            selected->NoSpace();
            return true;
        }
        TapEffect(bathrooms[i]);
        sendKid(selected, point);
        // The door stands open while the kid walks over; useBathroom closes it behind her.
        bathroomDoors[i]->setTexture(i == 0 ? "P4_BathRoom_Door_2_1.png" : "P4_BathRoom_Door_2_2.png");
        CharacterTapSFX();
        return true;
    }
    if (isTapped(craftTable, world, false)) {
        hintHide();
        if (!config->getCharacter(12) && !config->getCharacter(13) && !config->getCharacter(14) &&
            !config->getCharacter(15))
            TapEffect(craftTable);
        if (!selected) return true;
        if (need == 53 || need == 16 || need == 12) {
            // 53 stands for the table as a whole; KidsActivity turns it into a free seat.
            sendKid(selected, 53);
            CharacterTapSFX();
        }
        return true;
    }
    return false;
}

// --- the kids ---

bool Phase4::craftSeatTaken(int seat) const {
    // Each seat has two ids four apart, so seat 12 is also taken when a kid is registered on 16.
    return config->getCharacter(seat) || config->getCharacter(seat + 4);
}

// Takes one pair off the move queue, turns the target into a real place and starts the walk. The
// pair is removed before the null checks, so a missing kid cannot block the queue.
void Phase4::KidsActivity() {
    if (moveQueueCustomers.empty()) return;
    Character* kid = moveQueueCustomers.front();
    const int target = moveQueuePoints.front();
    moveQueueCustomers.erase(moveQueueCustomers.begin());
    moveQueuePoints.erase(moveQueuePoints.begin());
    if (!kid || !config) return;
    kid->HideThinkingPopup();
    // 0 means that no place was found, and no walk is started then.
    int point = 0;
    if (target == 12 || target == 16 || target == 53) {
        // The first free seat wins: with 12 held under either of its ids and 13 free, the kid gets
        // 13.
        for (int seat : {12, 13, 14, 15}) {
            if (!craftSeatTaken(seat)) {
                point = seat;
                break;
            }
        }
    } else if (target == 20 || target == 21) {
        if (!config->getCharacter(20)) {
            point = 20;
        } else if (!config->getCharacter(21)) {
            point = 21;
        }
    } else if ((target >= 2 && target <= 7) || (target >= 22 && target <= 42)) {
        point = target;
    }
    if (point != 0) kid->moveTowardUsingConfig(point, kid, false);
    // The kid may have just left 43, so the waiting line gets its chance to move up.
    RefreshWaiting();
}

void Phase4::showBubble(Character* kid) {
    kid->ShowThinkingPopup({0, 0}, tutorialActive);
}

void Phase4::KidsAction(Character* kid) {
    // Any kid's arrival clears the current selection, even when another kid was selected.
    if (Character* selected = getSelectedCustomer()) selected->DisabledGlow();
    setSelectedCustomer(nullptr);
    int point = kid->getDestination();
    // Second seat ids fold onto the first: 17 becomes 13. The cases below then need the ids 12 to
    // 15 alone.
    if (point >= 16 && point <= 19) point -= 4;
    switch (point) {
        case 2:
        case 3:
        case 4:
            hintStep();
            break;
        case 43:
            kid->setLocalZOrder(12);
            showBubble(kid);
            hintStep();
            break;
        case 44:
            kid->setLocalZOrder(11);
            // The kid may arrive after the place ahead was freed, so the line is checked again
            // here. The z orders 12, 11 and 10 draw kids nearer the front over those behind.
            RefreshWaiting();
            break;
        case 45:
            kid->setLocalZOrder(10);
            RefreshWaiting();
            break;
        case 12:
        case 13:
        case 14:
        case 15:
            craftSeat(kid, point);
            break;
        case 20:
        case 21:
            trampolineJump(kid, point);
            break;
        case 22:
        case 23: {
            hintStep();
            kid->setLocalZOrder(40);
            const bool firstLook = kid->kidLook == 1;
            const ek::Vec2 offset = point == 22 ? (firstLook ? ek::Vec2(-2, -35) : ek::Vec2(-11, -27))
                                                : (firstLook ? ek::Vec2(15, -33) : ek::Vec2(4, -25));
            kid->ShowSittingCharacter(offset);
            // Sitting down fulfils the carpet need, so it is struck off before the bubble is
            // shown. With the tutorial list 22, 24, 37, 40 the bubble then asks for 24.
            kid->DoneActivity(kid->getActivity());
            showBubble(kid);
            break;
        }
        case 31:
        case 32:
            sleep(kid, point);
            break;
        case 41:
        case 42:
            useBathroom(kid, point);
            break;
        default:
            break;
    }
}

// Poses the kid for her seat, strikes off the craft need and opens the popup. Seats 13 and 14 use
// a side view mirrored by a negative x scale; 12 and 15 use it unmirrored, set after the popup is
// made.
void Phase4::craftSeat(Character* kid, int seat) {
    if (seat == 12 && tutorialActive) {
        if (Phase4Hint* overlay = getHint()) overlay->DisableTouch();
    }
    if (seat == 13) {
        if (kid->side) kid->side->stopAllActions();
        kid->ShowSideCharacter({-31, -2});
        if (kid->side) kid->side->setScaleX(-1.0f);
    } else if (seat == 14) {
        kid->ShowSideCharacter({-31, 19});
        if (kid->side) {
            kid->side->stopAllActions();
            kid->side->setScaleX(-1.0f);
        }
    }
    kid->DoneActivity(kid->getActivity());
    const uint32_t r = ek::Random::arc4random();
    kid->PlayAnimationOfKids(5001, -1, 0);
    // Below level 20 this is the painting popup whatever the random bit says; from 20 on, an odd
    // number gives craft and an even one painting.
    ActivityPopup* popup = makeCraftPopup((r & 1) != 0 && CurrentLevel >= 20);
    if (popup) {
        addChild(popup, 10000, kCraftPopupTag);
        popup->setCharacter(kid);
    } else {
        // Without its popup the kid would sit at the table for good.
        ek::logError("Phase4: the craft-table popup could not be made");
    }
    if (seat == 12) kid->ShowSideCharacter({24, -7});
    if (seat == 14) kid->CharacterBrething();
    if (seat == 15) kid->ShowSideCharacter({23, 14});
    // Comes last because it may send the kid off to pay, after which seat poses would no longer
    // fit.
    if (!popup) DoneKidsActivity(kid);
}

ActivityPopup* Phase4::makeCraftPopup(bool craft) {
    if (craft) return CraftMaking::create();
    return Paintaing::create();
}

void Phase4::trampolineJump(Character* kid, int point) {
    setSelectedCustomer(nullptr);
    kid->DisabledGlow();
    kid->setLocalZOrder(38);
    kid->PlayAnimationOfKids(100010, 10, 0);
    // Place 20 sets the left half of the balls hopping, place 21 the right half.
    if (point == 20) {
        jumpBalls(true);
        kid->ShowFrontCharacter({-46, -70});
        kid->DoneActivity(kid->getActivity());
    } else {
        kid->ShowFrontCharacter({21, -84});
        kid->DoneActivity(kid->getActivity());
        jumpBalls(false);
    }
    // Read after DoneActivity, so this is the need that follows the jump, or -1 when nothing is
    // left. The value is kept for the 8 s timer.
    const int next = kid->getActivity();
    kid->runAction(after(8.0f, [this, kid, next, point] {
        // A kid picked mid-jump and sent on belongs to her new station, which shows her next need
        // or sends her to pay when it ends; a bubble shown here would make that end read no need.
        if (kid->getDestination() != point) return;
        if (next == -1) {
            kid->GoToCashCounter();
        } else {
            showBubble(kid);
            hintStep();
        }
    }));
}

// Makes the balls of one half hop five times. Balls at y 118 or higher, or exactly at x 104, stay
// still: one at (90, 100) hops for the left half and one at (90, 120) for neither.
void Phase4::jumpBalls(bool leftHalf) {
    for (ek::Sprite* ball : balloons) {
        const ek::Vec2 at = ball->getPosition();
        if (at.y >= 118 || at.x == 104 || (leftHalf ? at.x > 104 : at.x < 104)) continue;
        // Dividing by 2^32 gives a value from 0 up to but not including 1. A hop then lasts about
        // 0.84 to 1.4 s and rises 10 to 20, so five hops take at most 7 s and end within the kid's
        // 8 s jump.
        const double u = double(ek::Random::arc4random()) / 4294967296.0;
        const double v = double(ek::Random::arc4random()) / 4294967296.0;
        const float duration = float(4.2 / (3.0 + 2.0 * u));
        const float height = float(10.0 + 10.0 * v);
        ball->runAction(ek::Repeat::create(ek::JumpBy::create(duration, ek::Vec2(0, 0), height, 1), 5));
    }
}

void Phase4::sleep(Character* kid, int point) {
    kid->DoneActivity(kid->getActivity());
    // Marks the kid as busy, so pickKid passes her by until isAllActivityDone clears the flag.
    kid->setDoctorOnWork(true);
    kid->ShowFrontCharacter(point == 31 ? ek::Vec2(-1, 13) : ek::Vec2(-12, 13));
    kid->PlayAnimationOfKids(100013, 10, 0);
    ek::Sprite* cradle = sleepingBeds[point - 31];
    // The kid may leave before the cradle stops rocking: it is looked up again, never held.
    ek::WeakPtr<Character> whom(kid);
    // The cradle carries the timing: after 6 s of rocking the kid is freed and shows her next need
    // or goes to pay.
    cradle->runAction(ek::Sequence::create(rock(), ek::CallFunc::create([this, whom] {
                                               isAllActivityDone(whom.get());
                                               hintStep();
                                           })));
    if (kid->front) {
        // The kid's front sprite rocks in step with the cradle. Its end step cancels whatever the
        // cradle still has pending, including the step that frees the kid, so this rocking must
        // not be made shorter than the cradle's.
        kid->front->runAction(ek::Sequence::create(rock(), ek::CallFunc::create([cradle] {
                                                       cradle->stopAllActions();
                                                       cradle->setRotation(0);
                                                   })));
    }
}

// Hides the kid behind the closed door for 5 s while the clock hand runs from 100 to 0, then shows
// her again, leaves the door open for 1 s and closes it. The door runs the sequence, so it
// finishes even if the kid has gone.
void Phase4::useBathroom(Character* kid, int point) {
    const int i = point == 42 ? 0 : 1;
    const char* closed = i == 0 ? "P4_BathRoom_Door_1_1.png" : "P4_BathRoom_Door_1_2.png";
    const char* open = i == 0 ? "P4_BathRoom_Door_2_1.png" : "P4_BathRoom_Door_2_2.png";
    kid->setVisible(false);
    kid->DoneActivity(kid->getActivity());
    ek::Sprite* door = bathroomDoors[i];
    door->setTexture(closed);
    if (ek::ProgressTimer* hand = doorClockHands[i]) {
        hand->setPercentage(100.0f);
        hand->runAction(ek::ProgressFromTo::create(5.0f, 100.0f, 0.0f));
    }
    doorClocks[i]->setVisible(true);
    // Only point 42 counts as a bath; the toilet at 41 does not.
    if (point == 42) Phase4Config::addAchivementBabyBath50();
    ek::Sprite* clock = doorClocks[i];
    ek::WeakPtr<Character> whom(kid);
    door->runAction(ek::Sequence::create(
        ek::DelayTime::create(5.0f), ek::CallFunc::create([this, whom, point, clock, door, open] {
            if (point == 42) hintStep();
            Character* stillHere = whom.get();
            // Accepts null, so the clock and the door are reset whether or not the kid is still
            // there.
            isAllActivityDone(stillHere);
            clock->setVisible(false);
            door->setTexture(open);
            if (stillHere) stillHere->setVisible(true);
        }),
        ek::DelayTime::create(1.0f), ek::CallFunc::create([door, closed] { door->setTexture(closed); })));
}

bool Phase4::isAllActivityDone(Character* kid) {
    if (!kid) return true;
    // Cleared before either outcome; a kid left marked busy would be skipped by pickKid and
    // refused by serveCarpet.
    kid->setDoctorOnWork(false);
    if (kid->getActivity() == -1) {
        kid->GoToCashCounter();
        return true;
    }
    showBubble(kid);
    hintStep();
    return false;
}

// The craft table's counterpart of isAllActivityDone: it also starts animation 5006, since a kid
// with needs left stays in her seat until she is sent on.
void Phase4::DoneKidsActivity(Character* kid) {
    if (!kid) return;
    kid->setDoctorOnWork(false);
    if (kid->getActivity() == -1) {
        kid->GoToCashCounter();
        return;
    }
    showBubble(kid);
    hintStep();
    kid->PlayAnimationOfKids(5006, -1, 0);
    showBubble(kid);
}

void Phase4::onActivityDone(const ek::WeakPtr<Character>& customer) {
    // The pointer is empty if the kid left while the popup was open, and DoneKidsActivity then
    // does nothing.
    DoneKidsActivity(customer.get());
}

// --- the teacher ---

void Phase4::ServantActivity() {
    dispatchWorker("TEACHER");
}

bool Phase4::startWorkerJob(int job) {
    if (!teacher) return false;
    // Runs before the range test, so the pose is reset even for a job that is then refused.
    teacher->ResetPosition();
    if (!((job >= 1 && job <= 6) || (job >= 12 && job <= 42))) return false;
    teacher->moveTowardUsingConfig(job, teacher, false);
    return true;
}

ek::Sprite* Phase4::itemSprite(int id) const {
    if (id >= 24 && id <= 30) return toys[id - 24];
    if (id == 40) return foodItems[1];
    // The array runs opposite to the ids: 39 maps to index 2 and 33 to index 8.
    if (id >= 33 && id <= 39) return foodItems[2 + (39 - id)];
    return nullptr;
}

// The busy flag has to be cleared before the dispatch, which hands out a job only to an idle
// teacher.
void Phase4::releaseTeacher() {
    teacher->ShowCrossCharacter({0, 0}, false);
    teacher->setDoctorOnWork(false);
    ServantActivity();
}

// Does the job the teacher has walked to: cash-out at 1, serving at 22 and 23, fetching at an
// item. Each of these paths later calls ServantActivity again, which keeps the job queue moving.
void Phase4::ServantAction(Character* worker) {
    const int point = worker->getDestination();
    if (point == 1) {
        worker->ShowBackCharacter({0, 0});
        if (ek::Node* tick = cashCounter->getChildByTag(kJobTickTag)) tick->setVisible(false);
        // No dispatch here: onCashOutEnded asks for the next job when the paying is over.
        CoinCollect();
        return;
    }
    if (point == 22 || point == 23) {
        serveCarpet(point);
        return;
    }
    ek::Sprite* item = itemSprite(point);
    if (!item) return;
    if (ek::Node* tick = item->getChildByTag(kJobTickTag)) tick->setVisible(false);
    if (topPanel) topPanel->unLockItem(point);
    worker->setDoctorOnWork(true);
    float wait = 0.2f;
    // Toys (24 to 30) and juice (40) play a pick-up animation and hold the teacher 1.1 s; food and
    // fruit (33 to 39) take 0.2 s.
    if (point <= 30 || point == 40) {
        worker->PlayAnimationOfTeacher(99);
        wait = 1.1f;
    }
    worker->runAction(after(wait, [this] {
        releaseTeacher();
        hintStep();
    }));
}

void Phase4::serveCarpet(int point) {
    // One above the 40 a seated kid gets in KidsAction, so the teacher is drawn in front of her.
    teacher->setLocalZOrder(41);
    if (point == 23) teacher->ShowSideCharacter({-30, 0});
    if (ek::Node* tick = carpets[point - 22]->getChildByTag(kJobTickTag)) tick->setVisible(false);
    Character* kid = config ? config->getCharacter(point) : nullptr;
    // The need is read once and kept, because DoneActivity below moves the kid on to her next one
    // while the item served must stay the same.
    const int need = kid ? kid->getActivity() : -1;
    // A kid still playing with her last item is being served: a second tap gave her the next one
    // unseen, and both items' ends sent her to pay.
    if (!kid || kid->isDoctorOnWork() || !topPanel || !topPanel->isMedicineExist(need)) {
        // Nothing can be served, so the job is dropped: the teacher is freed for the next one, the
        // panel shakes and the kid keeps her need.
        teacher->ShowCrossCharacter({0, 0}, false);
        teacher->setDoctorOnWork(false);
        ServantActivity();
        if (topPanel) topPanel->PanelVibrateEffect(false);
        return;
    }
    const Serve* serve = serveOf(need);
    if (!serve) return;
    countServed(need);
    teacher->PlayAnimationOfTeacher(serve->teacherAnimation);
    topPanel->RemoveMedicine(need, {0, 0});
    kid->PlayAnimationOfKids(serve->kidAnimation, serve->repeats, 0.6f);
    kid->DoneActivity(need);
    kid->HideThinkingPopup();
    // Blocks a second serving until kidTime is over; isAllActivityDone lifts it.
    kid->setDoctorOnWork(true);
    teacher->setDoctorOnWork(true);
    // The teacher is free again after 0.7 s while the kid goes on alone: toy 24 keeps her busy for
    // 9.6 s, in which the other carpet can be served.
    teacher->runAction(after(0.7f, [this] { releaseTeacher(); }));
    kid->runAction(after(serve->kidTime, [this, kid] { isAllActivityDone(kid); }));
}

// --- the cash-out ---

// A kid paid by the visit before, still in her place while her bubble shrinks, is passed by: she
// would hold the teacher 0.5 s for nothing and count toward a combo of one payment.
void Phase4::CoinCollect() {
    // A cash-out starts only with the teacher standing at the counter; a call at any other moment
    // does nothing.
    if (!teacher || teacher->getDestination() != 1 || teacher->isWalking() || !config) return;
    runCashOut();
}

// By place, in the order the queue fills (2, 3, 4, 5, 6, 54, 55), not by who came first.
std::vector<Character*> Phase4::cashQueue() const {
    std::vector<Character*> queue;
    const CharacterAreaRules* rules = characterRulesOf(getAreaNumber());
    if (!config || !rules) return queue;
    // The order comes from the area's rules table and free places are skipped, so the result has
    // no null entries. Kids still walking to their place may be in it; paysNow sorts them out.
    for (int i = 0; i < rules->cashQueue.count; ++i) {
        if (Character* kid = config->getCharacter(rules->cashQueue.points[i])) queue.push_back(kid);
    }
    return queue;
}

bool Phase4::paysNow(const Character* kid) const {
    const int need = kid->getActivity();
    // -1 is an empty need list and 98 the wish to pay. A kid still walking is not charged before
    // she stands in her place.
    return !kid->isWalking() && (need == 98 || need == -1);
}

void Phase4::onCashOutCounted(int queued) {
    // One visit raises the counter by one, whether two kids paid or five.
    if (queued >= 2) Phase4Config::addAchivementCashOutCombo();
}

void Phase4::onCashOutEnded() {
    teacher->ShowCrossCharacter({0, 0}, true);
    // Jobs tapped during the cash-out have waited in the queue; this starts the first of them.
    ServantActivity();
    hintStep();
}

void Phase4::onCustomerPaying(Character* /*customer*/) {
    if (!teacher) return;
    teacher->PlayAnimationOfTeacher(99);
    teacher->ShowBackCharacter({0, 0});
}
