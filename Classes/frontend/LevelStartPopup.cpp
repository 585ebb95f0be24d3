/*
 * Shows a level's customers, coin target and time before play, offers up to three power-ups, and
 * starts the level for toys or for a watched ad. init() reads the figures, builds the content at
 * scale 0 and fills the slots; ShowPopup() then grows it. Touches are matched by hand in
 * onTouchesBegan(), which hands them to the tap methods. Both ways to start meet in openLevel(),
 * where levelStarting blocks a second start; it leads to a story or, after a delay, to Navigate().
 * Video rewards arrive as settings flags, which repeating actions on the tapped sprites poll.
 */
#include "frontend/LevelStartPopup.h"

#include <utility>

#include "actions/Ease.h"
#include "areas/AreaSettings.h"
#include "areas/NeedPool.h"
#include "areas/PlayScenes.h"
#include "areas/delivery/Phase3Config.h"
#include "areas/hospital/Phase1Config.h"
#include "areas/kidspark/Phase5Config.h"
#include "areas/momcare/Phase2Config.h"
#include "areas/playhouse/Phase4Config.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/Sounds.h"
#include "core/TapTests.h"
#include "core/Timers.h"
#include "core/demoClass.h"
#include "frontend/LVL_StoryScreen.h"
#include "frontend/LoadingScreen.h"
#include "frontend/UnlockSettings.h"
#include "hud/Balances.h"
#include "hud/InsufficientCoinPopup.h"
#include "hud/Tunings.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "storage/Settings.h"

namespace {

constexpr int kNotEnoughToysTag = 2373;
// Shared by the count on a badge and the text on a price or use panel. Their parents differ, so a
// lookup by tag under one parent finds a single label.
constexpr int kBadgeLabelTag = 5555;
// Balance that tapPlay() asks for; the amount taken is toyFee. Keep this at or above toyFee, or
// the countdown in takeFee() could take more toys than the player has.
constexpr int kMinimumToys = 10;
// Diamonds charged by buySlot(). The price panel shows its own text "4", written in buildSlot(),
// so a new price has to be changed in both places.
constexpr int kPowerPrice = 4;
// Seconds between openLevel() and Navigate() when no story is shown. The toy countdown of
// takeFee() has to end within it.
constexpr float kStartDelay = 3.0f;
constexpr float kWatchCheckStep = 0.01f;
constexpr float kPowerCheckStep = 0.1f;
// Far outside the view: badges wait here until fillSlot() places them, and the hint bubble until
// the first showHint().
const ek::Vec2 kParked(100000.0f, 100000.0f);

// This name and the next serve twice: as the request name given to showVideoAd() and as the
// settings key polled for the reward. The two uses must stay the same string.
const char* const kWatchToPlay = "WatchToPlay";
const char* const kPowerVideo = "PowerUp11";
const char* const kFont = "ARLRDBD.TTF";
const char* const kTitleFont = "cartoonist_kooky.ttf";
const char* const kPanelSound = "setting sub popup in.mp3";

const ek::Color4B kCaptionColour(255, 222, 3, 255);
const ek::Color4B kCaptionOutline(0, 100, 127, 255);
const ek::Color4B kValueOutline(39, 114, 162, 255);
const ek::Color4B kBrown(139, 66, 3, 255);
const ek::Color4B kGold(255, 198, 0, 255);
const ek::Color4B kFeeColour(4, 90, 4, 255);
const ek::Color3B kChosenGrey(100, 100, 100);

// Power-up order of the unlock test.
const int kPowerTestOrder[5] = {3, 4, 2, 1, 0};

// By power id.
const char* const kPowerPictures[5] = {"Power_CharacterSpeed.png", "Power_CompleteRunningProcess.png",
                                       "Power_DoubleTips.png", "Power_MoreCustomer.png",
                                       "PowerDirectServedCustomerNoToolReq.png"};
// By power id, in the slot sprite's own coordinates: the badge sits at a different spot on each
// power's picture.
const ek::Vec2 kBadgePositions[5] = {
    {54.0f, 68.0f}, {93.0f, 58.0f}, {101.0f, 63.0f}, {85.0f, 68.0f}, {77.0f, 63.0f}};
const char* const kLockMessages[5] = {
    "'Speed Up' Power Up Will Be Unlocked At Level 13",
    "'Complete Running Process' Power Up Will Be Unlocked At Level 20",
    "'Extra Tips' Power Up Will Be Unlocked At Level 17.",
    " 'More Customer' Power Up Will Be Unlocked At Level 5",
    "'Serve Directly' Power Up Will Be Unlocked At Level 9",
};

// Slots and info panels are both placed in body's coordinates, which lets the hint bubble, another
// child of body, take over their positions unchanged.
const ek::Vec2 kSlotPositions[3] = {{296.0f, 215.0f}, {444.0f, 215.0f}, {590.0f, 215.0f}};
const ek::Vec2 kPanelPositions[3] = {{335.0f, 485.0f}, {590.0f, 485.0f}, {450.0f, 365.0f}};
const char* const kPanelIcons[3] = {"LevelStartCustomer.png", "LevelStartCoin.png", "LevelStartTimer.png"};

// The fallback of 5 is not reached from readFigures(), which turns away areas outside 1 to 5
// first.
int customersOfLevel(int area, int level) {
    switch (area) {
        case 1:
            return Phase1Config::getNumberOfCustomer(level);
        case 2:
            return Phase2Config::getNumberOfCustomer(level);
        case 3:
            return Phase3Config::getNumberOfCustomer(level);
        case 4:
            return Phase4Config::getNumberOfCustomer(level);
        case 5:
            return Phase5Config::getNumberOfCustomer(level);
        default:
            return 5;
    }
}

// Returns the English text; buildLayout() passes it through MultiLanguage, so the wording here is
// also the lookup key.
std::string customersNoun(int area) {
    if (area == 1 || area == 3) return "Patients";
    if (area == 4) return "Kids";
    return "Customers";
}

std::string customersExplanation(int area) {
    return area == 1 || area == 3 ? "Number of patients to be served" : "Number of customers to be served";
}

const char* characterPicture(int area) {
    if (area == 2) return "lvlfnsh_character2.png";
    if (area == 4 || area == 5) return "lvlfnsh_character3.png";
    return "lvlfnsh_character.png";
}

// A null parent gives a null label, so callers can pass a sprite that failed to load and need only
// test the result. SHRINK makes the font size an upper limit: size 100 in a 170 by 45 box is
// reduced until the text fits.
ek::Label* addLabel(ek::Node* parent, const std::string& text, const char* font, float size,
                    ek::Vec2 position, ek::Size box, ek::Color4B colour, int z = 0, int tag = -1,
                    ek::TextVAlignment vAlign = ek::TextVAlignment::CENTER) {
    if (!parent) return nullptr;
    return CreateLabel(parent, text, font, size, position, box, colour, z, tag, ek::TextHAlignment::CENTER,
                       vAlign, ek::Label::Overflow::SHRINK);
}

// Centre of a node in its own coordinates, for placing a child in the middle; zero for a null
// node.
ek::Vec2 halfOf(const ek::Node* node) {
    const ek::Size size = node ? node->getContentSize() : ek::Size::ZERO;
    return {size.width / 2.0f, size.height / 2.0f};
}

// Flushes at once, so a cleared reward flag does not come back after the app is killed. Inside an
// open FlushGroup the write joins that group's single flush.
void setSettingsFlag(const char* key, bool value) {
    ek::Settings& store = ek::Settings::getInstance();
    store.setBoolForKey(key, value);
    store.flush();
}

// Acts on the whole engine, not just this popup: while it is off no listener gets touches or keys.
// Code that turns it off must make sure that something turns it on again.
void setDispatcherEnabled(bool on) {
    ek::Director::getInstance()->getEventDispatcher()->setEnabled(on);
}

// A local static is built on first use, so setSlotPick() works however early it is called.
SlotPick& installedPick() {
    static SlotPick pick;
    return pick;
}

}  // namespace

