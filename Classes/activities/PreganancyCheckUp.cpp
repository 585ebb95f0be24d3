/*
 * Plays a two-step test: squeeze the dropper, then read the device. The dropper's opacity is the
 * step flag, and touchBegan uses it to decide which sprite may answer. The outcome is drawn while
 * building, so the later steps just reveal pictures and a label prepared in advance. Input is off
 * during both timed sequences, and the first one's last callback must run for the second step to
 * be reachable.
 */
#include "activities/PreganancyCheckUp.h"

#include <string>

#include "actions/Actions.h"
#include "actions/Animate.h"
#include "actions/Ease.h"
#include "core/MasterHintAnimation.h"
#include "core/Sounds.h"
#include "platform/Seams.h"
#include "scene/Create.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace {
// One level of opacity can't be seen, so the sprite itself can carry the flag. Fading the dropper
// for another purpose would break the order of steps.
const int kNotSqueezed = 255;
const int kSqueezed = 254;
}  // namespace

PreganancyCheckUp* PreganancyCheckUp::create() {
    return ek::createWithInit<PreganancyCheckUp>();
}

bool PreganancyCheckUp::buildActivity() {
    addSprite("PreganancyTest_Popup.png", ek::Vec2(581, 462));
    _device = addSprite("Preganancy_Meter_1.png", ek::Vec2(581, 318));
    const ek::Size device = _device->getContentSize();
    const ek::Vec2 deviceCentre(device.width / 2, device.height / 2);
    _deviceScreen = addSprite(_device, "Preganancy_Meter_2.png", deviceCentre);

    // The result picture, the label's text and its colour all follow this one draw, so they can't
    // disagree.
    _positive = (ek::Random::arc4random() & 1) == 0;
    _result =
        addSprite(_device, _positive ? "Preganancy_Meter_3.png" : "Preganancy_Meter_4.png", deviceCentre);
    _result->setVisible(false);
    _wetMark = addSprite(_device, "Preganancy_Meter_5.png", deviceCentre);
    _wetMark->setOpacity(0);

    _drop = addSprite("Preganancy_Drop.png", ek::Vec2(346, 444));
    _drop->setAnchorPoint(ek::Vec2(0.5f, 1.0f));
    // Scale 0 hides the drop until the squeeze; with the anchor at its top edge it then grows
    // downwards from the tip.
    _drop->setScale(0);

    _dropper = addSprite("Preganancy_Dropper_1.png", ek::Vec2(475, 525));
    _dropper->setOpacity(kNotSqueezed);
    _bulb = addSprite(_dropper, "Preganancy_Dropper_2.png", ek::Vec2(0, 0));
    // The bulb scales about its lower left corner, so the squeeze shrinks it into that corner.
    _bulb->setAnchorPoint(ek::Vec2(0, 0));
    const ek::Size dropper = _dropper->getContentSize();
    const ek::Vec2 dropperCentre(dropper.width / 2, dropper.height / 2);
    addSprite(_dropper, "Preganancy_Dropper_3.png", dropperCentre);
    _dropperTip = addSprite(_dropper, "Preganancy_Dropper_4.png", dropperCentre);

    createTimerPanel();

    _resultLabel = ek::Label::createWithTTF(_positive ? "Positive" : "Negative", "digifaw_0.ttf", 30);
    if (!_resultLabel) return false;
    _resultLabel->setPosition(695, 408);
    _resultLabel->setTextColor(_positive ? ek::Color4B(0, 255, 0, 255) : ek::Color4B(255, 0, 0, 255));
    _resultLabel->setVisible(false);
    addChild(_resultLabel);
    // The blink, 0.8 s a round, runs from the start. The label is held back by visibility rather
    // than opacity, because the fades keep rewriting the opacity.
    _resultLabel->runAction(ek::RepeatForever::create(ek::Sequence::create(
        ek::FadeIn::create(0.3f), ek::DelayTime::create(0.2f), ek::FadeOut::create(0.3f))));

    _hint = MasterHintAnimation::create();
    if (!_hint) return false;
    addChild(_hint, 10);
    _hint->ShowRoundHint(ek::Vec2(529, 570), 0);
    return true;
}

void PreganancyCheckUp::touchBegan() {
    // The dropper stands at x 475, so the x test leaves out touches on its left part.
    if (hits(_dropper) && lastTouch.x > 476 && _dropper->getOpacity() == kNotSqueezed) {
        squeezeDropper();
    } else if (hits(_deviceScreen) && _dropper->getOpacity() == kSqueezed) {
        readDevice();
    }
}

void PreganancyCheckUp::squeezeDropper() {
    CommonToolTapSFX();
    _hint->HideHint();
    _bulb->runAction(ek::ScaleTo::create(0.3f, 0));
    _dropperTip->runAction(frameAnimation(
        {"Preganancy_Dropper_4.png", "Preganancy_Dropper_5.png", "Preganancy_Dropper_4.png"}, 0.1f));
    // Set at once, not when the drop lands, so the dropper is already spent and the device is the
    // next to answer.
    _dropper->setOpacity(kSqueezed);
    switchInputOff();
    // Growing takes 0.3 s and falling 1 s. Input comes back in the closing callback, after the
    // drop is hidden, so the device can't be read before it is wet.
    _drop->runAction(ek::Sequence::create(ek::EaseBounceInOut::create(ek::ScaleTo::create(0.3f, 1.0f)),
                                          ek::MoveTo::create(1.0f, ek::Vec2(336, 358)), ek::Hide::create(),
                                          ek::CallFunc::create([this] {
                                              playSFX("drop.mp3");
                                              switchInputOn();
                                              _wetMark->runAction(ek::FadeIn::create(0.23f));
                                              _hint->ShowRoundHint(ek::Vec2(527, 329), 0);
                                          })));
}

void PreganancyCheckUp::readDevice() {
    playSFX("machine on off.mp3");
    _resultLabel->setVisible(true);
    _hint->HideHint();
    switchInputOff();
    _result->setVisible(true);
    // Both waits are in one sequence, which fixes the order: the burst at 2 s, the report at 4 s.
    dimBackground->runAction(ek::Sequence::create(
        ek::DelayTime::create(2.0f), ek::CallFunc::create([this] { completeTask(ek::Vec2(580, 461)); }),
        ek::DelayTime::create(2.0f), reportAction(true)));
}
