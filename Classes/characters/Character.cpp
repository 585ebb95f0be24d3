/*
 * Builds and drives one person in a play area, who is put together from sprite poses, walks over
 * the tile map, shows a thought bubble and keeps a list of needs and coins. CreateCharacter has to
 * come first, since it sets the map, path graph, station table and poses that the other methods
 * read. A move goes from moveTowardUsingConfig or moveToward through startWalk into runAnimation,
 * which passes single tiles to glideTo until endOfWalk picks leaving, paying or reporting to the
 * area. Differences between areas come from CurrentPhase and from the rules that characterRulesOf
 * returns. The role, the destination and the shared station table tie these steps together, so the
 * order in which they are written matters.
 */
#include "characters/Character.h"

#include <cmath>
#include <initializer_list>

#include "actions/Actions.h"
#include "areas/AreaSettings.h"
#include "areas/PlayArea.h"
#include "areas/hospital/Phase1Config.h"
#include "areas/momcare/Phase2Config.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "characters/CharacterAreaRules.h"
#include "characters/CharacterPopup.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "core/NodeBuilders.h"
#include "core/ScreenSetup.h"
#include "core/demoClass.h"
#include "hud/Tunings.h"
#include "platform/Seams.h"
#include "promotion/LocalAds.h"
#include "render/SpriteFrame.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/ParticleSystem.h"
#include "storage/NumberText.h"
#include "storage/Settings.h"

namespace {

// A frame can only be found by name once its sheet is in the cache, so a pose added for an area
// needs its sheet in that area's list.
const char* const kDoctorSheets[] = {"DoctorSpriteSheet-1.plist", "DoctorSpriteSheet-2.plist",
                                     "MommaSpriteSheet-1.plist",  "MommaSpriteSheet-2.plist",
                                     "MommaSpriteSheet-3.plist",  "MommaSpriteSheet-4.plist",
                                     "ExtraMomma.plist"};
const char* const kServantSheets[] = {"ServantSpriteSheet.plist", "MommaSpriteSheet-1.plist",
                                      "MommaSpriteSheet-2.plist", "MommaSpriteSheet-3.plist",
                                      "MommaSpriteSheet-4.plist", "ExtraMomma.plist"};
const char* const kKidsSheets[] = {"TeacherSpriteSheet.plist", "KidsSpriteSheet-1.plist",
                                   "KidsSpriteSheet-2.plist", "KidsSpriteSheet-3.plist"};

// Taking the array by reference lets the compiler work out N, so a list can grow or shrink without
// a separate count to keep in step.
template <std::size_t N>
void loadSheets(const char* const (&sheets)[N]) {
    ek::SpriteFrameCache* cache = ek::SpriteFrameCache::getInstance();
    for (const char* sheet : sheets) cache->addSpriteFramesWithFile(sheet);
}

// Anchors are fractions of the picture's size. ResetPosition puts the poses at (0, 0), so an
// anchor near the bottom edge makes the feet, not the middle of the picture, stand on the
// character's position.
const ek::Vec2 kStandingAnchor(0.5f, 0.1f);
const ek::Vec2 kSittingAnchor(0.4f, 0.1f);
const ek::Vec2 kWorkerSideAnchor(0.3f, 0.05f);
const ek::Vec2 kBubbleBase(10, 136);
const ek::Vec2 kKidBubbleBase(2, 70);
// Far enough out to keep a bubble off the screen while it still exists and can be called.
const ek::Vec2 kParked(100000, 100000);
const ek::Vec2 kPayBubbleOffset(-5, 20);
const ek::Vec2 kParkPayBubbleOffset(-5, -50);
// Stored in the needs list like any other need, so getActivity returns 98 while payment is the
// front entry.
const int kPayNeed = 98;

bool isCustomerRole(int role) {
    return role == 2 || role == 5 || role == 6;
}

// An area outside 1 to 5 pays nothing, so DoneActivity still removes the need there but adds 0
// coins.
int coinsOfNeed(int area, int need) {
    switch (area) {
        case 1:
            return Phase1Config::getActivityCoins(need);
        case 2:
            return Phase2Config::getActivityCoins(need);
        case 3:
            return AreaSettings<3>::getActivityCoins(need);
        case 4:
            return AreaSettings<4>::getActivityCoins(need);
        case 5:
            return AreaSettings<5>::getActivityCoins(need);
        default:
            return 0;
    }
}

int drawOneOf(int first, int second) {
    return ek::Random::arc4random() % 2 == 0 ? first : second;
}

void playHitWall() {
    ek::AudioEngine::getInstance()->playEffect("hitWall.wav");
}

}  // namespace

// A mother's frame names; where two are given, the first is her pregnant look.
struct Character::MotherLook {
    const char* front[2];
    const char* frontGlow;
    // When false, the glow stays at the middle of the pose, where addGlow put it, and
    // frontGlowPosition is ignored.
    bool frontGlowPlaced;
    ek::Vec2 frontGlowPosition;
    const char* back;
    const char* side[2];
    // The %d takes sitLook, which is 1 to 3. A sitLook of 2 for a mother who is not pregnant gives
    // "Vevivo_FrontSit_P_2_N_1.png" in the first look.
    const char* frontSit[2];  // formats of sitLook
    ek::Vec2 frontSitAnchor;
    const char* bed[2];
    const char* eyes;
    ek::Vec2 eyesPosition;
    const char* extraPose;
    const char* extraPoseGlow[2];
    // Used only when she is not pregnant; the pregnant glow is drawn at scale 1.
    float plainExtraGlowScale;
};

