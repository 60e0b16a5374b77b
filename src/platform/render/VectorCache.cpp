#include "platform/render/VectorCache.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "platform/render/BandedReplay.h"
#include "platform/render/SurfaceBudget.h"

namespace platform::render {

namespace {

// Fewer commands draw straight: a rectangle or two replays as fast as a blit;
// a stroke of 8 points replays ~10x slower than its raster (bench/render.cpp).
constexpr std::size_t kDirectCommands = 8;
// Graphics this long are costly to rasterise again: kept while inside a layer.
constexpr std::size_t kPinnedCommands = 256;
// Moving content is drawn from its raster from the second frame of a move,
// while the raster is shown at about its own size (bilinear keeps it sharp).
constexpr int kMovingFrames = 2;
constexpr double kMovingMinScale = 0.8;
constexpr double kMovingMaxScale = 1.05;

// New commands can be drawn over the old raster only when the result is the
// one a full replay gives: no fill left open, and a stroke that continues
// across the seam must look seamless (round caps and joints, opaque).
bool appendable(const Graphics& g, const Graphics::ReplayState& st) {
    if (st.openFill || st.next >= g.commands().size()) return false;
    const auto& next = g.commands()[st.next];
    bool continues = st.hasLine && (std::holds_alternative<Graphics::LineTo>(next) ||
                                    std::holds_alternative<Graphics::CurveTo>(next));
    if (!continues) return true;
    return st.line.caps == CapsStyle::Round && st.line.joints == JointStyle::Round && st.line.alpha >= 1;
}

// Whether `b` shows content at the size `a` does (turned or moved only).
bool sameSize(const Matrix& a, const Matrix& b) {
    auto close = [](double p, double q) { return std::abs(p - q) <= 0.01 * std::max(std::abs(p), std::abs(q)); };
    return close(std::hypot(a.a, a.b), std::hypot(b.a, b.b)) && close(std::hypot(a.c, a.d), std::hypot(b.c, b.d)) &&
           (a.determinant() > 0) == (b.determinant() > 0);
}


}  // namespace

void VectorCache::draw(const DisplayObject& o, const Graphics& g, const Ctx& ctx, const Matrix& m, ReplayRun* run) {
    if (g.empty()) return;
    auto direct = [&] {
        if (run) {
            run->add(m, g);
            return;
        }
        cairo_save(ctx.cr);
        setMatrix(ctx.cr, m);
        g.replay(ctx.cr);
        cairo_restore(ctx.cr);
    };
    std::size_t size = g.commands().size();
    if (size < kDirectCommands) {
        Rect local = g.inkBounds();
        if (!pixelBounds(m.apply(local), kPad).intersected(ctx.clip).empty()) direct();
        return;
    }
    Entry& e = table_.entryFor(o);
    IntRect extent = pixelBounds(m.apply(g.inkBounds()), kPad);
    IntRect need = extent.intersected(ctx.clip);
    if (need.empty()) return;
    // Content seen for the first time is rasterised at once: what is finished
    // is then a blit from its second frame on; what grows is appended to.
    bool wasSteady = e.seen.frame == 0 || steady(e.seen, env_.frame, m, g.generation());
    bool resting = e.seenSize == size;
    // Content that keeps moving (a hand that follows the pen) is drawn from
    // its raster, turned or shifted by parts of a pixel: one filtered blit
    // instead of every command each frame. The first frame of a move is drawn
    // exactly, and so is the frame it holds still again. Never into a kept
    // picture, which would keep the filtered pixels past the move.
    bool moved = !wasSteady && !ctx.kept && resting && e.seen.version == g.generation() && sameSize(e.seen.matrix, m);
    e.moving = moved ? e.moving + 1 : 0;
    bool keepsMoving = e.moving >= kMovingFrames;
    e.seen = {env_.frame, m, g.generation()};
    e.seenSize = size;
    int dx = 0, dy = 0;
    IntRect view = ctx.clip.expanded(kViewMargin);
    if (e.cache && e.generation == g.generation() && e.state.next <= size && wholePixelMove(e.matrix, m, dx, dy)) {
        bool ok = true;
        if (e.state.next < size) {
            IntRect want = extent.intersected(view).translated(-dx, -dy);
            ok = e.whole && appendable(g, e.state);
            e.churning = !ok;
            ok = ok && env_.budget.grow(e.cache, want);
            if (ok) {
                e.whole = e.cache.area.contains(extent.translated(-dx, -dy));
                ContextPtr cr(cairo_create(e.cache.get()));
                setMatrix(cr.get(), e.matrix);
                g.replay(cr.get(), e.state, size);
                ++env_.stats.vectorAppends;
            }
        } else {
            ok = e.cache.area.contains(need.translated(-dx, -dy));
            if (ok) ++env_.stats.vectorReuses;
        }
        if (ok) {
            if (size >= kPinnedCommands) ctx.pin(Pin::Vector, o);
            if (run) run->flush();
            composite(ctx.cr, e.cache.get(), dx, dy, e.cache.area.translated(dx, dy).intersected(ctx.clip));
            return;
        }
    }
    // Moving: from the raster, while it is shown at about its own size.
    if (e.moving > 0 && e.cache && e.whole && e.generation == g.generation() && e.state.next == size) {
        Matrix place = e.matrix.inverted().then(m);
        double sx = std::hypot(place.a, place.b), sy = std::hypot(place.c, place.d);
        if (sx >= kMovingMinScale && sy >= kMovingMinScale && sx <= kMovingMaxScale && sy <= kMovingMaxScale) {
            if (size >= kPinnedCommands) ctx.pin(Pin::Vector, o);
            if (!keepsMoving) {
                direct();
                return;
            }
            if (run) run->flush();
            compositeTransformed(ctx.cr, e.cache.get(), e.cache.area, place, ctx.clip, CAIRO_OPERATOR_OVER, 1);
            ++env_.stats.vectorTransforms;
            return;
        }
    }
    e.cache.reset();
    bool worthIt = !ctx.flatten || size >= kPinnedCommands;
    if ((!wasSteady && !keepsMoving) || (e.churning && !resting) || !worthIt || !env_.budget.acquire(e.cache, extent.intersected(view))) {
        direct();
        return;
    }
    e.churning = false;
    e.state = {};
    replayInBands(e.cache.get(), e.cache.area, m, g, e.state, size);
    e.matrix = m;
    e.generation = g.generation();
    e.whole = e.cache.area.contains(extent);
    ++env_.stats.vectorBuilds;
    if (size >= kPinnedCommands) ctx.pin(Pin::Vector, o);
    if (run) run->flush();
    composite(ctx.cr, e.cache.get(), 0, 0, e.cache.area.intersected(ctx.clip));
}

}  // namespace platform::render
