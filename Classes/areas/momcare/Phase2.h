// Phase2: the mom care play scene, play area 2.
//
// Phase2::createScene() makes the scene of one level (the house-ad layer joins it 0.3 s later). The
// build lays out the HUD (clock stopped), the tile map "Phase2.tmx", the stations with their parts
// and right signs, the props parked out of sight (kParkedAt, hidden) with the second dining set, the
// dirt sprites and cleaning bubbles (no station of this area ever gets dirty), the listeners and the
// per-frame level-end test, then InitGraph (station table, customer tags from 1001, the servant) and
// InitUpgrade (station pictures by upgrade status; levels 1 and 2 go straight to StartView, later
// levels open the upgrade shop first).
//
// Level start: StartView runs the opening sign show; ShowDemoHint then starts the tutorial (the first
// play of level 1) or the clock and the spawner (CharacterEntry every 5 s).
//
// Customers walk in to a free waiting chair (8, 9, 10) and are sent by taps to the stations (dining
// seats 18/19, baths 11/12, yoga mats 28/29, music chairs 30/31); the servant works the job queue in
// order (fetches, juice, serving, the yoga session, the cash counter 1). Every paying mother is worth
// 5 coins; the cash queue pays kCashOutStep2 seconds apart, and a visit paying two or more counts as
// a cash-out combo.
//
// Node tags: rays 123456, new badges 55555, the level-finish popup 11111; the servant has no tag.
#pragma once

#include <array>
#include <vector>

#include "areas/PlayArea.h"
#include "areas/momcare/Phase2Config.h"
#include "areas/momcare/Phase2Hint.h"
#include "characters/CleaningPopup.h"
#include "hud/UpgradePopup.h"
#include "scene/ParticleSystem.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "tilemap/TMXTiledMap.h"

class ActivityPopup;
class Character;

class Phase2 : public PlayArea {
public:
    Phase2() : PlayArea(2) {}
    static constexpr float kCashOutStep2 = 0.5f;
    static constexpr int kCoinsPerMother = 5;
    // Where props wait out of sight.
    static constexpr float kParkedAt = 100000.0f;

    static ek::Scene* createScene();
    static Phase2* create();
    bool init() override;

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    void InitGraph() override;
    void InitUpgrade() override;
    void UpgradeAccesories(int type) override;

    void CharacterEntry(float delay) override;
    std::vector<int> getRandomActivity(Character* customer);
    void CharacterReachedAtDesination(int role, Character* arrived, Character* forWhom) override;

    // --- stations ---
    void DiningChairSetCharLeg(int kind, int seat);
    void DiningTableSetFood(int seat, int need);
    void HideFood(int seat) override;
    void HideChairTableLeg(Character* mother) override;
    void HideRightSign(int point);
    int CheckforHeadPhoneChar(Character* mother, int point) const;
    int getRandomHeadPhone() const { return freeHeadphones.front(); }
    void ShowHint(Character* mother);

    // --- play ---
    void CustomerActivity();
    void ServantActivity();
    // True when the job queue is empty or its last entry is not `point`.
    bool getPreviousState(int point) const { return !isLastJob(point); }
    void TreatmentDoneCallBack(Character* mother, int need);
    void onActivityDone(const ek::WeakPtr<Character>& customer, int value) override;
    void onActivityDone(const ek::WeakPtr<Character>& customer) override { onActivityDone(customer, 57); }
    void CoinCollect();
    // Power 1: her dining seat is cleared first.
    void serveAtOnce(Character* mother) override;

    Character* getWorker() const override { return servant; }
    Phase2Config* getConfig() const { return config; }
    // Null once the overlay has left the scene.
    Phase2Hint* getHint() const { return static_cast<Phase2Hint*>(tutorialOverlay()); }
    // The right sign of a job point, null for a point without one.
    ek::Sprite* rightSignOf(int point) const;
    // The offered stations in offer order (types 8, 9, 10, 18, 28, 29, 30, 31).
    std::vector<ek::Sprite*> upgradeStations() const;

