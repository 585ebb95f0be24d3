/*
 * Keeps the stencil's scene state in step with the node that holds it. The stencil is retained
 * without being a child, so enter, exit and clean-up are each passed on to it by hand, and one
 * swapped in while the node runs is entered at once.
 */
#include "scene/ClippingNode.h"

#include <algorithm>

#include "scene/Create.h"

namespace ek {

ClippingNode* ClippingNode::create() { return createWithInit<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return createWithInit<ClippingNode>(stencil); }

ClippingNode::~ClippingNode() = default;

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil.get()) return;
    // Held so that the old stencil outlives the assignment and can still get its exit.
    RefPtr<Node> old = _stencil;
    _stencil = stencil;
    if (old && old->isRunning()) old->onExit();
    if (_stencil && _running && !_stencil->isRunning()) _stencil->onEnter();
}

void ClippingNode::setAlphaThreshold(float threshold) { _alphaThreshold = std::min(1.0f, std::max(0.0f, threshold)); }

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil && !_stencil->isRunning()) _stencil->onEnter();
}

void ClippingNode::onExit() {
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

}  // namespace ek
