/*
 * Keeps one shared hook table and sends both calls through it, skipping a hook that is null.
 */
#include "core/ScreenHooks.h"

ScreenHooks& screenHooks() {
    static ScreenHooks hooks;
    return hooks;
}

void addHouseAds(ek::Node* parent) {
    if (screenHooks().addHouseAds) screenHooks().addHouseAds(parent);
}

void releaseAchievementsLayer() {
    if (screenHooks().releaseAchievementsLayer) screenHooks().releaseAchievementsLayer();
}
