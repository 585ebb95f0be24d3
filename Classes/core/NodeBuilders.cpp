/*
 * Builds sprites and labels by one pattern: create the node, return null at once if that failed,
 * then dress it and attach it when a parent was given. The createSprite overloads that take the
 * parent first and a file name all go through spriteAt, and createLabelTTF and
 * createLabelSystemFONT share placeShrinkingLabel, so a change in either helper reaches all its
 * callers. Label builders read the globals LanguageID and SystemFontName at the moment of the
 * call, so labels already made keep their look when those change. The geometry readers at the end
 * only query a node and change nothing.
 */
#include "core/NodeBuilders.h"

#include "base/Log.h"
#include "core/Globals.h"
#include "core/MultiLanguage.h"
#include "scene/Director.h"
#include "scene/Sprite.h"
#include "storage/FileUtils.h"
#include "ui/Button.h"

namespace {

const char* const kTTFFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
const char* const kLabelSystemFont = "Arial Rounded MT Bold";
constexpr int kSystemFontMaxSize = 44;
const char* const kVideoBadge = "CMN_AdIconPanel.png";
constexpr int kVideoBadgeZ = 1000;
constexpr int kVideoBadgeTag = 24262830;
// A marker, not a depth: a sprite cannot be given z-order -64 through the overload that tests for
// it.
constexpr int kKeepZOrder = -64;
// Lies far outside any ordinary window, so a null node yields a point that position tests will
// normally miss.
const ek::Vec2 kParkedPoint(100000.0f, 100000.0f);

// The z reaches the sprite only through addChild, so with a null parent it is dropped and the
// caller has to give it when adding the sprite.
ek::Sprite* spriteAt(ek::Node* parent, const std::string& file, const ek::Vec2& position, int z) {
    ek::Sprite* sprite = ek::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    if (parent) parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

ek::Sprite* createSprite(ek::Node* parent, ek::Texture2D* texture, float x, float y, int z) {
    ek::Sprite* sprite = ek::Sprite::createWithTexture(texture);
    if (!sprite) return nullptr;
    if (parent) parent->addChild(sprite);
    // Set on the sprite itself, so unlike in spriteAt the z is kept even when there is no parent.
    sprite->setLocalZOrder(z);
    sprite->setPosition(x, y);
    return sprite;
}

ek::Sprite* createSprite(ek::Node* parent, const std::string& file, float x, float y) {
    return spriteAt(parent, file, ek::Vec2(x, y), 0);
}

ek::Sprite* createSprite(ek::Node* parent, const std::string& file, ek::Vec2 position) {
    return spriteAt(parent, file, position, 0);
}

ek::Sprite* createSprite(ek::Node* parent, const std::string& file, ek::Vec2 position, int z) {
    return spriteAt(parent, file, position, z);
}

ek::Sprite* createSprite(ek::Node* parent, const std::string& file, float x, float y, int z) {
    return spriteAt(parent, file, ek::Vec2(x, y), z);
}

ek::Sprite* createSprite(const std::string& file, ek::Vec2 position, ek::Node* parent, int z) {
    ek::Sprite* sprite = ek::Sprite::create(file);
    if (!sprite) return nullptr;
    if (parent) parent->addChild(sprite);
    sprite->setPosition(position);
    if (z != kKeepZOrder) sprite->setLocalZOrder(z);
    return sprite;
}

ek::Sprite* createBackground(ek::Node* parent, const char* file, const char* wideFile) {
    ek::Sprite* sprite = nullptr;
    // The choice is made before loading: once the wide picture is chosen, a failed load returns
    // null and `file` is not tried.
    if (wideFile && *wideFile && isIphone5) {
        sprite = ek::Sprite::create(wideFile);
    } else if (file) {
        sprite = ek::Sprite::create(file);
        if (sprite) sprite->setScale(1.0f, 1.0f);
    }
    if (!sprite) return nullptr;
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    // This point is in the parent's space, so the picture is centred on screen only if the
    // parent's origin is the window's. A 768 x 1024 window gives (384, 512).
    sprite->setPosition(win.width / 2, win.height / 2);
    if (parent) parent->addChild(sprite);
    return sprite;
}

ek::Sprite* createVideoBTN(ek::Node* parent, ek::Vec2 position, float scale) {
    ek::Sprite* badge = ek::Sprite::create(kVideoBadge);
    if (!badge) return nullptr;
    if (parent) parent->addChild(badge, kVideoBadgeZ);
    badge->setTag(kVideoBadgeTag);
    badge->setPosition(position);
    badge->setScale(scale);
    return badge;
}

ek::ui::Button* createButtonTP(const std::string& name) {
    ek::FileUtils& files = ek::FileUtils::getInstance();
    // The search paths come first, so a file found there wins over one of the same name in the
    // writable folder.
    if (files.isFileExist(name)) {
        return ek::ui::Button::create(name, name, name, ek::ui::TextureResType::LOCAL);
    }
    const std::string written = files.getWritablePath() + name;
    // With an empty name `written` would be just the folder's own path, which must not be taken
    // for a picture.
    if (!name.empty() && files.isFileExist(written)) {
        return ek::ui::Button::create(written, written, written, ek::ui::TextureResType::LOCAL);
    }
    // Reached without any check that the frame exists; the name is simply handed on as a
    // sprite-frame name.
    return ek::ui::Button::create(name, name, name, ek::ui::TextureResType::PLIST);
}

namespace {
// The box, centring and colour that both label builders give, then the parent.
void placeShrinkingLabel(ek::Label* label, ek::Node* parent, const ek::Vec2& dimensions,
                         const ek::Vec2& position, const ek::Color4B& colour) {
    // The box has to be set for SHRINK to have something to fit the text into. The label must not
    // be null; both callers test it first.
    label->setDimensions(dimensions.x, dimensions.y);
    label->setOverflow(ek::Label::Overflow::SHRINK);
    label->setPosition(position);
    label->setTextColor(colour);
    label->setAlignment(ek::TextHAlignment::CENTER, ek::TextVAlignment::CENTER);
    if (parent) parent->addChild(label);
}
}  // namespace

ek::Label* createLabelTTF(ek::Node* parent, const std::string& text, const std::string& /*font*/, int size,
                          ek::Vec2 dimensions, ek::Vec2 position, ek::Color4B colour, float lineSpacing) {
    const float points = static_cast<float>(size);
    ek::Label* label = ek::Label::createWithTTF(MultiLanguage(text), kTTFFont, points, ek::Size::ZERO,
                                                ek::TextHAlignment::LEFT, ek::TextVAlignment::TOP);
    if (!label) return nullptr;
    // The label starts as a TTF one in every language and is switched here to the system font at
    // the same point size.
    if (LanguageID != 0) {
        label->setSystemFontName(SystemFontName);
        label->setSystemFontSize(points);
    }
    placeShrinkingLabel(label, parent, dimensions, position, colour);
    // Applied only while the label still uses the TTF font; in other languages the argument has no
    // effect.
    if (LanguageID == 0) label->setLineSpacing(lineSpacing);
    return label;
}

ek::Label* createLabelSystemFONT(ek::Node* parent, const std::string& text, const std::string& /*font*/,
                                 int size, ek::Vec2 dimensions, ek::Vec2 position, ek::Color4B colour,
                                 float /*unused*/) {
    // A requested 60 becomes 44, while 30 stays 30.
    const int points = size < kSystemFontMaxSize ? size : kSystemFontMaxSize;
    ek::Label* label =
        ek::Label::createWithSystemFont(MultiLanguage(text), SystemFontName, static_cast<float>(points));
    if (!label) return nullptr;
    placeShrinkingLabel(label, parent, dimensions, position, colour);
    return label;
}

// Alignment and overflow come from the caller here, not from placeShrinkingLabel. The z and tag
// are passed only to addChild, so both are lost when the parent is null.
ek::Label* CreateLabel(ek::Node* parent, const std::string& text, const std::string& font, float size,
                       ek::Vec2 position, ek::Size dimensions, ek::Color4B colour, int z, int tag,
                       ek::TextHAlignment hAlign, ek::TextVAlignment vAlign, ek::Label::Overflow overflow) {
    ek::Label* label = nullptr;
    if (LanguageID == 0) {
        label = ek::Label::createWithTTF(text, font, size);
    } else {
        label = ek::Label::createWithSystemFont(text, kLabelSystemFont, size);
        if (label) label->setSystemFontName(kLabelSystemFont);
    }
    if (!label) return nullptr;
    label->setPosition(position);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setTextColor(colour);
    label->setHorizontalAlignment(hAlign);
    label->setVerticalAlignment(vAlign);
    label->setOverflow(overflow);
    if (parent) parent->addChild(label, z, tag);
    return label;
}

// Works on the text the label holds now, so call it after the text is set; a later setString
// brings its own case back.
void StringConvertToUpperCase(ek::Label* label) {
    if (!label || LanguageID != 0 || label->getString().empty()) return;
    std::string text = label->getString();
    for (char& c : text) {
        // Only bytes from 'a' to 'z' change, so the bytes of multi-byte UTF-8 characters pass
        // through intact. For example 'q' is 113, and 113 - 97 + 65 = 81, which is 'Q'.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    label->setString(text);
}

// The caller owns the result, so it outlives the frame, unlike a pointer into a pooled object.
std::string getFormatedString(const char* format, int value) {
    if (!format) return std::string();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The warning is silenced because the format is not a literal, so the compiler cannot check
    // it: the caller must pass a format that takes exactly one int.
    return ek::formatString(format, value);
#pragma GCC diagnostic pop
}

ek::Vec2 getCenterPoint(ek::Node* node) {
    if (!node) return kParkedPoint;
    const ek::Node* parent = node->getParent();
    // A node's position is expressed in its parent's space, so the parent does the conversion; a
    // node without a parent has nothing to convert.
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

ek::Vec2 getMinPoint(ek::Node* node) {
    if (!node) return kParkedPoint;
    const ek::Rect box = node->getBoundingBox();
    return ek::Vec2(box.getMinX(), box.getMinY());
}

// Not interchangeable with getCenterPoint, which answers in world coordinates and follows the
// node's position, not its box. A box at (10, 20) of size 100 x 50 gives a middle of (60, 45).
ek::Vec2 getMidPoint(ek::Node* node) {
    if (!node) return kParkedPoint;
    const ek::Rect box = node->getBoundingBox();
    return ek::Vec2(box.getMidX(), box.getMidY());
}

ek::Vec2 getMaxPoint(ek::Node* node) {
    if (!node) return kParkedPoint;
    const ek::Rect box = node->getBoundingBox();
    return ek::Vec2(box.getMaxX(), box.getMaxY());
}

// Ignores the node's own scale and position, which makes it the point for centring a child: a 200
// x 80 node gives (100, 40). The node must not be null.
ek::Vec2 centreOf(const ek::Node* node) {
    const ek::Size size = node->getContentSize();
    return ek::Vec2(size.width / 2, size.height / 2);
}

// The empty sprite stands in for a missing picture so that the caller still has a node to move or
// hang children on. Unlike in the builders above, the parent is required.
ek::Sprite* placeSprite(ek::Node* parent, const std::string& file, ek::Vec2 position, int z) {
    ek::Sprite* sprite = ek::Sprite::create(file);
    if (!sprite) sprite = ek::Sprite::create();
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}
