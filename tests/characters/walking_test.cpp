// Walking over the tile map: tile and position conversions, arrival reports, claims per area, step
// timing, poses per direction, refused and unreachable targets, cut-short walks, and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CharacterTestKit.h"
#include "audio/AudioEngine.h"
#include "scene/Label.h"
#include "storage/Settings.h"

namespace {

using chartest::CharacterTest;
using chartest::TestArea;
using chartest::tileCentre;

// Has to equal the number of rows in kFloor: tile rows count from the top and positions from the
// bottom, so a wrong value would shift every spot vertically.
constexpr int kRows = 8;

// 12 x 8 floor; (11, 0) is a wall and (9, 7) is walled in.
const std::vector<std::string> kFloor = {
    "...........#",  //
    "............",  //
    "............",  //
    "............",  //
    "............",  //
    "............",  //
    "........###.",  //
    "........#.#.",  //
};

// A point with one position for everybody: the false flag and the empty position mean that there
// is no separate place for a worker.
StationSpot spot(int point, int x, int y) {
    return {point, tileCentre(x, y, kRows), false, {}};
}

// The layout serves particular tests. Point 1 alone has a second tile for the worker, 8 lies on
// the wall and 9 in the walled-in tile. Points 21 to 24 lie straight left, right, up and down from
// (5, 4), and 25 is 16 steps from the corner (0, 0). Point 60 is absent on purpose, as one test
// asks for a point without a spot. Moving a spot changes the step counts and end tiles that tests
// expect.
std::vector<StationSpot> spots() {
    return {
        {1, tileCentre(1, 1, kRows), true, tileCentre(1, 2, kRows)},
        spot(2, 6, 1),
        spot(3, 6, 5),
        spot(4, 3, 4),
        spot(8, 11, 0),
        spot(9, 9, 7),
        spot(21, 2, 4),
        spot(22, 8, 4),
        spot(23, 5, 1),
        spot(24, 5, 7),
        spot(25, 11, 5),
        // exits of the five areas
        spot(38, 0, 3),
        spot(32, 0, 3),
        spot(11, 0, 3),
        spot(7, 0, 3),
        spot(43, 0, 3),
    };
}

// Gives each test a small open floor with known points, so that the length of a walk can be
// counted by hand.
class WalkingTest : public CharacterTest {
protected:
    // Each call builds a new table and points the member at it, so table belongs to the newest
    // area. A test that makes several areas has to check one before it makes the next.
    TestArea* floorArea(int number) {
        table = chartest::TestStationTable::create(spots());
        return makeArea(number, chartest::mapFromRows(kFloor), table);
    }
    // Puts a character on the centre of tile (x, y), so walks start exactly on the grid.
    Character* walker(TestArea* area, int x, int y, int kind, int role, int tag = 1001) {
        return area->addCharacter(tileCentre(x, y, kRows), kind, role, true, tag);
    }
    // Frames until the walk and its last glide are over.
    void finishWalk() { run(1.0, 0.02f); }

