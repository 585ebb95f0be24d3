// RateUS: the star rating opened by the rate buttons of the two settings popups.
//
// Five stars, "We will be very happy with your assessment!" and a "Rate Us" button dimmed (opacity
// 150) until a rating exists. A tapped star is stored at once in "RatingGiven" (1 to 5); tapping the
// stored rating again does nothing. Confirming:
//   - one to three stars: the support view (support text, the chat link underlined, the button reads "Ok");
//     the switch is one way, and "Ok" closes the popup with the exit effect;
//   - four or five stars: "isRateUSDntAsk" is set; 0.3 s later the in-app review the first time
//     ("RateusOpenOnce" set before it is asked for), the game's store page every later time; then
//     the popup goes.
// The close button, or a tap outside the panel, resumes the screens below and removes the popup
// 0.2 s later. Every exit hides the square banner unless the parent is a SettingsPopup.
//
// Taps are ignored while an action runs on the main layer (the busy lock) and while the house-ad
// layer claims the touch. Complete once built: there is no ShowPopup. Engine thread only.
#pragma once

#include <vector>

#include "frontend/ScreenFrame.h"

class SC9Sprite;
namespace ek {
class Label;
class Sprite;
}  // namespace ek

class RateUS : public ScreenFrame {
public:
    static RateUS* create();
    static ek::Scene* createScene();
    bool init() override;
    void CreatePopup();
    void ShowDiscordPopup();
    void PopupEnter(bool) {}

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    // -1 without a rating, else the rating minus one.
    int chosenStar = -1;
    ek::Sprite* backdrop = nullptr;
    ek::Layer* mainLayer = nullptr;
    SC9Sprite* panel = nullptr;
    ek::Sprite* closeButton = nullptr;
    std::vector<ek::Sprite*> stars;
    ek::Sprite* rateButton = nullptr;
    ek::Label* rateLabel = nullptr;
    ek::Label* message = nullptr;
    ek::Label* supportText = nullptr;
    ek::Label* supportLabel = nullptr;
    ek::Label* linkLabel = nullptr;

private:
    bool parentIsSettingsPopup() const;
    void onStar(int index);
    void onRate();
    void review();
    void dismiss();
};
