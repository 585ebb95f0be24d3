/*
 * Runs one level of a word game in which letters on a wheel are joined by dragging and matching
 * words open rows of boxes. init loads the level, sizes the grid, places the boxes and then builds
 * the controls, an order the later steps depend on. A drag collects letter indexes in selection,
 * link pictures in lines and text in wordLabel, and checkWord judges that text on release. A found
 * word is blanked in levelWords and saved, and the level ends when all entries are blank. Hints
 * arrive separately, through stored flags that update polls. Running actions on mainLayer block
 * touches.
 */
#include "minigames/wordpuzzle/WordPlayArea.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/CustomActions.h"
#include "core/Effects.h"
#include "core/MSSprite.h"
#include "core/MiniGameKit.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/LoadingScreen.h"
#include "minigames/hub/AlertMsgCommon.h"
#include "minigames/wordpuzzle/ExtraWords.h"
#include "minigames/wordpuzzle/WorldDictionaryClass.h"
#include "minigames/wordpuzzle/WorldLevelComplete.h"
#include "minigames/wordpuzzle/World_LS.h"
#include "platform/Seams.h"
#include "promotion/GreatJob.h"
#include "promotion/LocalAds.h"
#include "promotion/VideoBallon.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "storage/Settings.h"

namespace {

// Distances between box centres in gridHolder's own space, before layoutGrid scales the holder.
constexpr float kBoxPitch = 82.0f;
constexpr float kRowPitch = 101.0f;
constexpr float kLineLength = 161.0f;  // "World_line.png" at scale 1
// Far outside the screen: a button or layer put here can't be tapped, yet its pointer stays valid
// for the touch code.
const ek::Vec2 kParked(100000, 100000);
const ek::Vec2 kDisplayCentre(384, 496.5f);

// Slot points of the wheel picture, y measured downward, letter 0 first.
const float kSlots[6][8][2] = {
    {{77, 110}, {307, 110}, {192, 333}},
    {{192, 50}, {333, 191}, {192, 333}, {50, 191}},
    {{192, 50}, {325, 141}, {284, 299}, {100, 299}, {59, 141}},
    {{192, 50}, {316, 135}, {311, 265}, {192, 332}, {73, 265}, {61, 135}},
    {{100, 85}, {223, 55}, {318, 127}, {318, 249}, {218, 332}, {100, 299}, {50, 192}},
    {{104, 80}, {207, 50}, {302, 100}, {333, 204}, {279, 296}, {177, 330}, {82, 279}, {50, 176}},
};

ek::Settings& store() {
    return ek::Settings::getInstance();
}

bool contains(const std::vector<std::string>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Clears all possible word slots rather than those of the current level, so nothing is left over
// when the previous level had more words.
void deleteFoundWordKeys() {
    for (int i = 0; i < WordMaxLevelWords; ++i)
        store().deleteValueForKey(ek::formatString(wordkeys::FoundWord, i));
    store().flush();
}

// A null node counts as not idle, so a caller can test a button and tap it in one condition.
bool idle(ek::Node* node) {
    return node && node->getNumberOfRunningActions() == 0;
}

}  // namespace

ek::Scene* WordPlayArea::createScene() {
    return sceneWithOwnHouseAds(create());
}

WordPlayArea* WordPlayArea::create() {
    return ek::createWithInit<WordPlayArea>();
}

// Turns a table point into the wheel's upward y axis and shifts it by 14.5. The first table row
// belongs to WordMinLetters: its letter 0 at (77, 110) becomes (91.5, 287.5). letters must lie
// within the six rows and i below letters, as neither is checked.
ek::Vec2 WordPlayArea::wheelSlot(int letters, int i) {
    const float* slot = kSlots[letters - WordMinLetters][i];
    return ek::Vec2(slot[0] + 14.5f, 412.0f - slot[1] - 14.5f);
}

bool WordPlayArea::init() {
    if (!ek::Layer::init()) return false;

    // Saved words are stored by row number alone, so those of another level would open the wrong
    // rows here. This must happen before placeBoxes reads them; returning to the same level keeps
    // its progress.
    if (store().getIntegerForKey(wordkeys::RunningLevel) != WorldWhichLevel) deleteFoundWordKeys();
    store().setIntegerForKey(wordkeys::RunningLevel, WorldWhichLevel);
    store().flush();

    _touchListener = ek::EventListenerTouchOneByOne::create();
    _touchListener->onTouchBegan = [this](ek::Touch* t, ek::Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](ek::Touch* t, ek::Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](ek::Touch* t, ek::Event* e) { onTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](ek::Touch* t, ek::Event* e) { onTouchCancelled(t, e); };
    ek::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _touchListener.get(), this);
    _keyListener = addIgnoredKeys(this, false);

