// Play area 1, the hospital: its station table and its persistent settings.
//
// An instance is the station table of one hospital level (a child of the play scene). The hospital's
// walkers use points 1 to 65; points 1 to 3 (the treatment chairs) and 29 (the weight machine) have a
// separate spot for the doctor; every point not in the table lies at (0, 0). The static side is
// AreaSettings<1> with the hospital's own forms: the achievement progress is a float percent that is
// never rounded or capped, and MaintainTool writes no log line.
//
// The counters "addAchivementPowerUsed", "addAchivement3XActivity", "addAchivement2XCombo" and
// "addAchivementServedCustomer" are shared with the delivery area; each call counts one event (one
// served customer, one combo), whichever area makes it.
#pragma once

#include "areas/AreaSettings.h"
#include "areas/StationTable.h"
#include "scene/Create.h"

class Character;

class Phase1Config : public StationTable<Character>, public AreaSettings<1> {
public:
    Phase1Config();
    static Phase1Config* create() { return ek::createWithInit<Phase1Config>(); }

    // Upgrade types of the hospital: 1-3 treatment chairs, 4-6 beds, 7-9 waiting chairs.
    static const int kChairTypes = 3;

    static void MaintainTool(int id, ek::Node* sprite);

    static float getAchivementProgress(int id);
    // Stores the percent as given (it replaces, it does not add).
    static void addAchivementProgress(int id, float percent);

    // Event counters: one count each, then their progress values n / goal x 100.
    static void addAchivementPowerUsed();
    static void addAchivement3XActivity();
    static void addAchivementServedCustomer();
    static void addAchivementPregnancy();
    static void addAchivementBloodPressure();
    static void addAchivementDiabetes();
    static void addAchivementSonography();
    static void addAchivementStretchCream();
    static void addAchivementTemprature();
    static void addAchivement2XCombo();
    // Counts today's medicine for the daily challenge first.
    static void addAchivementMedicine();
    static void addAchivementCashoutCombo();
    // State counters, recomputed from the area's settings at each call.
    static void addAchivementComplete15Levels();
    static void addAchivementUnlockAllChairs();
    static void addAchivementFullyUpgradeAllChairs();

    // Whether a kind of daily challenge has reached its goal today (the kinds 0 to 5 of the daily
    // draw). "Today" is the local day of the month at the call; the area is CurrentPhase, and outside
    // areas 1 to 5 the level and heart tests answer false.
    static bool isClassicDailyChallengeUnlocked();     // medicines given today, above 50
    static bool isTreatmentDailyChallengeUnlocked();   // the area's customers cashed out today, above 30
    static bool isCompletionDailyChallengeUnlocked();  // the area's newest level, above 5
    static bool isChronicleDailyChallengeUnlocked();   // the area's hearts of levels 1 to 5, above 12
    static bool isSagaDailyChallengeUnlocked();        // toys earned today, above 200
    static bool isStarDailyChallengeUnlocked();        // the area's hearts of levels 1 to 10, above 25

private:
    static void advanceHospitalCounter(const CounterRule& rule);
};
