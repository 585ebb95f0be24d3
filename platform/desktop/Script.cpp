/*
 * Turns script text into events in time order and hands them out as the run reaches their times.
 * loadScript reads a file and gives its text to parseScript, which sends each line through
 * tokenize and parseLine: a good line becomes an event, a bad one an error with its line number,
 * and reading goes on. The checks of java and activity lines work on the parsed events afterwards
 * and add to the same error list. ScriptPlayer walks the events with a single index, so it depends
 * on the time order that parseScript sets up and addShot keeps.
 */
#include "Script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include <sys/stat.h>

namespace desktop {

namespace {

struct CommandInfo {
    const char* word;
    ScriptCommand command;
};

// Read in both directions: parseLine looks for the word, wordFor for the command. The search in
// parseLine does not stop at a match, so if a word were listed twice the later row would win.
constexpr CommandInfo kCommands[] = {
    {"touch", ScriptCommand::Touch},
    {"down", ScriptCommand::Down},
    {"move", ScriptCommand::Move},
    {"up", ScriptCommand::Up},
    {"back", ScriptCommand::Back},
    {"background", ScriptCommand::Background},
    {"foreground", ScriptCommand::Foreground},
    {"java", ScriptCommand::Java},
    {"javaset", ScriptCommand::JavaSetting},
    {"tree", ScriptCommand::Tree},
    {"expect", ScriptCommand::Expect},
    {"shot", ScriptCommand::Shot},
    {"activity", ScriptCommand::Activity},
    {"javaanswer", ScriptCommand::JavaAnswer},
    {"clock", ScriptCommand::Clock},
    {"restart", ScriptCommand::Restart},
};

// What javaanswer sets and the values each takes.
struct AnswerInfo {
    const char* what;
    // Compared with the whole second argument. The error text in parseLine lists the same values
    // by hand, so a new value has to go into both.
    std::vector<const char*> values;
};

const AnswerInfo kAnswers[] = {
    {"internet", {"on", "off"}},
    {"video", {"on", "off"}},
    {"reward", {"grant", "refuse", "none"}},
    {"interstitial", {"close", "none"}},
};

struct ExpectInfo {
    const char* word;
    ExpectKind kind;
    // Counts the words after the check's own word: the 2 of setting makes parseLine ask for three
    // words after expect, as in "expect setting Coins 120".
    std::size_t operands;
    const char* usage;
};

constexpr ExpectInfo kExpects[] = {
    {"log", ExpectKind::Log, 1, "expect log TEXT"},
    {"setting", ExpectKind::Setting, 2, "expect setting KEY VALUE"},
    {"scene", ExpectKind::Scene, 1, "expect scene NAME"},
    {"text", ExpectKind::Text, 1, "expect text TEXT"},
    {"noscene", ExpectKind::NoScene, 1, "expect noscene NAME"},
    {"notext", ExpectKind::NoText, 1, "expect notext TEXT"},
};

// Each ExpectKind has a row, so the fallback to the first row matters just for a kind added to the
// enum without one; describe would then log it as "log".
const ExpectInfo& infoFor(ExpectKind kind) {
    for (const ExpectInfo& info : kExpects) {
        if (info.kind == kind) return info;
    }
    return kExpects[0];
}

// Writes the form that the quoted branch of tokenize reads back, with a blank in front to part it
// from the word before. The text say "hi" comes out as "say \"hi\"", and a backslash is doubled
// for the same reason.
void writeQuoted(std::ostringstream& out, const std::string& text) {
    out << " \"";
    for (char c : text) out << (c == '"' || c == '\\' ? "\\" : "") << c;
    out << '"';
}

const char* wordFor(ScriptCommand command) {
    for (const CommandInfo& info : kCommands) {
        if (info.command == command) return info.word;
    }
    // Reached just by a command that has no row in kCommands; the log then shows "?" in its place.
    return "?";
}

// Shared by parseLine, which asks these commands for x and y, and by describe, which prints the
// point for them.
bool takesPoint(ScriptCommand c) {
    return c == ScriptCommand::Touch || c == ScriptCommand::Down || c == ScriptCommand::Move ||
           c == ScriptCommand::Up;
}

// Splits on blanks; double quotes group, with \" and \\ as escapes inside them.
bool tokenize(const std::string& line, std::vector<std::string>& tokens, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string token;
        // A quote groups only at the start of a word. In ab"c it is an ordinary character, because
        // the unquoted branch reads up to the next blank.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash before any other character stays in the text, so "a\b" keeps all
                // three characters. One before the last quote of a line escapes that quote, and
                // the line then fails as unterminated.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    token += line[i++];
                } else {
                    token += c;
                }
            }
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
            // Without this check "a"b would quietly become two words, a and b, and shift the
            // arguments after them.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                error = "text right after a closing quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') token += line[i++];
        }
        // A pair of quotes with nothing between them still adds an empty word. That is why
        // parseLine tests some arguments with empty() as well as counting them.
        tokens.push_back(token);
    }
    return true;
}