// Lists the unlocked powers in random order; the slots take them from the front. With more powers
// than slots the shuffle decides which are offered, and it also decides which one lands in slot 0,
// where an empty stock is refilled by video instead of diamonds.
std::vector<int> powersForSlots(const SlotPick& pick) {
    std::vector<int> powers;
    for (int power : kPowerTestOrder) {
        if (IsUnLock(power)) powers.push_back(power);
    }
    // With fewer than two powers there is nothing to shuffle; an empty pick keeps the test order,
    // which makes the result predictable.
    if (powers.size() >= 2 && pick) {
        for (std::size_t i = 0; i + 1 < powers.size(); ++i) {
            // Fisher-Yates step: pick(bound) must return 0 to bound - 1, or i + j runs past the
            // end. For {3, 4, 2}, pick(3) = 2 swaps the ends to {2, 4, 3}; then pick(2) = 0 leaves
            // 4 where it is.
            const std::size_t j = pick(static_cast<uint32_t>(powers.size() - i));
            std::swap(powers[i], powers[i + j]);
        }
    }
    return powers;
}

// Replaces the random source for popups created afterwards, since init() draws once. An empty
// function brings back the real one.
void setSlotPick(SlotPick pick) {
    installedPick() = std::move(pick);
}

// The engine behind the real source is static, so successive popups continue one random sequence
// instead of restarting it.
const SlotPick& slotPick() {
    static const SlotPick real = [](uint32_t bound) {
        static NeedShuffle engine;
        return engine.below(bound);
    };
    const SlotPick& installed = installedPick();
    return installed ? installed : real;
}

LevelStartPopup* LevelStartPopup::create() {
    return ek::createWithInit<LevelStartPopup>();
}

