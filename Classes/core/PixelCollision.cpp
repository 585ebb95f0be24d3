/*
 * Answers hit tests by drawing sprites into an off-screen texture and copying pixels back within
 * the same pass. Each test clears its texture, draws the sprites shifted so that the area of
 * interest lands at a known spot, draws _reader last to copy the canvas, and inspects the buffer
 * after end(). The reader and its buffer are shared by both tests, so their contents hold only
 * until the next one. ParticleSetup, at the end, is independent of this: it plays a sound and a
 * particle burst after a delay.
 */
#include "core/PixelCollision.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/Sounds.h"
#include "scene/Create.h"
#include "scene/Director.h"
#include "scene/ParticleSystem.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

namespace {

// Serves both as the side of the block read and as the coordinate of the target's centre: a block
// starting at (10, 10) ends at pixel 19, just inside the 20 x 20 target.
constexpr int kPointReadSize = 10;
constexpr int kPointTargetSize = 2 * kPointReadSize;
constexpr uint8_t kSpriteAlphaThreshold = 50;
constexpr float kScaleDown = 0.8f;

// A node without a parent already has its position in world coordinates, hence the identity.
ek::AffineTransform parentToWorld(const ek::Node* node) {
    const ek::Node* parent = node->getParent();
    return parent ? parent->getNodeToWorldTransform() : ek::AffineTransform::IDENTITY;
}

}  // namespace

// --- PixelReaderNode ---

PixelCollision::PixelReaderNode* PixelCollision::PixelReaderNode::create(const ek::Vec2& readPoint) {
    return ek::createWithInit<PixelReaderNode>(readPoint);
}

bool PixelCollision::PixelReaderNode::init(const ek::Vec2& readPoint) {
    _readPoint = readPoint;
    return ek::Node::init();
}

// Negative sides count as 0, since converting a negative float to an unsigned type is undefined. A
// 10 x 10 read needs 400 bytes. The buffer never shrinks, so users must go by the read size and
// not by the buffer's length.
void PixelCollision::PixelReaderNode::setReadSize(const ek::Size& size) {
    const std::size_t needed = static_cast<std::size_t>(std::max(0.0f, size.width)) *
                               static_cast<std::size_t>(std::max(0.0f, size.height)) * 4;
    if (needed > _buffer.size()) _buffer.assign(needed, 0);
    _readSize = size;
}

void PixelCollision::PixelReaderNode::clearBuffer() {
    std::fill(_buffer.begin(), _buffer.end(), 0);
}

// The node's own transform is ignored: the read point is taken directly as canvas pixels. The
// method is const, which is why the buffer is mutable.
void PixelCollision::PixelReaderNode::drawOnCanvas(ek::Canvas& canvas,
                                                   const ek::AffineTransform& /*nodeToCanvas*/) const {
    const int x0 = static_cast<int>(std::floor(_readPoint.x));
    const int y0 = static_cast<int>(std::floor(_readPoint.y));
    const int w = static_cast<int>(_readSize.width);
    const int h = static_cast<int>(_readSize.height);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const ek::Color4B c = canvas.getPixel(x0 + col, y0 + row);
            // Rows are packed by the current read width, not by the largest one so far: at width
            // 10, row 2, column 3 starts at byte 23 * 4 = 92.
            unsigned char* out = &_buffer[(static_cast<std::size_t>(row) * w + col) * 4];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
        }
    }
}

// --- PixelCollision ---

PixelCollision* PixelCollision::s_instance = nullptr;

// Returns null if the allocation fails, and the next call then tries again.
PixelCollision* PixelCollision::getInstance() {
    if (!s_instance) s_instance = new (std::nothrow) PixelCollision();
    return s_instance;
}

// Pointers obtained from getInstance before this call dangle afterwards; clearing the field lets a
// later call make a new instance.
void PixelCollision::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// The reader belongs to no scene; the RefPtr alone keeps it alive between tests. Creation can
// fail, so both tests check it.
PixelCollision::PixelCollision() : _reader(PixelReaderNode::create(ek::Vec2())) {}