    // Null until floorArea has run.
    chartest::TestStationTable* table = nullptr;
};

// Works on a map of 32 by 24 tiles of 32 units, 768 high. The column is x / 32 and the row (768 -
// y) / 32, both cut toward zero.
TEST_F(WalkingTest, TilesAndPositionsConvertByTruncation) {
    TestArea* ward = makeArea(1, ek::TMXTiledMap::create("Phase1.tmx"), nullptr);
    Character* c = ward->addCharacter(ek::Vec2(0, 0), 3, 3, false, 77);
    // For (359, 422) the column is 11.2, cut to 11, and the row 346 / 32 = 10.8, cut to 10. An x
    // of -10 gives -0.3 and so column 0, where rounding down would give -1. A y of 0 gives row 24,
    // one past the last row, so a converted tile still needs the validity check.
    struct Case {
        ek::Vec2 position;
        ek::Vec2 tile;
    } cases[] = {
        {{0, 0}, {0, 24}},    {{1022, 246}, {31, 16}}, {{33.9f, 767.9f}, {1, 0}},
        {{-10, 700}, {0, 2}}, {{31.99f, 736}, {0, 1}}, {{359, 422}, {11, 10}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c->tileCoordForPosition(k.position), k.tile) << k.position.x << "," << k.position.y;
    }
    // The way back gives the centre of the tile: 31 * 32 + 16 = 1008, and 768 - 16 * 32 - 16 =
    // 240. Converting a position to a tile and back therefore snaps it to the centre.
    EXPECT_EQ(c->positionForTileCoord(ek::Vec2(31, 16)), ek::Vec2(1008, 240));
    EXPECT_EQ(c->positionForTileCoord(ek::Vec2(0, 0)), ek::Vec2(16, 752));
    EXPECT_TRUE(c->isValidTileCoord(ek::Vec2(31, 23)));
    EXPECT_FALSE(c->isValidTileCoord(ek::Vec2(32, 23)));
    EXPECT_FALSE(c->isValidTileCoord(ek::Vec2(0, 24)));
    EXPECT_FALSE(c->isValidTileCoord(ek::Vec2(-1, 3)));
}

// The reports add up over the whole test, so each count below includes the earlier arrivals.
TEST_F(WalkingTest, APointAlreadyHeldArrivesAtOnce) {
    TestArea* area = floorArea(1);
    Character* c = walker(area, 1, 1, 1, 2);

    // Standing on the point's tile.
    c->moveTowardUsingConfig(1, c, false);
    // No frame has run yet: the report is made inside the call itself, so a caller must be ready
    // for it before moveTowardUsingConfig returns.
    ASSERT_EQ(area->reports.size(), 1u);
    EXPECT_EQ(area->reports[0].arrived, c);
    EXPECT_EQ(area->reports[0].forWhom, c);
    EXPECT_EQ(area->reports[0].role, 2);
    EXPECT_EQ(c->destination, 1);
    EXPECT_TRUE(c->walkPath.empty());
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);

    // Holding the point while standing elsewhere.
    c->setDestination(2);
    // Point 2 is on (6, 1) and she stands on (1, 1), yet the matching destination alone counts as
    // having arrived, and she is not moved there.
    c->moveTowardUsingConfig(2, c, false);
    EXPECT_EQ(area->reports.size(), 2u);
    EXPECT_EQ(c->getPosition(), tileCentre(1, 1, kRows));

    // Force makes her walk anyway.
    c->moveTowardUsingConfig(2, c, true);
    // The count stays at 2 since a forced walk reports on arrival, not when it sets off.
    EXPECT_EQ(area->reports.size(), 2u);
    EXPECT_TRUE(c->isWalking());
    finishWalk();
    EXPECT_EQ(area->reports.size(), 3u);
    EXPECT_EQ(c->getPosition(), tileCentre(6, 1, kRows));

    // A forced walk onto her own tile has no step: it ends at once.
    c->moveTowardUsingConfig(2, c, true);
    EXPECT_EQ(area->reports.size(), 4u);
    EXPECT_FALSE(c->isWalking());
}

