// Skeleton helpers, the skeleton actions and the sprite that follows a bone.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "actions/Actions.h"
#include "base/Ref.h"
#include "core/CustomActions.h"
#include "core/SkeletonHelpers.h"
#include "core/SkeletonSprite.h"
#include "platform/Seams.h"
#include "scene/Sprite.h"
#include "skeleton/SkeletonAnimation.h"

namespace ektest {
namespace {

// body at (10, 20); arm on it at (5, 0), turned 30 degrees, 1.5 wide; Lift raises the arm by 10.
const char* const kSkeleton = R"({
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "x": 10, "y": 20 },
    { "name": "arm", "parent": "body", "x": 5, "rotation": 30, "scaleX": 1.5 }
  ],
  "slots": [
    { "name": "Hair", "bone": "body" },
    { "name": "Glass_1", "bone": "arm", "alpha": 0 },
    { "name": "Glass_2", "bone": "arm" },
    { "name": "Baby_Images/Drop_1", "bone": "body" },
    { "name": "Baby_Images/Bottle", "bone": "body" },
    { "name": "Juice_Cup", "bone": "body" },
    { "name": "on tummy img 2", "bone": "body" },
    { "name": "Straw", "bone": "body" },
    { "name": "Drop_Mom_1", "bone": "body" },
    { "name": "Drop_Mom_4", "bone": "body" },
    { "name": "uppart", "bone": "body" },
    { "name": "back-part", "bone": "body" },
    { "name": "cap", "bone": "body" },
    { "name": "capsule", "bone": "body" }
  ],
  "animations": [
    { "name": "Idle", "duration": 1.0 },
    { "name": "Tap1", "duration": 0.5 },
    { "name": "Tap2", "duration": 0.75 },
    { "name": "Tap3", "duration": 0.25 },
    { "name": "Lift", "duration": 1.0,
      "bones": { "arm": { "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 1, "x": 0, "y": 10 } ] } } }
  ]
})";

class SkeletonHelpersTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The atlas has a page header and no regions, so the slots exist without pictures; these
        // tests need only their names, bones and alpha.
        auto atlas = ek::Atlas::createFromText("tiny.png\nsize: 64, 32\n", "");
        data = ek::SkeletonData::createFromJson(kSkeleton, atlas);
        ASSERT_NE(data, nullptr);
        skeleton = ek::SkeletonAnimation::createWithData(data);
        // The node is moved and scaled so that a position in the skeleton and one in the world
        // differ and cannot be mistaken for each other.
        skeleton->setPosition(100, 200);
        skeleton->setScale(2.0f);
        scene()->addChild(skeleton);
    }
    // Every draw of arc4random gives `value`.
    static void randomGives(uint32_t value) {
        // The helpers take the draw modulo the number of names, so a test picks the name by its
        // index. The value holds until the next call replaces it.
        ek::Random::setSource({[value] { return value; }, {}, {}, {}});
    }
    // Names on a track: the current entry and those queued after it.
    std::vector<std::string> track(int index) const {
        std::vector<std::string> names;
        // An empty track gives an empty list. Entries that have finished are no longer reached
        // from the current one, so the list shrinks as time passes.
        for (ek::TrackEntry* e = skeleton->getCurrent(index); e; e = e->getNext()) {
            names.push_back(e->getAnimationName());
        }
        return names;
    }
    // The slot is used without a check, so the name must be one of those in kSkeleton.
    float alpha(const char* slot) const { return skeleton->findSlot(slot)->getAlpha(); }

    // The test keeps shared ownership of the data, while the node below belongs to the scene:
    // after removeFromParent() the plain pointer may no longer be used.
    std::shared_ptr<ek::SkeletonData> data;
    ek::SkeletonAnimation* skeleton = nullptr;
};

// --- making nodes ---

