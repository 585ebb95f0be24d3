/*
 * Builds the pause panel out of view with its touches off, then moves it in and out on demand. A
 * tap is stored by the base class and tested against each button in turn; it leads to resuming, to
 * the exit or settings popup, to an outside link or to a switch. Each ShowPopup needs one matching
 * HidePopup, since part of the layout moves by a relative step. Hiding hands control back to the
 * parent HUD in a short delayed action. The switches read the global music and effect flags when
 * built and write them when toggled.
 */
#include "frontend/PauseScreen.h"

#include "audio/AudioEngine.h"
#include "core/AppConfig.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "hud/TopPanel.h"
#include "platform/Application.h"
#include "render/Texture2D.h"
#include "rewards/ExitPopup.h"
#include "rewards/SettingsPopup.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace {

const char* const kOnPicture = "settingOn.png";
// Also stored as the node name of each switch track, where showSwitchState reads it back as a file
// name.
const char* const kOffPicture = "settingOff.png";

// SHRINK keeps longer translations inside the box. The result is null when the parent was not
// built, so callers test it before adding an outline.
ek::Label* buttonCaption(ek::Node* parent, const std::string& text, const char* font, float size, ek::Vec2 at,
                         ek::Size box, ek::Color4B colour) {
    if (!parent) return nullptr;
    return CreateLabel(parent, text, font, size, at, box, colour, 0, -1, ek::TextHAlignment::CENTER,
                       ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
}

// A button with a running action does not count as hit, which is how the switches refuse a second
// tap during a change. The bounding box is in the parent's coordinates, so the world point is
// converted into that space first.
bool idleHit(ek::Node* button, const ek::Vec2& world) {
    return button && button->getParent() && button->getNumberOfRunningActions() == 0 &&
           button->getBoundingBox().containsPoint(button->getParent()->convertToNodeSpace(world));
}

// Accepts a tap even while the button is animating. Like idleHit it is false for a null button, so
// a branch taken on it can use the pointer directly.
bool hit(ek::Node* button, const ek::Vec2& world) {
    return button && button->getParent() &&
           button->getBoundingBox().containsPoint(button->getParent()->convertToNodeSpace(world));
}

}  // namespace

PauseScreen* PauseScreen::create() {
    return ek::createWithInit<PauseScreen>();
}

ek::Scene* PauseScreen::createScene() {
    return createFrontEndScene<PauseScreen>();
}

bool PauseScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("PauseScreen");
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    demoClass::showBannerAd();
    if (isIphone5) sideOffset = 130.0f;
    // Used by index: 0 and 1 caption the switches, 2 to 4 the buttons. It must be filled before
    // the switches are built, and showSwitchState reads it again on each change.
    texts = {"On", "Off", "Level", "Option", "More App Ad"};

    // Starts fully transparent; ShowPopup raises the opacity to 200 and HidePopup returns it to 0.
    backdrop = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), 1300.0f, win.height);
    backdrop->setPosition(ek::Vec2(-800.0f - sideOffset, -800.0f));
    backdrop->setScale(5.0f);
    addChild(backdrop);
    content = ek::Layer::create();
    addChild(content);

    const ek::Color4B brown(139, 66, 3, 255);
    const ek::Color4B gold(255, 198, 0, 255);
    // Stands about half a million points to the left, so the 500 point shift in ShowPopup still
    // leaves it out of view.
    moreGamesButton = createSprite(content, "MoreGamesButton.png", ek::Vec2(-sideOffset - 500000.0f, 590.0f));
    if (moreGamesButton) {
        moreGamesButton->setAnchorPoint(ek::Vec2(0.0f, 0.5f));
        moreGamesCaption = buttonCaption(moreGamesButton, MultiLanguage(texts[4]), "ARLRDBD.TTF", 80.0f,
                                         ek::Vec2(70.0f, moreGamesButton->getContentSize().height / 2),
                                         ek::Size(130.0f, 80.0f), brown);
        if (moreGamesCaption) moreGamesCaption->enableOutline(gold, 2);
    }
    // Parked at y -500, the spot HidePopup returns it to. The buttons and switches are its
    // children and move with it; without the panel they stay null and no tap matches them.
    panel = createSprite(content, "PausePanel.png", ek::Vec2(win.width / 2, -500.0f));
    if (panel) {
        const ek::Size size = panel->getContentSize();
        resumeButton = createSprite(panel, "PlayButton.png", ek::Vec2(size.width / 2, 265.0f));
        levelButton = createSprite(panel, "YellowButtonLarge.png", ek::Vec2(210.0f, 220.0f));
        optionButton = createSprite(panel, "YellowButtonLarge.png", ek::Vec2(size.width - 210.0f, 220.0f));
        for (auto [button, text] : {std::pair{levelButton, &texts[2]}, std::pair{optionButton, &texts[3]}}) {
            if (!button) continue;
            const ek::Size b = button->getContentSize();
            if (ek::Label* caption =
                    buttonCaption(button, MultiLanguage(*text), "ARLRDBD.TTF", 80.0f,
                                  ek::Vec2(b.width / 2, b.height / 2), ek::Size(200.0f, 80.0f), brown)) {
                caption->enableOutline(gold, 2);
            }
        }
        // Only the look follows the flags here; the engine volumes are set in toggle.
        musicSwitch = buildSwitch(ek::Vec2(210.0f, 100.0f), "MusicButton.png", music != 0);
        soundSwitch = buildSwitch(ek::Vec2(size.width - 210.0f, 100.0f), "SoundButton.png", effect != 0);
        musicTrack = musicSwitch.track;
        soundTrack = soundSwitch.track;
        musicCaption = musicSwitch.caption;
    }

    if (ExitPopup* exit = ExitPopup::create()) {
        addChild(exit, 10001);
        exitPopup = exit;
    }

    // Must come before DisableTouch, which acts on the listener made here and does nothing while
    // that is null. Touches are not swallowed yet, so the parked popup leaves them to what lies
    // behind it.
    finishFrame({/*backKey=*/true, /*swallowTouches=*/false, /*perFrameUpdate=*/false});
    DisableTouch();
    setScale(0.95f);
    setPosition(getPosition() + ek::Vec2(220.0f, 0.0f));
    return true;
}

