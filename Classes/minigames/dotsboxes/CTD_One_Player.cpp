/*
 * Plays side two against the player on top of the shared board. A tap draws the player's edge
 * through onEdgeChosen, and the board's compare methods score it and settle the turn; if side two
 * is then to move, the touch end runs the capture pass and a timer brings the random move. The
 * _vDrawn and _hDrawn flags and their counts mirror the visible edges, so flag, count and sprite
 * have to change together. Scoring calls back into afterScore and afterTurnDisplay, which keep the
 * computer moving and detect the end.
 */
#include "minigames/dotsboxes/CTD_One_Player.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "core/MSSprite.h"
#include "core/MultiLanguage.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "minigames/dotsboxes/EdgeTables.h"
#include "platform/Seams.h"
#include "promotion/GreatJob.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"
#include "scene/Label.h"

namespace {
constexpr const char* kComputerKey = "Computer_Player";
}

ek::Scene* CTD_One_Player::createScene() {
    return sceneWithHouseAds(CTD_One_Player::create());
}

CTD_One_Player* CTD_One_Player::create() {
    return ek::createWithInit<CTD_One_Player>();
}

bool CTD_One_Player::init() {
    return initBoard({"Your Turn", "Computer Turn", "You", "Computer", 570.0f, "NE_Minigame_CTD_OnePlayer"});
}

void CTD_One_Player::onEdgeChosen(int index, bool vertical) {
    // Set on touch down, so the end of this same touch can already run the capture pass.
    _capturePassDue = true;
    ++_playerEdges;
    if (_playerEdges % 8 == 0) CallGreatJobPopup(this, 0.5f);
    ButtonSound();
    if (vertical) {
        ++_vDrawnCount;
        _vDrawn[index] = true;
        drawEdge(_vEdges[index], "CTD_Stitches_Vertical_1.png", true);
        Vertical_Compare(index);
    } else {
        ++_hDrawnCount;
        _hDrawn[index] = true;
        drawEdge(_hEdges[index], "CTD_Stitches_Horizontal_1.png", false);
        Horizontal_Compare(index);
    }
}

void CTD_One_Player::onTouchesEnded(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
    // Once per computer turn: a later touch end restarting the 1.0 s wait let steady tapping stall it.
    if (isBusy() || !_sideTwoTurn || isGameOver() || !_capturePassDue) return;
    _capturePassDue = false;
    // A single sweep: a capture at index 9 may leave index 3 as the last open side of a box, but
    // index 3 is not visited again. The horizontal sweep does see the vertical captures.
    for (int j = 0; j < kEdges; ++j) {
        if (!_vDrawn[j]) Vertical_Compare_AI(j);
    }
    for (int j = 0; j < kEdges; ++j) {
        if (!_hDrawn[j]) Horizontal_Compare_AI(j);
    }
    scheduleComputer();
}

void CTD_One_Player::scheduleComputer() {
    // Dropping the pending move first makes the 1.0 s count from this call, so a run of captures
    // ends in one random move.
    unschedule(kComputerKey);
    scheduleOnce([this](float) { Computer_Player(); }, 1.0f, kComputerKey);
}

void CTD_One_Player::Vertical_Compare_AI(int index) {
    const int k = _vEdges[index]->getTag() - 1;
    Edge_Compare_V_AI(H_V1[k], V_V1[k], V_V2[k], V_Box_No1[k], index);
    if (k + 1 >= 5 && k + 1 <= 16) Edge_Compare_V_AI(H_V2[k], V_V3[k], V_V4[k], V_Box_No2[k], index);
}

void CTD_One_Player::Horizontal_Compare_AI(int index) {
    const int k = _hEdges[index]->getTag() - 1;
    Edge_Compare_H_AI(H_V1[k], V_V1[k], V_V2[k], H_Box_No1[k], index);
    if (k + 1 >= 5 && k + 1 <= 16) Edge_Compare_H_AI(H_V2[k], V_V3[k], V_V4[k], H_Box_No2[k], index);
}

