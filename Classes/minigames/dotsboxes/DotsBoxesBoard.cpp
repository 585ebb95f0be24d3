/*
 * Builds the dots and boxes screen and carries each move from touch to score and turn.
 * onTouchesBegan finds an edge and hands it to the game's onEdgeChosen, which draws it and calls
 * Vertical_Compare or Horizontal_Compare; these test the neighbouring boxes, score through
 * Player_Score_Change and then pass or keep the turn. Edge sprites hold the drawn state through
 * their visibility, and their tags index the neighbour tables. Actions on _mainLayer double as a
 * lock on touches, so timed steps that must not be interrupted run there. Panels have to exist
 * before the first Player_Change, and value labels before Box_Score_Assign.
 */
#include "minigames/dotsboxes/DotsBoxesBoard.h"

#include <new>

#include "actions/Actions.h"
#include "actions/Animate.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MiniGameKit.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/LoadingScreen.h"
#include "minigames/dotsboxes/CTD_ChoosePlayerType.h"
#include "minigames/dotsboxes/CTD_LevelComplete.h"
#include "minigames/dotsboxes/EdgeTables.h"
#include "platform/Seams.h"
#include "promotion/VideoBallon.h"
#include "render/Animation.h"
#include "scene/ClippingNode.h"
#include "scene/Director.h"
#include "scene/Label.h"

namespace {

const ek::Vec2 kCentre(568.0f, 320.0f);
// Far outside the 1136 x 640 layout. The help popup waits here when closed, and its position is
// what tells open from closed.
const ek::Vec2 kParked(20000.0f, 20000.0f);
// In these two-element arrays index 0 is side one and index 1 is side two, the same side numbers
// that showTurn and the scoring use.
const ek::Vec2 kFramePos[2] = {{130.0f, 347.0f}, {1011.0f, 347.0f}};
const ek::Vec2 kNamePos[2] = {{130.0f, 240.0f}, {1011.0f, 240.0f}};
const ek::Vec2 kPlatePos[2] = {{140.0f, 170.0f}, {1026.0f, 170.0f}};
const ek::Vec2 kTurnBoardPos[2] = {{130.0f, 472.0f}, {1011.0f, 472.0f}};
const char* const kPlateIcon[2] = {"CTD_LS_Icon1.png", "CTD_LS_Icon3.png"};
const char* const kMarker[2] = {"CTD_Player_Btn1.png", "CTD_Player_Btn2.png"};
const ek::Color4B kBrown(148, 66, 36, 255);
const ek::Color4B kWhite(255, 255, 255, 255);
constexpr int kBoxValues[4] = {25, 50, 75, 100};

void replaceWith(ek::Scene* scene) {
    if (scene) ek::Director::getInstance()->replaceScene(scene);
}

}  // namespace

bool DotsBoxesBoard::initBoard(const Texts& texts) {
    if (!ek::Layer::init()) return false;
    // Copies only the pointers, which showTurn reads again on each turn display, so the strings
    // must outlive the board; literals do.
    _texts = texts;
    _touchListener =
        addTouchForwarding(this, &DotsBoxesBoard::onTouchesBegan, &DotsBoxesBoard::onTouchesMoved,
                           &DotsBoxesBoard::onTouchesEnded, false);
    _keyListener = addDelayedBackKey(this, &DotsBoxesBoard::onKeyReleased, &DotsBoxesBoard::EnabledKeyBack);

    _mainLayer = ek::Layer::create();
    addChild(_mainLayer, 0, "MainLayer");
    // Counts as a running action, so isBusy ignores touches during the first second.
    _mainLayer->runAction(ek::DelayTime::create(1.0f));
    _hTagCounter = _vTagCounter = _vRowTagCounter = 1;

    const ek::Size win = ek::Director::getInstance()->getWinSize();
    MSSprite* background = MSSprite::create("CTD_Choose_player_Ipad.png");
    background->setPosition(ek::Vec2(win.width / 2, win.height / 2));
    addChild(background);

    buildPanels(texts);
    _sideOneTurn = true;
    _sideTwoTurn = false;
    // Shows side one's turn. It touches only what buildPanels made, so it can run before the board
    // exists, and with no boxes closed the game cannot be over yet.
    Player_Change();
    buildBoard();
    buildHelpPopup();
    ScalePosExactFit(this);

    if (VideoBallon* balloon = VideoBallon::create()) {
        addChild(balloon, 100);
        setObjectPos(this, balloon);
    }
    demoClass::sendGameAnalytics(texts.analytics, 0);
    return true;
}

