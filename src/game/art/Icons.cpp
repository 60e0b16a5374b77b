/*
 * Draws each pictogram from a few filled shapes and strokes, placed as fractions of the size
 * around a centre point. The functions keep no state: they only append to the Graphics they are
 * given, and do not clear it first. Later shapes cover earlier ones, so the order of calls inside
 * an icon matters wherever colours differ. Holes and gaps are not cut out but painted in a second
 * colour, which the caller picks to match the background. The category functions map an index to
 * one of these pictograms and to a colour.
 */
#include "game/art/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game::art::icon {

namespace pal = palette;

namespace {
// Turns icon units into drawing coordinates; y grows downwards, so negative y is up. For example,
// centre (100, 50), size 20 and unit point (0.5, -0.5) give (110, 40).
Point at(double cx, double cy, double s, double x, double y) { return {cx + x * s, cy + y * s}; }
}  // namespace

// Coordinates below are in units of s, from -0.5 to 0.5.

void menu(Graphics& g, double cx, double cy, double s, Color c) {
    for (double y : {-0.28, 0.0, 0.28}) stroke(g, {at(cx, cy, s, -0.36, y), at(cx, cy, s, 0.36, y)}, s * 0.15, c);
}

void home(Graphics& g, double cx, double cy, double s, Color c) {
    polygon(g, {at(cx, cy, s, 0, -0.48), at(cx, cy, s, 0.5, -0.02), at(cx, cy, s, -0.5, -0.02)}, c);
    // The walls start at -0.1, above the roof's lower edge at -0.02, so the two shapes overlap and
    // no gap opens between them.
    roundRect(g, cx - 0.34 * s, cy - 0.1 * s, 0.68 * s, 0.56 * s, 0.08 * s, c);
    // These strokes follow the two slopes and thicken the roof beyond its sharp triangle.
    stroke(g, {at(cx, cy, s, 0, -0.48), at(cx, cy, s, 0.5, -0.02)}, s * 0.1, c);
    stroke(g, {at(cx, cy, s, 0, -0.48), at(cx, cy, s, -0.5, -0.02)}, s * 0.1, c);
}

void stats(Graphics& g, double cx, double cy, double s, Color c) {
    double w = 0.2;
    double hs[] = {0.42, 0.72, 0.56};
    for (int i = 0; i < 3; ++i) {
        // The left edges fall at -0.4, -0.1 and 0.2, which leaves 0.1 between bars 0.2 wide.
        // Subtracting each height from 0.42 puts every bar's foot on the same level.
        double x = -0.4 + i * 0.3;
        roundRect(g, cx + x * s, cy + (0.42 - hs[i]) * s, w * s, hs[i] * s, 0.05 * s, c);
    }
    stroke(g, {at(cx, cy, s, -0.48, 0.47), at(cx, cy, s, 0.48, 0.47)}, s * 0.08, c);
}

void trophy(Graphics& g, double cx, double cy, double s, Color c) {
    // Clears any line style left by earlier drawing, which would otherwise outline the cup.
    g.noLine();
    g.beginFill(c);
    g.moveTo(cx - 0.32 * s, cy - 0.44 * s);
    g.lineTo(cx + 0.32 * s, cy - 0.44 * s);
    // The two curves meet at the bottom centre (0, 0.14) and mirror each other; change their
    // numbers in pairs to keep the cup symmetrical. The stem starts at 0.1, inside the cup, so the
    // parts join.
    g.curveTo(cx + 0.32 * s, cy + 0.12 * s, cx, cy + 0.14 * s);
    g.curveTo(cx - 0.32 * s, cy + 0.12 * s, cx - 0.32 * s, cy - 0.44 * s);
    g.endFill();
    curve(g, {at(cx, cy, s, -0.3, -0.34), at(cx, cy, s, -0.52, -0.32), at(cx, cy, s, -0.24, -0.06)}, s * 0.08, c);
    curve(g, {at(cx, cy, s, 0.3, -0.34), at(cx, cy, s, 0.52, -0.32), at(cx, cy, s, 0.24, -0.06)}, s * 0.08, c);
    stroke(g, {at(cx, cy, s, 0, 0.1), at(cx, cy, s, 0, 0.3)}, s * 0.12, c);
    roundRect(g, cx - 0.24 * s, cy + 0.3 * s, 0.48 * s, 0.16 * s, 0.05 * s, c);
}

