// Custom actions in sequences: when each one acts, the sound action's life, and the entry effects.
#include "actions/Actions.h"

#include <ostream>
#include <string>

#include "app_fixture.h"
#include "audio/AudioEngine.h"
#include "core/CustomActions.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace ektest {
namespace {

// Each node under test is put on this layer, which hangs in the running scene. A node outside the
// scene would not have its actions moved on by the clock.
class CustomActionsTest : public AppTest {
protected:
    void SetUp() override {
        // The base class goes first, because scene() is used two lines further down.
        AppTest::SetUp();
        layer = ek::Layer::create();
        scene()->addChild(layer);
    }
    ek::AudioEngine* audio() { return ek::AudioEngine::getInstance(); }
    // Not owned here: the scene holds the layer as its child and keeps it alive for the length of
    // a test.
    ek::Layer* layer = nullptr;
};

TEST_F(CustomActionsTest, TextChangesExactlyAtTheOneSecondMark) {
    ek::Label* label = ek::Label::createWithSystemFont("before", "Arial", 20);
    layer->addChild(label);
    // The second delay keeps the sequence alive after the change. One action still running at the
    // mark shows that the text changed in the middle of the sequence and did not end it.
    label->runAction(ek::Sequence::create(ek::DelayTime::create(1.0f), StringChangeAction::create("after"),
                                          ek::DelayTime::create(1.0f)));
    // Sixty ticks make one second. The loop runs 59 of them and checks after each, so a change
    // that comes even one frame early fails with its frame number.
    for (int frame = 1; frame < 60; ++frame) {
        tick();
        ASSERT_EQ(label->getString(), "before") << "frame " << frame;
    }
    tick();
    EXPECT_EQ(label->getString(), "after");
    EXPECT_EQ(label->getNumberOfRunningActions(), 1u);
    advance(1.0f);
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
}

// The action must also finish on such a node. If it stayed behind, a sequence holding it would not
// get any further.
TEST_F(CustomActionsTest, TextChangeOnANodeThatIsNotALabelDoesNothing) {
    ek::Node* node = ek::Node::create();
    layer->addChild(node);
    node->runAction(StringChangeAction::create("x"));
    advance(0.1f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(StringChangeAction::create("kept")->getFileName(), "kept");
}

TEST_F(CustomActionsTest, LoopingSoundLastsAsLongAsItsAction) {
    ek::Node* node = ek::Node::create();
    layer->addChild(node);
    SoundAction* sound = SoundAction::create("level popup up in.mp3", 2.0f, 1);
    node->runAction(sound);
    // No tick has passed yet, so the sound starts inside runAction itself. The returned pointer
    // looks into the audio record and is used only before the record can grow.
    const ek::AudioCall* play = audio()->lastCall("playEffect");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->file, "level popup up in.mp3");
    EXPECT_EQ(play->args, (std::vector<float>{1, 1, 0, 1}));  // loop, pitch, pan, gain
    const unsigned id = sound->getID();
    EXPECT_EQ(id, play->id);
    // The third argument of create comes back here. With 1, as in this call, the engine is asked
    // to loop, so the file's own length does not end the sound.
    EXPECT_EQ(sound->getIDD(), 1);
    // The action lasts 2.0 s: the sound is still active at 1.9 s and gone at 2.0 s, so the end of
    // the action is what stops it.
    advance(1.9f);
    EXPECT_TRUE(audio()->isEffectActive(id));
    advance(0.1f);
    EXPECT_FALSE(audio()->isEffectActive(id));
}

// The sound starts at 0.5 s and would last until 2.5 s. It is stopped at 1.0 s, inside a sequence,
// so the stop must reach the step that is running. A looping effect left behind would have nothing
// to end it.
TEST_F(CustomActionsTest, StoppingTheNodesActionsStopsTheSound) {
    ek::Node* node = ek::Node::create();
    layer->addChild(node);
    node->runAction(
        ek::Sequence::create(ek::DelayTime::create(0.5f), SoundAction::create("loop.mp3", 2.0f, 1)));
    advance(1.0f);
    ASSERT_NE(audio()->lastCall("playEffect"), nullptr);
    const unsigned id = audio()->lastCall("playEffect")->id;  // the record grows, so keep a copy
    EXPECT_TRUE(audio()->isEffectActive(id));
    node->stopAllActions();
    EXPECT_FALSE(audio()->isEffectActive(id));
}

TEST_F(CustomActionsTest, SoundActionClonesAndReversesIntoTheSameSound) {
    SoundAction* sound = SoundAction::create("a.mp3", 0.52f, 0);
    // Playing backwards has no meaning for a sound, so clone and reverse must both give a new
    // object with the same file, length and number.
    for (SoundAction* copy : {sound->clone(), sound->reverse()}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, sound);
        EXPECT_EQ(copy->getFileName(), "a.mp3");
        EXPECT_FLOAT_EQ(copy->getDuration(), 0.52f);
        EXPECT_EQ(copy->getIDD(), 0);
    }
    // The others keep the engine's unsupported copy.
    EXPECT_EQ(TagChangeAction::create(1)->clone(), nullptr);
}

