/*
 * Creates skeleton nodes, plays and queues their animations, changes slot visibility and reads or
 * logs skeleton data. The creation functions share one placing step, and the hide and show
 * functions end in two alpha setters, one for an exact name and one for a name part. The random
 * players work through track 1: the two loops run as actions on the skeleton node and start
 * themselves again, while the tool player clears that node's tracks and actions first. Stopping
 * the node's actions therefore ends a loop.
 */
#include "core/SkeletonHelpers.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "platform/Seams.h"
#include "scene/Sprite.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

constexpr int kOneShotTrack = 1;
// Seconds between two looks at the queue; a loop refills track 1 at the first look that finds
// nothing waiting.
constexpr float kLoopStep = 0.2f;

void setSlotAlpha(ek::SkeletonAnimation* skeleton, const std::string& name, float alpha) {
    if (!skeleton) return;
    if (ek::Slot* slot = skeleton->findSlot(name)) slot->setAlpha(alpha);
}

// Matches by substring, so an empty part matches every slot.
void setGroupAlpha(ek::SkeletonAnimation* skeleton, const std::string& part, float alpha) {
    if (!skeleton) return;
    for (ek::Slot& slot : skeleton->getSlots()) {
        if (slot.getName().find(part) != std::string::npos) slot.setAlpha(alpha);
    }
}

// The list must not be empty, because the size is the divisor. With 3 names, a random value of 7
// gives index 1, the second name.
const std::string& randomName(const std::vector<std::string>& names) {
    return names[ek::Random::arc4random() % names.size()];
}

// Track 1 already holds an entry waiting after the current one.
bool hasQueuedEntry(ek::SkeletonAnimation* skeleton) {
    // An entry that is playing with nothing behind it does not count as queued, so the loops can
    // add the next names while the last one still plays.
    const ek::TrackEntry* current = skeleton->getCurrent(kOneShotTrack);
    return current && current->getNext();
}

// A null parent is allowed: the node is scaled and positioned but added nowhere, and it is still
// returned to the caller.
ek::SkeletonAnimation* placeSkeleton(ek::SkeletonAnimation* node, ek::Node* parent, ek::Vec2 scale,
                                     ek::Vec2 position, int z) {
    if (!node) return nullptr;
    node->setScale(scale.x, scale.y);
    node->setPosition(position);
    if (parent) parent->addChild(node, z);
    return node;
}

}  // namespace

// --- making skeleton nodes ---

ek::SkeletonAnimation* createSkeletonAnimation(ek::Node* parent, const char* skeletonFile,
                                               const char* atlasFile, float scale, ek::Vec2 position, int z) {
    return createSkeletonAnimation(parent, skeletonFile, atlasFile, ek::Vec2(scale, scale), position, z);
}

ek::SkeletonAnimation* createSkeletonAnimation(ek::Node* parent, const char* skeletonFile,
                                               const char* atlasFile, ek::Vec2 scale, ek::Vec2 position,
                                               int z) {
    if (!skeletonFile || !atlasFile) return nullptr;
    ek::SkeletonAnimation* node = ek::SkeletonAnimation::createWithJsonFile(skeletonFile, atlasFile, 1.0f);
    if (!placeSkeleton(node, parent, scale, position, z)) return nullptr;
    const auto& animations = node->getSkeletonData()->getAnimations();
    // A skeleton without animations is still returned, with nothing started on it.
    if (!animations.empty()) node->setAnimation(kOneShotTrack, animations.front().getName(), false);
    return node;
}

ek::SkeletonAnimation* createSkeletonAnimationWithData(ek::Node* parent,
                                                       std::shared_ptr<const ek::SkeletonData> data,
                                                       float scale, ek::Vec2 position, int z) {
    if (!data) return nullptr;
    ek::SkeletonAnimation* node = ek::SkeletonAnimation::createWithData(std::move(data));
    if (!placeSkeleton(node, parent, ek::Vec2(scale, scale), position, z)) return nullptr;
    // Idle goes on track 0, the track CompareRunningAnimation reads, and so stays apart from the
    // one-shots on track 1.
    node->setAnimation(0, "Idle", true);
    return node;
}