// Takes the window's size at first use and keeps it. After a failed creation the field stays null,
// so the next call tries again.
ek::RenderTexture* PixelCollision::target() {
    if (!_target) {
        const ek::Size win = ek::Director::getInstance()->getWinSize();
        _target = ek::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height),
                                            ek::Texture2D::PixelFormat::RGBA8888);
    }
    return _target.get();
}

ek::RenderTexture* PixelCollision::pointTarget() {
    if (!_pointTarget) {
        _pointTarget = ek::RenderTexture::create(kPointTargetSize, kPointTargetSize,
                                                 ek::Texture2D::PixelFormat::RGBA8888);
    }
    return _pointTarget.get();
}

// Defined here because the header only forward-declares RenderTexture, and releasing the RefPtr
// members needs the complete type.
PixelCollision::~PixelCollision() = default;

ek::Rect PixelCollision::getIntersection(const ek::Rect& r1, const ek::Rect& r2) {
    // The larger of the left and bottom edges, the smaller of the right and top ones: right for
    // either order and for a box that holds the other.
    const float minX = std::max(r1.getMinX(), r2.getMinX());
    // With a scale factor of 1, boxes (0, 0, 100, 50) and (60, 20, 100, 100) give corner (60, 20)
    // and size 40 x 30. Boxes that are apart give a negative extent, which is raised to 0 below.
    const float minY = std::max(r1.getMinY(), r2.getMinY());
    const float maxX = std::min(r1.getMaxX(), r2.getMaxX());
    const float maxY = std::min(r1.getMaxY(), r2.getMaxY());
    const float scale = ek::Director::getInstance()->getContentScaleFactor();
    return ek::Rect(minX * scale, minY * scale, std::max(0.0f, maxX - minX) * scale,
                    std::max(0.0f, maxY - minY) * scale);
}

// A Rect cannot be tilted, so a rotated sprite gets the upright box around it. Overlapping boxes
// therefore show only that two sprites may touch.
ek::Rect PixelCollision::worldBox(const ek::Sprite* sprite) {
    const ek::Size size = sprite->getContentSize();
    return sprite->getNodeToWorldTransform().applyToRect(ek::Rect(0, 0, size.width, size.height));
}

bool PixelCollision::collidesWithPoint(ek::Sprite* sprite, const ek::Vec2& point, bool scaleDown) {
    ek::RenderTexture* texture = pointTarget();
    if (!sprite || !texture || !_reader) return false;
    const float scaleY = sprite->getScaleY();
    // The vertical scale is replaced by 0.8, not multiplied by it, so the old value has to be
    // saved first.
    if (scaleDown) sprite->setScaleY(kScaleDown);

    // Shift the drawing so the point lands on the texture's centre pixel, whatever its place.
    const ek::Vec2 centre(kPointReadSize, kPointReadSize);
    // For a point at (512.6, 300.2) the shift is (-502, -290), which moves world pixel (512, 300)
    // to (10, 10).
    const ek::Vec2 shift = centre - ek::Vec2(std::floor(point.x), std::floor(point.y));
    texture->beginWithClear(0, 0, 0, 0);
    texture->drawNode(sprite, ek::AffineTransform::translation(shift.x, shift.y) * parentToWorld(sprite));
    _reader->setReadPoint(centre);
    _reader->setReadSize(ek::Size(kPointReadSize, kPointReadSize));
    // Has to follow the sprite and precede end(): the reader copies the canvas as it stands at
    // that moment.
    texture->drawNode(_reader.get());
    texture->end();

    // The point test leaves the sprite as it found it.
    if (scaleDown) sprite->setScaleY(scaleY);
    // Byte 3 is the alpha of the block's first pixel, the one at (10, 10) where the point landed;
    // the other 99 pixels read are not consulted.
    return _reader->getBuffer()[3] != 0;
}

// Additive blending lets the colours of both sprites add up in a shared pixel instead of the
// second covering the first. Call it only between the target's begin and end, and hand the result
// to resetSprite.
ek::BlendFunc PixelCollision::renderSprite(ek::Sprite* sprite, const ek::Vec2& shift) {
    const ek::BlendFunc blend = sprite->getBlendFunc();
    sprite->setBlendFunc(ek::BlendFunc::ADDITIVE);
    target()->drawNode(sprite, ek::AffineTransform::translation(shift.x, shift.y) * parentToWorld(sprite));
    return blend;
}

