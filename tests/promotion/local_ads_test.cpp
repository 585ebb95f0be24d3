// The house-ad layer: the rotation counter, steps on the play clock, the banner decision table,
// launcher shortcuts, the drag rule, the full-screen page and what destruction clears.
#include <gtest/gtest.h>

#include <ctime>

#include "PromotionTestKit.h"
#include "core/AppConfig.h"
#include "core/SC9Sprite.h"
#include "core/demoClass.h"
#include "jni/JavaBridge.h"
#include "promotion/LocalAds.h"
#include "promotion/PromotionData.h"
#include "scene/Label.h"

namespace ektest {
namespace {

constexpr const char* kAds = "org/stagekit/lib/TevActivity";
constexpr const char* kActivity = "org/stagekit/cpp/AppActivity";
// Three apps in two lists. The rotation puts the primary app first, so the order is Prime, Alpha,
// Beta.
const char* const kThreeApps = R"({"more_apps":[
    {"package_name":"com.maker.a","app_name":"Alpha"},{"package_name":"com.maker.b","app_name":"Beta"}],
    "primary_app":{"android":[{"package_name":"com.maker.p","app_name":"Prime","primary_type":"primary"}]}})";

class LocalAdsTest : public PromotionTest {
protected:
    void SetUp() override {
        PromotionTest::SetUp();
        store().setBoolForKey("isLocalAdsShow", true);
        store().setFloatForKey("Scale_Ratio", 1.0f);
        MoreAppJsonContent = kThreeApps;
    }
    // Returns null if no layer was added, as when isLocalAdsShow is off, because the cast of a
    // missing child is null.
    LocalAds* addLayer() {
        AddLocalAdsClass(nullptr);
        return dynamic_cast<LocalAds*>(scene()->getChildByName("LocalAds"));
    }
    int counter() { return store().getIntegerForKey("CurrentLocalAdsCounter"); }
    // Sets the wall clock to `seconds` past the last multiple of 180 before the fixture's time.
    void clockAt(std::time_t base, std::time_t seconds) { clock.now = base + seconds; }
    // The first multiple of 180 after the fixture's time: 1000 gives 5 * 180 + 180 = 1080. It
    // reads the clock that clockAt changes, so a test takes it once, before moving the clock.
    std::time_t rotationBase() const { return clock.now / 180 * 180 + 180; }
};

TEST_F(LocalAdsTest, CounterSequencesForNoneOneAndThreeNames) {
    struct Case {
        std::vector<std::string> names;
        std::vector<int> counters;  // after each step, from 0
        std::vector<std::string> shown;
    };
    // The counter starts from 1 and wraps after the last name, so three names give 1, 2, 3, 1.
    // With no names it still becomes 1, and the current name is empty.
    const Case cases[] = {
        {{}, {1, 1, 1}, {"", "", ""}},
        {{"x"}, {1, 1, 1}, {"x", "x", "x"}},
        {{"x", "y", "z"}, {1, 2, 3, 1, 2}, {"x", "y", "z", "x", "y"}},
    };
    for (const Case& c : cases) {
        Str_LocalAdsList = c.names;
        Str_CurrentLocalAds.clear();
        // Starting from 0 makes the first step land on the first name.
        store().setIntegerForKey("CurrentLocalAdsCounter", 0);
        for (std::size_t i = 0; i < c.counters.size(); ++i) {
            ChangeCurrentLocalAds(true);
            EXPECT_EQ(counter(), c.counters[i]) << c.names.size() << " names, step " << i;
            EXPECT_EQ(Str_CurrentLocalAds, c.shown[i]) << c.names.size() << " names, step " << i;
        }
        EXPECT_FALSE(store().getBoolForKey("IsLocalAdRefreshed"));
    }
    // Called with false, the function leaves IsLocalAdRefreshed set, the mark that tells the layer
    // to renew its views. The steps with true above left it clear.
    ChangeCurrentLocalAds(false);
    EXPECT_TRUE(store().getBoolForKey("IsLocalAdRefreshed"));
}

