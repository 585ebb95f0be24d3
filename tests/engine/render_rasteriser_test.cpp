#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/ClippingNode.h"
#include "scene/Layer.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "storage/FileUtils.h"
#include "ui/Layout.h"

namespace {

using ek::Color4B;
using ek::RenderTexture;
using ek::Sprite;

// Pictures made in memory: a solid block, and one whose left half is red and right half transparent.
class RasteriserTest : public ektest::EngineTest {
protected:
    ek::Texture2D* solid(int w, int h, Color4B c) {
        std::vector<unsigned char> pixels;
        for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        return ek::Texture2D::createWithData(pixels.data(), w, h);
    }
    ek::Texture2D* leftHalf(int w, int h) {
        std::vector<unsigned char> pixels;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (x < w / 2) {
                    pixels.insert(pixels.end(), {255, 0, 0, 255});
                } else {
                    pixels.insert(pixels.end(), {0, 0, 0, 0});
                }
            }
        }
        return ek::Texture2D::createWithData(pixels.data(), w, h);
    }
    // Draws one node into a fresh 100 x 100 target.
    RenderTexture* render(ek::Node* node) {
        RenderTexture* rt = RenderTexture::create(100, 100);
        EXPECT_NE(rt, nullptr);
        rt->beginWithClear(0, 0, 0, 0);
        rt->drawNode(node);
        rt->end();
        return rt;
    }
    uint8_t alphaAt(RenderTexture* rt, int x, int y) { return rt->readPixel(x, y).a; }
};

TEST_F(RasteriserTest, AlphaUnderAPointFollowsAnEllipsePicture) {
    // The hint stencil placeholder is an ellipse inscribed in 120 x 120.
    Sprite* sprite = Sprite::create("Hint_CircleForClipping.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(50, 50);
    sprite->setScale(0.5f);  // 60 x 60 box from (20, 20) to (80, 80)
    RenderTexture* rt = render(sprite);
    EXPECT_EQ(alphaAt(rt, 50, 50), 255);  // centre
    EXPECT_EQ(alphaAt(rt, 25, 50), 255);  // inside, near the left edge of the ellipse
    EXPECT_EQ(alphaAt(rt, 22, 22), 0);    // inside the box, outside the ellipse (corner)
    EXPECT_EQ(alphaAt(rt, 77, 78), 0);
    EXPECT_EQ(alphaAt(rt, 10, 50), 0);  // outside the box
    EXPECT_EQ(alphaAt(rt, 90, 90), 0);
}

TEST_F(RasteriserTest, MirroredAndRotatedDrawingMovesTheOpaqueHalf) {
    struct Case {
        const char* what;
        float scaleX, rotation;
        bool flipX;
        int opaqueX, opaqueY, clearX, clearY;
    };
    // A 40 x 20 picture (left half red) centred at (50, 50): box x 30..70, y 40..60.
    const Case cases[] = {
        {"plain", 1, 0, false, 35, 50, 65, 50},
        {"flipped picture", 1, 0, true, 65, 50, 35, 50},
        {"mirrored by scale", -1, 0, false, 65, 50, 35, 50},
        {"flipped and mirrored", -1, 0, true, 35, 50, 65, 50},
        // Clockwise quarter turn: the left half ends up on top (box x 40..60, y 30..70).
        {"quarter turn", 1, 90, false, 50, 65, 50, 35},
        {"three quarters", 1, 270, false, 50, 35, 50, 65},
    };
    ek::Texture2D* texture = leftHalf(40, 20);
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(50, 50);
        sprite->setScale(c.scaleX, 1);
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        RenderTexture* rt = render(sprite);
        EXPECT_EQ(rt->readPixel(c.opaqueX, c.opaqueY), Color4B(255, 0, 0, 255)) << c.what;
        EXPECT_EQ(alphaAt(rt, c.clearX, c.clearY), 0) << c.what;
    }
}

