// Every destination point of every play area: where walkers go, where the worker goes, and the
// fallback of every point an area does not list (checked over 0..99 and beyond).
#include <gtest/gtest.h>

#include <map>

#include "AreaTestFixture.h"
#include "areas/delivery/Phase3Config.h"
#include "areas/hospital/Phase1Config.h"
#include "areas/kidspark/Phase5Config.h"
#include "areas/momcare/Phase2Config.h"
#include "areas/playhouse/Phase4Config.h"

namespace {

// A listed point: its walker spot and, where the worker stands elsewhere, the worker's spot.
struct Spot {
    int point;
    float x, y;
    // A negative workerX means the worker shares the walker's spot; workerY is not looked at then.
    // A listed worker spot therefore needs an x of 0 or more.
    float workerX = -1, workerY = -1;
};

// Compares a table with its expected rows in both directions: listed points must give their spots,
// and the points in the range that have no row must give the fallback. It is a template because
// each area's config is its own class, and N is deduced from the array, so rows can be added
// without keeping a count.
template <class Table, std::size_t N>
void expectWholeTable(const Table* table, const Spot (&spots)[N], const ek::Vec2& fallback) {
    std::map<int, Spot> listed;
    for (const Spot& s : spots) {
        // emplace refuses a key already present, so a point written twice fails here instead of
        // one row silently hiding the other. The assert leaves only this helper, not the calling
        // test.
        ASSERT_TRUE(listed.emplace(s.point, s).second) << "point " << s.point << " listed twice";
    }
    // Goes two points past each end of 0..99, so -2, -1, 100 and 101 must give the fallback too,
    // unless a row lists them.
    for (int point = -2; point <= 101; ++point) {
        ek::Vec2 walker = fallback;
        ek::Vec2 worker = fallback;
        const auto it = listed.find(point);
        if (it != listed.end()) {
            walker = ek::Vec2(it->second.x, it->second.y);
            // Hospital point 1 expects (359, 422) for a walker and (297, 457) for the worker;
            // point 4 has no worker spot, so both expect (137, 265).
            worker = it->second.workerX < 0 ? walker : ek::Vec2(it->second.workerX, it->second.workerY);
        }
        // Expectations, not asserts, so one run reports every wrong point, and the message tells
        // which of the two lookups failed.
        EXPECT_EQ(table->getDestinationPoints(point, false), walker) << "point " << point;
        EXPECT_EQ(table->getDestinationPoints(point, true), worker) << "point " << point << " (worker)";
    }
    // A number far outside the range, asked for the walker only.
    EXPECT_EQ(table->getDestinationPoints(1000000, false), fallback);
}

using StationTablesTest = ektest::AreaTest;

// Only points 1, 2, 3 and 29 send the worker to a spot of its own. Gaps such as 0, 10, 22 and 37
// are expected at the origin.
TEST_F(StationTablesTest, Hospital) {
    const Spot spots[] = {
        {1, 359, 422, 297, 457},
        {2, 504, 422, 445, 459},
        {3, 648, 422, 600, 459},
        {4, 137, 265},
        {5, 137, 26},
        {6, 504, 26},
        {7, 808, 136},
        {8, 896, 136},
        {9, 974, 136},
        {11, 904, 86},
        {21, 537, 266},
        {23, 472, 265},
        {24, 121, 422},
        {25, 199, 422},
        {26, 472, 265},
        {27, 408, 265},
        {28, 56, 422},
        {29, 615, 265, 665, 311},
        {30, 408, 265},
        {31, 841, 439},
        {32, 887, 439},
        {33, 1001, 439},
        {34, 953, 439},
        {35, 840, 410},
        {36, 729, 426},
        {38, 1022, 246},
        {44, 760, 152},
        {45, 864, 120},
        {46, 974, 136},
        {47, 151, 277},
        {48, 168, 24},
        {49, 504, 26},
        {50, 764, 56},
        {56, 744, 408},
        {57, 744, 376},
        {58, 840, 344},
        {59, 888, 344},
        {60, 745, 376},
        {61, 744, 408},
        {62, 744, 376},
        {63, 840, 344},
        {64, 888, 344},
        {65, 745, 376},
    };
    Phase1Config* table = Phase1Config::create();
    // Checked first because the helper calls through the pointer without a test of its own.
    ASSERT_NE(table, nullptr);
    expectWholeTable(table, spots, ek::Vec2(0, 0));
}

// Rows are grouped by shared spot rather than by number, for example 13 with 48; the helper looks
// them up through a map, so their order has no effect. Points 28 and 29 have different walker
// spots but one worker spot, (423, 104), which is also where 53 and 58 lead.
TEST_F(StationTablesTest, MomCare) {
    const Spot spots[] = {
        {0, 407, 534},
        {32, 407, 534},
        {1, 967, 423},
        {8, 441, 295},
        {9, 519, 295},
        {10, 584, 296},
        {11, 616, 521, 665, 503},
        {12, 760, 523, 696, 497},
        {13, 141, 295},
        {48, 141, 295},
        {14, 551, 295},
        {15, 110, 116},
        {16, 234, 534},
        {17, 200, 485},
        {18, 137, 425},
        {43, 137, 425},
        {19, 264, 423},
        {44, 264, 423},
        {20, 120, 118},
        {22, 120, 118},
        {23, 120, 118},
        {34, 120, 118},
        {21, 328, 152},
        {35, 328, 152},
        {25, 117, 441},
        {26, 199, 440},
        {27, 283, 439},
        {28, 585, 211, 423, 104},
        {29, 584, 70, 423, 104},
        {30, 855, 123, 892, 165},
        {31, 967, 122, 932, 164},
        {36, 248, 160},
        {60, 248, 160},
        {61, 248, 160},
        {40, 967, 85},
        {41, 967, 85},
        {42, 967, 85},
        {47, 141, 229},
        {51, 932, 164},
        {52, 892, 165},
        {53, 423, 104},
        {58, 423, 104},
        {54, 327, 116},
        {55, 906, 86},
        {59, 824, 84},
        {62, 823, 486},
        {66, 823, 486},
        {63, 825, 438},
        {67, 825, 438},
        {64, 826, 391},
        {68, 826, 391},
        {65, 827, 344},
        {69, 827, 344},
    };
    Phase2Config* table = Phase2Config::create();
    ASSERT_NE(table, nullptr);
    // The fallback equals the spot of point 1, so unlisted points such as 2 to 7 expect the same
    // answer as point 1.
    expectWholeTable(table, spots, ek::Vec2(967, 423));
}

// No row has a worker spot, so both lookups must agree for every point. Some neighbours differ by
// a single unit, as 32, 33 and 34 do with y = 419, 418 and 417, so rows that look alike must not
// be merged. Points 57 and 59 to 62 repeat the spots of 52 to 56, while 58 is left out and expects
// the origin.
TEST_F(StationTablesTest, Delivery) {
    const Spot spots[] = {
        {0, 1005, 360}, {1, 568, 107},  {8, 793, 87},   {9, 890, 87},   {10, 984, 87},  {11, 1021, 356},
        {12, 90, 487},  {13, 360, 487}, {14, 606, 487}, {15, 77, 437},  {16, 346, 438}, {17, 603, 436},
        {18, 104, 294}, {19, 72, 217},  {20, 72, 86},   {21, 264, 264}, {22, 393, 265}, {23, 218, 119},
        {24, 418, 121}, {25, 200, 19},  {26, 283, 19},  {27, 363, 19},  {28, 424, 19},  {29, 647, 265},
        {30, 777, 418}, {31, 777, 419}, {32, 841, 419}, {33, 841, 418}, {34, 841, 417}, {35, 953, 486},
        {36, 474, 21},  {37, 537, 21},  {38, 824, 290}, {39, 905, 290}, {40, 967, 291}, {41, 953, 404},
        {52, 569, 200}, {53, 646, 200}, {54, 696, 214}, {55, 696, 166}, {56, 696, 118}, {57, 569, 200},
        {59, 646, 200}, {60, 696, 214}, {61, 696, 166}, {62, 696, 118},
    };
    Phase3Config* table = Phase3Config::create();
    ASSERT_NE(table, nullptr);
    expectWholeTable(table, spots, ek::Vec2(0, 0));
}

// Points 16 to 19 repeat the walker spots of 12 to 15, and all eight share the worker spot (119,
// 372). Point 31 has walker and worker one unit apart on each axis, (400, 443) against (399, 442),
// so its worker columns are not redundant. Point 53 has no row and expects the origin.
TEST_F(StationTablesTest, PlayHouse) {
    const Spot spots[] = {
        {0, 745, 533},
        {1, 681, 152},
        {2, 664, 248},
        {3, 713, 248},
        {4, 761, 248},
        {5, 840, 248},
        {6, 840, 248},
        {7, 1018, 326},
        {12, 42, 470, 119, 372},
        {13, 198, 471, 119, 372},
        {14, 198, 421, 119, 372},
        {15, 40, 423, 119, 372},
        {16, 42, 470, 119, 372},
        {17, 198, 471, 119, 372},
        {18, 198, 421, 119, 372},
        {19, 40, 423, 119, 372},
        {20, 118, 180},
        {21, 118, 180},
        {22, 325, 73, 253, 24},
        {23, 504, 71, 449, 24},
        {24, 360, 152},
        {25, 295, 152},
        {26, 392, 152},
        {27, 456, 152},
        {28, 422, 152},
        {29, 327, 152},
        {30, 264, 153},
        {31, 400, 443, 399, 442},
        {32, 513, 442, 484, 442},
        {33, 697, 52},
        {34, 776, 53},
        {35, 839, 53},
        {36, 916, 53},
        {37, 920, 73},
        {38, 927, 102},
        {39, 927, 102},
        {40, 920, 106},
        {41, 793, 409},
        {42, 920, 426},
        {43, 598, 300},
        {44, 598, 360},
        {45, 598, 420},
        {46, 598, 420},
        {47, 598, 460},
        {48, 648, 300},
        {49, 648, 340},
        {50, 648, 380},
        {51, 648, 420},
        {52, 648, 460},
        {54, 761, 248},
        {55, 713, 248},
    };
    Phase4Config* table = Phase4Config::create();
    ASSERT_NE(table, nullptr);
    expectWholeTable(table, spots, ek::Vec2(0, 0));
}

// Some worker spots are the walker spot of the point before: 12 uses that of 11, 14 that of 13 and
// 16 that of 15. A change to one of these pairs in the config may need both rows changed here.
TEST_F(StationTablesTest, KidsPark) {
    const Spot spots[] = {
        {0, 407, 534},
        {1, 918, 310},
        {8, 505, 490},
        {9, 504, 570},
        {10, 505, 630},
        {11, 57, 488},
        {12, 85, 442, 57, 488},
        {13, 361, 518},
        {14, 361, 488, 361, 518},
        {15, 183, 518},
        {16, 184, 475, 183, 518},
        {18, 614, 464},
        {22, 614, 464},
        {32, 614, 464},
        {48, 614, 464},
        {19, 680, 464},
        {21, 680, 464},
        {23, 680, 464},
        {29, 680, 464},
        {24, 777, 489},
        {25, 856, 489},
        {26, 938, 489},
        {27, 426, 329},
        {30, 426, 329},
        {28, 600, 328},
        {31, 600, 328},
        {33, 312, 310, 261, 311},
        {34, 712, 309, 760, 310},
        {35, 72, 216, 102, 217},
        {36, 168, 216, 137, 217},
        {37, 250, 120, 276, 55},
        {38, 441, 90, 393, 88},
        {39, 618, 86, 667, 86},
        {40, 776, 25, 712, 22},
        {41, 384, 232, 290, 232},
        {42, 653, 262, 759, 262},
        {43, 1020, 470},
        {44, 58, 154, 120, 167},
        {45, 259, 120, 313, 120},
        {46, 660, 262},
        {47, 951, 329},
        {60, 795, 391},
        {64, 795, 391},
        {61, 794, 359},
        {65, 794, 359},
        {62, 794, 327},
        {66, 794, 327},
        {63, 827, 344},
        {67, 827, 344},
    };
    Phase5Config* table = Phase5Config::create();
    ASSERT_NE(table, nullptr);
    // The same fallback as in the MomCare test, but here point 1 is at (918, 310) and no row lists
    // (967, 423), so a listed point that drops to the fallback shows up as a failure.
    expectWholeTable(table, spots, ek::Vec2(967, 423));
}

}  // namespace
