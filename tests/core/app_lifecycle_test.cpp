// Background and foreground: the engine and the sound, the app-open ad gate, the launcher shortcuts;
// and the entry function with its owner.
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "app_fixture.h"
#include "audio/AudioEngine.h"
#include "core/AppConfig.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace ektest {
namespace {

// Every test here starts from an app that is already launched with looping music, so it only has
// to drive the background and foreground calls and read back settings, volumes and recorded Java
// calls.
class LifecycleTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        launch();
        // Launching may call Java itself; dropping those calls here lets the tests compare against
        // plain counts such as 0 or 1.
        ek::JavaBridge::clearCalls();
        ek::AudioEngine::getInstance()->playBackgroundMusic("music.mp3", true);
    }

    // What showAppOpenAds needs to reach the Java part: every switch on, online, an ad loaded.
    void allowAppOpenAds() {
        store().setBoolForKey("IsOpenAdNeedToDisplay", true);
        store().setBoolForKey("isAppOpenAdDisplay", true);
        store().setBoolForKey("isAppOpenFromConfig", true);
        store().setIntegerForKey("IsAppOpenLoaded", 1);
        ek::JavaBridge::setBooleanAnswer(kActivityClass, "isInternetConnected", true);
    }
    // Counts the requests that got as far as Java, so 0 means that one of the conditions on the
    // way held the ad back.
    std::size_t appOpenAdsShown() { return javaCalls(kAdsClass, "showAppOpenAds"); }
};

TEST_F(LifecycleTest, BackgroundPausesAndTurnsBothVolumesDownWithoutStoppingTheMusic) {
    ek::AudioEngine* audio = ek::AudioEngine::getInstance();
    // The effect loops so that it cannot run out by itself before its paused state is checked.
    const unsigned sound = audio->playEffect("tap.mp3", true);
    app()->applicationDidEnterBackground();

    EXPECT_TRUE(ek::Director::getInstance()->isPaused());
    EXPECT_TRUE(audio->isEffectPaused(sound));
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.000001f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.000001f);
    // The lowered volume is tiny but still above zero, and the music goes on playing at it; muting
    // here is a matter of volume, not of stopping.
    EXPECT_GT(audio->getEffectsVolume(), 0.0f);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

// Returns 0 both for an empty table and for a file that cannot be opened or queried, so a caller
// must also check for the number it expects.
int rowsIn(const std::string& path) {
    sqlite3* db = nullptr;
    int rows = 0;
    // Read-write: a log-mode file without its log cannot be opened read-only.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* count = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            rows = sqlite3_column_int(count, 0);
        // When the prepare fails, count is still null, and finalizing a null statement does
        // nothing, so one call serves both paths.
        sqlite3_finalize(count);
    }
    // Closing is needed even after a failed open, because SQLite normally hands back a handle in
    // that case too.
    sqlite3_close(db);
    return rows;
}

// Going to the background puts every flushed row into the database file itself, off the engine
// thread: a log lost while the app is away (deleted, cut, damaged) loses none of what was played.
TEST_F(LifecycleTest, BackgroundLeavesEveryFlushedRowInTheDatabaseFile) {
    namespace fs = std::filesystem;
    ek::Settings& s = store();
    // A flush after each key makes sixty separate writes instead of one large one, and the
    // assertion stops the test at the first that fails.
    for (int i = 0; i < 60; ++i) {
        s.setIntegerForKey("Played" + std::to_string(i), i);
        ASSERT_TRUE(s.flush());
    }
    // The steady clock measures the call itself and is not moved by changes to the wall clock.
    const auto started = std::chrono::steady_clock::now();
    app()->applicationDidEnterBackground();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100)) << "not on this thread";
    // The file alone, as a deleted log leaves it.
    const std::string alone = fs::path(s.getPath()).parent_path().string() + "/alone.db";
    int inFile = 0;
    // The two counts start unequal, -1 against 0, so that the loop looks at least once. It then
    // polls every 20 ms for up to 100 looks, about two seconds of sleeping, and ends early once
    // the copy holds as many rows as the live database.
    int all = -1;
    for (int look = 0; look < 100 && inFile != all; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // This count goes through the live path and so includes rows that are still only in the
        // log. The copy below gets the main file under another name, where SQLite finds no log to
        // read, and the difference is what a lost log would cost.
        all = rowsIn(s.getPath());
        fs::copy_file(s.getPath(), alone, fs::copy_options::overwrite_existing);
        inFile = rowsIn(alone);
        // Opening the copy can leave side files next to it, and a leftover log would be paired
        // with the next copy and spoil its count. Removing a file that is not there is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(alone + suffix);
    }
    // If both counts failed they would be 0 and equal, which ends the loop and satisfies the check
    // below; this lower bound catches that.
    EXPECT_GE(all, 60);
    EXPECT_EQ(all - inFile, 0) << "rows lost with the log";
}

// The two switch values in force at the return to the foreground, and the volumes expected after
// it.
struct SwitchCase {
    int music;
    int effect;
    float musicVolume;
    float effectsVolume;
};