namespace {

// clang-format off
const Character::MotherLook* vevivoLook() {
    // Being a function static, the look is built on the first call and lasts until the program
    // ends, so the returned pointer stays valid.
    static const Character::MotherLook look = {
        {"Vevivo_Front_Walk_P_1.png", "Vevivo_Front_Walk_N_1.png"}, "Vevivo_Front_Glow.png", false, {},
        "Vevivo_Back_Walk_1.png", {"Vevivo_Side_Walk_P_1.png", "Vevivo_Side_Walk_N_1.png"},
        {"Vevivo_FrontSit_P_%d_P_1.png", "Vevivo_FrontSit_P_%d_N_1.png"}, {0.4f, 0.1f},
        {"Vevivo_Sleep_P_1.png", "Vevivo_Sleep_N_1.png"}, "Vevivo_Other_EB.png", {81, 43},
        "Vevivo_Sitting_Side_Idle_0.png",
        {"Vevivo_Sitting_Side_Idle_Idle_P_Glow.png", "Vevivo_Sitting_Side_Idle_Idle_N_Glow.png"}, 0.8f};
    return &look;
}
// Both front entries name the same frame, and so do both side entries, so pregnancy shows only in
// the sitting and bed poses and in the glows.
const Character::MotherLook* zazorLook() {
    static const Character::MotherLook look = {
        {"Zazor_Front_Walk_N_1.png", "Zazor_Front_Walk_N_1.png"}, "ZazorFrontGlow.png", true, {29, 104},
        "Zazor_Back_Walk_1.png", {"Zazor_Side_Walk_N_1.png", "Zazor_Side_Walk_N_1.png"},
        {"Zazor_FrontSit_P_%d_P_1.png", "Zazor_FrontSit_P_%d_N_1.png"}, {0.42f, 0.15f},
        {"Zazor_Sleep_P_1.png", "Zazor_Sleep_N_1.png"}, "Zazor_Eyeclose.png", {41, 36},
        "Zazor_Sitting_Side_Idle_Idle_N_0.png",
        {"Zazor_Sitting_Side_Idle_Idle_P_Glow.png", "Zazor_Sitting_Side_Idle_Idle_N_Glow.png"}, 1.0f};
    return &look;
}
const Character::MotherLook* dudoduLook() {
    static const Character::MotherLook look = {
        {"Dudodu_Front_Walk_N_1.png", "Dudodu_Front_Walk_N_1.png"}, "DudoduFrontGlow.png", false, {},
        "Dudodu_Back_Walk_1.png", {"Dudodu_Side_Walk_N_1.png", "Dudodu_Side_Walk_N_1.png"},
        {"Dudodu_FrontSit_P_%d_P_1.png", "Dudodu_FrontSit_P_%d_N_1.png"}, {0.42f, 0.13f},
        {"Dudodu_Sleep_P_1.png", "Dudodu_Sleep_N_1.png"}, "Dudodu_Other_EB.png", {50, 58},
        "Dudodu_Sitting_Side_Idle_Idle_0.png",
        {"Dudodu_Sitting_Side_Idle_Idle_P_Glow.png", "Dudodu_Sitting_Side_Idle_Idle_N_Glow.png"}, 1.0f};
    return &look;
}
// clang-format on

}  // namespace

// --- creation ---

Character* Character::create() {
    return ek::createWithInit<Character>();
}

ek::Scene* Character::createScene() {
    ek::Scene* scene = ek::Scene::create();
    if (!scene) return nullptr;
    if (Character* character = create()) scene->addChild(character);
    // The timer belongs to the scene and its callback captures nothing, so it does not depend on
    // the character having been created.
    scene->scheduleOnce([](float) { AddLocalAdsClass(nullptr); }, 0.3f, "AddLocalAds");
    return scene;
}

Character::~Character() = default;

// Sets only what does not depend on who the character is. The poses, bubble and speed wait for
// CreateCharacter, which relies on the sheets loaded here.
bool Character::init() {
    if (!ek::Layer::init()) return false;
    totalCoins = 0;
    gowned = false;
    carrying = false;
    deliveryAreaMark = false;
    extraNeedCount = 0;
    kidLook = 1;
    animDone = true;
    // The remainder is 0 to 5, so the tag is 1 to 6. It is provisional: CreateCharacter draws
    // again for a mother, and setMom replaces it with the mother's tag.
    babyTag = static_cast<int>(ek::Random::arc4random() % 6) + 1;

    demoClass::TevPromotion_ShowHomeScreenPopup(false);
    demoClass::TevPromotion_HideMoreButton();

    switch (CurrentPhase) {
        case 1:
        case 3:
            loadSheets(kDoctorSheets);
            break;
        case 2:
            loadSheets(kServantSheets);
            break;
        case 4:
        case 5:
            loadSheets(kKidsSheets);
            break;
        default:
            break;
    }

    ek::EventDispatcher* dispatcher = ek::Director::getInstance()->getEventDispatcher();
    keyboardListener = addDelayedBackKey(this, &Character::onKeyReleased, &Character::EnabledKeyBack);
    touchListener = addTouchForwarding(this, &Character::onTouchesBegan, &Character::onTouchesMoved,
                                       &Character::onTouchesEnded, false);
    dispatcher->setEnabled(true);
    return true;
}

