/*
 * Finds the constant row of rules for a play area. Sets of roles are stored as bit masks with one
 * bit per role number, the layout that hasRole tests, and lists of points as arrays with a count.
 * Callers receive a pointer into a static table, which they must not free.
 */
#include "characters/CharacterAreaRules.h"

#include <initializer_list>

#include "areas/delivery/Phase3Config.h"
#include "areas/hospital/Phase1Config.h"
#include "areas/kidspark/Phase5Config.h"
#include "areas/momcare/Phase2Config.h"
#include "areas/playhouse/Phase4Config.h"

// Looks only at the first count entries. The unused slots hold zero, so a search of all ten would
// wrongly find point 0 in a short list.
bool PointList::contains(int point) const {
    for (int i = 0; i < count; ++i) {
        if (points[i] == point) return true;
    }
    return false;
}

namespace {

// Combined with a complement it means everyone but the named roles, as in kAllRoles & ~roles({3}).
constexpr unsigned kAllRoles = ~0u;

// Sets one bit per role: roles({0, 2, 5}) is 1 + 4 + 32 = 37. Roles must lie between 0 and 31,
// since the shift has no range check here, unlike roleBit.
constexpr unsigned roles(std::initializer_list<int> list) {
    unsigned bits = 0;
    for (int role : list) bits |= 1u << role;
    return bits;
}

// clang-format off
const CharacterAreaRules kRules[] = {
    {1, 3, kAllRoles & ~roles({3}), {{}, 0},
     roles({2}), true, true,
     {{56, 57, 58, 59, 60, 61, 62, 63, 64, 65}, 10}, 38, false,
     {{56, 57, 58, 59, 60}, 5},
     &Phase1Config::addAchivement3XActivity, &Phase1Config::addAchivement2XCombo,
     {{0, nullptr, nullptr}, {0, nullptr, nullptr}}},
    {2, 4, roles({0, 2, 5}), {{11, 12, 19, 28, 29, 30, 31, 44}, 8},
     roles({2}), true, true,
     {{62, 63, 64, 65, 66, 67, 68, 69}, 8}, 32, false,
     {{62, 63, 64, 65, 66, 67, 68, 69}, 8},
     &Phase2Config::addAchivement3XActivityPh2, &Phase2Config::addAchivement2XActivityPh2,
     {{0, nullptr, nullptr}, {0, nullptr, nullptr}}},
    {3, 3, roles({2, 5}), {{12, 13, 14}, 3},
     roles({2, 5}), true, true,
     {{52, 53, 54, 55, 56, 57, 59, 60, 61, 62}, 10}, 11, true,
     {{52, 53, 54, 55, 56, 57, 59, 60, 61, 62}, 10},
     &Phase3Config::addAchivement3XActivity150, &Phase3Config::addAchivement2XCombo,
     {{0, nullptr, nullptr}, {0, nullptr, nullptr}}},
    // Served kids are counted once, at the cash-out: kids who gave up leave by the same exit.
    {4, 7, kAllRoles & ~roles({7}), {{}, 0},
     0u, false, false,
     {{2, 3, 4, 5, 6, 54, 55}, 7}, 7, false,
     {{2, 3, 4, 5, 6, 54, 55, 56}, 8},
     &Phase4Config::addAchivement3XCombo, &Phase4Config::addAchivement2XCombo,
     {{0, nullptr, nullptr}, {0, nullptr, nullptr}}},
    {5, 4, roles({0, 2, 5, 6}), {{}, 0},
     roles({2, 5, 6}), true, false,
     {{60, 61, 62, 64, 65, 66, 67, 63}, 8}, 43, false,
     {{60, 61, 62, 63, 64, 65, 66, 67}, 8},
     &Phase5Config::addAchivement3XActivityPh5, &Phase5Config::addAchivement2XActivityPh5,
     {{14, &Phase5Config::addAchivementServe100XIceCreamPh5, &Phase5Config::addAchivementFeedKidPh5},
      {16, &Phase5Config::addAchivementServe100XCandyPh5, &Phase5Config::addAchivementFeedKidPh5}}},
};
// clang-format on

}  // namespace

// Compares the area field instead of using it as an index, so rows may stand in any order.
const CharacterAreaRules* characterRulesOf(int area) {
    for (const CharacterAreaRules& rules : kRules) {
        if (rules.area == area) return &rules;
    }
    return nullptr;
}
