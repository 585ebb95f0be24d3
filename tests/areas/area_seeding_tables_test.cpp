// The seeded tables of all five play areas, each checked whole: customers and coin targets per
// level, unlock levels and coins of every id, and every upgradable station with its prices and
// texts; then the rules the areas share (the More Customer power, rays shown once).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "AreaTestFixture.h"
#include "areas/delivery/InitPhase3.h"
#include "areas/delivery/Phase3Config.h"
#include "areas/hospital/InitPhase1.h"
#include "areas/hospital/Phase1Config.h"
#include "areas/kidspark/InitPhase5.h"
#include "areas/kidspark/Phase5Config.h"
#include "areas/momcare/InitPhase2.h"
#include "areas/momcare/Phase2Config.h"
#include "areas/playhouse/InitPhase4.h"
#include "areas/playhouse/Phase4Config.h"
#include "scene/Node.h"
#include "storage/Settings.h"

namespace {

// The functions of one area held as plain pointers, so a test can loop over the areas or pick one
// by number without naming its config class. Each pointer takes a static or free function with
// exactly this signature. A getter with another parameter or return type would not convert, and
// the table below would stop compiling.
struct Area {
    int number;
    int (*customers)(int level);
    int (*target)(int level);
    int (*unlockLevel)(int id);
    int (*activityCoins)(int id);
    void (*maintainRays)(int id, ek::Node* rays);
};

// Kept in the order of the area numbers without gaps, because tests reach a row as kAreas[area -
// 1]: area 3 sits at index 2. A row put in elsewhere would make those tests compare one area with
// the expectations of another.
const Area kAreas[] = {
    {1, Phase1Config::getNumberOfCustomer, Phase1Config::getTargetAtLevel, Phase1Config::getUnlockLevel,
     Phase1Config::getActivityCoins, Phase1Config::MaintainRays},
    {2, Phase2Config::getNumberOfCustomer, Phase2Config::getTargetAtLevel, Phase2Config::getUnlockLevel,
     Phase2Config::getActivityCoins, Phase2Config::MaintainRays},
    {3, Phase3Config::getNumberOfCustomer, Phase3Config::getTargetAtLevel, Phase3Config::getUnlockLevel,
     Phase3Config::getActivityCoins, Phase3Config::MaintainRays},
    {4, Phase4Config::getNumberOfCustomer, Phase4Config::getTargetAtLevel, Phase4Config::getUnlockLevel,
     Phase4Config::getActivityCoins, Phase4Config::MaintainRays},
    {5, Phase5Config::getNumberOfCustomer, Phase5Config::getTargetAtLevel, Phase5Config::getUnlockLevel,
     Phase5Config::getActivityCoins, Phase5Config::MaintainRays},
};

// The launch order of the seeding functions.
void seedEveryArea() {
    // One call stands for one start of the program. Tests that need a second or third start call
    // this function again on the same settings, which is how they reach the values that differ
    // between a first run and a later one.
    InitPhase1();
    InitPhase2();
    InitPhase3();
    InitPhase4();
    InitPhase5();
}

// Builds a settings key from a printf pattern and up to three numbers, so
// ("Phase%d_UnlockAt_Tool_%d", 3, 43) gives "Phase3_UnlockAt_Tool_43". Patterns with fewer places
// are fine, since printf ignores surplus arguments; more than three %d would read arguments that
// were not passed. Text beyond 95 characters would be cut, and the longest key used here is far
// shorter.
std::string key(const char* format, int a, int b = 0, int c = 0) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

class AreaSeedingTablesTest : public ektest::AreaTest {
protected:
    // Asks for the singleton at each use instead of keeping a reference. The rays test destroys
    // the instance halfway through and goes on using the settings, so a stored reference would
    // dangle there.
    ek::Settings& store() { return ek::Settings::getInstance(); }
};

// Level, customers, then each area's coin target. Areas 1 and 3 store other targets from the
// second start on (the "later" columns); the others keep the first run's.
const struct {
    // Targets are the customer count times a rate that steps up in bands: levels 1-2, 3-7, 8-20
    // and 21-30. The hospital's first-run rates are 6, 12, 19 and 24 and its later ones 6, 12, 14
    // and 17. Level 8 with 17 customers therefore has 17 * 19 = 323 at first and 17 * 14 = 238
    // later.
    int level, customers;
    // Half coins are cut, not rounded: mom care at level 8 has 17 * 6.5 = 110.5, stored as 110.
    // The two hospital columns are equal up to level 7 and part at level 8, while the two delivery
    // columns differ at all 30 levels. The kids park rate stays at 6.5 from level 8 on, where mom
    // care goes up to 7.5 at level 21.
    int hospitalFirst, hospitalLater, momCare, deliveryFirst, deliveryLater, playHouse, kidsPark;
} kLevels[30] = {
    // clang-format off
    {1,   4,   24,  24,  20,   80,   52,   60,  24},
    {2,   6,   36,  36,  30,  120,   78,   90,  36},
    {3,   8,   96,  96,  48,  168,  144,  176,  48},
    {4,  10,  120, 120,  60,  210,  180,  220,  60},
    {5,  12,  144, 144,  72,  252,  216,  264,  72},
    {6,  14,  168, 168,  84,  294,  252,  308,  84},
    {7,  15,  180, 180,  90,  315,  270,  330,  90},
    {8,  17,  323, 238, 110,  476,  408,  595, 110},
    {9,  19,  361, 266, 123,  532,  456,  665, 123},
    {10, 21,  399, 294, 136,  588,  504,  735, 136},
    {11, 22,  418, 308, 143,  616,  528,  770, 143},
    {12, 24,  456, 336, 156,  672,  576,  840, 156},
    {13, 25,  475, 350, 162,  700,  600,  875, 162},
    {14, 26,  494, 364, 169,  728,  624,  910, 169},
    {15, 28,  532, 392, 182,  784,  672,  980, 182},
    {16, 30,  570, 420, 195,  840,  720, 1050, 195},
    {17, 31,  589, 434, 201,  868,  744, 1085, 201},
    {18, 32,  608, 448, 208,  896,  768, 1120, 208},
    {19, 33,  627, 462, 214,  924,  792, 1155, 214},
    {20, 34,  646, 476, 221,  952,  816, 1190, 221},
    {21, 36,  864, 612, 270, 1188, 1044, 1620, 234},
    {22, 38,  912, 646, 285, 1254, 1102, 1710, 247},
    {23, 40,  960, 680, 300, 1320, 1160, 1800, 260},
    {24, 42, 1008, 714, 315, 1386, 1218, 1890, 273},
    {25, 44, 1056, 748, 330, 1452, 1276, 1980, 286},
    {26, 45, 1080, 765, 337, 1485, 1305, 2025, 292},
    {27, 46, 1104, 782, 345, 1518, 1334, 2070, 299},
    {28, 47, 1128, 799, 352, 1551, 1363, 2115, 305},
    {29, 49, 1176, 833, 367, 1617, 1421, 2205, 318},
    {30, 52, 1248, 884, 390, 1716, 1508, 2340, 338},
    // clang-format on
};

TEST_F(AreaSeedingTablesTest, CustomersAndCoinTargetsOfEveryLevel) {
    seedEveryArea();
    for (const auto& r : kLevels) {
        // The customer key carries no area number, so the five areas share one count per level.
        // The first run is read through raw keys, which pins the key names as well as the numbers;
        // the later starts below go through the config getters.
        EXPECT_EQ(store().getIntegerForKey(key("NumberOfCustomerInLevel_%d", r.level)), r.customers)
            << r.level;
        EXPECT_EQ(store().getIntegerForKey(key("Phase1_TargetCoins_%d", r.level)), r.hospitalFirst)
            << r.level;
        EXPECT_EQ(store().getIntegerForKey(key("Phase2_TargetCoins_%d", r.level)), r.momCare) << r.level;
        EXPECT_EQ(store().getIntegerForKey(key("Phase3_TargetCoins_%d", r.level)), r.deliveryFirst)
            << r.level;
        EXPECT_EQ(store().getIntegerForKey(key("Phase4_TargetCoins_%d", r.level)), r.playHouse) << r.level;
        EXPECT_EQ(store().getIntegerForKey(key("Phase5_TargetCoins_%d", r.level)), r.kidsPark) << r.level;
    }
    // The second start brings in the later columns, and the third shows that they then stay put: a
    // target scaled from its own stored value instead of from the customer count would drift
    // between the two.
    for (int start = 2; start <= 3; ++start) {
        seedEveryArea();
        for (const auto& r : kLevels) {
            EXPECT_EQ(store().getIntegerForKey(key("NumberOfCustomerInLevel_%d", r.level)), r.customers);
            EXPECT_EQ(Phase1Config::getTargetAtLevel(r.level), r.hospitalLater) << start << " " << r.level;
            EXPECT_EQ(Phase2Config::getTargetAtLevel(r.level), r.momCare) << start << " " << r.level;
            EXPECT_EQ(Phase3Config::getTargetAtLevel(r.level), r.deliveryLater) << start << " " << r.level;
            EXPECT_EQ(Phase4Config::getTargetAtLevel(r.level), r.playHouse) << start << " " << r.level;
            EXPECT_EQ(Phase5Config::getTargetAtLevel(r.level), r.kidsPark) << start << " " << r.level;
        }
    }
    // The levels just outside the table on either side. A seeding loop that began at 0 or ran one
    // step too far would leave one of these keys behind.
    for (int level : {0, 31}) {
        EXPECT_FALSE(store().hasKey(key("NumberOfCustomerInLevel_%d", level))) << level;
    }
}

// Area, id, unlock level, coins per served need. Every id of 0..99 not listed has neither.
const struct {
    // A zero in either column means that no key is stored at all, not a stored zero. Item 31 of
    // area 3 shows one half of this: it has coins but no unlock key. Levels of 12000, as for items
    // 21 and 22 of area 5, lie far above the 30 levels of the table above.
    int area, id, level, coins;
} kUnlocks[] = {
    // Hospital.
    {1, 1, 1, 0},
    {1, 2, 10, 0},
    {1, 3, 17, 0},
    {1, 4, 5, 0},
    {1, 5, 12, 0},
    {1, 6, 17, 0},
    {1, 7, 1, 0},
    {1, 8, 8, 0},
    {1, 9, 11, 0},
    {1, 21, 19, 5},
    {1, 22, 23, 5},
    {1, 23, 27, 5},
    {1, 24, 3, 5},
    {1, 25, 5, 5},
    {1, 26, 14, 5},
    {1, 27, 1, 5},
    {1, 28, 9, 5},
    {1, 29, 7, 5},
    {1, 30, 11, 5},
    {1, 31, 1, 5},
    {1, 32, 2, 5},
    {1, 33, 10, 5},
    {1, 34, 12, 5},
    // Mom care.
    {2, 8, 1, 0},
    {2, 21, 2, 5},
    {2, 15, 2, 5},
    {2, 18, 2, 0},
    {2, 19, 2, 0},
    {2, 30, 1, 0},
    {2, 40, 1, 5},
    {2, 47, 3, 5},
    {2, 13, 3, 5},
    {2, 20, 4, 5},
    {2, 60, 5, 0},
    {2, 11, 7, 0},
    {2, 55, 7, 5},
    {2, 28, 8, 0},
    {2, 34, 9, 5},
    {2, 9, 10, 0},
    {2, 61, 12, 0},
    {2, 31, 14, 0},
    {2, 36, 15, 5},
    {2, 10, 16, 0},
    {2, 35, 18, 5},
    {2, 22, 19, 5},
    {2, 12, 22, 0},
    {2, 29, 24, 0},
    {2, 59, 25, 5},
    // Delivery.
    {3, 8, 1, 0},
    {3, 12, 1, 0},
    {3, 15, 1, 0},
    {3, 18, 1, 10},
    {3, 19, 1, 10},
    {3, 23, 1, 0},
    {3, 30, 1, 10},
    {3, 38, 1, 0},
    {3, 36, 2, 10},
    {3, 34, 3, 10},
    {3, 26, 5, 10},
    {3, 39, 6, 0},
    {3, 32, 7, 10},
    {3, 9, 8, 0},
    {3, 21, 9, 10},
    {3, 13, 10, 0},
    {3, 16, 10, 0},
    {3, 43, 11, 10},
    {3, 40, 12, 0},
    {3, 25, 13, 10},
    {3, 29, 14, 10},
    {3, 27, 16, 10},
    {3, 14, 17, 0},
    {3, 17, 17, 0},
    {3, 20, 18, 10},
    {3, 24, 19, 0},
    {3, 28, 21, 10},
    {3, 37, 23, 10},
    {3, 10, 24, 0},
    {3, 22, 26, 10},
    {3, 31, 0, 10},
    // Play house.
    {4, 22, 1, 10},
    {4, 24, 1, 10},
    {4, 31, 1, 10},
    {4, 37, 1, 10},
    {4, 40, 1, 10},
    {4, 42, 1, 10},
    {4, 16, 4, 10},
    {4, 53, 4, 0},
    {4, 33, 6, 10},
    {4, 36, 7, 10},
    {4, 25, 8, 10},
    {4, 38, 9, 10},
    {4, 26, 11, 10},
    {4, 32, 12, 10},
    {4, 41, 13, 10},
    {4, 35, 14, 10},
    {4, 27, 15, 10},
    {4, 20, 16, 10},
    {4, 23, 17, 10},
    {4, 28, 18, 10},
    {4, 12, 20, 10},
    {4, 29, 21, 10},
    {4, 34, 23, 10},
    {4, 30, 24, 10},
    {4, 39, 26, 10},
    // Kids park.
    {5, 12, 5, 5},
    {5, 14, 1, 5},
    {5, 16, 27, 5},
    {5, 18, 1, 5},
    {5, 19, 17, 5},
    {5, 20, 12, 5},
    {5, 21, 12000, 5},
    {5, 22, 12000, 5},
    {5, 23, 28, 5},
    {5, 24, 2, 5},
    {5, 25, 10, 5},
    {5, 26, 21, 5},
    {5, 27, 20, 5},
    {5, 28, 24, 5},
    {5, 29, 1, 5},
    {5, 30, 25, 5},
    {5, 31, 18, 5},
    {5, 32, 8, 5},
    {5, 33, 18, 5},
    {5, 34, 24, 5},
    {5, 35, 8, 5},
    {5, 36, 8, 5},
    {5, 37, 1, 5},
    {5, 38, 5, 5},
    {5, 39, 15, 5},
    {5, 40, 1, 5},
    {5, 46, 12, 5},
};

TEST_F(AreaSeedingTablesTest, UnlockLevelsAndCoinsOfEveryId) {
    seedEveryArea();
    for (const Area& area : kAreas) {
        // Rows of this area by id, level first and coins second. If an id were entered twice for
        // one area, the later row would replace the earlier one without a message.
        std::map<int, std::pair<int, int>> listed;
        for (const auto& u : kUnlocks) {
            if (u.area == area.number) listed[u.id] = {u.level, u.coins};
        }
        // Walks the whole id range and not just the listed rows, so an item seeded by mistake or
        // under a wrong number fails too. An id without a row is expected to read 0 from both
        // getters.
        for (int id = 0; id < 100; ++id) {
            const auto it = listed.find(id);
            const int level = it == listed.end() ? 0 : it->second.first;
            const int coins = it == listed.end() ? 0 : it->second.second;
            EXPECT_EQ(area.unlockLevel(id), level) << "area " << area.number << " id " << id;
            EXPECT_EQ(area.activityCoins(id), coins) << "area " << area.number << " id " << id;
            // A getter returning 0 can't tell a missing key from a stored zero, so presence is
            // checked apart from the value. For item 2 of area 1 the unlock key must exist (level
            // 10) while the coin key below must not (0 coins).
            EXPECT_EQ(store().hasKey(key("Phase%d_UnlockAt_Tool_%d", area.number, id)), level != 0)
                << "area " << area.number << " id " << id;
            EXPECT_EQ(store().hasKey(key("Phase%d_Acitivity_%d", area.number, id)), coins != 0)
                << "area " << area.number << " id " << id;
        }
    }
}

// The description and title of the steps from status 0, 1 and 2 of one kind of station.
struct StepTexts {
    // Indexed by the status a station has before the step: 0 is the step that unlocks it, 1 and 2
    // are the two upgrades. Status 3 is the end of the line and has no entry, so the index must be
    // checked to be below 3 before use.
    const char* info[3];
    const char* title[3];
};

// Shared by upgrade types 1 to 3 of the hospital. The strings are compared with the stored ones
// character by character, so any change of wording or spelling in the seeding has to be made here
// as well.
const StepTexts kHospitalChair = {{"Get it unlocked to handle the patients easily",
                                   "Increase the patience of the patient & Upgrade the bed design",
                                   "Get more coins on serving & Upgrade the chair design"},
                                  {"Unlock chair", "Upgrade chair", "Upgrade chair"}};
const StepTexts kHospitalBed = {{"Get it unlocked to handle the patients easily",
                                 "Increase the patience of the patient & Upgrade the bed design",
                                 "Get more coins on serving & Upgrade the bed design"},
                                {"Unlock bed", "Upgrade bed", "Upgrade bed"}};
// Both upgrades carry the same description, about patience; no step of this station promises more
// coins, unlike the chair and bed sets above.
const StepTexts kHospitalWaitingChair = {
    {"Get it unlocked to handle the patients easily",
     "Increase the patience of the patient & Upgrade the chair design",
     "Increase the patience of the patient & Upgrade the chair design"},
    {"Unlock waiting chair", "Upgrade waiting chair", "Upgrade waiting chair"}};
// Differs from the hospital's waiting chairs in the last step, which offers coins instead of more
// patience, so the two sets can't be merged although their titles are equal.
const StepTexts kMomWaitingChair = {
    {"Get It unlocked to handle the pragnant women easily",
     "Increase the patience of the patient & Upgrade the chair design",
     "Get more coins on serving & Upgrade the chair design"},
    {"Unlock waiting chair", "Upgrade waiting chair", "Upgrade waiting chair"}};
const StepTexts kMomDiningTable = {
    {"Get It unlocked to handle the pragnant women easily",
     "Increase the patience of the patient & Upgrade the table & chair design",
     "Get more coins on serving & Upgrade the table & chair design"},
    {"Unlock dinning table", "Upgrade dinning table", "Upgrade dinning table"}};
// The step from status 1 offers only a better design here, with no word of patience; the music
// chair set follows the same pattern.
const StepTexts kMomYogaMat = {
    {"Get It unlocked to handle the pragnant women easily", "Get the better design of the Yoga Mat",
     "Get more coins on serving & Upgrade the Yoga Mat design"},
    {"Unlock yoga mat", "Upgrade yoga mat", "Upgrade yoga mat"}};
const StepTexts kMomMusicChair = {
    {"Get It unlocked to handle the pragnant women easily", "Get the better design of the music chair",
     "Get more coins on serving & Upgrade the music chair design"},
    {"Unlock music chair", "Upgrade music chair", "Upgrade music chair"}};
// Like the hospital's, these waiting chairs promise patience twice, but the sentences name the
// waiting chair, so the texts are not interchangeable.
const StepTexts kDeliveryWaitingChair = {
    {"Get it unlocked for the ease of the treatment",
     "Increase the patience of the patient & Upgrade the waiting chair design",
     "Increase the patience of the patient & Upgrade the waiting chair design"},
    {"Unlock waiting chair", "Upgrade waiting chair", "Upgrade waiting chair"}};
const StepTexts kDeliveryBed = {{"Get it unlocked for the ease of the treatment",
                                 "Increase the patience of the patient & Upgrade the bed design",
                                 "Get more coins on serving & Upgrade the bed design"},
                                {"Unlock bed", "Upgrade bed", "Upgrade bed"}};
// The bath, the weight machine and the nappy bed share the unlock sentence and the shape of the
// other two. Only the station named in them changes.
const StepTexts kDeliveryBath = {
    {"Get it unlocked for the ease of the treatment", "Get the better design of the washing area",
     "Get more coins on serving & Upgrade the washing area design"},
    {"Unlock baby bath", "Upgrade baby bath", "Upgrade baby bath"}};
const StepTexts kDeliveryWeightMachine = {
    {"Get it unlocked for the ease of the treatment", "Get the better design of the weight machine",
     "Get more coins on serving & Upgrade the weight machine design"},
    {"Unlock weight machine", "Upgrade weight machine", "Upgrade weight machine"}};
const StepTexts kDeliveryNappyBed = {
    {"Get it unlocked for the ease of the treatment", "Get the better design of the nappy bed",
     "Get more coins on serving & Upgrade the nappy bed design"},
    {"Unlock nappy bed", "Upgrade nappy bed", "Upgrade nappy bed"}};
// Both play house sets open with the same unlock sentence, which speaks of baby care and not of
// treatment as in the delivery ward.
const StepTexts kPlayHouseCarpet = {
    {"Get it unlocked for the ease of baby care", "Get the better design of the carpet",
     "Get more coins on serving & Upgrade the carpet design"},
    {"Unlock carpet", "Upgrade carpet", "Upgrade carpet"}};
const StepTexts kPlayHouseBed = {
    {"Get it unlocked for the ease of baby care", "Get the better design of the sleeping bed",
     "Get more coins on serving & Upgrade the sleeping bed design"},
    {"Unlock sleeping bed", "Upgrade sleeping bed", "Upgrade sleeping bed"}};
// The titles of this set are not built alike: the unlock step says "horse", the two upgrades say
// "horse ride".
const StepTexts kKidsParkHorse = {
    {"Get it unlocked to handle the kids easily", "Get the better design of the Horse Ride",
     "Get more coins on serving & Upgrade the Horse Ride design"},
    {"Unlock horse", "Upgrade horse ride", "Upgrade horse ride"}};
const StepTexts kKidsParkSwing = {
    {"Get it unlocked to handle the kids easily", "Get the better design of the swing",
     "Get more coins on serving & Upgrade the swing design"},
    {"Unlock swing", "Upgrade swing", "Upgrade swing"}};

// Area, upgrade type, seeded status, prices of the steps from status 0, 1 and 2, texts (none for
// the delivery ward's baby beds). Every other type of 0..99 has no keys.
const struct {
    // The status is the one a first run stores: 1 for a station that is open from the beginning, 0
    // for one that has yet to be bought.
    int area, type, status;
    // Many stations that start at status 1 have a first price of 0, but that is no rule: type 30
    // of area 2 starts open and still stores 800, as types 31 of area 4 and 38 of area 5 store
    // 1000 and 500. The first price can't be derived from the status.
    int prices[3];
    // Null means that the station has prices but no text keys whatever, so the pointer has to be
    // tested before it is followed.
    const StepTexts* texts;
} kUpgrades[] = {
    {1, 1, 1, {0, 700, 900}, &kHospitalChair},
    {1, 2, 0, {500, 700, 900}, &kHospitalChair},
    {1, 3, 0, {500, 700, 900}, &kHospitalChair},
    {1, 4, 0, {1000, 2000, 3000}, &kHospitalBed},
    {1, 5, 0, {1000, 2000, 3000}, &kHospitalBed},
    {1, 6, 0, {1000, 2000, 3000}, &kHospitalBed},
    {1, 7, 1, {0, 800, 1500}, &kHospitalWaitingChair},
    {1, 8, 1, {0, 800, 1500}, &kHospitalWaitingChair},
    {1, 9, 0, {300, 800, 1500}, &kHospitalWaitingChair},
    {2, 8, 1, {0, 800, 1500}, &kMomWaitingChair},
    {2, 9, 1, {0, 800, 1500}, &kMomWaitingChair},
    {2, 10, 0, {300, 800, 1500}, &kMomWaitingChair},
    {2, 18, 1, {0, 2000, 3000}, &kMomDiningTable},
    {2, 43, 0, {1000, 2000, 3000}, &kMomDiningTable},
    {2, 28, 0, {800, 800, 1500}, &kMomYogaMat},
    {2, 29, 0, {300, 800, 1500}, &kMomYogaMat},
    {2, 30, 1, {800, 800, 1500}, &kMomMusicChair},
    {2, 31, 0, {300, 800, 1500}, &kMomMusicChair},
    {3, 8, 1, {0, 800, 1500}, &kDeliveryWaitingChair},
    {3, 9, 0, {300, 800, 1500}, &kDeliveryWaitingChair},
    {3, 10, 0, {300, 800, 1500}, &kDeliveryWaitingChair},
    {3, 12, 1, {0, 2000, 3000}, &kDeliveryBed},
    {3, 13, 1, {0, 2000, 3000}, &kDeliveryBed},
    {3, 14, 0, {1000, 2000, 3000}, &kDeliveryBed},
    {3, 15, 1, {0, 800, 1500}, nullptr},
    {3, 16, 1, {0, 800, 1500}, nullptr},
    {3, 17, 0, {300, 800, 1500}, nullptr},
    {3, 19, 1, {0, 800, 1500}, &kDeliveryBath},
    {3, 20, 0, {300, 800, 1500}, &kDeliveryBath},
    {3, 21, 0, {300, 800, 1500}, &kDeliveryWeightMachine},
    {3, 22, 0, {300, 800, 1500}, &kDeliveryWeightMachine},
    {3, 23, 1, {0, 800, 1500}, &kDeliveryNappyBed},
    {3, 24, 0, {300, 800, 1500}, &kDeliveryNappyBed},
    {4, 22, 1, {0, 700, 900}, &kPlayHouseCarpet},
    {4, 23, 0, {500, 700, 900}, &kPlayHouseCarpet},
    {4, 31, 1, {1000, 2000, 3000}, &kPlayHouseBed},
    {4, 32, 0, {1000, 2000, 3000}, &kPlayHouseBed},
    {5, 38, 1, {500, 700, 900}, &kKidsParkHorse},
    {5, 39, 0, {500, 700, 900}, &kKidsParkHorse},
    {5, 24, 0, {500, 700, 900}, &kKidsParkSwing},
};

TEST_F(AreaSeedingTablesTest, EveryUpgradableStationWithItsPricesAndTexts) {
    seedEveryArea();
    for (int area = 1; area <= 5; ++area) {
        for (int type = 0; type < 100; ++type) {
            const std::string where = "area " + std::to_string(area) + " type " + std::to_string(type);
            // Finds the row for this area and type, or null when there is none. The struct of the
            // table has no name, so the return type is taken from the address of its first
            // element; without it the two returns, a pointer and nullptr, would not agree on one
            // type.
            const auto* row = [&]() -> decltype(&kUpgrades[0]) {
                for (const auto& u : kUpgrades) {
                    if (u.area == area && u.type == type) return &u;
                }
                return nullptr;
            }();
            EXPECT_EQ(store().hasKey(key("Phase%d_Type%d", area, type)), row != nullptr) << where;
            // A type without a row must read 0, which is also the seeded status of a station still
            // to be bought. Only the presence check before this one separates the two.
            EXPECT_EQ(store().getIntegerForKey(key("Phase%d_Type%d", area, type)), row ? row->status : 0)
                << where;
            // Runs one past the last step on purpose: status 3 must have no price and no texts,
            // since nothing is left to buy from there.
            for (int status = 0; status <= 3; ++status) {
                const std::string coin = key("Phase%d_Type%d_Status%d_Coin", area, type, status);
                const std::string info = key("Phase%d_Type%d_Status%d_UpgradeInfo", area, type, status);
                const std::string title = key("Phase%d_Type%d_Status%d_UpgradeTitle", area, type, status);
                // Guards the reads below. prices, info and title have three entries each, so
                // status 3 must not reach them, and row is null for a type that isn't listed.
                const bool priced = row && status < 3;
                const bool texted = priced && row->texts;
                // A price of 0 still needs its key: type 1 of area 1 stores 0 for status 0, and
                // leaving it out would fail here although the value read back would be the same.
                EXPECT_EQ(store().hasKey(coin), priced) << coin;
                EXPECT_EQ(store().getIntegerForKey(coin), priced ? row->prices[status] : 0) << coin;
                EXPECT_EQ(store().hasKey(info), texted) << info;
                EXPECT_EQ(store().hasKey(title), texted) << title;
                EXPECT_EQ(store().getStringForKey(info), texted ? row->texts->info[status] : "") << info;
                EXPECT_EQ(store().getStringForKey(title), texted ? row->texts->title[status] : "") << title;
            }
        }
    }
}

TEST_F(AreaSeedingTablesTest, MoreCustomerPowerAddsThreeInEveryArea) {
    seedEveryArea();
    const struct {
        // The expected counts at the first and the last level. Of the powers -1 to 4 only 3
        // changes them, by a fixed three customers and not by a share: 4 becomes 7 and 52 becomes
        // 55.
        int area, power, levelOne, levelThirty;
    } rows[] = {
        {1, -1, 4, 52}, {1, 0, 4, 52}, {1, 1, 4, 52}, {1, 2, 4, 52}, {1, 3, 7, 55}, {1, 4, 4, 52},
        {2, -1, 4, 52}, {2, 0, 4, 52}, {2, 1, 4, 52}, {2, 2, 4, 52}, {2, 3, 7, 55}, {2, 4, 4, 52},
        {3, -1, 4, 52}, {3, 0, 4, 52}, {3, 1, 4, 52}, {3, 2, 4, 52}, {3, 3, 7, 55}, {3, 4, 4, 52},
        {4, -1, 4, 52}, {4, 0, 4, 52}, {4, 1, 4, 52}, {4, 2, 4, 52}, {4, 3, 7, 55}, {4, 4, 4, 52},
        {5, -1, 4, 52}, {5, 0, 4, 52}, {5, 1, 4, 52}, {5, 2, 4, 52}, {5, 3, 7, 55}, {5, 4, 4, 52},
    };
    for (const auto& r : rows) {
        // The getters take only a level, so the power reaches them through this global and has to
        // be set before the calls.
        PowerUp = r.power;
        EXPECT_EQ(kAreas[r.area - 1].customers(1), r.levelOne) << "area " << r.area << " power " << r.power;
        EXPECT_EQ(kAreas[r.area - 1].customers(30), r.levelThirty)
            << "area " << r.area << " power " << r.power;
    }
    // The count is read afresh at every call.
    store().setIntegerForKey("NumberOfCustomerInLevel_9", 10);
    // Level 9 was seeded with 19 customers and now holds 10. The expected 13 is 10 + 3; a count
    // remembered from the seeding would give 22. Two areas are asked because they read the same
    // shared key.
    PowerUp = 3;
    EXPECT_EQ(Phase4Config::getNumberOfCustomer(9), 13);
    EXPECT_EQ(Phase5Config::getNumberOfCustomer(9), 13);
}

TEST_F(AreaSeedingTablesTest, RaysShowOnTheFirstPlayOfTheUnlockLevelOnlyInEveryArea) {
    seedEveryArea();
    // Area, item, the level it unlocks at, whether its rays turn.
    const struct {
        // The level repeats the item's entry in kUnlocks and has to follow it when an unlock level
        // changes, as the steps below set CurrentLevel relative to it.
        int area, id, level;
        // Item 35 of area 5 unlocks at the same level as item 32, yet its rays are shown without
        // turning.
        bool turns;
    } rows[] = {
        {1, 28, 9, true}, {2, 60, 5, true}, {3, 43, 11, true},
        {4, 38, 9, true}, {5, 32, 8, true}, {5, 35, 8, false},
    };
    for (const auto& r : rows) {
        const std::string where = "area " + std::to_string(r.area) + " id " + std::to_string(r.id);
        const std::string shown = key("Phase%dRays_%d", r.area, r.id);
        const auto maintain = kAreas[r.area - 1].maintainRays;

        // One level too early: the rays must be hidden and, just as important, the shown flag must
        // stay unset. Setting it here would use up the single showing before the item is unlocked.
        ek::Node* before = ek::Node::create();
        CurrentLevel = r.level - 1;
        maintain(r.id, before);
        EXPECT_FALSE(before->isVisible()) << where;
        EXPECT_FALSE(store().hasKey(shown)) << where;

        // Of the nodes in this loop, this is the one added to the scene, and the one whose
        // rotation is measured after time has passed.
        ek::Node* first = ek::Node::create();
        scene()->addChild(first);
        CurrentLevel = r.level;
        maintain(r.id, first);
        EXPECT_TRUE(first->isVisible()) << where;
        EXPECT_TRUE(store().getBoolForKey(shown)) << where;
        // Counts the actions as well as checking visibility, so rays that should stand still fail
        // if they are given a turn, and a second action stacked on the same node is noticed too.
        EXPECT_EQ(first->getNumberOfRunningActions(), r.turns ? 1u : 0u) << where;
        if (r.turns) {
            // A quarter of a second at 360 degrees a second gives 90 degrees. The tolerance of one
            // degree leaves room for the way time is cut into frames.
            advance(0.25f);
            EXPECT_NEAR(first->getRotation(), 90.0f, 1.0f) << where << ": a full turn a second";
        }

        // Same item and same level as the call before, but a new node. What hides it is therefore
        // the stored flag and not anything remembered on the node itself.
        ek::Node* replay = ek::Node::create();
        maintain(r.id, replay);
        EXPECT_FALSE(replay->isVisible()) << where;

        // Dropping the instance forces the next access to build the settings anew, so the flag has
        // to have reached lasting storage by now. The test makes no flush of its own in between.
        ek::Settings::destroyInstance();  // a later start of the program
        ek::Node* restarted = ek::Node::create();
        maintain(r.id, restarted);
        EXPECT_FALSE(restarted->isVisible()) << where;

        // Going past the unlock level must not bring the rays back either.
        ek::Node* later = ek::Node::create();
        CurrentLevel = r.level + 1;
        maintain(r.id, later);
        EXPECT_FALSE(later->isVisible()) << where;
    }
}

TEST_F(AreaSeedingTablesTest, LaterStartsKeepWhatPlayChangedAndRewriteOnlyTwoAreasTargets) {
    seedEveryArea();
    // Area, a bought upgrade type, an item whose unlock level the play house's shop may rewrite.
    const struct {
        // The chosen types all start at status 0 and the items at unlock levels 9, 12, 11, 17 and
        // 27. The 3 and 2 written below differ from these, so a start that seeded them again would
        // show.
        int area, type, item;
    } areas[] = {{1, 2, 28}, {2, 10, 61}, {3, 14, 43}, {4, 23, 23}, {5, 39, 16}};
    for (const auto& a : areas) {
        store().setIntegerForKey(key("Phase%d_CurrentLevel", a.area), 9);
        store().setBoolForKey(key("Phase%d_LevelLocked_%d", a.area, 9), true);
        store().setIntegerForKey(key("Phase%d_NoofHeart_Level_%d", a.area, 3), 2);
        // Status 3 is a station with all its steps bought, so writing the seeded 0 back would cost
        // the player three purchases.
        store().setIntegerForKey(key("Phase%d_Type%d", a.area, a.type), 3);
        store().setIntegerForKey(key("Phase%d_UnlockAt_Tool_%d", a.area, a.item), 2);
        // A target that no seeding produces. Whether it survives tells which areas write their
        // targets again and which leave them alone.
        store().setIntegerForKey(key("Phase%d_TargetCoins_%d", a.area, 5), 1);
    }
    // Moves the shared count of level 1 from 4 to 9, to find out whether a rewritten target is
    // computed from the stored count or from a number built into the seeding.
    store().setIntegerForKey("NumberOfCustomerInLevel_1", 9);
    store().flush();

    // Two more starts, since a first-run check that passed once could still fail on the next one,
    // for example if a start removed or reset its own marker.
    for (int start = 2; start <= 3; ++start) {
        seedEveryArea();
        for (const auto& a : areas) {
            const std::string where = "start " + std::to_string(start) + " area " + std::to_string(a.area);
            EXPECT_EQ(store().getIntegerForKey(key("Phase%d_CurrentLevel", a.area)), 9) << where;
            EXPECT_TRUE(store().getBoolForKey(key("Phase%d_LevelLocked_%d", a.area, 9))) << where;
            EXPECT_EQ(store().getIntegerForKey(key("Phase%d_NoofHeart_Level_%d", a.area, 3)), 2) << where;
            EXPECT_EQ(store().getIntegerForKey(key("Phase%d_Type%d", a.area, a.type)), 3) << where;
            EXPECT_EQ(store().getIntegerForKey(key("Phase%d_UnlockAt_Tool_%d", a.area, a.item)), 2) << where;
        }
        // Only the hospital and the delivery ward rewrite their targets at every start.
        EXPECT_EQ(Phase1Config::getTargetAtLevel(5), 144);
        // The 1 written above is still there in this area and in areas 4 and 5. The hospital is
        // back at 12 customers * 12 = 144, and the delivery ward at 12 * 18 = 216, its later rate
        // and not the first run's 252.
        EXPECT_EQ(Phase2Config::getTargetAtLevel(5), 1);
        EXPECT_EQ(Phase3Config::getTargetAtLevel(5), 216);
        EXPECT_EQ(Phase4Config::getTargetAtLevel(5), 1);
        EXPECT_EQ(Phase5Config::getTargetAtLevel(5), 1);
        // No start writes the customers again; the rewritten targets follow the stored count.
        EXPECT_EQ(store().getIntegerForKey("NumberOfCustomerInLevel_1"), 9);
        // 9 customers at the hospital's rate of 6 give 54, and at the delivery ward's later rate
        // of 13 give 117. The other three areas keep what the first run made from 4 customers: 20,
        // 60 and 24.
        EXPECT_EQ(Phase1Config::getTargetAtLevel(1), 54);
        EXPECT_EQ(Phase2Config::getTargetAtLevel(1), 20);
        EXPECT_EQ(Phase3Config::getTargetAtLevel(1), 117);
        EXPECT_EQ(Phase4Config::getTargetAtLevel(1), 60);
        EXPECT_EQ(Phase5Config::getTargetAtLevel(1), 24);
    }
}

}  // namespace
