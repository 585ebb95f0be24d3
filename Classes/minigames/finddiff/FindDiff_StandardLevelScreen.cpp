/*
 * Shows the levels of the selected chapter as a scrolling list and leads either into a level or
 * back to the MiniGameLS scene. createLevels compares each level with the highest one reached,
 * builds a locked, done or playable row from that, and records the row's badge and mark in lists
 * parallel to the buttons. LevelThumbPressed puts the chosen level and its mode into the shared
 * selection variables, which the play scene reads when it is created. Both ways out show a loading
 * overlay for 3.05 seconds before the scene is replaced.
 */
#include "minigames/finddiff/FindDiff_StandardLevelScreen.h"

#include "actions/Actions.h"
#include "actions/Ease.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/MSSprite.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "frontend/LoadingScreen.h"
#include "minigames/finddiff/FindDiffData.h"
#include "minigames/finddiff/FindDiff_Playarea.h"
#include "minigames/hub/MiniGameLS.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "storage/Settings.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/ScrollView.h"

namespace {
const char* const kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
// Height of one row; it sets both the height of the scrolled area and the step between buttons, so
// the two stay in agreement.
constexpr float kRow = 129;

// The title, the mode names and the level numbers are bold.
ek::Label* boldLabel(ek::Node* parent, const std::string& text, const std::string& font, int size,
                     ek::Vec2 dimensions, ek::Vec2 position, ek::Color4B colour, float lineSpacing) {
    ek::Label* label = createLabelTTF(parent, text, font, size, dimensions, position, colour, lineSpacing);
    if (label) label->enableBold();
    return label;
}
}  // namespace

ek::Scene* FindDiff_StandardLevelScreen::createScene() {
    return createFrontEndScene<FindDiff_StandardLevelScreen>();
}

FindDiff_StandardLevelScreen* FindDiff_StandardLevelScreen::create() {
    return ek::createWithInit<FindDiff_StandardLevelScreen>();
}

// Levels count from 1 while the list counts from 0, so level 1 is entry 0. A level outside the
// list gives null; badgeOf and markOf follow the same rule with an empty string.
ek::ui::Button* FindDiff_StandardLevelScreen::getThumb(int level) const {
    return level >= 1 && static_cast<size_t>(level) <= thumbs.size() ? thumbs[static_cast<size_t>(level - 1)]
                                                                     : nullptr;
}

std::string FindDiff_StandardLevelScreen::badgeOf(int level) const {
    return level >= 1 && static_cast<size_t>(level) <= badges.size() ? badges[static_cast<size_t>(level - 1)]
                                                                     : "";
}

std::string FindDiff_StandardLevelScreen::markOf(int level) const {
    return level >= 1 && static_cast<size_t>(level) <= marks.size() ? marks[static_cast<size_t>(level - 1)]
                                                                    : "";
}

bool FindDiff_StandardLevelScreen::init() {
    if (!ek::Layer::init()) return false;
    GlobalConfigFD();
    // Cleared on entry; LevelThumbPressed sets the real mode once a level is chosen.
    SelectedLevelMode = kModeNormal;
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    setContentSize(win);
    background = MSSprite::create("FTDLevelScreen_Bg.png");
    background->setPosition(ek::Vec2(win.width / 2, win.height / 2));
    background->setColor(ek::Color3B(209, 147, 98));
    addChild(background);
    back = MSSprite::create("FindDiff_BACKBtn.png");
    back->setPosition(ek::Vec2(-50, win.height - 60));
    addChild(back);
    boldLabel(this, "STANDARD", kFont, 60, ek::Vec2(300, 55), ek::Vec2(win.width / 2, win.height - 60),
                   ek::Color4B(66, 68, 84, 255), 0);
    finishFrame({true, false, false});
    createLevels();
    setScaleX(0.8f);
    return true;
}

