/*
 * Records vector drawing calls as a list of commands and later plays them back on a cairo context
 * or tests a point against them. A shape or line with non-finite coordinates is dropped; others
 * widen bounds_ and are appended through push(), which invalidates the owner. replay() cuts the
 * list into blocks and paints each block's fill before its strokes, keeping pen, line and fill in
 * a ReplayState so that a later call can go on from there. hitTest() walks the same commands with
 * the same path building but paints nothing.
 */
#include "platform/display/Graphics.h"

#include <cairo.h>

#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/display/RadialGradientSource.h"

namespace platform {

namespace {

void setColor(cairo_t* cr, std::uint32_t c, double a) {
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, a);
}

bool finite(double v) { return std::isfinite(v); }

void addStops(cairo_pattern_t* p, const std::vector<GradientStop>& stops) {
    for (auto& s : stops)
        cairo_pattern_add_color_stop_rgba(p, std::clamp(s.ratio, 0.0, 1.0), ((s.color >> 16) & 0xFF) / 255.0,
                                          ((s.color >> 8) & 0xFF) / 255.0, (s.color & 0xFF) / 255.0, s.alpha);
}

void roundRectPath(cairo_t* cr, const Graphics::RectCmd& r) {
    // Each radius is held to half its side, so corners cannot overlap: 100 by 20 with radii of 30
    // gets 30 and 10. A radius of 0 takes the plain rectangle, which also keeps cairo_scale from a
    // zero factor that would put the context in an error state.
    double rx = std::min(std::abs(r.rx), std::abs(r.w) / 2), ry = std::min(std::abs(r.ry), std::abs(r.h) / 2);
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        return;
    }
    cairo_new_sub_path(cr);
    // A corner is a quarter of a unit circle under a temporary scale, undone before stroking so
    // the line width is not stretched. cairo_arc joins it to the one before with a straight line,
    // which makes the sides; closing the path adds the top.
    auto corner = [&](double cx, double cy, double a0) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, a0, a0 + M_PI / 2);
        cairo_restore(cr);
    };
    corner(r.x + r.w - rx, r.y + ry, -M_PI / 2);
    corner(r.x + r.w - rx, r.y + r.h - ry, 0);
    corner(r.x + rx, r.y + r.h - ry, M_PI / 2);
    corner(r.x + rx, r.y + ry, M_PI);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, const Graphics::EllipseCmd& e) {
    if (e.rx <= 0 || e.ry <= 0) return;
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, e.cx, e.cy);
    cairo_scale(cr, e.rx, e.ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
}

bool isGeometry(const Graphics::Command& c) {
    return std::holds_alternative<Graphics::MoveTo>(c) || std::holds_alternative<Graphics::LineTo>(c) ||
           std::holds_alternative<Graphics::CurveTo>(c) || std::holds_alternative<Graphics::RectCmd>(c) ||
           std::holds_alternative<Graphics::EllipseCmd>(c);
}

bool isFillStart(const Graphics::Command& c) {
    return std::holds_alternative<Graphics::SolidFill>(c) || std::holds_alternative<Graphics::LinearGradient>(c) ||
           std::holds_alternative<Graphics::RadialGradient>(c);
}

// Adds one geometry command to the current path; `pen` follows the pen.
void addGeometry(cairo_t* cr, const Graphics::Command& c, Point& pen, bool& penSet) {
    if (auto* m = std::get_if<Graphics::MoveTo>(&c)) {
        cairo_move_to(cr, m->x, m->y);
        pen = {m->x, m->y};
        penSet = true;
    } else if (auto* l = std::get_if<Graphics::LineTo>(&c)) {
        // Without a current point cairo would take the line_to as a mere move, and the segment
        // would be lost.
        if (!penSet) cairo_move_to(cr, pen.x, pen.y);
        cairo_line_to(cr, l->x, l->y);
        pen = {l->x, l->y};
        penSet = true;
    } else if (auto* q = std::get_if<Graphics::CurveTo>(&c)) {
        if (!penSet) cairo_move_to(cr, pen.x, pen.y);
        // Quadratic to cubic.
        double c1x = pen.x + 2.0 / 3.0 * (q->cx - pen.x), c1y = pen.y + 2.0 / 3.0 * (q->cy - pen.y);
        // With the pen at 0, the control at 3 and the end at 6, the two cubic controls are 2 and
        // 4.
        double c2x = q->x + 2.0 / 3.0 * (q->cx - q->x), c2y = q->y + 2.0 / 3.0 * (q->cy - q->y);
        cairo_curve_to(cr, c1x, c1y, c2x, c2y, q->x, q->y);
        pen = {q->x, q->y};
        penSet = true;
    } else if (auto* r = std::get_if<Graphics::RectCmd>(&c)) {
        roundRectPath(cr, *r);
        cairo_new_sub_path(cr);
        penSet = false;
    } else if (auto* e = std::get_if<Graphics::EllipseCmd>(&c)) {
        ellipsePath(cr, *e);
        cairo_new_sub_path(cr);
        penSet = false;
    }
}

