/*
 * Builds the opening screen with its looping title and character animations, and sends taps to
 * play, settings, support and some entries parked outside the window. init empties the texture
 * cache, does the daily work and then builds the nodes; most of the movement is started there and
 * runs by itself. The count of running actions serves as state: the title takes no tap while it
 * moves, and play needs a count of exactly one. Play and settings switch the shared event
 * dispatcher off and rely on a delayed callback to switch it on again.
 */
#include "frontend/MainScreen.h"

#include "actions/Animate.h"
#include "actions/Ease.h"
#include "audio/AudioEngine.h"
#include "core/AppConfig.h"
#include "core/CustomActions.h"
#include "core/Effects.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/Keys.h"
#include "core/MultiLanguage.h"
#include "core/NewDay.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/Timers.h"
#include "core/demoClass.h"
#include "frontend/LevelScreen.h"
#include "frontend/LoadingScreen.h"
#include "platform/Application.h"
#include "render/Animation.h"
#include "render/Texture2D.h"
#include "rewards/DailyBonusPopup.h"
#include "rewards/ExitPopup.h"
#include "rewards/Setting.h"
#include "rewards/SupportBTN.h"
#include "rewards/SupportPopup.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"

namespace {

ek::Settings& store() {
    return ek::Settings::getInstance();
}

// The centre in the node's own space, where its children are placed. The node must not be null.
ek::Vec2 middleOf(const ek::Node* node) {
    return ek::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
}

// Three frames of 0.2 s, then `rest` seconds still, for ever.
void blinkForever(ek::Sprite* eyes, const char* open, const char* shut, float rest) {
    if (!eyes) return;
    ek::Animation* blink = ek::Animation::create();
    blink->addSpriteFrameWithFile(open);
    blink->addSpriteFrameWithFile(shut);
    blink->addSpriteFrameWithFile(open);
    blink->setDelayPerUnit(0.2f);
    eyes->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::Animate::create(blink), ek::DelayTime::create(rest))));
}

// The three turns are relative and have to add up to 0, or the node would drift further with each
// round. The back hair uses 1, -2 and 1 degrees in steps of 2 s, a round of 6 s.
void swayForever(ek::Node* node, float a, float b, float c, float step, float rest) {
    if (!node) return;
    node->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::RotateBy::create(step, a), ek::RotateBy::create(step, b),
                             ek::RotateBy::create(step, c), ek::DelayTime::create(rest))));
}

// A button placed in its parent, tested in that parent's space.
bool hitInParent(ek::Node* node, const ek::Vec2& world) {
    // Takes a world point and converts it for each node, so one touch can be tested against nodes
    // at different depths, such as the settings button on the screen and the baby inside the
    // title. A null, hidden or detached node is never hit.
    return node && node->isVisible() && node->getParent() &&
           node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(world));
}

}  // namespace

ek::Scene* MainScreen::createScene() {
    return createFrontEndScene<MainScreen>();
}

MainScreen* MainScreen::create() {
    return ek::createWithInit<MainScreen>();
}

bool MainScreen::isDailyBonusDue() {
    // The whole date decides: the day-number keys alone let each number open the bonus once for
    // good, and the install day's never.
    const int last = store().getIntegerForKey(keys::DailyBonusPopupDate);
    return last == 0 || todayDate() > last;
}

