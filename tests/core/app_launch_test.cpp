// The launch routine: first and later starts, day markers, the skeleton-flag reset, the daily
// challenge draw, the design resolution and what start-up keeps for the run.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <map>
#include <ostream>
#include <set>
#include <thread>

#include "LocalHttpServer.h"
#include "app_fixture.h"
#include "core/AppConfig.h"
#include "frontend/SplashScreen.h"
#include "network/HttpClient.h"
#include "platform/Device.h"
#include "platform/Seams.h"
#include "promotion/LocalAds.h"
#include "render/SpriteFrame.h"
#include "scene/Director.h"
#include "storage/FileUtils.h"

namespace ektest {
namespace {

// Adds nothing to AppTest but a suite name. From the base come fresh globals, the launch helper
// and a promotion host that refuses connections.
class LaunchTest : public AppTest {};

TEST_F(LaunchTest, FirstStartStoresTheFirstLaunchKeys) {
    // The missing key is what makes this a first start, so the test stops at once if the store is
    // not fresh.
    ASSERT_FALSE(store().hasKey("isLaunchFirstTime"));
    // Left true by an earlier run: start-up must write them false, not merely leave them unset.
    store().setBoolForKey("IsMSFirstTime", true);
    store().setBoolForKey("IsLocalAdsCreated", true);
    store().setBoolForKey("Ad_Gravity_Bottom", true);
    store().setFloatForKey("Scale_Ratio", 0.86f);
    store().flush();
    EXPECT_TRUE(launch());

    EXPECT_TRUE(store().getBoolForKey("isLaunchFirstTime"));
    EXPECT_EQ(store().getIntegerForKey("CurrentDayCount"), 1);
    // The test clock stands at 15 March 2026. Day markers keep only the 15, while
    // DailyBonusPopupDate keeps the whole date as 2026 * 10000 + 3 * 100 + 15 = 20260315.
    EXPECT_EQ(store().getIntegerForKey("InstallDate"), 15);
    EXPECT_EQ(store().getIntegerForKey("DailyBonusDate"), 15);
    EXPECT_EQ(store().getIntegerForKey("DailyBonusPopupDate"), 20260315);  // no bonus on the install day
    EXPECT_TRUE(store().getBoolForKey("TimeOver_Coin"));
    EXPECT_TRUE(store().getBoolForKey("TimeOver_Diamond"));
    EXPECT_TRUE(store().getBoolForKey("TimeOver_Toys"));
    // A read of 0 alone would not tell a stored 0 from a missing key, so the key is checked too.
    // The flags that must be written false are checked in the same way below.
    EXPECT_TRUE(store().hasKey("LanguageID"));
    EXPECT_EQ(store().getIntegerForKey("LanguageID"), 0);
    // setTime's stamp comes with the first launch.
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedMonthOfTheDay"), 15);
    EXPECT_EQ(store().getIntegerForKey("ShopGlobalTimerSavedHour"), 10);

    EXPECT_EQ(store().getIntegerForKey("CurrentDay"), 15);
    EXPECT_EQ(store().getIntegerForKey("ChangeDailyChallenge"), 15);
    EXPECT_EQ(store().getIntegerForKey("LevelFinish_HeartEffect"), -1);
    EXPECT_EQ(store().getIntegerForKey("LevelForReplay"), -1);
    EXPECT_EQ(store().getIntegerForKey("CurrentLocalAdsCounter"), 0);
    EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_TRUE(store().hasKey("IsMSFirstTime"));
    EXPECT_FALSE(store().getBoolForKey("IsMSFirstTime"));
    EXPECT_TRUE(store().hasKey("Ad_Gravity_Bottom"));
    EXPECT_FALSE(store().getBoolForKey("Ad_Gravity_Bottom"));
    EXPECT_TRUE(store().hasKey("IsLocalAdsCreated"));
    EXPECT_FALSE(store().getBoolForKey("IsLocalAdsCreated"));
    // 1000 is the resting value of this key: the skeleton tests below start from other values and
    // find it back at 1000 after the launch.
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000);
    EXPECT_EQ(store().getIntegerForKey("SpineIndex"), 1);
    // Every area seeded its settings.
    for (const char* flag : {"InitPhase1", "InitPhase2", "InitPhase33", "InitPhase4", "InitPhase5"}) {
        // The third key really is spelt InitPhase33. It is a stored name, so a tidier spelling
        // here would look up a different key.
        EXPECT_TRUE(store().getBoolForKey(flag)) << flag;
    }
}

TEST_F(LaunchTest, LaunchSetsTheGlobalsAndObjectsKeptForTheRun) {
    // Has to come before the launch, which reads the frame size into GlobalSizeX and GlobalSizeY.
    ek::Director::getInstance()->getOpenGLView()->setFrameSize(1024, 768);
    launch();

    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(I5_Width, 130);
    EXPECT_FLOAT_EQ(BtnScaleY, 0.8f);
    EXPECT_FLOAT_EQ(GlobalSizeX, 1024.0f);
    EXPECT_FLOAT_EQ(GlobalSizeY, 768.0f);
    EXPECT_EQ(CoinDestination, ek::Vec2(284, 764));
    EXPECT_EQ(ToyDestination, ek::Vec2(675, 755));
    EXPECT_EQ(DiamondDestination, ek::Vec2(477, 755));
    EXPECT_EQ(frameCache, ek::SpriteFrameCache::getInstance());
    EXPECT_EQ(LeaderboardId.size(), 5u);
    EXPECT_EQ(AssetPackNameList, std::vector<std::string>{"AssetPack1"});
    // Stops here on null because the next line goes through the pointer. The table has entries
    // when the resources are found; the last test of the file covers a launch without them.
    ASSERT_NE(towerPositions, nullptr);
    EXPECT_FALSE(towerPositions->empty());

    // The achievements layer outlives the frame and the scene: start-up holds one reference.
    ASSERT_NE(AchivementsPopupObj, nullptr);
    // Lets frames pass so that references held only for the moment are released. A count of
    // exactly 1 then shows that start-up keeps the layer alive and that nobody else still holds
    // it.
    advance(0.5f);
    EXPECT_EQ(AchivementsPopupObj->getReferenceCount(), 1u);

    EXPECT_TRUE(ek::Device::isKeepScreenOn());
    const auto& paths = ek::FileUtils::getInstance().getSearchPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.back(), writableDir());
    EXPECT_EQ(javaCalls("org/stagekit/lib/StagekitGLSurfaceView", "multitouchoff"), 1u);
    EXPECT_EQ(ek::Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);

