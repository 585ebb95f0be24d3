#include <string>

#include "core/MSSprite.h"
#include "finddiff_fixture.h"
#include "minigames/finddiff/FindDiffResultScreens.h"
#include "minigames/finddiff/FindDiff_ExitPopup.h"
#include "minigames/finddiff/FindDiff_Playarea.h"
#include "minigames/finddiff/FindDiff_StandardLevelScreen.h"
#include "minigames/finddiff/FindDiff_TopPanel.h"
#include "minigames/hub/MiniGameLS.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "storage/Settings.h"
#include "ui/Button.h"

namespace {

class ScreensTest : public ektest::FindDiffTest {
protected:
    template <class T>
    T* shown() const {
        for (ek::Node* child : scene()->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
    ek::Vec2 worldOf(ek::Node* node) const {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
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
    setReachLevelFD(1, 25);
    WatchAdsSecond = 60;
    auto* screen = FindDiff_LevelCompletedScreen::create();
    scene()->addChild(screen);
    EXPECT_EQ(WatchAdsSecond, 0);
    screen->ShowPopup(100);
    EXPECT_EQ(getReachLevelFD(1), 26);
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("StarRewardSecond"), 100);
    advance(1.5f);
    tapAt(worldOf(screen->getNext()));
    tapAt(worldOf(screen->getNext()));
    EXPECT_EQ(SelectedLevel, 26);
    advance(3.2f);
    EXPECT_EQ(shown<FindDiff_StandardLevelScreen>(), nullptr);
    advance(0.3f);
    EXPECT_NE(shown<FindDiff_StandardLevelScreen>(), nullptr);
}

TEST_F(ScreensTest, CompletedReplayNeverLowersAndNextOpensTheNextLevel) {
    SelectedLevel = 3;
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
    setReachLevelFD(3, 13);
    auto* screen = FindDiff_LevelCompletedScreen::create();
    scene()->addChild(screen);
    screen->ShowPopup(0);
    EXPECT_EQ(getReachLevelFD(3), 13);
    EXPECT_EQ(screen->getNext()->getPosition(), ek::Vec2(100000, 100000));
    EXPECT_FLOAT_EQ(screen->getReplay()->getPositionX(), 512);
}

TEST_F(ScreensTest, FailedOffersAndGrantsTheVideoBonus) {
    for (int mode : {5001, 5000}) {
        SelectedLevelMode = mode;
        auto* screen = FindDiff_LevelFailedScreen::create();
        scene()->addChild(screen);
        screen->ShowPopup(8990);
        EXPECT_EQ(screen->getOffer()->getString(), mode == 5001 ? "+ 10 Seconds" : "+ 60 Seconds");
        EXPECT_EQ(screen->getReason()->getString(), "Out Of Time!");
        ek::Settings::getInstance().setBoolForKey("WatchAdsTo60", true);
        tick();
        tick();
        EXPECT_EQ(WatchAdsSecond, mode == 5001 ? 10 : 60);
        EXPECT_EQ(VideoAdsSecondTimerMode, mode == 5001 ? 10 : 60);
        EXPECT_FALSE(ek::Settings::getInstance().getBoolForKey("WatchAdsTo60"));
        ASSERT_NE(shown<FindDiff_Playarea>(), nullptr);
        runScene(ek::Scene::create());
    }
}

TEST_F(ScreensTest, FailedOutOfAttemptsShowsTheHeartAndItsTears) {
    for (int reason : {8988, 8989}) {
        auto* screen = FindDiff_LevelFailedScreen::create();
        scene()->addChild(screen);
        screen->ShowPopup(reason);
        EXPECT_EQ(screen->getReason()->getString(), "Out Of Attempt!");
        EXPECT_TRUE(screen->getHeartGroup()->isVisible());
        EXPECT_FALSE(screen->getReasonIcon()->isVisible());
        const size_t before = screen->getHeartGroup()->getChildren().size();
        advance(0.8f);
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
    for (int i = 0; i < 4; ++i) {
        hud->ObjectFindEffect({500, 300}, false);
        hud->ObjectFindEffect({500, 300}, true);
    }
    auto* screen = FindDiff_LvlCmpltComputerMode::create();
    hud->addChild(screen, 1000000);
    screen->ShowPopup();
    EXPECT_FALSE(screen->isWon());
    EXPECT_EQ(screen->getScore()->getString(), "4-4");
    EXPECT_EQ(screen->getTitle()->getString(), "You Lost!");
    EXPECT_TRUE(screen->getRetry()->isVisible());
    EXPECT_EQ(screen->getNext()->getOpacity(), 150);
    EXPECT_EQ(getReachLevelFD(1), 0);
    advance(1.0f);
    tapAt(worldOf(screen->getNext()));
    advance(4.0f);
    EXPECT_EQ(SelectedLevel, 1);
    EXPECT_EQ(screen->getParent(), hud);
}

TEST_F(ScreensTest, ComputerWinBooksTheWin) {
    SelectedLevel = 9;
    FindDiff_TopPanel* hud = hudAlone(5003, 9);
    for (bool byComputer : {false, false, true, false}) hud->ObjectFindEffect({500, 300}, byComputer);
    auto* screen = FindDiff_LvlCmpltComputerMode::create();
    hud->addChild(screen, 1000000);
    screen->ShowPopup();
    EXPECT_TRUE(screen->isWon());
    EXPECT_EQ(screen->getScore()->getString(), "3-1");
    EXPECT_EQ(getReachLevelFD(1), 10);
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("StarRewardSecond"), 100);
}

TEST_F(ScreensTest, LevelOfRoboModeEndsOnTheComputerScreen) {
    SelectedLevel = 9;
    SelectedLevelMode = 5003;
    FindDiff_Playarea* area = FindDiff_Playarea::create();
    scene()->addChild(area);
    auto* hud = static_cast<FindDiff_TopPanel*>(area->getHud());
    advance(2.6f);
    const std::vector<int> drawn = area->getRemaining();
    for (int spot : drawn) {
        tapAt(worldOf(area->getLeftSpot(spot)));
        advance(1.1f);
    }
    advance(4.0f);
    EXPECT_EQ(hud->getPlayerCount(), 5);
    bool found = false;
    for (ek::Node* child : hud->getChildren())
        found = found || dynamic_cast<FindDiff_LvlCmpltComputerMode*>(child);
    EXPECT_TRUE(found);
    EXPECT_EQ(getReachLevelFD(1), 10);
}

TEST_F(ScreensTest, LeaveConfirmationFreezesAndThawsThePlay) {
    FindDiff_Playarea* area = FindDiff_Playarea::create();
    scene()->addChild(area);
    auto* hud = static_cast<FindDiff_TopPanel*>(area->getHud());
    advance(1.1f);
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
    ASSERT_NE(popup, nullptr);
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
    popup->PauseMethod();
    tapAt(worldOf(popup->getYes()));
    advance(3.4f);
    EXPECT_EQ(shown<FindDiff_StandardLevelScreen>(), nullptr);
    advance(0.3f);
    EXPECT_NE(shown<FindDiff_StandardLevelScreen>(), nullptr);
}

TEST_F(ScreensTest, LevelSelectFirstOpening) {
    runScene(FindDiff_StandardLevelScreen::createScene());
    tick();
    auto* screen = shown<FindDiff_StandardLevelScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(getReachLevelFD(1), 1);
    EXPECT_EQ(getCoinFD(), 1000);
    EXPECT_EQ(screen->markOf(1), "Chapter_PlayBox.png");
    for (int k = 2; k <= 25; ++k) {
        EXPECT_EQ(screen->markOf(k), "ChapterLockImage.png") << k;
        EXPECT_EQ(screen->badgeOf(k), "Chapter_Round_1.png") << k;
        EXPECT_FALSE(screen->getThumb(k)->isEnabled());
    }
    EXPECT_TRUE(ek::Settings::getInstance().getBoolForKey("isScroll"));
}

TEST_F(ScreensTest, LevelSelectBadgesAndMarks) {
    ek::Settings::getInstance().setBoolForKey("isScroll", true);
    setReachLevelFD(1, 26);
    runScene(FindDiff_StandardLevelScreen::createScene());
    tick();
    auto* screen = shown<FindDiff_StandardLevelScreen>();
    ASSERT_NE(screen, nullptr);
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
    setReachLevelFD(1, 10);
    runScene(FindDiff_StandardLevelScreen::createScene());
    tick();
    auto* screen = shown<FindDiff_StandardLevelScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->markOf(9), "Chapter_DoneRightSign.png");
    EXPECT_EQ(screen->markOf(10), "Chapter_PlayBox.png");
    EXPECT_EQ(screen->markOf(11), "ChapterLockImage.png");
    screen->LevelThumbPressed(screen->getThumb(9), static_cast<int>(ek::ui::Widget::TouchEventType::ENDED));
    screen->LevelThumbPressed(screen->getThumb(2), static_cast<int>(ek::ui::Widget::TouchEventType::ENDED));
    EXPECT_EQ(SelectedLevel, 9);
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
    EXPECT_EQ(ek::Settings::getInstance().getStringForKey("IntertialPlacement"),
              "FindDiff_StandardLevelScreen");
}

}  // namespace