// With frames exactly one step long, a walk of n tiles reports after n - 1 frames and stands on
// its tile after n. At 0.02 s a tile, five tiles report at 0.08 s and end at 0.10 s.
TEST_F(WalkingTest, EachStepTakesTheWalkingSpeedAndTheReportComesAsTheLastStepStarts) {
    struct Case {
        int kind;
        int role;
        int power;
        float speed;
    } cases[] = {{1, 2, -1, 0.02f}, {3, 3, -1, 0.015f}, {3, 3, 0, 0.005f}, {8, 7, 0, 0.02f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.role);
        // PowerUp is shared by all characters and has to be set before the walker is made, whose
        // speed is checked right away. A value of 0 takes the doctor from 0.015 to 0.005 s a tile
        // but leaves the teacher at 0.02.
        PowerUp = k.power;
        TestArea* area = floorArea(k.role == 7 ? 4 : 1);
        Character* c = walker(area, 1, 1, k.kind, k.role);
        ASSERT_FLOAT_EQ(c->walkingSpeed, k.speed);
        const double start = now;
        c->moveTowardUsingConfig(2, c, false);  // five steps right
        // The path holds the steps not yet begun. The first of the five begins within the call,
        // which leaves four.
        EXPECT_EQ(c->walkPath.size(), 4u);
        for (int step = 1; step <= 3; ++step) {
            frame(k.speed);
            EXPECT_TRUE(area->reports.empty()) << "after step " << step;
        }
        // The fourth frame ends step four and begins the fifth and last, which sends the report.
        frame(k.speed);
        ASSERT_EQ(area->reports.size(), 1u);
        EXPECT_NEAR(area->reports[0].time - start, 4 * k.speed, 1e-6);
        EXPECT_NE(c->getPosition(), tileCentre(6, 1, kRows));  // still gliding onto the tile
        frame(k.speed);
        EXPECT_EQ(c->getPosition(), tileCentre(6, 1, kRows));
        EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
        area->removeFromParent();
    }
}

// With real frames (1/60 s) a step shorter than a frame still takes its own time: what is left of a
// frame after a tile goes to the next, so 0.005 s a tile walks three tiles and more a frame.
TEST_F(WalkingTest, WithSixtyFramesASecondAWalkOfNTilesTakesNTimesTheStep) {
    const float kFrame = 1.0f / 60.0f;
    struct Case {
        int kind;
        int role;
        int power;
        float speed;
    } speeds[] = {{3, 3, 0, 0.005f}, {3, 3, -1, 0.015f}, {1, 2, -1, 0.02f}};
    // Steps go along rows and columns only, so the tile count is the sum of both distances: from
    // (1, 1) to (6, 5) it is 5 + 4 = 9.
    struct Walk {
        int fromX, fromY, point;
        int tiles;
        int lastX, lastY;
    } walks[] = {{1, 1, 2, 5, 6, 1}, {1, 1, 3, 9, 6, 5}, {0, 0, 25, 16, 11, 5}};
    for (const Case& k : speeds) {
        for (const Walk& w : walks) {
            SCOPED_TRACE(std::to_string(k.speed) + " s, " + std::to_string(w.tiles) + " tiles");
            PowerUp = k.power;
            TestArea* area = floorArea(1);
            Character* c = walker(area, w.fromX, w.fromY, k.kind, k.role);
            ASSERT_FLOAT_EQ(c->walkingSpeed, k.speed);
            const ek::Vec2 lastTile = tileCentre(w.lastX, w.lastY, kRows);
            const double start = now;
            c->moveTowardUsingConfig(w.point, c, false);
            ASSERT_EQ(c->walkPath.size(), static_cast<std::size_t>(w.tiles - 1));
            double standing = -1;
            // The extra 0.2 s lets a walk that is too slow still finish, so that it fails on the
            // time limits below and shows by how much.
            while (now - start < w.tiles * k.speed + 0.2) {
                frame(kFrame);
                const double elapsed = now - start;
                // A step leaves the path as it starts: the steps started so far are those begun by now.
                const int started = std::min(w.tiles, 1 + static_cast<int>((elapsed + 1e-5) / k.speed));
                // At 0.005 s a tile, the first frame of 0.0167 s has passed three step ends, so 1
                // + 3 = 4 steps have begun and a walk of 9 tiles has 5 left. The small 1e-5 is for
                // times that fall right on a step's end, such as 0.05 s, which rounding could put
                // just below it.
                EXPECT_EQ(c->walkPath.size(), static_cast<std::size_t>(w.tiles - started)) << elapsed;
                // Keeps the first moment she stands exactly on the last tile. If she never does,
                // the value stays -1 and fails the lower limit below.
                if (standing < 0 && c->getPosition() == lastTile) standing = elapsed;
            }
            ASSERT_EQ(area->reports.size(), 1u);
            const double arrival = area->reports[0].time - start;
            // Both moments may be late by less than one frame, however many tiles were walked. For
            // 9 tiles at 0.005 s the report is due at 0.040 s and the standing at 0.045 s; the
            // third frame, at 0.05 s, delivers both. Losing the rest of a frame at each tile would
            // add up and break the upper limits.
            EXPECT_GE(arrival, (w.tiles - 1) * k.speed - 1e-5);
            EXPECT_LT(arrival, (w.tiles - 1) * k.speed + kFrame);
            EXPECT_GE(standing, w.tiles * k.speed - 1e-5);
            EXPECT_LT(standing, w.tiles * k.speed + kFrame);
            EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
            area->removeFromParent();
        }
    }
}

