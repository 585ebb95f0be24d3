// MiniGameLS: the mini-game picker, the one screen through which the four mini games are reached.
//
// Four thumbnails in a horizontal strip (word puzzle, dots and boxes, Sudoku, find the difference);
// a thumbnail replaces the scene with that game's entry scene, the back button returns to the area
// list or the level grid (WhichLevelScreen 1 or 2) after a full-screen ad and 3.05 s of loading
// overlay. The popup layer "MainLayer" is the busy marker: while it runs any action, thumbnails and
// the back button do nothing. IsMiniGameSelectionOpen tells a fresh opening (pop-in, 0.3 s) from a
// return from a game (no pop-in, 0.5 s); it is set when a game starts and cleared here. Laid out in
// the mini games' 1136 x 640 space; the back key does nothing.
#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"
#include "ui/Widget.h"

class MSSprite;
class SC9Sprite;
namespace ek::ui {
class ScrollView;
}

class MiniGameLS : public ek::Layer {
public:
    static ek::Scene* createScene();
    static MiniGameLS* create();
    bool init() override;

    void HW1CreatePopup();
    static std::string GetMiniGameIconIMG(int id);
    void MainThumbTouched(ek::Ref* sender, ek::ui::Widget::TouchEventType type);

    bool onTouchBegan(ek::Touch* touch, ek::Event* event);
    void onTouchMoved(ek::Touch* touch, ek::Event* event);
    void onTouchEnded(ek::Touch* touch, ek::Event* event);
    void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event);
    void EnabledKeyBack();

    ek::Node* getPopupLayer() const { return _popup; }
    MSSprite* getBackButton() const { return _back; }
    ek::ui::ScrollView* getStrip() const { return _strip; }

private:
    void startGame(int id);
    void leave();

    ek::Vec2 _touchPoint;
    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    ek::RefPtr<ek::EventListenerKeyboard> _keyListener;
    SC9Sprite* _background = nullptr;
    ek::Layer* _popup = nullptr;
    ek::ui::ScrollView* _strip = nullptr;
    MSSprite* _back = nullptr;
};
