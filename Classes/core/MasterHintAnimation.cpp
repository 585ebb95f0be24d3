#include "core/MasterHintAnimation.h"

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "scene/Create.h"
#include "scene/Sprite.h"

namespace {

const ek::Vec2 kParked(100000, 100000);

ek::Sprite* spriteOrEmpty(const char* file) {
    ek::Sprite* sprite = ek::Sprite::create(file);
    return sprite ? sprite : ek::Sprite::create();
}

ek::FiniteTimeAction* handPulse(unsigned times) {
    return ek::Repeat::create(
        ek::Sequence::create(ek::ScaleTo::create(0.2f, 1.1f), ek::ScaleTo::create(0.1f, 1.0f)), times);
}

}  // namespace

MasterHintAnimation* MasterHintAnimation::create() {
    return ek::createWithInit<MasterHintAnimation>();
}

bool MasterHintAnimation::init() {
    if (!ek::Layer::init()) return false;
    _hand = spriteOrEmpty("IndicationHand.png");
    _marker = spriteOrEmpty("Common_Indication_Round.png");
    for (ek::Sprite* sprite : {_hand, _marker}) {
        if (!sprite) return false;
        sprite->setPosition(kParked);
        addChild(sprite, 99);
    }
    return true;
}

void MasterHintAnimation::ShowHandHint(float delay, ek::Vec2 from, ek::Vec2 to) {
    _hand->stopAllActions();
    _hand->setPosition(kParked);
    _hand->setScale(1.0f);
    const float travel = from.distance(to) * 0.005f;
    _hand->runAction(ek::Sequence::create(
        ek::DelayTime::create(delay),
        ek::RepeatForever::create(ek::Sequence::create(
            ek::Place::create(from), ek::Show::create(), handPulse(1), ek::MoveTo::create(travel, to),
            handPulse(2), ek::Hide::create(), ek::DelayTime::create(0.3f)))));
}

void MasterHintAnimation::ShowRoundHint(ek::Vec2 position, float delay) {
    _marker->stopAllActions();
    _marker->setScale(1.0f);
    _marker->setVisible(true);
    _marker->runAction(
        ek::Sequence::create(ek::DelayTime::create(delay), ek::Place::create(position),
                             ek::RepeatForever::create(ek::Sequence::create(
                                 ek::EaseBounceInOut::create(ek::ScaleTo::create(0.3f, 0.7f)),
                                 ek::EaseBounceInOut::create(ek::ScaleTo::create(0.2f, 1.0f))))));
}

void MasterHintAnimation::HideHint() {
    for (ek::Sprite* sprite : {_hand, _marker}) {
        sprite->stopAllActions();
        sprite->setScale(1.0f);
        sprite->setPosition(kParked);
    }
}