void FindDiff_StandardLevelScreen::createLevels() {
    const int count = SelectedChapter == 3 ? 13 : 25;
    list = ek::ui::ScrollView::create();
    list->setDirection(ek::ui::ScrollView::Direction::VERTICAL);
    list->setContentSize(ek::Size(768, 670));
    list->setPosition(ek::Vec2(128, 0));
    list->setBounceEnabled(true);
    list->setScrollBarEnabled(true);
    list->setScrollBarPositionFromCorner(ek::Vec2(0, 0));
    // With 25 levels this is 129 x 25 = 3225. Positions are measured from the bottom, so level 1
    // sits at 3225 - 64 = 3161 and level 25 at 3161 - 129 x 24 = 65.
    const float height = kRow * static_cast<float>(count);
    list->setInnerContainerSize(ek::Size(768, height));
    addChild(list, 2);
    // Switches only on an unlocked level that is not difficult. Two such levels, a difficult one
    // and another plain one therefore get Round_3, Round_2, Round_4 and Round_3.
    bool roundThree = true;
    for (int k = 1; k <= count; ++k) {
        const int reached = getReachLevelFD(SelectedChapter);
        ek::ui::Button* thumb = ek::ui::Button::create("Chapter_UnlockThumb.png", "Chapter_UnlockThumb.png",
                                                       "Chapter_LockThumb.png");
        thumb->setPosition(ek::Vec2(384, height - 64 - kRow * static_cast<float>(k - 1)));
        // The tag is how LevelThumbPressed learns which level was pressed.
        thumb->setTag(k);
        thumb->addTouchEventListener([this](ek::Ref* sender, ek::ui::Widget::TouchEventType type) {
            LevelThumbPressed(sender, static_cast<int>(type));
        });
        list->getInnerContainer()->addChild(thumb);
        thumbs.push_back(thumb);
        const ek::Size size = thumb->getContentSize();
        boldLabel(thumb, getModeNameForLevelScreen(k), kFont, 45, ek::Vec2(300, 50),
                       ek::Vec2(243, size.height / 2), ek::Color4B(255, 255, 255, 255), 0);
        std::string badge;
        std::string mark;
        // With level 5 reached, levels 1 to 4 are marked done, 5 gets the Play box, and 6 onwards
        // are locked and their buttons disabled.
        if (k > reached) {
            thumb->setEnabled(false);
            badge = "Chapter_Round_1.png";
            mark = "ChapterLockImage.png";
        } else {
            if (getModeInLevel(kStandardChapters, SelectedChapter, k) == kModeDifficult) {
                badge = "Chapter_Round_4.png";
            } else {
                badge = roundThree ? "Chapter_Round_3.png" : "Chapter_Round_2.png";
                roundThree = !roundThree;
            }
            mark = k < reached ? "Chapter_DoneRightSign.png" : "Chapter_PlayBox.png";
        }
        MSSprite* badgeSprite = MSSprite::create(badge);
        badgeSprite->setPosition(ek::Vec2(45, size.height / 2));
        thumb->addChild(badgeSprite);
        const ek::Size badgeSize = badgeSprite->getContentSize();
        boldLabel(badgeSprite, std::to_string(getLevelNumber(SelectedChapter, k)), kFont, 60,
                       ek::Vec2(50, 50), ek::Vec2(badgeSize.width / 2, badgeSize.height / 2),
                       ek::Color4B(255, 255, 255, 255), 0);
        MSSprite* markSprite = MSSprite::create(mark);
        // At most one row, the one whose number equals the reached level, has the Play box. It
        // sits further from the right edge than the other marks, pulses without end and carries
        // its own label.
        const bool play = mark == "Chapter_PlayBox.png";
        markSprite->setPosition(ek::Vec2(size.width - (play ? 65 : 50), size.height / 2));
        thumb->addChild(markSprite);
        if (play) {
            markSprite->runAction(ek::RepeatForever::create(
                ek::Sequence::create(ek::ScaleTo::create(0.3f, 1.1f), ek::ScaleTo::create(0.2f, 1.0f))));
            createLabelTTF(markSprite, "Play", kFont, 60, ek::Vec2(89, 35), ek::Vec2(58, 27),
                           ek::Color4B(0, 0, 131, 255), 0);
            MSSprite* skip = MSSprite::create("ChapterSkip_1.png");
            skip->setPosition(ek::Vec2(100000, 100000));
            thumb->addChild(skip);
        }
        // Badge and mark are added once per row, just as the button is, because the getters use
        // one index for all three lists.
        badges.push_back(badge);
        marks.push_back(mark);
    }

    ek::Settings& settings = ek::Settings::getInstance();
    const int reached = getReachLevelFD(SelectedChapter);
    // The flag is unset on the first visit, which gets a tour instead: the list jumps to the
    // bottom and, after a second, scrolls up to level 1 over three seconds. Later visits jump by
    // the level reached: 8 to 14 go to 39 percent, 15 to 20 to 78, and 21 or more to the end;
    // below 8 the list stays where it is.
    if (settings.getBoolForKey("isScroll")) {
        if (reached >= 21) {
            list->jumpToPercentVertical(100);
        } else if (reached >= 15) {
            list->jumpToPercentVertical(78);
        } else if (reached >= 8) {
            list->jumpToPercentVertical(39);
        }
    } else {
        // Saved before the tour starts, so leaving the screen halfway through does not bring it
        // back.
        settings.setBoolForKey("isScroll", true);
        settings.flush();
        list->jumpToBottom();
        runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                       ek::CallFunc::create([this] { list->scrollToTop(3.0f, true); })));
    }
}

