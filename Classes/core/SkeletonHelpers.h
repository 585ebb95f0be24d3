// Skeleton helpers: the toolkit's interface to the skeleton runtime (skeleton/SkeletonAnimation.h).
//
// Making nodes, starting and queueing animations, animation lengths, hiding and showing slots (a
// slot is hidden by its colour's alpha 0), where a slot's bone is on the screen, and log printers.
// Track 1 carries the one-shot animations the helpers start; track 0 the looping ones (Idle).
// Every helper takes a null skeleton as "nothing to do" (0, "" or (0, 0) for the readers). Names are
// copied, so callers may pass temporaries. Engine-thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"

namespace ek {
class Node;
class Sprite;
class SkeletonAnimation;
class SkeletonData;
}  // namespace ek

// --- making skeleton nodes ---
// From the files (atlas at scale 1), scaled, placed, added at z, the first animation once on track 1.
// Null (nothing added) when the files do not load.
ek::SkeletonAnimation* createSkeletonAnimation(ek::Node* parent, const char* skeletonFile,
                                               const char* atlasFile, float scale, ek::Vec2 position, int z);
ek::SkeletonAnimation* createSkeletonAnimation(ek::Node* parent, const char* skeletonFile,
                                               const char* atlasFile, ek::Vec2 scale, ek::Vec2 position,
                                               int z);
// On loaded data shared with other nodes: "Idle" looping on track 0.
ek::SkeletonAnimation* createSkeletonAnimationWithData(ek::Node* parent,
                                                       std::shared_ptr<const ek::SkeletonData> data,
                                                       float scale, ek::Vec2 position, int z);
// "<name>.json" with "<name>.atlas" at scale 1. The node is not autoreleased: the caller owns the
// one reference it comes with, adds the node and then releases it.
ek::SkeletonAnimation* CreateSkeleton(const std::string& name);

// --- playing ---
// `name` once on track 1, replacing what it played.
void setAnimation(ek::SkeletonAnimation* skeleton, const std::string& name);
// Track 0 currently plays exactly `name`.
bool CompareRunningAnimation(ek::SkeletonAnimation* skeleton, const char* name);
// Seconds of the first animation called `name`; 0 when there is none.
float GetAnimationDuration(ek::SkeletonAnimation* skeleton, const char* name);
float getAnimationDuration(ek::SkeletonAnimation* skeleton, const std::string& name);
std::string GetRandomTapAnimation(ek::SkeletonAnimation* skeleton);
// An endless loop on the node, every 0.2 s: unless track 1 already has a queued entry, queue a
// random name, then the first, then the second. Needs two names at least; fewer do nothing.
void RandomAnimation(ek::SkeletonAnimation* skeleton, std::vector<std::string> names);
// The same loop queueing every name in order; an empty list does nothing.
void RandomAnimationInSequence(ek::SkeletonAnimation* skeleton, std::vector<std::string> names);
// Unless the tool runs an action: clears the skeleton's tracks and actions, queues a random name
// once on track 1 and keeps the tool busy with a delay as long as it. No names, nothing happens.
void RandomToolAnimation(ek::Sprite* tool, ek::SkeletonAnimation* skeleton, std::vector<std::string> names);
void Eye_Rotation_Began(ek::SkeletonAnimation* skeleton, std::string name);
void Eye_Rotation_Move(ek::SkeletonAnimation* skeleton, ek::Vec2 point, std::string name);
void Eye_Rotation_End(ek::SkeletonAnimation* skeleton, std::string name);

// --- slots ---
void HideSlot(ek::SkeletonAnimation* skeleton, const std::string& name);
void ShowSlot(ek::SkeletonAnimation* skeleton, const std::string& name);
// Every slot whose name contains `part`.
void HideSlotInGroup(ek::SkeletonAnimation* skeleton, const std::string& part);
void ShowSlotInGroup(ek::SkeletonAnimation* skeleton, const std::string& part);
void HideSlotSubStr(ek::SkeletonAnimation* skeleton, const char* part);
// Hides the optional attachments of the mothers' skeleton (glasses, drops, straws, the baby pictures).
void HideUnusedSlot(ek::SkeletonAnimation* skeleton);
// World position of the bone that carries the slot; (0, 0) when there is no such slot.
ek::Vec2 getSlotPosition(ek::SkeletonAnimation* skeleton, const std::string& name);

// --- log printers, one line per item ---
void PrintAllAnimation(ek::SkeletonAnimation* skeleton);
void PrintAllAnimationName(ek::SkeletonAnimation* skeleton);
void PrintAllSlots(ek::SkeletonAnimation* skeleton);
void PrintAllSlotName(ek::SkeletonAnimation* skeleton);
void PrintAllBones(ek::SkeletonAnimation* skeleton);
void PrintAllBoneName(ek::SkeletonAnimation* skeleton);
void PrintAllBonesPosition(ek::SkeletonAnimation* skeleton);
