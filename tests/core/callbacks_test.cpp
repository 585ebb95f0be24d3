/*
 * Calls the JNI entry points as the Java part would and checks what arrives in the globals, the
 * settings store and the director. Plain values, such as the sign-in state or the download
 * percentage, are written during the call, while changes to the scene, the director, the search
 * paths and the ad time wait for tick(). Several tests therefore look once before the tick and
 * once after it. Settings such as TempItem and IsBannerLoaded are input to the callbacks and are
 * stored beforehand. Later tests repeat calls from a second thread, where the sound file test has
 * to wait for the engine thread's answer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "GameFixture.h"
#include "core/Globals.h"
#include "core/JniCallbacks.h"
#include "core/demoClass.h"
#include "jni/CallbackRegistry.h"
#include "jni/JavaEnv.h"
#include "scene/Director.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace {

class CallbacksTest : public ektest::GameTest {
protected:
    // Fetches the instance anew on each use. A reference kept by the fixture would dangle after
    // destroyInstance(), which the reward test calls halfway through.
    ek::Settings& store() { return ek::Settings::getInstance(); }
    void scaleMyView(const std::string& percent) {
        EK_JNI(ScaleMyView)(env.get(), env.thiz(), env.newString(percent));
    }
    // Serves the test's own thread only. A JNI environment belongs to one thread, so the tests
    // that start another thread create a second JavaEnv inside it.
    ek::JavaEnv env;
};

TEST_F(CallbacksTest, SignInStateFollowsTheJavaPart) {
    EK_JNI(SignInSuccessfully)(env.get(), env.thiz());
    EXPECT_TRUE(isSignIn.load());
    EK_JNI(SignOutSuccessfully)(env.get(), env.thiz());
    EXPECT_FALSE(isSignIn.load());
}

TEST_F(CallbacksTest, RewardSetsTheFlagNamedByTempItemAndStampsTheAdTime) {
    // TempItem holds the name of the flag to set, so the callback needs it stored first.
    // OneMoreSpin is checked to show that no other reward is switched on.
    store().setStringForKey("TempItem", "WatchToPlay");
    EK_JNI(getReward)(env.get(), env.thiz());
    EXPECT_TRUE(store().getBoolForKey("WatchToPlay"));
    EXPECT_FALSE(store().getBoolForKey("OneMoreSpin"));

    // The flag is durable at once: a reopened store still has it.
    ek::Settings::destroyInstance();
    EXPECT_TRUE(ek::Settings::getInstance().getBoolForKey("WatchToPlay"));

    EXPECT_EQ(GreateJobTime, GameTimePoint()) << "written on the engine thread";
    tick();
    // The stamp is compared with the fixture's clock, not with real time, so the match can be
    // exact.
    EXPECT_EQ(GreateJobTime, std::chrono::system_clock::from_time_t(clock.now));

    // A second reward for the same key leaves it true.
    EK_JNI(getReward)(env.get(), env.thiz());
    EXPECT_TRUE(store().getBoolForKey("WatchToPlay"));
}

TEST_F(CallbacksTest, ClosedFullScreenAdStampsTheAdTime) {
    clock.advance(90);
    EK_JNI(FullAdClosedCallback)(env.get(), env.thiz());
    tick();
    EXPECT_EQ(GreateJobTime, std::chrono::system_clock::from_time_t(clock.now));
}

TEST_F(CallbacksTest, ScaleMyViewFitsTheSceneAboveOrBelowTheBanner) {
    // The percentage divided by 100 is compared with the scene's scale. 90 gives 0.90, which
    // differs from 1.0, so the scale becomes 0.86 and not 0.90; 86 equals 0.86 and changes
    // nothing. A loaded banner leads to 0.86 even when the two agree, as in the second row.
    const struct {
        const char* name;
        const char* percent;
        bool gravityBottom;
        bool bannerLoaded;
        float sceneScaleY;
        float expectedScaleY;
        float pixels;
    } cases[] = {
        {"same percentage, no banner: only the anchor", "100", false, false, 1.0f, 1.0f, 100},
        {"same percentage, banner loaded", "100", false, true, 1.0f, 0.86f, 100},
        {"already 0.86 stays", "100", true, false, 0.86f, 0.86f, 100},
        {"other percentage sets 0.86, not the percentage", "90", true, false, 1.0f, 0.86f, 90},
        {"percentage equal to the scale, no banner", "86", false, false, 0.86f, 0.86f, 86},
    };
    for (const auto& c : cases) {
        // A fresh scene for each row keeps the anchor and scale of the row before from leaking in.
        runScene(ek::Scene::create());
        store().setBoolForKey("Ad_Gravity_Bottom", c.gravityBottom);
        store().setBoolForKey("IsBannerLoaded", c.bannerLoaded);
        // Set back to 1 so that the 0.86 found at the end was written by this row. It is stored
        // even in the first row, where the scene itself keeps its scale of 1.
        store().setFloatForKey("Scale_Ratio", 1.0f);
        scene()->setScaleY(c.sceneScaleY);
        scaleMyView(c.percent);
        // Checked before the tick because ScalePixels is written during the call; the anchor and
        // the scale are not.
        EXPECT_FLOAT_EQ(ScalePixels.load(), c.pixels) << c.name;
        tick();
        const ek::Vec2 anchor = scene()->getAnchorPoint();
        EXPECT_FLOAT_EQ(anchor.x, 0.5f) << c.name;
        // The anchor's height follows the gravity setting alone, 1 when it is set and 0 when not,
        // whether or not a banner is loaded.
        EXPECT_FLOAT_EQ(anchor.y, c.gravityBottom ? 1.0f : 0.0f) << c.name;
        EXPECT_FLOAT_EQ(scene()->getScaleY(), c.expectedScaleY) << c.name;
        EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 0.86f) << c.name;
    }
}

TEST_F(CallbacksTest, BannerLoadedStoredAsTheNumberOneCounts) {
    // The flag is stored as a number here but has to read as true. 100 percent without a banner
    // would leave the scale at 1, so 0.86 can only come from the flag.
    store().setIntegerForKey("IsBannerLoaded", 1);
    scaleMyView("100");
    tick();
    EXPECT_FLOAT_EQ(scene()->getScaleY(), 0.86f);
}

TEST_F(CallbacksTest, ScaleMyViewBeforeAnySceneOnlyKeepsThePercentage) {
    // Replacing the director leaves one that runs no scene. The queued part of the callback must
    // cope with that and skip writing Scale_Ratio.
    ek::Director::destroyInstance();
    ek::Director::getInstance();
    scaleMyView("75");
    tick();
    EXPECT_FLOAT_EQ(ScalePixels.load(), 75.0f);
    EXPECT_FALSE(store().hasKey("Scale_Ratio"));
}

TEST_F(CallbacksTest, PercentTextsReadAsLeadingIntegers) {
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit, so 42% gives 42. Text without a leading number gives 0, and a number too large for an
    // int stops at INT_MAX instead of wrapping round.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"42%", 42}, {"abc", 0}, {"", 0}, {"  7", 7}, {"-3", -3}, {"100", 100}, {"99999999999", INT_MAX}};
    for (const auto& c : cases) {
        EK_JNI(getDownloadPercentage)(env.get(), env.thiz(), env.newString(c.text));
        EXPECT_EQ(DW_Percentage.load(), c.value) << '"' << c.text << '"';
    }
    // The loop left INT_MAX behind, so the 0 shows that a null string is really written as 0 and
    // not just skipped.
    EK_JNI(getDownloadPercentage)(env.get(), env.thiz(), nullptr);
    EXPECT_EQ(DW_Percentage.load(), 0);
    scaleMyView("x1");
    EXPECT_FLOAT_EQ(ScalePixels.load(), 0.0f);
    // Characters borrowed from a Java string must be handed back on every path, including those
    // for empty and unreadable text.
    EXPECT_EQ(env.unreleasedChars(), 0u);
}

TEST_F(CallbacksTest, DownloadCancelAndStateReachTheGlobals) {
    EK_JNI(downLoadCancelCallback)(env.get(), env.thiz(), JNI_TRUE);
    EXPECT_TRUE(isDownloadCancel.load());
    EK_JNI(downLoadCancelCallback)(env.get(), env.thiz(), JNI_FALSE);
    EXPECT_FALSE(isDownloadCancel.load());

    EK_JNI(AssetPackState)(env.get(), env.thiz(), env.newString("DOWNLOADING"));
    EXPECT_TRUE(logged("Assetpack Cpp 1.0 DOWNLOADING"));
    // The name inside EK_JNI is the callback, the bare name is the global string. The string is
    // still empty here because it is filled in on the engine thread.
    EXPECT_EQ(AssetPackState, "");
    tick();
    EXPECT_EQ(AssetPackState, "DOWNLOADING");
}

TEST_F(CallbacksTest, PauseAndResumeActOnTheDirectorAtTheNextTick) {
    ek::Director* director = ek::Director::getInstance();
    EK_JNI(PauseView)(env.get(), env.thiz());
    EXPECT_FALSE(director->isPaused());
    tick();
    EXPECT_TRUE(director->isPaused());
    EK_JNI(ResumeView)(env.get(), env.thiz());
    tick();
    EXPECT_FALSE(director->isPaused());
}

TEST_F(CallbacksTest, AssetPackFolderJoinsTheSearchPathWithTheWritableFolder) {
    const std::string folder = writableDir() + "pack/";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before it is looked up.
    std::ofstream(folder + "packonly.txt") << "x";
    ek::FileUtils& files = ek::FileUtils::getInstance();
    EK_JNI(AssetPackSearchPath)(env.get(), env.thiz(), env.newString(folder));
    EXPECT_TRUE(logged("Assetpack Cpp 1.0 " + folder));
    // The file exists already, but its folder joins the search path only at the tick.
    EXPECT_FALSE(files.isFileExist("packonly.txt"));
    tick();
    EXPECT_TRUE(files.isFileExist("packonly.txt"));
    const auto& paths = files.getSearchPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), files.getWritablePath()), paths.end());
}

TEST_F(CallbacksTest, AssetPackFolderIsSearchedBeforeTheWritableFolder) {
    const std::string folder = writableDir() + "pack/";
    std::filesystem::create_directories(folder);
    // The same name in both folders with different text shows by its content which folder is
    // searched first.
    std::ofstream(folder + "both.txt") << "from the pack";
    std::ofstream(writableDir() + "both.txt") << "from the writable folder";
    std::ofstream(writableDir() + "writableonly.txt") << "w";
    ek::FileUtils& files = ek::FileUtils::getInstance();
    // A copy, not a reference, because the tick below changes the list.
    const std::vector<std::string> before = files.getSearchPaths();

    EK_JNI(AssetPackSearchPath)(env.get(), env.thiz(), env.newString(folder));
    tick();

    // The old paths stay in front, then come the pack and the writable folder. Comparing the whole
    // list also catches a lost, doubled or swapped entry.
    std::vector<std::string> expected = before;
    expected.push_back(folder);
    expected.push_back(writableDir());
    EXPECT_EQ(files.getSearchPaths(), expected);
    EXPECT_EQ(files.getStringFromFile("both.txt"), "from the pack");
    EXPECT_TRUE(files.isFileExist("writableonly.txt"));
}

TEST_F(CallbacksTest, SoundFileTestGoesThroughTheSearchPath) {
    // Called on the engine thread itself, the test answers at once and needs no tick.
    EXPECT_EQ(EK_JNI(isSoundFIleExist)(env.get(), env.thiz(), env.newString("common pick.mp3")), JNI_TRUE);
    EXPECT_EQ(EK_JNI(isSoundFIleExist)(env.get(), env.thiz(), env.newString("no such sound.mp3")), JNI_FALSE);
    const std::string full = ek::FileUtils::getInstance().fullPathForFilename("common pick.mp3");
    EXPECT_EQ(EK_JNI(isSoundFIleExist)(env.get(), env.thiz(), env.newString(full)), JNI_TRUE);
    EXPECT_EQ(env.unreleasedChars(), 0u);
}

TEST_F(CallbacksTest, LogOnlyCallbacksWriteTheirLines) {
    EK_JNI(getMorePath)(env.get(), env.thiz(), env.newString("/icons/a.png"));
    EK_JNI(NoInternetAvailableCallback)(env.get(), env.thiz());
    EXPECT_TRUE(logged("MoreAppBTNImgPath : /icons/a.png"));
    EXPECT_TRUE(logged("img Path 1"));
    EXPECT_TRUE(logged("NoInternetAvailbleCallback"));
}

// The Java part calls from its own thread: scalars are visible at once, engine state changes wait
// for the engine thread's next tick.
TEST_F(CallbacksTest, CallbacksFromAnotherThreadReachTheEngineThroughItsQueue) {
    store().setStringForKey("TempItem", "PowerUp11");
    store().setBoolForKey("IsBannerLoaded", true);
    // Remembered so the check after join() can show that the other thread did not touch the scene.
    const float scaleBefore = scene()->getScaleY();
    std::thread java([] {
        ek::JavaEnv javaEnv;
        EK_JNI(SignInSuccessfully)(javaEnv.get(), javaEnv.thiz());
        EK_JNI(getDownloadPercentage)(javaEnv.get(), javaEnv.thiz(), javaEnv.newString("63"));
        EK_JNI(ScaleMyView)(javaEnv.get(), javaEnv.thiz(), javaEnv.newString("90"));
        EK_JNI(getReward)(javaEnv.get(), javaEnv.thiz());
        EK_JNI(PauseView)(javaEnv.get(), javaEnv.thiz());
    });
    // Joining first means every call has finished before the globals are read, and only the test's
    // thread makes checks.
    java.join();
    EXPECT_TRUE(isSignIn.load());
    EXPECT_EQ(DW_Percentage.load(), 63);
    EXPECT_FLOAT_EQ(ScalePixels.load(), 90.0f);
    // The reward flag is in the store before any tick; only the ad time stamp waits for the queue.
    EXPECT_TRUE(store().getBoolForKey("PowerUp11"));
    EXPECT_FLOAT_EQ(scene()->getScaleY(), scaleBefore);
    EXPECT_FALSE(ek::Director::getInstance()->isPaused());

    // One tick carries out everything the other thread queued: the scale, the pause and the time
    // stamp.
    tick();
    EXPECT_FLOAT_EQ(scene()->getScaleY(), 0.86f);
    EXPECT_TRUE(ek::Director::getInstance()->isPaused());
    EXPECT_EQ(GreateJobTime, std::chrono::system_clock::from_time_t(clock.now));
}

TEST_F(CallbacksTest, SoundFileTestFromAnotherThreadWaitsForTheEngineThread) {
    // -1 means no answer yet, as JNI_FALSE is 0 and JNI_TRUE is 1.
    std::atomic<int> answer{-1};
    std::thread java([&answer] {
        ek::JavaEnv javaEnv;
        answer =
            EK_JNI(isSoundFIleExist)(javaEnv.get(), javaEnv.thiz(), javaEnv.newString("common pick.mp3"));
    });
    const auto start = std::chrono::steady_clock::now();
    // The other thread is held inside the callback until a tick serves it, so the ticks must run
    // before join(). The five seconds end the loop if no answer comes.
    while (answer.load() < 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    java.join();
    EXPECT_EQ(answer.load(), JNI_TRUE);
}

TEST_F(CallbacksTest, SoundFileTestWithoutTicksGivesUpWithFalse) {
    std::atomic<int> answer{-1};
    std::thread java([&answer] {
        ek::JavaEnv javaEnv;
        answer =
            EK_JNI(isSoundFIleExist)(javaEnv.get(), javaEnv.thiz(), javaEnv.newString("common pick.mp3"));
    });
    // Joining without a tick returns only because the callback stops waiting by itself and answers
    // false.
    java.join();
    EXPECT_EQ(answer.load(), JNI_FALSE);
    EXPECT_TRUE(logged("isSoundFIleExist: no engine tick to test common pick.mp3"));
    tick();  // the late test lands safely
}

TEST_F(CallbacksTest, EveryCallbackCanBeFiredByNameFromTheHostScript) {
    ek::CallbackRegistry& registry = ek::CallbackRegistry::getInstance();
    for (const char* name :
         {"SignInSuccessfully", "SignOutSuccessfully", "PauseView", "ResumeView", "getReward",
          "FullAdClosedCallback", "ScaleMyView", "AssetPackSearchPath", "getDownloadPercentage",
          "downLoadCancelCallback", "AssetPackState", "isSoundFIleExist", "getMorePath",
          "NoInternetAvailableCallback", "videoFailCallback", "GetNotchPixel", "isMoreAppShowFromService",
          "isshowFullAdAtLevelScreenFromService"}) {
        EXPECT_TRUE(registry.contains(name)) << name;
    }
    std::string result;
    // Arguments are passed as text and converted for the callback, so "12" arrives as 12. The
    // result pointer may be left out; when given, a Java boolean comes back as the word true.
    ASSERT_TRUE(registry.invoke("getDownloadPercentage", {"12"}));
    EXPECT_EQ(DW_Percentage.load(), 12);
    ASSERT_TRUE(registry.invoke("isSoundFIleExist", {"common pick.mp3"}, &result));
    EXPECT_EQ(result, "true");
    ASSERT_TRUE(registry.invoke("downLoadCancelCallback", {"true"}));
    EXPECT_TRUE(isDownloadCancel.load());
}

}  // namespace
