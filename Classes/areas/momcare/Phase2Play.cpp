// Phase2's play loop: arrivals, taps, the servant's jobs, treatment reports and the cash-out.
#include <initializer_list>

#include "actions/Actions.h"
#include "actions/Animate.h"
#include "activities/Yoga.h"
#include "areas/PlaySteps.h"
#include "areas/momcare/Phase2.h"
#include "base/Log.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Effects.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "hud/TopPanel.h"
#include "render/Animation.h"
#include "scene/Director.h"

using namespace play;

namespace {

constexpr int kCashCounter = 1;
// The id that follows a yoga mat in a need list; a mat job starts a session when it is the
// occupant's front need.
constexpr int kYoga = 57;

// Kinds 1, 2 and 4 have their own offsets; any other takes `otherwise`'s column.
int column(int kind, int otherwise) {
    if (kind == 1) return 0;
    if (kind == 2) return 1;
    if (kind == 4) return 2;
    return otherwise;
}

}  // namespace

bool Phase2::isSelectable(const Character* mother) const {
    // For a mother the on-work flag means a treatment is running. bathService, serveSeat and
    // headphones set it and TreatmentDoneCallBack clears it half a second after the report, so she
    // cannot be picked in between.
    return mother->getActivity() != 10 && !mother->isDoctorOnWork();
}

void Phase2::releaseSelection(Character* previous) {
    previous->DisabledGlow();
}

void Phase2::onCustomerSelected(Character* mother) {
    armTutorialStep(frontNeed(mother) != -1);
}

Character* Phase2::selectedMother() const {
    if (selectedCustomerTag == -1) return nullptr;
    Character* mother = dynamic_cast<Character*>(getChildByTag(selectedCustomerTag));
    // The tag may lead to no child, to another kind of node or to a mother who has stopped
    // glowing; those cases count as no selection.
    return mother && mother->getRole() == 5 && mother->isMotherGlowing() ? mother : nullptr;
}

void Phase2::ShowHint(Character* mother) {
    if (!tutorialActive) return;
    Phase2Hint* overlay = getHint();
    // A null mother means the step is not tied to a customer and shows regardless; for a mother
    // with no needs left nothing is shown.
    if (overlay && (!mother || frontNeed(mother) != -1)) overlay->showHint();
}

void Phase2::hintHide() {
    if (!tutorialActive) return;
    if (Phase2Hint* overlay = getHint()) overlay->hideHint();
}

// --- stations ---

void Phase2::DiningChairSetCharLeg(int kind, int seat) {
    if (seat != 18 && seat != 19) return;
    ek::Sprite* leg = legOverlays[seat - 18];
    leg->setVisible(true);
    if (kind == 1) leg->setTexture("Vevivo_Sitting_Side_Idle_Leg.png");
    if (kind == 2) leg->setTexture("Zazor_Sitting_Side_Idle_Leg.png");
    if (kind == 4) leg->setTexture("Dudodu_Sitting_Side_Idle_Leg.png");
}

void Phase2::DiningTableSetFood(int seat, int need) {
    if (seat != 18 && seat != 19) return;
    // Fruits leave the table sprite as it is, whether shown or hidden.
    if (oneOf(need, {34, 35, 36})) return;
    ek::Sprite* food = foods[seat - 18];
    if (need == 60 || need == 61) {
        // Juice has no table picture, so a plate left from an earlier dish is hidden.
        food->setVisible(false);
        return;
    }
    food->setVisible(true);
    switch (need) {
        case 15:
            food->setTexture("Ph2_DiningTableSalad.png");
            break;
        case 20:
            food->setTexture("Ph2_DiningTableChocolate.png");
            break;
        case 21:
            food->setTexture("Ph2_DiningTableMilk.png");
            break;
        case 22:
            food->setTexture("Ph2_DiningTableEgg.png");
            break;
        case 54:
            food->setTexture("Ph2_DiningTableSandwich.png");
            break;
        default:
            break;
    }
}

void Phase2::HideFood(int seat) {
    if (seat == 18 || seat == 19) foods[seat - 18]->setVisible(false);
}

void Phase2::HideChairTableLeg(Character* mother) {
    if (!mother || !config) return;
    for (int seat : {18, 19}) {
        // She is found through the seat's registered occupant, so this has to run before she gives
        // the seat up; once another mother or nobody is registered there, nothing is hidden.
        if (config->getCharacter(seat) == mother) {
            foods[seat - 18]->setVisible(false);
            legOverlays[seat - 18]->setVisible(false);
            return;
        }
    }
}

void Phase2::HideRightSign(int point) {
    if (ek::Sprite* sign = rightSignOf(point)) sign->setVisible(false);
}

