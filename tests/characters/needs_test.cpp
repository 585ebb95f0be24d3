// Needs, coins, the bubble hooks, the cash queue, paying and leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterTestKit.h"
#include "areas/hospital/Phase1Config.h"
#include "storage/Settings.h"

namespace {

using chartest::CharacterTest;
using chartest::TestArea;
using chartest::tileCentre;

// Drives characters through their public calls inside a recording test area and checks needs,
// coins, bubble, draw order, role and place claims. A test first builds an area with hospital() or
// openArea(), which also points the shared `table` at that area's station table; only then can
// occupy() fill points in it. Walks are started by a call and then advanced with run(), after
// which the area's recorded reports, entries and counters tell what happened. Tests that loop over
// areas remove one area from the scene before the next replaces `table`.
const ek::Vec2 kSpawn(1010, 246);

class NeedsTest : public CharacterTest {
protected:
    // Keeps the table handed to the area in `table`, so that a test's own reads and writes hit the
    // same records the characters use.
    TestArea* hospital() {
        table = Phase1Config::create();
        return makeArea(1, ek::TMXTiledMap::create("Phase1.tmx"), table);
    }
    // An open 32 x 24 floor whose listed points lie on tiles (x = point % 32, y = point / 32 + 2).
    TestArea* openArea(int number, const std::vector<int>& points) {
        std::vector<StationSpot> spots;
        // Point 56, for example, lands on tile (24, 3): 56 % 32 is 24 and 56 / 32 + 2 is 3. The
        // highest point used here, 69, lands on (5, 4), well inside the floor.
        for (int point : points) spots.push_back({point, spotOf(point), false, {}});
        table = chartest::TestStationTable::create(spots);
        return makeArea(number, chartest::mapFromRows(chartest::openFloor(32, 24)), table);
    }
    // The 24 is the floor's row count and must stay equal to the height openArea() passes to
    // openFloor().
    static ek::Vec2 spotOf(int point) { return tileCentre(point % 32, point / 32 + 2, 24); }

    // Someone holding a point, the way a customer's claim records her.
    Character* occupy(TestArea* area, int point) {
        // She stands at a fixed place away from her point, because only the table record makes the
        // point count as taken. The same tag goes to the area and to the table, and a record
        // already at that point is written over.
        Character* other = area->addCharacter(ek::Vec2(500, 300), 1, 2, false, nextTag);
        table->setCharacter(point, other, nextTag);
        ++nextTag;
        return other;
    }

