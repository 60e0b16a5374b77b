/*
 * Draws the wordmark from stroke data: letters() supplies polylines or rings, and wordmark() sends
 * them through drawPath in three passes before adding the glints. The passes run from widest to
 * narrowest because later children lie on top of earlier ones. Horizontal positions come from a
 * separate table matched by index, and one shared offset brings the word's middle to the origin.
 */
#include "game/art/LogoArt.h"

#include <vector>

#include "game/art/Shapes.h"

namespace game::art::logo {

namespace pal = palette;
using platform::Graphics;

namespace {

// One stroke of a letter: a polyline, or a ring when radius > 0.
struct Path {
    // Empty for a ring. A letter's first path needs at least two points otherwise, since the glint
    // reads points 0 and 1.
    std::vector<Point> pts;
    double radius = 0;
};
struct Letter {
    std::vector<Path> paths;
    Color color;
};

constexpr double W = 30;  // stroke width of the letters

std::vector<Letter> letters() {
    // Baseline at y 0, x-height 64; letters side by side from x 0.
    return {
        {{{{{14, -112}, {14, -22}, {22, -4}, {40, -2}}}, {{{-4, -66}, {40, -66}}}}, pal::blue},
        {{{{}, 34}}, pal::pink},
        {{{{{0, -116}, {0, -22}, {6, -6}, {18, -2}}}}, pal::lightGreen},
        {{{{{-30, -64}, {0, -2}, {30, -64}}}}, pal::orange},
        {{{{}, 34}}, pal::lightBlue},
    };
}

// Indexed in step with letters(), so adding or reordering letters needs the same change here.
constexpr double LETTER_X[] = {-4, 86, 148, 212, 300};

void drawPath(Graphics& g, const Path& p, double dx, double dy, double width, Color c, double alpha) {
    // The centre is 34 above the baseline, so a radius of 34 rests the ring's centre line on y 0.
    if (p.radius > 0) {
        g.lineStyle(width, c, alpha);
        g.drawCircle(dx, dy - 34, p.radius);
        g.noLine();
        return;
    }
    std::vector<Point> pts;
    for (auto q : p.pts) pts.push_back({q.x + dx, q.y + dy});
    stroke(g, pts, width, c, alpha);
}

}  // namespace

std::shared_ptr<platform::Sprite> wordmark() {
    auto s = std::make_shared<platform::Sprite>();
    s->setName("wordmark");
    auto ls = letters();
    // Centre the word on the origin: x from -4 - 15 to 334 + 15, y from -131 to 17.
    const double ox = -166, oy = 58;
    auto layer = [&](const std::string& name, double width, double offY, double alpha, bool colored,
                     Color flat) {
        auto sh = newShape(name);
        for (std::size_t i = 0; i < ls.size(); ++i)
            for (auto& p : ls[i].paths)
                drawPath(sh->graphics(), p, LETTER_X[i] + ox, oy + offY, width, colored ? ls[i].color : flat, alpha);
        s->addChild(sh);
    };
    layer("shadow", W + 18, 8, 0.28, false, pal::shadow);
    // 46 wide under letters 30 wide, so 8 units of white show on each side.
    layer("outline", W + 16, 0, 1, false, pal::white);
    layer("letters", W, 0, 1, true, 0);
    // A glint on each letter's upper left.
    auto glint = newShape("glint");
    for (std::size_t i = 0; i < ls.size(); ++i) {
        double x = LETTER_X[i] + ox;
        if (ls[i].paths[0].radius > 0) {
            curve(glint->graphics(), {{x - 24, oy - 40}, {x - 22, oy - 62}, {x - 4, oy - 64}}, 6, pal::white, 0.5);
        } else {
            auto& first = ls[i].paths[0].pts;
            Point a = first[0], b = first[1];
            // Covers the first quarter of the letter's first segment: for the first letter, from
            // (-162, -46) down 22.5 units to (-162, -23.5).
            stroke(glint->graphics(), {{a.x + x - 6, a.y + oy + 8}, {a.x + x - 6 + (b.x - a.x) * 0.25, a.y + oy + 8 + (b.y - a.y) * 0.25}},
                   6, pal::white, 0.5);
        }
    }
    s->addChild(glint);
    return s;
}

}  // namespace game::art::logo
