// The play-house scene: its build, the upgrade gate, the kid spawner, the waiting queue, arrivals
// and the level end.
#include <gtest/gtest.h>

#include <vector>

#include "AreaTestFixture.h"
#include "areas/playhouse/InitPhase4.h"
#include "areas/playhouse/Phase4.h"
#include "areas/playhouse/Phase4Config.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "frontend/LevelFinishPopup.h"
#include "hud/TopPanel.h"
#include "hud/UpgradePopup.h"
#include "storage/Settings.h"

namespace {

// Runs each scene on a freshly prepared store and drives it by hand: CharacterEntry asks for a
// kid, tick lets the request take effect, advance lets scene time pass. The checks then read the
// scene's public nodes, counters and station table.
class PlayHouseSceneTest : public ektest::AreaTest {
protected:
    // The tables are seeded here and the scene is built later by each test, so a test can
    // overwrite single entries, such as an unlock level or an upgrade status, before it calls
    // build.
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase4();
        // Stored after the seeding, so the flag is true when the scene is built, whatever
        // InitPhase4 wrote.
        ek::Settings::getInstance().setBoolForKey("Phase4Config_HintShow_1", true);
    }

    Phase4* build(int level) { return openPlayScene<Phase4>(4, level); }

    static std::vector<int> kidTags(const Phase4* area) {
        std::vector<int> tags;
        for (Character* kid : area->customersOnStage()) tags.push_back(kid->getTag());
        return tags;
    }

    // A kid of the scene put straight on `point`, as if it had walked there.
    Character* kidAt(Phase4* area, int point) {
        // Goes through the normal entry, so it needs a free waiting point, a level that isn't full
        // and no closing flag. Otherwise no new kid joins the stage and back() does not give the
        // one asked for.
        area->CharacterEntry(0);
        tick();
        Character* kid = area->customersOnStage().back();
        kid->stopAllActions();
        kid->walkStopped = true;
        // The booking the entry made is released before the new one is written, and before
        // setDestination overwrites the old point. In an empty scene kidAt(area, 45) frees 43 and
        // books 45; without this line the kid would hold both.
        area->getStationTable()->setCharacter(kid->getDestination(), nullptr, -1);
        area->getStationTable()->setCharacter(point, kid, kid->getTag());
        kid->setDestination(point);
        return kid;
    }
};

TEST_F(PlayHouseSceneTest, BuildLaysOutHudMapTeacherAndTags) {
    Phase4* area = build(2);
    EXPECT_EQ(CurrentPhase, 4);
    EXPECT_FLOAT_EQ(area->getScaleX(), 0.8f);
    ASSERT_NE(area->getTopPanel(), nullptr);
    EXPECT_EQ(area->getTopPanel()->getLocalZOrder(), 50);
    ASSERT_NE(area->tileMap, nullptr);
    EXPECT_EQ(area->tileMap->getLocalZOrder(), 100);
    EXPECT_NE(area->walkLayer, nullptr);
    Character* teacher = area->getWorker();
    ASSERT_NE(teacher, nullptr);
    EXPECT_EQ(teacher->getRole(), 7);
    EXPECT_EQ(teacher->getLocalZOrder(), 41);
    EXPECT_EQ(teacher->getPosition(), ek::Vec2(677, 147));
    // The first kid gets the next tag, 1001, not the first one.
    EXPECT_EQ(area->getFirstCustomerTag(), 1000);
    EXPECT_EQ(area->getNextCustomerTag(), 1001);
    EXPECT_EQ(area->stationId(area->cashCounter), 1);
    EXPECT_EQ(area->stationId(area->craftTable), 53);
    // Toy ids count up from 24 with the index, so toys[6] is 24 + 6 = 30. Food ids run the other
    // way: foodItems[8] is 33 and foodItems[4] is 37. A node that is no station, like the
    // background, gives -1.
    EXPECT_EQ(area->stationId(area->toys[6]), 30);
    EXPECT_EQ(area->stationId(area->foodItems[8]), 33);
    EXPECT_EQ(area->stationId(area->trampoline), 21);
    EXPECT_EQ(area->stationId(area->background), -1);
    EXPECT_EQ(area->balloons.size(), 70u);
    EXPECT_FALSE(area->isKeyBackEnabled());
    advance(1.1f);
    EXPECT_TRUE(area->isKeyBackEnabled());
}

