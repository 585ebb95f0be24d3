// Daily challenges: today's cards, progress caps, claims once per area, the grid's sign and the
// countdown to midnight.
#include <gtest/gtest.h>

#include "KillPoints.h"
#include "RewardsTestKit.h"
#include "core/NewDay.h"
#include "hud/Balances.h"
#include "rewards/DailyChallengePopup.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "ui/Button.h"

namespace ektest {
namespace {

// Opens the daily-challenge popup over a store filled by hand and checks its cards, claims, grid
// sign and countdown. Setup runs the day check first and then overwrites the three drawn kinds, so
// popups opened on the same day keep the test's choice. Counts sit under keys ending in the day of
// the month, some with the area added, while claim flags are kept by area and kind; tests
// therefore change the area, the day or the flag to make a card claimable again. Claims go
// straight to the button handler, and their effect is read from the store, the labels and the
// balances.
class ChallengeTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        // Today's draw is done (as at start-up); the tests then choose its kinds.
        CheckNewDay();
        // The kinds are stored out of order on purpose, so a test can tell kind order from draw
        // order.
        today(4, 0, 2);
    }
    // Writes the kinds but not the date of the draw, so it must follow CheckNewDay(); a draw made
    // later would replace them.
    void today(int a, int b, int c) {
        store().setIntegerForKey("DailyChallenge0", a);
        store().setIntegerForKey("DailyChallenge1", b);
        store().setIntegerForKey("DailyChallenge2", c);
    }
    // Each call adds another popup to the host, and earlier ones stay there. A new popup is how a
    // test sees what was really stored.
    DailyChallengePopup* open() {
        DailyChallengePopup* popup = DailyChallengePopup::create();
        host->addChild(popup, 10000, 100000);
        popup->ShowPopup();
        return popup;
    }
    // The index is the card's kind, not its place on the board. The claim acts on the touch's
    // start, not its end.
    void claim(DailyChallengePopup* popup, int kind) {
        popup->ClaimButtonPressed(popup->cards[kind].button, ek::ui::Widget::TouchEventType::BEGAN);
    }
};

TEST_F(ChallengeTest, TodaysCardsStandInKindOrderAndTheOthersAreParked) {
    DailyChallengePopup* popup = open();
    // The places are 260 apart. Kinds 0, 2 and 4 fill them from left to right although they were
    // stored as 4, 0, 2.
    EXPECT_EQ(popup->cards[0].button->getPosition(), ek::Vec2(255, 335));
    EXPECT_EQ(popup->cards[2].button->getPosition(), ek::Vec2(515, 335));
    EXPECT_EQ(popup->cards[4].button->getPosition(), ek::Vec2(775, 335));
    for (int kind : {1, 3, 5}) EXPECT_EQ(popup->cards[kind].button->getPosition(), ek::Vec2(100000, 100000));
}

TEST_F(ChallengeTest, ProgressIsCappedAtEachKindsTarget) {
    CurrentPhase = 3;
    store().setIntegerForKey("Classic Challenge15", 50);
    // This key ends in day 15 followed by area 3, unlike the Classic and Saga keys, which end in
    // the day alone.
    store().setIntegerForKey("Treatment Challenge153", 44);
    store().setIntegerForKey("Phase3_CurrentLevel", 7);
    // Levels 1 to 4 hold 12 hearts, level 5 none and levels 6 to 10 another 15: 27 in all, with a
    // gap in the middle.
    for (int level = 1; level <= 10; ++level) {
        store().setIntegerForKey("Phase3_NoofHeart_Level_" + std::to_string(level), level <= 4   ? 3
                                                                                    : level == 5 ? 0
                                                                                                 : 3);
    }
    store().setIntegerForKey("Saga Challenge15", 150);
    DailyChallengePopup* popup = open();
    // A count over its target shows as the target: 44 treatments read 30/30, and newest level 7
    // means six completed, shown as 5/5. Only kind 4 falls short, and 150 of 200 fills its bar to
    // 75.
    const char* const shown[6] = {"50/50", "30/30", "5/5", "12/12", "150/200", "25/25"};
    const float bars[6] = {100, 100, 100, 100, 75, 100};
    for (int kind = 0; kind < 6; ++kind) {
        EXPECT_EQ(popup->cards[kind].progressLabel->getString(), shown[kind]) << kind;
        EXPECT_FLOAT_EQ(popup->cards[kind].bar->getPercentage(), bars[kind]) << kind;
        // An unfinished card shows its reward, a finished one the word to claim it.
        EXPECT_EQ(popup->cards[kind].rewardLabel->getString(), kind == 4 ? "1000" : "Claim") << kind;
    }
    EXPECT_EQ(popup->cards[1].description, "Treat 30 Pregnant Moms In A Day");
}