    mainLayer = ek::Layer::create();
    addChild(mainLayer, 0, "MainLayer");
    // This delay does nothing visible: it makes isBusy true, so touches are ignored during the
    // first second. The key listener is switched on after the same time.
    mainLayer->runAction(ek::DelayTime::create(1.0f));
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                   ek::CallFunc::create([this] { EnabledKeyBack(); })));

    WorldSubLevel = store().getIntegerForKey(wordkeys::SelectedSubLevel);
    WorldWhichView = store().getIntegerForKey(wordkeys::SelectedView);
    // Ten sub-levels per view give one running colour number: sub-level 3 in view 2 asks for 2 *
    // 10 + 3 + 1 = 24.
    theme = wordThemeColour(WorldSubLevel + WorldWhichView * 10 + 1);

    bonusList = loadBonusWords();

    createSprite2(this, "WorldBG.png", ek::Vec2(568, 320), -1, 0);
    MSSprite* plate = createSprite2(this, "World_level_name_bg.png", ek::Vec2(568, 640), -1, 0);
    plate->setAnchorPoint(ek::Vec2(0.5f, 1.0f));
    const ek::Size plateSize = plate->getContentSize();
    createLabelTTF(plate, ek::formatString("%s %d", MultiLanguage("LEVEL").c_str(), WorldWhichLevel), "", 50,
                   ek::Vec2(220, 50), ek::Vec2(plateSize.width / 2, plateSize.height / 2 + 15),
                   ek::Color4B(246, 204, 150, 255), 0);

    // At 201 the grid lies just above the dimmer's 200, so the boxes stay bright while the player
    // picks one in tap-hint mode.
    gridHolder = createSprite2(this, "World_Box2.png", ek::Vec2(314, 255), -1, 201);
    dimmer = SC9Sprite::create("Sc9_Complete_PopupBg.png");
    dimmer->setScale9PrefSize(ek::Size(1536, 844.8f), 0, 0, 0, 0);
    dimmer->setPosition(568, 320);
    dimmer->setVisible(false);
    addChild(dimmer, 200);

    // layoutGrid needs the loaded words, and placeBoxes needs the line counts and limit it settles
    // on. startTutorial comes after buildButtons because it moves buttons that must already exist.
    level = loadWordLevel(WorldWhichLevel);
    layoutGrid();
    placeBoxes();
    buildWheel();
    buildDisplay();
    buildButtons();
    startTutorial();
    buildHelp();

    scheduleUpdate();
    ScalePosExactFit(this);
    if (VideoBallon* balloon = VideoBallon::create()) {
        addChild(balloon, 100);
        setObjectPos(this, balloon);
    }
    demoClass::sendGameAnalytics("NE_Minigame_WordP_PlayArea", 0);
    // Done last, when the members that update and the touch handlers use have been built, since
    // the layer still lives until the scene changes.
    if (!level.valid) refuseLevel();
    return true;
}

void WordPlayArea::refuseLevel() {
    // Not completed: that wrote progress for a level nobody played. Back to the level select instead.
    ek::log("Word level %d cannot be played, back to the level select", WorldWhichLevel);
    // levelDone stops new touches and drags, and _levelEndRan keeps checkWord from starting the
    // normal level end while the scene change is pending.
    levelDone = true;
    _levelEndRan = true;
    // The change waits in an action because init is still running and this layer isn't in a
    // running scene yet; popping now would remove some other scene.
    runAction(ek::CallFunc::create([] {
        ek::Director* director = ek::Director::getInstance();
        // With another scene beneath, popping returns to it. If this is the lone scene, a level
        // select is created to take its place.
        if (director->getSceneCount() > 1) {
            director->popScene();
        } else if (ek::Scene* select = World_LS::createScene()) {
            director->replaceScene(select);
        }
    }));
}

// Finds a line limit that fits the words into at most five lines, then scales the holder to suit.
// Up to five words get a line each and finish in the first round. Six or more are packed in order,
// and lineLimit grows by one letter per round until fewer than six lines remain. The results stay
// in the members for placeBoxes.
void WordPlayArea::layoutGrid() {
    const int words = static_cast<int>(level.words.size());
    for (;;) {
        int onLine = 0;
        lineCount = 0;
        longestLine = 0;
        // A starting value for the minimum below. With no words it stays 20, so checkWord turns
        // down shorter input.
        shortestWord = 20;
        levelWords.clear();
        for (int k = 0; k < words; ++k) {
            const int length = static_cast<int>(level.words[k].size());
            lineCount += 1;
            // A word that fits joins the current line, which takes back the line counted just
            // above. With a limit of 7, lengths 3, 4, 3, 5, 4, 4 give lines of 7, 3, 5, 4 and 4
            // letters. Gaps between words aren't counted.
            if (words >= 6 && k > 0) {
                if (onLine + length > lineLimit)
                    onLine = 0;
                else
                    lineCount -= 1;
            }
            onLine += length;
            // With five words or fewer onLine is never reset, so this becomes the sum of all
            // lengths; placeBoxes centres such rows without using it.
            longestLine = std::max(longestLine, onLine);
            shortestWord = std::min(shortestWord, length);
            levelWords.push_back(level.words[k]);
        }
        float scale = 1.0f;
        if (lineCount >= 4) {
            // The tighter of height and width wins. Five lines ask for 4 / 5 = 0.8; a limit of 9
            // asks for 7 / 9 = 0.78 and is used instead, while a limit of 8 asks for 0.875 and
            // changes nothing.
            scale = 4.0f / static_cast<float>(lineCount);
            const float byLimit = 7.0f / static_cast<float>(lineLimit);
            if (lineLimit > 7 && byLimit < scale) scale = byLimit;
        } else if (lineCount == 2) {
            scale = 1.2f;
        }
        gridHolder->setScale(scale);
        if (lineCount < 6) break;
        ++lineLimit;
    }
}

