/*
 * Checks a nine-part sprite's sizes, insets and drawing against pictures generated on the spot.
 * The fixture writes a picture with red corners and green elsewhere to a file, and the tests load
 * it by path, by frame or by cached frame name. Size tests keep the picture's own size apart from
 * the preferred size it is stretched to. Drawing tests sample canvas pixels, where red or green
 * tells which part of the picture landed there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "render/Canvas.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Scale9Sprite.h"

using namespace ek;

namespace {

class Scale9SpriteTest : public ektest::EngineTest {
protected:
    // A w x h picture, red in its 3 x 3 corners and green elsewhere, saved in the writable folder.
    std::string picture(const std::string& name, int w, int h) {
        // Four bytes per pixel, stored row by row, so pixel (x, y) starts at (y * w + x) * 4.
        std::vector<unsigned char> px(static_cast<size_t>(w * h * 4));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Both coordinates must lie in the outer three for a corner; one alone is an edge
                // and stays green. In a 9 x 9 picture the corners take 0 to 2 and 6 to 8 on each
                // axis.
                const bool corner = (x < 3 || x >= w - 3) && (y < 3 || y >= h - 3);
                unsigned char* p = &px[static_cast<size_t>((y * w + x) * 4)];
                p[0] = corner ? 255 : 0;
                p[1] = corner ? 0 : 255;
                p[2] = 0;
                p[3] = 255;
            }
        }
        RefPtr<Image> image = Image::create();
        EXPECT_TRUE(image->initWithRawData(px.data(), w, h));
        const std::string path = writableDir() + name;
        EXPECT_TRUE(image->saveToFile(path));
        return path;
    }
};

// The match is exact, so a pixel blended from red and green counts as neither and fails the test
// that samples it.
bool isRed(const Color4B& c) { return c.r == 255 && c.g == 0 && c.a == 255; }
bool isGreen(const Color4B& c) { return c.r == 0 && c.g == 255 && c.a == 255; }

}  // namespace

TEST_F(Scale9SpriteTest, FromAFileItMeasuresAsThePictureWithThirdsAsInsets) {
    Scale9Sprite* s = Scale9Sprite::create(picture("panel.png", 90, 60));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->getOriginalSize().equals(Size(90, 60)));
    EXPECT_TRUE(s->getPreferredSize().equals(Size(90, 60)));
    // Without given insets each side takes a third: 90 / 3 = 30 across and 60 / 3 = 20 down.
    EXPECT_FLOAT_EQ(s->getInsetLeft(), 30);
    EXPECT_FLOAT_EQ(s->getInsetRight(), 30);
    EXPECT_FLOAT_EQ(s->getInsetTop(), 20);
    EXPECT_FLOAT_EQ(s->getInsetBottom(), 20);
    EXPECT_TRUE(s->getAnchorPoint().equals(Vec2(0.5f, 0.5f)));
}

TEST_F(Scale9SpriteTest, PreferredSizeIsTheContentSizeAndTheBoxForTaps) {
    Scale9Sprite* s = Scale9Sprite::create(picture("panel.png", 90, 60));
    s->setPreferredSize(Size(400, 120));
    s->setPosition(500, 300);
    EXPECT_TRUE(s->getContentSize().equals(Size(400, 120)));
    // The anchor is the centre, so the box starts at 500 - 400 / 2 = 300 and 300 - 120 / 2 = 240.
    EXPECT_TRUE(s->getBoundingBox().equals(Rect(300, 240, 400, 120)));
    EXPECT_TRUE(s->getOriginalSize().equals(Size(90, 60)));
    // Its frame still describes the picture, so another sprite can take it over.
    ASSERT_NE(s->getSpriteFrame(), nullptr);
    EXPECT_TRUE(s->getSpriteFrame()->getOriginalSize().equals(Size(90, 60)));
}

TEST_F(Scale9SpriteTest, CapInsetsAndSingleInsets) {
    Scale9Sprite* s = Scale9Sprite::create(picture("panel.png", 90, 60), Rect::ZERO, Rect(10, 5, 70, 50));
    ASSERT_NE(s, nullptr);
    // The cap rectangle is the stretching middle, and the right and bottom insets are what it
    // leaves over: 90 - 10 - 70 = 10 and 60 - 5 - 50 = 5.
    EXPECT_FLOAT_EQ(s->getInsetLeft(), 10);
    EXPECT_FLOAT_EQ(s->getInsetTop(), 5);
    EXPECT_FLOAT_EQ(s->getInsetRight(), 10);
    EXPECT_FLOAT_EQ(s->getInsetBottom(), 5);
    EXPECT_TRUE(s->getCapInsets().equals(Rect(10, 5, 70, 50)));

    // One inset at a time keeps the others.
    s->setInsetRight(20);
    s->setInsetLeft(25);
    EXPECT_FLOAT_EQ(s->getInsetTop(), 5);
    EXPECT_FLOAT_EQ(s->getInsetBottom(), 5);
    // The middle is recomputed from the insets: it starts at the left inset 25 and is 90 - 25 - 20
    // = 45 wide.
    EXPECT_TRUE(s->getCapInsets().equals(Rect(25, 5, 45, 50)));
    // Insets stay inside the picture.
    s->setInsetTop(-4);
    s->setInsetBottom(500);
    // A negative inset becomes 0, and one beyond the picture is cut to its height of 60.
    EXPECT_FLOAT_EQ(s->getInsetTop(), 0);
    EXPECT_FLOAT_EQ(s->getInsetBottom(), 60);
}

TEST_F(Scale9SpriteTest, ANewPictureKeepsASetPreferredSizeAndResetsTheInsets) {
    // No preferred size was set on this one, so its content size goes along with the new picture.
    Scale9Sprite* follows = Scale9Sprite::create(picture("a.png", 90, 60));
    follows->setTexture(picture("b.png", 30, 30));
    EXPECT_TRUE(follows->getContentSize().equals(Size(30, 30)));
    EXPECT_TRUE(follows->getOriginalSize().equals(Size(30, 30)));

    Scale9Sprite* sized = Scale9Sprite::create(picture("a.png", 90, 60));
    sized->setPreferredSize(Size(300, 100));
    sized->setInsetLeft(5);
    Scale9Sprite* other = Scale9Sprite::create(picture("b.png", 30, 30));
    sized->setSpriteFrame(other->getSpriteFrame());
    EXPECT_TRUE(sized->getContentSize().equals(Size(300, 100)));
    EXPECT_TRUE(sized->getOriginalSize().equals(Size(30, 30)));
    // The inset set to 5 is gone: the new picture is 30 wide, and a third of that is 10.
    EXPECT_FLOAT_EQ(sized->getInsetLeft(), 10);

    // A missing file changes nothing.
    sized->setTexture("NoSuchPanel.png");
    EXPECT_TRUE(sized->getOriginalSize().equals(Size(30, 30)));
    EXPECT_TRUE(sized->getContentSize().equals(Size(300, 100)));
}

TEST_F(Scale9SpriteTest, MissingFilesAndFramesGiveNull) {
    EXPECT_EQ(Scale9Sprite::create("NoSuchPanel.png"), nullptr);
    EXPECT_TRUE(logged("NoSuchPanel.png"));
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("NoSuchFrame.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrame(nullptr), nullptr);
    Scale9Sprite* empty = Scale9Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getContentSize().equals(Size::ZERO));
    empty->setPreferredSize(Size(50, 50));  // an empty one can still be sized and drawn (as nothing)
    Canvas canvas(60, 60);
    canvas.drawNode(empty);
}

TEST_F(Scale9SpriteTest, FramesOfTheCacheWork) {
    // The frame must be in the cache under its name before the sprite is created, since creation
    // by name looks it up there.
    Texture2D* texture = TextureCache::getInstance()->addImage(picture("sheet.png", 90, 60));
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 90, 60)),
                                                    "Popup.png");
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("Popup.png", Rect(3, 3, 84, 54));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->getOriginalSize().equals(Size(90, 60)));
    // The inset comes from the cap rectangle and the frame's width: 90 - 3 - 84 = 3.
    EXPECT_FLOAT_EQ(s->getInsetRight(), 3);
}

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeWhenStretched) {
    Scale9Sprite* s = Scale9Sprite::create(picture("panel.png", 9, 9), Rect::ZERO, Rect(3, 3, 3, 3));
    s->setPreferredSize(Size(30, 30));
    s->setPosition(15, 15);
    Canvas canvas(30, 30);
    canvas.drawNode(s);
    // Corners stay 3 pixels, so they take 0 to 2 and 27 to 29 of the canvas while the picture's
    // middle 3 stretch over the 24 between. Pixel (4, 4) is therefore already green, and (15, 1)
    // lies on an edge between two corners.
    EXPECT_TRUE(isRed(canvas.getPixel(1, 1)));
    EXPECT_TRUE(isRed(canvas.getPixel(28, 28)));
    EXPECT_TRUE(isRed(canvas.getPixel(2, 27)));
    EXPECT_TRUE(isGreen(canvas.getPixel(4, 4)));
    EXPECT_TRUE(isGreen(canvas.getPixel(15, 1)));
    EXPECT_TRUE(isGreen(canvas.getPixel(15, 15)));

    // Without scale-9 the whole picture stretches, corners included.
    s->setScale9Enabled(false);
    Canvas plain(30, 30);
    plain.drawNode(s);
    // The whole picture now grows by 30 / 9, so a corner reaches about 10 pixels in and covers (4,
    // 4).
    EXPECT_TRUE(isRed(plain.getPixel(4, 4)));
    EXPECT_TRUE(isGreen(plain.getPixel(15, 15)));
}

TEST_F(Scale9SpriteTest, CornersShrinkWhenTheSizeIsSmallerThanThem) {
    Scale9Sprite* s = Scale9Sprite::create(picture("panel.png", 9, 9), Rect::ZERO, Rect(3, 3, 3, 3));
    s->setPreferredSize(Size(4, 4));
    s->setPosition(2, 2);
    Canvas canvas(4, 4);
    canvas.drawNode(s);
    // Two insets of 3 need 6 pixels where there are 4, so each corner shrinks to 2. Nothing is
    // left for the green parts, and all 16 pixels must be red.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_TRUE(isRed(canvas.getPixel(x, y))) << x << "," << y;
    }
}
