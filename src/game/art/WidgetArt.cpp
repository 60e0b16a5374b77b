/*
 * Builds the scrollbar and the score counter as named display objects, and paints the drop-down's
 * parts straight into graphics the caller hands in. The builders add their children once; later
 * changes go through those children, by their size or the frame they stand on. The drop-down
 * painters keep no state, so the caller passes open, highlighted or selected again at each
 * repaint.
 */
#include "game/art/WidgetArt.h"

#include <algorithm>

#include "game/art/Shapes.h"
#include "game/art/Type.h"

namespace game::art::widgets {

namespace pal = palette;
using platform::MovieClip;

namespace {

// A rounded bar of fixed width whose height is redrawn, not stretched.
std::shared_ptr<Resizable> roundBar(double width, double height, Color c, double alpha = 1) {
    // The radius is half the shorter side, worked out at each redraw, so the ends stay round at
    // any height: 14 x 100 gets 7, 14 x 8 gets 4.
    return std::make_shared<Resizable>(width, height, [c, alpha](Graphics& g, double w, double h) {
        roundRect(g, 0, 0, w, h, std::min(w, h) / 2, c, alpha);
    });
}

}  // namespace

void buildScrollbar(platform::Container& bar) {
    auto track = roundBar(SCROLLBAR_WIDTH, 100, pal::slate, 0.12);
    track->setName("track");
    bar.addChild(track);
    auto thumb = roundBar(SCROLLBAR_WIDTH, 40, pal::skyDeep);
    thumb->setName("dragHandleMC");
    bar.addChild(thumb);
}

void buildScore(platform::Container& score, int digits) {
    const double w = 30, h = 42, gap = 4;
    for (int i = 1; i <= digits; ++i) {
        auto digit = std::make_shared<MovieClip>(10);
        digit->setName("digit" + std::to_string(i));
        roundRect(digit->graphics(), 0, 2, w, h, 7, pal::slateDark);
        roundRect(digit->graphics(), 0, 0, w, h, 7, pal::slate);
        roundRect(digit->graphics(), 2, h / 2, w - 4, 1.5, 0, pal::slateDark, 0.6);
        for (int d = 0; d <= 9; ++d) {
            auto t = textField("d", DIGIT, 0, 0, w, h);
            t->setText(std::to_string(d));
            centerTextOn(*t, h / 2 + 1);
            // Each numeral lives on one frame alone, 7 on frame 8, while the plate in the clip's
            // own graphics stays under them all.
            digit->placeChild(t, d + 1, d + 1);
        }
        digit->gotoAndStop(1);
        digit->setX((i - 1) * (w + gap));
        score.addChild(digit);
    }
}

platform::TextFormat comboFormat() { return format(DROP_DOWN); }

// Paints over what g already holds, so a caller switching between open and closed clears it first.
void drawComboBox(platform::Graphics& g, double w, double h, bool open) {
    softShadow(g, 0, 0, w, h, 12, 2, 6, 0.14);
    roundRect(g, 0, 0, w, h, 12, open ? pal::skyDeep : pal::slateFaint);
    roundRect(g, 2, 2, w - 4, h - 4, 10, pal::white);
    // The chevron in a round badge at the right.
    double cx = w - h / 2, cy = h / 2;
    circle(g, cx, cy, h * 0.32, pal::skyLight);
    double s = h * 0.14;
    if (open)
        stroke(g, {{cx - s, cy + s * 0.5}, {cx, cy - s * 0.5}, {cx + s, cy + s * 0.5}}, 3, pal::slate);
    else
        stroke(g, {{cx - s, cy - s * 0.5}, {cx, cy + s * 0.5}, {cx + s, cy - s * 0.5}}, 3, pal::slate);
}

void drawComboList(platform::Graphics& g, double w, double h) {
    // Shadow 2 units down and right, soft as a blur of 6.
    softShadow(g, 2, 0, w, h, 10, 2, 12, 0.4);
    roundRect(g, 0, 0, w, h, 10, pal::white);
}

void drawComboRow(platform::Graphics& g, double w, double h, bool highlighted, bool selected) {
    g.clear();
    if (selected) roundRect(g, 0, 0, w, h, 8, pal::sky, 0.55);
    // Painted after the selected tint, so the highlight wins on a row that is both.
    if (highlighted) roundRect(g, 0, 0, w, h, 8, pal::skyLight);
    // An invisible fill, so the whole row takes taps.
    roundRect(g, 0, 0, w, h, 0, pal::white, 0);
}

}  // namespace game::art::widgets
