/*
 * Builds the three screens that end a game: level completed, level failed and the result against
 * the computer. Each is made in two steps: init places the parts, then ShowPopup starts the
 * animations and, on a win, books progress and star seconds. Most taps wait out a short delay and
 * go through handOff, which shows an ad and the loading overlay before it changes the scene. The
 * retry buttons start a video instead, and update polls a settings key until the reward arrives.
 * The Selected globals and the bonus seconds carry the choice into the next play.
 */
#include "minigames/finddiff/FindDiffResultScreens.h"

#include <cstdio>

#include "actions/Actions.h"
#include "actions/Animate.h"
#include "actions/Ease.h"
#include "audio/AudioEngine.h"
#include "core/Effects.h"
#include "core/MSSprite.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/LoadingScreen.h"
#include "minigames/finddiff/FindDiffData.h"
#include "minigames/finddiff/FindDiffEffects.h"
#include "minigames/finddiff/FindDiff_Playarea.h"
#include "minigames/finddiff/FindDiff_StandardLevelScreen.h"
#include "minigames/finddiff/FindDiff_TopPanel.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "storage/Settings.h"

namespace {

const char* const kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
const ek::Color4B kWhite(255, 255, 255, 255);
// A button moved here is out of reach and also marked as closed: the touch handlers compare its
// position with this value.
const ek::Vec2 kParked(100000, 100000);

// Every label of the result screens is bold.
ek::Label* boldLabel(ek::Node* parent, const std::string& text, const std::string& font, int size,
                     ek::Vec2 dimensions, ek::Vec2 position, ek::Color4B colour, float lineSpacing) {
    ek::Label* label = createLabelTTF(parent, text, font, size, dimensions, position, colour, lineSpacing);
    if (label) label->enableBold();
    return label;
}

// The number runs through all chapters, so chapter 2, level 3 reads "Level 28 Completed" in
// English. It is taken from the globals at the call, hence the screens build this text before Next
// raises SelectedLevel. Text beyond 95 bytes is cut off.
std::string levelLine(const char* word, const char* tail) {
    char text[96];
    const int number = getLevelNumber(SelectedChapter, SelectedLevel);
    if (tail) {
        std::snprintf(text, sizeof text, "%s %d %s", MultiLanguage(word).c_str(), number,
                      MultiLanguage(tail).c_str());
    } else {
        std::snprintf(text, sizeof text, "%s %d", MultiLanguage(word).c_str(), number);
    }
    return text;
}

// Passed to handOff as functions, this and levelSelect build their scene only when the delay is
// over, by which time the level and mode are set.
ek::Scene* playScene() {
    return FindDiff_Playarea::createScene();
}

ek::Scene* levelSelect() {
    return FindDiff_StandardLevelScreen::createScene();
}

// An endless repeat has no end that a sequence could wait for, so a callback starts it as an
// action of its own after the delay. Both run on the node and go with it. One beat takes 0.35 s.
void pulse(ek::Node* node, float delay) {
    node->runAction(
        ek::Sequence::create(ek::DelayTime::create(delay), ek::CallFunc::create([node] {
                                 node->runAction(ek::RepeatForever::create(ek::Sequence::create(
                                     ek::ScaleTo::create(0.25f, 1.05f), ek::ScaleTo::create(0.1f, 1.0f))));
                             })));
}

// The y scale grows from 0 after `delay`.
void unfold(ek::Node* node, float delay, float time) {
    if (!node) return;
    // Only the height is zeroed, so the text opens from a line. The action ends at 1 in both
    // directions, which suits nodes with an x scale of 1.
    node->setScaleY(0);
    node->runAction(ek::Sequence::create(ek::DelayTime::create(delay),
                                         ek::EaseBounceOut::create(ek::ScaleTo::create(time, 1.0f, 1.0f))));
}

}  // namespace

