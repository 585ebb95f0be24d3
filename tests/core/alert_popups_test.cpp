// The two generic popups: the alert's layouts and its OK, the message popup's pause, its buttons and
// its confirmation, and the app's input around the Yes path.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "core/AlertPopup.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/SC9Sprite.h"
#include "events/EventDispatcher.h"
#include "frontend/LoadingScreen.h"
#include "jni/JavaBridge.h"
#include "minigames/hub/AlertMsgCommon.h"
#include "minigames/hub/MiniGameLS.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"

using ek::JavaBridge;

namespace {

// JavaBridge files its prepared answers and call counts under a class name and a method, so the
// strings here have to match the class names the popups call, or a count would be read for the
// wrong entry.
const char* const kActivity = "org/stagekit/cpp/AppActivity";
const char* const kTev = "org/stagekit/lib/TevActivity";

namespace {
// Looks only at the direct children of the running scene, by type and not by name or tag. With no
// running scene the answer is false, so callers need no check of their own.
bool showsPicker() {
    ek::Scene* running = ek::Director::getInstance()->getRunningScene();
    if (!running) return false;
    for (ek::Node* child : running->getChildren()) {
        if (dynamic_cast<MiniGameLS*>(child)) return true;
    }
    return false;
}
}  // namespace

class AlertPopupsTest : public ektest::GameTest {
protected:
    // The base fixture goes first, then the device globals and the store values that the popups
    // meet when they open. The expected positions in the tests below belong to this device
    // setting.
    void SetUp() override {
        GameTest::SetUp();
        // The same pair that LaunchTest expects after a start-up, here set by hand because no
        // launch routine runs in these tests.
        isIphone5 = true;
        I5_Width = 130;
        store().setBoolForKey("isSQBannerShowFromConfig", true);
        JavaBridge::setBooleanAnswer(kActivity, "isInternetConnected", true);
    }
    ek::Settings& store() { return ek::Settings::getInstance(); }
    static ek::EventDispatcher* input() { return ek::Director::getInstance()->getEventDispatcher(); }
    // Counts every hide call so far in the test, so a test that expects 1 after a second tap
    // proves that this tap added none.
    static std::size_t bannerHides() { return JavaBridge::callCount(kTev, "hideNativeAdds"); }