// Creates a blank and a hidden letter box for each letter and reopens rows saved earlier. rows[k]
// and levelWords[k] describe the same word, and checkWord and openRow rely on that shared index.
void WordPlayArea::placeBoxes() {
    const int words = static_cast<int>(levelWords.size());
    // The division drops the remainder. Four lines start at 202 + 203 - 50.5 = 354.5 and five at
    // 202 + 203 = 405, which centres both on y 203.
    float y = static_cast<float>(lineCount / 2) * kRowPitch + 203.0f;
    if (lineCount < 5) y -= 50.5f;
    // Left start for packed lines in a width of 720: a longest line of 7 letters gives (720 - 615)
    // / 2 + 41 = 93.5.
    const float start = (720.0f - (kBoxPitch * static_cast<float>(longestLine) + 41.0f)) / 2.0f + 41.0f;
    float x = start;
    int onLine = 0;
    rows.assign(words, {});
    for (int k = 0; k < words; ++k) {
        const std::string& word = levelWords[k];
        const int length = static_cast<int>(word.size());
        if (words <= 5) {
            const int half = length / 2;
            // Short lists centre each word around 360. Five letters start at 360 - 164 = 196 with
            // the third box on 360; four start at 360 - 124 = 236, with the middle falling between
            // the second and third boxes.
            x = (length % 2) ? 360.0f - kBoxPitch * half : 360.0f - (kBoxPitch * half - 40.0f);
            if (k > 0) y -= kRowPitch;
        } else if (k > 0) {
            // This has to wrap exactly as layoutGrid did, because y and the holder's scale were
            // worked out from its line count.
            if (onLine + length > lineLimit) {
                x = start;
                y -= kRowPitch;
                onLine = 0;
            } else {
                // Half a box of extra space separates two words on the same line.
                x += 41.0f;
            }
        }
        for (int j = 0; j < length; ++j) {
            const ek::Vec2 point(x, y);
            // The blank stays visible as the empty field; the coloured box above it is hidden
            // until its letter is uncovered.
            createSprite2(gridHolder, "word_blank.png", point, -1, 100);
            MSSprite* box = createSprite2(gridHolder, "word_box.png", point, 0, 250);
            box->setColor(theme);
            box->setVisible(false);
            const ek::Size size = box->getContentSize();
            ek::Label* letter =
                createLabelTTF(box, std::string(1, word[j]), "", 60, ek::Vec2(60, 60),
                               ek::Vec2(size.width / 2, size.height / 2 + 3), ek::Color4B::WHITE, 0);
            letter->setTag(0);
            rows[k].push_back(box);
            x += kBoxPitch;
            if (words > 5) ++onLine;
        }
        // A saved word reopens its row without animation. Blanking its levelWords entry marks it
        // as found, which both the matching and the level-end test in checkWord expect.
        const std::string stored = store().getStringForKey(ek::formatString(wordkeys::FoundWord, k));
        if (!stored.empty()) {
            for (MSSprite* box : rows[k]) {
                box->setVisible(true);
                box->setTag(kUncovered);
            }
            if (!contains(foundWords, stored)) foundWords.push_back(stored);
            levelWords[k].clear();
        }
    }
}

// Index i means the same letter in highlights, letterLabels and level.letters, and selection
// stores these indexes. Nodes may move on the wheel, but the lists must keep their order.
void WordPlayArea::buildWheel() {
    wheel = createSprite2(this, "World_ellipse.png", ek::Vec2(874, 272.62f), -1, 0);
    const int n = static_cast<int>(level.letters.size());
    // From seven letters on the slots lie closer together, so the letters and their highlights
    // shrink.
    const float scale = n >= 7 ? 0.89f : 1.0f;
    for (int i = 0; i < n; ++i) {
        const ek::Vec2 slot = wheelSlot(n, i);
        // The highlight also serves as the letter's touch area and state: tag 0 means free,
        // kUncovered means already in the drag. It is hit by bounding box even while invisible.
        MSSprite* highlight = createSprite2(wheel, "word_select.png", slot, 0, 100);
        highlight->setScale(scale);
        highlight->setVisible(false);
        highlight->setColor(theme);
        highlights.push_back(highlight);
        const std::string letter(1, level.letters[i]);
        ek::Label* label =
            createLabelTTF(wheel, letter, "", 80, ek::Vec2(80, 80), slot, ek::Color4B::BLACK, 0);
        label->setName(letter);
        label->setScale(scale);
        label->setLocalZOrder(100);
        label->setTag(0);
        letterLabels.push_back(label);
    }
}

void WordPlayArea::buildDisplay() {
    display = ek::Layer::create();
    addChild(display, 200);
    leftCap = createSprite2(display, "word_box1.png", kDisplayCentre, -1, 0);
    // The left cap hangs by its right edge and the right cap by its left edge, so layoutDisplay
    // can set the two seams directly and the caps extend outward.
    leftCap->setAnchorPoint(ek::Vec2(1.0f, 0.5f));
    rightCap = createSprite2(display, "word_box2.png", kDisplayCentre, -1, 0);
    rightCap->setAnchorPoint(ek::Vec2(0.0f, 0.5f));
    middlePiece = createSprite2(display, "word_box3.png", kDisplayCentre, -1, 0);
    middlePiece->setScaleX(0.0f);
    for (MSSprite* piece : {leftCap, rightCap, middlePiece}) piece->setColor(theme);
    leftCap->setVisible(false);
    rightCap->setVisible(false);
    wordLabel = createLabelTTF(display, "", "", 40, ek::Vec2(250, 40), ek::Vec2(384.56f, 496.5f),
                               ek::Color4B::WHITE, 0);
    wordLabel->setTag(0);
}

