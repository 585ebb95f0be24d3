// demoClass: the game's one door into the app's Java part.
//
// Static operations only; the class is never instantiated. Each operation calls one static Java
// method through the engine's bridge (jni/JavaBridge.h), looked up afresh on every call, sometimes
// after testing a switch in the settings store. When the class or method is missing the operation
// makes no call and returns false, 0 or the empty string; settings and globals that it writes before
// the call are written all the same. Every operation runs on the engine thread.
#pragma once

#include <string>
#include <vector>

namespace ek {
class Node;
}

class demoClass {
public:
    demoClass() = delete;

    // Device, review, update, consent.
    static bool CheckInternetConnection();
    static void TevPromotion_ShowHomeScreenPopup(bool shown);
    static void setMultiTouchOn(bool on);
    static void SetupAppUpdate();
    static void InAppReviewOpen();
    static void RevokeConsent();
    static bool IsShowRevokeConsent();
    static void OpenNetworkSetting();
    static bool isNewVersionOfAppInstalled();
    static void getInstance();
    static void rateThisApp();
    static void MoreAppBTNOnClickListener(bool clicked);
    static void OpenGallery(const std::string& path);
    static void Open_Share_Sheet();

    // Notifications and launcher shortcuts.
    static void SetNotification(int delay, const char* title, const char* text);
    static void CancelNotification(int id);
    static void AskForNotificationPermission();
    static void AddDynamicAppShortCut(int id, const char* label);
    static void RemoveDynamicAppShortCut(int id);

    // Promotion, sound and analytics.
    static void showMoreAppWeb(const char* url);
    static float GetSoundDuration(const char* file);
    static void sendTruckDataStar(const char* event, int value);
    static void sendBBProgressionEvent(const char* a, const char* b, const char* c);
    static void sendBBEvent(const std::string& name, const std::vector<std::string>& keys,
                            const std::vector<std::string>& values);
    static void sendBBEvent(const std::string& name, const std::vector<std::string>& keys,
                            const std::vector<int>& values);

    // Asset packs.
    static void downloadAssetPack(const std::vector<std::string>& packs);
    static bool isAssetDownloading();
    static std::string getAssetPackState();
    static bool isCheckAssetsDownloaded(const std::string& pack);
    static bool DownloadSingleAssetPack(ek::Node* host, const std::string& pack, float delay);

    // Other operations without a Java call of their own.
    static bool isItemUnlock(const std::string& key);
    static void Small_Ad_Succesfully_Loaded(bool loaded);
    static bool Is_Small_Ad_Loaded();
    static std::string addPath();
    static void TakePhoto();
    static void ShowInternetMsg(ek::Node* node);

    // Ads. While an ad is being fetched the running scene holds one loading overlay (node tag
    // 3535); its waiting sequence carries action tag 879, and a request that finds it waiting is
    // dropped (a rewarded video that is not loaded yet replaces it). Every ad request closes the
    // app-open gate ("IsOpenAdNeedToDisplay") for a few seconds.
    //
    // The ad break ("GreatJob" by class name) shows the overlay 2 s before a loaded interstitial.
    static void ShowFullScreenAd(ek::Node* caller, const std::string& placement);
    // Offline: only the internet alert. Otherwise the key goes to "TempItem", and the reward
    // callback later sets the bool of that key. A video not loaded yet is asked for at once and
    // polled every 0.5 s behind the overlay, shown once loaded, or after 40 polls given up with the
    // "Ads Not Available" alert. The balloon ("Ballon") shows a loaded video after 2 s behind the
    // overlay. The reward-click event goes out only for a loaded video.
    static void showVideoAd(const std::string& item, const std::string& placement);
    // now: at once. Otherwise (back in the foreground) 0.5 s behind the overlay, when one is loaded.
    static void showAppOpenAds(bool now);
    static void loadAppOpenAds();
    static void showBannerAd();
    static void hideBannerAd();
    static void loadBannerAdsWhenNeeded(bool load);
    static void showSQBannerAd(ek::Node* caller, const std::string& placement);
    static void hideSQBannerAd();
    static void loadSQBannerAdsWhenNeeded();
    static bool isRewardVideoAvail();
    static void SetAppOpenAdsNeedToDisplay(float seconds);
    // Fits the running scene to the space left above or below a banner.
    static void ScaleMyView_Global();

    // Kept for callers that still name them; they do nothing.
    static void LoadTevPromotion();
    static void TevPromotion_ShowMoreButton();
    static void TevPromotion_HideMoreButton();
    static void Initialize_AdmobBanner();
    static void Show_Banner();
    static void Hide_Banner();
    static void Show_Small_Ad();
    static void Hide_Small_Ad();
    static void saveToGallry(const std::string& path);
    static void StartAnimation();
    static void StopAnimation();
    static void OpenCamera();
    static void CloseCamera();
    static void signIn();
    static void signOut();
    static void submitScore(int score, const char* board);
    static void showLeaderboard(const char* board);
    static void sendGameAnalytics(const char* screen, int value);
    static void My_LanguageCodeIs(int code);
    static bool isAdVisible();
    static bool isGameAvailable(const char* name);
    static float getNotchPixel();

    // Back to the state at load: the once-per-process update check may reach Java again (tests).
    static void resetOnceFlags();
};