TEST_F(SkeletonHelpersTest, FromFilesTheFirstAnimationPlaysOnceOnTrackOne) {
    ek::Node* parent = ek::Node::create();
    scene()->addChild(parent);
    ek::SkeletonAnimation* node = createSkeletonAnimation(parent, "skeletons/tiny.json",
                                                          "skeletons/tiny.atlas", 0.5f, ek::Vec2(30, 40), 7);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), parent);
    EXPECT_EQ(node->getLocalZOrder(), 7);
    EXPECT_EQ(node->getPosition(), ek::Vec2(30, 40));
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
    ASSERT_NE(node->getCurrent(1), nullptr);
    EXPECT_EQ(node->getCurrent(1)->getAnimationName(), "Idle");
    EXPECT_FALSE(node->getCurrent(1)->getLoop());
    EXPECT_EQ(node->getCurrent(0), nullptr);

    // The overload with a Vec2 for the scale sets the two axes apart; the one above takes a single
    // factor for both.
    ek::SkeletonAnimation* wide = createSkeletonAnimation(
        parent, "skeletons/tiny.json", "skeletons/tiny.atlas", ek::Vec2(0.5f, 2.0f), ek::Vec2(1, 2), 3);
    ASSERT_NE(wide, nullptr);
    EXPECT_FLOAT_EQ(wide->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(wide->getScaleY(), 2.0f);

    EXPECT_EQ(
        createSkeletonAnimation(parent, "skeletons/none.json", "skeletons/tiny.atlas", 1.0f, ek::Vec2(), 0),
        nullptr);
    // Two children, from the two calls that worked: the failed load returned null and left nothing
    // under the parent.
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(SkeletonHelpersTest, OnSharedDataIdleLoopsOnTrackZero) {
    ek::SkeletonAnimation* node = createSkeletonAnimationWithData(scene(), data, 1.5f, ek::Vec2(5, 6), 2);
    ASSERT_NE(node, nullptr);
    // The node points at the same data object instead of loading or copying its own, which lets
    // several nodes share one skeleton.
    EXPECT_EQ(node->getSkeletonData(), data.get());
    EXPECT_EQ(node->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    ASSERT_NE(node->getCurrent(0), nullptr);
    EXPECT_EQ(node->getCurrent(0)->getAnimationName(), "Idle");
    EXPECT_TRUE(node->getCurrent(0)->getLoop());
}

TEST_F(SkeletonHelpersTest, CreateSkeletonHandsItsReferenceToTheCaller) {
    ek::SkeletonAnimation* node = CreateSkeleton("skeletons/tiny");
    ASSERT_NE(node, nullptr);
    // A weak handle watches the node without adding to its count. The node outlives the draining
    // of the pool with a count of 1, which belongs to the caller, so a caller that neither
    // releases it nor hands it on leaks it.
    ek::WeakPtr<ek::SkeletonAnimation> handle(node);
    tick();  // the pool drains
    ASSERT_TRUE(handle);
    EXPECT_EQ(node->getReferenceCount(), 1u);
    EXPECT_EQ(node->getParent(), nullptr);
    node->release();
    EXPECT_FALSE(handle);
    EXPECT_EQ(CreateSkeleton("skeletons/none"), nullptr);
}

// --- playing ---

TEST_F(SkeletonHelpersTest, PlayingAndReadingAnimations) {
    skeleton->setAnimation(0, "Idle", true);
    setAnimation(skeleton, "Tap1");
    setAnimation(skeleton, "Tap2");
    // The second call replaces Tap1 instead of queueing behind it, and Idle on track 0 is left
    // running.
    EXPECT_EQ(track(1), std::vector<std::string>{"Tap2"});
    EXPECT_FALSE(skeleton->getCurrent(1)->getLoop());
    EXPECT_TRUE(CompareRunningAnimation(skeleton, "Idle"));
    EXPECT_FALSE(CompareRunningAnimation(skeleton, "Tap2"));  // track 1 does not count
    // The whole name has to match; a beginning such as Idl is not enough.
    EXPECT_FALSE(CompareRunningAnimation(skeleton, "Idl"));

    EXPECT_FLOAT_EQ(GetAnimationDuration(skeleton, "Tap2"), 0.75f);
    EXPECT_FLOAT_EQ(getAnimationDuration(skeleton, "Tap3"), 0.25f);
    // An unknown animation has duration 0, so a delay built from it ends at once.
    EXPECT_FLOAT_EQ(GetAnimationDuration(skeleton, "Dance"), 0.0f);
    EXPECT_EQ(GetRandomTapAnimation(skeleton), "NOTFOUND");
}

// The calls without a result pass by not crashing. The others return a neutral value: false, 0,
// the point (0, 0) or null.
TEST_F(SkeletonHelpersTest, NullSkeletonsAreLeftAlone) {
    setAnimation(nullptr, "Tap1");
    HideSlot(nullptr, "Hair");
    HideUnusedSlot(nullptr);
    RandomAnimation(nullptr, {"Tap1", "Tap2"});
    PrintAllSlots(nullptr);
    EXPECT_FALSE(CompareRunningAnimation(nullptr, "Idle"));
    EXPECT_FLOAT_EQ(GetAnimationDuration(nullptr, "Tap1"), 0.0f);
    EXPECT_EQ(getSlotPosition(nullptr, "Hair"), ek::Vec2(0, 0));
    EXPECT_EQ(createSkeletonAnimationWithData(scene(), nullptr, 1.0f, ek::Vec2(), 0), nullptr);
}

TEST_F(SkeletonHelpersTest, RandomLoopQueuesARandomNameThenTheFirstTwo) {
    randomGives(5);  // 5 % 3: the third name
    RandomAnimation(skeleton, {"Tap1", "Tap2", "Tap3"});
    tick();
    // One pass queues three entries: the drawn name, then the first two of the list whatever was
    // drawn. With a draw of 5 that is index 2, Tap3, followed by Tap1 and Tap2.
    EXPECT_EQ(track(1), (std::vector<std::string>{"Tap3", "Tap1", "Tap2"}));
    // While entries wait on the track the loop adds nothing.
    advance(0.45f);
    // Tap3 lasts 0.25 s and Tap1 runs until 0.75 s, so at about 0.45 s Tap1 plays and Tap2 still
    // waits.
    EXPECT_EQ(track(1), (std::vector<std::string>{"Tap1", "Tap2"}));
    // Once the last one plays alone, the next pass queues three more behind it.
    advance(0.6f);
    // At about 1.05 s Tap2 plays alone, from 0.75 s to 1.5 s. The draw is still 5, so the three
    // names added are the same as before; adding them early leaves no gap on the track.
    EXPECT_EQ(track(1), (std::vector<std::string>{"Tap2", "Tap3", "Tap1", "Tap2"}));
    EXPECT_EQ(skeleton->getNumberOfRunningActions(), 1u);
}

// The random loop needs two names, since it queues the first two after the drawn one. With too few
// names no action is started at all, so nothing goes on polling the skeleton.
TEST_F(SkeletonHelpersTest, RandomLoopsNeedEnoughNames) {
    RandomAnimation(skeleton, {"Tap1"});
    RandomAnimation(skeleton, {});
    RandomAnimationInSequence(skeleton, {});
    advance(0.5f);
    EXPECT_EQ(skeleton->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(track(1).empty());
}

TEST_F(SkeletonHelpersTest, SequenceLoopQueuesEveryNameInOrder) {
    RandomAnimationInSequence(skeleton, {"Tap3", "Tap1", "Tap2"});
    tick();
    EXPECT_EQ(track(1), (std::vector<std::string>{"Tap3", "Tap1", "Tap2"}));
    advance(0.5f);
    // By 0.5 s Tap3 is over and Tap1, which ends at 0.75 s, is playing. No second round has been
    // added, as Tap2 still waits.
    EXPECT_EQ(track(1), (std::vector<std::string>{"Tap1", "Tap2"}));
}

TEST_F(SkeletonHelpersTest, ToolAnimationKeepsFurtherTapsOutUntilItEnds) {
    ek::Sprite* tool = ek::Sprite::create();
    scene()->addChild(tool);
    skeleton->setAnimation(0, "Idle", true);
    RandomAnimation(skeleton, {"Tap1", "Tap3"});
    // 1 % 2 picks the second name, Tap2. The call must also stop the loop started above, or that
    // loop would queue its own names behind the tool's animation.
    randomGives(1);
    RandomToolAnimation(tool, skeleton, {"Tap1", "Tap2"});
    EXPECT_EQ(skeleton->getCurrent(0), nullptr);           // tracks cleared
    EXPECT_EQ(skeleton->getNumberOfRunningActions(), 0u);  // the loop stopped
    EXPECT_EQ(track(1), std::vector<std::string>{"Tap2"});
    ek::TrackEntry* playing = skeleton->getCurrent(1);

    // The draw now points at Tap1, so a tap that got through would change the name on the track.
    randomGives(0);
    advance(0.5f);
    RandomToolAnimation(tool, skeleton, {"Tap1", "Tap2"});
    // The entry itself is compared as well as its name, which would also catch Tap2 being started
    // over.
    EXPECT_EQ(skeleton->getCurrent(1), playing);
    EXPECT_EQ(track(1), std::vector<std::string>{"Tap2"});
    advance(0.25f);  // the 0.75 s of Tap2 are over
    // The lock is an action on the tool that lasts as long as the chosen animation. Once it has
    // ended, the next tap is taken. Stopping the tool's actions early would lift the lock early
    // too.
    EXPECT_EQ(tool->getNumberOfRunningActions(), 0u);
    RandomToolAnimation(tool, skeleton, {"Tap1", "Tap2"});
    EXPECT_EQ(track(1), std::vector<std::string>{"Tap1"});

    // No names: nothing to pick, nothing changes.
    tool->stopAllActions();
    RandomToolAnimation(tool, skeleton, {});
    EXPECT_EQ(track(1), std::vector<std::string>{"Tap1"});
    EXPECT_EQ(tool->getNumberOfRunningActions(), 0u);
}

// --- slots ---

TEST_F(SkeletonHelpersTest, HidingAndShowingSlotsByNameAndByPart) {
    // An unknown name changes no slot. Glass_1 is the exception in the loop because the skeleton's
    // data already starts it at alpha 0.
    HideSlot(skeleton, "nose");
    for (const ek::Slot& slot : skeleton->getSlots()) {
        EXPECT_FLOAT_EQ(slot.getAlpha(), slot.getName() == "Glass_1" ? 0.0f : 1.0f) << slot.getName();
    }
    HideSlot(skeleton, "Hair");
    EXPECT_FLOAT_EQ(alpha("Hair"), 0.0f);
    ShowSlot(skeleton, "Glass_1");
    EXPECT_FLOAT_EQ(alpha("Glass_1"), 1.0f);

    // The part may stand anywhere in the name: Drop matches Baby_Images/Drop_1 as well as
    // Drop_Mom_1. Showing by Mom then brings back just the slots that contain it, and
    // Baby_Images/Drop_1 stays hidden.
    HideSlotInGroup(skeleton, "Drop");
    EXPECT_FLOAT_EQ(alpha("Baby_Images/Drop_1"), 0.0f);
    EXPECT_FLOAT_EQ(alpha("Drop_Mom_1"), 0.0f);
    EXPECT_FLOAT_EQ(alpha("Drop_Mom_4"), 0.0f);
    EXPECT_FLOAT_EQ(alpha("Baby_Images/Bottle"), 1.0f);
    ShowSlotInGroup(skeleton, "Mom");
    EXPECT_FLOAT_EQ(alpha("Drop_Mom_1"), 1.0f);
    EXPECT_FLOAT_EQ(alpha("Baby_Images/Drop_1"), 0.0f);
    HideSlotSubStr(skeleton, "Glass");
    EXPECT_FLOAT_EQ(alpha("Glass_1"), 0.0f);
    EXPECT_FLOAT_EQ(alpha("Glass_2"), 0.0f);
}

TEST_F(SkeletonHelpersTest, UnusedAttachmentsOfTheMothersAreHidden) {
    HideUnusedSlot(skeleton);
    for (const ek::Slot& slot : skeleton->getSlots()) {
        // The slot capsule is there to show that cap is compared as a whole name and not as a
        // part. Hair stands for an ordinary slot that must stay visible.
        const bool kept = slot.getName() == "Hair" || slot.getName() == "capsule";
        EXPECT_FLOAT_EQ(slot.getAlpha(), kept ? 1.0f : 0.0f) << slot.getName();
    }
}

TEST_F(SkeletonHelpersTest, SlotPositionIsItsBoneInWorldCoordinates) {
    // The bones get their place in the skeleton during an update, so a frame has to pass before
    // they are read.
    tick();
    // arm at (15, 20) in the node, the node at (100, 200) scaled 2.
    EXPECT_TRUE(getSlotPosition(skeleton, "Glass_1").equals(ek::Vec2(130, 240), 1e-3f));
    // Hair sits on the body at (10, 20), so 100 + 10 x 2 = 120 and 200 + 20 x 2 = 240. An unknown
    // slot gives (0, 0), which a caller cannot tell from a real position there.
    EXPECT_TRUE(getSlotPosition(skeleton, "Hair").equals(ek::Vec2(120, 240), 1e-3f));
    EXPECT_EQ(getSlotPosition(skeleton, "nose"), ek::Vec2(0, 0));
}

TEST_F(SkeletonHelpersTest, PrintersWriteOneLinePerItem) {
    tick();
    PrintAllAnimation(skeleton);
    PrintAllSlotName(skeleton);
    PrintAllBoneName(skeleton);
    PrintAllBonesPosition(skeleton);
    EXPECT_TRUE(logged("Tap2,0.750000"));
    EXPECT_TRUE(logged("Slot Name:: on tummy img 2"));
    EXPECT_TRUE(logged("Bone Name:: arm"));
    // This is the arm's place within the skeleton, 10 + 5 and 20, without the node's position and
    // scale; in the world it would be (130, 240).
    EXPECT_TRUE(logged("X:15.000000,Y:20.000000"));
}

// --- skeleton actions ---

TEST_F(SkeletonHelpersTest, SlotFadesFollowTheirProgress) {
    skeleton->runAction(FadeInSlot::create(1.0f, "Glass_1"));
    advance(0.5f);
    // The tolerance allows for time moving in whole frames, which need not land exactly on the
    // middle of the fade.
    EXPECT_NEAR(alpha("Glass_1"), 0.5f, 0.02f);
    advance(0.5f);
    EXPECT_FLOAT_EQ(alpha("Glass_1"), 1.0f);

    char name[16];
    std::strcpy(name, "Hair");
    skeleton->runAction(FadeOutSlot::create(0.5f, name));
    // The buffer changes before the action has taken a step. Had the action kept the pointer, it
    // would fade Glass_1 and leave Hair at 1.
    std::strcpy(name, "Glass_1");  // the action keeps its own copy
    advance(0.5f);
    EXPECT_FLOAT_EQ(alpha("Hair"), 0.0f);
    EXPECT_FLOAT_EQ(alpha("Glass_1"), 1.0f);
}

TEST_F(SkeletonHelpersTest, SlotFadesLeaveOtherTargetsAlone) {
    ek::Sprite* plain = ek::Sprite::create();
    scene()->addChild(plain);
    // The action runs on a plain sprite, which has no slots, and must pass without touching its
    // opacity. The other one names a slot that the skeleton lacks.
    plain->runAction(FadeInSlot::create(0.2f, "Glass_1"));
    skeleton->runAction(FadeOutSlot::create(0.2f, "nose"));
    advance(0.3f);
    EXPECT_EQ(plain->getOpacity(), 255);
    EXPECT_FLOAT_EQ(alpha("Glass_1"), 0.0f);
    EXPECT_FLOAT_EQ(alpha("Hair"), 1.0f);

    FadeInSlot* fade = FadeInSlot::create(0.4f, "Hair");
    // The reverse of a slot fade-in is the engine's own FadeOut with the same duration. It holds
    // no slot name, so it acts on the node it runs on.
    auto* back = dynamic_cast<ek::FadeOut*>(fade->reverse());
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 0.4f);
    ASSERT_NE(dynamic_cast<ek::FadeOut*>(FadeOutSlot::create(0.3f, "Hair")->reverse()), nullptr);
    FadeInSlot* copy = fade->clone();
    EXPECT_EQ(copy->getSlotName(), "Hair");
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.4f);
}

TEST_F(SkeletonHelpersTest, AnimationActionsQueueOrSetOnTrackZeroAtTheirStep) {
    skeleton->setAnimation(0, "Idle", true);
    ek::Node* driver = ek::Node::create();
    scene()->addChild(driver);
    char name[8];
    std::strcpy(name, "Tap1");
    driver->runAction(
        ek::Sequence::create(ek::DelayTime::create(0.5f), AddAnimationAction::create(skeleton, name, true)));
    // The name is overwritten while the delay still runs; Tap1 turning up on the track later shows
    // that the action copied it.
    std::strcpy(name, "Tap3");
    advance(0.45f);
    EXPECT_EQ(track(0), std::vector<std::string>{"Idle"});
    advance(0.05f);
    // Adding queues Tap1 behind Idle, while the set action further down throws away both and
    // leaves Tap2 alone.
    EXPECT_EQ(track(0), (std::vector<std::string>{"Idle", "Tap1"}));
    EXPECT_TRUE(skeleton->getCurrent(0)->getNext()->getLoop());

    driver->runAction(SetAnimationAction::create(skeleton, "Tap2", false));
    tick();
    EXPECT_EQ(track(0), std::vector<std::string>{"Tap2"});
    EXPECT_FALSE(skeleton->getCurrent(0)->getLoop());

    // Created without a skeleton, the action gets its real target, name and loop flag from a
    // second init before it runs.
    AddAnimationAction* again = AddAnimationAction::create(nullptr, "x", false);
    EXPECT_TRUE(again->initWithAniamtion(skeleton, "Tap3", false));
    driver->runAction(again);
    tick();
    EXPECT_EQ(track(0), (std::vector<std::string>{"Tap2", "Tap3"}));
}

TEST_F(SkeletonHelpersTest, AnAnimationActionWhoseSkeletonIsGoneDoesNothing) {
    ek::WeakPtr<ek::SkeletonAnimation> handle(skeleton);
    ek::Node* driver = ek::Node::create();
    scene()->addChild(driver);
    driver->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                           SetAnimationAction::create(skeleton, "Tap1", true),
                                           AddAnimationAction::create(skeleton, "Tap2", true)));
    // One frame starts the sequence while the skeleton still exists; it is destroyed during the
    // delay, before either animation action has its turn.
    tick();
    skeleton->removeFromParent();  // not retained by the actions
    tick();
    EXPECT_FALSE(handle);
    advance(0.6f);
    // Both actions finish without effect, so the sequence comes to its end instead of hanging on
    // the missing skeleton.
    EXPECT_EQ(driver->getNumberOfRunningActions(), 0u);
}

