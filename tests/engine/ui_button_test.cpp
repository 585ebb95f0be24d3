/*
 * Drives buttons with simulated touches and checks the events they send, the picture they show and
 * the size they take. The fixture writes three pictures before each test, and makeButton adds a
 * button whose listeners append to one shared journal, which tests compare with the exact sequence
 * they expect. Touch points are in scene coordinates. Time moves only when a test calls advance or
 * tick, so a zoom is checked after such a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "events/EventDispatcher.h"
#include "render/Image.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Label.h"
#include "scene/Scale9Sprite.h"
#include "ui/Button.h"

using namespace ek;
using ui::Button;
using ui::TextureResType;
using ui::Widget;

namespace {

using Journal = std::vector<std::string>;

// Fills w x h x 4 bytes with 200, so all four channels of each pixel, alpha included, have that
// value; 100 x 50 takes 20000 bytes. The path comes back even when an expectation failed, so a
// failed write shows up here first and again in the tests that load the picture.
std::string writePicture(const std::string& path, int w, int h) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4), 200);
    RefPtr<Image> image = Image::create();
    EXPECT_TRUE(image->initWithRawData(pixels.data(), w, h));
    EXPECT_TRUE(image->saveToFile(path));
    return path;
}

class ButtonTest : public ektest::EngineTest {
protected:
    // The base set-up runs before writableDir() is used. The three sizes differ, so a content size
    // of 100 x 50 points to the normal picture and no other.
    void SetUp() override {
        EngineTest::SetUp();
        normal = writePicture(writableDir() + "normal.png", 100, 50);
        pressed = writePicture(writableDir() + "pressed.png", 110, 60);
        disabled = writePicture(writableDir() + "disabled.png", 90, 40);
    }

    // A 100 x 50 button centred on (300, 200) that writes its events into the journal.
    Button* makeButton(Node* parent = nullptr, const std::string& press = "", const std::string& off = "") {
        Button* b = Button::create(normal, press, off);
        b->setPosition(300, 200);
        (parent ? parent : scene())->addChild(b);
        b->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) {
            // Indexed by the enum's number, so the order here has to follow TouchEventType.
            static const char* names[] = {"began", "moved", "ended", "canceled"};
            journal.push_back(std::string(names[static_cast<int>(type)]) + "#" +
                              std::to_string(static_cast<Widget*>(sender)->getActionTag()));
        });
        b->addClickEventListener([this](Ref*) { journal.push_back("click"); });
        return b;
    }

    // Paths filled in by SetUp. The listeners capture the fixture, so they write to the journal of
    // the running test.
    std::string normal, pressed, disabled;
    Journal journal;
};

}  // namespace

// The tag after # is read from the sender, which shows that the listener gets the button itself.
// The click comes after the ended event, not in place of it.
TEST_F(ButtonTest, TapInsideGivesBeganEndedAndClickWithTheSender) {
    Button* b = makeButton();
    b->setActionTag(4);
    EXPECT_TRUE(b->getContentSize().equals(Size(100, 50)));
    tapAt(Vec2(300, 200));
    EXPECT_EQ(journal, (Journal{"began#4", "ended#4", "click"}));
    EXPECT_FALSE(b->isHighlighted());
}

// The box covers 250..350 by 175..225. Moves are reported outside it too, but the highlight
// follows whether the finger is inside, and the place where the touch ends decides between
// canceled and ended with a click.
TEST_F(ButtonTest, EndingOutsideCancelsAndComingBackInEnds) {
    Button* b = makeButton();
    touchBegin(Vec2(260, 180));
    EXPECT_TRUE(b->isHighlighted());
    touchMove(Vec2(400, 200));
    EXPECT_FALSE(b->isHighlighted());
    touchEnd(Vec2(400, 200));
    EXPECT_EQ(journal, (Journal{"began#0", "moved#0", "canceled#0"}));

    journal.clear();
    touchBegin(Vec2(300, 200));
    touchMove(Vec2(500, 500));
    // One unit inside the corner at (350, 225), so the button is highlighted again.
    touchMove(Vec2(349, 224));
    EXPECT_TRUE(b->isHighlighted());
    touchEnd(Vec2(349, 224));
    EXPECT_EQ(journal, (Journal{"began#0", "moved#0", "moved#0", "ended#0", "click"}));
}

// Each tap lands one unit past an edge: 351 against 350 and 226 against 225.
TEST_F(ButtonTest, ATouchThatBeginsOutsideIsNotClaimed) {
    makeButton();
    tapAt(Vec2(351, 200));
    tapAt(Vec2(300, 226));
    EXPECT_TRUE(journal.empty());
}

TEST_F(ButtonTest, DisabledHiddenOrUnderAHiddenParentIgnoresTouches) {
    Node* holder = Node::create();
    scene()->addChild(holder);
    Button* b = makeButton(holder);

    // Each obstacle is lifted before the next one is set, so every tap is refused for a single
    // reason. The journal is checked once after all three.
    b->setEnabled(false);
    tapAt(Vec2(300, 200));
    b->setEnabled(true);
    b->setVisible(false);
    tapAt(Vec2(300, 200));
    b->setVisible(true);
    holder->setVisible(false);
    tapAt(Vec2(300, 200));
    EXPECT_TRUE(journal.empty());

    // With nothing in the way the same button works again, so the silence above did not come from
    // a misplaced tap.
    holder->setVisible(true);
    tapAt(Vec2(300, 200));
    EXPECT_EQ(journal, (Journal{"began#0", "ended#0", "click"}));
}

// A zero scale has no inverse, so no point on screen can be mapped back into the button's own
// space. The hit test has to answer no in that case.
TEST_F(ButtonTest, AButtonUnderAParentScaledToNothingTakesNoTouch) {
    Node* holder = Node::create();
    scene()->addChild(holder);
    makeButton(holder);
    holder->setScale(0.0f);
    // Neither where it would stand unscaled nor at the point it collapses to.
    tapAt(Vec2(300, 200));
    tapAt(Vec2(0, 0));
    EXPECT_TRUE(journal.empty());

    holder->setScale(1.0f);
    tapAt(Vec2(300, 200));
    EXPECT_EQ(journal, (Journal{"began#0", "ended#0", "click"}));
}

// The finger lifts inside the box, yet there is no click. The journal is read only after the touch
// ended, so the test leaves open which of the two calls sends the canceled event.
TEST_F(ButtonTest, DisablingDuringATouchEndsItAsCanceled) {
    Button* b = makeButton();
    touchBegin(Vec2(300, 200));
    b->setEnabled(false);
    touchEnd(Vec2(300, 200));
    EXPECT_EQ(journal, (Journal{"began#0", "canceled#0"}));
}

// The test disables only the panel and makes no such call on the button, so the tap is refused
// because of the ancestor.
TEST_F(ButtonTest, ADisabledButtonUnderADisabledWidgetIgnoresTouches) {
    Widget* panel = Widget::create();
    scene()->addChild(panel);
    makeButton(panel);
    panel->setEnabled(false);
    tapAt(Vec2(300, 200));
    EXPECT_TRUE(journal.empty());
}

// The virtual renderer is the one that stands for the current look. Without a disabled picture it
// must remain the normal one, or a disabled button would vanish.
TEST_F(ButtonTest, DisabledLookUsesTheDisabledPictureOrElseTheNormalOne) {
    Button* withPicture = makeButton(nullptr, "", disabled);
    withPicture->setEnabled(false);
    EXPECT_EQ(withPicture->getVirtualRenderer(), withPicture->getRendererDisabled());
    EXPECT_TRUE(withPicture->getRendererDisabled()->isVisible());
    EXPECT_FALSE(withPicture->getRendererNormal()->isVisible());

    Button* without = makeButton();
    without->setEnabled(false);
    EXPECT_EQ(without->getVirtualRenderer(), without->getRendererNormal());
    EXPECT_TRUE(without->getRendererNormal()->isVisible());
    without->setEnabled(true);
    EXPECT_TRUE(without->isBright());
}

TEST_F(ButtonTest, HitTestUsesTheBoxInWorldSpace) {
    Node* parent = Node::create();
    parent->setPosition(100, 300);
    parent->setScale(2.0f);
    scene()->addChild(parent);
    Button* b = Button::create(normal);
    b->setScale(0.4f);  // 40 x 20 in the parent, 80 x 40 on screen, centred on (200, 400)
    b->setPosition(50, 50);
    parent->addChild(b);
    int began = 0;
    b->addTouchEventListener(
        [&](Ref*, Widget::TouchEventType t) { began += t == Widget::TouchEventType::BEGAN; });
    // The box covers 160..240 by 380..420 on screen. This point is one unit inside the corner, and
    // the next two are one unit past the right and the upper edge.
    tapAt(Vec2(239, 419));
    EXPECT_EQ(began, 1);
    tapAt(Vec2(241, 400));
    tapAt(Vec2(200, 421));
    EXPECT_EQ(began, 1);

    parent->setRotation(90);  // the box now stands upright: 40 wide, 80 high around (200, 200)
    // The upright box covers 180..220 by 160..240. This point would miss a box still lying flat
    // around the same centre, and (230, 200) would hit one, so both taps depend on the rotation
    // being applied.
    tapAt(Vec2(200, 170));
    EXPECT_EQ(began, 2);
    tapAt(Vec2(230, 200));
    EXPECT_EQ(began, 2);
}

// The zoom acts on the picture and the title, 1.0 + 0.1 = 1.1 after a tenth of a second, while the
// button's own scale stays at 1. Release plays it back, which takes another advance.
TEST_F(ButtonTest, ZoomOnPressScalesThePictureNotTheButton) {
    Button* b = makeButton();
    b->setPressedActionEnabled(true);
    b->setTitleText("Play");
    touchBegin(Vec2(300, 200));
    advance(0.1f);
    EXPECT_NEAR(b->getRendererNormal()->getScaleX(), 1.1f, 1e-4f);
    EXPECT_NEAR(b->getTitleRenderer()->getScaleX(), 1.1f, 1e-4f);
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.0f);
    touchEnd(Vec2(300, 200));
    advance(0.1f);
    EXPECT_NEAR(b->getRendererNormal()->getScaleX(), 1.0f, 1e-4f);
    EXPECT_NEAR(b->getTitleRenderer()->getScaleX(), 1.0f, 1e-4f);

    // With a pressed picture, that picture is shown and grows; the zoom scale is adjustable.
    Button* p = makeButton(nullptr, pressed);
    // Moved clear of the first button, which ends at x = 350, so the touch reaches this one.
    p->setPosition(600, 200);
    p->setPressedActionEnabled(true);
    p->setZoomScale(0.2f);
    touchBegin(Vec2(600, 200));
    advance(0.1f);
    EXPECT_EQ(p->getVirtualRenderer(), p->getRendererClicked());
    EXPECT_TRUE(p->getRendererClicked()->isVisible());
    EXPECT_FALSE(p->getRendererNormal()->isVisible());
    EXPECT_NEAR(p->getRendererClicked()->getScaleX(), 1.2f, 1e-4f);
    // No advance follows: the swap back to the normal picture and the reset of the pressed
    // picture's scale must both happen at once.
    touchEnd(Vec2(600, 200));
    EXPECT_TRUE(p->getRendererNormal()->isVisible());
    EXPECT_FLOAT_EQ(p->getRendererClicked()->getScaleX(), 1.0f);
}

TEST_F(ButtonTest, WithoutPressedActionNothingZooms) {
    Button* b = makeButton();
    touchBegin(Vec2(300, 200));
    // As long as the zoom above needs to finish, so one would show here.
    advance(0.1f);
    EXPECT_FLOAT_EQ(b->getRendererNormal()->getScaleX(), 1.0f);
    touchEnd(Vec2(300, 200));
}

// A zoom run on the button itself would overwrite the 0.5 or leave an action in its list. The tap
// still hits, as the scaled box is 50 x 25 around the same centre.
TEST_F(ButtonTest, TheButtonsOwnActionsAreLeftAloneByTheZoom) {
    Button* b = makeButton();
    b->setPressedActionEnabled(true);
    b->setScale(0.5f);
    tapAt(Vec2(300, 200));
    advance(0.2f);
    EXPECT_FLOAT_EQ(b->getScaleX(), 0.5f);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
}

TEST_F(ButtonTest, PicturesFromFramesAndScaleNineSizing) {
    // The frame is a 60 x 30 part of the 100 x 50 picture, so the size checked below shows that
    // the name was looked up in the frame cache and the whole sheet was not used.
    Texture2D* sheet = TextureCache::getInstance()->addImage(normal);
    ASSERT_NE(sheet, nullptr);
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(sheet, Rect(0, 0, 60, 30)),
                                                    "LS_Row.png");
    Button* b = Button::create("LS_Row.png", "LS_Row.png", "LS_Row.png", TextureResType::PLIST);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isNormalTextureLoaded());
    EXPECT_TRUE(b->getContentSize().equals(Size(60, 30)));

    b->setContentSize(Size(400, 100));  // kept, but only scale-9 applies it
    EXPECT_TRUE(b->getContentSize().equals(Size(60, 30)));
    b->setScale9Enabled(true);
    EXPECT_TRUE(b->getContentSize().equals(Size(400, 100)));
    EXPECT_TRUE(b->getRendererNormal()->getPreferredSize().equals(Size(400, 100)));
    // The middle of 400 x 100 in the button's own space.
    EXPECT_TRUE(b->getRendererNormal()->getPosition().equals(Vec2(200, 50)));
    b->setScale9Enabled(false);
    EXPECT_TRUE(b->getContentSize().equals(Size(60, 30)));
}

// A missing picture must not make create return null: callers get a usable button of zero size,
// and the log names what was not found.
TEST_F(ButtonTest, MissingPicturesLogAndLeaveAnEmptyButton) {
    Button* file = Button::create("NoSuchButton.png");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->isNormalTextureLoaded());
    EXPECT_TRUE(file->getContentSize().equals(Size::ZERO));
    EXPECT_TRUE(logged("NoSuchButton.png"));

    Button* frame = Button::create("NoSuchFrame.png", "", "", TextureResType::PLIST);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(logged("Button: no frame \"NoSuchFrame.png\""));

    // An empty button takes no touches.
    int events = 0;
    file->addTouchEventListener([&](Ref*, Widget::TouchEventType) { ++events; });
    file->setPosition(300, 200);
    scene()->addChild(file);
    tapAt(Vec2(300, 200));
    EXPECT_EQ(events, 0);

    // A picture loaded later gives it its size.
    file->loadTextureNormal(normal);
    EXPECT_TRUE(file->getContentSize().equals(Size(100, 50)));
}

TEST_F(ButtonTest, AButtonSwallowsItsTouchUnlessToldOtherwise) {
    int below = 0;
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    // Claims each touch that reaches it without looking at the position, so the counter tells just
    // whether the button let the touch through.
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++below;
        return true;
    };
    Node* back = Node::create();
    // Order -1 puts the node behind the button, which therefore sees the touch first.
    scene()->addChild(back, -1);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, back);

    Button* b = makeButton();
    tapAt(Vec2(300, 200));
    EXPECT_EQ(below, 0);
    b->setSwallowTouches(false);
    tapAt(Vec2(300, 200));
    EXPECT_EQ(below, 1);
    // Two taps of began, ended and click each: swallowing changes what lies below, not what the
    // button reports.
    EXPECT_EQ(journal.size(), 6u);
}

TEST_F(ButtonTest, RemovingTheButtonFromItsOwnCallbackIsSafe) {
    WeakPtr<Button> b = makeButton();
    // Takes the place of the listener set by makeButton, so no "click" is journaled. The push
    // after the removal still uses the captures, so the callback must stay alive until it returns.
    b->addClickEventListener([&](Ref* sender) {
        static_cast<Node*>(sender)->removeFromParent();
        journal.push_back("removed");
    });
    tapAt(Vec2(300, 200));
    // The button may live on until the frame is over, so the weak pointer is tested after a tick.
    tick();
    EXPECT_FALSE(b);
    EXPECT_EQ(journal, (Journal{"began#0", "ended#0", "removed"}));
}

TEST_F(ButtonTest, AButtonMovedToAnotherParentStillTakesTaps) {
    // A strong reference, because between the two parents no node holds the button.
    RefPtr<Button> b = makeButton();
    b->removeFromParent();
    Node* other = Node::create();
    scene()->addChild(other);
    other->addChild(b.get());
    tapAt(Vec2(300, 200));
    EXPECT_EQ(journal, (Journal{"began#0", "ended#0", "click"}));
}

TEST_F(ButtonTest, TitleSitsAtTheCentre) {
    Button* b = makeButton();
    b->setTitleText("Next");
    b->setTitleFontSize(30);
    b->setTitleColor(Color3B(4, 90, 4));
    EXPECT_EQ(b->getTitleText(), "Next");
    EXPECT_EQ(b->getTitleColor(), Color3B(4, 90, 4));
    // Half of 100 x 50, in the button's own space.
    EXPECT_TRUE(b->getTitleRenderer()->getPosition().equals(Vec2(50, 25)));
    EXPECT_FLOAT_EQ(b->getTitleRenderer()->getRenderingFontSize(), 30.0f);
}
