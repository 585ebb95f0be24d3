// Dots and boxes: the edge tables, the board's layout and numbering, the tap order between
// overlapping edges, closing boxes and keeping the turn, and whole two-player games checked move by
// move against a small referee written here from the rules.
#include <algorithm>
#include <random>
#include <vector>

#include "MiniGameTestKit.h"
#include "core/MSSprite.h"
#include "minigames/dotsboxes/CTD_LevelComplete.h"
#include "minigames/dotsboxes/CTD_Two_Player.h"
#include "promotion/GreatJob.h"
#include "scene/Label.h"
#include "storage/Settings.h"

namespace ektest {
namespace {

// One row serves the horizontal and the vertical edge with that tag, because the numbering is
// symmetric. Row 5 read as horizontal 5: opposite edges 1 and 9, sides 1 and 5 of box 1, sides 2
// and 6 of box 5, boxes 1 and 5. Read as vertical 5, the same first six numbers name verticals 1
// and 9 and horizontals 1, 5, 2 and 6, and its boxes are 1 and 2. Border edges touch one box and
// hold -1 for the second.
TEST(DotsBoxesTables, TheTenEdgeTablesHoldTheBoardsGeometry) {
    // tag: H_V1 H_V2 V_V1 V_V2 V_V3 V_V4 H_Box_No1 H_Box_No2 V_Box_No1 V_Box_No2
    const int table[20][10] = {
        {5, -1, 1, 5, -1, -1, 1, -1, 1, -1},      {6, -1, 5, 9, -1, -1, 2, -1, 5, -1},
        {7, -1, 9, 13, -1, -1, 3, -1, 9, -1},     {8, -1, 13, 17, -1, -1, 4, -1, 13, -1},
        {1, 9, 1, 5, 2, 6, 1, 5, 1, 2},           {2, 10, 5, 9, 6, 10, 2, 6, 5, 6},
        {3, 11, 9, 13, 10, 14, 3, 7, 9, 10},      {4, 12, 13, 17, 14, 18, 4, 8, 13, 14},
        {5, 13, 2, 6, 3, 7, 5, 9, 2, 3},          {6, 14, 6, 10, 7, 11, 6, 10, 6, 7},
        {7, 15, 10, 14, 11, 15, 7, 11, 10, 11},   {8, 16, 14, 18, 15, 19, 8, 12, 14, 15},
        {9, 17, 3, 7, 4, 8, 9, 13, 3, 4},         {10, 18, 7, 11, 8, 12, 10, 14, 7, 8},
        {11, 19, 11, 15, 12, 16, 11, 15, 11, 12}, {12, 20, 15, 19, 16, 20, 12, 16, 15, 16},
        {13, -1, 4, 8, -1, -1, 13, -1, 4, -1},    {14, -1, 8, 12, -1, -1, 14, -1, 8, -1},
        {15, -1, 12, 16, -1, -1, 15, -1, 12, -1}, {16, -1, 16, 20, -1, -1, 16, -1, 16, -1},
    };
    // Must stay in the order of the table's columns; the inner loop pairs them by position alone.
    const int* columns[10] = {H_V1, H_V2, V_V1, V_V2, V_V3, V_V4, H_Box_No1, H_Box_No2, V_Box_No1, V_Box_No2};
    for (int t = 0; t < 20; ++t) {
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(columns[c][t], table[t][c]) << "tag " << t + 1 << " column " << c;
    }
}

// The referee: box b's edges from the board's numbering, turns and points from the rules.
struct Referee {
    // Indexed by the edge's tag, 1 to 20, so slot 0 stays unused.
    bool h[21] = {};
    bool v[21] = {};
    int side = 0;  // 0 side one, 1 side two
    int points[2] = {};
    int boxes[2] = {};
    // Indexed from 0, so box b has its value at b - 1. The values are zero until a test copies the
    // running game's into them.
    int values[16] = {};

