/*
 * Turns game events into one-shot effects: the event functions name a fixed file or draw one at
 * random and pass it to the local play helper, the single place where an effect reaches the audio
 * engine. playSound puts a length and existence check in front of that helper, and ButtonSound
 * goes through it, while the one-line players call play directly. Background music takes its own
 * path, stopping the old track before the new one starts. Nothing is kept here between calls; the
 * one lasting object is a tagged sprite that lives in the running scene.
 */
#include "core/Sounds.h"

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/demoClass.h"
#include "platform/Seams.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "storage/FileUtils.h"

namespace {

// Serves both the lookup and the insertion in getSoundSprite, so a second call on the same scene
// finds the first call's sprite.
const int kSoundSpriteTag = 987987987;

const char* const kPraiseWords[] = {
    "awesome.mp3",    "fantastic.mp3", "favourite.mp3", "good one.mp3",     "gorgeous.mp3",
    "impressive.mp3", "love it.mp3",   "lovely.mp3",    "mind blowing.mp3", "so different.mp3",
    "super cool.mp3", "unique.mp3",    "wonderful.mp3",
};
// Derived from the array, 13 now, so a name added to the list joins the draw without another edit.
const unsigned kPraiseCount = sizeof(kPraiseWords) / sizeof(kPraiseWords[0]);

// Loop is off; the three floats are pitch, pan and gain. The engine's effect id goes back to the
// caller unchanged.
unsigned play(const std::string& file) {
    return ek::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

bool found(const std::string& file) {
    return ek::FileUtils::getInstance().isFileExist(file);
}

}  // namespace

unsigned TapSound() {
    return play("common pick.mp3");
}

unsigned playSFX(const std::string& file) {
    return play(file);
}

unsigned playSound(const std::string& file) {
    // The length test comes first, so a bare ".mp3" (4 characters) is refused without asking the
    // file loader, while "a.mp3" (5) goes on to the lookup.
    if (file.size() <= 4 || !found(file)) return 0;
    return play(file);
}

unsigned ButtonSound() {
    return playSound("ui tap.mp3");
}

float playSFXX(const std::string& file) {
    // Playing does not depend on the lookup below; a file that is not found just makes the
    // returned length 0.
    play(file);
    return found(file) ? demoClass::GetSoundDuration(file.c_str()) : 0.0f;
}

float PlaySFX(const std::string& file, bool, float extra) {
    return demoClass::GetSoundDuration(file.c_str()) + extra;
}

void PlayBackGroundMusic(const std::string& file) {
    ek::AudioEngine* audio = ek::AudioEngine::getInstance();
    audio->stopBackgroundMusic(false);
    audio->playBackgroundMusic(file, true);
}

// The sprite belongs to the scene it was added to, so after a scene change the next call makes a
// new one. Fetch it again instead of keeping the pointer.
ek::Sprite* getSoundSprite() {
    ek::Scene* scene = ek::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    if (auto* sprite = scene->getChildByTag<ek::Sprite*>(kSoundSpriteTag)) return sprite;
    ek::Sprite* sprite = ek::Sprite::create();
    if (!sprite) return nullptr;
    scene->addChild(sprite, 10, kSoundSpriteTag);
    return sprite;
}

void Appriciation() {}

float PlayVocal(float, const std::string&, bool) {
    return 0.0f;
}

void StopVocal(int) {}

void playSFXContinue(const std::string&, ek::Node*) {}

// The remainder is 0 to 3 and the offset 2: a draw of 7 gives 7 % 4 = 3, hence "Sparkle 5.mp3".
unsigned PlaySparkle() {
    return play(ek::formatString("Sparkle %u.mp3", 2u + ek::Random::arc4random() % 4u));
}

// The mask keeps the low two bits, 0 to 3: a draw of 6 gives 2, plus 1 is "tap sparkle 3.mp3".
unsigned PlayParticleSound() {
    return play(ek::formatString("tap sparkle %u.mp3", (ek::Random::arc4random() & 3u) + 1u));
}

unsigned AppriciationVocal() {
    // Stopping comes before playing; the other way round would cut off the praise word just
    // started.
    ek::AudioEngine::getInstance()->stopAllEffects();
    return play(kPraiseWords[ek::Random::arc4random() % kPraiseCount]);
}

unsigned PickSound() {
    return play("common pick.mp3");
}
unsigned PutSound() {
    return play("common put.mp3");
}
unsigned CommonPutSFX() {
    return play("common put.mp3");
}
unsigned TapMainPanelSound() {
    return play("main panel tap.mp3");
}
unsigned SoundMainPanelTap() {
    return play("main panel tap.mp3");
}
unsigned SoundSubPanelTap() {
    return play("sub panel tap.mp3");
}
unsigned PanelTapSound(bool mainPanel) {
    return play(mainPanel ? "main panel tap.mp3" : "sub panel tap.mp3");
}
unsigned PopupOpenSound() {
    return play("window pop up open.mp3");
}
unsigned PopupCloseSound() {
    return play("window pop up close.mp3");
}
unsigned LightOffSound() {
    return play("Light Off.mp3");
}
unsigned LightOnSound() {
    return play("Light On.mp3");
}
unsigned WirePlugInSound() {
    return play("wire plug in.mp3");
}
unsigned WirePlugOutSound() {
    return play("wire plug out.mp3");
}
unsigned PlugTapSound() {
    return play("plug tap.mp3");
}
unsigned WireJointSound() {
    return play("common wire joint.mp3");
}
unsigned CoverCloseTapSound() {
    return play("cover close tap.mp3");
}
unsigned CoverOpenTapSound() {
    return play("cover open tap.mp3");
}
unsigned TapButtonSound() {
    return play("Other button.mp3");
}
unsigned SoundPanelNextPrevious() {
    return play("Other button.mp3");
}
unsigned CommonTapSound() {
    return play("common tap.mp3");
}
unsigned PanelEntrySound() {
    return play("panel entry.mp3");
}
unsigned PanelExitSound() {
    return play("panel exit.mp3");
}
unsigned ToolEntrySound() {
    return play("object entry.mp3");
}
unsigned ToolExitSound() {
    return play("object exit.mp3");
}
unsigned PopupEntrySound() {
    return play("flag popup in.mp3");
}
unsigned PopupExitSound() {
    return play("flag popup out.mp3");
}
// Shares its file with PopupExitSound, so replacing that file changes both sounds.
unsigned PopupItemSound() {
    return play("flag popup out.mp3");
}
unsigned PopupSubEntrySFX() {
    return play("setting sub popup in.mp3");
}
unsigned EntryMusic() {
    return play("popup entry effect.mp3");
}
unsigned PopupActivityOpenSFX() {
    return play("activity popup open.mp3");
}
unsigned PopupActivityCompleteSFX() {
    return play("popup activity complete particle.mp3");
}
unsigned CharacterTapSFX() {
    return play("character tap.mp3");
}
unsigned CharacterGiveStarSFX() {
    return play("character give star.mp3");
}
unsigned CharacterThinkingPopupSFX() {
    return play("character thinking bubble.mp3");
}
unsigned CharacterWriteNotesSFX() {
    return play("writing taking note.mp3");
}
unsigned CashCounterCollectTapSFX() {
    return play("cash counter entre press.mp3");
}
unsigned ToolCollectSFX() {
    return play("tool collect.mp3");
}
unsigned ToolGotoPanelSFX() {
    return play("tool go to panel woosh.mp3");
}
unsigned ToolSetinPanelSFX() {
    return play("tool set in panel.mp3");
}
unsigned ToolDeleteSFX() {
    return play("delete tool.mp3");
}
unsigned StarCollectSFX() {
    return play("star collect.mp3");
}
unsigned ProgressHeartRemoveSFX() {
    return play("heart go from progress bar.mp3");
}
unsigned ProgressHeartFillSFX() {
    return play("progress bar HeartFill.mp3");
}
unsigned CommonToolTapSFX() {
    return play("after making injection set tap.mp3");
}
