// NodeTree: the host's view of the running scene's nodes, for tree dumps and script checks.
#pragma once

#include <string>

namespace ek {
class Node;
}  // namespace ek

namespace desktop {

// The node's class, demangled ("ek::Sprite", "SubLevelScreen").
std::string className(const ek::Node* node);

// The screen a scene shows, for shot titles: the game classes among its shown children, each with the
// shown popups (game classes named "...Popup") right under it, "SubLevelScreen (LevelFinishPopup)"
// ("CleaningPopup x3" for three alike in a row).
// Engine classes (ek::...) are left out; "Scene" when no game class is shown.
std::string screenName(const ek::Node* scene);

// Prints the subtree to stdout, one line a node indented by depth: class, tag, name, local position,
// the world position of its anchor point (where a tap lands on it), size, "hidden"; a label's text on
// the line below.
void printTree(ek::Node* node, int depth = 0);

// A node of the subtree whose name, or class without its namespace, is `name`.
bool hasNodeNamed(ek::Node* node, const std::string& name);

// A label of the subtree, shown with all its ancestors and drawn in the window (not transparent, not
// at scale 0, not parked off the window or clipped away), whose text contains `text`.
bool showsText(ek::Node* node, const std::string& text);

}  // namespace desktop
