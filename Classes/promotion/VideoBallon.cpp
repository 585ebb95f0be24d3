/*
 * Flies a balloon button across the screen and turns a tap on it into a video and then a reward
 * popup. The click asks for the video and starts update, which checks in each frame whether the
 * video's key is unlocked; once it is, update clears the key, shows the popup and calls
 * AfterViewUnlock to send the balloon off again. The balloon's tag is the number inside those
 * keys, so it must not change between the click and the payout. IsBalloonAdded is shared by all
 * layers and keeps one created beside another from flying a second balloon at its start.
 */
#include "promotion/VideoBallon.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "core/NodeBuilders.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/Timers.h"
#include "core/demoClass.h"
#include "platform/Seams.h"
#include "promotion/UnlockLevelPopup.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "storage/Settings.h"
#include "ui/Button.h"

// Set by init, cleared by the destructor and by resetVideoBallonFlags.
bool IsBalloonAdded = false;

namespace {

bool s_squareBannerPreloaded = false;

ek::Settings& settings() {
    return ek::Settings::getInstance();
}

// Flushes after each write; inside update's FlushGroup the writes reach the file together instead.
void storeBool(const std::string& key, bool value) {
    settings().setBoolForKey(key, value);
    settings().flush();
}

// One picture for the normal, pressed and disabled states, so a press does not change the
// balloon's look.
void setBalloonPicture(ek::ui::Button* balloon, const std::string& picture) {
    balloon->loadTextures(picture, picture, picture);
}

// Rest, cross one way, rest, cross back, forever.
void fly(ek::ui::Button* balloon, int look, float rest, float globalZ, ek::Vec2 right, ek::Vec2 left) {
    // Look 2 gives CMN_Teddy2.png for the way left and CMN_Teddy2_2.png for the way back.
    const std::string leftward = ek::formatString("CMN_Teddy%d.png", look);
    const std::string rightward = ek::formatString("CMN_Teddy%d_%d.png", look, look);
    // A full round takes 2 * (rest + 20) s: a rest of 10 gives 60 s. The caller hides the balloon
    // first, so it stays unseen during the first rest.
    auto* crossings = ek::Sequence::create(
        ek::DelayTime::create(rest), ek::CallFunc::create([balloon, leftward, globalZ] {
            balloon->setGlobalZOrder(globalZ);
            setBalloonPicture(balloon, leftward);
        }),
        ek::Place::create(right), ek::Show::create(), ek::MoveTo::create(20.0f, left), ek::Hide::create(),
        ek::DelayTime::create(rest), ek::CallFunc::create([balloon, rightward, globalZ] {
            // Changed while the balloon is hidden between crossings, so the turn is not seen.
            setBalloonPicture(balloon, rightward);
            balloon->setGlobalZOrder(globalZ);
        }),
        ek::Place::create(left), ek::Show::create(), ek::MoveTo::create(20.0f, right), ek::Hide::create());
    balloon->runAction(ek::RepeatForever::create(crossings));
}

}  // namespace

// The next layer then acts as the first of a run, but the stored IsMSFirstTime remains, so the
// banner is not preloaded again once that is set.
void resetVideoBallonFlags() {
    IsBalloonAdded = false;
    s_squareBannerPreloaded = false;
}

VideoBallon* VideoBallon::create() {
    return ek::createWithInit<VideoBallon>();
}

VideoBallon::~VideoBallon() {
    IsBalloonAdded = false;
}

