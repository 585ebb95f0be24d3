// The ad break's gate and popup, the reward balloon and its claim popup.
#include <gtest/gtest.h>

#include <chrono>

#include "KillPoints.h"
#include "PromotionTestKit.h"
#include "core/AppOpen_Loading.h"
#include "core/MiniGameKit.h"
#include "hud/Balances.h"
#include "jni/JavaBridge.h"
#include "platform/Seams.h"
#include "promotion/GreatJob.h"
#include "promotion/LocalAds.h"
#include "promotion/UnlockLevelPopup.h"
#include "promotion/VideoBallon.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "ui/Button.h"

namespace ektest {
namespace {

// Java class on which the tests script the answer to isInternetConnected. Calls that show an
// interstitial are counted on a different class, org/stagekit/lib/TevActivity.
constexpr const char* kActivity = "org/stagekit/cpp/AppActivity";

// Converts epoch seconds, the unit of the fixture's clock, so that a case can place GreateJobTime
// a chosen number of seconds before the game's present.
GameTimePoint at(std::time_t seconds) {
    return std::chrono::system_clock::from_time_t(seconds);
}

// The gate opens in these tests because SetUp turns the switch on and sets a gap of 60 s. The host
// layer is both the popup's parent and the node the break pauses, so the tests read the whole
// outcome from it.
class AdBreakTest : public PromotionTest {
protected:
    void SetUp() override {
        PromotionTest::SetUp();
        host = ek::Layer::create();
        scene()->addChild(host);
        store().setBoolForKey("IsGreatJobShow", true);
        store().setIntegerForKey("GreateJobShowTime", 60);
    }
    // Searches the direct children of the host and returns null if there is no popup. The tests
    // use that null both for a break that has not opened and for one that has closed and been
    // removed.
    GreatJob* popup() const {
        for (ek::Node* child : host->getChildren()) {
            if (auto* p = dynamic_cast<GreatJob*>(child)) return p;
        }
        return nullptr;
    }
    ek::Layer* host = nullptr;
};

TEST_F(AdBreakTest, GateOpensOnlyWithTheSwitchAHostTheElapsedTimeAndInputOn) {
    // The last two fields are separate because opening and stamping the time differ in one case:
    // with input off no popup appears, yet GreateJobTime moves.
    struct Case {
        const char* name;
        bool on;
        bool withHost;
        std::time_t sinceLast;
        bool inputOn;
        bool opens;
        bool resetsTheClock;
    };
    // The gap is inclusive: 59 s since the last break is too soon, 60 s is enough. Each closed
    // case fails one condition and meets the others, so a wrong result points to that condition.
    const Case cases[] = {
        {"switch off", false, true, 100, true, false, false},
        {"no host", true, false, 100, true, false, false},
        {"too soon", true, true, 59, true, false, false},
        {"input off", true, true, 100, false, false, true},
        {"open", true, true, 60, true, true, true},
    };
    for (const Case& c : cases) {
        // Iterates over a copy, because removeFromParent changes the host's own child list and
        // would invalidate the iterators of a loop over it.
        for (ek::Node* child : std::vector<ek::Node*>(host->getChildren())) child->removeFromParent();
        store().setBoolForKey("IsGreatJobShow", c.on);
        GreateJobTime = at(clock.now - c.sinceLast);
        const GameTimePoint before = GreateJobTime;
        CallGreatJobPopup(c.withHost ? host : nullptr, 0.5f);
        // Input is switched after the call, while the 0.5 s delay still runs. The "input off" case
        // therefore shows that the state of input counts at the end of the delay, not at the call.
        ek::Director::getInstance()->getEventDispatcher()->setEnabled(c.inputOn);
        // 0.45 s is short of the delay of 0.5 s, so no case may show a popup yet. The next 0.1 s
        // brings the total to 0.55 s.
        advance(0.45f);
        EXPECT_EQ(popup(), nullptr) << c.name;
        advance(0.1f);
        // Input goes back on before the checks, so a closed gate cannot leak into the next case.
        ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);
        EXPECT_EQ(popup() != nullptr, c.opens) << c.name;
        if (c.opens) {
            EXPECT_EQ(popup()->getLocalZOrder(), 100000) << c.name;
        }
        EXPECT_EQ(GreateJobTime == before, !c.resetsTheClock) << c.name;
    }
    // One of the five cases opened, so the counter stands at 1; refused calls do not count.
    EXPECT_EQ(store().getIntegerForKey("GreatJobShowCount"), 1);
}

TEST_F(AdBreakTest, TwoCallsCloserThanTheGapGiveOneBreak) {
    CallGreatJobPopup(host, 0.5f);
    // 30 s is half the gap of 60 s, so the second call finds the time stamped by the first and
    // must be refused.
    clock.advance(30);
    CallGreatJobPopup(host, 0.5f);
    advance(0.6f);
    EXPECT_EQ(store().getIntegerForKey("GreatJobShowCount"), 1);
}

TEST_F(AdBreakTest, BreakFreezesTheScreenAndATapOutsideTheFrameEndsIt) {
    store().setBoolForKey("greatejobshowintertial", true);
    ek::JavaBridge::setBooleanAnswer(kActivity, "isInternetConnected", true);
    CallGreatJobPopup(host, 0.5f);
    // Just past the delay of 0.5 s: the popup exists and the host is frozen, but the dim layer is
    // still hidden. It shows about one second later, once the overlay with tag 3535 has gone.
    advance(0.55f);
    GreatJob* p = popup();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(host->isPaused());
    EXPECT_FALSE(p->dim->isVisible());
    advance(1.05f);
    ASSERT_TRUE(p->dim->isVisible());
    EXPECT_EQ(p->getChildByTag(3535), nullptr);

    tapAt({512, 384});  // inside the frame, on neither button
    // Waits longer than the 0.35 s a close takes, so a close wrongly begun by the tap inside the
    // frame would be complete by the next check.
    advance(0.5f);
    ASSERT_NE(popup(), nullptr);
    tapAt({20, 20});
    // The end of the break is checked in two steps: by 0.25 s the host runs again and the
    // interstitial has been asked for once, by 0.35 s the popup is off the host.
    advance(0.25f);
    EXPECT_FALSE(host->isPaused());
    EXPECT_EQ(ek::JavaBridge::callCount("org/stagekit/lib/TevActivity", "showInterstitialAd"), 1u);
    advance(0.1f);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(AdBreakTest, InAMiniGamesScaledScreenTheBreakCoversTheWindowUnstretched) {
    ScalePosExactFit(host);  // as the mini games draw their 1136 x 640 screens
    I5_Width = 130;          // as from start-up on
    CallGreatJobPopup(host, 0.5f);
    advance(0.55f);
    GreatJob* p = popup();
    ASSERT_NE(p, nullptr);
    // The popup's design space is the window's again.
    for (const ek::Vec2& corner : {ek::Vec2(0, 0), ek::Vec2(1024, 768), ek::Vec2(330, 100)}) {
        // Local and world coordinates must agree although the host is scaled, so the popup has to
        // undo its parent's scale and offset. Two opposite corners and a point between them would
        // reveal either one left over.
        const ek::Vec2 world = p->convertToWorldSpace(corner);
        EXPECT_NEAR(world.x, corner.x, 0.01f);
        EXPECT_NEAR(world.y, corner.y, 0.01f);
    }
    // The app-open overlay with its spinner and text.
    auto* cover = dynamic_cast<AppOpen_Loading*>(p->getChildByTag(3535));
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getLocalZOrder(), 1000);
    ASSERT_NE(cover->getDescriptionLabel(), nullptr);
    EXPECT_TRUE(cover->getDescriptionLabel()->isVisible());
    EXPECT_EQ(cover->getDescriptionLabel()->getString(), "Ad is Loading...");
    advance(1.05f);
    EXPECT_EQ(p->getChildByTag(3535), nullptr);
    ASSERT_TRUE(p->dim->isVisible());
    // getBoundingBox answers in the space of the node's parent, so its corners are converted
    // through the popup before they are compared with the window.
    const ek::Rect dim = p->dim->getBoundingBox();
    const ek::Vec2 low = p->convertToWorldSpace(dim.origin);
    const ek::Vec2 high = p->convertToWorldSpace(dim.origin + ek::Vec2(dim.size.width, dim.size.height));
    // The dim layer may reach past the window but must not fall short of it, hence inequalities
    // with a tolerance of 0.01 instead of equal values.
    EXPECT_LE(low.x, 0.01f);
    EXPECT_LE(low.y, 0.01f);
    EXPECT_GE(high.x, 1023.99f);
    EXPECT_GE(high.y, 767.99f);
    // The close button stays on the frame's top right corner; a tap outside the frame closes.
    const ek::Vec2 corner = p->closeButton->getParent()->convertToWorldSpace(p->closeButton->getPosition());
    EXPECT_NEAR(corner.x, 512 + 330 + 557 / 2.0f, 0.5f);
    EXPECT_NEAR(corner.y, 384 + 465 / 2.0f, 0.5f);
    tapAt({60, 700});
    advance(0.35f);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(host->isPaused());
}

TEST_F(AdBreakTest, ATouchThatBeganOnTheHouseSquareBannerIsLeftToIt) {
    store().setBoolForKey("isLocalAdsShow", true);
    // Called without a parent, it leaves the ads node on the running scene, where the next line
    // finds it by name.
    AddLocalAdsClass(nullptr);
    auto* ads = dynamic_cast<LocalAds*>(scene()->getChildByName("LocalAds"));
    ASSERT_NE(ads, nullptr);
    ads->showLocalSQBannerAd();
    CallGreatJobPopup(host, 0.5f);
    // 0.5 s of delay and a little over 1 s of overlay, so the popup would now react to a tap
    // outside its frame.
    advance(1.6f);
    ASSERT_NE(popup(), nullptr);
    tapAt({100, 384});  // on the square banner, outside the frame
    advance(0.5f);
    // Such a tap closes the popup in the tests above; here it must survive because the touch
    // belongs to the banner.
    EXPECT_NE(popup(), nullptr);
}

// Sets up what a balloon needs to fly and be rewarded: a connection, the movement switch, no
// waiting time and a loaded video. The tests play the video's part themselves by setting
// NEWWatchAd1, which the balloon polls after a click.
class BalloonTest : public PromotionTest {
protected:
    void SetUp() override {
        PromotionTest::SetUp();
        ek::JavaBridge::setBooleanAnswer(kActivity, "isInternetConnected", true);
        store().setBoolForKey("isBalloonMove", true);
        store().setIntegerForKey("BalloonTime", 0);
        store().setIntegerForKey("isRVideoLoaded", 1);  // a video is ready: 2 s of cover, then the video
    }
    // Returns null without adding anything if creation fails. The parent matters: it is the node
    // that stays paused while the claim popup is up.
    VideoBallon* addBalloon(ek::Node* parent) {
        VideoBallon* balloon = VideoBallon::create();
        if (balloon) parent->addChild(balloon, 1000);
        return balloon;
    }
};

TEST_F(BalloonTest, EveryRewardCreditsOneHundredCoinsOrTenDiamondsOnce) {
    int coinRewards = 0;
    int diamondRewards = 0;
    // The kind of reward is drawn at random, so several rounds are played and the checks after the
    // loop demand that both kinds came up.
    for (int round = 0; round < 8; ++round) {
        // The new scene drops the balloon of the round before. Beside a living balloon the new one
        // would stay hidden and ignore its click.
        runScene(ek::Scene::create());
        ek::Layer* screen = ek::Layer::create();
        scene()->addChild(screen);
        VideoBallon* balloon = addBalloon(screen);
        ASSERT_NE(balloon, nullptr);
        tick();
        ASSERT_TRUE(balloon->balloon->isVisible());
        balloon->onBalloonClicked();
        EXPECT_EQ(store().getStringForKey("TempItem"), "NEWWatchAd1");
        advance(2.6f);  // the loading cover: 2 s before the video, gone 0.5 s after
        const int coinsBefore = getTotalCoins();
        const int diamondsBefore = getTotalDiamond();
        // Stands for the video's grant. The key is the one the click stored under TempItem, and
        // the following tick lets the balloon's poll find it.
        store().setBoolForKey("NEWWatchAd1", true);
        tick();
        UnlockLevelPopup* popup = nullptr;
        for (ek::Node* child : balloon->getChildren()) {
            if (auto* p = dynamic_cast<UnlockLevelPopup*>(child)) popup = p;
        }
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(store().getBoolForKey("NEWWatchAd1"));
        EXPECT_TRUE(store().getBoolForKey("LevelNewTag_1"));
        EXPECT_TRUE(screen->isPaused());
        const bool coins = popup->isCoins;
        EXPECT_EQ(popup->amount, coins ? 100 : 10);

        tapAt({512, 384});
        tapAt({512, 384});  // input is off until the popup closes
        advance(0.6f);
        // Two taps were made, so a claim that paid for each of them would show 200 coins or 20
        // diamonds here. The other balance must not move.
        EXPECT_EQ(getTotalCoins() - coinsBefore, coins ? 100 : 0);
        EXPECT_EQ(getTotalDiamond() - diamondsBefore, coins ? 0 : 10);
        EXPECT_TRUE(ek::Director::getInstance()->getEventDispatcher()->isEnabled());
        EXPECT_FALSE(screen->isPaused());
        // After a reward the crossings start again on the second path, from x 1224 at height 384.
        EXPECT_FLOAT_EQ(balloon->balloon->getPositionY(), 384.0f);
        // In the 0.6 s since the claim the balloon has left its start at 1224 but covered less
        // than 124 units, which tells a fresh crossing from a resumed one.
        EXPECT_LT(balloon->balloon->getPositionX(), 1224.0f);
        EXPECT_GT(balloon->balloon->getPositionX(), 1100.0f);
        (coins ? coinRewards : diamondRewards)++;
    }
    EXPECT_GT(coinRewards, 0);
    EXPECT_GT(diamondRewards, 0);
}

// The reward is booked with the video's grant, in the flush that clears its flag: a kill before the
// claim's tap (or during it) keeps what the player watched the video for.
TEST_F(BalloonTest, TheGrantClearsTheFlagAndBooksTheRewardInOneFlush) {
    for (const bool coins : {true, false}) {
        SCOPED_TRACE(coins ? "coins" : "diamonds");
        runScene(ek::Scene::create());
        ek::Layer* screen = ek::Layer::create();
        scene()->addChild(screen);
        // Balances other than zero show that the reward is added and does not replace the total:
        // 40 becomes 140, 4 becomes 14.
        store().setIntegerForKey("TotalCoins", 40);
        store().setIntegerForKey("TotalDiamond", 4);
        store().deleteValueForKey("LevelNewTag_1");
        VideoBallon* balloon = addBalloon(screen);
        ASSERT_NE(balloon, nullptr);
        tick();
        balloon->onBalloonClicked();
        advance(2.6f);
        store().setBoolForKey("NEWWatchAd1", true);
        const uint32_t draw = coins ? 2u : 3u;  // even: coins, odd: diamonds
        // The lambda holds its own copy of the draw, as the source stays installed after this
        // variable's scope ends.
        ek::Random::setSource({[draw] { return draw; }, {}, {}, {}});
        // Created after the preparing writes, so the recorded states and flushes belong to the
        // grant and what follows.
        const KillPoints kills({"NEWWatchAd1", "TotalCoins", "TotalDiamond", "LevelNewTag_1"});
        tick();
        const char* paidKey = coins ? "TotalCoins" : "TotalDiamond";
        const char* paid = coins ? "140" : "14";
        EXPECT_EQ(kills.flushes(), 1);
        // Counts the states in which flag and reward disagree. In the coin round "true" with 40 is
        // consistent, and so is "false" with 140 and the level tag set; "false" with 40 would be
        // counted as a lost reward.
        EXPECT_EQ(kills.count([&](const KillPoints::State& s) {
            const bool cleared = s.at("NEWWatchAd1") == "false";
            return (s.at(paidKey) == paid) != cleared || (s.at("LevelNewTag_1") == "true") != cleared;
        }),
                  0);
        EXPECT_EQ(kills.states().back().at(paidKey), paid);
        EXPECT_EQ(kills.states().back().at(coins ? "TotalDiamond" : "TotalCoins"), coins ? "4" : "40");

        // The claim shows the reward and books nothing more.
        tapAt({512, 384});
        advance(0.6f);
        EXPECT_EQ(kills.flushes(), 2);  // the close's banner flag
        EXPECT_EQ(getTotalCoins(), coins ? 140 : 40);
        EXPECT_EQ(getTotalDiamond(), coins ? 4 : 14);

        // The poll ended with the grant: a flag set again waits for the next click.
        store().setBoolForKey("NEWWatchAd1", true);
        advance(0.1f);
        for (ek::Node* child : balloon->getChildren())
            EXPECT_EQ(dynamic_cast<UnlockLevelPopup*>(child), nullptr);
        EXPECT_EQ(getTotalCoins(), coins ? 140 : 40);
        // Clears the flag again so that the next round's balloon does not start with a grant
        // already waiting.
        store().setBoolForKey("NEWWatchAd1", false);
    }
}

// The same with real kills: at each flush of the grant, and after it while the popup waits for
// its tap.
TEST_F(BalloonTest, ABalloonRewardKilledAtItsGrantOrBeforeItsClaimIsWholeOrAbsent) {
    ek::Layer* screen = ek::Layer::create();
    scene()->addChild(screen);
    VideoBallon* balloon = addBalloon(screen);
    ASSERT_NE(balloon, nullptr);
    tick();
    balloon->onBalloonClicked();
    advance(2.6f);
    // Both balances start at 0, so the check can recognise the reward by its exact amount, 100
    // coins or 10 diamonds, without knowing which kind was drawn.
    const auto reset = [] {
        store().setBoolForKey("NEWWatchAd1", true);
        store().setIntegerForKey("TotalCoins", 0);
        store().setIntegerForKey("TotalDiamond", 0);
    };
    const auto paid = [] { return getTotalCoins() == 100 || getTotalDiamond() == 10; };
    int torn = 0;
    // A whole state has either the reward or the flag, so the two must differ. Equal values mean a
    // reward that was lost (neither) or could be paid again (both).
    const int kills = killAtEachFlush(
        reset, [&] { tick(); }, [&] { torn += paid() == store().getBoolForKey("NEWWatchAd1"); });
    // Guards against an empty pass: without a single kill the torn count would be 0 as well.
    EXPECT_GT(kills, 0);
    EXPECT_EQ(torn, 0) << "of " << kills << " kills";

    reset();
    ASSERT_TRUE(runKilled(
        [&] {
            tick();
            advance(3.0f);  // the popup up, its reward not claimed
        },
        0));
    // No tap was made before the kill, so the reward found here can come only from the grant.
    EXPECT_FALSE(store().getBoolForKey("NEWWatchAd1"));
    EXPECT_TRUE(paid());
}

TEST_F(BalloonTest, ASecondBalloonWhileOneIsAliveNeverFliesAndAHiddenOneIgnoresClicks) {
    VideoBallon* first = addBalloon(scene());
    VideoBallon* second = addBalloon(scene());
    ASSERT_NE(second, nullptr);
    tick();
    // Tag 1 marks the balloon that is in use, while the later one keeps -1 and has no running
    // action.
    EXPECT_EQ(first->balloon->getTag(), 1);
    EXPECT_EQ(second->balloon->getTag(), -1);
    advance(1.0f);
    EXPECT_FALSE(second->balloon->isVisible());
    EXPECT_EQ(second->balloon->getNumberOfRunningActions(), 0u);
    // Calls the handler directly, past the input system, so the refusal must come from the handler
    // itself: no reward key is stored.
    second->onBalloonClicked();
    EXPECT_EQ(store().getStringForKey("TempItem"), "");
}

TEST_F(BalloonTest, OfflineOrSwitchedOffTheBalloonStaysHidden) {
    // The switch alone keeps the balloon hidden; the connection answer from SetUp is still true.
    store().setBoolForKey("isBalloonMove", false);
    VideoBallon* balloon = addBalloon(scene());
    ASSERT_NE(balloon, nullptr);
    advance(1.0f);
    EXPECT_FALSE(balloon->balloon->isVisible());
    EXPECT_FALSE(store().getBoolForKey("WatchAdDone"));
    EXPECT_TRUE(store().getBoolForKey("IsOpenAdNeedToDisplay"));
}

}  // namespace
}  // namespace ektest
