// The rewarded-video state machine, the loading overlay, the interstitial break and the app-open gate
// against the test clock, with the Java part's loaded flags and rewards written from another thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "GameFixture.h"
#include "core/AlertPopup.h"
#include "core/AppOpen_Loading.h"
#include "core/Globals.h"
#include "core/JniCallbacks.h"
#include "core/demoClass.h"
#include "events/EventDispatcher.h"
#include "jni/JavaBridge.h"
#include "jni/JavaEnv.h"
#include "promotion/GreatJob.h"
#include "promotion/LocalAds.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "storage/Settings.h"

using ek::JavaArg;
using ek::JavaBridge;

namespace {

const char* const kActivity = "org/stagekit/cpp/AppActivity";
const char* const kTev = "org/stagekit/lib/TevActivity";

// The helpers read the scene, the settings and the recorded Java calls afresh each time, so they
// give the state at the moment of the check. Tests start online, and those about a lost connection
// switch it off themselves.
class AdsTest : public ektest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Two different values that are not zero, so that a popup placed without them, or with the
        // two swapped, is seen in its position.
        WidthAdjust = 13.0f;
        HeightAdjust = 7.0f;
        online(true);
    }
    ek::Settings& store() { return ek::Settings::getInstance(); }
    void online(bool on) { JavaBridge::setBooleanAnswer(kActivity, "isInternetConnected", on); }

    // What the Java part does on its own thread.
    static void fromJava(void (*work)()) {
        // The write really comes from another thread, but joining at once means that it is
        // finished before the test goes on. The order of events is then the same in every run.
        std::thread java(work);
        java.join();
    }
    static void videoLoadsInJava() {
        fromJava([] { ek::Settings::getInstance().setIntegerForKey("isRVideoLoaded", 1); });
    }
    static void rewardFromJava() {
        fromJava([] {
            // A JNI environment belongs to one thread, so it is made inside the thread that calls
            // and not handed over from the test.
            ek::JavaEnv env;
            EK_JNI(getReward)(env.get(), env.thiz());
        });
    }

    // Null both when there is no such child and when the child is of another type, so a test for
    // null covers both.
    AppOpen_Loading* overlay() const { return dynamic_cast<AppOpen_Loading*>(scene()->getChildByTag(3535)); }
    // Looking a child up by tag gives one child only. Counting is the way to notice a second
    // overlay lying over the first.
    std::size_t overlays() const {
        std::size_t n = 0;
        for (ek::Node* child : scene()->getChildren()) n += child->getTag() == 3535;
        return n;
    }
    // Without an overlay or a label this answers an empty text, so a comparison fails with a
    // message instead of crashing on null.
    std::string overlayText() const {
        AppOpen_Loading* loading = overlay();
        return loading && loading->getDescriptionLabel() ? loading->getDescriptionLabel()->getString() : "";
    }
    static std::size_t clicks() { return JavaBridge::callCount(kTev, "sendGameAnalyticsEventRewardClick"); }
    static std::size_t videoShows() { return JavaBridge::callCount(kTev, "showVideoAd"); }
    // The gate is a stored setting and not a variable, so it outlives the scene that closed it.
    bool gateOpen() { return store().getBoolForKey("IsOpenAdNeedToDisplay"); }
};

TEST_F(AdsTest, OfflineRequestOnlyShowsTheInternetAlert) {
    isIphone5 = true;
    online(false);
    // The earlier item and the open gate are set up so that the checks can tell "left alone" from
    // "not set". An offline request must change neither.
    store().setStringForKey("TempItem", "earlier");
    store().setBoolForKey("IsOpenAdNeedToDisplay", true);
    demoClass::showVideoAd("OneMoreSpin", "");

    auto* alert = scene()->getChildByTag<AlertPopup*>(6565);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTextName(), "Please check your internet connection and try again..!");
    EXPECT_EQ(alert->getLayout(), 0);
    EXPECT_EQ(alert->getLocalZOrder(), 1000);
    EXPECT_EQ(alert->getPosition(), ek::Vec2(13.0f, 7.0f));
    EXPECT_FLOAT_EQ(alert->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(alert->getGlobalZOrder(), 100.0f);
    EXPECT_EQ(store().getStringForKey("TempItem"), "earlier");
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(gateOpen());
    EXPECT_EQ(videoShows(), 0u);
    EXPECT_EQ(clicks(), 0u);
}

