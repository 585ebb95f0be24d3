/*
 * Checks how the sprite and animation classes find a picture by its name, and how each MSSprite
 * keeps a rest scale in a registry shared by all of them. The fixture plants pictures that exist
 * in just one place, so the texture a sprite ends up with shows which step of the lookup found it,
 * and the log shows which step failed. The registry tests work on two globals: SpriteUniqueID,
 * which holds the last id given out, and SpriteUniqueDetail, which maps an id to its scales. Both
 * outlive a single test, so the fixture resets the globals before and after each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EngineFixture.h"
#include "actions/Actions.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/SC9Sprite.h"
#include "core/TPAnimation.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "storage/FileUtils.h"

namespace {

// Pictures in all three places of the lookup: a frame that is no file, a shipped file, and a file
// only in the writable folder (a delivered asset pack).
class SpritesTest : public ektest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetGlobals();
        // The frame is cut from a shipped picture but made 30 by 20, far smaller than the 700 wide
        // file, so the width tells a frame from the whole file.
        ek::SpriteFrame* frame = ek::SpriteFrame::create("SC9_Popup.png", ek::Rect(0.0f, 0.0f, 30.0f, 20.0f));
        ASSERT_NE(frame, nullptr);
        ek::SpriteFrameCache::getInstance()->addSpriteFrame(frame, kFrameOnly);
        // The copy gets a name that is not among the shipped files. copy_file throws if the target
        // exists, so the writable folder must not hold this file yet. The folder's path has to end
        // in a separator, since the name is simply appended.
        std::filesystem::copy_file(ek::FileUtils::getInstance().fullPathForFilename("temp.png"),
                                   writableDir() + kDelivered);
    }
    void TearDown() override {
        resetGlobals();
        EngineTest::TearDown();
    }
    static ek::SpriteFrame* cachedFrame() {
        return ek::SpriteFrameCache::getInstance()->getSpriteFrameByName(kFrameOnly);
    }
    // Tests compare texture pointers, which depends on the cache returning the same object for the
    // same path.
    static ek::Texture2D* texture(const std::string& file) {
        return ek::TextureCache::getInstance()->addImage(file);
    }

    static constexpr const char* kFrameOnly = "OnlyAFrame.png";
    static constexpr const char* kDelivered = "DeliveredOnly.png";
};

TEST_F(SpritesTest, MSSpriteLooksUpFrameThenFileThenWritableFolder) {
    MSSprite* fromFrame = MSSprite::create(kFrameOnly);
    EXPECT_EQ(fromFrame->getTexture(), cachedFrame()->getTexture());
    // The frame and the file of the next step come from the same picture, so the texture alone
    // would not prove which one was used. The width does: 30 here against 700 there.
    EXPECT_FLOAT_EQ(fromFrame->getContentSize().width, 30.0f);

    MSSprite* fromFile = MSSprite::create("SC9_Popup.png");
    EXPECT_EQ(fromFile->getTexture(), texture("SC9_Popup.png"));
    EXPECT_FLOAT_EQ(fromFile->getContentSize().width, 700.0f);

    MSSprite* delivered = MSSprite::create(kDelivered);
    // The texture is cached under the full path in the writable folder, not under the bare name.
    EXPECT_EQ(delivered->getTexture(), texture(writableDir() + kDelivered));
    EXPECT_FLOAT_EQ(delivered->getContentSize().width, 8.0f);
    EXPECT_FALSE(logged("Missing Sprite"));
}

TEST_F(SpritesTest, MissingPictureGivesAnEmptySpriteWithAnIdOfItsOwn) {
    // Ids are compared with the counter's value at this point, so the test does not depend on how
    // many sprites were made before. The next sprite gets before + 1.
    const int before = SpriteUniqueID;
    MSSprite* missing = MSSprite::create(std::string("nowhere.png"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_TRUE(logged("Missing Sprite : nowhere.png"));
    EXPECT_EQ(SpriteUniqueID, before + 1) << "the failed attempt takes no id";
    EXPECT_EQ(missing->getUniqueID(), before + 1);

    // An empty name is handled like a missing picture: a usable sprite without a texture, with the
    // next id.
    MSSprite* unnamed = MSSprite::create(std::string());
    ASSERT_NE(unnamed, nullptr);
    EXPECT_TRUE(logged("Missing Sprite : "));
    EXPECT_EQ(unnamed->getUniqueID(), before + 2);
}

TEST_F(SpritesTest, EverySpriteRegistersUnitRestScaleUnderConsecutiveIds) {
    MSSprite* a = MSSprite::create("temp.png");
    MSSprite* b = MSSprite::create();
    EXPECT_EQ(b->getUniqueID(), a->getUniqueID() + 1);
    for (MSSprite* s : {a, b}) {
        // at() throws if the id or the first element is absent, so a sprite that failed to
        // register can't slip through. The pair holds the X scale and then the Y scale.
        const auto& rest = SpriteUniqueDetail.at(s->getUniqueID()).at(0);
        EXPECT_FLOAT_EQ(rest.first, 1.0f);
        EXPECT_FLOAT_EQ(rest.second, 1.0f);
        EXPECT_FLOAT_EQ(s->getOrgScale(), 1.0f);
    }
}

TEST_F(SpritesTest, ASpriteThatIsGoneLeavesTheRegistry) {
    const std::size_t before = SpriteUniqueDetail.size();
    MSSprite* kept = MSSprite::create("temp.png");
    scene()->addChild(kept);
    // Half of these sprites have no picture, so sprites from the failed lookup have to leave the
    // registry as well. Nothing but the autorelease pool holds them.
    for (int i = 0; i < 1000; ++i) MSSprite::create(i % 2 ? "temp.png" : "nowhere.png");
    EXPECT_EQ(SpriteUniqueDetail.size(), before + 1001);
    // Draining the pool destroys the 1000 loose sprites. The kept one survives because the scene
    // holds a reference to it, which leaves before + 1 entries.
    ek::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(SpriteUniqueDetail.size(), before + 1);
    EXPECT_EQ(SpriteUniqueDetail.count(kept->getUniqueID()), 1u);

    // After a reset of the globals the ids start again: a sprite of before leaves the new owner's entry.
    kept->retain();
    // The extra reference taken just before keeps the sprite alive once its parent lets go.
    kept->removeFromParent();
    SpriteUniqueDetail.clear();  // what a globals reset does to the registry
    // Setting the counter one below the old id makes the next sprite take exactly that id, so two
    // living sprites share it.
    SpriteUniqueID = kept->getUniqueID() - 1;
    MSSprite* fresh = MSSprite::create("temp.png");
    ASSERT_EQ(fresh->getUniqueID(), kept->getUniqueID());
    fresh->setScale(0.5f);
    // This drops the last reference, and the destructor runs while the entry under its id belongs
    // to the other sprite. Erasing by id alone would remove the wrong entry.
    kept->release();
    EXPECT_FLOAT_EQ(fresh->getOrgScale(), 0.5f);
    // The scale check above is not enough, since a sprite without an entry falls back to its last
    // scale, which is 0.5 too. The count proves that the entry is still there.
    EXPECT_EQ(SpriteUniqueDetail.count(fresh->getUniqueID()), 1u);
}

// Idle means that no action is running on the sprite. The rest scale is the size to return to, so
// scales set in the middle of an animation must not replace it.
TEST_F(SpritesTest, RestScaleFollowsSettersOnlyWhileIdle) {
    MSSprite* sprite = MSSprite::create("temp.png");
    scene()->addChild(sprite);

    sprite->setScale(0.5f);
    EXPECT_FLOAT_EQ(sprite->getOrgScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getOrgScaleY(), 0.5f);

    sprite->setScaleX(2.0f);
    EXPECT_FLOAT_EQ(sprite->getOrgScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->getOrgScaleY(), 0.5f) << "setScaleX changes only X";
    // The call goes through a base class pointer, so the setters have to be virtual for the rest
    // scale to follow.
    ek::Node* asNode = sprite;
    asNode->setScaleY(3.0f);  // through the base class as well
    EXPECT_FLOAT_EQ(sprite->getOrgScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->getOrgScaleY(), 3.0f);

    sprite->runAction(ek::ScaleTo::create(1.0f, 4.0f));
    // With the action running, the new scale is drawn and kept in LastScaleX, but the rest scale
    // stays at 2 and 3.
    sprite->setScale(0.8f, 0.9f);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.8f) << "drawn at the new scale";
    EXPECT_FLOAT_EQ(sprite->getOrgScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->getOrgScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(sprite->LastScaleX, 0.8f);
    // Slightly more than the action's one second, so it has surely ended and the sprite is idle
    // again for the last step.
    advance(1.1f);
    EXPECT_FLOAT_EQ(sprite->getScale(), 4.0f);
    EXPECT_FLOAT_EQ(sprite->getOrgScaleX(), 2.0f) << "the action never moves the rest scale";

    sprite->setScale(1.5f);
    EXPECT_FLOAT_EQ(sprite->getOrgScaleY(), 1.5f);
}

TEST_F(SpritesTest, RestScaleFallsBackToTheLastScaleWithoutAnEntry) {
    MSSprite* sprite = MSSprite::create("temp.png");
    // No entry exists under this id, so the getters have to answer from the last scale. The setter
    // must not create an entry either, which the final count checks.
    sprite->setUniqueID(-5);
    sprite->setScale(0.25f, 0.75f);
    EXPECT_FLOAT_EQ(sprite->getOrgScaleX(), 0.25f);
    EXPECT_FLOAT_EQ(sprite->getOrgScaleY(), 0.75f);
    EXPECT_EQ(SpriteUniqueDetail.count(-5), 0u);
}

TEST_F(SpritesTest, MSSpriteTextureChangeUsesTheSameLookup) {
    MSSprite* sprite = MSSprite::create("temp.png");
    sprite->setTexture(std::string(kFrameOnly));
    EXPECT_EQ(sprite->getTexture(), cachedFrame()->getTexture());

    sprite->setTexture(std::string(kDelivered));
    // The warning is logged before the writable folder is tried, so it appears even though the
    // picture is found in the end.
    EXPECT_TRUE(logged(std::string("Missing Sprite setTexture: ") + kDelivered)) << "not a file as named";
    EXPECT_EQ(sprite->getTexture(), texture(writableDir() + kDelivered));

    // A name found nowhere leaves the current texture in place, unlike creation, which gives an
    // empty sprite.
    ek::Texture2D* before = sprite->getTexture();
    sprite->setTexture(std::string("nowhere.png"));
    EXPECT_EQ(sprite->getTexture(), before);

    sprite->setTPTexture(kFrameOnly);
    EXPECT_EQ(sprite->getTexture(), cachedFrame()->getTexture());
    sprite->setTPTexture("SC9_Popup.png");
    EXPECT_EQ(sprite->getTexture(), texture("SC9_Popup.png"));
}

TEST_F(SpritesTest, SC9SpriteLoadsFilesOnly) {
    SC9Sprite* fromFile = SC9Sprite::create("SC9_Popup.png");
    EXPECT_EQ(fromFile->getTexture(), texture("SC9_Popup.png"));
    SC9Sprite* delivered = SC9Sprite::create(kDelivered);
    EXPECT_EQ(delivered->getTexture(), texture(writableDir() + kDelivered));
    EXPECT_FALSE(logged("Missing Image"));

    // SC9Sprite never looks in the frame cache, so a name that MSSprite finds gives an empty
    // sprite here.
    SC9Sprite* frameOnly = SC9Sprite::create(kFrameOnly);
    ASSERT_NE(frameOnly, nullptr);
    EXPECT_EQ(frameOnly->getTexture(), nullptr);
    EXPECT_TRUE(logged(std::string("Missing Image: ") + kFrameOnly));

    ek::Texture2D* before = fromFile->getTexture();
    fromFile->setTexture(std::string(kFrameOnly));
    EXPECT_EQ(fromFile->getTexture(), before);
    // Creating and changing a texture log different messages: "Missing Image" on creation and
    // "Missing Sprite" here.
    EXPECT_TRUE(logged(std::string("Missing Sprite : ") + kFrameOnly));
    fromFile->setTexture(std::string(kDelivered));
    EXPECT_EQ(fromFile->getTexture(), texture(writableDir() + kDelivered));
}

// The host's --data may be relative: delivered pictures are still found.
TEST_F(SpritesTest, DeliveredPicturesAreFoundWithARelativeWritableFolder) {
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path writable(writableDir());
    // The path ends in a separator, so the first parent_path() just strips it and the second goes
    // one level up. From /a/b/ the working folder becomes /a and the writable path becomes the
    // relative name b.
    std::filesystem::current_path(writable.parent_path().parent_path());
    ek::FileUtils::getInstance().setWritablePath(writable.parent_path().filename().string());
    const std::string full = writableDir() + kDelivered;
    MSSprite* sprite = MSSprite::create(kDelivered);
    SC9Sprite* nine = SC9Sprite::create(kDelivered);
    TPAnimation* animation = TPAnimation::create();
    animation->addSpriteFrameWithTPFile(kDelivered);
    // The working folder belongs to the whole process. It is restored before the checks, because a
    // failing ASSERT leaves the test at once and would carry the changed folder into later tests.
    std::filesystem::current_path(before);
    EXPECT_EQ(sprite->getTexture(), texture(full));
    EXPECT_EQ(nine->getTexture(), texture(full));
    ASSERT_EQ(animation->getFrames().size(), 1u);
    EXPECT_EQ(animation->getFrames()[0]->getSpriteFrame()->getTexture(), texture(full));
    EXPECT_FALSE(logged("Missing"));
}

TEST_F(SpritesTest, PreferredSizeSetsOnlyPositiveInsets) {
    SC9Sprite* frame = SC9Sprite::create("SC9_Popup.png");
    const float top = frame->getInsetTop();
    const float bottom = frame->getInsetBottom();
    // Zero and negative insets mean "leave as is": top and bottom keep the values read above,
    // while the two 20s set right and left.
    frame->setScale9PrefSize(ek::Size(557.0f, 465.0f), 0.0f, 20.0f, -1.0f, 20.0f);
    EXPECT_FLOAT_EQ(frame->getContentSize().width, 557.0f);
    EXPECT_FLOAT_EQ(frame->getContentSize().height, 465.0f);
    EXPECT_FLOAT_EQ(frame->getInsetRight(), 20.0f);
    EXPECT_FLOAT_EQ(frame->getInsetLeft(), 20.0f);
    EXPECT_FLOAT_EQ(frame->getInsetTop(), top);
    EXPECT_FLOAT_EQ(frame->getInsetBottom(), bottom);
}

TEST_F(SpritesTest, TPAnimationFindsEveryFrameAndFallsBackToTemp) {
    TPAnimation* animation = TPAnimation::create();
    animation->addSpriteFrameWithTPFile(kFrameOnly);
    animation->addSpriteFrameWithTPFile("SC9_Popup.png");
    animation->addSpriteFrameWithTPFile(kDelivered);
    // A missing picture is replaced by temp.png rather than dropped, so the number of frames still
    // equals the number of added names.
    animation->addSpriteFrameWithTPFile("nowhere.png");
    const auto& frames = animation->getFrames();
    ASSERT_EQ(frames.size(), 4u);
    // The cached frame object itself is used, not a new one built from its texture, so its 30 by
    // 20 cut is kept.
    EXPECT_EQ(frames[0]->getSpriteFrame(), cachedFrame());
    EXPECT_EQ(frames[1]->getSpriteFrame()->getTexture(), texture("SC9_Popup.png"));
    EXPECT_EQ(frames[2]->getSpriteFrame()->getTexture(), texture(writableDir() + kDelivered));
    EXPECT_EQ(frames[3]->getSpriteFrame()->getTexture(), texture("temp.png"));
}

}  // namespace
