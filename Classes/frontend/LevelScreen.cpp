/*
 * Builds the scrolling area-select screen: a row of cards, one per area, with locks, heart counts
 * and early-unlock buttons. init first clears the locks that the heart total has earned, then
 * builds the cards in index order, because a card reads its lock flag and the state of the card
 * before it. Card widgets carry their zero-based index as action tag, and the touch handlers read
 * it back to learn which card was tapped. CurrentPhase and LevelScreenPos outlive the scene, so
 * the highlight and scroll position are picked up again on the next visit. Scene changes run as
 * delayed actions, leaving time for tap effects.
 */
#include "frontend/LevelScreen.h"

#include "actions/Ease.h"
#include "areas/AreaSettings.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MiniGameKit.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "frontend/LoadingScreen.h"
#include "frontend/MSExitPopup.h"
#include "frontend/MainLevelPopup.h"
#include "frontend/SubLevelScreen.h"
#include "frontend/UnlockSettings.h"
#include "hud/ScorePanel.h"
#include "minigames/hub/MiniGameLS.h"
#include "promotion/VideoBallon.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "rewards/ExitPopup.h"
#include "scene/ClippingNode.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

// The position in the array is the contract: 0 to 4 are card titles looked up by card index, 5 is
// the lock badge, 6 and 7 the two hint texts, 8 the total plate, 9 the lock plate and 10 the
// unlock button. The strings go through MultiLanguage before display, so they double as lookup
// keys; inserting an entry in the middle shifts the captions after it.
const std::array<const char*, 11> LevelScreen::kAreaTexts = {
    "Hospital",
    "Mom Care",
    "Delivery",
    "Indoor Play house",
    "Outdoor Kids Park",
    "Locked",
    "You must have to collect 45 hearts from the previous level to unlock this level",
    "You must have to unlock previous level",
    "Total Hearts",
    "Hearts required",
    "Early Unlock"};

