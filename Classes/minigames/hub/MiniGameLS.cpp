/*
 * Shows a sideways-scrolling strip of mini games and replaces the scene with the chosen one, or
 * with a level screen when the back button is tapped. A game's id travels from kStripOrder through
 * the thumb's tag to startGame. Actions running on _popup serve as the input lock: the entrance, a
 * chosen game and leaving each put a delay there, and the touch handlers ignore taps until it
 * ends. The global IsMiniGameSelectionOpen, set when a game starts and cleared by the next init,
 * decides whether the entrance is animated.
 */
#include "minigames/hub/MiniGameLS.h"

#include "actions/Actions.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MSSprite.h"
#include "core/MiniGameKit.h"
#include "core/NodeBuilders.h"
#include "core/SC9Sprite.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/Timers.h"
#include "core/demoClass.h"
#include "frontend/LevelScreen.h"
#include "frontend/LoadingScreen.h"
#include "frontend/SubLevelScreen.h"
#include "minigames/dotsboxes/CTD_ChoosePlayerType.h"
#include "minigames/finddiff/FindDiff_StandardLevelScreen.h"
#include "minigames/sudoku/Sudoku.h"
#include "minigames/wordpuzzle/World_LS.h"
#include "promotion/LocalAds.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace {

// Ids from left to right. A new id also needs a case in GetMiniGameIconIMG and in startGame;
// without them it shows the Sudoku picture and its tap opens nothing.
constexpr int kStripOrder[] = {3, 0, 2, 12};
const ek::Vec2 kCentre(568.0f, 320.0f);

// A null scene is ignored, which leaves the picker on screen.
void replaceWith(ek::Scene* scene) {
    // A fade of 0 s is a plain replacement.
    if (scene) ek::Director::getInstance()->replaceScene(scene);
}

}  // namespace

ek::Scene* MiniGameLS::createScene() {
    return sceneWithHouseAds(MiniGameLS::create());
}

MiniGameLS* MiniGameLS::create() {
    return ek::createWithInit<MiniGameLS>();
}

bool MiniGameLS::init() {
    if (!ek::Layer::init()) return false;
    _touchListener = addTouchForwarding(this, &MiniGameLS::onTouchBegan, &MiniGameLS::onTouchMoved,
                                        &MiniGameLS::onTouchEnded, true);
    _keyListener = addDelayedBackKey(this, &MiniGameLS::onKeyReleased, &MiniGameLS::EnabledKeyBack);

    _background = SC9Sprite::create("MG_BG.png");
    _background->setPosition(kCentre);
    addChild(_background);

    HW1CreatePopup();

    // The idle delay matches the length of the entrance effect, so taps are ignored until it is
    // over. After a game was started from here the effect is skipped and the lock is a flat 0.5 s.
    if (!IsMiniGameSelectionOpen) {
        const float length = NEW_popupEnter(_popup, _background);
        _popup->runAction(ek::DelayTime::create(length));
    } else {
        _popup->runAction(ek::DelayTime::create(0.5f));
    }
    // Cleared once used, so the skip holds for one opening only; startGame sets it again.
    IsMiniGameSelectionOpen = false;
    demoClass::sendGameAnalytics("NE_MinigameLS_Open", 0);
    ScalePosExactFit(this);
    return true;
}

void MiniGameLS::HW1CreatePopup() {
    _popup = ek::Layer::create();
    addChild(_popup, 0, "MainLayer");

    ek::Label* title = createLabelTTF(_popup, "Mini Game", "", 62, ek::Vec2(436, 62), ek::Vec2(568, 585),
                                      ek::Color4B(255, 193, 37, 255), 0);
    StringConvertToUpperCase(title);

    _strip = ek::ui::ScrollView::create();
    _strip->setContentSize(ek::Size(IPAD_WIDTH1 + 204, 370));
    _strip->setDirection(ek::ui::ScrollView::Direction::HORIZONTAL);
    _strip->setBounceEnabled(true);
    _strip->setScrollBarEnabled(false);
    _strip->setAnchorPoint(ek::Vec2(0.5f, 0.5f));
    _strip->setPosition(kCentre);
    _popup->addChild(_strip);

    const float half = _strip->getContentSize().height / 2;
    float x = 192.0f;
    for (int id : kStripOrder) {
        ek::ui::Button* thumb = createButtonTP(GetMiniGameIconIMG(id));
        // MainThumbTouched reads the game id back from this tag.
        thumb->setTag(id);
        thumb->addTouchEventListener(
            [this](ek::Ref* sender, ek::ui::Widget::TouchEventType type) { MainThumbTouched(sender, type); });
        thumb->setPosition(ek::Vec2(x, half));
        _strip->addChild(thumb, 185);

        // Plate and "Play" text are only pictures on the thumb; the touch listener belongs to the
        // whole thumb.
        SC9Sprite* plate = SC9Sprite::create("NewSc9Pop_GreenBTN_Small.png");
        plate->setScale9PrefSize(ek::Size(182, 64), 0, 0, 0, 0);
        plate->setPosition(ek::Vec2(thumb->getContentSize().width / 2, 40));
        thumb->addChild(plate);
        const ek::Size plateSize = plate->getContentSize();
        ek::Label* play = createLabelTTF(plate, "Play", "", 43, ek::Vec2(150, 43),
                                         ek::Vec2(plateSize.width / 2, plateSize.height / 2 + 4),
                                         ek::Color4B(255, 255, 255, 255), 0);
        setButtonLabelOutline(play);
        x += 284.0f;
    }
    // The strip is only a few units wider than the view.
    _strip->setInnerContainerSize(ek::Size(x + 40 - 135.238f, _strip->getContentSize().height));

    _back = MSSprite::create("CMNEvent_BackBTN.png");
    _back->setPosition(ek::Vec2(60, 70));
    // Child of the layer and not of _popup, so it takes no part in what moves the popup.
    addChild(_back);
}