// GoogleTest finds this overload through the argument's namespace and uses it in failure messages,
// which would otherwise show the raw bytes of the struct.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << "music " << c.music << ", effect " << c.effect;
}

class SoundSwitchTest : public LifecycleTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitchTest, ForegroundRestoresOnlyTheVolumesWhoseSwitchIsOn) {
    const SwitchCase& c = GetParam();
    ek::AudioEngine* audio = ek::AudioEngine::getInstance();
    const unsigned sound = audio->playEffect("tap.mp3", true);
    app()->applicationDidEnterBackground();
    // The switches change while the app is in the background, so only the return can act on them.
    // With music 0 and effect 1 the music stays at 0.000001 and the effects go back to 1.0.
    music = c.music;
    effect = c.effect;
    app()->applicationWillEnterForeground();

    // The engine and the paused effect resume whatever the switches say; only the volumes depend
    // on them.
    EXPECT_FALSE(ek::Director::getInstance()->isPaused());
    EXPECT_FALSE(audio->isEffectPaused(sound));
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.musicVolume);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.effectsVolume);
}

INSTANTIATE_TEST_SUITE_P(Switches, SoundSwitchTest,
                         ::testing::Values(SwitchCase{0, 1, 0.000001f, 1.0f},
                                           SwitchCase{1, 0, 1.0f, 0.000001f}, SwitchCase{1, 1, 1.0f, 1.0f},
                                           SwitchCase{0, 0, 0.000001f, 0.000001f}),
                         [](const auto& info) {
                             // Test names must be unique and made of letters, digits or
                             // underscores, which gives for instance Music0Effect1.
                             return "Music" + std::to_string(info.param.music) + "Effect" +
                                    std::to_string(info.param.effect);
                         });

TEST_F(LifecycleTest, FirstForegroundNeverShowsTheAppOpenAdButStillClearsGameInPause) {
    allowAppOpenAds();
    store().setBoolForKey("GameInPause", true);
    app()->applicationWillEnterForeground();
    // A second of game time lets a delayed ad request come out, so that a count of 0 is not merely
    // too early.
    advance(1.0f);
    EXPECT_EQ(appOpenAdsShown(), 0u);
    // The key must still be stored, now as false; a removed key would not pass.
    EXPECT_TRUE(store().hasKey("GameInPause"));
    EXPECT_FALSE(store().getBoolForKey("GameInPause"));
    EXPECT_TRUE(AppResumedOnce);

    // From the second return on, a pause by the Java part offers the ad.
    store().setBoolForKey("GameInPause", true);
    app()->applicationWillEnterForeground();
    advance(1.0f);
    EXPECT_EQ(appOpenAdsShown(), 1u);
    EXPECT_FALSE(store().getBoolForKey("GameInPause"));
}

// The first return uses up the first-resume exception, so on the second one only the unset
// GameInPause can keep the ad away.
TEST_F(LifecycleTest, LaterForegroundWithoutAPauseByTheJavaPartShowsNoAd) {
    allowAppOpenAds();
    app()->applicationWillEnterForeground();
    app()->applicationWillEnterForeground();
    advance(1.0f);
    EXPECT_EQ(appOpenAdsShown(), 0u);
}

// Launched on 15 March at 10:00 and left open; the kinds claimed that day in area 1.
TEST_F(LifecycleTest, AForegroundPastMidnightStartsTheNewDayAndOnTheSameDayNothing) {
    const auto claimAll = [] {
        // All six kinds are marked done because the new day draws three of them, and whichever
        // come up must be seen to lose their mark.
        for (int kind = 0; kind < 6; ++kind)
            store().setBoolForKey(ek::formatString("IsDailyChallengeDone_1_%d", kind), true);
        store().setBoolForKey("Item5", true);
        store().setIntegerForKey("Treatment Challenge161", 8);  // left from 16 February
    };
    claimAll();
    // The launch may have logged draws already, so the checks below compare with this starting
    // number.
    const std::size_t draws = linesContaining("DailyChallengeSet = ");
    clock.set(2026, 3, 15, 23, 59, 0);
    app()->applicationDidEnterBackground();
    app()->applicationWillEnterForeground();
    EXPECT_EQ(linesContaining("DailyChallengeSet = "), draws);
    EXPECT_TRUE(store().getBoolForKey("Item5"));

    // Thirty seconds into the 16th, the same trip to the background and back logs three new draws,
    // one for each of DailyChallenge0 to DailyChallenge2.
    clock.set(2026, 3, 16, 0, 0, 30);
    app()->applicationDidEnterBackground();
    app()->applicationWillEnterForeground();
    EXPECT_EQ(linesContaining("DailyChallengeSet = "), draws + 3);
    EXPECT_EQ(store().getIntegerForKey("ChangeDailyChallenge"), 16);
    EXPECT_EQ(store().getIntegerForKey("CurrentDay"), 16);
    EXPECT_FALSE(store().getBoolForKey("Item5"));
    // The same key serves the 16th of any month, so without the reset the 8 left from February
    // would count as progress on the new day.
    EXPECT_EQ(store().getIntegerForKey("Treatment Challenge161"), 0);
    for (int k = 0; k < 3; ++k) {
        const int kind = store().getIntegerForKey(ek::formatString("DailyChallenge%d", k));
        EXPECT_FALSE(store().getBoolForKey(ek::formatString("IsDailyChallengeDone_1_%d", kind))) << kind;
    }
}

