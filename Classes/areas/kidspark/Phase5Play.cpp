// The kids park's play loop: touches, the baby-sitter's jobs, the station services, the reports and
// the cash-out.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "activities/CandyMaking.h"
#include "activities/IcreamMaking.h"
#include "areas/PlaySteps.h"
#include "areas/kidspark/Phase5.h"
#include "base/Log.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "hud/TopPanel.h"
#include "scene/Director.h"

using namespace play;

namespace {

bool isToy(int need) {
    return (need >= 18 && need <= 23) || (need >= 27 && need <= 32) || need == 48 || need == 49;
}

bool hit(ek::Node* node, ek::Vec2 world) {
    return node && node->isVisible() && isTapped(node, world, false);
}

// A toy takes orders only while it is not greyed as locked.
bool toyHit(ek::Sprite* toy, ek::Vec2 world) {
    return hit(toy, world) && toy->getColor().r == 255;
}

ek::Vec2 bubbleTarget(Character* kid) {
    if (kid->bubble) return kid->bubble->getParent()->convertToWorldSpace(kid->bubble->getPosition());
    return kid->convertToWorldSpace(ek::Vec2(0, 0));
}

}  // namespace

bool Phase5::isSitterIdle() const {
    return worker && !worker->isWalking() && !worker->isDoctorOnWork();
}

void Phase5::BabySitterActivity() {
    dispatchWorker("BabySitter");
}

bool Phase5::startWorkerJob(int job) {
    if (!worker) return false;
    worker->moveTowardUsingConfig(job, worker, false);
    return true;
}

void Phase5::queueJob(int job) {
    workerJobs.push_back(job);
    BabySitterActivity();
}

void Phase5::markJob(int point) {
    if (ShowCharacterRightSign(point)) return;
    if (isLastJob(point)) {
        if (ek::Sprite* tick = tickOf(point)) tick->setVisible(true);
    }
}

bool Phase5::ShowCharacterRightSign(int point) {
    Character* kid = kidAt(point);
    if (!kid || !isLastJob(point)) return false;
    if (kid->bubble) kid->bubble->ShowRightSign();
    return true;
}

void Phase5::unglowAll() {
    for (Character* kid : customersOnStage()) kid->DisabledGlow();
}

// --- touches ---

bool Phase5::onTouchesBegan(ek::Touch* touch, ek::Event* /*event*/) {
    touchLocation = convertToNodeSpace(touch->getLocation());
    const ek::Vec2 world = touch->getLocation();
    if (tapKid(world)) return true;
    if (moveSelectedKid(world)) return true;
    orderSitter(world);
    return true;
}

bool Phase5::tapKid(ek::Vec2 /*world*/) {
    for (Character* kid : customersOnStage()) {
        if (kid->getRole() != 6 || !kid->isTappedCharacter()) continue;
        const int need = kid->getActivity();
        // A kid with nothing left to ask (-1) is on her way to pay: never selected.
        if (need == CharacterPopup::kThinking || need == CharacterPopup::kPay || need == -1 ||
            kid->isWalking() || kid->isDoctorOnWork())
            continue;
        if (need != 17 && !isToy(need)) {
            unglowAll();
            if (CurrentLevel == 1 && tutorialActive) {
                hintHide();
                hintShow();
            }
            CharacterTapSFX();
            if (!oneOf(kid->getDestination(), {38, 39, 24, 25, 26})) kid->EnabledGlow();
            setSelectedCustomer(kid);
            return true;
        }
        hintHide();
        unglowAll();
        if (kid->bubble) kid->bubble->ShowRightSign();
        CharacterTapSFX();
        queueJob(kid->getDestination());
        return true;
    }
    return false;
}

