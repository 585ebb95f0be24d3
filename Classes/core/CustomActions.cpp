/*
 * Provides actions that can be put into sequences like the engine's own: sounds, text, tag,
 * z-order and picture changes, slot fades and skeleton animation steps, together with
 * EntryEffects, which builds ready-made movements on a node. Most do their work at the start of
 * their run, and the skeleton steps do it in their first update. A target of the wrong type is
 * ignored where a label, sprite or skeleton is needed, so the sequence around it simply goes on.
 */
#include "core/CustomActions.h"

#include <new>
#include <vector>

#include "actions/Actions.h"
#include "actions/Animate.h"
#include "actions/Ease.h"
#include "audio/AudioEngine.h"
#include "render/Animation.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "skeleton/SkeletonAnimation.h"

// --- SoundAction ---

SoundAction* SoundAction::create(const std::string& file, float duration, int loop) {
    return ek::createWithInit<SoundAction>(file, duration, loop);
}

bool SoundAction::init(const std::string& file, float duration, int loop) {
    _file = file;
    _loop = loop;
    // The duration is how long the action lasts, not the length of the sound; the file is not
    // measured.
    return initWithDuration(duration);
}

void SoundAction::startWithTarget(ek::Node* target) {
    ek::ActionInterval::startWithTarget(target);
    // The id is kept so that stop can end just this sound and not others playing the same file.
    _soundId = ek::AudioEngine::getInstance()->playEffect(_file, _loop != 0, 1.0f, 0.0f, 1.0f);
}

// Stopping the action cuts its sound off, so a duration shorter than the file shortens what is
// heard, and a looping sound ends with the action. An id of 0 is taken as no sound.
void SoundAction::stop() {
    if (_soundId != 0) ek::AudioEngine::getInstance()->stopEffect(_soundId);
    ek::ActionInterval::stop();
}

SoundAction* SoundAction::clone() const {
    return create(_file, getDuration(), _loop);
}

// A sound has no backward form, so the reverse is the same as a clone.
SoundAction* SoundAction::reverse() const {
    return create(_file, getDuration(), _loop);
}

// --- StringChangeAction ---

StringChangeAction* StringChangeAction::create(const std::string& text) {
    return ek::createWithInit<StringChangeAction>(text);
}

bool StringChangeAction::init(const std::string& text) {
    _text = text;
    // With no duration, the text changes and the sequence moves on without a wait.
    return initWithDuration(0.0f);
}

void StringChangeAction::startWithTarget(ek::Node* target) {
    ek::ActionInterval::startWithTarget(target);
    if (auto* label = dynamic_cast<ek::Label*>(target)) label->setString(_text);
}

// --- tag and z-order changes ---

void TagChangeAction::apply(ek::Node* target, unsigned tag) {
    target->setTag(static_cast<int>(tag));
}

void ZOrderChangeAction::apply(ek::Node* target, unsigned z) {
    target->setLocalZOrder(static_cast<int>(z));
}

void ZOrderLocalAction::apply(ek::Node* target, unsigned z) {
    target->setLocalZOrder(static_cast<int>(z));
}

// Global z-order is a float, so whole numbers above 16777216 may be rounded and neighbouring
// values can become equal.
void ZOrderGlobalAction::apply(ek::Node* target, unsigned z) {
    target->setGlobalZOrder(static_cast<float>(z));
}

// --- ImageChangeAction ---

namespace {
constexpr float kImageFrameDelay = 0.1f;
}

ImageChangeAction* ImageChangeAction::create(const std::string& file, float duration) {
    return ek::createWithInit<ImageChangeAction>(file, duration);
}

ImageChangeAction* ImageChangeAction::create(const std::string& file) {
    return ek::createWithInit<ImageChangeAction>(file);
}

bool ImageChangeAction::init(const std::string& file, float duration) {
    _file = file;
    return initWithDuration(duration);
}

bool ImageChangeAction::init(const std::string& file) {
    return init(file, 0.0f);
}

