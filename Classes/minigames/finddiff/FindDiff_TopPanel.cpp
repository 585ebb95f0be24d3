/*
 * Builds the play HUD of find the difference and runs the round: the clock, the row of difference
 * icons, the hint button and the steps that end a level. init lays everything out; StartTimer then
 * sets the clock going, as one countdown for the level or, in Time mode, one per icon.
 * ObjectFindEffect books a find at once and, when its trail lands half a second later, updates the
 * display and runs endTests. The shared ending value lets the first outcome close the round and
 * makes later delayed calls return. Pausing walks the node tree, so result screens and popups are
 * added after the pause.
 */
#include "minigames/finddiff/FindDiff_TopPanel.h"

#include <cmath>
#include <cstdio>

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "audio/AudioEngine.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "minigames/finddiff/FindDiffData.h"
#include "minigames/finddiff/FindDiffEffects.h"
#include "minigames/finddiff/FindDiffResultScreens.h"
#include "minigames/finddiff/FindDiff_ExitPopup.h"
#include "minigames/finddiff/FindDiff_Playarea.h"
#include "platform/Seams.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/ParticleSystem.h"
#include "scene/ProgressTimer.h"
#include "storage/Settings.h"

namespace {

const char* const kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
// The tick and the timer are looked up by these tags under their icon, and the seconds label under
// its timer, so a retagged child would be skipped by the lookups in FindNextObject and
// ObjectFindEffect.
constexpr int kTickTag = 8888;
constexpr int kTimerTag = 5555;
constexpr int kTimerLabelTag = 5556;
constexpr int kPraiseTag = 5566;
// This tag and the two below mark actions rather than child nodes, so one action can be found or
// stopped while others on the same node keep running.
constexpr int kHintPollTag = 5959;
constexpr int kClockStepTag = 7001;
constexpr int kTouchOnTag = 7002;
// A spot far outside the screen that doubles as a state: a hint pointer standing exactly here is
// free for use, and the watch-ad clock is moved here once its bonus has been paid.
const ek::Vec2 kParked(100000, 100000);

// Every HUD label is bold.
ek::Label* label(ek::Node* parent, const std::string& text, int size, ek::Vec2 box, ek::Vec2 at,
                 ek::Color3B c) {
    ek::Label* made = createLabelTTF(parent, text, kFont, size, box, at, ek::Color4B(c.r, c.g, c.b, 255), 0);
    if (made) made->enableBold();
    return made;
}

// Minutes and seconds with two digits each, so 75 gives "01:15". Callers pass zero or more;
// showClock clamps the count before it gets here.
std::string clockText(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2d:%.2d", seconds / 60, seconds % 60);
    return text;
}

// Visits the node first and then its children, down to the leaves. It keeps no record of what was
// already paused, so a resume wakes the whole subtree, including parts that were paused for
// another reason.
void walk(ek::Node* node, bool pause) {
    if (!node) return;
    if (pause) {
        node->pause();
    } else {
        node->resume();
    }
    for (ek::Node* child : node->getChildren()) walk(child, pause);
}

}  // namespace

// Seconds allotted to one difference. Time mode gets a flat 40; other modes lose a fifth of a
// second per level, and the chapter plays no part.
int getTimeInLevel(int chapter, int level, int mode) {
    (void)chapter;
    if (mode == kModeTime) return 40;
    const float base = mode == kModeDifficult ? 20.0f : 45.0f;
    // The cast drops the fraction: level 12 gives 45 - 2.4 = 42.6, so 42 seconds, or 20 - 2.4 =
    // 17.6, so 17, in the difficult mode.
    return static_cast<int>(std::fma(-0.2f, static_cast<float>(level), base));
}

FindDiff_TopPanel* FindDiff_TopPanel::create(int differences) {
    return ek::createWithSetUp<FindDiff_TopPanel>(
        [&](FindDiff_TopPanel* hud) { return hud->init(differences); });
}

// Takes a zero-based index; a negative index or one past the row gives null instead of reading
// outside the vector.
MSSprite* FindDiff_TopPanel::getIcon(int index) const {
    return index >= 0 && static_cast<size_t>(index) < icons.size() ? icons[static_cast<size_t>(index)]
                                                                   : nullptr;
}

// The play area is reached through the parent, so this gives null until the panel has been added
// to one, or when the parent is another kind of node. Callers check for null before using it.
FindDiff_Playarea* FindDiff_TopPanel::playArea() const {
    return dynamic_cast<FindDiff_Playarea*>(getParent());
}

