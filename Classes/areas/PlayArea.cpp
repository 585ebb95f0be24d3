/*
 * Runs one level of a play area, from entering the scene to the finish popup. StartView plays the
 * opening show, then ShowDemoHint opens the tutorial or starts the level; both ways lead to
 * beginPlay, which starts the timer and the customer spawner. From then on update asks at each
 * frame whether the level is over and calls FinishLevel. Taps, cash-outs and pauses find customers
 * through customersOnStage, which picks Character children by tag. Payments run as delayed
 * actions, so the customers are held there by weak pointers and checked again when the action
 * runs.
 */
#include "areas/PlayArea.h"

#include <algorithm>
#include <memory>

#include "actions/Actions.h"
#include "areas/AreaHint.h"
#include "areas/AreaSettings.h"
#include "areas/PlayPictures.h"
#include "base/Log.h"
#include "characters/Character.h"
#include "characters/CharacterAreaRules.h"
#include "characters/CharacterPopup.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/NodeBuilders.h"
#include "core/ScreenSetup.h"
#include "core/Sounds.h"
#include "core/demoClass.h"
#include "frontend/LevelFinishPopup.h"
#include "hud/NewUnlock.h"
#include "hud/TopPanel.h"
#include "hud/Tunings.h"
#include "hud/UpgradePopup.h"
#include "rewards/DailyChallenge.h"
#include "scene/Director.h"
#include "storage/Settings.h"
#include "tilemap/TMXTiledMap.h"

Character* PlayArea::getSelectedCustomer() const {
    return _selectedCustomer.get();
}

// Held weakly, so the selection does not keep a customer alive who has left; readers of
// getSelectedCustomer must check for null.
void PlayArea::setSelectedCustomer(Character* customer) {
    _selectedCustomer = ek::WeakPtr<Character>(customer);
}

Character* PlayArea::customerByTag(int tag) const {
    if (tag <= firstCustomerTag || tag > nextCustomerTag) return nullptr;
    return dynamic_cast<Character*>(getChildByTag(tag));
}

// Goes through the customers in tag order, so of two tapped at once the lower tag wins. The
// previous choice is looked up again by its tag because she may have left the stage since.
Character* PlayArea::selectTappedCustomer() {
    for (Character* customer : customersOnStage()) {
        if (!customer->isTappedCharacter() || customer->isWalking() || !isSelectable(customer)) continue;
        if (selectedCustomerTag != -1 && selectedCustomerTag != customer->getTag()) {
            if (Character* previous = customerByTag(selectedCustomerTag)) releaseSelection(previous);
        }
        // Such a customer is still returned as the one tapped, but gets no glow, raised hand or
        // hook call, and selectedCustomerTag stays as it was.
        if (!takesSelection(customer)) return customer;
        selectedCustomerTag = customer->getTag();
        CharacterTapSFX();
        customer->EnabledGlow();
        customer->HandUp();
        setSelectedCustomer(customer);
        onCustomerSelected(customer);
        return customer;
    }
    return nullptr;
}

bool PlayArea::isSelectable(const Character* customer) const {
    return customer->getActivity() != 10;
}

void PlayArea::releaseSelection(Character* previous) {
    previous->DisabledGlow();
    previous->NormalAnimation(-1);
}

void PlayArea::onCustomerSelected(Character* /*customer*/) {
    armTutorialStep(true);
}

// The old hint is hidden before the step is armed and shown anew. Outside a tutorial, or once the
// overlay is gone, this does nothing, so onCustomerSelected can call it at each selection.
void PlayArea::armTutorialStep(bool showStep) {
    AreaHint* overlay = tutorialActive ? _tutorialOverlay.get() : nullptr;
    if (!overlay) return;
    overlay->hideHint();
    overlay->tapArmed = true;
    if (showStep) overlay->showHint();
}

void PlayArea::addLevelCoins(int coins) {
    if (topPanel) {
        topPanel->addCoins(coins);
        return;
    }
    ek::log("addLevelCoins: no HUD to credit %d coins", coins);
}

// Resets what isLevelOver reads: with closingFlag still true from before, an empty stage would
// count as a finished level before the first customer came in.
void PlayArea::enterArea() {
    CurrentPhase = _areaNumber;
    closingFlag = false;
    customersEntered = 0;
    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();
    runAction(ek::Sequence::create(ek::DelayTime::create(1.0f),
                                   ek::CallFunc::create([] { PlayBackGroundMusic("play area music.mp3"); })));
}