    // The launch helper runs one tick after the routine, so the first scene is already the running
    // one here.
    ASSERT_NE(scene(), nullptr);
    EXPECT_NE(scene()->getChildByName("SplashScreen"), nullptr);
}

// The text form of a UUID has 32 hexadecimal digits and 4 hyphens, 36 characters in all, in groups
// of 8, 4, 4, 4 and 12. That puts the hyphens at indexes 8, 13, 18 and 23.
TEST_F(LaunchTest, TheApplicationIdIsAUuidInItsTextForm) {
    const std::string id = appconfig::ApplicationId;
    ASSERT_EQ(id.size(), 36u);
    for (std::size_t i = 0; i < id.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(id[i], '-') << i;
        } else {
            // The cast is needed because isxdigit is undefined for a negative value, which a plain
            // char may hold.
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(id[i]))) << i;
        }
    }
    // The link is built from the host in force, which the fixture has replaced, and not from the
    // built-in constant.
    EXPECT_EQ(appconfig::promotionPageLink(), appconfig::promotionHost() + "/promotion/" + id);
}

TEST_F(LaunchTest, StartUpRequestsThePromotionListFromTheConfiguredHost) {
    LocalHttpServer server;
    ASSERT_TRUE(server.isRunning());
    const std::string target =
        std::string("/api/get-sub-app-details/") + appconfig::ApplicationId + "/?format=json";
    LocalHttpServer::Route list;
    list.body = R"({"more_apps":[]})";
    // Route and host are both in place before the launch, since the launch itself sends the
    // request. The fixture puts the normal host back in TearDown.
    server.setRoute(target, list);
    appconfig::setPromotionHost(server.url(""));
    launch();
    // Waits for the answer to reach the store. Each of at most 2000 rounds runs a tick and sleeps
    // 2 ms, so a lost answer fails the checks after some 4 s and does not hang the test.
    for (int i = 0; i < 2000 && store().getStringForKey("MoreAppJsonContent").empty(); ++i) {
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, target);
    EXPECT_EQ(store().getStringForKey("MoreAppJsonContent"), R"({"more_apps":[]})");
    // The client goes before the server, so it no longer exists when the other end of its
    // connection shuts down.
    ek::HttpClient::destroyInstance();
    server.stop();
}

