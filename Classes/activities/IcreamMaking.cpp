/*
 * Builds a machine, a cone and a switch, then lets one tap start everything else on timers. The
 * fill action on the progress timer is the clock for the pour: its closing callback stops both the
 * particle and the looping sound, using the id saved at the tap. The success sequence runs on its
 * own delay from the same tap.
 */
#include "activities/IcreamMaking.h"

#include <string>

#include "actions/Actions.h"
#include "core/Effects.h"
#include "core/Sounds.h"
#include "scene/Create.h"
#include "scene/ParticleSystem.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

namespace {
const ek::Vec2 kConeAt(586, 322);
}

IcreamMaking* IcreamMaking::create() {
    return ek::createWithInit<IcreamMaking>();
}

bool IcreamMaking::buildActivity() {
    addSprite("IcreamPopup.png", ek::Vec2(580, 388));
    addSprite("Icream_Machine.png", ek::Vec2(553, 506));
    _switch = addSprite("IcreamPopup_switchOff.png", ek::Vec2(555, 573), 2);
    addSprite("IcreamPopup_ConeBack.png", kConeAt);
    _pour = AddParticle(this, "IceCream.plist", ek::Vec2(553, 417), true, false, 0);
    ek::Sprite* fill = ek::Sprite::create("IcreamPopup_Cone_IceCream.png");
    // If the picture can't be created, an empty sprite takes its place, so the timer still has a
    // source and can still time the pour.
    if (!fill) fill = ek::Sprite::create();
    _iceCream = ek::ProgressTimer::create(fill);
    if (_iceCream) {
        _iceCream->setType(ek::ProgressTimer::Type::BAR);
        // The midpoint at the bottom edge and a change rate in y alone make the bar grow upwards
        // at full width.
        _iceCream->setMidpoint(ek::Vec2(0.5f, 0));
        _iceCream->setBarChangeRate(ek::Vec2(0, 1));
        _iceCream->setPercentage(0);
        _iceCream->setPosition(kConeAt);
        addChild(_iceCream);
    }
    addSprite("IcreamPopup_ConeUp.png", kConeAt);
    createTimerPanel();
    _hint = addSprite("IndicationHand.png", _switch->getPosition(), 15);
    _hint->setAnchorPoint(ek::Vec2(0.2f, 0.9f));
    _hint->runAction(pulseForever(1.1f, 0.4f));
    return true;
}

void IcreamMaking::touchBegan() {
    // The flag is set once and not cleared here; a second pass would start another loop and lose
    // the id of the first, which could then not be stopped.
    if (!boxHolds(_switch) || _switchedOn) return;
    if (_pour) _pour->resetSystem();
    TapEffect(_switch);
    playSFX("ice cream machine on off.mp3");
    _hint->stopAllActions();
    _hint->setOpacity(0);
    _hint->setPosition(ek::Vec2(100000, 100000));
    _pourSound = playLoop("ice cream pour.mp3");
    _switch->setTexture(std::string("IcreamPopup_SwitchOn.png"));
    _switchedOn = true;
    if (_iceCream) {
        _iceCream->runAction(
            ek::Sequence::create(ek::ProgressTo::create(2.5f, 100), ek::CallFunc::create([this] {
                                     if (_pour) _pour->stopSystem();
                                     stopLoop(_pourSound);
                                 })));
    }
    // Counted from the tap, so it comes 0.5 s after the 2.5 s fill has ended the pour.
    runSuccess(3.0f, 2.0f, true);
}
