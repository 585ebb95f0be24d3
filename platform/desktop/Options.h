// Options: the desktop host's command line.
//
//   desktop_host [--seconds N] [--data DIR] [--resources DIR] [--script FILE] [--seed N] [--soak N]
//                [--clock "YYYY-MM-DD HH:MM:SS"] [--shot-at SECONDS FILE]... [--references DIR] [--help]
//
// Every flag takes one value except --help (none) and --shot-at (two; it may be given several times). An
// unknown flag, a missing value or a bad one, and a second --script, is an error with a one-line reason;
// the host prints it and exits 2, as it does when checkFolders() refuses the folders.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace desktop {

struct Options {
    double seconds = 5.0;  // frames of 1/60 s are run for this long
    bool secondsGiven = false;
    std::string dataDir;    // the writable folder (the caller's default when empty)
    std::string resources;  // the resource root (the caller's default when empty)
    std::string scriptPath;
    bool seeded = false;  // --seed given: random draws and the wall clock repeat from run to run
    uint32_t seed = 0;
    // --soak given: a random player plays for this many virtual seconds (Soak.h); never with a script.
    bool soak = false;
    double soakSeconds = 0.0;
    bool help = false;
    // --clock given: the wall clock starts at this UTC time (with --seed; else the machine's clock is
    // moved to it).
    bool clockGiven = false;
    std::time_t clockStart = 0;
    struct Shot {
        double time = 0.0;
        std::string path;
    };
    std::vector<Shot> shots;  // --shot-at, in the order given
    std::string referencesDir;  // --references: every shot is compared with its namesake here
};

// Reads argv[1..argc). False with a one-line reason (no trailing newline) on any error.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

// The wall clock's start of a seeded run without --clock: 2026-06-01 09:00:00 UTC.
std::time_t defaultSeededClock();

// False with a one-line reason when the data folder cannot be one (an existing file, or a path through
// a file) or the resource root is missing or holds no resources (no "MultiLanguage.plist" file in it).
bool checkFolders(const std::string& dataDir, const std::string& resources, std::string& error);

// The --help text: every flag and the script format.
std::string helpText(const std::string& program);

}  // namespace desktop
