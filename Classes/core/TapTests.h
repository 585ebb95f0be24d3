// Tap tests, subtree pausing and z-order spreading: the helpers every touch handler and every modal
// popup relies on.
//
// Points: the one-node isTapped takes a point in world coordinates (a touch location); the reference
// forms take it in `ref`'s own coordinates (a touch converted into the popup's layer). Boxes are
// bounding boxes in the parent's space, edges included. Null nodes never hit.
//
// pauseRecursive walks a subtree depth first and pauses or resumes every node of it (actions,
// timers, updates and touch listeners). With skipHouseAds set, a child named "LocalAds" is left out
// together with its subtree. At the end of every call the running scene's direct child "LocalAds" is
// resumed, so the house ads keep rotating under a modal popup.
//
// Engine-thread only; nothing here keeps state.
#pragma once

#include "base/Types.h"

namespace ek {
class Node;
class Sprite;
}  // namespace ek

// Hit test of a node against a world point; false when null or hidden. With `grow` the box is
// widened by 50 on every side.
bool isTapped(ek::Node* node, ek::Vec2 point, bool grow);
// Hit test of `target` against a point in `ref`'s space; no visibility test, the bool is unused.
bool isTapped(ek::Node* ref, ek::Node* target, ek::Vec2 point, bool unused);
// True when a circle of `radius` around the point (in `ref`'s space) touches the target's box.
bool isTappedWithRectIncrease(ek::Node* ref, ek::Node* target, ek::Vec2 point, int radius);
// Whether `point` (in `space`'s coordinates) lies in the object's box as seen from `space`: its
// bounding box when `space` is its parent, else a box of its unscaled content size centred on it.
bool isObjectIntersect(ek::Vec2 point, ek::Node* object, ek::Node* space);

void pauseRecursive(ek::Node* node, bool pause, bool skipHouseAds);

// Every descendant gets the node's global (local) z-order.
void applyGlobalZOrderToChildren(ek::Node* node);
void applyLocalZOrderToChildren(ek::Node* node);

// Touch lock in the sprite's tag: false while locked (tag 2016); otherwise locks it for `seconds`
// (then the tag is -1) and returns true.
bool spriteTouchOFF(ek::Sprite* sprite, int seconds);
