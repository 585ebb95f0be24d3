// What the settings and rating popups share: the house-ad touch guard.
//
// Engine thread only; nothing here keeps state.
#pragma once

// True when the touch that just began landed on a visible ad of the house-ad layer: with
// "IsLocalAdsCreated" set and "IsSQBannerLoaded" not 1, the running scene's child "LocalAds" marked it.
bool HouseAdTookTouch();
