// The play-house play loop: the teacher's job queue, the kids' activities, the cash-out and a whole
// level played with taps through the event dispatcher, from the opening show to the finish popup.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "../characters/CharacterTestKit.h"
#include "AreaTestFixture.h"
#include "activities/ActivityPopup.h"
#include "activities/CraftMaking.h"
#include "activities/Paintaing.h"
#include "areas/kidspark/Phase5Config.h"
#include "areas/momcare/Phase2Hint.h"
#include "areas/playhouse/InitPhase4.h"
#include "areas/playhouse/Phase4.h"
#include "areas/playhouse/Phase4Config.h"
#include "areas/playhouse/Phase4Hint.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "frontend/LevelFinishPopup.h"
#include "hud/Balances.h"
#include "hud/TopPanel.h"
#include "players/PlayHousePlayer.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

class PlayHousePlayTest : public ektest::AreaPlayTest<ektest::PlayHousePlayer> {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase4();
        ek::Settings::getInstance().setBoolForKey("Phase4Config_HintShow_1", true);
    }

    Phase4* build(int level) { return openPlayScene<Phase4>(4, level); }

    // A level under way without its spawner.
    Phase4* startLevel(int level) {
        area = build(level);
        advance(4.2f);
        area->unschedule("CustomerSpawner");
        return area;
    }

    // A new kid put at `point` with `needs`, standing still.
    Character* place(int point, const std::vector<int>& needs) {
        area->CharacterEntry(0);
        tick();
        Character* kid = area->customersOnStage().back();
        hold(kid, point);
        kid->setCharacterActivity(needs);
        kid->ShowThinkingPopup({0, 0}, true);  // its need on show, past the thinking dots
        return kid;
    }

    void hold(Character* character, int point) { holdAt(area, character, point, 7); }

    void ready(int item) { readyInStock(area, item); }
};

TEST_F(PlayHousePlayTest, LevelOnePlaysToTheFinishPopup) {
    const int coinsBefore = getTotalCoins();
    area = build(1);
    const bool ended = playToTheEnd(400);
    for (Character* kid : area->customersOnStage())
        ADD_FAILURE() << "kid " << kid->getTag() << " at " << kid->getDestination() << " need "
                      << kid->getActivity() << " walking " << kid->isWalking() << " busy "
                      << kid->isDoctorOnWork();
    ASSERT_TRUE(ended) << "entered " << area->getCustomersEntered() << " jobs " << area->workerJobs.size();
    LevelFinishPopup* popup = finishPopup();
    TopPanel* hud = area->getTopPanel();
    EXPECT_TRUE(popup->isShown());
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    EXPECT_EQ(area->getCustomersEntered(), 4);
    EXPECT_EQ(hud->getTotalCustomerServed(), 4);
    EXPECT_EQ(popup->getServed(), 4);
    EXPECT_EQ(popup->getPercentage(), static_cast<int>(hud->getPercentageOfTopPanel()));
    EXPECT_GE(hud->levelCoinCount, 4 * 10);
    EXPECT_EQ(getTotalCoins() - coinsBefore, hud->levelCoinCount);
}

// --- the teacher's job queue ---

TEST_F(PlayHousePlayTest, KidStillWalkingToTheQueueKeepsHerPlaceWhenTheFrontKidIsSent) {
    startLevel(2);
    // The queue filled kid by kid below, without the level's first kid.
    for (Character* kid : area->customersOnStage()) {
        area->getStationTable()->setCharacter(kid->getDestination(), nullptr, -1);
        kid->removeFromParent();
    }
    const auto comeIn = [this](std::vector<int> needs) {
        area->CharacterEntry(0);
        tick();
        Character* kid = area->customersOnStage().back();
        kid->setCharacterActivity(needs);
        return kid;
    };
    const auto sendFront = [this](Character* kid, int need, ek::Sprite* station) {
        ASSERT_TRUE(runUntil([&] { return kid->getActivity() == need; }, 5));
        ASSERT_TRUE(pickKid(kid));
        tapNode(station);
        ASSERT_EQ(kid->getDestination(), need);
    };
    Character* first = comeIn({22, 24});
    ASSERT_TRUE(runUntil([&] { return !first->isWalking(); }));
    Character* second = comeIn({31});
    ASSERT_TRUE(runUntil([&] { return !second->isWalking(); }));
    // The front kid sent on while a third is on her way to 45: the second moves up, 44 is left free.
    ASSERT_TRUE(runUntil([&] { return first->getActivity() == 22; }, 5));
    Character* third = comeIn({42});
    sendFront(first, 22, area->carpets[0]);
    ASSERT_TRUE(runUntil([&] { return !second->isWalking() && !third->isWalking(); }));
    ASSERT_EQ(third->getDestination(), 45);
    // A fourth kid on her way to the free 44 while the front kid is sent on.
    ASSERT_TRUE(runUntil([&] { return second->getActivity() == 31; }, 5));
    Character* fourth = comeIn({42});
    ASSERT_EQ(fourth->getDestination(), 44);
    sendFront(second, 31, area->sleepingBeds[0]);
    ASSERT_TRUE(fourth->isWalking());
    ASSERT_TRUE(runUntil([&] { return !third->isWalking() && !fourth->isWalking(); }, 5));
    advance(1.0f);
    // Each moved up one place and holds the point she stands on, so no later kid is sent there.
    EXPECT_EQ(fourth->getDestination(), 43);
    EXPECT_EQ(third->getDestination(), 44);
    EXPECT_EQ(area->getConfig()->getCharacter(43), fourth);
    EXPECT_EQ(area->getConfig()->getCharacter(44), third);
}

