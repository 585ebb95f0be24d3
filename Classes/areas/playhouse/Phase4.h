// Phase4: the indoor play-house scene, play area 4.
//
// Phase4::createScene() makes the scene of one level (the house-ad layer joins it 0.3 s later). The
// build lays out the HUD (clock stopped), the tile map "Phase4.tmx", the room and its stations, the
// listeners and the per-frame level-end test, then InitGraph (station table, customer tags from 1000,
// the teacher at (677, 147)) and InitUpgrade (carpets and sleeping beds by upgrade status; levels 1
// and 2 go straight to StartView, later levels open the upgrade shop first).
//
// Kids: CharacterEntry(delay) moves the waiting queue up at once and runs one spawn attempt `delay`
// seconds later on the background. An attempt lets a kid in on the first free waiting point (43, 44,
// 45) while closing time has not come and the level still needs kids; a kid whose need list is empty
// is removed again and does not count. RefreshWaiting moves the kids on 44 and 45 up one place each
// once 43 is free.
//
// Arrivals: a kid's arrival resets its pose and goes to KidsAction; the teacher's puts it on its
// worker spot, takes the front job off the worker job queue and goes to ServantAction.
//
// Station ids: every tappable station is listed with the id of its point and need (stationId).
// Node tags: job ticks 8989, rays 123456, new badges 55555, the level-finish popup 11111.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "areas/PlayArea.h"
#include "areas/playhouse/Phase4Config.h"
#include "areas/playhouse/Phase4Hint.h"
#include "areas/playhouse/Phase4Needs.h"
#include "hud/UpgradePopup.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "tilemap/TMXTiledMap.h"

class ActivityPopup;
class Character;

class Phase4 : public PlayArea {
public:
    Phase4() : PlayArea(4) {}
    static constexpr int kJobTickTag = 8989;
    static constexpr int kCraftPopupTag = 111111;

    static ek::Scene* createScene();
    static Phase4* create();
    bool init() override;

    bool onTouchesBegan(ek::Touch* touch, ek::Event* event) override;

    void InitGraph() override;
    void InitUpgrade() override;
    void UpgradeAccesories(int upgradeType) override;
    // The tutorial's next step while it runs (the step is not used); nothing calls it.
    void ShowHint(int step);
    void checkPopup() {}

    void CharacterEntry(float delay) override;
    void RefreshWaiting() override;
    void CharacterReachedAtDesination(int role, Character* arrived, Character* forWhom) override;

    // --- play (Phase4Play.cpp) ---
    // The front pair of the customer move queue: the kid walks to its station.
    void KidsActivity();
    // A kid reached its point / the teacher reached its job.
    void KidsAction(Character* kid);
    // The craft-table popups' report (null: the kid has gone).
    void DoneKidsActivity(Character* kid);
    void onActivityDone(const ek::WeakPtr<Character>& customer) override;
    // After an activity: true when the kid is gone or sent to pay, false when it shows its next need.
    bool isAllActivityDone(Character* kid);
    // The teacher dispatch (dispatchWorker): the front job while the teacher is idle; harmless at
    // any time. A job for a point outside 1-6 and 12-42 asks for no walk and stays at the front.
    void ServantActivity();
    void ServantAction(Character* worker);
    void CoinCollect();

    Character* getWorker() const override { return teacher; }
    Phase4Config* getConfig() const { return config; }
    // Null once the overlay has left the scene.
    Phase4Hint* getHint() const { return static_cast<Phase4Hint*>(tutorialOverlay()); }
    // The id a tappable station carries; -1 for any other node.
    int stationId(const ek::Node* node) const;

    // --- the room ---
    ek::Sprite* background = nullptr;
    std::array<ek::Sprite*, 2> sleepingBeds{};
    std::array<ek::Sprite*, 2> sleepingBedTicks{};
    ek::Sprite* sleepingBedSymbol = nullptr;
    ek::Sprite* craftTable = nullptr;
    ek::Sprite* craftTableSymbol = nullptr;
    std::array<ek::Sprite*, 2> bathrooms{};  // 42, 41
    std::array<ek::Sprite*, 2> bathroomDoors{};
    std::array<ek::Sprite*, 2> doorClocks{};
    std::array<ek::ProgressTimer*, 2> doorClockHands{};
    std::array<ek::Sprite*, 7> toys{};
    ek::Sprite* cashCounter = nullptr;
    ek::Sprite* trampolineBack = nullptr;
    ek::Sprite* trampoline = nullptr;
    ek::Sprite* trampolineSymbol = nullptr;
    std::vector<ek::Sprite*> balloons;
    std::array<ek::Sprite*, 2> carpets{};
    std::array<ek::Sprite*, 2> carpetSymbols{};
    // 53 to 61 of the room: juice machine, glasses, strawberry, orange, kiwi, food 3, milk, food 2, food 1.
    std::array<ek::Sprite*, 9> foodItems{};

    std::vector<Character*> moveQueueCustomers;
    std::vector<int> moveQueuePoints;

protected:
    // The tutorial overlay; null when it cannot be made.
    Phase4Hint* makeHint() override;
    TutorialPlan tutorialPlan() const override;
    // The craft or the painting popup; null when it cannot be made.
    virtual ActivityPopup* makeCraftPopup(bool craft);
    void onCustomerPaying(Character* customer) override;
    bool startWorkerJob(int job) override;
    // The cash-out goes by place (2, 3, 4, 5, 6, 54, 55): a kid standing still with nothing left to
    // ask but paying pays, 0.5 s apart, with taps on; two or more paid in one visit make a combo.
    std::vector<Character*> cashQueue() const override;
    bool paysNow(const Character* kid) const override;
    float cashOutStep() const override { return 0.5f; }
    void onCashOutCounted(int queued) override;
    void onCashOutEnded() override;

    Character* teacher = nullptr;
    Phase4Config* config = nullptr;
    Phase4Needs needs;

private:
    void buildRoom();
    void buildBalloons();
    ek::Sprite* station(const char* file, ek::Vec2 position, int z, int id);
    // The level without the tutorial also checks for popups every 15 s.
    void startLevel() override;
    void spawnAttempt();

    // --- play (Phase4Play.cpp) ---
    void pickKid();
    bool tapStations(ek::Vec2 world);
    void fetchJob(ek::Sprite* item, int id, bool juiceMachine);
    void sendKid(Character* kid, int point);
    bool craftSeatTaken(int seat) const;
    void showBubble(Character* kid);
    void craftSeat(Character* kid, int seat);
    void trampolineJump(Character* kid, int point);
    void jumpBalls(bool leftHalf);
    void sleep(Character* kid, int point);
    void useBathroom(Character* kid, int point);
    ek::Sprite* itemSprite(int id) const;
    void releaseTeacher();
    void serveCarpet(int point);
    void hintStep();
    void armedHintStep();
    void hintHide();

    std::vector<std::pair<ek::Sprite*, int>> _stationIds;
};
