/*
 * Plays a drag-to-scrub game. buildActivity() sets up the hand, its hint and the shower sound,
 * while the newborn and the dirt wait for setCharacter(), which knows the mother. The touch hooks
 * take, drag and release the hand, tied together by _held, and a drag over the dirt fades it. The
 * dirt's opacity is the progress itself, and once it is nearly gone bathDone() stops play and
 * passes the ending to runSuccess().
 */
#include "activities/BabyCleanup.h"

#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "areas/delivery/Phase3Config.h"
#include "characters/Character.h"
#include "core/Effects.h"
#include "core/Sounds.h"
#include "scene/Create.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"

namespace {
// A point far outside the window, which keeps the hint out of sight until ShowHint() first places
// it.
const ek::Vec2 kPark(100000, 100000);
const ek::Vec2 kRest(267, 88);
const ek::Vec2 kBabyAt(590, 462);
const ek::Vec2 kSweepFrom(359, 450);
const ek::Vec2 kSweepTo(839, 463);
// The hand never rises above this line, and scrubs only below the next.
const float kHandTopY = 370;
const float kScrubBelowY = 360;
}  // namespace

BabyCleanup* BabyCleanup::create() {
    return ek::createWithInit<BabyCleanup>();
}

bool BabyCleanup::buildActivity() {
    heartLossSound = false;
    Phase3Config::addAchivementBabyBath50();
    addSprite("BabyCleanUp_Popup.png", ek::Vec2(581, 462));
    createTimerPanel();
    _hint = addSprite("IndicationHand.png", kPark, 15);
    // The hand starts at x -733, and the move by 1000 brings it exactly to its rest at 267. Its z
    // of 10, and the hint's 15, keep both above the newborn art, which is added later at z 0.
    _hand = addSprite("BabyCleanUp_Hand.png", kRest - ek::Vec2(1000, 0), 10);
    _hand->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.5f), ek::EaseBackInOut::create(ek::MoveBy::create(1.0f, ek::Vec2(1000, 0))),
        ek::CallFunc::create([this] { ShowHint(); })));
    _showerSound = playLoop("shower.mp3");
    return true;
}

void BabyCleanup::setCharacter(Character* mother) {
    ActivityPopup::setCharacter(mother);
    // The art is built on the first call only; a later call with another mother changes the stored
    // customer but not the newborn on screen.
    if (!_newborn) CreateCharacter(mother ? mother->getBabyTag() : 0);
}

void BabyCleanup::CreateCharacter(int babyTag) {
    // Pictures are numbered from 0, so tag 4 shows picture 3. A null mother passes tag 0, which
    // falls outside the range and shows picture 1.
    const int look = babyTag >= 1 && babyTag <= 6 ? babyTag - 1 : 1;
    addSprite("Ph3_BabyCleanup_CharacterBabyBed.png", kBabyAt);
    char file[64];
    std::snprintf(file, sizeof file, "Ph3_BabyCleanup_CharacterBaby%d.png", look);
    _newborn = addSprite(file, kBabyAt);
    std::snprintf(file, sizeof file, "Ph3_BabyCleanup_CharacterBabyDirt%d.png", look);
    _dirt = addSprite(file, kBabyAt);
    _shower = AddParticle(this, "Phase3ShowerPOpup.plist", ek::Vec2(619, 663), false, false, 0);
}

void BabyCleanup::ShowHint() {
    _hint->stopAllActions();
    _hint->setOpacity(0);
    _hint->setOpacity(255);
    // While the hand is held the hint sweeps over the dirt to show the scrubbing; otherwise it
    // pulses on the hand to show what to take.
    if (_held) {
        _hint->setPosition(kSweepFrom);
        _hint->runAction(ek::RepeatForever::create(
            ek::Sequence::create(ek::MoveTo::create(1.0f, kSweepTo), ek::MoveTo::create(1.0f, kSweepFrom))));
        return;
    }
    pulseHint(_hint, _hand->getPosition() + ek::Vec2(25, 0));
}

void BabyCleanup::HideHint() {
    hideHint(_hint);
}

void BabyCleanup::touchBegan() {
    _previousTouch = lastTouch;
    // A hand that is still sliding in or going home cannot be taken, since its move action and the
    // drag would both set its position.
    if (!boxHolds(_hand) || _hand->getNumberOfRunningActions() != 0) return;
    HideHint();
    TapSound();
    _held = true;
    ShowHint();
}

void BabyCleanup::touchMoved() {
    // Dragging by the difference keeps the hand's offset from the finger, so it does not jump to
    // the touch point when taken.
    const ek::Vec2 delta = lastTouch - _previousTouch;
    _previousTouch = lastTouch;
    if (!_held) return;
    ek::Vec2 position = _hand->getPosition() + delta;
    if (position.y > kHandTopY) position.y = kHandTopY;
    _hand->setPosition(position);
    // The hand can travel up to y 370 but scrubs only below 360. The opacity test comes before the
    // subtraction because 0 - 2 would wrap to 254 in a uint8_t and bring the dirt back.
    if (!_dirt || !boxesOverlap(_hand, _dirt) || position.y >= kScrubBelowY || _dirt->getOpacity() == 0)
        return;
    // The result is not used: the dirt fades on each scrubbing move, even when the previous rub
    // sound is still playing.
    playRubSound("hand rub.mp3");
    HideHint();
    _dirt->setOpacity(static_cast<uint8_t>(_dirt->getOpacity() - 2));
    // From 255 the opacity passes through odd values, so the last step goes from 5 to 3 and does
    // not reach below 0.
    if (_dirt->getOpacity() <= 3) bathDone();
}

void BabyCleanup::touchEnded() {
    if (!_held) return;
    HideHint();
    // Cleared before the hand gets home, so that ShowHint() at the end picks the pulse on the
    // resting hand and not the sweep.
    _held = false;
    _hand->runAction(ek::Sequence::create(ek::EaseBackInOut::create(ek::MoveTo::create(0.2f, kRest)),
                                          ek::CallFunc::create([this] { ShowHint(); })));
}

void BabyCleanup::bathDone() {
    // Ignored, not switched off: the popup still swallows every touch while it covers the area.
    DisableTouch();
    _dirt->setOpacity(0);
    // The rest of this touch is ignored from here on, so touchEnded() will not run for it; letting
    // go of the hand and sending it home has to happen here.
    _held = false;
    _hand->stopAllActions();
    _hand->runAction(ek::EaseBackInOut::create(ek::MoveTo::create(0.2f, kRest)));
    if (_shower) _shower->stopSystem();
    stopLoop(_showerSound);
    runSuccess(1.0f, 2.0f, true);
}
