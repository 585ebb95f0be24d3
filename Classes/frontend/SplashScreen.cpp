/*
 * Runs the start-up scene as timed actions and a per-frame poll that meet in waitOver. init() does
 * the stored set-up and builds the picture, adStep() later settles which ads are still wanted, and
 * update() reads the load results from the settings store until they are final or waitOver is set.
 * update() then stops itself and the layer's queued actions before it queues the next step, so the
 * wait ends once per screen. After that the story replaces the scene, or the Start button appears
 * and the tap handler takes over. Two file-level flags outlive the layer.
 */
#include "frontend/SplashScreen.h"

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MiniGameKit.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/Sounds.h"
#include "core/Timers.h"
#include "core/demoClass.h"
#include "frontend/LanguageSelection.h"
#include "frontend/LoadingScreen.h"
#include "frontend/StoryScreen.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"

namespace {

// checkAssetPacks reads this before it starts a download for a missing pack, so a second
// SplashScreen in the same process finds it set and does not ask again.
bool packDownloadAsked = false;
// Set by update() once the app-open step has run, whether or not an ad was shown, so a later
// splash screen in the same process skips the step.
bool appOpenStepDone = false;

ek::Settings& store() {
    return ek::Settings::getInstance();
}

ek::Vec2 middleOf(const ek::Node* node) {
    return ek::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2);
}

// A load is settled at 1 or 2; any other number keeps update() waiting. The app-open ad is shown
// only at 1, so 2 ends the wait without a showing.
bool loadFinal(const char* key) {
    const int state = store().getIntegerForKey(key);
    return state == 1 || state == 2;
}

}  // namespace

ek::Scene* SplashScreen::createScene() {
    return createFrontEndScene<SplashScreen>();
}

SplashScreen* SplashScreen::create() {
    return ek::createWithInit<SplashScreen>();
}

bool SplashScreen::packDownloadRequested() {
    return packDownloadAsked;
}

bool SplashScreen::startAppOpenDone() {
    return appOpenStepDone;
}

void SplashScreen::resetRunFlags() {
    packDownloadAsked = false;
    appOpenStepDone = false;
}

// Previous "12" against current "13" is a change, while "12" against "123" is not, because the
// search finds it at the front. An empty previous string, as on a first run, is no change either.
bool SplashScreen::versionChanged(const std::string& current, const std::string& previous) {
    return !previous.empty() && current.find(previous) == std::string::npos;
}

bool SplashScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("SplashScreen");
    waitOver = false;

    // Goes ahead of buildVisuals, so the folders of downloaded packs are on the search path before
    // the first picture is loaded.
    checkAssetPacks();
    writeFirstStart();
    restoreSoundSwitches();
    // The two switches are read when the action fires, so a change made in that half second
    // counts. With music at 0 the volume is dropped before the track starts; the track still runs,
    // silently.
    runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([] {
                                       ek::AudioEngine* audio = ek::AudioEngine::getInstance();
                                       if (music == 0) audio->setBackgroundMusicVolume(0.0f);
                                       if (effect == 0) audio->setEffectsVolume(0.0f);
                                       audio->playBackgroundMusic("main screen.mp3", true);
                                   })));
    // Read after writeFirstStart, which stores 0 on the first start, so LanguageID agrees with the
    // store on every path.
    LanguageID = store().getIntegerForKey("HLanguageID");

    finishFrame({/*backKey=*/false, /*swallowTouches=*/true, /*perFrameUpdate=*/false});
    buildVisuals();
    runAction(ek::Sequence::create(ek::DelayTime::create(kAdStepDelay),
                                   ek::CallFunc::create([this] { adStep(); })));
    // Comes after buildVisuals, because the end of the wait swaps the spinner for the Start button
    // made there.
    scheduleUpdate();
    if (isIphone5) setScaleX(0.8f);
    registerShortcuts();
    return true;
}

