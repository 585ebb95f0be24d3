// The intro story, the home screen (its daily-bonus rule, the back key, the play button) and the
// pause popup's switches and buttons; the two spare popups.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "FrontEndTestKit.h"
#include "KillPoints.h"
#include "audio/AudioEngine.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/SC9Sprite.h"
#include "frontend/CompletePopup.h"
#include "frontend/InstructionPopup.h"
#include "frontend/LevelScreen.h"
#include "frontend/LoadingScreen.h"
#include "frontend/MainScreen.h"
#include "frontend/PauseScreen.h"
#include "frontend/Story.h"
#include "frontend/StoryScreen.h"
#include "jni/JavaBridge.h"
#include "platform/Device.h"
#include "platform/Seams.h"
#include "rewards/DailyBonusPopup.h"
#include "rewards/ExitPopup.h"
#include "rewards/Setting.h"
#include "rewards/SettingsPopup.h"
#include "rewards/SupportBTN.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace {

using fetest::childrenOf;
using fetest::store;

// The Java class whose recorded calls are searched for the event that the complete popup sends.
const char* const kTev = "org/stagekit/lib/TevActivity";

// Gives the single child of type T. Null covers both no match and several matches, so tests that
// must show that nothing is there at all check childrenOf for being empty instead.
template <class T>
T* only(ek::Node* parent) {
    auto found = childrenOf<T>(parent);
    return found.size() == 1 ? found[0] : nullptr;
}

// Two ways to build the home screen: openHome first makes today the install day where none is
// stored, and build takes the stored state as the test left it.
class HomeTest : public fetest::FrontEndTest {
protected:
    // The home screen on its install day, so no daily bonus covers it.
    MainScreen* openHome() {
        const std::tm now = ek::Time::localTime();
        // A test that stores its own InstallDate keeps it, and then no bonus date is written here
        // either. The test of the back key under the daily bonus depends on this to get its bonus.
        if (!store().hasKey("InstallDate")) {
            store().setIntegerForKey("InstallDate", now.tm_mday);
            // The date is kept as one number, year, month and day in a row, so a later day is a
            // larger number. tm_year counts from 1900 and tm_mon from 0: 12 May 2026 is 2026 *
            // 10000 + 5 * 100 + 12 = 20260512.
            store().setIntegerForKey("DailyBonusPopupDate",
                                     (now.tm_year + 1900) * 10000 + (now.tm_mon + 1) * 100 + now.tm_mday);
        }
        return build();
    }
    // Can be called repeatedly in one test. Each call runs a new home screen against the same
    // store, as a later visit would.
    MainScreen* build() {
        runScene(MainScreen::createScene());
        return only<MainScreen>(scene());
    }
};

// Install on 9 May 2026 (as the first launch writes it); then the home screen on later days.
TEST_F(HomeTest, TheDailyBonusOpensOnceOnEveryLaterCalendarDayForMonths) {
    store().setIntegerForKey("InstallDate", 9);
    store().setIntegerForKey("DailyBonusPopupDate", 20260509);
    struct Build {
        int year, month, day;
        bool bonus;
    };
    // The rows run in order and share the store, so each result depends on the ones before. After
    // 1 January 2027 the stored date is 20270101. 30 December 2026 is 20261230, which is smaller,
    // so it gives no bonus, and 2 January is larger and gives one again.
    const Build builds[] = {
        {2026, 5, 9, false},                        // the install day
        {2026, 5, 12, true}, {2026, 5, 12, false},  // once a day
        {2026, 6, 12, true},                        // the same day number a month later
        {2026, 7, 9, true},                         // the install day's number
        {2026, 7, 10, true}, {2026, 12, 31, true},
        {2027, 1, 1, true},  {2026, 12, 30, false},  // a clock set back
        {2027, 1, 2, true},
    };
    for (const Build& b : builds) {
        SCOPED_TRACE(testing::Message() << b.year << "-" << b.month << "-" << b.day);
        clock.set(b.year, b.month, b.day);
        MainScreen* home = build();
        ASSERT_NE(home, nullptr);
        DailyBonusPopup* bonus = only<DailyBonusPopup>(home);
        EXPECT_EQ(bonus != nullptr, b.bonus);
        if (bonus) {
            EXPECT_EQ(bonus->getLocalZOrder(), 100000);
            // The key with the bare day number is still written beside the whole date. It repeats
            // each month and so cannot decide alone whether a bonus is due.
            EXPECT_TRUE(store().getBoolForKey(("DailyBonusPopup_" + std::to_string(b.day)).c_str()));
        }
    }
    // The last row's date is what remains, and the install day has not been touched by any of the
    // builds.
    EXPECT_EQ(store().getIntegerForKey("DailyBonusPopupDate"), 20270102);
    EXPECT_EQ(store().getIntegerForKey("InstallDate"), 9);
}

