/*
 * Shows the coin, diamond and toy balances, counts down to the next free toy and opens the store
 * on the tab of the counter that was tapped. init builds the counters before startToyRefill, which
 * needs the timer nodes. From then on update redraws the balances each frame, a countdown started
 * below 50 toys calls toyTick each second, and onTouchBegan opens nothing while the global
 * isOpenStorePopup is false.
 */
#include "hud/ScorePanel.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/NodeBuilders.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "frontend/LevelFinishPopup.h"
#include "hud/Balances.h"
#include "hud/Refills.h"
#include "rewards/DailyChallenge.h"
#include "rewards/StorePopup.h"
#include "scene/Create.h"
#include "scene/Director.h"

namespace {

// This cap and the period below have to match those in Refills.cpp: InitToysUsingTime credits by
// them, and startToyRefill subtracts its answer from this period.
constexpr int kRefillCap = 50;
constexpr int kPeriodSeconds = 180;
constexpr float kCounterY = 735.0f;
const char* const kFont = "ARLRDBD.TTF";
const char* const kEnableTouchKey = "ScorePanelTouch";
const ek::Color4B kTimerColour(8, 86, 160, 255);

// The picture, or an empty sprite in its place so that the strip keeps its shape.
ek::Sprite* pictureAt(ek::Node* parent, const char* file, const ek::Vec2& position) {
    ek::Sprite* sprite = ek::Sprite::create(file);
    if (!sprite) sprite = ek::Sprite::create();
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

ek::Label* balanceLabel(ek::Node* counter, int balance, const ek::Vec2& position, const ek::Size& box) {
    return CreateLabel(counter, ek::formatString("%d", balance), kFont, 100.0f, position, box,
                       ek::Color4B(255, 255, 255, 255), 0, -1, ek::TextHAlignment::RIGHT,
                       ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
}

// The plus is centred on the right edge, so half of it sticks out of the counter's bounding box
// and onTouchBegan has to test the two separately.
ek::Sprite* plusOn(ek::Sprite* counter) {
    const ek::Size size = counter->getContentSize();
    return pictureAt(counter, "Score_plus.png", ek::Vec2(size.width, size.height / 2 - 2));
}

}  // namespace

ScorePanel* ScorePanel::create() {
    return ek::createWithInit<ScorePanel>();
}

bool ScorePanel::init() {
    if (!ek::Layer::init()) return false;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    buildCounters();
    startToyRefill();

    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    keyListener = addDelayedBackKey(this, &ScorePanel::onKeyReleased, &ScorePanel::EnabledKeyBack);
    touchListener = addTouchForwarding(this, &ScorePanel::onTouchBegan, &ScorePanel::onTouchMoved,
                                       &ScorePanel::onTouchEnded, false);
    dispatcher->setEnabled(true);
    scheduleUpdate();
    // Needs touchListener to be set already, since DisableTouch skips a null listener and the two
    // second pause would be lost.
    TouchMethod(2.0f);
    return true;
}

void ScorePanel::buildCounters() {
    const float w = ek::Director::getInstance()->getWinSize().width;
    counterLayer = ek::Layer::create();
    addChild(counterLayer);

    coinCounter = pictureAt(counterLayer, "Score_coin.png", ek::Vec2(w / 2 - 197, kCounterY));
    diamondCounter = pictureAt(counterLayer, "Score_diamond.png", ek::Vec2(w / 2 - 10, kCounterY));
    toyCounter = pictureAt(counterLayer, "Score_toys.png", ek::Vec2(w / 2 + 185, kCounterY));

    coinLabel = balanceLabel(coinCounter, getTotalCoins(), ek::Vec2(99.0f, 25.0f), ek::Size(100.0f, 30.0f));
    diamondLabel =
        balanceLabel(diamondCounter, getTotalDiamond(), ek::Vec2(101.0f, 24.5f), ek::Size(95.0f, 30.0f));
    toyLabel = balanceLabel(toyCounter, getTotalToys(), ek::Vec2(101.0f, 24.5f), ek::Size(95.0f, 30.0f));
    coinPlus = plusOn(coinCounter);
    diamondPlus = plusOn(diamondCounter);
    toyPlus = plusOn(toyCounter);

    toyTimer = pictureAt(toyCounter, "Score_timer.png", ek::Vec2(89.0f, -9.0f));
    toyTimerLabel =
        CreateLabel(toyTimer, ek::formatString("%02d:%02d", 3, 0), kFont, 100.0f, ek::Vec2(42.0f, 18.0f),
                    ek::Size(67.0f, 30.0f), kTimerColour, 0, -1, ek::TextHAlignment::CENTER,
                    ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
    toyTimerLabel->setAnchorPoint(ek::Vec2(0.0f, 0.5f));
}

void ScorePanel::startToyRefill() {
    if (getTotalToys() >= kRefillCap) {
        // At the cap the stamp moves to now, so the time before this build earns no toys later.
        stampToyRefill();
        toyTimer->setVisible(false);
        return;
    }
    // InitToysUsingTime first credits the toys earned while away, then answers the seconds spent:
    // 75 leaves 105, shown as 01:45. An answer of 180 leaves 0, which becomes a fresh 03:00 below
    // because toyTick must not start from 00:00.
    const int spent = static_cast<int>(InitToysUsingTime());
    const int left = spent <= kPeriodSeconds ? kPeriodSeconds - spent : spent % kPeriodSeconds;
    toyMinutes = left / 60;
    toySeconds = left % 60;
    ek::log("Min = %d Sec=%d", toyMinutes, toySeconds);
    if (toyMinutes == 0 && toySeconds == 0) {
        toyMinutes = 3;
        toySeconds = 0;
    }
    showCountdown();
    toyTimerLabel->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([this] { toyTick(); }))));
}

