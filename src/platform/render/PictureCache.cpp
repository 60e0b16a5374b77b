/*
 * Draws an object's subtree into a surface and tells later whether its masks still allow reuse.
 * Drawing logs the masks met, keeping turns that log into dependencies with placements, and the
 * check compares these with the present ones.
 */
#include "platform/render/PictureCache.h"

namespace platform::render {

bool PictureCache::depsHold(const std::vector<Dep>& deps, const DisplayObject& owner) {
    for (const auto& d : deps) {
        auto* mask = dynamic_cast<const DisplayObject*>(d.use.mask.get());
        auto* masked = dynamic_cast<const DisplayObject*>(d.use.masked.get());
        // A mask or masked object that is gone fails the check, as does a mask whose content
        // changed.
        if (!mask || !masked || mask->revision() != d.use.revision) return false;
        if (!sameMatrix(placement(d.use, owner), d.placement)) return false;
    }
    return true;
}

Matrix PictureCache::placement(const MaskUse& u, const DisplayObject& owner) {
    auto* mask = dynamic_cast<const DisplayObject*>(u.mask.get());
    auto* masked = dynamic_cast<const DisplayObject*>(u.masked.get());
    if (!mask || !masked) return {};
    // A parentless mask lies in the masked object's space. Taking out the owner's matrix lets both
    // move together: owner at x 10 and mask at 15 give 5, as do 30 and 35.
    Matrix p = mask->parent() ? mask->concatenatedMatrix() : mask->localMatrix().then(masked->concatenatedMatrix());
    return p.then(owner.concatenatedMatrix().inverted());
}

MaskLog PictureCache::drawPicture(Entry& e, const DisplayObject& o, const Ctx& ctx, const Matrix& m) {
    MaskLog log;
    ContextPtr cr(cairo_create(e.cache.get()));
    Ctx sub = ctx.child();
    sub.cr = cr.get();
    sub.clip = e.cache.area;
    // A log of its own separates this picture's masks from those already in the caller's log.
    sub.masks = &log;
    sub.kept = true;
    env_.walk.drawBody(o, sub, m);
    return log;
}

cairo_surface_t* PictureCache::keepPicture(Entry& e, const MaskLog& log, const DisplayObject& o, const Ctx& ctx,
                                           Pin::Kind kind, IntRect& area) {
    e.revision = o.revision();
    // Appends only, so `deps` must be empty beforehand; `matrix` is left to the caller.
    for (const auto& u : log) e.deps.push_back({u, placement(u, o)});
    return reusePicture(e, o, ctx, kind, area);
}

cairo_surface_t* PictureCache::reusePicture(const Entry& e, const DisplayObject& o, const Ctx& ctx, Pin::Kind kind,
                                            IntRect& area) {
    ctx.pin(kind, o);
    // Without this, an outer picture or layer would miss masks hidden inside the reused one.
    for (const auto& d : e.deps) ctx.masks->push_back(d.use);
    area = e.cache.area;
    return e.cache.get();
}

}  // namespace platform::render