// Takes the text only when strtod uses all of it. The empty text is refused first, since strtod
// would stop at its end and it would pass as 0. On failure `out` may already have been written, so
// callers use it only after true.
bool readNumber(const std::string& text, double& out) {
    // Decimal only: strtod would also take hexadecimal ("0x10"), inf and nan.
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // "--1" and "1-2" pass the character test but leave strtod short of the end. "1e999" is read
    // to the end and overflows to infinity, which isfinite refuses.
    return *end == '\0' && std::isfinite(out);
}

// Guards the casts to float in parseLine: 1e39 is a finite double but lies beyond the largest
// float, about 3.4e38, and converting such a value is undefined behaviour.
bool fitsFloat(double value) {
    return std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

// "+100", "-86400": a whole number of seconds with its sign, at most kMaxClockJump either way.
bool readClockJump(const std::string& text, int64_t& seconds) {
    // A sign is required, which keeps a jump apart from a date. Twelve characters leave at most
    // eleven digits, so strtoll cannot overflow before the value is held against the limit of
    // 3162240000.
    if (text.size() < 2 || (text[0] != '+' && text[0] != '-') || text.size() > 12 ||
        text.find_first_not_of("0123456789", 1) != std::string::npos)
        return false;
    const long long value = std::strtoll(text.c_str() + 1, nullptr, 10);
    if (value > kMaxClockJump) return false;
    // The sign was skipped for strtoll and is put back here: "-86400" is read as 86400 and stored
    // as -86400. `seconds` is left alone on failure.
    seconds = text[0] == '-' ? -value : value;
    return true;
}

bool parseClockLine(const std::vector<std::string>& rest, ScriptEvent& event, std::string& error) {
    std::time_t utc = 0;
    // A jump is tried first; no text fits both forms, since a date begins with a digit. clockBy
    // tells the two meanings of event.clock apart and keeps its default false for a date.
    if (rest.size() == 1 && readClockJump(rest[0], event.clock)) {
        event.clockBy = true;
        return true;
    }
    // The date and the time may also come as two words, unquoted.
    const std::string text = rest.size() == 2 ? rest[0] + " " + rest[1] : rest.empty() ? "" : rest[0];
    if (rest.size() <= 2 && parseClockTime(text, utc)) {
        event.clock = static_cast<int64_t>(utc);
        return true;
    }
    error = "clock takes a UTC time \"YYYY-MM-DD HH:MM:SS\" or a jump in seconds, +N or -N (at most " +
            std::to_string(kMaxClockJump) + ")";
    return false;
}

// Fills the event step by step, so after false it may be half filled and must be dropped, as
// parseScript does. It checks the form of a line; whether a callback or an activity exists is left
// to checkJavaLines and checkActivityLines.
bool parseLine(const std::string& line, ScriptEvent& event, std::string& error) {
    std::vector<std::string> tokens;
    if (!tokenize(line, tokens, error)) return false;
    if (tokens.size() < 2) {
        error = "expected a time and a command";
        return false;
    }
    if (!parseSeconds(tokens[0], event.time)) {
        error = "not a time in seconds from 0 to " + std::to_string(static_cast<int>(kMaxRunSeconds)) + ": " +
                tokens[0];
        return false;
    }
    const CommandInfo* info = nullptr;
    for (const CommandInfo& c : kCommands) {
        if (tokens[1] == c.word) info = &c;
    }
    if (!info) {
        error = "unknown command: " + tokens[1];
        return false;
    }
    event.command = info->command;
    // Holds just the arguments, without time and command. With exactly two tokens it is empty, and
    // every branch below has to allow for that before it reads rest[0].
    const std::vector<std::string> rest(tokens.begin() + 2, tokens.end());
    if (takesPoint(event.command)) {
        double x = 0.0;
        double y = 0.0;
        // The order matters: the count is tested before rest[0] and rest[1] are read, and the
        // range before the casts below.
        if (rest.size() != 2 || !readNumber(rest[0], x) || !readNumber(rest[1], y) || !fitsFloat(x) ||
            !fitsFloat(y)) {
            error = std::string(info->word) + " takes a point: x y";
            return false;
        }
        event.x = static_cast<float>(x);
        event.y = static_cast<float>(y);
    } else if (event.command == ScriptCommand::Java) {
        if (rest.empty() || rest[0].empty()) {
            error = "java takes a callback name";
            return false;
        }
        event.name = rest[0];
        // The arguments stay text and may be none at all; their number and types are judged later
        // by the `accepts` function of checkJavaLines.
        event.args.assign(rest.begin() + 1, rest.end());
    } else if (event.command == ScriptCommand::JavaSetting) {
        // The key must not be empty, but the value may be, so a setting can be written as an empty
        // text.
        if (rest.size() != 2 || rest[0].empty()) {
            error = "javaset takes a settings key and a value";
            return false;
        }
        event.args = rest;
    } else if (event.command == ScriptCommand::Expect) {
        const ExpectInfo* expect = nullptr;
        for (const ExpectInfo& e : kExpects) {
            if (!rest.empty() && rest[0] == e.word) expect = &e;
        }
        if (!expect) {
            error = "expect checks log, setting, scene, text, noscene or notext";
            return false;
        }
        // The extra 1 is the check's own word in rest[0]. The first operand must not be empty,
        // while the value of a setting may be.
        if (rest.size() != expect->operands + 1 || rest[1].empty()) {
            error = std::string("usage: ") + expect->usage + " (quote a text with blanks)";
            return false;
        }
        event.expect = expect->kind;
        event.args.assign(rest.begin() + 1, rest.end());
    } else if (event.command == ScriptCommand::Activity) {
        if (rest.size() != 1 || rest[0].empty()) {
            error = "activity takes the class of an activity popup: activity BPCheckUp";
            return false;
        }
        event.args = rest;
    } else if (event.command == ScriptCommand::JavaAnswer) {
        bool known = false;
        for (const AnswerInfo& answer : kAnswers) {
            // With a wrong number of words every row is skipped, `known` stays false and the usage
            // error follows; the test also comes before rest[0] and rest[1] are read.
            if (rest.size() != 2 || rest[0] != answer.what) continue;
            for (const char* value : answer.values) known = known || rest[1] == value;
        }
        if (!known) {
            error = "javaanswer takes internet on|off, video on|off, reward grant|refuse|none or interstitial "
                    "close|none";
            return false;
        }
        event.args = rest;
    } else if (event.command == ScriptCommand::Shot) {
        // The second word can only be walk, so a file name with a blank left unquoted is refused:
        // "shot my home.png" has home.png where walk is expected.
        if (rest.empty() || rest.size() > 2 || rest[0].empty() || (rest.size() == 2 && rest[1] != "walk")) {
            error = "shot takes a file and maybe walk: shot FILE.png [walk] (quote a name with blanks)";
            return false;
        }
        event.args = rest;
    } else if (event.command == ScriptCommand::Clock) {
        return parseClockLine(rest, event, error);
    } else if (!rest.empty()) {
        // Back, background, foreground, tree and restart end up here. A new command without its
        // own branch would land here too and refuse any argument.
        error = std::string(info->word) + " takes no arguments";
        return false;
    }
    return true;
}

}  // namespace

