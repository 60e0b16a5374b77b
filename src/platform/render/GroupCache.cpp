/*
 * Returns a group's kept pixels when its revision, colour, position, coverage and masks still
 * match. Otherwise it empties the entry and draws a new picture, but only for a group that was
 * steady.
 */
#include "platform/render/GroupCache.h"

#include "platform/render/SurfaceBudget.h"

namespace platform::render {

cairo_surface_t* GroupCache::picture(const DisplayObject& o, const Ctx& ctx, const Matrix& m, const Effects& fx,
                                     const IntRect& extent, const IntRect& need, int& dx, int& dy, IntRect& area) {
    GroupEntry& e = table_.entryFor(o);
    bool wasSteady = steady(e.seen, env_.frame, m, o.revision());
    // Written after `wasSteady` has read the old sight; the other way round, a group would look
    // steady the first time.
    e.seen = {env_.frame, m, o.revision()};
    if (e.cache && e.revision == o.revision() && e.color == fx.color && wholePixelMove(e.matrix, m, dx, dy) &&
        e.cache.area.translated(dx, dy).contains(need) && depsHold(e.deps, o)) {
        ++env_.stats.groupReuses;
        return reusePicture(e, o, ctx, Pin::Group, area);
    }
    e.cache.reset();
    e.deps.clear();
    if (!wasSteady || ctx.flatten || !env_.budget.acquire(e.cache, extent.intersected(ctx.clip.expanded(kViewMargin))))
        return nullptr;
    MaskLog log = drawPicture(e, o, ctx, m);
    if (!fx.color.isIdentity()) applyColorTransform(e.cache.get(), fx.color);
    if (fx.mask) {
        // The group's own mask goes into the same log, so keepPicture() records it as a dependency
        // too.
        Ctx sub = ctx;
        sub.masks = &log;
        env_.walk.applyMask(e.cache.get(), e.cache.area, o, *fx.mask, m, sub);
    }
    e.matrix = m;
    e.color = fx.color;
    ++env_.stats.groupBuilds;
    // A failed reuse test may have left a move here.
    dx = dy = 0;
    return keepPicture(e, log, o, ctx, Pin::Group, area);
}

}  // namespace platform::render
