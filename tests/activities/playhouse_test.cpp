// The play house's craft and painting popups, played with touches through the event dispatcher.
#include <string>
#include <vector>

#include "ActivityTestKit.h"
#include "activities/CraftMaking.h"
#include "activities/Paintaing.h"

namespace acttest {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Shared by the craft and painting tests. It chooses the area and opens popups whose random pick
// is fixed beforehand.
class PlayHouseTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        useArea(4, 7);
    }

    // Opens a popup with a known random pick. The draw is scripted before create() so that it is
    // ready whenever the popup picks its craft or picture, and `opened` is set last as the base
    // for times counted from the opening.
    template <class Popup>
    ektest::Kept<Popup> openWithDraw(uint32_t draw) {
        scriptRandom({draw});
        Popup* popup = Popup::create();
        // An EXPECT, because the ASSERT macros return without a value and so do not compile in a
        // function that returns one.
        EXPECT_NE(popup, nullptr);
        area->addChild(popup, 10000, 111111);
        popup->setCharacter(customer);
        opened = now();
        return popup;
    }
};

// --- craft ---

struct PieceRow {
    // Where the piece rests in the tray, and where a touch takes it.
    ek::Vec2 start;
    // Where the placed piece is shown on the craft.
    ek::Vec2 craft;
    // Where the outline lies and the finger has to bring the piece. It is a little off `craft`, as
    // (606, 487) against (623, 483) for the first piece, so the two cannot stand in for each
    // other.
    ek::Vec2 stroke;
};

// The outer index is the scripted draw, which is the craft type less one; the inner index is the
// popup's own piece number. The rows must keep that order, since the tests compare them with
// getTrayPiece(i) and getStroke(i). The crafts have 8, 8 and 5 pieces.
const std::vector<std::vector<PieceRow>>& craftTable() {
    static const std::vector<std::vector<PieceRow>> table = {
        {{{354, 255}, {623, 483}, {606, 487}},
         {{514, 197}, {441, 482}, {439, 486}},
         {{619, 183}, {604, 408}, {601, 411}},
         {{686, 221}, {688, 524}, {687, 526}},
         {{789, 173}, {554, 582}, {551, 586}},
         {{717, 170}, {620, 543}, {619, 547}},
         {{852, 194}, {556, 519}, {554, 523}},
         {{762, 239}, {769, 483}, {766, 486}}},
        {{{318, 268}, {419, 506}, {413, 509}},
         {{388, 172}, {719, 506}, {721, 509}},
         {{500, 194}, {535, 600}, {530, 608}},
         {{616, 202}, {568, 440}, {565, 442.5f}},
         {{795, 195}, {569, 442}, {566, 446}},
         {{864, 285}, {568, 421}, {565, 425}},
         {{431, 248}, {530, 498}, {527, 502}},
         {{503, 280}, {609, 498}, {606, 502}}},
        {{{536, 172}, {460, 387}, {448, 390}},
         {{369, 187}, {573.5f, 443.5f}, {564, 447}},
         {{785, 240}, {721, 528}, {718, 531}},
         {{654, 207}, {525, 457}, {521, 464}},
         {{600, 223}, {522, 460}, {518, 464}}},
    };
    return table;
}

