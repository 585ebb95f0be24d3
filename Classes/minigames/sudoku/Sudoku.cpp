/*
 * Builds the playable board and routes input through one tap handler, with two kinds of state
 * behind it: the puzzle object holds the digits, while node tags hold the mode (marker tag = digit
 * to write, erase tag = erase mode, label tag = locked or not). A tap writes a digit on touch-down
 * and the release compares the whole grid. Hints and checks arrive later, through settings flags
 * that the frame update consumes. Both endings set the finished flag and Sudoku_POPUP_IS before
 * the result layer is created, because that layer reads the global while it builds itself.
 */
#include "minigames/sudoku/Sudoku.h"

#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "areas/NeedPool.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MiniGameKit.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "minigames/hub/AlertMsgCommon.h"
#include "minigames/sudoku/Sudoku_LevelComplete.h"
#include "promotion/LocalAds.h"
#include "promotion/VideoBallon.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/ParticleSystem.h"
#include "storage/Settings.h"

int Sudoku_TimeCount = 1800;
int Sudoku_POPUP_IS = 0;
const char* const latter[11] = {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", ""};

namespace {

// Positions are given in the 1136 x 640 layout, so this is its middle. The parked points below lie
// far outside it: nodes are moved there instead of being hidden or removed.
const ek::Vec2 kCentre(568.0f, 320.0f);
const ek::Vec2 kParkedMarker(100000.0f, 100000.0f);
const ek::Vec2 kParkedHelp(20000.0f, 20000.0f);
const ek::Color4B kWhite(255, 255, 255, 255);
// Cell centres inside the board picture. Columns are 69 apart within a box and 87 across a box
// border (177.59 to 264.59); rows are 67 and 84 apart. Y falls as the row grows, so row 0 is the
// top row.
constexpr float kCellX[9] = {39.59f, 108.59f, 177.59f, 264.59f, 333.59f, 402.59f, 489.59f, 558.59f, 627.59f};
constexpr float kCellY[9] = {603.72f, 536.72f, 469.72f, 385.72f, 318.72f, 251.72f, 167.72f, 100.72f, 33.72f};
// Each name serves twice: it is passed to the video call as the item and it is the settings key
// that update() polls, so both uses must stay the same.
constexpr const char* kHintItem = "SudokuHint";
constexpr const char* kCheckItem = "SudokuCheckBtn";

// Formats hours, minutes and seconds: 1800 gives 00:30:00 and 1799 gives 00:29:59.
std::string clockText(int seconds) {
    return ek::formatString("%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

// Builds a button with a small video badge and leaves it invisible. buttonReady refuses an
// invisible button, so it cannot be used until tapCell shows it.
MSSprite* videoButton(ek::Node* parent, const char* picture, ek::Vec2 position) {
    MSSprite* button = createSprite2(parent, picture, position.x, position.y);
    MSSprite* badge = createSprite2(button, "CMN_WatchAdSmall.png", 83, 30);
    AdjustScale1(badge, 55);
    addVideoButtonEffect(badge);
    button->setVisible(false);
    return button;
}

}  // namespace

// Row 2, column 5, value 7 is stored as SetSudoku_2_5 = 7. tapCell and showHint call this right
// after changing the player grid, so the stored cell follows the grid; givens are not written
// here.
void MaintainSudoku(int row, int col, int value) {
    ek::Settings& store = ek::Settings::getInstance();
    store.setIntegerForKey(ek::formatString("SetSudoku_%d_%d", row, col), value);
    store.flush();
}

ek::Scene* Sudoku::createScene() {
    return sceneWithHouseAds(Sudoku::create());
}

Sudoku* Sudoku::create() {
    return ek::createWithInit<Sudoku>();
}

bool Sudoku::init() {
    if (!ek::Layer::init()) return false;
    _mainLayer = ek::Layer::create();
    addChild(_mainLayer, 0, "MainLayer");
    // This 1.6 s action blocks touches while the help popup appears, which takes 1.0 s of delay
    // plus 0.5 s of scaling.
    _mainLayer->runAction(ek::DelayTime::create(1.6f));

    // The counter is a global that keeps its value from the previous game, so it is reset before
    // the clock label is built from it.
    Sudoku_TimeCount = 1800;
    _touchListener =
        addTouchForwarding(this, &Sudoku::onTouchBegan, &Sudoku::onTouchMoved, &Sudoku::onTouchEnded, true);
    _keyListener = addDelayedBackKey(this, &Sudoku::onKeyReleased, &Sudoku::EnabledKeyBack);
    schedule([this](float dt) { Timer_Update(dt); }, 1.0f, "Timer_Update");

    createSprite2(this, "sudoku_BG_S1.png", kCentre.x, kCentre.y);
    _board = createSprite2(this, "sudoku_bg.png", 568, 290);
    _board->setScale(0.8f);
    _board->setOpacity(0);

    _back = createSprite2(this, "sudoku_btn_back.png", 68, 590);

    MSSprite* panel = createSprite2(this, "sudoku_Time_Pnl.png", 290, 590);
    const ek::Vec2 panelCentre = centreOf(panel);
    createSprite2(panel, "sudoku_Time_Icon.png", 10, panelCentre.y);
    _clock = createLabelTTF(panel, clockText(Sudoku_TimeCount), "", 42, ek::Vec2(150, 42),
                            ek::Vec2(panelCentre.x + 18, panelCentre.y + 2), kWhite, 0);

    _hint = videoButton(this, "sudoku_BTN_Hint.png", ek::Vec2(75, 345));
    _check = videoButton(this, "sudoku_BTN_Check.png", ek::Vec2(75, 224));

    _erase = createSprite2(this, "sudoku_BTN_Erase1.png", 1040, 590);
    // Tag 0 means digits are written, kLocked means erase mode. The opacity of 150 also disables
    // the button, since buttonReady demands 255; the first cell written raises it.
    _erase->setTag(0);
    _erase->setOpacity(150);
    const ek::Vec2 eraseCentre = centreOf(_erase);
    ek::Label* eraseLabel = createLabelTTF(_erase, "erase", "", 50, ek::Vec2(148, 50),
                                           ek::Vec2(eraseCentre.x, eraseCentre.y + 2), kWhite, 0);
    StringConvertToUpperCase(eraseLabel);

    _marker = createSprite2(this, "sudoku_sel_1.png", kParkedMarker.x, kParkedMarker.y);

    // The grids must be filled before the board is drawn, because printSudoku reads the givens to
    // decide which cells are locked.
    fillValues();
    printSudoku();

    for (int k = 0; k < 9; ++k) {
        // The pad runs downwards in steps of 60, from y = 525 for digit 1 to y = 45 for digit 9.
        _pad[k] = createSprite2(this, "sudoku_Select_Box.png", 917, 525 - 60.0f * k);
        const ek::Vec2 c = centreOf(_pad[k]);
        ek::Label* digit = createLabelTTF(_pad[k], ek::formatString("%d", k + 1), "", 42, ek::Vec2(45, 42),
                                          ek::Vec2(c.x, c.y + 3), kWhite, 0);
        digit->enableOutline(ek::Color4B(163, 58, 4, 255), 2);
    }
    // The marker's tag is the value a cell tap writes, so digit 1 is selected from the start. This
    // needs the pad buttons to exist already.
    _marker->setTag(1);
    _marker->setPosition(_pad[0]->getPosition());
    scheduleUpdate();

    _help = createSprite2(this, "sudoku_btn_hint2.png", 68, 496);

    _helpPopup = ek::Layer::create();
    // The popup stands at (0, 0) from the start and is only scaled to nothing, so touch handling
    // treats it as open at once and the player has to close it before playing.
    _helpPopup->setScale(0.0f);
    addChild(_helpPopup, 1000);
    _helpPopup->runAction(ek::Sequence::create(ek::DelayTime::create(1.0f), ek::ScaleTo::create(0.5f, 1.0f)));
    SC9Sprite* dim = SC9Sprite::create("Sc9_Complete_PopupBg.png");
    dim->setScale9PrefSize(ek::Size(1536, 1152), 0, 0, 0, 0);
    dim->setPosition(kCentre);
    _helpPopup->addChild(dim);
    createSprite2(_helpPopup, "sudoku_Hint.png", kCentre.x, kCentre.y);
    _helpClose = createSprite2(_helpPopup, "CTD_Share_Close.png", 855, 583);

    ScalePosExactFit(this);
    if (VideoBallon* balloon = VideoBallon::create()) {
        addChild(balloon, 100);
        setObjectPos(this, balloon);
    }
    demoClass::sendGameAnalytics("NE_Minigame_Sudoku_PlayArea", 0);
    return true;
}

// Gives every cell a box sprite, used as its touch target, and a label, used for its text and lock
// state. Row i picks the Y position and column j the X position, matching the [row][column] order
// of the grids.
void Sudoku::printSudoku() {
    const SudokuPuzzle::Grid& given = _puzzle.puzzle();
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            _cellBox[i][j] = createSprite2(_board, "sudoku_box.png", ek::Vec2(kCellX[j], kCellY[i]), 0, 0);
            const int digit = given[i][j];
            if (digit != 0) {
                _cellLabel[i][j] = createLabelMini(_board, latter[digit], "POETSENONE-REGULAR.ttf", kCellX[j],
                                                   kCellY[i], 40, ek::Color3B(243, 219, 164), kLocked);
                createSprite2(_board, ek::formatString("sudoku_%d.png", digit),
                              ek::Vec2(kCellX[j], kCellY[i]), ek::Node::INVALID_TAG, 1);
            } else {
                // An open cell starts with an empty text and tag 0. checkBoard relies on the empty
                // text to leave blank cells out of the wrong count.
                _cellLabel[i][j] = createLabelMini(_board, "", "POETSENONE-REGULAR.ttf", kCellX[j], kCellY[i],
                                                   50, ek::Color3B(255, 255, 255), 0);
                _cellLabel[i][j]->setAnchorPoint(ek::Vec2(0.5f, 0.45f));
            }
        }
    }
    const SudokuPuzzle::Grid& solution = _puzzle.solution();
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) std::printf("%d", solution[i][j]);
        std::printf("\n");
    }
}

