/*
 * Builds a settings popup with three tabs, shows one tab at a time and routes each tap to the tab
 * that is open. init builds all three tabs up front at scale 0; ShowPopup then adapts the layout
 * to the parent, opens the first tab and starts the entry, so the popup must be attached before it
 * is called. Taps are filtered by visibility and by running actions, which makes the animations
 * double as locks. A switch tap starts in tapSwitch and takes effect in toggleStep, halfway
 * through the knob's slide. HidePopup ends by removing the popup, so it cannot be shown again
 * through its parent.
 */
#include "rewards/SettingsPopup.h"

#include <type_traits>

#include "actions/Ease.h"
#include "audio/AudioEngine.h"
#include "core/AppConfig.h"
#include "core/Effects.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "frontend/PauseScreen.h"
#include "frontend/SubLevelScreen.h"
#include "rewards/AchivementsPopup.h"
#include "rewards/RateUS.h"
#include "scene/Create.h"
#include "scene/Director.h"

// Shared with the third switch through a pointer, in the same way as music and effect: 1 is on, 0
// is off.
int notifications = 1;

namespace {

constexpr const char* kTabFont = "cartoonist_kooky.ttf";
constexpr const char* kFont = "ARLRDBD.TTF";
// Far outside the screen. Moving a node here hides it and also keeps it out of reach of taps,
// without removing it or clearing its pointer.
const ek::Vec2 kParked(100000, 100000);
const ek::Color4B kBrown(139, 66, 3, 255);
const ek::Color4B kGold(255, 198, 0, 255);
const ek::Color4B kBlueOutline(8, 119, 161, 255);
// Close to silent but above zero; toggleStep uses it for "off", whereas Setting::toggle sets a
// plain 0.
constexpr float kMutedVolume = 0.0001f;

ek::Label* addLabel(ek::Node* parent, const std::string& text, const char* font, float size,
                    ek::Vec2 position, ek::Size box, ek::Color4B colour) {
    return CreateLabel(parent, MultiLanguage(text), font, size, position, box, colour, 0, -1,
                       ek::TextHAlignment::CENTER, ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
}

void addBlueStyle(ek::Label* label) {
    label->enableOutline(kBlueOutline, 2);
    label->enableShadow(ek::Color4B(0, 0, 0, 150), ek::Size(2, -2), 2);
}

ek::Sprite* addSprite(ek::Node* parent, const char* file, ek::Vec2 position, int z) {
    ek::Sprite* sprite = MSSprite::create(file);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

SettingsPopup* SettingsPopup::create() {
    return ek::createWithInit<SettingsPopup>();
}

ek::Scene* SettingsPopup::createScene() {
    return createFrontEndScene<SettingsPopup>();
}

bool SettingsPopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    offset = isIphone5 ? 130.0f : 0.0f;
    // Attached here only if isPlayarea is set and the object already exists; in other cases
    // showAchievements attaches it on demand.
    if (isPlayarea && AchivementsPopupObj) addChild(AchivementsPopupObj, kAchievementsZ);
    // The rest of the class picks these strings by index, so the order is fixed: 3 and 4 are the
    // switch states, 9 and 10 the sign-in states, 11 to 13 the tab titles. Add new strings at the
    // end, or every later index shifts. They are kept untranslated and pass through MultiLanguage
    // when they are put on a label.
    texts = {"Music",
             "Sound",
             "Notification",
             "On",
             "Off",
             "More App Ad",
             "Rate us",
             "Leaderboard",
             "Achievement",
             "Sign in",
             "Sign out",
             "Settings",
             "Community",
             "Support",
             "JOIN THE PARTY!",
             "Be first to know about updates, special events and more!",
             "facebook",
             "instagram",
             "YouTube",
             "twitter",
             "Privacy policy",
             "CONNECT"};

    const ek::Size window = ek::Director::getInstance()->getWinSize();
    backdrop = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), 1300, window.height);
    backdrop->setPosition(-800 - offset, -800);
    backdrop->setScale(5);
    addChild(backdrop);
    panelLayer = ek::Layer::create();
    addChild(panelLayer);
    panelLayer->setPosition(0, 40);
    // Nothing is visible until ShowPopup scales this layer up; the tabs, the contents and the
    // close button all hang under it.
    panelLayer->setScale(0);
    panelPicture =
        addSprite(panelLayer, "Settingspopup.png", ek::Vec2(window.width / 2, window.height / 2), 1);