void WordPlayArea::buildButtons() {
    auto button = [this](const char* file, ek::Vec2 position, int z) {
        return createSprite2(this, file, position, -1, z);
    };
    backButton = button("World_btn_back.png", ek::Vec2(50, 590), 0);
    helpButton = button("World_HintBTN.png", ek::Vec2(138, 590), 0);
    shuffleButton = button("World_btn_safal.png", ek::Vec2(881, 585), 0);
    hintButton = button("World_btn_hint1_2.png", ek::Vec2(981, 585), 0);
    bonusButton = button("World_btn_extra.png", ek::Vec2(1081, 585), 0);
    // The next two buttons start out parked; their branches in onTouchBegan stay out of reach for
    // as long as they remain there.
    tapHintButton = button("World_btn_hint2_2.png", kParked, 200);
    definitionsButton = button("World_btn_extra.png", kParked, 0);
    for (MSSprite* withVideo : {hintButton, tapHintButton}) {
        const ek::Size size = withVideo->getContentSize();
        MSSprite* badge = createSprite2(withVideo, "CMN_WatchAdSmall.png",
                                        ek::Vec2(size.width - 22, size.height - 25), -1, 0);
        AdjustScale1(badge, 42);
        addVideoButtonEffect(badge);
    }
}

void WordPlayArea::startTutorial() {
    if (WorldWhichLevel != 1 || store().getBoolForKey(wordkeys::TutorialShown)) return;
    // Removes what could distract from the first drag. endTutorial doesn't bring these buttons
    // back, so they stay away while this layer lives.
    for (MSSprite* away : {shuffleButton, hintButton, tapHintButton, bonusButton}) away->setPosition(kParked);
    tutorialRunning = true;
    // Saved at the start, so a player who leaves halfway won't get the tutorial again.
    store().setBoolForKey(wordkeys::TutorialShown, true);
    store().flush();
    hand = createSprite2(this, "World_hand.png", ek::Vec2(1007, 277), -1, 1000);
    hand->setOpacity(0);
    // The hand glides over three points, fades out and jumps back unseen. A round takes 3.2 s
    // without the frame steps, and it repeats until endTutorial stops it.
    hand->runAction(ek::RepeatForever::create(ek::Sequence::create(
        ek::DelayTime::create(1.0f), ek::FadeIn::create(0.1f), ek::MoveTo::create(0.5f, ek::Vec2(809, 269)),
        ek::MoveTo::create(0.5f, ek::Vec2(909, 101)), ek::FadeOut::create(0.1f),
        ek::Place::create(ek::Vec2(1007, 277)), ek::DelayTime::create(1.0f), ek::FadeIn::create(0.1f))));
}

// The help layer is built once and then shown or hidden by position alone: (0, 0) is shown,
// anything else hidden.
void WordPlayArea::buildHelp() {
    helpLayer = ek::Layer::create();
    helpLayer->setPosition(kParked);
    addChild(helpLayer, 1000);
    SC9Sprite* back = SC9Sprite::create("Sc9_Complete_PopupBg.png");
    back->setScale9PrefSize(ek::Size(1536, 844.8f), 0, 0, 0, 0);
    back->setPosition(568, 320);
    helpLayer->addChild(back);
    createSprite2(helpLayer, "World_HintIMG.png", ek::Vec2(568, 320), -1, 0);
    helpClose = createSprite2(helpLayer, "CTD_Share_Close.png", ek::Vec2(845, 582), -1, 0);
}

void WordPlayArea::EnabledKeyBack() {
    _keyListener->setEnabled(true);
}

// The wait lets the button effect play, and since it runs on mainLayer, further touches are
// ignored meanwhile.
void WordPlayArea::CloseHelpPopup() {
    mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f), ek::CallFunc::create([this] {
                                                  helpLayer->setPosition(ek::Vec2(20000, 20000));
                                              })));
}

// mainLayer is used as a timer: delays and callbacks run on it, and while one is pending the touch
// handlers stand back.
bool WordPlayArea::isBusy() const {
    return mainLayer->getNumberOfRunningActions() > 0;
}
bool WordPlayArea::hasPopup() const {
    return getChildByTag(kPopupTag) != nullptr;
}
bool WordPlayArea::isHelpShown() const {
    // An exact comparison works because the layer is opened with literally this position.
    return helpLayer->getPosition() == ek::Vec2(0, 0);
}

// Goes by tag, not visibility, because the tag is set at once when a box is uncovered, before its
// animation has finished.
bool WordPlayArea::hasHiddenBox() const {
    for (const auto& row : rows)
        for (MSSprite* box : row)
            if (box->getTag() != kUncovered) return true;
    return false;
}

// --- touches ---

