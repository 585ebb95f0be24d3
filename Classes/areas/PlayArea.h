// PlayArea: the skeleton that the five play scenes (Phase1 .. Phase5) share, as far as their
// characters and their HUD rely on it.
//
// What an area is, folder by folder (hospital/ Phase1, momcare/ Phase2, delivery/ Phase3,
// playhouse/ Phase4, kidspark/ Phase5): PhaseN.h/.cpp build the scene (its sprites, then
// finishBuild; InitGraph: its station table and addWorker; InitUpgrade: its bought stations) and
// its arrivals (CharacterEntry: freeWaitingPlace and addNewcomer where customers wait on three
// chairs); PhaseNPlay.cpp is its play loop (onTouchesBegan's taps, the worker's jobs, treatments,
// the cash-out hooks); PhaseNConfig is its station table; PhaseNNeeds its need bands; PhaseNHint
// its tutorial overlay's table (steps, spots, timings: a TableHint) and tutorialPlan its order of
// steps; InitPhaseN its first-play seeding. What they all share lives here, in AreaHint (the
// tutorial overlay), AreaSettings (the settings keys and the tables each area fills in),
// StationTable, NeedPool and PlaySteps.h (the small steps every play loop is written with).
//
// An area is a layer holding its station table (an invisible child), its characters and its HUD.
// A Character talks to its parent only when the parent is the PlayArea whose number is CurrentPhase,
// and then uses:
//  - CharacterReachedAtDesination(role, arrived, forWhom): the report at the end of every walk, and
//    at once when the character is asked for a point it already holds or its path is empty. `role`
//    is the arriving character's current role; forWhom is null when that character has been removed
//    meanwhile. The area decides what the arrival means (seat her, start the worker's job...).
//  - CharacterEntry(delay): one spawn attempt `delay` seconds later (2.0 after a customer left).
//  - the station table: one per level, shared with the characters (they keep a counted reference
//    and claim and free points in it; nothing is copied).
//  - the selected customer, held as a checked handle: it reads null once she is gone, and a leaving
//    customer clears it when it is she.
//  - addLevelCoins(n), the HUD link through which the need bubble's praise and tips credit coins.
//  - a few area hooks, empty here; each area overrides the ones it has.
// The HUD (TopPanel, a child of the area) uses:
//  - setClosingFlag() at closing time (the clock has run out): the spawner stops, and the level ends
//    once no customer is left on stage;
//  - DirectCustomerToCashCounter() for power 1: every customer on stage goes to the cash counter with
//    all her needs done, but for those isPayingOrLeaving() names, in every area (the area's steps:
//    onServingAllAtOnce, serveAtOnce, sendToCashCounter);
//  - the pause walk: the customers tagged getFirstCustomerTag() + 1 up to getNextCustomerTag() (the
//    tag the next customer will get), the worker, and Pause/ResumeCharacterProgress (patience bars).
// An activity popup (Classes/activities), a child of the area, uses:
//  - onActivityDone(customer): its one report, made alike when the task is done and when its time
//    is up. The customer is a checked handle, null when the area no longer holds a child with her
//    tag or she is gone. The popup is still the area's child during the call and leaves right after;
//    it reports only to the area of its own number (CurrentPhase), else it just leaves.
//  - onActivityDone(customer, value): the same report with the popup's value: -1, or what the area
//    gave it (yoga: the need id; the newborn bath and the nappy change: their destination point).
//    By default it is the plain report above; an area that wants the value overrides this one.
//    kNoStationReport names no station and no need (a popup opened for practice): in every area
//    such a report changes nothing in play.
// The level flow that every area shares:
//  - the build: enterArea, loadTileMap, addHud, the area's sprites, then finishBuild (the listeners
//    bound to the touch handlers and the back key, the per-frame update, the layer's scale,
//    InitGraph, InitUpgrade);
//  - the level start: the upgrade gate (openUpgradeGate, with onUpgradeOffered for an area's own
//    line), StartView (the opening show, runOpeningShow), then ShowDemoHint: the tutorial the area's
//    tutorialPlan describes when it is due (its overlay from makeHint, at kHintZ), else startLevel;
//    both end in beginPlay (clock, first customer, spawner). HintCompleted ends the tutorial the
//    same way;
//  - the level end: update() finishes the level once isLevelOver holds;
//  - customersOnStage(): the customers in tag order, as every area scans them; customerByTag;
//  - the customer selection of a tap (selectTappedCustomer), with the area's hooks for who can be
//    picked, how the one before is released and what the tutorial does;
//  - the spawner (startCustomerSpawner: CharacterEntry every getDelayBetweenCustomer seconds);
//  - the rays and new badges that the opening show hides (addRays, HideRays);
//  - the listener switches of the scene (EnableTouch ... DisableKeyBack);
//  - the level-end test (isLevelOver) and the finish (FinishLevel: children paused, clock stopped,
//    LevelFinishPopup at z 10000 with tag 11111, opened once);
//  - the worker job queue (workerJobs, first in first out; taps test isLastJob so as not to repeat
//    the last job); dispatchWorker hands the front job to the area's startWorkerJob while the
//    worker is idle (neither walking nor busy). The job stays at the front until the area's arrival
//    handling takes it out; a job whose walk the map refuses (neither a walk nor an arrival came of
//    it) is dropped with a log line and the next one is tried, so the queue never stalls;
//  - the cash-out (runCashOut): the area's cashQueue (by default the customers on stage whose
//    destination is a cash-queue place, in tag order) that paysNow names pay cashOutStep() seconds
//    apart (kCashOutStep by default); the worker stays busy until the last has paid, and the scene
//    takes no taps meanwhile, where the area's cash-out rule (kCashOutRules) says so. A customer
//    still walking at her turn is skipped and stays queued. A customer pays once: she stays in her
//    place while her bubble shrinks away, and a second cash-out then passes her by (she takes no
//    slot of it and is not counted in its `queued`); onCashOutPaid gets how many really paid. The
//    rule also
//    says whether her served count and tip are booked as she pays or with her coins, 0.3 s later,
//    and whether she goes back to her idle pose as she pays (the hospital's customers only).
//    Each paying customer first raises the day's treatment count of the area; the area's
//    onCustomerPaying adds its own first steps (the worker's pose at the till: showWorkerTyping in
//    the hospital, mom care and the kids park).
// UpgradePopup calls StartView() when it closes over an area, and after a purchase tells the area:
// Phase1::ShowAccesoriesAfterUnlock in the hospital, UpgradeAccesories in the other areas.
#pragma once

