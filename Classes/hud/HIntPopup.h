// HIntPopup: the tip card the upgrade popup lays over itself the first time level 3 of an area is
// played. It shows a character and one of three tips about upgrading (rand() % 3), shows itself as it
// is built, starts closing 5 s later and is gone 1.2 s after that. While it is up it swallows every
// touch (the shop below gets none) and the back key does nothing. It writes no settings.
#pragma once

#include "base/Ref.h"
#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

class HIntPopup : public ek::Layer {
public:
    static constexpr float kShowSeconds = 5.0f;

    static HIntPopup* create();
    bool init() override;
    void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event);
    virtual bool onTouchBegan(ek::Touch* touch, ek::Event* event);
    virtual void onTouchMoved(ek::Touch* touch, ek::Event* event);
    virtual void onTouchEnded(ek::Touch* touch, ek::Event* event);

    void ShowPopup();
    void HidePopup();
    void EnableTouch();
    void DisableTouch();
    void EnabledKeyBack();
    void DisableKeyBack();

    ek::Sprite* dimBack = nullptr;
    ek::Layer* cardLayer = nullptr;
    ek::Sprite* card = nullptr;
    ek::Sprite* character = nullptr;
    ek::Label* tipLabel = nullptr;

    ek::RefPtr<ek::EventListenerKeyboard> keyListener;
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::Vec2 touchPoint;
};