// The overlay asks every 0.5 s whether a video has loaded. The video arrives at 3.1 s, after the
// sixth poll, so it has to wait for the seventh at 3.5 s.
TEST_F(AdsTest, VideoThatLoadsLateIsShownAtTheNextPollAndOnlyThatRequestCountsTheClick) {
    demoClass::showVideoAd("OneMoreSpin", "");
    EXPECT_EQ(store().getStringForKey("TempItem"), "OneMoreSpin");
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getLocalZOrder(), 1000);
    EXPECT_EQ(overlay()->getPosition(), ek::Vec2(13.0f, 7.0f));
    EXPECT_FLOAT_EQ(overlay()->getGlobalZOrder(), 199.0f);
    EXPECT_EQ(overlayText(), "Ad is Loading...");
    EXPECT_NE(overlay()->getActionByTag(879), nullptr);
    EXPECT_EQ(videoShows(), 1u) << "asked for at once as well";
    EXPECT_EQ(clicks(), 0u);

    advance(3.1f);
    videoLoadsInJava();
    // The loaded flag alone shows nothing: at 3.45 s the overlay is still there and the count of
    // shows has not moved.
    advance(0.35f);  // 3.45 s: the seventh poll is still to come
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(videoShows(), 1u);

    advance(0.1f);  // 3.55 s
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(videoShows(), 2u);
    // The click is sent when a loaded video is shown and not when the player asks, so the first
    // request without a video left the count at zero.
    const auto sent = JavaBridge::callsTo(kTev, "sendGameAnalyticsEventRewardClick");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args[0], JavaArg("OneMoreSpin"));

    // The player watches; the reward arrives later from the Java thread.
    advance(5.0f);
    // Showing the video gives nothing yet. The item opens only when the reward comes back from
    // Java, by which time the overlay is long gone.
    EXPECT_FALSE(demoClass::isItemUnlock("OneMoreSpin"));
    rewardFromJava();
    EXPECT_TRUE(demoClass::isItemUnlock("OneMoreSpin"));
    EXPECT_EQ(scene()->getChildByTag(6565), nullptr) << "no alert after a shown video";
}

TEST_F(AdsTest, VideoThatNeverLoadsEndsAfterFortyPollsWithTheNotAvailableAlert) {
    // This switch sends the request to showISVideoAd instead of showVideoAd, so that is the call
    // to count here.
    store().setBoolForKey("IsOnlyISAds", true);
    demoClass::showVideoAd("SudokuHint", "");
    EXPECT_EQ(JavaBridge::callCount(kTev, "showISVideoAd"), 1u);
    // Forty polls of 0.5 s take 20 s. At 19.9 s the 39th, at 19.5 s, is over and the last is still
    // to come. At 20.05 s it has passed too.
    advance(19.9f);
    ASSERT_NE(overlay(), nullptr) << "still waiting after 39 polls";
    EXPECT_EQ(scene()->getChildByTag(6565), nullptr);

    advance(0.15f);
    EXPECT_EQ(overlay(), nullptr);
    auto* alert = scene()->getChildByTag<AlertPopup*>(6565);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTextName(), "Ads Not Available, Please Try After Sometime!");
    EXPECT_EQ(alert->getLayout(), 0);
    EXPECT_EQ(alert->getLocalZOrder(), 1000);
    EXPECT_EQ(alert->getPosition(), ek::Vec2(13.0f, 7.0f));
    EXPECT_FLOAT_EQ(alert->getGlobalZOrder(), 199.0f);
    EXPECT_EQ(store().getStringForKey("TempItem"), "SudokuHint");
    EXPECT_EQ(clicks(), 0u);
    EXPECT_FALSE(demoClass::isItemUnlock("SudokuHint"));

    // The video turning up after the overlay has gone is not shown by this request.
    videoLoadsInJava();
    // The polling ended with the overlay, so the count of shows stays at one although the flag is
    // now set.
    advance(1.0f);
    EXPECT_EQ(JavaBridge::callCount(kTev, "showISVideoAd"), 1u);
}

// The second request must start its own count of polls. It is made at 1.2 s, so its last poll
// falls at 21.2 s: the overlay is still there at 20.9 s and gone at 21.3 s. Polls left over from
// the first request would have ended it at 20 s.
TEST_F(AdsTest, TwoRequestsInARowKeepOneOverlayAndPollAfresh) {
    demoClass::showVideoAd("CoinBestValue", "");
    advance(1.2f);
    demoClass::showVideoAd("ToyBestValue", "");
    EXPECT_EQ(overlays(), 1u);
    EXPECT_EQ(store().getStringForKey("TempItem"), "ToyBestValue");
    advance(19.7f);  // 20.9 s after the first request: the first overlay's polls would be over
    EXPECT_EQ(overlays(), 1u);
    EXPECT_EQ(scene()->getChildByTag(6565), nullptr);
    advance(0.4f);
    EXPECT_EQ(overlays(), 0u);
    EXPECT_NE(scene()->getChildByTag(6565), nullptr);
}

