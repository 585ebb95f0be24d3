#include "promotion/LocalAds.h"

#include "core/TapTests.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {
constexpr int kLocalAdsZ = 999999999;
constexpr float kLocalAdsGlobalZ = 200.0f;
}  // namespace

LocalAds* LocalAds::create() {
    return ek::createWithInit<LocalAds>();
}

bool LocalAds::init() {
    if (!ek::Layer::init()) return false;
    setName("LocalAds");
    return true;
}

void LocalAds::showLocalSQBannerAd() {}

void LocalAds::hideLocalSQBannerAd() {}

void AddLocalAdsClass(ek::Node* parent) {
    ek::Scene* running = ek::Director::getInstance()->getRunningScene();
    if (running && running->getChildByName("LocalAds")) return;
    if (!ek::Settings::getInstance().getBoolForKey("isLocalAdsShow")) return;
    if (!parent) parent = running;
    if (!parent) return;
    LocalAds* ads = LocalAds::create();
    if (!ads) return;
    parent->addChild(ads, kLocalAdsZ);
    ads->setGlobalZOrder(kLocalAdsGlobalZ);
    applyGlobalZOrderToChildren(ads);
}
