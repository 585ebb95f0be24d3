// Play area 4, the indoor play house: its station table and its persistent settings.
//
// An instance is the station table of one play-house level (a child of the play scene). The kids use
// points 0 to 52 and the cash queue 2 to 6, 54 and 55; the craft seats (12 to 19, the same four seats
// under two ids each), the carpets 22 and 23 and the sleeping beds 31 and 32 have a separate spot for
// the teacher; every point not in the table lies at (0, 0). The static side is AreaSettings<4>
// unchanged: progress values are int percents cut toward zero in single precision, and MaintainTool
// logs "Unlocked Item:: <id>".
//
// Achievements, 20 progress ids. "addAchivementBabyBath50" is shared with the delivery ward; every
// other counter key is the play house's own. addAchivementServedBaby counts one served kid per call:
// the HUD calls it when a kid is cashed out, and nothing else should, or kids count twice (leaving
// through the exit is no serving: kids who gave up leave that way too).
#pragma once

#include "areas/AreaSettings.h"
#include "areas/StationTable.h"
#include "scene/Create.h"

class Character;

class Phase4Config : public StationTable<Character>, public AreaSettings<4> {
public:
    Phase4Config();
    static Phase4Config* create() { return ek::createWithInit<Phase4Config>(); }
    // The table alone in a scene, the house-ad layer 0.3 s later; nothing calls it.
    static ek::Scene* createScene();

    // Event counters: the counter raised by one, then its progress values.
    static void addAchivementUsedPower();
    static void addAchivement3XCombo();
    static void addAchivementServedBaby();
    static void addAchivementServed100Milk();
    static void addAchivementServed100Fruit();
    static void addAchivementBabyBath50();
    static void addAchivement2XCombo();
    static void addAchivementFeed150();
    static void addAchivementCashOutCombo();

    // State counters, recomputed from the area's settings when the area's level grid is built.
    static void addAchivementUnLockSleepingBed();
    static void addAchivementUnLockAllToys();
    static void addAchivementUnLockAllCarpet();
    // Both carpets at their last step (status 3).
    static void addAchivementFullyUpgradeAllCarpet();
    static void addAchivementReachedLevel10();
    static void addAchivementReachedLevel15();
    static void addAchivementReachedLevel25();
    static void addAchivementReachedLevel30();
};