#include <functional>
#include <vector>

#include "areas/StationTable.h"
#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"

namespace ek {
class Sprite;
class TMXLayer;
class TMXTiledMap;
}  // namespace ek

class AreaHint;
class Character;
class TopPanel;
class UpgradePopup;

class PlayArea : public ek::Layer {
public:
    // 1 to 5.
    int getAreaNumber() const { return _areaNumber; }
    // Reads the pictures of playScenePictures ahead (see PlayPictures.h).
    void onEnter() override;
    // While the level is paused its read-ahead is let go, since the pause's popups are shown in its
    // place, and it is read again in the background as the level resumes.
    void letPicturesAheadGo();
    void readPicturesAheadAgain();

    virtual void CharacterReachedAtDesination(int role, Character* arrived, Character* forWhom) = 0;
    virtual void CharacterEntry(float delay) = 0;

    StationTable<Character>* getStationTable() const { return _stationTable.get(); }

    Character* getSelectedCustomer() const;
    void setSelectedCustomer(Character* customer);
    // The tag of the customer the last selecting tap picked, -1 for none; an area clears it when it
    // sends her off. getSelectedCustomer() is what the characters see.
    int selectedCustomerTag = -1;
    // The customer on stage with `tag` (firstCustomerTag < tag <= nextCustomerTag), or null.
    Character* customerByTag(int tag) const;

    TopPanel* getTopPanel() const { return topPanel; }
    UpgradePopup* getUpgradePopup() const;
    // Credits n coins of the level on the HUD (TopPanel::addCoins).
    virtual void addLevelCoins(int coins);

    // Area 1: moves the first customer at the standing place to a freed waiting chair.
    virtual void WaitingChairEmpty() {}
    // Area 2: a customer leaves a dining seat.
    virtual void HideChairTableLeg(Character* /*customer*/) {}
    virtual void HideFood(int /*seat*/) {}
    // Areas 2 and 3: a point was left behind used.
    virtual void ItemDirty(int /*point*/) {}
    // Area 4: the waiting kids move up one place.
    virtual void RefreshWaiting() {}

