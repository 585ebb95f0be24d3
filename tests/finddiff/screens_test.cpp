/*
 * Drives the find-the-difference result screens, the leave popup and the level select as a player
 * would: a test builds a screen under the running scene, moves simulated time on, taps at world
 * positions, then reads the node tree and the stored progress. The chosen chapter, level and mode
 * are globals and the reach, rewards and flags live in Settings, so a test sets them before it
 * creates the screen that depends on them. Values a test leaves unset come from the fixture's
 * starting state. Scene changes run behind a loading delay of a little over three seconds, which
 * is why many checks sit on both sides of that moment.
 */
#include <functional>
#include <string>
#include <vector>

#include "WindowCover.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/SC9Sprite.h"
#include "finddiff_fixture.h"
#include "frontend/LoadingScreen.h"
#include "minigames/finddiff/FindDiffResultScreens.h"
#include "minigames/finddiff/FindDiff_ExitPopup.h"
#include "minigames/finddiff/FindDiff_Playarea.h"
#include "minigames/finddiff/FindDiff_StandardLevelScreen.h"
#include "minigames/finddiff/FindDiff_TopPanel.h"
#include "minigames/hub/MiniGameLS.h"
#include "promotion/LocalAds.h"
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "storage/Settings.h"
#include "ui/Button.h"