// Eight teeth, 45 degrees apart, run from radius 0.2 to 0.42. The disc of radius 0.33 then hides
// their inner ends, and the hole is painted over it last, so `hole` should be the colour behind
// the icon.
void gear(Graphics& g, double cx, double cy, double s, Color c, Color hole) {
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        stroke(g, {at(cx, cy, s, std::cos(a) * 0.2, std::sin(a) * 0.2), at(cx, cy, s, std::cos(a) * 0.42, std::sin(a) * 0.42)},
               s * 0.17, c);
    }
    circle(g, cx, cy, 0.33 * s, c);
    circle(g, cx, cy, 0.13 * s, hole);
}

void info(Graphics& g, double cx, double cy, double s, Color c) {
    circle(g, cx, cy - 0.34 * s, 0.09 * s, c);
    stroke(g, {at(cx, cy, s, -0.1, -0.1), at(cx, cy, s, 0.02, -0.1), at(cx, cy, s, 0.02, 0.4)}, s * 0.15, c);
    stroke(g, {at(cx, cy, s, -0.12, 0.4), at(cx, cy, s, 0.16, 0.4)}, s * 0.12, c);
}

// The steps differ in height but share one base: -0.2 + 0.66, 0.02 + 0.44 and 0.12 + 0.34 all come
// to 0.46. A change to a top needs the opposite change to its height.
void podium(Graphics& g, double cx, double cy, double s, Color c) {
    roundRect(g, cx - 0.16 * s, cy - 0.2 * s, 0.32 * s, 0.66 * s, 0.04 * s, c);
    roundRect(g, cx - 0.5 * s, cy + 0.02 * s, 0.32 * s, 0.44 * s, 0.04 * s, c);
    roundRect(g, cx + 0.18 * s, cy + 0.12 * s, 0.32 * s, 0.34 * s, 0.04 * s, c);
    star(g, cx, cy - 0.4 * s, 0.14 * s, 0.06 * s, 5, c);
}

void cards(Graphics& g, double cx, double cy, double s, Color c, Color ink) {
    // Draws one card turned by `rot` degrees about its own centre, then moved by (dx, dy). The
    // larger `ink` rectangle goes first, so 0.04 of it remains as a border on each side.
    auto one = [&](double dx, double dy, double rot) {
        double a = rot * M_PI / 180, cs = std::cos(a), sn = std::sin(a);
        auto p = [&](double x, double y) -> Point {
            return {cx + (dx + x * cs - y * sn) * s, cy + (dy + x * sn + y * cs) * s};
        };
        polygon(g, {p(-0.24, -0.32), p(0.24, -0.32), p(0.24, 0.32), p(-0.24, 0.32)}, ink);
        polygon(g, {p(-0.2, -0.28), p(0.2, -0.28), p(0.2, 0.28), p(-0.2, 0.28)}, c);
    };
    one(-0.14, 0.04, -14);
    // The second card must follow the first, because its border is what separates the two where
    // they overlap.
    one(0.14, -0.02, 10);
    star(g, cx + 0.15 * s, cy - 0.04 * s, 0.12 * s, 0.05 * s, 5, ink, 1, 10);
}

void play(Graphics& g, double cx, double cy, double s, Color c) {
    polygon(g, {at(cx, cy, s, -0.3, -0.42), at(cx, cy, s, 0.44, 0), at(cx, cy, s, -0.3, 0.42)}, c);
    // The first point is repeated at the end so that the stroke also covers the third side of the
    // triangle.
    stroke(g, {at(cx, cy, s, -0.3, -0.42), at(cx, cy, s, 0.44, 0), at(cx, cy, s, -0.3, 0.42), at(cx, cy, s, -0.3, -0.42)},
           s * 0.12, c);
}

