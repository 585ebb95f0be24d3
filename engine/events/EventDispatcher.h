// Events: touch and keyboard listeners and their dispatch.
//
// Listeners are registered with scene-graph priority (tied to a node) or with a fixed priority.
// A touch is offered to listeners in this order: fixed priorities below 0 (lowest first), then
// scene-graph listeners in reverse draw order (the topmost node first: higher global z first, then
// the reverse of the tree's draw order, in which children of negative local z come before their
// parent and siblings are ordered by local z, then order of arrival), then fixed priorities above 0.
// Equal fixed priorities, and several listeners of one node, keep their order of registration. The
// order is taken from the running scene when each event is dispatched; fixed priority 0 belongs to
// the scene graph and is refused for fixed listeners.
// A scene-graph listener is skipped while its node is not running or is paused (Node::pause), and
// every disabled listener is skipped. While the dispatcher itself is disabled (setEnabled(false))
// nothing is dispatched, and fingers that go down or lift meanwhile are forgotten, so a touch cut
// off by the switch does not hold the finger slot afterwards.
//
// One-by-one touch listeners: onTouchBegan returns whether the listener claims the touch; only the
// claimer hears onTouchMoved / onTouchEnded / onTouchCancelled for it (a claimer skipped as disabled
// or paused misses that phase; its claim still ends with the touch). When a claimer swallows
// touches (read after onTouchBegan returns, so began may switch it for this very touch; a claimer
// that removes itself inside began still swallows that touch), later listeners do not hear the
// touch at all. All-at-once listeners come after every one-by-one listener and hear every phase of
// the touches not swallowed. Only one finger is tracked at a time unless the view enables multiple
// touches: a second finger that goes down while one is held is ignored, with its moves and lift.
// A finger id that goes down again while still held cancels the stale touch first.
//
// Keyboard listeners hear every key press and release (the back key is KeyCode::KEY_BACK) in the
// same priority order; nothing is swallowed, and the same skipping rules apply. Event::stopPropagation
// inside a callback ends the dispatch of that event. Listeners and nodes added or removed during a
// dispatch are safe: a removed listener hears nothing more; an added one starts with the next event.
// The listener and its node are retained while its callback runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "events/Touch.h"

namespace ek {

class Node;

class Event {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };
    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;
    Type getType() const { return _type; }
    // Set by the dispatcher while a listener runs: the listener's node, or null.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

private:
    Type _type;
    Node* _currentTarget = nullptr;
    bool _stopped = false;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    explicit EventTouch(EventCode code) : Event(Type::TOUCH), _code(code) {}
    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(std::vector<Touch*> touches) { _touches = std::move(touches); }

private:
    EventCode _code;
    std::vector<Touch*> _touches;
};

class EventKeyboard : public Event {
public:
    enum class KeyCode { KEY_NONE, KEY_BACK, KEY_ESCAPE, KEY_MENU, KEY_ENTER, KEY_SPACE };
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), _key(key), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _key; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _key;
    bool _pressed;
};

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD };
    Type getType() const { return _type; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // The node of a scene-graph listener, else null.
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _registered; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;
    Type _type;
    bool _enabled = true;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    // Taken at registration: orders equal priorities and tells a re-registration from the old one.
    uint64_t _serial = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool _swallow = false;
    std::vector<RefPtr<Touch>> _claimed;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // Both retain the listener until it is removed. A listener can be registered once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    // The scene-graph listeners of a node (and of its descendants when recursive).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    std::vector<EventListener*> getListenersForTarget(const Node* node) const;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Input from the host or a test, in screen coordinates (top-left origin, frame pixels); the
    // dispatcher converts them to design coordinates through the director's view.
    void handleTouchesBegin(int id, const Vec2& screenPoint);
    void handleTouchesMove(int id, const Vec2& screenPoint);
    void handleTouchesEnd(int id, const Vec2& screenPoint);
    void handleTouchesCancel(int id, const Vec2& screenPoint);
    void handleKey(EventKeyboard::KeyCode key, bool pressed);

    // Dispatch of an already-built event (design coordinates in its touches).
    void dispatchEvent(Event* event);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _enabled = true;
};

}  // namespace ek
