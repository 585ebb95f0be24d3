/*
 * Moves a meter by touch to a fixed spot, then runs a timed reading that needs no further touch.
 * touchBegan and touchMoved carry the meter; the drop starts two action sequences, one on the
 * blood drop and one on the meter, and the meter's ends in startReading. From there the label's
 * own actions do the counting, stop the sound and make the report.
 */
#include "activities/DiabetesCheckup.h"

#include <cmath>
#include <string>

#include "actions/Actions.h"
#include "core/Effects.h"
#include "core/MasterHintAnimation.h"
#include "core/Sounds.h"
#include "platform/Seams.h"
#include "scene/Create.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace {
const ek::Vec2 kMeterHome(483, 369);
const ek::Vec2 kDropSpot(345, 520);
const ek::Vec2 kHandFrom(465, 378);
const ek::Vec2 kHandTo(500, 583);
}  // namespace

DiabetesCheckup* DiabetesCheckup::create() {
    return ek::createWithInit<DiabetesCheckup>();
}

bool DiabetesCheckup::buildActivity() {
    addSprite("BloodCheckUp_Popup.png", ek::Vec2(581, 462));
    motherArt = addSprite("BloodCheckUp_Fingure_1.png", ek::Vec2(685, 474));
    motherFormat = "BloodCheckUp_Fingure_%d.png";
    _bloodDrop = addSprite("BloodCheckUp_BloodDot.png", ek::Vec2(504, 582));
    _bloodDrop->setScale(0);
    _meter = addSprite("BloodCheckUp_Meter.png", kMeterHome);
    const ek::Size meter = _meter->getContentSize();
    ek::Sprite* display =
        addSprite(_meter, "BloodCheckUp_MeterDisplay.png", ek::Vec2(meter.width / 2, meter.height / 2));

    _reading = ek::Label::createWithTTF("", "Coalition_v2.ttf", 25);
    // A label that could not be made fails the whole build, so the other methods use _reading
    // unchecked.
    if (!_reading) return false;
    _reading->setPosition(182, 118);
    _reading->setTextColor(ek::Color4B::WHITE);
    _reading->setRotation(-20);
    _reading->setTag(1);
    display->addChild(_reading, 10);

    createTimerPanel();
    _hint = MasterHintAnimation::create();
    if (!_hint) return false;
    addChild(_hint, 4);
    _hint->ShowHandHint(0.5f, kHandFrom, kHandTo);
    return true;
}

void DiabetesCheckup::touchBegan() {
    if (!hits(_meter)) return;
    TapSound();
    _dragging = true;
    _meter->setPosition(lastTouch);
    _meter->setLocalZOrder(100);
    _hint->HideHint();
    _hint->ShowRoundHint(ek::Vec2(491, 581), 0);
}

void DiabetesCheckup::touchMoved() {
    if (!_dragging) return;
    _meter->setPosition(lastTouch);
    const ek::Vec2 at = _meter->getPosition();
    // The test is a square around the spot, edges included: a meter at (390, 560) is 45 and 40
    // away and drops, one at (400, 520) is 55 away on x and does not.
    if (std::fabs(at.x - kDropSpot.x) > 50 || std::fabs(at.y - kDropSpot.y) > 50) return;

    CommonPutSFX();
    _hint->HideHint();
    // Cleared so that a lift after the drop does not send the meter home through touchEnded.
    _dragging = false;
    switchInputOff();
    // The 0.3 s wait matches the meter's move, so the drop grows once the meter has arrived and is
    // full size at 0.6 s, when startReading is due.
    _bloodDrop->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f), ek::ScaleTo::create(0.3f, 1.0f)));
    _meter->runAction(ek::Sequence::create(
        ek::MoveTo::create(0.3f, kDropSpot), ek::CallFunc::create([] { playSFX("machine on off.mp3"); }),
        ek::DelayTime::create(0.3f), ek::CallFunc::create([this] { startReading(); })));
}

void DiabetesCheckup::touchEnded() {
    if (!_dragging) return;
    _dragging = false;
    ToolExit(0, _meter, kMeterHome, true);
    _hint->ShowHandHint(0.5f, kHandFrom, kHandTo);
}

void DiabetesCheckup::startReading() {
    _countdownSound = playLoop("blood check machine countdown.mp3");
    const unsigned count = ek::Random::arc4random() % 190 + 11;
    ek::Label* label = _reading;
    ek::FiniteTimeAction* showNext =
        ek::Sequence::create(ek::DelayTime::create(0.01f), ek::CallFunc::create([label] {
                                 label->setString(std::to_string(label->getTag()));
                                 label->setTag(label->getTag() + 1);
                             }));
    // Each round shows the tag and then raises it, so a count of 11 shows 1 to 11 and leaves the
    // tag at 12. At 0.01 s a round, counts of 11 to 200 take about 0.11 to 2 s.
    _reading->runAction(ek::Sequence::create(ek::Repeat::create(showNext, count),
                                             ek::CallFunc::create([this] {
                                                 stopLoop(_countdownSound);
                                                 completeTask(ek::Vec2(580, 461));
                                             }),
                                             ek::DelayTime::create(2.0f), reportAction(false)));
}
