// The delivery ward's play loop: level 1 played with taps through the event dispatcher, from the
// opening show to the level-finish popup; the queues, the cash-out and the newborn stations.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AreaTestFixture.h"
#include "activities/ActivityPopup.h"
#include "activities/BabyCleanup.h"
#include "areas/delivery/InitPhase3.h"
#include "areas/delivery/Phase3.h"
#include "areas/delivery/Phase3Config.h"
#include "areas/delivery/Phase3Hint.h"
#include "characters/Character.h"
#include "characters/CharacterPopup.h"
#include "core/Globals.h"
#include "frontend/LevelFinishPopup.h"
#include "hud/TopPanel.h"
#include "hud/UpgradePopup.h"
#include "players/DeliveryPlayer.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

class DeliveryPlayTest : public ektest::AreaPlayTest<ektest::DeliveryPlayer> {
protected:
    void SetUp() override {
        AreaTest::SetUp();
        InitPhase3();
        ek::Settings::getInstance().setBoolForKey("Phase3Config_HintShow_1", true);
    }

    Phase3* build(int level) { return openPlayScene<Phase3>(3, level); }

    // A level under way without its spawner: the clock runs, the first mom is on her way.
    Phase3* startLevel(int level) {
        area = build(level);
        if (UpgradePopup* shop = area->getUpgradePopup()) {
            shop->HidePopup();
            advance(0.5f);
        }
        advance(3.8f);
        area->unschedule("CustomerSpawner");
        EXPECT_FALSE(area->customersOnStage().empty());
        return area;
    }

    // A new mom put at `point` with `needs` and her newborn's `babyNeeds`, standing still.
    Character* place(int point, const std::vector<int>& needs, const std::vector<int>& babyNeeds = {15}) {
        for (int chair = 8; chair <= 10; ++chair) {
            if (Character* held = area->getConfig()->getCharacter(chair)) hold(held, 60 + chair);
        }
        area->CharacterEntry(0);
        tick();
        Character* mom = area->customersOnStage().back();
        hold(mom, point);
        mom->setCharacterActivity(needs);
        mom->setBabyActivity(babyNeeds);
        return mom;
    }

    void hold(Character* character, int point) { holdAt(area, character, point, 3); }

    // The doctor's arrival at `point`.
    void arrive(int point) {
        hold(doctor(), point);
        area->CharacterReachedAtDesination(3, doctor(), doctor());
    }

    void ready(int item) { readyInStock(area, item); }

    // Level 2 under way, its first moms out of the way, `count` moms in cash places from 52 on.
    void queueToPay(int count) {
        startLevel(2);
        for (Character* first : area->customersOnStage()) hold(first, 70);
        for (int k = 0; k < count; ++k) place(52 + k, {98});
    }
    // The two combo counters of the ward, 2X then cash-out.
    static std::pair<int, int> combos() {
        return {counter("addAchivement2XCombo"), counter("addAchivementCashoutCombo50")};
    }
};

TEST_F(DeliveryPlayTest, LevelOnePlaysToTheFinishPopup) {
    const int customers = Phase3Config::getNumberOfCustomer(1);
    ASSERT_GT(customers, 0);
    area = build(1);
    ASSERT_TRUE(runUntil([this] { return !area->customersOnStage().empty(); }, 5));
    Character* first = area->customersOnStage().front();
    EXPECT_EQ(first->getTag(), 1001);
    EXPECT_EQ(first->needs, (std::vector<int>{35, 12, 30, 42, 38, 43 + first->babyTag}));
    EXPECT_EQ(first->babyActivities, (std::vector<int>{19, 23, 18, 15}));

    ASSERT_TRUE(playToTheEnd(600));
    LevelFinishPopup* popup = finishPopup();
    TopPanel* hud = area->getTopPanel();
    EXPECT_EQ(popup->getLocalZOrder(), 10000);
    EXPECT_EQ(area->getCustomersEntered(), customers);
    EXPECT_EQ(hud->getTotalCustomerServed(), customers);
    EXPECT_EQ(popup->getServed(), customers);
    // The first newborn went through the bath (and its popup), the nappy bed and its baby bed; the
    // later ones of the level went home with their moms at once.
    EXPECT_TRUE(sawBath);
    EXPECT_EQ(area->deliveriesDone, customers);
    EXPECT_TRUE(area->getStationTable()->getCharacter(12) == nullptr);
    EXPECT_GT(hud->levelCoinCount, 0);
}

// A stray tap on nappy bed 1 or 2 just after its newborn was weighed (the bed still names her mom)
// sends the doctor to an empty bed; the level still ends with every mom served.
TEST_F(DeliveryPlayTest, ATapOnANappyBedEmptiedForTheWeightMachineStillLetsTheLevelEnd) {
    area = build(20);
    const int customers = Phase3Config::getNumberOfCustomer(20);
    const auto emptiedForTheMachine = [this]() -> int {
        for (int i = 0; i < 2; ++i) {
            const Phase3::Station& bed = area->nappyBeds[i];
            Character* mom = bed.mother.get();
            if (!mom || shown(bed.newborn)) continue;
            for (const Phase3::Station& machine : area->weightMachines) {
                if (shown(machine.newborn) && machine.mother.get() == mom) return 23 + i;
            }
        }
        return -1;
    };
    int strayTaps = 0;
    const double end = now() + 900;
    while (now() < end && !finishPopup()) {
        closeUpgradePopup();
        const int bed = emptiedForTheMachine();
        if (strayTaps == 0 && bed != -1 && doctorIdle() && tapPoint(bed)) {
            ++strayTaps;
        } else {
            playOneMove();
        }
        for (int frame = 0; frame < 6; ++frame) tick();
    }
    ASSERT_EQ(strayTaps, 1);
    ASSERT_NE(finishPopup(), nullptr);
    EXPECT_EQ(area->getCustomersEntered(), customers);
    EXPECT_EQ(area->getTopPanel()->getTotalCustomerServed(), customers);
}

// --- the cash-out ---

TEST_F(DeliveryPlayTest, MomsComeInWithTheThreeMotherLooksInTurn) {
    startLevel(20);
    std::set<int> kinds;
    for (int point : {12, 13, 14}) kinds.insert(place(point, {38})->kind);
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 4}));
}

// A mom comes in while at most two of the chairs 8 to 10 and the beds 12 to 14 are held.
TEST_F(DeliveryPlayTest, NoMomComesInWhileThreeChairsOrBedsAreHeld) {
    const struct {
        std::vector<int> held;
        bool comesIn;
    } rows[] = {{{12, 13, 9}, false}, {{12, 14, 10}, false}, {{13, 14}, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.held.back());
        startLevel(20);
        for (int point : row.held) place(point, {38});
        ASSERT_EQ(area->getConfig()->getCharacter(8), nullptr);
        const std::size_t before = area->customersOnStage().size();
        area->CharacterEntry(0);
        tick();
        EXPECT_EQ(area->customersOnStage().size() > before, row.comesIn);
    }
}

