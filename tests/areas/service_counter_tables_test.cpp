// Which achievement and daily-challenge counters each service raises, played by touches: one
// customer with her needs, served by the area's player (fetching, serving, the activity popups, the
// cash-out) until she has paid and gone. Every event counter of all five areas and every day counter
// is read before and after, so a service raising another area's counter is caught too; the stock
// item she used has left its slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "AreaTestFixture.h"
#include "areas/delivery/Phase3.h"
#include "areas/hospital/Phase1.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/kidspark/Phase5.h"
#include "areas/kidspark/Phase5Config.h"
#include "areas/momcare/InitPhase2.h"
#include "areas/momcare/Phase2.h"
#include "areas/momcare/Phase2Config.h"
#include "areas/playhouse/Phase4.h"
#include "characters/CharacterPopup.h"
#include "hud/TopPanel.h"
#include "hud/UpgradePopup.h"
#include "players/DeliveryPlayer.h"
#include "players/HospitalPlayer.h"
#include "players/KidsParkPlayer.h"
#include "players/LevelThirty.h"
#include "players/MomCarePlayer.h"
#include "players/PlayHousePlayer.h"
#include "storage/Settings.h"

namespace {

// Every event counter key of the five areas; the hospital and the delivery ward share four of them,
// the delivery ward and the play house the bath counter.
const char* const kHospitalKeys[] = {
    "addAchivementPowerUsed",  "addAchivement3XActivity",    "addAchivementServedCustomer",
    "addAchivementPregnancy",  "addAchivementBloodPressure", "addAchivementDiabetes",
    "addAchivementSonography", "addAchivementStretchCream",  "addAchivementTemprature",
    "addAchivement2XCombo",    "addAchivementMedicine",      "addAchivementCashoutCombo",
};
const char* const kMomCareKeys[] = {
    "addAchivementServedCustomer_Phase2",   "addAchivement3XActivity_Phase2",
    "addAchivement2XActivity_Phase2",       "addAchivementServe100XJuice_Phase2",
    "addAchivementServe100XFruit_Phase2",   "addAchivementServe50XBath_Phase2",
    "addAchivementCashoutCombo_Phase2",     "addAchivementPowerUsed_Phase2",
    "addAchivementUnlockAllStorage_Phase2",
};
const char* const kDeliveryKeys[] = {
    "addAchivementServedMilk100",
    "addAchivementInjection100",
    "addAchivementBabyBath50",
    "addAchivementCashoutCombo50",
};
const char* const kPlayHouseKeys[] = {
    "addAchivementUsedPower4",    "addAchivement3XCombo4",      "addAchivementServedBaby4",
    "addAchivementServed100Milk", "addAchivement2XCombo4",      "addAchivementServed100Fruit",
    "addAchivementFeed150",       "addAchivementCashOutCombo4",
};
const char* const kKidsParkKeys[] = {
    "addAchivementServedKids_Phase2",     "addAchivement3XActivity_Phase5",
    "addAchivement2XActivity_Phase5",     "addAchivementServe100XIceCream_Phase5",
    "addAchivementServe100XCandy_Phase5", "addAchivementFeedKid_Phase5",
    "addAchivementCashoutCombo_Phase5",
};
// The day counters of the daily challenges on the 15th: customers served per area, medicines and
// toys of all areas together.
const char* const kDayKeys[] = {
    "Treatment Challenge151", "Treatment Challenge152", "Treatment Challenge153", "Treatment Challenge154",
    "Treatment Challenge155", "Classic Challenge15",    "Saga Challenge15",
};

// Her own newborn brought back to her, in a delivery mom's needs (43 and her baby tag).
constexpr int kHerNewborn = -43;

struct Row {
    int area;
    const char* service;
    int point;                        // where she is seated; 0: she walks in as the spawner sends her
    std::vector<int> needs;           // as given to her
    int item;                         // the stock item she uses, or 0
    std::vector<std::string> raised;  // the achievement counters raised, once a mention
    std::vector<std::string> daily;   // the day counters raised, once a mention; every other stays
    std::vector<int> newborn = {};    // her newborn's needs (delivery)
};

struct TagOpener : Phase5 {
    static int PlayArea::*tag() { return &TagOpener::nextCustomerTag; }
};

class ServiceCounterTablesTest : public ektest::AreaTest {
protected:
    static int count(const std::string& key) {
        return ek::Settings::getInstance().getIntegerForKey(key.c_str());
    }