void PixelCollision::resetSprite(ek::Sprite* sprite, const ek::BlendFunc& blend) {
    sprite->setBlendFunc(blend);
}

bool PixelCollision::collidesWithSprite(ek::Sprite* a, ek::Sprite* b, bool /*pixelPerfect*/) {
    if (!a || !b || !_reader) return false;
    const ek::Rect overlap = getIntersection(worldBox(a), worldBox(b));
    // Settles the common case cheaply, before anything is drawn.
    if (overlap.size.width <= 0.0f || overlap.size.height <= 0.0f) return false;

    // The overlap's corner at the texture's origin; at most the texture's size is read.
    const ek::Vec2 corner(std::floor(overlap.getMinX()), std::floor(overlap.getMinY()));
    ek::RenderTexture* texture = target();
    if (!texture) return false;
    const ek::Size size = texture->getContentSize();
    // Rounding outwards keeps partly covered pixels: an overlap from x = 10.4 to 20.2 has corner
    // 10 and width 21 - 10 = 11, which is columns 10 to 20.
    const float width = std::min(size.width, std::ceil(overlap.getMaxX()) - corner.x);
    const float height = std::min(size.height, std::ceil(overlap.getMaxY()) - corner.y);
    texture->beginWithClear(0, 0, 0, 0);
    const ek::BlendFunc blendA = renderSprite(a, -corner);
    const ek::BlendFunc blendB = renderSprite(b, -corner);
    _reader->setReadPoint(ek::Vec2());
    _reader->setReadSize(ek::Size(width, height));
    // The buffer may still hold pixels of an earlier test, as setReadSize clears it only when it
    // grows.
    _reader->clearBuffer();
    texture->drawNode(_reader.get());
    texture->end();
    resetSprite(a, blendA);
    resetSprite(b, blendB);

    const std::vector<unsigned char>& pixels = _reader->getBuffer();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = &pixels[i * 4];
        // A pixel of (200, 0, 180, 90) is a hit, but (255, 0, 0, 255) has no blue and is not.
        // Alpha 50 fails and 51 passes.
        if (p[0] != 0 && p[2] != 0 && p[3] > kSpriteAlphaThreshold) return true;
    }
    return false;
}

// --- ParticleSetup ---

ParticleSetup* ParticleSetup::create() {
    return ek::createWithInit<ParticleSetup>();
}

ek::Scene* ParticleSetup::scene() {
    ek::Scene* scene = ek::Scene::create();
    if (!scene) return nullptr;
    // If the layer cannot be made the scene is still returned, only empty.
    if (ParticleSetup* layer = create()) scene->addChild(layer);
    return scene;
}

bool ParticleSetup::init() {
    return ek::Layer::init();
}

void ParticleSetup::ResetParticle(bool big, ek::Vec2 position, float delay) {
    _big = big;
    _position = position;
    // The burst reads the members when the timer fires, not when it is set, so another call before
    // then changes what a pending burst shows.
    scheduleOnce([this](float dt) { ResetTimer(dt); }, delay, "ResetTimer");
}

void ParticleSetup::ResetTimer(float /*dt*/) {
    const ek::Size win = ek::Director::getInstance()->getWinSize();
    const char* sound = _big ? "level complete heart.mp3" : "PARTICLE 1.mp3";
    const char* file = _big ? "RibinParticle.plist" : "ToolApplyParticle.plist";
    // A big burst ignores the stored position and starts 50 above the window's top edge: at a
    // height of 1024, y is 1074.
    const ek::Vec2 position = _big ? ek::Vec2(win.width / 2, win.height + 50) : _position;
    const int z = _big ? 9990 : 10000;
    // Plays before the particle is loaded, so the sound is heard even if the effect file is
    // missing.
    playSFX(sound);
    ek::ParticleSystemQuad* particle = ek::ParticleSystemQuad::create(file);
    if (!particle) return;
    particle->setPosition(position);
    particle->setScale(1.0f);
    addChild(particle, z);
    particle->resetSystem();
}
