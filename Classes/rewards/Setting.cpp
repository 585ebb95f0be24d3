/*
 * Builds a four-button settings panel and answers its taps from one touch handler. Sound and music
 * taps go through toggle, which changes the global value, the audio volume, the button's off mark
 * and the stored setting together. Language and rating taps go through openChild, which lays
 * another popup over this one, and the close button or a tap outside the panel ends in close.
 * Opening a child and closing both happen after a short delay, during which an empty delay action
 * on mainLayer makes the handler ignore further taps.
 */
#include "rewards/Setting.h"

#include "audio/AudioEngine.h"
#include "core/AppConfig.h"
#include "core/Effects.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/NodeBuilders.h"
#include "core/PopupParts.h"
#include "core/SC9Sprite.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/LanguageSelection.h"
#include "rewards/RateUS.h"
#include "rewards/SettingsShared.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"

namespace {

struct RoundButton {
    const char* picture;
    float x;
    const char* label;
};
// The order matters: CreatePopup assigns entries 0 to 3 to soundButton, musicButton,
// languageButton and rateButton by index, and index 3 also gets its own label alignment.
const RoundButton kButtons[4] = {{"SettingSound.png", 130, "Sound"},
                                 {"SettingMusic.png", 340, "Music"},
                                 {"SettingLanguage.png", 550, "Languages"},
                                 {"SettingRateUs.png", 760, "Rate Us"}};

// The mark is a named child because toggle finds it again by that name; renaming it here alone
// would break the lookup there.
ek::Sprite* addOffMark(ek::Sprite* button, const char* name, bool shown) {
    ek::Sprite* mark = MSSprite::create("SettingOffLine.png");
    mark->setName(name);
    mark->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    mark->setVisible(shown);
    button->addChild(mark);
    return mark;
}

}  // namespace

Setting* Setting::create() {
    return ek::createWithInit<Setting>();
}

ek::Scene* Setting::createScene() {
    return createFrontEndScene<Setting>();
}

bool Setting::init() {
    if (!ek::Layer::init()) return false;
    finishFrame({/*backKey=*/false, /*swallowTouches=*/true, /*perFrameUpdate=*/false});
    backdrop = MSSprite::create("Complete_PopupBg.png");
    backdrop->setPosition(popupWindowCentre());
    addChild(backdrop);
    CreatePopup();
    ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
    if (ek::Node* strip = scene ? scene->getChildByName("TopStrip") : nullptr) strip->setVisible(true);
    return true;
}

void Setting::CreatePopup() {
    mainLayer = ek::Layer::create();
    addChild(mainLayer);
    mainLayer->setName("MainLayer");
    panel = SC9Sprite::create("SC9_Popup.png");
    panel->setPosition(popupWindowCentre());
    panel->setScale9PrefSize(ek::Size(kPanelWidth, kPanelHeight), 0, 0, 0, 0);
    mainLayer->addChild(panel);
    // The buttons and labels are all children of the panel, so this one scale resizes them with it
    // and their positions stay in unscaled panel units.
    if (isAllPopupDynamic) panel->setScale(popupFrameScale());
    const float w = kPanelWidth;
    const float h = kPanelHeight;
    addPopupHeader(panel, "Setting");

    ek::Sprite* buttons[4] = {};
    for (int i = 0; i < 4; ++i) {
        buttons[i] = MSSprite::create(kButtons[i].picture);
        buttons[i]->setPosition(kButtons[i].x, h - 160);
        panel->addChild(buttons[i]);
        const ek::Size size = buttons[i]->getContentSize();
        if (ek::Label* label = createLabelTTF(buttons[i], kButtons[i].label, "", 40, ek::Vec2(size.width, 40),
                                              ek::Vec2(size.width / 2, -10), ek::Color4B::BLACK, 0)) {
            // Anchored by its top edge 10 units below the button, so the text hangs under the
            // picture and does not grow up into it.
            label->setAnchorPoint(ek::Vec2(0.5f, 1));
            label->setAlignment(ek::TextHAlignment::CENTER,
                                i == 3 ? ek::TextVAlignment::BOTTOM : ek::TextVAlignment::TOP);
        }
    }
    soundButton = buttons[0];
    musicButton = buttons[1];
    languageButton = buttons[2];
    rateButton = buttons[3];
    addOffMark(soundButton, "SoundOff", effect == 0);
    addOffMark(musicButton, "MusicOff", music == 0);

    closeButton = MSSprite::create("Shop_close.png");
    closeButton->setPosition(w, h);
    panel->addChild(closeButton);

    consentLabel = createLabelTTF(panel, "Revoke Consent", "", 35, ek::Vec2(350, 35), ek::Vec2(250, 30),
                                  ek::Color4B::BLACK, 0);
    // Built even when it is not offered, since the touch handler reads its visibility. Alone, the
    // privacy label sits in the middle; with both shown, each label is centred 250 from its own
    // side of the panel.
    consentLabel->setVisible(demoClass::IsShowRevokeConsent());
    privacyLabel = createLabelTTF(panel, "Privacy Policy", "", 35, ek::Vec2(350, 35), ek::Vec2(w / 2, 30),
                                  ek::Color4B::BLACK, 0);
    if (consentLabel->isVisible()) privacyLabel->setPosition(w - 250, 30);
}

