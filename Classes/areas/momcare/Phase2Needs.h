// The need lists of mom care customers: where each mother wants to go and what she wants brought,
// front first. The play scene draws one list per customer it spawns (Phase2::getRandomActivity).
//
// The draw follows a fixed decision tree by CurrentLevel, by which stations and items are in service,
// and by chance: coin flips and picks from ek::Random::arc4random, and uniform picks in a range from
// ek::Random::arc4randomUniform. An id is in service when CurrentLevel has reached its unlock level
// and the scene shows its sprite; the scene answers the second half through `StationShown` (ids 18,
// 20, 22, 28, 29, 34-36, 55, 59-61, and 11 and 12 for the two baths).
//
// A draw counter lives for the whole run and alternates the two forms of levels 3 to 6 between
// successive customers, across levels and scenes. Lists hold 2 to 7 ids.
#pragma once

#include <functional>
#include <vector>

namespace Phase2Needs {

using StationShown = std::function<bool(int id)>;

// The list of the next customer; while `tutorial` is set it is always 30, 40.
std::vector<int> draw(const StationShown& shown, bool tutorial);

// Draws made so far in this run.
int drawCount();
// Back to the start of a run (tests).
void resetDrawCount();

}  // namespace Phase2Needs