TEST_F(RasteriserTest, ChildrenFollowTheirParentsTransformAndOrder) {
    Sprite* back = Sprite::createWithTexture(solid(40, 40, Color4B(0, 0, 255, 255)));
    back->setPosition(50, 50);
    Sprite* front = Sprite::createWithTexture(solid(10, 10, Color4B(0, 255, 0, 255)));
    front->setPosition(35, 20);  // in back's space: world (50 - 20 + 35, 50 - 20 + 20) = (65, 50)
    back->addChild(front);
    Sprite* under = Sprite::createWithTexture(solid(10, 10, Color4B(255, 0, 0, 255)));
    under->setPosition(5, 20);  // world (35, 50), drawn before its parent, so hidden under it
    back->addChild(under, -1);
    Sprite* hidden = Sprite::createWithTexture(solid(10, 10, Color4B(255, 255, 255, 255)));
    hidden->setPosition(20, 20);
    hidden->setVisible(false);
    back->addChild(hidden);

    RenderTexture* rt = render(back);
    EXPECT_EQ(rt->readPixel(65, 50), Color4B(0, 255, 0, 255));
    EXPECT_EQ(rt->readPixel(35, 50), Color4B(0, 0, 255, 255));
    EXPECT_EQ(rt->readPixel(50, 50), Color4B(0, 0, 255, 255));
}

TEST_F(RasteriserTest, GlobalZDrawsANodeAfterEveryNodeOfALowerOne) {
    ek::Node* root = ek::Node::create();
    Sprite* raised = Sprite::createWithTexture(solid(40, 40, Color4B(255, 0, 0, 255)));
    raised->setPosition(30, 50);  // 10..50 across
    raised->setGlobalZOrder(5.0f);
    root->addChild(raised);
    Sprite* itsChild = Sprite::createWithTexture(solid(10, 10, Color4B(255, 255, 0, 255)));
    itsChild->setPosition(35, 20);  // world (40..50 across): global z is per node, so it stays at 0
    raised->addChild(itsChild);
    Sprite* later = Sprite::createWithTexture(solid(40, 40, Color4B(0, 255, 0, 255)));
    later->setPosition(60, 50);  // 40..80 across
    root->addChild(later);
    Sprite* sunk = Sprite::createWithTexture(solid(20, 20, Color4B(0, 0, 255, 255)));
    sunk->setPosition(70, 50);  // 60..80 across, added last, below everything of global z 0
    sunk->setGlobalZOrder(-1.0f);
    root->addChild(sunk);

    RenderTexture* rt = render(root);
    EXPECT_EQ(rt->readPixel(45, 50), Color4B(255, 0, 0, 255))
        << "raised over the later sibling and its own child";
    EXPECT_EQ(rt->readPixel(55, 50), Color4B(0, 255, 0, 255));
    EXPECT_EQ(rt->readPixel(70, 50), Color4B(0, 255, 0, 255)) << "sunk under the earlier sibling";
    raised->setGlobalZOrder(0.0f);
    EXPECT_EQ(render(root)->readPixel(45, 50), Color4B(0, 255, 0, 255)) << "tree order again";
}

TEST_F(RasteriserTest, OpacityColourAndBlending) {
    Sprite* base = Sprite::createWithTexture(solid(100, 100, Color4B(0, 0, 255, 255)));
    base->setPosition(50, 50);
    Sprite* veil = Sprite::createWithTexture(solid(100, 100, Color4B(255, 255, 255, 255)));
    veil->setPosition(50, 50);
    veil->setColor(ek::Color3B(255, 0, 0));
    veil->setOpacity(128);
    base->addChild(veil);  // child space starts at the base's corner
    veil->setPosition(50, 50);

    RenderTexture* rt = render(base);
    const Color4B over = rt->readPixel(50, 50);  // half red over blue, source over
    EXPECT_NEAR(over.r, 128, 1);
    EXPECT_EQ(over.g, 0);
    EXPECT_NEAR(over.b, 127, 1);
    EXPECT_EQ(over.a, 255);

    // Additive: red added onto blue gives magenta.
    veil->setOpacity(255);
    veil->setBlendFunc(ek::BlendFunc::ADDITIVE);
    rt = render(base);
    EXPECT_EQ(rt->readPixel(50, 50), Color4B(255, 0, 255, 255));

    // A translucent picture alone keeps its alpha.
    Sprite* glass = Sprite::createWithTexture(solid(10, 10, Color4B(0, 255, 0, 64)));
    glass->setPosition(50, 50);
    const Color4B alone = render(glass)->readPixel(50, 50);
    EXPECT_EQ(alone.a, 64);
    EXPECT_NEAR(alone.g, 255, 2);
}

