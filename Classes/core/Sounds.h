// Sound players: one free function per game event, plus a few generic players taking a file name.
//
// Every player hands its file to the audio engine as a one-shot effect at pitch 1, pan 0 and gain 1
// and returns the engine's effect id (callers may ignore it). None of them tests the `effect`
// switch: muting is the engine's effects volume, which the foreground routine and the pause and
// settings screens set. playSound is the one gate: it plays only a name longer than four characters
// that the file loader finds, and returns 0 otherwise. Engine thread only.
#pragma once

#include <string>

namespace ek {
class Node;
class Sprite;
}  // namespace ek

// --- generic players ---
unsigned TapSound();
unsigned playSFX(const std::string& file);
unsigned playSound(const std::string& file);
unsigned ButtonSound();
// Plays the file, then returns its length in seconds from the Java part (0 when the file is not found).
float playSFXX(const std::string& file);
// Plays nothing: the file's length from the Java part plus `extra`.
float PlaySFX(const std::string& file, bool ignored, float extra);
// Replaces the background music with `file`, looping.
void PlayBackGroundMusic(const std::string& file);
// The running scene's helper node for sound actions (tag 987987987), added on first use; null
// without a running scene.
ek::Sprite* getSoundSprite();
void Appriciation();
float PlayVocal(float delay, const std::string& file, bool loop);
void StopVocal(int id);
void playSFXContinue(const std::string& file, ek::Node* node);

// --- random players ---
unsigned PlaySparkle();        // "Sparkle 2.mp3" .. "Sparkle 5.mp3"
unsigned PlayParticleSound();  // "tap sparkle 1.mp3" .. "tap sparkle 4.mp3"
unsigned AppriciationVocal();  // stops every effect, then one of thirteen praise words

// --- one-line players ---
unsigned PickSound();
unsigned PutSound();
unsigned CommonPutSFX();
unsigned TapMainPanelSound();
unsigned SoundMainPanelTap();
unsigned SoundSubPanelTap();
unsigned PanelTapSound(bool mainPanel);
unsigned PopupOpenSound();
unsigned PopupCloseSound();
unsigned LightOffSound();
unsigned LightOnSound();
unsigned WirePlugInSound();
unsigned WirePlugOutSound();
unsigned PlugTapSound();
unsigned WireJointSound();
unsigned CoverCloseTapSound();
unsigned CoverOpenTapSound();
unsigned TapButtonSound();
unsigned SoundPanelNextPrevious();
unsigned CommonTapSound();
unsigned PanelEntrySound();
unsigned PanelExitSound();
unsigned ToolEntrySound();
unsigned ToolExitSound();
unsigned PopupEntrySound();
unsigned PopupExitSound();
unsigned PopupItemSound();
unsigned PopupSubEntrySFX();
unsigned EntryMusic();
unsigned PopupActivityOpenSFX();
unsigned PopupActivityCompleteSFX();
unsigned CharacterTapSFX();
unsigned CharacterGiveStarSFX();
unsigned CharacterThinkingPopupSFX();
unsigned CharacterWriteNotesSFX();
unsigned CashCounterCollectTapSFX();
unsigned ToolCollectSFX();
unsigned ToolGotoPanelSFX();
unsigned ToolSetinPanelSFX();
unsigned ToolDeleteSFX();
unsigned StarCollectSFX();
unsigned ProgressHeartRemoveSFX();
unsigned ProgressHeartFillSFX();
unsigned CommonToolTapSFX();
