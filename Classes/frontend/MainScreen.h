// MainScreen: the home screen.
//
// Building it marks the first run's set-up as done ("isGamePlayFirstTime"), clears "WatchAdDone",
// refreshes the daily reminders, asks for the app-update check, reads the per-level display tables
// and opens the daily bonus once on every calendar day after the one in "DailyBonusPopupDate" (the
// install day at first; an installation without the key is due one), writing that key and
// "DailyBonusPopup_<day of the month>" first. The play button leads to the area list 4.15 s
// after the tap (1.1 s, then 3.05 s of loading overlay); a title tap makes the title jump.
//
// Back key (not while a loading overlay or story pages are up): removes the child tagged 2020 (the
// settings popup or an exit confirmation) when there is one, else adds a shown ExitPopup with that
// tag, unless another popup is open (ExitPopup::ToggleOnBackKey). Engine-thread only.
#pragma once

#include "frontend/ScreenFrame.h"

namespace ek {
class Label;
class Sprite;
}  // namespace ek

class MainScreen : public ScreenFrame {
public:
    static constexpr int kPopupTag = 2020;

    // A new scene holding a freshly built home screen; the house-ad layer joins it 0.3 s later.
    static ek::Scene* createScene();
    static MainScreen* create();
    bool init() override;
    void update(float) override {}
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;
    void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event) override;
    // The home screen's voice-over hook is silent: it does nothing.
    void Start_Vocal() {}

    // Whether today's daily bonus is due: today's date lies after "DailyBonusPopupDate", or that key
    // was never written.
    static bool isDailyBonusDue();

    ek::Sprite* getPlayButton() const { return playButton; }
    ek::Sprite* getSettingsButton() const { return settingsButton; }
    ek::Sprite* getTitle() const { return title; }

private:
    void buildTitle();
    void buildCharacter();
    void buildParkedEntries();
    void openDailyBonus();
    bool tapTitle();

    ek::Sprite* settingsButton = nullptr;
    ek::Sprite* playButton = nullptr;
    ek::Sprite* background = nullptr;
    ek::Sprite* title = nullptr;
    ek::Sprite* titlePregnant = nullptr;
    ek::Sprite* titleHospital = nullptr;
    ek::Sprite* baby = nullptr;
    ek::Sprite* character = nullptr;
    ek::Sprite* supportButton = nullptr;
    ek::Label* privacyLabel = nullptr;
    ek::Sprite* moreGamesButton = nullptr;
    ek::Label* revokeLabel = nullptr;
};