namespace {

// Gives the bare file name of the sprite's texture, so "a/b/Crown.png" yields "Crown.png" and a
// path without a slash comes back whole. A null sprite or a sprite without a texture gives an
// empty string, which makes a comparison fail instead of crashing the test.
std::string pictureOf(const ek::Sprite* sprite) {
    if (!sprite || !sprite->getTexture()) return std::string();
    const std::string& path = sprite->getTexture()->getPath();
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class ScreensTest : public ektest::FindDiffTest {
protected:
    // Looks only at the scene's direct children and returns the first of the wanted type, or null.
    // Screens that hang under the hud are not found this way, so the tests walk the hud's children
    // for those.
    template <class T>
    T* shown() const {
        for (ek::Node* child : scene()->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
    // A node's position is in its parent's space, so the parent does the conversion. The node must
    // already be attached to a parent.
    ek::Vec2 worldOf(ek::Node* node) const {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // Builds the top panel without a play area, for tests that feed finds in by hand. The mode is
    // set before create() so that the panel starts in it. The scene holds the panel, and the
    // returned pointer is good only while it stays there.
    FindDiff_TopPanel* hudAlone(int mode, int differences) {
        SelectedLevelMode = mode;
        FindDiff_TopPanel* hud = FindDiff_TopPanel::create(differences);
        scene()->addChild(hud);
        return hud;
    }
};

TEST_F(ScreensTest, CompletedLevelBooksTheWinAndLeadsOn) {
    SelectedChapter = 1;
    SelectedLevel = 25;
    // Level 25 is the newest one reached, so winning it must raise the stored reach to 26.
    setReachLevelFD(1, 25);
    // A leftover bonus, set to a non-zero value so that the check after creation can see it being
    // cleared.
    WatchAdsSecond = 60;
    auto* screen = FindDiff_LevelCompletedScreen::create();
    scene()->addChild(screen);
    // Checked before ShowPopup, because the old bonus must be gone as soon as the screen exists.
    EXPECT_EQ(WatchAdsSecond, 0);
    screen->ShowPopup(100);
    EXPECT_EQ(getReachLevelFD(1), 26);
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("StarRewardSecond"), 100);
    advance(1.5f);
    tapAt(worldOf(screen->getNext()));
    // The second tap on Next must do nothing: the level goes from 25 to 26, not on to 27.
    tapAt(worldOf(screen->getNext()));
    EXPECT_EQ(SelectedLevel, 26);
    // The change is bracketed: nothing after 3.2 s, the level select by 3.5 s. Past level 25 Next
    // leads to the level select, whereas the replay test below goes straight into play.
    advance(3.2f);
    EXPECT_EQ(shown<FindDiff_StandardLevelScreen>(), nullptr);
    advance(0.3f);
    EXPECT_NE(shown<FindDiff_StandardLevelScreen>(), nullptr);
}

TEST_F(ScreensTest, CompletedReplayNeverLowersAndNextOpensTheNextLevel) {
    SelectedLevel = 3;
    // Winning level 3 would by itself give a reach of 4. The stored 9 is higher and has to
    // survive.
    setReachLevelFD(1, 9);
    auto* screen = FindDiff_LevelCompletedScreen::create();
    scene()->addChild(screen);
    screen->ShowPopup(0);
    EXPECT_EQ(getReachLevelFD(1), 9);
    advance(1.5f);
    tapAt(worldOf(screen->getNext()));
    advance(3.5f);
    EXPECT_EQ(SelectedLevel, 4);
    EXPECT_NE(shown<FindDiff_Playarea>(), nullptr);
}

TEST_F(ScreensTest, ChapterThreeEndsAtThirteen) {
    SelectedChapter = 3;
    SelectedLevel = 5;
    // The reach already stands at 13, the end of this chapter, so booking a win must leave it
    // there.
    setReachLevelFD(3, 13);
    auto* screen = FindDiff_LevelCompletedScreen::create();
    scene()->addChild(screen);
    screen->ShowPopup(0);
    EXPECT_EQ(getReachLevelFD(3), 13);
    // Next is put out of play by parking it far off the screen, not by hiding it, and Replay then
    // takes x 512.
    EXPECT_EQ(screen->getNext()->getPosition(), ek::Vec2(100000, 100000));
    EXPECT_FLOAT_EQ(screen->getReplay()->getPositionX(), 512);
}

TEST_F(ScreensTest, FailedOffersAndGrantsTheVideoBonus) {
    // Mode 5001 earns 10 seconds from the video and mode 5000 earns 60. The same figure must show
    // up in the caption, the granted bonus and the timer mode.
    for (int mode : {5001, 5000}) {
        SelectedLevelMode = mode;
        auto* screen = FindDiff_LevelFailedScreen::create();
        scene()->addChild(screen);
        screen->ShowPopup(8990);
        EXPECT_EQ(screen->getOffer()->getString(), mode == 5001 ? "+ 10 Seconds" : "+ 60 Seconds");
        EXPECT_EQ(screen->getReason()->getString(), "Out Of Time!");
        // Setting this flag plays the part of a finished video. The screen picks it up while time
        // runs, so the ticks are needed before the bonus is granted, the flag is cleared and play
        // starts again.
        ek::Settings::getInstance().setBoolForKey("WatchAdsTo60", true);
        tick();
        tick();
        EXPECT_EQ(WatchAdsSecond, mode == 5001 ? 10 : 60);
        EXPECT_EQ(VideoAdsSecondTimerMode, mode == 5001 ? 10 : 60);
        EXPECT_FALSE(ek::Settings::getInstance().getBoolForKey("WatchAdsTo60"));
        ASSERT_NE(shown<FindDiff_Playarea>(), nullptr);
        // An empty scene replaces the play area, or the next mode's search would find the one left
        // by this mode.
        runScene(ek::Scene::create());
    }
}

// The box a label's text takes in its parent, by the engine's metric (0.6 x the rendering size a code
// point, 0.3 a space; 1.2 x it a line), centred on the label's place.
ek::Rect textBox(const ek::Label* label) {
    // Counts bytes, which equals code points for the ASCII captions used here. "+ 60 Seconds" has
    // ten visible characters and two spaces, so 10 x 0.6 + 2 x 0.3 = 6.6, which at size 20 is 132
    // wide and 24 high.
    float advance = 0;
    for (char c : label->getString()) advance += c == ' ' ? 0.3f : 0.6f;
    const float size = label->getRenderingFontSize();
    const ek::Size text(advance * size, 1.2f * size);
    // The box is in the parent's coordinates, so two boxes can be compared only when their labels
    // share a parent.
    const ek::Vec2 at = label->getPosition();
    return ek::Rect(at.x - text.width / 2, at.y - text.height / 2, text.width, text.height);
}

// "Retry" and the video offer under it both lie inside the Retry button, apart, on every result
// screen that offers the video.
TEST_F(ScreensTest, TheRetryButtonHoldsRetryAndItsOfferApart) {
    struct Case {
        const char* name;
        int mode;
        const char* offer;
    };
    for (const Case& c :
         {Case{"failed", 5000, "+ 60 Seconds"}, Case{"failed, Time mode", 5001, "+ 10 Seconds"},
          Case{"computer mode", 5003, "+ 60 Seconds"}}) {
        SCOPED_TRACE(c.name);
        SelectedLevelMode = c.mode;
        MSSprite* retry = nullptr;
        ek::Label* offer = nullptr;
        if (c.mode == 5003) {
            // This screen's Retry button and offer are read straight after creation, without
            // ShowPopup. The failed screen below is opened with its reason first.
            auto* screen = FindDiff_LvlCmpltComputerMode::create();
            scene()->addChild(screen);
            retry = screen->getRetry();
            offer = screen->getOffer();
        } else {
            auto* screen = FindDiff_LevelFailedScreen::create();
            scene()->addChild(screen);
            screen->ShowPopup(8990);
            retry = screen->getRetry();
            offer = screen->getOffer();
        }
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->getString(), c.offer);
        ek::Label* caption = nullptr;
        // The caption is picked out by its text among the button's direct children, as the offer
        // is a label too.
        for (ek::Node* child : retry->getChildren()) {
            auto* label = dynamic_cast<ek::Label*>(child);
            if (label && label->getString() == "Retry") caption = label;
        }
        ASSERT_NE(caption, nullptr);
        const ek::Size button = retry->getContentSize();
        // Children are placed from the button's lower left corner, so the allowed area starts at
        // (0, 0) and not at the button's own position.
        const ek::Rect inside(0, 0, button.width, button.height);
        for (const ek::Label* label : {caption, offer}) {
            const ek::Rect box = textBox(label);
            SCOPED_TRACE(label->getString());
            EXPECT_GE(box.getMinX(), inside.getMinX());
            EXPECT_LE(box.getMaxX(), inside.getMaxX());
            EXPECT_GE(box.getMinY(), inside.getMinY());
            EXPECT_LE(box.getMaxY(), inside.getMaxY());
            EXPECT_GE(label->getRenderingFontSize(), 20.0f);  // still readable
        }
        EXPECT_FALSE(textBox(caption).intersectsRect(textBox(offer)));
        runScene(ek::Scene::create());
    }
}

TEST_F(ScreensTest, FailedOutOfAttemptsShowsTheHeartAndItsTears) {
    // Both reasons give the same message and heart. Reason 8990, tried after the loop, shows the
    // plain icon instead.
    for (int reason : {8988, 8989}) {
        auto* screen = FindDiff_LevelFailedScreen::create();
        scene()->addChild(screen);
        screen->ShowPopup(reason);
        EXPECT_EQ(screen->getReason()->getString(), "Out Of Attempt!");
        EXPECT_TRUE(screen->getHeartGroup()->isVisible());
        EXPECT_FALSE(screen->getReasonIcon()->isVisible());
        // The heart group has children of its own, so tears are counted as growth over this
        // number.
        const size_t before = screen->getHeartGroup()->getChildren().size();
        advance(0.8f);
        // Exactly one tear has been added by 0.8 s. At 2.3 s the check asks only for at least one,
        // leaving the exact number open.
        EXPECT_EQ(screen->getHeartGroup()->getChildren().size(), before + 1);
        advance(1.5f);
        EXPECT_GE(screen->getHeartGroup()->getChildren().size(), before + 1);
        screen->removeFromParentAndCleanup(true);
    }
    auto* timeOut = FindDiff_LevelFailedScreen::create();
    scene()->addChild(timeOut);
    timeOut->ShowPopup(8990);
    EXPECT_TRUE(timeOut->getReasonIcon()->isVisible());
    EXPECT_FALSE(timeOut->getHeartGroup()->isVisible());
    // Every picture of the screen, the eleven tear frames included, is shipped.
    EXPECT_FALSE(logged("Missing Sprite"));
}

TEST_F(ScreensTest, ComputerTieIsALoss) {
    FindDiff_TopPanel* hud = hudAlone(5003, 9);
    // The second argument says who made the find: false credits the player, true the rival. Four
    // rounds give 4-4.
    for (int i = 0; i < 4; ++i) {
        hud->ObjectFindEffect({500, 300}, false);
        hud->ObjectFindEffect({500, 300}, true);
    }
    auto* screen = FindDiff_LvlCmpltComputerMode::create();
    // Neither create() nor ShowPopup() is given the counts, so the screen is attached to the hud
    // that holds them before it is opened.
    hud->addChild(screen, 1000000);
    screen->ShowPopup();
    EXPECT_FALSE(screen->isWon());
    EXPECT_EQ(screen->getScore()->getString(), "4-4");
    EXPECT_EQ(screen->getTitle()->getString(), "You Lost!");
    EXPECT_TRUE(screen->getRetry()->isVisible());
    // After a loss Next stays on show but dimmed, and the tap further down must have no effect.
    EXPECT_EQ(screen->getNext()->getOpacity(), 150);
    EXPECT_EQ(getReachLevelFD(1), 0);
    advance(1.0f);
    tapAt(worldOf(screen->getNext()));
    // Longer than the delay of a scene change, so a tap that had worked would have shown by now.
    // The level is still 1 and the screen still hangs under the hud.
    advance(4.0f);
    EXPECT_EQ(SelectedLevel, 1);
    EXPECT_EQ(screen->getParent(), hud);
}

TEST_F(ScreensTest, ComputerWinBooksTheWin) {
    SelectedLevel = 9;
    FindDiff_TopPanel* hud = hudAlone(5003, 9);
    // Three finds for the player and one for the rival, hence the "3-1" below.
    for (bool byComputer : {false, false, true, false}) hud->ObjectFindEffect({500, 300}, byComputer);
    auto* screen = FindDiff_LvlCmpltComputerMode::create();
    hud->addChild(screen, 1000000);
    screen->ShowPopup();
    EXPECT_TRUE(screen->isWon());
    EXPECT_EQ(screen->getScore()->getString(), "3-1");
    // Winning level 9 opens level 10. The reward of 100 is booked as well, although no amount is
    // passed to ShowPopup.
    EXPECT_EQ(getReachLevelFD(1), 10);
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("StarRewardSecond"), 100);
}

TEST_F(ScreensTest, ComputerScreenShowsBothSidesWithTheWinnersCrown) {
    struct Case {
        bool playerWins;
        int player, computer;
    };
    // One win and one loss, so each crown is seen both shown and hidden.
    for (const Case& c : {Case{true, 3, 1}, Case{false, 2, 3}}) {
        SCOPED_TRACE(c.playerWins ? "won" : "lost");
        FindDiff_TopPanel* hud = hudAlone(5003, 9);
        for (int i = 0; i < c.player; ++i) hud->ObjectFindEffect({500, 300}, false);
        for (int i = 0; i < c.computer; ++i) hud->ObjectFindEffect({500, 300}, true);
        auto* screen = FindDiff_LvlCmpltComputerMode::create();
        hud->addChild(screen, 1000000);
        screen->ShowPopup();
        MSSprite* you = screen->getPlayerIcon();
        MSSprite* rival = screen->getComputerIcon();
        ASSERT_NE(you, nullptr);
        ASSERT_NE(rival, nullptr);
        EXPECT_EQ(pictureOf(you), "ComputerComplete_Icon_2.png");
        EXPECT_EQ(pictureOf(rival), "ComputerComplete_Icon_1.png");
        EXPECT_EQ(you->getPosition(), ek::Vec2(378, 250));
        EXPECT_EQ(rival->getPosition(), ek::Vec2(758, 250));
        // Each crown is a child of its icon, so the crown positions here are measured inside the
        // icon and the crown scales up with it.
        EXPECT_EQ(screen->getPlayerCrown()->getParent(), you);
        EXPECT_EQ(screen->getPlayerCrown()->getPosition(), ek::Vec2(20, 163));
        EXPECT_EQ(screen->getComputerCrown()->getParent(), rival);
        EXPECT_EQ(screen->getComputerCrown()->getPosition(), ek::Vec2(150, 161));
        EXPECT_TRUE(screen->getComputerCrown()->isFlippedX());
        EXPECT_EQ(pictureOf(screen->getComputerCrown()), "ComputerComplete_Crown.png");
        EXPECT_EQ(screen->getPlayerCrown()->isVisible(), c.playerWins);
        EXPECT_EQ(screen->getComputerCrown()->isVisible(), !c.playerWins);
        // The score stands on its strip, behind it.
        bool strip = false;
        for (ek::Node* child : screen->getScore()->getChildren()) {
            auto* sprite = dynamic_cast<MSSprite*>(child);
            // A local z-order of -1 draws a child behind its parent, which is how the strip ends
            // up under the score's text.
            strip = strip || (sprite && pictureOf(sprite) == "StripBackComputer.png" &&
                              sprite->getPosition() == ek::Vec2(40, 19) && sprite->getLocalZOrder() == -1);
        }
        EXPECT_TRUE(strip);
        EXPECT_EQ(screen->getOffer()->getString(), "+ 60 Seconds");
        EXPECT_EQ(screen->getOffer()->getParent(), screen->getRetry());
        // Pop-ins: the icons after 0.6 s, VS and the score after 0.65 s, Replay after 0.8 s.
        advance(0.58f);
        // The times add up from ShowPopup: 0.58, 0.63, 0.75 and 1.20 s. Each check falls just
        // before or just after a start time, so a pop-in moved by about a tenth of a second would
        // be noticed.
        EXPECT_LT(you->getScale(), 1e-3f);
        advance(0.05f);  // 0.63 s
        EXPECT_GT(you->getScale(), 0.01f);
        EXPECT_LT(screen->getVersus()->getScale(), 1e-3f);
        EXPECT_LT(screen->getReplay()->getScale(), 1e-3f);
        advance(0.12f);  // 0.75 s
        EXPECT_GT(screen->getVersus()->getScale(), 0.01f);
        EXPECT_GT(screen->getScore()->getScale(), 0.01f);
        EXPECT_LT(screen->getReplay()->getScale(), 1e-3f);
        advance(0.45f);
        // At 1.20 s the pop-ins have settled at exactly full size.
        EXPECT_FLOAT_EQ(you->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(rival->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(screen->getReplay()->getScale(), 1.0f);
        // Removing the hud takes the result screen under it along, so the next case starts with
        // its own pair.
        hud->removeFromParentAndCleanup(true);
    }
}

TEST_F(ScreensTest, LevelOfRoboModeEndsOnTheComputerScreen) {
    SelectedLevel = 9;
    SelectedLevelMode = 5003;
    FindDiff_Playarea* area = FindDiff_Playarea::create();
    scene()->addChild(area);
    auto* hud = static_cast<FindDiff_TopPanel*>(area->getHud());
    advance(2.6f);
    // A copy, so the loop keeps its list of spots whatever each find does to the area's own.
    const std::vector<int> drawn = area->getRemaining();
    for (int spot : drawn) {
        tapAt(worldOf(area->getLeftSpot(spot)));
        advance(1.1f);
    }
    advance(4.0f);
    // The player makes all five finds within seconds, long before the rival's first at 179 s, so
    // the level ends as a win.
    EXPECT_EQ(hud->getPlayerCount(), 5);
    // The result is a child of the hud, not of the scene, so shown() would miss it.
    bool found = false;
    for (ek::Node* child : hud->getChildren())
        found = found || dynamic_cast<FindDiff_LvlCmpltComputerMode*>(child);
    EXPECT_TRUE(found);
    EXPECT_EQ(getReachLevelFD(1), 10);
    // Its level button leaves behind the loading overlay, which covers the whole screen.
    for (ek::Node* child : hud->getChildren()) {
        if (auto* result = dynamic_cast<FindDiff_LvlCmpltComputerMode*>(child))
            tapAt(worldOf(result->getLevelButton()));
    }
    advance(0.5f);
    ektest::expectCoversTheWindow(ektest::lastBelow<LoadingScreen>(hud));
}

TEST_F(ScreensTest, LeaveConfirmationFreezesAndThawsThePlay) {
    FindDiff_Playarea* area = FindDiff_Playarea::create();
    scene()->addChild(area);
    auto* hud = static_cast<FindDiff_TopPanel*>(area->getHud());
    advance(1.1f);
    ek::Node* pause = nullptr;
    for (ek::Node* child : hud->getChildren()) {
        // The pause button is recognised by its place: it is the second child of the hud's child
        // at height 566. Moving that row in the layout means changing this number, here and in the
        // later test that uses it.
        if (child->getPositionY() == 566)
            pause = child->getChildren().size() > 1 ? child->getChildren()[1] : nullptr;
    }
    ASSERT_NE(pause, nullptr);
    tapAt(worldOf(pause));
    FindDiff_ExitPopup* popup = nullptr;
    for (ek::Node* child : hud->getChildren())
        popup = popup ? popup : dynamic_cast<FindDiff_ExitPopup*>(child);
    ASSERT_NE(popup, nullptr);
    // Read with the popup already open. The clock counts down, so it must keep this value for 3 s
    // and drop below it after No.
    const int clock = hud->getClockSeconds();
    advance(3.0f);
    EXPECT_EQ(hud->getClockSeconds(), clock);
    tapAt(worldOf(popup->getNo()));
    advance(2.3f);
    EXPECT_LT(hud->getClockSeconds(), clock);
}

TEST_F(ScreensTest, LeaveConfirmationYesGoesToTheLevelSelect) {
    FindDiff_Playarea* area = FindDiff_Playarea::create();
    scene()->addChild(area);
    auto* hud = static_cast<FindDiff_TopPanel*>(area->getHud());
    auto* popup = FindDiff_ExitPopup::create();
    hud->addChild(popup, 1000);
    // The popup was made here and not through the pause button, so the freeze has to be asked for
    // by hand.
    popup->PauseMethod();
    tapAt(worldOf(popup->getYes()));
    advance(0.6f);
    // The loading overlay hangs below the popup and yet must cover the whole window.
    ektest::expectCoversTheWindow(ektest::lastBelow<LoadingScreen>(popup));
    advance(2.8f);
    // 3.4 s after Yes the change has not come yet, and at 3.7 s it has.
    EXPECT_EQ(shown<FindDiff_StandardLevelScreen>(), nullptr);
    advance(0.3f);
    EXPECT_NE(shown<FindDiff_StandardLevelScreen>(), nullptr);
}

// Yes thaws the play scene under the loading overlay; a clock, rival or Time-mode timer that runs
// out meanwhile must not end the level (its result would pause the overlay and the scene change).
TEST_F(ScreensTest, LeaveConfirmationYesLeavesEvenWhenTheLevelWouldEnd) {
    struct Case {
        int level, mode;
        const char* what;
    };
    const Case cases[] = {{1, 5000, "clock"}, {13, 5001, "Time-mode timer"}, {9, 5003, "rival"}};
    for (const Case& c : cases) {
        SelectedChapter = 1;
        SelectedLevel = c.level;
        SelectedLevelMode = c.mode;
        // createScene() wraps the play area in a scene of its own, so each case starts from a
        // fresh one.
        runScene(FindDiff_Playarea::createScene());
        FindDiff_Playarea* area = shown<FindDiff_Playarea>();
        ASSERT_NE(area, nullptr) << c.what;
        auto* hud = static_cast<FindDiff_TopPanel*>(area->getHud());
        float elapsed = 0;
        // Each would end the level (and open its result) before the level select comes.
        auto nearTheEnd = [&] {
            // One second or less is left, while the change to the level select takes more than
            // three, so the clock would run out in between.
            if (c.mode == 5000) return hud->getClockSeconds() <= 1;
            if (c.mode == 5001) {
                // A low clock alone is not enough in this mode. The last icon's tagged child must
                // be visible too, so the wait does not stop early on one of the icons before it.
                ek::Node* last = hud->getIcon(hud->getDifferences() - 1)->getChildByTag(5555);
                return last->isVisible() && hud->getClockSeconds() <= 1;
            }
            // The rival finds one of the 5 differences every 179 s; the fifth ends the level.
            return hud->getComputerCount() == 4 && elapsed >= 5 * 179 - 0.25f;
        };
        // The limit lies above the 895 s of the slowest case and keeps a stuck level from looping
        // for good. Steps of 0.25 are exact in a float, so the sum does not drift over thousands
        // of them.
        while (elapsed < 1200 && !nearTheEnd()) {
            tick(0.25f);
            elapsed += 0.25f;
        }
        ASSERT_TRUE(nearTheEnd()) << c.what;
        ek::Node* pause = nullptr;
        for (ek::Node* child : hud->getChildren()) {
            if (child->getPositionY() == 566)
                pause = child->getChildren().size() > 1 ? child->getChildren()[1] : nullptr;
        }
        ASSERT_NE(pause, nullptr);
        tapAt(worldOf(pause));
        FindDiff_ExitPopup* popup = nullptr;
        for (ek::Node* child : hud->getChildren())
            popup = popup ? popup : dynamic_cast<FindDiff_ExitPopup*>(child);
        ASSERT_NE(popup, nullptr) << c.what;
        tapAt(worldOf(popup->getYes()));
        advance(3.0f);
        // Checked 3 s after Yes, when the level's end would have been due but the old hud is still
        // in place.
        EXPECT_EQ(hud->getEndCount(), 0) << c.what;
        advance(0.7f);
        EXPECT_NE(shown<FindDiff_StandardLevelScreen>(), nullptr) << c.what;
    }
}

TEST_F(ScreensTest, LeaveConfirmationLeavesATapOnTheSquareHouseAdToTheAd) {
    ek::Settings& store = ek::Settings::getInstance();
    store.setBoolForKey("isLocalAdsShow", true);
    store.setBoolForKey("isSQBannerShowFromConfig", true);
    store.setFloatForKey("Scale_Ratio", 1.0f);
    MoreAppJsonContent = R"({"more_apps":[],"primary_app":{"android":[
        {"package_name":"com.maker.p","app_name":"Prime","primary_type":"primary"}]}})";
    runScene(FindDiff_Playarea::createScene());
    // The ads go into the running scene, so that scene has to be started first. The node is then
    // found by its name.
    AddLocalAdsClass(nullptr);
    auto* ads = dynamic_cast<LocalAds*>(scene()->getChildByName("LocalAds"));
    ASSERT_NE(ads, nullptr);
    FindDiff_Playarea* area = shown<FindDiff_Playarea>();
    ASSERT_NE(area, nullptr);
    auto* hud = static_cast<FindDiff_TopPanel*>(area->getHud());
    auto* popup = FindDiff_ExitPopup::create();
    hud->addChild(popup, 1000);
    popup->PauseMethod();
    advance(0.3f);
    ASSERT_TRUE(ads->square.layer->isVisible());
    // The house ad takes taps once its first flip has ended.
    for (int i = 0; i < 600 && ads->square.layer->getNumberOfRunningActions() != 0; ++i) tick();
    ASSERT_EQ(ads->square.layer->getNumberOfRunningActions(), 0u);
    ASSERT_NE(ads->square.background, nullptr);
    // Worked out while the ad still exists, because the same point is tapped again after the ad is
    // removed.
    const ek::Vec2 onAd = worldOf(ads->square.background);
    // The tap is split into press and release so that the flag can be read while the finger is
    // down.
    touchBegin(onAd);
    ASSERT_TRUE(ads->isAdTouched);
    touchEnd(onAd);
    advance(0.6f);
    EXPECT_EQ(popup->getParent(), hud);
    // The same spot without the house ad is outside the panel and closes the popup.
    ads->removeFromParentAndCleanup(true);
    tapAt(onAd);
    advance(0.6f);
    // The popup may be freed once it closes, so the old pointer is not used again and the hud is
    // searched instead.
    bool open = false;
    for (ek::Node* child : hud->getChildren()) open = open || dynamic_cast<FindDiff_ExitPopup*>(child);
    EXPECT_FALSE(open);
}