TEST_F(PlayHouseSceneTest, LockedItemsAreTintedAndLockedStationsHiddenBehindTheirSymbols) {
    Phase4* area = build(1);
    // Toy 1 (24) is open at level 1, toy 2 (25) from level 8: on show but grey.
    EXPECT_TRUE(area->toys[0]->isVisible());
    EXPECT_EQ(area->toys[0]->getColor(), ek::Color3B(255, 255, 255));
    EXPECT_TRUE(area->toys[1]->isVisible());
    EXPECT_EQ(area->toys[1]->getColor(), ek::Color3B(166, 166, 166));
    EXPECT_EQ(area->toys[1]->getPosition(), ek::Vec2(280, 253));
    // Kiwi (37) is open, food 1 (33, from level 6) is dimmed.
    EXPECT_EQ(area->foodItems[4]->getColor(), ek::Color3B(255, 255, 255));
    EXPECT_TRUE(area->foodItems[8]->isVisible());
    EXPECT_EQ(area->foodItems[8]->getColor(), ek::Color3B(110, 110, 110));
    // Craft table (from 4), trampoline (from 16), carpet 2 (from 17): hidden, their symbols show.
    EXPECT_FALSE(area->craftTable->isVisible());
    EXPECT_TRUE(area->craftTableSymbol->isVisible());
    EXPECT_FALSE(area->trampoline->isVisible());
    EXPECT_TRUE(area->trampolineSymbol->isVisible());
    EXPECT_FALSE(area->balloons.front()->isVisible());
    EXPECT_TRUE(area->carpets[0]->isVisible());
    EXPECT_FALSE(area->carpetSymbols[0]->isVisible());
    EXPECT_FALSE(area->carpets[1]->isVisible());
    EXPECT_TRUE(area->carpetSymbols[1]->isVisible());
    EXPECT_FALSE(area->sleepingBeds[1]->isVisible());
    EXPECT_TRUE(area->sleepingBedSymbol->isVisible());
    // Names by upgrade status for the shop.
    EXPECT_EQ(area->carpets[0]->getName(), "P4_Carpet_1_upgrade.png");
    // Both carpets take their name from the same image series. The number follows the stored
    // status: carpets[0] changes from 1 to 2 in the next test, where station 22 is stored with
    // status 2.
    EXPECT_EQ(area->carpets[1]->getName(), "P4_Carpet_1_upgrade.png");
    EXPECT_EQ(area->sleepingBeds[0]->getName(), "P4_Baby_Julo_1_upgrade.png");
    EXPECT_EQ(area->getUpgradePopup(), nullptr);
}

TEST_F(PlayHouseSceneTest, FromLevelThreeTheShopOpensAndPurchasesShowTheirBadge) {
    // Has to be stored before build, because the carpet's name is read straight after it.
    Phase4Config::setUpgradeStatus(22, 2);
    Phase4* area = build(3);
    ASSERT_NE(area->getUpgradePopup(), nullptr);
    EXPECT_EQ(area->getUpgradePopup()->getLocalZOrder(), 50);
    EXPECT_EQ(area->carpets[0]->getName(), "P4_Carpet_2_upgrade.png");
    // Carpet 2 normally opens at level 17, so at level 3 its symbol still covers it. The purchase
    // both shows the badge, the child tagged 55555, and takes the symbol away.
    area->UpgradeAccesories(23);
    EXPECT_TRUE(area->carpets[1]->getChildByTag(55555)->isVisible());
    EXPECT_FALSE(area->carpetSymbols[1]->isVisible());
    area->UpgradeAccesories(32);
    EXPECT_TRUE(area->sleepingBeds[1]->getChildByTag(55555)->isVisible());
    EXPECT_FALSE(area->sleepingBedSymbol->isVisible());
    area->UpgradeAccesories(31);
    EXPECT_TRUE(area->sleepingBeds[0]->getChildByTag(55555)->isVisible());
}

TEST_F(PlayHouseSceneTest, SpawnerSendsKidsToTheWaitingPointsInOrder) {
    Phase4* area = build(2);
    advance(3.7f);  // the level starts at 3.6 s
    EXPECT_EQ(area->getCustomersEntered(), 1);
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    // 3.7 + 5.8 = 9.5 s with one kid still, then 9.9 s with two. The second kid is therefore due
    // between 5.9 and 6.3 s after the start at 3.6 s.
    advance(5.8f);
    EXPECT_EQ(area->getCustomersEntered(), 1);
    advance(0.4f);
    EXPECT_EQ(area->getCustomersEntered(), 2);
    const std::vector<Character*> kids = area->customersOnStage();
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kidTags(area), (std::vector<int>{1001, 1002}));
    EXPECT_EQ(kids[0]->getRole(), 6);
    EXPECT_EQ(kids[0]->getDestination(), 43);
    EXPECT_EQ(kids[1]->getDestination(), 44);
    EXPECT_NE(kids[0]->getActivity(), -1);
}