void applyLine(cairo_t* cr, const Graphics::LineStyle& l) {
    setColor(cr, l.color, l.alpha);
    // Hairlines stay visible at any scale.
    double w = l.thickness;
    // The width is raised to one device pixel as seen through the current transform: at half scale
    // a pixel is 2 units, so 0.5 becomes 2; at 4 times scale it is 0.25, and 0.5 stays.
    if (w < 1) {
        double ux = 1, uy = 0;
        cairo_device_to_user_distance(cr, &ux, &uy);
        w = std::max(w, std::hypot(ux, uy));
    }
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, l.caps == CapsStyle::Round    ? CAIRO_LINE_CAP_ROUND
                           : l.caps == CapsStyle::Square ? CAIRO_LINE_CAP_SQUARE
                                                         : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, l.joints == JointStyle::Round   ? CAIRO_LINE_JOIN_ROUND
                            : l.joints == JointStyle::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                            : CAIRO_LINE_JOIN_MITER);
}

}  // namespace

void Graphics::push(Command c) {
    commands_.push_back(std::move(c));
    if (owner_) owner_->invalidate();
}

void Graphics::grow(double x, double y, double pad) {
    if (!finite(x) || !finite(y)) return;
    Rect r{x - pad, y - pad, 2 * pad, 2 * pad};
    // The first point replaces the empty rectangle; merging with it would pull the origin into the
    // bounds of a shape drawn far away.
    if (!hasBounds_) {
        bounds_ = r;
        hasBounds_ = true;
    } else {
        double l = std::min(bounds_.x, r.x), t = std::min(bounds_.y, r.y);
        double rr = std::max(bounds_.right(), r.right()), b = std::max(bounds_.bottom(), r.bottom());
        bounds_ = {l, t, rr - l, b - t};
    }
}

void Graphics::clear() {
    commands_.clear();
    bounds_ = {};
    hasBounds_ = false;
    pad_ = 0;
    reach_ = 0;
    pen_ = {};
    // Command indices held in a ReplayState mean nothing once the list is emptied; the new
    // generation marks that.
    ++generation_;
    if (owner_) owner_->invalidate();
}

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha, CapsStyle caps, JointStyle joints) {
    if (!finite(thickness) || thickness < 0) {
        noLine();
        return;
    }
    pad_ = thickness / 2;
    // A miter tip therefore lies at most 5 thicknesses from its joint. reach_ only grows until
    // clear(), since earlier strokes stay in the list.
    if (joints == JointStyle::Miter) reach_ = std::max(reach_, 5 * thickness);  // Cairo's miter limit is 10
    // A square cap on a diagonal line reaches about 0.71 of the thickness along each axis, of
    // which pad_ covers 0.5. For a thickness of 8 that is 5.7, held by 4 + 2.
    if (caps == CapsStyle::Square) reach_ = std::max(reach_, 0.25 * thickness);
    push(LineStyle{thickness, color & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0), caps, joints});
}

Rect Graphics::inkBounds() const {
    if (bounds_.isEmptyExtent() || !(reach_ > 0)) return bounds_;
    return {bounds_.x - reach_, bounds_.y - reach_, bounds_.width + 2 * reach_, bounds_.height + 2 * reach_};
}