TEST_F(LaunchTest, SplashSceneGetsOneHouseAdLayerAfterAThirdOfASecondWhenHouseAdsAreOn) {
    store().setBoolForKey("isLocalAdsShow", true);
    launch();
    // The layer must not be there right after the launch; it comes within the 0.3 s that follow.
    EXPECT_EQ(scene()->getChildByName("LocalAds"), nullptr);
    advance(0.3f);
    ek::Node* ads = scene()->getChildByName("LocalAds");
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->getLocalZOrder(), 999999999);
    EXPECT_FLOAT_EQ(ads->getGlobalZOrder(), 200.0f);
    // A second request while the layer is already in the scene. The count by name below must still
    // be 1, so asking again is harmless.
    AddLocalAdsClass(nullptr);
    std::size_t layers = 0;
    for (ek::Node* child : scene()->getChildren()) layers += child->getName() == "LocalAds" ? 1 : 0;
    EXPECT_EQ(layers, 1u);
}

TEST_F(LaunchTest, NoHouseAdLayerWhileHouseAdsAreOff) {
    launch();
    // Longer than the 0.3 s after which the layer is present in the test above, so a late one
    // would be seen as well.
    advance(0.5f);
    EXPECT_EQ(scene()->getChildByName("LocalAds"), nullptr);
}

TEST_F(LaunchTest, LanguageIdComesFromTheStoreAtStartUp) {
    // Marks this as a later start. A first start writes LanguageID as 0 and would wipe out the 4
    // stored below.
    store().setBoolForKey("isLaunchFirstTime", true);
    store().setIntegerForKey("LanguageID", 4);
    // The splash screen, the first scene, then takes it from "HLanguageID" after the first start.
    store().setBoolForKey("isFirstStart", true);
    store().setIntegerForKey("HLanguageID", 4);
    launch();
    EXPECT_EQ(LanguageID, 4);
}

