// DotsBoxesBoard: the screen both dots-and-boxes games are built on: the 5 x 5 dots, the 20 + 20
// edges, the 16 boxes with their values, two sides' frames, plates and points, the turn board, the
// help popup, the back button and the moves, scoring and turn rules.
//
// Side one (the player, or player 1) always moves first; a side that closes a box scores its value
// (25, 50, 75 or 100, drawn once per game) and moves again; the game is over when the boxes closed
// sum to 16 and is won on points, not on boxes. An edge is drawn exactly when its sprite is visible;
// undrawn edges stay in place, hidden, and are hit at full picture size. Edges are identified by
// their tag (1 to 20 per direction, see EdgeTables.h). The horizontal array is in tag order; the
// vertical array is filled row by row, so index j holds tag 4 (j % 5) + j / 5 + 1.
//
// A tap on the board picks, for j = 0 to 19, the vertical edge at index j, else the horizontal edge
// at index j, the first one that is hit and undrawn. "MainLayer" is the busy marker: while it runs
// an action, touches start nothing. Laid out in the mini games' 1136 x 640 space. The games
// (CTD_One_Player, CTD_Two_Player) decide who may tap, the texts, and how the end is reported,
// through the hooks below.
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

class DotsBoxesBoard : public ek::Layer {
public:
    static constexpr int kEdges = 20;
    static constexpr int kBoxes = 16;

    // --- the shared board operations ---
    void Box_Score_Assign();
    void Vertical_Compare(int index);
    void Horizontal_Compare(int index);
    void Edge_Compare_V(int a, int b, int c, int d);
    void Edge_Compare_H(int a, int b, int c, int d);
    void Player_Score_Change(int boxIndex);
    void Player_Change();
    void CloseHelpPopup();
    void NavigationCompleteScreen();

    void onTouchesBegan(ek::Touch* touch, ek::Event* event);
    void onTouchesMoved(ek::Touch* touch, ek::Event* event);
    virtual void onTouchesEnded(ek::Touch* touch, ek::Event* event) = 0;
    void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event);
    void EnabledKeyBack();
    void DisableKeyBack();

    // --- what tests and the games read ---
    MSSprite* verticalEdge(int index) const { return _vEdges[index]; }
    MSSprite* horizontalEdge(int index) const { return _hEdges[index]; }
    MSSprite* marker(int side, int box) const { return _markers[side][box]; }
    int boxValue(int box) const { return _boxValues[box]; }
    ek::Label* valueLabel(int box) const { return _valueLabels[box]; }
    int points(int side) const { return _points[side]; }
    int boxesClosed(int side) const { return _boxesClosed[side]; }
    ek::Label* pointsLabel(int side) const { return _pointsLabel[side]; }
    bool isSideOneToMove() const { return _sideOneTurn; }
    bool isSideTwoToMove() const { return _sideTwoTurn; }
    ek::Label* turnLabel() const { return _turnLabel; }
    MSSprite* turnBoard() const { return _turnBoard; }
    MSSprite* frame(int side) const { return _frame[side]; }
    MSSprite* plate(int side) const { return _plate[side]; }
    MSSprite* backButton() const { return _back; }
    MSSprite* helpButton() const { return _help; }
    ek::Layer* helpPopup() const { return _helpPopup; }
    MSSprite* helpCloseButton() const { return _helpClose; }
    ek::Node* mainLayer() const { return _mainLayer; }
    bool isGameOver() const { return boxesClosed(0) + boxesClosed(1) == kBoxes; }

protected:
    struct Texts {
        const char* turnOne;
        const char* turnTwo;
        const char* nameOne;
        const char* nameTwo;
        float buttonY;
        const char* analytics;
    };
    // The set-up both games share, in their order; false when the base layer fails.
    bool initBoard(const Texts& texts);

    // Hooks of the games.
    virtual bool boardTakesTap() const = 0;
    virtual void onEdgeChosen(int index, bool vertical) = 0;
    // After the turn display; the game may detect the end here.
    virtual void afterTurnDisplay() {}
    virtual void afterScore(int /*side*/) {}
    virtual bool turnDisplayFrozen() const { return false; }
    virtual int playerCheck() const = 0;

    // Draws an edge with a picture: visible, scaled in along its length.
    void drawEdge(MSSprite* edge, const std::string& picture, bool vertical);
    // The chosen undrawn edge under the point (layer space): its index, or -1.
    int edgeAt(ek::Vec2 point, bool& vertical);
    bool isBusy() const;
    void passOrKeepTurn();
    // Whether the edge with that tag in that direction is drawn; false for -1.
    bool isDrawn(bool vertical, int tag) const;

    ek::Vec2 _touchPoint;
    MSSprite* _vEdges[kEdges] = {};
    MSSprite* _hEdges[kEdges] = {};
    bool _sideOneTurn = true;
    bool _sideTwoTurn = false;
    bool _boxClosed = false;
    bool _flag[3] = {};

private:
    void buildPanels(const Texts& texts);
    void buildBoard();
    void buildHelpPopup();
    void showTurn(int side);
    void goBack();

    ek::RefPtr<ek::EventListenerTouchOneByOne> _touchListener;
    ek::RefPtr<ek::EventListenerKeyboard> _keyListener;
    ek::Node* _mainLayer = nullptr;
    Texts _texts{};
    MSSprite* _dots[25] = {};
    MSSprite* _markers[2][kBoxes] = {};
    ek::Label* _valueLabels[kBoxes] = {};
    int _boxValues[kBoxes] = {};
    int _boxesClosed[2] = {};
    int _points[2] = {};
    ek::Label* _pointsLabel[2] = {};
    int _hTagCounter = 1;
    int _vTagCounter = 1;
    int _vRowTagCounter = 1;
    MSSprite* _back = nullptr;
    MSSprite* _help = nullptr;
    MSSprite* _turnBoard = nullptr;
    ek::Label* _turnLabel = nullptr;
    MSSprite* _frame[2] = {};
    MSSprite* _effect[2] = {};
    MSSprite* _plate[2] = {};
    ek::Layer* _helpPopup = nullptr;
    MSSprite* _helpClose = nullptr;
};
