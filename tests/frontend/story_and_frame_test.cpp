/*
 * Drives the story screen, its loading overlay and the shared screen frame with taps, key presses
 * and stepped time, then checks indices, labels, scroll positions and child nodes. startStory goes
 * from the level popup to its story; further taps turn pages, and the tap past the last page leads
 * through the overlay to the play scene. Page choice and ad rules depend on globals and stored
 * settings, so these are set before the code that reads them runs. CountingScreen is a bare screen
 * for checking the frame's back-key wait, touch lock and pausing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontEndTestKit.h"
#include "areas/PlayScenes.h"
#include "areas/hospital/Phase1.h"
#include "core/SC9Sprite.h"
#include "frontend/LVL_StoryScreen.h"
#include "frontend/LoadingScreen.h"
#include "frontend/ScreenFrame.h"
#include "jni/JavaBridge.h"
#include "render/Texture2D.h"
#include "scene/Create.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "ui/ScrollView.h"

namespace {

using fetest::childrenOf;
using fetest::store;

const char* const kActivity = "org/stagekit/cpp/AppActivity";
const char* const kTev = "org/stagekit/lib/TevActivity";

class StoryTest : public fetest::FrontEndTest {
protected:
    // The story of an odd level, started from its popup with toys.
    LVL_StoryScreen* startStory(int area, int level) {
        store().setIntegerForKey("TotalToys", 20);
        popup = openPopup(area, level);
        if (!popup) return nullptr;
        tapNode(popup->playButton);
        auto stories = childrenOf<LVL_StoryScreen>(popup);
        // Null unless exactly one story hangs under the popup, so a second story from one tap
        // fails the caller's assertion too.
        return stories.size() == 1 ? stories[0] : nullptr;
    }
    static std::string dotPicture(LVL_StoryScreen* story, int k) {
        ek::Texture2D* texture = story->dots[k]->getTexture();
        // A dot without a texture gives an empty path, which makes the file name searches below
        // fail instead of dereferencing null.
        return texture ? texture->getPath() : "";
    }
    LevelStartPopup* popup = nullptr;
};

TEST_F(StoryTest, TheAreasPagesAndTheGenericOnesAlternate) {
    // pageName depends on the globals CurrentPhase and isStoryChange; the expectations up to the
    // flag's assignment count on it being false at the start.
    CurrentPhase = 1;
    EXPECT_EQ(LVL_StoryScreen::pageName(1), "NEW_LS_Level_1_1.png");
    EXPECT_EQ(LVL_StoryScreen::pageName(4), "NEW_LS_Level_1_4.png");
    CurrentPhase = 2;  // no pages of its own
    EXPECT_EQ(LVL_StoryScreen::pageName(2), "NEW_LS_Level_Z_2.png");
    // The flag outranks the area: area 1 has pages of its own, yet page 3 now comes from the Z
    // set.
    isStoryChange = true;
    CurrentPhase = 1;
    EXPECT_EQ(LVL_StoryScreen::pageName(3), "NEW_LS_Level_Z_3.png");
}

TEST_F(StoryTest, PagesTurnWithNextAndPrev) {
    LVL_StoryScreen* story = startStory(1, 3);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->getGlobalZOrder(), 11.0f);
    EXPECT_FALSE(story->prevButton->isVisible());
    tapNode(story->nextButton);
    EXPECT_EQ(story->getPageIndex(), 1);
    EXPECT_TRUE(story->prevButton->isVisible());
    // The page index changes with the tap, but the view glides to its place, so the scroll
    // position is read after 0.6 s.
    advance(0.6f);
    EXPECT_NEAR(story->pageView->getScrolledPercentHorizontal(), 32.5f, 0.1f);
    tapNode(story->prevButton);
    EXPECT_EQ(story->getPageIndex(), 0);
    EXPECT_FALSE(story->prevButton->isVisible());
    advance(0.6f);
    EXPECT_NEAR(story->pageView->getScrolledPercentHorizontal(), 0.0f, 0.1f);
    // Three taps from index 0 reach index 3, the last of the four pages, where the button reads
    // Done.
    for (int page = 1; page <= 3; ++page) {
        tapNode(story->nextButton);
        advance(0.6f);
    }
    EXPECT_EQ(story->nextLabel->getString(), "Done");
    // The last stop is not three even steps: 3 x 32.5 would be 97.5, outside the 0.1 tolerance
    // around 96.86.
    EXPECT_NEAR(story->pageView->getScrolledPercentHorizontal(), 96.86f, 0.1f);
    // Dots are indexed like pages, so page index 3 enlarges dot 3.
    EXPECT_EQ(dotPicture(story, 3).find("NEW_LS_BigDot.png") != std::string::npos, true);
    tapNode(story->prevButton);
    EXPECT_EQ(story->nextLabel->getString(), "Next");
}

TEST_F(StoryTest, DoneLeadsThroughTheOverlayToThePlayScene) {
    LVL_StoryScreen* story = startStory(1, 5);
    ASSERT_NE(story, nullptr);
    for (int page = 1; page <= 3; ++page) {
        tapNode(story->nextButton);
        advance(0.6f);
    }
    tapNode(story->nextButton);  // Done
    // Done moves the index to 4, one past the last page, so none of the dots 0 to 3 is the big
    // one.
    EXPECT_EQ(story->getPageIndex(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_NE(dotPicture(story, k).find("NEW_LS_SmallDot.png"), std::string::npos) << k;
    EXPECT_TRUE(childrenOf<LoadingScreen>(story).empty());
    // The overlay does not appear with the tap itself; it has to be there 0.15 s later.
    advance(0.15f);
    auto overlays = childrenOf<LoadingScreen>(story);
    ASSERT_EQ(overlays.size(), 1u);
    // One above the story's own order of 11, so the overlay draws over it.
    EXPECT_EQ(overlays[0]->getGlobalZOrder(), 12.0f);
    // Finishing a story sets the flag that pageName reads, which moves the next story to the
    // generic pages.
    EXPECT_TRUE(isStoryChange);
    // Taps during the wait turn nothing.
    tapNode(story->nextButton);
    tapNode(story->prevButton);
    EXPECT_EQ(story->getPageIndex(), 4);
    // By the steps taken here, 0.15 + 2.9 = 3.05 s after Done is still too early for the play
    // scene, and 3.25 s is late enough.
    advance(2.9f);
    EXPECT_TRUE(childrenOf<Phase1>(scene()).empty());
    advance(0.2f);
    EXPECT_EQ(childrenOf<Phase1>(scene()).size(), 1u);
    EXPECT_EQ(CurrentPhase, 1);
    EXPECT_EQ(CurrentLevel, 5);
}

TEST_F(StoryTest, ABannerShrunkViewDrawsThePagesLargerAndHigher) {
    // The ratio must be stored before create, because the view gets its scale and place while the
    // story is built. A ratio of 0.86 gives scale 1.3 and y 503; a ratio of 1 gives 1.1 and y 463,
    // 40 lower.
    store().setFloatForKey("Scale_Ratio", 0.86f);
    LVL_StoryScreen* story = LVL_StoryScreen::create();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->pageView->getScale(), 1.3f);
    EXPECT_EQ(story->pageView->getPosition(), ek::Vec2(851.0f, 503.0f));
    store().setFloatForKey("Scale_Ratio", 1.0f);
    LVL_StoryScreen* plain = LVL_StoryScreen::create();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->pageView->getScale(), 1.1f);
    EXPECT_EQ(plain->pageView->getPosition(), ek::Vec2(851.0f, 463.0f));
}

// One run of the interstitial gate: three stored flags going in, and whether the ad is expected to
// show.
struct GateCase {
    const char* name;
    bool thumbAd;
    bool watchAdDone;
    bool firstTimeDone;
    bool adShown;
};

TEST_F(StoryTest, TheLevelInterstitialSkipsTheFirstPass) {
    // The bridge answers that the device is online, which leaves the stored flags as the
    // difference between the cases.
    ek::JavaBridge::setBooleanAnswer(kActivity, "isInternetConnected", true);
    const GateCase cases[] = {
        {"switched off", false, false, true, false},
        {"video already watched", true, true, true, false},
        {"first pass", true, false, false, false},
        {"later pass", true, false, true, true},
    };
    for (const GateCase& c : cases) {
        // Recorded calls pile up across cases; without clearing them, the comparison with exactly
        // one call would count earlier rows.
        ek::JavaBridge::clearCalls();
        store().setBoolForKey("isLevelThumbAdShow", c.thumbAd);
        store().setBoolForKey("WatchAdDone", c.watchAdDone);
        store().setBoolForKey("showadonlevelfirsttime", c.firstTimeDone);
        LevelInterstitialGate(scene());
        EXPECT_EQ(ek::JavaBridge::callCount(kTev, "showInterstitialAd") == 1, c.adShown) << c.name;
        // A pass that is held back as the first one still marks itself as done: false || (true &&
        // !false) gives true for "first pass". The other rows start with the flag set and must
        // keep it.
        EXPECT_EQ(store().getBoolForKey("showadonlevelfirsttime"),
                  c.firstTimeDone || (c.thumbAd && !c.watchAdDone))
            << c.name;
    }
}

TEST_F(StoryTest, TheFirstLevelStartShowsNoInterstitialTheNextDoes) {
    ek::JavaBridge::setBooleanAnswer(kActivity, "isInternetConnected", true);
    store().setBoolForKey("isLevelThumbAdShow", true);
    for (int start = 0; start < 2; ++start) {
        store().setIntegerForKey("TotalToys", 20);
        LevelStartPopup* shown = openPopup(1, 4);
        ASSERT_NE(shown, nullptr);
        tapNode(shown->playButton);
        // Calls are not cleared between rounds, so the running total equals the round index: 0
        // after the first start, 1 after the second.
        EXPECT_EQ(ek::JavaBridge::callCount(kTev, "showInterstitialAd"), static_cast<std::size_t>(start));
        // The old grid goes away so that the second round starts from a newly opened popup.
        grid->removeFromParent();
        // The dispatcher belongs to the shared Director and outlives the grid; turning it on lets
        // the second round's tap arrive even if the first start left events off.
        ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);
    }
}

// A frame with a back key that counts its presses.
class CountingScreen : public ScreenFrame {
public:
    static CountingScreen* create() { return ek::createWithInit<CountingScreen>(); }
    bool init() override {
        // Runs the plain layer's init and then finishFrame directly; a failed init returns before
        // the frame is set up.
        if (!ek::Layer::init()) return false;
        finishFrame({});
        return true;
    }
    // Replaces the screen's reaction to the key, so the counter shows just those presses that got
    // through the frame's wait.
    void onKeyReleased(ek::EventKeyboard::KeyCode, ek::Event*) override { ++backKeys; }
    int backKeys = 0;
};

TEST_F(StoryTest, TheBackKeyWaitsOneSecondAndTouchMethodRestartsItsWait) {
    CountingScreen* screen = CountingScreen::create();
    ASSERT_NE(screen, nullptr);
    scene()->addChild(screen);
    advance(0.9f);
    pressBack();
    EXPECT_EQ(screen->backKeys, 0);
    // At 1.1 s the key works. The press at 0.9 s was dropped, not queued, or the count would be 2.
    advance(0.2f);
    pressBack();
    EXPECT_EQ(screen->backKeys, 1);

    screen->TouchMethod(0.5f);
    advance(0.3f);
    // The first lock would end at 0.5 s. This call at 0.3 s moves the end to 0.8 s, so the
    // listener is still off at 0.6 s and on again at 0.85 s.
    screen->TouchMethod(0.5f);
    advance(0.3f);
    EXPECT_FALSE(screen->getTouchListener()->isEnabled());
    advance(0.25f);
    EXPECT_TRUE(screen->getTouchListener()->isEnabled());
}

TEST_F(StoryTest, AFrontEndSceneGetsItsHouseAdsOnce) {
    store().setBoolForKey("isLocalAdsShow", true);
    ek::Scene* wrapped = createFrontEndScene<CountingScreen>();
    ASSERT_NE(wrapped, nullptr);
    runScene(wrapped);
    // The house ads are added with a delay: absent after 0.25 s, present after 0.35 s.
    advance(0.25f);
    EXPECT_EQ(wrapped->getChildByName("LocalAds"), nullptr);
    advance(0.1f);
    EXPECT_NE(wrapped->getChildByName("LocalAds"), nullptr);
    // A direct second request must find the node already there and add no other; the loop counts
    // children by name to prove it.
    AddLocalAdsClass(nullptr);
    int houseAds = 0;
    for (ek::Node* child : wrapped->getChildren()) houseAds += child->getName() == "LocalAds";
    EXPECT_EQ(houseAds, 1);
}

TEST_F(StoryTest, PauseMethodFreezesWhatLiesBelowThePopup) {
    ek::Layer* screen = ek::Layer::create();
    scene()->addChild(screen);
    ek::Node* sibling = ek::Node::create();
    screen->addChild(sibling);
    CountingScreen* popup = CountingScreen::create();
    ASSERT_NE(popup, nullptr);
    screen->addChild(popup);
    ek::Node* part = ek::Node::create();
    popup->addChild(part);

    // The tree is scene, screen, then sibling and popup side by side, with part inside the popup.
    // Pausing reaches up to the scene and across to the sibling; the popup itself keeps running,
    // though its child part is paused.
    popup->PauseMethod();
    EXPECT_TRUE(scene()->isPaused());
    EXPECT_TRUE(screen->isPaused());
    EXPECT_TRUE(sibling->isPaused());
    EXPECT_FALSE(popup->isPaused());
    EXPECT_TRUE(part->isPaused());

    popup->ResumeMethod();
    // The casts give the braced list a single element type; with mixed pointer types the loop
    // would not compile.
    for (ek::Node* node : {static_cast<ek::Node*>(scene()), static_cast<ek::Node*>(screen), sibling,
                           static_cast<ek::Node*>(popup), part}) {
        EXPECT_FALSE(node->isPaused());
    }
}

}  // namespace