bool Phase5::moveSelectedKid(ek::Vec2 world) {
    Character* kid = getSelectedCustomer();
    if (!kid || kid->getRole() != 6 || !config) return false;
    const int need = kid->getActivity();
    const auto free = [this](int point) { return config->getCharacter(point) == nullptr; };
    const auto effect = [](bool when, std::initializer_list<ek::Node*> nodes) {
        if (!when) return;
        for (ek::Node* node : nodes) TapEffect(node);
    };
    bool matched = false;
    int point = 0;
    const auto station = [&](bool tapped, bool effectWhen, std::initializer_list<ek::Node*> nodes,
                             bool matches, int target) {
        if (!tapped) return false;
        effect(effectWhen, nodes);
        CharacterTapSFX();
        matched = matches;
        point = target;
        return true;
    };
    const bool found =
        station(hit(iceCreamStall, world), free(14), {iceCreamStall}, need == 14, 14) ||
        station(hit(candyStall, world), free(16), {candyStall}, need == 16, 16) ||
        station(hit(balloonMachine, world), free(12), {balloonMachine}, need == 12, 12) ||
        station(hit(swings[0], world), free(24), {swings[0]}, oneOf(need, {24, 25, 26}), 24) ||
        station(hit(swings[1], world), free(25), {swings[1]}, oneOf(need, {24, 25, 26}), 25) ||
        station(hit(swings[2], world), free(26), {swings[2]}, oneOf(need, {24, 25, 26}), 26) ||
        station(hit(climbingWall, world), free(35) && free(36), {climbingWall}, need == 35 || need == 36,
                free(35) ? 35 : 36) ||
        station(hit(carpets[0], world), free(33), {carpets[0]}, need == 33 || need == 34, 33) ||
        station(hit(carpets[1], world), free(34), {carpets[1]}, need == 33 || need == 34, 34) ||
        station(sandSeats[0]->getBoundingBox().containsPoint(convertToNodeSpace(world)), true, {sandPit},
                need == 46, 41) ||
        station(sandSeats[1]->getBoundingBox().containsPoint(convertToNodeSpace(world)), true, {sandPit},
                need == 46, 42) ||
        station(hit(waterTub, world), free(44) && free(45), {waterTub, tubWater, tubRim}, need == 37,
                free(44) ? 44 : 45) ||
        station(hit(jumping, world) || hit(jumpingParts[0], world) || hit(jumpingParts[1], world), free(40),
                {jumping, jumpingParts[0], jumpingParts[1], jumpingBack}, need == 40, 40) ||
        station(hit(horses[0], world), free(38), {horses[0]}, (need == 38 || need == 39) && !kid->isWalking(),
                38) ||
        station(hit(horses[1], world), free(39), {horses[1]}, need == 38 || need == 39, 39);
    if (!found) return false;
    if (point == 44 || point == 45 || point == 40) hintHide();
    if (!matched) return false;
    moveQueueKids.push_back(kid);
    moveQueuePoints.push_back(point);
    KidActivity();
    kid->DisabledGlow();
    kid->NormalAnimation(-1);
    setSelectedCustomer(nullptr);
    return true;
}

