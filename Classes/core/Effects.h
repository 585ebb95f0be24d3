// Effects: the shared tap, pulse, popup, tool, particle and flying-reward effects.
//
// Each effect builds an action sequence and runs it on the node it is given, so it pauses, resumes
// and ends with that node and keeps no bookkeeping of its own; every function returns at once and
// does nothing for a null node. Durations are seconds; scales are absolute unless the comment says
// "from the current scale". The tap effects play no sound (callers pair them with one of Sounds.h).
//
// Tags other code relies on: action tag 5556 on the pulses of the ScaleInOutEffect family (the
// delayed ScaleInOutEffect does nothing while one runs) and 5555 on ToolBackToPositionEffect; node
// tag 555 on the particle system of the five-argument AddParticle and 8998898 on AddParticle2's.
// The popup entry remembers each node's opacity in ActionMAP (Globals.h) before fading it in.
#pragma once

#include <string>

#include "base/Types.h"

namespace ek {
class Node;
class Sprite;
class ParticleSystemQuad;
}  // namespace ek

constexpr int kPulseActionTag = 5556;
constexpr int kToolBackActionTag = 5555;
constexpr int kParticleTag = 555;
constexpr int kParticle2Tag = 8998898;
// A z argument that keeps z 10 in the five-argument AddParticle and in AddParticle2.
constexpr int kKeepParticleZ = -10;

// --- tap feedback ---
// Squash to (1.2, 0.9), (0.85, 1.0), (1, 1), 0.15 s each; runs beside whatever else the node does.
void TapEffect(ek::Node* node);
// From the current scale; nothing while the node runs any action.
void TapEffect2(ek::Node* node);
void TapEffectWithScale(ek::Node* node, float scale);
void ItemEffect1(ek::Node* node);
// From the current scale, 0.2 s a step; without end when `forever`.
void JellyEffect(ek::Node* node, bool forever);
void JellyEffect(ek::Node* node, float step, float delay);
void BouncingJelly(ek::Sprite* sprite, float step, float delay);
void JellyEffectWithScale(ek::Node* node, float step, float delay, float scale);
void TapEffectWrong(ek::Node* node);
// "wrong put.mp3" and a head shake of `times` left-right moves.
void Wrong_Tap(ek::Node* node, int times);

// --- pulses ---
void TapContinuesEffects(ek::Node* node);
void ScaleInOutEffect(ek::Node* node);
void ScaleInOutEffect1(ek::Node* node);
void ScaleInOutEffectOnce(ek::Node* node);
void ScaleInOutEffectOnce1(ek::Node* node);
// After `delay`, a few pulses from the current scale; untagged, and nothing while a tagged pulse runs.
void ScaleInOutEffect(ek::Node* node, float delay);
void ContinuesScaleInOut(ek::Node* node);

// --- popups ---
// Fade-and-pop entry; returns 0.3, the length of the pop.
float NEW_popupEnter(ek::Node* popup, ek::Node* background);
// Hides the popup and removes the container 0.4 s later; returns 0.3 (0 when popup or container is null).
float NEW_popupExit(ek::Node* popup, ek::Node* background, ek::Node* container);
void ExitPopups(ek::Node* node, float duration);
// The two halves of the entry fade: remember each opacity and clear it; fade back to it.
void setChildOpacityZero(ek::Node* node);
void ActionAllChild(ek::Node* node, float duration);
void PopupItemEffect(ek::Node* node, float step, float delay, bool sound);
void PopupItemEffectWithScale(ek::Node* node, float step, float delay, bool sound, float scale);

// --- tool moves ---
void ToolEntry(float delay, ek::Node* node, const ek::Vec2& target, bool sound);
void ToolEntryWithSound(float delay, ek::Node* node, const ek::Vec2& target);
void ToolExit(float delay, ek::Node* node, const ek::Vec2& target, bool sound);
void ToolEntryWithScale(float delay, ek::Node* node);
void ToolExitWithScale(float delay, ek::Node* node);
void ToolBackToPositionEffect(ek::Node* node, const ek::Vec2& position);

// --- particles ---
// Null (nothing added) when the file does not load or the parent is null.
ek::ParticleSystemQuad* AddParticle(ek::Node* parent, const char* file, const ek::Vec2& position,
                                    bool stopAtOnce, bool autoRemove, int z);
// "ToolApplyParticle.plist" at z 1000, removing itself; "ToolApplyParticle.mp3" when `sound`.
ek::ParticleSystemQuad* AddParticle(ek::Node* parent, const ek::Vec2& position, bool sound);
void AddParticleWithDelay(ek::Node* parent, const ek::Vec2& position, float delay, bool sound);
// Always plays "popup activity complete particle.mp3"; an empty system stands in for a missing file.
ek::ParticleSystemQuad* AddParticle(const std::string& file, ek::Node* parent, const ek::Vec2& position,
                                    int z, bool autoRemove);
ek::ParticleSystemQuad* AddParticle2(const std::string& file, ek::Node* parent, const ek::Vec2& position,
                                     int z, bool autoRemove);
void PlayParticle(ek::Node* parent, const std::string& file, const ek::Vec2& position);
void PlayParticlePhaseComplete(ek::Node* parent);
void PlayParticleToolComplete(ek::Node* parent, const ek::Vec2& position);
void AddPhaseCompletedParticle(ek::Node* parent);

// --- flying rewards ---
// A heart flies from `from` to `to`, then `target` shows.
void Star_Particle(ek::Node* parent, float delay, const ek::Vec2& from, const ek::Vec2& to, ek::Node* target,
                   int z);
// A star flies from `from` to `to`, then `target` (a tick sign) pops in.
void AddRightSignWithParticle(ek::Node* parent, float delay, const ek::Vec2& from, const ek::Vec2& to,
                              ek::Node* target, int z);

// --- overlays ---
// After `delay`, a 1.5 s loading overlay on the parent; it removes itself.
void AddLoadingScreen(ek::Node* parent, float delay);
void RemoveLoadingScreen(ek::Node* parent);
// The dark strip behind a banner ad: black at opacity 150, window-wide, 160 high.
void ShowBlackAdsBanner(ek::Node* parent);