int Phase2::CheckforHeadPhoneChar(Character* /*mother*/, int point) const {
    Character* occupant = config ? config->getCharacter(point) : nullptr;
    if (!occupant || !oneOf(frontNeed(occupant), {40, 41, 42}) || !topPanel) return 0;
    // Any of the three headphones answers a need for any of them: a mother who wants 40 is served
    // with 42 when that is the one in the panel. 40 is looked for first, and 0 means none.
    for (int h : {40, 41, 42}) {
        if (topPanel->isMedicineExist(h)) return h;
    }
    return 0;
}

// --- arrivals ---

void Phase2::CharacterReachedAtDesination(int /*role*/, Character* /*arrived*/, Character* forWhom) {
    if (!forWhom) return;
    // The arriving character's own role decides: 5 is a mother and 4 the servant.
    if (forWhom->getRole() == 5) motherArrived(forWhom);
    if (forWhom->getRole() == 4) servantArrived();
}

// Poses the mother for the station she reached, ticks off that station's own need and opens her
// bubble for the next one. The pose and bubble offsets come from tables indexed by station and by
// kind. The waiting chairs and the cash queue are not needs, so nothing is ticked off there.
void Phase2::motherArrived(Character* mother) {
    mother->DisabledGlow();
    mother->NormalAnimation(-1);
    const int kind = mother->kind;
    const auto book = [mother] {
        // Runs before the bubble opens wherever both are used. With the list 30, 40 a mother
        // arriving at chair 30 has 30 done, which leaves 40 at the front for CheckforHeadPhoneChar
        // to find.
        if (!mother->needs.empty()) mother->DoneActivity(mother->needs.front());
    };
    const auto zOf = [mother](const ek::Node* node) {
        // She takes over the station's z-order, so she sorts at the depth of the furniture and not
        // at that of the place she came from.
        if (node) mother->setLocalZOrder(node->getLocalZOrder());
    };
    const auto bubble = [this, mother](ek::Vec2 offset) {
        mother->ShowThinkingPopup(offset, tutorialActive);
    };
    const int point = mother->getDestination();
    switch (point) {
        case 8:
        case 9:
        case 10: {
            const float sitX[3] = {-10, -15, -5};
            const ek::Vec2 offsets[3][3] = {
                {{0, 35}, {0, 30}, {0, 35}}, {{0, 45}, {0, 30}, {0, 35}}, {{0, 45}, {0, 30}, {0, 35}}};
            mother->ShowSittingCharacter({sitX[point - 8], -7});
            bubble(offsets[point - 8][column(kind, 0)]);
            zOf(waitingChairs[point == 8 ? 0 : 1]);
            ShowHint(mother);
            break;
        }
        case 18:
        case 19:
            DiningChairSetCharLeg(kind, point);
            mother->ShowCrossCharacter(point == 18 ? ek::Vec2(-26, -3) : ek::Vec2(-2, -3), point == 19);
            book();
            bubble(point == 18 ? ek::Vec2(-15, 50) : ek::Vec2(0, 50));
            zOf(diningTable);
            if (point == 18) ShowHint(mother);
            break;
        case 28:
        case 29: {
            const ek::Vec2 lying[2][3] = {{{75, -75}, {60, -65}, {71, -86}},
                                          {{75, -27}, {67, -24}, {64, -36}}};
            const int c = column(kind, -1);
            // An unlisted kind has no lying offset, and -1 would index before the table, so she
            // keeps her pose.
            if (c >= 0) mother->ShowSleepingCharacter(lying[point - 28][c], true);
            if (point == 28) ShowHint(mother);
            zOf(yogaMats[point - 28]);
            book();
            bubble(point == 28 ? ek::Vec2(135, -150) : ek::Vec2(146, -100));
            break;
        }
        case 30:
        case 31: {
            const ek::Vec2 offsets[3] = {{0, 40}, {0, 25}, {0, 30}};
            mother->ShowSittingCharacter(point == 30 ? ek::Vec2(-15, -10) : ek::Vec2(-9, -10));
            book();
            bubble(offsets[column(kind, 0)]);
            zOf(musicChairs[point - 30]);
            if (point == 30) ShowHint(mother);
            break;
        }
        case 11:
        case 12: {
            const ek::Vec2 front[2][3] = {{{0, 33}, {6, 1}, {6, 15}}, {{4, 36}, {10, 1}, {11, 15}}};
            const ek::Vec2 offsets[2][3] = {{{0, -35}, {-10, -55}, {-10, -40}},
                                            {{0, -35}, {0, -50}, {0, -45}}};
            // Here an unlisted kind borrows the column of kind 4, so c is a valid index and needs
            // no test.
            const int c = column(kind, 2);
            if (point == 11) {
                mother->PlayAnimation(11);
                mother->ShowFrontCharacter(front[0][c]);
                book();
            } else {
                book();
                mother->PlayAnimation(11);
                mother->ShowFrontCharacter(front[1][c]);
            }
            bubble(offsets[point - 11][c]);
            zOf(baths[0]);
            if (point == 11) ShowHint(mother);
            break;
        }
        case 62:
        case 63:
        case 64:
        case 65:
            ShowHint(mother);
            break;
        default:
            break;
    }
}