bool Setting::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    // The order of the guards decides who gets the touch: the house ad comes first, a hidden popup
    // gives the touch up by returning false, and a running action on mainLayer uses the tap up
    // without effect.
    if (HouseAdTookTouch()) return true;
    if (!isVisible()) return false;
    if (mainLayer->getNumberOfRunningActions() > 0) return true;
    if (isTapped(this, privacyLabel, touchPoint, false)) {
        TapSound();
        OpenURL(appconfig::PrivacyPolicyLink);
    }
    if (consentLabel->isVisible() && isTapped(this, consentLabel, touchPoint, false)) {
        TapEffect(consentLabel);
        TapSound();
        consentLabel->runAction(ek::Sequence::create(ek::DelayTime::create(0.2f), ek::CallFunc::create([] {
                                                         demoClass::SetAppOpenAdsNeedToDisplay(2.5f);
                                                         demoClass::RevokeConsent();
                                                     })));
        return true;
    }
    // The close button is centred on the panel's top right corner, so part of it lies outside the
    // panel. Both results are taken here and the last branch accepts either, after the four round
    // buttons have had their chance.
    const bool onPanel = isTapped(this, panel, touchPoint, false);
    const bool onClose = isTapped(this, closeButton, touchPoint, false);
    if (isTapped(this, soundButton, touchPoint, false)) {
        // One running action is tolerated on the sound and music buttons, so a second toggle may
        // follow while a single effect still plays; the language and rate buttons must be idle.
        if (soundButton->getNumberOfRunningActions() <= 1) toggle(soundButton, effect, false);
    } else if (isTapped(this, musicButton, touchPoint, false)) {
        if (musicButton->getNumberOfRunningActions() <= 1) toggle(musicButton, music, true);
    } else if (isTapped(this, languageButton, touchPoint, false)) {
        if (languageButton->isVisible() && languageButton->getNumberOfRunningActions() == 0)
            openChild(languageButton, false);
    } else if (isTapped(this, rateButton, touchPoint, false)) {
        if (rateButton->isVisible() && rateButton->getNumberOfRunningActions() == 0)
            openChild(rateButton, true);
    } else if (onClose || !onPanel) {
        if (closeButton->isVisible() && closeButton->getNumberOfRunningActions() == 0) {
            TapSound();
            TapEffect(closeButton);
            // The 0.5 s lock outlasts the 0.2 s wait below, so a second tap cannot schedule
            // another close.
            mainLayer->runAction(ek::DelayTime::create(0.5f));
            ek::WeakPtr<Setting> self(this);
            runAction(ek::Sequence::create(ek::DelayTime::create(0.2f), ek::CallFunc::create([self] {
                                               if (Setting* popup = self.get()) popup->close();
                                           })));
        }
    }
    return true;
}

void Setting::toggle(ek::Sprite* button, int& value, bool isMusic) {
    TapSound();
    TapEffect(button);
    // value refers to the global effect or music, so the change holds beyond this popup. Tapping
    // sound at 1 sets effect to 0 and the volume to 0.0, shows "SoundOff" and stores 0 under
    // "effect_Vol"; the next tap reverses all four.
    value = value == 1 ? 0 : 1;
    const float volume = value == 1 ? 1.0f : 0.0f;
    ek::AudioEngine* audio = ek::AudioEngine::getInstance();
    if (isMusic) {
        audio->setBackgroundMusicVolume(volume);
    } else {
        audio->setEffectsVolume(volume);
    }
    button->getChildByName(isMusic ? "MusicOff" : "SoundOff")->setVisible(value == 0);
    ek::Settings& store = ek::Settings::getInstance();
    store.setIntegerForKey(isMusic ? "music_Vol" : "effect_Vol", value);
    store.flush();
}

void Setting::openChild(ek::Sprite* button, bool rating) {
    TapSound();
    TapEffect(button);
    // The child arrives at 0.25 s and the lock holds until 1.0 s, so a quick double tap cannot
    // stack two children.
    mainLayer->runAction(ek::DelayTime::create(1.0f));
    ek::WeakPtr<Setting> self(this);
    runAction(ek::Sequence::create(ek::DelayTime::create(0.25f), ek::CallFunc::create([self, rating] {
                                       Setting* popup = self.get();
                                       if (!popup) return;
                                       ek::Node* child =
                                           rating ? static_cast<ek::Node*>(RateUS::create())
                                                  : static_cast<ek::Node*>(LanguageSelection::create());
                                       if (child) popup->addChild(child, 100);
                                   })));
}

void Setting::close() {
    // Needs the popup still attached. removeFromParent may destroy the object, so it has to stay
    // the last statement.
    resumeAroundPopup(this);
    removeFromParent();
}