namespace {

// Far outside the visible list. Widgets an open card no longer needs are moved here instead of
// removed, so the pointers kept in the arrays stay valid.
const ek::Vec2 kParked(100000.0f, 100000.0f);

const char* const kCharacterSheets[] = {
    "DoctorSpriteSheet-1.plist", "DoctorSpriteSheet-2.plist", "ExtraMomma.plist",
    "KidsSpriteSheet-1.plist",   "KidsSpriteSheet-2.plist",   "KidsSpriteSheet-3.plist",
    "MommaSpriteSheet-1.plist",  "MommaSpriteSheet-2.plist",  "MommaSpriteSheet-3.plist",
    "MommaSpriteSheet-4.plist",  "ServantSpriteSheet.plist",  "TeacherSpriteSheet.plist"};

// Text starts at size 100 and is shrunk to fit the box, so long translations stay inside their
// plate. A null parent gives null, which lets callers pass a sprite that failed to load without
// testing it first.
ek::Label* boxLabel(ek::Node* parent, const std::string& text, const char* font, ek::Vec2 at, ek::Size box,
                    ek::Color4B colour) {
    if (!parent) return nullptr;
    return CreateLabel(parent, text, font, 100.0f, at, box, colour, 0, -1, ek::TextHAlignment::CENTER,
                       ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
}

ek::ui::Button* pictureButton(const std::string& file) {
    return ek::ui::Button::create(file, file, "");
}

// Touch listeners are called for the separate phases of a touch; acting on the end alone gives one
// reaction per tap.
bool touchEnded(ek::ui::Widget::TouchEventType type) {
    return type == ek::ui::Widget::TouchEventType::ENDED;
}

// Returns the zero-based card index, or -1 when the sender is null, is not a widget or carries a
// tag outside the card range. Handlers return on -1 before they cast the sender or index an array
// with the tag.
int actionTagOf(ek::Ref* sender) {
    auto* widget = dynamic_cast<ek::ui::Widget*>(sender);
    const int tag = widget ? widget->getActionTag() : -1;
    return tag >= 0 && tag < LevelScreen::kAreaCount ? tag : -1;
}

}  // namespace

ek::Scene* LevelScreen::createScene() {
    return createFrontEndScene<LevelScreen>();
}

LevelScreen* LevelScreen::create() {
    return ek::createWithInit<LevelScreen>();
}

// The area number is a template argument, so it must be a compile-time constant and the five areas
// are written out rather than looped over.
int LevelScreen::totalHearts() {
    return AreaSettings<1>::getTotalHeart() + AreaSettings<2>::getTotalHeart() +
           AreaSettings<3>::getTotalHeart() + AreaSettings<4>::getTotalHeart() +
           AreaSettings<5>::getTotalHeart();
}

// Areas count from 1 while the thresholds count from 0, so area 2 is tested against entry 1. A
// lock is cleared but never set again, so an area opened early with diamonds stays open when the
// total is below its threshold. Area 1 is not touched here.
void LevelScreen::unlockByHearts(int total) {
    for (int area = 2; area <= kAreaCount; ++area) {
        if (total >= kHeartThresholds[area - 1]) setMainLevelLock(area, false);
    }
}

bool LevelScreen::init() {
    if (!ek::Layer::init()) return false;
    setName("LevelScreen");
    const ek::Size win = ek::Director::getInstance()->getWinSize();

    WhichLevelScreen = 1;
    if (VideoBallon* balloon = VideoBallon::create()) addChild(balloon, 1000);
    isOpenStorePopup = true;
    CurrentLevel = 0;

    // Cached textures and sprite frames are dropped before the cards and plates below are created,
    // so their pictures are not among those removed.
    ek::TextureCache::getInstance()->removeAllTextures();
    ek::TextureCache::getInstance()->removeUnusedTextures();
    ek::SpriteFrameCache* frames = ek::SpriteFrameCache::getInstance();
    frames->removeSpriteFrames();
    for (const char* sheet : kCharacterSheets) frames->removeSpriteFramesFromFile(sheet);

    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    demoClass::TevPromotion_ShowMoreButton();
    // The layer is squeezed to 0.8 of its width, and sideOffset widens the layout to make up for
    // it: a window 1024 wide gives a list of 1024 + 260 = 1284, drawn about 1027 wide. It has to
    // be set before the list, cards and buttons, which all place themselves by it.
    if (isIphone5) {
        sideOffset = 130.0f;
        setScaleX(0.8f);
    }
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                   ek::CallFunc::create([] { demoClass::TevPromotion_ShowMoreButton(); })));

    container = ek::Layer::create();
    addChild(container);
    background = createSprite(container, "LS_bg1.png", ek::Vec2(win.width / 2, win.height / 2));
    if (background) background->setColor(ek::Color3B(50, 50, 50));
    scrollList = ek::ui::ScrollView::create();
    scrollList->setContentSize(ek::Size(win.width + 2 * sideOffset, win.height - 90.0f));
    scrollList->setDirection(ek::ui::ScrollView::Direction::HORIZONTAL);
    scrollList->setScrollBarEnabled(false);
    scrollList->setTouchEnabled(true);
    scrollList->setBounceEnabled(true);
    scrollList->setPosition(ek::Vec2(-sideOffset, 15.0f));
    scrollList->setScaleY(0.95f);
    container->addChild(scrollList);

    totalPlate = createSprite(container, "LS_totalhearts.png", ek::Vec2(win.width / 2, 650.0f));
    // Read outside the null check, since the unlocking below needs the total even when the plate
    // picture is missing.
    const int total = totalHearts();
    if (totalPlate) {
        const ek::Size plate = totalPlate->getContentSize();
        boxLabel(totalPlate, MultiLanguage(kAreaTexts[8]), "ARLRDBD.TTF",
                 ek::Vec2(plate.width / 2, plate.height + 15.0f), ek::Size(plate.width, 25.0f),
                 ek::Color4B::WHITE);
        totalLabel = boxLabel(totalPlate, std::to_string(total), "ARLRDBD.TTF", ek::Vec2(117.5f, 25.0f),
                              ek::Size(115.0f, 40.0f), ek::Color4B::WHITE);
    }
    // Must come before the cards are built: buildCard reads the lock flags once and opens a card
    // from them.
    unlockByHearts(total);
    for (int i = 0; i < kAreaCount; ++i) buildCard(i);

    // Leaves the same margin at both ends. With five cards and no side offset the width is 524 +
    // 2500 = 3024; the last card's centre is at 512 + 2000 = 2512, which is 512 from the right
    // edge, just as the first is 512 from the left.
    scrollList->setInnerContainerSize(
        ek::Size(2 * sideOffset + 524.0f + 500.0f * kAreaCount, scrollList->getContentSize().height));
    // Returns to the scroll position saved by LevelButtonPressed; set after the inner size, which
    // bounds how far the list can scroll.
    scrollList->setInnerContainerPosition(LevelScreenPos);
    // CurrentPhase is read as one-based: 3 highlights card 2. Values outside the range, such as 0,
    // fall back to the first card, so the array index below is valid.
    const int highlighted = CurrentPhase >= 1 && CurrentPhase <= kAreaCount ? CurrentPhase - 1 : 0;
    const ek::Vec2 at = areaButtons[highlighted]->getPosition();
    if (ek::Sprite* ray = ek::Sprite::create("ms_ray.png")) {
        ray->setPosition(at);
        ray->setScale(1.5f);
        // The negative z order puts the turning ray behind the cards.
        scrollList->addChild(ray, -1);
        ray->runAction(ek::RepeatForever::create(ek::RotateBy::create(10.0f, 360.0f)));
    }
    // The card's own picture is the stencil, so the shine shows only within the card's outline and
    // not in the transparent parts around it.
    ek::Sprite* stencil = ek::Sprite::create("LS_Level_" + std::to_string(highlighted) + ".png");
    if (ek::ClippingNode* clip = stencil ? ek::ClippingNode::create(stencil) : nullptr) {
        clip->setPosition(at);
        clip->setAlphaThreshold(0.4f);
        scrollList->addChild(clip);
        if (ek::Sprite* shine = createSprite(clip, "LS_Shine.png", ek::Vec2(-300.0f, 300.0f))) {
            // A three-second loop: the shine crosses from (-300, 300) to (300, -300) in 2 s, jumps
            // back in a move of zero length, then rests for 1 s. The two moves must cancel out or
            // the shine would drift further with each round.
            shine->runAction(ek::RepeatForever::create(ek::Sequence::create(
                ek::MoveBy::create(2.0f, ek::Vec2(600.0f, -600.0f)),
                ek::MoveBy::create(0.0f, ek::Vec2(-600.0f, 600.0f)), ek::DelayTime::create(1.0f))));
        }
    }

    if (ScorePanel* strip = ScorePanel::create()) addChild(strip);
    homeButton = pictureButton("HomeButton.png");
    // HomeButtonPressed disables the button for a moment; giving the disabled state the same
    // picture keeps its look unchanged meanwhile.
    homeButton->loadTextureDisabled("HomeButton.png");
    homeButton->setPosition(ek::Vec2(50.0f - sideOffset, win.height - 50.0f));
    homeButton->addTouchEventListener(
        [this](ek::Ref* sender, ek::ui::Widget::TouchEventType type) { HomeButtonPressed(sender, type); });
    container->addChild(homeButton);
    finishFrame({/*backKey=*/true, /*swallowTouches=*/false, /*perFrameUpdate=*/false});

    miniGameButton = createButtonTP("MiniGameButton.png");
    if (miniGameButton) {
        miniGameButton->setPosition(ek::Vec2(135.0f - sideOffset / 2, win.height - 90.0f));
        addChild(miniGameButton, 10);
        addVideoButtonEffect(miniGameButton);
        miniGameButton->addClickEventListener([this](ek::Ref*) { onMiniGame(); });
        if (ek::Label* caption =
                createLabelTTF(this, "Mini Games", "TiltWarp-Regular-VariableFont_XROT,YROT.ttf", 35,
                               ek::Vec2(140.0f, 35.0f), miniGameButton->getPosition() - ek::Vec2(0.0f, 75.0f),
                               ek::Color4B::WHITE, 0.0f)) {
            caption->enableOutline(ek::Color4B::BLACK, 2);
        }
    }
    return true;
}

