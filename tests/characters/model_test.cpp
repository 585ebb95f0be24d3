// The character model: look rotations kept in the settings store, looks and their poses, bubbles by
// role and area, walking speeds, the shared station table, and the character's own listeners.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CharacterTestKit.h"
#include "areas/hospital/Phase1Config.h"
#include "render/SpriteFrame.h"
#include "scene/ParticleSystem.h"
#include "storage/Settings.h"

namespace {

using chartest::CharacterTest;
using chartest::TestArea;

// Reads the stored counter itself, so a test can tell the value kept for the next character from
// the look the present one was given.
int setting(const char* key) {
    return ek::Settings::getInstance().getIntegerForKey(key);
}

class ModelTest : public CharacterTest {
protected:
    // Area 1 uses its real map and station table, so tests can stand characters at its own places
    // and use its station numbers.
    TestArea* hospital() {
        return makeArea(1, ek::TMXTiledMap::create("Phase1.tmx"), Phase1Config::create());
    }
    // Area 2 to 5 on an open floor, with an empty table of their own.
    TestArea* area(int number) {
        // Sending 1 to hospital() lets the case tables below name any area from 1 to 5 in the same
        // way.
        if (number == 1) return hospital();
        return makeArea(number, chartest::mapFromRows(chartest::openFloor(32, 24)),
                        chartest::TestStationTable::create({}));
    }
    // Gives the characters of a test different tags. gtest builds a new fixture for each test, so
    // the count starts again at 1001.
    int nextTag = 1001;
};

TEST_F(ModelTest, MothersComeInTurnAcrossLevels) {
    TestArea* first = hospital();
    // Mothers are asked for as kind 1, and the turn replaces that with the real kind. The stored
    // index 0, 1, 2 leads to kind 1, 2, 4, as 3 is the doctor's kind. What is stored is the index
    // for the next mother.
    const int expectedKinds[] = {1, 2};
    const int expectedIndex[] = {1, 2};
    for (int i = 0; i < 2; ++i) {
        Character* mother = first->addCharacter(ek::Vec2(1010, 246), 1, 2, true, nextTag++);
        EXPECT_EQ(mother->kind, expectedKinds[i]);
        EXPECT_EQ(setting("CharacterIndex"), expectedIndex[i]);
    }
    // A new level: the turn goes on from the store.
    first->removeFromParent();
    TestArea* next = hospital();
    Character* third = next->addCharacter(ek::Vec2(1010, 246), 1, 2, false, nextTag++);
    EXPECT_EQ(third->kind, 4);
    // The index goes from 2 back to 0 after the third mother, so the fourth is kind 1 again.
    EXPECT_EQ(setting("CharacterIndex"), 0);
    Character* fourth = next->addCharacter(ek::Vec2(1010, 246), 1, 2, false, nextTag++);
    EXPECT_EQ(fourth->kind, 1);
    EXPECT_EQ(setting("CharacterIndex"), 1);
}

TEST_F(ModelTest, KidLooksRotateOverEveryCharacterMade) {
    TestArea* park = area(5);
    const int kinds[] = {7, 8, 7, 7, 7, 7, 7, 7, 7};
    // The look is the stored value read before it is raised, with 0 shown as 1. So 0 gives look 1
    // and stores 1, then 1 gives look 1 again and stores 2. A stored 7 starts over like 0: look 1,
    // store 1. Look 1 therefore comes twice in a row in each round.
    const int looks[] = {1, 1, 2, 3, 4, 5, 6, 1, 1};
    const int stored[] = {1, 2, 3, 4, 5, 6, 7, 1, 2};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        Character* c =
            park->addCharacter(ek::Vec2(400, 300), kinds[i], kinds[i] == 8 ? 4 : 6, false, nextTag++);
        EXPECT_EQ(c->kidLook, looks[i]);
        EXPECT_EQ(setting("KidsIndex"), stored[i]);
    }
    // Mothers and workers advance it as well.
    TestArea* ward = hospital();
    // The counter stood at 2 after the loop, and a doctor and a mother in another area take it to
    // 4.
    ward->addCharacter(ek::Vec2(938, 426), 3, 3, false, nextTag++);
    ward->addCharacter(ek::Vec2(1010, 246), 1, 2, true, nextTag++);
    EXPECT_EQ(setting("KidsIndex"), 4);
}

