// Plain value types of 2D geometry: points, sizes, rectangles and affine
// transforms. y grows upward, as everywhere in the engine.
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Compares floats exactly, so values that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;

    // The squares are exact in double and their sum is rounded once, so the
    // length is the same under every C library (the desktop's hypotf works
    // this way; the browser's rounds the sum to float first and can differ
    // in the last bit, which a replayed game would feel).
    float length() const { return static_cast<float>(std::sqrt(double(x) * x + double(y) * y)); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size&) const = default;
};

// Stored as the lower-left corner plus a size; the other edges are computed. Rect(10, 20, 30, 40)
// spans x 10 to 40 and y 20 to 60, with its middle at (25, 40). The tests below expect a width and
// height of zero or more: a negative width puts getMaxX left of getMinX, and then no point is
// inside.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    constexpr bool containsPoint(Vec2 p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const
    {
        // Looks for a gap on either axis. The comparisons are strict, so rectangles that only
        // touch do intersect: Rect(0, 0, 10, 10) meets Rect(10, 0, 5, 5) but not Rect(11, 0, 5,
        // 5).
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
};

// | a c tx |
// | b d ty |   maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty)
struct AffineTransform {
    // The defaults form the identity, which identity() relies on.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // The transform that applies `first`, then this.
    constexpr AffineTransform after(const AffineTransform& first) const
    {
        // A matrix product with this on the left, so the order matters. Scaling by 2 after moving
        // by (3, 0) gives a = 2 and tx = 2·3 = 6: x = 1 becomes 4 and then 8, the same as 2·1 + 6.
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }

    constexpr AffineTransform inverted() const
    {
        const float det = a * d - b * c;
        // A zero determinant flattens the plane and cannot be undone; the caller gets the identity
        // with no sign of failure.
        if (det == 0) return identity();
        // For a = d = 2 and tx = 6, det is 4, so a becomes 0.5 and tx becomes -12 / 4 = -3, which
        // takes x = 8 back to 1.
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }

    // Axis-aligned bounds of `r` after the transform.
    Rect applyToRect(const Rect& r) const;
};

inline Rect AffineTransform::applyToRect(const Rect& r) const
{
    // All four corners are needed, since a rotation can make any of them the outermost. A quarter
    // turn (a = 0, b = 1, c = -1, d = 0) takes Rect(0, 0, 4, 2) to Rect(-2, 0, 2, 4).
    const Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                       apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::fmin(minX, q.x);
        maxX = std::fmax(maxX, q.x);
        minY = std::fmin(minY, q.y);
        maxY = std::fmax(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