// The three result screens' labels are all bold; on the level select the title, the mode names and the
// level numbers are (the play box's "Play" and the parked "Skip" are not).
TEST_F(ScreensTest, ResultScreensAndTheLevelSelectShowBoldLabels) {
    const auto labelsOf = [](ek::Node* root) {
        std::vector<ek::Label*> labels;
        // A std::function, because a lambda held in an auto variable could not call itself by
        // name.
        std::function<void(ek::Node*)> walk = [&](ek::Node* node) {
            if (auto* label = dynamic_cast<ek::Label*>(node)) labels.push_back(label);
            for (ek::Node* child : node->getChildren()) walk(child);
        };
        walk(root);
        return labels;
    };
    SelectedLevel = 9;
    auto* completed = FindDiff_LevelCompletedScreen::create();
    scene()->addChild(completed);
    completed->ShowPopup(0);
    auto* failed = FindDiff_LevelFailedScreen::create();
    scene()->addChild(failed);
    failed->ShowPopup(8990);
    FindDiff_TopPanel* hud = hudAlone(5003, 9);
    auto* computer = FindDiff_LvlCmpltComputerMode::create();
    hud->addChild(computer, 1000000);
    computer->ShowPopup();
    for (ek::Node* screen : {static_cast<ek::Node*>(completed), static_cast<ek::Node*>(failed),
                             static_cast<ek::Node*>(computer)}) {
        const std::vector<ek::Label*> labels = labelsOf(screen);
        // Without a minimum count, a screen with no labels would pass the loop below unchecked.
        EXPECT_GE(labels.size(), 4u);
        for (ek::Label* label : labels) EXPECT_TRUE(label->isBold()) << label->getString();
    }

    // The flag is what a first opening leaves behind. Setting it beforehand makes this a later
    // visit, so the stored reach of 3 is used.
    ek::Settings::getInstance().setBoolForKey("isScroll", true);
    setReachLevelFD(1, 3);
    runScene(FindDiff_StandardLevelScreen::createScene());
    tick();
    auto* select = shown<FindDiff_StandardLevelScreen>();
    ASSERT_NE(select, nullptr);
    int bold = 0;
    for (ek::Label* label : labelsOf(select)) {
        const std::string text = label->getString();
        const bool plain = text == "Play" || text == "Skip";
        EXPECT_EQ(label->isBold(), !plain) << text;
        bold += label->isBold() ? 1 : 0;
    }
    EXPECT_EQ(bold, 1 + 25 * 2);  // the title, and each thumb's mode name and number
}

