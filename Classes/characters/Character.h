// Character: every person on a play area (customer mothers and kids, the area's one worker).
//
// A character is a layer holding alternative pose sprites (one shown at a time), a need bubble for
// customers, a queue of need ids, and the state of its walk over the area's tile map. The area makes
// it in this order: create(), set the position, add it to the area layer (z-order, node tag), then
// CreateCharacter(map, layer, kind, role, pregnant); the character must already be the area's child
// then, since it takes the area's station table from its parent.
//
// Codes. Kind (look): 1 any mother (CreateCharacter picks Vevivo 1, Zazor 2, Dudodu 4 in turn through
// the setting "CharacterIndex"), 3 doctor, 5 baby, 6 servant, 7 kid, 8 teacher. Role: 2 customer of
// areas 1 and 3, 5 of area 2, 6 kid customer of areas 4 and 5, 3 worker of areas 1 and 3, 4 of areas
// 2 and 5, 7 of area 4, 0 a customer on her way out. Every character made advances the kid-look
// rotation "KidsIndex".
//
// The area. The character talks to its parent only when the parent is the PlayArea of CurrentPhase;
// with any other parent those calls are skipped. It shares the area's station table (a counted
// reference, never a copy): claims, frees and occupancy tests all act on the area's own table.
//
// Walking. moveTowardUsingConfig(point, forWhom, force) walks to a destination point, moveToward to
// a map position. A request while walking (walkPath not empty and walkStopped false) is ignored. A
// walk frees the old point and claims the new one by the area's rules, plans an A* path at once and
// takes one tile per walkingSpeed seconds, whatever the frame length (WalkGlide: several tiles a
// frame when a step is shorter than a frame; the pose and step check still run per tile). The
// arrival report CharacterReachedAtDesination(role, this, forWhom) comes when the last step starts
// (one step time before she stands on the tile), or at once when she already holds the point.
// forWhom is handed back as a checked handle: null when that character has been removed meanwhile. A walk whose path comes out empty (goal walled in or
// off the map, a forced walk onto her own tile) ends at once as a walk of no steps: she stays where
// she is and the end of walk (arrival report, pay set-up, or leaving) runs, so no level waits on a
// walk that can never end. A target tile that is a wall is refused silently.
// A customer with role 0 who reaches the exit asks the area for the next spawn (CharacterEntry(2.0))
// and removes herself; she stays valid until the end of the frame, so callers up the stack may
// finish, but no action is run on her once she has left.
//
// Needs. setCharacterActivity fills the queue; getActivity answers its front, or -1 when it is empty,
// when there is no bubble (workers but the area-3 doctor) or while the bubble shows its thinking
// dots. DoneActivity(need) removes the first matching entry and books its coins for the area.
//
// Depth and poses. While walking in areas 1 to 4 the per-frame update sets her z-order from the
// area's depth bands (at rest she keeps the last one); in area 5 her z-order is always her tile row.
// The pose switches each show one pose sprite and hide the others; none touches a glow.
//
// Animations. Frame names and timings are tables, one per kind or operation; a frame that the
// sheets lack is skipped, as the engine's animations do. No animation switches the visible pose:
// the area shows the right pose first. Most end by handing her back to her idle (NormalAnimation(-1)
// or NormalAnimationOfCustomer). The timed ones answer the seconds the area waits before its next
// step: the row's own value, often not the animation's length, and 0 for a code without a row.
// A character without a bubble reads as content: a full heart bar, never busy, never tapped.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "areas/StationTable.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "characters/Graph.h"
#include "characters/PathFinder.h"
#include "characters/WalkGlide.h"
#include "events/EventDispatcher.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "tilemap/TMXTiledMap.h"

namespace ek {
class ParticleSystemQuad;
}  // namespace ek

class Character;
class CharacterPopup;
class PlayArea;

using CharacterStationTable = StationTable<Character>;

// The touch point of a node that heard no touch since its pause: off every picture.
constexpr float kNoTouch = -100000.0f;

class Character : public ek::Layer {
public:
    using StepCheck = std::function<bool(const Graph::Connection&)>;
    // The frame names and placements of one mother's look.
    struct MotherLook;

    // --- creation ---
    static Character* create();
    // A scene holding one fresh character; 0.3 s later the house-ad layer joins it.
    static ek::Scene* createScene();
    ~Character() override;
    bool init() override;
    void CreateCharacter(ek::TMXTiledMap* map, ek::TMXLayer* layer, int kind, int role, bool pregnant);