// addWorker hands the map and its walk layer to CreateCharacter, so this has to run before workers
// are made. When the map cannot be loaded, walkLayer is left alone.
void PlayArea::loadTileMap() {
    const std::string file = ek::formatString("Phase%d.tmx", _areaNumber);
    tileMap = ek::TMXTiledMap::create(file);
    if (!tileMap) {
        ek::logError("Phase%d: the tile map %s could not be loaded", _areaNumber, file.c_str());
        return;
    }
    addChild(tileMap, 100);
    walkLayer = tileMap->getLayer("Background");
}

UpgradePopup* PlayArea::getUpgradePopup() const {
    return upgradePopup.get();
}

// Once the scene is shown in place of the last one, whose pictures are let go by then, and after
// the HUD's purge. Only the cache holds them: the next scene lets them go as it is built, before its
// own pictures are read, so two screens' pictures are not held at once.
void PlayArea::onEnter() {
    ek::Layer::onEnter();
    ek::TextureCache::getInstance()->preload(picturesAhead(), nullptr);
}

// The test lets a need through once it is unlocked at the level being played. Without level data
// it lets all needs through, so the list comes out too long rather than too short.
std::vector<std::string> PlayArea::picturesAhead() const {
    const AreaLevelData* levels = areaLevelData(_areaNumber);
    const auto open = [levels](int need) { return !levels || CurrentLevel >= levels->getUnlockLevel(need); };
    return playScenePictures(_areaNumber, open);
}

void PlayArea::letPicturesAheadGo() {
    ek::TextureCache::getInstance()->releaseReadAhead();
}

void PlayArea::readPicturesAheadAgain() {
    ek::TextureCache::getInstance()->preloadInBackground(picturesAhead());
}

// The timer is stopped at once because the opening show and the tutorial come before play;
// beginPlay starts it again. The total includes the power-up's extra customers, the same number
// that update compares with.
TopPanel* PlayArea::addHud(int z) {
    topPanel = TopPanel::create();
    if (!topPanel) {
        ek::logError("Phase%d: the HUD could not be made", _areaNumber);
        return nullptr;
    }
    addChild(topPanel, z);
    topPanel->setTotalCustomer(areaLevelData(_areaNumber)->getNumberOfCustomer(CurrentLevel));
    topPanel->PauseTimer();
    return topPanel;
}

// The first type with a status below 3 opens the shop for the whole list and ends the search: with
// statuses 3, 1 and 0 the second type decides, and onUpgradeOffered gets 1. With all of them at 3
// the shop is hidden.
void PlayArea::openUpgradeGate(int z, const std::vector<ek::Sprite*>& stations, const std::vector<int>& types,
                               float highlightDelay) {
    UpgradePopup* shop = UpgradePopup::create();
    upgradePopup = ek::WeakPtr<UpgradePopup>(shop);
    if (!shop) {
        // Without the shop the level still starts.
        ek::logError("Phase%d: the upgrade popup could not be made", _areaNumber);
        StartView();
        return;
    }
    addChild(shop, z);
    const AreaUpgradeData* data = areaUpgradeData(_areaNumber);
    for (int type : types) {
        const int status = data->getUpgradeStatus(type);
        if (status < 3) {
            onUpgradeOffered(status);
            shop->ShowPopup();
            // Run on the shop itself, so the action cannot outlive the shop it captures. The
            // stations are captured as plain pointers and have to stay in the scene until the
            // delay is over.
            shop->runAction(ek::Sequence::create(ek::DelayTime::create(highlightDelay),
                                                 ek::CallFunc::create([shop, stations, types] {
                                                     shop->HighLightItemForUpgrade(stations, types);
                                                 })));
            return;
        }
    }
    shop->HidePopup();
}

// Looks at the direct parent only, so a node nested deeper gives null, and so does an area whose
// number is not CurrentPhase.
PlayArea* PlayArea::areaOf(const ek::Node* node) {
    PlayArea* area = node ? dynamic_cast<PlayArea*>(node->getParent()) : nullptr;
    return area && area->getAreaNumber() == CurrentPhase ? area : nullptr;
}