    template <class Area>
    static void clearStage(Area* area) {
        area->unschedule("CustomerSpawner");
        for (Character* first : area->customersOnStage()) {
            area->getStationTable()->setCharacter(first->getDestination(), nullptr, -1);
            first->removeFromParent();
        }
    }

    // Mom care at level 25 with every station fully upgraded, one mother seated at `point`.
    Character* seatMother(ektest::MomCarePlayer& player, const Row& row) {
        InitPhase2();
        ek::Settings::getInstance().setBoolForKey("Phase2Config_HintShow_1", true);
        for (int type : {8, 9, 10, 18, 28, 29, 30, 31}) Phase2Config::setUpgradeStatus(type, 3);
        Phase2* area = openPlayScene<Phase2>(2, 25);
        if (!area) return nullptr;
        player.area = area;
        advance(3.7f);
        runUntil([area] { return area->getTopPanel()->isClockRunning(); }, 1);
        clearStage(area);
        advance(1.0f);
        clearStage(area);  // the opening mother may still have been on her way in
        area->CharacterEntry(0);
        tick();
        Character* mother = area->customersOnStage().back();
        holdAt(area, mother, row.point, 4);
        mother->setCharacterActivity(row.needs);
        area->CharacterReachedAtDesination(5, mother, mother);
        runUntil([mother] { return !mother->bubble || !mother->bubble->isBusyCharacter(); }, 5);
        return mother;
    }

    // The kids park at level 30 (every stall open), one kid standing at `point`; where her first
    // need is that point, she has just arrived there.
    Character* placeKid(ektest::KidsParkPlayer& player, const Row& row) {
        InitPhase5();
        ek::Settings::getInstance().setBoolForKey("Phase5Config_HintShow_1", true);
        Phase5* area = openPlayScene<Phase5>(5, 30);
        if (!area) return nullptr;
        player.area = area;
        if (UpgradePopup* shop = area->getUpgradePopup()) shop->HidePopup();
        advance(4.2f);
        clearStage(area);
        holdAt(area, area->getWorker(), 1, 4);
        area->getWorker()->setDoctorOnWork(false);
        Character* kid = Character::create();
        area->addChild(kid, 4, area->getNextCustomerTag());
        kid->CreateCharacter(area->tileMap, area->walkLayer, 7, 6, false);
        area->*TagOpener::tag() += 1;  // the next kid's tag moves on as the spawner's does
        kid->setCharacterActivity(row.needs);
        holdAt(area, kid, row.point, 4);
        kid->ShowFrontCharacter({0, 0});
        if (row.needs.front() == row.point) {
            area->CharacterReachedAtDesination(6, kid, kid);  // a stall's need is met by her arrival there
        } else {
            kid->ShowThinkingPopup({0, 0}, true);
        }
        return kid;
    }

    // Level 30 of area `number` with every upgrade bought, its opening over and the stage cleared.
    template <class Area, class Player>
    Area* openLevelThirty(Player& player, int number) {
        ektest::seedLevelThirty(number);
        ek::Settings::getInstance().setBoolForKey(
            ek::formatString("Phase%dConfig_HintShow_1", number).c_str(), true);
        Area* area = openPlayScene<Area>(number, ektest::kLevelThirty);
        if (!area) return nullptr;
        player.area = area;
        if (UpgradePopup* shop = area->getUpgradePopup()) shop->HidePopup();
        advance(4.2f);
        runUntil([area] { return area->getTopPanel()->isClockRunning(); }, 5);
        clearStage(area);
        advance(1.0f);
        clearStage(area);
        return area;
    }

    // One customer let in by the area's own spawner, given the row's needs on her way to her place.
    template <class Area, class Player>
    Character* letOneIn(Player& player, const Row& row) {
        Area* area = openLevelThirty<Area>(player, row.area);
        if (!area) return nullptr;
        area->CharacterEntry(0);
        tick();
        if (area->customersOnStage().size() != 1) return nullptr;
        Character* customer = area->customersOnStage().front();
        std::vector<int> needs = row.needs;
        for (int& need : needs) {
            if (need == kHerNewborn) need = 43 + customer->getBabyTag();
        }
        customer->setCharacterActivity(needs);
        if (!row.newborn.empty()) customer->setBabyActivity(row.newborn);
        return customer;
    }