void pencil(Graphics& g, double cx, double cy, double s, Color c, Color tip) {
    Point a = at(cx, cy, s, 0.34, -0.34), b = at(cx, cy, s, -0.22, 0.22);
    stroke(g, {a, b}, s * 0.26, c);
    polygon(g, {at(cx, cy, s, -0.31, 0.06), at(cx, cy, s, -0.06, 0.31), at(cx, cy, s, -0.44, 0.44)}, c);
    // The tip shares the point (-0.44, 0.44) with the cone below it, so it recolours just the end
    // of the cone.
    polygon(g, {at(cx, cy, s, -0.36, 0.26), at(cx, cy, s, -0.26, 0.36), at(cx, cy, s, -0.44, 0.44)}, tip);
    // A short stroke as wide as the shaft, drawn after it, makes a coloured band near the upper
    // end.
    stroke(g, {at(cx, cy, s, 0.2, -0.2), at(cx, cy, s, 0.26, -0.26)}, s * 0.26, tip);
}

void speaker(Graphics& g, double cx, double cy, double s, Color c, bool on) {
    polygon(g, {at(cx, cy, s, -0.46, -0.14), at(cx, cy, s, -0.24, -0.14), at(cx, cy, s, 0.02, -0.4),
                at(cx, cy, s, 0.02, 0.4), at(cx, cy, s, -0.24, 0.14), at(cx, cy, s, -0.46, 0.14)},
            c);
    // Sound waves or a cross take the space right of the cone, so the speaker itself stays put
    // when the state changes.
    if (on) {
        curve(g, {at(cx, cy, s, 0.16, -0.16), at(cx, cy, s, 0.26, 0), at(cx, cy, s, 0.16, 0.16)}, s * 0.09, c);
        curve(g, {at(cx, cy, s, 0.28, -0.32), at(cx, cy, s, 0.5, 0), at(cx, cy, s, 0.28, 0.32)}, s * 0.09, c);
    } else {
        stroke(g, {at(cx, cy, s, 0.16, -0.16), at(cx, cy, s, 0.46, 0.16)}, s * 0.1, c);
        stroke(g, {at(cx, cy, s, 0.16, 0.16), at(cx, cy, s, 0.46, -0.16)}, s * 0.1, c);
    }
}

void bulb(Graphics& g, double cx, double cy, double s, Color c) {
    circle(g, cx, cy - 0.1 * s, 0.3 * s, c);
    // The neck starts at 0.08, inside the glass, whose lowest point is at 0.2, so both read as one
    // outline.
    polygon(g, {at(cx, cy, s, -0.2, 0.08), at(cx, cy, s, 0.2, 0.08), at(cx, cy, s, 0.12, 0.3), at(cx, cy, s, -0.12, 0.3)}, c);
    stroke(g, {at(cx, cy, s, -0.11, 0.38), at(cx, cy, s, 0.11, 0.38)}, s * 0.09, c);
    stroke(g, {at(cx, cy, s, -0.07, 0.48), at(cx, cy, s, 0.07, 0.48)}, s * 0.08, c);
}

void close(Graphics& g, double cx, double cy, double s, Color c) {
    stroke(g, {at(cx, cy, s, -0.3, -0.3), at(cx, cy, s, 0.3, 0.3)}, s * 0.16, c);
    stroke(g, {at(cx, cy, s, -0.3, 0.3), at(cx, cy, s, 0.3, -0.3)}, s * 0.16, c);
}

void back(Graphics& g, double cx, double cy, double s, Color c) {
    stroke(g, {at(cx, cy, s, 0.36, 0), at(cx, cy, s, -0.32, 0)}, s * 0.15, c);
    stroke(g, {at(cx, cy, s, -0.04, -0.3), at(cx, cy, s, -0.34, 0), at(cx, cy, s, -0.04, 0.3)}, s * 0.15, c);
}

// The base and the outer two circles all end at 0.28, for example 0.06 + 0.22 and 0.1 + 0.18,
// which gives the cloud a flat underside.
void cloud(Graphics& g, double cx, double cy, double s, Color c) {
    circle(g, cx - 0.2 * s, cy + 0.06 * s, 0.22 * s, c);
    circle(g, cx + 0.06 * s, cy - 0.08 * s, 0.28 * s, c);
    circle(g, cx + 0.28 * s, cy + 0.1 * s, 0.18 * s, c);
    roundRect(g, cx - 0.42 * s, cy + 0.04 * s, 0.88 * s, 0.24 * s, 0.12 * s, c);
}

void check(Graphics& g, double cx, double cy, double s, Color c) {
    stroke(g, {at(cx, cy, s, -0.3, 0.02), at(cx, cy, s, -0.08, 0.24), at(cx, cy, s, 0.34, -0.2)}, s * 0.16, c);
}

