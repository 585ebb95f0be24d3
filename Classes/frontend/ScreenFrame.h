// ScreenFrame: the shape every front-end screen and popup shares.
//
// A screen derives from ScreenFrame, builds its content in init() after ek::Layer::init(), and ends
// init with finishFrame(): the back-key listener (if the screen has one) is registered switched off
// and comes on 1 s later, so the back key does nothing in a screen's first second; the one-finger
// touch listener is registered for the layer, optionally swallowing, and the event dispatcher is
// switched on; a screen with a per-frame update has it scheduled. Both listeners end with the layer.
//
// Touches: the three handlers get the touch first converted into the layer's own space (touchPoint).
// hitsButton tests a button's box in its parent's space against that point, carried through world
// space; null and hidden buttons never hit.
//
// createFrontEndScene<T>() wraps T::create() in a new scene and adds the house-ad layer 0.3 s later
// (AddLocalAdsClass adds none when the scene already holds one). A null layer gives a null scene.
//
// Engine-thread only.
#pragma once

#include "actions/Actions.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "promotion/LocalAds.h"
#include "scene/Layer.h"

class ScreenFrame : public ek::Layer {
public:
    static constexpr float kBackKeyDelay = 1.0f;
    static constexpr float kHouseAdsDelay = 0.3f;

    void EnableTouch();
    void DisableTouch();
    // Touch off now and on again `seconds` later; a second call restarts the wait.
    void TouchMethod(float seconds);
    void EnabledKeyBack();
    void DisableKeyBack();
    // The voice-over hook: plays an empty file name, which is silent.
    void Start_Vocal();
    // "Other button.mp3".
    void Tap_Sound();

    // Freezing what lies below a popup. PauseMethod pauses the subtrees of the grandparent (when
    // there is one) and of the parent, then the parent, then lets this popup run again (its children
    // stay paused) and pauses the sound effects. ResumeMethod resumes the subtrees of the grandparent
    // (the parent when there is none) and of the parent. The two "AllActivity" forms do the subtree
    // walks alone; ResumeActivity resumes a node and those of its children that have children.
    void PauseMethod();
    void ResumeMethod();
    void PauseAllActivity();
    void ResumeAllActivity();
    void ResumeActivity(ek::Node* node);

    virtual void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event);
    // Claims the touch. Subclasses test their buttons after storeTouch.
    virtual bool onTouchesBegan(ek::Touch* touch, ek::Event* event);
    virtual void onTouchesMoved(ek::Touch* touch, ek::Event* event);
    virtual void onTouchesEnded(ek::Touch* touch, ek::Event* event);

    ek::EventListenerTouchOneByOne* getTouchListener() const { return touchListener.get(); }
    ek::EventListenerKeyboard* getKeyListener() const { return keyListener.get(); }
    const ek::Vec2& getTouchPoint() const { return touchPoint; }

protected:
    struct FrameOptions {
        bool backKey = true;
        bool swallowTouches = false;
        bool perFrameUpdate = false;
    };
    // The common tail of init.
    void finishFrame(const FrameOptions& options);
    // The touch in the layer's space, kept as touchPoint.
    ek::Vec2 storeTouch(ek::Touch* touch);
    // Whether the button's box (in its parent's space) holds touchPoint.
    bool hitsButton(ek::Node* button) const;

    ek::RefPtr<ek::EventListenerKeyboard> keyListener;
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::Vec2 touchPoint;
};

template <class T>
ek::Scene* createFrontEndScene() {
    ek::Scene* scene = ek::Scene::create();
    T* layer = T::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    scene->runAction(ek::Sequence::create(ek::DelayTime::create(ScreenFrame::kHouseAdsDelay),
                                          ek::CallFunc::create([] { AddLocalAdsClass(nullptr); })));
    return scene;
}

// The interstitial before a level: only while "isLevelThumbAdShow" is on and "WatchAdDone" is off;
// then an interstitial for `caller` when "showadonlevelfirsttime" is set, and the flag set (flushed)
// when it was not, so the first pass after installation shows none.
void LevelInterstitialGate(ek::Node* caller);
