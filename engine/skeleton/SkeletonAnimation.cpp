/*
 * Plays queued animations on tracks and turns their values into bone transforms and slot alphas.
 * An update first moves each track forward in time, then poses the skeleton from the current
 * entries, and only then calls listeners. State changes never call a listener directly: they
 * append to the event list and park ended or dropped entries in the disposed list, and drain
 * delivers the events and frees the entries. Public calls that change tracks must therefore end
 * with drain.
 */
#include "skeleton/SkeletonAnimation.h"

#include <cmath>

#include "base/Log.h"
#include "scene/Create.h"

namespace ek {
namespace {

constexpr double kTimeEpsilon = 1e-5;  // as the scheduler: 60 frames of 1/60 s reach one second
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace

// --- Bone ---

float Bone::getWorldRotation() const { return std::atan2(_b, _a) / kDegToRad; }
// The length of the transformed x axis, so it is never negative: a mirrored bone reports a
// positive scale.
float Bone::getWorldScaleX() const { return std::sqrt(_a * _a + _b * _b); }
float Bone::getWorldScaleY() const { return std::sqrt(_c * _c + _d * _d); }

Vec2 Bone::localToWorld(const Vec2& p) const {
    return Vec2(_a * p.x + _c * p.y + _worldX, _b * p.x + _d * p.y + _worldY);
}

void Bone::setToSetupPose() {
    x = _data->x;
    y = _data->y;
    rotation = _data->rotation;
    scaleX = _data->scaleX;
    scaleY = _data->scaleY;
}

// Needs the parent's world transform to be up to date already. The local matrix has the scaled x
// axis (la, lb) and y axis (lc, ld) as columns: rotation 90 with scale 2, 1 gives about (0, 2) and
// (-1, 0). A child at x = 5, y = 0 under such a root placed at (10, 0) lands at (10, 10).
void Bone::updateWorldTransform() {
    const float r = rotation * kDegToRad;
    const float cs = std::cos(r);
    const float sn = std::sin(r);
    const float la = cs * scaleX, lb = sn * scaleX, lc = -sn * scaleY, ld = cs * scaleY;
    if (!_parent) {
        _a = la;
        _b = lb;
        _c = lc;
        _d = ld;
        _worldX = x;
        _worldY = y;
        return;
    }
    const Bone& p = *_parent;
    _a = p._a * la + p._c * lb;
    _b = p._b * la + p._d * lb;
    _c = p._a * lc + p._c * ld;
    _d = p._b * lc + p._d * ld;
    _worldX = p._a * x + p._c * y + p._worldX;
    _worldY = p._b * x + p._d * y + p._worldY;
}

// --- Slot ---

void Slot::setToSetupPose() {
    color = _data->color;
    _attachment = _data->attachment;
}

// --- TrackEntry ---

float TrackEntry::getAnimationTime() const {
    const double duration = _animation->getDuration();
    if (duration <= 0.0) return 0.0f;
    // A 0.5 s loop at time 1.2 is at 0.2. A held loop stopped exactly on a loop boundary, where
    // fmod could give 0 and show the first pose, so it takes the clamp below and stays at the
    // duration.
    if (_loop && !_holding) return static_cast<float>(std::fmod(_time, duration));
    return static_cast<float>(_time < duration ? _time : duration);
}

// --- SkeletonAnimation ---

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonJsonFile,
                                                         const std::string& atlasFile, float scale) {
    std::shared_ptr<SkeletonData> data = SkeletonData::createFromFiles(skeletonJsonFile, atlasFile, scale);
    if (!data) return nullptr;
    return createWithData(std::move(data));
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data) {
    if (!data) {
        logError("Skeleton: no skeleton data");
        return nullptr;
    }
    return createWithSetUp<SkeletonAnimation>(
        [&](SkeletonAnimation* node) { return node->initWithData(std::move(data)); });
}

SkeletonAnimation::~SkeletonAnimation() { _dying = true; }

bool SkeletonAnimation::initWithData(std::shared_ptr<const SkeletonData> data) {
    _data = std::move(data);
    const std::vector<BoneData>& bones = _data->getBones();
    // Bones and slots keep pointers into this vector, so it must not be resized after this point.
    _bones.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        _bones[i]._data = &bones[i];
        _bones[i]._parent = bones[i].parent >= 0 ? &_bones[static_cast<std::size_t>(bones[i].parent)] : nullptr;
    }
    const std::vector<SlotData>& slots = _data->getSlots();
    _slots.resize(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        _slots[i]._data = &slots[i];
        _slots[i]._bone = &_bones[static_cast<std::size_t>(slots[i].bone)];
    }
    setToSetupPose();
    updateWorldTransform();
    setContentSize(Size(_data->getWidth(), _data->getHeight()));
    scheduleUpdate();
    return true;
}