void Sudoku::showClock() {
    _clock->setString(clockText(Sudoku_TimeCount));
}

// Runs once a second. The step from 1 to 0 first shows 00:00:00, then ends the game; the zero test
// above keeps any later call from going negative. The clock keeps running while the help popup is
// open.
void Sudoku::Timer_Update(float) {
    // A solved board stops the clock at once, so time cannot run out before its result shows.
    if (Sudoku_TimeCount == 0 || _finished) return;
    --Sudoku_TimeCount;
    showClock();
    if (Sudoku_TimeCount == 0) {
        unschedule("Timer_Update");
        GameOver();
    }
}

// The result popup counts as busy from the moment it is added, so the board is already blocked
// during its slide-in.
bool Sudoku::isBusy() const {
    return _mainLayer->getNumberOfRunningActions() > 0 || getChildByTag(kResultTag) != nullptr;
}

// A button that is still running an action of its own is refused, so a quick second tap does not
// trigger it again.
bool Sudoku::buttonReady(MSSprite* button) {
    return isTapped(this, button, _touchPoint, false) && button->getNumberOfRunningActions() == 0 &&
           button->isVisible() && button->getOpacity() == 255;
}

// The order of the tests sets priority: the open help popup takes every touch, then come help and
// back, then the game controls. Returning true throughout keeps the touch, so onTouchEnded follows
// and can judge the board.
bool Sudoku::onTouchBegan(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
    if (isBusy()) return true;
    // An exact comparison works because the popup is placed outright at one of two points and
    // never slides between them.
    if (_helpPopup->getPosition() == ek::Vec2::ZERO) {
        if (isTapped(this, _helpClose, _touchPoint, false)) {
            ButtonSound();
            TapEffect2(_helpClose);
            CloseHelpPopup();
        }
        return true;
    }
    if (isTapped(this, _help, _touchPoint, false) && _help->getNumberOfRunningActions() == 0) {
        TapEffect2(_help);
        ButtonSound();
        // Running the sequence on _mainLayer gives both the delay and the lock: the popup appears
        // after 0.3 s and touches stay blocked for 0.8 s in all.
        _mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f), ek::CallFunc::create([this] {
                                                       _helpPopup->setPosition(ek::Vec2::ZERO);
                                                   }),
                                                   ek::DelayTime::create(0.5f)));
        return true;
    }
    if (isTapped(this, _back, _touchPoint, false) && _back->getNumberOfRunningActions() == 0) {
        TapEffect2(_back);
        ButtonSound();
        // The exit question appears after 0.2 s, and touches to the board stay blocked for another
        // 1.0 s after that.
        _mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.2f), ek::CallFunc::create([this] {
                                                       AlertMsgCommon* alert = AlertMsgCommon::create();
                                                       if (!alert) return;
                                                       addChild(alert, 100);
                                                       alert->SetConfirmationText(
                                                           "Are You Sure You Want To Exit?");
                                                       setObjectPos(this, alert);
                                                       alert->setGlobalZOrder(11);
                                                       applyGlobalZOrderToChildren(alert);
                                                   }),
                                                   ek::DelayTime::create(1.0f)));
        return true;
    }
    // Between solving and the result popup there is a 1.0 s gap in which the scene is not busy.
    // This stops changes to the finished board, while help and back above still respond.
    if (_finished) return true;
    if (buttonReady(_check)) {
        TapSound();
        TapEffect2(_check);
        // Only the video is requested here. The check itself happens when update() finds the flag
        // set, so nothing in this sequence may assume that the reward was earned.
        _mainLayer->runAction(ek::Sequence::create(
            ek::DelayTime::create(0.3f), ek::CallFunc::create([] { demoClass::showVideoAd(kCheckItem, ""); }),
            ek::DelayTime::create(0.5f)));
        return true;
    }
    if (buttonReady(_erase)) {
        TapEffect2(_erase);
        playSound("hint_jiggle.mp3");
        if (_erase->getTag() != 0) {
            _erase->setTag(0);
            _erase->setTexture("sudoku_BTN_Erase1.png");
        } else {
            _erase->setTexture("sudoku_BTN_Erase2.png");
            _erase->setTag(kLocked);
        }
        // tapCell writes the marker's tag, so tag 0 is what makes the next cell tap an erasure.
        // The marker is parked because no pad digit is selected any more.
        _marker->setTag(0);
        _marker->setPosition(kParkedMarker);
        ButtonSound();
        return true;
    }
    if (buttonReady(_hint)) {
        TapSound();
        TapEffect2(_hint);
        _mainLayer->runAction(ek::Sequence::create(
            ek::DelayTime::create(0.3f), ek::CallFunc::create([] { demoClass::showVideoAd(kHintItem, ""); }),
            ek::DelayTime::create(0.5f)));
        return true;
    }
    for (int k = 0; k < 9; ++k) {
        if (!isTapped(this, _pad[k], _touchPoint, false) || _pad[k]->getNumberOfRunningActions() > 0)
            continue;
        // Picking a digit always leaves erase mode, so the erase tag and the marker tag do not
        // contradict each other.
        _erase->setTag(0);
        _erase->setTexture("sudoku_BTN_Erase1.png");
        _pad[k]->runAction(
            ek::Sequence::create(ek::ScaleTo::create(0.25f, 1.1f), ek::ScaleTo::create(0.25f, 1.0f)));
        playSound("word_extra.mp3");
        _marker->setTag(k + 1);
        _marker->setPosition(_pad[k]->getPosition());
        return true;
    }
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            ek::Label* label = _cellLabel[i][j];
            // Locked cells fail the tag test and the touch has no effect. The running-action test
            // skips a cell during its 0.4 s pulse; otherwise tapCell would take a half-stretched
            // scale as the normal one.
            if (isTapped(this, _cellBox[i][j], _touchPoint, false) && label->getTag() == 0 &&
                label->getNumberOfRunningActions() == 0) {
                tapCell(i, j);
                return true;
            }
        }
    }
    return true;
}

