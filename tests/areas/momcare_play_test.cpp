// The mom care play loop: level 1 played with taps through the event dispatcher, the spawner, the
// servant's job queue, the cash-out and the level end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AreaTestFixture.h"
#include "areas/momcare/InitPhase2.h"
#include "areas/momcare/Phase2.h"
#include "areas/momcare/Phase2Config.h"
#include "areas/momcare/Phase2Hint.h"
#include "audio/AudioEngine.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "frontend/LevelFinishPopup.h"
#include "frontend/PauseScreen.h"
#include "hud/Balances.h"
#include "hud/TopPanel.h"
#include "players/MomCarePlayer.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

// Fixture that builds the scene and puts characters where a test needs them, in place of waiting
// for their walks. The helpers work on the scene stored in `area`, so a test that builds a scene
// itself must assign it there first. Most tests call startLevel, stop the spawner, set mothers
// with place, hold or seat, and then move time on with tick, advance or runUntil.
class MomCarePlayTest : public ektest::AreaPlayTest<ektest::MomCarePlayer> {
protected:
    // The tables are seeded before the test body runs, so that a test's own setUpgradeStatus calls
    // are laid over the seeded values and not overwritten by them.
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase2();
    }

    // Returns the scene without storing it. The opening has not run yet, which suits tests of the
    // tutorial and of entries made before play starts.
    Phase2* build(int level) { return openPlayScene<Phase2>(2, level); }

    // Play under way without the tutorial; the opening has run.
    // From level 3 on every offered station is fully upgraded, so the shop closes unseen.
    Phase2* startLevel(int level) {
        // Set before the scene is built, so that the opening leads straight into play and the
        // clock starts without a tutorial to wait for.
        ek::Settings::getInstance().setBoolForKey("Phase2Config_HintShow_1", true);
        if (level >= 3) {
            for (int type : {8, 9, 10, 18, 28, 29, 30, 31}) Phase2Config::setUpgradeStatus(type, 3);
        }
        area = build(level);
        advance(3.7f);
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot stand
        // in a function that returns the scene.
        EXPECT_TRUE(runUntil([this] { return area->getTopPanel()->isClockRunning(); }, 1));
        return area;
    }

    // `place`, then her arrival there, until her bubble shows her next need.
    // A level with no customer coming and the first ones taken off the stage.
    void startEmptyLevel(int level) {
        startLevel(level);
        // The spawner is stopped before the stage is cleared, or it could send somebody new into
        // the emptied level.
        area->unschedule("CustomerSpawner");
        for (Character* first : area->customersOnStage()) {
            // Her point is freed by hand, with a null character and the tag -1, so that the
            // mothers a test places later find it empty.
            area->getStationTable()->setCharacter(first->getDestination(), nullptr, -1);
            first->removeFromParent();
        }
    }

    // Puts a mother on `point` and reports her arrival by hand, since no walk does it. At a dining
    // seat, bath, mat or music chair the arrival uses up a leading need for that station, so
    // `needs` starts with it there: seat(30, {30, 28, 57}) leaves {28, 57} and returns with 28 as
    // her need. On a waiting chair the list stays whole.
    Character* seat(int point, const std::vector<int>& needs) {
        Character* mother = place(point, needs);
        area->CharacterReachedAtDesination(5, mother, mother);
        // Waits up to 5 seconds for the bubble to finish its reveal. A mother without a bubble
        // passes at once.
        EXPECT_TRUE(runUntil([mother] { return !mother->bubble || !mother->bubble->isBusyCharacter(); }, 5));
        return mother;
    }

    // Pins a character to a point at once, with actions, path, destination, position and, for a
    // mother, the station table in agreement. A walk left running would carry her off again and
    // report an arrival the test did not ask for.
    void hold(Character* character, int point) {
        character->stopAllActions();
        character->walkPath.clear();
        character->walkStopped = true;
        CharacterStationTable* table = area->getStationTable();
        // Role 4 is the servant. She works at points where mothers sit, so she must not be entered
        // in their table, where she would make the station look taken.
        const bool servant = character->getRole() == 4;
        if (!servant) {
            // The old point is freed before the new one is booked. In the other order, holding a
            // mother on the point she already has would wipe out her own entry.
            table->setCharacter(character->getDestination(), nullptr, -1);
            table->setCharacter(point, character, character->getTag());
        }
        character->setDestination(point);
        // The servant is given her own standing spot at the point, picked by the second argument.
        character->setPosition(table->getDestinationPoints(point, servant));
    }

    // A new mother of the scene put straight on `point` with `needs`, as if she had walked there.
    Character* place(int point, const std::vector<int>& needs) {
        // The entry has to succeed, or back() returns somebody who was there before. It needs a
        // free waiting chair, a level that is not closing and customers still to come, which is
        // why tests first move earlier mothers away with hold.
        area->CharacterEntry(0);
        tick();
        Character* mother = area->customersOnStage().back();
        hold(mother, point);
        // Her own drawn needs are replaced after she has been moved, so the list stands exactly as
        // the test gave it, with nothing booked by an arrival.
        mother->setCharacterActivity(needs);
        return mother;
    }

    // The item's slots in the stock panel, ready or not.
    int slotsHolding(int item) const {
        int count = 0;
        for (int held : area->getTopPanel()->slotItems) count += held == item ? 1 : 0;
        return count;
    }

    // Makes the item ready in the stock panel.
    void ready(int item) {
        TopPanel* hud = area->getTopPanel();
        // A negative result means that no slot was free. In this helper a failed ASSERT ends the
        // helper alone, and the calling test runs on.
        ASSERT_GE(hud->addItemInStock(item), 0);
        hud->unLockItem(item);
        // Gives the slot time to show its item, as the panel does not count it as ready straight
        // away.
        advance(0.6f);
        ASSERT_TRUE(hud->isMedicineExist(item));
    }

    static int counter(const char* key) { return ek::Settings::getInstance().getIntegerForKey(key); }

    // The coin bar's steps over `seconds` of play, each in coins and with its time from now.
    std::vector<std::pair<double, int>> coinSteps(double seconds,
                                                  const std::function<void(double)>& each = {}) {
        TopPanel* hud = area->getTopPanel();
        // Percent of the bar that one coin is worth. With a target of 50 a coin moves the bar by
        // 2, so a jump of 10 is read back as five coins.
        const float perCoin = 100.0f / static_cast<float>(Phase2Config::getTargetAtLevel(CurrentLevel));
        std::vector<std::pair<double, int>> steps;
        const double start = now();
        float bar = hud->coinProgress;
        // The frame runs before the bar is compared, so a change on the very first frame is
        // caught. Coins that arrive within the same frame come out as one step with their sum.
        while (now() - start < seconds) {
            tick();
            if (hud->coinProgress != bar) {
                // Rounded to the nearest coin, because the bar adds up floats and a jump of five
                // coins can come out slightly under or over.
                steps.emplace_back(now() - start,
                                   static_cast<int>(std::lround((hud->coinProgress - bar) / perCoin)));
                bar = hud->coinProgress;
            }
            // Called once a frame, after the bar has been read, with the same time base as the
            // steps, so both can be compared.
            if (each) each(now() - start);
        }
        return steps;
    }
};

TEST_F(MomCarePlayTest, SpawnsComeAtOnceThenTenSecondsLaterThenEveryFive) {
    startLevel(1);
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    tick();
    EXPECT_EQ(area->getCustomersEntered(), 1);
    EXPECT_EQ(area->customersOnStage().front()->getTag(), 1001);
    // Just short of the ten seconds between the first and the second mother; the 0.6 seconds that
    // follow step over that mark.
    advance(9.6f);
    EXPECT_EQ(area->getCustomersEntered(), 1);
    advance(0.6f);
    EXPECT_EQ(area->getCustomersEntered(), 2);
    // Waiting chair 3 is not bought: with chairs 1 and 2 taken nobody else comes in.
    ASSERT_TRUE(runUntil([this] {
        return area->getStationTable()->getCharacter(8) && area->getStationTable()->getCharacter(9);
    }));
    // Eleven seconds cover two of the five-second spawns, so at least two attempts find no chair
    // and bring nobody.
    advance(11.0f);
    EXPECT_EQ(area->getCustomersEntered(), 2);
}

