// DailyBonusPopup: the daily login reward, eight day boxes of the streak's block of eight days.
//
// Building moves the streak: "CurrentDayCount" + 1 when today's day of the month is exactly one more
// than "DailyBonusDate" and the date of the last build ("DailyBonusStreakDate", yyyymmdd, when stored)
// is yesterday's, else 1; both become today's. For streak n, today's box is
// (n - 1) % 8 of block (n - 1) / 8, and box i pays block x 80 + 10 x i + 10 coins. A tap on today's
// box or one before it pays that box once, flies the coins and removes the popup 1.5 s later; later
// boxes pay nothing. The close button pays nothing. The back key does nothing. The popup carries its
// own balance strip (ScorePanel, z 100), where the paid coins show. Engine thread only.
#pragma once

#include <vector>

#include "frontend/ScreenFrame.h"

class ScorePanel;

namespace ek {
class Label;
class LayerColor;
class Sprite;
}  // namespace ek

class DailyBonusPopup : public ScreenFrame {
public:
    static DailyBonusPopup* create();
    static ek::Scene* createScene();
    bool init() override;

    void ShowPopup();
    void HidePopup();

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    // Box b of streak n: the day number and the coins it shows.
    static int dayOfBox(int streak, int box);
    static int coinsOfBox(int streak, int box);

    // --- state ---
    int streak = 1;
    int todayBox = 0;
    std::vector<ek::Sprite*> boxes;
    std::vector<ek::Label*> dayLabels;
    std::vector<ek::Label*> coinLabels;
    ek::LayerColor* dim = nullptr;
    ek::Layer* content = nullptr;
    ek::Sprite* board = nullptr;
    ek::Sprite* closeButton = nullptr;
    ek::Label* title = nullptr;
    ScorePanel* scorePanel = nullptr;
    float offset = 0.0f;

private:
    void advanceStreak();
    void buildBox(int i);
};
