/*
 * Reads the two stored flags before it searches the running scene, and takes a missing scene or a
 * child of another type as no touch.
 */
#include "rewards/SettingsShared.h"

#include "promotion/LocalAds.h"
#include "scene/Director.h"
#include "storage/Settings.h"

bool HouseAdTookTouch() {
    ek::Settings& store = ek::Settings::getInstance();
    if (!store.getBoolForKey("IsLocalAdsCreated") || store.getIntegerForKey("IsSQBannerLoaded") == 1)
        return false;
    ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
    auto* ads = scene ? dynamic_cast<LocalAds*>(scene->getChildByName("LocalAds")) : nullptr;
    return ads && ads->isAdTouched;
}
