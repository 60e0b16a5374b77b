#include "platform/render/BitmapCache.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SurfaceBudget.h"

namespace platform::render {

cairo_surface_t* BitmapCache::picture(const DisplayObject& o, const Ctx& ctx, const Matrix& m, const IntRect& extent,
                                      const IntRect& need, int& dx, int& dy, IntRect& area) {
    Entry& e = table_.entryFor(o);
    std::uint64_t frame = env_.frame;
    bool wasSteady = e.seen.frame != 0 && e.seen.frame + 1 >= frame && e.seen.version == o.revision() &&
                     sameLinear(e.seen.matrix, m);
    e.seen = {frame, m, o.revision()};
    if (e.cache && e.revision == o.revision() && sameLinear(e.matrix, m) && depsHold(e.deps, o)) {
        // Translation only: the same pixels, snapped to whole pixels.
        dx = static_cast<int>(std::round(clampCoord(m.tx - e.matrix.tx)));
        dy = static_cast<int>(std::round(clampCoord(m.ty - e.matrix.ty)));
        if (e.cache.area.translated(dx, dy).contains(need)) {
            ++env_.stats.bitmapReuses;
            return reusePicture(e, o, ctx, Pin::Bitmap, area);
        }
    }
    e.cache.reset();
    e.deps.clear();
    // Only what holds still is worth keeping; a first sight draws plainly.
    if (!wasSteady || ctx.flatten) return nullptr;
    int reach = std::max(ctx.clip.w, ctx.clip.h);
    if (!env_.budget.acquire(e.cache, extent.intersected(ctx.clip.expanded(reach)))) return nullptr;
    MaskLog log = drawPicture(e, o, ctx, m);
    e.matrix = m;
    ++env_.stats.bitmapBuilds;
    dx = dy = 0;
    return keepPicture(e, log, o, ctx, Pin::Bitmap, area);
}

}  // namespace platform::render
