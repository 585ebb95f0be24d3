// Setting: the settings popup of the home screen.
//
// One panel with four round buttons (sound, music, the language list, the rating popup), a close
// button, the privacy-policy link and, when the platform asks for it, the consent-revocation link.
// It is the one place that stores the sound switches: the sound button flips `effect`, sets the
// effects volume to exactly 0 or 1 and stores "effect_Vol"; the music button does the same with
// `music`, the music volume and "music_Vol" (the music keeps playing, muted). Each of the two
// buttons toggles again while one tap effect runs on it; a third tap meanwhile is ignored.
//
// Complete and visible once built (the home screen adds it at z 1000, tag 2020; no ShowPopup). The
// language and rate buttons add their popup at z 100 0.25 s after the tap and lock touches for 1 s;
// the close button, or a tap outside the panel, locks touches and 0.2 s later resumes the screens
// below and removes the popup. The lock is any action running on the main layer. The house-ad layer
// may claim a touch first. No back-key listener: the home screen's back key removes tag 2020.
// Engine thread only.
#pragma once

#include "frontend/ScreenFrame.h"

class SC9Sprite;
namespace ek {
class Label;
class Sprite;
}  // namespace ek

class Setting : public ScreenFrame {
public:
    static constexpr float kPanelWidth = 897;
    static constexpr float kPanelHeight = 505;

    static Setting* create();
    static ek::Scene* createScene();
    bool init() override;
    void CreatePopup();
    void PopupEnter() {}

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    ek::Sprite* backdrop = nullptr;
    ek::Layer* mainLayer = nullptr;
    SC9Sprite* panel = nullptr;
    ek::Sprite* soundButton = nullptr;
    ek::Sprite* musicButton = nullptr;
    ek::Sprite* languageButton = nullptr;
    ek::Sprite* rateButton = nullptr;
    ek::Sprite* closeButton = nullptr;
    ek::Label* consentLabel = nullptr;
    ek::Label* privacyLabel = nullptr;

private:
    void toggle(ek::Sprite* button, int& value, bool isMusic);
    // Language or rate: `open` adds its popup 0.25 s after the tap.
    void openChild(ek::Sprite* button, bool rating);
    void close();
};
