/*
 * Checks the free sound functions by calling them and then reading the list of calls that the
 * audio engine has recorded. A typical test clears that list, calls a player and compares the
 * recorded file, arguments and id with the expected ones. The random players are tested in two
 * ways: over many draws for the set of files they reach, and with a fixed draw for the exact pick.
 * Sound lengths come from answers set in the Java bridge beforehand. The engine's list and the
 * bridge's list are separate, so clearing one leaves the counts of the other standing.
 */
#include "core/Sounds.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "audio/AudioEngine.h"
#include "core/Globals.h"
#include "jni/JavaBridge.h"
#include "platform/Seams.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "storage/FileUtils.h"

namespace {

const char* const kMedia = "org/stagekit/cpp/MediaManager";

class SoundsTest : public ektest::GameTest {
protected:
    ek::AudioEngine* audio() { return ek::AudioEngine::getInstance(); }
    // Installs a draw sequence for arc4random.
    void drawsFrom(std::vector<uint32_t> values) {
        // The list and the position sit behind shared pointers that the lambda captures by value,
        // so they outlive this call and every copy of the lambda moves the same position on.
        auto queue = std::make_shared<std::vector<uint32_t>>(std::move(values));
        auto next = std::make_shared<std::size_t>(0);
        // The position wraps at the end of the list, so a single value answers every later draw
        // with itself. The list must not be empty, because the modulo would then divide by zero.
        // The other three entries of the source are left empty.
        ek::Random::setSource({[queue, next] { return (*queue)[(*next)++ % queue->size()]; }, {}, {}, {}});
    }
};

// Several players share a file, such as TapSound and PickSound. The failure messages name just the
// file, so for a shared one look at both rows.
TEST_F(SoundsTest, EachEventPlaysItsFileOnceAtUnitPitchPanAndGain) {
    const struct {
        unsigned (*play)();
        const char* file;
    } players[] = {
        {TapSound, "common pick.mp3"},
        {PickSound, "common pick.mp3"},
        {PutSound, "common put.mp3"},
        {CommonPutSFX, "common put.mp3"},
        {TapMainPanelSound, "main panel tap.mp3"},
        {SoundMainPanelTap, "main panel tap.mp3"},
        {SoundSubPanelTap, "sub panel tap.mp3"},
        {PopupOpenSound, "window pop up open.mp3"},
        {PopupCloseSound, "window pop up close.mp3"},
        {LightOffSound, "Light Off.mp3"},
        {LightOnSound, "Light On.mp3"},
        {WirePlugInSound, "wire plug in.mp3"},
        {WirePlugOutSound, "wire plug out.mp3"},
        {PlugTapSound, "plug tap.mp3"},
        {WireJointSound, "common wire joint.mp3"},
        {CoverCloseTapSound, "cover close tap.mp3"},
        {CoverOpenTapSound, "cover open tap.mp3"},
        {TapButtonSound, "Other button.mp3"},
        {SoundPanelNextPrevious, "Other button.mp3"},
        {CommonTapSound, "common tap.mp3"},
        {PanelEntrySound, "panel entry.mp3"},
        {PanelExitSound, "panel exit.mp3"},
        {ToolEntrySound, "object entry.mp3"},
        {ToolExitSound, "object exit.mp3"},
        {PopupEntrySound, "flag popup in.mp3"},
        {PopupExitSound, "flag popup out.mp3"},
        {PopupItemSound, "flag popup out.mp3"},
        {PopupSubEntrySFX, "setting sub popup in.mp3"},
        {EntryMusic, "popup entry effect.mp3"},
        {PopupActivityOpenSFX, "activity popup open.mp3"},
        {PopupActivityCompleteSFX, "popup activity complete particle.mp3"},
        {CharacterTapSFX, "character tap.mp3"},
        {CharacterGiveStarSFX, "character give star.mp3"},
        {CharacterThinkingPopupSFX, "character thinking bubble.mp3"},
        {CharacterWriteNotesSFX, "writing taking note.mp3"},
        {CashCounterCollectTapSFX, "cash counter entre press.mp3"},
        {ToolCollectSFX, "tool collect.mp3"},
        {ToolGotoPanelSFX, "tool go to panel woosh.mp3"},
        {ToolSetinPanelSFX, "tool set in panel.mp3"},
        {ToolDeleteSFX, "delete tool.mp3"},
        {StarCollectSFX, "star collect.mp3"},
        {ProgressHeartRemoveSFX, "heart go from progress bar.mp3"},
        {ProgressHeartFillSFX, "progress bar HeartFill.mp3"},
        {CommonToolTapSFX, "after making injection set tap.mp3"},
    };
    for (const auto& p : players) {
        // Clearing in each round makes index 0 the call of the current row.
        audio()->clearCalls();
        const unsigned id = p.play();
        // A fatal check, since reading element 0 of an empty list below would be undefined
        // behaviour.
        ASSERT_EQ(audio()->getCalls().size(), 1u) << p.file;
        const ek::AudioCall& call = audio()->getCalls()[0];
        EXPECT_EQ(call.name, "playEffect") << p.file;
        EXPECT_EQ(call.file, p.file);
        // The engine records its arguments as floats, so a loop flag of false shows up as 0.0 in
        // the first place.
        EXPECT_EQ(call.args, (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}))
            << p.file << ": loop, pitch, pan, gain";
        // The player has to hand on the engine's own id, because callers can use it later to ask
        // about or stop this effect. Zero stands for "nothing was played".
        EXPECT_EQ(call.id, id);
        EXPECT_NE(id, 0u);
    }
    // The flag chooses between two files: true gives the main panel sound and false the sub panel
    // sound. The indexes follow the order of the two calls.
    audio()->clearCalls();
    PanelTapSound(true);
    PanelTapSound(false);
    EXPECT_EQ(audio()->getCalls()[0].file, "main panel tap.mp3");
    EXPECT_EQ(audio()->getCalls()[1].file, "sub panel tap.mp3");
}

