/*
 * Turns the command line into an Options and checks the folders a run is to use. parseOptions()
 * walks the arguments once, hands number and time values to a parser that can refuse them, and
 * stops at the first error, when options may already be partly filled. checkFolders() looks at the
 * disk and takes the final folder names, so the caller's defaults have to be in place before it is
 * called.
 */
#include "Options.h"

#include <cstdlib>

#include <sys/stat.h>

#include "Script.h"

namespace desktop {

namespace {

// Takes decimal digits alone, so "007" gives 7. On failure seed keeps its old value.
bool parseSeed(const std::string& text, uint32_t& seed) {
    // Digits are checked first because strtoull itself skips leading spaces and accepts a sign:
    // "-1" would come back as a huge number instead of an error.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    char* end = nullptr;
    // Text too long for the type comes back as its largest value, which the range test below
    // refuses as well, so errno need not be read. 4294967295 passes, 4294967296 does not.
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (*end != '\0' || value > 0xFFFFFFFFull) return false;
    seed = static_cast<uint32_t>(value);
    return true;
}

// --shot-at SECONDS FILE at argv[i]; i ends on FILE.
bool parseShotAt(int argc, const char* const* argv, int& i, Options& options, std::string& error) {
    // With argc 4 and the flag at 1, the values are argv[2] and argv[3], and 3 >= 4 is false. With
    // argc 3 the file is missing and the test holds.
    if (i + 2 >= argc) {
        error = "--shot-at needs a time and a file";
        return false;
    }
    // Filled apart from options, so a refused shot is never added to the list.
    Options::Shot shot;
    const std::string time = argv[i + 1];
    shot.path = argv[i + 2];
    if (!parseSeconds(time, shot.time)) {
        error = "--shot-at takes a number of seconds from 0 to 86400, not \"" + time + "\"";
        return false;
    }
    if (shot.path.empty()) {
        error = "--shot-at needs a file";
        return false;
    }
    // Leaves i on the last argument used; the loop's own ++i then reaches the next flag.
    i += 2;
    options.shots.push_back(shot);
    return true;
}

}  // namespace

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help") {
            // Parsing goes on, so a bad flag after --help is still an error.
            options.help = true;
            continue;
        }
        if (flag == "--shot-at") {
            if (!parseShotAt(argc, argv, i, options, error)) return false;
            continue;
        }
        // Tested before the value, so a mistyped flag at the end of the line is called unknown
        // rather than said to lack a value. A new flag needs a branch in the chain below as well:
        // one listed only here would fall through to the last branch and have its value taken as
        // the script path.
        const bool known = flag == "--seconds" || flag == "--data" || flag == "--resources" ||
                           flag == "--script" || flag == "--seed" || flag == "--soak" || flag == "--clock" ||
                           flag == "--references";
        if (!known) {
            error = "unknown flag \"" + flag + "\" (--help lists the flags)";
            return false;
        }
        if (i + 1 >= argc) {
            error = flag + " needs a value";
            return false;
        }
        // The next argument is the value whatever it looks like: "--data --seed" names a folder
        // "--seed". Apart from --script and --shot-at, a flag given again overwrites the earlier
        // value.
        const std::string value = argv[++i];
        if (flag == "--seconds") {
            if (!parseSeconds(value, options.seconds)) {
                error = "--seconds takes a number of seconds from 0 to 86400, not \"" + value + "\"";
                return false;
            }
            // Kept beside the number because a given 5 looks the same as the default 5, and a
            // script or shot sets the length of the run only when no length was given.
            options.secondsGiven = true;
        } else if (flag == "--seed") {
            if (!parseSeed(value, options.seed)) {
                error = "--seed takes a whole number from 0 to 4294967295, not \"" + value + "\"";
                return false;
            }
            options.seeded = true;
        } else if (flag == "--soak") {
            if (!parseSeconds(value, options.soakSeconds)) {
                error = "--soak takes a number of seconds from 0 to 86400, not \"" + value + "\"";
                return false;
            }
            options.soak = true;
        } else if (flag == "--clock") {
            if (!parseClockTime(value, options.clockStart)) {
                error = "--clock takes a UTC time \"YYYY-MM-DD HH:MM:SS\", not \"" + value + "\"";
                return false;
            }
            options.clockGiven = true;
        } else if (value.empty()) {
            // The flags from here on take paths, which have no parser to refuse an empty one. In
            // Options an empty path means that the flag was not given.
            error = flag + " needs a value";
            return false;
        } else if (flag == "--data") {
            options.dataDir = value;
        } else if (flag == "--resources") {
            options.resources = value;
        } else if (flag == "--references") {
            options.referencesDir = value;
        } else if (!options.scriptPath.empty()) {
            error = "--script is given twice (\"" + options.scriptPath + "\" and \"" + value + "\"); a run plays one";
            return false;
        } else {
            options.scriptPath = value;
        }
    }
    // Checked after the loop, so the two flags clash in either order.
    if (options.soak && !options.scriptPath.empty()) {
        error = "--soak plays by itself and takes no --script";
        return false;
    }
    return true;
}