TEST_F(ChallengeTest, CompleteFiveLevelsPaysOnceFiveLevelsAreCompleted) {
    // The newest unlocked level is the one still to play: levels below it are the completed ones.
    const struct {
        int newest;
        const char* shown;
        int coins;
    } cases[] = {{1, "0/5", 0}, {5, "4/5", 0}, {6, "5/5", 1000}, {30, "5/5", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newest);
        // The store outlives each popup, so the coins and the claim flag are put back for each
        // case. Otherwise the last case would find the card already claimed and pay nothing.
        store().setIntegerForKey("TotalCoins", 0);
        store().setBoolForKey("IsDailyChallengeDone_1_2", false);
        store().setIntegerForKey("Phase1_CurrentLevel", c.newest);
        DailyChallengePopup* popup = open();
        EXPECT_EQ(popup->cards[2].progressLabel->getString(), c.shown);
        // The claim is tried on unfinished cards too: newest level 5 has four completed and pays
        // 0, while 6 has five and pays 1000.
        claim(popup, 2);
        EXPECT_EQ(getTotalCoins(), c.coins);
    }
}

TEST_F(ChallengeTest, AClaimPaysOnceInItsAreaAndAnIncompleteCardNothing) {
    CurrentPhase = 2;
    store().setIntegerForKey("Classic Challenge15", 60);
    // One short of the target of 200, so this card must refuse the claim.
    store().setIntegerForKey("Saga Challenge15", 199);
    DailyChallengePopup* popup = open();
    claim(popup, 4);
    EXPECT_EQ(getTotalCoins(), 0);
    {
        // The coins and the claim's flag reach the file together: a kill leaves both or neither.
        const KillPoints kills({"IsDailyChallengeDone_2_0", "TotalCoins"});
        claim(popup, 0);
        // The two tests are joined by !=, which is true when just one of the values has been
        // written. Each state counted would be a half-done claim.
        EXPECT_EQ(kills.count([](const KillPoints::State& s) {
            return (s.at("IsDailyChallengeDone_2_0") == "true") != (s.at("TotalCoins") == "1000");
        }),
                  0);
    }
    claim(popup, 0);
    EXPECT_EQ(getTotalCoins(), 1000);
    EXPECT_TRUE(store().getBoolForKey("IsDailyChallengeDone_2_0"));
    EXPECT_EQ(popup->cards[0].rewardLabel->getString(), "Claimed");
    EXPECT_EQ(popup->cards[0].button->getColor().r, 166);

    // A new popup has only the store to go by, so this shows that the claim was kept and not just
    // drawn on the old card.
    DailyChallengePopup* again = open();
    EXPECT_EQ(again->cards[0].rewardLabel->getString(), "Claimed");
    claim(again, 0);
    EXPECT_EQ(getTotalCoins(), 1000);

    // The Classic count has no area in its key, so the same 60 finishes the card here too. The
    // claim flag does have one, so area 3 pays its own 1000.
    CurrentPhase = 3;
    DailyChallengePopup* other = open();
    EXPECT_EQ(other->cards[0].rewardLabel->getString(), "Claim");
    claim(other, 0);
    EXPECT_EQ(getTotalCoins(), 2000);
}

TEST_F(ChallengeTest, AClaimLeavesTheGridsSignToTheGridsOwnRule) {
    // A level grid's panel: the sign is the first child of its daily-challenge button.
    ek::Node* panel = ek::Node::create();
    // The claim reaches the sign through this nesting and these names, so their spelling must
    // match what the popup looks for.
    panel->setName("ButtonPanel");
    host->addChild(panel);
    ek::Node* button = ek::Node::create();
    button->setName("DailChallengeButton");
    panel->addChild(button);
    ek::Node* sign = ek::Node::create();
    button->addChild(sign);

    // Both counts are one over their targets of 50 and 200, because reaching the target allows a
    // claim but does not yet light the sign.
    store().setIntegerForKey("Classic Challenge15", 51);
    store().setIntegerForKey("Saga Challenge15", 201);
    DailyChallengePopup* popup = open();
    claim(popup, 0);
    EXPECT_TRUE(sign->isVisible());  // Saga is due and unclaimed
    claim(popup, 4);
    EXPECT_FALSE(sign->isVisible());  // nothing due is left
    EXPECT_EQ(getTotalCoins(), 2000);

    // Saga leaves today's draw and the Classic flag is cleared, so the Classic count alone decides
    // the sign.
    today(0, 1, 2);
    store().setIntegerForKey("Classic Challenge15", 50);
    store().setBoolForKey("IsDailyChallengeDone_1_0", false);
    EXPECT_FALSE(isDailyChallengeSignDue());  // claimable at 50, but the sign waits for 51
    store().setIntegerForKey("Classic Challenge15", 51);
    EXPECT_TRUE(isDailyChallengeSignDue());
}

