// The kids park's play loop: level 1 played with taps through the event dispatcher, from the opening
// show through the tutorial to the level-finish popup; then the place finder, the baby-sitter's job
// queue, the station services, the reports and the cash-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "activities/ActivityPopup.h"
#include "activities/CandyMaking.h"
#include "activities/IcreamMaking.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/kidspark/Phase5.h"
#include "areas/kidspark/Phase5Config.h"
#include "areas/kidspark/Phase5Hint.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "core/ScreenSetup.h"
#include "frontend/LevelFinishPopup.h"
#include "frontend/PauseScreen.h"
#include "hud/Balances.h"
#include "hud/TopPanel.h"
#include "hud/UpgradePopup.h"
#include "players/KidsParkPlayer.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

class KidsParkPlayTest : public ektest::AreaPlayTest<ektest::KidsParkPlayer> {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase5();
    }

    Phase5* build(int level) { return openPlayScene<Phase5>(5, level); }

    // A level under way without its spawner.
    Phase5* startLevel(int level) {
        ek::Settings::getInstance().setBoolForKey("Phase5Config_HintShow_1", true);
        area = build(level);
        if (UpgradePopup* shop = area->getUpgradePopup()) shop->HidePopup();
        advance(4.2f);
        area->unschedule("CustomerSpawner");
        return area;
    }

    // A kid standing still on `point` with `needs`.
    Character* place(int point, const std::vector<int>& needs) {
        Character* kid = Character::create();
        area->addChild(kid, 4, area->getNextCustomerTag());
        kid->CreateCharacter(area->tileMap, area->walkLayer, 7, 6, false);
        bumpTag();
        kid->setCharacterActivity(needs);
        hold(kid, point);
        kid->ShowFrontCharacter({0, 0});
        kid->ShowThinkingPopup({0, 0}, true);
        return kid;
    }

    void bumpTag() {
        // The next kid's tag moves on as the spawner's does.
        struct Opener : Phase5 {
            static int PlayArea::*tag() { return &Opener::nextCustomerTag; }
        };
        area->*Opener::tag() += 1;
    }

    void hold(Character* character, int point) { holdAt(area, character, point, 4); }

    void ready(int item) { readyInStock(area, item); }

    // The level's opening kid taken off again: an empty park with a free baby-sitter at the counter.
    void clearStage() {
        for (Character* kid : area->customersOnStage()) {
            area->getStationTable()->setCharacter(kid->getDestination(), nullptr, -1);
            kid->removeFromParent();
        }
        hold(area->getWorker(), 1);
        area->getWorker()->setDoctorOnWork(false);
    }

    // The baby-sitter standing at the front job's point, reporting her arrival.
    void sitterArrivesFor(int point) {
        Character* sitter = area->getWorker();
        hold(sitter, point);
        area->CharacterReachedAtDesination(4, sitter, sitter);
    }

    // A station tapped at its middle; the three swings overlap, so a swing where the swings before
    // it leave it clear.
    void tapStation(ek::Sprite* station) {
        const ek::Rect box = station->getBoundingBox();
        ek::Vec2 at(box.getMidX(), box.getMidY());
        const auto underAnEarlierSwing = [this, station](ek::Vec2 p) {
            for (ek::Sprite* swing : area->swings) {
                if (swing == station) return false;
                if (swing->getBoundingBox().containsPoint(p)) return true;
            }
            return false;
        };
        for (float x = box.getMinX() + 5; underAnEarlierSwing(at) && x < box.getMaxX(); x += 5)
            at = ek::Vec2(x, box.getMidY());
        tapAt(station->getParent()->convertToWorldSpace(at));
    }

    static bool shook() { return ek::Settings::getInstance().getBoolForKey("IsStorageHint"); }
};

TEST_F(KidsParkPlayTest, LevelOneWithItsTutorialPlaysToTheFinishPopup) {
    const int coinsBefore = getTotalCoins();
    area = build(1);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(
        runUntil([this] { return area->isTutorialActive() && !area->customersOnStage().empty(); }, 6));
    Character* kid = area->customersOnStage().front();
    EXPECT_EQ(kid->needs, (std::vector<int>{14, 17, 37, 18, 40, 29}));
    Phase5Hint* hint = area->getHint();
    ASSERT_NE(hint, nullptr);
    const auto step = [hint](const char* text) {
        return hint->isVisible() && hint->stepLabel->getString() == text && hint->tapArmed;
    };

    // 14: she stands at the ice-cream stall asking for the baby-sitter.
    ASSERT_TRUE(runUntil([&] { return step("Tap on the icecream shop."); }));
    EXPECT_EQ(kid->getDestination(), 14);
    EXPECT_EQ(kid->getActivity(), 17);
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    tapNode(area->iceCreamStall);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{14}));
    ASSERT_TRUE(runUntil([&] { return dynamic_cast<IcreamMaking*>(openPopup()) != nullptr; }));
    auto* iceCream = dynamic_cast<IcreamMaking*>(openPopup());
    advance(0.5f);
    tapNode(iceCream->getSwitch());
    // 18: at the first tub place she wants the ball.
    ASSERT_TRUE(runUntil([&] { return step("Take the ball."); }));
    EXPECT_EQ(kid->getDestination(), 44);
    EXPECT_EQ(kid->getActivity(), 18);
    // The ice cream's report started the clock: the later steps run on level time.
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    tapToy(18);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{18}));
    // 44: the ball fetched, a tap on her brings it.
    ASSERT_TRUE(runUntil([&] { return step("Tap On The character."); }));
    EXPECT_TRUE(area->getTopPanel()->isMedicineExist(18));
    tapKid(kid);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{44}));
    // 29: the jumping station, the socks.
    ASSERT_TRUE(runUntil([&] { return step("Tap on the socks."); }));
    EXPECT_EQ(kid->getDestination(), 40);
    EXPECT_EQ(kid->getActivity(), 29);
    tapToy(29);
    ASSERT_TRUE(runUntil([&] { return step("Tap On The character."); }));
    tapKid(kid);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{40}));
    // 1: she waits at the head of the cash queue; the counter ends the tutorial.
    ASSERT_TRUE(runUntil([&] { return step("Now cash out the kid at the cash counter."); }));
    EXPECT_EQ(kid->getDestination(), 60);
    EXPECT_EQ(kid->getActivity(), 98);
    tapCashCounter();
    EXPECT_FALSE(area->isTutorialActive());
    EXPECT_EQ(area->getHint(), nullptr);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{1}));
    ASSERT_TRUE(runUntil([&] { return area->getTopPanel()->getTotalCustomerServed() == 1; }));

    ASSERT_TRUE(playToTheEnd(400));
    LevelFinishPopup* popup = finishPopup();
    TopPanel* hud = area->getTopPanel();
    EXPECT_TRUE(popup->isShown());
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    EXPECT_EQ(hud->getTotalCustomerServed(), 4);
    EXPECT_EQ(area->getCustomersEntered(), 4);
    EXPECT_EQ(popup->getServed(), 4);
    EXPECT_EQ(popup->getPercentage(), static_cast<int>(hud->getPercentageOfTopPanel()));
    // The tutorial kid booked 5 coins for each of her four place and toy needs, plus her tip.
    EXPECT_GE(hud->levelCoinCount, 21 + 3 * 6);
    EXPECT_EQ(getTotalCoins() - coinsBefore, hud->levelCoinCount);
}

