/*
 * Fills in the core's screen hooks; the release hook does nothing when no achievements layer
 * exists.
 */
#include "app/ScreenWiring.h"

#include "core/Globals.h"
#include "core/ScreenHooks.h"
#include "promotion/LocalAds.h"
#include "rewards/AchivementsPopup.h"

void wireScreens() {
    ScreenHooks& hooks = screenHooks();
    hooks.addHouseAds = &AddLocalAdsClass;
    hooks.releaseAchievementsLayer = [] {
        if (AchivementsPopupObj) AchivementsPopupObj->release();
    };
}
