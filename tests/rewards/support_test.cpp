// The home screen's support side panel and the community invitation: which buttons show, and one
// link per tap.

#include "SettingsTestKit.h"
#include "core/AppConfig.h"
#include "core/SC9Sprite.h"
#include "rewards/SupportBTN.h"
#include "rewards/SupportPopup.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace settest {
namespace {

// Drives the support panel and the invitation popup with simulated taps and a hand-advanced clock,
// then checks node positions and recorded links. Switches and link texts go into the store, and
// app details into a global map, before the node under test is built. Opened links are read from
// two places: links() for the chat and primary app, and the Java bridge's call record for the
// video and more-games buttons. Time is advanced between taps because most links open with a
// delay, during which further taps must be ignored.
const char* const kChat = "https://chat.stagekit.example/caregame";
// A switched-off button is moved far off screen, so the tests detect it by position.
const ek::Vec2 kParked(100000, 100000);

// Picks the openMoreAppUrl calls out of the bridge's record in call order. The record is not
// emptied here, so a test that taps twice sees both links in one list.
std::vector<std::string> moreAppLinks() {
    std::vector<std::string> opened;
    for (const ek::JavaCall& call : ek::JavaBridge::calls()) {
        if (call.methodName == "openMoreAppUrl" && !call.args.empty())
            opened.push_back(call.args[0].asString());
    }
    return opened;
}

class SupportPanelTest : public SettingsTest {
protected:
    // The home layout is applied after the panel joins the host; tests of single setters therefore
    // start from that layout and override it.
    SupportBTN* open() {
        SupportBTN* panel = SupportBTN::create();
        if (!panel) return nullptr;
        host->addChild(panel, 100);
        panel->SetMainScreenBTN_POSI();
        return panel;
    }
};

TEST_F(SupportPanelTest, HomeLayoutPlacesTheColumnAndParksWhatIsSwitchedOff) {
    // Set before open(), since the layout expected below is the one for this width.
    I5_Width = 130;
    store().setBoolForKey("isMoreAppShowFromConfig", true);
    SupportBTN* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->videoButton->getPosition(), ek::Vec2(1071, 682));
    EXPECT_EQ(panel->supportButton->getPosition(), ek::Vec2(1071, 554));
    EXPECT_EQ(panel->moreGamesButton->getPosition(), ek::Vec2(1071, 422));
    EXPECT_EQ(panel->homeButton->getPosition(), kParked);
    EXPECT_EQ(panel->primaryFrame->getPosition(), kParked);

    // The changed switch is checked on a newly built panel; the first one is not expected to move.
    store().setBoolForKey("isMoreAppShowFromConfig", false);
    SupportBTN* second = open();
    EXPECT_EQ(second->moreGamesButton->getPosition(), kParked);
}

TEST_F(SupportPanelTest, EachButtonOpensItsLinkOncePerTap) {
    store().setBoolForKey("isMoreAppShowFromConfig", true);
    store().setStringForKey("youtubelink", "https://video.example/channel");
    SupportBTN* panel = open();

    tapNode(panel->supportButton);
    advance(0.2f);
    // Falls within the first tap's delay: nothing is open at 0.2 s, and one link, not two, at 0.4
    // s.
    tapNode(panel->supportButton);
    EXPECT_TRUE(links().empty());
    advance(0.2f);
    EXPECT_EQ(links(), std::vector<std::string>{kChat});
    advance(0.2f);

    tapNode(panel->videoButton);
    // Tapped right after the video button and expected to be dropped: the buttons share one lock.
    // Only the repeat 0.6 s later adds the promotion link, giving two entries below instead of
    // three.
    tapNode(panel->moreGamesButton);
    advance(0.6f);
    tapNode(panel->moreGamesButton);
    advance(0.6f);
    EXPECT_EQ(moreAppLinks(),
              (std::vector<std::string>{
                  "https://video.example/channel",
                  std::string("https://promo.stagekit.example/promotion/") + appconfig::ApplicationId}));
    EXPECT_EQ(links(), std::vector<std::string>{kChat});
}

// The more-apps switch also governs the video button's link, although the button itself keeps its
// place.
TEST_F(SupportPanelTest, VideoOpensNothingWhileMoreAppsAreSwitchedOff) {
    store().setStringForKey("youtubelink", "https://video.example/channel");
    SupportBTN* panel = open();
    tapNode(panel->videoButton);
    advance(0.6f);
    EXPECT_TRUE(moreAppLinks().empty());
}

TEST_F(SupportPanelTest, PrimaryAppShowsWhenSwitchedOnAndOpensItsLink) {
    I5_Width = 130;
    PrimaryAppDetailsNew["primary"]["0"] = {{"MAPP_APPID", "org.example.other"},
                                            {"MAPP_ANDROIDURL", "https://store.example/other"},
                                            {"MAPP_PRIMARYTYPE", "primary"},
                                            {"MAPP_IMAGENAME", "MoreGamesIconButton1515.png"}};
    // App details alone don't show the frame; IsPrimaryAdDisplay must be on as well.
    SupportBTN* hidden = open();
    EXPECT_EQ(hidden->primaryFrame->getPosition(), kParked);

    store().setBoolForKey("IsPrimaryAdDisplay", true);
    SupportBTN* panel = open();
    EXPECT_EQ(panel->primaryFrame->getPosition(), ek::Vec2(-52, 82));
    EXPECT_EQ(panel->primaryIcon->getName(), "https://store.example/other");
    tapNode(panel->primaryIcon);
    // Checked without advancing the clock: this link opens within the tap, unlike the delayed
    // ones.
    EXPECT_EQ(links(), std::vector<std::string>{"https://store.example/other"});
}

