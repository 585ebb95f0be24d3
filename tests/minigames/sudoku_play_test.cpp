// Sudoku play: the help at the start, writing and erasing digits, givens and hinted cells locked,
// checks and hints paid by rewarded videos, the clock, the one end of a game and the result popup.
#include "MiniGameTestKit.h"
#include "WindowCover.h"
#include "core/MSSprite.h"
#include "core/SC9Sprite.h"
#include "frontend/LoadingScreen.h"
#include "minigames/hub/AlertMsgCommon.h"
#include "minigames/hub/MiniGameLS.h"
#include "minigames/sudoku/Sudoku_LevelComplete.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "storage/Settings.h"
#include "ui/Button.h"

namespace ektest {
namespace {

// Each test starts on a freshly opened board with the help still to come. Input goes in as touches
// or stored flags, and results are read from the screen's nodes, its puzzle and the settings, so
// display, model and saved state can be compared with each other.
class SudokuPlayTest : public MiniGameTest {
protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        open(Sudoku::createScene());
        game = screen<Sudoku>();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use game
        // without checking it.
        ASSERT_NE(game, nullptr);
    }
    // Past the opening: the help shown at 1 s is closed.
    void closeHelp() {
        // The wait runs past the help's opening, which is at full scale by 1.55 s; the second wait
        // covers its way out.
        advance(1.6f);
        tapOn(game->helpCloseButton());
        advance(0.35f);
    }
    // The marker's tag holds the chosen digit, 1 at the start and 0 while erasing. A digit already
    // chosen needs no tap, which also saves the half second of waiting.
    void selectDigit(int digit) {
        if (game->marker()->getTag() == digit) return;
        tapOn(game->padButton(digit));
        advance(0.5f);
    }
    // Goes through the pad and the board like a player, so it can also be aimed at a locked cell
    // to show that nothing changes.
    void write(int row, int col, int digit) {
        selectDigit(digit);
        tapOn(game->cellBox(row, col));
    }
    // Reads the puzzle grid and not the player's, so cells filled in during play do not drop out.
    // The order is row by row, which makes front(), back() and an index name fixed cells of a
    // board.
    std::vector<std::pair<int, int>> holes() const {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j)
                if (game->puzzle().puzzle()[i][j] == 0) out.push_back({i, j});
        return out;
    }
    int solution(std::pair<int, int> cell) const {
        return game->puzzle().solution()[cell.first][cell.second];
    }
    // One key per cell, built from row and column: row 2, column 7 is read from "SetSudoku_2_7".
    int savedCell(int row, int col) const {
        return ek::Settings::getInstance().getIntegerForKey(
            ("SetSudoku_" + std::to_string(row) + "_" + std::to_string(col)).c_str());
    }
    // Null when no message is open, so callers assert it before using alertText or answerAlert,
    // which both dereference it.
    AlertMsgCommon* alert() const {
        for (ek::Node* child : game->getChildren()) {
            if (auto* popup = dynamic_cast<AlertMsgCommon*>(child)) return popup;
        }
        return nullptr;
    }
    std::string alertText() const { return alert()->getMessageLabel()->getString(); }
    // Taps the popup's OK (or Yes) once its touch is on, and lets it leave.
    void answerAlert(bool yes) {
        advance(0.2f);
        if (yes) {
            tapOn(alert()->getYesButton());
        } else {
            tapOn(alert()->getOkButton());
        }
        advance(0.2f);
    }
    // Counts every result popup among the children, each true comparison adding 1. A lookup by tag
    // returns a single node and could not show a second one.
    int resultPopups() const {
        int n = 0;
        for (ek::Node* child : game->getChildren())
            n += dynamic_cast<Sudoku_LevelComplete*>(child) != nullptr;
        return n;
    }
    Sudoku_LevelComplete* result() const {
        return dynamic_cast<Sudoku_LevelComplete*>(game->getChildByTag(5000));
    }
    Sudoku* game = nullptr;
};