// Reads the selected mode, chapter and level while building, so these globals must be set before
// create is called. The clock does not run yet when this returns; StartTimer has to be called for
// that.
bool FindDiff_TopPanel::init(int count) {
    if (!ek::Layer::init()) return false;
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    const bool robo = SelectedLevelMode == kModeRobo;
    const bool timeMode = SelectedLevelMode == kModeTime;
    lifeCount = 3;
    playerCount = 0;

    centreLine = MSSprite::create("PlayAreaCenterLine.png");
    centreLine->setPosition(ek::Vec2(645, 320));
    addChild(centreLine);
    strip = MSSprite::create("FindDiff_TopPanel_Bg2.png");
    strip->setAnchorPoint(ek::Vec2(0.5f, 1));
    strip->setPosition(ek::Vec2(568, 75));
    addChild(strip);
    MSSprite* stripBack = MSSprite::create("FindDiff_TopPanel_Bg2.png");
    stripBack->setScaleX(2);
    stripBack->setPosition(ek::Vec2(strip->getContentSize().width / 2, strip->getContentSize().height / 2));
    strip->addChild(stripBack, -1);

    secondsPerDifference = getTimeInLevel(SelectedChapter, SelectedLevel, SelectedLevelMode);
    differences = count;
    // Time mode counts one difference at a time, the other modes the whole level. In level 12 of a
    // normal mode with five differences and no extra seconds this is 5 * (42 * 5) = 1050, shown as
    // "17:30".
    clockSeconds = timeMode ? secondsPerDifference + VideoAdsSecondTimerMode
                            : 5 * (secondsPerDifference * differences + WatchAdsSecond);

    char found[16];
    std::snprintf(found, sizeof found, "%d/%d", 0, differences);
    foundLabel = label(strip, found, 60, {75, 50}, {367, 180}, ek::Color3B(95, 109, 234));

    MSSprite* coinPanel = MSSprite::create("Timer_Back.png");
    coinPanel->setPosition(ek::Vec2(886, 174));
    coinPanel->setVisible(false);
    strip->addChild(coinPanel);
    MSSprite* coin = MSSprite::create("PlayareaPanelCoin.png");
    coin->setPosition(ek::Vec2(15, 19));
    coinPanel->addChild(coin);
    coinLabel = label(coinPanel, "300", 60, {70, 30}, {76, 16}, ek::Color3B(67, 70, 85));
    // The coin total is polled five times a second instead of being pushed, so coins added
    // elsewhere show up here without a call to the panel. The "300" set above stands until the
    // first poll.
    if (SelectedLevelMode == kModeBonus) {
        coinPanel->setVisible(true);
        coinPanel->runAction(ek::RepeatForever::create(
            ek::Sequence::create(ek::DelayTime::create(0.2f), ek::CallFunc::create([this] {
                                     if (coinLabel) coinLabel->setString(std::to_string(getCoinFD()));
                                 }))));
    }

    const char* iconImage = SelectedLevelMode == kModeBonus ? "PlayareaPanelCoin.png"
                            : timeMode                      ? "ProgressGreenTimer_Disable.png"
                                                            : "BottomPanel_Right_1.png";
    // One icon per difference, each carrying a transparent tick and a hidden radial timer. The row
    // starts at x 472 in steps of 60, so five icons end at 712.
    for (int i = 1; i <= differences; ++i) {
        MSSprite* icon = MSSprite::create(iconImage);
        icon->setPosition(ek::Vec2(472 + 60 * (i - 1), 180));
        // ObjectFindEffect takes the first icon whose flag is still false, which fills the row
        // from left to right.
        icon->setIsFind(false);
        strip->addChild(icon);
        const ek::Vec2 centre(icon->getContentSize().width / 2, icon->getContentSize().height / 2);
        MSSprite* tick = MSSprite::create("BottomPanel_Right_2.png");
        tick->setPosition(centre);
        tick->setOpacity(0);
        icon->addChild(tick, 1, kTickTag);
        ek::ProgressTimer* timer = ek::ProgressTimer::create(MSSprite::create("ProgressGreenTimer.png"));
        timer->setType(ek::ProgressTimer::Type::RADIAL);
        // A full 100 means this icon has not had its turn yet. FindNextObject picks the next
        // difference by that value, so nothing else should lower it beforehand.
        timer->setPercentage(100);
        timer->setPosition(centre);
        timer->setVisible(false);
        icon->addChild(timer, 2, kTimerTag);
        if (ek::Label* seconds = label(timer, "15", 30, {0, 0}, {25, 25}, ek::Color3B(255, 255, 255))) {
            seconds->setTag(kTimerLabelTag);
            seconds->enableOutline(ek::Color4B(40, 124, 24, 255), 2);
        }
        icons.push_back(icon);
    }

    if (robo) {
        foundLabel->setVisible(false);
        MSSprite* you = MSSprite::create("YourIcon.png");
        you->setPosition(ek::Vec2(351, 182));
        strip->addChild(you, 1);
        computerIcon = MSSprite::create("CompureIcon.png");
        computerIcon->setPosition(ek::Vec2(905, 182));
        strip->addChild(computerIcon, 1);
        // Against the computer the row is moved to fit between the two portraits at 351 and 905.
        // Five icons run from 507 to 787 in steps of 70; eight keep their first x and sit a little
        // lower in y, at 180 instead of 187.
        for (int i = 1; i <= differences; ++i) {
            float x = icons[static_cast<size_t>(i - 1)]->getPositionX();
            if (differences == 5) x = static_cast<float>(507 + 70 * (i - 1));
            if (differences == 6) x = static_cast<float>(487 + 60 * (i - 1));
            if (differences == 7) x = static_cast<float>(467 + 60 * (i - 1));
            icons[static_cast<size_t>(i - 1)]->setPosition(ek::Vec2(x, differences == 8 ? 180 : 187));
        }
    }

    MSSprite* bar = MSSprite::create("FindDiff_BottomPanel_Bg2.png");
    bar->setAnchorPoint(ek::Vec2(0.5f, 0));
    bar->setPosition(ek::Vec2(568, 566));
    addChild(bar);
    MSSprite* barBack = MSSprite::create("FindDiff_BottomPanel_Bg2.png");
    barBack->setScaleX(2);
    barBack->setPosition(ek::Vec2(bar->getContentSize().width / 2, bar->getContentSize().height / 2));
    bar->addChild(barBack, -1);
    char level[32];
    std::snprintf(level, sizeof level, "Level %d", getReachLevelFD(SelectedChapter));
    label(this, level, 45, {200, 45}, {638, 604}, ek::Color3B(66, 66, 84));
    redGlow = MSSprite::create("Timer_RedGlow.png");
    redGlow->setPosition(ek::Vec2(596, 604));
    redGlow->setVisible(false);
    addChild(redGlow);
    // The glow fades in and out from the start while hidden, so a warning merely has to make it
    // visible.
    redGlow->runAction(
        ek::RepeatForever::create(ek::Sequence::create(ek::FadeIn::create(0.5f), ek::FadeOut::create(1.0f))));
    pauseButton = MSSprite::create("PauseBtnBack.png");
    pauseButton->setPosition(ek::Vec2(80, 34));
    bar->addChild(pauseButton);
    MSSprite* clockGroup = MSSprite::create("Timer_Back.png");
    clockGroup->setPosition(ek::Vec2(293, 33));
    bar->addChild(clockGroup);
    clockFace = MSSprite::create("Timer_Clock.png");
    clockFace->setPosition(ek::Vec2(0, 22));
    clockGroup->addChild(clockFace);
    const ek::Vec2 faceCentre(clockFace->getContentSize().width / 2, clockFace->getContentSize().height / 2);
    MSSprite* ringBack = MSSprite::create("Timer_ClockProgress_Back.png");
    ringBack->setPosition(faceCentre);
    clockFace->addChild(ringBack);
    ring = ek::ProgressTimer::create(MSSprite::create("Timer_ClockProgress.png"));
    ring->setType(ek::ProgressTimer::Type::RADIAL);
    ring->setPercentage(0);
    ring->setPosition(faceCentre);
    clockFace->addChild(ring, 2);
    notch = MSSprite::create("Timer_Clock_Notch.png");
    // Anchored near the lower end of the picture, so a rotation swings the notch around the
    // clock's centre like a hand.
    notch->setAnchorPoint(ek::Vec2(0.5f, 0.1f));
    notch->setPosition(ek::Vec2(32, 31));
    clockFace->addChild(notch, 1);
    MSSprite* top = MSSprite::create("Timer_ClockTop.png");
    top->setPosition(faceCentre);
    clockFace->addChild(top, 10);
    timeLabel = label(clockGroup, clockText(clockSeconds), 60, {80, 30}, {71, 13}, ek::Color3B(66, 66, 84));
    // Set here as well as in showClock, because isTappOnPlayarea tests this value and would refuse
    // every tap before the first clock step if it were still 0.
    shownSeconds = clockSeconds;
    watchAdClock = MSSprite::create("TimerWatchAdsIcon.png");
    watchAdClock->setPosition(ek::Vec2(123, 4));
    watchAdClock->setVisible(false);
    clockGroup->addChild(watchAdClock, 10);
    watchAdClock->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::ScaleTo::create(0.2f, 0.95f), ek::ScaleTo::create(0.1f, 1.0f))));

    hintButton = MSSprite::create("HintButton.png");
    hintButton->setPosition(ek::Vec2(1066, 34));
    bar->addChild(hintButton);
    hintBar = ek::ProgressTimer::create(MSSprite::create("HintButtonGreenProgress.png"));
    hintBar->setType(ek::ProgressTimer::Type::BAR);
    hintBar->setMidpoint(ek::Vec2(0, 0));
    hintBar->setBarChangeRate(ek::Vec2(0, 1));
    hintBar->setPercentage(0);
    hintBar->setPosition(ek::Vec2(28, 28));
    hintButton->addChild(hintBar, 2);
    hintCounter = MSSprite::create("HintButton_CounterBack.png");
    hintCounter->setPosition(ek::Vec2(0, 10));
    hintButton->addChild(hintCounter);
    hintLabel =
        label(hintCounter, std::to_string(getHintFD()), 60, {24, 22}, {17, 17}, ek::Color3B(255, 255, 255));
    // Refreshes the hint count and the progress bar fifty times a second, so changes made outside
    // the panel appear without a notification. The bar shows the remainder: a progress of 30 fills
    // it to 70.
    runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::DelayTime::create(0.02f), ek::CallFunc::create([this] {
                                 if (hintLabel) hintLabel->setString(std::to_string(getHintFD()));
                                 hintBar->setPercentage(static_cast<float>(100 - getHintProgress()));
                                 // An opacity of 254 is the mark setVideoLook leaves on the
                                 // counter for its video state. Once hints are there again the
                                 // look is switched back, which sets 255 and keeps this from
                                 // firing on the next pass.
                                 if (hintCounter->getOpacity() == 254 && getHintFD() > 0) setVideoLook(false);
                             }))));
    if (getHintFD() == 0) setVideoLook(true);

    resultBanner = MSSprite::create("TimerModeEffect_1.png");
    resultBanner->setPosition(ek::Vec2(568, 320));
    resultBanner->setScaleX(0);
    addChild(resultBanner, 100);
    resultLabel = label(resultBanner, "You Won", 60, {400, 60}, {331, 53}, ek::Color3B(255, 255, 255));

    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    keyListener = ek::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [](ek::EventKeyboard::KeyCode, ek::Event*) {};
    keyListener->setEnabled(false);
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener.get(), this);
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                   ek::CallFunc::create([this] { keyListener->setEnabled(true); })));
    touchListener = ek::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](ek::Touch* touch, ek::Event*) { return onTouchBegan(touch); };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    // This switches the director's shared dispatcher on, which reaches further than the two
    // listeners added here.
    dispatcher->setEnabled(true);
    scheduleUpdate();

    if (robo) {
        // Dividing by one more than the number of differences lets the computer take all its turns
        // before time runs out. With 1050 seconds and five differences it acts every 175 seconds,
        // the fifth time at 875.
        rivalPace = clockSeconds / (differences + 1);
        computerIcon->runAction(ek::RepeatForever::create(ek::Sequence::create(
            ek::DelayTime::create(static_cast<float>(rivalPace)), ek::CallFunc::create([this] {
                if (FindDiff_Playarea* area = playArea()) area->FindObjectByComputer();
            }))));
    }

    // Stays hidden until ShowTimerEffect announces a difference by number. Its visibility also
    // blocks taps on the pictures, through isTappOnPlayarea.
    differenceBanner = ek::Layer::create();
    differenceBanner->setVisible(false);
    addChild(differenceBanner, 1000);
    MSSprite* dim = MSSprite::create("FindDiff_TransparentBgCommon.png");
    dim->setPosition(ek::Vec2(win.width / 2, win.height / 2));
    differenceBanner->addChild(dim);
    bannerDisc = MSSprite::create("DifferenceRoundEffect.png");
    bannerDisc->setPosition(ek::Vec2(win.width / 2, 320));
    differenceBanner->addChild(bannerDisc);
    bannerNumber = label(bannerDisc, "1", 90, {0, 0},
                         {bannerDisc->getContentSize().width / 2, bannerDisc->getContentSize().height / 2},
                         ek::Color3B(255, 255, 255));
    bannerText = label(differenceBanner, "DIFFERENCE", 50, {200, 50}, {568, 430}, ek::Color3B(255, 255, 255));
    hintPointer = MSSprite::create("ZoomHintImage.png");
    hintPointer->setAnchorPoint(ek::Vec2(0.4f, 0.6f));
    hintPointer->setPosition(kParked);
    addChild(hintPointer, 10);
    return true;
}

