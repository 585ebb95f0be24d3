// The set-up shared by popups and mini-game screens that do not derive from ScreenFrame.
//
// sceneWithHouseAds puts `layer` (when not null) into a new scene and adds the house-ad layer 0.3 s
// later through the house-ad hook (ScreenHooks.h): to the running scene then, or, for sceneWithOwnHouseAds, to this
// new scene. Both give null when the scene cannot be made.
//
// addTouchForwarding registers a one-finger touch listener for `owner` whose began/moved/ended call
// the given member handlers (virtual ones dispatch as usual; a began returning nothing claims every touch; a
// null moved or ended does nothing). addDelayedBackKey registers a key listener for `owner` switched off,
// forwarding released keys (a null `released` ignores them: the listener only holds the back key), and
// calls `enable` on `owner` `delay` seconds later (scheduled under
// "EnabledKeyBack"). Neither touches the dispatcher's own enabled state. Both listeners end with the owner.
//
// fitToWindow places and scales `node`, already added to its parent, so that its own design rectangle
// (0, 0) to the window size lands exactly on the window, whatever the scale and place of its
// ancestors: an overlay inside a scaled or shifted screen then covers the whole screen, unstretched.
// Nothing without a parent or under an ancestor of scale 0.
//
// Engine-thread only.
#pragma once

#include <type_traits>

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"

namespace ek {
class Scene;
}

ek::Scene* sceneWithHouseAds(ek::Node* layer);
void fitToWindow(ek::Node* node);
ek::Scene* sceneWithOwnHouseAds(ek::Node* layer);

// A key listener for `owner` that ignores every key (it only holds the back key), on or off.
ek::RefPtr<ek::EventListenerKeyboard> addIgnoredKeys(ek::Node* owner, bool enabled);

// Keeps the moved and ended handlers out of deduction, so that nullptr can stand for them.
template <class T>
struct TouchHandlerOf {
    using type = void (T::*)(ek::Touch*, ek::Event*);
};

template <class T, class R>
ek::RefPtr<ek::EventListenerTouchOneByOne> addTouchForwarding(T* owner, R (T::*began)(ek::Touch*, ek::Event*),
                                                              typename TouchHandlerOf<T>::type moved,
                                                              typename TouchHandlerOf<T>::type ended,
                                                              bool swallow) {
    ek::RefPtr<ek::EventListenerTouchOneByOne> listener = ek::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [owner, began](ek::Touch* t, ek::Event* e) {
        if constexpr (std::is_void_v<R>) {
            (owner->*began)(t, e);
            return true;
        } else {
            return (owner->*began)(t, e);
        }
    };
    listener->onTouchMoved = [owner, moved](ek::Touch* t, ek::Event* e) {
        if (moved) (owner->*moved)(t, e);
    };
    listener->onTouchEnded = [owner, ended](ek::Touch* t, ek::Event* e) {
        if (ended) (owner->*ended)(t, e);
    };
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(),
                                                                                              owner);
    return listener;
}

// Keeps the key handler out of deduction, so that nullptr can stand for it.
template <class T>
struct KeyHandlerOf {
    using type = void (T::*)(ek::EventKeyboard::KeyCode, ek::Event*);
};

template <class T>
ek::RefPtr<ek::EventListenerKeyboard> addDelayedBackKey(T* owner, typename KeyHandlerOf<T>::type released,
                                                        void (T::*enable)(), float delay = 1.0f) {
    ek::RefPtr<ek::EventListenerKeyboard> listener = ek::EventListenerKeyboard::create();
    listener->onKeyReleased = [owner, released](ek::EventKeyboard::KeyCode key, ek::Event* e) {
        if (released) (owner->*released)(key, e);
    };
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(),
                                                                                              owner);
    listener->setEnabled(false);
    owner->scheduleOnce([owner, enable](float) { (owner->*enable)(); }, delay, "EnabledKeyBack");
    return listener;
}
