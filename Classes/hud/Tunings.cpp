#include "hud/Tunings.h"

#include <algorithm>

#include "core/Globals.h"

namespace {

const int kAreas = 5;

int areaRow() {
    return (CurrentPhase >= 1 && CurrentPhase <= kAreas) ? CurrentPhase - 1 : 0;
}

// Patience bands: levels 1-2, 3-7, 8-13, 14-19, 20, 21-30.
// clang-format off
const float kPatience[kAreas][6] = {
    {30, 45, 55, 50, 50, 60},  // area 1 splits 8-13 from 14-20, and 20 stays in the lower band
    {40, 60, 70, 70, 80, 80},
    {80, 90, 90, 90, 90, 90},
    {30, 50, 60, 60, 70, 70},
    {30, 40, 50, 50, 60, 60},
};
// clang-format on

int patienceBand(int level) {
    if (level <= 2) return 0;
    if (level <= 7) return 1;
    if (level <= 13) return 2;
    if (level <= 19) return 3;
    if (level == 20) return 4;
    return 5;
}

// Green-bar bands: levels 1-2, 3-7, 8-19, 20-30.
// clang-format off
const float kGreenFactor[kAreas][4] = {
    {0.1f, 0.15f, 0.2f, 0.3f},
    {0.1f, 0.3f, 0.35f, 0.4f},
    {0.1f, 0.2f, 0.25f, 0.3f},
    {0.2f, 0.25f, 0.2f, 0.35f},
    {0.1f, 0.15f, 0.2f, 0.3f},
};
// clang-format on

int greenBand(int level) {
    if (level <= 2) return 0;
    if (level <= 7) return 1;
    if (level <= 19) return 2;
    return 3;
}

const float kDelayBetweenCustomers[kAreas] = {3, 5, 3, 3, 3};

// Clock bands: levels 1-2, 3-7, 8-20, 21-30 (the patience bands split at 20, these at 21).
int clockBand(int level) {
    if (level <= 2) return 0;
    if (level <= 7) return 1;
    if (level <= 20) return 2;
    return 3;
}

// One clock formula: q * factor, q being n / divisor as a real or as an integer division, in single
// precision; the minutes cut it toward zero and then add whole minutes.
struct ClockTerm {
    int divisor;
    bool integerDivision;
    float factor;
    int add;

    float product(int n) const {
        const float q = integerDivision ? static_cast<float>(n / divisor)
                                        : static_cast<float>(n) / static_cast<float>(divisor);
        return q * factor;
    }
};

// clang-format off
const ClockTerm kMinutes[kAreas][4] = {
    {{4, false, 1.1f, 0}, {2, false, 1.0f, 0}, {3, false, 1.1f, 0}, {4, false, 1.2f, 0}},
    {{3, false, 1.0f, 0}, {2, false, 1.0f, 0}, {2, false, 1.1f, 0}, {2, false, 1.3f, 0}},
    {{3, true, 1.0f, 3}, {2, true, 1.1f, 3}, {3, true, 1.4f, 3}, {4, true, 1.6f, 3}},
    {{2, false, 1.1f, 0}, {2, false, 1.4f, 0}, {2, false, 1.6f, 0}, {2, false, 1.8f, 0}},
    {{4, true, 1.1f, 0}, {2, true, 1.0f, 0}, {3, true, 1.1f, 0}, {4, true, 1.2f, 0}},
};
// clang-format on

// The x of the seconds: its own divisions, without area 3's added minutes.
// clang-format off
const ClockTerm kSecondsX[kAreas][4] = {
    {{4, false, 1.0f, 0}, {2, false, 1.0f, 0}, {3, false, 1.1f, 0}, {4, false, 1.2f, 0}},
    {{3, false, 1.0f, 0}, {2, false, 1.0f, 0}, {2, false, 1.1f, 0}, {2, false, 1.3f, 0}},
    {{3, false, 1.0f, 0}, {2, false, 1.1f, 0}, {3, false, 1.4f, 0}, {4, false, 1.6f, 0}},
    {{2, false, 1.1f, 0}, {2, false, 1.4f, 0}, {2, false, 1.6f, 0}, {2, false, 1.8f, 0}},
    {{4, false, 1.0f, 0}, {2, false, 1.0f, 0}, {3, false, 1.1f, 0}, {4, true, 1.2f, 0}},
};
// clang-format on

}  // namespace

float getPassionsOfCustomer(int /*level*/) {
    return kPatience[areaRow()][patienceBand(CurrentLevel)];
}

float getGreenProgressPassionsOfCusomer(int /*level*/) {
    return kGreenFactor[areaRow()][greenBand(CurrentLevel)];
}

float getDelayBetweenCustomer(int /*level*/) {
    return kDelayBetweenCustomers[areaRow()];
}

float getWalkingSpeedCustomer(int /*level*/) {
    return 0.02f;
}

float getWalkingSpeedDoctor(int /*level*/) {
    return PowerUp == 0 ? 0.005f : 0.015f;
}

int getMinutes(int customers) {
    const ClockTerm& term = kMinutes[areaRow()][clockBand(CurrentLevel)];
    return static_cast<int>(term.product(customers)) + term.add;
}

int getSecond(int customers) {
    const float x = kSecondsX[areaRow()][clockBand(CurrentLevel)].product(customers);
    const int seconds = static_cast<int>((x - 1.0f) * 100.0f);
    // Below one minute's worth of x the formula goes negative; a clock never shows negative seconds.
    return std::clamp(seconds, 0, 59);
}