// Switches the counter on the hint button between the number of hints left and a pulsing video
// icon. Stopping the counter's actions first also ends the reward poll that onTouchBegan may have
// started on it.
void FindDiff_TopPanel::setVideoLook(bool video) {
    hintCounter->stopAllActions();
    if (video) {
        hintCounter->runAction(ek::RepeatForever::create(
            ek::Sequence::create(ek::ScaleTo::create(0.2f, 1.1f), ek::ScaleTo::create(0.1f, 1.0f))));
        hintCounter->setTexture("FindDiff_WatchAdBtnIcon.png");
        // One step below full opacity cannot be seen, but it is the flag the refresh action in
        // init tests. Changing it to 255 would leave the video icon up after hints were gained.
        hintCounter->setOpacity(254);
        if (hintLabel) hintLabel->setVisible(false);
    } else {
        // The pulse may have been cut between two sizes, so the scale is put back by hand.
        hintCounter->setScale(1.0f);
        hintCounter->setOpacity(255);
        hintCounter->setTexture("HintButton_CounterBack.png");
        if (hintLabel) hintLabel->setVisible(true);
    }
}

// Keeps shownSeconds equal to what the label reads. The clock can be one step ahead of it, so tap
// checks use this value and not clockSeconds.
void FindDiff_TopPanel::showClock() {
    shownSeconds = std::max(clockSeconds, 0);
    if (timeLabel) timeLabel->setString(clockText(shownSeconds));
}