    // Belongs to the area built last. Building another area repoints it, so records of an earlier
    // area cannot be reached through it any more.
    StationTable<Character>* table = nullptr;
    // Starts at 2001 to stay clear of the tags from 1001 up that tests give their own characters,
    // and it keeps counting across areas within a test.
    int nextTag = 2001;
};

TEST_F(NeedsTest, DoneActivityTakesTheFirstMatchAndBooksItsCoins) {
    TestArea* ward = hospital();
    Phase1Config::setActivityCoins(21, 7);
    Character* c = ward->addCharacter(kSpawn, 1, 2, true, 1001);
    // The doubled 21 shows that one call removes one entry: the first call leaves {23, 21}. The
    // last call finds 21 behind 23, so the match need not be at the front.
    c->setCharacterActivity({21, 23, 21});
    c->DoneActivity(21);
    EXPECT_EQ(c->needs, (std::vector<int>{23, 21}));
    EXPECT_EQ(c->getTotalCoins(), 7);
    // An activity that is not in the list changes neither the list nor the coins.
    c->DoneActivity(30);
    EXPECT_EQ(c->needs, (std::vector<int>{23, 21}));
    EXPECT_EQ(c->getTotalCoins(), 7);
    c->DoneActivity(21);
    EXPECT_EQ(c->needs, std::vector<int>{23});
    EXPECT_EQ(c->getTotalCoins(), 14);
}

TEST_F(NeedsTest, CoinsComeFromTheCurrentAreasTable) {
    for (int area = 1; area <= 5; ++area) {
        SCOPED_TRACE(area);
        // The area number is part of the key, so each pass writes its own price: area 3 gets 30.
        // If the price came from another area's key, the total would not be area * 10.
        ek::Settings::getInstance().setIntegerForKey(ek::formatString("Phase%d_Acitivity_14", area),
                                                     area * 10);
        TestArea* playArea = openArea(area, {});
        Character* c =
            playArea->addCharacter(ek::Vec2(100, 100), area >= 4 ? 7 : 1, area >= 4 ? 6 : 2, false, 1001);
        c->setCharacterActivity({14});
        c->DoneActivity(14);
        EXPECT_EQ(c->getTotalCoins(), area * 10);
        playArea->removeFromParent();
    }
}

TEST_F(NeedsTest, ExtraNeedCountIsTheListLengthLessOne) {
    TestArea* ward = hospital();
    Character* c = ward->addCharacter(kSpawn, 1, 2, true, 1001);
    const std::vector<std::vector<int>> lists = {{21, 22, 23}, {21}, {}};
    // The count is signed on purpose: three needs give 2, one gives 0, and an empty list gives -1.
    const int expected[] = {2, 0, -1};
    for (std::size_t i = 0; i < lists.size(); ++i) {
        c->setCharacterActivity(lists[i]);
        EXPECT_EQ(c->extraNeedCount, expected[i]);
        EXPECT_EQ(c->needs, lists[i]);
    }
    // The last pass left an empty list, and -1 is the answer for no current need.
    EXPECT_EQ(c->getActivity(), -1);
}

TEST_F(NeedsTest, ThinkingDotsHideTheNeedUntilTheyEnd) {
    TestArea* ward = hospital();
    Character* c = ward->addCharacter(ek::Vec2(808, 136), 1, 2, true, 1001);
    c->setDestination(7);
    c->setCharacterActivity({24, 29});
    EXPECT_EQ(c->getActivity(), 24);
    // While the dots run the bubble counts as busy and getActivity() answers -1, although the list
    // still holds 24 and 29. A caller therefore cannot tell from -1 alone that the needs are done.
    c->ShowThinkingPopup(ek::Vec2(0, 0), false);
    EXPECT_TRUE(c->bubble->isBusyCharacter());
    EXPECT_EQ(c->getActivity(), -1);
    run(2.4);
    EXPECT_EQ(c->getActivity(), -1);
    // Brings the total to 2.6, so the dots must end between 2.4 and 2.6.
    run(0.2);
    EXPECT_EQ(c->getActivity(), 24);
    EXPECT_TRUE(c->bubble->pictureQueue.empty());
}

TEST_F(NeedsTest, BubbleOffsetsAddUpUntilReset) {
    TestArea* ward = hospital();
    Character* c = ward->addCharacter(ek::Vec2(808, 136), 1, 2, true, 1001);
    c->setCharacterActivity({24});
    c->ShowThinkingPopup(ek::Vec2(-5, 20), false);
    c->ShowThinkingPopup(ek::Vec2(-5, 20), false);
    // Two offsets of (-5, 20) on the resting place (10, 136) give x 10 - 5 - 5 = 0 and y 136 + 20
    // + 20 = 176.
    EXPECT_EQ(c->bubble->getPosition(), ek::Vec2(0, 176));
    c->ResetPosition();
    EXPECT_EQ(c->bubble->getPosition(), ek::Vec2(10, 136));
    // An empty queue shows nothing and leaves the bubble where it is.
    c->setCharacterActivity({});
    // With a need in the list this offset would have moved the bubble to (60, 186).
    c->ShowThinkingPopup(ek::Vec2(50, 50), true);
    EXPECT_EQ(c->bubble->getPosition(), ek::Vec2(10, 136));
}

TEST_F(NeedsTest, TheFirstFreeCashPointWins) {
    TestArea* ward = hospital();
    occupy(ward, 56);
    occupy(ward, 57);
    Character* c = ward->addCharacter(kSpawn, 1, 2, true, 1001);
    c->GoToCashCounter();
    EXPECT_EQ(c->destination, 58);
    // The claim is recorded when she sets off, not when she arrives, so a second customer cannot
    // pick the same point while she walks.
    EXPECT_EQ(table->getCharacter(58), c);
    EXPECT_EQ(c->getRole(), 2);
    EXPECT_TRUE(c->isWalking());
}

TEST_F(NeedsTest, AFullCashQueueSendsHerOutUnpaid) {
    TestArea* ward = hospital();
    for (int point = 56; point <= 65; ++point) occupy(ward, point);
    Character* c = ward->addCharacter(kSpawn + ek::Vec2(-200, 0), 1, 2, true, 1001);
    // All ten points are taken, so there is nothing to claim: her role drops to 0 and she heads
    // for exit 38.
    c->GoToCashCounter();
    EXPECT_EQ(c->getRole(), 0);
    EXPECT_EQ(c->destination, 38);
    run(3.0);
    // Reaching the exit records exactly one entry in the area and takes her out of it.
    EXPECT_EQ(ward->entries, std::vector<float>{2.0f});
    EXPECT_EQ(ward->getChildByTag(1001), nullptr);
}

TEST_F(NeedsTest, TheDeliveryQueueSkipsPoint58) {
    TestArea* ward = openArea(3, {52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 11});
    for (int point = 52; point <= 57; ++point) occupy(ward, point);
    Character* c = ward->addCharacter(ek::Vec2(100, 100), 1, 2, true, 1001);
    c->GoToCashCounter();
    // Point 58 is on the floor and free, yet the search passes from 57 to 59.
    EXPECT_EQ(c->destination, 59);

    // Fills the rest of the queue, writing over the claim on 59. Point 58 stays free, so the late
    // customer leaving by 11 shows that it is not kept as a last resort either.
    for (int point : {59, 60, 61, 62}) occupy(ward, point);
    Character* late = ward->addCharacter(ek::Vec2(100, 100), 1, 2, true, 1002);
    late->GoToCashCounter();
    EXPECT_EQ(late->getRole(), 0);
    EXPECT_EQ(late->destination, 11);
}

TEST_F(NeedsTest, QueuesOfTheOtherAreas) {
    struct Case {
        int area;
        int kind;
        int role;
        std::vector<int> taken;
        int expected;
    } cases[] = {
        {2, 1, 5, {62, 63}, 64},
        {4, 7, 6, {2, 3, 4, 5, 6}, 54},
        {5, 7, 6, {60, 61, 62}, 64},
        {5, 7, 6, {60, 61, 62, 64, 65, 66, 67}, 63},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.area);
        TestArea* playArea =
            openArea(k.area, {2, 3, 4, 5, 6, 54, 55, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69});
        // The two rows for area 5 pin its odd order: after 62 comes 64, and 63 is taken only once
        // 64 to 67 are full.
        for (int point : k.taken) occupy(playArea, point);
        Character* c = playArea->addCharacter(ek::Vec2(100, 100), k.kind, k.role, false, 1001);
        c->seated = true;
        c->GoToCashCounter();
        EXPECT_EQ(c->destination, k.expected);
        // Going to pay clears `seated` in area 4 alone; in areas 2 and 5 it stays as it was.
        EXPECT_EQ(c->seated, k.area != 4);
        playArea->removeFromParent();
    }
}

