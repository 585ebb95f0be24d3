// The star rating's state machine and the level grid's milestone prompt.

#include "SettingsTestKit.h"
#include "rewards/RateUS.h"
#include "rewards/RateUsPopup.h"
#include "rewards/Setting.h"
#include "rewards/SettingsPopup.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace settest {
namespace {

// Checks two ways of asking for a rating: the star popup and the prompt raised at certain levels.
// In the star popup a tap stores the rating at once, and the rate button then branches on it: up
// to three stars lead to a support view with a chat link, four or five to the in-app review or the
// store page. What one opening leaves in the store decides how the next one behaves, so the order
// of openings within a test matters. The level prompt likewise keeps its flags in the store.
const char* const kStorePage = "https://play.google.com/store/apps/details?id=org.stagekit.caregame";
const char* const kChat = "https://chat.stagekit.example/caregame";

class RatingTest : public SettingsTest {
protected:
    // The parent can be chosen because closing the popup behaves differently under the tabbed
    // settings.
    RateUS* open(ek::Node* parent = nullptr) {
        RateUS* popup = RateUS::create();
        if (popup) (parent ? parent : host)->addChild(popup, 100);
        return popup;
    }
    // A star counts as lit when its StarUp child is visible, so a rating of 3 gives 3.
    static int litStars(RateUS* popup) {
        int lit = 0;
        for (ek::Sprite* star : popup->stars) lit += star->getChildByName("StarUp")->isVisible() ? 1 : 0;
        return lit;
    }
};

TEST_F(RatingTest, FirstOpeningHasNoRatingAndADimmedButton) {
    RateUS* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->chosenStar, -1);
    EXPECT_EQ(litStars(popup), 0);
    // Opacity 150 instead of 255 marks the button as inactive. Tapping it without a star must
    // neither call Java, nor show the support view, nor close the popup.
    EXPECT_EQ(popup->rateButton->getOpacity(), 150);
    tapNode(popup->rateButton);
    advance(0.5f);
    EXPECT_EQ(javaCalls("InAppReviewApp"), 0u);
    EXPECT_FALSE(popup->linkLabel->isVisible());
    EXPECT_EQ(popup->getParent(), host);
}

TEST_F(RatingTest, TappedStarIsStoredAtOnceAndKeptForTheNextOpening) {
    RateUS* popup = open();
    // The array counts from zero and the store from one: stars[2] is stored as 3 and read back as
    // chosenStar 2, with -1 for no rating.
    tapNode(popup->stars[2]);
    EXPECT_EQ(store().getIntegerForKey("RatingGiven"), 3);
    EXPECT_EQ(litStars(popup), 3);
    EXPECT_EQ(popup->rateButton->getOpacity(), 255);
    tapNode(popup->stars[0]);
    EXPECT_EQ(store().getIntegerForKey("RatingGiven"), 1);
    EXPECT_EQ(litStars(popup), 1);
    tapNode(popup->stars[2]);

    // The tap outside destroys the popup, so the weak pointer is asked from here on and the raw
    // one is no longer used.
    ek::WeakPtr<RateUS> alive(popup);
    tapAt(ek::Vec2(5, 5));
    advance(0.3f);
    ASSERT_EQ(alive.get(), nullptr);

    RateUS* again = open();
    EXPECT_EQ(again->chosenStar, 2);
    EXPECT_EQ(litStars(again), 3);
    EXPECT_EQ(again->rateButton->getOpacity(), 255);
}

TEST_F(RatingTest, TappingTheStoredRatingChangesNothing) {
    store().setIntegerForKey("RatingGiven", 4);
    RateUS* popup = open();
    // The stored 4 would look the same if the tap were handled again; an unchanged number of audio
    // calls shows that it was ignored.
    const std::size_t effectsBefore = ek::AudioEngine::getInstance()->getCalls().size();
    tapNode(popup->stars[3]);
    EXPECT_EQ(ek::AudioEngine::getInstance()->getCalls().size(), effectsBefore);
    EXPECT_EQ(store().getIntegerForKey("RatingGiven"), 4);
}

TEST_F(RatingTest, OneToThreeStarsLeadToTheSupportViewAndOkCloses) {
    for (int stars = 1; stars <= 3; ++stars) {
        SCOPED_TRACE(stars);
        RateUS* popup = open();
        tapNode(popup->stars[stars - 1]);
        tapNode(popup->rateButton);
        EXPECT_TRUE(popup->linkLabel->isVisible());
        EXPECT_TRUE(popup->linkLabel->isUnderlined());
        EXPECT_EQ(popup->linkLabel->getTextColor(), ek::Color4B(38, 135, 27, 255));
        EXPECT_TRUE(popup->supportText->isVisible());
        EXPECT_FALSE(popup->message->isVisible());
        for (ek::Sprite* star : popup->stars) EXPECT_FALSE(star->isVisible());
        EXPECT_EQ(popup->rateLabel->getString(), "Ok");
        EXPECT_EQ(javaCalls("InAppReviewApp"), 0u);

        tapNode(popup->linkLabel);
        // Links are counted over the whole test and each round adds one, so the total equals the
        // round number.
        EXPECT_EQ(linksTo(kChat), stars);
        advance(0.6f);
        ek::WeakPtr<RateUS> alive(popup);
        tapNode(popup->rateButton);
        advance(1.0f);
        EXPECT_EQ(alive.get(), nullptr);
        // Clears the rating so that the next round opens with no star chosen, like the first.
        store().setIntegerForKey("RatingGiven", 0);
    }
}