TEST_F(WalkingTest, TheVisiblePoseFollowsTheStep) {
    struct Case {
        const char* what;
        int point;
        const char* shown;  // front, back or side
        float sideScale;
    } cases[] = {
        {"left", 21, "side", -1}, {"right", 22, "side", 1}, {"up", 23, "back", 1}, {"down", 24, "front", 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TestArea* area = floorArea(1);
        Character* c = walker(area, 5, 4, 1, 2);
        // The sitting pose starts out visible, so the walk has to hide it.
        c->frontSit->setVisible(true);
        c->moveTowardUsingConfig(k.point, c, false);
        const std::string shown = k.shown;
        // Checked before any frame runs: the pose is already chosen when the call returns, so the
        // old one is never drawn with the new step.
        EXPECT_EQ(c->front->isVisible(), shown == "front");
        EXPECT_EQ(c->back->isVisible(), shown == "back");
        EXPECT_EQ(c->side->isVisible(), shown == "side");
        EXPECT_FALSE(c->frontSit->isVisible());
        EXPECT_FALSE(c->bed->isVisible());
        EXPECT_FALSE(c->extraPose->isVisible());
        if (shown == "side") {
            EXPECT_FLOAT_EQ(c->side->getScaleX(), k.sideScale);
        }
        area->removeFromParent();
    }
}

// A claim moves the character's entry in the station table from her old point to the new one.
// Roles 2, 5, 6 and 0 claim in the areas tried here, while roles 3, 4 and 7 do not.
TEST_F(WalkingTest, WhoClaimsPointsDependsOnAreaAndRole) {
    struct Case {
        int area;
        int kind;
        int role;
        bool claims;
    } cases[] = {
        {1, 1, 2, true},  {1, 3, 3, false}, {2, 1, 5, true},  {2, 1, 2, true},  {2, 1, 0, true},
        {2, 6, 4, false}, {3, 1, 2, true},  {3, 1, 5, true},  {3, 3, 3, false}, {4, 7, 6, true},
        {4, 8, 7, false}, {5, 7, 6, true},  {5, 8, 4, false}, {5, 1, 2, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.area) + "/" + std::to_string(k.role));
        TestArea* area = floorArea(k.area);
        Character* c = walker(area, 1, 1, k.kind, k.role);
        // Her own destination and the table's entry are separate records, so both are set to make
        // her the holder of point 4.
        c->setDestination(4);
        table->setCharacter(4, c, 1001);
        // Leftover values on the target show that setting off resets them to 1 and -1, for those
        // who claim and those who do not.
        table->setStatus(2, 5, 77);
        c->moveTowardUsingConfig(2, c, false);
        // The table is read without running a frame, as points change hands when the walk starts,
        // not on arrival. One who does not claim leaves both entries alone but still gets the new
        // destination.
        EXPECT_EQ(table->getCharacter(4), k.claims ? nullptr : c);
        EXPECT_EQ(table->getCharacter(2), k.claims ? c : nullptr);
        EXPECT_EQ(table->getStatus(2), 1);
        EXPECT_EQ(table->getValue(2), -1);
        EXPECT_EQ(c->destination, 2);
        area->removeFromParent();
    }
}