// Sorts the packs into three cases: downloaded under this version, whose stored folder joins the
// search paths; downloaded under an earlier one, which is collected for a new request; and
// missing, which is requested when online. Both versions are read before PrevAppVersion is
// overwritten at the end, or no change would ever be seen.
void SplashScreen::checkAssetPacks() {
    const std::string current = store().getStringForKey("CurAppVersion");
    const bool changed = versionChanged(current, store().getStringForKey("PrevAppVersion"));
    std::vector<std::string> packs;
    for (const std::string& name : AssetPackNameList) {
        const std::string downloadKey = "AssetPackDownload_" + name;
        if (store().getBoolForKey(downloadKey.c_str())) {
            ek::log("AssetPack SplashScreen Pack===%s  Exist", name.c_str());
            if (changed) {
                ek::log("AssetPack SplashScreen Pack===%s  Exist 1.1", name.c_str());
                // Cleared before the request goes out, so if the device is offline or the download
                // does not finish, the next start treats the pack as missing.
                store().setBoolForKey(downloadKey.c_str(), false);
                store().flush();
                packs.push_back(name);
            } else {
                ek::FileUtils::getInstance().addSearchPath(
                    store().getStringForKey(("AssetPackPath_" + name).c_str()));
            }
        } else if (!packDownloadAsked && demoClass::CheckInternetConnection()) {
            ek::log("AssetPack SplashScreen Pack===%s  Download Start 1.0", name.c_str());
            packs.push_back(name);
            // With a changed version the request waits for the end of the loop, so this pack and
            // the outdated ones go out in one call.
            if (!changed) demoClass::downloadAssetPack(packs);
            packDownloadAsked = true;
        }
    }
    if (changed && !packs.empty() && demoClass::CheckInternetConnection()) {
        ek::log("AssetPack SplashScreen Pack===%d  isFetchAssetSecondTime Download Start 1.0",
                static_cast<int>(packs.size()));
        demoClass::downloadAssetPack(packs);
    }
    store().setStringForKey("PrevAppVersion", current);
    store().flush();
    ek::log("AssetPack SplashScreen CurAppVersion===%s ", store().getStringForKey("CurAppVersion").c_str());
    ek::log("AssetPack SplashScreen PrevAppVersion===%s ", store().getStringForKey("PrevAppVersion").c_str());
}

void SplashScreen::writeFirstStart() {
    // True means that the first start is already past, so the defaults below are written once and
    // later choices are kept.
    if (store().getBoolForKey("isFirstStart")) return;
    store().setIntegerForKey("LevelNewTag", -1);
    store().flush();
    store().setBoolForKey("isLanguageFirstTime", true);
    store().setBoolForKey("isFirstStart", true);
    LanguageID = 0;
    store().setIntegerForKey("HLanguageID", 0);
    store().flush();
    store().setIntegerForKey("UserDayCounter", 0);
    if (!getTimerStatus(62)) SaveTimeCommon(62);
    store().flush();
}

// On the first run the current globals are written to the store; on later runs the stored values
// overwrite the globals. The separate key tells the two cases apart, so a stored 0, meaning
// switched off, is not mistaken for a value never saved.
void SplashScreen::restoreSoundSwitches() {
    if (store().getBoolForKey("isFirstStartForMusic")) {
        effect = store().getIntegerForKey("effect_Vol");
        music = store().getIntegerForKey("music_Vol");
        return;
    }
    store().setBoolForKey("isFirstStartForMusic", true);
    store().setIntegerForKey("effect_Vol", effect);
    store().setIntegerForKey("music_Vol", music);
    store().flush();
}

// A picture that cannot be made leaves its member null, so update() and onTouchesBegan() test
// spinner and startButton before they use them.
void SplashScreen::buildVisuals() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    const ek::Vec2 centre(win.width / 2, win.height / 2);

    background = SC9Sprite::create("StartScreen_BG.png");
    if (background) {
        background->setScale9PrefSize(ek::Size(1.5f * IPAD_WIDTH1, 1.5f * IPAD_HEIGHT1), 0, 0, 0, 0);
        background->setPosition(centre);
        background->setColor(ek::Color3B(60, 145, 217));
        addChild(background);
    }
    // Holds everything but the background and also serves as the tap lock: onTouchesBegan ignores
    // taps while an action runs on this node. Decorative actions therefore belong on its children,
    // as with the spinner.
    mainLayer = ek::Layer::create();
    addChild(mainLayer);
    mainLayer->setName("MainLayer");

    ek::Sprite* frame = createSprite(mainLayer, "StartScreen_IconFrame.png", ek::Vec2(win.width / 2, 556.0f));
    appIcon = SC9Sprite::create("StartScreen_Icon.png");
    if (frame && appIcon) {
        appIcon->setPosition(middleOf(frame));
        frame->addChild(appIcon, -1);
        AdjustScale1(appIcon, 244.0f);
    }
    createLabelTTF(mainLayer, "Velamorn", "", 80, ek::Vec2(900.0f, 100.0f), ek::Vec2(win.width / 2, 315.0f),
                   ek::Color4B::BLACK, 0.0f);

    spinner = createSprite(mainLayer, "StartScreen_LoadingIMG.png", ek::Vec2(win.width / 2, 122.0f));
    if (spinner) {
        // The turn takes no time and is followed by a 0.1 s rest, so the picture moves in steps;
        // eight steps of 45 degrees make a full turn in 0.8 s.
        spinner->runAction(ek::RepeatForever::create(
            ek::Sequence::create(ek::RotateBy::create(0.0f, 45.0f), ek::DelayTime::create(0.1f))));
    }
    startButton = SC9Sprite::create("StartScreen_StartButtonOLD.png");
    if (startButton) {
        startButton->setScale9PrefSize(ek::Size(389.0f, 140.0f), 0, 0, 0, 0);
        startButton->setPosition(ek::Vec2(win.width / 2, 119.0f));
        // Hidden until the wait ends. hitsButton passes over hidden nodes, so a tap on this spot
        // does nothing before then.
        startButton->setVisible(false);
        mainLayer->addChild(startButton);
        const ek::Vec2 middle = middleOf(startButton) + ek::Vec2(0.0f, 3.0f);
        createLabelTTF(startButton, "Start", "", 100, ek::Vec2(300.0f, 100.0f), middle, ek::Color4B::WHITE,
                       0.0f);
    }
}

