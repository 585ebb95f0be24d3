/*
 * Drives the AudioEngine singleton and checks it through its own records: each test makes calls,
 * then reads back ids, effect and music state, volumes and the call log. The fixture replaces the
 * singleton before each test, so counts and ids start from nothing. The last two tests turn to the
 * static length lookup, first against the project's table and then against one written into the
 * writable directory. That second table has to be in the search path before the first lookup of
 * its test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "audio/AudioEngine.h"
#include "storage/FileUtils.h"

using namespace ek;

namespace {

class AudioTest : public ektest::EngineTest {
protected:
    void SetUp() override {
        ektest::EngineTest::SetUp();
        // Dropping the old instance first gives the test an empty log, full volumes and ids that
        // start again at 1. Without it the exact call counts below would include the calls of
        // earlier tests.
        AudioEngine::destroyInstance();
        audio = AudioEngine::getInstance();
    }
    // Not owned here. After destroyInstance a test has to take a new pointer from getInstance, as
    // DestroyInstanceStartsAfresh does.
    AudioEngine* audio = nullptr;
};

TEST_F(AudioTest, EffectsGetFreshIdsAndEveryCallIsRecorded) {
    const unsigned tap = audio->playEffect("common pick.mp3");
    const unsigned loop = audio->playEffect("shower.mp3", true, 1.5f, -0.25f, 0.5f);
    const unsigned missing = audio->playEffect("no such sound.mp3");
    EXPECT_NE(tap, 0u);
    EXPECT_LT(tap, loop);
    EXPECT_LT(loop, missing);  // a missing file still gets an id; the record says it was not found

    const std::vector<AudioCall>& calls = audio->getCalls();
    // An ASSERT, because the lines below index calls[0] to calls[2] and must not run on a shorter
    // log.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "playEffect");
    EXPECT_EQ(calls[0].file, "common pick.mp3");
    EXPECT_EQ(calls[0].args, (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}));  // loop, pitch, pan, gain
    EXPECT_EQ(calls[0].id, tap);
    // The loop flag is stored as a float, true as 1.0. All four values are exact in binary, so
    // comparing the vectors with == is sound.
    EXPECT_EQ(calls[1].args, (std::vector<float>{1.0f, 1.5f, -0.25f, 0.5f}));
    EXPECT_EQ(calls[1].id, loop);
    EXPECT_FALSE(calls[2].fileFound);
    EXPECT_EQ(audio->countCalls("playEffect"), 3u);
    EXPECT_EQ(audio->countCalls("playEffect", "shower.mp3"), 1u);
    // lastCall gives a null pointer for a name that was not recorded, as the stopEffect check
    // below shows, so it is tested before it is dereferenced.
    ASSERT_NE(audio->lastCall("playEffect"), nullptr);
    EXPECT_EQ(audio->lastCall("playEffect")->id, missing);
    EXPECT_EQ(audio->lastCall("stopEffect"), nullptr);
}

TEST_F(AudioTest, StopPauseAndResumeActOnTheIdsGiven) {
    const unsigned a = audio->playEffect("a.mp3");
    const unsigned b = audio->playEffect("b.mp3", true);
    audio->stopEffect(a);
    EXPECT_FALSE(audio->isEffectActive(a));
    EXPECT_TRUE(audio->isEffectActive(b));
    EXPECT_EQ(audio->lastCall("stopEffect")->id, a);
    audio->stopEffect(9999);  // unknown: ignored, still recorded
    // Two effects were started and one was stopped. The unknown id 9999 took nothing away, so one
    // is left.
    EXPECT_EQ(audio->getActiveEffectCount(), 1u);

    audio->pauseEffect(b);
    EXPECT_TRUE(audio->isEffectPaused(b));
    audio->resumeEffect(b);
    EXPECT_FALSE(audio->isEffectPaused(b));

    const unsigned c = audio->playEffect("c.mp3");
    audio->pauseAllEffects();
    EXPECT_TRUE(audio->isEffectPaused(b));
    EXPECT_TRUE(audio->isEffectPaused(c));
    audio->resumeAllEffects();
    EXPECT_FALSE(audio->isEffectPaused(c));
    audio->stopAllEffects();
    EXPECT_EQ(audio->getActiveEffectCount(), 0u);

    // The whole log in call order. It has two stopEffect entries, the second for the unknown id,
    // and none for queries such as isEffectPaused or getActiveEffectCount, which leave no record.
    const std::vector<std::string> expected = {"playEffect",  "playEffect",      "stopEffect",       "stopEffect",
                                               "pauseEffect", "resumeEffect",    "playEffect",       "pauseAllEffects",
                                               "resumeAllEffects", "stopAllEffects"};
    std::vector<std::string> names;
    for (const AudioCall& call : audio->getCalls()) names.push_back(call.name);
    EXPECT_EQ(names, expected);
}

TEST_F(AudioTest, BackgroundMusicStateAndVolumes) {
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("play area music.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isBackgroundMusicLooping());
    EXPECT_EQ(audio->getBackgroundMusicFile(), "play area music.mp3");
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicFile(), "play area music.mp3");  // kept unless released
    // Passing true also forgets the file name, which the plain stop above kept.
    audio->stopBackgroundMusic(true);
    EXPECT_EQ(audio->getBackgroundMusicFile(), "");
    // Resuming a stopped track does not start it.
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->playBackgroundMusic("StartStorySound_1.mp3");
    EXPECT_FALSE(audio->isBackgroundMusicLooping());
    // Music records a single argument, the loop flag, which is false when left out.
    EXPECT_EQ(audio->lastCall("playBackgroundMusic")->args, std::vector<float>{0.0f});

    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    // Volumes are clamped to 0..1: 2.0 becomes 1.0 and -1.0 becomes 0.0, while a tiny 0.0001 must
    // survive and not be rounded down to silence.
    const struct {
        float in, out;
    } volumes[] = {{0.0001f, 0.0001f}, {0.0f, 0.0f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {0.5f, 0.5f}};
    for (const auto& v : volumes) {
        audio->setEffectsVolume(v.in);
        audio->setBackgroundMusicVolume(v.in);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), v.out) << v.in;
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), v.out) << v.in;
        // The log holds the clamped value, not the one passed in: setting 2.0 is recorded as 1.0.
        EXPECT_FLOAT_EQ(audio->lastCall("setEffectsVolume")->args.at(0), v.out);
    }
    // Muting is the volume's business: effects still get ids.
    audio->setEffectsVolume(0.0f);
    EXPECT_NE(audio->playEffect("common pick.mp3"), 0u);
}

TEST_F(AudioTest, DestroyInstanceStartsAfresh) {
    audio->playEffect("a.mp3");
    // Moves the volume off its default, so that reading 1.0 from the new instance proves a reset.
    audio->setEffectsVolume(0.0f);
    AudioEngine::destroyInstance();
    AudioEngine* fresh = AudioEngine::getInstance();
    EXPECT_TRUE(fresh->getCalls().empty());
    EXPECT_FLOAT_EQ(fresh->getEffectsVolume(), 1.0f);
    EXPECT_EQ(fresh->playEffect("a.mp3"), 1u);
}

TEST_F(AudioTest, SoundLengthsComeFromTheProjectTable) {
    EXPECT_FLOAT_EQ(AudioEngine::getSoundFileLength("common pick.mp3"), 0.5f);
    EXPECT_GT(AudioEngine::getSoundFileLength("hand rub.mp3"), 0.0f);
    // The Java part is handed full paths.
    const std::string fullPath = std::string(GAME_RESOURCES_DIR) + "/sounds/common pick.mp3";
    // A full path and the bare file name must lead to the same table entry.
    EXPECT_FLOAT_EQ(AudioEngine::getSoundFileLength(fullPath), 0.5f);
    // -1 stands for an unknown length, for an unlisted name as well as for an empty one.
    EXPECT_FLOAT_EQ(AudioEngine::getSoundFileLength("no such sound.mp3"), -1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getSoundFileLength(""), -1.0f);
}

TEST_F(AudioTest, SoundLengthTableFormatAndAMissingTable) {
    FileUtils& files = FileUtils::getInstance();
    ASSERT_TRUE(files.createDirectory(writableDir() + "sounds"));
    // Each row exercises one parsing rule. The number follows the last comma, so "comma, in
    // name.mp3,3.5" gives the name "comma, in name.mp3" and 3.5 seconds. Spaces around both fields
    // and a trailing # comment are dropped, and 1e40 is refused because a float ends near 3.4e38.
    ASSERT_TRUE(
        files.writeStringToFile("file,seconds\n"
                                "# comment line\n"
                                "a.mp3,1.25\n"
                                "  spaced name.mp3 , 2 # trailing comment\n"
                                "comma, in name.mp3,3.5\n"
                                "broken.mp3,abc\n"
                                "negative.mp3,-1\n"
                                "no number.mp3\n"
                                "infinite.mp3,inf\n"
                                "not a number.mp3,nan\n"
                                "too long for a float.mp3,1e40\n",
                                writableDir() + "sounds/lengths.csv"));
    files.addSearchPath(writableDir(), true);
    EXPECT_FLOAT_EQ(AudioEngine::getSoundFileLength("a.mp3"), 1.25f);
    EXPECT_FLOAT_EQ(AudioEngine::getSoundFileLength("spaced name.mp3"), 2.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getSoundFileLength("comma, in name.mp3"), 3.5f);
    // "file" is in the list to show that the header row is not taken for an entry.
    for (const char* ignored : {"broken.mp3", "negative.mp3", "no number.mp3", "file", "infinite.mp3",
                                "not a number.mp3", "too long for a float.mp3"}) {
        EXPECT_FLOAT_EQ(AudioEngine::getSoundFileLength(ignored), -1.0f) << ignored;
    }
    EXPECT_TRUE(logged("line 6 ignored"));
    EXPECT_TRUE(logged("line 9 ignored"));
    EXPECT_TRUE(logged("line 10 ignored"));
    EXPECT_FALSE(logged("line 1 ignored"));

    // Without any table every file is unknown, and nothing fails.
    AudioEngine::destroyInstance();
    // With no search paths and a root folder that was not created, no lookup can reach the table
    // written above or the project's own.
    files.setSearchPaths({});
    files.setDefaultResourceRootPath(writableDir() + "nowhere");
    EXPECT_FLOAT_EQ(AudioEngine::getSoundFileLength("a.mp3"), -1.0f);
    EXPECT_TRUE(logged("no sound length table"));
}

}  // namespace
