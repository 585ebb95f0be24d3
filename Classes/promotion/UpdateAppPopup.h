// UpdateAppPopup: "a new version is in the store", with Yes and No; fixed English texts.
//
// As a scene of its own (createScene, which adds the house-ad layer 0.3 s later) or as a layer added
// to a screen (create). It drops in from above and pops its texts and buttons in; Yes hands an empty
// link to the platform's open-link service, and either button removes the popup 0.4 s after the
// tap. Touches are swallowed; the back key does nothing. Nothing is stored. Engine thread only.
#pragma once

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

namespace ek {
class Label;
class Sprite;
}  // namespace ek

class UpdateAppPopup : public ek::Layer {
public:
    static ek::Scene* createScene();
    static UpdateAppPopup* create();
    ~UpdateAppPopup() override;
    void update(float dt) override;
    bool init() override;
    void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event);
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event);
    void onTouchesMoved(ek::Touch* touch, ek::Event* event);
    void onTouchesEnded(ek::Touch* touch, ek::Event* event);

    void Create_PlayArea();
    void PauseMethod();
    void EnabledKeyBack();
    void Touch_Method(float t);
    void Touch_Enable();
    void Touch_Disable();

    // --- state ---
    ek::RefPtr<ek::EventListenerKeyboard> keyListener;
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::Sprite* dim = nullptr;
    ek::Sprite* frame = nullptr;
    ek::Sprite* yesButton = nullptr;
    ek::Sprite* noButton = nullptr;
    ek::Label* title = nullptr;
    ek::Label* message = nullptr;

private:
    void answer(ek::Sprite* button, bool open);
};