TEST_F(PlayHousePlayTest, TeacherFetchesTheToyThenServesTheKidOnTheCarpet) {
    startLevel(2);
    Character* kid = place(22, {24, 37});
    Character* teacher = area->getWorker();
    // Toy 1 and then the carpet: the jobs queue in tap order.
    tapNode(area->toys[0]);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{24}));
    EXPECT_TRUE(area->toys[0]->getChildByTag(8989)->isVisible());
    tapCarpetOne();
    EXPECT_EQ(area->workerJobs, (std::vector<int>{24, 22}));
    ASSERT_TRUE(runUntil([&] { return teacher->getDestination() == 24 && !teacher->isWalking(); }));
    EXPECT_FALSE(area->toys[0]->getChildByTag(8989)->isVisible());
    EXPECT_EQ(area->workerJobs, (std::vector<int>{22}));
    // A toy keeps the teacher 1.1 s.
    EXPECT_TRUE(teacher->isDoctorOnWork());
    advance(1.0f);
    EXPECT_TRUE(teacher->isDoctorOnWork());
    ASSERT_TRUE(runUntil([&] { return teacher->getDestination() == 22 && !teacher->isWalking(); }));
    // Served: the toy leaves the panel, the kid is busy until 9.6 s later.
    EXPECT_EQ(teacher->getLocalZOrder(), 41);
    EXPECT_TRUE(area->workerJobs.empty());
    EXPECT_EQ(kid->needs, (std::vector<int>{37}));
    EXPECT_TRUE(kid->isDoctorOnWork());
    EXPECT_FALSE(area->getTopPanel()->isMedicineExist(24));
    advance(0.75f);
    EXPECT_FALSE(teacher->isDoctorOnWork());
    advance(8.7f);
    EXPECT_TRUE(kid->isDoctorOnWork());
    advance(0.3f);
    EXPECT_FALSE(kid->isDoctorOnWork());
}

// A job whose place the map walls off cannot hold up the queue: it is dropped, and the job tapped
// after it runs.
TEST_F(PlayHousePlayTest, AJobTheMapWallsOffIsDroppedAndTheNextJobRuns) {
    startLevel(2);
    Character* teacher = area->getWorker();
    ASSERT_TRUE(runUntil([&] { return workerIdle(); }));
    // The teacher's map, as she reads it for walls, with a wall on toy 1's teacher spot.
    const ek::Vec2 walled = teacher->tileCoordForPosition(area->getConfig()->getDestinationPoints(24, true));
    std::vector<std::string> rows(24, std::string(32, '.'));
    rows[static_cast<std::size_t>(walled.y)][static_cast<std::size_t>(walled.x)] = '#';
    ek::TMXTiledMap* map = chartest::mapFromRows(rows);
    ASSERT_NE(map, nullptr);
    teacher->tileMap = map;
    teacher->tileLayer = map->getLayer("Background");
    ASSERT_TRUE(teacher->isWallAtTileCoord(walled));

    tapNode(area->toys[0]);
    EXPECT_FALSE(teacher->isWalking());
    EXPECT_TRUE(area->workerJobs.empty());
    tapCarpetOne();
    EXPECT_EQ(area->workerJobs, (std::vector<int>{22}));
    EXPECT_TRUE(teacher->isWalking());
    ASSERT_TRUE(runUntil([&] { return area->workerJobs.empty() && workerIdle(); }, 10));
    EXPECT_EQ(teacher->getDestination(), 22);
}

TEST_F(PlayHousePlayTest, ServingACarpetBeforeTheItemIsReadyFailsAndTheNextJobRuns) {
    startLevel(2);
    Character* kid = place(22, {24});
    Character* teacher = area->getWorker();
    area->workerJobs = {22, 24};
    area->ServantActivity();
    ASSERT_TRUE(runUntil([&] { return teacher->getDestination() == 24; }));
    EXPECT_EQ(kid->needs, (std::vector<int>{24}));
    EXPECT_FALSE(kid->isDoctorOnWork());
}

TEST_F(PlayHousePlayTest, ServedItemsRaiseTheirCounters) {
    struct Row {
        int need;
        int milk, feed, fruit;
    };
    const Row rows[] = {{35, 1, 1, 0}, {37, 0, 1, 1}, {40, 0, 1, 0}, {24, 0, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.need);
        ek::Settings::getInstance().setIntegerForKey("addAchivementServed100Milk", 0);
        startLevel(2);
        const int milk = counter("addAchivementServed100Milk");
        const int feed = counter("addAchivementFeed150");
        const int fruit = counter("addAchivementServed100Fruit");
        place(22, {row.need});
        ready(row.need);
        Character* teacher = area->getWorker();
        hold(teacher, 22);
        area->ServantAction(teacher);
        EXPECT_EQ(counter("addAchivementServed100Milk") - milk, row.milk);
        EXPECT_EQ(counter("addAchivementFeed150") - feed, row.feed);
        EXPECT_EQ(counter("addAchivementServed100Fruit") - fruit, row.fruit);
    }
}

