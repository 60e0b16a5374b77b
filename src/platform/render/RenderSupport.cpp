/*
 * Makes Cairo surfaces placed in device space, compares matrices, and puts one surface onto
 * another, either moved by whole pixels or through a matrix. compositeTransformed tries its own
 * path first for turned pictures: clipBox cuts the box to the clip, affine walks the target rows,
 * within finds the columns the source reaches, and affineRow samples and blends them. When that
 * path declines, the picture goes through a Cairo pattern instead. affine and applyColorTransform
 * work on raw premultiplied pixels, so both flush a surface before reading it and mark it dirty
 * after writing.
 */
#include "platform/render/RenderSupport.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::render {

SurfacePtr makeSurface(const IntRect& area, cairo_format_t format) {
    if (area.empty()) return nullptr;
    SurfacePtr s(cairo_image_surface_create(format, area.w, area.h));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // Device point (area.x, area.y) lands on pixel (0, 0): with an area starting at (100, 50),
    // drawing at (103, 50) touches column 3 of row 0.
    cairo_surface_set_device_offset(s.get(), -area.x, -area.y);
    return s;
}

std::size_t surfaceBytes(const IntRect& area, cairo_format_t format) {
    if (area.empty()) return 0;
    return static_cast<std::size_t>(cairo_format_stride_for_width(format, area.w)) * static_cast<std::size_t>(area.h);
}

// The tolerance grows with the values but never falls below 1e-9: around 1000 it is 1e-6. A NaN on
// either side compares as different.
bool near(double u, double v) { return std::abs(u - v) <= 1e-9 * std::max({1.0, std::abs(u), std::abs(v)}); }

bool sameLinear(const Matrix& p, const Matrix& q) {
    return near(p.a, q.a) && near(p.b, q.b) && near(p.c, q.c) && near(p.d, q.d);
}

bool sameMatrix(const Matrix& p, const Matrix& q) { return sameLinear(p, q) && near(p.tx, q.tx) && near(p.ty, q.ty); }

bool wholePixelMove(const Matrix& from, const Matrix& to, int& dx, int& dy) {
    // With equal linear parts only the offsets can differ: 10.25 to 13.25 gives 3, while 10.25 to
    // 13.5 is refused. dx and dy are written only on success.
    if (!sameLinear(from, to)) return false;
    double mx = to.tx - from.tx, my = to.ty - from.ty;
    double rx = std::round(mx), ry = std::round(my);
    if (!(std::abs(mx - rx) <= 1e-6 && std::abs(my - ry) <= 1e-6)) return false;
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
    cairo_set_source_surface(cr, src, dx, dy);
    cairo_rectangle(cr, area.x, area.y, area.w, area.h);
    if (alpha >= 1) {
        cairo_fill(cr);
    } else {
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

namespace {

// Premultiplied ARGB, two channels per word: 0x00AA00GG or 0x00RR00BB.
constexpr std::uint32_t kLow = 0x00FF00FF;

// x * a / 255 for both channels of a word, rounded as pixman does.
inline std::uint32_t mulPair(std::uint32_t x, std::uint32_t a) {
    // Each channel has 16 bits to itself: 255 * 255 + 128 is 65153, so nothing carries into its
    // neighbour. For 128 * 128 the sum is 16512, and (16512 + 64) >> 8 gives 64, against an exact
    // 64.25.
    x = x * a + 0x00800080;
    return ((x + ((x >> 8) & kLow)) >> 8) & kLow;
}

inline std::uint32_t scalePixel(std::uint32_t p, std::uint32_t a) {
    return mulPair(p & kLow, a) | (mulPair((p >> 8) & kLow, a) << 8);
}

// `s` over `d`.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    // With premultiplied input no source channel exceeds its alpha, and the scaled target stays
    // within 255 minus that alpha, so the plain addition cannot carry between channels.
    std::uint32_t ia = 255 - (s >> 24);
    return s + scalePixel(d, ia);
}

// The bilinear mix of four pixels, as pixman makes it: weights of 7 bits
// across (fx) and down (fy), rounded down.
#if defined(__SSE2__)
inline std::uint32_t mix(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fx, std::uint32_t fy) {
    const __m128i zero = _mm_setzero_si128();
    // Left and right pixel, 16 bits a channel; down first (255 x 128 fits).
    __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
    __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(static_cast<short>(128 - fy))),
                              _mm_mullo_epi16(b, _mm_set1_epi16(static_cast<short>(fy))));
    // Left and right side by side per channel, then across.
    __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
    // The low half of each 32-bit weight meets the left pixel, the high half the right. Both
    // passes together scale by 128 * 128, which the shift by 14 takes out.
    __m128i w = _mm_set1_epi32(static_cast<int>((fx << 16) | (128 - fx)));
    __m128i sum = _mm_srli_epi32(_mm_madd_epi16(pairs, w), 14);
    __m128i px = _mm_packus_epi16(_mm_packs_epi32(sum, zero), zero);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(px));
}
#else
inline std::uint32_t mix(const std::uint32_t* top, const std::uint32_t* bottom, std::uint32_t fx, std::uint32_t fy) {
    const std::uint32_t tl = top[0], tr = top[1], bl = bottom[0], br = bottom[1];
    // The four weights add up to 16384, hence the shift by 14. With fx 64 and fy 0, channels 255
    // and 0 side by side give 255 * 8192 >> 14, which is 127.
    const std::uint32_t wbr = fx * fy, wbl = (128 - fx) * fy, wtr = fx * (128 - fy), wtl = (128 - fx) * (128 - fy);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto c = [shift](std::uint32_t p) { return (p >> shift) & 0xFF; };
        out |= ((c(tl) * wtl + c(tr) * wtr + c(bl) * wbl + c(br) * wbr) >> 14) << shift;
    }
    return out;
}
#endif

