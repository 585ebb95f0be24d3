// ParticleSystem and ParticleSystemQuad: emitters of short-lived particles.
//
// Headless, a system simulates how many particles live, for how long and where they go. The
// simulation runs in the node's per-frame update, so it advances only while the system is in the
// running scene and not paused, and is the same on every run (its random numbers come from a
// generator of its own with a fixed seed, not from the game's random sources).
//
// Each update(dt), in this order:
//   1. while active: emission at `emission rate` particles a second, up to the total particle
//      count; then the elapsed time grows by dt and, when a duration is set (not DURATION_INFINITY)
//      and the elapsed time has passed it, the system stops emitting (stopSystem);
//   2. every particle's time to live shrinks by dt; in GRAVITY mode its velocity grows by gravity x
//      dt and its position by velocity x dt (RADIUS mode leaves it where it was emitted); particles
//      at 0 or below die. A particle lives life + lifeVar x r seconds, r uniform in [-1, 1], never
//      less than 0; it starts at (posVar.x x r, posVar.y x r) in the system's space, moving at speed
//      + speedVar x r along angle + angleVar x r degrees (0 to the right, counter-clockwise), each r
//      a fresh draw of a second stream, so lifetimes do not depend on the motion settings;
//   3. when the system is no longer active, has no particle left and auto-remove is on, it removes
//      itself from its parent (with clean-up).
// stopSystem ends emission (living particles run out); resetSystem restarts emission from elapsed 0
// and lets the living particles die on the next update.
//
// create(plist) reads the common keys of the particle plist format: maxParticles, duration,
// particleLifespan(Variance), emissionRate (default maxParticles / particleLifespan), angle(Variance),
// speed(Variance), gravityx/y, emitterType, sourcePositionx/y (the node's position),
// sourcePositionVariancex/y, startParticleSize, finishParticleSize, positionType and textureFileName.
// Numbers are read finite and within sane ranges (a NaN gives the default, other values out of range
// are clamped, with one log line); no system holds more than 10000 particles, whatever it is given.
// A file that is missing or not a plist gives null and a log line. create() is an empty system of
// 150 particles: emission rate 0 and duration 0, so it stops on its first update.
// The position type says how emitted particles follow a moving system (FREE: they stay where they
// were emitted; RELATIVE: they follow the parent; GROUPED: they move with the system); it is kept for
// callers and the host, and changes neither the counts nor the positions, which are always in the
// system's own space (as GROUPED).
//
// Drawing (the software rasteriser, render/Canvas.h): every living particle is a 4 x 4 dot centred
// on its position, in the displayed colour at the displayed opacity; particle pictures, colours and
// sizes are not drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Types.h"
#include "render/Canvas.h"
#include "scene/Node.h"
#include "storage/Value.h"

namespace ek {

class ParticleSystem : public Node, public CanvasDrawable {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };
    enum class Mode { GRAVITY, RADIUS };
    static constexpr float DURATION_INFINITY = -1.0f;

    ParticleSystem();
    bool init() override { return initWithTotalParticles(150); }
    virtual bool initWithTotalParticles(int numberOfParticles);
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const ValueMap& dictionary);

    // --- running ---
    void stopSystem();
    void resetSystem();
    bool isActive() const { return _active; }
    bool isFull() const { return getParticleCount() >= _totalParticles; }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    // Where the living particles are, in the system's space, in the order they were emitted.
    std::vector<Vec2> getParticlePositions() const;
    float getElapsed() const { return _elapsed; }
    void setAutoRemoveOnFinish(bool on) { _autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // --- settings ---
    void setTotalParticles(int total);
    int getTotalParticles() const { return _totalParticles; }
    void setDuration(float duration) { _duration = duration; }
    float getDuration() const { return _duration; }
    void setEmissionRate(float rate) { _emissionRate = rate > 0.0f ? rate : 0.0f; }
    float getEmissionRate() const { return _emissionRate; }
    void setLife(float life) { _life = life; }
    float getLife() const { return _life; }
    void setLifeVar(float lifeVar) { _lifeVar = lifeVar; }
    float getLifeVar() const { return _lifeVar; }
    void setAngle(float degrees) { _angle = degrees; }
    float getAngle() const { return _angle; }
    void setAngleVar(float degrees) { _angleVar = degrees; }
    float getAngleVar() const { return _angleVar; }
    void setSpeed(float speed) { _speed = speed; }
    float getSpeed() const { return _speed; }
    void setSpeedVar(float speedVar) { _speedVar = speedVar; }
    float getSpeedVar() const { return _speedVar; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    const Vec2& getGravity() const { return _gravity; }
    void setPosVar(const Vec2& posVar) { _posVar = posVar; }
    const Vec2& getPosVar() const { return _posVar; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSize() const { return _startSize; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSize() const { return _endSize; }
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    void setEmitterMode(Mode mode) { _mode = mode; }
    Mode getEmitterMode() const { return _mode; }
    const std::string& getTextureFileName() const { return _textureFile; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void drawOnCanvas(Canvas& canvas, const AffineTransform& nodeToCanvas) const override;

private:
    struct Particle {
        float timeToLive = 0.0f;
        float life = 0.0f;
        Vec2 position;
        Vec2 velocity;
    };
    void emitOne();
    static float random11(uint32_t& state);

    std::vector<Particle> _particles;  // the living ones
    int _totalParticles = 0;
    bool _active = true;
    float _elapsed = 0.0f;
    float _emitCounter = 0.0f;
    bool _autoRemoveOnFinish = false;
    float _duration = 0.0f;
    float _emissionRate = 0.0f;
    float _life = 0.0f;
    float _lifeVar = 0.0f;
    float _angle = 0.0f;
    float _angleVar = 0.0f;
    float _speed = 0.0f;
    float _speedVar = 0.0f;
    Vec2 _gravity;
    Vec2 _posVar;
    float _startSize = 0.0f;
    float _endSize = 0.0f;
    PositionType _positionType = PositionType::FREE;
    Mode _mode = Mode::GRAVITY;
    std::string _textureFile;
    uint32_t _randomState = 0x2545F491u;
    uint32_t _motionState = 0x9E3779B9u;
};

class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create();
    // Null (and a log line) when the file is missing or not a particle plist.
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);
};

}  // namespace ek
