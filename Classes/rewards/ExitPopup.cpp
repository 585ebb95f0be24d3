/*
 * Builds the confirmation asked before a level is left or the app is closed, slides it in and out
 * and answers its taps; one flag, set before init, picks the message and what Yes does. The panel
 * rests one window height above the screen, drops in over a dimmed backdrop, leaves through the
 * bottom and is then put back on top for the next use. Running actions on the popup itself serve
 * as the tap lock, so timed steps are started there as well as on its parts. The back key enters
 * through a static toggle that looks for other popups in the host and its scene before adding one.
 */
#include "rewards/ExitPopup.h"

#include "actions/Ease.h"
#include "core/CustomActions.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/LoadingScreen.h"
#include "frontend/MSExitPopup.h"
#include "frontend/MainLevelPopup.h"
#include "frontend/SubLevelScreen.h"
#include "hud/Balances.h"
#include "promotion/UnlockLevelPopup.h"
#include "rewards/DailyBonusPopup.h"
#include "rewards/StorePopup.h"
#include "rewards/SupportPopup.h"
#include "scene/Create.h"
#include "scene/Director.h"

namespace {

constexpr const char* kTitleFont = "cartoonist_kooky.ttf";
constexpr const char* kTextFont = "ARLRDBD.TTF";
// The HUD power "Complete Running Process".
constexpr int kHudPower = 1;

// Translates the text itself, so callers pass the English string. The font size is an upper bound,
// because SHRINK reduces the text to its box: the button words ask for 100 but have to fit into
// 170 by 50.
ek::Label* addLabel(ek::Node* parent, const std::string& text, const char* font, float size,
                    ek::Vec2 position, ek::Size box, ek::Color4B colour) {
    return CreateLabel(parent, MultiLanguage(text), font, size, position, box, colour, 0, -1,
                       ek::TextHAlignment::CENTER, ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
}

// A popup of the home screen or the area list that is on screen: the leave confirmation, the daily
// bonus, the area card, the support panel, the balloon's reward popup, a shown store.
bool isOpenPopup(ek::Node* node) {
    // A store can sit in the tree while hidden, so its own flag decides. The types below count as
    // open just by being there.
    if (auto* store = dynamic_cast<StorePopup*>(node)) return store->isShown();
    return dynamic_cast<MSExitPopup*>(node) || dynamic_cast<DailyBonusPopup*>(node) ||
           dynamic_cast<MainLevelPopup*>(node) || dynamic_cast<SupportPopup*>(node) ||
           dynamic_cast<UnlockLevelPopup*>(node);
}

// Searches the whole subtree depth first, since a popup may hang from an inner layer. The node
// passed in is not tested itself and must not be null.
bool holdsOpenPopup(ek::Node* node) {
    for (ek::Node* child : node->getChildren()) {
        if (isOpenPopup(child) || holdsOpenPopup(child)) return true;
    }
    return false;
}

// A popup laid over the host's whole scene (the bridge's offline alert and ad wait, the app-open
// overlay, any later one): a shown child of the scene other than the host's own branch and the
// house-ad layer, which every screen keeps.
bool sceneHoldsPopupOver(ek::Node* host) {
    // Climbs until the parent is the root. With scene > screen > layer and the layer as host,
    // branch moves up to the screen and stops there, because the scene has no parent. A host
    // directly under the scene is its own branch.
    ek::Node* branch = host;
    while (branch->getParent() && branch->getParent()->getParent()) branch = branch->getParent();
    ek::Node* scene = branch->getParent();
    // A host outside any tree has no siblings that could lie over it.
    if (!scene) return false;
    for (ek::Node* child : scene->getChildren()) {
        if (child == branch || !child->isVisible() || child->getName() == "LocalAds") continue;
        return true;
    }
    return false;
}

}  // namespace

ExitPopup* ExitPopup::create() {
    return ek::createWithInit<ExitPopup>();
}

ExitPopup* ExitPopup::createForApp() {
    // The flag has to be set before init, which picks the message by it; set later, the popup
    // would warn of lost coins and then close the app.
    return ek::createWithSetUp<ExitPopup>([](ExitPopup* popup) {
        popup->_leavesApp = true;
        return popup->init();
    });
}

ek::Scene* ExitPopup::createScene() {
    return createFrontEndScene<ExitPopup>();
}

bool ExitPopup::init() {
    if (!ek::Layer::init()) return false;
    // These two calls belong to the build and not to ShowPopup, so an owner that keeps a hidden
    // popup as a child triggers them as soon as it creates it.
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    const float offset = isIphone5 ? 130.0f : 0.0f;
    const ek::Size window = ek::Director::getInstance()->getWinSize();

    // The app form speaks of closing the game, not of a level's coins.
    texts = {"EXIT THE GAME",
             _leavesApp ? "Your progress is saved. Do you want to close the game?"
                        : "You will lose the coins you earned in this level!",
             "Continue", "Yes", "Are you sure?"};

    backdrop = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), 1300, window.height);
    backdrop->setPosition(-offset - 800, -780);
    addChild(backdrop);
    backdrop->setScale(5);

    panel = ek::Layer::create();
    addChild(panel);
    // One window height up is out of sight. The children are placed for a panel at (0, 0), which
    // is where ShowPopup moves it.
    panel->setPosition(0, window.height);

    frame = MSSprite::create("exit_popup.png");
    frame->setPosition(window.width / 2, 430);
    panel->addChild(frame);
    titleBox = MSSprite::create("exit_box.png");
    titleBox->setPosition(window.width / 2, 530);
    panel->addChild(titleBox);
    title = addLabel(titleBox, texts[0], kTitleFont, 50, centreOf(titleBox), ek::Size(435, 50),
                     ek::Color4B::WHITE);
    title->enableShadow(ek::Color4B(0, 0, 0, 200), ek::Size(1, -1), 1);
    // Each sentence is translated on its own and then joined. CreateLabel is called directly
    // because addLabel would send the joined text through MultiLanguage a second time.
    const std::string lines = MultiLanguage(texts[1]) + "\n" + MultiLanguage(texts[4]);
    message = CreateLabel(panel, lines, kTextFont, 50, ek::Vec2(window.width / 2, 400), ek::Size(480, 180),
                          ek::Color4B::WHITE, 0, -1, ek::TextHAlignment::CENTER, ek::TextVAlignment::CENTER,
                          ek::Label::Overflow::SHRINK);
    message->enableShadow(ek::Color4B(0, 0, 0, 200), ek::Size(1, -1), 1);

    const ek::Color4B buttonText(166, 86, 4, 255);
    continueButton = MSSprite::create("YellowButton.png");
    continueButton->setPosition(window.width / 2 - 100, 265);
    panel->addChild(continueButton);
    addLabel(continueButton, texts[2], kTitleFont, 100, centreOf(continueButton), ek::Size(170, 50),
             buttonText);
    yesButton = MSSprite::create("YellowButton.png");
    yesButton->setPosition(window.width / 2 + 100, 265);
    panel->addChild(yesButton);
    addLabel(yesButton, texts[3], kTitleFont, 100, centreOf(yesButton), ek::Size(170, 50), buttonText);

    // Touches pass through at first because the popup is built out of sight; ShowPopup turns
    // swallowing on and HidePopup turns it off again.
    finishFrame({/*backKey=*/true, /*swallowTouches=*/false, /*perFrameUpdate=*/false});
    return true;
}

