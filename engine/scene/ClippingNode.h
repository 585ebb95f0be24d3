// ClippingNode: shows its children only where its stencil is drawn (or only where it is not).
//
// The stencil is any node tree, retained (not a child), placed in the clipping node's own space as
// if it were a child. A pixel counts as stencil where the stencil draws with alpha above the alpha
// threshold (a fraction of 1); a threshold of 1 (the default) turns the test off, so every pixel the
// stencil's shapes cover counts, transparent texels included. Inverted shows the children where the
// stencil does not count. An absent or invisible stencil counts as empty: nothing of the content
// shows, or all of it when inverted. The rasteriser
// (render/Canvas.h) applies this; bounding boxes and touches are not affected.
#pragma once

#include "scene/Node.h"

namespace ek {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    bool init() override;
    bool init(Node* stencil);

    Node* getStencil() const { return _stencil.get(); }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return _alphaThreshold; }
    // Clamped to [0, 1].
    void setAlphaThreshold(float threshold);
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    // The stencil runs with the node: it enters and leaves the scene with it.
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

private:
    RefPtr<Node> _stencil;
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
};

}  // namespace ek