// Builds card i in its locked form, then lets showOpen switch it over if its lock is clear. Call
// it in ascending order, after scrollList exists: the hint at the end looks at the previous card's
// button. Card centres lie 500 apart, so without a side offset card 2 sits at x = 1512.
void LevelScreen::buildCard(int i) {
    ek::ui::Button* button = pictureButton("LS_Level_" + std::to_string(i) + ".png");
    const ek::Vec2 at(sideOffset + 512.0f + 500.0f * static_cast<float>(i), 365.0f);
    button->setPosition(at);
    button->setActionTag(i);
    button->addTouchEventListener(
        [this](ek::Ref* sender, ek::ui::Widget::TouchEventType type) { LevelButtonPressed(sender, type); });
    // Starts disabled; showOpen enables it, and the enabled state then serves as the "is open"
    // test for the next card's hint.
    button->setEnabled(false);
    scrollList->addChild(button);
    areaButtons[i] = button;
    const ek::Size size = button->getContentSize();
    boxLabel(button, MultiLanguage(kAreaTexts[i]), "cartoonist_kooky.ttf",
             ek::Vec2(size.width / 2 + 8.0f, 71.5f), ek::Size(230.0f, 45.0f), ek::Color4B::WHITE);

    const ek::Color4B white = ek::Color4B::WHITE;
    heartPlates[i] = createSprite(button, "LS_levelhearts.png", ek::Vec2(size.width / 2 + 8.0f, 20.0f));
    if (heartPlates[i]) {
        heartPlates[i]->setVisible(false);
        char hearts[16];
        // Card 0 keeps this text through the default case; the others overwrite it with their own
        // area's count. Two digits are padded, so 7 hearts read "07/90".
        std::snprintf(hearts, sizeof hearts, "%02d/90", AreaSettings<1>::getTotalHeart());
        switch (i) {
            case 1:
                std::snprintf(hearts, sizeof hearts, "%02d/90", AreaSettings<2>::getTotalHeart());
                break;
            case 2:
                std::snprintf(hearts, sizeof hearts, "%02d/90", AreaSettings<3>::getTotalHeart());
                break;
            case 3:
                std::snprintf(hearts, sizeof hearts, "%02d/90", AreaSettings<4>::getTotalHeart());
                break;
            case 4:
                std::snprintf(hearts, sizeof hearts, "%02d/90", AreaSettings<5>::getTotalHeart());
                break;
            default:
                break;
        }
        boxLabel(heartPlates[i], hearts, "ARLRDBD.TTF", ek::Vec2(113.5f, 25.0f), ek::Size(105.0f, 40.0f),
                 white);
    }

    ek::ui::Button* plate = pictureButton("LS_LockLable.png");
    plate->setPosition(at + ek::Vec2(3.5f, 50.0f));
    plate->setActionTag(i);
    plate->addTouchEventListener(
        [this](ek::Ref* sender, ek::ui::Widget::TouchEventType type) { LockButtonPressed(sender, type); });
    // The lock plate and the unlock button are added to the list, not to the card button, so
    // showOpen has to park them separately.
    scrollList->addChild(plate);
    lockPlates[i] = plate;
    const ek::Size plateSize = plate->getContentSize();
    createSprite(plate, "LS_heart.png", ek::Vec2(117.0f, 43.0f));
    boxLabel(plate, MultiLanguage(kAreaTexts[9]), "ARLRDBD.TTF",
             ek::Vec2(plateSize.width / 2, plateSize.height - 15.0f), ek::Size(plateSize.width, 30.0f),
             white);
    boxLabel(plate, std::to_string(kHeartThresholds[i]), "ARLRDBD.TTF", ek::Vec2(233.0f, 43.0f),
             ek::Size(150.0f, 75.0f), white);

    // May be null when the picture is missing; boxLabel then adds no caption, and later uses test
    // the pointer.
    lockBadges[i] = createSprite(button, "LS_lock.png", ek::Vec2(size.width / 2 + 8.0f, 18.0f));
    boxLabel(lockBadges[i], MultiLanguage(kAreaTexts[5]), "ARLRDBD.TTF", ek::Vec2(122.0f, 31.5f),
             ek::Size(120.0f, 35.0f), white);

    // A child of the lock plate, so it leaves the view together with the plate. It starts at scale
    // 0 and is popped up by LockButtonPressed.
    hintBubbles[i] = createSprite(plate, "LS_hint.png",
                                  ek::Vec2(plateSize.width / 2 - 8.0f, plateSize.height / 2 + 69.0f));
    if (hintBubbles[i]) {
        hintBubbles[i]->setAnchorPoint(ek::Vec2(0.2f, 0.0f));
        hintBubbles[i]->setScale(0.0f);
        const ek::Size bubble = hintBubbles[i]->getContentSize();
        hintLabels[i] = boxLabel(hintBubbles[i], MultiLanguage(kAreaTexts[6]), "ARLRDBD.TTF",
                                 ek::Vec2(bubble.width / 2, bubble.height / 2 + 20.5f),
                                 ek::Size(255.0f, 90.0f), ek::Color4B(0, 0, 0, 255));
    }

    ek::ui::Button* unlock = pictureButton("LS_DiamondButton.png");
    unlock->setPosition(at + ek::Vec2(7.0f, -100.0f));
    unlock->setActionTag(i);
    unlock->addTouchEventListener(
        [this](ek::Ref* sender, ek::ui::Widget::TouchEventType type) { DiamondButtonPressed(sender, type); });
    scrollList->addChild(unlock);
    unlockButtons[i] = unlock;
    const ek::Color4B brown(139, 66, 3, 255);
    const ek::Color4B gold(255, 198, 0, 255);
    if (ek::Label* title = boxLabel(unlock, MultiLanguage(kAreaTexts[10]), "ARLRDBD.TTF",
                                    ek::Vec2(131.5f, 58.0f), ek::Size(105.0f, 20.0f), brown)) {
        title->enableOutline(gold, 1);
    }
    if (ek::Label* price = boxLabel(unlock, std::to_string(kUnlockPrices[i]), "ARLRDBD.TTF",
                                    ek::Vec2(131.5f, 28.5f), ek::Size(105.0f, 35.0f), brown)) {
        price->enableOutline(gold, 2);
    }

    // Lock flags are numbered from 1, cards from 0.
    if (!getMainLevelLock(i + 1)) showOpen(i);
    // While the previous area is still locked, the hint asks for that one to be unlocked first
    // instead of for hearts. The first card has no predecessor and keeps the hearts text.
    if (i > 0 && !areaButtons[i - 1]->isEnabled() && hintLabels[i])
        hintLabels[i]->setString(MultiLanguage(kAreaTexts[7]));
}