TEST_F(RasteriserTest, ColouredLayersFillTheirBoxWithTheirColourUnderTheirChildren) {
    ek::LayerColor* layer = ek::LayerColor::create(Color4B(0, 0, 255, 255), 40.0f, 30.0f);
    ASSERT_NE(layer, nullptr);
    layer->setPosition(10, 20);  // a layer's position is its bottom-left corner: box (10..50, 20..50)
    Sprite* child = Sprite::createWithTexture(solid(10, 10, Color4B(0, 255, 0, 255)));
    child->setPosition(5, 5);  // world (10..20, 20..30)
    layer->addChild(child);

    RenderTexture* rt = render(layer);
    EXPECT_EQ(rt->readPixel(15, 25), Color4B(0, 255, 0, 255));
    EXPECT_EQ(rt->readPixel(30, 40), Color4B(0, 0, 255, 255));
    EXPECT_EQ(rt->readPixel(49, 49), Color4B(0, 0, 255, 255));
    EXPECT_EQ(rt->readPixel(50, 40).a, 0);
    EXPECT_EQ(rt->readPixel(30, 50).a, 0);
    EXPECT_EQ(rt->readPixel(9, 40).a, 0);

    // A dimming veil: black at alpha 102 over white leaves 153.
    Sprite* white = Sprite::createWithTexture(solid(100, 100, Color4B(255, 255, 255, 255)));
    white->setPosition(50, 50);
    ek::LayerColor* veil = ek::LayerColor::create(Color4B(0, 0, 0, 102), 100.0f, 100.0f);
    veil->setPosition(0, 0);
    white->addChild(veil);
    EXPECT_EQ(render(white)->readPixel(70, 70), Color4B(153, 153, 153, 255));
    // Tinted by setColor, faded by a cascading parent's opacity.
    veil->setColor(ek::Color3B(255, 0, 0));
    veil->setOpacity(255);
    veil->setCascadeOpacityEnabled(true);
    white->setOpacity(0);
    white->setCascadeOpacityEnabled(true);
    EXPECT_EQ(render(white)->readPixel(70, 70).a, 0);
    white->setOpacity(255);
    EXPECT_EQ(render(white)->readPixel(70, 70), Color4B(255, 0, 0, 255));
}

TEST_F(RasteriserTest, ClippingLayoutsDrawTheirContentOnlyInsideTheirBox) {
    ek::ui::Layout* outer = ek::ui::Layout::create();
    outer->setContentSize(ek::Size(40, 40));
    outer->setPosition(10, 10);  // box (10..50, 10..50)
    Sprite* wide = Sprite::createWithTexture(solid(100, 100, Color4B(255, 0, 0, 255)));
    wide->setPosition(40, 40);  // covers the whole target
    outer->addChild(wide);
    ek::ui::Layout* inner = ek::ui::Layout::create();
    inner->setContentSize(ek::Size(40, 40));
    inner->setPosition(20, 20);  // world box (30..70, 30..70)
    inner->setClippingEnabled(true);
    Sprite* wideToo = Sprite::createWithTexture(solid(100, 100, Color4B(0, 255, 0, 255)));
    wideToo->setPosition(20, 20);
    inner->addChild(wideToo);
    outer->addChild(inner);

    RenderTexture* rt = render(outer);
    EXPECT_EQ(rt->readPixel(5, 5), Color4B(255, 0, 0, 255)) << "clipping off: nothing is clipped";
    EXPECT_EQ(rt->readPixel(60, 60), Color4B(0, 255, 0, 255));
    EXPECT_EQ(rt->readPixel(75, 50), Color4B(255, 0, 0, 255));

    outer->setClippingEnabled(true);
    rt = render(outer);
    EXPECT_EQ(rt->readPixel(5, 5).a, 0);
    EXPECT_EQ(rt->readPixel(50, 20).a, 0);
    EXPECT_EQ(rt->readPixel(10, 10), Color4B(255, 0, 0, 255));
    EXPECT_EQ(rt->readPixel(49, 29), Color4B(255, 0, 0, 255));
    EXPECT_EQ(rt->readPixel(30, 30), Color4B(0, 255, 0, 255));
    EXPECT_EQ(rt->readPixel(49, 49), Color4B(0, 255, 0, 255));
    EXPECT_EQ(rt->readPixel(60, 60).a, 0) << "nested clips intersect";
    EXPECT_EQ(rt->readPixel(75, 75).a, 0);
}