// Places all pieces of each craft in index order and follows the hint hand from tray to stroke and
// on to the next piece. The report is timed from the last placement.
TEST_F(PlayHouseTest, EveryCraftTypeIsDoneWhenItsLastPieceMeetsItsStroke) {
    for (uint32_t draw : {0u, 1u, 2u}) {
        const int type = static_cast<int>(draw) + 1;
        SCOPED_TRACE(type);
        // Emptied for each craft, so that element 0 is the report of this round.
        area->reports.clear();
        auto popup = openWithDraw<CraftMaking>(draw);
        // Keeps the popup alive after it has left the scene, because inScene(popup) is asked at
        // the end of the round.
        ek::RefPtr<CraftMaking> keep(popup);
        ASSERT_EQ(popup->getCraftType(), type);
        const std::vector<PieceRow>& pieces = craftTable()[draw];
        ASSERT_EQ(popup->getPieceCount(), static_cast<int>(pieces.size()));
        // The pieces pop in one after another, and one that is still popping in cannot be taken.
        // By 1.9 s all of them are at rest.
        advance(1.9f);
        EXPECT_EQ(popup->getHintHand()->getPosition(), pieces[0].start);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(popup->getTrayPiece(i)->getPosition(), pieces[i].start);
            EXPECT_EQ(popup->getStroke(i)->getPosition(), pieces[i].stroke);
            // An outline is partly see-through at 150 and turns solid at 255 while its piece is
            // held.
            EXPECT_EQ(popup->getStroke(i)->getOpacity(), 150);
            EXPECT_FALSE(popup->getCraftPiece(i)->isVisible());
        }
        double done = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(i);
            touchBegin(pieces[i].start);
            ASSERT_EQ(popup->getSelectedPiece(), static_cast<int>(i));
            EXPECT_EQ(popup->getStroke(i)->getOpacity(), 255);
            // Raises the held piece above the others in the tray, which lie at 0.
            EXPECT_EQ(popup->getTrayPiece(i)->getLocalZOrder(), 100);
            EXPECT_EQ(popup->getHintHand()->getPosition(), pieces[i].stroke);
            // Placed at its table position however far off the finger is.
            touchMove(pieces[i].stroke + ek::Vec2(60, -60));
            // Read straight after the move and before the release: a piece is placed while it is
            // being dragged. After the loop this is the time of the last placement.
            done = now();
            EXPECT_TRUE(popup->getCraftPiece(i)->isVisible());
            EXPECT_EQ(popup->getCraftPiece(i)->getPosition(), pieces[i].craft);
            // The tray piece and the craft piece are two nodes; placing hides the one and shows
            // the other.
            EXPECT_FALSE(popup->getTrayPiece(i)->isVisible());
            EXPECT_FALSE(popup->getStroke(i)->isVisible());
            EXPECT_EQ(popup->getPlacedCount(), static_cast<int>(i) + 1);
            touchEnd(pieces[i].stroke + ek::Vec2(60, -60));
            // After the last piece there is no next row to point at and touch goes off, so these
            // checks hold only for the earlier ones.
            if (i + 1 < pieces.size()) {
                EXPECT_EQ(popup->getHintHand()->getPosition(), pieces[i + 1].start);
                EXPECT_TRUE(popup->isTouchEnabled());
            }
        }
        // The popup's own touch flag and the dispatcher's switch are separate: the first is off
        // after the last piece while the second stays on.
        EXPECT_FALSE(popup->isTouchEnabled());
        EXPECT_TRUE(dispatcher()->isEnabled());
        dispatcher()->setEnabled(false);  // taken away meanwhile: the popup switches it on to report
        ASSERT_GE(runUntilReport(), 0);
        EXPECT_TRUE(area->reports[0].inputOn);
        EXPECT_NEAR(area->reports[0].time - done, 3.0, 2 * kFrame);
        EXPECT_EQ(area->reports[0].customer, customer);
        EXPECT_FALSE(inScene(popup));
    }
}

TEST_F(PlayHouseTest, APieceIsTakenOnlyAtRestAndFliesBackFromAWrongStroke) {
    auto popup = openWithDraw<CraftMaking>(0);
    // Piece 7 starts popping in at 1.4 s.
    advance(1.5f);
    // Only 0.1 s into the pop-in of piece 7, so the touch must not take it.
    touchBegin(ek::Vec2(762, 239));
    EXPECT_EQ(popup->getSelectedPiece(), -1);
    touchEnd(ek::Vec2(762, 239));
    // Brings the time to 2.0 s, when the pieces are at rest.
    advance(0.5f);

    // Over piece 7's stroke piece 0 is not placed.
    touchBegin(ek::Vec2(354, 255));
    touchMove(ek::Vec2(766, 486));
    EXPECT_EQ(popup->getPlacedCount(), 0);
    // The release starts the flight home. Touch stays off until the piece has landed, and its
    // outline dims again at once.
    touchEnd(ek::Vec2(766, 486));
    EXPECT_FALSE(popup->isTouchEnabled());
    EXPECT_EQ(popup->getStroke(0)->getOpacity(), 150);
    // A little longer than the 0.5 s flight.
    advance(0.6f);
    EXPECT_TRUE(popup->isTouchEnabled());
    EXPECT_EQ(popup->getTrayPiece(0)->getPosition(), ek::Vec2(354, 255));
    EXPECT_EQ(popup->getTrayPiece(0)->getLocalZOrder(), 0);
    EXPECT_EQ(popup->getSelectedPiece(), -1);
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(354, 255));

    // A placement out of order: the hand then points at the lowest piece left.
    touchBegin(ek::Vec2(514, 197));
    touchMove(ek::Vec2(439, 486));
    EXPECT_EQ(popup->getPlacedCount(), 1);
    // Piece 1 is placed and piece 0 is not, so the hand goes back to piece 0 and not on to piece
    // 2.
    EXPECT_EQ(popup->getHintHand()->getPosition(), ek::Vec2(354, 255));
    // A touch outside every piece takes nothing.
    touchEnd(ek::Vec2(439, 486));
    touchBegin(ek::Vec2(900, 600));
    // Ends on the stroke of piece 0, which would place that piece if the touch had wrongly taken
    // it.
    touchMove(ek::Vec2(606, 487));
    EXPECT_EQ(popup->getSelectedPiece(), -1);
    EXPECT_EQ(popup->getPlacedCount(), 1);
}

