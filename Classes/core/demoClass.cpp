#include "core/demoClass.h"

#include "scene/Node.h"

bool demoClass::CheckInternetConnection() { return false; }
void demoClass::TevPromotion_ShowHomeScreenPopup(bool) {}
void demoClass::setMultiTouchOn(bool) {}
void demoClass::SetupAppUpdate() {}
void demoClass::InAppReviewOpen() {}
void demoClass::RevokeConsent() {}
bool demoClass::IsShowRevokeConsent() { return false; }
void demoClass::OpenNetworkSetting() {}
bool demoClass::isNewVersionOfAppInstalled() { return false; }
void demoClass::getInstance() {}
void demoClass::rateThisApp() {}
void demoClass::MoreAppBTNOnClickListener(bool) {}
void demoClass::OpenGallery(const std::string&) {}
void demoClass::Open_Share_Sheet() {}
void demoClass::SetNotification(int, const char*, const char*) {}
void demoClass::CancelNotification(int) {}
void demoClass::AskForNotificationPermission() {}
void demoClass::AddDynamicAppShortCut(int, const char*) {}
void demoClass::RemoveDynamicAppShortCut(int) {}
void demoClass::showMoreAppWeb(const char*) {}
float demoClass::GetSoundDuration(const char*) { return 0.0f; }
void demoClass::sendTruckDataStar(const char*, int) {}
void demoClass::sendBBProgressionEvent(const char*, const char*, const char*) {}
void demoClass::sendBBEvent(const std::string&, const std::vector<std::string>&, const std::vector<std::string>&) {}
void demoClass::sendBBEvent(const std::string&, const std::vector<std::string>&, const std::vector<int>&) {}
void demoClass::downloadAssetPack(const std::vector<std::string>&) {}
bool demoClass::isAssetDownloading() { return false; }
std::string demoClass::getAssetPackState() { return std::string(); }
bool demoClass::isCheckAssetsDownloaded(const std::string&) { return false; }
bool demoClass::DownloadSingleAssetPack(ek::Node*, const std::string&, float) { return false; }
bool demoClass::isItemUnlock(const std::string&) { return false; }
void demoClass::Small_Ad_Succesfully_Loaded(bool) {}
bool demoClass::Is_Small_Ad_Loaded() { return false; }
std::string demoClass::addPath() { return std::string(); }
void demoClass::TakePhoto() {}
void demoClass::ShowInternetMsg(ek::Node*) {}
void demoClass::ShowFullScreenAd(ek::Node*, const std::string&) {}
void demoClass::showVideoAd(const std::string&, const std::string&) {}
void demoClass::showAppOpenAds(bool) {}
void demoClass::loadAppOpenAds() {}
void demoClass::showBannerAd() {}
void demoClass::hideBannerAd() {}
void demoClass::loadBannerAdsWhenNeeded(bool) {}
void demoClass::showSQBannerAd(ek::Node*, const std::string&) {}
void demoClass::hideSQBannerAd() {}
void demoClass::loadSQBannerAdsWhenNeeded() {}
bool demoClass::isRewardVideoAvail() { return false; }
void demoClass::SetAppOpenAdsNeedToDisplay(float) {}
void demoClass::ScaleMyView_Global() {}
void demoClass::LoadTevPromotion() {}
void demoClass::TevPromotion_ShowMoreButton() {}
void demoClass::TevPromotion_HideMoreButton() {}
void demoClass::Initialize_AdmobBanner() {}
void demoClass::Show_Banner() {}
void demoClass::Hide_Banner() {}
void demoClass::Show_Small_Ad() {}
void demoClass::Hide_Small_Ad() {}
void demoClass::saveToGallry(const std::string&) {}
void demoClass::StartAnimation() {}
void demoClass::StopAnimation() {}
void demoClass::OpenCamera() {}
void demoClass::CloseCamera() {}
void demoClass::signIn() {}
void demoClass::signOut() {}
void demoClass::submitScore(int, const char*) {}
void demoClass::showLeaderboard(const char*) {}
void demoClass::sendGameAnalytics(const char*, int) {}
void demoClass::My_LanguageCodeIs(int) {}
bool demoClass::isAdVisible() { return false; }
bool demoClass::isGameAvailable(const char*) { return false; }
float demoClass::getNotchPixel() { return 0.0f; }
