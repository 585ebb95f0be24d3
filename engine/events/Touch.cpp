#include "events/Touch.h"

#include "scene/Director.h"

namespace ek {
namespace {

// Without a view the screen is the design space with y measured from the top.
constexpr float kFallbackHeight = 768.0f;

Vec2 designToScreen(const Vec2& design) {
    if (GLView* view = Director::getInstance()->getOpenGLView()) return view->designToScreen(design);
    return Vec2(design.x, kFallbackHeight - design.y);
}

}  // namespace

void Touch::setTouchInfo(int id, const Vec2& location) {
    _id = id;
    if (!_started) {
        _started = true;
        _start = location;
        _previous = location;
    } else {
        _previous = _location;
    }
    _location = location;
}

Vec2 Touch::getLocationInView() const {
    return designToScreen(_location);
}
Vec2 Touch::getStartLocationInView() const {
    return designToScreen(_start);
}

}  // namespace ek