// Writes the selected value into one open cell. With digit 7 selected the marker tag is 7, so the
// player grid and the store get 7 and latter[7] supplies the text "7"; in erase mode the value is
// 0 and the text becomes empty.
void Sudoku::tapCell(int row, int col) {
    ek::Label* label = _cellLabel[row][col];
    if (_erase->getTag() != 0) {
        // The old value has to be read before setPlayerCell below overwrites it; erasing an
        // already empty cell makes no sound.
        if (_puzzle.player()[row][col] != 0) playSound("word_invalid.mp3");
    } else {
        playSound("word_found.mp3");
    }
    const float sx = label->getScaleX();
    const float sy = label->getScaleY();
    label->runAction(
        ek::Sequence::create(ek::ScaleTo::create(0.2f, sx * 1.1f, sy), ek::ScaleTo::create(0.2f, sx, sy)));
    const int value = _marker->getTag();
    _puzzle.setPlayerCell(row, col, value);
    MaintainSudoku(row, col, value);
    label->setString(latter[value]);
    // Removes the red that an earlier check may have left, since the new entry has not been
    // checked.
    label->setTextColor(kWhite);
    // The first write to a cell unlocks hint, check and erase; later writes repeat this without
    // effect.
    _hint->setVisible(true);
    _check->setVisible(true);
    _erase->setOpacity(255);
}

