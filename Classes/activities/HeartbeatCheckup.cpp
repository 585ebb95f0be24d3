/*
 * Runs a tap-driven check in which one sprite, the marker, carries the progress: its tag is the
 * count and its position is the next place to listen. A tap is counted in touchBegan, which queues
 * a short delayed step on the marker; that step moves the marker down and calls tapCheck, which
 * ends the check at the fourth count. The heart's sound and animation start and stop as a pair,
 * and the stop relies on the sound id saved by the start.
 */
#include "activities/HeartbeatCheckup.h"

#include "actions/Actions.h"
#include "actions/Animate.h"
#include "audio/AudioEngine.h"
#include "core/Effects.h"
#include "core/Sounds.h"
#include "scene/Create.h"
#include "scene/Sprite.h"

namespace {
const ek::Vec2 kStethoscopeHome(842, 315);
}

HeartbeatCheckup* HeartbeatCheckup::create() {
    return ek::createWithInit<HeartbeatCheckup>();
}

bool HeartbeatCheckup::buildActivity() {
    addSprite("StethoScope_Popup.png", ek::Vec2(581, 462));
    motherArt = addSprite("StethoScope_Character_1.png", ek::Vec2(581, 462));
    motherFormat = "StethoScope_Character_%d.png";
    addSprite("StethoScope_HeartBox.png", ek::Vec2(807, 578));
    _heartDisplay = addSprite("StethoScope_Heart_1.png", ek::Vec2(807, 578));
    _stethoscope = addSprite("ToolStethoscope.png", kStethoscopeHome, 10);
    _stethoscope->setAnchorPoint(ek::Vec2(0.5f, 0.9f));

    _marker = addSprite("Common_Hint.png", ek::Vec2(578, 441), 10);
    _marker->setTag(0);
    _marker->runAction(pulseForever(0.9f));
    const ek::Size marker = _marker->getContentSize();
    ek::Sprite* hand =
        addSprite(_marker, "TappedHand.png", ek::Vec2(marker.width / 2, marker.height / 2), 10);
    hand->setAnchorPoint(ek::Vec2(0.12f, 0.92f));
    hand->runAction(pulseForever(0.8f));

    createTimerPanel();
    return true;
}

void HeartbeatCheckup::touchBegan() {
    if (!hits(_marker)) return;
    playSFX("stethoscop tap.mp3");
    _marker->setVisible(false);
    // The running-action count doubles as the beating flag, so later taps neither stack a second
    // animation nor overwrite the sound id that StopHeartbeat needs.
    if (_heartDisplay->getNumberOfRunningActions() == 0) StartHeartbeat();
    _marker->setTag(_marker->getTag() + 1);
    // Captured by value for the delayed step, which works from the tapped place: the four taps
    // fall at y 441, 411, 381 and 351.
    const ek::Vec2 tappedAt = _marker->getPosition();
    _stethoscope->setPosition(tappedAt);
    _marker->runAction(
        ek::Sequence::create(ek::DelayTime::create(0.2f), ek::CallFunc::create([this, tappedAt] {
                                 _marker->setPosition(tappedAt.x, tappedAt.y - 30);
                                 tapCheck();
                                 _marker->setVisible(true);
                             })));
}

void HeartbeatCheckup::tapCheck() {
    if (_marker->getTag() < 4) return;
    // Moved far off screen because the callback that called this makes the marker visible again
    // straight afterwards.
    _marker->setPosition(100000, 100000);
    switchInputOff();
    StopHeartbeat();
    ToolExit(0, _stethoscope, kStethoscopeHome, true);
    completeTask(ek::Vec2(580, 461));
    dimBackground->runAction(ek::Sequence::create(ek::DelayTime::create(1.0f), reportAction(true)));
}

void HeartbeatCheckup::StartHeartbeat() {
    _heartSound = playSFX("heart beat.mp3");
    _heartDisplay->runAction(ek::RepeatForever::create(
        frameAnimation({"StethoScope_Heart_1.png", "StethoScope_Heart_2.png", "StethoScope_Heart_3.png",
                        "StethoScope_Heart_2.png", "StethoScope_Heart_1.png"},
                       0.2f)));
}

void HeartbeatCheckup::StopHeartbeat() {
    ek::AudioEngine::getInstance()->stopEffect(_heartSound);
    _heartDisplay->stopAllActions();
    // Stopping midway can leave frame 2 or 3 on show, so the resting frame is put back.
    _heartDisplay->setTexture(std::string("StethoScope_Heart_1.png"));
}