TEST_F(LaunchTest, SecondStartOnTheSameDayWritesNoFirstLaunchOrDailyKeysAgain) {
    launch();
    // Each value differs from what a first start writes (1, 15, true and 0), so a repeated
    // first-launch step would show in the checks below.
    store().setIntegerForKey("CurrentDayCount", 4);
    store().setIntegerForKey("InstallDate", 3);
    store().setBoolForKey("TimeOver_Coin", false);
    store().setIntegerForKey("LanguageID", 2);
    store().setBoolForKey("Item5", true);
    const int drawn[3] = {store().getIntegerForKey("DailyChallenge0"),
                          store().getIntegerForKey("DailyChallenge1"),
                          store().getIntegerForKey("DailyChallenge2")};
    // Marks a drawn challenge as done in area 2. A new draw clears the flags of the kinds it
    // draws, so the flag should survive only if no draw takes place.
    store().setBoolForKey(ek::formatString("IsDailyChallengeDone_2_%d", drawn[0]), true);
    // The log keeps growing over both launches, so the count is taken now and compared later, not
    // expected to be zero.
    const std::size_t drawsBefore = linesContaining("DailyChallengeSet = ");
    // Set during the first run; every start writes them back.
    store().setBoolForKey("IsMSFirstTime", true);
    store().setBoolForKey("IsLocalAdsCreated", true);
    store().setBoolForKey("Ad_Gravity_Bottom", true);
    store().setFloatForKey("Scale_Ratio", 0.86f);
    store().setIntegerForKey("LevelForReplay", 12);

    // Builds a new application object on the same store, with the clock unmoved.
    launch();
    EXPECT_EQ(store().getIntegerForKey("CurrentDayCount"), 4);
    EXPECT_EQ(store().getIntegerForKey("InstallDate"), 3);
    EXPECT_FALSE(store().getBoolForKey("TimeOver_Coin"));
    EXPECT_EQ(store().getIntegerForKey("LanguageID"), 2);
    EXPECT_TRUE(store().getBoolForKey("Item5"));
    EXPECT_EQ(linesContaining("DailyChallengeSet = "), drawsBefore);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(store().getIntegerForKey(ek::formatString("DailyChallenge%d", k)), drawn[k]);
    EXPECT_TRUE(store().getBoolForKey(ek::formatString("IsDailyChallengeDone_2_%d", drawn[0])));
    // Written at every start all the same.
    EXPECT_FALSE(store().getBoolForKey("IsMSFirstTime"));
    EXPECT_FALSE(store().getBoolForKey("IsLocalAdsCreated"));
    EXPECT_FALSE(store().getBoolForKey("Ad_Gravity_Bottom"));
    EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_EQ(store().getIntegerForKey("LevelForReplay"), -1);
    // The globals are not reset between the two launches. A start that only appended to these
    // lists would leave 2 and 10 entries here.
    EXPECT_EQ(AssetPackNameList.size(), 1u);
    EXPECT_EQ(LeaderboardId.size(), 5u);
}

// Day markers hold the day of the month; the whole date beside each decides where it is stored.
struct DayCase {
    const char* name;
    int storedDay;
    int storedDate;  // 0: a store from before the date keys
    int year, month, day;
    // The expected outcome: true when the launch must clear the item flags, draw new challenges
    // and move the markers.
    bool newDay;
};

// GoogleTest finds this function by the type of its argument and uses it to print a parameter.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const DayCase& c, std::ostream* os) {
    *os << c.name;
}

// AppTest is already a GoogleTest fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class DayMarkerTest : public AppTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayMarkerTest, ItemsAndChallengesFollowTheDate) {
    const DayCase& c = GetParam();
    store().setBoolForKey("isLaunchFirstTime", true);
    // Neither the day of any case nor a value that a first start would write, so it shows that the
    // install date is left alone on a later start.
    store().setIntegerForKey("InstallDate", 7);
    store().setIntegerForKey("CurrentDay", c.storedDay);
    store().setIntegerForKey("ChangeDailyChallenge", c.storedDay);
    // For a storedDate of 0 the two date keys stay unset, as in a store that has only the day
    // numbers.
    if (c.storedDate != 0) {
        store().setIntegerForKey("CurrentDayDate", c.storedDate);
        store().setIntegerForKey("ChangeDailyChallengeDate", c.storedDate);
    }
    for (int n = 1; n <= 30; ++n) store().setBoolForKey(ek::formatString("Item%d", n), true);
    // The clock moves before the launch, which takes its date from it.
    clock.set(c.year, c.month, c.day);

    launch();

    for (int n = 1; n <= 30; ++n)
        EXPECT_EQ(store().getBoolForKey(ek::formatString("Item%d", n)), !c.newDay) << n;
    EXPECT_EQ(store().getIntegerForKey("CurrentDay"), c.newDay ? c.day : c.storedDay);
    // A draw logs one line for each of its three challenges. Without a new day there must be no
    // line at all.
    EXPECT_EQ(linesContaining("DailyChallengeSet = "), c.newDay ? 3u : 0u);
    EXPECT_EQ(store().getIntegerForKey("InstallDate"), 7);
    // Either way the whole date is beside the markers from now on.
    const int today = c.year * 10000 + c.month * 100 + c.day;
    // With day 15 stored, no date and a launch on 15 April 2026, the day number matches and
    // nothing is reset, but 20260415 is written. The next start can then compare whole dates.
    EXPECT_EQ(store().getIntegerForKey("CurrentDayDate"),
              c.newDay || c.storedDate == 0 ? today : c.storedDate);
    EXPECT_EQ(store().getIntegerForKey("ChangeDailyChallengeDate"),
              c.newDay || c.storedDate == 0 ? today : c.storedDate);
}

