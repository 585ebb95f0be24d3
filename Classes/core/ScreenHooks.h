// ScreenHooks: the few calls the core makes into the screens above it. The core includes no screen;
// the application object sets every hook once at start-up (wireScreens, app/ScreenWiring.h), before
// the first scene, and tests that build screens without it call wireScreens themselves. A hook not
// set does nothing. Engine-thread only.
#pragma once

namespace ek {
class Node;
}

struct ScreenHooks {
    // Adds the house-ad layer to `parent` (the running scene when null). Set to the house ads'
    // AddLocalAdsClass (promotion/LocalAds.h); called by the scene builders of ScreenSetup and by the
    // hint overlays.
    void (*addHouseAds)(ek::Node* parent) = nullptr;
    // Releases the achievements layer kept for the run (AchivementsPopupObj, rewards/AchivementsPopup.h).
    // Set by the application next to the code that makes it; called by resetGlobals.
    void (*releaseAchievementsLayer)() = nullptr;
};

ScreenHooks& screenHooks();

// The calls themselves, each doing nothing while its hook is not set.
void addHouseAds(ek::Node* parent);
void releaseAchievementsLayer();

// The house-ad layer's square panel as demoClass's square banner sees it: the house-ad layer
// (LocalAds, promotion/LocalAds.h) is one, found in the running scene under its name "LocalAds".
class HouseAdsSquare {
public:
    virtual ~HouseAdsSquare() = default;
    virtual void showLocalSQBannerAd() = 0;
    virtual void hideLocalSQBannerAd() = 0;
};
