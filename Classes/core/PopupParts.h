// Parts shared by the generic popups (the alert, the message popup, the asset-pack popup): the frame
// scale, the header with its title, and the pause and resume of the screen below a modal popup.
//
// Engine-thread only; nothing here keeps state.
#pragma once

#include <string>

#include "base/Types.h"

namespace ek {
class Label;
class Node;
class Sprite;
}  // namespace ek

// min(1.25, IPAD_WIDTH1 / window width): the scale of a popup frame.
float popupFrameScale();
ek::Vec2 popupWindowCentre();

// The header "ST_Header.png" at the frame's top centre with its title label, upper-cased; the title
// label (null when the header picture is missing).
ek::Label* addPopupHeader(ek::Node* frame, const std::string& title);

// A sprite button with a label filling it (font size int(height x 0.7) unless `fontSize` is above 0).
ek::Sprite* addLabelledButton(ek::Node* parent, const std::string& file, const ek::Vec2& position,
                              const std::string& text, int fontSize);

// Freezes everything around `popup` while keeping it running: sound effects, the grandparent's tree,
// the parent's tree and the parent; then the popup and everything in it resume.
void pauseAroundPopup(ek::Node* popup);
// The two tree pauses of pauseAroundPopup only.
void pauseTreesAroundPopup(ek::Node* popup);
// Resumes the grandparent's tree (the parent's when there is no grandparent), then the parent.
void resumeAroundPopup(ek::Node* popup);
// The tree resume of resumeAroundPopup only.
void resumeTreesAroundPopup(ek::Node* popup);
// Resumes the node and, recursively, each child that has children of its own.
void resumeActivity(ek::Node* node);