// The returned pointer goes stale when a later call creates a higher track, because the vector may
// then move its elements.
SkeletonAnimation::Track* SkeletonAnimation::trackAt(int index, bool create) {
    if (index < 0 || index >= kMaxTracks) return nullptr;
    const auto wanted = static_cast<std::size_t>(index);
    if (wanted >= _tracks.size()) {
        if (!create) return nullptr;
        _tracks.resize(wanted + 1);
    }
    return &_tracks[wanted];
}

std::unique_ptr<TrackEntry> SkeletonAnimation::makeEntry(int trackIndex, const std::string& name, bool loop,
                                                          float delay) {
    // Both checks come before anything is changed, so a failed setAnimation or addAnimation leaves
    // the track as it was. The range check is also what lets those callers dereference trackAt's
    // result.
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        logError("Skeleton: track %d is out of range", trackIndex);
        return nullptr;
    }
    const SkeletonClip* animation = _data->findAnimation(name);
    if (!animation) {
        logError("Skeleton: animation not found: %s", name.c_str());
        return nullptr;
    }
    std::unique_ptr<TrackEntry> entry(new TrackEntry());
    // The clip belongs to the skeleton data, which the node shares ownership of for as long as its
    // entries exist.
    entry->_animation = animation;
    entry->_trackIndex = trackIndex;
    entry->_loop = loop;
    entry->_delay = delay;
    return entry;
}

// Rebuilds the next pointers from the current entry through the queue and ends the chain with
// null. Has to run after a change to either, or getNext could return an entry that is no longer
// there.
void SkeletonAnimation::relink(Track& track) {
    TrackEntry* previous = track.current.get();
    for (const std::unique_ptr<TrackEntry>& queued : track.queue) {
        if (previous) previous->_next = queued.get();
        previous = queued.get();
    }
    if (previous) previous->_next = nullptr;
}

void SkeletonAnimation::endCurrent(Track& track) {
    if (!track.current) return;
    track.current->_next = nullptr;
    // The event holds a plain pointer. Moving the owner into the disposed list keeps the entry at
    // the same address until drain has delivered the event.
    _events.push_back({EventType::End, track.current.get()});
    _disposed.push_back(std::move(track.current));
}

void SkeletonAnimation::dropQueue(Track& track) {
    // Parked instead of destroyed, since a listener higher up the call stack may still be using
    // one of these entries.
    for (std::unique_ptr<TrackEntry>& queued : track.queue) _disposed.push_back(std::move(queued));
    track.queue.clear();
    track.gap = 0.0;
}

// The queue must not be empty. End of the old entry is recorded before Start of the new one, and
// listeners see them in that order.
void SkeletonAnimation::startNext(Track& track) {
    endCurrent(track);
    track.current = std::move(track.queue.front());
    track.queue.pop_front();
    track.gap = 0.0;
    track.current->_time = 0.0;
    relink(track);
    _events.push_back({EventType::Start, track.current.get()});
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    std::unique_ptr<TrackEntry> entry = makeEntry(trackIndex, name, loop, 0.0f);
    if (!entry) return nullptr;
    Track& track = *trackAt(trackIndex, true);
    TrackEntry* result = entry.get();
    // Emptying the queue first makes the new entry the front one, which is what startNext takes.
    dropQueue(track);
    track.queue.push_back(std::move(entry));
    startNext(track);
    drain();
    return result;
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    std::unique_ptr<TrackEntry> entry = makeEntry(trackIndex, name, loop, delay);
    if (!entry) return nullptr;
    Track& track = *trackAt(trackIndex, true);
    TrackEntry* result = entry.get();
    // Has to be worked out before the push, which makes the queue non-empty.
    const bool idle = !track.current && track.queue.empty();
    // The wait restarts only for an entry that becomes the front one; appending behind others must
    // not reset the time the front entry has already waited. Behind an entry that completed
    // earlier, the delay counts from this call.
    if (track.queue.empty()) track.gap = 0.0;
    track.queue.push_back(std::move(entry));
    relink(track);
    // With a positive delay on an idle track the entry stays queued, and advanceTrack counts the
    // delay down without a current entry.
    if (idle && delay <= 0.0f) startNext(track);
    drain();
    return result;
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= _tracks.size()) return nullptr;
    return _tracks[static_cast<std::size_t>(trackIndex)].current.get();
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    Track* track = trackAt(trackIndex, false);
    if (!track) return;
    dropQueue(*track);
    endCurrent(*track);
    drain();
}