// Any different date counts as a new day, even an earlier one, as when the clock goes from
// 20260315 back to 20260215. Without a stored date only the day numbers decide: 15 against 16 is
// new, 15 against 15 is not, even a month later.
INSTANTIATE_TEST_SUITE_P(Days, DayMarkerTest,
                         ::testing::Values(DayCase{"NextDay", 15, 20260315, 2026, 3, 16, true},
                                           DayCase{"SameDayNextMonth", 15, 20260315, 2026, 4, 15, true},
                                           DayCase{"SameDayNextYear", 15, 20260315, 2027, 3, 15, true},
                                           DayCase{"MonthEndToFirst", 31, 20260331, 2026, 4, 1, true},
                                           DayCase{"SameDay", 15, 20260315, 2026, 3, 15, false},
                                           DayCase{"ClockSetBackAMonth", 15, 20260315, 2026, 2, 15, true},
                                           DayCase{"NextDayWithoutTheDate", 15, 0, 2026, 3, 16, true},
                                           DayCase{"SameDayNumberWithoutTheDate", 15, 0, 2026, 4, 15, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the three day counters read on the 15th of April after the 15th of March.
TEST_F(LaunchTest, ANewDateRestartsTodaysDayCountersAtZero) {
    launch();  // 15 March 2026
    // The counter keys end in the day of the month and, for treatments, the area: "Treatment
    // Challenge153" is day 15, area 3, and holds 20 + 3 = 23.
    store().setIntegerForKey("Classic Challenge15", 37);
    store().setIntegerForKey("Saga Challenge15", 150);
    for (int area = 1; area <= 5; ++area)
        store().setIntegerForKey(ek::formatString("Treatment Challenge15%d", area), 20 + area);
    store().setIntegerForKey("Classic Challenge14", 9);
    launch();  // the same day: the counts stand
    EXPECT_EQ(store().getIntegerForKey("Classic Challenge15"), 37);
    EXPECT_EQ(store().getIntegerForKey("Treatment Challenge153"), 23);

    // The month changes but the day number does not, so the launch meets the very keys filled in
    // March. Without a reset, April would begin with the counts 37 and 150.
    clock.set(2026, 4, 15);
    launch();
    EXPECT_EQ(store().getIntegerForKey("Classic Challenge15"), 0);
    EXPECT_EQ(store().getIntegerForKey("Saga Challenge15"), 0);
    for (int area = 1; area <= 5; ++area)
        EXPECT_EQ(store().getIntegerForKey(ek::formatString("Treatment Challenge15%d", area)), 0) << area;
    EXPECT_EQ(store().getIntegerForKey("Classic Challenge14"), 9);  // not today's
}

// The store file as another reader sees it once the store has put every flush into it (what a kill
// leaves): key -> "type|value".
std::map<std::string, std::string> rowsOnDisk(const std::string& path) {
    EXPECT_TRUE(ek::Settings::getInstance().waitUntilStored());
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    // A second, read-only connection sees only what has been committed to the file, not what the
    // store still holds in memory.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        // quote() gives each value as an SQL literal, so values of every type can be compared as
        // text and a NULL differs from an empty string.
        if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM settings", -1, &select, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                const auto text = [select](int column) {
                    const unsigned char* t = sqlite3_column_text(select, column);
                    return std::string(t ? reinterpret_cast<const char*>(t) : "");
                };
                rows[text(0)] = text(1) + "|" + text(2);
            }
        }
        // Also reached when the statement could not be prepared; SQLite accepts a null pointer
        // here and does nothing.
        sqlite3_finalize(select);
    }
    // Closed even after a failed open, because SQLite may hand out a handle in that case too.
    sqlite3_close(db);
    return rows;
}