// The text is written by hand and not built from the tables above, so a new command, answer or
// check, or a changed limit such as the 86400 of kMaxRunSeconds, has to be entered here as well.
const char* scriptFormatHelp() {
    return R"(Script format (--script FILE): one line an input or a check, "TIME COMMAND ARGUMENTS", separated
by blanks; blank lines and lines starting with '#' are skipped. TIME is seconds from the start of the
run (0 to 86400); numbers are decimal. Lines run in time order (lines of the same time in file
order), each just before the first frame whose start time has reached it; frames are 1/60 s from
time 0. Points are design points,
origin at the bottom left of the 1024 x 768 design space. Double quotes keep blanks in one argument,
with \" and \\ inside them.

  2.5 touch 512 384             a tap (touch began, then ended) at (512, 384)
  3 down 100 200                a touch begins, moves and ends (drags)
  3.2 move 300 200
  3.4 up 300 200
  4 back                        the back key, pressed and released
  5 background                  the app goes to the background ...
  6 foreground                  ... and comes back
  7 java getReward              a Java callback by method name, with its arguments as text: strings
  7.5 java ScaleMyView 100      as they are, ints, floats and true/false for the other types
  8 javaset startadflow true    the Java part writes a setting, as the app's Java side writes its
                                ad and config keys: true/false a bool, a whole number an int, else text
  9 tree                        prints the running scene's node tree
  10 expect log "Level passed"  a log line so far contains the text
  10 expect setting Coins 120   the settings store holds the key with this value (as text)
  10 expect scene LevelFinishPopup  a node of the running scene has this name or class
  10 expect text "Level Completed"  a label shown on the running scene contains the text
  10 expect noscene DailyBonusPopup  no node of the running scene has this name or class
  10 expect notext "Claimed"    no label shown on the running scene contains the text
  11 shot home.png              draws the running scene (1024 x 768, pictures and texts as laid out)
                                into a PNG file, relative to the current folder
  12 shot ways.png walk         the same with the tile map's walk ways drawn over the background
                                picture: walls dark slate, the floor pale green
  13 activity BPCheckUp         opens that activity popup over the running play area of its area
                                for a customer on stage, as the worker's task would (fails the run
                                like a check when no such area runs or nobody is on stage)
  14 javaanswer internet off    what the Java part answers from now on: internet on|off (its
  14 javaanswer video on        connection test), video on|off (a rewarded video loaded), reward
  14 javaanswer reward grant    grant|refuse|none (a shown video answered 1 s later with getReward,
  14 javaanswer interstitial close  with videoFailCallback, or not at all: the script plays it),
                                interstitial close|none (a shown interstitial closed 1 s later with
                                FullAdClosedCallback, or left open: the default)
  15 clock "2026-12-31 23:58:00"  the wall clock jumps to that UTC time, forward or back, and runs
                                on from there
  15 clock +100                 the wall clock jumps by whole seconds (clock -86400: a day back)
  16 restart                    the app is ended as a phone ends it (sent to the background first
                                when it is not there, its settings stored) and started again on the
                                same data folder; the wall clock and the script's time run on