TEST_F(PlayHousePlayTest, FoodIsFetchedInAFifthOfASecond) {
    startLevel(6);
    Character* teacher = area->getWorker();
    hold(teacher, 33);
    area->ServantAction(teacher);
    EXPECT_TRUE(teacher->isDoctorOnWork());
    advance(0.25f);
    EXPECT_FALSE(teacher->isDoctorOnWork());
}

// Every carpet serve: the teacher is free 0.7 s after it, the kid plays for its item's own time and
// then shows her next need.
TEST_F(PlayHousePlayTest, EachCarpetServeKeepsTheKidBusyForItsItemsTime) {
    const struct {
        int need;
        float kidTime;
    } rows[] = {{24, 9.6f},  {25, 9.6f}, {26, 10.6f}, {27, 6.6f}, {28, 8.6f},
                {29, 10.6f}, {30, 6.6f}, {33, 4.2f},  {34, 4.2f}, {35, 4.6f},
                {36, 3.6f},  {37, 3.6f}, {38, 3.6f},  {39, 3.6f}, {40, 4.6f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.need);
        startLevel(2);
        Character* kid = place(22, {row.need, 42});
        ready(row.need);
        Character* teacher = area->getWorker();
        hold(teacher, 22);
        area->ServantAction(teacher);
        EXPECT_EQ(kid->needs, (std::vector<int>{42}));
        EXPECT_FALSE(area->getTopPanel()->isMedicineExist(row.need));
        EXPECT_TRUE(kid->isDoctorOnWork());
        EXPECT_TRUE(teacher->isDoctorOnWork());
        advance(0.6f);
        EXPECT_TRUE(teacher->isDoctorOnWork());
        advance(0.2f);
        EXPECT_FALSE(teacher->isDoctorOnWork());
        advance(row.kidTime - 0.9f);
        EXPECT_TRUE(kid->isDoctorOnWork());
        advance(0.2f);
        EXPECT_FALSE(kid->isDoctorOnWork());
        EXPECT_EQ(kid->getDestination(), 22);
    }
}

TEST_F(PlayHousePlayTest, ToysAndJuiceAreFetchedIn1_1Seconds) {
    for (int item : {24, 30, 40}) {
        SCOPED_TRACE(item);
        startLevel(2);
        Character* teacher = area->getWorker();
        area->getTopPanel()->addItemInStock(item);
        hold(teacher, item);
        area->ServantAction(teacher);
        advance(1.0f);
        EXPECT_TRUE(teacher->isDoctorOnWork());
        EXPECT_TRUE(area->getTopPanel()->isMedicineExist(item));  // ready 0.5 s after the arrival
        advance(0.2f);
        EXPECT_FALSE(teacher->isDoctorOnWork());
    }
}

TEST_F(PlayHousePlayTest, SleepTrampolineAndBathroomEndOnTimeWithTheNextNeedOrThePayQueue) {
    startLevel(16);
    // The cradle: asleep for 6 s, then her next need.
    Character* sleeper = place(31, {31, 42});
    area->KidsAction(sleeper);
    advance(5.9f);
    EXPECT_TRUE(sleeper->isDoctorOnWork());
    advance(0.2f);
    EXPECT_FALSE(sleeper->isDoctorOnWork());
    // The trampoline with a need left: her bubble shows it after 8 s, she stays.
    Character* jumper = place(21, {21, 42});
    area->KidsAction(jumper);
    EXPECT_EQ(jumper->needs, (std::vector<int>{42}));
    EXPECT_FALSE(jumper->bubble->isVisible() && jumper->bubble->popupBack->getScaleY() >= 1.0f);
    advance(8.1f);
    EXPECT_TRUE(jumper->bubble->isVisible());
    EXPECT_EQ(jumper->getDestination(), 21);
    // The bathroom as her last need: out after 5 s and off to pay.
    Character* last = place(41, {41});
    area->KidsAction(last);
    advance(4.9f);
    EXPECT_EQ(last->getDestination(), 41);
    EXPECT_FALSE(last->isVisible());
    advance(0.2f);
    EXPECT_TRUE(last->isVisible());
    EXPECT_TRUE(last->getDestination() >= 2 && last->getDestination() <= 6) << last->getDestination();
}

// --- the kids' activities ---

TEST_F(PlayHousePlayTest, CraftSeatOpensPaintingBelowLevelTwentyAndCraftOnOddDrawsFrom) {
    struct Row {
        int level;
        uint32_t draw;
        bool craft;
    };
    for (const Row& row : {Row{19, 1, false}, Row{20, 1, true}, Row{20, 2, false}}) {
        SCOPED_TRACE(row.level);
        startLevel(row.level);
        Character* kid = place(12, {16, 31});
        const ek::RandomSource seeded = ek::Random::setSource({});
        std::vector<uint32_t> draws(400, 0);
        draws[0] = row.draw;
        scriptRandom(draws);
        area->KidsAction(kid);
        ek::Random::setSource(seeded);
        ek::Node* popup = area->getChildByTag(111111);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getLocalZOrder(), 10000);
        EXPECT_EQ(dynamic_cast<CraftMaking*>(popup) != nullptr, row.craft);
        EXPECT_EQ(dynamic_cast<Paintaing*>(popup) != nullptr, !row.craft);
        EXPECT_EQ(kid->needs, (std::vector<int>{31}));
    }
    // The report of a kid that has gone changes nothing; one with needs left shows its bubble.
    area->DoneKidsActivity(nullptr);
    Character* kid = area->customersOnStage().back();
    kid->setDoctorOnWork(true);
    area->DoneKidsActivity(kid);
    EXPECT_FALSE(kid->isDoctorOnWork());
    EXPECT_EQ(kid->getDestination(), 12);
}

