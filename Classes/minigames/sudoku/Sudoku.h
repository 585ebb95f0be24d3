// Sudoku: the Sudoku play scene.
//
// Every build generates a fresh puzzle (SudokuPuzzle.h), draws the 9 x 9 board and a number pad and
// starts a 30-minute clock. The player picks a digit on the pad (digit 1 at the start) and taps
// cells to write it; the erase button writes 0 instead. A cell label's tag is its state: 0 the player
// may change it, 10 locked (a given or a hinted cell). Hints and board checks are paid for with
// rewarded videos ("SudokuHint", "SudokuCheckBtn", polled every frame). No entry is judged when it
// is made; the board is judged against the stored solution only (another valid completion does not
// count). The game ends once: solved (the finished flag, then the result popup 1.0 s later) or time
// over (the popup at once); the finished flag also stops the clock, so both can never open.
//
// "MainLayer" is the busy marker: while it runs an action, or while the result popup (tag 5000)
// exists, touches do nothing. The help popup is shown while it stands at (0, 0), parked at
// (20000, 20000). Laid out in the mini games' 1136 x 640 space; the back key does nothing.
#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "minigames/sudoku/SudokuPuzzle.h"
#include "scene/Layer.h"

class MSSprite;
namespace ek {
class Label;
}

// Seconds left on the clock; 1800 when the scene is built.
extern int Sudoku_TimeCount;
// Why the result popup opens: 1 solved, 2 time over.
extern int Sudoku_POPUP_IS;
// The text of each cell value: "" for 0 (and 10), the digit for 1 to 9.
extern const char* const latter[11];

// "SetSudoku_<row>_<col>" = value, flushed.
void MaintainSudoku(int row, int col, int value);

class Sudoku : public ek::Layer {
public:
    static constexpr int kResultTag = 5000;
    static constexpr int kLocked = 10;

    static ek::Scene* createScene();
    static Sudoku* create();
    bool init() override;
    void printSudoku();

    void fillValues() { _puzzle.fillValues(); }
    bool isValid() const { return _puzzle.isValid(); }

    void Timer_Update(float dt);
    bool onTouchBegan(ek::Touch* touch, ek::Event* event);
    void onTouchMoved(ek::Touch* touch, ek::Event* event);
    void onTouchEnded(ek::Touch* touch, ek::Event* event);
    void update(float dt) override;
    void showHint();
    void gameDone();
    void GameOver();
    void CloseHelpPopup();
    void EnabledKeyBack();
    void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event);

    // --- what tests read ---
    const SudokuPuzzle& puzzle() const { return _puzzle; }
    MSSprite* cellBox(int row, int col) const { return _cellBox[row][col]; }
    ek::Label* cellLabel(int row, int col) const { return _cellLabel[row][col]; }
    MSSprite* padButton(int digit) const { return _pad[digit - 1]; }
    MSSprite* marker() const { return _marker; }
    MSSprite* backButton() const { return _back; }
    MSSprite* helpButton() const { return _help; }
    MSSprite* hintButton() const { return _hint; }
    MSSprite* checkButton() const { return _check; }
    MSSprite* eraseButton() const { return _erase; }
    ek::Layer* helpPopup() const { return _helpPopup; }
    MSSprite* helpCloseButton() const { return _helpClose; }
    ek::Label* clockLabel() const { return _clock; }
    ek::Node* mainLayer() const { return _mainLayer; }
    bool isFinished() const { return _finished; }

private:
    bool isBusy() const;
    bool buttonReady(MSSprite* button);
    void tapCell(int row, int col);
    void checkBoard();
    void showMessage(const std::string& text);
    void finish();
    void openResult();
    void showClock();

    SudokuPuzzle _puzzle;
    ek::Vec2 _touchPoint;
    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    ek::RefPtr<ek::EventListenerKeyboard> _keyListener;
    ek::Node* _mainLayer = nullptr;
    MSSprite* _board = nullptr;
    MSSprite* _cellBox[9][9] = {};
    ek::Label* _cellLabel[9][9] = {};
    MSSprite* _pad[9] = {};
    MSSprite* _marker = nullptr;
    MSSprite* _back = nullptr;
    MSSprite* _help = nullptr;
    MSSprite* _hint = nullptr;
    MSSprite* _check = nullptr;
    MSSprite* _erase = nullptr;
    ek::Layer* _helpPopup = nullptr;
    MSSprite* _helpClose = nullptr;
    ek::Label* _clock = nullptr;
    bool _finished = false;
};
