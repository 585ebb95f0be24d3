/*
 * Maps a seed to a start by plain arithmetic with no stored state, so a seed gives the same start
 * on each call. soakStartFor sets the kind and the fields that kind uses, and describe turns them
 * into a phrase for the log.
 */
#include "SoakStart.h"

#include <random>

namespace desktop {

namespace {

// Indexed by miniGame, so the order must follow its numbering. Raising kMiniGames without adding a
// name leaves a null entry, which describe cannot append.
const char* const kMiniGameNames[SoakStart::kMiniGames] = {"dots and boxes", "Sudoku", "the word puzzle",
                                                           "find the difference"};

}  // namespace

std::string SoakStart::describe() const {
    switch (kind) {
        case Kind::Fresh:
            return "a fresh start";
        case Kind::AdFlow:
            return "a first start with the ad flow on";
        case Kind::AreasOpen:
            return "every area open at level " + std::to_string(level);
        case Kind::LevelRunning:
            return "level " + std::to_string(level) + " of area " + std::to_string(area) + " running" +
                   (areaPlayer ? ", played by the area's player" : "");
        case Kind::MiniGame:
            return std::string("the first screen of ") + kMiniGameNames[miniGame];
    }
    return "";
}

SoakStart soakStartFor(uint32_t seed) {
    SoakStart start;
    const int pick = static_cast<int>(seed % SoakStart::kKinds);
    // The level from the generator's own output (no std distribution: the same with every library).
    std::mt19937 random(seed ^ 0x57a27u);
    start.level = 1 + static_cast<int>(static_cast<uint32_t>(random()) % 30u);
    if (pick == 1) {
        start.kind = SoakStart::Kind::AdFlow;
    } else if (pick == 2) {
        start.kind = SoakStart::Kind::AreasOpen;
    } else if (pick >= 3 && pick <= 7) {
        start.kind = SoakStart::Kind::LevelRunning;
        start.area = pick - 2;
        // The quotient changes once per twelve seeds, so the five areas of a round share the
        // answer: seed 41 gives area 3 and 41 / 12 = 3, played by the area's player; seed 17 gives
        // area 3 and 1, not.
        start.areaPlayer = (seed / SoakStart::kKinds) % 3 == 0;
    } else if (pick >= 8) {
        start.kind = SoakStart::Kind::MiniGame;
        // Picks 8 to 11 become 0 to 3; this stays inside the name table only while kKinds is 8 +
        // kMiniGames.
        start.miniGame = pick - 8;
    }
    return start;
}

}  // namespace desktop
