/*
 * Plays a small skeleton through the engine's frames and checks what comes out: loaded data,
 * listener events, track entries, and bone and slot poses. JSON and atlas text become a
 * SkeletonData that several nodes can share, while each node keeps its own tracks and pose.
 * Playback tests put a node on the scene, set or queue animations, step time with tick() or
 * advance(), and then read the result. A node has to be on stage and not paused for those frames
 * to move it. Expected figures follow from steps of 1/60 s and the animation lengths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "base/Ref.h"
#include "skeleton/SkeletonAnimation.h"
#include "storage/FileUtils.h"

using namespace ek;

namespace {

// The shipped skeleton: root, body (y 20), head (y 40 on body), arm (16, 30 on body, rotated -90);
// animations Idle (1 s), Wave (0.5 s: arm +90 degrees), Drink (1.5 s: the glass slot fades in and out).
class SkeletonTest : public ektest::EngineTest {
protected:
    // The scene becomes the node's owner, and the pointer returned is only borrowed. A failed load
    // is reported here but still returns null, because gtest's ASSERT macros need a void function,
    // so callers assert on the result themselves.
    SkeletonAnimation* addTiny(float scale = 1.0f) {
        SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile("skeletons/tiny.json", "skeletons/tiny.atlas", scale);
        EXPECT_NE(node, nullptr);
        if (node) scene()->addChild(node);
        return node;
    }

    // Every event of a node as "start Wave@0" (kind, animation, track).
    void recordEvents(SkeletonAnimation* node) {
        // Builds one listener for each kind of event. The kind is captured by value because the
        // returned function outlives this call.
        auto log = [this](const char* kind) {
            return [this, kind](TrackEntry* e) {
                events.push_back(std::string(kind) + " " + e->getAnimationName() + "@" +
                                 std::to_string(e->getTrackIndex()));
            };
        };
        // A node holds one listener of each kind. A test that sets its own complete listener later
        // replaces the one set here.
        node->setStartListener(log("start"));
        node->setCompleteListener(log("complete"));
        node->setEndListener(log("end"));
    }

    std::vector<std::string> events;
};

TEST_F(SkeletonTest, LoadsBonesSlotsAndAnimationsInFileOrder) {
    SkeletonAnimation* node = addTiny();
    ASSERT_NE(node, nullptr);
    const SkeletonData* data = node->getSkeletonData();
    // The count is asserted before indexing, since a shorter list would make the accesses below
    // undefined.
    ASSERT_EQ(data->getAnimations().size(), 3u);
    EXPECT_EQ(data->getAnimations()[0].getName(), "Idle");  // "the first animation"
    EXPECT_EQ(data->getAnimations()[2].getName(), "Drink");
    ASSERT_NE(node->findAnimation("Wave"), nullptr);
    EXPECT_FLOAT_EQ(node->findAnimation("Wave")->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(node->findAnimation("Drink")->getDuration(), 1.5f);
    EXPECT_EQ(node->findAnimation("Dance"), nullptr);
    EXPECT_EQ(node->getBones().size(), 4u);
    EXPECT_EQ(node->findBone("nose"), nullptr);
    EXPECT_EQ(node->findSlot("nose"), nullptr);
    ASSERT_NE(node->findSlot("Glass_1"), nullptr);
    // Both lookups must lead to the same object: a slot refers to its node's own bone, so it
    // follows that bone's pose.
    EXPECT_EQ(node->findSlot("Glass_1")->getBone(), node->findBone("arm"));
    EXPECT_FLOAT_EQ(node->findSlot("Glass_1")->getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(node->findSlot("head")->color.a, 1.0f);
    EXPECT_EQ(node->getContentSize(), Size(64, 96));

    ASSERT_NE(data->getAtlas(), nullptr);
    ASSERT_EQ(data->getAtlas()->getPages().size(), 1u);
    // The picture keeps the name written in the atlas, while fullPath holds where it was found. An
    // empty fullPath marks a page that was not resolved.
    EXPECT_EQ(data->getAtlas()->getPages()[0].picture, "tiny.png");
    EXPECT_FALSE(data->getAtlas()->getPages()[0].fullPath.empty());
    const AtlasRegion* glass = data->getAtlas()->findRegion("glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->x, 48);
    EXPECT_EQ(glass->width, 16);
    // Loading logs a line for an attachment without a matching region, so silence here means the
    // attachments found theirs.
    EXPECT_FALSE(logged("no atlas region"));
}

TEST_F(SkeletonTest, MissingOrMalformedFilesGiveNullAndALogLine) {
    EXPECT_EQ(SkeletonAnimation::createWithJsonFile("skeletons/none.json", "skeletons/tiny.atlas"), nullptr);
    EXPECT_TRUE(logged("skeletons/none.json"));
    EXPECT_EQ(SkeletonAnimation::createWithJsonFile("skeletons/tiny.json", "skeletons/none.atlas"), nullptr);
    EXPECT_TRUE(logged("skeletons/none.atlas"));
    EXPECT_EQ(SkeletonAnimation::createWithData(nullptr), nullptr);

    // A minimal atlas that loads keeps it out of the cases below: whatever fails there fails
    // because of the JSON.
    const std::shared_ptr<Atlas> atlas = Atlas::createFromText("p.png\nsize: 2, 2\nr\n  xy: 0, 0\n  size: 1, 1\n", "");
    ASSERT_NE(atlas, nullptr);
    // Each JSON text breaks one rule and is otherwise complete enough to reach it. The parent case
    // shows that order counts: bone b does exist, but a bone may only name a parent that comes
    // before it in the list.
    const struct {
        const char* why;
        const char* json;
        const char* reason;
    } cases[] = {
        {"not JSON", "{ bones: ", "JSON error"},
        {"not an object", "[1, 2]", "not an object"},
        {"no bones", R"({"bones": []})", "no bones"},
        {"bone without a name", R"({"bones": [{"x": 1}]})", "without a name"},
        {"parent defined later", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "unknown or later parent"},
        {"slot on no bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})", "unknown bone"},
        {"bad colour", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "zz"}]})", "colour"},
        {"timeline on no bone", R"({"bones": [{"name": "a"}], "animations": [{"name": "m", "bones": {"x": {}}}]})",
         "unknown bone x"},
        {"timeline on no slot", R"({"bones": [{"name": "a"}], "animations": [{"name": "m", "slots": {"x": {}}}]})",
         "unknown slot x"},
        {"negative key time",
         R"({"bones": [{"name": "a"}], "animations": [{"name": "m", "bones": {"a": {"rotate": [{"time": -1}]}}}]})",
         "bad keys"},
    };
    for (const auto& c : cases) {
        // The count taken before the load proves that the last log line belongs to this case.
        // Without it, a silent failure could be matched against the line of the case before.
        const std::size_t before = logLines().size();
        EXPECT_EQ(SkeletonData::createFromJson(c.json, atlas), nullptr) << c.why;
        ASSERT_GT(logLines().size(), before) << c.why;
        EXPECT_NE(logLines().back().find(c.reason), std::string::npos) << c.why << ": " << logLines().back();
    }
}

// An atlas page named by an absolute path or one leaving the search paths is not looked up.
TEST_F(SkeletonTest, AtlasPagesOutsideTheSearchPathsAreRefused) {
    // This picture exists, as the last check of the test shows by resolving it. The refusal can
    // therefore only come from the way the page is named.
    const std::string picture = std::string(GAME_RESOURCES_DIR) + "/skeletons/tiny.png";
    for (const std::string& page : {picture, std::string("../../../../../../../../etc/hostname")}) {
        SCOPED_TRACE(page);
        const std::shared_ptr<Atlas> atlas =
            Atlas::createFromText(page + "\nsize: 64, 32\nglass\n  xy: 48, 0\n  size: 16, 16\n",
                                  std::string(GAME_RESOURCES_DIR) + "/skeletons/");
        ASSERT_NE(atlas, nullptr);
        // A refused page does not fail the atlas: it loads with its regions, and only the page's
        // path stays empty.
        EXPECT_EQ(atlas->getPages()[0].fullPath, "");
        EXPECT_TRUE(logged("refused \"" + page + "\""));
    }
    // The counterpart: a plain file name is looked up in the folder passed as the second argument.
    // The page loads without a size line too.
    const std::shared_ptr<Atlas> atlas = Atlas::createFromText(
        "tiny.png\nglass\n  xy: 48, 0\n", std::string(GAME_RESOURCES_DIR) + "/skeletons/");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getPages()[0].fullPath, std::string(GAME_RESOURCES_DIR) + "/skeletons/tiny.png");
}

// 200,000 nested brackets overflowed the stack of a recursive parser.
TEST_F(SkeletonTest, DeeplyNestedJsonParsesWithoutExhaustingTheStack) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // The loader ignores the key "extra", but the parser still has to get through its 200,000
    // levels to reach the closing brace.
    const std::shared_ptr<SkeletonData> data =
        SkeletonData::createFromJson(R"({"bones": [{"name": "root"}], "extra": )" + deep + "}", nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getBones().size(), 1u);
    // Here the same depth sits where bones are expected. It is valid JSON but not a list of bones,
    // so the load gives null.
    EXPECT_EQ(SkeletonData::createFromJson(R"({"bones": )" + deep + "}", nullptr), nullptr);
    // Brackets that are never closed must end in an ordinary parse error at the same depth.
    EXPECT_EQ(SkeletonData::createFromJson(std::string(200000, '['), nullptr), nullptr);
    EXPECT_TRUE(logged("JSON error"));
}

TEST_F(SkeletonTest, ANonLoopingEntryCompletesAtItsDurationAndHoldsItsLastPose) {
    SkeletonAnimation* node = addTiny();
    ASSERT_NE(node, nullptr);
    recordEvents(node);
    // Track 1 is used to show that tracks are independent: track 0 stays empty. The start event
    // fires inside this call, before any frame has passed.
    TrackEntry* wave = node->setAnimation(1, "Wave", false);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(node->getCurrent(1), wave);
    EXPECT_EQ(node->getCurrent(0), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"start Wave@1"}));

    // 29 frames come to about 0.483 s, just short of Wave's 0.5 s, so the next tick alone decides
    // the completion.
    advance(29.0f / 60.0f);
    EXPECT_FALSE(wave->isComplete());
    EXPECT_EQ(events.size(), 1u);
    tick();  // 30 frames = 0.5 s
    EXPECT_TRUE(wave->isComplete());
    EXPECT_EQ(events, (std::vector<std::string>{"start Wave@1", "complete Wave@1"}));

    advance(1.0f);  // completes once; stays current, at its last pose
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(node->getCurrent(1), wave);
    // The animation time stops at the duration, although another second has passed since.
    EXPECT_FLOAT_EQ(wave->getAnimationTime(), 0.5f);
    EXPECT_NEAR(node->findBone("arm")->getWorldRotation(), 0.0f, 1e-3f);  // -90 + 90

    // Completing does not end an entry. The end event comes only when the entry leaves its track,
    // here by clearing it.
    node->clearTrack(1);
    EXPECT_EQ(events.back(), "end Wave@1");
    EXPECT_EQ(node->getCurrent(1), nullptr);
}

TEST_F(SkeletonTest, ALoopingEntryCompletesAtEveryLoopEndAndNeverEnds) {
    SkeletonAnimation* node = addTiny();
    ASSERT_NE(node, nullptr);
    int completes = 0;
    TrackEntry* idle = node->setAnimation(0, "Idle", true);
    // This listener belongs to the one entry, not to the node as the ones set by recordEvents do.
    node->setTrackCompleteListener(idle, [&](TrackEntry*) { ++completes; });
    // Idle lasts 1 s, so the loop ends at 1, 2 and 3 s are counted and 0.5 s of the fourth round
    // remains.
    advance(3.5f);
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(node->getCurrent(0), idle);
    EXPECT_FALSE(idle->isComplete());
    EXPECT_NEAR(idle->getAnimationTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(node->findBone("head")->getWorldRotation(), 10.0f, 1e-2f);  // Idle's peak at 0.5 s
}

TEST_F(SkeletonTest, QueuedEntriesStartWhenThePreviousCompletesPlusTheirDelay) {
    SkeletonAnimation* node = addTiny();
    ASSERT_NE(node, nullptr);
    recordEvents(node);
    TrackEntry* wave = node->setAnimation(0, "Wave", false);
    // The delay counts from Wave's completion, not from this call: 0.5 + 0.25 puts the start of
    // Idle at 0.75 s.
    TrackEntry* idle = node->addAnimation(0, "Idle", true, 0.25f);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(wave->getNext(), idle);  // what the random-animation loop asks
    EXPECT_EQ(idle->getNext(), nullptr);

    advance(0.5f);  // Wave completes and holds during the delay
    EXPECT_EQ(node->getCurrent(0), wave);
    // 14 frames bring the time to about 0.733 s, one frame before the switch.
    advance(14.0f / 60.0f);
    EXPECT_EQ(node->getCurrent(0), wave);
    tick();  // 0.75 s
    EXPECT_EQ(node->getCurrent(0), idle);
    // Wave ends at the switch and not at its completion, and the old entry's end comes before the
    // new entry's start.
    EXPECT_EQ(events, (std::vector<std::string>{"start Wave@0", "complete Wave@0", "end Wave@0", "start Idle@0"}));

    // Behind a looping entry the queue waits for the loop's end.
    TrackEntry* drink = node->addAnimation(0, "Drink", false);
    advance(0.5f);
    EXPECT_EQ(node->getCurrent(0), idle);
    advance(0.5f);  // Idle's loop ends at 1 s
    EXPECT_EQ(node->getCurrent(0), drink);
}

TEST_F(SkeletonTest, AddingToAnEmptyTrackStartsAtOnceOrAfterTheDelay) {
    SkeletonAnimation* node = addTiny();
    ASSERT_NE(node, nullptr);
    TrackEntry* now = node->addAnimation(2, "Wave", false);
    EXPECT_EQ(node->getCurrent(2), now);
    // The entry is returned although it is still waiting. The track has no current entry until the
    // delay is over.
    TrackEntry* later = node->addAnimation(3, "Wave", false, 0.5f);
    EXPECT_EQ(node->getCurrent(3), nullptr);
    advance(0.5f);
    EXPECT_EQ(node->getCurrent(3), later);
    // A completed entry with nothing queued: a new one waits only for its own delay.
    advance(1.0f);
    TrackEntry* again = node->addAnimation(3, "Idle", true, 0.25f);
    advance(0.25f);
    EXPECT_EQ(node->getCurrent(3), again);
}

TEST_F(SkeletonTest, SettingAnAnimationEndsTheCurrentEntryAndDropsTheQueue) {
    SkeletonAnimation* node = addTiny();
    ASSERT_NE(node, nullptr);
    recordEvents(node);
    node->setAnimation(0, "Idle", true);
    node->addAnimation(0, "Wave", false);
    node->addAnimation(0, "Drink", false);
    // The running Idle gets its end event, but the queued Wave and Drink vanish without any, since
    // they never started.
    TrackEntry* drink = node->setAnimation(0, "Drink", false);
    EXPECT_EQ(drink->getNext(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"start Idle@0", "end Idle@0", "start Drink@0"}));  // no Wave
    EXPECT_EQ(node->setAnimation(0, "Dance", false), nullptr);  // unknown: nothing changes
    EXPECT_EQ(node->addAnimation(0, "Dance", false), nullptr);
    EXPECT_EQ(node->setAnimation(-1, "Wave", false), nullptr);
    // Valid tracks run from 0 to kMaxTracks - 1, so the limit itself is already out of range. A
    // refused call leaves the current entry alone.
    EXPECT_EQ(node->setAnimation(SkeletonAnimation::kMaxTracks, "Wave", false), nullptr);
    EXPECT_EQ(node->getCurrent(0), drink);
    EXPECT_TRUE(logged("animation not found: Dance"));

    node->setAnimation(1, "Wave", true);
    // Emptied here so that the list below holds only what clearTracks reports, which is one end
    // per track, lowest track first.
    events.clear();
    node->clearTracks();
    EXPECT_EQ(events, (std::vector<std::string>{"end Drink@0", "end Wave@1"}));
    EXPECT_EQ(node->getCurrent(0), nullptr);
    EXPECT_EQ(node->getCurrent(1), nullptr);
}

TEST_F(SkeletonTest, TimingDoesNotDependOnFrameLength) {
    SkeletonAnimation* byFrames = addTiny();
    SkeletonAnimation* oneStep = addTiny();
    ASSERT_TRUE(byFrames && oneStep);
    for (SkeletonAnimation* node : {byFrames, oneStep}) {
        node->setAnimation(0, "Wave", false);
        // With a second Wave after a short delay and then Drink, the 1.35 s span two switches and
        // a gap. That gives rounding or lost remainders a place to show.
        node->addAnimation(0, "Wave", false, 0.1f);
        node->addAnimation(0, "Drink", false);
    }
    // advance() moves the whole scene. The pause keeps this node at time zero while the other gets
    // its 81 frames.
    oneStep->pause();
    advance(1.35f);
    oneStep->resume();
    // One step has to do the work of all frames: finish Wave at 0.5, wait until 0.6, finish the
    // second Wave at 1.1 and hand the remaining 0.25 s to Drink. Dropping the remainder at a
    // switch would leave Drink too early.
    oneStep->update(1.35f);
    for (SkeletonAnimation* node : {byFrames, oneStep}) {
        TrackEntry* current = node->getCurrent(0);
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->getAnimationName(), "Drink");
        EXPECT_NEAR(current->getTrackTime(), 0.25f, 1e-3f);  // 1.35 - (0.5 + 0.1 + 0.5)
        // Drink fades the glass in over 0.25 s, so at this very time it is fully visible.
        EXPECT_NEAR(node->findSlot("Glass_1")->getAlpha(), 1.0f, 1e-3f);
    }
}

TEST_F(SkeletonTest, TimeScaleAndPausing) {
    SkeletonAnimation* node = addTiny();
    ASSERT_NE(node, nullptr);
    node->setTimeScale(2.0f);
    TrackEntry* wave = node->setAnimation(0, "Wave", false);
    // At double speed, 0.25 s of frames cover Wave's 0.5 s.
    advance(0.25f);
    EXPECT_TRUE(wave->isComplete());

    node->setTimeScale(1.0f);
    TrackEntry* idle = node->setAnimation(0, "Idle", true);
    node->pause();
    advance(0.5f);
    EXPECT_FLOAT_EQ(idle->getTrackTime(), 0.0f);
    node->resume();
    advance(0.5f);
    EXPECT_NEAR(idle->getTrackTime(), 0.5f, 1e-4f);
    // Off stage nothing advances either.
    node->retain();
    node->removeFromParent();
    advance(0.5f);
    EXPECT_NEAR(idle->getTrackTime(), 0.5f, 1e-4f);
    node->release();
}

TEST_F(SkeletonTest, BoneWorldTransformsFollowTheNodeScaleAndTheAnimation) {
    SkeletonAnimation* node = addTiny();
    ASSERT_NE(node, nullptr);
    const Bone* head = node->findBone("head");
    const Bone* arm = node->findBone("arm");
    // Positions add up along the chain of parents: the head is 20 + 40 = 60 high, and the arm is
    // 16 to the side and 20 + 30 = 50 high.
    EXPECT_TRUE(head->getWorldPosition().equals(Vec2(0, 60)));
    EXPECT_TRUE(arm->getWorldPosition().equals(Vec2(16, 50)));
    EXPECT_NEAR(arm->getWorldRotation(), -90.0f, 1e-3f);
    EXPECT_NEAR(arm->getWorldScaleX(), 1.0f, 1e-5f);
    // The arm's tip, 24 along its x axis, points straight down.
    EXPECT_TRUE(arm->localToWorld(Vec2(24, 0)).equals(Vec2(16, 26), 1e-3f));

    node->setAnimation(0, "Wave", false);
    // Halfway through Wave the arm has turned by half of the 90 degrees, from -90 to -45.
    advance(0.25f);
    EXPECT_NEAR(arm->getWorldRotation(), -45.0f, 1e-2f);
    node->setAnimation(0, "Drink", false);
    advance(0.75f);  // halfway: the arm is lifted by 6
    EXPECT_TRUE(arm->getWorldPosition().equals(Vec2(16, 56), 1e-3f));
    EXPECT_NEAR(arm->getWorldRotation(), -90.0f, 1e-3f);  // Wave no longer applies

    // Where a slot's bone is on screen: node space to world space.
    node->setPosition(100, 200);
    node->setScale(2.0f);
    // A bone's world position is relative to the node, not to the screen, so it needs this
    // conversion. The head at (0, 60) is doubled and then shifted by (100, 200), which gives (100,
    // 320).
    const Vec2 world = node->convertToWorldSpace(node->findSlot("head")->getBone()->getWorldPosition());
    EXPECT_TRUE(world.equals(Vec2(100, 320), 1e-3f));

    // The load scale multiplies positions but not rotations.
    SkeletonAnimation* big = addTiny(2.0f);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->findBone("head")->getWorldPosition().equals(Vec2(0, 120)));
    EXPECT_NEAR(big->findBone("arm")->getWorldRotation(), -90.0f, 1e-3f);
    EXPECT_EQ(big->getContentSize(), Size(128, 192));
}

TEST_F(SkeletonTest, SlotAlphaIsKeptUnlessAnAnimationKeysIt) {
    SkeletonAnimation* node = addTiny();
    ASSERT_NE(node, nullptr);
    Slot* head = node->findSlot("head");
    Slot* glass = node->findSlot("Glass_1");
    node->setAnimation(0, "Idle", true);
    // Idle has no key for this slot, so the value set by hand survives the updates.
    head->color.a = 0.0f;  // hidden by a caller
    advance(0.5f);
    EXPECT_FLOAT_EQ(head->getAlpha(), 0.0f);

    node->setAnimation(0, "Drink", false);
    // After 0.1 s of the 0.25 s fade the alpha is 0.1 / 0.25 = 0.4.
    advance(0.1f);  // fading in over 0.25 s
    EXPECT_NEAR(glass->getAlpha(), 0.4f, 1e-3f);
    // A change made by hand to a keyed slot lasts only until the next update, which writes the
    // fade's value again, by then a little above 0.4.
    glass->setAlpha(0.0f);
    tick();
    EXPECT_GT(glass->getAlpha(), 0.4f);  // the timeline wins on the next update
    // The setup pose also undoes changes made by callers: the head hidden above becomes visible
    // again.
    node->setSlotsToSetupPose();
    EXPECT_FLOAT_EQ(head->getAlpha(), 1.0f);
}

TEST_F(SkeletonTest, SkinsSwapAttachments) {
    SkeletonAnimation* node = addTiny();
    ASSERT_NE(node, nullptr);
    Slot* head = node->findSlot("head");
    EXPECT_EQ(head->getAttachmentName(), "head");
    EXPECT_TRUE(node->setSkin("sleepy"));
    EXPECT_EQ(head->getAttachmentName(), "head_sleepy");
    // The sleepy skin leaves this slot's attachment as it was, so switching skins must not clear
    // slots that the skin does not change.
    EXPECT_EQ(node->findSlot("body")->getAttachmentName(), "body");
    // An unknown skin is refused, and the one in use stays on.
    EXPECT_FALSE(node->setSkin("party"));
    EXPECT_EQ(node->getSkinName(), "sleepy");
    EXPECT_TRUE(node->setSkin("default"));
    EXPECT_EQ(head->getAttachmentName(), "head");
}

TEST_F(SkeletonTest, ListenersMayChangeTracksOrRemoveTheNode) {
    SkeletonAnimation* node = addTiny();
    ASSERT_NE(node, nullptr);
    recordEvents(node);
    // Restart from the complete listener: the restart's events follow the complete.
    int waves = 0;
    // Replaces the listener set by recordEvents, which is why these lines lack the "@0". The first
    // two completions restart Wave and the third does not, so the chain stops after three rounds.
    node->setCompleteListener([&](TrackEntry* e) {
        events.push_back("complete " + e->getAnimationName());
        if (e->getAnimationName() == "Wave" && ++waves < 3) node->setAnimation(0, "Wave", false);
    });
    node->setAnimation(0, "Wave", false);
    advance(2.0f);
    EXPECT_EQ(waves, 3);
    // Although setAnimation is called inside the listener, the end and start it causes are listed
    // after the complete that triggered them. The last Wave has no end, as it stays on its track.
    EXPECT_EQ(events, (std::vector<std::string>{"start Wave@0", "complete Wave", "end Wave@0", "start Wave@0",
                                                "complete Wave", "end Wave@0", "start Wave@0", "complete Wave"}));

    // A listener that removes the node from the scene (its last owner).
    WeakPtr<SkeletonAnimation> weak = node;
    // The plain pointer is deliberate: an owning one would keep the node alive through its own
    // listener. The removal happens during the node's own update, which has to finish without
    // touching freed memory.
    node->setCompleteListener([node](TrackEntry*) { node->removeFromParent(); });
    node->setAnimation(0, "Wave", false);
    advance(0.5f);
    EXPECT_FALSE(weak);
    // More frames after the removal check that the scene runs on without the node.
    advance(0.5f);
}

TEST_F(SkeletonTest, SharedDataServesSeveralNodes) {
    std::shared_ptr<SkeletonData> data = SkeletonData::createFromFiles("skeletons/tiny.json", "skeletons/tiny.atlas");
    ASSERT_NE(data, nullptr);
    // Both nodes are built from one SkeletonData. Their getSkeletonData() pointers are equal, yet
    // each animates its own bones.
    SkeletonAnimation* a = SkeletonAnimation::createWithData(data);
    SkeletonAnimation* b = SkeletonAnimation::createWithData(data);
    ASSERT_TRUE(a && b);
    scene()->addChild(a);
    scene()->addChild(b);
    a->setAnimation(0, "Idle", true);
    b->setAnimation(0, "Wave", false);
    advance(0.25f);
    EXPECT_NE(a->findBone("arm")->getWorldRotation(), b->findBone("arm")->getWorldRotation());
    EXPECT_EQ(a->getSkeletonData(), b->getSkeletonData());
    // Gives up the test's share, and the next line takes the first node off the scene. From here
    // the data has to live through the second node.
    data.reset();
    a->removeFromParent();
    advance(0.25f);  // b keeps its own share
    // Two steps of 0.25 s add up to Wave's 0.5 s, so the entry has completed using the shared
    // data.
    EXPECT_TRUE(b->getCurrent(0)->isComplete());
}

}  // namespace
