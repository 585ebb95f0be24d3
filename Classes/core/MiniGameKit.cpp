/*
 * Helpers that fit, build and size nodes for the mini games, and a coin count kept in the settings
 * store with no copy in memory here. The sprite builders share addSprite, which creates and
 * positions a sprite but leaves attaching it to the builder, since each passes its own order and
 * tag. The AdjustScale1 overloads all end in adjustScale.
 */
#include "core/MiniGameKit.h"

#include "actions/Actions.h"
#include "core/Globals.h"
#include "core/Keys.h"
#include "core/MSSprite.h"
#include "core/SC9Sprite.h"
#include "core/TapTests.h"
#include "core/demoClass.h"
#include "platform/Seams.h"
#include "render/SpriteFrame.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "storage/FileUtils.h"
#include "storage/Settings.h"
#include "ui/Button.h"

namespace {

constexpr const char* kGameCoin = "GameCoin";
constexpr float kFitScaleX = 0.90140843f;  // 1024 / 1136
constexpr float kFitScaleY = 1.2f;         // 768 / 640
// Half the size differences: (1024 - 1136) / 2 and (768 - 640) / 2. A layer that scales about its
// centre then has that centre at (512, 384), the middle of the design space.
const ek::Vec2 kFitPosition(-56.0f, 64.0f);
const ek::Vec2 kObjectPosition(61.0f, -54.0f);

// Uses the unscaled content size, so repeating the call gives the same result. A 200 x 100 node
// with size 50 gets scale 0.25 and appears as 50 x 25.
void adjustScale(ek::Node* node, float size) {
    if (!node) return;
    const ek::Size content = node->getContentSize();
    const float longer = content.width > content.height ? content.width : content.height;
    // A sprite whose picture is missing can have no size; this avoids dividing by zero.
    if (longer <= 0.0f) return;
    node->setScale(size / longer);
}

MSSprite* addSprite(ek::Node* parent, const std::string& file, ek::Vec2 position, bool layerScale) {
    MSSprite* sprite = MSSprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    if (layerScale && dynamic_cast<ek::Layer*>(parent)) {
        sprite->setScaleX(1.0f);
        sprite->setScaleY(1.0f);
    }
    return sprite;
}

}  // namespace

// --- layout ---

void ScalePosExactFit(ek::Node* layer) {
    if (!layer) return;
    layer->setScale(kFitScaleX, kFitScaleY);
    layer->setPosition(kFitPosition);
}

void setObjectPos(ek::Node* ref, ek::Node* node) {
    if (!ref || !node || ref->getScaleX() == 0.0f || ref->getScaleY() == 0.0f) return;
    // Multiplied by the scale of ref, the result is 0.8 by 1. For a ref fitted by
    // ScalePosExactFit, the node gets about 0.8875 and 0.8333.
    node->setScale(0.8f / ref->getScaleX(), 1.0f / ref->getScaleY());
    node->setPosition(kObjectPosition);
}

bool isPlayareaAdjustForBannerAds() {
    return false;
}

// --- builders ---

MSSprite* createSprite2(ek::Node* parent, const std::string& file, float x, float y) {
    MSSprite* sprite = addSprite(parent, file, ek::Vec2(x, y), true);
    if (sprite && parent) parent->addChild(sprite);
    return sprite;
}

MSSprite* createSprite2(ek::Node* parent, const std::string& file, ek::Vec2 position, int tag, int z) {
    MSSprite* sprite = addSprite(parent, file, position, true);
    // addChild takes z before tag, the reverse of this function's own parameters.
    if (sprite && parent) parent->addChild(sprite, z, tag);
    return sprite;
}

MSSprite* createTPSprite(ek::Node* parent, const std::string& file, ek::Vec2 position) {
    MSSprite* sprite = addSprite(parent, file, position, false);
    if (sprite && parent) parent->addChild(sprite);
    return sprite;
}