// Neither the global switch nor a volume of zero stops a player from asking the engine and
// returning a real id. Code that wants silence can't rely on these functions to check the switch.
TEST_F(SoundsTest, PlayersIgnoreTheEffectSwitch) {
    effect = 0;
    audio()->setEffectsVolume(0.0f);
    EXPECT_NE(TapSound(), 0u);
    EXPECT_NE(playSFX("common tap.mp3"), 0u);
    EXPECT_EQ(audio()->countCalls("playEffect"), 2u);
}

TEST_F(SoundsTest, PlaySoundPlaysOnlyFilesItFinds) {
    const struct {
        const char* file;
        bool plays;
    } cases[] = {
        {"common pick.mp3", true},
        {"no such sound.mp3", false},
        {".mp3", false},  // four characters: not a name
        {"", false},
    };
    for (const auto& c : cases) {
        audio()->clearCalls();
        const unsigned id = playSound(c.file);
        // Id and call count are checked together: a rejected name must return 0 and must also
        // never reach the engine.
        EXPECT_EQ(id != 0u, c.plays) << '"' << c.file << '"';
        EXPECT_EQ(audio()->countCalls("playEffect"), c.plays ? 1u : 0u) << '"' << c.file << '"';
    }
    // The last row cleared the list and played nothing, so the last recorded effect can come from
    // this call alone.
    ButtonSound();
    EXPECT_EQ(audio()->lastCall("playEffect")->file, "ui tap.mp3");
}

TEST_F(SoundsTest, PlaySFXXTimesWithTheLengthFromJavaForFoundFilesOnly) {
    // The answer must be in place before the call, which fetches the length from Java. 1.75 has an
    // exact binary form, so it comes back unchanged.
    ek::JavaBridge::setFloatAnswer(kMedia, "getTotalDuration", 1.75f);
    EXPECT_FLOAT_EQ(playSFXX("common pick.mp3"), 1.75f);
    const auto asked = ek::JavaBridge::callsTo(kMedia, "getTotalDuration");
    ASSERT_EQ(asked.size(), 1u);
    // Java receives the resolved full path, not the bare file name that the caller passed.
    EXPECT_EQ(asked[0].args[0].asString(),
              ek::FileUtils::getInstance().fullPathForFilename("common pick.mp3"));

    audio()->clearCalls();
    // For a missing file the engine is still asked, but Java is not, and the length is 0. The
    // bridge count of 1 is left over from the first half, because clearing the audio calls does
    // not touch it.
    EXPECT_FLOAT_EQ(playSFXX("no such sound.mp3"), 0.0f);
    EXPECT_EQ(audio()->countCalls("playEffect", "no such sound.mp3"), 1u) << "still asked to play";
    EXPECT_EQ(ek::JavaBridge::callCount(kMedia, "getTotalDuration"), 1u);
}

TEST_F(SoundsTest, PlaySFXOnlyMeasures) {
    ek::JavaBridge::setFloatAnswer(kMedia, "getTotalDuration", 2.0f);
    // The third argument is added to the length: 2.0 from Java plus 0.5 gives 2.5. No effect is
    // started, even with true as the second argument.
    EXPECT_FLOAT_EQ(PlaySFX("common pick.mp3", true, 0.5f), 2.5f);
    EXPECT_EQ(audio()->countCalls("playEffect"), 0u);
}