// Needs the card's three buttons to exist, while the sprites may be null. It sets fixed states and
// positions, so calling it again for an open card changes nothing.
void LevelScreen::showOpen(int i) {
    areaButtons[i]->setEnabled(true);
    if (heartPlates[i]) heartPlates[i]->setVisible(true);
    lockPlates[i]->setPosition(kParked);
    if (lockBadges[i]) lockBadges[i]->setPosition(kParked);
    unlockButtons[i]->setPosition(kParked);
}

void LevelScreen::LevelButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type) {
    const int tag = actionTagOf(sender);
    if (!touchEnded(type) || tag < 0) return;
    auto* button = static_cast<ek::ui::Button*>(sender);
    scrollList->setEnabled(false);
    // One-based, matching the highlight read in init.
    CurrentPhase = tag + 1;
    TapEffect(button);
    AddParticle(button, ek::Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2),
                true);
    TapSound();
    demoClass::TevPromotion_HideMoreButton();
    // Saved before this scene is replaced, so that the next init can scroll back to the same
    // place.
    LevelScreenPos = scrollList->getInnerContainerPosition();
    isStoryChange = false;
    // The second's wait lets the tap effect and particles play. The callback captures nothing from
    // this screen, and if no grid scene can be made the current one stays.
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([] {
                                       if (ek::Scene* grid = SubLevelScreen::createScene())
                                           ek::Director::getInstance()->replaceScene(grid);
                                   })));
}