    // The alert joins the scene before its text and layout are set. Tag 6565 is how the tests
    // later ask whether it is still there: a lookup that gives null means it has left.
    AlertPopup* openAlert(const std::string& text, int layout) {
        AlertPopup* alert = AlertPopup::create();
        scene()->addChild(alert, 1000, 6565);
        alert->SetTextName(text, layout);
        return alert;
    }
    // A screen with a layer under it, the way the mini games hold the popup.
    AlertMsgCommon* openMessage(ek::Layer*& screen) {
        // The caller gets the screen back through the reference. The popup starts as its only
        // child, so a child count of 1 means the popup is still open and 0 means it has gone.
        screen = ek::Layer::create();
        scene()->addChild(screen);
        AlertMsgCommon* popup = AlertMsgCommon::create();
        screen->addChild(popup, 100);
        return popup;
    }
};

TEST_F(AlertPopupsTest, AlertLaysItselfOutByTheLayoutCode) {
    // One row for each layout code. Code 2 has a text height of 0, which the checks below read as
    // "expect no label at all" and not as a label at the bottom edge.
    const struct {
        int layout;
        bool icon;
        float okY;
        float textY;  // 0: no text label
    } cases[] = {{0, true, 70.0f, 212.5f}, {1, false, 80.0f, 262.5f}, {2, false, 95.0f, 0.0f}};
    for (const auto& c : cases) {
        AlertPopup* alert = openAlert("Ads Not Available, Please Try After Sometime!", c.layout);
        EXPECT_EQ(alert->getName(), "InternetPopup");
        EXPECT_EQ(alert->getLayout(), c.layout);
        EXPECT_FLOAT_EQ(alert->getContentLayer()->getScaleX(), 0.8f);
        EXPECT_FLOAT_EQ(alert->getContentLayer()->getPositionX(), 215.0f);
        EXPECT_EQ(alert->getIcon() != nullptr, c.icon) << c.layout;
        if (c.icon) {
            EXPECT_EQ(alert->getIcon()->getPosition(), ek::Vec2(278.5f, 352.5f));
        }
        EXPECT_FLOAT_EQ(alert->getOkButton()->getPositionY(), c.okY) << c.layout;
        // Compares presence with expectation: for code 2 both sides are false, for 0 and 1 both
        // are true. A mismatch ends the test here, and the inner check keeps the null label of
        // code 2 from being used.
        ASSERT_EQ(alert->getTextLabel() != nullptr, c.textY > 0.0f) << c.layout;
        if (alert->getTextLabel()) {
            EXPECT_EQ(alert->getTextLabel()->getString(), "Ads Not Available, Please Try After Sometime!");
            EXPECT_FLOAT_EQ(alert->getTextLabel()->getPositionY(), c.textY);
        }
        // Takes the alert away so that the next round does not open a second one under the same
        // tag and on top of the first.
        alert->removeFromParent();
    }
}

// Follows the exit by the clock. The second tap comes 0.3 s after the first and must do nothing;
// at 0.65 s the alert is still a child of the scene, and at 0.75 s it has gone.
TEST_F(AlertPopupsTest, AlertOkHidesTheBannerIgnoresASecondTapAndLeavesAfterItsExit) {
    AlertPopup* alert = openAlert("Please check your internet connection and try again..!", 0);
    EXPECT_EQ(JavaBridge::callCount(kTev, "showNativeAdds"), 1u);
    tapNode(alert->getOkButton());
    EXPECT_EQ(bannerHides(), 1u);
    advance(0.3f);
    tapNode(alert->getOkButton());  // the content layer is still busy
    EXPECT_EQ(bannerHides(), 1u);
    advance(0.35f);
    ASSERT_EQ(scene()->getChildByTag(6565), alert) << "shrinking away";
    advance(0.1f);
    EXPECT_EQ(scene()->getChildByTag(6565), nullptr);
}

TEST_F(AlertPopupsTest, AlertKeepsTheSquareBannerWhenAskedTo) {
    // Set before the alert opens and is tapped. The alert must still leave within the second that
    // follows; the flag takes away only the hide call.
    isNativeNotHideOnPopup = true;
    AlertPopup* alert = openAlert("Please check your internet connection and try again..!", 0);
    tapNode(alert->getOkButton());
    advance(1.0f);
    EXPECT_EQ(scene()->getChildByTag(6565), nullptr);
    EXPECT_EQ(bannerHides(), 0u);
}

TEST_F(AlertPopupsTest, AlertSwallowsTouchesMeantForTheScreenBelow) {
    int below = 0;
    auto* listener = ek::EventListenerTouchOneByOne::create();
    // Counts the touch and claims it in one expression, since the raised count is above zero. A
    // single touch that got past the alert would therefore show as 1.
    listener->onTouchBegan = [&below](ek::Touch*, ek::Event*) { return ++below > 0; };
    ek::Layer* screen = ek::Layer::create();
    scene()->addChild(screen);
    // The listener takes its priority from the place of the screen in the scene, and the alert is
    // added with order 1000, in front of it, so the alert is asked first.
    input()->addEventListenerWithSceneGraphPriority(listener, screen);
    openAlert("Please check your internet connection and try again..!", 0);
    tapAt(ek::Vec2(20.0f, 20.0f));
    EXPECT_EQ(below, 0);
}

// The pause does not come with the opening but within the next 0.15 s. After OK the popup is still
// there at 0.15 s and gone at 0.25 s, and its leaving must also resume the screen.
TEST_F(AlertPopupsTest, MessagePausesTheScreenBelowAndOkResumesIt) {
    ek::Layer* screen = nullptr;
    AlertMsgCommon* popup = openMessage(screen);
    EXPECT_EQ(popup->getMessageLabel()->getString(), "Your energy already full.");
    EXPECT_FALSE(screen->isPaused());
    advance(0.15f);
    EXPECT_TRUE(screen->isPaused());
    // The popup is a child of the screen it pauses, so it has to be left out of the pause.
    EXPECT_FALSE(popup->isPaused());

    popup->SetTextName("Red letters in sudoku are incorrect!");
    EXPECT_EQ(popup->getMessageLabel()->getString(), "Red letters in sudoku are incorrect!");
    tapNode(popup->getOkButton());
    advance(0.15f);
    EXPECT_EQ(screen->getChildrenCount(), 1u);
    tapNode(popup->getOkButton());  // ignored while the close runs
    advance(0.1f);
    EXPECT_EQ(screen->getChildrenCount(), 0u);
    EXPECT_FALSE(screen->isPaused());
}

TEST_F(AlertPopupsTest, MessageCloseLeavesSoonerThanOk) {
    ek::Layer* screen = nullptr;
    AlertMsgCommon* popup = openMessage(screen);
    advance(0.2f);
    tapNode(popup->getCloseButton());
    // 0.1 s is enough here, while the OK path still holds the popup 0.15 s after its tap.
    advance(0.1f);
    EXPECT_EQ(screen->getChildrenCount(), 0u);
    EXPECT_FALSE(screen->isPaused());
}

TEST_F(AlertPopupsTest, MessageTitleAndTextChangeOnlyWhereGiven) {
    ek::Layer* screen = nullptr;
    AlertMsgCommon* popup = openMessage(screen);
    // Reads the title the popup came with, so the test does not depend on its wording.
    const std::string title = popup->getTitleLabel()->getString();
    // An empty string means "leave this label as it is", not "clear it". The two calls try this
    // once for each argument.
    popup->SetTitleAndText("", "No Space For Hint!");
    EXPECT_EQ(popup->getTitleLabel()->getString(), title);
    EXPECT_EQ(popup->getMessageLabel()->getString(), "No Space For Hint!");
    popup->SetTitleAndText("Sudoku", "");
    EXPECT_EQ(popup->getTitleLabel()->getString(), "Sudoku");
    EXPECT_EQ(popup->getMessageLabel()->getString(), "No Space For Hint!");
    EXPECT_FALSE(popup->getExtraLabel()->isVisible());
    popup->SetExtraText("Hint");
    EXPECT_TRUE(popup->getExtraLabel()->isVisible());
    EXPECT_EQ(popup->getExtraLabel()->getString(), "Hint");
}

TEST_F(AlertPopupsTest, ConfirmationParksOkAndShowsYesAndNo) {
    ek::Layer* screen = nullptr;
    AlertMsgCommon* popup = openMessage(screen);
    advance(0.2f);
    // The middle of OK in world coordinates, taken before the confirmation text is set. Taken
    // afterwards it would be the point where the button is parked, and the tap below would test
    // nothing.
    const ek::Vec2 okPoint = popup->getOkButton()->convertToWorldSpace(
        ek::Vec2(popup->getOkButton()->getContentSize().width / 2.0f,
                 popup->getOkButton()->getContentSize().height / 2.0f));
    popup->SetConfirmationText("Are You Sure You Want To Exit?");
    EXPECT_TRUE(popup->isConfirmation());
    EXPECT_EQ(popup->getOkButton()->getPosition(), ek::Vec2(100000.0f, 100000.0f));
    EXPECT_EQ(popup->getYesButton()->getPosition(), ek::Vec2(143.5f, 95.0f));
    EXPECT_EQ(popup->getNoButton()->getPosition(), ek::Vec2(433.5f, 95.0f));
    tapAt(okPoint);
    // Twice the 0.25 s within which OK closes the popup, so a button still working at the old
    // place would have emptied the screen by now.
    advance(0.5f);
    EXPECT_EQ(screen->getChildrenCount(), 1u) << "nothing where OK used to be";

    tapNode(popup->getNoButton());
    advance(0.15f);
    EXPECT_EQ(screen->getChildrenCount(), 0u);
}

// The hold on input has two edges, each caught between two checks: it begins between 0.25 s and
// 0.35 s after the tap and ends between 3.3 s and 3.4 s.
TEST_F(AlertPopupsTest, YesHoldsAllInputOffUntilThePickerIsShown) {
    ek::Layer* screen = nullptr;
    AlertMsgCommon* popup = openMessage(screen);
    popup->SetConfirmationText("Are You Sure You Want To Exit?");
    advance(0.2f);
    tapNode(popup->getYesButton());
    advance(0.25f);
    EXPECT_TRUE(input()->isEnabled());
    advance(0.1f);  // 0.35 s after the tap
    EXPECT_FALSE(input()->isEnabled());
    EXPECT_EQ(store().getStringForKey("IntertialPlacement"), "AlertMsgCommon");
    EXPECT_EQ(JavaBridge::callCount(kTev, "showInterstitialAd"), 1u);
    LoadingScreen* loading = nullptr;
    // The overlay is looked for among the children of the screen, beside the popup. Its order of
    // 100001 puts it above the popup, which was added with 100.
    for (ek::Node* child : screen->getChildren()) {
        if (auto* overlay = dynamic_cast<LoadingScreen*>(child)) loading = overlay;
    }
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getLocalZOrder(), 100001);
    EXPECT_FLOAT_EQ(loading->getGlobalZOrder(), 100.0f);