    struct Tab {
        const char* sprite;
        ek::Vec2 position;
        int z;
        int text;
        float rotation;
    };
    // The z value also records which tab is open: 1 for the open one, 0 for the others, which fall
    // behind the panel picture at z 1. The first row starts at 1 to match content[0], the one
    // content layer left in place below. The support tab stands on the panel's left side, hence
    // its label turned by -90.
    const Tab tabTable[3] = {{"setting_setting.png", ek::Vec2(349, 665), 1, 11, -4},
                             {"setting_community.png", ek::Vec2(665, 665), 0, 12, 4},
                             {"setting_support.png", ek::Vec2(131.5f, 449.5f), 0, 13, -90}};
    for (int i = 0; i < 3; ++i) {
        tabs[i] = addSprite(panelLayer, tabTable[i].sprite, tabTable[i].position, tabTable[i].z);
        const ek::Size size = tabs[i]->getContentSize();
        tabLabels[i] = addLabel(tabs[i], texts[tabTable[i].text], kTabFont, 100,
                                ek::Vec2(size.width / 2, size.height / 2), ek::Size(210, 55), kBrown);
        tabLabels[i]->enableOutline(kGold, 2);
        tabLabels[i]->setRotation(tabTable[i].rotation);
    }
    closeButton = addSprite(panelLayer, "CloseButton.png", ek::Vec2(850, 610), 1);
    for (int i = 0; i < 3; ++i) {
        // The contents share one spot on the panel, so all but the first are parked at once; from
        // then on OpenTab moves them.
        content[i] = ek::Layer::create();
        panelLayer->addChild(content[i], 1);
        if (i > 0) content[i]->setPosition(kParked);
    }
    buildSettingsTab();
    buildCommunityTab();
    buildSupportTab();

    finishFrame({/*backKey=*/true, /*swallowTouches=*/false, /*perFrameUpdate=*/false});
    // The sign-in state can change while the popup is open, so the label is brought up to date
    // every 3 s.
    schedule([this](float) { checkisSignin(); }, 3.0f, "checkisSignin");
    return true;
}