// Answers a tap on a locked card with its hint: the bubble grows in 0.25 s, stays 3 s and shrinks
// in 0.25 s, 3.5 s in all. Nothing is unlocked here.
void LevelScreen::LockButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type) {
    const int tag = actionTagOf(sender);
    if (!touchEnded(type) || tag < 0) return;
    if (lockBadges[tag]) TapEffect(lockBadges[tag]);
    if (hintBubbles[tag]) {
        hintBubbles[tag]->runAction(ek::Sequence::create(
            ek::EaseBackOut::create(ek::ScaleTo::create(0.25f, 1.0f)), ek::DelayTime::create(3.0f),
            ek::EaseBackIn::create(ek::ScaleTo::create(0.25f, 0.0f))));
    }
    TapSound();
}

void LevelScreen::DiamondButtonPressed(ek::Ref* sender, ek::ui::Widget::TouchEventType type) {
    const int tag = actionTagOf(sender);
    if (!touchEnded(type) || tag < 0) return;
    TapEffect(static_cast<ek::Node*>(static_cast<ek::ui::Widget*>(sender)));
    TapSound();
    // Holds the zero-based card index here, unlike in LevelButtonPressed, and is handed to the
    // popup in that form.
    CurrentPhase = tag;
    if (MainLevelPopup* card = MainLevelPopup::create()) {
        addChild(card, 1001, kCardTag);
        card->ShowPopup(CurrentPhase);
    }
}

