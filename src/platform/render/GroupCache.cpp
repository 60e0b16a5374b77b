#include "platform/render/GroupCache.h"

#include <variant>

#include "platform/display/Container.h"
#include "platform/display/Graphics.h"
#include "platform/render/SurfaceBudget.h"

namespace platform::render {

namespace {

// More changed places than this are drawn again whole.
constexpr std::size_t kMaxChanged = 64;

// A child drawing only within its reported extent, whose pixels an append
// to its drawing cannot move out of it: plain vector content, round strokes.
const Graphics* leafDrawing(const DisplayObject& o) {
    const Graphics* g = plainGraphics(o);
    if (!g || o.mask() || o.cacheAsBitmap()) return nullptr;
    if (auto* c = dynamic_cast<const Container*>(&o); c && c->numChildren() > 0) return nullptr;
    for (const auto& cmd : g->commands())
        if (auto* l = std::get_if<Graphics::LineStyle>(&cmd))
            if (l->joints == JointStyle::Miter || l->caps == CapsStyle::Square) return nullptr;
    return g;
}

}  // namespace

std::vector<GroupCache::Part> GroupCache::partsOf(const DisplayObject& o) {
    std::vector<Part> parts;
    auto* c = dynamic_cast<const Container*>(&o);
    const Graphics* g = plainGraphics(o);
    if (!c || !g) return parts;
    parts.reserve(c->children().size() + 1);
    parts.push_back({&o, 0, {}, 1, true, false, g->generation(), g->commands().size()});
    for (const auto& k : c->children()) {
        const Graphics* kg = plainGraphics(*k);
        parts.push_back({k.get(), k->revision(), k->localMatrix(), k->alpha(), k->visible(), k->isMask(),
                         kg ? kg->generation() : 0, kg ? kg->commands().size() : kNone});
    }
    return parts;
}

bool GroupCache::grewOnly(const DisplayObject& o, const std::vector<Part>& parts, const Matrix& m,
                          std::vector<IntRect>& changed) {
    changed.clear();
    auto* c = dynamic_cast<const Container*>(&o);
    const Graphics* g = plainGraphics(o);
    if (!c || !g || parts.empty() || parts[0].object != &o || g->generation() != parts[0].generation ||
        g->commands().size() != parts[0].size)
        return false;
    const auto& kids = c->children();
    if (kids.size() + 1 < parts.size()) return false;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const DisplayObject& k = *kids[i];
        const Part* p = i + 1 < parts.size() ? &parts[i + 1] : nullptr;
        if (p) {
            if (p->object != &k || !(p->matrix == k.localMatrix()) || p->alpha != k.alpha() ||
                p->visible != k.visible() || p->isMask != k.isMask())
                return false;
            if (p->revision == k.revision()) continue;
        }
        if (!k.visible() || k.isMask()) continue;
        // Drawn on (never cleared), its old pixels lie inside its new extent.
        const Graphics* kg = leafDrawing(k);
        if (!kg || (p && (kg->generation() != p->generation || kg->commands().size() < p->size))) return false;
        changed.push_back(pixelBounds(k.localMatrix().then(m).apply(k.contentExtent()), kPad));
        if (changed.size() > kMaxChanged) return false;
    }
    return true;
}

bool GroupCache::redrawChanged(GroupEntry& e, const DisplayObject& o, const Ctx& ctx, const Matrix& m,
                               const Effects& fx, const IntRect& extent, const std::vector<IntRect>& changed) {
    IntRect want = extent.intersected(ctx.clip.expanded(kViewMargin));
    if (!e.cache.area.contains(want)) {
        // What lies in the new part of the surface is only what changed.
        if (!e.whole || !env_.budget.grow(e.cache, want)) return false;
    }
    e.whole = e.cache.area.contains(extent);
    std::vector<IntRect> rects;
    for (const auto& r : changed)
        if (IntRect in = r.intersected(e.cache.area); !in.empty()) rects.push_back(in);
    if (!rects.empty()) {
        MaskLog log;
        ContextPtr cr(cairo_create(e.cache.get()));
        clipTo(cr.get(), rects);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
        Ctx sub = ctx.child();
        sub.cr = cr.get();
        sub.clip = e.cache.area;
        sub.masks = &log;
        env_.walk.drawBody(o, sub, m);
        cr.reset();
        if (fx.mask) env_.walk.applyMask(e.cache.get(), e.cache.area, o, *fx.mask, m, sub, &rects);
        for (const auto& u : log) {
            bool known = false;
            for (const auto& d : e.deps)
                known = known || (d.use.mask.get() == u.mask.get() && d.use.masked.get() == u.masked.get() &&
                                  d.use.revision == u.revision);
            if (!known) e.deps.push_back({u, placement(u, o)});
        }
    }
    e.revision = o.revision();
    ++env_.stats.groupAppends;
    return true;
}

cairo_surface_t* GroupCache::picture(const DisplayObject& o, const Ctx& ctx, const Matrix& m, const Effects& fx,
                                     const IntRect& extent, const IntRect& need, int& dx, int& dy, IntRect& area) {
    GroupEntry& e = table_.entryFor(o);
    bool wasSteady = steady(e.seen, env_.frame, m, o.revision());
    std::vector<IntRect> changed;
    bool grew = e.partsRevision != o.revision() && fx.color.isIdentity() && grewOnly(o, e.parts, m, changed);
    bool recent = e.seen.frame != 0 && e.seen.frame + 1 >= env_.frame && sameMatrix(e.seen.matrix, m);
    e.seen = {env_.frame, m, o.revision()};
    if (e.partsRevision != o.revision()) {
        e.parts = partsOf(o);
        e.partsRevision = o.revision();
    }
    if (e.cache && e.revision == o.revision() && e.color == fx.color && wholePixelMove(e.matrix, m, dx, dy) &&
        e.cache.area.translated(dx, dy).contains(need) && depsHold(e.deps, o)) {
        ++env_.stats.groupReuses;
        return reusePicture(e, o, ctx, Pin::Group, area);
    }
    if (e.cache && grew && !ctx.flatten && e.color == fx.color && sameMatrix(e.matrix, m) && depsHold(e.deps, o) &&
        redrawChanged(e, o, ctx, m, fx, extent, changed)) {
        dx = dy = 0;
        return reusePicture(e, o, ctx, Pin::Group, area);
    }
    e.cache.reset();
    e.deps.clear();
    bool growing = grew && recent;
    if (!(wasSteady || growing) || ctx.flatten ||
        !env_.budget.acquire(e.cache, extent.intersected(ctx.clip.expanded(kViewMargin))))
        return nullptr;
    MaskLog log = drawPicture(e, o, ctx, m);
    if (!fx.color.isIdentity()) applyColorTransform(e.cache.get(), fx.color);
    if (fx.mask) {
        Ctx sub = ctx;
        sub.masks = &log;
        env_.walk.applyMask(e.cache.get(), e.cache.area, o, *fx.mask, m, sub);
    }
    e.matrix = m;
    e.color = fx.color;
    e.whole = e.cache.area.contains(extent);
    ++env_.stats.groupBuilds;
    dx = dy = 0;
    return keepPicture(e, log, o, ctx, Pin::Group, area);
}

}  // namespace platform::render