// Opens the next level and tells the caller whether to offer it. The reached level can only rise,
// so winning an old level again leaves it as it was.
bool bookFindDiffWin() {
    if (SelectedChapter != 3) {
        setReachLevelFD(SelectedChapter, SelectedLevel + 1);
        return true;
    }
    // Once chapter 3 has reached level 13, a win on any of its levels gives false, even a replay
    // of level 4. The first win on level 12 finds 12 stored, raises it to 13 and still gives true.
    if (getReachLevelFD(3) == 13) return false;
    setReachLevelFD(3, SelectedLevel + 1);
    return true;
}

// --- the frame ---

bool FindDiffResultFrame::initFrame(bool stopSounds) {
    if (!ek::Layer::init()) return false;
    if (stopSounds) ek::AudioEngine::getInstance()->stopAllEffects();
    // A bonus counts for one play: each new result screen drops it, and update sets it again right
    // before a restart. Set before the screen is built, it would be lost.
    WatchAdsSecond = 0;
    VideoAdsSecondTimerMode = 0;
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    backdrop = MSSprite::create("FindDiff_TransparentBgCommon.png");
    backdrop->setPosition(ek::Vec2(win.width / 2, win.height / 2));
    addChild(backdrop);
    // The screens put their own texts and buttons in here; the strip, the level button and the
    // level line stay on the frame itself.
    panel = ek::Layer::create();
    addChild(panel);

    MSSprite* strip = MSSprite::create("FindDiff_BottomPanel_Bg2.png");
    strip->setScaleX(2);
    strip->setAnchorPoint(ek::Vec2(0.5f, 0));
    strip->setPosition(ek::Vec2(568, 564));
    addChild(strip);
    levelButton = MSSprite::create("LevelButton.png");
    levelButton->setPosition(ek::Vec2(141, 604));
    addChild(levelButton, 5);
    boldLabel(this, levelLine("Level", nullptr), kFont, 40, ek::Vec2(0, 0), ek::Vec2(568, 604),
                   ek::Color4B(66, 66, 84, 255), 0);
    finishFrame({true, true, true});
    return true;
}

MSSprite* FindDiffResultFrame::button(const std::string& image, const std::string& text, int size,
                                      ek::Vec2 at) {
    MSSprite* sprite = MSSprite::create(image);
    sprite->setPosition(at);
    panel->addChild(sprite);
    const ek::Size box = sprite->getContentSize();
    boldLabel(sprite, text, kFont, size, ek::Vec2(0, 0), ek::Vec2(box.width / 2, box.height / 2), kWhite,
                   0);
    return sprite;
}

MSSprite* FindDiffResultFrame::retryButton(ek::Vec2 at, const std::string& offerText, ek::Label*& offer) {
    MSSprite* sprite = MSSprite::create("Failed_Retry.png");
    sprite->setPosition(at);
    panel->addChild(sprite);
    const ek::Size box = sprite->getContentSize();
    // Boxed one over the other: unboxed, the offer spilled out of the button over "Retry".
    const ek::Vec2 line(box.width - 20, box.height * 0.4f);
    // On a button 100 high both boxes are 40 high: "Retry" covers 50 to 90 and the offer 8 to 48,
    // so they stay 2 apart.
    boldLabel(sprite, "Retry", kFont, 50, line, ek::Vec2(box.width / 2, box.height * 0.7f), kWhite, 0);
    offer =
        boldLabel(sprite, offerText, kFont, 40, line, ek::Vec2(box.width / 2, box.height * 0.28f), kWhite, 0);
    return sprite;
}

