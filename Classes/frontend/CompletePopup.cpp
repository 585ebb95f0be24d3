/*
 * Reports a finished level while it is being built, shows four buttons in a scaled frame, and
 * turns the first accepted press into a delayed sequence. CallCmpltPopup creates the popup, adds
 * it to a host and only then calls PauseMethod, which needs the parent to find the tree to freeze.
 * Touches are ignored while mainLayer has a running action, so the short banner delay also holds
 * back the buttons. Progress is shared through WhichLevelToOpen, isLevelStartTimeSet and the
 * settings store, which is flushed after each change.
 */
#include "frontend/CompletePopup.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "core/Effects.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/Timers.h"
#include "core/demoClass.h"
#include "frontend/LevelScreen.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"

namespace {

ek::Settings& store() {
    return ek::Settings::getInstance();
}

// The pattern must take exactly one int: "Level_%02d" with 7 gives "Level_07". Text beyond 63
// characters is cut off by snprintf.
std::string format(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// If the list scene cannot be built, the current scene stays. A plain function with no captures,
// it does not depend on the popup still existing.
void replaceWithAreaList() {
    if (ek::Scene* list = LevelScreen::createScene()) ek::Director::getInstance()->replaceScene(list);
}

}  // namespace

void CallCmpltPopup(ek::Node* host, float delay) {
    // The child tag covers a popup already up, the action tag one still waiting. Without the
    // second test, two calls within the delay would add two popups.
    if (!host || host->getChildByTag(CompletePopup::kHostTag) ||
        host->getActionByTag(CompletePopup::kWaitActionTag))
        return;
    // The wait is run by the host itself, so a host destroyed in the meantime takes the action
    // with it and the captured pointer is not used afterwards.
    ek::Action* wait = ek::Sequence::create(ek::DelayTime::create(delay), ek::CallFunc::create([host] {
                                                if (CompletePopup* popup = CompletePopup::create()) {
                                                    host->addChild(popup, 100000, CompletePopup::kHostTag);
                                                    // Must follow addChild: PauseMethod walks up from
                                                    // getParent().
                                                    popup->PauseMethod();
                                                }
                                            }));
    wait->setTag(CompletePopup::kWaitActionTag);
    host->runAction(wait);
}

ek::Scene* CompletePopup::createScene() {
    return createFrontEndScene<CompletePopup>();
}

CompletePopup* CompletePopup::create() {
    return ek::createWithInit<CompletePopup>();
}

CompletePopup::~CompletePopup() {
    // Covers endings that do not go through a button, where the banner would otherwise stay up.
    demoClass::hideSQBannerAd();
}

std::string CompletePopup::levelNameAt(int index) {
    const std::vector<std::string> names = GetLevelName();
    // A negative index is refused before the cast to size_t, which would turn it into a huge
    // number.
    if (index < 0 || index >= static_cast<int>(names.size())) return "";
    return names[static_cast<std::size_t>(index)];
}

bool CompletePopup::init() {
    if (!ek::Layer::init()) return false;
    setName("CompletePopup");
    // The stored level is 0-based and the reports are 1-based: a stored 4 is sent as "Level_05".
    // GetViewNum below still takes the 0-based value.
    const int replay = store().getIntegerForKey("LevelForReplay");
    demoClass::sendBBProgressionEvent("Complete", "Levels", format("Level_%02d", replay + 1).c_str());
    // Names and values are matched by position, so the two lists must change together. The play
    // time loses its fraction in the cast.
    demoClass::sendBBEvent(
        "LevelData", {"Level", "Complete", "PlayTime", "GreateJob", "OriginalLevel"},
        {std::to_string(replay + 1), "1", std::to_string(static_cast<int>(getLevelPlaytime())),
         std::to_string(store().getIntegerForKey("GreatJobShowCount")), std::to_string(GetViewNum(replay))});
    // The count is kept in the settings, so it goes on across runs. Only the first ten level-ups
    // send an event, "Levelup_01" to "Levelup_10"; the eleventh is counted and not sent.
    const int levelUps = store().getIntegerForKey("FirebaseLevelUP") + 1;
    store().setIntegerForKey("FirebaseLevelUP", levelUps);
    store().flush();
    if (levelUps <= 10) demoClass::sendTruckDataStar(format("Levelup_%.2d", levelUps).c_str(), 0);

    finishFrame({/*backKey=*/false, /*swallowTouches=*/true, /*perFrameUpdate=*/false});
    // The global z is set node by node, here and in CreatePopup, so a new part needs its own call
    // to be drawn at the same height.
    setGlobalZOrder(kGlobalZ);
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    background = createSprite(this, "Complete_PopupBg.png", ek::Vec2(win.width / 2, win.height / 2));
    if (background) background->setGlobalZOrder(kGlobalZ);
    CreatePopup();
    return true;
}

void CompletePopup::CreatePopup() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    mainLayer = ek::Layer::create();
    mainLayer->setName("MainLayer");
    addChild(mainLayer);
    // Moves everything inside the layer 200 to the right of the window's centre; the background is
    // a child of the popup itself and stays centred.
    mainLayer->setPositionX(200.0f);
    // Until this sequence ends, onTouchesBegan sees a running action on mainLayer and ignores
    // presses. PauseMethod stops it and starts a sequence of its own.
    mainLayer->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.05f), ek::CallFunc::create([this] {
            demoClass::showSQBannerAd(this, "");
            ek::Scene* running = ek::Director::getInstance()->getRunningScene();
            if (ek::Node* strip = running ? running->getChildByName("TopStrip") : nullptr)
                strip->setVisible(true);
        })));
    frame = SC9Sprite::create("SC9_Popup.png");
    // Leaving here keeps all four button pointers null, which the touch loop and PauseMethod allow
    // for.
    if (!frame) return;
    frame->setScale9PrefSize(ek::Size(557.0f, 465.0f), 0, 0, 0, 0);
    frame->setPosition(ek::Vec2(win.width / 2, win.height / 2));
    frame->setGlobalZOrder(kGlobalZ);
    // The scale is capped at 1.25: a width ratio of 1.5 gives 1.25, while 0.8 is used as it is and
    // shrinks the frame on a wide window.
    frame->setScale(std::min(1.25f, static_cast<float>(IPAD_WIDTH1) / win.width));
    mainLayer->addChild(frame);
    // Read after the preferred size is set, because every position below is derived from these two
    // values.
    const float w = frame->getContentSize().width;
    const float h = frame->getContentSize().height;
    levelButton = createSprite(frame, "Cmplt_LevelBTN.png", ek::Vec2(w / 2 - 160.0f, 110.0f));
    if (ek::Label* title =
            createLabelTTF(frame, MultiLanguage("Level") + "\n" + MultiLanguage("Completed!"),
                           "TiltWarp-Regular-VariableFont_XROT,YROT.ttf", 70, ek::Vec2(w * 0.9f, 180.0f),
                           ek::Vec2(w / 2, h - 145.0f), ek::Color4B(31, 193, 180, 255), -8.0f)) {
        StringConvertToUpperCase(title);
        title->setGlobalZOrder(kGlobalZ);
    }
    replayButton = createSprite(frame, "Cmplt_ReplayBTN.png", ek::Vec2(w / 2, 110.0f));
    nextButton = createSprite(frame, "Cmplt_NextBTN.png", ek::Vec2(w / 2 + 160.0f, 110.0f));
    ContinuesScaleInOut(nextButton);
    closeButton = createSprite(frame, "Shop_close.png", ek::Vec2(w, h));
    for (ek::Node* part : {static_cast<ek::Node*>(levelButton), static_cast<ek::Node*>(replayButton),
                           static_cast<ek::Node*>(nextButton), static_cast<ek::Node*>(closeButton)}) {
        if (part) part->setGlobalZOrder(kGlobalZ);
    }
    // No further level follows, as with 40 entries and WhichLevelToOpen at 40. The next button is
    // moved out of reach instead of removed, so its place in the touch array stays valid, and the
    // other two close up to 100 either side of the centre.
    if (WhichLevelToOpen == static_cast<int>(ViewSequence.size())) {
        if (nextButton) nextButton->setPosition(ek::Vec2(100000.0f, 100000.0f));
        if (levelButton) levelButton->setPosition(ek::Vec2(w / 2 - 100.0f, 110.0f));
        if (replayButton) replayButton->setPosition(ek::Vec2(w / 2 + 100.0f, 110.0f));
    }
}