TEST_F(SupportPanelTest, SingleSettersPlaceTheirButtonAndKeepTheSwitchesRules) {
    const ek::Vec2 a(100, 600), b(100, 480), c(100, 360), d(100, 80);
    for (bool switchedOn : {false, true}) {
        SCOPED_TRACE(switchedOn);
        store().setBoolForKey("isMoreAppShowFromConfig", switchedOn);
        store().setBoolForKey("IsPrimaryAdDisplay", switchedOn);
        // The map is global, so it is emptied to keep each pass dependent on its own entry.
        PrimaryAppDetailsNew.clear();
        if (switchedOn) {
            PrimaryAppDetailsNew["primary"]["0"] = {{"MAPP_APPID", "org.example.other"},
                                                    {"MAPP_IMAGENAME", "MoreGamesIconButton1515.png"}};
        }
        SupportBTN* panel = open();
        panel->SetHomeBTN_POSI(a);
        EXPECT_EQ(panel->homeButton->getPosition(), a);
        panel->SetYouTubeBTN_POSI(b);
        panel->SetWhatsAppBTN_POSI(c);
        panel->SetMoreGameBTN_POSI(d);
        panel->SetMoreAppBTN_POSI(a);
        EXPECT_EQ(panel->videoButton->getPosition(), b);
        EXPECT_EQ(panel->supportButton->getPosition(), c);
        EXPECT_EQ(panel->moreGamesButton->getPosition(), switchedOn ? d : kParked);
        EXPECT_EQ(panel->primaryFrame->getPosition(), switchedOn ? a : kParked);

        // Arguments run video, support, more games, primary app. Passing d first and b third swaps
        // two earlier places, so a mixed-up order would show.
        panel->SetButtonPOSManually(d, c, b, a);
        EXPECT_EQ(panel->videoButton->getPosition(), d);
        EXPECT_EQ(panel->supportButton->getPosition(), c);
        EXPECT_EQ(panel->moreGamesButton->getPosition(), switchedOn ? b : kParked);
        EXPECT_EQ(panel->primaryFrame->getPosition(), switchedOn ? a : kParked);
        // Scales follow the same argument order and apply even to parked buttons.
        panel->SetButtonScaleManually(0.5f, 0.6f, 0.7f, 0.8f);
        EXPECT_FLOAT_EQ(panel->videoButton->getScale(), 0.5f);
        EXPECT_FLOAT_EQ(panel->supportButton->getScale(), 0.6f);
        EXPECT_FLOAT_EQ(panel->moreGamesButton->getScale(), 0.7f);
        EXPECT_FLOAT_EQ(panel->primaryFrame->getScale(), 0.8f);
    }
}

TEST_F(SupportPanelTest, UnusedTouchesReachTheScreenBelow) {
    SupportBTN* panel = open();
    EXPECT_FALSE(panel->getTouchListener()->isSwallowTouches());
}

class InvitationTest : public SettingsTest {
protected:
    SupportPopup* open() {
        SupportPopup* popup = SupportPopup::create();
        if (popup) host->addChild(popup, 1000);
        return popup;
    }
};

TEST_F(InvitationTest, JoinOpensTheLinkOnceAndCloses) {
    SupportPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    // The popup removes itself, so its end is observed through a weak pointer; the raw one may
    // dangle by then.
    ek::WeakPtr<SupportPopup> alive(popup);
    advance(0.2f);
    // Too early, 0.2 s after opening: the tap must neither open the link nor close the popup, even
    // half a second later.
    tapNode(popup->joinButton);
    advance(0.5f);
    EXPECT_TRUE(links().empty());
    ASSERT_NE(alive.get(), nullptr);

    tapNode(popup->joinButton);
    advance(0.2f);
    // Still reaches through the raw pointer, so the popup has to outlive the accepted tap by at
    // least 0.2 s.
    tapNode(popup->joinButton);
    advance(0.3f);
    EXPECT_EQ(links(), std::vector<std::string>{kChat});
    EXPECT_EQ(alive.get(), nullptr);
}

TEST_F(InvitationTest, CloseOpensNothingAndTheLinkTextDoesNotReact) {
    SupportPopup* popup = open();
    ek::WeakPtr<SupportPopup> alive(popup);
    advance(0.4f);
    tapNode(popup->linkLabel);
    // A tap near the screen's corner must not dismiss the invitation either.
    tapAt(ek::Vec2(5, 5));
    advance(1.0f);
    // Stops the test here if the popup is gone, because the next line dereferences it.
    ASSERT_NE(alive.get(), nullptr);
    tapNode(popup->closeButton);
    advance(0.5f);
    EXPECT_EQ(alive.get(), nullptr);
    EXPECT_TRUE(links().empty());
}

}  // namespace
}  // namespace settest