TEST_F(SudokuPlayTest, TheHelpOpensByItselfAndOnlyItsCloseButtonActsUntilClosed) {
    EXPECT_EQ(game->clockLabel()->getString(), "00:30:00");
    EXPECT_EQ(game->marker()->getTag(), 1);
    EXPECT_EQ(game->marker()->getPosition(), game->padButton(1)->getPosition());
    EXPECT_FALSE(game->hintButton()->isVisible());
    EXPECT_FALSE(game->checkButton()->isVisible());
    EXPECT_EQ(game->eraseButton()->getOpacity(), 150);
    advance(1.55f);
    EXPECT_FLOAT_EQ(game->helpPopup()->getScaleX(), 1.0f);
    const auto hole = holes().front();
    // The help has reached full size and is still open, so the tap on an empty cell must leave it
    // at 0.
    advance(0.1f);
    tapOn(game->cellBox(hole.first, hole.second));
    EXPECT_EQ(game->puzzle().player()[hole.first][hole.second], 0);
    tapOn(game->helpCloseButton());
    advance(0.35f);
    // A closed help is moved far off the screen and not removed, so the pointer to it stays
    // usable.
    EXPECT_EQ(game->helpPopup()->getPosition(), ek::Vec2(20000, 20000));
    tapOn(game->cellBox(hole.first, hole.second));
    EXPECT_EQ(game->puzzle().player()[hole.first][hole.second], 1);  // digit 1 is preselected
    EXPECT_EQ(game->cellLabel(hole.first, hole.second)->getString(), "1");
    EXPECT_EQ(savedCell(hole.first, hole.second), 1);
    EXPECT_TRUE(game->hintButton()->isVisible());
    EXPECT_TRUE(game->checkButton()->isVisible());
    EXPECT_EQ(game->eraseButton()->getOpacity(), 255);
}

TEST_F(SudokuPlayTest, GivensNeverChangeAndEraseWritesZeroUntilAPadDigitIsChosen) {
    closeHelp();
    // The loop below walks row by row to the first given. When gj reaches 9 it returns to 0 and gi
    // moves down a row; it ends because only 40 of the 81 cells are empty.
    int gi = 0, gj = 0;
    while (game->puzzle().puzzle()[gi][gj] == 0) ++gj == 9 ? (gj = 0, ++gi) : 0;
    const std::string given = game->cellLabel(gi, gj)->getString();
    write(gi, gj, 5);
    EXPECT_EQ(game->cellLabel(gi, gj)->getString(), given);
    // Tag 10 on a cell's label marks it as locked; a hinted cell carries the same tag.
    EXPECT_EQ(game->cellLabel(gi, gj)->getTag(), 10);

    const auto cell = holes()[3];
    write(cell.first, cell.second, 7);
    EXPECT_EQ(game->cellLabel(cell.first, cell.second)->getString(), "7");
    advance(0.5f);
    tapOn(game->eraseButton());
    // In erase mode the eraser has tag 10 and the marker has tag 0 and sits out of view, so the
    // next cell tap writes 0. Choosing a pad digit reverses both.
    EXPECT_EQ(game->eraseButton()->getTag(), 10);
    EXPECT_EQ(game->marker()->getTag(), 0);
    EXPECT_EQ(game->marker()->getPosition(), ek::Vec2(100000, 100000));
    tapOn(game->cellBox(cell.first, cell.second));
    EXPECT_EQ(game->cellLabel(cell.first, cell.second)->getString(), "");
    EXPECT_EQ(game->puzzle().player()[cell.first][cell.second], 0);
    EXPECT_EQ(savedCell(cell.first, cell.second), 0);
    advance(0.5f);
    tapOn(game->padButton(4));
    EXPECT_EQ(game->eraseButton()->getTag(), 0);
    EXPECT_EQ(game->marker()->getTag(), 4);
}

