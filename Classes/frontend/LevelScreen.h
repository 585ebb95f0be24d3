// LevelScreen: the area list, five area cards on a horizontal scroll list.
//
// An area is locked while its "setMainLevelLock_<area>" is true. Building the list opens every area
// whose threshold the heart total of all five areas has reached (60, 120, 180 and 220 for areas 2 to
// 5); nothing here ever locks an area again. A locked card shows its threshold, a hint bubble and an
// early unlock for 120, 150, 200 or 250 diamonds (the area card, MainLevelPopup). A tap on an open
// area opens its level grid 1 s later; the mini-game button opens the picker after the loading
// overlay; the home button asks to leave (MSExitPopup). Buttons act on their touch-end event.
//
// Back key (not while a loading overlay is up): removes the child tagged 2020 when there is one,
// else adds a new ExitPopup with that tag in its hidden starting state. Engine-thread only.
#pragma once

#include <array>
#include <string>

#include "frontend/ScreenFrame.h"
#include "ui/Widget.h"

namespace ek {
class Label;
class Sprite;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui
}  // namespace ek

class LevelScreen : public ScreenFrame {
public:
    static constexpr int kAreaCount = 5;
    static constexpr int kExitTag = 2020;
    static constexpr int kCardTag = 999;
    // Heart total and early-unlock price (diamonds) of areas 1 to 5; the area card sells at these.
    static constexpr std::array<int, kAreaCount> kHeartThresholds = {0, 60, 120, 180, 220};
    static constexpr std::array<int, kAreaCount> kUnlockPrices = {0, 120, 150, 200, 250};
    static const std::array<const char*, 11> kAreaTexts;

    static ek::Scene* createScene();
    static LevelScreen* create();
    bool init() override;
    void update(float) override {}
    void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event) override;

    // The heart total of the five areas.
    static int totalHearts();
    // Opens, for good, every area whose threshold `total` has reached.
    static void unlockByHearts(int total);

    void LevelButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type);
    void LockButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type);
    void DiamondButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type);
    void HomeButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type);
    // Opens area index + 1 on the spot (index 0 to 4).
    void LevelUnlockDiamondusingDiamond(int index);

    ek::ui::ScrollView* getScrollList() const { return scrollList; }
    ek::ui::Button* getAreaButton(int i) const { return areaButtons.at(i); }
    ek::ui::Button* getLockPlate(int i) const { return lockPlates.at(i); }
    ek::ui::Button* getUnlockButton(int i) const { return unlockButtons.at(i); }
    ek::Sprite* getLockBadge(int i) const { return lockBadges.at(i); }
    ek::Sprite* getHeartPlate(int i) const { return heartPlates.at(i); }
    ek::Label* getHintLabel(int i) const { return hintLabels.at(i); }
    ek::Sprite* getHintBubble(int i) const { return hintBubbles.at(i); }
    ek::Label* getTotalLabel() const { return totalLabel; }
    ek::ui::Button* getHomeButton() const { return homeButton; }
    ek::ui::Button* getMiniGameButton() const { return miniGameButton; }

private:
    void buildCard(int i);
    void showOpen(int i);
    void onMiniGame();

    float sideOffset = 0.0f;
    ek::Node* container = nullptr;
    ek::Sprite* background = nullptr;
    ek::ui::ScrollView* scrollList = nullptr;
    ek::Sprite* totalPlate = nullptr;
    ek::Label* totalLabel = nullptr;
    std::array<ek::ui::Button*, kAreaCount> areaButtons{};
    std::array<ek::Sprite*, kAreaCount> heartPlates{};
    std::array<ek::ui::Button*, kAreaCount> lockPlates{};
    std::array<ek::Sprite*, kAreaCount> lockBadges{};
    std::array<ek::Sprite*, kAreaCount> hintBubbles{};
    std::array<ek::Label*, kAreaCount> hintLabels{};
    std::array<ek::ui::Button*, kAreaCount> unlockButtons{};
    ek::ui::Button* homeButton = nullptr;
    ek::ui::Button* miniGameButton = nullptr;
};
