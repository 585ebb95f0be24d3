// LevelStartPopup: the popup over the level grid that starts a level of the current area.
//
// It shows what level CurrentLevel of area CurrentPhase asks for (customers, coin target, time), the
// toy fee, three power-up slots and the watch-to-play button. The level grid builds it after setting
// CurrentLevel, adds it at z 100 and calls ShowPopup once; init does not show it, so the entry runs
// one time. Taps are ignored while the body still runs its entry or exit.
//
// Starting: play takes 5 toys, one at a time 0.6 s to 1.0 s after the tap, and needs at least 10
// (else the not-enough popup, tag 2373, one at a time); a rewarded video ("WatchToPlay") starts free.
// Odd levels then show the story pages (which call Navigate when they end); even levels the loading
// overlay, and Navigate 3 s later. Navigate opens the area's play scene on the next frame. A level
// starts once per popup, whichever way.
//
// Slots: the powers the area has unlocked (tested 3, 4, 2, 1, 0), shuffled when two or more, fill
// the slots from the left. A slot with a count offers "Use"; slot 0 without one offers a video
// ("PowerUp11") that adds one; slots 1 and 2 without one sell one for 4 diamonds. One power can be
// chosen per popup: its count is taken at once and all slots turn grey.
//
// Video grants are polled; each flag is cleared before its request, so a grant left from an earlier
// request never counts for a new one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frontend/ScreenFrame.h"

namespace ek {
class Label;
class LayerColor;
class Sprite;
}  // namespace ek

// A uniform draw in [0, bound): the slot shuffle's only source of chance.
using SlotPick = std::function<uint32_t(uint32_t bound)>;

// The power ids the three slots show, left to right (at most three are used).
std::vector<int> powersForSlots(const SlotPick& pick);
// The process's draw: a 32-bit Mersenne Twister seeded once from the random device. A test installs
// a scripted draw; an empty function puts the real one back.
void setSlotPick(SlotPick pick);
const SlotPick& slotPick();

class LevelStartPopup : public ScreenFrame {
public:
    static constexpr int kSlots = 3;

    static LevelStartPopup* create();
    static ek::Scene* createScene();
    bool init() override;

    // The entry: the dim layer fades in, the body scales in, the elements pop in one by one.
    void ShowPopup();
    // The exit; at its end the popup stops swallowing touches and removes itself.
    void HidePopup();
    // Marks the level's start time and, for areas 1 to 5, replaces the scene with the area's play
    // scene on the next frame.
    void Navigate();

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    bool isLevelStarting() const { return levelStarting; }

    // --- figures ---
    int customers = 5;
    int coinsTarget = 15;
    int minutes = 3;
    int seconds = 0;
    int toyFee = 5;
    std::vector<int> unlockedPowers;  // in slot order
    std::vector<std::string> lockMessages;

    // --- nodes ---
    ek::LayerColor* dimLayer = nullptr;
    ek::Layer* body = nullptr;
    ek::Sprite* board = nullptr;
    ek::Label* title = nullptr;
    ek::Sprite* infoPanels[3] = {};  // customers, coins, timer
    ek::Label* captions[3] = {};
    ek::Label* values[3] = {};
    ek::Sprite* boostersBox = nullptr;
    ek::Sprite* slots[kSlots] = {};
    ek::Sprite* badges[kSlots] = {};
    ek::Label* badgeLabels[kSlots] = {};
    ek::Sprite* pricePanels[kSlots] = {};
    ek::Sprite* diamondIcons[kSlots] = {};
    ek::Label* priceLabels[kSlots] = {};
    ek::Sprite* usePanels[kSlots] = {};
    ek::Sprite* hintBubble = nullptr;
    ek::Label* hintLabel = nullptr;
    ek::Sprite* character = nullptr;
    ek::Sprite* playButton = nullptr;
    ek::Sprite* watchButton = nullptr;
    ek::Sprite* closeButton = nullptr;
    ek::Sprite* toyIcon = nullptr;
    ek::Label* feeLabel = nullptr;
    ek::Label* playLabel = nullptr;

private:
    void readFigures();
    void buildLayout();
    void buildSlot(int slot);
    void fillSlot(int slot);
    void showCount(int slot);

    void tapPlay();
    void tapWatch();
    void tapSlot(int slot);
    void useSlot(int slot);
    void offerSlotVideo(int slot);
    void buySlot(int slot);
    void tapPanel(int panel);
    void showHint(ek::Node* at, const std::string& text);
    bool hintShownAt(const ek::Node* node) const;

    // Steps after the fee or the video: the story pages or the overlay.
    void openLevel(bool interstitial);
    void takeFee();
    void checkWatchGrant();
    void checkPowerGrant(int slot);

    bool shown = false;
    bool levelStarting = false;
};
