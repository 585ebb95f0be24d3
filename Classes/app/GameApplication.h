// GameApplication: the one application object of the library, where the whole game is wired
// together. It sits above every screen: the core below calls the screens only through the hooks the
// launch sets (wireScreens, app/ScreenWiring.h).
//
// The platform glue creates it through the entry function (platform/android/main.cpp) and calls,
// on the engine thread: initGLContextAttrs before the surface exists; applicationDidFinishLaunching
// once, to run the start-up sequence (the screen hooks, view and design resolution, first-launch and
// new-day keys, the daily-challenge draw, the areas' seeding, the objects kept for the run, the
// promotion request, the asset pack and search path, the first scene); and the background and
// foreground routines as the app leaves and regains the screen. The launch routine always returns
// true.
//
// Background turns both volumes down to 0.000001 (not 0, and the music keeps playing) and pauses
// the engine and the effects. Foreground resumes them, brings back the volume of each sound switch
// that is on (`music`, `effect`), offers an app-open ad when the Java part paused the app (never on
// the first foreground call after load), checks for a new day (CheckNewDay), and acts on a launcher
// shortcut the Java part reported.
#pragma once

#include <string>

#include "platform/Application.h"

class GameApplication : public ek::Application {
public:
    GameApplication() = default;
    ~GameApplication() override = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};

// The tiny volume of the background routine.
inline constexpr float kBackgroundVolume = 0.000001f;

// Kept for callers that name it; does nothing.
void copyViewWiseResource(const std::string& source, const std::string& destination);