    bool closed(int b) const {
        // Boxes run along rows of four. Box 7 gives r = 1 and c = 2, hence horizontals 7 and 11
        // and verticals 10 and 14: horizontal tags advance along a row, vertical tags up a column.
        const int r = (b - 1) / 4, c = (b - 1) % 4;
        return h[4 * r + c + 1] && h[4 * r + c + 5] && v[4 * c + r + 1] && v[4 * c + r + 5];
    }
    // Compares the boxes closed before and after the edge, so an inner edge can score two at once.
    // The turn passes only when nothing was scored. Each edge may be given once: a repeat would
    // score nothing and still pass the turn.
    void draw(bool vertical, int tag) {
        bool before[17];
        for (int b = 1; b <= 16; ++b) before[b] = closed(b);
        (vertical ? v : h)[tag] = true;
        int scored = 0;
        for (int b = 1; b <= 16; ++b) {
            if (!before[b] && closed(b)) {
                ++scored;
                ++boxes[side];
                points[side] += values[b - 1];
            }
        }
        if (scored == 0) side = 1 - side;
    }
};

ek::Vec2 edgeCentre(bool vertical, int tag) {
    const int line = (tag - 1) / 4, pos = (tag - 1) % 4;
    return vertical ? ek::Vec2(291 + 139.6f * line, 115 + 139.0f * pos)
                    : ek::Vec2(364 + 139.6f * pos, 42 + 139.0f * line);
}

class DotsBoxesTwoPlayerTest : public MiniGameTest {
protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        open(CTD_Two_Player::createScene());
        game = screen<CTD_Two_Player>();
        ASSERT_NE(game, nullptr);
        advance(1.0f);  // the first second takes no taps
    }
    void drawEdge(bool vertical, int tag) { tapIn(game, edgeCentre(vertical, tag)); }
    // Edges are hidden until drawn, so counting the visible ones counts the moves made. The
    // accessors take an index from 0, not a tag.
    int visibleEdges() const {
        int n = 0;
        for (int j = 0; j < 20; ++j)
            n += game->verticalEdge(j)->isVisible() + game->horizontalEdge(j)->isVisible();
        return n;
    }
    CTD_Two_Player* game = nullptr;
};

// Horizontal tags are index + 1, but verticals are indexed across the five lines and tagged up
// each line: the tag is 4 * (index % 5) + index / 5 + 1. Index 12 gives 8 + 2 + 1 = 11.
TEST_F(DotsBoxesTwoPlayerTest, EdgesCarryTheirNumbersAtTheirPlaces) {
    struct Case {
        bool vertical;
        int index;
        int tag;
        ek::Vec2 at;
    };
    const Case cases[] = {
        {false, 0, 1, {364, 42}}, {false, 5, 6, {503.6f, 181}},  {false, 19, 20, {782.8f, 598}},
        {true, 0, 1, {291, 115}}, {true, 1, 5, {430.6f, 115}},   {true, 4, 17, {849.4f, 115}},
        {true, 5, 2, {291, 254}}, {true, 19, 20, {849.4f, 532}}, {true, 12, 11, {570.2f, 393}},
    };
    for (const Case& c : cases) {
        MSSprite* edge = c.vertical ? game->verticalEdge(c.index) : game->horizontalEdge(c.index);
        EXPECT_EQ(edge->getTag(), c.tag) << c.index;
        // The coordinates are multiples of 139.6 in floating point, so an exact comparison could
        // fail on rounding.
        EXPECT_NEAR(edge->getPositionX(), c.at.x, 0.01f) << c.index;
        EXPECT_NEAR(edge->getPositionY(), c.at.y, 0.01f) << c.index;
        EXPECT_FALSE(edge->isVisible());
    }
    for (int b = 0; b < 16; ++b) {
        const int value = game->boxValue(b);
        // Box values are drawn at random for each game, so only the set they come from can be
        // checked; the other tests read them from the game.
        EXPECT_TRUE(value == 25 || value == 50 || value == 75 || value == 100) << value;
        EXPECT_EQ(game->valueLabel(b)->getString(), std::to_string(value));
    }
    EXPECT_EQ(game->turnLabel()->getString(), "Player 1 Turn");
    EXPECT_EQ(game->backButton()->getPosition(), ek::Vec2(60, 580));
    EXPECT_EQ(game->helpButton()->getPosition(), ek::Vec2(1076, 580));
}

TEST_F(DotsBoxesTwoPlayerTest, WhereEdgesOverlapVerticalComesFirstAndADrawnEdgeLetsTheOtherThrough) {
    const ek::Vec2 overlap(298, 50);  // inside vertical 1 and horizontal 1 near their shared dot
    tapIn(game, overlap);
    EXPECT_TRUE(game->verticalEdge(0)->isVisible());
    EXPECT_FALSE(game->horizontalEdge(0)->isVisible());
    // The vertical edge is already drawn and no longer takes the tap, so the same point now
    // reaches the horizontal edge beneath it.
    tapIn(game, overlap);
    EXPECT_TRUE(game->horizontalEdge(0)->isVisible());
    tapIn(game, overlap);  // both drawn: nothing
    EXPECT_EQ(visibleEdges(), 2);
    // Two edges were drawn and the turn is back with side one: the third tap, which drew nothing,
    // did not cost a turn.
    EXPECT_TRUE(game->isSideOneToMove());
}

TEST_F(DotsBoxesTwoPlayerTest, TheFourthEdgeScoresAndKeepsTheTurnTheThirdPassesIt) {
    drawEdge(false, 1);  // player 1
    drawEdge(true, 1);   // player 2
    drawEdge(false, 5);  // player 1: third side of box 1
    // The three edges pass the turn from one to two, back to one, and to two again, so the player
    // who completes the box is not the one who started.
    EXPECT_TRUE(game->isSideTwoToMove());
    EXPECT_EQ(game->points(0) + game->points(1), 0);
    drawEdge(true, 5);  // player 2 closes box 1
    EXPECT_EQ(game->points(1), game->boxValue(0));
    EXPECT_EQ(game->boxesClosed(1), 1);
    EXPECT_EQ(game->pointsLabel(1)->getString(), std::to_string(game->boxValue(0)));
    EXPECT_TRUE(game->isSideTwoToMove());
    EXPECT_EQ(game->turnLabel()->getString(), "Player 2 Turn");
    advance(0.7f);
    // Markers are addressed by side and box: the one of side two has grown to full width over box
    // 1, and the one of side one stays at zero.
    EXPECT_FLOAT_EQ(game->marker(1, 0)->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(game->marker(0, 0)->getScaleX(), 0.0f);
}

TEST_F(DotsBoxesTwoPlayerTest, AnInnerEdgeClosesBothItsBoxesForOneMover) {
    // Box 1: horizontal 1, vertical 1 and 5; box 5: horizontal 9, vertical 2 and 6; both need horizontal 5.
    for (auto [vertical, tag] :
         {std::pair{false, 1}, {true, 1}, {true, 5}, {true, 2}, {true, 6}, {false, 9}}) {
        // None of these six edges completes a box, so the turn changes six times and comes back to
        // side one for the shared edge.
        drawEdge(vertical, tag);
    }
    EXPECT_TRUE(game->isSideOneToMove());
    drawEdge(false, 5);
    EXPECT_EQ(game->boxesClosed(0), 2);
    EXPECT_EQ(game->points(0), game->boxValue(0) + game->boxValue(4));
    // Two boxes from one edge still earn a single further move by the same side.
    EXPECT_TRUE(game->isSideOneToMove());
}

TEST_F(DotsBoxesTwoPlayerTest, EveryEighthEdgeOfEitherPlayerAsksForABreak) {
    ek::Settings::getInstance().setBoolForKey("IsGreatJobShow", true);
    // Verticals and horizontals alternate. The verticals used lie on the two outer lines, so no
    // box can close and the first eight edges are four from each player, which shows that the
    // count is shared.
    const int order[] = {1, 2, 3, 4, 17, 18, 19, 20, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int k = 0; k < 7; ++k) drawEdge(k % 2 == 0, order[k]);
    advance(0.6f);
    EXPECT_EQ(game->getChildByName("GreatJob"), nullptr);
    drawEdge(true, order[7]);
    EXPECT_EQ(game->edgeCount(), 8);
    advance(0.4f);
    EXPECT_EQ(game->getChildByName("GreatJob"), nullptr);  // after 0.5 s
    // Now 0.6 s after the eighth edge, past the half-second delay.
    advance(0.2f);
    EXPECT_NE(game->getChildByName("GreatJob"), nullptr);
}

// Whole games in random orders, each move checked against the referee.
class DotsBoxesWholeGameTest : public DotsBoxesTwoPlayerTest {
protected:
    using Order = std::vector<std::pair<bool, int>>;
    void SetUp() override {
        DotsBoxesTwoPlayerTest::SetUp();
        // The referee must score with the values this game drew, or its points would differ from
        // the first closed box on.
        for (int b = 0; b < 16; ++b) ref.values[b] = game->boxValue(b);
    }
    // The first shuffled order whose finished game the predicate accepts.
    template <class Pred>
    Order findOrder(Pred accept) const {
        Order edges;
        for (int tag = 1; tag <= 20; ++tag) {
            edges.push_back({false, tag});
            edges.push_back({true, tag});
        }
        // Fixed seeds make the search repeatable for given box values. If no seed up to 4999 fits,
        // the result is an empty order, which callers have to check before playing.
        for (unsigned seed = 1; seed < 5000; ++seed) {
            Order candidate = edges;
            std::shuffle(candidate.begin(), candidate.end(), std::mt19937(seed));
            // Each trial plays on a copy, so the fixture's own referee still has an empty board
            // when the chosen order is played.
            Referee trial = ref;
            for (auto [vertical, tag] : candidate) trial.draw(vertical, tag);
            if (accept(trial)) return candidate;
        }
        return {};
    }
    // Plays the order, checking points and turns after every move; the last touch end stays down.
    void play(const Order& order) {
        for (std::size_t k = 0; k < order.size(); ++k) {
            const auto [vertical, tag] = order[k];
            if (k + 1 < order.size()) {
                tapIn(game, edgeCentre(vertical, tag));
            } else {
                // The last edge is only pressed, so the state between drawing it and lifting the
                // finger can be examined.
                touchBegin(world(game, edgeCentre(vertical, tag)));
            }
            ref.draw(vertical, tag);
            ASSERT_EQ(game->points(0), ref.points[0]) << "move " << k;
            ASSERT_EQ(game->points(1), ref.points[1]) << "move " << k;
            ASSERT_EQ(game->boxesClosed(0), ref.boxes[0]) << "move " << k;
            // After the last edge no move is left, so whose turn it is then is not compared.
            if (k + 1 < order.size()) {
                ASSERT_EQ(game->isSideTwoToMove(), ref.side == 1) << "move " << k;
            }
        }
        EXPECT_EQ(winner, 0);  // decided on the touch end
        touchEnd(world(game, edgeCentre(order.back().first, order.back().second)));
    }
    Referee ref;
};

TEST_F(DotsBoxesWholeGameTest, TheSideWithFewerBoxesWinsOnPoints) {
    const Order order = findOrder([](const Referee& r) {
        // With equal points this picks side two, which does no harm because the condition below
        // rejects ties.
        const int lead = r.points[0] > r.points[1] ? 0 : 1;
        return r.points[0] != r.points[1] && r.boxes[lead] < r.boxes[1 - lead];
    });
    ASSERT_FALSE(order.empty());
    play(order);
    // The winner code runs against the player numbers: 2 means that side one has more points, 1
    // that side two has.
    const int expected = ref.points[0] > ref.points[1] ? 2 : 1;
    EXPECT_EQ(winner, expected);
    EXPECT_TRUE(logged(expected == 2 ? "Player 1 Win" : "Player 2 Win"));
    EXPECT_NE(game->turnLabel()->getString().find("Turn"), std::string::npos);  // no result text here
    advance(1.0f);
    tapIn(game, ek::Vec2(20, 20));  // a later touch end does not postpone the switch
    // 2.05 s since the game ended, but only 1.05 s since the extra tap. Had that tap restarted the
    // wait, the result screen would not be there yet.
    advance(1.05f);
    CTD_LevelComplete* result = screen<CTD_LevelComplete>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Player_Check, 2);
    EXPECT_EQ(result->resultLabel()->getString(), expected == 2 ? "You Won" : "Player 2 Won");
}

TEST_F(DotsBoxesWholeGameTest, EqualPointsWithUnequalBoxesIsATie) {
    // Eight boxes of 50 and eight of 25, so that one 50 can tie two 25s.
    scriptArc4({1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1});
    // The fixture's first game drew its values before the script was set, so a second one is
    // opened; the game pointer and the referee's values have to be taken again from it.
    open(CTD_Two_Player::createScene());
    game = screen<CTD_Two_Player>();
    ASSERT_NE(game, nullptr);
    advance(1.0f);
    for (int b = 0; b < 16; ++b) ref.values[b] = game->boxValue(b);
    ASSERT_EQ(game->boxValue(0), 50);
    ASSERT_EQ(game->boxValue(1), 25);
    // The board is worth 8 * 50 + 8 * 25 = 600, so a tie is 300 each: for example six 50s against
    // two 50s and eight 25s, which is 6 boxes to 10.
    const Order order =
        findOrder([](const Referee& r) { return r.points[0] == r.points[1] && r.boxes[0] != r.boxes[1]; });
    ASSERT_FALSE(order.empty());
    play(order);
    // Zero is also the value before a decision, so the log line below is what shows that the game
    // was judged a tie.
    EXPECT_EQ(winner, 0);
    EXPECT_TRUE(logged("Game Tie"));
    advance(2.05f);
    ASSERT_NE(screen<CTD_LevelComplete>(), nullptr);
    EXPECT_EQ(screen<CTD_LevelComplete>()->resultLabel()->getString(), "It's a Tie !");
}

// The same code reads differently by mode: 2 is the computer's win in mode 1 and the first
// player's in mode 2. Codes 0 and 3 both give the tie text in either mode.
TEST(DotsBoxesResultTexts, TheResultLineOfEveryModeAndCode) {
    struct Case {
        int check;
        int code;
        const char* text;
    };
    const Case cases[] = {{1, 2, "Computer Won"}, {1, 1, "Player 1 Won"}, {1, 3, "It's a Tie !"},
                          {1, 0, "It's a Tie !"}, {2, 2, "You Won"},      {2, 1, "Player 2 Won"},
                          {2, 0, "It's a Tie !"}, {2, 3, "It's a Tie !"}};
    for (const Case& c : cases) EXPECT_EQ(CTD_LevelComplete::resultText(c.check, c.code), c.text);
}

}  // namespace
}  // namespace ektest
