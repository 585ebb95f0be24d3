// The mini games' layout fit, builders, icon sizing, video-button wobble and coins.
#include "GameFixture.h"
#include "core/MSSprite.h"
#include "core/MiniGameKit.h"
#include "core/SC9Sprite.h"
#include "platform/Seams.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "storage/Settings.h"
#include "ui/Button.h"

namespace ektest {
namespace {

// Tests the free functions that the mini games build their screens with, each on nodes made in the
// test and, where a parent is needed, added to one plain layer. Layout and icon sizes are checked
// as plain arithmetic on scales and positions. The button wobble is checked over game time with a
// fixed random source, and the coin functions through the stored balance they share.
class MiniGameKitTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        layer = ek::Layer::create();
        scene()->addChild(layer);
    }
    ek::Layer* layer = nullptr;
};

TEST_F(MiniGameKitTest, TheWideLayoutFillsTheDesignSpaceAndNodesUndoIt) {
    ek::Node* content = ek::Node::create();
    ScalePosExactFit(content);
    EXPECT_FLOAT_EQ(content->getScaleX(), 0.90140843f);
    EXPECT_FLOAT_EQ(content->getScaleY(), 1.2f);
    EXPECT_EQ(content->getPosition(), ek::Vec2(-56, 64));

    ek::Node* node = ek::Node::create();
    setObjectPos(content, node);
    // Only the heights cancel out: 1.2 * 0.8333 is 1, while the widths give 0.9014 * 0.8875 = 0.8.
    EXPECT_NEAR(node->getScaleX(), 0.8875f, 1e-4f);
    EXPECT_NEAR(node->getScaleY(), 0.8333333f, 1e-4f);
    EXPECT_EQ(node->getPosition(), ek::Vec2(61, -54));
    EXPECT_FALSE(isPlayareaAdjustForBannerAds());
}

TEST_F(MiniGameKitTest, TheLongerSideOfAnIconBecomesTheGivenSize) {
    struct Case {
        ek::Size size;
        float scale;
    };
    // The scale is the wanted size divided by the longer side, the same on both axes: 100 / 200 =
    // 0.5, and 100 / 40 = 2.5, so small icons are enlarged as well.
    const Case cases[] = {{{200, 50}, 0.5f}, {{50, 200}, 0.5f}, {{100, 100}, 1.0f}, {{40, 25}, 2.5f}};
    for (const Case& c : cases) {
        MSSprite* sprite = MSSprite::create("IndicationHand.png");
        // The size is set by hand, so one picture can stand in for icons of any shape.
        sprite->setContentSize(c.size);
        AdjustScale1(sprite, 100);
        EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scale);
        EXPECT_FLOAT_EQ(sprite->getOrgScaleX(), c.scale);  // recorded as the sprite's rest scale

        SC9Sprite* frame = SC9Sprite::create("IndicationHand.png");
        frame->setContentSize(c.size);
        AdjustScale1(frame, 100);
        EXPECT_FLOAT_EQ(frame->getScaleY(), c.scale);
    }
    // A button measures its picture, 80 x 80.
    ek::ui::Button* button = ek::ui::Button::create("IndicationHand.png");
    AdjustScale1(button, 40);
    EXPECT_FLOAT_EQ(button->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 0.5f);
    // A sprite without a picture has no side to divide by, so its scale has to stay at 1.
    MSSprite* empty = MSSprite::create();
    AdjustScale1(empty, 100);
    EXPECT_FLOAT_EQ(empty->getScaleX(), 1.0f);
}