void CompletePopup::PauseMethod() {
    ek::AudioEngine::getInstance()->pauseAllEffects();
    ek::Node* host = getParent();
    if (host && host->getParent()) pauseRecursive(host->getParent(), true, false);
    if (host) pauseRecursive(host, true, false);
    // The popup is inside the host's tree and was paused with it, so this call has to come last to
    // set it running again.
    pauseRecursive(this, false, false);
    if (mainLayer) {
        // Drops the delay begun in CreatePopup, so the banner is not requested twice.
        mainLayer->stopAllActions();
        mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.05f), ek::CallFunc::create([this] {
                                                      demoClass::showSQBannerAd(this, "");
                                                  })));
    }
    if (nextButton) {
        nextButton->stopAllActions();
        // A stopped pulse can leave an in-between scale; the new one has to start from normal
        // size.
        nextButton->setScale(1.0f);
        ContinuesScaleInOut(nextButton);
    }
}

void CompletePopup::Navigation() {
    // Only the stored counter is reset here; no scene is changed.
    store().setIntegerForKey("GreatJobShowCount", 0);
    store().flush();
}

bool CompletePopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    storeTouch(touch);
    if (!mainLayer || mainLayer->getNumberOfRunningActions() > 0) return true;
    // The index is the case number in the switch below, so array and cases must keep the same
    // order. The loop stops at the first hit.
    ek::Sprite* buttons[4] = {levelButton, replayButton, nextButton, closeButton};
    int pressed = -1;
    for (int i = 0; i < 4 && pressed < 0; ++i) {
        if (buttons[i] && isTapped(this, buttons[i], touchPoint, false)) pressed = i;
    }
    if (pressed < 0) return true;
    unscheduleAllCallbacks();
    // The close button leaves the host's scheduled callbacks in place; the other three remove
    // them.
    if (pressed != 3 && getParent()) getParent()->unscheduleAllCallbacks();
    ek::AudioEngine::getInstance()->stopAllEffects();
    // Has to come before TapEffect and the sequences below, since it would stop those started on
    // the popup.
    stopAllActions();
    TapEffect(buttons[pressed]);
    TapSound();
    // Keeps a second tap from starting another sequence during the 0.3 to 0.5 s wait.
    DisableTouch();
    demoClass::hideSQBannerAd();
    switch (pressed) {
        case 0:
            runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([this] {
                                               demoClass::ShowFullScreenAd(this, "");
                                               toAreaList(0.05f);
                                           })));
            break;
        case 1:
            runAction(ek::Sequence::create(ek::DelayTime::create(0.3f), ek::CallFunc::create([this] {
                                               demoClass::ShowFullScreenAd(this, "");
                                           }),
                                           ek::DelayTime::create(0.1f), ek::CallFunc::create([] {
                                               isLevelStartTimeSet = false;
                                               store().setIntegerForKey("GreatJobShowCount", 0);
                                               store().flush();
                                           })));
            break;
        case 2:
            runAction(ek::Sequence::create(ek::DelayTime::create(0.3f),
                                           ek::CallFunc::create([this] { nextLevelStep(); })));
            break;
        default:
            runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([this] {
                                               demoClass::ShowFullScreenAd(this, "");
                                               toAreaList(0.1f);
                                           })));
            break;
    }
    return true;
}