TEST_F(ChallengeTest, APopupOpenedAfterMidnightShowsTheNewDaysDrawAndCounts) {
    // A grid built before midnight: yesterday's claims and counts are in the store.
    clock.set(2026, 3, 15, 23, 59, 50);
    CheckNewDay();
    today(0, 2, 4);
    store().setIntegerForKey("Classic Challenge15", 60);
    // Keys carry the day of the month but no month, so an old count would show as today's progress
    // unless the new day clears it.
    store().setIntegerForKey("Classic Challenge16", 37);  // left from the 16th of last month
    claim(open(), 0);
    EXPECT_EQ(getTotalCoins(), 1000);
    clock.set(2026, 3, 16, 0, 0, 10);
    DailyChallengePopup* popup = open();
    int shown = 0;
    for (int kind = 0; kind < 6; ++kind) {
        // The new draw is random, so today's cards are found by their row at y 335; parked ones
        // are far away.
        if (popup->cards[kind].button->getPosition().y != 335) continue;
        ++shown;
        // Kind 0 was claimed before midnight and may be drawn again. Its flag holds no date, so
        // the new day has to clear it.
        EXPECT_NE(popup->cards[kind].rewardLabel->getString(), "Claimed") << kind;
    }
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(popup->cards[0].progressLabel->getString(), "0/50");
    EXPECT_EQ(store().getIntegerForKey("ChangeDailyChallengeDate"), 20260316);
}

TEST_F(ChallengeTest, CountdownReadsTheTimeLeftUntilMidnight) {
    struct Case {
        int h, m, s;
        const char* text;
    };
    // 10:30:15 is 37815 s into the day, and 86400 - 37815 = 48585 s, or 13:29:45. Zero seconds or
    // minutes must not borrow from the next unit, and midnight itself reads as a full 24 hours.
    const Case cases[] = {{10, 30, 15, "13:29:45"},
                          {10, 30, 0, "13:30:00"},
                          {10, 0, 0, "14:00:00"},
                          {0, 0, 0, "24:00:00"},
                          {23, 59, 59, "00:00:01"}};
    for (const Case& c : cases) EXPECT_EQ(dailyChallengeCountdownText(c.h, c.m, c.s), c.text);

    clock.set(2026, 3, 15, 23, 59, 59);
    DailyChallengePopup* popup = open();
    // The text follows the clock on a frame, so a tick is needed before reading it.
    tick();
    EXPECT_EQ(popup->countdown->getString(), "00:00:01");
    EXPECT_FALSE(store().getBoolForKey("DailyChallengeChange"));
    // The same popup stays open here: a frame at this time sets the flag without a new one being
    // built.
    clock.set(2026, 3, 15, 23, 12, 0);
    tick();
    EXPECT_TRUE(store().getBoolForKey("DailyChallengeChange"));
}

TEST_F(ChallengeTest, AHiddenPopupLeavesItsParent) {
    DailyChallengePopup* popup = open();
    // The weak pointer turns null only when the popup is destroyed, which proves more than its
    // leaving the host.
    ek::WeakPtr<DailyChallengePopup> alive(popup);
    advance(0.1f);
    tapNode(popup->closeButton);
    // The flag is set by the tap itself, before the popup has finished hiding and gone.
    EXPECT_TRUE(isOpenStorePopup);
    advance(1.1f);
    EXPECT_EQ(alive.get(), nullptr);
    EXPECT_EQ(host->getChildByTag(100000), nullptr);
}

TEST_F(ChallengeTest, NoCardShowsItsCoinPicture) {
    DailyChallengePopup* popup = open();
    // Waits a second so that a picture switched on while the popup comes in would be caught as
    // well.
    advance(1.0f);
    for (int kind = 0; kind < 6; ++kind) {
        ASSERT_NE(popup->cards[kind].coin, nullptr);
        EXPECT_FALSE(popup->cards[kind].coin->isVisible()) << kind;
    }
}

}  // namespace
}  // namespace ektest
