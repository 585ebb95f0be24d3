/*
 * Lays out popup parts in proportion to their pictures and freezes or revives the nodes around a
 * modal popup. The pause functions find what to freeze by going up from the popup to its parent
 * and grandparent, so the popup must already be attached when they are called. pauseRecursive does
 * the tree walks, its second argument choosing between pause and resume.
 */
#include "core/PopupParts.h"

#include <algorithm>

#include "audio/AudioEngine.h"
#include "core/Globals.h"
#include "core/NodeBuilders.h"
#include "core/TapTests.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

namespace {
const char* const kFont = "TiltWarp-Regular-VariableFont_XROT,YROT.ttf";
}

float popupFrameScale() {
    const float width = ek::Director::getInstance()->getWinSize().width;
    // A window wider than IPAD_WIDTH1 shrinks the frame below 1; a ratio of 1.5 is held at 1.25.
    return std::min(1.25f, IPAD_WIDTH1 / width);
}

ek::Vec2 popupWindowCentre() {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    return ek::Vec2(win.width / 2.0f, win.height / 2.0f);
}

ek::Label* addPopupHeader(ek::Node* frame, const std::string& title) {
    const ek::Size frameSize = frame->getContentSize();
    ek::Sprite* header =
        createSprite(frame, "ST_Header.png", ek::Vec2(frameSize.width / 2.0f, frameSize.height));
    if (!header) return nullptr;
    const ek::Size size = header->getContentSize();
    // Sizes follow the header picture: at 400 x 100 the font is 80, the box 280 x 80 and the
    // label's centre (202, 52).
    ek::Label* label = createLabelTTF(header, title, kFont, static_cast<int>(size.height * 0.8f),
                                      ek::Vec2(size.width * 0.7f, size.height * 0.8f),
                                      ek::Vec2(size.width / 2.0f + 2.0f, size.height / 2.0f + 2.0f),
                                      ek::Color4B::WHITE, 0.0f);
    StringConvertToUpperCase(label);
    return label;
}

ek::Sprite* addLabelledButton(ek::Node* parent, const std::string& file, const ek::Vec2& position,
                              const std::string& text, int fontSize) {
    ek::Sprite* button = createSprite(parent, file, position);
    if (!button) return nullptr;
    const ek::Size size = button->getContentSize();
    // The box is narrower than the button, and createLabelTTF shrinks longer text to fit it. The
    // label is a child of the button and moves with it.
    createLabelTTF(button, text, kFont, fontSize > 0 ? fontSize : static_cast<int>(size.height * 0.7f),
                   ek::Vec2(size.width * 0.8f, size.height * 0.7f),
                   ek::Vec2(size.width / 2.0f, size.height / 2.0f), ek::Color4B::WHITE, 0.0f);
    return button;
}

void pauseTreesAroundPopup(ek::Node* popup) {
    ek::Node* parent = popup ? popup->getParent() : nullptr;
    if (!parent) return;
    if (ek::Node* grandparent = parent->getParent()) pauseRecursive(grandparent, true, false);
    pauseRecursive(parent, true, false);
}

void pauseAroundPopup(ek::Node* popup) {
    if (!popup) return;
    // Comes before the parent check, so effects are paused even for a popup that has no parent.
    ek::AudioEngine::getInstance()->pauseAllEffects();
    pauseTreesAroundPopup(popup);
    if (ek::Node* parent = popup->getParent()) parent->pause();
    // The walk above froze the popup's own subtree too; resuming only the popup node would leave its
    // content layer paused, and with it every button sequence that closes the popup.
    pauseRecursive(popup, false, false);
}

void resumeTreesAroundPopup(ek::Node* popup) {
    ek::Node* parent = popup ? popup->getParent() : nullptr;
    if (!parent) return;
    ek::Node* grandparent = parent->getParent();
    // One walk is enough, because the grandparent's tree contains the parent's.
    pauseRecursive(grandparent ? grandparent : parent, false, false);
}

void resumeAroundPopup(ek::Node* popup) {
    resumeTreesAroundPopup(popup);
    if (ek::Node* parent = popup ? popup->getParent() : nullptr) parent->resume();
}

void resumeActivity(ek::Node* node) {
    if (!node) return;
    node->resume();
    for (ek::Node* child : node->getChildren()) {
        // The filter applies to children only; the node passed in is resumed even when it has
        // none.
        if (child->getChildrenCount() > 0) resumeActivity(child);
    }
}