// Runs `first` after the delay, then frees the servant, then dispatches the queue. The order
// matters: a finished job that `first` takes off the queue is gone before ServantActivity looks
// for the next one, and the busy flag has to be down by then so that she can be sent.
void Phase2::finishJob(float delay, const std::function<void()>& first) {
    if (!servant) return;
    after(servant, delay, [this, first] {
        if (first) first();
        servant->setDoctorOnWork(false);
        ServantActivity();
        ShowHint(nullptr);
    });
}

void Phase2::servantArrived() {
    noteWorkerArrival();
    if (workerJobs.empty() || !servant) return;
    // The job is read from the front but left there; each branch below takes it off itself, some
    // at once and others when the animation is over.
    const int job = workerJobs.front();
    ek::log("SERVANT===Act==%d", job);
    HideRightSign(servant->getDestination());
    switch (job) {
        case kCashCounter:
            removeFrontJob();
            servant->ShowCrossCharacter({0, 0}, true);
            CoinCollect();
            break;
        case 20:
        case 21:
        case 22:
        case 34:
        case 35:
        case 36:
            servant->ShowFrontCharacter({0, -50});
            servant->setDoctorOnWork(true);
            // The job stays at the front until the animation and 0.7 s more have passed; then the
            // item is unlocked and the job removed together.
            finishJob(servant->PlayAnimation(50) + 0.7f, [this, job] {
                if (topPanel) topPanel->unLockItem(job);
                removeFrontJob();
            });
            break;
        case 40:
            if (topPanel) topPanel->unLockItem(40);
            removeFrontJob();
            servant->setDoctorOnWork(true);
            servant->ShowFrontCharacter({0, -70});
            finishJob(servant->PlayAnimation(50), nullptr);
            break;
        case 13:
            servant->ShowSideCharacter({0, 0});
            servant->setDoctorOnWork(true);
            servant->setLocalZOrder(30);
            finishJob(servant->PlayAnimation(20) + 0.4f, [this] {
                // Job 13 is where she works, 54 the item it makes: tapJob put 54 in the panel, so
                // 54 is what gets unlocked.
                if (topPanel) topPanel->unLockItem(54);
                removeFrontJob();
            });
            break;
        case 15:
            // The knife on the board is hidden while the chopping animation runs and put back when
            // it ends, together with stopping the particles.
            choppingKnife->setVisible(false);
            if (choppingParticle) choppingParticle->resetSystem();
            servant->ShowSideCharacter({15, 0});
            if (topPanel) topPanel->unLockItem(15);
            removeFrontJob();
            servant->setDoctorOnWork(true);
            finishJob(servant->PlayAnimation(15) + 0.4f, [this] {
                servant->ShowCrossCharacter({0, 0}, false);
                choppingKnife->setVisible(true);
                if (choppingParticle) choppingParticle->stopSystem();
            });
            break;
        case 55:
        case 59:
            servant->ShowFrontCharacter({0, -70});
            if (topPanel) topPanel->unLockItem(job);
            removeFrontJob();
            servant->setDoctorOnWork(true);
            finishJob(servant->PlayAnimation(50) + 0.4f, nullptr);
            break;
        case 60:
        case 61:
            juice(servant->getDestination() == 60 ? 60 : 61);
            break;
        case 11:
        case 12:
            bathService(job);
            break;
        case 18:
        case 19:
            serveSeat(job);
            break;
        case 28:
        case 29:
            yogaStart(job);
            break;
        case 30:
        case 31:
            headphones(job);
            break;
        default:
            // A number without a branch of its own is dropped, or it would stay at the front and
            // block the jobs behind it.
            removeFrontJob();
            break;
    }
}

void Phase2::juice(int point) {
    servant->ShowFrontCharacter({0, -50});
    servant->setDoctorOnWork(true);
    // The point must be 60 or 61: it becomes the index 0 or 1 into the juicer arrays.
    const int i = point - 60;
    ek::Sprite* juicer = juicers[i];
    ek::Sprite* glass = juicerGlasses[i];
    ek::ProgressTimer* bar = juicerBars[i];
    if (bar) {
        bar->runAction(ek::Sequence::create(ek::ProgressTo::create(2.0f, 100.0f),
                                            ek::CallFunc::create([bar] { bar->setPercentage(0.0f); })));
    }
    const int flavour = i == 0 ? 2 : 1;
    ek::Sprite* juiceSprite = juicerJuices[i];
    juiceSprite->setTexture(ek::formatString("Juice_Flavout_%d_1.png", flavour));
    glass->setTexture(point == 60 ? "Juice_Glass_2.png" : "Juice_Glass_1.png");
    TapEffect(glass);
    ek::Animation* pour = ek::Animation::create();
    // Nine frames of 0.3 s make 2.7 s: the pair 1, 2 four times, then frame 3 to finish.
    for (int frame : {1, 2, 1, 2, 1, 2, 1, 2, 3})
        pour->addSpriteFrameWithFile(ek::formatString("Juice_Flavout_%d_%d.png", flavour, frame));
    pour->setDelayPerUnit(0.3f);
    if (!pour->getFrames().empty()) {
        if (ek::Animate* animate = ek::Animate::create(pour)) juiceSprite->runAction(animate);
    }
    // The steps add up to zero (-5 + 10 - 5), so the juicer ends where it began after 10 x 0.15 =
    // 1.5 s.
    juicer->runAction(ek::Repeat::create(ek::Sequence::create(ek::MoveBy::create(0.05f, ek::Vec2(-5, 0)),
                                                              ek::MoveBy::create(0.05f, ek::Vec2(10, 0)),
                                                              ek::MoveBy::create(0.05f, ek::Vec2(-5, 0))),
                                         10));
    const int job = workerJobs.front();
    // Other items enter the panel at the tap; juice enters here, when it is ready. The job number
    // is captured because the callback runs later.
    finishJob(servant->PlayAnimation(50) + 0.5f, [this, point, glass, bar, job] {
        // Into the slot held for it since the tap.
        if (topPanel) topPanel->addMedicineToPanel(glass, point);
        if (bar) bar->setPercentage(0.0f);
        if (topPanel) topPanel->unLockItem(job);
        removeFrontJob();
    });
}

