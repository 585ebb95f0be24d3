// Desktop host: runs the library headless on the virtual clock (flags: Options.h, --help).
//
// Starts the library as the Android glue does: the entry function creates the application object,
// then its context attributes and launch routine run; background and foreground in a script call
// the application's own routines. Runs frames of 1/60 s, prints the log as it goes and the running
// scene's node tree at the end. A script plays timed inputs and checks (format: Script.h).
#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>

#include "Activities.h"
#include "AppLife.h"
#include "JavaAnswers.h"
#include "NodeTree.h"
#include "Options.h"
#include "Screenshot.h"
#include "ShotCompare.h"
#include "Script.h"
#include "Soak.h"
#include "StandInNetwork.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "jni/CallbackRegistry.h"
#include "jni/JavaBridge.h"
#include "network/HttpClient.h"
#include "platform/Application.h"
#include "platform/Seams.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace {

using desktop::hasNodeNamed;
using desktop::printTree;
using desktop::showsText;

// Every log line goes to stderr as usual and is matched against the texts of the script's log checks.
class LogWatch {
public:
    // Gathers the texts of the Log checks up front, because a line is matched as it is written and
    // not kept. The sink captures this object, so the watch has to stay alive until its destructor
    // takes the sink away.
    explicit LogWatch(const std::vector<desktop::ScriptEvent>& events) {
        for (const desktop::ScriptEvent& e : events) {
            if (e.command == desktop::ScriptCommand::Expect && e.expect == desktop::ExpectKind::Log)
                _seen.emplace_back(e.args[0], false);
        }
        ek::setLogSink([this](const std::string& tag, const std::string& line) {
            // With an empty tag the first format prints that empty tag before the line, so both
            // formats take the same two arguments in the same order.
            std::fprintf(stderr, tag.empty() ? "%s%s\n" : "[%s] %s\n", tag.c_str(), line.c_str());
            // A plain substring match that sticks: once a text was found, later lines cannot clear
            // it. A text listed by two checks has two entries, and both are set by the same line.
            for (auto& [text, seen] : _seen) seen = seen || line.find(text) != std::string::npos;
        });
    }
    ~LogWatch() { ek::setLogSink({}); }
    // Answers false as well for a text that none of the script's Log checks named, since such a
    // text was not watched for.
    bool seen(const std::string& text) const {
        for (const auto& [t, s] : _seen) {
            if (t == text && s) return true;
        }
        return false;
    }

private:
    std::vector<std::pair<std::string, bool>> _seen;
};

// Empty when the check holds, else why not.
std::string failedCheck(const desktop::ScriptEvent& event, const LogWatch& watch) {
    // The meaning of the arguments depends on the kind of check: a[0] is the text, key or node
    // name looked for, and a[1] is used by Setting alone, as the expected value.
    const std::vector<std::string>& a = event.args;
    switch (event.expect) {
        case desktop::ExpectKind::Log:
            return watch.seen(a[0]) ? "" : "no log line so far contains \"" + a[0] + "\"";
        case desktop::ExpectKind::Setting: {
            ek::Settings& settings = ek::Settings::getInstance();
            // Asked first so that a key that was not stored is reported as such and is not
            // mistaken for one holding an empty text.
            if (!settings.hasKey(a[0])) return "the setting \"" + a[0] + "\" is not stored";
            const std::string value = settings.getStringForKey(a[0]);
            return value == a[1] ? ""
                                 : "the setting \"" + a[0] + "\" is \"" + value + "\", not \"" + a[1] + "\"";
        }
        case desktop::ExpectKind::Scene: {
            ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
            // Without a running scene this check fails, as Text does; the tests for null also keep
            // the tree search from being given a null scene.
            return scene && hasNodeNamed(scene, a[0]) ? "" : "the running scene has no node \"" + a[0] + "\"";
        }
        case desktop::ExpectKind::Text: {
            ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
            return scene && showsText(scene, a[0])
                       ? ""
                       : "no label shown on the running scene contains \"" + a[0] + "\"";
        }
        case desktop::ExpectKind::NoScene: {
            ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
            // The opposite of Scene in the case without a scene too: where nothing runs, no node
            // can be present, so NoScene and NoText hold.
            return scene && hasNodeNamed(scene, a[0]) ? "the running scene has a node \"" + a[0] + "\"" : "";
        }
        case desktop::ExpectKind::NoText: {
            ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
            return scene && showsText(scene, a[0]) ? "a label shown on the running scene contains \"" + a[0] + "\""
                                                   : "";
        }
    }
    return "";
}

