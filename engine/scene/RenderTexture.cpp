/*
 * Keeps an off-screen canvas that nodes are drawn into, and a texture that shows the result in the
 * scene. Drawing is allowed between begin and end, and changes only the canvas; end copies the
 * pixels to the texture in one go. Until then the node on screen shows the last copy, while the
 * reading and saving methods already see the new pixels, because they read the canvas.
 */
#include "scene/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Log.h"
#include "render/Image.h"
#include "scene/Sprite.h"

namespace ek {

namespace {
// Clamped before the conversion, since a value outside 0..255 would not fit the byte. Rounding is
// to nearest: 0.5 gives 127.5 and so 128.
uint8_t unitToByte(float v) { return static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f)); }
}  // namespace

// The object joins the autorelease pool only once it is initialised; a failed one is still owned
// here alone and is deleted directly.
RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format) {
    auto* rt = new (std::nothrow) RenderTexture();
    if (rt && rt->initWithWidthAndHeight(width, height, format)) {
        rt->autorelease();
        return rt;
    }
    delete rt;
    return nullptr;
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format) {
    if (width < 1 || height < 1) return false;
    _format = format;
    _canvas = std::make_unique<Canvas>(width, height);
    // The product is computed as size_t, because 30000 x 30000 x 4 would overflow an int. The
    // zeros give the texture defined contents before the first copy.
    const std::vector<unsigned char> blank(static_cast<std::size_t>(width) * height * 4, 0);
    _texture = Texture2D::createWithData(blank.data(), width, height, format != Texture2D::PixelFormat::RGB888);
    if (!_texture) return false;
    _sprite = Sprite::createWithTexture(_texture.get());
    if (!_sprite) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

// Does not clear, so new drawing lands on top of what the canvas already holds; beginWithClear
// starts afresh.
void RenderTexture::begin() { _drawing = true; }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    // An end without a begin does nothing, which also saves a needless copy.
    if (!_drawing) return;
    _drawing = false;
    syncTexture();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    _canvas->clear(Color4B(unitToByte(r), unitToByte(g), unitToByte(b), unitToByte(a)));
    // Between begin and end the copy is left to end(); outside, nothing else would bring the
    // cleared canvas to the texture.
    if (!_drawing) syncTexture();
}

void RenderTexture::drawNode(Node* node) { drawNode(node, AffineTransform::IDENTITY); }

void RenderTexture::drawNode(Node* node, const AffineTransform& parentToTexture) {
    if (!_drawing) {
        log("RenderTexture: drawNode outside begin/end, nothing drawn");
        return;
    }
    _canvas->drawNode(node, parentToTexture);
}

Color4B RenderTexture::readPixel(int x, int y) const { return _canvas->getPixel(x, y); }

// Returns four bytes a pixel in the order r, g, b, a, row after row starting at row y. A width or
// height of zero or less gives an empty vector.
std::vector<unsigned char> RenderTexture::readPixels(int x, int y, int w, int h) const {
    std::vector<unsigned char> out;
    if (w <= 0 || h <= 0) return out;
    out.resize(static_cast<std::size_t>(w) * h * 4, 0);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const Color4B c = _canvas->getPixel(x + col, y + row);
            // With w 4, the pixel at row 1, column 2 starts at byte (1 x 4 + 2) x 4 = 24.
            unsigned char* o = &out[(static_cast<std::size_t>(row) * w + col) * 4];
            o[0] = c.r;
            o[1] = c.g;
            o[2] = c.b;
            o[3] = c.a;
        }
    }
    return out;
}

Image* RenderTexture::newImage() const {
    Image* image = Image::create();
    if (!image) return nullptr;
    const std::vector<unsigned char> data = _canvas->toImageData();
    if (!image->initWithRawData(data.data(), _canvas->getWidth(), _canvas->getHeight(), true)) return nullptr;
    return image;
}

bool RenderTexture::saveToFile(const std::string& path, bool withAlpha) const {
    Image* image = newImage();
    // A null image, from a failed creation or a failed copy of the pixels, ends here as false.
    return image && image->saveToFile(path, withAlpha);
}

// Copies the whole canvas however little has changed, so drawing many nodes inside one begin/end
// pair costs a single copy.
void RenderTexture::syncTexture() {
    const std::vector<unsigned char> data = _canvas->toImageData();
    _texture->updateWithData(data.data(), _canvas->getWidth(), _canvas->getHeight());
}

void RenderTexture::drawOnCanvas(Canvas& canvas, const AffineTransform& nodeToCanvas) const {
    canvas.drawTexture(nodeToCanvas, Rect(Vec2::ZERO, _contentSize), _texture.get(),
                       Rect(Vec2::ZERO, _texture->getContentSize()), false, false, false,
                       Color4B(getDisplayedColor(), getDisplayedOpacity()), BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace ek
