// Phase1: the hospital play scene, play area 1.
//
// Phase1::createScene() makes the scene of one level (the house-ad layer joins it 0.3 s later). The
// build lays out the HUD (clock stopped), the tile map "Phase1.tmx", every station, tool and decor
// sprite, the listeners and the per-frame level-end test, then InitGraph (station table, customer
// tags from 1000, the doctor) and InitUpgrade (station pictures by upgrade status; levels 1 and 2 go
// straight to StartView, later levels open the upgrade shop first).
//
// Level start: StartView switches taps off and runs the opening sign show; ShowDemoHint then starts
// the tutorial (the first play of level 1) or the clock and the spawner. If the tutorial overlay
// cannot be made the level starts normally instead.
//
// Customers: CharacterEntry(delay) runs one spawn attempt `delay` seconds later on `background`. An
// attempt lets a customer in while closing time has not come, the level still needs customers and a
// bought waiting chair (7, 8, 9 in this order) is free; she gets kind 1, role 2, a random pregnant
// flag, the next customer tag and a need list (Phase1Needs, or 1, 27, 31 for the tutorial patient).
// Her arrival seats her by her destination point.
//
// Play (Phase1Play.cpp): a tap selects a waiting customer and a free station sends her there
// (customer move queue, PatientActivity); taps on tools, medicines, stations and the cash counter
// queue worker jobs (the PlayArea job queue, DoctorActivity); the worker's arrival carries out the
// front job; StartTreatment plays an animation or opens a check-up popup (z 10000) and
// DoneTreatment (the popup's report) books the need, frees the worker and restarts the clock;
// CoinCollect cashes out the cash queue 0.7 s apart.
// Faults the play loop guards against: a report without a customer still frees the worker and
// restarts the clock; a check-up popup that cannot be made reports at once; a customer who arrives
// away from the cash queue with no need left (the power 1 sent her while she walked) goes to pay.
//
// Node tags: job ticks 8989, tool rays 123456, station new badges 55555, the level-finish popup 11111.
#pragma once

#include <array>
#include <vector>

#include "areas/PlayArea.h"
#include "areas/hospital/Phase1Config.h"
#include "areas/hospital/Phase1Hint.h"
#include "characters/CleaningPopup.h"
#include "hud/UpgradePopup.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "tilemap/TMXTiledMap.h"

class ActivityPopup;
class Character;

class Phase1 : public PlayArea {
public:
    Phase1() : PlayArea(1) {}
    static constexpr int kJobTickTag = 8989;

    static ek::Scene* createScene();
    static Phase1* create();
    bool init() override;

    // The scene's taps; began answers whether the touch is claimed.
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    void InitGraph() override;
    void InitUpgrade() override;
    // Taps off first.
    void StartView() override;
    void ShowAccesoriesAfterUnlock(int upgradeType);
    // Taps come on first; the tutorial takes them off again (its overlay lets its spot through).
    void ShowDemoHint() override;

    void CharacterEntry(float delay) override;
    std::vector<int> getRandomActivity(Character* customer);
    void WaitingChairEmpty() override;
    void CharacterReachedAtDesination(int role, Character* arrived, Character* forWhom) override;

    // --- play ---
    void PatientActivity();
    // The worker dispatch; harmless at any time.
    void DoctorActivity();
    void StartTreatment(Character* customer);
    void DoneTreatment(Character* customer);
    void onActivityDone(const ek::WeakPtr<Character>& customer) override;
    void CoinCollect();
    // Power 1: one still walking is not sent.
    void sendToCashCounter(Character* customer) override;

    Character* getWorker() const override { return worker; }
    Phase1Config* getConfig() const { return config; }
    // Null once the overlay or the shop has left the scene.
    Phase1Hint* getHint() const { return static_cast<Phase1Hint*>(tutorialOverlay()); }
    // The nine upgradable stations in type order (treatment chairs, beds, waiting chairs).
    std::vector<ek::Sprite*> upgradeStations() const;

    struct BedGroup {
        ek::Sprite* curtain = nullptr;
        ek::Sprite* scanner = nullptr;
        ek::Sprite* bed = nullptr;
        ek::Sprite* bottleStand = nullptr;
        ek::Sprite* dirt = nullptr;
    };

