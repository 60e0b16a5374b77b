/*
 * Replays vector drawings onto a Cairo surface, split into horizontal bands on several threads
 * when the work is large enough. Both entry points go through inBands, which either draws
 * everything and returns true or draws nothing and returns false, so the caller can then replay in
 * a single pass. Each band replays the full command list, and its own small surface clips away the
 * rest. replayInBands continues one drawing from a saved state, while ReplayRun gathers whole
 * drawings and replays them in the order added.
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

// Runs `draw(part, band)` for horizontal bands of `surface` (made over
// `area`) on threads at once; false, drawing nothing, when `commands` are too
// few or the surface too small to be worth it. Each band is a surface of its
// own over the same pixels: threads share no Cairo object and write disjoint rows.
template <class Draw>
bool inBands(cairo_surface_t* surface, const IntRect& area, std::size_t commands, Draw&& draw) {
    // hardware_concurrency may return 0 when the count is unknown.
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    int bands = static_cast<int>(std::min({cores, kMaxBands, static_cast<unsigned>(std::max(0, area.h) / kMinBandRows)}));
    if (commands < kBandCommands || area.area() < kBandPixels || bands < 2 ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!data) return false;
    std::vector<SurfacePtr> parts;
    for (int b = 0; b < bands; ++b) {
        // Multiplying before dividing spreads the remainder and leaves no gap: 200 rows in 3 bands
        // start at 0, 66 and 133.
        int y0 = area.h * b / bands, y1 = area.h * (b + 1) / bands;
        SurfacePtr part(cairo_image_surface_create_for_data(data + static_cast<std::ptrdiff_t>(y0) * stride,
                                                            CAIRO_FORMAT_ARGB32, area.w, y1 - y0, stride));
        if (cairo_surface_status(part.get()) != CAIRO_STATUS_SUCCESS) return false;
        // The offset puts the band's first row at its place in `area`, so every band draws with
        // the same matrix.
        cairo_surface_set_device_offset(part.get(), -area.x, -(area.y + y0));
        parts.push_back(std::move(part));
    }
    {
        // The jthreads join at the end of this scope, before the band surfaces they draw on are
        // destroyed.
        std::vector<std::jthread> workers;
        for (int b = 1; b < bands; ++b) workers.emplace_back([&, b] { draw(parts[b].get(), b); });
        draw(parts[0].get(), 0);
    }
    parts.clear();
    cairo_surface_mark_dirty(surface);
    return true;
}

void replayInto(cairo_surface_t* surface, const Matrix& m, const Graphics& g, Graphics::ReplayState& state,
                std::size_t to) {
    ContextPtr cr(cairo_create(surface));
    setMatrix(cr.get(), m);
    g.replay(cr.get(), state, to);
}

}  // namespace

void replayInBands(cairo_surface_t* surface, const IntRect& area, const Matrix& m, const Graphics& g,
                   Graphics::ReplayState& state, std::size_t to) {
    // One copy per possible band, under the same cap as in inBands; `state` itself stays untouched
    // if banding is refused.
    std::vector<Graphics::ReplayState> states(std::max(1u, std::min(std::thread::hardware_concurrency(), kMaxBands)),
                                              state);
    // The first test keeps the unsigned subtraction from wrapping.
    bool banded = to >= state.next && inBands(surface, area, to - state.next, [&](cairo_surface_t* part, int b) {
        replayInto(part, m, g, states[static_cast<std::size_t>(b)], to);
    });
    if (banded)
        state = states[0];
    else
        replayInto(surface, m, g, state, to);
}

void ReplayRun::add(const Matrix& m, const Graphics& g) {
    pieces_.push_back({m, &g});
    commands_ += g.commands().size();
}

void ReplayRun::flush() {
    if (pieces_.empty()) return;
    auto drawAll = [this](cairo_t* cr) {
        for (const auto& p : pieces_) {
            cairo_save(cr);
            setMatrix(cr, p.matrix);
            p.graphics->replay(cr);
            cairo_restore(cr);
        }
    };
    cairo_surface_t* target = cairo_get_target(cr_);
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(target, &ox, &oy);
    bool image = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE;
    // The device offset is the negated origin: (-40, -10) gives an area at (40, 10).
    IntRect area{static_cast<int>(-ox), static_cast<int>(-oy), image ? cairo_image_surface_get_width(target) : 0,
                 image ? cairo_image_surface_get_height(target) : 0};
    bool banded = image && inBands(target, area, commands_, [&](cairo_surface_t* part, int) {
        ContextPtr cr(cairo_create(part));
        drawAll(cr.get());
    });
    if (!banded) drawAll(cr_);
    // Emptied so that a later flush, the destructor's included, draws nothing twice.
    pieces_.clear();
    commands_ = 0;
}

}  // namespace platform::render