void CompletePopup::toAreaList(float delay) {
    // The delay is an action of the popup, so the change of scene happens only if the popup still
    // runs when it ends. From the level button the total is 0.5 + 0.05 s, from the close button
    // 0.5 + 0.1 s.
    runAction(ek::Sequence::create(ek::DelayTime::create(delay), ek::CallFunc::create(replaceWithAreaList)));
}

void CompletePopup::nextLevelStep() {
    demoClass::ShowFullScreenAd(this, "");
    const int n = WhichLevelToOpen;
    WhichLevelToOpen = n + 1;
    // The two keys use different numbers: with n = 4, "WatchAd4" is checked for an unlock, then
    // "IsVideoForLevel5" for a video gate. The gate flag counts only once the level video data has
    // been parsed; before that, an unlock is required.
    const bool open = demoClass::isItemUnlock(format("WatchAd%d", n)) ||
                      (IsLevelVideoJsonParsed &&
                       !store().getBoolForKey(format("IsVideoForLevel%d", WhichLevelToOpen).c_str()));
    // WhichLevelToOpen stays advanced on this path, while LevelForReplay still names the finished
    // level.
    if (!open) {
        toAreaList(0.1f);
        return;
    }
    // Back to the 0-based number: with n = 4 this is 4 again. It is saved before the pack check,
    // so the area list reached from there already finds the new level in LevelForReplay.
    const int next = WhichLevelToOpen - 1;
    store().setIntegerForKey("LevelForReplay", next);
    store().flush();
    isLevelStartTimeSet = false;
    store().setIntegerForKey("GreatJobShowCount", 0);
    store().flush();
    store().setBoolForKey(format("LevelNewTag_%d", next).c_str(), false);
    store().flush();
    // A level past the end of the name list has no pack to wait for.
    const std::string name = levelNameAt(next);
    // Packs and name lists are paired by index, and the loop ends with the shorter one. A pack
    // that contains the name but is not downloaded sends the player back to the list at once; a
    // name found in several packs needs all of them.
    for (std::size_t i = 0; i < AssetPackNameList.size() && i < std::size(LvlNMQuillbrook); ++i) {
        const std::vector<std::string>& names = LvlNMQuillbrook[i];
        if (!name.empty() && std::find(names.begin(), names.end(), name) != names.end() &&
            !demoClass::isCheckAssetsDownloaded(AssetPackNameList[i])) {
            replaceWithAreaList();
            return;
        }
    }
    isLevelStartTimeSet = false;
    store().setIntegerForKey("GreatJobShowCount", 0);
    store().flush();
}