// The home screen's marks that today's bonus was opened go with the streak the bonus moves: a kill
// after the marks alone would show no bonus today and break the streak tomorrow.
TEST_F(HomeTest, TheBonusMarksAndTheStreakReachTheFileInOneFlush) {
    clock.set(2026, 5, 12);
    store().setIntegerForKey("InstallDate", 9);
    // The state of a player who took yesterday's bonus: popup date 11 May, streak day 11 and a
    // count of 3. Opening today's bonus must move all of it on together, with the count going to
    // 4.
    store().setIntegerForKey("DailyBonusPopupDate", 20260511);
    store().setIntegerForKey("DailyBonusDate", 11);
    store().setIntegerForKey("CurrentDayCount", 3);
    // Set up after the seeding and before the build, so that the states examined belong to the
    // opening of the bonus.
    const ektest::KillPoints kills(
        {"DailyBonusPopupDate", "DailyBonusPopup_12", "CurrentDayCount", "DailyBonusDate"});
    MainScreen* home = build();
    ASSERT_NE(only<DailyBonusPopup>(home), nullptr);
    EXPECT_EQ(kills.count([](const ektest::KillPoints::State& s) {
        // The popup date decides whether the bonus counts as opened. The other three values must
        // all be new if it is new and all old if it is old, and any mix counts as torn.
        const bool marked = s.at("DailyBonusPopupDate") == "20260512";
        return (s.at("DailyBonusPopup_12") == "true") != marked ||
               (s.at("CurrentDayCount") == "4") != marked || (s.at("DailyBonusDate") == "12") != marked;
    }),
              0);
}

// The same with real kills.
TEST_F(HomeTest, ABonusOpeningKilledAtAnyOfItsFlushesIsWholeOrAbsentAfterTheRestart) {
    clock.set(2026, 5, 12);
    int torn = 0;
    // The three functions seed the store, run the step to be killed and judge what is left after
    // the restart. The result is the number of kills made.
    const int kills = ektest::killAtEachFlush(
        [] {
            store().setIntegerForKey("InstallDate", 9);
            store().setIntegerForKey("DailyBonusPopupDate", 20260511);
            // The seeding runs again for each kill, so keys that an earlier round may have written
            // are deleted here. A leftover mark would make a state look torn or complete when it
            // is not.
            store().deleteValueForKey("DailyBonusPopup_12");
            store().deleteValueForKey("DailyBonusStreakDate");
            store().setIntegerForKey("DailyBonusDate", 11);
            store().setIntegerForKey("CurrentDayCount", 3);
        },
        [&] { build(); },
        [&] {
            const bool marked = store().getIntegerForKey("DailyBonusPopupDate") == 20260512;
            // Each value is compared with the popup date's verdict. The round adds 0 when all
            // three agree and 1 when any of them differs.
            torn += store().getBoolForKey("DailyBonusPopup_12") == marked &&
                            (store().getIntegerForKey("CurrentDayCount") == 4) == marked &&
                            (store().getIntegerForKey("DailyBonusDate") == 12) == marked
                        ? 0
                        : 1;
        });
    // Without a single kill the torn count would be 0 as well, so this keeps the test from passing
    // on nothing.
    EXPECT_GT(kills, 0);
    EXPECT_EQ(torn, 0) << "of " << kills << " kills";
}

TEST_F(HomeTest, AnInstallationFromBeforeTheWholeDateIsDueABonus) {
    // Its day-number key of today is set and today is its install day's number.
    clock.set(2026, 5, 12);
    // No DailyBonusPopupDate is stored. Both old signs speak against a bonus, yet the missing
    // whole date must win. The first build then stores the date, and that stops the second from
    // opening another bonus.
    store().setIntegerForKey("InstallDate", 12);
    store().setBoolForKey("DailyBonusPopup_12", true);
    EXPECT_NE(only<DailyBonusPopup>(build()), nullptr);
    EXPECT_EQ(store().getIntegerForKey("DailyBonusPopupDate"), 20260512);
    EXPECT_EQ(only<DailyBonusPopup>(build()), nullptr);
}

