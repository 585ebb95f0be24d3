/*
 * Turns an action's progress into frame changes on a sprite. Setup converts the frames' delay
 * units into start fractions of one pass; update() folds the progress into the current pass, looks
 * up the frame there and touches the sprite only when the index changes. Start and stop bracket
 * this by saving the sprite's own frame and putting it back.
 */
#include "actions/Animate.h"

#include <cmath>
#include <new>

#include "scene/Sprite.h"

namespace ek {

Animate* Animate::create(Animation* animation) {
    auto* action = new (std::nothrow) Animate();
    if (action && action->initWithAnimation(animation)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    _animation = animation;
    const double pass = animation->getDuration();
    if (!initWithDuration(static_cast<float>(pass * animation->getLoops()))) return false;

    _splitTimes.clear();
    const float total = animation->getTotalDelayUnits();
    float units = 0.0f;
    for (const RefPtr<AnimationFrame>& frame : animation->getFrames()) {
        // With delay units 1, 2, 1 the starts are 0, 0.25 and 0.75. A total of 0 makes every start
        // 0, so update() lands on the last frame.
        _splitTimes.push_back(total > 0.0f ? units / total : 0.0f);
        units += frame->getDelayUnits();
    }
    return true;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index equals -1, so a rerun sets its first frame even if the last run ended on that
    // index.
    _currentFrameIndex = -1;
    _executedLoops = 0;
    _originalFrame.reset();
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && _animation->getRestoreOriginalFrame()) _originalFrame = sprite->getSpriteFrame();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    const auto& frames = _animation->getFrames();
    if (!sprite || frames.empty()) return;

    // Progress within the current pass; the end of the last pass shows the last frame.
    double pass = 1.0;
    if (t < 1.0f) {
        const double passes = static_cast<double>(t) * _animation->getLoops();
        const double whole = std::floor(passes);
        _executedLoops = static_cast<unsigned>(whole);
        pass = passes - whole;
    }
    // Takes the last start not after pass: with starts 0, 0.25, 0.75 and 2 loops, t = 0.625 gives
    // 1.25 passes, pass 0.25 and index 1.
    int index = 0;
    for (std::size_t i = 0; i < _splitTimes.size(); ++i) {
        if (_splitTimes[i] <= pass) index = static_cast<int>(i);
    }
    if (index == _currentFrameIndex) return;
    // A frame that lost its picture is skipped: the one before stays shown.
    if (SpriteFrame* frame = frames[static_cast<std::size_t>(index)]->getSpriteFrame()) {
        sprite->setSpriteFrame(frame);
    }
    // Set for a skipped frame too, so later updates at this index return early.
    _currentFrameIndex = index;
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) {
        if (_animation->getRestoreOriginalFrame() && _originalFrame) sprite->setSpriteFrame(_originalFrame.get());
    }
    // Dropped so that a second stop() restores nothing.
    _originalFrame.reset();
    ActionInterval::stop();
}

Animate* Animate::clone() const {
    Animation* copy = _animation->clone();
    return copy ? create(copy) : nullptr;
}

Animate* Animate::reverse() const {
    std::vector<AnimationFrame*> reversed;
    const auto& frames = _animation->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) reversed.push_back((*it)->clone());
    Animation* animation = Animation::create(reversed, _animation->getDelayPerUnit(), _animation->getLoops());
    if (!animation) return nullptr;
    // Not an argument of Animation::create(), so it is carried over separately.
    animation->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(animation);
}

}  // namespace ek