ek::Scene* LevelStartPopup::createScene() {
    return createFrontEndScene<LevelStartPopup>();
}

bool LevelStartPopup::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    for (const char* message : kLockMessages) lockMessages.emplace_back(message);

    // The order of these steps matters: the layout prints the figures, buildSlot() hangs its parts
    // on the slot sprites made by the layout, and fillSlot() needs both those parts and
    // unlockedPowers.
    readFigures();
    buildLayout();
    unlockedPowers = powersForSlots(slotPick());
    for (int slot = 0; slot < kSlots; ++slot) buildSlot(slot);
    for (int slot = 0; slot < kSlots; ++slot) fillSlot(slot);

    finishFrame({/*backKey=*/true, /*swallowTouches=*/true, /*perFrameUpdate=*/false});
    return true;
}

void LevelStartPopup::readFigures() {
    // For an unknown area the figures keep their initial values, and the layout shows those.
    if (CurrentPhase < 1 || CurrentPhase > 5) return;
    // The customer count comes first because the time limit is worked out from it.
    customers = customersOfLevel(CurrentPhase, CurrentLevel);
    minutes = getMinutes(customers);
    seconds = getSecond(customers);
    coinsTarget = areaLevelData(CurrentPhase)->getTargetAtLevel(CurrentLevel);
}

void LevelStartPopup::buildLayout() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    const float sideOffset = isIphone5 ? 130.0f : 0.0f;
    // Starts fully transparent and is faded in by ShowPopup(). On the wide layout it begins 130 to
    // the left, so that it also covers the side strip.
    dimLayer = ek::LayerColor::create(ek::Color4B(0, 0, 0, 0), 1300.0f, win.height);
    if (dimLayer) {
        dimLayer->setPosition(-sideOffset, 0.0f);
        addChild(dimLayer);
    }
    // Parent of everything that grows and shrinks with the popup. Scale 0 hides it until
    // ShowPopup(). Without it the remaining pointers stay null, which the later methods test for.
    body = ek::Layer::create();
    if (!body) return;
    body->setPosition(90.0f, 40.0f);
    body->setScale(0.0f);
    addChild(body);

    board = createSprite(body, "StorePopup.png", 435.0f, 384.0f);
    if (board) {
        board->setScale(0.94f);
        title =
            addLabel(board, MultiLanguage("Level") + ek::formatString(" %d", CurrentLevel), kTitleFont, 50.0f,
                     ek::Vec2(board->getContentSize().width / 2.0f, 540.0f), ek::Size(400.0f, 50.0f), kBrown);
        if (title) title->enableOutline(kGold, 4);
    }

    const std::string captionTexts[3] = {customersNoun(CurrentPhase), "Coins", "Timer"};
    // The time is padded to two digits: 2 minutes and 5 seconds read "02:05".
    const std::string valueTexts[3] = {ek::formatString("%d", customers), ek::formatString("%d", coinsTarget),
                                       ek::formatString("%02d:%02d", minutes, seconds)};
    for (int i = 0; i < 3; ++i) {
        ek::Sprite* panel = createSprite(body, "settingOff.png", kPanelPositions[i]);
        infoPanels[i] = panel;
        if (!panel) continue;
        createSprite(panel, kPanelIcons[i], -10.0f, 35.0f);
        const ek::Size size = panel->getContentSize();
        captions[i] =
            addLabel(panel, MultiLanguage(captionTexts[i]), kFont, 100.0f, ek::Vec2(size.width / 2.0f, 95.0f),
                     ek::Size(170.0f, 45.0f), kCaptionColour, 0, -1, ek::TextVAlignment::BOTTOM);
        if (captions[i]) captions[i]->enableOutline(kCaptionOutline, 2);
        // The value sits off-centre to leave room for each panel's artwork, so the places and box
        // widths go by panel index: customers, coins, timer.
        const ek::Vec2 valueAt[3] = {{size.width - 65.0f, size.height / 2.0f},
                                     {86.0f, size.height / 2.0f},
                                     {91.0f, size.height / 2.0f}};
        const ek::Size valueBox[3] = {{100.0f, 60.0f}, {110.0f, 60.0f}, {95.0f, 60.0f}};
        values[i] =
            addLabel(panel, valueTexts[i], kFont, 100.0f, valueAt[i], valueBox[i], ek::Color4B::WHITE);
        if (values[i]) {
            values[i]->enableOutline(kValueOutline, 2);
            const bool time = i == 2;
            values[i]->enableShadow(ek::Color4B(0, 0, 0, time ? 100 : 150), ek::Size(1.0f, -2.0f),
                                    time ? 2 : 1);
        }
    }

    boostersBox = createSprite(body, "LevelStartBox.png", 445.0f, 215.0f);
    if (boostersBox) {
        ek::Label* caption =
            addLabel(boostersBox, MultiLanguage("Boosters"), kFont, 100.0f,
                     ek::Vec2(boostersBox->getContentSize().width / 2.0f, 150.0f), ek::Size(170.0f, 40.0f),
                     kCaptionColour, 0, -1, ek::TextVAlignment::BOTTOM);
        if (caption) caption->enableOutline(kCaptionOutline, 2);
    }
    // Each slot starts with the lock picture; fillSlot() swaps it where there is a power to offer.
    for (int i = 0; i < kSlots; ++i) slots[i] = createSprite(body, "LevelStartLock.png", kSlotPositions[i]);

    hintBubble = createSprite(body, "LS_hint.png", kParked, 100);
    if (hintBubble) {
        // The anchor is near the lower left corner, so the bubble grows up and to the right from
        // the item it is placed on.
        hintBubble->setAnchorPoint(ek::Vec2(0.2f, 0.0f));
        hintBubble->setScale(0.0f);
        hintLabel = addLabel(hintBubble, "", kFont, 100.0f, halfOf(hintBubble) + ek::Vec2(0.0f, 20.5f),
                             ek::Size(255.0f, 90.0f), ek::Color4B::BLACK);
    }

    character = createSprite(body, characterPicture(CurrentPhase), 105.0f, 295.0f);

    // The buttons here are plain sprites without touch handling of their own; a new one also needs
    // a branch in onTouchesBegan().
    playButton = createSprite(body, "RedButton.png", 350.0f, 120.0f);
    if (playButton) {
        const float middle = playButton->getContentSize().height / 2.0f;
        toyIcon = createSprite(playButton, "LevelStartToyIcon.png", 65.0f, middle);
        if (toyIcon) toyIcon->setScale(0.9f);
        feeLabel = addLabel(playButton, ek::formatString("%d", toyFee), kFont, 100.0f,
                            ek::Vec2(24.0f, middle), ek::Size(40.0f, 40.0f), kFeeColour);
        if (feeLabel) feeLabel->enableOutline(ek::Color4B::WHITE, 3);
        playLabel = addLabel(playButton, MultiLanguage("Play"), kFont, 100.0f, ek::Vec2(130.0f, middle),
                             ek::Size(80.0f, 55.0f), kFeeColour);
        if (playLabel) playLabel->enableOutline(ek::Color4B::WHITE, 3);
    }

    watchButton = createSprite(body, "WatchAdToPlay.png", 607.0f, 119.0f);
    if (watchButton) {
        ek::Label* watchLabel = addLabel(watchButton, MultiLanguage("Watch ad to play free"), kFont, 44.0f,
                                         ek::Vec2(120.0f, 37.5f), ek::Size(97.0f, 44.0f), ek::Color4B::WHITE);
        if (watchLabel) watchLabel->enableBold();
    }
    closeButton = createSprite(body, "CloseButton.png", 750.0f, 560.0f);
}

