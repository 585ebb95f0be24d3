/*
 * Shows tutorial hints with four sprites that are made once in init and used again for each hint.
 * A show call stops the sprite's old actions, sets it up and starts a new sequence, so the latest
 * call wins. Hand drags and blinks share one sprite, and the moving and pulsing arrows share
 * another, so hints of such a pair replace each other. Hiding stops the actions and parks the
 * sprite far away; it stays a child of the layer.
 */
#include "core/HintAnimation.h"

#include "actions/Actions.h"
#include "core/ScreenHooks.h"
#include "scene/Create.h"
#include "scene/Sprite.h"

namespace {

const ek::Vec2 kParkedFar(1000000.0f, 1000000.0f);
const ek::Vec2 kParkedNear(10000.0f, 10000.0f);
constexpr int kArrowZ = 20;
// Far above the arrow's 20, so the marker is drawn over the layer's other sprites.
constexpr int kMarkerZ = 100000;
constexpr float kFadeIn = 0.2f;
// Added to both ends of the one-way drag; the two-way drag uses its points as given.
constexpr float kHandXShift = 50.0f;

// An image that does not load gives an empty sprite, so the other methods can use the members
// without a null check.
ek::Sprite* makeSprite(const char* file) {
    ek::Sprite* sprite = ek::Sprite::create(file);
    return sprite ? sprite : ek::Sprite::create();
}

void park(ek::Sprite* sprite, const ek::Vec2& place) {
    // Stopping comes first and also ends a hint still in its delay; otherwise a pending move or
    // place step would bring the sprite back.
    sprite->stopAllActions();
    sprite->setPosition(place);
}

}  // namespace

HintAnimation* HintAnimation::create() {
    return ek::createWithInit<HintAnimation>();
}

ek::Scene* HintAnimation::scene() {
    ek::Scene* scene = ek::Scene::create();
    if (!scene) return nullptr;
    // If the layer cannot be made, the scene is still returned, without it.
    if (HintAnimation* layer = create()) scene->addChild(layer);
    scene->scheduleOnce([](float) { addHouseAds(nullptr); }, 0.3f, "AddLocalAds");
    return scene;
}

bool HintAnimation::init() {
    if (!ek::Layer::init()) return false;
    _hand = makeSprite("IndicationHand.png");
    _marker = makeSprite("Common_Indication_Round.png");
    for (ek::Sprite* sprite : {_hand, _marker}) {
        sprite->setScale(1.0f);
        // These two start transparent and are brought in by fade actions; the tap hand below is
        // hidden by its visible flag instead.
        sprite->setOpacity(0);
        sprite->setPosition(kParkedFar);
        addChild(sprite);
    }
    _tapHand =
        _hand->getTexture() ? ek::Sprite::createWithTexture(_hand->getTexture()) : ek::Sprite::create();
    // The anchor is the top left corner, so that corner sits on the given position and stays put
    // while the hand is scaled.
    _tapHand->setAnchorPoint(ek::Vec2(0.0f, 1.0f));
    _tapHand->setVisible(false);
    _tapHand->setPosition(kParkedFar);
    addChild(_tapHand);
    _arrow = makeSprite("Common_ArrowIndication.png");
    _arrow->setPosition(kParkedNear);
    addChild(_arrow, kArrowZ);
    return true;
}

// Direction 2 is (15, 0), so an arrow at (100, 200) swings to (115, 200) and back. Outside 0 to 7
// the offset is zero and the arrow stands still.
ek::Vec2 HintAnimation::directionOffset(int direction) {
    static const ek::Vec2 kOffsets[8] = {{0, -15},   {0, 15},  {15, 0},   {-15, 0},
                                         {-15, -15}, {15, 15}, {15, -15}, {-15, 15}};
    return direction >= 0 && direction < 8 ? kOffsets[direction] : ek::Vec2();
}