void Phase5::orderSitter(ek::Vec2 world) {
    const auto order = [this](ek::Node* effectOn, bool effectWhen, int job) {
        if (effectOn && effectWhen) TapEffect(effectOn);
        CharacterTapSFX();
        hintHide();
        queueJob(job);
        markJob(job);
    };
    const auto freePoint = [this](int point) { return !config || !config->getCharacter(point); };

    if (hit(iceCreamStall, world)) {
        Character* atStall = kidAt(14);
        if (tutorialActive && atStall && atStall->getActivity() != 17) {
            hintHide();
            hintShow();
            if (!getSelectedCustomer()) {
                setSelectedCustomer(atStall);
                atStall->EnabledGlow();
            }
            return;
        }
        order(iceCreamStall, freePoint(14), 14);
        return;
    }
    if (hit(candyStall, world)) return order(candyStall, freePoint(16), 16);
    if (hit(balloonMachine, world)) return order(balloonMachine, true, 12);
    // The cupboard's toys are tested before the swings, the centre table's after the carpets.
    const auto orderToy = [&](std::initializer_list<int> ids) {
        for (int id : ids) {
            ek::Sprite* toy = toys[id];
            if (!toyHit(toy, world)) continue;
            if (!topPanel || !topPanel->isExistInStockPanel()) {
                if (topPanel) topPanel->PanelVibrateEffect(true);
                BabySitterActivity();
                return true;
            }
            const int job = id == 20 ? 48 : id;
            TapEffect(toy);
            CharacterTapSFX();
            hintHide();
            if (ek::Sprite* tick = tickOf(job)) tick->setVisible(true);
            workerJobs.push_back(job);
            topPanel->addMedicineToPanel(toy, job);
            BabySitterActivity();
            return true;
        }
        return false;
    };
    if (orderToy({18, 19, 20, 21, 22, 23})) return;
    for (int i = 0; i < 3; ++i) {
        if (!hit(swings[i], world)) continue;
        if (i == 0) hintHide();
        if (freePoint(24 + i)) TapEffect(swings[i]);
        CharacterTapSFX();
        queueJob(24 + i);
        markJob(24 + i);
        return;
    }
    if (hit(climbingWall, world)) {
        CharacterTapSFX();
        hintHide();
        if (kidAt(35) || kidAt(36)) {
            Character* low = kidAt(35);
            const int job = low && low->getActivity() == 32 && !low->isDoctorOnWork() ? 35 : 36;
            workerJobs.push_back(job);
            if (!ShowCharacterRightSign(job) && job == 36 && isLastJob(36)) ticks[36]->setVisible(true);
        } else {
            ticks[35]->setVisible(true);
            workerJobs.push_back(36);
            TapEffect(climbingWall);
        }
        BabySitterActivity();
        return;
    }
    for (int i = 0; i < 2; ++i) {
        if (!hit(carpets[i], world)) continue;
        if (i == 1) {
            TapEffect(carpets[1]);
            CharacterTapSFX();
            queueJob(34);
            markJob(34);
            return;
        }
        return order(carpets[0], true, 33);
    }
    if (orderToy({27, 28, 29, 30, 31, 32})) return;
    if (hit(waterTub, world)) {
        CharacterTapSFX();
        hintHide();
        if (kidAt(44) || kidAt(45)) {
            Character* first = kidAt(44);
            if (first && oneOf(first->getActivity(), {18, 19, 27, 30}) && !first->isDoctorOnWork()) {
                workerJobs.push_back(44);
                ShowCharacterRightSign(44);
            } else {
                const bool wasLast = isLastJob(45);
                workerJobs.push_back(45);
                if (!ShowCharacterRightSign(45) && !wasLast) ticks[45]->setVisible(true);
            }
        } else {
            if (!isLastJob(44)) ticks[44]->setVisible(true);
            workerJobs.push_back(44);
            TapEffect(waterTub);
            TapEffect(tubWater);
            TapEffect(tubRim);
        }
        BabySitterActivity();
        return;
    }
    if (hit(horses[0], world)) {
        if (!worker || worker->getDestination() != 38) order(horses[0], true, 38);
        return;
    }
    if (hit(horses[1], world)) {
        TapEffect(horses[1]);
        CharacterTapSFX();
        queueJob(39);
        markJob(39);
        return;
    }
    if (hit(jumping, world) || hit(jumpingParts[0], world) || hit(jumpingParts[1], world)) {
        if (kidAt(40)) {
            for (ek::Node* node :
                 {static_cast<ek::Node*>(jumping), static_cast<ek::Node*>(jumpingParts[0]),
                  static_cast<ek::Node*>(jumpingParts[1]), static_cast<ek::Node*>(jumpingBack)}) {
                TapEffect(node);
            }
        }
        order(nullptr, false, 40);
        return;
    }
    if (hit(cashTable, world)) {
        if (worker && worker->getDestination() == kCashCounterJob) {
            hintHide();
            CoinCollect();
            CashCounterCollectTapSFX();
            return;
        }
        if (isLastJob(kCashCounterJob)) return;
        hintHide();
        ticks[kCashCounterJob]->setVisible(true);
        TapEffect(cashMachine);
        CashCounterCollectTapSFX();
        queueJob(kCashCounterJob);
        return;
    }
    const ek::Vec2 local = convertToNodeSpace(world);
    for (int i = 0; i < 2; ++i) {
        if (!sandSeats[i]->getBoundingBox().containsPoint(local)) continue;
        TapEffect(sandSeats[i]);
        CharacterTapSFX();
        if (i == 0) hintHide();
        queueJob(41 + i);
        markJob(41 + i);
        if (Character* selected = getSelectedCustomer()) {
            selected->DisabledGlow();
            selected->NormalAnimation(-1);
        }
        setSelectedCustomer(nullptr);
        return;
    }
}