// Set the node's position before calling, because startPosition is read from it here. kindCode
// chooses the pictures, while roleCode chooses the speed, the bubble and later what happens at the
// end of a walk.
void Character::CreateCharacter(ek::TMXTiledMap* map, ek::TMXLayer* layer, int kindCode, int roleCode,
                                bool isPregnant) {
    // The map, layer and graph are taken on the first call only; a later call on the same
    // character keeps the first ones.
    if (!tileMap) {
        tileMap = map;
        tileLayer = layer;
        graph = Graph::createWithScene(this);
    }
    role = roleCode;
    kind = kindCode;
    startPosition = getPosition();
    pregnant = isPregnant;
    walkingSpeed = (role == 3 || role == 4) ? getWalkingSpeedDoctor(CurrentLevel)
                                            : getWalkingSpeedCustomer(CurrentLevel);

    ek::Settings& settings = ek::Settings::getInstance();
    const int kids = settings.getIntegerForKey("KidsIndex");
    // The stored index moves on with each call, whatever the kind. A stored 0 or 7 gives look 1
    // and stores 1; a stored 6 gives look 6 and stores 7, so the next call starts over. kidLook
    // therefore runs from 1 to 6, and it must be set before createKids puts it into frame names.
    if (kids == 0 || kids == 7) {
        kidLook = 1;
        settings.setIntegerForKey("KidsIndex", 1);
    } else {
        kidLook = kids;
        settings.setIntegerForKey("KidsIndex", ek::numtext::addClamped(kids, 1));
    }
    settings.flush();

    // Shared with the area, never copied: claims made here are the area's own.
    if (PlayArea* playArea = area()) stationTable = playArea->getStationTable();

    // The order of the tests counts: a customer in area 3 takes this first branch and keeps the
    // progress bar, while the others in that area reach the last branch, where it is hidden.
    if (isCustomerRole(role)) {
        bubble = CharacterPopup::create();
        if (bubble) {
            addChild(bubble, 5);
            bubble->setPosition(role == 6 ? kKidBubbleBase : kBubbleBase);
            // ShowThinkingPopup moves the bubble by an offset, and ResetPosition uses this saved
            // place to undo that.
            bubbleBasePosition = bubble->getPosition();
        }
    } else if (CurrentPhase == 5 && role == 0) {
        bubble = CharacterPopup::create();
        if (bubble) {
            addChild(bubble, 5);
            bubble->setPosition(kParked);
        }
    } else if (CurrentPhase == 3) {
        bubble = CharacterPopup::create();
        if (bubble) {
            addChild(bubble, 5);
            bubble->setPosition(kBubbleBase);
            bubble->popupBack->setTexture("Character_Popup2.png");
            bubbleBasePosition = bubble->getPosition();
            bubble->HideProgressbar();
        }
    }

    switch (kind) {
        // Kind 1 asks for the next mother in turn. The stored index goes 0, 1, 2 and back to 0,
        // and kind is rewritten to 1, 2 or 4 to match the one built. Each mother draws her baby
        // tag from her own pair: 1 or 4, 2 or 5, 3 or 6.
        case 1: {
            const int index = settings.getIntegerForKey("CharacterIndex");
            if (index == 0) {
                kind = 1;
                babyTag = drawOneOf(1, 4);
                settings.setIntegerForKey("CharacterIndex", 1);
                settings.flush();
                createCharacterVevivo();
            } else if (index == 1) {
                kind = 2;
                settings.setIntegerForKey("CharacterIndex", 2);
                settings.flush();
                babyTag = drawOneOf(2, 5);
                createCharacterZazor();
            } else {
                kind = 4;
                settings.setIntegerForKey("CharacterIndex", 0);
                settings.flush();
                babyTag = drawOneOf(3, 6);
                createCharacterDudodu();
            }
            break;
        }
        case 3:
            createDoctor();
            break;
        case 5:
            createBaby();
            break;
        case 6:
            createServant();
            break;
        case 7:
            createKids();
            break;
        case 8:
            createTeacher();
            break;
        // Other kinds get no poses, which is why later code tests each pose pointer before using
        // it.
        default:
            break;
    }

    doctorOnWork = false;
    scheduleUpdate();
}

// Returns null when the frame cannot be made, so callers test the result before setting an anchor
// or hanging a glow on it.
ek::Sprite* Character::addPose(const std::string& frame, bool visible) {
    ek::Sprite* pose = ek::Sprite::createWithSpriteFrameName(frame);
    if (!pose) return nullptr;
    pose->setVisible(visible);
    addChild(pose);
    return pose;
}

// Accepts a null pose and passes the null on, so a pose that failed to load simply has no glow. As
// a child of the pose, the glow moves with it, and order -1 draws it behind the picture.
ek::Sprite* Character::addGlow(ek::Sprite* pose, const std::string& frame) {
    if (!pose) return nullptr;
    ek::Sprite* glow = ek::Sprite::createWithSpriteFrameName(frame);
    if (!glow) return nullptr;
    const ek::Size size = pose->getContentSize();
    glow->setPosition(ek::Vec2(size.width / 2, size.height / 2));
    glow->setVisible(false);
    pose->addChild(glow, -1);
    return glow;
}

// The three mothers differ only in the look passed in; the pose order, anchors and blinking are
// shared. sitLook is drawn first because the sitting frame's name is formatted from it.
void Character::buildMother(const MotherLook& look) {
    sitLook = static_cast<int>(ek::Random::arc4random() % 3) + 1;
    // Index into the two-entry arrays of the look: 0 is pregnant, 1 is not.
    const int form = pregnant ? 0 : 1;

    front = addPose(look.front[form], true);
    if (front) front->setAnchorPoint(kStandingAnchor);
    // Only a pregnant mother gets a front glow here.
    if (pregnant) {
        frontGlow = addGlow(front, look.frontGlow);
        if (frontGlow && look.frontGlowPlaced) frontGlow->setPosition(look.frontGlowPosition);
    }
    back = addPose(look.back, false);
    if (back) back->setAnchorPoint(kStandingAnchor);
    side = addPose(look.side[form], false);
    if (side) side->setAnchorPoint(kStandingAnchor);

    // With sitLook 3 and a pregnant Vevivo the format becomes "Vevivo_FrontSit_P_3_P_1.png".
    frontSit = addPose(ek::formatString(look.frontSit[form], sitLook), false);
    if (frontSit) frontSit->setAnchorPoint(look.frontSitAnchor);
    frontSitGlow = addGlow(frontSit, "Vevivo_Sitting_Glow.png");

    bed = addPose(look.bed[form], false);
    if (bed) {
        bed->setAnchorPoint(kSittingAnchor);
        bedGlow = addGlow(bed, "Vevivo_Sleeping_Glow.png");
        bpMachine = ek::Sprite::create("BPMachine.png");
        if (bpMachine) {
            const ek::Size size = bed->getContentSize();
            bpMachine->setPosition(ek::Vec2(size.width / 2, size.height / 2));
            bpMachine->setVisible(false);
            // Order 1 draws the machine over the bed picture, and as its child it is seen only
            // while the bed pose is shown.
            bed->addChild(bpMachine, 1);
        }
        eyes = ek::Sprite::createWithSpriteFrameName(look.eyes);
        if (eyes) {
            eyes->setPosition(look.eyesPosition);
            eyes->setVisible(false);
            bed->addChild(eyes);
            // A blink cycle of 3.3 seconds: closed eyes stay hidden for 3 seconds, then show for
            // 0.3. It repeats for as long as the eyes sprite exists, whether or not she is in bed.
            eyes->runAction(ek::RepeatForever::create(
                ek::Sequence::create(ek::DelayTime::create(3.0f), ek::Show::create(),
                                     ek::DelayTime::create(0.3f), ek::Hide::create())));
        }
    }

    extraPose = addPose(look.extraPose, true);
    if (extraPose) {
        extraPose->setAnchorPoint(kSittingAnchor);
        extraPose->setScale(1.0f);
        extraPose->setFlippedX(true);
        extraPoseGlow = addGlow(extraPose, look.extraPoseGlow[form]);
        if (extraPoseGlow) {
            // Flipping a sprite mirrors its own picture but not its children, so the glow has to
            // be flipped separately to match the pose.
            extraPoseGlow->setFlippedX(true);
            extraPoseGlow->setScale(pregnant ? 1.0f : look.plainExtraGlowScale);
        }
    }
}

