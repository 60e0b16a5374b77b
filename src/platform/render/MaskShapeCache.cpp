/*
 * Replays a drawing's commands into a new Graphics with every alpha set to 1, and keeps that copy
 * per object until the drawing's generation or command count differs.
 */
#include "platform/render/MaskShapeCache.h"

#include <variant>
#include <vector>

namespace platform::render {

namespace {

Graphics opaqueCopy(const Graphics& g) {
    Graphics out;
    // Takes the stops by value, so the original gradient keeps its alphas.
    auto opaque = [](std::vector<GradientStop> stops) {
        for (auto& s : stops) s.alpha = 1;
        return stops;
    };
    for (const auto& c : g.commands()) {
        if (auto* l = std::get_if<Graphics::LineStyle>(&c)) {
            out.lineStyle(l->thickness, l->color, 1, l->caps, l->joints);
        } else if (std::holds_alternative<Graphics::NoLine>(c)) {
            out.noLine();
        } else if (auto* f = std::get_if<Graphics::SolidFill>(&c)) {
            out.beginFill(f->color, 1);
        } else if (auto* lg = std::get_if<Graphics::LinearGradient>(&c)) {
            out.beginLinearGradient(lg->x0, lg->y0, lg->x1, lg->y1, opaque(lg->stops));
        } else if (auto* rg = std::get_if<Graphics::RadialGradient>(&c)) {
            out.beginRadialGradient(rg->cx, rg->cy, rg->radius, opaque(rg->stops));
        } else if (std::holds_alternative<Graphics::EndFill>(c)) {
            out.endFill();
        } else if (auto* m = std::get_if<Graphics::MoveTo>(&c)) {
            out.moveTo(m->x, m->y);
        } else if (auto* ln = std::get_if<Graphics::LineTo>(&c)) {
            out.lineTo(ln->x, ln->y);
        } else if (auto* q = std::get_if<Graphics::CurveTo>(&c)) {
            out.curveTo(q->cx, q->cy, q->x, q->y);
        } else if (auto* r = std::get_if<Graphics::RectCmd>(&c)) {
            // The command holds corner radii while the call takes full corner sizes: an rx of 5 is
            // passed as 10.
            out.drawRoundRect(r->x, r->y, r->w, r->h, 2 * r->rx, 2 * r->ry);
        } else if (auto* e = std::get_if<Graphics::EllipseCmd>(&c)) {
            // Centre and radii become a box again: cx 50 with rx 20 gives x 30 and width 40.
            out.drawEllipse(e->cx - e->rx, e->cy - e->ry, 2 * e->rx, 2 * e->ry);
        }
    }
    return out;
}

}  // namespace

// The reference points into the table's entry, so it ends when sweep() or clear() drops that
// entry.
const Graphics& MaskShapeCache::opaque(const DisplayObject& o, const Graphics& g) {
    Entry& e = table_.entryFor(o);
    // A new entry starts with the largest possible size, so its first call makes the copy.
    if (e.generation != g.generation() || e.size != g.commands().size()) {
        e.copy = opaqueCopy(g);
        e.generation = g.generation();
        e.size = g.commands().size();
    }
    return e.copy;
}

}  // namespace platform::render
