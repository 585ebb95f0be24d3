// The pixel-exact hit tests: a sprite with a transparent hole, scaled, mirrored and inside a popup
// scaled 0.8; the overlap rectangle; two sprites over each other; the particle trial layer.
#include <vector>

#include "GameFixture.h"
#include "audio/AudioEngine.h"
#include "core/PixelCollision.h"
#include "render/Texture2D.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"

namespace ektest {
namespace {

// 40 x 40 pixels of one colour with a transparent 10 x 10 hole at x 5..14, y 15..24 from the bottom
// left (off-centre, so a mirror moves it).
ek::Texture2D* holedTexture(ek::Color3B colour) {
    std::vector<unsigned char> rgba;
    for (int row = 0; row < 40; ++row) {
        const int y = 39 - row;  // rows are stored from the top
        for (int x = 0; x < 40; ++x) {
            // In x the hole has 5 clear columns on its left and 25 on its right, but in y it has
            // 15 rows on both sides, so a mirror in x moves it and one in y would not.
            const bool hole = x >= 5 && x < 15 && y >= 15 && y < 25;
            // Pixels of the hole keep the colour and lose only their alpha, so nothing but the
            // alpha tells them from the rest of the picture.
            rgba.insert(rgba.end(),
                        {colour.r, colour.g, colour.b, static_cast<unsigned char>(hole ? 0 : 255)});
        }
    }
    return ek::Texture2D::createWithData(rgba.data(), 40, 40);
}

ek::Texture2D* solidTexture(ek::Color3B colour, int size) {
    std::vector<unsigned char> rgba;
    for (int i = 0; i < size * size; ++i) rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, 255});
    return ek::Texture2D::createWithData(rgba.data(), size, size);
}

class PixelCollisionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        layer = ek::Layer::create();
        scene()->addChild(layer);
    }
    // The instance goes before the base fixture is torn down, so the next test starts with a new
    // one from getInstance().
    void TearDown() override {
        PixelCollision::destroyInstance();
        GameTest::TearDown();
    }
    // The parent is a parameter so that a test can put the sprite inside a scaled node. The scene
    // graph owns the sprite; the returned pointer is good only while it stays there.
    ek::Sprite* holed(ek::Node* parent, ek::Vec2 position) {
        ek::Sprite* sprite = ek::Sprite::createWithTexture(holedTexture(ek::Color3B::RED));
        sprite->setPosition(position);
        parent->addChild(sprite);
        return sprite;
    }
    ek::Sprite* solid(ek::Color3B colour, int size, ek::Vec2 position) {
        ek::Sprite* sprite = ek::Sprite::createWithTexture(solidTexture(colour, size));
        sprite->setPosition(position);
        layer->addChild(sprite);
        return sprite;
    }
    static bool hit(ek::Sprite* sprite, ek::Vec2 point, bool scaleDown = false) {
        return PixelCollision::getInstance()->collidesWithPoint(sprite, point, scaleDown);
    }
    struct PointCase {
        ek::Vec2 point;
        bool hit;
    };
    // The point is printed on failure because the cases share one EXPECT line, which alone would
    // not say which of them broke.
    void expectHits(ek::Sprite* sprite, const std::vector<PointCase>& cases) {
        for (const PointCase& c : cases) {
            EXPECT_EQ(hit(sprite, c.point), c.hit) << "(" << c.point.x << ", " << c.point.y << ")";
        }
    }

    ek::Layer* layer = nullptr;
};

