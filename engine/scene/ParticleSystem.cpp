/*
 * Simulates an emitter of short-lived particles frame by frame and draws the living ones as plain
 * dots. Settings come from the setters or from a plist dictionary, and update() turns them into
 * particles: it emits, ages, moves and removes, in that order. The particles sit in one vector
 * kept in order of emission, which trimming and position queries rely on. Frame updates are
 * scheduled in onEnter and dropped in onExit.
 */
#include "scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/Log.h"
#include "scene/Create.h"
#include "storage/FileUtils.h"

namespace ek {

namespace {

// No effect of the game needs more; a file asking for billions would otherwise grow without end.
constexpr int kMaxParticles = 10000;

}  // namespace

ParticleSystem::ParticleSystem() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

// Resets the running state but leaves settings such as life, speed and emission rate as they were.
// initWithDictionary therefore calls it first and fills in the settings afterwards.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (!Node::init()) return false;
    setTotalParticles(numberOfParticles);
    _particles.clear();
    _active = true;
    _elapsed = 0.0f;
    _emitCounter = 0.0f;
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    const ValueMap dictionary = FileUtils::getInstance().getValueMapFromFile(plistFile);
    if (dictionary.empty()) {
        log("ParticleSystem: cannot read \"%s\"", plistFile.c_str());
        return false;
    }
    return initWithDictionary(dictionary);
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary) {
    // Every number is read finite and within a range no real effect leaves: a NaN falls back to the
    // default, anything else out of range is clamped, and one line names the fields that were.
    std::string clamped;
    // A missing or null entry gives the fallback silently and unchecked, so a computed fallback
    // must be bounded by the caller. NaN fails both comparisons, so it too reaches the lines that
    // record the key.
    auto number = [&](const char* key, float fallback, float low, float high) {
        const auto it = dictionary.find(key);
        if (it == dictionary.end() || it->second.isNull()) return fallback;
        const double v = it->second.asDouble();
        if (v >= low && v <= high) return static_cast<float>(v);
        clamped += clamped.empty() ? key : std::string(", ") + key;
        if (std::isnan(v)) return fallback;
        return v < low ? low : high;
    };
    constexpr float kFar = 1e6f;       // positions, speeds and sizes, in design units (a second)
    constexpr float kLong = 86400.0f;  // times, in seconds
    // Clamped before the cast, because converting a float too large for an int is undefined. A
    // fraction is cut off: 99.7 gives 99.
    const float maxParticles = number("maxParticles", 0.0f, 0.0f, static_cast<float>(kMaxParticles));
    if (!initWithTotalParticles(static_cast<int>(maxParticles))) return false;
    // The low bound is the endless marker itself, so -5 is clamped to -1 and means endless, as
    // does a missing key.
    _duration = number("duration", DURATION_INFINITY, DURATION_INFINITY, kLong);
    _life = number("particleLifespan", 0.0f, 0.0f, kLong);
    _lifeVar = number("particleLifespanVariance", 0.0f, -kLong, kLong);
    // This rate keeps a full system about level: 100 particles living 2 seconds give 50 a second.
    // A life of zero gives rate 0 instead of a division by zero, and the next line caps what a
    // tiny life would blow up.
    const float defaultRate = _life > 0.0f ? static_cast<float>(_totalParticles) / _life : 0.0f;
    setEmissionRate(number("emissionRate", std::min(defaultRate, kFar), 0.0f, kFar));
    _angle = number("angle", 0.0f, -kFar, kFar);
    _angleVar = number("angleVariance", 0.0f, -kFar, kFar);
    _speed = number("speed", 0.0f, -kFar, kFar);
    _speedVar = number("speedVariance", 0.0f, -kFar, kFar);
    _gravity = Vec2(number("gravityx", 0.0f, -kFar, kFar), number("gravityy", 0.0f, -kFar, kFar));
    // The fraction is dropped before the comparison, so 1.9 still selects RADIUS; every value that
    // does not truncate to 1 means GRAVITY.
    _mode = static_cast<int>(number("emitterType", 0.0f, -kFar, kFar)) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    _posVar = Vec2(number("sourcePositionVariancex", 0.0f, -kFar, kFar),
                   number("sourcePositionVariancey", 0.0f, -kFar, kFar));
    _startSize = number("startParticleSize", 0.0f, -kFar, kFar);
    // Without its own key the end size equals the start size, so this must be read after
    // _startSize.
    _endSize = number("finishParticleSize", _startSize, -kFar, kFar);
    switch (static_cast<int>(number("positionType", 0.0f, -kFar, kFar))) {
        case 1:
            _positionType = PositionType::RELATIVE;
            break;
        case 2:
            _positionType = PositionType::GROUPED;
            break;
        default:
            _positionType = PositionType::FREE;
            break;
    }
    const auto texture = dictionary.find("textureFileName");
    if (texture != dictionary.end()) _textureFile = texture->second.asString();
    setPosition(number("sourcePositionx", 0.0f, -kFar, kFar), number("sourcePositiony", 0.0f, -kFar, kFar));
    if (!clamped.empty()) log("ParticleSystem: values out of range were clamped: %s", clamped.c_str());
    return true;
}

