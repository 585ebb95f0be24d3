/*
 * Forwards the game's requests to static methods of the Java activity, ad and media classes, and
 * does the engine-side work around them. Settings are the shared state: switches decide whether a
 * request goes to Java, and loaded flags choose between showing an ad now, waiting or giving up.
 * Ads that need a wait put a tagged overlay on the running scene and drive it with a tagged
 * action, which lets a later request detect the earlier one. Those paths also switch app-open ads
 * off for a short time. Delayed work runs as node actions, so it depends on a node to carry it.
 */
#include "core/demoClass.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "actions/Actions.h"
#include "base/Log.h"
#include "core/AlertPopup.h"
#include "core/AppOpen_Loading.h"
#include "core/AssetDownload.h"
#include "core/Globals.h"
#include "core/ScreenHooks.h"
#include "core/TapTests.h"
#include "jni/JavaBridge.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/RenderTexture.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

using ek::JavaBridge;

namespace {

// The Java classes the bridge reaches.
const char* const kActivity = "org/stagekit/cpp/AppActivity";
const char* const kTev = "org/stagekit/lib/TevActivity";
const char* const kMedia = "org/stagekit/cpp/MediaManager";
const char* const kSurface = "org/stagekit/lib/StagekitGLSurfaceView";
const char* const kJni = "com/harnwick/stagekit/jni/AndroidJNI";

const char* const kVoid = "()V";
const char* const kBool = "()Z";
const char* const kString = "(Ljava/lang/String;)V";

const int kAlertTag = 6565;
const int kAssetPopupTag = 9876;
const int kInternetAlertTag = 555;
// Marks the 0.2 s wait before the internet alert exists. Together with the alert's own tag it
// covers the whole time in which a second request must be ignored.
const int kInternetAlertAction = 888;
const int kOverlayTag = 3535;
// Carried by the overlay's waiting action, whether a sequence or the video polling; overlayWaiting
// looks for it and pollVideo stops the action by it.
const int kOverlayWaitAction = 879;
// 40 polls at 0.5 s make a wait of 20 s before the request gives up.
const int kVideoPolls = 40;
const float kSquareBannerShift = 270.0f;

// Lasts as long as the process and is not saved, so the update question can come again after a
// restart.
bool s_appUpdateAsked = false;

ek::Settings& settings() {
    return ek::Settings::getInstance();
}

// Asks whether the Java side has the method at all, so that a caller can skip the call when it is
// absent.
bool hasStaticMethod(const char* className, const char* method, const char* signature) {
    ek::JavaMethodInfo info;
    return JavaBridge::getStaticMethodInfo(info, className, method, signature);
}

ek::Scene* runningScene() {
    return ek::Director::getInstance()->getRunningScene();
}

// Gives the node and every node below it the same global z-order, so the popup draws and takes
// touches above everything else.
void spreadGlobalZOrder(ek::Node* node, float z) {
    node->setGlobalZOrder(z);
    applyGlobalZOrderToChildren(node);
}

// Returns null when the popup cannot be created, so callers test the result before placing it. A
// null text leaves the popup's own wording. The z-order is spread last because it reaches the
// children present at that moment.
AlertPopup* addAlert(ek::Node* parent, int tag, const char* text, float globalZ) {
    AlertPopup* alert = AlertPopup::create();
    if (!alert) return nullptr;
    parent->addChild(alert, 1000, tag);
    if (text) alert->SetTextName(text, 0);
    spreadGlobalZOrder(alert, globalZ);
    return alert;
}

void addAssetPopup(ek::Node* host) {
    AssetDownload* popup = AssetDownload::create();
    if (!popup) return;
    host->addChild(popup, 1000, kAssetPopupTag);
    // 100 puts this popup below the alerts and overlays that use 199.
    spreadGlobalZOrder(popup, 100.0f);
}

// The step is an action of the node, so pausing the node holds the step back as well.
void runAfter(ek::Node* node, float delay, std::function<void()> step) {
    node->runAction(
        ek::Sequence::create(ek::DelayTime::create(delay), ek::CallFunc::create(std::move(step))));
}

// The class name of a caller as the run-time type information gives it, unmangled.
std::string className(const ek::Node* node) {
    // Tested first because typeid on a dereferenced null pointer throws. With a live node it gives
    // the run-time class, not ek::Node.
    if (!node) return std::string();
    const char* mangled = typeid(*node).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

std::string placementName(const ek::Node* caller, const std::string& placement) {
    // An explicit placement wins; the caller's class name is used when the placement is empty.
    const std::string name = placement.empty() ? className(caller) : placement;
    ek::log("ClassName======>%s", name.c_str());
    return name;
}

// Chooses between the two sets of Java show methods, for interstitials and for videos alike.
bool isOnlyIS() {
    return settings().getBoolForKey("IsOnlyISAds");
}

bool isAssetPackEnabled() {
    return settings().getBoolForKey("IsAssetPackEnable");
}

bool isVideoLoaded() {
    return settings().getIntegerForKey("isRVideoLoaded") == 1;
}

// An overlay still runs its waiting sequence: a second request sees that one is in progress.
bool overlayWaiting(ek::Scene* scene) {
    ek::Node* overlay = scene->getChildByTag(kOverlayTag);
    // An overlay without this action does not count as waiting; callers then remove it and add a
    // new one.
    return overlay && overlay->getActionByTag(kOverlayWaitAction);
}

// The overlay sits 270 further right while the square banner takes the left of the screen.
void placeOverlay(ek::Node* overlay) {
    const float shift = settings().getBoolForKey("IsSQBannerShown") ? kSquareBannerShift : 0.0f;
    overlay->setPosition(WidthAdjust + shift, HeightAdjust);
}

AppOpen_Loading* addOverlay(ek::Scene* scene) {
    AppOpen_Loading* overlay = AppOpen_Loading::create();
    if (!overlay) return nullptr;
    scene->addChild(overlay, 1000, kOverlayTag);
    placeOverlay(overlay);
    // Done after the overlay is in the scene and placed, and before it enters; nodes added to it
    // later do not get this order from here.
    spreadGlobalZOrder(overlay, 199.0f);
    overlay->setLbldescText("Ad is Loading...");
    overlay->PopupEnter(false, false);
    return overlay;
}

// Runs the overlay's waiting sequence: `delay`, then `show` with the label turned to
// "Please Wait...", then 0.5 s, then the overlay goes.
void runOverlayShow(AppOpen_Loading* overlay, float delay, std::function<void()> show) {
    auto* wait = ek::Sequence::create({ek::DelayTime::create(delay),
                                       ek::CallFuncN::create([show = std::move(show)](ek::Node* target) {
                                           // The ad is requested before the label changes. The
                                           // cast makes sure that the target really is an overlay
                                           // with that label.
                                           show();
                                           if (auto* loading = dynamic_cast<AppOpen_Loading*>(target)) {
                                               loading->setLbldescText("Please Wait...");
                                           }
                                       }),
                                       ek::DelayTime::create(0.5f), ek::RemoveSelf::create(true)});
    // Without this tag overlayWaiting would miss the running sequence, and a second request would
    // replace the overlay and start another show.
    wait->setTag(kOverlayWaitAction);
    overlay->runAction(wait);
}

void showInterstitialNow() {
    // The setting is read at the moment of showing, so a change during the overlay's wait still
    // takes effect.
    JavaBridge::callStaticVoidMethod(kTev, isOnlyIS() ? "showISInterstitialAd" : "showInterstitialAd", kVoid);
}

void sendRewardClick(const std::string& item) {
    JavaBridge::callStaticVoidMethod(kTev, "sendGameAnalyticsEventRewardClick", kString, {item});
}

void showVideoNow() {
    JavaBridge::callStaticVoidMethod(kTev, isOnlyIS() ? "showISVideoAd" : "showVideoAd", kVoid);
}

// One 0.5-s poll of a waiting video request; `polls` counts the polls made so far.
void pollVideo(ek::Node* overlay, int poll) {
    // This runs inside an action of the overlay, and removeFromParent may drop the last other
    // reference; the extra one keeps the node alive until the function returns.
    ek::RefPtr<ek::Node> keep(overlay);
    if (isVideoLoaded()) {
        overlay->stopActionByTag(kOverlayWaitAction);
        // With the video loaded and an empty placement, an online call goes straight to the reward
        // click and the Java show, without a new overlay. The item comes from TempItem, where the
        // first request saved it.
        demoClass::showVideoAd(settings().getStringForKey("TempItem"), "");
        overlay->removeFromParent();
        return;
    }
    // Polls 1 to 39 return here and wait for the next round; poll 40 removes the overlay and shows
    // the alert.
    if (poll < kVideoPolls) return;
    overlay->stopActionByTag(kOverlayWaitAction);
    overlay->removeFromParent();
    if (ek::Scene* scene = runningScene()) {
        if (AlertPopup* alert =
                addAlert(scene, kAlertTag, "Ads Not Available, Please Try After Sometime!", 199.0f)) {
            alert->setPosition(WidthAdjust, HeightAdjust);
        }
    }
}

}  // namespace

// --- device, review, update, consent ---

bool demoClass::CheckInternetConnection() {
    return JavaBridge::callStaticBooleanMethod(kActivity, "isInternetConnected", kBool);
}

void demoClass::TevPromotion_ShowHomeScreenPopup(bool shown) {
    JavaBridge::callStaticVoidMethod(kActivity, shown ? "mainScreenTrue" : "mainScreenFalse", kVoid);
}

void demoClass::setMultiTouchOn(bool on) {
    JavaBridge::callStaticVoidMethod(kSurface, on ? "multitouchon" : "multitouchoff", kVoid);
}

void demoClass::SetupAppUpdate() {
    if (s_appUpdateAsked) return;
    // Set before the call, so a repeat is stopped whatever the Java side does.
    s_appUpdateAsked = true;
    JavaBridge::callStaticVoidMethod(kActivity, "SetupAppUpdate", kVoid);
}

void demoClass::InAppReviewOpen() {
    // App-open ads are held back for 2.5 s from just before the review request.
    SetAppOpenAdsNeedToDisplay(2.5f);
    JavaBridge::callStaticVoidMethod(kActivity, "InAppReviewApp", kVoid);
}

void demoClass::RevokeConsent() {
    JavaBridge::callStaticVoidMethod(kActivity, "showRevokeConsentMSG", kVoid);
}

bool demoClass::IsShowRevokeConsent() {
    return JavaBridge::callStaticBooleanMethod(kActivity, "isShowRevokeConsentPrivacy", kBool);
}

void demoClass::OpenNetworkSetting() {
    JavaBridge::callStaticVoidMethod(kActivity, "openNetworkSetting", kVoid);
}

bool demoClass::isNewVersionOfAppInstalled() {
    // A Java side without this method reports false, and the call itself is not attempted.
    if (!hasStaticMethod(kActivity, "CheckInstalledAppVersion", kBool)) return false;
    const bool installed = JavaBridge::callStaticBooleanMethod(kActivity, "CheckInstalledAppVersion", kBool);
    ek::log("CheckInstalledAppVersion==========%u", installed ? 1u : 0u);
    return installed;
}

void demoClass::getInstance() {
    JavaBridge::callStaticVoidMethod(kActivity, "getInstance", kVoid);
}

void demoClass::rateThisApp() {
    JavaBridge::callStaticVoidMethod(kJni, "rateThisApp", kVoid);
}

void demoClass::MoreAppBTNOnClickListener(bool) {
    JavaBridge::callStaticVoidMethod(kActivity, "MoreAppBTNOnClickListenerF", kVoid);
}

void demoClass::OpenGallery(const std::string& path) {
    JavaBridge::callStaticVoidMethod(kActivity, "OpenGallery", kString, {path});
}

void demoClass::Open_Share_Sheet() {
    SetAppOpenAdsNeedToDisplay(2.5f);
}

// --- notifications and launcher shortcuts ---

void demoClass::SetNotification(int delay, const char* title, const char* text) {
    // The player's switch stops new reminders here; CancelNotification has no such test, so
    // existing ones can still be removed.
    if (settings().getBoolForKey("NotificationRemove")) return;
    JavaBridge::callStaticVoidMethod(kActivity, "SetNotificationDetails",
                                     "(Ljava/lang/String;Ljava/lang/String;I)V", {title, text, delay});
}

void demoClass::CancelNotification(int id) {
    JavaBridge::callStaticVoidMethod(kActivity, "CancelNotification", "(I)V", {id});
}

void demoClass::AskForNotificationPermission() {
    JavaBridge::callStaticVoidMethod(kActivity, "AskForNotificationPermission", kVoid);
}

void demoClass::AddDynamicAppShortCut(int id, const char* label) {
    // The Java method takes the label first and the id second, the reverse of this function's
    // parameters. The argument list must follow the signature string.
    JavaBridge::callStaticVoidMethod(kActivity, "addDynamicShortcut", "(Ljava/lang/String;I)V", {label, id});
}

void demoClass::RemoveDynamicAppShortCut(int id) {
    JavaBridge::callStaticVoidMethod(kActivity, "removeDynamicShortcut", "(I)V", {id});
}

// --- promotion, sound and analytics ---

void demoClass::showMoreAppWeb(const char* url) {
    if (!settings().getBoolForKey("isMoreAppShowFromConfig")) return;
    JavaBridge::callStaticVoidMethod(kTev, "openMoreAppUrl", kString, {url});
}

float demoClass::GetSoundDuration(const char* file) {
    // A null name becomes an empty one before the lookup. Java receives the resolved path, not the
    // bare file name.
    const std::string fullPath = ek::FileUtils::getInstance().fullPathForFilename(file ? file : "");
    ek::log("fullPath===%s", fullPath.c_str());
    return JavaBridge::callStaticFloatMethod(kMedia, "getTotalDuration", "(Ljava/lang/String;)F", {fullPath});
}

void demoClass::sendTruckDataStar(const char* event, int value) {
    // The empty string stands in for a null event because %s must not be given a null pointer.
    ek::log("Event : %s", event ? event : "");
    JavaBridge::callStaticVoidMethod(kActivity, "sendFirebaseEventStar", "(Ljava/lang/String;I)V",
                                     {event, value});
}

void demoClass::sendBBProgressionEvent(const char* a, const char* b, const char* c) {
    JavaBridge::callStaticVoidMethod(kTev, "sendBBProgressionEvent",
                                     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", {a, b, c});
}

void demoClass::sendBBEvent(const std::string& name, const std::vector<std::string>& keys,
                            const std::vector<std::string>& values) {
    // Keys and values travel as two parallel arrays. The signature must name both element types;
    // the overload below differs in sending an int array.
    JavaBridge::callStaticVoidMethod(kTev, "sendBBEvent",
                                     "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V",
                                     {name, keys, values});
}

void demoClass::sendBBEvent(const std::string& name, const std::vector<std::string>& keys,
                            const std::vector<int>& values) {
    JavaBridge::callStaticVoidMethod(kTev, "sendBBEvent", "(Ljava/lang/String;[Ljava/lang/String;[I)V",
                                     {name, keys, values});
}

// --- asset packs ---

void demoClass::downloadAssetPack(const std::vector<std::string>& packs) {
    if (!isAssetPackEnabled()) return;
    // Progress and the cancel flag are cleared before the request, so the new download does not
    // start with values left from an earlier one.
    DW_Percentage = 0;
    isDownloadCancel = false;
    JavaBridge::callStaticVoidMethod(kActivity, "downloadAssetPack", "([Ljava/lang/String;)V", {packs});
}

bool demoClass::isAssetDownloading() {
    if (!isAssetPackEnabled()) return false;
    return JavaBridge::callStaticBooleanMethod(kActivity, "isAssetDownloading", kBool);
}

std::string demoClass::getAssetPackState() {
    ek::log("AssetPack getAssetPackState Cpp 1.0");
    const auto state =
        JavaBridge::callStaticStringMethod(kActivity, "getAssetPackState", "()Ljava/lang/String;");
    // Without an answer from Java the last known state in AssetPackState is kept and returned.
    if (state) {
        ek::log("AssetPack getAssetPackState Cpp 1.1");
        AssetPackState = *state;
        ek::log("AssetPack getAssetPackState Cpp 1.2 --- %s", AssetPackState.c_str());
    }
    return AssetPackState;
}

bool demoClass::isCheckAssetsDownloaded(const std::string& pack) {
    // With asset packs switched off there is nothing to wait for, so any pack counts as delivered.
    if (!isAssetPackEnabled()) return true;
    return settings().getBoolForKey("AssetPackDownload_" + pack);
}

// True means that the caller must hold back, because an alert or the download popup will appear on
// the host after `delay`. False means that it may go on: packs are switched off, the host is null,
// or the pack is delivered and no download is running.
bool demoClass::DownloadSingleAssetPack(ek::Node* host, const std::string& pack, float delay) {
    if (!isAssetPackEnabled() || !host) return false;
    ek::log("AssetPack DownloadSingleAssetPack Cpp 1.0");
    const bool delivered = isCheckAssetsDownloaded(pack);
    // Being offline matters only for a pack that is still absent; a delivered one goes on to the
    // next test.
    if (!CheckInternetConnection() && !delivered) {
        ek::log("AssetPack DownloadSingleAssetPack Cpp 1.2");
        // The captured reference keeps the host alive until the delayed step has run.
        ek::RefPtr<ek::Node> keep(host);
        runAfter(host, delay, [keep] {
            addAlert(keep.get(), kAlertTag, "Please, turn on the internet connection to continue playing!",
                     199.0f);
        });
        return true;
    }
    // Tested before the delivered case, so a running download shows its popup even when this pack
    // is already there. No second download is requested.
    if (isAssetDownloading()) {
        ek::log("AssetPack DownloadSingleAssetPack Cpp 1.1");
        ek::RefPtr<ek::Node> keep(host);
        runAfter(host, delay, [keep] { addAssetPopup(keep.get()); });
        return true;
    }
    if (delivered) {
        ek::log("AssetPack DownloadSingleAssetPack Cpp 2.0");
        return false;
    }
    ek::log("AssetPack DownloadSingleAssetPack Cpp 1.3 --- %s", pack.c_str());
    ek::RefPtr<ek::Node> keep(host);
    // The pack name is captured by value because the caller's string may be gone after the delay.
    // The request comes before the popup, so the progress is already back at 0 when the popup is
    // created.
    runAfter(host, delay, [keep, pack] {
        downloadAssetPack({pack});
        addAssetPopup(keep.get());
    });
    return true;
}

// --- other operations ---

bool demoClass::isItemUnlock(const std::string& key) {
    return settings().getBoolForKey(key);
}

void demoClass::Small_Ad_Succesfully_Loaded(bool loaded) {
    settings().setBoolForKey("isSmallAdLoaded", loaded);
    settings().flush();
}

// The box ad's test is an instance method of the activity object, which the bridge does not hand
// out; without it nothing counts as loaded.
bool demoClass::Is_Small_Ad_Loaded() {
    return false;
}

std::string demoClass::addPath() {
    return std::string();
}

void demoClass::TakePhoto() {
    ek::Scene* scene = runningScene();
    if (!scene) return;
    // Both scales are saved because they can differ: ScaleMyView_Global changes the vertical one
    // alone.
    const float scaleX = scene->getScaleX();
    const float scaleY = scene->getScaleY();
    // The picture is drawn at full scale so that a scene shrunk for a banner still fills the 1024
    // x 768 target.
    scene->setScale(1.0f, 1.0f);
    if (ek::RenderTexture* picture = ek::RenderTexture::create(1024, 768)) {
        // Half of 1024 x 768, the middle of the picture.
        picture->setPosition(512.0f, 384.0f);
        picture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        picture->drawNode(scene);
        picture->end();
        picture->saveToFile(ek::FileUtils::getInstance().getWritablePath() + "Image_Save.png");
    }
    // Outside the block above, so the scene gets its scale back even when the picture could not be
    // created.
    scene->setScale(scaleX, scaleY);
    runAfter(scene, 2.0f, [] {});
}

void demoClass::ShowInternetMsg(ek::Node*) {
    ek::Scene* scene = runningScene();
    if (!scene || settings().getBoolForKey("isPlayAreaRunning")) return;
    // Two stages are checked: the action while the alert is still pending, the child once it is on
    // screen. Either one stops a duplicate.
    if (scene->getActionByTag(kInternetAlertAction) || scene->getChildByTag(kInternetAlertTag)) return;
    auto* wait =
        ek::Sequence::create(ek::DelayTime::create(0.2f), ek::CallFuncN::create([](ek::Node* target) {
                                 // Null text keeps the wording that the popup brings itself.
                                 AlertPopup* alert = addAlert(target, kInternetAlertTag, nullptr, 199.0f);
                                 if (alert) alert->setPosition(WidthAdjust, HeightAdjust);
                             }));
    wait->setTag(kInternetAlertAction);
    scene->runAction(wait);
}

// --- ads ---

void demoClass::ShowFullScreenAd(ek::Node* caller, const std::string& placement) {
    if (!CheckInternetConnection()) return;
    const std::string name = placementName(caller, placement);
    // The overlay is used for this one placement, and only with an ad reported as loaded; any
    // other request goes straight to Java below.
    if (name == "GreatJob" && settings().getIntegerForKey("IsFullAdLoaded") == 1) {
        ek::Scene* scene = runningScene();
        if (!scene || overlayWaiting(scene)) return;
        // Clears an overlay that is no longer waiting, so the tag stays unique in the scene.
        scene->removeChildByTag(kOverlayTag);
        // The overlay takes 2 s before the ad and 0.5 s after it, so app-open ads stay off for
        // about 2 s beyond its end.
        SetAppOpenAdsNeedToDisplay(4.5f);
        settings().setStringForKey("IntertialPlacement", name);
        settings().flush();
        if (AppOpen_Loading* overlay = addOverlay(scene)) runOverlayShow(overlay, 2.0f, showInterstitialNow);
        return;
    }
    SetAppOpenAdsNeedToDisplay(2.5f);
    settings().setStringForKey("IntertialPlacement", name);
    settings().flush();
    showInterstitialNow();
}

// Takes one of three ways once online: without a loaded video it polls behind an overlay, for
// "Ballon" it shows the video after a 2 s overlay, and otherwise it shows the video at once.
// Offline it ends with an alert.
void demoClass::showVideoAd(const std::string& item, const std::string& placement) {
    const bool online = CheckInternetConnection();
    if (!online) {
        if (ek::Scene* scene = runningScene()) {
            AlertPopup* alert =
                addAlert(scene, kAlertTag, "Please check your internet connection and try again..!", 100.0f);
            if (alert) {
                alert->setPosition(WidthAdjust, HeightAdjust);
                if (isIphone5) alert->setScaleX(0.8f);
            }
        }
        return;
    }
    // Saved before the split below, because pollVideo reads the item from here when it repeats the
    // request.
    settings().setStringForKey("TempItem", item);
    settings().flush();

    if (!isVideoLoaded()) {
        ek::Scene* scene = runningScene();
        if (!scene) return;
        // A new request replaces the old overlay and its polling, so the wait starts again from
        // the first poll.
        scene->removeChildByTag(kOverlayTag);
        SetAppOpenAdsNeedToDisplay(2.5f);
        if (AppOpen_Loading* overlay = addOverlay(scene)) {
            // The counter has to outlast a single callback: the repeated action calls the same
            // function object, and the shared pointer carries the count from one poll to the next.
            auto polls = std::make_shared<int>(0);
            auto* poll = ek::Sequence::create(
                ek::DelayTime::create(0.5f),
                ek::CallFuncN::create([polls](ek::Node* target) { pollVideo(target, ++*polls); }));
            auto* wait = ek::Repeat::create(poll, kVideoPolls);
            wait->setTag(kOverlayWaitAction);
            overlay->runAction(wait);
        }
        // The video is asked for at once as well; the click is counted once one has loaded.
        showVideoNow();
        return;
    }

    if (placement == "Ballon") {
        ek::Scene* scene = runningScene();
        // Here a second request is dropped while the first overlay waits, so neither the click nor
        // the video is sent twice.
        if (!scene || overlayWaiting(scene)) return;
        scene->removeChildByTag(kOverlayTag);
        SetAppOpenAdsNeedToDisplay(4.5f);
        sendRewardClick(item);
        if (AppOpen_Loading* overlay = addOverlay(scene)) {
            // Keeps the overlay valid for placeOverlay, which runs after the video request.
            ek::RefPtr<ek::Node> keep(overlay);
            runOverlayShow(overlay, 2.0f, [keep] {
                showVideoNow();
                // Placed again because the square banner setting may have changed during the 2 s
                // wait.
                placeOverlay(keep.get());
            });
        }
        return;
    }

    sendRewardClick(item);
    showVideoNow();
}

void demoClass::showAppOpenAds(bool now) {
    ek::Settings& store = settings();
    // The stored switches are tested before the connection, so the Java call for the connection is
    // skipped when one of them is off.
    if (!store.getBoolForKey("IsOpenAdNeedToDisplay") || !store.getBoolForKey("isAppOpenAdDisplay") ||
        !store.getBoolForKey("isAppOpenFromConfig") || !CheckInternetConnection()) {
        return;
    }
    if (now) {
        // Turns off the first switch tested above for 1 s, so another call in that time returns
        // early.
        SetAppOpenAdsNeedToDisplay(1.0f);
        JavaBridge::callStaticVoidMethod(kTev, "showAppOpenAds", kVoid);
        return;
    }
    ek::Scene* scene = runningScene();
    // The delayed way needs an ad already loaded and no overlay still waiting; the immediate way
    // above checks neither.
    if (!scene || store.getIntegerForKey("IsAppOpenLoaded") != 1 || overlayWaiting(scene)) return;
    scene->removeChildByTag(kOverlayTag);
    AppOpen_Loading* overlay = addOverlay(scene);
    if (!overlay) return;
    // The ad may have gone in the meantime: give the Java part longer to load another.
    const float delay = store.getIntegerForKey("IsAppOpenLoaded") == 1 ? 0.5f : 7.0f;
    // App-open ads are switched off when the ad is shown, not when the overlay appears. During the
    // wait it is the overlay's tagged action that stops a second request.
    runOverlayShow(overlay, delay, [] {
        SetAppOpenAdsNeedToDisplay(1.0f);
        JavaBridge::callStaticVoidMethod(kTev, "showAppOpenAds", kVoid);
    });
}

void demoClass::loadAppOpenAds() {
    if (!settings().getBoolForKey("IsOpenAdNeedToDisplay") || !settings().getBoolForKey("isAppOpenAdDisplay"))
        return;
    JavaBridge::callStaticVoidMethod(kTev, "loadAppOpenAdsWhenNeeded", kVoid);
}

void demoClass::showBannerAd() {
    if (!settings().getBoolForKey("isBannerShowFromConfig")) return;
    if (ek::Scene* scene = runningScene()) {
        // The strip belongs to the banner and follows its visibility; a scene without one is
        // simply skipped.
        if (ek::Node* strip = scene->getChildByName("TopStrip")) strip->setVisible(true);
    }
    JavaBridge::callStaticVoidMethod(kTev, "showBannerAdds", kVoid);
}

void demoClass::hideBannerAd() {
    if (!settings().getBoolForKey("isBannerShowFromConfig")) return;
    if (ek::Scene* scene = runningScene()) {
        if (ek::Node* strip = scene->getChildByName("TopStrip")) strip->setVisible(false);
    }
    JavaBridge::callStaticVoidMethod(kTev, "hideBannerAdds", kVoid);
}

void demoClass::loadBannerAdsWhenNeeded(bool load) {
    if (!settings().getBoolForKey("isBannerShowFromConfig")) return;
    JavaBridge::callStaticVoidMethod(kTev, "loadBannerAdsWhenNeeded", "(Z)V", {load});
}

void demoClass::showSQBannerAd(ek::Node* caller, const std::string& placement) {
    if (!settings().getBoolForKey("isSQBannerShowFromConfig")) return;
    ek::log("showSQBannerAd1==>%d", 1);
    // Set before anything is shown, because placeOverlay reads it to move a loading overlay clear
    // of the square banner.
    settings().setBoolForKey("IsSQBannerShown", true);
    settings().flush();
    hideBannerAd();
    ek::log("showSQBannerAd2==>%d", 2);
    ek::Scene* scene = runningScene();
    HouseAdsSquare* houseAds = scene ? scene->getChildByName<HouseAdsSquare*>("LocalAds") : nullptr;
    const bool houseAdsMade = settings().getBoolForKey("IsLocalAdsCreated");
    const bool networkLoaded = settings().getIntegerForKey("IsSQBannerLoaded") == 1;
    // The house ad fills in while no network banner is loaded. This way ends here, without a Java
    // request and without storing a placement.
    if (houseAdsMade && !networkLoaded && houseAds) {
        ek::log("showSQBannerAd3==>%d", 3);
        // hideBannerAd above leaves the strip alone when banners are off in the configuration, so
        // it is hidden here as well.
        if (ek::Node* strip = scene->getChildByName("TopStrip")) strip->setVisible(false);
        houseAds->showLocalSQBannerAd();
        return;
    }
    if (houseAdsMade && networkLoaded && houseAds) {
        ek::log("showSQBannerAd4==>%d", 4);
        // The house ad makes room before the network banner is requested, so the two do not share
        // the place.
        houseAds->hideLocalSQBannerAd();
    }
    const std::string name = placementName(caller, placement);
    settings().setStringForKey("SQBannerPlacement", name);
    settings().flush();
    ek::log("showSQBannerAd5==>%d", 5);
    JavaBridge::callStaticVoidMethod(kTev, "showNativeAdds", kVoid);
}

void demoClass::hideSQBannerAd() {
    if (!settings().getBoolForKey("isSQBannerShowFromConfig")) return;
    if (settings().getBoolForKey("IsLocalAdsCreated")) {
        ek::Scene* scene = runningScene();
        if (auto* houseAds = scene ? scene->getChildByName<HouseAdsSquare*>("LocalAds") : nullptr) {
            houseAds->hideLocalSQBannerAd();
        }
    }
    // Cleared before the normal banner returns, so overlays placed from now on are centred again.
    settings().setBoolForKey("IsSQBannerShown", false);
    settings().flush();
    // The normal banner comes back only when this setting is on; showBannerAd then applies its own
    // configuration switch.
    if (settings().getBoolForKey("isGamePlayFirstTime")) showBannerAd();
    JavaBridge::callStaticVoidMethod(kTev, "hideNativeAdds", kVoid);
}

void demoClass::loadSQBannerAdsWhenNeeded() {
    if (!settings().getBoolForKey("isSQBannerShowFromConfig") || !settings().getBoolForKey("startadflow"))
        return;
    JavaBridge::callStaticVoidMethod(kTev, "loadNativeAdsWhenNeeded", kVoid);
}

bool demoClass::isRewardVideoAvail() {
    return JavaBridge::callStaticBooleanMethod(kTev, "isRewardVideoAvailable", kBool);
}

// Switches app-open ads off at once and on again after `seconds`. The second half is an action of
// the running scene, so it follows that scene's pausing.
void demoClass::SetAppOpenAdsNeedToDisplay(float seconds) {
    settings().setBoolForKey("IsOpenAdNeedToDisplay", false);
    settings().flush();
    if (ek::Scene* scene = runningScene()) {
        runAfter(scene, seconds, [] {
            ek::Settings::getInstance().setBoolForKey("IsOpenAdNeedToDisplay", true);
            ek::Settings::getInstance().flush();
        });
    }
}

void demoClass::ScaleMyView_Global() {
    ek::Scene* scene = runningScene();
    if (!scene) return;
    ek::Settings& store = settings();
    // The anchor is the edge that stays put when the height shrinks. With a bottom banner the top
    // edge is fixed, so a view 1000 high keeps 860 and frees 140 at the bottom; otherwise the
    // space opens at the top.
    scene->setAnchorPoint(store.getBoolForKey("Ad_Gravity_Bottom") ? ek::Vec2(0.5f, 1.0f)
                                                                   : ek::Vec2(0.5f, 0.0f));
    // Whatever the reported percentage, the view above a banner is drawn at 0.86; the percentage
    // only decides whether the scale is set.
    if (ScalePixels.load() / 100.0f != scene->getScaleY() || store.getBoolForKey("IsBannerLoaded")) {
        scene->setScaleY(0.86f);
    }
    // Stored whether or not the scale was set just now, so readers of this setting get 0.86 in
    // both cases.
    store.setFloatForKey("Scale_Ratio", 0.86f);
    store.flush();
}

// --- operations kept for callers; they do nothing ---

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
bool demoClass::isAdVisible() {
    return false;
}
bool demoClass::isGameAvailable(const char*) {
    return false;
}
float demoClass::getNotchPixel() {
    return NotchPixel;
}

void demoClass::resetOnceFlags() {
    // Lets the next SetupAppUpdate reach Java again within the same process.
    s_appUpdateAsked = false;
}
