// PauseScreen: the popup over a paused level (the HUD builds it, adds it at z 10000 and shows it).
//
// One panel: resume, leave for the level grid through the exit confirmation (built at set-up and
// shown by the level button), the settings popup (tag 5555, built once), and the music and sound
// switches, which change only the globals and the engine's volumes (off is 0.0001). It shows and
// hides at once; hiding resumes the HUD that holds it 0.007 s after the call and leaves the popup as
// a hidden, touch-deaf child. The back key does nothing. Engine-thread only.
#pragma once

#include <array>
#include <string>

#include "frontend/ScreenFrame.h"

class ExitPopup;
namespace ek {
class Label;
class LayerColor;
class Sprite;
}  // namespace ek

class PauseScreen : public ScreenFrame {
public:
    static constexpr int kSettingsTag = 5555;
    static constexpr float kOffVolume = 0.0001f;

    static PauseScreen* create();
    static ek::Scene* createScene();
    bool init() override;
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    void ShowPopup();
    void HidePopup();
    void HideMoreAppBTN() {}
    // The resume button's step: the level runs again and the popup closes.
    void ResumePlay();
    bool isShown() const { return shown; }

    ek::Sprite* getPanel() const { return panel; }
    ek::Sprite* getResumeButton() const { return resumeButton; }
    ek::Sprite* getLevelButton() const { return levelButton; }
    ek::Sprite* getOptionButton() const { return optionButton; }
    ek::Sprite* getMusicTrack() const { return musicTrack; }
    ek::Sprite* getSoundTrack() const { return soundTrack; }
    ek::Label* getMusicCaption() const { return musicCaption; }
    ExitPopup* getExitPopup() const { return exitPopup; }

private:
    struct Switch {
        ek::Sprite* track = nullptr;
        ek::Sprite* knob = nullptr;
        ek::Label* caption = nullptr;
    };
    Switch buildSwitch(const ek::Vec2& at, const char* knobFile, bool on);
    void showSwitchState(Switch& s, bool on);
    void toggle(Switch& s, int& flag, bool musicVolume);

    float sideOffset = 0.0f;
    std::array<std::string, 5> texts;
    ek::LayerColor* backdrop = nullptr;
    ek::Node* content = nullptr;
    ek::Sprite* moreGamesButton = nullptr;
    ek::Label* moreGamesCaption = nullptr;
    ek::Sprite* panel = nullptr;
    ek::Sprite* resumeButton = nullptr;
    ek::Sprite* levelButton = nullptr;
    ek::Sprite* optionButton = nullptr;
    ek::Sprite* musicTrack = nullptr;
    ek::Sprite* soundTrack = nullptr;
    ek::Label* musicCaption = nullptr;
    Switch musicSwitch;
    Switch soundSwitch;
    ExitPopup* exitPopup = nullptr;
    bool shown = false;
};
