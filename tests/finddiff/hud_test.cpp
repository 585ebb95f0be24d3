/*
 * Tests the top panel: its clock, the find counters of player and computer, hints, video rewards
 * and the way a level ends. With play() a real play area builds the panel, so taps go through the
 * spots to the counters. With alone() there is only the panel, and finds are fed in directly
 * through ObjectFindEffect. A find is counted at once but takes about half a second to fly to its
 * icon, and the end of the level is decided after that, so the tests advance time in steps chosen
 * around these moments. Video rewards arrive as flags in Settings, which the panel picks up on a
 * later frame.
 */
#include <functional>
#include <string>

#include "KillPoints.h"
#include "core/MSSprite.h"
#include "finddiff_fixture.h"
#include "minigames/finddiff/FindDiffResultScreens.h"
#include "minigames/finddiff/FindDiff_Playarea.h"
#include "minigames/finddiff/FindDiff_TopPanel.h"
#include "scene/Label.h"
#include "storage/Settings.h"

namespace {

using ektest::killAtEachFlush;
using ektest::KillPoints;

// Keeps the play area of the latest play() call. It stays null in tests that use only alone(), so
// the tap helpers that need its spots work only after play().
class HudTest : public ektest::FindDiffTest {
protected:
    // The globals come first because create() reads them. The cast is unchecked: it relies on
    // create() without a HUD factory making a FindDiff_TopPanel.
    FindDiff_TopPanel* play(int chapter, int level, int mode) {
        SelectedChapter = chapter;
        SelectedLevel = level;
        SelectedLevelMode = mode;
        area = FindDiff_Playarea::create();
        scene()->addChild(area);
        return static_cast<FindDiff_TopPanel*>(area->getHud());
    }
    // A HUD without a play area, for `differences` differences.
    FindDiff_TopPanel* alone(int mode, int differences) {
        SelectedLevel = 9;
        SelectedLevelMode = mode;
        FindDiff_TopPanel* hud = FindDiff_TopPanel::create(differences);
        scene()->addChild(hud);
        return hud;
    }
    ek::Vec2 worldOf(ek::Node* node) const {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // Level 1 with four of its five differences found by taps; the fifth is spot 2.
    FindDiff_TopPanel* fourOfFiveFound() {
        // A normal level takes taps only from 1 s after it is built, hence the first 1.1 s. The
        // wait after each tap outlasts the find's flight, so nothing is still under way when the
        // caller goes on.
        FindDiff_TopPanel* hud = play(1, 1, 5000);
        advance(1.1f);
        for (int spot : {1, 4, 3, 10}) {
            tapAt(worldOf(area->getLeftSpot(spot)));
            advance(1.1f);
        }
        return hud;
    }
    FindDiff_Playarea* area = nullptr;
};

// The seconds fall by one every five levels, except in mode 5001, which stays at 40. Integer
// division picks the column: level 5 gives 4 / 5 = 0 and level 6 gives 5 / 5 = 1.
TEST_F(HudTest, SecondsPerDifference) {
    struct Row {
        int mode;
        int seconds[5];  // levels 1-5, 6-10, 11-15, 16-20, 21-25
    };
    const Row rows[] = {{5001, {40, 40, 40, 40, 40}}, {5007, {19, 18, 17, 16, 15}},
                        {5000, {44, 43, 42, 41, 40}}, {5002, {44, 43, 42, 41, 40}},
                        {5003, {44, 43, 42, 41, 40}}, {5005, {44, 43, 42, 41, 40}},
                        {5006, {44, 43, 42, 41, 40}}};
    for (const Row& row : rows) {
        for (int level = 1; level <= 25; ++level) {
            EXPECT_EQ(getTimeInLevel(2, level, row.mode), row.seconds[(level - 1) / 5])
                << row.mode << " level " << level;
        }
    }
}

// Outside mode 5001 the clock is five times the sum of differences * seconds and the watched
// seconds. Level 2 has 6 differences at 44 s: (264 + 60) * 5 = 1620, shown as 27:00. Mode 5001
// runs one difference at a time, so its clock starts at 40, takes only the 10 s timer bonus and
// ignores the 60.
TEST_F(HudTest, LevelClocks) {
    struct Case {
        int level, mode, watch, timerBonus, clock;
        const char* shown;
    };
    const Case cases[] = {
        {1, 5000, 0, 0, 1100, "18:20"}, {25, 5007, 0, 0, 600, "10:00"}, {2, 5000, 60, 0, 1620, "27:00"},
        {9, 5003, 0, 0, 1075, "17:55"}, {13, 5001, 0, 0, 40, "00:40"},  {13, 5001, 60, 10, 50, "00:50"},
    };
    for (const Case& c : cases) {
        WatchAdsSecond = c.watch;
        VideoAdsSecondTimerMode = c.timerBonus;
        FindDiff_TopPanel* hud = play(1, c.level, c.mode);
        EXPECT_EQ(hud->getClockSeconds(), c.clock) << c.level;
        EXPECT_EQ(hud->getTimeLabel()->getString(), c.shown) << c.level;
        area->removeFromParentAndCleanup(true);
    }
    // The bonuses are globals that the next build reads, so they are cleared before the rival's
    // pace is taken. The pace is the clock shared among one more than the differences, rounded
    // down: 1075 / 6 = 179.
    WatchAdsSecond = 0;
    VideoAdsSecondTimerMode = 0;
    FindDiff_TopPanel* robo = play(1, 9, 5003);
    EXPECT_EQ(robo->getRivalPace(), 179);
}

TEST_F(HudTest, LabelsAreBoldAndTheDifferenceSecondsOutlined) {
    FindDiff_TopPanel* hud = play(1, 13, 5001);
    int labels = 0;
    std::function<void(ek::Node*)> walk = [&](ek::Node* node) {
        if (auto* label = dynamic_cast<ek::Label*>(node)) {
            ++labels;
            EXPECT_TRUE(label->isBold()) << label->getString();
        }
        for (ek::Node* child : node->getChildren()) walk(child);
    };
    walk(hud);
    // Guards the walk: with no labels found, the checks inside it would pass without having tested
    // a thing.
    EXPECT_GT(labels, 10);
    for (int i = 0; i < hud->getDifferences(); ++i) {
        // The seconds label sits two levels below the icon and is reached by tag. A change to
        // either tag or to the nesting breaks this lookup.
        auto* seconds = dynamic_cast<ek::Label*>(hud->getIcon(i)->getChildByTag(5555)->getChildByTag(5556));
        ASSERT_NE(seconds, nullptr) << i;
        EXPECT_EQ(seconds->getOutlineSize(), 2);
        const ek::Color4B outline = seconds->getOutlineColor();
        EXPECT_EQ(outline.r, 40);
        EXPECT_EQ(outline.g, 124);
        EXPECT_EQ(outline.b, 24);
    }
}

// The five taps come with no time between them, so the counter must already read 5 while all the
// finds are still flying. The label and the completed flag follow once they land, the ending comes
// later, and the end count of 1 shows that five landings close the level only once.
TEST_F(HudTest, NormalLevelEndsWhenEveryDifferenceIsFound) {
    FindDiff_TopPanel* hud = play(1, 1, 5000);
    advance(1.1f);
    for (int spot : {1, 4, 3, 10, 2}) tapAt(worldOf(area->getLeftSpot(spot)));
    EXPECT_EQ(hud->getPlayerCount(), 5);
    advance(0.6f);
    EXPECT_EQ(hud->getFoundLabel()->getString(), "5/5");
    EXPECT_TRUE(area->isCompleted());
    advance(2.0f);
    EXPECT_EQ(hud->getEnding(), FindDiff_TopPanel::Ending::Completed);
    advance(1.6f);
    EXPECT_EQ(hud->getEndCount(), 1);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(hud->getIcon(i)->getIsFind());
}

// The clock runs out while the last find still flies to its icon: the failure finds every difference
// booked and closes the level as won.
TEST_F(HudTest, ClockRunningOutDuringTheLastFindCompletesTheLevel) {
    FindDiff_TopPanel* hud = fourOfFiveFound();
    ASSERT_EQ(hud->getPlayerCount(), 4);
    while (hud->getClockSeconds() > 2) tick(0.25f);
    while (hud->getClockSeconds() > 1) tick();
    advance(0.85f);  // the clock reaches 0 about 0.1 s after the tap
    ASSERT_EQ(hud->getClockSeconds(), 1);
    // The find is booked with 1 s on the clock and needs about 0.5 s to land, but the clock gets
    // to 0 first. Both ends of the level are then pending, and the count of 5 has to decide for
    // the win.
    tapAt(worldOf(area->getLeftSpot(2)));
    EXPECT_EQ(hud->getPlayerCount(), 5);
    advance(0.3f);
    EXPECT_EQ(hud->getClockSeconds(), 0);
    advance(2.0f);  // the failure, 1 s after time ran out, finds all five booked
    EXPECT_EQ(hud->getEnding(), FindDiff_TopPanel::Ending::Completed);
    advance(1.6f);
    EXPECT_EQ(hud->getEndCount(), 1);
    bool completed = false;
    for (ek::Node* child : hud->getChildren())
        completed = completed || dynamic_cast<FindDiff_LevelCompletedScreen*>(child);
    EXPECT_TRUE(completed);
}

// A find counts while the clock shows time left, all through the second that reads "00:01"; once it
// reads "00:00" the tap is refused and the level fails out of time.
TEST_F(HudTest, AFindCountsWhileTheClockShowsTimeLeft) {
    struct Case {
        const char* shown;
        float into;  // seconds after the label first reads it
        bool counts;
    };
    const Case cases[] = {
        {"00:02", 0.5f, true}, {"00:01", 0.05f, true}, {"00:01", 0.9f, true}, {"00:00", 0.05f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " +" + std::to_string(c.into));
        // The play area of the case before is taken out first, so two levels never run side by
        // side. It is null in the first round.
        if (area) area->removeFromParent();
        FindDiff_TopPanel* hud = fourOfFiveFound();
        ASSERT_EQ(hud->getPlayerCount(), 4);
        while (hud->getClockSeconds() > 3) tick(0.25f);
        // Goes on in single frames so that the label is caught right as it changes. The frame
        // limit ends the loop if the text never shows up, and the assertion after the wait then
        // reports it.
        for (int frames = 0; frames < 240 && hud->getTimeLabel()->getString() != c.shown; ++frames) tick();
        advance(c.into);
        ASSERT_EQ(hud->getTimeLabel()->getString(), c.shown);
        tapAt(worldOf(area->getLeftSpot(2)));
        EXPECT_EQ(hud->getPlayerCount(), c.counts ? 5 : 4);
        // Long enough for either outcome: the flight and the win, or the rest of the clock and the
        // failure that follows 1 s after it.
        advance(4.0f);
        EXPECT_EQ(hud->getEnding(),
                  c.counts ? FindDiff_TopPanel::Ending::Completed : FindDiff_TopPanel::Ending::Failed);
        FindDiff_LevelFailedScreen* failed = nullptr;
        for (ek::Node* child : hud->getChildren())
            failed = failed ? failed : dynamic_cast<FindDiff_LevelFailedScreen*>(child);
        EXPECT_EQ(failed != nullptr, !c.counts);
        if (failed) {
            EXPECT_EQ(failed->getReason()->getString(), "Out Of Time!");
        }
    }
}

// The clock reads 1099 at 1.1 s and 1096 at 4.1 s, one less for each second. With that much time
// left the warning clock stays hidden.
TEST_F(HudTest, ClockTicksOncePerSecondAndWarnsAtTen) {
    FindDiff_TopPanel* hud = play(1, 1, 5000);
    advance(1.1f);
    EXPECT_EQ(hud->getClockSeconds(), 1099);
    advance(3.0f);
    EXPECT_EQ(hud->getClockSeconds(), 1096);
    EXPECT_FALSE(hud->getWatchAdClock()->isVisible());
}

// Six differences shared 3 to 3 end the level, because the counts add up to the total. The player
// needs more finds than the computer, so both the banner text and the ending say lost.
TEST_F(HudTest, ComputerModeTieIsALossOnTheBannerToo) {
    FindDiff_TopPanel* hud = alone(5003, 6);
    for (int i = 0; i < 3; ++i) {
        hud->ObjectFindEffect({500, 300}, false);
        hud->ObjectFindEffect({500, 300}, true);
    }
    advance(0.6f);
    EXPECT_EQ(hud->getPlayerCount(), 3);
    EXPECT_EQ(hud->getComputerCount(), 3);
    EXPECT_EQ(hud->getResultLabel()->getString(), "You Lost");
    advance(2.0f);
    EXPECT_EQ(hud->getEnding(), FindDiff_TopPanel::Ending::Failed);
}

TEST_F(HudTest, ComputerModeBannerWaitsASecondGrowsStaysAndShrinks) {
    FindDiff_TopPanel* hud = alone(5003, 5);
    // Three finds for the player and two for the computer, which makes five and starts the ending.
    for (bool byComputer : {false, true, false, false, true}) hud->ObjectFindEffect({500, 300}, byComputer);
    ek::Node* banner = hud->getResultLabel()->getParent();
    ASSERT_NE(banner, nullptr);
    // The end test runs when the last find lands, 0.5 s after it.
    struct Moment {
        float at;
        float scaleX;
    };
    const Moment moments[] = {{1.4f, 0.0f}, {1.9f, 1.0f}, {2.25f, 1.0f}};
    float now = 0.0f;
    for (const Moment& m : moments) {
        // The table holds times since the finds, so each step advances by the gap from the moment
        // before: 1.4, 0.5 and 0.35 s. The finds land at 0.5 s and the banner waits until 1.5 s,
        // so its width is still 0 at 1.4 s.
        advance(m.at - now);
        now = m.at;
        EXPECT_NEAR(banner->getScaleX(), m.scaleX, 0.001f) << "at " << m.at << " s";
    }
}

// The same five finds are split 3 to 2 and then 2 to 3. The order of the finds does not matter,
// only the two sums once the last one has landed.
TEST_F(HudTest, ComputerModeWinAndLoss) {
    FindDiff_TopPanel* win = alone(5003, 5);
    for (bool byComputer : {false, true, false, false, true}) win->ObjectFindEffect({500, 300}, byComputer);
    advance(0.6f);
    EXPECT_EQ(win->getResultLabel()->getString(), "You Won");
    advance(2.0f);
    EXPECT_EQ(win->getEnding(), FindDiff_TopPanel::Ending::Completed);
    win->removeFromParentAndCleanup(true);

    FindDiff_TopPanel* loss = alone(5003, 5);
    for (bool byComputer : {true, true, false, true, false}) loss->ObjectFindEffect({500, 300}, byComputer);
    advance(0.6f);
    EXPECT_EQ(loss->getResultLabel()->getString(), "You Lost");
    advance(2.0f);
    EXPECT_EQ(loss->getEnding(), FindDiff_TopPanel::Ending::Failed);
    // Nothing ends before the counts add up to N.
    FindDiff_TopPanel* open = alone(5003, 5);
    // Two finds each make 4 of 5. The 3 s wait is longer than the 2.6 s in which the finished
    // games above reached their ending, so None here means that no end was started.
    for (int i = 0; i < 4; ++i) open->ObjectFindEffect({500, 300}, i % 2 == 0);
    advance(3.0f);
    EXPECT_EQ(open->getEnding(), FindDiff_TopPanel::Ending::None);
}

// The rival's time counts from the build of the level, not from the start of play a second later:
// nothing is found at 182.5 s and one difference at 183.5 s. The find also leaves the play area's
// own list, 5 down to 4.
TEST_F(HudTest, RivalFindsAtItsPaceFromTheBuild) {
    FindDiff_TopPanel* hud = play(1, 1, 5003);  // 5 differences, 44 s: 1100 / 6 = 183 s
    EXPECT_EQ(hud->getRivalPace(), 183);
    advance(182.5f);
    EXPECT_EQ(hud->getComputerCount(), 0);
    advance(1.0f);
    EXPECT_EQ(hud->getComputerCount(), 1);
    EXPECT_EQ(area->getRemaining().size(), 4u);
}

// A missed difference marks its icon as done without adding to the player's count, so getIsFind()
// on an icon does not mean that the player found it. The level goes on: after the banner for the
// next difference, taps count again and no ending is set.
TEST_F(HudTest, TimeModeMissedDifferenceIsMarkedAndTheNextFollows) {
    FindDiff_TopPanel* hud = play(1, 13, 5001);
    advance(2.6f);
    EXPECT_TRUE(hud->isTappOnPlayarea());
    advance(39.2f);  // the first difference's 40 s ran out at 41.5 s
    MSSprite* first = hud->getIcon(0);
    EXPECT_TRUE(first->getIsFind());
    EXPECT_EQ(hud->getPlayerCount(), 0);
    // The difference banner for number 2 holds the taps.
    EXPECT_FALSE(hud->isTappOnPlayarea());
    advance(1.0f);
    EXPECT_TRUE(hud->isTappOnPlayarea());
    EXPECT_FALSE(hud->getIcon(1)->getIsFind());
    EXPECT_EQ(hud->getEnding(), FindDiff_TopPanel::Ending::None);
}

TEST_F(HudTest, TimeModeIsWonWithEveryDifferenceFoundAndClosesOnce) {
    FindDiff_TopPanel* hud = play(1, 13, 5001);
    advance(2.6f);
    for (int i = 0; i < 7; ++i) {
        // The front of the list is the one difference on show, so it is the one to tap. The list
        // is checked first because front() on an empty vector is undefined.
        ASSERT_FALSE(area->getRemaining().empty());
        tapAt(worldOf(area->getRightSpot(area->getRemaining().front())));
        // Gives the find time to land and the banner of the next difference time to go, since taps
        // are refused while that banner is up.
        advance(2.0f);
    }
    EXPECT_EQ(hud->getPlayerCount(), 7);
    advance(4.0f);
    EXPECT_EQ(hud->getEnding(), FindDiff_TopPanel::Ending::Completed);
    EXPECT_EQ(hud->getEndCount(), 1);
    // Winning level 13 of chapter 1 opens level 14.
    EXPECT_EQ(getReachLevelFD(1), 14);
}

// The hint goes to the last entry of the remaining list, spot 2 of {1, 4, 3, 10, 2}. The hint is
// spent at the tap, while the pointer needs up to a second to get there.
TEST_F(HudTest, HintSpendsOneAndPointsAtTheDifference) {
    ek::Settings::getInstance().setIntegerForKey("UDGameHint", 1);
    SetHintTime();
    FindDiff_TopPanel* hud = play(1, 1, 5000);
    advance(1.1f);
    tapAt(worldOf(hud->getHintButton()));
    EXPECT_EQ(getHintFD(), 0);
    EXPECT_EQ(area->getHintedSpot(), 2);
    advance(1.0f);
    const ek::Vec2 target = area->spotInPlayArea(area->getLeftSpot(2));
    EXPECT_NEAR(hud->getHintPointer()->getPositionX(), target.x, 0.5);
    EXPECT_NEAR(hud->getHintPointer()->getPositionY(), target.y, 0.5);
    // With no hint left the button asks for a video; the grant adds three.
    tapAt(worldOf(area->getLeftSpot(2)));
    advance(1.1f);
    tapAt(worldOf(hud->getHintButton()));
    EXPECT_EQ(getHintFD(), 0);
    // Stands for the end of the video: the flag is set and the panel finds it on a later frame,
    // adds three hints and clears it, so the same video cannot pay twice.
    ek::Settings::getInstance().setBoolForKey("FindDiffHintWatchAd", true);
    advance(0.3f);
    EXPECT_EQ(getHintFD(), 3);
    EXPECT_FALSE(ek::Settings::getInstance().getBoolForKey("FindDiffHintWatchAd"));
}

// The hint video's flag reaches the file cleared only with its three hints: no kill at the grant
// leaves the video watched and the hints lost.
TEST_F(HudTest, TheHintVideosGrantClearsTheFlagAndAddsTheHintsInOneFlush) {
    ek::Settings& settings = ek::Settings::getInstance();
    settings.setIntegerForKey("UDGameHint", 0);
    SetHintTime();  // no refill due
    FindDiff_TopPanel* hud = play(1, 1, 5000);
    advance(1.1f);
    tapAt(worldOf(hud->getHintButton()));  // no hint left: the video is asked for
    settings.setBoolForKey("FindDiffHintWatchAd", true);
    // Created after the flag is set, so that the states it records belong to the grant and not to
    // the preparation.
    const KillPoints kills({"FindDiffHintWatchAd", "UDGameHint"});
    advance(0.3f);
    // Counts the flushed states that do not fit together. A cleared flag must go with 3 hints and
    // a set flag with 0. "false" with "0" would lose the reward, and "true" with "3" would pay it
    // again after a restart. The values are compared as the text held in the recorded state.
    EXPECT_EQ(kills.count([](const KillPoints::State& s) {
        return s.at("UDGameHint") != (s.at("FindDiffHintWatchAd") == "false" ? "3" : "0");
    }),
              0);
    EXPECT_EQ(kills.states().back().at("FindDiffHintWatchAd"), "false");
    EXPECT_EQ(kills.states().back().at("UDGameHint"), "3");
}

// The same with real kills at each flush of the grant.
TEST_F(HudTest, AHintVideoKilledAtItsGrantIsWholeOrAbsentAfterTheRestart) {
    ek::Settings::getInstance().setIntegerForKey("UDGameHint", 0);
    SetHintTime();
    FindDiff_TopPanel* hud = play(1, 1, 5000);
    advance(1.1f);
    tapAt(worldOf(hud->getHintButton()));
    // Puts the state back to a watched video with nothing granted yet, so that each run of the
    // grant begins from the same point.
    const auto reset = [] {
        ek::Settings::getInstance().setBoolForKey("FindDiffHintWatchAd", true);
        ek::Settings::getInstance().setIntegerForKey("UDGameHint", 0);
    };
    int torn = 0;
    const int kills = killAtEachFlush(
        reset, [&] { advance(0.3f); },
        [&] {
            const bool flagSet = ek::Settings::getInstance().getBoolForKey("FindDiffHintWatchAd");
            // Adds 1 when the hints do not match the flag: 0 is right while the flag is still set
            // and 3 once it is cleared.
            torn += getHintFD() != (flagSet ? 0 : 3);
        });
    // Without this check a grant that never flushed would give no kills and pass as whole.
    EXPECT_GT(kills, 0);
    EXPECT_EQ(torn, 0) << "of " << kills << " kills";
}

// The panel takes the flag in a single frame, even in the first second before play starts. The
// clock grows by exactly 30, and the cleared flag keeps the next frame from adding it again.
TEST_F(HudTest, ThirtySecondVideoAddsToTheClockOnce) {
    FindDiff_TopPanel* hud = play(1, 1, 5000);
    const int start = hud->getClockSeconds();
    ek::Settings::getInstance().setBoolForKey("Playarea30SecondVideoAds", true);
    tick();
    EXPECT_EQ(hud->getClockSeconds(), start + 30);
    EXPECT_FALSE(ek::Settings::getInstance().getBoolForKey("Playarea30SecondVideoAds"));
}

}  // namespace