// A slow player: the clock, running from the ice cream's report, reads 0:00 before the cash counter's
// step; the tutorial still ends and the level finishes with its one kid served.
TEST_F(KidsParkPlayTest, ASlowTutorialWhoseClockRunsOutStillEndsWithTheFinishPopup) {
    area = build(1);
    ASSERT_TRUE(
        runUntil([this] { return area->isTutorialActive() && !area->customersOnStage().empty(); }, 6));
    Character* kid = area->customersOnStage().front();
    Phase5Hint* hint = area->getHint();
    ASSERT_NE(hint, nullptr);
    const auto waitForStep = [&](const char* text) {
        const bool shown = runUntil(
            [&] { return hint->isVisible() && hint->stepLabel->getString() == text && hint->tapArmed; }, 40);
        advance(15.0f);  // the player looks around first
        return shown;
    };
    ASSERT_TRUE(waitForStep("Tap on the icecream shop."));
    tapNode(area->iceCreamStall);
    ASSERT_TRUE(runUntil([&] { return dynamic_cast<IcreamMaking*>(openPopup()) != nullptr; }));
    advance(0.5f);
    tapNode(dynamic_cast<IcreamMaking*>(openPopup())->getSwitch());
    ASSERT_TRUE(waitForStep("Take the ball."));
    tapToy(18);
    ASSERT_TRUE(waitForStep("Tap On The character."));
    tapKid(kid);
    ASSERT_TRUE(waitForStep("Tap on the socks."));
    tapToy(29);
    ASSERT_TRUE(waitForStep("Tap On The character."));
    tapKid(kid);
    ASSERT_TRUE(waitForStep("Now cash out the kid at the cash counter."));
    EXPECT_TRUE(area->isClosingTime());
    EXPECT_EQ(area->getTopPanel()->clockLabel->getString(), "0:00");
    tapCashCounter();
    EXPECT_FALSE(area->isTutorialActive());
    ASSERT_TRUE(runUntil([this] { return finishPopup() != nullptr; }, 30));
    EXPECT_EQ(area->getTopPanel()->getTotalCustomerServed(), 1);
    EXPECT_EQ(area->getCustomersEntered(), 1);
    EXPECT_EQ(finishPopup()->getServed(), 1);
}

// The shown key is stored before the overlay is made: a level left while it is made keeps it.
TEST_F(KidsParkPlayTest, TheTutorialsShownKeyIsStoredBeforeItsOverlayIsMade) {
    struct Watching : Phase5 {
        static bool& keyAtOverlay() {
            static bool stored = false;
            return stored;
        }
        static ek::Scene* createScene() { return sceneWithHouseAds(ek::createWithInit<Watching>()); }
        Phase5Hint* makeHint() override {
            keyAtOverlay() = ek::Settings::getInstance().getBoolForKey("Phase5Config_HintShow_1");
            return Phase5::makeHint();
        }
    };
    Watching::keyAtOverlay() = false;
    ASSERT_NE(openPlayScene<Watching>(5, 1), nullptr);
    ASSERT_TRUE(
        runUntil([] { return ek::Settings::getInstance().getBoolForKey("Phase5Config_HintShow_1"); }, 6));
    EXPECT_TRUE(Watching::keyAtOverlay());
}

TEST_F(KidsParkPlayTest, TheOverlayShowsItsStepAtOnceAndShutsItsSpotAsTimed) {
    startLevel(2);
    Phase5Hint* hint = Phase5Hint::create();
    area->addChild(hint, 1000000);
    hint->setActivityList({14, 1});
    hint->hideHint();
    // Swallowing again 0.1 s after a tap let through, the spot re-armed 1.5 s after it.
    checkHintTimings(hint, ek::Vec2(361, 572), area->touchLocation, 0.0f, 0.1f, 1.5f);
}