TEST_F(MomCarePlayTest, TheCashQueuePaysEveryHalfSecondFiveCoinsEachThenTheServantTurns) {
    // Waiting chair 3 has to be bought, or the third mother could not come in while the other two
    // hold chairs 1 and 2.
    Phase2Config::setUpgradeStatus(10, 1);
    startLevel(1);
    // Stopped so that the mothers of this test are the first one and the two called in by hand.
    area->unschedule("CustomerSpawner");
    advance(0.5f);
    std::vector<Character*> mothers = area->customersOnStage();
    ASSERT_EQ(mothers.size(), 1u);
    for (int i = 0; i < 2; ++i) {
        area->CharacterEntry(0);
        tick();
    }
    mothers = area->customersOnStage();
    ASSERT_EQ(mothers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Points 62 to 64 are the first places of the cash queue, and 98 is the need of a mother
        // who is ready to pay. One without it is passed by.
        hold(mothers[i], 62 + i);
        mothers[i]->setCharacterActivity({98});
    }
    // Point 1 is the servant's place at the counter. CoinCollect is then called directly, so no
    // walk shifts the times below.
    hold(area->getWorker(), 1);
    TopPanel* hud = area->getTopPanel();
    const int coinsBefore = hud->levelCoinCount;
    area->CoinCollect();
    tick();
    EXPECT_EQ(hud->getTotalCustomerServed(), 1);
    // The first payment ran on the frame before. 0.45 seconds later the second is not due; 0.1
    // more passes the half second, and another 0.5 brings the third.
    advance(0.45f);
    EXPECT_EQ(hud->getTotalCustomerServed(), 1);
    advance(0.1f);
    EXPECT_EQ(hud->getTotalCustomerServed(), 2);
    advance(0.5f);
    EXPECT_EQ(hud->getTotalCustomerServed(), 3);
    advance(1.0f);
    // Three payments of five coins make 15. It is a lower bound because tips can come on top.
    EXPECT_GE(hud->levelCoinCount - coinsBefore, 15);
    EXPECT_FALSE(area->getWorker()->isDoctorOnWork());
}

// As a mother pays, the servant stands at the till in her side view, 15 to the right, and types.
TEST_F(MomCarePlayTest, AsAMotherPaysTheServantTypesAtTheTillInHerSideView) {
    startLevel(1);
    area->unschedule("CustomerSpawner");
    advance(0.5f);
    Character* mother = area->customersOnStage().front();
    hold(mother, 62);
    mother->setCharacterActivity({98});
    Character* servant = area->getWorker();
    // Her resting place is read before she is moved, as the offset at the till is measured from
    // it.
    const ek::Vec2 rest = sideAtRest(servant);
    // She starts in the crossed pose, so that the side view seen later must come from the payment
    // itself.
    servant->ShowCrossCharacter({0, 0}, true);
    tapCashCounter();
    ASSERT_TRUE(runUntil([&] { return showsFrame(servant->side, "Servant_Side_Typing_2.png"); }, 10));
    EXPECT_TRUE(area->hasPaid(mother));
    EXPECT_TRUE(servant->side->isVisible());
    EXPECT_EQ(servant->side->getPosition(), rest + ek::Vec2(15, 0));
}

TEST_F(MomCarePlayTest, AYogaReportWithoutItsMotherStillStartsTheClock) {
    startLevel(1);
    TopPanel* hud = area->getTopPanel();
    // The clock is stopped by hand, as it is during a yoga session, so that the report has
    // something to start again.
    hud->PauseTimer();
    // An empty weak pointer stands for a mother who is gone by the time the session ends. The
    // clock must not depend on her, or the level would stand still.
    area->onActivityDone(ek::WeakPtr<Character>(), 57);
    EXPECT_TRUE(hud->isClockRunning());
}

TEST_F(MomCarePlayTest, TheLevelEndsOnceAllHaveComeInAndTheStageIsEmpty) {
    startLevel(1);
    area->unschedule("CustomerSpawner");
    tick();
    ASSERT_EQ(area->customersOnStage().size(), 1u);
    // Closing time takes the place of the customers still to come, which leaves the stage being
    // empty as the one condition not yet met.
    area->setClosingFlag();
    advance(0.5f);
    // 11111 is the tag under which the finish popup is added to the scene. With a mother still on
    // stage it must be absent.
    EXPECT_EQ(area->getChildByTag(11111), nullptr);
    area->customersOnStage().front()->removeFromParent();
    tick();
    tick();
    ASSERT_NE(finishPopup(), nullptr);
    EXPECT_EQ(finishPopup()->getLocalZOrder(), 10000);
}

// Level 1 on its first play: the tutorial's mother guided step by step, then the rest of the level.
TEST_F(MomCarePlayTest, LevelOneWithItsTutorialPlaysToTheFinishPopup) {
    // The balance goes on from level to level, so the test compares what was added to it and not
    // the total.
    const int coinsBefore = getTotalCoins();
    // Built directly and not through startLevel, which would mark the tutorial as already shown.
    area = build(1);
    ASSERT_TRUE(
        runUntil([this] { return area->isTutorialActive() && !area->customersOnStage().empty(); }, 5));
    Character* mother = area->customersOnStage().front();
    EXPECT_EQ(mother->getTag(), 1001);
    EXPECT_EQ(mother->needs, (std::vector<int>{30, 40}));
    Phase2Hint* hint = area->getHint();
    ASSERT_NE(hint, nullptr);
    const auto step = [hint](const char* text) {
        // A step counts once the overlay is visible, carries the expected text and is ready for a
        // tap. A tap sent before that could be swallowed, and the test would wait for a step that
        // never comes.
        return hint->isVisible() && hint->stepLabel->getString() == text && hint->tapArmed;
    };

    // 8: the mother on waiting chair 1.
    ASSERT_TRUE(runUntil([&] { return waiting(mother) && step("Tap on the chair"); }));
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    tapNode(mother->frontSit);
    EXPECT_EQ(area->getSelectedCustomer(), mother);
    // 30: music chair 1 sends her there.
    ASSERT_TRUE(runUntil([&] { return step("Tap on the musical chair"); }, 1));
    tapNode(area->musicChairs[0]);
    // Her destination changes with the tap, before she has walked there. The need 30 is used up
    // later, on arrival, which leaves {40}.
    EXPECT_EQ(mother->getDestination(), 30);
    // 40: seated, she wants headphones; the servant fetches them.
    ASSERT_TRUE(runUntil([&] { return waiting(mother) && step("Go and take the right tool"); }));
    EXPECT_EQ(mother->needs, (std::vector<int>{40}));
    tapNode(area->headphoneStand);
    // The stand queues a trip for the servant. The headphones are handed over later, by the second
    // tap on the music chair.
    EXPECT_EQ(area->workerJobs, (std::vector<int>{40}));
    // 30 again: the servant serves them on the chair; she goes on to pay.
    ASSERT_TRUE(runUntil([&] { return step("Tap on the musical chair"); }));
    tapNode(area->musicChairs[0]);
    ASSERT_TRUE(runUntil([&] { return step("Now cash out the patient at the cash counter"); }));
    // Places 62 to 69 form the cash queue, and which of them she gets is left open here.
    EXPECT_GE(mother->getDestination(), 62);
    EXPECT_LE(mother->getDestination(), 69);
    // The served treatment did not start the clock: it stands still until the last step.
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    // The tap on the counter is the last step: it ends the tutorial at once and starts the clock,
    // before the servant has taken the money.
    tapCashCounter();
    EXPECT_FALSE(area->isTutorialActive());
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    ASSERT_TRUE(runUntil([&] { return area->getTopPanel()->getTotalCustomerServed() == 1; }));

    const bool ended = playToTheEnd(200);
    // The other mothers are played by the helper. The checks after it need the popup, so the test
    // stops here if the level did not end.
    ASSERT_TRUE(ended);
    LevelFinishPopup* popup = finishPopup();
    TopPanel* hud = area->getTopPanel();
    const int levelCustomers = Phase2Config::getNumberOfCustomer(1);
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    // Customers served, customers entered and the number set for the level must agree, so nobody
    // has walked out unserved and nobody was counted twice.
    EXPECT_EQ(hud->getTotalCustomerServed(), levelCustomers);
    EXPECT_EQ(area->getCustomersEntered(), levelCustomers);
    // The popup shows a whole number, cut from the bar's float percentage.
    EXPECT_EQ(popup->getPercentage(), static_cast<int>(hud->getPercentageOfTopPanel()));
    // Five coins for each paying mother, whatever her needs, and her tips.
    EXPECT_GE(hud->levelCoinCount, 5 * levelCustomers);
    // The balance grows by exactly the coins of the level. Booking them both during play and at
    // the end would double the difference.
    EXPECT_EQ(getTotalCoins() - coinsBefore, hud->levelCoinCount);
}

}  // namespace

