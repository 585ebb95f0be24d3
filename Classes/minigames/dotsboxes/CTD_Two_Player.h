// CTD_Two_Player: dots and boxes for two players on one device, on the shared board
// (DotsBoxesBoard.h).
//
// Whoever is to move taps; each player's edges and markers use that player's pictures, and every
// 8th edge drawn in the game, by either player, asks for an ad break. The end is found on the touch
// end after the last box: winner 2 (player 1 ahead on points), 0 (a tie) or 1 (player 2), and the
// result screen 2.0 s later; the turn label keeps its turn text.
#pragma once

#include "minigames/dotsboxes/DotsBoxesBoard.h"

class CTD_Two_Player : public DotsBoxesBoard {
public:
    static ek::Scene* createScene();
    static CTD_Two_Player* create();
    bool init() override;

    void onTouchesEnded(ek::Touch* touch, ek::Event* event) override;
    int edgeCount() const { return _edges; }

protected:
    bool boardTakesTap() const override { return true; }
    void onEdgeChosen(int index, bool vertical) override;
    int playerCheck() const override { return 2; }

private:
    int _edges = 0;
};