TEST_F(PlayHousePlayTest, CraftTablePicksTheFirstFreeSeatAndTheTrampolineItsFreeHalf) {
    startLevel(16);
    place(12, {16});
    place(17, {16});
    Character* kid = place(43, {16});
    area->moveQueueCustomers = {kid};
    area->moveQueuePoints = {53};
    area->KidsActivity();
    EXPECT_EQ(kid->getDestination(), 14);
    place(20, {20});
    Character* jumper = place(44, {20});
    area->moveQueueCustomers = {jumper};
    area->moveQueuePoints = {20};
    area->KidsActivity();
    EXPECT_EQ(jumper->getDestination(), 21);
    Character* third = place(45, {20});
    hold(jumper, 21);
    area->moveQueueCustomers = {third, nullptr};
    area->moveQueuePoints = {20, 20};
    area->KidsActivity();
    EXPECT_NE(third->getDestination(), 20);
    EXPECT_NE(third->getDestination(), 21);
    area->KidsActivity();  // a null kid is dropped
    EXPECT_TRUE(area->moveQueueCustomers.empty());
}

TEST_F(PlayHousePlayTest, CraftSeatsThirteenAndFourteenMirrorTheSideView) {
    for (int seat : {13, 14}) {
        SCOPED_TRACE(seat);
        startLevel(16);
        Character* kid = place(seat, {seat});
        area->KidsAction(kid);
        ASSERT_NE(kid->side, nullptr);
        EXPECT_TRUE(kid->side->isVisible());
        EXPECT_FLOAT_EQ(kid->side->getScaleX(), -1.0f);
    }
}

TEST_F(PlayHousePlayTest, KidPickedForACarpetStaysQueuedWhenABedTrampolineOrBathroomIsTapped) {
    area = build(16);
    ASSERT_TRUE(closeUpgradePopup());
    ASSERT_TRUE(runUntil([&] { return !area->customersOnStage().empty(); }, 10));
    area->unschedule("CustomerSpawner");
    Character* kid = area->customersOnStage().front();
    kid->setCharacterActivity({22});
    ASSERT_TRUE(runUntil([&] {
        return kid->getDestination() == 43 && !kid->isWalking() && kid->getActivity() == 22 &&
               kid->bubble->popupBack->getScaleX() == 1.0f;
    }));
    const struct {
        const char* name;
        ek::Sprite* station;
    } stations[] = {{"bed 1", area->sleepingBeds[0]},
                    {"bed 2", area->sleepingBeds[1]},
                    {"trampoline", area->trampolineBack},
                    {"bathroom", area->bathrooms[0]},
                    {"toilet", area->bathrooms[1]}};
    for (const auto& row : stations) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(pickKid(kid));
        tapNode(row.station);
        advance(0.5f);
        EXPECT_EQ(kid->getDestination(), 43);
        EXPECT_EQ(kid->needs, (std::vector<int>{22}));
    }
}

TEST_F(PlayHousePlayTest, TrampolineKidWithNothingLeftGoesToPayEightSecondsLater) {
    startLevel(16);
    Character* kid = place(20, {20});
    area->KidsAction(kid);
    EXPECT_EQ(kid->getActivity(), -1);
    EXPECT_EQ(kid->getLocalZOrder(), 38);
    advance(7.9f);
    EXPECT_EQ(kid->getDestination(), 20);
    advance(0.2f);
    EXPECT_TRUE(kid->getDestination() >= 2 && kid->getDestination() <= 6) << kid->getDestination();
}

TEST_F(PlayHousePlayTest, KidPickedMidJumpAndSentToBedWakesWithHerNextNeed) {
    area = build(16);
    ASSERT_TRUE(closeUpgradePopup());
    // The level's first kid, given the trampoline, a nap and a carpet before she reaches the queue.
    ASSERT_TRUE(runUntil([&] { return !area->customersOnStage().empty(); }, 10));
    area->unschedule("CustomerSpawner");
    Character* kid = area->customersOnStage().front();
    kid->setCharacterActivity({20, 31, 22});
    ASSERT_TRUE(runUntil([&] {
        return kid->getDestination() == 43 && !kid->isWalking() && kid->getActivity() == 20 &&
               kid->bubble->popupBack->getScaleX() == 1.0f;
    }));
    ASSERT_TRUE(sendKid(kid, 20));
    ASSERT_TRUE(runUntil([&] { return kid->getDestination() == 20 && !kid->isWalking(); }));
    // Two seconds into her 8 s of jumping she is picked and sent to the free bed.
    advance(2.0f);
    ASSERT_TRUE(sendKid(kid, 31));
    ASSERT_TRUE(runUntil([&] { return kid->getDestination() == 31 && !kid->isWalking(); }));
    ASSERT_TRUE(kid->isDoctorOnWork());
    ASSERT_TRUE(runUntil([&] { return !kid->isDoctorOnWork(); }, 7.0f));
    advance(3.0f);
    // Awake on the bed with the carpet to come, not in the pay queue with it still to do.
    EXPECT_EQ(kid->getDestination(), 31);
    EXPECT_EQ(kid->needs, (std::vector<int>{22}));
    EXPECT_EQ(kid->getActivity(), 22);
}