// The step count is kept so that holdsTapsForTutorial can tell whether the first step is still
// ahead. CharacterEntry is called here because the spawner does not run until beginPlay.
void PlayArea::openTutorial(AreaHint* overlay, const std::vector<int>& steps) {
    _tutorialOverlay = ek::WeakPtr<AreaHint>(overlay);
    _tutorialStepCount = steps.size();
    addChild(overlay, kHintZ);
    overlay->setActivityList(steps);
    overlay->hideHint();
    CharacterEntry(0);
}

void PlayArea::StartView() {
    runOpeningShow([this] { ShowDemoHint(); });
}

void PlayArea::ShowDemoHint() {
    if (!isTutorialDue()) {
        startLevel();
        return;
    }
    const TutorialPlan plan = tutorialPlan();
    ek::Settings& store = ek::Settings::getInstance();
    const std::string shownKey = ek::formatString("Phase%dConfig_HintShow_%d", _areaNumber, 1);
    // Stored before the overlay is made, so the tutorial is not offered again even when the
    // overlay fails or the player leaves halfway. The key must match the one isTutorialDue asks
    // for.
    store.setBoolForKey(shownKey, true);
    store.flush();
    AreaHint* overlay = makeHint();
    if (!overlay) {
        ek::logError("ShowDemoHint: the tutorial overlay could not be made; the level starts normally");
        startLevel();
        return;
    }
    tutorialActive = true;
    tutorialSteps = plan.steps;
    onTutorialOpening();
    openTutorial(overlay, tutorialSteps);
}

AreaHint* PlayArea::tutorialOverlay() const {
    return _tutorialOverlay.get();
}

// The overlay pointer is cleared first, so armTutorialStep and holdsTapsForTutorial no longer act
// on it once play has begun.
void PlayArea::HintCompleted() {
    _tutorialOverlay = ek::WeakPtr<AreaHint>();
    beginPlay();
}

void PlayArea::startLevel() {
    tutorialActive = false;
    beginPlay();
}

// CharacterEntry is called once by hand, so the first entry does not wait for the spawner's
// interval to pass.
void PlayArea::beginPlay() {
    if (topPanel) topPanel->ResumeTimer();
    CharacterEntry(0);
    startCustomerSpawner();
}

// The number of customers is asked for at each frame, power-up included. Once the level is over,
// the update is taken off so that the check does not run again behind the finish popup.
void PlayArea::update(float /*dt*/) {
    const AreaLevelData* data = areaLevelData(_areaNumber);
    if (!data || !isLevelOver(data->getNumberOfCustomer(CurrentLevel))) return;
    FinishLevel();
    unscheduleUpdate();
}

// Three things must hold together: level 1 is being played, it is also the newest level, and the
// shown mark is not set. Replaying level 1 after level 2 has opened does not bring the tutorial
// back.
bool PlayArea::isTutorialDue() const {
    const AreaLevelData* data = areaLevelData(_areaNumber);
    return CurrentLevel == 1 && data && data->getCurrentLevel() == 1 &&
           !ek::Settings::getInstance().getBoolForKey(
               ek::formatString("Phase%dConfig_HintShow_1", _areaNumber));
}

// Held in the base for all five areas: a tap before the first step queued jobs, fetched items or
// picked customers that the steps did not expect, and could leave a step no tap completed.
bool PlayArea::holdsTapsForTutorial() const {
    // Two spans are covered: the opening show when a tutorial will follow it, and then the wait
    // for the first hint, told by a hidden overlay that still has its full number of steps. Later
    // on, taps pass even while the overlay is hidden between steps.
    if (_openingShowRunning && isTutorialDue()) return true;
    const AreaHint* overlay = _tutorialOverlay.get();
    return tutorialActive && overlay && !overlay->isVisible() && overlay->stepsLeft() == _tutorialStepCount;
}

// Equal tag bounds make an empty range, which customersOnStage answers with an empty list. They
// are set even when the table is missing.
void PlayArea::adoptStationTable(StationTable<Character>* table) {
    if (table) {
        setStationTable(table);
    } else {
        ek::logError("Phase%d: the station table could not be made", _areaNumber);
    }
    firstCustomerTag = 1000;
    nextCustomerTag = 1000;
}

