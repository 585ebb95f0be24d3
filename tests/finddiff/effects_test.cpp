/*
 * Checks the helper functions of the find-the-difference game one at a time: the tap box around a
 * spot, the flying coin payout, the scale-to-fit, the mode banner and the popup animations. Nodes
 * are built by hand under the fixture's scene, a helper is called on them, and advance() moves
 * game time forward so that the state just before and just after a step can be compared. Only the
 * banner test builds a whole play area. That test passes its level and mode through the globals
 * SelectedLevel and SelectedLevelMode, which have to be set before create().
 */
#include <functional>
#include <string>

#include "actions/Actions.h"
#include "audio/AudioEngine.h"
#include "base/Ref.h"
#include "core/MSSprite.h"
#include "finddiff_fixture.h"
#include "minigames/finddiff/FindDiffEffects.h"
#include "minigames/finddiff/FindDiff_ModeEffectOnStart.h"
#include "minigames/finddiff/FindDiff_Playarea.h"
#include "scene/Label.h"
#include "storage/Settings.h"

namespace {

using EffectsTest = ektest::FindDiffTest;

// The tap box is the spot's own box, grown about its middle to at least 80 on each side. The 30 x
// 30 spot centred on (200, 200) therefore takes taps from 160 to 240 in x and y, while the 120 x
// 100 one keeps its real edges, 340 to 460 and 150 to 250. A null spot is never hit.
TEST_F(EffectsTest, SpotTapBoxIsAtLeastEightyWide) {
    ek::Node* picture = ek::Node::create();
    picture->setPosition(ek::Vec2(100, 50));
    scene()->addChild(picture);
    ek::Node* small = ek::Node::create();
    small->setContentSize(ek::Size(30, 30));
    small->setAnchorPoint(ek::Vec2(0.5f, 0.5f));
    small->setPosition(ek::Vec2(200, 200));
    picture->addChild(small);
    ek::Node* big = ek::Node::create();
    big->setContentSize(ek::Size(120, 100));
    big->setAnchorPoint(ek::Vec2(0.5f, 0.5f));
    big->setPosition(ek::Vec2(400, 200));
    picture->addChild(big);
    // Points in the picture's own space (the picture is its own parent space here).
    struct Case {
        ek::Node* spot;
        ek::Vec2 point;
        bool hit;
    };
    const Case cases[] = {
        {small, {160, 200}, true},  {small, {159, 200}, false},   {small, {240, 240}, true},
        {small, {241, 200}, false}, {big, {341, 200}, true},      {big, {339, 200}, false},
        {big, {400, 251}, false},   {nullptr, {200, 200}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isTappedSpot(picture, c.spot, c.point), c.hit) << c.point.x << ", " << c.point.y;
    }
    // An odd width: 75 wide grows to 80 with its left edge 2 further left.
    ek::Node* odd = ek::Node::create();
    // The missing 5 is halved to 2 in whole numbers, not 2.5. The box then runs from -2 to 78, so
    // -2.5 falls outside. The y of 350 lies well within 300 to 400, which leaves x to decide.
    odd->setContentSize(ek::Size(75, 100));
    odd->setPosition(ek::Vec2(0, 300));
    picture->addChild(odd);
    EXPECT_TRUE(isTappedSpot(picture, odd, {-2, 350}));
    EXPECT_FALSE(isTappedSpot(picture, odd, {-2.5f, 350}));
    EXPECT_TRUE(isTappedSpot(picture, odd, {78, 350}));
}

// The coins are booked between 1.4 s and 1.6 s after the call, as one sum: 50 stays 50 and then
// becomes 60. The further second shows that coins landing later add nothing more.
TEST_F(EffectsTest, FlyingCoinsPayOnceWhenTheFirstLands) {
    ek::Settings::getInstance().setIntegerForKey("UDGameCoin", 50);
    CoinEffectFD(scene(), {300, 300}, 10);
    advance(1.4f);
    EXPECT_EQ(getCoinFD(), 50);
    advance(0.2f);
    EXPECT_EQ(getCoinFD(), 60);
    advance(1.0f);
    EXPECT_EQ(getCoinFD(), 60);
}

TEST_F(EffectsTest, FitOfThePlayArea) {
    ek::Node* node = ek::Node::create();
    ScalePosExactFitFD(node);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.90140843f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.2f);
    EXPECT_EQ(node->getPosition(), ek::Vec2(-76, 74));
    // The second helper undoes the outer stretch and leaves a scale of its own. The inner scale
    // times the outer one gives 0.8 across and 1.0 up, for example 1.0 / 1.2 * 1.2 = 1.0.
    ek::Node* inner = ek::Node::create();
    setObjectPosFD(node, inner);
    EXPECT_FLOAT_EQ(inner->getScaleX(), 0.8f / 0.90140843f);
    EXPECT_FLOAT_EQ(inner->getScaleY(), 1.0f / 1.2f);
    EXPECT_EQ(inner->getPosition(), ek::Vec2(61, -39));
}

