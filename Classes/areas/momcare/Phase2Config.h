// Play area 2, mom care: its station table and its persistent settings.
//
// An instance is the station table of one mom care level (a child of the play scene); the area uses
// points 0 to 69. The baths (11, 12), yoga mats (28, 29) and music chairs (30, 31) have a separate
// spot for the servant; every point not in the table, and any number outside 0 to 99, lies at the cash
// counter (967, 423). The static side is AreaSettings<2> with the area's own forms and its 23
// achievement progress values, each an int percent cut toward zero in single precision.
#pragma once

#include "areas/AreaSettings.h"
#include "areas/StationTable.h"
#include "scene/Create.h"

class Character;

class Phase2Config : public StationTable<Character>, public AreaSettings<2> {
public:
    Phase2Config();
    static Phase2Config* create() { return ek::createWithInit<Phase2Config>(); }

    // Also writes the debug line "<level>=<coins>".
    static void setTargetAtLevel(int level, int coins);
    // Once reached, a bath (11 or 12) stays available on every level: its unlock level becomes 1.
    static void MaintainTool(int id, ek::Node* sprite);

    // Event counters: one count each, then their progress values.
    static void addAchivementServedCustomerPh2();
    static void addAchivement3XActivityPh2();
    static void addAchivement2XActivityPh2();
    static void addAchivementServe100XJuicePh2();
    static void addAchivementServe100XFruitPh2();
    static void addAchivementServe50XBathPh2();
    static void addAchivementCashoutComboPh2();
    static void addAchivementPowerUsedPh2();
    static void addAchivementUnlockAllStoragePh2();

    // State counters, recomputed from the area's settings whenever the area's level grid is built.
    static void addAchivementReachToLevelPh2();
    static void addAchivementWithoutLosingCustomerPh2();
    static void addAchivementUnlockAllJuicerPh2();
    static void addAchivementUnlockAllYogaMatPh2();
    static void addAchivementUnlockAllMusicalChairPh2();
    static void addAchivementUnlockAllWaitingChairPh2();
    static void addAchivementFullyUpgradeAllChairsPh2();
};
