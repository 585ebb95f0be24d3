/*
 * Tests the play area by itself, with a fake HUD in place of the top panel. The fake is handed in
 * through the factory passed to create(), writes down each call the play area makes, and answers
 * whether taps count from a plain flag. Tests open a level, advance past its start, tap spots at
 * their world positions and compare the recorded calls with the list of remaining differences. The
 * order of that list matters: hints and the computer take its last entry, and mode 5001 shows its
 * first.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/MSSprite.h"
#include "finddiff_fixture.h"
#include "minigames/finddiff/FindDiff_PanZoomLayer.h"
#include "minigames/finddiff/FindDiff_Playarea.h"
#include "scene/Create.h"

namespace {

// Records the play area's calls without acting on them. TouchMethod() blocks nothing here, for
// example, so a test can tap again straight after a find. The pointer and the line are real nodes
// because the play area moves them.
class FakeHud : public FindDiffHud {
public:
    static FakeHud* create() { return ek::createWithInit<FakeHud>(); }
    bool init() override {
        if (!ek::Layer::init()) return false;
        pointer = ek::Node::create();
        pointer->setPosition(ek::Vec2(300, 300));
        addChild(pointer);
        line = ek::Node::create();
        addChild(line);
        return true;
    }
    void StartTimer() override { ++timerStarts; }
    bool isTappOnPlayarea() override { return tapsCount; }
    void ObjectFindEffect(ek::Vec2 point, bool byComputer) override { finds.push_back({point, byComputer}); }
    void TouchMethod(float seconds) override { touchOff.push_back(seconds); }
    void ResumeAllActivity(ek::Node* node) override { resumed.push_back(node); }
    ek::Node* getHintPointer() override { return pointer; }
    ek::Node* getCentreLine() override { return line; }

    struct Find {
        ek::Vec2 point;
        bool byComputer;
    };
    int differences = 0;
    int timerStarts = 0;
    // The answer to whether taps count. Tests clear it to play a HUD that is holding the taps.
    bool tapsCount = true;
    std::vector<Find> finds;
    std::vector<float> touchOff;
    std::vector<ek::Node*> resumed;
    ek::Node* pointer = nullptr;
    ek::Node* line = nullptr;
};

class PlayareaTest : public ektest::FindDiffTest {
protected:
    FindDiff_Playarea* open(int chapter, int level, int mode) {
        SelectedChapter = chapter;
        SelectedLevel = level;
        SelectedLevelMode = mode;
        // The factory runs inside create() and receives the number of differences actually drawn.
        // It renews the hud pointer for each level, so the pointer is good only until the current
        // area is removed.
        area = FindDiff_Playarea::create([this](FindDiff_Playarea*, int differences) {
            hud = FakeHud::create();
            hud->differences = differences;
            return hud;
        });
        scene()->addChild(area);
        return area;
    }
    // Converts through the parent, so zoom, pan and a mirrored frame are already part of the point
    // that is tapped.
    ek::Vec2 worldOf(MSSprite* sprite) const {
        return sprite->getParent()->convertToWorldSpace(sprite->getPosition());
    }
    FindDiff_Playarea* area = nullptr;
    FakeHud* hud = nullptr;
};

// Level 1 is not drawn at random: the same five spots come in the same order in three modes. Other
// tests lean on that order, with 2 as the last entry.
TEST_F(PlayareaTest, FirstLevelHasItsFixedDifferences) {
    for (int mode : {5000, 5001, 5003}) {
        open(1, 1, mode);
        EXPECT_EQ(area->getRemaining(), (std::vector<int>{1, 4, 3, 10, 2})) << mode;
        EXPECT_EQ(hud->differences, 5);
        area->removeFromParentAndCleanup(true);
    }
}

// Touches are off until the timer starts, between 0.9 s and 1.1 s after the level opens.
TEST_F(PlayareaTest, NormalLevelStartsAfterOneSecond) {
    open(1, 1, 5000);
    EXPECT_FALSE(area->getTouchListener()->isEnabled());
    advance(0.9f);
    EXPECT_EQ(hud->timerStarts, 0);
    advance(0.2f);
    EXPECT_EQ(hud->timerStarts, 1);
    EXPECT_TRUE(area->getTouchListener()->isEnabled());
    EXPECT_FLOAT_EQ(hud->getCentreLine()->getPositionX(), 597);
}

// With a banner the start comes between 2.4 s and 2.6 s. The tap at 1.0 s must not bring it
// forward.
TEST_F(PlayareaTest, BannerStartsOtherModesAfterTwoAndAHalfSeconds) {
    open(1, 13, 5001);
    advance(1.0f);
    tapAt({512, 384});  // swallowed by the banner
    advance(1.4f);
    EXPECT_EQ(hud->timerStarts, 0);
    advance(0.2f);
    EXPECT_EQ(hud->timerStarts, 1);
}

TEST_F(PlayareaTest, ATapFindsTheDifferenceOnEitherPicture) {
    open(1, 1, 5000);
    advance(1.1f);
    MSSprite* left = area->getLeftSpot(4);
    MSSprite* right = area->getRightSpot(4);
    // A tap on one picture marks the spot on both. The number leaves the list while the others
    // keep their order, each picture gets a ring under tag 56565, and the HUD is told once to hold
    // touches for 1 s.
    tapAt(worldOf(right));
    ASSERT_EQ(hud->finds.size(), 1u);
    EXPECT_FALSE(hud->finds[0].byComputer);
    EXPECT_TRUE(left->getIsFind());
    EXPECT_TRUE(right->getIsFind());
    EXPECT_EQ(area->getRemaining(), (std::vector<int>{1, 3, 10, 2}));
    EXPECT_NE(left->getParent()->getChildByTag(56565), nullptr);
    EXPECT_NE(right->getParent()->getChildByTag(56565), nullptr);
    EXPECT_EQ(hud->touchOff, (std::vector<float>{1.0f}));
    // The find is reported where the right spot is, in the play area's space.
    const ek::Vec2 expected = area->convertToNodeSpace(worldOf(right));
    EXPECT_NEAR(hud->finds[0].point.x, expected.x, 0.01);
    EXPECT_NEAR(hud->finds[0].point.y, expected.y, 0.01);

    tapAt(worldOf(area->getLeftSpot(10)));
    EXPECT_EQ(hud->finds.size(), 2u);
    EXPECT_EQ(area->getRemaining(), (std::vector<int>{1, 3, 2}));
    // Each further find takes the next tag: 56565 for the first ring and 56566 for the second.
    EXPECT_NE(left->getParent()->getChildByTag(56566), nullptr);
}

TEST_F(PlayareaTest, DragsMissesAndFoundSpotsChangeNothing) {
    open(1, 1, 5000);
    advance(1.1f);
    const ek::Vec2 target = worldOf(area->getLeftSpot(4));
    // More than 30 units between begin and end (in the play area's space): a drag.
    touchBegin(target + ek::Vec2(40, 0));
    touchEnd(target);
    // Spot 0 is not a difference.
    tapAt(worldOf(area->getLeftSpot(0)));
    EXPECT_TRUE(hud->finds.empty());
    EXPECT_EQ(area->getRemaining().size(), 5u);

    // The second tap lands on a spot that is already found and must not report it again.
    tapAt(target);
    tapAt(target);
    EXPECT_EQ(hud->finds.size(), 1u);
    // Taps do not count while the HUD says so, nor after the level is complete.
    hud->tapsCount = false;
    // Spot 1 is still a difference, so here only the HUD's answer can refuse the tap, and further
    // down only the completed flag.
    tapAt(worldOf(area->getLeftSpot(1)));
    hud->tapsCount = true;
    area->setCompleted(true);
    tapAt(worldOf(area->getLeftSpot(1)));
    EXPECT_EQ(hud->finds.size(), 1u);
}

// The computer takes the back of the list, spot 2, and leaves the other four in order. The find
// goes the same way as a tap but is reported with byComputer set.
TEST_F(PlayareaTest, ComputerTakesTheLastDifference) {
    open(1, 1, 5003);
    area->FindObjectByComputer();
    ASSERT_EQ(hud->finds.size(), 1u);
    EXPECT_TRUE(hud->finds[0].byComputer);
    EXPECT_EQ(area->getRemaining(), (std::vector<int>{1, 4, 3, 10}));
    EXPECT_TRUE(area->getLeftSpot(2)->getIsFind());
}

TEST_F(PlayareaTest, HintPointsAtTheLastDifferenceAndItsFindParksThePointer) {
    open(1, 1, 5000);
    advance(1.1f);
    // Zoomed in beforehand to show that the hint sets the picture back to scale 1. The returned
    // point is the left spot's place in the play area's space.
    area->getRightPanZoom()->setScale(1.4f);
    const ek::Vec2 point = area->showHint();
    EXPECT_EQ(area->getHintedSpot(), 2);
    EXPECT_FLOAT_EQ(area->getRightPanZoom()->getScale(), 1.0f);
    const ek::Vec2 expected = area->spotInPlayArea(area->getLeftSpot(2));
    EXPECT_NEAR(point.x, expected.x, 0.01);
    EXPECT_NEAR(point.y, expected.y, 0.01);

    advance(1.2f);
    tapAt(worldOf(area->getLeftSpot(1)));  // another difference: the pointer stays
    EXPECT_EQ(hud->pointer->getPosition(), ek::Vec2(300, 300));
    // Finding the hinted spot parks the pointer far off screen at (100000, 100000), stops the
    // spot's own animation and puts its scale back to 1. Over both finds the HUD is asked to
    // resume just once.
    tapAt(worldOf(area->getLeftSpot(2)));
    EXPECT_EQ(hud->pointer->getPosition(), ek::Vec2(100000, 100000));
    EXPECT_EQ(area->getLeftSpot(2)->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(area->getLeftSpot(2)->getScale(), 1.0f);
    ASSERT_EQ(hud->resumed.size(), 1u);
}

// A spot with a second picture shows on both sides, 255 + 255 = 510. The others show on one side
// only, 255 + 0. Spots that are no difference are visible on both and count as found from the
// start.
TEST_F(PlayareaTest, DifferencesShowOnOnePictureOrAsAChangedObject) {
    open(1, 1, 5000);
    for (int spot : area->getRemaining()) {
        const int left = area->getLeftSpot(spot)->getOpacity();
        const int right = area->getRightSpot(spot)->getOpacity();
        if (spot == 1) {  // has an R picture
            EXPECT_EQ(left + right, 510);
        } else {
            EXPECT_EQ(left + right, 255) << spot;
        }
        EXPECT_FALSE(area->getLeftSpot(spot)->getIsFind());
    }
    EXPECT_EQ(area->getLeftSpot(0)->getOpacity(), 255);
    EXPECT_EQ(area->getRightSpot(0)->getOpacity(), 255);
    EXPECT_TRUE(area->getLeftSpot(0)->getIsFind());
}

// All differences start out hidden. Once the banner is gone the front one can be found, while the
// rest stay at opacity 0 and ignore taps on their places.
TEST_F(PlayareaTest, TimeModeShowsOneDifferenceAtATime) {
    open(1, 13, 5001);
    for (int spot : area->getRemaining()) EXPECT_EQ(area->getLeftSpot(spot)->getOpacity(), 0);
    advance(2.6f);
    const std::vector<int> drawn = area->getRemaining();
    const int front = drawn.front();
    EXPECT_FALSE(area->getLeftSpot(front)->getIsFind());
    for (size_t k = 1; k < drawn.size(); ++k) {
        MSSprite* sprite = area->getLeftSpot(drawn[k]);
        EXPECT_EQ(sprite->getOpacity(), 0);
        EXPECT_EQ(area->getRightSpot(drawn[k])->getOpacity(), 0);
        tapAt(worldOf(sprite));
    }
    EXPECT_TRUE(hud->finds.empty());
    tapAt(worldOf(area->getRightSpot(front)));
    EXPECT_EQ(hud->finds.size(), 1u);
}

// The right frame is mirrored by a negative x scale. The tap is placed through the node's own
// transforms, so it lands where the mirrored spot is seen and still has to match the same number.
TEST_F(PlayareaTest, FlippedRightPictureStillMatchesTaps) {
    open(1, 6, 5006);
    EXPECT_LT(area->getRightFrame()->getScaleX(), 0);
    advance(2.6f);
    const int spot = area->getRemaining().front();
    tapAt(worldOf(area->getRightSpot(spot)));
    ASSERT_EQ(hud->finds.size(), 1u);
    EXPECT_EQ(std::count(area->getRemaining().begin(), area->getRemaining().end(), spot), 0);
}

// Goes through levels 2 to 25, as level 1 has its fixed list. Two drawn spots may be within 90 of
// each other in x or in y but not in both: 100 apart in x is enough even at the same height.
TEST_F(PlayareaTest, DrawnDifferencesKeepTheirSpacing) {
    for (int level = 2; level <= 25; ++level) {
        const int modes[25] = {5000, 5000, 5000, 5000, 5000, 5006, 5002, 5000, 5003, 5006, 5000, 5005, 5001,
                               5003, 5006, 5007, 5006, 5005, 5003, 5007, 5005, 5001, 5006, 5005, 5007};
        // Differences expected per level, indexed with level - 1 like the modes. The HUD must be
        // told the same number.
        const int counts[25] = {6, 6, 6, 6, 6, 6, 6, 6, 5, 6, 7, 7, 7, 7, 7, 8, 7, 7, 7, 8, 7, 7, 7, 7, 8};
        open(1, level, modes[level - 1]);
        const std::vector<int> drawn = area->getRemaining();
        EXPECT_EQ(static_cast<int>(drawn.size()), counts[level - 1]) << level;
        EXPECT_EQ(hud->differences, counts[level - 1]);
        const std::vector<ek::Vec2> spots = getPositionForLevel(1, level);
        for (size_t a = 0; a < drawn.size(); ++a) {
            for (size_t b = a + 1; b < drawn.size(); ++b) {
                const ek::Vec2 p = spots[static_cast<size_t>(drawn[a])];
                const ek::Vec2 q = spots[static_cast<size_t>(drawn[b])];
                EXPECT_FALSE(std::fabs(p.x - q.x) <= 90 && std::fabs(p.y - q.y) <= 90) << level;
            }
        }
        area->removeFromParentAndCleanup(true);
    }
}

// When the spacing rule leaves too few places, the draw settles for fewer differences. The HUD
// gets 1, the number placed, so the level can still be completed, and neither the scene nor the
// area's parent changes in the half second after.
TEST_F(PlayareaTest, AShortDrawStaysInThisSceneAndTheHudCountsWhatWasDrawn) {
    ek::Scene* before = scene();
    open(3, 25, 5007);  // 14 spots on one point: one difference is all a draw can place
    EXPECT_EQ(area->getRemaining().size(), 1u);
    EXPECT_EQ(hud->differences, 1);
    advance(0.5f);
    EXPECT_EQ(scene(), before);
    EXPECT_EQ(area->getParent(), before);
}

// Spots without an object have no sprite, so getLeftSpot(4) is null. The draw has to stay below 4
// and comes out at four differences, which is also what the HUD is told.
TEST_F(PlayareaTest, TheDrawPicksOnlySpotsWithPictures) {
    open(2, 1, 5000);  // objects exist for the first 4 of 14 spots
    EXPECT_NE(area->getLeftSpot(3), nullptr);
    EXPECT_EQ(area->getLeftSpot(4), nullptr);
    EXPECT_EQ(area->getRemaining().size(), 4u);
    for (int spot : area->getRemaining()) EXPECT_LT(spot, 4);
    EXPECT_EQ(hud->differences, 4);
}

// Only the right picture is moved here. The left one takes over scale and position on the next
// frame, which is why a tick comes before the comparison.
TEST_F(PlayareaTest, LeftPictureFollowsTheRight) {
    open(1, 1, 5000);
    area->getRightPanZoom()->setScale(1.3f);
    area->getRightPanZoom()->setPosition(ek::Vec2(400, 250));
    tick();
    EXPECT_FLOAT_EQ(area->getLeftPanZoom()->getScale(), 1.3f);
    EXPECT_EQ(area->getLeftPanZoom()->getPosition(), area->getRightPanZoom()->getPosition());
}

}  // namespace
