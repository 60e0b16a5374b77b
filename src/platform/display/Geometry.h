/*
 * Plain value types for points, boxes, transforms and colour changes. Points and rectangles go
 * through a matrix with apply. Matrices chain with then, where the left one acts first, while
 * colour transforms chain with concat, where the argument acts first. A rectangle without size at
 * the origin stands for nothing drawn, and united depends on that mark to leave such boxes out.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const Rect&) const = default;
    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    // The right and bottom edges are outside, so a point on the border of two adjoining boxes
    // belongs to one of them: 0..10 holds 0 but not 10.
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }

    // Smallest rectangle holding both; an empty side is ignored.
    Rect united(const Rect& o) const {
        if (isEmptyExtent()) return o;
        if (o.isEmptyExtent()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Boxes that merely touch do not overlap: 0..10 and 10..20 give l = r = 10, and the result
        // is the empty rectangle that united ignores.
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    // A zero-size rectangle at the origin means "no extent" (nothing drawn).
    bool isEmptyExtent() const { return width <= 0 && height <= 0 && x == 0 && y == 0; }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    bool operator==(const Matrix&) const = default;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, as suits a distance or direction rather than a position.
    Point applyVector(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }

    // (*this) then `next`: the result maps p to next.apply(this->apply(p)).
    Matrix then(const Matrix& n) const {
        // Order matters: scaling by 2 and then moving by 10 takes x = 3 to 16, while moving first
        // takes it to 26.
        return {a * n.a + b * n.c,   a * n.b + b * n.d,   c * n.a + d * n.c,
                c * n.b + d * n.d,   tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
    }

    double determinant() const { return a * d - b * c; }
    bool invertible() const { return std::abs(determinant()) > 1e-12; }
    // Identity when not invertible (a scale of 0 maps everything to a point).
    Matrix inverted() const {
        double det = determinant();
        // The limit applies to the determinant, so for a plain scaling it is the product of both
        // scales that counts: 1e-7 on each axis is already treated as not invertible.
        if (std::abs(det) <= 1e-12) return {};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The offset is carried through the inverted linear part and negated: a scale of 2 with tx
        // = 10 gives 0.5 and -5, which takes 16 back to 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    // Bounds of a transformed rectangle.
    Rect apply(const Rect& r) const {
        // Rotation, skew or a negative scale can put a different corner outermost, so all four are
        // compared. This also keeps the size from turning negative: a scale of -1 takes 0..10 to
        // -10..0.
        Point p[4] = {apply(Point{r.x, r.y}), apply(Point{r.right(), r.y}), apply(Point{r.x, r.bottom()}),
                      apply(Point{r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

// Colour multipliers and offsets (0..255 offsets), applied to a whole subtree.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    bool operator==(const ColorTransform&) const = default;
    bool isIdentity() const { return *this == ColorTransform{}; }

    // A tint of `amount` (0..1) towards colour 0xRRGGBB.
    static ColorTransform tint(unsigned color, double amount) {
        ColorTransform t;
        // With amount 0.25 towards 0xFF0000 the multipliers are 0.75 and the red offset is 63.75,
        // so red 100 becomes 138.75 and green 100 becomes 75. Alpha is left as it was.
        double keep = 1 - amount;
        t.redMultiplier = t.greenMultiplier = t.blueMultiplier = keep;
        t.redOffset = ((color >> 16) & 0xFF) * amount;
        t.greenOffset = ((color >> 8) & 0xFF) * amount;
        t.blueOffset = (color & 0xFF) * amount;
        return t;
    }
    // Applies `inner` first, then this.
    ColorTransform concat(const ColorTransform& inner) const {
        ColorTransform r;
        r.redMultiplier = redMultiplier * inner.redMultiplier;
        r.greenMultiplier = greenMultiplier * inner.greenMultiplier;
        r.blueMultiplier = blueMultiplier * inner.blueMultiplier;
        r.alphaMultiplier = alphaMultiplier * inner.alphaMultiplier;
        // The inner offset is already in the colour when this transform multiplies it, so it is
        // scaled too: an inner offset of 100 under a multiplier of 0.5 and an offset of 10 gives
        // 60.
        r.redOffset = inner.redOffset * redMultiplier + redOffset;
        r.greenOffset = inner.greenOffset * greenMultiplier + greenOffset;
        r.blueOffset = inner.blueOffset * blueMultiplier + blueOffset;
        r.alphaOffset = inner.alphaOffset * alphaMultiplier + alphaOffset;
        return r;
    }
};

}  // namespace platform