void Phase5::KidActivity() {
    if (moveQueueKids.empty()) return;
    Character* kid = moveQueueKids.front();
    const int point = moveQueuePoints.front();
    moveQueueKids.erase(moveQueueKids.begin());
    moveQueuePoints.erase(moveQueuePoints.begin());
    if (oneOf(point, {12, 14, 16, 24, 25, 26, 33, 34, 35, 36, 38, 39, 40, 41, 42, 44, 45}) && config) {
        Character* holder = config->getCharacter(point);
        if (holder && holder != kid) {
            kid->DisabledGlow();
            workerJobs.push_back(point);
            BabySitterActivity();
        } else {
            kid->HideThinkingPopup();
            kid->moveTowardUsingConfig(point, kid, false);
        }
    }
    ManageWaitingChair(0);
}

// --- the baby-sitter's arrivals ---

void Phase5::sitterArrived() {
    noteWorkerArrival();
    if (workerJobs.empty()) return;
    const int job = workerJobs.front();
    HideCharacterRightSign(kidAt(job));
    if (job == kCashCounterJob) {
        ticks[kCashCounterJob]->setVisible(false);
        removeFrontJob();
        worker->setLocalZOrder(cashTree->getLocalZOrder() - 1);
        CoinCollect();
        return;
    }
    if ((job >= 18 && job <= 23) || (job >= 27 && job <= 32) || job == 48 || job == 47) {
        const char* names[] = {"PHASE5_TOOL_BALL::", "PHASE5_TOOL_ROCKASTACK::", "PHASE5_TOOL_RAKE::",
                               "PHASE5_TOOL_BUCKET::", "PHASE5_TOOL_DIGGER::"};
        if (job >= 18 && job <= 22) ek::log("%s", names[job - 18]);
        if (job == 48) ek::log("%s", names[2]);
        if (ek::Sprite* tick = tickOf(job)) tick->setVisible(false);
        BabySitterReachToTool(job);
        return;
    }
    serve(job);
}

void Phase5::BabySitterReachToTool(int item) {
    if (!workerJobs.empty()) {
        if (topPanel) topPanel->unLockItem(workerJobs.front());
        removeFrontJob();
    }
    worker->ShowBackCharacter({0, 0});
    worker->PlayAnimationOfTeacher(99);
    worker->setDoctorOnWork(true);
    after(worker, 0.7f, [this, item] {
        hintShow();
        ek::Vec2 pose(0, 0);
        if (oneOf(item, {18, 20, 32})) pose = ek::Vec2(-50, 0);
        if (oneOf(item, {19, 23, 29})) pose = ek::Vec2(50, 0);
        if (oneOf(item, {27, 30})) pose = ek::Vec2(80, 0);
        if (oneOf(item, {28, 31})) pose = ek::Vec2(-80, 0);
        worker->ShowCrossCharacter(pose, false);
        worker->setDoctorOnWork(false);
        BabySitterActivity();
    });
}

void Phase5::refuse(Character* kid, bool shake, bool posed, ek::Vec2 pose) {
    if (kid) kid->DisabledGlow();
    if (shake && topPanel) topPanel->PanelVibrateEffect(true);
    removeFrontJob();
    if (posed && workerJobs.empty()) worker->ShowCrossCharacter(pose, false);
    worker->setDoctorOnWork(false);
    BabySitterActivity();
}

