/*
 * Checks the stored balances: coins, diamonds, toys, tips, power counts and stock panel locks. The
 * tests change a balance through its functions and then read it both through the getter and under
 * its raw settings key, which pins the key names as well as the arithmetic. Some destroy the
 * settings singleton in between, so the value has to come back from disk.
 */
#include "hud/Balances.h"

#include <gtest/gtest.h>

#include "../areas/AreaTestFixture.h"
#include "storage/Settings.h"

namespace {

using BalancesTest = ektest::AreaTest;

// Drops the live settings object, so the next getInstance loads the store again. A reference to
// the old instance must not be used after this call.
int reopenedValue(const char* key) {
    ek::Settings::destroyInstance();
    return ek::Settings::getInstance().getIntegerForKey(key);
}

TEST_F(BalancesTest, FreshStoreReadsZero) {
    EXPECT_EQ(getTotalCoins(), 0);
    EXPECT_EQ(getTotalDiamond(), 0);
    EXPECT_EQ(getTotalToys(), 0);
    EXPECT_FLOAT_EQ(getTotalTips(), 0.0f);
    for (int area = 0; area <= 5; ++area) {
        for (int power = 0; power < 5; ++power) EXPECT_EQ(getNumberOfPowerAvailable(power, area), 0);
    }
}

TEST_F(BalancesTest, AddsGoToTheirKeysAndAreNotBounded) {
    // Function pointers let one loop run the same steps on three balances, with the key naming the
    // failing one.
    const struct {
        void (*add)(int);
        int (*get)();
        const char* key;
    } balances[] = {{addTotalCoins, getTotalCoins, "TotalCoins"},
                    {addTotalDiamond, getTotalDiamond, "TotalDiamond"},
                    {addTotalToys, getTotalToys, "TotalToys"}};
    for (const auto& b : balances) {
        b.add(300);
        b.add(-500);  // a spend the caller did not guard
        // 300 - 500 = -200: the balance may go below zero, and a caller that must not overspend
        // has to check first.
        EXPECT_EQ(b.get(), -200) << b.key;
        EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey(b.key), -200) << b.key;
    }
}

TEST_F(BalancesTest, ValuesSurviveReopeningTheStore) {
    addTotalCoins(42);
    addPower(1, 2);
    setStockPanel(3, 4, true);
    ek::Settings::destroyInstance();  // reopen from disk
    EXPECT_EQ(getTotalCoins(), 42);
    EXPECT_EQ(getNumberOfPowerAvailable(1, 2), 1);
    EXPECT_TRUE(isStockPanelLocked(3, 4));
}

TEST_F(BalancesTest, TipsAddUpAndReset) {
    addTotalTips(7);
    ResetTips();
    addTotalTips(2);
    addTotalTips(3);
    EXPECT_FLOAT_EQ(getTotalTips(), 5.0f);
    // The 7 from before the reset is gone, leaving 2 + 3 = 5. The getter returns a float, but the
    // store holds an int.
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("addTotalTips"), 5);
}

TEST_F(BalancesTest, PowerKeyHoldsAreaFirstWhileArgumentsGivePowerFirst) {
    // Power 3 in area 2. Using two different numbers makes swapped arguments show up as a hit on
    // the other key.
    addPower(3, 2);
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("Phase_2_Power_3"), 1);
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("Phase_3_Power_2"), 0);
    EXPECT_EQ(getNumberOfPowerAvailable(3, 2), 1);
    EXPECT_EQ(getNumberOfPowerAvailable(3, 1), 0);
    EXPECT_EQ(getNumberOfPowerAvailable(2, 3), 0);
    EXPECT_TRUE(logged("Number of Power :: 3 1"));

    addPower(3, 2);
    decresePower(3, 2);
    EXPECT_EQ(getNumberOfPowerAvailable(3, 2), 1);
}

TEST_F(BalancesTest, NegativePowerCountReadsAsNoneAndIsRepaired) {
    decresePower(0, 1);  // a caller that did not check the count first
    EXPECT_EQ(getNumberOfPowerAvailable(0, 1), 0);
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("Phase_1_Power_0"), 0);

    // With -4 in the store, adding one gives 1 and not -3, because a negative count is taken as
    // zero first.
    ek::Settings::getInstance().setIntegerForKey("Phase_1_Power_0", -4);
    addPower(0, 1);
    EXPECT_EQ(getNumberOfPowerAvailable(0, 1), 1);
}

// A stored count at the int's edge stays there instead of wrapping to the other sign.
TEST_F(BalancesTest, AddsStopAtTheIntRange) {
    const struct {
        const char* key;
        int stored;
        void (*add)();
        // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int
        // literal before the minus applies.
        int expected;
    } cases[] = {
        {"TotalCoins", 2147483646, [] { addTotalCoins(5); }, 2147483647},
        {"TotalDiamond", 2147483647, [] { addTotalDiamond(1); }, 2147483647},
        {"TotalToys", -2147483647, [] { addTotalToys(-10); }, -2147483647 - 1},
        {"addTotalTips", 2147483647, [] { addTotalTips(1); }, 2147483647},
        {"Phase_2_Power_3", 2147483647, [] { addPower(3, 2); }, 2147483647},
    };
    for (const auto& c : cases) {
        // The start value is written straight to the store, so a single add reaches the limit:
        // 2147483646 + 5 has to stop at 2147483647.
        ek::Settings::getInstance().setIntegerForKey(c.key, c.stored);
        c.add();
        EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey(c.key), c.expected) << c.key;
        // The capped value must also be what was saved, not just what the live object holds.
        EXPECT_EQ(reopenedValue(c.key), c.expected) << c.key;
    }
    // A float cannot hold 2147483647 exactly; both sides round to the same value, so the
    // comparison still works.
    EXPECT_FLOAT_EQ(getTotalTips(), 2147483647.0f);
}

TEST_F(BalancesTest, StockPanelKeyUsesPhase1PrefixWithAreaThenSlot) {
    // The mirrored pair 4,3 and 3,4 gets opposite values, so a key that mixed up area and slot
    // would fail.
    setStockPanel(4, 3, true);
    setStockPanel(3, 4, false);
    EXPECT_TRUE(ek::Settings::getInstance().getBoolForKey("Phase1_StockPanel_4_3"));
    EXPECT_TRUE(isStockPanelLocked(4, 3));
    EXPECT_FALSE(isStockPanelLocked(3, 4));
    setStockPanel(4, 3, false);
    EXPECT_FALSE(isStockPanelLocked(4, 3));
}

}  // namespace