TEST_F(CustomActionsTest, TagAndZOrderChangesApplyWhenTheirStepComes) {
    ek::Node* node = ek::Node::create();
    layer->addChild(node);
    node->setTag(7);
    // The tag is passed as unsigned, so -1 goes in as the largest value and comes back as -1 when
    // getTag reads it as an int. The three changes take no time and all happen in the frame in
    // which the delay ends.
    node->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                         TagChangeAction::create(static_cast<unsigned>(-1)),
                                         ZOrderLocalAction::create(12), ZOrderGlobalAction::create(5)));
    advance(0.4f);
    EXPECT_EQ(node->getTag(), 7);
    EXPECT_EQ(node->getLocalZOrder(), 0);
    advance(0.1f);
    EXPECT_EQ(node->getTag(), -1);
    EXPECT_EQ(node->getLocalZOrder(), 12);
    EXPECT_FLOAT_EQ(node->getGlobalZOrder(), 5.0f);

    // Outside a sequence the change is made inside runAction, before any tick.
    node->runAction(ZOrderChangeAction::create(3));
    EXPECT_EQ(node->getLocalZOrder(), 3);
}

// The size stands in for the picture: the first one is 80 by 80, the second 160 by 160. With a
// wait of 0.5 s the old size must hold at 0.4 s and the new one at 0.6 s.
TEST_F(CustomActionsTest, ImageChangeShowsThePictureAfterItsWait) {
    ek::Sprite* sprite = ek::Sprite::create("CMN_AdIconPanel.png");
    layer->addChild(sprite);
    sprite->runAction(ImageChangeAction::create("BPMachine.png", 0.5f));
    advance(0.4f);
    EXPECT_EQ(sprite->getContentSize(), ek::Size(80, 80));
    advance(0.2f);
    EXPECT_EQ(sprite->getContentSize(), ek::Size(160, 160));

    ImageChangeAction* copy = ImageChangeAction::create("BPMachine.png", 0.5f)->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getFileName(), "BPMachine.png");
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.5f);

    // When the picture cannot be loaded the sprite keeps what it shows, here still 160 by 160.
    sprite->runAction(ImageChangeAction::create("Missing.png"));
    advance(0.2f);
    EXPECT_EQ(sprite->getContentSize(), ek::Size(160, 160));
}

TEST_F(CustomActionsTest, DropFromAboveStartsAtOnceAndLandsAfterDelayPlusDuration) {
    ek::Node* node = ek::Node::create();
    layer->addChild(node);
    node->setPosition(100, 200);
    EntryEffects::EntryAction(node, 0.5f, 0.2f, EffectEntryFromTop);
    // The node is moved at the call and not after the delay, or it would be seen at its place
    // before dropping in. The window is 768 high, so it starts at 200 + 768 = 968.
    EXPECT_EQ(node->getPosition(), ek::Vec2(100, 968));
    // Eleven ticks are about 0.18 s, just short of the 0.2 s delay.
    for (int frame = 0; frame < 11; ++frame) tick();  // the delay is not over yet
    EXPECT_EQ(node->getPosition(), ek::Vec2(100, 968));
    advance(0.1f);
    EXPECT_LT(node->getPositionY(), 968.0f);
    // 11 + 6 + 24 = 41 ticks have passed after this loop. The 42nd is exactly 0.7 s, the delay of
    // 0.2 s plus the duration of 0.5 s.
    for (int frame = 0; frame < 24; ++frame) tick();  // one frame short of 0.7 s after the call
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    tick();
    EXPECT_EQ(node->getPosition(), ek::Vec2(100, 200));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

struct MoveCase {
    int kind;
    ek::Vec2 from;  // relative to the start, right after the call
    ek::Vec2 to;    // relative to the start, at the end
};

// The test library finds this by its name and the type's namespace, so it has to stay beside
// MoveCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << "kind " << c.kind;
}

