/*
 * Turns raw touch and key input into events and runs the callbacks of the registered listeners.
 * Input for a finger is converted to design coordinates, matched to its tracked Touch and wrapped
 * in an event. Each dispatch works on a snapshot of the listener order, so callbacks may add or
 * remove listeners while it runs; one-by-one listeners are served first, and the touches they
 * leave go to the all-at-once ones. The flat listener list and the per-node index describe the
 * same registrations and must change together. References are released only after both are
 * updated, because a release can re-enter the dispatcher.
 */
#include "events/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <new>
#include <unordered_map>

#include "base/Log.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Layer.h"
#include "scene/Node.h"

namespace ek {
namespace {

// Without a view the screen is the design space with y measured from the top.
constexpr float kFallbackHeight = 768.0f;

// Without a view only y changes: screen (50, 100) becomes (50, 668).
Vec2 screenToDesign(const Vec2& screen) {
    if (GLView* view = Director::getInstance()->getOpenGLView()) return view->screenToDesign(screen);
    return Vec2(screen.x, kFallbackHeight - screen.y);
}

// Without a view the answer is false, so just one finger is tracked.
bool multipleTouchesEnabled() {
    const GLView* view = Director::getInstance()->getOpenGLView();
    return view && view->isMultipleTouchEnabled();
}

// Removes every match and keeps the order of the rest, which matters because the lists hold
// listeners in order of registration.
template <class T>
void erase(std::vector<T>& items, const T& item) {
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

}  // namespace

// Returns null if the allocation fails. The creating reference is handed to autorelease(), so a
// caller that wants to keep the listener must retain or register it.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new (std::nothrow) EventListenerTouchOneByOne();
    if (listener) listener->autorelease();
    return listener;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new (std::nothrow) EventListenerTouchAllAtOnce();
    if (listener) listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new (std::nothrow) EventListenerKeyboard();
    if (listener) listener->autorelease();
    return listener;
}

struct EventDispatcher::Impl {
    // A listener as it stood when the order of one dispatch was taken. The reference keeps it alive
    // through callbacks that remove it.
    struct Entry {
        RefPtr<EventListener> listener;
        uint64_t serial;
        // The serial catches a listener that was removed and added again by a callback. An entry
        // taken with serial 3 stays dead when the listener is registered again as 7, so the new
        // registration starts with the next event.
        bool live() const { return listener->_registered && listener->_serial == serial; }
    };

    explicit Impl(EventDispatcher* owner) : owner(owner) {}

    // Read for its _enabled flag, so a callback that disables the dispatcher also stops the
    // dispatch in progress.
    EventDispatcher* owner;
    std::vector<EventListener*> listeners;  // retained, in order of registration
    // An index over the scene-graph listeners in the list above; it holds no references of its
    // own. Nodes are not retained either, so a node's listeners must be removed before it dies. A
    // node with no listeners left has no key.
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    std::map<int, RefPtr<Touch>> touches;  // fingers down, by id
    // Incremented before use, so registrations count from 1 and no serial is handed out twice.
    uint64_t nextSerial = 0;

    // Takes one reference even when the listener goes into both containers; each removal path
    // gives back exactly one.
    void add(EventListener* listener) {
        listener->retain();
        listener->_registered = true;
        listener->_serial = ++nextSerial;
        listeners.push_back(listener);
        if (listener->_node) byNode[listener->_node].push_back(listener);
    }

    // Unregisters without releasing: the caller releases once the containers are consistent, since
    // a release can destroy nodes that call back into the dispatcher.
    static void forget(EventListener* listener) {
        // This clears _node, so a caller that needs the node to update byNode must read it first.
        listener->_registered = false;
        listener->_node = nullptr;
        // Claims end with the registration. Otherwise a listener added again while the finger is
        // still down would go on hearing a touch it claimed earlier.
        if (listener->_type == EventListener::Type::TOUCH_ONE_BY_ONE) {
            static_cast<EventListenerTouchOneByOne*>(listener)->_claimed.clear();
        }
    }