void FindDiff_StandardLevelScreen::LevelThumbPressed(ek::Ref* sender, int eventType) {
    if (eventType != static_cast<int>(ek::ui::Widget::TouchEventType::ENDED)) return;
    // A running action on the background means Back has already been tapped, so a level press is
    // dropped rather than starting a second scene change.
    if (!touchListener || !touchListener->isEnabled() || background->getNumberOfRunningActions() > 0) return;
    auto* thumb = dynamic_cast<ek::ui::Button*>(sender);
    if (!thumb) return;
    const int k = thumb->getTag();
    TapEffect(thumb);
    ek::log("SelectedLevel=%d", k);
    // Level and mode must both be stored before the delayed createScene call, since the play area
    // builds its pictures and chooses its start from them.
    SelectedLevel = k;
    SelectedLevelMode = getModeInLevel(kStandardChapters, SelectedChapter, k);
    TapSound();
    DisableTouch();
    addLoadingOverlay(this, 1000, 0);
    runAction(ek::Sequence::create(ek::DelayTime::create(3.05f), ek::CallFunc::create([] {
                                       if (ek::Scene* scene = FindDiff_Playarea::createScene()) {
                                           ek::Director::getInstance()->replaceScene(scene);
                                       }
                                   })));
}

// The base handler runs first, and touchPoint is read only after it. Each path returns true,
// whether or not Back was hit.
bool FindDiff_StandardLevelScreen::onTouchesBegan(ek::Touch* touch, ek::Event* event) {
    ScreenFrame::onTouchesBegan(touch, event);
    if (background->getNumberOfRunningActions() > 0 || !isTapped(this, back, touchPoint, false)) return true;
    TapEffect(back);
    TapSound();
    // This sequence also serves as the busy mark that both touch handlers test. It lasts 0.3 + 5.0
    // = 5.3 seconds, while the scene changes at 0.3 + 3.05 = 3.35, so the mark does not run out
    // before the change.
    background->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.3f), ek::CallFunc::create([this] {
            ek::Settings& settings = ek::Settings::getInstance();
            settings.setStringForKey("IntertialPlacement", "FindDiff_StandardLevelScreen");
            settings.flush();
            // Stops input for the whole game, not just this screen, so it has to be switched on
            // again below.
            ek::Director::getInstance()->getEventDispatcher()->setEnabled(false);
            addLoadingOverlay(this, 100001, 100);
            background->runAction(
                ek::Sequence::create(ek::DelayTime::create(3.05f), ek::CallFunc::create([] {
                                         // Comes before the new scene is created, so input returns
                                         // even when createScene gives null.
                                         ek::Director::getInstance()->getEventDispatcher()->setEnabled(true);
                                         if (ek::Scene* scene = MiniGameLS::createScene())
                                             ek::Director::getInstance()->replaceScene(scene);
                                     })));
        }),
        ek::DelayTime::create(5.0f)));
    return true;
}
