// Desktop host: runs the library headless on the virtual clock.
//
//   desktop_host [--seconds N] [--data DIR] [--resources DIR] [--script FILE]
//
// Starts the library as the Android glue does: the entry function creates the application object,
// then its context attributes and launch routine run; background and foreground in a script call
// the application's own routines. Runs frames of 1/60 s for N seconds (default 5), keeps the game's
// data in DIR (default: host-data under the build folder), prints the log as it goes and the running
// scene's node tree at the end.
// A script plays timed inputs (touches, the back key, background and foreground, the Java part's
// callbacks, node-tree dumps); its format is described in Script.h. Without --seconds a script run
// lasts until one second after its last input.
#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Script.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "events/EventDispatcher.h"
#include "jni/CallbackRegistry.h"
#include "jni/JavaBridge.h"
#include "jni/JavaEnv.h"
#include "network/HttpClient.h"
#include "platform/Application.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace {

std::string className(const ek::Node* node) {
    int status = 0;
    char* readable = abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : typeid(*node).name();
    std::free(readable);
    return name;
}

void printTree(ek::Node* node, int depth) {
    std::printf("%*s%s tag=%d name=\"%s\" pos=(%.1f, %.1f) size=(%.1f x %.1f)%s\n", depth * 2, "",
                className(node).c_str(), node->getTag(), node->getName().c_str(), node->getPositionX(),
                node->getPositionY(), node->getContentSize().width, node->getContentSize().height,
                node->isVisible() ? "" : " hidden");
    for (ek::Node* child : node->getChildren()) printTree(child, depth + 1);
}

void runScriptEvent(const desktop::ScriptEvent& event) {
    ek::Director* director = ek::Director::getInstance();
    ek::EventDispatcher* dispatcher = director->getEventDispatcher();
    const ek::Vec2 screen = director->convertToUI(ek::Vec2(event.x, event.y));
    ek::log("desktop host: script %.2f: %s", event.time, desktop::describe(event).c_str());
    switch (event.command) {
        case desktop::ScriptCommand::Touch:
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
            if (!ek::CallbackRegistry::getInstance().invoke(event.name, event.args, &result, &error)) {
                ek::logError("desktop host: java %s: %s", event.name.c_str(), error.c_str());
            } else if (!result.empty()) {
                ek::log("desktop host: java %s returned %s", event.name.c_str(), result.c_str());
            }
            break;
        }
        case desktop::ScriptCommand::Tree:
            if (ek::Scene* scene = director->getRunningScene()) printTree(scene, 0);
            break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 5.0;
    bool secondsGiven = false;
    std::string scriptPath;
    std::string dataDir = GAME_DEFAULT_DATA_DIR;
    std::string resources = GAME_RESOURCES_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seconds" && hasValue) {
            const std::string value = argv[++i];
            if (!desktop::parseSeconds(value, seconds)) {
                std::fprintf(stderr, "%s: --seconds takes a number of seconds from 0 to %.0f, not \"%s\"\n",
                             argv[0], desktop::kMaxRunSeconds, value.c_str());
                return 2;
            }
            secondsGiven = true;
        } else if (arg == "--data" && hasValue) {
            dataDir = argv[++i];
        } else if (arg == "--resources" && hasValue) {
            resources = argv[++i];
        } else if (arg == "--script" && hasValue) {
            scriptPath = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--seconds N] [--data DIR] [--resources DIR] [--script FILE]\n",
                         argv[0]);
            return 2;
        }
    }

    desktop::Script script;
    if (!scriptPath.empty()) {
        std::string error;
        if (!desktop::loadScript(scriptPath, script, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        for (const desktop::ScriptError& e : script.errors) {
            std::fprintf(stderr, "%s:%d: %s\n", scriptPath.c_str(), e.line, e.message.c_str());
        }
        if (!script.ok()) return 2;
        if (!secondsGiven) seconds = std::max(seconds, script.endTime() + 1.0);
    }
    desktop::ScriptPlayer player(script.events);

    ek::FileUtils& files = ek::FileUtils::getInstance();
    files.setDefaultResourceRootPath(resources);
    files.setWritablePath(dataDir);

    // The Java part's media player measures sound files; here the project's length table answers.
    ek::JavaBridge::setFloatAnswerer(
        "org/stagekit/cpp/MediaManager", "getTotalDuration", [](const ek::JavaCall& call) {
            const float seconds =
                call.args.empty() ? -1.0f : ek::AudioEngine::getSoundFileLength(call.args[0].asString());
            return seconds > 0.0f ? seconds : 0.0f;
        });

    ek::Director* director = ek::Director::getInstance();
    director->getOpenGLView()->setFrameSize(1024, 768);
    {
        ek::JavaEnv env;
        ek_android_app_init(env.get());
    }
    ek::Application* app = ek::Application::getInstance();
    if (!app || !app->run()) {
        std::fprintf(stderr, "desktop host: the application did not launch\n");
        return 1;
    }

    const long frames = static_cast<long>(seconds * 60.0 + 0.5);
    for (long i = 0; i < frames; ++i) {
        for (const desktop::ScriptEvent& event : player.due(static_cast<double>(i) / 60.0))
            runScriptEvent(event);
        director->mainLoop(1.0f / 60.0f);
    }
    if (!player.finished()) {
        ek::log("desktop host: %zu script inputs come after the end of the run", player.remaining());
    }

    ek::log("desktop host: ran %ld frames (%.2f s)", frames, director->getTotalTime());
    if (ek::Scene* scene = director->getRunningScene()) printTree(scene, 0);
    ek::Settings::getInstance().flush();
    ek::HttpClient::destroyInstance();
    ek::Director::destroyInstance();
    return 0;
}
