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
    // The customer's front needs for which her area opens this popup itself; empty: any customer
    // (none for a practice kind).
    // A wish of the soak goes only to such a customer, else her report to the area would do a need
    // she does not have yet (a mom's delivery done while she stands at the changing room).
    std::vector<int> fronts;
    // When no customer's front need fits: whether a wish still opens it for practice, for any
    // customer, with a report that names no station, so that it does none of her needs (the
    // newborn's popups, which the area opens for a station the host cannot name, and the drip and
    // the injection, whose needs come late). The popup's own code still runs under the soak.
    bool practice = false;
};
const std::vector<ActivityKind>& activityKinds();

// The kind of that name, or null.
const ActivityKind* activityKind(const std::string& name);

// Whether a soak wish for `kind` may go, as her own, to a customer whose front need is `frontNeed`
// (-1 for none).
bool wishFits(const ActivityKind& kind, int frontNeed);

// The report value of a practice popup: a point where no station stands.
constexpr int kPracticePoint = 0;

}  // namespace desktop