void FindDiffResultFrame::addStarBar(ek::Vec2 at) {
    starBack = MSSprite::create("MainScreen_ProgressBack1.png");
    starBack->setPosition(at);
    panel->addChild(starBack);
    MSSprite* icon = MSSprite::create("MainScreen_Progress_Icon1.png");
    icon->setPosition(ek::Vec2(-8, 32));
    starBack->addChild(icon, 10);
    starBar = ek::ProgressTimer::create(MSSprite::create("MainScreen_ProgressBar1.png"));
    starBar->setType(ek::ProgressTimer::Type::BAR);
    // Midpoint and change rate make the bar grow sideways only, from its left edge, so its right
    // end lies at the width times the percentage.
    starBar->setMidpoint(ek::Vec2(0, 1));
    starBar->setBarChangeRate(ek::Vec2(1, 0));
    starBar->setPercentage(100);
    const ek::Size size = starBack->getContentSize();
    starBar->setPosition(ek::Vec2(size.width / 2, size.height / 2));
    starBack->addChild(starBar);
    glitter = MSSprite::create("ProgressGlitter.png");
    glitter->setPosition(ek::Vec2(size.width, size.height / 2 + 10));
    starBack->addChild(glitter);
    glitter->runAction(ek::RepeatForever::create(ek::RotateBy::create(1.0f, 20)));
}

void FindDiffResultFrame::update(float dt) {
    (void)dt;
    // Keeps the glitter on the end of the bar: on a back 200 wide, 50 per cent puts it at x 100.
    // The failed screen builds no star bar, hence the test.
    if (glitter && starBar && starBack) {
        glitter->setPositionX(starBack->getContentSize().width * starBar->getPercentage() / 100.0f);
    }
}

// The order of the list decides when buttons overlap, as the first hit wins. A null or hidden
// button is passed over, so a caller can switch an entry off by giving null. The result is the
// pressed button, or null when the tap hit none.
ek::Node* FindDiffResultFrame::pressFirst(
    std::initializer_list<std::pair<ek::Node*, std::function<void()>>> buttons) {
    for (const auto& entry : buttons) {
        if (!entry.first || !entry.first->isVisible() || !isTapped(this, entry.first, touchPoint, false))
            continue;
        TapSound();
        TapEffect(entry.first);
        // Comes before the delay starts, so that a second tap does not queue a second action.
        DisableTouch();
        // The list is gone when the delay ends, so the action needs its own copy.
        std::function<void()> action = entry.second;
        runAction(ek::Sequence::create(ek::DelayTime::create(kButtonDelay), ek::CallFunc::create(action)));
        return entry.first;
    }
    return nullptr;
}

// Leaves the screen for the scene that target makes. An action of this screen finishes the work,
// so the screen has to stay in the running scene until then.
void FindDiffResultFrame::handOff(std::function<ek::Scene*()> target) {
    demoClass::ShowFullScreenAd(this, "");
    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    // This switch belongs to the director and not to the screen, so taps are dead everywhere until
    // the callback turns it on again.
    dispatcher->setEnabled(false);
    if (LoadingScreen* overlay = addLoadingOverlay(this, 100001, 100)) overlay->AdjustPos();
    runAction(ek::Sequence::create(ek::DelayTime::create(kHandOffDelay), ek::CallFunc::create([target] {
                                       // Comes before the scene is made, so taps work again even
                                       // when target gives null and this screen stays.
                                       ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);
                                       if (ek::Scene* scene = target())
                                           ek::Director::getInstance()->replaceScene(scene);
                                   })));
}

// --- level completed ---

FindDiff_LevelCompletedScreen* FindDiff_LevelCompletedScreen::create() {
    return ek::createWithInit<FindDiff_LevelCompletedScreen>();
}

bool FindDiff_LevelCompletedScreen::init() {
    if (!initFrame(true)) return false;
    title = boldLabel(panel, "Great Job!", kFont, 70, ek::Vec2(338, 80), ek::Vec2(568, 333), kWhite, 0);
    subtitle = boldLabel(panel, levelLine("Level", "Completed"), kFont, 30, ek::Vec2(338, 40),
                              ek::Vec2(568, 210), kWhite, 0);
    titleEffect = MSSprite::create("LevelCompleteTitle_EffectNode.png");
    titleEffect->setPosition(ek::Vec2(568, 503));
    titleEffect->setScale(0);
    panel->addChild(titleEffect, 10);
    addStarBar(ek::Vec2(578, 425));
    next = button("LevelComplete_Next.png", "Next Level", 40, ek::Vec2(712, 79));
    replay = button("LevelComplete_Retry.png", "Replay", 40, ek::Vec2(424, 79));
    return true;
}