TEST_F(KidsParkPlayTest, ThePlaceFinderPrefersTheStationsOwnPlacesThenTheWaitingPlaces) {
    startLevel(3);
    clearStage();
    // Holders of places, the place asked for, and the answer.
    const struct {
        const char* name;
        std::vector<int> held;
        int need, swingStatus, answer;
    } cases[] = {
        {"free single place", {}, 14, 0, 14},
        {"tub kid never goes to 37", {}, 37, 0, 44},
        {"second tub place", {44}, 37, 0, 45},
        {"tub full: head of the line", {44, 45}, 37, 0, 8},
        {"second in line", {44, 45, 8}, 37, 0, 9},
        {"nothing free", {44, 45, 8, 9}, 37, 0, -1},
        {"point 10 is never handed out", {14, 8, 9}, 14, 0, -1},
        {"swing 2 shut at status 0", {24}, 24, 0, 8},
        {"swing 2 from status 1", {24}, 24, 1, 25},
        {"swing 3 shut at status 1", {24, 25}, 24, 1, 8},
        {"swing 3 from status 2", {24, 25}, 24, 2, 26},
        {"horse 2 not bought", {38}, 38, 0, 8},
        {"second climbing place", {35}, 35, 0, 36},
        {"second sand seat", {41}, 46, 0, 42},
        {"sand kid never goes to 46", {}, 46, 0, 41},
        {"carpet 1", {}, 33, 0, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Phase5Config::setUpgradeStatus(24, c.swingStatus);
        area->swings[1]->setVisible(c.swingStatus >= 1);
        area->swings[2]->setVisible(c.swingStatus >= 2);
        std::vector<Character*> holders;
        for (int point : c.held) holders.push_back(place(point, {14, 17}));
        Character* kid = place(10, {c.need, 17});
        EXPECT_EQ(area->CheckEmptyPos(kid), c.answer);
        holders.push_back(kid);
        for (Character* holder : holders) {
            area->getStationTable()->setCharacter(holder->getDestination(), nullptr, -1);
            holder->removeFromParent();
        }
    }
}

// A kid on her way is left to her walk: the place finder neither turns her round between the swings
// nor takes her bubble down mid-walk; once she stands, it places her.
TEST_F(KidsParkPlayTest, ThePlaceFinderLeavesAWalkingKidToHerWalk) {
    Phase5Config::setUpgradeStatus(24, 3);
    startLevel(9);
    clearStage();
    // Swing 24 taken: she sets off for swing 25, and 24 frees while she walks.
    Character* swinging = place(24, {17});
    Character* kid = place(8, {24, 17});
    tick();
    ASSERT_TRUE(kid->isWalking());
    EXPECT_EQ(kid->getDestination(), 25);
    area->getStationTable()->setCharacter(24, nullptr, -1);
    swinging->removeFromParent();
    std::vector<int> places;
    ASSERT_TRUE(runUntil(
        [&] {
            if (places.empty() || places.back() != kid->getDestination())
                places.push_back(kid->getDestination());
            return kid->getActivity() == 17;
        },
        10));
    EXPECT_EQ(places, (std::vector<int>{25}));
    EXPECT_EQ(area->getStationTable()->getCharacter(24), nullptr);

    // The line moves up with her bubble showing; her station frees on the way to the head of it.
    clearStage();
    Character* onTub = place(44, {17});
    place(45, {17});
    Character* waiting = place(9, {37, 18});
    advance(1.0f);
    ASSERT_GT(waiting->bubble->popupBack->getScale(), 0.0f);
    area->ManageWaitingChair(0);
    ASSERT_TRUE(waiting->isWalking());
    EXPECT_EQ(waiting->getDestination(), 8);
    area->getStationTable()->setCharacter(44, nullptr, -1);
    onTub->removeFromParent();
    bool bubbleDown = false;
    ASSERT_TRUE(runUntil(
        [&] {
            if (!waiting->isWalking()) return true;
            bubbleDown = bubbleDown || waiting->bubble->popupBack->getScale() == 0.0f;
            return false;
        },
        10));
    EXPECT_FALSE(bubbleDown);
    EXPECT_TRUE(runUntil([&] { return waiting->getDestination() == 44; }, 5));
}

TEST_F(KidsParkPlayTest, WaitingKidsMoveOnWhenAPlaceFreesButNotAcrossAPair) {
    startLevel(3);
    clearStage();
    area->carpets[1]->setVisible(true);
    Character* onCarpet2 = place(34, {33, 28});
    Character* waitingForTub = place(8, {37, 18});
    Character* onTub = place(44, {17});
    Character* onTub2 = place(45, {17});
    tick();
    EXPECT_EQ(onCarpet2->getDestination(), 34);
    EXPECT_EQ(waitingForTub->getDestination(), 8);
    // The first tub place frees: the waiting kid takes it on the next frame.
    area->getStationTable()->setCharacter(44, nullptr, -1);
    onTub->removeFromParent();
    tick();
    EXPECT_EQ(waitingForTub->getDestination(), 44);
    (void)onTub2;
    // The line moves up: the second in line goes to the head.
    Character* second = place(9, {14, 17});
    place(14, {17});
    area->ManageWaitingChair(0);
    EXPECT_EQ(second->getDestination(), 8);
}

// Two kids each wanting the other's station next: the one served first waits off her station, so both
// are served and go to pay. Kept on their stations they would hold each other until their patience ran out.
TEST_F(KidsParkPlayTest, KidsWantingEachOthersStationsNextAreBothServed) {
    startLevel(9);
    clearStage();
    const ek::WeakPtr<Character> kids[] = {place(24, {17, 40, 29}), place(40, {29, 24, 17})};
    std::vector<int> swingerPlaces;
    bool asksToPay[] = {false, false};
    runUntil(
        [&] {
            for (int i = 0; i < 2; ++i) {
                Character* kid = kids[i].get();
                if (kid && kid->getActivity() == 98) asksToPay[i] = true;
            }
            if (Character* swinger = kids[0].get()) {
                if (swingerPlaces.empty() || swingerPlaces.back() != swinger->getDestination())
                    swingerPlaces.push_back(swinger->getDestination());
            }
            playOneMove();
            advance(0.1f);
            return !kids[0] && !kids[1];
        },
        150);
    EXPECT_TRUE(asksToPay[0]);
    EXPECT_TRUE(asksToPay[1]);
    swingerPlaces.resize(3);
    EXPECT_EQ(swingerPlaces, (std::vector<int>{24, 8, 40}));
}

// Served on the swing with the jumping station taken: where she waits, by the waiting places held.
TEST_F(KidsParkPlayTest, AKidWhoseNextStationIsTakenWaitsOnTheFirstFreeWaitingPlace) {
    const struct {
        std::vector<int> held;
        int waitsOn;
    } cases[] = {
        {{}, 8},
        {{8}, 9},
        {{8, 9}, 10},
        {{8, 9, 10}, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waitsOn);
        startLevel(9);
        clearStage();
        place(40, {29});
        for (int point : c.held) place(point, {40, 29});
        Character* kid = place(24, {17, 40, 29});
        tapKid(kid);
        ASSERT_TRUE(runUntil([&] { return kid->getActivity() == 40 && !kid->isDoctorOnWork(); }, 30));
        ASSERT_TRUE(runUntil([&] { return !kid->isWalking(); }, 10));
        advance(0.5f);
        EXPECT_EQ(kid->getDestination(), c.waitsOn);
        EXPECT_EQ(area->getStationTable()->getCharacter(24) == kid, c.waitsOn == 24);
    }
}

TEST_F(KidsParkPlayTest, TapsQueueBabySitterJobsInOrderAndTheCashCounterOnce) {
    startLevel(3);
    clearStage();
    Character* sitter = area->getWorker();
    hold(sitter, 47);
    sitter->setDoctorOnWork(true);  // she stays put while the taps queue jobs
    Character* atTub = place(44, {18});
    advance(1.0f);  // her bubble has popped up
    tapKid(atTub);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{44}));
    EXPECT_EQ(area->getSelectedCustomer(), nullptr);
    tapNode(area->iceCreamStall);
    tapNode(area->iceCreamStall);
    tapCashCounter();
    tapCashCounter();
    EXPECT_EQ(area->workerJobs, (std::vector<int>{44, 14, 14, 1}));
    EXPECT_TRUE(area->tickOf(1)->isVisible());
    // A toy goes into the stock panel half ready and queues its pick-up.
    tapToy(18);
    EXPECT_EQ(area->workerJobs.back(), 18);
    EXPECT_FALSE(area->getTopPanel()->isMedicineExist(18));
    // The baby-sitter takes the jobs front first once she is free.
    sitter->setDoctorOnWork(false);
    area->BabySitterActivity();
    EXPECT_EQ(sitter->getDestination(), 44);
}

