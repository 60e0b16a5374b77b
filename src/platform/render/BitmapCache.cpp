#include "platform/render/BitmapCache.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Container.h"
#include "platform/render/SurfaceBudget.h"

namespace platform::render {

void BitmapCache::noteMoving(const DisplayObject& o) {
    if (movingFrame_ != env_.frame) {
        movedBefore_ = movingFrame_ + 1 == env_.frame ? std::move(moving_) : std::vector<WeakRef>{};
        moving_.clear();
        movingFrame_ = env_.frame;
    }
    moving_.emplace_back(&o);
}

bool BitmapCache::resting(const DisplayObject& o) const {
    // Once this frame has notes of its own, the frame before's are kept apart.
    const std::vector<WeakRef>* last = movingFrame_ == env_.frame       ? &movedBefore_
                                       : movingFrame_ + 1 == env_.frame ? &moving_
                                                                         : nullptr;
    if (!last) return true;
    for (const auto& ref : *last)
        for (const DisplayObject* p = dynamic_cast<const DisplayObject*>(ref.get()); p; p = p->parent())
            if (p == &o) return false;
    return true;
}

IntRect BitmapCache::cacheArea(const Ctx& ctx, const IntRect& extent) const {
    int reach = std::max(ctx.clip.w, ctx.clip.h);
    return extent.intersected(ctx.clip.expanded(reach));
}

BitmapCache::Shown BitmapCache::picture(const DisplayObject& o, const Ctx& ctx, const Matrix& m,
                                        const IntRect& extent, const IntRect& need) {
    BitmapEntry& e = table_.entryFor(o);
    if (const auto& own = o.cacheAsBitmapMatrix()) return pictureThrough(e, o, ctx, m, *own);
    e.through = false;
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
            noteMoving(o);
            if (ctx.provisional) *ctx.provisional = true;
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

BitmapCache::Shown BitmapCache::pictureThrough(BitmapEntry& e, const DisplayObject& o, const Ctx& ctx, const Matrix& m,
                                               const Matrix& own) {
    Matrix local = o.localMatrix();
    if (!local.invertible()) return {};
    Matrix pm = own.then(local.inverted().then(m));
    IntRect at = pixelBounds(pm.apply(o.drawnExtent()), kPad);
    if (at.empty()) return {};
    e.seen = {env_.frame, m, o.revision()};
    // A move of the parent alone keeps the picture: it goes along.
    bool valid = e.cache && e.through && e.whole && e.revision == o.revision() && depsHold(e.deps, o) &&
                 sameLinear(e.matrix, pm);
    if (!valid) {
        // The picture lies where the object would rest and must hold all of
        // it; where that cannot be made here, the object is drawn plainly.
        if (!cacheArea(ctx, at).contains(at)) return {};
        e.cache.reset();
        e.deps.clear();
        e.through = false;
        // Drawn once for good: what it holds makes no caches of its own.
        Ctx once = ctx;
        once.flatten = true;
        if (ctx.flatten || !build(e, o, once, pm, at)) return {};
        e.through = true;
    }
    Shown s;
    s.surface = reusePicture(e, o, ctx, Pin::Bitmap, s.area);
    if (sameLinear(e.matrix, m)) {
        s.dx = static_cast<int>(std::round(clampCoord(m.tx - e.matrix.tx)));
        s.dy = static_cast<int>(std::round(clampCoord(m.ty - e.matrix.ty)));
        ++env_.stats.bitmapReuses;
        return s;
    }
    s.transformed = true;
    s.place = e.matrix.inverted().then(m);
    // Bilinear keeps every pixel in play down to half size; smaller needs
    // Cairo's smoothing, but not for a flip (narrow one way only, and brief).
    double larger = std::max(std::hypot(s.place.a, s.place.b), std::hypot(s.place.c, s.place.d));
    s.filter = larger >= 0.5 ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_GOOD;
    ++env_.stats.bitmapTransforms;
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
