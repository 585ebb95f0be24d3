// SplashScreen: the first scene of every start.
//
// Set-up does the once-a-run housekeeping: the version check (the version counts as changed when the
// stored previous version is not empty and is not found inside the current one) with the asset packs
// re-requested or their folders added to the search paths, the first start's defaults, the sound
// switches, the home music 0.5 s later and the launcher shortcuts. Then it waits for the Java part to
// report the ads loaded (each of "IsBannerLoaded", "IsSQBannerLoaded" and, while they are wanted,
// "IsAppOpenLoaded" and "IsFullAdLoaded" at 1 or 2), or for the wait to be over: offline or with no
// start ad flow at the 5-s step, else "startadswaittime" seconds after set-up. 3 s after the wait the
// story opens by itself ("startadflow" off) or the Start button shows. Start leads to the story
// 3.25 s after the tap, or on a first run ("isGamePlayFirstTime" off) to the language list.
//
// No back key. Engine-thread only.
#pragma once

#include "frontend/ScreenFrame.h"

class SC9Sprite;
namespace ek {
class Sprite;
}

class SplashScreen : public ScreenFrame {
public:
    static constexpr float kAdStepDelay = 5.0f;
    static constexpr float kAfterWait = 3.0f;

    // A new scene holding the splash screen; null when it cannot be built.
    static ek::Scene* createScene();
    static SplashScreen* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    // Whether the previous version no longer counts as this one.
    static bool versionChanged(const std::string& current, const std::string& previous);
    // The two flags that live for the process run (a pack download asked for, the start app-open
    // step done); false when the process starts.
    static bool packDownloadRequested();
    static bool startAppOpenDone();
    static void resetRunFlags();

    bool isWaitOver() const { return waitOver; }
    ek::Node* getMainLayer() const { return mainLayer; }
    SC9Sprite* getStartButton() const { return startButton; }
    ek::Sprite* getSpinner() const { return spinner; }

private:
    void checkAssetPacks();
    void writeFirstStart();
    void restoreSoundSwitches();
    void buildVisuals();
    void registerShortcuts();
    void adStep();
    // Stops the update and every action of the screen.
    void stopWaiting();
    void openStory(float delay);
    void startFirstStep();

    SC9Sprite* background = nullptr;
    ek::Node* mainLayer = nullptr;
    SC9Sprite* appIcon = nullptr;
    ek::Sprite* spinner = nullptr;
    SC9Sprite* startButton = nullptr;
    bool waitOver = false;
};