void Phase2::nothingToServe(ek::Vec2 offset, bool warn) {
    // The callers have already removed their own job, so a filled queue means another one is
    // waiting and she goes on to it without the idle pose.
    if (!workerJobs.empty()) {
        servant->setDoctorOnWork(false);
        ServantActivity();
        return;
    }
    servant->ShowCrossCharacter(offset, false);
    servant->PlayAnimation(10);
    if (warn && topPanel) topPanel->PanelVibrateEffect(false);
    ServantActivity();
}

void Phase2::bathService(int point) {
    removeFrontJob();
    Character* occupant = config ? config->getCharacter(point) : nullptr;
    const int need = frontNeed(occupant);
    const bool first = point == 11;
    // A bath takes 55 or 59 and nothing else, and the item has to be in the panel by the time she
    // gets there.
    if (!occupant || occupant->isDoctorOnWork() || !oneOf(need, {55, 59}) || !topPanel ||
        !topPanel->isMedicineExist(need)) {
        nothingToServe(first ? ek::Vec2(15, -15) : ek::Vec2(-25, -15), false);
        return;
    }
    topPanel->unLockItem(need);
    topPanel->RemoveMedicine(need, baths[point - 11]->getPosition());
    occupant->HideThinkingPopup();
    // The need was copied beforehand, since DoneActivity moves the front on and the callback still
    // has to report this one.
    occupant->DoneActivity(need);
    occupant->setDoctorOnWork(true);
    servant->ShowBackCharacter(first ? ek::Vec2(30, -15) : ek::Vec2(-25, -30));
    const int i = point - 11;
    if (need == 59) bathFlowers[i]->setVisible(true);
    if (need == 55 && bathSteams[i]) bathSteams[i]->resetSystem();
    // She may be gone when the 2 s are over; a weak pointer then reads null where a plain one
    // would dangle.
    ek::WeakPtr<Character> whom(occupant);
    // The servant is not marked busy for the bath. Unless something dispatches her sooner, her
    // next job starts when the report's own half second is over, about 2.5 s from here.
    after(occupant, 2.0f, [this, whom, first, need, i] {
        Character* mother = whom.get();
        if (!mother) return;
        servant->ShowCrossCharacter(first ? ek::Vec2(15, -15) : ek::Vec2(-25, -15), false);
        bathFlowers[i]->setVisible(false);
        if (bathSteams[i]) bathSteams[i]->stopSystem();
        mother->setVisible(true);
        TreatmentDoneCallBack(mother, need);
        if (first) ShowHint(mother);
    });
}