void Character::createCharacterVevivo() {
    buildMother(*vevivoLook());
}

void Character::createCharacterZazor() {
    buildMother(*zazorLook());
}

void Character::createCharacterDudodu() {
    buildMother(*dudoduLook());
}

void Character::addSpeedParticles() {
    // The effect is added only when PowerUp is 0 at the moment the worker is created; a later
    // change does not add it.
    if (PowerUp != 0) return;
    speedEffect = AddParticle(this, "SpeedPowerUp.plist", ek::Vec2(0, 0), false, false, 0);
}

// Of the poses only extraPose starts visible. The walking poses stay hidden until runAnimation
// picks one by the direction of the step.
void Character::createDoctor() {
    addSpeedParticles();
    front = addPose("Doctor_Front_Walk_1.png", false);
    if (front) front->setAnchorPoint(kStandingAnchor);
    back = addPose("Doctor_Back_Walk_1.png", false);
    if (back) back->setAnchorPoint(kStandingAnchor);
    side = addPose("Doctor_Side_Walk_1.png", false);
    if (side) side->setAnchorPoint(ek::Vec2(0.3f, 0.2f));
    frontSit = addPose("Vevivo_FrontSit_P_1_N_1.png", false);
    if (frontSit) frontSit->setAnchorPoint(kSittingAnchor);
    extraPose = addPose("Doctor_Side_Character_IdleDiary.png", true);
    if (extraPose) extraPose->setFlippedX(true);
    NormalAnimation(-1);
}

// A baby has a single pose, so the null checks in ResetPosition and runAnimation are what let her
// share the walking code. The anchor (0.5, 0) puts the bottom middle of the picture on her
// position.
void Character::createBaby() {
    front = addPose("Baby_Normal_1_1.png", true);
    if (front) front->setAnchorPoint(ek::Vec2(0.5f, 0.0f));
}

void Character::createServant() {
    addSpeedParticles();
    front = addPose("Servant_Front_Walk_0.png", false);
    if (front) front->setAnchorPoint(kStandingAnchor);
    back = addPose("Servant_Back_Walk_1.png", false);
    if (back) back->setAnchorPoint(kStandingAnchor);
    side = addPose("Servant_Side_Walk_1.png", false);
    if (side) side->setAnchorPoint(kWorkerSideAnchor);
    frontSit = addPose("Vevivo_FrontSit_P_1_N_1.png", false);
    if (frontSit) frontSit->setAnchorPoint(kSittingAnchor);
    extraPose = addPose("Servant_Side_Character_IdleDiary0.png", true);
    if (extraPose) extraPose->setFlippedX(true);
    NormalAnimation(-1);
}

// The look is built into the frame names, so each kidLook from 1 to 6 needs its own set of frames
// in the loaded sheets.
void Character::createKids() {
    front = addPose(ek::formatString("Kids_Front_Idle_%d_1.png", kidLook), false);
    if (front) front->setAnchorPoint(kStandingAnchor);
    frontGlow = addGlow(front, "KidsGlow.png");
    back = addPose(ek::formatString("Kids_Back_Idle_%d.png", kidLook), false);
    if (back) back->setAnchorPoint(kStandingAnchor);
    side = addPose(ek::formatString("Kids_Side_Idle_%d_1.png", kidLook), false);
    if (side) side->setAnchorPoint(kWorkerSideAnchor);
    // Hung on the side pose, unlike the sitting glow, so it can be seen only while side is shown.
    tableGlow = addGlow(side, "Kids_Side_TabelIdle_Glow.png");
    frontSit = addPose(ek::formatString("Kids1_Boy_SittingFront_Idle_%d_2.png", kidLook), false);
    if (frontSit) frontSit->setAnchorPoint(kSittingAnchor);
    frontSitGlow = addGlow(frontSit, ek::formatString("Kids1_Boy_SittingFront_Idle_%d_1_Glow.png", kidLook));
    if (frontSitGlow) {
        const ek::Size size = frontSitGlow->getContentSize();
        // Replaces the place addGlow chose, half the pose's size, with half the glow's own size.
        // With a centred anchor, a glow of 60 by 80 goes to (30, 40), which lines up its lower
        // left corner with that of the pose.
        frontSitGlow->setPosition(ek::Vec2(size.width / 2, size.height / 2));
    }
    NormalAnimation(-1);
}

void Character::createTeacher() {
    addSpeedParticles();
    front = addPose("Teacher_Front_Idle_1.png", true);
    if (front) front->setAnchorPoint(kStandingAnchor);
    back = addPose("Teacher_Back_Normal.png", false);
    if (back) back->setAnchorPoint(kStandingAnchor);
    side = addPose("Teacher_Side_Idle_1.png", false);
    if (side) side->setAnchorPoint(kWorkerSideAnchor);
    extraPose = addPose("Teacher_cross_Idle_1.png", false);
    if (extraPose) extraPose->setAnchorPoint(ek::Vec2(0.5f, 0.05f));
    NormalAnimation(-1);
}

// --- accessors ---

int Character::getBabyTag() const {
    ek::log("BABY TAG :: %d", babyTag);
    return babyTag;
}

// The link is weak: it does not keep the mother alive, so each use asks for her again and tests
// for null. Call it after the mother's CreateCharacter, which may draw a new tag. Passing null
// drops the link but leaves the tag as it was.
void Character::setMom(Character* mother) {
    mom = ek::WeakPtr<Character>(mother);
    if (!mother) return;
    babyTag = mother->babyTag;
    ek::log("BABY TAG :: %d", babyTag);
}

void Character::EnabledKeyBack() {
    if (keyboardListener) keyboardListener->setEnabled(true);
}

void Character::DisableKeyBack() {
    if (keyboardListener) keyboardListener->setEnabled(false);
}

void Character::EnableTouch() {
    if (touchListener) touchListener->setEnabled(true);
}

void Character::DisableTouch() {
    if (touchListener) touchListener->setEnabled(false);
}

float Character::getHeartPercentage() const {
    // A character without a bubble has no patience to lose: she reads as content.
    return bubble ? bubble->getPercentage() : 100.0f;
}

// Looked up on each call instead of being stored, and callers treat null as having no area to
// report to.
PlayArea* Character::area() const {
    return PlayArea::areaOf(this);
}

// --- needs, coins, bubble hooks, cash queue, leaving ---