// The clock moves by just two hours and one minute but passes midnight. The new challenges must
// follow the calendar date and not a span of 24 hours.
TEST_F(HomeTest, AHomeScreenBuiltOnANewDateDrawsTodaysChallenges) {
    clock.set(2026, 3, 14, 22, 0, 0);
    openHome();
    // Written after the first home screen, so the store says that the challenges of the 14th are
    // already drawn, whatever that build itself did.
    store().setIntegerForKey("ChangeDailyChallenge", 14);
    store().setIntegerForKey("ChangeDailyChallengeDate", 20260314);
    // All six kinds are marked as done, so whichever three are drawn next, their marks must have
    // been cleared for the checks below to pass.
    for (int kind = 0; kind < 6; ++kind)
        store().setBoolForKey("IsDailyChallengeDone_3_" + std::to_string(kind), true);
    clock.set(2026, 3, 15, 0, 1, 0);
    build();
    EXPECT_EQ(store().getIntegerForKey("ChangeDailyChallengeDate"), 20260315);
    EXPECT_EQ(store().getIntegerForKey("ChangeDailyChallenge"), 15);
    for (int k = 0; k < 3; ++k) {
        const int kind = store().getIntegerForKey("DailyChallenge" + std::to_string(k));
        EXPECT_FALSE(store().getBoolForKey("IsDailyChallengeDone_3_" + std::to_string(kind))) << kind;
    }
}

// Such a text, stored by the Java part, used to crash the stack at every start as the home screen opened.
TEST_F(HomeTest, DeeplyNestedDisplayTablesOpenTheHomeScreenAndAreDropped) {
    // One text nests from its first character and the other only inside an object that starts out
    // valid, so the depth is met both at the top and within a value.
    store().setStringForKey("levelvideodisplay", std::string(120000, '['));
    store().setStringForKey("leveldisplaysequece", "{\"Level1\": " + std::string(120000, '['));
    ASSERT_NE(openHome(), nullptr);
    EXPECT_FALSE(store().hasKey("levelvideodisplay"));
    EXPECT_FALSE(store().hasKey("leveldisplaysequece"));
    // With both tables dropped, a view number must still come back for level 0, and it is 1.
    EXPECT_EQ(GetViewNum(0), 1);
}

TEST_F(HomeTest, BuildingItMarksTheFirstRunDone) {
    store().setBoolForKey("WatchAdDone", true);
    openHome();
    EXPECT_TRUE(store().getBoolForKey("isGamePlayFirstTime"));
    EXPECT_FALSE(store().getBoolForKey("WatchAdDone"));
    EXPECT_TRUE(store().getBoolForKey("isSettingFromSecondTime"));
    EXPECT_EQ(WhichLevelScreen, 1);
    // The flag is off right after the build and on 1.1 s later, so the app-open ad is not asked
    // for while the home screen is just appearing.
    EXPECT_FALSE(store().getBoolForKey("IsOpenAdNeedToDisplay"));
    advance(1.1f);
    EXPECT_TRUE(store().getBoolForKey("IsOpenAdNeedToDisplay"));
}

// With no promotion list read (house ads off), the side panel's primary app names no picture: the
// home screen builds no icon for it, logs no missing picture, and a tap where it would be opens
// nothing.
TEST_F(HomeTest, WithEmptyPromotionListsTheHomeScreenBuildsNoPrimaryIconAndLogsNoMissingPicture) {
    MainScreen* home = openHome();
    ASSERT_NE(home, nullptr);
    advance(1.0f);
    // The line is compared as a whole: with an empty picture name nothing follows the colon and
    // space. Messages about a named picture would not match.
    for (const std::string& line : logLines()) EXPECT_NE(line, "Missing Image: ");
    const auto panels = childrenOf<SupportBTN>(home);
    ASSERT_EQ(panels.size(), 1u);
    SupportBTN* panel = panels[0];
    ASSERT_NE(panel->primaryFrame, nullptr);
    EXPECT_EQ(panel->primaryIcon, nullptr);
    // Marks the primary place as displayed and lays the panel out again, so the tap below goes to
    // a place that is in use even though it has no icon.
    store().setBoolForKey("IsPrimaryAdDisplay", true);
    panel->SetMainScreenBTN_POSI();
    // The opened links are counted before and after the tap, so the check does not rely on the
    // list being empty at the start.
    const std::size_t links = ek::Device::openedURLs().size();
    tapNode(panel->primaryFrame);
    EXPECT_EQ(ek::Device::openedURLs().size(), links);
}