// Every station tapped with nobody at it, in a park with everything bought: the job each queues.
TEST_F(KidsParkPlayTest, EachStationTappedQueuesItsOwnJob) {
    for (int type : {38, 39, 24}) Phase5Config::setUpgradeStatus(type, 3);
    startLevel(30);
    clearStage();
    area->getWorker()->setDoctorOnWork(true);  // she stays put while the taps queue jobs
    // The toys stand over some stations; they take their taps first and are out of the way here.
    for (auto& toy : area->toys) toy.second->setPosition(ek::Vec2(100000, 100000));
    const struct {
        const char* name;
        ek::Sprite* station;
        int job;
    } cases[] = {
        {"ice-cream stall", area->iceCreamStall, 14},
        {"candy stall", area->candyStall, 16},
        {"balloon machine", area->balloonMachine, 12},
        {"swing 1", area->swings[0], 24},
        {"swing 2", area->swings[1], 25},
        {"swing 3", area->swings[2], 26},
        {"climbing wall", area->climbingWall, 36},
        {"carpet 1", area->carpets[0], 33},
        {"carpet 2", area->carpets[1], 34},
        {"water tub", area->waterTub, 44},
        {"horse 1", area->horses[0], 38},
        {"horse 2", area->horses[1], 39},
        {"jumping station", area->jumping, 40},
        {"jumping station, first part", area->jumpingParts[0], 40},
        {"jumping station, second part", area->jumpingParts[1], 40},
        {"sand seat 1", area->sandSeats[0], 41},
        {"sand seat 2", area->sandSeats[1], 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.station->isVisible());
        area->workerJobs.clear();
        tapStation(c.station);
        EXPECT_EQ(area->workerJobs, (std::vector<int>{c.job}));
        advance(0.5f);
    }
}

// A waiting kid tapped, then a free station of her need: the place she walks to.
TEST_F(KidsParkPlayTest, ASelectedKidTappedOntoAFreeStationWalksToItsPlace) {
    for (int type : {38, 39, 24}) Phase5Config::setUpgradeStatus(type, 3);
    startLevel(30);
    clearStage();
    for (auto& toy : area->toys) toy.second->setPosition(ek::Vec2(100000, 100000));
    const struct {
        const char* name;
        int need;
        ek::Sprite* station;
        int place;
    } cases[] = {
        {"ice-cream stall", 14, area->iceCreamStall, 14},
        {"candy stall", 16, area->candyStall, 16},
        {"balloon machine", 12, area->balloonMachine, 12},
        {"swing 1", 24, area->swings[0], 24},
        {"swing 2", 24, area->swings[1], 25},
        {"swing 3", 24, area->swings[2], 26},
        {"climbing wall", 35, area->climbingWall, 35},
        {"carpet 1", 33, area->carpets[0], 33},
        {"carpet 2", 33, area->carpets[1], 34},
        {"sand seat 1", 46, area->sandSeats[0], 41},
        {"sand seat 2", 46, area->sandSeats[1], 42},
        {"water tub", 37, area->waterTub, 44},
        {"jumping station", 40, area->jumping, 40},
        {"horse 1", 38, area->horses[0], 38},
        {"horse 2", 38, area->horses[1], 39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Tapped before a frame passes: the place finder would walk her to a free place by itself.
        Character* kid = place(8, {c.need, 17});
        tapKid(kid);
        ASSERT_EQ(area->getSelectedCustomer(), kid);
        tapStation(c.station);
        EXPECT_EQ(kid->getDestination(), c.place);
        EXPECT_EQ(area->getSelectedCustomer(), nullptr);
        area->getStationTable()->setCharacter(kid->getDestination(), nullptr, -1);
        kid->removeFromParent();
        advance(0.5f);
    }
}

TEST_F(KidsParkPlayTest, ThePauseTapRightAfterAKidTapQueuesNothingForHer) {
    startLevel(3);
    clearStage();
    Character* atTub = place(44, {18});
    advance(1.0f);
    TopPanel* hud = area->getTopPanel();
    ASSERT_EQ(hud->pauseButton->getOpacity(), 255);
    area->getWorker()->setDoctorOnWork(true);  // busy: the job waits in the queue
    tapKid(atTub);
    ASSERT_EQ(area->workerJobs, (std::vector<int>{44}));
    tapNode(hud->pauseButton);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{44}));
}

TEST_F(KidsParkPlayTest, ASwingEndsOnlyWhileThePlayRuns) {
    startLevel(3);
    clearStage();
    TopPanel* hud = area->getTopPanel();
    Character* kid = place(24, {17, 14});
    advance(1.0f);
    tapKid(kid);
    ASSERT_EQ(area->workerJobs, (std::vector<int>{24}));
    ASSERT_TRUE(runUntil([&] { return kid->isDoctorOnWork(); }, 10));
    advance(0.5f);
    tapNode(hud->pauseButton);
    ASSERT_FALSE(hud->isClockRunning());
    advance(60.0f);
    // Her report would start the clock under the pause popup.
    EXPECT_FALSE(hud->isClockRunning());
    EXPECT_EQ(kid->needs, (std::vector<int>{17, 14}));
    hud->ResumeGame();
    EXPECT_TRUE(runUntil([&] { return kid->needs == std::vector<int>{14}; }, 10));
}

TEST_F(KidsParkPlayTest, AToyTapWithAFullStockPanelShakesItAndQueuesNothing) {
    startLevel(3);
    clearStage();
    area->getWorker()->setDoctorOnWork(true);
    TopPanel* hud = area->getTopPanel();
    while (hud->isExistInStockPanel()) ASSERT_GE(hud->addItemInStock(27), 0);
    tapToy(18);
    EXPECT_TRUE(area->workerJobs.empty());
    EXPECT_TRUE(shook());
}

TEST_F(KidsParkPlayTest, AToyPickUpReadiesItHalfASecondLaterAndFreesHerAfter0_7Seconds) {
    startLevel(3);
    clearStage();
    Character* sitter = area->getWorker();
    TopPanel* hud = area->getTopPanel();
    hud->addItemInStock(18);
    area->workerJobs = {18};
    sitterArrivesFor(18);
    EXPECT_TRUE(area->workerJobs.empty());
    EXPECT_TRUE(sitter->isDoctorOnWork());
    advance(0.6f);
    EXPECT_TRUE(hud->isMedicineExist(18));
    EXPECT_TRUE(sitter->isDoctorOnWork());
    advance(0.2f);
    EXPECT_FALSE(sitter->isDoctorOnWork());
}