TEST_F(NeedsTest, EachAreasCashQueueFillsInItsOrderAndTheNextLeavesUnpaid) {
    struct Case {
        int area;
        int kind;
        int role;
        std::vector<int> queue;
        int exit;
    } cases[] = {
        {2, 1, 5, {62, 63, 64, 65, 66, 67, 68, 69}, 32},
        {3, 1, 2, {52, 53, 54, 55, 56, 57, 59, 60, 61, 62}, 11},
        {4, 7, 6, {2, 3, 4, 5, 6, 54, 55}, 7},
        {5, 7, 6, {60, 61, 62, 64, 65, 66, 67, 63}, 43},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.area);
        std::vector<int> points = k.queue;
        points.push_back(k.exit);
        // Puts 58 on each floor as a free point outside the queue. In area 3 this proves that it
        // is skipped by choice and not because it is absent.
        points.push_back(58);
        TestArea* playArea = openArea(k.area, points);
        // The longest queue has ten points, so with the late customer the tags reach 1011, still
        // below those of occupy().
        int tag = 1001;
        for (int expected : k.queue) {
            Character* c = playArea->addCharacter(ek::Vec2(100, 100), k.kind, k.role, false, tag++);
            c->GoToCashCounter();
            EXPECT_EQ(c->destination, expected);
            occupy(playArea, expected);
        }
        Character* late = playArea->addCharacter(ek::Vec2(100, 100), k.kind, k.role, false, tag++);
        late->GoToCashCounter();
        EXPECT_EQ(late->getRole(), 0);
        EXPECT_EQ(late->destination, k.exit);
        playArea->removeFromParent();
    }
}

