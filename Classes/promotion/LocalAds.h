// LocalAds: the house-ad layer, and AddLocalAdsClass, which puts one on a scene.
//
// Minimal for now: the layer carries its node name "LocalAds" (pauseRecursive and the square-banner
// calls find it by that name) and builds no banner yet, so showing and hiding the house square
// banner do nothing. The house-ads issue fills in the banners and their rotation.
#pragma once

#include "scene/Layer.h"

class LocalAds : public ek::Layer {
public:
    static LocalAds* create();
    bool init() override;

    // Show or hide the house square banner when one has been built.
    void showLocalSQBannerAd();
    void hideLocalSQBannerAd();
};

// Adds the house-ad layer at most once per scene: nothing when the running scene already has a child
// named "LocalAds" or the setting "isLocalAdsShow" is false; otherwise the layer goes to `parent`
// (the running scene when null) at z 999999999, with global z 200 for it and its children.
void AddLocalAdsClass(ek::Node* parent);