void Character::setCharacterActivity(const std::vector<int>& list) {
    needs = list;
    // One less than the number of needs at the start: 4 needs give 3, and an empty list gives -1.
    // It does not shrink as needs are served, so leaveThroughExit can still judge the whole visit
    // by it.
    extraNeedCount = static_cast<int>(static_cast<float>(list.size()) - 1.0f);
}

// Returns -1 when there is nothing to ask for right now: no needs left, no bubble, or a busy
// bubble. Otherwise the front of the list is the current need.
int Character::getActivity() const {
    if (needs.empty() || !bubble || bubble->isBusyCharacter()) return -1;
    return needs.front();
}

// Serves the first entry equal to need, wherever it stands in the list. If a need is listed twice,
// one call pays for and removes one of them; if it is absent, neither coins nor counters change.
void Character::DoneActivity(int need) {
    for (auto it = needs.begin(); it != needs.end(); ++it) {
        if (*it != need) continue;
        totalCoins += coinsOfNeed(CurrentPhase, need);
        if (const CharacterAreaRules* rules = characterRulesOf(CurrentPhase)) {
            for (const NeedCounters& counters : rules->servedNeeds) {
                if (counters.need != need) continue;
                if (counters.first) counters.first();
                if (counters.second) counters.second();
            }
        }
        needs.erase(it);
        // Erasing makes the iterator invalid, so the loop must not go on after it.
        return;
    }
}

void Character::setBabyActivity(const std::vector<int>& list) {
    babyActivities = list;
}

int Character::getBabyActivity() const {
    return babyActivities.empty() ? -1 : babyActivities.front();
}

// Baby needs are served strictly from the front and use the prices of area 3, whatever
// CurrentPhase is.
void Character::DoneBabyActivity() {
    if (babyActivities.empty()) return;
    totalCoins += AreaSettings<3>::getActivityCoins(babyActivities.front());
    babyActivities.erase(babyActivities.begin());
}

void Character::ShowThinkingPopup(ek::Vec2 offset, bool immediate) {
    if (needs.empty() || !bubble) return;
    // The offset is added to the present place, so repeated calls add up until ResetPosition runs.
    // From (10, 136), an offset of (-5, 20) gives (5, 156), and a second call gives (0, 176).
    bubble->setPosition(bubble->getPosition() + offset);
    const int need = needs.front();
    const Character* mother = mom.get();
    // For needs 15 to 17 in area 3 the bubble also gets a bed number worked out from where the
    // mother is: destination 12 gives bed 1. In other cases -1 stands for no bed.
    const int bed = (CurrentPhase == 3 && mother && need >= 15 && need <= 17) ? mother->destination - 11 : -1;
    bubble->setCustomerActivity(need, bed);
    bubble->ShowPopup(!immediate);
}

// The need comes from the caller and the character's own list is not consulted, so the bubble can
// open even when that list is empty. The area is not tested for the bed number either.
void Character::ShowThinkingPopupDoctor(int need, ek::Vec2 offset) {
    if (!bubble) return;
    bubble->setPosition(bubble->getPosition() + offset);
    const Character* mother = mom.get();
    const int bed = (need >= 15 && need <= 17 && mother) ? mother->destination - 11 : -1;
    bubble->setCustomerActivity(need, bed);
    bubble->ShowPopup(true);
    bubble->setVisible(true);
}

void Character::HideThinkingPopup() {
    if (bubble) bubble->HidePopup();
}

// Takes the first free point in the order the area's rules list them. When none is free she gives
// up paying and walks out.
void Character::GoToCashCounter() {
    const CharacterAreaRules* rules = characterRulesOf(CurrentPhase);
    if (!rules) return;
    if (CurrentPhase == 4) seated = false;
    if (!stationTable) {
        // No table to queue in: she leaves as if the queue were full.
        role = 0;
        moveTowardUsingConfig(rules->exitPoint, this, false);
        return;
    }
    int freePoint = -1;
    for (int i = 0; i < rules->cashQueue.count; ++i) {
        // A point is free when the station table holds no character for it.
        if (!stationTable->getCharacter(rules->cashQueue.points[i])) {
            freePoint = rules->cashQueue.points[i];
            break;
        }
    }
    if (freePoint < 0) {
        // Role 0 must be set before the walk starts, because endOfWalk reads it to choose leaving.
        // An empty path ends the walk inside this very call.
        role = 0;
        moveTowardUsingConfig(rules->exitPoint, this, false);
        return;
    }
    moveTowardUsingConfig(freePoint, this, false);
    if (CurrentPhase == 1) destination = freePoint;
    if (CurrentPhase == 3) {
        // Runs after the move has been started, so it overrides the facing that the first step
        // gave to the side pose. Points 55 and 61 get both treatments.
        static const PointList facingBack = {{54, 55, 56, 60, 61, 62}, 6};
        if (freePoint == 55 || freePoint == 61) ShowSideCharacter(ek::Vec2(0, 0));
        if (facingBack.contains(freePoint) && side) {
            side->stopAllActions();
            side->setScaleX(-1);
        }
    }
}

// Gives up the visit: her station is released first, then her role becomes 0, and only then does
// she walk to the exit. The release needs the old destination, which the move overwrites.
void Character::CharacterTimerOverAndExit() {
    hideGlows();
    ek::RefPtr<PlayArea> playArea(area());
    if (!playArea) return;
    // Her walk may end at once and remove her; stay alive for the rest of this call.
    ek::RefPtr<Character> self(this);
    // Has to be done while the role is still 5. moveTowardUsingConfig makes the same test, but by
    // then the role is 0 and it would not match.
    if (CurrentPhase == 2 && (destination == 18 || destination == 19) && role == 5) {
        playArea->HideChairTableLeg(this);
    }
    setLocalZOrder(getLocalZOrder() + 1);
    if (stationTable) {
        stationTable->setCharacter(destination, nullptr, -1);
        stationTable->setStatus(destination, 1, getTag());
    }
    role = 0;
    const CharacterAreaRules* rules = characterRulesOf(CurrentPhase);
    if (rules) moveTowardUsingConfig(rules->exitPoint, this, rules->exitForced);
    if (CurrentPhase == 4) playArea->RefreshWaiting();
    // Drops the area's selection so that it does not go on pointing at someone who is leaving.
    if (CurrentPhase != 3 && playArea->getSelectedCustomer() == this) playArea->setSelectedCustomer(nullptr);
    if (CurrentPhase == 1) playArea->WaitingChairEmpty();
}

// --- tile graph ---

