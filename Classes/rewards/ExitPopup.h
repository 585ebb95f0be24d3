// ExitPopup: "EXIT THE GAME", the confirmation before a running level is left.
//
// Built hidden with its owner (the pause popup keeps one as a child) and brought in with ShowPopup
// and out with HidePopup as often as needed; between uses it waits above the window, its backdrop
// transparent, swallowing no touch. Continue slides it away. Yes hands the HUD power back to the
// current area when it was chosen and not used (PowerUp 1), clears PowerUp, and 0.5 s later asks for
// an interstitial, lays the loading overlay over the screen and, 3.05 s after that, replaces the
// scene with the level grid of CurrentPhase. No result, hearts or coins are booked.
//
// Taps are ignored while any action runs on the popup itself: the 1.02 s entry, the 0.075 s exit step
// and everything after Yes, so Yes acts once.
//
// The home screen and the area list use the app form (createForApp): the same popup with a message of
// its own, whose Yes ends the app through the director. Their back key goes through
// ToggleOnBackKey, which decides by whether the popup is shown, so a dismissed popup waiting as a
// hidden child never takes a back press for nothing. With another popup up (one of the host's, or
// any shown child of the running scene but the host and the house-ad layer) it only removes the
// child tagged 2020, if any, and adds no confirmation.
//
// Its own back key does nothing (on from 1 s after the build). Engine thread only.
#pragma once

#include <string>
#include <vector>

#include "frontend/ScreenFrame.h"

namespace ek {
class Label;
class LayerColor;
class Sprite;
}  // namespace ek

class ExitPopup : public ScreenFrame {
public:
    static constexpr int kHostTag = 2020;
    static constexpr int kHostZ = 1000;

    static ExitPopup* create();
    // The confirmation before the app closes.
    static ExitPopup* createForApp();
    static ek::Scene* createScene();
    bool init() override;

    void ShowPopup();
    void HidePopup();
    bool isShown() const { return _shown; }
    bool leavesApp() const { return _leavesApp; }

    // The back key of the home screen and the area list. The host's child with kHostTag (the
    // settings popup or this confirmation) is removed at once, with the square banner hidden. With
    // none, an app-form popup is added at kHostZ and shown, unless another popup of the host is open
    // (the leave confirmation, the daily bonus, the area card, the support panel, the balloon's
    // reward popup, a shown store): then nothing happens. Always true for a host.
    static bool ToggleOnBackKey(ek::Node* host);

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    std::vector<std::string> texts;
    ek::LayerColor* backdrop = nullptr;
    ek::Layer* panel = nullptr;
    ek::Sprite* frame = nullptr;
    ek::Sprite* titleBox = nullptr;
    ek::Label* title = nullptr;
    ek::Label* message = nullptr;
    ek::Sprite* continueButton = nullptr;
    ek::Sprite* yesButton = nullptr;

private:
    void onYes();
    void leaveLevel();

    bool _leavesApp = false;
    bool _shown = false;
};