TEST_F(DeliveryPlayTest, TheCashCounterTickShowsFromTheTapUntilTheDoctorIsThere) {
    startLevel(2);
    hold(doctor(), 25);
    ek::Node* tick = area->cashCounter->getChildByTag(Phase3::kDoneTickTag);
    ASSERT_NE(tick, nullptr);
    EXPECT_FALSE(tick->isVisible());
    tapNode(area->cashCounter);
    EXPECT_TRUE(tick->isVisible());
    ASSERT_TRUE(runUntil([&] { return doctor()->getDestination() == 1 && !doctor()->isWalking(); }, 10));
    EXPECT_FALSE(tick->isVisible());
}

TEST_F(DeliveryPlayTest, TheCashQueuePaysOneMomEvery0_7SecondsWithCombosAtTwoAndThree) {
    struct Case {
        int queued;
        int twoX;
        int cashout;
    };
    const Case cases[] = {{1, 0, 0}, {2, 1, 0}, {3, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queued);
        queueToPay(c.queued);
        const std::pair<int, int> before = combos();
        TopPanel* hud = area->getTopPanel();
        const int served = hud->getTotalCustomerServed();

        arrive(1);
        const double start = now();
        EXPECT_FALSE(area->isTouchEnabled());
        EXPECT_TRUE(doctor()->isDoctorOnWork());
        for (int k = 1; k <= c.queued; ++k) {
            ASSERT_TRUE(runUntil([&] { return hud->getTotalCustomerServed() == served + k; }, 2));
            EXPECT_NEAR(now() - start, 0.7 * (k - 1), 0.02) << "payment " << k;
        }
        ASSERT_TRUE(runUntil([&] { return area->isTouchEnabled(); }, 3));
        EXPECT_NEAR(now() - start, 0.7 * c.queued, 0.02);
        EXPECT_FALSE(doctor()->isDoctorOnWork());
        EXPECT_EQ(combos(), std::make_pair(before.first + c.twoX, before.second + c.cashout));
    }
}

// A mom still on her way to her cash place when her turn comes is not paid, and the combos count only
// the moms paid in that cash-out; she pays in the next one.
TEST_F(DeliveryPlayTest, TheCombosCountOnlyTheMomsPaidInThatCashOut) {
    struct Case {
        int standing;
        int twoX;
        int cashout;
    };
    const Case cases[] = {{1, 0, 0}, {2, 1, 0}, {3, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standing);
        queueToPay(c.standing + 1);
        Character* walking = area->customersOnStage().back();
        walking->walkPath.resize(1);  // still on her way there
        walking->walkStopped = false;
        const std::pair<int, int> before = combos();
        const std::pair<int, int> after(before.first + c.twoX, before.second + c.cashout);
        TopPanel* hud = area->getTopPanel();
        const int served = hud->getTotalCustomerServed();

        ASSERT_TRUE(tapPoint(1));
        ASSERT_TRUE(runUntil([&] { return !area->isTouchEnabled(); }, 5));
        ASSERT_TRUE(runUntil([&] { return area->isTouchEnabled(); }, 5));
        EXPECT_EQ(hud->getTotalCustomerServed(), served + c.standing);
        EXPECT_EQ(combos(), after);

        walking->walkPath.clear();  // there now
        advance(1.0f);
        ASSERT_TRUE(tapPoint(1));
        ASSERT_TRUE(runUntil([&] { return hud->getTotalCustomerServed() == served + c.standing + 1; }, 5));
        ASSERT_TRUE(runUntil([&] { return area->isTouchEnabled() && doctorIdle(); }, 5));
        EXPECT_EQ(combos(), after);  // she paid alone
    }
}