TEST_F(PlayHouseSceneTest, NoKidAfterClosingWithThePointsFullOrOnceTheLevelIsFull) {
    Phase4* area = build(2);
    area->setClosingFlag();
    area->CharacterEntry(0);
    tick();
    EXPECT_EQ(area->getCustomersEntered(), 0);

    area = build(2);
    // One kid each for the points 43, 44 and 45. The fourth call finds no free point and must
    // leave the count at 3.
    for (int i = 0; i < 3; ++i) {
        area->CharacterEntry(0);
        tick();
    }
    EXPECT_EQ(area->getCustomersEntered(), 3);
    area->CharacterEntry(0);
    tick();
    EXPECT_EQ(area->getCustomersEntered(), 3);

    area = build(1);  // 4 kids at level 1
    for (int i = 0; i < 8; ++i) {
        // Frees the points before each call, so a full queue can't be what stops the entries. Of
        // eight calls only four count, which leaves the level's own limit as the cause.
        for (Character* kid : area->customersOnStage())
            area->getStationTable()->setCharacter(kid->getDestination(), nullptr, -1);
        area->CharacterEntry(0);
        tick();
    }
    EXPECT_EQ(area->getCustomersEntered(), 4);
}

TEST_F(PlayHouseSceneTest, KidWithAnEmptyListLeavesAtOnceUncounted) {
    // Every main activity locked at this level: the lists come out empty.
    for (int need : {16, 20, 22, 31}) Phase4Config::setUnlockLevel(need, 99);
    Phase4* area = build(2);
    area->CharacterEntry(0);
    tick();
    EXPECT_EQ(area->getCustomersEntered(), 0);
    EXPECT_TRUE(area->customersOnStage().empty());
    // The kid used up tag 1001 although it was never counted, so tags can run ahead of
    // getCustomersEntered.
    EXPECT_EQ(area->getNextCustomerTag(), 1002);
}

TEST_F(PlayHouseSceneTest, WaitingQueueMovesUpOnePlaceOnlyOnceTheFrontIsFree) {
    Phase4* area = build(2);
    // 43 free, a kid on 45, none on 44: it moves to 44, then on the next call to 43.
    Character* back = kidAt(area, 45);
    area->RefreshWaiting();
    EXPECT_EQ(back->getDestination(), 44);
    // Set by hand because no scene time passes between the two calls.
    back->walkStopped = true;  // arrived
    area->RefreshWaiting();
    EXPECT_EQ(back->getDestination(), 43);
    back->walkStopped = true;
    // 43 taken, 44 free: the kid on 45 stays.
    Character* last = kidAt(area, 45);
    area->RefreshWaiting();
    EXPECT_EQ(last->getDestination(), 45);
    // A move updates the station table as well as the kid's destination, and the later call leaves
    // the kid at the front in place.
    EXPECT_EQ(area->getStationTable()->getCharacter(43), back);
}

TEST_F(PlayHouseSceneTest, TeacherArrivalTakesTheFrontJobOnly) {
    Phase4* area = build(2);
    // Carpet 22 with nobody on it: the serve fails and the teacher walks on to the next job.
    area->workerJobs = {22, 24};
    Character* teacher = area->getWorker();
    teacher->setDestination(22);
    area->CharacterReachedAtDesination(7, teacher, teacher);
    // A job leaves the list on arrival, not on departure: 22 is gone, while 24 stays listed
    // although the teacher is already walking to it.
    EXPECT_EQ(area->workerJobs, (std::vector<int>{24}));
    // No time has passed since the teacher stood at (677, 147), so the arrival itself puts it on
    // the spot for 22.
    EXPECT_EQ(teacher->getPosition(), ek::Vec2(253, 24));
    EXPECT_EQ(teacher->getDestination(), 24);
    EXPECT_TRUE(teacher->isWalking());
    EXPECT_FALSE(teacher->isDoctorOnWork());
    // With a null last argument the arrival must not use up a job, so 24 stays at the front.
    area->CharacterReachedAtDesination(7, teacher, nullptr);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{24}));
}

TEST_F(PlayHouseSceneTest, LevelEndsOnceEveryKidHasLeftAndOpensOnePopup) {
    Phase4* area = build(2);
    area->CharacterEntry(0);
    tick();
    area->setClosingFlag();
    // The closing flag alone doesn't end the level: with a kid still on stage no popup, tag 11111,
    // may appear.
    advance(0.5f);
    EXPECT_EQ(area->getChildByTag(11111), nullptr);
    // Taking the kid off the stage is enough; the next tick finds the stage empty and opens the
    // popup.
    area->customersOnStage().front()->removeFromParent();
    tick();
    auto* popup = dynamic_cast<LevelFinishPopup*>(area->getChildByTag(11111));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
}

}  // namespace
