// UnlockLevelPopup: the "Congratulations" popup that pays the reward balloon's video.
//
// PauseMethod freezes the screen below (its parent and grandparent; the house-ad layer runs on),
// draws the reward (100 coins, or 10 diamonds when arc4random() is odd), credits it at once
// (addTotalCoins or addTotalDiamond; the balloon makes that durable together with the clearing of
// its video's flag) and shows it beside the square banner. The first tap anywhere flies five icons
// to the HUD counter and closes 0.5 s later, input off meanwhile; the frozen screen shows the new
// balance when it thaws. Only the balloon builds it. Engine thread only.
#pragma once

#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

namespace ek {
class Sprite;
}

class UnlockLevelPopup : public ek::Layer {
public:
    static UnlockLevelPopup* create();
    ~UnlockLevelPopup() override;
    void update(float dt) override;
    bool init() override;
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event);
    void onTouchesMoved(ek::Touch* touch, ek::Event* event);
    void onTouchesEnded(ek::Touch* touch, ek::Event* event);

    void HW1CreatePopup();
    void PauseMethod(int slot);

    // --- state ---
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::Sprite* dim = nullptr;
    ek::Sprite* claimButton = nullptr;
    ek::Layer* mainLayer = nullptr;
    bool isCoins = true;
    int amount = 100;
    ek::Sprite* rewardPicture = nullptr;

private:
    void close();
};
