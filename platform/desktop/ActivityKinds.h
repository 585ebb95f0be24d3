// ActivityKinds: the fifteen care activity classes the host can open, each with its area, and which
// customers the host may open one for as their own. Plain data, no game code, so the host's tests
// link it.
#pragma once

#include <string>
#include <vector>

namespace desktop {

struct ActivityKind {
    const char* name;
    int area;
    // The customer's front needs that a report of this popup, opened by the host, books; empty: none.
    // The host opens it only for such a customer, else for practice, for any customer, with a report
    // that names no station, so that it does none of her needs (a report for another need did a
    // mom's delivery while she stood at the changing room, a kid's ball for a cotton candy). The
    // popup's own code still runs.
    std::vector<int> fronts;
};
const std::vector<ActivityKind>& activityKinds();

// The kind of that name, or null.
const ActivityKind* activityKind(const std::string& name);

// Whether the host may open `kind`, as her own, for a customer whose front need is `frontNeed` (-1 for
// none).
bool wishFits(const ActivityKind& kind, int frontNeed);

}  // namespace desktop
