/*
 * Runs a drag-and-fit puzzle over parallel lists: index i means the same piece in the tray, on the
 * board, among the outlines and in _starts. buildActivity fills the lists from a fixed table,
 * touchBegan lifts a piece, touchMoved hands it to place on overlap, and touchEnded flies it home
 * otherwise. _selected is -1 when no piece is held, and a board piece's visibility records that it
 * is placed.
 */
#include "activities/CraftMaking.h"

#include <cstdio>

#include "actions/Actions.h"
#include "core/CustomActions.h"
#include "core/Effects.h"
#include "core/Sounds.h"
#include "platform/Seams.h"
#include "scene/Create.h"
#include "scene/Sprite.h"

namespace {

// Positions for one piece: start in the tray, craft for the finished picture and stroke for its
// outline. Its index in the table is also the number in its file names.
struct Piece {
    ek::Vec2 start;
    ek::Vec2 craft;
    ek::Vec2 stroke;
};

const Piece kType1[] = {
    {{354, 255}, {623, 483}, {606, 487}}, {{514, 197}, {441, 482}, {439, 486}},
    {{619, 183}, {604, 408}, {601, 411}}, {{686, 221}, {688, 524}, {687, 526}},
    {{789, 173}, {554, 582}, {551, 586}}, {{717, 170}, {620, 543}, {619, 547}},
    {{852, 194}, {556, 519}, {554, 523}}, {{762, 239}, {769, 483}, {766, 486}},
};
const Piece kType2[] = {
    {{318, 268}, {419, 506}, {413, 509}}, {{388, 172}, {719, 506}, {721, 509}},
    {{500, 194}, {535, 600}, {530, 608}}, {{616, 202}, {568, 440}, {565, 442.5f}},
    {{795, 195}, {569, 442}, {566, 446}}, {{864, 285}, {568, 421}, {565, 425}},
    {{431, 248}, {530, 498}, {527, 502}}, {{503, 280}, {609, 498}, {606, 502}},
};
const Piece kType3[] = {
    {{536, 172}, {460, 387}, {448, 390}}, {{369, 187}, {573.5f, 443.5f}, {564, 447}},
    {{785, 240}, {721, 528}, {718, 531}}, {{654, 207}, {525, 457}, {521, 464}},
    {{600, 223}, {522, 460}, {518, 464}},
};

struct CraftType {
    const Piece* pieces;
    int count;
};
// Each count is written by hand and must match its table's length, since the loops that create the
// sprites run to it.
const CraftType kTypes[] = {{kType1, 8}, {kType2, 8}, {kType3, 5}};

const CraftType& craftType(int type) {
    // A type outside 1 to 3 gets the first table: 2 gives index 1, while 0 and 4 both give index
    // 0.
    return kTypes[type >= 1 && type <= 3 ? type - 1 : 0];
}

const ek::Vec2 kPark(100000, 100000);

}  // namespace

CraftMaking* CraftMaking::create() {
    return ek::createWithInit<CraftMaking>();
}

bool CraftMaking::buildActivity() {
    addSprite("Ph4_CraftPopup.png", ek::Vec2(580, 388));
    createTimerPanel();
    _type = static_cast<int>(ek::Random::arc4random() % 3 + 1);
    CreateCraftPanel(_type);
    CreateCraft(_type);
    _hint = addSprite("IndicationHand.png", kPark, 15);
    _hint->setAnchorPoint(ek::Vec2(0.2f, 0.9f));
    ViewStart();
    return true;
}

void CraftMaking::CreateCraftPanel(int type) {
    const CraftType& craft = craftType(type);
    for (int i = 0; i < craft.count; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "Ph4_CraftMaking_CraftPanel%d_%d.png", type, i);
        ek::Sprite* piece = addSprite(file, craft.pieces[i].start);
        piece->setScale(0);
        // Until its wait is over a piece has a running action, so touchBegan will not lift it.
        piece->runAction(ek::Sequence::create(ek::DelayTime::create(0.2f * i),
                                              ek::CallFuncN::create([](ek::Node* n) { TapEffect(n); })));
        _starts.push_back(craft.pieces[i].start);
        _trayPieces.push_back(piece);
    }
}

