// Phase3: the delivery ward play scene, play area 3.
//
// Phase3::createScene() makes the scene of one level (the house-ad layer joins it 0.3 s later). The
// build loads the newborn sprite sheet, lays out the tile map "Phase3.tmx", the HUD (clock stopped),
// every station of the ward with its done ticks, rays and new badges, the listeners and the per-frame
// level-end test, then InitGraph (station table, customer tags from 1000, the doctor tagged 77777) and
// InitUpgrade (station looks by upgrade status; levels 1 and 2 go straight to StartView, later levels
// open the upgrade shop first).
//
// Level start: StartView runs the opening sign show; ShowDemoHint then starts the tutorial (the first
// play of level 1 while it is the newest level) or the clock and the spawner. If the tutorial overlay
// cannot be made the level starts normally instead. CharacterEntry(delay) runs one spawn attempt `delay`
// seconds later on `background`: a mom comes in while fewer than three of the waiting chairs and mom beds are
// held, closing time has not come, the level still needs moms and a bought waiting chair (8, 9, 10 in this
// order) is free. She gets kind 1, role 2, pregnant, the next customer tag and both need lists (Phase3Needs);
// a mom whose lists come out empty is removed again and does not count.
//
// The tutorial flag (isHintDisplay) is cleared when the scene goes, so an abandoned level cannot leave
// the need bubbles of other areas without their thinking placeholder.
//
// Node tags: done ticks 8989, tool rays 123456, new badges 55555, newborn glow 555, the doctor 77777,
// the level-finish popup 11111.
#pragma once

#include <array>
#include <vector>

#include "areas/PlayArea.h"
#include "areas/delivery/Phase3Config.h"
#include "areas/delivery/Phase3Hint.h"
#include "areas/delivery/Phase3Needs.h"
#include "characters/CleaningPopup.h"
#include "hud/UpgradePopup.h"
#include "scene/Sprite.h"
#include "tilemap/TMXTiledMap.h"

class Character;
class CharacterPopup;

class Phase3 : public PlayArea {
public:
    Phase3() : PlayArea(3) {}
    static constexpr int kDoneTickTag = 8989;
    static constexpr int kGlowTag = 555;
    static constexpr int kDoctorTag = 77777;

    static ek::Scene* createScene();
    static Phase3* create();
    ~Phase3() override;
    bool init() override;

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    void InitGraph() override;
    void InitUpgrade() override;
    void UpgradeAccesories(int upgradeType) override;
    void HintCompleted() override;

    void CharacterEntry(float delay) override;
    void CharacterReachedAtDesination(int role, Character* arrived, Character* forWhom) override;

    // --- play (Phase3Play.cpp) ---
    void PatientActivity();
    // The doctor dispatch; harmless at any time.
    void DoctorActivity();
    void StartTreatment(Character* mom);
    void ShowDoctorAfterCompleted(int bedIndex);
    void DoneActivity(Character* mom);
    void DoneActivityWithPopup(int point, Character* mom);
    void onActivityDone(const ek::WeakPtr<Character>& customer) override;
    void onActivityDone(const ek::WeakPtr<Character>& customer, int value) override;
    void CoinCollect();
    // Power 1: the newborn stations empty first; a mom's bubble hides only as she is sent, holding
    // her newborn.
    void onServingAllAtOnce() override;
    void serveAtOnce(Character* mom) override;
    void sendToCashCounter(Character* mom) override;

    Character* getWorker() const override { return doctor; }
    Phase3Config* getConfig() const { return config; }
    // Null once the overlay has left the scene.
    Phase3Hint* getHint() const { return static_cast<Phase3Hint*>(tutorialOverlay()); }
    // The twelve stations the shop offers, in its order (waiting chairs, mom beds, baths, weight
    // machines, nappy beds), and their types.
    std::vector<ek::Sprite*> upgradeStations() const;
    static std::vector<int> upgradeTypes();

    // A station the shop can buy: its sprite, its empty-spot picture (null where there is none).
    struct Station {
        ek::Sprite* sprite = nullptr;
        ek::Sprite* empty = nullptr;
        ek::Sprite* newborn = nullptr;     // the newborn it shows, for the newborn stations
        CharacterPopup* bubble = nullptr;  // that newborn's bubble
        ek::WeakPtr<Character> mother;     // whose newborn lies (or last lay) there
    };
    // The station of an upgrade type (8 to 10, 12 to 17, 19 to 24); null for any other.
    Station* stationOf(int upgradeType);