// Call it once for each win, since every call adds another 100 star seconds.
void FindDiff_LevelCompletedScreen::ShowPopup(int unused) {
    (void)unused;
    runAction(ek::Sequence::create(ek::DelayTime::create(0.3f),
                                   ek::CallFunc::create([] { playSound("level complete.mp3"); })));
    titleEffect->setScale(0);
    titleEffect->setOpacity(255);
    // The first particles come at 0.2 s and the second at 0.5 s, when the sprite has its full
    // size; it is then flattened and faded out by 0.7 s.
    titleEffect->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.2f), ek::CallFunc::create([this] {
            AddParticleFD(panel, "LevelCompleteNew1.plist", ek::Vec2(580, 400), false, true, 0);
        }),
        ek::EaseBounceOut::create(ek::ScaleTo::create(0.3f, 1.0f)), ek::CallFunc::create([this] {
            AddParticleFD(panel, "LevelCompleteNew2.plist", ek::Vec2(580, 400), false, true, 0);
        }),
        ek::Spawn::create(ek::ScaleTo::create(0.2f, 1.0f, 0.0f), ek::FadeOut::create(0.2f))));
    if (title) {
        title->setScale(0);
        title->runAction(ek::Sequence::create(ek::DelayTime::create(0.4f),
                                              ek::EaseBounceOut::create(ek::ScaleTo::create(0.5f, 1.0f))));
    }
    if (subtitle && title) {
        subtitle->setScaleY(0);
        // Starts at the title's place and slides down to its own, arriving at 0.9 s, just when the
        // title has finished growing.
        subtitle->setPosition(title->getPosition());
        subtitle->runAction(ek::Sequence::create(
            ek::DelayTime::create(0.6f), ek::Spawn::create(ek::MoveTo::create(0.3f, ek::Vec2(568, 210)),
                                                           ek::ScaleTo::create(0.3f, 1.0f))));
    }
    addStarRewardSecond(100);
    PopupItemOpenEffect(starBack, 0.5f);
    PopupItemOpenEffect(replay, 1.0f);
    PopupItemOpenEffect(next, 1.0f);
    backdrop->setOpacity(0);
    backdrop->runAction(ek::FadeIn::create(0.5f));
    // With no further level to offer, Next leaves the screen and Replay takes the middle.
    if (!bookFindDiffWin()) {
        next->setPosition(kParked);
        replay->setPositionX(ek::Director::getInstance()->getWinSize().width / 2);
    }
    pulse(next, 1.2f);
}

bool FindDiff_LevelCompletedScreen::onTouchesBegan(ek::Touch* touch, ek::Event* event) {
    ScreenFrame::onTouchesBegan(touch, event);
    // The level is raised at the tap, not after the delay, so the action below already sees the
    // new number.
    if (next->getPosition() != kParked && isTapped(this, next, touchPoint, false)) {
        ++SelectedLevel;
    }
    pressFirst({{next->getPosition() == kParked ? nullptr : next,
                 [this] {
                     // After level 12 this starts 13 in kModeTime; after 25 the number is 26 and
                     // the level select opens instead. The mode has to be set before the play
                     // scene is made, because the number of differences depends on it.
                     if (SelectedLevel <= 25) {
                         SelectedLevelMode =
                             getModeInLevel(kStandardChapters, SelectedChapter, SelectedLevel);
                         handOff(playScene);
                     } else {
                         handOff(levelSelect);
                     }
                 }},
                {levelButton, [this] { handOff(levelSelect); }},
                {replay, [this] { handOff(playScene); }}});
    return true;
}

// --- level failed ---