// Rocks and bounces the clock face, shows the glow and, if sound effects are on, loops the alarm.
// Calling it twice without stopWarning would stack the actions and lose the first sound's handle,
// so callers guard the start.
void FindDiff_TopPanel::startWarning() {
    clockFace->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::RotateBy::create(0.1f, -5), ek::RotateBy::create(0.1f, 5),
                             ek::RotateBy::create(0.1f, 5), ek::RotateBy::create(0.1f, -5))));
    // A jump over zero distance, so the face hops 5 units up and comes back to its own place.
    clockFace->runAction(ek::RepeatForever::create(ek::JumpBy::create(0.3f, ek::Vec2(0, 0), 5, 1)));
    redGlow->setVisible(true);
    if (effect) warningSound = ek::AudioEngine::getInstance()->playEffect("timmerFD.mp3", true);
}

// May be called when no warning is running: a zero handle skips the sound, and the rest just
// restores the resting state.
void FindDiff_TopPanel::stopWarning() {
    redGlow->setVisible(false);
    if (warningSound) ek::AudioEngine::getInstance()->stopEffect(warningSound);
    warningSound = 0;
    clockFace->stopAllActions();
    // The stopped actions may have left the face in mid-hop or tilted, so its place from init and
    // a zero angle are set again.
    clockFace->setPosition(ek::Vec2(0, 22));
    clockFace->setRotation(0);
}

// Starts the round once init is done. Time mode hands the counting to FindNextObject and polls the
// label ten times a second; other modes count down through clockStep.
void FindDiff_TopPanel::StartTimer() {
    if (SelectedLevelMode == kModeTime) {
        FindNextObject();
        timeLabel->runAction(ek::RepeatForever::create(
            ek::Sequence::create(ek::CallFunc::create([this] {
                                     showClock();
                                     // This check runs every tenth of a second while the count
                                     // stays at 5 for a full one; the test for running actions
                                     // keeps the warning from being started about ten times.
                                     if (clockSeconds == 5 && clockFace->getNumberOfRunningActions() == 0)
                                         startWarning();
                                     if (clockSeconds <= 1) stopWarning();
                                 }),
                                 ek::DelayTime::create(0.1f))));
        return;
    }
    notch->setRotation(0);
    ring->setPercentage(0);
    notch->runAction(ek::RotateBy::create(static_cast<float>(clockSeconds), 360));
    ring->runAction(ek::ProgressTo::create(static_cast<float>(clockSeconds), 100));
    // The step comes before the wait, so the full time is shown immediately and each number stands
    // for one second. From 5, the label reads 5, 4, 3, 2, 1 and the zero step comes exactly five
    // seconds after the start.
    ek::Action* step = ek::RepeatForever::create(
        ek::Sequence::create(ek::CallFunc::create([this] { clockStep(); }), ek::DelayTime::create(1.0f)));
    step->setTag(kClockStepTag);
    timeLabel->runAction(step);
}

