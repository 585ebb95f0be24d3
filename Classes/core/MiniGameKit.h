// Mini-game kit: the fit of the mini games' 1136 x 640 layout into the 1024 x 768 design space,
// builders on MSSprite, an icon sizing rule, the video-button wobble and the mini games' coins.
//
// Builders add what they make to the parent they are given; a null parent gets nothing added (the
// node comes back autoreleased). Engine-thread only.
#pragma once

#include <string>

#include "base/Types.h"

namespace ek {
class Label;
class Node;
class SpriteFrame;
namespace ui {
class Button;
}
}  // namespace ek

class MSSprite;
class SC9Sprite;

// --- layout ---
// Scale (1024 / 1136, 768 / 640) at (-56, 64).
void ScalePosExactFit(ek::Node* layer);
// Undoes that fit for one node inside it: scale (0.8 / ref's x scale, 1 / ref's y scale) at (61, -54).
void setObjectPos(ek::Node* ref, ek::Node* node);
bool isPlayareaAdjustForBannerAds();

// --- builders ---
// At (x, y); inside a layer the sprite's recorded scale is set to 1.
MSSprite* createSprite2(ek::Node* parent, const std::string& file, float x, float y);
MSSprite* createSprite2(ek::Node* parent, const std::string& file, ek::Vec2 position, int tag, int z);
MSSprite* createTPSprite(ek::Node* parent, const std::string& file, ek::Vec2 position);
MSSprite* createTPSprite(ek::Node* parent, const std::string& file, ek::Vec2 position, int z);
// The cached frame of that name, else the frame of a new MSSprite made from it.
ek::SpriteFrame* getSpriteFrame(const std::string& name);
// Normal, pressed and disabled picture: the file when one is found, else the sprite frame.
void loadTextureButtonTP(ek::ui::Button* button, const std::string& name);
ek::Label* createLabelMini(ek::Node* parent, const std::string& text, const std::string& font, float x,
                           float y, float size, ek::Color3B colour, int tag);
// Black outline 1 and a shadow (0, 0, 0, 150) offset (0, -1); a null label is ignored.
void setButtonLabelOutline(ek::Label* label);

// --- sizing: the node's longer side becomes `size` units (a node without size is left alone) ---
void AdjustScale1(ek::ui::Button* node, float size);
void AdjustScale1(SC9Sprite* node, float size);
void AdjustScale1(MSSprite*& node, float size);

// --- effects and coins ---
// A forever wobble with a pause of 1 to 1.5 s drawn once; nothing for a node already running an action.
void addVideoButtonEffect(ek::Node* button);
int getCoin();
void INCCoin(int amount);
void showFullAdWithoutLoading(std::string placement);
