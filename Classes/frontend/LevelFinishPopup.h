// LevelFinishPopup: the result layer a play area lays over its scene when a level ends.
//
// The area builds it (create), adds it at z 10000 with tag 11111 and calls ShowPopup once with its
// HUD's coin-bar percentage cut to an int. Above 50 percent the level passes: a pass of the area's
// newest level unlocks the next one, and every pass wins one diamond, stored with the unlock in one
// flush as the popup opens and flown in at 4 s. The level's coins
// were booked by the HUD during play: the coin flight (3 s on a pass, 2 s on a fail) books nothing.
// The bar fills to the percentage in (percentage / 100) s from 1.5 s and lights a heart where its lit
// end reaches one; the popup stores no hearts. "LevelFinish_HeartEffect" = CurrentLevel tells the
// level grid which level's hearts to play in.
//
// Buttons (taps do nothing while the content runs an action, from the pop-in to the way out): the
// level button and the next button go back to the grid 3.55 s after the tap (loading overlay and an
// interstitial); replay goes back 0.5 s after the tap with isReplayTapped set, so the grid reopens the
// level-start popup. A way out taken before 4 s flies the diamond in first. The video offer
// ("DoubleCoiner") books the level's coins once more, in the flush that clears the flag; the coin row
// and the balance strip then count the bonus in one coin per step. The grant is paid once, and the
// reward polls stop with it.
#pragma once

#include <string>
#include <vector>

#include "frontend/ScreenFrame.h"

class ScorePanel;
namespace ek {
class PictureSet;
class Label;
class LayerColor;
class ProgressTimer;
class Sprite;
}  // namespace ek

class LevelFinishPopup : public ScreenFrame {
public:
    static constexpr int kRewardPollTag = 7301;
    static constexpr float kRewardPollStep = 0.1f;

    static LevelFinishPopup* create();
    static ek::Scene* createScene();
    bool init() override;
    void update(float dt) override;

    // The percent of the level's coin target reached, 0 to 100; the result sequence runs once.
    void ShowPopup(int percent);
    void HidePopup();
    // Per-frame heart check while the bar runs.
    void FillStars(float dt);
    // The fly-ins; they book nothing. The point is not used.
    void addCoinEffect2(ek::Node* parent, ek::Vec2 point = ek::Vec2::ZERO);
    void addDimaondEffect2(ek::Node* parent, ek::Vec2 point = ek::Vec2::ZERO);

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    bool isShown() const { return shown; }
    bool isPassed() const { return shown && percentage > 50.0f; }
    int getLevel() const { return level; }
    int getPercentage() const { return static_cast<int>(percentage); }
    int getLevelCoins() const { return levelCoins; }
    int getServed() const { return served; }
    int getDiamondReward() const { return diamondReward; }
    bool isDiamondBooked() const { return diamondBooked; }
    bool isDoubleCoinsGranted() const { return doubleCoinsGranted; }

    // --- state ---
    ScorePanel* balanceStrip = nullptr;
    float sideOffset = 0.0f;
    int level = 0;
    float percentage = 100.0f;
    int target = 0;
    int levelCoins = 0;
    int tips = 0;
    int served = 0;
    int levelCustomers = 0;
    int diamondReward = 0;
    int counter = 0;
    float fraction = 1.0f;
    float durationFactor = 1.0f;

    // --- nodes ---
    ek::LayerColor* dimLayer = nullptr;
    ek::Layer* content = nullptr;
    ek::Sprite* ray = nullptr;
    ek::Sprite* board = nullptr;
    ek::Label* title = nullptr;
    ek::Label* levelLabel = nullptr;
    ek::Sprite* barBack = nullptr;
    ek::ProgressTimer* bar = nullptr;
    ek::Sprite* barCoin = nullptr;
    ek::Sprite* scoreBox = nullptr;
    ek::Label* coinRow = nullptr;
    ek::Label* tipsRow = nullptr;
    ek::Label* customersRow = nullptr;
    ek::Label* diamondRow = nullptr;
    ek::Sprite* coinBox = nullptr;
    ek::Sprite* videoButton = nullptr;
    ek::Sprite* customerBox = nullptr;
    ek::Sprite* diamondBox = nullptr;
    ek::Sprite* character = nullptr;
    ek::Sprite* levelButton = nullptr;
    ek::Sprite* replayButton = nullptr;
    ek::Sprite* nextButton = nullptr;
    ek::Sprite* bigHearts[3] = {};
    ek::Sprite* smallHearts[3] = {};
    std::vector<std::string> texts;

private:
    ek::RefPtr<ek::PictureSet> laterPictures;
    void buildBalanceStrip();
    void buildContent();
    void readLevel();
    void startBarRun();
    void countCustomers();
    void countDiamonds();
    void lightHeart(int i);
    // Books the diamond (with the unlock, as the popup opens); showDiamond flies it in once.
    void bookDiamond();
    void showDiamond();
    void showCoinRow(int coins);

    void tapLevelButton();
    void tapReplay();
    void tapNext();
    void tapVideo();
    void pollReward();
    void coinStep();
    // The way out of the level and next buttons: overlay, interstitial, the grid 3.05 s later.
    void leaveThroughOverlay();
    // The button waits run on the content node (the popup itself when it has none).
    ek::Node* wayOutTimer();

    bool shown = false;
    bool diamondBooked = false;
    bool diamondShown = false;
    bool doubleCoinsGranted = false;
    bool leaving = false;
};