void Phase2::serveSeat(int seat) {
    ek::log(seat == 18 ? "ServingChair1::" : "ServingChair2::");
    removeFrontJob();
    Character* occupant = config ? config->getCharacter(seat) : nullptr;
    const int need = frontNeed(occupant);
    const ek::Vec2 offset = seat == 18 ? ek::Vec2(30, 0) : ek::Vec2(-50, 0);
    // Still busy, she is being served (or her report's half second is not over): a job tapped
    // meanwhile served her next dish unseen and sent her to pay twice.
    if (!occupant || occupant->isDoctorOnWork() || need == -1 || !topPanel ||
        !topPanel->isMedicineExist(need)) {
        nothingToServe(offset, true);
        return;
    }
    DiningTableSetFood(seat, need);
    occupant->HideThinkingPopup();
    // The bubble's position is relative to its parent, so it is converted to world space for the
    // panel; without a bubble the mother's own position has to do.
    const ek::Vec2 at =
        occupant->bubble ? occupant->bubble->getParent()->convertToWorldSpace(occupant->bubble->getPosition())
                         : occupant->getPosition();
    topPanel->RemoveMedicine(need, at);
    occupant->DoneActivity(need);
    occupant->setDoctorOnWork(true);
    servant->setDoctorOnWork(true);
    servant->ShowBackCharacter({0, 0});
    // Both animations start here, but their lengths are waited out one after the other: with 1 s
    // for the servant and 2 s for the mother, the servant is free after 1 s and the plate goes
    // after 3 s.
    const float reaction = occupant->PlayAnimationOfPatient(need);
    const float serve = servant->PlayAnimation(99);
    ek::WeakPtr<Character> whom(occupant);
    // The meal's tail runs on the servant, so the table is cleared even if the mother is gone.
    servant->runAction(
        ek::Sequence::create(ek::DelayTime::create(serve), ek::CallFunc::create([this, offset] {
                                 servant->ShowCrossCharacter(offset, true);
                                 servant->setDoctorOnWork(false);
                                 ServantActivity();
                             }),
                             ek::DelayTime::create(reaction), ek::CallFunc::create([this, whom, seat, need] {
                                 HideFood(seat);
                                 Character* mother = whom.get();
                                 TreatmentDoneCallBack(mother, need);
                                 ShowHint(mother);
                             })));
}

void Phase2::yogaStart(int mat) {
    Character* occupant = config ? config->getCharacter(mat) : nullptr;
    // An empty mat, or one whose occupant wants something else, ends the job without a session.
    // The side pose is kept for an empty queue, as she would otherwise walk straight on.
    if (!occupant || frontNeed(occupant) != kYoga) {
        removeFrontJob();
        if (workerJobs.empty()) servant->ShowSideCharacter({-14, 42});
        servant->setDoctorOnWork(false);
        ServantActivity();
        return;
    }
    // Stops the clock for the session. The kYoga report starts it again, so any path from here on
    // has to end in TreatmentDoneCallBack with kYoga.
    if (topPanel) topPanel->PauseTimer();
    removeFrontJob();
    occupant->HideThinkingPopup();
    // Done before the session, so that at the report frontNeed already tells what comes after
    // yoga.
    occupant->DoneActivity(kYoga);
    servant->ShowSideCharacter({-14, 42});
    ek::WeakPtr<Character> whom(occupant);
    after(servant, 0.0f, [this, whom, mat] {
        if (mat == 28 && tutorialActive) {
            // Paired with EnableTouch in the yoga report, so the overlay's touch stays off while
            // the session is open.
            if (Phase2Hint* overlay = getHint()) overlay->DisableTouch();
        }
        ActivityPopup* popup = makeYogaPopup();
        if (!popup) {
            // Without the session the report comes at once, so the clock does not stay stopped.
            ek::logError("Phase2: the yoga popup could not be made");
            TreatmentDoneCallBack(whom.get(), kYoga);
            return;
        }
        addChild(popup, kActivityPopupZ);
        if (auto* yoga = dynamic_cast<Yoga*>(popup)) {
            yoga->setCharacter(whom.get(), kYoga);
        } else {
            popup->setCharacter(whom.get());
        }
        PopupActivityOpenSFX();
    });
}

ActivityPopup* Phase2::makeYogaPopup() {
    return Yoga::create();
}

void Phase2::headphones(int chair) {
    ek::log("MusicChair2::");
    removeFrontJob();
    Character* occupant = config ? config->getCharacter(chair) : nullptr;
    // A busy occupant is treated like one who wants nothing: h becomes 0 and the visit is refused.
    const int h = occupant && !occupant->isDoctorOnWork() ? CheckforHeadPhoneChar(occupant, chair) : 0;
    const bool first = chair == 30;
    if (!occupant || h == 0) {
        nothingToServe(first ? ek::Vec2(20, -30) : ek::Vec2(-30, -15), true);
        return;
    }
    occupant->HideThinkingPopup();
    servant->ShowSideCharacter(first ? ek::Vec2(20, -30) : ek::Vec2(-20, -30));
    servant->setDoctorOnWork(true);
    const ek::Vec2 at =
        occupant->bubble ? occupant->bubble->getParent()->convertToWorldSpace(occupant->bubble->getPosition())
                         : occupant->getPosition();
    topPanel->RemoveMedicine(h, at);
    const int need = frontNeed(occupant);
    // The need ticked off is the one she asked for, which can differ from the item used up: need
    // 40 may have been met with h = 42.
    occupant->DoneActivity(need);
    occupant->setDoctorOnWork(true);
    const float length = servant->PlayAnimation(first ? 40 : h);
    ek::WeakPtr<Character> whom(occupant);
    // The mother's reaction starts when the servant's animation is over, and the servant is freed
    // at that moment rather than waiting for it.
    after(servant, length, [this, whom, first, h, need] {
        servant->ShowCrossCharacter(first ? ek::Vec2(20, -30) : ek::Vec2(-30, -30), false);
        servant->setDoctorOnWork(false);
        if (Character* mother = whom.get()) {
            const float reaction = mother->PlayAnimationOfPatient(first ? h : 40);
            ek::WeakPtr<Character> again(mother);
            after(mother, reaction, [this, again, need] { TreatmentDoneCallBack(again.get(), need); });
        }
        servant->setDoctorOnWork(false);
        ServantActivity();
        if (first) ShowHint(whom.get());
    });
}