    void createCharacterVevivo();
    void createCharacterZazor();
    void createCharacterDudodu();
    void createDoctor();
    void createBaby();
    void createServant();
    void createKids();
    void createTeacher();

    // --- accessors ---
    int getRole() const { return role; }
    int getStatus() const { return role; }
    void setRole(int value) { role = value; }
    int getDestination() const { return destination; }
    void setDestination(int point) { destination = point; }
    bool isCharacterPregnant() const { return pregnant; }
    int getTotalCoins() const { return totalCoins; }
    void setDoctorOnWork(bool busy) { doctorOnWork = busy; }
    bool isDoctorOnWork() const { return doctorOnWork; }
    // Logs "BABY TAG :: %d".
    int getBabyTag() const;
    // Area 3: the doctor takes the mother's newborn; he gets her baby tag.
    void setMom(Character* mother);
    Character* getMom() const { return mom.get(); }
    void EnabledKeyBack();
    void DisableKeyBack();
    void EnableTouch();
    void DisableTouch();
    // The shared station table of the area, null outside a play area.
    CharacterStationTable* getStationTable() const { return stationTable.get(); }
    // The heart bar's percentage; 100 for a character without a bubble.
    float getHeartPercentage() const;
    bool isWalking() const { return !walkPath.empty() && !walkStopped; }

    // --- needs, coins, bubble hooks, cash queue, leaving ---
    void setCharacterActivity(const std::vector<int>& list);
    int getActivity() const;
    void DoneActivity(int need);
    void setBabyActivity(const std::vector<int>& list);
    int getBabyActivity() const;
    void DoneBabyActivity();
    // Moves the bubble by `offset` (it adds up until ResetPosition) and shows the front need; with
    // `immediate` false the thinking dots come first.
    void ShowThinkingPopup(ek::Vec2 offset, bool immediate);
    void ShowThinkingPopupDoctor(int need, ek::Vec2 offset);
    void HideThinkingPopup();
    void GoToCashCounter();
    void CharacterTimerOverAndExit();

    // --- tile graph ---
    void findPath(ek::Vec2 fromTile, ek::Vec2 toTile, const PathFinder::OnEdge& onEdge);
    bool isValidTileCoord(ek::Vec2 tile) const;
    bool hasProperty(const std::string& name, ek::Vec2 tile, ek::TMXLayer* layer) const;
    bool isWallAtTileCoord(ek::Vec2 tile) const;
    bool isDogAtTilecoord(ek::Vec2 tile) const;

    // --- walking ---
    void moveTowardUsingConfig(int point, Character* forWhom, bool force);
    void moveToward(ek::Vec2 target, int point, Character* forWhom);
    void runAnimation(const StepCheck& stepCheck, Character* forWhom);
    ek::Vec2 tileCoordForPosition(ek::Vec2 position) const;
    ek::Vec2 positionForTileCoord(ek::Vec2 tile) const;
    void ResetPosition();
    void NoSpace();

    // --- depth, touch tests, poses, idle dispatch ---
    void update(float dt) override;
    // A paused character hears no touch: the last one it heard is forgotten, so it never counts for
    // a touch it did not hear (the HUD's pause tap reaches the area's listener too).
    void pause() override;
    bool onTouchesBegan(ek::Touch* touch, ek::Event* event);
    void onTouchesMoved(ek::Touch* touch, ek::Event* event);
    void onTouchesEnded(ek::Touch* touch, ek::Event* event);
    void onKeyReleased(ek::EventKeyboard::KeyCode key, ek::Event* event);
    bool isTappedCharacter();
    bool isTappedFrontCharacter();
    bool isTappedDoctorCharacter();
    void EnabledGlow();
    void DisabledGlow();
    // A mother's selection shows: one of her three glows (sitting, side-sitting, lying) is visible.
    bool isMotherGlowing() const;
    void ShowSittingCharacter(ek::Vec2 offset);
    void ShowSleepingCharacter(ek::Vec2 offset, bool flip);
    void ShowBackCharacter(ek::Vec2 offset);
    void ShowSideCharacter(ek::Vec2 offset);
    void ShowCrossCharacter(ek::Vec2 offset, bool flip);
    void ShowFrontCharacter(ek::Vec2 offset);
    // mood: -1 from the heart bar, 0 plain, 1 happy, 2 sad, 3 angry.
    void NormalAnimation(int mood);