void Phase5::serve(int job) {
    const int point = oneOf(job, {24, 25, 26, 33, 34, 35, 36, 37, 44, 45, 38, 39, 41, 42, 46})
                          ? worker->getDestination()
                          : job;
    if (ek::Sprite* tick = tickOf(point)) tick->setVisible(false);
    if (job == 35 || job == 36) {
        ticks[35]->setVisible(false);
        ticks[36]->setVisible(false);
    }
    Character* kid = kidAt(point);
    const int need = kid ? kid->getActivity() : -1;
    const bool ready = kid && topPanel && topPanel->isMedicineExist(need);
    ek::WeakPtr<Character> whom(kid);
    const auto stillThere = [this, whom, point]() -> Character* {
        Character* k = whom.get();
        return k && kidAt(point) == k ? k : nullptr;
    };
    // A kid still being served (playing, riding, or her report not come yet) gets nothing more: a
    // second tap on her station gave her a second toy, push or ride for the same need.
    if (kid && kid->isDoctorOnWork()) return refuse(kid, false, false, {});

    switch (job) {
        case 14:
        case 16: {
            if (!kid || need != 17) return refuse(kid, false, false, {});
            removeFrontJob();
            kid->HideThinkingPopup();
            if (topPanel) topPanel->PauseTimer();
            kid->setDoctorOnWork(true);
            kid->DisabledGlow();
            worker->setDoctorOnWork(true);
            const float wait = job == 14 ? kid->PlayAnimationOfKids1(6667, 1) : 0.3f;
            after(worker, wait, [this, whom, job] {
                if (tutorialActive && getHint()) getHint()->DisableTouch();
                Character* k = whom.get();
                ActivityPopup* popup = nullptr;
                if (job == 14) {
                    popup = IcreamMaking::create();
                } else {
                    popup = CandyMaking::create();
                }
                if (!popup || !k) {
                    // Without the popup the treat is reported at once.
                    onActivityDone(ek::WeakPtr<Character>(k));
                    return;
                }
                addChild(popup, kActivityPopupZ);
                popup->setCharacter(k);
                PopupActivityOpenSFX();
            });
            return;
        }
        case 12: {
            HideCharacterRightSign(kid);
            if (!kid || need != 17) return refuse(kid, true, false, {});
            removeFrontJob();
            kid->HideThinkingPopup();
            if (kid->bubble) kid->bubble->HideMainProgress();
            if (topPanel) {
                topPanel->unLockItem(47);
                topPanel->RemoveMedicine(47, bubbleTarget(kid));
            }
            kid->setDoctorOnWork(true);
            kid->DisabledGlow();
            worker->setDoctorOnWork(true);
            // Eight frames of 0.1 s: pictures 1 to 7, then 1 again.
            std::vector<ek::FiniteTimeAction*> steps;
            for (int frame = 1; frame <= 8; ++frame) {
                const std::string picture =
                    ek::formatString("Phase_5_BalloonAnim_%d.png", frame == 8 ? 1 : frame);
                ek::Sprite* balloons = balloonAnimation;
                steps.push_back(ek::CallFunc::create([balloons, picture] { balloons->setTexture(picture); }));
                steps.push_back(ek::DelayTime::create(0.1f));
            }
            steps.push_back(ek::DelayTime::create(0.4f));
            steps.push_back(ek::CallFunc::create([this, stillThere] {
                worker->setDoctorOnWork(false);
                worker->ShowFrontCharacter({0, 0});
                BabySitterActivity();
                after(worker, 2.0f, [this, stillThere] {
                    balloonAnimation->setTexture("Phase_5_BalloonAnim_1.png");
                    if (Character* k = stillThere()) {
                        k->ShowFrontCharacter({20, 0});
                        TreatmentDoneCallBack(k, 17);
                    }
                });
            }));
            balloonAnimation->runAction(ek::Sequence::create(steps));
            return;
        }
        case 24:
        case 25:
        case 26: {
            if (!kid || need != 17) return refuse(kid, false, true, {-50, 0});
            removeFrontJob();
            kid->HideThinkingPopup();
            if (kid->bubble) kid->bubble->HideMainProgress();
            kid->DisabledGlow();
            worker->ShowBackCharacter({-50, 0});
            kid->setDoctorOnWork(true);
            worker->setDoctorOnWork(true);
            worker->PlayAnimationOfTeacher(99);
            after(worker, 0.7f, [this] {
                worker->ShowCrossCharacter({-50, 0}, false);
                worker->setDoctorOnWork(false);
                BabySitterActivity();
            });
            const float push = kid->PlayAnimationOfKids1(100017, 3);
            after(worker, push, [this, stillThere] {
                if (Character* k = stillThere()) {
                    k->PlayAnimationOfKids(100016, -1, 0);
                    TreatmentDoneCallBack(k, 17);
                }
            });
            return;
        }
        case 38:
        case 39: {
            if (!kid || need != 17 || worker->isDoctorOnWork()) return refuse(kid, false, true, {0, 0});
            removeFrontJob();
            kid->HideThinkingPopup();
            ek::log("RightSign CalllHorse");
            if (kid->bubble) kid->bubble->HideMainProgress();
            kid->DisabledGlow();
            worker->setDoctorOnWork(true);
            worker->ShowCrossCharacter({0, 0}, false);
            kid->setDoctorOnWork(true);
            const float ride = kid->PlayAnimationOfKids1(5002, 10);
            ek::Sprite* horse = horses[point == 39 ? 1 : 0];
            after(worker, ride, [this, stillThere, horse] {
                worker->setDoctorOnWork(false);
                horse->setOpacity(255);
                if (Character* k = stillThere()) {
                    k->ShowFrontCharacter({0, 0});
                    TreatmentDoneCallBack(k, 17);
                }
                BabySitterActivity();
            });
            return;
        }
        default:
            break;
    }

    // The toy services: the kid's toy must be ready in the stock panel.
    const bool tub = oneOf(job, {37, 44, 45});
    const bool sand = oneOf(job, {41, 42, 46});
    const bool wall = job == 35 || job == 36;
    const bool carpet = job == 33 || job == 34;
    const bool jump = job == 40;
    if (!tub && !sand && !wall && !carpet && !jump) return refuse(kid, false, false, {});
    if (!ready) {
        const ek::Vec2 pose = tub                     ? ek::Vec2(30, 0)
                              : (sand && point == 41) ? ek::Vec2(-30, 0)
                                                      : ek::Vec2(0, 0);
        return refuse(kid, !wall, true, pose);
    }
    removeFrontJob();
    kid->HideThinkingPopup();
    if (kid->bubble) kid->bubble->HideMainProgress();
    kid->DisabledGlow();
    if (topPanel) {
        topPanel->unLockItem(need);
        topPanel->RemoveMedicine(need, bubbleTarget(kid));
    }
    kid->setDoctorOnWork(true);
    const auto report = [this, stillThere, need] {
        if (Character* k = stillThere()) {
            k->ShowFrontCharacter({0, 0});
            TreatmentDoneCallBack(k, need);
        }
    };
    if (carpet) {
        worker->setLocalZOrder(carpets[0]->getLocalZOrder() - 1);
        const int code = need == 28 ? 100011 : 100012;
        worker->setDoctorOnWork(true);
        worker->ShowSideCharacter(point == 33 ? ek::Vec2(-43, -25) : ek::Vec2(45, -15));
        worker->PlayAnimationOfTeacher(28);
        kid->PlayAnimationOfKids(code, 10, 1.2f);
        kid->runAction(ek::Sequence::create(ek::DelayTime::create(1.2f), ek::CallFunc::create([this] {
                                                worker->setDoctorOnWork(false);
                                                worker->ShowCrossCharacter({0, 0}, false);
                                                BabySitterActivity();
                                            }),
                                            ek::DelayTime::create(2.4f), ek::CallFunc::create(report)));
        return;
    }
    if (wall) {
        kid->ShowFrontCharacter({0, 0});
        worker->ShowSideCharacter(point == 35 ? ek::Vec2(52, -13) : ek::Vec2(-45, -10));
        worker->PlayAnimationOfTeacher(32);
        worker->setDoctorOnWork(true);
        kid->runAction(ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([this, kid] {
                                                worker->ShowCrossCharacter({0, 0}, false);
                                                worker->setDoctorOnWork(false);
                                                BabySitterActivity();
                                                kid->PlayAnimationOfKids(6669, 10, 0);
                                                kid->ShowBackCharacter({0, 0});
                                            }),
                                            ek::DelayTime::create(2.0f), ek::CallFunc::create([kid, report] {
                                                kid->ShowFrontCharacter({0, 0});
                                                kid->PlayAnimationOfKids(100009, -1, 0);
                                                report();
                                            })));
        return;
    }
    if (tub) {
        const int place = point == 45 ? 1 : 0;
        int code = 1;
        if (need == 27) code = 100004;
        if (need == 18) code = 100006;
        if (need == 19 || need == 30) {
            tubDucks[place]->setTexture(need == 19 ? "Phase5_CB_RockAStack.png" : "Phase5_CT_Duck.png");
            tubDucks[place]->setVisible(true);
            code = 100003;
        }
        worker->ShowSideCharacter(place == 0 ? ek::Vec2(25, -17) : ek::Vec2(42, -6));
        worker->PlayAnimationOfTeacher(need);
        worker->setDoctorOnWork(true);
        ek::Sprite* duck = tubDucks[place];
        kid->runAction(ek::Sequence::create(
            ek::DelayTime::create(0.7f), ek::CallFunc::create([this, kid, place, code] {
                worker->setDoctorOnWork(false);
                worker->ShowCrossCharacter({0, 0}, false);
                BabySitterActivity();
                kid->ShowFrontCharacter(place == 0 ? ek::Vec2(5, -81) : ek::Vec2(-87, -47));
                kid->PlayAnimationOfKids(100001, -1, 0);
                kid->PlayAnimationOfKids(code, 20, 0.5f);
            }),
            ek::DelayTime::create(6.5f), ek::CallFunc::create([this, kid, duck, report] {
                duck->setVisible(false);
                kid->ShowFrontCharacter({0, 0});
                kid->PlayAnimationOfKids(100009, -1, 0);
                report();
                worker->setDoctorOnWork(false);
            })));
        return;
    }
    if (jump) {
        worker->ShowSideCharacter({-30, 0});
        worker->PlayAnimationOfTeacher(29);
        worker->runAction(
            ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([this, kid] {
                                     worker->ShowCrossCharacter({0, 0}, false);
                                     kid->ShowFrontCharacter({108, 100});
                                 }),
                                 ek::DelayTime::create(0.2f), ek::CallFunc::create([this, stillThere] {
                                     if (Character* k = stillThere()) k->PlayAnimationOfKids(100010, 10, 0);
                                     worker->setDoctorOnWork(false);
                                     BabySitterActivity();
                                 }),
                                 ek::DelayTime::create(4.0f), ek::CallFunc::create([stillThere, report] {
                                     if (Character* k = stillThere()) k->PlayAnimationOfKids(100009, -1, 0);
                                     report();
                                 })));
        return;
    }
    // The sand pit.
    ek::Sprite* sandBucket = sandBuckets[point == 41 ? 0 : 1];
    int code = need;
    if (need == 20 || need == 48) code = 10019;
    if (need == 22 || need == 49) code = 10018;
    if (need == 23) code = 10021;
    if (code == 10019 || code == 10018) sandBucket->setOpacity(255);
    after(sandBucket, 0.6f, [sandBucket] { sandBucket->setTexture("Phase2_Thinking_BucketSoil.png"); });
    worker->ShowSideCharacter({0, 0});
    worker->PlayAnimationOfTeacher(need);
    worker->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.7f), ek::CallFunc::create([this, kid, point] {
            kid->ShowSittingCharacter(point == 41 ? ek::Vec2(65, -42) : ek::Vec2(-65, -70));
            worker->ShowCrossCharacter({0, 0}, false);
            kid->PlayAnimationOfKids(10014, 5, -1);
            worker->setDoctorOnWork(false);
            BabySitterActivity();
        }),
        ek::DelayTime::create(0.5f), ek::CallFunc::create([stillThere, code] {
            if (Character* k = stillThere()) k->PlayAnimationOfKids(code, 10, 0);
        }),
        ek::DelayTime::create(3.3f), ek::CallFunc::create([sandBucket, report] {
            sandBucket->setOpacity(0);
            sandBucket->setTexture("Phase2_Thinking_Bucket.png");
            report();
        })));
}