FindDiff_LevelFailedScreen* FindDiff_LevelFailedScreen::create() {
    return ek::createWithInit<FindDiff_LevelFailedScreen>();
}

bool FindDiff_LevelFailedScreen::init() {
    if (!initFrame(false)) return false;
    title =
        boldLabel(panel, "Level Failed", kFont, 60, ek::Vec2(500, 80), ek::Vec2(568, 443), kWhite, 0);
    // Title and subtitle share the line at y 443: the title stands on it and the subtitle hangs
    // below.
    if (title) title->setAnchorPoint(ek::Vec2(0.5f, 0));
    subtitle = boldLabel(panel, levelLine("Level", "Failed"), kFont, 30, ek::Vec2(338, 40),
                              ek::Vec2(568, 443), kWhite, 0);
    if (subtitle) subtitle->setAnchorPoint(ek::Vec2(0.5f, 1));
    reason = boldLabel(panel, "You're Out Of Time", kFont, 40, ek::Vec2(568, 40), ek::Vec2(568, 194),
                            kWhite, 0);
    reasonIcon = MSSprite::create("OutOfAttempt_Icon.png");
    reasonIcon->setPosition(ek::Vec2(568, 301));
    // This icon and the heart group both start hidden; ShowPopup reveals the one that fits the
    // reason.
    reasonIcon->setVisible(false);
    panel->addChild(reasonIcon);
    heartGroup = MSSprite::create("HeartShadow.png");
    heartGroup->setPosition(ek::Vec2(568, 603));
    heartGroup->setVisible(false);
    panel->addChild(heartGroup);
    heartShadow = MSSprite::create("Minus3Shadow.png");
    heartShadow->setPosition(ek::Vec2(87, 10));
    heartGroup->addChild(heartShadow);
    heart = MSSprite::create("Heart.png");
    heart->setAnchorPoint(ek::Vec2(0.5f, 0));
    heart->setPosition(ek::Vec2(46, 8));
    heartGroup->addChild(heart);
    face = MSSprite::create("Happy.png");
    face->setPosition(ek::Vec2(70, 61));
    heart->addChild(face);
    minus = MSSprite::create("Minus3.png");
    minus->setPosition(ek::Vec2(90, 36));
    heartGroup->addChild(minus, 5);
    // This sprite only carries the delay that starts the crying. It stands far to the right, so it
    // stays out of sight even when its sequence shows it.
    tearTimer = MSSprite::create("FindDiff_Tear01.png");
    tearTimer->setPosition(ek::Vec2(2250, 63));
    tearTimer->setVisible(false);
    heartGroup->addChild(tearTimer);
    std::vector<ek::SpriteFrame*> frames;
    for (int i = 1; i <= 11; ++i) {
        char name[32];
        // The 0 belongs to the name and is no padding, so frame 10 is FindDiff_Tear010.png.
        std::snprintf(name, sizeof name, "FindDiff_Tear0%d.png", i);
        frames.push_back(getSpriteFrame2(name));
    }
    tears = ek::Animation::createWithSpriteFrames(frames, 0.05f);
    replay = button("Failed_Replay.png", "Replay", 40, ek::Vec2(424, 79));
    // The seconds promised here have to match the bonus that update grants.
    retry = retryButton(ek::Vec2(712, 79), SelectedLevelMode == kModeTime ? "+ 10 Seconds" : "+ 60 Seconds",
                        offer);
    return true;
}