TEST_F(RasteriserTest, RotatedSheetFramesDrawUpright) {
    // A 2 x 3 picture stored turned clockwise: a 3 x 2 block in the texture. The picture's top row
    // is red, the rest green; turned clockwise, the top row becomes the right column.
    std::vector<unsigned char> pixels;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 2) {
                pixels.insert(pixels.end(), {255, 0, 0, 255});
            } else {
                pixels.insert(pixels.end(), {0, 255, 0, 255});
            }
        }
    }
    ek::Texture2D* texture = ek::Texture2D::createWithData(pixels.data(), 3, 2);
    ek::SpriteFrame* frame = ek::SpriteFrame::createWithTexture(texture, ek::Rect(0, 0, 2, 3), true,
                                                                ek::Vec2::ZERO, ek::Size(2, 3));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), ek::Size(2, 3));
    sprite->setAnchorPoint(ek::Vec2::ZERO);
    sprite->setScale(10);  // 20 x 30 from the origin
    RenderTexture* rt = render(sprite);
    EXPECT_EQ(rt->readPixel(5, 25), Color4B(255, 0, 0, 255));  // top row
    EXPECT_EQ(rt->readPixel(15, 25), Color4B(255, 0, 0, 255));
    EXPECT_EQ(rt->readPixel(5, 5), Color4B(0, 255, 0, 255));  // bottom
    EXPECT_EQ(rt->readPixel(15, 15), Color4B(0, 255, 0, 255));
    EXPECT_EQ(alphaAt(rt, 25, 5), 0);
}

TEST_F(RasteriserTest, TrimmedFramesDrawAtTheirOffsetAndFlipWithTheBox) {
    // A 10 x 10 trimmed rectangle inside a 30 x 30 original, moved 5 right of the centre.
    ek::Texture2D* texture = solid(10, 10, Color4B(255, 255, 0, 255));
    ek::SpriteFrame* frame = ek::SpriteFrame::createWithTexture(texture, ek::Rect(0, 0, 10, 10), false,
                                                                ek::Vec2(5, 0), ek::Size(30, 30));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(50, 50);  // box 35..65; trimmed part x 50..60, y 45..55
    RenderTexture* rt = render(sprite);
    EXPECT_EQ(alphaAt(rt, 55, 50), 255);
    EXPECT_EQ(alphaAt(rt, 45, 50), 0);
    sprite->setFlippedX(true);  // mirrored inside the box: x 40..50
    rt = render(sprite);
    EXPECT_EQ(alphaAt(rt, 45, 50), 255);
    EXPECT_EQ(alphaAt(rt, 55, 50), 0);
}

