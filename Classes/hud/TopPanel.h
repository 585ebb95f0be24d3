// TopPanel: the in-play HUD of every play area: the level clock with its open/close sign, the served
// count, the level coin bar with its three hearts, the stock panel of fetched items with its combos,
// and the pause and power buttons.
//
// The area builds one, adds it to itself at z 50, keeps it as its topPanel, calls setTotalCustomer
// and then PauseTimer (the clock ticks from the build). The HUD reaches its area only through the
// PlayArea base: its parent for the closing flag and the power; PlayArea::areaOf (the parent while it
// is the area CurrentPhase names) for the pause walk. Per-area data (coin targets, hearts, counters)
// is chosen by CurrentPhase.
//
// Clock: a repeating one-second tick on clockLabel. m:00 becomes (m-1):59, m:ss counts down, and the
// tick after 0:00 closes: the clock stops, the area's closing flag is set and the "Close" sign comes
// down. ResumeTimer restarts the tick from now (the part-second already run is lost) while time is
// left. At 0:00 it runs the close instead, once, if the closing tick has not run yet: a popup open over
// the last second would otherwise lose the close for good.
//
// Coins: addCoins(n) moves the exact coin progress by n x 100 / target percent; the bar follows in
// 0.5 s and stops at 100. Then n coin steps 0.01 s apart each add one coin to the level's count and one
// to the coin balance: this is the only booking of a level's coins. A target of 0 gives no step (the
// coins are still booked). Hearts light one per frame at 50, 65 and 90 percent of the bar and raise
// the level's stored hearts, never lowering them.
//
// Stock panel: five slots, slot 0 the lowest. A slot's state lives in its icon: free (hidden, opacity
// 0), arriving (hidden, 150), waiting (shown, 150), ready (shown, 255); slotItems holds its item, -1
// when free. Slots 2 to 4 unlock for good at levels 7, 10 and 13 of an area. Under power 4 ("Serve
// Directly") the boxes hide, every item counts as present and using one frees nothing.
//
// Pause: PauseGame pauses the HUD's and the area's children two levels deep, the clock, the children
// of the customers and of the worker, and the patience bars, and lets the area's pictures read ahead
// go while the pause's popups are shown. ResumeGame resumes what that pause stopped, restarts the
// clock only when it was running before the pause and has the area read its pictures ahead again.
#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "events/EventDispatcher.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/ParticleSystem.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

class PlayArea;

class TopPanel : public ek::Layer {
public:
    static constexpr int kClockTickTag = 7001;
    static constexpr int kBarMoveTag = 7002;

    static TopPanel* create();
    ~TopPanel() override;
    bool init() override;
    // Hearts.
    void update(float dt) override;
    void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event);

    // The HUD's touch handlers; began answers whether the touch is claimed.
    virtual bool onTouchBegan(ek::Touch* touch, ek::Event* event);
    virtual void onTouchMoved(ek::Touch* touch, ek::Event* event);
    virtual void onTouchEnded(ek::Touch* touch, ek::Event* event);

    // --- clock, served count, coins ---
    // The level's customer count; sets the clock to getMinutes(n):getSecond(n) without starting it.
    void setTotalCustomer(int customers);
    void CustomerServerd();
    int getTotalCustomerServed() const;
    void PauseTimer();
    void ResumeTimer();
    bool isClockRunning() const;
    void addCoins(int coins);
    // The bar's percentage, 0 to 100.
    float getPercentageOfTopPanel() const;
    void PlayOpenCloseParticle();

    // --- stock panel ---
    // Room for one more item.
    bool isExistInStockPanel() const;
    // The item flies from the tapped sprite into a slot: the first slot reserved for it, else a free one.
    void addMedicineToPanel(ek::Node* source, int item);
    // Holds a free slot (arriving, hidden) for an item still being made, until addMedicineToPanel
    // brings it; the slot, or -1 when none is free. No slot is held under "Serve Directly".
    int reserveSlot(int item);
    // Claims a slot and shows the item's picture; the slot, or -1.
    int addItemInStock(int item);
    // The item's slots turn ready 0.5 s later.
    void unLockItem(int item);
    // 0.5 s later a combo pair held in the panel merges into its combo item.
    void VerifyCombo();
    // A ready slot holds the item.
    bool isMedicineExist(int item) const;
    // Counts the use and frees the first slot holding the item; a target other than (0, 0) (in the
    // HUD's space) gets a flight of its picture.
    void RemoveMedicine(int item, ek::Vec2 target);
    // The player's tap on a shown icon.
    void DiscardSlot(int slot);

    // --- pause, power, feedback ---
    void PauseGame();
    void ResumeGame();
    // Wrong drop: the one-time storage hint, a sound and a shake.
    void PanelVibrateEffect(bool toolTap);
    void EnableTouch();
    void DisableTouch();
    void EnabledKeyBack();
    void DisableKeyBack();

    // --- nodes (children of the HUD and of its backdrops) ---
    ek::Sprite* openCloseBoard = nullptr;
    ek::Label* openCloseLabel = nullptr;
    ek::ParticleSystemQuad* openCloseParticle = nullptr;
    ek::Sprite* pauseButton = nullptr;
    ek::Sprite* powerButton = nullptr;  // only in a level started with power 1
    ek::Sprite* sidePanel = nullptr;
    ek::Sprite* clockPanel = nullptr;
    ek::Label* clockLabel = nullptr;
    ek::Sprite* servedPanel = nullptr;
    ek::Label* servedLabel = nullptr;  // its tag holds the served count
    ek::Sprite* progressBack = nullptr;
    ek::ProgressTimer* progressBar = nullptr;
    ek::Sprite* coinIcon = nullptr;
    ek::Label* levelCoinLabel = nullptr;
    ek::Sprite* heartEmpty[3] = {};
    ek::ProgressTimer* heartFill[3] = {};
    ek::Sprite* storageHint = nullptr;
    ek::Label* noToolLabel = nullptr;  // only under power 4

    // --- state ---
    int minutesLeft = 3;
    int secondsLeft = 59;
    int totalCustomers = 10;
    int levelCoinCount = 0;
    float coinProgress = 0.0f;  // may pass 100

    int slotCount = 5;
    std::vector<ek::Vec2> slotPositions;
    std::vector<ek::Vec2> iconHomePositions;
    std::vector<ek::Sprite*> slotBoxes;
    std::vector<ek::Sprite*> slotIcons;
    std::vector<int> slotItems;
    // Held by reserveSlot until its item lands; unLockItem leaves such a slot waiting.
    std::vector<bool> slotReserved;
    int nextSlot = 0;

    ek::RefPtr<ek::EventListenerKeyboard> keyListener;
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::Vec2 touchPoint;

private:
    void buildLayout();
    void buildStockPanel();
    void startClock();
    void clockTick();
    // Stops the clock, sets the area's closing flag and brings the "Close" sign down.
    void closeLevel();
    void runCloseShow();
    void bookCoin();
    void lightHeart(int heart);
    // The slot's icon has come to the end of its flight.
    void landItem(int slot, int item);
    void mergeCombos();
    // Pauses (or resumes) the node and records it, unless it was paused already.
    void pauseForGame(ek::Node* node);
    void pauseChildrenTwoDeep(ek::Node* node);
    PlayArea* ownerArea() const;

    bool _closingTickDone = false;
    bool _zeroTargetLogged = false;
    bool _gamePaused = false;
    bool _clockRanBeforePause = false;
    std::vector<ek::WeakPtr<ek::Node>> _pausedByGame;
};