namespace {

TEST_F(MomCarePlayTest, JobTapsQueueInOrderWithTheRepeatGuardAndTheirRightSigns) {
    startLevel(1);
    area->unschedule("CustomerSpawner");
    tick();
    ASSERT_EQ(area->rightSignOf(30)->isVisible(), false);
    tapNode(area->musicChairs[0]);
    tapNode(area->musicChairs[0]);
    tapNode(area->headphoneStand);
    tapNode(area->headphoneStand);
    // Four taps give three jobs. The second tap on the music chair is dropped because 30 is still
    // the last job in the queue, while the headphone stand has no such guard and queues 40 twice.
    EXPECT_EQ(area->workerJobs, (std::vector<int>{30, 40, 40}));
    EXPECT_TRUE(area->rightSignOf(30)->isVisible());
    EXPECT_TRUE(area->rightSignOf(40)->isVisible());
    EXPECT_TRUE(area->getWorker()->isWalking());
    // Nobody sits on music chair 1: the job ends in the servant's gesture and the next ones run.
    ASSERT_TRUE(runUntil([this] { return servantIdle(); }));
    EXPECT_FALSE(area->rightSignOf(30)->isVisible());
    EXPECT_FALSE(area->rightSignOf(40)->isVisible());
    EXPECT_TRUE(area->getTopPanel()->isMedicineExist(40));
}

// A second tap on the same element queues the job again, except on the stations the repeat guard
// holds while their point is the queue's last job.
TEST_F(MomCarePlayTest, EachJobTapQueuesItsJobAndPutsItsItemInThePanel) {
    // At level 30 the elements of the table below are in service, so each can be tapped in the
    // same scene.
    startLevel(30);
    area->unschedule("CustomerSpawner");
    TopPanel* hud = area->getTopPanel();
    Character* servant = area->getWorker();
    // For elements that stock something, the job and the item share one id, except the coffee cup:
    // its job is 13 and the item it puts in the panel is 54.
    const struct {
        const char* what;
        ek::Sprite* element;
        int job;
        int item;  // 0: nothing goes into the panel
        bool guarded;
    } rows[] = {
        {"fruit 34", area->fruits[0], 34, 34, false},
        {"fruit 35", area->fruits[1], 35, 35, false},
        {"fruit 36", area->fruits[2], 36, 36, false},
        {"cupboard item 21", area->cupboardItem21, 21, 21, false},
        {"left chair 1", area->diningChairs[0], 18, 0, true},
        {"right chair 1", area->diningChairs[1], 19, 0, true},
        {"cooking item", area->cookingItem, 20, 20, false},
        {"cupboard item 22", area->cupboardItem22, 22, 22, false},
        {"coffee cup", area->coffeeCup, 13, 54, false},
        {"yoga mat 1", area->yogaMats[0], 28, 0, false},
        {"yoga mat 2", area->yogaMats[1], 29, 0, true},
        {"music chair 1", area->musicChairs[0], 30, 0, true},
        {"music chair 2", area->musicChairs[1], 31, 0, true},
        {"chopping board", area->choppingBoard, 15, 15, false},
        {"headphone stand", area->headphoneStand, 40, 40, false},
        {"bath 1", area->baths[0], 11, 0, true},
        {"bath 2", area->baths[1], 12, 0, true},
        {"bath tool 55", area->bathTool55, 55, 55, false},
        {"bath tool 59", area->bathTool59, 59, 59, false},
        {"juicer 1", area->juicers[0], 60, 60, false},  // a slot held for the juice
        {"juicer 2", area->juicers[1], 61, 61, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts with an empty queue, a servant standing still and empty slots. A job
        // left from the row before would spoil the comparison, and a full panel would refuse the
        // tap.
        area->workerJobs.clear();
        servant->stopAllActions();
        for (int slot = 0; slot < hud->slotCount; ++slot) {
            // A slot is emptied in its three parts: icon hidden, icon transparent and item -1, the
            // value of a free slot.
            hud->slotIcons[slot]->setVisible(false);
            hud->slotIcons[slot]->setOpacity(0);
            hud->slotItems[slot] = -1;
        }
        ASSERT_NE(row.element, nullptr);
        tapNode(row.element);
        EXPECT_EQ(area->workerJobs, (std::vector<int>{row.job}));
        std::vector<int> items;
        for (int slot = 0; slot < hud->slotCount; ++slot) {
            if (hud->slotItems[slot] != -1) items.push_back(hud->slotItems[slot]);
        }
        // The list is compared as a whole, so a second slot taken by the same tap would show up
        // too.
        EXPECT_EQ(items, row.item ? std::vector<int>{row.item} : std::vector<int>{});
        tapNode(row.element);
        const std::vector<int> once = {row.job}, twice = {row.job, row.job};
        EXPECT_EQ(area->workerJobs, row.guarded ? once : twice);
    }
}

TEST_F(MomCarePlayTest, AnItemTapWithAFullPanelQueuesNothing) {
    startLevel(1);
    area->unschedule("CustomerSpawner");
    TopPanel* hud = area->getTopPanel();
    while (hud->isExistInStockPanel()) ASSERT_GE(hud->addItemInStock(40), 0);
    // The tap is refused before a job is queued. Otherwise the servant would fetch headphones for
    // which the panel has no slot.
    tapNode(area->headphoneStand);
    EXPECT_TRUE(area->workerJobs.empty());
    EXPECT_FALSE(area->rightSignOf(40)->isVisible());
}

// --- spawning ---

TEST_F(MomCarePlayTest, AnAttemptTakesChairOneThenOnlyBoughtChairsTwoAndThree) {
    struct Case {
        int chair2, chair3;
        std::vector<int> places;  // of the second, third and fourth attempt
    };
    // Status 1 is a bought chair and 0 one that is not. With {0, 1} the second mother skips chair
    // 2 and takes point 10, and the third attempt finds nothing free.
    const Case cases[] = {
        {1, 1, {9, 10}},
        {1, 0, {9}},
        {0, 1, {10}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chair2 << "/" << c.chair3);
        Phase2Config::setUpgradeStatus(9, c.chair2);
        Phase2Config::setUpgradeStatus(10, c.chair3);
        ek::Settings::getInstance().setBoolForKey("Phase2Config_HintShow_1", true);
        area = build(1);  // before the opening starts play
        std::vector<int> places;
        // There are at most three waiting chairs, so the fourth attempt must come to nothing even
        // when chairs 2 and 3 are bought.
        for (int attempt = 0; attempt < 4; ++attempt) {
            area->CharacterEntry(0);
            tick();
        }
        for (Character* mother : area->customersOnStage()) places.push_back(mother->getDestination());
        std::vector<int> expected = {8};
        expected.insert(expected.end(), c.places.begin(), c.places.end());
        EXPECT_EQ(places, expected);
        // A failed attempt must not be counted as an entry, or the level would run out of
        // customers before they have come in.
        EXPECT_EQ(area->getCustomersEntered(), static_cast<int>(expected.size()));
        EXPECT_EQ(area->customersOnStage().front()->getRole(), 5);
    }
}

TEST_F(MomCarePlayTest, NobodyComesAfterClosingOrOnceTheLevelsMothersHaveComeOrBeenServed) {
    ek::Settings& store = ek::Settings::getInstance();
    store.setBoolForKey("Phase2Config_HintShow_1", true);
    // Two customers in the level are fewer than the attempts below, so it is their number that
    // stops the entries.
    store.setIntegerForKey("NumberOfCustomerInLevel_1", 2);

    area = build(1);
    area->setClosingFlag();
    area->CharacterEntry(0);
    tick();
    EXPECT_EQ(area->getCustomersEntered(), 0);

    area = build(1);
    // Two customers are booked as served although nobody has entered. With the level's two
    // reached, the next entry must be refused on that count alone.
    area->getTopPanel()->CustomerServerd();
    area->getTopPanel()->CustomerServerd();
    area->CharacterEntry(0);
    tick();
    EXPECT_EQ(area->getCustomersEntered(), 0);

    area = build(1);
    for (int i = 0; i < 4; ++i) {
        // Everybody on stage is moved off the waiting chairs before the next attempt. A chair is
        // then free each time, and the refusals can come from nothing but the level's number.
        for (Character* mother : area->customersOnStage()) hold(mother, 30 + i);
        area->CharacterEntry(0);
        tick();
    }
    EXPECT_EQ(area->getCustomersEntered(), 2);
    // Tags start at 1001 and rise by one with each entry. Two entries leave 1003 as the next, so
    // the refused attempts used up no tag.
    EXPECT_EQ(area->getNextCustomerTag(), 1003);
}

TEST_F(MomCarePlayTest, ALeavingMotherAsksForTheNextTwoSecondsAfterReachingTheExit) {
    startLevel(1);
    // With the spawner stopped, the next mother can be brought in only by the one who leaves.
    area->unschedule("CustomerSpawner");
    ASSERT_TRUE(runUntil([this] { return area->getCustomersEntered() == 1; }, 1));
    Character* mother = area->customersOnStage().front();
    // Ends her patience at once and sends her out, so the test need not wait for her bars to run
    // down.
    mother->CharacterTimerOverAndExit();
    ASSERT_TRUE(runUntil([&] { return area->customersOnStage().empty(); }, 30));
    // The time runs from the frame in which the stage is empty: nobody at 1.9 seconds, the next
    // mother at 2.1.
    advance(1.9f);
    EXPECT_EQ(area->getCustomersEntered(), 1);
    advance(0.2f);
    EXPECT_EQ(area->getCustomersEntered(), 2);
}

// --- arrivals ---

TEST_F(MomCarePlayTest, AnArrivingMotherTakesHerStationsDepthAndItsNeedIsBooked) {
    struct Case {
        int point;
        int z;
        // Whether arriving there uses up the first need. The waiting chairs do not, as her first
        // need is still ahead of her.
        bool books;
    };
    const Case cases[] = {
        {8, 15, false}, {9, 15, false}, {10, 15, false}, {18, 21, true}, {19, 21, true}, {28, 35, true},
        {29, 35, true}, {30, 35, true}, {31, 35, true},  {11, 0, true},  {12, 0, true},
    };
    startLevel(25);
    area->unschedule("CustomerSpawner");
    // Point 66 lies in the cash queue and serves as a parking place here: it frees the waiting
    // chair that the next entry needs.
    for (Character* first : area->customersOnStage()) hold(first, 66);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        Character* mother = place(c.point, {c.point, 40});
        // 10 is none of the depths expected in the table, so a depth left unchanged would fail in
        // every row.
        mother->setLocalZOrder(10);
        area->CharacterReachedAtDesination(5, mother, mother);
        EXPECT_EQ(mother->getLocalZOrder(), c.z);
        const std::vector<int> left = c.books ? std::vector<int>{40} : std::vector<int>{c.point, 40};
        EXPECT_EQ(mother->needs, left);
        if (c.point == 18 || c.point == 19) {
            // The overlays are numbered from the left seat, so point 18 uses overlay 0 and point
            // 19 overlay 1.
            EXPECT_TRUE(area->legOverlays[c.point - 18]->isVisible());
        }
        // Moves her out of the way before the next row. After the first row she would otherwise
        // still hold waiting chair 1, and the next mother could not come in.
        hold(mother, 66);
    }
}

// --- taps and the servant's jobs ---

TEST_F(MomCarePlayTest, ATapOnAMotherWinsOverTheChairUnderHer) {
    startLevel(1);
    area->unschedule("CustomerSpawner");
    // Done with the music, she wants yoga next.
    Character* mother = seat(30, {30, 28, 57});
    // Arriving on the music chair has used up 30, so she now wants a place elsewhere and can be
    // selected.
    ASSERT_EQ(mother->getActivity(), 28);
    tapNode(mother->frontSit);
    EXPECT_EQ(area->getSelectedCustomer(), mother);
    EXPECT_EQ(area->selectedCustomerTag, mother->getTag());
    // The mother sits in front of the chair. Had the tap reached both, the chair would have queued
    // job 30 as well.
    EXPECT_TRUE(area->workerJobs.empty());
    // A busy mother cannot be selected: the same tap reaches the chair.
    mother->DisabledGlow();
    area->selectedCustomerTag = -1;
    // Marks her as being served, which takes her out of selection. The same tap then falls through
    // to the chair below.
    mother->setDoctorOnWork(true);
    tapNode(mother->frontSit);
    EXPECT_EQ(area->selectedCustomerTag, -1);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{30}));
}