// Given the table it already holds, it returns at once; going on would take that table out of its
// parent. Otherwise the old table leaves the scene first, and the new one is added only if it has
// no parent yet.
void PlayArea::setStationTable(StationTable<Character>* table) {
    if (_stationTable.get() == table) return;
    if (_stationTable) _stationTable->removeFromParent();
    _stationTable = table;
    if (table) {
        table->setVisible(false);
        if (!table->getParent()) addChild(table);
    }
}

// One pass over the children: a lookup by tag for every tag given so far walked them once per tag, in
// every frame of a long level. Same list: in tag order, the first child of each tag if a Character.
// A slot per tag gives the order without a sort (it runs at every frame of the kids park).
std::vector<Character*> PlayArea::customersOnStage() const {
    std::vector<Character*> customers;
    if (nextCustomerTag <= firstCustomerTag) return customers;
    std::vector<ek::Node*> firstOfTag(static_cast<std::size_t>(nextCustomerTag - firstCustomerTag), nullptr);
    for (ek::Node* child : getChildren()) {
        const int tag = child->getTag();
        if (tag <= firstCustomerTag || tag > nextCustomerTag) continue;
        // With bounds 1000 and 1004, tag 1003 goes to slot 2 of 4. The slot is taken by reference,
        // so the assignment below fills the vector.
        ek::Node*& first = firstOfTag[static_cast<std::size_t>(tag - firstCustomerTag - 1)];
        if (!first) first = child;
    }
    customers.reserve(firstOfTag.size());
    for (ek::Node* node : firstOfTag) {
        // An empty slot and a child that is no Character both cast to null and are left out.
        if (auto* customer = dynamic_cast<Character*>(node)) customers.push_back(customer);
    }
    return customers;
}

// When several customers of role 2 head for the same point, the one with the lowest tag is
// answered.
Character* PlayArea::firstCustomerAt(int point) const {
    for (Character* customer : customersOnStage()) {
        if (customer->getRole() == 2 && customer->getDestination() == point) return customer;
    }
    return nullptr;
}

// Holding the nodes in place of stopping and restarting the bars: a bubble three levels deep went on
// revealing under the pause and restarted its bars, and a restart ran bars that had not started.
void PlayArea::PauseCharacterProgress() {
    _heldByPause.clear();
    std::vector<Character*> people = customersOnStage();
    if (Character* worker = getWorker()) people.push_back(worker);
    for (Character* person : people) holdBelow(person);
}

// The list holds just the nodes that holdBelow paused itself, so one that was paused for another
// reason stays paused. A node may be gone by now, hence the check.
void PlayArea::ResumeCharacterProgress() {
    for (const ek::WeakPtr<ek::Node>& held : _heldByPause) {
        if (ek::Node* node = held.get()) node->resume();
    }
    _heldByPause.clear();
}

// Pauses what hangs below the person at any depth, but not the person's own node. The walk goes on
// beneath a child that is already paused, because its own children may still be running.
void PlayArea::holdBelow(ek::Node* node) {
    for (ek::Node* child : node->getChildren()) {
        if (!child->isPaused()) {
            child->pause();
            _heldByPause.emplace_back(child);
        }
        holdBelow(child);
    }
}

void PlayArea::EnableTouch() {
    if (touchListener) touchListener->setEnabled(true);
}

void PlayArea::DisableTouch() {
    if (touchListener) touchListener->setEnabled(false);
}

void PlayArea::EnabledKeyBack() {
    if (keyListener) keyListener->setEnabled(true);
}

void PlayArea::DisableKeyBack() {
    if (keyListener) keyListener->setEnabled(false);
}

void PlayArea::addRays(ek::Node* rays) {
    if (rays) _rayList.emplace_back(rays);
}

// The rays are hidden and listed before the rule runs, so the rule has the last word on whether
// they show, and HideRays can find them later.
ek::Sprite* PlayArea::addStationRays(ek::Sprite* station, int id, RaysRule rule, ek::Color3B colour) {
    ek::Sprite* rays = placeSprite(station, "StoreRays.png", centreOf(station), -1);
    rays->setTag(kRaysTag);
    rays->setScale(0.5f);
    rays->setColor(colour);
    rays->setVisible(false);
    addRays(rays);
    rule(id, rays);
    return rays;
}

