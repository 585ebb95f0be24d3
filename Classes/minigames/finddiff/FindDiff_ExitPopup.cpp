/*
 * Builds the leave-level question as a dimmed layer with a panel, and steers each touch that
 * reaches it to leaving, closing or nothing. Creating the popup freezes nothing: PauseMethod does
 * that, and it finds the play scene through getParent, so the popup has to be attached first. Both
 * ways out run as timed sequences on the backdrop, which keeps ticking because PauseMethod resumes
 * the popup's own nodes last. Each way out thaws the scene through the parent link before the
 * popup or the scene goes.
 */
#include "minigames/finddiff/FindDiff_ExitPopup.h"

#include <cstdio>

#include "actions/Actions.h"
#include "audio/AudioEngine.h"
#include "core/Effects.h"
#include "core/MSSprite.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/LoadingScreen.h"
#include "minigames/finddiff/FindDiffEffects.h"
#include "minigames/finddiff/FindDiff_StandardLevelScreen.h"
#include "minigames/finddiff/FindDiff_TopPanel.h"
#include "rewards/SettingsShared.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace {
const char* const kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
}

FindDiff_ExitPopup* FindDiff_ExitPopup::create() {
    return ek::createWithInit<FindDiff_ExitPopup>();
}

// Covers the ways out that skip closeLater, such as the popup being destroyed together with its
// scene.
FindDiff_ExitPopup::~FindDiff_ExitPopup() {
    demoClass::hideSQBannerAd();
}