TEST_F(MomCarePlayTest, AMotherSelectedAtADiningSeatGoesToTheStationTappedNext) {
    startLevel(7);
    area->unschedule("CustomerSpawner");
    // Her meal done, she wants the music chair: at the seat she shows the crossed pose.
    Character* mother = seat(18, {18, 30});
    ASSERT_EQ(mother->getActivity(), 30);
    // At a dining seat the crossed pose is the sprite that is shown, so the tap and the glow below
    // go to that and not to the front view.
    ASSERT_TRUE(mother->extraPose->isVisible());
    tapNode(mother->extraPose);
    ASSERT_EQ(area->selectedCustomerTag, mother->getTag());
    EXPECT_TRUE(mother->extraPoseGlow->isVisible());
    tapNode(area->musicChairs[0]);
    // With a mother selected, the tap on a free station that suits her moves her and ends the
    // selection. Nothing is queued for the servant.
    EXPECT_TRUE(area->workerJobs.empty());
    EXPECT_EQ(mother->getDestination(), 30);
    EXPECT_TRUE(mother->isWalking());
    EXPECT_EQ(area->selectedCustomerTag, -1);
}

TEST_F(MomCarePlayTest, ASelectedMotherGoesToTheTappedStationWhenEitherOfItsTwinsIsHerNeed) {
    const struct {
        int station;
        // Stations come in pairs: 18 and 19, 11 and 12, 28 and 29, 30 and 31. A need for one is
        // met by the other, so need 18 may be sent to seat 19.
        int need;
    } cases[] = {
        {18, 18}, {18, 19}, {19, 19}, {19, 18}, {11, 11}, {11, 12}, {12, 12}, {12, 11},
        {28, 28}, {28, 29}, {29, 29}, {29, 28}, {30, 30}, {30, 31}, {31, 31}, {31, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "station " << c.station << ", need " << c.need);
        startLevel(30);
        area->unschedule("CustomerSpawner");
        // She sits on a waiting chair, where the arrival uses up no need, so the need under test
        // is still the first in her list.
        Character* mother = seat(8, {c.need, 40});
        tapMother(mother);
        ASSERT_EQ(area->getSelectedCustomer(), mother);
        tapStation(c.station);
        // She goes to the station that was tapped, even when her need names its twin.
        EXPECT_EQ(mother->getDestination(), c.station);
        EXPECT_TRUE(area->workerJobs.empty());
    }
}

TEST_F(MomCarePlayTest, AStationThatDoesNotFitHerNeedIsQueuedForTheServantAndDeselectsHer) {
    startLevel(8);  // bath 1 is open
    area->unschedule("CustomerSpawner");
    Character* mother = seat(8, {30, 40});
    tapNode(mother->frontSit);
    ASSERT_EQ(area->getSelectedCustomer(), mother);
    // She wants the music chair, so bath 1 does not fit. The tap is then taken as an order for the
    // servant, and the mother keeps her seat but loses her glow.
    tapNode(area->baths[0]);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{11}));
    EXPECT_EQ(area->getSelectedCustomer(), nullptr);
    EXPECT_FALSE(mother->frontSitGlow->isVisible());
    EXPECT_EQ(mother->getDestination(), 8);
    EXPECT_TRUE(area->rightSignOf(11)->isVisible());
    EXPECT_TRUE(area->getWorker()->isWalking());
}

TEST_F(MomCarePlayTest, ATakenStationMakesHerRefuseAndSendsTheServantThere) {
    startLevel(1);
    area->unschedule("CustomerSpawner");
    // The mother placed first makes music chair 1 taken. She is put there before the second one
    // enters, which also leaves waiting chair 1 free.
    Character* sitting = place(30, {40});
    Character* mother = seat(8, {30, 40});
    tapNode(mother->frontSit);
    ASSERT_EQ(area->getSelectedCustomer(), mother);
    tapNode(area->musicChairs[0]);
    EXPECT_EQ(mother->getDestination(), 8);
    EXPECT_FALSE(mother->isWalking());
    EXPECT_FALSE(mother->frontSitGlow->isVisible());
    EXPECT_EQ(area->workerJobs, (std::vector<int>{30}));
    EXPECT_EQ(area->selectedCustomerTag, -1);
    // The refusal must leave the table as it was. Booking the second mother here would push out
    // the one who is sitting.
    EXPECT_EQ(area->getStationTable()->getCharacter(30), sitting);
}

TEST_F(MomCarePlayTest, RepeatGuardsStopASecondChairTapButNotYogaMatOneOrAFruit) {
    Phase2Config::setUpgradeStatus(28, 1);
    startLevel(9);  // seats, yoga mat 1 and fruit 34 open
    area->unschedule("CustomerSpawner");
    for (Character* mother : area->customersOnStage()) hold(mother, 62);
    tapNode(area->diningChairs[0]);
    tapNode(area->diningChairs[0]);
    tapNode(area->yogaMats[0]);
    tapNode(area->yogaMats[0]);
    tapNode(area->fruits[0]);
    tapNode(area->fruits[0]);
    // Six taps give five jobs: the dining seat is guarded against a repeat, yoga mat 1 and the
    // fruit are not.
    EXPECT_EQ(area->workerJobs, (std::vector<int>{18, 28, 28, 34, 34}));
    // Both slots are taken at the tap, before the servant has fetched anything, and so neither
    // fruit is ready to serve yet.
    EXPECT_EQ(slotsHolding(34), 2);
    EXPECT_FALSE(area->getTopPanel()->isMedicineExist(34));
    for (int point : {18, 28, 34}) EXPECT_TRUE(area->rightSignOf(point)->isVisible()) << point;
}

TEST_F(MomCarePlayTest, TheCoffeeCupQueuesJobThirteenAndStocksTheSandwichAndCoffee) {
    startLevel(3);
    area->unschedule("CustomerSpawner");
    for (Character* mother : area->customersOnStage()) hold(mother, 62);
    tapNode(area->coffeeCup);
    // The job carries the id of the place she walks to, the slot the id of what she brings back.
    // Looking for 13 in the panel finds nothing.
    EXPECT_EQ(area->workerJobs, (std::vector<int>{13}));
    EXPECT_EQ(slotsHolding(54), 1);
    EXPECT_EQ(slotsHolding(13), 0);
    ASSERT_TRUE(runUntil([this] { return servantIdle(); }));
    // The job ends a little before the panel shows its item as ready, as in the helper above.
    advance(0.6f);
    EXPECT_TRUE(area->getTopPanel()->isMedicineExist(54));
    EXPECT_FALSE(area->rightSignOf(13)->isVisible());
}

TEST_F(MomCarePlayTest, TheCashCounterQueuesJobOneUnderTheCashMachinesSign) {
    startLevel(1);
    area->unschedule("CustomerSpawner");
    // If she stood at the counter already, the job could be over at once, and its sign and her
    // walk would not be seen.
    hold(area->getWorker(), 30);  // away from the counter, where she starts
    tapCashCounter();
    EXPECT_EQ(area->workerJobs, (std::vector<int>{1}));
    EXPECT_TRUE(area->rightSignOf(1)->isVisible());
    EXPECT_EQ(area->rightSignOf(1)->getPosition(), area->cashMachine->getPosition());
    EXPECT_TRUE(area->getWorker()->isWalking());
}