void DotsBoxesBoard::buildPanels(const Texts& texts) {
    _back = createTPSprite(this, "CTD_BACKBtn.png",
                           ek::Vec2(60 - WidthAdjust + NotchPixel, HeightAdjust + texts.buttonY), 15);
    _help = createTPSprite(this, "CTD_Help_Btn.png",
                           ek::Vec2(WidthAdjust + 1076 - NotchPixel, HeightAdjust + texts.buttonY), 15);

    MSSprite* cloth = createTPSprite(this, "CTD_Cloth.png", kCentre, 0);
    createTPSprite(cloth, "CTD_ClothGlow.png", centreOf(cloth), -1);

    // A provisional place: the first showTurn moves the board to kTurnBoardPos[0].
    _turnBoard = createTPSprite(this, "CTD_Goal_Board.png", ek::Vec2(130, 465), 0);
    _turnBoard->setScale(0.8f);
    const ek::Vec2 boardCentre = centreOf(_turnBoard);
    _turnLabel = createLabelTTF(_turnBoard, texts.turnOne, "", 41, ek::Vec2(202, 41),
                                ek::Vec2(boardCentre.x, boardCentre.y + 1), kWhite, 0);

    const char* names[2] = {texts.nameOne, texts.nameTwo};
    for (int side = 0; side < 2; ++side) {
        _frame[side] = createTPSprite(this, "CTD_FrameUnSelected.png", kFramePos[side], 0);
        ek::Label* name =
            createLabelTTF(this, names[side], "", 40, ek::Vec2(137, 40), kNamePos[side], kWhite, 0);
        name->enableOutline(ek::Color4B(0, 0, 0, 255), 2);

        const ek::Vec2 frameCentre = centreOf(_frame[side]);
        _effect[side] = createTPSprite(_frame[side], "CTD_SelectedEffect1.png", frameCentre, 0);
        ek::Animation* glow = ek::Animation::create();
        // 31 frames at 0.0322 s make a loop of about 1 s. It keeps running while hidden; showTurn
        // only switches its visibility.
        for (int k = 1; k <= 31; ++k) {
            glow->addSpriteFrame(getSpriteFrame(ek::formatString("CTD_SelectedEffect%d.png", k)));
        }
        glow->setDelayPerUnit(0.0322f);
        if (ek::Animate* animate = ek::Animate::create(glow)) {
            _effect[side]->runAction(ek::RepeatForever::create(animate));
        }
        _effect[side]->setVisible(false);

        if (side == 0) {
            // The avatar shows only where the mask picture's alpha passes 0.7. It sits at the
            // clip's origin, so placing the clip at the frame's centre centres the avatar too, and
            // z order -1 puts both behind the frame.
            ek::ClippingNode* clip = ek::ClippingNode::create(MSSprite::create("CTD_ForMask.png"));
            clip->setAlphaThreshold(0.7f);
            clip->setPosition(frameCentre);
            _frame[side]->addChild(clip, -1);
            MSSprite* avatar = MSSprite::create(ek::formatString("FB_AvtarPIC%d.png", 0));
            avatar->setScale(0.9f);
            clip->addChild(avatar);
        } else {
            createTPSprite(_frame[side], "CTD_ForMask.png", frameCentre, -1);
        }

        _plate[side] = createTPSprite(this, "CTD_PlayerBack.png", kPlatePos[side], 0);
        const ek::Vec2 plateCentre = centreOf(_plate[side]);
        createTPSprite(_plate[side], kPlateIcon[side], ek::Vec2(5, plateCentre.y), 0);
        _pointsLabel[side] = createLabelTTF(_plate[side], "0", "", 44, ek::Vec2(98, 44),
                                            ek::Vec2(plateCentre.x + 14, plateCentre.y + 3), kBrown, 0);
    }
}

