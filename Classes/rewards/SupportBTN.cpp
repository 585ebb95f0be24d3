/*
 * Builds the button panel once, then moves, scales or parks its parts. init makes the nodes under
 * one main layer; each preset method fills a Preset and hands it to apply, which places everything
 * and rereads the two display settings. Taps enter at onTouchesBegan, which tests the buttons in a
 * fixed order and passes links to openLater. The busy sprite is the shared lock: while it runs an
 * action, taps do nothing.
 */
#include "rewards/SupportBTN.h"

#include "core/AppConfig.h"
#include "core/Effects.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MiniGameKit.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/MainScreen.h"
#include "promotion/LocalAds.h"
#include "promotion/PromotionData.h"
#include "promotion/moreApp.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

// Far beyond the layout coordinates, so a parked node is out of sight and out of reach of taps
// while it stays attached to its parent.
const ek::Vec2 kParked(100000, 100000);

// Read afresh on each call, so a changed setting takes effect when the button is next positioned,
// not at once.
bool moreGamesShown() {
    return ek::Settings::getInstance().getBoolForKey("isMoreAppShowFromConfig");
}

// The picture sits 15 above the centre and the label 37 below, both as children, so they follow
// when the button moves or scales. The button's own position is left to the caller.
ek::Sprite* addButton(ek::Node* parent, const char* sprite, const char* icon, const char* label, bool badge) {
    ek::Sprite* button = MSSprite::create(sprite);
    parent->addChild(button);
    const ek::Size size = button->getContentSize();
    ek::Sprite* picture = MSSprite::create(icon);
    picture->setPosition(size.width / 2, size.height / 2 + 15);
    button->addChild(picture);
    createLabelTTF(button, label, "", 27, ek::Vec2(128, 27), ek::Vec2(size.width / 2, size.height / 2 - 37),
                   ek::Color4B(255, 121, 85, 255), 0);
    if (badge) {
        ek::Sprite* ads = MSSprite::create("SB_ADS.png");
        ads->setPosition(size.width - 30, size.height - 20);
        button->addChild(ads);
    }
    return button;
}

// Gives the web call the signature that openLater takes.
void openMoreAppWeb(const std::string& link) {
    demoClass::showMoreAppWeb(link.c_str());
}

void openURL(const std::string& link) {
    OpenURL(link);
}

}  // namespace

bool isPrimaryAdShown() {
    return !PrimaryAppDetailsNew.empty() && ek::Settings::getInstance().getBoolForKey("IsPrimaryAdDisplay");
}

// One layout: the side panel, then the button centres; a null side panel parks the panel.
struct SupportBTN::Preset {
    bool hasPanel;
    // A width of 0 keeps the size the panel already has.
    ek::Size panelSize;
    ek::Vec2 panelAnchor;
    ek::Vec2 panel;
    float panelScaleX;
    bool hasHome;
    ek::Vec2 home, video, support, moreGames, primary;
};

SupportBTN* SupportBTN::create() {
    return ek::createWithInit<SupportBTN>();
}

ek::Scene* SupportBTN::createScene() {
    return createFrontEndScene<SupportBTN>();
}

bool SupportBTN::init() {
    if (!ek::Layer::init()) return false;
    finishFrame({/*backKey=*/false, /*swallowTouches=*/false, /*perFrameUpdate=*/false});
    const ek::Size window = ek::Director::getInstance()->getWinSize();
    // Created without a picture: it is there to run the delays that onTouchesBegan counts.
    busy = MSSprite::create();
    busy->setPosition(window.width / 2, window.height / 2);
    addChild(busy);
    mainLayer = ek::Layer::create();
    mainLayer->setName("MainLayer");
    addChild(mainLayer);
    sidePanel = SC9Sprite::create("SB_SidePanel.png");
    sidePanel->setScale9PrefSize(ek::Size(275, 768), 0, 0, 0, 0);
    mainLayer->addChild(sidePanel);
    homeButton = addButton(mainLayer, "SB_BTN2.png", "SB_Home.png", "Home", false);
    homeButton->setPosition(kParked);
    videoButton = addButton(mainLayer, "SB_BTN2.png", "SB_YoutubeIcon.png", "Video", true);
    supportButton = addButton(mainLayer, "SB_BTN1.png", "SB_WhatsappIcon.png", "Support", false);
    moreGamesButton = addButton(mainLayer, "SB_BTN2.png", "SB_MoreGameIcon.png", "More Games", true);
    setUpPrimaryAd(ek::Vec2(78 - WidthAdjust, 82), 1);
    return true;
}

