// CraftMaking: the play house's craft. The craft type (1 to 3, arc4random() % 3 + 1) fixes the pieces
// (8, 8 or 5), each with a tray place, a place on the board and an outline (stroke). The tray pops in
// one piece every 0.2 s; a piece at rest is taken by a touch on its box and placed the moment its box
// overlaps its own stroke's box (a drop elsewhere flies it back in 0.5 s with the listener off).
// When the last piece is placed the listener goes off (input stays on), 1 s later the countdown
// halts and the burst plays, and 2 s after that the report is made.
#pragma once

#include <vector>

#include "activities/ActivityPopup.h"

class CraftMaking : public ActivityPopup {
public:
    static CraftMaking* create();
    CraftMaking() : ActivityPopup(4) {}

    int getCraftType() const { return _type; }
    int getPieceCount() const { return static_cast<int>(_trayPieces.size()); }
    int getPlacedCount() const { return _placed; }
    int getSelectedPiece() const { return _selected; }
    ek::Sprite* getTrayPiece(int i) const { return _trayPieces.at(i); }
    ek::Sprite* getCraftPiece(int i) const { return _craftPieces.at(i); }
    ek::Sprite* getStroke(int i) const { return _strokes.at(i); }
    ek::Sprite* getHintHand() const { return _hint; }

    void ShowHint(int kind, int index);
    void HideHint();

protected:
    bool buildActivity() override;
    void touchBegan() override;
    void touchMoved() override;
    void touchEnded() override;

private:
    void CreateCraftPanel(int type);
    void CreateCraft(int type);
    void ViewStart();
    void place(int piece);

    int _type = 1;
    std::vector<ek::Vec2> _starts;
    std::vector<ek::Sprite*> _trayPieces;
    std::vector<ek::Sprite*> _craftPieces;
    std::vector<ek::Sprite*> _strokes;
    ek::Sprite* _hint = nullptr;
    int _selected = -1;
    int _liftedFromZ = 0;
    int _placed = 0;
};