TEST_F(DeliveryPlayTest, BelowAQuarterOfHerPatienceShePaysThreeQuarters) {
    struct Case {
        int coins;
        float percent;
        int paid;
    };
    const Case cases[] = {{10, 24, 8}, {10, 25, 10}, {3, 10, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        startLevel(2);
        Character* mom = area->customersOnStage().front();
        hold(mom, 52);
        mom->needs = {98};
        mom->totalCoins = c.coins;
        mom->bubble->progressEnabled = false;
        mom->bubble->PauseProgress();
        mom->bubble->mainProgress->setPercentage(c.percent);
        TopPanel* hud = area->getTopPanel();
        const float before = hud->coinProgress;
        arrive(1);
        advance(0.45f);
        EXPECT_FLOAT_EQ(hud->coinProgress, before);
        advance(0.1f);  // at 0.5 s her coins and her tip (1 coin on level 2)
        EXPECT_NEAR(hud->coinProgress - before, (c.paid + 1) * 100.0f / Phase3Config::getTargetAtLevel(2),
                    0.01f);
    }
}

TEST_F(DeliveryPlayTest, CompleteRunningProcessPassesMomsAlreadyPaying) {
    startLevel(2);
    Character* paying = area->customersOnStage().front();
    hold(paying, 52);
    paying->needs = {98};
    Character* lying = place(12, {36, 38, 43 + 1});
    area->babyBeds[0].newborn->setVisible(true);
    area->weightMachines[0].newborn->setVisible(true);

    area->DirectCustomerToCashCounter();
    EXPECT_TRUE(lying->needs.empty());
    EXPECT_EQ(paying->needs, (std::vector<int>{98}));
    EXPECT_FALSE(area->babyBeds[0].newborn->isVisible());
    EXPECT_FALSE(area->weightMachines[0].newborn->isVisible());
    advance(1.1f);
    // The mom from the bed walks to the next free queue place; the paying one keeps hers.
    EXPECT_EQ(lying->getDestination(), 53);
    EXPECT_TRUE(lying->carrying);
    EXPECT_FALSE(lying->isCharacterPregnant());
    EXPECT_EQ(paying->getDestination(), 52);
    EXPECT_EQ(paying->getRole(), 2);
}

// --- the newborn stations ---

TEST_F(DeliveryPlayTest, TheTowelLeavesAnotherMomsNewbornInItsBath) {
    startLevel(2);
    Character* first = area->customersOnStage().front();
    hold(first, 12);
    first->setCharacterActivity({38});
    first->setBabyActivity({18, 15});
    Character* second = place(13, {38}, {23, 18, 15});
    // The first newborn on nappy bed 1 waits for the towel; the second lies in bath 1.
    area->nappyBeds[0].newborn->setVisible(true);
    area->nappyBeds[0].mother = ek::WeakPtr<Character>(first);
    area->baths[0].newborn->setVisible(true);
    area->baths[0].mother = ek::WeakPtr<Character>(second);
    ready(18);
    advance(0.5f);

    arrive(23);
    EXPECT_EQ(first->getBabyActivity(), 15);
    EXPECT_TRUE(area->baths[0].newborn->isVisible());
    // The bath that held her own newborn gives it up.
    area->baths[0].mother = ek::WeakPtr<Character>(first);
    first->setBabyActivity({18, 15});
    ready(18);
    advance(1.0f);
    area->nappyBeds[0].bubble->setCustomerActivity(18, -1);
    arrive(23);
    EXPECT_FALSE(area->baths[0].newborn->isVisible());
}

// The nappy change's report from nappy bed 1 serves the newborn on nappy bed 2 when bed 1's newborn
// carries no mom, or has been lifted off (its bed still names her); bed 1's own newborn comes first.
TEST_F(DeliveryPlayTest, ANappyBedOneReportWithoutItsNewbornServesTheNewbornOnNappyBedTwo) {
    struct Case {
        const char* name;
        bool bedOneMom;
        bool bedOneNewbornShown;
        bool servesBedTwo;
    };
    const Case cases[] = {{"no mom on bed 1", false, false, true},
                          {"bed 1's newborn lifted off", true, false, true},
                          {"a newborn on bed 1", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel(5);
        Character* first = area->customersOnStage().front();
        hold(first, 12);
        first->setCharacterActivity({38});
        first->setBabyActivity({23, 18, 15});
        Character* second = place(13, {38}, {23, 18, 15});
        area->nappyBeds[0].mother = ek::WeakPtr<Character>(c.bedOneMom ? first : nullptr);
        area->nappyBeds[0].newborn->setVisible(c.bedOneNewbornShown);
        area->nappyBeds[1].mother = ek::WeakPtr<Character>(second);
        area->nappyBeds[1].newborn->setVisible(true);
        area->nappyBeds[1].bubble->setCustomerActivity(23, -1);
        // The report of the change popup opened on nappy bed 1 (its value is the bed's point).
        area->onActivityDone(ek::WeakPtr<Character>(first), 23);
        EXPECT_EQ(second->getBabyActivity(), c.servesBedTwo ? 18 : 23);
        EXPECT_EQ(first->getBabyActivity(), c.servesBedTwo ? 23 : 18);
    }
}

// Nappy bed 1 still names the mom whose newborn the doctor lifted off it: a visit to the empty bed
// serves nobody, whatever her newborn needs next.
TEST_F(DeliveryPlayTest, AVisitToAnEmptyNappyBedServesNobodyInEveryCase) {
    const struct {
        const char* name;
        int need;
        bool usesItem;
    } cases[] = {{"to the weight machine", 21, false}, {"towel", 18, true},   {"nappy change", 26, true},
                 {"item 37", 37, true},                {"item 25", 25, true}, {"pacifier", 27, true},
                 {"to the baby bed", 15, false},       {"item 28", 28, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel(10);
        Character* mom = place(12, {38}, {c.need, 15});
        Phase3::Station& bed = area->nappyBeds[0];
        bed.mother = ek::WeakPtr<Character>(mom);
        bed.newborn->setVisible(false);
        bed.bubble->setCustomerActivity(c.need, -1);
        if (c.usesItem) ready(c.need);
        advance(0.5f);
        doctor()->setMom(mom);
        const int coins = mom->getTotalCoins();

        arrive(23);
        advance(2.5f);
        EXPECT_FALSE(doctor()->carrying);
        EXPECT_FALSE(doctor()->isDoctorOnWork());
        EXPECT_EQ(mom->babyActivities, (std::vector<int>{c.need, 15}));
        EXPECT_EQ(mom->getTotalCoins(), coins);
        if (c.usesItem) {
            EXPECT_TRUE(area->getTopPanel()->isMedicineExist(c.need));
        }
        EXPECT_EQ(openPopup(), nullptr);
        EXPECT_FALSE(bed.newborn->isVisible());
    }
}

// The same at the other stations that keep naming a mom: an empty baby bed (adopting the doctor's
// last mom, whose newborn lies on a nappy bed) and an empty bath.
TEST_F(DeliveryPlayTest, VisitsToAnEmptyBabyBedOrBathServeNobody) {
    const struct {
        const char* name;
        int point;
        int need;
    } cases[] = {{"baby bed, item 25", 16, 25}, {"baby bed, nappy change", 16, 26}, {"bath, lift", 19, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel(10);
        Character* mom = place(12, {38}, {c.need, 18, 15});
        const bool item = c.point != 19;
        if (!item) area->baths[0].mother = ek::WeakPtr<Character>(mom);
        if (item) ready(c.need);
        advance(0.5f);
        doctor()->setMom(mom);
        const int coins = mom->getTotalCoins();

        arrive(c.point);
        advance(2.5f);
        EXPECT_FALSE(doctor()->carrying);
        EXPECT_EQ(mom->babyActivities, (std::vector<int>{c.need, 18, 15}));
        EXPECT_EQ(mom->getTotalCoins(), coins);
        if (item) {
            EXPECT_TRUE(area->getTopPanel()->isMedicineExist(c.need));
        }
        EXPECT_EQ(openPopup(), nullptr);
    }
}

// The pacifier is given on the nappy bed without the doctor's side pose; item 37 with it.
TEST_F(DeliveryPlayTest, ThePacifierIsGivenWithoutTheDoctorsSidePose) {
    const struct {
        int item;
        bool sidePose;
    } cases[] = {{27, false}, {37, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        startLevel(5);
        Character* mom = area->customersOnStage().front();
        hold(mom, 12);
        mom->setCharacterActivity({38});
        mom->setBabyActivity({c.item, 15});
        area->nappyBeds[0].newborn->setVisible(true);
        area->nappyBeds[0].mother = ek::WeakPtr<Character>(mom);
        ready(c.item);
        advance(0.5f);
        doctor()->ShowCrossCharacter({0, 0}, false);
        arrive(23);
        EXPECT_EQ(mom->getBabyActivity(), 15);
        ASSERT_NE(doctor()->side, nullptr);
        EXPECT_EQ(doctor()->side->isVisible(), c.sidePose);
    }
}

TEST_F(DeliveryPlayTest, TheWeightMachineGivesBackTheNewbornWeighedOnIt) {
    startLevel(9);
    Character* first = area->customersOnStage().front();
    hold(first, 12);
    first->setCharacterActivity({38});
    first->setBabyActivity({22, 15});
    Character* second = place(13, {38}, {19, 15});
    // The doctor weighs the first newborn on machine 1 (point 22) ...
    doctor()->setMom(first);
    doctor()->carrying = true;
    arrive(22);
    EXPECT_TRUE(area->weightMachines[0].newborn->isVisible());
    EXPECT_FALSE(doctor()->carrying);
    EXPECT_EQ(first->getBabyActivity(), 15);
    advance(2.1f);
    // ... then carries the second one elsewhere; the lift at the machine takes the first again.
    doctor()->setMom(second);
    arrive(22);
    EXPECT_TRUE(doctor()->carrying);
    EXPECT_EQ(doctor()->getMom(), first);
    EXPECT_FALSE(area->weightMachines[0].newborn->isVisible());
}

TEST_F(DeliveryPlayTest, AMomWhoLeftBeforeHerFoodIsClearedLeavesTheStepNothingToDo) {
    startLevel(2);
    Character* mom = area->customersOnStage().front();
    hold(mom, 12);
    mom->setCharacterActivity({38});
    mom->ShowThinkingPopup({0, 0}, true);
    ASSERT_TRUE(runUntil([&] { return asking(mom); }, 3));
    ready(38);
    arrive(12);
    EXPECT_TRUE(area->foodTrays[0]->isVisible());
    EXPECT_TRUE(mom->needs.empty());
    mom->removeFromParent();
    advance(5.0f);
    EXPECT_FALSE(area->foodTrays[0]->isVisible());
    EXPECT_TRUE(area->bedSideTables[0]->isVisible());
}

TEST_F(DeliveryPlayTest, AReportWithoutItsMomOnlyFreesTheDoctor) {
    startLevel(2);
    doctor()->setDoctorOnWork(true);
    area->DoneActivity(nullptr);
    EXPECT_FALSE(doctor()->isDoctorOnWork());
    area->DoneActivityWithPopup(21, area->customersOnStage().front());
    EXPECT_TRUE(area->workerJobs.empty());
}

TEST_F(DeliveryPlayTest, TheDoctorLeavesAMomWhoseBubbleIsHiddenAndGoesOnToTheNextJob) {
    startLevel(2);
    Character* mom = area->customersOnStage().front();
    hold(mom, 12);
    mom->setCharacterActivity({36, 38});
    mom->HideThinkingPopup();
    advance(0.5f);
    ASSERT_LT(mom->bubble->popupBack->getScaleY(), 1.0f);
    ready(36);
    ASSERT_TRUE(tapPoint(12));
    tapNode(area->cupboardItems[2]);
    ASSERT_EQ(area->workerJobs, (std::vector<int>{12, 30}));
    // Her bed reached, the doctor's job there is done.
    ASSERT_TRUE(runUntil([&] { return area->workerJobs.size() == 1; }, 10));
    // No treatment without her bubble: the doctor goes on to the cupboard.
    EXPECT_EQ(mom->needs, (std::vector<int>{36, 38}));
    EXPECT_TRUE(runUntil([&] { return doctor()->getDestination() == 30; }, 2));
    EXPECT_TRUE(area->getTopPanel()->isMedicineExist(36));
}

// From a bed treatment's report to her next need the doctor is free and her bubble is out of sight
// for a second. Quick taps on her bed in that second start nothing: no second popup and no early
// delivery; once her next need shows, the doctor is free for it and the treatment was booked once.
TEST_F(DeliveryPlayTest, TapsOnHerBedRightAfterABedTreatmentsReportStartNothingBeforeHerNextNeedShows) {
    const struct {
        int need;
        int next;
    } rows[] = {{32, 42}, {43, 42}, {32, 43}, {43, 32}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.need << " then " << row.next);
        startLevel(20);
        Character* mom = place(12, {12, row.need, row.next, 38});
        area->CharacterReachedAtDesination(2, mom, mom);  // she lies down in bed 1
        const auto needShown = [mom] {
            return mom->bubble->popupBack->getScaleY() == 1.0f && !mom->bubble->isBusyCharacter();
        };
        ASSERT_TRUE(runUntil(needShown, 5));
        hold(doctor(), 12);
        ready(row.need);
        if (row.next != 42) ready(row.next);
        const int coins = mom->getTotalCoins();
        ASSERT_TRUE(tapPoint(12));
        ASSERT_TRUE(runUntil([&] { return openPopup() != nullptr; }, 5));
        ASSERT_TRUE(runUntil([&] { return openPopup() == nullptr; }, 21));  // its time runs out
        ASSERT_EQ(mom->needs.front(), row.next);
        bool opened = false;
        for (int i = 0; i < 3; ++i) {
            tapPoint(12);
            opened = heldWithin([&] { return openPopup() != nullptr; }, 0.25f) || opened;
        }
        EXPECT_FALSE(opened);
        EXPECT_EQ(mom->needs.front(), row.next);
        ASSERT_TRUE(runUntil(needShown, 5));
        EXPECT_TRUE(runUntil([&] { return doctorIdle(); }, 5));
        EXPECT_EQ(mom->needs, (std::vector<int>{row.next, 38}));
        EXPECT_EQ(mom->getTotalCoins() - coins, 10);  // 32 and 43 pay 10 each
    }
}

// The newborn's bath and nappy change: quick taps on the station right after the popup's report open
// no second popup and book the newborn's need once; the doctor is free again for her next step.
TEST_F(DeliveryPlayTest, TapsOnANewbornsStationRightAfterItsPopupsReportOpenNoSecondPopup) {
    for (bool bath : {true, false}) {
        SCOPED_TRACE(bath ? "bath 1" : "nappy bed 1");
        startLevel(20);
        Character* mom = place(13, {38});
        Character* dr = doctor();
        Phase3::Station& station = bath ? area->baths[0] : area->nappyBeds[0];
        const int point = bath ? 19 : 23;
        if (bath) {
            mom->setBabyActivity({19, 23, 18, 15});
            dr->carrying = true;
            dr->setMom(mom);
        } else {
            mom->setBabyActivity({26, 18, 15});
            station.newborn->setVisible(true);
            station.mother = ek::WeakPtr<Character>(mom);
            station.bubble->setCustomerActivity(26, -1);
            station.bubble->ShowPopup(false);
            ready(26);
        }
        advance(0.6f);
        const int coins = mom->getTotalCoins();
        ASSERT_TRUE(tapPoint(point));
        ASSERT_TRUE(runUntil([&] { return openPopup() != nullptr; }, 10));
        ASSERT_TRUE(runUntil([&] { return openPopup() == nullptr; }, 21));  // its time runs out
        const std::vector<int> left = bath ? std::vector<int>{23, 18, 15} : std::vector<int>{18, 15};
        ASSERT_EQ(mom->babyActivities, left);
        const auto popupOpens = [&](float seconds) {
            return heldWithin([&] { return openPopup() != nullptr; }, seconds);
        };
        bool opened = false;
        for (int i = 0; i < 3; ++i) {
            tapPoint(point);
            opened = popupOpens(0.3f) || opened;
        }
        EXPECT_FALSE(popupOpens(1.0f) || opened);
        EXPECT_EQ(mom->babyActivities, left);
        EXPECT_EQ(mom->getTotalCoins() - coins, 10);  // the bath and the change pay 10 each
        EXPECT_TRUE(runUntil([&] { return doctorIdle(); }, 4));
        // Out of the bath the newborn is the doctor's to carry to a nappy bed; the changed one waits
        // for its towel on the nappy bed.
        EXPECT_EQ(dr->carrying, bath);
        EXPECT_EQ(shown(station.newborn), !bath);
    }
}

TEST_F(DeliveryPlayTest, AMomGetsHerNewbornBackOnlyOnceHerBubbleIsFullyOut) {
    startLevel(2);
    Character* mom = area->customersOnStage().front();
    hold(mom, 12);
    const int homecoming = 43 + mom->babyTag;
    mom->setCharacterActivity({homecoming});
    mom->setBabyActivity({});
    mom->HideThinkingPopup();
    advance(0.5f);
    Character* dr = doctor();
    dr->carrying = true;
    dr->mom = ek::WeakPtr<Character>(mom);
    ASSERT_TRUE(tapPoint(12));
    ASSERT_TRUE(runUntil([&] { return area->workerJobs.empty(); }, 10));
    advance(0.2f);
    EXPECT_TRUE(dr->carrying);
    EXPECT_EQ(mom->needs, (std::vector<int>{homecoming}));
}

// --- deliveries, need 34, the spawn cap, the changing room ---

// Six deliveries at bed 1, each started by the doctor's arrival and ended by the delivery step 5 s on:
// the first and the sixth newborn go to care, the four between go home with their mom at once.
TEST_F(DeliveryPlayTest, EveryFifthNewbornFromTheFirstGoesToCare) {
    ek::Settings::getInstance().setIntegerForKey("NumberOfCustomerInLevel_2", 20);
    startLevel(2);
    for (Character* mom : area->customersOnStage()) hold(mom, 60);
    Character* dr = doctor();
    for (int delivery = 0; delivery < 6; ++delivery) {
        SCOPED_TRACE(delivery);
        Character* mom = place(12, {42, 36});
        mom->ShowThinkingPopup({0, 0}, true);
        ASSERT_TRUE(runUntil([&] { return asking(mom); }, 3));
        dr->carrying = false;
        arrive(12);
        EXPECT_TRUE(dr->isDoctorOnWork());
        advance(4.9f);
        EXPECT_EQ(mom->getActivity(), 42);
        EXPECT_TRUE(dr->isDoctorOnWork());
        advance(0.2f);
        EXPECT_FALSE(dr->isDoctorOnWork());
        EXPECT_FALSE(mom->isCharacterPregnant());
        const bool toCare = delivery == 0 || delivery == 5;
        EXPECT_EQ(dr->carrying, toCare);
        EXPECT_EQ(mom->carrying, !toCare);
        if (toCare) {
            EXPECT_EQ(dr->getMom(), mom);
            EXPECT_EQ(mom->needs, (std::vector<int>{36}));
        } else {
            EXPECT_TRUE(mom->needs.empty());
            EXPECT_TRUE(mom->isWalking());
        }
        EXPECT_EQ(area->deliveriesDone, delivery + 1);
        hold(mom, 61 + delivery);
    }
}

// No free bath: the doctor does not start the delivery. A bath taken while a fifth delivery runs
// sends the newborn home with its mom, and the count still rises.
TEST_F(DeliveryPlayTest, WithoutAFreeBathNoDeliveryStartsAndOneTakenMeanwhileSendsTheNewbornHome) {
    ek::Settings::getInstance().setIntegerForKey("NumberOfCustomerInLevel_2", 20);
    startLevel(2);
    for (Character* mom : area->customersOnStage()) hold(mom, 60);
    ASSERT_FALSE(area->baths[1].sprite->isVisible());  // bath 2 not bought
    area->baths[0].newborn->setVisible(true);
    Character* mom = place(12, {42, 36});
    mom->ShowThinkingPopup({0, 0}, true);
    ASSERT_TRUE(runUntil([&] { return asking(mom); }, 3));
    arrive(12);
    EXPECT_FALSE(doctor()->isDoctorOnWork());
    advance(6.0f);
    EXPECT_EQ(mom->getActivity(), 42);
    EXPECT_EQ(area->deliveriesDone, 0);

    area->baths[0].newborn->setVisible(false);
    area->deliveriesDone = 5;
    arrive(12);
    EXPECT_TRUE(doctor()->isDoctorOnWork());
    advance(2.0f);
    area->baths[0].newborn->setVisible(true);  // another newborn bathed meanwhile
    advance(3.1f);
    EXPECT_FALSE(doctor()->carrying);
    EXPECT_TRUE(mom->carrying);
    EXPECT_TRUE(mom->needs.empty());
    EXPECT_EQ(area->deliveriesDone, 6);
}

// Need 34 (the drink): booked with its coins when the doctor starts, the doctor held for 1.6 s, then
// her next need shows.
TEST_F(DeliveryPlayTest, NeedThirtyFourPaysAtOnceAndHoldsTheDoctorFor1_6Seconds) {
    startLevel(2);
    for (Character* mom : area->customersOnStage()) hold(mom, 60);
    Character* mom = place(12, {34, 36});
    mom->ShowThinkingPopup({0, 0}, true);
    ASSERT_TRUE(runUntil([&] { return asking(mom); }, 3));
    ready(34);
    const int coins = mom->getTotalCoins();
    arrive(12);
    EXPECT_EQ(mom->needs, (std::vector<int>{36}));
    EXPECT_EQ(mom->getTotalCoins(), coins + 10);
    EXPECT_FALSE(area->getTopPanel()->isMedicineExist(34));
    Character* dr = doctor();
    EXPECT_TRUE(dr->isDoctorOnWork());
    advance(1.5f);
    EXPECT_TRUE(dr->isDoctorOnWork());
    EXPECT_FALSE(asking(mom));
    advance(0.2f);
    EXPECT_FALSE(dr->isDoctorOnWork());
    EXPECT_TRUE(runUntil([&] { return asking(mom); }, 3.0f));  // past her thinking dots
    EXPECT_EQ(mom->getActivity(), 36);
}

// Two moms in beds 1 and 3 who both need the drink: two taps on its cupboard place fill two slots,
// both made ready when the doctor has fetched them, and a tap on each bed serves each mom from one.
TEST_F(DeliveryPlayTest, TwoMomsNeedingTheDrinkAreServedFromTwoFetchedCopies) {
    Phase3Config::setUpgradeStatus(14, 1);  // mom bed 3 bought
    startLevel(27);
    for (Character* mom : area->customersOnStage()) hold(mom, 60);
    Character* first = place(12, {34, 36});
    Character* third = place(14, {34, 36});
    for (Character* mom : {first, third}) mom->ShowThinkingPopup({0, 0}, true);
    ASSERT_TRUE(runUntil([&] { return asking(first) && asking(third); }, 3));
    TopPanel* panel = area->getTopPanel();
    tapNode(area->cupboardItems[1]);
    tapNode(area->cupboardItems[1]);
    ASSERT_EQ(area->workerJobs, (std::vector<int>{34, 34}));
    EXPECT_FALSE(panel->isMedicineExist(34));  // taken, not ready before the doctor is there
    Character* dr = doctor();
    ASSERT_TRUE(
        runUntil([&] { return area->workerJobs.empty() && !dr->isWalking() && !dr->isDoctorOnWork(); }, 30));
    advance(0.6f);
    EXPECT_TRUE(panel->isMedicineExist(34));

    ASSERT_TRUE(tapPoint(14));
    ASSERT_TRUE(tapPoint(12));
    EXPECT_TRUE(runUntil([&] { return first->getActivity() == 36 && third->getActivity() == 36; }, 30));
    EXPECT_FALSE(panel->isMedicineExist(34));
}

// Moms in beds count against the cap as moms on chairs do: three of the six places held, nobody new.
TEST_F(DeliveryPlayTest, MomsInBedsCountTowardTheCapOfThreePlaces) {
    ek::Settings::getInstance().setIntegerForKey("NumberOfCustomerInLevel_2", 20);
    Phase3Config::setUpgradeStatus(9, 1);  // waiting chair 2 bought
    startLevel(2);
    for (Character* mom : area->customersOnStage()) hold(mom, 60);
    place(12, {36});
    place(13, {36});
    const int entered = area->getCustomersEntered();
    area->CharacterEntry(0);
    tick();
    EXPECT_EQ(area->getCustomersEntered(), entered + 1);  // two held: a third comes to chair 1
    EXPECT_EQ(area->customersOnStage().back()->getDestination(), 8);
    area->CharacterEntry(0);
    tick();
    EXPECT_EQ(area->getCustomersEntered(), entered + 1);
    // Bed 2 freed: room again, on chair 2.
    Character* inBed = area->getConfig()->getCharacter(13);
    ASSERT_NE(inBed, nullptr);
    hold(inBed, 61);
    area->CharacterEntry(0);
    tick();
    EXPECT_EQ(area->getCustomersEntered(), entered + 2);
    EXPECT_EQ(area->customersOnStage().back()->getDestination(), 9);
}

// Inside the changing room: doors shut in 0.3 s; 1 s on she has changed (need 35 booked) and the doors
// open; 0.3 s later she walks out to 41, where the doors shut again.
TEST_F(DeliveryPlayTest, TheChangingRoomShutsChangesHerAfterASecondAndLetsHerOut) {
    startLevel(2);
    for (Character* mom : area->customersOnStage()) hold(mom, 60);
    Character* mom = place(35, {35, 12});
    ek::Sprite* door1 = area->changingRoomDoors[0];
    ek::Sprite* door2 = area->changingRoomDoors[1];
    const float x1 = door1->getPositionX(), x2 = door2->getPositionX();
    area->CharacterReachedAtDesination(2, mom, mom);
    EXPECT_EQ(mom->getLocalZOrder(), -2);
    advance(0.35f);
    EXPECT_FLOAT_EQ(door1->getPositionX(), x1 - 50);
    EXPECT_FLOAT_EQ(door2->getPositionX(), x2 + 50);
    advance(0.6f);  // 0.95 s
    EXPECT_EQ(mom->getActivity(), 35);
    EXPECT_FALSE(mom->gowned);
    advance(0.1f);  // 1.05 s
    EXPECT_EQ(mom->getActivity(), 12);
    EXPECT_TRUE(mom->gowned);
    EXPECT_EQ(mom->getDestination(), 35);
    advance(0.2f);  // 1.25 s: the doors open, she has not left
    EXPECT_EQ(mom->getDestination(), 35);
    EXPECT_FALSE(mom->isWalking());
    advance(0.1f);  // 1.35 s
    EXPECT_FLOAT_EQ(door1->getPositionX(), x1);
    EXPECT_FLOAT_EQ(door2->getPositionX(), x2);
    EXPECT_EQ(mom->getDestination(), 41);
    // Out in front (her own walk's arrival): the doors shut behind her.
    ASSERT_TRUE(runUntil([mom] { return !mom->isWalking(); }, 5));
    advance(0.35f);
    EXPECT_FLOAT_EQ(door1->getPositionX(), x1 - 50);
    EXPECT_FLOAT_EQ(door2->getPositionX(), x2 + 50);
}

// --- taps and queues ---

TEST_F(DeliveryPlayTest, TwoTapsOnOneToolQueueTwoJobsAndFillTwoSlots) {
    startLevel(2);
    tapNode(area->cupboardItems[2]);
    tapNode(area->cupboardItems[2]);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{30, 30}));
    ASSERT_TRUE(runUntil([this] { return area->workerJobs.empty() && doctorIdle(); }, 15));
    EXPECT_TRUE(area->getTopPanel()->isMedicineExist(30));
}

TEST_F(DeliveryPlayTest, TheCashCounterTakesTapsOnlyInItsRectangle) {
    startLevel(2);
    doctor()->setDoctorOnWork(true);  // the jobs stay queued
    tapArea(ek::Vec2(640, 150));
    EXPECT_EQ(area->workerJobs, (std::vector<int>{1}));
    tapArea(ek::Vec2(600, 150));
    tapArea(ek::Vec2(640, 240));
    EXPECT_EQ(area->workerJobs, (std::vector<int>{1}));
}

// Each station of the ward takes a tap in its box only where its coordinate condition holds.
TEST_F(DeliveryPlayTest, EachStationTakesTapsOnlyWhereItsConditionHolds) {
    startLevel(30);
    doctor()->setDoctorOnWork(true);  // the jobs stay queued
    for (Character* mom : area->customersOnStage()) hold(mom, 60);
    const std::vector<Place> all = places();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Place& place = all[i];
        if (!place.node || !shown(place.node)) continue;
        SCOPED_TRACE(testing::Message() << "point " << place.point);
        const ek::Rect box = boxInArea(place.node);
        int takes = 0, refuses = 0;
        for (float y = box.getMinY() + 2; y < box.getMaxY(); y += 9) {
            for (float x = box.getMinX() + 2; x < box.getMaxX(); x += 9) {
                const ek::Vec2 p(x, y);
                if (overAMom(p, nullptr)) continue;
                bool earlier = false;
                for (std::size_t j = 0; j < i && !earlier; ++j) {
                    earlier =
                        (!all[j].node || (shown(all[j].node) && boxInArea(all[j].node).containsPoint(p))) &&
                        all[j].holds(p.x, p.y);
                }
                if (earlier) continue;
                area->workerJobs.clear();
                tapArea(p);
                const bool queued = std::find(area->workerJobs.begin(), area->workerJobs.end(),
                                              place.point) != area->workerJobs.end();
                EXPECT_EQ(queued, place.holds(p.x, p.y)) << "tap at " << p.x << ", " << p.y;
                (place.holds(p.x, p.y) ? takes : refuses) += 1;
            }
        }
        EXPECT_GT(takes, 0);
    }
}

TEST_F(DeliveryPlayTest, ADirtyOrHeldBedCallsTheDoctorAndKeepsHerSelected) {
    startLevel(2);
    Character* mom = area->customersOnStage().front();
    ASSERT_TRUE(runUntil([&] { return asking(mom); }, 10));
    hold(mom, 41);
    mom->setCharacterActivity({12, 30});
    mom->ShowFrontCharacter({0, 0});
    area->bedDirt[0]->setOpacity(255);
    selectMom(mom);
    ASSERT_EQ(area->getSelectedCustomer(), mom);
    tapTop(area->momBeds[0].sprite, 5);
    EXPECT_EQ(area->workerJobs, (std::vector<int>{12}));
    EXPECT_EQ(mom->getDestination(), 41);
    EXPECT_EQ(area->selectedCustomerTag, mom->getTag());
}

}  // namespace