// The same point sends a worker to (1, 2) and a customer to (1, 1), so that the two do not stand
// on one tile. Role 4 is a worker in areas 2 and 5 alike.
TEST_F(WalkingTest, TheWorkerWalksToTheWorkersSpot) {
    struct Case {
        int area;
        int kind;
        int role;
        bool workerSpot;
    } cases[] = {{1, 3, 3, true}, {1, 1, 2, false}, {2, 6, 4, true}, {3, 3, 3, true},
                 {4, 8, 7, true}, {5, 8, 4, true},  {4, 7, 6, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.area) + "/" + std::to_string(k.role));
        TestArea* area = floorArea(k.area);
        Character* c = walker(area, 4, 4, k.kind, k.role);
        c->moveTowardUsingConfig(1, c, false);
        finishWalk();
        EXPECT_EQ(c->getPosition(), k.workerSpot ? tileCentre(1, 2, kRows) : tileCentre(1, 1, kRows));
        area->removeFromParent();
    }
}

// Whether the point left behind gets dirty depends on the area, the point and the role together:
// 11 does in area 2 but not in area 3, and not when role 4 leaves it. The list is read before any
// frame, so the mark is made on setting off.
TEST_F(WalkingTest, OldPointsGetDirtyBeforeAClaim) {
    struct Case {
        int area;
        int role;
        int old;
        bool dirty;
    } cases[] = {{2, 5, 11, true}, {2, 0, 44, true}, {2, 2, 29, true},  {2, 5, 13, false}, {2, 4, 11, false},
                 {3, 2, 12, true}, {3, 5, 14, true}, {3, 2, 11, false}, {1, 2, 12, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.area) + "/" + std::to_string(k.old));
        TestArea* area = floorArea(k.area);
        Character* c = walker(area, 1, 1, k.role == 4 ? 6 : 1, k.role);
        c->setDestination(k.old);
        c->moveTowardUsingConfig(2, c, false);
        EXPECT_EQ(area->dirtyItems, k.dirty ? std::vector<int>{k.old} : std::vector<int>{});
        area->removeFromParent();
    }
}

// Role 5 leaving point 18 hides both the table legs and the food there, as soon as the walk is
// asked for. A role 2 character leaving point 19 does not touch the legs.
TEST_F(WalkingTest, LeavingADiningSeatHidesItsFood) {
    TestArea* area = floorArea(2);
    Character* c = walker(area, 1, 1, 1, 5);
    c->setDestination(18);
    c->moveTowardUsingConfig(2, c, false);
    EXPECT_EQ(area->hiddenTableLegs, std::vector<Character*>{c});
    EXPECT_EQ(area->hiddenFood, std::vector<int>{18});

    TestArea* other = floorArea(2);
    Character* plain = walker(other, 1, 1, 1, 2);
    plain->setDestination(19);
    plain->moveTowardUsingConfig(2, plain, false);
    EXPECT_TRUE(other->hiddenTableLegs.empty());
}

// A target on a wall is turned down before anything changes: she keeps her old destination, point
// 8 gets no holder and no report comes. This differs from an open tile that cannot be reached,
// which does end in a report.
TEST_F(WalkingTest, AWallTargetIsRefused) {
    TestArea* area = floorArea(1);
    Character* c = walker(area, 1, 1, 1, 2);
    c->setDestination(4);
    c->moveTowardUsingConfig(8, c, false);
    EXPECT_TRUE(area->reports.empty());
    EXPECT_FALSE(c->isWalking());
    EXPECT_EQ(c->destination, 4);
    EXPECT_EQ(table->getCharacter(8), nullptr);

    // Emptying the call list first makes the single expected sound belong to the direct moveToward
    // call alone.
    ek::AudioEngine::getInstance()->clearCalls();
    c->moveToward(tileCentre(11, 0, kRows), 8, c);
    const auto& calls = ek::AudioEngine::getInstance()->getCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "playEffect");
    EXPECT_EQ(calls[0].file, "hitWall.wav");
    EXPECT_FALSE(c->isWalking());
}