    advance(2.95f);  // 3.3 s after the tap
    EXPECT_FALSE(input()->isEnabled());
    advance(0.1f);
    EXPECT_TRUE(input()->isEnabled());
    // The picker is looked for in the running scene, so one more frame is given for the scene
    // change to take effect.
    tick();
    ASSERT_TRUE(showsPicker());
}

TEST_F(AlertPopupsTest, PopupLeavingBeforeTheYesPathEndsSwitchesInputBackOn) {
    ek::Layer* screen = nullptr;
    AlertMsgCommon* popup = openMessage(screen);
    popup->SetConfirmationText("Are You Sure You Want To Exit?");
    tapNode(popup->getYesButton());
    advance(1.0f);
    // Makes sure that the scene change falls inside the hold; otherwise the check after it would
    // pass without the popup having done anything.
    ASSERT_FALSE(input()->isEnabled());
    runScene(ek::Scene::create());  // another flow moves on meanwhile
    EXPECT_TRUE(input()->isEnabled());
    // Goes to 4 s after the tap, past the 3.4 s by which the picker would have come, so a step
    // left over from the removed popup would show.
    advance(3.0f);
    EXPECT_FALSE(showsPicker());
}

TEST_F(AlertPopupsTest, PopupLeavesInputAloneWhenAnotherFlowHadSwitchedItOff) {
    ek::Layer* screen = nullptr;
    AlertMsgCommon* popup = openMessage(screen);
    popup->SetConfirmationText("Are You Sure You Want To Exit?");
    tapNode(popup->getYesButton());
    // Comes before the Yes step at about 0.3 s. The popup then finds input already off, and
    // because it did not switch it off itself, its leaving must not switch it on.
    input()->setEnabled(false);  // another flow holds input off before the Yes step
    advance(1.0f);
    popup->removeFromParent();
    EXPECT_FALSE(input()->isEnabled());
    // The dispatcher belongs to the shared Director, so the test undoes its own switch before it
    // ends.
    input()->setEnabled(true);
}

}  // namespace