bool WordPlayArea::onTouchBegan(ek::Touch* touch, ek::Event*) {
    // The touch is claimed even when it is ignored, so its later move and end events still come
    // here and have to make their own checks.
    if (hasPopup() || levelDone || isBusy()) return true;
    const ek::Vec2 point = convertTouchToNodeSpace(touch);
    if (isHelpShown()) {
        // The touch is converted through world space into the help layer's own space, where the
        // close button's position is given.
        if (isTapped(this, helpClose, helpLayer->convertToNodeSpace(convertToWorldSpace(point)), false)) {
            ButtonSound();
            TapEffect2(helpClose);
            CloseHelpPopup();
        }
        return true;
    }
    if (idle(helpButton) && isTapped(this, helpButton, point, false)) {
        TapEffect2(helpButton);
        ButtonSound();
        // The help appears after 0.3 s, and the further 0.5 s of delay keeps an impatient second
        // tap from reaching its close button at once.
        mainLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f), ek::CallFunc::create([this] {
                                                      helpLayer->setPosition(ek::Vec2(0, 0));
                                                  }),
                                                  ek::DelayTime::create(0.5f)));
        return true;
    }
    if (!tapHintMode) {
        if (isTapped(this, backButton, point, false)) {
            ButtonSound();
            TapEffect2(backButton);
            leave();
        } else if (isTapped(this, definitionsButton, point, false)) {
            ButtonSound();
            TapEffect2(definitionsButton);
            if (WorldDictionaryClass* popup = WorldDictionaryClass::create()) {
                // The tag makes hasPopup true, which blocks the play area until the popup is gone.
                addChild(popup, kPopupTag, kPopupTag);
                popup->setPosition(0, 1024);
                popup->runAction(ek::EaseBackOut::create(ek::MoveTo::create(0.5f, ek::Vec2(0, 0))));
                popup->setWords(foundWords);
            }
        } else if (idle(shuffleButton) && isTapped(this, shuffleButton, point, false)) {
            ButtonSound();
            TapEffect2(shuffleButton);
            shuffleWheel();
        } else if (isTapped(this, hintButton, point, false) ||
                   (idle(tapHintButton) && isTapped(this, tapHintButton, point, false))) {
            // One branch serves both hint buttons; a touch that isn't on hintButton must have hit
            // tapHintButton.
            const bool tapHint = !isTapped(this, hintButton, point, false);
            TapEffect2(tapHint ? tapHintButton : hintButton);
            ButtonSound();
            // Checked before the video is offered, so nobody watches one when there is no letter
            // left to uncover.
            if (!hasHiddenBox()) {
                if (AlertMsgCommon* alert = AlertMsgCommon::create()) {
                    addChild(alert, 1000, kHintAlertTag);
                    alert->SetTextName("No Space For Hint!", false, 0, false, false);
                    setObjectPos(this, alert);
                    alert->setGlobalZOrder(11);
                    applyGlobalZOrderToChildren(alert);
                }
            } else {
                // Nothing is uncovered here. The reward comes later, when update finds the flag of
                // the same key set.
                demoClass::showVideoAd(tapHint ? wordkeys::TapHintVideo : wordkeys::HintVideo, "");
            }
        } else if (isTapped(this, bonusButton, point, false)) {
            ButtonSound();
            TapEffect2(bonusButton);
            if (ExtraWords* popup = ExtraWords::create()) {
                addChild(popup, kPopupTag, kPopupTag);
                popup->setWords(foundBonusWords);
            }
        }
    } else {
        uncoverAt(gridHolder->convertToNodeSpace(convertToWorldSpace(point)));
        // A miss leaves tap-hint mode on, and the touch ends here. A hit has just switched the
        // mode off, and the touch goes on to the wheel test below.
        if (tapHintMode) return true;
    }

    // Drag start.
    lines.clear();
    const ek::Vec2 onWheel = wheel->convertToNodeSpace(convertToWorldSpace(point));
    for (int i = 0; i < static_cast<int>(highlights.size()); ++i) {
        MSSprite* highlight = highlights[i];
        if (!highlight->getBoundingBox().containsPoint(onWheel)) continue;
        // While wordLabel still runs resetDisplay's half-second wait, no drag may start: the
        // delayed clearing would wipe the new word.
        if (highlight->getTag() == kUncovered || !idle(wordLabel)) continue;
        // In the tutorial a drag has to start at letter 1.
        if (tutorialRunning && i != 1) break;
        playSound("letter_select_1.mp3");
        wordLabel->setString("");
        wordLabel->setVisible(true);
        highlight->setVisible(true);
        highlight->setTag(kUncovered);
        letterLabels[i]->setTextColor(ek::Color4B::WHITE);
        startLine(i);
        selection.push_back(i);
        // Called after startLine, since it aims the last entry of lines; here it stretches the new
        // line from the letter's centre to the finger.
        aimLiveLine(onWheel);
        wordLabel->setString(wordLabel->getString() + level.letters[i]);
        leftCap->setVisible(true);
        rightCap->setVisible(true);
    }
    return true;
}

// Adds the live line, which starts at a letter and follows the finger. During a drag there is one
// line per selected letter: the earlier ones are fixed links and the last one is live.
void WordPlayArea::startLine(int letter) {
    ek::Sprite* line = createSprite2(wheel, "World_line.png", highlights[letter]->getPosition(), -1, 0);
    // Anchored at the top edge, so scaling and turning leave the end on the letter in place.
    line->setAnchorPoint(ek::Vec2(0.5f, 1.0f));
    line->setScaleY(0.0f);
    line->setColor(theme);
    lines.emplace_back(line);
    _lineStart = line->getPosition();
}

void WordPlayArea::aimLiveLine(ek::Vec2 point) {
    if (lines.empty()) return;
    ek::Sprite* line = lines.back().get();
    const ek::Vec2 from = line->getPosition();
    // At rotation 0 the picture hangs straight down and positive rotation turns clockwise. A
    // finger straight below gives -90 degrees and rotation 0; one to the right gives 0 degrees and
    // rotation -90. A distance of 80.5 gives scale 0.5.
    const float degrees = std::atan2(point.y - from.y, point.x - from.x) * 180.0f / 3.14159265358979f;
    line->setRotation(-degrees - 90.0f);
    line->setScaleY(from.distance(point) / kLineLength);
}

