// Play area 3, the delivery ward: its station table and its persistent settings.
//
// An instance is the station table of one delivery level (a child of the play scene). The ward uses
// points 0, 1, 8 to 41 and the cash queue 52 to 62, where 57 and 59 to 62 are second holders on the
// spots of 52 to 56, so two moms can queue on one spot. The doctor has no spots of his own; every point
// not in the table lies at (0, 0). The static side is AreaSettings<3> unchanged: progress values are
// int percents cut toward zero in single precision, and MaintainTool logs "Unlocked Item:: <id>".
//
// Achievements, 21 progress ids. The counters "addAchivementPowerUsed", "addAchivement3XActivity",
// "addAchivement2XCombo" and "addAchivementServedCustomer" are shared with the hospital; each area
// writes its own progress values from the shared count. The 3X and 2X counters count customers leaving
// through the exit with more than four or three needs.
//
// A served mom counts once: TopPanel::CustomerServerd calls the three served-customer operations in a
// row for every mom, so only addAchivementServedCustomer50 raises the counter (and writes progress 17, 3
// and 18); the 150 and 250 forms rewrite their own progress value from the count as it stands.
#pragma once

#include "areas/AreaSettings.h"
#include "areas/StationTable.h"
#include "scene/Create.h"

class Character;

class Phase3Config : public StationTable<Character>, public AreaSettings<3> {
public:
    Phase3Config();
    static Phase3Config* create() { return ek::createWithInit<Phase3Config>(); }

    // Event counters: the counter raised by one, then its progress values.
    static void addAchivementPowerUsed20Times();
    static void addAchivementPowerUsed50Times();
    static void addAchivement3XActivity150();
    static void addAchivementServedCustomer50();
    static void addAchivementServedCustomer150();
    static void addAchivementServedCustomer250();
    static void addAchivementServedMilk100();
    static void addAchivementInjection100();
    // The bath counter is shared with the play house.
    static void addAchivementBabyBath50();
    static void addAchivement2XCombo();
    static void addAchivementCashoutCombo50();

    // State counters, recomputed from the area's settings when the area's level grid is built.
    static void addAchivementUnlockAllWeightMachine();
    static void addAchivementUnlockAllNappiBed();
    static void addAchivementUnlockAllBath();
    static void addAchivementUnlockAllMummaBed();
    static void addAchivementUnlockAllWaitingChairs();
    static void addAchivementFullyUpgradeAllChairs();
    static void addAchivementComplete15Levels();
    static void addAchivementReachedLevel10();
    static void addAchivementReachedLevel25();
    static void addAchivementUnlockAllLevel();
};
