#include "scene/ParticleSystem.h"

#include <algorithm>

#include "base/Log.h"
#include "scene/Create.h"
#include "storage/FileUtils.h"

namespace ek {

ParticleSystem::ParticleSystem() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (!Node::init()) return false;
    setTotalParticles(numberOfParticles);
    _timeToLive.clear();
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
    auto number = [&](const char* key, float fallback) {
        const auto it = dictionary.find(key);
        return it == dictionary.end() || it->second.isNull() ? fallback : it->second.asFloat();
    };
    if (!initWithTotalParticles(static_cast<int>(number("maxParticles", 0.0f)))) return false;
    _duration = number("duration", DURATION_INFINITY);
    _life = std::max(0.0f, number("particleLifespan", 0.0f));
    _lifeVar = number("particleLifespanVariance", 0.0f);
    const float defaultRate = _life > 0.0f ? static_cast<float>(_totalParticles) / _life : 0.0f;
    setEmissionRate(number("emissionRate", defaultRate));
    _angle = number("angle", 0.0f);
    _angleVar = number("angleVariance", 0.0f);
    _speed = number("speed", 0.0f);
    _speedVar = number("speedVariance", 0.0f);
    _gravity = Vec2(number("gravityx", 0.0f), number("gravityy", 0.0f));
    _mode = static_cast<int>(number("emitterType", 0.0f)) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    _posVar = Vec2(number("sourcePositionVariancex", 0.0f), number("sourcePositionVariancey", 0.0f));
    _startSize = number("startParticleSize", 0.0f);
    _endSize = number("finishParticleSize", _startSize);
    switch (static_cast<int>(number("positionType", 0.0f))) {
        case 1: _positionType = PositionType::RELATIVE; break;
        case 2: _positionType = PositionType::GROUPED; break;
        default: _positionType = PositionType::FREE; break;
    }
    const auto texture = dictionary.find("textureFileName");
    if (texture != dictionary.end()) _textureFile = texture->second.asString();
    setPosition(number("sourcePositionx", 0.0f), number("sourcePositiony", 0.0f));
    return true;
}

void ParticleSystem::setTotalParticles(int total) {
    _totalParticles = std::max(0, total);
    if (getParticleCount() > _totalParticles) _timeToLive.resize(static_cast<std::size_t>(_totalParticles));
}

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0.0f;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0.0f;
    for (float& ttl : _timeToLive) ttl = 0.0f;
}

float ParticleSystem::random11() {
    // xorshift32: a private stream, so particles never disturb the game's random draws.
    _randomState ^= _randomState << 13;
    _randomState ^= _randomState >> 17;
    _randomState ^= _randomState << 5;
    return static_cast<float>(_randomState) / 4294967295.0f * 2.0f - 1.0f;
}

void ParticleSystem::emitOne() { _timeToLive.push_back(std::max(0.0f, _life + _lifeVar * random11())); }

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
        if (_emissionRate > 0.0f && getParticleCount() < _totalParticles) {
            const float rate = 1.0f / _emissionRate;
            _emitCounter = std::max(0.0f, _emitCounter + dt);
            const int room = _totalParticles - getParticleCount();
            const int count = std::min(room, static_cast<int>(_emitCounter / rate));
            for (int i = 0; i < count; ++i) emitOne();
            _emitCounter -= rate * static_cast<float>(count);
        }
        _elapsed = std::max(0.0f, _elapsed + dt);
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    }

    for (float& ttl : _timeToLive) ttl -= dt;
    _timeToLive.erase(std::remove_if(_timeToLive.begin(), _timeToLive.end(), [](float ttl) { return ttl <= 0.0f; }),
                      _timeToLive.end());

    if (!_active && _timeToLive.empty() && _autoRemoveOnFinish && getParent()) {
        unscheduleUpdate();
        // Alive until the frame ends: this update is still running.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

ParticleSystemQuad* ParticleSystemQuad::create() { return createWithInit<ParticleSystemQuad>(); }

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    return createWithSetUp<ParticleSystemQuad>([&](ParticleSystemQuad* p) { return p->initWithFile(plistFile); });
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    return createWithSetUp<ParticleSystemQuad>(
        [&](ParticleSystemQuad* p) { return p->initWithTotalParticles(numberOfParticles); });
}

}  // namespace ek