// Prepares the badge and both panels out of sight, whether or not the slot will hold a power.
// fillSlot() decides what is shown.
void LevelStartPopup::buildSlot(int slot) {
    ek::Sprite* holder = slots[slot];
    if (!holder) return;
    ek::Sprite* badge = createSprite(holder, "PowerRound.png", kParked);
    badges[slot] = badge;
    if (badge) {
        // The "2" is a placeholder that showCount() overwrites; on a slot without a power it stays
        // parked off-screen with its badge.
        badgeLabels[slot] = ek::Label::createWithTTF("2", kTitleFont, 20.0f);
        if (badgeLabels[slot]) {
            badgeLabels[slot]->setTextColor(ek::Color4B::WHITE);
            badgeLabels[slot]->setPosition(halfOf(badge));
            badge->addChild(badgeLabels[slot], 0, kBadgeLabelTag);
        }
    }

    const ek::Vec2 panelAt(holder->getContentSize().width / 2.0f, 0.0f);
    const std::string panelTexts[2] = {MultiLanguage("4"), MultiLanguage("Use")};
    // Addresses of the two member pointers, so one loop can build both panels and store each in
    // its own array. They share one position, and at most one is meant to be visible.
    ek::Sprite** panels[2] = {&pricePanels[slot], &usePanels[slot]};
    for (int kind = 0; kind < 2; ++kind) {
        ek::Sprite* panel = createSprite(holder, "PowerBlankPanel.png", panelAt);
        *panels[kind] = panel;
        if (!panel) continue;
        panel->setVisible(false);
        const ek::Size size = panel->getContentSize();
        if (kind == 0)
            diamondIcons[slot] = createSprite(panel, "PowerBlankPanelDiamond.png", 0.0f, size.height / 2.0f);
        ek::Label* label = addLabel(panel, panelTexts[kind], kTitleFont, 30.0f, halfOf(panel),
                                    ek::Size(size.width - 20.0f, size.height), kBrown, 1, kBadgeLabelTag);
        if (label) label->enableOutline(kGold, 4);
        if (kind == 0) priceLabels[slot] = label;
    }
}