void DotsBoxesBoard::buildBoard() {
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            // Row by row, five to a row: r = 1, c = 2 is index 7, at x = 291 + 279.2 = 570.2 and y
            // = 42 + 139 = 181. Dots lie at z order 2, above the edge ends at 1.
            _dots[5 * r + c] =
                createTPSprite(this, "CTD_Dot_Btn.png", ek::Vec2(291 + 139.6f * c, 42 + 139.0f * r), 2);
        }
    }
    for (int line = 0; line < 5; ++line) {
        for (int p = 0; p < 4; ++p) {
            MSSprite* edge = createTPSprite(this, "CTD_Stitches_Horizontal_1.png",
                                            ek::Vec2(364 + 139.6f * p, 42 + 139.0f * line), 1);
            // Hidden means undrawn. The picture set here is replaced by drawEdge when a side takes
            // the edge.
            edge->setVisible(false);
            edge->setTag(_hTagCounter++);
            _hEdges[4 * line + p] = edge;
        }
    }
    for (int p = 0; p < 4; ++p) {
        _vTagCounter = _vRowTagCounter;
        for (int line = 0; line < 5; ++line) {
            MSSprite* edge = createTPSprite(this, "CTD_Stitches_Vertical_1.png",
                                            ek::Vec2(291 + 139.6f * line, 115 + 139.0f * p), 1);
            edge->setVisible(false);
            edge->setTag(_vTagCounter);
            _vTagCounter += 4;
            _vEdges[5 * p + line] = edge;
        }
        ++_vRowTagCounter;
    }
    for (int box = 0; box < kBoxes; ++box) {
        const int row = box / 4;
        const int col = box % 4;
        // Each box gets a marker for either side, at scale 0 so that neither shows until
        // Player_Score_Change scales one up.
        for (int side = 0; side < 2; ++side) {
            MSSprite* marker = MSSprite::create(kMarker[side]);
            marker->setScale(0.0f);
            addChild(marker, 2);
            marker->setPosition(ek::Vec2(361 + 139.6f * col, 112 + 139.0f * row));
            _markers[side][box] = marker;
        }
    }
    for (int box = 0; box < kBoxes; ++box) {
        _valueLabels[box] = createLabelTTF(this, "999", "POETSENONE-REGULAR.ttf", 75, ek::Vec2(100, 75),
                                           ek::Vec2(364 + 139.6f * (box % 4), 115 + 139.0f * (box / 4)),
                                           ek::Color4B(150, 147, 223, 255), 0);
    }
    // Replaces the "999" placeholders, so it has to come after the label loop.
    Box_Score_Assign();
}

void DotsBoxesBoard::buildHelpPopup() {
    _helpPopup = ek::Layer::create();
    _helpPopup->setPosition(kParked);
    addChild(_helpPopup, 1000);
    SC9Sprite* dim = SC9Sprite::create("Sc9_Complete_PopupBg.png");
    dim->setScale9PrefSize(ek::Size(1.1f * IPAD_WIDTH1, 1.1f * IPAD_HEIGHT1), 0, 0, 0, 0);
    dim->setPosition(kCentre);
    dim->setScale(2.0f);
    _helpPopup->addChild(dim);
    createTPSprite(_helpPopup, "CTD_Help_ipad.png", kCentre, 0);
    _helpClose = createTPSprite(_helpPopup, "CTD_Share_Close.png", ek::Vec2(840, 583), 0);
}

void DotsBoxesBoard::Box_Score_Assign() {
    for (int box = 0; box < kBoxes; ++box) {
        // The mask leaves 0 to 3, one for each entry of kBoxValues. Sixteen boxes therefore total
        // between 400 and 1600 points. Running this again would change the values but not points
        // already scored.
        _boxValues[box] = kBoxValues[ek::Random::arc4random() & 3];
        _valueLabels[box]->setString(ek::formatString("%d", _boxValues[box]));
    }
}