// Lowering the total below the current count drops the particles at the back of the vector, which
// are the newest. A negative total becomes 0.
void ParticleSystem::setTotalParticles(int total) {
    _totalParticles = std::min(kMaxParticles, std::max(0, total));
    if (getParticleCount() > _totalParticles) _particles.resize(static_cast<std::size_t>(_totalParticles));
}

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    // Drops the saved-up emission time, so a later restart does not begin with particles owed from
    // before the stop.
    _emitCounter = 0.0f;
}

// The old particles are only marked here and leave in the next update. That update emits before it
// removes, so they still count towards the total while its new particles are made.
void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0.0f;
    for (Particle& p : _particles) p.timeToLive = 0.0f;
}

// The state must not be zero, since the shifts would then return zero for ever; from any other
// value they never reach it. The result is scaled from 0..1 to -1..1.
float ParticleSystem::random11(uint32_t& state) {
    // xorshift32: a private stream, so particles never disturb the game's random draws.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 4294967295.0f * 2.0f - 1.0f;
}

void ParticleSystem::emitOne() {
    Particle p;
    // A variance larger than the life could go negative: life 1, variance 2 and a draw of -0.8
    // give -0.6, which becomes 0. Such a particle is removed in the update that emitted it.
    p.life = std::max(0.0f, _life + _lifeVar * random11(_randomState));
    p.timeToLive = p.life;
    // Where it goes comes from a second stream, so lifetimes stay what they were without motion.
    p.position = Vec2(_posVar.x * random11(_motionState), _posVar.y * random11(_motionState));
    // Each particle takes four draws from the motion stream even when the variances are zero, so
    // changing a variance does not shift the draws of later particles. An angle of 90 with speed
    // 100 gives a velocity of about (0, 100).
    const float radians = (_angle + _angleVar * random11(_motionState)) * 3.14159265f / 180.0f;
    const float speed = _speed + _speedVar * random11(_motionState);
    p.velocity = Vec2(std::cos(radians) * speed, std::sin(radians) * speed);
    _particles.push_back(p);
}

std::vector<Vec2> ParticleSystem::getParticlePositions() const {
    std::vector<Vec2> out;
    out.reserve(_particles.size());
    for (const Particle& p : _particles) out.push_back(p.position);
    return out;
}

void ParticleSystem::drawOnCanvas(Canvas& canvas, const AffineTransform& nodeToCanvas) const {
    const Color4B colour(getDisplayedColor(), getDisplayedOpacity());
    for (const Particle& p : _particles) {
        // The dot is shifted by half its side to centre it: a particle at (10, 5) covers (8, 3) to
        // (12, 7) in node space, before the transform.
        canvas.fillRect(nodeToCanvas, Rect(p.position.x - 2.0f, p.position.y - 2.0f, 4.0f, 4.0f), colour,
                        BlendFunc::ALPHA_PREMULTIPLIED);
    }
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt) {
    if (_active) {
        // While the system is full the counter stands still, so time spent full does not build up
        // a burst.
        if (_emissionRate > 0.0f && getParticleCount() < _totalParticles) {
            // Despite its name this is the seconds between two particles: 20 a second give 0.05.
            const float rate = 1.0f / _emissionRate;
            _emitCounter = std::max(0.0f, _emitCounter + dt);
            const int room = _totalParticles - getParticleCount();
            // Compared in float: after a long frame the quotient may not fit an int.
            const float due = _emitCounter / rate;
            const int count = due >= static_cast<float>(room) ? room : static_cast<int>(due);
            for (int i = 0; i < count; ++i) emitOne();
            // The unused time is carried over, so the average rate holds at any frame length. At
            // 0.05 seconds a particle, a frame of 0.12 makes 2.4 due, emits 2 and keeps 0.02.
            _emitCounter -= rate * static_cast<float>(count);
        }
        _elapsed = std::max(0.0f, _elapsed + dt);
        // Checked after emission, so the frame that passes the duration still emits its share.
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    }

    const bool gravity = _mode == Mode::GRAVITY;
    for (Particle& p : _particles) {
        // Particles emitted above are aged by the whole dt as well, so one whose life is no longer
        // than the frame dies at once.
        p.timeToLive -= dt;
        if (gravity) {
            // Velocity changes first and the position uses the new value. From rest, gravity (0,
            // -100) and dt 0.1 give velocity (0, -10) and a move of (0, -1).
            p.velocity = p.velocity + _gravity * dt;
            p.position = p.position + p.velocity * dt;
        }
    }
    // remove_if keeps the survivors in their order, so the oldest stay in front.
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.timeToLive <= 0.0f; }),
                     _particles.end());

    // Runs after the removal above, so the system can leave in the same update in which its last
    // particle dies. Without a parent it stays as it is.
    if (!_active && _particles.empty() && _autoRemoveOnFinish && getParent()) {
        unscheduleUpdate();
        // Alive until the frame ends: this update is still running.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

ParticleSystemQuad* ParticleSystemQuad::create() {
    return createWithInit<ParticleSystemQuad>();
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    return createWithSetUp<ParticleSystemQuad>(
        [&](ParticleSystemQuad* p) { return p->initWithFile(plistFile); });
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    return createWithSetUp<ParticleSystemQuad>(
        [&](ParticleSystemQuad* p) { return p->initWithTotalParticles(numberOfParticles); });
}

}  // namespace ek
