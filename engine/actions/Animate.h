// Animate: the action that plays an Animation on a Sprite.
//
// Its duration is the animation's pass duration times its loops. At progress t it shows the frame
// whose start time is the latest not after t within the current pass; the first frame shows on the
// first step. When it ends the last frame stays shown, unless the animation asks to restore the
// original frame, which then comes back (also when the action is stopped early). On a target that is
// not a Sprite it does nothing. Loops of 4294967295 run, in practice, until stopped.
#pragma once

#include <vector>

#include "actions/Action.h"
#include "base/Ref.h"
#include "render/Animation.h"

namespace ek {

class Animate : public ActionInterval {
public:
    // Null when the animation is null.
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return _animation.get(); }
    // Index of the frame last shown, -1 before the first.
    int getCurrentFrameIndex() const { return _currentFrameIndex; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;
    Animate* reverse() const override;

private:
    Animate() = default;
    bool initWithAnimation(Animation* animation);

    RefPtr<Animation> _animation;
    std::vector<float> _splitTimes;  // start of each frame as a fraction of one pass
    RefPtr<SpriteFrame> _originalFrame;
    int _currentFrameIndex = -1;
    unsigned _executedLoops = 0;
};

}  // namespace ek
