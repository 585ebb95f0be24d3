#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineFixture.h"
#include "scene/ParticleSystem.h"
#include "storage/FileUtils.h"
#include "storage/Value.h"

using namespace ek;

namespace {

class ParticleTest : public ektest::EngineTest {
protected:
    // 20 particles a second, each living 0.5 s, for `duration` seconds.
    ParticleSystemQuad* makeSystem(float duration, bool autoRemove) {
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

TEST_F(ParticleTest, AFiniteSystemStopsAndRemovesItselfOnceItsLastParticleDied) {
    WeakPtr<ParticleSystemQuad> p = makeSystem(1.0f, true);
    advance(0.5f);
    EXPECT_TRUE(p->isActive());
    EXPECT_NEAR(p->getParticleCount(), 10, 1);
    advance(0.55f);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), scene());
    advance(0.5f);
    EXPECT_FALSE(p);
}

TEST_F(ParticleTest, WithoutAutoRemoveAFinishedSystemStays) {
    ParticleSystemQuad* p = makeSystem(1.0f, false);
    advance(3.0f);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), scene());
}

TEST_F(ParticleTest, AnEndlessSystemKeepsASteadyCount) {
    ParticleSystemQuad* p = makeSystem(ParticleSystem::DURATION_INFINITY, true);
    advance(10.0f);
    EXPECT_TRUE(p->isActive());
    EXPECT_NEAR(p->getParticleCount(), 10, 1);  // rate x life
    EXPECT_EQ(p->getParent(), scene());
}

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
    tick();
    ASSERT_TRUE(p);
    EXPECT_GT(p->getParticleCount(), 0);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    EXPECT_FLOAT_EQ(p->getElapsed(), 0.0f);
    tick();  // the old particles die at once; new ones start coming
    EXPECT_LE(p->getParticleCount(), 1);
    advance(0.5f);
    EXPECT_NEAR(p->getParticleCount(), 10, 1);

    // Stopped for good: gone once the last particle died.
    p->stopSystem();
    advance(0.6f);
    EXPECT_FALSE(p);
}

TEST_F(ParticleTest, AnEmptySystemWithAutoRemoveGoesOnItsFirstUpdate) {
    WeakPtr<ParticleSystemQuad> p = ParticleSystemQuad::create();
    p->setAutoRemoveOnFinish(true);
    scene()->addChild(p.get());
    EXPECT_EQ(p->getTotalParticles(), 150);
    tick();
    EXPECT_FALSE(p);
}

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
    advance(5.0f);
    EXPECT_EQ(p->getParticleCount(), count);
    EXPECT_TRUE(p->isActive());
}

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
    advance(0.25f);
    EXPECT_GT(p->getParticleCount(), 30);
    advance(0.3f);
    EXPECT_FALSE(weak);
}

TEST_F(ParticleTest, AMissingOrBrokenFileGivesNullAndALogLine) {
    EXPECT_EQ(ParticleSystemQuad::create("NoSuchParticle.plist"), nullptr);
    EXPECT_TRUE(logged("ParticleSystem: cannot read \"NoSuchParticle.plist\""));
    const std::string broken = writableDir() + "Broken.plist";
    ASSERT_TRUE(FileUtils::getInstance().writeStringToFile("<plist><dict><key>max", broken));
    EXPECT_EQ(ParticleSystemQuad::create(broken), nullptr);
}

// maxParticles 1e10, emissionRate 1e30 and NaN types converted to int out of range, and maxParticles 2e9
// with a high rate grew to 2 GiB within 30 frames.
TEST_F(ParticleTest, OutOfRangeFileValuesAreClampedAndTheCountIsCapped) {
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
        m["particleLifespan"] = Value(100.0);
        const std::size_t before = logLines().size();
        ParticleSystemQuad* p = ParticleSystemQuad::createWithTotalParticles(0);
        ASSERT_TRUE(p->initWithDictionary(m));
        EXPECT_GE(p->getTotalParticles(), 0);
        EXPECT_LE(p->getTotalParticles(), 10000);
        EXPECT_TRUE(std::isfinite(p->getDuration()));
        ASSERT_EQ(logLines().size(), before + 1);
        for (const char* key : {"maxParticles", "emissionRate", "duration"}) {
            EXPECT_NE(logLines().back().find(key), std::string::npos) << logLines().back();
        }
        scene()->addChild(p);
        advance(0.5f);
        EXPECT_LE(p->getParticleCount(), 10000);
        p->removeFromParent();
    }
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
