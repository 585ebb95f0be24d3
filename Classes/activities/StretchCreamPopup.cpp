/*
 * Turns finger movement over the cream into progress and ends the task when the cream is spread.
 * buildActivity stacks the blob, the spread layer and the hint; touchMoved advances both layers,
 * whose opacity and scale are the only record of progress. Once the spread is full size,
 * touchMoved hands over to massageDone, which runs the closing sequence.
 */
#include "activities/StretchCreamPopup.h"

#include "actions/Actions.h"
#include "audio/AudioEngine.h"
#include "core/Sounds.h"
#include "scene/Create.h"
#include "scene/Sprite.h"

StretchCreamPopup* StretchCreamPopup::create() {
    return ek::createWithInit<StretchCreamPopup>();
}

bool StretchCreamPopup::buildActivity() {
    addSprite("StretchCream_Popup.png", ek::Vec2(581, 462));
    motherArt = addSprite("StretchCream_CHaracter_1.png", ek::Vec2(580, 461));
    motherFormat = "StretchCream_CHaracter_%d.png";
    _blob = addSprite("StretchCream_1.png", ek::Vec2(596, 447));
    _blob->setScale(1);
    _blob->setOpacity(255);
    _spread = addSprite("StretchCream_2.png", ek::Vec2(597, 445));
    _spread->setAnchorPoint(ek::Vec2(0.6f, 0.6f));
    _spread->setScale(0.2f);
    _spread->setOpacity(0);
    _hint = addSprite("Common_Hint2.png", ek::Vec2(596, 447), 10);
    _hint->setTag(0);
    _hint->runAction(turnForever());
    _hint->runAction(pulseForever(0.9f));
    createTimerPanel();
    return true;
}

void StretchCreamPopup::touchMoved() {
    if (!hits(_blob)) return;
    // The wait has no effect of its own: while it runs the action count is above 0, which keeps
    // the sound from restarting on every move.
    if (_blob->getNumberOfRunningActions() == 0) {
        _creamSound = playSFX("cream apply.mp3");
        _blob->runAction(ek::DelayTime::create(1.5f));
    }
    _hint->setVisible(false);
    // Steps of 5 from 255 land exactly on 0, where this test stops them. One more would wrap the
    // 8-bit values: the blob from 0 to 251, the spread from 255 to 4.
    if (_blob->getOpacity() >= 2) {
        _spread->setOpacity(static_cast<uint8_t>(_spread->getOpacity() + 5));
        _blob->setOpacity(static_cast<uint8_t>(_blob->getOpacity() - 5));
    }
    if (_spread->getScaleX() < 1) {
        _spread->setScale(static_cast<float>(static_cast<double>(_spread->getScaleX()) + 0.005));
        _blob->setScale(static_cast<float>(static_cast<double>(_blob->getScaleX()) + 0.005));
        return;
    }
    massageDone();
}

void StretchCreamPopup::massageDone() {
    ek::AudioEngine::getInstance()->stopEffect(_creamSound);
    _spread->setOpacity(255);
    _blob->setOpacity(0);
    switchInputOff();
    _spread->runAction(ek::FadeOut::create(1.0f));
    // The first wait equals the fade time, so the burst comes when the spread is gone.
    dimBackground->runAction(ek::Sequence::create(
        ek::DelayTime::create(1.0f), ek::CallFunc::create([this] { completeTask(ek::Vec2(580, 461)); }),
        ek::DelayTime::create(2.0f), reportAction(true)));
}

void StretchCreamPopup::touchEnded() {
    _hint->setVisible(true);
    ek::AudioEngine::getInstance()->stopEffect(_creamSound);
    _blob->stopAllActions();
}