void Sudoku::onTouchMoved(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
}

// The digit was already written on touch-down, so the release that follows the last correct entry
// finds the grids equal and ends the game. A full board with a wrong digit just stays open.
void Sudoku::onTouchEnded(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
    if (isBusy() || _finished || _helpPopup->getPosition() == ek::Vec2::ZERO) return;
    if (isValid()) finish();
}

// The flag is set at once and the popup follows later, so the clock cannot expire in between. The
// delay runs on the scene and not on _mainLayer, so isBusy does not see it.
void Sudoku::finish() {
    _finished = true;
    _marker->setPosition(kParkedMarker);
    runAction(
        ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([this] { gameDone(); })));
}

// Each flag is cleared and flushed before its reward is given, so one video yields one hint or one
// check and the same flag is not seen again on the next frame.
void Sudoku::update(float) {
    ek::Settings& store = ek::Settings::getInstance();
    if (store.getBoolForKey(kHintItem)) {
        store.setBoolForKey(kHintItem, false);
        store.flush();
        playSound("hint_jiggle.mp3");
        showHint();
    }
    if (store.getBoolForKey(kCheckItem)) {
        store.setBoolForKey(kCheckItem, false);
        store.flush();
        checkBoard();
    }
}

// Colours wrong entries red and picks one message. Blank cells differ from the solution too but
// are not counted as wrong: with 39 cells empty and one correct entry, the answer is that all are
// correct.
void Sudoku::checkBoard() {
    const SudokuPuzzle::Grid& player = _puzzle.player();
    const SudokuPuzzle::Grid& solution = _puzzle.solution();
    int wrong = 0;
    int empty = 0;
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            ek::Label* label = _cellLabel[i][j];
            if (label->getTag() == 0 && player[i][j] != solution[i][j] && !label->getString().empty()) {
                label->setTextColor(ek::Color4B(255, 0, 0, 255));
                ++wrong;
            }
            if (player[i][j] == 0) ++empty;
        }
    }
    ek::log("count===%d", wrong);
    ek::log("count1===%d", empty);
    // 40 empty cells is the count a puzzle with K cells removed starts with. Erasing every entry
    // leads back to this message.
    if (empty == SudokuPuzzle::K) {
        showMessage("You haven't fill any letter yet!");
    } else if (wrong > 0) {
        showMessage("Red letters in sudoku are incorrect!");
    } else {
        showMessage("All letters in sudoku are correct!");
    }
}

