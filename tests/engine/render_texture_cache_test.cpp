// The texture cache: remembered paths and what invalidates them, pictures read ahead into a set, and
// the release of pictures no scene holds when the scene is replaced.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "storage/FileUtils.h"

namespace {

class PictureCacheTest : public ektest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cache()->setLoadObserver([this](const std::string& path, double) { reads.push_back(path); });
    }
    void TearDown() override {
        cache()->setLoadObserver(nullptr);
        EngineTest::TearDown();
    }
    static ek::TextureCache* cache() { return ek::TextureCache::getInstance(); }

    // A w x h picture at `folder` (inside the writable folder) + name.
    void savePicture(const std::string& folder, const std::string& name, int w, int h) {
        ek::FileUtils& files = ek::FileUtils::getInstance();
        ASSERT_TRUE(files.createDirectory(writableDir() + folder));
        std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4, 200);
        ek::Image image;
        ASSERT_TRUE(image.initWithRawData(pixels.data(), w, h));
        ASSERT_TRUE(image.saveToFile(writableDir() + folder + name));
    }

    std::vector<std::string> reads;  // files the cache read and decoded
};

// A cached picture is found without looking at the disk again; a change of the search paths, or a
// report of files copied in from elsewhere, makes the name resolve afresh.
TEST_F(PictureCacheTest, ANameResolvesAgainOnlyAfterTheFilesMayHaveChanged) {
    ek::FileUtils& files = ek::FileUtils::getInstance();
    savePicture("base/", "icon.png", 4, 4);
    files.addSearchPath(writableDir() + "base/");
    ek::Texture2D* first = cache()->addImage("icon.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 4);

    // Gone from the disk behind the cache's back: still found, from memory; once reported, not.
    ASSERT_EQ(::unlink((writableDir() + "base/icon.png").c_str()), 0);
    EXPECT_EQ(cache()->addImage("icon.png"), first);
    files.filesChanged();
    EXPECT_EQ(cache()->addImage("icon.png"), nullptr);

    // A pack searched first with its own icon.png.
    savePicture("pack/", "icon.png", 8, 8);
    files.addSearchPath(writableDir() + "pack/", true);
    ek::Texture2D* fromPack = cache()->addImage("icon.png");
    ASSERT_NE(fromPack, nullptr);
    EXPECT_EQ(fromPack->getPixelsWide(), 8);

    // Copied in by other means into a folder searched even earlier; seen once reported.
    ASSERT_TRUE(files.createDirectory(writableDir() + "late/"));
    files.addSearchPath(writableDir() + "late/", true);
    EXPECT_EQ(cache()->addImage("icon.png"), fromPack);
    {
        std::vector<unsigned char> pixels(16 * 16 * 4, 10);
        ek::Image image;
        ASSERT_TRUE(image.initWithRawData(pixels.data(), 16, 16));
        const std::vector<unsigned char> png = image.encodePNG();
        std::FILE* out = std::fopen((writableDir() + "late/icon.png").c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(png.data(), 1, png.size(), out);
        std::fclose(out);
    }
    EXPECT_EQ(cache()->addImage("icon.png")->getPixelsWide(), 8) << "not looked for on the disk";
    files.filesChanged();
    EXPECT_EQ(cache()->addImage("icon.png")->getPixelsWide(), 16);
    EXPECT_EQ(reads.size(), 3u);
}

// Pictures read ahead stay decoded through the purges while their set is kept: the next use reads
// nothing from the disk. Without the set they go with the purge.
TEST_F(PictureCacheTest, PicturesReadAheadOutliveThePurgesWhileTheirSetIsKept) {
    savePicture("", "a.png", 10, 10);
    savePicture("", "b.png", 20, 10);
    ek::FileUtils::getInstance().addSearchPath(writableDir());
    ek::RefPtr<ek::PictureSet> ahead = ek::PictureSet::create();
    cache()->preload({"a.png", "b.png", "missing.png", "a.png"}, ahead.get());
    EXPECT_EQ(ahead->size(), 2u);
    EXPECT_EQ(reads.size(), 2u);
    EXPECT_EQ(cache()->getTextureBytes(), (10u * 10u + 20u * 10u) * 4u);

    cache()->removeAllTextures();
    cache()->removeUnusedTextures();
    tick();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    ek::Sprite* sprite = ek::Sprite::create("b.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 20);
    EXPECT_EQ(reads.size(), 2u) << "no second read of a picture read ahead";

    ahead = nullptr;
    cache()->removeAllTextures();
    tick();
    EXPECT_NE(cache()->addImage("a.png"), nullptr);
    EXPECT_EQ(reads.size(), 3u) << "read again once its set is let go";
}

// At a scene change the pictures read from files that nothing but the cache holds are let go; the
// new scene's sprites and sets keep theirs, and textures made from memory stay.
TEST_F(PictureCacheTest, ReplacingTheSceneReleasesThePicturesNoSceneHolds) {
    savePicture("", "old.png", 30, 30);
    savePicture("", "new.png", 5, 5);
    savePicture("", "later.png", 6, 6);
    ek::FileUtils::getInstance().addSearchPath(writableDir());
    scene()->addChild(ek::Sprite::create("old.png"));
    std::vector<unsigned char> pixels(3 * 3 * 4, 1);
    ek::Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 3, 3));
    ASSERT_NE(cache()->addImage(&image, "made in memory"), nullptr);
    tick();
    ASSERT_NE(cache()->getTextureForKey("old.png"), nullptr);

    ek::Scene* next = ek::Scene::create();
    next->addChild(ek::Sprite::create("new.png"));
    ek::RefPtr<ek::PictureSet> ahead = ek::PictureSet::create();
    cache()->preload({"later.png"}, ahead.get());
    ek::Director::getInstance()->replaceScene(next);
    EXPECT_NE(cache()->getTextureForKey("old.png"), nullptr) << "the old scene runs until the next tick";
    tick();
    EXPECT_EQ(cache()->getTextureForKey("old.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("new.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("later.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("made in memory"), nullptr);
    EXPECT_EQ(cache()->getLiveFileTextureBytes(), (5u * 5u + 6u * 6u) * 4u);
}

}  // namespace