void CraftMaking::CreateCraft(int type) {
    const CraftType& craft = craftType(type);
    for (int i = 0; i < craft.count; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "Ph4_CraftMaking_Craft%d_%d.png", type, i);
        ek::Sprite* piece = addSprite(file, craft.pieces[i].craft);
        piece->setVisible(false);
        std::snprintf(file, sizeof file, "Ph4_CraftMaking_CraftStroke%d_%d.png", type, i);
        ek::Sprite* stroke = addSprite(file, craft.pieces[i].stroke);
        stroke->setOpacity(150);
        _craftPieces.push_back(piece);
        _strokes.push_back(stroke);
    }
}

void CraftMaking::ViewStart() {
    _selected = -1;
    // The wait equals the delay of the eighth piece, 7 x 0.2 = 1.4 s; in a five-piece craft the
    // last piece starts at 0.8 s.
    runAction(
        ek::Sequence::create(ek::DelayTime::create(1.4f), ek::CallFunc::create([this] { ShowHint(1, 0); })));
}

void CraftMaking::ShowHint(int kind, int index) {
    if (index < 0 || index >= getPieceCount()) return;
    _hint->stopAllActions();
    _hint->setOpacity(255);
    // The position is read once, so the hand does not follow a piece that moves later.
    _hint->setPosition(kind == 1 ? _trayPieces[index]->getPosition() : _strokes[index]->getPosition());
    _hint->runAction(pulseForever(1.1f, 0.4f));
}

void CraftMaking::HideHint() {
    hideHint(_hint);
}

void CraftMaking::touchBegan() {
    // The loop ends once a piece is selected, so where boxes overlap the lowest index that passes
    // the tests wins, and nothing is lifted while another piece is held or flying home.
    for (int i = 0; i < getPieceCount() && _selected < 0; ++i) {
        ek::Sprite* piece = _trayPieces[i];
        if (!boxHolds(piece) || _craftPieces[i]->isVisible() || piece->getNumberOfRunningActions() != 0)
            continue;
        HideHint();
        playSFXX("sticker pick.mp3");
        TapEffect(piece);
        _liftedFromZ = piece->getLocalZOrder();
        piece->setLocalZOrder(100);
        piece->setPosition(lastTouch);
        _strokes[i]->setOpacity(255);
        _selected = i;
        ShowHint(2, i);
    }
}

void CraftMaking::touchMoved() {
    if (_selected < 0) return;
    ek::Sprite* piece = _trayPieces[_selected];
    piece->setPosition(lastTouch);
    if (boxesOverlap(piece, _strokes[_selected])) place(_selected);
}

void CraftMaking::place(int i) {
    playSFXX("sticker put.mp3");
    HideHint();
    _trayPieces[i]->setVisible(false);
    _strokes[i]->setVisible(false);
    _craftPieces[i]->setVisible(true);
    TapEffect(_craftPieces[i]);
    // Clearing this makes the lift that follows return early in touchEnded, so the placed piece is
    // not flown back.
    _selected = -1;
    if (++_placed == getPieceCount()) {
        // Ignored, not switched off: the popup still swallows every touch while it covers the area.
        DisableTouch();
        runSuccess(1.0f, 2.0f, true);
        return;
    }
    for (int j = 0; j < getPieceCount(); ++j) {
        if (!_craftPieces[j]->isVisible()) {
            ShowHint(1, j);
            break;
        }
    }
}

void CraftMaking::touchEnded() {
    if (_selected < 0) return;
    const int i = _selected;
    // Ignored, not switched off: the popup still swallows every touch while it covers the area.
    DisableTouch();
    HideHint();
    _strokes[i]->setOpacity(150);
    // The hint comes after the move because ShowHint reads the piece's position, which is its tray
    // place again only then. _selected keeps its value until the landing, so touchBegan cannot
    // lift another piece during the flight.
    _trayPieces[i]->runAction(ek::Sequence::create(
        ek::MoveTo::create(0.5f, _starts[i]), ZOrderLocalAction::create(static_cast<unsigned>(_liftedFromZ)),
        ek::CallFunc::create([this, i] {
            EnableTouch();
            ShowHint(1, i);
            _selected = -1;
        })));
}
