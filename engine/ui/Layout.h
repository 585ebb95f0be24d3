// Layout: a plain widget container.
//
// Its anchor is (0, 0), so its position is its bottom-left corner, and its touch is off by default.
// With clipping on, its box limits where the widgets inside it take touches (a scroll view's
// visible area) and where the rasteriser draws it and its content (render/Canvas.h).
#pragma once

#include "render/Canvas.h"
#include "ui/Widget.h"

namespace ek {
namespace ui {

class Layout : public Widget, public CanvasClipping {
public:
    Layout();
    static Layout* create();

    void setClippingEnabled(bool enabled) { _clipping = enabled; }
    bool isClippingEnabled() const { return _clipping; }
    bool isClippingForTouches() const override { return _clipping; }
    bool clipsToBox(Rect& box) const override;

private:
    bool _clipping = false;
};

}  // namespace ui
}  // namespace ek