TEST_F(KidsParkPlayTest, ToyServicesWithoutTheToyAreRefusedTheOthersNeedNoToy) {
    startLevel(3);
    clearStage();
    Character* sitter = area->getWorker();
    const struct {
        int point;
        int need;
        bool shakes;
    } refused[] = {{33, 28, true}, {35, 32, false}, {44, 18, true}, {40, 29, true}, {41, 23, true}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.point);
        ek::Settings::getInstance().setBoolForKey("IsStorageHint", false);
        Character* kid = place(r.point, {r.need});
        area->workerJobs = {r.point};
        sitterArrivesFor(r.point);
        EXPECT_TRUE(area->workerJobs.empty());
        EXPECT_EQ(kid->getActivity(), r.need);
        EXPECT_FALSE(kid->isDoctorOnWork());
        EXPECT_FALSE(sitter->isDoctorOnWork());
        EXPECT_EQ(shook(), r.shakes);
        area->getStationTable()->setCharacter(r.point, nullptr, -1);
        kid->removeFromParent();
    }
    // A swing needs only the baby-sitter: served, and she is free again 0.7 s later.
    Character* swinger = place(24, {17});
    area->workerJobs = {24};
    sitterArrivesFor(24);
    EXPECT_TRUE(area->workerJobs.empty());
    EXPECT_TRUE(swinger->isDoctorOnWork());
    EXPECT_TRUE(sitter->isDoctorOnWork());
    advance(0.8f);
    EXPECT_FALSE(sitter->isDoctorOnWork());
    // With no need left after the push she goes to pay.
    ASSERT_TRUE(runUntil([&] { return swinger->getDestination() == 60; }, 20));
}

TEST_F(KidsParkPlayTest, TheJumpingStationWithItsSocksBooksTheToyAndSendsHerOn) {
    startLevel(3);
    clearStage();
    Character* kid = place(40, {29, 14, 17});
    ready(29);
    area->workerJobs = {40};
    sitterArrivesFor(40);
    EXPECT_TRUE(area->workerJobs.empty());
    EXPECT_TRUE(kid->isDoctorOnWork());
    EXPECT_FALSE(area->getTopPanel()->isMedicineExist(29));
    const int coins = kid->getTotalCoins();
    // 1.0 + 0.2 + 4.0 s of jumping, then the toy report 0.5 s later.
    advance(5.0f);
    EXPECT_EQ(kid->getActivity(), 29);
    advance(1.0f);
    EXPECT_EQ(kid->getTotalCoins(), coins + 5);
    EXPECT_FALSE(kid->isDoctorOnWork());
    EXPECT_EQ(kid->getDestination(), 14);
}

TEST_F(KidsParkPlayTest, AnIceCreamOrCandyReportAlwaysFreesTheBabySitterAndRestartsTheClock) {
    for (bool withKid : {false, true}) {
        SCOPED_TRACE(withKid);
        startLevel(3);
        clearStage();
        Character* kid = place(14, {17});
        area->workerJobs = {14};
        sitterArrivesFor(14);
        Character* sitter = area->getWorker();
        EXPECT_TRUE(sitter->isDoctorOnWork());
        EXPECT_FALSE(area->getTopPanel()->isClockRunning());
        ASSERT_TRUE(runUntil([&] { return openPopup() != nullptr; }, 5));
        ActivityPopup* popup = openPopup();
        if (!withKid) {
            // The power 1 served her while the popup was open: the report comes with -1 as need.
            area->DirectCustomerToCashCounter();
        }
        popup->removeFromParent();
        area->onActivityDone(ek::WeakPtr<Character>(withKid ? kid : nullptr));
        EXPECT_FALSE(sitter->isDoctorOnWork());
        EXPECT_TRUE(area->getTopPanel()->isClockRunning());
        ASSERT_TRUE(runUntil([&] { return kid->getDestination() >= 60 && kid->getDestination() <= 67; }, 20));
    }
}

// The cotton candy played by touches to its end; in the 3 s before its report the popup still covers
// the park, and taps on the stalls and the cash counter send the baby-sitter nowhere.
TEST_F(KidsParkPlayTest, TapsOnTheParkUnderADoneCandyPopupQueueNothing) {
    startLevel(12);
    clearStage();
    Character* kid = place(16, {17});
    area->workerJobs = {16};
    sitterArrivesFor(16);
    ASSERT_TRUE(runUntil([&] { return dynamic_cast<CandyMaking*>(openPopup()) != nullptr; }, 5));
    auto* candy = dynamic_cast<CandyMaking*>(openPopup());
    const auto at = [candy](float x, float y) { return candy->convertToWorldSpace(ek::Vec2(x, y)); };
    touchBegin(at(930, 600));  // the stick, dragged into the bowl and kept moving there
    bool flip = false;
    ASSERT_TRUE(runUntil(
        [&] {
            touchMove(at(flip ? 601.0f : 600.0f, 400));
            flip = !flip;
            return candy->getGrowthStep() == 5;
        },
        15));
    touchEnd(at(600, 400));
    advance(1.0f);
    tapNode(area->iceCreamStall);
    tapNode(area->candyStall);
    tapCashCounter();
    tapKid(kid);
    EXPECT_TRUE(area->workerJobs.empty());
    EXPECT_EQ(area->getSelectedCustomer(), nullptr);
    EXPECT_FALSE(area->tickOf(1)->isVisible());
    ASSERT_TRUE(runUntil([&] { return openPopup() == nullptr; }, 3));
    EXPECT_TRUE(area->workerJobs.empty());
}

// Half a second passes from the candy popup's close to the kid's report. A quick tap on her or on
// the stall in between orders no second candy: one popup, one walk to the cash queue, and once paid
// she leaves the first cash place rather than queueing again.
TEST_F(KidsParkPlayTest, ATapRightAfterTheCandyPopupClosesOrdersNoSecondCandy) {
    for (bool onTheStall : {false, true}) {
        SCOPED_TRACE(onTheStall ? "stall tapped" : "kid tapped");
        startLevel(12);
        clearStage();
        Character* kid = place(16, {17});
        area->workerJobs = {16};
        sitterArrivesFor(16);
        ASSERT_TRUE(runUntil([&] { return dynamic_cast<CandyMaking*>(openPopup()) != nullptr; }, 5));
        spinCandy(dynamic_cast<CandyMaking*>(openPopup()));
        ASSERT_TRUE(runUntil([&] { return openPopup() == nullptr; }, 5));
        if (onTheStall) {
            tapNode(area->candyStall);
        } else {
            tapKid(kid);
        }
        bool secondPopup = false;
        runUntil(
            [&] {
                secondPopup = secondPopup || openPopup() != nullptr;
                return false;
            },
            3);
        EXPECT_FALSE(secondPopup);
        ASSERT_TRUE(runUntil([&] { return !kid->isWalking() && kid->getDestination() == 60; }, 20));
        tapCashCounter();
        ASSERT_TRUE(runUntil([&] { return kid->getRole() == 0; }, 10));
        EXPECT_NE(kid->getDestination(), 61);
    }
}

