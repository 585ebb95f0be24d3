/*
 * Calls the static functions of demoClass and checks what each leaves behind: the recorded Java
 * call, a stored setting, a changed global or a popup in the scene. Settings, prepared answers and
 * missing classes are arranged first, because they decide whether a call goes out and what comes
 * back. Recorded calls pile up in order, so tests that count them in steps clear the list in
 * between. Popups and timed settings change only after a delay, which the tests pass through with
 * advance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/AlertPopup.h"
#include "core/AssetDownload.h"
#include "core/Globals.h"
#include "core/demoClass.h"
#include "jni/JavaBridge.h"
#include "scene/Layer.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

using ek::JavaArg;
using ek::JavaBridge;

// A caller whose class name becomes the placement when none is given.
class BridgeProbeLayer : public ek::Layer {};

namespace {

// JNI class names with slashes. They are compared as text with the class of each recorded call, so
// a method sent to the wrong class fails even when its name is right.
const char* const kActivity = "org/stagekit/cpp/AppActivity";
const char* const kTev = "org/stagekit/lib/TevActivity";
const char* const kMedia = "org/stagekit/cpp/MediaManager";
const char* const kSurface = "org/stagekit/lib/StagekitGLSurfaceView";
const char* const kJni = "com/harnwick/stagekit/jni/AndroidJNI";

// Gives each test fresh globals and once-only flags on top of the engine fixture; the settings
// store and the bridge are reached through static access.
class BridgeTest : public ektest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetGlobals();
        // Some calls go out once per process. Without this reset, an earlier test in the same run
        // could use up that one call and leave the later test nothing to count.
        demoClass::resetOnceFlags();
    }
    void TearDown() override {
        // Globals outlive the fixture, so they are reset again here to keep changed values from
        // reaching tests that use another one.
        resetGlobals();
        EngineTest::TearDown();
    }
    ek::Settings& store() { return ek::Settings::getInstance(); }
    void online(bool on) { JavaBridge::setBooleanAnswer(kActivity, "isInternetConnected", on); }
    // Gives -1 for a missing node, so a comparison with 100 or 199 fails with a message instead of
    // crashing on null.
    static float globalZ(ek::Node* node) { return node ? node->getGlobalZOrder() : -1.0f; }
};

// One row of the table: an operation to run and the single Java call it must produce. The name
// serves only to identify the row in failure messages.
struct ExpectedCall {
    const char* name;
    std::function<void()> run;
    const char* className;
    const char* method;
    // The JNI descriptor, argument types in brackets and then the return type:
    // (Ljava/lang/String;I)V takes a string and an int and returns nothing. It is what tells the
    // two sendBBEvent overloads apart, since they share class and method name.
    const char* signature;
    // Listed in the order of the Java method, which may differ from the C++ one:
    // SetNotification(3600, "Title", "Text") arrives as title, text, 3600.
    std::vector<JavaArg> args;
};

TEST_F(BridgeTest, EachOperationReachesItsJavaMethodWithItsSignatureAndArguments) {
    // With these two settings off, showMoreAppWeb, downloadAssetPack and isAssetDownloading would
    // stop before Java and their rows would record no call.
    store().setBoolForKey("isMoreAppShowFromConfig", true);
    store().setBoolForKey("IsAssetPackEnable", true);
    // GetSoundDuration resolves the file name before it calls Java. Resolving it here in the same
    // way keeps the expected argument right wherever the resources lie.
    const std::string soundPath = ek::FileUtils::getInstance().fullPathForFilename("common pick.mp3");
    const std::vector<ExpectedCall> table = {
        {"CheckInternetConnection",
         [] { demoClass::CheckInternetConnection(); },
         kActivity,
         "isInternetConnected",
         "()Z",
         {}},
        {"ShowHomeScreenPopup(false)",
         [] { demoClass::TevPromotion_ShowHomeScreenPopup(false); },
         kActivity,
         "mainScreenFalse",
         "()V",
         {}},
        {"ShowHomeScreenPopup(true)",
         [] { demoClass::TevPromotion_ShowHomeScreenPopup(true); },
         kActivity,
         "mainScreenTrue",
         "()V",
         {}},
        {"setMultiTouchOn(false)",
         [] { demoClass::setMultiTouchOn(false); },
         kSurface,
         "multitouchoff",
         "()V",
         {}},
        {"setMultiTouchOn(true)",
         [] { demoClass::setMultiTouchOn(true); },
         kSurface,
         "multitouchon",
         "()V",
         {}},
        {"InAppReviewOpen", [] { demoClass::InAppReviewOpen(); }, kActivity, "InAppReviewApp", "()V", {}},
        {"RevokeConsent", [] { demoClass::RevokeConsent(); }, kActivity, "showRevokeConsentMSG", "()V", {}},
        {"IsShowRevokeConsent",
         [] { demoClass::IsShowRevokeConsent(); },
         kActivity,
         "isShowRevokeConsentPrivacy",
         "()Z",
         {}},
        {"OpenNetworkSetting",
         [] { demoClass::OpenNetworkSetting(); },
         kActivity,
         "openNetworkSetting",
         "()V",
         {}},
        {"isNewVersionOfAppInstalled",
         [] { demoClass::isNewVersionOfAppInstalled(); },
         kActivity,
         "CheckInstalledAppVersion",
         "()Z",
         {}},
        {"getInstance", [] { demoClass::getInstance(); }, kActivity, "getInstance", "()V", {}},
        {"rateThisApp", [] { demoClass::rateThisApp(); }, kJni, "rateThisApp", "()V", {}},
        {"MoreAppBTNOnClickListener",
         [] { demoClass::MoreAppBTNOnClickListener(true); },
         kActivity,
         "MoreAppBTNOnClickListenerF",
         "()V",
         {}},
        {"OpenGallery",
         [] { demoClass::OpenGallery("/pics"); },
         kActivity,
         "OpenGallery",
         "(Ljava/lang/String;)V",
         {JavaArg("/pics")}},
        {"SetNotification",
         [] { demoClass::SetNotification(3600, "Title", "Text"); },
         kActivity,
         "SetNotificationDetails",
         "(Ljava/lang/String;Ljava/lang/String;I)V",
         {JavaArg("Title"), JavaArg("Text"), JavaArg(3600)}},
        {"CancelNotification",
         [] { demoClass::CancelNotification(7); },
         kActivity,
         "CancelNotification",
         "(I)V",
         {JavaArg(7)}},
        {"AskForNotificationPermission",
         [] { demoClass::AskForNotificationPermission(); },
         kActivity,
         "AskForNotificationPermission",
         "()V",
         {}},
        {"AddDynamicAppShortCut",
         [] { demoClass::AddDynamicAppShortCut(2, "Play"); },
         kActivity,
         "addDynamicShortcut",
         "(Ljava/lang/String;I)V",
         {JavaArg("Play"), JavaArg(2)}},
        {"RemoveDynamicAppShortCut",
         [] { demoClass::RemoveDynamicAppShortCut(2); },
         kActivity,
         "removeDynamicShortcut",
         "(I)V",
         {JavaArg(2)}},
        {"showMoreAppWeb",
         [] { demoClass::showMoreAppWeb("https://example.org/a"); },
         kTev,
         "openMoreAppUrl",
         "(Ljava/lang/String;)V",
         {JavaArg("https://example.org/a")}},
        {"GetSoundDuration",
         [] { demoClass::GetSoundDuration("common pick.mp3"); },
         kMedia,
         "getTotalDuration",
         "(Ljava/lang/String;)F",
         {JavaArg(soundPath)}},
        {"sendTruckDataStar",
         [] { demoClass::sendTruckDataStar("level_up", 3); },
         kActivity,
         "sendFirebaseEventStar",
         "(Ljava/lang/String;I)V",
         {JavaArg("level_up"), JavaArg(3)}},
        {"sendBBProgressionEvent",
         [] { demoClass::sendBBProgressionEvent("a", "b", "c"); },
         kTev,
         "sendBBProgressionEvent",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {JavaArg("a"), JavaArg("b"), JavaArg("c")}},
        {"sendBBEvent(strings)",
         [] { demoClass::sendBBEvent("ev", std::vector<std::string>{"k"}, std::vector<std::string>{"v"}); },
         kTev,
         "sendBBEvent",
         "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V",
         {JavaArg("ev"), JavaArg(std::vector<std::string>{"k"}), JavaArg(std::vector<std::string>{"v"})}},
        {"sendBBEvent(ints)",
         [] { demoClass::sendBBEvent("ev", std::vector<std::string>{"k"}, std::vector<int>{5}); },
         kTev,
         "sendBBEvent",
         "(Ljava/lang/String;[Ljava/lang/String;[I)V",
         {JavaArg("ev"), JavaArg(std::vector<std::string>{"k"}), JavaArg(std::vector<int>{5})}},
        {"downloadAssetPack",
         [] { demoClass::downloadAssetPack({"AssetPack1"}); },
         kActivity,
         "downloadAssetPack",
         "([Ljava/lang/String;)V",
         {JavaArg(std::vector<std::string>{"AssetPack1"})}},
        {"isAssetDownloading",
         [] { demoClass::isAssetDownloading(); },
         kActivity,
         "isAssetDownloading",
         "()Z",
         {}},
        {"getAssetPackState",
         [] { demoClass::getAssetPackState(); },
         kActivity,
         "getAssetPackState",
         "()Ljava/lang/String;",
         {}},
        {"isRewardVideoAvail",
         [] { demoClass::isRewardVideoAvail(); },
         kTev,
         "isRewardVideoAvailable",
         "()Z",
         {}},
    };
    for (const ExpectedCall& row : table) {
        // Cleared for each row, so that the count below belongs to this operation alone.
        JavaBridge::clearCalls();
        row.run();
        const auto calls = JavaBridge::calls();
        // Exactly one call, so an additional one fails too. It is an assertion because the lines
        // below read calls[0], which must exist.
        ASSERT_EQ(calls.size(), 1u) << row.name;
        EXPECT_EQ(calls[0].className, row.className) << row.name;
        EXPECT_EQ(calls[0].methodName, row.method) << row.name;
        EXPECT_EQ(calls[0].signature, row.signature) << row.name;
        EXPECT_EQ(calls[0].args, row.args) << row.name;
    }
}

// Each operation runs twice, first with its key at the blocking value and then at the passing one,
// so that the key alone accounts for the difference.
TEST_F(BridgeTest, SettingsGatesKeepTheCallFromJava) {
    const struct {
        const char* key;
        // NotificationRemove is the one inverted key in the table: true blocks the call, while the
        // other keys block with false.
        bool passWhen;  // the value of the key that lets the call through
        std::function<void()> run;
        const char* method;
    } gates[] = {
        {"isMoreAppShowFromConfig", true, [] { demoClass::showMoreAppWeb("u"); }, "openMoreAppUrl"},
        {"NotificationRemove", false, [] { demoClass::SetNotification(1, "t", "x"); },
         "SetNotificationDetails"},
        {"IsAssetPackEnable", true, [] { demoClass::downloadAssetPack({"p"}); }, "downloadAssetPack"},
        {"IsAssetPackEnable", true, [] { demoClass::isAssetDownloading(); }, "isAssetDownloading"},
        {"isBannerShowFromConfig", true, [] { demoClass::showBannerAd(); }, "showBannerAdds"},
        {"isBannerShowFromConfig", true, [] { demoClass::hideBannerAd(); }, "hideBannerAdds"},
        {"isBannerShowFromConfig", true, [] { demoClass::loadBannerAdsWhenNeeded(true); },
         "loadBannerAdsWhenNeeded"},
        {"isSQBannerShowFromConfig", true, [] { demoClass::showSQBannerAd(nullptr, "p"); }, "showNativeAdds"},
        {"isSQBannerShowFromConfig", true, [] { demoClass::hideSQBannerAd(); }, "hideNativeAdds"},
    };
    for (const auto& gate : gates) {
        // The blocking value is written out instead of relying on an absent key, which also undoes
        // what an earlier row with the same key stored.
        store().setBoolForKey(gate.key, !gate.passWhen);
        JavaBridge::clearCalls();
        gate.run();
        // The table does not say which class owns the method, so both are searched. Only this
        // method is looked for, which leaves the operation free to make other calls.
        EXPECT_TRUE(JavaBridge::callsTo(kActivity, gate.method).empty() &&
                    JavaBridge::callsTo(kTev, gate.method).empty())
            << gate.key << " blocks " << gate.method;
        store().setBoolForKey(gate.key, gate.passWhen);
        JavaBridge::clearCalls();
        gate.run();
        // Summing over both classes gives 1 only if the method was called exactly once on one of
        // them.
        EXPECT_EQ(JavaBridge::callCount(kActivity, gate.method) + JavaBridge::callCount(kTev, gate.method),
                  1u)
            << gate.key << " lets " << gate.method << " through";
    }
}

TEST_F(BridgeTest, DownloadRequestResetsProgressOnlyWhilePacksAreEnabled) {
    // Values as an earlier download might leave them. With packs disabled they must survive the
    // request, and with packs enabled they become 0 and false.
    DW_Percentage = 55;
    isDownloadCancel = true;
    demoClass::downloadAssetPack({"AssetPack1"});
    EXPECT_EQ(DW_Percentage.load(), 55);
    EXPECT_TRUE(isDownloadCancel.load());

    store().setBoolForKey("IsAssetPackEnable", true);
    JavaBridge::setClassMissing(kActivity);  // the reset comes before the call
    demoClass::downloadAssetPack({"AssetPack1"});
    EXPECT_EQ(DW_Percentage.load(), 0);
    EXPECT_FALSE(isDownloadCancel.load());
}

TEST_F(BridgeTest, MissingJavaPartMakesNoCallAndNeutralResults) {
    for (const char* cls : {kActivity, kTev, kMedia, kSurface, kJni}) JavaBridge::setClassMissing(cls);
    // The gates are opened so that it is the missing class, not a setting, that stops the calls
    // below.
    for (const char* key : {"isMoreAppShowFromConfig", "IsAssetPackEnable", "isBannerShowFromConfig"}) {
        store().setBoolForKey(key, true);
    }
    // A true answer is prepared on purpose: the false expected below shows that the missing class
    // wins over it.
    JavaBridge::setBooleanAnswer(kActivity, "isInternetConnected", true);
    // getAssetPackState returns the last known text when it gets nothing new, so the neutral
    // result here is this earlier value and not an empty one.
    AssetPackState = "before";

    EXPECT_FALSE(demoClass::CheckInternetConnection());
    EXPECT_FALSE(demoClass::IsShowRevokeConsent());
    EXPECT_FALSE(demoClass::isNewVersionOfAppInstalled());
    EXPECT_FALSE(demoClass::isAssetDownloading());
    EXPECT_FALSE(demoClass::isRewardVideoAvail());
    EXPECT_FLOAT_EQ(demoClass::GetSoundDuration("common pick.mp3"), 0.0f);
    EXPECT_EQ(demoClass::getAssetPackState(), "before");
    demoClass::setMultiTouchOn(false);
    demoClass::showMoreAppWeb("u");
    // The third argument names its type to select the overload that takes strings.
    demoClass::sendBBEvent("e", {"k"}, std::vector<std::string>{"v"});
    demoClass::showBannerAd();
    demoClass::InAppReviewOpen();
    EXPECT_TRUE(JavaBridge::calls().empty());
    // What comes before the call still happens.
    EXPECT_FALSE(store().getBoolForKey("IsOpenAdNeedToDisplay"));
    EXPECT_TRUE(logged("fullPath==="));
    // ResultsComeBackFromJava sees this line when Java answers; without the class it must not
    // appear, while the path line above is logged before the call and does.
    EXPECT_FALSE(logged("CheckInstalledAppVersion=========="));
}

TEST_F(BridgeTest, SingleMissingMethodIsSkippedAndOthersStillCalled) {
    // Only one method is missing and its class is still there. The failed lookup records nothing,
    // and the next call to the same class goes through, which leaves a single recorded call.
    JavaBridge::setMethodMissing(kActivity, "removeDynamicShortcut");
    demoClass::RemoveDynamicAppShortCut(1);
    demoClass::AddDynamicAppShortCut(1, "x");
    ASSERT_EQ(JavaBridge::calls().size(), 1u);
    EXPECT_EQ(JavaBridge::calls()[0].methodName, "addDynamicShortcut");
}

// The second call is dropped by a flag that lasts as long as the process; the fixture clears it
// beforehand.
TEST_F(BridgeTest, AppUpdateCheckReachesJavaOncePerProcess) {
    demoClass::SetupAppUpdate();
    demoClass::SetupAppUpdate();
    EXPECT_EQ(JavaBridge::callCount(kActivity, "SetupAppUpdate"), 1u);
}

TEST_F(BridgeTest, ResultsComeBackFromJava) {
    JavaBridge::setBooleanAnswer(kActivity, "isInternetConnected", true);
    JavaBridge::setBooleanAnswer(kActivity, "CheckInstalledAppVersion", true);
    JavaBridge::setFloatAnswer(kMedia, "getTotalDuration", 2.25f);
    EXPECT_TRUE(demoClass::CheckInternetConnection());
    EXPECT_TRUE(demoClass::isNewVersionOfAppInstalled());
    // The answer is logged as a number, so true shows as 1 at the end of the line.
    EXPECT_TRUE(logged("CheckInstalledAppVersion==========1"));
    EXPECT_FLOAT_EQ(demoClass::GetSoundDuration("common pick.mp3"), 2.25f);
    EXPECT_TRUE(logged("fullPath===" + ek::FileUtils::getInstance().fullPathForFilename("common pick.mp3")));
}

TEST_F(BridgeTest, AssetPackStateKeepsTheLastTextWhenJavaGivesNull) {
    JavaBridge::setStringAnswer(kActivity, "getAssetPackState", std::string("COMPLETED"));
    EXPECT_EQ(demoClass::getAssetPackState(), "COMPLETED");
    EXPECT_EQ(AssetPackState, "COMPLETED");
    EXPECT_TRUE(logged("AssetPack getAssetPackState Cpp 1.2 --- COMPLETED"));
    // The empty optional stands for a null string from Java. The text from the call before it,
    // COMPLETED, stays in the global and is returned again.
    JavaBridge::setStringAnswer(kActivity, "getAssetPackState", std::nullopt);
    EXPECT_EQ(demoClass::getAssetPackState(), "COMPLETED");
}

// With packs disabled every name counts as delivered without a stored flag. Once they are enabled,
// the answer comes from the key AssetPackDownload_ followed by the pack name.
TEST_F(BridgeTest, PackCountsAsDeliveredWhilePacksAreDisabled) {
    EXPECT_TRUE(demoClass::isCheckAssetsDownloaded("AssetPack1"));
    store().setBoolForKey("IsAssetPackEnable", true);
    EXPECT_FALSE(demoClass::isCheckAssetsDownloaded("AssetPack1"));
    store().setBoolForKey("AssetPackDownload_AssetPack1", true);
    EXPECT_TRUE(demoClass::isCheckAssetsDownloaded("AssetPack1"));
}

// Walks through the combinations of settings and Java answers that decide between no popup, the
// offline alert and the download popup.
TEST_F(BridgeTest, SingleAssetPackDownloadChoosesItsPopup) {
    enum class Shows { Nothing, Alert, Popup };
    const struct {
        const char* name;
        bool enabled, online, downloading, delivered;
        // True in exactly the rows that show something, so a caller can tell from it that the pack
        // is not ready yet; false lets it go on.
        bool result;
        Shows shows;
        // Showing the popup and requesting the pack are separate decisions: a download already
        // running gets the popup but no second request.
        bool requests;
    } cases[] = {
        {"disabled", false, true, false, false, false, Shows::Nothing, false},
        {"offline, not delivered", true, false, false, false, true, Shows::Alert, false},
        {"offline, delivered", true, false, false, true, false, Shows::Nothing, false},
        {"already downloading", true, true, true, false, true, Shows::Popup, false},
        {"delivered", true, true, false, true, false, Shows::Nothing, false},
        {"needs download", true, true, false, false, true, Shows::Popup, true},
    };
    for (const auto& c : cases) {
        // All cases share one test, so each gets a new scene, free of the popups and pending
        // delays of the one before.
        runScene(ek::Scene::create());
        // The reset has to come before the answers are given below, and it keeps requests recorded
        // in the previous case out of the count.
        JavaBridge::reset();
        store().setBoolForKey("IsAssetPackEnable", c.enabled);
        store().setBoolForKey("AssetPackDownload_AssetPack1", c.delivered);
        online(c.online);
        JavaBridge::setBooleanAnswer(kActivity, "isAssetDownloading", c.downloading);
        ek::Layer* host = ek::Layer::create();
        scene()->addChild(host);

        EXPECT_EQ(demoClass::DownloadSingleAssetPack(host, "AssetPack1", 0.5f), c.result) << c.name;
        // The delay passed in is 0.5 s: after 0.4 s the host must still be empty, and after 0.6 s
        // in total the popup or alert must be there.
        advance(0.4f);
        EXPECT_EQ(host->getChildrenCount(), 0u) << c.name << ": nothing before the delay";
        advance(0.2f);
        auto* alert = host->getChildByTag<AlertPopup*>(6565);
        auto* popup = host->getChildByTag<AssetDownload*>(9876);
        EXPECT_EQ(alert != nullptr, c.shows == Shows::Alert) << c.name;
        EXPECT_EQ(popup != nullptr, c.shows == Shows::Popup) << c.name;
        if (alert) {
            EXPECT_EQ(alert->getTextName(), "Please, turn on the internet connection to continue playing!");
            EXPECT_EQ(alert->getLayout(), 0);
            EXPECT_EQ(alert->getLocalZOrder(), 1000);
            // The alert's 199 lies above the 100 of the download popup, although both have the
            // same local order of 1000.
            EXPECT_FLOAT_EQ(globalZ(alert), 199.0f);
        }
        if (popup) {
            EXPECT_EQ(popup->getLocalZOrder(), 1000);
            EXPECT_FLOAT_EQ(globalZ(popup), 100.0f);
        }
        const auto requests = JavaBridge::callsTo(kActivity, "downloadAssetPack");
        EXPECT_EQ(requests.size(), c.requests ? 1u : 0u) << c.name;
        // The count was only expected, not asserted, so the list is checked before its first entry
        // is read.
        if (!requests.empty()) {
            EXPECT_EQ(requests[0].args[0], JavaArg(std::vector<std::string>{"AssetPack1"}));
        }
    }
}

// A null host is turned away before anything else: not even the internet question reaches Java,
// although packs are enabled and the answer would be yes.
TEST_F(BridgeTest, SingleAssetPackDownloadWithoutHostDoesNothing) {
    store().setBoolForKey("IsAssetPackEnable", true);
    online(true);
    EXPECT_FALSE(demoClass::DownloadSingleAssetPack(nullptr, "AssetPack1", 0.0f));
    EXPECT_TRUE(JavaBridge::calls().empty());
}

// Without a caller the message goes to the running scene. The waiting action has tag 888 and the
// alert tag 555, and either of them makes a further request do nothing.
TEST_F(BridgeTest, InternetMessageShowsOnceAfterAShortWait) {
    demoClass::ShowInternetMsg(nullptr);
    demoClass::ShowInternetMsg(nullptr);  // still waiting: ignored
    EXPECT_NE(scene()->getActionByTag(888), nullptr);
    advance(0.1f);
    EXPECT_EQ(scene()->getChildByTag(555), nullptr);
    // This makes 0.25 s in all; the alert appears somewhere between 0.1 s and here.
    advance(0.15f);
    auto* alert = scene()->getChildByTag<AlertPopup*>(555);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTextName(), "");
    EXPECT_EQ(alert->getName(), "InternetPopup");
    EXPECT_FLOAT_EQ(globalZ(alert), 199.0f);
    demoClass::ShowInternetMsg(nullptr);  // one is on screen
    advance(0.5f);
    std::size_t alerts = 0;
    // getChildByTag returns a single child and would hide a duplicate, so the children are
    // counted; each comparison adds 0 or 1.
    for (ek::Node* child : scene()->getChildren()) alerts += child->getTag() == 555;
    EXPECT_EQ(alerts, 1u);
}

TEST_F(BridgeTest, InternetMessageStaysAwayDuringPlay) {
    store().setBoolForKey("isPlayAreaRunning", true);
    demoClass::ShowInternetMsg(nullptr);
    advance(0.5f);
    EXPECT_EQ(scene()->getChildByTag(555), nullptr);
    // The request is refused at once, not merely postponed: no waiting action is left that could
    // show the alert after play has ended.
    EXPECT_EQ(scene()->getActionByTag(888), nullptr);
}

TEST_F(BridgeTest, AppOpenGateClosesAndReopensAfterTheGivenTime) {
    store().setBoolForKey("IsOpenAdNeedToDisplay", true);
    // The gate closes immediately and opens again after 2.5 s, so it is still shut at 2.4 s and
    // open at 2.6 s.
    demoClass::SetAppOpenAdsNeedToDisplay(2.5f);
    EXPECT_FALSE(store().getBoolForKey("IsOpenAdNeedToDisplay"));
    advance(2.4f);
    EXPECT_FALSE(store().getBoolForKey("IsOpenAdNeedToDisplay"));
    advance(0.2f);
    EXPECT_TRUE(store().getBoolForKey("IsOpenAdNeedToDisplay"));
}

// The reward key is kept in TempItem and sent with the click event before the ad is requested.
TEST_F(BridgeTest, RewardedVideoStoresTheKeySendsTheClickThenShows) {
    online(true);
    store().setIntegerForKey("isRVideoLoaded", 1);
    demoClass::showVideoAd("OneMoreSpin", "");
    EXPECT_EQ(store().getStringForKey("TempItem"), "OneMoreSpin");
    const auto calls = JavaBridge::callsTo(kTev, "sendGameAnalyticsEventRewardClick");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0], JavaArg("OneMoreSpin"));
    // Being the last recorded call shows that the request came after the click event.
    EXPECT_EQ(JavaBridge::calls().back().methodName, "showVideoAd");

    // This setting sends the request to showISVideoAd instead; the other conditions stay as they
    // were.
    store().setBoolForKey("IsOnlyISAds", true);
    demoClass::showVideoAd("SudokuHint", "");
    EXPECT_EQ(JavaBridge::calls().back().methodName, "showISVideoAd");
}

TEST_F(BridgeTest, RewardedVideoOfflineOnlyShowsTheAlert) {
    online(false);
    // A value from an earlier ad. Offline, the function must leave before it stores the new key,
    // so this one has to survive.
    store().setStringForKey("TempItem", "earlier");
    demoClass::showVideoAd("OneMoreSpin", "");
    EXPECT_EQ(store().getStringForKey("TempItem"), "earlier");
    auto* alert = scene()->getChildByTag<AlertPopup*>(6565);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTextName(), "Please check your internet connection and try again..!");
    // This alert has the same tag as the one for a missing pack but lies lower, at 100 instead of
    // 199.
    EXPECT_FLOAT_EQ(globalZ(alert), 100.0f);
    EXPECT_TRUE(JavaBridge::callsTo(kTev, "showVideoAd").empty());
}

TEST_F(BridgeTest, InterstitialTakesTheCallersClassNameAsPlacement) {
    online(true);
    // Built by hand because the class defines no create of its own, and the placement depends on
    // the real class of the object. After autorelease the pool owns it, so the test must not
    // delete it.
    BridgeProbeLayer* caller = new BridgeProbeLayer();
    caller->init();
    caller->autorelease();
    demoClass::ShowFullScreenAd(caller, "");
    EXPECT_EQ(store().getStringForKey("IntertialPlacement"), "BridgeProbeLayer");
    EXPECT_TRUE(logged("ClassName======>BridgeProbeLayer"));
    EXPECT_EQ(JavaBridge::callCount(kTev, "showInterstitialAd"), 1u);
    // A placement given by the caller takes precedence over the class name and replaces the one
    // stored before.
    demoClass::ShowFullScreenAd(caller, "LevelEnd");
    EXPECT_EQ(store().getStringForKey("IntertialPlacement"), "LevelEnd");

    online(false);
    JavaBridge::clearCalls();
    demoClass::ShowFullScreenAd(caller, "x");
    EXPECT_EQ(JavaBridge::calls().size(), 1u);  // only the internet test
}

TEST_F(BridgeTest, BannerShowsAndHidesTheTopStrip) {
    store().setBoolForKey("isBannerShowFromConfig", true);
    ek::Node* strip = ek::Node::create();
    strip->setName("TopStrip");
    // The strip starts hidden, so its being visible after showBannerAd is a real change. It is
    // never passed to the function, which has to find it in the scene.
    strip->setVisible(false);
    scene()->addChild(strip);
    demoClass::showBannerAd();
    EXPECT_TRUE(strip->isVisible());
    demoClass::hideBannerAd();
    EXPECT_FALSE(strip->isVisible());
}

// The reward name is itself the settings key, and a key that was never stored reads as locked.
TEST_F(BridgeTest, ItemUnlockReadsTheRewardFlag) {
    EXPECT_FALSE(demoClass::isItemUnlock("DoubleCoiner"));
    store().setBoolForKey("DoubleCoiner", true);
    EXPECT_TRUE(demoClass::isItemUnlock("DoubleCoiner"));
}

}  // namespace
