// Dots and boxes against the computer: taps only on the player's turn, the capture pass on touch
// end, the random move 1.0 s after the last touch end, the edge counts, the ad break on the player's
// 8th edge, and the end of a game with its result screen.
#include <deque>
#include <vector>

#include "MiniGameTestKit.h"
#include "core/MSSprite.h"
#include "minigames/dotsboxes/CTD_ChoosePlayerType.h"
#include "minigames/dotsboxes/CTD_LevelComplete.h"
#include "minigames/dotsboxes/CTD_One_Player.h"
#include "scene/Label.h"
#include "storage/Settings.h"

namespace ektest {
namespace {

ek::Vec2 edgeCentre(bool vertical, int tag) {
    const int line = (tag - 1) / 4, pos = (tag - 1) % 4;
    return vertical ? ek::Vec2(291 + 139.6f * line, 115 + 139.0f * pos)
                    : ek::Vec2(364 + 139.6f * pos, 42 + 139.0f * line);
}

class DotsBoxesComputerTest : public MiniGameTest {
protected:
    void build() {
        open(CTD_One_Player::createScene());
        game = screen<CTD_One_Player>();
        ASSERT_NE(game, nullptr);
        advance(1.0f);
    }
    void tapEdge(bool vertical, int tag) { tapIn(game, edgeCentre(vertical, tag)); }
    // The player draws an edge; the computer's coin and index come next, its move 1.0 s later.
    void playerThenComputer(bool vertical, int tag, uint32_t coin, uint32_t index) {
        pushArc4({coin, index});
        tapEdge(vertical, tag);
        advance(1.0f);
    }
    CTD_One_Player* game = nullptr;
};

TEST_F(DotsBoxesComputerTest, TheComputerTakesEveryThreeSidedBoxOnTouchEndThenMovesAtRandom) {
    // Box values: box 1 is 100, box 5 is 50, the rest 25.
    scriptArc4({3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ek::Settings::getInstance().setBoolForKey("IsGreatJobShow", true);
    build();
    ASSERT_EQ(game->boxValue(0), 100);
    ASSERT_EQ(game->boxValue(4), 50);
    EXPECT_EQ(game->turnLabel()->getString(), "Your Turn");

    playerThenComputer(false, 1, 0, 19);  // computer: vertical index 19, tag 20
    EXPECT_TRUE(game->verticalEdge(19)->isVisible());
    EXPECT_TRUE(game->isSideOneToMove());
    EXPECT_TRUE(logged("V_Edge : 19"));
    playerThenComputer(true, 1, 1, 19);  // computer: horizontal 20
    EXPECT_TRUE(game->horizontalEdge(19)->isVisible());
    playerThenComputer(true, 2, 0, 14);  // computer: vertical 19
    playerThenComputer(true, 6, 1, 3);   // computer: horizontal 4
    EXPECT_EQ(game->points(1), 0);

    // Horizontal 5 leaves box 1 and box 5 with three sides each; the touch end hands both over.
    tapEdge(false, 5);
    EXPECT_TRUE(game->verticalEdge(1)->isVisible());    // vertical 5 closes box 1
    EXPECT_TRUE(game->horizontalEdge(8)->isVisible());  // horizontal 9 closes box 5
    EXPECT_EQ(game->points(1), 150);
    EXPECT_EQ(game->boxesClosed(1), 2);
    EXPECT_TRUE(game->isSideTwoToMove());
    EXPECT_EQ(game->turnLabel()->getString(), "Computer Turn");
    EXPECT_EQ(game->drawnCount(true), 6);
    EXPECT_EQ(game->drawnCount(false), 5);
    EXPECT_TRUE(game->isDrawnFlag(true, 1));

    // A tap while the computer is to move draws nothing, and its touch end leaves the wait alone:
    // the move comes 1.0 s after the touch end that passed the turn.
    advance(0.5f);
    tapEdge(false, 12);
    EXPECT_FALSE(game->horizontalEdge(11)->isVisible());
    pushArc4({0, 7});
    advance(0.4f);
    EXPECT_FALSE(game->verticalEdge(7)->isVisible());
    advance(0.2f);
    EXPECT_TRUE(game->verticalEdge(7)->isVisible());
    EXPECT_TRUE(game->isSideOneToMove());

    // The player's 8th edge asks for the break; the computer's edges never count.
    EXPECT_EQ(game->playerEdgeCount(), 5);
    playerThenComputer(false, 17, 0, 2);
    playerThenComputer(false, 18, 1, 10);
    EXPECT_EQ(game->getChildByName("GreatJob"), nullptr);
    pushArc4({0, 16});
    tapEdge(false, 19);
    EXPECT_EQ(game->playerEdgeCount(), 8);
    advance(0.45f);
    EXPECT_EQ(game->getChildByName("GreatJob"), nullptr);
    advance(0.1f);
    EXPECT_NE(game->getChildByName("GreatJob"), nullptr);
}

TEST_F(DotsBoxesComputerTest, SteadyTappingDuringTheComputersTurnDoesNotDelayItsMove) {
    build();
    pushArc4({0, 19});  // computer: vertical index 19
    tapEdge(false, 1);
    EXPECT_TRUE(game->isSideTwoToMove());
    for (int k = 0; k < 3; ++k) {
        advance(0.3f);
        tapEdge(true, 5);
    }
    EXPECT_FALSE(game->verticalEdge(19)->isVisible());
    EXPECT_FALSE(game->verticalEdge(4)->isVisible());
    advance(0.15f);
    EXPECT_TRUE(game->verticalEdge(19)->isVisible());
    EXPECT_TRUE(game->isSideOneToMove());
    EXPECT_EQ(game->drawnCount(true), 1);
}

TEST_F(DotsBoxesComputerTest, AnEdgeClosingTwoBoxesIsTakenAndCountedOnce) {
    build();
    // The computer's random vertical 5 leaves box 1 lacking horizontal 5; the player's horizontal 9
    // then leaves box 5 lacking it too.
    playerThenComputer(false, 1, 1, 19);  // computer: horizontal 20
    playerThenComputer(true, 1, 1, 18);   // computer: horizontal 19
    playerThenComputer(true, 2, 1, 17);   // computer: horizontal 18
    playerThenComputer(true, 6, 0, 1);    // computer: vertical 5
    EXPECT_EQ(game->points(1), 0);
    const int before = game->drawnCount(false);
    tapEdge(false, 9);
    EXPECT_TRUE(game->horizontalEdge(4)->isVisible());
    EXPECT_EQ(game->boxesClosed(1), 2);
    EXPECT_EQ(game->points(1), game->boxValue(0) + game->boxValue(4));
    EXPECT_EQ(game->drawnCount(false), before + 2);  // the player's 9 and the computer's 5
}

TEST_F(DotsBoxesComputerTest, AGameEndsOnPointsWithTheResultOnTheTurnBoardThenTheResultScreen) {
    build();
    int guard = 0;
    while (!game->isGameOver() && guard++ < 400) {
        if (game->isSideOneToMove()) {
            for (int j = 0; j < 20; ++j) {
                if (!game->verticalEdge(j)->isVisible()) {
                    tapIn(game, game->verticalEdge(j)->getPosition());
                    break;
                }
                if (!game->horizontalEdge(j)->isVisible()) {
                    tapIn(game, game->horizontalEdge(j)->getPosition());
                    break;
                }
            }
        } else {
            advance(0.25f);
        }
    }
    ASSERT_TRUE(game->isGameOver());
    EXPECT_TRUE(logged("Game Over"));
    const int mine = game->points(0), theirs = game->points(1);
    const int expected = mine > theirs ? 1 : mine == theirs ? 3 : 2;
    EXPECT_EQ(winner, expected);
    const char* label = expected == 1 ? "You Win" : expected == 3 ? "Game Tie" : "Computer Win";
    EXPECT_EQ(game->turnLabel()->getString(), label);
    advance(2.05f);
    CTD_LevelComplete* result = screen<CTD_LevelComplete>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Player_Check, 1);
    EXPECT_EQ(result->resultLabel()->getString(), expected == 1   ? "Player 1 Won"
                                                  : expected == 3 ? "It's a Tie !"
                                                                  : "Computer Won");
}

// The same game played to its end three times, its boxes valued so that the player ends with more,
// as many and fewer points than the computer: the winner, the turn board and the result screen follow
// the points.
TEST_F(DotsBoxesComputerTest, MoreEqualOrFewerPointsDecideTheEndOfTheGame) {
    constexpr int kBoxes = 16;
    const int values[4] = {25, 50, 75, 100};  // a box's value by the draw's low two bits
    // One game, the same moves every time (the draws after the box values come from the same seed);
    // the owner of each box at the end.
    const auto playOut = [&](const std::vector<uint32_t>& draws) {
        scriptArc4(std::deque<uint32_t>(draws.begin(), draws.end()));
        build();
        for (int box = 0; box < kBoxes; ++box) EXPECT_EQ(game->boxValue(box), values[draws[box] & 3]) << box;
        int guard = 0;
        while (!game->isGameOver() && guard++ < 400) {
            if (!game->isSideOneToMove()) {
                advance(0.25f);
                continue;
            }
            // The player closes a box whenever one has three sides, else draws the first free edge.
            const auto isDrawn = [&](bool vertical, int tag) {
                for (int j = 0; j < 20; ++j) {
                    MSSprite* edge = vertical ? game->verticalEdge(j) : game->horizontalEdge(j);
                    if (edge->getTag() == tag) return edge->isVisible();
                }
                return false;
            };
            bool closed = false;
            for (int box = 0; box < kBoxes && !closed; ++box) {
                const int x = box % 4, y = box / 4;
                const std::pair<bool, int> sides[4] = {{true, x * 4 + y + 1},
                                                       {true, (x + 1) * 4 + y + 1},
                                                       {false, y * 4 + x + 1},
                                                       {false, (y + 1) * 4 + x + 1}};
                int drawn = 0;
                for (const auto& side : sides) drawn += isDrawn(side.first, side.second) ? 1 : 0;
                if (drawn != 3) continue;
                for (const auto& side : sides) {
                    if (!isDrawn(side.first, side.second)) tapEdge(side.first, side.second);
                }
                closed = true;
            }
            for (int j = 0; j < 20 && !closed; ++j) {
                if (!game->verticalEdge(j)->isVisible()) {
                    tapIn(game, game->verticalEdge(j)->getPosition());
                    closed = true;
                } else if (!game->horizontalEdge(j)->isVisible()) {
                    tapIn(game, game->horizontalEdge(j)->getPosition());
                    closed = true;
                }
            }
        }
        std::vector<int> owners(kBoxes, -1);
        for (int box = 0; box < kBoxes; ++box) {
            // A side's marker grows in over the box it closed (the last one still waits to).
            for (int side = 0; side < 2; ++side) {
                const MSSprite* marker = game->marker(side, box);
                if (marker->getScale() > 0 || marker->getNumberOfRunningActions() > 0) owners[box] = side;
            }
        }
        return owners;
    };
    const std::vector<int> owners = playOut(std::vector<uint32_t>(kBoxes, 0));
    ASSERT_TRUE(game->isGameOver());
    for (int box = 0; box < kBoxes; ++box) ASSERT_NE(owners[box], -1) << box;

    struct Case {
        const char* name;
        int winner;
        const char* board;
        const char* result;
    };
    const Case cases[] = {{"more", 1, "You Win", "Player 1 Won"},
                          {"equal", 3, "Game Tie", "It's a Tie !"},
                          {"fewer", 2, "Computer Win", "Computer Won"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player's boxes at the top value and the computer's at the lowest (or the other way round);
        // for a tie, the side behind raises one box a step at a time until the sums meet.
        std::vector<uint32_t> draws(kBoxes, 0);
        for (int box = 0; box < kBoxes; ++box) {
            if (c.winner == 1) draws[box] = owners[box] == 0 ? 3 : 0;
            if (c.winner == 2) draws[box] = owners[box] == 1 ? 3 : 0;
        }
        const auto sum = [&](int side) {
            int total = 0;
            for (int box = 0; box < kBoxes; ++box)
                if (owners[box] == side) total += values[draws[box]];
            return total;
        };
        for (int step = 0; c.winner == 3 && sum(0) != sum(1) && step < 64; ++step) {
            const int behind = sum(0) < sum(1) ? 0 : 1;
            for (int box = 0; box < kBoxes; ++box) {
                if (owners[box] == behind && draws[box] < 3) {
                    ++draws[box];
                    break;
                }
            }
        }
        const int mine = sum(0), theirs = sum(1);
        ASSERT_EQ(mine > theirs ? 1 : mine == theirs ? 3 : 2, c.winner) << mine << " to " << theirs;
        EXPECT_EQ(playOut(draws), owners);  // the same game
        ASSERT_TRUE(game->isGameOver());
        EXPECT_EQ(game->points(0), mine);
        EXPECT_EQ(game->points(1), theirs);
        EXPECT_EQ(winner, c.winner);
        EXPECT_EQ(game->turnLabel()->getString(), c.board);
        advance(2.05f);
        CTD_LevelComplete* result = screen<CTD_LevelComplete>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(Player_Check, 1);
        EXPECT_EQ(result->resultLabel()->getString(), c.result);
    }
}

TEST_F(DotsBoxesComputerTest, WithEveryVerticalDrawnTheComputerTakesHorizontalsAlongAChainThenAtRandom) {
    build();
    for (int j = 0; j < 10; ++j) {
        pushArc4({0, static_cast<uint32_t>(10 + j)});
        tapIn(game, game->verticalEdge(j)->getPosition());
        advance(1.0f);
    }
    ASSERT_EQ(game->drawnCount(true), 20);
    EXPECT_EQ(game->points(1), 0);
    // Horizontal 1 leaves box 1 three-sided; each capture up the first column opens the next.
    pushArc4({0, 1});
    tapEdge(false, 1);
    EXPECT_EQ(game->boxesClosed(1), 4);
    for (int j : {4, 8, 12, 16}) EXPECT_TRUE(game->horizontalEdge(j)->isVisible()) << j;
    advance(1.0f);
    EXPECT_TRUE(logged("H_Edge : 1"));  // the coin said vertical, but none is left
    EXPECT_TRUE(game->horizontalEdge(1)->isVisible());
    EXPECT_TRUE(game->isSideOneToMove());
}

TEST_F(DotsBoxesComputerTest, TheHelpHidesTheButtonsAndHoldsTheBoardAndBackLeavesForTheChoice) {
    build();
    tapOn(game->helpButton());
    advance(0.45f);
    EXPECT_EQ(game->helpPopup()->getPosition(), ek::Vec2(0, 0));
    EXPECT_FLOAT_EQ(game->helpPopup()->getScaleX(), 1.0f);
    EXPECT_FALSE(game->backButton()->isVisible());
    EXPECT_FALSE(game->helpButton()->isVisible());
    advance(0.6f);
    tapEdge(false, 1);
    EXPECT_FALSE(game->horizontalEdge(0)->isVisible());
    tapOn(game->helpCloseButton());
    advance(0.35f);
    EXPECT_EQ(game->helpPopup()->getPosition(), ek::Vec2(20000, 20000));
    EXPECT_TRUE(game->backButton()->isVisible());
    tapOn(game->backButton());
    advance(0.45f);
    EXPECT_NE(game->getChildByName("LoadingScreen"), nullptr);
    advance(3.05f);
    EXPECT_NE(screen<CTD_ChoosePlayerType>(), nullptr);
}

}  // namespace
}  // namespace ektest
