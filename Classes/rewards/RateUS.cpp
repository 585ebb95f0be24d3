/*
 * Shows a five-star rating panel, stores the rating at the tap on a star and then takes one of two
 * ways: up to three stars turn the panel into a support text with a chat link, four or five lead
 * to the review request or the store page. The button's opacity tells whether it can be used, and
 * its label tells which view is up. Running actions on the main layer lock taps while a step is
 * under way. The square banner is hidden along with the popup unless a settings popup is the
 * parent.
 */
#include "rewards/RateUS.h"

#include <cctype>

#include "core/AppConfig.h"
#include "core/Effects.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/PopupParts.h"
#include "core/SC9Sprite.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "rewards/SettingsPopup.h"
#include "rewards/SettingsShared.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

// Holds 1 to 5 as written by onStar; 0 or less is read as not rated yet.
constexpr const char* kRatingGiven = "RatingGiven";
// The panel is stretched to this size and much of its content is placed by it, but the x positions
// of the stars are fixed numbers in CreatePopup and would have to be adjusted by hand.
constexpr float kPanelWidth = 557;
constexpr float kPanelHeight = 417;

// Compares byte by byte, so the lengths must match before b may be indexed with a's index.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF. Translated text can hold bytes
        // above 127, which are negative where char is signed, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

RateUS* RateUS::create() {
    return ek::createWithInit<RateUS>();
}

ek::Scene* RateUS::createScene() {
    return createFrontEndScene<RateUS>();
}

bool RateUS::init() {
    if (!ek::Layer::init()) return false;
    demoClass::showSQBannerAd(this, "");
    const int rating = ek::Settings::getInstance().getIntegerForKey(kRatingGiven);
    // chosenStar counts from 0: a stored rating of 4 becomes 3, and no rating becomes -1.
    chosenStar = rating > 0 ? rating - 1 : -1;
    finishFrame({/*backKey=*/false, /*swallowTouches=*/true, /*perFrameUpdate=*/false});
    backdrop = MSSprite::create("Complete_PopupBg.png");
    backdrop->setPosition(popupWindowCentre());
    addChild(backdrop);
    CreatePopup();
    ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
    if (ek::Node* strip = scene ? scene->getChildByName("TopStrip") : nullptr) strip->setVisible(true);
    return true;
}