// Read from the disk in the middle of the draw (at its first log line), a new day is all there or
// none of it: no marker of today beside yesterday's flags.
TEST_F(LaunchTest, TheNewDaysMarkersAndResetsReachTheDiskTogether) {
    launch();  // 15 March
    store().setBoolForKey("Item5", true);
    for (int kind = 0; kind < 6; ++kind)
        store().setBoolForKey(ek::formatString("IsDailyChallengeDone_1_%d", kind), true);
    // The counter of the coming day, filled in advance: 12 has to be gone once the 16th begins.
    store().setIntegerForKey("Classic Challenge16", 12);
    // Brings the prepared values to the file, so that the "before" picture contains them.
    store().flush();
    const std::string path = store().getPath();
    const std::map<std::string, std::string> before = rowsOnDisk(path);
    // A mix of markers, dates, flags, a counter and a drawn kind, which a new day writes at
    // different steps. Each key must already be in the first picture, because the lookup by at()
    // throws on a missing one.
    const char* const watched[] = {"CurrentDay",
                                   "CurrentDayDate",
                                   "Item5",
                                   "ChangeDailyChallenge",
                                   "ChangeDailyChallengeDate",
                                   "Classic Challenge16",
                                   "IsDailyChallengeDone_1_0",
                                   "IsDailyChallengeDone_1_3",
                                   "DailyChallenge0"};

    clock.set(2026, 3, 16);
    std::map<std::string, std::string> midway;
    // Declared ahead of the sink, which refers to it. It is still empty until the call below
    // returns, hence the check before the old sink is called.
    ek::LogSink previous;
    previous = ek::setLogSink([&](const std::string& tag, const std::string& line) {
        // Only the first draw line takes a picture, since the map is no longer empty afterwards.
        // Reading inside the sink stops the launch at that very point, with the draw begun but not
        // finished.
        if (midway.empty() && line.find("DailyChallengeSet = ") != std::string::npos)
            midway = rowsOnDisk(path);
        // Passes the line on, so the fixture's own log stays complete.
        if (previous) previous(tag, line);
    });
    launch();
    // The sink refers to local variables of this test, so it must be replaced before they go out
    // of scope.
    ek::setLogSink(previous);

    ASSERT_FALSE(midway.empty());
    const std::map<std::string, std::string> after = rowsOnDisk(path);
    // At the first draw line the file must still show the old day for each key, the item flag and
    // day marker included, though the launch has already passed the start of the draw.
    for (const char* key : watched) EXPECT_EQ(midway[key], before.at(key)) << key;
    // The counterpart of the loop above: these values did change by the end of the launch, so the
    // equal picture midway is not due to a launch that wrote nothing.
    EXPECT_NE(after.at("ChangeDailyChallenge"), before.at("ChangeDailyChallenge"));
    EXPECT_NE(after.at("Item5"), before.at("Item5"));
    EXPECT_NE(after.at("Classic Challenge16"), before.at("Classic Challenge16"));
}

TEST_F(LaunchTest, SkeletonFlagsUpTo1002AreClearedAndTheValueReturnsTo1000) {
    // The stored number is the last key to visit. Counting from 1000 to 1002 gives the names a, b
    // and c, and the flag of each is cleared; d under "1003" lies beyond.
    store().setIntegerForKey("SpineResetData", 1002);
    const char* names[4] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        store().setStringForKey(std::to_string(1000 + i), names[i]);
        store().setBoolForKey(ek::formatString("SpineDataFlag_%s", names[i]), true);
    }
    store().setBoolForKey("IsAppOpenFirsTime_Spine", true);

    launch();
    EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_a"));
    EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_b"));
    EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_c"));
    EXPECT_TRUE(store().getBoolForKey("SpineDataFlag_d"));  // under "1003", past the stored value
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000);
    EXPECT_EQ(store().getIntegerForKey("SpineIndex"), 1);
    EXPECT_FALSE(store().getBoolForKey("IsAppOpenFirsTime_Spine"));
}