struct Pixels {
    unsigned char* data = nullptr;
    int width = 0, height = 0, stride = 0;
    double ox = 0, oy = 0;  // device offset: pixel = device + offset

    // An image surface of 32-bit pixels Cairo has flushed; false for anything else.
    bool take(cairo_surface_t* s, bool withAlpha) {
        if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return false;
        cairo_format_t f = cairo_image_surface_get_format(s);
        // RGB24 passes only without alpha: its top byte holds nothing defined, and a source's
        // opacity is read from there.
        if (f != CAIRO_FORMAT_ARGB32 && (withAlpha || f != CAIRO_FORMAT_RGB24)) return false;
        cairo_surface_flush(s);
        data = cairo_image_surface_get_data(s);
        width = cairo_image_surface_get_width(s);
        height = cairo_image_surface_get_height(s);
        stride = cairo_image_surface_get_stride(s);
        cairo_surface_get_device_offset(s, &ox, &oy);
        return data && width > 0 && height > 0;
    }
    std::uint32_t* row(int y) const {
        return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    }
};

// Columns [lo, hi) of a row where t0 + dt * (x + 0.5) lies in (min, max).
void within(double t0, double dt, double min, double max, int& lo, int& hi) {
    if (std::abs(dt) < 1e-12) {
        if (!(t0 > min && t0 < max)) hi = lo;
        return;
    }
    // Solves for x at both limits and swaps them when the step is negative. Rounding goes outward,
    // so a column too many can remain: with t0 0, dt 0.5 and limits -1 and 4 the span is [-3, 9)
    // before it is cut to lo and hi, though column 8 sits at 4.25. affineRow gives such columns a
    // clear pixel.
    double a = (min - t0) / dt - 0.5, b = (max - t0) / dt - 0.5;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, static_cast<int>(std::floor(std::max(a, -kCoordLimit))));
    hi = std::min(hi, static_cast<int>(std::ceil(std::min(b, kCoordLimit))) + 1);
}

// The source pixel with what lies outside it clear, mixed at an edge.
[[gnu::noinline]] std::uint32_t edgeSample(const Pixels& from, int iu, int iv, std::uint32_t fx, std::uint32_t fy) {
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= from.width || y >= from.height ? 0u : from.row(y)[x]; };
    const std::uint32_t top[2] = {at(iu, iv), at(iu + 1, iv)}, bottom[2] = {at(iu, iv + 1), at(iu + 1, iv + 1)};
    return mix(top, bottom, fx, fy);
}