bool FindDiff_ExitPopup::init() {
    if (!ek::Layer::init()) return false;
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    backdrop = ek::Sprite::create("Complete_PopupBg.png");
    // The closing and leaving sequences run on the backdrop, so a missing image is replaced by a
    // bare node rather than left null.
    if (!backdrop) backdrop = ek::Node::create();
    backdrop->setPosition(ek::Vec2(win.width / 2, win.height / 2));
    backdrop->setScale(10);
    addChild(backdrop);
    ek::Layer* holder = ek::Layer::create();
    // Shifts the panel right to leave room for the banner: the panel's centre lands at x 272 + 568
    // = 840 in the popup.
    holder->setPositionX(272);
    addChild(holder);
    panel = MSSprite::create("RateUsPopup.png");
    panel->setAnchorPoint(ek::Vec2(0.5f, 0));
    panel->setPosition(ek::Vec2(568, 42));
    panel->setGlobalZOrder(10);
    holder->addChild(panel);
    const float width = panel->getContentSize().width;
    close = MSSprite::create("SkipLevelPopupup_Close.png");
    close->setPosition(ek::Vec2(548, 480));
    // Above the 10 used by the panel and its labels, so the close button is drawn over them.
    close->setGlobalZOrder(20);
    panel->addChild(close);
    if (ek::Label* title = createLabelTTF(panel, "Exit", kFont, 80, ek::Vec2(350, 80), ek::Vec2(299, 490),
                                          ek::Color4B(255, 255, 255, 255), 0)) {
        title->setGlobalZOrder(10);
    }
    // The two translated sentences share one buffer; snprintf cuts anything past 255 bytes instead
    // of overrunning it.
    char message[256];
    std::snprintf(message, sizeof message, "%s %s", MultiLanguage("Are You Sure?").c_str(),
                  MultiLanguage("Do You Really Want To Leave?").c_str());
    if (ek::Label* text = createLabelTTF(panel, message, kFont, 55, ek::Vec2(0.8f * width, 120),
                                         ek::Vec2(width / 2, 322), ek::Color4B(0, 0, 0, 255), 0)) {
        text->setGlobalZOrder(10);
    }
    // Makes one answer button, centred dx away from the panel's middle, so -150 and 150 place Yes
    // and No symmetrically. The label box is a share of the button's own size (80% wide, 70%
    // high), so it follows the image if that is replaced.
    auto answer = [this, width](const char* image, const char* text, float dx) {
        MSSprite* button = MSSprite::create(image);
        button->setScale(0.9f);
        button->setPosition(ek::Vec2(width / 2 + dx, 104));
        button->setGlobalZOrder(10);
        panel->addChild(button);
        const ek::Size size = button->getContentSize();
        if (ek::Label* label = createLabelTTF(button, text, kFont, static_cast<int>(0.7f * size.height),
                                              ek::Vec2(0.8f * size.width, 0.7f * size.height),
                                              ek::Vec2(size.width / 2, size.height / 2 + 3),
                                              ek::Color4B(255, 255, 255, 255), 0)) {
            label->setGlobalZOrder(10);
        }
        return button;
    };
    yes = answer("Exit_YesBTN.png", "Yes", -150);
    no = answer("Exit_NoBTN.png", "No", 150);
    setGlobalZOrder(10);

    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    touchListener = ek::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](ek::Touch* touch, ek::Event* event) {
        return onTouchesBegan(touch, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    // The switch belongs to the shared dispatcher, so this turns event delivery on for the whole
    // game, not just for the popup.
    dispatcher->setEnabled(true);
    // The delay runs on the popup itself, so the pending banner request dies with the popup and
    // its captured pointer is not used afterwards.
    runAction(ek::Sequence::create(ek::DelayTime::create(0.2f),
                                   ek::CallFunc::create([this] { demoClass::showSQBannerAd(this, ""); })));
    return true;
}

// Visits the node first and then its whole subtree; a null node ends the walk, so callers may pass
// a missing parent.
void FindDiff_ExitPopup::pauseRecursive(ek::Node* node, bool pause) {
    if (!node) return;
    if (pause) {
        node->pause();
    } else {
        node->resume();
    }
    for (ek::Node* child : node->getChildren()) pauseRecursive(child, pause);
}

// Freezes from the grandparent down when there is one, otherwise from the parent. The popup is a
// child of that tree and is paused with it, so resuming it must stay the last step; otherwise its
// closing sequences would never advance. Without a parent only the sound effects pause.
void FindDiff_ExitPopup::PauseMethod() {
    ek::AudioEngine::getInstance()->pauseAllEffects();
    ek::Node* parent = getParent();
    if (parent && parent->getParent()) pauseRecursive(parent->getParent(), true);
    if (parent) {
        pauseRecursive(parent, true);
        parent->pause();
    }
    // The popup runs on, with its own nodes, so its buttons' effects and timers still play.
    pauseRecursive(this, false);
}

// Mirrors PauseMethod, starting at the same topmost node. Swallowing is switched off first, so
// touches can reach the play scene again while the popup is still attached.
void FindDiff_ExitPopup::thaw() {
    touchListener->setSwallowTouches(false);
    touchListener->setEnabled(true);
    ek::Node* parent = getParent();
    if (!parent) return;
    pauseRecursive(parent->getParent() ? parent->getParent() : parent, false);
    parent->resume();
}

// Waits so that the tap effect can be seen, then undoes the freeze. Removal comes last because
// thaw needs the parent link and because the popup may be destroyed by it.
void FindDiff_ExitPopup::closeLater(float delay) {
    demoClass::hideSQBannerAd();
    backdrop->runAction(ek::Sequence::create(ek::DelayTime::create(delay), ek::CallFunc::create([this] {
                                                 ek::AudioEngine::getInstance()->resumeAllEffects();
                                                 thaw();
                                                 // Catches a banner that appeared during the delay:
                                                 // with No tapped 0.1 s after opening, the first hide
                                                 // runs at 0.1 s, the banner is requested at 0.2 s
                                                 // and this hide follows at 0.3 s.
                                                 demoClass::hideSQBannerAd();
                                                 removeFromParentAndCleanup(true);
                                             })));
}

bool FindDiff_ExitPopup::onTouchesBegan(ek::Touch* touch, ek::Event* event) {
    (void)event;
    // A tap on the square house ad beside the panel belongs to the ad.
    if (HouseAdTookTouch()) return true;
    const ek::Vec2 point = convertToNodeSpace(touch->getLocation());
    // A button with an action still running ignores the tap, which keeps a second tap from
    // starting a second sequence during the effect.
    if (isTapped(this, yes, point, false) && yes->getNumberOfRunningActions() == 0) {
        TapEffect2(yes);
        TapButtonSound();
        // Timeline from the tap: play stops and thaws at 0.4 s, the loading overlay comes at 0.5 s
        // and the scene is replaced at 3.55 s.
        backdrop->runAction(
            ek::Sequence::create(ek::DelayTime::create(0.4f), ek::CallFunc::create([this] {
                                     demoClass::hideSQBannerAd();
                                     // Play thaws under the overlay; a level ending now would freeze it.
                                     if (auto* hud = dynamic_cast<FindDiff_TopPanel*>(getParent()))
                                         hud->stopPlayForLeaving();
                                     thaw();
                                     // Leaving drops the paused effects for good, whereas
                                     // closeLater resumes them.
                                     ek::AudioEngine::getInstance()->stopAllEffects();
                                 }),
                                 ek::DelayTime::create(0.1f), ek::CallFunc::create([this] {
                                     if (LoadingScreen* overlay = addLoadingOverlay(this, 100001, 100))
                                         overlay->AdjustPos();
                                 }),
                                 ek::DelayTime::create(3.05f), ek::CallFunc::create([] {
                                     // If no scene could be made, the current one simply stays.
                                     if (ek::Scene* scene = FindDiff_StandardLevelScreen::createScene()) {
                                         ek::Director::getInstance()->replaceScene(scene);
                                     }
                                 })));
        return true;
    }
    if (isTapped(this, no, point, false) && no->getNumberOfRunningActions() == 0) {
        TapEffect2(no);
        TapButtonSound();
        closeLater(0.2f);
        return true;
    }
    // Yes and No have been tested by now, so a tap outside the panel counts as the close button
    // and shares its running-action guard. A tap on the panel's empty area does nothing, yet is
    // still claimed by the final return.
    const bool outside = !isTapped(this, panel, point, false);
    if ((outside || isTapped(this, close, point, false)) && close->getNumberOfRunningActions() == 0) {
        TapEffect2(close);
        TapButtonSound();
        closeLater(0.4f);
    }
    return true;
}