TEST_F(LocalAdsTest, TheLayerStepsOnceAtEachMultipleOf180ClockSeconds) {
    const std::time_t base = rotationBase();
    // Ten seconds before the multiple, so that building the layer does not itself fall on a step.
    clockAt(base, -10);
    LocalAds* ads = addLayer();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(counter(), 1);  // the table build picks the first app
    EXPECT_EQ(Str_CurrentLocalAds, "com.maker.p");
    advance(0.5f);
    EXPECT_EQ(counter(), 1);

    // The clock stands on the multiple for many frames. A step on each of them would run through
    // the three names many times over, and the counter would not stop at 2.
    clockAt(base, 0);
    advance(0.5f);  // thirty frames in the same clock second
    EXPECT_EQ(counter(), 2);
    EXPECT_EQ(Str_CurrentLocalAds, "com.maker.a");
    EXPECT_FALSE(store().getBoolForKey("IsLocalAdRefreshed"));
    EXPECT_EQ(ads->banner.title->getString(), "Alpha");
    EXPECT_GT(ads->banner.layer->getNumberOfRunningActions(), 0u);  // the flip

    // Seconds 1 and 179 are the nearest ones on either side that are not multiples, and the
    // counter must stay at 2 through both.
    clockAt(base, 1);
    advance(1.5f);
    clockAt(base, 179);
    advance(0.2f);
    EXPECT_EQ(counter(), 2);
    // Two more multiples take the counter to 3 and then round to 1, which brings back Prime. The
    // square and full views are checked there because they must follow the same step as the
    // banner.
    for (int k : {1, 2}) {
        clockAt(base, 180 * k);
        advance(0.9f);  // less than the clock second, which a test clock does not move on
    }
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(ads->square.title->getString(), "Prime");
    EXPECT_EQ(ads->full.title->getString(), "Prime");
}

TEST_F(LocalAdsTest, LayerSetsItsFlagAndItsDestructionClearsItOrThePopSceneMark) {
    ASSERT_NE(addLayer(), nullptr);
    EXPECT_TRUE(store().getBoolForKey("IsLocalAdsCreated"));
    EXPECT_EQ(scene()->getChildByName("LocalAds")->getLocalZOrder(), 999999999);

    // With this mark set, destroying the layer clears the mark and leaves IsLocalAdsCreated alone.
    // The second layer below is destroyed without it, and then IsLocalAdsCreated is cleared.
    store().setBoolForKey("IsPopSceneDone", true);
    runScene(ek::Scene::create());
    EXPECT_FALSE(store().getBoolForKey("IsPopSceneDone"));
    EXPECT_TRUE(store().getBoolForKey("IsLocalAdsCreated"));

    ASSERT_NE(addLayer(), nullptr);
    runScene(ek::Scene::create());
    EXPECT_FALSE(store().getBoolForKey("IsLocalAdsCreated"));

    store().setBoolForKey("isLocalAdsShow", false);
    EXPECT_EQ(addLayer(), nullptr);
}