// Builds the switch in its on look and then changes it if it is off. Knob and caption are children
// of the track, so their positions are in the track's own coordinates. Without a track the result
// holds three null pointers.
PauseScreen::Switch PauseScreen::buildSwitch(const ek::Vec2& at, const char* knobFile, bool on) {
    Switch s;
    s.track = createSprite(panel, kOnPicture, at);
    if (!s.track) return s;
    // The name carries the off picture's file name; giving the track another name would break the
    // change to off.
    s.track->setName(kOffPicture);
    const ek::Size track = s.track->getContentSize();
    s.caption = buttonCaption(s.track, MultiLanguage(texts[0]), "cartoonist_kooky.ttf", 40.0f,
                              ek::Vec2(45.0f, track.height / 2), ek::Size(80.0f, 40.0f), ek::Color4B::WHITE);
    s.knob = createSprite(s.track, knobFile, ek::Vec2(track.width, track.height / 2));
    // The knob's width is known only once it exists, so it is placed in a second step. With a
    // track 160 wide and a knob 60 wide, on puts it at x 130.
    if (s.knob) s.knob->setPositionX(track.width - s.knob->getContentSize().width / 2);
    if (!on) {
        // Moves the knob left by its free travel: in the same example by 100, from 130 to 30.
        if (s.knob)
            s.knob->setPositionX(s.knob->getPositionX() - (track.width - s.knob->getContentSize().width));
        showSwitchState(s, false);
    }
    return s;
}

// Changes the picture and caption but not the knob, which buildSwitch places and toggle slides.
void PauseScreen::showSwitchState(Switch& s, bool on) {
    if (!s.track) return;
    ek::Texture2D* picture = ek::TextureCache::getInstance()->addImage(on ? kOnPicture : s.track->getName());
    // A null picture leaves the old one in place, while the caption still changes.
    if (picture) s.track->setTexture(picture);
    if (s.caption) {
        s.caption->setString(MultiLanguage(on ? texts[0] : texts[1]));
        // The caption takes the side the knob has left free: on a track 160 wide, x 45 for on and
        // 115 for off.
        s.caption->setPositionX(on ? 45.0f : s.track->getContentSize().width - 45.0f);
    }
}

void PauseScreen::ShowPopup() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    demoClass::showSQBannerAd(this, "");
    // While open, the popup keeps touches from the listeners behind it; HidePopup gives them back.
    touchListener->setSwallowTouches(true);
    PopupEntrySound();
    backdrop->setOpacity(200);
    content->setScale(0.92f);
    if (panel) panel->setPosition(ek::Vec2(win.width / 2 + 50.0f, win.height / 2));
    if (moreGamesButton)
        moreGamesButton->setPosition(moreGamesButton->getPosition() + ek::Vec2(500.0f, 0.0f));
    EnableTouch();
    shown = true;
}

