// CTD_One_Player: dots and boxes against the computer, on the shared board (DotsBoxesBoard.h).
//
// The player (side one) taps edges while it is their turn; every 8th edge the player draws asks for
// an ad break. The computer (side two) moves on the player's touch end: first it takes, in a pass
// over the undrawn vertical then horizontal edges by array index, every edge that closes a box with
// three drawn sides; then, 1.0 s after that touch end or the last capture, one random undrawn edge (a coin
// picks the direction, the other one when a direction is full), chosen with no regard to what it
// gives away. Only the first touch end after the player's edge runs the pass; later ones do nothing. The game
// ends inside the turn display once all 16 boxes are closed: "You Win", "Game Tie" or "Computer Win" on the
// turn board, winner 1 / 3 / 2, and the result screen 2.0 s later.
#pragma once

#include "minigames/dotsboxes/DotsBoxesBoard.h"

class CTD_One_Player : public DotsBoxesBoard {
public:
    static ek::Scene* createScene();
    static CTD_One_Player* create();
    bool init() override;

    void onTouchesEnded(ek::Touch* touch, ek::Event* event) override;

    void Computer_Player();
    void Rnd_V_Edge();
    void Rnd_H_Edge();
    void Vertical_Compare_AI(int index);
    void Horizontal_Compare_AI(int index);
    void Edge_Compare_V_AI(int a, int b, int c, int d, int index);
    void Edge_Compare_H_AI(int a, int b, int c, int d, int index);

    int drawnCount(bool vertical) const { return vertical ? _vDrawnCount : _hDrawnCount; }
    bool isDrawnFlag(bool vertical, int index) const { return vertical ? _vDrawn[index] : _hDrawn[index]; }
    int playerEdgeCount() const { return _playerEdges; }

protected:
    bool boardTakesTap() const override { return _sideOneTurn; }
    void onEdgeChosen(int index, bool vertical) override;
    void afterTurnDisplay() override;
    void afterScore(int side) override;
    bool turnDisplayFrozen() const override { return _gameOver; }
    int playerCheck() const override { return 1; }

private:
    void scheduleComputer();
    // Takes the edge at `index` for the computer when the three other edges of box d are drawn.
    void captureIfClosing(bool vertical, int a, int b, int c, int d, int index);

    bool _gameOver = false;
    // The player has drawn an edge since the last capture pass.
    bool _capturePassDue = false;
    int _hDrawnCount = 0;
    int _vDrawnCount = 0;
    bool _vDrawn[kEdges] = {};
    bool _hDrawn[kEdges] = {};
    int _playerEdges = 0;
};
