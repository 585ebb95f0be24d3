// RateUsPopup: the level grid's own "Do you like this game?" prompt.
//
// At most once per milestone for the whole game: OpenAtMilestone puts it up when the newest unlocked
// level n of CurrentPhase is a multiple of 9 and "Level%d" of n is unset, storing "Level%d" = 1
// before the prompt is built (whichever area reaches 9, 18 or 27 first uses that milestone up). Its
// pulsing "Rate us" button hides it and 0.5 s later opens the game's store page; the close button
// only hides it. Every tap on a button runs its branch (no busy lock). After HidePopup the prompt
// stays a hidden child of the grid. The back key does nothing (on from 1 s after the build). Engine
// thread only.
#pragma once

#include "frontend/ScreenFrame.h"

namespace ek {
class Label;
class LayerColor;
class Sprite;
}  // namespace ek

class RateUsPopup : public ScreenFrame {
public:
    static constexpr int kGridTag = 555;
    static constexpr int kGridZ = 100000;

    static RateUsPopup* create();
    static ek::Scene* createScene();
    bool init() override;
    void ShowPopup();
    void HidePopup();

    // The level grid's milestone rule; true when a prompt was added to `grid` and shown.
    static bool OpenAtMilestone(ek::Node* grid);
    static bool isMilestoneDue(int newestLevel);

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    float offset = 0;
    ek::LayerColor* backdrop = nullptr;
    ek::Layer* panel = nullptr;
    ek::Sprite* star = nullptr;
    ek::Label* question = nullptr;
    ek::Sprite* rateButton = nullptr;
    ek::Sprite* closeButton = nullptr;
};