// One second of the level clock. It shows the count and then lowers it, so between steps
// clockSeconds is one less than the label.
void FindDiff_TopPanel::clockStep() {
    // Hides the ad offer again when extra seconds have lifted the clock back above ten.
    if (clockSeconds > 10) watchAdClock->setVisible(false);
    if (clockSeconds == 10) {
        watchAdClock->setVisible(true);
        startWarning();
    }
    if (clockSeconds > 0) {
        showClock();
        --clockSeconds;
        return;
    }
    watchAdClock->setVisible(false);
    redGlow->setVisible(false);
    showClock();
    // Only the tagged step is stopped. Without this the zero branch would run again every second
    // and queue another failure each time.
    timeLabel->stopAllActionsByTag(kClockStepTag);
    if (FindDiff_Playarea* area = playArea()) area->isLevelFailedTimeTopPanelTouchDisble();
    // The wait leaves "00:00" on screen for a second. If the last difference was found just in
    // time, CallLevelFailed turns this into a completed level.
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                   ek::CallFunc::create([this] { CallLevelFailed(false); })));
}

// Moves Time mode on to its next difference: closes the timer still showing, refills the clock and
// starts the first icon whose timer is full. With no such icon left, it ends the level.
// StartTimer, an expired timer and a landed find all come through here.
void FindDiff_TopPanel::FindNextObject() {
    for (MSSprite* icon : icons) {
        auto* timer = dynamic_cast<ek::ProgressTimer*>(icon->getChildByTag(kTimerTag));
        if (timer && timer->isVisible()) {
            timer->stopAllActions();
            timer->setVisible(false);
            if (ek::Node* tick = icon->getChildByTag(kTickTag)) tick->setOpacity(255);
            break;
        }
    }
    // Each difference starts with the full time again; seconds left from the previous one are not
    // carried over.
    clockSeconds = secondsPerDifference + VideoAdsSecondTimerMode;
    notch->stopAllActions();
    ring->stopAllActions();
    notch->setRotation(0);
    ring->setPercentage(0);
    notch->runAction(ek::RotateBy::create(static_cast<float>(clockSeconds), 360));
    ring->runAction(ek::ProgressTo::create(static_cast<float>(clockSeconds), 100));
    for (size_t k = 0; k < icons.size(); ++k) {
        MSSprite* icon = icons[k];
        auto* timer = dynamic_cast<ek::ProgressTimer*>(icon->getChildByTag(kTimerTag));
        // A timer below 100 has had its turn, found or missed. This is what stops the search from
        // choosing the same icon twice.
        if (!timer || timer->getPercentage() < 100.0f) continue;
        // The first difference starts without a banner. For later ones the banner number is the
        // one-based position, so index 1 announces "2".
        if (k > 0) ShowTimerEffect(static_cast<int>(k) + 1);
        timer->setVisible(true);
        differenceStart = clockSeconds;
        auto* seconds = dynamic_cast<ek::Label*>(timer->getChildByTag(kTimerLabelTag));
        // Five repeats more than there are seconds, so the countdown is ended by its own zero test
        // and not by the repeat count running out first.
        timer->runAction(ek::Repeat::create(
            ek::Sequence::create(ek::CallFunc::create([this, timer, seconds, icon] {
                                     if (timer->getPercentage() <= 0.0f && clockSeconds <= 0) return;
                                     --clockSeconds;
                                     // Equal shares of the starting time: with 40 seconds each
                                     // step removes 2.5 percent, and the ring is empty as the
                                     // count reaches 0.
                                     timer->setPercentage(timer->getPercentage() -
                                                          100.0f / static_cast<float>(differenceStart));
                                     if (seconds) seconds->setString(std::to_string(clockSeconds));
                                     if (clockSeconds > 0) return;
                                     timer->stopAllActions();
                                     // A missed difference is also marked as used, so the next
                                     // find books the following icon instead of this one.
                                     // playerCount does not go up, which is how the end of the row
                                     // tells a miss from a full score.
                                     icon->setIsFind(true);
                                     if (auto* tick =
                                             dynamic_cast<MSSprite*>(icon->getChildByTag(kTickTag))) {
                                         tick->setTexture("WrongSignButton.png");
                                         tick->setOpacity(255);
                                     }
                                     timer->setVisible(false);
                                     // Starts the next icon's countdown first and then moves the
                                     // play area on, the same order as after a find, so both stay
                                     // on the same difference.
                                     FindNextObject();
                                     if (FindDiff_Playarea* area = playArea()) area->FindNextObject(false);
                                 }),
                                 ek::DelayTime::create(1.0f)),
            static_cast<unsigned>(clockSeconds + 5)));
        return;
    }
    // All icons have had their turn. A full score locks the board as completed, while one or more
    // misses lock it as failed.
    if (playerCount == differences) {
        LevelCompletStopTouch();
    } else if (FindDiff_Playarea* area = playArea()) {
        area->isLevelFailedTimeTopPanelTouchDisble();
    }
    runAction(ek::Sequence::create(ek::DelayTime::create(2.0f), ek::CallFunc::create([this] {
                                       // After a full score endTests has queued a completion of
                                       // its own; the ending check in CallLevelCompleted makes the
                                       // second call do nothing.
                                       if (playerCount == differences) {
                                           CallLevelCompleted();
                                       } else {
                                           clockSeconds = 0;
                                           CallLevelFailed(false);
                                       }
                                   })));
}

