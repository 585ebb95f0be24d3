// The player's wallet: coin, diamond and toy balances, the tips of the level being played, owned
// power-ups per play area and the lock flags of the HUD's stock-panel slots.
//
// Everything lives in the settings store and these functions are the only code that spells the keys;
// nothing is cached in memory. A key never written reads 0 (or false). Every write is flushed at once.
// Balances are plain signed ints with no other bounds than the int range, where a sum stops: a spend
// is an add of a negative amount, and callers compare with the balance before spending.
//
// Argument order differs on purpose: the power functions take (power id, area) while their key holds
// the area first ("Phase_<area>_Power_<power>"); the stock-slot functions take (area, slot).
#pragma once

int getTotalCoins();
void addTotalCoins(int delta);
int getTotalDiamond();
void addTotalDiamond(int delta);
int getTotalToys();
void addTotalToys(int delta);

void addTotalTips(int tip);
float getTotalTips();
void ResetTips();

// Owned power-ups of one kind in one area. A negative stored count (only a caller's misuse of
// decresePower writes one) is read, and repaired, as 0.
int getNumberOfPowerAvailable(int power, int area);
void addPower(int power, int area);
void decresePower(int power, int area);

// Stock-panel slot locks; the key prefix is "Phase1" for every area.
void setStockPanel(int area, int slot, bool locked);
bool isStockPanelLocked(int area, int slot);
