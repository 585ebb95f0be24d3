// LoadingScreen: the loading overlay laid over a screen just before the scene changes.
//
// A full-screen picture, a bar that waits 0.2 s and then fills to 100 percent in 2.5 s, an animated
// strip over it cycling ten pictures, and "Loading..." with the percentage. It takes every touch that
// reaches it and lets none through. It never changes the scene: its user adds it (at a high z, with a
// global z-order spread to its children) and replaces the scene on its own timer; the overlay ends
// with that scene, or when its user removes it.
//
// isNewFlowKeybackStop is true from init until the overlay is destroyed.
#pragma once

#include "frontend/ScreenFrame.h"
#include "scene/ProgressTimer.h"

class SC9Sprite;
namespace ek {
class Label;
class Sprite;
}  // namespace ek

class LoadingScreen : public ScreenFrame {
public:
    static constexpr float kFillDelay = 0.2f;
    static constexpr float kFillTime = 2.5f;
    static constexpr int kStripPictures = 10;

    static LoadingScreen* create();
    static ek::Scene* createScene();
    ~LoadingScreen() override;
    bool init() override;
    void update(float dt) override;

    // Fits the overlay to the window whatever its parent's scale and place (the mini games draw their
    // screens scaled).
    void AdjustPos();

    ek::Label* getPercentageLabel() const { return percentageLabel; }
    ek::ProgressTimer* getBarFill() const { return barFill; }
    ek::ProgressTimer* getStrip() const { return strip; }
    // The picture number the strip shows, 1 to 10.
    int getStripPicture() const { return stripPicture; }

private:
    void nextStripPicture();
    void refreshLabel();

    SC9Sprite* background = nullptr;
    ek::Label* percentageLabel = nullptr;
    ek::Sprite* barBack = nullptr;
    ek::ProgressTimer* barFill = nullptr;
    ek::ProgressTimer* strip = nullptr;
    int stripCounter = 0;
    int stripPicture = 1;
};

// A new overlay added to `parent` at local z `z`; a globalZ above 0 is given to it and spread to its
// children. Null, and nothing added, when the overlay or the parent is missing.
LoadingScreen* addLoadingOverlay(ek::Node* parent, int z, float globalZ);

// Leaving a mini game: a full-screen ad for `screen`, then the loading screen over it at z 1000 (moved
// into place, and drawn above it when the screen has a global z above 0).
void coverWithLoadingScreen(ek::Node* screen);
