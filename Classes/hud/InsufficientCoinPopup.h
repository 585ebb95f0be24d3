// InsufficientCoinPopup: tells the player that a purchase needs more coins, or more diamonds, than the
// balance holds, and offers the way to the store.
//
// balanceKind 0 is the coin form (the default after the build, translated), 1 the diamond form and 2
// the toy form (their texts in English whatever the language; the toy form has the coin pictures and
// its store button opens the toy tab); set it between the build and ShowPopup. ShowPopup clears
// isOpenStorePopup (no balance strip opens the store meanwhile) and swallows touches; the board drops
// in half a second later with a shake. Close: HidePopup sets the flag again and the popup is gone 1 s
// later. Store: half a second after the tap the store opens in the popup's parent (z 10000, tag
// kStoreTag, the one already there reused) on the coin or diamond tab, and this popup removes itself
// at once. The flag stays cleared while the store shows; the store sets it again when it closes.
//
// The store's tag is not 2373: the level-start popup marks its own toy-shortage popup with 2373 and
// opens a new one only while no child carries it, so a store left there under 2373 would block every
// later shortage popup.
//
// While the popup runs an action of its own (closing, or the half second after a store tap) touches
// do nothing. It writes no settings and changes no balance.
#pragma once

#include <string>

#include "frontend/ScreenFrame.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

class StorePopup;

class InsufficientCoinPopup : public ScreenFrame {
public:
    static constexpr int kStoreTag = 2374;
    static constexpr int kStoreZ = 10000;

    static InsufficientCoinPopup* create();
    bool init() override;

    void ShowPopup();
    void HidePopup();

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    // The title of the form being shown.
    std::string getTitle() const;
    bool isShown() const { return _shown; }

    int balanceKind = 0;
    float backShift = 0.0f;
    ek::LayerColor* darkBack = nullptr;
    ek::Layer* boardLayer = nullptr;
    ek::Sprite* frame = nullptr;
    ek::Sprite* titleBox = nullptr;
    ek::Label* titleLabel = nullptr;
    ek::Label* messageLabel = nullptr;
    ek::Sprite* closeButton = nullptr;
    ek::Sprite* storeButton = nullptr;

private:
    void openStore();

    bool _shown = false;
};
