// The two settings popups: the exact volumes of their switches and which of them stores the choice,
// their links, and where the tabbed popup stands over the level grid and over the pause popup.

#include "Kept.h"
#include "SettingsTestKit.h"
#include "frontend/PauseScreen.h"
#include "frontend/SubLevelScreen.h"
#include "render/Texture2D.h"
#include "rewards/AchivementsPopup.h"
#include "rewards/RateUS.h"
#include "rewards/Setting.h"
#include "rewards/SettingsPopup.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace settest {
namespace {

// Compares two settings popups that switch the same globals, effect and music, in different ways.
// The home popup acts at the tap, sets the volume to exactly 0 or 1 and stores the choice. The
// tabbed popup acts a moment later, uses 0.0001 for off and leaves the stored keys alone. It also
// lays itself out by its parent, so its fixture can open it over a level grid or a pause popup.
// Links and Java calls are counted rather than merely detected, which exposes repeated ones.
const char* const kPrivacy = "https://www.stagekit.example/privacy-policy";

class HomeSettingsTest : public SettingsTest {
protected:
    // Tag 2020 is the one the exit confirmation's back key toggle looks for.
    Setting* open() {
        Setting* popup = Setting::create();
        if (popup) host->addChild(popup, 1000, 2020);
        return popup;
    }
};

TEST_F(HomeSettingsTest, SwitchesSetExactVolumesAndStoreThem) {
    struct Case {
        const char* key;
        int* global;
        bool isMusic;
        const char* mark;
    };
    // Each round takes one switch from on to off and back on, on a popup built for that round.
    for (const Case& c :
         {Case{"effect_Vol", &effect, false, "SoundOff"}, Case{"music_Vol", &music, true, "MusicOff"}}) {
        SCOPED_TRACE(c.key);
        Setting* popup = open();
        ASSERT_NE(popup, nullptr);
        ek::Sprite* button = c.isMusic ? popup->musicButton : popup->soundButton;
        ek::Node* mark = button->getChildByName(c.mark);
        ASSERT_NE(mark, nullptr);
        EXPECT_FALSE(mark->isVisible());

        tapNode(button);
        EXPECT_EQ(*c.global, 0);
        EXPECT_EQ(c.isMusic ? musicVolume() : effectsVolume(), 0.0f);
        // The default 7 is neither on nor off, so a key that was never written fails the check
        // instead of passing as 0.
        EXPECT_EQ(store().getIntegerForKey(c.key, 7), 0);
        EXPECT_TRUE(mark->isVisible());

        advance(0.5f);
        tapNode(button);
        EXPECT_EQ(*c.global, 1);
        EXPECT_EQ(c.isMusic ? musicVolume() : effectsVolume(), 1.0f);
        EXPECT_EQ(store().getIntegerForKey(c.key, 7), 1);
        EXPECT_FALSE(mark->isVisible());
        popup->removeFromParent();
    }
}

TEST_F(HomeSettingsTest, ThirdTapWhileTwoEffectsRunIsIgnored) {
    Setting* popup = open();
    tapNode(popup->soundButton);
    // Two taps without a pause both count, taking effect from 1 to 0 and back to 1. A third one,
    // if accepted, would leave 0.
    tapNode(popup->soundButton);
    EXPECT_EQ(effect, 1);
    tapNode(popup->soundButton);
    EXPECT_EQ(effect, 1);
    EXPECT_EQ(store().getIntegerForKey("effect_Vol", 7), 1);
}

TEST_F(HomeSettingsTest, OffMarksFollowTheSwitchesAtBuildTime) {
    // Set before the popup is built, because the marks are checked with no tap in between. The two
    // values differ so that swapped marks would show.
    effect = 0;
    music = 1;
    Setting* popup = open();
    EXPECT_TRUE(popup->soundButton->getChildByName("SoundOff")->isVisible());
    EXPECT_FALSE(popup->musicButton->getChildByName("MusicOff")->isVisible());
}

TEST_F(HomeSettingsTest, PrivacyLinkOpensOnceAndIsCentredWithoutConsent) {
    Setting* popup = open();
    EXPECT_FALSE(popup->consentLabel->isVisible());
    // Half of 897 is 448.5. When the consent link is shown too, the pair stands at 250 and 647,
    // equally far from that middle.
    EXPECT_EQ(popup->privacyLabel->getPosition(), ek::Vec2(897.0f / 2, 30));
    tapNode(popup->privacyLabel);
    EXPECT_EQ(linksTo(kPrivacy), 1);
    // A second look after a second catches a link that opens again late.
    advance(1.0f);
    EXPECT_EQ(linksTo(kPrivacy), 1);
    EXPECT_EQ(popup->getParent(), host);
}

TEST_F(HomeSettingsTest, ConsentLinkShownWhenThePlatformAsksAndRequestsTheDialogLater) {
    // The answer has to be in place before the popup is built, since the label's visibility and
    // position are checked right after that.
    ek::JavaBridge::setBooleanAnswer("org/stagekit/cpp/AppActivity", "isShowRevokeConsentPrivacy", true);
    Setting* popup = open();
    EXPECT_TRUE(popup->consentLabel->isVisible());
    EXPECT_EQ(popup->consentLabel->getPosition(), ek::Vec2(250, 30));
    EXPECT_EQ(popup->privacyLabel->getPosition(), ek::Vec2(897 - 250, 30));
    tapNode(popup->consentLabel);
    // The dialog is not requested by the tap itself but within the next 0.25 s.
    EXPECT_EQ(javaCalls("showRevokeConsentMSG"), 0u);
    advance(0.25f);
    EXPECT_EQ(javaCalls("showRevokeConsentMSG"), 1u);
}

TEST_F(HomeSettingsTest, TapOutsideThePanelClosesAfterTheLock) {
    Setting* popup = open();
    ek::WeakPtr<Setting> alive(popup);
    tapAt(ek::Vec2(5, 5));
    // The popup is still alive 0.1 s after the tap and gone by 0.3 s.
    advance(0.1f);
    ASSERT_NE(alive.get(), nullptr);
    advance(0.2f);
    EXPECT_EQ(alive.get(), nullptr);
}

TEST_F(HomeSettingsTest, RateButtonAddsTheRatingQuarterSecondLater) {
    Setting* popup = open();
    tapNode(popup->rateButton);
    advance(0.2f);
    // The popup has two children of its own; the rating becomes the third between 0.2 and 0.3 s
    // after the tap.
    EXPECT_EQ(popup->getChildrenCount(), 2u);
    advance(0.1f);
    ASSERT_EQ(popup->getChildrenCount(), 3u);
    EXPECT_NE(dynamic_cast<RateUS*>(popup->getChildren().back()), nullptr);
}

class TabbedSettingsTest : public SettingsTest {
protected:
    // ShowPopup comes after addChild, so the popup already has its parent when it is shown. The
    // 1.1 s wait gets past the first second, in which touches are ignored.
    SettingsPopup* openOver(ek::Node* parent, int z, int tag) {
        SettingsPopup* popup = SettingsPopup::create();
        if (!popup) return nullptr;
        parent->addChild(popup, z, tag);
        popup->ShowPopup();
        advance(1.1f);
        return popup;
    }
    SettingsPopup* openOverGrid() {
        SubLevelScreen* grid = SubLevelScreen::create();
        scene()->addChild(grid);
        return openOver(grid, 1000, 1003);
    }
};

TEST_F(TabbedSettingsTest, SwitchesSetVolumesAfterAnEighthAndStoreNothing) {
    // Seeds both keys with a value the switches never produce, so a stored 0 or 1 would show up at
    // the end.
    store().setIntegerForKey("music_Vol", 7);
    store().setIntegerForKey("effect_Vol", 7);
    SettingsPopup* popup = openOverGrid();
    ASSERT_NE(popup, nullptr);
    struct Case {
        SettingsPopup::SwitchId id;
        int* global;
        bool isMusic;
    };
    for (const Case& c :
         {Case{SettingsPopup::MusicSwitch, &music, true}, Case{SettingsPopup::SoundSwitch, &effect, false}}) {
        tapNode(popup->switches[c.id].sprite);
        // The global still reads 1 at 0.1 s and has turned to 0 by 0.15 s.
        advance(0.1f);
        EXPECT_EQ(*c.global, 1);
        advance(0.05f);
        EXPECT_EQ(*c.global, 0);
        // Off is a tiny volume here, not the exact 0 the home popup sets.
        EXPECT_EQ(c.isMusic ? musicVolume() : effectsVolume(), 0.0001f);
        EXPECT_EQ(popup->switches[c.id].state->getString(), "Off");
        // Brings the time since the tap to 0.45 s. The next tap needs such a gap, because one made
        // after 0.2 s is still ignored.
        advance(0.3f);
        tapNode(popup->switches[c.id].sprite);
        advance(0.3f);
        EXPECT_EQ(*c.global, 1);
        EXPECT_EQ(c.isMusic ? musicVolume() : effectsVolume(), 1.0f);
        advance(0.3f);
    }
    EXPECT_EQ(store().getIntegerForKey("music_Vol"), 7);
    EXPECT_EQ(store().getIntegerForKey("effect_Vol"), 7);
}

TEST_F(TabbedSettingsTest, SecondSwitchTapWithinItsStepIsIgnored) {
    SettingsPopup* popup = openOverGrid();
    ek::Sprite* sprite = popup->switches[SettingsPopup::MusicSwitch].sprite;
    tapNode(sprite);
    // By now the first tap has taken effect but the switch is still locked. If the second tap
    // counted, music would be back at 1.
    advance(0.2f);
    tapNode(sprite);
    advance(0.5f);
    EXPECT_EQ(music, 0);
}

TEST_F(TabbedSettingsTest, SwitchOffAtBuildShowsOffState) {
    effect = 0;
    SettingsPopup* popup = openOverGrid();
    const SettingsPopup::Switch& sound = popup->switches[SettingsPopup::SoundSwitch];
    EXPECT_EQ(sound.state->getString(), "Off");
    // Left of the middle means off and right of it means on; measuring against the sprite's own
    // width avoids fixed pixel positions.
    EXPECT_LT(sound.knob->getPositionX(), sound.sprite->getContentSize().width / 2);
    const SettingsPopup::Switch& musicRow = popup->switches[SettingsPopup::MusicSwitch];
    EXPECT_EQ(musicRow.state->getString(), "On");
    EXPECT_GT(musicRow.knob->getPositionX(), musicRow.sprite->getContentSize().width / 2);
}

TEST_F(TabbedSettingsTest, OverTheGridStandsAtTheRightAndHidesTheBannerOnClose) {
    SettingsPopup* popup = openOverGrid();
    EXPECT_EQ(popup->panelLayer->getPosition(), ek::Vec2(270, 40));
    EXPECT_FLOAT_EQ(popup->panelLayer->getScale(), 0.87f);
    EXPECT_FALSE(isOpenStorePopup);
    ek::WeakPtr<SettingsPopup> alive(popup);
    // Only the difference counts, so earlier calls to hide the banner do not disturb the check.
    const std::size_t hides = javaCalls("hideNativeAdds");
    tapNode(popup->closeButton);
    // The flag and the banner call come with the tap itself, while the popup is only gone up to
    // 0.6 s later.
    EXPECT_TRUE(isOpenStorePopup);
    EXPECT_EQ(javaCalls("hideNativeAdds"), hides + 1);
    advance(0.6f);
    EXPECT_EQ(alive.get(), nullptr);
}

TEST_F(TabbedSettingsTest, OverThePausePopupHidesItsOwnRowsAndShiftsTheRating) {
    PauseScreen* pause = PauseScreen::create();
    scene()->addChild(pause);
    SettingsPopup* popup = openOver(pause, 10001, 5555);
    EXPECT_EQ(popup->panelLayer->getPosition(), ek::Vec2(80, 40));
    EXPECT_FLOAT_EQ(popup->panelLayer->getScale(), 0.9f);
    // The rows are moved far off the screen instead of being removed, so their sprites and titles
    // still exist and can be read.
    const ek::Vec2 parked(100000, 100000);
    EXPECT_EQ(popup->switches[SettingsPopup::MusicSwitch].sprite->getPosition(), parked);
    EXPECT_EQ(popup->switches[SettingsPopup::SoundSwitch].title->getPosition(), parked);
    // There is no clock step after this tap: the rating must be there at once, unlike in the home
    // popup, where it comes about a quarter second later.
    tapNode(popup->rateButton);
    RateUS* rating = nullptr;
    for (ek::Node* child : popup->getChildren()) {
        if (auto* found = dynamic_cast<RateUS*>(child)) rating = found;
    }
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(rating->getPosition(), ek::Vec2(-200, 0));
}

// Over the grid the list stays where the grid put it (z 10000, above the popup at 1000); a list on no
// running screen comes over the popup itself instead of showing to nobody.
TEST_F(TabbedSettingsTest, AchievementsShowOverThePopupWhereverTheListWasLeft) {
    struct Case {
        const char* name;
        bool leftOnTheGrid;
    };
    for (const Case& c : {Case{"on the grid", true}, Case{"on no screen", false}}) {
        SCOPED_TRACE(c.name);
        AchivementsPopupObj = AchivementsPopup::create();
        ASSERT_NE(AchivementsPopupObj, nullptr);
        // The global is a plain pointer. This extra reference keeps the list alive when it is
        // taken off the grid below, and the release at the end of the round balances it.
        AchivementsPopupObj->retain();
        // The grid has to come after the list, because it takes in the list the global points to,
        // as the parent check confirms.
        SubLevelScreen* grid = SubLevelScreen::create();
        scene()->addChild(grid);
        ASSERT_EQ(AchivementsPopupObj->getParent(), grid);
        if (!c.leftOnTheGrid) AchivementsPopupObj->removeFromParent();
        SettingsPopup* popup = openOver(grid, 1000, 1003);
        tapNode(popup->achievementsButton);
        advance(0.6f);
        EXPECT_TRUE(AchivementsPopupObj->isShown());
        EXPECT_TRUE(AchivementsPopupObj->isRunning());
        // The grid and the popup are of different classes, so one side is cast to the common base
        // to give the conditional a single type.
        EXPECT_EQ(AchivementsPopupObj->getParent(), c.leftOnTheGrid ? static_cast<ek::Node*>(grid) : popup);
        EXPECT_EQ(AchivementsPopupObj->getLocalZOrder(), c.leftOnTheGrid ? 10000 : 100000);
        EXPECT_EQ(AchivementsPopupObj->panel->getPosition(), ek::Vec2(270, 0));
        EXPECT_NE(AchivementsPopupObj->board->getTexture(), nullptr);
        tapNode(AchivementsPopupObj->closeButton);
        EXPECT_FALSE(AchivementsPopupObj->isShown());
        // The grid goes first, while the list is still held. Then the reference is given up and
        // the global cleared, so nothing later meets a stale pointer.
        grid->removeFromParent();
        AchivementsPopupObj->release();
        AchivementsPopupObj = nullptr;
    }
}

TEST_F(TabbedSettingsTest, TabsOpenOneAtATimeAndTheOpenTabIgnoresTaps) {
    SettingsPopup* popup = openOverGrid();
    EXPECT_TRUE(popup->content[0]->isVisible());
    tapNode(popup->tabs[1]);
    EXPECT_TRUE(popup->content[1]->isVisible());
    EXPECT_FALSE(popup->content[0]->isVisible());
    EXPECT_EQ(popup->tabs[1]->getLocalZOrder(), 1);
    // Index 3 leaves every content layer hidden, including the one that was open.
    popup->OpenTab(3);
    for (ek::Layer* layer : popup->content) EXPECT_FALSE(layer->isVisible());
}

TEST_F(TabbedSettingsTest, EachLinkOpensOncePerTap) {
    SettingsPopup* popup = openOverGrid();
    struct Case {
        int tab;
        ek::Sprite* button;
        const char* link;
    };
    const Case cases[] = {{1, popup->social[SettingsPopup::Facebook], "https://www.facebook.com/stagekit"},
                          {1, popup->social[SettingsPopup::X], "https://x.com/stagekit"},
                          {1, popup->social[SettingsPopup::YouTube], "https://www.youtube.com/@stagekit"},
                          {1, popup->social[SettingsPopup::Instagram], "https://www.instagram.com/stagekit"},
                          {2, popup->termsButton, kPrivacy},
                          {2, popup->privacyButton, kPrivacy}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        popup->OpenTab(c.tab);
        // Terms and privacy open the same address, so the count is compared with its value before
        // the taps. Privacy starts at 2 and must reach 3 and then 4.
        const int before = linksTo(c.link);
        tapNode(c.button);
        // The link opens with the first tap and this immediate second one is ignored; after 0.5 s
        // the button works again.
        tapNode(c.button);
        EXPECT_EQ(linksTo(c.link), before + 1);
        advance(0.5f);
        tapNode(c.button);
        EXPECT_EQ(linksTo(c.link), before + 2);
        advance(0.5f);
    }
    popup->OpenTab(0);
    tapNode(popup->storePageButton);
    tapNode(popup->storePageButton);
    // Unlike the links above, the store page opens with a delay, so nothing is counted yet. The
    // two quick taps together then give one opening.
    EXPECT_EQ(linksTo("https://play.google.com/store/apps/dev?id=stagekit"), 0);
    advance(0.5f);
    EXPECT_EQ(linksTo("https://play.google.com/store/apps/dev?id=stagekit"), 1);
}

TEST_F(TabbedSettingsTest, TouchesInTheFirstSecondAndOutsideThePanelDoNothing) {
    SubLevelScreen* grid = SubLevelScreen::create();
    scene()->addChild(grid);
    // Held through Kept, not a raw pointer, since the last check reads the popup after taps that
    // would close it if they counted.
    ektest::Kept<SettingsPopup> popup = SettingsPopup::create();
    grid->addChild(popup, 1000, 1003);
    popup->ShowPopup();
    advance(0.5f);
    tapNode(popup->closeButton);
    EXPECT_FALSE(isOpenStorePopup);
    // The clock now stands at 1.1 s, past the entry, so the next tap is ignored for its place and
    // not for its time. The home popup closes on such a tap.
    advance(0.6f);
    tapAt(ek::Vec2(5, 5));
    advance(1.0f);
    EXPECT_EQ(popup->getParent(), grid);
}

}  // namespace
}  // namespace settest