// --- taps ---

bool Phase2::onTouchesBegan(ek::Touch* touch, ek::Event* /*event*/) {
    const ek::Vec2 world = touch->getLocation();
    touchLocation = convertToNodeSpace(world);
    // A tap goes to the first taker: a mother, then a station for the selected mother, then a job
    // for the servant. The order lets a mother sitting on a station be picked instead of the
    // station being queued.
    if (tapMother(world)) return true;
    // Brings the stored pointer back in line with the tag, which deselect() in tapJob relies on.
    setSelectedCustomer(selectedCustomerTag == -1 ? nullptr : customerByTag(selectedCustomerTag));
    if (tapStationForSelection(world)) return true;
    return tapJob(world);
}

bool Phase2::tapMother(ek::Vec2 /*world*/) {
    return selectTappedCustomer() != nullptr;
}

bool Phase2::tapStationForSelection(ek::Vec2 world) {
    Character* mother = selectedMother();
    if (!mother) return false;
    const int need = frontNeed(mother);
    struct Row {
        ek::Sprite* station;
        int point;
        // The needs this station meets. The stations come in pairs, so a need of 18 is met at
        // chair 19 as well.
        int fitA, fitB;
        bool opaque;
    };
    const Row rows[] = {
        {diningChairs[0], 18, 18, 19, false}, {diningChairs[1], 19, 18, 19, false},
        {baths[0], 11, 11, 12, false},        {baths[1], 12, 11, 12, false},
        {yogaMats[0], 28, 28, 29, true},      {yogaMats[1], 29, 28, 29, true},
        {musicChairs[0], 30, 30, 31, false},  {musicChairs[1], 31, 30, 31, false},
    };
    for (const Row& row : rows) {
        if (row.opaque && row.station->getOpacity() != 255) continue;
        if (!isTapped(row.station, world, false)) continue;
        const bool fits = need == row.fitA || need == row.fitB;
        if (!fits) return false;  // the same tap queues the station for the servant
        const int p = row.point;
        if (p == 28 || p == 30) hintHide();
        if (p == 11 || p == 12 || p == 28 || p == 29 || p == 31) HideChairTableLeg(mother);
        // An occupied station shows no tap effect; CustomerActivity will turn the mother away.
        if (!config->getCharacter(p)) TapEffect(row.station);
        if (p == 11 || p == 12) {
            playSFX("bath tub tap.mp3");
        } else {
            CharacterTapSFX();
        }
        selectedCustomerTag = -1;
        // The two queues run in parallel, customer and point at the same index, so they have to be
        // pushed and erased together.
        moveQueueCustomers.push_back(mother);
        moveQueuePoints.push_back(p);
        CustomerActivity();
        setSelectedCustomer(nullptr);
        if (p == 18 || p == 11) hintHide();
        return true;
    }
    return false;
}

void Phase2::deselect() {
    if (Character* mother = getSelectedCustomer()) {
        mother->DisabledGlow();
        mother->NormalAnimation(-1);
        setSelectedCustomer(nullptr);
    }
}