void Sudoku::showMessage(const std::string& text) {
    AlertMsgCommon* alert = AlertMsgCommon::create();
    if (!alert) return;
    addChild(alert, 100);
    alert->SetTextName(text, false, 0, false, false);
    setObjectPos(this, alert);
    alert->setGlobalZOrder(11);
    applyGlobalZOrderToChildren(alert);
}

// Fills one random cell that differs from the solution, whether blank or wrong: 38 blanks and 2
// wrong entries give 40 candidates. Givens and earlier hints match the solution, so they are never
// chosen.
void Sudoku::showHint() {
    const SudokuPuzzle::Grid& player = _puzzle.player();
    const SudokuPuzzle::Grid& solution = _puzzle.solution();
    std::vector<std::pair<int, int>> open;
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 9; ++j) {
            if (player[i][j] != solution[i][j]) open.push_back({i, j});
        }
    }
    // A late reward on a solved board finds nothing to fill.
    if (open.empty()) return;
    NeedShuffle random;
    const auto [row, col] = open[random.below(static_cast<uint32_t>(open.size()))];
    const int digit = solution[row][col];
    ek::Label* label = _cellLabel[row][col];
    label->setString(latter[digit]);
    label->setTextColor(kWhite);
    // Locking the label keeps the player from overwriting or erasing the hinted digit.
    label->setTag(kLocked);
    _puzzle.setPlayerCell(row, col, digit);
    MaintainSudoku(row, col, digit);
    if (ek::ParticleSystemQuad* particle = ek::ParticleSystemQuad::create("box.plist")) {
        // The label's position is in board coordinates, so the effect has to be a child of the
        // board to appear over the cell.
        particle->setPosition(label->getPosition());
        particle->setAutoRemoveOnFinish(true);
        _board->addChild(particle);
    }
    playSound("hint_thunder.mp3");
    // A hint can complete the board without any touch, so the test made in onTouchEnded is
    // repeated here. The flag test keeps a reward that arrives after the end from finishing the
    // game twice.
    if (isValid() && !_finished) finish();
}