namespace {

class DeliveryTutorialTest : public DeliveryPlayTest {
protected:
    void SetUp() override {
        DeliveryPlayTest::SetUp();
        ek::Settings::getInstance().setBoolForKey("Phase3Config_HintShow_1", false);
    }

    // Waits for the step's spot, then taps `node` (which must lie in the spot to get through).
    bool stepOn(const char* text, const ek::Node* node, float limit = 40) {
        Phase3Hint* hint = area->getHint();
        if (!runUntil(
                [&] { return hint->isVisible() && hint->tapArmed && hint->stepLabel->getString() == text; },
                limit)) {
            return false;
        }
        tapNode(node);
        return true;
    }
};

TEST_F(DeliveryTutorialTest, FirstPlayOfLevelOneGuidesOneMomThroughTheWard) {
    area = build(1);
    ASSERT_TRUE(runUntil([this] { return area->isTutorialActive(); }, 5));
    EXPECT_TRUE(ek::Settings::getInstance().getBoolForKey("Phase3Config_HintShow_1"));
    EXPECT_TRUE(isHintDisplay);
    Phase3Hint* hint = area->getHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getLocalZOrder(), 1000000);
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
    ASSERT_TRUE(runUntil([this] { return !area->customersOnStage().empty(); }, 1));
    Character* mom = area->customersOnStage().front();
    EXPECT_EQ(mom->needs, (std::vector<int>{35, 12, 30, 42, 38, 43 + mom->babyTag}));
    EXPECT_FALSE(mom->bubble->progressEnabled);

