/*
 * Drives the level result popup through simulated time and touches and compares its widgets, the
 * globals and the stored balances with the expected outcome. A test opens a bare play area with
 * chosen level, coin and customer figures, then shows the popup on it with a percentage; the order
 * matters because the popup reads those figures from its parent. The result decides the unlock and
 * the diamond at once, while the animations follow seconds later and the buttons lead back to the
 * level grid. The double-coins tests set the reward flag as a watched video would, and also check
 * what is on disk if the process dies midway.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "FrontEndTestKit.h"
#include "KillPoints.h"
#include "areas/PlayArea.h"
#include "core/Globals.h"
#include "core/NodeBuilders.h"
#include "frontend/LevelFinishPopup.h"
#include "frontend/LevelStartPopup.h"
#include "frontend/LoadingScreen.h"
#include "frontend/SubLevelScreen.h"
#include "hud/ScorePanel.h"
#include "hud/TopPanel.h"
#include "jni/JavaBridge.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace {

using ektest::KillPoints;
using fetest::childrenOf;
using fetest::store;

// A play area with a HUD and nothing else: what the popup reads back from its parent.
class BareArea : public PlayArea {
public:
    BareArea() : PlayArea(1) {}
    // Gives null if init fails, after deleting the half-built area. On success the area is
    // autoreleased, so the caller must not delete it.
    static BareArea* create() {
        auto* area = new BareArea();
        if (!area->init()) {
            delete area;
            return nullptr;
        }
        area->autorelease();
        return area;
    }
    bool init() override {
        // Calls the layer's init directly and passes over PlayArea's own, so none of the setup
        // done there runs; the HUD added below is all the area holds.
        if (!ek::Layer::init()) return false;
        topPanel = TopPanel::create();
        if (!topPanel) return false;
        addChild(topPanel, 50);
        return true;
    }
    // The character callbacks are empty, so they cannot alter the HUD figures while a popup is
    // being tested.
    void CharacterReachedAtDesination(int, Character*, Character*) override {}
    void CharacterEntry(float) override {}
    // Makes the inherited panel reachable for tests, which write coins, served customers and
    // progress straight into it.
    TopPanel* hud() const { return topPanel; }
};

class LevelFinishPopupTest : public fetest::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The helpers below use settings keys that begin with "Phase1_", so the current phase has
        // to be 1 for the popup to read and write the same ones.
        CurrentPhase = 1;
    }

    // The area of level `level` with the newest level `newest`, its HUD showing `coins` earned.
    BareArea* openArea(int level, int newest, int coins, int served = 3) {
        CurrentLevel = level;
        setNewestLevel(1, newest);
        // The target of 40 is the second figure of the coin row, as in "12/40".
        store().setIntegerForKey("Phase1_TargetCoins_" + std::to_string(level), 40);
        area = BareArea::create();
        scene()->addChild(area);
        area->hud()->levelCoinCount = coins;
        // The HUD keeps the number of served customers in this label's tag, and the popup takes it
        // from there; with a tag of 4 the customers row ends at "4/14".
        area->hud()->servedLabel->setTag(served);
        return area;
    }
    // The popup must be in the area before ShowPopup runs, since it reads its figures from the
    // parent. The tag 11111 is the one the area's own FinishLevel gives its popup.
    LevelFinishPopup* finish(int percent) {
        popup = LevelFinishPopup::create();
        area->addChild(popup, 10000, 11111);
        popup->ShowPopup(percent);
        return popup;
    }
    int coins() const { return store().getIntegerForKey("TotalCoins"); }
    int diamonds() const { return store().getIntegerForKey("TotalDiamond"); }
    // The newest unlocked level, which is stored and may be higher than CurrentLevel when an old
    // level is replayed.
    int newest() const { return store().getIntegerForKey("Phase1_CurrentLevel"); }
    // The popup's children showing the fly-in diamond's picture.
    std::size_t diamondFlyIns() const {
        // A sprite made only for comparison and never added to the scene. Texture and rectangle
        // origin are both compared, because pictures on one sheet share a texture and differ only
        // in where they lie on it.
        const ek::Sprite* probe = createSprite(nullptr, "SpinWheelDiamond.png", 0.0f, 0.0f);
        std::size_t n = 0;
        for (ek::Node* child : popup->getChildren()) {
            auto* sprite = dynamic_cast<ek::Sprite*>(child);
            n += sprite && probe && sprite->getTexture() == probe->getTexture() &&
                         sprite->getTextureRect().origin.equals(probe->getTextureRect().origin)
                     ? 1
                     : 0;
        }
        return n;
    }
    // Key -> value text of the rows committed to the store's file.
    // The rows in the file once the store has put every flush into it: what a kill leaves.
    static std::map<std::string, std::string> storedRows(const std::string& path) {
        EXPECT_TRUE(ek::Settings::getInstance().waitUntilStored());
        std::map<std::string, std::string> rows;
        sqlite3* db = nullptr;
        // A second, read-only connection sees just what was committed and none of the store's
        // values in memory. If opening or preparing fails, the map stays empty.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* query = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &query, nullptr) == SQLITE_OK) {
                while (sqlite3_step(query) == SQLITE_ROW) {
                    // SQLite keeps these texts valid only until the next step, so they are copied
                    // into strings before the loop goes on.
                    const auto* key = sqlite3_column_text(query, 0);
                    const auto* value = sqlite3_column_text(query, 1);
                    if (key)
                        rows[reinterpret_cast<const char*>(key)] =
                            value ? reinterpret_cast<const char*>(value) : "";
                }
            }
            // The statement has to be finalized before closing, because sqlite3_close refuses
            // while one is open. A null statement is allowed here.
            sqlite3_finalize(query);
        }
        // Also needed when opening failed, since SQLite normally hands out a handle even then.
        sqlite3_close(db);
        return rows;
    }
    // Null as long as the level grid has not replaced the play area, so the tests use it to time
    // the scene change.
    SubLevelScreen* grid() const {
        for (ek::Node* child : scene()->getChildren()) {
            if (auto* screen = dynamic_cast<SubLevelScreen*>(child)) return screen;
        }
        return nullptr;
    }

    // Plain pointers to the latest area and popup, which the scene tree owns. After
    // area->removeFromParent() they must not be used until openArea and finish have set them
    // again.
    BareArea* area = nullptr;
    LevelFinishPopup* popup = nullptr;
};

TEST_F(LevelFinishPopupTest, MoreThanHalfTheTargetPassesAndExactlyHalfFails) {
    struct Case {
        int percent;
        bool passes;
    };
    // The two middle cases fix the limit: 50 still fails and 51 passes. A pass of level 4 as the
    // newest raises the newest level to 5 and is worth one diamond.
    for (const Case& c : {Case{49, false}, Case{50, false}, Case{51, true}, Case{100, true}}) {
        SCOPED_TRACE(c.percent);
        openArea(4, 4, 10);
        finish(c.percent);
        EXPECT_EQ(popup->isPassed(), c.passes);
        EXPECT_EQ(popup->title->getString(), c.passes ? "Level Completed" : "Level Failed");
        EXPECT_EQ(newest(), c.passes ? 5 : 4);
        EXPECT_EQ(popup->getDiamondReward(), c.passes ? 1 : 0);
        if (c.passes) {
            EXPECT_EQ(popup->nextButton->getPosition(), ek::Vec2(567.0f, 120.0f));
            EXPECT_EQ(popup->replayButton->getPosition(), ek::Vec2(433.0f, 120.0f));
        } else {
            // A failed level offers no way to the next one, so that button is parked far off the
            // screen and the other two stand 134 apart, as the next and replay buttons do after a
            // pass.
            EXPECT_EQ(popup->nextButton->getPosition(), ek::Vec2(100000.0f, 100000.0f));
            EXPECT_EQ(popup->levelButton->getPosition(), ek::Vec2(366.0f, 120.0f));
            EXPECT_EQ(popup->replayButton->getPosition(), ek::Vec2(500.0f, 120.0f));
        }
        // The popup is a child of the area and goes with it, which leaves the scene clear for the
        // next case.
        area->removeFromParent();
    }
}

TEST_F(LevelFinishPopupTest, TheTitleSitsOnTheBoardAndTheBalanceStripDropsInAfterThreeSeconds) {
    openArea(2, 4, 30);
    LevelFinishPopup* popup = finish(75);
    ASSERT_NE(popup->title, nullptr);
    EXPECT_EQ(popup->title->getPosition(), ek::Vec2(440.0f, 615.0f));
    EXPECT_EQ(popup->balanceStrip->getPosition(), ek::Vec2(-300.0f, 200.0f));
    // The strip has not moved at 2.9 s and has come down by 200 at 4.1 s, so the drop begins after
    // 3 s and takes little more than one second at most.
    advance(2.9f);
    EXPECT_EQ(popup->balanceStrip->getPosition(), ek::Vec2(-300.0f, 200.0f));
    advance(1.2f);
    EXPECT_EQ(popup->balanceStrip->getPosition(), ek::Vec2(-300.0f, 0.0f));
}

TEST_F(LevelFinishPopupTest, HudPercentOfFiftyPointNineReachesThePopupAsFiftyAndFails) {
    openArea(4, 4, 7);
    // The percentage is cut to a whole number, not rounded: 50.9 becomes 50 and fails, while 51
    // would have passed.
    area->hud()->progressBar->setPercentage(50.9f);
    // Takes the area's own route to the popup instead of the finish helper, so the hand-over of
    // percentage and coins is tested too.
    area->FinishLevel();
    auto* shown = dynamic_cast<LevelFinishPopup*>(area->getChildByTag(11111));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getPercentage(), 50);
    EXPECT_FALSE(shown->isPassed());
    EXPECT_EQ(shown->getLevelCoins(), 7);
    EXPECT_EQ(newest(), 4);
}

TEST_F(LevelFinishPopupTest, OnlyAPassOfTheNewestLevelUnlocksTheNextAndEveryPassWinsOneDiamond) {
    struct Case {
        int level;
        int newestBefore;
        int newestAfter;
    };
    // Level 6 as the newest unlocks 7, a replay of level 2 leaves the newest at 6, and level 30
    // goes on to 31.
    for (const Case& c : {Case{6, 6, 7}, Case{2, 6, 6}, Case{30, 30, 31}}) {
        SCOPED_TRACE(c.level);
        // Reset for each case, so that the check for 1 means one diamond from this pass and not a
        // running total.
        store().setIntegerForKey("TotalDiamond", 0);
        openArea(c.level, c.newestBefore, 5);
        finish(80);
        EXPECT_EQ(newest(), c.newestAfter);
        EXPECT_EQ(popup->getDiamondReward(), 1);
        // Past the fly-in at 4 s, which must not book a second diamond on top of the one stored
        // with the result.
        advance(4.2f);
        EXPECT_EQ(diamonds(), 1);
        area->removeFromParent();
    }
}

TEST_F(LevelFinishPopupTest, TheDiamondIsStoredWithTheUnlockAndFliesInAtFourSeconds) {
    store().setIntegerForKey("TotalCoins", 100);
    store().setIntegerForKey("TotalDiamond", 0);
    // Puts the starting balances on disk first, so a "1" found there afterwards can only come from
    // the popup's own write.
    store().flush();
    openArea(3, 3, 12);
    finish(75);
    // What a kill now would leave: the rows already on disk, read past the store.
    const auto onDisk = storedRows(writableDir() + "settings.db");
    // Level 3 was passed, so the row for level 4 must be on disk together with the diamond.
    EXPECT_EQ(onDisk.count("Phase1_LevelLocked_4"), 1u);
    EXPECT_EQ(onDisk.count("TotalDiamond") ? onDisk.at("TotalDiamond") : "", "1");
    EXPECT_EQ(diamonds(), 1);
    // No flying diamond at 3.9 s, and at 4.1 s it is there and the strip reads 1. The stored
    // balance has been 1 from the start; only the display catches up.
    advance(3.9f);
    EXPECT_EQ(diamondFlyIns(), 0u);
    EXPECT_EQ(popup->balanceStrip->diamondLabel->getString(), "0");  // the strip waits for the fly-in
    EXPECT_EQ(coins(), 100);  // the coin flight at 3 s has flown, booking nothing
    advance(0.2f);
    EXPECT_GT(diamondFlyIns(), 0u);
    EXPECT_EQ(popup->balanceStrip->diamondLabel->getString(), "1");
    // Long after the animations have ended, the balances must be the same: showing them adds
    // nothing.
    advance(5.0f);
    EXPECT_EQ(diamonds(), 1);
    EXPECT_EQ(coins(), 100);
}

TEST_F(LevelFinishPopupTest, AFailBooksNeitherCoinsNorADiamond) {
    store().setIntegerForKey("TotalCoins", 100);
    openArea(3, 3, 12);
    finish(40);
    // Outlasts the coin flight at 3 s and the diamond time at 4 s, so a late booking would be
    // caught.
    advance(6.0f);
    EXPECT_EQ(diamonds(), 0);
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(popup->diamondRow->getString(), "0");
}

TEST_F(LevelFinishPopupTest, RowsCountUpToTheLevelFigures) {
    store().setIntegerForKey("NumberOfCustomerInLevel_3", 14);
    openArea(3, 3, 12, 4);
    finish(60);
    // The totals stand from the start and only the first figure counts up, from 0 to 12 for the
    // coins.
    EXPECT_EQ(popup->coinRow->getString(), "0/40");
    EXPECT_EQ(popup->customersRow->getString(), "0/14");
    advance(4.0f);
    EXPECT_EQ(popup->coinRow->getString(), "12/40");
    EXPECT_EQ(popup->diamondRow->getString(), "1");
}

// The customers row reads served over the level's customers, as the HUD does.
TEST_F(LevelFinishPopupTest, CustomersRowReadsServedOverTheLevelsCustomers) {
    struct Case {
        int served;
        int percent;
        const char* shown;
        int power;  // 3, "More Customer", brings three more
    };
    // With power 3 the total is 14 + 3 = 17, so 15 served reads "15/17". Power 2 and no power (-1)
    // leave it at 14.
    for (const Case& c : {Case{0, 0, "0/14", -1}, Case{4, 30, "4/14", -1}, Case{14, 100, "14/14", -1},
                          Case{17, 100, "17/17", 3}, Case{15, 90, "15/17", 3}, Case{14, 100, "14/14", 2}}) {
        SCOPED_TRACE(c.shown);
        // Has to be set for each case and before finish, because showing the result puts PowerUp
        // back to -1.
        PowerUp = c.power;
        store().setIntegerForKey("NumberOfCustomerInLevel_3", 14);
        openArea(3, 3, 12, c.served);
        finish(c.percent);
        advance(6.0f);
        EXPECT_EQ(popup->customersRow->getString(), c.shown);
        area->removeFromParent();
    }
}

TEST_F(LevelFinishPopupTest, SmallHeartsLightWhereTheBarsLitEndReachesThem) {
    struct Case {
        int percent;
        int lit;
    };
    // The cases sit on both sides of the limits 50, 65 and 90: 64 lights one heart and 65 lights
    // two. A result of exactly 50 lights a heart although the level counts as failed.
    for (const Case& c : {Case{0, 0}, Case{49, 0}, Case{50, 1}, Case{64, 1}, Case{65, 2}, Case{89, 2},
                          Case{90, 3}, Case{100, 3}}) {
        SCOPED_TRACE(c.percent);
        openArea(3, 3, 5);
        finish(c.percent);
        advance(3.0f);
        int lit = 0;
        for (ek::Sprite* heart : popup->smallHearts) lit += heart->getTag() == 1;
        EXPECT_EQ(lit, c.lit);
        // A lit heart has tag 1. Besides the number, this checks that hearts light in order from
        // the first, with no gap.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(popup->smallHearts[i]->getTag() == 1, i < c.lit);
        area->removeFromParent();
    }
}

TEST_F(LevelFinishPopupTest, ShowingTheResultMarksTheLevelForTheGridsHeartEffect) {
    openArea(7, 7, 5);
    finish(20);
    // The mark is written on a failed level too: 20 percent is no pass, and the level number 7 is
    // stored all the same.
    EXPECT_EQ(store().getIntegerForKey("LevelFinish_HeartEffect"), 7);
    EXPECT_EQ(PowerUp, -1);
}

TEST_F(LevelFinishPopupTest, LevelButtonLeavesForTheGridAfterTheOverlay) {
    // Starts as true to show that the level button clears it; otherwise the grid could take the
    // visit for a replay.
    isReplayTapped = true;
    openArea(3, 5, 5);
    finish(70);
    advance(3.0f);
    tapNode(popup->levelButton);
    EXPECT_FALSE(isReplayTapped);
    // After 1 s the loading overlay lies on the popup and the grid is still missing; at 3.7 s the
    // grid is there, without a start popup.
    advance(1.0f);
    EXPECT_EQ(childrenOf<LoadingScreen>(popup).size(), 1u);
    EXPECT_EQ(grid(), nullptr);
    advance(2.7f);
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(grid()->levelStartPopup, nullptr);
    EXPECT_EQ(CurrentLevel, 3);
}

TEST_F(LevelFinishPopupTest, ReplayReopensTheSameLevelsStartPopupHalfASecondAfterTheTap) {
    openArea(3, 5, 5);
    finish(70);
    advance(3.0f);
    tapNode(popup->replayButton);
    EXPECT_TRUE(isReplayTapped);
    // Replay is much quicker than the other ways out: no grid at 0.4 s, and at 0.6 s the grid with
    // the start popup open. The replay flag has been used up and is false again.
    advance(0.4f);
    EXPECT_EQ(grid(), nullptr);
    advance(0.2f);
    ASSERT_NE(grid(), nullptr);
    EXPECT_NE(grid()->levelStartPopup, nullptr);
    EXPECT_EQ(CurrentLevel, 3);
    EXPECT_FALSE(isReplayTapped);
}

TEST_F(LevelFinishPopupTest, TheContentHasPoppedInToItsSizeByHalfASecond) {
    openArea(3, 5, 5);
    finish(70);
    // The content is still below its final scale of 0.85 at 0.1 s and has reached exactly that at
    // 0.52 s.
    advance(0.1f);
    EXPECT_LT(popup->content->getScale(), 0.85f);
    advance(0.42f);
    EXPECT_FLOAT_EQ(popup->content->getScale(), 0.85f);
}

TEST_F(LevelFinishPopupTest, NextLeavesForTheGridAfterTheOverlay) {
    openArea(3, 3, 5);
    finish(70);
    advance(3.0f);
    tapNode(popup->nextButton);
    // The same delay as for the level button, narrowed down here: no grid at 3.4 s, but one at 3.7
    // s.
    advance(3.4f);
    EXPECT_EQ(grid(), nullptr);
    advance(0.3f);
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(grid()->levelStartPopup, nullptr);
}

TEST_F(LevelFinishPopupTest, AWayOutBeforeFourSecondsStillBooksTheDiamondOnce) {
    openArea(3, 3, 5);
    finish(70);
    advance(3.0f);
    // Leaving at 3 s comes before the planned fly-in at 4 s, so the tap starts the fly-in at once.
    // The diamond was stored with the result, and neither the tap nor the later second may add
    // another.
    tapNode(popup->replayButton);
    EXPECT_EQ(diamonds(), 1);
    EXPECT_GT(diamondFlyIns(), 0u);
    advance(1.0f);
    EXPECT_EQ(diamonds(), 1);
}

TEST_F(LevelFinishPopupTest, TapsDuringThePopInDoNothing) {
    openArea(3, 3, 5);
    finish(70);
    advance(0.3f);
    // Taps a fixed point instead of a button while the content is still growing. The 4 s that
    // follow are longer than any button's way to the grid, so a tap that counted would show.
    tapAt(ek::Vec2(500.0f, 150.0f));
    advance(4.0f);
    EXPECT_EQ(grid(), nullptr);
    EXPECT_FALSE(isReplayTapped);
}

class DoubleCoinsTest : public LevelFinishPopupTest {
protected:
    // Waits until the popup has finished popping in, because taps before that do nothing.
    void watchVideo() {
        advance(3.0f);
        tapNode(popup->videoButton);
    }
    // Stands in for a finished video by setting the flag the popup polls, then leaves a second for
    // the grant and the count.
    void rewardCallback() {
        store().setBoolForKey("DoubleCoiner", true);
        advance(1.0f);
    }
};

TEST_F(DoubleCoinsTest, TheRewardBooksTheLevelCoinsOnceHoweverOftenItIsReported) {
    store().setIntegerForKey("TotalCoins", 100);
    openArea(3, 3, 6);
    finish(80);
    // A grant left from an earlier request does not count for this one.
    store().setBoolForKey("DoubleCoiner", true);
    watchVideo();
    // The tap on the video button clears an old flag, so the half second that follows pays
    // nothing.
    EXPECT_FALSE(store().getBoolForKey("DoubleCoiner"));
    advance(0.5f);
    EXPECT_EQ(coins(), 100);

    rewardCallback();
    // The level's 6 coins are paid a second time, 100 + 6. The coin row goes from 6 to 12 while
    // its target stays at 40.
    EXPECT_EQ(coins(), 106);
    EXPECT_TRUE(popup->isDoubleCoinsGranted());
    EXPECT_FALSE(popup->videoButton->isVisible());
    EXPECT_FALSE(store().getBoolForKey("DoubleCoiner"));
    EXPECT_EQ(popup->coinRow->getString(), "12/40");

    // Reports the reward twice more; the popup has already granted it and must not pay again.
    rewardCallback();
    rewardCallback();
    EXPECT_EQ(coins(), 106);
    EXPECT_EQ(popup->coinRow->getString(), "12/40");
}

// The bonus reaches the file whole, in the flush that clears the flag: no kill between the grant
// and the end of the count leaves the flag cleared and the bonus short.
TEST_F(DoubleCoinsTest, TheGrantClearsTheFlagAndBooksTheWholeBonusInOneFlush) {
    struct Case {
        int levelCoins;
        int percent;
        const char* paid;  // "TotalCoins" after the grant, from 100
    };
    // The amount after the grant is 100 plus the level's coins, for a pass, a fail and a level
    // without coins, where the flag is cleared and the balance stays.
    const Case cases[] = {{6, 80, "106"}, {4, 30, "104"}, {0, 30, "100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelCoins);
        store().setIntegerForKey("TotalCoins", 100);
        openArea(3, 3, c.levelCoins);
        finish(c.percent);
        watchVideo();
        store().setBoolForKey("DoubleCoiner", true);  // the video paid
        // Set up after the flag is stored and before the grant, so the recorded states cover the
        // step from unpaid to paid.
        const KillPoints kills({"DoubleCoiner", "TotalCoins"});
        advance(2.5f);  // the poll's grant, the whole count and the input back on
        ASSERT_TRUE(popup->isDoubleCoinsGranted());
        EXPECT_EQ(kills.count([&](const KillPoints::State& s) {
            // Two states are allowed: flag set with 100 coins, or flag cleared with the full
            // amount. Any other pairing would lose the bonus or pay it twice after a restart, and
            // is counted.
            const bool cleared = s.at("DoubleCoiner") == "false";
            return cleared ? s.at("TotalCoins") != c.paid : s.at("TotalCoins") != "100";
        }),
                  0);
        // The last recorded state must be the paid one; without this check a count of 0 could also
        // mean that no grant was recorded.
        EXPECT_EQ(kills.states().back().at("DoubleCoiner"), "false");
        EXPECT_EQ(kills.states().back().at("TotalCoins"), c.paid);
        // The area goes, and whatever the video's tap put over it.
        for (ek::Node* child : std::vector<ek::Node*>(scene()->getChildren())) child->removeFromParent();
    }
}

// Booked at the grant, the bonus is still counted in on screen: the balance strip and the coin row
// step up together, one coin at a time, from the balance and the level's coins before the grant.
TEST_F(DoubleCoinsTest, TheStripAndTheCoinRowCountTheBonusInTogether) {
    store().setIntegerForKey("TotalCoins", 100);
    openArea(3, 3, 6);
    finish(80);
    watchVideo();
    advance(1.0f);  // the strip has dropped in
    ScorePanel* strip = popup->balanceStrip;
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->coinLabel->getString(), "100");
    EXPECT_EQ(popup->coinRow->getString(), "6/40");
    store().setBoolForKey("DoubleCoiner", true);
    std::vector<int> shown;  // the strip's balance, each change
    // Goes frame by frame so that no step of the count is missed; 60 frames are enough for the
    // grant and six coins.
    for (int frame = 0; frame < 60; ++frame) {
        tick();
        // stoi stops at the slash, so "9/40" gives 9, and the strip must then show 100 + 9 - 6 =
        // 103.
        const int row = std::stoi(popup->coinRow->getString());
        const int balance = std::stoi(strip->coinLabel->getString());
        EXPECT_EQ(balance, 100 + row - 6) << "frame " << frame;
        if (shown.empty() || shown.back() != balance) shown.push_back(balance);
    }
    // Only changes were recorded, so this sequence proves that the strip moves one coin at a time
    // and ends at the booked balance.
    EXPECT_EQ(shown, (std::vector<int>{100, 101, 102, 103, 104, 105, 106}));
    EXPECT_EQ(popup->coinRow->getString(), "12/40");
    EXPECT_EQ(coins(), 106);
}

// The same with real kills: at each flush of the grant, and mid-count.
TEST_F(DoubleCoinsTest, ADoubleCoinsRewardKilledAtItsGrantOrMidCountIsWholeOrAbsent) {
    openArea(3, 3, 6);
    finish(80);
    watchVideo();
    // Puts flag and balance back to the moment after the video and before the grant, so each kill
    // starts from the same state.
    const auto reset = [] {
        store().setBoolForKey("DoubleCoiner", true);
        store().setIntegerForKey("TotalCoins", 100);
    };
    int torn = 0;
    const int killed = ektest::killAtEachFlush(
        reset, [&] { advance(0.2f); },
        [&] {
            const bool flagSet = store().getBoolForKey("DoubleCoiner");
            // A flag that is still set must go with 100 coins and a cleared one with 106; anything
            // else is a half-done grant.
            torn += coins() != (flagSet ? 100 : 106);
        });
    // Makes sure that at least one flush was really interrupted, since otherwise zero torn results
    // would prove nothing.
    EXPECT_GT(killed, 0);
    EXPECT_EQ(torn, 0) << "of " << killed << " kills";

    reset();
    ASSERT_TRUE(ektest::runKilled(
        [&] {
            // Runs until the grant has been made, with a limit of 30 frames so that a missing
            // grant cannot loop forever.
            for (int i = 0; i < 30 && !popup->isDoubleCoinsGranted(); ++i) tick();
            tick();
            tick();  // the count begun, not ended
        },
        0));
    EXPECT_FALSE(store().getBoolForKey("DoubleCoiner"));
    // The full 106 is there although the count on screen had only begun, because the booking does
    // not wait for the display.
    EXPECT_EQ(coins(), 106);
}

// The offer does not depend on passing: at 30 percent the 4 coins are still paid again, 10 + 4 =
// 14.
TEST_F(DoubleCoinsTest, AFailedLevelDoublesToo) {
    store().setIntegerForKey("TotalCoins", 10);
    openArea(3, 3, 4);
    finish(30);
    watchVideo();
    rewardCallback();
    EXPECT_EQ(coins(), 14);
}

// With nothing to double the balance stays at 10, but the grant still has to be taken and the
// button hidden.
TEST_F(DoubleCoinsTest, WithNoLevelCoinsTheRewardOnlyHidesTheOffer) {
    store().setIntegerForKey("TotalCoins", 10);
    openArea(3, 3, 0);
    finish(30);
    watchVideo();
    rewardCallback();
    EXPECT_EQ(coins(), 10);
    EXPECT_FALSE(popup->videoButton->isVisible());
}

}  // namespace