// Chooses one of four states: locked, video offer, diamond price or ready to use. tapSlot() later
// reads the state back from which panel is visible. Call it once per slot, because each call
// raises the holder another 15 units.
void LevelStartPopup::fillSlot(int slot) {
    ek::Sprite* holder = slots[slot];
    if (!holder) return;
    // With two powers unlocked, slots 0 and 1 are filled and slot 2 keeps its lock picture. This
    // test also guards the index into unlockedPowers below.
    if (slot >= static_cast<int>(unlockedPowers.size())) {
        if (pricePanels[slot]) pricePanels[slot]->setVisible(false);
        if (usePanels[slot]) usePanels[slot]->setVisible(false);
        return;
    }
    const int power = unlockedPowers[slot];
    const int count = getNumberOfPowerAvailable(power, CurrentPhase);
    // Only the first slot offers a video. It reuses the price panel with the diamond and number
    // hidden, so tapSlot() has to tell the two offers apart by slot index.
    if (count == 0 && slot == 0) {
        if (diamondIcons[slot]) diamondIcons[slot]->setVisible(false);
        if (priceLabels[slot]) priceLabels[slot]->setVisible(false);
        if (ek::Sprite* panel = pricePanels[slot]) {
            panel->setVisible(true);
            if (ek::Sprite* video = createSprite(panel, "PowerVideo.png", 0.0f, 20.0f)) {
                video->runAction(ek::RepeatForever::create(
                    ek::Sequence::create(ek::ScaleTo::create(0.2f, 1.1f), ek::ScaleTo::create(0.2f, 1.0f))));
            }
        }
    } else if (count == 0) {
        if (pricePanels[slot]) pricePanels[slot]->setVisible(true);
    } else if (usePanels[slot]) {
        usePanels[slot]->setVisible(true);
    }

    holder->setTexture(kPowerPictures[power]);
    holder->setPositionY(holder->getPositionY() + 15.0f);
    if (badges[slot]) badges[slot]->setPosition(kBadgePositions[power]);
    showCount(slot);
}

// Reads the stock again instead of keeping a copy, so it must be called after each addPower() or
// decresePower().
void LevelStartPopup::showCount(int slot) {
    if (slot >= static_cast<int>(unlockedPowers.size()) || !badgeLabels[slot]) return;
    badgeLabels[slot]->setString(
        ek::formatString("%d", getNumberOfPowerAvailable(unlockedPowers[slot], CurrentPhase)));
}

void LevelStartPopup::ShowPopup() {
    // The level grid is the one opener; a second call would start the entry and its sounds again.
    if (shown) return;
    // HidePopup() removes the popup and does not reset this, so a popup opens once; showing it
    // again takes a new one.
    shown = true;
    if (touchListener) touchListener->setSwallowTouches(true);
    if (dimLayer) {
        dimLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                                 ek::CallFunc::create([] { PopupEntrySound(); }),
                                                 ek::FadeTo::create(0.5f, 200)));
    }
    if (body) {
        // The last delay changes nothing on screen. It keeps body busy until 2.0 s after the call,
        // and onTouchesBegan() ignores taps for as long, while the items below are still coming in
        // with delays of up to 1.8 s.
        body->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                             ek::EaseBackOut::create(ek::ScaleTo::create(0.5f, 1.0f)),
                                             ek::DelayTime::create(1.0f)));
    }
    const std::pair<ek::Node*, float> items[] = {
        {infoPanels[0], 0.5f}, {infoPanels[1], 0.7f}, {infoPanels[2], 0.9f}, {boostersBox, 1.1f},
        {slots[0], 1.2f},      {slots[1], 1.3f},      {slots[2], 1.4f},      {playButton, 1.6f},
        {watchButton, 1.6f},   {closeButton, 1.8f},
    };
    for (const auto& item : items) PopupItemEffect(item.first, 0.25f, item.second, true);
}

// The exit takes 1.0 s on body: a 0.5 s wait, then the shrink. Taps are ignored meanwhile because
// body has a running action, so the close button cannot start a second exit.
void LevelStartPopup::HidePopup() {
    if (dimLayer) {
        dimLayer->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                                 ek::CallFunc::create([] { PopupExitSound(); }),
                                                 ek::FadeTo::create(0.5f, 0)));
    }
    auto finish = ek::CallFunc::create([this] {
        // The listener is handled before removeFromParent(), which may release the popup; nothing
        // in this callback may touch a member after that call.
        if (touchListener) touchListener->setSwallowTouches(false);
        removeFromParent();
    });
    // Without body there is nothing to shrink, so the popup itself runs the removal.
    if (!body) {
        runAction(finish);
        return;
    }
    body->runAction(ek::Sequence::create(ek::DelayTime::create(0.5f),
                                         ek::EaseBackIn::create(ek::ScaleTo::create(0.5f, 0.0f)), finish));
}