TEST_F(ModelTest, KidLookCounterAtTheIntMaximumDoesNotWrap) {
    // The largest value of a 32-bit int, where adding 1 would overflow. The counter is expected to
    // stay as it is and to be used as the look unchanged, without the restart that a stored 7
    // gets.
    ek::Settings::getInstance().setIntegerForKey("KidsIndex", 2147483647);
    Character* kid = area(5)->addCharacter(ek::Vec2(400, 300), 7, 6, false, nextTag++);
    EXPECT_EQ(kid->kidLook, 2147483647);
    EXPECT_EQ(setting("KidsIndex"), 2147483647);
}

TEST_F(ModelTest, BabyTagsFollowTheMother) {
    TestArea* ward = hospital();
    // Indexed by kind - 1. Each mother's kind has two tags that lie three apart, and the empty set
    // at kind 3 makes the test fail if that kind ever comes up for a mother.
    const std::set<int> allowed[] = {{1, 4}, {2, 5}, {}, {3, 6}};
    // Thirty mothers give each of the three kinds ten turns. As the pregnant flag alternates, each
    // kind is made both with and without it.
    for (int i = 0; i < 30; ++i) {
        Character* mother = ward->addCharacter(ek::Vec2(1010, 246), 1, 2, i % 2 == 0, nextTag++);
        SCOPED_TRACE(mother->kind);
        EXPECT_EQ(allowed[mother->kind - 1].count(mother->babyTag), 1u);
        EXPECT_GE(mother->sitLook, 1);
        EXPECT_LE(mother->sitLook, 3);
    }
    // A worker keeps the tag drawn at set-up: 4 % 6 + 1.
    scriptRandom({4});
    Character* doctor = ward->addCharacter(ek::Vec2(938, 426), 3, 3, false, nextTag++);
    EXPECT_EQ(doctor->babyTag, 5);
}

TEST_F(ModelTest, ScriptedDrawsPickTheMothersTagAndSittingLook) {
    TestArea* ward = hospital();
    // The values are used in the order in which the set-up draws them, so a draw added or moved
    // would shift the ones behind it. The odd second value picks 4 from the pair {1, 4}.
    scriptRandom({0, 1, 2});  // set-up tag, Vevivo's tag (odd: 4), sitting look 2 % 3 + 1
    Character* mother = ward->addCharacter(ek::Vec2(1010, 246), 1, 2, true, nextTag++);
    EXPECT_EQ(mother->kind, 1);
    EXPECT_EQ(mother->babyTag, 4);
    EXPECT_EQ(mother->sitLook, 3);
    // Proves that the set-up of a mother takes all three draws and leaves none behind.
    EXPECT_EQ(unusedRandom(), 0u);
}

struct PoseCase {
    const char* what;
    int area;
    int kind;
    int role;
    bool pregnant;
    // One mark per sprite of poses() below: '+' shown, '-' hidden, '0' absent.
    const char* poses;
};

// The order must match the marks in PoseCase, since the test compares them by position. Absent
// sprites stay in the list as null so that the later ones keep their place.
std::vector<ek::Sprite*> poses(const Character* c) {
    return {c->front, c->frontGlow, c->back, c->side,      c->tableGlow, c->frontSit,     c->frontSitGlow,
            c->bed,   c->bedGlow,   c->eyes, c->bpMachine, c->extraPose, c->extraPoseGlow};
}

TEST_F(ModelTest, EachLookBuildsItsPoses) {
    // Each string is read from left to right in the order below. The doctor's "-0--0-00000+0"
    // means that front is there but hidden, frontGlow is missing, and extraPose is the one pose
    // shown. The second case also asks for kind 1 and becomes Zazor because the turn has moved on.
    // The kid has seven poses, all of them hidden.
    const PoseCase cases[] = {
        // front, frontGlow, back, side, tableGlow, frontSit, frontSitGlow, bed, bedGlow, eyes,
        // bpMachine, extraPose, extraPoseGlow
        {"pregnant Vevivo", 1, 1, 2, true, "+---0------+-"},
        {"Zazor, not pregnant", 1, 1, 2, false, "+0--0------+-"},
        {"doctor", 1, 3, 3, false, "-0--0-00000+0"},
        {"servant", 2, 6, 4, false, "-0--0-00000+0"},
        {"teacher", 4, 8, 7, false, "+0--0000000-0"},
        {"kid", 4, 7, 6, false, "-------000000"},
    };
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestArea* playArea = area(c.area);
        Character* character =
            playArea->addCharacter(ek::Vec2(500, 300), c.kind, c.role, c.pregnant, nextTag++);
        std::string actual;
        // Null is tested before isVisible, because many characters lack some of the poses.
        for (ek::Sprite* sprite : poses(character)) actual += !sprite ? '0' : sprite->isVisible() ? '+' : '-';
        EXPECT_EQ(actual, c.poses);
        // The area is taken out before the next case builds its own, so that they do not pile up
        // in the scene.
        playArea->removeFromParent();
    }
}