TEST_F(RatingTest, FourOrFiveStarsReviewInAppOnceThenOpenTheStorePage) {
    RateUS* popup = open();
    tapNode(popup->stars[3]);
    ek::WeakPtr<RateUS> alive(popup);
    tapNode(popup->rateButton);
    // This flag is set with the tap itself, while the review call follows between 0.2 and 0.4 s
    // later.
    EXPECT_TRUE(store().getBoolForKey("isRateUSDntAsk"));
    advance(0.2f);
    EXPECT_EQ(javaCalls("InAppReviewApp"), 0u);
    advance(0.2f);
    EXPECT_EQ(javaCalls("InAppReviewApp"), 1u);
    EXPECT_TRUE(store().getBoolForKey("RateusOpenOnce"));
    EXPECT_EQ(alive.get(), nullptr);
    EXPECT_EQ(linksTo(kStorePage), 0);

    // RateusOpenOnce is now stored, so this opening goes to the store page and the number of
    // review calls stays at 1. Tapping the fifth star covers the other rating of the same branch.
    RateUS* second = open();
    tapNode(second->stars[4]);
    tapNode(second->rateButton);
    advance(0.4f);
    EXPECT_EQ(javaCalls("InAppReviewApp"), 1u);
    EXPECT_EQ(linksTo(kStorePage), 1);
}

TEST_F(RatingTest, ExitsHideTheBannerUnlessOpenedFromTheTabbedSettings) {
    Setting* home = Setting::create();
    host->addChild(home);
    RateUS* fromHome = open(home);
    // Taken right before the closing tap, so calls made while the popups were built do not count.
    std::size_t hides = javaCalls("hideNativeAdds");
    tapNode(fromHome->closeButton);
    EXPECT_EQ(javaCalls("hideNativeAdds"), hides + 1);

    SettingsPopup* tabbed = SettingsPopup::create();
    host->addChild(tabbed);
    RateUS* fromTabbed = open(tabbed);
    hides = javaCalls("hideNativeAdds");
    tapNode(fromTabbed->closeButton);
    // Leaves time for a delayed call, which would also be wrong here.
    advance(0.5f);
    EXPECT_EQ(javaCalls("hideNativeAdds"), hides);
}

class RatePromptTest : public SettingsTest {
protected:
    // This key has no underscore after Phase, unlike the power counts: area 1 gives
    // Phase1_CurrentLevel.
    static void setNewest(int area, int level) {
        store().setIntegerForKey("Phase" + std::to_string(area) + "_CurrentLevel", level);
    }
};

TEST_F(RatePromptTest, OnlyNineEighteenAndTwentySevenPromptOnceForTheWholeGame) {
    for (int level = 1; level <= 30; ++level) {
        SCOPED_TRACE(level);
        CurrentPhase = 1;
        setNewest(1, level);
        const bool milestone = level == 9 || level == 18 || level == 27;
        EXPECT_EQ(RateUsPopup::OpenAtMilestone(host), milestone);
        // The flag's key holds the level but no area, for example Level9, which is what makes the
        // prompt appear once for the whole game.
        EXPECT_EQ(store().getIntegerForKey("Level" + std::to_string(level)), milestone ? 1 : 0);
        if (milestone) {
            ASSERT_NE(host->getChildByTag(555), nullptr);
            EXPECT_EQ(host->getChildByTag(555)->getLocalZOrder(), 100000);
            // Takes the prompt away so that a later lookup by tag 555 can only find a new one.
            host->removeChildByTag(555);
        }
        EXPECT_FALSE(RateUsPopup::OpenAtMilestone(host));
    }
    // Level 18 was already flagged in area 1, so reaching it in area 2 prompts nobody.
    CurrentPhase = 2;
    setNewest(2, 18);
    EXPECT_FALSE(RateUsPopup::OpenAtMilestone(host));
    EXPECT_EQ(host->getChildByTag(555), nullptr);
}

TEST_F(RatePromptTest, RateButtonHidesThePromptAndOpensTheStorePageHalfASecondLater) {
    CurrentPhase = 3;
    setNewest(3, 9);
    ASSERT_TRUE(RateUsPopup::OpenAtMilestone(host));
    auto* prompt = dynamic_cast<RateUsPopup*>(host->getChildByTag(555));
    ASSERT_NE(prompt, nullptr);
    advance(3.0f);
    tapNode(prompt->rateButton);
    advance(0.4f);
    EXPECT_EQ(linksTo(kStorePage), 0);
    advance(0.2f);
    EXPECT_EQ(linksTo(kStorePage), 1);
    advance(1.0f);
    // The prompt is hidden, not removed: it stays under host at scale 0 and lets touches through.
    EXPECT_EQ(prompt->getParent(), host);
    EXPECT_FLOAT_EQ(prompt->panel->getScale(), 0.0f);
    EXPECT_FALSE(prompt->getTouchListener()->isSwallowTouches());
}

TEST_F(RatePromptTest, CloseOnlyHidesThePrompt) {
    CurrentPhase = 1;
    setNewest(1, 27);
    ASSERT_TRUE(RateUsPopup::OpenAtMilestone(host));
    auto* prompt = dynamic_cast<RateUsPopup*>(host->getChildByTag(555));
    advance(3.0f);
    // Its full size is 0.92, not 1, so the zero below proves that the close button shrank it.
    EXPECT_FLOAT_EQ(prompt->panel->getScale(), 0.92f);
    tapNode(prompt->closeButton);
    advance(1.5f);
    EXPECT_TRUE(links().empty());
    EXPECT_FLOAT_EQ(prompt->panel->getScale(), 0.0f);
}

}  // namespace
}  // namespace settest