bool MainScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("MainScreen");
    const ek::Size win = ek::Director::getInstance()->getWinSize();

    WhichLevelScreen = 1;
    // Has to come before the first picture of this screen is created; later it would drop pictures
    // just read from the cache, and their next use would read them again.
    ek::TextureCache::getInstance()->removeAllTextures();
    ek::TextureCache::getInstance()->removeUnusedTextures();
    isOpenStorePopup = false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();

    store().setBoolForKey("WatchAdDone", false);
    store().flush();
    // The delay belongs to this screen, so if the screen goes within the first second the key
    // keeps its earlier value.
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([] {
                                       store().setBoolForKey("IsOpenAdNeedToDisplay", true);
                                       store().flush();
                                   })));
    // A screen reached past midnight without a restart still starts today's challenges.
    CheckNewDay();
    CreateNewDailyChallange();
    demoClass::SetupAppUpdate();
    store().setBoolForKey("isGamePlayFirstTime", true);
    store().flush();
    setUpLevelVideoDisplayFromJson();
    setUpLevelDisplaySequenceFromJson();

    if (SupportBTN* support = SupportBTN::create()) {
        addChild(support, 100);
        support->SetMainScreenBTN_POSI();
    }
    settingsButton = createSprite(this, "MS_SettingBTN.png", ek::Vec2(40.0f, 660.0f), 50);
    // Squeezes the longer side to 80 percent. The scale is on the whole layer and so reaches each
    // child, which is one reason why taps are compared in world space.
    if (isIphone5) {
        if (win.width > win.height) {
            setScaleX(0.8f);
        } else {
            setScaleY(0.8f);
        }
    }
    ek::AudioEngine::getInstance()->playBackgroundMusic("main screen music.mp3", true);
    background = createSprite(this, "ms_bg.png", ek::Vec2(win.width / 2, win.height / 2));
    buildTitle();
    playButton = createSprite(this, "ms_play.png", ek::Vec2(1022.0f, 200.0f), 1000);
    if (playButton) {
        // The 4 s wait is one running action, and so is the endless swing that follows it. Both
        // give the count of 1 that onTouchesBegan asks for, so play can be tapped before the swing
        // starts. Another lasting action on this button would block it.
        playButton->runAction(
            ek::Sequence::create(ek::DelayTime::create(4.0f), ek::CallFunc::create([this] {
                                     // The turns and the moves of 10, -20 and 10 cancel out, so
                                     // the button is back in its place before each rest of 3 s.
                                     // The swing is started from a callback because an endless
                                     // action has no length and can't be a step of a sequence.
                                     playButton->runAction(ek::RepeatForever::create(ek::Sequence::create(
                                         ek::Spawn::create(ek::RotateBy::create(1.0f, 10.0f),
                                                           ek::MoveBy::create(1.0f, ek::Vec2(10.0f, 0.0f))),
                                         ek::Spawn::create(ek::RotateBy::create(1.0f, -20.0f),
                                                           ek::MoveBy::create(1.0f, ek::Vec2(-20.0f, 0.0f))),
                                         ek::Spawn::create(ek::RotateBy::create(1.0f, 10.0f),
                                                           ek::MoveBy::create(1.0f, ek::Vec2(10.0f, 0.0f))),
                                         ek::DelayTime::create(3.0f))));
                                 })));
    }
    buildCharacter();
    openDailyBonus();

    finishFrame({/*backKey=*/true, /*swallowTouches=*/false, /*perFrameUpdate=*/false});
    scheduleOnce([this](float) { Start_Vocal(); }, 1.0f, "Start_Vocal");
    buildParkedEntries();

    // Set as the last step, so code that reads the key while the screen is being built still finds
    // the earlier value.
    store().setBoolForKey("isSettingFromSecondTime", true);
    store().flush();
    return true;
}