ek::Node* PlayArea::makeNewBadge(ek::Node* station, ek::Vec2 position, int z) {
    ek::Node* badge = createNewUnlock();
    if (!badge) return nullptr;
    badge->setPosition(position);
    badge->setVisible(false);
    station->addChild(badge, z, kNewBadgeTag);
    return badge;
}

// Badges share the list of the rays, so HideRays takes them away at the same moment. Without a
// rule the badge stays hidden, as makeNewBadge left it.
ek::Node* PlayArea::addNewBadge(ek::Node* station, ek::Vec2 position, int z, RaysRule rule, int id) {
    ek::Node* badge = makeNewBadge(station, position, z);
    if (!badge) return nullptr;
    addRays(badge);
    if (rule) rule(id, badge);
    return badge;
}

// The list is emptied as well: a node shown again later is not touched by another call unless it
// has been added again.
void PlayArea::HideRays() {
    for (const ek::WeakPtr<ek::Node>& rays : _rayList) {
        if (ek::Node* node = rays.get()) node->setVisible(false);
    }
    _rayList.clear();
}

// closingFlag ends the wait for the customers still to come: with 12 due, 7 entered and the flag
// set, the level is over once the stage is empty. The cheap count is checked first, so the
// children are not searched at each frame of normal play.
bool PlayArea::isLevelOver(int levelCustomers) const {
    if (customersEntered < levelCustomers && !closingFlag) return false;
    return customersOnStage().empty();
}

// The children are paused before the popup is added, so the popup itself keeps running. The scene
// node is not paused here, which lets the delayed release at the end run on it. A second call
// finds the popup by its tag and returns.
void PlayArea::FinishLevel() {
    if (getChildByTag(kLevelFinishTag)) return;
    if (topPanel) {
        for (ek::Node* child : topPanel->getChildren()) child->pause();
    }
    for (ek::Node* child : getChildren()) child->pause();
    if (topPanel) topPanel->PauseTimer();
    // The level's results, counters and achievements are written in one transaction at the end of
    // this call, not one per key: the finish frame was the slowest of a level.
    ek::Settings::FlushGroup results(ek::Settings::getInstance());
    LevelFinishPopup* popup = LevelFinishPopup::create();
    if (!popup) {
        ek::logError("FinishLevel: the level-finish popup could not be made");
        return;
    }
    addChild(popup, kLevelFinishZ, kLevelFinishTag);
    const float percent = topPanel ? topPanel->getPercentageOfTopPanel() : 0.0f;
    popup->ShowPopup(static_cast<int>(percent));
    // Every way out of the finish popup leaves the scene: play shows nothing of its read-ahead again.
    // 0.1 s later: the finish frame is the heaviest of a level.
    runAction(ek::Sequence::create(ek::DelayTime::create(0.1f),
                                   ek::CallFunc::create([this] { letPicturesAheadGo(); })));
}

// The delay is worked out once, when play begins, so a later change of CurrentLevel does not alter
// the rhythm.
void PlayArea::startCustomerSpawner() {
    schedule([this](float elapsed) { CharacterEntry(elapsed); }, getDelayBetweenCustomer(CurrentLevel),
             "CustomerSpawner");
}

// The two places after `first` count only while their node is there and visible: with `first` 5
// taken, 6 is answered if it is free and `second` shows. 0 means no free place, so `first` has to
// be above 0.
int PlayArea::freeWaitingPlace(int first, const ek::Node* second, const ek::Node* third) const {
    const StationTable<Character>* table = getStationTable();
    if (!table) return 0;
    if (!table->getCharacter(first)) return first;
    if (!table->getCharacter(first + 1) && second && second->isVisible()) return first + 1;
    if (!table->getCharacter(first + 2) && third && third->isVisible()) return first + 2;
    return 0;
}

Character* PlayArea::addNewcomer(ek::Vec2 at) {
    Character* customer = Character::create();
    if (!customer) return nullptr;
    customer->setPosition(at);
    addChild(customer, 10, nextCustomerTag);
    nextCustomerTag += 1;
    return customer;
}