TEST_F(PlayHousePlayTest, BathroomDoorClockAndTheKidComingOut) {
    startLevel(2);
    const int baths = counter("addAchivementBabyBath50");
    Character* kid = place(42, {42, 22});
    area->KidsAction(kid);
    EXPECT_EQ(kid->needs, (std::vector<int>{22}));
    EXPECT_FALSE(kid->isVisible());
    EXPECT_TRUE(area->doorClocks[0]->isVisible());
    EXPECT_EQ(counter("addAchivementBabyBath50"), baths + 1);
    advance(5.05f);
    EXPECT_TRUE(kid->isVisible());
    EXPECT_FALSE(area->doorClocks[0]->isVisible());
    // The door open while she comes out.
    EXPECT_EQ(area->bathroomDoors[0]->getTexture(),
              ek::Sprite::create("P4_BathRoom_Door_2_1.png")->getTexture());
    EXPECT_EQ(kid->needs, (std::vector<int>{22}));  // its next need, not off to pay
    EXPECT_EQ(kid->getDestination(), 42);
    advance(1.0f);
    EXPECT_EQ(area->bathroomDoors[0]->getTexture(),
              ek::Sprite::create("P4_BathRoom_Door_1_1.png")->getTexture());
}

// A kid in the bathroom is out of sight for its five seconds: a tap where she stood picks nobody, and
// a carpet tapped next is the teacher's job, not a walk of the unseen kid out of the bathroom.
TEST_F(PlayHousePlayTest, AKidOutOfSightInTheBathroomCannotBePickedByATapWhereSheStood) {
    startLevel(2);
    Character* kid = place(42, {42, 22});
    const ek::Rect stood = worldBox(kid->front);
    area->KidsAction(kid);
    ASSERT_FALSE(kid->isVisible());
    advance(1.0f);
    tapAt(ek::Vec2(stood.getMidX(), stood.getMidY()));
    EXPECT_EQ(area->getSelectedCustomer(), nullptr);
    EXPECT_NE(area->selectedCustomerTag, kid->getTag());
    tapCarpetOne();
    EXPECT_EQ(kid->getDestination(), 42);
    EXPECT_FALSE(kid->isWalking());
    advance(4.1f);
    EXPECT_TRUE(kid->isVisible());
    EXPECT_EQ(kid->getDestination(), 42);
    EXPECT_EQ(kid->needs, (std::vector<int>{22}));
}

// The painting and the craft report at once: a kid with nothing left walks to pay. Quick taps on her
// and on the craft table right after the popup closes open no second popup; she pays once.
TEST_F(PlayHousePlayTest, TapsRightAfterACraftTablePopupClosesOpenNoSecondPopupAndSendHerToPayOnce) {
    for (bool craft : {false, true}) {
        SCOPED_TRACE(craft ? "craft" : "painting");
        startLevel(craft ? 20 : 19);
        closeUpgradePopup();
        for (Character* first : area->customersOnStage()) {
            area->getStationTable()->setCharacter(first->getDestination(), nullptr, -1);
            first->removeFromParent();
        }
        Character* kid = place(12, {16});
        const ek::RandomSource seeded = ek::Random::setSource({});
        std::vector<uint32_t> draws(400, 0);
        draws[0] = craft ? 1 : 2;
        scriptRandom(draws);
        area->KidsAction(kid);
        ek::Random::setSource(seeded);
        ASSERT_NE(openPopup(), nullptr);
        ASSERT_TRUE(runUntil([&] { return openPopup() == nullptr; }, 21));  // its time runs out
        tapNode(kid->side);
        tapNode(area->craftTable);
        tapNode(kid->side);
        EXPECT_FALSE(heldWithin([&] { return openPopup() != nullptr; }, 3));
        ASSERT_TRUE(runUntil([&] { return !kid->isWalking() && kid->getActivity() == 98; }, 10));
        const int queued = kid->getDestination();
        ASSERT_TRUE(cashOut());
        const ek::WeakPtr<Character> leaving(kid);
        EXPECT_TRUE(runUntil([&] { return leaving.get() == nullptr; }, 20));
        EXPECT_EQ(area->getTopPanel()->getTotalCustomerServed(), 1);
        EXPECT_FALSE(area->getConfig()->getCharacter(queued));
    }
}

// While a kid plays with a toy on a carpet she is being served: a tap on her carpet then gives her
// nothing more. Her next toy is given once her bubble shows it, and she then queues to pay once.
TEST_F(PlayHousePlayTest, ATapOnHerCarpetWhileAKidPlaysGivesHerNothingUntilHerNextToyShows) {
    startLevel(2);
    for (Character* first : area->customersOnStage()) {
        area->getStationTable()->setCharacter(first->getDestination(), nullptr, -1);
        first->removeFromParent();
    }
    Character* kid = place(22, {24, 30});
    Character* teacher = area->getWorker();
    ready(24);
    ready(30);
    tapCarpetOne();
    ASSERT_TRUE(runUntil([&] { return kid->isDoctorOnWork(); }, 10));
    ASSERT_TRUE(runUntil([&] { return !teacher->isDoctorOnWork(); }, 2));
    tapCarpetOne();
    advance(2.0f);
    EXPECT_EQ(kid->needs, (std::vector<int>{30}));
    EXPECT_TRUE(area->getTopPanel()->isMedicineExist(30));
    ASSERT_TRUE(runUntil([&] { return !kid->isDoctorOnWork() && kid->getActivity() == 30 && workerIdle(); }, 15));
    tapCarpetOne();
    ASSERT_TRUE(runUntil([&] { return !kid->isWalking() && kid->getActivity() == 98; }, 20));
    advance(2.0f);
    EXPECT_EQ(kid->getDestination(), 2);
    EXPECT_EQ(area->getConfig()->getCharacter(2), kid);
    EXPECT_EQ(area->getConfig()->getCharacter(3), nullptr);
}

