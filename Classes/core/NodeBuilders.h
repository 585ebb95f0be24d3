// Node builders: sprites, labels and buttons made, placed, dressed and added in one call, and four
// small geometry readers.
//
// The label policy lives here: createLabelTTF shows MultiLanguage(text) in the game's TTF font, and
// as soon as the language is not English (LanguageID != 0) labels are drawn with the system font
// SystemFontName instead; createLabelSystemFONT always uses the system font; CreateLabel shows its
// text untranslated. No builder sets an anchor (nodes keep their centre), an outline or a shadow.
//
// Ownership: a node added to its parent is owned by it; with a null parent the node comes back
// autoreleased for the caller to add. A sprite whose picture cannot be loaded is not made: the
// builder returns null and adds nothing. Buttons and labels are always made (a missing picture or
// font leaves that picture out, or falls back to the system font).
//
// Engine-thread only.
#pragma once

#include <string>

#include "base/Types.h"
#include "scene/Label.h"

namespace ek {
class Node;
class Sprite;
class Texture2D;
namespace ui {
class Button;
}
}  // namespace ek

// --- sprites (plain file loads, no sprite-frame lookup) ---
ek::Sprite* createSprite(ek::Node* parent, ek::Texture2D* texture, float x, float y, int z);
ek::Sprite* createSprite(ek::Node* parent, const std::string& file, float x, float y);
ek::Sprite* createSprite(ek::Node* parent, const std::string& file, ek::Vec2 position);
ek::Sprite* createSprite(ek::Node* parent, const std::string& file, ek::Vec2 position, int z);
ek::Sprite* createSprite(ek::Node* parent, const std::string& file, float x, float y, int z);
// Added first, then placed, then given z unless z is -64 (which leaves the z-order alone).
ek::Sprite* createSprite(const std::string& file, ek::Vec2 position, ek::Node* parent, int z);

// The background at the window's centre: the wide picture when one is named and isIphone5 is set,
// else the first picture at scale 1.
ek::Sprite* createBackground(ek::Node* parent, const char* file, const char* wideFile);

// The small video badge "CMN_AdIconPanel.png" at z 1000, tag 24262830.
ek::Sprite* createVideoBTN(ek::Node* parent, ek::Vec2 position, float scale);

// A button whose three pictures are `name`: the file on the search paths, else the file of that name
// in the writable folder, else the sprite frame of that name. Not added to any parent.
ek::ui::Button* createButtonTP(const std::string& name);

// --- labels ---
// The font argument is ignored: every such label asks for the game's TTF font.
ek::Label* createLabelTTF(ek::Node* parent, const std::string& text, const std::string& font, int size,
                          ek::Vec2 dimensions, ek::Vec2 position, ek::Color4B colour, float lineSpacing);
// System font SystemFontName at min(size, 44); the font and the last argument are ignored.
ek::Label* createLabelSystemFONT(ek::Node* parent, const std::string& text, const std::string& font, int size,
                                 ek::Vec2 dimensions, ek::Vec2 position, ek::Color4B colour, float unused);
// The text as passed; TTF `font` for English, else the system font "Arial Rounded MT Bold".
ek::Label* CreateLabel(ek::Node* parent, const std::string& text, const std::string& font, float size,
                       ek::Vec2 position, ek::Size dimensions, ek::Color4B colour, int z, int tag,
                       ek::TextHAlignment hAlign, ek::TextVAlignment vAlign, ek::Label::Overflow overflow);

// Upper-cases the ASCII letters of an English label's text; other languages keep their case.
void StringConvertToUpperCase(ek::Label* label);

// `format` filled with `value`, as a string the caller owns.
std::string getFormatedString(const char* format, int value);

// --- geometry ---
// The node's position in world coordinates; (100000, 100000) for a null node, like a parked one.
ek::Vec2 getCenterPoint(ek::Node* node);
// Corners and middle of the node's bounding box (parent space); (100000, 100000) for a null node.
ek::Vec2 getMinPoint(ek::Node* node);
ek::Vec2 getMidPoint(ek::Node* node);
ek::Vec2 getMaxPoint(ek::Node* node);
// The middle of the node's content box, in its own space.
ek::Vec2 centreOf(const ek::Node* node);

// A sprite of `file`, or an empty one when the file is missing, placed and added to `parent` at `z`.
ek::Sprite* placeSprite(ek::Node* parent, const std::string& file, ek::Vec2 position, int z);
