// SkeletonAnimation: a node that poses one skeleton and plays its animations on numbered tracks.
//
// Live state: one Bone per bone of the data (a local pose plus the world transform in the node's
// space, y up, angles counter-clockwise) and one Slot per slot (its bone, attachment and colour; the
// colour's alpha hides or shows what the slot draws). Nothing is drawn headless.
//
// Time: the node advances in its per-frame update (scheduled at creation; it runs while the node is
// in the running scene and not paused), by dt x the time scale. After advancing the tracks it poses
// the skeleton: bones return to the setup pose, then every track's current animation is applied in
// track order (a later track wins on the same property), then world transforms are recomputed.
// Slot colours are only changed by alpha timelines (and by callers), so a hidden slot stays hidden
// unless the playing animation keys its alpha.
//
// Tracks: each track plays one current entry and holds a queue of entries to play after it.
// - setAnimation(track, name, loop) replaces the track's current entry (which ends) and drops its
//   queue (the dropped entries never start and send no events); the new entry starts at once.
// - addAnimation(track, name, loop, delay) appends to the queue. On an empty track the entry starts
//   after `delay` (at once when delay <= 0). Otherwise it starts when the entry before it completes,
//   plus `delay`; meanwhile the completed entry holds its last pose.
// - A non-looping entry completes once, when its time reaches the animation's duration, and then
//   holds its last pose as the current entry until replaced, cleared or followed by a queued one. A
//   looping entry completes at the end of every loop and keeps looping while nothing is queued.
// - clearTrack / clearTracks end the current entries and drop the queues; the pose stays as it is.
// Time left over within one update carries into the next entry, so timing does not depend on the
// frame length.
//
// Events: start (an entry becomes current), complete (see above) and end (an entry stops being
// current). Listeners are set per node (for every track; the entry tells its track index) and per
// entry; the node's listener is called first. Events are delivered in order once the call that
// caused them (setAnimation, addAnimation, clearTrack(s), update) has finished its state change;
// listeners may call back into the node, and what they cause is delivered after. An entry pointer
// stays valid until its end event has been delivered (or, for a dropped queued entry, until the call
// that dropped it returns). The node sends no events while it is destroyed.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"
#include "scene/Node.h"
#include "skeleton/SkeletonData.h"

namespace ek {

class SkeletonAnimation;

class Bone {
public:
    const BoneData& getData() const { return *_data; }
    const std::string& getName() const { return _data->name; }
    Bone* getParent() const { return _parent; }

    // World transform in the skeleton node's space.
    float getWorldX() const { return _worldX; }
    float getWorldY() const { return _worldY; }
    Vec2 getWorldPosition() const { return Vec2(_worldX, _worldY); }
    float getWorldRotation() const;  // degrees, counter-clockwise, of the bone's x axis
    float getWorldScaleX() const;
    float getWorldScaleY() const;
    // A point in the bone's own space, in the node's space.
    Vec2 localToWorld(const Vec2& local) const;

    void setToSetupPose();
    void updateWorldTransform();

    // Local pose, relative to the parent (read and written by animations every update).
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;

private:
    friend class SkeletonAnimation;
    const BoneData* _data = nullptr;
    Bone* _parent = nullptr;
    float _a = 1.0f, _b = 0.0f, _c = 0.0f, _d = 1.0f;  // as AffineTransform: x' = a x + c y
    float _worldX = 0.0f, _worldY = 0.0f;
};

class Slot {
public:
    const SlotData& getData() const { return *_data; }
    const std::string& getName() const { return _data->name; }
    Bone* getBone() const { return _bone; }
    const std::string& getAttachmentName() const { return _attachment; }
    void setAttachment(const std::string& name) { _attachment = name; }
    float getAlpha() const { return color.a; }
    void setAlpha(float alpha) { color.a = alpha; }
    void setToSetupPose();

    Color4F color;

private:
    friend class SkeletonAnimation;
    const SlotData* _data = nullptr;
    Bone* _bone = nullptr;
    std::string _attachment;
};

class TrackEntry {
public:
    using Listener = std::function<void(TrackEntry*)>;