    // Tested right before each callback and not when the order is taken, so a listener disabled or
    // a node paused by one callback is already skipped later in the same event.
    static bool hears(const EventListener* listener) {
        if (!listener->_enabled) return false;
        const Node* node = listener->_node;
        return !node || (node->isRunning() && !node->isPaused());
    }

    // Builds the snapshot in three runs: negative priorities, nodes, positive priorities. Fixed
    // priorities 5, -1 and -3 plus one listener on a node come out as -3, -1, the node's, 5.
    std::vector<Entry> ordered() const {
        std::vector<EventListener*> below;
        std::vector<EventListener*> above;
        for (EventListener* listener : listeners) {
            // Scene-graph listeners are placed by the tree walk below.
            if (listener->_node) continue;
            (listener->_fixedPriority < 0 ? below : above).push_back(listener);
        }
        auto byPriority = [](const EventListener* a, const EventListener* b) {
            if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
            // std::sort is not stable, so equal priorities need the serial to keep their order of
            // registration.
            return a->_serial < b->_serial;
        };
        std::sort(below.begin(), below.end(), byPriority);
        std::sort(above.begin(), above.end(), byPriority);

        std::vector<Entry> out;
        out.reserve(listeners.size());
        for (EventListener* listener : below) out.push_back({listener, listener->_serial});

        // Nodes are found by walking the running scene, so a listener whose node the walk does not
        // reach gets no entry. The walk is skipped when no node has listeners.
        Scene* scene = Director::getInstance()->getRunningScene();
        if (scene && !byNode.empty()) {
            struct Placed {
                float globalZ;
                std::size_t drawIndex;
                // Points into byNode, which stays unchanged until the groups are copied into the
                // result.
                const std::vector<EventListener*>* group;
            };
            std::vector<Placed> placed;
            std::size_t drawIndex = 0;
            scene->visitInDrawOrder([&](Node* node) {
                auto found = byNode.find(node);
                if (found != byNode.end())
                    placed.push_back({node->getGlobalZOrder(), drawIndex, &found->second});
                // Counts every visited node, with or without listeners, so the index is the node's
                // place in the tree's draw order.
                ++drawIndex;
            });
            // Topmost first: the reverse of drawing, which is stable by global z over the tree order.
            std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
                // With A at z 0 and index 1, B at z 0 and index 4, and C at z 1 and index 2, the
                // order is C, B, A.
                if (a.globalZ != b.globalZ) return a.globalZ > b.globalZ;
                return a.drawIndex > b.drawIndex;
            });
            for (const Placed& p : placed) {
                for (EventListener* listener : *p.group) out.push_back({listener, listener->_serial});
            }
        }

