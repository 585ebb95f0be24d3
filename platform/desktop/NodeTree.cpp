#include "NodeTree.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "render/Canvas.h"
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "scene/Label.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace desktop {

std::string className(const ek::Node* node) {
    int status = 0;
    char* readable = abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : typeid(*node).name();
    std::free(readable);
    return name;
}

namespace {

// A game class without its namespaces; empty for an engine class.
std::string gameClass(const ek::Node* node) {
    const std::string type = className(node);
    if (type.rfind("ek::", 0) == 0) return "";
    const size_t colon = type.rfind("::");
    return colon == std::string::npos ? type : type.substr(colon + 2);
}

}  // namespace

std::string screenName(const ek::Node* scene) {
    std::string name;
    for (const ek::Node* child : scene->getChildren()) {
        const std::string type = gameClass(child);
        if (!child->isVisible() || type.empty()) continue;
        std::vector<std::pair<std::string, int>> shown;  // popup class, how many in a row
        for (const ek::Node* inner : child->getChildren()) {
            const std::string innerType = gameClass(inner);
            if (!inner->isVisible() || innerType.find("Popup") == std::string::npos) continue;
            if (!shown.empty() && shown.back().first == innerType) {
                ++shown.back().second;
            } else {
                shown.emplace_back(innerType, 1);
            }
        }
        std::string popups;
        for (const auto& [popup, count] : shown) {
            popups += (popups.empty() ? "" : ", ") + popup + (count > 1 ? " x" + std::to_string(count) : "");
        }
        name += (name.empty() ? "" : " + ") + type + (popups.empty() ? "" : " (" + popups + ")");
    }
    return name.empty() ? "Scene" : name;
}

void printTree(ek::Node* node, int depth) {
    // Where its position lies on screen (a layer's position is its corner, not its centre): the
    // point a script taps to hit it.
    ek::Node* parent = node->getParent();
    const ek::Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    std::printf("%*s%s tag=%d name=\"%s\" pos=(%.1f, %.1f) world=(%.1f, %.1f) size=(%.1f x %.1f)%s\n",
                depth * 2, "", className(node).c_str(), node->getTag(), node->getName().c_str(),
                node->getPositionX(), node->getPositionY(), world.x, world.y, node->getContentSize().width,
                node->getContentSize().height, node->isVisible() ? "" : " hidden");
    if (auto* label = dynamic_cast<ek::Label*>(node))
        std::printf("%*s  text=\"%s\"\n", depth * 2, "", label->getString().c_str());
    // The file a sprite shows: placeholders look alike, and a need bubble is known by its picture.
    if (auto* sprite = dynamic_cast<ek::Sprite*>(node)) {
        if (ek::Texture2D* texture = sprite->getTexture(); texture && !texture->getPath().empty()) {
            const std::string& path = texture->getPath();
            std::printf("%*s  picture=\"%s\"\n", depth * 2, "", path.substr(path.find_last_of('/') + 1).c_str());
        }
    }
    for (ek::Node* child : node->getChildren()) printTree(child, depth + 1);
}

bool hasNodeNamed(ek::Node* node, const std::string& name) {
    std::string type = className(node);
    type = type.substr(type.rfind(':') == std::string::npos ? 0 : type.rfind(':') + 1);
    if (node->getName() == name || type == name) return true;
    for (ek::Node* child : node->getChildren()) {
        if (hasNodeNamed(child, name)) return true;
    }
    return false;
}

namespace {

// Where a shot draws something of the label: its text not fully transparent and its box of some size
// inside the window and inside every box an ancestor clips its drawing to. A label on a panel still
// at scale 0, parked at (100000, 100000) or scrolled out of its list is in the tree, not on screen.
bool drawnInWindow(const ek::Label* label) {
    if (label->getDisplayedOpacity() == 0) return false;
    const ek::Rect box =
        label->getNodeToWorldTransform().applyToRect(ek::Rect(ek::Vec2(0.0f, 0.0f), label->getContentSize()));
    if (box.size.width <= 0.0f || box.size.height <= 0.0f) return false;
    const ek::Size window = ek::Director::getInstance()->getWinSize();
    if (!box.intersectsRect(ek::Rect(0.0f, 0.0f, window.width, window.height))) return false;
    for (const ek::Node* up = label->getParent(); up; up = up->getParent()) {
        ek::Rect clip;
        const auto* clipping = dynamic_cast<const ek::CanvasClipping*>(up);
        if (clipping && clipping->clipsToBox(clip) &&
            !box.intersectsRect(up->getNodeToWorldTransform().applyToRect(clip)))
            return false;
    }
    return true;
}

}  // namespace

bool showsText(ek::Node* node, const std::string& text) {
    if (!node->isVisible()) return false;
    if (auto* label = dynamic_cast<ek::Label*>(node)) {
        if (label->getString().find(text) != std::string::npos && drawnInWindow(label)) return true;
    }
    for (ek::Node* child : node->getChildren()) {
        if (showsText(child, text)) return true;
    }
    return false;
}

}  // namespace desktop