// The parameter interface is added to the usual fixture, so these cases keep the layer and the
// helpers.
class EntryMoveTest : public CustomActionsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(EntryMoveTest, MovesInAndOutByAWholeWindow) {
    const MoveCase& c = GetParam();
    ek::Node* node = ek::Node::create();
    layer->addChild(node);
    const ek::Vec2 start(300, 300);
    node->setPosition(start);
    EntryEffects::EntryAction(node, 0.3f, 0.1f, c.kind);
    EXPECT_EQ(node->getPosition(), start + c.from);
    // The move takes 0.1 + 0.3 = 0.4 s, so it is over by now.
    advance(0.5f);
    EXPECT_EQ(node->getPosition(), start + c.to);
}

// Kinds 1 to 3 are entries: they jump a window away and come back to the start. Kinds 4 to 7 are
// exits: they begin where they are and stay outside. The distance is 768 up or down and 1024
// sideways. The name function may return only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, EntryMoveTest,
                         ::testing::Values(MoveCase{1, {0, -768}, {0, 0}}, MoveCase{2, {-1024, 0}, {0, 0}},
                                           MoveCase{3, {1024, 0}, {0, 0}}, MoveCase{4, {0, 0}, {0, 768}},
                                           MoveCase{5, {0, 0}, {0, -768}}, MoveCase{6, {0, 0}, {-1024, 0}},
                                           MoveCase{7, {0, 0}, {1024, 0}}),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

// The duration covers one half of a pulse, so a pulse given 0.25 s takes 0.5 s in all. The second
// starts only after the first has come back to one.
TEST_F(CustomActionsTest, PulsesScaleAndComeBackToOne) {
    ek::Node* node = ek::Node::create();
    layer->addChild(node);
    EntryEffects::EntryAction(node, 0.25f, 0.0f, EffectScaleDownUp);
    advance(0.25f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.8f);
    advance(0.25f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EntryEffects::EntryAction(node, 0.25f, 0.0f, EffectScaleUpDown);
    advance(0.25f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.1f);
    advance(0.25f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
}

TEST_F(CustomActionsTest, JellyIgnoresTheDelay) {
    ek::Node* node = ek::Node::create();
    layer->addChild(node);
    // A delay of 1 s is passed in, yet the first stretch is complete after 0.3 s. Width and height
    // take turns: when one is at 1.2 the other is at 1.
    EntryEffects::EntryAction(node, 0.3f, 1.0f, EffectJelly);
    advance(0.3f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
    advance(0.3f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.2f);
    advance(0.9f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CustomActionsTest, ShakeStopsOtherActionsStaysCloseAndEndsAtTheStart) {
    ek::Node* node = ek::Node::create();
    layer->addChild(node);
    node->setPosition(200, 200);
    // This move would carry the node about 67 to the right in the 40 frames below. Staying within
    // 5 therefore proves that the shake stopped it first.
    node->runAction(ek::MoveBy::create(5.0f, ek::Vec2(500, 0)));
    EntryEffects::EntryAction(node, 1.0f, 0.1f, EffectShake);
    // Forty frames are about 0.67 s, less than the duration of 1 s passed in, and the shake must
    // already be over by then.
    for (int frame = 0; frame < 40; ++frame) {
        tick();
        EXPECT_LE(std::abs(node->getPositionX() - 200), 5.0f);
        EXPECT_LE(std::abs(node->getPositionY() - 200), 5.0f);
    }
    // Compared exactly: the small steps must not leave the node even slightly off its place, or
    // repeated shakes would make it drift.
    EXPECT_EQ(node->getPosition(), ek::Vec2(200, 200));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// 12 lies above the known kinds and -1 below them. The null node has nothing to check afterwards,
// so that call passes by returning at all.
TEST_F(CustomActionsTest, UnknownKindsAndNullNodesDoNothing) {
    ek::Node* node = ek::Node::create();
    layer->addChild(node);
    node->setPosition(5, 5);
    EntryEffects::EntryAction(node, 0.3f, 0.0f, 12);
    EntryEffects::EntryAction(node, 0.3f, 0.0f, -1);
    EntryEffects::EntryAction(nullptr, 0.3f, 0.0f, EffectEntryFromTop);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), ek::Vec2(5, 5));
}

}  // namespace
}  // namespace ektest
