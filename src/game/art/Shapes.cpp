/*
 * Draws the basic shapes and the raised panels and buttons built from them, all into a Graphics
 * the caller passes in. Filled shapes turn the line off first, and strokes turn it off when done,
 * so no outline leaks from one call into the next. Panels and buttons are stacks of these shapes,
 * so the order of calls decides what covers what. Redrawn keeps such a drawing as a function and
 * runs it again for each accepted size.
 */
#include "game/art/Shapes.h"

#include <algorithm>
#include <cmath>

namespace game::art {

void roundRect(Graphics& g, double x, double y, double w, double h, double r, Color c, double alpha) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes.
    if (!(w > 0) || !(h > 0)) return;
    // Corners can't exceed half the shorter side: a 100 by 40 box asked for radius 30 gets 20.
    r = std::min({r, w / 2, h / 2});
    g.noLine();
    g.beginFill(c, alpha);
    // drawRoundRect takes the full width and height of the corner ellipse, hence twice the radius.
    g.drawRoundRect(x, y, w, h, 2 * r, 2 * r);
    g.endFill();
}

void pill(Graphics& g, double x, double y, double w, double h, Color c, double alpha) {
    roundRect(g, x, y, w, h, std::min(w, h) / 2, c, alpha);
}

void circle(Graphics& g, double cx, double cy, double r, Color c, double alpha) {
    if (!(r > 0)) return;
    g.noLine();
    g.beginFill(c, alpha);
    g.drawCircle(cx, cy, r);
    g.endFill();
}

void ellipse(Graphics& g, double cx, double cy, double rx, double ry, Color c, double alpha) {
    if (!(rx > 0) || !(ry > 0)) return;
    g.noLine();
    g.beginFill(c, alpha);
    // drawEllipse takes the top left corner and full size of the bounding box, not the centre and
    // radii.
    g.drawEllipse(cx - rx, cy - ry, 2 * rx, 2 * ry);
    g.endFill();
}

void ring(Graphics& g, double cx, double cy, double r, double thickness, Color c, double alpha) {
    if (!(r > 0) || !(thickness > 0)) return;
    // Two circles in one fill: the even-odd rule leaves the middle open.
    g.noLine();
    g.beginFill(c, alpha);
    g.drawCircle(cx, cy, r);
    // The thickness grows inwards: radius 17 with thickness 4 leaves a hole of radius 13. A
    // thickness of r or more gives a full disc.
    if (r - thickness > 0) g.drawCircle(cx, cy, r - thickness);
    g.endFill();
}

void polygon(Graphics& g, const std::vector<Point>& pts, Color c, double alpha) {
    if (pts.size() < 3) return;
    g.noLine();
    g.beginFill(c, alpha);
    g.moveTo(pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) g.lineTo(pts[i].x, pts[i].y);
    g.lineTo(pts[0].x, pts[0].y);
    g.endFill();
}

void star(Graphics& g, double cx, double cy, double outer, double inner, int points, Color c, double alpha,
          double rotation) {
    if (points < 2) return;
    std::vector<Point> pts;
    // rotation is in degrees. As y points down, -90 puts the first outer point straight up when
    // rotation is 0.
    double start = (rotation - 90) * M_PI / 180;
    // Outer and inner corners alternate, so five points make ten corners, 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        double r = i % 2 == 0 ? outer : inner;
        double a = start + i * M_PI / points;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    polygon(g, pts, c, alpha);
}

void stroke(Graphics& g, const std::vector<Point>& pts, double width, Color c, double alpha) {
    if (pts.empty()) return;
    g.lineStyle(width, c, alpha, platform::CapsStyle::Round, platform::JointStyle::Round);
    g.moveTo(pts[0].x, pts[0].y);
    // A single point becomes a tiny line, so that the round caps draw it as a dot.
    if (pts.size() == 1) g.lineTo(pts[0].x + 0.01, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) g.lineTo(pts[i].x, pts[i].y);
    g.noLine();
}

