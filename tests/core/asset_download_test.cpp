// The asset-pack popup fed by the download callbacks: the bar following the reported percentage,
// the end of a download, a stuck one, and the offline alert.
#include <gtest/gtest.h>

#include <thread>

#include "GameFixture.h"
#include "core/AlertPopup.h"
#include "core/AssetDownload.h"
#include "core/Globals.h"
#include "core/JniCallbacks.h"
#include "jni/JavaBridge.h"
#include "jni/JavaEnv.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "storage/Settings.h"

using ek::JavaBridge;

namespace {

const char* const kActivity = "org/stagekit/cpp/AppActivity";

// Opens the popup on a host layer under tag 9876. The popup can remove itself during a test, so
// open() asks the host by tag and does not touch the popup pointer, which may no longer be valid
// by then.
class AssetDownloadTest : public ektest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ek::Settings::getInstance().setBoolForKey("IsAssetPackEnable", true);
        // Both answers are in place before the popup exists, so its first check finds a running
        // download and not an offline or finished one.
        online(true);
        downloading(true);
        host = ek::Layer::create();
        scene()->addChild(host);
        popup = AssetDownload::create();
        host->addChild(popup, 1000, 9876);
    }
    static void online(bool on) { JavaBridge::setBooleanAnswer(kActivity, "isInternetConnected", on); }
    static void downloading(bool on) { JavaBridge::setBooleanAnswer(kActivity, "isAssetDownloading", on); }
    // Delivers the report from a second thread with its own JavaEnv. The join guarantees that the
    // value has arrived before the test advances the game.
    static void percentFromJava(const char* percent) {
        std::thread java([percent] {
            ek::JavaEnv env;
            EK_JNI(getDownloadPercentage)(env.get(), env.thiz(), env.newString(percent));
        });
        java.join();
    }
    float fill() const { return popup->getFill()->getPercentage(); }
    std::string shown() const { return popup->getPercentageLabel()->getString(); }
    bool open() const { return host->getChildByTag(9876) != nullptr; }

    ek::Layer* host = nullptr;
    AssetDownload* popup = nullptr;
};

TEST_F(AssetDownloadTest, BarFollowsTheReportedPercentageAndTheEndShowsAHundred) {
    EXPECT_TRUE(isNewFlowKeybackStop);
    EXPECT_EQ(shown(), "0 %");
    percentFromJava("50");
    advance(0.55f);  // the first check comes 0.5 s after opening
    EXPECT_EQ(shown(), "50 %");
    // The label jumps to 50 at once while the bar moves at 25 percent a second, so one second
    // brings it to about 25 and the next to 50.
    advance(1.0f);
    EXPECT_NEAR(fill(), 25.0f, 3.0f) << "4 s for a full bar";
    advance(1.0f);
    EXPECT_FLOAT_EQ(fill(), 50.0f);

    percentFromJava("100");
    // The remaining 50 percent take two seconds.
    advance(2.1f);
    EXPECT_FLOAT_EQ(fill(), 100.0f);
    EXPECT_EQ(shown(), "100 %");
    advance(2.3f);
    EXPECT_TRUE(open());
    advance(0.3f);
    EXPECT_FALSE(open());
    EXPECT_FALSE(isNewFlowKeybackStop);
}

TEST_F(AssetDownloadTest, TheFillMovesForwardOnlyWhenAReportGoesBack) {
    percentFromJava("60");
    // Half a second to the first check plus 2.4 s for 60 percent fit into this wait.
    advance(3.5f);
    EXPECT_FLOAT_EQ(fill(), 60.0f);
    percentFromJava("30");
    advance(1.0f);
    EXPECT_FLOAT_EQ(fill(), 60.0f);
    EXPECT_EQ(shown(), "30 %");
    percentFromJava("70");
    advance(1.0f);
    EXPECT_FLOAT_EQ(fill(), 70.0f);
}

// The download ends with 50 as its last report, and neither bar nor label jumps to 100 before the
// popup closes.
TEST_F(AssetDownloadTest, DownloadThatStopsAtFiftyKeepsTheLastValueAndGoes) {
    percentFromJava("50");
    advance(3.0f);
    downloading(false);
    advance(0.1f);
    EXPECT_FLOAT_EQ(fill(), 50.0f);
    EXPECT_EQ(shown(), "50 %");
    advance(2.3f);
    EXPECT_TRUE(open());
    advance(0.2f);
    EXPECT_FALSE(open());
}

TEST_F(AssetDownloadTest, OfflineGivesWayToTheAlertAtOnce) {
    // The popup passes its first check online, so the loss of connection is noticed by a later
    // one.
    advance(0.55f);
    online(false);
    advance(0.1f);
    EXPECT_FALSE(open());
    auto* alert = host->getChildByTag<AlertPopup*>(6565);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getTextName(), "Ads Not Available, Please Try After Sometime!");
    EXPECT_FLOAT_EQ(alert->getGlobalZOrder(), 199.0f);
}

TEST_F(AssetDownloadTest, CancelledWhileOnlineFinishesLikeAnEnd) {
    percentFromJava("97");
    isDownloadCancel = true;
    advance(0.55f);
    // The popup clears the cancel flag when it acts on it, and shows 100 although 97 was the last
    // report.
    EXPECT_FALSE(isDownloadCancel.load());
    EXPECT_EQ(shown(), "100 %");
    advance(2.5f);
    EXPECT_FALSE(open());
}

}  // namespace