TEST_F(MomCarePlayTest, TheChoppingBoardPutsItsKnifeDownWhileTheServantCuts) {
    startLevel(2);
    area->unschedule("CustomerSpawner");
    for (Character* mother : area->customersOnStage()) hold(mother, 62);
    // The sign of the salad works like the board itself: it queues job 15 and takes a slot for the
    // item.
    tapNode(area->saladSign);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{15}));
    EXPECT_EQ(slotsHolding(15), 1);
    ASSERT_TRUE(runUntil([this] { return area->getWorker()->isDoctorOnWork(); }));
    // The knife on the board is hidden and the particles run for as long as she is at work. Both
    // have to go back when the job ends, or the board would look in use while she is idle.
    EXPECT_FALSE(area->choppingKnife->isVisible());
    EXPECT_TRUE(area->choppingParticle->isActive());
    ASSERT_TRUE(runUntil([this] { return servantIdle(); }));
    EXPECT_TRUE(area->choppingKnife->isVisible());
    EXPECT_FALSE(area->choppingParticle->isActive());
}

TEST_F(MomCarePlayTest, AJuicerFillsItsBarOverTwoSecondsAndHandsItsGlassToThePanel) {
    startLevel(5);  // juicer 1 open
    area->unschedule("CustomerSpawner");
    for (Character* mother : area->customersOnStage()) hold(mother, 62);
    tapNode(area->juicers[0]);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{60}));
    EXPECT_EQ(slotsHolding(60), 1);  // held for the juice, which goes in when it is made
    EXPECT_FALSE(area->getTopPanel()->slotIcons[0]->isVisible());
    ASSERT_TRUE(runUntil([this] { return area->getWorker()->isDoctorOnWork(); }));
    ek::ProgressTimer* bar = area->juicerBars[0];
    advance(1.0f);
    // One of the two seconds has passed, so the bar is half full. The tolerance of 2 allows for
    // the frames between the start of the work and the first reading.
    EXPECT_NEAR(bar->getPercentage(), 50.0f, 2.0f);
    advance(1.05f);
    // After 2.05 seconds the bar is back at 0 and ready for the next glass.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.0f);
    ASSERT_TRUE(runUntil([this] { return servantIdle(); }));
    EXPECT_EQ(slotsHolding(60), 1);
    // Leaves time for the glass to reach the panel. Until then its slot is held but does not count
    // as ready.
    advance(1.0f);
    EXPECT_TRUE(area->getTopPanel()->isMedicineExist(60));
}

// The slot found free at the juicer's tap is held for that juice: items tapped while it is made fill
// the other slots only, and each juice lands in its own slot, ready only once it is made.
TEST_F(MomCarePlayTest, TheSlotFreeAtTheJuicerTapWaitsForThatJuice) {
    startLevel(5);  // juicer 1 open
    area->unschedule("CustomerSpawner");
    for (Character* mother : area->customersOnStage()) hold(mother, 62);
    TopPanel* hud = area->getTopPanel();
    tapNode(area->juicers[0]);
    ASSERT_TRUE(runUntil([this] { return area->getWorker()->isDoctorOnWork(); }));
    // The headphone stand tapped while the juice is made until the panel takes no more.
    std::size_t taps = 0;
    // Counts the taps the panel had room for. The limit of 5 keeps the loop from running on if the
    // panel never filled up.
    for (; taps < 5 && hud->isExistInStockPanel(); ++taps) tapNode(area->headphoneStand);
    tapNode(area->headphoneStand);
    // The queue holds the juicer's job, still being done, and one job for each tap that found a
    // slot. The extra tap on a full panel has added nothing.
    ASSERT_EQ(area->workerJobs.size(), 1 + taps);
    ASSERT_TRUE(runUntil([this] { return servantIdle(); }, 20));
    advance(1.0f);
    EXPECT_EQ(slotsHolding(60), 1);
    EXPECT_TRUE(hud->isMedicineExist(60));

    // Two juices queued: the first made readies one of their slots, not both.
    hud->RemoveMedicine(60, ek::Vec2(0, 0));
    // Empties the slots filled with headphones, so that two juices can be ordered at once. Slots
    // with -1 are free already.
    for (int k = 0; k < hud->slotCount; ++k) {
        if (hud->slotItems[k] != 60 && hud->slotItems[k] != -1) hud->DiscardSlot(k);
    }
    tapNode(area->juicers[0]);
    tapNode(area->juicers[0]);
    ASSERT_EQ(slotsHolding(60), 2);
    // One job left means that the first juice is made and the second is still to come.
    ASSERT_TRUE(runUntil([this] { return area->workerJobs.size() == 1; }, 10));
    advance(1.2f);
    int ready = 0;
    // Both slots carry item 60 from the tap on. What tells a finished juice from a held slot is
    // its fully opaque icon.
    for (int k = 0; k < hud->slotCount; ++k) ready += hud->slotItems[k] == 60 && hud->slotIcons[k]->getOpacity() == 255;
    EXPECT_EQ(ready, 1);
    ASSERT_TRUE(runUntil([this] { return servantIdle(); }, 20));
    advance(1.0f);
    ready = 0;
    for (int k = 0; k < hud->slotCount; ++k) ready += hud->slotItems[k] == 60 && hud->slotIcons[k]->getOpacity() == 255;
    EXPECT_EQ(ready, 2);
}

TEST_F(MomCarePlayTest, ABathWithFlowersOrShampooShowsThemForTwoSeconds) {
    struct Case {
        int need;
        bool flowers;
        bool steam;
    };
    for (const Case& c : {Case{59, true, false}, Case{55, false, true}}) {
        SCOPED_TRACE(c.need);
        startLevel(25);
        area->unschedule("CustomerSpawner");
        for (Character* first : area->customersOnStage()) hold(first, 62);
        Character* mother = place(11, {c.need});
        ready(c.need);
        // The job is put into the queue and the servant's arrival is reported by hand. The service
        // starts within that call, so the two seconds below are not blurred by a walk.
        area->workerJobs = {11};
        hold(area->getWorker(), 11);
        area->CharacterReachedAtDesination(4, area->getWorker(), area->getWorker());
        // The need is booked when the service starts, not when the flowers or the steam end.
        EXPECT_TRUE(mother->needs.empty());
        EXPECT_TRUE(mother->isDoctorOnWork());
        EXPECT_EQ(area->bathFlowers[0]->isVisible(), c.flowers);
        EXPECT_EQ(area->bathSteams[0]->isActive(), c.steam);
        // Bath 2 keeps its own decorations hidden while bath 1 is used.
        EXPECT_FALSE(area->bathFlowers[1]->isVisible());
        advance(1.9f);
        EXPECT_EQ(area->bathFlowers[0]->isVisible(), c.flowers);
        // 1.9 seconds after the start they still show, at 2.1 they are gone.
        advance(0.2f);
        EXPECT_FALSE(area->bathFlowers[0]->isVisible());
        EXPECT_FALSE(area->bathSteams[0]->isActive());
    }
}

// --- reports, cash-out, serve directly ---

TEST_F(MomCarePlayTest, EachCashOutPaysFiveCoinsHalfASecondApartThenTheServantTurns) {
    struct Case {
        int queued;
        int combos;
    };
    // A combo is booked once for a cash-out with two or more payers: none for 0 or 1, one for 2
    // and still one for 3.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queued);
        Phase2Config::setUpgradeStatus(10, 1);
        startLevel(1);
        area->unschedule("CustomerSpawner");
        std::vector<Character*> mothers = area->customersOnStage();
        ASSERT_EQ(mothers.size(), 1u);
        // The first mother is moved to a music chair, so that the queue holds exactly the mothers
        // of this case.
        hold(mothers[0], 30);
        for (int i = 0; i < c.queued; ++i) place(62 + i, {98});
        Character* servant = area->getWorker();
        hold(servant, 1);
        // The side view is set beforehand. Without it the turn to the crossed pose could not be
        // told from the pose she already had.
        servant->ShowSideCharacter({0, 0});
        TopPanel* hud = area->getTopPanel();
        const int combos = counter("addAchivementCashoutCombo_Phase2");

        area->CoinCollect();
        EXPECT_EQ(counter("addAchivementCashoutCombo_Phase2") - combos, c.combos);
        std::vector<double> paidAt;
        int served = 0;
        bool turnedEarly = false;
        bool turnedOnTime = false;
        // She turns half a second after the last payment. With three mothers the payments fall at
        // 0, 0.5 and 1.0 seconds and the turn at 1.5; with an empty queue she turns at once.
        const double turn = 0.5 * c.queued;
        const auto watch = [&](double t) {
            // Notes the time at which the served count rises, one entry for each payment.
            if (hud->getTotalCustomerServed() > served) {
                served = hud->getTotalCustomerServed();
                paidAt.push_back(t);
            }
            const bool crossed = servant->extraPose->isVisible() && !servant->side->isVisible();
            // The margin of 0.02 seconds is a little more than one frame, so a turn on the frame
            // next to the due time is not taken for an early one.
            if (t < turn - 0.02 && crossed) turnedEarly = true;
            // Looks at her just after the due time and not later, so a turn that came late would
            // not pass.
            if (t > turn + 0.02 && t < turn + 0.04)
                turnedOnTime = crossed && servant->extraPose->isFlippedX();
        };
        // The first payment runs on the next frame.
        const std::vector<std::pair<double, int>> steps = coinSteps(3.0, watch);
        EXPECT_FALSE(turnedEarly);
        EXPECT_TRUE(turnedOnTime);
        ASSERT_EQ(static_cast<int>(paidAt.size()), c.queued);
        std::vector<double> fiveAt;
        for (const auto& step : steps) {
            // A payment reaches the bar as one step of five coins and a tip as a single coin,
            // which is how the two are told apart.
            if (step.second == 5) {
                fiveAt.push_back(step.first);
            } else {
                EXPECT_EQ(step.second, 1) << "a tip at " << step.first;
            }
        }
        ASSERT_EQ(static_cast<int>(fiveAt.size()), c.queued);
        for (int k = 0; k < c.queued; ++k) {
            EXPECT_NEAR(paidAt[k], 0.5 * k, 0.02) << "payment " << k;
            // The coins land on the bar 0.3 seconds after their payment: for two mothers, payments
            // at 0 and 0.5 and coins at 0.3 and 0.8.
            EXPECT_NEAR(fiveAt[k], 0.5 * k + 0.3, 0.02) << "coins " << k;
        }
    }
}