TEST_F(RasteriserTest, ClippingShowsContentOnlyWhereTheStencilPasses) {
    // Stencil: the left half of a 40 x 40 block centred at (50, 50); content: a full 100 x 100 block.
    auto build = [&](float threshold, bool inverted) {
        Sprite* stencil = Sprite::createWithTexture(leftHalf(40, 40));
        stencil->setPosition(50, 50);
        ek::ClippingNode* clip = ek::ClippingNode::create(stencil);
        clip->setAlphaThreshold(threshold);
        clip->setInverted(inverted);
        Sprite* content = Sprite::createWithTexture(solid(100, 100, Color4B(0, 255, 0, 255)));
        content->setPosition(50, 50);
        clip->addChild(content);
        return render(clip);
    };
    struct Case {
        float threshold;
        bool inverted;
        bool leftHalf, rightHalf, outside;  // content drawn at (40,50), (60,50), (10,50)
    };
    const Case cases[] = {
        {0.5f, false, true, false, false},  // alpha test: only the opaque half cuts
        {0.5f, true, false, true, true},
        {1.0f, false, true, true, false},  // no alpha test: the whole box cuts
        {1.0f, true, false, false, true},
    };
    for (const Case& c : cases) {
        RenderTexture* rt = build(c.threshold, c.inverted);
        EXPECT_EQ(alphaAt(rt, 40, 50) == 255, c.leftHalf) << c.threshold << " " << c.inverted;
        EXPECT_EQ(alphaAt(rt, 60, 50) == 255, c.rightHalf) << c.threshold << " " << c.inverted;
        EXPECT_EQ(alphaAt(rt, 10, 50) == 255, c.outside) << c.threshold << " " << c.inverted;
    }

    // No stencil: nothing shows, or everything when inverted.
    ek::ClippingNode* bare = ek::ClippingNode::create();
    Sprite* content = Sprite::createWithTexture(solid(100, 100, Color4B(0, 255, 0, 255)));
    content->setPosition(50, 50);
    bare->addChild(content);
    EXPECT_EQ(alphaAt(render(bare), 50, 50), 0);
    bare->setInverted(true);
    EXPECT_EQ(alphaAt(render(bare), 50, 50), 255);
}