void RateUS::CreatePopup() {
    mainLayer = ek::Layer::create();
    mainLayer->setName("MainLayer");
    mainLayer->setPosition(200 + WidthAdjust / 2, 0);
    addChild(mainLayer);
    panel = SC9Sprite::create("SC9_Popup.png");
    panel->setPosition(popupWindowCentre());
    panel->setScale9PrefSize(ek::Size(kPanelWidth, kPanelHeight), 0, 0, 0, 0);
    if (isAllPopupDynamic) panel->setScale(popupFrameScale());
    mainLayer->addChild(panel);
    const float w = kPanelWidth;
    const float h = kPanelHeight;

    addPopupHeader(panel, "Rate Us");
    message = createLabelTTF(panel, "We will be very happy with your assessment!", "", 45,
                             ek::Vec2(0.92f * w, 90), ek::Vec2(w / 2, h - 100), ek::Color4B::BLACK, -5);
    closeButton = MSSprite::create("Shop_close.png");
    closeButton->setPosition(w, h);
    panel->addChild(closeButton);
    const int rating = ek::Settings::getInstance().getIntegerForKey(kRatingGiven);
    // The stars stand 106 apart at x 70, 176, 282, 388 and 494. Each has a lit child that onStar
    // finds by the name StarUp, and a star's index in the vector is its rating minus one, so the
    // order of insertion matters. A stored rating of 3 lights indexes 0, 1 and 2.
    for (int i = 0; i < 5; ++i) {
        ek::Sprite* star = MSSprite::create("RateUsStarBack.png");
        star->setPosition(70 + 106 * i, h / 2);
        panel->addChild(star);
        ek::Sprite* lit = MSSprite::create("RateUsStarUP.png");
        lit->setName("StarUp");
        lit->setPosition(star->getContentSize().width / 2, star->getContentSize().height / 2);
        lit->setVisible(i < rating);
        star->addChild(lit);
        stars.push_back(star);
    }
    // The support text, its label and the link are built hidden here; ShowDiscordPopup uncovers
    // them in place of the message and the stars.
    supportText =
        createLabelTTF(panel,
                       "We appreciate your feedback and value your input. Please feel free to reach out "
                       "on our WhatsApp's link for any questions or concerns.",
                       "", 40, ek::Vec2(0.95f * w, 130), ek::Vec2(w / 2, h - 130), ek::Color4B::BLACK, 0);
    supportText->setVisible(false);
    supportLabel = createLabelTTF(panel, "Support : ", "", 40, ek::Vec2(120, 40), ek::Vec2(160, h / 2 - 25),
                                  ek::Color4B::BLACK, 0);
    // The right edge is pinned at x 160 and the link below starts with its left edge at 170, so
    // the gap of 10 stays the same however long the translated word is.
    supportLabel->setAnchorPoint(ek::Vec2(1, 0.5f));
    supportLabel->setHorizontalAlignment(ek::TextHAlignment::RIGHT);
    supportLabel->setVisible(false);
    linkLabel = createLabelTTF(panel, appconfig::CommunityChatLink, "", 40, ek::Vec2(0.6f * w, 60),
                               ek::Vec2(170, h / 2 - 25), ek::Color4B(38, 135, 27, 255), 0);
    linkLabel->setAnchorPoint(ek::Vec2(0, 0.5f));
    linkLabel->setHorizontalAlignment(ek::TextHAlignment::LEFT);
    linkLabel->enableUnderline();
    linkLabel->setVisible(false);
    rateButton = MSSprite::create("RateUsBTN.png");
    rateButton->setPosition(w / 2, 80);
    // Opacity is state here: onTouchesBegan accepts the button at exactly 255, so at 150 it is
    // dimmed and dead until onStar raises it. Fading the button would switch it off as well.
    rateButton->setOpacity(rating <= 0 ? 150 : 255);
    panel->addChild(rateButton);
    const ek::Size button = rateButton->getContentSize();
    rateLabel = createLabelTTF(rateButton, "Rate Us", "", 80, ek::Vec2(320, 80),
                               ek::Vec2(button.width / 2, button.height / 2 + 2), ek::Color4B::WHITE, 0);
    rateLabel->setHorizontalAlignment(ek::TextHAlignment::CENTER);
}

void RateUS::ShowDiscordPopup() {
    linkLabel->setVisible(true);
    supportLabel->setVisible(true);
    for (ek::Sprite* star : stars) star->setVisible(false);
    const std::string ok = MultiLanguage("Ok");
    // Text and node name get the same translated word. onRate takes this equality as the sign that
    // the support view is up, so neither may be changed alone.
    rateLabel->setString(ok);
    rateLabel->setName(ok);
    message->setVisible(false);
    supportText->setVisible(true);
}

// Looks at the direct parent only and gives false without one, so it has to be asked before the
// popup is removed.
bool RateUS::parentIsSettingsPopup() const {
    return dynamic_cast<SettingsPopup*>(getParent()) != nullptr;
}