// The title waits at y 995 and drops by 500 to y 495 between 1.0 s and 1.5 s. The baby and the
// pregnant figure start at 1.5 s, once it has landed, and the hospital at 2.0 s; a change to the
// drop has to move these times too. Without the title picture the parts stay null and tapTitle
// does nothing.
void MainScreen::buildTitle() {
    title = createSprite(this, "ms_Title.png", ek::Vec2(672.0f, 995.0f));
    if (!title) return;
    title->setScale(0.9f);
    createSprite(title, "ms_white.png", ek::Vec2(415.0f, 295.0f), -1);
    if (ek::Sprite* rays = createSprite(title, "ms_ray.png", ek::Vec2(375.0f, 270.0f), -1)) {
        rays->runAction(ek::RepeatForever::create(ek::RotateBy::create(1.0f, 45.0f)));
    }
    baby = createSprite(title, "ms_baby.png", ek::Vec2(357.0f, 194.0f));
    titlePregnant = createSprite(title, "ms_TitlePregnant.png", ek::Vec2(233.0f, 215.0f), -1);
    titleHospital = createSprite(title, "ms_TitleHospitalIOS.png", ek::Vec2(340.0f, 142.0f), -1);
    if (baby) {
        // With the anchor at the bottom middle the baby grows upwards from its base.
        baby->setAnchorPoint(ek::Vec2(0.5f, 0.0f));
        baby->setScale(0.0f);
        blinkForever(createSprite(baby, "ms_babyEyeBlink1.png", middleOf(baby)), "ms_babyEyeBlink1.png",
                     "ms_babyEyeBlink0.png", 5.0f);
        baby->runAction(ek::Sequence::create(
            ek::DelayTime::create(1.5f), ek::EaseBackOut::create(ek::ScaleTo::create(0.5f, 1.0f)),
            ek::CallFunc::create([this] {
                // Starts once the baby has reached full size. Two endless scalings at the same
                // time would fight over one value, so the slow stretch waits for the entry to end.
                baby->runAction(ek::RepeatForever::create(ek::Sequence::create(
                    ek::ScaleTo::create(2.0f, 1.0f, 1.0f), ek::ScaleTo::create(2.0f, 1.0f, 1.007f))));
            })));
    }
    title->runAction(
        ek::Sequence::create(ek::DelayTime::create(1.0f),
                             ek::EaseBackOut::create(ek::MoveBy::create(0.5f, ek::Vec2(0.0f, -500.0f)))));
    if (titlePregnant) {
        // Rises by 100 in all, with an arc of 50 on top of that.
        titlePregnant->runAction(ek::Sequence::create(
            ek::DelayTime::create(1.5f), ek::JumpBy::create(0.5f, ek::Vec2(0.0f, 100.0f), 50.0f, 1)));
    }
    if (titleHospital) {
        // The negative height bends the jump downwards. Halfway, at 0.25 s, the part is 175 below
        // its start (125 of arc and 50 of the way), and then it comes up to rest 100 below. The
        // z-order changes at that halfway point, so the part leaves from behind the title and
        // comes back in front of it.
        titleHospital->runAction(ek::Sequence::create(
            ek::DelayTime::create(2.0f),
            ek::Spawn::create(
                ek::JumpBy::create(0.5f, ek::Vec2(0.0f, -100.0f), -125.0f, 1),
                ek::Sequence::create(ek::DelayTime::create(0.25f), ZOrderLocalAction::create(0u)))));
    }
}

void MainScreen::buildCharacter() {
    character = createSprite(this, "ms_CharBody.png", ek::Vec2(299.0f, 0.0f));
    if (!character) return;
    // The bottom edge stays fixed at y 0 while the body stretches. The face is a child of the body
    // and the hair a child of the face, so both follow the movement.
    character->setAnchorPoint(ek::Vec2(0.5f, 0.0f));
    character->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::ScaleTo::create(2.0f, 1.0f, 1.007f), ek::ScaleTo::create(2.0f, 1.0f))));
    ek::Sprite* face = createSprite(character, "ms_CharFace.png", ek::Vec2(166.0f, 330.0f));
    if (!face) return;
    face->setAnchorPoint(ek::Vec2(0.6f, 0.2f));
    blinkForever(createSprite(face, "ms_CharEyeBlink1.png", middleOf(face)), "ms_CharEyeBlink1.png",
                 "ms_CharEyeBlink0.png", 4.0f);
    if (ek::Sprite* backHair = createSprite(face, "ms_CharBackHair.png", ek::Vec2(123.0f, 67.0f), -1)) {
        // The pivot lies three quarters of the way up, so the lower end of the hair swings widest.
        backHair->setAnchorPoint(ek::Vec2(0.5f, 0.75f));
        swayForever(backHair, 1.0f, -2.0f, 1.0f, 2.0f, 0.0f);
    }
    if (ek::Sprite* hair = createSprite(face, "ms_CharHair.png", ek::Vec2(110.0f, 285.0f))) {
        hair->setAnchorPoint(ek::Vec2(0.3f, 0.8f));
    }
    createSprite(face, "ms_CharCap.png", ek::Vec2(145.0f, 245.0f));
    if (ek::Sprite* front = createSprite(face, "ms_CharFrontHair.png", ek::Vec2(134.0f, 266.0f))) {
        front->setAnchorPoint(ek::Vec2(0.4f, 0.8f));
        // Turns of -0.5, 1 and -0.5 degrees at 1 s each and a rest of 2 s give a round of 5 s, out
        // of step with the 6 s of the back hair.
        swayForever(front, -0.5f, 1.0f, -0.5f, 1.0f, 2.0f);
    }
}