// Tests the stations and items in a fixed order and stops at the first one hit, so where sprites
// overlap the earlier test wins. Items go into the panel at the tap (juice holds a slot instead),
// then a job is queued and the servant dispatched; chairs, baths and mats queue their point number
// alone. Returns true if a job was queued.
bool Phase2::tapJob(ek::Vec2 world) {
    TopPanel* hud = topPanel;
    if (!hud) return false;
    // An item job: the stock check, the item in the panel, the job queued.
    const auto item = [&](std::initializer_list<ek::Sprite*> hit, std::initializer_list<ek::Sprite*> effect,
                          int job, int stock, ek::Sprite* picture, ek::Sprite* sign, bool tapSound) -> int {
        bool tapped = false;
        for (ek::Sprite* node : hit) tapped = tapped || isTapped(node, world, false);
        if (!tapped) return 0;
        // A full panel shakes and answers 2, which the callers turn into false: the tap is used up
        // without a job, and no later sprite is tried.
        if (!hud->isExistInStockPanel()) {
            hud->PanelVibrateEffect(true);
            return 2;
        }
        for (ek::Sprite* node : effect) TapEffect(node);
        if (tapSound) {
            TapSound();
        } else {
            CharacterTapSFX();
        }
        workerJobs.push_back(job);
        // stock is the number the item has in the panel; it is 0 for juice, which has no picture
        // to add yet.
        if (stock) {
            hud->addMedicineToPanel(picture, stock);
        } else if (job == 60 || job == 61) {
            // The free slot found here waits for this juice: a panel filled meanwhile would lose it.
            hud->reserveSlot(job);
        }
        if (sign) sign->setVisible(true);
        hintHide();
        ServantActivity();
        return 1;
    };
    // A station job.
    const auto station = [&](ek::Sprite* node, int point, bool guard, bool hideHint, bool bath) -> bool {
        if (!isTapped(node, world, false)) return false;
        // A guarded point is passed over while getPreviousState says no, and the tap goes on to
        // the next test.
        if (guard && !getPreviousState(point)) return false;
        if (!config->getCharacter(point)) TapEffect(node);
        if (bath) {
            playSFX("bath tub tap.mp3");
        } else {
            CharacterTapSFX();
        }
        workerJobs.push_back(point);
        if (ek::Sprite* sign = rightSignOf(point)) sign->setVisible(true);
        // The tap went to the servant, so the selection ends too: with the glow gone,
        // selectedMother() finds nobody on the next tap.
        deselect();
        if (hideHint) hintHide();
        ServantActivity();
        return true;
    };
    if (!config) return false;
    for (int i = 0; i < 3; ++i) {
        const int id = i == 0 ? 35 : i == 1 ? 34 : 36;
        ek::Sprite* fruit = fruits[id - 34];
        if (int r = item({fruit}, {fruit}, id, id, fruit, rightSignOf(id), false)) return r == 1;
    }
    if (int r = item({cupboardItem21}, {cupboardItem21}, 21, 21, cupboardItem21, rightSignOf(21), false))
        return r == 1;
    if (station(diningChairs[0], 18, true, true, false)) return true;
    if (station(diningChairs[1], 19, true, false, false)) return true;
    if (int r = item({cookingItem, cookingItem2}, {cookingItem}, 20, 20, cookingItem, rightSignOf(20), false))
        return r == 1;
    if (int r = item({cupboardItem22, spareCupboardItem}, {cupboardItem22}, 22, 22, cupboardItem22,
                     rightSignOf(22), false))
        return r == 1;
    if (int r = item({coffeeCup, coffeeMachine, machineCup}, {coffeeCup, coffeeMachine, machineCup}, 13, 54,
                     coffeeCup, rightSignOf(13), false))
        return r == 1;
    if (station(yogaMats[0], 28, false, true, false)) return true;
    if (station(yogaMats[1], 29, true, false, false)) return true;
    if (station(musicChairs[0], 30, true, true, false)) return true;
    if (station(musicChairs[1], 31, true, false, false)) return true;
    if (isTapped(cashCounter, world, false)) {
        TapEffect(cashMachine);
        workerJobs.push_back(kCashCounter);
        if (ek::Sprite* sign = rightSignOf(kCashCounter)) sign->setVisible(true);
        hintHide();
        ServantActivity();
        CharacterTapSFX();
        return true;
    }
    if (int r =
            item({choppingBoard, saladSign}, {choppingBoard}, 15, 15, saladSign, rightSignOf(15), false)) {
        return r == 1;
    }
    // Drawn on every tap that gets this far, before it is known whether the stand was hit. The
    // sign is the one of 40 whichever number comes up.
    const int headphone = getRandomHeadPhone();
    if (int r = item({headphoneStand}, {headphoneStand}, headphone, headphone, headphoneStand,
                     rightSignOf(40), false)) {
        return r == 1;
    }
    if (station(baths[0], 11, true, true, true)) return true;
    if (station(baths[1], 12, true, false, true)) return true;
    if (int r = item({bathTool55}, {bathTool55}, 55, 55, bathTool55, rightSignOf(55), true)) return r == 1;
    if (int r = item({bathTool59}, {bathTool59}, 59, 59, bathTool59, rightSignOf(59), true)) return r == 1;
    if (int r = item({juicers[0]}, {juicers[0]}, 60, 0, nullptr, rightSignOf(60), true)) return r == 1;
    if (int r = item({juicers[1]}, {juicers[1]}, 61, 0, nullptr, rightSignOf(61), true)) return r == 1;
    return false;
}

void Phase2::CustomerActivity() {
    if (moveQueueCustomers.empty()) return;
    Character* mother = moveQueueCustomers.front();
    const int point = moveQueuePoints.front();
    moveQueueCustomers.erase(moveQueueCustomers.begin());
    moveQueuePoints.erase(moveQueuePoints.begin());
    if (!mother) return;
    // Someone already holds the station: the mother refuses and stays, and the tap is turned into
    // a servant job at that point, for the occupant.
    if (config && config->getCharacter(point)) {
        mother->DisabledGlow();
        mother->NoNoAnimation();
        workerJobs.push_back(point);
        ServantActivity();
        return;
    }
    mother->HideThinkingPopup();
    mother->moveTowardUsingConfig(point, mother, false);
}

bool Phase2::startWorkerJob(int job) {
    if (!servant) return false;
    servant->moveTowardUsingConfig(job, servant, false);
    return true;
}

void Phase2::ServantActivity() {
    dispatchWorker("SERVANT");
}