// Counts one second down, borrowing from the minutes: 03:00 becomes 02:59 and 00:01 becomes 00:00.
// Both fields must not be 0 on entry, or the seconds would go to -1; startToyRefill and the reset
// below see to that.
void ScorePanel::toyTick() {
    if (toyMinutes >= 1 && toySeconds == 0) {
        toyMinutes -= 1;
        toySeconds = 59;
    } else {
        toySeconds -= 1;
    }
    showCountdown();
    if (toyMinutes == 0 && toySeconds == 0) {
        // With 50 toys or more the period starts again without a toy, so the countdown never runs
        // below 00:00 while it is hidden.
        toyMinutes = 3;
        toySeconds = 0;
        if (getTotalToys() <= kRefillCap - 1) {
            addTotalToys(1);
            DailySagaChallenge();
            // Renewing the stamp with each credited toy keeps InitToysUsingTime from crediting the
            // same three minutes again when a strip is next built.
            stampToyRefill();
        }
    }
    toyTimer->setVisible(getTotalToys() < kRefillCap);
}

void ScorePanel::showCountdown() {
    toyTimerLabel->setString(ek::formatString("%02d:%02d", toyMinutes, toySeconds));
}

void ScorePanel::refreshBalances() {
    // The amount in coinsShownLater is held back from view: a balance of 500 with 120 held back
    // reads 380. Diamonds work the same way; toys show in full.
    coinLabel->setString(ek::formatString("%d", getTotalCoins() - coinsShownLater));
    diamondLabel->setString(ek::formatString("%d", getTotalDiamond() - diamondsShownLater));
    toyLabel->setString(ek::formatString("%d", getTotalToys()));
}

void ScorePanel::update(float /*dt*/) {
    refreshBalances();
}

void ScorePanel::onKeyReleased(ek::EventKeyboard::KeyCode, ek::Event*) {}

// The point comes in the panel's own space, but a bounding box is in its parent's space, and the
// pluses have the counters as parents; going through world space serves both. A null or detached
// node is not hit.
bool ScorePanel::hits(ek::Node* node, const ek::Vec2& point) const {
    if (!node || !node->getParent()) return false;
    const ek::Vec2 inParent = node->getParent()->convertToNodeSpace(convertToWorldSpace(point));
    return node->getBoundingBox().containsPoint(inParent);
}

bool ScorePanel::onTouchBegan(ek::Touch* touch, ek::Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
    if (!isOpenStorePopup) return true;
    if (hits(coinCounter, touchPoint) || hits(coinPlus, touchPoint)) {
        TapEffect(coinPlus);
        TapSound();
        if (StorePopup* store = openStore()) {
            store->OpenCoinStore();
            store->ShowPopup();
        }
    } else if (hits(diamondCounter, touchPoint) || hits(diamondPlus, touchPoint)) {
        TapEffect(diamondPlus);
        TapSound();
        if (StorePopup* store = openStore()) {
            store->OpenDiamondStore();
            store->ShowPopup();
        }
    } else if (toyCounter->isVisible() && (hits(toyCounter, touchPoint) || hits(toyPlus, touchPoint))) {
        TapEffect(toyPlus);
        TapSound();
        if (StorePopup* store = openStore()) {
            store->OpenToyStore();
            store->ShowPopup();
        }
    }
    return true;
}

void ScorePanel::onTouchMoved(ek::Touch* touch, ek::Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
}

void ScorePanel::onTouchEnded(ek::Touch* touch, ek::Event*) {
    touchPoint = convertTouchToNodeSpace(touch);
}

// Makes the store on the first tap and reuses it afterwards. At z -1 it lies behind counterLayer,
// which leaves the balances drawn over it. The parent is checked here and not in init, because the
// strip has no parent until it has been added.
StorePopup* ScorePanel::openStore() {
    if (!storePopup) {
        StorePopup* store = StorePopup::create();
        if (!store) return nullptr;
        storePopup = ek::RefPtr<StorePopup>(store);
        addChild(store, -1);
        if (dynamic_cast<LevelFinishPopup*>(getParent())) store->setPositionX(kStoreXInLevelFinish);
    }
    return storePopup.get();
}

// A repeated call starts the wait over: with 2 s asked at 0 s and again at 1.5 s, touches return
// at 3.5 s.
void ScorePanel::TouchMethod(float seconds) {
    DisableTouch();
    unschedule(kEnableTouchKey);
    scheduleOnce([this](float) { EnableTouch(); }, seconds, kEnableTouchKey);
}

// Stops toy taps too, since onTouchBegan checks isVisible; the bounding box alone would still be
// hit while hidden. A running countdown goes on crediting toys.
void ScorePanel::HideToyPanel() {
    toyCounter->setVisible(false);
}

void ScorePanel::EnableTouch() {
    if (touchListener) touchListener->setEnabled(true);
}

void ScorePanel::DisableTouch() {
    if (touchListener) touchListener->setEnabled(false);
}

void ScorePanel::EnabledKeyBack() {
    if (keyListener) keyListener->setEnabled(true);
}

void ScorePanel::DisableKeyBack() {
    if (keyListener) keyListener->setEnabled(false);
}
