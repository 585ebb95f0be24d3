/*
 * Appends music and effect calls to one call list and updates the flags and id sets that the query
 * methods read; no sound is produced. Music state is a file name plus playing and paused flags.
 * Effects are ids in an active set and a paused set, the second kept within the first. Length
 * lookups need no engine instance: they use a static table that is parsed from a text file on
 * first use and kept until destroyInstance.
 */
#include "audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "base/Log.h"
#include "storage/FileUtils.h"

namespace ek {

std::unique_ptr<AudioEngine> AudioEngine::s_instance;
std::unique_ptr<std::map<std::string, float>> AudioEngine::s_lengths;

namespace {

float clampVolume(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

std::string trim(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    const std::size_t last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

bool fileFound(const std::string& file) {
    return !file.empty() && !FileUtils::getInstance().fullPathForFilename(file).empty();
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!s_instance) s_instance.reset(new AudioEngine());
    return s_instance.get();
}

// Pointers from getInstance and lastCall dangle after this; the next getInstance builds a fresh
// engine whose effect ids start at 1 again. The length table is static, so it has to be dropped
// separately for the next lookup to read the file again.
void AudioEngine::destroyInstance() {
    s_instance.reset();
    s_lengths.reset();
}

void AudioEngine::record(const std::string& name, const std::string& file, std::vector<float> args,
                         unsigned id) {
    AudioCall call;
    call.name = name;
    call.file = file;
    call.args = std::move(args);
    call.id = id;
    // Looked up at call time, so a file that appears later does not change old entries.
    call.fileFound = fileFound(file);
    _calls.push_back(std::move(call));
}

// --- background music ---

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    record("preloadBackgroundMusic", file, {}, 0);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    record("playBackgroundMusic", file, {loop ? 1.0f : 0.0f}, 0);
    _musicFile = file;
    _musicLoop = loop;
    // An empty name still replaces the current track but leaves nothing playing.
    _musicPlaying = !file.empty();
    _musicPaused = false;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    // Recorded before the state changes, because releaseData clears the name that the entry
    // carries.
    record("stopBackgroundMusic", _musicFile, {releaseData ? 1.0f : 0.0f}, 0);
    _musicPlaying = false;
    _musicPaused = false;
    if (releaseData) _musicFile.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic", _musicFile, {}, 0);
    if (_musicPlaying) _musicPaused = true;
}

void AudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic", _musicFile, {}, 0);
    // Only lifts a pause: after a stop, _musicPlaying stays false and nothing restarts.
    _musicPaused = false;
}

void AudioEngine::rewindBackgroundMusic() { record("rewindBackgroundMusic", _musicFile, {}, 0); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampVolume(volume);
    // The entry holds the clamped value: a call with 1.5 is recorded as 1.
    record("setBackgroundMusicVolume", "", {_musicVolume}, 0);
}

// --- effects ---

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const unsigned id = _nextEffectId++;
    if (_nextEffectId == 0) _nextEffectId = 1;  // 0 stays "no sound" for callers
    _activeEffects.insert(id);
    record("playEffect", file, {loop ? 1.0f : 0.0f, pitch, pan, gain}, id);
    return id;
}

void AudioEngine::stopEffect(unsigned soundId) {
    record("stopEffect", "", {}, soundId);
    _activeEffects.erase(soundId);
    _pausedEffects.erase(soundId);
}

void AudioEngine::pauseEffect(unsigned soundId) {
    record("pauseEffect", "", {}, soundId);
    // The check keeps stopped and unknown ids out of the paused set.
    if (_activeEffects.count(soundId)) _pausedEffects.insert(soundId);
}

void AudioEngine::resumeEffect(unsigned soundId) {
    record("resumeEffect", "", {}, soundId);
    _pausedEffects.erase(soundId);
}

void AudioEngine::pauseAllEffects() {
    record("pauseAllEffects", "", {}, 0);
    // Copies the whole active set, so effects paused singly before this are not told apart and
    // resumeAllEffects resumes them too.
    _pausedEffects = _activeEffects;
}

void AudioEngine::resumeAllEffects() {
    record("resumeAllEffects", "", {}, 0);
    _pausedEffects.clear();
}

void AudioEngine::stopAllEffects() {
    record("stopAllEffects", "", {}, 0);
    _activeEffects.clear();
    _pausedEffects.clear();
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clampVolume(volume);
    record("setEffectsVolume", "", {_effectsVolume}, 0);
}

void AudioEngine::preloadEffect(const std::string& file) {
    record("preloadEffect", file, {}, 0);
    _preloaded.insert(file);
}

void AudioEngine::unloadEffect(const std::string& file) {
    record("unloadEffect", file, {}, 0);
    _preloaded.erase(file);
}

// --- the record ---

std::size_t AudioEngine::countCalls(const std::string& name, const std::string& file) const {
    return static_cast<std::size_t>(std::count_if(_calls.begin(), _calls.end(), [&](const AudioCall& c) {
        return c.name == name && (file.empty() || c.file == file);
    }));
}

// The pointer goes into the call vector: the next recorded call may reallocate it and clearCalls
// empties it, so read the entry before either.
const AudioCall* AudioEngine::lastCall(const std::string& name) const {
    for (auto it = _calls.rbegin(); it != _calls.rend(); ++it) {
        if (it->name == name) return &*it;
    }
    return nullptr;
}

// --- sound lengths ---

const std::map<std::string, float>& AudioEngine::lengthTable() {
    if (s_lengths) return *s_lengths;
    // Set before the file is read, so a missing or empty file is cached as an empty table and
    // logged once, not on every lookup.
    s_lengths.reset(new std::map<std::string, float>());
    const std::string text = FileUtils::getInstance().getStringFromFile("sounds/lengths.csv");
    if (text.empty()) {
        logTagged("AudioEngine", "no sound length table sounds/lengths.csv");
        return *s_lengths;
    }
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        const std::size_t hash = line.find('#');
        // Cuts from the first '#' anywhere in the line, so a listed file name cannot contain one.
        if (hash != std::string::npos) line.erase(hash);
        line = trim(line);
        if (line.empty()) continue;
        // Names may hold commas; the number is after the last one.
        const std::size_t comma = line.rfind(',');
        // "a,b.mp3, 2.5" gives the name "a,b.mp3" and the number "2.5"; without a comma both stay
        // empty and the line is rejected below.
        const std::string name = comma == std::string::npos ? std::string() : trim(line.substr(0, comma));
        const std::string number = comma == std::string::npos ? std::string() : trim(line.substr(comma + 1));
        char* end = nullptr;
        const float seconds = number.empty() ? 0.0f : std::strtof(number.c_str(), &end);
        // number.empty() must be tested before *end, which is still null when strtof did not run.
        // The *end test rejects trailing text as in "2.5s", and isfinite rejects the "inf" and
        // "nan" that strtof accepts.
        if (name.empty() || number.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0f) {
            if (!(lineNumber == 1 && name == "file")) {
                logTagged("AudioEngine", "sounds/lengths.csv line %d ignored", lineNumber);
            }
            continue;
        }
        (*s_lengths)[name] = seconds;
    }
    return *s_lengths;
}

float AudioEngine::getSoundFileLength(const std::string& file) {
    const std::map<std::string, float>& table = lengthTable();
    auto it = table.find(file);
    if (it == table.end()) {
        // "music/a.mp3" is retried as "a.mp3" only when the full name has no entry, so an entry
        // with a path wins.
        const std::size_t slash = file.find_last_of('/');
        if (slash != std::string::npos) it = table.find(file.substr(slash + 1));
    }
    return it == table.end() ? -1.0f : it->second;
}

}  // namespace ek