    // --- the HUD's hooks ---
    virtual void setClosingFlag() { closingFlag = true; }
    bool isClosingTime() const { return closingFlag; }
    // Power 1, the same walk in every area: each customer on stage but those isPayingOrLeaving() names
    // is served at once (serveAtOnce), shows the "DirectCustomerServed.plist" burst and, 1 s later,
    // unless she is paying or leaving by then, is sent to the cash counter (sendToCashCounter).
    virtual void DirectCustomerToCashCounter();
    // The pause of the customers on stage and the worker: every node below them, at any depth, that
    // is not paused yet is paused (their bars, bubbles and pictures stand still where they are); the
    // resume restarts exactly those nodes.
    virtual void PauseCharacterProgress();
    virtual void ResumeCharacterProgress();
    // Null while the area has no worker.
    virtual Character* getWorker() const { return nullptr; }

    // --- the scene's taps ---
    // Each handler first keeps the touch in touchLocation, in the layer's space; began answers whether
    // the touch is claimed, and does the area's taps (by default nothing more: not claimed).
    virtual bool onTouchesBegan(ek::Touch* touch, ek::Event* event);
    virtual void onTouchesMoved(ek::Touch* touch, ek::Event* event);
    virtual void onTouchesEnded(ek::Touch* touch, ek::Event* event);
    // The back key does nothing in a play area.
    virtual void onKeyReleased(ek::EventKeyboard::KeyCode /*key*/, ek::Event* /*event*/) {}
    ek::Vec2 touchLocation;
    int getFirstCustomerTag() const { return firstCustomerTag; }
    int getNextCustomerTag() const { return nextCustomerTag; }

    // --- the activity popups' hook ---
    virtual void onActivityDone(const ek::WeakPtr<Character>& /*customer*/) {}
    static constexpr int kNoStationReport = 0;
    virtual void onActivityDone(const ek::WeakPtr<Character>& customer, int value) {
        if (value == kNoStationReport) return;
        onActivityDone(customer);
    }

    // The area's walk map (a child at z 100) and its "Background" layer; null when it could not be loaded.
    ek::TMXTiledMap* tileMap = nullptr;
    ek::TMXLayer* walkLayer = nullptr;

    // The area of the current play area (CurrentPhase) that holds `node` as a direct child, or null.
    static PlayArea* areaOf(const ek::Node* node);

    // --- the shared level flow ---
    static const int kLevelFinishTag = 11111;
    static const int kLevelFinishZ = 10000;
    // The tutorial overlay's z, over everything in every area.
    static constexpr int kHintZ = 1000000;

    // The level opening after the upgrade gate: the opening show (runOpeningShow), then ShowDemoHint.
    virtual void StartView();
    // The start of play once the opening show is over: when the tutorial is due (isTutorialDue) its
    // key "Phase<n>Config_HintShow_1" is written, then the overlay is made and opens with the plan's
    // steps (openTutorial); else, or when the overlay cannot be made (logged), the level starts
    // (startLevel).
    virtual void ShowDemoHint();
    // The overlay's last step is gone: the area lets go of it, then the clock, a first customer and
    // the spawner (beginPlay); the tutorial flag stays as the overlay set it.
    virtual void HintCompleted();
    // The level-end check of every frame: the level finishes (FinishLevel) once isLevelOver holds for
    // the level's customers, and the check stops.
    void update(float dt) override;
    // Areas 2 to 5: the upgrade popup raised the type's status; the scene catches up with it.
    virtual void UpgradeAccesories(int /*upgradeType*/) {}
    // The customers on stage: children tagged firstCustomerTag + 1 up to nextCustomerTag that are
    // Characters, in tag order.
    std::vector<Character*> customersOnStage() const;
    // The first customer on stage (role 2) whose destination is `point`, or null.
    Character* firstCustomerAt(int point) const;
    int getCustomersEntered() const { return customersEntered; }
    // Some customer is still on stage (nothing in the game asks).
    bool isCustomerExistWithoutServed() const { return !customersOnStage().empty(); }
    bool isTutorialActive() const { return tutorialActive; }
    // The tutorial's steps as it opened with them (the area's tutorialPlan).
    std::vector<int> tutorialSteps;
    void setTutorialActive(bool active) { tutorialActive = active; }