// Switches to the play scene in an action of its own. The area is read again when that action
// runs, as the lambda captures nothing.
void LevelStartPopup::Navigate() {
    setLevelPlayStartTime();
    if (CurrentPhase < 1 || CurrentPhase > 5) return;
    runAction(ek::Sequence::create(ek::DelayTime::create(0.0f), ek::CallFunc::create([] {
                                       // Input comes back before the scene is built, so it is on
                                       // even when createPlayScene() gives null and this scene
                                       // stays.
                                       setDispatcherEnabled(true);
                                       demoClass::Hide_Banner();
                                       if (ek::Scene* scene = createPlayScene(CurrentPhase))
                                           ek::Director::getInstance()->replaceScene(scene);
                                   })));
}

bool LevelStartPopup::onTouchesBegan(ek::Touch* touch, ek::Event*) {
    // Must come before the tests below, which compare the sprites with the stored touchPoint.
    storeTouch(touch);
    // True during the entry and exit animations. The touch is still claimed, but no button reacts
    // to it.
    if (body && body->getNumberOfRunningActions() > 0) return true;
    if (hitsButton(playButton)) {
        tapPlay();
    } else if (hitsButton(watchButton)) {
        tapWatch();
    } else if (hitsButton(closeButton)) {
        TapEffect(closeButton);
        TapSound();
        HidePopup();
    } else {
        // Tried only after the three buttons have missed. The first match ends the search, so one
        // touch sets off one action.
        for (int slot = 0; slot < kSlots; ++slot) {
            if (hitsButton(slots[slot])) {
                tapSlot(slot);
                return true;
            }
        }
        for (int panel = 0; panel < 3; ++panel) {
            if (infoPanels[panel] && isTapped(this, infoPanels[panel], touchPoint, false)) {
                tapPanel(panel);
                return true;
            }
        }
    }
    return true;
}

void LevelStartPopup::tapPlay() {
    // Opacity doubles as a "already tapped" mark: the change to 254 below cannot be seen but fails
    // this test. levelStarting covers a start made through the video.
    if (playButton->getOpacity() != 255 || levelStarting) return;
    TapEffect(playButton);
    TapSound();
    if (getTotalToys() < kMinimumToys) {
        // The tag keeps repeated taps from stacking several copies of the popup.
        if (!getChildByTag(kNotEnoughToysTag)) {
            if (InsufficientCoinPopup* popup = InsufficientCoinPopup::create()) {
                addChild(popup, 10000, kNotEnoughToysTag);
                // The toy form, not the coin form: the player is short of toys, not of coins.
                popup->balanceKind = 2;
                popup->ShowPopup();
            }
        }
        return;
    }
    playButton->setOpacity(254);
    isPlayarea = true;
    if (ek::ParticleSystemQuad* particle =
            AddParticle(this, "ToyMove.plist", ek::Vec2(350.0f, 120.0f), false, false, 100)) {
        particle->runAction(
            ek::Sequence::create(ek::MoveTo::create(1.0f, ToyDestination), ek::RemoveSelf::create()));
    }
    takeFee();
    demoClass::Hide_Banner();
    // No input from here until the level takes over, so the player cannot close the popup or use a
    // slot while the fee is being taken.
    setDispatcherEnabled(false);
    openLevel(true);
}

// Floats a "-fee" label up for 0.5 s, then takes the toys one by one, 0.1 s apart. A fee of 5 is
// paid about 1.0 s after the tap, well inside kStartDelay; a fee above 25 would not finish before
// the scene changes.
void LevelStartPopup::takeFee() {
    auto takeToys = ek::CallFunc::create([this] {
        // Runs on the popup rather than on the label, because the label removes itself right after
        // this call and would take its actions with it.
        runAction(ek::Repeat::create(
            ek::Sequence::create(ek::DelayTime::create(0.1f), ek::CallFunc::create([] { addTotalToys(-1); })),
            static_cast<unsigned>(toyFee)));
    });
    ek::Label* fee = addLabel(playButton, ek::formatString("-%d", toyFee), kFont, 150.0f,
                              ek::Vec2(24.0f, playButton->getContentSize().height / 2.0f),
                              ek::Size(160.0f, 100.0f), ek::Color4B::BLACK);
    // No label, same timing: the toys still start to go after 0.5 s, so the fee does not depend on
    // the animation.
    if (!fee) {
        runAction(ek::Sequence::create(ek::DelayTime::create(0.5f), takeToys));
        return;
    }
    fee->enableOutline(ek::Color4B::WHITE, 3);
    fee->runAction(ek::Sequence::create(
        ek::Spawn::create(ek::MoveBy::create(0.5f, ek::Vec2(0.0f, 100.0f)), ek::FadeOut::create(0.5f)),
        takeToys, ek::RemoveSelf::create()));
}