TEST_F(ModelTest, PoseDetails) {
    TestArea* ward = hospital();
    ek::Settings::getInstance().setIntegerForKey("CharacterIndex", 1);  // Zazor next
    Character* zazor = ward->addCharacter(ek::Vec2(1010, 246), 1, 2, true, nextTag++);
    ASSERT_NE(zazor->frontGlow, nullptr);
    EXPECT_EQ(zazor->frontGlow->getPosition(), ek::Vec2(29, 104));
    EXPECT_EQ(zazor->frontGlow->getParent(), zazor->front);
    EXPECT_EQ(zazor->frontGlow->getLocalZOrder(), -1);
    EXPECT_EQ(zazor->front->getAnchorPoint(), ek::Vec2(0.5f, 0.1f));
    EXPECT_EQ(zazor->frontSit->getAnchorPoint(), ek::Vec2(0.42f, 0.15f));
    EXPECT_TRUE(zazor->extraPose->isFlippedX());
    EXPECT_EQ(zazor->eyes->getParent(), zazor->bed);
    EXPECT_EQ(zazor->eyes->getPosition(), ek::Vec2(41, 36));
    EXPECT_EQ(zazor->bpMachine->getLocalZOrder(), 1);

    // The eyes blink: hidden for 3 s, shown for 0.3 s.
    run(2.9);
    EXPECT_FALSE(zazor->eyes->isVisible());
    run(0.2);
    EXPECT_TRUE(zazor->eyes->isVisible());
    // Together with the steps before, the eyes are looked at after 2.9, 3.1 and 3.4 s, on either
    // side of both changes at 3.0 and 3.3 s.
    run(0.3);
    EXPECT_FALSE(zazor->eyes->isVisible());

    // Despite its name this variable holds kind 4. After Zazor the turn goes 4, then 1, so a
    // second mother is needed to reach kind 1 below.
    Character* vevivo = ward->addCharacter(ek::Vec2(1010, 246), 1, 2, false, nextTag++);
    ASSERT_EQ(vevivo->kind, 4);  // Dudodu comes after Zazor
    Character* plain = ward->addCharacter(ek::Vec2(1010, 246), 1, 2, false, nextTag++);
    ASSERT_EQ(plain->kind, 1);
    EXPECT_FLOAT_EQ(plain->extraPoseGlow->getScaleX(), 0.8f);
    // The glow on the front view comes with pregnancy, and this mother was made without it.
    EXPECT_EQ(plain->frontGlow, nullptr);

    Character* doctor = ward->addCharacter(ek::Vec2(938, 426), 3, 3, false, nextTag++);
    EXPECT_EQ(doctor->side->getAnchorPoint(), ek::Vec2(0.3f, 0.2f));
    EXPECT_EQ(doctor->bubble, nullptr);
}

TEST_F(ModelTest, ABabyIsOneVisiblePictureStandingOnItsBaseline) {
    ek::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("BabySpriteSheet.plist");
    TestArea* ward = hospital();
    Character* baby = ward->addCharacter(ek::Vec2(500, 300), 5, 2, false, nextTag++);
    ASSERT_NE(baby->front, nullptr);
    EXPECT_TRUE(baby->front->isVisible());
    // With the anchor at the middle of the lower edge, the baby's position is the point it stands
    // on.
    EXPECT_EQ(baby->front->getAnchorPoint(), ek::Vec2(0.5f, 0.0f));
    EXPECT_EQ(baby->side, nullptr);
    EXPECT_EQ(baby->back, nullptr);
}