TEST_F(HomeTest, TheBackKeyAddsTheExitConfirmationAndRemovesIt) {
    MainScreen* home = openHome();
    pressBack();
    EXPECT_EQ(home->getChildByTag(2020), nullptr);  // the first second
    advance(1.0f);
    pressBack();
    auto* exit = dynamic_cast<ExitPopup*>(home->getChildByTag(2020));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->getLocalZOrder(), 1000);
    EXPECT_TRUE(exit->isShown());
    pressBack();
    tick();
    EXPECT_EQ(home->getChildByTag(2020), nullptr);
    EXPECT_TRUE(childrenOf<ExitPopup>(home).empty());
    pressBack();
    ASSERT_NE(dynamic_cast<ExitPopup*>(home->getChildByTag(2020)), nullptr);

    // Once this flag is set the key does nothing at all. The confirmation opened just before stays
    // up, whereas an active key would have removed it.
    isNewFlowKeybackStop = true;
    pressBack();
    EXPECT_NE(home->getChildByTag(2020), nullptr);
}

TEST_F(HomeTest, ContinueRemovesTheExitConfirmationSoTheNextBackKeyOpensANewOne) {
    MainScreen* home = openHome();
    advance(1.0f);
    pressBack();
    auto* exit = dynamic_cast<ExitPopup*>(home->getChildByTag(2020));
    ASSERT_NE(exit, nullptr);
    // The confirmation gets time to finish appearing before its button is tapped, and the wait
    // after the tap covers its closing.
    advance(1.1f);
    tapNode(exit->continueButton);
    advance(1.0f);
    EXPECT_TRUE(childrenOf<ExitPopup>(home).empty());
    // If Continue only hid the popup and left it under its tag, this press would remove the old
    // one instead of showing a new one.
    pressBack();
    auto* again = dynamic_cast<ExitPopup*>(home->getChildByTag(2020));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isShown());
}

TEST_F(HomeTest, TheBackKeyDoesNothingUnderTheDailyBonus) {
    clock.set(2026, 5, 12);
    // With an install day stored but no bonus date, openHome writes neither, so the bonus is due
    // and covers the screen.
    store().setIntegerForKey("InstallDate", 9);
    MainScreen* home = openHome();
    DailyBonusPopup* bonus = only<DailyBonusPopup>(home);
    ASSERT_NE(bonus, nullptr);
    // The screen is well past its first second here, so the ignored key presses are due to the
    // bonus and not to the early block.
    advance(2.5f);
    pressBack();
    pressBack();
    EXPECT_TRUE(childrenOf<ExitPopup>(home).empty());
    tapNode(bonus->closeButton);
    advance(1.0f);
    ASSERT_TRUE(childrenOf<DailyBonusPopup>(home).empty());
    EXPECT_TRUE(childrenOf<ExitPopup>(home).empty());  // nothing was waiting underneath
    // One press adds one confirmation, which shows that the key is free again after the bonus has
    // closed.
    pressBack();
    EXPECT_EQ(childrenOf<ExitPopup>(home).size(), 1u);
}

TEST_F(HomeTest, TheBackKeyClosesTheSettings) {
    MainScreen* home = openHome();
    advance(1.0f);
    // Opens and removes a confirmation first, so the settings come up on a screen whose back key
    // has already been used.
    pressBack();
    pressBack();
    advance(1.0f);
    tapNode(home->getSettingsButton());
    advance(0.5f);
    // The settings use the same tag, 2020, as the exit confirmation, so the cast to the type is
    // what tells the two apart.
    ASSERT_NE(dynamic_cast<Setting*>(home->getChildByTag(2020)), nullptr);
    pressBack();
    tick();
    EXPECT_EQ(home->getChildByTag(2020), nullptr);
    EXPECT_TRUE(childrenOf<ExitPopup>(home).empty());
}