bool DotsBoxesBoard::isDrawn(bool vertical, int tag) const {
    if (tag < 1) return false;
    MSSprite* const* edges = vertical ? _vEdges : _hEdges;
    // Searches by tag because index and tag differ in the vertical array: tag 10 is at index 7. A
    // tag that matches no edge counts as undrawn.
    for (int j = 0; j < kEdges; ++j) {
        if (edges[j]->getTag() == tag) return edges[j]->isVisible();
    }
    return false;
}

// Here a is the box's opposite vertical edge and b and c are its two horizontal ones. The edge
// just played is not checked, since the caller has drawn it. Box numbers start at 1, so d = 16
// scores index 15.
void DotsBoxesBoard::Edge_Compare_V(int a, int b, int c, int d) {
    _flag[0] = isDrawn(true, a);
    _flag[1] = isDrawn(false, b);
    _flag[2] = isDrawn(false, c);
    if (_flag[0] && _flag[1] && _flag[2]) Player_Score_Change(d - 1);
    _flag[0] = _flag[1] = _flag[2] = false;
}

// The mirror of Edge_Compare_V: a is horizontal, b and c are vertical.
void DotsBoxesBoard::Edge_Compare_H(int a, int b, int c, int d) {
    _flag[0] = isDrawn(false, a);
    _flag[1] = isDrawn(true, b);
    _flag[2] = isDrawn(true, c);
    if (_flag[0] && _flag[1] && _flag[2]) Player_Score_Change(d - 1);
    _flag[0] = _flag[1] = _flag[2] = false;
}

// Flips the turn, then undoes the flip if the move closed a box. If side one moved, side two is
// next without a box and side one again with one. Clearing _boxClosed keeps this capture from
// giving the next move an extra turn.
void DotsBoxesBoard::passOrKeepTurn() {
    const bool oneMoved = _sideOneTurn;
    _sideOneTurn = !oneMoved;
    _sideTwoTurn = oneMoved;
    if (_boxClosed) {
        _sideOneTurn = oneMoved;
        _sideTwoTurn = !oneMoved;
        _boxClosed = false;
    }
}

void DotsBoxesBoard::Vertical_Compare(int index) {
    const int k = _vEdges[index]->getTag() - 1;
    Edge_Compare_V(H_V1[k], V_V1[k], V_V2[k], V_Box_No1[k]);
    // Tags 5 to 16 are inner edges with a box on both sides; 1 to 4 and 17 to 20 lie on the border
    // and have one. The turn is settled only after both tests, or the second box could be credited
    // to the wrong side.
    if (k + 1 >= 5 && k + 1 <= 16) Edge_Compare_V(H_V2[k], V_V3[k], V_V4[k], V_Box_No2[k]);
    passOrKeepTurn();
    Player_Change();
}

void DotsBoxesBoard::Horizontal_Compare(int index) {
    const int k = _hEdges[index]->getTag() - 1;
    // Uses the same neighbour tables as Vertical_Compare with the directions swapped; only the box
    // number tables are separate.
    Edge_Compare_H(H_V1[k], V_V1[k], V_V2[k], H_Box_No1[k]);
    if (k + 1 >= 5 && k + 1 <= 16) Edge_Compare_H(H_V2[k], V_V3[k], V_V4[k], H_Box_No2[k]);
    passOrKeepTurn();
    Player_Change();
}

