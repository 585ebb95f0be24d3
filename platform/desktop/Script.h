// Script: timed inputs and checks for the desktop host (desktop_host --script FILE).
//
// The format is the text of scriptFormatHelp() below (desktop_host --help prints it): one input or
// check per line, each at a time in seconds from the start of the run.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace desktop {

enum class ScriptCommand {
    Touch,
    Down,
    Move,
    Up,
    Back,
    Background,
    Foreground,
    Java,
    Tree,
    Expect,
    Shot,
    JavaSetting,
    Activity,
    JavaAnswer,
    Clock,
    Restart
};

// What an expect line checks.
enum class ExpectKind { Log, Setting, Scene, Text, NoScene, NoText };

struct ScriptEvent {
    double time = 0.0;
    ScriptCommand command = ScriptCommand::Tree;
    float x = 0.0f;  // touch, down, move, up
    float y = 0.0f;
    std::string name;               // java: the callback's method name
    std::vector<std::string> args;  // java: its arguments; expect: the text, key and value, or name;
                                    // shot: the file; activity: its class; javaanswer: what, how
    ExpectKind expect = ExpectKind::Log;
    // clock: the UTC time to set (seconds since the epoch), or with clockBy the seconds to move by.
    int64_t clock = 0;
    bool clockBy = false;
    int line = 0;  // 1-based line in the file (0 for a shot from the command line)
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

// The script format, as --help shows it.
const char* scriptFormatHelp();

// A time in seconds as the host takes it (--seconds and a script line's time): the whole text is one
// finite number from 0 to kMaxRunSeconds. False for anything else.
bool parseSeconds(const std::string& text, double& seconds);

// A UTC time written "YYYY-MM-DD HH:MM:SS" (years 1970 to 9999, a real date), as --clock and a clock
// line take it. False for anything else.
bool parseClockTime(const std::string& text, std::time_t& utc);

// The largest jump of a "clock +N" line: a hundred years of seconds.
constexpr int64_t kMaxClockJump = 100LL * 366 * 86400;

// Every line is read; a bad line becomes an error and adds no event.
Script parseScript(const std::string& text);
// False (with the reason) when the file cannot be read or is no file (a folder); parse errors are in
// the script.
bool loadScript(const std::string& path, Script& script, std::string& error);

// Whether a Java callback takes these arguments; false with the reason.
using CallbackCheck =
    std::function<bool(const std::string& name, const std::vector<std::string>& args, std::string& error)>;
// Adds an error for every java line that `accepts` refuses (an unknown callback, a wrong number of
// arguments, one not of its type), so that a typo stops the script before it runs. Errors stay in
// line order.
void checkJavaLines(Script& script, const CallbackCheck& accepts);

// Adds an error for every activity line whose name is not one of `names`.
void checkActivityLines(Script& script, const std::vector<std::string>& names);

// Adds a shot of the running scene at `time` into `path` (--shot-at), after the events of that time.
void addShot(Script& script, double time, const std::string& path);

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
    // Expect lines not yet handed out: checks a run that ends now leaves unrun.
    std::size_t checksLeft() const;

private:
    std::vector<ScriptEvent> _events;
    std::size_t _next = 0;
};

}  // namespace desktop
