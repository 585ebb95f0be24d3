// ButtonPanel: the side buttons of the level grid (daily challenges, back, achievements, language,
// settings), named "ButtonPanel" so the daily-challenge popup finds it among the grid's children.
//
// The grid adds it at z 100 and the panel uses the grid's units. Every popup a button opens is added
// to the grid. The attention badge, the first child of the daily-challenge button, is decided once:
// it shows while one of today's three challenges not yet claimed in this area can be claimed.
//
// Touches are claimed but never swallowed (the grid below gets them as well). The listener is off for
// the first 2 s and for 0.3 s after a daily-challenge, back, language or settings tap; the popup of
// that tap is added when the wait ends. The language list and the settings popup are added only when
// none is open; the achievements layer is the one shared object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frontend/ScreenFrame.h"

namespace ek {
class Label;
class Sprite;
}  // namespace ek

class ButtonPanel : public ScreenFrame {
public:
    static constexpr int kDailyChallengeTag = 100000;
    static constexpr int kAchievementsTag = 999;
    static constexpr int kLanguageTag = 1001;
    static constexpr int kSettingsTag = 1003;
    static constexpr float kReopenDelay = 0.3f;

    static ek::Scene* createScene();
    static ButtonPanel* create();
    bool init() override;
    void update(float dt) override;

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    // The badge rule over today's three kinds ("DailyChallenge0" to "DailyChallenge2").
    static bool anyDailyChallengeClaimable();

    float sideOffset = 130.0f;
    ek::Sprite* dailyRays = nullptr;
    ek::Sprite* dailyButton = nullptr;
    ek::Sprite* attentionBadge = nullptr;
    ek::Sprite* labelBox = nullptr;
    ek::Label* dailyLabel = nullptr;
    ek::Sprite* backButton = nullptr;
    ek::Sprite* achievementsButton = nullptr;
    ek::Sprite* leaderboardButton = nullptr;
    ek::Sprite* languageButton = nullptr;
    ek::Sprite* settingsButton = nullptr;
    std::vector<std::string> panelTexts;

private:
    void buildButtons();
    // The touch off now; `open` runs 0.3 s later with the touch on again.
    void reopenAfter(const std::function<void()>& open);
    void tapDailyChallenges();
    void tapBack();
    void tapAchievements();
    void tapLanguage();
    void tapSettings();
};