TEST_F(LocalAdsTest, BannerDecisionTable) {
    store().setBoolForKey("isSQBannerShowFromConfig", true);
    struct Case {
        const char* name;
        int bannerLoaded;
        bool squareShown;
        bool languageList;
        bool bannerShown;
        float sceneScaleY;
        bool squareAsked;
    };
    // The house banner needs IsBannerLoaded to be 2, no square banner on screen and no language
    // list. Only that row shrinks the scene, and only the language list asks for the square
    // banner.
    const Case cases[] = {
        {"nothing decided", 0, false, false, false, 1.0f, false},
        {"network banner loaded", 1, false, false, false, 1.0f, false},
        {"house banner", 2, false, false, true, 0.86f, false},
        {"square banner on screen", 2, true, false, false, 1.0f, false},
        {"language list", 2, false, true, false, 1.0f, true},
    };
    for (const Case& c : cases) {
        // Each row gets a new scene, since the house banner's row leaves its scene scaled to 0.86.
        runScene(ek::Scene::create());
        ek::JavaBridge::clearCalls();
        // The house banner also writes 0.86 to this key, and the next row must not start from it.
        store().setFloatForKey("Scale_Ratio", 1.0f);
        store().setIntegerForKey("IsBannerLoaded", c.bannerLoaded);
        store().setBoolForKey("IsSQBannerShown", c.squareShown);
        isLanguageScreen = c.languageList;
        LocalAds* ads = addLayer();
        ASSERT_NE(ads, nullptr) << c.name;
        // Gives the layer time to read the flags and act on them, as the decision is not expected
        // at once.
        advance(0.65f);
        EXPECT_EQ(ads->banner.layer->isVisible(), c.bannerShown) << c.name;
        EXPECT_FLOAT_EQ(scene()->getScaleY(), c.sceneScaleY) << c.name;
        // Once on screen the square banner keeps the house banner hidden.
        EXPECT_EQ(ek::JavaBridge::callCount(kAds, "showNativeAdds"), c.squareAsked ? 1u : 0u) << c.name;
        if (c.bannerShown) {
            // The scene gives up 0.14 of its height, and the banner's background is stretched by
            // the same share, 1.14.
            EXPECT_FLOAT_EQ(store().getFloatForKey("Scale_Ratio"), 0.86f);
            EXPECT_FLOAT_EQ(ads->banner.background->getScaleY(), 1.14f);
            EXPECT_NEAR(ads->banner.background->getPositionY(), 825.0f, 0.01f);
            // A network banner that loads later takes the place of the house banner, which must
            // hide within 0.3 s.
            store().setIntegerForKey("IsBannerLoaded", 1);
            advance(0.3f);
            EXPECT_FALSE(ads->banner.layer->isVisible());
        }
    }
    // This is a plain global, not part of the layer, so it is put back for whatever runs next.
    isLanguageScreen = false;
}

TEST_F(LocalAdsTest, LauncherShortcutsAreHandledOnceAndReset) {
    store().setBoolForKey("isMoreAppShowFromConfig", true);
    store().setStringForKey("youtubelink", "https://videos.example/channel");
    struct Case {
        int shortcut;
        bool notificationRemove;
        std::vector<std::string> webLinks;
        std::vector<std::string> openedLinks;
        std::size_t shortcutRemovals;
    };
    // Shortcuts 3 and 5 open a web page through Java, 4 opens a link directly, and 6 removes a
    // shortcut only if NotificationRemove is set. 7 does nothing, even with that flag, but must
    // still be reset.
    const Case cases[] = {
        {3,
         false,
         {std::string("https://promo.stagekit.example/promotion/") + appconfig::ApplicationId},
         {},
         0},
        {4, false, {}, {"https://chat.stagekit.example/caregame"}, 0},
        {5, false, {"https://videos.example/channel"}, {}, 0},
        {6, true, {}, {}, 1},
        {6, false, {}, {}, 0},
        {7, true, {}, {}, 0},
    };
    LocalAds* ads = addLayer();
    ASSERT_NE(ads, nullptr);
    for (const Case& c : cases) {
        ek::JavaBridge::clearCalls();
        // clearCalls empties only the recorded Java calls. The opened links keep adding up, so
        // their number is noted and just the new ones are compared.
        const std::size_t linksBefore = openedLinks().size();
        store().setBoolForKey("ShortCutClick", true);
        store().setIntegerForKey("ShortCutTap", c.shortcut);
        store().setBoolForKey("NotificationRemove", c.notificationRemove);
        advance(0.7f);
        std::vector<std::string> web;
        for (const auto& call : ek::JavaBridge::callsTo(kAds, "openMoreAppUrl"))
            web.push_back(call.args.at(0).asString());
        EXPECT_EQ(web, c.webLinks) << c.shortcut;
        const auto links = openedLinks();
        EXPECT_EQ(std::vector<std::string>(links.begin() + static_cast<long>(linksBefore), links.end()),
                  c.openedLinks)
            << c.shortcut;
        const auto removals = ek::JavaBridge::callsTo(kActivity, "removeDynamicShortcut");
        ASSERT_EQ(removals.size(), c.shortcutRemovals) << c.shortcut;
        if (!removals.empty()) {
            // The number passed to Java is the one that was tapped.
            EXPECT_EQ(removals[0].args.at(0).asInt(), 6);
        }
        // Both values are cleared in every case, also where nothing was done; otherwise the same
        // tap would be handled again.
        EXPECT_FALSE(store().getBoolForKey("ShortCutClick"));
        EXPECT_EQ(store().getIntegerForKey("ShortCutTap"), 0);
    }
}