void FindDiff_LevelFailedScreen::ShowPopup(int why) {
    if (why == 8989) why = kOutOfAttempts;
    backdrop->setOpacity(0);
    backdrop->runAction(ek::FadeIn::create(0.2f));
    unfold(title, 0.2f, 0.3f);
    unfold(subtitle, 0.3f, 0.3f);
    PopupItemOpenEffect(replay, 0.9f);
    PopupItemOpenEffect(retry, 0.9f);
    pulse(retry, 1.4f);
    playSound("level fail.mp3");
    if (reason) {
        reason->stopAllActions();
        reason->setOpacity(0);
        reason->setString(MultiLanguage(why == kOutOfTime ? "Out Of Time!" : "Out Of Attempt!"));
        reason->runAction(
            ek::Sequence::create(ek::DelayTime::create(0.5f), ek::CallFunc::create([this] {
                                     reason->runAction(ek::RepeatForever::create(ek::Sequence::create(
                                         ek::FadeIn::create(0.5f), ek::FadeOut::create(0.3f))));
                                 })));
    }
    // Running out of time shows the icon alone; any other reason goes on to the heart.
    if (why == kOutOfTime) {
        reasonIcon->setTexture("OutOfTime_Icon.png");
        reasonIcon->setVisible(true);
        PopupItemOpenEffect(reasonIcon, 0.6f);
        return;
    }
    heartGroup->setVisible(true);
    heartShadow->setScale(0.3f);
    heartShadow->setOpacity(255);
    heartShadow->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), ek::ScaleTo::create(0.2f, 1.0f),
                                                ek::DelayTime::create(0.5f), ek::FadeOut::create(0.3f)));
    minus->setScale(0);
    minus->setOpacity(255);
    minus->setPosition(ek::Vec2(90, 36));
    // Grows from 0.5 to 0.7 s, rests until 1.2 s, then rises by 150 and has faded out at 2.2 s.
    minus->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.5f), ek::ScaleTo::create(0.2f, 1.0f), ek::DelayTime::create(0.5f),
        ek::Spawn::create(ek::MoveBy::create(0.8f, ek::Vec2(0, 150)), ek::FadeOut::create(1.0f))));
    // At 0.7 s the minus has its full size, and just then the face turns sad and the first tear
    // falls.
    tearTimer->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.7f), ek::Show::create(), ek::CallFunc::create([this] {
            face->setTexture("Sad.png");
            addDrops();
            heart->runAction(ek::RepeatForever::create(ek::Sequence::create(
                ek::ScaleTo::create(0.2f, 1.02f, 0.98f), ek::ScaleTo::create(0.2f, 1.0f, 1.0f))));
        })));
}

// Keeps the tears coming by calling itself from the action of the latest one. A tear plays its 11
// frames in 0.55 s, waits 0.4 s, starts the next and stays another 0.15 s, so a new one comes
// about every 0.95 s and two overlap briefly. The chain ends when the nodes are removed.
void FindDiff_LevelFailedScreen::addDrops() {
    MSSprite* tear = MSSprite::create("FindDiff_Tear01.png");
    tear->setPosition(ek::Vec2(45, 63));
    heartGroup->addChild(tear);
    tear->runAction(ek::Sequence::create(ek::Show::create(), ek::Animate::create(tears.get()),
                                         ek::DelayTime::create(0.4f),
                                         ek::CallFunc::create([this] { addDrops(); }),
                                         ek::DelayTime::create(0.15f), ek::RemoveSelf::create()));
}

bool FindDiff_LevelFailedScreen::onTouchesBegan(ek::Touch* touch, ek::Event* event) {
    ScreenFrame::onTouchesBegan(touch, event);
    // The panel's own action is the lock here: while a press waits out its delay, further taps do
    // nothing. After that handOff shuts the dispatcher.
    if (panel->getNumberOfRunningActions() > 0) return true;
    auto later = [this](std::function<void()> action) {
        panel->runAction(
            ek::Sequence::create(ek::DelayTime::create(kButtonDelay), ek::CallFunc::create(action)));
    };
    if (isTapped(this, levelButton, touchPoint, false)) {
        TapEffect(levelButton);
        TapSound();
        later([this] { handOff(levelSelect); });
    } else if (isTapped(this, replay, touchPoint, false)) {
        TapEffect(replay);
        TapSound();
        later([this] { handOff(playScene); });
    } else if (isTapped(this, retry, touchPoint, false)) {
        TapEffect(retry);
        TapSound();
        // Takes no lock, so the other buttons still work if no reward comes. update restarts the
        // level once the store holds this key as true.
        demoClass::showVideoAd("WatchAdsTo60", "");
    }
    return true;
}

