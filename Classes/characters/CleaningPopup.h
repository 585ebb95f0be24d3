// CleaningPopup: the bubble with a broom over a station that the worker has to clean.
//
// The areas build one per station while their scene is set up (create, which runs init) and keep it
// for the whole level. It starts hidden (scale 0); ShowPopup pops it in and HidePopup shrinks it
// away, each in 0.2 s and repeatable. The icon inside pulses from set-up on, also while hidden. The
// bubble knows nothing of stations or dirt; it only draws itself and records touches.
//
// Keys: the back-key listener is off at set-up and comes on 1 s later; its handler does nothing.
#pragma once

#include "base/Ref.h"
#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

class CleaningPopup : public ek::Layer {
public:
    static CleaningPopup* create();
    // A scene holding a new bubble; 0.3 s later the house-ad layer joins it.
    static ek::Scene* createScene();
    bool init() override;

    void ShowPopup();
    void HidePopup();
    void EnableTouch();
    void DisableTouch();
    void EnabledKeyBack();
    void DisableKeyBack();

    // Paused, it forgets the last touch it heard (see Character::pause).
    void pause() override;
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event);
    void onTouchesMoved(ek::Touch* touch, ek::Event* event);
    void onTouchesEnded(ek::Touch* touch, ek::Event* event);
    void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event);
    // Not scheduled; nothing to do per frame.
    void update(float dt) override;

    // --- state ---
    ek::Sprite* popupBack = nullptr;
    ek::Sprite* cleaningIcon = nullptr;
    ek::RefPtr<ek::EventListenerKeyboard> keyboardListener;
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::Vec2 touchPoint;
    ek::Node* dragNode = nullptr;
};