    void EnableTouch();
    void DisableTouch();
    void EnabledKeyBack();
    void DisableKeyBack();
    bool isTouchEnabled() const { return touchListener && touchListener->isEnabled(); }
    bool isKeyBackEnabled() const { return keyListener && keyListener->isEnabled(); }

    void addRays(ek::Node* rays);
    // What the level shows of a station's rays: the area config's MaintainRays.
    using RaysRule = void (*)(int id, ek::Node* rays);
    // The ray behind a station or tool (tag kRaysTag, scale 0.5, hidden), handed to addRays and then to
    // `rule`, which shows it on the level that unlocks `id`.
    ek::Sprite* addStationRays(ek::Sprite* station, int id, RaysRule rule,
                               ek::Color3B colour = ek::Color3B(255, 255, 255));
    // The hidden "new" badge of a station (tag kNewBadgeTag) at `position` in its space; null when the
    // badge cannot be made. A purchase shows it.
    ek::Node* makeNewBadge(ek::Node* station, ek::Vec2 position, int z);
    // The same badge, also handed to addRays (the opening show hides it) and, with a rule, shown on the
    // level that unlocks `id`.
    ek::Node* addNewBadge(ek::Node* station, ek::Vec2 position, int z, RaysRule rule = nullptr, int id = 0);
    // A station's new badge, or null.
    static ek::Node* badgeOf(ek::Node* station) {
        return station ? station->getChildByTag(kNewBadgeTag) : nullptr;
    }
    static constexpr int kNewBadgeTag = 55555;
    static constexpr int kRaysTag = 123456;
    // Hides every ray and badge handed to addRays and forgets them.
    void HideRays();
    // The opening show of a level start: the rays and badges hide 5 s later; the HUD's open/close sign
    // drops in, flips three times and leaves, then `then` runs (at once when there is no sign).
    void runOpeningShow(const std::function<void()>& then);

    // The level is over once every customer of the level has come in (or closing time has come) and
    // no customer is left on stage.
    bool isLevelOver(int levelCustomers) const;
    // Pauses the HUD's children and then the area's, stops the clock and opens the level-finish popup
    // with the coin bar's percentage (cut to an int); nothing when the popup is already there.
    void FinishLevel();

    // --- the worker job queue ---
    bool isLastJob(int job) const { return !workerJobs.empty() && workerJobs.back() == job; }
    void removeFrontJob();
    std::vector<int> workerJobs;

    // --- the cash-out ---
    static constexpr float kCashOutStep = 0.7f;
    struct CashOutRule {
        bool holdsTaps;          // the scene takes no taps until the last customer has paid
        bool booksWithTheCoins;  // served count and tip come with her coins, not as she pays
        bool idlesThePayer;      // she goes back to her idle (NormalAnimation(-1)) as she pays
        bool keepsWorkerBusy;    // the worker is busy until the last customer has paid
    };
    // Areas 1 to 5, in order.
    static const CashOutRule kCashOutRules[5];
    // Below this patience percentage a customer pays half her coins, rounded up.
    static constexpr float kHalfPayBelow = 15.0f;
    static int payableCoins(int coins, float patiencePercent);
    bool isCashQueuePoint(int point) const;
    // She has paid in this level's cash-out (the soak's watch asks too).
    bool hasPaid(const Character* customer) const;
    // Power 1 leaves her alone: she is paying (her destination is a cash-queue place, reached or
    // not), has paid, or is on her way out (the host's activities leave her alone too).
    bool isPayingOrLeaving(const Character* customer) const;

protected:
    explicit PlayArea(int areaNumber) : _areaNumber(areaNumber) {}

    // The first steps of every area's set-up: CurrentPhase is this area, the level is fresh (no
    // closing time, nobody come in), the promotion's home popup and more button are hidden, and the
    // play music starts 1 s later.
    void enterArea();
    // Loads "Phase<n>.tmx" into tileMap at z 100 with its walk layer; logged when it cannot be loaded.
    void loadTileMap();
    // The HUD at z `z` for the level's customers, its clock paused; null (logged) when it cannot be made.
    TopPanel* addHud(int z);
    // The upgrade gate of a level start: the shop (upgradePopup) at z `z`. While one of `types` is below
    // its top status 3 the shop shows and highlights `stations` `highlightDelay` s later; else it hides
    // (its closing starts the opening show). Without a shop the show starts at once.
    void openUpgradeGate(int z, const std::vector<ek::Sprite*>& stations, const std::vector<int>& types,
                         float highlightDelay);
    // The gate found a type below its top status (`status`), just before the shop shows.
    virtual void onUpgradeOffered(int /*status*/) {}