// Odd levels go through a story and even ones straight to the loading overlay: level 7 opens the
// story, level 8 waits 3 s and navigates. interstitial is true for a start paid in toys and false
// after a watched video.
void LevelStartPopup::openLevel(bool interstitial) {
    // Set before anything is opened: tapPlay(), tapWatch() and checkWatchGrant() all stop on it.
    levelStarting = true;
    if (CurrentLevel % 2 != 0) {
        if (LVL_StoryScreen* story = LVL_StoryScreen::create()) {
            addChild(story, 1000);
            story->setGlobalZOrder(11.0f);
            // Global Z is kept per node and not inherited, so the children need it too or they
            // would be drawn below the story's own level.
            applyGlobalZOrderToChildren(story);
            // Navigate() is not scheduled on this path and input is not turned back on here.
            return;
        }
        // Without the pages the level still starts, as an even one does.
    }
    // Without the overlay input returns at once instead of waiting for Navigate().
    if (!addLoadingOverlay(this, 1000000, 10.0f)) setDispatcherEnabled(true);
    if (interstitial) LevelInterstitialGate(this);
    runAction(ek::Sequence::create(ek::DelayTime::create(kStartDelay),
                                   ek::CallFunc::create([this] { Navigate(); })));
}

void LevelStartPopup::tapWatch() {
    if (levelStarting) return;
    TapEffect(watchButton);
    TapSound();
    // A grant left over from an earlier request must not start this level.
    setSettingsFlag(kWatchToPlay, false);
    demoClass::showVideoAd(kWatchToPlay, "");
    // A second tap replaces the running poll, so there is one poll per button however often it is
    // tapped.
    watchButton->stopAllActions();
    watchButton->runAction(ek::RepeatForever::create(ek::Sequence::create(
        ek::DelayTime::create(kWatchCheckStep), ek::CallFunc::create([this] { checkWatchGrant(); }))));
}

// Called every 0.01 s while a video request is open. Input stays on during the wait, so the player
// can still press Play.
void LevelStartPopup::checkWatchGrant() {
    // Play was pressed while the video was pending: the poll ends here and does not start the
    // level twice.
    if (levelStarting) {
        watchButton->stopAllActions();
        return;
    }
    if (!ek::Settings::getInstance().getBoolForKey(kWatchToPlay)) return;
    demoClass::Hide_Banner();
    setDispatcherEnabled(false);
    watchButton->stopAllActions();
    // The reward is used up before the level opens, so it pays for one start.
    setSettingsFlag(kWatchToPlay, false);
    openLevel(false);
}

// Comparing positions exactly works because showHint() copies the node's position without any
// arithmetic. A vertical scale of 0 means that the bubble has closed again.
bool LevelStartPopup::hintShownAt(const ek::Node* node) const {
    return hintBubble && node && hintBubble->getPosition() == node->getPosition() &&
           hintBubble->getScaleY() != 0.0f;
}

void LevelStartPopup::tapSlot(int slot) {
    ek::Sprite* holder = slots[slot];
    // Ignores a slot whose hint is still up. A red value other than 255 means useSlot() has greyed
    // the slots, 100 in place of 255, so one power can be chosen per popup.
    if (hintShownAt(holder) || holder->getColor().r != 255) return;
    if (usePanels[slot] && usePanels[slot]->isVisible()) {
        useSlot(slot);
    } else if (pricePanels[slot] && pricePanels[slot]->isVisible()) {
        if (slot == 0) {
            offerSlotVideo(slot);
        } else {
            buySlot(slot);
        }
    } else {
        playSFX(kPanelSound);
        showHint(holder, MultiLanguage(lockMessages[slot]));
    }
    // Comes after the branches, so the stopAllActions() in offerSlotVideo() cannot cut this effect
    // short.
    TapEffect(holder);
    TapSound();
}

// Takes one of the power from the area's stock at the tap, before Play is pressed, and leaves its
// id in the global PowerUp.
void LevelStartPopup::useSlot(int slot) {
    const int power = unlockedPowers[slot];
    decresePower(power, CurrentPhase);
    showCount(slot);
    PowerUp = power;
    // Covers all slots, not just the chosen one: the grey colour is what makes tapSlot() refuse
    // every further choice.
    for (int i = 0; i < kSlots; ++i) {
        if (slots[i]) slots[i]->setColor(kChosenGrey);
        if (usePanels[i]) usePanels[i]->setVisible(false);
        if (pricePanels[i]) pricePanels[i]->setVisible(false);
    }
}

