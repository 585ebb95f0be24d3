/*
 * Holds the frame and design sizes and converts points between the two spaces. A change to either
 * size or to the policy goes through updateScale, whose two factors the visible area and both
 * conversions then use. Sizes of zero or less are refused, which keeps those factors above zero
 * and the divisions by them defined.
 */
#include "scene/GLView.h"

#include <algorithm>
#include <new>

namespace ek {
namespace {
GLContextAttrs& contextAttrs() {
    // One set of attributes for the whole process, independent of any view.
    static GLContextAttrs attrs;
    return attrs;
}
}  // namespace

GLView* GLView::create(const std::string& name) {
    GLView* view = new (std::nothrow) GLView();
    if (!view) return nullptr;
    view->_name = name;
    view->autorelease();
    return view;
}

GLView* GLView::createWithRect(const std::string& name, const Rect& rect) {
    GLView* view = create(name);
    if (view) view->setFrameSize(rect.size.width, rect.size.height);
    return view;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs() = attrs; }
GLContextAttrs GLView::getGLContextAttrs() { return contextAttrs(); }

void GLView::setFrameSize(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) return;
    _frameSize = Size(width, height);
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f) return;
    _designSize = Size(width, height);
    _policy = policy;
    updateScale();
}

void GLView::updateScale() {
    // A 2000 x 1000 frame over a 1000 x 1000 design gives 2 and 1. NO_BORDER and FIXED_WIDTH then
    // use 2 on both axes, SHOW_ALL and FIXED_HEIGHT use 1.
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    switch (_policy) {
        case ResolutionPolicy::EXACT_FIT:
            break;
        case ResolutionPolicy::NO_BORDER:
            _scaleX = _scaleY = std::max(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::SHOW_ALL:
            _scaleX = _scaleY = std::min(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            break;
    }
}

Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    }
    return _designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        const Size visible = getVisibleSize();
        // In that 2000 x 1000 example the visible part is 1000 x 500, so it starts at (0, 250) in
        // the design space.
        return Vec2((_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2);
    }
    return Vec2::ZERO;
}

Vec2 GLView::screenToDesign(const Vec2& screen) const {
    // Centre the design space in the frame (a no-op for EXACT_FIT).
    const float offsetX = (_frameSize.width - _designSize.width * _scaleX) / 2;
    const float offsetY = (_frameSize.height - _designSize.height * _scaleY) / 2;
    // Screen y runs down and design y up, hence the subtraction: with frame and design both 1024 x
    // 768, screen (0, 0) becomes (0, 768).
    return Vec2((screen.x - offsetX) / _scaleX, _designSize.height - (screen.y - offsetY) / _scaleY);
}

Vec2 GLView::designToScreen(const Vec2& design) const {
    // Must use the same offsets as screenToDesign, or a point would not survive the round trip.
    const float offsetX = (_frameSize.width - _designSize.width * _scaleX) / 2;
    const float offsetY = (_frameSize.height - _designSize.height * _scaleY) / 2;
    return Vec2(design.x * _scaleX + offsetX, (_designSize.height - design.y) * _scaleY + offsetY);
}

}  // namespace ek
