// The splash screen: the version and asset-pack loop, the first start's defaults, the launcher
// shortcuts and the ad wait against the bridge stand-in's answers on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrontEndTestKit.h"
#include "audio/AudioEngine.h"
#include "core/Globals.h"
#include "core/SC9Sprite.h"
#include "frontend/LanguageSelection.h"
#include "frontend/SplashScreen.h"
#include "frontend/StoryScreen.h"
#include "jni/JavaBridge.h"
#include "scene/Director.h"
#include "storage/FileUtils.h"

namespace {

using fetest::childrenOf;
using fetest::store;

// The class under which bridge calls are recorded and answered; it has to match the name the
// screen calls with.
const char* const kActivity = "org/stagekit/cpp/AppActivity";

// The splash screen keeps flags that outlast a single instance. They are reset before and after
// each test, so that one test's ad or pack request can't count as already done in the next.
class SplashTest : public fetest::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        SplashScreen::resetRunFlags();
    }
    void TearDown() override {
        SplashScreen::resetRunFlags();
        FrontEndTest::TearDown();
    }
    // Sets the bridge's answer about the connection. Asset packs are enabled in both cases, so an
    // offline test differs by the connection alone.
    static void online(bool on) {
        ek::JavaBridge::setBooleanAnswer(kActivity, "isInternetConnected", on);
        store().setBoolForKey("IsAssetPackEnable", true);
    }
    // A state of 2 counts as final, with nothing more to wait for, while 1 stands for a loaded ad
    // in the tests below.
    static void allAdsFinal() {
        for (const char* key : {"IsBannerLoaded", "IsAppOpenLoaded", "IsFullAdLoaded", "IsSQBannerLoaded"})
            store().setIntegerForKey(key, 2);
    }
    SplashScreen* start() {
        runScene(SplashScreen::createScene());
        return splash();
    }
    // Gives null once the splash screen has been replaced, which lets startShown answer false
    // instead of reading a screen that is gone.
    SplashScreen* splash() const {
        auto found = childrenOf<SplashScreen>(scene());
        return found.size() == 1 ? found[0] : nullptr;
    }
    bool storyShown() const { return !childrenOf<StoryScreen>(scene()).empty(); }
    bool startShown() const {
        SplashScreen* s = splash();
        return s && s->getStartButton()->isVisible();
    }
    // Joins the names from all recorded calls into one list, so it doesn't matter whether packs
    // were asked for together or one by one.
    std::vector<std::string> packRequests() const {
        std::vector<std::string> packs;
        for (const ek::JavaCall& call : ek::JavaBridge::callsTo(kActivity, "downloadAssetPack")) {
            for (const std::string& name : call.args.at(0).asStringArray()) packs.push_back(name);
        }
        return packs;
    }
    int musicStarts(const std::string& file) const {
        int count = 0;
        for (const ek::AudioCall& call : ek::AudioEngine::getInstance()->getCalls())
            count += call.name == "playBackgroundMusic" && call.file == file ? 1 : 0;
        return count;
    }
};