void HintAnimation::ShowArrowHint(ek::Vec2 position, float rotation, float delay, int direction) {
    _arrow->stopAllActions();
    _arrow->setRotation(rotation);
    const ek::Vec2 end = position + directionOffset(direction);
    ek::Sprite* arrow = _arrow;
    // An endless action has no length to fit inside a sequence, so the callback starts it as a
    // separate action on the same sprite. stopAllActions ends it whether it is still waiting or
    // already swinging.
    _arrow->runAction(
        ek::Sequence::create(ek::DelayTime::create(delay), ek::Place::create(position),
                             ek::CallFunc::create([arrow, position, end] {
                                 arrow->runAction(ek::RepeatForever::create(ek::Sequence::create(
                                     ek::MoveTo::create(0.5f, end), ek::MoveTo::create(0.5f, position))));
                             })));
}

void HintAnimation::HideArrowHint() {
    park(_arrow, kParkedNear);
}

// With x1 100 and x2 300 the hand moves from 150 to 350. It is hidden while it goes back to the
// start, so the return is not seen. A round lasts the duration plus 0.2 s: 3 repeats of 2 s take
// 6.6 s after the delay and fade, and then the hand is parked.
void HintAnimation::OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeats,
                                        int duration) {
    _hand->stopAllActions();
    _hand->setRotation(static_cast<float>(_rotation));
    const ek::Vec2 start(x1 + kHandXShift, y1);
    _hand->setPosition(start);
    _hand->runAction(ek::Sequence::create(
        ek::DelayTime::create(delay), ek::FadeIn::create(kFadeIn),
        ek::Repeat::create(ek::Sequence::create(ek::MoveTo::create(static_cast<float>(duration),
                                                                   ek::Vec2(x2 + kHandXShift, y2)),
                                                ek::Hide::create(), ek::Place::create(start),
                                                ek::DelayTime::create(0.2f), ek::Show::create()),
                           repeats > 0 ? static_cast<unsigned>(repeats) : 0u),
        ek::Place::create(kParkedNear)));
}

void HintAnimation::TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeats,
                                        int duration) {
    _hand->stopAllActions();
    _hand->setRotation(static_cast<float>(_rotation));
    // A one-way drag may have been stopped between its hide and show steps, which leaves the hand
    // invisible.
    _hand->setVisible(true);
    _hand->setPosition(x1, y1);
    const float seconds = static_cast<float>(duration);
    // The duration is for one leg, so a round takes twice that. The hand is not parked at the end:
    // it rests at the first point until it is hidden or used again. A negative repeat count is
    // taken as 0, since the cast to unsigned would turn -1 into billions of rounds.
    _hand->runAction(ek::Sequence::create(
        ek::DelayTime::create(delay), ek::FadeIn::create(kFadeIn),
        ek::Repeat::create(ek::Sequence::create(ek::MoveTo::create(seconds, ek::Vec2(x2, y2)),
                                                ek::MoveTo::create(seconds, ek::Vec2(x1, y1))),
                           repeats > 0 ? static_cast<unsigned>(repeats) : 0u)));
}

void HintAnimation::ShowTapHintHand(ek::Vec2 position, float rotation, float delay) {
    _tapHand->stopAllActions();
    _tapHand->setVisible(false);
    _tapHand->setRotation(rotation);
    _tapHand->setPosition(position);
    ek::Sprite* hand = _tapHand;
    // One pulse takes 0.3 + 0.1 + 0.3 + 0.3 = 1 s. The scales are absolute, so a restart in
    // mid-pulse does not add up.
    _tapHand->runAction(
        ek::Sequence::create(ek::DelayTime::create(delay), ek::Show::create(), ek::CallFunc::create([hand] {
                                 hand->runAction(ek::RepeatForever::create(ek::Sequence::create(
                                     ek::ScaleTo::create(0.3f, 0.8f), ek::DelayTime::create(0.1f),
                                     ek::ScaleTo::create(0.3f, 1.0f), ek::DelayTime::create(0.3f))));
                             })));
}

void HintAnimation::ShowTapHintArrow(ek::Vec2 position, float rotation, float delay) {
    // Also ends the swing of ShowArrowHint, which would otherwise go on moving the arrow while it
    // pulses.
    _arrow->stopAllActions();
    _arrow->setVisible(false);
    _arrow->setRotation(rotation);
    _arrow->setPosition(position);
    ek::Sprite* arrow = _arrow;
    _arrow->runAction(
        ek::Sequence::create(ek::DelayTime::create(delay), ek::Show::create(), ek::CallFunc::create([arrow] {
                                 arrow->runAction(ek::RepeatForever::create(ek::Sequence::create(
                                     ek::ScaleTo::create(0.3f, 0.8f), ek::ScaleTo::create(0.3f, 1.0f))));
                             })));
}

