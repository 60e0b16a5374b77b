#include "platform/render/BitmapCache.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SurfaceBudget.h"

namespace platform::render {

bool BitmapCache::final(const DisplayObject* key) const {
    const BitmapEntry* e = table_.find(key);
    return !e || !e->cache || sameLinear(e->matrix, e->seen.matrix);
}

IntRect BitmapCache::cacheArea(const Ctx& ctx, const IntRect& extent) const {
    int reach = std::max(ctx.clip.w, ctx.clip.h);
    return extent.intersected(ctx.clip.expanded(reach));
}

BitmapCache::Shown BitmapCache::picture(const DisplayObject& o, const Ctx& ctx, const Matrix& m,
                                        const IntRect& extent, const IntRect& need) {
    BitmapEntry& e = table_.entryFor(o);
    std::uint64_t frame = env_.frame;
    // Drawn last frame with the same content, scale and rotation.
    bool held = e.seen.frame != 0 && e.seen.frame + 1 >= frame && e.seen.version == o.revision() &&
                sameLinear(e.seen.matrix, m);
    e.seen = {frame, m, o.revision()};
    bool valid = e.cache && e.revision == o.revision() && depsHold(e.deps, o);
    Shown s;
    if (valid && sameLinear(e.matrix, m)) {
        // Translation only: the same pixels, snapped to whole pixels.
        s.dx = static_cast<int>(std::round(clampCoord(m.tx - e.matrix.tx)));
        s.dy = static_cast<int>(std::round(clampCoord(m.ty - e.matrix.ty)));
        // A picture of the whole content covers it wherever it is snapped
        // to (need, at the unsnapped place, may reach a pixel further).
        if (e.whole || e.cache.area.translated(s.dx, s.dy).contains(need)) {
            ++env_.stats.bitmapReuses;
            s.surface = reusePicture(e, o, ctx, Pin::Bitmap, s.area);
            return s;
        }
        s = {};
    }
    if (valid && e.whole) {
        if (held && rebuild(e, o, ctx, m, extent)) {
            s.dx = static_cast<int>(std::round(clampCoord(m.tx - e.matrix.tx)));
            s.dy = static_cast<int>(std::round(clampCoord(m.ty - e.matrix.ty)));
            s.surface = reusePicture(e, o, ctx, Pin::Bitmap, s.area);
            return s;
        }
        if (e.cache) {
            ++env_.stats.bitmapTransforms;
            if (ctx.provisional) ctx.provisional->push_back(&o);
            s.surface = reusePicture(e, o, ctx, Pin::Bitmap, s.area);
            s.transformed = true;
            s.place = e.matrix.inverted().then(m);
            return s;
        }
    }
    e.cache.reset();
    e.deps.clear();
    if (ctx.flatten) return {};
    // What lies about the view is drawn into its picture at first sight
    // (it costs what drawing it plainly would); the rest waits until it holds still.
    if (!held && !ctx.clip.expanded(kViewMargin).contains(extent)) return {};
    if (!build(e, o, ctx, m, extent)) return {};
    s.surface = reusePicture(e, o, ctx, Pin::Bitmap, s.area);
    return s;
}

bool BitmapCache::build(BitmapEntry& e, const DisplayObject& o, const Ctx& ctx, const Matrix& m,
                        const IntRect& extent) {
    if (!env_.budget.acquire(e.cache, cacheArea(ctx, extent))) return false;
    e.deps.clear();
    MaskLog log = drawPicture(e, o, ctx, m);
    e.matrix = m;
    e.whole = e.cache.area.contains(extent);
    ++env_.stats.bitmapBuilds;
    e.revision = o.revision();
    for (const auto& u : log) e.deps.push_back({u, placement(u, o)});
    e.resampled = false;
    return true;
}

bool BitmapCache::rebuild(BitmapEntry& e, const DisplayObject& o, const Ctx& ctx, const Matrix& m,
                          const IntRect& extent) {
    Matrix place = e.matrix.inverted().then(m);
    double grows = std::max(std::hypot(place.a, place.b), std::hypot(place.c, place.d));
    if (e.resampled || grows > 1 + 1e-6) {
        // Enlarged, or resampled once already: drawn from its content.
        BitmapEntry fresh;
        if (!build(fresh, o, ctx, m, extent)) return false;
        e.cache = std::move(fresh.cache);
        e.deps = std::move(fresh.deps);
        e.matrix = m;
        e.whole = fresh.whole;
        e.resampled = false;
        return true;
    }
    // Made smaller or turned: the picture resampled once at the new scale
    // keeps its detail, and costs a blit instead of every stroke again.
    CachedSurface next;
    if (!env_.budget.acquire(next, cacheArea(ctx, extent))) return false;
    {
        ContextPtr cr(cairo_create(next.get()));
        // Down to half size a bilinear pass keeps every source pixel in play
        // and costs a fraction of Cairo's smoothing filter; further down it would skip pixels.
        compositeTransformed(cr.get(), e.cache.get(), e.cache.area, place, next.area, CAIRO_OPERATOR_SOURCE, 1,
                             grows >= 0.5 ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD);
    }
    e.cache = std::move(next);
    e.matrix = m;
    e.whole = e.cache.area.contains(extent);
    e.resampled = true;
    ++env_.stats.bitmapResamples;
    return true;
}

}  // namespace platform::render
