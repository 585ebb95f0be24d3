// The need lists of kids park kids: which stations a kid visits, front first, each followed by what
// it then wants there (17 the baby-sitter, or the id of a toy she fetches). The play scene draws one
// list per kid it spawns (Phase5::getRandomActivity).
//
// A station or toy is available when CurrentLevel has reached its unlock level
// (Phase5Config::getUnlockLevel) and the scene shows its sprite, which the scene answers through
// `StationShown` (ids 12, 14, 16, 24, 33, 35, 37, 38, 40 and 46 for stations; 18, 20, 23, 27, 28
// and 30 for toys, 20 standing for the rake of need 48).
//
// Levels 1 and 2 give one station group chosen by arc4random() % 10; from level 3 one of four rows
// (arc4random() % 4) of up to four groups, the later ones from levels 7 and 20. Coins are the low bit
// of ek::Random::arc4random; picks of 1 to 3 or 1 to 2 come from ek::Random::arc4randomUniform. A list
// the draw leaves empty falls back to the water tub or the ice-cream stall, plus the jumping station
// from level 3.
#pragma once

#include <functional>
#include <vector>

namespace Phase5Needs {

using StationShown = std::function<bool(int id)>;

// The next kid's list; while `tutorial` is set: 14, 17, 37, 18, 40, 29.
std::vector<int> draw(const StationShown& shown, bool tutorial);

}  // namespace Phase5Needs