bool VideoBallon::init() {
    if (!ek::Layer::init()) return false;
    // The delay runs on this layer, so a layer destroyed within the first second does not set the
    // flag.
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                   ek::CallFunc::create([] { storeBool("IsOpenAdNeedToDisplay", true); })));
    storeBool("WatchAdDone", false);
    // The stored key limits the preload to once for as long as the settings are kept; the static
    // flag spares later layers the lookup.
    if (!s_squareBannerPreloaded && !settings().getBoolForKey("IsMSFirstTime")) {
        demoClass::loadSQBannerAdsWhenNeeded();
        storeBool("IsMSFirstTime", true);
    }
    s_squareBannerPreloaded = true;
    if (!isLevelPlayStartTimeSet()) setLevelPlayStartTime();

    keyListener = addDelayedBackKey(this, &VideoBallon::onKeyReleased, &VideoBallon::EnabledKeyBack);
    touchListener = addTouchForwarding(this, &VideoBallon::onTouchesBegan, &VideoBallon::onTouchesMoved,
                                       &VideoBallon::onTouchesEnded, false);
    ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);

    // The draw is 0 or 1, so the look is 1 or 2, matching the picture names.
    const int look = static_cast<int>(ek::Random::arc4randomUniform(2)) + 1;
    balloon = createButtonTP(ek::formatString("CMN_Teddy%d.png", look));
    balloon->setPosition(ek::Vec2(2000, 320));
    addChild(balloon);
    balloon->setTag(IsBalloonAdded ? -1 : 1);
    balloon->setVisible(false);
    balloon->addClickEventListener([this](ek::Ref*) { onBalloonClicked(); });

    // If one of these conditions fails the balloon stays hidden, and onBalloonClicked ignores a
    // hidden balloon.
    if (!IsBalloonAdded && demoClass::CheckInternetConnection() &&
        settings().getBoolForKey("isBalloonMove")) {
        fly(balloon, look, static_cast<float>(settings().getIntegerForKey("BalloonTime")), 9.0f,
            ek::Vec2(2000, 320), ek::Vec2(-700, 320));
    }
    setName("VideoBallon");
    // Set after the test above; any earlier, this layer would take itself for a second one and not
    // fly.
    IsBalloonAdded = true;
    return true;
}

void VideoBallon::onBalloonClicked() {
    if (!balloon->isVisible()) return;
    TapSound();
    // Set before the key is formed, so that the video is asked for under NEWWatchAd1, the same key
    // update reads from the tag.
    balloon->setTag(1);
    demoClass::showVideoAd(ek::formatString("NEWWatchAd%d", balloon->getTag()), "Ballon");
    scheduleUpdate();
}

void VideoBallon::update(float) {
    const int slot = balloon->getTag();
    const std::string item = ek::formatString("NEWWatchAd%d", slot);
    if (!demoClass::isItemUnlock(item)) return;
    // Stopped before the payout, so one unlock builds one popup.
    unscheduleUpdate();
    {
        // The flag's clearing and the reward the popup books reach the file together: a kill
        // leaves the video unpaid and its flag set, or both done.
        const ek::Settings::FlushGroup grant(settings());
        storeBool(item, false);
        storeBool(ek::formatString("LevelNewTag_%d", slot), true);
        balloon->stopAllActions();
        balloon->setVisible(false);
        // Read before the popup is created, because its init asks for the banner; the popup's
        // close uses this value to decide whether to hide it.
        storeBool("NativeAdAlreayShow", settings().getBoolForKey("IsSQBannerShown"));
        setVisible(true);
        if (UnlockLevelPopup* popup = UnlockLevelPopup::create()) {
            // Added before PauseMethod, which finds the nodes to freeze through the popup's
            // parent.
            addChild(popup, 1000);
            popup->PauseMethod(slot);
        }
    }
    AfterViewUnlock();
}

// Draws a new look and starts the next flight; offline, or with isBalloonMove off, the balloon
// stays hidden.
void VideoBallon::AfterViewUnlock() {
    balloon->setTag(1);
    balloon->setVisible(false);
    const int look = static_cast<int>(ek::Random::arc4randomUniform(2)) + 1;
    if (!demoClass::CheckInternetConnection()) return;
    if (!settings().getBoolForKey("isBalloonMove")) return;
    const float h = ek::Director::getInstance()->getWinSize().height / 2;
    // This path is shorter than the first but takes the same 20 s, so the balloon is slower: 1624
    // units at about 81 a second, against 2700 at 135.
    fly(balloon, look, static_cast<float>(settings().getIntegerForKey("BalloonTime")), 10.0f,
        ek::Vec2(1224, h), ek::Vec2(-400, h));
}

// init hands this to addDelayedBackKey; without a stored listener it does nothing.
void VideoBallon::EnabledKeyBack() {
    if (keyListener) keyListener->setEnabled(true);
}

void VideoBallon::onKeyReleased(ek::EventKeyboard::KeyCode, ek::Event*) {}

bool VideoBallon::onTouchesBegan(ek::Touch*, ek::Event*) {
    return true;
}

void VideoBallon::onTouchesMoved(ek::Touch*, ek::Event*) {}

void VideoBallon::onTouchesEnded(ek::Touch*, ek::Event*) {}