// 5 lies below the first key, 1000, so there is no key to visit. Even the flag with no name after
// the underscore stays, yet the value is still brought back to 1000.
TEST_F(LaunchTest, SkeletonResetBelow1000ClearsNoFlag) {
    store().setIntegerForKey("SpineResetData", 5);
    store().setStringForKey("1000", "a");
    store().setBoolForKey("SpineDataFlag_a", true);
    store().setBoolForKey("SpineDataFlag_", true);
    launch();
    EXPECT_TRUE(store().getBoolForKey("SpineDataFlag_a"));
    EXPECT_TRUE(store().getBoolForKey("SpineDataFlag_"));
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000);
}

// Here the range is the single key "1000". Nothing is stored under it, so the name read is empty
// and the flag key is just "SpineDataFlag_".
TEST_F(LaunchTest, SkeletonResetAt1000ClearsTheFlagOfTheEmptyNameWhenNothingIsStored) {
    store().setIntegerForKey("SpineResetData", 1000);
    store().setBoolForKey("SpineDataFlag_", true);
    launch();
    // The flag is written as false and not removed from the store.
    EXPECT_TRUE(store().hasKey("SpineDataFlag_"));
    EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_"));
}

// The range is cut at 1999: the name under "1999" is still handled, the one under "2000" is not,
// and the value that was too large is logged before it returns to 1000.
TEST_F(LaunchTest, CorruptSkeletonResetValueIsCappedInsteadOfHangingStartUp) {
    store().setIntegerForKey("SpineResetData", INT_MAX);
    store().setStringForKey("1999", "last");
    store().setStringForKey("2000", "past");
    store().setBoolForKey("SpineDataFlag_last", true);
    store().setBoolForKey("SpineDataFlag_past", true);
    launch();
    EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_last"));
    EXPECT_TRUE(store().getBoolForKey("SpineDataFlag_past"));
    EXPECT_EQ(store().getIntegerForKey("SpineResetData"), 1000);
    EXPECT_TRUE(logged("SpineResetData 2147483647 is past 1999"));
}

TEST_F(LaunchTest, ChallengeDrawGivesThreeDistinctKindsWhateverTheSeed) {
    for (uint32_t seed : {0u, 1u, 7u, 12345u, 0xFFFFFFFFu, 0x9E3779B9u, 42u, 2026u}) {
        // This source returns the same number at every call. A draw that relied on fresh numbers
        // to get rid of a repeat would never get one, so three distinct kinds must come out of a
        // single constant.
        ek::Random::setSource({{}, [seed] { return seed; }, {}, {}});
        // Both markers go back to 0 in each round. The clock stands still, so without this only
        // the first launch would draw.
        store().setIntegerForKey("ChangeDailyChallenge", 0);
        store().setIntegerForKey("ChangeDailyChallengeDate", 0);
        launch();
        std::set<int> kinds;
        for (int k = 0; k < 3; ++k) {
            const int kind = store().getIntegerForKey(ek::formatString("DailyChallenge%d", k));
            EXPECT_GE(kind, 0);
            EXPECT_LE(kind, 5);
            kinds.insert(kind);
            EXPECT_TRUE(logged(ek::formatString("DailyChallengeSet = %d ==ID%d", kind, kind)));
        }
        // A set drops repeats, so three entries prove that the three kinds differ.
        EXPECT_EQ(kinds.size(), 3u) << "seed " << seed;
    }
}