// While a kid plays with her toy on a carpet she is being served: a tap on her carpet then gives her
// nothing more, though a second toy of the same kind waits in the stock panel; she plays once and
// her next need is the one after it.
TEST_F(KidsParkPlayTest, ATapOnHerCarpetWhileAKidPlaysGivesHerNothingMore) {
    startLevel(12);
    clearStage();
    area->carpets[0]->setVisible(true);
    Character* kid = place(33, {28, 31});
    ready(28);
    ready(28);  // fetched for another kid too
    ASSERT_TRUE(runUntil([&] { return waiting(kid); }, 5));
    area->workerJobs = {33};
    sitterArrivesFor(33);
    ASSERT_TRUE(kid->isDoctorOnWork());
    ASSERT_TRUE(runUntil([&] { return sitterIdle(); }, 3));
    ASSERT_TRUE(kid->isDoctorOnWork());
    tapStation(area->carpets[0]);
    advance(1.0f);
    EXPECT_TRUE(area->getTopPanel()->isMedicineExist(28));
    ASSERT_TRUE(runUntil([&] { return waiting(kid); }, 10));
    EXPECT_EQ(kid->needs, (std::vector<int>{31}));
    advance(5.0f);
    EXPECT_EQ(kid->needs, (std::vector<int>{31}));
}

// A second tap on her swing while she swings pushes her no second time: she swings once, and with
// nothing left she queues to pay once, in the first place.
TEST_F(KidsParkPlayTest, ATapOnHerSwingWhileAKidSwingsPushesHerNoSecondTime) {
    startLevel(12);
    clearStage();
    Character* kid = place(24, {17});
    ASSERT_TRUE(runUntil([&] { return waiting(kid); }, 5));
    area->workerJobs = {24};
    sitterArrivesFor(24);
    ASSERT_TRUE(kid->isDoctorOnWork());
    ASSERT_TRUE(runUntil([&] { return sitterIdle(); }, 3));
    ASSERT_TRUE(kid->isDoctorOnWork());
    tapStation(area->swings[0]);
    ASSERT_TRUE(runUntil([&] { return !kid->isWalking() && kid->getDestination() == 60; }, 20));
    advance(6.0f);
    EXPECT_EQ(kid->getDestination(), 60);
    EXPECT_EQ(area->getStationTable()->getCharacter(60), kid);
    EXPECT_EQ(area->getStationTable()->getCharacter(61), nullptr);
}

TEST_F(KidsParkPlayTest, TheCashOutPaysEachQueuedKidOnceHalfASecondApart) {
    startLevel(3);
    clearStage();
    TopPanel* hud = area->getTopPanel();
    std::vector<Character*> kids;
    for (int point : {60, 61, 62}) {
        Character* kid = place(point, {14});
        kid->DoneActivity(14);
        kid->setCharacterActivity({98});
        kids.push_back(kid);
    }
    Character* sitter = area->getWorker();
    area->CoinCollect();
    area->CoinCollect();  // a second tap while the first runs pays nobody twice
    tapCashCounter();
    EXPECT_TRUE(sitter->isDoctorOnWork());
    // Each kid counts as served with her coins and tip 0.3 s after her payment.
    advance(0.25f);
    EXPECT_EQ(hud->getTotalCustomerServed(), 0);
    advance(0.1f);
    EXPECT_EQ(hud->getTotalCustomerServed(), 1);
    advance(0.5f);
    EXPECT_EQ(hud->getTotalCustomerServed(), 2);
    advance(0.5f);
    EXPECT_EQ(hud->getTotalCustomerServed(), 3);
    EXPECT_TRUE(sitter->isDoctorOnWork());
    advance(0.2f);
    EXPECT_FALSE(sitter->isDoctorOnWork());
    // Paid kids still on their way out are not paid again.
    area->CoinCollect();
    advance(2.0f);
    EXPECT_EQ(hud->getTotalCustomerServed(), 3);
    EXPECT_GE(hud->levelCoinCount, 15);
}

// The visible nodes under `root` in the order they are drawn: children of negative z before their
// parent, the others after, by z then arrival; then by global z.
std::vector<ek::Node*> drawOrder(ek::Node* root) {
    std::vector<ek::Node*> order;
    const std::function<void(ek::Node*)> visit = [&](ek::Node* node) {
        if (!node->isVisible()) return;
        std::vector<ek::Node*> children = node->getChildren();
        std::stable_sort(children.begin(), children.end(), [](ek::Node* a, ek::Node* b) {
            if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
            return a->getOrderOfArrival() < b->getOrderOfArrival();
        });
        for (ek::Node* child : children)
            if (child->getLocalZOrder() < 0) visit(child);
        order.push_back(node);
        for (ek::Node* child : children)
            if (child->getLocalZOrder() >= 0) visit(child);
    };
    visit(root);
    std::stable_sort(order.begin(), order.end(),
                     [](ek::Node* a, ek::Node* b) { return a->getGlobalZOrder() < b->getGlobalZOrder(); });
    return order;
}

bool descendsFrom(const ek::Node* node, const ek::Node* ancestor) {
    for (; node; node = node->getParent())
        if (node == ancestor) return true;
    return false;
}

// A pause tapped while paid coins fly: the pause popup, and the settings popup opened from it, cover
// the coins and tip labels of the payment.
TEST_F(KidsParkPlayTest, ThePausePopupsCoverTheCoinsAndTipsOfAPayment) {
    startLevel(3);
    clearStage();
    TopPanel* hud = area->getTopPanel();
    const ek::Texture2D* coinPicture = ek::Sprite::create("SingleCoin.png")->getTexture();
    Character* kid = place(60, {14});
    bool wantTips = true;  // the tip label first, then the coins that follow it
    // The payment's tip labels or flying coins (those outside her bubble), by place in the draw order.
    const auto flyingOf = [&](const std::vector<ek::Node*>& order) {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < order.size(); ++i) {
            auto* sprite = dynamic_cast<ek::Sprite*>(order[i]);
            auto* label = dynamic_cast<ek::Label*>(order[i]);
            const bool coin = sprite && sprite->getTexture() == coinPicture && !descendsFrom(sprite, kid);
            const bool tip = label && label->getString().rfind("Tips +", 0) == 0;
            if (wantTips ? tip : coin) found.push_back(i);
        }
        return found;
    };
    const auto covered = [&](ek::Node* popup) {
        const std::vector<ek::Node*> order = drawOrder(ektest::runningScene());
        const auto at = std::find(order.begin(), order.end(), popup);
        EXPECT_NE(at, order.end());
        const std::vector<std::size_t> flying = flyingOf(order);
        EXPECT_FALSE(flying.empty());
        for (std::size_t i : flying)
            EXPECT_LT(i, static_cast<std::size_t>(at - order.begin())) << "over the popup";
    };
    const auto pauseWhen = [&](const char* what, const std::function<bool()>& moment) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(runUntil(moment, 5));
        ASSERT_EQ(hud->pauseButton->getOpacity(), 255);
        tapNode(hud->pauseButton);
        PauseScreen* pause = nullptr;
        for (ek::Node* child : hud->getChildren())
            if (auto* found = dynamic_cast<PauseScreen*>(child)) pause = found;
        ASSERT_NE(pause, nullptr);
        covered(pause);
        tapNode(pause->getOptionButton());
        ek::Node* settings = pause->getChildByTag(PauseScreen::kSettingsTag);
        ASSERT_NE(settings, nullptr);
        covered(settings);
        pause->removeFromParent();
        hud->ResumeGame();
    };
    kid->DoneActivity(14);
    kid->setCharacterActivity({98});
    tapCashCounter();
    pauseWhen("tips", [&] { return !flyingOf(drawOrder(ektest::runningScene())).empty(); });
    wantTips = false;
    pauseWhen("coins", [&] { return !flyingOf(drawOrder(ektest::runningScene())).empty(); });
}