void FindDiff_TopPanel::ShowTimerEffect(int number) {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    stopWarning();
    // This pauses the banner too, since it is a child of the panel. It is therefore woken
    // separately below; otherwise its closing callback would not run and the HUD would stay
    // paused.
    PauseAllActivity(this);
    bannerNumber->setString(std::to_string(number));
    differenceBanner->setVisible(true);
    // The banner runs while the rest of the HUD stands.
    walk(differenceBanner, false);
    bannerDisc->setPosition(ek::Vec2(win.width / 2, -300));
    playSound("number in.mp3");
    bannerDisc->runAction(ek::Sequence::create(ek::MoveTo::create(0.31f, ek::Vec2(568, 320)),
                                               ek::DelayTime::create(0.5f),
                                               ek::CallFunc::create([] { playSound("number out.mp3"); }),
                                               ek::MoveTo::create(0.31f, ek::Vec2(568, -300))));
    bannerText->setPosition(ek::Vec2(win.width / 2, win.height + 300));
    bannerText->runAction(ek::Sequence::create(
        ek::MoveTo::create(0.31f, ek::Vec2(568, 430)), ek::DelayTime::create(0.5f),
        ek::MoveTo::create(0.31f, ek::Vec2(568, win.height + 300)), ek::CallFunc::create([this] {
            ResumeAllActivity(this);
            differenceBanner->setVisible(false);
        })));
}

// Entry point for a find by the player or the computer, with the place in the panel's coordinates.
// The count and the icon change at once, while tick, label and end test wait for the trail to
// land.
void FindDiff_TopPanel::ObjectFindEffect(ek::Vec2 point, bool byComputer) {
    // Read before the count goes up: with five differences the special sound plays when
    // playerCount is 4.
    playSound(playerCount + 1 == differences ? "view last sparkle.mp3" : "object find sparkle.mp3");
    MSSprite* booked = nullptr;
    for (MSSprite* icon : icons) {
        if (!icon->getIsFind()) {
            booked = icon;
            break;
        }
    }
    if (booked) {
        // Booked before the trail sets off, so a second find within the half second takes the next
        // icon rather than the same one.
        booked->setIsFind(true);
        if (byComputer) {
            ++computerCount;
        } else {
            ++playerCount;
        }
        if (SelectedLevelMode == kModeBonus) CoinEffectFD(this, point, 10);
        ek::ParticleSystemQuad* trail = AddParticleFD(
            this, byComputer ? "ObjectFindParticleMoveRed.plist" : "ObjectFindParticleMove.plist", point,
            false, false, 10);
        // Stops the running countdown at the moment of the find. Left running during the trail's
        // flight, it could reach zero and mark a found difference as missed.
        if (SelectedLevelMode == kModeTime) {
            for (MSSprite* icon : icons) {
                ek::Node* timer = icon->getChildByTag(kTimerTag);
                if (timer && timer->isVisible()) {
                    timer->stopAllActions();
                    timer->setVisible(false);
                    if (ek::Node* tick = icon->getChildByTag(kTickTag)) tick->setOpacity(255);
                    break;
                }
            }
        }
        // Icons live in the strip while the trail moves in the panel, so the position goes through
        // world space.
        const ek::Vec2 target =
            convertToNodeSpace(booked->getParent()->convertToWorldSpace(booked->getPosition()));
        // Runs when the trail arrives. In Time mode the next difference is started first, and
        // endTests then checks whether the round is over.
        ek::FiniteTimeAction* landing = ek::CallFunc::create([this, booked, byComputer, trail] {
            auto* tick = dynamic_cast<MSSprite*>(booked->getChildByTag(kTickTag));
            if (tick) {
                tick->runAction(ek::Sequence::create(ek::FadeIn::create(0.1f),
                                                     ek::ScaleTo::create(0.2f, 1.1f),
                                                     ek::ScaleTo::create(0.1f, 1.0f)));
                if (byComputer) tick->setTexture("ComputerRightSign.png");
            }
            playSound("FTD right tick.mp3");
            const ek::Vec2 centre(booked->getContentSize().width / 2, booked->getContentSize().height / 2);
            AddParticleFD(booked, byComputer ? "ObjectFindParticleRed.plist" : "ObjectFindParticle2.plist",
                          centre, false, true, 0);
            // The label is built from playerCount at landing time, so with two trails in the air
            // the first to land may already show both finds.
            char found[16];
            std::snprintf(found, sizeof found, "%d/%d", playerCount, differences);
            foundLabel->setString(found);
            if (SelectedLevelMode == kModeTime) {
                FindNextObject();
                if (FindDiff_Playarea* area = playArea()) area->FindNextObject(false);
            }
            endTests();
            if (trail) trail->stopSystem();
        });
        if (trail) {
            trail->runAction(ek::Sequence::create(ek::MoveTo::create(0.5f, target), landing));
        } else {
            // Without a particle effect the same landing runs after the same half second, so the
            // tick and the end test do not depend on the trail.
            runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), landing));
        }
    }
    // Praise has an even chance of appearing when the player's count is even, such as after the
    // second or fourth find.
    if (!byComputer && playerCount % 2 == 0 && (ek::Random::arc4random() & 1u) != 0) addAppreciation();
}

// Checks after each landed find whether the round is decided. Against the computer this is when
// both counts together use up the row; elsewhere the player must have found everything.
void FindDiff_TopPanel::endTests() {
    if (ending != Ending::None) return;
    if (SelectedLevelMode != kModeRobo) {
        if (playerCount != differences) return;
        LevelCompletStopTouch();
        runAction(ek::Sequence::create(ek::DelayTime::create(2.0f),
                                       ek::CallFunc::create([this] { CallLevelCompleted(); })));
        return;
    }
    if (playerCount + computerCount != differences) return;
    // A tie goes to the computer, as on the result screen.
    const bool won = lifeCount > 0 && playerCount > computerCount;
    if (!won) resultLabel->setString(MultiLanguage("You Lost"));
    // The banner opens and closes sideways in 1.0 + 0.3 + 0.5 + 0.2 = 2 seconds, matching the wait
    // before the result call below.
    resultBanner->runAction(
        ek::Sequence::create(ek::DelayTime::create(1.0f), ek::ScaleTo::create(0.3f, 1.0f, 1.0f),
                             ek::DelayTime::create(0.5f), ek::ScaleTo::create(0.2f, 0.0f, 1.0f)));
    if (won) {
        LevelCompletStopTouch();
    } else if (FindDiff_Playarea* area = playArea()) {
        area->isLevelFailedTimeTopPanelTouchDisble();
    }
    runAction(ek::Sequence::create(ek::DelayTime::create(2.0f), ek::CallFunc::create([this, won] {
                                       if (won) {
                                           CallLevelCompleted();
                                       } else {
                                           CallLevelFailed(false);
                                       }
                                   })));
}

