#include "ui/Layout.h"

#include "scene/Create.h"

namespace ek {
namespace ui {

Layout::Layout() { setAnchorPoint(Vec2::ZERO); }

Layout* Layout::create() { return createWithInit<Layout>(); }

}  // namespace ui
}  // namespace ek
