// Find the difference: the spot tap box, the play area's fixed fit, particle shortcuts, the flying
// coins that fill its purse and the popups' open and close effects. No state of their own;
// engine-thread only.
#pragma once

#include <string>

#include "base/Types.h"

namespace ek {
class Node;
class ParticleSystemQuad;
class Sprite;
class SpriteFrame;
}  // namespace ek

// Whether `point` (in parent's space) lies in the spot's box, widened to at least 80 x 80 about the
// box's centre. A null spot never hits.
bool isTappedSpot(ek::Node* parent, ek::Node* spot, ek::Vec2 point);
// Scale (1024 / 1136, 768 / 640) at (-76, 74).
void ScalePosExactFitFD(ek::Node* node);
// Undoes that fit for a node under `reference`: scale (0.8 / its x scale, 1 / its y scale) at (61, -39).
void setObjectPosFD(ek::Node* reference, ek::Node* node);
ek::ParticleSystemQuad* AddParticleFD(ek::Node* parent, const std::string& file, ek::Vec2 position, bool stop,
                                      bool autoRemove, int z);
// The frame of a new MSSprite made from the file (for frame animations).
ek::SpriteFrame* getSpriteFrame2(const std::string& file);
// Six coins fly from `from`; the first to land adds `amount` to the purse.
void CoinEffectFD(ek::Node* parent, ek::Vec2 from, int amount);
// The node's scale s is set to 0; after `delay` seconds it grows back to s in 0.3 s (bounce-out).
void PopupItemOpenEffect(ek::Node* node, float delay);
// The popup stops its actions, takes anchor (0.5, 0.5) and plays "popup open close.mp3"; it grows to
// 1.1 in 0.05 s and shrinks to 0 in 0.15 s, then `owner` leaves its parent. The background turns
// transparent at once.
void PopupCloseEffect(ek::Node* popup, ek::Sprite* background, ek::Node* owner);
