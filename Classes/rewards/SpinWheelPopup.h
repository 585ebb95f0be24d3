// SpinWheelPopup: the reward wheel of the level grid, eight segments, one free spin and one more
// spin for a rewarded video.
//
// A spin draws its stop: target = rotation + 1800 + 360 x (r1 % 6) + 45 x (r2 % 8) with two
// arc4random draws, books the prize of segment (target % 360) / 45 (the table in the .cpp) at once
// and turns the wheel there in 6 s; then CheckPrize shows the booked prize (its log line and fly-in)
// and the one-more-spin button shows. On a level grid the grid's strip leaves the booked prize out
// until CheckPrize and then shows the new balance at once. Its tap asks for the "OneMoreSpin"
// video and polls the flag every frame; the grant parks the button and makes the spin available
// again, so an opening gives at most two spins. The flag stays set until that spin's tap, which
// clears it in one flush with the spin's prize (a closing without the spin clears it alone), so a
// kill in between leaves the spin to the next wheel's video button. The spin label's opacity marks
// the spin: 255 available, 254 used.
//
// The close button works while neither the dim layer nor the wheel runs an action; the popup removes
// itself 1 s after HidePopup. The back key does nothing. isOpenStorePopup is false while the wheel
// shows and true once it hides. Engine thread only.
#pragma once

#include "frontend/ScreenFrame.h"

namespace ek {
class Label;
class LayerColor;
class Sprite;
}  // namespace ek
class MasterHintAnimation;
class ScorePanel;

class SpinWheelPopup : public ScreenFrame {
public:
    static SpinWheelPopup* create();
    static ek::Scene* createScene();
    bool init() override;

    void ShowPopup();
    void HidePopup();
    // Shows the prize the spin's tap booked; books nothing.
    void CheckPrize();
    void CheckMoreSpinAvailabel();

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    // The prize of a stop index 0 to 7: coins or diamonds (both 0 for a blank).
    struct Prize {
        int coins;
        int diamonds;
    };
    static Prize prizeAt(int index);

    // --- state ---
    int diamondPrizes[3] = {0, 0, 0};
    int coinPrizes[3] = {0, 0, 0};
    float targetAngle = 0.0f;
    ek::LayerColor* dim = nullptr;
    ek::Layer* panel = nullptr;
    MasterHintAnimation* hint = nullptr;
    ek::Sprite* board = nullptr;
    ek::Sprite* closeButton = nullptr;
    ek::Sprite* wheel = nullptr;
    ek::Sprite* spinButton = nullptr;
    ek::Label* spinLabel = nullptr;
    ek::Sprite* moreSpinButton = nullptr;

    Prize booked{0, 0};             // booked at the spin's tap, shown by CheckPrize
    bool extraSpinGranted = false;  // the video paid for a spin not yet made

private:
    void startSpin();
    Prize stopPrize() const;
    void bookPrize();
    // Clears the video's flag of a granted spin, which is then spun or given up.
    void endExtraSpinGrant();
    ScorePanel* gridStrip() const;
};
