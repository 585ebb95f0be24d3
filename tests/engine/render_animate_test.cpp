/*
 * Steps Animate actions on a sprite by hand and checks which sprite frame it shows. The fixture
 * gives each test four frames on one texture and a sprite in the scene starting on frame 0; tests
 * run an action, move time with tick or advance, and compare shown() with an index. As the
 * animations on that sprite use frames 1 to 3, a 0 means that nothing was shown yet or that the
 * original came back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "actions/Animate.h"
#include "render/Animation.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Sprite.h"

namespace {

using ek::Animate;
using ek::Animation;
using ek::Rect;
using ek::Sprite;
using ek::SpriteFrame;

// Four 8 x 8 frames side by side on one texture, registered as "F0.png" .. "F3.png".
class AnimateTest : public ektest::EngineTest {
protected:
    // The base SetUp runs first, before the fixture creates its texture and asks for scene(). All
    // pixels are the same white, so the frames differ only by their rectangles: frame 2 starts at
    // x = 16.
    void SetUp() override {
        EngineTest::SetUp();
        std::vector<unsigned char> pixels(32 * 8 * 4, 255);
        texture = ek::Texture2D::createWithData(pixels.data(), 32, 8);
        ASSERT_NE(texture, nullptr);
        for (int i = 0; i < 4; ++i) {
            frames[i] = SpriteFrame::createWithTexture(texture, Rect(8.0f * i, 0, 8, 8));
            ek::SpriteFrameCache::getInstance()->addSpriteFrame(frames[i], "F" + std::to_string(i) + ".png");
        }
        sprite = Sprite::createWithSpriteFrame(frames[0]);
        scene()->addChild(sprite);
    }

    // Which of the four frames the sprite shows (-1 for none of them).
    int shown() const {
        for (int i = 0; i < 4; ++i) {
            if (sprite->isFrameDisplayed(frames[i])) return i;
        }
        return -1;
    }

    // Raw pointers own nothing, so the fixture itself does not keep these objects alive.
    ek::Texture2D* texture = nullptr;
    SpriteFrame* frames[4] = {};
    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, ShowsEachFrameAtItsTimeAndKeepsTheLast) {
    Animation* animation = Animation::createWithSpriteFrames({frames[1], frames[2], frames[3]}, 0.5f);
    ASSERT_NE(animation, nullptr);
    EXPECT_FLOAT_EQ(animation->getDuration(), 1.5f);
    Animate* animate = Animate::create(animation);
    ASSERT_NE(animate, nullptr);
    sprite->runAction(animate);
    EXPECT_EQ(shown(), 0);  // nothing changes before the first step

    tick(0.1f);
    EXPECT_EQ(shown(), 1);
    // Each frame lasts 0.5 s, so frame k of the list starts at k * 0.5: 0.6 s falls in the second
    // and 1.1 s in the third.
    tick(0.5f);  // 0.6 s
    EXPECT_EQ(shown(), 2);
    tick(0.5f);  // 1.1 s
    EXPECT_EQ(shown(), 3);
    tick(1.0f);  // done
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shown(), 3);
}

TEST_F(AnimateTest, LoopsStartEachPassFromTheFirstFrame) {
    // Two frames of 0.5 s played three times last 3 s.
    Animation* animation = Animation::createWithSpriteFrames({frames[1], frames[2]}, 0.5f, 3);
    sprite->runAction(Animate::create(animation));
    // The sums are 0.25, 0.75, 1.25, 1.75 and 2.25 s, the middle of each frame, so rounding at a
    // boundary cannot change the result. The last tick goes to 3.25 s, past the end.
    const float times[] = {0.25f, 0.5f, 0.5f, 0.5f, 0.5f};
    const int expected[] = {1, 2, 1, 2, 1};
    for (int i = 0; i < 5; ++i) {
        tick(times[i]);
        EXPECT_EQ(shown(), expected[i]) << "step " << i;
    }
    tick(1.0f);
    EXPECT_EQ(shown(), 2);
}

TEST_F(AnimateTest, MissingFramesAreSkipped) {
    ek::SpriteFrameCache* cache = ek::SpriteFrameCache::getInstance();
    Animation* animation = Animation::create();
    animation->addSpriteFrame(cache->getSpriteFrameByName("F1.png"));
    animation->addSpriteFrame(cache->getSpriteFrameByName("Missing.png"));  // null: skipped
    animation->addSpriteFrameWithFile("no-such-picture.png");               // skipped too
    animation->addSpriteFrame(cache->getSpriteFrameByName("F3.png"));
    animation->setDelayPerUnit(0.5f);
    // Skipped frames leave no gap: F3 takes the second slot and appears from 0.5 s.
    ASSERT_EQ(animation->getFrames().size(), 2u);

    sprite->runAction(Animate::create(animation));
    tick(0.1f);
    EXPECT_EQ(shown(), 1);
    tick(0.5f);
    EXPECT_EQ(shown(), 3);
    advance(1.0f);
    EXPECT_EQ(shown(), 3);
}

TEST_F(AnimateTest, EmptyAnimationAndOddTargetsDoNothingHarmful) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);

    Animation* empty = Animation::create();
    sprite->runAction(Animate::create(empty));
    // Without frames there is no duration, so a single step ends the action and leaves the picture
    // alone.
    tick();
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // A plain node has no frame to set; the action must still run out its 0.1 s and be removed.
    ek::Node* plain = ek::Node::create();
    scene()->addChild(plain);
    plain->runAction(Animate::create(Animation::createWithSpriteFrames({frames[1]}, 0.1f)));
    advance(0.5f);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, RestoreOriginalFrameOnEndAndOnStop) {
    // Held across frames: the pool drains between the two runs.
    ek::RefPtr<Animation> animation = Animation::createWithSpriteFrames({frames[1], frames[2]}, 0.2f);
    // Without this the sprite would keep the last frame, as in the first test.
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation.get()));
    tick(0.1f);
    EXPECT_EQ(shown(), 1);
    advance(1.0f);
    EXPECT_EQ(shown(), 0);

    ek::Action* running = sprite->runAction(Animate::create(animation.get()));
    // 0.3 s is in the second frame of a 0.4 s run, so the stop comes midway and must restore frame
    // 0 just as a normal end does.
    tick(0.3f);
    EXPECT_EQ(shown(), 2);
    sprite->stopAction(running);
    EXPECT_EQ(shown(), 0);
}

TEST_F(AnimateTest, UnitsWeightFramesAndReverseAndCloneReplay) {
    // Units are multiplied by the delay: (3 + 1) * 0.25 = 1 s, and frame 1 holds until 0.75 s. The
    // ticks land on either side, at 0.7 and 0.8 s.
    std::vector<ek::AnimationFrame*> list = {ek::AnimationFrame::create(frames[1], 3.0f),
                                             ek::AnimationFrame::create(frames[2], 1.0f)};
    ek::RefPtr<Animation> animation = Animation::create(list, 0.25f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 1.0f);
    sprite->runAction(Animate::create(animation.get()));
    tick(0.7f);  // frame 1 holds three quarters of the time
    EXPECT_EQ(shown(), 1);
    tick(0.1f);
    EXPECT_EQ(shown(), 2);

    Animate* reversed = Animate::create(animation.get())->reverse();
    ASSERT_NE(reversed, nullptr);
    // The forward run is only at 0.8 of 1 s; left running, it would set the same sprite's frame as
    // the reversed one.
    sprite->stopAllActions();
    sprite->runAction(reversed);
    // Weights travel with their frames: reversed, frame 2 comes first and lasts 0.25 s, so it
    // still shows at 0.1 s.
    tick(0.1f);
    EXPECT_EQ(shown(), 2);
    advance(1.0f);
    EXPECT_EQ(shown(), 1);

    Animate* copy = Animate::create(animation.get())->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getDuration(), 1.0f);
}

TEST_F(AnimateTest, AnimationCacheKeepsNamedAnimations) {
    ek::AnimationCache* cache = ek::AnimationCache::getInstance();
    Animation* animation = Animation::createWithSpriteFrames({frames[1]}, 0.1f);
    cache->addAnimation(animation, "FB_Load");
    cache->addAnimation(nullptr, "Nothing");
    tick();  // the pool drains: the cache keeps it alive
    // Compares pointers, so the cache must return the same object and not a copy.
    EXPECT_EQ(cache->getAnimation("FB_Load"), animation);
    EXPECT_EQ(cache->getAnimation("Nothing"), nullptr);
    cache->removeAnimation("FB_Load");
    EXPECT_EQ(cache->getAnimation("FB_Load"), nullptr);
}

}  // namespace