TEST_F(SoundsTest, BackgroundMusicReplacesTheTrackAndLoops) {
    PlayBackGroundMusic("menu.mp3");
    PlayBackGroundMusic("play.mp3");
    EXPECT_EQ(audio()->getBackgroundMusicFile(), "play.mp3");
    EXPECT_TRUE(audio()->isBackgroundMusicLooping());
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    const auto& calls = audio()->getCalls();
    ASSERT_GE(calls.size(), 2u);
    // Counting from the end keeps the check independent of calls recorded earlier. The second
    // track must first stop the current one, so the stop stands just before the last call.
    EXPECT_EQ(calls[calls.size() - 2].name, "stopBackgroundMusic");
    EXPECT_EQ(calls[calls.size() - 2].args, std::vector<float>{0.0f}) << "the track is not released";
}

TEST_F(SoundsTest, RandomPlayersPickOnlyTheirFiles) {
    std::set<std::string> sparkles, taps;
    // With even draws, the chance that one of four files never turns up in 200 rounds is about 4
    // times 0.75 to the power of 200, which is practically zero.
    for (int i = 0; i < 200; ++i) {
        PlaySparkle();
        sparkles.insert(audio()->lastCall("playEffect")->file);
        PlayParticleSound();
        taps.insert(audio()->lastCall("playEffect")->file);
    }
    EXPECT_EQ(sparkles,
              (std::set<std::string>{"Sparkle 2.mp3", "Sparkle 3.mp3", "Sparkle 4.mp3", "Sparkle 5.mp3"}));
    EXPECT_EQ(taps, (std::set<std::string>{"tap sparkle 1.mp3", "tap sparkle 2.mp3", "tap sparkle 3.mp3",
                                           "tap sparkle 4.mp3"}));
}

TEST_F(SoundsTest, RandomPicksFollowTheDraw) {
    // One draw is reduced to the length of each list. The last row is 13 * 4 + 8 = 60: 60 % 4 = 0
    // gives the first sparkle and the first tap, while 60 % 13 = 8 gives the praise at index 8.
    // Changing the number or order of files in a list shifts these expectations.
    const struct {
        uint32_t draw;
        std::string sparkle, tap, praise;
    } cases[] = {
        {0, "Sparkle 2.mp3", "tap sparkle 1.mp3", "awesome.mp3"},
        {3, "Sparkle 5.mp3", "tap sparkle 4.mp3", "good one.mp3"},
        {12, "Sparkle 2.mp3", "tap sparkle 1.mp3", "wonderful.mp3"},
        {13 * 4 + 8, "Sparkle 2.mp3", "tap sparkle 1.mp3", "mind blowing.mp3"},
    };
    for (const auto& c : cases) {
        // A list of one value repeats, so all three players below see the same draw.
        drawsFrom({c.draw});
        PlaySparkle();
        EXPECT_EQ(audio()->lastCall("playEffect")->file, c.sparkle) << c.draw;
        PlayParticleSound();
        EXPECT_EQ(audio()->lastCall("playEffect")->file, c.tap) << c.draw;
        AppriciationVocal();
        EXPECT_EQ(audio()->lastCall("playEffect")->file, c.praise) << c.draw;
    }
}

// The order inside the praise function matters: stopping all effects after starting the praise
// would silence the praise as well.
TEST_F(SoundsTest, PraiseCutsOffEveryPlayingEffectFirst) {
    const unsigned tap = TapSound();
    const unsigned put = PutSound();
    const unsigned praise = AppriciationVocal();
    EXPECT_FALSE(audio()->isEffectActive(tap));
    EXPECT_FALSE(audio()->isEffectActive(put));
    EXPECT_TRUE(audio()->isEffectActive(praise));
    EXPECT_EQ(audio()->getActiveEffectCount(), 1u);
}

TEST_F(SoundsTest, SoundSpriteIsAddedOnceToTheRunningScene) {
    ek::Sprite* first = getSoundSprite();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), scene());
    EXPECT_EQ(first->getTag(), 987987987);
    EXPECT_EQ(first->getLocalZOrder(), 10);
    // A second call must find the existing sprite instead of adding another, hence the child count
    // of 1 below.
    EXPECT_EQ(getSoundSprite(), first);
    EXPECT_EQ(scene()->getChildrenCount(), 1u);

    // A fresh director has no running scene, so there is nothing to attach the sprite to and the
    // function returns null. The pointer in first is not used again after this.
    ek::Director::destroyInstance();
    ek::Director::getInstance();
    EXPECT_EQ(getSoundSprite(), nullptr);
}

}  // namespace