TEST_F(HomeTest, PlayReachesTheAreaList4Point15SecondsAfterTheTap) {
    MainScreen* home = openHome();
    advance(5.0f);  // the button sways
    tapNode(home->getPlayButton());
    // The waits after the tap add up to 1.2, 4.1 and 4.2 s. The loading screen is up at the first,
    // the area list is still missing at the second and present at the third, which brackets 4.15
    // s.
    advance(1.2f);
    EXPECT_NE(only<LoadingScreen>(home), nullptr);
    advance(2.9f);
    EXPECT_EQ(only<LevelScreen>(scene()), nullptr);
    advance(0.1f);
    EXPECT_NE(only<LevelScreen>(scene()), nullptr);
}

TEST_F(HomeTest, FourTapsLeaveTheStoryAndEarlyTapsAreIgnored) {
    runScene(StoryScreen::createScene());
    StoryScreen* story = only<StoryScreen>(scene());
    ASSERT_NE(story, nullptr);
    tapNode(story->getButton());  // still hidden
    EXPECT_EQ(story->getPage(), 0);
    // The button must have appeared before the first tap that counts. The tap above, made while it
    // was hidden, left the page at 0.
    advance(3.2f);
    // Each round has one tap that turns the page and one that comes a second later and is ignored.
    // Together the waits give the button 3.3 s to come back before the next round.
    for (int page = 1; page <= 3; ++page) {
        tapNode(story->getButton());
        EXPECT_EQ(story->getPage(), page);
        advance(1.0f);
        tapNode(story->getButton());  // the button has not grown back
        EXPECT_EQ(story->getPage(), page);
        advance(2.3f);
    }
    // Pages count from 0 and sounds from 1, so page 3 plays sound 4. Having it exactly once also
    // shows that the ignored taps did not start it again.
    EXPECT_EQ(ek::AudioEngine::getInstance()->countCalls("playBackgroundMusic", "StartStorySound_4.mp3"), 1u);
    tapNode(story->getButton());
    tick();
    EXPECT_NE(only<MainScreen>(scene()), nullptr);
}

TEST_F(HomeTest, EachPagesVoiceStartsAfterItsPauseAndATapCutsThePlayingOne) {
    ek::AudioEngine* audio = ek::AudioEngine::getInstance();
    runScene(StoryScreen::createScene());
    StoryScreen* story = only<StoryScreen>(scene());
    ASSERT_NE(story, nullptr);
    // Page one's voice is missing at 0.25 s and has started by 0.35 s. The second page waits
    // longer: its voice is missing 0.45 s after the tap and has started by 0.55 s.
    advance(0.25f);
    EXPECT_EQ(audio->countCalls("playBackgroundMusic", "StartStorySound_1.mp3"), 0u);
    advance(0.1f);
    EXPECT_EQ(audio->countCalls("playBackgroundMusic", "StartStorySound_1.mp3"), 1u);
    advance(2.9f);
    // The stops are counted before the tap, because building the scene may have stopped music
    // already. The tap itself must add exactly one.
    const std::size_t stopsBefore = audio->countCalls("stopBackgroundMusic");
    tapNode(story->getButton());
    EXPECT_EQ(audio->countCalls("stopBackgroundMusic"), stopsBefore + 1);
    advance(0.45f);
    EXPECT_EQ(audio->countCalls("playBackgroundMusic", "StartStorySound_2.mp3"), 0u);
    advance(0.1f);
    EXPECT_EQ(audio->countCalls("playBackgroundMusic", "StartStorySound_2.mp3"), 1u);
}

TEST_F(HomeTest, TheOnePageStorysButtonSitsInTheTopRightCornerShiftedByTheWideOffset) {
    // Set before the scene is built, since the button is placed during the build. In a window of
    // 1000 by 600 the button would sit at (1000 - 60 + 130, 600 - 60) = (1070, 540).
    I5_Width = 130;
    runScene(Story::createScene());
    Story* story = only<Story>(scene());
    ASSERT_NE(story, nullptr);
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    EXPECT_EQ(story->getNextButton()->getPosition(),
              ek::Vec2(win.width - 60.0f + 130.0f, win.height - 60.0f));
}