// The wall clock the game reads. Seeded, it runs from its start with the host's frames: the director's
// time, and the frames it does not count (in the background, before a restart), as a phone's clock
// runs while the app is away. Unseeded, it is the machine's clock. Clock lines move either.
class WallClock {
public:
    // Unseeded, the wanted start is kept as a distance from the machine's clock: a start one hour
    // ahead gives an offset of 3600, and the current time gives 0. Seeded, the offset begins at 0
    // and holds just what clock lines add.
    WallClock(bool seeded, std::time_t start) : _seeded(seeded), _start(start) {
        if (!seeded) _offset = start - std::time(nullptr);
    }
    std::time_t now() const {
        if (!_seeded) return std::time(nullptr) + _offset;
        const double director = ek::Director::getInstance()->getTotalTime();
        // The two times are added before the fraction is cut off. With 10.6 s and 0.7 s the clock
        // has moved 11 s; cut separately they would give 10, and the clock would lag behind the
        // frames.
        return _start + _offset + static_cast<std::time_t>(director + _uncounted);
    }
    // Moves the offset by what is missing now, so the clock reads utc at once and runs on from
    // there. If it reads 1000 and utc is 1500, the offset grows by 500; an earlier utc shrinks it.
    void set(std::time_t utc) { _offset += utc - now(); }
    void moveBy(int64_t seconds) { _offset += static_cast<std::time_t>(seconds); }
    // After every frame: a paused director did not count it.
    void frameRan(float dt) {
        // Written as a read and a store because atomic<double> has += only from C++20 on. The two
        // steps are not one atomic update, so this relies on the host's run loop being the one
        // place that adds to the value.
        if (ek::Director::getInstance()->isPaused()) _uncounted = _uncounted + dt;
    }
    // Right after a director that ran `seconds` was ended (until then it counted them itself).
    void directorEnded(double seconds) { _uncounted = _uncounted + seconds; }

private:
    const bool _seeded;
    // Used by now() on a seeded run; otherwise the start is already contained in _offset.
    const std::time_t _start;
    // Read by the game from any thread.
    std::atomic<std::time_t> _offset{0};
    // Seconds as a double, so that single frames of 1/60 s add up instead of being rounded away.
    std::atomic<double> _uncounted{0.0};
};

// The clock the game reads; UTC local time on a seeded run.
void installClock(const WallClock& clock, bool seeded) {
    // The source keeps a reference to the clock, not a copy, so later clock lines reach the game.
    // The clock must therefore outlive the game's reads of the time; main's own local does.
    ek::TimeSource source{[&clock] { return clock.now(); }, {}};
    if (seeded) {
        // Leaves the machine's time zone out of the run: the time 0 becomes 1 January 1970, 00:00
        // on every machine. gmtime_r fills the caller's struct, so threads asking at once do not
        // share a buffer.
        source.local = [](std::time_t t) {
            std::tm out{};
            gmtime_r(&t, &out);
            return out;
        };
    }
    ek::Time::setSource(source);
}

// The seeded run's draws: one generator for every draw.
void installSeededRandom(uint32_t seed) {
    // Shared ownership keeps the generator alive inside the installed functions after this one
    // returns. The first two functions draw from this same sequence, so a draw by one shifts what
    // the other gets next.
    auto engine = std::make_shared<std::mt19937>(seed);
    // Starts from the same seed but advances separately: reseeding it through the last function,
    // or drawing from it, leaves the first sequence where it was.
    auto crandEngine = std::make_shared<std::mt19937>(seed);
    // The remainder brings a 32-bit draw into the non-negative int range: 2147483648 becomes 0 and
    // 4294967295 becomes 2147483647.
    ek::Random::setSource({[engine] { return static_cast<uint32_t>((*engine)()); },
                           [engine] { return static_cast<uint32_t>((*engine)()); },
                           [crandEngine] { return static_cast<int>((*crandEngine)() % 2147483648u); },
                           [crandEngine](unsigned s) { crandEngine->seed(s); }});
}