// Each mode has its own text, file prefix and exit flag. The last row shows the fallback: 4999 is
// not a mode of its own here and gets the same look as 5001. The exit target is compared for 5001
// and 5003, the two modes whose banner flies off.
TEST_F(EffectsTest, ModeBannerRows) {
    struct Row {
        int mode;
        const char* text;
        const char* prefix;
        bool exits;
    };
    const Row rows[] = {{5001, "Limited Time!", "TimerModeEffect_", true},
                        {5002, "Spot and Earn!", "CoinModeEffect_", false},
                        {5003, "You VS Computer!", "ComputerModeEffect_", true},
                        {5005, "Black and White Picture!", "GrayScaleModeEffect_", false},
                        {5006, "Flipped Pictures!", "FlipModeEffect_", false},
                        {5007, "Hard To Find!", "HardModeEffect_", false},
                        {4999, "Limited Time!", "TimerModeEffect_", true}};
    for (const Row& row : rows) {
        const auto look = FindDiff_ModeEffectOnStart::lookOf(row.mode);
        EXPECT_STREQ(look.text, row.text);
        EXPECT_STREQ(look.prefix, row.prefix);
        EXPECT_EQ(look.exits, row.exits);
    }
    EXPECT_EQ(FindDiff_ModeEffectOnStart::lookOf(5001).exitTo, ek::Vec2(117, 588));
    EXPECT_EQ(FindDiff_ModeEffectOnStart::lookOf(5003).exitTo, ek::Vec2(579, -382));
}

TEST_F(EffectsTest, BannerOnlyForModesOtherThanNormal) {
    // Mode by level, indexed with level - 1. Of the levels looped over, 13 (5001) and 16 (5007)
    // have a banner; the others are 5000 and must have none.
    const int modes[25] = {5000, 5000, 5000, 5000, 5000, 5006, 5002, 5000, 5003, 5006, 5000, 5005, 5001,
                           5003, 5006, 5007, 5006, 5005, 5003, 5007, 5005, 5001, 5006, 5005, 5007};
    for (int level : {1, 2, 3, 4, 5, 8, 11, 13, 16}) {
        SelectedLevel = level;
        // Both globals are read while the play area is being built, so they have to be in place
        // before create().
        SelectedLevelMode = modes[level - 1];
        FindDiff_Playarea* area = FindDiff_Playarea::create();
        scene()->addChild(area);
        bool banner = false;
        for (ek::Node* child : area->getChildren())
            banner = banner || dynamic_cast<FindDiff_ModeEffectOnStart*>(child);
        EXPECT_EQ(banner, modes[level - 1] != 5000) << level;
        for (ek::Node* child : area->getChildren()) {
            if (!dynamic_cast<FindDiff_ModeEffectOnStart*>(child)) continue;
            const std::string text = FindDiff_ModeEffectOnStart::lookOf(modes[level - 1]).text;
            // A std::function rather than auto, because the lambda calls itself by name to search
            // the whole subtree. It returns the first label with the banner's text, or null.
            std::function<ek::Label*(ek::Node*)> find = [&](ek::Node* node) -> ek::Label* {
                auto* label = dynamic_cast<ek::Label*>(node);
                if (label && label->getString() == text) return label;
                for (ek::Node* inner : node->getChildren())
                    if (ek::Label* found = find(inner)) return found;
                return nullptr;
            };
            ek::Label* label = find(child);
            ASSERT_NE(label, nullptr) << level;
            EXPECT_TRUE(label->isBold()) << level;
        }
        // The banner removes itself after about 2.5 s, so by 2.6 s no child of that type may be
        // left.
        advance(2.6f);
        for (ek::Node* child : area->getChildren())
            EXPECT_EQ(dynamic_cast<FindDiff_ModeEffectOnStart*>(child), nullptr);
        area->removeFromParentAndCleanup(true);
    }
}

// The item's scale at the time of the call is remembered as the target and then set to 0. Nothing
// shows during the 0.5 s delay (checked at 0.48 s), and at 0.85 s the item is back at exactly 0.9,
// not at 1.
TEST_F(EffectsTest, PopupItemOpensFromNothingBackToItsScale) {
    ek::Node* item = ek::Node::create();
    item->setScale(0.9f);
    scene()->addChild(item);
    PopupItemOpenEffect(item, 0.5f);
    EXPECT_EQ(item->getScale(), 0.0f);
    advance(0.48f);
    EXPECT_LT(item->getScale(), 1e-3f);
    advance(0.37f);
    EXPECT_FLOAT_EQ(item->getScale(), 0.9f);
}

TEST_F(EffectsTest, PopupCloseEffectShrinksThePopupAndRemovesItsOwner) {
    ek::Node* owner = ek::Node::create();
    // The scene's reference goes when the effect removes the owner. Without this one the
    // getParent() call at the end could read a freed node.
    const ek::RefPtr<ek::Node> keep(owner);  // read after its removal
    scene()->addChild(owner);
    ek::Node* popup = ek::Node::create();
    popup->setAnchorPoint(ek::Vec2(0, 0));
    owner->addChild(popup);
    // An endless rotation gives the effect something to stop. Had it gone on, the rotation would
    // no longer be 0 after 0.05 s.
    popup->runAction(ek::RepeatForever::create(ek::RotateBy::create(1.0f, 90)));
    MSSprite* background = MSSprite::create("FindDiff_TransparentBgCommon.png");
    owner->addChild(background);
    PopupCloseEffect(popup, background, owner);
    EXPECT_EQ(popup->getAnchorPoint(), ek::Vec2(0.5f, 0.5f));
    EXPECT_EQ(background->getOpacity(), 0);
    EXPECT_EQ(ek::AudioEngine::getInstance()->countCalls("playEffect", "popup open close.mp3"), 1u);
    // The popup first swells to about 1.1 and then shrinks. The owner must stay in the scene
    // through the swelling and be gone by 0.22 s.
    advance(0.05f);
    EXPECT_NEAR(popup->getScale(), 1.1f, 0.01f);
    EXPECT_EQ(popup->getRotation(), 0.0f);  // its own actions were stopped
    EXPECT_EQ(owner->getParent(), scene());
    advance(0.17f);
    EXPECT_EQ(owner->getParent(), nullptr);
}

}  // namespace
