// The need lists of hospital customers, front first: the station (1 treatment chair, 4 bed), one or
// two tools, then one or two extras (medicines 31 to 34, the weight machine 29, always last).
//
// The draw follows a fixed decision tree by the level's band (A 1-2, B 3-7, C 8-19, D 20 on), the
// customer's pregnant flag, the needs that are open at the level, and chance. Every draw is a fresh
// ek::Random::arc4random() reduced as the tree says: & 1 for two ways, % 3, & 3 for four, % 5. Band A
// has waiting-chair customers too, whose list is one medicine or the weight machine.
#pragma once

#include <functional>
#include <vector>

namespace Phase1Needs {

// Whether a need id is open (its unlock level reached) at the level being drawn for.
using IsOpen = std::function<bool(int need)>;

std::vector<int> draw(int level, bool pregnant, const IsOpen& open);

// The list of every tutorial patient.
std::vector<int> tutorialList();

}  // namespace Phase1Needs
