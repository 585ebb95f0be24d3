// Find the difference: the spot tap box, the play area's fixed fit, particle shortcuts and the flying
// coins that fill its purse. No state of their own; engine-thread only.
#pragma once

#include <string>

#include "base/Types.h"

namespace ek {
class Node;
class ParticleSystemQuad;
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
