/*
 * Exercises SpriteFrameCache and TextureCache, mostly against a small sheet that the fixture
 * generates before each test. SetUp saves the picture, writes a plist naming it and adds the
 * writable folder to the search paths, so tests can load both by bare name. From there a plist
 * becomes named frames that share one texture, and sprites keep those alive after the caches let
 * go. The exact frame counts hold only if a test starts with an empty frame cache.
 */
#include <gtest/gtest.h>

#include <string>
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
using ek::SpriteFrameCache;
using ek::TextureCache;
using ek::Vec2;

// A 64 x 32 sheet and its plist in the writable folder: a plain frame, a rotated trimmed one, one
// that uses the alternative key names, and one without a rectangle (skipped).
class FrameCacheTest : public ektest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // 64 * 32 * 4 = 8192 bytes, all 255: an opaque white picture. Only its size matters to
        // these tests.
        std::vector<unsigned char> pixels(64 * 32 * 4, 255);
        ek::Image* image = ek::Image::create();
        ASSERT_TRUE(image->initWithRawData(pixels.data(), 64, 32));
        // A bare name is saved into the writable folder, which is why the search path added below
        // finds it.
        ASSERT_TRUE(image->saveToFile("TestSheet.png"));
        writePlist("TestSheet.plist", "TestSheet.png");
        ek::FileUtils::getInstance().addSearchPath(writableDir());
    }

    // Overwrites any plist of the same name. The texture name is pasted into the XML unescaped, so
    // it must not contain characters such as & or <, and a subfolder in the name has to exist
    // already.
    void writePlist(const std::string& name, const std::string& texture) {
        const std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>frames</key><dict>"
            "<key>Plain.png</key><dict><key>frame</key><string>{{0,0},{16,16}}</string></dict>"
            "<key>Turned.png</key><dict><key>frame</key><string>{{16,0},{20,10}}</string>"
            "<key>rotated</key><true/><key>offset</key><string>{2,-1}</string>"
            "<key>sourceSize</key><string>{30,14}</string></dict>"
            "<key>Other.png</key><dict><key>textureRect</key><string>{{40,0},{8,8}}</string>"
            "<key>textureRotated</key><false/><key>spriteSourceSize</key><string>{12,12}</string></dict>"
            "<key>Broken.png</key><dict><key>rotated</key><false/></dict>"
            "</dict><key>metadata</key><dict><key>textureFileName</key><string>" +
            texture + "</string></dict></dict></plist>\n";
        // A fatal failure here ends only this helper; the calling test carries on.
        ASSERT_TRUE(ek::FileUtils::getInstance().writeStringToFile(xml, writableDir() + name));
    }
};

TEST_F(FrameCacheTest, ReadsFramesWithTheirGeometry) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("TestSheet.plist");
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("TestSheet.plist"));
    // Four entries in the plist less Broken.png, which has no rectangle.
    EXPECT_EQ(cache->getSpriteFrameCount(), 3u);
    EXPECT_EQ(cache->getSpriteFrameByName("Broken.png"), nullptr);

    ek::SpriteFrame* plain = cache->getSpriteFrameByName("Plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->getRect().equals(Rect(0, 0, 16, 16)));
    EXPECT_FALSE(plain->isRotated());
    // Plain.png gives no source size, so the original size falls back to that of its rectangle.
    EXPECT_EQ(plain->getOriginalSize(), Size(16, 16));

    ek::SpriteFrame* turned = cache->getSpriteFrameByName("Turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_TRUE(turned->getOffset().equals(Vec2(2, -1)));
    // The untrimmed size from sourceSize, not the 20 x 10 rectangle kept in the sheet.
    EXPECT_EQ(turned->getOriginalSize(), Size(30, 14));

    ek::SpriteFrame* other = cache->getSpriteFrameByName("Other.png");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->getRect().equals(Rect(40, 0, 8, 8)));
    // Comes from spriteSourceSize; the 8 x 8 rectangle would show that the alternative key was not
    // read.
    EXPECT_EQ(other->getOriginalSize(), Size(12, 12));

    // All frames share the sheet's one texture.
    EXPECT_EQ(plain->getTexture(), turned->getTexture());
    EXPECT_EQ(plain->getTexture()->getPixelsWide(), 64);

    ek::Sprite* sprite = ek::Sprite::createWithSpriteFrameName("Turned.png");
    ASSERT_NE(sprite, nullptr);
    // A sprite takes the untrimmed size, so trimming a picture in the sheet does not change its
    // box.
    EXPECT_EQ(sprite->getContentSize(), Size(30, 14));
}

TEST_F(FrameCacheTest, AddingTwiceChangesNothing) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("TestSheet.plist");
    ek::SpriteFrame* first = cache->getSpriteFrameByName("Plain.png");
    cache->addSpriteFramesWithFile("TestSheet.plist");
    cache->addSpriteFramesWithFile(writableDir() + "TestSheet.plist");  // the same file by its full path
    EXPECT_EQ(cache->getSpriteFrameCount(), 3u);
    // Compares pointers: a reload that replaced the frames with equal ones would still count 3 and
    // be noticed only here.
    EXPECT_EQ(cache->getSpriteFrameByName("Plain.png"), first);
}