void MainScreen::openDailyBonus() {
    if (!isDailyBonusDue()) return;
    // The marks of today's bonus go with the streak the bonus moves as it is built: the marks kept
    // alone showed no bonus today and broke the streak the next day.
    const ek::Settings::FlushGroup opening(store());
    // The group lives to the end of the function and so also covers what DailyBonusPopup writes
    // while it is created below. Moving that creation out of here would split the two.
    store().setBoolForKey(("DailyBonusPopup_" + std::to_string(todayDayOfMonth())).c_str(), true);
    store().setIntegerForKey(keys::DailyBonusPopupDate, todayDate());
    store().flush();
    if (DailyBonusPopup* bonus = DailyBonusPopup::create()) addChild(bonus, 100000);
}

// Places its entries far outside the window, at x 10500 or at 100000 both ways, so they are
// neither seen nor tapped there. The nodes still exist, with names on the support button and its
// caption, and the tap tests cover them: moving one into the window is enough to make it work.
void MainScreen::buildParkedEntries() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    supportButton = createSprite(this, "SupportButton.png", ek::Vec2(10500.0f, 555.0f), 100);
    if (supportButton) {
        supportButton->setName("SupportButton");
        const ek::Vec2 tagAt(supportButton->getContentSize().width / 2, -5.0f);
        if (ek::Sprite* tag = createSprite(supportButton, "SupportButtonTag.png", tagAt, 100)) {
            const std::string font =
                LanguageID == 0 ? "Bernhardt CG Bold Regular.otf" : "Arial Rounded MT Bold";
            ek::Label* caption =
                CreateLabel(tag, MultiLanguage("SUPPORT"), font, 35.0f, middleOf(tag) + ek::Vec2(0.0f, 6.0f),
                            ek::Size(95.0f, 30.0f), ek::Color4B::WHITE, 0, -1, ek::TextHAlignment::CENTER,
                            ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
            if (caption) caption->setName("SupportLabel");
        }
    }
    privacyLabel = ek::Label::createWithSystemFont("Privacy Policy", "Arial Rounded MT Bold", 40.0f);
    if (privacyLabel) {
        privacyLabel->enableBold();
        privacyLabel->setTextColor(ek::Color4B::BLACK);
        privacyLabel->setAnchorPoint(ek::Vec2(0.0f, 1.0f));
        privacyLabel->setPosition(ek::Vec2(100000.0f, 100000.0f));
        addChild(privacyLabel, 100);
    }
    moreGamesButton =
        createSprite(this, "NMoreAppBTN.png", ek::Vec2(win.width + 10.0f, win.height - 100.0f), 100);
    if (moreGamesButton) moreGamesButton->setPosition(ek::Vec2(100000.0f, 100000.0f));
    revokeLabel = ek::Label::createWithSystemFont("Revoke Consent", "Arial Rounded MT Bold", 40.0f);
    if (revokeLabel) {
        revokeLabel->enableBold();
        revokeLabel->setTextColor(ek::Color4B::BLACK);
        revokeLabel->setAnchorPoint(ek::Vec2(1.0f, 0.0f));
        revokeLabel->setAlignment(ek::TextHAlignment::LEFT, ek::TextVAlignment::CENTER);
        revokeLabel->setPosition(ek::Vec2(100000.0f, 100000.0f));
        // Decided once, as the screen is built. While the label is hidden hitInParent refuses it,
        // so its branch in onTouchesBegan can't run.
        revokeLabel->setVisible(demoClass::IsShowRevokeConsent());
        addChild(revokeLabel, 100);
    }
}

bool MainScreen::tapTitle() {
    // The entry counts as running, and so does an earlier bounce with its rest, so the title
    // answers a tap at most once every 4 s.
    if (!title || title->getNumberOfRunningActions() > 0) return false;
    const ek::Vec2 world = convertToWorldSpace(touchPoint);
    // The figures are tested one by one, because a child can reach beyond the title's own box.
    if (!hitInParent(title, world) && !hitInParent(titlePregnant, world) && !hitInParent(baby, world) &&
        !hitInParent(titleHospital, world)) {
        return false;
    }
    // The rest of 3 s keeps the title busy. Without it a new tap would count after 1 s, while the
    // hospital is still jumping until 1.6 s (a delay of 0.6 s and a jump of 1 s).
    title->runAction(
        ek::Sequence::create(ek::EaseBackOut::create(ek::JumpBy::create(1.0f, ek::Vec2::ZERO, 50.0f, 1)),
                             ek::DelayTime::create(3.0f)));
    const float delays[3] = {0.2f, 0.4f, 0.6f};
    ek::Node* parts[3] = {titlePregnant, baby, titleHospital};
    for (int i = 0; i < 3; ++i) {
        if (!parts[i]) continue;
        // A jump by zero ends where it began, so repeated taps don't shift the parts.
        parts[i]->runAction(ek::Sequence::create(
            ek::DelayTime::create(delays[i]),
            ek::EaseBackOut::create(ek::JumpBy::create(1.0f, ek::Vec2::ZERO, 100.0f, 1))));
    }
    return true;
}