The wall clock (what the game reads as now) runs with the script's time, in the background too: a
background at 10 and a foreground at 110 are 100 s of wall clock. With --seed it starts at --clock
(default 2026-06-01 09:00:00) and local time is UTC; without --seed it is the machine's clock, moved
by --clock and the clock lines.
A bad line (a NUL inside it too, and a java line whose callback does not exist or takes another
number or type of arguments) is reported with its line before anything runs, and the host exits 2.
A check that fails stops the run: the host names the line and exits 1; so does a check timed after
the end of the run (--seconds too short), which would be left unrun. A shot that cannot be written
is logged as an error and the run goes on.)";
}

bool parseSeconds(const std::string& text, double& seconds) {
    double value = 0.0;
    // Reads into a local so that the caller's `seconds` changes on success alone. Both ends count:
    // 0 and 86400 pass, 86400.5 does not.
    if (!readNumber(text, value) || value < 0.0 || value > kMaxRunSeconds) return false;
    seconds = value;
    return true;
}

bool parseClockTime(const std::string& text, std::time_t& utc) {
    // Exactly "YYYY-MM-DD HH:MM:SS": digits where digits go, and the separators in their places.
    static const char kShape[] = "dddd-dd-dd dd:dd:dd";
    // sizeof counts the closing NUL, hence the minus 1: the text must have exactly 19 characters.
    // This also keeps the loop below inside kShape.
    if (text.size() != sizeof(kShape) - 1) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
    }
    const auto field = [&text](std::size_t at, std::size_t length) {
        return std::atoi(text.substr(at, length).c_str());
    };
    std::tm fields{};
    // A tm counts years from 1900 and months from 0, so 2026-12-31 gives tm_year 126 and tm_mon
    // 11.
    fields.tm_year = field(0, 4) - 1900;
    fields.tm_mon = field(5, 2) - 1;
    fields.tm_mday = field(8, 2);
    fields.tm_hour = field(11, 2);
    fields.tm_min = field(14, 2);
    fields.tm_sec = field(17, 2);
    if (fields.tm_year < 70) return false;
    // timegm rewrites the struct it is given, so it gets a copy and `fields` keeps what was typed
    // for the comparison. It reads the fields as UTC, where mktime would apply the machine's time
    // zone.
    std::tm check = fields;
    const std::time_t t = timegm(&check);
    // timegm carries out-of-range fields over (31 April is 1 May): a real date comes back unchanged.
    if (check.tm_year != fields.tm_year || check.tm_mon != fields.tm_mon || check.tm_mday != fields.tm_mday ||
        check.tm_hour != fields.tm_hour || check.tm_min != fields.tm_min || check.tm_sec != fields.tm_sec)
        return false;
    utc = t;
    return true;
}