    // The player's moves until she has paid and gone (false when she has not within five minutes),
    // counting the times one `item` left the stock panel. The panel is looked at after each move as
    // well as each frame: a worker standing beside her may use an item in the frame after its fetch.
    template <class Player>
    bool serveUntilGone(Player& player, int item, int& used) {
        const double end = now() + 300;
        int held = 0;
        used = 0;
        const auto look = [&] {
            const int holding = item ? slotsHolding(player.area, item) : 0;
            if (holding < held) used += held - holding;
            held = holding;
        };
        while (now() < end) {
            if (player.area->customersOnStage().empty()) return true;
            player.playMove();
            look();
            for (int frame = 0; frame < 6; ++frame) {
                tick();
                look();
            }
        }
        return false;
    }

    // `play` called with a new player of area `number` (1 to 5); what it answers.
    template <class Play>
    static bool withPlayer(int number, Play&& play) {
        switch (number) {
            case 1: {
                ektest::HospitalPlayer player;
                return play(player);
            }
            case 2: {
                ektest::MomCarePlayer player;
                return play(player);
            }
            case 3: {
                ektest::DeliveryPlayer player;
                return play(player);
            }
            case 4: {
                ektest::PlayHousePlayer player;
                return play(player);
            }
            default: {
                ektest::KidsParkPlayer player;
                return play(player);
            }
        }
    }

    // The row's customer in her area: let in by the spawner, or seated where mom care and the kids
    // park rows put her.
    template <class Player>
    Character* seat(Player& player, const Row& row) {
        return letOneIn<std::remove_pointer_t<decltype(player.area)>>(player, row);
    }
    Character* seat(ektest::MomCarePlayer& player, const Row& row) { return seatMother(player, row); }
    Character* seat(ektest::KidsParkPlayer& player, const Row& row) { return placeKid(player, row); }

    // The row's customer seated and served by her area's player until she has gone; false when she
    // could not be seated or did not leave.
    bool serve(const Row& row, int& used) {
        return withPlayer(row.area, [&](auto& player) {
            return seat(player, row) && serveUntilGone(player, row.item, used);
        });
    }

    // Every event counter key of the five areas, then the day counters.
    static std::vector<std::string> everyCounterKey() {
        std::vector<std::string> keys;
        const auto add = [&keys](const char* const* first, const char* const* last) {
            for (; first != last; ++first) keys.emplace_back(*first);
        };
        add(std::begin(kHospitalKeys), std::end(kHospitalKeys));
        add(std::begin(kMomCareKeys), std::end(kMomCareKeys));
        add(std::begin(kDeliveryKeys), std::end(kDeliveryKeys));
        add(std::begin(kPlayHouseKeys), std::end(kPlayHouseKeys));
        add(std::begin(kKidsParkKeys), std::end(kKidsParkKeys));
        add(std::begin(kDayKeys), std::end(kDayKeys));
        return keys;
    }

    static bool allStill(PlayArea* area, int need) {
        for (Character* customer : area->customersOnStage()) {
            if (customer->isWalking() || (need && customer->getActivity() != need)) return false;
        }
        return true;
    }

    // `paying` customers let in at level 30 of the area, each given `needs`; once they stand at their
    // places, the HUD's power button sends them all to the cash queue, and once they all wait there
    // to pay, the player cashes them out until they have gone. False when a step did not come.
    template <class Player>
    bool payTogether(Player& player, int number, int paying, const std::vector<int>& needs) {
        auto* area = openLevelThirty<std::remove_pointer_t<decltype(player.area)>>(player, number);
        if (!area) return false;
        for (int k = 1; k <= paying; ++k) {
            area->CharacterEntry(0);
            tick();
            if (static_cast<int>(area->customersOnStage().size()) != k) {
                ADD_FAILURE() << "customer " << k << " not let in";
                return false;
            }
            area->customersOnStage().back()->setCharacterActivity(needs);
        }
        if (!runUntil([area] { return allStill(area, 0); }, 60)) {
            ADD_FAILURE() << "still walking to their places";
            return false;
        }
        TopPanel* hud = area->getTopPanel();
        if (!hud->powerButton) return false;
        tapNode(hud->powerButton);
        if (!runUntil([area] { return allStill(area, 98); }, 60)) {
            ADD_FAILURE() << "not all waiting to pay";
            return false;
        }
        int used = 0;
        return serveUntilGone(player, 0, used);
    }

