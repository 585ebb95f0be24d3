/*
 * Keeps the scene graph's tree, transforms and running state. Children sit in one vector sorted by
 * drawsBefore; the parent retains them, while a child's pointer back is not a retain. Children
 * enter the tree through insertChild and leave it through detachChild, and both use
 * setRunningFlags to fire the enter and exit hooks when the node is running. Timers, per-frame
 * updates and actions live in the Director's scheduler and action manager, keyed by the node, and
 * are handed over paused unless the node is running and its own pause flag is clear.
 */
#include "scene/Node.h"

#include <algorithm>
#include <cmath>

#include "actions/Action.h"
#include "events/EventDispatcher.h"
#include "events/Touch.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Layer.h"

namespace ek {
namespace {

// The first number given is 1, so 0 stays the mark of a node that was never added or reordered.
// All nodes share the counter, so numbers compare across parents too.
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

// Local z decides first and arrival only breaks ties: z 0 with arrival 7 comes before z 1 with
// arrival 3.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

Node::Node() = default;

Node* Node::create() { return createWithInit<Node>(); }

Node::~Node() {
    // A node dies with its timers; its actions retain it, so none can be left.
    Director* director = Director::getInstance();
    director->getScheduler()->removeTarget(this);
    if (EventDispatcher* dispatcher = director->getEventDispatcher()) {
        dispatcher->removeEventListenersForTarget(this);
    }
    for (Node* child : _children) {
        // A child that is also retained elsewhere outlives this node, so its parent pointer is
        // cleared before the release.
        child->_parent = nullptr;
        child->release();
    }
    if (_userObject) _userObject->release();
}

// --- hierarchy ---

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    // A child that already has a parent is ignored, not moved: it must be removed from the old
    // parent first.
    if (!child || child == this || child->_parent) return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Tested before the tag is set, so a child refused because it has a parent keeps its old tag.
    if (!child || child->_parent) return;
    child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child || child->_parent) return;
    child->setName(name);
    addChild(child, localZOrder);
}

// The z and the arrival number must be set before the search, because drawsBefore reads both. With
// children of z 0, 0 and 5, a new child of z 0 goes in at index 2.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->_parent = this;
    child->_localZOrder = z;
    child->_orderOfArrival = nextOrderOfArrival();
    // New arrivals go after their equals: upper bound keeps the order stable.
    auto at = std::upper_bound(_children.begin(), _children.end(), child, drawsBefore);
    _children.insert(at, child);
    // This comes last so that onEnter already sees the parent and the siblings. Under a parent
    // that is not running the child waits, and enters later through the parent's own onEnter.
    if (_running) child->setRunningFlags(true);
}

void Node::sortChildren() { std::stable_sort(_children.begin(), _children.end(), drawsBefore); }

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent) node = node->_parent;
    // The root of the tree is the answer only if it is a Scene; a detached subtree gives null, and
    // a scene without a parent gives itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(child, static_cast<std::size_t>(it - _children.begin()), cleanup);
}

// The child keeps its parent and its place in the list while the exit and clean-up hooks run, so
// they can still reach both. The release is last because it may destroy the child.
void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    if (child->_running) child->setRunningFlags(false);
    if (cleanup) child->cleanup();
    // The exit and clean-up hooks may have removed other children (or this one): look again.
    if (index >= _children.size() || _children[index] != child) {
        auto it = std::find(_children.begin(), _children.end(), child);
        // A hook has already detached the child, and that nested call did the erase and the
        // release; releasing again would drop a retain this node no longer holds.
        if (it == _children.end()) return;
        index = static_cast<std::size_t>(it - _children.begin());
    }
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    child->_parent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Only the first match in draw order is removed, even when several children share the tag.
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Removing one child may remove others (a clean-up hook); take them one by one from the end.
    while (!_children.empty()) detachChild(_children.back(), _children.size() - 1, cleanup);
}

// --- transform ---

void Node::setPosition(const Vec2& position) { _position = position; }

// The fraction is turned into a plain position at once and is not kept, so a later resize of the
// parent does not move the node. In a parent of 800 x 600, (0.5, 0.25) gives (400, 150); without a
// parent the result is (0, 0).
void Node::setNormalizedPosition(const Vec2& p) {
    const Size parentSize = _parent ? _parent->getContentSize() : Size::ZERO;
    setPosition(Vec2(p.x * parentSize.width, p.y * parentSize.height));
}

void Node::setAnchorPoint(const Vec2& anchor) { _anchorPoint = anchor; }
void Node::setContentSize(const Size& size) { _contentSize = size; }

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
}