// --- reports ---

void Phase2::onActivityDone(const ek::WeakPtr<Character>& customer, int value) {
    if (value == kNoStationReport) return;
    // A value of -1 is taken as yoga, so that such a report also restarts the clock.
    TreatmentDoneCallBack(customer.get(), value == -1 ? kYoga : value);
}

void Phase2::payTail(Character* mother) {
    ek::WeakPtr<Character> whom(mother);
    // The zero delay hands the walk to the counter to the action queue instead of running it
    // inside the caller's own callback.
    mother->runAction(ek::Sequence::create(ek::DelayTime::create(0.0f), ek::CallFunc::create([whom] {
                                               if (Character* m = whom.get()) m->GoToCashCounter();
                                           })));
}

// The common end of every treatment: restarts the clock where allowed, dispatches the servant, and
// after half a second either opens the bubble for the next need or sends the mother to pay. Call
// it with the need just met and after DoneActivity, because frontNeed then has to name what comes
// next.
void Phase2::TreatmentDoneCallBack(Character* mother, int need) {
    ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);
    if (need == kYoga) {
        // The clock stopped when the session began: every yoga report starts it again, with or
        // without its mother.
        if (topPanel) topPanel->ResumeTimer();
        if (tutorialActive) {
            if (Phase2Hint* overlay = getHint()) overlay->EnableTouch();
        }
    }
    if (!mother) {
        // The servant was not made busy for the session; a job she is on now keeps her busy.
        ServantActivity();
        return;
    }
    ek::log("'DoneTreatment() ::");
    ek::log("'CharacterActivity :: %d", need);
    // The tutorial holds the clock until its last step (HintCompleted starts it).
    if (need != kYoga && topPanel && !tutorialActive) topPanel->ResumeTimer();
    if (servant) servant->NormalAnimation(-1);
    const char* line = "Default::";
    if (oneOf(need, {11, 12, 55, 59})) line = "PHASE2_BATH::";
    if (oneOf(need, {15, 20, 21, 22, 34, 35, 36, 54, 60, 61})) line = "PHASE2_SERVINGCHAIR::";
    if (oneOf(need, {40, 41, 42})) line = "PHASE2_MUSIC::";
    if (need == kYoga) {
        line = "YOGA1::";
        if (servant) servant->NormalAnimation(-1);
    }
    ek::log("%s", line);
    ek::WeakPtr<Character> whom(mother);
    // After bath, table and music the mother's flag is still up during this half second, so
    // serveSeat and the others turn a second visit away.
    after(mother, 0.5f, [this, whom, need] {
        Character* m = whom.get();
        if (!m) return;
        // The session never made the servant busy: a busy flag now is a job queued since, which
        // carries its own end, so she is not freed here.
        ServantActivity();
        // Cleared before the next bubble opens, so she can be selected or served as soon as it
        // shows.
        m->setDoctorOnWork(false);
        const bool more = frontNeed(m) != -1;
        if (need == kYoga) {
            if (more) {
                m->ShowThinkingPopup({0, 0}, tutorialActive);
            } else {
                m->GoToCashCounter();
            }
            return;
        }
        if (more) {
            // After music she keeps her pose; a bath or a dish puts the customer's normal
            // animation back first.
            if (oneOf(need, {11, 12, 55, 59, 15, 20, 21, 22, 34, 35, 36, 54, 60, 61})) {
                m->NormalAnimationOfCustomer();
            }
            m->ShowThinkingPopup({0, 0}, tutorialActive);
            return;
        }
        // After the last dish the plate and legs are hidden while she is still registered at the
        // seat, before payTail sends her off.
        if (oneOf(need, {15, 20, 21, 22, 34, 35, 36, 54, 60, 61})) HideChairTableLeg(m);
        payTail(m);
    });
}

void Phase2::CoinCollect() {
    // She has to be standing at the counter; a call that comes while she walks or is headed
    // elsewhere does nothing.
    if (!servant || servant->getDestination() != kCashCounter || servant->isWalking()) return;
    runCashOut();
}

bool Phase2::paysNow(const Character* mother) const {
    return frontNeed(mother) == CharacterPopup::kPay;
}

// Two or more mothers cashed out by one visit make a cash-out combo, as in the other areas.
void Phase2::onCashOutCounted(int queued) {
    // One customer earns no combo; two or five in the same visit both count once.
    if (queued >= 2) Phase2Config::addAchivementCashoutComboPh2();
}

void Phase2::onCashOutEnded() {
    servant->ShowCrossCharacter({0, 0}, true);
    ServantActivity();
}

void Phase2::onCustomerPaying(Character* /*customer*/) {
    showWorkerTyping({15, 0});
}

void Phase2::serveAtOnce(Character* mother) {
    // The table is cleared first, while the seat still names her as its occupant; afterwards
    // HideChairTableLeg might find nobody.
    HideChairTableLeg(mother);
    PlayArea::serveAtOnce(mother);
}