TEST_F(ScreensTest, LevelSelectFirstOpening) {
    runScene(FindDiff_StandardLevelScreen::createScene());
    tick();
    auto* screen = shown<FindDiff_StandardLevelScreen>();
    ASSERT_NE(screen, nullptr);
    // Nothing was stored before, so the first opening itself has to set the reach to 1 and the
    // coins to 1000.
    EXPECT_EQ(getReachLevelFD(1), 1);
    EXPECT_EQ(getCoinFD(), 1000);
    EXPECT_EQ(screen->markOf(1), "Chapter_PlayBox.png");
    for (int k = 2; k <= 25; ++k) {
        EXPECT_EQ(screen->markOf(k), "ChapterLockImage.png") << k;
        EXPECT_EQ(screen->badgeOf(k), "Chapter_Round_1.png") << k;
        // A locked level must also refuse taps, not just look locked.
        EXPECT_FALSE(screen->getThumb(k)->isEnabled());
    }
    EXPECT_TRUE(ek::Settings::getInstance().getBoolForKey("isScroll"));
}

TEST_F(ScreensTest, LevelSelectBadgesAndMarks) {
    ek::Settings::getInstance().setBoolForKey("isScroll", true);
    // 26 is one past the last level, so all 25 carry the done mark.
    setReachLevelFD(1, 26);
    runScene(FindDiff_StandardLevelScreen::createScene());
    tick();
    auto* screen = shown<FindDiff_StandardLevelScreen>();
    ASSERT_NE(screen, nullptr);
    // Entry k - 1 belongs to level k: level 16 is entry 15, "4", so its badge is
    // Chapter_Round_4.png.
    const char* badges[25] = {"3", "2", "3", "2", "3", "2", "3", "2", "3", "2", "3", "2", "3",
                              "2", "3", "4", "2", "3", "2", "4", "3", "2", "3", "2", "4"};
    for (int k = 1; k <= 25; ++k) {
        EXPECT_EQ(screen->badgeOf(k), std::string("Chapter_Round_") + badges[k - 1] + ".png") << k;
        EXPECT_EQ(screen->markOf(k), "Chapter_DoneRightSign.png") << k;
    }
}

