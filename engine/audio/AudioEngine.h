// Audio: one background music track and fire-and-forget sound effects.
//
// Headless stand-in: nothing is decoded or played. Every call is appended to a record list (call
// name, file, numeric arguments, the id it returned) that tests read; the state a caller can query
// (music playing or paused, volumes) is kept as a player would keep it.
//
// Music: playBackgroundMusic starts a track (replacing the current one), stop / pause / resume act
// on it; isBackgroundMusicPlaying is true from play until stop, and false while paused.
// Effects: playEffect returns a new id (1, 2, 3, ...; never 0) for every call, also for a file that
// the search paths do not find (the record notes it: a device player fails later, out of sight).
// stopEffect, pauseEffect and resumeEffect take such an id; unknown ids are ignored. Volumes are
// clamped to 0..1 and start at 1. A non-looping effect counts as active until it is stopped, as
// there is no clock for its end here.
//
// Sound lengths: getSoundFileLength(file) reads the table "sounds/lengths.csv" (through the search
// paths; lines "file name,seconds", '#' starts a comment, a first line "file,seconds" is a header;
// a length must be a finite number, not negative).
// The file is matched by its name as given, then by its last path component, so a full path works
// too. Unknown files and a missing table give -1.
//
// Engine-thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ek {

struct AudioCall {
    std::string name;         // the method, e.g. "playEffect"
    std::string file;         // "" for calls without a file
    std::vector<float> args;  // the numeric arguments in call order (bools as 0 / 1)
    unsigned id = 0;          // the effect id returned or acted on; 0 when none
    bool fileFound = false;   // the file exists on the search paths (calls with a file only)
};

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Forgets every call, id, volume and the length table (tests).
    static void destroyInstance();

    // --- background music ---
    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    // The track stays loaded unless releaseData is set.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return _musicPlaying && !_musicPaused; }
    bool willPlayBackgroundMusic() const { return true; }
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);
    const std::string& getBackgroundMusicFile() const { return _musicFile; }
    bool isBackgroundMusicLooping() const { return _musicLoop; }

    // --- effects ---
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned soundId);
    void pauseEffect(unsigned soundId);
    void resumeEffect(unsigned soundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    float getEffectsVolume() const { return _effectsVolume; }
    void setEffectsVolume(float volume);
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // Started and not yet stopped (paused ones included).
    bool isEffectActive(unsigned soundId) const { return _activeEffects.count(soundId) != 0; }
    bool isEffectPaused(unsigned soundId) const { return _pausedEffects.count(soundId) != 0; }
    std::size_t getActiveEffectCount() const { return _activeEffects.size(); }

    // --- the record ---
    const std::vector<AudioCall>& getCalls() const { return _calls; }
    void clearCalls() { _calls.clear(); }
    // Calls of that name (and of that file, when one is given).
    std::size_t countCalls(const std::string& name, const std::string& file = std::string()) const;
    // The last call of that name, or null.
    const AudioCall* lastCall(const std::string& name) const;

    // --- sound lengths ---
    static float getSoundFileLength(const std::string& file);

private:
    AudioEngine() = default;
    void record(const std::string& name, const std::string& file, std::vector<float> args, unsigned id);
    static const std::map<std::string, float>& lengthTable();

    std::vector<AudioCall> _calls;
    std::string _musicFile;
    bool _musicLoop = false;
    bool _musicPlaying = false;
    bool _musicPaused = false;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    unsigned _nextEffectId = 1;
    std::set<unsigned> _activeEffects;
    std::set<unsigned> _pausedEffects;
    std::set<std::string> _preloaded;
    static std::unique_ptr<AudioEngine> s_instance;
    static std::unique_ptr<std::map<std::string, float>> s_lengths;
};

}  // namespace ek