void DotsBoxesBoard::Player_Score_Change(int boxIndex) {
    // An index outside 0 to 15 scores nothing and leaves _boxClosed alone, so it does not earn
    // another turn.
    if (boxIndex < 0 || boxIndex >= kBoxes) return;
    // Credits the side still marked as moving, so this must run before passOrKeepTurn. An edge
    // that closes two boxes gets here twice, and both go to the same side.
    const int side = _sideOneTurn ? 0 : 1;
    ++_boxesClosed[side];
    _points[side] += _boxValues[boxIndex];
    _pointsLabel[side]->setString(ek::formatString("%d", _points[side]));
    MSSprite* marker = _markers[side][boxIndex];
    marker->stopAllActions();
    marker->setVisible(true);
    // From scale 0 the marker waits 0.3 s for the edge to grow, then bounces 1.3, 1.0, 1.1, 1.0
    // over 0.34 s.
    marker->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f), ek::ScaleTo::create(0.07f, 1.3f),
                                           ek::ScaleTo::create(0.07f, 1.0f), ek::ScaleTo::create(0.1f, 1.1f),
                                           ek::ScaleTo::create(0.1f, 1.0f)));
    _boxClosed = true;
    _sideOneTurn = side == 0;
    _sideTwoTurn = side == 1;
    // Boxes and points are already updated, so a game that detects the end in afterTurnDisplay
    // sees the final score. afterScore runs after that check.
    Player_Change();
    afterScore(side);
}

void DotsBoxesBoard::Player_Change() {
    // Freezing skips the hook as well as the display, so a game that has ended is not reported
    // again from here.
    if (turnDisplayFrozen()) return;
    if (_sideOneTurn) {
        showTurn(0);
    } else if (_sideTwoTurn) {
        showTurn(1);
    }
    afterTurnDisplay();
}

void DotsBoxesBoard::showTurn(int side) {
    const int other = 1 - side;
    _turnBoard->setPosition(kTurnBoardPos[side]);
    _frame[side]->setTexture("CTD_FrameSelected.png");
    _frame[side]->setScale(1.0f);
    _effect[side]->setVisible(true);
    _frame[other]->setTexture("CTD_FrameUnSelected.png");
    _frame[other]->setScale(0.85f);
    _effect[other]->setVisible(false);

    MSSprite* plate = _plate[side];
    ek::Node* glow = plate->getChildByName("Glow");
    // Made once per plate and found again by name; later turns reuse it.
    if (!glow) {
        const ek::Vec2 centre = centreOf(plate);
        glow = MSSprite::create("CTD_TurnGLow.png");
        glow->setPosition(ek::Vec2(centre.x - 20, centre.y));
        plate->addChild(glow, -1, "Glow");
    }
    if (ek::Node* otherGlow = _plate[other]->getChildByName("Glow")) otherGlow->setVisible(false);
    glow->setVisible(true);
    // This can run more than once in a move, so the old pulse is stopped on both nodes: the plate
    // holds the repeating timer, the glow holds the fade and scale it started.
    glow->stopAllActions();
    plate->stopAllActions();
    glow->setScale(1.0f);
    // Captures a raw pointer, which stays valid because the plate that runs the action also owns
    // the glow as its child. Each pulse takes 1.0 s of a 1.2 s cycle, leaving a 0.2 s gap.
    auto pulse = [glow] {
        glow->setScale(0.9f);
        glow->runAction(ek::Spawn::create(
            ek::Sequence::create(ek::FadeTo::create(0.5f, 255), ek::FadeTo::create(0.5f, 0)),
            ek::ScaleTo::create(1.0f, 1.3f)));
    };
    plate->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::CallFunc::create(pulse), ek::DelayTime::create(1.2f))));
    _turnLabel->setString(MultiLanguage(side == 0 ? _texts.turnOne : _texts.turnTwo));
}

void DotsBoxesBoard::drawEdge(MSSprite* edge, const std::string& picture, bool vertical) {
    edge->setTexture(picture);
    if (vertical) {
        edge->setScaleY(0.0f);
    } else {
        edge->setScaleX(0.0f);
    }
    // Visible at once, though its length is still 0, so isDrawn counts the edge from this moment
    // and not from the end of the 0.4 s animation.
    edge->setVisible(true);
    edge->stopAllActions();
    auto along = [vertical](float s) {
        return vertical ? ek::ScaleTo::create(0.1f, 1.0f, s) : ek::ScaleTo::create(0.1f, s, 1.0f);
    };
    edge->runAction(ek::Sequence::create(along(1.3f), along(1.0f), along(1.1f), along(1.0f)));
}

