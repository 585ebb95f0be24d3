/*
 * Anchors the container at its corner and gives out its content box while clipping is on,
 * otherwise leaving the caller's box untouched.
 */
#include "ui/Layout.h"

#include "scene/Create.h"

namespace ek {
namespace ui {

Layout::Layout() {
    setAnchorPoint(Vec2::ZERO);
}

Layout* Layout::create() {
    return createWithInit<Layout>();
}

bool Layout::clipsToBox(Rect& box) const {
    if (_clipping) box = Rect(Vec2::ZERO, getContentSize());
    return _clipping;
}

}  // namespace ui
}  // namespace ek