    // --- members ---
    ek::Sprite* background = nullptr;
    ek::Sprite* changingRoom = nullptr;
    std::array<ek::Sprite*, 2> changingRoomDoors{};
    ek::Sprite* changingRoomTick = nullptr;
    std::array<ek::Sprite*, 3> xrayMonitors{};
    std::array<ek::Sprite*, 3> dripStands{};
    std::array<Station, 3> momBeds{};
    std::array<ek::Sprite*, 3> bedDirt{};
    std::array<CleaningPopup*, 3> bedCleaningBubbles{};
    std::array<ek::Sprite*, 3> bedLamps{};
    std::array<ek::Sprite*, 3> momBedTicks{};
    std::array<ek::Sprite*, 3> bedCurtains{};
    std::array<ek::Sprite*, 3> bedSideTables{};
    std::array<ek::Sprite*, 3> foodTrays{};
    std::array<Station, 3> babyBeds{};
    std::array<ek::Sprite*, 2> wardCurtains{};
    std::array<ek::Sprite*, 2> cupboards{};
    std::array<ek::Sprite*, 5> cupboardItems{};
    ek::Sprite* towelTable = nullptr;
    ek::Sprite* towel = nullptr;
    // Machine 1 is upgrade type 21, machine 2 type 22.
    std::array<Station, 2> weightMachines{};
    std::array<ek::Sprite*, 4> milkBottles{};
    ek::Sprite* foodTable = nullptr;
    ek::Sprite* benchBack = nullptr;
    std::array<ek::Sprite*, 3> foodItems{};
    std::array<Station, 3> waitingChairs{};
    ek::Sprite* waitingTable = nullptr;
    std::array<Station, 2> nappyBeds{};
    ek::Sprite* nappyStand = nullptr;
    std::array<Station, 2> baths{};
    ek::Sprite* cashDesk = nullptr;
    ek::Sprite* cashCounter = nullptr;
    std::array<ek::Sprite*, 2> counterFronts{};
    std::array<ek::Sprite*, 4> cashTools{};
    std::array<ek::Sprite*, 3> medicines{};
    int deliveriesDone = 0;
    Phase3Needs needs;
    std::vector<ek::WeakPtr<Character>> moveQueueMoms;
    std::vector<int> moveQueuePoints;
    // Tags of the moms whose newborn got the pacifier.
    std::vector<int> pacifierMoms;

protected:
    // The tutorial overlay; null when it cannot be made.
    Phase3Hint* makeHint() override;
    TutorialPlan tutorialPlan() const override;
    void onTutorialOpening() override;

    Character* doctor = nullptr;
    Phase3Config* config = nullptr;

private:
    // The nappy change of her newborn at `point` (the popup at z 1000); reported done at once when the
    // popup cannot be made.
    void openNappyPopup(int point, Character* mom);
    void buildStations();
    // A tool: shown from its need's unlock level on.
    void dressTool(ek::Sprite* tool, int need);
    // A hidden newborn on a station, with its glow; its bubble at `bubbleAt` when given.
    ek::Sprite* addNewborn(ek::Node* station, ek::Vec2 position, ek::Vec2 bubbleAt);
    bool startWorkerJob(int job) override;
    void onCashOutPaid(int paid) override;
    void onCashOutEnded() override;
    void onCustomerPaying(Character* customer) override;
    int coinsDue(const Character* customer) const override;
    float payShrinkDelay() const override { return 0.5f; }

    void spawnAttempt();
    // --- play (Phase3Play.cpp) ---
    void doctorArrived();
    void visitMomBed(int point);
    void visitWeightMachine(int point);
    void visitBath(int point);
    void visitNappyBed(int point);
    void visitBabyBed(int point);
    // The doctor's pose and depth steps of a stage's end: free again, next job.
    void releaseDoctor();
    void nextJobCheck();
    // The overlay while the tutorial runs, else null.
    Phase3Hint* activeHint() const;
    void hintShow();
    void hintHide();
    bool tapPlaces(ek::Vec2 world);
    bool tapItem(ek::Vec2 world);
    // A mom in bed cannot be picked.
    bool isSelectable(const Character* mom) const override;
    bool hasPacifier(const Character* mom) const;
    bool isBathFree() const;
    // Her newborn's next need on a station bubble, shown when there is one.
    void showNextBabyNeed(Station& station, Character* mom, bool show);
    ek::Sprite* itemSprite(int need) const;
    void seatCustomer(Character* mom);
    // The level runs without the tutorial's display flag.
    void startLevel() override;
    ek::RefPtr<ek::TMXTiledMap> _tileMapRef;
};