void FindDiff_LevelFailedScreen::update(float dt) {
    FindDiffResultFrame::update(dt);
    ek::Settings& settings = ek::Settings::getInstance();
    if (!settings.getBoolForKey("WatchAdsTo60")) return;
    // Cleared and flushed before the restart, so one video pays once, even if the run ends right
    // after.
    settings.setBoolForKey("WatchAdsTo60", false);
    settings.flush();
    const int bonus = SelectedLevelMode == kModeTime ? 10 : 60;
    WatchAdsSecond = bonus;
    VideoAdsSecondTimerMode = bonus;
    // Changes the scene without handOff, so no full-screen ad follows the video.
    if (ek::Scene* scene = playScene()) ek::Director::getInstance()->replaceScene(scene);
}

// --- against the computer ---

FindDiff_LvlCmpltComputerMode* FindDiff_LvlCmpltComputerMode::create() {
    return ek::createWithInit<FindDiff_LvlCmpltComputerMode>();
}

bool FindDiff_LvlCmpltComputerMode::init() {
    if (!initFrame(true)) return false;
    title = boldLabel(panel, "You Won!", kFont, 70, ek::Vec2(338, 80), ek::Vec2(568, 373), kWhite, 0);
    if (title) title->setAnchorPoint(ek::Vec2(0.5f, 0));
    subtitle = boldLabel(panel, levelLine("Level", "Completed"), kFont, 30, ek::Vec2(338, 40),
                              ek::Vec2(568, 355), kWhite, 0);
    if (subtitle) subtitle->setAnchorPoint(ek::Vec2(0.5f, 1));
    playerIcon = MSSprite::create("ComputerComplete_Icon_2.png");
    playerIcon->setPosition(ek::Vec2(378, 250));
    panel->addChild(playerIcon);
    playerCrown = MSSprite::create("ComputerComplete_Crown.png");
    playerCrown->setPosition(ek::Vec2(20, 163));
    playerCrown->setVisible(false);
    playerIcon->addChild(playerCrown);
    computerIcon = MSSprite::create("ComputerComplete_Icon_1.png");
    computerIcon->setPosition(ek::Vec2(758, 250));
    panel->addChild(computerIcon);
    computerCrown = MSSprite::create("ComputerComplete_Crown.png");
    computerCrown->setPosition(ek::Vec2(150, 161));
    computerCrown->setFlippedX(true);
    computerCrown->setVisible(false);
    computerIcon->addChild(computerCrown);
    versus = boldLabel(panel, "VS", kFont, 60, ek::Vec2(70, 35), ek::Vec2(568, 240), kWhite, 0);
    score = boldLabel(panel, "5-3", kFont, 60, ek::Vec2(90, 35), ek::Vec2(568, 200),
                           ek::Color4B(65, 67, 83, 255), 0);
    if (score) {
        MSSprite* strip = MSSprite::create("StripBackComputer.png");
        strip->setPosition(ek::Vec2(40, 19));
        score->addChild(strip, -1);
    }
    addStarBar(ek::Vec2(578, 475));
    next = button("LevelComplete_Next.png", "Next Level", 40, ek::Vec2(712, 79));
    replay = button("LevelComplete_Retry.png", "Replay", 40, ek::Vec2(424, 79));
    retry = retryButton(ek::Vec2(568, 219), "+ 60 Seconds", offer);
    retry->setVisible(false);
    pulse(retry, 0);
    return true;
}