Script parseScript(const std::string& text) {
    Script script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number matches the line an
        // editor shows.
        ++number;
        // getline cuts at the line feed only. In a file with Windows line ends the carriage return
        // would otherwise stick to the last word, and "tree" would be an unknown command.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        ScriptEvent event;
        event.line = number;
        std::string error;
        // Tested after the skip above, so a comment line may hold a NUL. In an argument, any use
        // as a C string would end at it and lose the rest.
        if (line.find('\0') != std::string::npos) {
            script.errors.push_back({number, "a NUL character inside the line"});
        } else if (parseLine(line, event, error)) {
            script.events.push_back(std::move(event));
        } else {
            script.errors.push_back({number, error});
        }
    }
    // The stable sort keeps lines of equal time in file order, so a down and a move both at 3
    // still run as written. ScriptPlayer::due and addShot need this order.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return script;
}

bool loadScript(const std::string& path, Script& script, std::string& error) {
    struct stat info {};
    // Opening a folder as a stream can succeed on some systems and would then look like an empty
    // script. A path that stat cannot find passes on to the open below, which reports it.
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = "cannot read " + path + ": not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives an empty text and so a script without events or errors. True means only
    // that the file was read; the caller still has to look at script.ok().
    script = parseScript(text.str());
    return true;
}

void checkJavaLines(Script& script, const CallbackCheck& accepts) {
    for (const ScriptEvent& event : script.events) {
        std::string error;
        if (event.command == ScriptCommand::Java && !accepts(event.name, event.args, error))
            script.errors.push_back({event.line, "java " + event.name + ": " + error});
    }
    std::stable_sort(script.errors.begin(), script.errors.end(),
                     [](const ScriptError& a, const ScriptError& b) { return a.line < b.line; });
}

void checkActivityLines(Script& script, const std::vector<std::string>& names) {
    for (const ScriptEvent& event : script.events) {
        if (event.command != ScriptCommand::Activity) continue;
        // args[0] exists because parseLine accepts an activity line only with exactly one argument
        // that is not empty.
        if (std::find(names.begin(), names.end(), event.args[0]) == names.end())
            script.errors.push_back({event.line, "activity: no activity popup named " + event.args[0]});
    }
    std::stable_sort(script.errors.begin(), script.errors.end(),
                     [](const ScriptError& a, const ScriptError& b) { return a.line < b.line; });
}

void addShot(Script& script, double time, const std::string& path) {
    ScriptEvent event;
    event.time = time;
    event.command = ScriptCommand::Shot;
    event.args = {path};
    // Finds the first event later than `time`, which needs the events sorted. With events at 5,
    // 10, 10 and 12 a shot at 10 goes in before the 12, and the list stays sorted without another
    // sort.
    const auto at = std::upper_bound(script.events.begin(), script.events.end(), time,
                                     [](double t, const ScriptEvent& e) { return t < e.time; });
    script.events.insert(at, std::move(event));
}

// Gives the command and its arguments without time or line number. Arguments are quoted even when
// the script had them bare, so blanks and empty texts can be seen in the log.
std::string describe(const ScriptEvent& event) {
    std::ostringstream out;
    out << wordFor(event.command);
    if (takesPoint(event.command)) out << ' ' << event.x << ' ' << event.y;
    if (event.command == ScriptCommand::Java) out << ' ' << event.name;
    if (event.command == ScriptCommand::Expect) out << ' ' << infoFor(event.expect).word;
    if (event.command == ScriptCommand::Clock && event.clockBy)
        out << ' ' << (event.clock < 0 ? "" : "+") << event.clock;
    // Turned back into the form parseClockTime reads, in UTC through gmtime_r, so the log shows
    // the same time as the script. The 19 characters and the closing NUL fit the 32 bytes.
    if (event.command == ScriptCommand::Clock && !event.clockBy) {
        const std::time_t utc = static_cast<std::time_t>(event.clock);
        std::tm fields{};
        gmtime_r(&utc, &fields);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &fields);
        writeQuoted(out, text);
    }
    for (const std::string& arg : event.args) writeQuoted(out, arg);
    return out.str();
}

// Each event is handed out once, since _next moves past it. With events at 1, 1 and 3, a call with
// 2 returns the first two and the next call with 3 the last. The loop stops at the first later
// event, so an unsorted list would hold back events already due.
std::vector<ScriptEvent> ScriptPlayer::due(double now) {
    std::vector<ScriptEvent> out;
    while (_next < _events.size() && _events[_next].time <= now) out.push_back(_events[_next++]);
    return out;
}

// Counts from _next on, so checks already handed out are left out, whether they passed or not.
std::size_t ScriptPlayer::checksLeft() const {
    return static_cast<std::size_t>(std::count_if(_events.begin() + static_cast<std::ptrdiff_t>(_next), _events.end(),
                                                  [](const ScriptEvent& e) { return e.command == ScriptCommand::Expect; }));
}

}  // namespace desktop