// The meal's end is the servant's to run: the table is cleared and reported even when she is gone.
TEST_F(MomCarePlayTest, TheServantClearsTheTableAfterAMealEvenWhenTheMotherIsGone) {
    startLevel(7);
    area->unschedule("CustomerSpawner");
    Character* mother = seat(18, {18, 15});
    ASSERT_EQ(mother->getActivity(), 15);
    ready(15);
    // She waits for food at her seat, so the tap on her sends the servant to seat 18 and does not
    // select her.
    tapNode(mother->extraPose);
    ASSERT_EQ(area->workerJobs, (std::vector<int>{18}));
    ASSERT_TRUE(runUntil([&] { return area->foods[0]->isVisible(); }, 10));
    // She is removed in the middle of the meal, while her food is on the table.
    mother->removeFromParent();
    EXPECT_TRUE(runUntil([&] { return !area->foods[0]->isVisible(); }, 20));
}

// From a service's end to her report half a second later she is still being served: a tap on her
// dining seat, bath or music chair then serves her nothing more. Her next item is served once her
// bubble shows it, and she then queues to pay once, in the first place.
TEST_F(MomCarePlayTest, ATapOnHerStationRightAfterAServiceServesNothingUntilHerNextNeedShows) {
    const struct {
        int point;
        int first;
        int next;
        const char* report;
    } rows[] = {
        {18, 15, 21, "PHASE2_SERVINGCHAIR::"}, {11, 55, 59, "PHASE2_BATH::"}, {30, 40, 41, "PHASE2_MUSIC::"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.point);
        startEmptyLevel(25);
        Character* mother = seat(row.point, {row.point, row.first, row.next});
        ASSERT_EQ(mother->getActivity(), row.first);
        ready(row.first);
        // The next item is made ready from the start. A tap that was wrongly accepted would
        // therefore really serve it, and her list would come out empty below.
        ready(row.next);
        ASSERT_TRUE(tapStation(row.point));
        ASSERT_TRUE(runUntil([&] { return logged(row.report); }, 15));  // the service's report
        // The report has been logged, yet she still counts as being served for half a second. The
        // two taps that follow, the second 0.3 seconds later, both fall into that time.
        ASSERT_TRUE(mother->isDoctorOnWork());
        ASSERT_TRUE(tapStation(row.point));
        advance(0.3f);
        ASSERT_TRUE(tapStation(row.point));
        advance(1.0f);
        // The next need is still there after the half second, and she has not left her station.
        EXPECT_EQ(mother->needs, (std::vector<int>{row.next}));
        EXPECT_EQ(mother->getDestination(), row.point);
        ASSERT_TRUE(runUntil([&] { return waiting(mother) && servantIdle(); }, 10));
        ASSERT_TRUE(tapStation(row.point));
        ASSERT_TRUE(runUntil([&] { return !mother->isWalking() && mother->getDestination() >= 62; }, 20));
        advance(2.0f);  // the last service's own report comes and goes
        // A report handled twice would send her to the queue twice, and she would then hold place
        // 63 or stand at it.
        EXPECT_EQ(mother->getDestination(), 62);
        EXPECT_EQ(area->getStationTable()->getCharacter(62), mother);
        EXPECT_EQ(area->getStationTable()->getCharacter(63), nullptr);
    }
}

// With nobody to serve at a tapped station the servant shrugs; at a dining seat or a music chair the
// stock panel also shakes with its warning sound, at a bath it does not.
TEST_F(MomCarePlayTest, NothingToServeShakesThePanelAtSeatsAndMusicChairsButNotAtBaths) {
    const auto warnings = [] {
        int count = 0;
        for (const ek::AudioCall& call : ek::AudioEngine::getInstance()->getCalls()) {
            if (call.name == "playEffect" && call.file == "wrong put.mp3") ++count;
        }
        return count;
    };
    const struct {
        int point;
        bool shakes;
    } rows[] = {{11, false}, {18, true}, {30, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.point);
        startEmptyLevel(25);
        // The audio log grows over the whole test, so each row compares the count before and after
        // its own tap.
        const int before = warnings();
        // The tap must go through as a job even though nobody sits there; the servant finds that
        // out on arrival.
        ASSERT_TRUE(tapStation(row.point));
        ASSERT_TRUE(
            runUntil([&] { return !area->getWorker()->isWalking() && area->workerJobs.empty(); }, 10));
        advance(0.5f);
        EXPECT_EQ(warnings() - before, row.shakes ? 1 : 0);
    }
}

TEST_F(MomCarePlayTest, AMotherInTheCashQueueWhoIsNotYetToPayIsPassedBy) {
    startLevel(1);
    area->unschedule("CustomerSpawner");
    for (Character* first : area->customersOnStage()) hold(first, 30);
    Character* arriving = place(62, {40});
    // Held by a weak pointer because she may have left the scene by the time she is looked at
    // again.
    const ek::WeakPtr<Character> paying(place(63, {98}));
    hold(area->getWorker(), 1);
    area->CoinCollect();
    advance(1.5f);
    // The mother in the first place still wants item 40. The payment goes to the one behind her,
    // so a gap in the queue does not block it.
    EXPECT_EQ(area->getTopPanel()->getTotalCustomerServed(), 1);
    EXPECT_EQ(arriving->getDestination(), 62);
    EXPECT_EQ(arriving->getActivity(), 40);
    // She has paid and is on her way out (or gone).
    EXPECT_TRUE(!paying.get() || paying.get()->getRole() == 0);
}