    // --- idle, mood, walk and activity animations ---
    void CharacterBrething();
    void NormalAnimationOfCustomer();
    void CrossServantAnimation();
    void CrossTeacherAnimation();
    void HappyAnimation();
    void SadAnimation();
    void AngryAnimation();
    void HandUp();
    void NoNoAnimation();
    void TypingAnimation();
    void ReadMagazine();
    void ListenMusic();
    void WalkingAnimation();
    // Each answers the seconds the area waits before its next step.
    float PlayAnimation(int code);
    float PlayAnimationOfPatient(int code);
    void PlayAnimationOfKids(int code, int repeats, float pause);
    float PlayAnimationOfKids1(int code, int repeats);
    void PlayAnimationOfTeacher(int code);

    // --- state (the areas read and write several of these directly) ---
    int extraNeedCount = 0;
    ek::RefPtr<ek::EventListenerKeyboard> keyboardListener;
    ek::RefPtr<ek::EventListenerTouchOneByOne> touchListener;
    ek::Vec2 touchPoint;
    ek::Vec2 startPosition;
    int role = 0;
    int destination = 0;
    ek::ParticleSystemQuad* speedEffect = nullptr;
    int sitLook = 0;
    float walkingSpeed = 0.0f;
    std::shared_ptr<Graph> graph;
    std::deque<Graph::Connection> walkPath;
    bool walkStopped = false;
    ek::RefPtr<ek::TMXTiledMap> tileMap;
    ek::RefPtr<ek::TMXLayer> tileLayer;
    std::vector<int> babyActivities;
    ek::WeakPtr<Character> mom;
    int babyTag = 0;
    bool seated = false;
    bool animDone = false;
    int kidLook = 0;
    bool deliveryAreaMark = false;
    bool pregnant = false;
    int kind = 0;
    std::vector<int> needs;
    CharacterPopup* bubble = nullptr;
    bool doctorOnWork = false;
    // Pose sprites: children of the character (glows, eyes and the BP machine of their pose);
    // any may be null for a kind without that pose.
    ek::Sprite* side = nullptr;
    ek::Sprite* tableGlow = nullptr;
    ek::Sprite* back = nullptr;
    ek::Sprite* front = nullptr;
    ek::Sprite* frontGlow = nullptr;
    ek::Sprite* frontSit = nullptr;
    ek::Sprite* bed = nullptr;
    ek::Sprite* extraPose = nullptr;
    ek::Sprite* extraPoseGlow = nullptr;
    ek::Sprite* frontSitGlow = nullptr;
    ek::Sprite* bedGlow = nullptr;
    ek::Sprite* eyes = nullptr;
    ek::Sprite* bpMachine = nullptr;
    ek::Vec2 bubbleBasePosition;
    bool carrying = false;
    int totalCoins = 0;
    // The area's station table, shared with it.
    ek::RefPtr<CharacterStationTable> stationTable;
    bool gowned = false;

private:
    // The parent when it is the play area of CurrentPhase, else null.
    PlayArea* area() const;
    // Frees the point held and claims `point` for `forWhom` in the station table.
    void claimPoint(int point, Character* forWhom);
    void hideGlows();
    // Starts a walk along a freshly planned path to `targetTile`.
    void startWalk(ek::Vec2 targetTile, Character* forWhom, const StepCheck& stepCheck);
    // Moves her onto the step's tile: continues the walk's glide, or starts one.
    void glideTo(ek::Vec2 to, const StepCheck& stepCheck, Character* forWhom, bool last);
    // What happens when the last step starts (or when a walk has no step at all).
    void endOfWalk(Character* forWhom);
    void reportArrival(Character* forWhom);
    void paySetUp(Character* forWhom);
    void appendPayNeed();
    void leaveThroughExit();
    void walkToExit();
    void buildMother(const MotherLook& look);
    void addSpeedParticles();
    ek::Sprite* addPose(const std::string& frame, bool visible);
    ek::Sprite* addGlow(ek::Sprite* pose, const std::string& frame);

    PathFinder _pathFinder;
    unsigned _walkSerial = 0;  // advances at every walk start
    ek::WeakPtr<WalkGlide> _glide;  // the motion of the current walk
};

// The delivery area's newborns are plain sprites in their beds; `look` is the %d of their frames.
void PlayAnimationOfBaby(ek::Sprite* baby, int type, int look);
