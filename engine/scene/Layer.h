// Scene, Layer and LayerColor: full-window containers.
//
// All three ignore their anchor for position (their position is the bottom-left corner), have the
// anchor (0.5, 0.5) so they scale and rotate about their centre, and start with the window's size.
#pragma once

#include "base/Types.h"
#include "render/Canvas.h"
#include "scene/Node.h"

namespace ek {

// Building a scene (init) first releases the pictures only the texture cache holds, read ahead or
// not (TextureCache's release rule): the running scene is about to be left.
class Scene : public Node {
public:
    Scene();
    static Scene* create();
    bool init() override;
};

class Layer : public Node {
public:
    Layer();
    static Layer* create();
    bool init() override;
};

// A layer filled with one colour; its opacity is the colour's alpha. The rasteriser fills its content
// box with the displayed colour and opacity, source over (Canvas.h), before its children of z >= 0.
class LayerColor : public Layer, public CanvasDrawable {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override { return initWithColor(Color4B(0, 0, 0, 0)); }
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void drawOnCanvas(Canvas& canvas, const AffineTransform& nodeToCanvas) const override;
};

}  // namespace ek