void SettingsPopup::buildSettingsTab() {
    ek::Layer* layer = content[0];
    struct Row {
        int text;
        float x;
        const char* knob;
        int* value;
    };
    // Each row points at the global it controls, so a switch has no copy of its own. The x of 7250
    // puts the third row far to the right of the other two, outside the visible panel.
    const Row rows[3] = {{0, 300, "MusicButton.png", &music},
                         {1, 725, "SoundButton.png", &effect},
                         {2, 7250, "NotificationButton.png", &notifications}};
    for (int i = 0; i < 3; ++i) {
        Switch& item = switches[i];
        item.value = rows[i].value;
        item.title = addLabel(layer, texts[rows[i].text], kFont, i == 2 ? 25 : 30, ek::Vec2(rows[i].x, 565),
                              ek::Size(195, 30), i == 2 ? ek::Color4B::WHITE : ek::Color4B::BLACK);
        if (i == 2) addBlueStyle(item.title);
        item.sprite = addSprite(layer, "settingOn.png", ek::Vec2(rows[i].x, 505), 0);
        // The node's name holds the file name of its "off" picture. The code below and toggleStep
        // pass getName() straight to setTexture, so this name must stay a valid picture file.
        item.sprite->setName("settingOff.png");
        const ek::Size size = item.sprite->getContentSize();
        item.knob = MSSprite::create(rows[i].knob);
        const float knobWidth = item.knob->getContentSize().width;
        // Each switch is first laid out as on, with the knob at the right, and then corrected if
        // its value is 0. With a 150-wide switch and a 50-wide knob, the knob's centre starts at
        // 125 and moves back by 100 to 25, while the state text goes from 45 to 105, so text and
        // knob swap sides.
        item.knob->setPosition(size.width - knobWidth / 2, size.height / 2);
        item.sprite->addChild(item.knob);
        item.state = addLabel(item.sprite, texts[3], kFont, 40, ek::Vec2(45, size.height / 2),
                              ek::Size(80, 40), ek::Color4B::WHITE);
        if (*item.value == 0) {
            item.knob->setPositionX(item.knob->getPositionX() - (size.width - knobWidth));
            static_cast<MSSprite*>(item.sprite)->setTexture(item.sprite->getName());
            item.state->setString(MultiLanguage(texts[4]));
            item.state->setPositionX(size.width - 45);
        }
    }

    struct Button {
        ek::Sprite** target;
        const char* sprite;
        ek::Vec2 position;
        int text;
        ek::Vec2 labelAt;
        ek::Size box;
    };
    // Each row carries the address of the member it fills, so one loop can build five buttons that
    // are stored in separate fields.
    const Button buttons[5] = {
        {&storePageButton, "setting_moreapp.png", ek::Vec2(375, 405), 5, ek::Vec2(145, 42),
         ek::Size(100, 60)},
        {&rateButton, "setting_rateus.png", ek::Vec2(647, 405), 6, ek::Vec2(143, 42), ek::Size(130, 30)},
        {&leaderboardButton, "setting_leaderboards.png", ek::Vec2(367, 290), 7, ek::Vec2(175, 42),
         ek::Size(213, 30)},
        {&achievementsButton, "setting_achivements.png", ek::Vec2(512, 290), 8, ek::Vec2(172, 42),
         ek::Size(220, 30)},
        {&signInButton, "setting_signout.png", ek::Vec2(512, 182), 9, ek::Vec2(146, 42), ek::Size(132, 30)}};
    for (const Button& button : buttons) {
        *button.target = addSprite(layer, button.sprite, button.position, 0);
        // Row 9 is the only one whose text depends on state: it starts as "Sign out" if isSignIn
        // is already set, and its label is kept so that checkisSignin can change it later.
        const std::string& text = button.text == 9 && isSignIn ? texts[10] : texts[button.text];
        ek::Label* label =
            addLabel(*button.target, text, kFont, 30, button.labelAt, button.box, ek::Color4B::BLACK);
        if (button.text == 9) signInLabel = label;
    }
    // Both keep valid pointers while parked, so the touch handler can still test them.
    leaderboardButton->setPosition(kParked);
    signInButton->setPosition(kParked);
}

void SettingsPopup::buildCommunityTab() {
    ek::Layer* layer = content[1];
    addBlueStyle(
        addLabel(layer, texts[14], kFont, 100, ek::Vec2(512, 565), ek::Size(625, 50), ek::Color4B::WHITE));
    addBlueStyle(
        addLabel(layer, texts[15], kFont, 100, ek::Vec2(512, 480), ek::Size(625, 100), ek::Color4B::WHITE));
    ek::Sprite* connect = addSprite(layer, "setting_connect.png", ek::Vec2(512, 325), 0);
    addLabel(connect, texts[21], kFont, 100, ek::Vec2(133, 78), ek::Size(150, 30),
             ek::Color4B(0, 78, 111, 255))
        ->enableOutline(ek::Color4B::WHITE, 2);
    struct Icon {
        const char* sprite;
        ek::Vec2 position;
        int text;
    };
    // The order has to match the links array in onTouchesBegan, which pairs icon i with link i:
    // facebook, twitter, YouTube, instagram. The text column is not in sequence, because the
    // strings are stored in another order.
    const Icon icons[4] = {{"setting_facebook.png", ek::Vec2(417, 210), 16},
                           {"setting_twitter.png", ek::Vec2(303, 366), 19},
                           {"setting_youtube.png", ek::Vec2(727, 368), 18},
                           {"setting_instagram.png", ek::Vec2(605, 209), 17}};
    for (int i = 0; i < 4; ++i) {
        social[i] = addSprite(layer, icons[i].sprite, icons[i].position, 0);
        addLabel(social[i], texts[icons[i].text], kFont, 100,
                 ek::Vec2(social[i]->getContentSize().width / 2, -15), ek::Size(165, 25), ek::Color4B::BLACK);
    }
}