TEST_F(AdsTest, SecondBalloonRequestWhileTheOverlayWaitsOnlyTakesTheReward) {
    store().setIntegerForKey("isRVideoLoaded", 1);
    store().setBoolForKey("IsOpenAdNeedToDisplay", true);
    // With this placement even a loaded video waits 2 s behind the overlay. The click is counted
    // at the request, and it is the last call to Java, so no show has followed it yet.
    demoClass::showVideoAd("NEWWatchAd3", "Ballon");
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlayText(), "Ad is Loading...");
    EXPECT_FALSE(gateOpen());
    ASSERT_EQ(clicks(), 1u);
    EXPECT_EQ(JavaBridge::calls().back().methodName, "sendGameAnalyticsEventRewardClick");

    advance(1.0f);
    // The waiting overlay is kept with its timing. Only the stored item changes: there is no
    // second overlay, no second click and no new wait of 2 s.
    demoClass::showVideoAd("NEWWatchAd5", "Ballon");
    EXPECT_EQ(store().getStringForKey("TempItem"), "NEWWatchAd5");
    EXPECT_EQ(overlays(), 1u);
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(videoShows(), 0u);

    // 1.0 + 1.05 = 2.05 s, just after the video is due. The overlay then stays for another 0.5 s
    // with its second text.
    advance(1.05f);  // 2 s after the first request
    EXPECT_EQ(videoShows(), 1u);
    EXPECT_EQ(overlayText(), "Please Wait...");
    advance(0.5f);
    EXPECT_EQ(overlay(), nullptr);

    // The reward goes to the item stored at the time it arrives, so the second request gets it and
    // the first gets nothing.
    rewardFromJava();
    EXPECT_TRUE(demoClass::isItemUnlock("NEWWatchAd5"));
    EXPECT_FALSE(demoClass::isItemUnlock("NEWWatchAd3"));
    // The gate is closed again when the video is shown at 2 s and opens 2.5 s later, at 4.5 s. The
    // clock now stands at 2.05 + 0.5 + 2.0 = 4.55 s.
    advance(2.0f);
    EXPECT_TRUE(gateOpen()) << "4.5 s after the balloon request";
}

// A loaded video with an empty placement skips the overlay altogether: the click and the show both
// happen inside the call.
TEST_F(AdsTest, LoadedVideoOutsideTheBalloonIsShownAtOnce) {
    store().setIntegerForKey("isRVideoLoaded", 1);
    demoClass::showVideoAd("WatchToPlay", "");
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(videoShows(), 1u);
}

TEST_F(AdsTest, OverlaySitsFurtherRightWhileTheSquareBannerShows) {
    store().setBoolForKey("IsSQBannerShown", true);
    demoClass::showVideoAd("OneMoreSpin", "");
    ASSERT_NE(overlay(), nullptr);
    // The banner moves the overlay 270 to the right: 13 + 270 = 283. The height adjustment stays
    // as it is.
    EXPECT_EQ(overlay()->getPosition(), ek::Vec2(283.0f, 7.0f));
}

TEST_F(AdsTest, AdBreakShowsTheOverlayForTwoSecondsBeforeTheInterstitial) {
    store().setIntegerForKey("IsFullAdLoaded", 1);
    GreatJob* adBreak = GreatJob::create();
    scene()->addChild(adBreak);
    demoClass::ShowFullScreenAd(adBreak, "");
    EXPECT_EQ(store().getStringForKey("IntertialPlacement"), "GreatJob");
    ASSERT_NE(overlay(), nullptr);
    // A second call during the wait must not add another overlay, nor a second show: the count
    // below is still one after the 2 s.
    demoClass::ShowFullScreenAd(adBreak, "");  // the overlay still waits
    EXPECT_EQ(overlays(), 1u);
    advance(1.95f);
    EXPECT_EQ(JavaBridge::callCount(kTev, "showInterstitialAd"), 0u);
    advance(0.1f);
    EXPECT_EQ(JavaBridge::callCount(kTev, "showInterstitialAd"), 1u);
    EXPECT_EQ(overlayText(), "Please Wait...");
    advance(0.5f);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(gateOpen());
    // The show at 2 s closed the gate for 2.5 s. The clock stands at 1.95 + 0.1 + 0.5 + 2.0 = 4.55
    // s, just past the 4.5 s at which it opens.
    advance(2.0f);
    EXPECT_TRUE(gateOpen());

    // Without a loaded interstitial the break asks Java at once.
    store().setIntegerForKey("IsFullAdLoaded", 0);
    demoClass::ShowFullScreenAd(adBreak, "");
    EXPECT_EQ(JavaBridge::callCount(kTev, "showInterstitialAd"), 2u);
    EXPECT_EQ(overlay(), nullptr);
}