TEST_F(MiniGameKitTest, SpriteBuildersPlaceTagAndOrder) {
    MSSprite* a = createSprite2(layer, "IndicationHand.png", 10, 20);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getParent(), layer);
    EXPECT_EQ(a->getPosition(), ek::Vec2(10, 20));
    EXPECT_FLOAT_EQ(a->getOrgScaleX(), 1.0f);

    // The tag comes before the order in the arguments; swapping the two would still compile.
    MSSprite* b = createSprite2(layer, "IndicationHand.png", ek::Vec2(1, 2), 7, 3);
    EXPECT_EQ(b->getTag(), 7);
    EXPECT_EQ(b->getLocalZOrder(), 3);

    MSSprite* c = createTPSprite(layer, "IndicationHand.png", ek::Vec2(4, 5), 9);
    EXPECT_EQ(c->getLocalZOrder(), 9);
    EXPECT_EQ(c->getPosition(), ek::Vec2(4, 5));
    // Without a parent the sprite is still made and returned, and attaching it is left to the
    // caller.
    EXPECT_EQ(createTPSprite(nullptr, "IndicationHand.png", ek::Vec2())->getParent(), nullptr);
    // A missing picture still gives a sprite.
    EXPECT_NE(createSprite2(layer, "nothing.png", 0, 0), nullptr);
    EXPECT_NE(getSpriteFrame("IndicationHand.png"), nullptr);
}

TEST_F(MiniGameKitTest, MiniLabelsAndTheirOutline) {
    ek::Label* label = createLabelMini(layer, "Play", "TiltWarp-Regular-VariableFont_XROT,YROT.ttf", 30, 40,
                                       24, ek::Color3B(10, 20, 30), 12);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Play");
    EXPECT_EQ(label->getAnchorPoint(), ek::Vec2(0.5f, 0.7f));
    EXPECT_EQ(label->getPosition(), ek::Vec2(30, 40));
    EXPECT_EQ(label->getTag(), 12);
    EXPECT_EQ(label->getLocalZOrder(), 1);
    EXPECT_EQ(label->getTextColor(), ek::Color4B(10, 20, 30, 255));

    // Null is accepted and does nothing, so a label that could not be made needs no check before
    // this call.
    setButtonLabelOutline(nullptr);
    setButtonLabelOutline(label);
    EXPECT_EQ(label->getOutlineColor(), ek::Color4B(0, 0, 0, 255));
    EXPECT_EQ(label->getOutlineSize(), 1);
    EXPECT_EQ(label->getShadowColor(), ek::Color4B(0, 0, 0, 150));
    EXPECT_EQ(label->getShadowOffset(), ek::Size(0, -1));
    EXPECT_EQ(label->getShadowBlurRadius(), 0);
}

TEST_F(MiniGameKitTest, VideoButtonsWobbleOnceStarted) {
    // The pause between wobbles is random. A source that returns 0 fixes it at 1 s, and the last
    // sample time below depends on that.
    ek::Random::setSource({[] { return 0u; }, {}, {}, {}});  // the shortest pause, 1 s
    ek::Node* button = ek::Node::create();
    layer->addChild(button);
    button->setScale(0.5f);
    addVideoButtonEffect(button);
    // The second call must not add a second wobble, as two would change the same scale and
    // rotation at once.
    addVideoButtonEffect(button);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);
    advance(0.1f);
    EXPECT_NEAR(button->getScaleX(), 0.6f, 1e-3f);
    advance(0.1f);
    EXPECT_NEAR(button->getRotation(), -5.0f, 1e-3f);
    // The wobble ends after 0.7 s at the button's own scale of 0.5, not at 1, so a button must
    // have its final scale before the effect is started.
    advance(0.5f);
    EXPECT_NEAR(button->getRotation(), 0.0f, 1e-3f);
    EXPECT_NEAR(button->getScaleX(), 0.5f, 1e-3f);
    // The time is now 1.8: 0.7 s of wobble, 1 s of pause and 0.1 s of the next wobble, the same
    // phase as the first sample.
    advance(1.1f);  // paused 1 s, then the next wobble has begun
    EXPECT_NEAR(button->getScaleX(), 0.6f, 1e-3f);
    addVideoButtonEffect(nullptr);
}

TEST_F(MiniGameKitTest, CoinsAddUpWithoutBound) {
    EXPECT_EQ(getCoin(), 0);
    ek::Settings::getInstance().setIntegerForKey("GameCoin", 3);
    INCCoin(1);
    EXPECT_EQ(ek::Settings::getInstance().getIntegerForKey("GameCoin"), 4);
    // A negative amount takes coins away and nothing stops at zero: 4 - 10 is stored as -6. Code
    // that spends coins has to compare the price with getCoin() first.
    INCCoin(-10);
    EXPECT_EQ(getCoin(), -6);
}

}  // namespace
}  // namespace ektest
