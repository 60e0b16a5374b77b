#include "platform/render/LayerCache.h"

#include <algorithm>

#include "platform/render/SurfaceBudget.h"

namespace platform::render {

namespace {

// Two or more settled children share one layer; a lone one keeps its own caches.
constexpr std::size_t kLayerChildren = 2;
constexpr std::size_t kPinnedChildren = 16;

}  // namespace

std::vector<LayerCache::ChildPose> LayerCache::posesOf(const Container& c) {
    std::vector<ChildPose> poses;
    poses.reserve(c.children().size());
    for (const auto& k : c.children()) {
        BlendMode b = k->blendMode();
        poses.push_back({k.get(), k->revision(), k->localMatrix(), k->alpha(), k->visible(),
                         b == BlendMode::Normal || b == BlendMode::Layer});
    }
    return poses;
}

void LayerCache::drawLive(const Container& c, std::size_t from, const Ctx& ctx, const Matrix& m,
                          std::vector<ChildPose>* poses) {
    Ctx kc = ctx.child();
    const auto& kids = c.children();
    for (std::size_t i = from; i < kids.size(); ++i) {
        std::size_t before = ctx.masks->size();
        env_.walk.drawChild(*kids[i], kc, m);
        if (!poses || i >= poses->size()) continue;
        std::size_t reach = 0;
        for (std::size_t u = before; u < ctx.masks->size() && reach != kNone; ++u)
            reach = std::max(reach, maskReach(c, (*ctx.masks)[u]));
        (*poses)[i].maskReach = reach;
    }
}

std::size_t LayerCache::masksOf(const Container& c, const DisplayObject& o, int depth) {
    if (depth > kMaxDepth || !o.visible()) return 0;
    std::size_t reach = 0;
    if (o.mask()) {
        MaskUse u{WeakRef(o.mask().get()), WeakRef(&o), 0};
        reach = maskReach(c, u);
    }
    if (auto* k = dynamic_cast<const Container*>(&o))
        for (const auto& kid : k->children()) {
            if (reach == kNone) break;
            if (!kid->isMask()) reach = std::max(reach, masksOf(c, *kid, depth + 1));
        }
    return reach;
}

// Only a mask among the flattened children shows its changes in their poses.
std::size_t LayerCache::maskReach(const Container& c, const MaskUse& u) {
    const DisplayObject* o = dynamic_cast<const DisplayObject*>(u.mask.get());
    while (o && o->parent() != &c) o = o->parent();
    if (!o) return kNone;
    int i = c.getChildIndex(o);
    return i < 0 ? kNone : static_cast<std::size_t>(i) + 1;
}

bool LayerCache::hiddenFrom(const Entry& e, const std::vector<ChildPose>& poses, std::size_t i) {
    if (e.maskTop > i) return false;
    for (std::size_t j = i; j < e.flat.size(); ++j) {
        const ChildPose& was = e.flat[j];
        if (was.visible || was.object != poses[j].object || poses[j].object->isMask()) return false;
    }
    return true;
}

void LayerCache::drawChildren(const Container& c, const Ctx& ctx, const Matrix& m) {
    const auto& kids = c.children();
    std::size_t n = kids.size();
    if (n < kLayerChildren) {
        drawLive(c, 0, ctx, m, nullptr);
        return;
    }
    // Flattened into an outer layer, a small container makes no layer of its
    // own (one it has is still used).
    bool mayFlatten = !ctx.flatten || n >= kPinnedChildren;
    Entry& e = table_.entryFor(c);
    // Nothing below changed since the last sight: the poses are the same.
    bool unchanged = e.sight.frame != 0 && e.seenRevision == c.revision() && e.seen.size() == n;
    std::vector<ChildPose> fresh;
    if (!unchanged) {
        fresh = posesOf(c);
        // What the last drawing of an unchanged child used still holds (checked again when flattened).
        for (std::size_t i = 0; i < std::min(n, e.seen.size()); ++i)
            if (fresh[i].same(e.seen[i])) fresh[i].maskReach = e.seen[i].maskReach;
    }
    std::vector<ChildPose>& poses = unchanged ? e.seen : fresh;
    bool wasSteady = steady(e.sight, env_.frame, m, 0);
    // At first sight every child is taken as settled, so a screen that then
    // holds still is a blit from its second frame on.
    bool firstSight = e.sight.frame == 0;

    // A layer holding pictures shown only for now is made again: what holds
    // them waits (below) until they rest, drawing itself meanwhile (and so
    // finishing them).
    if (e.cache && e.provisional) e.drop();

    // What is flat already and still right.
    std::size_t k = 0;
    int dx = 0, dy = 0;
    if (e.cache) {
        k = kNone;
        if (wholePixelMove(e.matrix, m, dx, dy) && e.flat.size() <= n) {
            k = e.flat.size();
            if (!unchanged)
                for (std::size_t i = 0; i < k; ++i)
                    if (!poses[i].same(e.flat[i])) {
                        k = hiddenFrom(e, poses, i) ? i : kNone;
                        if (k == i) e.flat.resize(i);
                        break;
                    }
            IntRect inView = e.content.translated(dx, dy).intersected(ctx.clip);
            if (k != kNone && !e.cache.area.translated(dx, dy).contains(inView)) k = kNone;
        }
        if (k == kNone) {
            e.drop();
            k = 0;
            dx = dy = 0;
        }
    }
    // Children that stood still since the last frame join the layer, as
    // long as every mask they use lies among the flattened children.
    // Children added on top since the last frame join it at once, and so
    // does the one that was topmost then and changed in place, now that others
    // lie above it (the stroke drawn last frame, finished); the topmost one
    // may still be growing and stays live. Each stroke of a drawing shown a
    // few a frame is so drawn once, straight into the layer.
    std::size_t q = k;
    if ((wasSteady || firstSight) && mayFlatten) {
        std::size_t end = k, reach = 0;
        auto added = [&](std::size_t i) {
            if (firstSight || i + 1 >= n || i + 1 < e.seen.size()) return false;
            if (i >= e.seen.size()) return true;
            const ChildPose& was = e.seen[i];
            return was.object == poses[i].object && was.matrix == poses[i].matrix && was.alpha == poses[i].alpha &&
                   was.visible == poses[i].visible;
        };
        // A picture shown transformed last frame is made again where it
        // rests: what holds it joins the layer the frame after, so the two
        // costs fall in different frames.
        auto settled = [&](std::size_t i) {
            return poses[i].plain &&
                   (firstSight || added(i) || (i < e.seen.size() && poses[i].same(e.seen[i]))) &&
                   env_.walk.picturesResting(*poses[i].object);
        };
        while (end < n && settled(end)) {
            reach = std::max(reach, firstSight || added(end) ? masksOf(c, *c.children()[end], 0)
                                                             : e.seen[end].maskReach);
            ++end;
            if (reach <= end) q = end;
            if (reach == kNone) break;
        }
    }

    bool layered = q >= kLayerChildren;
    if (layered && q > k)
        layered = flatten(c, e, poses, k, q, ctx, m, dx, dy);
    else if (layered)
        ++env_.stats.layerReuses;
    if (layered) {
        env_.walk.keepPinned(e.pins, 0);
        // A layer of many children is costly to make again; a small one
        // is not, but what it holds may be.
        if (e.flat.size() >= kPinnedChildren)
            ctx.pin(Pin::Layer, c);
        else if (ctx.pins)
            ctx.pins->insert(ctx.pins->end(), e.pins.begin(), e.pins.end());
    }

    if (layered) {
        // Only where children were drawn: the margins kept for growth are clear.
        IntRect shown = e.content.intersected(e.cache.area).translated(dx, dy).intersected(ctx.clip);
        composite(ctx.cr, e.cache.get(), dx, dy, shown);
        drawLive(c, q, ctx, m, &poses);
    } else {
        e.drop();
        drawLive(c, 0, ctx, m, &poses);
    }
    if (!unchanged) e.seen = std::move(fresh);
    e.seenRevision = c.revision();
    e.sight = {env_.frame, m, 0};
}

bool LayerCache::flatten(const Container& c, Entry& e, const std::vector<ChildPose>& poses, std::size_t k,
                         std::size_t q, const Ctx& ctx, const Matrix& m, int& dx, int& dy) {
    const auto& kids = c.children();
    if (e.cache && !e.cache.area.contains(e.content)) {
        // Part of the layer was left out of view: growing it would show a hole.
        e.drop();
        k = 0;
        dx = dy = 0;
    }
    if (!e.cache) e.pins.clear();
    Matrix frameM = e.cache ? e.matrix : m;
    IntRect added;
    for (std::size_t i = k; i < q; ++i) {
        const auto& kid = *kids[i];
        if (!kid.visible() || kid.isMask()) continue;
        added = added.united(pixelBounds(kid.localMatrix().then(frameM).apply(kid.drawnExtent()), kPad));
    }
    IntRect view = ctx.clip.expanded(kViewMargin).translated(-dx, -dy);
    if (!e.cache) {
        if (!env_.budget.acquire(e.cache, added.intersected(view))) return false;
        e.maskTop = 0;
        e.matrix = m;
        e.content = added;
        ++env_.stats.layerBuilds;
    } else {
        if (!env_.budget.grow(e.cache, added.intersected(view))) return false;
        e.content = e.content.united(added);
        ++env_.stats.layerExtends;
    }
    ContextPtr cr(cairo_create(e.cache.get()));
    Ctx fc = ctx.child();
    fc.cr = cr.get();
    fc.clip = e.cache.area;
    fc.flatten = true;
    fc.kept = true;
    fc.pins = &e.pins;
    bool provisional = false;
    fc.provisional = &provisional;
    std::size_t before = ctx.masks->size();
    env_.walk.drawChildren(c, k, q, fc, e.matrix);
    cr.reset();
    // What this layer holds only for now, an outer layer holds only for now too.
    e.provisional = e.provisional || provisional;
    if (ctx.provisional && provisional) *ctx.provisional = true;
    // A mask outside the flattened children could move unseen: no layer then.
    for (std::size_t u = before; u < ctx.masks->size(); ++u) {
        std::size_t reach = maskReach(c, (*ctx.masks)[u]);
        if (reach > q) {
            e.drop();
            return false;
        }
        e.maskTop = std::max(e.maskTop, reach);
    }
    e.flat.assign(poses.begin(), poses.begin() + static_cast<std::ptrdiff_t>(q));
    return true;
}

}  // namespace platform::render