TEST_F(PlayHousePlayTest, KidLeavingWhileTheCradleRocksIsNotTouchedAfterwards) {
    startLevel(2);
    Character* kid = place(31, {31, 42});
    area->KidsAction(kid);
    EXPECT_TRUE(kid->isDoctorOnWork());
    kid->removeFromParent();
    advance(6.5f);  // the cradle's rock ends with the kid gone
    EXPECT_FLOAT_EQ(area->sleepingBeds[0]->getRotation(), 0.0f);
    // A kid that stays wakes with its next need.
    Character* sleeper = place(32, {32, 42});
    area->KidsAction(sleeper);
    advance(6.1f);
    EXPECT_FALSE(sleeper->isDoctorOnWork());
    EXPECT_EQ(sleeper->needs, (std::vector<int>{42}));
    EXPECT_EQ(sleeper->getDestination(), 32);
}

// --- the cash-out ---

TEST_F(PlayHousePlayTest, CashOutPaysEveryWaitingKidHalfASecondApartWithOneCombo) {
    startLevel(2);
    const int combos = counter("addAchivementCashOutCombo4");
    Character* first = place(2, {98});
    Character* second = place(54, {98});
    place(3, {22});  // still has a need: not paid
    Character* teacher = area->getWorker();
    hold(teacher, 1);
    area->CoinCollect();
    EXPECT_EQ(counter("addAchivementCashOutCombo4"), combos + 1);
    EXPECT_TRUE(teacher->isDoctorOnWork());
    tick();
    EXPECT_EQ(area->getTopPanel()->getTotalCustomerServed(), 1);
    advance(0.5f);
    EXPECT_EQ(area->getTopPanel()->getTotalCustomerServed(), 2);
    EXPECT_TRUE(teacher->isDoctorOnWork());
    advance(0.55f);
    EXPECT_FALSE(teacher->isDoctorOnWork());
    (void)first;
    (void)second;
    // Away from the counter nothing happens.
    hold(teacher, 22);
    area->CoinCollect();
    EXPECT_FALSE(teacher->isDoctorOnWork());
}

// The queue pays by place, 2, 3, 4, 5, 6, 54, 55, not in the order the kids came: all seven 0.5 s
// apart, the teacher free again at 3.5 s, and one combo for the visit.
TEST_F(PlayHousePlayTest, CashOutPaysTheSevenPlacesInPlaceOrderWhoeverCameFirst) {
    // Level 10, for a kid on every place: past its shop and opening show.
    area = build(10);
    ASSERT_TRUE(closeUpgradePopup());
    advance(4.2f);
    area->unschedule("CustomerSpawner");
    const int combos = counter("addAchivementCashOutCombo4");
    std::map<int, ek::RefPtr<Character>> at;
    for (int point : {55, 4, 2, 54, 6, 3, 5}) at[point] = place(point, {98});
    Character* teacher = area->getWorker();
    hold(teacher, 1);
    tapNode(area->cashCounter);
    EXPECT_EQ(counter("addAchivementCashOutCombo4"), combos + 1);
    const int order[] = {2, 3, 4, 5, 6, 54, 55};
    tick();
    for (int paid = 1; paid <= 7; ++paid) {
        SCOPED_TRACE(paid);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(area->hasPaid(at[order[i]].get()), i < paid) << order[i];
        EXPECT_EQ(area->getTopPanel()->getTotalCustomerServed(), paid);
        EXPECT_TRUE(teacher->isDoctorOnWork());
        if (paid < 7) advance(0.5f);
    }
    advance(0.45f);  // 3.47 s
    EXPECT_TRUE(teacher->isDoctorOnWork());
    advance(0.05f);
    EXPECT_FALSE(teacher->isDoctorOnWork());
    EXPECT_EQ(counter("addAchivementCashOutCombo4"), combos + 1);
}

// The counter tapped again while the kid just paid still stands in her place (her bubble shrinks for
// 0.8 s): the next visit passes her by, so the kid who came next pays at once, alone, without a combo,
// and the teacher is free half a second later.
TEST_F(PlayHousePlayTest, KidStillInPlaceAfterPayingIsPassedByByTheNextVisit) {
    startLevel(2);
    const int combos = counter("addAchivementCashOutCombo4");
    TopPanel* hud = area->getTopPanel();
    Character* teacher = area->getWorker();
    hold(teacher, 1);
    ek::RefPtr<Character> first(place(2, {98}));
    tapNode(area->cashCounter);
    tick();
    EXPECT_EQ(hud->getTotalCustomerServed(), 1);
    ek::RefPtr<Character> second(place(3, {98}));
    tapNode(area->cashCounter);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{1}));  // waits for the first visit's end
    advance(0.55f);
    ASSERT_EQ(area->getConfig()->getCharacter(2), first.get());
    EXPECT_TRUE(area->workerJobs.empty());
    EXPECT_EQ(hud->getTotalCustomerServed(), 2);
    EXPECT_TRUE(area->hasPaid(second.get()));
    EXPECT_EQ(counter("addAchivementCashOutCombo4"), combos);
    advance(0.45f);  // 0.5 s into the second visit
    EXPECT_FALSE(teacher->isDoctorOnWork());
    advance(1.0f);
    EXPECT_EQ(hud->getTotalCustomerServed(), 2);  // nobody paid twice
}

