#include "SoakWatch.h"

#include <cstdio>
#include <map>

namespace desktop {

namespace {

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f s", value);
    return text;
}

}  // namespace

void SoakWatch::reset() {
    *this = SoakWatch();
}

std::optional<std::string> SoakWatch::observe(const SoakSample& sample) {
    const double dt = _started ? sample.time - _lastTime : 0.0;
    _started = true;
    _lastTime = sample.time;
    if (sample.level != _level) {
        _level = sample.level;
        _quietFor = _closedFor = 0.0;
        _wasQuiet = _wasClosed = false;
        _quietReported = _closedReported = false;
    }
    if (sample.backgrounded) return std::nullopt;

    std::optional<std::string> finding;
    const bool onStage = sample.level && !sample.finished;
    const bool quiet = onStage && !sample.tutorial && sample.customersOnStage > 0 && !sample.clockRunning &&
                       !sample.popupOpen && !sample.charactersActive;
    // A spell starts at its first sample: the time before it does not count.
    _quietFor = quiet ? _quietFor + (_wasQuiet ? dt : 0.0) : 0.0;
    _wasQuiet = quiet;
    if (!quiet) _quietReported = false;
    if (quiet && !_quietReported && _quietFor >= kStuckAfter) {
        _quietReported = true;
        finding = "stuck: the level's clock is stopped with " + std::to_string(sample.customersOnStage) +
                  " customer(s) on stage, no popup open and no character moving for " + seconds(_quietFor);
    }

    const bool closed = onStage && sample.closing;
    _closedFor = closed ? _closedFor + (_wasClosed ? dt : 0.0) : 0.0;
    _wasClosed = closed;
    if (!closed) _closedReported = false;
    if (closed && !_closedReported && _closedFor >= kClosingLimit && !finding) {
        _closedReported = true;
        finding = "stuck: the level is still on stage " + seconds(_closedFor) + " after its closing time (" +
                  std::to_string(sample.customersOnStage) + " customer(s) on stage)";
    }

    const bool inputOff = sample.inputOff && !sample.popupOpen;
    _inputOffFor = inputOff ? _inputOffFor + (_wasInputOff ? dt : 0.0) : 0.0;
    _wasInputOff = inputOff;
    if (!inputOff) _inputReported = false;
    if (inputOff && !_inputReported && _inputOffFor >= kInputOffGrace && !finding) {
        _inputReported = true;
        finding = "input off: touches have been switched off with no popup open for " + seconds(_inputOffFor);
    }
    return finding;
}

std::vector<std::string> lostSettings(const std::vector<StoredSetting>& before,
                                      const std::vector<StoredSetting>& after) {
    std::map<std::string, const StoredSetting*> reads;
    for (const StoredSetting& row : after) reads[row.key] = &row;
    std::vector<std::string> lost;
    for (const StoredSetting& row : before) {
        const auto found = reads.find(row.key);
        if (found == reads.end()) {
            lost.push_back("\"" + row.key + "\" (\"" + row.value + "\") is gone");
        } else if (found->second->kind != row.kind || found->second->value != row.value) {
            lost.push_back("\"" + row.key + "\" was \"" + row.value + "\", reads \"" + found->second->value +
                           "\"");
        }
    }
    return lost;
}

}  // namespace desktop