    // 8: the mom on waiting chair 1, then 35: the changing room.
    ASSERT_TRUE(runUntil([&] {
        return hint->isVisible() && hint->tapArmed && hint->stepLabel->getString() == "Tap on the chair";
    }));
    EXPECT_EQ(hint->spotStencil->getPosition(), ek::Vec2(796, 169));
    tapAt(hint->convertToWorldSpace(ek::Vec2(796, 169)));
    EXPECT_EQ(area->getSelectedCustomer(), mom);
    ASSERT_TRUE(runUntil([&] {
        return hint->isVisible() && hint->tapArmed &&
               hint->stepLabel->getString() == "Take her to the changing room";
    }));
    tapAt(hint->convertToWorldSpace(ek::Vec2(962, 571)));
    EXPECT_EQ(mom->getDestination(), 35);
    // 41: out of the changing room; she is picked where she stands and sent to bed 12.
    ASSERT_TRUE(runUntil([&] {
        return hint->isVisible() && hint->tapArmed && hint->stepLabel->getString() == " Tap on the patient";
    }));
    EXPECT_EQ(mom->getDestination(), 41);
    EXPECT_TRUE(mom->gowned);
    tapAt(hint->convertToWorldSpace(ek::Vec2(961, 493)));
    EXPECT_EQ(area->getSelectedCustomer(), mom);
    ASSERT_TRUE(runUntil([&] {
        return hint->isVisible() && hint->tapArmed && hint->stepLabel->getString() == "Tap on the bed.";
    }));
    tapAt(hint->convertToWorldSpace(ek::Vec2(157, 572)));
    EXPECT_EQ(mom->getDestination(), 12);
    // 30: the tool.
    ASSERT_TRUE(runUntil([&] {
        return hint->isVisible() && hint->tapArmed &&
               hint->stepLabel->getString() == "Go and take the right tool";
    }));
    tapAt(hint->convertToWorldSpace(ek::Vec2(783, 667)));
    EXPECT_EQ(area->workerJobs, (std::vector<int>{30}));
    // A tap outside the spot is swallowed.
    ASSERT_TRUE(runUntil([&] { return hint->isVisible() && hint->tapArmed; }));
    const std::size_t jobs = area->workerJobs.size();
    tapAt(hint->convertToWorldSpace(ek::Vec2(640, 150)));
    EXPECT_EQ(area->workerJobs.size(), jobs);
    EXPECT_FALSE(area->getTopPanel()->isClockRunning());
}