TEST_F(ModelTest, SpeedParticlesOnlyWithTheSpeedPower) {
    // 0 is the speed power. -1 and 2 check that neither a negative value nor another power brings
    // the particles.
    for (int power : {0, -1, 2}) {
        SCOPED_TRACE(power);
        // Has to be set before the characters are made, since the effect is decided during their
        // set-up.
        PowerUp = power;
        TestArea* ward = hospital();
        Character* doctor = ward->addCharacter(ek::Vec2(938, 426), 3, 3, false, nextTag++);
        Character* mother = ward->addCharacter(ek::Vec2(1010, 246), 1, 2, true, nextTag++);
        if (power == 0) {
            ASSERT_NE(doctor->speedEffect, nullptr);
            EXPECT_EQ(doctor->speedEffect->getParent(), doctor);
            // With FREE positions, particles already sent out stay where they are while the doctor
            // walks on, which leaves a trail behind.
            EXPECT_EQ(doctor->speedEffect->getPositionType(), ek::ParticleSystem::PositionType::FREE);
            run(5.0);
            EXPECT_EQ(doctor->speedEffect->getParent(), doctor);  // kept for the level
        } else {
            EXPECT_EQ(doctor->speedEffect, nullptr);
        }
        EXPECT_EQ(mother->speedEffect, nullptr);
        ward->removeFromParent();
    }
}