// --- SkeletonSprite ---

TEST_F(SkeletonHelpersTest, ASkeletonSpriteFollowsItsBone) {
    SkeletonSprite* glass = SkeletonSprite::create("IndicationHand.png", skeleton);
    ASSERT_NE(glass, nullptr);
    // create() adds the sprite to the skeleton itself, so bone positions can be used as they are,
    // in the parent's coordinates.
    EXPECT_EQ(glass->getParent(), skeleton);
    EXPECT_EQ(glass->getSkeletonNode(), skeleton);
    glass->AttachBone("arm", 3, 4);
    ASSERT_NE(glass->GetBone(), nullptr);
    tick();
    // The arm is at (15, 20) and the offset (3, 4) is simply added, giving (18, 24); it is not
    // turned by the bone's 30 degrees or stretched by its 1.5.
    EXPECT_TRUE(glass->getPosition().equals(ek::Vec2(18, 24), 1e-3f));
    // The sign changes because a bone turns counterclockwise for positive angles and a node
    // clockwise.
    EXPECT_NEAR(glass->getRotation(), -30.0f, 1e-3f);
    EXPECT_NEAR(glass->getScaleX(), 1.5f, 1e-3f);
    EXPECT_NEAR(glass->getScaleY(), 1.0f, 1e-3f);

    skeleton->setAnimation(0, "Lift", false);
    advance(1.0f);
    // At its end Lift has raised the arm by 10, so the sprite goes from y 24 to 34 without being
    // attached again.
    EXPECT_TRUE(glass->getPosition().equals(ek::Vec2(18, 34), 1e-3f));

    // The extra values are added to the bone's: scale 1.5 + 0.5 = 2 and 1 - 0.25 = 0.75, rotation
    // -30 + 10 = -20.
    glass->AttachBone("arm", 0, 0, 0.5f, -0.25f, 10.0f);
    // This stops the position alone; rotation and scale still follow the bone, as the checks below
    // show.
    glass->CanUpdatePosition(false);
    glass->setPosition(1, 1);
    tick();
    EXPECT_EQ(glass->getPosition(), ek::Vec2(1, 1));
    EXPECT_NEAR(glass->getRotation(), -20.0f, 1e-3f);
    EXPECT_NEAR(glass->getScaleX(), 2.0f, 1e-3f);
    EXPECT_NEAR(glass->getScaleY(), 0.75f, 1e-3f);
}

