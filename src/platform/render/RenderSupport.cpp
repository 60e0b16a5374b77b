/*
 * Helpers for surfaces, matrices and compositing. Surfaces carry a device offset, so callers draw
 * and composite in the target's pixel coordinates whatever area a surface covers. The matrix
 * comparisons decide whether kept pixels can be shown again, and the compositing functions put
 * them on the target, moved by whole pixels or through a full transform.
 */
#include "platform/render/RenderSupport.h"

#include <cstdint>

namespace platform::render {

SurfacePtr makeSurface(const IntRect& area, cairo_format_t format) {
    if (area.empty()) return nullptr;
    SurfacePtr s(cairo_image_surface_create(format, area.w, area.h));
    // Cairo reports failure through the status of the surface it returns, not through a null
    // pointer.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // With area.x at 100, a point drawn at x 100 lands in column 0.
    cairo_surface_set_device_offset(s.get(), -area.x, -area.y);
    return s;
}

std::size_t surfaceBytes(const IntRect& area, cairo_format_t format) {
    if (area.empty()) return 0;
    // The stride is used because it includes the padding at the end of a row.
    return static_cast<std::size_t>(cairo_format_stride_for_width(format, area.w)) * static_cast<std::size_t>(area.h);
}

// The tolerance is 1e-9 for values up to 1 and grows with them above that: at 2000 it is 2e-6. NaN
// matches nothing, itself included.
bool near(double u, double v) { return std::abs(u - v) <= 1e-9 * std::max({1.0, std::abs(u), std::abs(v)}); }

bool sameLinear(const Matrix& p, const Matrix& q) {
    return near(p.a, q.a) && near(p.b, q.b) && near(p.c, q.c) && near(p.d, q.d);
}

bool sameMatrix(const Matrix& p, const Matrix& q) { return sameLinear(p, q) && near(p.tx, q.tx) && near(p.ty, q.ty); }

// `dx` and `dy` are written only on success. From tx 10.25 to 13.25 gives dx 3, while 13.5 is
// refused because a part-pixel move would need resampling.
bool wholePixelMove(const Matrix& from, const Matrix& to, int& dx, int& dy) {
    if (!sameLinear(from, to)) return false;
    double mx = to.tx - from.tx, my = to.ty - from.ty;
    double rx = std::round(mx), ry = std::round(my);
    // Negating the whole test makes NaN fail as well.
    if (!(std::abs(mx - rx) <= 1e-6 && std::abs(my - ry) <= 1e-6)) return false;
    // Checked before the casts, since converting a double outside the range of int is undefined.
    if (std::abs(rx) > kCoordLimit || std::abs(ry) > kCoordLimit) return false;
    dx = static_cast<int>(rx);
    dy = static_cast<int>(ry);
    return true;
}

bool usable(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty) && m.invertible();
}

void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
}

void composite(cairo_t* cr, cairo_surface_t* src, int dx, int dy, const IntRect& area, cairo_operator_t op,
               double alpha) {
    if (area.empty()) return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, op);
    // The surface's device offset already puts it in place, so only the move is given here.
    cairo_set_source_surface(cr, src, dx, dy);
    cairo_rectangle(cr, area.x, area.y, area.w, area.h);
    if (alpha >= 1) {
        cairo_fill(cr);
    } else {
        // A fill takes no alpha, so the rectangle becomes the clip of a paint that does.
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

void compositeTransformed(cairo_t* cr, cairo_surface_t* src, const IntRect& srcArea, const Matrix& place,
                          const IntRect& clip, cairo_operator_t op, double alpha, cairo_filter_t filter) {
    Rect from{static_cast<double>(srcArea.x), static_cast<double>(srcArea.y), static_cast<double>(srcArea.w),
              static_cast<double>(srcArea.h)};
    // Bounds the transformed picture, so the paint below touches no more of the target than it
    // needs.
    IntRect box = pixelBounds(place.apply(from), 1).intersected(clip);
    if (box.empty() || !place.invertible()) return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, op);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(src);
    // A pattern matrix maps the target back to the source, so a placement that doubles the size
    // needs a scale of 0.5 here.
    Matrix back = place.inverted();
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, back.a, back.b, back.c, back.d, back.tx, back.ty);
    cairo_pattern_set_matrix(pattern, &cm);
    cairo_pattern_set_filter(pattern, filter);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern.
    cairo_pattern_destroy(pattern);
    if (alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

namespace {
inline double clamp255(double v) { return std::clamp(v, 0.0, 255.0); }
// Adding 0.5 before the cut rounds to the nearest value, and 255 still gives 255.
inline std::uint32_t channel(double v) { return static_cast<std::uint32_t>(clamp255(v) + 0.5); }
}  // namespace

// Works in place on 32-bit pixels with premultiplied colour and alpha in the top byte, so the
// surface must have that layout.
void applyColorTransform(cairo_surface_t* surface, const ColorTransform& ct) {
    if (ct.isIdentity()) return;
    // Pending drawing must reach the memory before it is read directly; the mark at the end tells
    // cairo that the pixels changed.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data) return;
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Transparent pixels stay transparent unless the alpha offset lifts them.
    bool liftsClear = ct.alphaOffset > 0;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[x];
            std::uint32_t a = p >> 24;
            if (a == 0 && !liftsClear) continue;
            double r = 0, g = 0, b = 0;
            if (a) {
                // The transform applies to plain colour, so the alpha is divided out first: red 64
                // at alpha 128 becomes 127.5. Doubled, that is 255, and multiplied by 128/255 it
                // is stored as 128.
                double un = 255.0 / a;
                r = ((p >> 16) & 0xFF) * un;
                g = ((p >> 8) & 0xFF) * un;
                b = (p & 0xFF) * un;
            }
            std::uint32_t na = channel(a * ct.alphaMultiplier + ct.alphaOffset);
            if (na == 0) {
                row[x] = 0;
                continue;
            }
            double pre = na / 255.0;
            // The inner clamp comes before the new alpha is applied, so a red of 300 counts as 255
            // at any opacity.
            std::uint32_t nr = channel(clamp255(r * ct.redMultiplier + ct.redOffset) * pre);
            std::uint32_t ng = channel(clamp255(g * ct.greenMultiplier + ct.greenOffset) * pre);
            std::uint32_t nb = channel(clamp255(b * ct.blueMultiplier + ct.blueOffset) * pre);
            // Premultiplied channels never exceed alpha.
            row[x] = (na << 24) | (std::min(nr, na) << 16) | (std::min(ng, na) << 8) | std::min(nb, na);
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace platform::render