TEST_F(PixelCollisionTest, APointHitsOnlyVisiblePixels) {
    // Box from (180, 280) to (220, 320); the hole from (185, 295) to (195, 305).
    ek::Sprite* sprite = holed(layer, ek::Vec2(200, 300));
    // Points half a pixel to either side of an edge pin it down. 185.5 is 5.5 from the left edge,
    // so column 5, the first of the hole; 184.5 falls in column 4, which is opaque. On the other
    // side 195.5 is column 15, opaque again. The corner points check that the first and last
    // pixels of the box count.
    expectHits(sprite, {{{190, 300}, false},
                        {{185.5f, 295.5f}, false},
                        {{184.5f, 300}, true},
                        {{195.5f, 300}, true},
                        {{200, 300}, true},
                        {{180.5f, 280.5f}, true},
                        {{219.5f, 319.5f}, true},
                        {{220.5f, 300}, false},
                        {{179.5f, 300}, false},
                        {{600, 600}, false}});
}

TEST_F(PixelCollisionTest, ScaledAndMirroredSpritesAreTestedAsDrawn) {
    ek::Sprite* sprite = holed(layer, ek::Vec2(200, 300));
    sprite->setScale(2.0f);  // box (160, 260) to (240, 340); hole (170, 290) to (190, 310)
    // Undoing the scale gives the column: (180 - 160) / 2 = 10 lies in the hole, (165 - 160) / 2 =
    // 2.5 does not. The point (239, 339) is within the last pixel at the top right.
    expectHits(sprite, {{{180, 300}, false}, {{165, 300}, true}, {{239, 339}, true}, {{241, 300}, false}});
    sprite->setScale(-1.0f, 1.0f);  // mirrored about its centre: the hole at (205, 295) to (215, 305)
    // With the mirror the column is 220 - x: 190 gives 30 and hits, 210 gives 10 and falls in the
    // hole. Both answers are the opposite of those for the unmirrored sprite, so a test that
    // ignored the sign of the scale would fail.
    expectHits(sprite, {{{190, 300}, true}, {{210, 300}, false}, {{203, 300}, true}});
    // The negative scale is undone first, since together with the flip it would mirror the picture
    // twice and bring the hole back to where it began.
    sprite->setScale(1.0f);
    sprite->setFlippedX(true);  // the picture mirrored inside the same box
    expectHits(sprite, {{{190, 300}, true}, {{210, 300}, false}});
}

TEST_F(PixelCollisionTest, PointsAreWorldCoordinatesThroughAPopupScaledHorizontally) {
    ek::Layer* popup = ek::Layer::create();
    popup->setScaleX(0.8f);  // about the window's centre (512, 384)
    layer->addChild(popup);
    // A point maps back as 512 + (x - 512) / 0.8. So 498 is 494.5 in the popup, column 2, and
    // hits; without the popup's scale it would be column 6, in the hole. Likewise 529 and 495
    // would lie inside the unscaled box, 492 to 532, but miss here.
    ek::Sprite* sprite = holed(popup, ek::Vec2(512, 384));
    // On the screen: box x 496 to 528, y 364 to 404; the hole x 500 to 508, y 379 to 389.
    expectHits(sprite, {{{504, 384}, false},
                        {{498, 384}, true},
                        {{509, 384}, true},
                        {{525, 384}, true},
                        {{529, 384}, false},
                        {{495, 384}, false},
                        {{504, 376}, true}});
}

TEST_F(PixelCollisionTest, PointsNearTheWindowsEdgesAreRead) {
    ek::Sprite* sprite = holed(layer, ek::Vec2(10, 760));  // reaches past the top edge
    // The box runs from (-10, 740) to (30, 780) and the hole from (-5, 755) to (5, 765), so the
    // window cuts both. The first two points lie beyond the window, whose top is at 768, and must
    // still hit.
    expectHits(sprite, {{{-5, 770}, true}, {{5, 776}, true}, {{0, 760}, false}, {{31, 760}, false}});
}