void Graphics::noLine() {
    // Later shapes are measured without a stroke; reach_ stays, as the strokes already recorded
    // still need it.
    pad_ = 0;
    push(NoLine{});
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    // An alpha that is not finite counts as opaque; clamp alone would let NaN through.
    push(SolidFill{color & 0xFFFFFF, std::clamp(finite(alpha) ? alpha : 1.0, 0.0, 1.0)});
}

void Graphics::beginLinearGradient(double x0, double y0, double x1, double y1, std::vector<GradientStop> stops) {
    push(LinearGradient{x0, y0, x1, y1, std::move(stops)});
}

void Graphics::beginRadialGradient(double cx, double cy, double radius, std::vector<GradientStop> stops) {
    push(RadialGradient{cx, cy, radius, std::move(stops)});
}

void Graphics::endFill() { push(EndFill{}); }

void Graphics::moveTo(double x, double y) {
    if (!finite(x) || !finite(y)) return;
    pen_ = {x, y};
    grow(x, y, 0);
    push(MoveTo{x, y});
}

void Graphics::lineTo(double x, double y) {
    if (!finite(x) || !finite(y)) return;
    grow(pen_.x, pen_.y, pad_);
    grow(x, y, pad_);
    pen_ = {x, y};
    push(LineTo{x, y});
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
    if (!finite(x) || !finite(y) || !finite(cx) || !finite(cy)) return;
    grow(pen_.x, pen_.y, pad_);
    // A quadratic curve stays inside the triangle of its three points, so the bounds hold it but
    // can be loose: from (0,0) over (50,100) to (100,0) it only reaches y 50.
    grow(cx, cy, pad_);
    grow(x, y, pad_);
    pen_ = {x, y};
    push(CurveTo{cx, cy, x, y});
}

void Graphics::drawRect(double x, double y, double w, double h) { drawRoundRect(x, y, w, h, 0, 0); }

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    if (!finite(x) || !finite(y) || !finite(w) || !finite(h)) return;
    if (eh < 0) eh = ew;
    grow(x, y, pad_);
    grow(x + w, y + h, pad_);
    push(RectCmd{x, y, w, h, ew / 2, eh / 2});
}

void Graphics::drawCircle(double cx, double cy, double r) { drawEllipse(cx - r, cy - r, 2 * r, 2 * r); }

void Graphics::drawEllipse(double x, double y, double w, double h) {
    if (!finite(x) || !finite(y) || !finite(w) || !finite(h) || w <= 0 || h <= 0) return;
    grow(x, y, pad_);
    grow(x + w, y + h, pad_);
    push(EllipseCmd{x + w / 2, y + h / 2, w / 2, h / 2});
}

void Graphics::replay(cairo_t* cr) const {
    ReplayState st;
    replay(cr, st, commands_.size());
}

