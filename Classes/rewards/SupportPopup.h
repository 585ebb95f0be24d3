// SupportPopup: the invitation to the maker's community chat, from the home screen's community button.
//
// Under "SUPPORT" a short message, the invitation link as text and "Join", which opens the link and
// closes the popup; the close button only closes. Either closes 0.4 s after its tap and takes no
// further tap meanwhile (a 0.5 s lock on the backdrop); taps during the first 0.3 s are ignored. The
// link text itself does not react. Complete once built (the home screen adds it at z 1000; no
// ShowPopup); nothing is stored. The back key does nothing (on from 1 s after the build). Engine
// thread only.
#pragma once

#include "frontend/ScreenFrame.h"

namespace ek {
class Label;
class Sprite;
}  // namespace ek

class SupportPopup : public ScreenFrame {
public:
    static SupportPopup* create();
    static ek::Scene* createScene();
    bool init() override;
    void Create_PlayArea();
    void PauseMethod() {}
    void Touch_Method(float t);
    void Touch_Enable() { EnableTouch(); }
    void Touch_Disable() { DisableTouch(); }
    void Entry_Sound();

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;
    void onTouchesEnded(ek::Touch* touch, ek::Event* event) override;

    ek::Sprite* backdrop = nullptr;
    ek::Layer* contentLayer = nullptr;
    ek::Sprite* back = nullptr;
    ek::Sprite* joinButton = nullptr;
    ek::Sprite* closeButton = nullptr;
    ek::Label* title = nullptr;
    ek::Label* linkLabel = nullptr;
    ek::Label* message = nullptr;

private:
    void closeAfter(ek::Sprite* button, bool join);
};