// Works in two steps: after 0.007 s the game and the touches change hands, and after 0.5 s the
// panel leaves the screen. Both run as actions on this layer, while isShown is false from the
// start.
void PauseScreen::HidePopup() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    shown = false;
    // The window size is captured by value because the callback runs after this function has
    // returned.
    runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([this, win] {
                                       PopupExitSound();
                                       backdrop->setOpacity(0);
                                       content->setScale(1.0f);
                                       if (moreGamesButton) {
                                           moreGamesButton->setPosition(moreGamesButton->getPosition() -
                                                                        ek::Vec2(500.0f, 0.0f));
                                       }
                                       if (panel) panel->setPosition(ek::Vec2(win.width / 2, -500.0f));
                                   })));
    runAction(ek::Sequence::create(ek::DelayTime::create(0.007f), ek::CallFunc::create([this] {
                                       demoClass::hideSQBannerAd();
                                       // Under a parent that is not a TopPanel the cast gives null
                                       // and no game is resumed.
                                       if (auto* hud = dynamic_cast<TopPanel*>(getParent()))
                                           hud->ResumeGame();
                                       touchListener->setSwallowTouches(false);
                                       DisableTouch();
                                   })));
}

void PauseScreen::ResumePlay() {
    if (resumeButton) TapEffect(resumeButton);
    TapSound();
    HidePopup();
    demoClass::Hide_Banner();
}

bool PauseScreen::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    if (content->getNumberOfRunningActions() > 0) return true;
    // touchPoint is in this layer's space, which init scaled and shifted. Going through world
    // space lets each button be tested in its own parent's space.
    const ek::Vec2 world = convertToWorldSpace(touchPoint);
    if (idleHit(moreGamesButton, world)) {
        if (moreGamesCaption) TapEffect(moreGamesCaption);
        TapSound();
        runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([] {
                                           if (ek::Application* app = ek::Application::getInstance())
                                               app->openURL(appconfig::DeveloperPageLink);
                                       })));
    } else if (hit(resumeButton, world)) {
        ResumePlay();
    } else if (hit(levelButton, world)) {
        TapEffect(levelButton);
        TapSound();
        if (exitPopup) exitPopup->ShowPopup();
    } else if (hit(optionButton, world)) {
        TapEffect(optionButton);
        TapSound();
        // The lookup by tag lets one settings popup serve repeated taps; a null result, as on the
        // first tap, leads to its creation.
        auto* settings = dynamic_cast<SettingsPopup*>(getChildByTag(kSettingsTag));
        if (!settings) {
            settings = SettingsPopup::create();
            if (settings) addChild(settings, 10001, kSettingsTag);
        }
        if (settings) settings->ShowPopup();
    } else if (idleHit(musicSwitch.track, world)) {
        toggle(musicSwitch, music, true);
    } else if (idleHit(soundSwitch.track, world)) {
        toggle(soundSwitch, effect, false);
    }
    return true;
}

// Slides the knob at once, then changes look, flag and volume 0.125 s later, halfway through the
// slide.
void PauseScreen::toggle(Switch& s, int& flag, bool musicVolume) {
    TapSound();
    // With a track of 160 and a knob of 60 the travel is 100, taken to the left when the flag is 1
    // and to the right otherwise.
    const float travel = s.track->getContentSize().width - (s.knob ? s.knob->getContentSize().width : 0.0f);
    if (s.knob)
        s.knob->runAction(ek::MoveBy::create(0.25f, ek::Vec2(travel * (flag == 1 ? -1.0f : 1.0f), 0.0f)));
    // The callback runs later and works through these pointers, so the Switch and the flag must
    // outlive the call: pass a member and a global, not locals.
    Switch* target = &s;
    int* state = &flag;
    // Keeps the track busy for 0.255 s, just over the knob's 0.25 s. Without the closing delay
    // idleHit would accept another tap before the slide had ended.
    s.track->runAction(ek::Sequence::create(ek::DelayTime::create(0.125f),
                                            ek::CallFunc::create([this, target, state, musicVolume] {
                                                const bool nowOn = *state != 1;
                                                showSwitchState(*target, nowOn);
                                                *state = nowOn ? 1 : 0;
                                                ek::AudioEngine* audio = ek::AudioEngine::getInstance();
                                                const float volume = nowOn ? 1.0f : kOffVolume;
                                                if (musicVolume) {
                                                    audio->setBackgroundMusicVolume(volume);
                                                } else {
                                                    audio->setEffectsVolume(volume);
                                                }
                                            }),
                                            ek::DelayTime::create(0.13f)));
}