// Draws from st.next up to `to` and leaves the rest for a later call. The path itself is not
// carried over: a `to` in the middle of a filled shape makes the two parts fill separately.
void Graphics::replay(cairo_t* cr, ReplayState& st, std::size_t to) const {
    to = std::min(to, commands_.size());
    std::size_t i = st.next;
    while (i < to) {
        // A block runs from a fill start (or here) to the next fill start or end.
        std::size_t blockEnd = i + 1;
        if (isFillStart(commands_[i])) {
            st.fillKind = std::holds_alternative<SolidFill>(commands_[i])        ? 1
                          : std::holds_alternative<LinearGradient>(commands_[i]) ? 2
                                                                                 : 3;
            // An index, since a pointer into commands_ would dangle when the vector grows between
            // two calls.
            st.fillIndex = i;
            st.openFill = true;
        }
        // An EndFill belongs to the block it ends: fill, rectangle, EndFill, line style, line
        // makes one block of the first three and one of the last two.
        while (blockEnd < to && !isFillStart(commands_[blockEnd]) &&
               !std::holds_alternative<EndFill>(commands_[blockEnd - 1]))
            ++blockEnd;

        // Fill pass.
        if (st.openFill && st.fillKind) {
            cairo_new_path(cr);
            // A copy, because the stroke pass below walks the same geometry from the same starting
            // pen, and that pass is the one to move st.pen.
            Point pen = st.pen;
            bool penSet = false;
            for (std::size_t k = i; k < blockEnd; ++k)
                if (isGeometry(commands_[k])) addGeometry(cr, commands_[k], pen, penSet);
            const auto& fc = commands_[st.fillIndex];
            if (auto* s = std::get_if<SolidFill>(&fc)) {
                setColor(cr, s->color, s->alpha);
            } else if (auto* lg = std::get_if<LinearGradient>(&fc)) {
                cairo_pattern_t* p = cairo_pattern_create_linear(lg->x0, lg->y0, lg->x1, lg->y1);
                addStops(p, lg->stops);
                cairo_set_source(cr, p);
                cairo_pattern_destroy(p);
            } else if (auto* rg = std::get_if<RadialGradient>(&fc); rg && !setRadialGradientSource(cr, *rg)) {
                cairo_pattern_t* p = cairo_pattern_create_radial(rg->cx, rg->cy, 0, rg->cx, rg->cy, rg->radius);
                addStops(p, rg->stops);
                cairo_set_source(cr, p);
                cairo_pattern_destroy(p);
            }
            // Overlaps within a block cancel out, so a rectangle inside another cuts a hole.
            // hitTest uses the same rule.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
        }

        // Stroke pass: contiguous geometry under one line style is one path.
        cairo_new_path(cr);
        bool pathHas = false;
        // Strokes with the style in force so far, so it has to run before st.line or st.hasLine
        // changes. A path of bare moves draws nothing.
        auto flush = [&] {
            if (pathHas && st.hasLine) {
                applyLine(cr, st.line);
                cairo_stroke(cr);
            }
            cairo_new_path(cr);
            pathHas = false;
        };
        for (std::size_t k = i; k < blockEnd; ++k) {
            const auto& c = commands_[k];
            if (auto* l = std::get_if<LineStyle>(&c)) {
                flush();
                st.line = *l;
                // Thickness 0 is still a line: applyLine widens it to a hairline.
                st.hasLine = l->thickness >= 0;
                st.penSet = false;
            } else if (std::holds_alternative<NoLine>(c)) {
                flush();
                st.hasLine = false;
                st.penSet = false;
            } else if (std::holds_alternative<EndFill>(c)) {
                st.openFill = false;
                st.fillKind = 0;
            } else if (isGeometry(c)) {
                if (!std::holds_alternative<MoveTo>(c) && !st.penSet) cairo_move_to(cr, st.pen.x, st.pen.y);
                addGeometry(cr, c, st.pen, st.penSet);
                pathHas = pathHas || !std::holds_alternative<MoveTo>(c);
            }
        }
        flush();
        st.penSet = false;  // the next chunk starts a new path at the pen
        i = blockEnd;
    }
    st.next = to;
}

bool Graphics::hitTest(Point p) const {
    if (commands_.empty() || !bounds_.contains(p.x, p.y)) return false;
    // One pixel will do: cairo's in-fill and in-stroke tests are pure geometry and ignore the
    // surface's size.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    bool hit = false;
    bool inFill = false;
    LineStyle line{0, 0, 1, CapsStyle::Round, JointStyle::Round};
    bool hasLine = false;
    Point pen{};
    bool penSet = false;
    // Tests the path gathered so far against the fill and line that applied to it, so it runs
    // before either changes. Opacity is not looked at: a fill with alpha 0 is hit like any other.
    auto check = [&] {
        if (inFill && cairo_in_fill(cr, p.x, p.y)) hit = true;
        if (hasLine) {
            cairo_set_line_width(cr, std::max(line.thickness, 1.0));
            if (cairo_in_stroke(cr, p.x, p.y)) hit = true;
        }
        cairo_new_path(cr);
        penSet = false;
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const auto& c : commands_) {
        if (hit) break;
        if (isFillStart(c)) {
            check();
            inFill = true;
        } else if (std::holds_alternative<EndFill>(c)) {
            check();
            inFill = false;
        } else if (auto* l = std::get_if<LineStyle>(&c)) {
            check();
            line = *l;
            hasLine = true;
        } else if (std::holds_alternative<NoLine>(c)) {
            check();
            hasLine = false;
        } else if (isGeometry(c)) {
            addGeometry(cr, c, pen, penSet);
        }
    }
    // The last run of geometry has no command after it to trigger the test.
    if (!hit) check();
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return hit;
}

}  // namespace platform
