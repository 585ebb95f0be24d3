// SkeletonSprite: a sprite that follows one bone of the skeleton node it is a child of.
//
// create(file, skeleton) loads the picture through the texture cache (the whole texture, or a
// rectangle of it), starts the per-frame update and adds the sprite to the skeleton node. Once a
// bone is attached, each update copies the bone's pose into the sprite, each part switchable:
//   scale    = the bone's world scale + the scale offsets (x with x, y with y);
//   rotation = offset rotation - the bone's world rotation (the skeleton counts angles the other way);
//   position = the bone's world position + the position offsets, in the skeleton node's space.
// The skeleton node owns the sprite, so the sprite holds the node by a checked handle only (a
// retain would be a cycle); once the node is gone the sprite stops following. The bone name and the
// excluded animation names are copied. Engine-thread only.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "scene/Sprite.h"

namespace ek {
class Bone;
class SkeletonAnimation;
}  // namespace ek

class SkeletonSprite : public ek::Sprite {
public:
    // Null when the picture does not load.
    static SkeletonSprite* create(const char* file, ek::SkeletonAnimation* skeleton);
    static SkeletonSprite* create(const char* file, const ek::Rect& rect, ek::SkeletonAnimation* skeleton);
    static SkeletonSprite* create();
    ~SkeletonSprite() override;

    using ek::Sprite::initWithFile;
    bool initWithFile(const std::string& file) override;
    bool initWithFile(const std::string& file, const ek::Rect& rect) override;

    // Looks the bone up in the skeleton node (a name it lacks attaches no bone; the name is kept).
    void AttachBone(const char* bone);
    void AttachBone(const char* bone, float x, float y);
    void AttachBone(const char* bone, float x, float y, float scaleX, float scaleY, float rotation);

    int GetTrack() const { return _track; }
    void SetTrack(int track) { _track = track; }
    // Null once the skeleton node is gone.
    ek::SkeletonAnimation* getSkeletonNode() const { return _skeleton.get(); }
    void SetOffsetPosition(float x, float y) {
        _offsetX = x;
        _offsetY = y;
    }
    void SetOffsetRotation(float rotation) { _offsetRotation = rotation; }
    void SetOffsetScaleX(float scaleX) { _offsetScaleX = scaleX; }
    void SetOffsetScaleY(float scaleY) { _offsetScaleY = scaleY; }
    void CanUpdateScaling(bool on) { _followScaling = on; }
    void CanUpdateRotation(bool on) { _followRotation = on; }
    void CanUpdatePosition(bool on) { _followPosition = on; }
    // Null before a bone is attached, or once the skeleton node is gone.
    ek::Bone* GetBone() const;
    bool GetAttachedScaling() const { return _followScaling; }
    bool GetAttachedRotation() const { return _followRotation; }
    bool GetAttachedPosition() const { return _followPosition; }
    float GetOffsetX() const { return _offsetX; }
    float GetOffsetY() const { return _offsetY; }
    float GetOffsetRotation() const { return _offsetRotation; }
    float GetOffsetScaleX() const { return _offsetScaleX; }
    float GetOffsetScaleY() const { return _offsetScaleY; }
    void SetForcedVisibility(bool on) { _forcedVisibility = on; }
    bool GetForcedVisibility() const { return _forcedVisibility; }
    void ExcludedAnimationInList(const char* name);
    const std::vector<std::string>& getExcludedAnimations() const { return _excluded; }
    const std::string& getBoneName() const { return _boneName; }

    void update(float dt) override;

private:
    bool attachTo(ek::SkeletonAnimation* skeleton);

    int _track = 0;
    ek::WeakPtr<ek::SkeletonAnimation> _skeleton;
    std::string _boneName;
    float _offsetX = 0.0f;
    float _offsetY = 0.0f;
    float _offsetScaleX = 0.0f;
    float _offsetScaleY = 0.0f;
    float _offsetRotation = 0.0f;
    bool _followScaling = true;
    bool _followRotation = true;
    bool _followPosition = true;
    bool _forcedVisibility = false;
    std::vector<std::string> _excluded;
    ek::Bone* _bone = nullptr;  // read only while _skeleton is alive
};