void HintAnimation::HideHint() {
    park(_hand, kParkedFar);
    park(_marker, kParkedFar);
    park(_tapHand, kParkedFar);
    park(_arrow, kParkedNear);
}

void HintAnimation::BlinkHint(ek::Vec2 position, int count) {
    _hand->stopAllActions();
    _hand->setPosition(position);
    _hand->setVisible(true);
    // A round takes 0.5 + 0.5 + 0.3 + 0.2 = 1.5 s, so a count of 3 lasts 4.5 s. It ends
    // transparent, with the hand still at the position.
    _hand->runAction(
        ek::Repeat::create(ek::Sequence::create(ek::FadeIn::create(0.5f), ek::DelayTime::create(0.5f),
                                                ek::FadeOut::create(0.3f), ek::DelayTime::create(0.2f)),
                           count > 0 ? static_cast<unsigned>(count) : 0u));
}

// The three-argument form waits first and blinks faster, 0.3 + 0.5 + 0.2 + 0.2 = 1.2 s a round.
void HintAnimation::BlinkHint(ek::Vec2 position, float delay, int count) {
    _hand->stopAllActions();
    _hand->setPosition(position);
    _hand->setVisible(true);
    _hand->runAction(ek::Sequence::create(
        ek::DelayTime::create(delay),
        ek::Repeat::create(ek::Sequence::create(ek::FadeIn::create(0.3f), ek::DelayTime::create(0.5f),
                                                ek::FadeOut::create(0.2f), ek::DelayTime::create(0.2f)),
                           count > 0 ? static_cast<unsigned>(count) : 0u)));
}

// The scale is `first` during the delay, then jumps to `afterDelay` and swings between that and
// `low`. RoundHint thus sets 1.0, goes to 0.8 and pulses between 0.3 and 0.8, 1.02 s a cycle. The
// fade to 255 is needed because init leaves the marker transparent.
void HintAnimation::roundHint(ek::Vec2 position, float delay, float first, float afterDelay, float low) {
    _marker->stopAllActions();
    _marker->setScale(first);
    _marker->setLocalZOrder(kMarkerZ);
    _marker->setVisible(true);
    _marker->setPosition(position);
    ek::Sprite* marker = _marker;
    _marker->runAction(ek::Sequence::create(
        ek::DelayTime::create(delay), ek::FadeTo::create(0.01f, 255), ek::ScaleTo::create(0.01f, afterDelay),
        ek::CallFunc::create([marker, low, afterDelay] {
            marker->runAction(ek::RepeatForever::create(
                ek::Sequence::create(ek::ScaleTo::create(0.5f, low), ek::DelayTime::create(0.01f),
                                     ek::ScaleTo::create(0.5f, afterDelay), ek::DelayTime::create(0.01f))));
        })));
}

void HintAnimation::RoundHint(ek::Vec2 position, float delay) {
    roundHint(position, delay, 1.0f, 0.8f, 0.3f);
}

void HintAnimation::RoundHint_small(ek::Vec2 position, float delay) {
    roundHint(position, delay, 0.5f, 0.4f, 0.1f);
}

void HintAnimation::HideRoundHint() {
    park(_marker, kParkedFar);
}

void HintAnimation::setScalingEffect(ek::Node* node) {
    if (!node) return;
    // Stops everything the node is doing, not just an earlier pulse, and a scale other than 1 is
    // lost.
    node->stopAllActions();
    node->setScale(1.0f);
    node->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::ScaleTo::create(0.3f, 1.1f), ek::ScaleTo::create(0.3f, 1.0f))));
}

void HintAnimation::StopScalingEffect(ek::Node* node) {
    if (!node) return;
    node->stopAllActions();
    // The stop may fall in mid-pulse, at 1.06 for instance, so the scale is set back by hand.
    node->setScale(1.0f);
}
