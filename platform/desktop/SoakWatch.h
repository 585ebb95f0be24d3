// SoakWatch: the soak's checks, on plain samples so that they can be tried on small fixtures.
//
// The soak (Soak.h) takes one sample a frame from the running game and hands it to observe(); a
// finding is one line of text. Time is counted only while the app is on the screen (a backgrounded
// app is expected to stand still).
//  - stuck: a level outside its tutorial, not finished, with customers on stage, the clock stopped,
//    no popup open and no character walking or running a finite action, for kStuckAfter seconds;
//  - stuck: a level still on stage (not finished) kClosingLimit seconds after its closing time;
//  - input off: the event dispatcher or the screen's own touch listener off with no popup open for
//    kInputOffGrace seconds.
// lostSettings compares the rows of the settings store before an app restart with what the
// reopened store reads.
#pragma once

#include <optional>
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
    bool charactersActive = false;  // a character walks or runs a finite action
};

class SoakWatch {
public:
    static constexpr double kStuckAfter = 60.0;
    static constexpr double kClosingLimit = 600.0;
    static constexpr double kInputOffGrace = 30.0;

    // The finding this sample completes ("stuck: ...", "input off: ..."), or none. A condition is
    // reported once, when it has lasted its time; it is counted again only after it has ended.
    std::optional<std::string> observe(const SoakSample& sample);
    // A new app run: every count starts again.
    void reset();

private:
    bool _started = false;
    double _lastTime = 0.0;
    const void* _level = nullptr;
    double _quietFor = 0.0;
    double _closedFor = 0.0;
    double _inputOffFor = 0.0;
    bool _wasQuiet = false;
    bool _wasClosed = false;
    bool _wasInputOff = false;
    bool _quietReported = false;
    bool _closedReported = false;
    bool _inputReported = false;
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