// The duration is a wait before the new picture, not a fade: with 2 s the old picture stays for 2
// s. The wait and the change run as a separate action on the sprite, so stopping this action alone
// does not cancel them.
void ImageChangeAction::startWithTarget(ek::Node* target) {
    ek::ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<ek::Sprite*>(target);
    if (!sprite) return;
    ek::Animation* animation = ek::Animation::create();
    animation->addSpriteFrameWithFile(_file);
    // A picture that gave no frame leaves the sprite as it is.
    if (animation->getFrames().empty()) return;
    animation->setDelayPerUnit(kImageFrameDelay);
    sprite->runAction(
        ek::Sequence::create(ek::DelayTime::create(getDuration()), ek::Animate::create(animation)));
}

void ImageChangeAction::stop() {
    ek::ActionInterval::stop();
}

ImageChangeAction* ImageChangeAction::clone() const {
    return create(_file, getDuration());
}

// --- EntryEffects ---

namespace {

constexpr float kElasticPeriod = 1.0f;
constexpr float kShakeStep = 0.03f;
// The shake's offsets in design units (scaled to the window), ending back at the start.
const ek::Vec2 kShakeOffsets[16] = {{3, 0},   {-3, 4}, {5, -3}, {-4, 0}, {0, 5}, {3, -5},  {-5, 3}, {4, 4},
                                    {-3, -4}, {5, 0},  {-4, 3}, {0, -5}, {3, 4}, {-5, -3}, {4, 0},  {0, 0}};

ek::FiniteTimeAction* withDelay(float delay, ek::FiniteTimeAction* action) {
    return ek::Sequence::create(ek::DelayTime::create(delay), action);
}

}  // namespace

// Entries and exits use the kind as an index into the four offsets, so each group must stay
// consecutive in the order top, bottom, left, right, and EffectJelly must stay the last kind. A
// null node or a kind out of range does nothing. The position at the time of the call is the
// resting place, so set it before calling.
void EntryEffects::EntryAction(ek::Node* node, float duration, float delay, int kind) {
    if (!node || kind < 0 || kind > EffectJelly) return;
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    const ek::Vec2 start = node->getPosition();
    const ek::Vec2 offsets[4] = {{0, win.height}, {0, -win.height}, {-win.width, 0}, {win.width, 0}};

    switch (kind) {
        case EffectEntryFromTop:
        case EffectEntryFromBottom:
        case EffectEntryFromLeft:
        case EffectEntryFromRight:
            // The node is moved out before the delay begins, so it is not seen waiting at its
            // resting place. In a window 768 high, a node at (500, 300) entering from the top
            // starts at (500, 1068).
            node->setPosition(start + offsets[kind]);
            node->runAction(withDelay(
                delay, ek::EaseElasticOut::create(ek::MoveTo::create(duration, start), kElasticPeriod)));
            break;
        case EffectExitToTop:
        case EffectExitToBottom:
        case EffectExitToLeft:
        case EffectExitToRight:
            // The node is left one window size away and is neither hidden nor removed; that is up
            // to the caller.
            node->runAction(withDelay(delay, ek::EaseBackIn::create(ek::MoveTo::create(
                                                 duration, start + offsets[kind - EffectExitToTop]))));
            break;
        case EffectScaleDownUp:
            // Both steps take the full duration, so the effect lasts twice as long, and it ends at
            // scale 1 whatever scale the node had before.
            node->runAction(withDelay(delay, ek::Sequence::create(ek::ScaleTo::create(duration, 0.8f),
                                                                  ek::ScaleTo::create(duration, 1.0f))));
            break;
        case EffectScaleUpDown:
            node->runAction(withDelay(delay, ek::Sequence::create(ek::ScaleTo::create(duration, 1.1f),
                                                                  ek::ScaleTo::create(duration, 1.0f))));
            break;
        case EffectShake: {
            // Clears other actions so that a running move does not pull against the shake; this
            // also ends scales, fades and loops on the node. The start was read earlier, so a node
            // stopped halfway shakes around the point it had reached.
            node->stopAllActions();
            // The offsets are meant for 1024 x 768: in a window 2048 wide, a step of 3 becomes 6.
            const float sx = win.width / 1024.0f;
            const float sy = win.height / 768.0f;
            std::vector<ek::FiniteTimeAction*> moves;
            for (const ek::Vec2& offset : kShakeOffsets) {
                moves.push_back(
                    ek::MoveTo::create(kShakeStep, start + ek::Vec2(offset.x * sx, offset.y * sy)));
            }
            // 16 steps of 0.03 s take 0.48 s whatever duration was passed, and the last offset (0,
            // 0) puts the node back exactly.
            node->runAction(withDelay(delay, ek::Sequence::create(moves)));
            break;
        }
        case EffectJelly:
            // Width and height swell in turn through five steps, 5 * duration in all; the last one
            // brings both back to 1.
            node->runAction(ek::Sequence::create(
                ek::ScaleTo::create(duration, 1.2f, 1.0f), ek::ScaleTo::create(duration, 1.0f, 1.2f),
                ek::ScaleTo::create(duration, 1.2f, 1.0f), ek::ScaleTo::create(duration, 1.0f, 1.2f),
                ek::ScaleTo::create(duration, 1.0f)));
            break;
        default:
            break;
    }
}