TEST_F(DeliveryPlayTest, TheOverlayShowsItsStepAFifthOfASecondLaterAndShutsItsSpotAsTimed) {
    area = build(2);
    Phase3Hint* hint = Phase3Hint::create();
    area->addChild(hint, 1000000);
    hint->setActivityList({8, 1});
    hint->hideHint();
    // Swallowing again 0.03 s after a tap let through, the spot re-armed 1.5 s after that.
    checkHintTimings(hint, ek::Vec2(796, 169), area->touchLocation, 0.2f, 0.03f, 1.53f);
}

// Each step puts the spot, its scale and its text from the step table, with the bubble on the side of
// the spot away from the screen's edge; a step asked for while one is on screen waits, consuming
// nothing.
TEST_F(DeliveryPlayTest, TheOverlayPlacesEachStepsSpotAndBubbleAndKeepsAShownStep) {
    area = build(2);
    Phase3Hint* hint = Phase3Hint::create();
    area->addChild(hint, 1000000);
    const struct {
        int step;
        ek::Vec2 centre;
        float sx, sy;
        const char* text;
    } rows[] = {
        {1, {636, 198}, 0.55f, 0.67f, "Now cash out the patient at the cash counter"},
        {12, {157, 572}, 0.92f, 0.51f, "Tap on the bed."},
        {35, {962, 571}, 0.63f, 1.12f, "Take her to the changing room"},
        {41, {961, 493}, 0.46f, 1.07f, " Tap on the patient"},
        {23, {268, 171}, 0.44f, 0.91f, "Take the baby to the nappy bed"},
        {8, {796, 169}, 0.5f, 0.9f, "Tap on the chair"},
        {15, {42, 495}, 0.76f, 0.84f, "Tap on the baby bed."},
        {18, {42, 345}, 0.45f, 0.5f, "Go and take the right tool"},
        {19, {78, 220}, 0.8f, 0.54f, "Now tap on the washing area"},
        {30, {783, 667}, 0.36f, 0.36f, "Go and take the right tool"},
        {38, {849, 331}, 0.4f, 0.4f, "Go and take the right tool"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.step);
        hint->setActivityList({row.step, 8});
        hint->hideHint();
        hint->showHint();
        advance(0.25f);
        ASSERT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->spotStencil->getPosition(), row.centre);
        EXPECT_FLOAT_EQ(hint->spotStencil->getScaleX(), row.sx);
        EXPECT_FLOAT_EQ(hint->spotStencil->getScaleY(), row.sy);
        EXPECT_EQ(hint->stepLabel->getString(), row.text);
        const ek::Rect box = hint->spotStencil->getBoundingBox();
        const bool left = row.centre.x > 512;
        EXPECT_EQ(hint->bubble->getAnchorPoint(), left ? ek::Vec2(1, 0.5f) : ek::Vec2(0, 0.5f));
        EXPECT_FLOAT_EQ(hint->bubble->getPositionX(), left ? box.origin.x : box.origin.x + box.size.width);
        EXPECT_FLOAT_EQ(hint->bubble->getPositionY(), box.origin.y + box.size.height / 2);
        // Asked again while it shows: the step stays and 8 waits its turn.
        hint->showHint();
        advance(0.25f);
        EXPECT_EQ(hint->stepsLeft(), 1u);
        EXPECT_EQ(hint->stepLabel->getString(), row.text);
    }
    // The spot of bed 12 (radius 108 x 0.92) lets through touches on it and no further; the 2 x 2
    // touch square reaches two points further left and down than right and up.
    hint->setActivityList({12, 8});
    hint->hideHint();
    hint->showHint();
    advance(0.25f);
    const float r = 108 * 0.92f;
    EXPECT_TRUE(hint->isOnSpot({157 - r - 1.5f, 572}));
    EXPECT_FALSE(hint->isOnSpot({157 - r - 2.5f, 572}));
    EXPECT_TRUE(hint->isOnSpot({157 + r - 0.5f, 572}));
    EXPECT_FALSE(hint->isOnSpot({157 + r + 0.5f, 572}));
    EXPECT_FALSE(hint->isOnSpot({157, 572 + r + 0.5f}));
    EXPECT_TRUE(hint->isOnSpot({157, 572 - r - 1.5f}));
}

