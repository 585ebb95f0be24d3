// ScorePanel: the balance strip along the top of the front-end screens and of some popups: coin,
// diamond and toy counters, each with a "+" that opens the store on its tab, and under the toys the
// countdown to the next free toy.
//
// A host builds it with create() and adds it itself at the z-order and place it chooses. Every frame
// the counters show the balances. Built with fewer than 50 toys, the strip credits the toys owed since
// the refill stamp (InitToysUsingTime) and counts down the rest of the current 180-s period on a
// one-second tick of toyTimerLabel; each countdown that reaches 00:00 with 49 toys or fewer adds a toy,
// counts it for the daily saga challenge, restamps and starts again at 03:00. Built with 50 or more, it
// restamps at once and hides the timer. The timer shows only while the balance is below 50.
//
// Touches (one at a time, claimed, not swallowed): while isOpenStorePopup is set, a tap on a counter or
// its "+" opens the store on that tab; the store is made on the first tap, added to the strip at z -1
// (x 300 when the strip lies in a LevelFinishPopup) and kept. The toy counter answers only while shown.
#pragma once

#include "base/Ref.h"
#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

class StorePopup;

class ScorePanel : public ek::Layer {
public:
    static constexpr float kStoreXInLevelFinish = 300.0f;

    static ScorePanel* create();
    bool init() override;
    void update(float dt) override;
    void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event);

    virtual bool onTouchBegan(ek::Touch* touch, ek::Event* event);
    virtual void onTouchMoved(ek::Touch* touch, ek::Event* event);
    virtual void onTouchEnded(ek::Touch* touch, ek::Event* event);

    // Touch off now and on again `seconds` later; a pending switch-on is replaced.
    void TouchMethod(float seconds);
    void HideToyPanel();
    void EnableTouch();
    void DisableTouch();
    void EnabledKeyBack();
    void DisableKeyBack();

    StorePopup* getStorePopup() const { return storePopup.get(); }

    ek::Layer* counterLayer = nullptr;
    ek::Sprite* coinCounter = nullptr;
    ek::Sprite* coinPlus = nullptr;
    ek::Label* coinLabel = nullptr;
    ek::Sprite* diamondCounter = nullptr;
    ek::Sprite* diamondPlus = nullptr;
    ek::Label* diamondLabel = nullptr;
    ek::Sprite* toyCounter = nullptr;
    ek::Sprite* toyPlus = nullptr;
    ek::Label* toyLabel = nullptr;
    ek::Sprite* toyTimer = nullptr;
    ek::Label* toyTimerLabel = nullptr;
    int toyMinutes = 3;
    int toySeconds = 0;
    // Coins and diamonds already booked whose fly-in has not landed: the counters leave them out
    // until then.
    int coinsShownLater = 0;
    int diamondsShownLater = 0;

    ek::RefPtr<ek::EventListenerKeyboard> keyListener;
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::Vec2 touchPoint;

private:
    void buildCounters();
    void startToyRefill();
    void toyTick();
    void showCountdown();
    void refreshBalances();
    // Point (in the strip's space) inside the node's box, taken in the node's parent's space.
    bool hits(ek::Node* node, const ek::Vec2& point) const;
    StorePopup* openStore();

    ek::RefPtr<StorePopup> storePopup;
};
