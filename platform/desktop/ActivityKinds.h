// ActivityKinds: the fifteen care activity classes the host can open, each with its area, and which
// customers the soak's random wishes may hand one to. Plain data, no game code, so the host's tests
// link it.
#pragma once

#include <string>
#include <vector>

namespace desktop {

struct ActivityKind {
    const char* name;
    int area;
    // The customer's front needs for which her area opens this popup itself; empty: any customer.
    // A wish of the soak goes only to such a customer, else her report to the area would do a need
    // she does not have yet (a mom's delivery done while she stands at the changing room).
    std::vector<int> fronts;
    // False for a popup its area opens only for a newborn at a station, told by the station's point,
    // which the host has no way to give: the soak never wishes for it.
    bool wished = true;
};
const std::vector<ActivityKind>& activityKinds();

// The kind of that name, or null.
const ActivityKind* activityKind(const std::string& name);

// Whether a soak wish for `kind` may go to a customer whose front need is `frontNeed` (-1 for none).
bool wishFits(const ActivityKind& kind, int frontNeed);

}  // namespace desktop
