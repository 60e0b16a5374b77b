/*
 * Paints a radial gradient into an image just large enough for the device pixels the fill can
 * touch, then makes that image the source of the context. The path, clip and transform must be in
 * place before the call, because they decide the image's size and position. Stops first become a
 * colour table; each pixel is then mapped back to the gradient's space and its distance from the
 * centre picks the table entry. Every early exit comes before the source is changed, so the caller
 * can still set another pattern.
 */
#include "platform/display/RadialGradientSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr long kMinPixels = 128 * 128;  // below this Cairo's pattern is as quick
constexpr int kSteps = 1024;            // colour steps from the centre to the radius
constexpr long kBandPixels = 512 * 512;  // from this size rows are filled on several threads
constexpr unsigned kMaxBands = 4;

using Ramp = std::array<std::uint32_t, kSteps + 1>;

// Premultiplied ARGB along the gradient, as the stops give it (before the
// first and after the last stop: their colours).
void fillRamp(Ramp& ramp, const std::vector<GradientStop>& stops) {
    struct Rgba {
        double r, g, b, a;
    };
    // Splits 0xRRGGBB into channels of 0..1: 0xFF8000 gives r 1, g about 0.502 and b 0.
    auto rgba = [](const GradientStop& s) {
        return Rgba{((s.color >> 16) & 0xFF) / 255.0, ((s.color >> 8) & 0xFF) / 255.0, (s.color & 0xFF) / 255.0,
                    std::clamp(s.alpha, 0.0, 1.0)};
    };
    // Interpolated as straight colour, premultiplied when packed.
    auto pack = [](const Rgba& c) {
        auto ch = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
        // Cairo's ARGB32 wants alpha in the top byte and colour already multiplied by it: pure red
        // at alpha 0.5 packs to 0x80800000.
        return (ch(c.a) << 24) | (ch(c.r * c.a) << 16) | (ch(c.g * c.a) << 8) | ch(c.b * c.a);
    };
    std::vector<GradientStop> sorted = stops;
    for (auto& s : sorted) s.ratio = std::clamp(s.ratio, 0.0, 1.0);
    // A stable sort keeps stops of equal ratio in the order given, which makes a hard edge: with
    // red and blue both at 0.5, the entry at 0.5 is red and the next one starts from blue.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.ratio < b.ratio; });
    // Moves forward only, as t rises with i, so the whole table needs one pass over the stops.
    std::size_t k = 0;
    for (int i = 0; i <= kSteps; ++i) {
        double t = static_cast<double>(i) / kSteps;
        while (k + 1 < sorted.size() && sorted[k + 1].ratio < t) ++k;
        Rgba c;
        if (t <= sorted.front().ratio) {
            c = rgba(sorted.front());
        } else if (k + 1 >= sorted.size()) {
            c = rgba(sorted.back());
        } else {
            const auto &s0 = sorted[k], &s1 = sorted[k + 1];
            double span = s1.ratio - s0.ratio, u = span > 0 ? (t - s0.ratio) / span : 1;
            Rgba a = rgba(s0), b = rgba(s1);
            c = {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
        }
        ramp[static_cast<std::size_t>(i)] = pack(c);
    }
}

}  // namespace