TEST_F(SudokuPlayTest, ACheckMarksWrongEntriesRedAndSaysWhatItFound) {
    closeHelp();
    struct Step {
        int wrong;  // entries written wrong (after the right ones)
        int right;
        const char* message;
    };
    const auto h = holes();
    ek::Settings& store = ek::Settings::getInstance();

    // Setting the stored flag asks for the check without playing a video. The screen picks it up
    // on the next tick and clears it, so each further check has to set it again.
    store.setBoolForKey("SudokuCheckBtn", true);
    tick();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alertText(), "You haven't fill any letter yet!");
    EXPECT_FALSE(store.getBoolForKey("SudokuCheckBtn"));
    answerAlert(false);

    write(h[0].first, h[0].second, solution(h[0]));
    advance(0.5f);
    store.setBoolForKey("SudokuCheckBtn", true);
    tick();
    ASSERT_NE(alert(), nullptr);
    // One right entry is enough for this message: the cells still empty do not count as wrong.
    EXPECT_EQ(alertText(), "All letters in sudoku are correct!");
    answerAlert(false);

    // The next digit up, with 9 going round to 1, so it stays on the pad and differs from the
    // solution.
    const int wrongDigit = solution(h[1]) % 9 + 1;
    write(h[1].first, h[1].second, wrongDigit);
    advance(0.5f);
    store.setBoolForKey("SudokuCheckBtn", true);
    tick();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alertText(), "Red letters in sudoku are incorrect!");
    EXPECT_EQ(game->cellLabel(h[1].first, h[1].second)->getTextColor(), ek::Color4B(255, 0, 0, 255));
    EXPECT_EQ(game->cellLabel(h[0].first, h[0].second)->getTextColor(), ek::Color4B(255, 255, 255, 255));
    // While the message is open the scene stands still, clock included.
    const std::string clock = game->clockLabel()->getString();
    advance(2.0f);
    EXPECT_EQ(game->clockLabel()->getString(), clock);
    answerAlert(false);
    // A full second is needed because the clock text only changes with whole seconds.
    advance(1.0f);
    EXPECT_NE(game->clockLabel()->getString(), clock);
    write(h[1].first, h[1].second, solution(h[1]));  // rewriting clears the red mark
    EXPECT_EQ(game->cellLabel(h[1].first, h[1].second)->getTextColor(), ek::Color4B(255, 255, 255, 255));
}

TEST_F(SudokuPlayTest, AHintFillsAndLocksOneCellWithItsSolutionDigit) {
    closeHelp();
    const auto h = holes();
    ek::Settings& store = ek::Settings::getInstance();
    store.setBoolForKey("SudokuHint", true);
    tick();
    EXPECT_FALSE(store.getBoolForKey("SudokuHint"));
    int hinted = 0;
    // The hint picks its own cell, so all the former holes are searched for the one that is now
    // locked.
    for (auto cell : h) {
        if (game->cellLabel(cell.first, cell.second)->getTag() == 10) {
            ++hinted;
            EXPECT_EQ(game->puzzle().player()[cell.first][cell.second], solution(cell));
            EXPECT_EQ(savedCell(cell.first, cell.second), solution(cell));
            // A digit other than the solution is written, since writing the same one could not
            // show whether the lock held.
            write(cell.first, cell.second, solution(cell) % 9 + 1);  // locked: no change
            EXPECT_EQ(game->puzzle().player()[cell.first][cell.second], solution(cell));
        }
    }
    EXPECT_EQ(hinted, 1);
    EXPECT_FALSE(game->isFinished());
}

TEST_F(SudokuPlayTest, TheLastHintEndsTheGameAndALateHintOnASolvedBoardChangesNothing) {
    closeHelp();
    const auto h = holes();
    // Every hole but the last gets its right digit, which leaves the hint a single cell to fill
    // and makes it the finishing move.
    for (std::size_t k = 0; k + 1 < h.size(); ++k) write(h[k].first, h[k].second, solution(h[k]));
    advance(0.5f);
    EXPECT_FALSE(game->isFinished());
    ek::Settings::getInstance().setBoolForKey("SudokuHint", true);
    tick();
    EXPECT_TRUE(game->isFinished());
    EXPECT_TRUE(game->isValid());
    advance(0.95f);
    // The game is finished at once, but the popup opens about a second later: it is absent at 0.95
    // s and present at 1.05 s.
    EXPECT_EQ(result(), nullptr);
    advance(0.1f);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(Sudoku_POPUP_IS, 1);
    ek::Settings::getInstance().setBoolForKey("SudokuHint", true);
    // With no cell left to fill, the late hint must neither end the game again nor add a second
    // popup.
    tick();
    EXPECT_EQ(resultPopups(), 1);
}