// The screen has to be a child of the HUD already, as the counts and lives are read from the
// parent. Without it the parts still unfold, but no result is decided or booked.
void FindDiff_LvlCmpltComputerMode::ShowPopup() {
    backdrop->setOpacity(0);
    backdrop->runAction(ek::FadeIn::create(0.2f));
    unfold(title, 0.2f, 0.5f);
    unfold(subtitle, 0.4f, 0.5f);
    PopupItemOpenEffect(playerIcon, 0.6f);
    PopupItemOpenEffect(computerIcon, 0.6f);
    PopupItemOpenEffect(versus, 0.65f);
    PopupItemOpenEffect(score, 0.65f);
    PopupItemOpenEffect(starBack, 0.7f);
    PopupItemOpenEffect(replay, 0.8f);
    PopupItemOpenEffect(next, 0.8f);
    PopupItemOpenEffect(retry, 0.8f);
    auto* hud = dynamic_cast<FindDiff_TopPanel*>(getParent());
    if (!hud) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d-%d", hud->getPlayerCount(), hud->getComputerCount());
    if (score) score->setString(text);
    // A tie counts as lost, and so does any lead with no lives left: 5-3 wins with one life and
    // loses with none.
    won = hud->getLifeCount() != 0 && hud->getPlayerCount() > hud->getComputerCount();
    if (won) {
        if (!bookFindDiffWin()) {
            next->setPosition(kParked);
            replay->setPositionX(568);
        }
        addStarRewardSecond(100);
        playSound("level complete.mp3");
        playerCrown->setVisible(true);
        if (title) title->setString(MultiLanguage("You Won!"));
        return;
    }
    retry->setVisible(true);
    playSound("level fail.mp3");
    computerCrown->setVisible(true);
    if (title) title->setString(MultiLanguage("You Lost!"));
    // The dimming is also the lock, since the touch handler takes Next only at opacity 255. The
    // label is a child and is dimmed separately.
    next->setOpacity(150);
    for (ek::Node* child : next->getChildren()) child->setOpacity(150);
    if (subtitle) subtitle->setString(levelLine("Level", "Failed"));
}

bool FindDiff_LvlCmpltComputerMode::onTouchesBegan(ek::Touch* touch, ek::Event* event) {
    ScreenFrame::onTouchesBegan(touch, event);
    // Next is closed by its opacity after a loss, and by its parked position after a win with no
    // further level to offer.
    const bool nextOpen = next->getOpacity() == 255 && next->getPosition() != kParked;
    if (nextOpen && isTapped(this, next, touchPoint, false)) {
        ++SelectedLevel;
        pressFirst({{next, [this] {
                         // Past level 25 the level select opens directly, without the ad and
                         // overlay of handOff.
                         if (SelectedLevel > 25) {
                             if (ek::Scene* scene = levelSelect())
                                 ek::Director::getInstance()->replaceScene(scene);
                             return;
                         }
                         SelectedLevelMode =
                             getModeInLevel(kStandardChapters, SelectedChapter, SelectedLevel);
                         handOff(playScene);
                     }}});
        return true;
    }
    if (pressFirst(
            {{levelButton, [this] { handOff(levelSelect); }}, {replay, [this] { handOff(playScene); }}})) {
        return true;
    }
    // Retry is hidden after a win, and a tap on its place must not start a video then.
    if (retry->isVisible() && isTapped(this, retry, touchPoint, false)) {
        TapEffect(retry);
        TapSound();
        demoClass::showVideoAd("WatchAdsFor60Seconds", "");
    }
    return true;
}

void FindDiff_LvlCmpltComputerMode::update(float dt) {
    ek::Settings& settings = ek::Settings::getInstance();
    // The key differs from the failed screen's, so a reward is taken up by the screen that asked
    // for it. The bonus is 60 s whatever the mode, as the button says.
    if (settings.getBoolForKey("WatchAdsFor60Seconds")) {
        settings.setBoolForKey("WatchAdsFor60Seconds", false);
        settings.flush();
        WatchAdsSecond = 60;
        VideoAdsSecondTimerMode = 60;
        if (ek::Scene* scene = playScene()) ek::Director::getInstance()->replaceScene(scene);
        return;
    }
    FindDiffResultFrame::update(dt);
}