void SettingsPopup::buildSupportTab() {
    ek::Layer* layer = content[2];
    termsButton = addSprite(layer, "setting_supportButton.png", ek::Vec2(512, 410), 0);
    privacyButton = addSprite(layer, "setting_supportButton.png", ek::Vec2(512, 260), 0);
    const std::pair<ek::Sprite*, std::string> rows[2] = {{termsButton, "Terms Of Use"},
                                                         {privacyButton, texts[20]}};
    for (const auto& row : rows) {
        const ek::Size size = row.first->getContentSize();
        addLabel(row.first, row.second, kFont, 100, ek::Vec2(size.width / 2, size.height / 2),
                 ek::Size(250, 60), kBrown)
            ->enableOutline(kGold, 3);
    }
}

// Reads the current parent, so the answer is false until the popup has been attached and has to be
// asked again instead of being stored in init.
bool SettingsPopup::inPausePopup() const {
    return dynamic_cast<PauseScreen*>(getParent()) != nullptr;
}

void SettingsPopup::ShowPopup() {
    isOpenStorePopup = false;
    touchListener->setSwallowTouches(true);
    ek::WeakPtr<SettingsPopup> self(this);
    // The 1 s delay at the end changes nothing on screen. It keeps an action running on the
    // backdrop, and onTouchesBegan ignores taps for as long as one runs, so the popup takes no
    // input in its first second.
    backdrop->runAction(ek::Sequence::create(ek::DelayTime::create(0.0f), ek::CallFunc::create([self] {
                                                 SettingsPopup* popup = self.get();
                                                 if (!popup) return;
                                                 PopupEntrySound();
                                                 popup->OpenTab(0);
                                                 popup->EnableTouch();
                                             }),
                                             ek::FadeTo::create(0.0f, 200), ek::DelayTime::create(1.0f)));
    // The parent decides the layout: over a PauseScreen the panel sits at x 80 with scale 0.9 and
    // no banner is asked for; elsewhere it sits at x 270 with scale 0.87 and the banner is
    // requested.
    float scale = 0.9f;
    if (!inPausePopup()) {
        panelLayer->setPosition(270, 40);
        demoClass::showSQBannerAd(this, "");
        scale = 0.87f;
    } else {
        panelLayer->setPosition(80, 40);
    }
    panelLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.0f),
                                               ek::EaseBackOut::create(ek::ScaleTo::create(0.0f, scale))));
    if (inPausePopup()) {
        // Over the pause screen these two switches are moved away with their titles. They stay
        // children of the visible settings tab, so it is the distance alone that keeps them from
        // being tapped.
        for (int i : {MusicSwitch, SoundSwitch}) {
            switches[i].sprite->setPosition(kParked);
            switches[i].title->setPosition(kParked);
        }
    }
}