// Uses the parser of --clock, so both start times are read by the same rules. The help text spells
// this date out too and has to change with it.
std::time_t defaultSeededClock() {
    std::time_t start = 0;
    parseClockTime("2026-06-01 09:00:00", start);
    return start;
}

bool checkFolders(const std::string& dataDir, const std::string& resources, std::string& error) {
    // The data folder may not exist yet (it is made), but no part of its path may be a file.
    for (std::size_t end = dataDir.find('/', 1);; end = dataDir.find('/', end + 1)) {
        // Tests each leading part of the path: for "/tmp/a/b" these are "/tmp", "/tmp/a" and, when
        // no slash is left, the whole. The search starts at 1 to pass over a leading slash.
        // Testing the whole path alone would not do, as stat fails for a path through a file just
        // as it does for a folder not made yet.
        const std::string part = dataDir.substr(0, end);
        struct stat info {};
        // A failing stat is accepted here, since the part may simply not exist yet.
        if (!part.empty() && stat(part.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
            error = "--data " + dataDir + ": " + part + " is a file, not a folder";
            return false;
        }
        if (end == std::string::npos) break;
    }
    struct stat info {};
    if (stat(resources.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "--resources " + resources + ": no such folder";
        return false;
    }
    // An existing folder is not enough: without this file a wrong path would get through.
    const std::string marker = resources + "/MultiLanguage.plist";
    if (stat(marker.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "--resources " + resources + ": no resource root (it holds no MultiLanguage.plist)";
        return false;
    }
    return true;
}

std::string helpText(const std::string& program) {
    // The text is a raw literal, which ends at the first closing bracket directly followed by a
    // double quote, so the text itself must not contain that pair. Ranges and defaults are written
    // out by hand and have to follow the code.
    return "usage: " + program + R"( [--seconds N] [--data DIR] [--resources DIR] [--script FILE] [--seed N]
       [--soak N] [--clock "YYYY-MM-DD HH:MM:SS"] [--shot-at SECONDS FILE]... [--references DIR]

Runs the game library headless on a virtual clock, frames of 1/60 s, printing the log as it goes and
the running scene's node tree at the end.

  --seconds N      run for N seconds of virtual time, 0 to 86400 (default 5; with a script or a shot,
                   until one second after the last script line or shot)
  --data DIR       the game's writable folder: settings and downloads (default: host-data in the build
                   folder); a fresh folder is a first start; a file, or a path through one, is refused
  --resources DIR  the resource root (default: the project's Resources/); a folder without the
                   translations file MultiLanguage.plist is refused
  --script FILE    plays the timed inputs and checks of FILE (format below); given once
  --seed N         random draws come from a generator seeded with N, the wall clock starts at
                   2026-06-01 09:00 UTC (or --clock) and follows the virtual clock, in the
                   background too, local time being UTC, and every network request fails 0.5 s
                   after it is sent ("no network on the desktop host"), so runs repeat exactly
  --clock "YYYY-MM-DD HH:MM:SS"
                   the wall clock starts at this UTC time; without --seed the machine's clock is
                   moved to it and runs on in real time
  --shot-at SECONDS FILE
                   writes a screenshot at that time, as the script line "SECONDS shot FILE" does
                   (may be given several times)
  --references DIR each shot is compared pixel by pixel with the PNG of the same name in DIR: a
                   shot that differs writes FILE.diff.png beside it (the reference greyed, each
                   differing pixel magenta) and logs "desktop host: shot FILE differs from its
                   reference REF in N pixels"; one without a reference logs "desktop host: shot
                   FILE has no reference REF". The run goes on to its end, then exits 1 when any
                   shot differed or had no reference
  --soak N         a random player plays N virtual seconds (taps, drags, back keys, background
                   and foreground, the Java part's callbacks), starting the app again whenever it
                   is left; only the host's own lines and errors are printed. The seed picks the
                   start (seed mod 12): 0 fresh, 1 the first start with the ad flow, 2 every area
                   open, 3 to 7 a level of area 1 to 5 running, 8 to 11 a mini game's first screen.
                   It stops at the first finding ("soak: stuck: ...", "soak: input off: ...",
                   "soak: settings lost: ..."), printed with the seed, the virtual time, the last
                   log lines and the node tree. Draws come from --seed (0 when not given); the
                   network is the stand-in of --seed. Not with --script. At the end it prints
                   "soak: memory: ...": the process's peak resident size, when and on which screen
                   it was reached (with the pictures alive then) and the peak by the end of each
                   hour of play. A long soak, e.g. 12 hours
                   of seed 7 (a few minutes of real time on an optimised build):
                     desktop_host --soak 43200 --seed 7 --data /tmp/soak-7
  --help           this text

Exit status: 0 after the run, 1 when the application does not launch, a script check fails or is
left unrun or the soak has a finding, 2 for a bad command line (folders included) or script.

)" + scriptFormatHelp() +
           "\n";
}

}  // namespace desktop
