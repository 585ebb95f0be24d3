// MainLevelPopup: the area card over the area list, selling the early unlock of a locked area.
//
// The card's index k is CurrentPhase when it is built (the area number minus 1; 1 to 4 from the
// area list). It swallows every touch while it exists and shows at once, its body at 0.925. The
// touch is carried into the body's space before the buttons are tested, since the buttons are drawn
// there. Unlock with at least the price in diamonds pays it, flies ten diamonds in, counts the price
// down, tells the area list to open the area and hides 1 s later; with less it opens the diamond
// form of the not-enough popup and stays tappable. The back key does nothing here.
#pragma once

#include <array>

#include "frontend/LevelScreen.h"
#include "frontend/ScreenFrame.h"

namespace ek {
class Label;
class Sprite;
}  // namespace ek

class MainLevelPopup : public ScreenFrame {
public:
    static constexpr float kBodyScale = 0.925f;
    static constexpr int kBusyTag = 10;
    static constexpr std::array<int, 5> kPrices = LevelScreen::kUnlockPrices;
    static constexpr std::array<int, 5> kHeartThresholds = LevelScreen::kHeartThresholds;

    static ek::Scene* createScene();
    static MainLevelPopup* create();
    bool init() override;
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    // The argument is not used: the index was read in init.
    void ShowPopup(int);
    void HidePopup();
    void CompletePhase() {}

    int getIndex() const { return index; }
    int getShownPrice() const { return shownPrice; }
    ek::Node* getBody() const { return body; }
    ek::Sprite* getUnlockButton() const { return unlockButton; }
    ek::Sprite* getCloseButton() const { return closeButton; }
    ek::Label* getPriceLabel() const { return priceLabel; }
    ek::Label* getHeartCountLabel() const { return heartCountLabel; }
    ek::Label* getDescriptionLabel() const { return descriptionLabel; }

private:
    void buy();
    void flyDiamonds();
    void countDown();

    int index = 0;
    int shownPrice = 0;
    ek::Sprite* backdrop = nullptr;
    ek::Node* body = nullptr;
    ek::Sprite* board = nullptr;
    ek::Sprite* unlockButton = nullptr;
    ek::Sprite* diamondIcon = nullptr;
    ek::Label* priceLabel = nullptr;
    ek::Sprite* closeButton = nullptr;
    ek::Label* heartCountLabel = nullptr;
    ek::Label* descriptionLabel = nullptr;
};