void LevelScreen::HomeButtonPressed(ek::Ref*, ek::ui::Widget::TouchEventType type) {
    if (!touchEnded(type)) return;
    // Disabled through the 0.45 s wait, so a second tap cannot queue a second exit popup; the
    // callback enables it again just before the popup is added.
    homeButton->setEnabled(false);
    TapEffect(homeButton);
    TapSound();
    demoClass::TevPromotion_HideMoreButton();
    homeButton->runAction(ek::Sequence::create(ek::DelayTime::create(0.45f), ek::CallFunc::create([this] {
                                                   homeButton->setEnabled(true);
                                                   if (MSExitPopup* leave = MSExitPopup::create())
                                                       addChild(leave, 10001);
                                               })));
}

// Takes the zero-based card index and ignores one out of range. It clears the stored lock and
// opens the card in place, without rebuilding the screen; no price is checked or taken in this
// method.
void LevelScreen::LevelUnlockDiamondusingDiamond(int index) {
    if (index < 0 || index >= kAreaCount) return;
    setMainLevelLock(index + 1, false);
    showOpen(index);
}

// The key code is not looked at: a released key toggles the exit popup unless isNewFlowKeybackStop
// is set.
void LevelScreen::onKeyReleased(ek::EventKeyboard::KeyCode, ek::Event*) {
    if (isNewFlowKeybackStop) return;
    ExitPopup::ToggleOnBackKey(this);
}

void LevelScreen::onMiniGame() {
    // The background's running actions act as the busy flag, so the waits below must run on that
    // node. Without a background the tap does nothing.
    if (!background || background->getNumberOfRunningActions() > 0) return;
    TapSound();
    miniGameButton->setTouchEnabled(false);
    TapEffect(miniGameButton);
    // At 0.3 s the callback shows the interstitial and the overlay and starts a second wait of
    // 3.05 s, so the picker replaces the scene about 3.35 s after the tap. The second wait starts
    // while this sequence is still running, so the background counts as busy without a gap.
    background->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.3f), ek::CallFunc::create([this] {
            LevelInterstitialGate(this);
            // When this layer has a positive global z order, the overlay gets one more so that it
            // still draws above it; otherwise 0 leaves the order to the local z of 1000.
            addLoadingOverlay(this, 1000, getGlobalZOrder() > 0 ? getGlobalZOrder() + 1 : 0.0f);
            background->runAction(ek::Sequence::create(ek::DelayTime::create(3.05f), ek::CallFunc::create([] {
                                                           if (ek::Scene* picker = MiniGameLS::createScene())
                                                               ek::Director::getInstance()->replaceScene(
                                                                   picker);
                                                       })));
        }),
        ek::DelayTime::create(2.0f)));
}