TEST_F(MomCarePlayTest, AReportFreesHerHalfASecondLaterAndShowsHerNextNeedOrSendsHerToPay) {
    struct Case {
        int point;
        int need;
        std::vector<int> left;  // her needs after the service
        bool seatCleared;
    };
    const Case cases[] = {
        {11, 55, {18}, false}, {11, 59, {}, false}, {18, 15, {30}, false}, {18, 15, {}, true},
        {30, 40, {28}, false}, {30, 40, {}, false}, {28, 57, {}, false},   {28, 57, {30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.need << " then " << c.left.size() << " more");
        startLevel(25);
        area->unschedule("CustomerSpawner");
        for (Character* first : area->customersOnStage()) hold(first, 66);
        // She is given the needs that remain after the service, as the report comes when the
        // served need is already booked.
        Character* mother = place(c.point, c.left);
        if (c.point == 18) {
            // Placing her skips the arrival and the serving, so the legs and the plate are put on
            // the table by hand. Without them there would be nothing to clear.
            area->DiningChairSetCharLeg(mother->kind, 18);
            area->DiningTableSetFood(18, 15);
        }
        mother->setDoctorOnWork(true);
        TopPanel* hud = area->getTopPanel();
        hud->PauseTimer();
        area->TreatmentDoneCallBack(mother, c.need);
        // The clock starts with the report itself, not with the release half a second later.
        EXPECT_TRUE(hud->isClockRunning());
        advance(0.4f);
        // At 0.4 seconds she is still held at her station, at 0.6 she is free and has either her
        // next need or a place in the cash queue.
        EXPECT_TRUE(mother->isDoctorOnWork());
        EXPECT_EQ(mother->getDestination(), c.point);
        advance(0.2f);
        EXPECT_FALSE(mother->isDoctorOnWork());
        if (c.left.empty()) {
            EXPECT_GE(mother->getDestination(), 62);
            EXPECT_LE(mother->getDestination(), 69);
        } else {
            EXPECT_EQ(mother->getDestination(), c.point);
        }
        // The legs belong to a mother who stays seated. With {30} left she waits on the chair and
        // they remain; with nothing left she goes to pay and they disappear.
        EXPECT_EQ(area->legOverlays[0]->isVisible(), c.point == 18 && !c.seatCleared);
    }
}

// Half a second passes from the yoga report to her next need or her walk to pay. Quick taps on her
// and on the mat in between open no second session: she pays once, or shows her next need once.
TEST_F(MomCarePlayTest, TapsRightAfterTheYogaReportOpenNoSecondSessionAndSendHerToPayOnce) {
    for (bool more : {false, true}) {
        SCOPED_TRACE(more ? "music next" : "nothing next");
        Phase2Config::setUpgradeStatus(28, 1);
        startLevel(25);
        area->unschedule("CustomerSpawner");
        for (Character* first : area->customersOnStage()) hold(first, 66);
        Character* mother = seat(28, more ? std::vector<int>{28, 57, 30} : std::vector<int>{28, 57});
        // Arrival on the mat has used up 28. 57 is the yoga session itself, which the tap on the
        // mat then opens.
        ASSERT_EQ(mother->getActivity(), 57);
        ASSERT_TRUE(tapStation(28));
        ASSERT_TRUE(runUntil([&] { return openPopup() != nullptr; }, 10));
        ASSERT_TRUE(runUntil([&] { return openPopup() == nullptr; }, 21));  // its time runs out
        // The taps come in the half second after the report. Her position and the mat look ready
        // for a new session then, although she is not released yet.
        tapMother(mother);
        tapStation(28);
        tapMother(mother);
        tapStation(28);
        // Three seconds are long enough for the servant to react to a queued job, so a second
        // session would have opened by then.
        EXPECT_FALSE(heldWithin([&] { return openPopup() != nullptr; }, 3));
        if (more) {
            // With the music chair still on her list she waits on the mat until a tap sends her
            // on.
            EXPECT_EQ(mother->getDestination(), 28);
            EXPECT_EQ(mother->needs, (std::vector<int>{30}));
            continue;
        }
        ASSERT_TRUE(runUntil([&] { return !mother->isWalking() && mother->getDestination() >= 62; }, 10));
        EXPECT_TRUE(runUntil([&] { return servantIdle(); }, 10));
        tapCashCounter();
        // Role 0 is a mother who has paid and is leaving.
        ASSERT_TRUE(runUntil([&] { return mother->getRole() == 0; }, 10));
        // The one who remains is the first mother, parked at place 66 without the need to pay.
        EXPECT_TRUE(runUntil([&] { return area->customersOnStage().size() == 1; }, 15));
        EXPECT_EQ(area->getTopPanel()->getTotalCustomerServed(), 1);
    }
}

// Half a second after the yoga report the servant is asked for her next job. Two timed jobs tapped
// just after the session (the coffee cup, where she stands, then the shampoo across the room) are
// each done once, in order: the first is not cut short and repeated, the second not dropped.
TEST_F(MomCarePlayTest, JobsTappedRightAfterTheYogaReportAreEachDoneOnceInOrder) {
    Phase2Config::setUpgradeStatus(28, 1);
    startLevel(25);
    area->unschedule("CustomerSpawner");
    for (Character* first : area->customersOnStage()) hold(first, 66);
    Character* mother = seat(28, {28, 57, 30});
    ASSERT_TRUE(tapStation(28));
    ASSERT_TRUE(runUntil([&] { return openPopup() != nullptr; }, 10));
    Character* servant = area->getWorker();
    hold(servant, 13);  // she waits by the coffee machine meanwhile
    TopPanel* hud = area->getTopPanel();
    // The clock stands while the session is open, so its restart further down marks the moment of
    // the report.
    ASSERT_FALSE(hud->isClockRunning());
    // The session's time runs out: its report starts the clock again.
    ASSERT_TRUE(runUntil([&] { return hud->isClockRunning(); }, 21));
    // The taps come 0.1 and 0.2 seconds after the report, both before the servant is asked for her
    // next job.
    advance(0.1f);
    tapNode(area->coffeeCup);
    advance(0.1f);
    tapNode(area->bathTool55);
    ASSERT_EQ(area->workerJobs, (std::vector<int>{13, 55}));
    std::vector<int> readyOrder;
    // Records the order in which the items become ready. The result of the wait is not looked at,
    // because a missing or misplaced item shows up in the list compared afterwards.
    runUntil(
        [&] {
            for (int item : {54, 55}) {
                if (hud->isMedicineExist(item) &&
                    std::find(readyOrder.begin(), readyOrder.end(), item) == readyOrder.end()) {
                    readyOrder.push_back(item);
                }
            }
            return readyOrder.size() == 2 && servantIdle();
        },
        15);
    EXPECT_EQ(readyOrder, (std::vector<int>{54, 55}));
    EXPECT_TRUE(area->workerJobs.empty());
    // A coffee job that was started twice would leave a second slot or a wrong order; each item
    // has exactly one slot.
    EXPECT_EQ(slotsHolding(54), 1);
    EXPECT_EQ(slotsHolding(55), 1);
    EXPECT_FALSE(area->rightSignOf(55)->isVisible());
    EXPECT_EQ(mother->needs, (std::vector<int>{30}));
}

TEST_F(MomCarePlayTest, ThePowerButtonBooksEveryNeedAndSendsEveryMotherToPayASecondLater) {
    // Has to be set before the scene is built, as the panel creates its power button then.
    PowerUp = 1;
    startLevel(2);
    area->unschedule("CustomerSpawner");
    TopPanel* hud = area->getTopPanel();
    ASSERT_NE(hud->powerButton, nullptr);
    Character* waitingOne = area->customersOnStage().front();
    hold(waitingOne, 8);
    waitingOne->setCharacterActivity({30, 40});
    Character* eating = place(18, {15, 21});
    // Legs and food are set by hand so that the power has a laid table to clear.
    area->DiningChairSetCharLeg(eating->kind, 18);
    area->DiningTableSetFood(18, 15);
    ASSERT_TRUE(area->legOverlays[0]->isVisible());
    const std::vector<Character*> mothers = {waitingOne, eating};
    for (Character* mother : mothers) {
        // The bubbles are opened first, so that their closing can be seen. The zero coins give the
        // later sums a known start.
        mother->ShowThinkingPopup({0, 0}, false);
        EXPECT_EQ(mother->getTotalCoins(), 0);
    }
    advance(0.5f);

    tapNode(hud->powerButton);
    // 30 earns nothing, 40, 15 and 21 five coins each.
    EXPECT_EQ(waitingOne->getTotalCoins(), 5);
    EXPECT_EQ(eating->getTotalCoins(), 10);
    EXPECT_FALSE(area->legOverlays[0]->isVisible());
    EXPECT_FALSE(area->foods[0]->isVisible());
    for (Character* mother : mothers) {
        EXPECT_TRUE(mother->needs.empty());
        // A horizontal scale of 0 is a closed bubble.
        EXPECT_FLOAT_EQ(mother->bubble->popupBack->getScaleX(), 0.0f);
        bool sparkle = false;
        for (ek::Node* child : mother->getChildren()) {
            // The sparkle has no name to look for, so it is found by its type and its place at
            // (30, 100) on the mother.
            if (dynamic_cast<ek::ParticleSystemQuad*>(child) && child->getPosition() == ek::Vec2(30, 100))
                sparkle = true;
        }
        EXPECT_TRUE(sparkle);
    }
    // The needs are gone at once, but the mothers stay where they are at 0.9 seconds and have a
    // place in the queue at 1.1.
    advance(0.9f);
    EXPECT_EQ(waitingOne->getDestination(), 8);
    EXPECT_EQ(eating->getDestination(), 18);
    advance(0.2f);
    for (Character* mother : mothers) {
        EXPECT_GE(mother->getDestination(), 62);
        EXPECT_LE(mother->getDestination(), 69);
    }
    // The coin bar gets five for each of them at the counter, whatever their needs earned.
    ASSERT_TRUE(runUntil([&] {
        // Both must have arrived and show the need to pay. A cash-out before that would pass them
        // by.
        return !waitingOne->isWalking() && !eating->isWalking() && waitingOne->getActivity() == 98 &&
               eating->getActivity() == 98;
    }));
    hold(area->getWorker(), 1);
    area->CoinCollect();
    int five = 0;
    // Steps of five coins are payments; the single coins between them are tips and are left out.
    for (const auto& step : coinSteps(1.5)) five += step.second == 5 ? 1 : 0;
    EXPECT_EQ(five, 2);
}

TEST_F(MomCarePlayTest, ThePowerButtonTappedWhileAPaidMotherLeavesLetsHerGo) {
    PowerUp = 1;
    startLevel(2);
    area->unschedule("CustomerSpawner");
    Character* paying = area->customersOnStage().front();
    hold(paying, 62);
    paying->setCharacterActivity({98});
    paying->ShowThinkingPopup({0, 0}, true);
    // Waits until her bubble shows the need to pay, because the payment looks for that need.
    ASSERT_TRUE(runUntil([&] { return paying->getActivity() == 98; }, 3));
    hold(area->getWorker(), 1);
    expectPowerOneLetsAPaidCustomerGo(area);
}

TEST_F(MomCarePlayTest, APauseHoldsABubbleRevealingAndTheResumeGoesOnFromThere) {
    startLevel(10);
    area->unschedule("CustomerSpawner");
    TopPanel* hud = area->getTopPanel();
    Character* mother = place(8, {30, 40});
    // She is deleted when she leaves, so from the pause on the test asks the weak pointer before
    // it touches her.
    ek::WeakPtr<Character> her(mother);
    advance(2.0f);  // the pause button answers from 5 s into the level
    ASSERT_EQ(hud->pauseButton->getOpacity(), 255);
    // Her thinking dots for 2.5 s, then her need and her patience bars.
    mother->ShowThinkingPopup({0, 0}, false);
    // 1.5 of the 2.5 seconds of thinking are over, which leaves one second for after the pause.
    // Her activity is -1 until the need shows.
    advance(1.5f);
    ASSERT_EQ(mother->getActivity(), -1);
    const float scale = mother->bubble->popupBack->getScaleY();
    tapNode(hud->pauseButton);
    PauseScreen* pause = nullptr;
    for (ek::Node* child : hud->getChildren()) {
        if (auto* found = dynamic_cast<PauseScreen*>(child)) pause = found;
    }
    ASSERT_NE(pause, nullptr);
    // Far longer than the second that is left of the reveal, so a timer still running through the
    // pause would have shown her need.
    advance(200.0f);
    ASSERT_NE(her.get(), nullptr);
    EXPECT_FLOAT_EQ(mother->bubble->popupBack->getScaleY(), scale);
    EXPECT_EQ(mother->getActivity(), -1);  // still thinking
    // The patience bar is still full, as it starts to fall with the reveal.
    EXPECT_FLOAT_EQ(mother->bubble->mainProgress->getPercentage(), 100.0f);

    tapNode(pause->getResumeButton());
    // The reveal goes on from where it stood: her need shows about a second later.
    advance(0.5f);
    // Half of the remaining second has passed. A reveal that had run on unseen during the pause
    // would already show her need.
    ASSERT_NE(her.get(), nullptr);
    EXPECT_EQ(mother->getActivity(), -1);
    ASSERT_TRUE(runUntil([&] { return mother->getActivity() == 30; }, 2));
    // Her patience runs from the reveal on: she leaves unserved in the end.
    const float green = mother->bubble->popupProgress->getPercentage();
    advance(5.0f);
    EXPECT_LT(mother->bubble->popupProgress->getPercentage(), green);
    EXPECT_TRUE(runUntil([&] { return her.get() == nullptr; }, 600));
}

TEST_F(MomCarePlayTest, TheLevelEndsOnTheFirstEmptyFrameOnceEveryMotherHasComeIn) {
    ek::Settings::getInstance().setIntegerForKey("NumberOfCustomerInLevel_1", 3);
    // With chair 3 bought the three mothers of this level fit on the waiting chairs at the same
    // time.
    Phase2Config::setUpgradeStatus(10, 1);
    startLevel(1);
    area->unschedule("CustomerSpawner");
    // The first mother comes in by herself; two more entries make up the three of the level.
    for (int i = 0; i < 2; ++i) {
        area->CharacterEntry(0);
        tick();
    }
    ASSERT_EQ(area->getCustomersEntered(), 3);
    std::vector<Character*> mothers = area->customersOnStage();
    mothers[0]->removeFromParent();
    mothers[1]->removeFromParent();
    // Everybody has come in but one mother is still on stage, so half a second must pass without a
    // popup.
    advance(0.5f);
    EXPECT_EQ(finishPopup(), nullptr);  // one is still on stage
    mothers[2]->removeFromParent();
    // One frame is enough: the end is found on the first frame with an empty stage.
    tick();
    ASSERT_NE(finishPopup(), nullptr);
    EXPECT_EQ(finishPopup()->getLocalZOrder(), 10000);
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
}

// --- the tutorial overlay ---

class MomCareHintTest : public MomCarePlayTest {
protected:
    // An overlay over a level-2 scene showing `steps`.
    Phase2Hint* overlay(const std::vector<int>& steps) {
        // Marks the tutorial as shown, so that the scene brings no overlay of its own and the one
        // made here is alone in taking touches.
        ek::Settings::getInstance().setBoolForKey("Phase2Config_HintShow_1", true);
        area = build(2);
        Phase2Hint* hint = Phase2Hint::create();
        // Placed far above the rest of the scene, including the finish popup at 10000, so that it
        // is drawn on top and gets the taps first.
        area->addChild(hint, 1000000);
        hint->setActivityList(steps);
        // Starts hidden. A test calls showHint for each step it wants to see.
        hint->hideHint();
        return hint;
    }
};

TEST_F(MomCarePlayTest, AYogaReportInTheTutorialGivesTheOverlayItsTouchBack) {
    area = build(1);
    ASSERT_TRUE(
        runUntil([this] { return area->isTutorialActive() && !area->customersOnStage().empty(); }, 5));
    Phase2Hint* hint = area->getHint();
    // The overlay gives up its touches so that the yoga session can take them. If they were not
    // given back, the tutorial would stop at its next step.
    hint->DisableTouch();
    area->onActivityDone(ek::WeakPtr<Character>(area->customersOnStage().front()), 57);
    EXPECT_TRUE(hint->touchListener->isEnabled());
    hint->DisableTouch();
    // The same report with an empty pointer: the overlay is released even when the mother is gone.
    area->onActivityDone(ek::WeakPtr<Character>(), 57);
    EXPECT_TRUE(hint->touchListener->isEnabled());
}

TEST_F(MomCareHintTest, EachStepShowsAFifthOfASecondLaterWithItsBubbleOnTheSideAwayFromTheEdge) {
    // Each showHint moves one step along the list. 8, 30, 40 and 1 match the four rows below.
    Phase2Hint* hint = overlay({8, 30, 40, 1, 1});
    struct Step {
        ek::Vec2 centre;
        float scaleX, scaleY;
        const char* text;
        bool bubbleLeft;
    };
    const Step steps[] = {
        {{441, 377}, 0.38f, 0.61f, "Tap on the chair", false},
        {{853, 192}, 0.49f, 0.59f, "Tap on the musical chair", true},
        {{978, 44}, 0.40f, 0.42f, "Go and take the right tool", true},
        {{942, 494}, 0.78f, 1.05f, "Now cash out the patient at the cash counter", true},
    };
    const ek::Size stencil = hint->spotStencil->getContentSize();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        hint->showHint();
        // Looked at on both sides of the 0.2 seconds: hidden after 0.15, visible after 0.25.
        advance(0.15f);
        EXPECT_FALSE(hint->isVisible());
        advance(0.1f);
        ASSERT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->spotStencil->getPosition(), step.centre);
        EXPECT_FLOAT_EQ(hint->spotStencil->getScaleX(), step.scaleX);
        EXPECT_FLOAT_EQ(hint->spotStencil->getScaleY(), step.scaleY);
        EXPECT_EQ(hint->stepLabel->getString(), step.text);
        // Half the width of the spot as drawn. For a stencil 200 wide at scale 0.49 it is 49, so
        // the bubble beside the spot at 853 would touch it at 804.
        const float half = stencil.width * step.scaleX / 2;
        if (step.bubbleLeft) {
            // Anchored at its right edge, the bubble grows to the left, away from the screen's
            // right side. The other case is the mirror image.
            EXPECT_EQ(hint->bubble->getAnchorPoint(), ek::Vec2(1.0f, 0.5f));
            EXPECT_NEAR(hint->bubble->getPositionX(), step.centre.x - half, 0.01f);
        } else {
            EXPECT_EQ(hint->bubble->getAnchorPoint(), ek::Vec2(0.0f, 0.5f));
            EXPECT_NEAR(hint->bubble->getPositionX(), step.centre.x + half, 0.01f);
        }
        EXPECT_NEAR(hint->bubble->getPositionY(), step.centre.y, 0.01f);
        hint->hideHint();
        // A hidden step moves its spot far off the screen, so no hole is left for a tap to go
        // through.
        EXPECT_EQ(hint->spotStencil->getPosition(), ek::Vec2(100000, 100000));
    }
}