// --- reports ---

void Phase5::onActivityDone(const ek::WeakPtr<Character>& kid) {
    // The ice-cream and candy popups: whatever they report, the baby-sitter is free again and the
    // clock runs, or the level would stall.
    if (worker) worker->setDoctorOnWork(false);
    if (topPanel) topPanel->ResumeTimer();
    Character* served = kid.get();
    if (served) served->setDoctorOnWork(false);
    TreatmentDoneCallBack(served, -1);
    BabySitterActivity();
}

void Phase5::TreatmentDoneCallBack(Character* kid, int need) {
    ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);
    if (!kid || kid->getRole() != 6) {
        BabySitterActivity();
        return;
    }
    ek::log("'DoneTreatment() ::%d", kid->getActivity());
    if (topPanel) topPanel->ResumeTimer();
    EnableTouch();
    const int served = need == -1 ? kid->getActivity() : need;
    ek::WeakPtr<Character> whom(kid);
    if (isToy(served)) {
        ek::log("ACTDONE::%d", kid->getActivity());
        worker->NormalAnimation(-1);
        after(kid, 0.5f, [this, whom] {
            if (Character* k = whom.get()) toyReport(k);
        });
        return;
    }
    if (served == 17) {
        // Busy until her report: a tap in the half second before it ordered the same treat again.
        kid->setDoctorOnWork(true);
        worker->NormalAnimation(-1);
        after(kid, 0.5f, [this, whom] {
            if (Character* k = whom.get()) sitterReport(k);
        });
        return;
    }
    kid->setDoctorOnWork(false);
    after(kid, 0.7f, [whom] {
        if (Character* k = whom.get()) k->GoToCashCounter();
    });
}