class BannerTouchTest : public LocalAdsTest {
protected:
    void SetUp() override {
        LocalAdsTest::SetUp();
        // Set before the layer is added, so the house banner is visible from the start and the
        // tests can touch it without running any frames.
        store().setIntegerForKey("IsBannerLoaded", 2);
        ads = addLayer();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // ads without checking it.
        ASSERT_NE(ads, nullptr);
        ASSERT_TRUE(ads->banner.layer->isVisible());
    }
    // Sends only the start and the end, with no moves between, so the distance can be judged from
    // these two points alone.
    void drag(ek::Vec2 from, ek::Vec2 to) {
        touchBegin(from);
        touchEnd(to);
    }
    const std::string link = "https://play.google.com/store/apps/details?id=com.maker.p";
    LocalAds* ads = nullptr;
};

// The banner spans the top band of the shrunk scene: design y 700 lies on it, y 300 does not.
TEST_F(BannerTouchTest, ATouchThatBeganOnTheBannerOpensTheLinkUnlessItDraggedMoreThan80) {
    // From 300 to 380 is exactly 80 and still counts as a tap; 381 is one too many and adds no
    // link.
    drag({300, 700}, {380, 700});
    EXPECT_EQ(openedLinks(), std::vector<std::string>{link});
    drag({300, 700}, {381, 700});
    EXPECT_EQ(openedLinks().size(), 1u);

    // isAdTouched is already set when the finger goes down, before it is known whether the touch
    // will be a tap or a drag.
    touchBegin({300, 700});
    EXPECT_TRUE(ads->isAdTouched);
    touchEnd({300, 700});
    EXPECT_EQ(openedLinks().size(), 2u);
}

TEST_F(BannerTouchTest, ATouchThatBeganElsewhereNeverActsOnTheBanner) {
    // A first tap leaves a starting point behind at y 700. If the next touch were measured from
    // it, the release there would look like a tap with no movement.
    drag({300, 700}, {300, 700});
    ASSERT_EQ(openedLinks().size(), 1u);
    // Ends right where the earlier touch began.
    touchBegin({300, 300});
    EXPECT_FALSE(ads->isAdTouched);
    touchEnd({300, 700});
    EXPECT_EQ(openedLinks().size(), 1u);
}

TEST_F(BannerTouchTest, ATapDuringTheFlipOfARotationStepOpensNothing) {
    // Two names, so that the step really changes the app shown.
    Str_LocalAdsList = {"com.maker.p", "com.maker.a"};
    // Requests the step, which the layer takes up in the next frame, starting the flip.
    ChangeCurrentLocalAds(false);
    tick();
    drag({300, 700}, {300, 700});
    // At 0.6 s the flip is still running and the tap is ignored. After another 0.2 s it is over,
    // and the same tap opens one link.
    advance(0.6f);
    drag({300, 700}, {300, 700});
    EXPECT_TRUE(openedLinks().empty());
    advance(0.2f);
    drag({300, 700}, {300, 700});
    EXPECT_EQ(openedLinks().size(), 1u);
}