TEST_F(SudokuPlayTest, WritingTheLastRightDigitEndsTheGameASecondAfterTheFingerLifts) {
    closeHelp();
    const auto h = holes();
    for (std::size_t k = 0; k + 1 < h.size(); ++k) write(h[k].first, h[k].second, solution(h[k]));
    const auto last = h.back();
    selectDigit(solution(last));
    // The tap is split into its two halves to show that the digit counts when the finger lifts,
    // not when it lands. The point is given in the box's own space and converted to world
    // coordinates.
    touchBegin(game->cellBox(last.first, last.second)->convertToWorldSpace(ek::Vec2(32, 31)));
    EXPECT_FALSE(game->isFinished());
    touchEnd(game->cellBox(last.first, last.second)->convertToWorldSpace(ek::Vec2(32, 31)));
    EXPECT_TRUE(game->isFinished());
    advance(0.95f);
    EXPECT_EQ(result(), nullptr);
    advance(0.1f);
    Sudoku_LevelComplete* popup = result();
    ASSERT_NE(popup, nullptr);
    EXPECT_GT(popup->getPositionY(), 640.0f);  // sliding in from y 1024
    advance(0.5f);
    EXPECT_EQ(popup->getPosition(), ek::Vec2(0, 0));
    EXPECT_EQ(popup->titleLabel()->getString(), "WINNER");
    // The clock stopped with the board: the time left is what the popup shows.
    const std::string left = game->clockLabel()->getString();
    // Three more seconds would show a clock that was still running.
    advance(3.0f);
    EXPECT_EQ(game->clockLabel()->getString(), left);
    EXPECT_EQ(popup->timeLabel()->getString(), left);
}

TEST_F(SudokuPlayTest, TheClockRunningOutOpensTheTimeOverPopup) {
    closeHelp();
    // The seconds left are a global, so the test sets them directly instead of waiting out the
    // 1800 a game starts with.
    Sudoku_TimeCount = 2;
    advance(1.0f);
    EXPECT_EQ(game->clockLabel()->getString(), "00:00:01");
    advance(1.0f);
    EXPECT_EQ(game->clockLabel()->getString(), "00:00:00");
    // Unlike a win, running out of time opens the popup without the extra second of delay.
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(Sudoku_POPUP_IS, 2);
    EXPECT_EQ(result()->titleLabel()->getString(), "GAME OVER");
    // The time-over form offers only retry, tag 4; next (1) and home (2) belong to the winner
    // form.
    EXPECT_NE(result()->button(4), nullptr);
    EXPECT_EQ(result()->button(1), nullptr);
    EXPECT_EQ(result()->button(2), nullptr);
}

TEST_F(SudokuPlayTest, TimeRunningOutWhileASolvedBoardWaitsGivesOneResultOnly) {
    closeHelp();
    const auto h = holes();
    for (std::size_t k = 0; k + 1 < h.size(); ++k) write(h[k].first, h[k].second, solution(h[k]));
    advance(0.5f);
    // One second on the clock and about one second until the winner popup make both ends due
    // together. The finished board must win and the clock must not add its own popup.
    Sudoku_TimeCount = 1;
    write(h.back().first, h.back().second, solution(h.back()));
    ASSERT_TRUE(game->isFinished());
    advance(2.0f);
    EXPECT_EQ(resultPopups(), 1);
    EXPECT_EQ(Sudoku_POPUP_IS, 1);
    EXPECT_EQ(result()->titleLabel()->getString(), "WINNER");
}

TEST_F(SudokuPlayTest, TheBackButtonAsksForConfirmationAndTheBackKeyDoesNothing) {
    closeHelp();
    pressBack();
    EXPECT_EQ(alert(), nullptr);
    tapOn(game->backButton());
    advance(0.25f);
    ASSERT_NE(alert(), nullptr);
    EXPECT_TRUE(alert()->isConfirmation());
    EXPECT_EQ(alertText(), "Are You Sure You Want To Exit?");
    EXPECT_EQ(alert()->getLocalZOrder(), 100);
    answerAlert(true);
    advance(0.5f);
    expectCoversTheWindow(lastBelow<LoadingScreen>(ek::Director::getInstance()->getRunningScene()));
    // With the 0.2 s inside answerAlert and the 0.5 s above, 3.5 s have passed since the tap, just
    // beyond the 3.4 s needed.
    advance(2.8f);  // Yes acts 0.35 s after the tap and leaves 3.05 s later
    EXPECT_NE(screen<MiniGameLS>(), nullptr);
}