TEST_F(LifecycleTest, FirstResumeFlagBelongsToTheProcessNotToTheObject) {
    allowAppOpenAds();
    app()->applicationWillEnterForeground();
    // If the flag were a member, this new object would treat its first return as the first resume
    // and show no ad; the expected 1 shows that the return through app() already counted.
    GameApplication second;
    store().setBoolForKey("GameInPause", true);
    second.applicationWillEnterForeground();
    advance(1.0f);
    EXPECT_EQ(appOpenAdsShown(), 1u);
}

struct ShortcutCase {
    const char* name;
    int id;
    // Matters for id 6, where true leads to one removeDynamicShortcut call and false to none.
    bool notificationRemove;
    std::size_t webCalls;
    std::size_t removeCalls;
    std::size_t urlsOpened;
};

void PrintTo(const ShortcutCase& c, std::ostream* os) {
    *os << c.name;
}

class ShortcutTest : public LifecycleTest, public ::testing::WithParamInterface<ShortcutCase> {};

// Both keys are reset even for ids that lead to no call here, such as 2 and 42, so a tap cannot be
// acted on again at the next return.
TEST_P(ShortcutTest, TappedShortcutIsActedOnAndBothKeysAreReset) {
    const ShortcutCase& c = GetParam();
    // The setting must be on for links to reach openMoreAppUrl; with it off the cases with ids 3
    // and 5 would count no web call.
    store().setBoolForKey("isMoreAppShowFromConfig", true);
    store().setStringForKey("youtubelink", "https://videos.example/channel");
    store().setBoolForKey("NotificationRemove", c.notificationRemove);
    store().setBoolForKey("ShortCutClick", true);
    store().setIntegerForKey("ShortCutTap", c.id);
    // The list may already hold URLs opened earlier, so only its growth is compared.
    const std::size_t urlsBefore = ek::Device::openedURLs().size();

    app()->applicationWillEnterForeground();

    EXPECT_FALSE(store().getBoolForKey("ShortCutClick"));
    EXPECT_EQ(store().getIntegerForKey("ShortCutTap"), 0);
    EXPECT_EQ(javaCalls(kAdsClass, "openMoreAppUrl"), c.webCalls);
    EXPECT_EQ(javaCalls(kActivityClass, "removeDynamicShortcut"), c.removeCalls);
    EXPECT_EQ(ek::Device::openedURLs().size() - urlsBefore, c.urlsOpened);
}

INSTANTIATE_TEST_SUITE_P(Shortcuts, ShortcutTest,
                         ::testing::Values(ShortcutCase{"MoreGames", 3, false, 1, 0, 0},
                                           ShortcutCase{"Support", 4, false, 0, 0, 1},
                                           ShortcutCase{"MoreVideos", 5, false, 1, 0, 0},
                                           ShortcutCase{"NotificationRemoveOn", 6, true, 0, 1, 0},
                                           ShortcutCase{"NotificationRemoveOff", 6, false, 0, 0, 0},
                                           ShortcutCase{"PlayLevels", 2, false, 0, 0, 0},
                                           ShortcutCase{"Unknown", 42, true, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, ShortcutLinksAreThePromotionPageTheChatAndTheStoredVideoLink) {
    store().setBoolForKey("isMoreAppShowFromConfig", true);
    store().setStringForKey("youtubelink", "https://videos.example/channel");
    // Each return resets both keys, so they are set anew for every id.
    for (int id : {3, 4, 5}) {
        store().setBoolForKey("ShortCutClick", true);
        store().setIntegerForKey("ShortCutTap", id);
        app()->applicationWillEnterForeground();
    }
    const auto web = ek::JavaBridge::callsTo(kAdsClass, "openMoreAppUrl");
    // Ids 3 and 5 go through Java in that order, while id 4 opens its link through Device, hence
    // two web calls and the chat link as the last opened URL.
    ASSERT_EQ(web.size(), 2u);
    EXPECT_EQ(web[0].args.at(0).asString(), appconfig::promotionPageLink());
    EXPECT_EQ(web[1].args.at(0).asString(), "https://videos.example/channel");
    ASSERT_FALSE(ek::Device::openedURLs().empty());
    EXPECT_EQ(ek::Device::openedURLs().back(), appconfig::CommunityChatLink);
}

// The click flag is what triggers the handling; an id alone neither opens a page nor gets reset.
TEST_F(LifecycleTest, WithoutAShortcutClickTheTappedIdIsLeftAlone) {
    store().setIntegerForKey("ShortCutTap", 3);
    app()->applicationWillEnterForeground();
    EXPECT_EQ(store().getIntegerForKey("ShortCutTap"), 3);
    EXPECT_EQ(javaCalls(kAdsClass, "openMoreAppUrl"), 0u);
}

}  // namespace
}  // namespace ektest