// A goal that no path reaches has no step to take: the walk ends where she stands, and the area
// hears of it at once, so nothing waits on a walk that can never end.
TEST_F(WalkingTest, AnUnreachableGoalEndsTheWalkAtOnce) {
    TestArea* area = floorArea(1);
    Character* c = walker(area, 1, 1, 1, 2);
    c->moveTowardUsingConfig(9, c, false);  // walled in
    ASSERT_EQ(area->reports.size(), 1u);
    EXPECT_EQ(area->reports[0].arrived, c);
    // Point 9 is an open floor tile, so it is accepted, and the destination and the claim are set
    // before the path search fails. They stay set although she has not moved.
    EXPECT_EQ(c->destination, 9);
    EXPECT_EQ(table->getCharacter(9), c);
    EXPECT_FALSE(c->isWalking());
    EXPECT_TRUE(logged("No path from (1, 1) to (9, 7)"));
    finishWalk();
    EXPECT_EQ(c->getPosition(), tileCentre(1, 1, kRows));

    // A point without a spot lies at (0, 0): below the map's last row.
    c->moveTowardUsingConfig(60, c, false);
    // With 8 rows numbered 0 to 7, that position falls in row 8. It still ends in a report and not
    // in a refusal.
    EXPECT_EQ(area->reports.size(), 2u);
    EXPECT_EQ(c->getPosition(), tileCentre(1, 1, kRows));
}

// Both ways of asking are tried, by point and by position. Neither changes the destination nor
// queues a second walk, which is why a single report comes at the end.
TEST_F(WalkingTest, ARequestWhileWalkingIsIgnored) {
    TestArea* area = floorArea(1);
    Character* c = walker(area, 1, 1, 1, 2);
    c->moveTowardUsingConfig(2, c, false);
    c->moveTowardUsingConfig(3, c, false);
    c->moveToward(tileCentre(3, 3, kRows), 4, c);
    EXPECT_EQ(c->destination, 2);
    finishWalk();
    EXPECT_EQ(area->reports.size(), 1u);
    EXPECT_EQ(c->getPosition(), tileCentre(6, 1, kRows));
}

TEST_F(WalkingTest, AWalkCutShortHaltsAndTheNextStartsFromWhereSheIs) {
    TestArea* area = floorArea(1);
    Character* c = walker(area, 1, 1, 1, 2);
    c->moveTowardUsingConfig(2, c, false);
    frame(0.02f);
    frame(0.02f);
    // Halting takes both lines: one ends the running actions and the other marks the walk as
    // stopped. Two frames of 0.02 s have brought her two tiles on, to (3, 1).
    c->stopAllActions();
    c->walkStopped = true;
    EXPECT_FALSE(c->isWalking());
    EXPECT_EQ(c->getPosition(), tileCentre(3, 1, kRows));
    finishWalk();
    EXPECT_EQ(c->getPosition(), tileCentre(3, 1, kRows));
    EXPECT_TRUE(area->reports.empty());

    // This request is accepted only because the halted walk no longer counts as walking; requests
    // during a walk are ignored.
    c->moveTowardUsingConfig(3, c, false);
    finishWalk();
    EXPECT_EQ(c->getPosition(), tileCentre(6, 5, kRows));
    EXPECT_EQ(area->reports.size(), 1u);
}

