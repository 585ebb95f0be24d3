// Frame animations: Animation, AnimationFrame and AnimationCache (the action is actions/Animate.h).
//
// An animation is a list of frames, each shown for its delay units times the animation's delay per
// unit (seconds); one pass lasts getDuration() seconds and Animate plays `loops` passes. Adding a
// null frame (a frame name the cache did not know, a missing file) is skipped with a log line, so
// an animation built from partly missing frames plays the frames it has. restoreOriginalFrame asks
// Animate to put the sprite's original frame back when it stops; by default the last frame stays.
//
// AnimationCache is a process-wide singleton of named animations (retained); destroyInstance empties
// it (tests).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "render/SpriteFrame.h"

namespace ek {

class AnimationFrame : public Ref {
public:
    // Null when the frame is null.
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits);

    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    void setSpriteFrame(SpriteFrame* frame) { _frame = frame; }
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float units) { _delayUnits = units; }
    AnimationFrame* clone() const;

private:
    AnimationFrame() = default;
    RefPtr<SpriteFrame> _frame;
    float _delayUnits = 1.0f;
};

class Animation : public Ref {
public:
    static Animation* create();
    // Each frame one unit long; null frames are skipped.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0.0f,
                                             unsigned loops = 1);
    static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops = 1);

    // Appends a one-unit frame; null is skipped.
    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture of a file; a missing file is skipped.
    void addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    const std::vector<RefPtr<AnimationFrame>>& getFrames() const { return _frames; }
    void setFrames(const std::vector<AnimationFrame*>& frames);
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    float getTotalDelayUnits() const;
    // Seconds of one pass.
    float getDuration() const { return getTotalDelayUnits() * _delayPerUnit; }
    unsigned getLoops() const { return _loops; }
    void setLoops(unsigned loops) { _loops = loops; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }

    // A new autoreleased animation sharing the frames' pictures.
    Animation* clone() const;

protected:
    Animation() = default;  // for animations with more ways to add frames

private:
    std::vector<RefPtr<AnimationFrame>> _frames;
    float _delayPerUnit = 0.0f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    // Adds or replaces; null is ignored.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when absent.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);

private:
    AnimationCache() = default;
    std::map<std::string, RefPtr<Animation>> _animations;
};

}  // namespace ek