// As a kid pays, the baby-sitter stands at the till in her side view, 15 to the right, and types.
TEST_F(KidsParkPlayTest, AsAKidPaysTheBabySitterTypesAtTheTillInHerSideView) {
    startLevel(3);
    clearStage();
    Character* kid = place(60, {14});
    kid->DoneActivity(14);
    kid->setCharacterActivity({98});
    Character* sitter = area->getWorker();
    const ek::Vec2 rest = sideAtRest(sitter);
    sitter->ShowCrossCharacter({0, 0}, true);
    tapCashCounter();
    ASSERT_TRUE(runUntil([&] { return showsFrame(sitter->side, "Teacher_side_Type_2.png"); }, 10));
    EXPECT_TRUE(area->hasPaid(kid));
    EXPECT_TRUE(sitter->side->isVisible());
    EXPECT_EQ(sitter->side->getPosition(), rest + ek::Vec2(15, 0));
}

// Unlike the hospital's customers, a paying kid keeps the pose she stands in.
TEST_F(KidsParkPlayTest, APayingKidKeepsHerPose) {
    startLevel(3);
    clearStage();
    Character* kid = place(60, {14});
    kid->DoneActivity(14);
    kid->setCharacterActivity({98});
    advance(1.0f);  // her bubble comes up
    stopPoses(kid);
    area->CoinCollect();
    advance(0.1f);
    ASSERT_EQ(area->getTopPanel()->getTotalCustomerServed(), 0);
    EXPECT_TRUE(area->hasPaid(kid));
    EXPECT_EQ(poseActions(kid), 0);
}

TEST_F(KidsParkPlayTest, ThePowerButtonTappedWhileAPaidKidLeavesLetsHerGo) {
    PowerUp = 1;
    startLevel(3);
    clearStage();
    Character* kid = place(60, {14});
    kid->DoneActivity(14);
    kid->setCharacterActivity({98});
    expectPowerOneLetsAPaidCustomerGo(area);
}

TEST_F(KidsParkPlayTest, TheParkTakesTapsDuringACashOutAndBooksEachKidWithHerCoins) {
    startLevel(3);
    clearStage();
    TopPanel* hud = area->getTopPanel();
    for (int point : {60, 61}) {
        Character* kid = place(point, {14});
        kid->DoneActivity(14);
        kid->setCharacterActivity({98});
    }
    const int coins = hud->levelCoinCount;
    tapCashCounter();
    ASSERT_TRUE(area->getWorker()->isDoctorOnWork());
    advance(0.1f);
    // Paying, not yet booked: nothing counted, no coin credited.
    EXPECT_EQ(hud->getTotalCustomerServed(), 0);
    EXPECT_EQ(hud->levelCoinCount, coins);
    tapNode(area->iceCreamStall);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{14}));
    advance(0.25f);
    EXPECT_EQ(hud->getTotalCustomerServed(), 1);
    EXPECT_GT(hud->levelCoinCount, coins);
}

TEST_F(KidsParkPlayTest, AKidWithNothingLeftIsNeverSelectedAndAGoneKidClearsTheSelection) {
    startLevel(3);
    clearStage();
    area->getWorker()->setDoctorOnWork(true);
    Character* done = place(44, {});
    tapKid(done);
    EXPECT_EQ(area->getSelectedCustomer(), nullptr);
    area->getStationTable()->setCharacter(44, nullptr, -1);
    done->removeFromParent();
    place(14, {17});
    Character* waitingKid = place(8, {14, 17});  // the stall is taken: she waits
    advance(1.0f);
    tapKid(waitingKid);
    EXPECT_EQ(area->getSelectedCustomer(), waitingKid);
    area->getStationTable()->setCharacter(8, nullptr, -1);
    waitingKid->removeFromParent();
    EXPECT_EQ(area->getSelectedCustomer(), nullptr);
    tapNode(area->iceCreamStall);  // with her gone the stall tap orders the baby-sitter
    EXPECT_EQ(area->workerJobs, (std::vector<int>{14}));
}

TEST_F(KidsParkPlayTest, ASelectedKidGoesToTheTappedStationOfHerNeed) {
    startLevel(30);
    const struct {
        const char* station;
        ek::Sprite* node;
        int need;
        int destination;
    } cases[] = {
        {"ice-cream stall", area->iceCreamStall, 14, 14},
        {"candy stall", area->candyStall, 16, 16},
        {"balloon machine", area->balloonMachine, 12, 12},
        {"climbing wall", area->climbingWall, 35, 35},
        {"climbing wall", area->climbingWall, 36, 35},
        {"swing 1", area->swings[0], 24, 24},
        {"swing 1", area->swings[0], 26, 24},
        {"carpet 1", area->carpets[0], 33, 33},
        {"carpet 2", area->carpets[1], 34, 34},
        {"carpet 2", area->carpets[1], 33, 34},
        {"carpet 1", area->carpets[0], 34, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.station << ", need " << c.need);
        clearStage();
        area->workerJobs.clear();
        area->getWorker()->setDoctorOnWork(true);
        ASSERT_TRUE(c.node->isVisible());
        Character* kid = place(8, {c.need, 17});
        tapKid(kid);
        ASSERT_EQ(area->getSelectedCustomer(), kid);
        tapNode(c.node);
        EXPECT_EQ(kid->getDestination(), c.destination);
    }
}