void Node::setRotation(float degrees) { _rotation = degrees; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { _ignoreAnchorPointForPosition = ignore; }

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = _position;
    // For a box of 100 x 50 with anchor (0.5, 0.5) at position (10, 20), the unscaled corner lands
    // at (-40, -5). When the anchor is ignored the origin becomes (60, 45), which puts the corner
    // at (10, 20).
    if (_ignoreAnchorPointForPosition) origin += anchor;
    // Clockwise degrees in the scene graph; counter-clockwise radians in the maths.
    return AffineTransform::translation(origin.x, origin.y) *
           AffineTransform::rotation(-_rotation * kPi / 180.0f) * AffineTransform::scale(_scaleX, _scaleY) *
           AffineTransform::translation(-anchor.x, -anchor.y);
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left because its transform applies after those of the
    // nodes below it.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(Vec2::ZERO, _contentSize));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// The anchor is subtracted in node space, after the inverse transform, so the result is in the
// node's own unscaled units.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

// --- appearance ---

uint8_t Node::getDisplayedOpacity() const {
    // The parent's value is itself a displayed one, so the product climbs the tree until a node
    // that does not cascade or has no parent. The integer division rounds down: 200 under a
    // displayed 128 gives 25600 / 255 = 100.
    if (!_cascadeOpacity || !_parent) return _opacity;
    return static_cast<uint8_t>(_opacity * _parent->getDisplayedOpacity() / 255);
}

Color3B Node::getDisplayedColor() const {
    if (!_cascadeColor || !_parent) return _color;
    const Color3B p = _parent->getDisplayedColor();
    return Color3B(static_cast<uint8_t>(_color.r * p.r / 255), static_cast<uint8_t>(_color.g * p.g / 255),
                   static_cast<uint8_t>(_color.b * p.b / 255));
}

// --- order and identity ---

void Node::setLocalZOrder(int z) {
    // Setting the same z again must not take a new arrival number, or the node would jump behind
    // its equals in the order. A real change does take one, so the node comes last among the
    // siblings of its new z.
    if (_localZOrder == z) return;
    _localZOrder = z;
    _orderOfArrival = nextOrderOfArrival();
    if (_parent) _parent->sortChildren();
}

void Node::setUserObject(Ref* object) {
    // Retaining the new object before releasing the old one keeps it alive when the same object is
    // set again.
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

// --- life cycle ---

void Node::setRunningFlags(bool running) {
    if (running) {
        // The base onEnter runs the children through this method too, so a child's
        // onEnterTransitionDidFinish comes before its parent's.
        onEnter();
        onEnterTransitionDidFinish();
    } else {
        onExit();
    }
}

void Node::onEnter() {
    // Set before the children are visited, so a child added by a hook during the loop enters
    // through insertChild; the copy below does not hold it.
    _running = true;
    // A node paused by its own flag stays paused on entering; resume() starts it later.
    if (!_paused) {
        Director::getInstance()->getScheduler()->resumeTarget(this);
        Director::getInstance()->getActionManager()->resumeTarget(this);
    }
    // Children may be removed by a child's onEnter: iterate over a retained copy.
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (const RefPtr<Node>& child : children) {
        // Skips a child that an earlier hook removed, or one that has already entered, so that
        // onEnter does not run twice.
        if (child->_parent == this && !child->_running) child->setRunningFlags(true);
    }
}

// Timers and actions are only paused here, not removed, so a node taken out without clean-up
// carries on with them when it enters again.
void Node::onExit() {
    _running = false;
    Director::getInstance()->getScheduler()->pauseTarget(this);
    Director::getInstance()->getActionManager()->pauseTarget(this);
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (const RefPtr<Node>& child : children) {
        if (child->_parent == this && child->_running) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher()) {
        dispatcher->removeEventListenersForTarget(this);
    }
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    // There is no parent test here, unlike in onEnter and onExit: a child that another child's
    // clean-up has removed is still cleaned up.
    for (const RefPtr<Node>& child : children) child->cleanup();
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node that is not running is added paused, and onEnter resumes it.
    Director::getInstance()->getActionManager()->addAction(action, this, _paused || !_running);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- per-frame update and timers ---

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a bare pointer to the node, so the entry must not outlive it; the
    // destructor's removeTarget sees to that.
    Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, priority,
                                                            _paused || !_running);
}

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    // The paused state is taken at the moment of scheduling; afterwards onEnter, onExit, pause and
    // resume keep it up to date.
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, repeat, delay,
                                                      _paused || !_running, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler()->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

// --- pause ---

void Node::pause() {
    // The flag outlasts leaving and entering a scene, since only resume() clears it.
    _paused = true;
    Director::getInstance()->getScheduler()->pauseTarget(this);
    Director::getInstance()->getActionManager()->pauseTarget(this);
}

void Node::resume() {
    _paused = false;
    // Outside a running scene only the flag changes, and the next onEnter does the resuming.
    if (!_running) return;
    Director::getInstance()->getScheduler()->resumeTarget(this);
    Director::getInstance()->getActionManager()->resumeTarget(this);
}

// The list is sorted by z, so the negative children form its front and one index serves both
// loops: with z -2, -1, 0 and 3, the first two come before this node and the others after it. The
// loops index the live list, so a visitor that adds or removes children shifts what is visited
// next.
void Node::visitInDrawOrder(const std::function<void(Node*)>& visitor) {
    std::size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) _children[i]->visitInDrawOrder(visitor);
    visitor(this);
    for (; i < _children.size(); ++i) _children[i]->visitInDrawOrder(visitor);
}

}  // namespace ek