void SupportBTN::setUpPrimaryAd(ek::Vec2 position, float scale) {
    primaryFrame = SC9Sprite::create("LocalAds_PrimaryAdBG.png");
    primaryFrame->setPosition(position);
    mainLayer->addChild(primaryFrame);
    // Parked rather than left out, so a later preset can bring the frame in once the setting is
    // on.
    if (!isPrimaryAdShown()) primaryFrame->setPosition(kParked);
    primaryFrame->setScale(scale);

    // The app id comes from the promotion service: only a plain package name becomes a file name.
    const std::string appId = getPrimaryAdsDetail(MAPP_APPID);
    const bool safeId = isSafePackageName(appId);
    const std::string downloaded = safeId ? moreAppIconPath(appId) : std::string();
    std::string iconFile = safeId ? moreAppIconForDisplay(downloaded) : std::string();
    // When the path to display differs from the downloaded one, the image named in the promotion
    // data is used for now and a download is started. An unsafe id takes the same image but starts
    // no download.
    if (!safeId || iconFile != downloaded) {
        iconFile = moreAppIconForDisplay(getPrimaryAdsDetail(MAPP_IMAGENAME));
        if (safeId) DownloadMoreAppAppIcon(appId, getPrimaryAdsDetail(MAPP_ANDROIDICONURL));
    }
    // Empty promotion lists name no picture: no icon, rather than a "Missing Image: " line each time.
    if (iconFile.empty()) return;
    primaryIcon = SC9Sprite::create(iconFile);
    const ek::Size frame = primaryFrame->getContentSize();
    primaryIcon->setPosition(frame.width / 2, frame.height / 2 + 2);
    // The negative depth puts the icon behind the frame; as a child it moves, scales and parks
    // with it.
    primaryFrame->addChild(primaryIcon, -1);
    AdjustScale1(primaryIcon, 0.87f * frame.height);
    // The node name carries the app's link, which onTouchesBegan reads back on a tap, so renaming
    // the icon would break the link.
    primaryIcon->setName(getPrimaryAdsDetail(MAPP_ANDROIDURL));
}

// Places every part in one pass, so nothing shown by the previous layout is left behind: what the
// new preset lacks is parked.
void SupportBTN::apply(const Preset& preset) {
    if (preset.hasPanel) {
        if (preset.panelSize.width > 0) sidePanel->setScale9PrefSize(preset.panelSize, 0, 0, 0, 0);
        sidePanel->setAnchorPoint(preset.panelAnchor);
        sidePanel->setPosition(preset.panel);
        sidePanel->setScaleX(preset.panelScaleX);
    } else {
        sidePanel->setPosition(kParked);
    }
    homeButton->setPosition(preset.hasHome ? preset.home : kParked);
    videoButton->setPosition(preset.video);
    supportButton->setPosition(preset.support);
    moreGamesButton->setPosition(moreGamesShown() ? preset.moreGames : kParked);
    primaryFrame->setPosition(isPrimaryAdShown() ? preset.primary : kParked);
}

void SupportBTN::SetMainScreenBTN_POSI() {
    const float h = ek::Director::getInstance()->getWinSize().height;
    const float x = I5_Width + 941.0f;
    // With I5_Width 0 the panel's left edge stands at 854, the buttons at x 941 and the primary
    // app at x 78. A larger I5_Width moves the column right and the primary app left.
    apply({true, ek::Size(0, 0), ek::Vec2(0, 0.5f), ek::Vec2(I5_Width + 854.0f, h / 2), 1.0f, false, kParked,
           ek::Vec2(x, 682), ek::Vec2(x, 554), ek::Vec2(x, 422), ek::Vec2(78.0f - I5_Width, 82)});
}

void SupportBTN::SetExitScreenBTN_POSI() {
    const float h = ek::Director::getInstance()->getWinSize().height;
    const float x = 85 - WidthAdjust + NotchPixel;
    // The anchor is the right edge, so the 1.5 scale stretches the panel leftwards. With
    // WidthAdjust and NotchPixel both 0, the 171 wide panel spans -85.5 to 171.
    apply({true, ek::Size(171, 768), ek::Vec2(1, 0.5f), ek::Vec2(171 - WidthAdjust + NotchPixel, h / 2), 1.5f,
           false, kParked, ek::Vec2(x, 695), ek::Vec2(x, 575), ek::Vec2(x, 455), ek::Vec2(x, 83)});
}

void SupportBTN::SetLevelScreenBTN_POSI() {
    const float h = ek::Director::getInstance()->getWinSize().height;
    const float x = 85 - WidthAdjust + NotchPixel;
    // Uses the exit preset's panel, but fits four buttons by spacing them 110 apart instead of
    // 120.
    apply({true, ek::Size(171, 768), ek::Vec2(1, 0.5f), ek::Vec2(171 - WidthAdjust + NotchPixel, h / 2), 1.5f,
           true, ek::Vec2(x, 705), ek::Vec2(x, 595), ek::Vec2(x, 485), ek::Vec2(x, 375), ek::Vec2(x, 83)});
}

