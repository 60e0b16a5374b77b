#pragma once

// Helpers the renderer shares between its files: integer pixel
// rectangles, owned Cairo surfaces and pixel operations Cairo lacks.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "platform/display/Geometry.h"

namespace platform::render {

// Far beyond any surface, small enough that int arithmetic never overflows.
constexpr double kCoordLimit = 1 << 24;

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }

    IntRect intersected(const IntRect& o) const {
        int l = std::max(x, o.x), t = std::max(y, o.y);
        int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    IntRect united(const IntRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        int l = std::min(x, o.x), t = std::min(y, o.y);
        int r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    // An empty rectangle lies in anything.
    bool contains(const IntRect& o) const {
        return o.empty() || (o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom());
    }
    IntRect translated(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
    IntRect expanded(int m) const { return empty() ? *this : IntRect{x - m, y - m, w + 2 * m, h + 2 * m}; }
};

inline double clampCoord(double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, -kCoordLimit, kCoordLimit);
}

// Pixels touched by `r`, grown by `pad` for antialiasing. "No extent" gives an empty rectangle.
inline IntRect pixelBounds(const Rect& r, int pad) {
    if (r.isEmptyExtent() || r.width < 0 || r.height < 0) return {};
    int l = static_cast<int>(std::floor(clampCoord(r.x))) - pad;
    int t = static_cast<int>(std::floor(clampCoord(r.y))) - pad;
    int rr = static_cast<int>(std::ceil(clampCoord(r.right()))) + pad;
    int b = static_cast<int>(std::ceil(clampCoord(r.bottom()))) + pad;
    return {l, t, rr - l, b - t};
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// A cleared surface covering `area` of device space: drawing to it with
// device coordinates lands on the right pixels. Null when it cannot be made.
SurfacePtr makeSurface(const IntRect& area, cairo_format_t format = CAIRO_FORMAT_ARGB32);

// Bytes held by a surface made by makeSurface.
std::size_t surfaceBytes(const IntRect& area, cairo_format_t format = CAIRO_FORMAT_ARGB32);

bool near(double u, double v);
bool sameLinear(const Matrix& p, const Matrix& q);
bool sameMatrix(const Matrix& p, const Matrix& q);
// Whether `to` is `from` moved by whole pixels, and by how much.
bool wholePixelMove(const Matrix& from, const Matrix& to, int& dx, int& dy);
// Finite and invertible.
bool usable(const Matrix& m);
void setMatrix(cairo_t* cr, const Matrix& m);

// Puts `src` (moved by dx, dy) onto `cr` over `area` of device space.
void composite(cairo_t* cr, cairo_surface_t* src, int dx, int dy, const IntRect& area,
               cairo_operator_t op = CAIRO_OPERATOR_OVER, double alpha = 1);

// Puts `src` (covering `srcArea` of its own device space) onto `cr`
// through `place` (its device space to the target's), filtered, within `clip`.
// A turned picture, bilinear, over or in place, between plain images (the
// usual case) runs as one pass of its own: Cairo's result within rounding, at
// a fraction of the cost of pixman's general path.
void compositeTransformed(cairo_t* cr, cairo_surface_t* src, const IntRect& srcArea, const Matrix& place,
                          const IntRect& clip, cairo_operator_t op = CAIRO_OPERATOR_OVER, double alpha = 1,
                          cairo_filter_t filter = CAIRO_FILTER_BILINEAR);

// Applies multipliers and offsets to straight (not premultiplied) colour,
// pixel by pixel, over the whole ARGB32 surface.
void applyColorTransform(cairo_surface_t* surface, const ColorTransform& ct);

}  // namespace platform::render