// The report comes as the last step starts; a walk begun from it sets off from where she stands then,
// and the old last glide is dropped rather than pulling her along.
TEST_F(WalkingTest, AWalkSetOffFromTheReportStepsCleanly) {
    TestArea* area = floorArea(1);
    Character* c = walker(area, 1, 1, 1, 2);
    // The condition limits this to the first report. The second arrival, at point 21, would
    // otherwise ask for the point she already holds, which reports at once and would call this
    // again without end.
    area->onReport = [&](int, Character* arrived, Character*) {
        if (area->reports.size() == 1) arrived->moveTowardUsingConfig(21, arrived, false);
    };
    c->moveTowardUsingConfig(2, c, false);
    while (area->reports.empty()) frame(0.02f);
    // Four of the five steps are done when the report comes, so she is on (5, 1) and not yet on
    // (6, 1).
    EXPECT_EQ(c->getPosition(), tileCentre(5, 1, kRows));
    frame(0.02f);
    // One step of the new walk leads left to (4, 1). The old glide, had it gone on, would have
    // drawn her right toward (6, 1).
    EXPECT_EQ(c->getPosition(), tileCentre(4, 1, kRows));
    finishWalk();
    ASSERT_EQ(area->reports.size(), 2u);
    EXPECT_EQ(c->getPosition(), tileCentre(2, 4, kRows));
}

// The doctor walks on behalf of a customer who is removed on the way. He still arrives and
// reports, but with null for the customer, so whoever handles a report has to allow for that.
TEST_F(WalkingTest, AReportForSomeoneWhoLeftMeanwhileNamesNobody) {
    TestArea* area = floorArea(1);
    Character* doctor = walker(area, 1, 1, 3, 3, 500);
    Character* customer = walker(area, 6, 5, 1, 2, 1001);
    doctor->moveTowardUsingConfig(2, customer, false);
    frame(0.015f);
    customer->removeFromParent();
    finishWalk();
    ASSERT_EQ(area->reports.size(), 1u);
    EXPECT_EQ(area->reports[0].arrived, doctor);
    EXPECT_EQ(area->reports[0].forWhom, nullptr);
}

TEST_F(WalkingTest, ALeavingCustomerGoesAtTheExit) {
    TestArea* area = floorArea(1);
    Character* c = walker(area, 3, 3, 1, 2);
    // A weak pointer watches her without keeping her alive, so it turns null once the last owner
    // lets go.
    ek::WeakPtr<Character> gone(c);
    c->setRole(0);
    // Role 0 at the area's exit ends in removal in place of a report, and the area gets one entry
    // call with 2.0. After finishWalk the pointer c must not be used.
    c->moveTowardUsingConfig(38, c, false);  // three steps left
    finishWalk();
    EXPECT_TRUE(area->reports.empty());
    EXPECT_EQ(area->entries, std::vector<float>{2.0f});
    EXPECT_EQ(gone.get(), nullptr);  // removed, and no action kept her alive
}

// Five needs raise both counters, four only the second, and three neither, so the limits lie at
// five and four.
TEST_F(WalkingTest, TheExitCountsCustomersWithManyNeeds) {
    struct Case {
        int needs;
        int threeNeeds;
        int twoNeeds;
    } cases[] = {{5, 1, 1}, {4, 0, 1}, {3, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.needs);
        // Settings keep their values from one case to the next, so both counters start again from
        // zero.
        ek::Settings::getInstance().setIntegerForKey("addAchivement3XActivity", 0);
        ek::Settings::getInstance().setIntegerForKey("addAchivement2XCombo", 0);
        TestArea* area = floorArea(1);
        Character* c = walker(area, 3, 3, 1, 2);
        // The parentheses matter: they make a list of that many copies of 21, where braces would
        // make a list of two numbers.
        c->setCharacterActivity(std::vector<int>(static_cast<std::size_t>(k.needs), 21));
        c->setRole(0);
        c->moveTowardUsingConfig(38, c, false);
        finishWalk();
        EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("addAchivement3XActivity"), k.threeNeeds);
        EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("addAchivement2XCombo"), k.twoNeeds);
        area->removeFromParent();
    }
}

