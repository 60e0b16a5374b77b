/*
 * Makes and enlarges cache surfaces against one running byte count, which each surface also points
 * to.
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
    c.counter = &bytes_;
    bytes_ += need;
    return true;
}

bool SurfaceBudget::grow(CachedSurface& c, const IntRect& area) {
    if (c.area.contains(area)) return true;
    IntRect u = c.area.united(area);
    // Spare room of at least a quarter of the longer side saves a new copy for each small growth;
    // it is dropped if it would exceed the side limit.
    int margin = std::max(kViewMargin, std::max(u.w, u.h) / 4);
    IntRect want = u.expanded(margin);
    if (want.w > kMaxCacheSide || want.h > kMaxCacheSide) want = u;
    CachedSurface bigger;
    // The old surface still counts here, so both must fit the budget for a moment. On failure `c`
    // stays as it was.
    if (!acquire(bigger, want)) return false;
    ContextPtr cr(cairo_create(bigger.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), c.get(), 0, 0);
    cairo_paint(cr.get());
    cr.reset();
    c = std::move(bigger);
    return true;
}

}  // namespace platform::render