void Character::findPath(ek::Vec2 fromTile, ek::Vec2 toTile, const PathFinder::OnEdge& onEdge) {
    if (!graph) return;
    const int result = _pathFinder.find(*graph, Graph::Node(fromTile.x, fromTile.y),
                                        Graph::Node(toTile.x, toTile.y), onEdge);
    if (result != 0) {
        ek::log("No path from (%g, %g) to (%g, %g)", fromTile.x, fromTile.y, toTile.x, toTile.y);
    }
}

bool Character::isValidTileCoord(ek::Vec2 tile) const {
    if (!tileMap) return false;
    const ek::Size size = tileMap->getMapSize();
    // Tiles count from 0, so on a map 20 tiles wide x may be 0 to 19.
    return tile.x >= 0 && tile.y >= 0 && tile.x < size.width && tile.y < size.height;
}

// Only the presence of the name counts, not its value: a tile whose "Wall" property is set to
// false is still a wall. The coordinate test also guarantees that tileMap is not null for the
// lines below.
bool Character::hasProperty(const std::string& name, ek::Vec2 tile, ek::TMXLayer* layer) const {
    if (!isValidTileCoord(tile) || !layer) return false;
    const uint32_t gid = layer->getTileGIDAt(tile);
    if (!tileMap->hasPropertiesForGID(static_cast<int>(gid))) return false;
    const ek::ValueMap properties = tileMap->getPropertiesForGID(static_cast<int>(gid));
    return properties.find(name) != properties.end();
}

bool Character::isWallAtTileCoord(ek::Vec2 tile) const {
    return hasProperty("Wall", tile, tileLayer.get());
}

bool Character::isDogAtTilecoord(ek::Vec2 /*tile*/) const {
    return false;
}

// --- walking ---

ek::Vec2 Character::tileCoordForPosition(ek::Vec2 position) const {
    if (!tileMap) return ek::Vec2(0, 0);
    const ek::Size tile = tileMap->getTileSize();
    const float rows = tileMap->getMapSize().height;
    // Prevents a division by zero below.
    if (tile.width <= 0 || tile.height <= 0) return ek::Vec2(0, 0);
    return ek::Vec2(std::trunc(position.x / tile.width),
                    std::trunc((rows * tile.height - position.y) / tile.height));
}

// Gives the middle of the tile, not its corner. With 32 by 32 tiles and 10 rows, tile (2, 0)
// becomes (80, 304), and tileCoordForPosition turns that back into (2, 0).
ek::Vec2 Character::positionForTileCoord(ek::Vec2 tileCoord) const {
    if (!tileMap) return ek::Vec2(0, 0);
    const ek::Size tile = tileMap->getTileSize();
    const float rows = tileMap->getMapSize().height;
    return ek::Vec2(std::trunc(tileCoord.x * tile.width + tile.width / 2),
                    std::trunc(rows * tile.height - tileCoord.y * tile.height - tile.height / 2));
}

void Character::hideGlows() {
    ek::Sprite* glows[] = {frontSitGlow, bedGlow, frontGlow, tableGlow};
    for (ek::Sprite* glow : glows) {
        if (glow) glow->setVisible(false);
    }
    if (extraPose && extraPoseGlow) extraPoseGlow->setVisible(false);
}

// Callers make sure stationTable is set and call this before changing destination, which still
// names the old point. Releasing comes first: if both points are the same, the opposite order
// would wipe out the new claim.
void Character::claimPoint(int point, Character* forWhom) {
    stationTable->setCharacter(destination, nullptr, -1);
    stationTable->setCharacter(point, forWhom, getTag());
}

// Sends the character to a numbered station point, whose position comes from the station table. A
// call made during a walk is ignored, so the caller cannot count on destination having changed.
void Character::moveTowardUsingConfig(int point, Character* forWhom, bool force) {
    if (isWalking()) return;
    ek::log("DestinationTag=%d", forWhom ? forWhom->getTag() : -1);
    ResetPosition();

    const CharacterAreaRules* rules = characterRulesOf(CurrentPhase);
    PlayArea* playArea = area();
    if (CurrentPhase == 2 && playArea && (destination == 18 || destination == 19) && role == 5) {
        playArea->HideChairTableLeg(this);
        playArea->HideFood(destination);
    }
    // Stays (0, 0) when there are no rules or no station table. The role test picks between the
    // worker's place and the other place at the same point.
    ek::Vec2 targetTile(0, 0);
    if (rules && stationTable) {
        targetTile =
            tileCoordForPosition(stationTable->getDestinationPoints(point, role == rules->workerRole));
    }
    const ek::Vec2 currentTile = tileCoordForPosition(getPosition());

    // Without force, a walk needs both a different tile and a different point. If either is the
    // same she counts as already there: the point is recorded and arrival is reported at once,
    // without claiming the point.
    if (!((targetTile != currentTile && point != destination) || force)) {
        destination = point;
        reportArrival(forWhom);
        return;
    }
    // Tested before claiming, so a blocked target leaves the claims and destination as they were.
    if (isWallAtTileCoord(targetTile)) return;

    hideGlows();
    if (rules && stationTable && hasRole(rules->claimRoles, role)) {
        // Concerns the station being left, so it must run before destination is overwritten below.
        if (playArea && rules->dirtyBeforeClaim.contains(destination)) playArea->ItemDirty(destination);
        claimPoint(point, forWhom);
    }
    if (stationTable) stationTable->setStatus(point, 1, -1);
    destination = point;
    ResetPosition();
    startWalk(targetTile, forWhom, [](const Graph::Connection&) { return true; });
}