bool setRadialGradientSource(cairo_t* cr, const Graphics::RadialGradient& gradient) {
    // Written as a negated comparison so that a NaN radius is refused too. The check for stops
    // protects front() and back() in fillRamp.
    if (!(gradient.radius > 0) || gradient.stops.empty()) return false;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    // The inverse takes device pixels back to user space. A transform that flattens everything,
    // such as a scale of 0, has none.
    cairo_matrix_t inverse = ctm;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return false;

    // Device pixels the fill can touch: the path's extent inside the clip.
    double x1, y1, x2, y2;
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    double xs[4] = {x1, x2, x1, x2}, ys[4] = {y1, y1, y2, y2};
    double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
    // Under a rotation or skew any corner may become the leftmost or topmost, so all four are
    // transformed before taking the extremes.
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        l = std::min(l, xs[i]), t = std::min(t, ys[i]), r = std::max(r, xs[i]), b = std::max(b, ys[i]);
    }
    cairo_save(cr);
    // Clip extents come back in user space; with the identity matrix that is device pixels, the
    // same units as l, t, r and b.
    cairo_identity_matrix(cr);
    double cx1, cy1, cx2, cy2;
    cairo_clip_extents(cr, &cx1, &cy1, &cx2, &cy2);
    cairo_restore(cr);
    l = std::max(l, cx1), t = std::max(t, cy1), r = std::min(r, cx2), b = std::min(b, cy2);
    // Refuses an empty or NaN area, and bounds the size before the conversions to int and the
    // allocation.
    if (!(r > l && b > t) || r - l > 16384 || b - t > 16384) return false;
    // Rounds outwards so that partly covered pixels are included: 10.3 to 20.2 gives x0 = 10 and w
    // = 11.
    const int x0 = static_cast<int>(std::floor(l)), y0 = static_cast<int>(std::floor(t));
    const int w = static_cast<int>(std::ceil(r)) - x0, h = static_cast<int>(std::ceil(b)) - y0;
    if (static_cast<long>(w) * h < kMinPixels) return false;

    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo reports a failed allocation through the status of the surface, not through a null
    // pointer.
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return false;
    }
    Ramp ramp;
    fillRamp(ramp, gradient.stops);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // Table steps per unit of distance: a radius of 200 gives 5.12, so a point 100 from the centre
    // lands on entry 512.
    const double scale = kSteps / gradient.radius;
    // Calls on separate row ranges can run at once without a lock: they share the table and matrix
    // for reading and write different rows.
    auto fillRows = [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            // Rows are found by the stride in bytes, which Cairo may make longer than the pixels
            // need.
            auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            // The pixel centre in the gradient's space, stepped along the row.
            double px = x0 + 0.5, py = y0 + y + 0.5;
            double u = inverse.xx * px + inverse.xy * py + inverse.x0 - gradient.cx;
            double v = inverse.yx * px + inverse.yy * py + inverse.y0 - gradient.cy;
            for (int x = 0; x < w; ++x) {
                double d = std::sqrt(u * u + v * v) * scale;
                // Limiting the value before the cast keeps the index within the table; anything
                // past the radius takes the last entry.
                row[x] = ramp[static_cast<std::size_t>(std::min(d + 0.5, static_cast<double>(kSteps)))];
                // One device pixel to the right is a constant step in the gradient's space, so no
                // full matrix product is needed per pixel.
                u += inverse.xx;
                v += inverse.yx;
            }
        }
    };
    // A screen-sized backdrop (often the first frame's largest part) is filled in bands at once.
    const int bands = static_cast<long>(w) * h >= kBandPixels
                          ? static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxBands))
                          : 1;
    {
        // The threads join when this vector leaves its block, so all pixels are written before
        // Cairo uses the image.
        std::vector<std::jthread> workers;
        // Neighbouring bands share the same rounded limit, leaving no gap or overlap: 1001 rows in
        // four bands split at 250, 500 and 750. This thread fills the first band itself.
        for (int b = 1; b < bands; ++b) workers.emplace_back(fillRows, h * b / bands, h * (b + 1) / bands);
        fillRows(0, h / bands);
    }
    // Cairo must be told that the pixels were written behind its back.
    cairo_surface_mark_dirty(image);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    // The pattern holds its own reference to the image, as the context later does to the pattern.
    cairo_surface_destroy(image);
    // A pattern matrix maps user space to the image: the current transform gives the device pixel,
    // and subtracting the image's origin gives the pixel inside it. With x0 = 250, device x 300
    // reads column 50.
    cairo_matrix_t toImage = ctm;
    toImage.x0 -= x0;
    toImage.y0 -= y0;
    cairo_pattern_set_matrix(pattern, &toImage);
    // Image and device pixels coincide one to one, so smoothing would add cost without changing
    // the picture.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    return true;
}

}  // namespace platform