TEST_F(DeliveryTutorialTest, TheNineteenStepsEndWithTheCashOutAndTheLevelStarts) {
    area = build(1);
    ASSERT_TRUE(runUntil([this] { return area->isTutorialActive(); }, 5));
    Phase3Hint* hint = area->getHint();
    struct Step {
        const char* text;
        ek::Vec2 spot;
    };
    const Step chair = {"Tap on the chair", {796, 169}};
    const Step room = {"Take her to the changing room", {962, 571}};
    const Step out = {" Tap on the patient", {961, 493}};
    const Step bed = {"Tap on the bed.", {157, 572}};
    const Step tool30 = {"Go and take the right tool", {783, 667}};
    const Step bath = {"Now tap on the washing area", {78, 220}};
    const Step nappy = {"Take the baby to the nappy bed", {268, 171}};
    const Step towel = {"Go and take the right tool", {42, 345}};
    const Step babyBed = {"Tap on the baby bed.", {42, 495}};
    const Step food = {"Go and take the right tool", {849, 331}};
    const Step cash = {"Now cash out the patient at the cash counter", {636, 198}};
    const Step steps[] = {chair, room,  out,   bed,     tool30, bed, bed,     bath, bath, nappy,
                          towel, nappy, nappy, babyBed, food,   bed, babyBed, bed,  cash};
    int shown = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(shown + 1);
        // A tap the ward does not take yet (its touches are off for 2 s around a bedside check, her
        // bubble still coming) leaves the step up; the player taps again once the spot is open.
        bool taken = false;
        for (int attempt = 0; attempt < 4 && !taken; ++attempt) {
            ASSERT_TRUE(runUntil(
                [&] {
                    return hint->isVisible() && hint->tapArmed && hint->stepLabel->getString() == step.text &&
                           hint->spotStencil->getPosition() == step.spot;
                },
                40));
            EXPECT_EQ(hint->stepsLeft(), std::size(steps) - shown - 1);
            tapAt(hint->convertToWorldSpace(step.spot));
            advance(0.1f);
            // The last step's tap removes the overlay.
            Phase3Hint* live = area->getHint();
            taken = !live || !live->isVisible() || live->stepsLeft() != std::size(steps) - shown - 1;
            if (!taken) advance(1.5f);
        }
        ASSERT_TRUE(taken);
        ++shown;
    }
    // The last tap ends the tutorial: the overlay goes, the clock runs, the next mom comes.
    EXPECT_FALSE(area->isTutorialActive());
    EXPECT_EQ(area->getHint(), nullptr);
    EXPECT_FALSE(isHintDisplay);
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
    ASSERT_TRUE(runUntil([this] { return area->getTopPanel()->getTotalCustomerServed() == 1; }, 3));
    ASSERT_TRUE(runUntil([this] { return area->getCustomersEntered() == 2; }, 3));
}

