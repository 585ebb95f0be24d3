/*
 * Runs the core effect functions on nodes of a live scene and checks the scales, opacities,
 * positions, tags, z-orders and sounds they leave behind. Tests build their nodes, call an effect,
 * move the clock with advance() and read the nodes at chosen moments. The steps of time add up
 * within a test, so a later check depends on the advances before it. Sounds are read back from the
 * audio engine's record of calls, whose counts are running totals.
 */
#include "core/Effects.h"

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "audio/AudioEngine.h"
#include "core/Globals.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"

namespace {

class EffectsTest : public ektest::GameTest {
protected:
    // The scale is set evenly on both axes before the node joins the scene, so a later difference
    // between x and y comes from the effect under test.
    ek::Node* addNode(float scale = 1.0f) {
        ek::Node* node = ek::Node::create();
        node->setScale(scale);
        scene()->addChild(node);
        return node;
    }
    // Counts the recorded calls for this file name so far. A later check in the same test
    // therefore includes the earlier sounds, as where 1 is followed by 2.
    std::size_t played(const std::string& file) {
        return ek::AudioEngine::getInstance()->countCalls("playEffect", file);
    }
    // A failure in here is reported at the helper's own line, so the text in `when` is what tells
    // which step went wrong.
    static void expectScale(const ek::Node* node, float sx, float sy, const char* when) {
        EXPECT_NEAR(node->getScaleX(), sx, 1e-4) << when;
        EXPECT_NEAR(node->getScaleY(), sy, 1e-4) << when;
    }
};

TEST_F(EffectsTest, TapEffectSquashesAndEndsAtUnitScale) {
    // A start of 0.5 shows that the steps go to absolute scales: the first gives 1.2 by 0.9
    // whatever the node had, and the end is 1.0, not 0.5.
    ek::Node* node = addNode(0.5f);
    TapEffect(node);
    advance(0.15f);
    expectScale(node, 1.2f, 0.9f, "first step");
    advance(0.15f);
    expectScale(node, 0.85f, 1.0f, "second step");
    advance(0.15f);
    expectScale(node, 1.0f, 1.0f, "end");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(played("common pick.mp3"), 0u) << "taps play no sound themselves";
}

TEST_F(EffectsTest, TapEffect2StartsFromTheCurrentScaleAndSkipsABusyNode) {
    ek::Node* node = addNode(0.5f);
    TapEffect2(node);
    advance(0.1f);
    // The squash is measured from the node's own scale: 15 % of 0.5 is 0.075, which gives 0.425
    // across and 0.575 up.
    expectScale(node, 0.425f, 0.575f, "squash from 0.5");
    // This call falls in mid-squash. Were it accepted, it would take 0.425 by 0.575 as its start,
    // and the node would not come back to 0.5.
    TapEffect2(node);  // still busy: ignored
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    advance(0.2f);
    expectScale(node, 0.5f, 0.5f, "back at its own scale");
    TapEffect2(nullptr);
}

TEST_F(EffectsTest, JellyRunsOnceOrWithoutEnd) {
    ek::Node* once = addNode(2.0f);
    ek::Node* forever = addNode();
    JellyEffect(once, false);
    JellyEffect(forever, true);
    advance(0.2f);
    // 5 % of the starting 2.0 is 0.1, added across and taken off in height.
    expectScale(once, 2.1f, 1.9f, "from the current scale");
    advance(0.4f);
    expectScale(once, 2.0f, 2.0f, "once");
    EXPECT_EQ(once->getNumberOfRunningActions(), 0u);
    // An endless repeat counts as a single running action, so the expected number stays 1 however
    // long the clock runs.
    advance(30.0f);
    EXPECT_EQ(forever->getNumberOfRunningActions(), 1u);
}

TEST_F(EffectsTest, PulsesOfTheFamilyCarryTheirTag) {
    // ScaleInOutEffect also has a form with a delay. The element type of the array picks the one
    // that takes just a node.
    void (*const tagged[])(ek::Node*) = {ScaleInOutEffect, ScaleInOutEffect1, ScaleInOutEffectOnce,
                                         ScaleInOutEffectOnce1};
    for (auto pulse : tagged) {
        ek::Node* node = addNode();
        pulse(node);
        EXPECT_NE(node->getActionByTag(5556), nullptr);
    }
    ek::Node* plain = addNode();
    // These two neither carry the tag nor stop one another, so both run side by side on the same
    // node and the count is 2.
    TapContinuesEffects(plain);
    ContinuesScaleInOut(plain);
    EXPECT_EQ(plain->getActionByTag(5556), nullptr);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 2u);
}

