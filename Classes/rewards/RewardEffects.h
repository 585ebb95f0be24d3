// Reward fly-ins and the label form the reward popups share.
//
// A fly-in puts ten icons on `parent` at z 10000, hidden, at `from`; icon k waits k steps, shows,
// plays "star collect.mp3" when k is 1, moves in 0.2 s to its counter's fly-to point and removes
// itself. The fly-to points are read in the parent's space, so the parent should be a full-screen
// layer at the origin. A fly-in credits nothing: every caller credits the balance itself.
//
// Engine-thread only.
#pragma once

#include <string>

#include "base/Types.h"
#include "scene/Label.h"

namespace ek {
class Node;
}

// "SpinWheelDiamond.png" every 0.1 s to DiamondDestination.
void addDimaondEffect(ek::Node* parent, ek::Vec2 from);
// "SingleCoin.png" every 0.1 s to CoinDestination.
void addCoinEffect(ek::Node* parent, ek::Vec2 from);
// "StoreToys0.png" at scale 0.4 every 0.05 s to ToyDestination.
void addToysEffect(ek::Node* parent, ek::Vec2 from);

// CreateLabel centred both ways and shrunk to its box, z 0, tag -1.
ek::Label* addRewardLabel(ek::Node* parent, const std::string& text, const std::string& font, float size,
                          ek::Vec2 position, ek::Size box, ek::Color4B colour);