// The Java part's write of one of its keys: true/false as a bool, a whole number as an int, else text.
void writeJavaSetting(const std::string& key, const std::string& value) {
    ek::Settings& settings = ek::Settings::getInstance();
    char* end = nullptr;
    // The end pointer tells whether the whole text was a number: for "12a" it stops at the a, and
    // the value is stored as text. An empty value also ends at its terminator, hence the separate
    // test for it. On a platform with a 64-bit long, 3000000000 parses but is outside the int
    // range, so it too stays text.
    const long number = std::strtol(value.c_str(), &end, 10);
    if (value == "true" || value == "false") {
        settings.setBoolForKey(key, value == "true");
    } else if (!value.empty() && *end == '\0' && number >= INT_MIN && number <= INT_MAX) {
        settings.setIntegerForKey(key, static_cast<int>(number));
    } else {
        settings.setStringForKey(key, value);
    }
    settings.flush();
}

// --references: each shot held against its reference as it is written; the run fails at its end.
struct ReferenceCheck {
    // Empty means no references were asked for, which turns check into a no-op and drops the
    // summary at the end of the run.
    std::string dir;
    int compared = 0;
    int failed = 0;

    void check(const std::string& shot) {
        if (dir.empty()) return;
        // Counted before the outcome is known, so a shot with a missing or unreadable reference is
        // part of the total, and compared minus failed is the number of matches.
        ++compared;
        const desktop::ShotComparison c = desktop::compareShot(shot, dir);
        // The tests go from the most basic cause to the least: the pixel count is looked at only
        // once a reference was found and both pictures could be read. At most one failure is
        // counted per shot.
        if (!c.referenceFound) {
            ++failed;
            ek::logError("desktop host: shot %s has no reference %s", shot.c_str(), c.referencePath.c_str());
        } else if (!c.readable) {
            ++failed;
            ek::logError("desktop host: shot %s or its reference %s cannot be read", shot.c_str(),
                         c.referencePath.c_str());
        } else if (c.differing > 0) {
            ++failed;
            ek::logError("desktop host: shot %s differs from its reference %s in %ld pixels%s; difference "
                         "picture %s",
                         shot.c_str(), c.referencePath.c_str(), c.differing,
                         c.sizeDiffers ? " (the sizes differ)" : "", c.diffPath.c_str());
        } else {
            ek::log("desktop host: shot %s matches its reference", shot.c_str());
        }
    }
};
// Shared by main, which sets the folder and reads the counts, and runScriptEvent, which reports
// each written shot to it.
ReferenceCheck references;