    static int slotsHolding(PlayArea* area, int item) {
        int held = 0;
        for (int slot : area->getTopPanel()->slotItems) held += slot == item ? 1 : 0;
        return held;
    }
};

TEST_F(ServiceCounterTablesTest, EachServiceRaisesItsCountersAndItsItemLeavesTheStock) {
    clock.set(2026, 3, 15);
    const std::string served1 = "addAchivementServedCustomer", served2 = "addAchivementServedCustomer_Phase2",
                      served4 = "addAchivementServedBaby4", served5 = "addAchivementServedKids_Phase2";
    const std::string day1 = "Treatment Challenge151", day2 = "Treatment Challenge152",
                      day3 = "Treatment Challenge153", day4 = "Treatment Challenge154",
                      day5 = "Treatment Challenge155",
                      medicineToday = "Classic Challenge15";
    // clang-format off
    const Row rows[] = {
        // The hospital: the check-ups and tools of their own counters as they leave the stock panel
        // (the scan as its popup takes her); heartbeat, injection, syrup and the weight machine none.
        {1, "diabetes test", 0, {1, 23}, 23, {served1, "addAchivementDiabetes"}, {day1}},
        {1, "heartbeat", 0, {1, 24}, 24, {served1}, {day1}},
        {1, "pregnancy test", 0, {1, 26}, 26, {served1, "addAchivementPregnancy"}, {day1}},
        {1, "injection", 0, {1, 27}, 27, {served1}, {day1}},
        {1, "thermometer", 0, {1, 28}, 28, {served1, "addAchivementTemprature"}, {day1}},
        {1, "blood pressure", 0, {4, 21}, 21, {served1, "addAchivementBloodPressure"}, {day1}},
        {1, "scan", 0, {4, 22}, 0, {served1, "addAchivementSonography"}, {day1}},
        {1, "stretch cream", 0, {4, 25}, 25, {served1, "addAchivementStretchCream"}, {day1}},
        {1, "syrup", 0, {4, 30}, 30, {served1}, {day1}},
        // A medicine counts for today's medicine challenge as well, wherever she sits.
        {1, "medicine 1 at a waiting chair", 0, {31}, 31,
         {served1, "addAchivementMedicine"}, {day1, medicineToday}},
        {1, "medicine 4 on a treatment chair", 0, {1, 27, 34}, 34,
         {served1, "addAchivementMedicine"}, {day1, medicineToday}},
        {1, "weight machine", 0, {1, 28, 29}, 28, {served1, "addAchivementTemprature"}, {day1}},
        // Four needs given count the 2X combo as she walks out, five the 3X as well.
        {1, "four needs", 0, {1, 23, 27, 32}, 23,
         {served1, "addAchivementDiabetes", "addAchivementMedicine", "addAchivement2XCombo"}, {day1, medicineToday}},
        {1, "five needs", 0, {4, 21, 25, 30, 33}, 25,
         {served1, "addAchivementBloodPressure", "addAchivementStretchCream", "addAchivementMedicine",
          "addAchivement2XCombo", "addAchivement3XActivity"}, {day1, medicineToday}},
        // Mom care: the stock items of the juice, fruit and bath counters, the others none.
        {2, "juice", 18, {18, 60}, 60, {served2, "addAchivementServe100XJuice_Phase2"}, {day2}},
        {2, "juice 2", 18, {18, 61}, 61, {served2, "addAchivementServe100XJuice_Phase2"}, {day2}},
        {2, "apple", 18, {18, 34}, 34, {served2, "addAchivementServe100XFruit_Phase2"}, {day2}},
        {2, "fruit 35", 18, {18, 35}, 35, {served2, "addAchivementServe100XFruit_Phase2"}, {day2}},
        {2, "fruit 36", 18, {18, 36}, 36, {served2, "addAchivementServe100XFruit_Phase2"}, {day2}},
        {2, "shampoo", 11, {11, 55}, 55, {served2, "addAchivementServe50XBath_Phase2"}, {day2}},
        {2, "flowers", 11, {11, 59}, 59, {served2, "addAchivementServe50XBath_Phase2"}, {day2}},
        {2, "salad", 18, {18, 15}, 15, {served2}, {day2}},
        {2, "coffee", 18, {18, 54}, 54, {served2}, {day2}},
        {2, "headphones", 30, {30, 40}, 40, {served2}, {day2}},
        // Four needs given make a two-activity combo, five a three-activity one as well.
        {2, "four needs", 18, {18, 15, 21, 60}, 60,
         {served2, "addAchivementServe100XJuice_Phase2", "addAchivement2XActivity_Phase2"}, {day2}},
        {2, "five needs", 18, {18, 15, 21, 22, 34}, 34,
         {served2, "addAchivementServe100XFruit_Phase2", "addAchivement2XActivity_Phase2",
          "addAchivement3XActivity_Phase2"}, {day2}},
        // The delivery ward: every mom has six needs and every newborn is bathed, so each counts the
        // bath and both combos; a mom counts once as served. The injection counts as it is given.
        {3, "blood drip and orange", 0, {35, 12, 32, 42, 38, kHerNewborn}, 32,
         {served1, "addAchivementBabyBath50", "addAchivement2XCombo", "addAchivement3XActivity"}, {day3},
         {19, 23, 18, 15}},
        {3, "injection and apple", 0, {35, 12, 43, 42, 39, kHerNewborn}, 43,
         {served1, "addAchivementInjection100", "addAchivementBabyBath50", "addAchivement2XCombo",
          "addAchivement3XActivity"}, {day3}, {19, 23, 18, 15}},
        {3, "medicine 1 and sandwich", 0, {35, 12, 36, 42, 40, kHerNewborn}, 36,
         {served1, "addAchivementBabyBath50", "addAchivement2XCombo", "addAchivement3XActivity"}, {day3},
         {19, 23, 18, 15}},
        {3, "cupboard items 3 and 2", 0, {35, 12, 30, 42, 34, kHerNewborn}, 30,
         {served1, "addAchivementBabyBath50", "addAchivement2XCombo", "addAchivement3XActivity"}, {day3},
         {19, 23, 18, 15}},
        {3, "nappy change, tool 4 and the weight machine", 0, {35, 12, 30, 42, 38, kHerNewborn}, 26,
         {served1, "addAchivementBabyBath50", "addAchivement2XCombo", "addAchivement3XActivity"}, {day3},
         {19, 23, 18, 26, 25, 21, 15}},
        {3, "pacifier, tool 1 and medicine 2", 0, {35, 12, 30, 42, 38, kHerNewborn}, 37,
         {served1, "addAchivementBabyBath50", "addAchivement2XCombo", "addAchivement3XActivity"}, {day3},
         {19, 23, 18, 27, 28, 37, 15}},
        // The play house: food and drinks feed the kid, milk and fruit count on their own; the
        // bathroom counts the bath shared with the delivery ward; a kid counts as served at the
        // cash-out, and counts for the day's treatment challenge there.
        {4, "food 1", 0, {22, 33}, 33, {served4, "addAchivementFeed150"}, {day4}},
        {4, "milk", 0, {22, 35}, 35, {served4, "addAchivementFeed150", "addAchivementServed100Milk"}, {day4}},
        {4, "food 3", 0, {22, 36}, 36, {served4, "addAchivementFeed150"}, {day4}},
        {4, "kiwi", 0, {22, 37}, 37, {served4, "addAchivementFeed150", "addAchivementServed100Fruit"}, {day4}},
        {4, "strawberry", 0, {22, 39}, 39, {served4, "addAchivementFeed150", "addAchivementServed100Fruit"}, {day4}},
        {4, "juice", 0, {22, 40}, 40, {served4, "addAchivementFeed150"}, {day4}},
        {4, "toy 1", 0, {22, 24}, 24, {served4}, {day4}},
        {4, "toy 6", 0, {22, 29}, 29, {served4}, {day4}},
        {4, "toy 7", 0, {22, 30}, 30, {served4}, {day4}},
        {4, "nap and bathroom", 0, {31, 42}, 0, {served4, "addAchivementBabyBath50"}, {day4}},
        {4, "nap and toilet", 0, {31, 41}, 0, {served4}, {day4}},
        {4, "craft", 0, {16}, 0, {served4}, {day4}},
        {4, "trampoline", 0, {20}, 0, {served4}, {day4}},
        {4, "four needs", 0, {22, 37, 24, 25}, 37,
         {served4, "addAchivementFeed150", "addAchivementServed100Fruit", "addAchivement2XCombo4"}, {day4}},
        {4, "five needs", 0, {20, 31, 22, 35, 24}, 35,
         {served4, "addAchivementFeed150", "addAchivementServed100Milk", "addAchivement2XCombo4",
          "addAchivement3XCombo4"}, {day4}},
        // Kids park: the stalls feed the kid; a toy raises nothing of its own.
        {5, "ice cream", 14, {14, 17}, 0,
         {served5, "addAchivementServe100XIceCream_Phase5", "addAchivementFeedKid_Phase5"}, {day5}},
        {5, "cotton candy", 16, {16, 17}, 0,
         {served5, "addAchivementServe100XCandy_Phase5", "addAchivementFeedKid_Phase5"}, {day5}},
        {5, "ball", 44, {18}, 18, {served5}, {day5}},
    };
    // clang-format on
    const std::vector<std::string> keys = everyCounterKey();

    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("area ") + std::to_string(row.area) + ", " + row.service);
        std::vector<int> before;
        for (const std::string& key : keys) before.push_back(count(key));