TEST_F(EffectsTest, DelayedPulseWaitsForTheTaggedOneToEnd) {
    ek::Node* node = addNode();
    ScaleInOutEffect(node);
    // Even a delay of zero adds nothing here, because the tagged pulse started just before is
    // still running.
    ScaleInOutEffect(node, 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    ek::Node* other = addNode();
    ScaleInOutEffectOnce(other);
    // Half a second is enough for the one-shot pulse to end. Its tag is then gone from the node,
    // and the delayed calls below are accepted.
    advance(0.5f);
    ScaleInOutEffect(other, 0.3f);
    ScaleInOutEffect(other, 0.3f);  // untagged: a second pulse starts beside the first
    EXPECT_EQ(other->getNumberOfRunningActions(), 2u);
    // Of these 0.5 s the first 0.3 s are the wait, so the check falls 0.2 s into the pulse, at its
    // 1.1 peak value.
    advance(0.5f);
    expectScale(other, 1.1f, 1.1f, "pulse from the current scale");
}

TEST_F(EffectsTest, ToolBackToPositionIsTaggedAndLands) {
    ek::Node* tool = addNode();
    ToolBackToPositionEffect(tool, ek::Vec2(300.0f, 200.0f));
    // Looked up before the clock moves: an action that has ended is no longer found by its tag.
    EXPECT_NE(tool->getActionByTag(5555), nullptr);
    advance(1.0f);
    EXPECT_NEAR(tool->getPositionX(), 300.0f, 1e-3);
    EXPECT_NEAR(tool->getPositionY(), 200.0f, 1e-3);
}

TEST_F(EffectsTest, ToolEntryStopsWhatRunsWaitsPlaysAndMoves) {
    ek::Node* tool = addNode();
    ScaleInOutEffect(tool);
    ToolEntry(0.5f, tool, ek::Vec2(100.0f, 50.0f), true);
    // No time has passed yet, so the old pulse is stopped by the call itself and not after the 0.5
    // s wait.
    EXPECT_EQ(tool->getActionByTag(5556), nullptr);
    // 0.45 s and then 0.55 s lie on either side of the 0.5 s delay: silence before it, one sound
    // after it.
    advance(0.45f);
    EXPECT_EQ(played("object entry.mp3"), 0u);
    advance(0.1f);
    EXPECT_EQ(played("object entry.mp3"), 1u);
    advance(0.3f);
    EXPECT_NEAR(tool->getPositionX(), 100.0f, 1e-3);

    ek::Node* quiet = addNode();
    // With the flag false the tool still moves, only without its sound.
    ToolExit(0.0f, quiet, ek::Vec2(-400.0f, 0.0f), false);
    advance(0.4f);
    EXPECT_EQ(played("object exit.mp3"), 0u);
    EXPECT_NEAR(quiet->getPositionX(), -400.0f, 1e-3);
}

TEST_F(EffectsTest, WrongTapShakesAndReturns) {
    ek::Node* node = addNode();
    node->setPosition(200.0f, 100.0f);
    Wrong_Tap(node, 3);
    EXPECT_EQ(played("wrong put.mp3"), 1u);
    advance(0.05f);
    // The first swing goes 5 units to the left, from 200 to 195. The check at 0.35 s then needs
    // the node back at exactly its starting place.
    EXPECT_NEAR(node->getPositionX(), 195.0f, 1e-3);
    advance(0.3f);
    EXPECT_NEAR(node->getPositionX(), 200.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    Wrong_Tap(node, -1);  // no shake, no endless repeat
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(EffectsTest, PopupEnterBringsEachNodeBackToItsOwnOpacity) {
    ek::Layer* popup = ek::Layer::create();
    ek::Sprite* background = ek::Sprite::create();
    ek::Node* dim = ek::Node::create();
    dim->setOpacity(128);
    ek::Node* full = ek::Node::create();
    popup->addChild(dim);
    // One level deeper than dim, so the fade has to walk the whole tree, and dim's 128 must not be
    // handed down: full ends at 255.
    dim->addChild(full);
    scene()->addChild(background);
    scene()->addChild(popup);

    // The returned 0.3 is the length of the entry in seconds; the 0.35 s advanced below goes just
    // past it.
    EXPECT_FLOAT_EQ(NEW_popupEnter(popup, background), 0.3f);
    EXPECT_EQ(dim->getOpacity(), 0);
    EXPECT_EQ(background->getOpacity(), 0);
    EXPECT_FLOAT_EQ(popup->getScale(), 0.0f);
    ek::Node* late = ek::Node::create();
    late->setOpacity(40);
    popup->addChild(late);  // not recorded: fades to 255 at the next entry
    advance(0.35f);
    EXPECT_EQ(dim->getOpacity(), 128);
    EXPECT_EQ(full->getOpacity(), 255);
    EXPECT_EQ(background->getOpacity(), 255);
    EXPECT_NEAR(popup->getScale(), 1.0f, 1e-4);

    // Runs the fade-in alone on the same tree. dim was recorded at 128, so it ends there again and
    // is not raised to 255 like late.
    ActionAllChild(popup, 0.1f);
    advance(0.2f);
    EXPECT_EQ(late->getOpacity(), 255);
    EXPECT_EQ(dim->getOpacity(), 128);
}

TEST_F(EffectsTest, PopupExitRemovesTheContainerEvenWithoutBackground) {
    ek::Layer* container = ek::Layer::create();
    ek::Node* popup = ek::Node::create();
    container->addChild(popup);
    scene()->addChild(container);
    // The exit takes the container out of the scene, which would drop the last reference. Holding
    // one keeps the pointer valid for the getParent() check afterwards.
    ek::RefPtr<ek::Node> keep(container);

    EXPECT_FLOAT_EQ(NEW_popupExit(popup, nullptr, container), 0.3f);
    advance(0.1f);
    // The popup has shrunk to nothing well before the container goes: at 0.1 s the container is
    // still in the scene, at 0.45 s it has left.
    EXPECT_FLOAT_EQ(popup->getScale(), 0.0f);
    EXPECT_EQ(container->getParent(), scene());
    advance(0.35f);
    EXPECT_EQ(container->getParent(), nullptr);

    // Without a popup or without a container there is nothing to play, and the returned length is
    // 0.
    EXPECT_FLOAT_EQ(NEW_popupExit(popup, nullptr, nullptr), 0.0f);
    EXPECT_FLOAT_EQ(NEW_popupExit(nullptr, nullptr, container), 0.0f);
}

TEST_F(EffectsTest, PopupItemWaitsThenJumpsToTwiceItsSizeAndSettles) {
    ek::Node* item = addNode();
    PopupItemEffect(item, 0.1f, 0.5f, true);
    // The item is hidden at once, before the 0.5 s wait begins, so it does not show at full size
    // in the meantime.
    EXPECT_FLOAT_EQ(item->getScale(), 0.0f);
    advance(0.45f);
    EXPECT_FLOAT_EQ(item->getScale(), 0.0f);
    EXPECT_EQ(played("flag popup out.mp3"), 0u);
    advance(0.1f);
    EXPECT_EQ(played("flag popup out.mp3"), 1u);
    advance(0.25f);
    EXPECT_NEAR(item->getScale(), 1.0f, 1e-4);

    ek::Node* scaled = addNode();
    PopupItemEffectWithScale(scaled, 0.1f, 0.0f, false, 0.5f);
    // A single frame, because the item shrinks from the moment it appears. The range 0.85 to 1.15
    // holds the start of 2 x 0.5 and leaves out the final 0.5.
    advance(1.0f / 60.0f);
    EXPECT_NEAR(scaled->getScale(), 1.0f, 0.15f) << "starts near twice 0.5";
    advance(0.35f);
    EXPECT_NEAR(scaled->getScale(), 0.5f, 1e-4);
}

TEST_F(EffectsTest, ParticleWithFileDropsAMissingFile) {
    ek::Node* parent = addNode();
    EXPECT_EQ(AddParticle(parent, "no such particle.plist", ek::Vec2(1.0f, 2.0f), false, true, 3), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    ek::ParticleSystemQuad* system =
        AddParticle(parent, "TimerHeart.plist", ek::Vec2(10.0f, 20.0f), true, true, 0);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getParent(), parent);
    EXPECT_EQ(system->getLocalZOrder(), 0);
    EXPECT_EQ(system->getPositionType(), ek::ParticleSystem::PositionType::FREE);
    EXPECT_TRUE(system->isAutoRemoveOnFinish());
    // No time has passed since the call, so the stopped system is still a child although it
    // removes itself on finishing.
    EXPECT_FALSE(system->isActive()) << "stopped at once";
}

TEST_F(EffectsTest, ActivityParticleAlwaysPlaysItsSoundAndStandsInForAMissingFile) {
    ek::Node* parent = addNode();
    ek::ParticleSystemQuad* missing =
        AddParticle(std::string("no such particle.plist"), parent, ek::Vec2(), -10, true);
    EXPECT_EQ(played("popup activity complete particle.mp3"), 1u);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getTag(), 555);
    // A z-order of -10 comes out as 10, while the 100 passed further down is kept as it is.
    EXPECT_EQ(missing->getLocalZOrder(), 10);
    EXPECT_EQ(missing->getPositionType(), ek::ParticleSystem::PositionType::GROUPED);

    ek::ParticleSystemQuad* raised =
        AddParticle(std::string("Glitter.plist"), parent, ek::Vec2(), 100, false);
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(raised->getLocalZOrder(), 100);
    EXPECT_FALSE(raised->isAutoRemoveOnFinish());

    // Unlike the overload above, AddParticle2 gives back null for a missing file.
    EXPECT_EQ(AddParticle2("no such particle.plist", parent, ek::Vec2(), -10, true), nullptr);
    ek::ParticleSystemQuad* second = AddParticle2("Glitter.plist", parent, ek::Vec2(), -10, true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getTag(), 8998898);
    EXPECT_EQ(played("popup activity complete particle.mp3"), 2u) << "AddParticle2 is silent";
}

TEST_F(EffectsTest, ToolParticlePlaysOnlyWhenAsked) {
    ek::Node* parent = addNode();
    ek::ParticleSystemQuad* quiet = AddParticle(parent, ek::Vec2(5.0f, 5.0f), false);
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(quiet->getLocalZOrder(), 1000);
    EXPECT_TRUE(quiet->isAutoRemoveOnFinish());
    EXPECT_EQ(played("ToolApplyParticle.mp3"), 0u);
    AddParticle(parent, ek::Vec2(), true);
    EXPECT_EQ(played("ToolApplyParticle.mp3"), 1u);

    // One sound has been counted already, so the delayed burst shows as a step from 1 to 2 between
    // 0.45 s and 0.55 s.
    AddParticleWithDelay(parent, ek::Vec2(), 0.5f, true);
    advance(0.45f);
    EXPECT_EQ(played("ToolApplyParticle.mp3"), 1u);
    advance(0.1f);
    EXPECT_EQ(played("ToolApplyParticle.mp3"), 2u);
}

TEST_F(EffectsTest, FlyingHeartRevealsTheTarget) {
    ek::Node* parent = addNode();
    ek::Node* target = ek::Node::create();
    // Hidden in three ways at once, so the arrival has to reset visibility, opacity and scale;
    // leaving out one of them fails a check below.
    target->setVisible(false);
    target->setOpacity(0);
    target->setScale(0.3f);
    parent->addChild(target);

    Star_Particle(parent, 0.5f, ek::Vec2(100.0f, 100.0f), ek::Vec2(400.0f, 600.0f), target, 5);
    advance(0.55f);
    EXPECT_EQ(played("tool complete heart.mp3"), 1u);
    // The heart sprite flies: two turns and a growth (1 s), a pause, the flight (0.5 s), a pause.
    EXPECT_FALSE(target->isVisible());
    // Makes 2.3 s in all: 0.5 s delay, 1 s of turns and 0.5 s of flight leave 0.3 s for the two
    // pauses.
    advance(1.75f);
    EXPECT_TRUE(target->isVisible());
    EXPECT_EQ(target->getOpacity(), 255);
    EXPECT_FLOAT_EQ(target->getScale(), 1.0f);
    EXPECT_EQ(target->getLocalZOrder(), 11);
    EXPECT_EQ(played("particle 1.mp3"), 1u);
    // The target is a plain Node, so a child that casts to Sprite could only be the heart.
    for (ek::Node* child : parent->getChildren()) {
        EXPECT_EQ(dynamic_cast<ek::Sprite*>(child), nullptr) << "the heart removed itself";
    }
}

TEST_F(EffectsTest, FlyingHeartWhoseTargetLeftMeanwhileIsHarmless) {
    ek::Node* parent = addNode();
    ek::Node* target = ek::Node::create();
    parent->addChild(target);
    Star_Particle(parent, 0.0f, ek::Vec2(), ek::Vec2(10.0f, 10.0f), target, 0);
    // Leaves before any time has passed, so every later step runs without the target in the tree.
    // The arrival sound must still come, and the test does not touch the pointer again.
    target->removeFromParent();
    advance(3.0f);
    EXPECT_EQ(played("particle 1.mp3"), 1u);
}

TEST_F(EffectsTest, FlyingStarPopsTheSignInToItsScale) {
    ek::Node* parent = addNode();
    ek::Node* sign = ek::Node::create();
    sign->setContentSize(ek::Size(40.0f, 40.0f));
    // Neither 0 nor 1, so the last check can tell a return to the sign's own scale from a jump to
    // unit scale.
    sign->setScale(0.7f);
    sign->setVisible(false);
    parent->addChild(sign);
    AddRightSignWithParticle(parent, 0.0f, ek::Vec2(), ek::Vec2(50.0f, 50.0f), sign, 2);
    advance(0.05f);
    EXPECT_EQ(played("box move.mp3"), 1u);
    advance(2.0f);  // turns 1 s, pause, flight 0.7 s, pause
    EXPECT_TRUE(sign->isVisible());
    EXPECT_EQ(played("kitty hand particle.mp3"), 1u);
    EXPECT_NE(parent->getChildByTag(555), nullptr) << "the completion burst on the sign's parent";
    advance(0.35f);
    EXPECT_NEAR(sign->getScale(), 0.7f, 1e-4);
}

TEST_F(EffectsTest, LoadingOverlayShowsAfterItsDelayAndRemovesItself) {
    ek::Node* parent = addNode();
    AddLoadingScreen(parent, 0.5f);
    // The overlay joins the parent at once but stays empty until the delay is over, when its six
    // pictures appear.
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    ek::Node* overlay = parent->getChildren()[0];
    EXPECT_EQ(overlay->getLocalZOrder(), 100000000);
    EXPECT_EQ(overlay->getChildrenCount(), 0u);
    advance(0.55f);
    EXPECT_EQ(overlay->getChildrenCount(), 6u);
    advance(1.5f);
    // Asks the parent, not the overlay: the overlay has removed itself and its pointer may no
    // longer be used.
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(EffectsTest, LoadingOverlayPlacesItsSixPictures) {
    ek::Node* parent = addNode();
    AddLoadingScreen(parent, 0.0f);
    advance(0.05f);
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    ek::Node* overlay = parent->getChildren()[0];
    ASSERT_EQ(overlay->getChildrenCount(), 6u);
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    // Listed in the order in which the pictures are added, since the loop pairs them by index. The
    // second place depends on the globals for width and notch, the last four are fixed.
    const ek::Vec2 places[6] = {{win.width / 2.0f, win.height / 2.0f},
                                {0.0f - WidthAdjust + NotchPixel, win.height},
                                {461.08f, 172.35f},
                                {515.99f, 661.54f},
                                {442.12f, 461.87f},
                                {498.02f, 122.43f}};
    for (int i = 0; i < 6; ++i) {
        const ek::Vec2 at = overlay->getChildren()[static_cast<std::size_t>(i)]->getPosition();
        EXPECT_NEAR(at.x, places[i].x, 0.01f) << i;
        EXPECT_NEAR(at.y, places[i].y, 0.01f) << i;
    }
    EXPECT_EQ(overlay->getChildren()[1]->getAnchorPoint(), ek::Vec2(0.0f, 1.0f));  // hangs from the top-left
}

TEST_F(EffectsTest, RemoveLoadingScreenTakesOnlyItsTags) {
    ek::Node* parent = addNode();
    // 42 stands for an unrelated child that must outlive the removal of the other two.
    for (int tag : {7777, 7779, 42}) {
        ek::Node* child = ek::Node::create();
        parent->addChild(child, 0, tag);
    }
    RemoveLoadingScreen(parent);
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(parent->getChildren()[0]->getTag(), 42);
}

TEST_F(EffectsTest, BlackBannerStripSpansTheWindow) {
    ek::Node* parent = addNode();
    ShowBlackAdsBanner(parent);
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    ek::Node* strip = parent->getChildren()[0];
    EXPECT_EQ(strip->getLocalZOrder(), 100000);
    EXPECT_FLOAT_EQ(strip->getContentSize().width, 1024.0f);
    EXPECT_FLOAT_EQ(strip->getContentSize().height, 160.0f);
    EXPECT_EQ(strip->getOpacity(), 150);
}

TEST_F(EffectsTest, NullNodesAreIgnored) {
    TapEffect(nullptr);
    JellyEffect(nullptr, true);
    ScaleInOutEffect(nullptr, 1.0f);
    ToolEntry(0.0f, nullptr, ek::Vec2(), true);
    EXPECT_FLOAT_EQ(NEW_popupEnter(nullptr, nullptr), 0.0f);
    EXPECT_EQ(AddParticle(nullptr, ek::Vec2(), false), nullptr);
    Star_Particle(nullptr, 0.0f, ek::Vec2(), ek::Vec2(), nullptr, 0);
    // Lets time run so that anything wrongly scheduled for a null node would fail inside this
    // test.
    advance(0.1f);
}

}  // namespace