TEST_F(PixelCollisionTest, ScaleDownCountsTheSpriteAtEightTenthsAndPutsItBack) {
    ek::Sprite* sprite = holed(layer, ek::Vec2(200, 300));
    sprite->setScale(1.0f, 1.25f);  // box y 275 to 325; scaled down: 284 to 316
    scene()->setScaleY(0.9f);
    scene()->setAnchorPoint(ek::Vec2(0.5f, 0.0f));  // scaled toward the bottom: y 300 stays near 270
    // The points are given in the scene's coordinates and converted, because the call takes world
    // coordinates and the scene is itself scaled here: y 280 becomes 280 x 0.9 = 252.
    const ek::Vec2 low = scene()->convertToWorldSpace(ek::Vec2(182, 280));
    EXPECT_TRUE(hit(sprite, low));
    EXPECT_FALSE(hit(sprite, low, true));
    // x 182 is 2 inside the left edge at 180. At eight tenths of the width the box would start at
    // 184 and miss it, so this hit shows that only the height shrinks.
    EXPECT_TRUE(hit(sprite, scene()->convertToWorldSpace(ek::Vec2(182, 290)), true));
    // From here on the test checks that the calls left scale, position, parent and the scene's own
    // scale as they found them, since callers go on showing the same sprite.
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 1.25f);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.0f);
    EXPECT_EQ(sprite->getPosition(), ek::Vec2(200, 300));
    EXPECT_FLOAT_EQ(scene()->getScaleY(), 0.9f);
    EXPECT_EQ(sprite->getParent(), layer);
}

TEST_F(PixelCollisionTest, AnInvisibleOrMissingSpriteIsNeverHit) {
    ek::Sprite* sprite = holed(layer, ek::Vec2(200, 300));
    sprite->setVisible(false);
    EXPECT_FALSE(hit(sprite, ek::Vec2(200, 300)));
    EXPECT_FALSE(hit(nullptr, ek::Vec2(200, 300)));
}

TEST_F(PixelCollisionTest, TheOverlapIsTheLargerLowEdgesAndTheSmallerHighEdges) {
    struct Case {
        ek::Rect a, b, overlap;
    };
    // The first two pairs of cases swap the arguments, as the order must not matter. Boxes that
    // only touch give width 0 but keep their common height. For boxes apart, the low edge 30
    // exceeds the high edge 10; the size is held at 0 instead of going to -20.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{5, 5, 10, 10}, {0, 0, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 100, 100}, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {{10, 20, 30, 40}, {0, 0, 100, 100}, {10, 20, 30, 40}},
        {{0, 50, 100, 10}, {40, 0, 10, 100}, {40, 50, 10, 10}},
        {{0, 0, 10, 10}, {10, 0, 10, 10}, {10, 0, 0, 10}},
        {{0, 0, 10, 10}, {30, 30, 5, 5}, {30, 30, 0, 0}},
    };
    for (const Case& c : cases) {
        const ek::Rect got = PixelCollision::getIntersection(c.a, c.b);
        EXPECT_TRUE(got.equals(c.overlap))
            << got.origin.x << ", " << got.origin.y << ", " << got.size.width << ", " << got.size.height;
    }
}