void SkeletonAnimation::clearTracks() {
    for (Track& track : _tracks) {
        dropQueue(track);
        endCurrent(track);
    }
    drain();
}

const SkeletonClip* SkeletonAnimation::findAnimation(const std::string& name) const {
    return _data->findAnimation(name);
}

// Outside a listener, setAnimation has already delivered the start event when it returns, so this
// is of use for entries that are still queued.
void SkeletonAnimation::setTrackStartListener(TrackEntry* entry, Listener listener) {
    if (entry) entry->_onStart = std::move(listener);
}

void SkeletonAnimation::setTrackCompleteListener(TrackEntry* entry, Listener listener) {
    if (entry) entry->_onComplete = std::move(listener);
}

void SkeletonAnimation::setTrackEndListener(TrackEntry* entry, Listener listener) {
    if (entry) entry->_onEnd = std::move(listener);
}

Bone* SkeletonAnimation::findBone(const std::string& name) {
    const int index = _data->findBoneIndex(name);
    return index < 0 ? nullptr : &_bones[static_cast<std::size_t>(index)];
}

Slot* SkeletonAnimation::findSlot(const std::string& name) {
    const int index = _data->findSlotIndex(name);
    return index < 0 ? nullptr : &_slots[static_cast<std::size_t>(index)];
}

bool SkeletonAnimation::setSkin(const std::string& skinName) {
    const auto& skins = _data->getSkins();
    const auto skin = skins.find(skinName);
    if (skin == skins.end()) {
        logError("Skeleton: skin not found: %s", skinName.c_str());
        return false;
    }
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const auto entry = skin->second.find(static_cast<int>(i));
        // Only attachments change here. A later setSlotsToSetupPose puts the setup attachments
        // back but leaves the skin name as it is.
        _slots[i]._attachment = entry != skin->second.end() ? entry->second : _slots[i]._data->attachment;
    }
    _skinName = skinName;
    return true;
}

void SkeletonAnimation::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void SkeletonAnimation::setBonesToSetupPose() {
    for (Bone& bone : _bones) bone.setToSetupPose();
}

void SkeletonAnimation::setSlotsToSetupPose() {
    for (Slot& slot : _slots) slot.setToSetupPose();
}

void SkeletonAnimation::updateWorldTransform() {
    // Parents come before their children in the data, so one pass suffices.
    for (Bone& bone : _bones) bone.updateWorldTransform();
}

void SkeletonAnimation::update(float dt) {
    const double scaled = static_cast<double>(dt) * _timeScale;
    // With a zero or negative step the tracks stand still, yet the pose is still applied below.
    // That is also when an animation just set first shows, as setAnimation itself does not pose
    // the skeleton.
    if (scaled > 0.0) {
        for (Track& track : _tracks) advanceTrack(track, scaled);
    }
    applyAnimations();
    drain();
}

