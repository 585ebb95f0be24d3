// Play area 5, the outdoor kids park: its station table and its persistent settings.
//
// An instance is the station table of one park level (a child of the play scene). The park uses
// points 0, 1, 8 to 48 (without 17 and 20) and the cash queue 60 to 67, eight numbers on four spots;
// many stations have a separate spot for the baby-sitter. Every point not in the table, and any
// number outside 0 to 99, lies at (967, 423). The static side is AreaSettings<5> with one form of its
// own: the rays behind a new station's badge do not turn (only the tools' rays do). The customers per
// level get the "More Customer" bonus as in every area, since the level-start popup sells it here too.
// Progress values are int percents cut toward zero in single precision.
//
// Achievements, 23 progress ids; 1 and 15 have no counter here. Every counter key is the park's own,
// spelled as stored: served kids count under "addAchivementServedKids_Phase2", fully upgraded horses
// under "addAchivementFullyUpgradeAllChairs_Phase5".
#pragma once

#include "areas/AreaSettings.h"
#include "areas/StationTable.h"
#include "scene/Create.h"

class Character;

class Phase5Config : public StationTable<Character>, public AreaSettings<5> {
public:
    Phase5Config();
    static Phase5Config* create() { return ek::createWithInit<Phase5Config>(); }
    // The table alone in a scene, the house-ad layer 0.3 s later; nothing calls it.
    static ek::Scene* createScene();

    // Shows the rays once on the id's unlock level; a tool's rays turn, a station's badge stands.
    static void MaintainRays(int id, ek::Node* rays);

    // Event counters: the counter raised by one, then its progress values.
    static void addAchivement3XActivityPh5();
    static void addAchivementServedKidsPh5();
    static void addAchivementServe100XIceCreamPh5();
    static void addAchivementServe100XCandyPh5();
    static void addAchivement2XActivityPh5();
    static void addAchivementFeedKidPh5();
    static void addAchivementCashoutComboPh5();

    // State counters, recomputed from the area's settings when the area's level grid is built.
    static void addAchivementUnlockAllHorsePh5();
    static void addAchivementUnlockAllToysPh5();
    static void addAchivementUnlockClimbPh5();
    static void addAchivementUnlockWaterTubPh5();
    static void addAchivementWithoutLosingKidsPh5();
    // The swing's upgrade status (0 to 3) out of 3: 100 once it is at its last step.
    static void addAchivementFullyUpgradeAllSwingPh5();
    static void addAchivementFullyUpgradeAllHorsePh5();
    static void addAchivementReachToLevelPh5();
};