TEST_F(KidsParkPlayTest, AHorseRiderWaitsForABusyHorseAndAnEmptyHorseIsOpaqueAgain) {
    Phase5Config::setUpgradeStatus(38, 1);
    startLevel(5);
    clearStage();
    ek::Sprite* horse = area->horses[0];
    ASSERT_TRUE(horse->isVisible());
    horse->runAction(ek::DelayTime::create(1.0f));
    Character* rider = place(38, {38, 17});
    area->CharacterReachedAtDesination(6, rider, rider);
    EXPECT_EQ(rider->needs.front(), 38);
    EXPECT_GT(rider->bubble->getScale(), 0.0f);
    EXPECT_EQ(horse->getOpacity(), 255);
    advance(1.6f);
    EXPECT_EQ(rider->needs.front(), 17);
    EXPECT_EQ(horse->getOpacity(), 0);
    // She leaves unserved: once the horse is idle it is drawn again.
    area->getStationTable()->setCharacter(38, nullptr, -1);
    rider->removeFromParent();
    advance(5.5f);
    EXPECT_EQ(horse->getOpacity(), 255);
}

TEST_F(KidsParkPlayTest, SwingsTwoAndThreeStandFromSwingStatusOneOn) {
    const struct {
        int status;
        bool others;
    } rows[] = {{0, false}, {1, true}, {2, true}, {3, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.status);
        Phase5Config::setUpgradeStatus(24, r.status);
        startLevel(2);
        EXPECT_TRUE(area->swings[0]->isVisible());
        EXPECT_EQ(area->swings[1]->isVisible(), r.others);
        EXPECT_EQ(area->swings[2]->isVisible(), r.others);
    }
}

TEST_F(KidsParkPlayTest, BuyingASwingStepInTheShopShowsThatSwingWithItsBadge) {
    for (int bought = 1; bought <= 3; ++bought) {
        SCOPED_TRACE(bought);
        for (int type : {38, 39}) Phase5Config::setUpgradeStatus(type, 3);
        Phase5Config::setUpgradeStatus(24, bought - 1);
        ek::Settings::getInstance().setIntegerForKey("TotalCoins", 100000);
        ek::Settings::getInstance().setBoolForKey("Phase5Config_HintShow_1", true);
        ek::Settings::getInstance().setBoolForKey("isOpen5", true);  // no shop tips over it
        area = build(3);
        UpgradePopup* shop = area->getUpgradePopup();
        ASSERT_NE(shop, nullptr);
        advance(1.2f);
        ASSERT_EQ(shop->items.size(), 3u);
        tapNode(shop->items[2]);  // the swing, third of horse 1, horse 2 and swing
        advance(0.6f);
        tapNode(shop->buyButton);
        ASSERT_EQ(Phase5Config::getUpgradeStatus(24), bought);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            const bool it = k == bought - 1;
            if (it) {
                EXPECT_TRUE(area->swings[k]->isVisible());
            }
            EXPECT_EQ(area->swings[k]->getChildByTag(55555)->isVisible(), it);
        }
    }
}

// The badge a purchase shows leaves 5 s after the level opens, as every other new badge does.
TEST_F(KidsParkPlayTest, ABadgeShownByAPurchaseHidesFiveSecondsAfterTheLevelOpens) {
    struct Case {
        const char* name;
        int type;
        int statusBefore;
        int item;  // horse 1, horse 2, swing in the shop
    };
    const Case cases[] = {
        {"swing step 1", 24, 0, 2}, {"swing step 2", 24, 1, 2}, {"swing step 3", 24, 2, 2},
        {"horse 1", 38, 0, 0},      {"horse 2", 39, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int type : {24, 38, 39}) Phase5Config::setUpgradeStatus(type, 3);
        Phase5Config::setUpgradeStatus(c.type, c.statusBefore);
        ek::Settings::getInstance().setIntegerForKey("TotalCoins", 100000);
        ek::Settings::getInstance().setBoolForKey("Phase5Config_HintShow_1", true);
        ek::Settings::getInstance().setBoolForKey("isOpen5", true);
        area = build(5);  // horse 1 stands from level 5
        UpgradePopup* shop = area->getUpgradePopup();
        ASSERT_NE(shop, nullptr);
        advance(1.2f);
        tapNode(shop->items[c.item]);
        advance(0.6f);
        tapNode(shop->buyButton);
        ASSERT_EQ(Phase5Config::getUpgradeStatus(c.type), c.statusBefore + 1);
        ek::Node* station = c.type == 24 ? area->swings[c.statusBefore] : area->horses[c.type - 38];
        ek::Node* badge = station->getChildByTag(55555);
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->isVisible());
        advance(0.6f);
        tapNode(shop->continueButton);
        advance(0.6f);
        tapNode(shop->playButton);
        advance(0.5f + 4.8f);  // the popup's close, then the opening show's 5 s
        EXPECT_TRUE(badge->isVisible());
        advance(0.4f);
        EXPECT_FALSE(badge->isVisible());
    }
}

TEST_F(KidsParkPlayTest, ServeDirectlyBooksEveryNeedAndSendsEveryKidToPayASecondLater) {
    startLevel(3);
    clearStage();
    Character* first = place(44, {18, 40, 29});
    Character* second = place(8, {14, 17});
    area->DirectCustomerToCashCounter();
    EXPECT_TRUE(first->needs.empty());
    EXPECT_TRUE(second->needs.empty());
    EXPECT_EQ(first->getTotalCoins(), 15);  // 5 coins for each of ball, jumping station and socks
    EXPECT_EQ(second->getTotalCoins(), 5);  // the baby-sitter need earns nothing
    advance(0.9f);
    EXPECT_EQ(first->getDestination(), 44);
    advance(0.2f);
    EXPECT_GE(first->getDestination(), 60);
    EXPECT_LE(first->getDestination(), 67);
    EXPECT_GE(second->getDestination(), 60);
    EXPECT_LE(second->getDestination(), 67);
}

}  // namespace

namespace {

// A toy lying over another station: the cupboard's toys are tested before the swings, the centre
// table's after the swings, the climbing wall and the carpets, and before the water tub.
TEST_F(KidsParkPlayTest, AToyOverAStationTakesTheTapInItsTurn) {
    startLevel(30);
    const struct {
        int toy;
        const char* over;
        ek::Sprite* station;
        int job;
    } cases[] = {{18, "swing 1", area->swings[0], 18},
                 {27, "swing 1", area->swings[0], 24},
                 {28, "the climbing wall", area->climbingWall, 36},
                 {29, "carpet 1", area->carpets[0], 33},
                 {30, "the water tub", area->waterTub, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.over);
        SCOPED_TRACE(c.toy);
        ek::Sprite* toy = area->toys.at(c.toy);
        const ek::Vec2 home = toy->getPosition();
        const ek::Rect box = c.station->getBoundingBox();
        const ek::Vec2 middle(box.getMidX(), box.getMidY());
        toy->setPosition(middle);
        area->workerJobs.clear();
        tapArea(middle);
        ASSERT_FALSE(area->workerJobs.empty());
        EXPECT_EQ(area->workerJobs.back(), c.job);
        toy->setPosition(home);
        advance(0.5f);
    }
}

}  // namespace