void LevelStartPopup::offerSlotVideo(int slot) {
    ek::log("Video");
    slots[slot]->stopAllActions();
    // A grant left over from an earlier request must not pay here.
    setSettingsFlag(kPowerVideo, false);
    demoClass::showVideoAd(kPowerVideo, "");
    // Input is off for 1.5 s after the request, which blocks a second tap on the slot. The timer
    // runs on the popup, so stopping the slot's actions cannot cancel it.
    setDispatcherEnabled(false);
    runAction(ek::Sequence::create(ek::DelayTime::create(1.5f),
                                   ek::CallFunc::create([] { setDispatcherEnabled(true); })));
    // Polls from the slot's own sprite; a later request for the same slot stops this poll before
    // starting its own.
    slots[slot]->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::DelayTime::create(kPowerCheckStep),
                             ek::CallFunc::create([this, slot] { checkPowerGrant(slot); }))));
}

// Returns at once until the flag turns true. The slot then changes from the offer to "Use", and
// the player still has to tap it to choose the power.
void LevelStartPopup::checkPowerGrant(int slot) {
    if (!ek::Settings::getInstance().getBoolForKey(kPowerVideo)) return;
    ek::log("VideoPlayedOnce");
    if (usePanels[slot]) usePanels[slot]->setVisible(true);
    if (pricePanels[slot]) pricePanels[slot]->setVisible(false);
    // The video's flag is cleared in one flush with the power it pays.
    const ek::Settings::FlushGroup grant(ek::Settings::getInstance());
    // Cleared in the same call that pays, because the repeating action comes back 0.1 s later and
    // would add another power if the flag were still set.
    setSettingsFlag(kPowerVideo, false);
    addPower(unlockedPowers[slot], CurrentPhase);
    showCount(slot);
}

// Buys one of the power for the current area. The balance is tested before any change, so a player
// with 3 diamonds gets the popup and loses nothing; exactly 4 is enough.
void LevelStartPopup::buySlot(int slot) {
    if (getTotalDiamond() < kPowerPrice) {
        if (InsufficientCoinPopup* popup = InsufficientCoinPopup::create()) {
            addChild(popup, 10000);
            // Selects the diamond form, as 2 selects the toy form in tapPlay(), and is likewise
            // set before ShowPopup().
            popup->balanceKind = 1;
            popup->ShowPopup();
        }
        return;
    }
    // The diamonds and the power they buy go in one flush: flushed apart, a kill between them kept
    // the diamonds spent and no power.
    const ek::Settings::FlushGroup purchase(ek::Settings::getInstance());
    addTotalDiamond(-kPowerPrice);
    // The slot's position is in body's space but the diamonds are children of the popup, so it
    // goes through world space. Slot 1, raised to (444, 230) in a body at (90, 40), gives (534,
    // 270).
    const ek::Vec2 target = convertToNodeSpace(body->convertToWorldSpace(slots[slot]->getPosition()));
    // Decoration only; the purchase does not wait for it. The diamonds leave 0.05 s apart and the
    // last arrives at 0.35 s. The sound plays once, with the second one, instead of four times.
    for (int k = 0; k < 4; ++k) {
        ek::Sprite* diamond = createSprite(this, "SpinWheelDiamond.png", DiamondDestination, 10000);
        if (!diamond) continue;
        diamond->setVisible(false);
        diamond->runAction(ek::Sequence::create(ek::DelayTime::create(k * 0.05f), ek::Show::create(),
                                                ek::CallFunc::create([k] {
                                                    if (k == 1) StarCollectSFX();
                                                }),
                                                ek::MoveTo::create(0.2f, target), ek::RemoveSelf::create()));
    }
    addPower(unlockedPowers[slot], CurrentPhase);
    showCount(slot);
    if (usePanels[slot]) usePanels[slot]->setVisible(true);
    if (pricePanels[slot]) pricePanels[slot]->setVisible(false);
}

// Unlike tapSlot(), it does not test for a hint already showing, so a second tap on the same panel
// starts the hint again.
void LevelStartPopup::tapPanel(int panel) {
    const std::string explanations[3] = {customersExplanation(CurrentPhase), "Amount of coins to be earned",
                                         "Maximum time to complete the level"};
    playSFX(kPanelSound);
    showHint(infoPanels[panel], MultiLanguage(explanations[panel]));
}

// Slots and info panels share one bubble, so a new hint replaces the last. It is up for 3.5 s in
// all: 0.25 s to grow, 3 s to read and 0.25 s to shrink.
void LevelStartPopup::showHint(ek::Node* at, const std::string& text) {
    if (!hintBubble || !at) return;
    if (hintLabel) hintLabel->setString(text);
    // Without this stop the previous hint's closing step would still run and shrink the new hint
    // too early. The scale is then reset so that it grows from nothing at the new place.
    hintBubble->stopAllActions();
    hintBubble->setScale(0.0f);
    hintBubble->setPosition(at->getPosition());
    hintBubble->runAction(ek::Sequence::create(ek::EaseBackOut::create(ek::ScaleTo::create(0.25f, 1.0f)),
                                               ek::DelayTime::create(3.0f),
                                               ek::EaseBackIn::create(ek::ScaleTo::create(0.25f, 0.0f))));
}