// Builds the result popup directly on a fresh game, so each form can be examined without playing a
// board to its end.
class SudokuResultTest : public MiniGameTest {
protected:
    Sudoku_LevelComplete* build(int form, int secondsLeft) {
        open(Sudoku::createScene());
        game = screen<Sudoku>();
        // create() takes no arguments: the form and the time left reach the popup through these
        // globals, so they are set before it. They are also set after the game has opened, because
        // a new game starts its count at 1800.
        Sudoku_POPUP_IS = form;
        Sudoku_TimeCount = secondsLeft;
        Sudoku_LevelComplete* popup = Sudoku_LevelComplete::create();
        game->addChild(popup, 5000, 5000);
        return popup;
    }
    Sudoku* game = nullptr;
};

TEST_F(SudokuResultTest, TheWinnerFormShowsTheTimeLeftAndHomeLeftOfNext) {
    Sudoku_LevelComplete* popup = build(1, 12 * 60 + 5);
    EXPECT_EQ(popup->titleLabel()->getString(), "WINNER");
    EXPECT_EQ(popup->timeLabel()->getString(), "00:12:05");
    ASSERT_NE(popup->button(1), nullptr);
    ASSERT_NE(popup->button(2), nullptr);
    EXPECT_EQ(popup->button(2)->getPosition(), ek::Vec2(448, 76));
    EXPECT_EQ(popup->button(1)->getPosition(), ek::Vec2(688, 76));
    EXPECT_FALSE(ek::Settings::getInstance().getBoolForKey("isSudokuMaintain"));
}

TEST_F(SudokuResultTest, NextAndRetryStartAFreshPuzzleHomeThePickerAndASecondClickIsIgnored) {
    struct Case {
        int form;
        int tag;
        bool picker;
    };
    // Tag 1 (next) and tag 4 (retry) lead to a new game, tag 2 (home) to the picker.
    for (const Case c : {Case{1, 1, false}, Case{2, 4, false}, Case{1, 2, true}}) {
        Sudoku_LevelComplete* popup = build(c.form, 100);
        // Set beforehand so that the home case can show it being cleared.
        IsMiniGameSelectionOpen = true;
        // A copy, because the old game does not outlive the change of scene and its grid is
        // compared afterwards.
        const SudokuPuzzle::Grid before = game->puzzle().solution();
        tapOn(popup->button(c.tag));
        advance(0.2f);
        // On the winner form this is the other button, 2 after 1 and 1 after 2, so a second click
        // that acted would lead to the wrong screen. The time-over form has one button, which is
        // tapped twice.
        tapOn(popup->button(c.form == 1 ? 3 - c.tag % 3 : 4));  // ignored while busy
        advance(0.15f);
        EXPECT_EQ(ek::Settings::getInstance().getStringForKey("IntertialPlacement"), "Sudoku_LevelComplete");
        expectCoversTheWindow(lastBelow<LoadingScreen>(popup));
        advance(3.1f);
        if (c.picker) {
            ASSERT_NE(screen<MiniGameLS>(), nullptr);
            EXPECT_FALSE(IsMiniGameSelectionOpen);
        } else {
            Sudoku* next = screen<Sudoku>();
            ASSERT_NE(next, nullptr);
            EXPECT_NE(next, game);
            EXPECT_EQ(Sudoku_TimeCount, 1800);
            EXPECT_NE(next->puzzle().solution(), before);
        }
    }
}

}  // namespace
// Neighbouring columns are 69 apart inside a box and 87 across a box border, rows 67 and 84. The y
// axis points up, so row 0 has the largest y; the cell at row 3, column 3 stands at (264.59,
// 385.72).
TEST_F(SudokuPlayTest, EveryCellSitsOnItsRowAndColumnOfTheBoard) {
    const float xs[9] = {39.59f, 108.59f, 177.59f, 264.59f, 333.59f, 402.59f, 489.59f, 558.59f, 627.59f};
    const float ys[9] = {603.72f, 536.72f, 469.72f, 385.72f, 318.72f, 251.72f, 167.72f, 100.72f, 33.72f};
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            ASSERT_NE(game->cellBox(row, col), nullptr);
            const ek::Vec2 at = game->cellBox(row, col)->getPosition();
            EXPECT_NEAR(at.x, xs[col], 0.01f) << row << "," << col;
            EXPECT_NEAR(at.y, ys[row], 0.01f) << row << "," << col;
        }
    }
}

}  // namespace ektest