TEST_F(DeliveryTutorialTest, LeftHalfWayItIsNotShownAgainAndTheFlagIsCleared) {
    area = build(1);
    ASSERT_TRUE(runUntil([this] { return area->isTutorialActive(); }, 5));
    runScene(ek::Scene::create());
    tick();
    EXPECT_FALSE(isHintDisplay);
    area = build(1);
    advance(3.7f);
    EXPECT_FALSE(area->isTutorialActive());
    EXPECT_EQ(area->getHint(), nullptr);
    EXPECT_TRUE(area->getTopPanel()->isClockRunning());
}

}  // namespace

// Moms in all three beds waiting for cupboard items, their bubbles out over the ward: a tap where the
// soak's random player aims at a cupboard item (its anchor point) sends the doctor for that item,
// and a tap on the mom's bed then serves her from it.
TEST_F(DeliveryPlayTest, ATapOnACupboardItemWhileMomsWaitForThemFetchesItAndServesHer) {
    Phase3Config::setUpgradeStatus(13, 1);
    Phase3Config::setUpgradeStatus(14, 1);
    startLevel(27);
    for (Character* mom : area->customersOnStage()) hold(mom, 60);
    const int bedNeeds[3] = {32, 34, 30};
    Character* moms[3] = {};
    for (int b = 0; b < 3; ++b) {
        moms[b] = place(12 + b, {bedNeeds[b], 36});
        moms[b]->ShowThinkingPopup({0, 0}, true);
    }
    ASSERT_TRUE(runUntil([&] { return asking(moms[0]) && asking(moms[1]) && asking(moms[2]); }, 3));
    // The items in cupboard order and what each is fetched for.
    const int itemNeeds[5] = {32, 34, 30, 33, 31};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        area->workerJobs.clear();
        const ek::Sprite* item = area->cupboardItems[i];
        tapAt(item->convertToWorldSpaceAR(ek::Vec2(0, 0)));
        EXPECT_EQ(area->workerJobs, std::vector<int>{itemNeeds[i]});
        EXPECT_EQ(area->selectedCustomerTag, -1);
    }
    area->workerJobs.clear();
    ASSERT_TRUE(runUntil([&] { return !doctor()->isWalking() && !doctor()->isDoctorOnWork(); }, 30));
    // The doctor fetched the last job only; the first mom's item taken again, then her bed.
    tapAt(area->cupboardItems[0]->convertToWorldSpaceAR(ek::Vec2(0, 0)));
    ASSERT_TRUE(runUntil([&] { return area->getTopPanel()->isMedicineExist(32) && doctorIdle(); }, 30));
    ASSERT_TRUE(tapPoint(12));
    EXPECT_TRUE(runUntil([&] { return moms[0]->getActivity() == 36; }, 30));
}