TEST_F(RasteriserTest, ClippingStencilFollowsTheClippingNode) {
    Sprite* stencil = Sprite::createWithTexture(solid(20, 20, Color4B(255, 255, 255, 255)));
    stencil->setPosition(10, 10);
    ek::ClippingNode* clip = ek::ClippingNode::create(stencil);
    clip->setPosition(60, 60);  // stencil in world: 60..80
    Sprite* content = Sprite::createWithTexture(solid(200, 200, Color4B(0, 0, 255, 255)));
    clip->addChild(content);
    scene()->addChild(clip);
    RenderTexture* rt = render(clip);
    EXPECT_EQ(alphaAt(rt, 70, 70), 255);
    EXPECT_EQ(alphaAt(rt, 50, 50), 0);
    EXPECT_TRUE(stencil->isRunning());  // the stencil runs with its clipping node
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

TEST_F(RasteriserTest, ClearReadBackAndSave) {
    RenderTexture* rt = RenderTexture::create(4, 3);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(rt->getContentSize(), ek::Size(4, 3));
    rt->clear(1, 0, 0, 1);
    EXPECT_EQ(rt->readPixel(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(rt->readPixel(9, 9), Color4B(0, 0, 0, 0));

    // Mark the bottom-left pixel, then read it back bottom-up and upright.
    Sprite* dot = Sprite::createWithTexture(solid(1, 1, Color4B(0, 0, 255, 128)));
    dot->setAnchorPoint(ek::Vec2::ZERO);
    rt->begin();
    rt->drawNode(dot);
    rt->end();
    const std::vector<unsigned char> rows = rt->readPixels(0, 0, 4, 3);
    ASSERT_EQ(rows.size(), 48u);
    EXPECT_EQ(rows[3], 255);  // blended over opaque red: still opaque
    EXPECT_NEAR(rows[2], 128, 1);
    ek::Image* image = rt->newImage();
    ASSERT_NE(image, nullptr);
    EXPECT_NEAR(image->getPixel(0, 2).b, 128, 1);  // the bottom row is the image's last row
    EXPECT_EQ(image->getPixel(0, 0), Color4B(255, 0, 0, 255));
    // The texture shows what was drawn once end() ran.
    EXPECT_NEAR(rt->getTexture()->getPixel(0, 2).b, 128, 1);

    ASSERT_TRUE(rt->saveToFile("capture.png", true));
    ASSERT_TRUE(rt->saveToFile("capture_rgb.png", false));
    ek::Image* back = ek::Image::create();
    ASSERT_TRUE(back->initWithImageFile(writableDir() + "capture.png"));
    EXPECT_EQ(back->getWidth(), 4);
    EXPECT_EQ(back->getHeight(), 3);
    EXPECT_TRUE(back->hasAlpha());
    ek::Image* rgb = ek::Image::create();
    ASSERT_TRUE(rgb->initWithImageFile(writableDir() + "capture_rgb.png"));
    EXPECT_FALSE(rgb->hasAlpha());
}

TEST_F(RasteriserTest, DrawingOutsideBeginEndIsRefused) {
    RenderTexture* rt = RenderTexture::create(10, 10);
    Sprite* block = Sprite::createWithTexture(solid(10, 10, Color4B(255, 255, 255, 255)));
    block->setAnchorPoint(ek::Vec2::ZERO);
    rt->drawNode(block);
    EXPECT_EQ(alphaAt(rt, 5, 5), 0);
    EXPECT_TRUE(logged("outside begin/end"));
    rt->drawNode(nullptr);  // harmless
}

TEST_F(RasteriserTest, FarAwayAndDegenerateNodesDrawNothing) {
    Sprite* parked = Sprite::createWithTexture(solid(10, 10, Color4B(255, 255, 255, 255)));
    parked->setPosition(100000, 100000);
    RenderTexture* rt = render(parked);
    EXPECT_EQ(alphaAt(rt, 99, 99), 0);

    Sprite* flat = Sprite::createWithTexture(solid(10, 10, Color4B(255, 255, 255, 255)));
    flat->setPosition(50, 50);
    flat->setScale(0);
    EXPECT_EQ(alphaAt(render(flat), 50, 50), 0);
}

// A sheet's rectangle {{1e30, 0}, {2, 2}} converted to int out of range.
TEST_F(RasteriserTest, FrameRectanglesFarOutsideTheTextureDrawNothing) {
    ek::Texture2D* texture = solid(4, 4, Color4B(255, 255, 255, 255));
    const ek::Rect rects[] = {{1e30f, 0, 2, 2},     {0, -1e30f, 2, 2}, {-1e30f, 0, 2e30f, 2},
                              {2, 2, 1e30f, 1e30f}, {NAN, 0, 2, 2},    {0, 0, INFINITY, 2}};
    for (const ek::Rect& r : rects) {
        for (bool rotated : {false, true}) {
            SCOPED_TRACE(std::to_string(r.origin.x) + (rotated ? " rotated" : ""));
            ek::SpriteFrame* frame =
                ek::SpriteFrame::createWithTexture(texture, r, rotated, ek::Vec2::ZERO, ek::Size(2, 2));
            Sprite* sprite = Sprite::createWithSpriteFrame(frame);
            ASSERT_NE(sprite, nullptr);
            sprite->setPosition(50, 50);
            RenderTexture* rt = render(sprite);
            if (r.origin.x == 1e30f || r.origin.y == -1e30f) {
                EXPECT_EQ(alphaAt(rt, 50, 50), 0);
            }
        }
    }
    // A rectangle reaching past the texture keeps its texels inside and draws transparent beyond.
    ek::SpriteFrame* frame = ek::SpriteFrame::createWithTexture(texture, ek::Rect(2, 0, 4, 4));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setAnchorPoint(ek::Vec2::ZERO);
    sprite->setScale(10);  // 40 x 40 from the origin; texels 2 and 3 fill x 0..20
    RenderTexture* rt = render(sprite);
    EXPECT_EQ(alphaAt(rt, 15, 20), 255);
    EXPECT_EQ(alphaAt(rt, 25, 20), 0);
}

TEST_F(RasteriserTest, RenderTextureDrawsItsPictureWhenDrawnItself) {
    RenderTexture* inner = RenderTexture::create(10, 10);
    inner->clear(0, 1, 0, 1);
    inner->setPosition(50, 50);  // centred: covers 45..55
    RenderTexture* rt = render(inner);
    EXPECT_EQ(rt->readPixel(50, 50), Color4B(0, 255, 0, 255));
    EXPECT_EQ(alphaAt(rt, 40, 50), 0);
}

}  // namespace