void arrowDown(Graphics& g, double cx, double cy, double s, Color c) {
    stroke(g, {at(cx, cy, s, 0, -0.3), at(cx, cy, s, 0, 0.26)}, s * 0.15, c);
    stroke(g, {at(cx, cy, s, -0.22, 0.06), at(cx, cy, s, 0, 0.28), at(cx, cy, s, 0.22, 0.06)}, s * 0.15, c);
}

void bang(Graphics& g, double cx, double cy, double s, Color c) {
    stroke(g, {at(cx, cy, s, 0, -0.3), at(cx, cy, s, 0, 0.08)}, s * 0.17, c);
    circle(g, cx, cy + 0.3 * s, 0.09 * s, c);
}

// The cloth's left edge at -0.28 lies on the pole, which is centred at -0.3, so no gap shows. That
// edge has no line of its own; ending the fill closes it.
void flag(Graphics& g, double cx, double cy, double s, Color c) {
    stroke(g, {at(cx, cy, s, -0.3, -0.42), at(cx, cy, s, -0.3, 0.46)}, s * 0.13, c);
    g.noLine();
    g.beginFill(c);
    g.moveTo(cx - 0.28 * s, cy - 0.42 * s);
    g.curveTo(cx + 0.02 * s, cy - 0.54 * s, cx + 0.16 * s, cy - 0.4 * s);
    g.curveTo(cx + 0.3 * s, cy - 0.3 * s, cx + 0.46 * s, cy - 0.36 * s);
    g.lineTo(cx + 0.46 * s, cy + 0.06 * s);
    g.curveTo(cx + 0.3 * s, cy + 0.12 * s, cx + 0.16 * s, cy + 0.02 * s);
    g.curveTo(cx + 0.02 * s, cy - 0.1 * s, cx - 0.28 * s, cy + 0.02 * s);
    g.endFill();
}

void skip(Graphics& g, double cx, double cy, double s, Color c) {
    polygon(g, {at(cx, cy, s, -0.42, -0.32), at(cx, cy, s, 0.02, 0), at(cx, cy, s, -0.42, 0.32)}, c);
    // This triangle's left edge at -0.02 lies just before the first one's point at 0.02, so the
    // two touch.
    polygon(g, {at(cx, cy, s, -0.02, -0.32), at(cx, cy, s, 0.42, 0), at(cx, cy, s, -0.02, 0.32)}, c);
}

void clock(Graphics& g, double cx, double cy, double s, Color c, Color face) {
    roundRect(g, cx - 0.1 * s, cy - 0.52 * s, 0.2 * s, 0.12 * s, 0.04 * s, c);
    stroke(g, {at(cx, cy, s, 0.3, -0.34), at(cx, cy, s, 0.38, -0.42)}, s * 0.1, c);
    // The dial sits 0.04 below the centre to make room for the knob on top. Both hands start at
    // that same shifted point, so move them with the dial.
    circle(g, cx, cy + 0.04 * s, 0.42 * s, c);
    circle(g, cx, cy + 0.04 * s, 0.31 * s, face);
    stroke(g, {at(cx, cy, s, 0, 0.04), at(cx, cy, s, 0, -0.16)}, s * 0.09, c);
    stroke(g, {at(cx, cy, s, 0, 0.04), at(cx, cy, s, 0.14, 0.12)}, s * 0.09, c);
}

void pin(Graphics& g, double cx, double cy, double s, Color c) {
    g.noLine();
    g.beginFill(c);
    // The outline starts and ends at the lower point and its halves mirror each other. The dot
    // added afterwards is white whatever `c` is, so it would vanish on a white pin.
    g.moveTo(cx, cy + 0.48 * s);
    g.curveTo(cx - 0.38 * s, cy + 0.02 * s, cx - 0.34 * s, cy - 0.14 * s);
    g.curveTo(cx - 0.3 * s, cy - 0.48 * s, cx, cy - 0.48 * s);
    g.curveTo(cx + 0.3 * s, cy - 0.48 * s, cx + 0.34 * s, cy - 0.14 * s);
    g.curveTo(cx + 0.38 * s, cy + 0.02 * s, cx, cy + 0.48 * s);
    g.endFill();
    circle(g, cx, cy - 0.14 * s, 0.13 * s, pal::white, 0.95);
}

