// Phase5: the outdoor kids park play scene, play area 5.
//
// Phase5::createScene() makes the scene of one level (the house-ad layer joins it 0.3 s later). The
// build lays out the HUD (clock stopped), the tile map "Phase5.tmx", every station, toy and decor
// sprite (each shown from its unlock level; locked toys stand greyed), the activity signs, the
// listeners, then InitGraph (station table, tags from 1000, the baby-sitter) and InitUpgrade (horses
// and swings by upgrade status; from level 3 the upgrade popup first).
//
// Level start: StartView runs the opening board; ShowDemoHint then starts the tutorial (first play of
// level 1) or the clock and the spawner. At most four kids are on stage; each walks to the place of
// its front need (CheckEmptyPos) or waits on 8 or 9, and the place finder (every frame) moves waiting
// kids on as places free.
//
// Play (Phase5Play.cpp): a tap selects a kid who wants a place, a station tap sends her there (or
// orders the baby-sitter when it is taken); taps on a kid who waits for the baby-sitter or a toy, on
// stations, toys and the cash counter queue baby-sitter jobs (the PlayArea job queue). Her arrival
// runs the station's service, which reports to TreatmentDoneCallBack; CoinCollect cashes out the
// cash queue 0.5 s apart.
// Guards: the selected kid is a checked handle and a kid with no need is never selected; a cash-out
// is ignored while one runs and pays each kid once; the ice-cream and candy reports always free the
// baby-sitter and restart the clock; a kid who finds her horse still busy shows her bubble and tries
// again; a horse left see-through by a rider who left is made opaque again.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "areas/PlayArea.h"
#include "areas/kidspark/Phase5Config.h"
#include "areas/kidspark/Phase5Hint.h"
#include "hud/UpgradePopup.h"
#include "scene/Sprite.h"
#include "tilemap/TMXTiledMap.h"

class Character;

class Phase5 : public PlayArea {
public:
    Phase5() : PlayArea(5) {}
    static constexpr int kCashCounterJob = 1;

    static ek::Scene* createScene();
    static Phase5* create();
    bool init() override;
    // The place finder, the horses' opacity and the level-end test.
    void update(float dt) override;

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    void InitGraph() override;
    void InitUpgrade() override;
    void UpgradeAccesories(int upgradeType) override;

    void CharacterEntry(float delay) override;
    std::vector<int> getRandomActivity(Character* kid);
    void getEmptyChair();
    int CheckEmptyPos(Character* kid) const;
    int ChekEmptyWaiting(Character* kid) const;
    void ManageWaitingChair(int unused);
    void CharacterReachedAtDesination(int role, Character* arrived, Character* forWhom) override;
    // Power 1: the tick over the kid hides first; its send is logged.
    void serveAtOnce(Character* kid) override;
    void sendToCashCounter(Character* kid) override;
    void HideCharacterRightSign(Character* kid);

    // --- play (Phase5Play.cpp) ---
    void BabySitterActivity();
    void BabySitterReachToTool(int item);
    void KidActivity();
    bool ShowCharacterRightSign(int point);
    void TreatmentDoneCallBack(Character* kid, int need);
    void onActivityDone(const ek::WeakPtr<Character>& kid) override;
    void CoinCollect();

    Character* getWorker() const override { return worker; }
    Phase5Config* getConfig() const { return config; }
    Phase5Hint* getHint() const { return static_cast<Phase5Hint*>(tutorialOverlay()); }
    // The kid holding a point (role 6), or null.
    Character* kidAt(int point) const;
    // The done tick of a job point, null when it has none.
    ek::Sprite* tickOf(int point) const;

    // --- members ---
    ek::Sprite* sky = nullptr;
    ek::Sprite* ground = nullptr;
    ek::Sprite* candyStall = nullptr;
    ek::Sprite* iceCreamStall = nullptr;
    ek::Sprite* cupboard = nullptr;
    // Toys by id: 18 to 23 on the cupboard, 27 to 32 on the centre table and the cupboard's side.
    std::map<int, ek::Sprite*> toys;
    ek::Sprite* swingShadow = nullptr;
    std::array<ek::Sprite*, 3> swings{};
    ek::Sprite* swingStand = nullptr;
    ek::Sprite* balloonMachine = nullptr;
    ek::Sprite* balloonAnimation = nullptr;
    ek::Sprite* climbingWall = nullptr;
    std::array<ek::Sprite*, 2> carpets{};
    ek::Sprite* centreTable = nullptr;
    ek::Sprite* cashTable = nullptr;
    ek::Sprite* cashTree = nullptr;
    ek::Sprite* cashMachine = nullptr;
    ek::Sprite* balloonBox = nullptr;
    ek::Sprite* sandPit = nullptr;
    std::array<ek::Sprite*, 2> sandBuckets{};
    std::array<ek::Sprite*, 2> sandSeats{};
    ek::Sprite* waterTub = nullptr;
    ek::Sprite* tubWater = nullptr;
    ek::Sprite* tubRim = nullptr;
    std::array<ek::Sprite*, 2> tubDucks{};
    std::array<ek::Sprite*, 2> horses{};
    ek::Sprite* jumpingBack = nullptr;
    ek::Sprite* jumping = nullptr;
    std::array<ek::Sprite*, 2> jumpingParts{};
    // Activity signs by station id; horses 1 and 2 under 38 and 39.
    std::map<int, ek::Sprite*> signs;
    std::map<int, ek::Sprite*> ticks;
    std::vector<Character*> moveQueueKids;
    std::vector<int> moveQueuePoints;

protected:
    Phase5Hint* makeHint() override;
    // Its shown key is written once the overlay is made.
    TutorialPlan tutorialPlan() const override;

    bool startWorkerJob(int job) override;
    void onCashOutCounted(int queued) override;
    void onCashOutEnded() override;
    void onCustomerPaying(Character* kid) override;
    float cashOutStep() const override { return 0.5f; }
    // Kids pay their full coins, however little patience is left.
    int coinsDue(const Character* kid) const override;

    Character* worker = nullptr;
    Phase5Config* config = nullptr;

private:
    void buildStations();
    void buildSigns();
    void spawnAttempt();
    void kidArrived(Character* kid);
    bool isShown(int id) const;

    // --- play (Phase5Play.cpp) ---
    void sitterArrived();
    bool tapKid(ek::Vec2 world);
    bool moveSelectedKid(ek::Vec2 world);
    void orderSitter(ek::Vec2 world);
    void queueJob(int job);
    void markJob(int point);
    void unglowAll();
    void serve(int job);
    void refuse(Character* kid, bool shake, bool posed, ek::Vec2 pose);
    void sitterReport(Character* kid);
    void toyReport(Character* kid);
    void nextPlace(Character* kid, bool frontPose);
    void hintShow();
    void hintHide();
    bool isSitterIdle() const;
};