// Every condition for an app-open ad holds at the start, so each test closes just the one it is
// about, and an ad that does not appear can be put down to that one.
class AppOpenGateTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        store().setBoolForKey("IsOpenAdNeedToDisplay", true);
        store().setBoolForKey("isAppOpenAdDisplay", true);
        store().setBoolForKey("isAppOpenFromConfig", true);
        store().setIntegerForKey("IsAppOpenLoaded", 1);
    }
    static std::size_t appOpenShows() { return JavaBridge::callCount(kTev, "showAppOpenAds"); }
};

TEST_F(AppOpenGateTest, RewardedRequestKeepsAppOpenAdsAwayForTwoAndAHalfSeconds) {
    demoClass::showVideoAd("OneMoreSpin", "");
    advance(2.45f);
    EXPECT_FALSE(gateOpen());
    // The overlay of the rewarded request is taken away first. Otherwise the check for null below
    // could not show that the two calls added none, and an overlay that still waits holds back a
    // new one.
    scene()->removeChildByTag(3535);
    // With false the ad waits behind an overlay, with true it is shown at once. The closed gate
    // has to refuse both.
    demoClass::showAppOpenAds(false);  // back from the background inside the time
    demoClass::showAppOpenAds(true);
    EXPECT_EQ(overlay(), nullptr);
    // Long enough for an ad that waits 0.5 s to have come out, so a request that was only put off
    // would be counted. It also takes the clock to 3.45 s, past the end of the closed time.
    advance(1.0f);
    EXPECT_EQ(appOpenShows(), 0u);

    EXPECT_TRUE(gateOpen()) << "2.5 s have passed";
    demoClass::showAppOpenAds(true);
    EXPECT_EQ(appOpenShows(), 1u);
    EXPECT_FALSE(gateOpen());
    // The app-open ad closes the gate behind itself for 1 s only, not 2.5 s: it is still closed at
    // 0.95 s and open at 1.05 s.
    advance(0.95f);
    EXPECT_FALSE(gateOpen());
    advance(0.1f);
    EXPECT_TRUE(gateOpen());
}

// The ad is due at 0.5 s, the overlay leaves 0.5 s after that, and the gate opens 1 s after the
// show, at 1.5 s. The checks fall at 0.45, 0.55, 1.05 and 1.55 s.
TEST_F(AppOpenGateTest, ForegroundAdWaitsHalfASecondBehindTheOverlay) {
    demoClass::showAppOpenAds(false);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlayText(), "Ad is Loading...");
    demoClass::showAppOpenAds(false);  // the overlay still waits
    EXPECT_EQ(overlays(), 1u);
    advance(0.45f);
    EXPECT_EQ(appOpenShows(), 0u);
    advance(0.1f);
    EXPECT_EQ(appOpenShows(), 1u);
    EXPECT_EQ(overlayText(), "Please Wait...");
    EXPECT_FALSE(gateOpen());
    advance(0.5f);
    EXPECT_EQ(overlay(), nullptr);
    advance(0.5f);
    EXPECT_TRUE(gateOpen());
}

TEST_F(AppOpenGateTest, EachSwitchAndTheConnectionGateTheAppOpenAd) {
    const char* const gates[] = {"IsOpenAdNeedToDisplay", "isAppOpenAdDisplay", "isAppOpenFromConfig"};
    // One switch is off at a time and is put back before the next, so each must be enough on its
    // own to hold the ad back.
    for (const char* gate : gates) {
        store().setBoolForKey(gate, false);
        demoClass::showAppOpenAds(true);
        demoClass::showAppOpenAds(false);
        EXPECT_EQ(overlay(), nullptr) << gate;
        store().setBoolForKey(gate, true);
    }
    online(false);
    demoClass::showAppOpenAds(true);
    online(true);
    store().setIntegerForKey("IsAppOpenLoaded", 0);
    demoClass::showAppOpenAds(false);
    EXPECT_EQ(overlay(), nullptr);
    // The shows are counted only after this second, so an ad that was delayed and not refused
    // would still be found.
    advance(1.0f);
    EXPECT_EQ(appOpenShows(), 0u);
}