void Phase5::nextPlace(Character* kid, bool frontPose) {
    const int at = kid->getDestination();
    if (kid->needs.empty()) {
        ek::WeakPtr<Character> whom(kid);
        after(kid, 0.7f, [whom, frontPose] {
            Character* k = whom.get();
            if (!k) return;
            if (frontPose && (k->getDestination() == 14 || k->getDestination() == 16))
                k->ShowFrontCharacter({0, 0});
            k->GoToCashCounter();
        });
        return;
    }
    if (frontPose && (at == 14 || at == 16)) kid->ShowFrontCharacter({0, 0});
    int point = CheckEmptyPos(kid);
    // Her next place taken, she waits on a waiting place (the third too) rather than on her station:
    // kids keeping their stations while each waits for another's would wait until their patience ran out.
    if (point == -1 && config && !config->getCharacter(10)) point = 10;
    if (point == -1) {
        kid->ShowThinkingPopup({-30, -65}, tutorialActive);
        return;
    }
    kid->HideThinkingPopup();
    kid->moveTowardUsingConfig(point, kid, false);
}

void Phase5::sitterReport(Character* kid) {
    if (worker) worker->setDoctorOnWork(false);
    kid->setDoctorOnWork(false);
    if (!kid->needs.empty()) kid->DoneActivity(kid->needs.front());
    if (kid->bubble) kid->bubble->ShowMainProgress();
    BabySitterActivity();
    if (tutorialActive && getHint()) getHint()->EnableTouch();
    nextPlace(kid, true);
}