// All 30 flags, 5 areas by 6 kinds, start as done. The three drawn kinds must be cleared in every
// area, which makes 15, and the other 15 must stay.
TEST_F(LaunchTest, ChallengeDrawClearsTheDrawnKindsInEveryArea) {
    for (int area = 1; area <= 5; ++area) {
        for (int kind = 0; kind < 6; ++kind) {
            store().setBoolForKey(ek::formatString("IsDailyChallengeDone_%d_%d", area, kind), true);
        }
    }
    CurrentPhase = 3;  // not what decides which flags are cleared
    launch();

    std::set<int> drawn;
    for (int k = 0; k < 3; ++k)
        drawn.insert(store().getIntegerForKey(ek::formatString("DailyChallenge%d", k)));
    for (int area = 1; area <= 5; ++area) {
        for (int kind = 0; kind < 6; ++kind) {
            const bool done =
                store().getBoolForKey(ek::formatString("IsDailyChallengeDone_%d_%d", area, kind));
            // Expects a flag to be still set exactly when its kind was not drawn, so clearing too
            // much fails just as clearing too little does.
            EXPECT_EQ(done, drawn.count(kind) == 0) << "area " << area << " kind " << kind;
        }
    }
}

// The device ratio is 1920 / 1080 = 1.7778, wider than 1024 / 768 = 1.3333. The height of 768 is
// kept and the width becomes 768 * 1.7778, about 1365.33. That size appears only in the log; the
// view keeps 1024 x 768.
TEST_F(LaunchTest, WideDeviceLogsAWiderFinalDesignButKeepsExactFit1024x768) {
    ek::GLView* view = ek::Director::getInstance()->getOpenGLView();
    view->setFrameSize(1920, 1080);
    launch();
    EXPECT_TRUE(logged("Resolution design res width: 1024.0000; height: 768.0000; ar: 1.3333;"));
    EXPECT_TRUE(logged("Resolution device res width: 1920.0000; height: 1080.0000; ar: 1.7778;"));
    // Either last digit is accepted, because float rounding may put the result just above or just
    // below 1365.3333.
    EXPECT_TRUE(logged("Resolution final design res width: 1365.3334; height: 768.0000; ar: 1.7778;") ||
                logged("Resolution final design res width: 1365.3333; height: 768.0000; ar: 1.7778;"));
    EXPECT_TRUE(logged("Resolution WidthAdjust: 0.0000;"));
    EXPECT_EQ(view->getDesignResolutionSize(), ek::Size(1024, 768));
    EXPECT_FLOAT_EQ(GlobalSizeX, 1920.0f);
    EXPECT_FLOAT_EQ(GlobalSizeY, 1080.0f);
    EXPECT_EQ(view->getResolutionPolicy(), ek::ResolutionPolicy::EXACT_FIT);
}

// A square frame has a ratio of 1.0, below 1.3333, so this time the width of 1024 is kept and the
// height grows from 768 to 1024 / 1.0 = 1024.
TEST_F(LaunchTest, TallDeviceRaisesTheFinalDesignHeight) {
    ek::Director::getInstance()->getOpenGLView()->setFrameSize(1024, 1024);
    launch();
    EXPECT_TRUE(logged("Resolution final design res width: 1024.0000; height: 1024.0000; ar: 1.0000;"));
}

TEST_F(LaunchTest, ContextAttributesAreTheGamesOwn) {
    // The attributes are shared by the whole process, so they are first filled with other values.
    // What is read afterwards can then only come from the call under test.
    ek::GLView::setGLContextAttrs(ek::GLContextAttrs{1, 1, 1, 1, 1, 1, 4});
    GameApplication application;
    application.initGLContextAttrs();
    const ek::GLContextAttrs attrs = ek::GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
}

TEST_F(LaunchTest, MissingTranslationTableLeavesAnEmptyTable) {
    // Points the resource root at a folder that this test never creates, so the launch finds no
    // table to load.
    ek::FileUtils::getInstance().setDefaultResourceRootPath(writableDir() + "no-resources/");
    EXPECT_TRUE(launch());
    // The table must exist even when nothing could be loaded: empty, but not null. The launch
    // still reports success and reaches the splash screen.
    ASSERT_NE(towerPositions, nullptr);
    EXPECT_TRUE(towerPositions->empty());
    EXPECT_NE(scene()->getChildByName("SplashScreen"), nullptr);
}

}  // namespace
}  // namespace ektest