// Target pixels [lo, hi) of a row from source points (u, v) stepping by (su, sv),
// all 16.16 with the centre of source pixel (0, 0) at 0.
template <bool Replace, bool Fade>
void affineRow(const Pixels& from, std::uint32_t* out, int lo, int hi, std::int32_t u, std::int32_t v, std::int32_t su,
               std::int32_t sv, std::uint32_t a8) {
    // Compared as unsigned, a negative index turns huge, so one test covers both ends. The inner
    // range leaves room for the taps at iu + 1 and iv + 1; the outer one runs from -1 to the last
    // pixel, where some tap still lies inside.
    const auto innerW = static_cast<std::uint32_t>(from.width - 1), innerH = static_cast<std::uint32_t>(from.height - 1);
    const auto outerW = static_cast<std::uint32_t>(from.width + 1), outerH = static_cast<std::uint32_t>(from.height + 1);
    const unsigned char* data = from.data;
    const std::ptrdiff_t stride = from.stride;
    for (int x = lo; x < hi; ++x, u += su, v += sv) {
        // The shift rounds down for negatives too, so index and fraction agree: u = -16384 (-0.25)
        // gives iu -1 and fx 96, three quarters of the way to pixel 0.
        const std::int32_t iu = u >> 16, iv = v >> 16;
        const auto fx = static_cast<std::uint32_t>(u >> 9) & 0x7F, fy = static_cast<std::uint32_t>(v >> 9) & 0x7F;
        std::uint32_t p;
        if (static_cast<std::uint32_t>(iu) < innerW && static_cast<std::uint32_t>(iv) < innerH) {
            const auto* r0 = reinterpret_cast<const std::uint32_t*>(data + iv * stride) + iu;
            const auto* r1 = reinterpret_cast<const std::uint32_t*>(data + (iv + 1) * stride) + iu;
            p = r0[0] == r0[1] && r0[0] == r1[0] && r0[0] == r1[1] ? r0[0] : mix(r0, r1, fx, fy);
        } else if (static_cast<std::uint32_t>(iu + 1) < outerW && static_cast<std::uint32_t>(iv + 1) < outerH) {
            p = edgeSample(from, iu, iv, fx, fy);
        } else {
            p = 0;
        }
        if (Fade) p = scalePixel(p, a8);
        // In replace mode even a clear pixel is stored. Otherwise an opaque one overwrites, a zero
        // one leaves the target alone, and the rest blend.
        if (Replace || (p >> 24) == 255)
            out[x] = p;
        else if (p)
            out[x] = over(p, out[x]);
    }
}

// The source through `back` (target device space to source device space),
// bilinear, over the target (or in its place: `replace`) within `box`
// (device space): what Cairo's bilinear pattern gives, in one pass without
// pixman's general path. False when the surfaces are not plain 32-bit images.
bool affine(cairo_surface_t* target, cairo_surface_t* src, const Matrix& back, const IntRect& box, double alpha,
            bool replace) {
    // Steps and sizes within what 16.16 holds.
    constexpr double kMaxStep = 1024;
    // A source position reaches about 16384 << 16, or 2^30, and a step stays within 2^26, so
    // running a step or two past the edge still fits 32 signed bits.
    constexpr int kMaxSide = 16384;
    if (!(std::abs(back.a) < kMaxStep && std::abs(back.b) < kMaxStep)) return false;
    Pixels to, from;
    if (!to.take(target, false) || !from.take(src, true) || from.width > kMaxSide || from.height > kMaxSide)
        return false;
    const int ox = static_cast<int>(to.ox), oy = static_cast<int>(to.oy);
    if (ox != to.ox || oy != to.oy) return false;
    IntRect area = box.translated(ox, oy).intersected({0, 0, to.width, to.height});
    if (area.empty()) return true;
    const std::uint32_t a8 = static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    // Chosen once, so the pixel loop does not test the mode at run time. Replace has no fading
    // variant because the caller asks for it only at full alpha.
    auto row = replace ? affineRow<true, false> : a8 < 255 ? affineRow<false, true> : affineRow<false, false>;
    const double du = back.a, dv = back.b;
    const double fixed = 65536;
    const auto su = static_cast<std::int32_t>(std::lround(du * fixed)), sv = static_cast<std::int32_t>(std::lround(dv * fixed));
    for (int y = area.y; y < area.bottom(); ++y) {
        // Pixel centres are mapped, then 0.5 is taken off so that the source's first centre sits
        // at 0. With an identity matrix and no offsets, target pixel 0 gives 0.5 - 0.5 = 0, so
        // pixels are copied without blur.
        const double dy = y + 0.5 - oy;
        // The source point of target pixel x is (ur + du * (x + 0.5), vr + dv * (x + 0.5)).
        const double ur = back.c * dy + back.tx + from.ox - 0.5 - du * ox;
        const double vr = back.d * dy + back.ty + from.oy - 0.5 - dv * ox;
        // Only where some tap lies inside: -1 < u < w, -1 < v < h.
        int lo = area.x, hi = area.right();
        within(ur, du, -1, from.width, lo, hi);
        within(vr, dv, -1, from.height, lo, hi);
        std::uint32_t* out = to.row(y);
        if (replace) {
            // Replacing must also clear what the source does not reach. When the span is empty,
            // the two fills together cover the whole row.
            std::fill(out + area.x, out + std::max(area.x, std::min(lo, area.right())), 0u);
            std::fill(out + std::min(area.right(), std::max(hi, area.x)), out + area.right(), 0u);
        }
        if (lo >= hi) continue;
        // Each row starts afresh from doubles, so the rounding of su and sv, at most half of
        // 1/65536 pixel a step, adds up only within one row.
        row(from, out, lo, hi, static_cast<std::int32_t>(std::lround((ur + du * (lo + 0.5)) * fixed)),
            static_cast<std::int32_t>(std::lround((vr + dv * (lo + 0.5)) * fixed)), su, sv, a8);
    }
    cairo_surface_mark_dirty_rectangle(target, area.x, area.y, area.w, area.h);
    return true;
}