TEST_F(LocalAdsTest, FullScreenPageShowsItsCloseButtonLateAndClosesOnlyWhenIdle) {
    LocalAds* ads = addLayer();
    ASSERT_NE(ads, nullptr);
    // A layer beside the ad, which lets the test see that the full-screen page pauses the rest of
    // the scene and later resumes it.
    ek::Node* screen = ek::Layer::create();
    scene()->addChild(screen);
    ads->showLocalFullAd();
    EXPECT_TRUE(ads->full.layer->isVisible());
    EXPECT_TRUE(ads->touchListener->isSwallowTouches());
    EXPECT_TRUE(screen->isPaused());
    // The close button is still hidden at 2.0 s and visible at 2.05 s.
    advance(2.0f);
    EXPECT_FALSE(ads->fullCloseButton->isVisible());
    advance(0.05f);
    EXPECT_TRUE(ads->fullCloseButton->isVisible());
    pressBack();  // still inside the first 3 s
    EXPECT_TRUE(ads->full.layer->isVisible());
    // The total is now 3.05 s, just past the time in which the back key is ignored.
    advance(1.0f);
    pressBack();
    EXPECT_FALSE(ads->full.layer->isVisible());
    // The page disappears at once, but touches are released and the screen resumed only a moment
    // later.
    advance(0.25f);
    EXPECT_FALSE(ads->touchListener->isSwallowTouches());
    EXPECT_FALSE(screen->isPaused());
}

TEST_F(LocalAdsTest, TheThreeViewsTakeTheirSizesAndPlaceTheirDownloadButtons) {
    LocalAds* ads = addLayer();
    ASSERT_NE(ads, nullptr);
    struct Row {
        const char* name;
        const LocalAds::View* view;
        int z;
        ek::Size size;
        ek::Size button;
        ek::Vec2 buttonAt;
    };
    // Sizes are shares of the 1024 width: the banner's button is 0.35 of it, 358.4. Buttons are
    // placed by their centre, so that one lies half its width plus 10 from the right edge, at
    // 834.8, and the square's lies half its height plus 30 up, at 65.
    const Row rows[] = {
        {"banner", &ads->banner, 0, {1024, 100}, {358.4f, 70}, {1024 - (179.2f + 10), 50}},
        {"square", &ads->square, 10000, {409.6f, 514.56f}, {339.97f, 70}, {204.8f, 35 + 30}},
        {"full", &ads->full, 100000, {1024, 773}, {471.04f, 75}, {1024 - (51.2f + 235.52f), 37.5f + 240}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.view->layer, nullptr);
        // The orders 0, 10000 and 100000 keep the full page above the square view, and that above
        // the banner.
        EXPECT_EQ(row.view->layer->getLocalZOrder(), row.z);
        EXPECT_NEAR(row.view->size.width, row.size.width, 0.01f);
        EXPECT_NEAR(row.view->size.height, row.size.height, 0.01f);
        EXPECT_NEAR(row.view->background->getContentSize().width, row.size.width, 0.01f);
        EXPECT_NEAR(row.view->background->getContentSize().height, row.size.height, 0.01f);
        // The button is taken by its index, so the number of items is asserted first; item 2 is
        // the download button in all three views.
        ASSERT_EQ(row.view->items.size(), 3u);
        const ek::Node* button = row.view->items[2];
        EXPECT_NEAR(button->getContentSize().width, row.button.width, 0.01f);
        EXPECT_NEAR(button->getContentSize().height, row.button.height, 0.01f);
        EXPECT_NEAR(button->getPosition().x, row.buttonAt.x, 0.01f);
        EXPECT_NEAR(button->getPosition().y, row.buttonAt.y, 0.01f);
    }
}

}  // namespace
}  // namespace ektest