void SupportBTN::SetPlayareaBTN_POSI(bool rightEdge) {
    // WidthAdjust moves the column outward and NotchPixel moves it back inward. With 40 and 10,
    // the right column stands at 931 + 30 = 961 and the left one at 95 - 30 = 65.
    const float shift = rightEdge ? WidthAdjust - NotchPixel : NotchPixel - WidthAdjust;
    const float x = (rightEdge ? 931.0f : 95.0f) + shift;
    const ek::Vec2 primary = rightEdge ? ek::Vec2(930 + shift, 82) : ek::Vec2(78 + shift, 82);
    const float low = rightEdge ? 302.0f : 422.0f;
    const float top = rightEdge ? 562.0f : 682.0f;
    apply({false, ek::Size(0, 0), ek::Vec2(0, 0), kParked, 1.0f, false, kParked, ek::Vec2(x, top),
           ek::Vec2(x, top - 128), ek::Vec2(x, low), primary});
}

void SupportBTN::SetYouTubeBTN_POSI(ek::Vec2 position) {
    videoButton->setPosition(position);
}

void SupportBTN::SetWhatsAppBTN_POSI(ek::Vec2 position) {
    supportButton->setPosition(position);
}

void SupportBTN::SetHomeBTN_POSI(ek::Vec2 position) {
    homeButton->setPosition(position);
}

void SupportBTN::SetMoreGameBTN_POSI(ek::Vec2 position) {
    moreGamesButton->setPosition(moreGamesShown() ? position : kParked);
}

void SupportBTN::SetMoreAppBTN_POSI(ek::Vec2 position) {
    primaryFrame->setPosition(isPrimaryAdShown() ? position : kParked);
}

// Goes through the single setters so that the display settings still apply; the home button and
// side panel stay where they are.
void SupportBTN::SetButtonPOSManually(ek::Vec2 video, ek::Vec2 support, ek::Vec2 moreGames,
                                      ek::Vec2 primary) {
    SetYouTubeBTN_POSI(video);
    SetWhatsAppBTN_POSI(support);
    SetMoreGameBTN_POSI(moreGames);
    SetMoreAppBTN_POSI(primary);
}

void SupportBTN::SetButtonScaleManually(float video, float support, float moreGames, float primary) {
    videoButton->setScale(video);
    supportButton->setScale(support);
    moreGamesButton->setScale(moreGames);
    primaryFrame->setScale(primary);
}

void SupportBTN::openLater(ek::Sprite* button, void (*open)(const std::string&), const std::string& link) {
    TapEffect(button);
    TapSound();
    // The two actions run side by side, so both times count from the tap. The lambda copies link
    // because the caller's string may be gone when the delay ends.
    busy->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f),
                                         ek::CallFunc::create([open, link] { open(link); })));
    busy->runAction(ek::DelayTime::create(0.5f));
}

bool SupportBTN::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    if (!isVisible() || (getParent() && !getParent()->isVisible())) return false;
    // An action on mainLayer blocks taps just as the busy lock does; the touch still counts as
    // handled.
    if (busy->getNumberOfRunningActions() > 0 || mainLayer->getNumberOfRunningActions() > 0) return true;
    // The first match wins. A support or video button that is still running an action counts as no
    // match, and the later tests go on.
    if (hitsButton(supportButton) && supportButton->getNumberOfRunningActions() == 0) {
        openLater(supportButton, openURL, appconfig::CommunityChatLink);
    } else if (hitsButton(videoButton) && videoButton->getNumberOfRunningActions() == 0) {
        openLater(videoButton, openMoreAppWeb, ek::Settings::getInstance().getStringForKey("youtubelink"));
    } else if (hitsButton(moreGamesButton)) {
        openLater(moreGamesButton, openMoreAppWeb, appconfig::promotionPageLink());
    } else if (primaryIcon && primaryIcon->isVisible() && isTapped(this, primaryIcon, touchPoint, false)) {
        TapSound();
        OpenURL(primaryIcon->getName());
    } else if (hitsButton(homeButton) && homeButton->getOpacity() == 255) {
        TapEffect(homeButton);
        TapSound();
        // Here the steps run one after the other: the scene changes at 0.3 s, and if createScene
        // returns null the panel stays and unlocks at 0.8 s.
        busy->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f), ek::CallFunc::create([] {
                                                 if (ek::Scene* home = MainScreen::createScene())
                                                     ek::Director::getInstance()->replaceScene(home);
                                             }),
                                             ek::DelayTime::create(0.5f)));
        return false;
    }
    return true;
}
