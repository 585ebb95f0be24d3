#include "ActivityKinds.h"

#include <algorithm>

namespace desktop {

const std::vector<ActivityKind>& activityKinds() {
    // The delivery ward opens its popups only at set steps: the drip for need 32 and the injection
    // for need 43 of a mom in her bed, the bath and the nappy change for a newborn at a station.
    static const std::vector<ActivityKind> kinds = {
        {"BPCheckUp", 1, {}},         {"Sonography", 1, {}},        {"DiabetesCheckup", 1, {}},
        {"HeartbeatCheckup", 1, {}},  {"StretchCreamPopup", 1, {}}, {"PreganancyCheckUp", 1, {}},
        {"Yoga", 2, {}},              {"BabyCleanup", 3, {}, true}, {"BloodBottle", 3, {32}, true},
        {"DiaperChange", 3, {}, true}, {"Injection", 3, {43}, true},     {"CraftMaking", 4, {}},
        {"Paintaing", 4, {}},         {"CandyMaking", 5, {}},       {"IcreamMaking", 5, {}},
    };
    return kinds;
}

const ActivityKind* activityKind(const std::string& name) {
    for (const ActivityKind& kind : activityKinds()) {
        if (name == kind.name) return &kind;
    }
    return nullptr;
}

bool wishFits(const ActivityKind& kind, int frontNeed) {
    // A practice kind without needs of its own is never a customer's own.
    if (kind.fronts.empty()) return !kind.practice;
    return std::find(kind.fronts.begin(), kind.fronts.end(), frontNeed) != kind.fronts.end();
}

}  // namespace desktop
