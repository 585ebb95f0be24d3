/*
 * Answers whether a point hits a node and applies pause state, z-order or a touch lock to nodes.
 * The hit tests share one method: bring the point into the space where the target's box is
 * expressed, then compare there. The tree helpers recurse over copied child lists, and the touch
 * lock keeps its state in the sprite's own tag.
 */
#include "core/TapTests.h"

#include <algorithm>
#include <vector>

#include "actions/Actions.h"
#include "core/CustomActions.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace {

constexpr float kTapMargin = 50.0f;
constexpr int kTouchLockTag = 2016;
constexpr int kTouchFreeTag = -1;
const char* const kHouseAdsName = "LocalAds";

// A world point in the space of a node's parent (the space its bounding box is in).
ek::Vec2 toParentSpace(const ek::Node* node, const ek::Vec2& world) {
    const ek::Node* parent = node->getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

// A null reference node means the point is already in world coordinates.
ek::Vec2 toWorld(const ek::Node* ref, const ek::Vec2& point) {
    return ref ? ref->convertToWorldSpace(point) : point;
}

void resumeHouseAds() {
    ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (ek::Node* ads = scene->getChildByName(kHouseAdsName)) ads->resume();
}

}  // namespace

bool isTapped(ek::Node* node, ek::Vec2 point, bool grow) {
    if (!node || !node->isVisible()) return false;
    ek::Rect box = node->getBoundingBox();
    if (grow) {
        // The origin moves by one margin and the size grows by two, which keeps the centre in
        // place: a box from 100 to 200 becomes 50 to 250.
        box.origin.x -= kTapMargin;
        box.origin.y -= kTapMargin;
        box.size.width += 2 * kTapMargin;
        box.size.height += 2 * kTapMargin;
    }
    return box.containsPoint(toParentSpace(node, point));
}

bool isTapped(ek::Node* ref, ek::Node* target, ek::Vec2 point, bool /*unused*/) {
    if (!ref || !target) return false;
    return target->getBoundingBox().containsPoint(toParentSpace(target, ref->convertToWorldSpace(point)));
}

bool isTappedWithRectIncrease(ek::Node* ref, ek::Node* target, ek::Vec2 point, int radius) {
    if (!target) return false;
    const ek::Vec2 centre = toParentSpace(target, toWorld(ref, point));
    const ek::Rect box = target->getBoundingBox();
    // Clamping the centre to the box gives the box point nearest to it; a centre inside the box
    // gives distance 0. For a box from 0 to 100 on both axes, centre (103, 104) and radius 5, the
    // offsets are 3 and 4, and 9 + 16 = 25 equals 5 squared, so it hits.
    const float nearestX = std::clamp(centre.x, box.getMinX(), box.getMaxX());
    const float nearestY = std::clamp(centre.y, box.getMinY(), box.getMaxY());
    const float dx = centre.x - nearestX;
    const float dy = centre.y - nearestY;
    const float r = static_cast<float>(radius);
    return dx * dx + dy * dy <= r * r;
}

bool isObjectIntersect(ek::Vec2 point, ek::Node* object, ek::Node* space) {
    if (!object) return false;
    ek::Rect box;
    if (object->getParent() == space) {
        box = object->getBoundingBox();
    } else {
        const ek::Node* parent = object->getParent();
        // The object's position is in its parent's space, so it goes through world coordinates to
        // reach `space`; a null `space` leaves it in world coordinates.
        const ek::Vec2 world =
            parent ? parent->convertToWorldSpace(object->getPosition()) : object->getPosition();
        const ek::Vec2 centre = space ? space->convertToNodeSpace(world) : world;
        const ek::Size size = object->getContentSize();
        box = ek::Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    }
    return box.containsPoint(point);
}

void pauseRecursive(ek::Node* node, bool pause, bool skipHouseAds) {
    if (!node) return;
    if (pause) {
        node->pause();
    } else {
        node->resume();
    }
    const std::vector<ek::Node*> children = node->getChildren();
    for (ek::Node* child : children) {
        if (skipHouseAds && child->getName() == kHouseAdsName) continue;
        pauseRecursive(child, pause, skipHouseAds);
    }
    // Runs in the nested calls too, so the ads node is resumed even when this walk has just paused
    // it.
    resumeHouseAds();
}

// Setting a local z re-sorts the parent's children, so both walks go over a copy of the child list:
// every descendant is visited exactly once whatever the sort does.
void applyGlobalZOrderToChildren(ek::Node* node) {
    if (!node) return;
    const std::vector<ek::Node*> children = node->getChildren();
    for (ek::Node* child : children) {
        // Set before the recursion, because the child then hands its own value down; this is how
        // the top node's order reaches the deepest level.
        child->setGlobalZOrder(node->getGlobalZOrder());
        applyGlobalZOrderToChildren(child);
    }
}

void applyLocalZOrderToChildren(ek::Node* node) {
    if (!node) return;
    const std::vector<ek::Node*> children = node->getChildren();
    for (ek::Node* child : children) {
        child->setLocalZOrder(node->getLocalZOrder());
        applyLocalZOrderToChildren(child);
    }
}

bool spriteTouchOFF(ek::Sprite* sprite, int seconds) {
    if (!sprite) return false;
    if (sprite->getTag() == kTouchLockTag) return false;
    // The tag is overwritten and later becomes -1, so a sprite that is looked up by its own tag
    // must not use this lock.
    sprite->setTag(kTouchLockTag);
    sprite->runAction(ek::Sequence::create(ek::DelayTime::create(static_cast<float>(seconds)),
                                           TagChangeAction::create(static_cast<unsigned>(kTouchFreeTag))));
    return true;
}