void runScriptEvent(const desktop::ScriptEvent& event) {
    // Fetched anew for each event, because a restart ends one director and begins another; a
    // pointer kept from before would be stale.
    ek::Director* director = ek::Director::getInstance();
    ek::EventDispatcher* dispatcher = director->getEventDispatcher();
    // The dispatcher is given converted coordinates, not the script's own. Worked out for every
    // event, though just the four touch commands use it.
    const ek::Vec2 screen = director->convertToUI(ek::Vec2(event.x, event.y));
    ek::log("desktop host: script %.2f: %s", event.time, desktop::describe(event).c_str());
    switch (event.command) {
        case desktop::ScriptCommand::Touch:
            // Begin and end in one go make a tap with no frame between them. Down, Move and Up use
            // the same touch id 0, so a drag or a long press is built from them over several
            // frames.
            dispatcher->handleTouchesBegin(0, screen);
            dispatcher->handleTouchesEnd(0, screen);
            break;
        case desktop::ScriptCommand::Down:
            dispatcher->handleTouchesBegin(0, screen);
            break;
        case desktop::ScriptCommand::Move:
            dispatcher->handleTouchesMove(0, screen);
            break;
        case desktop::ScriptCommand::Up:
            dispatcher->handleTouchesEnd(0, screen);
            break;
        case desktop::ScriptCommand::Back:
            // Pressed and released at once, so listeners for either half of the key stroke hear
            // it.
            dispatcher->handleKey(ek::EventKeyboard::KeyCode::KEY_BACK, true);
            dispatcher->handleKey(ek::EventKeyboard::KeyCode::KEY_BACK, false);
            break;
        case desktop::ScriptCommand::Background:
            if (ek::Application* app = ek::Application::getInstance()) app->applicationDidEnterBackground();
            break;
        case desktop::ScriptCommand::Foreground:
            if (ek::Application* app = ek::Application::getInstance()) app->applicationWillEnterForeground();
            break;
        case desktop::ScriptCommand::Java: {
            std::string result;
            std::string error;
            // A failed call is logged and the run goes on; the script has to state an expectation
            // if the failure should end it.
            if (!ek::CallbackRegistry::getInstance().invoke(event.name, event.args, &result, &error)) {
                ek::logError("desktop host: java %s: %s", event.name.c_str(), error.c_str());
            } else if (!result.empty()) {
                ek::log("desktop host: java %s returned %s", event.name.c_str(), result.c_str());
            }
            break;
        }
        case desktop::ScriptCommand::JavaSetting:
            writeJavaSetting(event.args[0], event.args[1]);
            break;
        case desktop::ScriptCommand::Tree:
            // The director may have no running scene, in which case nothing is printed.
            if (ek::Scene* scene = director->getRunningScene()) printTree(scene, 0);
            std::fflush(stdout);  // the tree stays in its place among the log lines on stderr
            break;
        case desktop::ScriptCommand::Expect:
        case desktop::ScriptCommand::Activity:
        case desktop::ScriptCommand::JavaAnswer:
        case desktop::ScriptCommand::Clock:
        case desktop::ScriptCommand::Restart:
            break;  // run by the run loop
        case desktop::ScriptCommand::Shot: {
            std::string error;
            // A second argument, whatever it says, turns on the last parameter; its text is not
            // read here.
            if (!desktop::takeScreenshot(event.args[0], error, event.args.size() > 1)) {
                ek::logError("desktop host: shot: %s", error.c_str());
            } else {
                ek::Scene* scene = director->getRunningScene();
                ek::log("desktop host: shot written to %s at %.2f s of %s", event.args[0].c_str(), event.time,
                        scene ? desktop::screenName(scene).c_str() : "no scene");
                references.check(event.args[0]);
            }
            break;
        }
    }
}

}  // namespace