void SettingsPopup::HidePopup() {
    DisableTouch();
    isOpenStorePopup = true;
    backdrop->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                             ek::CallFunc::create([] { PopupExitSound(); }),
                                             ek::FadeOut::create(0.5f)));
    // Under a SubLevelScreen the hide call comes after the show call, so the order of these two
    // lines decides that the banner ends up hidden there.
    if (!inPausePopup()) demoClass::showSQBannerAd(this, "");
    if (dynamic_cast<SubLevelScreen*>(getParent())) demoClass::hideSQBannerAd();
    ek::WeakPtr<SettingsPopup> self(this);
    // The panel is gone after 0.02 s plus 0.5 s, while the exit sound on the backdrop starts at
    // 0.5 s, so only 0.02 s separates the sound from the removal. Lengthening the backdrop's wait
    // past 0.52 s would lose the sound along with the node. The removal may destroy the popup, so
    // it comes after the swallow flag is cleared.
    panelLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.02f),
                                               ek::EaseBackIn::create(ek::ScaleTo::create(0.5f, 0)),
                                               ek::CallFunc::create([self] {
                                                   SettingsPopup* popup = self.get();
                                                   if (!popup) return;
                                                   popup->touchListener->setSwallowTouches(false);
                                                   popup->removeFromParent();
                                               })));
}

// Closes all three tabs before opening one, so two can never be open together. An index outside 0
// to 2 leaves every tab closed. Visibility is set along with the position because ready() judges a
// tab by its visibility.
void SettingsPopup::OpenTab(int tab) {
    for (int i = 0; i < 3; ++i) {
        tabs[i]->setLocalZOrder(0);
        content[i]->setPosition(kParked);
        content[i]->setVisible(false);
    }
    if (tab < 0 || tab > 2) return;
    tabs[tab]->setLocalZOrder(1);
    content[tab]->setPosition(0, 0);
    content[tab]->setVisible(true);
}

// Sets the text from isSignIn each time, whether or not it has changed, so repeated calls do no
// harm.
void SettingsPopup::checkisSignin() {
    if (signInLabel) signInLabel->setString(MultiLanguage(isSignIn ? texts[10] : texts[9]));
}

// A button counts as tapped only if its tab is open, it has no action running and the touch lies
// on it. The middle condition also serves as a lock: a button still playing an effect or waiting
// on its own delay ignores a second tap.
bool SettingsPopup::ready(ek::Node* button, int tab) const {
    return content[tab]->isVisible() && button->getNumberOfRunningActions() == 0 && hitsButton(button);
}

bool SettingsPopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    // The backdrop is busy for the first second after ShowPopup and again once HidePopup has
    // started, so a second tap on the close button cannot start another exit.
    if (content[0]->getNumberOfRunningActions() > 0 || backdrop->getNumberOfRunningActions() > 0) return true;
    if (hitsButton(closeButton)) {
        TapEffect(closeButton);
        TapSound();
        HidePopup();
        return true;
    }
    for (int i = 0; i < 3; ++i) {
        // The open tab has z 1 and is skipped, so tapping it falls through to the controls below
        // and does not reopen it.
        if (tabs[i]->getLocalZOrder() != 1 && tabs[i]->getNumberOfRunningActions() == 0 &&
            hitsButton(tabs[i])) {
            TapEffect(tabLabels[i]);
            TapSound();
            OpenTab(i);
            return true;
        }
    }
    for (Switch& item : switches) {
        if (ready(item.sprite, 0)) {
            tapSwitch(item);
            return true;
        }
    }
    if (ready(storePageButton, 0)) {
        TapSound();
        TapEffect(storePageButton);
        // The wait runs on the button itself, so ready() rejects further taps for these 0.45 s and
        // the page opens once.
        storePageButton->runAction(
            ek::Sequence::create(ek::DelayTime::create(0.45f),
                                 ek::CallFunc::create([] { OpenURL(appconfig::DeveloperPageLink); })));
    } else if (ready(rateButton, 0)) {
        TapSound();
        TapEffect(rateButton);
        if (RateUS* rating = RateUS::create()) {
            addChild(rating, 100);
            // The rating popup is a child of this one and shares its coordinates; over the pause
            // screen it is moved 200 to the left, much as ShowPopup places the panel itself
            // further left there.
            if (inPausePopup()) rating->setPosition(-200, 0);
        }
    } else if (ready(leaderboardButton, 0)) {
    } else if (ready(achievementsButton, 0)) {
        TapSound();
        TapEffect(achievementsButton);
        showAchievements();
    } else if (ready(signInButton, 0)) {
    } else {
        // Reached only when no control of the settings tab took the tap; the tab number given to
        // ready() then keeps the community icons and the support buttons apart.
        const char* const links[4] = {appconfig::FacebookLink, appconfig::XLink, appconfig::YouTubeLink,
                                      appconfig::InstagramLink};
        for (int i = 0; i < 4; ++i) {
            if (ready(social[i], 1)) {
                TapSound();
                TapEffect(social[i]);
                OpenURL(links[i]);
                return true;
            }
        }
        for (ek::Sprite* button : {termsButton, privacyButton}) {
            if (ready(button, 2)) {
                TapSound();
                TapEffect(button);
                OpenURL(appconfig::PrivacyPolicyLink);
                return true;
            }
        }
    }
    return true;
}