bool RateUS::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    if (HouseAdTookTouch()) return true;
    // The tap lock: the handlers below start a delay on mainLayer, and touches are dropped until
    // it has run out.
    if (mainLayer->getNumberOfRunningActions() > 0) return true;
    const bool onPanel = isTapped(this, panel, touchPoint, false);
    // A tap beside the panel closes the popup just like the cross.
    if ((isTapped(this, closeButton, touchPoint, false) || !onPanel) && closeButton->isVisible() &&
        closeButton->getNumberOfRunningActions() == 0) {
        TapSound();
        TapEffect(closeButton);
        if (!parentIsSettingsPopup()) demoClass::hideSQBannerAd();
        // This delay does nothing but hold the tap lock. Its 0.5 s outlast the 0.2 s until
        // dismiss, so a second tap cannot start another closing.
        mainLayer->runAction(ek::DelayTime::create(0.5f));
        ek::WeakPtr<RateUS> self(this);
        runAction(ek::Sequence::create(ek::DelayTime::create(0.2f), ek::CallFunc::create([self] {
                                           if (RateUS* popup = self.get()) popup->dismiss();
                                       })));
    } else if (isTapped(this, rateButton, touchPoint, false) && rateButton->getOpacity() == 255) {
        onRate();
    } else if (isTapped(this, linkLabel, touchPoint, false) && linkLabel->isVisible() &&
               linkLabel->getNumberOfRunningActions() == 0) {
        mainLayer->runAction(ek::DelayTime::create(0.5f));
        TapSound();
        TapEffect(linkLabel);
        OpenURL(appconfig::CommunityChatLink);
    }
    // Reached whichever branch ran above. Hidden stars are skipped, so in the support view a tap
    // where they stood leaves the rating alone.
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        if (stars[i]->isVisible() && isTapped(this, stars[i], touchPoint, false)) {
            onStar(i);
            break;
        }
    }
    return true;
}

void RateUS::onStar(int index) {
    ek::Settings& store = ek::Settings::getInstance();
    // A tap on the star already stored changes nothing and makes no sound.
    if (index + 1 == store.getIntegerForKey(kRatingGiven)) return;
    chosenStar = index;
    TapSound();
    rateButton->setOpacity(255);
    // All lit stars go out first so that a lower choice shows too: from 5 to index 1, stars 0 and
    // 1 light up again and 2 is stored.
    for (ek::Sprite* star : stars) star->getChildByName("StarUp")->setVisible(false);
    for (int i = 0; i <= chosenStar; ++i) stars[i]->getChildByName("StarUp")->setVisible(true);
    store.setIntegerForKey(kRatingGiven, index + 1);
    store.flush();
}

// Has three outcomes: closing in the support view, switching to that view, or the review. The
// delays run on mainLayer and so lock taps until the callback.
void RateUS::onRate() {
    TapEffect(rateButton);
    TapSound();
    ek::WeakPtr<RateUS> self(this);
    if (sameIgnoringCase(rateLabel->getString(), rateLabel->getName())) {
        if (!parentIsSettingsPopup()) demoClass::hideSQBannerAd();
        mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.2f), ek::CallFunc::create([self] {
                                                      if (RateUS* popup = self.get())
                                                          NEW_popupExit(popup->mainLayer, popup->backdrop,
                                                                        popup);
                                                  })));
    } else if (chosenStar < 3) {
        // Indexes 0 to 2, one to three stars. The popup stays open, and the next tap on the button
        // takes the closing branch above.
        ShowDiscordPopup();
    } else {
        // Indexes 3 and 4, four or five stars. The flag is saved before the review opens, so it
        // holds whatever the player does there.
        ek::Settings& store = ek::Settings::getInstance();
        store.setBoolForKey("isRateUSDntAsk", true);
        store.flush();
        mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f), ek::CallFunc::create([self] {
                                                      if (RateUS* popup = self.get()) popup->review();
                                                  })));
    }
}

void RateUS::review() {
    ek::Settings& store = ek::Settings::getInstance();
    // The first call asks for the in-app review and sets the flag; later calls open the store
    // page. The flag records the request, not a finished review.
    if (store.getBoolForKey("RateusOpenOnce")) {
        OpenURL(appconfig::gameStorePageLink());
    } else {
        demoClass::SetAppOpenAdsNeedToDisplay(2.5f);
        store.setBoolForKey("RateusOpenOnce", true);
        store.flush();
        demoClass::InAppReviewOpen();
    }
    // The parent must be asked before removeFromParent detaches the popup. Removal comes last
    // because it may free the popup, after which no member may be touched.
    if (!parentIsSettingsPopup()) demoClass::hideSQBannerAd();
    removeFromParent();
}

void RateUS::dismiss() {
    // Called while the popup is still attached, so its surroundings can still be reached from it.
    resumeAroundPopup(this);
    removeFromParent();
}
