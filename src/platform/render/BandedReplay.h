#pragma once

#include <cairo.h>

#include <cstddef>

#include "platform/display/Graphics.h"
#include "platform/render/RenderSupport.h"

namespace platform::render {

// Replays commands [state.next, to) of `g` through `m` onto `surface` (an
// image surface made by makeSurface over `area`). A long drawing on a large
// surface is rasterised in horizontal bands at once, one thread a band, so
// its first frame costs a fraction of drawing it in one go.
void replayInBands(cairo_surface_t* surface, const IntRect& area, const Matrix& m, const Graphics& g,
                   Graphics::ReplayState& state, std::size_t to);

}  // namespace platform::render
