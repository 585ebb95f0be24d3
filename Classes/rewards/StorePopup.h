// StorePopup: the store, three tabs (coins 100, diamonds 1100, toys 2100) of item boxes in
// horizontal lists, each tab's item 0 free for a rewarded video.
//
// A host creates it, adds it, then calls ShowPopup and one of the Open...Store calls; building has
// already started the opening once. Closing only hides it (the host keeps it). isOpenStorePopup is
// false while the store shows and true again from HidePopup, so the balance strips below never open
// a second store and work again once this one closes.
//
// Free items. A tap on item 0 asks the bridge for the tab's video ("CoinBestValue",
// "DiamondBestValue", "ToyBestValue") and polls the three flags every frame, in that order, paying the
// first one set (300 coins, 5 diamonds or 10 toys with ten daily saga points) and stopping the poll.
// A payment restarts the shared five-minute wait "Coin" (Refills.h) and clears "TimeOver_Coin"; the
// store on screen stays available, and stores built during the next 300 s show the three free items
// grey, disabled, with a clock (tag 5555) counting the time left down each second. A wait stamped
// after now (a December payment read in January, a clock set back) frees the items at once and
// restarts the wait from now. Engine thread only.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "frontend/ScreenFrame.h"
#include "ui/Widget.h"

namespace ek {
class Label;
class LayerColor;
class Sprite;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui
}  // namespace ek

class StorePopup : public ScreenFrame {
public:
    static constexpr int kCoinTab = 100;
    static constexpr int kDiamondTab = 1100;
    static constexpr int kToyTab = 2100;
    static constexpr int kRaysTag = 360;
    static constexpr int kBadgeTag = 100;
    static constexpr int kClockTag = 5555;

    static StorePopup* create();
    static ek::Scene* createScene();
    bool init() override;

    void ShowPopup();
    void HidePopup();
    // Between ShowPopup and HidePopup.
    bool isShown() const { return shown; }
    // The tag of the open tab (kCoinTab, kDiamondTab, kToyTab), -1 before one opens.
    int getTab() const { return openTabTag; }
    void OpenCoinStore();
    void OpenDiamondStore();
    void OpenToyStore();
    void CloseTabs();
    void CreateItemButton(int tabTag, const std::string& amount, const std::string& text);

    void CoinButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type);
    void DiamondButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type);
    void ToysButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type);
    void CheckPurchases();
    void UpdateTimer(bool resting);

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    struct Tab {
        int tag = 0;
        std::vector<std::string> amounts;
        std::vector<std::string> texts;
        ek::ui::ScrollView* list = nullptr;
        bool swept = false;
        std::vector<ek::ui::Button*> items;
        ek::Sprite* button = nullptr;
    };

    // --- state ---
    float offset = 130.0f;
    ek::LayerColor* backdrop = nullptr;
    ek::Layer* panel = nullptr;
    ek::Sprite* board = nullptr;
    ek::Sprite* closeButton = nullptr;
    ek::Sprite* highlight = nullptr;
    ek::Label* title = nullptr;
    std::vector<std::string> titles;
    int itemSpacing = 295;
    Tab tabs[3];
    int countdownMinutes = 0;
    int countdownSeconds = 0;
    // The wall-clock second whose tick shows 00:00 and frees the items.
    std::time_t freeItemsDue = 0;

    // The tab of a tab tag (null for any other number).
    Tab* tabOf(int tabTag);
    ek::ui::Button* freeItem(int tabTag);

private:
    bool shown = false;
    int openTabTag = -1;
    void openTab(int index);
    void itemPressed(int tabTag, ek::Ref* sender, ek::ui::Widget::TouchEventType type);
    void tick();
    void showCountdown();
};