void film(Graphics& g, double cx, double cy, double s, Color c) {
    roundRect(g, cx - 0.44 * s, cy - 0.12 * s, 0.88 * s, 0.56 * s, 0.08 * s, c);
    // The clapper's striped top, raised a little.
    polygon(g, {at(cx, cy, s, -0.44, -0.2), at(cx, cy, s, 0.4, -0.42), at(cx, cy, s, 0.44, -0.28),
                at(cx, cy, s, -0.4, -0.06)},
            c);
    // The term x * 0.26 makes the stripes climb with the top bar, whose edge rises 0.22 over a
    // width of 0.84. At x 0.3 a stripe starts at -0.348, where the bar's edge is near -0.39.
    for (double x : {-0.22, 0.04, 0.3})
        polygon(g, {at(cx, cy, s, x, -0.27 - x * 0.26), at(cx, cy, s, x + 0.1, -0.3 - x * 0.26),
                    at(cx, cy, s, x + 0.02, -0.14 - x * 0.26)},
                pal::white, 0.9);
    circle(g, cx, cy + 0.16 * s, 0.1 * s, pal::white, 0.9);
}

void people(Graphics& g, double cx, double cy, double s, Color c) {
    circle(g, cx - 0.18 * s, cy - 0.2 * s, 0.15 * s, c);
    circle(g, cx + 0.2 * s, cy - 0.24 * s, 0.13 * s, c, 0.85);
    g.noLine();
    // The rear figure is slightly transparent, and its body goes before the front one's, which
    // covers it where they overlap between 0 and 0.08.
    g.beginFill(c, 0.85);
    g.drawRoundRect(cx + 0.0 * s, cy - 0.06 * s, 0.42 * s, 0.44 * s, 0.3 * s, 0.3 * s);
    g.endFill();
    g.beginFill(c);
    g.drawRoundRect(cx - 0.44 * s, cy - 0.0 * s, 0.52 * s, 0.46 * s, 0.32 * s, 0.32 * s);
    g.endFill();
}

void shield(Graphics& g, double cx, double cy, double s, Color c) {
    g.noLine();
    g.beginFill(c);
    g.moveTo(cx, cy - 0.48 * s);
    g.curveTo(cx + 0.22 * s, cy - 0.34 * s, cx + 0.42 * s, cy - 0.34 * s);
    g.curveTo(cx + 0.44 * s, cy + 0.26 * s, cx, cy + 0.5 * s);
    g.curveTo(cx - 0.44 * s, cy + 0.26 * s, cx - 0.42 * s, cy - 0.34 * s);
    g.curveTo(cx - 0.22 * s, cy - 0.34 * s, cx, cy - 0.48 * s);
    g.endFill();
    // The tick is the shared check icon at 62 percent size, white regardless of `c`.
    check(g, cx, cy + 0.02 * s, s * 0.62, pal::white);
}

// The index is clamped before the lookup, so the array is not read out of range: 5 gives the last
// colour and -1 the first.
Color categoryColor(int index) {
    static constexpr std::array<Color, 3> colors = {pal::blue, pal::pink, pal::orange};
    return colors[static_cast<std::size_t>(std::clamp(index, 0, 2))];
}

// Any index other than 0 or 1 draws the people icon, so something is drawn for each value.
void category(int index, Graphics& g, double cx, double cy, double s, Color c) {
    switch (index) {
        case 0: pin(g, cx, cy, s, c); break;
        case 1: film(g, cx, cy, s, c); break;
        default: people(g, cx, cy, s, c); break;
    }
}

void share(Graphics& g, double cx, double cy, double s, Color c) {
    circle(g, cx - 0.26 * s, cy, 0.14 * s, c);
    circle(g, cx + 0.24 * s, cy - 0.26 * s, 0.14 * s, c);
    circle(g, cx + 0.24 * s, cy + 0.26 * s, 0.14 * s, c);
    // The links run between the dots' centres; in the same colour, their ends disappear inside the
    // dots.
    stroke(g, {{cx - 0.26 * s, cy}, {cx + 0.24 * s, cy - 0.26 * s}}, 0.08 * s, c);
    stroke(g, {{cx - 0.26 * s, cy}, {cx + 0.24 * s, cy + 0.26 * s}}, 0.08 * s, c);
}

}  // namespace game::art::icon