void WordPlayArea::onTouchMoved(ek::Touch* touch, ek::Event*) {
    if (isBusy() || hasPopup() || isHelpShown() || levelDone) return;
    const ek::Vec2 onWheel = wheel->convertToNodeSpace(touch->getLocation());
    aimLiveLine(onWheel);
    for (int i = 0; i < static_cast<int>(highlights.size()); ++i) {
        MSSprite* highlight = highlights[i];
        if (!highlight->getBoundingBox().containsPoint(onWheel)) continue;
        const std::size_t count = selection.size();
        // Going back to the letter before last undoes the last one. Other letters already in the
        // drag match neither branch, so no letter is used twice.
        if (highlight->getTag() == kUncovered && count >= 2 && selection[count - 2] == i) {
            playSound("letter_select_1.mp3");
            const int last = selection.back();
            highlights[last]->setTag(0);
            highlights[last]->setVisible(false);
            letterLabels[last]->setTextColor(ek::Color4B::BLACK);
            selection.pop_back();
            // Two lines go: the live one and the link to the dropped letter. Moving from C back to
            // B in A, B, C leaves the link A to B, and startLine then adds a new live line at B.
            for (int drop = 0; drop < 2 && !lines.empty(); ++drop) {
                lines.back()->removeFromParent();
                lines.pop_back();
            }
            startLine(i);
            std::string word = wordLabel->getString();
            if (!word.empty()) word.pop_back();
            // An empty lines list means the drag didn't begin on a letter, so passing over the
            // wheel selects nothing.
            wordLabel->setString(word);
        } else if (!lines.empty() && highlight->getTag() != kUncovered) {
            playSound("letter_select_1.mp3");
            highlight->setVisible(true);
            letterLabels[i]->setTextColor(ek::Color4B::WHITE);
            // Fixes the live line to the letter's centre. This must come before startLine, after
            // which the new line would be the one aimed.
            aimLiveLine(highlight->getPosition());
            highlight->setTag(kUncovered);
            startLine(i);
            selection.push_back(i);
            wordLabel->setString(wordLabel->getString() + level.letters[i]);
        }
    }
    layoutDisplay();
}

// Also runs when a button is released without a drag; checkWord handles that case by stopping at
// its empty lines list.
void WordPlayArea::onTouchEnded(ek::Touch*, ek::Event*) {
    if (isBusy() || hasPopup() || isHelpShown()) return;
    checkWord(false);
}

void WordPlayArea::onTouchCancelled(ek::Touch*, ek::Event*) {
    ek::log("onTouchCancelled");
    if (hasPopup()) return;
    // A cancelled touch was taken away from the player: its drag is dropped unchecked.
    if (lines.empty()) return;
    clearDrag();
    resetDisplay();
}

void WordPlayArea::layoutDisplay() {
    const int length = static_cast<int>(wordLabel->getString().size());
    // Closes both seams at 384. With no letters the formulas below would give 403 and 365 and the
    // caps would cross.
    if (length < 2) {
        leftCap->setPositionX(384);
        rightCap->setPositionX(384);
        middlePiece->setScale(0.0f, 1.0f);
        return;
    }
    // Each letter adds 38 units of width. Four letters put the seams at 327 and 441, a gap of 114,
    // which the middle piece fills at scale 3.
    leftCap->setPositionX(403.0f - 19.0f * length);
    rightCap->setPositionX(365.0f + 19.0f * length);
    middlePiece->setScale(static_cast<float>(length - 1), 1.0f);
}

// Leaves the word readable for half a second before it is cleared. The running action also holds
// back the next drag, as onTouchBegan requires wordLabel to be idle.
void WordPlayArea::resetDisplay() {
    wordLabel->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), StringChangeAction::create(""),
                                              ek::CallFunc::create([this] {
                                                  for (MSSprite* cap : {leftCap, rightCap}) {
                                                      cap->setPosition(kDisplayCentre);
                                                      cap->setVisible(false);
                                                  }
                                                  middlePiece->setScale(0.0f);
                                              })));
}

void WordPlayArea::pulseDisplay() {
    display->runAction(
        ek::Sequence::create(ek::ScaleTo::create(0.1f, 1.2f), ek::ScaleTo::create(0.1f, 1.0f)));
    resetDisplay();
}

void WordPlayArea::showRepeatBanner() {
    MSSprite* banner = createSprite2(this, "World_same_word_bg.png", ek::Vec2(568, 320), -1, 2000);
    banner->setColor(theme);
    const ek::Size size = banner->getContentSize();
    ek::Label* text = createLabelTTF(banner, "You have already found this word!", "", 55, ek::Vec2(640, 55),
                                     ek::Vec2(size.width / 2, size.height / 2), ek::Color4B::WHITE, 0);
    text->setTag(0);
    banner->setScaleY(0.0f);
    // The banner opens, waits and removes itself within about a second, and it doesn't block
    // touches.
    banner->runAction(ek::Sequence::create(ek::EaseBackOut::create(ek::ScaleTo::create(0.5f, 1.0f, 1.0f)),
                                           ek::DelayTime::create(0.5f), ek::RemoveSelf::create()));
}

// Called for every level word found, so it returns at once when no tutorial is running. The hand
// is kept but made invisible.
void WordPlayArea::endTutorial() {
    if (!tutorialRunning) return;
    tutorialRunning = false;
    if (hand) {
        hand->stopAllActions();
        hand->setOpacity(0);
    }
}

