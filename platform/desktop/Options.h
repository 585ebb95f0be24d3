// Options: the desktop host's command line.
//
//   desktop_host [--seconds N] [--data DIR] [--resources DIR] [--script FILE] [--seed N] [--soak N]
//                [--shot-at SECONDS FILE]... [--references DIR] [--help]
//
// Every flag takes one value except --help (none) and --shot-at (two; it may be given several times). An
// unknown flag, a missing value or a bad one is an error with a one-line reason; the host prints it and
// exits 2.
#pragma once

#include <cstdint>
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
    struct Shot {
        double time = 0.0;
        std::string path;
    };
    std::vector<Shot> shots;  // --shot-at, in the order given
    std::string referencesDir;  // --references: every shot is compared with its namesake here
};

// Reads argv[1..argc). False with a one-line reason (no trailing newline) on any error.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

// The --help text: every flag and the script format.
std::string helpText(const std::string& program);

}  // namespace desktop