// In the first chain only the consent branch returns. A tap on privacy, more games or settings
// goes on to the support, play and title tests below, so an entry placed over one of those would
// trigger both.
bool MainScreen::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    const ek::Vec2 world = convertToWorldSpace(touchPoint);
    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();

    if (hitInParent(privacyLabel, world)) {
        if (ek::Application* app = ek::Application::getInstance()) app->openURL(appconfig::PrivacyPolicyLink);
    } else if (hitInParent(moreGamesButton, world)) {
        TapEffect(moreGamesButton);
        TapSound();
        demoClass::SetAppOpenAdsNeedToDisplay(2.5f);
        demoClass::showMoreAppWeb(appconfig::promotionPageLink().c_str());
    } else if (hitInParent(settingsButton, world)) {
        TapEffect(settingsButton);
        TapSound();
        // Keeps a second tap from queueing another settings popup during the 0.45 s. The callback
        // is what switches events back on, so this screen has to live until it runs.
        dispatcher->setEnabled(false);
        runAction(
            ek::Sequence::create(ek::DelayTime::create(0.45f), ek::CallFunc::create([this] {
                                     ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);
                                     // A dismissed exit confirmation gives its tag up.
                                     if (auto* exit = dynamic_cast<ExitPopup*>(getChildByTag(kPopupTag)))
                                         removeChild(exit, true);
                                     // Settings and the exit confirmation share kPopupTag, so only
                                     // one of them may be a child at a time for a lookup by tag to
                                     // be clear.
                                     if (Setting* settings = Setting::create())
                                         addChild(settings, 1000, kPopupTag);
                                 })));
    } else if (hitInParent(revokeLabel, world)) {
        TapEffect(revokeLabel);
        TapSound();
        runAction(ek::Sequence::create(ek::DelayTime::create(0.2f), ek::CallFunc::create([] {
                                           demoClass::SetAppOpenAdsNeedToDisplay(2.5f);
                                           demoClass::RevokeConsent();
                                       })));
        return true;
    }

    if (hitInParent(supportButton, world)) {
        TapEffect(supportButton);
        if (SupportPopup* support = SupportPopup::create()) addChild(support, 1000);
        return true;
    }
    // Tested against 1 and not 0, because the idle button already runs its wait or its swing.
    if (hitInParent(playButton, world) && playButton->getNumberOfRunningActions() == 1) {
        demoClass::TevPromotion_HideMoreButton();
        DisableTouch();
        TapEffect(playButton);
        TapSound();
        AddParticle(this, playButton->getPosition(), true);
        dispatcher->setEnabled(false);
        if (background) {
            // The overlay comes at 1.1 s and the scene changes at 4.15 s. The bar needs 0.2 s and
            // 2.5 s, so it is full at 3.8 s and stays at 100 for about 0.35 s. A longer fill time
            // needs a longer delay here.
            background->runAction(
                ek::Sequence::create(ek::DelayTime::create(1.1f),
                                     ek::CallFunc::create([this] { addLoadingOverlay(this, 1000, 50.0f); }),
                                     ek::DelayTime::create(3.05f), ek::CallFunc::create([] {
                                         // The dispatcher belongs to the director and outlives
                                         // this scene; left off, the area list would get no
                                         // touches.
                                         ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);
                                         // If the area list can't be built, this scene stays and
                                         // events are on again.
                                         if (ek::Scene* list = LevelScreen::createScene())
                                             ek::Director::getInstance()->replaceScene(list);
                                     })));
        }
        return true;
    }
    tapTitle();
    return true;
}

void MainScreen::onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event*) {
    // The flag is up while a loading overlay exists, so the exit popup can't open on a screen
    // about to be replaced.
    if (key != ek::EventKeyboard::KeyCode::KEY_BACK || isNewFlowKeybackStop) return;
    ExitPopup::ToggleOnBackKey(this);
}
