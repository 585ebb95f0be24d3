// Plain value types of the engine: points, sizes, rectangles, colours and 2D affine transforms.
//
// Coordinates are design units with the origin at the bottom left and y pointing up. Angles given to
// nodes are degrees, positive clockwise (the scene graph's convention); AffineTransform works in
// radians, positive counter-clockwise, as maths does.
#pragma once

#include <cmath>
#include <cstdint>

namespace ek {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison, so two results that differ only by rounding are unequal; use equals() for
    // computed values.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // The tolerance applies to each axis separately and includes its limit. Points 0.0001 apart on
    // both axes pass, although their distance is about 0.00014.
    bool equals(const Vec2& o, float eps = 1e-4f) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }

    // Only declared here, because a class is still incomplete inside its own body and cannot hold
    // an initialised constexpr member of its own type. The values are in Types.cpp.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};

using Point = Vec2;

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    Size operator*(float s) const { return {width * s, height * s}; }
    Size operator/(float s) const { return {width / s, height / s}; }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    bool equals(const Size& o, float eps = 1e-4f) const {
        return std::fabs(width - o.width) <= eps && std::fabs(height - o.height) <= eps;
    }

    static const Size ZERO;
};

// The origin is the lower-left corner as long as the size is not negative. Nothing normalises a
// negative width or height: max then falls below min and containsPoint() is false for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Two rectangles miss each other only if one ends before the other starts on some axis. The
    // comparisons are strict, so shared edges count: {0, 0, 10, 10} and {10, 0, 5, 5} intersect.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    bool equals(const Rect& r, float eps = 1e-4f) const {
        return origin.equals(r.origin, eps) && size.equals(r.size, eps);
    }
    bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }

    static const Rect ZERO;
};

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t pr, uint8_t pg, uint8_t pb) : r(pr), g(pg), b(pb) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
    static const Color3B GRAY;
};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color4B(const Color3B& c, uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE;
    static const Color4B BLACK;
};

// Channels are floats with 1 as the default, which gives opaque white like the byte colours.
// Values are stored as given, without clamping.
struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
};

// Row-major 2x3 matrix: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity, which is what an empty {} yields. The brace initialisers
    // below rely on this order of fields: a, b, c, d, tx, ty.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // A positive angle turns (1, 0) towards (0, 1). A node's clockwise degrees must therefore be
    // negated and converted to radians before they come here.
    static AffineTransform rotation(float radians) {
        const float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }

    // (this * o) applies o first, then this.
    AffineTransform operator*(const AffineTransform& o) const {
        // Only the translation column picks up this transform's own tx and ty. Order matters:
        // translation(10, 0) * scale(2, 2) takes (1, 0) to (12, 0), while the factors swapped take
        // it to (22, 0).
        return {a * o.a + c * o.b,       b * o.a + d * o.b,       a * o.c + c * o.d,
                b * o.c + d * o.d,       a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Inverts the 2x2 part through its determinant, then carries the negated translation through
    // that inverse. With a = d = 2 and tx = 10, the result has a = 0.5 and tx = -5, so 12 maps
    // back to 1.
    AffineTransform inverse() const {
        const float det = a * d - b * c;
        // A transform that flattens the plane, such as scale(0, 1), has no inverse and yields the
        // identity. A caller that must tell this case apart has to test the determinant itself.
        if (det == 0.0f) return {};
        const float inv = 1.0f / det;
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    // Axis-aligned bounds of a rectangle after the transform.
    Rect applyToRect(const Rect& r) const;

    static const AffineTransform IDENTITY;
};

}  // namespace ek
