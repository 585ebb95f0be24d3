#include "Script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace desktop {

namespace {

struct CommandInfo {
    const char* word;
    ScriptCommand command;
};

constexpr CommandInfo kCommands[] = {
    {"touch", ScriptCommand::Touch},           {"down", ScriptCommand::Down},
    {"move", ScriptCommand::Move},             {"up", ScriptCommand::Up},
    {"back", ScriptCommand::Back},             {"background", ScriptCommand::Background},
    {"foreground", ScriptCommand::Foreground}, {"java", ScriptCommand::Java},
    {"tree", ScriptCommand::Tree},
};

const char* wordFor(ScriptCommand command) {
    for (const CommandInfo& info : kCommands) {
        if (info.command == command) return info.word;
    }
    return "?";
}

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
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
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
            if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                error = "text right after a closing quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') token += line[i++];
        }
        tokens.push_back(token);
    }
    return true;
}

bool readNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

bool fitsFloat(double value) {
    return std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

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
    const std::vector<std::string> rest(tokens.begin() + 2, tokens.end());
    if (takesPoint(event.command)) {
        double x = 0.0;
        double y = 0.0;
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
        event.args.assign(rest.begin() + 1, rest.end());
    } else if (!rest.empty()) {
        error = std::string(info->word) + " takes no arguments";
        return false;
    }
    return true;
}

}  // namespace

bool parseSeconds(const std::string& text, double& seconds) {
    double value = 0.0;
    if (!readNumber(text, value) || value < 0.0 || value > kMaxRunSeconds) return false;
    seconds = value;
    return true;
}

Script parseScript(const std::string& text) {
    Script script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        ScriptEvent event;
        event.line = number;
        std::string error;
        if (parseLine(line, event, error)) {
            script.events.push_back(std::move(event));
        } else {
            script.errors.push_back({number, error});
        }
    }
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return script;
}

bool loadScript(const std::string& path, Script& script, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    script = parseScript(text.str());
    return true;
}

std::string describe(const ScriptEvent& event) {
    std::ostringstream out;
    out << wordFor(event.command);
    if (takesPoint(event.command)) out << ' ' << event.x << ' ' << event.y;
    if (event.command == ScriptCommand::Java) {
        out << ' ' << event.name;
        for (const std::string& arg : event.args) {
            out << " \"";
            for (char c : arg) out << (c == '"' || c == '\\' ? "\\" : "") << c;
            out << '"';
        }
    }
    return out.str();
}

std::vector<ScriptEvent> ScriptPlayer::due(double now) {
    std::vector<ScriptEvent> out;
    while (_next < _events.size() && _events[_next].time <= now) out.push_back(_events[_next++]);
    return out;
}

}  // namespace desktop
