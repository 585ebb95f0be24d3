// The texture cache: remembered paths and what invalidates them, pictures read ahead into a set or
// in the background, the release of pictures no scene holds when a scene is built or replaces the
// running one, and the Director's sweep of pictures let go.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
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

    // Ticks until the Director's next sweep has run (it sweeps every 600 ticks).
    void tickThroughSweep() {
        do {
            tick();
        } while (ek::Director::getInstance()->getTotalFrames() % 600 != 0);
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

// Building a scene lets go of what only the cache holds, read ahead or not, before the new scene
// decodes its own: the running scene's sprites, a kept set and textures made from memory stay.
TEST_F(PictureCacheTest, BuildingASceneReleasesThePicturesOnlyTheCacheHolds) {
    for (const char* name : {"shown.png", "left.png", "ahead.png", "kept.png"}) savePicture("", name, 8, 8);
    ek::FileUtils::getInstance().addSearchPath(writableDir());
    scene()->addChild(ek::Sprite::create("shown.png"));
    ASSERT_NE(cache()->addImage("left.png"), nullptr);
    cache()->preload({"ahead.png"}, nullptr);
    ek::RefPtr<ek::PictureSet> set = ek::PictureSet::create();
    cache()->preload({"kept.png"}, set.get());
    std::vector<unsigned char> pixels(2 * 2 * 4, 1);
    ek::Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 2, 2));
    ASSERT_NE(cache()->addImage(&image, "made in memory"), nullptr);
    tick();
    ASSERT_EQ(cache()->getTextureCount(), 5u);

    ek::RefPtr<ek::Scene> next = ek::Scene::create();
    EXPECT_EQ(cache()->getTextureForKey("left.png"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("ahead.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("shown.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("kept.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("made in memory"), nullptr);
    EXPECT_EQ(cache()->getLiveFileTextureBytes(), 2u * 8u * 8u * 4u);
    EXPECT_EQ(reads.size(), 4u);
    ASSERT_NE(cache()->addImage("ahead.png"), nullptr);
    EXPECT_EQ(reads.size(), 5u) << "read again after the release";
}

// The sweep drops a picture only the cache holds once nobody asked for it since the sweep before;
// pictures read ahead, held by a sprite or made from memory stay.
TEST_F(PictureCacheTest, TheSweepReleasesAPictureNobodyAskedForSinceTheLastSweep) {
    for (const char* name : {"closed.png", "swapped.png", "ahead.png", "shown.png"}) savePicture("", name, 4, 4);
    ek::FileUtils::getInstance().addSearchPath(writableDir());
    std::vector<unsigned char> pixels(2 * 2 * 4, 1);
    ek::Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 2, 2));
    ASSERT_NE(cache()->addImage(&image, "made in memory"), nullptr);
    ek::Sprite* shown = ek::Sprite::create("shown.png");
    scene()->addChild(shown);
    cache()->preload({"ahead.png"}, nullptr);
    ek::Layer* popup = ek::Layer::create();
    popup->addChild(ek::Sprite::create("closed.png"));
    scene()->addChild(popup);
    ek::Sprite* swapping = ek::Sprite::create("swapped.png");
    scene()->addChild(swapping);
    tickThroughSweep();

    // The popup closes; the swapping sprite lets its picture go but asks for it again each time.
    popup->removeFromParent();
    swapping->setTexture("shown.png");
    for (int sweep = 0; sweep < 3; ++sweep) {
        swapping->setTexture("swapped.png");
        swapping->setTexture("shown.png");
        tickThroughSweep();
    }
    EXPECT_EQ(cache()->getTextureForKey("closed.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("swapped.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("ahead.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("shown.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("made in memory"), nullptr);
    EXPECT_EQ(reads.size(), 4u) << "swapped.png was not read again";

    // Not asked for since the last sweep: the next one drops it.
    tickThroughSweep();
    EXPECT_EQ(cache()->getTextureForKey("swapped.png"), nullptr);
    EXPECT_EQ(cache()->getLiveFileTextureBytes(), 2u * 4u * 4u * 4u);
}

// Read in the background, a picture reaches the cache by a frame of the Director without a read on
// the engine thread, with its pixels, and stays through the sweeps like any picture read ahead.
TEST_F(PictureCacheTest, PicturesReadInTheBackgroundArriveByTheFramesWithoutAReadHere) {
    savePicture("", "wide.png", 6, 4);
    savePicture("", "small.png", 3, 3);
    ek::FileUtils::getInstance().addSearchPath(writableDir());
    cache()->preloadInBackground({"wide.png", "missing.png", "small.png"});
    for (int frame = 0; frame < 5000 && !cache()->getTextureForKey("small.png"); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        tick();
    }
    ek::Texture2D* wide = cache()->getTextureForKey("wide.png");
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(cache()->getTextureForKey("small.png"), nullptr);
    EXPECT_EQ(wide->getPixelsWide(), 6);
    EXPECT_EQ(wide->getPixelsHigh(), 4);
    EXPECT_EQ(wide->getPixel(5, 3).r, 200);
    EXPECT_EQ(wide->getPixel(5, 3).a, 200);
    EXPECT_EQ(cache()->addImage("wide.png"), wide);
    EXPECT_TRUE(reads.empty());

    tickThroughSweep();
    tickThroughSweep();
    EXPECT_EQ(cache()->getTextureForKey("wide.png"), wide);
    EXPECT_EQ(cache()->getLiveFileTextureBytes(), (6u * 4u + 3u * 3u) * 4u);
}

// A picture asked for before the reader's copy is taken in is decoded at once, and that texture is
// the one kept: the reader's copy is dropped, and the picture still counts as read ahead.
TEST_F(PictureCacheTest, APictureAskedForBeforeItArrivesIsDecodedAtOnceAndKept) {
    savePicture("", "soon.png", 5, 5);
    ek::FileUtils::getInstance().addSearchPath(writableDir());
    cache()->preloadInBackground({"soon.png"});
    ek::Texture2D* soon = cache()->addImage("soon.png");
    ASSERT_NE(soon, nullptr);
    EXPECT_EQ(reads.size(), 1u);
    cache()->finishBackgroundReads();
    EXPECT_EQ(cache()->getTextureForKey("soon.png"), soon);
    EXPECT_EQ(cache()->getLiveFileTextureBytes(), 5u * 5u * 4u);
    tickThroughSweep();
    tickThroughSweep();
    EXPECT_EQ(cache()->getTextureForKey("soon.png"), soon);
}

// releaseReadAhead drops the pictures read ahead that only the cache holds and nobody asked for in
// the last two sweeps, and the background reads not taken in yet; a sprite's picture, a kept set,
// a picture swapped in lately and other pictures stay. Building a scene drops the background reads
// as well.
TEST_F(PictureCacheTest, LettingTheReadAheadGoDropsItAndTheReadsNotTakenIn) {
    for (const char* name : {"ahead.png", "kept.png", "shown.png", "asked.png", "later.png", "swapped.png"})
        savePicture("", name, 4, 4);
    savePicture("", "board.png", 300, 300);  // large enough to be freed on the cache's thread
    ek::FileUtils::getInstance().addSearchPath(writableDir());
    scene()->addChild(ek::Sprite::create("shown.png"));
    ek::RefPtr<ek::PictureSet> set = ek::PictureSet::create();
    cache()->preload({"kept.png"}, set.get());
    cache()->preload({"ahead.png", "shown.png", "swapped.png", "board.png"}, nullptr);
    tickThroughSweep();
    ASSERT_NE(cache()->addImage("swapped.png"), nullptr);
    tickThroughSweep();
    ASSERT_NE(cache()->addImage("asked.png"), nullptr);
    tick();
    cache()->preloadInBackground({"later.png"});
    cache()->releaseReadAhead();
    cache()->finishBackgroundReads();
    EXPECT_EQ(cache()->getTextureForKey("ahead.png"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("board.png"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("later.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("kept.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("shown.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("asked.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("swapped.png"), nullptr);
    tickThroughSweep();
    cache()->releaseReadAhead();
    EXPECT_EQ(cache()->getTextureForKey("swapped.png"), nullptr) << "not asked for in the last two sweeps";

    cache()->preloadInBackground({"ahead.png", "later.png"});
    cache()->finishBackgroundReads();
    EXPECT_NE(cache()->getTextureForKey("ahead.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("later.png"), nullptr);
    EXPECT_EQ(reads.size(), 6u) << "read again in the background only";
    ek::Texture2D* board = cache()->addImage("board.png");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getPixel(299, 299).a, 200) << "read again whole after its pixels were let go";

    tick();
    cache()->releaseReadAhead();
    EXPECT_EQ(cache()->getTextureForKey("later.png"), nullptr);
    cache()->preloadInBackground({"ahead.png"});
    ek::RefPtr<ek::Scene> next = ek::Scene::create();
    cache()->finishBackgroundReads();
    EXPECT_EQ(cache()->getTextureForKey("ahead.png"), nullptr);
}

}  // namespace