void Sudoku::gameDone() {
    // The player can still open help during the 1.0 s before this runs, so the popup is parked
    // before the result appears.
    _helpPopup->setPosition(kParkedHelp);
    unschedule("Timer_Update");
    Sudoku_POPUP_IS = 1;
    playSound("leveldone.mp3");
    if (ek::ParticleSystemQuad* particle = ek::ParticleSystemQuad::create("bling-hd.plist")) {
        particle->setPosition(kCentre);
        particle->setAutoRemoveOnFinish(true);
        addChild(particle, 1000);
    }
    openResult();
}

// Time can run out while help is open, so the popup is parked here too. The flag is set here
// because this path does not go through finish().
void Sudoku::GameOver() {
    _finished = true;
    _helpPopup->setPosition(kParkedHelp);
    unschedule("Timer_Update");
    Sudoku_POPUP_IS = 2;
    playSound("game_win.mp3");
    openResult();
}

// The tag lookup allows one result popup at a time. It starts 1024 above its place and slides down
// to (0, 0) in 0.5 s.
void Sudoku::openResult() {
    if (getChildByTag(kResultTag)) return;
    Sudoku_LevelComplete* popup = Sudoku_LevelComplete::create();
    if (!popup) return;
    addChild(popup, kResultTag, kResultTag);
    popup->setPosition(ek::Vec2(0, 1024));
    popup->runAction(ek::EaseSineOut::create(ek::MoveTo::create(0.5f, ek::Vec2::ZERO)));
}

// Parks the popup after 0.3 s and keeps it, so the help button can bring the same one back.
// Leaving (0, 0) is what gives touches back to the board.
void Sudoku::CloseHelpPopup() {
    _mainLayer->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.3f), ek::CallFunc::create([this] { _helpPopup->setPosition(kParkedHelp); })));
}

void Sudoku::EnabledKeyBack() {
    _keyListener->setEnabled(true);
}

void Sudoku::onKeyReleased(ek::EventKeyboard::KeyCode, ek::Event*) {}