TEST_F(ModelTest, WalkingSpeedsByRole) {
    struct Case {
        int area;
        int kind;
        int role;
        int power;
        // The role decides, not the kind: kind 8 has 0.005 in role 4 and 0.02 in role 7, both with
        // the speed power on. For roles 3 and 4 the power takes the value from 0.015 down to
        // 0.005, and the other roles stay at 0.02.
        float speed;
    } cases[] = {
        {1, 3, 3, -1, 0.015f}, {1, 3, 3, 0, 0.005f}, {2, 6, 4, -1, 0.015f}, {5, 8, 4, 0, 0.005f},
        {4, 8, 7, 0, 0.02f},   {1, 1, 2, 0, 0.02f},  {2, 1, 5, -1, 0.02f},  {4, 7, 6, -1, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        PowerUp = c.power;
        TestArea* playArea = area(c.area);
        Character* character = playArea->addCharacter(ek::Vec2(400, 300), c.kind, c.role, false, nextTag++);
        EXPECT_FLOAT_EQ(character->walkingSpeed, c.speed);
        playArea->removeFromParent();
    }
}

TEST_F(ModelTest, BubblesByRoleAndArea) {
    struct Case {
        int area;
        int kind;
        int role;
        bool hasBubble;
        // Compared only if a bubble is expected. The area counts as well as the role, since the
        // same doctor has none in area 1 but one in area 3. Role 0 does get a bubble, but it is
        // put at 100000, far out of view.
        ek::Vec2 position;
    } cases[] = {
        {1, 1, 2, true, {10, 136}}, {2, 1, 5, true, {10, 136}},
        {4, 7, 6, true, {2, 70}},   {1, 3, 3, false, {}},
        {2, 6, 4, false, {}},       {4, 8, 7, false, {}},
        {3, 3, 3, true, {10, 136}}, {5, 7, 0, true, {100000, 100000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.area) + "/" + std::to_string(c.role));
        TestArea* playArea = area(c.area);
        Character* character = playArea->addCharacter(ek::Vec2(400, 300), c.kind, c.role, true, nextTag++);
        // An ASSERT, because the checks that follow read through the bubble pointer.
        ASSERT_EQ(character->bubble != nullptr, c.hasBubble);
        if (c.hasBubble) {
            EXPECT_EQ(character->bubble->getParent(), character);
            EXPECT_EQ(character->bubble->getLocalZOrder(), 5);
            EXPECT_EQ(character->bubble->getPosition(), c.position);
        }
        // Without a bubble (the workers) nothing is asked of her, whatever she queues.
        character->setCharacterActivity({21});
        if (!c.hasBubble) {
            EXPECT_EQ(character->getActivity(), -1);
        }
        EXPECT_EQ(character->getHeartPercentage(), 100.0f);
        playArea->removeFromParent();
    }
}

TEST_F(ModelTest, TheDoctorsBubbleInTheDeliveryWard) {
    TestArea* ward = area(3);
    Character* doctor = ward->addCharacter(ek::Vec2(568, 108), 3, 3, false, nextTag++);
    ASSERT_NE(doctor->bubble, nullptr);
    EXPECT_EQ(doctor->bubbleBasePosition, ek::Vec2(10, 136));
    // Loading the same picture file again hands back the cached texture, so comparing pointers
    // tells which picture the bubble uses.
    const ek::Texture2D* second = ek::Sprite::create("Character_Popup2.png")->getTexture();
    EXPECT_EQ(doctor->bubble->popupBack->getTexture(), second);
}

TEST_F(ModelTest, TheStationTableIsSharedWithTheArea) {
    TestArea* ward = hospital();
    Character* mother = ward->addCharacter(ek::Vec2(1010, 246), 1, 2, true, nextTag);
    ASSERT_NE(mother->getStationTable(), nullptr);
    EXPECT_EQ(mother->getStationTable(), ward->getStationTable());
    mother->moveTowardUsingConfig(7, mother, false);
    // She was entered through her own pointer and is found through the area's, so both work on one
    // table and not on two equal copies.
    EXPECT_EQ(ward->getStationTable()->getCharacter(7), mother);

    // A parent that is no play area of the current phase lends no table.
    ek::Layer* other = ek::Layer::create();
    scene()->addChild(other);
    Character* stray = Character::create();
    // Added to the layer before the set-up, because the table is taken from the parent that the
    // character has at that moment.
    other->addChild(stray, 0, 5000);
    stray->CreateCharacter(ek::TMXTiledMap::create("Phase1.tmx"), nullptr, 3, 3, false);
    EXPECT_EQ(stray->getStationTable(), nullptr);
    // The ward belongs to area 1, so with phase 2 current it is no longer the matching parent.
    // This comes last because it changes what later characters in the ward are given.
    CurrentPhase = 2;
    Character* elsewhere = ward->addCharacter(ek::Vec2(1010, 246), 3, 3, false, 5001);
    EXPECT_EQ(elsewhere->getStationTable(), nullptr);
}

TEST_F(ModelTest, ASecondSetUpKeepsTheFirstMapAndGraph) {
    TestArea* ward = hospital();
    Character* doctor = ward->addCharacter(ek::Vec2(938, 426), 3, 3, false, nextTag++);
    ek::TMXTiledMap* firstMap = doctor->tileMap.get();
    const Graph* firstGraph = doctor->graph.get();
    // A much smaller map, different from the first, so that taking it over would show in both the
    // map and the graph pointer.
    ek::TMXTiledMap* other = chartest::mapFromRows(chartest::openFloor(4, 4));
    doctor->CreateCharacter(other, other->getLayer("Background"), 3, 3, false);
    EXPECT_EQ(doctor->tileMap.get(), firstMap);
    EXPECT_EQ(doctor->graph.get(), firstGraph);
}

TEST_F(ModelTest, BackKeyListenerWakesAfterOneSecond) {
    TestArea* ward = hospital();
    Character* doctor = ward->addCharacter(ek::Vec2(938, 426), 3, 3, false, nextTag++);
    ASSERT_TRUE(doctor->keyboardListener);
    // The listener exists from the set-up on but starts switched off. The checks at 0.9 and 1.1 s
    // lie on either side of the moment it wakes.
    EXPECT_FALSE(doctor->keyboardListener->isEnabled());
    run(0.9);
    EXPECT_FALSE(doctor->keyboardListener->isEnabled());
    run(0.2);
    EXPECT_TRUE(doctor->keyboardListener->isEnabled());
    doctor->DisableTouch();
    EXPECT_FALSE(doctor->touchListener->isEnabled());
    doctor->EnableTouch();
    EXPECT_TRUE(doctor->touchListener->isEnabled());
}

TEST_F(ModelTest, TouchesAreKeptInTheCharactersOwnSpace) {
    TestArea* ward = hospital();
    Character* doctor = ward->addCharacter(ek::Vec2(300, 200), 3, 3, false, nextTag++);
    tapAt(ek::Vec2(310, 260));
    // The doctor stands at (300, 200), so a tap at (310, 260) is kept as (310 - 300, 260 - 200) =
    // (10, 60).
    EXPECT_EQ(doctor->touchPoint, ek::Vec2(10, 60));
}

TEST_F(ModelTest, TheDeliveryDoctorTakesTheMothersBabyTag) {
    TestArea* ward = area(3);
    Character* mother = ward->addCharacter(ek::Vec2(1005, 360), 1, 2, true, nextTag++);
    Character* doctor = ward->addCharacter(ek::Vec2(568, 108), 3, 3, false, nextTag++);
    // The doctor drew a tag of his own at set-up. Linking the mother replaces it with hers, so
    // both then stand for the same baby.
    doctor->setMom(mother);
    EXPECT_EQ(doctor->getMom(), mother);
    EXPECT_EQ(doctor->getBabyTag(), mother->babyTag);
    EXPECT_TRUE(logged("BABY TAG :: " + std::to_string(mother->babyTag)));
    // The link is a checked handle: it reads null once she is gone.
    mother->removeFromParent();
    run(0.1);
    EXPECT_EQ(doctor->getMom(), nullptr);
}

}  // namespace
