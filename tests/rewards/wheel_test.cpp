// The lucky wheel: the stop drawn from two scripted draws, the prize table, the second spin and the
// extra-spin grant, and the fly-ins.
#include <gtest/gtest.h>

#include <algorithm>

#include "KillPoints.h"
#include "RewardsTestKit.h"
#include "hud/Balances.h"
#include "rewards/RewardEffects.h"
#include "rewards/SpinWheelPopup.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace ektest {
namespace {

class WheelTest : public RewardsTest {
protected:
    SpinWheelPopup* open() {
        SpinWheelPopup* wheel = SpinWheelPopup::create();
        host->addChild(wheel, 100);
        wheel->ShowPopup();
        advance(2.1f);  // both entry effects, the opener's and the popup's own
        return wheel;
    }
    // Offline here: the video button's tap puts the bridge's own alert over the wheel; the player
    // dismisses it.
    void dismissAlerts() {
        for (ek::Node* child : std::vector<ek::Node*>(scene()->getChildren())) {
            if (child != host) child->removeFromParent();
        }
    }
    // A first spin of one step (a blank), the video button tapped and the video paid: the extra
    // spin available.
    SpinWheelPopup* grantedWheel() {
        SpinWheelPopup* wheel = open();
        spin(wheel, 0, 1);
        tapNode(wheel->moreSpinButton);
        advance(0.1f);
        store().setBoolForKey("OneMoreSpin", true);
        tick();
        EXPECT_EQ(wheel->spinLabel->getOpacity(), 255);
        dismissAlerts();
        return wheel;
    }
    void spin(SpinWheelPopup* wheel, uint32_t r1, uint32_t r2) {
        scriptRandom({r1, r2});
        tapNode(wheel->spinLabel);
        advance(6.1f);
    }
};

TEST_F(WheelTest, FromRestTheSecondDrawsLowBitsPickTheSegmentAndItsPrize) {
    struct Case {
        uint32_t r2;
        int coins;
        int diamonds;
    };
    // Index 0..7: 5 diamonds, blank, 250 coins, 10 diamonds, 500 coins, blank, 15 diamonds, 100 coins.
    const Case cases[] = {{0, 0, 5},   {1, 0, 0}, {2, 250, 0}, {3, 0, 10},
                          {4, 500, 0}, {5, 0, 0}, {6, 0, 15},  {8 + 7, 100, 0}};
    for (const Case& c : cases) {
        for (ek::Node* child : std::vector<ek::Node*>(host->getChildren())) child->removeFromParent();
        SpinWheelPopup* wheel = open();
        const int coins = getTotalCoins();
        const int diamonds = getTotalDiamond();
        spin(wheel, 11, c.r2);  // 11 % 6 = 5 extra turns
        EXPECT_FLOAT_EQ(wheel->targetAngle, 1800.0f + 5 * 360.0f + 45.0f * static_cast<float>(c.r2 % 8))
            << c.r2;
        EXPECT_EQ(getTotalCoins() - coins, c.coins) << c.r2;
        EXPECT_EQ(getTotalDiamond() - diamonds, c.diamonds) << c.r2;
        EXPECT_TRUE(wheel->moreSpinButton->isVisible());
    }
}

TEST_F(WheelTest, TheExtraSpinComesWithTheVideoFlagAndStopsAtTheSumOfBothSteps) {
    SpinWheelPopup* wheel = open();
    EXPECT_FALSE(isOpenStorePopup);
    spin(wheel, 0, 3);  // segment 3: 10 diamonds
    ASSERT_EQ(getTotalDiamond(), 10);

    // Used: a tap on the label does nothing until the grant.
    tapNode(wheel->spinLabel);
    advance(0.1f);
    EXPECT_EQ(wheel->spinLabel->getOpacity(), 254);

    tapNode(wheel->moreSpinButton);
    advance(0.1f);
    EXPECT_EQ(wheel->spinLabel->getOpacity(), 254);
    store().setBoolForKey("OneMoreSpin", true);
    tick();
    EXPECT_TRUE(store().getBoolForKey("OneMoreSpin"));  // kept until the spin is made
    EXPECT_EQ(wheel->spinLabel->getOpacity(), 255);
    EXPECT_FALSE(wheel->moreSpinButton->isVisible());
    dismissAlerts();

    // 3 + 6 = 9, so segment 1: a blank.
    const int coins = getTotalCoins();
    spin(wheel, 2, 6);
    EXPECT_FALSE(store().getBoolForKey("OneMoreSpin"));
    EXPECT_EQ(getTotalCoins(), coins);
    EXPECT_EQ(getTotalDiamond(), 10);
    int degrees = static_cast<int>(wheel->targetAngle) % 360;
    EXPECT_EQ(degrees / 45, 1);
    EXPECT_EQ(wheel->moreSpinButton->getPosition(), ek::Vec2(100000, 100000));  // parked: no third spin
}

// The prize reaches the file at the spin's tap, the day's key having been stored at the opening: a
// kill during the 6 s of the spin leaves the prize booked. What the spin shows waits for its end.
TEST_F(WheelTest, ThePrizeIsStoredAtTheTapAndTheSpinOnlyShowsIt) {
    struct Case {
        uint32_t r2;
        const char* coins;
        const char* diamonds;
        const char* logLine;
    };
    const Case cases[] = {
        {2, "250", "", "250 Coins"}, {6, "", "15", "15 Diamonds"}, {5, "", "", "Better luck next time"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        for (ek::Node* child : std::vector<ek::Node*>(host->getChildren())) child->removeFromParent();
        store().deleteValueForKey("TotalCoins");
        store().deleteValueForKey("TotalDiamond");
        SpinWheelPopup* wheel = open();
        const auto shown = [&] {
            return std::count(logLines().begin(), logLines().end(), std::string(c.logLine));
        };
        const auto shownBefore = shown();
        const KillPoints kills({"TotalCoins", "TotalDiamond"});
        scriptRandom({0, c.r2});
        tapNode(wheel->spinLabel);
        const std::size_t children = wheel->getChildrenCount();
        const bool blank = *c.coins == '\0' && *c.diamonds == '\0';
        ASSERT_EQ(kills.flushes(), blank ? 0 : 1);
        EXPECT_EQ(kills.states().back().at("TotalCoins"), c.coins);
        EXPECT_EQ(kills.states().back().at("TotalDiamond"), c.diamonds);
        advance(5.9f);
        EXPECT_EQ(shown(), shownBefore);
        EXPECT_EQ(wheel->getChildrenCount(), children);  // no fly-in yet
        advance(0.2f);
        EXPECT_EQ(shown(), shownBefore + 1);
        EXPECT_EQ(wheel->getChildrenCount(), children + (blank ? 0u : 10u));
        EXPECT_EQ(kills.flushes(), blank ? 0 : 1);  // the show books nothing more
        EXPECT_EQ(store().getStringForKey("TotalCoins"), c.coins);
        EXPECT_EQ(store().getStringForKey("TotalDiamond"), c.diamonds);
    }
}

// Killed half way through the spin: the prize is there after the restart.
TEST_F(WheelTest, AKillDuringTheSpinKeepsThePrize) {
    SpinWheelPopup* wheel = open();
    store().setIntegerForKey("TotalCoins", 40);
    ASSERT_TRUE(runKilled(
        [&] {
            scriptRandom({0, 4});  // 500 coins
            tapNode(wheel->spinLabel);
            advance(3.0f);
        },
        0));
    EXPECT_EQ(getTotalCoins(), 540);
}

// The extra spin's video flag reaches the file cleared only with the prize of the spin it paid
// for: no kill between the grant and that spin's tap loses the spin.
TEST_F(WheelTest, TheExtraSpinsFlagIsClearedInTheFlushOfItsSpinsPrize) {
    struct Case {
        uint32_t r2;  // steps beyond the first stop's one
        const char* coins;
        const char* diamonds;
    };
    const Case cases[] = {{3, "500", ""}, {5, "", "15"}, {4, "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r2);
        for (ek::Node* child : std::vector<ek::Node*>(host->getChildren())) child->removeFromParent();
        SpinWheelPopup* wheel = open();
        spin(wheel, 0, 1);  // a blank: the balances stay unstored
        store().deleteValueForKey("TotalCoins");
        store().deleteValueForKey("TotalDiamond");
        tapNode(wheel->moreSpinButton);
        advance(0.1f);
        store().setBoolForKey("OneMoreSpin", true);  // the video paid
        const KillPoints kills({"OneMoreSpin", "TotalCoins", "TotalDiamond"});
        advance(1.0f);
        ASSERT_EQ(wheel->spinLabel->getOpacity(), 255);
        EXPECT_EQ(kills.count([](const KillPoints::State& s) { return s.at("OneMoreSpin") != "true"; }), 0);
        dismissAlerts();
        const int granted = kills.flushes();
        scriptRandom({0, c.r2});
        tapNode(wheel->spinLabel);
        EXPECT_EQ(kills.flushes(), granted + 1);
        const bool blank = *c.coins == '\0' && *c.diamonds == '\0';
        EXPECT_EQ(kills.count([&](const KillPoints::State& s) {
            const bool cleared = s.at("OneMoreSpin") == "false";
            const bool paid = s.at("TotalCoins") == c.coins && s.at("TotalDiamond") == c.diamonds;
            return blank ? !paid : paid != cleared;
        }),
                  0);
        EXPECT_EQ(kills.states().back().at("OneMoreSpin"), "false");
        advance(6.1f);
        EXPECT_EQ(store().getStringForKey("TotalCoins"), c.coins);
        EXPECT_EQ(store().getStringForKey("TotalDiamond"), c.diamonds);
        EXPECT_FALSE(store().getBoolForKey("OneMoreSpin"));
    }
}

// Killed after the grant, before the spin: the next wheel's video button gives the spin at once.
// Closed instead, the spin is given up.
TEST_F(WheelTest, AnExtraSpinKilledBeforeItIsSpunIsGivenByTheNextWheel) {
    SpinWheelPopup* wheel = grantedWheel();
    ASSERT_TRUE(runKilled([&] { advance(2.0f); }, 0));
    EXPECT_TRUE(store().getBoolForKey("OneMoreSpin"));

    wheel->removeFromParent();
    SpinWheelPopup* next = open();
    spin(next, 0, 1);
    tapNode(next->moreSpinButton);
    tick();
    EXPECT_EQ(next->spinLabel->getOpacity(), 255);
    dismissAlerts();
    tapNode(next->closeButton);
    EXPECT_FALSE(store().getBoolForKey("OneMoreSpin"));
}

// Killed at each flush of the extra spin's tap: the flag is still set and nothing paid, or both done.
TEST_F(WheelTest, AnExtraSpinKilledAtItsTapIsWholeOrAbsentAfterTheRestart) {
    SpinWheelPopup* wheel = grantedWheel();
    int torn = 0;
    const int kills = killAtEachFlush(
        [] {
            store().setBoolForKey("OneMoreSpin", true);
            store().setIntegerForKey("TotalCoins", 0);
        },
        [&] {
            scriptRandom({0, 3});  // 1 + 3 steps: 500 coins
            tapNode(wheel->spinLabel);
        },
        [&] { torn += (getTotalCoins() == 500) == store().getBoolForKey("OneMoreSpin"); });
    EXPECT_GT(kills, 0);
    EXPECT_EQ(torn, 0) << "of " << kills << " kills";
}

TEST_F(WheelTest, CloseWaitsForTheSpinAndTheWheelLeavesOneSecondAfterHiding) {
    SpinWheelPopup* wheel = open();
    scriptRandom({0, 0});
    tapNode(wheel->spinLabel);
    advance(1.0f);
    tapNode(wheel->closeButton);
    advance(1.5f);
    EXPECT_EQ(wheel->getParent(), host);
    advance(4.0f);
    ek::WeakPtr<SpinWheelPopup> alive(wheel);
    tapNode(wheel->closeButton);
    EXPECT_TRUE(isOpenStorePopup);
    advance(1.1f);
    EXPECT_EQ(alive.get(), nullptr);
}

TEST_F(WheelTest, FlyInsPutTenIconsThatLandOnTheirCounters) {
    struct Case {
        void (*effect)(ek::Node*, ek::Vec2);
        ek::Vec2 to;
        float lastLanding;
    };
    const Case cases[] = {{addCoinEffect, {284, 764}, 1.1f},
                          {addDimaondEffect, {477, 755}, 1.1f},
                          {addToysEffect, {675, 755}, 0.65f}};
    for (const Case& c : cases) {
        c.effect(host, ek::Vec2(509, 476));
        ASSERT_EQ(host->getChildrenCount(), 10u);
        ek::Node* last = host->getChildren().back();
        EXPECT_EQ(last->getLocalZOrder(), 10000);
        advance(c.lastLanding - 0.025f);
        EXPECT_EQ(host->getChildrenCount(), 1u);
        EXPECT_NE(last->getPosition(), c.to);
        advance(0.1f);
        EXPECT_EQ(host->getChildrenCount(), 0u);
    }
}

}  // namespace
}  // namespace ektest