TEST_F(PlayHouseTest, DuringAFlyBackAndAfterTheLastPieceThePopupSwallowsEveryTouch) {
    auto popup = openWithDraw<CraftMaking>(2);
    const std::vector<PieceRow>& pieces = craftTable()[2];
    // Well past the pop-in, so a refused touch can only be due to the flight.
    advance(3.0f);
    const std::shared_ptr<int> below = countTouchesBelow();
    // Piece 0 let go away from its stroke flies back for 0.5 s: piece 1 cannot be taken meanwhile.
    touchBegin(pieces[0].start);
    touchMove(ek::Vec2(300, 600));
    touchEnd(ek::Vec2(300, 600));
    touchBegin(pieces[1].start);
    // Only rules out piece 1. What the popup names as selected during the flight is left open; it
    // is -1 once the piece has landed, as the test above checks.
    EXPECT_NE(popup->getSelectedPiece(), 1);
    EXPECT_NE(popup->getTrayPiece(1)->getLocalZOrder(), 100);
    // The whole way to the stroke is played, so a piece 1 taken by mistake would show up in the
    // placed count.
    touchMove(pieces[1].stroke);
    touchEnd(pieces[1].stroke);
    EXPECT_EQ(popup->getPlacedCount(), 0);
    EXPECT_EQ(*below, 0);
    advance(0.6f);
    for (const PieceRow& piece : pieces) {
        // No waits are needed between these drags: a placed piece has no flight home, so touch
        // stays on for the next.
        touchBegin(piece.start);
        touchMove(piece.stroke);
        touchEnd(piece.stroke);
    }
    ASSERT_EQ(popup->getPlacedCount(), static_cast<int>(pieces.size()));
    tapAt(ek::Vec2(150, 150));
    // Still short of the 3.0 s between the last piece and the report, so the popup is there to
    // swallow the second tap.
    advance(2.5f);
    tapAt(ek::Vec2(900, 150));
    EXPECT_EQ(*below, 0);
    ASSERT_GE(runUntilReport(), 0);
    tapAt(ek::Vec2(150, 150));
    // One tap counts as two, so this is the tap made after the report and nothing from before it.
    EXPECT_EQ(*below, 2);
}

TEST_F(PlayHouseTest, ACountdownEndingAfterTheLastPieceMakesTheOnlyReport) {
    auto popup = openWithDraw<CraftMaking>(2);
    ek::RefPtr<CraftMaking> keep(popup);
    // The last piece is placed at 19.2 s, which would put its report at 22.2 s. The countdown is
    // not halted by it and ends first, at 20.0 s.
    advance(19.2f);
    for (const PieceRow& piece : craftTable()[2]) {
        touchBegin(piece.start);
        touchMove(piece.stroke);
        touchEnd(piece.stroke);
    }
    ASSERT_EQ(popup->getPlacedCount(), 5);
    ASSERT_GE(runUntilReport(), 0);
    EXPECT_NEAR(sinceOpened(), 20.0, kFrame);
    // That sound belongs to the popup's own ending, which the time-out has forestalled.
    EXPECT_EQ(soundsPlayed("popup activity complete particle.mp3"), 0u);
    // Runs to 24 s, past 22.2 s, so a late second report would be counted.
    advance(4.0f);
    EXPECT_EQ(area->reports.size(), 1u);
}

// --- painting ---

class PaintingTest : public PlayHouseTest {};

