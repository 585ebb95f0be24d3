// SoakStart: the prepared starts of the soak, one chosen by the seed, so that a few seeds reach what
// random play from a fresh start seldom does.
//
// Seed mod 12 picks the kind: 0 a fresh start (the splash goes on to the story by itself); 1 a
// first start with the ad flow on ("startadflow", so the language and age lists show); 2 every
// area open at a level; 3 to 7 a level of area 1 to 5 already running (its area open up to that
// level); 8 to 11 the first screen of a mini game (dots and boxes, Sudoku, the word puzzle, find
// the difference). The level (1 to 30) comes from the seed as well. In one of every three level
// starts of an area (seeds 3 to 7, 39 to 43, ...) every level that runs is played by the area's own
// player, clumsy, until its finish popup (SoakAreaPlayer.h); the random player plays the rest. The
// start applies to the first run of a soak; later runs start the app as it is.
#pragma once

#include <cstdint>
#include <string>

namespace desktop {

struct SoakStart {
    enum class Kind { Fresh, AdFlow, AreasOpen, LevelRunning, MiniGame };
    static constexpr int kKinds = 12;
    static constexpr int kMiniGames = 4;

    Kind kind = Kind::Fresh;
    int area = 0;      // LevelRunning: 1 to 5
    int level = 1;     // AreasOpen, LevelRunning: 1 to 30
    int miniGame = 0;  // MiniGame: 0 dots and boxes, 1 Sudoku, 2 the word puzzle, 3 find the difference
    bool areaPlayer = false;  // LevelRunning: the levels are played by the area's player

    // "fresh start", "level 7 of area 3 running", ...: for the soak's log.
    std::string describe() const;
};

SoakStart soakStartFor(uint32_t seed);

}  // namespace desktop
