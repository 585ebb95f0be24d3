/*
 * Gives scenes and layers their window-sized geometry in the constructors, so it is in place
 * before any init runs. Creation goes through the helpers of scene/Create.h. A colour layer has no
 * fill state of its own: it keeps the fill in the node's colour, opacity and content size, and
 * drawing reads these back.
 */
#include "scene/Layer.h"

#include "render/Texture2D.h"
#include "scene/Create.h"
#include "scene/Director.h"

namespace ek {
namespace {
void setUpFullWindow(Node* node) {
    node->setIgnoreAnchorPointForPosition(true);
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The window size is read once, at construction; nothing here follows a later change.
    node->setContentSize(Director::getInstance()->getWinSize());
}
}  // namespace

Scene::Scene() {
    setUpFullWindow(this);
}
Scene* Scene::create() {
    return createWithInit<Scene>();
}
bool Scene::init() {
    // A new scene means leaving the running one: its unheld pictures go before the new one decodes.
    TextureCache::releasePicturesNoSceneHolds();
    return Node::init();
}

Layer::Layer() {
    setUpFullWindow(this);
}
Layer* Layer::create() {
    return createWithInit<Layer>();
}
bool Layer::init() {
    return Node::init();
}

LayerColor* LayerColor::create() {
    return createWithInit<LayerColor>();
}
LayerColor* LayerColor::create(const Color4B& color) {
    return createWithSetUp<LayerColor>([&](LayerColor* l) { return l->initWithColor(color); });
}
LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createWithSetUp<LayerColor>([&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The base init is named explicitly because this class's own init() calls initWithColor, so a
    // plain init() here would recurse without end.
    if (!Layer::init()) return false;
    // The alpha goes into the node's opacity, so a later setOpacity or setColor changes the fill.
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::drawOnCanvas(Canvas& canvas, const AffineTransform& nodeToCanvas) const {
    canvas.fillRect(nodeToCanvas, Rect(Vec2::ZERO, getContentSize()),
                    Color4B(getDisplayedColor(), getDisplayedOpacity()), BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace ek