// Like moveTowardUsingConfig, but the target is a position given by the caller. A wall target is
// answered with a sound, and the rules decide whether the point is claimed and remembered.
void Character::moveToward(ek::Vec2 target, int point, Character* forWhom) {
    if (isWalking()) return;
    const ek::Vec2 targetTile = tileCoordForPosition(target);
    const ek::Vec2 currentTile = tileCoordForPosition(getPosition());
    // In area 1, role 3 sent again to the point already held reports arrival even if the target
    // lies on another tile. Points 1, 2 and 3 are left out, so there a different tile still starts
    // a walk.
    const bool heldByDoctor = CurrentPhase == 1 && role == 3 && point == destination && destination != 1 &&
                              destination != 2 && destination != 3;
    if (targetTile == currentTile || heldByDoctor) {
        reportArrival(forWhom);
        return;
    }
    if (isWallAtTileCoord(targetTile)) {
        playHitWall();
        return;
    }
    const CharacterAreaRules* rules = characterRulesOf(CurrentPhase);
    if (rules) {
        if (stationTable && hasRole(rules->towardClaimRoles, role)) claimPoint(point, forWhom);
        // Without this flag destination keeps its earlier value, and endOfWalk then checks that
        // earlier point against the pay points.
        if (rules->towardKeepsPoint) {
            if (stationTable) stationTable->setStatus(point, 1, -1);
            destination = point;
        }
        if (rules->towardResetsPosition) ResetPosition();
    }
    startWalk(targetTile, forWhom, [this](const Graph::Connection& step) {
        // A wall on the route only plays the sound; returning true lets the walk go on.
        if (isWallAtTileCoord(ek::Vec2(step.to.x, step.to.y))) playHitWall();
        return true;
    });
}

void Character::startWalk(ek::Vec2 targetTile, Character* forWhom, const StepCheck& stepCheck) {
    walkPath.clear();
    walkStopped = false;
    // The new number makes the callback of any earlier glide do nothing, and clearing _glide makes
    // glideTo create a fresh one with this walk's callback.
    ++_walkSerial;
    _glide = nullptr;
    findPath(tileCoordForPosition(getPosition()), targetTile,
             [this](const Graph::Connection& step) { walkPath.push_back(step); });
    // Must come before runAnimation, which may finish the walk at once and switch to the standing
    // animation. In the other order the walking animation would be left running.
    WalkingAnimation();
    runAnimation(stepCheck, forWhom);
}

// Takes one tile off the path for each call. The glide calls back here when it needs the next
// tile, so the walk is a chain of calls and not a loop.
void Character::runAnimation(const StepCheck& stepCheck, Character* forWhom) {
    if (walkStopped) return;
    // A path that came out empty is a walk of no steps: it ends here, where she stands.
    if (walkPath.empty()) {
        endOfWalk(forWhom);
        return;
    }
    const Graph::Connection step = walkPath.front();
    walkPath.pop_front();
    // A check that returns false drops the rest of the walk with no arrival report.
    if (stepCheck && !stepCheck(step)) return;

    // Sideways movement is tested first. Tile y grows downwards, so a step from (3, 4) to (3, 5)
    // has dy = 1 and shows the front, while dy = -1 shows the back.
    const float dx = step.to.x - step.from.x;
    const float dy = step.to.y - step.from.y;
    auto show = [](ek::Sprite* sprite, bool visible) {
        if (sprite) sprite->setVisible(visible);
    };
    if (dx > 0) {
        show(frontSit, false);
        show(back, false);
        show(front, false);
        if (side) side->setScaleX(1);
        show(side, true);
        show(bed, false);
        show(extraPose, false);
    } else if (dx < 0) {
        show(frontSit, false);
        // The same side picture serves both directions; a scale of -1 mirrors it for walking left.
        if (side) side->setScaleX(-1);
        show(back, false);
        show(front, false);
        show(side, true);
        show(bed, false);
        show(extraPose, false);
    } else if (dy > 0) {
        show(frontSit, false);
        show(back, false);
        show(front, true);
        show(side, false);
        show(bed, false);
        show(extraPose, false);
    } else if (dy < 0) {
        show(frontSit, false);
        show(back, true);
        show(front, false);
        show(side, false);
        show(bed, false);
        show(extraPose, false);
    }

    const ek::Vec2 to = positionForTileCoord(ek::Vec2(step.to.x, step.to.y));
    // Read after the step was taken off: on a path of two tiles it is false for the first and true
    // for the second.
    const bool last = walkPath.empty();
    if (last) {
        // The arrival is reported as the last step starts; she glides onto her tile afterwards,
        // unless the report removed her or already sent her on a new walk.
        const unsigned serial = _walkSerial;
        endOfWalk(forWhom);
        // Touching her after the report is possible because leaveThroughExit puts off her release.
        // A changed serial means a new walk now owns the glide.
        if (!getParent() || serial != _walkSerial) return;
    }
    glideTo(to, stepCheck, forWhom, last);
}

void Character::glideTo(ek::Vec2 to, const StepCheck& stepCheck, Character* forWhom, bool last) {
    // Inside the walk's own glide the next tile continues it, with what is left of the tick.
    WalkGlide* glide = _glide.get();
    if (!glide || !glide->isRunningOn(this)) {
        // The person she walks for may go away before she arrives; the weak pointer then yields
        // null instead of a dead address.
        ek::WeakPtr<Character> whom(forWhom);
        const unsigned serial = _walkSerial;
        glide = WalkGlide::create([this, stepCheck, whom, serial] {
            // A glide left over from a walk that was replaced stops here.
            if (serial == _walkSerial) runAnimation(stepCheck, whom.get());
        });
        if (!glide) return;
        _glide = glide;
        glide->setLeg(getPosition(), to, walkingSpeed, last);
        runAction(glide);
        return;
    }
    glide->setLeg(getPosition(), to, walkingSpeed, last);
}

void Character::reportArrival(Character* forWhom) {
    if (PlayArea* playArea = area()) playArea->CharacterReachedAtDesination(role, this, forWhom);
}

// Role 0 is tested first, so someone leaving neither pays nor reports, even if destination is a
// pay point.
void Character::endOfWalk(Character* forWhom) {
    NormalAnimation(-1);
    if (role == 0) {
        leaveThroughExit();
        return;
    }
    const CharacterAreaRules* rules = characterRulesOf(CurrentPhase);
    // Role 4 in area 5 may stand at a pay point without paying; there the arrival is simply
    // reported.
    const bool parkWorker = CurrentPhase == 5 && role == 4;
    if (rules && !parkWorker && rules->payPoints.contains(destination)) {
        paySetUp(forWhom);
        return;
    }
    reportArrival(forWhom);
}

// Goes to the end of the list, so it becomes the current need only once those before it are gone.
void Character::appendPayNeed() {
    needs.push_back(kPayNeed);
    if (bubble) bubble->setCustomerActivity(kPayNeed, -1);
}