TEST_F(NeedsTest, ArrivingAtTheCashQueueSetsUpThePayNeed) {
    struct Case {
        int point;
        int z;
        // 58 sets nothing: she keeps the depth band of her last walking step, x > 721 and y in (299, 319].
    } cases[] = {{56, 1}, {57, 1}, {58, 15}, {60, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.point);
        TestArea* ward = hospital();
        // Starts at depth 10, which is none of the expected values, so a depth that was never
        // touched would fail the check.
        Character* c = ward->addCharacter(kSpawn, 1, 2, true, 1001, 10);
        c->moveTowardUsingConfig(k.point, c, false);
        run(3.0);
        ASSERT_EQ(ward->reports.size(), 1u);
        EXPECT_EQ(c->needs, std::vector<int>{98});
        EXPECT_EQ(c->getLocalZOrder(), k.z);
        // This is the resting place (10, 136) moved once by (-5, 20); a second popup on arrival
        // would give (0, 176).
        EXPECT_EQ(c->bubble->getPosition(), ek::Vec2(5, 156));
        EXPECT_TRUE(c->bubble->coinPicture3->isVisible());  // the coin stack, no thinking dots
        EXPECT_FALSE(c->bubble->isBusyCharacter());
        ward->removeFromParent();
    }
}

TEST_F(NeedsTest, ACustomerWithNeedsLeftGetsNoPayNeed) {
    TestArea* ward = hospital();
    Character* c = ward->addCharacter(kSpawn, 1, 2, true, 1001);
    c->setCharacterActivity({31});
    // Arrival is still reported to the area, but the open need 31 blocks the pay need: 98 is set
    // only for a customer whose list is empty.
    c->moveTowardUsingConfig(56, c, false);
    run(3.0);
    EXPECT_EQ(c->needs, std::vector<int>{31});
    ASSERT_EQ(ward->reports.size(), 1u);
    // Cash points 61 to 65 share the spots of 56 to 60 but set nothing up.
    Character* other = ward->addCharacter(kSpawn, 1, 2, true, 1002);
    other->moveTowardUsingConfig(63, other, false);
    run(3.0);
    EXPECT_TRUE(other->needs.empty());
    // The reports add up over the whole test: one from each customer.
    EXPECT_EQ(ward->reports.size(), 2u);
}

TEST_F(NeedsTest, InThePlayHouseTheAreaHearsBeforeTheBubbleOpens) {
    TestArea* house = openArea(4, {2});
    Character* kid = house->addCharacter(ek::Vec2(100, 100), 7, 6, false, 1001);
    ek::Vec2 bubbleAtReport;
    std::vector<int> needsAtReport;
    // Runs in the middle of the arrival, so it catches the state between two steps: need 98 is
    // already set while the bubble is still at (2, 70). Opening the bubble then moves it by (-5,
    // 20) to (-3, 90). A listener in the area may thus rely on the need but not on the bubble. The
    // locals are captured by reference and must outlive the walk.
    house->onReport = [&](int, Character* arrived, Character*) {
        bubbleAtReport = arrived->bubble->getPosition();
        needsAtReport = arrived->needs;
    };
    kid->moveTowardUsingConfig(2, kid, false);
    run(3.0);
    ASSERT_EQ(house->reports.size(), 1u);
    EXPECT_EQ(needsAtReport, std::vector<int>{98});
    EXPECT_EQ(bubbleAtReport, ek::Vec2(2, 70));
    EXPECT_EQ(kid->bubble->getPosition(), ek::Vec2(-3, 90));
}