TEST_F(HomeTest, TheOnePageStoryLeadsToTheAreaListOneSecondAfterItsButton) {
    I5_Width = 130;
    runScene(Story::createScene());
    Story* story = only<Story>(scene());
    ASSERT_NE(story, nullptr);
    tapNode(story->getNextButton());
    // Touches are switched off for the second before the scene changes, so a second tap cannot
    // start the change again.
    EXPECT_FALSE(ek::Director::getInstance()->getEventDispatcher()->isEnabled());
    advance(0.9f);
    EXPECT_EQ(only<LevelScreen>(scene()), nullptr);
    advance(0.2f);
    EXPECT_NE(only<LevelScreen>(scene()), nullptr);
    // The dispatcher is shared by all scenes. If it stayed off, the area list would appear but
    // take no taps.
    EXPECT_TRUE(ek::Director::getInstance()->getEventDispatcher()->isEnabled());
}

// Shows a pause popup on a plain layer in place of the game, so the tests need no running level.
class PausePopupTest : public fetest::FrontEndTest {
protected:
    // Creating the popup does not show it, so ShowPopup is called once it has a parent. The layer
    // is kept in host so that a test can check later whether the popup is still its child.
    PauseScreen* openPause() {
        host = ek::Layer::create();
        scene()->addChild(host);
        PauseScreen* pause = PauseScreen::create();
        host->addChild(pause, 10000);
        pause->ShowPopup();
        return pause;
    }
    ek::Layer* host = nullptr;
};

TEST_F(PausePopupTest, TheMusicSwitchTurnsTheVolumeDownTo0Point0001AndStoresNothing) {
    // The variable and the stored value both start at 1, so the checks can show that the switch
    // changes the one and leaves the other alone.
    music = 1;
    store().setIntegerForKey("music_Vol", 1);
    PauseScreen* pause = openPause();
    tapNode(pause->getMusicTrack());
    // If this second tap counted, the music would be back on and the caption would not read Off.
    tapNode(pause->getMusicTrack());  // the first tap's action still runs
    advance(0.2f);
    EXPECT_EQ(music, 0);
    EXPECT_EQ(pause->getMusicCaption()->getString(), "Off");
    const ek::AudioCall* volume = ek::AudioEngine::getInstance()->lastCall("setBackgroundMusicVolume");
    ASSERT_NE(volume, nullptr);
    EXPECT_FLOAT_EQ(volume->args.at(0), 0.0001f);
    EXPECT_EQ(store().getIntegerForKey("music_Vol"), 1);
    // Together with the 0.2 s above, this lets the first switch finish, so the next tap is
    // accepted and turns the volume back to 1.
    advance(0.1f);
    tapNode(pause->getMusicTrack());
    advance(0.3f);
    EXPECT_EQ(music, 1);
    EXPECT_FLOAT_EQ(ek::AudioEngine::getInstance()->lastCall("setBackgroundMusicVolume")->args.at(0), 1.0f);
}

TEST_F(PausePopupTest, OptionShowsOneSettingsPopupAndLevelShowsTheExitConfirmation) {
    PauseScreen* pause = openPause();
    // The exit confirmation is created together with the pause popup and waits hidden, one step
    // above the popup's z order of 10000.
    ASSERT_NE(pause->getExitPopup(), nullptr);
    EXPECT_EQ(pause->getExitPopup()->getLocalZOrder(), 10001);
    EXPECT_FALSE(pause->getExitPopup()->isShown());
    tapNode(pause->getOptionButton());
    advance(0.5f);
    // The second tap on the same button must not put another settings popup on top of the first.
    tapNode(pause->getOptionButton());
    auto settings = childrenOf<SettingsPopup>(pause);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0]->getTag(), 5555);
    EXPECT_TRUE(settings[0]->isVisible());
    settings[0]->HidePopup();
    // The settings must be gone before the level button is tapped, otherwise they would still lie
    // over it.
    advance(1.5f);
    tapNode(pause->getLevelButton());
    EXPECT_TRUE(pause->getExitPopup()->isShown());
}

TEST_F(PausePopupTest, ResumeHidesThePopupAndLeavesItInPlace) {
    PauseScreen* pause = openPause();
    EXPECT_TRUE(pause->getTouchListener()->isSwallowTouches());
    tapNode(pause->getResumeButton());
    EXPECT_FALSE(pause->isShown());
    // The popup counts as hidden at once, but its listener is checked a moment later. While it is
    // enabled it swallows touches and would keep them from the game.
    advance(0.01f);
    EXPECT_FALSE(pause->getTouchListener()->isEnabled());
    advance(0.6f);
    // The popup stays a child of its layer after hiding, so the same object can be shown again and
    // whoever holds a pointer to it keeps a valid one.
    EXPECT_EQ(only<PauseScreen>(host), pause);
}