// Turns arrival at a pay point into a request for payment and then tells the area. The bubble
// shows the front need, so the pay need has to be in the list before ShowThinkingPopup runs.
void Character::paySetUp(Character* forWhom) {
    switch (CurrentPhase) {
        case 1:
            // Point 57 has order 2 only while the bubble opens and drops to 1 afterwards. Point 56
            // stays at 1 and point 60 stays at 3.
            if (destination == 56) setLocalZOrder(1);
            if (destination == 57) setLocalZOrder(2);
            if (destination == 60) setLocalZOrder(3);
            if (getActivity() == -1) appendPayNeed();
            ShowThinkingPopup(kPayBubbleOffset, true);
            if (destination == 56 || destination == 57) setLocalZOrder(1);
            NormalAnimationOfCustomer();
            break;
        case 2: {
            static const int kQueueDepth[] = {7, 8, 9, 10, 7, 8, 9, 10};
            // The eight points form two rows of four with the same depths: 62 gives 7, 65 gives
            // 10, and 66 starts again at 7. The range test keeps the index inside the table.
            if (destination >= 62 && destination <= 69) setLocalZOrder(kQueueDepth[destination - 62]);
            NormalAnimationOfCustomer();
            // Needs still unserved are dropped here, so payment is sure to be the front entry.
            needs.clear();
            if (side) side->setPositionX(side->getPositionX() + 15);
            appendPayNeed();
            ShowThinkingPopup(kPayBubbleOffset, true);
            break;
        }
        case 3:
            NormalAnimationOfCustomer();
            if (getActivity() == -1) appendPayNeed();
            ShowThinkingPopup(kPayBubbleOffset, true);
            break;
        case 4:
            NormalAnimationOfCustomer();
            if (getActivity() == -1) appendPayNeed();
            // Here the area hears of her before her bubble opens.
            reportArrival(forWhom);
            ShowThinkingPopup(kPayBubbleOffset, true);
            // Returns instead of breaking, because the shared report at the end would announce her
            // a second time.
            return;
        case 5:
            NormalAnimationOfCustomer();
            // The list is emptied first so that payment becomes the front need. Without a bubble
            // getActivity also returns -1, and then the list is left alone.
            if (getActivity() == -1 && bubble) {
                needs.clear();
                appendPayNeed();
            }
            ShowThinkingPopup(kParkPayBubbleOffset, true);
            break;
        default:
            break;
    }
    reportArrival(forWhom);
}

void Character::leaveThroughExit() {
    if (PlayArea* playArea = area()) {
        // In area 4 only kind 7 triggers the next entry; in the other areas everyone who leaves
        // does.
        if (CurrentPhase != 4 || kind == 7) playArea->CharacterEntry(2.0f);
        if (const CharacterAreaRules* rules = characterRulesOf(CurrentPhase)) {
            // The limits apply to the starting number of needs less one. Five needs give 4 and run
            // both counters, four needs give 3 and run only the second, and three needs run
            // neither.
            if (extraNeedCount > 3 && rules->threeNeedsCounter) rules->threeNeedsCounter();
            if (extraNeedCount > 2 && rules->twoNeedsCounter) rules->twoNeedsCounter();
        }
    }
    if (CurrentPhase == 1) {
        bubble = nullptr;
        side = nullptr;
        frontSit = nullptr;
        extraPose = nullptr;
        back = nullptr;
        front = nullptr;
        bed = nullptr;
    }
    // Whoever called down to here may still touch her; she goes with the frame's pool.
    retain();
    autorelease();
    removeFromParent();
}

// Undoes the shifts made while she stood at a station, such as the bubble offsets and the 15 units
// paySetUp adds to the side pose in area 2. Without it they would add up from one stop to the
// next.
void Character::ResetPosition() {
    if (bubble) bubble->setPosition(bubbleBasePosition);
    ek::Sprite* poses[] = {bed, frontSit, side, back, extraPose, front};
    for (ek::Sprite* pose : poses) {
        if (pose) pose->setPosition(ek::Vec2(0, 0));
    }
    if (role == 3 && side && extraPose) {
        side->setFlippedX(false);
        extraPose->setFlippedX(false);
    }
}

void Character::NoSpace() {
    const ek::Vec2 position = bubble ? bubble->getPosition() : bubbleBasePosition;
    ek::Label* label =
        CreateLabel(this, MultiLanguage("No Space"), "cartoonist_kooky.ttf", 40, position, ek::Size(500, 500),
                    ek::Color4B::WHITE, 0, ek::Node::INVALID_TAG, ek::TextHAlignment::CENTER,
                    ek::TextVAlignment::CENTER, ek::Label::Overflow::SHRINK);
    if (!label) return;
    label->setColor(ek::Color3B::RED);
    // The pulse of 0.4 seconds has no end of its own. It stops when the second action removes the
    // label after 1.3 seconds, the longer of the two times in the Spawn.
    label->runAction(ek::RepeatForever::create(
        ek::Sequence::create(ek::ScaleTo::create(0.2f, 1.1f), ek::ScaleTo::create(0.2f, 1.0f))));
    label->runAction(ek::Sequence::create(
        ek::Spawn::create(ek::MoveBy::create(1.0f, ek::Vec2(0, 50)), ek::FadeOut::create(1.3f)),
        ek::RemoveSelf::create()));
    label->setLocalZOrder(100);
}

// --- touch and keys ---

void Character::pause() {
    ek::Layer::pause();
    // Forgets the last touch, so a point from before the pause is not still there afterwards.
    touchPoint = ek::Vec2(kNoTouch, kNoTouch);
}

bool Character::onTouchesBegan(ek::Touch* touch, ek::Event* /*event*/) {
    // Kept in the character's own coordinates, so (0, 0) is where she stands and the same screen
    // point gives other values once she has moved.
    touchPoint = convertToNodeSpace(touch->getLocation());
    return true;
}

void Character::onTouchesMoved(ek::Touch* touch, ek::Event* /*event*/) {
    touchPoint = convertToNodeSpace(touch->getLocation());
}

void Character::onTouchesEnded(ek::Touch* touch, ek::Event* /*event*/) {
    touchPoint = convertToNodeSpace(touch->getLocation());
}

void Character::onKeyReleased(ek::EventKeyboard::KeyCode /*key*/, ek::Event* /*event*/) {}

void Character::DisabledGlow() {
    hideGlows();
}

// Looks at the sitting, extra pose and bed glows only; frontGlow and tableGlow do not count. It
// reads the glow's own flag, so a glow left on under a hidden pose still gives true.
bool Character::isMotherGlowing() const {
    for (const ek::Sprite* glow : {frontSitGlow, extraPoseGlow, bedGlow}) {
        if (glow && glow->isVisible()) return true;
    }
    return false;
}
