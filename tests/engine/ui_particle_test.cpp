/*
 * Runs particle systems frame by frame and checks how many particles live, when a system stops or
 * leaves the scene, how settings load and where particles move. Most tests start from makeSystem,
 * whose rate and life give a steady count of 10, and then step time with advance or tick. Systems
 * that may remove themselves are held by weak pointers, which turn empty once the object is gone.
 * The loading tests feed settings through a file or straight from a dictionary.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineFixture.h"
#include "render/Canvas.h"
#include "scene/ParticleSystem.h"
#include "storage/FileUtils.h"
#include "storage/Value.h"

using namespace ek;

namespace {

class ParticleTest : public ektest::EngineTest {
protected:
    // 20 particles a second, each living 0.5 s, for `duration` seconds.
    ParticleSystemQuad* makeSystem(float duration, bool autoRemove) {
        // Room for 50 is well above the steady 20 x 0.5 = 10, so the cap stays out of the way
        // unless a test lowers it. The scene holds the system, and with autoRemove the returned
        // pointer must not be used once it has finished.
        ParticleSystemQuad* p = ParticleSystemQuad::createWithTotalParticles(50);
        p->setEmissionRate(20);
        p->setLife(0.5f);
        p->setDuration(duration);
        p->setAutoRemoveOnFinish(autoRemove);
        scene()->addChild(p);
        return p;
    }
};

}  // namespace

// Emission ends at 1.0 s and the last particle dies near 1.5 s. The checks fall at 0.5 s while
// emitting, at 1.05 s when stopped but not yet empty, and at 1.55 s when gone.
TEST_F(ParticleTest, AFiniteSystemStopsAndRemovesItselfOnceItsLastParticleDied) {
    WeakPtr<ParticleSystemQuad> p = makeSystem(1.0f, true);
    advance(0.5f);
    EXPECT_TRUE(p->isActive());
    // Births and deaths fall on whole frames, so the count may be one off.
    EXPECT_NEAR(p->getParticleCount(), 10, 1);
    advance(0.55f);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), scene());
    advance(0.5f);
    EXPECT_FALSE(p);
}

// Three seconds is twice the time the system needs to run empty, so only the missing autoRemove
// keeps it in the scene.
TEST_F(ParticleTest, WithoutAutoRemoveAFinishedSystemStays) {
    ParticleSystemQuad* p = makeSystem(1.0f, false);
    advance(3.0f);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), scene());
}

// Automatic removal is on, yet particles dying all the time must not count as the end while
// emission goes on.
TEST_F(ParticleTest, AnEndlessSystemKeepsASteadyCount) {
    ParticleSystemQuad* p = makeSystem(ParticleSystem::DURATION_INFINITY, true);
    advance(10.0f);
    EXPECT_TRUE(p->isActive());
    EXPECT_NEAR(p->getParticleCount(), 10, 1);  // rate x life
    EXPECT_EQ(p->getParent(), scene());
}

// The rate asks for 500 particles in half a second and none of them dies within it, so only the
// cap can hold the count at 30.
TEST_F(ParticleTest, TheTotalCapsTheCount) {
    ParticleSystemQuad* p = makeSystem(ParticleSystem::DURATION_INFINITY, false);
    p->setEmissionRate(1000);
    p->setLife(2.0f);
    p->setTotalParticles(30);
    advance(0.5f);
    EXPECT_EQ(p->getParticleCount(), 30);
    EXPECT_TRUE(p->isFull());
}

TEST_F(ParticleTest, StopLetsParticlesRunOutAndResetStartsAgain) {
    WeakPtr<ParticleSystemQuad> p = makeSystem(ParticleSystem::DURATION_INFINITY, true);
    advance(1.0f);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    // One update after the stop, the system must still be there, because removal waits for the
    // live particles as well.
    tick();
    ASSERT_TRUE(p);
    EXPECT_GT(p->getParticleCount(), 0);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    EXPECT_FLOAT_EQ(p->getElapsed(), 0.0f);
    tick();  // the old particles die at once; new ones start coming
    // At 20 a second one frame brings at most one new particle, so a larger count would mean that
    // old ones survived the reset.
    EXPECT_LE(p->getParticleCount(), 1);
    advance(0.5f);
    EXPECT_NEAR(p->getParticleCount(), 10, 1);

    // Stopped for good: gone once the last particle died.
    p->stopSystem();
    // Longer than the 0.5 s that the youngest particle can still live.
    advance(0.6f);
    EXPECT_FALSE(p);
}

TEST_F(ParticleTest, AnEmptySystemWithAutoRemoveGoesOnItsFirstUpdate) {
    WeakPtr<ParticleSystemQuad> p = ParticleSystemQuad::create();
    p->setAutoRemoveOnFinish(true);
    scene()->addChild(p.get());
    // This is the capacity, not a number of live particles; with nothing set to emit, the first
    // update already finishes the system.
    EXPECT_EQ(p->getTotalParticles(), 150);
    tick();
    EXPECT_FALSE(p);
}

// Updates come from the running scene, so a system outside it must not emit although its rate
// would fill all 10 places within a second.
TEST_F(ParticleTest, NothingHappensOutsideTheRunningSceneOrWhilePaused) {
    RefPtr<ParticleSystemQuad> loose = ParticleSystemQuad::createWithTotalParticles(10);
    loose->setEmissionRate(100);
    loose->setLife(5);
    loose->setDuration(-1);
    advance(1.0f);
    EXPECT_EQ(loose->getParticleCount(), 0);

    ParticleSystemQuad* p = makeSystem(1.0f, true);
    advance(0.25f);
    const int count = p->getParticleCount();
    p->pause();
    // Five seconds would end and remove this one-second system if the pause did not hold, and the
    // count also shows that no particle ages.
    advance(5.0f);
    EXPECT_EQ(p->getParticleCount(), count);
    EXPECT_TRUE(p->isActive());
}

// The life variance makes each count depend on random draws. The strings match only if those draws
// repeat for every new system, here over 120 frames. Each run removes its system so the next
// starts with a scene free of it.
TEST_F(ParticleTest, CountsAreTheSameOnEveryRun) {
    auto run = [this] {
        ParticleSystemQuad* p = makeSystem(ParticleSystem::DURATION_INFINITY, false);
        p->setLifeVar(0.4f);
        std::string counts;
        for (int frame = 0; frame < 120; ++frame) {
            tick();
            counts += std::to_string(p->getParticleCount()) + ",";
        }
        p->removeFromParent();
        return counts;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(ParticleTest, APlistGivesTheSettings) {
    // No emission rate and no emitter type are given, so the test also covers how they are filled
    // in: 40 / 0.2 = 200 a second, and gravity mode.
    ValueMap m;
    m["maxParticles"] = Value(40);
    m["duration"] = Value(0.3);
    m["particleLifespan"] = Value(0.2);
    m["angle"] = Value(90.0);
    m["angleVariance"] = Value(15.0);
    m["gravityx"] = Value(0.0);
    m["gravityy"] = Value(-100.0);
    m["speed"] = Value(120.0);
    m["positionType"] = Value(2);
    m["sourcePositionx"] = Value(10.0);
    m["sourcePositiony"] = Value(20.0);
    m["textureFileName"] = Value("spark.png");
    const std::string path = writableDir() + "Glitter.plist";
    ASSERT_TRUE(FileUtils::getInstance().writeValueMapToFile(m, path));

    ParticleSystemQuad* p = ParticleSystemQuad::create(path);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTotalParticles(), 40);
    EXPECT_FLOAT_EQ(p->getDuration(), 0.3f);
    EXPECT_FLOAT_EQ(p->getLife(), 0.2f);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 200.0f);  // maxParticles / particleLifespan
    EXPECT_FLOAT_EQ(p->getAngle(), 90.0f);
    EXPECT_FLOAT_EQ(p->getAngleVar(), 15.0f);
    EXPECT_TRUE(p->getGravity().equals(Vec2(0, -100)));
    EXPECT_FLOAT_EQ(p->getSpeed(), 120.0f);
    EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::GROUPED);
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_TRUE(p->getPosition().equals(Vec2(10, 20)));
    EXPECT_EQ(p->getTextureFileName(), "spark.png");

    // It runs as any other: 0.3 s of emission, 0.2 s of life, then gone.
    WeakPtr<ParticleSystemQuad> weak = p;
    p->setAutoRemoveOnFinish(true);
    scene()->addChild(p);
    // By now 200 x 0.25 = 50 particles are due and those from the first 0.05 s have died, which
    // leaves about 40, the cap. The next step reaches 0.55 s, past the 0.5 s the system needs in
    // all.
    advance(0.25f);
    EXPECT_GT(p->getParticleCount(), 30);
    advance(0.3f);
    EXPECT_FALSE(weak);
}

TEST_F(ParticleTest, AMissingOrBrokenFileGivesNullAndALogLine) {
    EXPECT_EQ(ParticleSystemQuad::create("NoSuchParticle.plist"), nullptr);
    EXPECT_TRUE(logged("ParticleSystem: cannot read \"NoSuchParticle.plist\""));
    const std::string broken = writableDir() + "Broken.plist";
    // The text breaks off inside a key, so the file exists but cannot be parsed. That must give
    // null just as a missing file does.
    ASSERT_TRUE(FileUtils::getInstance().writeStringToFile("<plist><dict><key>max", broken));
    EXPECT_EQ(ParticleSystemQuad::create(broken), nullptr);
}

// maxParticles 1e10, emissionRate 1e30 and NaN types converted to int out of range, and maxParticles 2e9
// with a high rate grew to 2 GiB within 30 frames.
TEST_F(ParticleTest, OutOfRangeFileValuesAreClampedAndTheCountIsCapped) {
    // Every row puts maxParticles, emissionRate and duration out of range, which is why the log
    // check below can ask for all three names. The two type fields are valid in the last row.
    const struct {
        double maxParticles, emissionRate, emitterType, positionType, duration;
    } cases[] = {
        {1e10, 1e30, NAN, NAN, NAN},
        {2e9, 1e9, 1e300, -1e300, INFINITY},
        {-5, -1, 1, 1, 1e300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxParticles);
        ValueMap m;
        m["maxParticles"] = Value(c.maxParticles);
        m["emissionRate"] = Value(c.emissionRate);
        m["emitterType"] = Value(c.emitterType);
        m["positionType"] = Value(c.positionType);
        m["duration"] = Value(c.duration);
        // No particle dies during the half second below, so the count can only be held down by the
        // cap.
        m["particleLifespan"] = Value(100.0);
        const std::size_t before = logLines().size();
        ParticleSystemQuad* p = ParticleSystemQuad::createWithTotalParticles(0);
        ASSERT_TRUE(p->initWithDictionary(m));
        EXPECT_GE(p->getTotalParticles(), 0);
        EXPECT_LE(p->getTotalParticles(), 10000);
        // Even 1e300, finite as a double, is beyond what a float holds, so it has to be limited
        // before it is stored.
        EXPECT_TRUE(std::isfinite(p->getDuration()));
        // One line per load, however many values were clamped; the loop then finds each key in
        // that same line.
        ASSERT_EQ(logLines().size(), before + 1);
        for (const char* key : {"maxParticles", "emissionRate", "duration"}) {
            EXPECT_NE(logLines().back().find(key), std::string::npos) << logLines().back();
        }
        scene()->addChild(p);
        advance(0.5f);
        EXPECT_LE(p->getParticleCount(), 10000);
        p->removeFromParent();
    }
    // The cap holds for totals set from code as well as for those read from a file.
    ParticleSystemQuad* coded = ParticleSystemQuad::createWithTotalParticles(2000000000);
    EXPECT_EQ(coded->getTotalParticles(), 10000);

    // Values in range load as they are, without a line.
    ValueMap plain;
    plain["maxParticles"] = Value(30);
    plain["emitterType"] = Value(1);
    const std::size_t before = logLines().size();
    ParticleSystemQuad* p = ParticleSystemQuad::createWithTotalParticles(0);
    ASSERT_TRUE(p->initWithDictionary(plain));
    EXPECT_EQ(p->getTotalParticles(), 30);
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_EQ(logLines().size(), before);
}

TEST_F(ParticleTest, ParticlesMoveByTheirSpeedAngleAndGravityAndDrawAsDots) {
    // One particle, emitted on the first update straight up at 60 a second, pulled down by 60.
    ParticleSystemQuad* p = ParticleSystemQuad::createWithTotalParticles(1);
    // With a total of 1 and a life of 10 s, the same particle is followed through the whole test.
    p->setEmissionRate(60);
    p->setLife(10);
    p->setDuration(ParticleSystem::DURATION_INFINITY);
    p->setAngle(90);
    p->setSpeed(60);
    p->setGravity(Vec2(0, -60));
    p->setPosition(50, 50);
    p->setColor(Color3B(255, 0, 0));
    scene()->addChild(p);
    advance(1.0f);
    ASSERT_EQ(p->getParticleCount(), 1);
    // After 60 steps of 1/60 s: 60 x 1 - 60 x (1/60)^2 x (1 + ... + 60) = 29.5 up, and at rest.
    const Vec2 at = p->getParticlePositions()[0];
    EXPECT_NEAR(at.x, 0.0f, 0.01f);
    // The speed changes before the position in each step. The other order would sum 0 to 59 and
    // give 30.5, well outside this tolerance.
    EXPECT_NEAR(at.y, 29.5f, 0.01f);
    advance(1.0f);
    // 120 steps: 120 - 60 x (1/60)^2 x (1 + ... + 120) = -1, falling.
    EXPECT_NEAR(p->getParticlePositions()[0].y, -1.0f, 0.02f);

    // Drawn: a 4 x 4 dot in the system's colour around (50, 79.5) after the first second, so over
    // the pixels 48..51 x 77..80.
    ParticleSystemQuad* q = ParticleSystemQuad::createWithTotalParticles(1);
    // A fresh system with the same settings, since the first has already fallen to -1 and would be
    // drawn elsewhere.
    q->setEmissionRate(60);
    q->setLife(10);
    q->setDuration(ParticleSystem::DURATION_INFINITY);
    q->setAngle(90);
    q->setSpeed(60);
    q->setGravity(Vec2(0, -60));
    q->setPosition(50, 50);
    q->setColor(Color3B(255, 0, 0));
    scene()->addChild(q);
    advance(1.0f);
    Canvas canvas(100, 100);
    canvas.drawNode(q);
    // The dot covers 48..52 by about 77.5..81.5. Rows 77 and 81 are cut by its edge and are not
    // probed, so a small rounding error cannot change the result.
    EXPECT_EQ(canvas.getPixel(48, 79), Color4B(255, 0, 0, 255));
    EXPECT_EQ(canvas.getPixel(51, 78), Color4B(255, 0, 0, 255));
    EXPECT_EQ(canvas.getPixel(50, 80), Color4B(255, 0, 0, 255));
    EXPECT_EQ(canvas.getPixel(50, 76).a, 0);
    EXPECT_EQ(canvas.getPixel(50, 82).a, 0);
    EXPECT_EQ(canvas.getPixel(53, 79).a, 0);
    EXPECT_EQ(canvas.getPixel(46, 79).a, 0);

    // RADIUS mode: particles stay where they were emitted.
    q->setEmitterMode(ParticleSystem::Mode::RADIUS);
    // Taken after the switch, with the particle 29.5 up. In gravity mode the next 30 steps would
    // take it down to 21.75, so exact equality shows that it stands still.
    const Vec2 before = q->getParticlePositions()[0];
    advance(0.5f);
    EXPECT_EQ(q->getParticlePositions()[0], before);
}

// Both systems share the life variance but only one has motion settings with random spread. If
// positions and lifetimes drew from one random sequence, the extra draws would shift the lifetimes
// and the counts would part.
TEST_F(ParticleTest, MotionSettingsLeaveTheLifetimesAsTheyWere) {
    auto make = [this](bool moving) {
        ParticleSystemQuad* p = makeSystem(ParticleSystem::DURATION_INFINITY, false);
        p->setLifeVar(0.4f);
        if (moving) {
            p->setSpeed(100);
            p->setSpeedVar(50);
            p->setAngleVar(180);
            p->setPosVar(Vec2(30, 10));
        }
        return p;
    };
    ParticleSystemQuad* still = make(false);
    ParticleSystemQuad* moving = make(true);
    for (int frame = 0; frame < 120; ++frame) {
        tick();
        // Compared on every frame, as a drift could even out by the end; the frame number is
        // printed on failure.
        ASSERT_EQ(still->getParticleCount(), moving->getParticleCount()) << frame;
    }
    // The spread shows in the positions: every particle within its emission box plus its path.
    bool spread = false;
    // One particle off the line x = 0 is enough to show that the motion settings took effect.
    for (const Vec2& at : moving->getParticlePositions()) spread = spread || at.x != 0.0f;
    EXPECT_TRUE(spread);
}
