// SettingsPopup: the tabbed settings of the level grid and of the pause popup.
//
// Three tabs: settings (music, sound and notification switches, the maker's store page, the rating
// popup, the achievements list), community (the maker's four social pages) and support (terms and
// privacy, one document). The host adds it (the level grid at z 1000 with tag 1003, the pause popup
// to itself at z 10001 with tag 5555) and calls ShowPopup; the close button calls HidePopup, which
// removes it about 0.52 s later. Tab 0 opens every time.
//
// The switches flip `music`, `effect` or `notifications` 0.125 s after the tap and set the music or
// effects volume to 1 or 0.0001; they store nothing, so the next start reads the home settings'
// stored choice again. Inside the pause popup the music and sound rows are out of sight (the pause
// popup has its own) and the panel stands at (80, 40) at scale 0.9; elsewhere at (270, 40) at 0.87.
//
// Taps are ignored for the first second after ShowPopup and while an action runs on the backdrop or
// the settings content; a button ignores taps while its own tap effect runs, so one tap opens one
// link. The notification row, the leaderboard and the sign-in button are built out of reach. The back
// key does nothing (on from 1 s after the build). Engine thread only.
//
// In a play area the build adopts AchivementsPopupObj at z kAchievementsZ. The achievements button
// shows it where it is attached when that host is on the running screen (the level grid holds it
// above this popup); otherwise it adopts it first, so a tap always shows the list over the panel.
#pragma once

#include <string>
#include <vector>

#include "frontend/ScreenFrame.h"

namespace ek {
class Label;
class LayerColor;
class Sprite;
}  // namespace ek

// The notification switch's state; nothing else reads it.
extern int notifications;  // 1

class SettingsPopup : public ScreenFrame {
public:
    static constexpr int kGridTag = 1003;
    static constexpr int kPauseTag = 5555;
    static constexpr int kAchievementsZ = 100000;

    struct Switch {
        ek::Sprite* sprite = nullptr;
        ek::Sprite* knob = nullptr;
        ek::Label* state = nullptr;
        ek::Label* title = nullptr;
        int* value = nullptr;
    };
    enum SwitchId { MusicSwitch, SoundSwitch, NotificationSwitch };
    enum SocialId { Facebook, X, YouTube, Instagram };

    static SettingsPopup* create();
    static ek::Scene* createScene();
    bool init() override;
    void update(float) override {}

    void ShowPopup();
    void HidePopup();
    void OpenTab(int tab);
    void checkisSignin();

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    std::vector<std::string> texts;
    float offset = 0;
    ek::LayerColor* backdrop = nullptr;
    ek::Layer* panelLayer = nullptr;
    ek::Sprite* panelPicture = nullptr;
    ek::Sprite* tabs[3] = {};
    ek::Label* tabLabels[3] = {};
    ek::Sprite* closeButton = nullptr;
    ek::Layer* content[3] = {};
    Switch switches[3];
    ek::Sprite* storePageButton = nullptr;
    ek::Sprite* rateButton = nullptr;
    ek::Sprite* leaderboardButton = nullptr;
    ek::Sprite* achievementsButton = nullptr;
    ek::Sprite* signInButton = nullptr;
    ek::Label* signInLabel = nullptr;
    ek::Sprite* social[4] = {};
    ek::Sprite* termsButton = nullptr;
    ek::Sprite* privacyButton = nullptr;

private:
    bool inPausePopup() const;
    void buildSettingsTab();
    void buildCommunityTab();
    void buildSupportTab();
    void showAchievements();
    void tapSwitch(Switch& item);
    void toggleStep(Switch& item, bool isMusic, bool isSound);
    // The button is on the open tab's visible layer and is not running its own tap.
    bool ready(ek::Node* button, int tab) const;
};