    const SkeletonClip* getAnimation() const { return _animation; }
    const std::string& getAnimationName() const { return _animation->getName(); }
    int getTrackIndex() const { return _trackIndex; }
    bool getLoop() const { return _loop; }
    float getDelay() const { return _delay; }
    // Seconds since the entry started (scaled time).
    float getTrackTime() const { return static_cast<float>(_time); }
    // Where in its animation the entry is (the loop position for a looping entry).
    float getAnimationTime() const;
    // The entry queued right after this one on its track, or null.
    TrackEntry* getNext() const { return _next; }
    // The non-looping entry has reached its duration.
    bool isComplete() const { return _completed; }

private:
    friend class SkeletonAnimation;
    const SkeletonClip* _animation = nullptr;
    int _trackIndex = 0;
    bool _loop = false;
    float _delay = 0.0f;
    double _time = 0.0;
    bool _completed = false;  // non-looping: reached the end
    bool _holding = false;    // completed and waiting for the next entry
    TrackEntry* _next = nullptr;
    Listener _onStart, _onComplete, _onEnd;
};

class SkeletonAnimation : public Node {
public:
    using Listener = TrackEntry::Listener;
    static constexpr int kMaxTracks = 32;

    // Null (logged) when either file is missing or malformed.
    static SkeletonAnimation* createWithJsonFile(const std::string& skeletonJsonFile, const std::string& atlasFile,
                                                 float scale = 1.0f);
    // On shared, already loaded data (the node keeps a share of it).
    static SkeletonAnimation* createWithData(std::shared_ptr<const SkeletonData> data);
    ~SkeletonAnimation() override;

    const SkeletonData* getSkeletonData() const { return _data.get(); }
    std::shared_ptr<const SkeletonData> getSharedSkeletonData() const { return _data; }

    // --- tracks (null when the animation is unknown or the track is outside 0..kMaxTracks-1) ---
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0.0f);
    TrackEntry* getCurrent(int trackIndex = 0) const;
    void clearTracks();
    void clearTrack(int trackIndex = 0);
    const SkeletonClip* findAnimation(const std::string& name) const;
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // --- events ---
    void setStartListener(Listener listener) { _onStart = std::move(listener); }
    void setCompleteListener(Listener listener) { _onComplete = std::move(listener); }
    void setEndListener(Listener listener) { _onEnd = std::move(listener); }
    void setTrackStartListener(TrackEntry* entry, Listener listener);
    void setTrackCompleteListener(TrackEntry* entry, Listener listener);
    void setTrackEndListener(TrackEntry* entry, Listener listener);

    // --- skeleton ---
    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);
    std::vector<Bone>& getBones() { return _bones; }
    std::vector<Slot>& getSlots() { return _slots; }
    // Sets every slot's attachment from the skin (slots the skin leaves out get their setup
    // attachment). False, and nothing changes, for an unknown skin.
    bool setSkin(const std::string& skinName);
    const std::string& getSkinName() const { return _skinName; }
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

    void update(float dt) override;

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::deque<std::unique_ptr<TrackEntry>> queue;
        double gap = 0.0;  // time waited toward the front queued entry's delay
    };
    enum class EventType { Start, Complete, End };
    struct Event {
        EventType type;
        TrackEntry* entry;
    };

    bool initWithData(std::shared_ptr<const SkeletonData> data);
    Track* trackAt(int index, bool create);
    std::unique_ptr<TrackEntry> makeEntry(int trackIndex, const std::string& name, bool loop, float delay);
    void relink(Track& track);
    void endCurrent(Track& track);
    void dropQueue(Track& track);
    void startNext(Track& track);
    void advanceTrack(Track& track, double dt);
    void applyAnimations();
    void drain();

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::string _skinName;
    std::vector<Track> _tracks;
    float _timeScale = 1.0f;
    Listener _onStart, _onComplete, _onEnd;
    std::vector<Event> _events;
    std::vector<std::unique_ptr<TrackEntry>> _disposed;
    bool _draining = false;
    bool _dying = false;
};

}  // namespace ek
