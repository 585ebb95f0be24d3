// RenderTexture: an off-screen picture that node trees are drawn into by the software rasteriser.
//
//     auto* rt = RenderTexture::create(1024, 768);
//     rt->beginWithClear(0, 0, 0, 0);
//     rt->drawNode(sprite);      // drawn by its own transform, the texture's bottom left as origin
//     rt->end();                 // the texture (getSprite()) now shows what was drawn
//     Color4B under = rt->readPixel(x, y);
//
// Drawing happens at once, between begin() and end() (drawNode outside them logs and draws
// nothing). Pixel coordinates for reads are from the bottom left, y up, like the design space;
// readPixels gives rows from the bottom as a GPU read-back would, newImage and saveToFile give the
// picture upright. Read-backs are straight (not premultiplied) RGBA.
//
// As a node, it measures width x height, anchored at its centre, and draws its texture over its box
// when it is itself drawn into another render texture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/Canvas.h"
#include "render/Texture2D.h"
#include "scene/Node.h"

namespace ek {

class Image;
class Sprite;

class RenderTexture : public Node, public CanvasDrawable {
public:
    // Null for a size below 1 x 1. Starts transparent black.
    static RenderTexture* create(int width, int height,
                                 Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888);
    ~RenderTexture() override;

    bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format);

    void begin();
    // begin() followed by clear(r, g, b, a); components from 0 to 1.
    void beginWithClear(float r, float g, float b, float a);
    // Copies what was drawn into the texture.
    void end();
    bool isDrawing() const { return _drawing; }
    // Fills every pixel; components from 0 to 1. Works inside or outside begin/end.
    void clear(float r, float g, float b, float a);

    // Draws a node tree (see Canvas::drawNode); only between begin() and end().
    void drawNode(Node* node);
    void drawNode(Node* node, const AffineTransform& parentToTexture);

    // Straight RGBA of one pixel, (x, y) from the bottom left; transparent black outside.
    Color4B readPixel(int x, int y) const;
    // w x h pixels from (x, y), rows from the bottom; parts outside the texture read as zero.
    std::vector<unsigned char> readPixels(int x, int y, int w, int h) const;
    // The picture upright, autoreleased.
    Image* newImage() const;
    // PNG with or without alpha; a relative name goes into the writable folder. False on failure.
    bool saveToFile(const std::string& path, bool withAlpha = true) const;

    Texture2D* getTexture() const { return _texture.get(); }
    // A sprite of the texture (not a child of this node).
    Sprite* getSprite() const { return _sprite.get(); }
    Canvas& getCanvas() { return *_canvas; }
    Texture2D::PixelFormat getPixelFormat() const { return _format; }

    void drawOnCanvas(Canvas& canvas, const AffineTransform& nodeToCanvas) const override;

private:
    RenderTexture() = default;
    void syncTexture();

    std::unique_ptr<Canvas> _canvas;
    RefPtr<Texture2D> _texture;
    RefPtr<Sprite> _sprite;
    Texture2D::PixelFormat _format = Texture2D::PixelFormat::RGBA8888;
    bool _drawing = false;
};

}  // namespace ek