    // --- members ---
    ek::Sprite* background = nullptr;
    ek::Sprite* cashCounter = nullptr;  // the tap target of job 1
    ek::Sprite* cashMachine = nullptr;  // its tap effect and right sign
    std::array<ek::Sprite*, 3> waitingChairs{};
    std::array<ek::Sprite*, 2> waitingSigns{};  // chairs 2 and 3
    // Parked props of the waiting area.
    ek::Sprite* coffeeTable = nullptr;
    ek::Sprite* coffeeMachine = nullptr;
    ek::Sprite* toaster = nullptr;
    ek::Sprite* machineCup = nullptr;
    ek::Sprite* newspaper = nullptr;
    ek::Sprite* diningTable = nullptr;
    ek::Sprite* diningPot = nullptr;
    std::array<ek::Sprite*, 2> diningChairs{};  // seats 18, 19
    std::array<ek::Sprite*, 2> legOverlays{};
    std::array<ek::Sprite*, 2> foods{};
    ek::Sprite* diningDirt = nullptr;
    CleaningPopup* diningCleaning = nullptr;
    // The second dining set (seats 43, 44): parked, never offered in the shop.
    ek::Sprite* diningTable2 = nullptr;
    ek::Sprite* diningPot2 = nullptr;
    std::array<ek::Sprite*, 2> diningChairs2{};
    std::array<ek::Sprite*, 2> legOverlays2{};
    std::array<ek::Sprite*, 2> foods2{};
    ek::Sprite* diningDirt2 = nullptr;
    CleaningPopup* diningCleaning2 = nullptr;
    std::array<ek::Sprite*, 2> baths{};
    std::array<ek::Sprite*, 2> bathSigns{};
    std::array<ek::ParticleSystemQuad*, 2> bathSteams{};
    std::array<ek::Sprite*, 2> bathDirt{};
    std::array<CleaningPopup*, 2> bathCleaning{};
    // Hidden; each holds ten swaying flowers (need 59).
    std::array<ek::Sprite*, 2> bathFlowers{};
    ek::Sprite* bathTool55 = nullptr;
    ek::Sprite* bathTool59 = nullptr;
    std::array<ek::Sprite*, 2> bathToolCopies{};  // of 55 and 59, parked
    ek::Sprite* cookingItem = nullptr;            // 20
    ek::Sprite* cookingItem2 = nullptr;           // parked
    ek::Sprite* eggDish = nullptr;                // parked
    ek::Sprite* stove = nullptr;                  // parked
    ek::Sprite* choppingBoard = nullptr;          // 15
    ek::Sprite* choppingKnife = nullptr;
    ek::ParticleSystemQuad* choppingParticle = nullptr;
    ek::Sprite* saladSign = nullptr;
    ek::Sprite* sandwich = nullptr;        // 47, parked
    ek::Sprite* coffeeCup = nullptr;       // 13
    std::array<ek::Sprite*, 2> juicers{};  // 60, 61
    std::array<ek::Sprite*, 2> juicerJuices{};
    std::array<ek::ProgressTimer*, 2> juicerBars{};
    std::array<ek::Sprite*, 2> juicerGlasses{};
    ek::Sprite* cupboardItem22 = nullptr;
    ek::Sprite* spareCupboardItem = nullptr;  // parked
    ek::Sprite* kitchenDirt = nullptr;
    ek::Sprite* dustbin = nullptr;  // parked
    ek::Sprite* cupboardItem21 = nullptr;
    std::array<ek::Sprite*, 3> fruits{};  // 34, 35, 36
    std::array<ek::Sprite*, 2> yogaMats{};
    std::array<ek::Sprite*, 2> yogaSigns{};
    std::array<ek::Sprite*, 2> yogaDirt{};
    std::array<CleaningPopup*, 2> yogaCleaning{};
    std::array<ek::Sprite*, 2> musicChairs{};
    std::array<ek::Sprite*, 2> musicDirt{};
    std::array<CleaningPopup*, 2> musicCleaning{};
    ek::Sprite* musicSign31 = nullptr;
    ek::Sprite* headphoneStand = nullptr;  // 40
    std::array<ek::Sprite*, 2> headphoneStandsParked{};
    // Every right sign, the sandwich's (never shown) included.
    std::vector<ek::Sprite*> allRightSigns() const;
    std::vector<Character*> moveQueueCustomers;
    std::vector<int> moveQueuePoints;
    std::vector<int> freeHeadphones;

protected:
    Phase2Hint* makeHint() override;
    TutorialPlan tutorialPlan() const override;
    // The yoga popup; null when it cannot be made.
    virtual ActivityPopup* makeYogaPopup();
    // Every paying mother is worth the same on the coin bar.
    int coinsDue(const Character* /*customer*/) const override { return kCoinsPerMother; }
    float cashOutStep() const override { return kCashOutStep2; }
    // The gate's "getUpgradeStatus=%d" line.
    void onUpgradeOffered(int status) override;
    bool paysNow(const Character* mother) const override;
    void onCashOutCounted(int queued) override;
    void onCashOutEnded() override;
    void onCustomerPaying(Character* customer) override;
    bool startWorkerJob(int job) override;

    Character* servant = nullptr;
    Phase2Config* config = nullptr;

private:
    void buildStations();
    // Unlock test and, when `rays`, the station's rays.
    void dress(ek::Sprite* station, int id, bool rays);
    void addRightSign(int point, ek::Sprite* element, int z);
    void park(ek::Node* node);
    CleaningPopup* addCleaning(ek::Vec2 position, int z);
    ek::ParticleSystemQuad* addStoppedParticle(ek::Node* parent, const char* file, ek::Vec2 position, int z);
    void addBathFlowers(ek::Node* parent);
    void addJuicerParts(int i, const char* juice);
    void buildBathSide();
    void buildWaitingArea();
    void buildDiningSets();
    void buildKitchen();
    void buildYogaAndMusic();
    void buildSigns();
    void spawnAttempt();
    void motherArrived(Character* mother);
    void servantArrived();
    void juice(int point);
    void bathService(int point);
    void serveSeat(int seat);
    void yogaStart(int mat);
    void headphones(int chair);
    void nothingToServe(ek::Vec2 offset, bool warn);
    // After `delay` s on the servant: not busy, the next job, the tutorial hint.
    void finishJob(float delay, const std::function<void()>& first);
    void hintHide();
    void deselect();
    void payTail(Character* mother);
    // A mother at work with the servant cannot be picked; the one picked before only loses her glow,
    // and the tutorial shows its next step only for a mother with a need left.
    bool isSelectable(const Character* mother) const override;
    void releaseSelection(Character* previous) override;
    void onCustomerSelected(Character* mother) override;
    Character* selectedMother() const;
    bool tapMother(ek::Vec2 world);
    bool tapStationForSelection(ek::Vec2 world);
    bool tapJob(ek::Vec2 world);

    std::vector<std::pair<int, ek::Sprite*>> _rightSigns;
    ek::Sprite* _sandwichSign = nullptr;
};