MSSprite* createTPSprite(ek::Node* parent, const std::string& file, ek::Vec2 position, int z) {
    MSSprite* sprite = addSprite(parent, file, position, false);
    if (!sprite) return nullptr;
    // Set before adding, so the sprite enters the parent with its order already in place.
    sprite->setLocalZOrder(z);
    if (parent) parent->addChild(sprite);
    return sprite;
}

ek::SpriteFrame* getSpriteFrame(const std::string& name) {
    if (cache) {
        if (ek::SpriteFrame* frame = cache->getSpriteFrameByName(name)) return frame;
    }
    // This sprite is never attached; it only serves to reach MSSprite's wider lookup, which also
    // covers files.
    MSSprite* sprite = MSSprite::create(name);
    return sprite ? sprite->getSpriteFrame() : nullptr;
}

void loadTextureButtonTP(ek::ui::Button* button, const std::string& name) {
    if (!button) return;
    // A file wins over a cached frame of the same name, the opposite of getSpriteFrame. A name
    // found nowhere is still passed on as a frame name.
    const bool file = ek::FileUtils::getInstance().isFileExist(name);
    button->loadTextures(name, name, name,
                         file ? ek::ui::TextureResType::LOCAL : ek::ui::TextureResType::PLIST);
}

ek::Label* createLabelMini(ek::Node* parent, const std::string& text, const std::string& font, float x,
                           float y, float size, ek::Color3B colour, int tag) {
    ek::Label* label = ek::Label::createWithTTF(text, font, size);
    if (!label) return nullptr;
    // The text sits a fifth of its height lower than a vertically centred label at the same y.
    label->setAnchorPoint(ek::Vec2(0.5f, 0.7f));
    label->setPosition(x, y);
    label->setScale(1.0f, 1.0f);
    label->setTag(tag);
    label->setTextColor(ek::Color4B(colour, 255));
    if (parent) parent->addChild(label, 1);
    return label;
}

void setButtonLabelOutline(ek::Label* label) {
    if (!label) return;
    label->enableOutline(ek::Color4B::BLACK, 1);
    label->enableShadow(ek::Color4B(0, 0, 0, 150), ek::Size(0.0f, -1.0f), 0);
}

// --- sizing ---

void AdjustScale1(ek::ui::Button* node, float size) {
    adjustScale(node, size);
}

void AdjustScale1(SC9Sprite* node, float size) {
    adjustScale(node, size);
}

void AdjustScale1(MSSprite*& node, float size) {
    adjustScale(node, size);
}

// --- effects and coins ---

void addVideoButtonEffect(ek::Node* button) {
    // Besides preventing a second wobble, this ensures the scale and rotation read below are
    // resting values, not ones caught in mid-movement. Each round returns to them exactly, so
    // nothing drifts.
    if (!button || button->getNumberOfRunningActions() > 0) return;
    const float sx = button->getScaleX();
    const float sy = button->getScaleY();
    const float r = button->getRotation();
    // Maps the 32-bit draw onto 0 to 0.5 s; a draw of 2^31 gives a pause of 1.25 s. Separate draws
    // keep several buttons from wobbling in step.
    const float pause = 1.0f + static_cast<float>(ek::Random::arc4random() * 0.5 / 4294967295.0);
    button->runAction(ek::RepeatForever::create(ek::Sequence::create(
        ek::ScaleTo::create(0.1f, sx + 0.1f, sy + 0.1f), ek::RotateTo::create(0.1f, r - 5.0f),
        ek::RotateTo::create(0.1f, r + 5.0f), ek::RotateTo::create(0.1f, r - 5.0f),
        ek::RotateTo::create(0.1f, r + 5.0f), ek::RotateTo::create(0.1f, r),
        ek::ScaleTo::create(0.1f, sx, sy), ek::DelayTime::create(pause))));
}

int getCoin() {
    return ek::Settings::getInstance().getIntegerForKey(kGameCoin);
}

// A negative amount takes coins away with no stop at zero: 3 coins and -5 store -2. A caller that
// needs a floor must check getCoin first.
void INCCoin(int amount) {
    storeInt(kGameCoin, getCoin() + amount);
}

void showFullAdWithoutLoading(std::string /*placement*/) {}