class SparePopupTest : public fetest::FrontEndTest {};

// Both edges are tried: -1 lies below the first index, and size() is one past the last. An empty
// list of names makes index 0 out of range as well, hence the check before names[0] is read.
TEST_F(SparePopupTest, ALevelNameOutOfRangeIsTheEmptyText) {
    const std::vector<std::string> names = GetLevelName();
    EXPECT_EQ(CompletePopup::levelNameAt(-1), "");
    EXPECT_EQ(CompletePopup::levelNameAt(static_cast<int>(names.size())), "");
    if (!names.empty()) {
        EXPECT_EQ(CompletePopup::levelNameAt(0), names[0]);
    }
}

TEST_F(SparePopupTest, TheOriginalLevelIsTheViewOfTheStoredReplayLevel) {
    // Replay level 1 is reported as "2", because levels are stored from 0 and reported from 1. The
    // last of the five values is the view of the stored level, taken from the sequence and not
    // from the level number.
    ViewSequence = {7, 5, 9};
    store().setIntegerForKey("LevelForReplay", 1);
    CompletePopup* popup = CompletePopup::create();
    ASSERT_NE(popup, nullptr);
    auto events = ek::JavaBridge::callsTo(kTev, "sendBBEvent");
    // Creating the popup is enough to send the event. The assertion comes first because the values
    // are read from the first recorded call.
    ASSERT_EQ(events.size(), 1u);
    const std::vector<std::string> values = events[0].args.at(2).asStringArray();
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0], "2");
    EXPECT_EQ(values[4], std::to_string(GetViewNum(1)));
    EXPECT_EQ(store().getIntegerForKey("FirebaseLevelUP"), 1);
}

TEST_F(SparePopupTest, NextPastTheEndOfTheLevelNamesStaysWithoutTouchingThePacks) {
    IsLevelVideoJsonParsed = true;
    // Stands far beyond the list of level names. A single pack name is listed, so using this level
    // as an index into the packs would run past their end.
    WhichLevelToOpen = 1000;
    AssetPackNameList = {"AssetPack1"};
    CompletePopup* popup = CompletePopup::create();
    ek::Layer* hostLayer = ek::Layer::create();
    scene()->addChild(hostLayer);
    hostLayer->addChild(popup, 100000);
    ek::Scene* before = scene();
    advance(0.1f);
    tapNode(popup->getNextButton());
    advance(0.5f);
    // The tap still counts the level up and stores the old number for a replay. Only the change of
    // scene is left out, as the unchanged scene pointer shows.
    EXPECT_EQ(WhichLevelToOpen, 1001);
    EXPECT_EQ(store().getIntegerForKey("LevelForReplay"), 1000);
    EXPECT_EQ(scene(), before);
}

TEST_F(SparePopupTest, TheInstructionShowsItsTextForTwoSecondsAndStays) {
    InstructionPopup* popup = InstructionPopup::create();
    ASSERT_NE(popup, nullptr);
    scene()->addChild(popup);
    popup->ShowPopup(ek::Vec2(300, 200), "Tap To Remove");
    EXPECT_EQ(popup->getTextLabel()->getString(), "Tap To Remove");
    // By this time the character has grown to full size, and the tests below follow it until it
    // has shrunk to nothing.
    advance(1.6f);
    EXPECT_FLOAT_EQ(popup->getCharacter()->getScale(), 1.0f);
    // Cleared by hand, so that finding it true half a second later shows that the popup itself set
    // it.
    isOpenStorePopup = false;
    advance(0.5f);
    EXPECT_TRUE(isOpenStorePopup);
    advance(1.5f);
    EXPECT_FLOAT_EQ(popup->getCharacter()->getScale(), 0.0f);
    // The popup stays on the scene at scale 0, so it must let touches through, or it would block
    // what lies beneath it without being seen.
    EXPECT_FALSE(popup->getTouchListener()->isSwallowTouches());
    EXPECT_EQ(popup->getParent(), scene());
}

}  // namespace