void curve(Graphics& g, const std::vector<Point>& pts, double width, Color c, double alpha) {
    if (pts.size() < 3) return stroke(g, pts, width, c, alpha);
    g.lineStyle(width, c, alpha, platform::CapsStyle::Round, platform::JointStyle::Round);
    g.moveTo(pts[0].x, pts[0].y);
    // After the start point, the points come in pairs of control point and end point. A last point
    // without a partner is ignored.
    for (std::size_t i = 1; i + 1 < pts.size(); i += 2) g.curveTo(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
    g.noLine();
}

void softShadow(Graphics& g, double x, double y, double w, double h, double r, double dy, double spread,
                double alpha) {
    const int layers = 5;
    // Layers go from largest to smallest, each with a fifth of alpha, so they add up towards the
    // middle and fade at the edge. With spread 6 the growth runs from 6 down to 1.2.
    for (int i = layers; i >= 1; --i) {
        double grow = spread * i / layers;
        // The extra grow / 4 pushes the shadow downwards: before dy, a growth of 6 shows 1.5 above
        // the box and 4.5 below it.
        roundRect(g, x - grow / 2, y + dy - grow / 2 + grow / 4, w + grow, h + grow, r + grow / 2, palette::shadow,
                  alpha / layers);
    }
}

void cardPanel(Graphics& g, double x, double y, double w, double h, double r, Color fill) {
    softShadow(g, x, y, w, h, r);
    // A box larger by 1 on each side leaves a thin outline once the fill covers its middle; r + 1
    // keeps the corners parallel.
    roundRect(g, x - 1, y - 1, w + 2, h + 2, r + 1, palette::slateFaint, 0.7);
    roundRect(g, x, y, w, h, r, fill);
}

namespace {
double sinkOf(ButtonState state) { return state == ButtonState::Down ? PRESS_DEPTH : 0; }

Color faceOf(Color c, ButtonState state) {
    if (state == ButtonState::Over) return palette::shade(c, 1.12);
    if (state == ButtonState::Down) return palette::shade(c, 0.93);
    return c;
}
}  // namespace

// The lip stays in place while the face sinks by PRESS_DEPTH, so a pressed button shows less lip
// and its lower edge doesn't move. The shadow is drawn higher by the same amount.
void chunkyPill(Graphics& g, double x, double y, double w, double h, Color c, ButtonState state) {
    double sink = sinkOf(state);
    Color face = faceOf(c, state);
    double r = h / 2;
    softShadow(g, x, y + LIP_DEPTH - sink, w, h, r, 3, 6, 0.18);
    roundRect(g, x, y + LIP_DEPTH, w, h, r, palette::shade(c, 0.72));
    roundRect(g, x, y + sink, w, h, r, face);
    // Gloss on the upper half.
    roundRect(g, x + r * 0.45, y + sink + h * 0.1, w - r * 0.9, h * 0.36, h * 0.18, palette::white, 0.22);
}

void chunkyCircle(Graphics& g, double cx, double cy, double r, Color c, ButtonState state) {
    double sink = sinkOf(state);
    Color face = faceOf(c, state);
    softShadow(g, cx - r, cy - r + LIP_DEPTH - sink, 2 * r, 2 * r, r, 3, 6, 0.18);
    circle(g, cx, cy + LIP_DEPTH, r, palette::shade(c, 0.72));
    circle(g, cx, cy + sink, r, face);
    // The gloss covers the band from 0.15 * r to 0.75 * r above the face's centre and sinks with
    // it.
    ellipse(g, cx, cy + sink - r * 0.45, r * 0.62, r * 0.3, palette::white, 0.22);
}

std::shared_ptr<platform::Shape> newShape(const std::string& name) {
    auto s = std::make_shared<platform::Shape>();
    if (!name.empty()) s->setName(name);
    return s;
}

void raisedPanel(Graphics& g, double x, double y, double w, double h, double r, Color face, Color lip) {
    r = std::min(r, h / 2);
    roundRect(g, x, y, w, h, r, lip);
    // The face is 4 shorter than the lip beneath it, which leaves the lip visible along the
    // bottom.
    roundRect(g, x, y, w, h - 4, r, face);
}

template <class Base>
Redrawn<Base>::Redrawn(double w, double h, Draw draw) : w_(w), h_(h), draw_(std::move(draw)) {
    redraw();
}

template <class Base>
void Redrawn<Base>::setWidth(double w) {
    // A negative, infinite or NaN width is ignored and the last one kept. Zero is accepted and
    // empties the drawing.
    if (!(w >= 0) || !std::isfinite(w)) return;
    // The new width goes to the draw function instead of scaling the old picture, so corners
    // needn't stretch.
    w_ = w;
    redraw();
}

template <class Base>
void Redrawn<Base>::setHeight(double h) {
    if (!(h >= 0) || !std::isfinite(h)) return;
    h_ = h;
    redraw();
}

template <class Base>
void Redrawn<Base>::redraw() {
    auto& g = this->graphics();
    // Clearing comes before the size check, so a zero size or an empty draw function leaves
    // nothing on show.
    g.clear();
    if (w_ > 0 && h_ > 0 && draw_) draw_(g, w_, h_);
}

// The members are defined in this source file, so other files can link only against the bases
// listed here; a new base needs its own line.
template class Redrawn<platform::Sprite>;
template class Redrawn<platform::Shape>;

}  // namespace game::art