    // The tutorial's start: the overlay at z kHintZ with its steps, hidden until the first step is
    // asked for, and the tutorial's customer comes in at once.
    void openTutorial(AreaHint* overlay, const std::vector<int>& steps);
    // An area's tutorial: the things to tap, in order.
    struct TutorialPlan {
        std::vector<int> steps;
    };
    // No steps by default: an area without a tutorial.
    virtual TutorialPlan tutorialPlan() const { return TutorialPlan{{}}; }
    // The area's own overlay class; null when it cannot be made (by default).
    virtual AreaHint* makeHint() { return nullptr; }
    // The overlay of the tutorial, from its opening until HintCompleted; null otherwise or once it
    // has left the scene.
    AreaHint* tutorialOverlay() const;
    // The tutorial is about to open (flag set, overlay made): the area's own switches.
    virtual void onTutorialOpening() {}
    // The level without a tutorial: the tutorial flag off, then beginPlay.
    virtual void startLevel();
    // The clock runs, a first customer comes in at once and the spawner starts.
    void beginPlay();
    // Level 1 of the area on its first play, its tutorial not shown yet.
    bool isTutorialDue() const;
    // The scene's listener hears no tap from the opening show of a level whose tutorial is due until
    // the tutorial's first step shows (then the overlay lets taps through its spot only).
    bool holdsTapsForTutorial() const;
    // The level's station table, as the area's config class made it (null is logged): the area's
    // table from now on, and customer tags start again after 1000.
    void adoptStationTable(StationTable<Character>* table);
    // Adds the table as an invisible child and makes it the area's station table.
    void setStationTable(StationTable<Character>* table);
    // Runs CharacterEntry every getDelayBetweenCustomer(CurrentLevel) seconds with the time since the
    // previous call.
    void startCustomerSpawner();
    // The first free of the waiting places `first`, `first` + 1 and `first` + 2 for a newcomer, 0 when
    // none is: the first always stands, the other two take one only while their sprites show (bought).
    int freeWaitingPlace(int first, const ek::Node* second, const ek::Node* third) const;
    // A new customer at `at`, z 10, tagged with the next customer tag; null when she cannot be made.
    Character* addNewcomer(ek::Vec2 at);
    // The area's worker at `at` and z `z` (tagged `tag` when one is given), made as character kind
    // `kind` with look `look`; null when it cannot be made.
    Character* addWorker(ek::Vec2 at, int z, int kind, int look, int tag = -1);
    // The end of every area's build, once its own sprites stand: the listeners (registerListeners),
    // the per-frame level-end check, the layer's horizontal scale (0.8 on the wide layout, which is
    // always on), then InitGraph and InitUpgrade.
    void finishBuild();
    // The station table and the worker (end of the build).
    virtual void InitGraph() {}
    // The station pictures by upgrade status, then the upgrade gate or StartView (end of the build).
    virtual void InitUpgrade() {}
    // The scene's one-finger listener (not swallowing) with the three touch handlers, and its back-key
    // listener with onKeyReleased (off at once, on 1 s later); onTouchesBegan is not called while
    // holdsTapsForTutorial(). Areas 2 to 5 switch the event dispatcher on here.
    void registerListeners();

    // The worker dispatch: the front job goes to startWorkerJob when the worker is idle. `logName`
    // heads the debug lines ("<name> BUSY", "<name> <job>").
    void dispatchWorker(const char* logName);
    // Sends the worker off for the job; false when the job asks for no walk.
    virtual bool startWorkerJob(int /*job*/) { return false; }
    // A job dropped because its place cannot be reached (the job is still at the front).
    virtual void onJobDropped(int /*job*/) {}
    // Each area calls this first thing when its worker reports an arrival.
    void noteWorkerArrival() { ++_workerArrivals; }

