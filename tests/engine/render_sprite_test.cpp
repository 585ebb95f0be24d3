/*
 * Checks how a sprite gets its picture, size and bounding box, and how it shares textures with the
 * texture cache. A test writes a plain picture to the writable folder, then loads it through the
 * search path into a sprite, so real file lookup and decoding are exercised. Measurements are then
 * compared with values worked out by hand from the picture's size. The last test depends on order:
 * textures are released in steps by the cache, the pool and the scene, and a tick must pass before
 * the effect can be seen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Sprite.h"
#include "storage/FileUtils.h"

namespace {

using ek::Rect;
using ek::Size;
using ek::Sprite;
using ek::Vec2;

// Adds picture making to the engine fixture, which supplies the scene, the ticks, the log lookup
// and the writable folder. Google Test builds a new fixture object for each test, so nothing kept
// in it carries over.
class SpriteTest : public ektest::EngineTest {
protected:
    // A plain picture of w x h saved into the writable folder, which is made searchable.
    std::string makePicture(const std::string& name, int w, int h) {
        // Four bytes a pixel, all 255: opaque white. The cast makes the product std::size_t from
        // the first factor on, so it is not computed in int.
        std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4, 255);
        ek::Image* image = ek::Image::create();
        EXPECT_TRUE(image->initWithRawData(pixels.data(), w, h));
        EXPECT_TRUE(image->saveToFile(name));
        ek::FileUtils::getInstance().addSearchPath(writableDir());
        // The bare name is returned, not a full path, so callers find the file through the search
        // path added above.
        return name;
    }
};

TEST_F(SpriteTest, FromFileMeasuresThePictureAndIsCentred) {
    Sprite* sprite = Sprite::create(makePicture("box.png", 40, 20));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    sprite->setPosition(100, 100);
    // The anchor sits at the position, so the origin is 100 - 0.5 * 40 = 80 and 100 - 0.5 * 20 =
    // 90.
    EXPECT_TRUE(sprite->getBoundingBox().equals(Rect(80, 90, 40, 20)));
}

TEST_F(SpriteTest, BoundingBoxesOfScaledMirroredAndRotatedSprites) {
    // One row of the table: the transform to apply and the box expected from it. `what` is printed
    // on failure, since all rows share one assertion.
    struct Case {
        const char* what;
        float scaleX, scaleY, rotation;
        bool flipX;
        Rect box;
    };
    // 40 x 20 picture at (100, 100), anchored at its centre.
    const Case cases[] = {
        {"plain", 1, 1, 0, false, Rect(80, 90, 40, 20)},
        {"scaled", 2, 0.5f, 0, false, Rect(60, 95, 80, 10)},
        {"mirrored by scale", -1, 1, 0, false, Rect(80, 90, 40, 20)},
        {"mirrored both ways", -2, -1, 0, false, Rect(60, 90, 80, 20)},
        {"flipped picture", 1, 1, 0, true, Rect(80, 90, 40, 20)},
        {"quarter turn", 1, 1, 90, false, Rect(90, 80, 20, 40)},
        {"mirrored and turned", -1, 1, 270, false, Rect(90, 80, 20, 40)},
        {"half turn", 1, 1, 180, false, Rect(80, 90, 40, 20)},
    };
    const std::string file = makePicture("box.png", 40, 20);
    // A new sprite for each row keeps one row's scale, turn or flip out of the next. Negative
    // scales must still give positive sizes: -2, -1 yields 80 x 20 with its origin at 60, 90.
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::create(file);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(100, 100);
        sprite->setScale(c.scaleX, c.scaleY);
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        // The tolerance absorbs float rounding: a quarter turn swaps width and height only to
        // within rounding.
        EXPECT_TRUE(sprite->getBoundingBox().equals(c.box, 1e-3f))
            << c.what << ": got " << sprite->getBoundingBox().origin.x << "," << sprite->getBoundingBox().origin.y
            << " " << sprite->getBoundingBox().size.width << "x" << sprite->getBoundingBox().size.height;
    }

    // 45 degrees: the box grows to the diagonal extent, centred on the position.
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(100, 100);
    sprite->setRotation(45);
    // Each side is (40 + 20) * cos 45° = 42.4264, and half of that below 100 gives 78.7868.
    EXPECT_TRUE(sprite->getBoundingBox().equals(Rect(78.7868f, 78.7868f, 42.4264f, 42.4264f), 1e-3f));
}

TEST_F(SpriteTest, MissingPicturesAndFramesGiveNullWithoutCrashing) {
    EXPECT_EQ(Sprite::create("no-such-picture.png"), nullptr);
    EXPECT_EQ(Sprite::create(""), nullptr);
    EXPECT_EQ(Sprite::create("no-such-picture.png", Rect(0, 0, 4, 4)), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("NoSuchFrame.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    // The missing frame's name must reach the log, as the null result alone doesn't say what was
    // asked for.
    EXPECT_TRUE(logged("NoSuchFrame.png"));

    // An existing sprite keeps its picture when asked for a missing one.
    Sprite* sprite = Sprite::create(makePicture("box.png", 40, 20));
    ek::Texture2D* before = sprite->getTexture();
    sprite->setTexture("no-such-picture.png");
    sprite->setSpriteFrame("NoSuchFrame.png");
    // The cast selects the overload taking a frame pointer, since setSpriteFrame also accepts a
    // name.
    sprite->setSpriteFrame(static_cast<ek::SpriteFrame*>(nullptr));
    EXPECT_EQ(sprite->getTexture(), before);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
}

TEST_F(SpriteTest, EmptySpriteHasNoPictureAndTakesOneLater) {
    Sprite* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);

    ek::Texture2D* texture = ek::TextureCache::getInstance()->addImage(makePicture("box.png", 40, 20));
    // With no rectangle shown yet, the sprite takes the whole texture. The same call further down
    // finds a 10 x 10 rectangle and keeps it.
    sprite->setTexture(texture);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    // A later texture keeps the rectangle already shown.
    sprite->setTextureRect(Rect(0, 0, 10, 10));
    sprite->setTexture(texture);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    // setTexture by file shows the whole picture again.
    sprite->setTexture("box.png");
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
}

TEST_F(SpriteTest, TrimmedFrameMeasuresItsOriginalSize) {
    ek::Texture2D* texture = ek::TextureCache::getInstance()->addImage(makePicture("sheet.png", 64, 64));
    // The 20 x 10 rectangle centred in a 40 x 30 box leaves margins of (40 - 20) / 2 = 10 and (30
    // - 10) / 2 = 10. The offset (3, -2) then moves its corner to (13, 8).
    ek::SpriteFrame* frame =
        ek::SpriteFrame::createWithTexture(texture, Rect(0, 0, 20, 10), false, Vec2(3, -2), Size(40, 30));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 30));
    // Centre of the trimmed rectangle moved by the offset from the box's centre.
    EXPECT_TRUE(sprite->getOffsetPosition().equals(Vec2(10 + 3, 10 - 2)));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    EXPECT_EQ(sprite->getSpriteFrame(), frame);

    // A texture rectangle describes itself as a frame.
    Sprite* part = Sprite::createWithTexture(texture, Rect(8, 8, 16, 24));
    // This sprite was given no frame, yet it returns one built from its texture and rectangle; the
    // empty sprite above returns null.
    ek::SpriteFrame* described = part->getSpriteFrame();
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(described->getTexture(), texture);
    EXPECT_TRUE(described->getRect().equals(Rect(8, 8, 16, 24)));
    EXPECT_EQ(part->getContentSize(), Size(16, 24));
}

TEST_F(SpriteTest, BlendColourAndOpacityAreStored) {
    Sprite* sprite = Sprite::create(makePicture("box.png", 4, 4));
    EXPECT_EQ(sprite->getBlendFunc(), ek::BlendFunc::ALPHA_PREMULTIPLIED);
    sprite->setBlendFunc(ek::BlendFunc::ADDITIVE);
    EXPECT_EQ(sprite->getBlendFunc(), ek::BlendFunc::ADDITIVE);
    sprite->setColor(ek::Color3B(10, 20, 30));
    sprite->setOpacity(99);
    EXPECT_EQ(sprite->getColor(), ek::Color3B(10, 20, 30));
    EXPECT_EQ(sprite->getOpacity(), 99);
    // Only the vertical flip is set, to show that the two flips are stored apart.
    sprite->setFlippedY(true);
    EXPECT_TRUE(sprite->isFlippedY());
    EXPECT_FALSE(sprite->isFlippedX());
}

TEST_F(SpriteTest, ClearingTheTextureCacheLeavesSpritesValid) {
    Sprite* sprite = Sprite::create(makePicture("box.png", 40, 20));
    ASSERT_NE(sprite, nullptr);
    ek::Texture2D* texture = sprite->getTexture();
    // The scene must hold the sprite before the tick, or draining the pool could free it along
    // with its texture.
    scene()->addChild(sprite);
    ek::TextureCache::getInstance()->removeAllTextures();
    tick();  // drains the pool: only the sprite holds the texture now
    EXPECT_EQ(ek::TextureCache::getInstance()->getTextureCount(), 0u);
    ASSERT_EQ(sprite->getTexture(), texture);
    EXPECT_EQ(texture->getPixelsWide(), 40);
    // The last pixel of the 40 x 20 picture is read to show that the pixel data, not just the
    // texture object, outlived the clearing.
    EXPECT_EQ(texture->getPixel(39, 19).a, 255);

    // Loading the file again takes back the texture the sprite still holds: no second copy of its pixels.
    ek::Texture2D* again = ek::TextureCache::getInstance()->addImage("box.png");
    EXPECT_EQ(again, texture);
    EXPECT_EQ(ek::TextureCache::getInstance()->getTextureCount(), 1u);

    // Once nothing holds it, it is decoded afresh.
    sprite->removeFromParent();
    // The cache took the texture back above, so it must let go again as well as the sprite. After
    // the next tick the old `sprite` and `texture` pointers must not be used.
    ek::TextureCache::getInstance()->removeAllTextures();
    tick();
    ek::Texture2D* fresh = ek::TextureCache::getInstance()->addImage("box.png");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getPixelsWide(), 40);
    // One copy is 3200 bytes; a leftover old texture would double that. Comparing addresses would
    // prove less, as a new texture may land where the old one was.
    EXPECT_EQ(ek::TextureCache::getInstance()->getLiveFileTextureBytes(), 40u * 20u * 4u);
}

}  // namespace