    // --- members ---
    ek::Sprite* background = nullptr;
    ek::Sprite* heartMachine = nullptr;
    ek::Sprite* objectBox = nullptr;
    ek::Sprite* thermometerTool = nullptr;
    ek::Sprite* heartbeatTool = nullptr;
    ek::Sprite* creamTool = nullptr;
    std::array<ek::Sprite*, 3> clinicChairs{};
    std::array<ek::Sprite*, 3> chairTicks{};
    std::array<ek::Sprite*, 3> chairDust{};
    ek::Sprite* medicineBox = nullptr;
    std::array<ek::Sprite*, 4> medicines{};
    std::array<ek::Sprite*, 6> cashCounterParts{};
    ek::Sprite* cashStand = nullptr;
    std::array<BedGroup, 3> bedGroups{};
    ek::Sprite* trolley = nullptr;
    ek::Sprite* bpTool = nullptr;
    ek::Sprite* diabetesTool = nullptr;
    ek::Sprite* syrupTool = nullptr;
    ek::Sprite* pregnancyTool = nullptr;
    ek::Sprite* injectionTool = nullptr;
    ek::Sprite* weightMachine = nullptr;
    ek::Label* weightLabel = nullptr;
    std::array<ek::Sprite*, 3> bedTicks{};
    std::array<ek::Sprite*, 3> bedSymbols{};
    // The first slot of each stays empty: chair 1 and waiting chair 1 have no placeholder.
    std::array<ek::Sprite*, 3> chairSymbols{};
    std::array<ek::Sprite*, 3> waitingChairSymbols{};
    ek::Sprite* waitingAreaBack = nullptr;
    ek::Sprite* waitingBench = nullptr;
    std::array<ek::Sprite*, 3> waitingChairs{};
    std::array<ek::Sprite*, 3> waitingChairTicks{};
    ek::Sprite* waitingAreaFront = nullptr;
    ek::Sprite* stair = nullptr;
    ek::Sprite* cupboard = nullptr;
    // Stations stay clean in this area: the bubbles keep their build state (scale 0).
    std::array<CleaningPopup*, 3> bedCleaningBubbles{};
    std::array<CleaningPopup*, 3> chairCleaningBubbles{};
    std::vector<Character*> moveQueueCustomers;
    std::vector<int> moveQueuePoints;

protected:
    // The tutorial overlay; null when it cannot be made.
    Phase1Hint* makeHint() override;
    TutorialPlan tutorialPlan() const override;
    void onTutorialOpening() override;
    // The check-up popup of a need (21 to 26); null when it cannot be made.
    virtual ActivityPopup* makeActivityPopup(int need);

    bool startWorkerJob(int job) override;
    void onJobDropped(int job) override;
    void onCashOutCounted(int queued) override;
    void onCashOutEnded() override;
    void onCustomerPaying(Character* customer) override;

    Character* worker = nullptr;
    Phase1Config* config = nullptr;

private:
    void buildHud();
    void buildStations();
    // A tool: visible from its unlock level on, with rays and a job tick at its centre.
    void dressTool(ek::Sprite* tool, int id);
    void spawnAttempt();
    void seatCustomer(Character* customer);

    // --- play (Phase1Play.cpp) ---
    void workerArrived();
    void selectCustomer();
    bool sendSelectedCustomer(ek::Vec2 world);
    enum class ToolTap { kMissed, kQueued, kNoRoom };
    ToolTap tapTool(ek::Vec2 world);
    bool tapCashCounter(ek::Vec2 world);
    bool tapStation(ek::Vec2 world);
    // The job tick of a job (1 to 9, a tool or medicine id, 35); null for any other.
    ek::Node* jobTick(int job) const;
    void showJobTick(int job, bool shown);
    // The sprite of a tool or medicine id, null for any other.
    ek::Sprite* toolSprite(int id) const;
    // While the worker has nothing more queued: his thinking gesture and the panel's shake.
    void workerTail();
    // The end of a treatment: her next need shown, or off to pay.
    void nextNeedOrPay(Character* customer);
    // Off to the cash queue unless she is on her way there already (or paying, or leaving).
    void payOnce(Character* customer);
    void openActivityPopup(Character* customer, int need);
    // The need of the check-up popup last opened; its report is for that need only.
    int popupNeed = -1;
    void hintShow();
    void hintHide();
    // A customer still thinking (front need 10) cannot be picked; one whose front need is a medicine
    // is given it where she sits, so her tap selects nobody.
    bool isSelectable(const Character* customer) const override;
    bool takesSelection(const Character* customer) const override;
};