// One praise picture at a time: while the tagged child is present a new request is dropped.
// RemoveSelf at the end of its 1.2 seconds makes room for the next.
void FindDiff_TopPanel::addAppreciation() {
    if (getChildByTag(kPraiseTag)) return;
    const ek::Vec2 at = centreLine->getPosition();
    AddParticleFD(this, "AppriciationParticle.plist", at, false, true, 0);
    char name[48];
    // The remainder runs from 0 to 16, so the picture numbers run from 1 to 17.
    std::snprintf(name, sizeof name, "Playarea_Appreciation_%u.png", ek::Random::arc4random() % 17 + 1);
    MSSprite* praise = MSSprite::create(name);
    praise->setPosition(at);
    praise->setScale(0);
    addChild(praise, 100, kPraiseTag);
    praise->runAction(ek::Sequence::create(ek::EaseBounceOut::create(ek::ScaleTo::create(0.5f, 1.0f)),
                                           ek::DelayTime::create(0.5f), ek::FadeOut::create(0.2f),
                                           ek::RemoveSelf::create()));
}

// Locks the board as soon as the level is won, ahead of the delayed result. Five seconds of
// blocked touches outlast the two-second wait, and CallLevelCompleted then makes the block last.
void FindDiff_TopPanel::LevelCompletStopTouch() {
    if (FindDiff_Playarea* area = playArea()) area->setCompleted(true);
    TouchMethod(5.0f);
    watchAdClock->setVisible(false);
}

// Stops the clock, the rival and the icon timers when the round is abandoned, without opening a
// result screen.
void FindDiff_TopPanel::stopPlayForLeaving() {
    // Result calls already waiting on a delay see this value and return. An ending that was
    // reached earlier is kept.
    if (ending == Ending::None) ending = Ending::Left;
    stopWarning();
    timeLabel->stopAllActions();
    if (computerIcon) computerIcon->stopAllActions();
    for (MSSprite* icon : icons) {
        if (ek::Node* timer = icon->getChildByTag(kTimerTag)) timer->stopAllActions();
    }
    watchAdClock->setVisible(false);
    if (FindDiff_Playarea* area = playArea()) area->setCompleted(true);
}

// Closes a won level once. It highlights the board for a second and a half, then pauses the scene
// and opens the result screen; against the computer that is the shared result screen.
void FindDiff_TopPanel::CallLevelCompleted() {
    if (ending != Ending::None) return;
    ending = Ending::Completed;
    stopWarning();
    timeLabel->stopAllActionsByTag(kClockStepTag);
    if (FindDiff_Playarea* area = playArea()) area->HighLightRound();
    // The block set by LevelCompletStopTouch has a timed release. It is removed so that touches do
    // not come back while the result is opening.
    stopAllActionsByTag(kTouchOnTag);
    touchListener->setEnabled(false);
    runAction(ek::Sequence::create(ek::DelayTime::create(1.5f), ek::CallFunc::create([this] {
                                       // Pausing before the screen is created leaves the new
                                       // screen out of the walk, so it can animate over a still
                                       // scene.
                                       PauseAllActivity(getParent() ? getParent() : this);
                                       ++endCount;
                                       if (SelectedLevelMode == kModeRobo) {
                                           openComputerResult();
                                       } else if (auto* screen = FindDiff_LevelCompletedScreen::create()) {
                                           addChild(screen, 10000);
                                           // On the level clock the count is one behind the label,
                                           // so with "00:12" showing and clockSeconds at 11 the
                                           // screen is given 12.
                                           screen->ShowPopup(clockSeconds + 1);
                                       }
                                   })));
}

// Handles a lost round, by time, by attempts or to the computer. The scene is paused before the
// kind of ending is known, so the branch that turns out to be a win has to resume it.
void FindDiff_TopPanel::CallLevelFailed(bool quiet) {
    if (ending != Ending::None) return;
    stopWarning();
    PauseAllActivity(getParent() ? getParent() : this);
    touchListener->setEnabled(true);
    if (SelectedLevelMode == kModeRobo) {
        ending = Ending::Failed;
        ++endCount;
        openComputerResult();
        return;
    }
    // The clock can run out while a finished level is still waiting: endTests waits two seconds,
    // but the clock's failure call comes one second after zero. Finding everything counts as a win
    // here.
    if (playerCount == differences) {
        // Resumed first: the pause above would hold CallLevelCompleted's wait and the level never close.
        ResumeAllActivity(getParent() ? getParent() : this);
        CallLevelCompleted();
        return;
    }
    // A quiet call stops with the scene paused and ending still None, so a later call can still
    // close the level and show its screen.
    if (quiet) return;
    ending = Ending::Failed;
    ++endCount;
    if (auto* screen = FindDiff_LevelFailedScreen::create()) {
        addChild(screen, 10000);
        // Lives left over mean that time was the cause; none left means the attempts were used up.
        screen->ShowPopup(lifeCount > 0 ? FindDiff_LevelFailedScreen::kOutOfTime
                                        : FindDiff_LevelFailedScreen::kOutOfAttempts);
    }
}

// Serves both a win and a loss against the computer, so the screen is not told which of them it
// was.
void FindDiff_TopPanel::openComputerResult() {
    if (auto* screen = FindDiff_LvlCmpltComputerMode::create()) {
        addChild(screen, 1000000);
        screen->ShowPopup();
    }
}