// Sets up the clock, random source, network and log watch first, then launches the application and
// plays the script frame by frame. Returns 2 when the options, folders or script are refused
// before launch, 1 when the launch, a check or a reference comparison fails, and 0 otherwise; a
// soak returns its own status.
int main(int argc, char** argv) {
    // Under a file-size limit a write past it fails with EFBIG, which the game logs, instead of
    // ending the run.
    std::signal(SIGXFSZ, SIG_IGN);
    desktop::Options options;
    std::string error;
    if (!desktop::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(desktop::helpText(argv[0]).c_str(), stdout);
        return 0;
    }
    const std::string dataDir = options.dataDir.empty() ? GAME_DEFAULT_DATA_DIR : options.dataDir;
    const std::string resources = options.resources.empty() ? GAME_RESOURCES_DIR : options.resources;
    if (!desktop::checkFolders(dataDir, resources, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 2;
    }
    double seconds = options.seconds;

    desktop::Script script;
    if (!options.scriptPath.empty()) {
        if (!desktop::loadScript(options.scriptPath, script, error)) {
            std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
            return 2;
        }
        // Java and activity lines are checked before anything is launched, so a wrong name stops
        // the run at once and not minutes in, when its line is due.
        desktop::checkJavaLines(script, [](const std::string& name, const std::vector<std::string>& args,
                                           std::string& why) {
            return ek::CallbackRegistry::getInstance().check(name, args, &why);
        });
        std::vector<std::string> activities;
        for (const desktop::ActivityKind& kind : desktop::activityKinds()) activities.push_back(kind.name);
        desktop::checkActivityLines(script, activities);
        // Prints all errors found before giving up, so a script with several bad lines can be
        // corrected in one pass.
        for (const desktop::ScriptError& e : script.errors) {
            std::fprintf(stderr, "%s:%d: %s\n", options.scriptPath.c_str(), e.line, e.message.c_str());
        }
        if (!script.ok()) return 2;
    }
    // Shots from the command line become script events, also when there is no script file. They
    // have to be added before the end time is taken and the player is built from the events.
    for (const desktop::Options::Shot& shot : options.shots) desktop::addShot(script, shot.time, shot.path);
    // Stretches the run so that late events still get their frame: with 5 seconds set and an end
    // time of 12, it lasts 13. A length given by the user is kept even if it cuts the script
    // short.
    if (!options.secondsGiven && !script.events.empty()) seconds = std::max(seconds, script.endTime() + 1.0);
    // A soak counts as seeded even without the seed flag, so it too gets the frame-driven clock
    // and the repeatable draws.
    const bool seeded = options.seeded || options.soak;
    WallClock wallClock(seeded, options.clockGiven ? options.clockStart
                                : seeded           ? desktop::defaultSeededClock()
                                                   : std::time(nullptr));
    installClock(wallClock, seeded);
    if (seeded) installSeededRandom(options.seed);
    references.dir = options.referencesDir;
    // A seeded run's requests fail on fixed frames; the soak keeps a stand-in of its own.
    desktop::StandInNetwork network;
    // Has to come before the launch, or requests sent while the application starts would go to the
    // real network.
    if (options.seeded && !options.soak) network.install();
    // Also made before the launch, so lines logged during start-up count for the script's log
    // checks.
    LogWatch watch(script.events);
    desktop::JavaAnswers javaAnswers;
    desktop::ScriptPlayer player(script.events);

    ek::FileUtils& files = ek::FileUtils::getInstance();
    files.setDefaultResourceRootPath(resources);
    files.setWritablePath(dataDir);

    // The Java part's media player measures sound files; here the project's length table answers.
    ek::JavaBridge::setFloatAnswerer(
        "org/stagekit/cpp/MediaManager", "getTotalDuration", [](const ek::JavaCall& call) {
            // The -1 stands for a call without an argument and is turned into 0 by the next line,
            // as is any length that is not positive.
            const float seconds =
                call.args.empty() ? -1.0f : ek::AudioEngine::getSoundFileLength(call.args[0].asString());
            return seconds > 0.0f ? seconds : 0.0f;
        });

    // A soak replaces the run loop below: the script's events and the number of seconds worked out
    // above are not used.
    if (options.soak) {
        const int status =
            desktop::runSoak({options.soakSeconds, options.seed}, [](ek::Node* node) { printTree(node, 0); });
        ek::HttpClient::destroyInstance();
        ek::Director::destroyInstance();
        return status;
    }

    if (!desktop::launchApp()) {
        std::fprintf(stderr, "desktop host: the application did not launch\n");
        return 1;
    }
    ek::Director* director = ek::Director::getInstance();

    const auto shutDown = [&network] {
        desktop::endApp(network);
    };
    // Adding a half before the cut rounds to the nearest frame: 2.01 s is 120.6 frames and gives
    // 121. It also keeps a product that lands just under a whole number from losing a frame.
    const long frames = static_cast<long>(seconds * 60.0 + 0.5);
    bool inBackground = false;
    for (long i = 0; i < frames; ++i) {
        // Events run ahead of the frame they are due in; frame 90 asks for those due at 1.5 s. The
        // time comes from the frame number, so rounding errors do not build up over a long run.
        for (const desktop::ScriptEvent& event : player.due(static_cast<double>(i) / 60.0)) {
            // Remembered for Restart, which sends the application to the background itself unless
            // the script has already done so.
            if (event.command == desktop::ScriptCommand::Background) inBackground = true;
            if (event.command == desktop::ScriptCommand::Foreground) inBackground = false;
            // Handled here and not in runScriptEvent because the clock is a local of main; Restart
            // and JavaAnswer are here for the same kind of reason.
            if (event.command == desktop::ScriptCommand::Clock) {
                ek::log("desktop host: script %.2f: %s", event.time, desktop::describe(event).c_str());
                if (event.clockBy) {
                    wallClock.moveBy(event.clock);
                } else {
                    wallClock.set(static_cast<std::time_t>(event.clock));
                }
                continue;
            }
            if (event.command == desktop::ScriptCommand::Restart) {
                ek::log("desktop host: script %.2f: %s", event.time, desktop::describe(event).c_str());
                // A phone ends an app that has left the foreground.
                if (!inBackground) ek::Application::getInstance()->applicationDidEnterBackground();
                // The application launched below starts in the foreground, so a second restart
                // must send it to the background again.
                inBackground = false;
                // Read before the director is ended, as its count goes with it. Handed to the wall
                // clock afterwards, it keeps time from jumping back: after 40 s the new director
                // starts at 0 and the clock adds the 40.
                const double ran = director->getTotalTime();
                desktop::endApp(network);
                wallClock.directorEnded(ran);
                desktop::closeStore();
                if (!desktop::launchApp()) {
                    std::fprintf(stderr, "desktop host: the application did not launch again\n");
                    return 1;
                }
                // The old pointer belonged to the director that was ended; the remaining events
                // and frames need the new one. Events still due in this frame go on in the new
                // launch.
                director = ek::Director::getInstance();
                continue;
            }
            if (event.command == desktop::ScriptCommand::JavaAnswer) {
                ek::log("desktop host: script %.2f: %s", event.time, desktop::describe(event).c_str());
                javaAnswers.set(event.args[0], event.args[1]);
                continue;
            }
            if (event.command != desktop::ScriptCommand::Expect && event.command != desktop::ScriptCommand::Activity) {
                runScriptEvent(event);
                continue;
            }
            // Stays empty when the activity opened or the check held; any text in it ends the run
            // below.
            std::string failure;
            if (event.command == desktop::ScriptCommand::Activity) {
                ek::log("desktop host: script %.2f: %s", event.time, desktop::describe(event).c_str());
                if (!desktop::openActivity(event.args[0], failure)) failure = "activity " + event.args[0] + ": " + failure;
            } else {
                failure = failedCheck(event, watch);
            }
            // The first failure ends the run. The node tree is printed before the shutdown, while
            // the scene it describes still exists.
            if (!failure.empty()) {
                std::fprintf(stderr, "%s:%d: at %.2f s: %s\n", options.scriptPath.c_str(), event.line,
                             event.time, failure.c_str());
                if (ek::Scene* scene = director->getRunningScene()) printTree(scene, 0);
                shutDown();
                return 1;
            }
            ek::log("desktop host: script line %d holds: %s", event.line, desktop::describe(event).c_str());
        }
        network.answerDue(i);
        javaAnswers.answerDue(i);
        // A fixed step, however long the frame really took, so the game's time depends on the
        // number of frames alone.
        director->mainLoop(1.0f / 60.0f);
        wallClock.frameRan(1.0f / 60.0f);
    }
    // Inputs left over are merely logged, but a check left over fails the run below, since a check
    // that did not run has proved nothing.
    if (!player.finished()) {
        ek::log("desktop host: %zu script inputs come after the end of the run", player.remaining());
    }
    if (player.checksLeft() > 0) {
        std::fprintf(stderr, "%s: checks left unrun: %zu, timed after the end of the run at %.2f s\n",
                     options.scriptPath.c_str(), player.checksLeft(), seconds);
        shutDown();
        return 1;
    }

    // The two figures can differ: of 600 frames with 120 spent paused, the director counted 8 s.
    // After a restart its time covers the last launch alone.
    ek::log("desktop host: ran %ld frames (%.2f s)", frames, director->getTotalTime());
    if (ek::Scene* scene = director->getRunningScene()) printTree(scene, 0);
    shutDown();
    // Differing shots do not stop the run when they are taken; they are judged here, so one run
    // reports all of them. With 5 compared and 1 failed it prints 4 of 5 and returns 1.
    if (!references.dir.empty()) {
        std::fflush(stdout);  // after the node tree, on a line of its own
        std::fprintf(stderr, "desktop host: %d of %d shots match their references\n",
                     references.compared - references.failed, references.compared);
        if (references.failed > 0) return 1;
    }
    return 0;
}
