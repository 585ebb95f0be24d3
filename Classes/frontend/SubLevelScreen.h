// SubLevelScreen: the level grid of the area CurrentPhase names.
//
// Thirty level buttons on three pages of ten (levels 10p + 1 to 10p + 5 in the upper row), two
// paging arrows, the side button panel, the balance strip, the rewarded balloon and the mini-game
// button. A button is open below the area's newest level; a locked one shows, darkened, the picture
// of what its level unlocks (the first entry of the area's item table that unlocks there). The
// newest level (capped at 30 for the grid) pops in with a ray and a shine.
//
// Entry: input is off for 2.2 s and the background runs a 2-s wait (taps meanwhile do nothing).
// The page in view follows CurrentLevel (11 to 20 page 1, 21 on page 2). The heart marker
// "LevelFinish_HeartEffect" is read once and reset to -1: that level's hearts play in from 2 s.
// After a replay (isReplayTapped) the level-start popup opens at once; otherwise the lucky wheel
// opens once a day on levels 5, 12, 16, 22, 25 and 30. The rating prompt opens once for each newest
// level that is a multiple of 9, for all areas together. A power 1 bought for the last level and
// not played is given back.
//
// Taps: an arrow reacts at opacity 255 only, and not while the grid still moves; an open level sets
// CurrentLevel, switches all input off and opens the level-start popup 0.5 s later; a locked level
// is not claimed at all. The mini-game button leaves for the picker 3.35 s after its tap.
#pragma once

#include <string>
#include <vector>

#include "frontend/ScreenFrame.h"

class ButtonPanel;
class LevelStartPopup;
class ScorePanel;
namespace ek {
class ClippingNode;
class Label;
class Sprite;
namespace ui {
class Button;
}
}  // namespace ek

class SubLevelScreen : public ScreenFrame {
public:
    static constexpr int kLevels = 30;
    static constexpr int kLevelsPerPage = 10;
    static constexpr int kAchievementsTag = 999;
    static constexpr int kRatingTag = 555;

    static ek::Scene* createScene();
    static SubLevelScreen* create();
    bool init() override;
    void update(float dt) override;

    // The picture of the first item of the area's table that unlocks exactly at `level`, or "".
    std::string GetIconName(int level) const;
    // Opens the level-start popup of CurrentLevel at z 100.
    void openLevelStartPopup();

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;
    void onTouchesEnded(ek::Touch* touch, ek::Event* event) override;

    // While the background runs an action, taps do nothing.
    bool isBusy() const;

    float sideOffset = 130.0f;
    int totalHearts = 0;
    int pageIndex = 0;
    int newestLevel = 1;
    // The marker read at entry (-1 when none).
    int heartEffectLevel = -1;

    ek::Sprite* background = nullptr;
    ek::Sprite* titleBox = nullptr;
    ek::Label* titleLabel = nullptr;
    ek::Sprite* heartBox = nullptr;
    ek::Label* heartLabel = nullptr;
    ek::Sprite* nextArrow = nullptr;
    ek::Sprite* previousArrow = nullptr;
    ek::Layer* levelContainer = nullptr;
    std::vector<ek::Sprite*> levelButtons;
    std::vector<ek::Sprite*> numberPictures;
    std::vector<ek::Sprite*> heartBacks;
    std::vector<ek::Sprite*> hearts[3];
    std::vector<ek::Sprite*> itemPictures;
    ek::ClippingNode* shineClip = nullptr;
    ek::Sprite* shine = nullptr;
    ek::Sprite* ray = nullptr;
    std::vector<std::string> areaTitles;
    ButtonPanel* buttonPanel = nullptr;
    LevelStartPopup* levelStartPopup = nullptr;
    std::vector<int> itemIds;
    std::vector<std::string> itemPictureNames;
    ek::ui::Button* miniGameButton = nullptr;
    ScorePanel* scorePanel = nullptr;

private:
    void readArea();
    void fillItemTable();
    void buildHeader();
    void buildLevelButtons();
    void buildLevelButton(int index);
    void playHeartIn(ek::Sprite* heart, int k);
    void highlightNewest();
    void buildArrows();
    void buildPanels();
    void showPageOfCurrentLevel();
    void buildMiniGameButton();
    void luckyWheelGate();
    void ratingGate();
    void purgeCaches();

    void tapArrow(bool next);
    void tapLevel(int index);
    void tapMiniGames();
};