void SplashScreen::registerShortcuts() {
    store().setIntegerForKey("ShortCutTap", 0);
    store().setBoolForKey("ShortCutClick", false);
    store().flush();
    demoClass::AddDynamicAppShortCut(3, "More Games");
    demoClass::AddDynamicAppShortCut(5, "More Videos");
    demoClass::AddDynamicAppShortCut(4, "Support");
    demoClass::AddDynamicAppShortCut(2, "Play Levels");
    demoClass::AddDynamicAppShortCut(6, "Notification Remove");
    // Entry 6 is added with the others and then withdrawn when the flag is set, so the outcome
    // follows the flag at every start.
    if (store().getBoolForKey("NotificationRemove")) demoClass::RemoveDynamicAppShortCut(6);
}

// Settles the flags that update() polls. Clearing one here takes its ad out of the wait, so
// update() no longer holds the screen for a load that will not be used.
void SplashScreen::adStep() {
    const bool startAdFlow = store().getBoolForKey("startadflow");
    const bool appOpen = store().getBoolForKey("isAppOpenOnStartFromConfig");
    const bool playAd = store().getBoolForKey("isPlayBTNAdShow");
    const bool firstTimeAds = store().getBoolForKey("isFirstTimePlayBTNAdShow");
    const bool played = store().getBoolForKey("isGamePlayFirstTime");
    if (!demoClass::CheckInternetConnection() || (!startAdFlow && !appOpen)) waitOver = true;
    // The app-open flag goes in two cases: when the other two start flags are also on, where
    // update() would skip the app-open step anyway, and when first-time ads are off and no game
    // has been played yet.
    if ((playAd && startAdFlow && appOpen) || (appOpen && !firstTimeAds && !played)) {
        store().setBoolForKey("isAppOpenOnStartFromConfig", false);
        store().flush();
    }
    // Besides shortening the wait, this keeps startFirstStep from showing its full-screen ad on a
    // first run.
    if (playAd && !firstTimeAds && !played) {
        store().setBoolForKey("isPlayBTNAdShow", false);
        store().flush();
    }
    // The stored time counts from set-up, and five seconds of it have passed. A stored 12 leaves 7
    // s; 5 or less leaves 0 and ends the wait almost at once.
    const float rest = static_cast<float>(store().getIntegerForKey("startadswaittime")) - kAdStepDelay;
    runAction(ek::Sequence::create(ek::DelayTime::create(rest > 0.0f ? rest : 0.0f),
                                   ek::CallFunc::create([this] { waitOver = true; })));
}

// Reaches just the actions run on this layer; those of the spinner and of mainLayer go on. A
// follow-up step must be queued after this call, or it is stopped with the rest.
void SplashScreen::stopWaiting() {
    unscheduleUpdate();
    stopAllActions();
}

// Even a delay of 0 goes through an action, so the scene is not replaced inside the caller. When
// the story cannot be built, this screen stays.
void SplashScreen::openStory(float delay) {
    runAction(ek::Sequence::create(ek::DelayTime::create(delay), ek::CallFunc::create([] {
                                       if (ek::Scene* story = StoryScreen::createScene())
                                           ek::Director::getInstance()->replaceScene(story);
                                   })));
}

