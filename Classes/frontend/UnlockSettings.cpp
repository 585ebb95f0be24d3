/*
 * Keeps power unlock levels and area locks in the settings store under keys built from area and
 * power numbers, so a write counts from the next read.
 */
#include "frontend/UnlockSettings.h"

#include "areas/AreaSettings.h"
#include "base/Log.h"
#include "core/Globals.h"
#include "storage/Settings.h"

// Power comes first here but area first in the key: power 3, level 5, area 2 writes 5 under
// "Power_Phase_2_Type_3".
void PowerUnLockAt(int power, bool /*flag*/, int level, int area) {
    ek::Settings& store = ek::Settings::getInstance();
    store.setIntegerForKey(ek::formatString("Power_Phase_%d_Type_%d", area, power), level);
    store.flush();
}

int getPowerUnlockLevel(int power, int area) {
    return ek::Settings::getInstance().getIntegerForKey(
        ek::formatString("Power_Phase_%d_Type_%d", area, power));
}

bool IsUnLock(int power) {
    const AreaLevelData* area = areaLevelData(CurrentPhase);
    if (!area) area = areaLevelData(1);
    // Reaching the level is enough: with unlock level 5, newest level 5 gives true and 4 gives
    // false.
    return area->getCurrentLevel() >= getPowerUnlockLevel(power, CurrentPhase);
}

void setMainLevelLock(int area, bool locked) {
    ek::Settings& store = ek::Settings::getInstance();
    store.setBoolForKey(ek::formatString("setMainLevelLock_%d", area), locked);
    store.flush();
}

bool getMainLevelLock(int area) {
    return ek::Settings::getInstance().getBoolForKey(ek::formatString("setMainLevelLock_%d", area));
}
