/*
 * Plays a one-tap activity. buildActivity() lays out the bottle, the drip and the tap wheel, and
 * setCharacter() adds the mother's picture. The first touch on the wheel starts its turn, the drip
 * and the drop sounds side by side, then leaves the burst and the report to runSuccess(). The
 * wheel's opacity doubles as the mark that the tap has been used.
 */
#include "activities/BloodBottle.h"

#include <string>

#include "actions/Actions.h"
#include "actions/Animate.h"
#include "characters/Character.h"
#include "core/Effects.h"
#include "core/Sounds.h"
#include "scene/Create.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"

namespace {
const char* const kWheelTop = "Ph3_BloodBottle_BloodTapUpPart.png";
const char* const kWheelTopTurned = "Ph3_BloodBottle_BloodTapUpPart2.png";
}  // namespace

BloodBottle* BloodBottle::create() {
    return ek::createWithInit<BloodBottle>();
}

bool BloodBottle::buildActivity() {
    addSprite("StretchCream_Popup.png", ek::Vec2(581, 462));
    createTimerPanel();
    CreatePlayArea();
    return true;
}

void BloodBottle::CreatePlayArea() {
    addSprite("Ph3_BloodBottle_BloodBottleShadow.png", ek::Vec2(434, 442));
    _blood = AddParticle(this, "Bloodparticle.plist", ek::Vec2(415, 390), true, false, 0);
    addSprite("Ph3_BloodBottle_BloodBottle.png", ek::Vec2(410, 489));
    addSprite("Ph3_BloodBottle_BloodBottlePipe.png", ek::Vec2(512, 218));
    // Sprites with the same z are drawn in the order they were added, so the blood goes in before
    // the bottle at the same point and shows behind it.
    addSprite("Ph3_BloodBottle_SmallBlood.png", ek::Vec2(414, 283));
    addSprite("Ph3_BloodBottle_SmallBottle.png", ek::Vec2(414, 283));
    _wheel = addSprite("Ph3_BloodBottle_BloodTap.png", ek::Vec2(321, 385));
    const ek::Size wheel = _wheel->getContentSize();
    _wheelTop = addSprite(_wheel, kWheelTop, ek::Vec2(wheel.width / 2, wheel.height / 2));
    _hint = addSprite("IndicationHand.png", _wheel->getPosition() + ek::Vec2(30, -70));
    _hint->runAction(pulseForever(1.1f, 0.4f));
}

void BloodBottle::setCharacter(Character* mother) {
    ActivityPopup::setCharacter(mother);
    // Only the first call adds the bed and the mother, so a repeated call does not stack a second
    // pair over them.
    if (!_mother) CreateCharacter(mother ? mother->kind : 0);
}

void BloodBottle::CreateCharacter(int kind) {
    addSprite("Ph3_BloodBottle_CharBed.png", ek::Vec2(736, 447));
    const char* name = motherName(kind);
    // motherName() gives null for kinds other than 1, 2 and 4, and 0 stands in for a null mother;
    // both cases show the "Vevivo" picture.
    _mother =
        addSprite(std::string("Ph3_BloodBottle_") + (name ? name : "Vevivo") + ".png", ek::Vec2(736, 447));
}

void BloodBottle::touchBegan() {
    // Full opacity means the tap is unused. After the first touch it is 254, so later touches stop
    // here and cannot start a second ending.
    if (!boxHolds(_wheel) || _wheel->getOpacity() != 255) return;
    ek::Animate* turn = frameAnimation({kWheelTopTurned, kWheelTop, kWheelTopTurned}, 0.1f);
    if (turn) {
        // One pass of three pictures takes 0.3 s, so three passes take 0.9 s. The callback then
        // sets the turned picture, so the wheel rests in that position.
        _wheelTop->runAction(
            ek::Sequence::create(ek::Repeat::create(turn, 3), ek::CallFuncN::create([](ek::Node* top) {
                                     static_cast<ek::Sprite*>(top)->setTexture(kWheelTopTurned);
                                 })));
    }
    _hint->stopAllActions();
    _hint->setOpacity(0);
    _hint->setPosition(ek::Vec2(100000, 100000));
    playSFXX("wheel scroll.mp3");
    // One step below full opacity cannot be told by eye, but it fails the test at the top of this
    // method.
    _wheel->setOpacity(254);
    if (_blood) _blood->resetSystem();
    // Ten rounds of 0.5 s last 5 s, the same as the 3 s and 2 s waits of runSuccess() below, so
    // the drops are heard until the report. The action runs on the popup itself and ends with it.
    runAction(ek::Repeat::create(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([] {
                                                          playSFXX("blood drop.mp3");
                                                      })),
                                 10));
    // The countdown still runs for the first 3 s, so a tap at 17.5 s is too late: the time-out at
    // 20 s comes before the burst due at 20.5 s.
    runSuccess(3.0f, 2.0f, true);
}