// A kid still on her way to a cash-queue place when the cash-out starts is not counted: the kid
// waiting pays alone, without a combo, the teacher is free half a second later, and the walker waits
// for the next visit.
TEST_F(PlayHousePlayTest, KidStillWalkingToTheQueueWaitsForTheNextVisit) {
    startLevel(2);
    const int combos = counter("addAchivementCashOutCombo4");
    TopPanel* hud = area->getTopPanel();
    Character* teacher = area->getWorker();
    hold(teacher, 1);
    place(2, {98});
    ek::RefPtr<Character> walker(place(22, {}));
    walker->GoToCashCounter();
    ASSERT_TRUE(walker->isWalking());
    tapNode(area->cashCounter);
    EXPECT_EQ(counter("addAchivementCashOutCombo4"), combos);
    advance(0.45f);
    EXPECT_TRUE(teacher->isDoctorOnWork());
    advance(0.1f);
    EXPECT_FALSE(teacher->isDoctorOnWork());
    ASSERT_TRUE(runUntil([&] { return !walker->isWalking(); }, 10));
    advance(1.0f);
    EXPECT_EQ(walker->getDestination(), 3);
    EXPECT_EQ(hud->getTotalCustomerServed(), 1);
    EXPECT_FALSE(area->hasPaid(walker.get()));
    tapNode(area->cashCounter);
    tick();
    EXPECT_EQ(hud->getTotalCustomerServed(), 2);
}

// The teacher's cross pose once a job is over: mirrored after a cash-out, not after a fetch or a
// serve that found no kid.
TEST_F(PlayHousePlayTest, TheTeachersCrossPoseAfterACashOutIsMirroredAndAfterAFetchOrFailedServeNot) {
    enum Job { kCashOut, kToy, kEmptyCarpet };
    const struct {
        Job job;
        bool mirrored;
    } rows[] = {{kCashOut, true}, {kToy, false}, {kEmptyCarpet, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.job);
        startLevel(2);
        Character* teacher = area->getWorker();
        ASSERT_TRUE(runUntil([&] { return workerIdle(); }));
        if (row.job == kCashOut) {
            hold(teacher, 1);
            place(2, {98});
            tapNode(area->cashCounter);
        } else if (row.job == kToy) {
            tapNode(area->toys[0]);
        } else {
            tapCarpetOne();
        }
        ASSERT_FALSE(workerIdle());
        ASSERT_TRUE(runUntil([&] { return workerIdle(); }, 15));
        ASSERT_NE(teacher->extraPose, nullptr);
        EXPECT_TRUE(teacher->extraPose->isVisible());
        EXPECT_EQ(teacher->extraPose->isFlippedX(), row.mirrored);
    }
}

TEST_F(PlayHousePlayTest, PowerServesEveryoneButLeavesThoseAlreadyPayingInPlace) {
    startLevel(2);
    Character* paying = place(2, {98});
    Character* seated = place(22, {22, 24});
    area->DirectCustomerToCashCounter();
    EXPECT_EQ(paying->getActivity(), 98);
    EXPECT_EQ(seated->getActivity(), -1);
    advance(1.1f);
    EXPECT_EQ(paying->getDestination(), 2);
    EXPECT_NE(seated->getDestination(), 22);
    EXPECT_TRUE(seated->getDestination() >= 3 && seated->getDestination() <= 6) << seated->getDestination();
}

// A kid whose bubble still shows its thinking dots names no need yet: the power does all her needs
// all the same, so she pays at the cash queue instead of asking there for her first station.
TEST_F(PlayHousePlayTest, PowerDoesEveryNeedOfAKidStillThinking) {
    PowerUp = 1;
    startLevel(2);
    TopPanel* hud = area->getTopPanel();
    ASSERT_NE(hud->powerButton, nullptr);
    ek::RefPtr<Character> kid(place(43, {31, 22, 41}));
    kid->ShowThinkingPopup({0, 0}, false);
    ASSERT_EQ(kid->getActivity(), -1);
    tapNode(hud->powerButton);
    EXPECT_TRUE(kid->needs.empty());
    advance(1.1f);
    ASSERT_TRUE(runUntil([&] { return !kid->isWalking(); }, 10));
    advance(0.5f);
    EXPECT_TRUE(kid->getDestination() >= 2 && kid->getDestination() <= 6) << kid->getDestination();
    EXPECT_EQ(kid->getActivity(), 98);
    hold(area->getWorker(), 1);
    tapNode(area->cashCounter);
    tick();
    EXPECT_EQ(hud->getTotalCustomerServed(), 1);
}

// --- the tutorial ---

