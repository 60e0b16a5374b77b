#pragma once

#include <cairo.h>

#include <cstddef>
#include <vector>

#include "platform/display/Graphics.h"
#include "platform/render/RenderSupport.h"

namespace platform::render {

// Replays commands [state.next, to) of `g` through `m` onto `surface` (an
// image surface made by makeSurface over `area`). A long drawing on a large
// surface is rasterised in horizontal bands at once, one thread a band, so
// its first frame costs a fraction of drawing it in one go.
void replayInBands(cairo_surface_t* surface, const IntRect& area, const Matrix& m, const Graphics& g,
                   Graphics::ReplayState& state, std::size_t to);

// Many small Graphics drawn one after another onto one surface (the strokes
// of a drawing flattened into a layer): gathered, then replayed in order in
// one go, in bands on several threads when there are many.
class ReplayRun {
public:
    // Draws onto `cr`, whose target is an image surface made by makeSurface.
    explicit ReplayRun(cairo_t* cr) : cr_(cr) {}
    ~ReplayRun() { flush(); }
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    // `g` through `m`, after what was added before; `g` must outlive the run's flush.
    void add(const Matrix& m, const Graphics& g);
    // Draws what was added; anything drawn onto `cr` after this lies above it.
    void flush();

private:
    struct Piece {
        Matrix matrix;
        const Graphics* graphics;
    };
    cairo_t* cr_;
    std::vector<Piece> pieces_;
    std::size_t commands_ = 0;
};

}  // namespace platform::render
