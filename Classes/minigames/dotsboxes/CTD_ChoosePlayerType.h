// CTD_ChoosePlayerType: the entry screen of dots and boxes: "SINGLE PLAYER" (against the computer)
// or "MULTI PLAYER" (two players on one device), and a back button to the mini-game picker.
//
// The tap targets are the two option labels. "MainLayer" is the busy marker: 1 s after set-up, 5 s
// after a choice (the game opens 0.4 s after it), and from the back button until the scene changes.
// Opening the screen clears winner and logs the board's edge tables. The back key does nothing.
#pragma once

#include "base/Ref.h"
#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

class MSSprite;
namespace ek {
class Label;
}

class CTD_ChoosePlayerType : public ek::Layer {
public:
    static ek::Scene* createScene();
    bool init() override;

    void navigate_To_Next_Screen();
    void onTouchesBegan(ek::Touch* touch, ek::Event* event);
    void onTouchesMoved(ek::Touch* touch, ek::Event* event);
    void onTouchesEnded(ek::Touch* touch, ek::Event* event);
    void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event);
    void EnabledKeyBack();
    void DisableKeyBack();

    ek::Label* singleLabel() const { return _single; }
    ek::Label* multiLabel() const { return _multi; }
    MSSprite* backButton() const { return _back; }
    ek::Node* mainLayer() const { return _mainLayer; }
    int mode() const { return _mode; }

private:
    void choose(int mode, ek::Label* label);
    void goBack();

    ek::Vec2 _touchPoint;
    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    ek::RefPtr<ek::EventListenerKeyboard> _keyListener;
    ek::Node* _mainLayer = nullptr;
    int _mode = 0;
    ek::Label* _single = nullptr;
    ek::Label* _multi = nullptr;
    MSSprite* _back = nullptr;
};