TEST_F(AppOpenGateTest, TheReviewPromptAndTheShareSheetCloseTheGateForTwoAndAHalfSeconds) {
    // Both are static functions without arguments, so plain function pointers can hold them and
    // one loop checks the same times for each.
    const std::pair<const char*, void (*)()> callers[] = {{"InAppReviewOpen", &demoClass::InAppReviewOpen},
                                                          {"Open_Share_Sheet", &demoClass::Open_Share_Sheet}};
    for (const auto& [name, call] : callers) {
        SCOPED_TRACE(name);
        call();
        EXPECT_FALSE(gateOpen());
        advance(2.45f);
        EXPECT_FALSE(gateOpen());
        // The gate is open again at 2.55 s. The second caller needs that, because otherwise its
        // first check would pass on what the first caller had left closed.
        advance(0.1f);
        EXPECT_TRUE(gateOpen());
    }
}

// The timer that opens the gate runs on the scene that was current at the call, and it goes with
// that scene. After 3 s, past the 2.5 s asked for, the stored setting is still false.
TEST_F(AppOpenGateTest, SceneReplacedBeforeTheTimeIsUpLeavesTheGateClosed) {
    demoClass::SetAppOpenAdsNeedToDisplay(2.5f);
    runScene(ek::Scene::create());
    advance(3.0f);
    EXPECT_FALSE(gateOpen());
}

TEST_F(AdsTest, OverlayTakesEveryTouchAndShowsItsTextTranslated) {
    int below = 0;
    auto* listener = ek::EventListenerTouchOneByOne::create();
    // Counts the touches that reach the screen below and claims them. The first tap has to arrive,
    // or the count staying at one later would prove nothing.
    listener->onTouchBegan = [&below](ek::Touch*, ek::Event*) { return ++below > 0; };
    ek::Layer* screen = ek::Layer::create();
    scene()->addChild(screen);
    // With this priority a touch goes first to what is drawn on top, so the overlay gets it before
    // the screen does.
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                              screen);
    tapAt(ek::Vec2(100.0f, 100.0f));
    ASSERT_EQ(below, 1);

    LanguageID = 3;  // no table loaded: the English text
    demoClass::showVideoAd("OneMoreSpin", "");
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(overlay()->getDescriptionLabel()->isVisible());
    EXPECT_EQ(overlayText(), "Ad is Loading...");
    // The spot that worked before, one near the far corner and the middle of the window: the
    // overlay has to cover all of it and not only its own text.
    for (const ek::Vec2& point :
         {ek::Vec2(100.0f, 100.0f), ek::Vec2(1000.0f, 700.0f), ek::Vec2(512.0f, 384.0f)}) {
        tapAt(point);
    }
    EXPECT_EQ(below, 1);
}

// The first call finds no network banner loaded. The banner counts as shown all the same, but Java
// is not asked and no placement is stored. Once the loaded flag is set, the same call asks Java
// once and stores the placement.
TEST_F(AdsTest, SquareBannerFallsBackToTheHouseBannerWhenTheNetworkHasNone) {
    store().setBoolForKey("isSQBannerShowFromConfig", true);
    store().setBoolForKey("IsLocalAdsCreated", true);
    // The house banner needs both the flag set above and this node in the scene before the first
    // request.
    scene()->addChild(LocalAds::create());
    demoClass::showSQBannerAd(nullptr, "LevelScreen");
    EXPECT_TRUE(store().getBoolForKey("IsSQBannerShown"));
    EXPECT_EQ(JavaBridge::callCount(kTev, "showNativeAdds"), 0u);
    EXPECT_FALSE(store().hasKey("SQBannerPlacement"));

    store().setIntegerForKey("IsSQBannerLoaded", 1);
    demoClass::showSQBannerAd(nullptr, "LevelScreen");
    EXPECT_EQ(JavaBridge::callCount(kTev, "showNativeAdds"), 1u);
    EXPECT_EQ(store().getStringForKey("SQBannerPlacement"), "LevelScreen");
}

}  // namespace
