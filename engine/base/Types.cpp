/*
 * Defines the shared constants of the value types and the transform method that computes the
 * bounds of a transformed rectangle.
 */
#include "base/Types.h"

#include <algorithm>

namespace ek {

const Vec2 Vec2::ZERO{0.0f, 0.0f};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
const Size Size::ZERO{0.0f, 0.0f};
const Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};

const AffineTransform AffineTransform::IDENTITY{};

// All four corners are needed, since a rotation can make a different one the extreme on each side.
// A quarter turn counter-clockwise takes {0, 0, 2, 1} to (0,0), (0,2), (-1,0) and (-1,2), so the
// bounds are {-1, 0, 1, 2}.
Rect AffineTransform::applyToRect(const Rect& r) const {
    const Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                       apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace ek