TEST_F(PixelCollisionTest, TwoSpritesCollideWhereRedMeetsBlue) {
    ek::Sprite* red = solid(ek::Color3B::RED, 40, ek::Vec2(100, 100));  // x 80 to 120
    ek::Sprite* blue = solid(ek::Color3B::BLUE, 40, ek::Vec2(110, 110));
    // Red gets a blend function other than the one blue has, so that the checks below can tell a
    // restored value from one left behind by the collision test.
    red->setBlendFunc(ek::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    PixelCollision* test = PixelCollision::getInstance();
    EXPECT_TRUE(test->collidesWithSprite(red, blue));
    EXPECT_TRUE(test->collidesWithSprite(blue, red, true));
    EXPECT_EQ(red->getBlendFunc(), ek::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(blue->getBlendFunc(), ek::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(red->getPosition(), ek::Vec2(100, 100));

    ek::Sprite* red2 = solid(ek::Color3B::RED, 40, ek::Vec2(110, 110));
    // These two share the area from 90 to 120 on both axes, yet there is no collision: the answer
    // depends on the colours of the sprites as well as on their overlap.
    EXPECT_FALSE(test->collidesWithSprite(red, red2));  // no blue anywhere
    blue->setPosition(140, 100);                        // x 120 to 160: the boxes only touch
    EXPECT_FALSE(test->collidesWithSprite(red, blue));
    blue->setPosition(400, 400);
    EXPECT_FALSE(test->collidesWithSprite(red, blue));

    ek::Sprite* big = solid(ek::Color3B::RED, 100, ek::Vec2(300, 300));
    ek::Sprite* small = solid(ek::Color3B::BLUE, 10, ek::Vec2(320, 280));  // inside the big one
    // The overlap is the whole of the small sprite, x 315 to 325 and y 275 to 285, and touches no
    // edge of the big one.
    EXPECT_TRUE(test->collidesWithSprite(small, big));
}

// The buffer takes 4 bytes a pixel: 1 x 1 gives 4, 10 x 10 gives 400. A later 2 x 2 read needs
// just 16 but keeps the 400, so the length of the buffer does not tell the size of the current
// read; getReadSize() does.
TEST_F(PixelCollisionTest, TheReaderBufferOnlyGrows) {
    PixelCollision::PixelReaderNode* reader = PixelCollision::PixelReaderNode::create(ek::Vec2(3, 4));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->getReadSize(), ek::Size(1, 1));
    EXPECT_EQ(reader->getBuffer().size(), 4u);
    reader->setReadSize(ek::Size(10, 10));
    EXPECT_EQ(reader->getBuffer().size(), 400u);
    reader->setReadSize(ek::Size(2, 2));
    EXPECT_EQ(reader->getBuffer().size(), 400u);
    EXPECT_EQ(reader->getReadPoint(), ek::Vec2(3, 4));
}

TEST_F(PixelCollisionTest, TheParticleTrialBurstsAfterItsDelay) {
    ek::Scene* trial = ParticleSetup::scene();
    ASSERT_NE(trial, nullptr);
    ParticleSetup* setup = ParticleSetup::create();
    layer->addChild(setup);
    ek::AudioEngine* audio = ek::AudioEngine::getInstance();

    setup->ResetParticle(true, ek::Vec2(10, 10), 0.5f);
    // 0.45 s is just short of the delay of 0.5 s, and the next 0.1 s carries the clock past it, so
    // the two checks enclose the moment of the burst.
    advance(0.45f);
    EXPECT_EQ(setup->getChildrenCount(), 0u);
    advance(0.1f);
    ASSERT_EQ(setup->getChildrenCount(), 1u);
    EXPECT_EQ(audio->lastCall("playEffect")->file, "level complete heart.mp3");
    ek::Node* ribbon = setup->getChildren()[0];
    // With true the position passed in, (10, 10), is not used: the ribbon starts at the middle of
    // the window's width, 50 above its top edge at 768.
    EXPECT_EQ(ribbon->getPosition(), ek::Vec2(512, 818));
    EXPECT_EQ(ribbon->getLocalZOrder(), 9990);

    setup->ResetParticle(false, ek::Vec2(30, 40), 0.0f);
    // Even a delay of zero is given some time to run before the burst is looked for. The first
    // burst stays, so the new one is the second child, and this time it sits at the position
    // passed in.
    advance(0.05f);
    ASSERT_EQ(setup->getChildrenCount(), 2u);
    EXPECT_EQ(audio->lastCall("playEffect")->file, "PARTICLE 1.mp3");
    EXPECT_EQ(setup->getChildByTag(-1)->getLocalZOrder(), 9990);
    EXPECT_EQ(setup->getChildren()[1]->getPosition(), ek::Vec2(30, 40));
    EXPECT_EQ(setup->getChildren()[1]->getLocalZOrder(), 10000);
}

}  // namespace
}  // namespace ektest