void SettingsPopup::showAchievements() {
    // The object can be null, and the tap then ends with its effect and sound alone. When it has
    // to be moved here, it keeps its own tag and gets the same z as in init, so both ways of
    // attaching it give the same result.
    AchivementsPopup* achievements = AchivementsPopupObj;
    if (!achievements) return;
    // Left on no running screen (a level begun through the video skips the build-time attach, and the
    // grid it sat on is gone), it would show to nobody: bring it over this panel instead.
    if (!achievements->isRunning()) achievements->addToHost(this, kAchievementsZ, achievements->getTag());
    achievements->ShowPopup();
}

void SettingsPopup::tapSwitch(Switch& item) {
    TapSound();
    // The distance the knob can move inside the switch: 100 for a 150-wide switch with a 50-wide
    // knob. The direction is taken from the value before the flip, so an on switch slides left;
    // toggleStep changes the value only 0.125 s later.
    const float travel = item.sprite->getContentSize().width - item.knob->getContentSize().width;
    item.knob->runAction(ek::MoveBy::create(0.25f, ek::Vec2(*item.value == 1 ? -travel : travel, 0)));
    const bool isMusic = &item == &switches[MusicSwitch];
    const bool isSound = &item == &switches[SoundSwitch];
    ek::WeakPtr<SettingsPopup> self(this);
    // Points into the popup's own switches array, so it is valid only while the popup lives; the
    // callback checks the weak pointer before using it.
    Switch* target = &item;
    // The two delays add up to 0.255 s, just over the knob's 0.25 s slide. The switch therefore
    // counts as busy until the knob has arrived, and a fast second tap cannot add a second move
    // and push the knob out of place.
    item.sprite->runAction(ek::Sequence::create(ek::DelayTime::create(0.125f), ek::CallFunc::create([=] {
                                                    if (SettingsPopup* popup = self.get())
                                                        popup->toggleStep(*target, isMusic, isSound);
                                                }),
                                                ek::DelayTime::create(0.13f)));
}

// Runs in the middle of the slide, so picture, text and value change as the knob crosses over. An
// on switch gets its "off" picture, the text "Off" on the right and the value 0. wasOn is read
// first because the value is overwritten before the volume is worked out from it.
void SettingsPopup::toggleStep(Switch& item, bool isMusic, bool isSound) {
    const bool wasOn = *item.value == 1;
    auto* sprite = static_cast<MSSprite*>(item.sprite);
    sprite->setTexture(wasOn ? sprite->getName() : std::string("settingOn.png"));
    item.state->setString(MultiLanguage(wasOn ? texts[4] : texts[3]));
    item.state->setPositionX(wasOn ? item.sprite->getContentSize().width - 45 : 45);
    *item.value = wasOn ? 0 : 1;
    ek::AudioEngine* audio = ek::AudioEngine::getInstance();
    const float volume = *item.value == 1 ? 1.0f : kMutedVolume;
    // The notification switch sets neither flag, so it changes its value and its looks but no
    // volume.
    if (isMusic) audio->setBackgroundMusicVolume(volume);
    if (isSound) audio->setEffectsVolume(volume);
}