ek::SkeletonAnimation* CreateSkeleton(const std::string& name) {
    ek::SkeletonAnimation* node =
        ek::SkeletonAnimation::createWithJsonFile(name + ".json", name + ".atlas", 1.0f);
    // Out of the autorelease pool: the caller holds the reference.
    if (node) node->retain();
    return node;
}

// --- playing ---

void setAnimation(ek::SkeletonAnimation* skeleton, const std::string& name) {
    if (skeleton) skeleton->setAnimation(kOneShotTrack, name, false);
}

// Looks at track 0 alone, so an animation started by setAnimation above, on track 1, is not seen
// here.
bool CompareRunningAnimation(ek::SkeletonAnimation* skeleton, const char* name) {
    if (!skeleton || !name) return false;
    const ek::TrackEntry* current = skeleton->getCurrent(0);
    return current && current->getAnimationName() == name;
}

float GetAnimationDuration(ek::SkeletonAnimation* skeleton, const char* name) {
    // Null has to be caught before the conversion, since building a std::string from a null
    // pointer is undefined.
    if (!name) return 0.0f;
    return getAnimationDuration(skeleton, std::string(name));
}

float getAnimationDuration(ek::SkeletonAnimation* skeleton, const std::string& name) {
    if (!skeleton) return 0.0f;
    const ek::SkeletonClip* clip = skeleton->getSkeletonData()->findAnimation(name);
    // An unknown name gives 0, the same value as a clip of no length, so callers cannot tell the
    // two apart.
    return clip ? clip->getDuration() : 0.0f;
}

std::string GetRandomTapAnimation(ek::SkeletonAnimation* /*skeleton*/) {
    return "NOTFOUND";
}

void RandomAnimation(ek::SkeletonAnimation* skeleton, std::vector<std::string> names) {
    // The loop always queues the first and the second name.
    if (!skeleton || names.size() < 2) return;
    // Each round ends by calling this function again, which runs a fresh sequence on the same
    // node. The lambdas hold their own copy of the names, so the caller's list may go away between
    // rounds.
    skeleton->runAction(
        ek::Sequence::create(ek::CallFunc::create([skeleton, names] {
                                 // Leaves this step alone: the delay and the restart after it
                                 // still run, so the loop goes on looking.
                                 if (hasQueuedEntry(skeleton)) return;
                                 // With names A, B, C and a pick of C, the queue gets C, A, B.
                                 // Later rounds add nothing while A or B waits; once B plays with
                                 // nothing behind it, the next round picks again.
                                 skeleton->addAnimation(kOneShotTrack, randomName(names), false, 0.0f);
                                 skeleton->addAnimation(kOneShotTrack, names[0], false, 0.0f);
                                 skeleton->addAnimation(kOneShotTrack, names[1], false, 0.0f);
                             }),
                             ek::DelayTime::create(kLoopStep),
                             ek::CallFunc::create([skeleton, names] { RandomAnimation(skeleton, names); })));
}

void RandomAnimationInSequence(ek::SkeletonAnimation* skeleton, std::vector<std::string> names) {
    if (!skeleton || names.empty()) return;
    // Works as RandomAnimation does, but without a random pick: A, B, C are queued in that order,
    // and again once C plays with nothing behind it. A single name is enough here.
    skeleton->runAction(ek::Sequence::create(
        ek::CallFunc::create([skeleton, names] {
            if (hasQueuedEntry(skeleton)) return;
            for (const std::string& name : names) skeleton->addAnimation(kOneShotTrack, name, false, 0.0f);
        }),
        ek::DelayTime::create(kLoopStep),
        ek::CallFunc::create([skeleton, names] { RandomAnimationInSequence(skeleton, names); })));
}

void RandomToolAnimation(ek::Sprite* tool, ek::SkeletonAnimation* skeleton, std::vector<std::string> names) {
    // No names to pick from: nothing to play (and no modulo by zero).
    if (!tool || !skeleton || names.empty()) return;
    // Any action running on the tool blocks a new pick, not just the delay started below.
    if (tool->getNumberOfRunningActions() > 0) return;
    // Clearing comes before queueing, so the new name does not wait behind old entries. Stopping
    // the actions also ends a RandomAnimation or RandomAnimationInSequence loop on this skeleton,
    // which would otherwise go on adding names to track 1.
    skeleton->clearTracks();
    skeleton->stopAllActions();
    // Picked once and kept, so that the queued animation and the length of the delay belong to the
    // same name.
    const std::string name = randomName(names);
    skeleton->addAnimation(kOneShotTrack, name, false, 0.0f);
    tool->runAction(ek::DelayTime::create(getAnimationDuration(skeleton, name)));
}