// The test is containment, not equality: 1.2.10 contains 1.2 and so counts as unchanged. An empty
// previous version is contained in any string, while an empty current one can't contain 1.2 and
// counts as changed.
TEST_F(SplashTest, AVersionContainingThePreviousOneCountsAsUnchanged) {
    struct Case {
        const char* current;
        const char* previous;
        bool changed;
    };
    const Case cases[] = {{"1.2.10", "1.2", false}, {"1.2", "1.2", false}, {"1.3", "1.2", true},
                          {"", "1.2", true},        {"1.0", "", false},    {"", "", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(SplashScreen::versionChanged(c.current, c.previous), c.changed)
            << c.current << " / " << c.previous;
    }
}

TEST_F(SplashTest, FirstStartWritesItsDefaultsAndTheShortcuts) {
    // Both values are set beforehand so that their effects show: the removal shortcut is added
    // last, and the stored tap goes from 3 back to 0.
    store().setBoolForKey("NotificationRemove", true);
    store().setIntegerForKey("ShortCutTap", 3);
    start();
    EXPECT_TRUE(store().getBoolForKey("isFirstStart"));
    EXPECT_EQ(store().getIntegerForKey("LevelNewTag"), -1);
    EXPECT_TRUE(store().getBoolForKey("isLanguageFirstTime"));
    EXPECT_EQ(store().getIntegerForKey("HLanguageID"), 0);
    EXPECT_TRUE(store().getBoolForKey("isFirstStartForMusic"));
    EXPECT_EQ(store().getIntegerForKey("ShortCutTap"), 0);

    std::vector<std::string> added;
    for (const ek::JavaCall& call : ek::JavaBridge::callsTo(kActivity, "addDynamicShortcut"))
        added.push_back(call.args.at(0).asString() + "=" + std::to_string(call.args.at(1).asInt()));
    EXPECT_EQ(added, (std::vector<std::string>{"More Games=3", "More Videos=5", "Support=4", "Play Levels=2",
                                               "Notification Remove=6"}));
    // The old shortcuts are cleared on a first start; the test for later runs expects no such
    // call.
    EXPECT_EQ(ek::JavaBridge::callCount(kActivity, "removeDynamicShortcut"), 1u);
}

TEST_F(SplashTest, StoredSoundSwitchesAndLanguageAreRestoredOnLaterRuns) {
    store().setBoolForKey("isFirstStart", true);
    store().setBoolForKey("isFirstStartForMusic", true);
    store().setIntegerForKey("music_Vol", 0);
    store().setIntegerForKey("effect_Vol", 1);
    store().setIntegerForKey("HLanguageID", 3);
    // Set to the opposite of the stored 0, so the check proves that the switch was read back.
    music = 1;
    start();
    EXPECT_EQ(music, 0);
    EXPECT_EQ(effect, 1);
    EXPECT_EQ(LanguageID, 3);
    EXPECT_EQ(ek::JavaBridge::callCount(kActivity, "removeDynamicShortcut"), 0u);
}

TEST_F(SplashTest, AChangedVersionClearsADownloadedPackAndAsksForItAgainAfterTheLoop) {
    online(true);
    AssetPackNameList = {"AssetPack1"};
    store().setStringForKey("PrevAppVersion", "1.2");
    store().setStringForKey("CurAppVersion", "1.3");
    store().setBoolForKey("AssetPackDownload_AssetPack1", true);
    store().setStringForKey("AssetPackPath_AssetPack1", "/packs/one");
    start();
    // The pack was marked as downloaded under 1.2. With 1.3 running, the mark must go and the
    // folder must stay out of the search paths, or the old files would still be found.
    EXPECT_FALSE(store().getBoolForKey("AssetPackDownload_AssetPack1"));
    const auto& paths = ek::FileUtils::getInstance().getSearchPaths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/packs/one/"), 0);
    EXPECT_EQ(packRequests(), std::vector<std::string>{"AssetPack1"});
    // The running version becomes the previous one, so the next start no longer sees a change.
    EXPECT_EQ(store().getStringForKey("PrevAppVersion"), "1.3");
}

TEST_F(SplashTest, AnUnchangedVersionAddsThePackFolderAndTwoMissingPacksAskForTheFirstOnly) {
    online(true);
    AssetPackNameList = {"AssetPack1", "AssetPack2", "AssetPack3"};
    store().setStringForKey("PrevAppVersion", "1.2");
    store().setStringForKey("CurAppVersion", "1.2.10");
    store().setBoolForKey("AssetPackDownload_AssetPack1", true);
    store().setStringForKey("AssetPackPath_AssetPack1", "/packs/one");
    start();
    const auto& paths = ek::FileUtils::getInstance().getSearchPaths();
    // The folder is stored without a closing slash and gets one when it is appended to the search
    // paths.
    EXPECT_EQ(paths.back(), "/packs/one/");
    // Packs 2 and 3 are both missing, yet just the first of them is requested.
    EXPECT_EQ(packRequests(), std::vector<std::string>{"AssetPack2"});
    EXPECT_TRUE(SplashScreen::packDownloadRequested());
}

// With all ads settled at once the wait ends on the first frame, and Start replaces the spinner
// between 2.9 and 3.1 s.
TEST_F(SplashTest, AdsFinalAtTheFirstFrameShowStartThreeSecondsLater) {
    online(true);
    allAdsFinal();
    store().setBoolForKey("startadflow", true);
    SplashScreen* s = start();
    ASSERT_NE(s, nullptr);
    advance(2.9f);
    EXPECT_FALSE(startShown());
    EXPECT_TRUE(s->getSpinner()->isVisible());
    advance(0.2f);
    EXPECT_TRUE(startShown());
    EXPECT_FALSE(s->getSpinner()->isVisible());
    EXPECT_EQ(s->getSpinner()->getPosition(), ek::Vec2(100000, 100000));
    // The wait ended before 0.5 s: the home music step went with the screen's other actions.
    EXPECT_EQ(musicStarts("main screen.mp3"), 0);
}

// The same three seconds as with the start ad flow, but they end in the story instead of a Start
// button.
TEST_F(SplashTest, WithoutTheStartAdFlowTheStoryOpensByItselfThreeSecondsAfterTheWait) {
    online(true);
    allAdsFinal();
    start();
    advance(2.9f);
    EXPECT_FALSE(storyShown());
    advance(0.2f);
    EXPECT_TRUE(storyShown());
}

TEST_F(SplashTest, ALoadedAppOpenAdWithoutTheStartAdFlowOpensTheStoryATenthOfASecondLater) {
    online(true);
    store().setBoolForKey("isAppOpenOnStartFromConfig", true);
    store().setIntegerForKey("IsAppOpenLoaded", 1);
    // This key is true once the game has been played, as the last test shows, so the first run's
    // set-up doesn't hold the ad back.
    store().setBoolForKey("isGamePlayFirstTime", true);
    start();
    tick();
    EXPECT_TRUE(SplashScreen::startAppOpenDone());
    advance(0.05f);
    EXPECT_FALSE(storyShown());
    advance(0.1f);
    EXPECT_TRUE(storyShown());
}

TEST_F(SplashTest, TheStartAppOpenAdIsAskedForOnlyAfterTheFirstRunsSetUp) {
    online(true);
    store().setBoolForKey("isAppOpenOnStartFromConfig", true);
    store().setBoolForKey("startadflow", true);
    store().setIntegerForKey("IsAppOpenLoaded", 1);
    start();
    tick();
    EXPECT_TRUE(SplashScreen::startAppOpenDone());
    EXPECT_TRUE(logged("1===LogEnter0"));
    EXPECT_FALSE(logged("1===LogEnter1"));
}

// The wait ends at the ad step, 5 s in, or at the configured time if that is later, and Start
// follows 3 s after it. So 0 and 5 both give 8 s, and 10 gives 13 s.
TEST_F(SplashTest, NothingReportedEndsTheWaitAtTheAdStepOrAtTheWaitTime) {
    struct Case {
        int waitTime;
        float startAt;  // seconds after set-up
    };
    for (const Case c : {Case{0, 8.0f}, Case{5, 8.0f}, Case{10, 13.0f}}) {
        // Needed inside the loop because the fixture resets the flags once per test, not once per
        // case.
        SplashScreen::resetRunFlags();
        online(true);
        store().setBoolForKey("startadflow", true);
        store().setIntegerForKey("startadswaittime", c.waitTime);
        start();
        advance(c.startAt - 0.1f);
        EXPECT_FALSE(startShown()) << c.waitTime;
        advance(0.2f);
        EXPECT_TRUE(startShown()) << c.waitTime;
    }
}

TEST_F(SplashTest, OfflineTheWaitIsOverAtTheAdStep) {
    online(false);
    store().setBoolForKey("startadflow", true);
    // Far longer than the test runs, so Start showing by 8.1 s proves that the wait time is
    // ignored offline.
    store().setIntegerForKey("startadswaittime", 30);
    SplashScreen* s = start();
    advance(4.9f);
    EXPECT_FALSE(s->isWaitOver());
    // The music step ran while the wait went on.
    EXPECT_EQ(musicStarts("main screen.mp3"), 1);
    advance(3.2f);
    EXPECT_TRUE(startShown());
}

// The two switches are still on at 4.9 s and off at 5.1 s, which places the ad step at 5 s. The
// played key is left unset, as on a first run.
TEST_F(SplashTest, TheAdStepSwitchesTheStartAdsOffBeforeTheFirstRunsSetUp) {
    online(true);
    store().setBoolForKey("startadflow", true);
    store().setBoolForKey("isAppOpenOnStartFromConfig", true);
    store().setBoolForKey("isPlayBTNAdShow", true);
    start();
    advance(4.9f);
    EXPECT_TRUE(store().getBoolForKey("isAppOpenOnStartFromConfig"));
    EXPECT_TRUE(store().getBoolForKey("isPlayBTNAdShow"));
    advance(0.2f);
    EXPECT_FALSE(store().getBoolForKey("isAppOpenOnStartFromConfig"));
    EXPECT_FALSE(store().getBoolForKey("isPlayBTNAdShow"));
}

TEST_F(SplashTest, StartOnAFirstRunShowsTheLanguageListAndOnALaterRunTheStory) {
    // The first pass is a run before any play and leads to the language list; the second has the
    // key set and goes on to the story.
    for (const bool played : {false, true}) {
        online(true);
        allAdsFinal();
        store().setBoolForKey("startadflow", true);
        store().setBoolForKey("isGamePlayFirstTime", played);
        SplashScreen* s = start();
        advance(3.1f);
        ASSERT_TRUE(startShown());
        tapNode(s->getStartButton());
        // A second sequence started by this tap could add a second language list, which the count
        // of 1 below would reveal.
        tapNode(s->getStartButton());  // during the sequence: nothing
        // The next screen opens between 3.2 and 3.3 s after the taps, so neither may be there yet.
        advance(3.2f);
        EXPECT_TRUE(childrenOf<LanguageSelection>(s).empty());
        EXPECT_FALSE(storyShown());
        advance(0.1f);
        if (played) {
            EXPECT_TRUE(storyShown());
        } else {
            EXPECT_EQ(childrenOf<LanguageSelection>(s).size(), 1u);
            // The language list lies on the splash screen, which stays in place; five more seconds
            // must not open the story without a choice.
            EXPECT_EQ(splash(), s);
            advance(5.0f);
            EXPECT_FALSE(storyShown());
        }
    }
}

}  // namespace
