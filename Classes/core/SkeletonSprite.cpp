/*
 * Loads a picture as a child of a skeleton node and moves it with a chosen bone. The create calls
 * that take a file schedule the update, add the sprite and then store the node handle; AttachBone
 * looks the bone up through that handle, so it has to come afterwards. Each update then reads the
 * bone through GetBone, which checks the handle first.
 */
#include "core/SkeletonSprite.h"

#include <new>

#include "scene/Create.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

template <class... Args>
SkeletonSprite* makeSprite(ek::SkeletonAnimation* skeleton, Args&&... args) {
    SkeletonSprite* sprite = ek::createWithSetUp<SkeletonSprite>(
        [&](SkeletonSprite* s) { return s->initWithFile(std::forward<Args>(args)...); });
    if (!sprite) return nullptr;
    sprite->scheduleUpdate();
    // Without a skeleton the sprite is still returned, but has no parent and no bone to follow.
    if (skeleton) skeleton->addChild(sprite);
    return sprite;
}

}  // namespace

SkeletonSprite* SkeletonSprite::create(const char* file, ek::SkeletonAnimation* skeleton) {
    if (!file) return nullptr;
    SkeletonSprite* sprite = makeSprite(skeleton, std::string(file));
    if (sprite) sprite->attachTo(skeleton);
    return sprite;
}

SkeletonSprite* SkeletonSprite::create(const char* file, const ek::Rect& rect,
                                       ek::SkeletonAnimation* skeleton) {
    if (!file) return nullptr;
    SkeletonSprite* sprite = makeSprite(skeleton, std::string(file), rect);
    if (sprite) sprite->attachTo(skeleton);
    return sprite;
}

// This form neither schedules the update nor stores a skeleton.
SkeletonSprite* SkeletonSprite::create() {
    return ek::createWithInit<SkeletonSprite>();
}

SkeletonSprite::~SkeletonSprite() = default;

bool SkeletonSprite::initWithFile(const std::string& file) {
    return ek::Sprite::initWithFile(file);
}

bool SkeletonSprite::initWithFile(const std::string& file, const ek::Rect& rect) {
    return ek::Sprite::initWithFile(file, rect);
}

bool SkeletonSprite::attachTo(ek::SkeletonAnimation* skeleton) {
    _skeleton = ek::WeakPtr<ek::SkeletonAnimation>(skeleton);
    return skeleton != nullptr;
}

void SkeletonSprite::AttachBone(const char* bone) {
    _boneName = bone ? bone : "";
    ek::SkeletonAnimation* skeleton = _skeleton.get();
    // The lookup happens once, here; later updates reuse the pointer. Offsets from an earlier
    // attachment stay in place.
    _bone = skeleton ? skeleton->findBone(_boneName) : nullptr;
}

void SkeletonSprite::AttachBone(const char* bone, float x, float y) {
    AttachBone(bone);
    SetOffsetPosition(x, y);
}

void SkeletonSprite::AttachBone(const char* bone, float x, float y, float scaleX, float scaleY,
                                float rotation) {
    AttachBone(bone, x, y);
    _offsetScaleX = scaleX;
    _offsetScaleY = scaleY;
    _offsetRotation = rotation;
}

ek::Bone* SkeletonSprite::GetBone() const {
    // The bone pointer is given out only while the node lives.
    return _skeleton.get() ? _bone : nullptr;
}

void SkeletonSprite::ExcludedAnimationInList(const char* name) {
    if (name) _excluded.emplace_back(name);
}

void SkeletonSprite::update(float /*dt*/) {
    if (_boneName.empty()) return;
    const ek::Bone* bone = GetBone();
    if (!bone) return;
    if (_followScaling) {
        // Offsets are added, not multiplied: a bone scale of 1 with an offset of -0.25 gives 0.75.
        setScale(bone->getWorldScaleX() + _offsetScaleX, bone->getWorldScaleY() + _offsetScaleY);
    }
    // An offset of 90 and a bone at 30 give 60.
    if (_followRotation) setRotation(_offsetRotation - bone->getWorldRotation());
    if (_followPosition) setPosition(bone->getWorldPosition() + ek::Vec2(_offsetX, _offsetY));
}