// Each frame has two stages: the app-open step, which may end the screen by itself, and then the
// wait for the loads.
void SplashScreen::update(float) {
    const bool startAdFlow = store().getBoolForKey("startadflow");
    const bool playAd = store().getBoolForKey("isPlayBTNAdShow");
    const bool appOpen = store().getBoolForKey("isAppOpenOnStartFromConfig");
    if (!appOpenStepDone && appOpen && !(playAd && startAdFlow) &&
        store().getIntegerForKey("IsAppOpenLoaded") == 1) {
        ek::log("1===LogEnter0");
        // Without a finished first game the ad needs the first-time flag. The step counts as done
        // either way.
        if (store().getBoolForKey("isFirstTimePlayBTNAdShow") ||
            store().getBoolForKey("isGamePlayFirstTime")) {
            demoClass::showAppOpenAds(true);
            ek::log("1===LogEnter1");
        }
        appOpenStepDone = true;
        // With the start ad flow off no Start button follows. The story is queued here, and the
        // return keeps the lower stage from queuing a second scene change.
        if (!startAdFlow) {
            stopWaiting();
            ek::log("LogEnter2");
            openStory(0.1f);
            return;
        }
    }
    // Each unsettled load returns and is looked at again in the next frame. With both banner keys
    // at 1 and IsFullAdLoaded at 0, the screen waits on while playAd is set; once waitOver is true
    // none of this is asked.
    if (!waitOver) {
        if (!loadFinal("IsBannerLoaded")) return;
        if (appOpen && !loadFinal("IsAppOpenLoaded")) return;
        if (playAd && !loadFinal("IsFullAdLoaded")) return;
        if (!loadFinal("IsSQBannerLoaded")) return;
    }
    stopWaiting();
    ek::log("Banner Ad : %d", store().getIntegerForKey("IsBannerLoaded"));
    runAction(ek::Sequence::create(ek::DelayTime::create(kAfterWait), ek::CallFunc::create([this] {
                                       // Read again after the three seconds, so a value stored in
                                       // the meantime decides between story and Start button.
                                       if (!store().getBoolForKey("startadflow")) {
                                           ek::log("LogEnter3");
                                           openStory(0.0f);
                                           return;
                                       }
                                       if (spinner) {
                                           spinner->setVisible(false);
                                           spinner->setPosition(ek::Vec2(100000.0f, 100000.0f));
                                       }
                                       if (startButton) startButton->setVisible(true);
                                   })));
}

// Returns true on every path: the touch is claimed even on a miss and, with swallowing on, does
// not reach layers below.
bool SplashScreen::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    if (!mainLayer || mainLayer->getNumberOfRunningActions() > 0) return true;
    if (!startButton || startButton->getNumberOfRunningActions() > 0 || !hitsButton(startButton)) return true;
    TapEffect2(startButton);
    TapSound();
    // Touch stays off until the scene is replaced or, on a first run, until the language list
    // opens.
    DisableTouch();
    // One sequence carries both the first step and the later scene change, and while it runs it
    // locks out further taps. On a first run startFirstStep cuts it short, so its second half is
    // never reached.
    mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.25f),
                                              ek::CallFunc::create([this] { startFirstStep(); }),
                                              ek::DelayTime::create(3.0f), ek::CallFunc::create([] {
                                                  if (!store().getBoolForKey("isGamePlayFirstTime")) return;
                                                  if (ek::Scene* story = StoryScreen::createScene())
                                                      ek::Director::getInstance()->replaceScene(story);
                                              })));
    return true;
}

void SplashScreen::startFirstStep() {
    const bool played = store().getBoolForKey("isGamePlayFirstTime");
    if (played) {
        if (LoadingScreen* overlay = LoadingScreen::create()) addChild(overlay, 1000);
    } else {
        // Stops the sequence that called this method, so the story cannot replace the scene while
        // the language list is due.
        mainLayer->stopAllActions();
        LoadingScreen* overlay = LoadingScreen::create();
        if (overlay) addChild(overlay, 1000);
        // Holds a reference for the three seconds, so the pointer stays valid even if the overlay
        // leaves the tree earlier. It is null when the overlay could not be made.
        ek::RefPtr<ek::Node> keepOverlay(overlay);
        runAction(ek::Sequence::create(ek::DelayTime::create(3.0f), ek::CallFunc::create([this, keepOverlay] {
                                           demoClass::hideBannerAd();
                                           if (keepOverlay) keepOverlay->removeFromParent();
                                           EnableTouch();
                                           if (LanguageSelection* list = LanguageSelection::create())
                                               addChild(list, 1000);
                                       })));
    }
    // A first run gets the ad only with the first-time flag on; after a finished first game
    // isPlayBTNAdShow alone decides.
    if (store().getBoolForKey("isPlayBTNAdShow") &&
        (store().getBoolForKey("isFirstTimePlayBTNAdShow") || played)) {
        demoClass::ShowFullScreenAd(this, "");
    }
}
