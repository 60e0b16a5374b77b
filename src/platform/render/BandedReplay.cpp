/*
 * Rasterises a range of drawing commands, either in one pass or split into horizontal bands on
 * several threads. In the split case every band replays the whole range onto its own slice of the
 * pixels, and the caller's state moves on only after all bands are done.
 */
#include "platform/render/BandedReplay.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace platform::render {

namespace {

// Below these a single pass is as quick as starting threads.
constexpr std::size_t kBandCommands = 2048;
constexpr long long kBandPixels = 256 * 256;
constexpr int kMinBandRows = 64;
constexpr unsigned kMaxBands = 8;

void replayInto(cairo_surface_t* surface, const Matrix& m, const Graphics& g, Graphics::ReplayState& state,
                std::size_t to) {
    ContextPtr cr(cairo_create(surface));
    setMatrix(cr.get(), m);
    g.replay(cr.get(), state, to);
}

}  // namespace

void replayInBands(cairo_surface_t* surface, const IntRect& area, const Matrix& m, const Graphics& g,
                   Graphics::ReplayState& state, std::size_t to) {
    // hardware_concurrency() may return 0 when the count is unknown.
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // An area 200 rows high allows 200 / 64 = 3 bands, however many cores there are.
    int bands = static_cast<int>(std::min({cores, kMaxBands, static_cast<unsigned>(area.h / kMinBandRows)}));
    if (to < state.next + kBandCommands || area.area() < kBandPixels || bands < 2) {
        replayInto(surface, m, g, state, to);
        return;
    }
    // Pending drawing must reach the pixels before they are written behind this surface's back;
    // mark_dirty below is the other half of that.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Each band is a surface of its own over the same pixels: threads share
    // no Cairo object and write disjoint rows.
    std::vector<SurfacePtr> parts;
    // Each thread advances its own copy of the state, so none is shared.
    std::vector<Graphics::ReplayState> states(static_cast<std::size_t>(bands), state);
    for (int b = 0; b < bands; ++b) {
        // Multiplying before dividing leaves no gap or overlap: 200 rows in 3 bands split at 0,
        // 66, 133 and 200.
        int y0 = area.h * b / bands, y1 = area.h * (b + 1) / bands;
        SurfacePtr part(cairo_image_surface_create_for_data(data + static_cast<std::ptrdiff_t>(y0) * stride,
                                                            CAIRO_FORMAT_ARGB32, area.w, y1 - y0, stride));
        if (cairo_surface_status(part.get()) != CAIRO_STATUS_SUCCESS) {
            // Nothing has been drawn yet and `state` is untouched, so a single pass can still take
            // over.
            replayInto(surface, m, g, state, to);
            return;
        }
        // Puts the device point (area.x, area.y + y0) at the band's first pixel, so the same
        // matrix serves all bands.
        cairo_surface_set_device_offset(part.get(), -area.x, -(area.y + y0));
        parts.push_back(std::move(part));
    }
    {
        // Leaving this scope joins the threads, which must happen before `parts` is cleared. The
        // calling thread draws band 0 itself.
        std::vector<std::jthread> workers;
        for (int b = 1; b < bands; ++b)
            workers.emplace_back([&, b] { replayInto(parts[b].get(), m, g, states[b], to); });
        replayInto(parts[0].get(), m, g, states[0], to);
    }
    parts.clear();
    cairo_surface_mark_dirty(surface);
    // All bands replayed the same range from the same start, so the first one's state stands for
    // the rest.
    state = states[0];
}

}  // namespace platform::render
