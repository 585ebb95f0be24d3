/*
 * Turns each balance call into a read, or a read, add and write, on the settings store. The
 * currency and tip adders share addToInt, while the power functions read through
 * getNumberOfPowerAvailable, so a negative count is repaired before it is changed. Key builders
 * hold the differing argument orders in one place.
 */
#include "hud/Balances.h"

#include "base/Log.h"
#include "storage/NumberText.h"
#include "storage/Settings.h"

namespace {

const char* const kCoinsKey = "TotalCoins";
const char* const kDiamondsKey = "TotalDiamond";
const char* const kToysKey = "TotalToys";
const char* const kTipsKey = "addTotalTips";

int readInt(const std::string& key) {
    return ek::Settings::getInstance().getIntegerForKey(key);
}

void writeInt(const std::string& key, int value) {
    ek::Settings& store = ek::Settings::getInstance();
    store.setIntegerForKey(key, value);
    store.flush();
}

// There is no floor at zero: a balance of 100 with delta -130 is stored as -30.
void addToInt(const std::string& key, int delta) {
    writeInt(key, ek::numtext::addClamped(readInt(key), delta));
}

// Power 3 in area 2 gives "Phase_2_Power_3".
std::string powerKey(int power, int area) {
    return ek::formatString("Phase_%d_Power_%d", area, power);
}

std::string stockPanelKey(int area, int slot) {
    return ek::formatString("Phase1_StockPanel_%d_%d", area, slot);
}

}  // namespace

int getTotalCoins() {
    return readInt(kCoinsKey);
}
void addTotalCoins(int delta) {
    addToInt(kCoinsKey, delta);
}
int getTotalDiamond() {
    return readInt(kDiamondsKey);
}
void addTotalDiamond(int delta) {
    addToInt(kDiamondsKey, delta);
}
int getTotalToys() {
    return readInt(kToysKey);
}
void addTotalToys(int delta) {
    addToInt(kToysKey, delta);
}

void addTotalTips(int tip) {
    addToInt(kTipsKey, tip);
}
float getTotalTips() {
    // A float holds whole numbers exactly only up to 16777216; larger totals may come back
    // rounded.
    return static_cast<float>(readInt(kTipsKey));
}
void ResetTips() {
    writeInt(kTipsKey, 0);
}

int getNumberOfPowerAvailable(int power, int area) {
    const std::string key = powerKey(power, area);
    int count = readInt(key);
    if (count < 0) {
        // Only an unguarded decrease writes this; a player never owns fewer than none.
        count = 0;
        // Because of this write, even a plain query can change and flush the store.
        writeInt(key, count);
    }
    ek::log("Number of Power :: %d %d", power, count);
    return count;
}

// A stored -1 is first read as 0, so the result is 1, not 0.
void addPower(int power, int area) {
    writeInt(powerKey(power, area), ek::numtext::addClamped(getNumberOfPowerAvailable(power, area), 1));
}

// Called at 0 this stores -1, which the next count query resets to 0, so callers check the count
// first.
void decresePower(int power, int area) {
    writeInt(powerKey(power, area), ek::numtext::addClamped(getNumberOfPowerAvailable(power, area), -1));
}

void setStockPanel(int area, int slot, bool locked) {
    ek::Settings& store = ek::Settings::getInstance();
    store.setBoolForKey(stockPanelKey(area, slot), locked);
    store.flush();
}

bool isStockPanelLocked(int area, int slot) {
    return ek::Settings::getInstance().getBoolForKey(stockPanelKey(area, slot));
}
