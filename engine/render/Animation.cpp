/*
 * Builds animations as lists of retained, timed frames and keeps named ones in a cache. The
 * factories return autoreleased objects, so a caller that wants to keep one must retain it.
 * Additions by file or texture end in addSpriteFrame, where a missing picture is logged and
 * skipped, while setFrames does its own check on ready-made frames. The cache is created on first
 * use and has no lock of its own.
 */
#include "render/Animation.h"

#include <new>

#include "base/Log.h"

namespace ek {

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits) {
    if (!frame) return nullptr;
    auto* f = new (std::nothrow) AnimationFrame();
    if (!f) return nullptr;
    f->_frame = frame;
    f->_delayUnits = delayUnits;
    f->autorelease();
    return f;
}

// The copy has its own delay but points to the same sprite frame.
AnimationFrame* AnimationFrame::clone() const { return create(_frame.get(), _delayUnits); }

Animation* Animation::create() {
    auto* animation = new (std::nothrow) Animation();
    if (animation) animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    if (!animation) return nullptr;
    // Each frame gets one delay unit, so delayPerUnit is the seconds per frame: four frames at 0.1
    // make a pass of 0.4 seconds.
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops) {
    Animation* animation = create();
    if (!animation) return nullptr;
    animation->setFrames(frames);
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Animation: missing frame skipped");
        return;
    }
    _frames.emplace_back(AnimationFrame::create(frame, 1.0f));
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    // An empty name is treated as missing without asking the texture cache.
    Texture2D* texture = filename.empty() ? nullptr : TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Animation: missing picture \"%s\" skipped", filename.c_str());
        return;
    }
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    // A null texture goes on as a null frame, so the skip and its log line stay in one place.
    addSpriteFrame(texture ? SpriteFrame::createWithTexture(texture, rect) : nullptr);
}

void Animation::setFrames(const std::vector<AnimationFrame*>& frames) {
    _frames.clear();
    for (AnimationFrame* frame : frames) {
        if (frame && frame->getSpriteFrame()) {
            // Keeps the caller's frame object itself, not a copy. A later setDelayUnits on it
            // shows in each animation that holds it; clone() gives separate frames.
            _frames.emplace_back(frame);
        } else {
            log("Animation: missing frame skipped");
        }
    }
}

// Frames may count for different lengths: units of 1, 2 and 1 add up to 4, which at 0.1 seconds
// per unit gives a getDuration() of 0.4.
float Animation::getTotalDelayUnits() const {
    float units = 0.0f;
    for (const RefPtr<AnimationFrame>& frame : _frames) units += frame->getDelayUnits();
    return units;
}

Animation* Animation::clone() const {
    Animation* copy = create();
    if (!copy) return nullptr;
    // Frames are cloned one by one, so changing a delay or picture in the copy leaves this
    // animation alone.
    for (const RefPtr<AnimationFrame>& frame : _frames) copy->_frames.emplace_back(frame->clone());
    copy->_delayPerUnit = _delayPerUnit;
    copy->_loops = _loops;
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

// --- cache ---

namespace {
AnimationCache* s_animationCache = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!s_animationCache) s_animationCache = new AnimationCache();
    return s_animationCache;
}

void AnimationCache::destroyInstance() {
    delete s_animationCache;
    // Cleared so that the next getInstance() builds a new, empty cache and does not return the
    // deleted one.
    s_animationCache = nullptr;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // Assigning over an existing name drops the cache's reference to the old animation; a null
    // argument leaves the old entry in place.
    if (animation) _animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    // The pointer is borrowed: the cache's reference covers it only until the name is removed or
    // replaced or the cache is destroyed.
    return it == _animations.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { _animations.erase(name); }

}  // namespace ek