TEST_F(MomCareHintTest, ATapThroughTheSpotShutsItFromThreeHundredthsToOneAndAHalfSecondsAndAHalf) {
    Phase2Hint* hint = overlay({30, 40});
    hint->showHint();
    advance(0.25f);
    ASSERT_TRUE(hint->isVisible());
    // The spot is given in the overlay's own coordinates, while taps need world coordinates.
    const ek::Vec2 spot = hint->convertToWorldSpace(ek::Vec2(853, 192));
    const ek::Vec2 away = hint->convertToWorldSpace(ek::Vec2(300, 600));
    const ek::Vec2 unseen(-1, -1);
    // Whether a touch at `at` reached the scene below.
    const auto reaches = [&](ek::Vec2 at) {
        // The scene keeps the place of the last touch it received. It is set to a value that no
        // tap here has, so any change means that the touch came through.
        area->touchLocation = unseen;
        tapAt(at);
        return area->touchLocation != unseen;
    };
    // Tried before the first tap on the spot, while the overlay is still armed: outside the spot
    // the touch is swallowed.
    EXPECT_FALSE(reaches(away));
    const double first = now();
    EXPECT_TRUE(reaches(spot));
    // The first tap through the spot disarms the step, so the same step is not answered twice.
    EXPECT_FALSE(hint->tapArmed);
    tick();  // within 0.03 s the swallowing is still off
    EXPECT_TRUE(reaches(spot));
    struct Probe {
        double at;
        bool reaches;
    };
    // Frames are 1/60 s: each probe runs on the first frame at or after its time.
    const Probe probes[] = {{0.04, false}, {0.8, false}, {1.5, false}, {1.55, true}};
    // The times must rise, as the clock only runs forward. They are counted from the first tap,
    // and the probes in between do not lengthen the wait: the spot is open again at 1.55.
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.at);
        while (now() - first < probe.at) tick();
        EXPECT_EQ(reaches(spot), probe.reaches);
    }
}

}  // namespace