void CTD_One_Player::Edge_Compare_V_AI(int a, int b, int c, int d, int index) {
    captureIfClosing(true, a, b, c, d, index);
}

void CTD_One_Player::Edge_Compare_H_AI(int a, int b, int c, int d, int index) {
    captureIfClosing(false, a, b, c, d, index);
}

// Both boxes beside an edge are tried in turn, so this can run twice for one index. The turn is
// settled only after a capture; otherwise no edge was drawn and side two must stay to move.
void CTD_One_Player::captureIfClosing(bool vertical, int a, int b, int c, int d, int index) {
    _flag[0] = isDrawn(vertical, a);
    _flag[1] = isDrawn(!vertical, b);
    _flag[2] = isDrawn(!vertical, c);
    if (_flag[0] && _flag[1] && _flag[2]) {
        bool& drawn = vertical ? _vDrawn[index] : _hDrawn[index];
        // An edge that closes both of its boxes is counted once.
        if (!drawn) {
            ++(vertical ? _vDrawnCount : _hDrawnCount);
            drawn = true;
        }
        if (vertical) {
            drawEdge(_vEdges[index], "CTD_Stitches_Vertical_2.png", true);
        } else {
            drawEdge(_hEdges[index], "CTD_Stitches_Horizontal_2.png", false);
        }
        Player_Score_Change(d - 1);
        passOrKeepTurn();
        Player_Change();
    }
    _flag[0] = _flag[1] = _flag[2] = false;
}

void CTD_One_Player::afterScore(int side) {
    // A capture keeps the turn, and the capture pass is already spent, so the computer needs a new
    // timer to move again.
    if (side == 1) scheduleComputer();
}

void CTD_One_Player::Computer_Player() {
    if (!_sideTwoTurn || isGameOver()) return;
    const uint32_t coin = ek::Random::arc4random() & 1;
    ButtonSound();
    // With 20 vertical edges drawn, coin 0 still goes horizontal; with 20 horizontal drawn, coin 1
    // goes vertical.
    if ((coin == 1 || _vDrawnCount == kEdges) && _hDrawnCount != kEdges) {
        Rnd_H_Edge();
    } else {
        Rnd_V_Edge();
    }
}

void CTD_One_Player::Rnd_V_Edge() {
    if (_vDrawnCount == kEdges) return;
    int j = 0;
    // Redraws until an open edge comes up; the count check above keeps this from looping forever
    // on a full direction.
    do {
        j = static_cast<int>(ek::Random::arc4random() % kEdges);
    } while (_vDrawn[j]);
    _vDrawn[j] = true;
    ek::log("V_Edge : %d", j);
    ++_vDrawnCount;
    drawEdge(_vEdges[j], "CTD_Stitches_Vertical_2.png", true);
    Vertical_Compare(j);
}

void CTD_One_Player::Rnd_H_Edge() {
    if (_hDrawnCount == kEdges) return;
    int j = 0;
    do {
        j = static_cast<int>(ek::Random::arc4random() % kEdges);
    } while (_hDrawn[j]);
    _hDrawn[j] = true;
    ek::log("H_Edge : %d", j);
    ++_hDrawnCount;
    drawEdge(_hEdges[j], "CTD_Stitches_Horizontal_2.png", false);
    Horizontal_Compare(j);
}

void CTD_One_Player::afterTurnDisplay() {
    if (!isGameOver() || _gameOver) return;
    ek::log("Game Over");
    // Also freezes the turn display, so the Player_Change calls still to come in this move cannot
    // overwrite the result text.
    _gameOver = true;
    const char* text = nullptr;
    if (points(0) > points(1)) {
        winner = 1;
        text = "You Win";
    } else if (points(0) == points(1)) {
        winner = 3;
        text = "Game Tie";
    } else {
        winner = 2;
        text = "Computer Win";
    }
    turnLabel()->setString(MultiLanguage(text));
    scheduleOnce([this](float) { NavigationCompleteScreen(); }, 2.0f, "NavigationCompleteScreen");
}
