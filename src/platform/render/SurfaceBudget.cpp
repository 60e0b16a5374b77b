/*
 * Checks cache surfaces against one byte limit before allocating; growing takes a new surface
 * through the same check and copies the old pixels in.
 */
#include "platform/render/SurfaceBudget.h"

#include <algorithm>

#include "platform/render/DrawContext.h"

namespace platform::render {

bool SurfaceBudget::acquire(CachedSurface& c, const IntRect& area) {
    c.reset();
    if (area.empty() || area.w > kMaxCacheSide || area.h > kMaxCacheSide) return false;
    std::size_t need = surfaceBytes(area);
    if (bytes_ + need > limit_) return false;
    c.surface = makeSurface(area);
    if (!c.surface) return false;
    c.area = area;
    c.bytes = need;
    // The surface carries the address of this total, and nothing here lowers it directly.
    c.counter = &bytes_;
    bytes_ += need;
    return true;
}

bool SurfaceBudget::grow(CachedSurface& c, const IntRect& area) {
    if (c.area.contains(area)) return true;
    IntRect u = c.area.united(area);
    // Spare room of at least a quarter of the longer side, 200 pixels for an 800 by 400 union,
    // spares a copy at each small growth.
    int margin = std::max(kViewMargin, std::max(u.w, u.h) / 4);
    IntRect want = u.expanded(margin);
    if (want.w > kMaxCacheSide || want.h > kMaxCacheSide) want = u;
    CachedSurface bigger;
    // Old and new surfaces count together until the move, so room for both is needed; on failure
    // `c` keeps its pixels.
    if (!acquire(bigger, want)) return false;
    // Only the old pixels are copied: the rest is clear already.
    ContextPtr cr(cairo_create(bigger.get()));
    composite(cr.get(), c.get(), 0, 0, c.area, CAIRO_OPERATOR_SOURCE);
    cr.reset();
    c = std::move(bigger);
    return true;
}

}  // namespace platform::render
