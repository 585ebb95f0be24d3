// Script: timed inputs for the desktop host (desktop_host --script FILE).
//
// One input per line: the time in seconds from the start of the run, a command, its arguments,
// separated by spaces or tabs. Blank lines and lines whose first non-blank character is '#' are
// skipped.
//
//   2.5 touch 512 384           a tap (touch began, then ended) at design point (512, 384)
//   3 down 100 200              a touch begins, moves and ends (for drags)
//   3.2 move 300 200
//   3.4 up 300 200
//   4 back                      the back key, pressed and released
//   5 background                the app goes to the background ...
//   6 foreground                ... and comes back
//   7 java getReward            an exported Java callback by method name, with text arguments:
//   7.5 java ScaleMyView 100    strings as they are, ints, floats and true/false for the other types
//   8 java AssetPackSearchPath "/data/pack one"   double quotes keep spaces; \" and \\ inside them
//   9 tree                      prints the running scene's node tree
//
// Times run from 0 to kMaxRunSeconds, and a point's coordinates must fit a float.
// Design points have their origin at the bottom left of the 1024 x 768 design space. Inputs run in
// time order (lines of the same time in file order), each one just before the first frame whose
// start time has reached it; frames are 1/60 s from time 0.
#pragma once

#include <string>
#include <vector>

namespace desktop {

enum class ScriptCommand { Touch, Down, Move, Up, Back, Background, Foreground, Java, Tree };

struct ScriptEvent {
    double time = 0.0;
    ScriptCommand command = ScriptCommand::Tree;
    float x = 0.0f;  // touch, down, move, up
    float y = 0.0f;
    std::string name;               // java: the callback's method name
    std::vector<std::string> args;  // java: its arguments
    int line = 0;                   // 1-based line in the file
};

struct ScriptError {
    int line = 0;
    std::string message;
};

struct Script {
    std::vector<ScriptEvent> events;  // in the order they run
    std::vector<ScriptError> errors;
    bool ok() const { return errors.empty(); }
    double endTime() const { return events.empty() ? 0.0 : events.back().time; }
};

// The longest run the host makes, and so the latest time a script input may have: one day.
constexpr double kMaxRunSeconds = 86400.0;

// A time in seconds as the host takes it (--seconds and a script line's time): the whole text is one
// finite number from 0 to kMaxRunSeconds. False for anything else.
bool parseSeconds(const std::string& text, double& seconds);

// Every line is read; a bad line becomes an error and adds no event.
Script parseScript(const std::string& text);
// False (with the reason) when the file cannot be read; parse errors are in the script.
bool loadScript(const std::string& path, Script& script, std::string& error);

// "touch 512 384", "java ScaleMyView \"100\"": for the host's log.
std::string describe(const ScriptEvent& event);

// Hands out the events whose time has come.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events) : _events(std::move(events)) {}
    // The events not yet handed out with time <= now, in order.
    std::vector<ScriptEvent> due(double now);
    bool finished() const { return _next >= _events.size(); }
    std::size_t remaining() const { return _events.size() - _next; }

private:
    std::vector<ScriptEvent> _events;
    std::size_t _next = 0;
};

}  // namespace desktop
