/*
 * Lets two people share the board by accepting taps on either turn and choosing pictures by the
 * side to move. The board's touch handler calls onEdgeChosen, whose compare call scores the edge
 * and settles the turn. The touch end then checks for a finished game, sets winner and starts the
 * timer for the result screen.
 */
#include "minigames/dotsboxes/CTD_Two_Player.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "core/MSSprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "minigames/dotsboxes/EdgeTables.h"
#include "promotion/GreatJob.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"

ek::Scene* CTD_Two_Player::createScene() {
    return sceneWithHouseAds(CTD_Two_Player::create());
}

CTD_Two_Player* CTD_Two_Player::create() {
    return ek::createWithInit<CTD_Two_Player>();
}

bool CTD_Two_Player::init() {
    return initBoard(
        {"Player 1 Turn", "Player 2 Turn", "Player 1", "Player 2", 580.0f, "NE_Minigame_CTD_TwoPlayer"});
}

void CTD_Two_Player::onEdgeChosen(int index, bool vertical) {
    ++_edges;
    if (_edges % 8 == 0) CallGreatJobPopup(this, 0.5f);
    ButtonSound();
    // Read before the compare call, which may hand the turn to the other side; the picture must
    // show who drew the edge.
    const bool one = _sideOneTurn;
    if (vertical) {
        drawEdge(_vEdges[index], one ? "CTD_Stitches_Vertical_1.png" : "CTD_Stitches_Vertical_2.png", true);
        Vertical_Compare(index);
    } else {
        drawEdge(_hEdges[index], one ? "CTD_Stitches_Horizontal_1.png" : "CTD_Stitches_Horizontal_2.png",
                 false);
        Horizontal_Compare(index);
    }
}

void CTD_Two_Player::onTouchesEnded(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
    // The last edge is drawn on touch down, so the end of that same touch normally finds the game
    // over.
    if (isBusy() || !isGameOver()) return;
    ek::log("Game Over");
    // Points decide, not boxes: six boxes worth 100 (600) beat ten worth 50 (500). The winner
    // codes differ from the one-player game, where 1 means side one won.
    if (points(0) > points(1)) {
        winner = 2;
        ek::log("Player 1 Win");
    } else if (points(0) == points(1)) {
        winner = 0;
        ek::log("Game Tie");
    } else {
        winner = 1;
        ek::log("Player 2 Win");
    }
    // Scheduling the same key again keeps the first timer, so later touch ends do not postpone it.
    scheduleOnce([this](float) { NavigationCompleteScreen(); }, 2.0f, "NavigationCompleteScreen");
}