// Id 2 has no case of its own and gets its picture from the default, as does any unknown id.
std::string MiniGameLS::GetMiniGameIconIMG(int id) {
    switch (id) {
        case 0:
            return "MG_LS_ConnectTheDot.png";
        case 3:
            return "MG_LS_WorldPuzzle.png";
        case 12:
            return "MG_LS_FindTheDifference.png";
        default:
            return "MG_LS_Sudoku.png";
    }
}

// Acts on release only, and not while the background or the popup still runs an action, such as
// the entrance.
void MiniGameLS::MainThumbTouched(ek::Ref* sender, ek::ui::Widget::TouchEventType type) {
    if (type != ek::ui::Widget::TouchEventType::ENDED) return;
    if (_background->getNumberOfRunningActions() > 0 || _popup->getNumberOfRunningActions() > 0) return;
    auto* thumb = dynamic_cast<ek::Node*>(sender);
    if (!thumb) return;
    TapEffect2(thumb);
    playSound("ui tap.mp3");
    isLevelStartTimeSet = false;
    setLevelPlayStartTime();
    const int id = thumb->getTag();
    // The game opens 0.3 s after the tap, leaving time for the tap effect. The 1.5 s tail keeps
    // _popup busy for 1.8 s in all, so a second thumb or the back button can't start another
    // change meanwhile.
    _popup->runAction(ek::Sequence::create(ek::DelayTime::create(0.3f),
                                           ek::CallFunc::create([this, id] { startGame(id); }),
                                           ek::DelayTime::create(1.5f)));
}

void MiniGameLS::startGame(int id) {
    // Set before the scene is replaced, so the next picker to be built opens without the entrance.
    IsMiniGameSelectionOpen = true;
    switch (id) {
        case 0:
            replaceWith(CTD_ChoosePlayerType::createScene());
            break;
        case 2:
            replaceWith(Sudoku::createScene());
            break;
        case 3:
            replaceWith(World_LS::createScene());
            break;
        case 12:
            replaceWith(FindDiff_StandardLevelScreen::createScene());
            break;
        default:
            break;
    }
}

bool MiniGameLS::onTouchBegan(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
    return true;
}

void MiniGameLS::onTouchMoved(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
}

// The point of release decides: a finger put down elsewhere and lifted on the back button counts
// as a tap, one that slides off it doesn't.
void MiniGameLS::onTouchEnded(ek::Touch* touch, ek::Event*) {
    _touchPoint = convertToNodeSpace(touch->getLocation());
    if (_popup->getNumberOfRunningActions() > 0) return;
    if (!isTapped(this, _back, _touchPoint, false) || !_back->isVisible()) return;
    TapEffect2(_back);
    playSound("ui tap.mp3");
    leave();
}

// The wait runs on _popup and so locks thumbs and back button behind the loading screen.
// WhichLevelScreen is read when the 3.05 s are over, not at the tap: 1 opens LevelScreen, any
// other value SubLevelScreen.
void MiniGameLS::leave() {
    coverWithLoadingScreen(this);
    _popup->runAction(ek::Sequence::create(
        ek::DelayTime::create(3.05f), ek::CallFunc::create([] {
            replaceWith(WhichLevelScreen == 1 ? LevelScreen::createScene() : SubLevelScreen::createScene());
        })));
}

// Empty on purpose of the listener's signature: a released key changes nothing here, and the only
// way back is the button.
void MiniGameLS::onKeyReleased(ek::EventKeyboard::KeyCode, ek::Event*) {}

// Handed to addDelayedBackKey in init as the callback that switches the key listener on.
void MiniGameLS::EnabledKeyBack() {
    _keyListener->setEnabled(true);
}
