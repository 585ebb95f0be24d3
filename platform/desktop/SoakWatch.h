// SoakWatch: the soak's checks, on plain samples so that they can be tried on small fixtures.
//
// The soak (Soak.h) takes one sample a frame from the running game and hands it to observe(); a
// finding is one line of text. Time is counted only while the app is on the screen (a backgrounded
// app is expected to stand still).
//  - stuck: a level outside its tutorial, not finished, with customers on stage, the clock stopped,
//    no popup open and no character walking or running a finite action, for kStuckAfter seconds;
//  - stuck: a level still on stage (not finished) kClosingLimit seconds after its closing time with
//    no need of its customers (nor of their newborns) done meanwhile: one done starts the count again;
//    time with a popup open does not count;
//  - input off: the event dispatcher or the screen's own touch listener off with no popup open for
//    kInputOffGrace seconds;
//  - stuck: the level's worker busy, neither walking nor running a finite action (his idle loop
//    does not count), with no popup open, for kWorkerIdleBusy seconds;
//  - stuck: a customer who has paid still on stage, standing (not walking away), kPaidLimit seconds
//    after her payment;
//  - stuck: the same popup on top, showing the same (no node shown or hidden, no picture or text
//    changed), for kPopupLimit seconds while at least kTapsLanding taps landed and every one of its
//    touch targets was tapped, the last one at least kAnswerGrace seconds before (its answer may
//    take a moment, a button's closing slide say);
//  - stuck: a tutorial's step unchanged for kTutorialLimit seconds while at least kTapsLanding taps
//    landed;
//  - stuck: a job the worker dropped or never served: a stock item still waiting to be fetched, or a
//    job's right sign still up, while the worker is free (not busy, not walking, no job queued) and
//    no popup is open, for kJobLostAfter seconds (outside the tutorial).
// lostSettings compares the rows of the settings store before an app restart with what the
// reopened store reads.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace desktop {

struct SoakSample {
    double time = 0.0;          // virtual seconds
    bool backgrounded = false;  // the app is off the screen
    bool popupOpen = false;
    bool inputOff = false;  // the dispatcher or the screen's own touch listener is switched off
    // The level on stage, while a play area runs.
    const void* level = nullptr;  // identity of the play area: a new one starts its counts afresh
    bool tutorial = false;
    bool finished = false;  // the level-finish popup is up
    bool closing = false;   // closing time has come
    bool clockRunning = false;
    int customersOnStage = 0;
    int needsLeft = 0;  // the needs the customers on stage (and their newborns) still have, together
    bool charactersActive = false;  // a character walks or runs a finite action
    bool workerBusy = false;        // the worker is marked busy ...
    bool workerActive = false;      // ... and walks or runs a finite action
    bool workerFree = false;        // the worker is neither busy nor walking, with no job queued
    int stockWaiting = 0;           // stock panel items tapped and not yet fetched
    int signsUp = 0;                // the right signs of jobs shown
    // The customers on stage who have paid and stand (identities).
    std::vector<const void*> paidStanding;
    // The topmost open popup (identity and class) and the tutorial's step (the overlay's identity
    // and the steps it has left; null when no tutorial step is on).
    const void* popup = nullptr;
    std::string popupName;
    std::size_t popupLook = 0;  // what it shows (nodes shown, pictures, texts), as one number
    int popupUntried = 0;       // its touch targets not tapped since it came up or last changed
    const void* tutorialHint = nullptr;
    int tutorialStepsLeft = 0;
    long taps = 0;  // touches the player has made so far (a running count)
};

class SoakWatch {
public:
    static constexpr double kStuckAfter = 60.0;
    static constexpr double kClosingLimit = 600.0;
    static constexpr double kInputOffGrace = 30.0;
    static constexpr double kWorkerIdleBusy = 30.0;
    static constexpr double kPaidLimit = 10.0;
    static constexpr double kPopupLimit = 120.0;
    static constexpr double kTutorialLimit = 300.0;
    static constexpr long kTapsLanding = 10;
    static constexpr double kAnswerGrace = 5.0;
    static constexpr double kJobLostAfter = 15.0;

    // The finding this sample completes ("stuck: ...", "input off: ..."), or none. A condition is
    // reported once, when it has lasted its time; it is counted again only after it has ended.
    std::optional<std::string> observe(const SoakSample& sample);
    // A new app run: every count starts again.
    void reset();

private:
    // A condition's spell: how long it has lasted (from its first sample on) and whether it was told.
    struct Spell {
        double lasted = 0.0;
        bool on = false;
        bool reported = false;
        long tapsAtStart = 0;
        // Adds `dt` while `holds`; true once it has lasted `limit` with at least `minTaps` taps made
        // meanwhile and `ready`, and is not yet reported. A spell that ends starts afresh.
        bool due(bool holds, double dt, double limit, long taps, long minTaps = 0, bool ready = true);
        void reset() { *this = Spell(); }
    };

    bool _started = false;
    double _lastTime = 0.0;
    const void* _level = nullptr;
    int _needsLeft = 0;
    Spell _quiet;
    Spell _closed;
    Spell _inputOff;
    Spell _workerIdle;
    Spell _popupOpen;
    Spell _tutorialStep;
    Spell _jobLost;
    const void* _popup = nullptr;
    std::size_t _popupLook = 0;
    double _allTriedFor = -1.0;  // since every touch target of the popup was tried; -1 while not
    const void* _hint = nullptr;
    int _stepsLeft = 0;
    std::map<const void*, double> _paidSince;  // paid standing customers: since when
    std::set<const void*> _paidReported;
};

// One row of the settings store; the value as text (numbers in their shortest exact form).
struct StoredSetting {
    std::string key;
    int kind = 0;  // the store's type column
    std::string value;
};

// One line for each row of `before` that `after` lacks or reads differently, in the order of
// `before`; rows only in `after` are new and fine.
std::vector<std::string> lostSettings(const std::vector<StoredSetting>& before,
                                      const std::vector<StoredSetting>& after);

}  // namespace desktop
