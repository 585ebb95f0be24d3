// Which achievement counters each service raises, played by touches: one customer seated with her
// needs, served by the area's player (fetching, serving, the activity popups, the cash-out) until
// she has paid. Every event counter of the area is read before and after; the stock item she used
// has left its slot.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AreaTestFixture.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/kidspark/Phase5.h"
#include "areas/kidspark/Phase5Config.h"
#include "areas/momcare/InitPhase2.h"
#include "areas/momcare/Phase2.h"
#include "areas/momcare/Phase2Config.h"
#include "characters/CharacterPopup.h"
#include "hud/TopPanel.h"
#include "hud/UpgradePopup.h"
#include "players/KidsParkPlayer.h"
#include "players/MomCarePlayer.h"
#include "storage/Settings.h"

namespace {

// Every event counter key of the two areas played here.
const char* const kMomCareKeys[] = {
    "addAchivementServedCustomer_Phase2", "addAchivement3XActivity_Phase2",
    "addAchivement2XActivity_Phase2",     "addAchivementServe100XJuice_Phase2",
    "addAchivementServe100XFruit_Phase2", "addAchivementServe50XBath_Phase2",
    "addAchivementCashoutCombo_Phase2",   "addAchivementPowerUsed_Phase2",
};
const char* const kKidsParkKeys[] = {
    "addAchivementServedKids_Phase2",     "addAchivement3XActivity_Phase5",
    "addAchivement2XActivity_Phase5",     "addAchivementServe100XIceCream_Phase5",
    "addAchivementServe100XCandy_Phase5", "addAchivementFeedKid_Phase5",
    "addAchivementCashoutCombo_Phase5",
};

struct Row {
    int area;
    const char* service;
    int point;                        // where she is seated
    std::vector<int> needs;           // as given to her
    int item;                         // the stock item she uses, or 0
    std::vector<std::string> raised;  // the counters raised by one; every other stays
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

    // The player's moves until she has paid and gone (false when she has not within two minutes),
    // counting the times one `item` left the stock panel.
    template <class Player>
    bool serveUntilGone(Player& player, int item, int& used) {
        const double end = now() + 120;
        int held = 0;
        used = 0;
        while (now() < end) {
            if (player.area->customersOnStage().empty()) return true;
            if (!helped(player)) player.playMove();
            advance(0.1f);
            const int holding = item ? slotsHolding(player.area, item) : 0;
            if (holding < held) used += held - holding;
            held = holding;
        }
        return false;
    }

    // The kids park's player calls the baby-sitter to the ice-cream stall only; a kid waiting at the
    // candy stall (her back to the player) is served by a tap on that stall.
    static bool helped(ektest::MomCarePlayer&) { return false; }
    static bool helped(ektest::KidsParkPlayer& player) {
        Character* kid = player.area->customersOnStage().front();
        if (player.openPopup() || !player.sitterIdle() || !ektest::KidsParkPlayer::waiting(kid) ||
            kid->getDestination() != 16 || kid->getActivity() != 17)
            return false;
        player.tapNode(player.area->candyStall);
        return true;
    }

    static int slotsHolding(PlayArea* area, int item) {
        int held = 0;
        for (int slot : area->getTopPanel()->slotItems) held += slot == item ? 1 : 0;
        return held;
    }
};

TEST_F(ServiceCounterTablesTest, EachServiceRaisesItsCountersAndItsItemLeavesTheStock) {
    // clang-format off
    const Row rows[] = {
        // Mom care: the stock items of the juice, fruit and bath counters, the others none.
        {2, "juice", 18, {18, 60}, 60, {"addAchivementServedCustomer_Phase2", "addAchivementServe100XJuice_Phase2"}},
        {2, "apple", 18, {18, 34}, 34, {"addAchivementServedCustomer_Phase2", "addAchivementServe100XFruit_Phase2"}},
        {2, "fruit 35", 18, {18, 35}, 35, {"addAchivementServedCustomer_Phase2", "addAchivementServe100XFruit_Phase2"}},
        {2, "fruit 36", 18, {18, 36}, 36, {"addAchivementServedCustomer_Phase2", "addAchivementServe100XFruit_Phase2"}},
        {2, "shampoo", 11, {11, 55}, 55, {"addAchivementServedCustomer_Phase2", "addAchivementServe50XBath_Phase2"}},
        {2, "flowers", 11, {11, 59}, 59, {"addAchivementServedCustomer_Phase2", "addAchivementServe50XBath_Phase2"}},
        {2, "salad", 18, {18, 15}, 15, {"addAchivementServedCustomer_Phase2"}},
        {2, "coffee", 18, {18, 54}, 54, {"addAchivementServedCustomer_Phase2"}},
        {2, "headphones", 30, {30, 40}, 40, {"addAchivementServedCustomer_Phase2"}},
        // Four needs given make a two-activity combo, five a three-activity one as well.
        {2, "four needs", 18, {18, 15, 21, 60}, 60,
         {"addAchivementServedCustomer_Phase2", "addAchivementServe100XJuice_Phase2", "addAchivement2XActivity_Phase2"}},
        {2, "five needs", 18, {18, 15, 21, 22, 34}, 34,
         {"addAchivementServedCustomer_Phase2", "addAchivementServe100XFruit_Phase2", "addAchivement2XActivity_Phase2",
          "addAchivement3XActivity_Phase2"}},
        // Kids park: the stalls feed the kid; a toy raises nothing of its own.
        {5, "ice cream", 14, {14, 17}, 0,
         {"addAchivementServedKids_Phase2", "addAchivementServe100XIceCream_Phase5", "addAchivementFeedKid_Phase5"}},
        {5, "cotton candy", 16, {16, 17}, 0,
         {"addAchivementServedKids_Phase2", "addAchivementServe100XCandy_Phase5", "addAchivementFeedKid_Phase5"}},
        {5, "ball", 44, {18}, 18, {"addAchivementServedKids_Phase2"}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("area ") + std::to_string(row.area) + ", " + row.service);
        std::vector<std::string> keys;
        for (const char* key : kMomCareKeys) keys.emplace_back(key);
        for (const char* key : kKidsParkKeys) keys.emplace_back(key);
        std::vector<int> before;
        for (const std::string& key : keys) before.push_back(count(key));

        ektest::MomCarePlayer mom;
        ektest::KidsParkPlayer park;
        int used = 0;
        if (row.area == 2) {
            ASSERT_NE(seatMother(mom, row), nullptr);
            ASSERT_TRUE(serveUntilGone(mom, row.item, used));
        } else {
            ASSERT_NE(placeKid(park, row), nullptr);
            ASSERT_TRUE(serveUntilGone(park, row.item, used));
        }

        const std::set<std::string> raised(row.raised.begin(), row.raised.end());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(count(keys[i]) - before[i], raised.count(keys[i]) ? 1 : 0) << keys[i];
        }
        // The player may have fetched a second one while the first was made: one of them is used.
        EXPECT_EQ(used, row.item ? 1 : 0) << "item " << row.item << " taken from the stock panel";
    }
}

}  // namespace