// Fills the four parts in the order 2, 1, 0, 3. A tap goes to the topmost unpainted part that has
// a solid pixel at that point, and parts with a higher index lie above the lower ones.
TEST_F(PaintingTest, PartsFillPixelExactlyFromTheTopAndPicture0IsDoneWithAllFour) {
    auto popup = openWithDraw<Paintaing>(4);  // 4 & 3: picture 0
    ASSERT_EQ(popup->getPictureType(), 0);
    ASSERT_EQ(popup->getPartCount(), 4);
    EXPECT_FLOAT_EQ(popup->getPart(0)->getScaleX(), 1.38f);
    // (645, 289) lies in the transparent corner of part 3's box and on part 2.
    tapAt(ek::Vec2(645, 289));
    EXPECT_FALSE(popup->isPainted(3));
    EXPECT_TRUE(popup->isPainted(2));
    // No colour has been picked yet, so this is the one the popup starts with.
    EXPECT_EQ(popup->getPart(2)->getColor(), ek::Color3B(0, 194, 230));

    // A new colour leaves painted parts as they are.
    tapAt(ek::Vec2(288, 447));
    EXPECT_EQ(soundsPlayed("color select tap.mp3"), 1u);
    tapAt(ek::Vec2(632, 414));
    EXPECT_TRUE(popup->isPainted(1));
    EXPECT_EQ(popup->getPart(1)->getColor(), ek::Color3B(255, 105, 66));
    EXPECT_EQ(popup->getPart(2)->getColor(), ek::Color3B(0, 194, 230));
    // Part 1 is painted: the same point fills part 0 below it.
    tapAt(ek::Vec2(632, 414));
    EXPECT_TRUE(popup->isPainted(0));
    // Parts 2, 1 and 0; part 3 was passed over by the first tap and is still unpainted.
    EXPECT_EQ(popup->getPaintedCount(), 3);
    tapAt(ek::Vec2(288, 247));
    // Hits part 3, now in the newly picked colour, and completes the picture.
    tapAt(ek::Vec2(588, 232));
    const double done = now();
    EXPECT_EQ(popup->getPart(3)->getColor(), ek::Color3B(115, 117, 115));
    EXPECT_EQ(soundsPlayed("color fill tap.mp3"), 4u);
    // One frame lets the popup halt its countdown before the bar is read, since the value is
    // compared for exact equality a second later.
    tick();
    const float halted = popup->getTimerBar()->getPercentage();
    advance(1.0f);
    EXPECT_EQ(popup->getTimerBar()->getPercentage(), halted);
    // Still answering: a tap that finds nothing to fill plays nothing.
    tapAt(ek::Vec2(632, 414));
    EXPECT_EQ(soundsPlayed("color fill tap.mp3"), 4u);
    // Unlike the craft popup, this one keeps its touch on after the work is done.
    EXPECT_TRUE(popup->isTouchEnabled());
    dispatcher()->setEnabled(false);  // taken away meanwhile: the popup switches it on to report
    ASSERT_GE(runUntilReport(), 0);
    EXPECT_TRUE(area->reports[0].inputOn);
    EXPECT_NEAR(area->reports[0].time - done, 2.0, 2 * kFrame);
    EXPECT_EQ(area->reports[0].customer, customer);
    EXPECT_EQ(soundsPlayed("popup activity complete particle.mp3"), 1u);
}

// Taps the parts in turn until the required count is reached. The bar must fall until then and
// stand still afterwards.
TEST_F(PaintingTest, EachPictureIsDoneAtItsRequiredCount) {
    struct Row {
        uint32_t draw;
        int parts;
        int required;
    };
    // Not every part is needed here: picture 1 is done with 10 of 11 parts, picture 2 with 6 of 8
    // and picture 3 with 5 of 6.
    const Row rows[] = {{1, 11, 10}, {2, 8, 6}, {3, 6, 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.draw);
        area->reports.clear();
        auto popup = openWithDraw<Paintaing>(row.draw);
        ASSERT_EQ(popup->getPartCount(), row.parts);
        float before = 0;
        // Stops at the required count or after one tap on each part. If the taps did not fill
        // enough parts, the assert after the loop fails.
        for (int i = 0; i < row.parts && popup->getPaintedCount() < row.required; ++i) {
            tapNode(popup->getPart(i));
            before = popup->getTimerBar()->getPercentage();
            // Skipped after the fill that completes the picture, because the bar no longer falls
            // from there on.
            if (popup->getPaintedCount() < row.required) {
                advance(0.2f);
                EXPECT_LT(popup->getTimerBar()->getPercentage(), before);
            }
        }
        ASSERT_EQ(popup->getPaintedCount(), row.required);
        // Gives the countdown time to halt before the reading that the next one must equal.
        advance(0.2f);
        const float halted = popup->getTimerBar()->getPercentage();
        advance(0.5f);
        EXPECT_EQ(popup->getTimerBar()->getPercentage(), halted);
        // Filling past the count starts no second ending.
        for (int i = 0; i < row.parts; ++i) tapNode(popup->getPart(i));
        ASSERT_GE(runUntilReport(), 0);
        // Longer than the 2.0 s from the last fill to the report, so a second ending set off by
        // the extra taps would show up as a second report or sound.
        advance(3.0f);
        EXPECT_EQ(area->reports.size(), 1u);
        EXPECT_EQ(soundsPlayed("popup activity complete particle.mp3"), 1u);
        // The recorded sounds carry over from picture to picture, and the count of 1 above must
        // hold for each alone.
        ek::AudioEngine::getInstance()->clearCalls();
    }
}

}  // namespace
}  // namespace acttest
