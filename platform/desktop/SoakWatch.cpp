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

bool SoakWatch::Spell::due(bool holds, double dt, double limit, long taps, long minTaps, bool ready) {
    if (!holds) {
        reset();
        return false;
    }
    // A spell starts at its first sample: the time before it does not count.
    if (on) {
        lasted += dt;
    } else {
        tapsAtStart = taps;
    }
    on = true;
    if (reported || lasted < limit || taps - tapsAtStart < minTaps || !ready) return false;
    reported = true;
    return true;
}

std::optional<std::string> SoakWatch::observe(const SoakSample& sample) {
    const double dt = _started ? sample.time - _lastTime : 0.0;
    _started = true;
    _lastTime = sample.time;
    if (sample.level != _level) {
        _level = sample.level;
        _quiet.reset();
        _closed.reset();
        _workerIdle.reset();
        _jobLost.reset();
        _paidSince.clear();
        _paidReported.clear();
        _needsLeft = sample.needsLeft;
    }
    // A level past closing time that still serves is slow, not stuck: a need done starts its count again.
    if (sample.needsLeft < _needsLeft) _closed.reset();
    _needsLeft = sample.needsLeft;
    // Another popup, a change on it or another tutorial step starts the count again.
    if (sample.popup != _popup || sample.popupLook != _popupLook) _popupOpen.reset();
    _popup = sample.popup;
    _popupLook = sample.popupLook;
    if (sample.tutorialHint != _hint || sample.tutorialStepsLeft != _stepsLeft) _tutorialStep.reset();
    _hint = sample.tutorialHint;
    _stepsLeft = sample.tutorialStepsLeft;
    if (sample.backgrounded) return std::nullopt;

    // Every condition is counted each sample; the first that comes due is the finding.
    std::optional<std::string> finding;
    const auto report = [&finding](std::string text) {
        if (!finding) finding = std::move(text);
    };
    const bool onStage = sample.level && !sample.finished;
    const bool quiet = onStage && !sample.tutorial && sample.customersOnStage > 0 && !sample.clockRunning &&
                       !sample.popupOpen && !sample.charactersActive;
    if (_quiet.due(quiet, dt, kStuckAfter, sample.taps)) {
        report("stuck: the level's clock is stopped with " + std::to_string(sample.customersOnStage) +
               " customer(s) on stage, no popup open and no character moving for " + seconds(_quiet.lasted));
    }
    // Under a popup (the pause screen, the settings) nobody can serve: that time neither counts nor
    // ends the count. The random player can keep them open for minutes.
    if (!sample.popupOpen && _closed.due(onStage && sample.closing, dt, kClosingLimit, sample.taps)) {
        report("stuck: the level is still on stage after its closing time, no need done for " +
               seconds(_closed.lasted) + " (" +
               std::to_string(sample.customersOnStage) + " customer(s) on stage)");
    }
    if (_inputOff.due(sample.inputOff && !sample.popupOpen, dt, kInputOffGrace, sample.taps)) {
        report("input off: touches have been switched off with no popup open for " + seconds(_inputOff.lasted));
    }
    const bool workerIdle = onStage && sample.workerBusy && !sample.workerActive && !sample.popupOpen;
    if (_workerIdle.due(workerIdle, dt, kWorkerIdleBusy, sample.taps)) {
        report("stuck: the worker has been busy for " + seconds(_workerIdle.lasted) +
               " without walking or any action, no popup open");
    }
    const bool jobLost = onStage && !sample.tutorial && !sample.popupOpen && sample.workerFree &&
                         (sample.stockWaiting > 0 || sample.signsUp > 0);
    if (_jobLost.due(jobLost, dt, kJobLostAfter, sample.taps)) {
        report("stuck: a job was dropped or never served: " + std::to_string(sample.stockWaiting) +
               " stock item(s) waiting and " + std::to_string(sample.signsUp) +
               " right sign(s) up while the worker has been free with no job queued for " +
               seconds(_jobLost.lasted));
    }

    std::map<const void*, double> paid;
    for (const void* customer : sample.paidStanding) {
        const auto found = _paidSince.find(customer);
        const double since = found == _paidSince.end() ? sample.time : found->second;
        paid[customer] = since;
        if (sample.time - since >= kPaidLimit && _paidReported.insert(customer).second) {
            report("stuck: a customer who has paid still stands on stage " + seconds(sample.time - since) +
                   " later (" + std::to_string(sample.customersOnStage) + " customer(s) on stage)");
        }
    }
    // Time standing counts from her first sample; walking away (or leaving) ends it.
    _paidSince.swap(paid);

    // Counted while it is up; told once every target of it has been tried as well, and the last
    // one's tap has had time to be answered.
    const bool allTried = sample.popup && sample.popupUntried == 0 && _popupOpen.on;
    _allTriedFor = !allTried ? -1.0 : _allTriedFor < 0.0 ? 0.0 : _allTriedFor + dt;
    if (_popupOpen.due(sample.popup != nullptr, dt, kPopupLimit, sample.taps, kTapsLanding,
                       _allTriedFor >= kAnswerGrace)) {
        report("stuck: the popup " + sample.popupName + " has stayed open " + seconds(_popupOpen.lasted) +
               " showing the same while " + std::to_string(sample.taps - _popupOpen.tapsAtStart) +
               " taps landed");
    }
    if (_tutorialStep.due(sample.tutorialHint != nullptr, dt, kTutorialLimit, sample.taps, kTapsLanding)) {
        report("stuck: the tutorial's step has not changed for " + seconds(_tutorialStep.lasted) + " while " +
               std::to_string(sample.taps - _tutorialStep.tapsAtStart) + " taps landed");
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