void ExitPopup::ShowPopup() {
    _shown = true;
    touchListener->setSwallowTouches(true);
    // Ends a fade that an earlier HidePopup may have left running. The same goes for the panel
    // below, where a leftover Place would throw it back above the window.
    backdrop->stopAllActions();
    backdrop->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                             ek::CallFunc::create([] { PopupEntrySound(); }),
                                             ek::FadeTo::create(0.25f, 200)));
    panel->stopAllActions();
    panel->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.5f), ek::EaseBackOut::create(ek::MoveTo::create(0.25f, ek::Vec2(0, 0)))));
    PopupItemEffect(title, 0.25f, 0.75f, true);
    PopupItemEffect(message, 0.25f, 0.8f, true);
    PopupItemEffect(continueButton, 0.25f, 0.85f, true);
    PopupItemEffect(yesButton, 0.25f, 0.9f, true);
    // Run on the popup itself, this sequence is also the tap lock: 0.5 s of delay and 0.52 s of
    // sound action hold off onTouchesBegan for 1.02 s, while the panel has arrived after 0.75 s.
    runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                   SoundAction::create("level popup up in.mp3", 0.52f, 0)));
}

void ExitPopup::HidePopup() {
    _shown = false;
    const float height = ek::Director::getInstance()->getWinSize().height;
    backdrop->stopAllActions();
    backdrop->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                             ek::CallFunc::create([] { PopupExitSound(); }),
                                             ek::FadeOut::create(0.25f)));
    panel->stopAllActions();
    // The panel leaves downwards, from 0 to -height, and Place then puts it at +height in one
    // step. Without that jump the next ShowPopup would bring it in from below.
    panel->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.5f), ek::EaseBackIn::create(ek::MoveTo::create(0.25f, ek::Vec2(0, -height))),
        ek::Place::create(ek::Vec2(0, height))));
    ek::WeakPtr<ExitPopup> self(this);
    // Also started on the popup, so taps are ignored until swallowing ends. The weak pointer turns
    // the callback into a no-op if the popup is gone by then.
    runAction(ek::Sequence::create(ek::DelayTime::create(0.075f), ek::CallFunc::create([self] {
                                       if (ExitPopup* popup = self.get())
                                           popup->touchListener->setSwallowTouches(false);
                                   })));
}