// The part of `box` Cairo's clip on `cr` lets through, when the clip is one
// rectangle (or none); false otherwise.
bool clipBox(cairo_t* cr, IntRect& box) {
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    bool ok = list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles == 1;
    if (ok) {
        const cairo_rectangle_t& r = list->rectangles[0];
        IntRect c{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
        // Only whole-pixel rectangles qualify: an edge at 10.5 truncates to 10 and fails. box is
        // narrowed even then, so a caller that still needs it passes a copy. The rectangles come
        // in user space, which is device space only under the identity matrix.
        ok = c.x == r.x && c.y == r.y && c.w == r.width && c.h == r.height;
        box = box.intersected(c);
    }
    cairo_rectangle_list_destroy(list);
    return ok;
}

}  // namespace

void compositeTransformed(cairo_t* cr, cairo_surface_t* src, const IntRect& srcArea, const Matrix& place,
                          const IntRect& clip, cairo_operator_t op, double alpha, cairo_filter_t filter) {
    Rect from{static_cast<double>(srcArea.x), static_cast<double>(srcArea.y), static_cast<double>(srcArea.w),
              static_cast<double>(srcArea.h)};
    IntRect box = pixelBounds(place.apply(from), 1).intersected(clip);
    if (box.empty() || !place.invertible()) return;
    // SOURCE below full alpha mixes with what is already there, so it is not a plain replacement.
    const bool replace = op == CAIRO_OPERATOR_SOURCE && alpha >= 1;
    // Pixman has quick paths of its own for pictures only scaled or moved;
    // a turned one goes through its general path, which ours beats.
    const bool turned = std::abs(place.b) > 1e-9 || std::abs(place.c) > 1e-9;
    if (turned && (op == CAIRO_OPERATOR_OVER || replace) && filter == CAIRO_FILTER_BILINEAR && alpha > 0) {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        IntRect shown = box;
        bool plain = clipBox(cr, shown);
        cairo_restore(cr);
        // affine refuses only before its first write, so falling through to Cairo starts from an
        // untouched target. Any new refusal has to come that early too.
        if (plain && (shown.empty() || affine(cairo_get_group_target(cr), src, place.inverted(), shown, alpha, replace)))
            return;
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, op);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(src);
    Matrix back = place.inverted();
    cairo_matrix_t cm;
    // A pattern's matrix leads from the target to the source, hence the inverse of place.
    cairo_matrix_init(&cm, back.a, back.b, back.c, back.d, back.tx, back.ty);
    cairo_pattern_set_matrix(pattern, &cm);
    cairo_pattern_set_filter(pattern, filter);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    if (alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

namespace {
inline double clamp255(double v) { return std::clamp(v, 0.0, 255.0); }
inline std::uint32_t channel(double v) { return static_cast<std::uint32_t>(clamp255(v) + 0.5); }
}  // namespace

void applyColorTransform(cairo_surface_t* surface, const ColorTransform& ct) {
    if (ct.isIdentity()) return;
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
            // The multipliers need straight colour. Alpha 128 with red 64 gives 127.5; a red
            // multiplier of 2 makes that 255, and premultiplying again by 128 / 255 stores 128. A
            // clear pixel has no colour to recover and starts from black.
            if (a) {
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