TEST_F(NeedsTest, TheMomCareQueueStacksItsPayers) {
    TestArea* home = openArea(2, {65});
    Character* c = home->addCharacter(ek::Vec2(100, 100), 1, 5, false, 1001);
    // A leftover need does not block paying here, unlike in the hospital, where the list {31}
    // stays as it is.
    c->setCharacterActivity({13});
    c->moveTowardUsingConfig(65, c, false);
    run(3.0);
    EXPECT_EQ(c->needs, std::vector<int>{98});  // emptied first, whatever was left
    EXPECT_EQ(c->getLocalZOrder(), 10);
    EXPECT_EQ(c->side->getPositionX(), 15);
}

TEST_F(NeedsTest, TimeOverFreesHerPlaceAndWalksHerOut) {
    TestArea* ward = hospital();
    Character* c = ward->addCharacter(ek::Vec2(808, 136), 1, 2, true, 1001, 10);
    c->setDestination(7);
    table->setCharacter(7, c, 1001);
    ward->setSelectedCustomer(c);
    // Lit beforehand, because a glow that was off from the start would prove nothing.
    c->frontSitGlow->setVisible(true);

    c->CharacterTimerOverAndExit();
    EXPECT_FALSE(c->frontSitGlow->isVisible());
    EXPECT_EQ(table->getCharacter(7), nullptr);
    // Only the character is cleared from the record; the value keeps her tag. A point is therefore
    // not to be judged free by its value being zero.
    EXPECT_EQ(table->getValue(7), 1001);
    EXPECT_EQ(c->getRole(), 0);
    EXPECT_EQ(c->getLocalZOrder(), 11);
    EXPECT_EQ(c->destination, 38);
    EXPECT_EQ(ward->getSelectedCustomer(), nullptr);
    EXPECT_EQ(ward->waitingChairEmptyCalls, 1);
    EXPECT_TRUE(c->isWalking());

    run(3.0);
    // A customer who walks out arrives as an entry and not as a report, so code that handles
    // arrivals at stations does not see her.
    EXPECT_TRUE(ward->reports.empty());
    EXPECT_EQ(ward->entries, std::vector<float>{2.0f});
    EXPECT_EQ(ward->getChildByTag(1001), nullptr);
}

TEST_F(NeedsTest, LeavingInTheOtherAreas) {
    struct Case {
        int area;
        int kind;
        int role;
        int from;
        int exit;
        bool tableLeg;
        int refreshes;
        bool selectionCleared;
    } cases[] = {
        {2, 1, 5, 18, 32, true, 0, true},  {2, 1, 2, 18, 32, false, 0, true},
        {3, 1, 2, 8, 11, false, 0, false}, {4, 7, 6, 22, 7, false, 1, true},
        {5, 7, 6, 24, 43, false, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.area);
        TestArea* playArea = openArea(k.area, {k.from, k.exit});
        Character* c = playArea->addCharacter(spotOf(k.from), k.kind, k.role, true, 1001);
        c->setDestination(k.from);
        // Selected in every case, so that area 3, which keeps the selection, can be told apart
        // from the areas that clear it.
        playArea->setSelectedCustomer(c);
        c->CharacterTimerOverAndExit();
        EXPECT_EQ(c->destination, k.exit);
        // The table leg is hidden only for role 5 in area 2; role 2 leaving the same point hides
        // none.
        EXPECT_EQ(playArea->hiddenTableLegs.size(), k.tableLeg ? 1u : 0u);
        EXPECT_EQ(playArea->refreshWaitingCalls, k.refreshes);
        EXPECT_EQ(playArea->getSelectedCustomer() == nullptr, k.selectionCleared);
        EXPECT_EQ(playArea->waitingChairEmptyCalls, 0);
        playArea->removeFromParent();
    }
}