TEST_F(WalkingTest, APlayHouseExitCountsCombosButNotServedKids) {
    // Served kids are counted at the cash-out; kids who gave up leave by the same exit.
    TestArea* area = floorArea(4);
    Character* kid = walker(area, 3, 4, 7, 6, 1001);
    // Five needs are enough for both combo counters, so the served counter staying at 0 is not for
    // lack of needs. The play house has keys of its own, ending in 4.
    kid->setCharacterActivity(std::vector<int>(5, 21));
    kid->setRole(0);
    kid->moveTowardUsingConfig(7, kid, false);
    finishWalk();
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("addAchivement3XCombo4"), 1);
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("addAchivement2XCombo4"), 1);
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("addAchivementServedBaby4"), 0);
}

// Both have role 0 and walk to the same exit, so the kind alone separates them. The single entry
// shows that the teacher's arrival added none.
TEST_F(WalkingTest, InThePlayHouseOnlyAKidLeavingCallsTheNext) {
    TestArea* area = floorArea(4);
    Character* teacher = walker(area, 3, 3, 8, 0, 700);
    Character* kid = walker(area, 3, 4, 7, 0, 1001);
    teacher->moveTowardUsingConfig(7, teacher, false);
    kid->moveTowardUsingConfig(7, kid, false);
    finishWalk();
    EXPECT_EQ(area->entries, std::vector<float>{2.0f});
}

TEST_F(WalkingTest, ResetPositionPutsPosesAndBubbleBack) {
    TestArea* area = floorArea(1);
    Character* c = walker(area, 3, 3, 1, 2);
    // The bubble and the poses are moved away first, so that the values checked afterwards must
    // come from ResetPosition.
    c->bubble->setPosition(ek::Vec2(40, 40));
    for (ek::Sprite* pose : {c->bed, c->frontSit, c->side, c->back, c->extraPose, c->front}) {
        pose->setPosition(ek::Vec2(7, 9));
    }
    c->ResetPosition();
    EXPECT_EQ(c->bubble->getPosition(), ek::Vec2(10, 136));
    for (ek::Sprite* pose : {c->bed, c->frontSit, c->side, c->back, c->extraPose, c->front}) {
        EXPECT_EQ(pose->getPosition(), ek::Vec2(0, 0));
    }
    EXPECT_TRUE(c->extraPose->isFlippedX());  // only the doctor is unflipped

    Character* doctor = walker(area, 4, 4, 3, 3, 500);
    // The flip is set by hand so that the reset has something to undo; for a doctor it clears the
    // side and extra poses, while the mother above keeps her extra pose flipped.
    doctor->side->setFlippedX(true);
    doctor->ResetPosition();
    EXPECT_FALSE(doctor->side->isFlippedX());
    EXPECT_FALSE(doctor->extraPose->isFlippedX());
}

TEST_F(WalkingTest, NoSpaceFloatsUpAndGoes) {
    TestArea* area = floorArea(3);
    Character* c = walker(area, 3, 3, 1, 2);
    c->NoSpace();
    ek::Label* label = nullptr;
    // The label is not kept in a member, so it is looked up by type among her children.
    for (ek::Node* child : c->getChildren()) {
        if (auto* l = dynamic_cast<ek::Label*>(child)) label = l;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "No Space");
    EXPECT_EQ(label->getColor(), ek::Color3B::RED);
    EXPECT_EQ(label->getLocalZOrder(), 100);
    EXPECT_EQ(label->getPosition(), c->bubble->getPosition());
    // The two runs bracket its lifetime: it is still attached after 1.2 s and gone by 1.4 s.
    run(1.2);
    EXPECT_EQ(label->getParent(), c);
    run(0.2);
    for (ek::Node* child : c->getChildren()) EXPECT_EQ(dynamic_cast<ek::Label*>(child), nullptr);
}

}  // namespace
