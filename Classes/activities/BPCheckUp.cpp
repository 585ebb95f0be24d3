/*
 * Plays a pumping game in which each accepted press raises a meter, and pumpCheck(), at the end of
 * the rise, chooses between holding, sinking back and finishing. The rise, the sinking and the
 * ending all run as actions on _meterBar, so a new pump can cancel whatever the last one left
 * behind. The bar itself holds the game's state: its percentage is the reading and its tag the
 * pump count.
 */
#include "activities/BPCheckUp.h"

#include "actions/Actions.h"
#include "actions/Animate.h"
#include "core/Sounds.h"
#include "platform/Seams.h"
#include "scene/Create.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

namespace {
const ek::Vec2 kPanel(581, 462);
}

BPCheckUp* BPCheckUp::create() {
    return ek::createWithInit<BPCheckUp>();
}

bool BPCheckUp::buildActivity() {
    addSprite("BPCheckup_Popup.png", kPanel);
    motherArt = addSprite("CharacterHand_1.png", ek::Vec2(474, 545));
    motherFormat = "CharacterHand_%d.png";
    addSprite("BPMachine_2.png", ek::Vec2(778, 476));
    addSprite("BPMachine_Meter_1.png", ek::Vec2(739, 467));
    _meterDial = addSprite("BPMachine_Meter_2.png", ek::Vec2(740, 448));

    ek::Sprite* meterPicture = ek::Sprite::create("BPMachine_Meter_3.png");
    if (!meterPicture) meterPicture = ek::Sprite::create();
    _meterBar = ek::ProgressTimer::create(meterPicture);
    if (!_meterBar) return false;
    _meterBar->setType(ek::ProgressTimer::Type::BAR);
    _meterBar->setMidpoint(ek::Vec2(0.5f, 0));
    _meterBar->setBarChangeRate(ek::Vec2(0, 1));
    const ek::Size dial = _meterDial->getContentSize();
    _meterBar->setPosition(dial.width / 2, dial.height / 2);
    _meterBar->setPercentage(0);
    _meterDial->addChild(_meterBar);

    addSprite("BPMachine_1.png", ek::Vec2(571, 419));
    _pump = addSprite("BPMachine_Meter_Press_1.png", ek::Vec2(345, 318));
    createTimerPanel();

    _hint = addSprite("Common_Hint.png", ek::Vec2(328, 321), 5);
    _hint->runAction(turnForever());
    _hint->runAction(pulseForever(0.8f));

    // The remainder is 0 to 21, so the target is a whole number: a draw of 1000 leaves 10 and
    // gives 49.
    _targetPressure = static_cast<float>(ek::Random::arc4random() % 22 + 39);
    return true;
}

void BPCheckUp::touchBegan() {
    if (!hits(_pump) || _pump->getNumberOfRunningActions() != 0) return;
    playSFX("blood pressure.mp3");
    const char* up = "BPMachine_Meter_Press_1.png";
    const char* down = "BPMachine_Meter_Press_2.png";
    _pump->runAction(frameAnimation({up, down, down, up, down, down, up}, 0.05f));
    _hint->setVisible(false);
    _meterBar->stopAllActions();
    // The tag starts at -1, so the sixth pump makes it 5, the least pumpCheck() accepts. It rises
    // before the meter does, so a pump whose rise is cut short still counts.
    _meterBar->setTag(_meterBar->getTag() + 1);
    // The goal builds on where the bar stands now, not on the last goal. A second pump halfway
    // through the first rise starts from 10 and aims at 30, not 40.
    const float reading = _meterBar->getPercentage() + 20;
    _meterBar->runAction(ek::Sequence::create(ek::DelayTime::create(0.1f),
                                              ek::ProgressTo::create(0.5f, reading),
                                              ek::CallFunc::create([this] { pumpCheck(); })));
}

void BPCheckUp::pumpCheck() {
    _hint->setVisible(true);
    // Up to the fifth pump the meter just holds its level, with neither a finish nor a sinking.
    if (_meterBar->getTag() < 5) return;
    const float reading = _meterBar->getPercentage();
    if (reading < _targetPressure) {
        // With a target of 49, a reading of 42 sinks to 37. The next pump stops this action and
        // starts from wherever the bar has got to.
        _meterBar->runAction(ek::ProgressTo::create(1.0f, reading - 5));
        return;
    }
    _hint->setVisible(false);
    // Input has to be off before the ending starts: one more pump would call stopAllActions() on
    // the bar and drop the report with it.
    switchInputOff();
    _meterBar->runAction(ek::Sequence::create(ek::ProgressTo::create(1.0f, _targetPressure),
                                              ek::CallFunc::create([this] { completeTask(kPanel); }),
                                              ek::DelayTime::create(2.0f), reportAction(false)));
}
