// CTD_LevelComplete: the result screen after every dots-and-boxes game.
//
// Reads Player_Check and winner (EdgeTables.h) and shows the result line of the table below, with a
// sound and a particle 0.6 s in and a square banner ad beside the panel. Replay opens the same mode
// again, menu the player-type choice, each after a full-screen ad and 3.05 s of loading overlay.
// "MainLayer" is the busy marker (the first second, and from a button on). The back key does nothing.
//
//   winner   against the computer   two players
//   2        "Computer Won"         "You Won"
//   1        "Player 1 Won"         "Player 2 Won"
//   other    "It's a Tie !"         "It's a Tie !"
#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

class MSSprite;
namespace ek {
class Label;
}

class CTD_LevelComplete : public ek::Layer {
public:
    static ek::Scene* createScene();
    bool init() override;
    void setTouchOn();

    // The result line for a winner code in a mode (1 against the computer, 2 two players).
    static std::string resultText(int playerCheck, int winnerCode);

    void onTouchesBegan(ek::Touch* touch, ek::Event* event);
    void onTouchesMoved(ek::Touch* touch, ek::Event* event);
    void onTouchesEnded(ek::Touch* touch, ek::Event* event);
    void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event);
    void EnabledKeyBack();

    ek::Label* titleLabel() const { return _title; }
    ek::Label* resultLabel() const { return _result; }
    MSSprite* replayButton() const { return _replay; }
    MSSprite* menuButton() const { return _menu; }
    ek::Node* mainLayer() const { return _mainLayer; }

private:
    void leave(bool replay);

    ek::Vec2 _touchPoint;
    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    ek::RefPtr<ek::EventListenerKeyboard> _keyListener;
    ek::Node* _mainLayer = nullptr;
    ek::Layer* _popup = nullptr;
    ek::Label* _title = nullptr;
    ek::Label* _result = nullptr;
    MSSprite* _replay = nullptr;
    MSSprite* _menu = nullptr;
};