int DotsBoxesBoard::edgeAt(ek::Vec2 point, bool& vertical) {
    // The lower index wins before the direction does: a point hitting vertical 3 and horizontal 2
    // picks horizontal 2. The vertical flag is written only on a hit, so callers must check for -1
    // first.
    for (int j = 0; j < kEdges; ++j) {
        if (!_vEdges[j]->isVisible() && isTapped(this, _vEdges[j], point, false)) {
            vertical = true;
            return j;
        }
        if (!_hEdges[j]->isVisible() && isTapped(this, _hEdges[j], point, false)) {
            vertical = false;
            return j;
        }
    }
    return -1;
}

bool DotsBoxesBoard::isBusy() const {
    return _mainLayer->getNumberOfRunningActions() > 0;
}

void DotsBoxesBoard::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
    if (isBusy()) return;
    // The popup at the origin means help is open. Until it is parked again, the close button is
    // the only thing a touch can reach, so no edge can be drawn behind it.
    if (_helpPopup->getPosition() == ek::Vec2::ZERO) {
        if (isTapped(this, _helpClose, _touchPoint, false)) {
            ButtonSound();
            TapEffect2(_helpClose);
            CloseHelpPopup();
        }
        return;
    }
    if (isTapped(this, _back, _touchPoint, false) && _back->isVisible()) {
        ButtonSound();
        TapEffect2(_back);
        // Running the wait on _mainLayer blocks further touches, so a second tap cannot start the
        // way back twice.
        _mainLayer->runAction(
            ek::Sequence::create(ek::DelayTime::create(0.4f), ek::CallFunc::create([this] { goBack(); })));
        return;
    }
    if (isTapped(this, _help, _touchPoint, false) && _help->isVisible()) {
        ButtonSound();
        TapEffect2(_help);
        // The 1.0 s lock outlasts the popup's 0.4 s opening, so the close button cannot be hit
        // before the back and help buttons are hidden.
        _mainLayer->runAction(ek::DelayTime::create(1.0f));
        _helpPopup->setScale(0.0f);
        _helpPopup->setPosition(ek::Vec2::ZERO);
        _helpPopup->runAction(ek::Sequence::create(
            ek::DelayTime::create(0.2f), ek::ScaleTo::create(0.2f, 1.0f), ek::CallFunc::create([this] {
                _back->setVisible(false);
                _help->setVisible(false);
            })));
        return;
    }
    if (!boardTakesTap()) return;
    bool vertical = false;
    const int index = edgeAt(_touchPoint, vertical);
    if (index >= 0) onEdgeChosen(index, vertical);
}

void DotsBoxesBoard::onTouchesMoved(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
}

void DotsBoxesBoard::onKeyReleased(ek::EventKeyboard::KeyCode, ek::Event*) {}

void DotsBoxesBoard::EnabledKeyBack() {
    _keyListener->setEnabled(true);
}

void DotsBoxesBoard::DisableKeyBack() {
    _keyListener->setEnabled(false);
}

void DotsBoxesBoard::CloseHelpPopup() {
    // The 0.3 s wait leaves time for the button effect and locks touches until the popup is parked
    // and both buttons are back.
    _mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f), ek::CallFunc::create([this] {
                                                   _helpPopup->setPosition(kParked);
                                                   _back->setVisible(true);
                                                   _help->setVisible(true);
                                               })));
}

void DotsBoxesBoard::goBack() {
    coverWithLoadingScreen(this);
    // Keeps touches locked for another 3.05 s under the loading screen. With the 0.4 s before
    // goBack, the scene changes about 3.45 s after the tap.
    _mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(3.05f), ek::CallFunc::create([] {
                                                   replaceWith(CTD_ChoosePlayerType::createScene());
                                               })));
}

void DotsBoxesBoard::NavigationCompleteScreen() {
    // Set before the result scene is created, so it already holds 1 or 2 for the game type while
    // that scene is built. The winner codes differ between the two games, so they can be read only
    // together with this value.
    Player_Check = playerCheck();
    replaceWith(CTD_LevelComplete::createScene());
}
