#include "characters/WalkGlide.h"

#include <new>

#include "scene/Node.h"
#include "scene/Scheduler.h"

WalkGlide* WalkGlide::create(LegEnd onLegEnd) {
    auto* glide = new (std::nothrow) WalkGlide(std::move(onLegEnd));
    if (glide) glide->autorelease();
    return glide;
}

void WalkGlide::setLeg(ek::Vec2 from, ek::Vec2 to, float duration, bool last) {
    _from = from;
    _to = to;
    _duration = duration > 0.0f ? duration : 0.0;
    _last = last;
    _legSet = true;
}

void WalkGlide::step(float dt) {
    _elapsed += dt;
    while (!_done && _target) {
        if (_elapsed + ek::Scheduler::TIME_EPSILON < _duration) {
            const float t = static_cast<float>(_elapsed / _duration);
            _target->setPosition(_from + (_to - _from) * t);
            return;
        }
        _target->setPosition(_to);
        if (_last) {
            _done = true;
            return;
        }
        _elapsed -= _duration;
        if (_elapsed < 0.0) _elapsed = 0.0;
        _legSet = false;
        // The callback may stop this glide (the walker's actions stopped), replace the walk, or
        // remove the walker: only a leg set on this glide while it still runs goes on.
        if (_onLegEnd) _onLegEnd();
        if (!_legSet) _done = true;
    }
}

void WalkGlide::stop() {
    _done = true;
    ek::Action::stop();
}