// Uses up the time step piece by piece: each pass either spends what is left and returns, or
// reaches a boundary and goes on with the remainder. A 0.5 s loop given 1.2 s from its start
// completes at 0.5 and at 1.0, then stops at 1.2. Listeners cannot run in here, so the track list
// stays unchanged during the walk.
void SkeletonAnimation::advanceTrack(Track& track, double remaining) {
    // Bounded so that a looping animation of zero length cannot spin: it completes once per update.
    for (int step = 0; step < 10000; ++step) {
        TrackEntry* current = track.current.get();
        if (!current || current->_holding || current->_completed) {
            if (track.queue.empty()) {
                // Track time keeps running after completion, while getAnimationTime stays clamped
                // to the last pose.
                if (current && current->_completed) current->_time += remaining;
                return;
            }
            // What is left of the delay. With a delay of 0.3, 0.2 already waited and 0.25
            // remaining, need is 0.1 and the next entry starts with 0.15 to spend.
            const double need = track.queue.front()->_delay - track.gap;
            if (remaining + kTimeEpsilon < need) {
                track.gap += remaining;
                if (current) current->_time += remaining;
                return;
            }
            if (need > 0.0) remaining -= need;
            if (remaining < 0.0) remaining = 0.0;
            startNext(track);
            continue;
        }
        const double duration = current->_animation->getDuration();
        double boundary = duration;
        if (current->_loop && duration > 0.0) {
            // The next loop end after the current time. At 0.5 in a 0.5 s loop this gives (1 + 1)
            // * 0.5 = 1.0. The epsilon keeps a quotient just under a whole number from picking the
            // boundary that was already passed, which would complete the same loop twice.
            boundary = (std::floor(current->_time / duration + kTimeEpsilon) + 1.0) * duration;
        }
        const double toEnd = boundary - current->_time;
        if (remaining + kTimeEpsilon < toEnd) {
            current->_time += remaining;
            return;
        }
        remaining -= toEnd;
        // The epsilon lets a step that falls slightly short count as reaching the end, which can
        // leave a tiny negative remainder.
        if (remaining < 0.0) remaining = 0.0;
        // Set to the exact boundary so that rounding errors do not add up from loop to loop.
        current->_time = boundary;
        _events.push_back({EventType::Complete, current});
        if (!current->_loop) {
            // Sends the next pass into the waiting branch above, which either starts the queued
            // entry or lets the track time run on.
            current->_completed = true;
            if (!track.queue.empty()) current->_holding = true;
            continue;
        }
        if (!track.queue.empty()) {
            // A loop gives way to the queue only at a loop end. Holding freezes it on its last
            // pose while the next entry's delay runs.
            current->_holding = true;
            continue;
        }
        if (duration <= 0.0) return;
    }
}

void SkeletonAnimation::applyAnimations() {
    // Bones that no timeline touches return to the setup pose, so local values written by a caller
    // last only until the next update.
    setBonesToSetupPose();
    for (const Track& track : _tracks) {
        const TrackEntry* entry = track.current.get();
        if (!entry) continue;
        const float time = entry->getAnimationTime();
        for (const SkeletonClip::Timeline& timeline : entry->_animation->getTimelines()) {
            float a = 0.0f;
            float b = 0.0f;
            SkeletonClip::sample(timeline, time, a, b);
            const auto target = static_cast<std::size_t>(timeline.target);
            switch (timeline.property) {
                case SkeletonClip::Property::Rotate:
                    // Each value is worked out from the setup data, not from the bone's present
                    // value, so tracks replace one another instead of adding up. With a setup
                    // rotation of 30, track 0 at +10 and track 1 at -5 end at 25, not 35.
                    _bones[target].rotation = _bones[target]._data->rotation + a;
                    break;
                case SkeletonClip::Property::Translate:
                    _bones[target].x = _bones[target]._data->x + a;
                    _bones[target].y = _bones[target]._data->y + b;
                    break;
                case SkeletonClip::Property::Scale:
                    // Scale values are factors on the setup scale, unlike the offsets used for
                    // rotation and translation. Alpha below replaces the slot's value outright.
                    _bones[target].scaleX = _bones[target]._data->scaleX * a;
                    _bones[target].scaleY = _bones[target]._data->scaleY * b;
                    break;
                case SkeletonClip::Property::Alpha:
                    _slots[target].color.a = a;
                    break;
            }
        }
    }
    updateWorldTransform();
}

void SkeletonAnimation::drain() {
    // A call made from inside a listener returns here, and the loop already running picks up the
    // events it added.
    if (_draining || _dying) return;
    _draining = true;
    // A listener may remove this node from its parent; keep it alive until the queue is empty.
    retain();
    // Goes by index, checks the size each time and copies the event, because a listener can append
    // to the list and make it reallocate.
    for (std::size_t i = 0; i < _events.size(); ++i) {
        const Event event = _events[i];
        TrackEntry* entry = event.entry;
        const Listener* own = nullptr;
        const Listener* shared = nullptr;
        switch (event.type) {
            case EventType::Start:
                shared = &_onStart;
                own = &entry->_onStart;
                break;
            case EventType::Complete:
                shared = &_onComplete;
                own = &entry->_onComplete;
                break;
            case EventType::End:
                shared = &_onEnd;
                own = &entry->_onEnd;
                break;
        }
        // Copies: a listener may replace itself while it runs.
        if (*shared) {
            const Listener call = *shared;
            call(entry);
        }
        if (*own) {
            const Listener call = *own;
            call(entry);
        }
    }
    _events.clear();
    // Entries are freed only after the last event, since events still in the list may point at
    // them.
    _disposed.clear();
    _draining = false;
    // Must come last: it can destroy the node if a listener dropped the final reference.
    release();
}

}  // namespace ek