TEST_F(NeedsTest, TheDeliveryExitIsForcedEvenFromItsOwnTile) {
    TestArea* ward = openArea(3, {11});
    Character* c = ward->addCharacter(spotOf(11), 1, 2, true, 1001);
    c->setDestination(11);
    // Start and exit are the same tile, so there is no way to walk. The entry and her removal
    // happen within this call, which is why no run() follows, and `c` should not be used
    // afterwards.
    c->CharacterTimerOverAndExit();
    EXPECT_EQ(ward->entries, std::vector<float>{2.0f});
    EXPECT_EQ(ward->getChildByTag(1001), nullptr);
}

TEST_F(NeedsTest, OutsideAPlayAreaLeavingDoesNothingButDropTheGlows) {
    ek::Layer* layer = ek::Layer::create();
    // The parent is a plain layer, so there is no area to ask for an exit. The glow goes out
    // before that matters, while role 2 and depth 10 stay unchanged.
    scene()->addChild(layer);
    Character* c = Character::create();
    layer->addChild(c, 10, 1001);
    c->CreateCharacter(ek::TMXTiledMap::create("Phase1.tmx"), nullptr, 1, 2, true);
    c->frontGlow->setVisible(true);
    c->CharacterTimerOverAndExit();
    EXPECT_FALSE(c->frontGlow->isVisible());
    EXPECT_EQ(c->getRole(), 2);
    EXPECT_EQ(c->getLocalZOrder(), 10);
}

TEST_F(NeedsTest, TheNewbornsNeedsRideOnTheMother) {
    TestArea* ward = openArea(3, {});
    ek::Settings::getInstance().setIntegerForKey("Phase3_Acitivity_44", 6);
    Character* mother = ward->addCharacter(ek::Vec2(100, 100), 1, 2, true, 1001);
    EXPECT_EQ(mother->getBabyActivity(), -1);
    mother->setBabyActivity({44, 18});
    EXPECT_EQ(mother->getBabyActivity(), 44);
    // Takes no activity number: it finishes the front of the baby's list, here 44, and books its 6
    // coins on the mother.
    mother->DoneBabyActivity();
    EXPECT_EQ(mother->getBabyActivity(), 18);
    EXPECT_EQ(mother->getTotalCoins(), 6);
    mother->DoneBabyActivity();
    // One call more than there are needs: on an empty list it does nothing harmful and the answer
    // stays -1.
    mother->DoneBabyActivity();
    EXPECT_EQ(mother->getBabyActivity(), -1);
}

TEST_F(NeedsTest, TheDeliveryDoctorShowsTheBabysBed) {
    TestArea* ward = openArea(3, {});
    Character* mother = ward->addCharacter(ek::Vec2(100, 100), 1, 2, true, 1001);
    mother->setDestination(13);
    Character* doctor = ward->addCharacter(ek::Vec2(300, 100), 3, 3, false, 77777);
    // Links the doctor to the mother at point 13 before the popup opens; for activity 16 the
    // bubble then shows bed 2.
    doctor->setMom(mother);
    doctor->ShowThinkingPopupDoctor(16, ek::Vec2(0, 0));
    CharacterPopup* bubble = doctor->bubble;
    EXPECT_EQ(bubble->bedNumber, 2);
    EXPECT_TRUE(bubble->coinPicture1->isVisible());
    EXPECT_TRUE(bubble->needPicture->isVisible());
    EXPECT_FALSE(bubble->isBusyCharacter());  // no thinking dots for the doctor
    EXPECT_TRUE(bubble->isVisible());
    doctor->ShowThinkingPopupDoctor(18, ek::Vec2(0, 0));
    // Activity 18 puts the number back to -1, so a bed from an earlier popup does not linger.
    EXPECT_EQ(bubble->bedNumber, -1);
}

}  // namespace