TEST_F(FrameCacheTest, RemovingByFileDropsOnlyThatSheetsFramesAndAllowsReloading) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ek::Texture2D* texture = TextureCache::getInstance()->addImage("TestSheet.png");
    // The loose frame uses the sheet's own texture but is not listed in its plist, so it survives
    // only if removal goes by the sheet's frames and not by texture.
    cache->addSpriteFrame(ek::SpriteFrame::createWithTexture(texture, Rect(0, 16, 8, 8)), "Loose.png");
    cache->addSpriteFramesWithFile("TestSheet.plist");

    // Created before the removal, so that it holds a frame the cache is about to drop.
    ek::Sprite* sprite = ek::Sprite::createWithSpriteFrameName("Plain.png");
    ASSERT_NE(sprite, nullptr);
    cache->removeSpriteFramesFromFile("TestSheet.plist");
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("TestSheet.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("Plain.png"), nullptr);
    EXPECT_NE(cache->getSpriteFrameByName("Loose.png"), nullptr);
    // The sprite holds its frame and texture.
    ASSERT_NE(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 64);

    cache->removeSpriteFramesFromFile("TestSheet.plist");  // a second time is harmless
    cache->addSpriteFramesWithFile("TestSheet.plist");
    EXPECT_NE(cache->getSpriteFrameByName("Plain.png"), nullptr);

    // Dropping everything, then a sheet by file (the memory purge's order), then loading again.
    cache->removeSpriteFrames();
    cache->removeSpriteFramesFromFile("TestSheet.plist");
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    // If either removal left the sheet marked as loaded, this call would do nothing and the count
    // would stay at 0.
    cache->addSpriteFramesWithFile("TestSheet.plist");
    EXPECT_EQ(cache->getSpriteFrameCount(), 3u);
}

TEST_F(FrameCacheTest, MissingSheetOrTextureAddsNothing) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("NoSuchSheet.plist");
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("NoSuchSheet.plist"));

    // The plist itself is well formed; only the picture it names is missing. The sheet must not be
    // marked as loaded then, or the later attempt would be skipped.
    writePlist("Orphan.plist", "NoSuchTexture.png");
    cache->addSpriteFramesWithFile("Orphan.plist");
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("Orphan.plist"));
    EXPECT_TRUE(logged("NoSuchTexture.png"));
    // Once the texture arrives (an asset pack), the same sheet loads.
    TextureCache::getInstance()->removeAllTextures();
    // The second argument supplies the texture in place of the one named in the plist, which still
    // says NoSuchTexture.png.
    cache->addSpriteFramesWithFile("Orphan.plist", "TestSheet.png");
    EXPECT_EQ(cache->getSpriteFrameCount(), 3u);
}

// A sheet naming its texture by an absolute path or one climbing out of the search paths loads nothing.
TEST_F(FrameCacheTest, ATextureNamedOutsideTheSearchPathsIsRefused) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ek::FileUtils& files = ek::FileUtils::getInstance();
    ASSERT_TRUE(files.createDirectory(writableDir() + "sheets"));
    // Replaces the path added in SetUp: Escaping.plist is now found by its bare name, while
    // TestSheet.png lies one folder above.
    files.setSearchPaths({writableDir() + "sheets"});
    const std::string outside = writableDir() + "TestSheet.png";  // exists, but outside the search paths
    // Both spellings lead to the same existing file, so the refusal is due to the name and not to
    // a missing picture.
    for (const std::string& texture : {outside, std::string("../TestSheet.png")}) {
        SCOPED_TRACE(texture);
        // The same file is rewritten each round and loaded again, which works only because a
        // refused sheet is not remembered as loaded.
        writePlist("sheets/Escaping.plist", texture);
        cache->addSpriteFramesWithFile("Escaping.plist");
        EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
        // The message quotes the name, so the second round cannot pass on the first round's log
        // entry.
        EXPECT_TRUE(logged("refused \"" + texture + "\""));
    }
    // The same sheet naming a texture beside it loads.
    ASSERT_TRUE(files.renameFile(outside, writableDir() + "sheets/TestSheet.png"));
    writePlist("sheets/Escaping.plist", "TestSheet.png");
    cache->addSpriteFramesWithFile("Escaping.plist");
    EXPECT_EQ(cache->getSpriteFrameCount(), 3u);
}

TEST_F(FrameCacheTest, ProjectSheetsLoadTheirFrames) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("DoctorSpriteSheet-1.plist");
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("DoctorSpriteSheet-1.plist"));
    EXPECT_NE(cache->getSpriteFrameByName("Doctor_Front_Idle.png"), nullptr);
}

class TextureCacheTest : public ektest::EngineTest {};

TEST_F(TextureCacheTest, LoadsOnceAndDropsOnlyUnusedTextures) {
    TextureCache* cache = TextureCache::getInstance();
    ek::Texture2D* a = cache->addImage("temp.png");
    ASSERT_NE(a, nullptr);
    // The same pointer shows that the second call was served from the cache and not decoded again.
    EXPECT_EQ(cache->addImage("temp.png"), a);
    EXPECT_EQ(cache->getTextureForKey("temp.png"), a);
    EXPECT_EQ(cache->addImage("no-such-picture.png"), nullptr);
    EXPECT_EQ(cache->addImage(""), nullptr);

    ek::Texture2D* b = cache->addImage("CloseButton.png");
    ASSERT_NE(b, nullptr);
    ek::Sprite* holder = ek::Sprite::createWithTexture(b);
    // The scene keeps the sprite, and the sprite its texture, beyond the coming tick.
    scene()->addChild(holder);
    tick();  // drains the pool
    // With the pool drained, nothing but the cache holds the temp.png texture, while the sprite
    // still holds the other. From here on the pointer a may dangle, so the next check goes by key.
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("temp.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("CloseButton.png"), b);

    // Unlike the call above, removal by key also drops a texture in use; the sprite's own hold
    // keeps b valid for the last check.
    cache->removeTextureForKey("CloseButton.png");
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(holder->getTexture(), b);
}

}  // namespace
