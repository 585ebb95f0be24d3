/*
 * Builds the stall from layered sprites and turns finger moves into candy growth. A touch on the
 * stick starts a drag and the sound loop, touchMoved tests the bowl and hands over to grow, and
 * grow calls candyDone at the last step. Besides _dragging, two sprites carry the state: the
 * machine candy's tag is the step count, and an action running on the stick's candy means growth
 * is on hold.
 */
#include "activities/CandyMaking.h"

#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "actions/Animate.h"
#include "core/Sounds.h"
#include "scene/Create.h"
#include "scene/Sprite.h"

namespace {
const ek::Vec2 kPark(100000, 100000);
const ek::Vec2 kStickRest(972, 633);
const ek::Vec2 kHintOnStick(859, 590);
const ek::Vec2 kMachineAt(579, 313);
const ek::Rect kBowl(373, 346, 450, 200);
const float kContactSide = 50;
const int kDoneStep = 5;
// The candy on the stick stops changing after this step.
const int kLastStickStep = 3;
}  // namespace

CandyMaking* CandyMaking::create() {
    return ek::createWithInit<CandyMaking>();
}

bool CandyMaking::buildActivity() {
    addSprite("Ph4_CraftPopup.png", ek::Vec2(580, 388));
    _hint = addSprite("IndicationHand.png", kPark, 15);
    _hint->setAnchorPoint(ek::Vec2(0.2f, 0.9f));
    createTimerPanel();
    CreateCandy(1);
    return true;
}

void CandyMaking::CreateCandy(int kind) {
    // The stick doubles as the built flag: a second call returns here, so its kind is ignored and
    // no second set of sprites appears.
    if (_stick) return;
    _candyKind = kind;
    _stick = addSprite("Ph5_CandyMaking_CandyStick.png", kStickRest, 10);
    _stick->setAnchorPoint(ek::Vec2(1, 0.8f));
    char file[64];
    std::snprintf(file, sizeof file, "Ph5_CandyMaking_Candy%d_0.png", kind);
    const ek::Size stick = _stick->getContentSize();
    _candy = addSprite(_stick, file, ek::Vec2(stick.width / 2, stick.height / 2));
    _candy->setScale(0);
    addSprite("Ph4_CandyMaking_Machine0Back.png", kMachineAt);
    addSprite("Ph4_CandyMaking_Machine0Middle.png", kMachineAt);
    ek::Sprite* spinning = addSprite("Ph4_CandyMaking_Machine0Anim0.png", kMachineAt);
    if (ek::Animate* spin = frameAnimation(
            {"Ph4_CandyMaking_Machine0Anim0.png", "Ph4_CandyMaking_Machine0Anim1.png"}, 0.1f)) {
        spinning->runAction(ek::RepeatForever::create(spin));
    }
    std::snprintf(file, sizeof file, "Ph4_CandyMaking_MachineCandyAnim%d_0.png", kind);
    _machineCandy = addSprite(file, ek::Vec2(579, 345));
    // The count starts at -1 so that the first contact makes step 0, which sets the _0 picture
    // already shown here; what changes then is the candy on the stick.
    _machineCandy->setTag(-1);
    addSprite("Ph4_CandyMaking_Machine0Up.png", kMachineAt);
    pulseHint(_hint, kHintOnStick);
}

int CandyMaking::getGrowthStep() const {
    return _machineCandy ? _machineCandy->getTag() : -1;
}

void CandyMaking::touchBegan() {
    if (!boxHolds(_stick)) return;
    hideHint(_hint);
    TapSound();
    _stick->setPosition(lastTouch);
    _dragging = true;
    pulseHint(_hint, kMachineAt);
    stopLoop(_machineSound);
    _machineSound = playLoop("cotton candy machine sound.mp3");
}

void CandyMaking::touchMoved() {
    if (!_dragging) return;
    _stick->setPosition(lastTouch);
    // The square spans lastTouch.y to lastTouch.y + 50 and the bowl 346 to 546, so a finger at y
    // 600 is above the bowl, while one at 310 (310 to 360) reaches it.
    const ek::Rect contact(lastTouch.x - _stick->getContentSize().width / 2, lastTouch.y, kContactSide,
                           kContactSide);
    if (!contact.intersectsRect(kBowl) || _candy->getNumberOfRunningActions() != 0) return;
    grow();
}

void CandyMaking::grow() {
    hideHint(_hint);
    _candy->setScale(1);
    const int step = _machineCandy->getTag() + 1;
    _machineCandy->setTag(step);
    char file[64];
    std::snprintf(file, sizeof file, "Ph4_CandyMaking_MachineCandyAnim%d_%d.png", _candyKind, step);
    _machineCandy->setTexture(std::string(file));
    // This wait moves nothing; touchMoved sees it as a running action and refuses growth until it
    // ends, so steps 0 to 5 need at least 5 s.
    _candy->runAction(ek::DelayTime::create(1.0f));
    if (step <= kLastStickStep) {
        std::snprintf(file, sizeof file, "Ph5_CandyMaking_Candy%d_%d.png", _candyKind, step);
        _candy->setTexture(std::string(file));
    }
    if (step == kDoneStep) candyDone();
}

void CandyMaking::touchEnded() {
    stopLoop(_machineSound);
    if (!_dragging) return;
    hideHint(_hint);
    _machineCandy->stopAllActions();
    _dragging = false;
    _stick->runAction(ek::Sequence::create(ek::MoveTo::create(0.7f, kStickRest),
                                           ek::CallFunc::create([this] { pulseHint(_hint, kHintOnStick); })));
}

void CandyMaking::candyDone() {
    stopLoop(_machineSound);
    // Ignored, not switched off: the popup still swallows every touch while it covers the area.
    DisableTouch();
    // With the drag over, later moves of the same finger grow nothing, and its lift does not send
    // the stick home a second time.
    _dragging = false;
    _stick->runAction(ek::MoveTo::create(0.7f, kStickRest));
    runSuccess(1.0f, 2.0f, true);
}