void WordPlayArea::openRow(int row) {
    int j = 0;
    for (MSSprite* box : rows[row]) {
        box->setVisible(true);
        box->setScale(0.0f);
        // Tagged before the animation, so a hint arriving meanwhile won't choose a box that is
        // already opening.
        box->setTag(kUncovered);
        // Boxes uncovered by a hint are at opacity 150; finding the word brings them to full
        // strength.
        box->setOpacity(255);
        box->runAction(ek::Sequence::create(
            ek::DelayTime::create(0.05f * j), ek::EaseBounceOut::create(ek::ScaleTo::create(0.3f, 1.2f)),
            ek::CallFuncN::create([this](ek::Node* node) { addParticle(node->getPosition()); }),
            ek::EaseBounceOut::create(ek::ScaleTo::create(0.3f, 1.0f))));
        ++j;
    }
}

// Tests the text against found words, then open level words, then the bonus list, and afterwards
// checks for the level end and cleans up the drag. scored records whether pulseDisplay has already
// arranged the display reset.
void WordPlayArea::checkWord(bool fromCancel) {
    const std::string word = wordLabel->getString();
    const int length = static_cast<int>(word.size());
    bool scored = false;

    if (contains(foundWords, word)) {
        playSound("word_already.mp3");
        showRepeatBanner();
    }
    for (int k = 0; k < static_cast<int>(levelWords.size()); ++k) {
        // The length test also matters for empty text: without it, a release with no word would
        // match a row already blanked as found.
        if (length < shortestWord || levelWords[k] != word) continue;
        endTutorial();
        foundWords.push_back(word);
        // Saved at once under the row number, so leaving the level keeps the word and placeBoxes
        // can open the same row again.
        store().setStringForKey(ek::formatString(wordkeys::FoundWord, k), word);
        store().flush();
        levelWords[k].clear();
        openRow(k);
        playSound("word_valid.mp3");
        if (!fromCancel) CallGreatJobPopup(this, 0.5f);
        const int praise = static_cast<int>(ek::Random::arc4randomUniform(15)) + 1;
        // The draw gives 1 to 15 and there are pictures for 1 to 4, so about one found word in
        // four gets praise.
        if (praise <= 4) {
            MSSprite* picture = createSprite2(this, ek::formatString("World_amazing_%d_1.png", praise),
                                              ek::Vec2(568, 320), -1, 5000);
            picture->setAnchorPoint(ek::Vec2(0.5f, 0.0f));
            picture->setScale(0.0f);
            picture->runAction(ek::Sequence::create(ek::EaseBackOut::create(ek::ScaleTo::create(0.5f, 1.3f)),
                                                    ek::EaseBackOut::create(ek::ScaleTo::create(0.2f, 0.9f)),
                                                    ek::DelayTime::create(0.85f), ek::FadeOut::create(0.3f),
                                                    ek::RemoveSelf::create()));
        }
        pulseDisplay();
        scored = true;
        break;
    }
    // The foundWords test keeps a level word, including one matched just above, from counting as a
    // bonus word too.
    if (length >= shortestWord && !contains(foundWords, word)) {
        if (contains(foundBonusWords, word)) {
            showRepeatBanner();
        } else if (contains(bonusList, word)) {
            playSound("word_extra.mp3");
            // Bonus words are held in memory, unlike level words, so this list starts empty
            // whenever the layer is built.
            foundBonusWords.push_back(word);
            ek::Label* copy = createLabelMini(this, word, "TiltWarp-Regular-VariableFont_XROT,YROT.ttf", 380,
                                              495, 60, ek::Color3B::BLACK, 0);
            copy->setLocalZOrder(100);
            // A copy of the word flies to the bonus button, where the list can be opened, and then
            // shrinks away.
            copy->runAction(ek::Sequence::create(
                ek::EaseSineOut::create(ek::MoveTo::create(0.5f, bonusButton->getPosition())),
                ek::ScaleTo::create(0.2f, 0.0f), ek::RemoveSelf::create()));
            pulseDisplay();
            scored = true;
        }
    }
    // all_of is true for an empty list, so without the first test a level with no words would
    // count as won.
    if (!levelWords.empty() &&
        std::all_of(levelWords.begin(), levelWords.end(), [](const std::string& w) { return w.empty(); }))
        runLevelEnd();
    // Without a drag there is nothing to clear, and the sound for a wrong word must not follow a
    // mere button tap.
    if (lines.empty()) return;
    clearDrag();
    // A repeated word comes here too, since it scores nothing; the display still has to be reset
    // for it.
    if (!scored) {
        playSound("word_invalid.mp3");
        resetDisplay();
    }
}

// Takes the line nodes off the wheel before dropping the references, and frees all letters for the
// next drag. wordLabel is left alone, so callers see to the display themselves.
void WordPlayArea::clearDrag() {
    for (auto& line : lines) line->removeFromParent();
    lines.clear();
    selection.clear();
    for (MSSprite* highlight : highlights) {
        highlight->setTag(0);
        highlight->stopAllActions();
        highlight->setVisible(false);
    }
    for (ek::Label* label : letterLabels) label->setTextColor(ek::Color4B::BLACK);
}

void WordPlayArea::runLevelEnd() {
    // Later touches find the level done again; the next level must not be completed unplayed.
    if (_levelEndRan) return;
    _levelEndRan = true;
    levelDone = true;
    // A finished level must not be restored as already solved when it is played again.
    deleteFoundWordKeys();
    runAction(
        ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([this] { gameComplite(); })));
}

void WordPlayArea::gameComplite() {
    playSound("game_win.mp3");
    ek::Director::getInstance()->replaceScene(WorldLevelComplete::createScene());
}