void Eye_Rotation_Began(ek::SkeletonAnimation*, std::string) {}
void Eye_Rotation_Move(ek::SkeletonAnimation*, ek::Vec2, std::string) {}
void Eye_Rotation_End(ek::SkeletonAnimation*, std::string) {}

// --- slots ---

void HideSlot(ek::SkeletonAnimation* skeleton, const std::string& name) {
    setSlotAlpha(skeleton, name, 0.0f);
}

void ShowSlot(ek::SkeletonAnimation* skeleton, const std::string& name) {
    setSlotAlpha(skeleton, name, 1.0f);
}

void HideSlotInGroup(ek::SkeletonAnimation* skeleton, const std::string& part) {
    setGroupAlpha(skeleton, part, 0.0f);
}

void ShowSlotInGroup(ek::SkeletonAnimation* skeleton, const std::string& part) {
    setGroupAlpha(skeleton, part, 1.0f);
}

void HideSlotSubStr(ek::SkeletonAnimation* skeleton, const char* part) {
    // The check must precede the call, whose std::string parameter cannot be built from null.
    if (part) setGroupAlpha(skeleton, part, 0.0f);
}

void HideUnusedSlot(ek::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    // These are name parts, each hiding every slot that contains it; the second list holds whole
    // slot names. A slot reached by both is merely set to alpha 0 again.
    for (const char* part : {"Baby_Images", "Juice", "on tummy img", "Straw"})
        HideSlotInGroup(skeleton, part);
    for (const char* name :
         {"Glass_1", "Baby_Images/Drop_1", "Baby_Images/Drop_2", "Baby_Images/Drop_3", "Glass_1", "Glass_2",
          "Drop_Mom_1", "Drop_Mom_2", "Drop_Mom_3", "Drop_Mom_4", "uppart", "back-part", "cap"}) {
        HideSlot(skeleton, name);
    }
}

ek::Vec2 getSlotPosition(ek::SkeletonAnimation* skeleton, const std::string& name) {
    if (!skeleton) return ek::Vec2();
    const ek::Slot* slot = skeleton->findSlot(name);
    if (!slot || !slot->getBone()) return ek::Vec2();
    // The bone's position is relative to the skeleton node, so the node converts it. For an
    // unscaled, unrotated node with its origin at (100, 200), a bone at (30, 40) gives (130, 240).
    return skeleton->convertToWorldSpace(slot->getBone()->getWorldPosition());
}

// --- log printers ---

void PrintAllAnimation(ek::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    for (const ek::SkeletonClip& clip : skeleton->getSkeletonData()->getAnimations()) {
        ek::log("%s,%f", clip.getName().c_str(), clip.getDuration());
    }
}

void PrintAllAnimationName(ek::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    for (const ek::SkeletonClip& clip : skeleton->getSkeletonData()->getAnimations()) {
        ek::log("%s", clip.getName().c_str());
    }
}

void PrintAllSlots(ek::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    for (const ek::Slot& slot : skeleton->getSlots()) ek::log("%s", slot.getName().c_str());
}

void PrintAllSlotName(ek::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    for (const ek::Slot& slot : skeleton->getSlots()) ek::log("Slot Name:: %s", slot.getName().c_str());
}

void PrintAllBones(ek::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    for (const ek::Bone& bone : skeleton->getBones()) ek::log("%s", bone.getName().c_str());
}

void PrintAllBoneName(ek::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    for (const ek::Bone& bone : skeleton->getBones()) ek::log("Bone Name:: %s", bone.getName().c_str());
}

// Logs the bones' positions as the skeleton holds them, without the node conversion
// getSlotPosition makes, so the two differ once the node is moved or scaled.
void PrintAllBonesPosition(ek::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    for (const ek::Bone& bone : skeleton->getBones())
        ek::log("X:%f,Y:%f", bone.getWorldX(), bone.getWorldY());
}
