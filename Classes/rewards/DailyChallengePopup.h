// DailyChallengePopup: today's three daily challenges of the current area, 1000 coins each, once per
// area, and the countdown to midnight.
//
// Today's kinds are "DailyChallenge0..2" (drawn at start-up). Progress is read once when the popup is
// built and capped at the kind's target: 0 Classic 50 medicines today, 1 Treatment 30 customers today
// in the area, 2 Completion the area's newest level up to 5, 3 Chronicle hearts of levels 1-5 up to
// 12, 4 Saga 200 toys today, 5 Star hearts of levels 1-10 up to 25. Today's cards stand left to right
// in kind order at x 255, 515, 775. A card at 100 percent that is not grey pays on any touch event,
// turns grey with "Claimed" and stores "IsDailyChallengeDone_<area>_<kind>".
//
// The popup removes itself once hidden, so its countdown (which writes "DailyChallengeChange" in the
// frames of second 0 of hour 23) runs only while a popup is open. The back key does nothing. Engine
// thread only.
#pragma once

#include <string>

#include "frontend/ScreenFrame.h"
#include "ui/Widget.h"

namespace ek {
class Label;
class LayerColor;
class ProgressTimer;
class Sprite;
namespace ui {
class Button;
}
}  // namespace ek

// The level grid's rule for its daily-challenge sign: some kind of today not yet claimed in
// CurrentPhase whose badge test (strictly above the target) holds.
bool isDailyChallengeSignDue();

// "%02d:%02d:%02d" of the time left until the next midnight after hour:minute:second.
std::string dailyChallengeCountdownText(int hour, int minute, int second);

class DailyChallengePopup : public ScreenFrame {
public:
    static constexpr int kKinds = 6;
    static constexpr int kReward = 1000;

    static DailyChallengePopup* create();
    static ek::Scene* createScene();
    bool init() override;

    void ShowPopup();
    void HidePopup();
    // Between ShowPopup and HidePopup.
    bool isShown() const { return shown; }
    void StartTimer();
    void ClaimButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type);

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    struct Card {
        std::string name;
        std::string description;
        std::string icon;
        int reward = kReward;
        int target = 0;
        int progress = 0;
        ek::ui::Button* button = nullptr;
        ek::Label* nameLabel = nullptr;
        ek::Sprite* iconSprite = nullptr;
        ek::Label* descriptionLabel = nullptr;
        ek::Sprite* coin = nullptr;
        ek::Label* rewardLabel = nullptr;
        ek::Sprite* badge = nullptr;
        ek::Label* progressLabel = nullptr;
        ek::Sprite* progressBack = nullptr;
        ek::ProgressTimer* bar = nullptr;
        ek::Sprite* progressFront = nullptr;
    };

    // --- state ---
    Card cards[kKinds];
    int today = 0;
    int todayKinds[3] = {-1, -1, -1};
    ek::Label* countdown = nullptr;
    ek::Sprite* countdownSprite = nullptr;
    ek::LayerColor* dim = nullptr;
    ek::Layer* content = nullptr;
    ek::Sprite* board = nullptr;
    ek::Sprite* closeButton = nullptr;
    ek::Label* title = nullptr;
    float offset = 0.0f;

private:
    bool shown = false;
    void fillKinds();
    void buildCard(int kind);
    void tintCard(int kind);
    bool isTodayKind(int kind) const;
};