    // --- customer selection ---
    // A tap on the customers, as the areas that take a customer first and her place second share it:
    // the first customer on stage (tag order) that is tapped, standing still and isSelectable() is
    // the one tapped. The one selected before, when another, is released (releaseSelection); then,
    // unless she keeps the selection off (takesSelection), she is selected: her tag, the tap sound,
    // her glow, her raised hand, and onCustomerSelected. Returns her, or null when none was tapped.
    Character* selectTappedCustomer();
    // Not still thinking (need 10) by default.
    virtual bool isSelectable(const Character* customer) const;
    virtual bool takesSelection(const Character* /*customer*/) const { return true; }
    // Glow off and idle again by default.
    virtual void releaseSelection(Character* previous);
    // Arms the tutorial's next step for her by default (armTutorialStep(true)).
    virtual void onCustomerSelected(Character* customer);
    // While the tutorial runs: its overlay hides, lets the next tap through at once and, with
    // `showStep`, shows its next step.
    void armTutorialStep(bool showStep);

    // --- power 1's area steps ---
    // Before the walk over the customers (the delivery ward empties its newborn stations).
    virtual void onServingAllAtOnce() {}
    // Her remaining needs done front first (each books its coins), then her bubble hides. Areas add
    // their own first steps (her seat, her mark) or do the needs their own way.
    virtual void serveAtOnce(Character* customer);
    // 1 s later: she walks to the first free cash-queue place (or out, when none is free).
    virtual void sendToCashCounter(Character* customer);

    // Cashes out the cash queue (see the header); returns how many customers were queued.
    int runCashOut();
    // The area's counters for a cash-out of `queued` customers, as it starts.
    virtual void onCashOutCounted(int /*queued*/) {}
    // The area's counters for the customers a cash-out really paid (a customer still walking at her
    // turn is not), as its last turn has passed, before onCashOutEnded.
    virtual void onCashOutPaid(int /*paid*/) {}
    // The last customer has paid: the worker is free again (where the rule kept her busy) and taps
    // are back.
    virtual void onCashOutEnded() {}
    // Seconds between two payments of one cash-out.
    virtual float cashOutStep() const { return kCashOutStep; }
    // The customers a cash-out goes through, in paying order: by default those on stage whose
    // destination is a cash-queue place, in tag order.
    virtual std::vector<Character*> cashQueue() const;
    // Whether a customer in the cash queue pays in this cash-out (mom care: only one asking to pay).
    virtual bool paysNow(const Character* /*customer*/) const { return true; }
    // The area's own first steps of one customer's payment (daily counters, the worker's pose).
    virtual void onCustomerPaying(Character* /*customer*/) {}
    // The worker's pose at the till while a customer pays: her side view at `offset`, typing.
    void showWorkerTyping(ek::Vec2 offset);
    // One customer's payment: served count, tip and coin flight, her coins (halved when her patience
    // is nearly gone) credited 0.3 s later as her bubble shrinks away and she leaves. False when she
    // is still walking or has paid already: nothing happens.
    bool payCustomer(Character* customer);
    // What a paying customer hands over: by default her coins, halved when her patience is nearly gone.
    virtual int coinsDue(const Character* customer) const;
    // Seconds between her payment and her bubble's shrink (and the coins' credit).
    virtual float payShrinkDelay() const { return 0.3f; }
    const CashOutRule& cashOutRule() const;

    TopPanel* topPanel = nullptr;  // the HUD, a child of the area
    ek::WeakPtr<UpgradePopup> upgradePopup;
    bool closingFlag = false;
    // Customers are tagged from firstCustomerTag + 1 on; nextCustomerTag is the next one's tag.
    int firstCustomerTag = 1000;
    int nextCustomerTag = 1000;
    int customersEntered = 0;
    bool tutorialActive = false;
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::RefPtr<ek::EventListenerKeyboard> keyListener;

private:
    int _areaNumber;
    ek::RefPtr<StationTable<Character>> _stationTable;
    ek::WeakPtr<Character> _selectedCustomer;
    std::vector<ek::WeakPtr<ek::Node>> _rayList;
    unsigned _workerArrivals = 0;
    std::vector<int> _paidTags;  // customer tags are never reused in a level
    std::vector<ek::WeakPtr<ek::Node>> _heldByPause;
    void holdBelow(ek::Node* node);
    // The pictures the level reads ahead: its area's list without the activities not open at it.
    std::vector<std::string> picturesAhead() const;
    ek::WeakPtr<AreaHint> _tutorialOverlay;
    std::size_t _tutorialStepCount = 0;
    bool _openingShowRunning = false;
};
