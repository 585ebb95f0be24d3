#include "ActivityKinds.h"

#include <algorithm>

namespace desktop {

const std::vector<ActivityKind>& activityKinds() {
    // Only the delivery ward's drip (need 32) and injection (need 43) book a need when the host opens
    // them: the hospital's report books only the need it opened the popup for itself, mom care and
    // the playhouse book theirs before their popups open, and the kids park's report frees the
    // baby-sitter from whatever job he is on. The newborn's popups go to a station the host cannot
    // name. All of those open for practice.
    static const std::vector<ActivityKind> kinds = {
        {"BPCheckUp", 1, {}},         {"Sonography", 1, {}},   {"DiabetesCheckup", 1, {}},
        {"HeartbeatCheckup", 1, {}},  {"StretchCreamPopup", 1, {}}, {"PreganancyCheckUp", 1, {}},
        {"Yoga", 2, {}},              {"BabyCleanup", 3, {}},  {"BloodBottle", 3, {32}},
        {"DiaperChange", 3, {}},      {"Injection", 3, {43}},  {"CraftMaking", 4, {}},
        {"Paintaing", 4, {}},         {"CandyMaking", 5, {}},  {"IcreamMaking", 5, {}},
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
    return std::find(kind.fronts.begin(), kind.fronts.end(), frontNeed) != kind.fronts.end();
}

}  // namespace desktop