TEST_F(PlayHousePlayTest, ShowHintShowsTheTutorialsNextStepWhateverItsArgument) {
    ek::Settings::getInstance().setBoolForKey("Phase4Config_HintShow_1", false);
    area = build(1);
    ASSERT_TRUE(
        runUntil([this] { return area->isTutorialActive() && !area->customersOnStage().empty(); }, 5));
    Phase4Hint* hint = area->getHint();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(
        runUntil([&] { return hint->isVisible() && hint->stepLabel->getString() == "Tap on the baby"; }));
    hint->hideHint();
    advance(0.5f);
    ASSERT_FALSE(hint->isVisible());
    area->ShowHint(99);
    ASSERT_TRUE(runUntil([&] { return hint->isVisible(); }, 1));
    EXPECT_EQ(hint->stepLabel->getString(), "Tap on the carpet");

    hint->hideHint();
    area->setTutorialActive(false);
    area->ShowHint(1);
    advance(0.5f);
    EXPECT_FALSE(hint->isVisible());
}

// The factories nothing calls: each gives a scene holding its layer.
TEST_F(PlayHousePlayTest, UncalledSceneFactoriesHoldTheirLayer) {
    const auto holds = [](ek::Scene* scene, auto* typeTag) {
        using T = std::remove_pointer_t<decltype(typeTag)>;
        if (!scene || scene->getChildrenCount() != 1) return false;
        return dynamic_cast<T*>(scene->getChildren().front()) != nullptr;
    };
    EXPECT_TRUE(holds(Phase4Config::createScene(), static_cast<Phase4Config*>(nullptr)));
    EXPECT_TRUE(holds(Phase5Config::createScene(), static_cast<Phase5Config*>(nullptr)));
    EXPECT_TRUE(holds(Phase2Hint::createScene(), static_cast<Phase2Hint*>(nullptr)));
}

TEST_F(PlayHousePlayTest, TutorialGuidesTheFirstKidByTapsThroughItsNineSteps) {
    ek::Settings::getInstance().setBoolForKey("Phase4Config_HintShow_1", false);
    area = build(1);
    ASSERT_TRUE(
        runUntil([this] { return area->isTutorialActive() && !area->customersOnStage().empty(); }, 5));
    EXPECT_TRUE(ek::Settings::getInstance().getBoolForKey("Phase4Config_HintShow_1"));
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    Character* kid = area->customersOnStage().front();
    EXPECT_EQ(kid->needs, (std::vector<int>{22, 24, 37, 40}));
    Phase4Hint* hint = area->getHint();
    ASSERT_NE(hint, nullptr);
    const auto step = [hint](const char* text) {
        return hint->isVisible() && hint->stepLabel->getString() == text && hint->tapArmed;
    };
    ASSERT_TRUE(runUntil([&] { return step("Tap on the baby"); }));
    tapAt(hint->convertToWorldSpace(hint->spotStencil->getPosition()));  // the spot lies on the kid
    EXPECT_EQ(area->getSelectedCustomer(), kid);
    // The next step 0.2 s later, with no tap between.
    ASSERT_TRUE(runUntil([&] { return step("Tap on the carpet"); }, 0.3f));
    tapCarpetOne();
    const struct {
        ek::Sprite* item;
        const char* text;
    } items[] = {{area->toys[0], "Go and take the right toy"},
                 {area->foodItems[4], "Take the right fruit"},
                 {area->foodItems[1], "Tap on the milk shake maker"}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.text);
        ASSERT_TRUE(runUntil([&] { return step(item.text); }));
        tapNode(item.item);
        ASSERT_TRUE(runUntil([&] { return step("Tap on the carpet"); }));
        tapCarpetOne();
    }
    ASSERT_TRUE(runUntil([&] { return step("Now cash out the kid at the cash counter"); }));
    EXPECT_EQ(kid->getDestination(), 2);
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    EXPECT_EQ(area->getCustomersEntered(), 1);
    tapNode(area->cashCounter);
    EXPECT_FALSE(area->isTutorialActive());
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    ASSERT_TRUE(runUntil([&] { return area->getTopPanel()->getTotalCustomerServed() == 1; }));
    EXPECT_EQ(area->getCustomersEntered(), 2);
    // The rest of the level, then its end.
    ASSERT_TRUE(playToTheEnd(400));
    EXPECT_EQ(area->getTopPanel()->getTotalCustomerServed(), 4);
}

TEST_F(PlayHousePlayTest, TheOverlayShowsItsStepAFifthOfASecondLaterAndShutsItsSpotAsTimed) {
    area = build(2);
    Phase4Hint* hint = Phase4Hint::create();
    area->addChild(hint, 1000000);
    hint->setActivityList({22, 1});
    hint->hideHint();
    // Swallowing again 0.03 s after a tap let through, the spot re-armed 1.5 s after that.
    checkHintTimings(hint, ek::Vec2(322, 67), area->touchLocation, 0.2f, 0.03f, 1.53f);
}

TEST_F(PlayHousePlayTest, TheToyStepTurnsTheSpotAndItsRingAndTheNextStepTurnsThemBack) {
    area = build(2);
    Phase4Hint* hint = Phase4Hint::create();
    area->addChild(hint, 1000000);
    hint->setActivityList({22, 24, 22});
    hint->hideHint();
    const float turns[] = {0.0f, 403.72f, 0.0f};
    for (float turn : turns) {
        SCOPED_TRACE(turn);
        hint->showHint();
        ASSERT_TRUE(runUntil([&] { return hint->isVisible(); }, 1));
        tick();
        EXPECT_FLOAT_EQ(hint->spotStencil->getRotation(), turn);
        EXPECT_FLOAT_EQ(hint->spotRing->getRotation(), turn);
        EXPECT_FLOAT_EQ(hint->spotCutout->getRotation(), turn);
        hint->hideHint();
    }
}

}  // namespace