void WordPlayArea::addParticle(ek::Vec2 point) {
    AddParticle(gridHolder, "wordDone.plist", point, false, true, 1010);
}

// Opens the hidden box under a point given in gridHolder's space and ends tap-hint mode; a point
// on no hidden box changes nothing. levelWords isn't touched, so a word whose letters were all
// uncovered by hints still has to be spelled.
void WordPlayArea::uncoverAt(ek::Vec2 point) {
    for (const auto& row : rows) {
        for (MSSprite* box : row) {
            if (box->getTag() == kUncovered || !box->getBoundingBox().containsPoint(point)) continue;
            playSound("hint_thunder.mp3");
            box->setVisible(true);
            box->setScale(0.0f);
            box->setTag(kUncovered);
            box->setOpacity(150);
            box->runAction(
                ek::Sequence::create(ek::ScaleTo::create(0.1f, 1.2f), ek::ScaleTo::create(0.1f, 1.0f)));
            tapHintMode = false;
            dimmer->setVisible(false);
            // A reward can arrive with a stored count of zero, so the count is lowered only when
            // it is positive.
            if (getHint2() > 0) deductHint2(1);
        }
    }
}

// Shuffles the places of the letters, not the lists. order[i] is the letter that moves to slot i:
// with 2, 0, 1, letter 2 goes to slot 0. Highlight and label travel together, so the touch area
// stays under its letter.
void WordPlayArea::shuffleWheel() {
    const int n = static_cast<int>(highlights.size());
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    std::srand(static_cast<unsigned>(ek::Time::now()));
    // Going from the end, each place swaps with a random one at or before it, so every letter
    // lands in exactly one slot.
    for (int i = n - 1; i > 0; --i) std::swap(order[i], order[std::rand() % (i + 1)]);
    for (int i = 0; i < n; ++i) {
        const ek::Vec2 slot = wheelSlot(n, i);
        highlights[order[i]]->runAction(ek::MoveTo::create(0.3f, slot));
        letterLabels[order[i]]->runAction(ek::MoveTo::create(0.3f, slot));
    }
}

// Leaves in timed steps: 0.3 s for the button effect, then ad and overlay, and 3.05 s later the
// pop. All of it runs on mainLayer, so touches are ignored throughout. Saved words stay and return
// when the same level is opened next.
void WordPlayArea::leave() {
    mainLayer->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.3f), ek::CallFunc::create([this] {
            demoClass::ShowFullScreenAd(this, "");
            if (LoadingScreen* overlay = LoadingScreen::create()) {
                addChild(overlay, 1000);
                overlay->AdjustPos();
                // With a global order in use the overlay and its children must be raised too, or
                // they would be drawn beneath this layer.
                if (getGlobalZOrder() > 0) {
                    overlay->setGlobalZOrder(getGlobalZOrder() + 1);
                    applyGlobalZOrderToChildren(overlay);
                }
            }
        }),
        ek::DelayTime::create(3.05f), ek::CallFunc::create([] { ek::Director::getInstance()->popScene(); }),
        ek::DelayTime::create(1.0f)));
}

// --- hint rewards ---

void WordPlayArea::update(float) {
    if (store().getBoolForKey(wordkeys::HintVideo)) {
        // The flag is cleared and written out before the reward is given, so one video can't pay
        // twice in the next frame or after a restart.
        store().setBoolForKey(wordkeys::HintVideo, false);
        store().flush();
        grantHint();
    }
    if (store().getBoolForKey(wordkeys::TapHintVideo)) {
        store().setBoolForKey(wordkeys::TapHintVideo, false);
        store().flush();
        grantTapHint();
    }
}

// Uncovers one random hidden letter with a flight from the hint button to its place in the grid.
// As with uncoverAt, the word itself still counts as not found.
void WordPlayArea::grantHint() {
    std::vector<MSSprite*> hidden;
    for (const auto& row : rows)
        for (MSSprite* box : row)
            if (box->getTag() != kUncovered) hidden.push_back(box);
    if (hidden.empty()) return;
    playSound("hint_jiggle.mp3");
    if (getHint1() > 0) deductHint1(1);
    MSSprite* box = hidden[ek::Random::arc4randomUniform(static_cast<uint32_t>(hidden.size()))];
    box->setTag(kUncovered);
    // The target has to be noted before the box is moved to the button, because the jump ends
    // there.
    const ek::Vec2 place = box->getPosition();
    // The button and the box have different parents, and the grid may be scaled, so the start
    // point goes through world space.
    box->setPosition(gridHolder->convertToNodeSpace(
        hintButton->getParent()->convertToWorldSpace(hintButton->getPosition())));
    // Lifts the box above the other boxes for the flight.
    box->setLocalZOrder(1000);
    box->setOpacity(150);
    box->setVisible(true);
    box->runAction(ek::Sequence::create(
        ek::ScaleTo::create(0.1f, 1.2f),
        ek::Spawn::create(ek::RotateBy::create(0.5f, 720.0f), ek::JumpTo::create(0.5f, place, 200.0f, 1),
                          ek::ScaleTo::create(0.1f, 1.0f)),
        ek::CallFuncN::create([](ek::Node* node) { node->setLocalZOrder(999); })));
}

void WordPlayArea::grantTapHint() {
    // With no hidden box, no tap could hit anything and end the mode, so it is not entered.
    if (!hasHiddenBox()) return;
    tapHintMode = !tapHintMode;
    dimmer->setVisible(tapHintMode);
}