// A tag of -1 adds the worker without one. Another tag has to lie outside the customers' range, or
// customersOnStage would list the worker among the customers.
Character* PlayArea::addWorker(ek::Vec2 at, int z, int kind, int look, int tag) {
    Character* worker = Character::create();
    if (!worker) return nullptr;
    if (tag == -1) {
        addChild(worker, z);
    } else {
        addChild(worker, z, tag);
    }
    worker->setPosition(at);
    worker->CreateCharacter(tileMap, walkLayer, kind, look, false);
    return worker;
}

void PlayArea::registerListeners() {
    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    keyListener = addDelayedBackKey(this, &PlayArea::onKeyReleased, &PlayArea::EnabledKeyBack);

    touchListener = ek::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(false);
    // While the tutorial holds taps this answers false without calling onTouchesBegan, and a
    // one-by-one listener then drops the rest of that touch, so its moves and its end are not
    // handled either.
    touchListener->onTouchBegan = [this](ek::Touch* touch, ek::Event* event) {
        return !holdsTapsForTutorial() && onTouchesBegan(touch, event);
    };
    touchListener->onTouchMoved = [this](ek::Touch* touch, ek::Event* event) {
        onTouchesMoved(touch, event);
    };
    touchListener->onTouchEnded = [this](ek::Touch* touch, ek::Event* event) {
        onTouchesEnded(touch, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    // The hospital's build leaves the switch as its HUD set it; the other four areas switch it on.
    if (_areaNumber != 1) dispatcher->setEnabled(true);
}

void PlayArea::finishBuild() {
    registerListeners();
    scheduleUpdate();
    setScale(isIphone5 ? 0.8f : 1.0f, 1.0f);
    InitGraph();
    InitUpgrade();
}

// The point is stored in this node's own space, which allows for the scale that finishBuild sets.
// False leaves the touch unclaimed: an area that wants its moves and its end has to answer true.
bool PlayArea::onTouchesBegan(ek::Touch* touch, ek::Event* /*event*/) {
    touchLocation = convertToNodeSpace(touch->getLocation());
    return false;
}

void PlayArea::onTouchesMoved(ek::Touch* touch, ek::Event* /*event*/) {
    touchLocation = convertToNodeSpace(touch->getLocation());
}

void PlayArea::onTouchesEnded(ek::Touch* touch, ek::Event* /*event*/) {
    touchLocation = convertToNodeSpace(touch->getLocation());
}

void PlayArea::removeFrontJob() {
    if (!workerJobs.empty()) workerJobs.erase(workerJobs.begin());
}

// The front job stays in the queue while the worker walks to it. The loop goes round again only
// after a job was dropped as out of reach, so one call can clear several of those before a job
// starts.
void PlayArea::dispatchWorker(const char* logName) {
    Character* worker = getWorker();
    while (worker && !workerJobs.empty()) {
        if (worker->isWalking() || worker->isDoctorOnWork()) {
            ek::log("%s BUSY", logName);
            return;
        }
        const int job = workerJobs.front();
        ek::log("%s %d", logName, job);
        // The worker may already stand at the job's place and arrive inside startWorkerJob, with
        // no walk to be seen afterwards. A changed arrival count tells that case from a refused
        // walk.
        const unsigned arrivals = _workerArrivals;
        if (!startWorkerJob(job)) return;
        if (worker->isWalking() || arrivals != _workerArrivals) return;
        // The map refused the walk (a wall at the target): the job could never be reached.
        ek::log("%s: job %d dropped, its place cannot be reached", logName, job);
        // Every arrival handler counts the arrival before it takes a job out, so only a startWorkerJob
        // that changed the queue itself can leave another front here: what it left stands.
        if (workerJobs.empty() || workerJobs.front() != job) return;
        onJobDropped(job);
        removeFrontJob();
    }
}

// The hospital and the delivery ward hold taps through a cash-out; the kids park books a kid's served
// count and tip with her coins; only the hospital sends the paying customer back to her idle; mom
// care's servant stays free to take jobs while mothers pay.
const PlayArea::CashOutRule PlayArea::kCashOutRules[5] = {
    {true, false, true, true},     // hospital
    {false, false, false, false},  // mom care
    {true, false, false, true},    // delivery
    {false, false, false, true},   // play house
    {false, true, false, true},    // kids park
};

// An area number outside 1 to 5 falls back to the hospital's row.
const PlayArea::CashOutRule& PlayArea::cashOutRule() const {
    return kCashOutRules[_areaNumber >= 1 && _areaNumber <= 5 ? _areaNumber - 1 : 0];
}

// The half is rounded up: 15 coins pay 15 - 7 = 8. At kHalfPayBelow itself the full sum is still
// paid.
int PlayArea::payableCoins(int coins, float patiencePercent) {
    return patiencePercent < kHalfPayBelow ? coins - coins / 2 : coins;
}

int PlayArea::coinsDue(const Character* customer) const {
    return payableCoins(customer->getTotalCoins(), customer->getHeartPercentage());
}

bool PlayArea::isCashQueuePoint(int point) const {
    const CharacterAreaRules* rules = characterRulesOf(_areaNumber);
    return rules && rules->cashQueue.contains(point);
}

// The payments are spread by cashOutStep, the first without delay: three customers and a step of
// 0.5 pay at 0, 0.5 and 1.0 seconds, and the closing action follows at 1.5. The answer is the
// number queued; fewer may pay, because payCustomer refuses a customer who is walking by then.
int PlayArea::runCashOut() {
    float delay = 0.0f;
    int queued = 0;
    // Shared by the delayed actions, which count in it after this function has returned.
    auto paid = std::make_shared<int>(0);
    for (Character* customer : cashQueue()) {
        if (hasPaid(customer) || !paysNow(customer)) continue;
        ek::WeakPtr<Character> whom(customer);
        customer->runAction(
            ek::Sequence::create(ek::DelayTime::create(delay), ek::CallFunc::create([this, whom, paid] {
                                     Character* c = whom.get();
                                     if (c && payCustomer(c)) ++*paid;
                                 })));
        delay += cashOutStep();
        ++queued;
    }
    onCashOutCounted(queued);
    const bool holdsTaps = cashOutRule().holdsTaps;
    if (holdsTaps) DisableTouch();
    Character* worker = getWorker();
    if (!worker) {
        runAction(ek::Sequence::create(ek::DelayTime::create(delay),
                                       ek::CallFunc::create([this, paid] { onCashOutPaid(*paid); })));
        if (holdsTaps) EnableTouch();
        return queued;
    }
    const bool keepsBusy = cashOutRule().keepsWorkerBusy;
    // Keeps dispatchWorker from starting a job until the closing action clears it; the jobs wait
    // in the queue meanwhile.
    if (keepsBusy) worker->setDoctorOnWork(true);
    worker->runAction(ek::Sequence::create(ek::DelayTime::create(delay),
                                           ek::CallFunc::create([this, worker, holdsTaps, keepsBusy, paid] {
                                               onCashOutPaid(*paid);
                                               if (keepsBusy) worker->setDoctorOnWork(false);
                                               onCashOutEnded();
                                               if (holdsTaps) EnableTouch();
                                           })));
    return queued;
}

std::vector<Character*> PlayArea::cashQueue() const {
    std::vector<Character*> queue;
    for (Character* customer : customersOnStage()) {
        if (isCashQueuePoint(customer->getDestination())) queue.push_back(customer);
    }
    return queue;
}

// Paid customers are remembered by tag and not by pointer, so the list holds good after they have
// left.
bool PlayArea::hasPaid(const Character* customer) const {
    for (int tag : _paidTags) {
        if (tag == customer->getTag()) return true;
    }
    return false;
}

bool PlayArea::isPayingOrLeaving(const Character* customer) const {
    return customer->getRole() == 0 || hasPaid(customer) || isCashQueuePoint(customer->getDestination());
}

// Left alone when paying, paid or leaving: sent again, a paid customer held a second cash place.
void PlayArea::DirectCustomerToCashCounter() {
    onServingAllAtOnce();
    for (Character* customer : customersOnStage()) {
        if (isPayingOrLeaving(customer)) continue;
        serveAtOnce(customer);
        AddParticle(customer, "DirectCustomerServed.plist", ek::Vec2(30, 100), false, true, 0);
        ek::WeakPtr<Character> whom(customer);
        customer->runAction(
            ek::Sequence::create(ek::DelayTime::create(1.0f), ek::CallFunc::create([this, whom] {
                                     Character* sent = whom.get();
                                     // Asked again after the delay, since she may have paid or
                                     // headed for a cash place in that second.
                                     if (sent && !isPayingOrLeaving(sent)) sendToCashCounter(sent);
                                 })));
    }
}

// The loop relies on DoneActivity taking the front need out of the list; if a need stayed there,
// the loop would not end. The front is read anew each time because the list changes under it.
void PlayArea::serveAtOnce(Character* customer) {
    while (!customer->needs.empty()) customer->DoneActivity(customer->needs.front());
    customer->HideThinkingPopup();
}

void PlayArea::sendToCashCounter(Character* customer) {
    customer->GoToCashCounter();
}

void PlayArea::showWorkerTyping(ek::Vec2 offset) {
    Character* worker = getWorker();
    if (!worker) return;
    worker->ShowSideCharacter(offset);
    worker->TypingAnimation();
}

// The tag is noted before the payment steps, so a second payment queued for the same customer is
// turned away by hasPaid. A walking customer is refused without being noted and can still pay in a
// later round.
bool PlayArea::payCustomer(Character* customer) {
    if (customer->isWalking() || hasPaid(customer)) return false;
    _paidTags.push_back(customer->getTag());
    // The play house counts too: its day's "Treat 30 Babies" challenge would otherwise never move.
    DailyservedPatient();
    onCustomerPaying(customer);
    const bool withTheCoins = cashOutRule().booksWithTheCoins;
    CharacterPopup* bubble = customer->bubble;
    // Areas that book with the coins leave the count and the tip to the bubble's action below.
    // Without a bubble that action does not exist, so the count is booked here instead.
    if (!withTheCoins || !bubble) {
        if (topPanel) topPanel->CustomerServerd();
        if (bubble) bubble->addTips();
    }
    if (bubble) bubble->addCoinToProgress();
    // Fixed now and not when the bubble shrinks, so patience lost during the delay does not lower
    // the sum.
    const int coins = coinsDue(customer);
    if (cashOutRule().idlesThePayer) customer->NormalAnimation(-1);
    if (!bubble) {
        // Nothing to shrink away: she pays and leaves at once.
        addLevelCoins(coins);
        customer->CharacterTimerOverAndExit();
        return true;
    }
    ek::WeakPtr<CharacterPopup> popup(bubble);
    bubble->runAction(ek::Sequence::create(ek::DelayTime::create(payShrinkDelay()),
                                           ek::CallFunc::create([this, popup, coins, withTheCoins] {
                                               CharacterPopup* shown = popup.get();
                                               if (!shown) return;
                                               shown->AutoHidePopup();
                                               addLevelCoins(coins);
                                               if (!withTheCoins) return;
                                               shown->addTips();
                                               if (topPanel) topPanel->CustomerServerd();
                                           })));
    return true;
}

// The sign takes 0.5 + 1.0 + 3 x 0.2 + 1.0 + 0.5 = 3.6 seconds before `then` runs, while the rays
// stay until 5 seconds and so reach into the next stage. Without a sign, `then` is called before
// this function returns.
void PlayArea::runOpeningShow(const std::function<void()>& then) {
    runAction(
        ek::Sequence::create(ek::DelayTime::create(5.0f), ek::CallFunc::create([this] { HideRays(); })));
    ek::Sprite* board = topPanel ? topPanel->openCloseBoard : nullptr;
    if (!board) {
        ek::logError("StartView: no sign to show; the level starts at once");
        then();
        return;
    }
    _openingShowRunning = true;
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    // Built anew for each of the three flips, because an action keeps its own running state.
    const auto flip = [] {
        return ek::Sequence::create(ek::ScaleTo::create(0.1f, -1.0f, 1.0f),
                                    ek::ScaleTo::create(0.1f, 1.0f, 1.0f));
    };
    board->runAction(ek::Sequence::create(
        ek::DelayTime::create(0.5f), ek::MoveTo::create(1.0f, ek::Vec2(win.width / 2, 686 + 0.7f * I5_Width)),
        ek::CallFunc::create([this] {
            if (topPanel) topPanel->PlayOpenCloseParticle();
            playSFX("view start open.mp3");
        }),
        flip(), flip(), flip(), ek::DelayTime::create(1.0f),
        ek::MoveTo::create(0.5f, ek::Vec2(win.width / 2, win.height + 150)),
        ek::CallFunc::create([this, then] {
            // Cleared before `then`, so that from there on the tutorial's own state decides
            // whether taps are held.
            _openingShowRunning = false;
            then();
        })));
}
