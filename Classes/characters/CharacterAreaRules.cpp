#include "characters/CharacterAreaRules.h"

#include <initializer_list>

#include "areas/hospital/Phase1Config.h"
#include "areas/momcare/Phase2Config.h"

bool PointList::contains(int point) const {
    for (int i = 0; i < count; ++i) {
        if (points[i] == point) return true;
    }
    return false;
}

namespace {

constexpr unsigned kAllRoles = ~0u;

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
     &Phase1Config::addAchivement3XActivity, &Phase1Config::addAchivement2XCombo, nullptr,
     {{0, nullptr, nullptr}, {0, nullptr, nullptr}}},
    {2, 4, roles({0, 2, 5}), {{11, 12, 19, 28, 29, 30, 31, 44}, 8},
     roles({2}), true, true,
     {{62, 63, 64, 65, 66, 67, 68, 69}, 8}, 32, false,
     {{62, 63, 64, 65, 66, 67, 68, 69}, 8},
     &Phase2Config::addAchivement3XActivityPh2, &Phase2Config::addAchivement2XActivityPh2, nullptr,
     {{0, nullptr, nullptr}, {0, nullptr, nullptr}}},
    // Delivery: Phase3Config::addAchivement3XActivity150 and Phase3Config::addAchivement2XCombo.
    {3, 3, roles({2, 5}), {{12, 13, 14}, 3},
     roles({2, 5}), true, true,
     {{52, 53, 54, 55, 56, 57, 59, 60, 61, 62}, 10}, 11, true,
     {{52, 53, 54, 55, 56, 57, 59, 60, 61, 62}, 10},
     nullptr, nullptr, nullptr,
     {{0, nullptr, nullptr}, {0, nullptr, nullptr}}},
    // Play house: Phase4Config::addAchivement3XCombo, addAchivement2XCombo, addAchivementServedBaby.
    {4, 7, kAllRoles & ~roles({7}), {{}, 0},
     0u, false, false,
     {{2, 3, 4, 5, 6, 54, 55}, 7}, 7, false,
     {{2, 3, 4, 5, 6, 54, 55, 56}, 8},
     nullptr, nullptr, nullptr,
     {{0, nullptr, nullptr}, {0, nullptr, nullptr}}},
    // Kids park: Phase5Config::addAchivement3XActivityPh5 and addAchivement2XActivityPh5; need 14
    // addAchivementServe100XIceCreamPh5 then addAchivementFeedKidPh5, need 16
    // addAchivementServe100XCandyPh5 then addAchivementFeedKidPh5.
    {5, 4, roles({0, 2, 5, 6}), {{}, 0},
     roles({2, 5, 6}), true, false,
     {{60, 61, 62, 64, 65, 66, 67, 63}, 8}, 43, false,
     {{60, 61, 62, 63, 64, 65, 66, 67}, 8},
     nullptr, nullptr, nullptr,
     {{14, nullptr, nullptr}, {16, nullptr, nullptr}}},
};
// clang-format on

}  // namespace

const CharacterAreaRules* characterRulesOf(int area) {
    for (const CharacterAreaRules& rules : kRules) {
        if (rules.area == area) return &rules;
    }
    return nullptr;
}