TEST_F(SkeletonHelpersTest, ASkeletonSpriteWithoutABoneOrAPictureStaysPut) {
    EXPECT_EQ(SkeletonSprite::create("missing.png", skeleton), nullptr);
    // The failed create() must not leave a half-made child on the skeleton.
    EXPECT_EQ(skeleton->getChildrenCount(), 0u);
    SkeletonSprite* sprite = SkeletonSprite::create("IndicationHand.png", ek::Rect(0, 0, 10, 10), skeleton);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), ek::Size(10, 10));
    sprite->setPosition(7, 8);
    tick();
    EXPECT_EQ(sprite->getPosition(), ek::Vec2(7, 8));
    char bone[8];
    std::strcpy(bone, "nose");
    sprite->AttachBone(bone);
    // The buffer now names a bone that does exist. If the sprite had kept the pointer, it would
    // find the arm and move there.
    std::strcpy(bone, "arm");
    EXPECT_EQ(sprite->getBoneName(), "nose");
    EXPECT_EQ(sprite->GetBone(), nullptr);
    tick();
    EXPECT_EQ(sprite->getPosition(), ek::Vec2(7, 8));
}

TEST_F(SkeletonHelpersTest, ASkeletonSpriteDoesNotKeepItsSkeletonAlive) {
    ek::WeakPtr<ek::SkeletonAnimation> handle(skeleton);
    // The sprite is a child of the skeleton and would go with it, so the test holds its own
    // reference to look at it afterwards.
    ek::RefPtr<SkeletonSprite> glass(SkeletonSprite::create("IndicationHand.png", skeleton));
    ASSERT_TRUE(glass);
    glass->AttachBone("arm");
    tick();
    skeleton->removeFromParent();
    tick();
    EXPECT_FALSE(handle);
    EXPECT_EQ(glass->getSkeletonNode(), nullptr);
    EXPECT_EQ(glass->GetBone(), nullptr);
    const ek::Vec2 before = glass->getPosition();
    // With its parent gone the sprite is in no running scene, so the test calls update() by hand.
    // It has to notice the lost skeleton and leave the position alone.
    glass->update(1.0f / 60.0f);
    EXPECT_EQ(glass->getPosition(), before);
}

}  // namespace
}  // namespace ektest