// --- skeleton actions ---

namespace {

// Looks the slot up by name on each call, so no slot pointer is kept between frames. A target that
// is not a skeleton, or a name it does not have, changes nothing.
void setSlotAlpha(ek::Node* target, const std::string& slot, float alpha) {
    auto* skeleton = dynamic_cast<ek::SkeletonAnimation*>(target);
    if (!skeleton) return;
    if (ek::Slot* live = skeleton->findSlot(slot)) live->setAlpha(alpha);
}

}  // namespace

bool SlotFade::init(float duration, const char* slot) {
    // A null name becomes an empty one, because a std::string must not be built from null.
    _slot = slot ? slot : "";
    return initWithDuration(duration);
}

void SlotFade::fadeTo(float alpha) {
    setSlotAlpha(_target, _slot, alpha);
}

ek::ActionInterval* SlotFade::reverse() const {
    return ek::FadeOut::create(getDuration());
}

FadeInSlot* FadeInSlot::create(float duration, const char* slot) {
    return ek::createWithInit<FadeInSlot>(duration, slot);
}

FadeOutSlot* FadeOutSlot::create(float duration, const char* slot) {
    return ek::createWithInit<FadeOutSlot>(duration, slot);
}

bool SkeletonStep::initWithAniamtion(ek::SkeletonAnimation* skeleton, const char* name, bool loop) {
    // Held weakly: the step may wait in a sequence for longer than the skeleton lives, and then it
    // plays nothing.
    _skeleton = ek::WeakPtr<ek::SkeletonAnimation>(skeleton);
    _name = name ? name : "";
    _loop = loop;
    return initWithDuration(0.0f);
}

void SkeletonStep::startWithTarget(ek::Node* target) {
    ek::ActionInterval::startWithTarget(target);
    // Cleared at each start, so a step inside a repeat plays again on every round.
    _done = false;
}

void SkeletonStep::update(float /*t*/) {
    // update may be called more than once in a run; without this flag the animation would be
    // queued or restarted each time. It plays on the skeleton given at creation, which need not be
    // the action's target.
    if (_done) return;
    _done = true;
    if (ek::SkeletonAnimation* skeleton = _skeleton.get()) play(*skeleton);
}

AddAnimationAction* AddAnimationAction::create(ek::SkeletonAnimation* skeleton, const char* name, bool loop) {
    return ek::createWithSetUp<AddAnimationAction>(
        [&](AddAnimationAction* action) { return action->initWithAniamtion(skeleton, name, loop); });
}

void AddAnimationAction::play(ek::SkeletonAnimation& skeleton) {
    // Queues on track 0 behind what is already there, so the current animation is not cut short.
    skeleton.addAnimation(0, _name, _loop, 0.0f);
}

SetAnimationAction* SetAnimationAction::create(ek::SkeletonAnimation* skeleton, const char* name, bool loop) {
    return ek::createWithSetUp<SetAnimationAction>(
        [&](SetAnimationAction* action) { return action->initWithAniamtion(skeleton, name, loop); });
}

void SetAnimationAction::play(ek::SkeletonAnimation& skeleton) {
    // Replaces what is playing on track 0 at once, together with anything queued there.
    skeleton.setAnimation(0, _name, _loop);
}