bool ExitPopup::ToggleOnBackKey(ek::Node* host) {
    if (!host) return false;
    // The tag is looked up first, so a second back press closes what the first one opened. An
    // app-form popup sliding away after Continue keeps the tag until it is removed; a press in
    // that time just takes it out early.
    if (ek::Node* child = host->getChildByTag(kHostTag)) {
        demoClass::hideSQBannerAd();
        host->removeChild(child, true);
        return true;
    }
    // Added under another popup, the confirmation would wait there and show when that one closes.
    if (holdsOpenPopup(host) || sceneHoldsPopupOver(host)) return true;
    // If the popup cannot be created, nothing is added, yet the press still counts as handled.
    if (ExitPopup* popup = createForApp()) {
        host->addChild(popup, kHostZ, kHostTag);
        popup->ShowPopup();
    }
    return true;
}

// Claims each touch, hit or not; whether the layers below get it too depends on the swallow flag.
// The touch is stored first because hitsButton is given no point of its own.
bool ExitPopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    if (getNumberOfRunningActions() > 0) return true;
    if (hitsButton(yesButton)) {
        onYes();
    } else if (hitsButton(continueButton)) {
        TapEffect(continueButton);
        TapSound();
        // The panel is out of sight after 0.5 + 0.25 = 0.75 s, the delay used for the removal
        // below. That removal runs on the popup, so it keeps taps locked to the end.
        HidePopup();
        // The app form leaves its host once out of sight: a dismissed one must not hold the tag.
        if (_leavesApp)
            runAction(ek::Sequence::create(ek::DelayTime::create(0.75f), ek::RemoveSelf::create(true)));
    }
    return true;
}

void ExitPopup::onYes() {
    TapEffect(yesButton);
    TapSound();
    ek::WeakPtr<ExitPopup> self(this);
    // The app form returns before the power handling below, which concerns a running level.
    if (_leavesApp) {
        runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([self] {
                                           if (self.get()) ek::Director::getInstance()->end();
                                       })));
        return;
    }
    // Must come before the reset on the next line, which wipes the choice. Any other value of
    // PowerUp is cleared without being handed back.
    if (PowerUp == kHudPower) addPower(kHudPower, CurrentPhase);
    PowerUp = -1;
    runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([self] {
                                       if (ExitPopup* popup = self.get()) popup->leaveLevel();
                                   }),
                                   ek::DelayTime::create(0.0f)));
}

// Called from inside the 0.5 s sequence of onYes. Its own action starts before that sequence ends,
// so the popup is never without a running action and a second tap on Yes cannot get through. The
// scene changes 0.5 + 3.05 = 3.55 s after the tap.
void ExitPopup::leaveLevel() {
    demoClass::ShowFullScreenAd(this, "");
    if (LoadingScreen* overlay = LoadingScreen::create()) {
        addChild(overlay, 1000);
        // The global order is set on the overlay and then on its children, so that its parts are
        // lifted together with it.
        overlay->setGlobalZOrder(100);
        applyGlobalZOrderToChildren(overlay);
        // Fitted to the window rather than moved by -220: the pause popup's scale of 0.95 would leave
        // strips of the screen uncovered.
        fitToWindow(overlay);
    }
    demoClass::hideSQBannerAd();
    runAction(ek::Sequence::create(ek::DelayTime::create(3.05f), ek::CallFunc::create([] {
                                       if (ek::Scene* grid = SubLevelScreen::createScene())
                                           ek::Director::getInstance()->replaceScene(grid);
                                   })));
}