// Taps on the pictures count while there are lives, time on the label and no number banner in the
// way.
bool FindDiff_TopPanel::isTappOnPlayarea() {
    // By the clock as shown: the count is already 0 for the whole second that reads "00:01".
    return lifeCount > 0 && shownSeconds > 0 && !differenceBanner->isVisible();
}

// Blocks the panel's touches for a while. A new call replaces the pending release, so a block of 5
// seconds set one second into an earlier one ends 5 seconds after the new call.
void FindDiff_TopPanel::TouchMethod(float seconds) {
    touchListener->setEnabled(false);
    stopAllActionsByTag(kTouchOnTag);
    ek::Action* on = ek::Sequence::create(ek::DelayTime::create(seconds),
                                          ek::CallFunc::create([this] { touchListener->setEnabled(true); }));
    on->setTag(kTouchOnTag);
    runAction(on);
}

void FindDiff_TopPanel::PauseAllActivity(ek::Node* node) {
    walk(node, true);
}

void FindDiff_TopPanel::ResumeAllActivity(ek::Node* node) {
    walk(node, false);
}

// Tests the pause button, then the ad clock, then the hint button, and acts on the first hit. It
// returns true on every path, whether or not a button was touched.
bool FindDiff_TopPanel::onTouchBegan(ek::Touch* touch) {
    const ek::Vec2 point = convertToNodeSpace(touch->getLocation());
    if (isTapped(this, pauseButton, point, false)) {
        TapSound();
        PauseAllActivity(getParent() ? getParent() : this);
        if (FindDiff_ExitPopup* popup = FindDiff_ExitPopup::create()) {
            addChild(popup, 1000);
            popup->PauseMethod();
        }
        return true;
    }
    // The visibility test comes first because the button keeps its place while hidden. The tap
    // just asks for the video; update adds the seconds when it sees the same settings key turn
    // true.
    if (watchAdClock->isVisible() && isTapped(this, watchAdClock, point, false)) {
        TapSound();
        demoClass::showVideoAd("Playarea30SecondVideoAds", "");
        return true;
    }
    // A hint tap is ignored while the button still plays its tap effect or the pointer is away
    // from its parking place, so a second hint cannot be spent while one is showing.
    if (hintButton->getNumberOfRunningActions() == 0 && hintPointer->getPosition() == kParked &&
        isTapped(this, hintButton, point, false)) {
        TapEffect(hintButton);
        if (getHintFD() < 1) {
            TapSound();
            demoClass::showVideoAd("FindDiffHintWatchAd", "");
            // Repeated taps may ask for the video again, but one poll is enough; a second would
            // watch the same key.
            if (!hintCounter->getActionByTag(kHintPollTag)) {
                ek::Action* poll = ek::RepeatForever::create(
                    ek::Sequence::create(ek::DelayTime::create(0.1f), ek::CallFunc::create([this] {
                                             ek::Settings& settings = ek::Settings::getInstance();
                                             if (!settings.getBoolForKey("FindDiffHintWatchAd")) return;
                                             {
                                                 // Flushed apart, a kill between the flag's clearing
                                                 // and the hints lost the three hints.
                                                 const ek::Settings::FlushGroup grant(settings);
                                                 settings.setBoolForKey("FindDiffHintWatchAd", false);
                                                 addHintFD(3);
                                             }
                                             hintBar->setPercentage(0);
                                             hintBar->setOpacity(0);
                                             // Besides restoring the number, this stops the
                                             // counter's actions, and this poll is one of them.
                                             // That is how the endless repeat comes to an end.
                                             setVideoLook(false);
                                         })));
                poll->setTag(kHintPollTag);
                hintCounter->runAction(poll);
            }
            return true;
        }
        FindDiff_Playarea* area = playArea();
        const ek::Vec2 target = area ? area->showHint() : ek::Vec2(0, 0);
        // The zero point is the answer for no hint to give. Leaving before the count is lowered
        // means the player does not pay for it.
        if (target == ek::Vec2(0, 0)) return true;
        addHintFD(-1);
        if (getHintFD() < 1) setVideoLook(true);
        playSound("hint sparkle.mp3");
        // The pointer starts over the hint button, converted from the bar's space to the panel's,
        // and then flies to the target in half a second.
        hintPointer->setPosition(
            convertToNodeSpace(hintButton->getParent()->convertToWorldSpace(hintButton->getPosition())));
        hintPointer->setScale(0.5f);
        hintPointer->runAction(ek::Sequence::create(
            ek::Spawn::create(ek::RotateBy::create(0.5f, 360), ek::ScaleTo::create(0.5f, 1.0f),
                              ek::MoveTo::create(0.5f, target)),
            ek::ScaleTo::create(0.2f, 1.1f), ek::ScaleTo::create(0.1f, 1.0f)));
    }
    return true;
}

// Watches each frame for the reward of the clock's video and adds 30 seconds, at most once for
// this panel.
void FindDiff_TopPanel::update(float dt) {
    (void)dt;
    ek::Settings& settings = ek::Settings::getInstance();
    if (!settings.getBoolForKey("Playarea30SecondVideoAds")) return;
    // The flag is cleared and written out before the grant is checked, so a further reward is used
    // up here and adds no time.
    settings.setBoolForKey("Playarea30SecondVideoAds", false);
    settings.flush();
    if (clockGranted) return;
    clockGranted = true;
    clockSeconds += 30;
    // Parked rather than hidden, because clockStep makes the button visible again when the count
    // next passes ten. Out here it can be neither seen nor tapped.
    watchAdClock->setPosition(kParked);
    ResumeAllActivity(getParent() ? getParent() : this);
    // With 30 more seconds the clock is out of the warning range; clockStep starts the alarm anew
    // when it is back at ten.
    stopWarning();
}
