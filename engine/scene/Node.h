// Node: the element of the scene graph.
//
// A node has a parent, children it retains, a transform (position, anchor, content size, scale,
// rotation), visibility, opacity and colour, a tag (default -1) and a name. Children are kept in draw
// order: by local z, then by order of arrival (a counter taken when the child is added or its local z
// changes), so equal z keeps the order in which they came. Global z, when not 0, overrides the tree
// order for drawing and touch priority (see EventDispatcher.h).
//
// Transform: the node's box is (0, 0, width, height) in its own space. In the parent's space it is
// scaled (negative scale mirrors) and rotated (degrees, clockwise) about the anchor point, and the
// anchor sits at the position. A node that ignores its anchor for position (Layer, Scene) puts its
// bottom-left corner at the position, yet still scales and rotates about its anchor.
// getBoundingBox() is the axis-aligned box of the transformed box in the parent's space.
//
// Life cycle: onEnter when the node (or an ancestor) joins the running scene, onExit when it leaves;
// cleanup() stops its actions and timers and removes its event listeners, for itself and its
// children. removeFromParent() cleans up by default.
//
// Pause: pause() stops this node's actions, timers and per-frame update and makes its event listeners
// skip it; it does not touch the children (walk the tree to pause them). A node that is not running
// (not in the running scene, or in a scene covered by a pushed one) is paused as well, whatever its
// own flag; resume() clears the flag, and the node runs again once it is also running.
//
// Actions (runAction) start at once (startWithTarget) and first step on the next frame tick; timers
// and the per-frame update likewise begin with the next tick. See Scheduler.h for the order inside
// one tick.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace ek {

class Action;
class Scene;
class Touch;

class Node : public Ref {
public:
    static const int INVALID_TAG = -1;

    Node();
    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- hierarchy ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Direct children only; null when absent. The first match in draw order wins.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T getChildByTag(int tag) const { return dynamic_cast<T>(getChildByTag(tag)); }
    template <class T>
    T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }
    // In draw order.
    const std::vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    // The scene this node is in, or null.
    Scene* getScene() const;

    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // --- transform ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    void setNormalizedPosition(const Vec2& p);  // fraction of the parent's content size

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
    }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale) { setScale(scale, scale); }
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float s) { setScale(s, _scaleY); }
    virtual void setScaleY(float s) { setScale(_scaleX, s); }
    // The x scale; callers that scale unevenly read getScaleX/getScaleY.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    // --- appearance ---
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t getOpacity() const { return _opacity; }
    // Opacity times the parents' when cascading is on (it is off by default).
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    void setCascadeColorEnabled(bool on) { _cascadeColor = on; }
    Color3B getDisplayedColor() const;

    // --- order and identity ---
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float z) { _globalZOrder = z; }
    float getGlobalZOrder() const { return _globalZOrder; }
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    // Retained until replaced or the node dies.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // --- geometry ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    virtual Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // --- life cycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- actions ---
    // Retains the action and the node until the action is done or stopped. Returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- per-frame update and timers (keys are per node) ---
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- pause ---
    virtual void pause();
    virtual void resume();
    // This node's own pause flag.
    bool isPaused() const { return _paused; }

    // Visits this node and its visible and invisible descendants in draw order (children of negative
    // local z before their parent). Global z is not applied here.
    void visitInDrawOrder(const std::function<void(Node*)>& visitor);

protected:
    void setRunningFlags(bool running);
    void insertChild(Node* child, int z);
    void sortChildren();
    void detachChild(Node* child, std::size_t index, bool cleanup);

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    bool _ignoreAnchorPointForPosition = false;
    bool _visible = true;
    uint8_t _opacity = 255;
    bool _cascadeOpacity = false;
    bool _cascadeColor = false;
    Color3B _color;
    int _localZOrder = 0;
    float _globalZOrder = 0.0f;
    uint64_t _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    Ref* _userObject = nullptr;
    void* _userData = nullptr;
    bool _running = false;
    bool _paused = false;
};

}  // namespace ek
