// Sudoku_LevelComplete: the popup that closes a Sudoku game, in the form Sudoku_POPUP_IS names:
// 1 "WINNER" with the time left, "HOME" (tag 2) and "NEXT" (tag 1); 2 "GAME OVER" with a single
// "RETRY" (tag 4). Each button leaves after a full-screen ad and 3.05 s of loading overlay: "NEXT"
// and "RETRY" to a new puzzle, "HOME" to the mini-game picker. "MainLayer" is the busy marker; the
// popup swallows every touch and the back key does nothing.
#pragma once

#include "base/Ref.h"
#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

namespace ek {
class Label;
namespace ui {
class Button;
}
}  // namespace ek

class Sudoku_LevelComplete : public ek::Layer {
public:
    static Sudoku_LevelComplete* create();
    bool init() override;
    ~Sudoku_LevelComplete() override;

    void callBackFun(ek::Ref* sender);
    void EnabledKeyBack();

    ek::Label* titleLabel() const { return _title; }
    ek::Label* timeLabel() const { return _time; }
    ek::ui::Button* button(int tag) const;
    ek::Node* mainLayer() const { return _mainLayer; }

private:
    ek::ui::Button* addButton(const char* picture, const char* text, int tag, ek::Vec2 position);
    void leave(int tag);

    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    ek::RefPtr<ek::EventListenerKeyboard> _keyListener;
    ek::Node* _mainLayer = nullptr;
    ek::Label* _title = nullptr;
    ek::Label* _time = nullptr;
};