TEST_F(ScreensTest, LevelSelectStartsTheTappedLevel) {
    ek::Settings::getInstance().setBoolForKey("isScroll", true);
    GlobalConfigFD();
    // With a reach of 10, level 9 is done, 10 is the one to play and 11 is locked.
    setReachLevelFD(1, 10);
    runScene(FindDiff_StandardLevelScreen::createScene());
    tick();
    auto* screen = shown<FindDiff_StandardLevelScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->markOf(9), "Chapter_DoneRightSign.png");
    EXPECT_EQ(screen->markOf(10), "Chapter_PlayBox.png");
    EXPECT_EQ(screen->markOf(11), "ChapterLockImage.png");
    screen->LevelThumbPressed(screen->getThumb(9), static_cast<int>(ek::ui::Widget::TouchEventType::ENDED));
    // Level 2 is open as well, so it is the first press, and not a lock, that must make this one
    // count for nothing.
    screen->LevelThumbPressed(screen->getThumb(2), static_cast<int>(ek::ui::Widget::TouchEventType::ENDED));
    EXPECT_EQ(SelectedLevel, 9);
    // The mode follows from the level picked: level 9 is played against the computer.
    EXPECT_EQ(SelectedLevelMode, 5003);
    advance(3.1f);
    EXPECT_NE(shown<FindDiff_Playarea>(), nullptr);
}

TEST_F(ScreensTest, LevelSelectBackReturnsToThePicker) {
    runScene(FindDiff_StandardLevelScreen::createScene());
    tick();
    auto* screen = shown<FindDiff_StandardLevelScreen>();
    ASSERT_NE(screen, nullptr);
    tapAt(worldOf(screen->getBackButton()));
    advance(3.5f);
    EXPECT_NE(shown<MiniGameLS>(), nullptr);
    // Leaving also stores the name of the screen that was left under this key.
    EXPECT_EQ(ek::Settings::getInstance().getStringForKey("IntertialPlacement"),
              "FindDiff_StandardLevelScreen");
}

}  // namespace