        int used = 0;
        ASSERT_TRUE(serve(row, used));

        for (std::size_t i = 0; i < keys.size(); ++i) {
            const long raised = std::count(row.raised.begin(), row.raised.end(), keys[i]) +
                                std::count(row.daily.begin(), row.daily.end(), keys[i]);
            EXPECT_EQ(count(keys[i]) - before[i], raised) << keys[i];
        }
        // The player may have fetched a second one while the first was made: one of them is used.
        EXPECT_EQ(used, row.item ? 1 : 0) << "item " << row.item << " taken from the stock panel";
    }
}

// The cash-out combos, played by touches: customers let in one after another, the power "Complete
// Running Process" tapped on the HUD (it ends their needs and sends them all to the cash queue), and
// once they all wait there, the player's tap on the cash counter pays them in one cash-out. Every
// counter is read before and after, as above; each customer is given two needs, so that her leaving
// counts no combo of its own.
TEST_F(ServiceCounterTablesTest, ACashOutOfSeveralCountsItsAreasCombos) {
    clock.set(2026, 3, 15);
    struct CashOut {
        int area;
        int paying;
        std::vector<int> needs;  // each customer's
        const char* served;      // raised once for each
        const char* day;         // raised once for each
        std::vector<std::string> combos;
    };
    // clang-format off
    const CashOut rows[] = {
        {1, 1, {1, 27}, "addAchivementServedCustomer", "Treatment Challenge151", {}},
        {1, 2, {1, 27}, "addAchivementServedCustomer", "Treatment Challenge151", {"addAchivementCashoutCombo"}},
        {1, 3, {1, 27}, "addAchivementServedCustomer", "Treatment Challenge151", {"addAchivementCashoutCombo"}},
        {2, 1, {18, 15}, "addAchivementServedCustomer_Phase2", "Treatment Challenge152", {}},
        {2, 2, {18, 15}, "addAchivementServedCustomer_Phase2", "Treatment Challenge152",
         {"addAchivementCashoutCombo_Phase2"}},
        {3, 1, {35, 12}, "addAchivementServedCustomer", "Treatment Challenge153", {}},
        {3, 2, {35, 12}, "addAchivementServedCustomer", "Treatment Challenge153", {"addAchivement2XCombo"}},
        {3, 3, {35, 12}, "addAchivementServedCustomer", "Treatment Challenge153",
         {"addAchivement2XCombo", "addAchivementCashoutCombo50"}},
        {4, 1, {22, 24}, "addAchivementServedBaby4", "Treatment Challenge154", {}},
        {4, 2, {22, 24}, "addAchivementServedBaby4", "Treatment Challenge154", {"addAchivementCashOutCombo4"}},
        {5, 1, {37, 18}, "addAchivementServedKids_Phase2", "Treatment Challenge155", {}},
        {5, 2, {37, 18}, "addAchivementServedKids_Phase2", "Treatment Challenge155",
         {"addAchivementCashoutCombo_Phase5"}},
    };
    // clang-format on
    const std::vector<std::string> keys = everyCounterKey();
    for (const CashOut& row : rows) {
        SCOPED_TRACE(std::string("area ") + std::to_string(row.area) + ", " + std::to_string(row.paying) +
                     " paying");
        std::vector<int> before;
        for (const std::string& key : keys) before.push_back(count(key));
        PowerUp = 1;  // the power chosen at the level start: the HUD shows its button
        ASSERT_TRUE(withPlayer(
            row.area, [&](auto& player) { return payTogether(player, row.area, row.paying, row.needs); }));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            long raised = std::count(row.combos.begin(), row.combos.end(), keys[i]);
            if (keys[i] == row.served || keys[i] == row.day) raised += row.paying;
            EXPECT_EQ(count(keys[i]) - before[i], raised) << keys[i];
        }
    }
}

}  // namespace