        for (EventListener* listener : above) out.push_back({listener, listener->_serial});
        return out;
    }

    // Runs one callback with the event's current target set to the listener's node. The target is
    // cleared afterwards, so the event keeps no pointer to a node that may die once the local
    // reference goes.
    template <class Call>
    static void invoke(EventListener* listener, Event* event, const Call& call) {
        // The node may be removed (and would die) inside its own callback.
        RefPtr<Node> node(listener->_node);
        event->setCurrentTarget(node.get());
        call();
        event->setCurrentTarget(nullptr);
    }

    // Checked before each listener, since any callback may stop the event or switch the dispatcher
    // off.
    bool halted(const Event* event) const { return event->isStopped() || !owner->_enabled; }

    // Matches the Touch object and not its id, so a newer touch under the same id keeps its
    // claims.
    void dropClaims(const Touch* touch) {
        for (EventListener* listener : listeners) {
            if (listener->_type != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
            auto& claimed = static_cast<EventListenerTouchOneByOne*>(listener)->_claimed;
            claimed.erase(std::remove_if(claimed.begin(), claimed.end(),
                                         [touch](const RefPtr<Touch>& t) { return t.get() == touch; }),
                          claimed.end());
        }
    }

    // Offers one touch to the one-by-one listeners; returns whether a claimer swallowed it.
    bool offerOneByOne(const std::vector<Entry>& entries, Touch* touch, EventTouch* event) {
        // BEGAN is the phase that creates claims; the others go only to listeners that already
        // hold one for this touch.
        const EventTouch::EventCode code = event->getEventCode();
        for (const Entry& entry : entries) {
            // The touch then counts as not swallowed, but the all-at-once loop makes the same
            // check and does not deliver it.
            if (halted(event)) return false;
            if (entry.listener->_type != EventListener::Type::TOUCH_ONE_BY_ONE || !entry.live()) continue;
            auto* listener = static_cast<EventListenerTouchOneByOne*>(entry.listener.get());

            if (code == EventTouch::EventCode::BEGAN) {
                if (!hears(listener) || !listener->onTouchBegan) continue;
                // A copy, so a callback may reassign or clear the handler it runs in.
                const auto began = listener->onTouchBegan;
                bool claimed = false;
                invoke(listener, event, [&] { claimed = began(touch, event); });
                if (!claimed) continue;
                // The callback may have removed its own listener. A claim added now would come
                // after forget() had cleared the list and would survive into a later registration.
                if (entry.live()) listener->_claimed.emplace_back(touch);
                if (listener->_swallow) return true;
                continue;
            }

            auto& claimed = listener->_claimed;
            auto held = std::find_if(claimed.begin(), claimed.end(),
                                     [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
            if (held == claimed.end()) continue;
            // The claim goes before the handler runs: the callback may change the claim list and
            // invalidate this iterator. A skipped claimer loses its claim here as well.
            if (code != EventTouch::EventCode::MOVED) claimed.erase(held);
            // A skipped claimer does not swallow, so this phase can still reach later listeners.
            if (!hears(listener)) continue;
            const auto handler = code == EventTouch::EventCode::MOVED   ? listener->onTouchMoved
                                 : code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                        : listener->onTouchCancelled;
            if (handler) invoke(listener, event, [&] { handler(touch, event); });
            // Swallowing does not depend on a handler: a claimer without onTouchMoved still keeps
            // moves from later listeners.
            if (listener->_swallow) return true;
        }
        return false;
    }

    void dispatchTouch(EventTouch* event) {
        // One snapshot serves all touches of the event and both kinds of touch listener.
        const std::vector<Entry> entries = ordered();
        // Held for the whole dispatch: a callback may drop the last other reference.
        const std::vector<RefPtr<Touch>> held(event->getTouches().begin(), event->getTouches().end());
        // The touches nobody swallowed. If one of two is swallowed, the all-at-once listeners
        // receive a list with just the other.
        std::vector<Touch*> open;
        for (const RefPtr<Touch>& touch : held) {
            if (!offerOneByOne(entries, touch.get(), event)) open.push_back(touch.get());
        }

        const EventTouch::EventCode code = event->getEventCode();
        for (const Entry& entry : entries) {
            // Leaves the loop without returning, so the claim cleanup below also runs for a
            // stopped or fully swallowed event.
            if (open.empty() || halted(event)) break;
            if (entry.listener->_type != EventListener::Type::TOUCH_ALL_AT_ONCE || !entry.live()) continue;
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(entry.listener.get());
            if (!hears(listener)) continue;
            // Copied for the same reason as in the one-by-one case: the callback may replace its
            // own handler.
            const auto handler = code == EventTouch::EventCode::BEGAN   ? listener->onTouchesBegan
                                 : code == EventTouch::EventCode::MOVED ? listener->onTouchesMoved
                                 : code == EventTouch::EventCode::ENDED ? listener->onTouchesEnded
                                                                        : listener->onTouchesCancelled;
            if (handler) invoke(listener, event, [&] { handler(open, event); });
        }

        if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
            // Claimers that were skipped or came after a swallow still lose the finished touch.
            for (const RefPtr<Touch>& touch : held) dropClaims(touch.get());
        }
    }

    void dispatchKeyboard(EventKeyboard* event) {
        // The snapshot lives until the loop ends, which keeps its listeners alive through every
        // callback.
        for (const Entry& entry : ordered()) {
            if (halted(event)) break;
            if (entry.listener->_type != EventListener::Type::KEYBOARD || !entry.live()) continue;
            auto* listener = static_cast<EventListenerKeyboard*>(entry.listener.get());
            if (!hears(listener)) continue;
            const auto handler = event->isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
            if (handler) invoke(listener, event, [&] { handler(event->getKeyCode(), event); });
        }
    }

    void dispatchPhase(EventTouch::EventCode code, Touch* touch) {
        // The event lives on the stack, so a listener must not keep its pointer after the callback
        // returns.
        EventTouch event(code);
        event.setTouches({touch});
        dispatchTouch(&event);
    }

    // Ends a tracked finger: the touch is released from the finger slot before anyone hears of it.
    void finish(int id, const Vec2* screenPoint, EventTouch::EventCode code) {
        auto found = touches.find(id);
        // Covers fingers that were never tracked, such as an ignored second one, and a repeated
        // lift.
        if (found == touches.end()) return;
        // Taken before the slot is erased, which may drop another reference. With the slot already
        // free, a callback can start a new touch under the same id.
        const RefPtr<Touch> touch = found->second;
        touches.erase(found);
        // Without a point, as for a stale touch, the last known position stays.
        if (screenPoint) touch->setTouchInfo(id, screenToDesign(*screenPoint));
        if (owner->_enabled) {
            dispatchPhase(code, touch.get());
        } else {
            // No callbacks run while disabled, but claims must still go, or listeners would hold
            // on to a finished touch.
            dropClaims(touch.get());
        }
    }
};

// unique_ptr needs the complete Impl to destroy it, so the constructor and destructor are defined
// here and not in the header.
EventDispatcher::EventDispatcher() : _impl(std::make_unique<Impl>(this)) {}

EventDispatcher::~EventDispatcher() {
    // Releasing listeners can destroy nodes, which call back here: do it while _impl is whole.
    removeAllEventListeners();
    _impl->touches.clear();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logError("EventDispatcher: a scene-graph listener needs a listener and a node");
        return;
    }
    // The flag belongs to the listener, so one registered with another dispatcher is refused too.
    if (listener->_registered) {
        logError("EventDispatcher: the listener is already registered");
        return;
    }
    listener->_node = node;
    // Resets what an earlier fixed registration may have left; add() then indexes the listener by
    // its node.
    listener->_fixedPriority = 0;
    _impl->add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) {
        logError("EventDispatcher: no listener to add");
        return;
    }
    if (fixedPriority == 0) {
        logError("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    if (listener->_registered) {
        logError("EventDispatcher: the listener is already registered");
        return;
    }
    // Must be null before add(), which would otherwise index the listener under its old node.
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    _impl->add(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    auto& all = _impl->listeners;
    // The registered flag does not say with which dispatcher. Without this check, a listener held
    // elsewhere would lose a reference that this dispatcher never took.
    if (std::find(all.begin(), all.end(), listener) == all.end()) return;
    erase(all, listener);
    if (const Node* node = listener->_node) {
        auto group = _impl->byNode.find(node);
        if (group != _impl->byNode.end()) {
            erase(group->second, listener);
            if (group->second.empty()) _impl->byNode.erase(group);
        }
    }
    Impl::forget(listener);
    // Comes last, as it may destroy the listener and whatever its callbacks captured.
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto group = _impl->byNode.find(node);
    if (group != _impl->byNode.end()) {
        // The group is moved out and its key erased first, since a release below can re-enter and
        // change byNode, which would invalidate the iterator.
        const std::vector<EventListener*> removed = std::move(group->second);
        _impl->byNode.erase(group);
        for (EventListener* listener : removed) {
            erase(_impl->listeners, listener);
            Impl::forget(listener);
        }
        // A second loop, so that no release runs while some of these listeners are still in the
        // list.
        for (EventListener* listener : removed) listener->release();
    }
    if (recursive) {
        // A referenced copy, because releases during the recursion may change the child list or
        // drop children.
        const std::vector<RefPtr<Node>> children(node->getChildren().begin(), node->getChildren().end());
        for (const RefPtr<Node>& child : children) removeEventListenersForTarget(child.get(), true);
    }
}

void EventDispatcher::removeAllEventListeners() {
    // Both containers are emptied before any release, so a re-entrant call finds nothing
    // registered. Tracked fingers stay in their slots.
    const std::vector<EventListener*> removed = std::move(_impl->listeners);
    _impl->listeners.clear();
    _impl->byNode.clear();
    for (EventListener* listener : removed) Impl::forget(listener);
    for (EventListener* listener : removed) listener->release();
}

// Returns a copy, so a caller may remove listeners while iterating. The pointers carry no
// references.
std::vector<EventListener*> EventDispatcher::getListenersForTarget(const Node* node) const {
    auto group = _impl->byNode.find(node);
    if (group == _impl->byNode.end()) return {};
    return group->second;
}

void EventDispatcher::handleTouchesBegin(int id, const Vec2& screenPoint) {
    if (!_enabled) return;
    auto stale = _impl->touches.find(id);
    if (stale != _impl->touches.end()) {
        // The lift of this finger never came: its claimers hear a cancel before the new touch.
        _impl->finish(id, nullptr, EventTouch::EventCode::CANCELLED);
        // A cancel callback may have disabled the dispatcher.
        if (!_enabled) return;
    }
    // Tested after the stale touch is gone, so a finger that goes down again does not block
    // itself.
    if (!_impl->touches.empty() && !multipleTouchesEnabled()) return;

    Touch* made = new (std::nothrow) Touch();
    if (!made) return;
    const RefPtr<Touch> touch(made);
    // The RefPtr holds its own reference, so the one from creation is given back.
    made->release();
    touch->setTouchInfo(id, screenToDesign(screenPoint));
    // Stored before the dispatch, so a callback can already end or cancel this finger by its id.
    _impl->touches[id] = touch;
    _impl->dispatchPhase(EventTouch::EventCode::BEGAN, touch.get());
}

void EventDispatcher::handleTouchesMove(int id, const Vec2& screenPoint) {
    auto found = _impl->touches.find(id);
    if (found == _impl->touches.end()) return;
    const RefPtr<Touch> touch = found->second;
    // The position is updated even while disabled, so the next event delivered for this finger
    // starts from its current place.
    touch->setTouchInfo(id, screenToDesign(screenPoint));
    if (_enabled) _impl->dispatchPhase(EventTouch::EventCode::MOVED, touch.get());
}

void EventDispatcher::handleTouchesEnd(int id, const Vec2& screenPoint) {
    // Works while disabled too: finish() then frees the slot without calling anyone.
    _impl->finish(id, &screenPoint, EventTouch::EventCode::ENDED);
}

void EventDispatcher::handleTouchesCancel(int id, const Vec2& screenPoint) {
    _impl->finish(id, &screenPoint, EventTouch::EventCode::CANCELLED);
}

// Keys are not tracked. A press that arrives while disabled is lost, yet its release is delivered
// if the dispatcher is enabled by then.
void EventDispatcher::handleKey(EventKeyboard::KeyCode key, bool pressed) {
    if (!_enabled) return;
    EventKeyboard event(key, pressed);
    _impl->dispatchKeyboard(&event);
}

// Bypasses the finger slots, so the touches of such an event need not be tracked. The casts trust
// the type tag: an event tagged TOUCH must be an EventTouch, and one tagged KEYBOARD an
// EventKeyboard.
void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !_enabled) return;
    switch (event->getType()) {
        case Event::Type::TOUCH:
            _impl->dispatchTouch(static_cast<EventTouch*>(event));
            break;
        case Event::Type::KEYBOARD:
            _impl->dispatchKeyboard(static_cast<EventKeyboard*>(event));
            break;
        case Event::Type::CUSTOM:
            break;
    }
}

}  // namespace ek