void Phase5::toyReport(Character* kid) {
    kid->setDoctorOnWork(false);
    if (!kid->needs.empty()) kid->DoneActivity(kid->needs.front());
    if (tutorialActive && getHint()) getHint()->EnableTouch();
    if (worker) worker->setDoctorOnWork(false);
    if (kid->bubble) kid->bubble->ShowMainProgress();
    BabySitterActivity();
    if (!kid->needs.empty()) ek::log("::ACT COUNT::%d", kid->needs.front());
    nextPlace(kid, false);
}

// --- the cash-out ---

void Phase5::CoinCollect() {
    // A cash-out already running keeps the baby-sitter busy: a second tap must not pay anyone twice.
    if (!worker || worker->getDestination() != kCashCounterJob || worker->isWalking() ||
        worker->isDoctorOnWork())
        return;
    runCashOut();
}

void Phase5::onCashOutCounted(int queued) {
    if (queued >= 2) Phase5Config::addAchivementCashoutComboPh5();
}

int Phase5::coinsDue(const Character* kid) const {
    return kid->getTotalCoins();
}

void Phase5::onCustomerPaying(Character* /*kid*/) {
    showWorkerTyping({15, 0});
}

void Phase5::onCashOutEnded() {
    if (worker) worker->ShowCrossCharacter({10, 0}, true);
    BabySitterActivity();
}
